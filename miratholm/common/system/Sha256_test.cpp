#include "miratholm/common/system/Sha256.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Hex(const BYTE* d) {
  static const char* x = "0123456789abcdef";
  std::string s;
  for (unsigned i = 0; i < kSha256DigestSize; ++i) {
    s += x[d[i] >> 4];
    s += x[d[i] & 15];
  }
  return s;
}

std::string Digest(const std::string& msg, size_t piece) {
  Sha256Context ctx;
  Sha256Init(&ctx);
  for (size_t i = 0; i < msg.size(); i += piece) {
    size_t n = std::min(piece, msg.size() - i);
    Sha256Update(&ctx, reinterpret_cast<const BYTE*>(msg.data() + i), static_cast<unsigned>(n));
  }
  BYTE d[kSha256DigestSize];
  Sha256Final(&ctx, d);
  return Hex(d);
}

// FIPS 180-4 example vectors (and the usual companions from the same family of test data).
TEST(Sha256, TestVectors) {
  struct Case {
    std::string msg;
    const char* hex;
  } cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.hex, Digest(c.msg, c.msg.size() ? c.msg.size() : 1));
}

TEST(Sha256, PiecesOfAnySizeGiveTheSameDigest) {
  std::string msg;
  for (int i = 0; i < 1000; ++i) msg += static_cast<char>(i * 7 + 3);
  const std::string whole = Digest(msg, msg.size());
  for (size_t piece : {1, 3, 55, 56, 63, 64, 65, 127, 128, 999}) EXPECT_EQ(whole, Digest(msg, piece)) << piece;
}

TEST(Sha256, PaddingAtTheBlockBoundary) {
  // 55 bytes leave room for the 0x80 byte and the length in one block; 56 bytes need a second.
  struct Case {
    size_t n;
    const char* hex;
  } cases[] = {
      {55, "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
      {56, "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
      {64, "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
  };
  for (const Case& c : cases) {
    Sha256Context ctx;
    Sha256Init(&ctx);
    std::string msg(c.n, 'a');
    Sha256Update(&ctx, reinterpret_cast<const BYTE*>(msg.data()), static_cast<unsigned>(msg.size()));
    // Before the final step, 55 and 56 bytes both still wait in the buffer.
    EXPECT_EQ(c.n % 64, ctx.bufferFill);
    EXPECT_EQ(c.n * 8, ctx.bitCountLow);
    BYTE d[kSha256DigestSize];
    Sha256Final(&ctx, d);
    EXPECT_EQ(c.hex, Hex(d)) << c.n;
  }
}

TEST(Sha256, NullDigestAndEmptyUpdate) {
  Sha256Context ctx;
  Sha256Init(&ctx);
  Sha256Update(&ctx, reinterpret_cast<const BYTE*>("x"), 0);
  EXPECT_EQ(0u, ctx.bitCountLow);
  Sha256Final(&ctx, nullptr);  // finishes without writing anywhere
  EXPECT_EQ(0u, ctx.bufferFill);
  EXPECT_EQ(512u, ctx.bitCountLow);  // one padding block went through
}

}  // namespace
