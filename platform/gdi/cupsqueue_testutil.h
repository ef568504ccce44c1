// A CUPS daemon of a test's own: its folders in a temporary folder, listening only on a unix
// socket there, with one default raw queue "testq" (printer-info "Test queue") whose backend
// copies each job to <folder>/out/<job>.pdf. libcups is pointed at it while it runs.
#pragma once
#include <cups/cups.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "platform/win32/tempdir_testutil.h"

namespace gox::test {

class PrivateCups {
 public:
  PrivateCups() = default;
  PrivateCups(const PrivateCups&) = delete;
  PrivateCups& operator=(const PrivateCups&) = delete;
  ~PrivateCups() { Stop(); }

  // Starts the daemon; false (and why) when it cannot run on this machine.
  bool Start(std::string* why) {
    const char* cupsd = "/usr/sbin/cupsd";
    const char* exec = "/usr/lib/cups/daemon/cups-exec";
    if (::access(cupsd, X_OK) != 0 || ::access(exec, X_OK) != 0) {
      *why = "the CUPS daemon is not installed";
      return false;
    }
    dir_ = MakeTempDir("cups_queue_");
    ::chmod(dir_.c_str(), 0755);  // a root daemon hands work to its own user
    for (const char* sub : {"conf", "spool", "cache", "state", "log", "temp", "out", "bin", "bin/backend", "bin/daemon",
                            "bin/filter"})
      std::filesystem::create_directories(dir_ + "/" + sub);
    ::chmod((dir_ + "/out").c_str(), 0777);
    socket_ = dir_ + "/cups.sock";
    WriteFile(dir_ + "/conf/cupsd.conf", "Listen " + socket_ +
                                            "\nLogLevel warn\n<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                            "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n");
    WriteFile(dir_ + "/conf/cups-files.conf",
              "ServerRoot " + dir_ + "/conf\nRequestRoot " + dir_ + "/spool\nCacheDir " + dir_ + "/cache\nStateDir " + dir_ +
                  "/state\nTempDir " + dir_ + "/temp\nServerBin " + dir_ + "/bin\nErrorLog " + dir_ +
                  "/log/error_log\nAccessLog " + dir_ + "/log/access_log\nPageLog " + dir_ + "/log/page_log\n");
    WriteFile(dir_ + "/conf/printers.conf", "<DefaultPrinter testq>\nInfo Test queue\nDeviceURI tofile:" + dir_ +
                                                "/out\nState Idle\nAccepting Yes\n</DefaultPrinter>\n");
    WriteFile(dir_ + "/bin/backend/tofile",
              "#!/bin/sh\n[ $# -eq 0 ] && { echo 'direct tofile \"Unknown\" \"File\"'; exit 0; }\n"
              "out=\"${DEVICE_URI#tofile:}/$1.pdf\"\nif [ -n \"$6\" ]; then cat \"$6\" > \"$out.part\"; else cat > \"$out.part\"; fi\n"
              "mv \"$out.part\" \"$out\"\n",
              0700);
    std::filesystem::create_symlink(exec, dir_ + "/bin/daemon/cups-exec");
    pid_ = ::fork();
    if (pid_ == 0) {
      const std::string conf = dir_ + "/conf/cupsd.conf", files = dir_ + "/conf/cups-files.conf";
      const std::string log = dir_ + "/log/out";
      FILE* f = std::freopen(log.c_str(), "w", stderr);
      (void)f;
      ::execl(cupsd, cupsd, "-f", "-c", conf.c_str(), "-s", files.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    if (!WaitFor([&] { return ::access(socket_.c_str(), F_OK) == 0; }, 15)) {
      *why = "the CUPS daemon did not start: " + Slurp(dir_ + "/log/out") + Slurp(dir_ + "/log/error_log");
      return false;
    }
    // libcups keeps the server it first found for the process: each daemon names its own.
    ::setenv("CUPS_SERVER", socket_.c_str(), 1);
    cupsSetServer(socket_.c_str());
    return true;
  }
  void Stop() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      int status = 0;
      ::waitpid(pid_, &status, 0);
      pid_ = -1;
      ::unsetenv("CUPS_SERVER");
      cupsSetServer(nullptr);
    }
  }
  // The first job's file once the backend has written it (empty after 20 seconds without one).
  std::string PrintedFile() {
    std::string found;
    WaitFor(
        [&] {
          for (const auto& e : std::filesystem::directory_iterator(dir_ + "/out"))
            if (e.path().extension() == ".pdf") found = e.path().string();
          return !found.empty();
        },
        20);
    return found;
  }
  std::string ErrorLog() const { return Slurp(dir_ + "/log/error_log"); }
  const std::string& Folder() const { return dir_; }

  static std::string Slurp(const std::string& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
  }
  // The text pdftotext reads from a PDF; empty (and why) when the tool is missing or fails.
  static std::string PdfText(const std::string& pdf, std::string* why) {
    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) {
      *why = "pdftotext (poppler-utils) is not installed";
      return {};
    }
    if (std::system(("pdftotext -enc UTF-8 '" + pdf + "' '" + pdf + ".txt'").c_str()) != 0) {
      *why = "pdftotext failed";
      return {};
    }
    return Slurp(pdf + ".txt");
  }

 private:
  static void WriteFile(const std::string& p, const std::string& text, mode_t mode = 0644) {
    std::ofstream(p) << text;
    ::chmod(p.c_str(), mode);
  }
  static bool WaitFor(const std::function<bool()>& done, int seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return done();
  }

  std::string dir_, socket_;
  pid_t pid_ = -1;
};

}  // namespace gox::test
