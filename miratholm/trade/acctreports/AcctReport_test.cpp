#include <gtest/gtest.h>

#include "miratholm/common/style/CFontMgr2.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "clientlibs/goxStock/goxStockApi.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/trade/acctreports/AcctReportData.h"
#include "miratholm/trade/acctreports/CReportFXOPTOI.h"
#include "miratholm/trade/acctreports/CReportFinanceQueryView.h"
#include "miratholm/trade/acctreports/CReportLoginWnd.h"
#include "miratholm/trade/acctreports/CReportStoreQueryView.h"
#include "miratholm/trade/acctreports/CReportTransQuery.h"
#include "miratholm/trade/acctreports/CReportMatchViewFX.h"
#include "miratholm/trade/acctreports/CReportView.h"
#include "miratholm/trade/acctreports/CTreeReportHeader.h"
#include "miratholm/trade/acctreports/CReportViewBase.h"
#include "miratholm/trade/acctreports/report_view_testutil.h"
#include "miratholm/docview/DocTestHost.h"
#include "miratholm/trade/reports/FillReportData.h"
#include "miratholm/trade/grid/CLombReportCol.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "miratholm/trade/reports/ReportRows.h"
#include "miratholm/trade/reports/ReportFrame_test.h"
#include "platform/display/display.h"
#include "platform/display/headlessinput.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/CWinApp.h"
#include "platform/xtp/CXTPReportPaintManager.h"
#include "platform/user/user_testutil.h"
#include "platform/xtp/CXTPReportColumn.h"
#include "platform/xtp/CXTPReportRecord.h"
#include "platform/xtp/CXTPReportRecordItem.h"

namespace {

TEST(AcctReportData, AccountsOfDigitsArePaddedToSevenOthersStayAsTyped) {
  const struct {
    const char* text;
    BOOL changed;
    const char* out;
  } cases[] = {{"123", TRUE, "0000123"},   {"1234567", FALSE, "1234567"}, {"12345678", TRUE, "12345678"},
               {"0", FALSE, "0"},          {"", FALSE, ""},               {"12a", FALSE, "12a"},
               {"0000001", FALSE, "0000001"}, {"01", TRUE, "0000001"}};
  for (const auto& c : cases) {
    CString out;
    EXPECT_EQ(NormalizeReportAccount(c.text, out), c.changed) << c.text;
    EXPECT_EQ(out, CString(c.out)) << c.text;
  }
}

std::string Record(const char* id, char kind, const char* shares, const char* first, const char* second) {
  char line[65];
  std::snprintf(line, sizeof line, "%-6s%c%10s%-8s%14s%14s%8s   ", id, kind, shares, "20261215", first, second, "150.00");
  return std::string(line, 64);
}

std::string Holding(const char* id, const char* firstQuantity) {
  std::string line(id);
  line.resize(6, ' ');
  char q[11];
  std::snprintf(q, sizeof q, "%10s", firstQuantity);
  line += q;
  for (int i = 1; i < 15; ++i) {
    std::snprintf(q, sizeof q, "%10d", i * 100);
    line += q;
  }
  line.resize(160, ' ');
  return line;
}

TEST(AcctReportData, HoldingRecordsSkipRowsWithoutSymbolAndRefuseDamagedOnes) {
  const std::string good = Holding("2330", "3000") + Holding("", "1000") + Holding("2317", "");
  std::vector<StockHolding> rows;
  ASSERT_TRUE(ParseHoldingRecords(good.data(), static_cast<int>(good.size()), 160, 3, &rows));
  ASSERT_EQ(rows.size(), 2u) << "the holding without a symbol gives no row";
  EXPECT_EQ(rows[0].id, CString("2330"));
  EXPECT_EQ(rows[0].quantities[0], 3000);
  EXPECT_EQ(rows[0].quantities[14], 1400);
  EXPECT_EQ(rows[1].id, CString("2317"));
  EXPECT_EQ(rows[1].quantities[0], 0) << "a blank quantity is none";

  const std::string bad = Holding("2330", "30x0");
  const struct {
    const char* what;
    const std::string* data;
    int size, recordSize, count;
  } refused[] = {{"damaged quantity", &bad, 160, 160, 1},
                 {"too few bytes for the count", &good, 300, 160, 2},
                 {"records shorter than a holding", &good, 480, 150, 3},
                 {"negative count", &good, 480, 160, -1}};
  for (const auto& c : refused) {
    EXPECT_FALSE(ParseHoldingRecords(c.data->data(), c.size, c.recordSize, c.count, &rows)) << c.what;
    EXPECT_EQ(rows.size(), 2u) << c.what << ": the rows already read stay";
  }
}

TEST(AcctReportData, TheStatementTextEndsAtItsZeroByteOrItsBufferWithoutTrailingSpace) {
  const char withZero[] = "<body>a</body> \r\n\0<tail>";
  EXPECT_EQ(StatementBody(withZero, sizeof withZero - 1), CString("<body>a</body>"));
  const char full[] = {'<', 'b', '>', 'x', ' ', '\n'};  // no zero byte: taken whole and no further
  EXPECT_EQ(StatementBody(full, sizeof full), CString("<b>x"));
  EXPECT_EQ(StatementBody(full, 0), CString());

  // The page's style is the colour scheme's block with its font sizes one step of the font
  // manager down and up, kept within the manager's sizes.
  const CString block = "body{color:#123456;font-size:[FONTSIZE_NORMAL]px}small{font-size:[FONTSIZE_SMALL]px}"
                        "h3{font-size:[FONTSIZE_LARGE]px}";
  CFontMgr2 fonts;
  const struct {
    int size;
    const char *normal, *small, *large;
  } sizes[] = {{10, "font-size:10px}", "font-size:10px}", "font-size:11px}"},
               {16, "font-size:16px}", "font-size:15px}", "font-size:18px}"},
               {32, "font-size:32px}", "font-size:30px}", "font-size:32px}"}};
  for (const auto& c : sizes) {
    const CString page = StatementPage("<body></body>", block, c.size, &fonts);
    EXPECT_EQ(page.Left(18), CString("<html><head><style")) << c.size;
    EXPECT_GE(page.Find(CString("body{color:#123456;") + c.normal), 0) << page.GetString();
    EXPECT_GE(page.Find(CString("small{") + c.small), 0) << page.GetString();
    EXPECT_GE(page.Find(CString("h3{") + c.large), 0) << page.GetString();
    EXPECT_LT(page.Find("[FONTSIZE"), 0) << c.size;
    EXPECT_EQ(page.Right(20), CString("<body></body></html>")) << c.size;
  }
}

TEST(AcctReportData, CreditRecordsAreReadWholeOrNotAtAll) {
  const std::string good = Record("2330", '5', "2000", "60000", "0") + Record("2317", '6', "2000", "80000", "100000");
  std::vector<CreditPosition> rows;
  ASSERT_TRUE(ParseCreditRecords(good.data(), static_cast<int>(good.size()), 64, 2, &rows));
  ASSERT_EQ(rows.size(), 2u);
  rows[0].price = 50;
  rows[1].price = 60;
  EXPECT_NEAR(PositionMaintenanceRatio(rows[0]), 166.667, 0.001);  // 2,000 x 50 / 60,000
  EXPECT_DOUBLE_EQ(PositionMaintenanceRatio(rows[1]), 150);        // 180,000 / 120,000
  rows[1].price = 0;
  EXPECT_EQ(PositionMaintenanceRatio(rows[1]), 0) << "a short sale without a price has no ratio";
  rows[0].first = 0;
  EXPECT_EQ(PositionMaintenanceRatio(rows[0]), 0) << "no financed amount, no division";

  // Too few bytes for the count, or a damaged number: the rows already read stay.
  const std::string bad = Record("2330", '5', "2x00", "60000", "0");
  EXPECT_FALSE(ParseCreditRecords(good.data(), 100, 64, 2, &rows));
  EXPECT_FALSE(ParseCreditRecords(bad.data(), 64, 64, 1, &rows));
  EXPECT_FALSE(ParseCreditRecords(good.data(), static_cast<int>(good.size()), 32, 2, &rows));
  EXPECT_EQ(rows.size(), 2u);
  EXPECT_EQ(CReportHelper().CalcMaintenanceRatio({}), 0);
}

class AcctReportWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    app_.SetRegistryKey(::testing::UnitTest::GetInstance()->current_test_info()->name());
    frame_ = new CReportTestFrame;
    ASSERT_TRUE(frame_->Create(nullptr, "Reports", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 900, 600)));
  }
  void TearDown() override {
    if (frame_ != nullptr && ::IsWindow(frame_->GetSafeHwnd())) frame_->DestroyWindow();
    usertest::Pump();
  }
  CWinApp app_;
  CReportTestFrame* frame_ = nullptr;
};

// Whatever becomes of the request (here the report library is not running), no password is left
// in the panel afterwards, and a confirmation that differs sends nothing and keeps the rows.
TEST_F(AcctReportWindows, ThePanelKeepsNoPasswordAfterARequest) {
  for (int mode : {0, 1}) {
    CReportLoginWnd panel;
    panel.SetMode(mode);
    ASSERT_TRUE(panel.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 500), frame_, 9710));
    panel.SetTitle("Report");
    panel.GetDlgItem(CReportLoginWnd::kAccount)->SetWindowText("1");
    const std::string long_password(16, 'p');
    for (int id = CReportLoginWnd::kPassword; id <= (mode == 1 ? CReportLoginWnd::kConfirm : CReportLoginWnd::kPassword); ++id)
      panel.GetDlgItem(id)->SetWindowText(long_password.c_str());
    CString kept;
    panel.GetDlgItem(CReportLoginWnd::kPassword)->GetWindowText(kept);
    EXPECT_EQ(kept.GetLength(), 16) << "the edit takes a password longer than ten characters";
    panel.OnOK();
    EXPECT_FALSE(panel.IsBusy());
    CString account;
    panel.GetDlgItem(CReportLoginWnd::kAccount)->GetWindowText(account);
    EXPECT_EQ(account, CString("0000001")) << mode;
    for (int id = CReportLoginWnd::kPassword; id <= CReportLoginWnd::kConfirm; ++id) {
      CString text;
      panel.GetDlgItem(id)->GetWindowText(text);
      EXPECT_TRUE(text.IsEmpty()) << mode << " " << id;
    }
    EXPECT_FALSE(GetReportLogin(frame_).verified);
    panel.DestroyWindow();
  }
  CReportLoginWnd panel;
  panel.SetMode(1);
  ASSERT_TRUE(panel.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 500), frame_, 9710));
  panel.SetTitle("Report");
  panel.GetDlgItem(CReportLoginWnd::kAccount)->SetWindowText("0000001");
  panel.GetDlgItem(CReportLoginWnd::kPassword)->SetWindowText("old");
  panel.GetDlgItem(CReportLoginWnd::kNew)->SetWindowText("new-one");
  panel.GetDlgItem(CReportLoginWnd::kConfirm)->SetWindowText("new-two");
  panel.OnOK();
  CString old;
  panel.GetDlgItem(CReportLoginWnd::kPassword)->GetWindowText(old);
  EXPECT_EQ(old, CString("old")) << "nothing was sent: the user corrects the confirmation";
  panel.DestroyWindow();
}

// The columns shown come from the stored layout text, read entry by entry: an unknown key and a
// repeated one are dropped; a choice made in the report is written back for the next view.
TEST_F(AcctReportWindows, TheFinancingColumnsFollowTheStoredLayout) {
  app_.WriteProfileString("0\\ReportViewProperty", "FieldIDStkFin",
                          "CFinanceQueryPreData,ID,1,BOGUS,0,GUARANTEE,0,GUARANTEE,1,PRICE,x,TYPE,0,/CFinanceQueryPreData;");
  auto* view = new CReportFinanceQueryView;
  ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 880, 560), frame_, 59648));
  CXTPReportColumns* cols = view->GetGrid().GetColumns();
  ASSERT_EQ(cols->GetCount(), 9);
  std::vector<bool> shown;
  for (int i = 0; i < 9; ++i) shown.push_back(cols->Find(i)->IsVisible() != FALSE);
  EXPECT_EQ(shown, (std::vector<bool>{true, false, true, true, true, false, true, true, true}));
  view->SetColumnVisible(8, FALSE);
  const CString stored = app_.GetProfileString("0\\ReportViewProperty", "FieldIDStkFin", "");
  EXPECT_EQ(ParseLayoutSection(stored, "CFinanceQueryPreData", CReportFinanceQueryView::ColumnKeys()).visible,
            (std::vector<bool>{true, false, true, true, true, false, true, true, false}));
  EXPECT_FALSE(view->GetGrid().IsWindowVisible()) << "the report waits for the report login";
  EXPECT_TRUE(view->GetPanel().IsWindowVisible());
  view->DestroyWindow();
}

// A report service answer of one credit block ("F023" unless told) with the given records.
class FakeBlock : public IDrixTDFBlock {
 public:
  explicit FakeBlock(std::string records, int count, LPCSTR code = "F023")
      : records_(std::move(records)), count_(count), code_(code) {}
  LPCSTR GetCode() const override { return code_; }
  short GetHeaderLength() const override { return 0; }
  short GetRecordSize() const override { return 64; }
  int GetRecordCount() const override { return count_; }
  int GetReportDate() const override { return 20261216; }
  BOOL GetHeader(void*, int) const override { return FALSE; }
  BOOL GetRecords(void* buffer, int length) const override {
    if (length < static_cast<int>(records_.size())) return FALSE;
    std::memcpy(buffer, records_.data(), records_.size());
    return TRUE;
  }

 private:
  std::string records_;
  int count_;
  LPCSTR code_;
};
class FakeAnswer : public IDrixTDF {
 public:
  explicit FakeAnswer(FakeBlock* block) : block_(block) {}
  int GetStatus() const override { return 6; }
  int GetBlockCount() const override { return 1; }
  BOOL GetBlock(LPCSTR code, IDrixTDFBlock** out) const override {
    *out = std::strcmp(code, block_->GetCode()) == 0 ? block_ : nullptr;
    return *out != nullptr;
  }

 private:
  FakeBlock* block_;
};

class FinanceViewProbe : public CReportFinanceQueryView {
 public:
  using CReportFinanceQueryView::QueryCodes;
  using CReportFinanceQueryView::ReadAnswer;
  BOOL Show(int rows) {
    std::string records;
    for (int i = 0; i < rows; ++i) records += Record(std::to_string(1000 + i).c_str(), '5', "2000", "60000", "0");
    FakeBlock block(records, rows);
    FakeAnswer answer(&block);
    return ReadAnswer(&answer);
  }
};

// A frame of a sales-menu kind.
class SalesHost : public IPaintHost {
 public:
  int GetSalesMenuKind(CWnd*) override { return kind; }
  int kind = 0;
};

// The windows of sales-menu kind 0 show the financing detail: the fills behind the positions
// (block "F024") in ten columns of their own layout, one detail row each; the others show the
// positions ("F023") in nine. An answer without the window's block shows no rows.
TEST_F(AcctReportWindows, SalesMenuKindZeroShowsTheFinancingDetail) {
  SalesHost host;
  SetPaintHost(&host);
  SetReportLogin(frame_, ReportLogin{"0000001", TRUE});
  for (int kind : {0, 1, 2}) {
    SCOPED_TRACE(kind);
    host.kind = kind;
    const bool detail = kind == 0;
    auto* view = new FinanceViewProbe;
    ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 880, 400), frame_, 59648));
    view->SetPriceSource(nullptr);
    EXPECT_STREQ(view->QueryCodes(), detail ? "F031,F040,F024" : "F031,F040,F023");
    for (LPCSTR code : {"F023", "F024"}) {
      FakeBlock block(Record("2330", '5', "2000", "60000", "0"), 1, code);
      FakeAnswer answer(&block);
      ASSERT_TRUE(view->ReadAnswer(&answer));
      CXTPReportControl& grid = view->GetGrid();
      EXPECT_EQ(grid.GetColumns()->GetCount(), detail ? 10 : 9);
      const bool own = std::strcmp(code, detail ? "F024" : "F023") == 0;
      ASSERT_EQ(grid.GetRecords()->GetCount(), own ? 1 : 0) << code;
      const std::vector<CCredit>* held = view->GetReportWnd()->GetStore().ViewLayoutCredit();
      EXPECT_EQ(held != nullptr ? held->size() : 0u, own ? 1u : 0u) << "the answer is kept in the report window";
      if (own) {
        EXPECT_EQ(dynamic_cast<CFinanceDetailPreRec*>(grid.GetRecords()->GetAt(0)) != nullptr, detail);
        EXPECT_EQ(grid.GetColumns()->GetAt(3)->GetCaption(), ReportText(detail ? 50153 : 50154));
        EXPECT_EQ(grid.GetColumns()->GetAt(2)->GetCaption(), ReportText(detail ? 50051 : 50056)) << "the desk's shares caption";
      }
    }
    view->DestroyWindow();
  }
  // A view opened before the report login: the desk that logs in decides the handler and columns.
  SetReportLogin(frame_, ReportLogin{});
  host.kind = 2;
  auto* early = new FinanceViewProbe;
  ASSERT_TRUE(early->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 880, 400), frame_, 59648));
  early->SetPriceSource(nullptr);
  EXPECT_EQ(early->GetGrid().GetColumns()->GetCount(), 9);
  host.kind = 0;
  SetReportLogin(frame_, ReportLogin{"0000001", TRUE});
  early->ShowByLogin();
  EXPECT_STREQ(early->QueryCodes(), "F031,F040,F024");
  EXPECT_EQ(early->GetGrid().GetColumns()->GetCount(), 10);
  FakeBlock fills(Record("2330", '5', "2000", "60000", "0"), 1, "F024");
  FakeAnswer answer(&fills);
  ASSERT_TRUE(early->ReadAnswer(&answer));
  ASSERT_EQ(early->GetGrid().GetRecords()->GetCount(), 1);
  EXPECT_NE(dynamic_cast<CFinanceDetailPreRec*>(early->GetGrid().GetRecords()->GetAt(0)), nullptr);
  early->DestroyWindow();
  SetPaintHost(nullptr);
}

// A refreshed report opens where the reader left it: on the same first row, or on the last page
// when the last page was in view (also the first time, before anything was read).
TEST_F(AcctReportWindows, ARefreshKeepsTheReportsPlace) {
  SetReportLogin(frame_, ReportLogin{"0000001", TRUE});
  auto* view = new FinanceViewProbe;
  ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 880, 400), frame_, 59648));
  view->SetPriceSource(nullptr);
  CXTPReportControl& grid = view->GetGrid();
  ASSERT_TRUE(view->Show(60));
  ASSERT_EQ(grid.GetRows()->GetCount(), 60);
  const int lastTop = grid.GetTopRowIndex();
  EXPECT_GT(lastTop, 0) << "the first answer opens on the last page";
  const CString pages = view->PageText();
  EXPECT_EQ(pages.Left(pages.Find('/')), pages.Mid(pages.Find('/') + 1)) << pages.GetString();
  // The place is the one the grid's last scroll notice told: a row the user scrolled to, or
  // the bottom while the last page was in view.
  grid.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 7), 0);
  usertest::Pump();
  ASSERT_TRUE(view->Show(60));
  EXPECT_EQ(grid.GetTopRowIndex(), 7);
  grid.SetTopRow(20);
  ASSERT_TRUE(view->Show(60));
  EXPECT_EQ(grid.GetTopRowIndex(), 7) << "a row set without a scroll notice is not remembered";
  grid.SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
  usertest::Pump();
  ASSERT_TRUE(view->Show(65));
  EXPECT_EQ(grid.GetTopRowIndex(), lastTop + 5) << "the last page stays the last page";
  view->DestroyWindow();
}

// The font size is the view's and kept for the next one (0 for the default); "*" leaves the
// report service and the panel shows again.
TEST_F(AcctReportWindows, TheFontCommandsAndTheLeaveKeyActOnTheView) {
  SetReportLogin(frame_, ReportLogin{"0000001", TRUE});
  auto* view = new CReportFinanceQueryView;
  ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 880, 400), frame_, 59648));
  const int size = view->GetFontSize();
  view->SendMessage(WM_COMMAND, 6105, 0);
  EXPECT_GT(view->GetFontSize(), size);
  EXPECT_EQ(app_.GetProfileInt("0\\ReportViewProperty", "FontSizeStkFin", -1), static_cast<UINT>(view->GetFontSize()));
  // The bands' text and digit fonts grow with the view.
  EXPECT_EQ(view->GetFontSet().TextSize(), std::max(8, view->GetFontSize()));
  EXPECT_EQ(view->GetFontSet().DigitSize(), view->GetFontSet().TextSize());
  view->SendMessage(WM_COMMAND, 6107, 0);
  EXPECT_EQ(view->GetFontSize(), size);
  EXPECT_EQ(app_.GetProfileInt("0\\ReportViewProperty", "FontSizeStkFin", -1), 0u);
  view->SendMessage(WM_COMMAND, 6106, 0);
  auto* again = new CReportStoreQueryView;
  ASSERT_TRUE(again->Create(nullptr, "", WS_CHILD, CRect(0, 0, 880, 400), frame_, 59649));
  EXPECT_EQ(again->GetFontSize(), size) << "each view keeps its own size";
  again->DestroyWindow();

  EXPECT_TRUE(view->GetGrid().IsWindowVisible());
  MSG star{view->GetGrid().GetSafeHwnd(), WM_CHAR, '*', 0, 0, {0, 0}};
  EXPECT_TRUE(view->PreTranslateMessage(&star));
  EXPECT_FALSE(GetReportLogin(frame_).verified);
  EXPECT_TRUE(GetReportLogin(frame_).account.IsEmpty());
  EXPECT_TRUE(view->GetPanel().IsWindowVisible());
  EXPECT_FALSE(view->GetGrid().IsWindowVisible());
  view->DestroyWindow();
}

// The stock manager's state notice brings the trade connection's state as leading number.
TEST(AcctReportData, TheStateNoticeIsReadOnlyFromItsRecord) {
  const struct {
    WPARAM kind;
    int32_t code;
    const char* text;
    BOOL read;
    int state;
  } cases[] = {{3, 18, "2 connected", TRUE, 2}, {3, 18, "3", TRUE, 3},   {3, 18, "0 down", TRUE, 0},
               {3, 18, "up", FALSE, 0},         {3, 18, "", FALSE, 0},   {3, 17, "2", FALSE, 0},
               {8, 18, "2", FALSE, 0}};
  for (const auto& c : cases) {
    char record[512] = {};
    std::memcpy(record + 72, &c.code, sizeof c.code);
    std::strncpy(record + 76, c.text, 400);
    int state = -1;
    EXPECT_EQ(ReadReportStateNotice(c.kind, record, &state), c.read) << c.text;
    if (c.read) {
      EXPECT_EQ(state, c.state) << c.text;
    }
  }
  int state = 0;
  EXPECT_FALSE(ReadReportStateNotice(3, nullptr, &state));
}

// A report message as the message service keeps it: header and body of "key 0x06 value" items.
std::string FillMessage(const char* status, const char* ot, const char* side, const char* stock, const char* price,
                        const char* qty) {
  auto item = [](const char* k, const std::string& v) { return std::string(k) + '\x06' + v; };
  return item("1", "2") + '\x07' + item("3", "TDSMSG") + '\x07' + item("4", "0000001") + '\x07' + item("5", "3") + '\x05' +
         item("1", status) + '\x07' + item("4", "A0001") + '\x07' + item("6", ot) + '\x07' + item("8", side) + '\x07' +
         item("9", stock) + '\x07' + item("18", price) + '\x07' + item("22", qty) + '\x07' + item("31", "090001000");
}

// Only fills count, each by its order type and side; nets are sells less buys, short sales less
// covers; a damaged fill is dropped rather than counted as zero.
TEST(AcctReportData, TheMarginBandSumsTheMessagesFills) {
  const struct {
    std::string record;
    BOOL read;
  } cases[] = {{FillMessage("10", "3", "B", "2330", "1375", "2000"), TRUE},
               {FillMessage("10", "3", "S", "2330", "1380", "1000"), TRUE},
               {FillMessage("10", "4", "S", "2317", "208", "3000"), TRUE},
               {FillMessage("10", "4", "B", "2317", "200", "1000"), TRUE},
               {FillMessage("10", "0", "B", "2303", "75.6", "1000"), TRUE},  // cash: read, not in the band
               {FillMessage("00", "3", "B", "2330", "1375", "2000"), FALSE},  // an order, no fill
               {FillMessage("10", "3", "X", "2330", "1375", "2000"), FALSE},
               {FillMessage("10", "3", "B", "2330", "--", "2000"), FALSE},
               {FillMessage("10", "3", "B", "2330", "1375", "-5"), FALSE},
               {FillMessage("10", "3", "B", "2330", "1375", "1.5"), FALSE},
               {FillMessage("10", "3", "B", "", "1375", "2000"), FALSE},
               {"no record", FALSE}};
  std::vector<ReportMessageFill> fills;
  for (const auto& c : cases) {
    ReportMessageFill f;
    EXPECT_EQ(ReadReportMessageFill(c.record, &f), c.read) << c.record;
    if (c.read) fills.push_back(f);
  }
  ASSERT_EQ(fills.size(), 5u);
  EXPECT_EQ(fills[0].symbol, CString("2330"));
  EXPECT_EQ(fills[0].side, 'B');
  EXPECT_EQ(fills[0].shares, 2000);
  const MarginFillSummary s = SummarizeMarginFills(fills);
  const double amounts[6] = {2750000, 1380000, 624000, 200000, 1380000 - 2750000, 624000 - 200000};
  const long long shares[6] = {2000, 1000, 3000, 1000, -1000, 2000};
  for (int i = 0; i < 6; ++i) {
    EXPECT_DOUBLE_EQ(s.amount[i], amounts[i]) << i;
    EXPECT_EQ(s.shares[i], shares[i]) << i;
  }
}

class FakeMessages : public IMSGData {
 public:
  explicit FakeMessages(std::vector<std::string> items) : items_(std::move(items)) {}
  // Messages that name the service's status of them.
  FakeMessages(std::vector<std::string> items, int32_t first, int32_t second, int32_t third)
      : items_(std::move(items)), status_{first, second, third}, hasStatus_(true) {}
  int GetResult() const override { return 0; }
  char GetMark() const override { return '0'; }
  BOOL GetStatus(int32_t* first, int32_t* second) const override {
    if (!hasStatus_) return FALSE;
    *first = status_[0];
    *second = status_[1];
    return TRUE;
  }
  int32_t GetThirdStatus() const override { return status_[2]; }
  int GetCount() const override { return static_cast<int>(items_.size()); }
  LPCSTR GetItem(int i) const override { return i >= 0 && i < GetCount() ? items_[static_cast<size_t>(i)].c_str() : nullptr; }

 private:
  std::vector<std::string> items_;
  int32_t status_[3] = {};
  bool hasStatus_ = false;
};

std::string FutOptFillMessage(const char* report, const char* no, const char* side, const char* contract,
                              const char* second, const char* product, const char* price, const char* qty) {
  auto item = [](const char* k, const std::string& v) { return std::string(k) + '\x06' + v; };
  return item("1", "2") + '\x07' + item("3", "TDSMSG") + '\x07' + item("4", "0000001") + '\x07' + item("5", report) +
         '\x05' + item("1", "10") + '\x07' + item("4", no) + '\x07' + item("8", side) + '\x07' + item("9", contract) +
         '\x07' + item("10", contract) + '\x07' + item("11", second) + '\x07' + item("12", product) + '\x07' +
         item("18", price) + '\x07' + item("19", price) + '\x07' + item("22", qty) + '\x07' + item("31", "093005000");
}

// Futures reports are the futures fill report's and no stock report's; an order's fills make one
// row with the contracts summed at their average price, a combination's second leg its child.
TEST(AcctReportData, TheFuturesFillsMakeARowPerOrder) {
  const struct {
    std::string record;
    BOOL futures, stock;
  } cases[] = {{FutOptFillMessage("4", "F1", "B", "TXFA7", "", "0", "18000", "1"), TRUE, FALSE},
               {FutOptFillMessage("4", "F1", "B", "TXFA7", "", "0", "18006", "2"), TRUE, FALSE},
               {FutOptFillMessage("4", "F2", "S", "TXFB7", "TXFB7", "0", "18060", "1"), TRUE, FALSE},
               {FutOptFillMessage("4", "F2", "B", "TXFA7", "TXFB7", "0", "18010", "1"), TRUE, FALSE},
               {FutOptFillMessage("4", "F3", "B", "TXO18000L7", "", "1", "120", "3"), TRUE, FALSE},
               {FutOptFillMessage("4", "F4", "X", "TXFA7", "", "0", "18000", "1"), FALSE, FALSE},
               {FutOptFillMessage("4", "F4", "B", "TXFA7", "", "0", "0", "1"), FALSE, FALSE},
               {FutOptFillMessage("3", "A1", "B", "2330", "", "0", "1375", "1000"), FALSE, TRUE}};
  std::vector<ReportFutOptFill> fills;
  for (const auto& c : cases) {
    ReportFutOptFill f;
    ReportMessageFill s;
    EXPECT_EQ(ReadReportFutOptFill(c.record, &f), c.futures) << c.record;
    EXPECT_EQ(ReadReportMessageFill(c.record, &s), c.stock) << c.record;
    if (c.futures) fills.push_back(f);
  }
  const std::vector<FutOptFillRow> rows = BuildFutOptFillRows(fills);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].contracts, 3);
  EXPECT_DOUBLE_EQ(rows[0].price, (18000 + 2 * 18006) / 3.0);
  EXPECT_EQ(rows[0].time, CString("09:30:05"));
  EXPECT_TRUE(rows[1].combination);
  EXPECT_EQ(rows[1].symbol, CString("TXFA7")) << "the first leg heads the row though the second came first";
  EXPECT_EQ(rows[1].side, 'B');
  ASSERT_EQ(rows[1].legs.size(), 1u);
  EXPECT_EQ(rows[1].legs[0].symbol, CString("TXFB7"));
  EXPECT_EQ(rows[2].product, 1);
}

class FutOptFillViewProbe : public CReportMatchViewFX {
 public:
  using CReportMatchViewFX::OnMessages;
};

// The messages' futures fills become the rows, a later page adding to them and a first page
// replacing them: an order a row, as entered and as filled, with its contract's live price from
// the pooled quote.
TEST_F(AcctReportWindows, TheFuturesFillReportShowsARowPerOrder) {
  CHalpTestSource src;
  const int txf = src.AddSymbol("TXFA7.TF", "TX Jan", QUOTE_EXCH_TAIFEX, QUOTE_TYPE_FUTURES, 0, 1800000);
  src.Deal(txf, 32400, 1802000, 1);
  ASSERT_TRUE(HalpSetDataSource(&src));
  SetReportLogin(frame_, ReportLogin{"0000001", TRUE});
  auto* view = new FutOptFillViewProbe;
  ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1100, 400), frame_, 59648));
  FakeMessages first({FutOptFillMessage("4", "F1", "B", "TXFA7", "", "0", "18000", "2"),
                      FillMessage("10", "0", "S", "2317", "208", "1000")});
  FakeMessages more({FutOptFillMessage("4", "F2", "S", "TXO18000L7", "", "1", "120", "3")});
  view->OnMessages(first, TRUE);
  view->OnMessages(more, FALSE);
  ASSERT_EQ(view->GetRows().size(), 2u) << "the stock fill is the stock report's";
  CXTPReportRecords* records = view->GetGrid().GetRecords();
  ASSERT_EQ(records->GetCount(), 2);
  ASSERT_NE(dynamic_cast<CMatchFutOptQueryRec*>(records->GetAt(0)), nullptr);
  auto cell = [&](int row, int item) { return CString(records->GetAt(row)->GetItem(item)->GetCaption(nullptr)); };
  const struct {
    int row, item;
    CString shown;
  } cells[] = {{0, 0, "09:30:05"},
               {0, 1, "F1"},
               {0, 2, "TX Jan"},
               {0, 3, TradeString(37201)},
               {0, 4, TradeString(50355)},
               {0, 6, "18000.00"},
               {0, 7, "2"},
               {0, 8, TradeString(50351)},
               {0, 9, "18,000.00"},
               {0, 10, "2"},
               {0, 11, "0"},
               {0, 12, "18020.00"},
               {1, 2, "TXO18000L7"},
               {1, 3, TradeString(37202)},
               {1, 4, TradeString(50355)},
               {1, 7, "3"},
               {1, 12, "--"}};
  for (const auto& c : cells) EXPECT_EQ(cell(c.row, c.item), c.shown) << c.row << "/" << c.item;
  EXPECT_EQ(records->GetAt(0)->GetItem(2)->GetHyperlinksCount(), 1) << "a quoted contract links";
  EXPECT_EQ(records->GetAt(1)->GetItem(2)->GetHyperlinksCount(), 0);
  if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep != nullptr && *keep != '\0') {
    frame_->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    usertest::Pump();
    HeadlessPump();
    EXPECT_TRUE(DisplayScreenshot(nullptr, (std::string(keep) + "/futures-fills.png").c_str()));
  }
  view->OnMessages(more, TRUE);
  EXPECT_EQ(view->GetRows().size(), 1u);
  view->DestroyWindow();
  HalpFini();
  goxStockFini();
}

class FillViewProbe : public CReportView {
 public:
  using CReportView::Layout;
  using CReportView::OnMessages;
  using CReportView::StartMessageQuery;
  struct Strip {
    COLORREF back, text, rise;
  };
  Strip Colours() const { return {m_clrBack, m_clrText, m_clrRise}; }
};

// The store keeps which messages the view holds, as the last answer named them; the next
// message query names them, and a report started again asks for everything.
TEST_F(AcctReportWindows, TheMessageQueryNamesTheMessagesTheStoreHolds) {
  SetReportLogin(frame_, ReportLogin{"0000001", TRUE});
  auto* view = new FillViewProbe;
  ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 880, 400), frame_, 59648));
  auto named = [&] {
    view->StartMessageQuery();
    const MSGParamQuery& q = view->GetMessageQuery();
    return std::vector<int32_t>{q.nStatus[0], q.nStatus[1], q.nStatus[2]};
  };
  FakeMessages first({FillMessage("10", "3", "B", "2330", "1375", "2000")}, 41, 1, 7);
  view->OnMessages(first, TRUE);
  EXPECT_EQ(named(), (std::vector<int32_t>{41, 1, 7}));
  FakeMessages quiet({FillMessage("10", "0", "S", "2317", "208", "1000")});
  view->OnMessages(quiet, FALSE);
  EXPECT_EQ(named(), (std::vector<int32_t>{41, 1, 7})) << "messages without a status keep the last";
  EXPECT_EQ(view->GetFills().size(), 2u);
  view->ResetReport();
  EXPECT_EQ(named(), (std::vector<int32_t>{0, 0, 0}));
  EXPECT_TRUE(view->GetFills().empty());
  view->DestroyWindow();
}

// The report messages' fills become the fill report's rows, arranged by the page: later answers
// add to the rows, a first page replaces them; the page goes round and is kept, each page
// asking the messages again from an empty report.
TEST_F(AcctReportWindows, TheFillReportArrangesTheMessagesFillsByPage) {
  SetReportLogin(frame_, ReportLogin{"0000001", TRUE});
  app_.WriteProfileInt("Setting", "MatchPage", 0);
  auto* view = new FillViewProbe;
  ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 880, 400), frame_, 59648));
  FakeMessages first({FillMessage("10", "3", "B", "2330", "1375", "2000"), FillMessage("00", "3", "B", "2330", "1375", "2000"),
                      FillMessage("10", "0", "S", "2317", "208", "1000")});
  FakeMessages more({FillMessage("10", "3", "B", "2330", "1380", "1000")});
  view->OnMessages(first, TRUE);
  view->OnMessages(more, FALSE);
  ASSERT_EQ(view->GetFills().size(), 3u) << "the order report is no fill";
  EXPECT_DOUBLE_EQ(view->GetFills()[0].dAmount, 2750000);
  EXPECT_EQ(view->GetFills()[0].strTime, CString("09:00:01"));
  // Every fill here has order number A0001: page 0 shows the order with its first fill and the two
  // later ones as children, the merged page the order with a child per fill. The grouped
  // pages show a group's fill rows, then its buy and sell totals and a blank row: by order number
  // one group (two buys, a sale: 3 + 2 + 1 rows), by buy and sell a group per side with a row per
  // symbol (2330 bought, 2317 sold: 1 + 1 + 1 rows each).
  const struct {
    int page;
    int rows;  // top-level rows
    int shown;  // rows shown, groups expanded
    bool (*handler)(CFillLayout*);
  } pages[] = {{2, 3, 3, [](CFillLayout* l) { return dynamic_cast<CMatchQueryLayout*>(l) != nullptr; }},
               {3, 1, 4, [](CFillLayout* l) { return dynamic_cast<CMatchTradeMergerLayout*>(l) != nullptr; }},
               {4, 6, 6, [](CFillLayout* l) { return dynamic_cast<CMatchByAuthNoLayout*>(l) != nullptr; }},
               {5, 6, 6, [](CFillLayout* l) { return dynamic_cast<CMatchStatisticsByBSLayout*>(l) != nullptr; }},
               {0, 1, 3, [](CFillLayout* l) { return dynamic_cast<CMatchSortLayout*>(l) != nullptr; }}};
  for (const auto& p : pages) {
    view->GetReportWnd()->NextPage();
    EXPECT_EQ(view->GetPage(), p.page);
    EXPECT_TRUE(p.handler(view->Layout())) << "the page's own handler, page " << p.page;
    EXPECT_EQ(app_.GetProfileInt("Setting", "MatchPage", 9), static_cast<UINT>(p.page));
    EXPECT_EQ(view->GetGrid().GetRecords()->GetCount(), 0) << "a new page asks again from an empty report";
    EXPECT_TRUE(view->GetFills().empty());
    view->OnMessages(first, TRUE);
    view->OnMessages(more, FALSE);
    EXPECT_EQ(view->GetGrid().GetRecords()->GetCount(), p.rows) << p.page;
    EXPECT_EQ(view->GetGrid().GetRows()->GetCount(), p.shown) << p.page;
  }
  view->OnMessages(more, TRUE);
  EXPECT_EQ(view->GetFills().size(), 1u);
  view->DestroyWindow();
}

// A deal of a fill's symbol reaches the fill query page's live price of that symbol's row at
// once; the other symbol's row keeps its price.
TEST_F(AcctReportWindows, AFillsSymbolsDealReachesItsRowsLivePrice) {
  CHalpTestSource src;
  const int tsmc = src.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 137500);
  src.AddSymbol("2317.TW", "Hon", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 20800);
  ASSERT_TRUE(HalpSetDataSource(&src));
  SetReportLogin(frame_, ReportLogin{"0000001", TRUE});
  app_.WriteProfileInt("Setting", "MatchPage", 2);
  auto* view = new FillViewProbe;
  ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 880, 400), frame_, 59648));
  // The stock manager passes the quote library's notices on; here the library tells the view.
  ASSERT_TRUE(HalpSInit(view->GetSafeHwnd(), 1, "", "", 0));
  FakeMessages fills({FillMessage("10", "0", "B", "2330", "1375", "2000"), FillMessage("10", "0", "S", "2317", "208", "1000")});
  view->OnMessages(fills, TRUE);
  CXTPReportRecords* records = view->GetGrid().GetRecords();
  ASSERT_EQ(records->GetCount(), 2);
  auto price = [&](const char* symbol) {
    for (int i = 0; i < records->GetCount(); ++i)
      if (auto* row = dynamic_cast<CAuthMatchReportRec*>(records->GetAt(i)); row != nullptr && row->GetOrder()->ProdID.Find(symbol) == 0)
        return CString(row->GetItem(7)->GetCaption(nullptr));
    return CString("none");
  };
  const CString hon = price("2317");
  src.Deal(tsmc, 32400, 139000, 3);
  usertest::Pump();
  EXPECT_EQ(price("2330"), CString("1390.00"));
  EXPECT_EQ(price("2317"), hon);
  view->DestroyWindow();
  HalpFini();
  goxStockFini();
}

// The value between an entry's tags, as it stands; the sign rule 1 turns the nets round, any
// other keeps them; a login without the entry has rule 0.
TEST(AcctReportData, TheUserInformationGivesTheNetSignRule) {
  const struct {
    const char *info, *value;
  } cases[] = {{"<NetRule>1</NetRule>", "1"}, {"<NetRule> 1 </NetRule>", " 1 "}, {"<NetRule></NetRule>", ""},
               {"1", "1"},                    {"<a>x", "x"},                     {"", ""}};
  for (const auto& c : cases) EXPECT_EQ(CReportHelper::GetUserInfoValue(c.info), CString(c.value)) << c.info;
  EXPECT_EQ(ReportNetRule(), 0) << "no login here";
  EXPECT_DOUBLE_EQ(NetFigure(500, 1), -500);
  EXPECT_DOUBLE_EQ(NetFigure(-500, 1), 500);
  EXPECT_DOUBLE_EQ(NetFigure(500, 0), 500);
  EXPECT_DOUBLE_EQ(NetFigure(500, 2), 500);
}

// A fill message with its fee (key 27) and tax (key 28) as the trade service charges them.
std::string ChargedFill(const char* side, const char* price, const char* qty, const char* fee, const char* tax) {
  std::string record = FillMessage("10", "0", side, "2330", price, qty);
  if (fee != nullptr) record += std::string("\x07" "27\x06") + fee;
  if (tax != nullptr) record += std::string("\x07" "28\x06") + tax;
  return record;
}

// The fee and tax come with the fill; a message without them charges nothing, and a damaged
// charge drops the fill rather than counting it as free.
TEST(AcctReportData, AFillCarriesItsFeeAndTax) {
  const struct {
    const char *fee, *tax;
    BOOL read;
    long long wantFee, wantTax;
  } cases[] = {{"1959", "4125", TRUE, 1959, 4125}, {nullptr, nullptr, TRUE, 0, 0}, {"20", "", TRUE, 20, 0},
               {" 35 ", "0", TRUE, 35, 0},         {"-20", "0", FALSE, 0, 0},     {"20", "1.5", FALSE, 0, 0},
               {"fee", "0", FALSE, 0, 0},          {"20", "1e10", FALSE, 0, 0}};
  for (const auto& c : cases) {
    const std::string record = ChargedFill("S", "1375", "1000", c.fee, c.tax);
    ReportMessageFill f;
    ASSERT_EQ(ReadReportMessageFill(record, &f), c.read) << (c.fee ? c.fee : "-") << " " << (c.tax ? c.tax : "-");
    if (!c.read) continue;
    EXPECT_EQ(f.fee, c.wantFee);
    EXPECT_EQ(f.tax, c.wantTax);
  }
}

// A fill message names its order with keys 24 (ordered), 25 (left), 26 (order price), 32
// (source) and 36 (placed); an order that does not add up is not taken, the fill still is.
TEST(AcctReportData, AFillCarriesItsOrder) {
  const struct {
    const char *ordered, *left, *price;
    long long wantOrdered, wantLeft;
    double wantPrice;
  } cases[] = {{"3000", "1000", "575", 3000, 1000, 575}, {"3000", "0", "575", 3000, 0, 575},
               {nullptr, nullptr, nullptr, 0, -1, 0},   {"3000", "4000", "575", 0, -1, 0},
               {"0", "0", "575", 0, -1, 0},            {"3000", "-1", "575", 0, -1, 0},
               {"3000", "10", "x", 0, -1, 0},          {"1.5", "0", "575", 0, -1, 0}};
  auto item = [](const char* k, const char* v) { return std::string("\x07") + k + '\x06' + v; };
  for (const auto& c : cases) {
    std::string record = FillMessage("10", "0", "B", "2330", "574", "1000") + item("30", "20240603") + item("32", "W") +
                         item("36", "090100000");
    if (c.ordered != nullptr) record += item("24", c.ordered) + item("25", c.left) + item("26", c.price);
    ReportMessageFill f;
    ASSERT_TRUE(ReadReportMessageFill(record, &f)) << (c.ordered ? c.ordered : "-");
    EXPECT_EQ(f.orderQty, c.wantOrdered) << (c.ordered ? c.ordered : "-");
    EXPECT_EQ(f.remaining, c.wantLeft) << (c.ordered ? c.ordered : "-");
    EXPECT_DOUBLE_EQ(f.orderPrice, c.wantPrice) << (c.ordered ? c.ordered : "-");
    EXPECT_EQ(f.date, CString("20240603"));
    EXPECT_EQ(f.source, CString("W"));
    EXPECT_EQ(f.orderTime, CString("090100000"));
  }
}

// The fills keep their fee and tax; the band's net is what the fills leave after their charges.
TEST_F(AcctReportWindows, TheFillReportShowsChargesAndTheNetAfterThem) {
  SetReportLogin(frame_, ReportLogin{"0000001", TRUE});
  app_.WriteProfileInt("Setting", "MatchPage", 0);
  auto* view = new FillViewProbe;
  ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 880, 400), frame_, 59648));
  FakeMessages fills({ChargedFill("B", "500", "2000", "1425", "0"), ChargedFill("S", "510", "1000", "726", "1530")});
  view->OnMessages(fills, TRUE);
  ASSERT_EQ(view->GetFills().size(), 2u);
  EXPECT_DOUBLE_EQ(view->GetFills()[1].dFee, 726);
  EXPECT_EQ(view->GetFills()[1].nTax, 1530);
  const FillSummary sum = SummarizeFills(view->GetFills());
  EXPECT_DOUBLE_EQ(sum.Net(), 510000.0 - 1000000.0 - 1425 - 726 - 1530);
  EXPECT_DOUBLE_EQ(FillNet('S', 510000, 726, 1530) + FillNet('B', 1000000, 1425, 0), sum.Net());
  view->DestroyWindow();
}

// A frame whose colour scheme shows the report desktop's style.
class SchemeHost : public IPaintHost {
 public:
  CColorScheme* GetColorScheme(CWnd*) override { return &scheme_; }
  CColorScheme scheme_;
};

// The view's strips take the report colour table's look of the desktop's style: dark in style
// 0, light in 2, switched by the desktop's style notice.
TEST_F(AcctReportWindows, TheStripsFollowTheDesktopsColourStyle) {
  SchemeHost host;
  host.scheme_.SetStyle(0);
  SetPaintHost(&host);
  auto* view = new FillViewProbe;
  ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 880, 400), frame_, 59648));
  const struct {
    int schemeStyle, tableStyle;
    COLORREF back, text;
  } cases[] = {{0, 0, 0x242424, 0xFFFFFF}, {2, 1, 0xF2F2F1, 0x000000}, {0, 0, 0x242424, 0xFFFFFF}};
  for (const auto& c : cases) {
    host.scheme_.SetStyle(c.schemeStyle);
    view->SendMessage(kMsgReportStyleChanged, 0, 0);
    EXPECT_EQ(view->GetColorStyle().GetStyle(), c.tableStyle) << c.schemeStyle;
    CReportColorStyle expected;
    expected.SetStyle(c.tableStyle);
    EXPECT_EQ(expected.GetStyleColor(2), c.back);
    EXPECT_EQ(view->Colours().back, c.back) << c.schemeStyle;
    EXPECT_EQ(view->Colours().text, c.text) << c.schemeStyle;
    EXPECT_EQ(view->Colours().rise, 0x0000FFu) << c.schemeStyle;
  }
  view->DestroyWindow();
  SetPaintHost(nullptr);
}

// A cell keeps a text colour per style and draws the one of its index; outside its list, or
// when it was never given a colour, the row's colour stands.
TEST(ReportCells, ACellDrawsTheColourOfItsIndex) {
  CAuthMatchReportRecordItemText cell("1", 1);
  EXPECT_EQ(cell.GetTextColors().size(), 2u);
  EXPECT_EQ(cell.TextColorFor(0x123456), 0x123456u) << "no colour given";
  cell.SetColorIndex(3);
  cell.SetIndexedTextColor(0x0000FF);
  EXPECT_EQ(cell.GetTextColors(), (std::vector<COLORREF>{0, 0, 0, 0x0000FF})) << "grown with 0 entries";
  const struct {
    int index;
    COLORREF drawn;
  } cases[] = {{3, 0x0000FF}, {1, 0}, {4, 0x123456}, {-1, 0x123456}};
  for (const auto& c : cases) {
    cell.SetColorIndex(c.index);
    EXPECT_EQ(cell.TextColorFor(0x123456), c.drawn) << c.index;
  }
  const COLORREF pair[2] = {0xFFFFFF, 0x000000};
  cell.SetStyleTextColors(pair, 1);
  EXPECT_EQ(cell.GetColorIndex(), 1);
  EXPECT_EQ(cell.TextColorFor(0x123456), 0x000000u);
  cell.SetColorIndex(0);
  EXPECT_EQ(cell.TextColorFor(0x123456), 0xFFFFFFu);
}

// A switch of the desktop's style recolours the futures fills' rows where they stand: the rows
// are not built again, their cells draw the new style's colours.
TEST_F(AcctReportWindows, AStyleSwitchRecoloursTheShownRowsInPlace) {
  SchemeHost host;
  host.scheme_.SetStyle(0);
  SetPaintHost(&host);
  SetReportLogin(frame_, ReportLogin{"0000001", TRUE});
  auto* view = new FutOptFillViewProbe;
  ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1100, 400), frame_, 59648));
  FakeMessages fills({FutOptFillMessage("4", "F1", "B", "TXFA7", "", "0", "18000", "2"),
                      FutOptFillMessage("4", "F2", "S", "TXO18000L7", "", "1", "120", "3")});
  view->OnMessages(fills, TRUE);
  CXTPReportControl& grid = view->GetGrid();
  CXTPReportRecords* records = grid.GetRecords();
  ASSERT_EQ(records->GetCount(), 2);
  CXTPReportRecord* const bought = records->GetAt(0);
  CXTPReportRecord* const sold = records->GetAt(1);
  // The colours the row gives a cell as the grid draws it.
  auto drawn = [&grid](int row, int item, COLORREF* back) {
    CXTPReportRow* r = grid.GetRows()->GetAt(row);
    XTP_REPORTRECORDITEM_DRAWARGS args;
    args.pControl = &grid;
    args.pRow = r;
    args.pItem = r->GetRecord()->GetItem(item);
    XTP_REPORTRECORDITEM_METRICS metrics;
    metrics.clrForeground = 0x123456;
    r->GetRecord()->GetItemMetrics(&args, &metrics);
    if (back != nullptr) *back = metrics.clrBackground;
    return metrics.clrForeground;
  };
  const struct {
    int schemeStyle, index;
  } switches[] = {{0, 0}, {2, 1}, {0, 0}};
  for (const auto& sw : switches) {
    host.scheme_.SetStyle(sw.schemeStyle);
    view->SendMessage(kMsgReportStyleChanged, 0, 0);
    ASSERT_EQ(records->GetCount(), 2);
    EXPECT_EQ(records->GetAt(0), bought) << "the rows stay";
    EXPECT_EQ(records->GetAt(1), sold);
    CReportColorStyle look;
    look.SetStyle(sw.index);
    // A filled buy's and sell's fill price in their side colours, the order price in the
    // side's filled colour.
    const struct {
      int row, item, colour;
    } cells[] = {{0, 9, 36}, {0, 6, 183}, {1, 9, 37}, {1, 6, 184}, {0, 1, 179}};
    for (const auto& c : cells)
      EXPECT_EQ(drawn(c.row, c.item, nullptr), look.GetStyleColor(c.colour)) << c.row << "/" << c.item << " in " << sw.index;
    COLORREF even = 0, odd = 0;
    drawn(0, 0, &even);
    drawn(1, 0, &odd);
    EXPECT_EQ(even, look.GetStyleColor(176));
    EXPECT_EQ(odd, look.GetStyleColor(177));
    // The rows' backgrounds and text follow the style too.
    auto* paint = dynamic_cast<CMiratReportPaintManager*>(grid.GetPaintManager());
    ASSERT_NE(paint, nullptr);
    EXPECT_EQ(paint->GetRowBackColors(), std::make_pair(look.GetStyleColor(56), look.GetStyleColor(57))) << sw.index;
    EXPECT_EQ(paint->m_clrWindowText, look.GetStyleColor(1)) << sw.index;
  }
  view->DestroyWindow();
  SetPaintHost(nullptr);
}

// A credit header: the account, the status and the seven figures A-G.
std::string CreditHeader(const char* status, std::initializer_list<const char*> figures) {
  char field[16];
  std::string h = "0000001   ";
  std::snprintf(field, sizeof field, "%4s", status);
  h += field;
  for (const char* f : figures) {
    std::snprintf(field, sizeof field, "%14s", f);
    h += field;
  }
  return h;
}

TEST(AcctReportData, TheCreditSummaryGivesTheBandsEightTexts) {
  CreditSummary s;
  const std::string good = CreditHeader("0", {"120000", "80000", "360000", "200000", "166.25", "5000000", "560000"});
  ASSERT_TRUE(ParseCreditSummary(good.data(), static_cast<int>(good.size()), &s));
  EXPECT_EQ(s.status, 0);
  EXPECT_DOUBLE_EQ(s.figures[4], 166.25);
  // One financed position of 2,000 shares at 50.00 on a loan of 60,000: 166.67 % now.
  CReportHelper helper;
  EXPECT_NEAR(helper.CalcMaintenanceRatio({CreditPosition{"2330", "", 5, 2000, 60000, 0, 0, 50.0}}), 1.6667, 0.0001);
  CString texts[8];
  helper.CreditSummaryTexts(s, "9A95 - 0000001", texts);
  const CString want[8] = {"9A95 - 0000001", "5,000,000 (560,000)", "166.25% (166.67%)", "120,000",
                           "80,000",         ReportText(50357),     "360,000",           "200,000"};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(texts[i], want[i]) << i;
  const struct {
    const char* status;
    UINT name;
  } statuses[] = {{"1", 50358}, {"2", 50359}, {"3", 50360}, {"7", 50360}};
  for (const auto& c : statuses) {
    const std::string h = CreditHeader(c.status, {"1", "2", "3", "4", "5", "6", "7"});
    ASSERT_TRUE(ParseCreditSummary(h.data(), static_cast<int>(h.size()), &s)) << c.status;
    CReportHelper().CreditSummaryTexts(s, "", texts);
    EXPECT_EQ(texts[5], ReportText(c.name)) << c.status;
  }
  // Without figures every figure is "--", the status empty; F and G still show.
  const std::string none = CreditHeader("-1", {"0", "0", "0", "0", "0", "300", "20"});
  ASSERT_TRUE(ParseCreditSummary(none.data(), static_cast<int>(none.size()), &s));
  helper.CreditSummaryTexts(s, "x", texts);
  for (int i : {2, 3, 4, 6, 7}) EXPECT_EQ(texts[i], CString("--")) << i;
  EXPECT_TRUE(texts[5].IsEmpty());
  EXPECT_EQ(texts[1], CString("300 (20)"));
  // A header too short or with a field that is no number keeps what was read.
  s.status = 9;
  EXPECT_FALSE(ParseCreditSummary(good.data(), static_cast<int>(good.size()) - 1, &s));
  const std::string bad = CreditHeader("0", {"1", "2", "x", "4", "5", "6", "7"});
  EXPECT_FALSE(ParseCreditSummary(bad.data(), static_cast<int>(bad.size()), &s));
  const std::string text = "0000001   TWD 500000          ";
  EXPECT_FALSE(ParseCreditSummary(text.data(), static_cast<int>(text.size()), &s));
  EXPECT_EQ(s.status, 9);
}

// A figure no integer of its row holds (not finite, or beyond the integer it is kept in) refuses
// the row; each reader with the figure in a normal row still reads it.
TEST(AcctReportData, FiguresBeyondTheirIntegersRefuseTheRow) {
  auto credit = [](const char* v) {
    const std::string r = Record("2330", '5', v, "60000", "0");
    std::vector<CreditPosition> rows;
    return ParseCreditRecords(r.data(), static_cast<int>(r.size()), 64, 1, &rows);
  };
  auto holding = [](const char* v) {
    const std::string r = Holding("2330", v);
    std::vector<StockHolding> rows;
    return ParseHoldingRecords(r.data(), static_cast<int>(r.size()), 160, 1, &rows);
  };
  auto status = [](const char* v) {
    const std::string h = CreditHeader(v, {"1", "2", "3", "4", "5", "6", "7"});
    CreditSummary s;
    return ParseCreditSummary(h.data(), static_cast<int>(h.size()), &s);
  };
  auto shares = [](const char* v) {
    ReportMessageFill f;
    return ReadReportMessageFill(FillMessage("10", "0", "B", "2330", "1375", v), &f);
  };
  auto orderType = [](const char* v) {
    ReportMessageFill f;
    return ReadReportMessageFill(FillMessage("10", v, "B", "2330", "1375", "1000"), &f);
  };
  auto fee = [](const char* v) {
    ReportMessageFill f;
    return ReadReportMessageFill(ChargedFill("S", "1375", "1000", v, "0"), &f);
  };
  auto contracts = [](const char* v) {
    ReportFutOptFill f;
    return ReadReportFutOptFill(FutOptFillMessage("4", "F1", "B", "TXFA7", "", "0", "18000", v), &f);
  };
  const std::vector<const char*> wide = {"nan", "inf", "-inf", "1e300", "-1e300", "1e20", "-9e18"};
  // The status field is four characters wide.
  const std::vector<const char*> narrow = {"nan", "inf", "-inf", "1e15", "-9e9", "NAN", "1e10"};
  const struct {
    const char* what;
    std::function<BOOL(const char*)> read;
    const char* normal;
    const std::vector<const char*>* bad;
  } cases[] = {{"credit shares", credit, "2000", &wide},      {"holding quantity", holding, "3000", &wide},
               {"credit status", status, "1", &narrow},       {"fill shares", shares, "2000", &wide},
               {"fill order type", orderType, "3", &wide},    {"fill fee", fee, "20", &wide},
               {"futures contracts", contracts, "2", &wide},  {"fill order type past an int", orderType, "0", &narrow}};
  for (const auto& c : cases) {
    EXPECT_TRUE(c.read(c.normal)) << c.what;
    for (const char* v : *c.bad) EXPECT_FALSE(c.read(v)) << c.what << " " << v;
  }
}

// Columns fit their content: a stretching column takes its caption (plus a margin) or its widest
// cell, room to spare is shared among the stretching columns only, and an overflow is given up by
// the listed columns in turn, each not below its minimum.
TEST_F(AcctReportWindows, TheReportGridFitsItsColumnsToTheirContent) {
  const char* captions[] = {"A", "Symbol", "Amount"};
  struct Grid {
    CAuthMatchReportCtrl ctrl;
    std::vector<int> Widths() {
      std::vector<int> w;
      for (int i = 0; i < 3; ++i) w.push_back(ctrl.GetColumns()->Find(i)->GetWidth());
      return w;
    }
  };
  auto make = [&](Grid& g, BOOL stretch, bool withRecord) {
    ASSERT_TRUE(g.ctrl.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 300), frame_, 9703));
    g.ctrl.SetPaintManager(new CMiratReportPaintManager);
    // The trade grids' header, as every report installs: it leaves the widths to the fit.
    g.ctrl.SetReportHeader(new CCustomReportHeader(&g.ctrl, g.ctrl.GetColumns()));
    for (int i = 0; i < 3; ++i) g.ctrl.AddColumn(new CXTPReportColumn(i, captions[i], 30, stretch));
    if (withRecord) {
      auto* rec = new CXTPReportRecord;
      for (const char* t : {"x", "a rather long symbol name", "1234567"}) rec->AddItem(new CXTPReportRecordItemText(t));
      g.ctrl.AddRecord(rec);
    }
    g.ctrl.Populate();
  };
  auto captionWidth = [](CAuthMatchReportCtrl& ctrl, const char* text) {
    CClientDC dc(&ctrl);
    CFont* old = dc.SelectObject(&ctrl.GetPaintManager()->m_fontCaption);
    const int w = dc.GetTextExtent(text).cx;
    dc.SelectObject(old);
    return w;
  };
  {
    // No records: captions plus the margin, then 10 spare pixels as 4, 3 and 3.
    Grid g;
    make(g, TRUE, false);
    std::vector<int> base;
    int sum = 0;
    for (const char* c : captions) {
      base.push_back(captionWidth(g.ctrl, c) + 6);
      sum += base.back();
    }
    g.ctrl.MoveWindow(CRect(0, 0, sum + 10, 300));
    g.ctrl.BestFitColumns(TRUE, -1, 10);
    EXPECT_EQ(g.Widths(), (std::vector<int>{base[0] + 4, base[1] + 3, base[2] + 3}));
    g.ctrl.DestroyWindow();
  }
  {
    // No stretching column: nothing changes, however much room there is.
    Grid g;
    make(g, FALSE, true);
    g.ctrl.BestFitColumns(TRUE, -1, 10);
    EXPECT_EQ(g.Widths(), (std::vector<int>{30, 30, 30}));
    g.ctrl.DestroyWindow();
  }
  {
    // Overflow: the number's cell is measured as shown (grouped by thousands); the first listed
    // column stops at its minimum and passes the rest on to the next.
    Grid g;
    make(g, TRUE, true);
    const auto m = g.ctrl.MeasureColumnWidths();
    ASSERT_EQ(m.widths.size(), 3u);
    EXPECT_EQ(m.nStretch, 3);
    EXPECT_EQ(m.widths[2], std::max(captionWidth(g.ctrl, "Amount"), captionWidth(g.ctrl, "1,234,567")) + 6);
    const int w0 = m.widths[0], w1 = m.widths[1], w2 = m.widths[2];
    ASSERT_GT(w2, 30);
    g.ctrl.MoveWindow(CRect(0, 0, w0 + w1 + w2 - 30, 300));
    g.ctrl.BestFitColumnsEx(TRUE, {{-1, 5}, {1, w1 - 10}, {2, 5}});
    EXPECT_EQ(g.Widths(), (std::vector<int>{w0, w1 - 10, w2 - 20}));
    const auto again = g.ctrl.MeasureColumnWidths().widths;
    g.ctrl.BestFitColumns(TRUE, 1, again[1] - 10);
    EXPECT_EQ(g.Widths(), (std::vector<int>{again[0], again[1] - 10, again[2]})) << "one column: the rest stays an overflow";
    g.ctrl.GetColumns()->Find(1)->SetVisible(FALSE);
    g.ctrl.MoveWindow(CRect(0, 0, w0 + w2 + 9, 300));
    g.ctrl.BestFitColumns(TRUE, -1, 10);
    EXPECT_EQ(g.ctrl.GetColumns()->Find(0)->GetWidth() + g.ctrl.GetColumns()->Find(2)->GetWidth(), w0 + w2 + 9)
        << "a hidden column takes no room";
    g.ctrl.DestroyWindow();
  }
}

// Every report's grid has the trade grids' header (drawn, and leaving the widths to the fit); the
// fill pages (stock and futures) and the open-interest pages draw no grid lines.
TEST_F(AcctReportWindows, EveryReportGridHasTheTradeGridsHeader) {
  SetReportLogin(frame_, ReportLogin{"0000001", TRUE});
  auto check = [this](CReportGridView* view, const char* name, bool noLines) {
    ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 400), frame_, 59648)) << name;
    CXTPReportControl& grid = view->GetGrid();
    EXPECT_NE(dynamic_cast<CCustomReportHeader*>(grid.GetReportHeader()), nullptr) << name;
    EXPECT_FALSE(grid.GetReportHeader()->IsAutoColumnSizing()) << name;
    if (noLines) {
      EXPECT_EQ(grid.GetPaintManager()->GetGridStyle(TRUE), xtpReportGridNoLines) << name;
      EXPECT_EQ(grid.GetPaintManager()->GetGridStyle(FALSE), xtpReportGridNoLines) << name;
    }
    view->DestroyWindow();
  };
  check(new CReportView, "fills", true);
  check(new CReportFXOPTOI, "open interest", true);
  check(new CReportFinanceQueryView, "financing", false);
  check(new CReportStoreQueryView, "inventory", false);
  check(new CReportMatchViewFX, "futures fills", true);
}

// The walker visits each top-level record once in the order shown, whatever is expanded, and the
// records themselves before the grid has rows.
TEST_F(AcctReportWindows, TheReportRowWalkerVisitsEachShownRecordOnce) {
  CAuthMatchReportCtrl grid;
  ASSERT_TRUE(grid.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), frame_, 9703));
  grid.SetPaintManager(new CMiratReportPaintManager);
  grid.AddColumn(new CXTPReportColumn(0, "Symbol", 80));
  std::vector<CXTPReportRecord*> parents;
  for (const char* t : {"A", "B", "C"}) {
    auto* rec = new CXTPReportRecord;
    rec->AddItem(new CXTPReportRecordItemText(t));
    if (std::string(t) != "B")
      for (int c = 0; c < 2; ++c) {
        auto* child = new CXTPReportRecord;
        child->AddItem(new CXTPReportRecordItemText("fill"));
        rec->GetChilds()->Add(child);
      }
    grid.AddRecord(rec);
    parents.push_back(rec);
  }
  auto walk = [&grid] {
    std::vector<CXTPReportRecord*> seen;
    const CReportRowWalker end = CReportRowWalker::End(&grid);
    for (CReportRowWalker w = CReportRowWalker::Begin(&grid); w.IsValid(end); w.Next()) seen.push_back(w.Get());
    return seen;
  };
  EXPECT_EQ(walk(), parents) << "before the rows exist";
  grid.Populate();
  grid.ExpandAll();
  ASSERT_GT(grid.GetRows()->GetCount(), 3);
  EXPECT_EQ(walk(), parents) << "expanded";
  grid.ResetContent();
  EXPECT_EQ(grid.GetColumns()->GetCount(), 0);
  EXPECT_TRUE(walk().empty());
  grid.DestroyWindow();
}

// The report's keys scroll its rows, and a click that ends on a header column tells the parent
// (which stores the column layout then); a click on the rows does not.
TEST_F(AcctReportWindows, TheReportGridsKeysScrollAndAHeaderClickIsTold) {
  struct Parent : CWnd {
    std::vector<int> codes;
    BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) override {
      codes.push_back(static_cast<int>(reinterpret_cast<const NMHDR*>(lParam)->code));
      *pResult = 0;
      return TRUE;
    }
  } parent;
  ASSERT_TRUE(parent.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 300), frame_, 9711));
  CAuthMatchReportCtrl grid;
  ASSERT_TRUE(grid.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 200), &parent, 9703));
  grid.SetPaintManager(new CMiratReportPaintManager);
  // The grid draws (and so lays out) the trade grids' header only, as every report installs.
  grid.SetReportHeader(new CCustomReportHeader(&grid, grid.GetColumns()));
  // A column that does not sort: what the click told is the column layout alone.
  auto* column = new CXTPReportColumn(0, "Symbol", 120, FALSE);
  column->SetSortable(FALSE);
  grid.AddColumn(column);
  for (int i = 0; i < 60; ++i) {
    auto* rec = new CXTPReportRecord;
    rec->AddItem(new CXTPReportRecordItemText(CString(std::to_string(i).c_str())));
    grid.AddRecord(rec);
  }
  grid.Populate();
  grid.SendMessage(WM_KEYDOWN, VK_END, 0);
  const int limit = grid.GetTopRowIndex();
  ASSERT_GT(limit, 0);
  const struct {
    UINT key;
    int from, top;
  } keys[] = {{VK_DOWN, 0, 1}, {VK_DOWN, -1, -1}, {VK_UP, 5, 4}, {VK_HOME, 7, 0}, {VK_END, 0, -1}, {VK_NEXT, 0, -2}};
  for (const auto& k : keys) {
    grid.SetTopRow(k.from < 0 ? limit : k.from);
    grid.SendMessage(WM_KEYDOWN, k.key, 0);
    const int want = k.top == -1 ? limit : k.top == -2 ? std::min(limit, grid.GetTopRowIndex()) : k.top;
    EXPECT_EQ(grid.GetTopRowIndex(), want) << "key " << k.key << " from " << k.from;
    if (k.top == -2) {
      EXPECT_GT(grid.GetTopRowIndex(), 1) << "a page down";
    }
  }
  const CRect header = grid.GetHeaderRect();
  const CRect rows = grid.GetReportRectangle();
  ASSERT_FALSE(header.IsRectEmpty());
  const struct {
    const char* what;
    CPoint at;
    size_t told;
  } clicks[] = {{"the rows", CPoint(20, rows.top + 5), 0}, {"a header column", CPoint(20, header.CenterPoint().y), 1}};
  for (const auto& c : clicks) {
    parent.codes.clear();
    grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.at.x, c.at.y));
    grid.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(c.at.x, c.at.y));
    usertest::Pump();
    EXPECT_EQ(std::count(parent.codes.begin(), parent.codes.end(), static_cast<int>(CAuthMatchReportCtrl::kNmHeaderClicked)) > 0,
              c.told > 0)
        << c.what;
  }
  grid.DestroyWindow();
  parent.DestroyWindow();
}

// Grouped titles: a group spans its columns in the upper row (narrower by a hidden column), its
// columns take the lower row, a column under no group spans both; a node listed before its
// parent is dropped; the column menu names a column with its group.
TEST_F(AcctReportWindows, TheTreeHeaderGroupsColumnTitles) {
  CAuthMatchReportCtrl grid;
  ASSERT_TRUE(grid.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 300), frame_, 9704));
  for (int i = 0; i < 3; ++i) {
    auto* col = new CLombReportCol;
    col->Init(i, "c", 50 + 10 * i, 0, XTP_REPORT_NOICON, TRUE, DT_LEFT, FALSE, TRUE, FALSE);
    grid.AddColumn(col);
  }
  const std::vector<TreeHeaderNode> nodes = {{1, 50120, -1}, {9, 50126, 7}, {2, 50123, -1}, {10, 50126, 2}, {11, 50127, 2}};
  // Without columns to bind every leaf keeps its own identifier.
  ASSERT_TRUE(SetupTreeReportHeader(&grid, nodes, {}));
  EXPECT_EQ(dynamic_cast<CTreeReportHeader*>(grid.GetReportHeader())->GetColumnFullCaption(1), ReportText(50120));
  EXPECT_EQ(dynamic_cast<CTreeReportHeader*>(grid.GetReportHeader())->GetColumnFullCaption(11),
            ReportText(50123) + ReportText(50127));
  ASSERT_TRUE(SetupTreeReportHeader(&grid, nodes, {0, 1, 2}));
  auto* tree = dynamic_cast<CTreeReportHeader*>(grid.GetReportHeader());
  ASSERT_NE(tree, nullptr);
  ASSERT_EQ(tree->NodeCount(), 5u) << "the root, two top nodes, two leaves";
  EXPECT_EQ(tree->GetDepth(), 2);
  // The header is one plain header row high per level, counted once.
  EXPECT_EQ(tree->GetLevelCount(), 2);
  EXPECT_EQ(CTreeReportHeader().GetLevelCount(), 1) << "an empty tree still shows its row";
  {
    // The report views' painter.
    grid.SetPaintManager(new CMiratReportPaintManager);
    CClientDC dc(&grid);
    CXTPReportPaintManager* pm = grid.GetPaintManager();
    ASSERT_NE(pm, nullptr);
    EXPECT_EQ(pm->GetHeaderHeight(&grid, &dc, 600), 2 * pm->CXTPReportPaintManager::GetHeaderHeight(&grid, &dc, 600));
  }
  const CRect header(0, 0, 600, 40);
  EXPECT_EQ(tree->NodeRect(1, header), CRect(0, 0, 50, 40)) << "a column under no group spans both rows";
  EXPECT_EQ(tree->NodeRect(2, header), CRect(50, 0, 180, 20));
  EXPECT_EQ(tree->NodeRect(3, header), CRect(50, 20, 110, 40));
  EXPECT_EQ(tree->NodeRect(4, header), CRect(110, 20, 180, 40));
  grid.GetColumns()->GetAt(1)->SetVisible(FALSE);
  EXPECT_EQ(tree->NodeRect(2, header), CRect(50, 0, 120, 20));
  EXPECT_EQ(tree->GetColumnFullCaption(2), ReportText(50123) + ReportText(50127));
  EXPECT_EQ(tree->GetColumnFullCaption(0), ReportText(50120));
  EXPECT_TRUE(tree->GetColumnFullCaption(3).IsEmpty());
  // Only the trade grids' columns take room under the header.
  grid.GetColumns()->Clear();
  grid.AddColumn(new CXTPReportColumn(0, "c", 50));
  EXPECT_EQ(tree->NodeRect(1, header).Width(), 0);
  grid.DestroyWindow();
}

TEST(AcctReportData, TheNextReportFollowsTheMenusModules) {
  const struct {
    std::vector<int> list;
    int n, next;
  } cases[] = {{{8, 9, 10, 11, 12, 13}, 8, 9}, {{8, 9, 10, 11, 12, 13}, 13, 8}, {{8, 12}, 12, 8},
               {{8, 12}, 9, 9},  // not in the list, within it
               {{9, 10}, 11, 9},  // beyond the list's last entry
               {{8, 9, 10, 13, 14}, 13, 8},  // the password page is no report
               {{}, 10, 10}};
  for (const auto& c : cases) EXPECT_EQ(NextReportModule(c.list, c.n), c.next) << c.n;
}

// The reports come from every map the report menu links, in the menu's order: a link without
// an address, an empty map and a missing one add nothing, and every link of a map counts.
TEST(AcctReportData, TheReportModulesAreThoseOfEveryLinkedMap) {
  DocTestHost host;
  const struct {
    const char* maps;
    std::vector<int> modules;
  } cases[] = {
      {R"(<Map ID="1500" Name="R" Col="2"><Node Name="b" Url="x"/><Node Name="e" Url="module://5?1503"/>
<Node Name="a" Url="module://5?1501"/><Node Name="c" Url="module://5?1502"/></Map>
<Map ID="1503" Name="E" Col="2"/><Map ID="1501" Name="A" Col="2"><Node Name="o" Url="module://8"/><Node Name="n" Url=""/>
<Node Name="f" Url="module://12"/><Node Name="p" Url="module://9"/></Map>
<Map ID="1502" Name="C" Col="2"><Node Name="later" Url="module://11"/></Map>)",
       {8, 12, 9, 11}},
      {R"(<Map ID="1500" Name="R" Col="2"><Node Name="a" Url="module://5?1504"/></Map>)", {}},
      {"", {}},
  };
  for (const auto& c : cases) {
    host.configXml = std::string(R"(<Configuration><TopMenu/><Module/><SalesMenu><DefaultVersion>)") + c.maps +
                     "</DefaultVersion></SalesMenu></Configuration>";
    EXPECT_EQ(ReportMenuModules(), c.modules) << c.maps;
  }
  EXPECT_EQ(NextReportModule(std::vector<int>{8, 12, 9}, 12), 9) << "the walk keeps the menu's order";
}

TEST(AcctReportData, TheReportMenuIsTheOneTheLoginsChangePwdItemNames) {
  const struct {
    const char* value;
    int menu;
  } cases[] = {{"<ChangePwd>0</ChangePwd>", 1505}, {"<ChangePwd>1</ChangePwd>", 1500}, {"<ChangePwd></ChangePwd>", 1500},
               {"<ChangePwd> 0</ChangePwd>", 1500}, {"", 1500}, {"0", 1500}};
  for (const auto& c : cases) EXPECT_EQ(ReportUserMenuIdOf(c.value), c.menu) << c.value;
  EXPECT_EQ(ReportUserMenuId(), 1500) << "no login here";
}

// "/" shows the tick panes under the report (the switch holds for every report view); Tab moves
// the focus; a symbol picked in the report goes to the focused pane and is kept for its side.
TEST_F(AcctReportWindows, TheTickPanesTakeTheLowerHalfAndTheFocusedOneTheSymbol) {
  ReportTestStocks stocks;
  stocks.table["2330.TW"] = {1, 0};
  SetReportLogin(frame_, ReportLogin{"0000001", TRUE});
  SetReportTickPanesShown(frame_, FALSE);
  auto* view = new CReportFinanceQueryView;
  ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 600), frame_, 59648));
  MSG slash{view->GetGrid().GetSafeHwnd(), WM_CHAR, '/', 0, 0, {0, 0}};
  EXPECT_TRUE(view->PreTranslateMessage(&slash));
  EXPECT_TRUE(ReportTickPanesShown(frame_));
  ASSERT_TRUE(view->GetTickPane(1).IsWindowVisible());
  ASSERT_TRUE(view->GetTickPane(2).IsWindowVisible());
  CRect grid, left, right;
  view->GetGrid().GetWindowRect(&grid);
  view->GetTickPane(1).GetWindowRect(&left);
  view->GetTickPane(2).GetWindowRect(&right);
  view->ScreenToClient(&grid);
  view->ScreenToClient(&left);
  view->ScreenToClient(&right);
  EXPECT_LE(grid.bottom, 300);
  EXPECT_EQ(left, CRect(1, 301, 399, 599));
  EXPECT_EQ(right, CRect(401, 301, 799, 599));
  EXPECT_EQ(view->GetFocusPane(), 1);
  MSG tab{view->GetGrid().GetSafeHwnd(), WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}};
  EXPECT_TRUE(view->PreTranslateMessage(&tab));
  EXPECT_EQ(view->GetFocusPane(), 2);
  view->ShowFocusSymbol("2330.TW");
  EXPECT_EQ(app_.GetProfileString("0\\ReportViewProperty", "RFocusSymbol", ""), CString("2330.TW"));
  EXPECT_TRUE(app_.GetProfileString("0\\ReportViewProperty", "LFocusSymbol", "").IsEmpty());
  view->ToggleTickPanes();
  EXPECT_FALSE(view->GetTickPane(1).IsWindowVisible());
  view->DestroyWindow();
}

// A page opens sorted as it was left, figures sorting by their numbers ("100,000" after
// "90,000" upward); the sort chosen is kept with the columns.
TEST_F(AcctReportWindows, TheStoredSortOrdersFiguresByTheirNumbers) {
  SetReportLogin(frame_, ReportLogin{"0000001", TRUE});
  app_.WriteProfileInt("Setting", "MatchPage", 2);
  ColumnLayout stored;
  stored.nSortKey = 5;  // BIDTOTAL
  stored.nSortDir = -1;
  app_.WriteProfileString("0\\ReportViewProperty", "FieldIDStkMatch",
                          BuildLayoutSection("CMatchQueryData", CReportView::ColumnKeys(2), stored));
  auto* view = new FillViewProbe;
  ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 880, 400), frame_, 59648));
  FakeMessages answer({FillMessage("10", "0", "B", "2330", "10", "9000"), FillMessage("10", "0", "B", "2317", "10", "10000"),
                       FillMessage("10", "0", "S", "2303", "10", "500")});
  view->OnMessages(answer, TRUE);
  CXTPReportRows* rows = view->GetGrid().GetRows();
  ASSERT_EQ(rows->GetCount(), 3);
  CXTPReportColumn* qty = view->GetGrid().GetColumns()->Find(5);
  const char* expected[] = {"100,000", "90,000", "5,000"};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(rows->GetAt(i)->GetRecord()->GetItem(qty)->GetCaption(qty), CString(expected[i])) << i;
  CXTPReportColumnOrder* sort = view->GetGrid().GetColumns()->GetSortOrder();
  sort->Clear();
  sort->Add(view->GetGrid().GetColumns()->Find(4), TRUE);  // BIDPRICE upward
  view->SaveLayout();
  const ColumnLayout kept = ParseLayoutSection(app_.GetProfileString("0\\ReportViewProperty", "FieldIDStkMatch", ""),
                                               "CMatchQueryData", CReportView::ColumnKeys(2));
  EXPECT_EQ(kept.nSortKey, 4);
  EXPECT_EQ(kept.nSortDir, 1);
  view->DestroyWindow();
}

// A DC that measures as the real one does and keeps what it is asked to draw.
class SummaryDC : public CDC {
 public:
  std::vector<std::pair<CString, CRect>> drawn;
  std::vector<COLORREF> inks;  // the text colour of each drawn text
  int DrawText(LPCTSTR text, int count, LPRECT rc, UINT format) override {
    if ((format & DT_CALCRECT) == 0) {
      drawn.emplace_back(CString(text, count < 0 ? static_cast<int>(std::strlen(text)) : count), CRect(*rc));
      inks.push_back(GetTextColor());
    }
    return CDC::DrawText(text, count, rc, format);
  }
};

template <class View>
class SummaryProbe : public View {
 public:
  using View::m_rcSummary;
  using View::PaintSummary;
};

template <class View>
std::vector<CString> SummaryCaptionsDrawn(CFrameWnd* frame, const std::vector<CString>& captions) {
  auto* view = new SummaryProbe<View>;
  std::vector<CString> missing;
  if (!view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 880, 400), frame, 59648)) return captions;
  SummaryDC dc;
  dc.CreateCompatibleDC(nullptr);
  view->PaintSummary(dc, view->m_rcSummary);
  for (const CString& caption : captions) {
    bool found = false;
    for (const auto& d : dc.drawn)
      found = found || (d.first == caption && d.second.top >= view->m_rcSummary.top && d.second.bottom <= view->m_rcSummary.bottom);
    if (!found) missing.push_back(caption);
  }
  view->DestroyWindow();
  return missing;
}

// With remaining, each caption is followed by the "remaining" word, as the inventory's are.
std::vector<CString> Captions(std::initializer_list<UINT> ids, bool remaining = false) {
  std::vector<CString> out;
  for (UINT id : ids) out.push_back(remaining ? ReportText(id) + ReportText(50129) : ReportText(id));
  return out;
}

// The inventory's holdings block "F011": records of 160 bytes, symbol 6 then fifteen figures of 10.
class HoldingsAnswer : public IDrixTDF, public IDrixTDFBlock {
 public:
  explicit HoldingsAnswer(const std::vector<std::pair<std::string, std::vector<long long>>>& rows) {
    for (const auto& [symbol, figures] : rows) {
      std::string line = symbol;
      line.resize(6, ' ');
      for (long long q : figures) {
        const std::string n = std::to_string(q);
        line += std::string(10 - n.size(), ' ') + n;
      }
      line.resize(160, ' ');
      records_ += line;
    }
    count_ = static_cast<int>(rows.size());
  }
  int GetStatus() const override { return 6; }
  int GetBlockCount() const override { return 1; }
  BOOL GetBlock(LPCSTR code, IDrixTDFBlock** out) const override {
    *out = std::strcmp(code, "F011") == 0 ? const_cast<HoldingsAnswer*>(this) : nullptr;
    return *out != nullptr;
  }
  LPCSTR GetCode() const override { return "F011"; }
  short GetHeaderLength() const override { return 0; }
  short GetRecordSize() const override { return 160; }
  int GetRecordCount() const override { return count_; }
  int GetReportDate() const override { return 20261218; }
  BOOL GetHeader(void*, int) const override { return FALSE; }
  BOOL GetRecords(void* buffer, int length) const override {
    if (length < static_cast<int>(records_.size())) return FALSE;
    std::memcpy(buffer, records_.data(), records_.size());
    return TRUE;
  }

 private:
  std::string records_;
  int count_ = 0;
};

class StoreViewProbe : public CReportStoreQueryView {
 public:
  using CReportStoreQueryView::HasReport;
  using CReportStoreQueryView::m_rcSummary;
  using CReportStoreQueryView::m_store;
  using CReportStoreQueryView::m_helper;
  using CReportStoreQueryView::m_rcAccount;
  using CReportStoreQueryView::OnMessages;
  using CReportStoreQueryView::PaintAccount;
  using CReportStoreQueryView::PaintSummary;
  using CReportStoreQueryView::ReadAnswer;
  int joins = 0;  // the times the view set out to join the account's channel

 protected:
  void OnVerified() override {
    ++joins;
    CReportStoreQueryView::OnVerified();
  }
};

// The inventory's account block shows the account's credit ratio at live prices: beside the
// summary's own ratio among the eight credit figures, or after the credit texts without them.
TEST_F(AcctReportWindows, TheInventorysAccountBlockShowsTheCreditRatio) {
  SetReportLogin(frame_, ReportLogin{"0000001", TRUE});
  auto* view = new StoreViewProbe;
  ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 880, 400), frame_, 59648));
  view->SetQuoteSource(nullptr);
  // The block's texts are all in its own colour, with the credit figures or without them.
  const COLORREF ink = view->GetColorStyle().GetStyleColor(129);
  ASSERT_NE(ink, view->GetColorStyle().GetStyleColor(1));
  const auto painted = [&] {
    SummaryDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SetTextColor(view->GetColorStyle().GetStyleColor(1));
    view->PaintAccount(dc, view->m_rcAccount);
    std::string all;
    for (size_t i = 0; i < dc.drawn.size(); ++i) {
      all += std::string(dc.drawn[i].first.GetString()) + "|";
      if (!dc.drawn[i].first.IsEmpty()) {
        EXPECT_EQ(dc.inks[i], ink) << dc.drawn[i].first.GetString();
      }
    }
    return all;
  };
  // One financed position of 2,000 shares at 50.00 on a loan of 60,000.
  view->m_helper.CalcMaintenanceRatio({CreditPosition{"2330", "", 5, 2000, 60000, 0, 0, 50.0}});
  const CString ratio = "166.67%";
  EXPECT_NE(painted().find(std::string(ReportText(50162).GetString()) + ratio.GetString()), std::string::npos) << painted();
  const std::string credit = CreditHeader("0", {"120000", "80000", "360000", "200000", "166.25", "5000000", "560000"});
  ASSERT_GT(view->m_store.SetHeaderTDF(credit.data(), static_cast<int>(credit.size()), COrderHelper::kHeaderCredit), 0);
  ASSERT_NE(view->m_store.GetCreditSummary(), nullptr);
  CString band;
  band.Format("166.25%% (%s)", ratio.GetString());
  EXPECT_NE(painted().find(band.GetString()), std::string::npos) << painted();
  EXPECT_NE(painted().find("5,000,000 (560,000)"), std::string::npos) << painted();
  // Each of the eight figures under its label, the labels in their order from 50020.
  const std::string all = painted();
  size_t at = 0;
  for (UINT id = 50020; id < 50028; ++id) {
    const size_t found = all.find(std::string(ReportText(id).GetString()) + "|", at);
    EXPECT_NE(found, std::string::npos) << id << " " << all;
    if (found != std::string::npos) at = found;
  }
  view->DestroyWindow();
}

// The inventory's summary sums the shares its rows bought and sold today (cash, agent and
// certificate positions alike), with no fill among the report's messages.
TEST_F(AcctReportWindows, TheInventorysSummarySumsTheSharesOfItsRows) {
  SetReportLogin(frame_, ReportLogin{"0000001", TRUE});
  auto* view = new StoreViewProbe;
  ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 880, 400), frame_, 59648));
  view->SetQuoteSource(nullptr);
  HoldingsAnswer answer({{"2330", {3000, 1000, 0, 4000, 4000, 0, 0, 0, 0, 0, 2000, 0, 0, 2000, 2000}},
                         {"2317", {5000, 0, 2000, 3000, 3000, 2000, 0, 1500, 500, 500, 0, 0, 0, 0, 0}}});
  ASSERT_TRUE(view->ReadAnswer(&answer));
  ASSERT_EQ(view->GetHoldings().size(), 2u);
  SummaryDC dc;
  dc.CreateCompatibleDC(nullptr);
  view->PaintSummary(dc, view->m_rcSummary);
  std::vector<std::string> shown;
  for (const auto& d : dc.drawn) shown.emplace_back(d.first.GetString());
  const auto has = [&](const char* text) { return std::find(shown.begin(), shown.end(), text) != shown.end(); };
  EXPECT_TRUE(has("1,000")) << "bought today";
  EXPECT_TRUE(has("3,500")) << "sold today: 2,000 of cash and 1,500 of the agent's";
  view->DestroyWindow();
}

// The day's book of the demo account: 2,000 of 2330 bought and 1,000 sold, 1,000 of 2303 bought
// and 3,000 of 2317 sold. The summary's amounts, number of fills and net come from the fills
// among the report's messages, beside the shares the rows sum.
TEST_F(AcctReportWindows, TheInventorysSummaryTakesItsAmountsFromTheFills) {
  SetReportLogin(frame_, ReportLogin{"0000001", TRUE});
  auto* view = new StoreViewProbe;
  ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 880, 400), frame_, 59648));
  view->SetQuoteSource(nullptr);
  HoldingsAnswer answer({{"2330", {3000, 0, 0, 3000, 3000, 1000, 2000, 1000, 2000, 2000, 0, 0, 0, 0, 0}},
                         {"2317", {5000, 0, 0, 5000, 5000, 0, 0, 0, 0, 0, 2000, 0, 3000, 5000, 5000}},
                         {"2303", {0, 1000, 0, 1000, 1000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}});
  ASSERT_TRUE(view->ReadAnswer(&answer));
  auto fill = [](const char* ot, const char* side, const char* stock, const char* price, const char* qty, const char* fee,
                 const char* tax) {
    return FillMessage("10", ot, side, stock, price, qty) + "\x07" "27\x06" + fee + "\x07" "28\x06" + tax;
  };
  FakeMessages fills({fill("3", "B", "2330", "500", "2000", "1425", "0"), fill("0", "B", "2303", "50", "1000", "71", "0"),
                      fill("3", "S", "2330", "510", "1000", "726", "1530"),
                      fill("4", "S", "2317", "100", "3000", "427", "900")});
  view->OnMessages(fills, TRUE);
  SummaryDC dc;
  dc.CreateCompatibleDC(nullptr);
  view->PaintSummary(dc, view->m_rcSummary);
  std::vector<std::string> shown;
  for (const auto& d : dc.drawn) shown.emplace_back(d.first.GetString());
  const auto has = [&](const char* text) { return std::find(shown.begin(), shown.end(), text) != shown.end(); };
  const struct {
    const char *text, *what;
  } figures[] = {{"3,000", "shares bought"},
                 {"1,050,000", "bought: 1,000,000 of 2330 and 50,000 of 2303"},
                 {"4,000", "shares sold"},
                 {"810,000", "sold: 510,000 of 2330 and 300,000 of 2317"},
                 {"4", "fills"},
                 // 810,000 - 1,050,000 less the fees 2,649 and the taxes 2,430
                 {"-245,079", "net"}};
  for (const auto& f : figures) EXPECT_TRUE(has(f.text)) << f.what << " " << f.text;
  view->DestroyWindow();
}

// Rows that came while the account's channel could not be joined do not keep the view from its
// messages: the view sets out to join the channel again when it is shown or refreshed.
TEST_F(AcctReportWindows, TheInventoryJoinsTheChannelItMissedBesideItsRows) {
  SetReportLogin(frame_, ReportLogin{"0000001", TRUE});
  auto* view = new StoreViewProbe;
  ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 880, 400), frame_, 59648));
  view->SetQuoteSource(nullptr);
  HoldingsAnswer answer({{"2330", {3000, 1000, 0, 4000, 4000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}});
  ASSERT_TRUE(view->ReadAnswer(&answer));
  ASSERT_TRUE(view->HasReport());
  const int before = view->joins;
  view->ShowByLogin();
  EXPECT_EQ(view->joins, before + 1);
  view->DestroyWindow();
}

// Every caption of a report's summary is drawn inside the summary band, its lower rows too.
TEST_F(AcctReportWindows, EverySummaryCellShowsInsideTheBand) {
  SetReportLogin(frame_, ReportLogin{"0000001", TRUE});
  std::vector<CString> store = Captions({50030, 50031, 50032, 50033, 50034, 50035});
  for (const CString& c : Captions({50123, 50124, 50125}, true)) store.push_back(c);
  const struct {
    const char* view;
    std::vector<CString> missing;
  } cases[] = {
      {"fills", SummaryCaptionsDrawn<CReportView>(frame_, Captions({50011, 50012, 50013, 50014, 50015, 50016}))},
      {"inventory", SummaryCaptionsDrawn<CReportStoreQueryView>(frame_, store)},
      {"financing", SummaryCaptionsDrawn<CReportFinanceQueryView>(
                        frame_, Captions({50011, 50012, 50013, 50014, 50015, 50016}))},
      {"futures fills", SummaryCaptionsDrawn<CReportMatchViewFX>(frame_, Captions({50190, 50191, 50192, 50193, 50194, 50195}))},
  };
  for (const auto& c : cases) {
    std::string names;
    for (const CString& m : c.missing) names += std::string(m.GetString()) + " ";
    EXPECT_TRUE(c.missing.empty()) << c.view << " misses " << names;
  }
}

class FillAccountProbe : public CReportView {
 public:
  using CReportView::m_rcAccount;
  using CReportView::PaintAccount;
};

// A stored page the fill report has not shows the first page and is stored so; its account line
// is one captioned figure: the account's channel and account (" - " alone before it joined one).
TEST_F(AcctReportWindows, TheFillReportFixesItsPageAndShowsItsChannel) {
  app_.WriteProfileInt("Setting", "MatchPage", 1);
  auto* view = new FillAccountProbe;
  ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 880, 400), frame_, 59648));
  EXPECT_EQ(view->GetPage(), 0);
  EXPECT_EQ(app_.GetProfileInt("Setting", "MatchPage", -1), 0u);
  SummaryDC dc;
  dc.CreateCompatibleDC(nullptr);
  view->PaintAccount(dc, view->m_rcAccount);
  std::vector<CString> texts;
  for (const auto& d : dc.drawn) texts.push_back(d.first);
  for (const CString& want : {ReportText(50000), CString(" - ")})
    EXPECT_NE(std::find(texts.begin(), texts.end(), want), texts.end()) << want.GetString();
  view->DestroyWindow();
}

// A credit header block ("F031") and an answer of it with the positions.
class CreditHeaderBlock : public FakeBlock {
 public:
  explicit CreditHeaderBlock(std::string header) : FakeBlock("", 0), header_(std::move(header)) {}
  LPCSTR GetCode() const override { return "F031"; }
  short GetHeaderLength() const override { return static_cast<short>(header_.size()); }
  BOOL GetHeader(void* buffer, int length) const override {
    if (length < static_cast<int>(header_.size())) return FALSE;
    std::memcpy(buffer, header_.data(), header_.size());
    return TRUE;
  }

 private:
  std::string header_;
};
class CreditAnswer : public IDrixTDF {
 public:
  CreditAnswer(FakeBlock* header, FakeBlock* positions) : header_(header), positions_(positions) {}
  int GetStatus() const override { return 6; }
  int GetBlockCount() const override { return 2; }
  BOOL GetBlock(LPCSTR code, IDrixTDFBlock** out) const override {
    *out = std::strcmp(code, "F031") == 0 ? header_ : std::strcmp(code, "F023") == 0 ? positions_ : nullptr;
    return *out != nullptr;
  }

 private:
  FakeBlock *header_, *positions_;
};

class CreditStripProbe : public CReportFinanceQueryView {
 public:
  using CReportFinanceQueryView::m_rcSummary;
  using CReportFinanceQueryView::m_rcTitle;
  using CReportFinanceQueryView::m_rcAccount;
  using CReportFinanceQueryView::PaintAccount;
  using CReportFinanceQueryView::ReadAnswer;
};

// The strips stack from the top (title, then the account's four lines) and the band sits at the
// bottom, the grid between; a window too low for the title shows the title alone.
TEST_F(AcctReportWindows, TheFinancingStripsFrameTheGrid) {
  SetReportLogin(frame_, ReportLogin{"0000001", TRUE});
  auto* view = new CreditStripProbe;
  ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 500), frame_, 59648));
  CRect grid;
  view->GetGrid().GetWindowRect(&grid);
  view->ScreenToClient(&grid);
  const CRect title = view->m_rcTitle, account = view->m_rcAccount, band = view->m_rcSummary;
  ASSERT_GT(title.Height(), 0);
  EXPECT_EQ(title.left, 2);
  EXPECT_LE(title.bottom, account.top);
  EXPECT_GT(account.Height(), 3 * title.Height()) << "four lines under a one-line title";
  EXPECT_LE(account.bottom, grid.top);
  EXPECT_LE(grid.bottom, band.top);
  EXPECT_GT(band.Height(), title.Height());
  EXPECT_LE(band.bottom, 498);
  EXPECT_GT(grid.Height(), 0);
  view->MoveWindow(CRect(0, 0, 600, title.Height()));
  EXPECT_EQ(view->m_rcTitle.Height(), title.Height() - 4) << "the whole area: the client less 2 on each side";
  EXPECT_EQ(view->m_rcAccount.Height(), 0);
  EXPECT_EQ(view->m_rcSummary.Height(), 0);
  view->GetGrid().GetWindowRect(&grid);
  EXPECT_EQ(grid.Height(), 0);
  view->DestroyWindow();
}

// The financing account strip shows the eight credit figures with their captions inside it; an
// answer whose credit header holds no summary shows the headers' texts as before.
TEST_F(AcctReportWindows, TheCreditStripShowsItsEightFigures) {
  SetReportLogin(frame_, ReportLogin{"0000001", TRUE});
  auto* view = new CreditStripProbe;
  ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 880, 400), frame_, 59648));
  CreditHeaderBlock header(CreditHeader("0", {"120000", "80000", "360000", "200000", "166.25", "5000000", "560000"}));
  FakeBlock positions(Record("2330", '5', "2000", "60000", "0"), 1);
  CreditAnswer answer(&header, &positions);
  ASSERT_TRUE(view->ReadAnswer(&answer));
  CreditSummary summary;
  ASSERT_TRUE(view->GetCreditSummary(&summary));
  if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep != nullptr && *keep != '\0') {
    frame_->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    usertest::Pump();
    HeadlessPump();
    EXPECT_TRUE(DisplayScreenshot(nullptr, (std::string(keep) + "/credit-strip.png").c_str()));
  }
  SummaryDC dc;
  dc.CreateCompatibleDC(nullptr);
  view->PaintAccount(dc, view->m_rcAccount);
  std::vector<CString> expected = Captions({50020, 50021, 50022, 50023, 50024, 50025, 50026, 50027});
  for (const char* figure : {"5,000,000 (560,000)", "120,000", "80,000", "360,000", "200,000"}) expected.push_back(figure);
  expected.push_back(ReportText(50357));
  for (const CString& want : expected) {
    bool inside = false;
    for (const auto& d : dc.drawn)
      inside = inside || (d.first == want && d.second.top >= view->m_rcAccount.top && d.second.bottom <= view->m_rcAccount.bottom);
    EXPECT_TRUE(inside) << want.GetString();
  }

  CreditHeaderBlock text("0000001   TWD 500000          ");
  CreditAnswer plain(&text, &positions);
  ASSERT_TRUE(view->ReadAnswer(&plain));
  EXPECT_FALSE(view->GetCreditSummary(&summary));
  EXPECT_EQ(view->GetCreditText(0), CString("TWD 500000"));
  view->DestroyWindow();
}

// The financing rows' prices as the view's pool of stock keys holds them.
CStockkeyPoolMgr* g_rowPool = nullptr;
double PooledPrice(const CString& symbol) {
  CStockKey* key = g_rowPool != nullptr ? g_rowPool->GetPoolStockKey(symbol + ".TW") : nullptr;
  if (key == nullptr) return 0;
  CString text;
  const double price = key->GetDoubleFieldString(SF_PRICE, text);
  return price > 0 && price < 1e9 ? price : 0;
}

// The rows' symbols are subscribed while they show, and a deal of one of them brings its price
// to the rows at once; rows that go let their symbols go.
TEST_F(AcctReportWindows, APooledSymbolsDealReachesTheRows) {
  CHalpTestSource src;
  const int tsmc = src.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 58500);
  src.AddSymbol("2317.TW", "Hon", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 15000);
  ASSERT_TRUE(HalpSetDataSource(&src));
  SetReportLogin(frame_, ReportLogin{"0000001", TRUE});
  auto* view = new FinanceViewProbe;
  ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 880, 400), frame_, 59648));
  g_rowPool = &view->GetQuotePool();
  view->SetPriceSource(&PooledPrice);
  // The stock manager passes the quote library's notices on; here the library tells the view.
  ASSERT_TRUE(HalpSInit(view->GetSafeHwnd(), 1, "", "", 0));
  FakeBlock block(Record("2330", '5', "2000", "60000", "0"), 1);
  FakeAnswer answer(&block);
  ASSERT_TRUE(view->ReadAnswer(&answer));
  EXPECT_EQ(view->GetQuotePool().GetPoolCount(), 1);
  EXPECT_EQ(src.Subscribed().count(tsmc), 1u);

  src.Deal(tsmc, 32400, 59000, 3);
  usertest::Pump();
  ASSERT_EQ(view->GetPositions().size(), 1u);
  EXPECT_DOUBLE_EQ(view->GetPositions()[0].price, 590.0);
  const int priceColumn = 8;
  EXPECT_EQ(CString(view->GetGrid().GetRecords()->GetAt(0)->GetItem(priceColumn)->GetCaption(nullptr)), CString("590.00"));

  FakeBlock none("", 0);
  FakeAnswer empty(&none);
  ASSERT_TRUE(view->ReadAnswer(&empty));
  EXPECT_EQ(view->GetQuotePool().GetPoolCount(), 0);
  EXPECT_TRUE(src.Subscribed().empty());
  view->DestroyWindow();
  g_rowPool = nullptr;
  HalpFini();
  goxStockFini();
}

// A deal of a held symbol sets its row's live price in place; the other rows stay as they are.
TEST_F(AcctReportWindows, AHeldSymbolsDealSetsItsRowsPriceInPlace) {
  CHalpTestSource src;
  const int tsmc = src.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 58500);
  src.AddSymbol("2317.TW", "Hon", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 15000);
  ASSERT_TRUE(HalpSetDataSource(&src));
  SetReportLogin(frame_, ReportLogin{"0000001", TRUE});
  auto* view = new StoreViewProbe;
  ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 880, 400), frame_, 59648));
  view->SetQuoteSource(nullptr);
  ASSERT_TRUE(HalpSInit(view->GetSafeHwnd(), 1, "", "", 0));
  HoldingsAnswer answer({{"2330", {3000, 0, 0, 3000, 3000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
                         {"2317", {5000, 0, 0, 5000, 5000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}});
  ASSERT_TRUE(view->ReadAnswer(&answer));
  CXTPReportRecords* records = view->GetGrid().GetRecords();
  ASSERT_EQ(records->GetCount(), 2);
  CXTPReportRecord* held = records->GetAt(0);
  CXTPReportRecord* other = records->GetAt(1);
  const CString otherPrice = other->GetItem(1)->GetCaption(nullptr);

  src.Deal(tsmc, 32400, 59000, 3);
  usertest::Pump();
  ASSERT_EQ(records->GetCount(), 2);
  EXPECT_EQ(records->GetAt(0), held) << "the row is changed where it stands";
  EXPECT_EQ(CString(held->GetItem(1)->GetCaption(nullptr)), CString("590.00"));
  EXPECT_EQ(CString(other->GetItem(1)->GetCaption(nullptr)), otherPrice);
  view->DestroyWindow();
  HalpFini();
  goxStockFini();
}

// The inventory's credit ratio follows the quotes of the credit positions' symbols, a symbol no
// row shows among them: 2,000 financed shares against 60,000 lent.
TEST_F(AcctReportWindows, TheInventorysCreditRatioFollowsACreditSymbolsQuote) {
  CHalpTestSource src;
  const int tsmc = src.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 58500);
  src.AddSymbol("2317.TW", "Hon", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 15000);
  ASSERT_TRUE(HalpSetDataSource(&src));
  SetReportLogin(frame_, ReportLogin{"0000001", TRUE});
  auto* view = new StoreViewProbe;
  ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 880, 400), frame_, 59648));
  static double creditPrice = 0;
  creditPrice = 45;
  view->SetQuoteSource([](const CString& symbol, double* price, double* ratio) -> BOOL {
    if (symbol != "2330") return FALSE;
    *price = creditPrice;
    *ratio = 0;
    return TRUE;
  });
  ASSERT_TRUE(HalpSInit(view->GetSafeHwnd(), 1, "", "", 0));
  const std::string credit = Record("2330", '5', "2000", "60000", "0");
  ASSERT_TRUE(view->m_store.SetRecordCreditTDF(credit.data(), 64, 64, 1));
  HoldingsAnswer answer({{"2317", {5000, 0, 0, 5000, 5000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}});
  ASSERT_TRUE(view->ReadAnswer(&answer));
  EXPECT_DOUBLE_EQ(view->GetCreditRatio(), 1.5) << "the answer prices the position";

  creditPrice = 60;
  src.Deal(tsmc, 32400, 60000, 3);
  usertest::Pump();
  EXPECT_DOUBLE_EQ(view->GetCreditRatio(), 2.0) << "the credit symbol's quote moves the ratio";
  ASSERT_EQ(view->GetGrid().GetRecords()->GetCount(), 1);
  view->DestroyWindow();
  HalpFini();
  goxStockFini();
}

// The inventory and the financing report build the report rows: the row carries the position
// as an order record and its symbol's pooled key, shows the key's name with a link, the key's
// price, the store's figures as they are and the live ratio at the key's price.
TEST_F(AcctReportWindows, TheInventoryAndFinancingShowTheReportRows) {
  CHalpTestSource src;
  const int tsmc = src.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 4900);
  src.Deal(tsmc, 32400, 5000, 3);
  ASSERT_TRUE(HalpSetDataSource(&src));
  SetReportLogin(frame_, ReportLogin{"0000001", TRUE});
  const auto caption = [](CXTPReportRecord* rec, int i) { return std::string(rec->GetItem(i)->GetCaption(nullptr).GetString()); };

  auto* store = new StoreViewProbe;
  ASSERT_TRUE(store->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 880, 400), frame_, 59648));
  store->SetQuoteSource(nullptr);
  HoldingsAnswer holdings({{"2330", {3000, 1000, 0, 4000, 4000, 1000, 500, 0, 1500, 1500, 2000, 0, 0, 2000, 2000}},
                           {"9999", {500, 0, 0, 500, 500, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}});
  ASSERT_TRUE(store->ReadAnswer(&holdings));
  ASSERT_EQ(store->GetGrid().GetRecords()->GetCount(), 2);
  auto* held = dynamic_cast<CStoreQueryRec*>(store->GetGrid().GetRecords()->GetAt(0));
  ASSERT_NE(held, nullptr);
  ASSERT_NE(held->GetStockKey(), nullptr) << "the row takes its symbol's pooled key";
  EXPECT_EQ(held->GetItemCount(), 19);
  EXPECT_EQ(held->GetItem(0)->GetHyperlinksCount(), 1);
  EXPECT_EQ(CString(held->GetItem(0)->GetTooltip()), CString("2330.TW"));
  EXPECT_EQ(caption(held, 1), "50.00");
  EXPECT_DOUBLE_EQ(held->GetOrder()->RTPrice, 50.0);
  EXPECT_EQ(caption(held, 2), "2.04") << "the change ratio as the quote gives it";
  // Shares as the store counts them; the last column the shares held, cash and financed: the
  // 2,000 sold short are owed, not held.
  EXPECT_EQ(caption(held, 3), "3,000");
  EXPECT_EQ(caption(held, 6), "4,000");
  EXPECT_EQ(caption(held, 11), "1,500");
  EXPECT_EQ(caption(held, 16), "2,000");
  EXPECT_EQ(caption(held, 18), "5,500");
  EXPECT_EQ(held->GetRowBackColor(TRUE), store->GetColorStyle().GetStyleColor(142)) << "the window's colour style";
  // A symbol the quote library does not know: the id, no link, no price.
  auto* unknown = dynamic_cast<CStoreQueryRec*>(store->GetGrid().GetRecords()->GetAt(1));
  ASSERT_NE(unknown, nullptr);
  EXPECT_EQ(caption(unknown, 0), "9999");
  EXPECT_EQ(unknown->GetItem(0)->GetHyperlinksCount(), 0);
  EXPECT_EQ(caption(unknown, 1), "--");
  store->DestroyWindow();

  auto* finance = new FinanceViewProbe;
  ASSERT_TRUE(finance->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 880, 400), frame_, 59649));
  finance->SetPriceSource(nullptr);
  FakeBlock block(Record("2330", '5', "1000", "20000", "0") + Record("9999", '6', "1000", "30000", "45000"), 2);
  FakeAnswer answer(&block);
  ASSERT_TRUE(finance->ReadAnswer(&answer));
  ASSERT_EQ(finance->GetGrid().GetRecords()->GetCount(), 2);
  auto* bought = dynamic_cast<CFinanceQueryPreRec*>(finance->GetGrid().GetRecords()->GetAt(0));
  ASSERT_NE(bought, nullptr);
  EXPECT_EQ(bought->GetItemCount(), 9);
  EXPECT_EQ(caption(bought, 2), "1,000");
  EXPECT_EQ(caption(bought, 3), "2026/12/15");
  EXPECT_EQ(caption(bought, 6), "150.00%");
  EXPECT_EQ(caption(bought, 7), "250.00%") << "1,000 shares at 50 over a collateral of 20,000";
  EXPECT_EQ(caption(bought, 8), "50.00");
  // A short sale without a price shows no live ratio.
  auto* sold = dynamic_cast<CFinanceQueryPreRec*>(finance->GetGrid().GetRecords()->GetAt(1));
  ASSERT_NE(sold, nullptr);
  EXPECT_EQ(caption(sold, 7), "");
  EXPECT_EQ(caption(sold, 8), "--");
  finance->DestroyWindow();
  HalpFini();
  goxStockFini();
}

}  // namespace
