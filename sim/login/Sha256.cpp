// A PBKDF2 round is two compressions of one block each, the message of either the digest of the
// other: eight words, then the padding and the length, always the same (a keyed block and a
// digest, 96 bytes). With the SHA extensions the keyed states stay in the instructions' layout
// for all the rounds and a digest goes on as words, so a round is the two compressions and four
// shuffles; OpenSSL's compression takes and gives bytes, which each round turns round.
// The low-level SHA-256 calls are deprecated in OpenSSL 3 in favour of EVP, whose per-call
// context work is what a round cannot afford.
#define OPENSSL_SUPPRESS_DEPRECATED
#include "sim/login/Sha256.h"

#include <openssl/crypto.h>
#include <openssl/sha.h>

#include <cstring>
#include <initializer_list>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>
#define SIM_SHA256_X86 1
#else
#define SIM_SHA256_X86 0
#endif

namespace sim {

namespace {

// The words of a round's block after the digest: the 0x80 byte that ends the message, zeros,
// and the message's length in bits (64 + 32 bytes).
constexpr uint32_t kPadWord = 0x80000000u;
constexpr uint32_t kRoundBits = (64 + 32) * 8;

void PutWords(const uint32_t* w, int n, unsigned char* out) {
  for (int i = 0; i < n; ++i) {
    out[4 * i] = static_cast<unsigned char>(w[i] >> 24);
    out[4 * i + 1] = static_cast<unsigned char>(w[i] >> 16);
    out[4 * i + 2] = static_cast<unsigned char>(w[i] >> 8);
    out[4 * i + 3] = static_cast<unsigned char>(w[i]);
  }
}

void CompressOpenSsl(uint32_t state[8], const unsigned char block[64]) {
  SHA256_CTX c;
  std::memset(&c, 0, sizeof c);
  for (int i = 0; i < 8; ++i) c.h[i] = state[i];
  SHA256_Transform(&c, block);
  for (int i = 0; i < 8; ++i) state[i] = c.h[i];
}

void RoundsOpenSsl(const uint32_t inner[8], const uint32_t outer[8], uint32_t u[8], uint32_t t[8], int rounds) {
  unsigned char innerBlock[64] = {}, outerBlock[64] = {};
  for (unsigned char* b : {innerBlock, outerBlock}) {
    b[32] = 0x80;
    b[62] = static_cast<unsigned char>(kRoundBits >> 8);
    b[63] = static_cast<unsigned char>(kRoundBits & 0xffu);
  }
  PutWords(u, 8, innerBlock);
  SHA256_CTX ci, co;
  std::memset(&ci, 0, sizeof ci);
  std::memset(&co, 0, sizeof co);
  for (int k = 0; k < rounds; ++k) {
    for (int i = 0; i < 8; ++i) ci.h[i] = inner[i];
    SHA256_Transform(&ci, innerBlock);
    PutWords(ci.h, 8, outerBlock);
    for (int i = 0; i < 8; ++i) co.h[i] = outer[i];
    SHA256_Transform(&co, outerBlock);
    PutWords(co.h, 8, innerBlock);
    for (int i = 0; i < 8; ++i) t[i] ^= co.h[i];
  }
  for (int i = 0; i < 8; ++i) u[i] = co.h[i];
  OPENSSL_cleanse(innerBlock, sizeof innerBlock);
  OPENSSL_cleanse(outerBlock, sizeof outerBlock);
  OPENSSL_cleanse(&ci, sizeof ci);
  OPENSSL_cleanse(&co, sizeof co);
}

#if SIM_SHA256_X86

alignas(16) const uint32_t kK[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

#define SIM_SHA_TARGET __attribute__((target("sha,ssse3,sse4.1")))
// The helpers inlined into the two entry points, so that the states stay in registers.
#define SIM_SHA_INLINE SIM_SHA_TARGET inline __attribute__((always_inline))

// The instructions keep a state as two registers: A, B, E, F (A in the top lane) and C, D, G, H.
SIM_SHA_INLINE void ToShaLayout(const uint32_t h[8], __m128i& abef, __m128i& cdgh) {
  const __m128i badc = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(h)), 0xB1);
  const __m128i hgfe = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(h + 4)), 0x1B);
  abef = _mm_alignr_epi8(badc, hgfe, 8);
  cdgh = _mm_blend_epi16(hgfe, badc, 0xF0);
}

// The state as words in order: A..D in abcd, E..H in efgh (the first word in the low lane).
SIM_SHA_INLINE void FromShaLayout(__m128i abef, __m128i cdgh, __m128i& abcd, __m128i& efgh) {
  const __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
  const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
  abcd = _mm_blend_epi16(feba, dchg, 0xF0);
  efgh = _mm_alignr_epi8(dchg, feba, 8);
}

// Four rounds with message words w (the first in the low lane) from round k on.
SIM_SHA_INLINE void FourRounds(__m128i& abef, __m128i& cdgh, __m128i w, int k) {
  __m128i wk = _mm_add_epi32(w, _mm_load_si128(reinterpret_cast<const __m128i*>(kK + k)));
  cdgh = _mm_sha256rnds2_epu32(cdgh, abef, wk);
  wk = _mm_shuffle_epi32(wk, 0x0E);
  abef = _mm_sha256rnds2_epu32(abef, cdgh, wk);
}

// The 64 rounds of a block given as its sixteen words, four to a register, and the state's
// words added back.
SIM_SHA_INLINE void Compress(__m128i& abef, __m128i& cdgh, __m128i w0, __m128i w1, __m128i w2, __m128i w3) {
  const __m128i abef0 = abef, cdgh0 = cdgh;
  FourRounds(abef, cdgh, w0, 0);
  FourRounds(abef, cdgh, w1, 4);
  FourRounds(abef, cdgh, w2, 8);
  FourRounds(abef, cdgh, w3, 12);
  for (int k = 16; k < 64; k += 16) {
    // Each four words from the sixteen before them: W[i-16] + s0(W[i-15]) + W[i-7] + s1(W[i-2]).
    w0 = _mm_sha256msg2_epu32(_mm_add_epi32(_mm_sha256msg1_epu32(w0, w1), _mm_alignr_epi8(w3, w2, 4)), w3);
    FourRounds(abef, cdgh, w0, k);
    w1 = _mm_sha256msg2_epu32(_mm_add_epi32(_mm_sha256msg1_epu32(w1, w2), _mm_alignr_epi8(w0, w3, 4)), w0);
    FourRounds(abef, cdgh, w1, k + 4);
    w2 = _mm_sha256msg2_epu32(_mm_add_epi32(_mm_sha256msg1_epu32(w2, w3), _mm_alignr_epi8(w1, w0, 4)), w1);
    FourRounds(abef, cdgh, w2, k + 8);
    w3 = _mm_sha256msg2_epu32(_mm_add_epi32(_mm_sha256msg1_epu32(w3, w0), _mm_alignr_epi8(w2, w1, 4)), w2);
    FourRounds(abef, cdgh, w3, k + 12);
  }
  abef = _mm_add_epi32(abef, abef0);
  cdgh = _mm_add_epi32(cdgh, cdgh0);
}

SIM_SHA_TARGET void CompressShaExtensions(uint32_t state[8], const unsigned char block[64]) {
  // Big-endian words: each word's bytes turned round.
  const __m128i swap = _mm_set_epi64x(0x0c0d0e0f08090a0bLL, 0x0405060700010203LL);
  __m128i w[4];
  for (int i = 0; i < 4; ++i)
    w[i] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * i)), swap);
  __m128i abef, cdgh, abcd, efgh;
  ToShaLayout(state, abef, cdgh);
  Compress(abef, cdgh, w[0], w[1], w[2], w[3]);
  FromShaLayout(abef, cdgh, abcd, efgh);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(state), abcd);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(state + 4), efgh);
}

SIM_SHA_TARGET void RoundsShaExtensions(const uint32_t inner[8], const uint32_t outer[8], uint32_t u[8], uint32_t t[8],
                                        int rounds) {
  __m128i innerAbef, innerCdgh, outerAbef, outerCdgh;
  ToShaLayout(inner, innerAbef, innerCdgh);
  ToShaLayout(outer, outerAbef, outerCdgh);
  const __m128i pad = _mm_set_epi32(0, 0, 0, static_cast<int>(kPadWord));
  const __m128i length = _mm_set_epi32(static_cast<int>(kRoundBits), 0, 0, 0);
  __m128i u0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(u));
  __m128i u1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(u + 4));
  __m128i t0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t));
  __m128i t1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + 4));
  for (int k = 0; k < rounds; ++k) {
    __m128i abef = innerAbef, cdgh = innerCdgh;
    Compress(abef, cdgh, u0, u1, pad, length);
    FromShaLayout(abef, cdgh, u0, u1);
    abef = outerAbef;
    cdgh = outerCdgh;
    Compress(abef, cdgh, u0, u1, pad, length);
    FromShaLayout(abef, cdgh, u0, u1);
    t0 = _mm_xor_si128(t0, u0);
    t1 = _mm_xor_si128(t1, u1);
  }
  _mm_storeu_si128(reinterpret_cast<__m128i*>(u), u0);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(u + 4), u1);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(t), t0);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(t + 4), t1);
}

bool DetectShaExtensions() {
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (!__get_cpuid(1, &a, &b, &c, &d)) return false;
  const bool ssse3 = (c & bit_SSSE3) != 0, sse41 = (c & bit_SSE4_1) != 0;
  if (!__get_cpuid_count(7, 0, &a, &b, &c, &d)) return false;
  return ssse3 && sse41 && (b & bit_SHA) != 0;
}

#else

bool DetectShaExtensions() { return false; }

#endif

Sha256Engine Resolve(Sha256Engine engine) {
  if (engine == Sha256Engine::Best) return Sha256BestEngine();
  // Asked for where the processor lacks them, the instructions would fault.
  if (engine == Sha256Engine::ShaExtensions && !Sha256HasShaExtensions()) return Sha256Engine::OpenSsl;
  return engine;
}

}  // namespace

bool Sha256HasShaExtensions() {
  static const bool has = DetectShaExtensions();
  return has;
}

Sha256Engine Sha256BestEngine() {
  return Sha256HasShaExtensions() ? Sha256Engine::ShaExtensions : Sha256Engine::OpenSsl;
}

void Sha256Compress(Sha256Engine engine, uint32_t state[8], const unsigned char block[64]) {
#if SIM_SHA256_X86
  if (Resolve(engine) == Sha256Engine::ShaExtensions) return CompressShaExtensions(state, block);
#else
  (void)engine;
#endif
  CompressOpenSsl(state, block);
}

void Sha256HmacRounds(Sha256Engine engine, const uint32_t inner[8], const uint32_t outer[8], uint32_t u[8],
                      uint32_t t[8], int rounds) {
  if (rounds <= 0) return;
#if SIM_SHA256_X86
  if (Resolve(engine) == Sha256Engine::ShaExtensions) return RoundsShaExtensions(inner, outer, u, t, rounds);
#else
  (void)engine;
#endif
  RoundsOpenSsl(inner, outer, u, t, rounds);
}

}  // namespace sim
