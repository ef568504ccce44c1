// The title manager's editor, driven from inside its modal loop over the fake controls: column
// edits, names and cycle times reach the stored sets only on OK, and refused input keeps the
// editor open with a reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "clientlibs/goxTitle/CGoxTitleMgr.h"
#include "platform/user/dialog_testutil.h"
#include "platform/win32/codepage.h"
#include "platform/win32/tempdir_testutil.h"

namespace {

constexpr int kSets = 1201, kName = 1202, kCycle = 1203, kColumns = 1204, kFields = 1205, kAdd = 1206,
              kRemove = 1207, kUp = 1208, kDown = 1209, kMessage = 1210;

std::function<void(HWND)> g_user;
HHOOK g_hook = nullptr;
LRESULT CALLBACK AfterInit(int code, WPARAM wp, LPARAM lp) {
  auto* m = reinterpret_cast<CWPRETSTRUCT*>(lp);
  if (code >= 0 && m->message == WM_INITDIALOG && g_user) {
    auto user = std::move(g_user);
    g_user = nullptr;
    user(m->hwnd);
  }
  return CallNextHookEx(g_hook, code, wp, lp);
}

std::string Text(HWND dlg, int id) {
  char buf[256] = {0};
  GetWindowTextA(GetDlgItem(dlg, id), buf, sizeof buf);
  return buf;
}

void Click(HWND dlg, int id) { SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

void Select(HWND dlg, int id, int index, bool combo = false) {
  SendMessageA(GetDlgItem(dlg, id), combo ? dlgtest::kCB_SETCURSEL : dlgtest::kLB_SETCURSEL, static_cast<WPARAM>(index),
               0);
  SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, combo ? CBN_SELCHANGE : LBN_SELCHANGE),
               reinterpret_cast<LPARAM>(GetDlgItem(dlg, id)));
}

// The index in the field list of a field's name.
int FieldRow(HWND dlg, int field) {
  char name[300];
  CGoxTitleMgr::FieldName(field, name, sizeof name);
  return static_cast<int>(SendMessageA(GetDlgItem(dlg, kFields), dlgtest::kLB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                       reinterpret_cast<LPARAM>(name)));
}

std::string Fields(const CGoxTitleMgr& mgr, const char* id) {
  CGoxTitle* t = nullptr;
  if (!mgr.GetTitle(id, &t)) return "<none>";
  std::string out = t->GetFieldList().GetString();
  delete t;
  return out;
}

class TitleEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dlgtest::RegisterFakeControls();
    dir = gox::test::MakeTempDir("gotitledlg");
    ASSERT_TRUE(mgr.Init(dir.c_str()));
    ASSERT_TRUE(mgr.AddNewTitle("U1", "mine", 0, "2,48/49,52"));
    g_hook = SetWindowsHookExA(WH_CALLWNDPROCRET, AfterInit, nullptr, GetCurrentThreadId());
  }
  void TearDown() override {
    UnhookWindowsHookEx(g_hook);
    g_user = nullptr;
    std::filesystem::remove_all(dir);
  }
  std::string dir;
  CGoxTitleMgr mgr;
};

TEST_F(TitleEditorTest, ColumnsNamesAndCycleTimesAreSavedOnlyOnOk) {
  const std::string quote = Fields(mgr, "SYS_QUOTE");
  // Cancel forgets the edits.
  g_user = [&](HWND dlg) {
    Click(dlg, kRemove);
    Click(dlg, IDCANCEL);
  };
  EXPECT_EQ(0, mgr.DoTitleEditUI("U1"));
  EXPECT_EQ("2,48/49,52", Fields(mgr, "U1"));

  g_user = [&](HWND dlg) {
    EXPECT_EQ(mgr.GetCount() - 1, static_cast<int>(SendMessageA(GetDlgItem(dlg, kSets), dlgtest::kCB_GETCURSEL, 0, 0)));
    EXPECT_EQ("mine", Text(dlg, kName));
    struct Step {
      int button;
      int field;       // chosen in the field list first (0: none)
      int column;      // chosen in the column list first (-1: as it is)
      const char* fields;
      bool refused;
    } steps[] = {
        {kAdd, 78, 0, "2,78,48/49,52", false},  // after the chosen column, the other levels kept
        {kAdd, 48, -1, "2,78,48/49,52", true},  // already a column
        {kDown, 0, 1, "2,48/49,78,52", false},
        {kUp, 0, 0, "2,48/49,78,52", false},    // the first column has nothing above it
        {kRemove, 0, 3, "2,48/49,78", false},
        {kAdd, 1, 2, "2,48/49,78,1", false},    // after the last
    };
    for (const Step& s : steps) {
      SCOPED_TRACE(s.button);
      if (s.field) Select(dlg, kFields, FieldRow(dlg, s.field));
      if (s.column >= 0) Select(dlg, kColumns, s.column);
      Click(dlg, s.button);
      EXPECT_EQ(s.refused, !Text(dlg, kMessage).empty());
    }
    SetWindowTextA(GetDlgItem(dlg, kName), "renamed");
    SetWindowTextA(GetDlgItem(dlg, kCycle), "x5");
    Click(dlg, IDOK);  // refused: the cycle time is not a number
    EXPECT_FALSE(Text(dlg, kMessage).empty());
    SetWindowTextA(GetDlgItem(dlg, kCycle), "5");
    // Another set is edited in the same run: the first keeps its changes.
    Select(dlg, kSets, 0, true);
    EXPECT_EQ(CString(ACP("報價")).GetString(), Text(dlg, kName));
    Select(dlg, kColumns, 0);
    Click(dlg, kRemove);
    Click(dlg, IDOK);
  };
  EXPECT_EQ(1, mgr.DoTitleEditUI("U1"));
  CGoxTitleMgr reread;
  ASSERT_TRUE(reread.Init(dir.c_str()));
  EXPECT_EQ("2,48/49,78,1", Fields(reread, "U1"));
  CGoxTitle* t = nullptr;
  ASSERT_TRUE(reread.GetTitle("U1", &t));
  EXPECT_STREQ("renamed", t->GetName().GetString());
  EXPECT_EQ(5, t->GetCycleTime());
  delete t;
  EXPECT_EQ(quote.substr(quote.find(',') + 1), Fields(reread, "SYS_QUOTE"));

  // An unknown id opens on the default set; OK without changes saves nothing.
  g_user = [&](HWND dlg) {
    EXPECT_EQ(0, static_cast<int>(SendMessageA(GetDlgItem(dlg, kSets), dlgtest::kCB_GETCURSEL, 0, 0)));
    Click(dlg, IDOK);
  };
  EXPECT_EQ(0, mgr.DoTitleEditUI("nothing"));
}

TEST_F(TitleEditorTest, ANewSetStartsFromTheDefaultAndBecomesTheLast) {
  const int before = mgr.GetCount();
  g_user = [&](HWND dlg) { Click(dlg, IDCANCEL); };
  EXPECT_EQ(0, mgr.DoTitleNewUI());
  EXPECT_EQ(before, mgr.GetCount());
  g_user = [&](HWND dlg) {
    SetWindowTextA(GetDlgItem(dlg, kName), "fresh");
    Click(dlg, IDOK);
  };
  EXPECT_EQ(1, mgr.DoTitleNewUI());
  ASSERT_EQ(before + 1, mgr.GetCount());
  CGoxTitle* t = nullptr;
  ASSERT_TRUE(mgr.GetTitle(before, &t));
  EXPECT_STREQ("fresh", t->GetName().GetString());
  EXPECT_EQ(Fields(mgr, "SYS_QUOTE"), std::string(t->GetFieldList().GetString()));
  EXPECT_FALSE(t->IsSystemTitle());
  delete t;
}

}  // namespace
