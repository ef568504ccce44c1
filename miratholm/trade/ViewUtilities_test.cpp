/*
 * Runs the shared view helpers and the tab container against real windows, with small doubles in
 * place of the desktop, the paint host and the sub-views. Work that the code posts stays in the
 * thread's queue until a test pumps or peeks for it, so a test can tell posted from sent. The
 * container tests load an entry from XML text, which makes the container look up its sub-views by
 * class name, and then drive it through tab changes. The paint host is shared by the whole
 * program, so a test that swaps it puts the earlier one back before it ends.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/trade/CViewBase.h"
#include "miratholm/trade/CLombButtonTheme.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/controls/commctrl.h"
#include "platform/xtp/CXTPPropExchange.h"
#include "platform/xtp/CXTPTabControl.h"
#include "platform/mfc/CComboBox.h"
#include "platform/user/user_testutil.h"
#include "platform/win32/pathmap.h"

// A sub-view of a tab container that counts the times its tab was left.
class CTabProbeView : public CViewBase {
  DECLARE_DYNCREATE(CTabProbeView)
 public:
  BOOL OnTabLeave() override {
    ++leaves;
    return TRUE;
  }
  // Reads a key of its own from its entry.
  void DoPropExchange(CXTPPropExchange* pPX) override {
    // The container hands over a node parsed from this view's own section, so a Note written on
    // one tab does not show up in the view of another.
    if (pPX != nullptr && pPX->IsLoading()) PX_String(pPX, "Note", note, "");
  }
  int leaves = 0;
  CString note;
};
// Registers the class under its name. The container finds "CTabProbeView" through
// CRuntimeClass::FromName and builds it with CreateObject; an unregistered name would leave no
// tab.
IMPLEMENT_DYNCREATE(CTabProbeView, CViewBase)

namespace {

// A view that keeps the commands it gets.
class CommandView : public CViewBase {
 public:
  // Returning TRUE marks the command as handled, so it ends here and the base class does not see
  // it.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    commands.emplace_back(wParam, lParam);
    return TRUE;
  }
  std::vector<std::pair<WPARAM, LPARAM>> commands;
};

TEST(ViewUtilities, FillFilterComboListsTheFiltersAndRunsTheViewsHandler) {
  CWnd frame;
  ASSERT_TRUE(frame.CreateEx(0, "STATIC", "", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0));
  CommandView view;
  ASSERT_TRUE(view.Create(nullptr, "", WS_CHILD, CRect(0, 0, 380, 280), &frame, 59648));
  CComboBox combo;
  ASSERT_TRUE(combo.Create(WS_CHILD | CBS_DROPDOWNLIST, CRect(0, 0, 100, 200), &view, 670));
  const struct {
    BOOL shortList, alt;
    std::vector<DWORD> data;
    std::vector<UINT> texts;
  } cases[] = {
      {TRUE, FALSE, {4, 0, 2, 1}, {37293, 37287, 37289, 37288}},
      {TRUE, TRUE, {4, 0, 2, 1}, {37293, 37287, 37289, 37288}},  // the short list has no other wording
      {FALSE, FALSE, {7, 5, 10, 6, 8}, {37293, 37290, 37370, 37291, 37292}},
      {FALSE, TRUE, {7, 5, 10, 6, 8}, {37293, 59595, 37370, 59596, 37292}},
  };
  for (const auto& c : cases) {
    // A stale item goes in before each call, so the count below also proves that the old content
    // was cleared.
    combo.AddString("left over");
    view.commands.clear();
    ASSERT_TRUE(view.FillFilterCombo(&combo, c.shortList, c.alt));
    ASSERT_EQ(static_cast<int>(c.data.size()), combo.GetCount());
    for (int i = 0; i < combo.GetCount(); ++i) {
      CString text, want;
      combo.GetLBText(i, text);
      want.LoadString(c.texts[i]);
      // A string missing from the resources would leave both texts empty and let the comparison
      // below pass for nothing.
      EXPECT_FALSE(want.IsEmpty()) << c.texts[i];
      EXPECT_STREQ(want.GetString(), text.GetString()) << i;
      EXPECT_EQ(c.data[i], combo.GetItemData(i)) << i;
    }
    EXPECT_EQ(0, combo.GetCurSel());
    EXPECT_TRUE(view.commands.empty());  // posted, not sent
    // The queue runs here, and the posted WM_COMMAND reaches the view.
    usertest::Pump();
    ASSERT_EQ(1u, view.commands.size());
    // The low word of wParam is the combo's id, 670, and the high word is the notification code,
    // just as a real change of the selection would send it.
    EXPECT_EQ(MAKEWPARAM(670, CBN_SELCHANGE), view.commands[0].first);
    EXPECT_EQ(reinterpret_cast<LPARAM>(combo.GetSafeHwnd()), view.commands[0].second);
  }
  // This combo was never created, so it has no window; it is refused in the same way as a null
  // pointer.
  CComboBox none;
  EXPECT_FALSE(view.FillFilterCombo(&none, TRUE, FALSE));
  EXPECT_FALSE(view.FillFilterCombo(nullptr, TRUE, FALSE));
  view.DestroyWindow();
  frame.DestroyWindow();
}

TEST(ViewUtilities, TheViewsNameEveryTradeKindByItsOwnText) {
  // The views' table, not the rows' (which name kind 1 by another text and know no kind 3).
  const struct {
    int kind;
    UINT text;  // 0: no text
  } cases[] = {{-1, 0}, {0, 62067}, {1, 37146}, {3, 37148}, {7, 37152}, {8, 37198}, {10, 37200}, {11, 0}};
  for (const auto& c : cases) {
    // The output starts filled, so kinds -1 and 11 show that an unknown kind empties it instead of
    // leaving the old text.
    CString want, out = "left over";
    if (c.text != 0) want.LoadString(c.text);
    EXPECT_TRUE(c.text == 0 || !want.IsEmpty()) << c.text;
    EXPECT_STREQ(want.GetString(), CViewBase::GetTradeTypeText(&out, c.kind).GetString()) << c.kind;
    EXPECT_STREQ(want.GetString(), out.GetString()) << c.kind;
  }
}

TEST(ViewUtilities, PrepareOrderResolvesTheMarketNameAndDecimals) {
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // YorvPInit reads it.
  std::ofstream(GetDataRoot() + "/TradeSvc.xml")
      << "<TradeServices><Service TSID='BRK' Name='Broker'><ServiceInfo>"
         "<Market Code='TW' Market1='1' Exchange='9'/><Market Code='HK' Market1='7' Exchange='100'/>"
         "</ServiceInfo></Service></TradeServices>";
  ASSERT_TRUE(YorvPInit(nullptr, "TradeSvc.xml", 1));
  CDealMgr* mgr = DealMgrStart();
  // The orders in the table set no TSID of their own, so their markets are looked up with this
  // service as the active one.
  mgr->SetActServiceTSID("BRK");

  // "2330.TW" matches the code TW and gets exchange 9. "0700" has no suffix, but deal type 4 takes
  // the first market above 99, which is 100; "0700.hk" gets there by its suffix, whatever the
  // case. "6610" and "TXFA7" have neither and keep 0. The markets in the file state no decimals,
  // so those come from the deal type.
  const struct {
    int dealType;
    const char* prodId;
    int decimals;  // -1 in the order: the default comes in
    int exchange, market;
  } cases[] = {
      {0, "2330.TW", 2, 9, 1}, {5, "6610", 2, 0, 0},   {1, "TXFA7", 4, 0, 0}, {6, "TXFA7", 4, 0, 0},
      {4, "0700", 3, 100, 7},  {4, "0700.hk", 3, 100, 7}, {9, "X", 3, 0, 0},
  };
  for (const auto& c : cases) {
    COrder o;
    o.DealType = c.dealType;
    o.ProdID = c.prodId;
    CViewBase::PrepareOrder(&o);
    EXPECT_EQ(c.decimals, o.PriceDecimals) << c.prodId;
    EXPECT_EQ(c.decimals, o.PriceDecimals2) << c.prodId;
    EXPECT_EQ(c.exchange, o.ExchangeID) << c.prodId;
    EXPECT_EQ(c.market, o.Market) << c.prodId;
    EXPECT_STREQ(c.prodId, o.ProdName.GetString());  // no name known: the code itself
  }
  // Fields that are already set survive: PriceDecimals stays 2, while PriceDecimals2, still -1,
  // takes the 4 of deal type 1. The given name is not replaced by the code.
  COrder kept;
  kept.DealType = 1;
  kept.PriceDecimals = 2;
  kept.ProdID = "TXFA7";
  kept.ProdName = "TAIEX";
  CViewBase::PrepareOrder(&kept);
  EXPECT_EQ(2, kept.PriceDecimals);
  EXPECT_EQ(4, kept.PriceDecimals2);
  EXPECT_STREQ("TAIEX", kept.ProdName.GetString());

  // Another service's order: its own markets; an unknown service resolves nothing.
  COrder other;
  // The suffix TW would match a market of BRK, yet nothing is resolved, because the check for the
  // service fails first. The decimals are filled all the same, since the defaults lie outside that
  // check.
  other.TSID = "NONE";
  other.ProdID = "2330.TW";
  CViewBase::PrepareOrder(&other);
  EXPECT_EQ(0, other.ExchangeID);
  EXPECT_TRUE(other.ProdName.IsEmpty());
  EXPECT_EQ(2, other.PriceDecimals);
  CViewBase::PrepareOrder(nullptr);
  // Taken down in the reverse order of the start: the manager first, then the proxy it was started
  // on.
  DealMgrStop();
  YorvPFini();
}

// A desktop that shows one trade kind and keeps the tab-entry parameter it is given.
class CKindDesktop : public CWnd, public ITradeViewHost {
 public:
  CWnd* GetActiveTabWindow() const override { return nullptr; }
  int GetServiceKind() const override { return kind; }
  int GetSelectedTabIndex() const override { return selected; }
  void SetTabEnterParam(int nParam) override { param = nParam; }
  int kind = 0, selected = -1, param = -1;
};

// Names the same frame whatever window is asked about, so a test decides which frame counts as the
// owner.
class CFrameHost : public IPaintHost {
 public:
  CFrameWnd* FindOwnerFrame(CWnd*) override { return frame; }
  CFrameWnd* frame = nullptr;
};

TEST(ViewUtilities, SwitchOwnerTabSelectsInPlaceOrAsksTheFrameForTheGroup) {
  // A frame window deletes itself once its window is destroyed, so it is made with new and has no
  // delete here.
  CFrameWnd* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, "Trade", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300)));
  CKindDesktop desktop;
  ASSERT_TRUE(desktop.CreateEx(0, "STATIC", "", WS_CHILD, CRect(0, 0, 380, 280), frame, 1));
  CFrameHost host;
  host.frame = frame;
  IPaintHost* before = GetPaintHost();
  SetPaintHost(&host);
  CViewBase view;
  // The view reaches the desktop through its owner; the loose view further down has none of this
  // kind and gets FALSE.
  view.SetOwner(&desktop);
  ASSERT_TRUE(view.Create(nullptr, "", WS_CHILD, CRect(0, 0, 300, 200), &desktop, 59648));
  // For a switch of group, wParam is 500 plus the group's kind: kind 11 gives 511 and kind 0 gives
  // 500. A tab change within the shown group carries 0. The tab itself travels in lParam in both
  // cases.
  const struct {
    int shown, selected, kind, tab;
    UINT message;  // 0: nothing posted
    WPARAM wParam;
  } cases[] = {
      {5, 0, 7, 2, kMsgSelectOwnerTab, 0},      // 7 is the group of kind 5: in place
      {5, 2, 7, 2, 0, 0},                       // that tab is selected already
      {0, 0, 5, 1, kMsgSwitchTradeGroup, 511},  // 5 is the group of kind 11, not shown
      {3, 0, 0, 4, kMsgSwitchTradeGroup, 500},
      {3, 0, 9, 1, kMsgSelectOwnerTab, 0},      // any other kind: the group shown
  };
  for (const auto& c : cases) {
    desktop.kind = c.shown;
    desktop.selected = c.selected;
    // Reset for every case, so that 33 afterwards can only come from this call. It is expected
    // even where the tab is already selected and nothing is posted.
    desktop.param = -1;
    EXPECT_TRUE(view.SwitchOwnerTab(c.kind, c.tab, 33)) << c.kind;
    EXPECT_EQ(desktop.param, 33);
    MSG msg{};
    // A null window takes messages for any window of this thread, which is needed because the two
    // messages go to different windows. The range relies on kMsgSwitchTradeGroup not being greater
    // than kMsgSelectOwnerTab.
    const BOOL posted = ::PeekMessageA(&msg, nullptr, kMsgSwitchTradeGroup, kMsgSelectOwnerTab, PM_REMOVE);
    ASSERT_EQ(posted != FALSE, c.message != 0) << c.kind;
    if (!posted) continue;
    EXPECT_EQ(msg.message, c.message);
    EXPECT_EQ(msg.hwnd, c.message == kMsgSelectOwnerTab ? desktop.GetSafeHwnd() : frame->GetSafeHwnd());
    EXPECT_EQ(msg.wParam, c.wParam);
    EXPECT_EQ(msg.lParam, static_cast<LPARAM>(c.tab));
  }
  CViewBase loose;  // its owner is no desktop
  ASSERT_TRUE(loose.Create(nullptr, "", WS_CHILD, CRect(0, 0, 300, 200), frame, 59649));
  EXPECT_FALSE(loose.SwitchOwnerTab(0, 1, 0));
  loose.DestroyWindow();
  view.DestroyWindow();
  // The host is a local object, so the shared pointer must let go of it before the test returns.
  SetPaintHost(before);
  frame->DestroyWindow();
}

TEST(ViewUtilities, ATabContainerTellsTheViewItLeavesAndDropsTheClicksOfATabChange) {
  CWnd frame;
  ASSERT_TRUE(frame.CreateEx(0, "STATIC", "", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0));
  CViewTabContainer container;
  ASSERT_TRUE(container.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 380, 280), &frame, 59648));
  CXTPPropExchangeXMLNode entry(TRUE, nullptr, "View-0");
  entry.SetCompactMode(TRUE);
  // The outer ViewData is the number of sections to read, and InitView names the tab to bring up
  // by its section number, here the second.
  ASSERT_TRUE(entry.LoadFromString("<View-0 ViewData='2' InitView='1'><View-0 Class='CTabProbeView' Description='Orders' IconIndex='3'/>"
                                   "<View-1 Class='CTabProbeView' Description='Fills' Note='own' NoTitle='1'/></View-0>"));
  container.DoPropExchange(&entry);
  EXPECT_EQ(container.GetCurrentTabCaption(), "Fills");
  // 6946 is the control id the container gives its tab control. FromHandlePermanent yields the
  // very object attached to the window, so the cast can find its real class.
  auto* tabs = dynamic_cast<CXTPTabControl*>(CWnd::FromHandlePermanent(::GetDlgItem(container.GetSafeHwnd(), 6946)));
  ASSERT_NE(tabs, nullptr);
  ASSERT_EQ(tabs->GetItemCount(), 2);
  EXPECT_EQ(tabs->GetItem(0)->GetImageIndex(), 3);
  EXPECT_EQ(tabs->GetItem(1)->GetImageIndex(), -1) << "no image without one";
  CXTPTabPaintManager* paint = tabs->GetPaintManager();
  EXPECT_EQ(paint->GetPosition(), xtpTabPositionTop);
  EXPECT_EQ(paint->m_clrButtonNormal, CLombButtonTheme::clrBack2) << "the tabs wear the trade buttons' faces";
  EXPECT_EQ(paint->m_clrButtonPressed, CLombButtonTheme::clrBackPushed2);
  EXPECT_EQ(paint->m_clrButtonHighlighted, CLombButtonTheme::clrBackHilite2);
  EXPECT_EQ(paint->m_clrButtonSelected, CLombButtonTheme::clrChecked2);
  EXPECT_TRUE(container.SendMessage(WM_ERASEBKGND, 0, 0)) << "the tabs cover the view: nothing to erase";
  auto* fills = dynamic_cast<CTabProbeView*>(container.GetInnerView(1));
  ASSERT_NE(fills, nullptr);
  EXPECT_EQ(std::string(fills->note.GetString()), "own") << "the view read its own section";
  EXPECT_EQ(::GetDlgCtrlID(fills->GetSafeHwnd()), 0xE900 + 1) << "0xE900 plus the tabs before it";
  // The section says NoTitle='1', but the container does not read that key: its own title setting
  // decides.
  EXPECT_TRUE(fills->GetShowTitle()) << "a sub-view shows its title as the container does";
  // SetCurrentTab takes a position among the tabs, not a section number; the two agree here
  // because no section was skipped.
  container.SetCurrentTab(0);
  EXPECT_EQ(container.GetCurrentTabCaption(), "Orders");
  EXPECT_EQ(fills->leaves, 1);
  // The active view and the view to show are the same object, so OnTabLeave is not called a second
  // time.
  container.SetCurrentTab(0);
  EXPECT_EQ(fills->leaves, 1) << "the tab shown again is not left";
  // Only positions 0 and 1 exist; 5 is turned away before the tab control is touched.
  container.SetCurrentTab(5);
  EXPECT_EQ(container.GetCurrentTabCaption(), "Orders") << "no such tab";
  // A click waiting while the tabs change goes nowhere.
  ASSERT_TRUE(::PostMessageA(container.GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5)));
  // Plays the tab control's own notice of a change. The id and code must match the container's
  // message map, whose handler takes waiting button presses out of the queue before it shows the
  // view.
  NMHDR change{nullptr, 6946, TCN_SELCHANGE};
  container.SendMessage(WM_NOTIFY, 6946, reinterpret_cast<LPARAM>(&change));
  MSG msg{};
  EXPECT_FALSE(::PeekMessageA(&msg, container.GetSafeHwnd(), WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE));
  container.DestroyWindow();
  frame.DestroyWindow();
}

// The shown inner view is the one the frame's commands reach first; a container hidden on its
// desktop leaves the frame's choice alone, and views that go never stay the active one.
TEST(ViewUtilities, ATabContainersShownViewIsItsFramesActiveView) {
  CFrameWnd* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, "Trade", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300)));
  auto* container = new CViewTabContainer;
  ASSERT_TRUE(container->Create(nullptr, "", WS_CHILD, CRect(0, 0, 380, 280), frame, 59648));
  // The container looks at its own WS_VISIBLE style bit, which this sets. The frame itself is
  // never shown, and that makes no difference to the check.
  container->ShowWindow(SW_SHOW);
  CXTPPropExchangeXMLNode entry(TRUE, nullptr, "View-0");
  entry.SetCompactMode(TRUE);
  ASSERT_TRUE(entry.LoadFromString("<View-0 ViewData='2'><View-0 Class='CTabProbeView' Description='Orders'/>"
                                   "<View-1 Class='CTabProbeView' Description='Fills'/></View-0>"));
  container->DoPropExchange(&entry);
  // The entry has no InitView, so the default 0 applies and the first tab's view becomes active
  // during loading.
  EXPECT_EQ(static_cast<CWnd*>(frame->GetActiveView()), container->GetInnerView(0));
  container->SetCurrentTab(1);
  ASSERT_NE(container->GetInnerView(1), nullptr);
  EXPECT_EQ(static_cast<CWnd*>(frame->GetActiveView()), container->GetInnerView(1));
  container->ShowWindow(SW_HIDE);
  // The container still changes its tab while hidden; only the handover to the frame is skipped.
  container->SetCurrentTab(0);
  EXPECT_EQ(static_cast<CWnd*>(frame->GetActiveView()), container->GetInnerView(1)) << "a hidden container takes nothing";
  container->ShowWindow(SW_SHOW);
  // Brings the shown tab and the frame's active view together again, so the container is destroyed
  // while one of its views is the active one.
  container->SetCurrentTab(1);
  container->DestroyWindow();
  // On its way out the container offers the active part to its owner if that is a view. Here it is
  // not, so the frame is left with none.
  EXPECT_EQ(frame->GetActiveView(), nullptr) << "no view that is gone stays active";
  // Destroying the window leaves the object in place, so the test frees it, and its destructor
  // frees the sub-views.
  delete container;
  frame->DestroyWindow();
}


// A main frame that counts the rebuilds of its title.
class CTitleCountingFrame : public CFrameWnd {
 public:
  void OnUpdateFrameTitle(BOOL bAddToTitle) override {
    ++titles;
    CFrameWnd::OnUpdateFrameTitle(bAddToTitle);
  }
  int titles = 0;
};

// Each tab shown by a container shown on its desktop has the program's main frame rebuild its
// title; a hidden container's tab change leaves it alone.
TEST(ViewUtilities, ATabContainersTabChangeRetitlesTheMainFrame) {
  auto* main = new CTitleCountingFrame;
  ASSERT_TRUE(main->Create(nullptr, "Main", WS_OVERLAPPEDWINDOW, CRect(0, 0, 500, 400)));
  CFrameWnd* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, "Trade", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300)));
  CFrameHost host;
  // The host names the main frame, while the container sits in the other one. The two must differ,
  // since the container adds a rebuild of the main frame's title only when it is not its own
  // parent frame.
  host.frame = main;
  IPaintHost* before = GetPaintHost();
  SetPaintHost(&host);
  auto* container = new CViewTabContainer;
  ASSERT_TRUE(container->Create(nullptr, "", WS_CHILD, CRect(0, 0, 380, 280), frame, 59648));
  container->ShowWindow(SW_SHOW);
  CXTPPropExchangeXMLNode entry(TRUE, nullptr, "View-0");
  entry.SetCompactMode(TRUE);
  ASSERT_TRUE(entry.LoadFromString("<View-0 ViewData='2'><View-0 Class='CTabProbeView' Description='Orders'/>"
                                   "<View-1 Class='CTabProbeView' Description='Fills'/></View-0>"));
  container->DoPropExchange(&entry);
  // Loading may rebuild the title more than once, so the later checks count from this value
  // instead of from a fixed number.
  const int loaded = main->titles;
  EXPECT_GE(loaded, 1) << "the first tab shown";
  container->SetCurrentTab(1);
  EXPECT_EQ(main->titles, loaded + 1);
  container->ShowWindow(SW_HIDE);
  // The tab does change, but without the WS_VISIBLE bit the container skips both its parent frame
  // and the main frame.
  container->SetCurrentTab(0);
  EXPECT_EQ(main->titles, loaded + 1) << "hidden: no title of its views";
  container->DestroyWindow();
  delete container;
  SetPaintHost(before);
  frame->DestroyWindow();
  main->DestroyWindow();
}

}  // namespace
