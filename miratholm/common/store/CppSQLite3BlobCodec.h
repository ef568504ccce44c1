// Raw bytes as a NUL-free text that can sit inside a quoted SQL literal, and back.
//
// The text holds no NUL and no single quote (byte 39): its first byte is an offset e (1..255,
// never 39) chosen so that few input bytes need escaping; every byte x is then written as
// c = (x - e) mod 256, except that c = 0, 1 and 39 are written as the pairs 1 1, 1 2 and 1 3.
// Zero bytes encode as the one-character text "x".
#pragma once
#include "platform/win32/wintypes.h"

// Encodes n raw bytes into out, which must hold at least BlobTextCapacity(n) bytes; returns the
// text's length without its terminating NUL.
int EncodeBlobText(const BYTE* in, int n, BYTE* out);
// Decodes the text up to its NUL into out (which may be the same buffer: the output is never
// longer than the input); returns the number of bytes written, -1 for a malformed escape.
// A null or empty text decodes to 0 bytes.
int DecodeBlobText(const BYTE* in, BYTE* out);
// n * 257 / 254 + 3: room for the text of n bytes and its NUL; -1 when that does not fit an int.
int BlobTextCapacity(int n);

// A buffer that holds one block either raw or encoded and converts in place, at most once per
// direction and only when the other form is asked for. Failures raise CppSQLite3Exception.
class CppSQLite3BlobCodec {
 public:
  CppSQLite3BlobCodec() = default;
  ~CppSQLite3BlobCodec();
  CppSQLite3BlobCodec(const CppSQLite3BlobCodec&) = delete;
  CppSQLite3BlobCodec& operator=(const CppSQLite3BlobCodec&) = delete;

  void AssignRaw(const BYTE* pBuf, int nLen);
  // An encoded text (NULL counts as an empty text).
  void AssignEncoded(const char* szText);
  const BYTE* EncodedText();
  int EncodedLength();
  // "Cannot decode binary" for a malformed text.
  const BYTE* RawData();
  int RawLength();
  // Room for n raw bytes; the raw length becomes n. "Cannot allocate memory" on failure.
  BYTE* Reserve(int nLen);
  void Clear();

 private:
  BYTE* m_pBuf = nullptr;
  int m_nRawLen = 0;
  int m_nBufSize = 0;
  int m_nEncodedLen = 0;
  bool m_bEncoded = false;
};
