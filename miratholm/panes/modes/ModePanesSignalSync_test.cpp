// The signal pane in a page: the panes of its synchronisation group follow its watch list.
#include <algorithm>
#include <cstring>

#include "clientlibs/goxUtil/CExchAuthUtil.h"
#include "miratholm/layout/settings/effect/CEffectModeData.h"
#include "miratholm/layout/settings/sheets/AlertCatalogue.h"
#include "miratholm/layout/settings/sheets/CAlertListBox.h"
#include "miratholm/layout/settings/signal/CSignalModeData.h"
#include "miratholm/panes/modes/CEffectPaneWnd.h"
#include "miratholm/panes/modes/ModePaneTestRig.h"
#include "miratholm/panes/signals/SignalPane.h"
#include "miratholm/quote/QuoteFrameHooks.h"
#include "platform/mfc/CMenu.h"
#include "platform/win32/codepage.h"

namespace {

class SignalSyncTest : public modepane_test::Fixture {};

TEST_F(SignalSyncTest, NewSettingsHandTheWatchListToThePanesOfTheGroup) {
  RegisterSignalPaneMode();
  ASSERT_NO_FATAL_FAILURE(OpenPage({8, 16, 16}));
  auto* signal = dynamic_cast<CSignalPaneWnd*>(Pane(0));
  auto* grouped = dynamic_cast<CEffectPaneWnd*>(Pane(1));
  auto* apart = dynamic_cast<CEffectPaneWnd*>(Pane(2));
  ASSERT_TRUE(signal && grouped && apart && signal->GetSettings());
  signal->GetModeDataSet()->SetSyncID(1);
  grouped->GetModeDataSet()->SetSyncID(1);
  apart->GetModeDataSet()->SetSyncID(2);
  CSignalModeData chosen;
  chosen.CopyFrom(signal->GetSettings());
  CListID list(LISTID_BASEATTR, "2317.TW,2454.TW");
  chosen.SetListID(&list);
  ASSERT_TRUE(signal->ApplySettings(&chosen));
  Pump();
  const CListID* got = grouped->GetEffectSettings()->GetListID(TRUE);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->ToString(), list.ToString());
  const CListID* other = apart->GetEffectSettings()->GetListID(TRUE);
  EXPECT_TRUE(!other || other->ToString() != list.ToString()) << "another group keeps its list";
  // The main frame's list choosers show it for the signal mode.
  ASSERT_FALSE(host_page_.listBars.empty());
  EXPECT_EQ(host_page_.listBars.back(), (std::pair<int, CString>{8, list.ToString()}));
}

// Other groups give every tab (tab 0 and one a group) fitted widths and, as its first column,
// the first chosen field after the fixed ones.
TEST_F(SignalSyncTest, OtherGroupsStartEveryTabAtTheFirstChosenField) {
  RegisterSignalPaneMode();
  ASSERT_NO_FATAL_FAILURE(OpenPage({8}));
  auto* signal = dynamic_cast<CSignalPaneWnd*>(Pane(0));
  ASSERT_TRUE(signal && signal->GetSettings());
  for (size_t groups : {2u, 1u}) {
    CSignalModeData chosen;
    chosen.CopyFrom(signal->GetSettings());
    CStringArray ids;
    for (const char* id : {"AL000001.TW", "AL000002.TW"})
      if (static_cast<size_t>(ids.GetSize()) < groups) ids.Add(id);
    chosen.SetAlertIDs(ids);
    ASSERT_TRUE(signal->ApplySettings(&chosen));
    CSignalModeData* s = signal->GetSettings();
    const size_t tabs = groups == 1 ? 1 : groups + 1;
    EXPECT_EQ(s->GetAllColumnWidths().size(), tabs) << groups;
    CUIntArray want;
    s->GetDefaultStartColumns(want);
    ASSERT_EQ(static_cast<size_t>(s->GetStartColumns().GetSize()), tabs) << groups;
    for (INT_PTR i = 0; i < want.GetSize(); ++i) {
      EXPECT_EQ(s->GetStartColumns()[i], want[i]);
      EXPECT_GE(s->GetStartColumns()[i], 2u) << "after the fixed columns";
    }
  }
}

// Another font size, by the pane's command or from the settings sheet, gives every tab fitted
// widths and its default first column again: widths measured in the old size no longer fit.
TEST_F(SignalSyncTest, AnotherFontSizeStartsEveryTabFromFittedWidths) {
  RegisterSignalPaneMode();
  ASSERT_NO_FATAL_FAILURE(OpenPage({8}));
  auto* signal = dynamic_cast<CSignalPaneWnd*>(Pane(0));
  ASSERT_TRUE(signal && signal->GetSettings());
  CSignalModeData two;
  two.CopyFrom(signal->GetSettings());
  CStringArray ids;
  ids.Add("AL000001.TW");
  ids.Add("AL000002.TW");
  two.SetAlertIDs(ids);
  ASSERT_TRUE(signal->ApplySettings(&two));
  auto spoil = [&] {
    CSignalModeData* s = signal->GetSettings();
    for (int tab = 0; tab < 3; ++tab) {
      s->SetColumnWidths(tab, {40, 80, 50, 50, 50, 50, 50, 90});
      s->SetStartColumn(tab, 6);
    }
  };
  auto expectFresh = [&](const char* how) {
    CSignalModeData* s = signal->GetSettings();
    ASSERT_EQ(s->GetAllColumnWidths().size(), 3u) << how;
    for (int tab = 0; tab < 3; ++tab) EXPECT_TRUE(s->GetColumnWidths(tab).empty()) << how << " " << tab;
    CUIntArray want;
    s->GetDefaultStartColumns(want);
    ASSERT_EQ(s->GetStartColumns().GetSize(), want.GetSize()) << how;
    for (INT_PTR i = 0; i < want.GetSize(); ++i) EXPECT_EQ(s->GetStartColumns()[i], want[i]) << how << " " << i;
  };
  spoil();
  const int size = signal->GetSettings()->GetFontSize();
  signal->SendMessage(WM_COMMAND, 6105, 0);
  ASSERT_NE(signal->GetSettings()->GetFontSize(), size);
  expectFresh("font command");
  spoil();
  CSignalModeData bigger;
  bigger.CopyFrom(signal->GetSettings());
  bigger.SetFontSize(bigger.GetFontSize() + 2);
  ASSERT_TRUE(signal->ApplySettings(&bigger));
  expectFresh("settings sheet");
  // The same font keeps what the user set.
  spoil();
  CSignalModeData same;
  same.CopyFrom(signal->GetSettings());
  ASSERT_TRUE(signal->ApplySettings(&same));
  EXPECT_EQ(signal->GetSettings()->GetColumnWidths(1).size(), 8u);
}

// Without any group the pane still has its title line (tab 0's title); the list starts below it.
TEST_F(SignalSyncTest, WithoutGroupsTheListStartsBelowTheTitleLine) {
  RegisterSignalPaneMode();
  ASSERT_NO_FATAL_FAILURE(OpenPage({8}));
  auto* signal = dynamic_cast<CSignalPaneWnd*>(Pane(0));
  ASSERT_TRUE(signal && signal->GetSettings());
  CSignalModeData none;
  none.CopyFrom(signal->GetSettings());
  none.SetAlertIDs(CStringArray());
  none.SetConditions({});
  none.m_nType = 1;
  ASSERT_TRUE(signal->ApplySettings(&none));
  ASSERT_TRUE(signal->GetDataManager().GetAlertIDs().empty());
  CFontRef* font = signal->TitleFont();
  ASSERT_NE(font, nullptr);
  const int h = font->DoCalcTextSize(nullptr, ACP("國")).cy;
  CRect list;
  signal->GetList().GetWindowRect(&list);
  signal->ScreenToClient(&list);
  EXPECT_EQ(list.top, h / 2 + h);
  // The line names tab 0 by its caption string.
  CString all;
  all.LoadString(47331);
  EXPECT_EQ(signal->GetTabTitle(0), all);
  EXPECT_EQ(signal->GetTitleLineText(), all);
  // With one group the tab of every group names that group.
  CSignalModeData one;
  one.CopyFrom(&none);
  CStringArray ids;
  ids.Add("AL000001.TW");
  one.SetAlertIDs(ids);
  ASSERT_TRUE(signal->ApplySettings(&one));
  ASSERT_EQ(signal->GetDataManager().GetAlertIDs().size(), 1u);
  EXPECT_EQ(signal->GetCurTab(), 0);
  EXPECT_EQ(signal->GetTitleLineText(), signal->GetDataManager().GetTabName("AL000001.TW"));
  EXPECT_FALSE(signal->GetTitleLineText().IsEmpty());
}

// The pane paints its background around its children, never over them, and its window class
// asks for no redraw of its own on a resize (the pane repaints itself then).
TEST_F(SignalSyncTest, ThePanesPaintingLeavesItsChildrenAlone) {
  RegisterSignalPaneMode();
  ASSERT_NO_FATAL_FAILURE(OpenPage({8}));
  auto* signal = dynamic_cast<CSignalPaneWnd*>(Pane(0));
  ASSERT_TRUE(signal && signal->GetSafeHwnd());
  EXPECT_NE(signal->GetStyle() & WS_CLIPCHILDREN, 0u);
  EXPECT_EQ(::GetClassLongA(signal->GetSafeHwnd(), GCL_STYLE) & (CS_HREDRAW | CS_VREDRAW), 0u);
}

// A signal's symbol menu offers the companion's tick and K-line windows for an end-of-day
// symbol while the companion's bridge is there, its switch is on and it does not show that
// exchange's data itself; adding the symbol to a list stays before them.
TEST_F(SignalSyncTest, AnEndOfDaySignalsSymbolMenuOffersTheCompanionsWindows) {
  RegisterSignalPaneMode();
  ASSERT_NO_FATAL_FAILURE(OpenPage({8}));
  auto* signal = dynamic_cast<CSignalPaneWnd*>(Pane(0));
  ASSERT_TRUE(signal);
  struct Source : IQuoteSymbolMenuSource {
    HMENU CreateSymbolMenu(CStockKey*, const CString&) override {
      HMENU menu = CreatePopupMenu();
      AppendMenuA(menu, MF_STRING, 1, "frame");
      return menu;
    }
  } source;
  IQuoteSymbolMenuSource* before = GetQuoteSymbolMenuSource();
  SetQuoteSymbolMenuSource(&source);
  const struct {
    bool bridge, eod, on, companionShows, offered;
  } kCases[] = {{true, true, true, false, true},   {false, true, true, false, false},
                {true, false, true, false, false}, {true, true, false, false, false},
                {true, true, true, true, false}};
  for (const auto& c : kCases) {
    PaneProgramServices services;
    const bool bridge = c.bridge, on = c.on, shows = c.companionShows;
    services.companionBridge = [bridge]() -> BOOL { return bridge; };
    services.companionSwitch = [on]() -> BOOL { return on; };
    services.companionCheckEod = [shows](int) -> BOOL { return shows; };
    SetPaneProgramServices(services);
    CExchAuthUtil::ClearRights();
    if (c.eod) CExchAuthUtil::SetRight(QUOTE_EXCH_TSE, EXCH_RIGHT_EOD);
    CMenu menu;
    ASSERT_TRUE(signal->BuildSymbolMenu("2330.TW", menu));
    std::vector<UINT> ids;
    for (UINT i = 0; i < menu.GetMenuItemCount(); ++i) ids.push_back(menu.GetMenuItemID(static_cast<int>(i)));
    menu.DestroyMenu();
    const std::vector<UINT> want = c.offered ? std::vector<UINT>{1u, CSignalPaneWnd::kCmdAddMenuSymbol, 0u, 8041u, 8042u}
                                             : std::vector<UINT>{1u, CSignalPaneWnd::kCmdAddMenuSymbol};
    EXPECT_EQ(ids, want) << c.bridge << c.eod << c.on << c.companionShows;
  }
  CExchAuthUtil::ClearRights();
  SetPaneProgramServices(PaneProgramServices{});
  SetQuoteSymbolMenuSource(before);
}

// A resize with room for every column brings the shown tab back to its default first column,
// which the tab keeps, also when the list stood there already.
TEST_F(SignalSyncTest, ColumnsThatFitReturnTheTabToItsDefaultFirstColumnOnResizing) {
  RegisterSignalPaneMode();
  ASSERT_NO_FATAL_FAILURE(OpenPage({8}));
  auto* signal = dynamic_cast<CSignalPaneWnd*>(Pane(0));
  ASSERT_TRUE(signal && signal->GetSettings());
  signal->GetParent()->MoveWindow(0, 0, 1200, 400);
  Pump();
  ASSERT_FALSE(signal->GetList().ColumnsOverflow());
  CSignalModeData* s = signal->GetSettings();
  const int tab = signal->GetCurTab();
  CUIntArray want;
  s->GetDefaultStartColumns(want);
  ASSERT_GT(want.GetSize(), tab);
  s->SetStartColumn(tab, 6);
  signal->GetParent()->MoveWindow(0, 0, 1100, 380);
  Pump();
  EXPECT_EQ(s->GetStartColumn(tab), static_cast<int>(want[tab]));
  EXPECT_EQ(signal->GetList().GetFirstColumn(), static_cast<int>(want[tab]));
}

}  // namespace

namespace {

// Alert groups the catalogue gets only after the pane opened, with their definitions.
class LateAlertGroups : public IAlertCatalogue {
 public:
  std::vector<CAlertGroup> groups;
  std::vector<CAlertDefRecord> records;
  std::vector<CAlertGroup> GetAlertGroups(int type) override { return type == 12 ? groups : std::vector<CAlertGroup>(); }
  BOOL GetBaseAttrs(int market, int kind, CAlertDefRecord** out, int* count, int) override {
    std::vector<CAlertDefRecord> found;
    for (const CAlertDefRecord& r : records)
      if (kind == 21 && r.nMarket == market) found.push_back(r);
    *out = nullptr;
    *count = 0;
    if (found.empty()) return FALSE;
    *out = new CAlertDefRecord[found.size()];
    std::copy(found.begin(), found.end(), *out);
    *count = static_cast<int>(found.size());
    return TRUE;
  }
};

struct CatalogueScope {
  explicit CatalogueScope(IAlertCatalogue* c) : before(GetAlertCatalogue()) { SetAlertCatalogue(c); }
  ~CatalogueScope() { SetAlertCatalogue(before); }
  IAlertCatalogue* before;
};

// The definitions that colour the signals are read again when the alert groups change (notice
// code 26): a pane opened before the groups came colours its signals once they are there.
TEST_F(SignalSyncTest, AlertGroupsThatComeLaterColourTheSignals) {
  RegisterSignalPaneMode();
  LateAlertGroups late;
  CatalogueScope scope(&late);
  ASSERT_NO_FATAL_FAILURE(OpenPage({8}));
  auto* signal = dynamic_cast<CSignalPaneWnd*>(Pane(0));
  ASSERT_TRUE(signal);
  EXPECT_EQ(signal->GetItemDisplayClass("AL000001.TW"), -1);
  CAlertDefRecord def{};
  def.nMarket = 1;
  std::strncpy(def.szID, "AL000001.TW", sizeof(def.szID) - 1);
  def.nDisplayClass = 1;
  late.records = {def};
  CString taiwan;
  taiwan.LoadString(47343);
  late.groups = {CAlertGroup{taiwan, {}}};
  char notice[160] = {};
  const int32_t code = 26;
  std::memcpy(notice + 72, &code, sizeof code);
  signal->SendMessage(0x46E, 3, reinterpret_cast<LPARAM>(notice));
  EXPECT_EQ(signal->GetItemDisplayClass("AL000001.TW"), 1);
}

}  // namespace
