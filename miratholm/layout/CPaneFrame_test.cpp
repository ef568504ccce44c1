#include "miratholm/layout/CPaneFrame.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/goxSymbol/CListID.h"
#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/layout/CMsgWnd.h"
#include "miratholm/layout/CPageListSync.h"
#include "miratholm/layout/PageTestFixture.h"
#include "miratholm/layout/PaneWizardHook.h"
#include "miratholm/layout/settings/CModeData.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CPtrArray.h"
#include "platform/mfc/afxmsg.h"

namespace pagetest {
namespace {

// Settings that keep a symbol, for the modes the tests link.
class CSymbolData : public CModeData {
  DECLARE_DYNCREATE(CSymbolData)

 public:
  CString symbol;
  BOOL locked = FALSE;
  CListID list;  // none while its id is empty
  CListID* GetListID(BOOL) override { return list.GetID().IsEmpty() ? nullptr : &list; }
  BOOL HasListID() override { return !list.GetID().IsEmpty(); }
  BOOL GetSymbolID(CString* out) override {
    *out = symbol;
    return !symbol.IsEmpty();
  }
  BOOL SetSymbolID(const CString& s, BOOL, BOOL) override {
    symbol = s;
    return TRUE;
  }
  BOOL IsSymbolLocked() override { return locked; }
  // The sort order last taken: row order, first row, column and direction.
  std::vector<UINT> order;
  int sortStart = 0, sortColumn = 0, sortAscending = 0;
  BOOL TakeSortOrder(const CString& s, const CUIntArray& rows, int start, int column, int ascending) override {
    symbol = s;
    order.assign(rows.GetData(), rows.GetData() + rows.GetSize());
    if (start != -1) sortStart = start;
    if (column != -1) sortColumn = column;
    if (ascending != -1) sortAscending = ascending;
    return TRUE;
  }
  void CopyFrom(const CModeData* other) override {
    CopyBaseFrom(other);
    if (const auto* d = dynamic_cast<const CSymbolData*>(other)) {
      symbol = d->symbol;
      locked = d->locked;
      list.SetData(d->list.GetType(), d->list.GetID(), FALSE);
    }
  }
};
IMPLEMENT_DYNCREATE(CSymbolData, CModeData)

class Frames : public PageFixture {
 protected:
  void SetUp() override {
    PageFixture::SetUp();
    for (int mode : {1, 4}) SetModeDataClass(mode, RUNTIME_CLASS(CSymbolData));
  }
  void TearDown() override {
    for (int mode : {1, 4}) SetModeDataClass(mode, nullptr);
    PageFixture::TearDown();
  }
  // A page of four quote cells in the given link groups, each set with its settings object.
  CPageData* AddLinkedPage(const char* name, const std::vector<int>& groups) {
    CPageData* page = AddPage(name, {4, 4, 4, 4});
    for (int i = 0; i < 4; ++i) {
      CPaneModeSet* set = page->GetActiveTabSet(i);
      set->AddNewModeData(4);
      set->SetSyncID(groups[static_cast<size_t>(i)]);
    }
    return page;
  }
  // A second quote tab in the cell, in its link group, not shown.
  CPaneModeSet* AddSecondTab(CPageData* page, int cell) {
    auto* set = new CPaneModeSet;
    set->SetMode(4);
    set->AddNewModeData(4);
    set->SetSyncID(page->GetActiveTabSet(cell)->GetSyncID());
    page->GetPaneEntry(cell)->tabs.push_back(set);
    return set;
  }
  static CString SymbolOf(CPaneModeSet* set) {
    CString s;
    if (CModeData* data = set->GetActiveModeData()) data->GetSymbolID(&s);
    return s;
  }
  CCountingPane* Pane(int cell, int tab = 0) { return dynamic_cast<CCountingPane*>(view.GetPaneFrame(cell)->GetPaneWnd(tab)); }
  static std::vector<CString> Got(CCountingPane* pane) { return pane ? pane->symbols : std::vector<CString>{CString("<none>")}; }
  void Type(const char* symbol) {
    view.SendMessage(WM_PANE_SHOW_SYMBOL, reinterpret_cast<WPARAM>(symbol), 0);
    Pump();
  }
};

using Symbols = std::vector<CString>;

TEST_F(Frames, ASymbolReachesTheCellsOfItsLinkGroupOnly) {
  AddLinkedPage("One", {3, 3, -1, 5});
  Open();
  Type("2330");
  EXPECT_EQ(Got(Pane(0)), Symbols{"2330"}) << "the active pane shows what was typed";
  EXPECT_EQ(Got(Pane(1)), Symbols{"2330"}) << "same group";
  EXPECT_TRUE(Got(Pane(2)).empty()) << "not linked";
  EXPECT_TRUE(Got(Pane(3)).empty()) << "another group";

  // A pane of the group links its own choice to the others, not back to itself.
  Pane(1)->LinkSymbolToPage("2317");
  EXPECT_EQ(Got(Pane(0)), (Symbols{"2330", "2317"}));
  EXPECT_EQ(Got(Pane(1)), Symbols{"2330"});
  // Only a cell's active pane links; a pane of group -1 links to nobody.
  Pane(2)->LinkSymbolToPage("1101");
  EXPECT_EQ(Got(Pane(0)).size(), 2u);
  EXPECT_EQ(Got(Pane(3)).size(), 0u);
}

TEST_F(Frames, InactiveTabsFollowTheGroupOnlyInMultiSyncCells) {
  CPageData* page = AddLinkedPage("One", {3, 3, 3, -1});
  CPaneModeSet* plain = AddSecondTab(page, 1);
  CPaneModeSet* multi = AddSecondTab(page, 2);
  page->GetPaneEntry(2)->MultiSync = TRUE;
  Open();
  Type("2330");
  EXPECT_EQ(Got(Pane(1)), Symbols{"2330"});
  EXPECT_TRUE(SymbolOf(plain).IsEmpty()) << "without MultiSync the hidden tab is left alone";
  EXPECT_EQ(SymbolOf(multi), "2330") << "with MultiSync the hidden tab keeps it for when it shows";
  EXPECT_TRUE(Got(Pane(2, 1)).empty()) << "a pane never shown gets no message";
  EXPECT_EQ(Got(Pane(2)), Symbols{"2330"});
}

TEST_F(Frames, WithSyncSymbolOtherPagesFollowEvenBeforeTheyAreShown) {
  AddLinkedPage("One", {-1, -1, -1, -1});
  CPageData* second = AddLinkedPage("Two", {-1, 2, 2, 4});
  second->Active = 1;
  model.SyncSymbol = TRUE;
  Open();
  Type("2330");
  EXPECT_EQ(SymbolOf(second->GetActiveTabSet(1)), "2330") << "the active cell of the page not shown";
  EXPECT_EQ(SymbolOf(second->GetActiveTabSet(2)), "2330") << "and its group";
  EXPECT_TRUE(SymbolOf(second->GetActiveTabSet(3)).IsEmpty());
  // Once shown, its panes follow by message.
  view.GetPageTabBar()->SelectItem(1, TRUE);
  view.GetPageTabBar()->SelectItem(0, TRUE);
  Pump();
  Type("2317");
  auto* shown = dynamic_cast<CPaneFrame*>(view.GetSplitWnd(1)->GetPane(1));
  ASSERT_NE(shown, nullptr);
  auto* linked = dynamic_cast<CPaneFrame*>(view.GetSplitWnd(1)->GetPane(2));
  ASSERT_NE(linked, nullptr);
  EXPECT_EQ(Got(dynamic_cast<CCountingPane*>(shown->GetActivePane())), Symbols{"2317"});
  EXPECT_EQ(Got(dynamic_cast<CCountingPane*>(linked->GetActivePane())), Symbols{"2317"});
  // Without SyncSymbol nothing leaves the page.
  model.SyncSymbol = FALSE;
  Type("1101");
  EXPECT_EQ(Got(dynamic_cast<CCountingPane*>(linked->GetActivePane())), Symbols{"2317"});
}

struct RuleHost : Host {
  CString GetBaseSymbol(const CString& symbol) override { return symbol + "B"; }
};

TEST_F(Frames, PageRulesSendTheSymbolAndItsBaseToTheCellsTheyName) {
  const struct {
    const char* rule;
    std::vector<Symbols> cells;  // what cells 0..3 show after "2330" is typed in cell 0
  } cases[] = {
      {"Warrant:0-1,0-2,0-3", {{"2330"}, {}, {"2330"}, {"2330B"}}},
      {"CB:0-1,Base-2", {{"2330"}, {"2330"}, {"2330B"}, {}}},
      {"SplitPage:0-0,0-3", {{"2330", "2330"}, {}, {}, {"2330"}}},
      {"SyncType:NoInitParam", {{"2330"}, {"2330"}, {}, {}}},  // not a rule: the group links
  };
  for (const auto& c : cases) {
    CPageData* page = AddLinkedPage("One", {3, 3, -1, -1});
    page->Content = c.rule;
    RuleHost rules;
    rules.model = &model;
    rules.mainFrame = &top;
    view.SetHost(&rules);
    ASSERT_TRUE(view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 600), &top, 1));
    view.OnInitialUpdate();
    Pump();
    Type("2330");
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Got(Pane(i)), c.cells[static_cast<size_t>(i)]) << c.rule << " cell " << i;
    view.DestroyWindow();
    model.Clear(TRUE);
  }
}

TEST_F(Frames, AListChangeOnAWarrantPageEmptiesTheListCellAndComGroupsNameTheirPanes) {
  CPageData* page = AddLinkedPage("One", {-1, -1, -1, -1});
  page->Content = "Warrant:0-1,0-2,0-3;Com:34-0,1,2,0";
  Open();
  CListID list(5, "2330,2317");
  view.SendMessage(WM_PANE_SHOW_LIST, reinterpret_cast<WPARAM>(&list), 0);
  EXPECT_EQ(Pane(1)->lists.size(), 1u) << "the list cell is told";
  EXPECT_TRUE(Pane(0)->lists.empty()) << "the rule took the list from the active pane";
  std::vector<CString> group;
  ASSERT_TRUE(view.GetPageListSync()->GetPaneGroup("Com", 34, Pane(2), group));
  EXPECT_EQ(group, (std::vector<CString>{"2", "0"}));
  EXPECT_FALSE(view.GetPageListSync()->GetPaneGroup("Com", 34, Pane(3), group));
}

// The stock manager's lists as the page sees them: its first symbol, by list text.
struct ListHost : Host {
  std::map<CString, CString> firstOf;  // "" for an empty list
  BOOL HasSymbolList(CListID* list) override { return list != nullptr && firstOf.count(list->ToString()) > 0; }
  BOOL GetFirstSymbolOfList(CListID* list, CString* symbol) override {
    if (!HasSymbolList(list)) return FALSE;
    *symbol = firstOf[list->ToString()];
    return !symbol->IsEmpty();
  }
};

// A chosen list goes to the active pane; one the stock manager knows then to the cells of the
// group, and its first symbol, when it has one, to the active pane.
TEST_F(Frames, AChosenListReachesTheGroupOnlyWhenTheStockManagerHasIt) {
  AddLinkedPage("One", {3, 3, -1, -1});
  ListHost lists;
  lists.model = &model;
  lists.mainFrame = &top;
  const CListID unknown(1, "Gone"), empty(1, "Empty"), full(1, "Full");
  lists.firstOf[empty.ToString()] = "";
  lists.firstOf[full.ToString()] = "2330";
  view.SetHost(&lists);
  ASSERT_TRUE(view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 600), &top, 1));
  view.OnInitialUpdate();
  Pump();
  const struct {
    const CListID* list;
    LRESULT result;
    size_t groupLists;  // lists the other cell of the group was given
    Symbols symbols;    // symbols the active pane was given
  } cases[] = {
      {&unknown, 0, 0, {}},
      {&empty, 1, 1, {}},
      {&full, 1, 2, {"2330"}},
  };
  for (const auto& c : cases) {
    const CString name = c.list->ToString();
    const size_t before = Pane(0)->lists.size();
    CListID sent = *c.list;
    EXPECT_EQ(view.SendMessage(WM_PANE_SHOW_LIST, reinterpret_cast<WPARAM>(&sent), 0), c.result) << name;
    Pump();
    EXPECT_EQ(Pane(0)->lists.size(), before + 1) << name << ": the active pane is always told";
    EXPECT_EQ(Pane(1)->lists.size(), c.groupLists) << name;
    EXPECT_EQ(Pane(0)->symbols, c.symbols) << name;
    EXPECT_TRUE(Pane(2)->lists.empty()) << name << ": a cell outside the group";
  }
  view.DestroyWindow();
}

// A symbol a pane passes on shows in the main frame's symbol box once for each tab up to the
// active one of the cells up to the active cell; tabs of a "Com" group also offer it on.
struct EntryHost : Host {
  std::vector<std::pair<CString, int>> entries;
  int value = 0;
  void StartSymbolEntry(const CString& text, BOOL, int, int v, int flags) override {
    entries.emplace_back(text, flags);
    value = v;
  }
};

TEST_F(Frames, APassedSymbolFillsTheSymbolBoxForTheCellsUpToTheActiveOne) {
  CPageData* page = AddLinkedPage("One", {-1, -1, -1, -1});
  page->Content = "Com:34-0,1,2,0";
  page->Active = 2;
  EntryHost entry;
  entry.model = &model;
  entry.mainFrame = &top;
  view.SetHost(&entry);
  ASSERT_TRUE(view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 600), &top, 1));
  view.OnInitialUpdate();
  Pump();
  const CString symbol("2330");
  Pane(1)->SyncSymbolToPage(&symbol, FALSE, FALSE, "2330.TW", 7);
  const std::vector<std::pair<CString, int>> expected{{"2330.TW", 0}, {"2330.TW", 0}, {"2330.TW", 1}};
  EXPECT_EQ(entry.entries, expected);
  EXPECT_EQ(entry.value, 7);
  view.DestroyWindow();
}

// The frame accepts a list-change notice for an account list one of its tabs shows; the walk
// ends at the first tab without a list.
TEST_F(Frames, AListChangeNoticeMatchesTheAccountListsOfTheTabs) {
  CPageData* page = AddLinkedPage("One", {-1, -1, -1, -1});
  CPaneModeSet* second = AddSecondTab(page, 0);
  CPaneModeSet* third = AddSecondTab(page, 1);
  dynamic_cast<CSymbolData*>(page->GetActiveTabSet(0)->GetModeData(4))->list.SetData(6, "ACC1", FALSE);
  dynamic_cast<CSymbolData*>(second->GetModeData(4))->list.SetData(6, "ACC2", FALSE);
  dynamic_cast<CSymbolData*>(third->GetModeData(4))->list.SetData(6, "ACC2", FALSE);
  dynamic_cast<CSymbolData*>(page->GetActiveTabSet(2)->GetModeData(4))->list.SetData(1, "ACC2", FALSE);
  Open();
  const struct {
    int cell;
    const char* name;
    BOOL matched;
  } cases[] = {{0, "ACC2", TRUE}, {0, "ACC1", TRUE}, {0, "ACC3", FALSE}, {1, "ACC2", FALSE}, {2, "ACC2", FALSE}};
  for (const auto& c : cases) {
    HalpNotifyRecord notice;
    notice.Clear();
    notice.SetInt16(0, 6);
    std::strcpy(reinterpret_cast<char*>(notice.data) + 2, c.name);
    EXPECT_EQ(view.GetPaneFrame(c.cell)->OnSymbolListChanged(notice.data), c.matched) << c.cell << " " << c.name;
  }
  EXPECT_FALSE(view.GetPaneFrame(0)->OnSymbolListChanged(nullptr));
}

// A sort order reaches the shown pane of the rule's cell as it is, and a tab not yet shown keeps
// it in its quote settings; a text without a row order leaves those settings alone.
TEST_F(Frames, ASortOrderOfAWarrantPageReachesTheTabsNotYetShown) {
  CPageData* page = AddLinkedPage("One", {-1, -1, -1, -1});
  page->Content = "Warrant:0-1,0-2,0-3";
  CPaneModeSet* hidden = AddSecondTab(page, 1);
  Open();
  auto* data = dynamic_cast<CSymbolData*>(hidden->GetModeData(4));
  ASSERT_NE(data, nullptr);
  const struct {
    const char* text;
    const char* symbol;
    std::vector<UINT> order;
    int start, column, ascending;
  } cases[] = {
      {"sort:2330,5,48,1;Idxs:2,0,1", "2330", {2, 0, 1}, 5, 48, 1},
      {"sort:2317,,51,;Idxs:1,0", "2317", {1, 0}, 5, 51, 1},
      {"sort:1101,1,2,0;Idxs:", "2317", {1, 0}, 5, 51, 1},
  };
  for (const auto& c : cases) {
    const size_t before = Pane(1)->lists.size();
    view.GetPageListSync()->ApplySort(nullptr, c.text, "0-1", &view);
    EXPECT_EQ(Pane(1)->lists.size(), before + 1) << c.text;
    EXPECT_STREQ(data->symbol.GetString(), c.symbol) << c.text;
    EXPECT_EQ(data->order, c.order) << c.text;
    EXPECT_EQ(data->sortStart, c.start) << c.text;
    EXPECT_EQ(data->sortColumn, c.column) << c.text;
    EXPECT_EQ(data->sortAscending, c.ascending) << c.text;
  }
}

TEST_F(Frames, AWarrantPageCellShowsANoticeInPlaceOfItsPanesWhileItHasNoListToShow) {
  CPageData* page = AddLinkedPage("One", {-1, -1, -1, -1});
  page->Content = "Warrant:0-1,0-2,0-3";
  Open();
  CPaneFrame* cell = view.GetPaneFrame(1);
  CMsgWnd* notice = cell->GetMsgWnd();
  ASSERT_NE(notice, nullptr);
  EXPECT_FALSE(notice->IsWindowVisible()) << "hidden until the owner has something to say";
  auto load = [](UINT id) {
    CString s;
    s.LoadString(id);
    return s;
  };
  CListID list(5, "2330,2317");
  const CString group = load(62902);
  const struct {
    const char* listText;  // the list the page now follows
    CString notice;        // what the cell says in place of its panes (empty: the panes show)
    CString given;         // the list the cell's pane is given
  } cases[] = {
      {"", load(35091), CListID(5, "").ToString()},
      {group.GetString(), load(62903), CListID().ToString()},
      {"My1", "", CListID(5, "My1").ToString()},
  };
  for (const auto& c : cases) {
    view.SendMessage(WM_PANE_SHOW_LIST, reinterpret_cast<WPARAM>(&list), reinterpret_cast<LPARAM>(c.listText));
    Pump();
    const BOOL shown = !c.notice.IsEmpty();
    EXPECT_EQ(notice->GetText(), c.notice) << c.listText;
    EXPECT_EQ(notice->IsWindowVisible(), shown) << c.listText;
    EXPECT_EQ(cell->IsShowingNotice(), shown) << c.listText;
    EXPECT_NE(Pane(1)->IsWindowVisible(), shown) << c.listText;
    ASSERT_FALSE(Pane(1)->lists.empty());
    EXPECT_EQ(Pane(1)->lists.back(), c.given) << c.listText;
    if (shown) {
      CRect over, pane;
      notice->GetWindowRect(&over);
      Pane(1)->GetWindowRect(&pane);
      EXPECT_TRUE(over.PtInRect(pane.CenterPoint())) << "the notice lies over the pane area";
    }
  }
  EXPECT_EQ(view.GetPaneFrame(0)->GetMsgWnd()->GetText(), "") << "cells the list does not name stay as they are";

  // The notice taking itself away tells its owner, which shows its pane again.
  cell->ShowNotice(load(35091));
  ASSERT_FALSE(Pane(1)->IsWindowVisible());
  notice->Hide();
  EXPECT_TRUE(Pane(1)->IsWindowVisible());
  EXPECT_FALSE(cell->IsShowingNotice()) << "nor does the cell print it";
}

TEST_F(Frames, OnlyWarrantPagesHoldANoticeWindow) {
  AddLinkedPage("One", {-1, -1, -1, -1});
  Open();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(view.GetPaneFrame(i)->GetMsgWnd(), nullptr);
}

// The notice's picture in a 120 x 20 memory bitmap first filled with a colour it never uses.
TEST_F(Frames, TheNoticePaintsInItsSchemeColoursAndNothingOutsideAMainFrame) {
  constexpr COLORREF kUnpainted = RGB(1, 2, 3);
  GetFontMgr()->Init();  // the faces, as the application's start makes them
  ASSERT_TRUE(CColorScheme::LoadColorsetResource(141));
  ASSERT_TRUE(paint.scheme.LoadStyle(0));
  const COLORREF back = paint.scheme.GetColor(20), fore = paint.scheme.GetColor(21);
  ASSERT_NE(back, fore);
  CMsgWnd notice;
  ASSERT_TRUE(notice.Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 120, 20), &top, kPaneFrameMessageId));
  notice.DrawTo(nullptr);  // no DC: nothing happens
  const struct {
    const char* text;
    BOOL scheme;
    COLORREF corner;  // pixel (0, 0)
    bool inked;       // some pixel other than the corner's: the text
  } cases[] = {
      {"", TRUE, back, false},
      {"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", TRUE, back, true},  // wider than the window: one clipped line
      {"WWW", FALSE, kUnpainted, false},
  };
  for (const auto& c : cases) {
    SetPaintHost(c.scheme ? static_cast<IPaintHost*>(&paint) : nullptr);
    notice.SetText(c.text);
    HDC screen = ::GetDC(nullptr);
    HDC mem = ::CreateCompatibleDC(screen);
    HBITMAP bmp = ::CreateCompatibleBitmap(screen, 120, 20);
    ::ReleaseDC(nullptr, screen);
    HGDIOBJ old = ::SelectObject(mem, bmp);
    CDC* dc = CDC::FromHandle(mem);
    dc->FillSolidRect(CRect(0, 0, 120, 20), kUnpainted);
    notice.DrawTo(dc);
    EXPECT_EQ(::GetPixel(mem, 0, 0), c.corner) << c.text;
    bool inked = false;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 120; ++x) inked = inked || ::GetPixel(mem, x, y) != c.corner;
    EXPECT_EQ(inked, c.inked) << c.text;
    ::SelectObject(mem, old);
    ::DeleteObject(bmp);
    ::DeleteDC(mem);
  }
  SetPaintHost(&paint);
  // Without an owner, taking the notice away only hides it.
  notice.ShowMessage(TRUE);
  EXPECT_TRUE(notice.IsMessageShown());
  notice.Hide();
  EXPECT_FALSE(notice.IsWindowVisible());
  EXPECT_FALSE(notice.IsMessageShown());
}

TEST_F(Frames, ThePageURLQueryOpensThePageAndTabAndGivesThePanesTheirParameter) {
  AddPage("One");
  CPageData* second = AddPage("Two");
  AddPage("Three");
  auto* extra = new CPaneModeSet;
  extra->SetMode(11);
  second->GetPaneEntry(1)->tabs.push_back(extra);
  second->GetPaneEntry(1)->AssignTab = TRUE;
  struct QueryHost : Host {
    CString query;
    CString GetUrlQuery() override { return query; }
  } queryHost;
  queryHost.model = &model;
  queryHost.mainFrame = &top;
  queryHost.query = "PageTab,1;PaneTab,1";
  view.SetHost(&queryHost);
  ASSERT_TRUE(view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 600), &top, 1));
  view.OnInitialUpdate();
  Pump();
  EXPECT_EQ(view.GetCurrentPage(), 1);
  EXPECT_EQ(model.Active, 1);
  EXPECT_EQ(view.GetPageTabBar()->GetCurSel(), 1);
  EXPECT_EQ(view.GetPaneFrame(1)->GetActiveTabIndex(), 1);
  EXPECT_FALSE(view.GetSplitWnd(0)->ArePanesCreated());
  view.DestroyWindow();
}

TEST_F(Frames, SwitchingModesKeepsEachModesSettingsAndMakesPanesOfTheMode) {
  CPageData* page = AddPage("One", {1, 1, 1, 1});
  page->GetActiveTabSet(0)->AddNewModeData(1);
  Open();
  CPaneFrame* frame = view.GetPaneFrame(0);
  CPaneModeSet* set = frame->GetActiveModeSet();
  auto* tick = dynamic_cast<CSymbolData*>(set->GetModeData(1));
  ASSERT_NE(tick, nullptr);
  tick->symbol = "2330";
  CPaneWnd* before = frame->GetActivePane();
  EXPECT_TRUE(frame->SetActiveMode(1));
  EXPECT_EQ(frame->GetActivePane(), before) << "the same mode makes nothing";

  view.SendMessage(WM_COMMAND, 6154, 0);  // mode 4
  Pump();
  EXPECT_EQ(set->GetMode(), 4);
  EXPECT_EQ(frame->GetActivePane()->GetDlgCtrlID(), 104);
  EXPECT_NE(dynamic_cast<CCountingPane*>(frame->GetActivePane()), nullptr);
  auto* quote = dynamic_cast<CSymbolData*>(set->GetModeData(4));
  ASSERT_NE(quote, nullptr);
  EXPECT_EQ(quote->symbol, "2330") << "the linked symbol goes with the tab";
  EXPECT_TRUE(quote->IsInitialized());
  EXPECT_EQ(host.modified, 2);
  EXPECT_TRUE(page->GetPaneEntry(0)->ShowModeTB);

  view.SendMessage(WM_COMMAND, 6151, 0);  // back to mode 1
  Pump();
  EXPECT_EQ(set->GetModeData(1), tick) << "the tab finds its mode-1 settings again";
  EXPECT_EQ(frame->GetActivePane()->GetDlgCtrlID(), 101);

  // A locked page switches nothing.
  model.Lock = TRUE;
  view.SendMessage(WM_COMMAND, 6154, 0);
  EXPECT_EQ(set->GetMode(), 1);
}

TEST_F(Frames, SettingsReadButNeverShownStartFromTheUsersDefaultOfTheMode) {
  CPaneModeSet defaults;
  ASSERT_TRUE(defaults.AddNewModeData(4));
  auto* def = dynamic_cast<CSymbolData*>(defaults.GetModeData(4));
  ASSERT_NE(def, nullptr);
  def->locked = TRUE;
  CPageData* page = AddPage("One", {1, 1, 1, 1});
  std::vector<CSymbolData*> kept;
  for (int cell = 0; cell < 2; ++cell) {
    CPaneModeSet* set = page->GetActiveTabSet(cell);
    set->AddNewModeData(4);
    kept.push_back(dynamic_cast<CSymbolData*>(set->GetModeData(4)));
    ASSERT_NE(kept.back(), nullptr);
    kept.back()->SetInitialized(0);
  }
  Open();
  SetDefaultPaneModeSet(&defaults);
  // Cell 0 finds a default that was set up, cell 1 one that never was.
  for (int cell = 0; cell < 2; ++cell) {
    def->SetInitialized(cell == 0 ? 1 : 0);
    ASSERT_TRUE(view.GetPaneFrame(cell)->SetActiveMode(4));
    EXPECT_EQ(page->GetActiveTabSet(cell)->GetModeData(4), kept[static_cast<size_t>(cell)]);
    EXPECT_EQ(kept[static_cast<size_t>(cell)]->locked, cell == 0 ? TRUE : FALSE) << cell;
    EXPECT_TRUE(kept[static_cast<size_t>(cell)]->IsInitialized()) << cell;
  }
  SetDefaultPaneModeSet(nullptr);
}

// The set-up command asks the wizard with the tab's own settings of its mode, a mode command asks
// it for that mode's first page; Finish stores the result into the tab and shows the mode afresh,
// Cancel leaves the tab as it was.
TEST_F(Frames, TheSetUpCommandsStoreWhatTheWizardFinishesWith) {
  CPageData* page = AddPage("One", {1, 1, 1, 1});
  page->GetActiveTabSet(0)->AddNewModeData(1);
  Open();
  CPaneFrame* frame = view.GetPaneFrame(0);
  CPaneModeSet* set = frame->GetActiveModeSet();
  auto* tick = dynamic_cast<CSymbolData*>(set->GetModeData(1));
  ASSERT_NE(tick, nullptr);
  tick->symbol = "2330";
  std::vector<PaneWizardRequest> asked;
  int finishMode = 0;  // 0: the user cancels
  const char* finishSymbol = "";
  SetPaneWizardRunner([&](const PaneWizardRequest& r) {
    asked.push_back(r);
    PaneWizardResult result;
    if (finishMode == 0) return result;
    auto* data = new CSymbolData;
    data->symbol = finishSymbol;
    result.mode = finishMode;
    result.data.reset(data);
    return result;
  });
  struct Case {
    UINT command;
    int finishMode;
    const char* finishSymbol;
    int askedMode;
    bool current, atSettings;
    int modeAfter;
    const char* symbolAfter;
  } cases[] = {
      {6102, 0, "", 1, true, false, 1, "2330"},  // cancelled: nothing changes
      {8479, 0, "", 4, false, true, 1, "2330"},
      {6102, 1, "2317", 1, true, false, 1, "2317"},  // the same mode: its own object takes the result
      {8479, 4, "1101", 4, false, true, 4, "1101"},  // the wizard's symbol, not the tab's linked one
      {8476, 1, "", 1, false, true, 1, "1101"},      // none chosen: the linked one goes in
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    asked.clear();
    finishMode = c.finishMode;
    finishSymbol = c.finishSymbol;
    CPaneWnd* before = frame->GetActivePane();
    view.SendMessage(WM_COMMAND, c.command, 0);
    Pump();
    ASSERT_EQ(1u, asked.size());
    EXPECT_EQ(c.askedMode, asked[0].mode);
    EXPECT_EQ(c.current, asked[0].current == set->GetModeData(c.askedMode) && asked[0].current != nullptr);
    EXPECT_EQ(c.atSettings, asked[0].atSettings);
    EXPECT_EQ(c.modeAfter, set->GetMode());
    EXPECT_EQ(CString(c.symbolAfter), SymbolOf(set));
    EXPECT_EQ(c.finishMode != 0, frame->GetActivePane() != before) << "a finished wizard shows the pane afresh";
  }
  EXPECT_EQ(set->GetModeData(1), tick) << "the tab's own object took the result";
  EXPECT_TRUE(set->GetModeData(4)->IsInitialized());
  // From the mode page, the mode the tab shows already: a No to the question keeps the tab as it
  // was, settings and pane.
  struct Answer : ICommonHost {
    int AppMessageBoxId(CWnd*, UINT id, UINT) override {
      asked.push_back(id);
      return IDNO;
    }
    std::vector<UINT> asked;
  } no;
  ICommonHost* previous = GetCommonHost();
  SetCommonHost(&no);
  finishMode = 1;
  finishSymbol = "9999";
  CPaneWnd* before = frame->GetActivePane();
  view.SendMessage(WM_COMMAND, 6102, 0);
  Pump();
  SetCommonHost(previous);
  EXPECT_EQ(std::vector<UINT>{43511}, no.asked);
  EXPECT_EQ(CString("1101"), SymbolOf(set));
  EXPECT_EQ(before, frame->GetActivePane());
  // Over another open dialog the wizard does not open.
  {
    CModalDialogGuard open;
    asked.clear();
    view.SendMessage(WM_COMMAND, 8479, 0);
    Pump();
    EXPECT_TRUE(asked.empty());
  }
  SetPaneWizardRunner(nullptr);
}

// A re-announcement of the active list (after a click, a list change or a rescale) reaches the
// hidden tabs of a MultiSync cell, symbol and list both; a cell without MultiSync keeps its tabs.
TEST_F(Frames, AnAnnouncedListReachesTheOtherTabsOfAMultiSyncCellOnly) {
  CPageData* page = AddLinkedPage("One", {-1, -1, -1, -1});
  CPaneModeSet* plain = AddSecondTab(page, 0);
  CPaneModeSet* multi = AddSecondTab(page, 1);
  page->GetPaneEntry(1)->MultiSync = TRUE;
  // Hidden tabs that keep a list of their own take the announced one in its place.
  for (CPaneModeSet* hidden : {plain, multi})
    dynamic_cast<CSymbolData*>(hidden->GetActiveModeData())->list.SetData(1, "W1", FALSE);
  Open();
  for (int cell : {0, 1}) {
    auto* data = dynamic_cast<CSymbolData*>(view.GetPaneFrame(cell)->GetActiveModeSet()->GetActiveModeData());
    ASSERT_NE(data, nullptr);
    data->symbol = "2454";
    data->list.SetData(1, "W7", FALSE);
    view.GetPaneFrame(cell)->AnnounceActiveList();
  }
  Pump();
  auto listOf = [](CPaneModeSet* set) {
    CListID* id = set->GetActiveModeData()->GetListID(TRUE);
    return id ? id->GetID() : CString();
  };
  EXPECT_EQ(SymbolOf(multi), "2454");
  EXPECT_EQ(listOf(multi), "W7");
  EXPECT_TRUE(SymbolOf(plain).IsEmpty());
  EXPECT_EQ(listOf(plain), "W1");
}

// Asked by a pane of the active cell, the page passes the cell's symbol and list to its other
// tabs when the cell is MultiSync; another active cell keeps its tabs.
TEST_F(Frames, ThePageSpreadsTheActiveMultiSyncCellsSymbolAndListToItsOtherTabs) {
  CPageData* page = AddLinkedPage("One", {-1, -1, -1, -1});
  CPaneModeSet* plain = AddSecondTab(page, 0);
  CPaneModeSet* multi = AddSecondTab(page, 1);
  page->GetPaneEntry(1)->MultiSync = TRUE;
  for (CPaneModeSet* hidden : {plain, multi})
    dynamic_cast<CSymbolData*>(hidden->GetActiveModeData())->list.SetData(1, "W1", FALSE);
  Open();
  auto listOf = [](CPaneModeSet* set) {
    CListID* id = set->GetActiveModeData()->GetListID(TRUE);
    return id ? id->GetID() : CString();
  };
  const struct {
    int cell;
    CPaneModeSet* hidden;
    const char *symbol, *list;  // what the hidden tab holds afterwards
  } cases[] = {{0, plain, "", "W1"}, {1, multi, "2454", "W7"}};
  for (const auto& c : cases) {
    view.ActivatePaneFrame(c.cell, TRUE);
    ASSERT_EQ(view.GetActivePaneFrame(), view.GetPaneFrame(c.cell));
    auto* data = dynamic_cast<CSymbolData*>(view.GetPaneFrame(c.cell)->GetActiveModeSet()->GetActiveModeData());
    ASSERT_NE(data, nullptr);
    data->symbol = "2454";
    data->list.SetData(1, "W7", FALSE);
    view.SpreadActiveCellSymbol();
    Pump();
    EXPECT_EQ(SymbolOf(c.hidden), c.symbol) << c.cell;
    EXPECT_EQ(listOf(c.hidden), c.list) << c.cell;
  }
}

// Set up from the mode page in a MultiSync cell, a tab's new list and symbol reach its other tabs;
// a result without a list passes nothing on.
TEST_F(Frames, TheSetUpTabOfAMultiSyncCellPassesItsListAndSymbolOn) {
  CPageData* page = AddPage("One", {1, 1, 1, 1});
  page->GetActiveTabSet(0)->AddNewModeData(1);
  CPaneModeSet* other = AddSecondTab(page, 0);
  page->GetPaneEntry(0)->MultiSync = TRUE;
  Open();
  CPaneFrame* frame = view.GetPaneFrame(0);
  bool withList = false;
  SetPaneWizardRunner([&](const PaneWizardRequest&) {
    auto* data = new CSymbolData;
    data->symbol = withList ? "2454" : "2317";
    if (withList) data->list.SetData(1, "W1", FALSE);
    PaneWizardResult result;
    result.mode = 1;
    result.data.reset(data);
    return result;
  });
  for (bool list : {false, true}) {
    withList = list;
    view.SendMessage(WM_COMMAND, 6102, 0);
    Pump();
    EXPECT_EQ(CString(list ? "2454" : ""), SymbolOf(other)) << list;
  }
  EXPECT_EQ(CString("2454"), SymbolOf(frame->GetActiveModeSet()));
  SetPaneWizardRunner(nullptr);
}

TEST_F(Frames, TabsAreAddedClosedAndNamedUniquely) {
  CPageData* page = AddPage("One");
  Open();
  CPaneFrame* frame = view.GetPaneFrame(0);
  EXPECT_FALSE(frame->IsTabBarShown());
  view.SendMessage(WM_COMMAND, 6124, 0);
  Pump();
  ASSERT_EQ(frame->GetTabCount(), 2);
  EXPECT_EQ(page->GetPaneEntry(0)->tabs.size(), 2u);
  EXPECT_EQ(frame->GetActiveTabIndex(), 1);
  EXPECT_EQ(frame->GetActiveModeSet()->GetMode(), 0);
  EXPECT_EQ(frame->GetActivePane()->GetDlgCtrlID(), 100);
  EXPECT_TRUE(frame->IsTabBarShown());
  EXPECT_TRUE(frame->GetTabBar()->IsWindowVisible());
  EXPECT_EQ(frame->GetTabBar()->GetCurSel(), 1);

  frame->GetModeSet(0)->SetPaneName("A");
  frame->GetModeSet(1)->SetPaneName("A(1)");
  CString unique;
  frame->MakeUniqueTabName("A", &unique);
  EXPECT_EQ(unique, "A(2)");
  frame->MakeUniqueTabName("B", &unique);
  EXPECT_TRUE(unique.IsEmpty());
  const struct {
    const char* name;
    BOOL refused;
  } names[] = {{"", TRUE}, {"A", TRUE}, {"B", FALSE}};
  for (const auto& n : names) EXPECT_EQ(view.CheckNewName(n.name, TRUE), n.refused) << n.name;
  EXPECT_TRUE(frame->RenameActiveTab("  B "));
  EXPECT_EQ(frame->GetActiveModeSet()->GetPaneName(), "B");
  CString text;
  frame->GetTabBar()->GetItemText(1, text);
  EXPECT_EQ(text, "B");

  // Closing the second tab leaves the first active; a single tab cannot be closed.
  view.SendMessage(WM_COMMAND, 6128, 0);
  Pump();
  EXPECT_EQ(frame->GetTabCount(), 1);
  EXPECT_EQ(page->GetPaneEntry(0)->tabs.size(), 1u);
  EXPECT_EQ(frame->GetActiveTabIndex(), 0);
  EXPECT_TRUE(frame->GetActivePane()->IsWindowVisible());
  EXPECT_FALSE(frame->IsTabBarShown());
  view.SendMessage(WM_COMMAND, 6128, 0);
  EXPECT_EQ(frame->GetTabCount(), 1);
}

TEST_F(Frames, ACellAtSixteenTabsOrADocumentAtSixtyFourAddsNoTab) {
  const struct {
    int cellTabs;
    int otherTabs;
    int after;
  } cases[] = {{16, 0, 16}, {10, 51, 10}, {10, 50, 11}};
  for (const auto& c : cases) {
    CPageData* page = AddPage("One");
    for (int k = 1; k < c.cellTabs; ++k) page->GetPaneEntry(0)->tabs.push_back(new CPaneModeSet);
    for (int k = 0; k < c.otherTabs; ++k) page->GetPaneEntry(1)->tabs.push_back(new CPaneModeSet);
    Open();
    view.SendMessage(WM_COMMAND, 6124, 0);
    Pump();
    EXPECT_EQ(view.GetPaneFrame(0)->GetTabCount(), c.after) << c.cellTabs << "/" << c.otherTabs;
    view.DestroyWindow();
    model.Clear(TRUE);
  }
}

// The tool host as the panes reach it: the drawing-tool steps asked for, by frame and pane.
class ToolStepsHost final : public IPaneToolHost {
 public:
  struct Step {
    CPaneFrame* frame;
    CPaneWnd* pane;
    BOOL enable;
    bool operator==(const Step&) const = default;
  };
  std::vector<Step> steps;
  BOOL HasToolMgr(CPaneFrame*) override { return TRUE; }
  void ReleasePaneTool(CPaneFrame*, CPaneWnd*) override {}
  void AttachPaneTool(CPaneFrame*, CPaneWnd*, BOOL) override {}
  void DropInspector(CPaneFrame*, CPaneWnd*) override {}
  void CancelPaneTool(CPaneFrame*, CPaneWnd*) override {}
  void EnableDrawingTools(CPaneFrame* frame, CPaneWnd* pane, BOOL enable) override { steps.push_back({frame, pane, enable}); }
};

// Showing another tab and moving the active cell ask the panes themselves, whose base hands the
// step to the tools of the main frame.
TEST_F(Frames, TheDrawingToolsLeaveAndFollowThePanesOfTheShownTabAndTheActiveCell) {
  CPageData* page = AddLinkedPage("One", {-1, -1, -1, -1});
  AddSecondTab(page, 0);
  Open();
  ToolStepsHost tools;
  SetPaneToolHost(&tools);
  CPaneFrame* first = view.GetPaneFrame(0);
  ASSERT_EQ(view.GetActivePaneFrame(), first);
  for (int cell = 0; cell < 4; ++cell) Pane(cell)->toolSteps.clear();
  Pane(0, 1)->toolSteps.clear();
  first->ShowTab(1, FALSE);
  EXPECT_EQ(Pane(0, 0)->toolSteps, std::vector<BOOL>{FALSE});
  EXPECT_EQ(Pane(0, 1)->toolSteps, std::vector<BOOL>{TRUE});
  view.ActivatePaneFrame(1, FALSE);
  EXPECT_EQ(Pane(0, 1)->toolSteps, (std::vector<BOOL>{TRUE, FALSE}));
  EXPECT_EQ(Pane(1)->toolSteps, std::vector<BOOL>{TRUE});
  const std::vector<ToolStepsHost::Step> expected{
      {first, Pane(0, 0), FALSE}, {first, Pane(0, 1), TRUE}, {first, Pane(0, 1), FALSE}, {view.GetPaneFrame(1), Pane(1), TRUE}};
  EXPECT_EQ(tools.steps, expected);
  SetPaneToolHost(nullptr);
}

TEST_F(Frames, WithoutMultiSyncTheCellSendsTheSymbolToItsActiveTabOfTheGroupOnly) {
  CPageData* page = AddLinkedPage("One", {2, -1, -1, -1});
  AddSecondTab(page, 0);
  Open();
  CPaneFrame* frame = view.GetPaneFrame(0);
  const CString symbol("2330");
  frame->SendSymbolToTabs(&symbol, FALSE, nullptr, 7);
  EXPECT_TRUE(Got(Pane(0)).empty()) << "another group";
  frame->SendSymbolToTabs(&symbol, FALSE, nullptr, 2);
  EXPECT_EQ(Got(Pane(0)), Symbols{"2330"});
  EXPECT_TRUE(Got(Pane(0, 1)).empty());
  EXPECT_TRUE(SymbolOf(frame->GetModeSet(1)).IsEmpty());
}

TEST_F(Frames, TabsRotateOnTheirTimerButNotInPrintPreviewOrOnAnotherDesktop) {
  CPageData* page = AddPage("One");
  for (int k = 0; k < 2; ++k) {
    auto* set = new CPaneModeSet;
    set->SetMode(11);
    page->GetPaneEntry(0)->tabs.push_back(set);
  }
  page->GetPaneEntry(0)->Rotate = TRUE;
  Open();
  CPaneFrame* frame = view.GetPaneFrame(0);
  for (int expected : {1, 2, 0}) {
    frame->SendMessage(WM_TIMER, kTabRotateTimer, 0);
    EXPECT_EQ(frame->GetActiveTabIndex(), expected);
    EXPECT_EQ(frame->GetTabBar()->GetCurSel(), expected);
    EXPECT_TRUE(frame->GetActivePane()->IsWindowVisible());
  }
  host.preview = TRUE;
  frame->SendMessage(WM_TIMER, kTabRotateTimer, 0);
  host.preview = FALSE;
  host.otherDesktop = TRUE;
  frame->SendMessage(WM_TIMER, kTabRotateTimer, 0);
  EXPECT_EQ(frame->GetActiveTabIndex(), 0);
}

TEST_F(Frames, RightClicksAreSwallowedWhileTabsOrPagesRotate) {
  CPageData* page = AddPage("One");
  Open();
  CPaneWnd* pane = view.GetPaneFrame(0)->GetActivePane();
  ASSERT_NE(pane, nullptr);
  const struct {
    BOOL tabsRotate, pagesRotate, swallowed;
  } cases[] = {{FALSE, FALSE, FALSE}, {TRUE, FALSE, TRUE}, {FALSE, TRUE, TRUE}};
  for (const auto& c : cases) {
    page->GetPaneEntry(0)->Rotate = c.tabsRotate;
    model.Rotate = c.pagesRotate;
    for (UINT message : {WM_CONTEXTMENU, WM_RBUTTONDOWN, WM_RBUTTONUP}) {
      MSG msg{};
      msg.hwnd = pane->GetSafeHwnd();
      msg.message = message;
      EXPECT_EQ(pane->PreTranslateMessage(&msg), c.swallowed) << message << " tabs " << c.tabsRotate << " pages " << c.pagesRotate;
    }
  }
  model.Rotate = FALSE;
  page->GetPaneEntry(0)->Rotate = FALSE;
}

TEST_F(Frames, PagesAreAddedAndDeletedWithTheirTabsAndTheTabStrip) {
  AddPage("One");
  Open();
  ASSERT_FALSE(model.ShowTab);
  view.SendMessage(WM_COMMAND, 6140, 0);
  Pump();
  ASSERT_EQ(view.GetPageWndCount(), 2);
  EXPECT_EQ(model.PageNo, 2);
  EXPECT_EQ(view.GetCurrentPage(), 1);
  EXPECT_EQ(view.GetPaneCount(), 1);
  EXPECT_TRUE(model.ShowTab) << "a second page shows the page tabs";
  EXPECT_TRUE(view.GetPageTabBar()->IsWindowVisible());
  EXPECT_EQ(view.GetPageTabBar()->GetItemCount(), 2);
  EXPECT_EQ(ChildRect(&view, view.GetActiveSplitWnd()).left, 28);
  view.SendMessage(WM_COMMAND, 6140, 0);
  Pump();
  ASSERT_EQ(view.GetPageWndCount(), 3);
  EXPECT_STRNE(model.GetPage(1)->GetName(), model.GetPage(2)->GetName());

  // Deleting page 3 shows page 2; deleting the first shows the new first.
  view.SendMessage(WM_COMMAND, 6143, 0);
  Pump();
  EXPECT_EQ(view.GetCurrentPage(), 1);
  EXPECT_EQ(view.GetPageWndCount(), 2);
  view.GetPageTabBar()->SelectItem(0, TRUE);
  view.SendMessage(WM_COMMAND, 6143, 0);
  Pump();
  EXPECT_EQ(view.GetCurrentPage(), 0);
  EXPECT_EQ(view.GetPageWndCount(), 1);
  EXPECT_EQ(model.PageNo, 1);
  EXPECT_EQ(view.GetPaneCount(), 1) << "the page left is the one added first";
  EXPECT_FALSE(model.ShowTab) << "one page left hides the tabs";
  EXPECT_EQ(view.GetPageTabBar()->GetItemCount(), 1);
  EXPECT_TRUE(view.RenameCurrentPage("Main"));
  EXPECT_EQ(model.GetPage(0)->GetName(), "Main");
  EXPECT_TRUE(view.CheckNewName("Main", FALSE));
}

}  // namespace
}  // namespace pagetest

namespace pagetest {
namespace {

// Closing a tab and switching MultiSync each ask first, their question under its own caption;
// Cancel changes nothing.
struct CaptionedAnswers : ICommonHost {
  int AppMessageBoxCaptioned(CWnd*, UINT id, UINT caption, UINT) override {
    asked.push_back({id, caption});
    return answer;
  }
  std::vector<std::pair<UINT, UINT>> asked;
  int answer = IDCANCEL;
};

TEST_F(Frames, ClosingATabAndSwitchingMultiSyncAskUnderTheirCaptions) {
  CPageData* page = AddLinkedPage("One", {-1, -1, -1, -1});
  AddSecondTab(page, 0);
  Open();
  CPaneFrame* cell = view.GetPaneFrame(0);
  ASSERT_EQ(cell->GetTabCount(), 2);
  CaptionedAnswers host;
  ICommonHost* previous = GetCommonHost();
  SetCommonHost(&host);
  const BOOL sync = cell->IsMultiSync();
  EXPECT_FALSE(cell->CloseActiveTab());
  cell->ToggleMultiSync();
  EXPECT_EQ(cell->GetTabCount(), 2);
  EXPECT_EQ(cell->IsMultiSync(), sync);
  host.answer = IDOK;
  cell->ToggleMultiSync();
  EXPECT_NE(cell->IsMultiSync(), sync);
  cell->ToggleMultiSync();
  EXPECT_TRUE(cell->CloseActiveTab());
  Pump();
  SetCommonHost(previous);
  const UINT on = sync ? 59003 : 59001, onCaption = sync ? 59002 : 59000;
  const UINT off = sync ? 59001 : 59003, offCaption = sync ? 59000 : 59002;
  using Asked = std::vector<std::pair<UINT, UINT>>;
  EXPECT_EQ(host.asked, (Asked{{59005, 59004}, {on, onCaption}, {on, onCaption}, {off, offCaption}, {59005, 59004}}));
  EXPECT_EQ(view.GetPaneFrame(0)->GetTabCount(), 1);
}

}  // namespace
}  // namespace pagetest
