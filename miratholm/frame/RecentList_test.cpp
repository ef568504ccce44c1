// The recent list: order and limit, stored entries (bad ones included), the Recent folder's
// pruning, recorded documents and the menu items.
#include "miratholm/frame/RecentList.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include "clientlibs/goxRcFile/goxRcFile.h"
#include "miratholm/docview/CgoxDoc.h"
#include "miratholm/docview/DocTestHost.h"
#include "miratholm/docview/SystemPages.h"
#include "platform/win32/pathmap.h"
#include "platform/xtp/CXTPControl.h"

namespace {

class MapConfig : public IRecentListConfig {
 public:
  int GetInt(LPCSTR s, LPCSTR n, int d) override {
    auto it = values.find(Key(s, n));
    return it == values.end() ? d : std::atoi(it->second.c_str());
  }
  CString GetString(LPCSTR s, LPCSTR n) override {
    auto it = values.find(Key(s, n));
    return it == values.end() ? CString() : CString(it->second.c_str());
  }
  void WriteInt(LPCSTR s, LPCSTR n, int v) override { values[Key(s, n)] = std::to_string(v); }
  void WriteString(LPCSTR s, LPCSTR n, LPCSTR v) override { values[Key(s, n)] = v; }
  static std::string Key(LPCSTR s, LPCSTR n) { return std::string(s) + "/" + n; }
  std::map<std::string, std::string> values;
};

CString Path(int i) {
  CString p;
  p.Format("C:\\Recent\\doc%d.goxl", i);
  return p;
}

// A fresh folder under the data root: its program path and its posix path.
std::string MakeFolder(const char* name) {
  const std::string dir = GetDataRoot() + "/" + name;
  ::mkdir(dir.c_str(), 0700);
  return dir;
}

int CountFiles(const std::string& dir, int n) {
  int count = 0;
  for (int i = 0; i < n; ++i) {
    struct stat st {};
    if (::stat((dir + "/f" + std::to_string(i) + ".goxl").c_str(), &st) == 0) ++count;
  }
  return count;
}

}  // namespace

TEST(RecentList, SlotsOrderAndLimit) {
  CRecentList list;
  ASSERT_TRUE(list.Initialize(20));
  EXPECT_EQ(list.GetSize(), 9);
  ASSERT_TRUE(list.Initialize(-1));
  EXPECT_EQ(list.GetSize(), 9);
  ASSERT_TRUE(list.Initialize(8));
  EXPECT_EQ(list.GetSize(), 8);

  for (int i = 0; i < 8; ++i) list.AddPath(Path(i));
  EXPECT_EQ(list.GetAt(0), Path(7));
  EXPECT_EQ(list.GetAt(7), Path(0));
  // A ninth title pushes the oldest out.
  list.AddPath(Path(8));
  EXPECT_EQ(list.GetAt(0), Path(8));
  EXPECT_EQ(list.GetAt(7), Path(1));
  // The same title (any case, any folder) replaces its older entry and comes first.
  list.AddPath("D:\\Other\\DOC4.goxl");
  EXPECT_EQ(list.GetAt(0), "D:\\Other\\DOC4.goxl");
  EXPECT_EQ(list.GetAt(1), Path(8));
  EXPECT_EQ(list.GetAt(7), Path(1));
  for (int i = 0; i < 8; ++i) EXPECT_NE(list.GetAt(i), Path(4));
  EXPECT_EQ(list.GetAt(8), "");
  EXPECT_EQ(list.GetAt(-1), "");

  // Remove: case-insensitive; URLs and unknown paths are refused.
  list.AddPath("http://host/x.goxl");
  EXPECT_FALSE(list.Remove("http://host/x.goxl"));
  EXPECT_EQ(list.GetAt(0), "http://host/x.goxl");
  EXPECT_FALSE(list.Remove(nullptr));
  EXPECT_FALSE(list.Remove(""));
  EXPECT_FALSE(list.Remove("C:\\none.goxl"));
  EXPECT_TRUE(list.Remove("d:\\other\\doc4.GOXL"));
  EXPECT_EQ(list.GetAt(1), Path(8));
  EXPECT_EQ(list.GetAt(7), "");
}

TEST(RecentList, DisplayTitle) {
  const struct {
    const char* path;
    const char* title;
  } cases[] = {{"C:\\a\\b\\Quote.v1.goxl", "Quote.v1"}, {"plain", "plain"}, {"C:\\dir\\", ""}, {"", ""},
               {"C:\\x.y\\name", "name"}};
  for (const auto& c : cases) EXPECT_EQ(CRecentList::DisplayTitle(c.path), c.title) << c.path;
}

TEST(RecentList, SaveAndLoad) {
  MapConfig config;
  CRecentList list;
  ASSERT_TRUE(list.Initialize(8));
  for (int i = 0; i < 3; ++i) list.AddPath(Path(i));
  list.Save(&config);
  EXPECT_EQ(config.values["Setting/Count"], "3");
  EXPECT_EQ(config.values["Setting/Recent0"], std::string(Path(2)));

  CRecentList loaded;
  ASSERT_TRUE(loaded.Initialize(8));
  loaded.Load(&config);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(loaded.GetAt(i), list.GetAt(i));

  // Per-account sections only when settings are kept by account.
  CRecentList user;
  ASSERT_TRUE(user.Initialize(8, "A123", TRUE));
  EXPECT_EQ(user.GetSection(), "A123-Setting");
  ASSERT_TRUE(user.Initialize(8, "A123", FALSE));
  EXPECT_EQ(user.GetSection(), "Setting");

  // Bad stored entries: a count past the slots, a gap, a negative count.
  MapConfig bad;
  bad.values["Setting/Count"] = "40";
  bad.values["Setting/Recent0"] = "C:\\a.goxl";
  bad.values["Setting/Recent2"] = "C:\\c.goxl";
  bad.values["Setting/Recent8"] = "C:\\past.goxl";
  CRecentList gap;
  ASSERT_TRUE(gap.Initialize(8));
  gap.Load(&bad);
  EXPECT_EQ(gap.GetAt(0), "C:\\a.goxl");
  EXPECT_EQ(gap.GetAt(1), "C:\\c.goxl");
  EXPECT_EQ(gap.GetAt(2), "");
  gap.Save(&bad);
  EXPECT_EQ(bad.values["Setting/Count"], "2");
  bad.values["Setting/Count"] = "-3";
  ASSERT_TRUE(gap.Initialize(8));
  gap.Load(&bad);
  EXPECT_EQ(gap.GetAt(0), "");
}

TEST(RecentList, PruneKeepsTheLimit) {
  for (const int total : {103, 100}) {
    const std::string dir = MakeFolder(total == 103 ? "prune103" : "prune100");
    for (int i = 0; i < total; ++i) {
      const std::string file = dir + "/f" + std::to_string(i) + ".goxl";
      std::ofstream(file) << "x";
      // f5 and f9 were accessed least recently.
      const time_t when = (i == 5 || i == 9) ? 1000 : 2000000 + i;
      struct utimbuf times {when, when};
      ::utime(file.c_str(), &times);
    }
    std::ofstream(dir + "/other.txt") << "kept";
    CRecentList::PruneFolder(WinPathFromPosix(dir).c_str(), "goxl", 100);
    const int left = CountFiles(dir, total);
    if (total == 103) {
      EXPECT_EQ(left, 101);
      struct stat st {};
      EXPECT_NE(::stat((dir + "/f5.goxl").c_str(), &st), 0);
      EXPECT_NE(::stat((dir + "/f9.goxl").c_str(), &st), 0);
    } else {
      EXPECT_EQ(left, 100);
    }
    struct stat st {};
    EXPECT_EQ(::stat((dir + "/other.txt").c_str(), &st), 0);
  }
}

TEST(RecentList, RecordsDocuments) {
  DocTestHost host;
  goxRcSetSysFolder(nullptr);
  const std::string data = MakeFolder("User");
  goxRCSetPath(WinPathFromPosix(MakeFolder("User/Data")).c_str());
  goxRcDoResetSysFileByName(kSysPageTick);
  const std::string dir = MakeFolder("Recent");
  CRecentList list;
  ASSERT_TRUE(list.Initialize(8));
  list.SetFolder(WinPathFromPosix(dir).c_str(), "goxl");

  CgoxDoc doc;
  ASSERT_TRUE(doc.OnOpenDocument(kTickPageUrl));
  doc.SetTitle("Tick");
  ASSERT_TRUE(list.AddDocument(&doc));
  EXPECT_EQ(list.GetAt(0), CString(WinPathFromPosix(dir + "/Tick.goxl").c_str()));
  struct stat st {};
  EXPECT_EQ(::stat((dir + "/Tick.goxl").c_str(), &st), 0);

  // Titles that name no file in the folder, untitled pages and no document are refused.
  for (const char* title : {"", "..\\up", "a/b"}) {
    doc.SetTitle(title);
    EXPECT_FALSE(list.AddDocument(&doc)) << title;
  }
  CgoxDoc untitled;
  ASSERT_TRUE(untitled.OnNewDocument());
  EXPECT_FALSE(list.AddDocument(&untitled));
  EXPECT_FALSE(list.AddDocument(nullptr));
  EXPECT_EQ(list.GetAt(1), "");
}

TEST(RecentList, MenuItems) {
  CXTPControls controls;
  controls.Add(xtpControlButton, 100);
  CXTPControl* placeholder = controls.Add(xtpControlButton, static_cast<int>(kRecentFirstCommand));
  placeholder->SetCaption("Recent");
  controls.Add(xtpControlButton, 200);
  CRecentList list;
  ASSERT_TRUE(list.Initialize(9));
  for (int i = 0; i < 9; ++i) list.AddPath(Path(i));
  list.AddPath("C:\\R&D.goxl");

  // Built twice: the old items go, nine new ones follow the placeholder.
  list.BuildMenu(placeholder, TRUE);
  list.BuildMenu(placeholder, FALSE);
  ASSERT_EQ(controls.GetCount(), 3 + 9);
  EXPECT_FALSE(placeholder->IsVisible());
  EXPECT_EQ(controls.GetAt(2)->GetCaption(), "&1 R&&D");
  EXPECT_TRUE(controls.GetAt(2)->GetBeginGroup());
  EXPECT_EQ(controls.GetAt(10)->GetCaption(), "&9 doc1");
  EXPECT_EQ(controls.GetAt(10)->GetID(), static_cast<int>(kRecentFirstCommand) + 8);
  EXPECT_FALSE(controls.GetAt(10)->GetEnabled());
  EXPECT_EQ(controls.GetAt(11)->GetID(), 200);
}
