// A folder of the target's own under the system's temporary folder, made on first use and
// removed when the process ends: the targets never touch the user's files, whoever runs them.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzztemp {

inline const std::filesystem::path& Folder() {
  static const std::filesystem::path* folder = [] {
    std::string dir = (std::filesystem::temp_directory_path() / "fuzz-XXXXXX").string();
    if (!mkdtemp(dir.data())) std::abort();
    auto* p = new std::filesystem::path(dir);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(Folder(), ec);
    });
    return p;
  }();
  return *folder;
}

}  // namespace fuzztemp
