// Test support for the kernel services: a private data root, config and runtime folder per
// test, and child processes of the test program itself for the cross-process cases.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/codepage.h"
#include "platform/win32/kernel.h"

namespace gox::test {

// Each test gets fresh MIRATHOLM_HOME (also the current folder), XDG_CONFIG_HOME and
// XDG_RUNTIME_DIR under one temporary folder, removed afterwards.
class KernelTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // POSIX paths.
  std::string root_;     // the data root
  std::string config_;   // XDG_CONFIG_HOME
  std::string base_;
  // Creates a file (and its folders) under the data root; rel uses '/'.
  void MakeFile(const std::string& rel, const std::string& content = "x");
  std::string ReadPosix(const std::string& path);

 private:
  std::string oldCwd_;
  std::vector<std::pair<std::string, std::string>> oldEnv_;
};

// The test program's own path, for starting it as a child in a role.
std::string SelfExe();
// Starts this test program as a child running `role` (see childroles_test.cpp) with extra
// arguments; returns its process handle, and its stdout read end when wantOutput.
HANDLE StartChild(const std::string& role, const std::vector<std::string>& args, HANDLE* stdoutRead,
                  HANDLE stdinRead = nullptr);
// Reads everything from a pipe until the writer closes it.
std::string ReadAllFrom(HANDLE h);
// Reads one line ('\n' ended) from a pipe; false at the end.
bool ReadLine(HANDLE h, std::string* line);

}  // namespace gox::test
