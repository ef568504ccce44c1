// The folder watcher: file and folder changes of the watched folder reach the window as their
// kinds, a re-armed watcher follows its new folder, and stopping ends the thread.
#include "miratholm/frame/FolderWatcher.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <thread>

#include "platform/user/user_testutil.h"
#include "platform/win32/pathmap.h"

namespace {

class FolderWatcherTest : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    window_ = Top();
    base_ = GetDataRoot() + "/watch";
    ::mkdir(base_.c_str(), 0700);
    ::mkdir((base_ + "/a").c_str(), 0700);
    ::mkdir((base_ + "/b").c_str(), 0700);
  }
  // The kinds posted until every expected one came (the deadline only ends a broken run).
  std::set<WPARAM> Collect(const std::set<WPARAM>& expected) {
    std::set<WPARAM> got;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (got != expected && std::chrono::steady_clock::now() < deadline) {
      MSG m;
      while (::PeekMessageA(&m, window_, kMsgFolderChanged, kMsgFolderChanged, PM_REMOVE)) got.insert(m.wParam);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return got;
  }
  void Settle() {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    MSG m;
    while (::PeekMessageA(&m, window_, kMsgFolderChanged, kMsgFolderChanged, PM_REMOVE)) {
    }
  }
  HWND window_ = nullptr;
  std::string base_;
};

TEST_F(FolderWatcherTest, ChangesOfTheWatchedFolderArriveByKindAndFollowARearm) {
  CFolderWatcher w;
  w.Stop();  // never started: nothing happens
  w.m_hTarget = window_;
  w.m_strFolder = WinPathFromPosix(base_ + "/a").c_str();
  w.Start();
  ASSERT_TRUE(w.IsRunning());
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::ofstream(base_ + "/a/x.log") << "1";
  EXPECT_EQ(Collect({kFolderChangeFileName, kFolderChangeContents}),
            (std::set<WPARAM>{kFolderChangeFileName, kFolderChangeContents}));
  ::mkdir((base_ + "/a/sub").c_str(), 0700);
  EXPECT_EQ(Collect({kFolderChangeDirName}), (std::set<WPARAM>{kFolderChangeDirName}));

  // Re-armed on b: a's changes no longer count.
  w.m_strFolder = WinPathFromPosix(base_ + "/b").c_str();
  w.Rearm();
  Settle();
  std::ofstream(base_ + "/a/y.log") << "2";
  std::ofstream(base_ + "/b/z.log") << "3";
  std::rename((base_ + "/b/z.log").c_str(), (base_ + "/b/w.log").c_str());
  EXPECT_EQ(Collect({kFolderChangeFileName, kFolderChangeContents}),
            (std::set<WPARAM>{kFolderChangeFileName, kFolderChangeContents}));
  w.Stop();
  EXPECT_FALSE(w.IsRunning());
  Settle();
  std::ofstream(base_ + "/b/v.log") << "4";
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  MSG m;
  EXPECT_FALSE(::PeekMessageA(&m, window_, kMsgFolderChanged, kMsgFolderChanged, PM_REMOVE));

  EXPECT_TRUE(IsExistingFolder(WinPathFromPosix(base_ + "/b").c_str()));
  EXPECT_FALSE(IsExistingFolder(WinPathFromPosix(base_ + "/b/w.log").c_str()));
  EXPECT_FALSE(IsExistingFolder(WinPathFromPosix(base_ + "/missing").c_str()));
}

}  // namespace
