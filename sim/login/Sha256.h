// SHA-256's compression function (FIPS 180-4) on a state of eight words, and the rounds of
// PBKDF2-HMAC-SHA-256 after its first, run on it: with the processor's SHA extensions where it
// has them (SHA, SSSE3 and SSE4.1, looked at once at run time), with OpenSSL's compression
// otherwise. Both give the same words.
#pragma once
#include <cstdint>

namespace sim {

enum class Sha256Engine {
  Best,           // the SHA extensions where the processor has them, else OpenSSL's
  OpenSsl,        // OpenSSL's SHA256_Transform, on any processor
  ShaExtensions,  // the processor's SHA instructions; only where Sha256HasShaExtensions()
};

// Whether this processor has the instructions the ShaExtensions engine uses.
bool Sha256HasShaExtensions();

// The engine Best stands for here.
Sha256Engine Sha256BestEngine();

// Compresses one 64-byte block (read as FIPS 180-4 does, big-endian words) into state.
void Sha256Compress(Sha256Engine engine, uint32_t state[8], const unsigned char block[64]);

// PBKDF2-HMAC-SHA-256's rounds 2 .. rounds + 1 of one output block: inner and outer are the
// states keyed with the HMAC key's inner and outer pads, u the previous round's digest (its
// eight words); each round u becomes HMAC(u) and is XORed into t. u ends as the last round's.
void Sha256HmacRounds(Sha256Engine engine, const uint32_t inner[8], const uint32_t outer[8], uint32_t u[8],
                      uint32_t t[8], int rounds);

}  // namespace sim
