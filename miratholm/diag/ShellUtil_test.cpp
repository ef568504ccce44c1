// The process, network and shell helpers: commands run with their arguments, host names
// checked before a network tool sees them, processes found by name, address lists and log lines.
#include "miratholm/diag/ShellUtil.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "miratholm/diag/diag_testutil.h"
#include "platform/mfc/CEdit.h"

namespace {

TEST(ShellUtil, CommandsRunWithTheirArgumentsAndHostsAreChecked) {
  // out is reused by the calls below, so each check also shows that a run replaces the earlier
  // text instead of adding to it.
  std::string out;
  // printf applies its format again while arguments remain, so two arguments give two "|"-ended
  // pieces. The blank in "a b" and the "$(" would be split or expanded if a shell stood in
  // between.
  ASSERT_TRUE(RunAndCapture({"printf", "%s|", "a b", "$(rm -rf x);"}, &out));
  EXPECT_EQ(out, "a b|$(rm -rf x);|");  // arguments, never a shell
  ASSERT_TRUE(RunAndCapture({"true"}, &out));
  EXPECT_TRUE(out.empty());
  EXPECT_FALSE(RunAndCapture({"no-such-program-here"}, &out));
  EXPECT_FALSE(RunAndCapture({}, &out));
  const struct {
    const char* host;
    bool ok;
  } hosts[] = {{"quote.example.com", true}, {"10.0.0.1", true}, {"fe80::1", true}, {"-oProxyCommand=x", false},
               {"a;b", false}, {"a b", false}, {"", false}, {"$(id)", false}};
  for (const auto& h : hosts) {
    EXPECT_EQ(IsCheckedHostName(h.host), h.ok) << h.host;
    // The refusal must also come from RunPing itself, so that a caller who forgets the check
    // cannot pass an option or a blank on to the tool.
    if (!h.ok) {
      EXPECT_FALSE(RunPing(h.host, &out)) << h.host;
    }
  }
  // Each character is allowed here; the length of 300 against the limit of 253 is what refuses the
  // host.
  EXPECT_FALSE(RunTracert(std::string(300, 'a'), &out));
}

TEST(ShellUtil, ProcessesByNameAndTheAddressList) {
  char self[4096] = "";
  // readlink writes no terminating zero; the zeroed array and the byte held back supply it.
  ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
  std::string name = std::strrchr(self, '/') + 1;
  std::vector<pid_t> ids;
  // The upper-case suffix tests two rules at once: ".exe" is dropped and case is ignored.
  FindProcessIds(name + ".EXE", &ids);
  EXPECT_NE(std::find(ids.begin(), ids.end(), getpid()), ids.end());
  // ids still holds the hits of the first search, so the empty result proves that the vector is
  // cleared.
  FindProcessIds("no-such-process-name", &ids);
  EXPECT_TRUE(ids.empty());
  char list[256];
  ASSERT_TRUE(GetLocalIpList(list, sizeof list));
  EXPECT_EQ(std::string(list).find("127.0.0.1"), std::string::npos);
  char tiny[4] = "xyz";
  ASSERT_TRUE(GetLocalIpList(tiny, sizeof tiny));  // no address fits: empty
  EXPECT_STREQ(tiny, "");
  EXPECT_FALSE(GetLocalIpList(nullptr, 10));
  EXPECT_FALSE(OpenUrlInExplorer("file:///etc/passwd", "", "", ""));
}

class ShellUtilWindowTest : public diagtest::WindowTest {};

TEST_F(ShellUtilWindowTest, LogLinesAreAppendedWithTheirTime) {
  CEdit edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | ES_MULTILINE, CRect(0, 0, 200, 100), &owner, 1));
  ASSERT_TRUE(AppendLogLine(edit.GetSafeHwnd(), "first"));
  ASSERT_TRUE(AppendLogLine(edit.GetSafeHwnd(), "second"));
  CString text;
  edit.GetWindowText(text);
  ASSERT_EQ(text.GetLength(), 16 + 17);  // "HH:MM:SS first\r\n" "HH:MM:SS second\r\n"
  EXPECT_EQ(text.Mid(8, 7), CString(" first\r"));
  EXPECT_EQ(text.Right(8), CString(" second\r\n").Right(8));
  EXPECT_FALSE(AppendLogLine(nullptr, "x"));
}

}  // namespace
