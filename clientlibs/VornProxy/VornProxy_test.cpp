#include "clientlibs/VornProxy/VornProxy.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

TEST(VornProxy, LoginInformationByKindAndKey) {
  ASSERT_TRUE(VornSetLoginInfo(28, "68", "8"));
  ASSERT_TRUE(VornSetLoginInfo(3, "a long login text"));
  char buf[16] = "untouched";
  struct Case { int item; const char* key; int size; BOOL found; const char* text; } cases[] = {
      {28, "8", 16, TRUE, "68"},
      {28, "9", 16, FALSE, "untouched"},  // another key of the same kind
      {28, nullptr, 16, FALSE, "untouched"},
      {3, nullptr, 7, TRUE, "a long"},  // cut to the buffer, terminator included
      {3, nullptr, 0, FALSE, "untouched"},
      {4, nullptr, 16, FALSE, "untouched"},
  };
  for (const Case& c : cases) {
    std::strcpy(buf, "untouched");
    EXPECT_EQ(VornGetLoginInfo(c.item, buf, c.size, c.key), c.found) << c.item;
    EXPECT_STREQ(buf, c.text) << c.item;
  }
  EXPECT_FALSE(VornGetLoginInfo(28, nullptr, 16, "8"));
  VornSetLoginInfo(28, nullptr, "8");
  EXPECT_FALSE(VornGetLoginInfo(28, buf, sizeof buf, "8"));
  VornSetLoginInfo(3, nullptr);
}

// Before any login the HTML server and user item 9 are there, empty (the stock manager starts on
// them); other items are not.
TEST(VornProxy, TheHtmlHostAndUserItemNineAreEmptyBeforeALogin) {
  ASSERT_FALSE(VornIsLogin());
  char buf[32] = "untouched";
  EXPECT_TRUE(VornGetHtmlHost(buf, sizeof buf));
  EXPECT_STREQ(buf, "");
  std::strcpy(buf, "untouched");
  EXPECT_TRUE(VornGetUserInfo(9, buf, sizeof buf, ""));
  EXPECT_STREQ(buf, "");
  std::strcpy(buf, "untouched");
  EXPECT_FALSE(VornGetUserInfo(8, buf, sizeof buf, ""));
  EXPECT_STREQ(buf, "untouched");
  EXPECT_FALSE(VornGetHtmlHost(nullptr, 32));
  EXPECT_FALSE(VornGetUserInfo(9, buf, 0, ""));
}

// The order-report and automatic-trade options the program set before the stored login
// document is read stay as it set them; the document's own items take their place.
TEST(VornProxy, TheStoredLoginDocumentKeepsTheOptionsTheProgramSet) {
  for (int option : {18, 19, 20, 21, 22, 31}) ASSERT_TRUE(VornSetLoginInfo(option, std::to_string(option + 100).c_str()));
  ASSERT_TRUE(VornSetLoginInfo(3, "before"));
  ASSERT_TRUE(VornDefaultLogin("<Result><Data Code=\"0\"><App>A1</App></Data></Result>"));
  char buf[16] = "";
  for (int option : {18, 19, 20, 21, 22, 31}) {
    ASSERT_TRUE(VornGetLoginInfo(option, buf, sizeof buf)) << option;
    EXPECT_EQ(std::string(buf), std::to_string(option + 100)) << option;
  }
  EXPECT_FALSE(VornGetLoginInfo(3, buf, sizeof buf)) << "the rest is the document's";
  for (int option : {18, 19, 20, 21, 22, 31}) VornSetLoginInfo(option, nullptr);
}

TEST(VornProxy, TheTradeLoginsExtraValuesAreKeptUntilTheNextLogin) {
  ASSERT_TRUE(VornSetTradeExtra("MultiUID=3\r\nnoequals\n=nameless\nNote=a=b\n"));
  char buf[16] = "";
  ASSERT_TRUE(VornGetTradeExtraValue("", "MultiUID", buf, sizeof buf));
  EXPECT_STREQ(buf, "3");
  ASSERT_TRUE(VornGetTradeExtraValue("", "Note", buf, sizeof buf));
  EXPECT_STREQ(buf, "a=b");
  EXPECT_FALSE(VornGetTradeExtraValue("", "noequals", buf, sizeof buf));
  ASSERT_TRUE(VornSetTradeExtra(""));
  EXPECT_FALSE(VornGetTradeExtraValue("", "MultiUID", buf, sizeof buf)) << "the next login's text takes its place";
}

}  // namespace

// The programs of the user's other running processes count with this process's own; the note of
// a process that ended goes, and a released registration no longer counts.
TEST(VornProxy, ProgramsOfOtherRunningProcessesCount) {
  VornPFini();
  const std::string folder = VornProgramsFolder();
  ASSERT_FALSE(folder.empty());
  ASSERT_TRUE(VornRegister("ED", 5));
  const std::string mine = folder + "/" + std::to_string(getpid()) + ".5";
  EXPECT_TRUE(std::filesystem::exists(mine));
  const std::string other = folder + "/" + std::to_string(getppid()) + ".9", gone = folder + "/2147480000.3",
                    stray = folder + "/notes.txt";
  std::ofstream(other) << "OTHER\n";
  // A note of a process that ended whose number a later process took names another start.
  const std::string reused = folder + "/" + std::to_string(getppid()) + ".11";
  std::ofstream(reused) << "ED\n1\n";
  std::ofstream(gone) << "ED\n";
  std::ofstream(stray) << "ED\n";
  EXPECT_EQ(VornApCount(""), 2);
  EXPECT_EQ(VornApCount("ED"), 1);
  EXPECT_EQ(VornApCount("OTHER"), 1);
  EXPECT_FALSE(std::filesystem::exists(gone)) << "a process that ended is forgotten";
  EXPECT_FALSE(std::filesystem::exists(reused)) << "a number taken again is another process";
  EXPECT_FALSE(VornUnregister("ED", 6));
  EXPECT_FALSE(VornUnregister("OTHER", 9)) << "another process's registration is its own";
  EXPECT_TRUE(VornUnregister("ED", 5));
  EXPECT_FALSE(std::filesystem::exists(mine));
  EXPECT_EQ(VornApCount(""), 1);
  ASSERT_TRUE(VornRegister("ED", 7));
  VornPFini();
  EXPECT_EQ(VornApCount(""), 1);
  EXPECT_FALSE(std::filesystem::exists(folder + "/" + std::to_string(getpid()) + ".7"));
  std::filesystem::remove(other);
  std::filesystem::remove(stray);
  EXPECT_EQ(VornApCount(""), 0);
}
