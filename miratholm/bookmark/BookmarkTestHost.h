// The hosts the bookmark tests install: the menu definition and FullMenuKey they are told, and
// message boxes counted instead of shown. Each test gets an empty bookmark file folder.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "clientlibs/goxUtil/CXmlDoc.h"
#include "miratholm/bookmark/BookmarkFile.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/docview/DocHost.h"
#include "platform/display/display.h"
#include "platform/display/headlessinput.h"
#include "platform/win32/pathmap.h"
#include "platform/win32/tempdir_testutil.h"

class BookmarkTestHost : public IDocHost, public ICommonHost {
 public:
  BookmarkTestHost() {
    SetDocHost(this);
    SetCommonHost(this);
  }
  ~BookmarkTestHost() override {
    SetDocHost(nullptr);
    SetCommonHost(nullptr);
  }
  BOOL LoadMenuConfigDoc(CXmlDoc& doc) override { return !configXml.empty() && doc.LoadStringA(configXml.c_str()); }
  CString GetFullMenuKey() override { return fullMenuKey.c_str(); }
  CString CollapseMacros(const CString& strText) override { return strText; }
  int AppMessageBoxId(CWnd*, UINT nId, UINT) override {
    messages.push_back(nId);
    return IDOK;
  }

  std::string configXml, fullMenuKey;
  std::vector<UINT> messages;
};

// The bookmark file's path on disk.
inline std::string BookmarkDiskPath() {
  CString path;
  GetBookmarkFilePath(path);
  return PosixPathFromWin(path);
}

inline std::string ReadBookmarkFile() {
  std::ifstream in(BookmarkDiskPath(), std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteBookmarkFile(const std::string& text) {
  std::ofstream out(BookmarkDiskPath(), std::ios::binary | std::ios::trunc);
  out << text;
}

// The window's picture, kept for viewing when GOX_SHOT_DIR names a folder.
inline void ShootWindow(HWND hwnd, const char* name) {
  HeadlessPump();
  const std::string dir = gox::test::MakeTempDir("bookmark_test_");
  ASSERT_FALSE(dir.empty());
  const char* keep = std::getenv("GOX_SHOT_DIR");
  const std::string path = (keep != nullptr && *keep != '\0' ? std::string(keep) : dir) + "/" + name;
  EXPECT_TRUE(DisplayScreenshot(hwnd, path.c_str()));
  if (keep == nullptr || *keep == '\0') std::remove(path.c_str());
  ::rmdir(dir.c_str());
}

class BookmarkFixture : public ::testing::Test {
 protected:
  void SetUp() override { ::unlink(BookmarkDiskPath().c_str()); }
  void TearDown() override { ::unlink(BookmarkDiskPath().c_str()); }
  BookmarkTestHost host;
};
