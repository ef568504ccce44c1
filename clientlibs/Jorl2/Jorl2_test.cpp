#include "clientlibs/Jorl2/Jorl2.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

namespace {

std::string Gzip(const std::string& text) {
  z_stream zs{};
  deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&zs, text.size()) + 32, '\0');
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  zs.avail_in = static_cast<uInt>(text.size());
  zs.next_out = reinterpret_cast<Bytef*>(out.data());
  zs.avail_out = static_cast<uInt>(out.size());
  deflate(&zs, Z_FINISH);
  out.resize(zs.total_out);
  deflateEnd(&zs);
  return out;
}

std::string Inflate(const std::string& bytes, int* result) {
  char* out = reinterpret_cast<char*>(1);
  int length = -1;
  *result = Jorl2A(static_cast<int>(bytes.size()), bytes.data(), &out, &length);
  std::string text = out ? std::string(out, length) : "<null>";
  delete[] out;
  return text;
}

TEST(Jorl2, InflatesGzipAndConcatenatedMembers) {
  std::string answer = "<Result ServerTime='20240101 093000'><Data/></Result>";
  std::string big(100000, 'x');
  struct Case { std::string input, expect; } cases[] = {
      {Gzip(answer), answer},
      {Gzip(big), big},
      {Gzip("ab") + Gzip("cd"), "abcd"},
      {Gzip(""), ""},
  };
  for (const Case& c : cases) {
    int ok = 0;
    EXPECT_EQ(Inflate(c.input, &ok), c.expect);
    EXPECT_NE(ok, 0);
  }
}

TEST(Jorl2, RefusesDamagedTruncatedAndEmptyInput) {
  std::string good = Gzip(std::string(5000, 'q'));
  std::string corrupt = good;
  corrupt[corrupt.size() / 2] ^= 0x55;
  corrupt[corrupt.size() / 2 + 1] ^= 0x55;
  for (const std::string& input : {good.substr(0, good.size() / 2), std::string("plain text"), corrupt,
                                   std::string()}) {
    int ok = 1;
    EXPECT_EQ(Inflate(input, &ok), "<null>");
    EXPECT_EQ(ok, 0);
  }
  char* out = nullptr;
  int length = 0;
  EXPECT_EQ(Jorl2A(4, nullptr, &out, &length), 0);
}

}  // namespace

TEST(Jorl2, LimitStopsABombAtTheCap) {
  // 16 MiB of zeros compress to about 16 KiB; inflating stops at the cap, not at the end.
  const std::string bomb = Gzip(std::string(16u << 20, 0));
  struct Case {
    std::string input;
    int limit;
    bool ok;
  } cases[] = {
      {bomb, 1 << 20, false},
      {Gzip("abcd"), 4, true},
      {Gzip("abcd"), 3, false},
      {Gzip("ab") + Gzip("cd"), 3, false},
  };
  for (const Case& c : cases) {
    char* out = nullptr;
    int length = -1;
    int ok = Jorl2ALimit(static_cast<int>(c.input.size()), c.input.data(), c.limit, &out, &length);
    EXPECT_EQ(ok != 0, c.ok) << c.limit;
    EXPECT_EQ(out != nullptr, c.ok);
    EXPECT_LE(length, c.limit);
    delete[] out;
  }
}
