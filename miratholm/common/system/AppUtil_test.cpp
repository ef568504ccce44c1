/*
 * Exercises the helpers with fixed values and with real files in temporary folders that are
 * removed at the end of each test. The check for exclusive opening needs a second process, which a
 * fork supplies, and the purge test sets file times back instead of waiting.
 */
#include "miratholm/common/system/AppUtil.h"
#include "miratholm/common/system/UserFolders.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/win32/pathmap.h"

namespace {

TEST(AppUtil, Md5) {
  BYTE d[16] = {};
  ASSERT_TRUE(Md5OfText("abc", d, 16));
  const BYTE expected[16] = {0x90, 0x01, 0x50, 0x98, 0x3c, 0xd2, 0x4f, 0xb0,
                             0xd6, 0x96, 0x3f, 0x7d, 0x28, 0xe1, 0x7f, 0x72};
  EXPECT_EQ(0, memcmp(d, expected, 16));
  // A size below 16 must give the digest's first bytes, here four, and write no further than the
  // array.
  BYTE four[4] = {};
  ASSERT_TRUE(Md5OfText("abc", four, 4));
  EXPECT_EQ(0, memcmp(four, expected, 4));
}

TEST(AppUtil, TimesAndVersions) {
  CTime t;
  ASSERT_TRUE(ParseTimeStamp14("20240131093005", &t));
  EXPECT_EQ(t.GetYear(), 2024);
  EXPECT_EQ(t.GetMonth(), 1);
  EXPECT_EQ(t.GetDay(), 31);
  EXPECT_EQ(t.GetHour(), 9);
  EXPECT_EQ(t.GetMinute(), 30);
  EXPECT_EQ(t.GetSecond(), 5);
  // Kept to show that the two refused stamps below, one a digit short and one with a letter at the
  // end, leave t alone.
  CTime untouched = t;
  EXPECT_FALSE(ParseTimeStamp14("2024013109300", &t));
  EXPECT_FALSE(ParseTimeStamp14("2024013109300x", &t));
  EXPECT_EQ(t.GetTime(), untouched.GetTime());
  // The same date at another hour counts; the next day, across the month's end, does not.
  EXPECT_TRUE(IsSameDay(t, CTime(2024, 1, 31, 23, 59, 59)));
  EXPECT_FALSE(IsSameDay(t, CTime(2024, 2, 1, 0, 0, 0)));

  // Starts at -1, a value the function never writes, so the checks below prove that it was set.
  int eq = -1;
  EXPECT_TRUE(IsNewerVersion("2.1.5", "2.1.4", &eq));
  EXPECT_EQ(eq, 0);
  EXPECT_FALSE(IsNewerVersion("1.10", "1.9"));
  EXPECT_FALSE(IsNewerVersion("3.0", "3.0", &eq));
  EXPECT_EQ(eq, 1);

  int later = -1;
  EXPECT_TRUE(IsLaterStamp("20240131 120000", "20240131 115959", &later));
  EXPECT_EQ(later, 1);
  EXPECT_TRUE(IsLaterStamp("20240130 120000", "20240131 000000", &later));
  EXPECT_EQ(later, 0);
  // Back to -1, so that the refused call can be seen to leave it untouched.
  later = -1;
  // The first stamp lacks the separator and so has 14 characters, one too few.
  EXPECT_FALSE(IsLaterStamp("20240131120000", "20240131 115959", &later));
  EXPECT_EQ(later, -1);
}

TEST(AppUtil, FilesAndFolders) {
  std::string pattern = (std::filesystem::temp_directory_path() / "app_util_XXXXXX").string();
  // mkdtemp replaces the X's in place, so from here on pattern holds the folder's path.
  ASSERT_TRUE(mkdtemp(pattern.data()));
  for (const char* f : {"a.log", "b.log", "c.txt"}) std::ofstream(pattern + "/" + f) << "x";
  std::string win = WinPathFromPosix(pattern);
  EXPECT_TRUE(IsFolder(win.c_str()));
  EXPECT_FALSE(IsFile(win.c_str()));
  EXPECT_TRUE(IsFile((win + "\\c.txt").c_str()));
  DeleteFiles(win + "\\", "*.log");  // a folder ending in "\" gets no second one
  EXPECT_FALSE(std::filesystem::exists(pattern + "/a.log"));
  EXPECT_FALSE(std::filesystem::exists(pattern + "/b.log"));
  EXPECT_TRUE(std::filesystem::exists(pattern + "/c.txt"));
  // A file another process holds open cannot be opened alone; once it lets go it can.
  const std::string held = pattern + "/c.txt";
  // The child reports through this pipe once it has tried to open the file. Without that wait the
  // check could run before the file is held.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t holder = fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    const int fd = open(held.c_str(), O_RDONLY);
    const char ok = fd >= 0 ? 'y' : 'n';
    (void)!write(ready[1], &ok, 1);
    // Keeps the descriptor open until the parent kills the child.
    pause();
    // _exit keeps the child from running the test program's own exit handling.
    _exit(0);
  }
  char answer = 0;
  ASSERT_EQ(read(ready[0], &answer, 1), 1);
  EXPECT_EQ(answer, 'y');
  EXPECT_FALSE(CanOpenExclusive((win + "\\c.txt").c_str()));
  kill(holder, SIGKILL);
  // Once the child has been waited for, its descriptors are closed, so the next check cannot still
  // find the file held.
  waitpid(holder, nullptr, 0);
  close(ready[0]);
  close(ready[1]);
  EXPECT_TRUE(CanOpenExclusive((win + "\\c.txt").c_str()));
  EXPECT_FALSE(CanOpenExclusive((win + "\\none.txt").c_str()));
  // A folder can be opened for reading, but it is not a regular file and is refused for that.
  EXPECT_FALSE(CanOpenExclusive(win.c_str())) << "a folder";
  EXPECT_TRUE(HasExeExtension("C:\\x\\Setup.EXE"));
  // Shorter than three characters, so nothing is compared.
  EXPECT_FALSE(HasExeExtension("ex"));
  std::string folder, data;
  GetModuleFolder(folder);
  EXPECT_EQ(PosixPathFromWin(folder.c_str()), GetDataRoot());
  EXPECT_NE(folder.back(), '\\');
  EXPECT_EQ(GetModuleUserDataFolder(data), folder + "\\User\\Data\\");
  // The account's own folder while settings are kept per account.
  ASSERT_TRUE(SetUserFolderPart("ann"));
  EXPECT_EQ(GetModuleUserDataFolder(data), folder + "\\User\\ann\\Data\\");
  EXPECT_EQ(GetModuleSoundFolder(data), folder + "\\User\\ann\\Sound\\");
  // Undoes the account part, which would otherwise still apply to later calls in this process.
  SetUserFolderPart("");
  std::filesystem::remove_all(pattern);

  // Covers a bare LF, an existing CR LF that must not gain a second CR, and an LF at the very end.
  std::string text = "a\nb\r\nc\n";
  ConvertLfToCrLf(text);
  EXPECT_EQ(text, "a\r\nb\r\nc\r\n");
}

}  // namespace

TEST(PurgeOldFiles, RemovesFilesCreatedBeforeTheLimitAndEmptiedFolders) {
  // An unset or empty TMPDIR falls back to /tmp.
  const char* tmp = std::getenv("TMPDIR");
  std::string base = std::string(tmp && *tmp ? tmp : "/tmp") + "/purgeXXXXXX";
  // mkdtemp writes into its argument, so it gets a writable copy with a closing zero.
  std::vector<char> buf(base.begin(), base.end());
  buf.push_back('\0');
  ASSERT_NE(mkdtemp(buf.data()), nullptr);
  const std::filesystem::path root = buf.data();
  const time_t now = time(nullptr), day = 86400;
  // Creates the file with any folders it needs, then sets its access and modification times age
  // seconds back.
  auto make = [&](const std::string& rel, time_t age) {
    const std::filesystem::path p = root / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << "x";
    // The creation time cannot be set this way and stays at the present, so the purge has to go by
    // the earlier modification time.
    struct timespec t[2] = {{now - age, 0}, {now - age, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, p.c_str(), t, 0), 0);
  };
  // The ages decide, not the dates in the names: with a limit of 7 days, 8 days is old enough to
  // go and 6 is not.
  make("Log/Gox20261210.log", 8 * day);
  make("Log/Gox20261213.log", 6 * day);
  make("Log/old/only.log", 8 * day);   // its folder is emptied and goes
  make("Log/keep/new.log", 1 * day);   // its folder keeps a file and stays
  make("data/AlertHist1.xml", 8 * day);
  make("data/alerthist2", 8 * day);    // any case; ".*" matches a name without a dot
  make("data/Other.xml", 8 * day);
  make("data/sub/AlertHist3.xml", 8 * day);  // not recursive: untouched
  // "*.*" also matches the subfolder names "old" and "keep", which have no dot; otherwise the
  // purge would not enter them.
  PurgeOldFiles((root / "Log").string(), "*.*", true, now - 7 * day);
  PurgeOldFiles((root / "data").string(), "AlertHist*.*", false, now - 7 * day);
  struct Case {
    const char* rel;
    bool exists;
  } cases[] = {
      {"Log/Gox20261210.log", false}, {"Log/Gox20261213.log", true}, {"Log/old", false},
      {"Log/keep/new.log", true},     {"data/AlertHist1.xml", false}, {"data/alerthist2", false},
      {"data/Other.xml", true},       {"data/sub/AlertHist3.xml", true},
  };
  for (const Case& c : cases) EXPECT_EQ(std::filesystem::exists(root / c.rel), c.exists) << c.rel;
  std::filesystem::remove_all(root);
}
