/*
 * Runs whole-file replacement against a real folder and checks file content, errno results and the
 * folder's listing. The fixture prepares the folder before a test and removes it afterwards.
 * Comparing the complete set of names makes a leftover temporary file fail a test as surely as
 * wrong content does.
 */
#include "platform/win32/atomicfile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "platform/win32/tempdir_testutil.h"

namespace {

namespace fs = std::filesystem;

class AtomicFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = gox::test::MakeTempDir("gox-atomic");
    // With an empty folder name, file_ would become "/gox.ini", at the root of the file system.
    ASSERT_FALSE(dir_.empty());
    file_ = dir_ + "/gox.ini";
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Read(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // The stream is a temporary object, so the file is flushed and closed before Put returns.
  void Put(const std::string& name, const std::string& text) const { std::ofstream(dir_ + "/" + name) << text; }
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.insert(e.path().filename().string());
    return names;
  }

  std::string dir_, file_;
};

TEST_F(AtomicFile, ReplacesTheFileWholeAndLeavesNoTemporaryFile) {
  ASSERT_EQ(AtomicWriteFile(file_, "[a]\nk=1\n", 0600), 0);
  EXPECT_EQ(Read(file_), "[a]\nk=1\n");
  struct stat st;
  ASSERT_EQ(stat(file_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  AtomicFileWriter w;
  ASSERT_EQ(w.Open(file_, 0600), 0);
  ASSERT_EQ(w.Write("[b]\n"), 0);
  EXPECT_EQ(Read(file_), "[a]\nk=1\n") << "readers see the old content until the commit";
  ASSERT_EQ(w.Write("k=2\n"), 0);
  ASSERT_EQ(w.Commit(), 0);
  EXPECT_EQ(Read(file_), "[b]\nk=2\n");
  EXPECT_EQ(Names(), std::set<std::string>{"gox.ini"});
}

TEST_F(AtomicFile, AFailedOrAbandonedWriteLeavesTheTargetAsItWas) {
  ASSERT_EQ(AtomicWriteFile(file_, "old", 0644), 0);
  {
    AtomicFileWriter w;
    ASSERT_EQ(w.Open(file_, 0644), 0);
    ASSERT_EQ(w.Write("half"), 0);
  }  // dropped without a commit
  EXPECT_EQ(Read(file_), "old");
  EXPECT_EQ(Names(), std::set<std::string>{"gox.ini"});

  fs::create_directory(dir_ + "/folder");
  // The temporary file is written in full here and only the rename fails; AtomicRenameOver then
  // unlinks it, which the listing below relies on.
  EXPECT_NE(AtomicWriteFile(dir_ + "/folder", "x", 0644), 0) << "a folder is not replaced by a file";
  EXPECT_EQ(AtomicWriteFile(dir_ + "/missing/gox.ini", "x", 0644), ENOENT);
  EXPECT_EQ(AtomicWriteFile(dir_ + "/", "x", 0644), EINVAL);
  // The name holds the process and thread id, so this blocks only writes made by the calling
  // thread.
  fs::create_directory(AtomicTempPath(file_));  // the temporary file cannot be made
  EXPECT_NE(AtomicWriteFile(file_, "new", 0644), 0);
  EXPECT_EQ(Read(file_), "old");
  fs::remove(AtomicTempPath(file_));
  EXPECT_EQ(Names(), (std::set<std::string>{"folder", "gox.ini"}));
  AtomicFileWriter unopened;
  EXPECT_EQ(unopened.Write("x"), EBADF);
  EXPECT_EQ(unopened.Commit(), EBADF);
}

TEST_F(AtomicFile, RemovesTheTemporaryFilesOfDeadWritersOnly) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) _exit(0);
  // An exited child keeps its process id until it is reaped, and kill(pid, 0) would still report
  // it as running.
  ASSERT_EQ(waitpid(child, nullptr, 0), child);
  std::string dead = std::to_string(child), self = std::to_string(getpid());
  for (const std::string& name : {"gox.ini.tmp-" + dead + "-0", "gox.ini.tmp" + dead, "gox.ini.tmp-" + dead})
    Put(name, "stale");
  // WriterOf returns 0 for the last three: no digits after ".tmp", a tail that is not a number,
  // and 11 characters where more than 7 + 4 are needed.
  std::set<std::string> kept = {"gox.ini.tmp-" + self + "-99",  // this process: another thread's write
                                "gox.ini.tmp-1",                // a process that runs
                                "other.ini.tmp-" + dead,        // another file's
                                "gox.ini.tmpx", "gox.ini.tmp-" + dead + "-x", "gox.ini.tmp"};
  for (const std::string& name : kept) Put(name, "keep");
  ASSERT_EQ(AtomicWriteFile(file_, "new", 0644), 0);
  kept.insert("gox.ini");
  EXPECT_EQ(Names(), kept);
  // Open already swept the folder during the write above, so nothing is left to count.
  EXPECT_EQ(RemoveStaleTempFiles(file_), 0);
}

}  // namespace
