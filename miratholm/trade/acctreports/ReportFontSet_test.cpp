// The report windows' font set, measures, page indicator and query code kinds.
#include <gtest/gtest.h>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/goxStock/CStockkeyPoolMgr.h"
#include "clientlibs/goxStock/goxStockApi.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/trade/acctreports/CReportFontSet.h"
#include "miratholm/trade/acctreports/CReportHelper.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/CWinApp.h"
#include "platform/user/user_testutil.h"

namespace {

CString FaceOf(CFont* font) {
  LOGFONT lf{};
  if (font == nullptr || font->GetLogFont(&lf) == 0) return "";
  return lf.lfFaceName;
}

int HeightOf(CFont* font) {
  LOGFONT lf{};
  if (font == nullptr || font->GetLogFont(&lf) == 0) return 0;
  return lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight;
}

class ReportFonts : public ::testing::Test {
 protected:
  void SetUp() override {
    textFace_ = GetFontMgr()->GetDefaultTextFace();
    digitFace_ = GetFontMgr()->GetDefaultDigitFace();
    GetFontMgr()->SetDefaultTextFace("Arial");
    GetFontMgr()->SetDefaultDigitFace("Courier New");
    frame_ = new CFrameWnd;
    ASSERT_TRUE(frame_->Create(nullptr, "Fonts", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300)));
  }
  void TearDown() override {
    if (frame_ != nullptr && ::IsWindow(frame_->GetSafeHwnd())) frame_->DestroyWindow();
    usertest::Pump();
    GetFontMgr()->SetDefaultTextFace(textFace_);
    GetFontMgr()->SetDefaultDigitFace(digitFace_);
  }
  CWinApp app_;
  CFrameWnd* frame_ = nullptr;
  CString textFace_, digitFace_;
};

// Each of the four fonts has its own face and size; an empty face is the manager's default of
// its kind (text or digits) and a size of 0 its default size; copies keep all eight.
TEST_F(ReportFonts, EachFontTakesItsFaceAndSizeOrTheManagersDefault) {
  const CReportFontSet named("Times New Roman", "Courier New", "Arial", "Times New Roman", 12, 13, 16, 17);
  const CReportFontSet defaults("", "", "", "", 12, 14, 0, 0);
  const struct {
    const char* what;
    CFont* font;
    const char* face;
    int size;
  } cases[] = {
      {"text", named.GetTextFont(), "Times New Roman", 12},        {"digits", named.GetDigitFont(), "Courier New", 13},
      {"text 2", named.GetTextFont2(), "Arial", 16},               {"digits 2", named.GetDigitFont2(), "Times New Roman", 17},
      {"default text", defaults.GetTextFont(), "Arial", 12},       {"default digits", defaults.GetDigitFont(), "Courier New", 14},
      {"default size", defaults.GetTextFont2(), "Arial", GetFontMgr()->GetDefaultFontSize()},
  };
  for (const auto& c : cases) {
    ASSERT_NE(c.font, nullptr) << c.what;
    EXPECT_EQ(FaceOf(c.font), CString(c.face)) << c.what;
    EXPECT_EQ(HeightOf(c.font), c.size) << c.what;
  }
  CReportFontSet copy;
  copy = named;
  EXPECT_EQ(FaceOf(copy.GetDigitFont2()), CString("Times New Roman"));
  EXPECT_EQ(HeightOf(copy.GetTextFont2()), 16);
  EXPECT_EQ(copy.GetTextFont(), named.GetTextFont()) << "one font of the manager for one face and size";
}

// Line heights follow the larger of the pair; widths grow with the size; nothing is measured
// without a window or a text.
TEST_F(ReportFonts, MeasuresFollowTheFontsSizes) {
  const CReportHelper helper;
  const CReportFontSet small("", "", "", "", 12, 12, 24, 12);
  const int line = helper.GetReportLineHeight(frame_, small), line2 = helper.GetReportLineHeight2(frame_, small);
  EXPECT_GT(line, 0);
  EXPECT_GT(line2, line) << "the second text font is twice as large";
  const CReportFontSet tallDigits("", "", "", "", 12, 24, 24, 12);
  EXPECT_GT(helper.GetReportLineHeight(frame_, tallDigits), line) << "the digit font is taller";
  EXPECT_GT(helper.GetReportCharWidth(frame_, small), 0);
  EXPECT_GT(helper.GetReportDigitWidth(frame_, tallDigits), helper.GetReportDigitWidth(frame_, small));
  EXPECT_GT(helper.GetTextWidth(frame_, "88888", small.GetDigitFont()), helper.GetTextWidth(frame_, "8", small.GetDigitFont()));
  EXPECT_EQ(helper.GetTextWidth(frame_, "", small.GetDigitFont()), 0);
  EXPECT_EQ(helper.GetReportLineHeight(nullptr, small), 0);
}

// The page indicator counts the pages of the vertical scroll bar; without one it is "1/1".
TEST_F(ReportFonts, ThePageIndicatorReadsTheScrollBar) {
  CWnd grid;
  ASSERT_TRUE(grid.Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_VSCROLL, CRect(0, 0, 200, 200), frame_, 100));
  const struct {
    int pos;
    const char* text;
  } cases[] = {{0, "1/5"}, {20, "2/5"}, {21, "3/5"}, {80, "5/5"}};
  for (const auto& c : cases) {
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_ALL, 0, 99, 20, c.pos, 0};
    grid.SetScrollInfo(SB_VERT, &si, FALSE);
    EXPECT_EQ(GetReportPageText(&grid), CString(c.text)) << c.pos;
  }
  CWnd plain;
  ASSERT_TRUE(plain.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 200), frame_, 101));
  EXPECT_EQ(GetReportPageText(&plain), CString("1/1"));
  EXPECT_EQ(GetReportPageText(nullptr), CString("1/1"));
}

TEST(ReportQueryCodes, EachHeaderCodeHasItsKind) {
  const struct {
    const char* code;
    int kind;
  } cases[] = {{"F022", 1}, {"F030", 2}, {"F031", 3}, {"F040", 4}, {"Q011", 5},
               {"F023", 0}, {"f031", 0}, {"F031 ", 0}, {"", 0},     {nullptr, 0}};
  for (const auto& c : cases) EXPECT_EQ(GetQueryCodeKind(c.code), c.kind) << (c.code ? c.code : "null");
}

// Prices take the symbol's decimals, rounded half away from zero, in the symbol's own text; the
// limit tests compare in that text, and a symbol without a limit is at none.
TEST(ReportPrices, PricesFollowTheSymbolsDecimalsAndLimits) {
  CHalpTestSource src;
  src.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 58500);
  ASSERT_TRUE(HalpSetDataSource(&src));
  {
    CStockkeyPoolMgr pool(0);
    CStockKey* key = pool.AddPoolStockKey("2330.TW");
    ASSERT_NE(key, nullptr);
    key->UpdateQuote();
    ASSERT_EQ(key->GetDecimalPt(), 2);
    auto text = [&](int scaled) {
      CString out;
      key->GetPriceString(scaled, out);
      return out;
    };
    const struct {
      double value;
      int scaled;
    } cases[] = {{1.006, 101}, {-1.006, -101}, {1.004, 100}, {0, 0}, {585.0, 58500},
                 // Beyond the price field's 32-bit range: the nearest value it holds.
                 {1e12, 2147483647}, {-1e12, -2147483647}};
    for (const auto& c : cases) EXPECT_EQ(FormatAttrPrice(c.value, key, "%.1f"), text(c.scaled)) << c.value;
    EXPECT_EQ(FormatAttrPrice(1.006, nullptr, "%.1f"), CString("1.0"));
    EXPECT_FALSE(IsType6Symbol(key));
    EXPECT_FALSE(IsType6Symbol(nullptr));

    CString limitText;
    const double up = key->GetDoubleFieldString(10, limitText);
    ASSERT_DOUBLE_EQ(up, 643.5);
    EXPECT_TRUE(IsUpLimitPrice("2330", up, key));
    EXPECT_TRUE(IsUpLimitPrice("2330", up + 0.001, key)) << "equal in the symbol's decimals";
    EXPECT_FALSE(IsUpLimitPrice("2330", up - 0.5, key));
    EXPECT_TRUE(IsDownLimitPrice("2330", 526.5, key));
    EXPECT_FALSE(IsDownLimitPrice("2330", 643.5, key));
  }
  // Neither a quote nor a symbol table: no limit.
  CStockKey unquoted;
  EXPECT_FALSE(IsUpLimitPrice("9999", 10.0, &unquoted));
  EXPECT_FALSE(IsUpLimitPrice("9999", 10.0, nullptr));
  HalpFini();
  goxStockFini();
}

}  // namespace
