// SHA-256 (FIPS 180-4), computed in memory: the web menu handlers derive a fixed-length code
// from a text they build. The caller owns the context (usually a local) and passes the bytes of
// a narrow text as they stand; any text form of the 32-byte digest is the caller's business.
//
//   Sha256Context ctx;
//   Sha256Init(&ctx);
//   Sha256Update(&ctx, data, length);   // any number of times
//   Sha256Final(&ctx, digest);          // once
#pragma once

#include <cstdint>

#include "platform/win32/wintypes.h"

struct Sha256Context {
  uint32_t bitCountLow;   // low word of the number of message bits hashed so far
  uint32_t bitCountHigh;  // high word, receives the carry of the low word
  uint32_t state[8];      // the hash value H0..H7
  uint32_t bufferFill;    // bytes waiting in the block buffer (0..63)
  uint8_t buffer[64];     // the message block being filled
};

constexpr unsigned kSha256DigestSize = 32;

// Bit count 0, buffer empty, state the initial hash value; returns the context.
Sha256Context* Sha256Init(Sha256Context* ctx);
// Hashes length bytes; a length of 0 does nothing. The expanded message schedule of the hashed
// blocks is wiped before the call returns, so that it does not stay behind in memory.
void Sha256Update(Sha256Context* ctx, const BYTE* data, unsigned length);
// Pads, hashes the last block(s) and writes the 32-byte digest, H0 first, most significant byte
// first; with a NULL digest the context is finished and nothing is written.
void Sha256Final(Sha256Context* ctx, BYTE* digest);
