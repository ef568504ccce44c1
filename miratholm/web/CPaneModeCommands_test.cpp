// The pane frame's settings commands on a page view of quote, time-and-sales, signal and K-line
// chart cells, and the quote title dialog.
#include "miratholm/web/CPaneModeCommands.h"

#include <gtest/gtest.h>

#include "clientlibs/goxTitle/CGoxTitleMgr.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/layout/PageTestFixture.h"
#include "miratholm/layout/settings/kchart/CKChartModeData.h"
#include "miratholm/layout/settings/signal/CSignalModeData.h"
#include "miratholm/layout/settings/vur/VURModeData.h"
#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/quotepane/grid/CQuoteModeData.h"
#include "miratholm/web/CQuoteTitleDlg.h"
#include "platform/mfc/CCmdUI.h"

namespace {

// What the active pane was handed.
struct Handed {
  int count = 0;
  int column = 0;
  CString title;
};
Handed g_handed;

class CRecordPane : public CPaneWnd {
  DECLARE_DYNCREATE(CRecordPane)

 public:
  void OnModeDataChanged(CModeData* settings) override {
    ++g_handed.count;
    if (auto* q = dynamic_cast<CQuoteModeData*>(settings)) {
      g_handed.column = q->GetColumn();
      g_handed.title = q->GetTitleListID();
    }
    if (auto* v = dynamic_cast<VURModeData*>(settings)) g_handed.column = v->GetColumn();
  }
};
IMPLEMENT_DYNCREATE(CRecordPane, CPaneWnd)

struct BoxHost : ICommonHost {
  int boxes = 0;
  int AppMessageBoxId(CWnd*, UINT, UINT) override { return ++boxes, IDOK; }
};

// The dialog runs: what it was, and the answer given.
int g_runs = 0;
INT_PTR g_answer = IDOK;
CString g_pickTitle;
INT_PTR FakeRun(CWnd* dlg) {
  ++g_runs;
  if (auto* title = dynamic_cast<CQuoteTitleDlg*>(dlg)) title->GetModeData()->SetTitleListID(g_pickTitle);
  return g_answer;
}

constexpr int kModes[] = {4, 5, 8, 10};

class PaneModeCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    char arg0[] = "web_test", arg1[] = "--headless";
    char* argv[] = {arg0, arg1, nullptr};
    ASSERT_TRUE(DisplayInit(2, argv));
    SetPaintHost(&paint);
    oldHost = GetCommonHost();
    SetCommonHost(&boxes);
    SetModeDataClass(4, RUNTIME_CLASS(CQuoteModeData));
    SetModeDataClass(5, RUNTIME_CLASS(VURModeData));
    SetModeDataClass(8, RUNTIME_CLASS(CSignalModeData));
    SetModeDataClass(10, RUNTIME_CLASS(CKChartModeData));
    for (int mode : kModes) SetPaneWndClass(mode, RUNTIME_CLASS(CRecordPane));
    CPaneFrame::SetModeCommands(CPaneModeCommands::Handler());
    CPaneModeCommands::SetRunModal(&FakeRun);
    g_handed = Handed();
    g_runs = 0;
    g_answer = IDOK;
    ASSERT_TRUE(top.CreateEx(0, nullptr, "top", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr));
    host.model = &model;
    host.mainFrame = &top;
    CPageData* page = pagetest::MakeGridPage({4, 5, 8, 10}, "p");
    for (int i = 0; i < 4; ++i) page->GetActiveTabSet(i)->AddNewModeData(kModes[i]);
    model.pages.push_back(page);
    model.PageNo = 1;
    view.SetHost(&host);
    ASSERT_TRUE(view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 600), &top, 1));
    view.OnInitialUpdate();
    pagetest::Pump();
  }
  void TearDown() override {
    if (view.m_hWnd) view.DestroyWindow();
    top.DestroyWindow();
    pagetest::Pump();
    CPaneModeCommands::SetRunModal(nullptr);
    CPaneFrame::SetModeCommands(nullptr);
    for (int mode : kModes) {
      SetPaneWndClass(mode, nullptr);
      SetModeDataClass(mode, nullptr);
    }
    SetCommonHost(oldHost);
    SetPaintHost(nullptr);
    DisplayShutdown();
  }
  CPaneFrame* Frame(int cell) { return view.GetPaneFrame(cell); }
  CModeData* Active(int cell) { return Frame(cell)->GetActiveModeSet()->GetActiveModeData(); }
  void Command(int cell, UINT id) {
    Frame(cell)->SendMessage(WM_COMMAND, id, 0);
    pagetest::Pump();
  }
  struct Probe : CCmdUI {
    BOOL enabled = -1;
    int checked = -1;
    void Enable(BOOL on) override { enabled = on; }
    void SetCheck(int c) override { checked = c; }
  };
  Probe Update(int cell, UINT id) {
    Probe p;
    p.m_nID = id;
    EXPECT_TRUE(Frame(cell)->OnCmdMsg(id, static_cast<int>(CN_UPDATE_COMMAND_UI), &p, nullptr));
    return p;
  }

  pagetest::SchemeHost paint;
  pagetest::Host host;
  BoxHost boxes;
  ICommonHost* oldHost = nullptr;
  CPageDocData model;
  CWnd top;
  CPageViewWnd view;
};

TEST_F(PaneModeCommands, ColumnsGoToQuoteAndTimeSalesPanesAsCopies) {
  struct Case {
    int cell;
    UINT id;
    int handed, column;
  } cases[] = {{0, 9663, 1, 3}, {1, 9665, 1, 5}, {2, 9662, 0, 0}, {3, 9661, 0, 0}};
  for (const Case& c : cases) {
    g_handed = Handed();
    const int before = c.cell == 1 ? static_cast<VURModeData*>(Active(1))->GetColumn() : 0;
    Command(c.cell, c.id);
    EXPECT_EQ(g_handed.count, c.handed) << c.id;
    EXPECT_EQ(g_handed.column, c.column) << c.id;
    if (c.cell == 1) {
      EXPECT_EQ(static_cast<VURModeData*>(Active(1))->GetColumn(), before) << "the live settings stay";
    }
  }
  EXPECT_EQ(g_runs, 0);
}

TEST_F(PaneModeCommands, EnablingFollowsTheActiveMode) {
  static_cast<VURModeData*>(Active(1))->SetColumn(2);
  EXPECT_TRUE(Update(0, 7104).enabled);
  EXPECT_FALSE(Update(1, 7104).enabled);
  EXPECT_FALSE(Update(0, 7107).enabled);
  EXPECT_EQ(Update(1, 9662).checked, 1);
  EXPECT_EQ(Update(1, 9663).checked, 0);
  static_cast<CSignalModeData*>(Active(2))->SetShowDB(0);
  EXPECT_FALSE(Update(2, 7108).enabled);
  static_cast<CSignalModeData*>(Active(2))->SetShowDB(1);
  EXPECT_TRUE(Update(2, 7108).enabled);
}

TEST_F(PaneModeCommands, QuoteTitleAppliesThePickedTitleOnlyWhenAccepted) {
  static_cast<CQuoteModeData*>(Active(0))->SetTitleListID("SYS_QUOTE");
  g_pickTitle = "SYS_BOOK";
  g_answer = 0;  // the dialog closed without OK
  Command(0, 7104);
  EXPECT_EQ(g_runs, 1);
  EXPECT_EQ(g_handed.count, 0);
  g_answer = IDOK;
  Command(0, 7104);
  EXPECT_EQ(g_handed.count, 1);
  EXPECT_EQ(g_handed.title, "SYS_BOOK");
  EXPECT_EQ(static_cast<CQuoteModeData*>(Active(0))->GetTitleListID(), "SYS_QUOTE") << "the live settings stay";
}

TEST_F(PaneModeCommands, RefusedOrCancelledEditsChangeNothing) {
  // Another dialog up: every edit is refused through the guard, with its message.
  {
    CModalDialogGuard other;
    for (auto [cell, id] : {std::pair{0, 7104u}, {0, 9662u}, {3, 7105u}, {2, 7108u}}) Command(cell, id);
  }
  EXPECT_EQ(g_runs, 0);
  EXPECT_EQ(g_handed.count, 0);
  EXPECT_GE(boxes.boxes, 1);
  // The signal sheet only while the settings show the database.
  static_cast<CSignalModeData*>(Active(2))->SetShowDB(0);
  Command(2, 7108);
  EXPECT_EQ(g_runs, 0);
  // The K-line chart sheet: anything but OK leaves the pane as it was.
  g_answer = IDCANCEL;
  Command(3, 7105);
  Command(3, 7106);
  EXPECT_EQ(g_runs, 2);
  EXPECT_EQ(g_handed.count, 0);
  g_answer = IDOK;
  Command(3, 7106);
  EXPECT_EQ(g_handed.count, 1);
}

// ---- The dialog ----

class QuoteTitleDialog : public PaneModeCommands {
 protected:
  // The dialog up (modeless) on settings of the title id.
  void Open(CQuoteTitleDlg& dlg) {
    ASSERT_TRUE(dlg.Create(CQuoteTitleDlg::kTemplate, &top));
    pagetest::Pump();
  }
  CString ComboText(CQuoteTitleDlg& dlg) {
    auto* combo = static_cast<CComboBox*>(dlg.GetDlgItem(CQuoteTitleDlg::kIdCombo));
    CString text;
    if (combo->GetCurSel() >= 0) combo->GetLBText(combo->GetCurSel(), text);
    return text;
  }
  CGoxTitleMgr titles;
};

TEST_F(QuoteTitleDialog, AnUnknownTitleOpensOnTheDefaultAndOkStoresTheChoice) {
  CQuoteModeData settings;
  settings.SetTitleListID("NO_SUCH");
  CQuoteTitleDlg dlg(&top, &settings, &titles);
  Open(dlg);
  EXPECT_EQ(dlg.GetSelectedID(), "SYS_QUOTE");
  EXPECT_EQ(ComboText(dlg), CString(ACP("報價")));
  EXPECT_TRUE(dlg.GetDlgItem(CQuoteTitleDlg::kIdEdit)->IsWindowEnabled());
  CString fields;
  dlg.GetDlgItem(CQuoteTitleDlg::kIdFields)->GetWindowText(fields);
  EXPECT_FALSE(fields.IsEmpty());
  EXPECT_EQ(fields.Right(1), "\n");
  auto* combo = static_cast<CComboBox*>(dlg.GetDlgItem(CQuoteTitleDlg::kIdCombo));
  combo->SetCurSel(1);
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(CQuoteTitleDlg::kIdCombo, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo->m_hWnd));
  dlg.SendMessage(WM_COMMAND, IDOK, 0);
  EXPECT_EQ(dlg.GetModeData()->GetTitleListID(), "SYS_BOOK");
  if (dlg.m_hWnd) dlg.DestroyWindow();
}

TEST_F(QuoteTitleDialog, WithoutTitlesNothingIsSelectedAndEditIsOff) {
  CQuoteModeData settings;
  CQuoteTitleDlg dlg(&top, &settings, nullptr);  // no stock manager here: no titles
  Open(dlg);
  auto* combo = static_cast<CComboBox*>(dlg.GetDlgItem(CQuoteTitleDlg::kIdCombo));
  EXPECT_EQ(combo->GetCount(), 0);
  EXPECT_EQ(combo->GetCurSel(), -1);
  EXPECT_FALSE(dlg.GetDlgItem(CQuoteTitleDlg::kIdEdit)->IsWindowEnabled());
  dlg.DestroyWindow();
}

TEST(QuoteTitleWrap, NamesWrapIntoLinesNoWiderThanTheList) {
  auto width = [](const CString& s) { return s.GetLength(); };
  const std::vector<CString> names = {"aaa", "bb", "cccc", "d", "eeeeeeeeee"};
  const std::vector<CString> lines = CQuoteTitleDlg::WrapNames(names, 7, width);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "aaa bb");
  EXPECT_EQ(lines[1], "cccc d");
  EXPECT_EQ(lines[2], "eeeeeeeeee") << "a name wider than the line stands alone";
  EXPECT_TRUE(CQuoteTitleDlg::WrapNames({}, 7, width).empty());
}

}  // namespace
