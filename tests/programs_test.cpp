// Every program of the tree answers --help on stdout with exit code 0, and refuses an argument it
// does not know with a reason naming it on stderr and exit code 2, before it opens anything.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Outcome {
  int code = -1;
  std::string out, err;
};

std::string Slurp(const std::string& path) {
  std::ifstream f(path);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

Outcome RunProgram(const std::string& name, std::vector<std::string> args) {
  const char* bin = std::getenv("GOX_BINARY_DIR");
  std::string exe = std::string(bin ? bin : ".") + "/bin/" + name;
  std::string pattern = (std::filesystem::temp_directory_path() / "programs_test_XXXXXX").string();
  Outcome r;
  // Without a folder of its own the run is refused: the clean-up below removes the folder.
  if (!mkdtemp(pattern.data())) {
    r.err = "cannot make a temporary folder";
    return r;
  }
  const std::string dir = pattern;
  pid_t pid = fork();
  if (pid == 0) {
    unsetenv("DISPLAY");  // a window program that ran by mistake stays headless
    if (!freopen((dir + "/out").c_str(), "w", stdout) || !freopen((dir + "/err").c_str(), "w", stderr)) _exit(127);
    std::vector<char*> argv{exe.data()};
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(exe.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) r.code = WEXITSTATUS(status);
  r.out = Slurp(dir + "/out");
  r.err = Slurp(dir + "/err");
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return r;
}

TEST(Programs, AnswerHelpAndRefuseUnknownArguments) {
  for (const char* program : {"sim-market", "sim-peers", "platform-tour", "platform-demo", "goxui-gallery", "miratholm"}) {
    SCOPED_TRACE(program);
    Outcome help = RunProgram(program, {"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("usage: "), std::string::npos) << help.out;
    Outcome bad = RunProgram(program, {"--no-such-option"});
    EXPECT_EQ(bad.code, 2);
    EXPECT_EQ(bad.out, "");
    EXPECT_NE(bad.err.find("--no-such-option"), std::string::npos) << bad.err;
  }
}

// The terminal tells its name and version, the project's, and its help says what it is and names
// every switch of its own.
TEST(Programs, TerminalAnswersVersionAndHelp) {
  const Outcome version = RunProgram("miratholm", {"--version"});
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.out, std::string("miratholm ") + GOX_VERSION + "\n");
  EXPECT_EQ(version.err, "");
  const Outcome help = RunProgram("miratholm", {"--help"});
  EXPECT_EQ(help.out.rfind("MiratHolm, a trading terminal", 0), 0u) << help.out;
  for (const char* option : {"--headless", "--screenshot FILE", "--screenshot-delay", "--data DIR", "--help", "--version"})
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
}

// A terminal that finds no resources says where it looked and ends, before it opens a window.
TEST(Programs, TerminalWithoutItsResourcesSaysWhereItLooked) {
  std::string pattern = (std::filesystem::temp_directory_path() / "programs_test_XXXXXX").string();
  ASSERT_TRUE(mkdtemp(pattern.data()));
  setenv("MIRATHOLM_RESOURCES", pattern.c_str(), 1);
  const Outcome r = RunProgram("miratholm", {"--headless", "--data", pattern + "/data"});
  unsetenv("MIRATHOLM_RESOURCES");
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("cannot find the program's resources"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(pattern), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists(pattern + "/data/gox.ini"));
  std::error_code ec;
  std::filesystem::remove_all(pattern, ec);
}

// A terminal with no runtime folder of the user's own (the one it is given may be written by
// others, and the data root's private one cannot be made) says why on stderr and ends.
TEST(Programs, TerminalWithoutARuntimeFolderOfItsOwnSaysWhy) {
  std::string pattern = (std::filesystem::temp_directory_path() / "programs_test_XXXXXX").string();
  ASSERT_TRUE(mkdtemp(pattern.data()));
  const std::string shared = pattern + "/run", data = pattern + "/data";
  std::filesystem::create_directories(shared);
  std::filesystem::create_directories(data);
  std::filesystem::permissions(shared, std::filesystem::perms::all | std::filesystem::perms::sticky_bit);
  std::ofstream(data + "/Run") << "not a folder";
  const char* was = std::getenv("XDG_RUNTIME_DIR");
  const std::string saved = was ? was : "";
  setenv("XDG_RUNTIME_DIR", shared.c_str(), 1);
  const Outcome r = RunProgram("miratholm", {"--headless", "--data", data});
  if (was) setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
  else unsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("no runtime folder of this user's own"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(shared + " may be written by other users"), std::string::npos) << r.err;
  std::error_code ec;
  std::filesystem::remove_all(pattern, ec);
}

// The simulated market's help names symbols the way it knows them: each example is served.
TEST(Programs, TheMarketsHelpExamplesAreItsOwnSymbols) {
  const Outcome help = RunProgram("sim-market", {"--help"});
  const size_t from = help.out.find("such as "), to = help.out.find(" (--list)");
  ASSERT_NE(from, std::string::npos) << help.out;
  ASSERT_NE(to, std::string::npos) << help.out;
  std::vector<std::string> examples;
  std::stringstream list(help.out.substr(from + 8, to - from - 8));
  for (std::string id; std::getline(list, id, ',');) examples.push_back(id.substr(id.find_first_not_of(' ')));
  ASSERT_GE(examples.size(), 3u);
  for (const std::string& id : examples) {
    const Outcome r = RunProgram("sim-market", {id});
    EXPECT_EQ(r.code, 0) << id;
    EXPECT_EQ(r.err.find("unknown symbol"), std::string::npos) << id << ": " << r.err;
    EXPECT_EQ(r.out.rfind(id + " ", 0), 0u) << id << ": " << r.out.substr(0, 80);
  }
}

// The terminal on a fresh data root: seeded with its default files, it paints its main frame,
// writes the screenshot, exits cleanly, leaves no lock held, and starts again.
TEST(Programs, TerminalRunsHeadlessOnAFreshDataRoot) {
  std::string pattern = (std::filesystem::temp_directory_path() / "programs_test_XXXXXX").string();
  ASSERT_TRUE(mkdtemp(pattern.data()));
  std::string data = pattern + "/data", shot = pattern + "/shot.png";
  for (int round = 0; round < 2; ++round) {
    std::filesystem::remove(shot);
    Outcome r = RunProgram("miratholm", {"--headless", "--screenshot", shot, "--data", data});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(std::filesystem::exists(data + "/gox.ini"));
    std::ifstream png(shot, std::ios::binary);
    char magic[4] = {};
    png.read(magic, 4);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
  }
  Outcome bad = RunProgram("miratholm", {"/NoSuchSwitch"});
  EXPECT_EQ(bad.code, 2);
  EXPECT_NE(bad.err.find("/NoSuchSwitch"), std::string::npos) << bad.err;
  std::error_code ec;
  std::filesystem::remove_all(pattern, ec);
}

}  // namespace
