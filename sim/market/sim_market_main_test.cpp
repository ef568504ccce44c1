// The sim-market program as a user meets it: answers, refusals and exit codes.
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

// A fresh folder under the system's temporary folder.
std::string MakeTempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "sim_market_cli_XXXXXX").string();
  return mkdtemp(pattern.data()) ? pattern : std::string();
}

// Runs the built program with its output in files (no pipe to fill up).
Outcome SimMarket(const std::vector<std::string>& args) {
  const char* bin = std::getenv("GOX_BINARY_DIR");
  std::string exe = std::string(bin ? bin : ".") + "/bin/sim-market";
  std::string dir = MakeTempDir();
  std::string outPath = dir + "/out", errPath = dir + "/err";
  Outcome r;
  pid_t pid = fork();
  if (pid == 0) {
    if (!freopen(outPath.c_str(), "w", stdout) || !freopen(errPath.c_str(), "w", stderr)) _exit(127);
    std::vector<char*> argv{exe.data()};
    std::vector<std::string> copy = args;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(exe.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) r.code = WEXITSTATUS(status);
  auto slurp = [](const std::string& p) {
    std::ifstream f(p);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  };
  r.out = slurp(outPath);
  r.err = slurp(errPath);
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return r;
}

size_t Lines(const std::string& s) {
  size_t n = 0;
  for (char c : s) n += c == '\n';
  return n;
}

TEST(SimMarketProgram, HelpIsAnAnswerAndBadValuesAreRefusedWithAReason) {
  Outcome help = SimMarket({"--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("usage: sim-market"), std::string::npos);
  EXPECT_EQ(help.err, "");

  struct Case {
    std::vector<std::string> args;
    const char* reason;  // in the one line on stderr
  } cases[] = {
      {{"--time", "25:99", "2330.TW"}, "--time 25:99"},
      {{"--time", "9:5x", "2330.TW"}, "--time 9:5x"},
      {{"--seed", "x", "2330.TW"}, "--seed x"},
      {{"--seed", "-1", "2330.TW"}, "--seed -1"},
      {{"--freq", "year", "2330.TW"}, "--freq year"},
      {{"--bars", "abc", "2330.TW"}, "--bars abc"},
      {{"--ticks", "-5", "2330.TW"}, "--ticks -5"},
      {{"--date", "20240608", "2330.TW"}, "weekend"},  // a Saturday
      {{"--date", "20240230", "2330.TW"}, "--date 20240230"},
      {{"--date", "20240603", "--replay", "rec"}, "--date does not go with --replay"},
      {{"--bogus"}, "unknown option --bogus"},
      {{"--seed"}, "--seed needs a value"},
  };
  for (const Case& c : cases) {
    Outcome r = SimMarket(c.args);
    EXPECT_EQ(r.code, 2) << c.reason;
    EXPECT_EQ(r.out, "") << c.reason;
    EXPECT_EQ(Lines(r.err), 1u) << r.err;
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("--help"), std::string::npos) << r.err;
  }
  // Good values still play.
  Outcome ok = SimMarket({"--date", "20240604", "--time", "09:05", "--ticks", "0", "--bars", "1", "--freq", "week", "2330.TW"});
  EXPECT_EQ(ok.code, 0) << ok.err;
  EXPECT_EQ(ok.out.rfind("2330.TW ", 0), 0u) << ok.out;
}

TEST(SimMarketProgram, UnknownSymbolsHintAtTheMarketSuffix) {
  Outcome r = SimMarket({"2330"});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("did you mean 2330.TW?"), std::string::npos) << r.err;
  r = SimMarket({"NOSUCH"});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("suffix"), std::string::npos) << r.err;
}

// Names are UTF-8 and Chinese characters take two columns: the column after the name starts at
// the same place on every line.
TEST(SimMarketProgram, ListColumnsAlignByDisplayWidth) {
  Outcome r = SimMarket({"--list"});
  ASSERT_EQ(r.code, 0) << r.err;
  std::istringstream lines(r.out);
  std::string line;
  int rows = 0;
  int column = -1;
  while (std::getline(lines, line)) {
    size_t at = line.find(" exch ");
    ASSERT_NE(at, std::string::npos) << line;
    int width = 0;  // display columns before " exch "
    for (size_t i = 0; i < at;) {
      unsigned char c = static_cast<unsigned char>(line[i]);
      size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
      width += n == 3 ? 2 : 1;  // the names' CJK characters are three bytes, two columns
      i += n;
    }
    if (column < 0) column = width;
    EXPECT_EQ(width, column) << line;
    ++rows;
  }
  EXPECT_GT(rows, 100);
}

}  // namespace
