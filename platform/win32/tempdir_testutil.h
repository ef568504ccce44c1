// Test support: a fresh private folder under the system's temporary folder ($TMPDIR, else /tmp).
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace gox::test {

// Creates a new folder (0700) named prefix followed by random characters; empty when it cannot.
inline std::string MakeTempDir(const std::string& prefix) {
  std::error_code ec;
  std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  if (ec) return std::string();
  std::string pattern = (base / (prefix + "XXXXXX")).string();
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  return mkdtemp(buf.data()) ? std::string(buf.data()) : std::string();
}

}  // namespace gox::test
