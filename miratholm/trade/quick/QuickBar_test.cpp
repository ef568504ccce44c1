// The quick bar: one order-entry bar per deal kind, made on first use, shown one at a time,
// the window's settings in and out of the bar's fields, and the bars' messages to the window.
#include "miratholm/trade/quick/CQuickBarWnd4.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "miratholm/trade/orderentry/trade_testutil.h"
#include "platform/controls/controls.h"
#include "platform/mfc/CCmdUI.h"
#include "platform/user/user_testutil.h"
#include "sim/brokerage/BrokerageServer.h"

// An options bar that keeps what it was given, to see what the quick bar passes.
class RecordingOptionBar : public CQuickOptionBar4 {
  // The quick bar is handed a runtime class, not an object, so this class must be creatable
  // through RUNTIME_CLASS.
  DECLARE_DYNCREATE(RecordingOptionBar)

 public:
  void SetOrderFields(int volume, int offset, int cond, int tt, int ot) override {
    // The values are noted before the real bar sees them, so a test can compare what was passed
    // with what the fields then show.
    given = {volume, offset, cond, tt, ot};
    CQuickOptionBar4::SetOrderFields(volume, offset, cond, tt, ot);
  }
  // Static because the test never creates the bar itself and so holds no object to ask; the
  // fixture's SetUp clears it between tests.
  static std::vector<int> given;
};
IMPLEMENT_DYNCREATE(RecordingOptionBar, CQuickOptionBar4)
std::vector<int> RecordingOptionBar::given;

namespace {

// Replaces single contexts through the MakeContext hook: the options bar becomes the recording
// one, and on request the futures bar gets a creation value it cannot be made with. Everything
// else goes to the real strip.
class TestQuickBar : public CQuickBarWnd4 {
 public:
  BOOL breakFutures = FALSE;

 protected:
  QTBarCtx4* MakeContext(int kind, int creationValue) override {
    // A creation value that is not the futures bar's: its window cannot be made.
    if (kind == 1 && breakFutures) return new QTBarCtx4(kQTBarStock, RUNTIME_CLASS(CQuickFutureBar4));
    // The creation value is passed on unchanged, so the test that expects kQTBarOption for kind 2
    // holds for the recording bar too.
    if (kind == 2) return new QTBarCtx4(creationValue, RUNTIME_CLASS(RecordingOptionBar));
    return CQuickBarWnd4::MakeContext(kind, creationValue);
  }
};

// Writes each logged call as one text with its arguments, so a test compares both the calls and
// their order in a single vector. PlaceOrder and CancelPriceOrders only answer FALSE and leave no
// entry.
class FakeHost : public quicktrade::IQuickTradeHost {
 public:
  BOOL SetSymbol(const CString& symbol, int kind, BOOL clear) override {
    calls.push_back("SetSymbol:" + std::string(symbol) + ":" + std::to_string(kind) + ":" + std::to_string(clear));
    return TRUE;
  }
  BOOL FocusLadder(int how) override {
    calls.push_back("FocusLadder:" + std::to_string(how));
    return TRUE;
  }
  BOOL FocusLadderInKeyMode() override {
    calls.push_back("FocusKey");
    return TRUE;
  }
  void RequestRefresh() override { calls.push_back("Refresh"); }
  BOOL ToggleSidePanel(int how, CWnd* bar) override {
    // The bar's address differs from run to run, so only its presence is logged.
    calls.push_back("Toggle:" + std::to_string(how) + (bar ? ":bar" : ":none"));
    return TRUE;
  }
  BOOL HandleKey(int key) override {
    calls.push_back("Key:" + std::to_string(key));
    return TRUE;
  }
  void BarFieldChanged(UINT id, UINT code) override { calls.push_back("Field:" + std::to_string(id) + ":" + std::to_string(code)); }
  BOOL PlaceOrder(int, int, double) override { return FALSE; }
  BOOL CancelPriceOrders(double, int) override { return FALSE; }
  std::vector<std::string> calls;
};

// Settings held in plain fields that a test changes directly, even after the strip has been given
// the object. What the strip saves goes to saved, not back into the last* fields, so a later reset
// still starts from the test's own values.
class FakeSettings : public IQuickTradeSettings {
 public:
  int SideBar() const override { return sideBar; }
  int FontSize() const override { return fontSize; }
  BOOL KeyEnable() const override { return keyEnable; }
  // Kind 0 reads the stock volume and kind 2 the options volume; any other kind, 1 included, reads
  // the futures volume.
  int KindVolume(int kind) const override { return kind == 0 ? stockVol : kind == 2 ? optionVol : futureVol; }
  void GetLastOrder(int* offset, int* cond, int* tt, int* ot) const override {
    *offset = lastOffset;
    *cond = lastCond;
    *tt = lastTT;
    *ot = lastOT;
  }
  void SetLastOrder(int volume, int offset, int cond, int tt, int ot) override {
    // In the order volume, offset, cond, tt, ot. The vector stays empty until the first save,
    // which lets a test prove that none happened.
    saved = {volume, offset, cond, tt, ot};
  }
  CString GetProductList(BOOL) const override { return CString(); }
  void SetProductList(BOOL, const CString&) override {}
  int sideBar = 1, fontSize = 1;
  BOOL keyEnable = FALSE;
  int stockVol = -1, futureVol = -1, optionVol = -1;
  int lastOffset = 4, lastCond = 32, lastTT = 0, lastOT = 0;
  std::vector<int> saved;
};

// Keeps what an update handler said.
class RecordingCmdUI : public CCmdUI {
 public:
  // The overrides only store the value, so no menu or toolbar is needed. Both fields start at -1,
  // which neither answer uses, so a handler that never spoke is told apart from one that said
  // FALSE or 0.
  void Enable(BOOL on) override { enabled = on; }
  void SetCheck(int check) override { checked = check; }
  BOOL enabled = -1;
  int checked = -1;
};

// Gives each test a parent window, a fake host and fake settings. The strips are locals of the
// tests while host_ and settings_ are members, so the pointers handed to a strip outlive it.
class QuickBar : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    ControlsRegisterClasses();
    parent_ = Top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 700, 400});
    ASSERT_NE(parent_, nullptr);
    // frame_ only borrows the handle, so that Create can take a CWnd as parent; TearDown detaches
    // it before the base class cleans up.
    frame_.Attach(parent_);
    RecordingOptionBar::given.clear();
  }
  void TearDown() override {
    frame_.Detach();
    UserTest::TearDown();
  }
  std::unique_ptr<TestQuickBar> Make(BOOL breakFutures = FALSE) {
    auto bar = std::make_unique<TestQuickBar>();
    // Must be set before Create, because MakeContext reads it when the contexts are built.
    bar->breakFutures = breakFutures;
    EXPECT_TRUE(bar->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 640, 75), &frame_, 6633));
    // The host and settings come after Create, so creation itself has to work with neither.
    bar->SetHost(&host_);
    bar->SetSettings(&settings_);
    return bar;
  }
  // Null stands both for a kind without a context and for a context whose bar has not been made
  // yet.
  static CQuickBarBase4* BarOf(const CQuickBarWnd4& q, int kind) { return q.Context(kind) ? q.Context(kind)->m_bar : nullptr; }
  static CString Text(CQuickBarBase4* bar, UINT id) {
    CString s;
    bar->GetDlgItemText(static_cast<int>(id), s);
    return s;
  }
  // Reads the window's own WS_VISIBLE bit. IsWindowVisible would also depend on the parents, and
  // the tests ask only which bar the strip has switched on.
  static BOOL Shown(CWnd* w) { return w && w->GetSafeHwnd() && (w->GetStyle() & WS_VISIBLE) ? TRUE : FALSE; }
  HWND parent_ = nullptr;
  CWnd frame_;
  FakeHost host_;
  FakeSettings settings_;
};

TEST_F(QuickBar, TheStockBarsCreationValueFollowsTheSimulationMode) {
  ASSERT_NE(DealMgrStart(), nullptr);
  struct Case {
    int simType;
    int want;
  } cases[] = {{-1, kQTBarStock}, {0, kQTBarStockSim}, {1, kQTBarStock}};
  // The mode is set before each strip is built, and every case builds a new one. Only mode 0
  // selects the simulation bar; -1 and 1 both give the plain stock bar.
  for (const Case& c : cases) {
    DealMgr()->SetTradeSimType(c.simType);
    auto q = Make();
    ASSERT_NE(q->Context(0), nullptr);
    EXPECT_EQ(q->Context(0)->CreationValue(), c.want) << c.simType;
    EXPECT_EQ(q->Context(1)->CreationValue(), kQTBarFuture);
    EXPECT_EQ(q->Context(2)->CreationValue(), kQTBarOption);
    // Kinds run from 0 to 2, so 3 is the first one without a context.
    EXPECT_EQ(q->Context(3), nullptr);
    // The stock bar is made and shown at once, the others on first use.
    ASSERT_NE(q->CurrentBar(), nullptr);
    EXPECT_EQ(q->CurrentBar()->CreationValue(), c.want);
    EXPECT_EQ(q->CurrentBar()->DealKind(), 0);
    EXPECT_TRUE(Shown(q->CurrentBar()));
    EXPECT_EQ(BarOf(*q, 1), nullptr);
    // The strip goes before the next case builds its own, and the last one before the deal manager
    // is stopped.
    q->DestroyWindow();
  }
  DealMgrStop();
}

TEST_F(QuickBar, SwitchingShowsOneBarAndTheShownKindOrTheEmptySlotChangesNothingElse) {
  auto q = Make();
  CQuickBarBase4* stock = q->CurrentBar();
  ASSERT_TRUE(q->ShowKindSymbol(1, "TXFA7"));
  CQuickBarBase4* futures = BarOf(*q, 1);
  ASSERT_NE(futures, nullptr);
  EXPECT_EQ(q->CurrentIndex(), 1);
  EXPECT_TRUE(Shown(futures));
  EXPECT_FALSE(Shown(stock));
  EXPECT_EQ(Text(futures, CQuickBarBase4::kSymbolId), "TXFA7");
  EXPECT_EQ(BarOf(*q, 2), nullptr);
  CRect rc;
  futures->GetWindowRect(&rc);
  // The bar fills the strip, which Make created 640 wide and 75 high.
  EXPECT_EQ(rc.Width(), 640);
  EXPECT_EQ(rc.Height(), 75);

  // The shown kind's command does nothing (the bar is not shown again).
  futures->ShowWindow(SW_HIDE);
  q->SendMessage(WM_COMMAND, CQuickBarWnd4::kCmdFutureBar);
  EXPECT_FALSE(Shown(futures));
  // Shown again by hand, since otherwise the empty slot's hiding further down would find the bar
  // already hidden and prove nothing.
  futures->ShowWindow(SW_SHOW);

  RecordingCmdUI ui;
  // Walks the command ids as one run, so it relies on the stock id being the lowest and the empty
  // slot's the highest.
  for (UINT id = CQuickBarWnd4::kCmdStockBar; id <= CQuickBarWnd4::kCmdEmptyBar; ++id) {
    ui.m_nID = id;
    // FALSE turns off the automatic disabling of commands without a handler, so the TRUE expected
    // next has to come from the strip's own update handler.
    ui.DoUpdate(q.get(), FALSE);
    EXPECT_EQ(ui.enabled, TRUE) << id;
    EXPECT_EQ(ui.checked, id == CQuickBarWnd4::kCmdFutureBar ? 1 : 0) << id;
  }

  // The empty slot hides the bar and leaves the kind.
  q->SendMessage(WM_COMMAND, CQuickBarWnd4::kCmdEmptyBar);
  EXPECT_FALSE(Shown(futures));
  EXPECT_EQ(q->CurrentIndex(), 1);
  // The hidden bar is still the current one, so calls that work on the current bar go on reaching
  // it.
  EXPECT_EQ(q->CurrentBar(), futures);

  q->SendMessage(WM_COMMAND, CQuickBarWnd4::kCmdOptionBar);
  EXPECT_EQ(q->CurrentIndex(), 2);
  EXPECT_TRUE(Shown(BarOf(*q, 2)));
  EXPECT_EQ(BarOf(*q, 1), futures) << "a bar lives until the strip goes";
}

TEST_F(QuickBar, ShowKindSymbolOfAnotherKindChangesNothing) {
  auto q = Make();
  // Gives the stock bar a text first, so that a refused call which touched the symbol would show.
  q->ShowKindSymbol(0, "2330");
  for (int kind : {3, -1, 99}) {
    EXPECT_FALSE(q->ShowKindSymbol(kind, "TXFA7")) << kind;
    EXPECT_EQ(q->CurrentIndex(), 0);
    EXPECT_EQ(Text(q->CurrentBar(), CQuickBarBase4::kSymbolId), "2330");
    EXPECT_TRUE(Shown(q->CurrentBar()));
  }
  // The refused calls carried a futures symbol, yet no futures or options bar was made on the way.
  EXPECT_EQ(BarOf(*q, 1), nullptr);
  EXPECT_EQ(BarOf(*q, 2), nullptr);
}

TEST_F(QuickBar, OrderFieldsTakeTheKindsVolumeAndTheLastOrderAndGoBackToTheSettings) {
  settings_.stockVol = 5;
  settings_.futureVol = 3;
  // Negative but not -1, to show that the strip turns any such volume into -1 before the bar gets
  // it.
  settings_.optionVol = -5;
  settings_.lastOffset = 1;
  settings_.lastCond = 'I';
  settings_.lastTT = 0;
  auto q = Make();
  // The reset works on the shown kind: here it takes stockVol, and after each switch below the
  // volume of the new kind, always with the same last order.
  q->ResetOrderFields();
  EXPECT_EQ(Text(q->CurrentBar(), CQuickBarBase4::kVolumeId), "5");
  // Saving reads the fields back from the bar. The offset comes out as 4 although lastOffset is 1,
  // while volume 5 and condition 'I' make the round trip.
  q->SaveOrderFields();
  // The stock bar has no offset: the saved one stays the default.
  EXPECT_EQ(settings_.saved, (std::vector<int>{5, 4, 'I', 0, 0}));

  q->ShowKindSymbol(1, "TXFA7");
  q->ResetOrderFields();
  EXPECT_EQ(Text(q->CurrentBar(), CQuickBarBase4::kVolumeId), "3");
  q->SaveOrderFields();
  // The futures bar does have an offset, so the 1 from the settings survives here.
  EXPECT_EQ(settings_.saved, (std::vector<int>{3, 1, 'I', 0, 0}));

  q->ShowKindSymbol(2, "TXO18000L7");
  // Puts a 7 in the volume field first, so the empty text checked below must be the reset's work
  // and not the field's initial state.
  q->ForwardValue(7);
  q->ResetOrderFields();
  EXPECT_EQ(RecordingOptionBar::given, (std::vector<int>{-1, 1, 'I', 0, 0})) << "a negative volume is none";
  EXPECT_EQ(Text(q->CurrentBar(), CQuickBarBase4::kVolumeId), "");
  q->SaveOrderFields();
  EXPECT_EQ(settings_.saved[0], 0) << "an empty volume saves none";
}

TEST_F(QuickBar, ABarThatCannotBeMadeLeavesItsKindWithoutABar) {
  auto q = Make(TRUE);
  CQuickBarBase4* stock = q->CurrentBar();
  // The call fails, but the strip has already moved: the kind is 1, there is no current bar, and
  // the stock bar is hidden.
  EXPECT_FALSE(q->ShowKindSymbol(1, "TXFA7"));
  EXPECT_EQ(q->CurrentIndex(), 1);
  EXPECT_EQ(q->CurrentBar(), nullptr);
  EXPECT_FALSE(Shown(stock));
  AccInfo acc;
  COrder order;
  CString symbol = "TXFA7";
  int kind = -1;
  // With no current bar each of these calls has to return 0 instead of reaching through a null
  // pointer.
  EXPECT_EQ(q->GetAccount(&acc), 0);
  EXPECT_EQ(acc.MarketKind, -1);
  EXPECT_EQ(q->FillOrder(&order), 0);
  EXPECT_EQ(q->LookupSymbol(symbol, kind), 0);
  EXPECT_EQ(q->ForwardValue(3), 0);
  EXPECT_EQ(q->GetReportWidth(), 0);
  // Neither call has a result to check, so the empty saved vector shows that nothing was written
  // to the settings.
  q->ResetOrderFields();
  q->SaveOrderFields();
  EXPECT_TRUE(settings_.saved.empty());
  // The stock bar is still there to go back to.
  EXPECT_TRUE(q->ShowKindSymbol(0, "2330"));
  EXPECT_TRUE(Shown(stock));
}

TEST_F(QuickBar, TheBarsMessagesAndTheStripsKeysReachTheHost) {
  // For the symbol message, w chooses the action: 0 passes the symbol on, 1 moves the focus, 2
  // refreshes and then moves the focus. With w 0, l is the clear flag, and the ladder gets the
  // focus only when l is 0 and keyEnable is on.
  struct Case {
    UINT msg;
    WPARAM w;
    LPARAM l;
    BOOL keyEnable;
    std::vector<std::string> want;
  } cases[] = {
      {kMsgQuickBarSymbol, 0, 1, TRUE, {"SetSymbol:2330:0:1"}},
      {kMsgQuickBarSymbol, 0, 0, TRUE, {"SetSymbol:2330:0:0", "FocusLadder:1"}},
      {kMsgQuickBarSymbol, 0, 0, FALSE, {"SetSymbol:2330:0:0"}},
      {kMsgQuickBarSymbol, 1, 0, FALSE, {"FocusKey"}},
      {kMsgQuickBarSymbol, 2, 0, FALSE, {"Refresh", "FocusKey"}},
      {kMsgQuickBarSideBar, 0, 0, FALSE, {"Toggle:0:bar", "FocusKey"}},
      {kMsgQuickBarFocus, 0, 0, FALSE, {"FocusKey"}},
      {WM_KEYDOWN, VK_ESCAPE, 0, FALSE, {"Key:27"}},
      {WM_KEYDOWN, VK_HOME, 0, FALSE, {"Key:36"}},
      {WM_KEYDOWN, VK_INSERT, 0, FALSE, {"Key:45"}},
      {WM_KEYDOWN, 'A', 0, FALSE, {}},
  };
  auto q = Make();
  for (const Case& c : cases) {
    host_.calls.clear();
    settings_.keyEnable = c.keyEnable;
    // Set again in every round because the clear flag empties the field. The blanks around 2330
    // show that the host receives the symbol trimmed.
    q->CurrentBar()->ShowSymbol(" 2330 ");
    const LRESULT r = q->SendMessage(c.msg, c.w, c.l);
    EXPECT_EQ(host_.calls, c.want) << c.msg << " " << c.w << " " << c.l;
    // For keys only the calls are compared here; their result is checked in the run without a host
    // at the end.
    if (c.msg != WM_KEYDOWN) {
      EXPECT_EQ(r, 1);
    }
  }
  // Only the first case clears the field, and each later round sets it anew. The blanks are still
  // there, so the trimming is done on a copy.
  EXPECT_EQ(Text(q->CurrentBar(), CQuickBarBase4::kSymbolId), " 2330 ");
  q->SendMessage(kMsgQuickBarSymbol, 0, 1);
  EXPECT_EQ(Text(q->CurrentBar(), CQuickBarBase4::kSymbolId), "") << "the clear flag empties the text";

  // The bar's own side-panel button and presets speak through these messages.
  host_.calls.clear();
  CQuickBarBase4* bar = q->CurrentBar();
  // The two side-panel buttons send the same request: each click gives Toggle:0:bar followed by
  // FocusKey.
  bar->SendMessage(WM_COMMAND, MAKEWPARAM(kQuickBarSideBarId, BN_CLICKED), 0);
  bar->SendMessage(WM_COMMAND, MAKEWPARAM(kQuickBarSideBarOpenId, BN_CLICKED), 0);
  CUIntArray presets;
  presets.Add(4);
  q->SetVolumes(presets);
  // The click copies the preset 4 into the volume field, reports the changed field and hands the
  // focus back, in that order.
  bar->SendMessage(WM_COMMAND, MAKEWPARAM(CQuickBarBase4::kPresetId, BN_CLICKED), 0);
  bar->SendMessage(WM_COMMAND, MAKEWPARAM(CQuickBarBase4::kCondId, CBN_SELCHANGE), 0);
  // Opening the list is not a change. The expected calls end with Field:654:1 from the selection
  // change, so this message must add no entry.
  bar->SendMessage(WM_COMMAND, MAKEWPARAM(CQuickBarBase4::kCondId, CBN_DROPDOWN), 0);
  EXPECT_EQ(host_.calls, (std::vector<std::string>{"Toggle:0:bar", "FocusKey", "Toggle:0:bar", "FocusKey", "Field:653:512", "FocusKey", "Field:654:1"}));
  EXPECT_EQ(Text(bar, CQuickBarBase4::kVolumeId), "4");

  // Without a host every message is taken and nothing called.
  q->SetHost(nullptr);
  host_.calls.clear();
  // The same messages again: the bar's own still answer 1, while the keys now answer 0.
  for (const Case& c : cases) EXPECT_EQ(q->SendMessage(c.msg, c.w, c.l), c.msg == WM_KEYDOWN ? 0 : 1);
  EXPECT_TRUE(host_.calls.empty());
}

TEST_F(QuickBar, PresetsAndTheSideBarToggleFollowTheSettingsOnEveryBar) {
  auto q = Make();
  CUIntArray presets;
  // The zero in the middle is dropped and the rest close up: 10 lands on the second button, and
  // the third has nothing to show and is hidden.
  for (UINT v : {1u, 0u, 10u}) presets.Add(v);
  q->SetVolumes(presets);
  // Changed after the stock bar was made and before the futures bar exists, so the bar checked
  // below has to pick the value up when it is made or shown.
  settings_.sideBar = 0;
  q->ShowKindSymbol(1, "TXFA7");  // a bar made after the presets came
  for (int kind : {0, 1}) {
    CQuickBarBase4* bar = BarOf(*q, kind);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(Text(bar, CQuickBarBase4::kPresetId), "1") << kind;
    EXPECT_EQ(Text(bar, CQuickBarBase4::kPresetId + 1), "10") << kind << ": a zero is no preset";
    EXPECT_FALSE(Shown(bar->GetDlgItem(CQuickBarBase4::kPresetId + 2))) << kind;
  }
  // Without the panel its button hides, and the one that brings it back shows in its place.
  EXPECT_FALSE(Shown(q->CurrentBar()->GetDlgItem(kQuickBarSideBarId)));
  EXPECT_TRUE(Shown(q->CurrentBar()->GetDlgItem(kQuickBarSideBarOpenId)));
  settings_.sideBar = 1;
  // Changing the setting alone does not move the buttons; this call makes the strip read it again.
  q->ApplyFontAndSideBar();
  EXPECT_TRUE(Shown(q->CurrentBar()->GetDlgItem(kQuickBarSideBarId)));
  EXPECT_FALSE(Shown(q->CurrentBar()->GetDlgItem(kQuickBarSideBarOpenId)));

  EXPECT_EQ(q->ForwardValue(12), 1);
  EXPECT_EQ(Text(q->CurrentBar(), CQuickBarBase4::kVolumeId), "12");
  // Zero is refused without touching the field, which keeps the 12 from the call before.
  EXPECT_EQ(q->ForwardValue(0), 0);
  EXPECT_EQ(Text(q->CurrentBar(), CQuickBarBase4::kVolumeId), "12");
}

TEST_F(QuickBar, TheLookUpResolvesTheTextAndItsKindAndAnOrderNeedsAnAccount) {
  auto q = Make();
  // The symbol column is the text after the call, for failures too. A good look-up trims,
  // upper-cases and drops the market suffix, so " 2330.tw" becomes 2330; a text that names no
  // symbol keeps kind -1.
  struct Case {
    const char* text;
    int ok;
    const char* symbol;
    int kind;
  } cases[] = {{" 2330.tw", 1, "2330", 0}, {"txfa7", 1, "TXFA7", 1}, {"TXO18000L7", 1, "TXO18000L7", 2},
               {"", 0, "", -1},         {"23 30", 0, "23 30", -1},  {"2330;X", 0, "2330;X", -1},
               // Quote ids name their order symbols.
               {"6488.two", 1, "6488", 0}, {" fitxa7.tf", 1, "TXFA7", 1}, {"FIMTXB7.TF", 1, "MXFB7", 1},
               {"txo22000a7.tf", 1, "TXO22000A7", 2}, {".TF", 0, ".TF", -1}};
  for (const Case& c : cases) {
    // A fresh copy for each case, because LookupSymbol rewrites its argument in place.
    CString s = c.text;
    int kind = -1;
    EXPECT_EQ(q->LookupSymbol(s, kind), c.ok) << c.text;
    EXPECT_EQ(std::string(s), c.symbol) << c.text;
    EXPECT_EQ(kind, c.kind) << c.text;
  }
  // No trade service, no account: the order is not filled and stays as it was.
  q->ShowKindSymbol(0, "2330");
  // With a valid symbol and a volume of 2 in place, the account is the only thing the order still
  // lacks.
  q->ForwardValue(2);
  COrder order;
  order.ProdID = "keep";
  EXPECT_EQ(q->FillOrder(&order), 0);
  EXPECT_EQ(order.ProdID, "keep");
}

TEST_F(QuickBar, AnOrderIsFilledWithTheAccountOfItsKindAndTheBarsFields) {
  std::unique_ptr<sim::BrokerageServer> server;
  // A fatal assertion inside a helper only leaves that helper, so the wrapper is what ends the
  // test when the server or service does not start.
  ASSERT_NO_FATAL_FAILURE(tradetest::StartBroker(server, 5000000));
  ASSERT_NO_FATAL_FAILURE(tradetest::StartService(parent_));
  ITSObject* ts = YorvPGetTSObject("BRK");
  ASSERT_NE(ts, nullptr);
  // This is the account that both futures and options orders must carry. The stock account
  // B01-A123 is not added here, so it has to come from the broker set-up.
  tradetest::AddCustomerAccount(ts, 2, "F01-A123");
  // Gives back the reference from YorvPGetTSObject; the object is needed only to add the account.
  ts->Release();
  auto q = Make();
  struct Case {
    int kind;
    const char* symbol;
    int volume, offset, cond;
    int ok;
    const char* account;
    int wantOffset;
  } cases[] = {
      {0, "2330", 2, 1, 'I', 1, "B01-A123", 0},  // stocks have no offset
      {1, "txfa7", 3, 1, 'F', 1, "F01-A123", 1},
      {2, "TXO18000L7", 1, 0, 'R', 1, "F01-A123", 0},
      {0, "TXFA7", 2, 0, 'R', 0, "", 0},  // a futures symbol on the stock bar
      {1, "TXFA7", 0, 0, 'R', 0, "", 0},  // no volume
      {0, "2330;X", 2, 0, 'R', 0, "", 0},  // no symbol
  };
  for (const Case& c : cases) {
    q->ShowKindSymbol(c.kind, c.symbol);
    // A volume of 0 in the table is passed as -1, the value for no volume, so that case leaves the
    // field without a quantity.
    q->CurrentBar()->SetOrderFields(c.volume > 0 ? c.volume : -1, c.offset, c.cond, 0, 0);
    COrder order;
    ASSERT_EQ(q->FillOrder(&order), c.ok) << c.symbol;
    // A refused order has no fields worth comparing, so only its result counts.
    if (!c.ok) continue;
    EXPECT_EQ(order.TSID, "BRK");
    EXPECT_EQ(order.AccDeal, c.account) << c.symbol;
    CString want = c.symbol;
    // The bar was given the symbol as typed, and the order must carry it in upper case: txfa7 goes
    // out as TXFA7.
    EXPECT_EQ(order.ProdID, want.MakeUpper());
    EXPECT_EQ(order.DealType, c.kind);
    EXPECT_EQ(order.Vol, c.volume);
    EXPECT_EQ(order.Cond, c.cond);
    EXPECT_EQ(order.Offset, c.wantOffset) << c.symbol;
    AccInfo acc;
    ASSERT_EQ(q->GetAccount(&acc), 1);
    // Stocks use market kind 1; futures and options share kind 2, which is why both orders name
    // the same account.
    EXPECT_EQ(acc.MarketKind, c.kind == 0 ? 1 : 2);
  }
  // Taken down from the user's end: first the strip, then the trade service, then the deal
  // manager, and the server last, so nothing loses its server while still running.
  q->DestroyWindow();
  YorvPFini();
  DealMgrStop();
  server->Stop();
}

}  // namespace
