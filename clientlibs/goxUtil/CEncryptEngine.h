// The encryption engine: seeds made from texts or numbers, an authenticated cipher for texts and
// bytes, and a message hash. Every operation returns a status: 0 or more is success, negative a
// failure (ENC_E_*); outputs are left unchanged on failure.
//
// Cipher: AES-256-GCM under a key drawn from the seed with HKDF-SHA-256, a fresh random 96-bit
// nonce per message. A message is version byte 1, nonce, cipher text and the 128-bit tag; its
// text form is that in base64 on one line. Decrypting data that was changed in any byte, or under
// another seed, fails with ENC_E_AUTH and gives no plain text. The hash is SHA-256 in lower-case
// hexadecimal.
#pragma once
#include <cstddef>

#include "platform/mfc/CString.h"

enum : int {
  ENC_OK = 0,
  ENC_E_NOTINIT = -1,  // Init was not called or failed
  ENC_E_ARG = -2,      // a missing argument or an empty seed
  ENC_E_FORMAT = -3,   // not a message of this engine (bad text form, too short, unknown version)
  ENC_E_AUTH = -4,     // the message was changed or made under another seed
  ENC_E_CRYPTO = -5,   // the cryptographic library failed
};

// A seed: the key material of one conversation. Its text form (GetText) may serve as the seed
// text of another seed.
class CEncryptSeed {
 public:
  BOOL IsEmpty() const { return m_strText.IsEmpty(); }
  const CString& GetText() const { return m_strText; }

 private:
  friend class CEncryptEngine;
  CString m_strText;  // 64 hexadecimal digits
};

class CEncryptEngine {
 public:
  CEncryptEngine() = default;
  int Init();

  // A seed from a text (any bytes; an empty text is refused) or from two numbers.
  int GenSeed(LPCSTR szText, CEncryptSeed& seed);
  int GenSeed(int n1, int n2, CEncryptSeed& seed);

  // Texts: the cipher text is one line of base64. A seed may also be given as a text, which is
  // turned into a seed first (GenSeed).
  int EncryptMessage(const CEncryptSeed& seed, LPCSTR szPlain, CString& strCipher);
  int EncryptMessage(LPCSTR szSeedText, LPCSTR szPlain, CString& strCipher);
  int DecryptMessage(const CEncryptSeed& seed, LPCSTR szCipher, CString& strPlain);
  int DecryptMessage(LPCSTR szSeedText, LPCSTR szCipher, CString& strPlain);

  // Bytes: *ppOut is a new buffer of *pnOutLen bytes and one more zero byte, freed with
  // FreeBuffer.
  int EncryptData(const CEncryptSeed& seed, const void* pData, int nLen, BYTE** ppOut, int* pnOutLen);
  int DecryptData(const CEncryptSeed& seed, const void* pData, int nLen, BYTE** ppOut, int* pnOutLen);
  static void FreeBuffer(BYTE* p);

  int HashMessage(LPCSTR szText, CString& strHash);

 private:
  bool m_bInit = false;
};
