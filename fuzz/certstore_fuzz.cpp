// Certificate files as the certificate store and the certificate authority's components read
// them: a customer's PKCS#12 file in the store "MY" (its PKCS#7 safes, the certificate bags and
// their names, validity and serial), the authority's revocation list crl.pem in "CA", the
// signer found by subject and the file opened with a signer key. The input holds the files,
// each begun by a line "== NAME": "my.p12" and "crl.pem".
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "caholm/cacomp/CACompCore.h"
#include "fuzz/fuzz_files.h"
#include "fuzz/fuzz_tempdir.h"
#include "platform/crypto/wincert.h"
#include "platform/win32/pathmap.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Each input's file gets a name of its own: the store reads a file again only when it changed.
  static unsigned long serial = 0;
  const fs::path staged = fuzztemp::Folder() / "staged";
  fuzzfiles::Write(staged, data, size, {"my.p12", "crl.pem"});
  const fs::path root = fs::path(GetDataRoot()) / "Certificates";
  std::error_code ec;
  fs::remove_all(root / "MY", ec);
  fs::create_directories(root / "MY", ec);
  fs::create_directories(root / "CA", ec);
  fs::remove(root / "CA" / "crl.pem", ec);
  const std::string p12 = (root / "MY" / ("c" + std::to_string(++serial) + ".p12")).string();
  fs::copy_file(staged / "my.p12", p12, ec);
  fs::copy_file(staged / "crl.pem", root / "CA" / "crl.pem", ec);

  if (HCERTSTORE store = CertOpenSystemStoreA(0, "MY")) {
    for (PCCERT_CONTEXT c = CertEnumCertificatesInStore(store, nullptr); c; c = CertEnumCertificatesInStore(store, c)) {
      char text[512];
      CertGetNameStringA(c, CERT_NAME_SIMPLE_DISPLAY_TYPE, 0, nullptr, text, sizeof text);
      CertGetNameStringA(c, CERT_NAME_SIMPLE_DISPLAY_TYPE, CERT_NAME_ISSUER_FLAG, nullptr, text, sizeof text);
      CertNameToStrA(X509_ASN_ENCODING, &c->pCertInfo->Subject, CERT_X500_NAME_STR, text, sizeof text);
      CertVerifyTimeValidity(nullptr, c->pCertInfo);
    }
    if (PCCERT_CONTEXT found = CertFindCertificateInStore(store, X509_ASN_ENCODING, 0, CERT_FIND_SUBJECT_STR_A, "RA-Holm", nullptr))
      CertFreeCertificateContext(found);
    CertCloseStore(store, 0);
  }
  cacomp::FindSigner("");
  cacomp::Selection selection;
  if (selection.SelectByKey("sim-holm-pin") == 0) {
    selection.SerialHex();
    selection.NotAfterLocal();
    std::string signature;
    selection.SignPkcs7("data", signature);
  }
  return 0;
}
