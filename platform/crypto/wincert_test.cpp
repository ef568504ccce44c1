// The store "MY" over the PKCS#12 files of scripts/sim-ca in this program's data root.
#include "platform/crypto/wincert.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "platform/win32/lasterror.h"
#include "platform/win32/pathmap.h"

namespace {

class MyStore : public ::testing::Test {
 protected:
  // Runs once for the whole suite, so the tests share one data root and each must leave its files
  // as it found them.
  static void SetUpTestSuite() {
    const char* source = std::getenv("GOX_SOURCE_DIR");
    std::string command = std::string(source ? source : "..") + "/scripts/sim-ca --home '" + GetDataRoot() + "' >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // A file that is no PKCS#12 is passed over.
    FILE* f = std::fopen((GetDataRoot() + "/Certificates/MY/broken.p12").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("not a certificate", f);
    std::fclose(f);
  }
};

TEST_F(MyStore, ListsFindsAndDescribesTheCustomersCertificates) {
  EXPECT_EQ(CertOpenSystemStoreA(0, "ROOT"), nullptr);
  HCERTSTORE store = CertOpenSystemStoreA(0, "MY");
  ASSERT_NE(store, nullptr);
  struct stat st {};
  ASSERT_EQ(::stat(CertStoreFolder(store), &st), 0);
  // The mask removes the file-type bits. Opening a store does not change the mode of a folder that
  // already exists, so this checks the folder as it was first made.
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  std::set<std::string> names;
  PCCERT_CONTEXT ctx = nullptr;
  // Each call frees the context passed in and the last one returns null, so the loop needs no free
  // of its own.
  while ((ctx = CertEnumCertificatesInStore(store, ctx))) {
    char cn[64];
    CertGetNameStringA(ctx, CERT_NAME_SIMPLE_DISPLAY_TYPE, 0, nullptr, cn, sizeof cn);
    names.insert(cn);
  }
  // Checked straight after the loop, before another call can set a different error.
  EXPECT_EQ(GetLastError(), CRYPT_E_NOT_FOUND);
  // The authority's own certificate rides in each file but is not the customer's.
  EXPECT_EQ(names, (std::set<std::string>{"A123456789", "E123456789", "R123456789"}));

  // The subject search ignores ASCII case; each context is the caller's to free, also after
  // the store is closed.
  PCCERT_CONTEXT a = CertFindCertificateInStore(store, X509_ASN_ENCODING, 0, CERT_FIND_SUBJECT_STR_A, "twa1234567891",
                                                nullptr);
  ASSERT_NE(a, nullptr);
  // kept and a are the same address, now with two references held by the test.
  PCCERT_CONTEXT kept = CertDuplicateCertificateContext(a);
  // Passing a as the previous context uses up its reference. No later certificate matches, and
  // kept still holds the entry.
  EXPECT_EQ(CertFindCertificateInStore(store, X509_ASN_ENCODING, 0, CERT_FIND_SUBJECT_STR_A, "twa1234567891", a),
            nullptr);
  EXPECT_TRUE(CertCloseStore(store, 0));

  char text[256];
  // With no buffer the call returns the size needed, here 49: 48 characters and the NUL. The next
  // call must report the same number as written.
  DWORD n = CertNameToStrA(X509_ASN_ENCODING, &kept->pCertInfo->Subject, CERT_X500_NAME_STR, nullptr, 0);
  EXPECT_EQ(CertNameToStrA(X509_ASN_ENCODING, &kept->pCertInfo->Subject, CERT_X500_NAME_STR, text, sizeof text), n);
  EXPECT_STREQ(text, "C=TW, O=RA-Holm, OU=TWA1234567891, CN=A123456789");
  CertNameToStrA(X509_ASN_ENCODING, &kept->pCertInfo->Subject, CERT_SIMPLE_NAME_STR, text, sizeof text);
  EXPECT_STREQ(text, "TW, RA-Holm, TWA1234567891, A123456789");
  CertGetNameStringA(kept, CERT_NAME_SIMPLE_DISPLAY_TYPE, CERT_NAME_ISSUER_FLAG, nullptr, text, 8);
  EXPECT_STREQ(text, "Holm Si");  // cut to the buffer, NUL-terminated
  // Serial 0x1000, least significant byte first.
  ASSERT_EQ(kept->pCertInfo->SerialNumber.cbData, 2u);
  EXPECT_EQ(kept->pCertInfo->SerialNumber.pbData[0], 0x00);
  EXPECT_EQ(kept->pCertInfo->SerialNumber.pbData[1], 0x10);
  EXPECT_EQ(CertVerifyTimeValidity(nullptr, kept->pCertInfo), 0);
  FILETIME before = kept->pCertInfo->NotBefore;
  // One 100 ns step earlier. If the low half was 0 it wraps to its highest value, so the next line
  // takes one from the high half, testing the original because before has already changed.
  before.dwLowDateTime -= 1;
  if (kept->pCertInfo->NotBefore.dwLowDateTime == 0) before.dwHighDateTime -= 1;
  EXPECT_EQ(CertVerifyTimeValidity(&before, kept->pCertInfo), -1);
  EXPECT_TRUE(CertFreeCertificateContext(kept));

  store = CertOpenSystemStoreA(0, "MY");
  // The stored subject is lowered, so this upper-case text matches only because the search lowers
  // it too.
  PCCERT_CONTEXT e = CertFindCertificateInStore(store, X509_ASN_ENCODING, 0, CERT_FIND_SUBJECT_STR_A, "E123456789",
                                                nullptr);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(CertVerifyTimeValidity(nullptr, e->pCertInfo), 1);  // issued for 2020
  CertFreeCertificateContext(e);
  CertCloseStore(store, 0);
}

// The authority's revocation list (crl.pem of the store "CA") names the revoked customer's
// certificate; the valid and the expired ones are not revoked.
TEST_F(MyStore, TheAuthoritysListRevokesItsCertificatesOnly) {
  HCERTSTORE store = CertOpenSystemStoreA(0, "MY");
  ASSERT_NE(store, nullptr);
  auto find = [&](const char* id) {
    // The null previous context makes every search start at the first certificate and leaves
    // earlier results alone, so each one found is freed at the end of the test.
    return CertFindCertificateInStore(store, X509_ASN_ENCODING, 0, CERT_FIND_SUBJECT_STR_A, id, nullptr);
  };
  PCCERT_CONTEXT valid = find("A123456789"), revoked = find("R123456789"), expired = find("E123456789");
  ASSERT_TRUE(valid && revoked && expired);
  CERT_REVOCATION_STATUS status{sizeof status, 0, 0, 0, FALSE, 0};
  PVOID one[] = {const_cast<CERT_CONTEXT*>(valid)};
  EXPECT_TRUE(CertVerifyRevocation(X509_ASN_ENCODING, CERT_CONTEXT_REVOCATION_TYPE, 1, one, 0, nullptr, &status));
  // The revoked certificate stands last, so dwIndex 2 also shows that the valid and expired ones
  // before it passed.
  PVOID three[] = {const_cast<CERT_CONTEXT*>(valid), const_cast<CERT_CONTEXT*>(expired),
                   const_cast<CERT_CONTEXT*>(revoked)};
  EXPECT_FALSE(CertVerifyRevocation(X509_ASN_ENCODING, CERT_CONTEXT_REVOCATION_TYPE, 3, three, 0, nullptr, &status));
  EXPECT_EQ(status.dwIndex, 2u);
  EXPECT_EQ(status.dwError, CRYPT_E_REVOKED);
  EXPECT_EQ(GetLastError(), CRYPT_E_REVOKED);
  // The type is checked before the contexts, so even the valid certificate gets FALSE here.
  EXPECT_FALSE(CertVerifyRevocation(X509_ASN_ENCODING, 2, 1, one, 0, nullptr, &status));
  EXPECT_EQ(status.dwError, CRYPT_E_NO_REVOCATION_CHECK);
  // Without the list nothing is revoked.
  const std::string crl = GetDataRoot() + "/Certificates/CA/crl.pem";
  // The name crl.pem.kept is neither crl.pem nor *.crl, so the folder scan passes over it.
  ASSERT_EQ(std::rename(crl.c_str(), (crl + ".kept").c_str()), 0);
  EXPECT_TRUE(CertVerifyRevocation(X509_ASN_ENCODING, CERT_CONTEXT_REVOCATION_TYPE, 3, three, 0, nullptr, &status));
  // Put back because the other tests share this folder.
  ASSERT_EQ(std::rename((crl + ".kept").c_str(), crl.c_str()), 0);
  for (PCCERT_CONTEXT c : {valid, revoked, expired}) CertFreeCertificateContext(c);
  CertCloseStore(store, 0);
}

TEST_F(MyStore, AFileThatChangesIsReadAgain) {
  std::string my = GetDataRoot() + "/Certificates/MY/";
  // The copy starts with the E certificate, so a search for R finds only the original file at
  // first.
  ASSERT_EQ(std::system(("cp '" + my + "E123456789.p12' '" + my + "copy.p12'").c_str()), 0);
  auto count = [] {
    HCERTSTORE store = CertOpenSystemStoreA(0, "MY");
    int n = 0;
    PCCERT_CONTEXT ctx = nullptr;
    while ((ctx = CertFindCertificateInStore(store, X509_ASN_ENCODING, 0, CERT_FIND_SUBJECT_STR_A, "R123456789", ctx))) ++n;
    CertCloseStore(store, 0);
    return n;
  };
  EXPECT_EQ(count(), 1);
  // Writing into the existing file keeps its inode, so the cache must notice the change by size or
  // modification time. The R certificate is then in two files and is listed twice, as entries are
  // not merged.
  ASSERT_EQ(std::system(("cat '" + my + "R123456789.p12' > '" + my + "copy.p12'").c_str()), 0);
  EXPECT_EQ(count(), 2);
  std::remove((my + "copy.p12").c_str());
  // Opening looks up only names found in the folder, so what was cached for the removed copy no
  // longer shows.
  EXPECT_EQ(count(), 1);
}

}  // namespace
