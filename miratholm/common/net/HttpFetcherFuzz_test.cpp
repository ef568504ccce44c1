// What a hostile or broken web server hands the fetchers: broken dates, and bodies that never end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "miratholm/common/net/CHttpFetcher.h"
#include "miratholm/common/net/CHttpFileFetcher.h"
#include "platform/win32/mutate_testutil.h"

namespace {

TEST(HttpFetcherFuzz, BrokenDatesGiveATimeInRangeOrNone) {
  const std::vector<std::string> samples = {"Sun, 06 Nov 1994 08:49:37 GMT", "Sunday, 06-Nov-94 08:49:37 GMT",
                                            "Sun Nov  6 08:49:37 1994"};
  gox::test::Mutator m(7);
  for (int i = 0; i < 3000; ++i) {
    const std::string text = m.Mutate(samples[static_cast<size_t>(i) % samples.size()], samples);
    const time_t t = CHttpFileFetcher::ParseHttpDate(text.c_str()).GetTime();
    // 1970 to the end of 3000, a day's slack for an overlong day of the month.
    EXPECT_TRUE(t == 0 || (t > 0 && t < 32535302400 + 86400)) << text;
  }
}

TEST(HttpFetcherFuzz, DatesWithNegativeClockFieldsAreNoDates) {
  for (const char* text : {"Sun, 06 Nov 1994 -8:49:37 GMT", "Sun, 06 Nov 1994 08:-9:37 GMT", "Sun, 06 Nov 1994 08:49:-7 GMT",
                           "Sun Nov  6 -8:49:37 1994", "Sunday, 06-Nov-94 08:49:-1 GMT"})
    EXPECT_EQ(CHttpFileFetcher::ParseHttpDate(text).GetTime(), 0) << text;
}

TEST(HttpFetcherFuzz, TheBodyKeptStopsAtItsLimit) {
  CHttpFetcher f;
  const std::vector<BYTE> chunk(size_t{8} << 20, 'x');
  size_t kept = 0;
  while (kept + chunk.size() <= CHttpFetcher::kMaxData) {
    ASSERT_TRUE(f.SaveData(chunk.data(), static_cast<DWORD>(chunk.size())));
    kept += chunk.size();
  }
  EXPECT_FALSE(f.SaveData(chunk.data(), static_cast<DWORD>(chunk.size())));
  EXPECT_EQ(f.GetDataLength(), kept) << "a refused piece adds nothing";
  EXPECT_FALSE(f.SaveData(chunk.data(), 0xffffffffu));
}

}  // namespace
