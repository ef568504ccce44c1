#include "platform/win32/files.h"

#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <set>

#include "platform/win32/kernel_testutil.h"
#include "platform/win32/killwrite_testutil.h"

namespace gox::test {
namespace {

class Files : public KernelTest {
 protected:
  std::string Content(const char* win) {
    HANDLE h = CreateFileA(win, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return "<none>";
    std::string s = ReadAllFrom(h);
    CloseHandle(h);
    return s;
  }
};

TEST_F(Files, CreationDispositionsFollowWin32) {
  // Each row gives a disposition, whether the file exists beforehand with "old" in it, and the
  // expected outcome. ERROR_ALREADY_EXISTS goes with a successful open: CREATE_ALWAYS and
  // OPEN_ALWAYS use it to tell that the file was there, while CREATE_NEW fails with
  // ERROR_FILE_EXISTS.
  struct Case {
    DWORD disposition;
    bool exists;
    bool opens;
    DWORD error;
    const char* contentAfter;
  } cases[] = {
      {CREATE_NEW, false, true, ERROR_SUCCESS, ""},
      {CREATE_NEW, true, false, ERROR_FILE_EXISTS, "old"},
      {CREATE_ALWAYS, false, true, ERROR_SUCCESS, ""},
      {CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS, ""},
      {OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND, "<none>"},
      {OPEN_EXISTING, true, true, ERROR_SUCCESS, "old"},
      {OPEN_ALWAYS, false, true, ERROR_SUCCESS, ""},
      {OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS, "old"},
      {TRUNCATE_EXISTING, false, false, ERROR_FILE_NOT_FOUND, "<none>"},
      {TRUNCATE_EXISTING, true, true, ERROR_SUCCESS, ""},
  };
  int i = 0;
  for (const Case& c : cases) {
    // A fresh name for each row keeps one row's file from deciding the next row's result. The
    // increment happens here, so failure messages count from 1: the row that uses f0.dat is
    // reported as 1.
    std::string name = "f" + std::to_string(i++) + ".dat";
    if (c.exists) MakeFile(name, "old");
    // An arbitrary value that has to be overwritten even on success: the rows expecting
    // ERROR_SUCCESS fail if CreateFileA leaves the last error alone.
    SetLastError(12345);
    HANDLE h = CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, c.disposition, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    EXPECT_EQ(h != INVALID_HANDLE_VALUE, c.opens) << i;
    EXPECT_EQ(GetLastError(), c.error) << i;
    // The handle was opened with share mode 0, so Content could not open the file until it is
    // closed.
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    EXPECT_EQ(Content(name.c_str()), c.contentAfter) << i;
  }
  SetLastError(0);
  EXPECT_EQ(CreateFileA("C:\\nofolder\\x", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  EXPECT_EQ(CreateFileA("C:\\nofolder\\x", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  mkdir((root_ + "/Dir").c_str(), 0700);
  // Opening a folder without FILE_FLAG_BACKUP_SEMANTICS is denied. The lower-case spelling also
  // has to find "Dir", otherwise the error would be ERROR_FILE_NOT_FOUND.
  EXPECT_EQ(CreateFileA("dir", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

TEST_F(Files, ReadWriteSeekAndSize) {
  // The ".." has to cancel "Data", because the file is reopened further down as plain "io.bin".
  HANDLE h = CreateFileA("C:\\Data\\..\\io.bin", GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  DWORD n = 0;
  ASSERT_TRUE(WriteFile(h, "hello world", 11, &n, nullptr));
  EXPECT_EQ(n, 11u);
  // 11 bytes minus 5 gives offset 6, the "w" of "world"; the read then asks for 16 bytes and gets
  // the 5 that remain.
  EXPECT_EQ(SetFilePointer(h, -5, nullptr, FILE_END), 6u);
  char buf[16] = {};
  ASSERT_TRUE(ReadFile(h, buf, sizeof buf, &n, nullptr));
  EXPECT_EQ(std::string(buf, n), "world");
  ASSERT_TRUE(ReadFile(h, buf, sizeof buf, &n, nullptr));  // at the end: success, nothing read
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(SetFilePointer(h, 5, nullptr, FILE_BEGIN), 5u);
  // Cuts the file at the current position, so the seek to 5 just before decides the new size.
  ASSERT_TRUE(SetEndOfFile(h));
  // Starts non-zero so that the check for 0 proves GetFileSize writes the high half.
  DWORD high = 7;
  EXPECT_EQ(GetFileSize(h, &high), 5u);
  EXPECT_EQ(high, 0u);
  SetLastError(0);
  // The position is still 5 after the cut, so moving by -6 would land at -1.
  EXPECT_EQ(SetFilePointer(h, -6, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), ERROR_NEGATIVE_SEEK);
  LARGE_INTEGER big, pos;
  // An offset whose low 32 bits are all zero: an implementation that dropped the high half would
  // report 0 instead of 5 * 2^32.
  big.QuadPart = 5LL << 32;
  ASSERT_TRUE(SetFilePointerEx(h, big, &pos, FILE_BEGIN));
  EXPECT_EQ(pos.QuadPart, 5LL << 32);
  EXPECT_TRUE(FlushFileBuffers(h));
  FILETIME c, a, w;
  EXPECT_TRUE(GetFileTime(h, &c, &a, &w));
  EXPECT_NE(w.dwHighDateTime, 0u);
  CloseHandle(h);

  h = CreateFileA("io.bin", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  SetLastError(0);
  EXPECT_FALSE(WriteFile(h, "x", 1, &n, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  CloseHandle(h);
  SetLastError(0);
  EXPECT_FALSE(ReadFile(h, buf, 1, &n, nullptr));  // a closed handle
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(Files, ShareModesHoldBetweenHandles) {
  MakeFile("s.txt", "abc");
  HANDLE a = CreateFileA("s.txt", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(a, INVALID_HANDLE_VALUE);
  // The second reader gets in because each handle asks only for reading and the other shares
  // reading.
  HANDLE b = CreateFileA("S.TXT", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_NE(b, INVALID_HANDLE_VALUE);
  SetLastError(0);
  // Refused because the handles already open share reading but not writing; the new handle's own
  // share mode cannot make up for that.
  EXPECT_EQ(CreateFileA("s.txt", GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
  // Deleting needs FILE_SHARE_DELETE from the open handles, and neither gave it.
  EXPECT_FALSE(DeleteFileA("s.txt"));
  EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
  CloseHandle(a);
  CloseHandle(b);
  // Write access is granted only now that both readers are closed.
  HANDLE c = CreateFileA("s.txt", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_NE(c, INVALID_HANDLE_VALUE);
  CloseHandle(c);
  EXPECT_TRUE(DeleteFileA("s.txt"));
}

TEST_F(Files, NameOperationsReportWin32Errors) {
  MakeFile("a.txt", "A");
  MakeFile("b.txt", "B");
  mkdir((root_ + "/full").c_str(), 0700);
  MakeFile("full/x", "");
  // All of these calls must fail and leave the files untouched, since the successful operations
  // after the loop rely on a.txt, b.txt and the folder still being in place. "FULL" and "B.TXT"
  // also show that a clash is found regardless of case.
  struct Case {
    const char* what;
    std::function<BOOL()> call;
    DWORD error;
  } cases[] = {
      {"delete missing", [] { return DeleteFileA("none.txt"); }, ERROR_FILE_NOT_FOUND},
      {"delete in missing folder", [] { return DeleteFileA("nodir\\none.txt"); }, ERROR_PATH_NOT_FOUND},
      {"delete a folder", [] { return DeleteFileA("full"); }, ERROR_ACCESS_DENIED},
      {"mkdir existing", [] { return CreateDirectoryA("FULL", nullptr); }, ERROR_ALREADY_EXISTS},
      {"mkdir in missing", [] { return CreateDirectoryA("a\\b\\c", nullptr); }, ERROR_PATH_NOT_FOUND},
      {"rmdir not empty", [] { return RemoveDirectoryA("full"); }, ERROR_DIR_NOT_EMPTY},
      {"rmdir a file", [] { return RemoveDirectoryA("a.txt"); }, ERROR_DIRECTORY},
      {"move onto existing", [] { return MoveFileA("a.txt", "B.TXT"); }, ERROR_ALREADY_EXISTS},
      {"move missing", [] { return MoveFileA("none", "n2"); }, ERROR_FILE_NOT_FOUND},
      {"copy onto existing", [] { return CopyFileA("a.txt", "b.txt", TRUE); }, ERROR_FILE_EXISTS},
      {"copy missing", [] { return CopyFileA("none", "n2", FALSE); }, ERROR_FILE_NOT_FOUND},
  };
  for (const Case& c : cases) {
    SetLastError(0);
    EXPECT_FALSE(c.call()) << c.what;
    EXPECT_EQ(GetLastError(), c.error) << c.what;
  }

  // And what works.
  EXPECT_TRUE(CopyFileA("a.txt", "c.txt", TRUE));
  EXPECT_EQ(Content("c.txt"), "A");
  EXPECT_TRUE(MoveFileExA("c.txt", "b.txt", MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(Content("b.txt"), "A");
  EXPECT_EQ(GetFileAttributesA("c.txt"), INVALID_FILE_ATTRIBUTES);
  EXPECT_TRUE(MoveFileA("full", "Moved"));
  EXPECT_EQ(Content("moved\\X"), "");
}

// A copy killed at any moment leaves the target as it was or as copied, never cut.
TEST_F(Files, ACopyKilledMidwayLeavesTheTargetWhole) {
  // Different lengths and fill characters make a cut or mixed target distinguishable from both
  // complete copies.
  MakeFile("one.dat", std::string(300000, '1'));
  MakeFile("two.dat", std::string(200000, '2'));
  const char* sources[] = {"one.dat", "two.dat"};
  EXPECT_EQ(KillsWhileWriting(root_ + "/copy.dat", [&](int n) { return CopyFileA(sources[n], "copy.dat", FALSE) != FALSE; }),
            "");
}

TEST_F(Files, ReadOnlyAttributeGuardsTheFile) {
  MakeFile("ro.txt", "keep");
  ASSERT_TRUE(SetFileAttributesA("ro.txt", FILE_ATTRIBUTE_READONLY));
  // READONLY is reported on top of ARCHIVE, which a regular file carries in any case.
  EXPECT_EQ(GetFileAttributesA("ro.txt"), DWORD(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE));
  SetLastError(0);
  EXPECT_EQ(CreateFileA("ro.txt", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_FALSE(DeleteFileA("ro.txt"));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_FALSE(SetFileAttributesA("ro.txt", FILE_ATTRIBUTE_SYSTEM));
  EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
  // NORMAL lifts the write protection; without this step the delete below would be denied as
  // before.
  ASSERT_TRUE(SetFileAttributesA("ro.txt", FILE_ATTRIBUTE_NORMAL));
  EXPECT_TRUE(DeleteFileA("ro.txt"));
  mkdir((root_ + "/.hid").c_str(), 0700);
  EXPECT_EQ(GetFileAttributesA(".hid"), DWORD(FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN));
  WIN32_FILE_ATTRIBUTE_DATA d;
  MakeFile("five", "12345");
  ASSERT_TRUE(GetFileAttributesExA("FIVE", GetFileExInfoStandard, &d));
  EXPECT_EQ(d.nFileSizeLow, 5u);
}

// Runs a search to its end and returns the names found. On a failed start the set is empty and the
// error is stored through the pointer, which is otherwise left untouched.
std::set<std::string> Find(const char* pattern, DWORD* error = nullptr) {
  std::set<std::string> out;
  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileA(pattern, &fd);
  if (h == INVALID_HANDLE_VALUE) {
    if (error) *error = GetLastError();
    return out;
  }
  // FindFirstFileA has already filled fd with the first match, so the name is taken before asking
  // for the next one.
  do out.insert(fd.cFileName);
  while (FindNextFileA(h, &fd));
  // Tells a finished listing from one broken off by another error; it is read before FindClose can
  // change it.
  EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
  FindClose(h);
  return out;
}

TEST_F(Files, FindFirstFileMatchesWindowsWildcards) {
  // Names are expected in the program's code page, so the expected one is converted, while the
  // file itself is created with the literal as written.
  std::string big5 = ACP("中.txt");
  for (const char* n : {"a.txt", "B.TXT", "abc.log", "readme", "x.y.z"}) MakeFile(std::string("d/") + n, "12");
  MakeFile("d/中.txt", "1");
  mkdir((root_ + "/d/Sub").c_str(), 0700);
  using S = std::set<std::string>;
  // Windows rules that differ from a plain glob: "*.*" and "readme.*" also match names without a
  // dot, and a trailing dot as in "*." selects names without an extension, so "readme" is listed
  // but "a.txt" is not.
  struct Case {
    const char* pattern;
    S names;
  } cases[] = {
      {"d\\*.txt", {"a.txt", "B.TXT", big5}},
      {"d\\?.txt", {"a.txt", "B.TXT", big5}},  // a double-byte character is one character
      {"D\\A*", {"a.txt", "abc.log"}},
      {"d\\*.*", {".", "..", "a.txt", "B.TXT", "abc.log", "readme", "x.y.z", big5, "Sub"}},
      {"d\\readme.*", {"readme"}},
      {"d\\*.", {".", "..", "readme", "Sub"}},  // as "dir *." lists them
      {"d\\b.txt", {"B.TXT"}},
      {"C:\\d\\*.z", {"x.y.z"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Find(c.pattern), c.names) << c.pattern;
  DWORD err = 0;
  EXPECT_TRUE(Find("d\\nomatch*", &err).empty());
  EXPECT_EQ(err, ERROR_FILE_NOT_FOUND);
  EXPECT_TRUE(Find("nodir\\*", &err).empty());
  EXPECT_EQ(err, ERROR_PATH_NOT_FOUND);

  WIN32_FIND_DATAA fd;
  // A pattern without wildcards finds that single entry and returns the name as spelled on disk,
  // "Sub" for "sub".
  HANDLE h = FindFirstFileA("d\\sub", &fd);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_STREQ(fd.cFileName, "Sub");
  EXPECT_TRUE(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
  FindClose(h);
  h = FindFirstFileA("d\\abc.log", &fd);
  EXPECT_EQ(fd.nFileSizeLow, 2u);
  EXPECT_EQ(fd.dwFileAttributes, DWORD(FILE_ATTRIBUTE_ARCHIVE));
  FindClose(h);
}

TEST_F(Files, ProcessFolders) {
  char buf[MAX_PATH];
  DWORD n = GetCurrentDirectoryA(sizeof buf, buf);
  EXPECT_STREQ(buf, "C:\\");
  EXPECT_EQ(n, 3u);
  // "C:\" takes 3 characters plus the terminator, hence 4, against the 3 returned on success.
  EXPECT_EQ(GetCurrentDirectoryA(2, buf), 4u);  // too small: the size needed, terminator included
  mkdir((root_ + "/Work").c_str(), 0700);
  ASSERT_TRUE(SetCurrentDirectoryA("c:\\work"));
  GetCurrentDirectoryA(sizeof buf, buf);
  // The folder was set as "c:\work" but is reported with its spelling on disk and an upper-case
  // drive letter.
  EXPECT_STREQ(buf, "C:\\Work");
  EXPECT_FALSE(SetCurrentDirectoryA("C:\\none"));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

  // Paths are resolved against C:\Work by text alone; the folder x need not exist. A ".." at the
  // root stays there, so c:\a\..\..\b becomes C:\b, and a trailing backslash leaves no file part,
  // hence the null pointer.
  struct Case {
    const char* in;
    const char* full;
    const char* part;
  } cases[] = {
      {"a.txt", "C:\\Work\\a.txt", "a.txt"},
      {"..\\x\\.\\y.ini", "C:\\x\\y.ini", "y.ini"},
      {"\\LOG\\", "C:\\LOG\\", nullptr},
      {"c:\\a\\..\\..\\b", "C:\\b", "b"},
  };
  for (const Case& c : cases) {
    LPSTR part = nullptr;
    GetFullPathNameA(c.in, sizeof buf, buf, &part);
    EXPECT_STREQ(buf, c.full) << c.in;
    if (c.part) {
      EXPECT_STREQ(part, c.part) << c.in;
    }
    else EXPECT_EQ(part, nullptr) << c.in;
  }

  char tmp[MAX_PATH];
  UINT u = GetTempFileNameA("C:\\Work", "gox", 0, tmp);
  EXPECT_NE(u, 0u);
  EXPECT_EQ(std::string(tmp).rfind("C:\\Work\\gox", 0), 0u);
  EXPECT_NE(GetFileAttributesA(tmp), INVALID_FILE_ATTRIBUTES);  // created
  // A non-zero number is used as given and returned: 0x1F becomes "1F" in the name.
  EXPECT_EQ(GetTempFileNameA("C:\\Work", "gox", 0x1F, tmp), 0x1Fu);
  EXPECT_STREQ(tmp, "C:\\Work\\gox1F.TMP");
  EXPECT_EQ(GetTempFileNameA("C:\\none", "gox", 0, tmp), 0u);
  EXPECT_EQ(GetLastError(), ERROR_DIRECTORY);

  GetModuleFileNameA(nullptr, buf, sizeof buf);
  EXPECT_STREQ(buf, "C:\\platform_win32_test.exe");
  // Size 5 leaves room for 4 characters and the terminator, giving "C:\p", and the return value is
  // the buffer size rather than the length.
  EXPECT_EQ(GetModuleFileNameA(nullptr, buf, 5), 5u);  // cut to nSize-1, as Windows
  EXPECT_STREQ(buf, "C:\\p");
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
}

}  // namespace
}  // namespace gox::test
