// The double's check of an order's certificate signature: a base64 PKCS#7 (CMS) SignedData with
// the signed text inside, made with a customer certificate that the simulated certificate
// authority issued (ca.pem), is unrevoked (crl.pem) and valid now, whose common name is the
// signer and whose content is the signed text the order carries. Both authority files are read
// from <data root>/Certificates/CA, where scripts/sim-ca writes them, on every check.
//
// An order request ("eOrder") that carries a signature (ca0, with the signer in ca1 and the
// signed text in ca2) is answered with OrderSignatureRefusal's refusal when the check fails. An
// order without a signature, and every order while the data root has no certificate authority
// (no ca.pem: scripts/sim-ca was not run), is left to the order page as it comes.
// A subscription ("eOrderUnderwriting", "eCancelUnderwriting") that carries a signature is
// checked the same way, its signed content being the text of its own values
// (SubscriptionSignText); a failure is the page's error.
//
// Refusal codes are the certificate authority's: 5011 the signature is not readable, 5013 the
// certificate has expired, 5072 the certificate was revoked, 5061 anything else (a signature
// that does not verify, an unknown issuer, another signer, other content).
#pragma once

#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/pathmap.h"

namespace sim {

#define BROKERAGE_SIG_UNREADABLE "5011"
#define BROKERAGE_SIG_EXPIRED "5013"
#define BROKERAGE_SIG_FAILED "5061"
#define BROKERAGE_SIG_REVOKED "5072"

struct SignatureCheck {
  std::string code, message;
  bool ok() const { return code.empty(); }
};

namespace signature_detail {

inline bool ReadPem(const std::string& path, X509** cert, X509_CRL** crl) {
  FILE* f = std::fopen(path.c_str(), "r");
  if (!f) return false;
  if (cert) *cert = PEM_read_X509(f, nullptr, nullptr, nullptr);
  if (crl) *crl = PEM_read_X509_CRL(f, nullptr, nullptr, nullptr);
  std::fclose(f);
  return cert ? *cert != nullptr : *crl != nullptr;
}

inline std::string CommonName(X509* cert) {
  char cn[256] = {};
  X509_NAME_get_text_by_NID(X509_get_subject_name(cert), NID_commonName, cn, sizeof cn);
  return cn;
}

}  // namespace signature_detail

inline SignatureCheck VerifyOrderSignature(const std::string& signatureBase64, const std::string& signer,
                                           const std::string& signedText, std::string caFolder = "") {
  using namespace signature_detail;
  if (caFolder.empty()) caFolder = GetDataRoot() + "/Certificates/CA";
  SignatureCheck check;
  auto refuse = [&](const char* code, const char* message) {
    check.code = code;
    check.message = message;
    return check;
  };
  std::string der(signatureBase64.size(), '\0');
  int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(der.data()),
                          reinterpret_cast<const unsigned char*>(signatureBase64.data()),
                          static_cast<int>(signatureBase64.size()));
  if (signatureBase64.empty() || n <= 0) return refuse(BROKERAGE_SIG_UNREADABLE, "signature not readable");
  // EVP_DecodeBlock counts the padding as bytes.
  size_t pad = 0;
  for (size_t i = signatureBase64.size(); i > 0 && signatureBase64[i - 1] == '=' && pad < 2; --i) ++pad;
  der.resize(static_cast<size_t>(n) - pad);
  const unsigned char* p = reinterpret_cast<const unsigned char*>(der.data());
  CMS_ContentInfo* cms = d2i_CMS_ContentInfo(nullptr, &p, static_cast<long>(der.size()));
  if (!cms) return refuse(BROKERAGE_SIG_UNREADABLE, "signature not readable");

  X509* ca = nullptr;
  X509_CRL* crl = nullptr;
  X509_STORE* store = X509_STORE_new();
  BIO* content = BIO_new(BIO_s_mem());
  STACK_OF(X509)* signers = nullptr;
  X509_STORE_CTX* ctx = nullptr;
  do {
    if (!ReadPem(caFolder + "/ca.pem", &ca, nullptr)) {
      refuse(BROKERAGE_SIG_FAILED, "no certificate authority");
      break;
    }
    X509_STORE_add_cert(store, ca);
    bool haveCrl = ReadPem(caFolder + "/crl.pem", nullptr, &crl);
    if (haveCrl) X509_STORE_add_crl(store, crl);
    // The signature's own arithmetic first; the signer's certificate is judged below, so that an
    // expired or revoked one gets its own code.
    if (CMS_verify(cms, nullptr, store, nullptr, content, CMS_BINARY | CMS_NO_SIGNER_CERT_VERIFY) != 1) {
      refuse(BROKERAGE_SIG_FAILED, "signature does not verify");
      break;
    }
    signers = CMS_get0_signers(cms);
    X509* cert = signers && sk_X509_num(signers) == 1 ? sk_X509_value(signers, 0) : nullptr;
    if (!cert) {
      refuse(BROKERAGE_SIG_FAILED, "not one signer");
      break;
    }
    ctx = X509_STORE_CTX_new();
    X509_STORE_CTX_init(ctx, store, cert, nullptr);
    if (haveCrl) X509_STORE_CTX_set_flags(ctx, X509_V_FLAG_CRL_CHECK);
    if (X509_verify_cert(ctx) != 1) {
      int err = X509_STORE_CTX_get_error(ctx);
      if (err == X509_V_ERR_CERT_HAS_EXPIRED) refuse(BROKERAGE_SIG_EXPIRED, "certificate expired");
      else if (err == X509_V_ERR_CERT_REVOKED) refuse(BROKERAGE_SIG_REVOKED, "certificate revoked");
      else refuse(BROKERAGE_SIG_FAILED, "certificate not trusted");
      break;
    }
    if (!signer.empty() && CommonName(cert) != signer) {
      refuse(BROKERAGE_SIG_FAILED, "another signer");
      break;
    }
    char* data = nullptr;
    long len = BIO_get_mem_data(content, &data);
    if (!signedText.empty() && std::string(data ? data : "", static_cast<size_t>(len > 0 ? len : 0)) != signedText) {
      refuse(BROKERAGE_SIG_FAILED, "other content");
      break;
    }
  } while (false);
  X509_STORE_CTX_free(ctx);
  sk_X509_free(signers);
  BIO_free(content);
  X509_STORE_free(store);
  X509_CRL_free(crl);
  X509_free(ca);
  CMS_ContentInfo_free(cms);
  return check;
}

// The text a signed subscription request must carry as its signed content: what it applies for
// ("ORDER|symbol|lots", from p0 and p1 of "eOrderUnderwriting") or which application it cancels
// ("CANCEL|application", p0 of "eCancelUnderwriting"). A signature over any other text does not
// cover the request it came with.
inline std::string SubscriptionSignText(const std::string& page, const std::string& p0, const std::string& p1) {
  if (page == "eOrderUnderwriting") return "ORDER|" + p0 + "|" + p1;
  if (page == "eCancelUnderwriting") return "CANCEL|" + p0;
  return std::string();
}

// The answer that refuses a signed order or subscription whose signature fails; nothing for any
// other request.
inline std::optional<std::string> OrderSignatureRefusal(const std::string& page,
                                                        const std::vector<std::pair<std::string, std::string>>& form,
                                                        const std::string& serverTime) {
  const bool subscription = page == "eOrderUnderwriting" || page == "eCancelUnderwriting";
  if (page != "eOrder" && !subscription) return std::nullopt;
  auto value = [&](const char* name) {
    for (const auto& p : form)
      if (p.first == name) return p.second;
    return std::string();
  };
  std::string signature = value("ca0");
  if (signature.empty()) return std::nullopt;
  if (FILE* ca = std::fopen((GetDataRoot() + "/Certificates/CA/ca.pem").c_str(), "r")) std::fclose(ca);
  else return std::nullopt;
  // An order's signed text travels with it (ca2); a subscription's is the request's own values,
  // so that the signature covers what is asked, and a carried text that differs is refused.
  std::string expected = value("ca2");
  if (subscription) {
    expected = SubscriptionSignText(page, value("p0"), value("p1"));
  }
  SignatureCheck check = subscription && value("ca2") != expected
                             ? SignatureCheck{BROKERAGE_SIG_FAILED, "signed text is not the request"}
                             : VerifyOrderSignature(signature, value("ca1"), expected);
  if (check.ok()) return std::nullopt;
  // A subscription page answers a refusal as an error of the page.
  if (subscription)
    return "<?xml version='1.0' encoding='big5' ?><Result ServerTime='" + serverTime + "'><Error Code='" + check.code +
           "' Msg='" + check.message + "'/></Result>";
  return "<?xml version='1.0' encoding='big5' ?><Result ServerTime='" + serverTime + "'><Data><Row Mode='0' Code='" +
         check.code + "' CodeMsg='" + check.message + "'/></Data></Result>";
}

}  // namespace sim
