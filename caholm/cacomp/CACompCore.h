// The certificate authority's components, as our stand-in works them: the signer's certificate
// found in the store "MY", its state, the selection of a signer (opening its PKCS#12 file with
// the signer key) and PKCS#7 signing with OpenSSL. Shared by the web component's entry points
// and the signing component's automation object; one selection per component.
#pragma once

#include <memory>
#include <string>

namespace cacomp {

struct CertState {
  bool exists = false;      // a valid, unrevoked certificate of the signer
  bool expiredOnly = false; // the signer's certificates have all expired
  long long notAfter = 0;   // end of validity of the valid one (Unix time)
  std::string file;         // its PKCS#12 file
};

// The signer's certificates in "MY": subject containing signerId and "RA-Holm"; an empty id
// takes every certificate. Revoked ones (crl.pem of the store "CA") are left out.
CertState FindSigner(const std::string& signerId);

// A signer chosen with its key: the certificate, key and chain of a PKCS#12 file. The key stays
// inside OpenSSL; the signer key itself is kept only as a digest, to know a repeated selection.
class Selection {
 public:
  Selection();
  ~Selection();
  // 0 or an error code (5013 expired, 5067 nothing to select, 5071 wrong key, 5072 revoked).
  int Select(const std::string& signerId, const std::string& signerKey);
  // Takes the first valid certificate the key opens (the signing component knows only the key).
  int SelectByKey(const std::string& signerKey);
  bool Selected() const;
  std::string SerialHex() const;  // lowercase, most significant byte first
  std::string NotAfterLocal() const;  // "YYYYMMDDhhmmss"
  // Base64 DER of a PKCS#7 SignedData holding data (attached); 0 or an error code.
  int SignPkcs7(const std::string& data, std::string& signature) const;

 private:
  int Open(const std::string& file, const std::string& signerKey);
  struct State;
  std::unique_ptr<State> s_;
};

std::string JsonEscape(const std::string& text);

}  // namespace cacomp
