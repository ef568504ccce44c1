/*
 * Checks the path mapping in both directions against a real folder tree, with root_ as the data
 * root and base_ as the folder for other fixtures. The cases depend on process-wide state: the
 * current directory, the environment variables that choose the data root, and the active code
 * page. Errors are checked through the last-error value.
 */
#include "platform/win32/pathmap.h"

#include <sys/stat.h>
#include <unistd.h>

#include "platform/win32/kernel_testutil.h"

namespace gox::test {
namespace {

class PathMap : public KernelTest {};

TEST_F(PathMap, BackslashPathsFindTheFilesWhateverTheCase) {
  MakeFile("USER/uid/a.uid", "id");
  MakeFile("LOG/Gox20240101.log");
  mkdir((root_ + "/Plugin").c_str(), 0700);
  mkdir((root_ + "/USER/uid/sub").c_str(), 0700);
  // Gives the relative cases their start. From USER/uid/sub the three ".." of ".\..\..\..\plugin\"
  // remove sub, uid and USER, so "plugin" is looked up in root_ and found as "Plugin".
  ASSERT_EQ(chdir((root_ + "/USER/uid/sub").c_str()), 0);
  struct Case {
    const char* win;
    std::string posix;
  } cases[] = {
      {"C:\\USER\\uid\\a.uid", root_ + "/USER/uid/a.uid"},
      {"c:\\user\\UID\\A.UID", root_ + "/USER/uid/a.uid"},
      {"C:/User/Uid/a.uid", root_ + "/USER/uid/a.uid"},
      {"\\User\\uid\\a.uid", root_ + "/USER/uid/a.uid"},
      {"C:\\log\\\\gox20240101.LOG", root_ + "/LOG/Gox20240101.log"},
      {"..\\A.UID", root_ + "/USER/uid/a.uid"},           // relative to the current folder
      {".\\..\\..\\..\\plugin\\", root_ + "/Plugin"},
      {"C:\\USER\\uid\\New.txt", root_ + "/USER/uid/New.txt"},  // missing: the caller's spelling
      {"C:\\nosuch\\Deep\\x.ini", root_ + "/nosuch/Deep/x.ini"},
      {"C:\\..\\..\\etc\\passwd", root_ + "/etc/passwd"},  // ".." stops at the drive's root
      {"C:\\user\\uid\\a.uid. ", root_ + "/USER/uid/a.uid"},  // trailing dots and blanks dropped
      {"Z:\\tmp", "/tmp"},
      {"C:", root_},
  };
  for (const Case& c : cases) EXPECT_EQ(PosixPathFromWin(c.win), c.posix) << c.win;
}

TEST_F(PathMap, UnmappablePathsFailWithWin32Codes) {
  struct Case {
    const char* win;
    DWORD error;
  } cases[] = {
      {"", ERROR_PATH_NOT_FOUND},
      {"D:\\data", ERROR_PATH_NOT_FOUND},
      {"\\\\server\\share\\f", ERROR_BAD_NETPATH},
      {"\xFF\xFE.txt", ERROR_INVALID_NAME},  // bytes the code page does not define
  };
  for (const Case& c : cases) {
    // Cleared for each case, so that a code left by the case before cannot pass for this one's.
    SetLastError(0);
    EXPECT_EQ(PosixPathFromWin(c.win), "") << c.win;
    EXPECT_EQ(GetLastError(), c.error) << c.win;
  }
  EXPECT_EQ(PosixPathFromWin(nullptr), "");
}

TEST_F(PathMap, DoubleByteNamesKeepTheirTrailBytes) {
  // Big5 0xB3 0x5C has a trail byte equal to '\': it must not split the name.
  std::string name = ACP("許功蓋.txt");
  // Without a 0x5C byte in the converted name the test would prove nothing, so it stops here.
  ASSERT_NE(name.find('\\'), std::string::npos);
  std::string posix = PosixPathFromWin(("C:\\" + name).c_str());
  EXPECT_EQ(posix, root_ + "/許功蓋.txt");
  EXPECT_EQ(WinPathFromPosix(posix), "C:\\" + name);
}

TEST_F(PathMap, PosixNamesGoBackToWindowsNames) {
  EXPECT_EQ(WinPathFromPosix(root_ + "/LOG/a.log"), "C:\\LOG\\a.log");
  // The root itself leaves no text after the prefix; WinPathFromPosix puts "/" there, hence "C:\"
  // and not "C:".
  EXPECT_EQ(WinPathFromPosix(root_), "C:\\");
  EXPECT_EQ(WinPathFromPosix("/usr/lib"), "Z:\\usr\\lib");
  EXPECT_EQ(WinPathFromPosix("rel/x"), "rel\\x");
  EXPECT_EQ(PosixPathFromWin(WinPathFromPosix("/usr/lib").c_str()), "/usr/lib");
}

TEST_F(PathMap, TheDataRootFollowsTheEnvironment) {
  EXPECT_EQ(GetDataRoot(), root_);
  // MIRATHOLM_HOME is asked first, so it has to go before XDG_DATA_HOME can decide.
  unsetenv("MIRATHOLM_HOME");
  setenv("XDG_DATA_HOME", (base_ + "/xdg").c_str(), 1);
  EXPECT_EQ(GetDataRoot(), base_ + "/xdg/miratholm");
  struct stat st;
  EXPECT_EQ(stat((base_ + "/xdg/miratholm").c_str(), &st), 0);  // made on first use
  unsetenv("XDG_DATA_HOME");
}

TEST_F(PathMap, SeedingCopiesOnlyWhatIsMissing) {
  std::string res = base_ + "/res";
  mkdir(res.c_str(), 0700);
  mkdir((res + "/strings").c_str(), 0700);
  FILE* f = fopen((res + "/gox.ini").c_str(), "w");
  fputs("seed", f);
  fclose(f);
  f = fopen((res + "/strings/en.txt").c_str(), "w");
  fputs("1\tOK", f);
  fclose(f);
  // The file is in the data root before seeding and must survive it; strings/en.txt and its folder
  // are missing there and must be made.
  MakeFile("gox.ini", "mine");
  EXPECT_TRUE(SeedDataRoot(res.c_str()));
  EXPECT_EQ(ReadPosix(root_ + "/gox.ini"), "mine");
  EXPECT_EQ(ReadPosix(root_ + "/strings/en.txt"), "1\tOK");
  SetLastError(0);
  EXPECT_FALSE(SeedDataRoot((base_ + "/none").c_str()));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

}  // namespace
}  // namespace gox::test
