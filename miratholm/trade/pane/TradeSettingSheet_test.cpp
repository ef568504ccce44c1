// The trade settings sheet over a working copy of the trade API's settings: the market pages list
// the active service's markets, the after-order page derives a word from the trade defaults, the
// splitting page checks its volumes, the mnemonics pick the pages present and the change summary
// reads the copy.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "clientlibs/YorvObj/YorvObj.h"
#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "miratholm/trade/grid/TradeColors.h"
#include "miratholm/trade/pane/CTradeSettingDlg.h"
#include "miratholm/trade/view/CViewTitleBase.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/CComboBox.h"
#include "platform/user/user_testutil.h"
#include "platform/win32/pathmap.h"

namespace {

// The fixture gives each test one trade service, TS1, made active, a real frame window as the
// sheet's parent, and a message sink that collects texts in messages_. The tests put accounts on
// the service, hand the sheet their own settings object and drive its pages through window
// messages.
class TradeSettingSheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // YorvPInit is given only the file's name, so the service file is written under the data root
    // first. TS1 must exist there because SetActServiceTSID and SetAccounts ask for it by that id.
    std::ofstream(GetDataRoot() + "/TradeSvc.xml") << "<TradeServices><Service TSID='TS1' Name='One' Types='0'><TSInitData/></Service></TradeServices>";
    ASSERT_TRUE(YorvPInit(nullptr, "TradeSvc.xml", 1));
    DealMgrStart()->SetActServiceTSID("TS1");
    // The sink answers IDOK in place of a user, so a page that reports an error does not hold up
    // the run, and the text can be compared afterwards. It captures this, which is why TearDown
    // clears it.
    CViewTitleBase::SetMessageSink([this](CWnd*, const CString& text, UINT) {
      messages_.push_back(text.GetString());
      return IDOK;
    });
    frame_ = new CFrameWnd;
    ASSERT_TRUE(frame_->Create(nullptr, "Settings", WS_OVERLAPPEDWINDOW, CRect(0, 0, 600, 500)));
  }
  // Runs even when an assertion ends SetUp early, hence the checks on the frame before it is
  // destroyed. Windows go first and their pending messages are pumped while the deal manager and
  // the service layer are still up; those two then stop in the reverse of their start order.
  void TearDown() override {
    CViewTitleBase::SetMessageSink(nullptr);
    if (frame_ != nullptr && ::IsWindow(frame_->GetSafeHwnd())) frame_->DestroyWindow();
    usertest::Pump();
    DealMgrStop();
    YorvPFini();
  }
  // The service's logged-in accounts of these types (1 stock, 2 futures and options, 3 foreign).
  void SetAccounts(const std::vector<int>& types) {
    ITSObject* ts = YorvPGetTSObject("TS1");
    ASSERT_NE(ts, nullptr);
    // Clearing first makes a call replace the accounts of the call before it, so a test can go
    // through several logins on one service. An empty list leaves the service with no accounts.
    ts->ClearAccounts();
    int n = 0;
    for (int type : types) {
      YorvP_ACCOUNT_INFO a{};
      a.Type = type;
      CString id;
      id.Format("ACC%d", ++n);
      YorvCopyField(a.TradeID, sizeof a.TradeID, id);
      ts->AddAccount(&a);
    }
    // Gives back the reference taken by YorvPGetTSObject.
    ts->Release();
  }
  // Keeps the market number of each row in row order, so comparing with a list checks the order of
  // the markets as well as their presence.
  static std::vector<int> Types(const std::vector<TradeMarketRow>& rows) {
    std::vector<int> out;
    for (const TradeMarketRow& r : rows) out.push_back(r.first);
    return out;
  }
  CFrameWnd* frame_ = nullptr;
  std::vector<std::string> messages_;
};

TEST_F(TradeSettingSheetTest, TheMarketPagesListTheServicesMarketsAndWriteTheCopyOnlyOnApply) {
  // The two pages differ in markets 3 and 4: a futures account adds 3 on the bar page only, and a
  // foreign account gives 4 on the price page and no bar rows at all. With no accounts the bar
  // page leaves out 3.
  const struct {
    std::vector<int> accounts;
    std::vector<int> priceRows, barRows;
  } cases[] = {
      {{1}, {0}, {0}},
      {{2}, {1, 6, 2}, {1, 6, 2, 3}},  // futures accounts trade option spreads too
      {{3}, {4}, {}},
      {{1, 2}, {0, 1, 6, 2}, {0, 1, 6, 2, 3}},
      {{}, {0, 1, 6, 2, 4}, {0, 1, 6, 2}},  // nothing logged in yet: every market
  };
  for (const auto& c : cases) {
    SetAccounts(c.accounts);
    CTradePriceSetting copy;
    CTradeSettingDlg sheet("Settings", frame_, 0x03, 0);
    // The sheet holds a pointer, not its own settings, so it is set before Create and the copy is
    // declared ahead of the sheet to outlive it.
    sheet.m_pSetting = &copy;
    ASSERT_TRUE(sheet.Create(frame_));
    sheet.SetActivePage(1);
    EXPECT_EQ(Types(sheet.GetPriceTab().GetRows()), c.priceRows) << c.accounts.size();
    EXPECT_EQ(Types(sheet.GetBarTab().GetRows()), c.barRows) << c.accounts.size();
    sheet.DestroyWindow();
  }
  // Stocks: the third price kind, applied, also gives odd lots the price; the live settings stay.
  SetAccounts({1});
  CTradePriceSetting* live = DealMgr()->GetTradeSetting();
  // Copied by value, so that what the pages write can be told apart from the manager's live
  // object.
  CTradePriceSetting copy = *live;
  CTradeSettingDlg sheet("Settings", frame_, 0x03, 0);
  sheet.m_pSetting = &copy;
  ASSERT_TRUE(sheet.Create(frame_));
  CTradeMarketTab& price = sheet.GetPriceTab();
  ASSERT_NE(price.GetSafeHwnd(), nullptr);
  EXPECT_FALSE(price.GetDlgItem(CTradeMarketTab::kIdBox)->IsWindowVisible()) << "price-to-order has its own page";
  price.CheckDlgButton(1163, BST_CHECKED);
  // CheckDlgButton changes the button without notifying its parent, so the click is sent by hand.
  // Button 1163 is the third from 1161 and gives value 2; the page holds it until OnApply.
  price.SendMessage(WM_COMMAND, MAKEWPARAM(1163, BN_CLICKED), 0);
  EXPECT_EQ(price.GetValue(0), 2);
  EXPECT_EQ(copy.GetTPSettingType(0)->GetRTBSType(), 0) << "not before apply";
  EXPECT_TRUE(price.OnApply());
  EXPECT_EQ(copy.GetTPSettingType(0)->GetRTBSType(), 2);
  EXPECT_EQ(copy.GetTPSettingType(5)->GetRTBSType(), 2);
  EXPECT_EQ(live->GetTPSettingType(0)->GetRTBSType(), 0);
  sheet.DestroyWindow();
  // Without working settings the pages fail their apply without a message.
  CTradeSettingDlg bare("Settings", frame_, 0x01, 0);
  ASSERT_TRUE(bare.Create(frame_));
  EXPECT_FALSE(bare.GetPriceTab().OnApply());
  EXPECT_TRUE(messages_.empty());
  bare.DestroyWindow();
}

// Follows one after-order word per market from the settings into the boxes and back. The futures
// word starts as the marker for "from the defaults", whose flags of 31 come out as 0x38A.
TEST_F(TradeSettingSheetTest, AfterOrderWordsComeFromTheTradeDefaultsAndFromTheBoxes) {
  SetAccounts({1, 2});
  CTradePriceSetting copy;
  copy.nStockAfter = 0x102;
  copy.nFutAfter = CTradePriceSetting::kAfterFromDefaults;  // the defaults' flags are 31
  copy.nHKAfter = 0x200;
  CTradeSettingDlg sheet("Settings", frame_, 0x08, 0);
  sheet.m_pSetting = &copy;
  ASSERT_TRUE(sheet.Create(frame_));
  CTradeAfterSettingTab& after = sheet.GetAfterTab();
  ASSERT_NE(after.GetSafeHwnd(), nullptr);
  EXPECT_EQ(Types(after.GetRows()), (std::vector<int>{0, 1}));
  EXPECT_EQ(after.GetWord(1), 0x80 | 0x02 | 0x100 | 0x08 | 0x200);
  EXPECT_EQ(after.IsDlgButtonChecked(1181), BST_CHECKED);
  EXPECT_EQ(after.IsDlgButtonChecked(1182), BST_CHECKED);
  EXPECT_TRUE(after.GetDlgItem(1185)->IsWindowVisible()) << "a stock box";
  // The note is drawn transparently in the trade note colour.
  ASSERT_NE(after.GetDlgItem(CTradeAfterSettingTab::kIdNote), nullptr);
  EXPECT_EQ(after.GetNote().GetSafeHwnd(), after.GetDlgItem(CTradeAfterSettingTab::kIdNote)->GetSafeHwnd());
  EXPECT_EQ(after.GetNote().GetTextColor(), GetColor(30));
  EXPECT_EQ(after.GetNote().GetBackColor(), COLORREF{0});
  EXPECT_TRUE(after.GetDlgItem(CTradeAfterSettingTab::kIdNote)->IsWindowVisible());
  // Futures: the stock box hides; a click rebuilds the word from the boxes.
  auto* combo = static_cast<CComboBox*>(after.GetDlgItem(CTradeAfterSettingTab::kIdCombo));
  combo->SetCurSel(1);
  // SetCurSel sends no CBN_SELCHANGE, so the page would go on showing the stock row's boxes
  // without this message. Entry 1 is the futures row.
  after.SendMessage(WM_COMMAND, MAKEWPARAM(CTradeAfterSettingTab::kIdCombo, CBN_SELCHANGE), 0);
  EXPECT_FALSE(after.GetDlgItem(1185)->IsWindowVisible());
  after.CheckDlgButton(1186, BST_UNCHECKED);
  after.SendMessage(WM_COMMAND, MAKEWPARAM(1186, BN_CLICKED), 0);
  // One cleared box takes two bits away: 0x38A becomes 0x302, losing 0x80 and 0x08.
  EXPECT_EQ(after.GetWord(1), 0x02 | 0x100 | 0x200);
  EXPECT_TRUE(after.OnApply());
  EXPECT_EQ(copy.nStockAfter, 0x102);
  // Applying replaces the defaults marker with the explicit word 0x302, while the untouched stock
  // row writes back the same 0x102.
  EXPECT_EQ(copy.nFutAfter, 0x02 | 0x100 | 0x200);
  EXPECT_EQ(copy.nHKAfter, 0x200) << "a market without a row keeps its word";
  sheet.DestroyWindow();
}

TEST_F(TradeSettingSheetTest, TheSplittingPageChecksItsVolumes) {
  // The lot volume passes at 499 and fails at 0 and 500. The odd-lot volume passes at 1000 and
  // fails at 1001, and is checked only with its box ticked: unticked, "abc" raises no message and
  // is stored as 0. A message of 0 means none is expected.
  const struct {
    const char* vol;
    BOOL odd;
    const char* oddVol;
    BOOL accepted;
    int storedVol, storedOddVol;
    UINT message;
  } cases[] = {
      {"499", FALSE, "abc", TRUE, 499, 0, 0},      {"500", FALSE, "", FALSE, 99, 999, 63111},
      {"0", FALSE, "", FALSE, 99, 999, 63111},     {"12x", FALSE, "", FALSE, 99, 999, 63111},
      {"5", TRUE, "1000", TRUE, 5, 1000, 0},       {"5", TRUE, "1001", FALSE, 99, 999, 63112},
      {"5", TRUE, "-1", FALSE, 99, 999, 63112},    {"5", TRUE, "", FALSE, 99, 999, 63112},
      {"5", TRUE, "20ab", TRUE, 5, 0, 0},
  };
  for (const auto& c : cases) {
    messages_.clear();
    CTradePriceSetting copy;
    // Seeds unlike the accepted inputs, so a refused apply shows up as 99 and 999 still in place.
    copy.SetSplitVol(99);
    copy.SetSplitOddVol(999);
    CTradeSettingDlg sheet("Settings", frame_, 0x10, 0);
    sheet.m_pSetting = &copy;
    ASSERT_TRUE(sheet.Create(frame_));
    CTradeAftDefSettingTab& split = sheet.GetSplitTab();
    ASSERT_NE(split.GetSafeHwnd(), nullptr);
    split.SetDlgItemText(CTradeAftDefSettingTab::kIdVol, c.vol);
    split.SetDlgItemText(CTradeAftDefSettingTab::kIdOddVol, c.oddVol);
    split.CheckDlgButton(CTradeAftDefSettingTab::kIdSplitOdd, c.odd ? BST_CHECKED : BST_UNCHECKED);
    // The click stores the odd-lot flag in the copy at once; the two volumes wait for OnApply.
    split.SendMessage(WM_COMMAND, MAKEWPARAM(CTradeAftDefSettingTab::kIdSplitOdd, BN_CLICKED), 0);
    EXPECT_EQ(copy.GetSplitOdd(), c.odd ? 1 : 0);
    EXPECT_EQ(split.OnApply(), c.accepted) << c.vol << "|" << c.oddVol;
    // A refusal stores neither volume: with "5" and "1001" the lot volume is valid, yet 99 stays.
    EXPECT_EQ(copy.GetSplitVol(), c.storedVol) << c.vol << "|" << c.oddVol;
    EXPECT_EQ(copy.GetSplitOddVol(), c.storedOddVol) << c.vol << "|" << c.oddVol;
    // Asserted rather than expected, because messages_[0] is read next and must exist.
    ASSERT_EQ(messages_.size(), c.message != 0 ? 1u : 0u) << c.vol << "|" << c.oddVol;
    if (c.message != 0) {
      CString text;
      text.LoadString(c.message);
      EXPECT_EQ(messages_[0], std::string(text));
    }
    sheet.DestroyWindow();
  }
  // A stored volume of 0 opens as 99 and 999.
  CTradePriceSetting zero;
  CTradeSettingDlg sheet("Settings", frame_, 0x10, 0);
  sheet.m_pSetting = &zero;
  ASSERT_TRUE(sheet.Create(frame_));
  CString text;
  sheet.GetSplitTab().GetDlgItemText(CTradeAftDefSettingTab::kIdVol, text);
  EXPECT_STREQ(text, "99");
  sheet.GetSplitTab().GetDlgItemText(CTradeAftDefSettingTab::kIdOddVol, text);
  EXPECT_STREQ(text, "999");
  sheet.DestroyWindow();
}

TEST_F(TradeSettingSheetTest, MnemonicsPickThePagesPresentAndTheSummaryReadsTheCopy) {
  SetAccounts({1});
  CTradePriceSetting copy;
  copy.nToBarMode = 7;
  copy.SetPriceToOrder(0);
  CTradeSettingDlg sheet("Settings", frame_, kTradeSettingPagesOfFrame, 0);
  sheet.m_pSetting = &copy;
  ASSERT_TRUE(sheet.Create(frame_));
  EXPECT_EQ(sheet.GetPageCount(), 6);
  // The presses share one sheet, so each starts from the page the last one left. After 1118 has
  // gone to page 2, 1116 leaves the sheet there.
  const struct {
    UINT key;
    int page;
  } keys[] = {{1117, 1}, {1115, 0}, {1118, 2}, {1116, 2}, {1119, 3}};
  for (const auto& k : keys) {
    sheet.SendMessage(WM_COMMAND, MAKEWPARAM(k.key, BN_CLICKED), 0);
    EXPECT_EQ(sheet.GetActiveIndex(), k.page) << k.key;
  }
  // A to-bar mode out of range opens on the first choice and is kept unless one is clicked.
  sheet.SetActivePage(1);
  CTradeToBarSettingTab& toBar = sheet.GetToBarTab();
  ASSERT_NE(toBar.GetSafeHwnd(), nullptr);
  EXPECT_EQ(toBar.IsDlgButtonChecked(1161), BST_CHECKED);
  EXPECT_TRUE(toBar.OnApply());
  // Button 1161 is only shown as checked; storing it would have turned the 7 into 0.
  EXPECT_EQ(copy.nToBarMode, 7);
  CStringArray left, right;
  sheet.BuildChangeSummary(left, right);
  ASSERT_GE(left.GetSize(), 3);
  CString header;
  header.LoadString(63200);
  // Counted from the end, since the price lines for the service's markets come first.
  EXPECT_EQ(left[left.GetSize() - 3], header);
  EXPECT_EQ(left[left.GetSize() - 1], CString("   ")) << "an unknown mode is an empty line";
  CString price;
  price.LoadString(63220);
  EXPECT_EQ(left[0], price) << "the service trades stocks";
  CString off;
  off.LoadString(63212);
  ASSERT_GE(right.GetSize(), 1);
  EXPECT_EQ(right[right.GetSize() - 1], CString("   ") + off);
  sheet.DestroyWindow();
}

// The change summary is the toolkit's resizing dialog with its buttons: the two lists side by
// side from (6, 6), OK left of the middle and Cancel right of it under them.
TEST_F(TradeSettingSheetTest, TheSummaryIsAResizingDialogWithTheListsSideBySide) {
  CStringArray left, right;
  left.Add("Price");
  left.Add("   Last");
  right.Add("Order");
  CTradeSettingMsgDlg summary(left, right, frame_);
  EXPECT_TRUE(summary.IsKindOf(RUNTIME_CLASS(CXTResizeDialog)));
  ASSERT_TRUE(summary.Create(CTradeSettingMsgDlg::IDD, frame_));
  EXPECT_EQ(summary.GetOkButton().GetSafeHwnd(), summary.GetDlgItem(IDOK)->GetSafeHwnd());
  EXPECT_EQ(summary.GetCancelButton().GetSafeHwnd(), summary.GetDlgItem(IDCANCEL)->GetSafeHwnd());
  CRect l, r, ok, cancel;
  summary.GetDlgItem(CTradeSettingMsgDlg::kIdLeft)->GetWindowRect(&l);
  summary.GetDlgItem(CTradeSettingMsgDlg::kIdRight)->GetWindowRect(&r);
  summary.GetDlgItem(IDOK)->GetWindowRect(&ok);
  summary.GetDlgItem(IDCANCEL)->GetWindowRect(&cancel);
  // GetWindowRect gives screen coordinates; the margins below are measured from the dialog's
  // client corner.
  for (CRect* rc : {&l, &r, &ok, &cancel}) summary.ScreenToClient(rc);
  EXPECT_EQ(l.TopLeft(), CPoint(6, 6));
  EXPECT_EQ(r.left, l.right + 6);
  // The width is the right list's edge plus the 6 margin. At 406, OK would end at 200 and Cancel
  // start at 206, leaving a gap of 6 about the middle.
  const int width = r.right + 6;
  EXPECT_EQ(ok.right, (width - 6) / 2);
  EXPECT_EQ(cancel.left, (width + 6) / 2);
  EXPECT_EQ(ok.top, std::max(l.bottom, r.bottom) + 6);
  CString text;
  summary.GetDlgItemText(CTradeSettingMsgDlg::kIdLeft, text);
  // Every line, the last included, ends in a newline, and the leading spaces are kept.
  EXPECT_EQ(text, CString("Price\n   Last\n"));
  summary.DestroyWindow();
}

// The sheet's pages in page order are the page classes, the two that know whether their dialog
// exists on the common page base; the second to-bar page opens from its own mode.
TEST_F(TradeSettingSheetTest, ThePagesAreTheirOwnClassesInPageOrder) {
  SetAccounts({1});
  CTradePriceSetting copy;
  // The two modes differ, so a page that read the other's field would check the wrong button: mode
  // 1 is 1162 and mode 2 is 1163, counting from 1161.
  copy.nToBarMode = 1;
  copy.nToBarMode2 = 2;
  // 0x7F sets seven bits, one for each page.
  CTradeSettingDlg sheet("Settings", frame_, 0x7F, 0);
  sheet.m_pSetting = &copy;
  ASSERT_TRUE(sheet.Create(frame_));
  ASSERT_EQ(sheet.GetPageCount(), CTradeSettingDlg::kPages);
  const struct {
    bool named, onBase;
  } pages[CTradeSettingDlg::kPages] = {
      {dynamic_cast<CTradeSettingTab*>(sheet.GetPage(0)) != nullptr, false},
      {dynamic_cast<CTradeBarSettingTab*>(sheet.GetPage(1)) != nullptr, false},
      {dynamic_cast<CTradeToBarSettingTab*>(sheet.GetPage(2)) != nullptr, false},
      {dynamic_cast<CTradeAfterSettingTab*>(sheet.GetPage(3)) != nullptr, false},
      {dynamic_cast<CTradeAftDefSettingTab*>(sheet.GetPage(4)) != nullptr, true},
      {dynamic_cast<CTradeBarSyncSettingTab*>(sheet.GetPage(5)) != nullptr, false},
      {dynamic_cast<CTradeToBarSettingTab2*>(sheet.GetPage(6)) != nullptr, true},
  };
  for (int i = 0; i < CTradeSettingDlg::kPages; ++i) {
    EXPECT_TRUE(pages[i].named) << "page " << i;
    EXPECT_EQ(dynamic_cast<CTradeSettingTabBase*>(sheet.GetPage(i)) != nullptr, pages[i].onBase) << "page " << i;
  }
  for (int i : {2, 6}) sheet.SetActivePage(i);
  EXPECT_EQ(sheet.GetToBarTab().IsDlgButtonChecked(1162), BST_CHECKED);
  EXPECT_EQ(sheet.GetToBarTab2().IsDlgButtonChecked(1163), BST_CHECKED);
  EXPECT_TRUE(sheet.GetToBarTab2().IsInitialized());
  sheet.DestroyWindow();
}

}  // namespace
