// The quote object's automation server module: off by default, and a program without its
// library starts without it.
#include "miratholm/session/quote/CMgrHalpQuote.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

TEST(MgrHalpQuote, StartsTheServerOnlyWhenAskedAndAMissingLibraryIsNoFailure) {
  const char* tmp = std::getenv("TMPDIR");
  std::string dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/halpquoteXXXXXX";
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  const std::string ini = dir + "/gox.ini";
  for (const char* text : {"", "[RT]\nQuoteAPI=1\n"}) {
    FILE* f = std::fopen(ini.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(text, f);
    std::fclose(f);
    CMgrHalpQuote module(ini, dir);
    BOOL more = TRUE;
    EXPECT_TRUE(module.InitPre(&more)) << text;
    EXPECT_TRUE(more) << text;
    EXPECT_FALSE(module.IsLibraryLoaded()) << text;
    EXPECT_TRUE(module.TermPos()) << text;
  }
  std::remove(ini.c_str());
  rmdir(dir.c_str());
}

}  // namespace
