/*
 * Checks gzip inflation by round trip: texts are compressed with zlib, inflated through Jorl2A,
 * Jorl2ALimit or SmallGunzip, and compared with what went in. Deflate makes the input streams,
 * Inflate and Small wrap the two ways in and free the buffers, and Texts and Noise supply
 * repeatable data. Damaged streams have no expected text, so there ZlibGunzip serves as the
 * reference that SmallGunzip must agree with. The tests share no state and can run in any order.
 */
#include "clientlibs/Jorl2/Jorl2.h"

#include "clientlibs/Jorl2/SmallGunzip.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// Returns one complete gzip member (15 + 16 selects the gzip wrapper). A non-null name is stored
// in the gzip header, which makes the header longer than its plain ten bytes.
std::string Deflate(const std::string& text, int level, int strategy, const char* name = nullptr) {
  z_stream zs{};
  deflateInit2(&zs, level, Z_DEFLATED, 15 + 16, 8, strategy);
  gz_header header{};
  if (name) {
    header.name = reinterpret_cast<Bytef*>(const_cast<char*>(name));
    deflateSetHeader(&zs, &header);
  }
  // The bound is taken after deflateSetHeader so that it counts the name too. The single Z_FINISH
  // call below needs room for the whole stream, as nothing here loops to drain more output.
  std::string out(deflateBound(&zs, text.size()) + 64, '\0');
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  zs.avail_in = static_cast<uInt>(text.size());
  zs.next_out = reinterpret_cast<Bytef*>(out.data());
  zs.avail_out = static_cast<uInt>(out.size());
  deflate(&zs, Z_FINISH);
  out.resize(zs.total_out);
  deflateEnd(&zs);
  return out;
}

std::string Gzip(const std::string& text) { return Deflate(text, Z_DEFAULT_COMPRESSION, Z_DEFAULT_STRATEGY); }

std::string Inflate(const std::string& bytes, int* result) {
  // Both outputs start at values that no call should leave behind, so "<null>" comes back only if
  // Jorl2A itself cleared the pointer on failure.
  char* out = reinterpret_cast<char*>(1);
  int length = -1;
  *result = Jorl2A(static_cast<int>(bytes.size()), bytes.data(), &out, &length);
  // Built with the length, not up to the first NUL, because some texts contain zero bytes.
  std::string text = out ? std::string(out, length) : "<null>";
  delete[] out;
  return text;
}

// The last case separates success from failure: a member holding no text must give a non-null
// buffer of length 0, hence "" and not "<null>".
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
  // A null input with a positive length is refused by the pointer check, while the empty string
  // above is refused by its length.
  EXPECT_EQ(Jorl2A(4, nullptr, &out, &length), 0);
}

}  // namespace

// The limit is inclusive and covers all members together: "abcd" passes at 4 and fails at 3, and
// "ab" followed by "cd" fails at 3 because the running total reaches 4.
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

namespace {

// zlib's own verdict on one gzip member that ends the input.
bool ZlibGunzip(const std::string& bytes, std::string* text) {
  z_stream zs{};
  // 15 + 16 takes gzip only, whereas the 15 + 32 in Jorl2ALimit also takes a zlib header.
  if (inflateInit2(&zs, 15 + 16) != Z_OK) return false;
  text->clear();
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  zs.avail_in = static_cast<uInt>(bytes.size());
  int status = Z_OK;
  char chunk[4096];
  while (status == Z_OK) {
    zs.next_out = reinterpret_cast<Bytef*>(chunk);
    zs.avail_out = sizeof chunk;
    status = inflate(&zs, Z_NO_FLUSH);
    text->append(chunk, sizeof chunk - zs.avail_out);
    // A full chunk is no error, so the loop goes on with a fresh one. On truncated input inflate
    // stalls with chunk space left, Z_BUF_ERROR stays, and the loop ends.
    if (status == Z_BUF_ERROR && zs.avail_out == 0) status = Z_OK;
  }
  // Leftover input counts as failure, so trailing bytes or a second member are refused.
  const bool ok = status == Z_STREAM_END && zs.avail_in == 0;
  inflateEnd(&zs);
  return ok;
}

// Calls SmallGunzip directly, with no fallback to zlib; false means it declined the stream, and
// text is then left as it was. The terminator is checked because Jorl2ALimit hands this buffer to
// its caller unchanged.
bool Small(const std::string& bytes, std::string* text, size_t maxLength = 1u << 30) {
  std::unique_ptr<char[]> out;
  size_t length = 0;
  if (!jorl2::SmallGunzip(bytes.data(), bytes.size(), maxLength, &out, &length)) return false;
  EXPECT_EQ(out[length], '\0');
  text->assign(out.get(), length);
  return true;
}

std::string Noise(size_t n, uint32_t seed, int alphabet) {
  std::string s(n, '\0');
  for (char& c : s) {
    // A linear congruential generator: unsigned arithmetic wraps, so a seed gives the same bytes
    // everywhere. The low bits repeat quickly, so the value is drawn from the upper half.
    seed = seed * 1103515245u + 12345u;
    c = static_cast<char>((seed >> 16) % static_cast<uint32_t>(alphabet));
  }
  return s;
}

// DamagedStreamsFailOrAgreeWithZlib picks entries 1, 2, 3 and 7 by index, so add new texts at the
// end.
std::vector<std::string> Texts() {
  std::string rows = "<Result ServerTime='20240315 093000'><Data>";
  for (int i = 0; i < 40; ++i)
    rows += "<Row StockID='" + std::to_string(1000 + i * 37) + "' Qty='" + std::to_string(i * 1000) +
            "' Price='" + std::to_string(100 + i) + ".50' State='30' Name='\xA5\x78\xBF\x6E'/>";
  rows += "</Data></Result>";
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  std::string repeated;
  for (int i = 0; i < 3000; ++i) repeated += "ab";
  return {"", "a", rows.substr(0, 232), rows, all, repeated, Noise(1500, 7, 256), Noise(3000, 9, 40),
          std::string(20000, 'z')};
}

// Every kind of block zlib writes (stored, fixed, dynamic; literals only, runs, long matches,
// distances of one and two) inflates here to the very text, with or without a file name.
TEST(SmallGunzip, InflatesWhatZlibWritesAtEveryLevelAndStrategy) {
  const int levels[] = {0, 1, 6, 9};
  const int strategies[] = {Z_DEFAULT_STRATEGY, Z_FILTERED, Z_HUFFMAN_ONLY, Z_RLE, Z_FIXED};
  int inflatedHere = 0;
  for (const std::string& text : Texts())
    for (int level : levels)
      for (int strategy : strategies)
        for (const char* name : {static_cast<const char*>(nullptr), "answer.xml"}) {
          const std::string bytes = Deflate(text, level, strategy, name);
          std::string out;
          const bool small = Small(bytes, &out);
          // Only a stream beyond this path's sizes may go to zlib instead.
          const bool fits = bytes.size() <= jorl2::kSmallGunzipMaxInput && text.size() <= jorl2::kSmallGunzipMaxOutput;
          if (fits) {
            EXPECT_TRUE(small) << text.size() << " bytes, level " << level << ", strategy " << strategy;
          }
          if (small) {
            EXPECT_EQ(out, text) << level << " " << strategy;
            ++inflatedHere;
          }
          // Whichever path inflates the stream, the public call must return the text.
          int ok = 0;
          EXPECT_EQ(Inflate(bytes, &ok), text);
          EXPECT_NE(ok, 0);
        }
  // Nine texts, four levels, five strategies and two name choices make 360 streams; this floor
  // keeps the test from passing when nearly everything is declined.
  EXPECT_GT(inflatedHere, 200);
  // Over the caller's limit, or more than one member: zlib decides (and refuses or joins).
  std::string out;
  EXPECT_FALSE(Small(Deflate("abcd", 6, Z_DEFAULT_STRATEGY), &out, 3));
  EXPECT_TRUE(Small(Deflate("abcd", 6, Z_DEFAULT_STRATEGY), &out, 4));
  EXPECT_FALSE(Small(Deflate("ab", 6, Z_DEFAULT_STRATEGY) + Deflate("cd", 6, Z_DEFAULT_STRATEGY), &out));
}

// A damaged stream (any byte changed, cut anywhere, bytes added, or noise behind a gzip header)
// is never taken here for a text zlib would not give: what this path inflates, zlib inflates
// to the same text.
TEST(SmallGunzip, DamagedStreamsFailOrAgreeWithZlib) {
  std::vector<std::string> inputs;
  for (const std::string& good : {Deflate(Texts()[2], 6, Z_DEFAULT_STRATEGY), Deflate(Texts()[3], 9, Z_DEFAULT_STRATEGY),
                                  Deflate(Texts()[7], 1, Z_FIXED), Deflate(Texts()[1], 0, Z_DEFAULT_STRATEGY)}) {
    // An n-byte stream yields 4n altered copies here, then n cuts and two with bytes appended.
    for (size_t i = 0; i < good.size(); ++i)
      for (int flip : {0x01, 0x10, 0x80, 0xff}) {
        std::string bad = good;
        bad[i] = static_cast<char>(bad[i] ^ flip);
        inputs.push_back(bad);
      }
    for (size_t cut = 0; cut < good.size(); ++cut) inputs.push_back(good.substr(0, cut));
    inputs.push_back(good + '\0');
    inputs.push_back(good + good.substr(0, 10));
  }
  // Without a name the header is exactly ten bytes, so the noise starts where the deflate data
  // would.
  const std::string header = Deflate("", 6, Z_DEFAULT_STRATEGY).substr(0, 10);
  for (uint32_t seed = 1; seed <= 2000; ++seed) inputs.push_back(header + Noise(20 + seed % 300, seed, 256));
  int refused = 0;
  for (const std::string& input : inputs) {
    std::string small, zlib;
    if (!Small(input, &small)) {
      ++refused;
      continue;
    }
    // Refusal is not demanded for each input, since some header bytes, such as the time stamp, can
    // change without affecting the text.
    ASSERT_TRUE(ZlibGunzip(input, &zlib)) << "taken here, refused by zlib";
    EXPECT_EQ(small, zlib);
  }
  EXPECT_GT(refused, static_cast<int>(inputs.size()) / 2);
}

}  // namespace
