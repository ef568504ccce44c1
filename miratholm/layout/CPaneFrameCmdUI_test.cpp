// The enabling the pane frame gives the commands its pane or the main frame carries out, and the
// commands it stops before they reach a pane that has nothing to work on.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "clientlibs/goxSymbol/CListID.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/CPaneWnd.h"
#include "miratholm/layout/PageTestFixture.h"
#include "miratholm/layout/settings/CModeData.h"
#include "platform/mfc/CCmdUI.h"
#include "platform/xtp/CXTPControl.h"

namespace pagetest {
namespace {

// Settings with a list, a symbol lock and a group lock the tests set.
class CListData : public CModeData {
  DECLARE_DYNCREATE(CListData)

 public:
  static BOOL s_symbolLocked, s_groupLocked, s_hasList;
  BOOL HasListID() override { return s_hasList; }
  BOOL IsSymbolLocked() override { return s_symbolLocked; }
  BOOL IsListCommandLocked(UINT id) override { return s_symbolLocked || (id == 5003 && s_groupLocked); }
};
IMPLEMENT_DYNCREATE(CListData, CModeData)
BOOL CListData::s_symbolLocked = FALSE;
BOOL CListData::s_groupLocked = FALSE;
BOOL CListData::s_hasList = TRUE;

// The enabled and checked state an update handler gives a command.
struct CmdProbe : CCmdUI {
  BOOL enabled = FALSE;
  int checked = -1;
  void Enable(BOOL on) override { enabled = on; }
  void SetCheck(int check) override { checked = check; }
};

class FrameCmdUI : public PageFixture {
 protected:
  void SetUp() override {
    PageFixture::SetUp();
    SetModeDataClass(4, RUNTIME_CLASS(CListData));
    CListData::s_symbolLocked = CListData::s_groupLocked = FALSE;
    CListData::s_hasList = TRUE;
  }
  void TearDown() override {
    SetModeDataClass(4, nullptr);
    PageFixture::TearDown();
  }
  // A page whose first cell is a quote tab with settings.
  CPaneFrame* OpenQuoteCell() {
    CPageData* page = AddPage("One");
    page->GetActiveTabSet(0)->AddNewModeData(4);
    Open();
    return view.GetPaneFrame(0);
  }
  static int Enabled(CPaneFrame* frame, UINT id) {
    CEnableProbeCmdUI probe;
    probe.m_nID = id;
    probe.DoUpdate(frame, FALSE);
    if (!probe.m_bEnableChanged) return -1;  // no handler of the frame answered
    return probe.m_bEnabled ? 1 : 0;
  }
};

// The command bars' mode box shows the active tab's mode (no row for a mode it does not list,
// which also disables it) and the mode chosen in it becomes the tab's.
TEST_F(FrameCmdUI, TheModeBoxShowsTheTabsModeAndAChosenModeBecomesTheTabs) {
  CPaneFrame* frame = OpenQuoteCell();
  ASSERT_NE(frame, nullptr);
  auto box = [](std::initializer_list<int> modes) {
    auto combo = std::make_unique<CXTPControlComboBox>();
    combo->SetID(static_cast<int>(kPaneModeComboId));
    for (int mode : modes) combo->SetItemData(combo->AddString("mode"), static_cast<DWORD_PTR>(mode));
    return combo;
  };
  auto combo = box({1, 4});
  combo->OnUpdateCmdUI(frame, FALSE);
  EXPECT_EQ(combo->GetCurSel(), 1);
  EXPECT_TRUE(combo->GetEnabled());

  combo->SetCurSel(0);
  NMXTPCONTROL nm{};
  nm.hdr.idFrom = kPaneModeComboId;
  nm.hdr.code = CBN_XTP_EXECUTE;
  nm.pControl = combo.get();
  EXPECT_NE(frame->SendMessage(WM_NOTIFY, kPaneModeComboId, reinterpret_cast<LPARAM>(&nm)), 0);
  Pump();
  EXPECT_EQ(frame->GetActiveModeSet()->GetMode(), 1);
  combo->OnUpdateCmdUI(frame, FALSE);
  EXPECT_EQ(combo->GetCurSel(), 0);

  auto other = box({4, 5});
  other->SetCurSel(0);
  other->OnUpdateCmdUI(frame, FALSE);
  EXPECT_EQ(other->GetCurSel(), -1);
  EXPECT_FALSE(other->GetEnabled());

  model.Lock = TRUE;
  combo->OnUpdateCmdUI(frame, FALSE);
  EXPECT_FALSE(combo->GetEnabled());
  combo->SetCurSel(1);
  frame->SendMessage(WM_NOTIFY, kPaneModeComboId, reinterpret_cast<LPARAM>(&nm));
  Pump();
  EXPECT_EQ(frame->GetActiveModeSet()->GetMode(), 1) << "a locked page switches nothing";
}

TEST_F(FrameCmdUI, TheListAndModeToolCommandsFollowTheActiveSettings) {
  CPaneFrame* frame = OpenQuoteCell();
  ASSERT_NE(frame, nullptr);
  ASSERT_EQ(frame->GetActiveModeSet()->GetMode(), 4);
  const struct {
    BOOL symbolLocked, groupLocked, hasList;
    UINT id;
    int enabled;
  } cases[] = {
      {FALSE, FALSE, TRUE, 5002, 1},  {FALSE, FALSE, FALSE, 5002, 0}, {TRUE, FALSE, TRUE, 5004, 0},
      {FALSE, TRUE, TRUE, 5003, 0},   {FALSE, TRUE, TRUE, 5005, 1},   {FALSE, FALSE, TRUE, 7101, 0},
      {FALSE, FALSE, TRUE, 7102, 1},  {FALSE, FALSE, TRUE, 5022, 1},  {FALSE, FALSE, TRUE, 6102, 1},
      {FALSE, FALSE, TRUE, 6107, 1},
  };
  for (const auto& c : cases) {
    CListData::s_symbolLocked = c.symbolLocked;
    CListData::s_groupLocked = c.groupLocked;
    CListData::s_hasList = c.hasList;
    EXPECT_EQ(Enabled(frame, c.id), c.enabled) << c.id << " " << c.symbolLocked << c.groupLocked << c.hasList;
  }
  // A locked page takes no set-up, no symbol command and no pane settings.
  model.Lock = TRUE;
  for (UINT id : {6102u, 5022u, 6115u}) EXPECT_EQ(Enabled(frame, id), 0) << id;
}

TEST_F(FrameCmdUI, FontStepsAndSettingsStopAtAFrameWithNothingToGiveThem) {
  CPaneFrame* frame = OpenQuoteCell();
  ASSERT_NE(frame, nullptr);
  // The counting pane takes neither command: only the frame can answer that it handled one.
  EXPECT_FALSE(frame->OnCmdMsg(6115, CN_COMMAND, nullptr, nullptr));
  EXPECT_FALSE(frame->OnCmdMsg(6105, CN_COMMAND, nullptr, nullptr));
  model.Lock = TRUE;
  EXPECT_TRUE(frame->OnCmdMsg(6115, CN_COMMAND, nullptr, nullptr));
  EXPECT_FALSE(frame->OnCmdMsg(6106, CN_COMMAND, nullptr, nullptr));
}

// 6200 turns the page's cross-line option over (a level-1 change), checked while it is on.
TEST_F(FrameCmdUI, TheCrossLineCommandTurnsThePagesOptionOver) {
  CPaneFrame* frame = OpenQuoteCell();
  ASSERT_NE(frame, nullptr);
  CPageData* page = view.GetActivePage();
  for (const BOOL after : {TRUE, FALSE}) {
    host.modified = -1;
    frame->SendMessage(WM_COMMAND, 6200, 0);
    EXPECT_EQ(after, page->ShowCrossLine);
    EXPECT_EQ(1, host.modified);
    CmdProbe probe;
    probe.m_nID = 6200;
    probe.DoUpdate(frame, FALSE);
    EXPECT_TRUE(probe.enabled);
    EXPECT_EQ(after ? 1 : 0, probe.checked);
  }
}

// The drawing tools' side as the delete-drawings command sees it: how many objects a chart keeps,
// and the removals asked for.
class DrawingsHost final : public IPaneToolHost {
 public:
  int kept = 0;
  std::vector<CPaneWnd*> removed;
  BOOL HasToolMgr(CPaneFrame*) override { return TRUE; }
  void ReleasePaneTool(CPaneFrame*, CPaneWnd*) override {}
  void AttachPaneTool(CPaneFrame*, CPaneWnd*, BOOL) override {}
  void DropInspector(CPaneFrame*, CPaneWnd*) override {}
  void CancelPaneTool(CPaneFrame*, CPaneWnd*) override {}
  void EnableDrawingTools(CPaneFrame*, CPaneWnd*, BOOL) override {}
  int CountPaneDrawings(CPaneFrame*, CPaneWnd*) override { return kept; }
  int RemovePaneDrawings(CPaneFrame*, CPaneWnd* pane) override {
    removed.push_back(pane);
    return std::exchange(kept, 0);
  }
};

// 6208 is there for a pane whose chart keeps drawn objects, and has the tools' side drop them.
TEST_F(FrameCmdUI, DeletingTheDrawingsNeedsAChartThatKeepsSome) {
  CPaneFrame* frame = OpenQuoteCell();
  ASSERT_NE(frame, nullptr);
  CPaneWnd* pane = frame->GetActivePane();
  ASSERT_NE(pane, nullptr);
  DrawingsHost host;
  SetPaneToolHost(&host);
  const struct {
    bool chart;
    int kept;
    int enabled;
    size_t removals;
  } cases[] = {{false, 3, 0, 0}, {true, 0, 0, 0}, {true, 3, 1, 1}};
  for (const auto& c : cases) {
    PaneToolServices services;
    if (c.chart) services.toolPane = [pane](CPaneWnd* p) -> CWnd* { return p == pane ? pane : nullptr; };
    SetPaneToolServices(services);
    host.kept = c.kept;
    host.removed.clear();
    EXPECT_EQ(Enabled(frame, 6208), c.enabled) << c.chart << " " << c.kept;
    frame->SendMessage(WM_COMMAND, 6208, 0);
    EXPECT_EQ(host.removed.size(), c.removals) << c.chart << " " << c.kept;
  }
  EXPECT_EQ(host.removed, std::vector<CPaneWnd*>{pane});
  SetPaneToolServices(PaneToolServices());
  SetPaneToolHost(nullptr);
}

}  // namespace
}  // namespace pagetest
