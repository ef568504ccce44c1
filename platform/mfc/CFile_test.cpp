/*
 * Runs the file classes on real files in a temporary folder and compares what they report with the
 * bytes found on disk. The fixture points MIRATHOLM_HOME at that folder, so "C:\User\x" in a test
 * is root_ + "/User/x" to the POSIX helpers, and it restores the variable afterwards. The CMemFile
 * test touches no disk and does without the fixture. Failures are thrown as pointers, so each
 * catch block checks the cause and then calls Delete.
 */
#include "platform/mfc/CFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/mfc/CFileFind.h"
#include "platform/mfc/CMemFile.h"
#include "platform/mfc/CStdioFile.h"
#include "platform/win32/codepage.h"
#include "platform/win32/tempdir_testutil.h"

namespace {

// A private data root, so "C:\..." paths land in a fresh folder.
class FileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = gox::test::MakeTempDir("mfcfile.");
    ASSERT_FALSE(root_.empty());
    const char* old = std::getenv("MIRATHOLM_HOME");
    if (old != nullptr) oldHome_ = old;
    // Remembered apart from the text, so that a variable set to an empty string is not confused
    // with one that was unset.
    hadHome_ = old != nullptr;
    setenv("MIRATHOLM_HOME", root_.c_str(), 1);
    // Spelled with a capital; tests that ask for "user" or "USER" rely on this being the only such
    // folder.
    mkdir((root_ + "/User").c_str(), 0700);
  }
  void TearDown() override {
    if (hadHome_)
      setenv("MIRATHOLM_HOME", oldHome_.c_str(), 1);
    else
      unsetenv("MIRATHOLM_HOME");
    std::string cmd = "rm -rf '" + root_ + "'";
    (void)std::system(cmd.c_str());
  }
  std::string Posix(const char* rel) const { return root_ + "/" + rel; }
  // Reads the raw bytes, so line ends show up exactly as they were stored. A file that cannot be
  // opened reads as an empty string.
  std::string ReadPosix(const char* rel) const {
    std::ifstream in(Posix(rel), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  void WritePosix(const char* rel, const std::string& bytes) const {
    std::ofstream out(Posix(rel), std::ios::binary);
    out << bytes;
  }

  std::string root_;

 private:
  std::string oldHome_;
  bool hadHome_ = false;
};

// Given an exception object, Open reports failure by returning FALSE and filling it in, so nothing
// has to be caught here.
int CauseOfOpen(const char* path, UINT flags) {
  CFile f;
  CFileException e;
  if (f.Open(path, flags, &e)) return CFileException::none;
  return e.m_cause;
}

}  // namespace

TEST_F(FileTest, BinaryRoundTripThroughBackslashPaths) {
  {
    CFile f("C:\\user\\Quote.DAT", CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive);
    f.Write("0123456789", 10);
    // Writing no bytes is allowed and leaves the position at 10.
    f.Write("", 0);
    EXPECT_EQ(f.GetPosition(), 10u);
    EXPECT_STREQ(f.GetFileName(), "Quote.DAT");
    EXPECT_STREQ(f.GetFileTitle(), "Quote");
    f.Close();
  }
  EXPECT_EQ(ReadPosix("User/Quote.DAT"), "0123456789");  // found "User" though written "user"

  CFile f;
  // modeNoTruncate makes modeCreate keep an existing file; without it the ten bytes would be gone
  // and the length 0. The path also differs in case from the name on disk.
  ASSERT_TRUE(f.Open("C:\\USER\\quote.dat", CFile::modeReadWrite | CFile::modeNoTruncate | CFile::modeCreate));
  EXPECT_EQ(f.GetLength(), 10u);
  char buf[16] = {};
  // Four back from the end of ten bytes is offset 6, so the read gets "6789" although it asks for
  // 16. buf started out zeroed, which ends the string.
  f.Seek(-4, CFile::end);
  EXPECT_EQ(f.Read(buf, sizeof(buf)), 4u);
  EXPECT_STREQ(buf, "6789");
  // At the end of the file Read returns 0 and does not throw.
  EXPECT_EQ(f.Read(buf, sizeof(buf)), 0u);
  f.SeekToBegin();
  // Overwrites in place, giving "ab23456789"; SetLength(5) then cuts that to "ab234".
  f.Write("ab", 2);
  f.SetLength(5);
  EXPECT_EQ(f.SeekToEnd(), 5u);
  CFileStatus st;
  ASSERT_TRUE(f.GetStatus(st));
  EXPECT_EQ(st.m_size, 5u);
  f.Close();
  EXPECT_EQ(ReadPosix("User/Quote.DAT"), "ab234");

  // The static form takes a path and works on the closed file, where the member form above asked
  // the open one.
  ASSERT_TRUE(CFile::GetStatus("C:\\User\\Quote.dat", st));
  EXPECT_EQ(st.m_size, 5u);
  EXPECT_GT(st.m_mtime.GetTime(), 0);
  EXPECT_EQ(st.m_attribute & CFile::directory, 0);

  CFile::Rename("C:\\User\\Quote.dat", "C:\\User\\Moved.dat");
  EXPECT_FALSE(CFile::GetStatus("C:\\User\\Quote.dat", st));
  CFile::Remove("C:\\User\\Moved.dat");
  EXPECT_EQ(access(Posix("User/Moved.dat").c_str(), F_OK), -1);
}

TEST_F(FileTest, FailuresCarryTheFrameworkCause) {
  WritePosix("User/held.txt", "x");
  struct Case {
    const char* path;
    UINT flags;
    int cause;
  } cases[] = {
      {"C:\\User\\missing.txt", CFile::modeRead, CFileException::fileNotFound},
      {"C:\\NoFolder\\a.txt", CFile::modeRead, CFileException::badPath},
      {"C:\\NoFolder\\a.txt", CFile::modeCreate | CFile::modeWrite, CFileException::badPath},
      {"C:\\User", CFile::modeWrite, CFileException::accessDenied},
      {"C:\\User\\held.txt", CFile::modeRead, CFileException::none},
      {"", CFile::modeRead, CFileException::badPath},
  };
  // A missing file in an existing folder is fileNotFound, but a missing folder is badPath, even
  // with modeCreate, since Open does not make folders. An empty path also counts as badPath, and a
  // folder opened for writing as accessDenied.
  for (const Case& c : cases) EXPECT_EQ(CauseOfOpen(c.path, c.flags), c.cause) << c.path;

  try {
    CFile::Remove("C:\\User\\missing.txt");
    ADD_FAILURE() << "Remove of a missing file did not throw";
  } catch (CFileException* e) {
    EXPECT_EQ(e->m_cause, CFileException::fileNotFound);
    EXPECT_EQ(e->m_lOsError, ERROR_FILE_NOT_FOUND);
    char text[64];
    EXPECT_TRUE(e->GetErrorMessage(text, sizeof(text)));
    EXPECT_STREQ(text, "C:\\User\\missing.txt was not found.");
    e->Delete();
  }
  try {
    CFile f("C:\\User\\missing.txt", CFile::modeRead);
    ADD_FAILURE() << "opening constructor did not throw";
  } catch (CFileException* e) {
    EXPECT_EQ(e->m_cause, CFileException::fileNotFound);
    e->Delete();
  }

  struct OsCase {
    LONG error;
    int cause;
  } os[] = {{ERROR_FILE_NOT_FOUND, CFileException::fileNotFound}, {ERROR_PATH_NOT_FOUND, CFileException::badPath},
            {ERROR_ACCESS_DENIED, CFileException::accessDenied},   {ERROR_SHARING_VIOLATION, CFileException::sharingViolation},
            {ERROR_DISK_FULL, CFileException::diskFull},           {ERROR_HANDLE_EOF, CFileException::endOfFile},
            {ERROR_LOCK_VIOLATION, CFileException::lockViolation}, {9999, CFileException::genericException}};
  // 9999 has no case of its own and shows the fallback to genericException.
  for (const OsCase& c : os) EXPECT_EQ(CFileException::OsErrorToException(c.error), c.cause) << c.error;
  // A message cut short never ends in half a double-byte character.
  CFileException e(CFileException::fileNotFound, ERROR_FILE_NOT_FOUND, ACP("中文"));
  // Room for three bytes and the NUL. The message starts with the file name, whose characters take
  // two bytes each, so the third byte would be half a character and is dropped, leaving 2.
  char small[4];
  ASSERT_TRUE(e.GetErrorMessage(small, sizeof(small)));
  EXPECT_EQ(std::strlen(small), 2u);
}

TEST_F(FileTest, TextModeTranslatesLineEnds) {
  {
    // The inner block closes the file, so everything has been written out before the bytes are
    // read back.
    CStdioFile f("C:\\User\\list.txt", CFile::modeCreate | CFile::modeWrite | CFile::typeText);
    f.WriteString("first\n");
    f.WriteString(ACP("第二\n"));
    f.WriteString("no end");
  }
  EXPECT_EQ(ReadPosix("User/list.txt"), std::string("first\r\n") + ACP("第二") + "\r\nno end");

  // Holds a "\r\n" end, a lone "\r", an empty line and a 0x1A byte. The literal is split after
  // \x1A because the "af" that follows would otherwise be read as more hex digits.
  WritePosix("User/mixed.txt", "a\r\nb\rc\n\r\nlast\x1A" "after eof");
  struct Case {
    UINT type;
    std::vector<std::string> lines;
  } cases[] = {
      {CFile::typeText, {"a", "b\rc", "", "last"}},
      {CFile::typeBinary, {"a\r", "b\rc", "\r", "last\x1A" "after eof"}},
  };
  for (const Case& c : cases) {
    CStdioFile f;
    ASSERT_TRUE(f.Open("C:\\User\\mixed.txt", CFile::modeRead | c.type));
    std::vector<std::string> got;
    CString line;
    while (f.ReadString(line)) got.emplace_back(line, line.GetLength());
    // In text mode "\r\n" ends a line without leaving a trace, a lone "\r" is ordinary data and
    // 0x1A ends the file. In binary mode only "\n" is special, so the "\r" and all that follows
    // 0x1A are returned.
    EXPECT_EQ(got, c.lines) << (c.type == CFile::typeText ? "text" : "binary");
  }

  CStdioFile f("C:\\User\\mixed.txt", CFile::modeRead);
  char buf[4];
  // This overload keeps the "\n", unlike the CString one. A buffer of 4 holds three characters and
  // the NUL, so "a\n" fits.
  ASSERT_NE(f.ReadString(buf, sizeof(buf)), nullptr);
  EXPECT_STREQ(buf, "a\n");
  EXPECT_EQ(f.GetPosition(), 3u);  // byte offset in the file: the "\r\n" counts twice
  // The line is "b\rc\n", one character too long for the buffer, so it comes back without its
  // "\n".
  ASSERT_NE(f.ReadString(buf, sizeof(buf)), nullptr);
  EXPECT_STREQ(buf, "b\rc");
  // Stops in the middle of the second line and goes back; the next read must start at the first
  // line, not with what was left over.
  f.Seek(0, CFile::begin);
  CString again;
  ASSERT_TRUE(f.ReadString(again));
  EXPECT_STREQ(again, "a");

  // Read and write on one file: the write lands where reading stopped.
  {
    CStdioFile rw("C:\\User\\rw.txt", CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary);
    rw.WriteString("line1\nline2\n");
    rw.SeekToBegin();
    CString l;
    ASSERT_TRUE(rw.ReadString(l));
    // Reading "line1\n" used up six bytes, so the write starts at offset 6 and replaces "line2\n",
    // which is just as long. The total stays 12. Any reading ahead by the class must not move the
    // place of the write.
    rw.WriteString("LINE2\n");
    EXPECT_EQ(rw.GetLength(), 12u);
  }
  EXPECT_EQ(ReadPosix("User/rw.txt"), "line1\nLINE2\n");
}

TEST(CMemFileTest, GrowsAttachesAndDetaches) {
  // Grows in steps of 4 bytes, so writing 11 at once needs more than one step.
  CMemFile m(4);
  m.Write("hello world", 11);
  EXPECT_EQ(m.GetLength(), 11u);
  m.SeekToBegin();
  char buf[32] = {};
  EXPECT_EQ(m.Read(buf, 5), 5u);
  EXPECT_STREQ(buf, "hello");
  m.Seek(20, CFile::begin);  // past the end: the gap reads as zeros once written
  m.Write("!", 1);
  EXPECT_EQ(m.GetLength(), 21u);
  m.Seek(11, CFile::begin);
  // The file is 21 bytes long, so 10 remain from offset 11: buf[0] is the first byte of the gap
  // and buf[9] is offset 20, the '!'.
  EXPECT_EQ(m.Read(buf, sizeof(buf)), 10u);
  EXPECT_EQ(buf[0], '\0');
  EXPECT_EQ(buf[9], '!');
  try {
    m.Seek(-1, CFile::begin);
    ADD_FAILURE() << "seek before the start did not throw";
  } catch (CFileException* e) {
    EXPECT_EQ(e->m_cause, CFileException::badSeek);
    e->Delete();
  }
  // Taken before Detach, which leaves the file empty with length 0.
  ULONGLONG len = m.GetLength();
  BYTE* p = m.Detach();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(std::memcmp(p, "hello world", 11), 0);
  // Detach hands the buffer over to the caller, who must free it.
  free(p);
  EXPECT_EQ(len, 21u);
  EXPECT_EQ(m.GetLength(), 0u);
  m.Write("x", 1);  // a detached file starts over with a buffer of its own
  EXPECT_EQ(m.GetLength(), 1u);

  // A fixed buffer: the whole buffer is the file, it may be overwritten but not grown.
  BYTE fixed[6] = {'a', 'b', 'c', 'd', 'e', 'f'};
  CMemFile f(fixed, sizeof(fixed));
  EXPECT_EQ(f.GetLength(), 6u);
  f.Write("XY", 2);
  // The write went straight into the caller's array; the file works on it without a copy, so the
  // array must outlive the file.
  EXPECT_EQ(fixed[1], 'Y');
  f.SeekToEnd();
  try {
    // At the end of a fixed buffer even one byte would need growth. That is reported as a
    // CMemoryException, not a CFileException, and the length stays 6.
    f.Write("z", 1);
    ADD_FAILURE() << "growing a fixed buffer did not throw";
  } catch (CMemoryException* e) {
    e->Delete();
  }
  EXPECT_EQ(f.GetLength(), 6u);
}

TEST_F(FileTest, FindFileWalksMatchesWithTheirDetails) {
  mkdir(Posix("User/LOG").c_str(), 0700);
  mkdir(Posix("User/LOG/Old").c_str(), 0700);
  WritePosix("User/LOG/a.log", "12345");
  WritePosix("User/LOG/B.LOG", "1");
  WritePosix("User/LOG/c.txt", "");
  struct Case {
    const char* pattern;
    std::set<std::string> names;
  } cases[] = {
      {"C:\\User\\log\\*.log", {"a.log", "B.LOG"}},
      {"C:\\User\\LOG\\*.*", {".", "..", "Old", "a.log", "B.LOG", "c.txt"}},
      {"C:\\User\\LOG\\?.txt", {"c.txt"}},
      {"C:\\User\\LOG\\*.xml", {}},
  };
  // Names are gathered in a set because the order of a folder's entries is not fixed. The first
  // pattern says "log" for the folder LOG, and "*.*" also takes "Old", which has no dot, as well
  // as "." and "..".
  for (const Case& c : cases) {
    CFileFind finder;
    std::set<std::string> names;
    BOOL more = finder.FindFile(c.pattern);
    EXPECT_EQ(more != FALSE, !c.names.empty()) << c.pattern;
    while (more) {
      // The new value of more speaks of the entry after this one, so the body must deal with the
      // current entry before the loop tests it.
      more = finder.FindNextFile();
      std::string name((LPCTSTR)finder.GetFileName());
      names.insert(name);
      EXPECT_EQ(finder.IsDots() != FALSE, name == "." || name == "..") << name;
      if (name == "a.log") {
        EXPECT_EQ(finder.GetLength(), 5u);
        EXPECT_FALSE(finder.IsDirectory());
        EXPECT_STREQ(finder.GetFileTitle(), "a");
        CString path = finder.GetFilePath();
        // Nine characters are "LOG\a.log". Case is ignored because the pattern wrote the folder as
        // "log".
        EXPECT_EQ(path.Right(9).CompareNoCase("LOG\\a.log"), 0) << (LPCTSTR)path;
        EXPECT_EQ(path, finder.GetRoot() + "\\a.log");
        CTime written;
        EXPECT_TRUE(finder.GetLastWriteTime(written));
        EXPECT_GT(written.GetTime(), 0);
      }
      if (name == "Old") {
        EXPECT_TRUE(finder.IsDirectory());
      }
    }
    EXPECT_EQ(names, c.names) << c.pattern;
  }
  // Without a FindFile first there is no search to advance and no current entry.
  CFileFind idle;
  EXPECT_FALSE(idle.FindNextFile());
  EXPECT_STREQ(idle.GetFileName(), "");
}
