/*
 * Checks the SHA-256 compression and the PBKDF2 rounds of every engine this processor can run. One
 * test pads whole messages itself, runs them through Sha256Compress block by block and compares
 * the hex digests with published ones. The other feeds the engines the same pseudo-random states
 * and blocks and takes OpenSSL's words as the reference, for single compressions and for
 * Sha256HmacRounds. Without SHA extensions both tests still run, on OpenSSL's engine alone.
 */
#include "sim/login/Sha256.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// SHA-256's initial state. Compression updates a state in place, so each digest starts from a
// copy.
const uint32_t kIv[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                         0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

// The engines this processor runs: OpenSSL's always, the SHA extensions where it has them.
std::vector<sim::Sha256Engine> Engines() {
  std::vector<sim::Sha256Engine> e = {sim::Sha256Engine::OpenSsl};
  if (sim::Sha256HasShaExtensions()) e.push_back(sim::Sha256Engine::ShaExtensions);
  return e;
}

const char* Name(sim::Sha256Engine e) { return e == sim::Sha256Engine::OpenSsl ? "OpenSSL" : "SHA extensions"; }

// The digest of a message, padded and compressed block by block, as hex text.
std::string Digest(sim::Sha256Engine engine, const std::string& message) {
  std::vector<unsigned char> m(message.begin(), message.end());
  const uint64_t bits = static_cast<uint64_t>(message.size()) * 8;
  // The end byte always goes in, then zeros until 8 bytes are left in a block. "abc" fills one
  // block (3 + 1 + 52 + 8 = 64); a 56-byte message has its end byte at offset 56 and runs on to
  // 120 + 8 = 128, two blocks.
  m.push_back(0x80);
  while (m.size() % 64 != 56) m.push_back(0);
  // The length in bits goes last, high byte first: for "abc" seven zero bytes, then 0x18 (24).
  for (int i = 7; i >= 0; --i) m.push_back(static_cast<unsigned char>(bits >> (8 * i)));
  uint32_t h[8];
  std::memcpy(h, kIv, sizeof h);
  for (size_t at = 0; at < m.size(); at += 64) sim::Sha256Compress(engine, h, m.data() + at);
  char text[65];
  // Size 9 leaves room for the terminator, which the next word overwrites; the last one lands in
  // text[64].
  for (int i = 0; i < 8; ++i) std::snprintf(text + 8 * i, 9, "%08x", h[i]);
  return text;
}

}  // namespace

// The digests FIPS 180-4's examples give, of one and two blocks, and of a message whose length
// leaves no room for the padding in its last block.
TEST(Sha256, CompressionGivesTheStandardsDigests) {
  struct Case {
    std::string message, digest;
  } const cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrst"
       "nopqrstu",
       "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
  };
  if (!sim::Sha256HasShaExtensions()) std::printf("this processor has no SHA extensions: OpenSSL's engine alone\n");
  for (sim::Sha256Engine e : Engines())
    for (const Case& c : cases) EXPECT_EQ(Digest(e, c.message), c.digest) << Name(e) << ", " << c.message.size() << " bytes";
  EXPECT_EQ(Digest(sim::Sha256Engine::Best, "abc"), cases[1].digest);
}

// Every engine gives the same words for any state and block, and the same HMAC rounds.
TEST(Sha256, EnginesAgreeOnEveryStateAndBlock) {
  // A xorshift generator with a fixed seed, so a failure repeats with the same block number. The
  // seed must not be zero, or every value would be zero.
  uint32_t x = 0x12345678u;
  auto next = [&x] {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
  };
  for (int n = 0; n < 500; ++n) {
    uint32_t state[8];
    unsigned char block[64];
    for (uint32_t& w : state) w = next();
    for (unsigned char& b : block) b = static_cast<unsigned char>(next());
    uint32_t want[8];
    std::memcpy(want, state, sizeof want);
    sim::Sha256Compress(sim::Sha256Engine::OpenSsl, want, block);
    for (sim::Sha256Engine e : Engines()) {
      uint32_t got[8];
      std::memcpy(got, state, sizeof got);
      sim::Sha256Compress(e, got, block);
      // Stops at the first mismatch, rather than reporting up to 500 blocks.
      ASSERT_EQ(0, std::memcmp(got, want, sizeof got)) << Name(e) << ", block " << n;
    }
  }
  uint32_t inner[8], outer[8], u0[8];
  for (uint32_t* s : {inner, outer, u0})
    for (int i = 0; i < 8; ++i) s[i] = next();
  // After one round from a zero t, t equals u; from two rounds on, the digest fed back and the XOR
  // sum are tested apart.
  for (int rounds : {1, 2, 7}) {
    uint32_t wantU[8], wantT[8];
    std::memcpy(wantU, u0, sizeof wantU);
    std::memset(wantT, 0, sizeof wantT);
    sim::Sha256HmacRounds(sim::Sha256Engine::OpenSsl, inner, outer, wantU, wantT, rounds);
    for (sim::Sha256Engine e : Engines()) {
      // The rounds overwrite u and t, so each engine gets fresh copies.
      uint32_t u[8], t[8];
      std::memcpy(u, u0, sizeof u);
      std::memset(t, 0, sizeof t);
      sim::Sha256HmacRounds(e, inner, outer, u, t, rounds);
      EXPECT_EQ(0, std::memcmp(u, wantU, sizeof u)) << Name(e) << ", " << rounds << " rounds";
      EXPECT_EQ(0, std::memcmp(t, wantT, sizeof t)) << Name(e) << ", " << rounds << " rounds";
    }
  }
}
