// Test support: a fixture that gives each test its own data root, registry folder and runtime
// folder under one temporary folder (removed afterwards), so tests never touch the user's files
// and never see each other's.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/tempdir_testutil.h"

namespace mira::test {

class TempHomeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base_ = gox::test::MakeTempDir("mira-common-");
    ASSERT_FALSE(base_.empty());
    root_ = base_ + "/home";
    std::filesystem::create_directories(root_);
    std::filesystem::create_directories(base_ + "/config");
    std::filesystem::create_directories(base_ + "/run");
    Set("MIRATHOLM_HOME", root_);
    Set("XDG_CONFIG_HOME", base_ + "/config");
    Set("XDG_RUNTIME_DIR", base_ + "/run");
  }
  void TearDown() override {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second.first) setenv(it->first.c_str(), it->second.second.c_str(), 1);
      else unsetenv(it->first.c_str());
    }
    std::error_code ec;
    std::filesystem::remove_all(base_, ec);
  }
  // The Windows name of a POSIX path ("Z:\tmp\...").
  static std::string Win(const std::string& posix) {
    std::string w = "Z:" + posix;
    for (char& c : w)
      if (c == '/') c = '\\';
    return w;
  }
  static std::string ReadFile(const std::string& posix) {
    std::ifstream f(posix, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
  }
  static void WriteFile(const std::string& posix, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(posix).parent_path());
    std::ofstream f(posix, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), (std::streamsize)bytes.size());
  }

  std::string base_;
  std::string root_;  // the data root (POSIX): "C:\" of the program

 private:
  void Set(const char* name, const std::string& value) {
    const char* old = getenv(name);
    saved_.push_back({name, {old != nullptr, old ? old : ""}});
    setenv(name, value.c_str(), 1);
  }
  std::vector<std::pair<std::string, std::pair<bool, std::string>>> saved_;
};

}  // namespace mira::test
