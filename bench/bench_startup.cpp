// Start-up of the terminal against the platform's own showcase: each run is a fresh process
// started with --headless --screenshot FILE in a private data root, registry and runtime folder.
// first_frame_ms: from the start to the screenshot's file appearing (it is written once the first
// main frame has painted); exit_ms: from the start to the process's exit.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string BinDir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string(".") : exe.parent_path().string();
}

struct Sandbox {
  std::string root;
  Sandbox() {
    std::string pattern = (fs::temp_directory_path() / "bench_startup_XXXXXX").string();
    root = mkdtemp(pattern.data()) ? pattern : std::string();
    for (const char* d : {"/home", "/config", "/run", "/data"}) fs::create_directories(root + d);
    fs::permissions(root + "/run", fs::perms::owner_all);
  }
  ~Sandbox() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

void RunHeadless(benchmark::State& state, const char* program) {
  Sandbox box;
  std::string exe = BinDir() + "/" + program;
  std::string shot = box.root + "/shot.png";
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string v = *e;
    for (const char* drop : {"MIRATHOLM_HOME=", "XDG_CONFIG_HOME=", "XDG_RUNTIME_DIR=", "XDG_DATA_HOME=", "DISPLAY="})
      if (v.rfind(drop, 0) == 0) v.clear();
    if (!v.empty()) env.push_back(v);
  }
  env.push_back("MIRATHOLM_HOME=" + box.root + "/home");
  env.push_back("XDG_CONFIG_HOME=" + box.root + "/config");
  env.push_back("XDG_RUNTIME_DIR=" + box.root + "/run");
  env.push_back("XDG_DATA_HOME=" + box.root + "/data");
  std::vector<char*> envp;
  for (std::string& v : env) envp.push_back(v.data());
  envp.push_back(nullptr);
  std::string a1 = "--headless", a2 = "--screenshot";
  std::vector<char*> argv{exe.data(), a1.data(), a2.data(), shot.data(), nullptr};
  double firstTotal = 0, exitTotal = 0;
  for (auto _ : state) {
    fs::remove(shot);
    auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) {
      state.SkipWithError("cannot start the program");
      break;
    }
    struct stat st;
    int status = 0;
    bool exited = false;
    while (stat(shot.c_str(), &st) != 0) {
      if (waitpid(pid, &status, WNOHANG) == pid) {
        exited = true;
        break;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    auto first = std::chrono::steady_clock::now();
    if (!exited) waitpid(pid, &status, 0);
    auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the program failed");
      break;
    }
    double exitS = std::chrono::duration<double>(end - start).count();
    firstTotal += std::chrono::duration<double>(first - start).count() * 1000;
    exitTotal += exitS * 1000;
    state.SetIterationTime(exitS);
  }
  if (state.iterations() > 0) {
    state.counters["first_frame_ms"] = firstTotal / static_cast<double>(state.iterations());
    state.counters["exit_ms"] = exitTotal / static_cast<double>(state.iterations());
  }
}

void BM_MiratholmHeadlessStart(benchmark::State& state) {
  RunHeadless(state, "miratholm");
  state.counters["goal_first_frame_ms"] = 1000;
}
void BM_PlatformDemoHeadlessStart(benchmark::State& state) { RunHeadless(state, "platform-demo"); }

BENCHMARK(BM_MiratholmHeadlessStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_PlatformDemoHeadlessStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
