// Start-up of the terminal against the platform's own showcase: each run is a fresh process
// started with --headless --screenshot FILE in a private data root, registry and runtime folder.
// first_frame_ms: from the start to the screenshot's file appearing (it is written once the first
// main frame has painted); exit_ms: from the start to the process's exit. BM_MiratholmIdleCpu:
// the terminal left alone after its start (its simulated market and peers running inside it),
// cpu_percent of one core over ten seconds. BM_MiratholmStartSteps: the resident memory and the
// threads at the first frame and once started, and the start's steps as the program's log times
// them, beside platform-demo's resident memory and the simulated market's own share of it.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "sim/market/SimSharedMarket.h"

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

// One program started headless in its own sandbox, run after run.
class HeadlessRun {
 public:
  explicit HeadlessRun(const char* program) : exe_(BinDir() + "/" + program), shot_(box_.root + "/shot.png") {
    for (char** e = environ; *e; ++e) {
      std::string v = *e;
      for (const char* drop : {"MIRATHOLM_HOME=", "XDG_CONFIG_HOME=", "XDG_RUNTIME_DIR=", "XDG_DATA_HOME=", "DISPLAY="})
        if (v.rfind(drop, 0) == 0) v.clear();
      if (!v.empty()) env_.push_back(v);
    }
    env_.push_back("MIRATHOLM_HOME=" + box_.root + "/home");
    env_.push_back("XDG_CONFIG_HOME=" + box_.root + "/config");
    env_.push_back("XDG_RUNTIME_DIR=" + box_.root + "/run");
    env_.push_back("XDG_DATA_HOME=" + box_.root + "/data");
    args_ = {exe_, "--headless", "--screenshot", shot_};
  }

  // One start to its exit: false when it cannot start or fails; firstMs is the start to the
  // screenshot's file appearing, exitMs to the exit.
  bool Once(double* firstMs, double* exitMs) {
    std::vector<char*> envp, argv;
    for (std::string& v : env_) envp.push_back(v.data());
    envp.push_back(nullptr);
    for (std::string& a : args_) argv.push_back(a.data());
    argv.push_back(nullptr);
    fs::remove(shot_);
    auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, exe_.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) return false;
    struct stat st;
    int status = 0;
    bool exited = false;
    while (stat(shot_.c_str(), &st) != 0) {
      if (waitpid(pid, &status, WNOHANG) == pid) {
        exited = true;
        break;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    auto first = std::chrono::steady_clock::now();
    if (!exited) waitpid(pid, &status, 0);
    auto end = std::chrono::steady_clock::now();
    *firstMs = std::chrono::duration<double, std::milli>(first - start).count();
    *exitMs = std::chrono::duration<double, std::milli>(end - start).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

  // One start sampled as it goes: the resident memory (kB) and threads at the last look before
  // the screenshot's file appeared (the first frame), then, with settleS > 0, the same settleS
  // seconds after it (the screenshot taken that late, the process left alone meanwhile).
  struct Sample {
    double firstMs = 0;
    long firstRssKb = 0, firstThreads = 0, settledRssKb = 0, settledThreads = 0;
  };
  bool Sampled(int settleS, Sample* out) {
    std::vector<std::string> args = {exe_, "--headless", "--screenshot", shot_};
    if (settleS > 0) args.insert(args.end(), {"--screenshot-delay", std::to_string(settleS)});
    std::vector<char*> envp, argv;
    for (std::string& v : env_) envp.push_back(v.data());
    envp.push_back(nullptr);
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    fs::remove(shot_);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, exe_.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) return false;
    const std::string status = "/proc/" + std::to_string(pid) + "/status";
    auto look = [&status](long* rssKb, long* threads) {
      std::ifstream in(status);
      std::string line;
      while (std::getline(in, line)) {
        if (line.rfind("VmRSS:", 0) == 0) *rssKb = std::atol(line.c_str() + 6);
        if (line.rfind("Threads:", 0) == 0) *threads = std::atol(line.c_str() + 8);
      }
    };
    struct stat st;
    int rc = 0;
    bool exited = false;
    long rss = 0, threads = 0;
    if (settleS > 0) {
      // The first frame is not told by a file here: the settled figures are what is asked.
      std::this_thread::sleep_for(std::chrono::milliseconds(settleS * 1000 - 200));
      look(&out->settledRssKb, &out->settledThreads);
    } else {
      while (stat(shot_.c_str(), &st) != 0) {
        if (waitpid(pid, &rc, WNOHANG) == pid) {
          exited = true;
          break;
        }
        look(&rss, &threads);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
      out->firstMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      out->firstRssKb = rss;
      out->firstThreads = threads;
    }
    if (!exited) waitpid(pid, &rc, 0);
    return WIFEXITED(rc) && WEXITSTATUS(rc) == 0;
  }

  // The steps of the last start as the program's log times them ("<step>\t\tTimeCost: <ms>"),
  // from its last "InitLogs" on.
  std::map<std::string, double> LastSteps() const {
    std::map<std::string, double> steps;
    std::error_code ec;
    std::string newest;
    fs::file_time_type when{};
    for (auto it = fs::recursive_directory_iterator(box_.root + "/home", ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      if (!it->is_regular_file(ec)) continue;
      std::ifstream in(it->path());
      std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if (text.find("InitLogs\t\tTimeCost") == std::string::npos) continue;
      if (newest.empty() || it->last_write_time(ec) > when) {
        newest = text;
        when = it->last_write_time(ec);
      }
    }
    const size_t from = newest.rfind("InitLogs\t\tTimeCost");
    if (from == std::string::npos) return steps;
    std::istringstream lines(newest.substr(newest.rfind('\n', from) == std::string::npos ? 0 : newest.rfind('\n', from)));
    std::string line;
    while (std::getline(lines, line)) {
      const size_t cost = line.find("\t\tTimeCost: ");
      if (cost == std::string::npos) continue;
      const size_t name = line.rfind("] ", cost);
      if (name == std::string::npos) continue;
      std::string step = line.substr(name + 2, cost - name - 2);
      if (step.find("Term") != std::string::npos || step.find("OnClose") != std::string::npos) break;
      for (char& c : step)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      steps[step] = std::atof(line.c_str() + cost + 12);
    }
    return steps;
  }

  // The processor time the program spends from settleS seconds after its start for windowS
  // seconds, in milliseconds (user and system); false when it cannot start or ends meanwhile.
  bool IdleCpu(int settleS, int windowS, double* cpuMs) {
    std::vector<std::string> args = {exe_, "--headless", "--screenshot", shot_, "--screenshot-delay",
                                     std::to_string(settleS + windowS + 30)};
    std::vector<char*> envp, argv;
    for (std::string& v : env_) envp.push_back(v.data());
    envp.push_back(nullptr);
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, exe_.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) return false;
    auto ticks = [pid]() -> long long {
      std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
      std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      size_t close = text.rfind(')');  // the name may hold spaces
      if (close == std::string::npos) return -1;
      std::istringstream fields(text.substr(close + 2));
      std::string f;
      long long utime = 0, stime = 0;
      for (int i = 3; i <= 15 && fields >> f; ++i) {  // fields 14 and 15: user and system time
        if (i == 14) utime = std::atoll(f.c_str());
        if (i == 15) stime = std::atoll(f.c_str());
      }
      return utime + stime;
    };
    std::this_thread::sleep_for(std::chrono::seconds(settleS));
    const long long before = ticks();
    std::this_thread::sleep_for(std::chrono::seconds(windowS));
    const long long after = ticks();
    int status = 0;
    const bool alive = waitpid(pid, &status, WNOHANG) == 0;
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    if (!alive || before < 0 || after < before) return false;
    *cpuMs = static_cast<double>(after - before) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
    return true;
  }

 private:
  Sandbox box_;
  std::string exe_, shot_;
  std::vector<std::string> env_, args_;
};

// The simulated market the terminal hosts in its own process (its local peers' market, gox.ini's
// LocalServer "seed=1;speed=1"), built and played alone in a child process of its own: its
// resident memory and heap once built (its universe, history and day set up: what it holds at the
// terminal's first frame, its replay of the day having barely begun) and once its day is played
// up to now (what it holds once the terminal has started).
struct MarketShare {
  double builtRssMb = 0, playedRssMb = 0, builtHeapMb = 0, playedHeapMb = 0;
};

long OwnRssKb() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

double HeapMb() {
  const struct mallinfo2 m = mallinfo2();  // every arena's allocated bytes and mapped blocks
  return static_cast<double>(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

bool MeasureMarketShare(MarketShare* out) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  const pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return false;
  }
  if (pid == 0) {
    close(fds[0]);
    const long rss0 = OwnRssKb();
    const double heap0 = HeapMb();
    std::shared_ptr<SimSharedMarket> market = SimSharedMarket::Acquire(1, 1.0);
    const long rss1 = OwnRssKb();
    const double heap1 = HeapMb();
    std::mutex mu;
    std::condition_variable cv;
    bool played = false;
    market->WhenPlayed([&] {
      std::lock_guard<std::mutex> lock(mu);
      played = true;
      cv.notify_all();
    });
    market->Play();
    {
      std::unique_lock<std::mutex> lock(mu);
      cv.wait(lock, [&] { return played; });
    }
    const long rss2 = OwnRssKb();
    const double heap2 = HeapMb();
    const double values[4] = {static_cast<double>(rss1 - rss0) / 1024, static_cast<double>(rss2 - rss0) / 1024,
                              heap1 - heap0, heap2 - heap0};
    const bool ok = rss0 > 0 && rss2 > 0 && write(fds[1], values, sizeof values) == static_cast<ssize_t>(sizeof values);
    _exit(ok ? 0 : 1);  // the market's threads are left running: the process ends here
  }
  close(fds[1]);
  double values[4] = {};
  size_t got = 0;
  while (got < sizeof values) {
    const ssize_t n = read(fds[0], reinterpret_cast<char*>(values) + got, sizeof values - got);
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (got != sizeof values || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
  *out = {values[0], values[1], values[2], values[3]};
  return true;
}

void RunHeadless(benchmark::State& state, const char* program) {
  HeadlessRun run(program);
  double firstTotal = 0, exitTotal = 0;
  for (auto _ : state) {
    double firstMs = 0, exitMs = 0;
    if (!run.Once(&firstMs, &exitMs)) {
      state.SkipWithError("the program failed");
      break;
    }
    firstTotal += firstMs;
    exitTotal += exitMs;
    state.SetIterationTime(exitMs / 1000);
  }
  if (state.iterations() > 0) {
    state.counters["first_frame_ms"] = firstTotal / static_cast<double>(state.iterations());
    state.counters["exit_ms"] = exitTotal / static_cast<double>(state.iterations());
  }
}

void BM_MiratholmHeadlessStart(benchmark::State& state) {
  RunHeadless(state, "miratholm");
  state.counters["goal_first_frame_ms"] = 300;
}
void BM_PlatformDemoHeadlessStart(benchmark::State& state) { RunHeadless(state, "platform-demo"); }

// Another program busy on the cores the benchmark runs on: one spinning child a core, at the
// same priority as the programs started, from its making to its end.
class Spinners {
 public:
  Spinners() {
    cpu_set_t set;
    CPU_ZERO(&set);
    const int n = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
    for (int i = 0; i < n; ++i) {
      const pid_t pid = fork();
      if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlives the benchmark
        volatile unsigned long spin = 0;
        for (;;) spin = spin + 1;
      }
      if (pid > 0) pids_.push_back(pid);
    }
  }
  ~Spinners() {
    for (pid_t pid : pids_) kill(pid, SIGKILL);
    for (pid_t pid : pids_) waitpid(pid, nullptr, 0);
  }
  Spinners(const Spinners&) = delete;
  Spinners& operator=(const Spinners&) = delete;

 private:
  std::vector<pid_t> pids_;
};

// The calling thread (and so the programs it starts) on every core of the machine, whatever the
// benchmark was pinned to, until its end.
class Unpinned {
 public:
  Unpinned() {
    CPU_ZERO(&was_);
    saved_ = sched_getaffinity(0, sizeof was_, &was_) == 0;
    cpu_set_t all;
    CPU_ZERO(&all);
    const long n = sysconf(_SC_NPROCESSORS_ONLN);
    for (long c = 0; c < n && c < CPU_SETSIZE; ++c) CPU_SET(static_cast<int>(c), &all);
    sched_setaffinity(0, sizeof all, &all);
  }
  ~Unpinned() {
    if (saved_) sched_setaffinity(0, sizeof was_, &was_);
  }
  Unpinned(const Unpinned&) = delete;
  Unpinned& operator=(const Unpinned&) = delete;

 private:
  cpu_set_t was_;
  bool saved_ = false;
};

// The two in turn, one start each an iteration, so that both see the same load; the ratio is
// the median of the iterations' ratios. The argument: 0 on the cores the benchmark is pinned to,
// 1 the same with a spinning program on each of them (Spinners), 2 on every core of the machine.
void BM_MiratholmAgainstPlatformDemo(benchmark::State& state) {
  std::unique_ptr<Spinners> load;
  std::unique_ptr<Unpinned> unpinned;
  if (state.range(0) == 1) load = std::make_unique<Spinners>();
  if (state.range(0) == 2) unpinned = std::make_unique<Unpinned>();
  HeadlessRun terminal("miratholm"), demo("platform-demo");
  std::vector<double> ratios, firsts, demos;
  for (auto _ : state) {
    double first = 0, demoFirst = 0, exitMs = 0, demoExit = 0;
    if (!terminal.Once(&first, &exitMs) || !demo.Once(&demoFirst, &demoExit)) {
      state.SkipWithError("a program failed");
      break;
    }
    firsts.push_back(first);
    demos.push_back(demoFirst);
    ratios.push_back(first / demoFirst);
    state.SetIterationTime((exitMs + demoExit) / 1000);
  }
  if (ratios.empty()) return;
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  state.counters["first_frame_ms"] = median(firsts);
  state.counters["demo_first_frame_ms"] = median(demos);
  state.counters["ratio"] = median(ratios);
  state.counters["goal_first_frame_ms"] = 300;
  state.counters["goal_ratio"] = 1.5;
}

// The terminal's resident memory and threads at its first frame and three seconds after it, the
// steps of its start as its log times them (medians of the iterations), and platform-demo's
// resident memory at its first frame, all headless and before any web view opens. Beside them the
// simulated market's own share (MeasureMarketShare) and the terminal's resident memory less it,
// each iteration's difference: a terminal against a real exchange hosts no market.
void BM_MiratholmStartSteps(benchmark::State& state) {
  HeadlessRun terminal("miratholm"), demo("platform-demo");
  std::vector<double> rssFirst, rssSettled, threadsFirst, threadsSettled, demoRss;
  std::vector<double> marketBuilt, marketPlayed, heapBuilt, heapPlayed, firstLessMarket, settledLessMarket;
  std::map<std::string, std::vector<double>> steps;
  for (auto _ : state) {
    HeadlessRun::Sample first, settled, demoFirst;
    MarketShare market;
    if (!terminal.Sampled(0, &first) || !terminal.Sampled(3, &settled) || !demo.Sampled(0, &demoFirst)) {
      state.SkipWithError("a program failed");
      break;
    }
    if (!MeasureMarketShare(&market)) {
      state.SkipWithError("the simulated market could not be measured");
      break;
    }
    marketBuilt.push_back(market.builtRssMb);
    marketPlayed.push_back(market.playedRssMb);
    heapBuilt.push_back(market.builtHeapMb);
    heapPlayed.push_back(market.playedHeapMb);
    firstLessMarket.push_back(static_cast<double>(first.firstRssKb) / 1024 - market.builtRssMb);
    settledLessMarket.push_back(static_cast<double>(settled.settledRssKb) / 1024 - market.playedRssMb);
    rssFirst.push_back(static_cast<double>(first.firstRssKb) / 1024);
    threadsFirst.push_back(static_cast<double>(first.firstThreads));
    rssSettled.push_back(static_cast<double>(settled.settledRssKb) / 1024);
    threadsSettled.push_back(static_cast<double>(settled.settledThreads));
    demoRss.push_back(static_cast<double>(demoFirst.firstRssKb) / 1024);
    for (const auto& [name, ms] : terminal.LastSteps()) steps[name].push_back(ms);
    state.SetIterationTime((first.firstMs + 3000) / 1000);
  }
  if (rssFirst.empty()) return;
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  state.counters["rss_first_frame_mb"] = median(rssFirst);
  state.counters["threads_first_frame"] = median(threadsFirst);
  state.counters["rss_settled_mb"] = median(rssSettled);
  state.counters["threads_settled"] = median(threadsSettled);
  state.counters["demo_rss_mb"] = median(demoRss);
  state.counters["goal_rss_mb"] = 80;
  state.counters["market_first_frame_mb"] = median(marketBuilt);
  state.counters["market_settled_mb"] = median(marketPlayed);
  state.counters["market_heap_first_frame_mb"] = median(heapBuilt);
  state.counters["market_heap_settled_mb"] = median(heapPlayed);
  state.counters["rss_first_frame_less_market_mb"] = median(firstLessMarket);
  state.counters["rss_settled_less_market_mb"] = median(settledLessMarket);
  for (const auto& [name, ms] : steps) state.counters["step_" + name + "_ms"] = median(ms);
}

void BM_MiratholmIdleCpu(benchmark::State& state) {
  HeadlessRun run("miratholm");
  constexpr int kSettleS = 30, kWindowS = 10;
  double total = 0;
  for (auto _ : state) {
    double cpuMs = 0;
    if (!run.IdleCpu(kSettleS, kWindowS, &cpuMs)) {
      state.SkipWithError("the program failed");
      break;
    }
    total += cpuMs;
    state.SetIterationTime(cpuMs / 1000);
  }
  if (state.iterations() > 0) {
    state.counters["cpu_percent"] = total / static_cast<double>(state.iterations()) / (kWindowS * 10.0);
    state.counters["goal_cpu_percent"] = 1;
  }
}

BENCHMARK(BM_MiratholmIdleCpu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MiratholmHeadlessStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_PlatformDemoHeadlessStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_MiratholmAgainstPlatformDemo)
    ->ArgName("load")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(11);
BENCHMARK(BM_MiratholmStartSteps)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
