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
