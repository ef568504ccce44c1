/*
 * Hashes a message of any length in 64-byte blocks. Sha256Init sets the start state, Sha256Update
 * compresses each full block and buffers the rest in the context, and Sha256Final feeds padding
 * and length through Sha256Update before writing the state out. A finished context needs
 * Sha256Init before the next message.
 */
#include "miratholm/common/system/Sha256.h"

#include <cstring>

namespace {

constexpr uint32_t kRound[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

constexpr uint32_t kInitial[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                  0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

// n must lie in 1..31, since a shift by 32 is undefined; the calls here use 2 to 25.
inline uint32_t Rotr(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

// Building the word from bytes makes it independent of the machine's byte order and of p's
// alignment.
inline uint32_t LoadBigEndian(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

inline void StoreBigEndian(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v >> 24);
  p[1] = uint8_t(v >> 16);
  p[2] = uint8_t(v >> 8);
  p[3] = uint8_t(v);
}

// Zeroing that the compiler may not drop as a dead store.
void Wipe(void* p, size_t n) {
  volatile uint8_t* v = static_cast<volatile uint8_t*>(p);
  while (n--) *v++ = 0;
}

// Compresses one 64-byte block into the state; the schedule lives in the caller's W.
void Compress(uint32_t state[8], const uint8_t* block, uint32_t w[64]) {
  for (int t = 0; t < 16; ++t) w[t] = LoadBigEndian(block + 4 * t);
  // Each word needs those 2, 7, 15 and 16 places back, so the schedule is filled in rising order;
  // sums wrap modulo 2^32.
  for (int t = 16; t < 64; ++t) {
    uint32_t s0 = Rotr(w[t - 15], 7) ^ Rotr(w[t - 15], 18) ^ (w[t - 15] >> 3);
    uint32_t s1 = Rotr(w[t - 2], 17) ^ Rotr(w[t - 2], 19) ^ (w[t - 2] >> 10);
    w[t] = w[t - 16] + s0 + w[t - 7] + s1;
  }
  uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
  uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
  for (int t = 0; t < 64; ++t) {
    uint32_t t1 = h + (Rotr(e, 6) ^ Rotr(e, 11) ^ Rotr(e, 25)) + ((e & f) ^ (~e & g)) + kRound[t] + w[t];
    uint32_t t2 = (Rotr(a, 2) ^ Rotr(a, 13) ^ Rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
    // The shift runs from h down to b so that each value is read before it is overwritten.
    h = g;
    g = f;
    f = e;
    e = d + t1;
    d = c;
    c = b;
    b = a;
    a = t1 + t2;
  }
  // The result is added to the old state, not stored over it, which chains each block to those
  // before.
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
  state[4] += e;
  state[5] += f;
  state[6] += g;
  state[7] += h;
}

// Overwrites a stretch of the stack below the caller with zeros, where the compression's
// spilled working values lie once it has returned.
__attribute__((noinline)) void BurnStack() {
  volatile uint8_t scratch[384];
  for (size_t i = 0; i < sizeof(scratch); ++i) scratch[i] = 0;
}

// Adds to a 64-bit count held in two words. The shift by 3 drops the top three bits of bytes,
// which bytes >> 29 returns to the high word. A sum below the old low word means a carry:
// 0xFFFFFE00 plus 512 bits gives 0 and raises the high word by one.
void AddBits(Sha256Context* ctx, uint32_t bytes) {
  const uint32_t bits = bytes << 3;
  const uint32_t low = ctx->bitCountLow + bits;
  if (low < ctx->bitCountLow) ++ctx->bitCountHigh;
  ctx->bitCountHigh += bytes >> 29;
  ctx->bitCountLow = low;
}

}  // namespace

Sha256Context* Sha256Init(Sha256Context* ctx) {
  if (!ctx) return ctx;
  ctx->bitCountLow = 0;
  ctx->bitCountHigh = 0;
  memcpy(ctx->state, kInitial, sizeof(kInitial));
  ctx->bufferFill = 0;
  memset(ctx->buffer, 0, sizeof(ctx->buffer));
  return ctx;
}

void Sha256Update(Sha256Context* ctx, const BYTE* data, unsigned length) {
  if (!ctx || length == 0 || !data) return;
  uint32_t w[64];
  bool compressed = false;
  while (length > 0) {
    // Takes what still fits: with 10 bytes waiting, 100 new ones split into 54, which complete a
    // block, and 46 left in the buffer.
    uint32_t take = 64 - ctx->bufferFill;
    if (take > length) take = length;
    if (ctx->bufferFill == 0 && take == 64) {
      // A whole block straight from the caller's bytes, without going through the buffer.
      AddBits(ctx, 64);
      Compress(ctx->state, data, w);
      compressed = true;
    } else {
      memcpy(ctx->buffer + ctx->bufferFill, data, take);
      ctx->bufferFill += take;
      AddBits(ctx, take);
      if (ctx->bufferFill == 64) {
        Compress(ctx->state, ctx->buffer, w);
        ctx->bufferFill = 0;
        compressed = true;
      }
    }
    data += take;
    length -= take;
  }
  // Without a compression w was never written, so there is nothing to wipe.
  if (compressed) {
    Wipe(w, sizeof(w));
    BurnStack();
  }
}

void Sha256Final(Sha256Context* ctx, BYTE* digest) {
  if (!ctx) return;
  // The length as it stands before padding.
  uint8_t lengthBytes[8];
  // Saved first because the padding passes through Sha256Update, which counts its bits too.
  StoreBigEndian(lengthBytes, ctx->bitCountHigh);
  StoreBigEndian(lengthBytes + 4, ctx->bitCountLow);
  static const uint8_t kPad[64] = {0x80};
  const uint32_t fill = ctx->bufferFill;
  // Fills up to byte 56 of a block, leaving 8 for the length: fill 10 needs 46 bytes, while fill
  // 60 needs 60 and runs into another block. The result is 1..64, so kPad is long enough.
  const uint32_t padLength = fill < 56 ? 56 - fill : 120 - fill;
  Sha256Update(ctx, kPad, padLength);
  // These 8 bytes complete the block, so the last compression happens inside this call.
  Sha256Update(ctx, lengthBytes, 8);
  if (digest)
    for (int i = 0; i < 8; ++i) StoreBigEndian(digest + 4 * i, ctx->state[i]);
}
