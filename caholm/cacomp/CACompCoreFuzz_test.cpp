// A customer's certificate file may come from anywhere: a file whose key derivation would take
// the rest of the day is refused at once, and mutated files are refused or signed with.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "caholm/cacomp/CACompCore.h"
#include "platform/crypto/wincert.h"
#include "platform/win32/mutate_testutil.h"
#include "platform/win32/pathmap.h"

namespace {

const char kKey[] = "fuzz-pin-1234";

// A customer's file as an authority issues it (self-signed here: no chain is checked; the
// certificate in the clear, so that the store lists it without the key), with the
// MAC's key derivation run `macIterations` times.
std::string MakePkcs12(long macIterations) {
  EVP_PKEY* key = EVP_EC_gen("P-256");
  X509* cert = X509_new();
  X509_set_version(cert, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert), 4242);
  X509_gmtime_adj(X509_getm_notBefore(cert), -86400);
  X509_gmtime_adj(X509_getm_notAfter(cert), 86400L * 365);
  X509_NAME* name = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(name, "C", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("TW"), -1, -1, 0);
  X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("RA-Holm"), -1, -1, 0);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("F123456789"), -1, -1, 0);
  X509_set_issuer_name(cert, name);
  X509_set_pubkey(cert, key);
  X509_sign(cert, key, EVP_sha256());
  PKCS12* p12 = PKCS12_create(kKey, "fuzz", key, cert, nullptr, 0, -1, 2048, 2048, 0);
  if (p12 && macIterations != 2048) {
    // Set after the MAC was made: deriving it anew is what a reader must not be made to do.
    const ASN1_INTEGER* iter = nullptr;
    PKCS12_get0_mac(nullptr, nullptr, nullptr, &iter, p12);
    ASN1_INTEGER_set(const_cast<ASN1_INTEGER*>(iter), macIterations);
  }
  unsigned char* der = nullptr;
  const int n = p12 ? i2d_PKCS12(p12, &der) : 0;
  std::string out(reinterpret_cast<char*>(der), n > 0 ? static_cast<size_t>(n) : 0);
  OPENSSL_free(der);
  PKCS12_free(p12);
  X509_free(cert);
  EVP_PKEY_free(key);
  return out;
}

std::string Place(const std::string& bytes) {
  CertCloseStore(CertOpenSystemStoreA(0, "MY"), 0);  // makes the folder
  const std::string path = GetDataRoot() + "/Certificates/MY/F123456789.p12";
  const std::string temp = path + ".tmp";
  std::ofstream(temp, std::ios::binary | std::ios::trunc) << bytes;
  std::rename(temp.c_str(), path.c_str());
  return path;
}

TEST(CertFileFuzz, KeyDerivationsOutOfAllProportionAreRefused) {
  const struct {
    long iterations;
    int result;  // 5071: the key opens no usable certificate
  } cases[] = {{2048, 0}, {0x7fffffffL, 5071}};
  for (const auto& c : cases) {
    const std::string bytes = MakePkcs12(c.iterations);
    ASSERT_GT(bytes.size(), 200u);
    Place(bytes);
    cacomp::Selection selection;
    EXPECT_EQ(selection.SelectByKey(kKey), c.result) << c.iterations;
    if (c.result == 0) {
      std::string signature;
      EXPECT_EQ(selection.SignPkcs7("order text", signature), 0);
      EXPECT_FALSE(signature.empty());
    }
  }
}

TEST(CertFileFuzz, MutatedFilesAreRefusedOrSignedWith) {
  const std::string sample = MakePkcs12(2048);
  gox::test::Mutator m(71);
  for (int i = 0; i < 150; ++i) {
    Place(m.Mutate(sample));
    cacomp::Selection selection;
    if (selection.SelectByKey(kKey) != 0) continue;
    (void)selection.SerialHex();
    (void)selection.NotAfterLocal();
    std::string signature;
    (void)selection.SignPkcs7("order text", signature);
  }
  std::remove((GetDataRoot() + "/Certificates/MY/F123456789.p12").c_str());
}

}  // namespace
