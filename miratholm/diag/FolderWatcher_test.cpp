// The folder watcher: file and folder changes of the watched folder reach the window as their
// kinds, a re-armed watcher follows its new folder, and stopping ends the thread.
#include "miratholm/diag/FolderWatcher.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <functional>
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
  // The kinds posted until every expected one came; poke makes a change again now and then, for
  // a watcher thread that is slow to (re)arm (the deadline only ends a broken run).
  std::set<WPARAM> Collect(const std::set<WPARAM>& expected, const std::function<void(int)>& poke = {}) {
    std::set<WPARAM> got;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int round = 0; got != expected && std::chrono::steady_clock::now() < deadline; ++round) {
      if (poke && round % 40 == 0) poke(round / 40);
      MSG m;
      while (::PeekMessageA(&m, window_, kMsgFolderChanged, kMsgFolderChanged, PM_REMOVE)) Take(m, got);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return got;
  }
  // Makes a mark in the watched folder (a new sub-folder) and takes every message until the
  // mark's came: the watcher reports one folder's changes in the order they happened, so by then
  // every earlier change was reported. The kinds taken, the mark's included.
  std::set<WPARAM> UntilMark(const char* folder) {
    static int marks = 0;  // a new name each time, in a data root the repeats share too
    std::set<WPARAM> got;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int round = 0; !got.count(kFolderChangeDirName) && std::chrono::steady_clock::now() < deadline; ++round) {
      if (round % 40 == 0) ::mkdir((base_ + "/" + folder + "/mark" + std::to_string(marks++)).c_str(), 0700);
      MSG m;
      while (::PeekMessageA(&m, window_, kMsgFolderChanged, kMsgFolderChanged, PM_REMOVE)) Take(m, got);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return got;
  }
  void Drain() {
    MSG m;
    std::set<WPARAM> got;
    while (::PeekMessageA(&m, window_, kMsgFolderChanged, kMsgFolderChanged, PM_REMOVE)) Take(m, got);
  }
  // As the log viewer does: each message handled is taken, so the next change of its kind comes.
  void Take(const MSG& m, std::set<WPARAM>& got) {
    got.insert(m.wParam);
    if (watcher_) watcher_->Taken(m.wParam);
  }
  CFolderWatcher* watcher_ = nullptr;
  HWND window_ = nullptr;
  std::string base_;
};

TEST_F(FolderWatcherTest, ChangesOfTheWatchedFolderArriveByKindAndFollowARearm) {
  CFolderWatcher w;
  watcher_ = &w;
  w.Stop();  // never started: nothing happens
  w.m_hTarget = window_;
  w.m_strFolder = WinPathFromPosix(base_ + "/a").c_str();
  w.Start();
  ASSERT_TRUE(w.IsRunning());
  const std::set<WPARAM> fileChanges{kFolderChangeFileName, kFolderChangeContents};
  EXPECT_EQ(Collect(fileChanges, [&](int n) { std::ofstream(base_ + "/a/x" + std::to_string(n) + ".log") << "1"; }),
            fileChanges);
  UntilMark("a");  // the file changes made again for a slow start are all in
  EXPECT_EQ(Collect({kFolderChangeDirName}, [&](int n) { ::mkdir((base_ + "/a/sub" + std::to_string(n)).c_str(), 0700); }),
            (std::set<WPARAM>{kFolderChangeDirName}));
  UntilMark("a");

  // Re-armed on b: b's changes arrive; once they do, a's no longer count.
  w.m_strFolder = WinPathFromPosix(base_ + "/b").c_str();
  w.Rearm();
  EXPECT_EQ(Collect(fileChanges,
                    [&](int n) {
                      const std::string f = base_ + "/b/z" + std::to_string(n) + ".log";
                      std::ofstream(f) << "3";
                      std::rename(f.c_str(), (base_ + "/b/w" + std::to_string(n) + ".log").c_str());
                    }),
            fileChanges);
  UntilMark("b");
  std::ofstream(base_ + "/a/y.log") << "2";
  EXPECT_EQ(UntilMark("b"), (std::set<WPARAM>{kFolderChangeDirName})) << "a change of a counts after the rearm";
  w.Stop();
  EXPECT_FALSE(w.IsRunning());
  Drain();  // the watcher thread has ended: everything it posted is here
  std::ofstream(base_ + "/b/v.log") << "4";
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  MSG m;
  EXPECT_FALSE(::PeekMessageA(&m, window_, kMsgFolderChanged, kMsgFolderChanged, PM_REMOVE));

  EXPECT_TRUE(IsExistingFolder(WinPathFromPosix(base_ + "/b").c_str()));
  EXPECT_FALSE(IsExistingFolder(WinPathFromPosix(base_ + "/b/w0.log").c_str()));
  EXPECT_FALSE(IsExistingFolder(WinPathFromPosix(base_ + "/missing").c_str()));
}

// A busy folder does not flood the window: a kind posted and not yet taken is not posted again.
TEST_F(FolderWatcherTest, AKindIsPostedAgainOnlyOnceTheWindowTookIt) {
  CFolderWatcher w;
  w.m_hTarget = window_;
  w.m_strFolder = WinPathFromPosix(base_ + "/a").c_str();
  w.Start();
  const std::string file = base_ + "/a/busy.log";
  // Written until the first message comes (the watcher may take a moment to arm).
  std::set<WPARAM> got;
  MSG m;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  int posted = 0;
  while (posted == 0 && std::chrono::steady_clock::now() < deadline) {
    std::ofstream(file, std::ios::app) << "line\n";
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    while (::PeekMessageA(&m, window_, kMsgFolderChanged, kMsgFolderChanged, PM_REMOVE))
      if (m.wParam == kFolderChangeContents) ++posted;
  }
  ASSERT_EQ(posted, 1);
  // Many more writes, none taken: no second message of the kind. The mark (a new folder, another
  // kind) shows that the watcher has seen the writes made before it.
  for (int i = 0; i < 50; ++i) std::ofstream(file, std::ios::app) << "line\n";
  EXPECT_EQ(UntilMark("a"), (std::set<WPARAM>{kFolderChangeDirName}));
  // Taken: the next write is posted again.
  w.Taken(kFolderChangeContents);
  EXPECT_EQ(Collect({kFolderChangeContents}, [&](int) { std::ofstream(file, std::ios::app) << "line\n"; }),
            (std::set<WPARAM>{kFolderChangeContents}));
  w.Stop();
}

}  // namespace
