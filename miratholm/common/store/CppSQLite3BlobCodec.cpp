/*
 * Converts a block of bytes to quotable text and back, holding one form at a time in a single heap
 * buffer. AssignRaw, Reserve and AssignEncoded fill the buffer, and the getters switch its form on
 * demand, with m_bEncoded telling which form it holds. A switch rewrites the same memory, so a
 * pointer fetched earlier then shows the other form.
 */
#include "miratholm/common/store/CppSQLite3BlobCodec.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "miratholm/common/store/CppSQLite3Exception.h"

int BlobTextCapacity(int n) {
  if (n < 0) n = 0;
  // The product needs 64 bits: n * 257 passes INT_MAX at about 8.4 million bytes. For n = 254 the
  // result is 257 + 3 = 260.
  long long cap = (long long)n * 257 / 254 + 3;
  return cap > INT_MAX ? -1 : (int)cap;
}

int EncodeBlobText(const BYTE* in, int n, BYTE* out) {
  if (n <= 0) {
    out[0] = 'x';
    out[1] = 0;
    return 1;
  }
  int cnt[256] = {};
  for (int i = 0; i < n; i++) cnt[in[i]]++;
  // The offset that makes the fewest bytes land on 0, 1 or 39 after the shift.
  int best = n;
  int e = 0;
  // The 254 candidates share at most 3n hits, so the best one costs at most 3n/254 escapes, which
  // is the bound behind BlobTextCapacity. 0 and 39 are left out because the offset itself is
  // written into the text.
  for (int i = 1; i < 256; i++) {
    if (i == '\'') continue;
    int sum = cnt[i] + cnt[(i + 1) & 0xff] + cnt[(i + '\'') & 0xff];
    if (sum < best) {
      best = sum;
      e = i;
      if (best == 0) break;
    }
  }
  int j = 0;
  out[j++] = (BYTE)e;
  for (int i = 0; i < n; i++) {
    // For the input 0, 39 the search settles on e = 1, giving the text 1, 255, 38 with no escapes.
    int c = (in[i] - e) & 0xff;
    if (c == 0) {
      out[j++] = 1;
      out[j++] = 1;
    } else if (c == 1) {
      out[j++] = 1;
      out[j++] = 2;
    } else if (c == '\'') {
      out[j++] = 1;
      out[j++] = 3;
    } else {
      out[j++] = (BYTE)c;
    }
  }
  out[j] = 0;
  return j;
}

int DecodeBlobText(const BYTE* in, BYTE* out) {
  if (!in || !*in) return 0;
  int e = *in++;
  int i = 0;
  int c;
  while ((c = *in++) != 0) {
    if (c == 1) {
      // A pair cut short by the NUL reads 0 here and returns -1, so the scan does not run past the
      // end.
      c = *in++;
      if (c == 1) c = 0;
      else if (c == 2) c = 1;
      else if (c == 3) c = '\'';
      else return -1;
    }
    out[i++] = (BYTE)((c + e) & 0xff);
  }
  return i;
}

CppSQLite3BlobCodec::~CppSQLite3BlobCodec() { Clear(); }

void CppSQLite3BlobCodec::AssignRaw(const BYTE* pBuf, int nLen) {
  BYTE* p = Reserve(nLen);
  if (nLen > 0) memcpy(p, pBuf, nLen);
}

void CppSQLite3BlobCodec::AssignEncoded(const char* szText) {
  if (!szText) szText = "";
  size_t len = strlen(szText);
  Clear();
  if (len >= (size_t)INT_MAX) throw CppSQLite3Exception(CPPSQLITE_ERROR, "Cannot allocate memory");
  m_pBuf = (BYTE*)malloc(len + 1);
  if (!m_pBuf) throw CppSQLite3Exception(CPPSQLITE_ERROR, "Cannot allocate memory");
  memcpy(m_pBuf, szText, len + 1);
  m_nBufSize = (int)len + 1;
  m_nEncodedLen = (int)len;
  m_bEncoded = true;
}

const BYTE* CppSQLite3BlobCodec::EncodedText() {
  if (!m_bEncoded) {
    if (!m_pBuf) Reserve(0);
    // Encoding reads from a copy: the offset byte puts the output ahead of the input from the
    // start.
    BYTE* raw = nullptr;
    if (m_nRawLen > 0) {
      raw = (BYTE*)malloc(m_nRawLen);
      if (!raw) throw CppSQLite3Exception(CPPSQLITE_ERROR, "Cannot allocate memory");
      memcpy(raw, m_pBuf, m_nRawLen);
    }
    m_nEncodedLen = EncodeBlobText(raw, m_nRawLen, m_pBuf);
    free(raw);
    m_bEncoded = true;
  }
  return m_pBuf;
}

int CppSQLite3BlobCodec::EncodedLength() {
  EncodedText();
  return m_nEncodedLen;
}

const BYTE* CppSQLite3BlobCodec::RawData() {
  if (m_bEncoded) {
    int n = DecodeBlobText(m_pBuf, m_pBuf);
    if (n == -1) throw CppSQLite3Exception(CPPSQLITE_ERROR, "Cannot decode binary");
    m_nRawLen = n;
    m_bEncoded = false;
  }
  return m_pBuf;
}

int CppSQLite3BlobCodec::RawLength() {
  RawData();
  return m_nRawLen;
}

BYTE* CppSQLite3BlobCodec::Reserve(int nLen) {
  Clear();
  // Allocates for the encoded size, not nLen, so that EncodedText can later write into this
  // buffer.
  int cap = BlobTextCapacity(nLen);
  if (cap < 0) throw CppSQLite3Exception(CPPSQLITE_ERROR, "Cannot allocate memory");
  m_pBuf = (BYTE*)malloc(cap);
  if (!m_pBuf) throw CppSQLite3Exception(CPPSQLITE_ERROR, "Cannot allocate memory");
  m_nRawLen = nLen < 0 ? 0 : nLen;
  m_nBufSize = cap;
  m_bEncoded = false;
  return m_pBuf;
}

void CppSQLite3BlobCodec::Clear() {
  free(m_pBuf);
  m_pBuf = nullptr;
  m_nRawLen = 0;
  m_nBufSize = 0;
  m_nEncodedLen = 0;
  m_bEncoded = false;
}
