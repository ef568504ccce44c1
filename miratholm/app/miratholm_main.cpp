// miratholm: the trading terminal.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "miratholm/app/GoxApp.h"
#include "platform/display/display.h"

int main(int argc, char** argv) {
  CAppCommandLine cmd = ParseAppCommandLine(argc, argv);
  // Help and version are answered before the error is looked at, so when the parser reports both,
  // the text is printed and the exit code is still 0.
  if (cmd.help) {
    std::fputs(AppUsage(), stdout);
    return 0;
  }
  if (cmd.version) {
    std::fputs(AppVersionLine().c_str(), stdout);
    return 0;
  }
  if (!cmd.error.empty()) {
    std::fprintf(stderr, "miratholm: %s (miratholm --help)\n", cmd.error.c_str());
    return 2;
  }
  // The final 1 overwrites, so a folder given on the command line wins over a MIRATHOLM_HOME
  // inherited from the environment.
  if (!cmd.dataDir.empty()) setenv("MIRATHOLM_HOME", cmd.dataDir.c_str(), 1);
  // Without its string tables the program has no menus, titles or messages: it says where it
  // looked instead of starting half-way.
  const std::string resources = FindResourcesDir();
  std::error_code ec;
  // With ec passed, a path that cannot be examined yields false instead of an exception and takes
  // the same exit.
  if (!std::filesystem::is_regular_file(resources + "/strings/zh-TW.txt", ec)) {
    std::fprintf(stderr,
                 "miratholm: cannot find the program's resources (no strings/zh-TW.txt in %s); set "
                 "MIRATHOLM_RESOURCES to the folder that holds them\n",
                 resources.c_str());
    return 1;
  }
  DisplayInit(argc, argv);
  int code;
  {
    // The inner block destroys the application object before DisplayShutdown runs.
    CgoxApp app;
    if (app.InitInstance(cmd, std::vector<std::string>(argv, argv + argc))) {
      code = app.Run();
      app.ExitInstance();
    } else {
      // Read before ExitInstance, which also runs after a failed start.
      code = app.ExitCode();
      app.ExitInstance();
    }
    if (!app.Console().empty()) std::printf("%s\n", app.Console().c_str());
  }
  DisplayShutdown();
  return code;
}
