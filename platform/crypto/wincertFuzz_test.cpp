// Certificate files a user copies in, or a disk damaged: every mutation of a customer's PKCS#12
// file and of the authority's revocation list is listed, described and checked, or passed over.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/crypto/wincert.h"
#include "platform/win32/mutate_testutil.h"
#include "platform/win32/pathmap.h"

namespace {

// The files of a stored sample: "== NAME" lines, each begins a file running to the next.
std::string FileOf(const std::string& sample, const std::string& name) {
  const std::string head = "== " + name + "\n";
  size_t at = sample.find(head);
  if (at == std::string::npos) return {};
  at += head.size();
  size_t next = sample.find("\n== ", at);
  return sample.substr(at, next == std::string::npos ? std::string::npos : next - at);
}

// Written under a new name and moved into place, so that each version is a file of its own.
void Place(const std::string& path, const std::string& bytes) {
  const std::string temp = path + ".tmp";
  std::ofstream(temp, std::ios::binary | std::ios::trunc) << bytes;
  std::rename(temp.c_str(), path.c_str());
}

void Exercise() {
  HCERTSTORE store = CertOpenSystemStoreA(0, "MY");
  ASSERT_NE(store, nullptr);
  PCCERT_CONTEXT ctx = nullptr;
  while ((ctx = CertEnumCertificatesInStore(store, ctx))) {
    char text[64];
    CertGetNameStringA(ctx, CERT_NAME_SIMPLE_DISPLAY_TYPE, 0, nullptr, text, sizeof text);
    CertGetNameStringA(ctx, CERT_NAME_SIMPLE_DISPLAY_TYPE, CERT_NAME_ISSUER_FLAG, nullptr, text, sizeof text);
    CertNameToStrA(X509_ASN_ENCODING, &ctx->pCertInfo->Subject, CERT_X500_NAME_STR, text, sizeof text);
    CertNameToStrA(X509_ASN_ENCODING, &ctx->pCertInfo->Issuer, CERT_SIMPLE_NAME_STR, text, 1);
    CertVerifyTimeValidity(nullptr, ctx->pCertInfo);
    CERT_REVOCATION_STATUS status{};
    status.cbSize = sizeof status;
    PVOID one[] = {const_cast<CERT_CONTEXT*>(ctx)};
    CertVerifyRevocation(X509_ASN_ENCODING, CERT_CONTEXT_REVOCATION_TYPE, 1, one, 0, nullptr, &status);
  }
  CertCloseStore(store, 0);
}

TEST(CertFileFuzz, MutatedCertificateAndRevocationFilesAreReadOrPassedOver) {
  const char* source = std::getenv("GOX_SOURCE_DIR");
  std::stringstream ss;
  ss << std::ifstream(std::string(source ? source : "../..") + "/fuzz/corpus/certstore/revoked-and-crl", std::ios::binary).rdbuf();
  const std::string p12 = FileOf(ss.str(), "my.p12"), crl = FileOf(ss.str(), "crl.pem");
  ASSERT_GT(p12.size(), 1000u);
  ASSERT_GT(crl.size(), 100u);
  const std::string my = GetDataRoot() + "/Certificates/MY/fuzz.p12";
  const std::string ca = GetDataRoot() + "/Certificates/CA/fuzz.crl";
  CertCloseStore(CertOpenSystemStoreA(0, "MY"), 0);  // makes the folders
  CertCloseStore(CertOpenSystemStoreA(0, "CA"), 0);
  gox::test::Mutator m(61);
  for (int i = 0; i < 500; ++i) {
    Place(my, i % 4 == 3 ? p12 : m.Mutate(p12));
    Place(ca, i % 4 == 3 ? m.Mutate(crl) : crl);
    Exercise();
  }
  std::remove(my.c_str());
  std::remove(ca.c_str());
}

}  // namespace
