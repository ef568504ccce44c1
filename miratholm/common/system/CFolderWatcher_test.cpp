// The favourites folder watcher: creation, renaming and deletion anywhere below the folder call
// the callback on the worker thread, in folders made after the start too; stopping ends it.
#include "miratholm/common/system/CFolderWatcher.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "platform/win32/tempdir_testutil.h"

namespace {

struct Counter : favorites::IFolderChangeCallback {
  std::mutex m;
  std::condition_variable cv;
  int calls = 0;
  std::thread::id thread;
  void OnFolderChanged() override {
    std::lock_guard<std::mutex> lk(m);
    ++calls;
    thread = std::this_thread::get_id();
    cv.notify_all();
  }
  // Whether a call came after `before` calls; the wait only bounds a failure.
  bool CalledAfter(int before, std::chrono::milliseconds bound = std::chrono::seconds(10)) {
    std::unique_lock<std::mutex> lk(m);
    return cv.wait_for(lk, bound, [&] { return calls > before; });
  }
  int Calls() {
    std::lock_guard<std::mutex> lk(m);
    return calls;
  }
};

void Touch(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "w");
  ASSERT_NE(f, nullptr) << path;
  std::fputs("x", f);
  std::fclose(f);
}

TEST(FolderWatcher, SeesCreationRenamingAndDeletionBelowTheFolder) {
  std::string dir = gox::test::MakeTempDir("folderwatch_");
  ASSERT_FALSE(dir.empty());
  ASSERT_EQ(mkdir((dir + "/sub").c_str(), 0700), 0);
  Counter cb;
  favorites::CFolderWatcher w;
  EXPECT_FALSE(w.Start());  // no folder yet
  w.SetFolder(dir.c_str());
  w.SetCallback(&cb);
  ASSERT_TRUE(w.Start());
  // The worker may still be setting its watches up: the first change is repeated until seen.
  int n = 0;
  bool seen = false;
  for (int i = 0; !seen && i < 200; ++i) {
    Touch(dir + "/sub/first" + std::to_string(i) + ".url");
    seen = cb.CalledAfter(0, std::chrono::milliseconds(50));
  }
  ASSERT_TRUE(seen);
  EXPECT_NE(cb.thread, std::this_thread::get_id());

  struct Step {
    const char* what;
    std::function<void()> act;
  } steps[] = {
      {"create", [&] { Touch(dir + "/sub/a.url"); }},
      {"rename", [&] { std::rename((dir + "/sub/a.url").c_str(), (dir + "/sub/b.url").c_str()); }},
      {"delete", [&] { std::remove((dir + "/sub/b.url").c_str()); }},
      {"new folder", [&] { mkdir((dir + "/sub/new").c_str(), 0700); }},
      {"create in the new folder", [&] { Touch(dir + "/sub/new/c.url"); }},
  };
  for (auto& s : steps) {
    n = cb.Calls();
    s.act();
    EXPECT_TRUE(cb.CalledAfter(n)) << s.what;
  }

  w.Stop();
  EXPECT_FALSE(w.IsRunning());
  n = cb.Calls();
  Touch(dir + "/sub/after.url");
  EXPECT_EQ(cb.Calls(), n);
  std::string cmd = "rm -rf '" + dir + "'";
  (void)std::system(cmd.c_str());
}

TEST(FolderWatcher, FolderThatCannotBeWatchedEndsQuietly) {
  favorites::CFolderWatcher w;
  w.SetFolder("/nonexistent/favourites");
  EXPECT_TRUE(w.Start());
  w.Stop();
  EXPECT_FALSE(w.IsRunning());
}

}  // namespace
