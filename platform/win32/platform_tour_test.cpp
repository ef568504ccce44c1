// The platform-tour program: its arguments, and that it writes only under the data root and the
// registry folder it is given.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/win32/kernel_testutil.h"

namespace gox::test {
namespace {

class PlatformTour : public KernelTest {
 protected:
  // Runs the built program with HOME pointing at an empty folder; its exit code, and its output
  // in base_/out and base_/err.
  int Tour(std::vector<std::string> args) {
    const char* bin = std::getenv("GOX_BINARY_DIR");
    std::string exe = std::string(bin ? bin : ".") + "/bin/platform-tour";
    home_ = base_ + "/userhome";
    std::filesystem::create_directories(home_);
    pid_t pid = fork();
    if (pid == 0) {
      setenv("HOME", home_.c_str(), 1);
      if (!freopen((base_ + "/out").c_str(), "w", stdout) || !freopen((base_ + "/err").c_str(), "w", stderr)) _exit(127);
      std::vector<char*> argv{exe.data()};
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(exe.c_str(), argv.data());
      _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
  }
  std::string home_;
};

TEST_F(PlatformTour, AnswersHelpRefusesOtherArgumentsAndLeavesHomeAlone) {
  EXPECT_EQ(Tour({"--help"}), 0);
  EXPECT_NE(ReadPosix(base_ + "/out").find("usage: platform-tour"), std::string::npos);
  for (const char* bad : {"--bogus", "x"}) {
    EXPECT_EQ(Tour({bad}), 2) << bad;
    EXPECT_NE(ReadPosix(base_ + "/err").find(bad), std::string::npos) << bad;
  }
  MakeFile("gox.ini", "[App]\r\nLang=2\r\n");
  ASSERT_EQ(Tour({}), 0) << ReadPosix(base_ + "/err");
  EXPECT_NE(ReadPosix(base_ + "/out").find("Lang = 2"), std::string::npos);
  EXPECT_EQ(ReadPosix(root_ + "/gox.ini"), "[App]\r\nLang=2\r\n");  // the program's file only read
  EXPECT_TRUE(std::filesystem::exists(root_ + "/Tour.ini"));
  EXPECT_TRUE(std::filesystem::exists(config_ + "/miratholm/registry.dat"));
  EXPECT_TRUE(std::filesystem::is_empty(home_));
}

}  // namespace
}  // namespace gox::test
