/*
 * Checks the path helpers and the disk operations built on them, then a set of system calls for
 * environment, memory and messages. The text cases compare whole strings, including a double-byte
 * name whose trail byte equals '\'. The disk cases use "C:\" paths and read the results back
 * through root_, the POSIX folder behind that drive. Their steps build on each other, so their
 * order matters.
 */
#include "platform/win32/shellpath.h"

#include <cstring>

#include "platform/win32/kernel_testutil.h"

namespace gox::test {
namespace {

class ShellPath : public KernelTest {};

TEST_F(ShellPath, TextHelpers) {
  std::string big5 = ACP("許");  // trail byte 0x5C
  struct Case {
    std::string path;
    std::string removeSpec;
    std::string fileName;
    std::string extension;
  } cases[] = {
      {"C:\\a\\b.txt", "C:\\a", "b.txt", ".txt"},
      {"C:\\a", "C:\\", "a", ""},
      {"C:\\", "C:\\", "C:\\", ""},
      {"a.b\\c", "a.b", "c", ""},
      {"file.tar.gz", "", "file.tar.gz", ".gz"},
      {"C:\\" + big5 + "\\" + big5 + ".ini", "C:\\" + big5, big5 + ".ini", ".ini"},
  };
  for (const Case& c : cases) {
    char buf[MAX_PATH];
    // PathRemoveFileSpecA edits its argument, so it gets a copy; the two find helpers return
    // pointers into c.path, which stays unchanged.
    strcpy(buf, c.path.c_str());
    PathRemoveFileSpecA(buf);
    EXPECT_EQ(std::string(buf), c.removeSpec) << c.path;
    EXPECT_EQ(std::string(PathFindFileNameA(c.path.c_str())), c.fileName) << c.path;
    EXPECT_EQ(std::string(PathFindExtensionA(c.path.c_str())), c.extension) << c.path;
  }
  char p[MAX_PATH] = "C:\\Mirat";
  // The leading '\' is skipped, and "C:\Mirat\User\..\LOG" then resolves to "C:\Mirat\LOG".
  ASSERT_TRUE(PathAppendA(p, "\\User\\..\\LOG"));
  EXPECT_STREQ(p, "C:\\Mirat\\LOG");
  char out[MAX_PATH];
  EXPECT_STREQ(PathCombineA(out, "C:\\a\\b", "..\\c.txt"), "C:\\a\\c.txt");
  EXPECT_STREQ(PathCombineA(out, "C:\\a", "D:\\x"), "D:\\x");
  std::string longName(MAX_PATH, 'n');
  EXPECT_FALSE(PathAppendA(p, longName.c_str()));
  EXPECT_STREQ(p, "C:\\Mirat\\LOG");  // left alone
  strcpy(p, "C:\\x");
  PathAddBackslashA(p);
  EXPECT_STREQ(p, "C:\\x\\");
  PathRemoveBackslashA(p);
  EXPECT_STREQ(p, "C:\\x");
  EXPECT_TRUE(PathIsRelativeA("a\\b"));
  EXPECT_FALSE(PathIsRelativeA("\\a"));
}

TEST_F(ShellPath, FoldersOnDisk) {
  EXPECT_EQ(SHCreateDirectoryExA(nullptr, "C:\\User\\Data\\Deep", nullptr), ERROR_SUCCESS);
  // The lower-case spelling must find the folder created above, as Windows names ignore case.
  EXPECT_TRUE(PathIsDirectoryA("c:\\user\\data\\deep"));
  EXPECT_EQ(SHCreateDirectoryExA(nullptr, "C:\\User\\Data", nullptr), ERROR_ALREADY_EXISTS);
  MakeFile("f.txt");
  EXPECT_EQ(SHCreateDirectoryExA(nullptr, "C:\\f.txt", nullptr), ERROR_FILE_EXISTS);
  EXPECT_TRUE(PathFileExistsA("C:\\F.TXT"));
  EXPECT_FALSE(PathIsDirectoryA("C:\\f.txt"));
  char path[MAX_PATH];
  // The folder is not there until the next call asks for it with CSIDL_FLAG_CREATE.
  EXPECT_EQ(SHGetFolderPathA(nullptr, CSIDL_TEMPLATES, nullptr, 0, path), HRESULT(0x80070002L));
  EXPECT_EQ(SHGetFolderPathA(nullptr, CSIDL_TEMPLATES | CSIDL_FLAG_CREATE, nullptr, 0, path), S_OK);
  EXPECT_STREQ(path, "C:\\Templates");
  EXPECT_TRUE(PathIsDirectoryA(path));
  EXPECT_EQ(SHGetFolderPathA(nullptr, 0x77, nullptr, 0, path), E_INVALIDARG);

  MakeFile("src/a.txt", "A");
  MakeFile("src/sub/b.txt", "B");
  SHFILEOPSTRUCTA op = {};
  op.wFunc = FO_COPY;
  // The written "\0" and the literal's own terminator together form the double zero that ends the
  // list.
  op.pFrom = "C:\\src\\*\0";
  op.pTo = "C:\\dst\\new\0";
  op.fFlags = FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOCONFIRMMKDIR;
  EXPECT_EQ(SHFileOperationA(&op), 0);
  EXPECT_EQ(ReadPosix(root_ + "/dst/new/a.txt"), "A");
  EXPECT_EQ(ReadPosix(root_ + "/dst/new/sub/b.txt"), "B");
  // The same structure is used again; pTo keeps its old value, which FO_DELETE does not use.
  op.wFunc = FO_DELETE;
  op.pFrom = "C:\\dst\0";
  EXPECT_EQ(SHFileOperationA(&op), 0);
  EXPECT_FALSE(PathFileExistsA("C:\\dst"));
}

TEST(Environment, VariablesAndExpansion) {
  ASSERT_TRUE(SetEnvironmentVariableA("GOX_T", "value"));
  char buf[32];
  EXPECT_EQ(GetEnvironmentVariableA("GOX_T", buf, sizeof buf), 5u);
  EXPECT_STREQ(buf, "value");
  EXPECT_EQ(GetEnvironmentVariableA("GOX_T", buf, 3), 6u);  // the size needed, terminator included
  // "avalueb%NOPE_X%c" has 16 characters and the count includes the terminator, hence 17. An
  // unknown variable stays in the text with its percent signs.
  EXPECT_EQ(ExpandEnvironmentStringsA("a%GOX_T%b%NOPE_X%c", buf, sizeof buf), 17u);
  EXPECT_STREQ(buf, "avalueb%NOPE_X%c");
  ASSERT_TRUE(SetEnvironmentVariableA("GOX_T", nullptr));
  // Cleared so that the error read below must come from the failing lookup.
  SetLastError(0);
  EXPECT_EQ(GetEnvironmentVariableA("GOX_T", buf, sizeof buf), 0u);
  EXPECT_EQ(GetLastError(), ERROR_ENVVAR_NOT_FOUND);
  // One byte holds only the terminator, so no name fits. n is both input and output and must be
  // set again before the second call.
  DWORD n = 1;
  EXPECT_FALSE(GetComputerNameA(buf, &n));
  EXPECT_EQ(GetLastError(), ERROR_BUFFER_OVERFLOW);
  n = sizeof buf;
  EXPECT_TRUE(GetComputerNameA(buf, &n));
  EXPECT_EQ(n, strlen(buf));
  OSVERSIONINFOA v = {};
  v.dwOSVersionInfoSize = sizeof v;
  EXPECT_TRUE(GetVersionExA(&v));
  EXPECT_EQ(v.dwPlatformId, DWORD(VER_PLATFORM_WIN32_NT));
  MEMORYSTATUSEX m = {};
  m.dwLength = sizeof m;
  EXPECT_TRUE(GlobalMemoryStatusEx(&m));
  EXPECT_GT(m.ullTotalPhys, 0u);
  LPSTR text = nullptr;
  // With FORMAT_MESSAGE_ALLOCATE_BUFFER the function stores a pointer to its own buffer, so the
  // address of text is passed through a cast, and LocalFree releases it.
  EXPECT_GT(FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS,
                           nullptr, ERROR_FILE_NOT_FOUND, 0, reinterpret_cast<LPSTR>(&text), 0, nullptr),
            0u);
  EXPECT_STREQ(text, "The system cannot find the file specified.\r\n");
  LocalFree(text);

  // GHND asks for movable, zeroed memory: the handle must be locked to get a pointer, and the last
  // byte reads 0.
  HGLOBAL g = GlobalAlloc(GHND, 10);
  char* p = static_cast<char*>(GlobalLock(g));
  EXPECT_EQ(p[9], 0);
  EXPECT_EQ(GlobalSize(g), 10u);
  // FALSE alone does not mean failure; NO_ERROR shows that the last lock was released.
  EXPECT_FALSE(GlobalUnlock(g));  // the count went back to zero
  EXPECT_EQ(GetLastError(), NO_ERROR);
  EXPECT_EQ(GlobalFree(g), nullptr);
  EXPECT_EQ(GlobalLock(g), nullptr);  // freed
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

}  // namespace
}  // namespace gox::test
