// How the tick pane hands the quote library's notifications to its windows.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "miratholm/common/store/CPageArea.h"
#include "miratholm/layout/CPageData.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/CPaneModeSet.h"
#include "miratholm/layout/PageViewHost.h"
#include "miratholm/common/style/PaintStepTimer.h"
#include "miratholm/tick/TickPaneTestRig.h"

using namespace tick_test;

// With performance logging each shown window's slow handling of a notification is logged with
// its slot and the notification's kind; with the switch off nothing is.
TEST_F(TickPaneTest, WithPerformanceLoggingASlowWindowsNotificationIsLogged) {
  Deal(sym_, 32400, 100000, 5);
  Open(2);
  CGoxLog log((dir_ + "/log").c_str(), "PaneTiming", "PT", FALSE, TRUE);
  host_.log = &log;
  struct Restore {
    ~Restore() { CPaintStepTimer::LimitOverride() = -2; }
  } restore;
  // Every call is slow while the limits are forced below 0; the switch alone decides.
  CPaintStepTimer::LimitOverride() = -1;
  for (bool perf : {false, true}) {
    host_.perf = perf;
    pane_->DataNotify(HALPS_SUNRISE, 0);
  }
  host_.log = nullptr;
  host_.perf = false;
  log.Flush();
  int child[2] = {0, 0}, other = 0;
  std::ifstream in(dir_ + "/log/PaneTiming.log");
  for (std::string line; std::getline(in, line);) {
    if (line.find("OnHalpDataNotify over elapse([") == std::string::npos) continue;
    const std::string kind = "message=[" + std::to_string(HALPS_SUNRISE) + "])!";
    if (line.find("TickPaneWnd Child(0)") != std::string::npos && line.find(kind) != std::string::npos) ++child[0];
    else if (line.find("TickPaneWnd Child(1)") != std::string::npos && line.find(kind) != std::string::npos) ++child[1];
    else ++other;
  }
  EXPECT_EQ(1, child[0]);
  EXPECT_EQ(1, child[1]);
  EXPECT_EQ(0, other);
}

namespace {
struct PageHost : IPageViewHost {
  CPageDocData* model = nullptr;
  CWnd* mainFrame = nullptr;
  CString ownPage;                  // the symbol with a page of its own
  std::vector<CString> pageOpens;  // "symbol|list" of every page asked for
  std::vector<CString> shownByFrame;  // every symbol handed to the main frame's view
  std::vector<CString> entries;    // every text the main frame's symbol box was shown
  CPageDocData* GetPageDocData() override { return model; }
  CWnd* GetMainFrame() override { return mainFrame; }
  BOOL OpenSymbolPage(const CString& symbol, const CString& list) override {
    pageOpens.push_back(symbol + "|" + list);
    return symbol == ownPage;
  }
  void ApplySymbolToMainFrame(const CString& symbol) override { shownByFrame.push_back(symbol); }
  void StartSymbolEntry(const CString& text, BOOL, int, int, int) override { entries.push_back(text); }
};

// A page of one tick pane on 2330.TW, the page's model in `model`.
CTickModeData* AddTickPage(CPageDocData& model) {
  RegisterTickPaneMode();
  CPageArea area;
  area.SetExtent(1000, 1000);
  auto* page = new CPageData;
  page->BuildFromLayout(area);
  CPaneModeSet* set = page->GetActiveTabSet(0);
  set->SetMode(1);
  set->AddNewModeData(1);
  auto* settings = dynamic_cast<CTickModeData*>(set->GetModeData(1));
  if (settings) settings->SetSymbolID("2330.TW", TRUE, FALSE);
  model.pages.push_back(page);
  model.PageNo = 1;
  return settings;
}
}  // namespace

// A change of the account list a page's tick pane walks reaches its settings: the list's symbols
// are read again for the list the notice names, hidden pane or not; another account's notice
// leaves them as they were.
TEST_F(TickPaneTest, AnAccountListChangeTheSettingsNameIsReadAgain) {
  CGoxSymbolListMgr* lists = mgr_->GetSymbolListMgr();
  ASSERT_TRUE(lists->SetTSAccountList("BRK", 1, "A1", "2330.TW,2317.TW"));
  CPageDocData model;
  CTickModeData* settings = AddTickPage(model);
  ASSERT_NE(nullptr, settings);
  CListID id(LISTID_ACCOUNT, "1A1");
  settings->SetListID(&id);
  CModeData::RefreshListName(settings->GetListID(TRUE));
  ASSERT_EQ(CString("2330.TW,2317.TW"), settings->GetListID(TRUE)->GetSymbolList());
  PageHost host;
  host.model = &model;
  host.mainFrame = &parent_;
  CPageViewWnd view;
  view.SetHost(&host);
  ASSERT_TRUE(view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 500), &parent_, 1));
  view.OnInitialUpdate();
  Pump();
  auto* pane = dynamic_cast<CTickPaneWnd*>(view.GetPaneFrame(0)->GetPaneWnd(0));
  ASSERT_NE(nullptr, pane);
  auto notice = [&](const char* name) {
    HalpNotifyRecord rec;
    rec.Clear();
    rec.SetInt16(0, LISTID_ACCOUNT);
    std::strcpy(reinterpret_cast<char*>(rec.data) + 2, name);
    pane->SendMessage(WM_HALP_DATANOTIFY, HALPS_GROUPCHANGE, reinterpret_cast<LPARAM>(rec.data));
  };
  ASSERT_TRUE(lists->SetTSAccountList("BRK", 1, "A1", "2330.TW,2317.TW,2454.TW"));
  notice("1A2");
  EXPECT_EQ(CString("2330.TW,2317.TW"), settings->GetListID(TRUE)->GetSymbolList()) << "another account";
  notice("1A1");
  EXPECT_EQ(CString("2330.TW,2317.TW,2454.TW"), settings->GetListID(TRUE)->GetSymbolList());
  pane->ShowWindow(SW_HIDE);
  ASSERT_TRUE(lists->SetTSAccountList("BRK", 1, "A1", "2454.TW"));
  notice("1A1");
  EXPECT_EQ(CString("2454.TW"), settings->GetListID(TRUE)->GetSymbolList()) << "while hidden";
  view.DestroyWindow();
  Pump();
}

// A linked symbol and a new synchronisation group both read the settings' list again from the
// list manager, so a list whose members changed meanwhile is shown as it stands now.
TEST_F(TickPaneTest, ALinkedSymbolAndANewGroupReadTheListAgain) {
  CGoxSymbolListMgr* lists = mgr_->GetSymbolListMgr();
  ASSERT_TRUE(lists->SetTSAccountList("BRK", 1, "A1", "2330.TW,2317.TW"));
  ASSERT_TRUE(lists->SetTSAccountList("BRK", 1, "A2", "2454.TW"));
  Deal(sym_, 32400, 100000, 5);
  Open(2);
  CTickModeData& md = pane_->settings;
  CListID a1(LISTID_ACCOUNT, "1A1");
  md.SetListID(&a1);
  CModeData::RefreshListName(md.GetListID(TRUE));
  ASSERT_EQ(CString("2330.TW,2317.TW"), md.GetListID(TRUE)->GetSymbolList());
  ASSERT_TRUE(lists->SetTSAccountList("BRK", 1, "A1", "2330.TW,2317.TW,2454.TW"));
  pane_->SendMessage(kTickLinkSymbolMsg, reinterpret_cast<WPARAM>(""), 0);
  EXPECT_EQ(CString("2330.TW,2317.TW"), md.GetListID(TRUE)->GetSymbolList()) << "an empty link does nothing";
  pane_->SendMessage(kTickLinkSymbolMsg, reinterpret_cast<WPARAM>("2317.TW"), 0);
  EXPECT_EQ(CString("2330.TW,2317.TW,2454.TW"), md.GetListID(TRUE)->GetSymbolList());
  CListID a2(LISTID_ACCOUNT, "1A2");
  EXPECT_EQ(1, pane_->SendMessage(kTickGroupChangeMsg, reinterpret_cast<WPARAM>(&a2), 0));
  EXPECT_EQ(CString("2454.TW"), md.GetListID(TRUE)->GetSymbolList());
}

// A symbol the pane links goes to the page, which moves the linked panes (here the pane itself)
// to it; a double click hands it to the main frame's view instead; an empty one does nothing. The
// title's symbol text links the pane's own symbol the same way.
TEST_F(TickPaneTest, ALinkedSymbolGoesToThePageOrOnADoubleClickToTheMainFrame) {
  CPageDocData model;
  ASSERT_NE(nullptr, AddTickPage(model));
  PageHost host;
  host.model = &model;
  host.mainFrame = &parent_;
  CPageViewWnd view;
  view.SetHost(&host);
  ASSERT_TRUE(view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 500), &parent_, 1));
  view.OnInitialUpdate();
  Pump();
  auto* pane = dynamic_cast<CTickPaneWnd*>(view.GetPaneFrame(0)->GetPaneWnd(0));
  ASSERT_NE(nullptr, pane);
  auto symbol = [&] {
    CString s;
    pane->GetTickModeData()->GetSymbolID(&s);
    return s;
  };
  const std::vector<CString> none;
  pane->LinkSymbol(CString(), FALSE);
  pane->LinkSymbol(CString(), TRUE);
  Pump();
  EXPECT_EQ(none, host.entries);
  EXPECT_EQ(none, host.shownByFrame);
  EXPECT_EQ(CString("2330.TW"), symbol());
  pane->LinkSymbol("2317.TW", FALSE);
  Pump();
  EXPECT_EQ(CString("2317.TW"), symbol());
  EXPECT_EQ(none, host.shownByFrame);
  EXPECT_EQ(std::vector<CString>{"2317.TW"}, host.entries);
  pane->LinkSymbol("2454.TW", TRUE);
  Pump();
  EXPECT_EQ(CString("2317.TW"), symbol()) << "the main frame's view shows it, not the page";
  EXPECT_EQ(std::vector<CString>{"2454.TW"}, host.shownByFrame);
  // The title's symbol text: a click links the pane's symbol, a double click opens it.
  const RECT r = pane->GetSymbolTextRect();
  ASSERT_LT(r.left, r.right);
  const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  host.entries.clear();
  pane->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
  pane->SendMessage(WM_LBUTTONUP, 0, at);
  Pump();
  EXPECT_EQ(std::vector<CString>{"2317.TW"}, host.entries);
  EXPECT_EQ(std::vector<CString>{"2454.TW"}, host.shownByFrame);
  pane->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, at);
  Pump();
  EXPECT_EQ((std::vector<CString>{"2454.TW", "2317.TW"}), host.shownByFrame);
  view.DestroyWindow();
  Pump();
}

// Stepping to a symbol with a page of its own opens that page, told the list the pane walks, and
// leaves the pane where it was; a symbol without a page of its own is the pane's next symbol.
TEST_F(TickPaneTest, SteppingToASymbolWithAPageOfItsOwnOpensThatPage) {
  CPageDocData model;
  CTickModeData* settings = AddTickPage(model);
  ASSERT_NE(nullptr, settings);
  CListID list(LISTID_BASEATTR, "2330.TW,2317.TW,2454.TW");
  settings->SetListID(&list);
  PageHost host;
  host.model = &model;
  host.mainFrame = &parent_;
  host.ownPage = "2317.TW";
  CPageViewWnd view;
  view.SetHost(&host);
  ASSERT_TRUE(view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 500), &parent_, 1));
  view.OnInitialUpdate();
  Pump();
  auto* pane = dynamic_cast<CTickPaneWnd*>(view.GetPaneFrame(0)->GetPaneWnd(0));
  ASSERT_NE(nullptr, pane);
  CString listText;
  listText.Format("%d,%s", LISTID_BASEATTR, settings->GetListID(TRUE)->GetID().GetString());
  auto symbol = [&] {
    CString s;
    settings->GetSymbolID(&s);
    return s;
  };
  pane->SendMessage(WM_COMMAND, kCmdNextSymbol, 0);
  ASSERT_EQ(1u, host.pageOpens.size());
  EXPECT_EQ(CString("2317.TW|") + listText, host.pageOpens[0]);
  EXPECT_EQ(CString("2330.TW"), symbol()) << "the page took the step";
  pane->SendMessage(WM_COMMAND, kCmdPrevSymbol, 0);
  EXPECT_EQ(CString("2454.TW"), symbol()) << "no page of its own: the pane steps";
  view.DestroyWindow();
  Pump();
}

// A rescale from the pane's menu and a settings change both make the frame announce the active
// pane's symbol and list again: a hidden tab of a MultiSync cell takes them; a cell without
// MultiSync leaves its hidden tab alone.
TEST_F(TickPaneTest, ARescaleOrSettingsChangeAnnouncesTheListToTheCellsOtherTabs) {
  struct Case {
    bool multiSync;
    bool viaSettings;
  };
  for (const Case c : {Case{true, false}, Case{true, true}, Case{false, false}, Case{false, true}}) {
    const std::string what = std::string(c.multiSync ? "MultiSync" : "plain") + (c.viaSettings ? " settings" : " rescale");
    CPageDocData model;
    CTickModeData* settings = AddTickPage(model);
    ASSERT_NE(nullptr, settings);
    CListID list(LISTID_BASEATTR, "2330.TW,2317.TW");
    settings->SetListID(&list);
    CPageData* page = model.pages.back();
    auto* hidden = new CPaneModeSet;
    hidden->SetMode(1);
    hidden->AddNewModeData(1);
    CModeData* other = hidden->GetActiveModeData();
    ASSERT_NE(nullptr, other);
    other->SetSymbolID("2454.TW", TRUE, FALSE);
    CListID own(LISTID_BASEATTR, "2454.TW");
    other->SetListID(&own);
    page->GetPaneEntry(0)->tabs.push_back(hidden);
    page->GetPaneEntry(0)->MultiSync = c.multiSync;
    PageHost host;
    host.model = &model;
    host.mainFrame = &parent_;
    CPageViewWnd view;
    view.SetHost(&host);
    ASSERT_TRUE(view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 500), &parent_, 1));
    view.OnInitialUpdate();
    Pump();
    auto* pane = dynamic_cast<CTickPaneWnd*>(view.GetPaneFrame(0)->GetPaneWnd(0));
    ASSERT_NE(nullptr, pane);
    ASSERT_EQ(settings, pane->GetTickModeData());
    // The active pane's settings change behind the frame's back; only an announcement tells the
    // hidden tab.
    CListID moved(LISTID_BASEATTR, "2317.TW,2330.TW");
    if (c.viaSettings) {
      CTickModeData edited;
      edited.CopyBaseFrom(settings);
      edited.CopyValues(*settings);
      edited.SetListID(&moved);
      edited.SetVolume(!settings->GetVolume());
      pane->OnModeDataChanged(&edited);
    } else {
      settings->SetListID(&moved);
      pane->SendMessage(WM_COMMAND, 7590 + settings->GetYScale() % 5 + 1, 0);
    }
    Pump();
    CString symbol;
    other->GetSymbolID(&symbol);
    const CString otherList = other->GetListID(TRUE) ? other->GetListID(TRUE)->GetID() : CString();
    EXPECT_EQ(CString(c.multiSync ? "2330.TW" : "2454.TW"), symbol) << what;
    EXPECT_EQ(CString(c.multiSync ? "2317.TW,2330.TW" : "2454.TW"), otherList) << what;
    view.DestroyWindow();
    Pump();
  }
}

// A settings change that names another watch list reads that list's members as they stand now;
// a settings change that keeps the list leaves what was read alone.
TEST_F(TickPaneTest, ASettingsChangeToAnotherListReadsItsMembers) {
  CGoxSymbolListMgr* lists = mgr_->GetSymbolListMgr();
  ASSERT_TRUE(lists->SetTSAccountList("BRK", 1, "A1", "2330.TW,2317.TW"));
  ASSERT_TRUE(lists->SetTSAccountList("BRK", 1, "A2", "2454.TW"));
  Deal(sym_, 32400, 100000, 5);
  Open(2);
  CTickModeData& md = pane_->settings;
  CListID a1(LISTID_ACCOUNT, "1A1");
  md.SetListID(&a1);
  CModeData::RefreshListName(md.GetListID(TRUE));
  auto apply = [&](const char* account) {
    CTickModeData edited;
    edited.CopyBaseFrom(&md);
    edited.CopyValues(md);
    CListID to(LISTID_ACCOUNT, account);
    edited.SetListID(&to);
    pane_->OnModeDataChanged(&edited);
  };
  ASSERT_TRUE(lists->SetTSAccountList("BRK", 1, "A1", "2330.TW,2317.TW,2454.TW"));
  apply("1A1");
  EXPECT_EQ(CString("2330.TW,2317.TW"), md.GetListID(TRUE)->GetSymbolList()) << "the same list";
  ASSERT_TRUE(lists->SetTSAccountList("BRK", 1, "A2", "2454.TW,1101.TW"));
  apply("1A2");
  EXPECT_EQ(CString("1A2"), md.GetListID(TRUE)->GetID());
  EXPECT_EQ(CString("2454.TW,1101.TW"), md.GetListID(TRUE)->GetSymbolList());
}

// An opened pane reads the members of the list its saved settings name as the list stands now.
TEST_F(TickPaneTest, AnOpenedPaneReadsItsListAsItStandsNow) {
  CGoxSymbolListMgr* lists = mgr_->GetSymbolListMgr();
  ASSERT_TRUE(lists->SetTSAccountList("BRK", 1, "A1", "2330.TW,2317.TW"));
  CListID saved(LISTID_ACCOUNT, "1A1");
  CModeData::RefreshListName(&saved);
  ASSERT_EQ(CString("2330.TW,2317.TW"), saved.GetSymbolList());
  ASSERT_TRUE(lists->SetTSAccountList("BRK", 1, "A1", "2454.TW,2330.TW"));
  Open(2, 800, 500, [&](CTickModeData& s) { s.SetListID(&saved); });
  EXPECT_EQ(CString("2454.TW,2330.TW"), pane_->settings.GetListID(TRUE)->GetSymbolList());
}
