#include "miratholm/common/paint/QuoteCellPaint.h"

#include <gtest/gtest.h>

#include <vector>

#include "clientlibs/goxStock/CStockkeyPoolMgr.h"
#include "clientlibs/goxTitle/CGoxTitleMgr.h"
#include "miratholm/common/paint/DrawPrimitives.h"
#include "miratholm/common/paint/FieldColor.h"
#include "miratholm/common/paint/PaintTestCanvas.h"
#include "miratholm/common/quotelist/CDerivedQuoteCache.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/text/QuoteTestSource.h"
#include "platform/mfc/CFrameWnd.h"

namespace {

using painttest::Canvas;

// Every window sits in a main frame with this scheme, not in full-screen mode.
class FrameHost : public IPaintHost {
 public:
  CColorScheme* GetColorScheme(CWnd*) override { return scheme; }
  CFrameWnd* FindOwnerFrame(CWnd*) override { return &frame; }
  CGoxTitleMgr* GetTitleMgr() override { return titles; }
  CString GetFieldColorText() override { return fieldColors; }
  void ClearFieldColorText() override {
    fieldColors.Empty();
    ++cleared;
  }
  int cleared = 0;
  CColorScheme* scheme = nullptr;
  CFrameWnd frame;
  CGoxTitleMgr* titles = nullptr;
  CString fieldColors;
};

constexpr RECT kCell = {0, 0, 90, 20};
constexpr RECT kText = {2, 1, 88, 19};

class QuoteCellTest : public mira::test::QuoteTest {
 protected:
  void SetUp() override {
    QuoteTest::SetUp();
    ASSERT_TRUE(CColorScheme::LoadColorsetResource(kColorsetResourceId));
    scheme_.SetStyle(0);
    scheme_.LoadStyle(0);
    host_.scheme = &scheme_;
    SetPaintHost(&host_);
    GetFontMgr()->Init();
    ASSERT_TRUE(GetFontMgr()->GetFontRefByFace("Arial", 14, TRUE, &font_));
    pool_.Init("cells");
    key_ = pool_.AddPoolStockKey("2330.TW");
    ASSERT_NE(nullptr, key_);
    symbols_ = {"2330.TW"};
  }
  void TearDown() override {
    SetPaintHost(nullptr);
    QuoteTest::TearDown();
  }
  void Deal(int price, int volume = 1) {
    src_.Deal(stock_, 32400 + ++time_, price, volume);
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
    key_->UpdateQuote();
  }
  QuoteCellRequest Request(Canvas& c, int field) {
    QuoteCellRequest r;
    r.window = &host_.frame;
    r.dc = c.dc();
    r.scheme = &scheme_;
    r.fieldId = field;
    r.key = key_;
    r.symbols = &symbols_;
    r.textRect = kText;
    r.font = font_;
    r.cellRect = kCell;
    r.text = &text_;
    return r;
  }
  // Paints one cell on the pane background and returns the canvas.
  void Paint(Canvas& c, QuoteCellRequest r, void (*painter)(const QuoteCellRequest&) = PaintQuoteCell) {
    text_.Empty();
    painter(r);
  }
  COLORREF C(int id) { return scheme_.GetColor(id); }

  FrameHost host_;
  CColorScheme scheme_;
  CFontRef* font_ = nullptr;
  CStockkeyPoolMgr pool_;
  CStockKey* key_ = nullptr;
  std::vector<CString> symbols_;
  CString text_;
  int time_ = 0;
};

TEST_F(QuoteCellTest, PricesAlignRightInTheirRiseFallAndLimitColours) {
  struct Case {
    int price;
    int textColor;
    int background;  // 0: the pane's own
  } cases[] = {{58600, 28, 0}, {58400, 29, 0}, {58500, 21, 0}, {64350, 347, 31}, {52650, 348, 33}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.price);
    Deal(k.price);
    Canvas c(90, 20, C(20));
    Paint(c, Request(c, 48));
    auto [first, last] = c.InkColumns(kText, C(20));
    EXPECT_GE(last, kText.right - 3);  // right-aligned against the cell's right edge
    EXPECT_GT(first, kText.left + 20);
    const COLORREF back = k.background ? C(k.background) : C(20);
    EXPECT_GT(c.Count(C(k.textColor), kText), 10);
    if (k.background) {
      EXPECT_GT(c.Count(back, {first, kText.top, last, kText.bottom}), 20);
    }
    EXPECT_EQ(0, c.Count(C(k.textColor == 28 ? 29 : 28), kCell));
  }
  // A text field draws left-aligned; the quote grid shows the code, the list the whole id, also
  // for a row whose key has no quote.
  Canvas list(90, 20, C(20));
  QuoteCellRequest noQuote = Request(list, 1);
  noQuote.key = nullptr;
  Paint(list, noQuote, PaintListQuoteCell);
  EXPECT_STREQ("2330.TW", text_);
  Canvas c(90, 20, C(20));
  Paint(c, Request(c, 1));
  EXPECT_STREQ("2330", text_);
  auto [first, last] = c.InkColumns(kText, C(20));
  EXPECT_LE(first, kText.left + 2);
  EXPECT_LT(last, kText.left + 40);
}

// The painter sets the DC state a cell needs and puts back only what it changed: whatever font,
// colours and background mode the DC comes with, the cell's pixels are the same and the DC leaves
// the painter as it came, also with the cell font already selected (which stays), for a limit
// price, whose text background is opaque, and after the cell's background fill.
TEST_F(QuoteCellTest, CellsPaintAlikeFromAnyDCStateAndPutItBack) {
  CFont other;
  ASSERT_TRUE(other.CreatePointFont(200, "Courier New"));
  struct State {
    int bkMode;
    COLORREF text, back;
    bool cellFontIn;
  } states[] = {{TRANSPARENT, RGB(1, 2, 3), RGB(4, 5, 6), false},
                {OPAQUE, RGB(7, 8, 9), RGB(10, 11, 12), false},
                {TRANSPARENT, RGB(13, 14, 15), RGB(16, 17, 18), true},
                {OPAQUE, RGB(19, 20, 21), RGB(22, 23, 24), true}};
  for (const int price : {58600, 64350}) {
    Deal(price);
    for (const int field : {48, 1, 78}) {
      std::vector<COLORREF> first;
      for (const State& k : states) {
        SCOPED_TRACE(testing::Message() << price << " field " << field << " mode " << k.bkMode << " font in "
                                        << k.cellFontIn);
        Canvas c(90, 20, C(20));
        CDC* dc = c.dc();
        const HGDIOBJ font = k.cellFontIn ? static_cast<HGDIOBJ>(font_->GetHFont()) : other.GetSafeHandle();
        const HGDIOBJ before = ::SelectObject(dc->GetSafeHdc(), font);
        dc->SetBkMode(k.bkMode);
        dc->SetTextColor(k.text);
        dc->SetBkColor(k.back);
        QuoteCellRequest r = Request(c, field);
        r.showUpDownSymbol = TRUE;
        r.backgroundPending = true;  // a solid fill, which leaves its colour in the DC
        r.pendingBackground = C(20);
        Paint(c, r);
        EXPECT_EQ(font, ::GetCurrentObject(dc->GetSafeHdc(), OBJ_FONT));
        EXPECT_EQ(k.bkMode, dc->GetBkMode());
        EXPECT_EQ(k.text, dc->GetTextColor());
        EXPECT_EQ(k.back, dc->GetBkColor());
        std::vector<COLORREF> pixels;
        for (int y = 0; y < kCell.bottom; ++y)
          for (int x = 0; x < kCell.right; ++x) pixels.push_back(c.At(x, y));
        if (first.empty()) first = pixels;
        EXPECT_EQ(first, pixels);
        ::SelectObject(dc->GetSafeHdc(), before);
      }
    }
  }
}

TEST_F(QuoteCellTest, ChangeHighlightLastsUntilTheCacheClearsItsMark) {
  Deal(58600);
  CDerivedQuoteCache cache;
  CStringArray ids;
  ids.Add("2330.TW");
  CUIntArray rows;
  rows.Add(0);
  const int fields[] = {48, 78, 161};
  cache.BuildForSymbols(&pool_, ids, fields, 3, rows);
  Deal(58700);
  ASSERT_TRUE(cache.UpdateFromQuote(key_, nullptr, -2147483648.0, 0, nullptr, FALSE, 0));

  QuoteCellRequest r;
  {
    Canvas c(90, 20, C(20));
    r = Request(c, 48);
    r.cache = &cache;
    Paint(c, r);
    EXPECT_GT(c.Count(C(35), kCell), 90 * 20 / 2);  // the whole cell in the update background
  }
  {
    // Without the update background: a box of one-pixel lines round the text.
    Canvas c(90, 20, C(20));
    r = Request(c, 48);
    r.cache = &cache;
    r.noUpdateBackground = TRUE;
    Paint(c, r);
    EXPECT_EQ(0, c.Count(C(35), kCell));
    EXPECT_GT(c.Count(C(60), kCell), 20);
  }
  // One second after the update the owner's timer clears the mark; the next paint is plain.
  EXPECT_EQ((std::vector<int>{0}), cache.ClearExpiredChanges(CTime::GetCurrentTime() + CTimeSpan(2)));
  {
    Canvas c(90, 20, C(20));
    r = Request(c, 48);
    r.cache = &cache;
    Paint(c, r);
    EXPECT_EQ(0, c.Count(C(35), kCell));
    EXPECT_GT(c.Count(C(28), kText), 10);
  }
  {
    // The change-percent bar of the row, scaled by the cache's change range.
    Canvas c(90, 20, C(20));
    r = Request(c, 161);
    r.cache = &cache;
    Paint(c, r);
    EXPECT_TRUE(text_.IsEmpty());
    EXPECT_GT(c.Count(C(28), {2, 5, 88, 14}), 200);
  }
}

TEST_F(QuoteCellTest, ChangeCellsCarryTheirTriangleAndTrendCellsTheirMarks) {
  Deal(58600);
  for (BOOL symbol : {TRUE, FALSE}) {
    Canvas c(90, 20, C(20));
    QuoteCellRequest r = Request(c, 78);
    r.showUpDownSymbol = symbol;
    Paint(c, r);
    const int w = font_->CalcTextSize(c.dc(), text_).cx;
    const RECT markArea = {kText.left, kText.top, kText.right - w - 1, kText.bottom};
    if (symbol) {
      EXPECT_GT(c.Count(C(28), markArea), 6);
    } else {
      EXPECT_EQ(0, c.Count(C(28), markArea));
    }
  }
  Deal(58500);  // no change: no triangle
  Canvas flat(90, 20, C(20));
  QuoteCellRequest r = Request(flat, 78);
  r.showUpDownSymbol = TRUE;
  Paint(flat, r);
  EXPECT_EQ(0, flat.Count(C(28), kCell) + flat.Count(C(29), kCell));

  // Trend marks: up, down and even in the first three slots of the twelve-slot area.
  Canvas c(120, 20, C(20));
  DrawTrendMarks(c.dc(), font_, {0, 0, 120, 20}, "UDE", C(21), C(28), C(29));
  const int w = font_->DoCalcTextSize(c.dc(), "s").cx;
  const int start = 120 - 12 * w;
  EXPECT_GT(c.Count(C(28), {start, 0, start + w, 20}), 3);
  EXPECT_GT(c.Count(C(29), {start + w, 0, start + 2 * w, 20}), 3);
  EXPECT_GT(c.Count(C(21), {start + 2 * w, 0, start + 3 * w, 20}), 3);
  EXPECT_EQ(0, c.Count(C(28), {0, 0, start, 20}));
}

TEST_F(QuoteCellTest, SplitRatioBarsShareTheirWidthByPercent) {
  // a1 = 3, a3 = 1: 75 and 25 percent of the bar; the first share ends at 75% of W - 2.
  Canvas c(42, 8, RGB(1, 2, 3));
  DrawSplitRatioBar(c.dc(), &scheme_, "", "", 3, 0, 1, 0, 0, 0, TRUE, font_, {0, 0, 42, 8}, FALSE, 1);
  const std::map<COLORREF, char> legend = {{C(301), '.'}, {C(33), 'D'}, {C(28), 'U'}};
  const std::string edge(42, '.'), row = "." + std::string(28, 'D') + "." + std::string(11, 'U') + ".";
  EXPECT_EQ(painttest::Rows({edge.c_str(), row.c_str(), row.c_str(), row.c_str(), row.c_str(), row.c_str(),
                             row.c_str(), edge.c_str()}),
            c.Map(legend));
  // All four outer values zero: the empty bar inside the cell less one pixel at the sides and bottom
  // and one at the top.
  Canvas e(12, 6, RGB(1, 2, 3));
  DrawSplitRatioBar(e.dc(), &scheme_, "", "", 0, 5, 0, 0, 0, 0, TRUE, font_, {0, 0, 12, 6}, FALSE, 1);
  EXPECT_EQ(painttest::Rows({"............", ".ffffffffff.", ".ffffffffff.", ".ffffffffff.", ".ffffffffff.",
                             "............"}),
            e.Map({{C(301), '.'}, {C(302), 'f'}}));
}

TEST_F(QuoteCellTest, FieldColourRulesAndLimitsByTheUsersList) {
  Deal(64350);  // at the limit-up price
  int mode = 1;
  EXPECT_EQ(C(347), GetFieldColor(&host_.frame, &scheme_, key_, 48, 64350, &mode, ""));
  EXPECT_EQ(C(28), GetFieldColor(&host_.frame, &scheme_, key_, 6, 58600, &mode, ""));
  EXPECT_EQ(C(21), GetFieldColor(&host_.frame, &scheme_, key_, 48, static_cast<int>(0x80000000u), &mode, ""));
  struct Text {
    const char* text;
    int want;
  } texts[] = {{"--", 21}, {"-1.5", 67}, {"2.5", 21}};
  for (const Text& t : texts) EXPECT_EQ(C(t.want), GetFieldColor(&host_.frame, &scheme_, key_, 130, 5, &mode, t.text));
  EXPECT_EQ(C(21), GetPriceColor(nullptr, &scheme_, key_, 64350, 48, 1, 0, FALSE));  // no window: neutral
  EXPECT_EQ(29, GetPriceColorId(&host_.frame, &scheme_, key_, key_->GetField(11), 48, FALSE, 1, FALSE));
  EXPECT_EQ(348, GetPriceColorId(&host_.frame, &scheme_, key_, key_->GetField(11), 48, FALSE, 0, FALSE));
  EXPECT_EQ(29, GetPriceColorId(&host_.frame, &scheme_, key_, key_->GetField(11), 48, FALSE, 0, TRUE));
  // Without a title manager every field follows the default rules.
  EXPECT_EQ(-1, GetFieldColorRule(48, &scheme_));
  EXPECT_TRUE(IsSpecialFieldId(393));
  EXPECT_FALSE(IsSpecialFieldId(380));
  EXPECT_TRUE(IsPlainTextFieldId(380));
}

TEST_F(QuoteCellTest, UsersFieldRulesApplyAndAStaleListIsCleared) {
  CGoxTitleMgr titles;
  const int count = titles.GetFieldCount();
  ASSERT_GT(count, 50);
  // Field 48: rise and fall exchanged in style 0; field 49: a fixed colour in style 0.
  CString list;
  for (int f = 1; f <= count; ++f)
    for (int s = 0; s < 3; ++s) {
      const int entry = s == 0 && f == 48 ? -3 : s == 0 && f == 49 ? 0x123456 : -1;
      CString item;
      item.Format(list.IsEmpty() ? "%d" : ",%d", entry);
      list += item;
    }
  host_.titles = &titles;
  host_.fieldColors = list;
  scheme_.ReloadFieldColors();
  Deal(64350);  // at the limit-up price
  int on = 1, off = 0;
  EXPECT_EQ(-3, GetFieldColorRule(48, &scheme_));
  EXPECT_EQ(C(348), GetFieldColor(&host_.frame, &scheme_, key_, 48, 64350, &on, ""));
  EXPECT_EQ(C(347), GetFieldColor(&host_.frame, &scheme_, key_, 48, 64350, &off, ""));
  EXPECT_EQ(0x123456u, GetFieldColor(&host_.frame, &scheme_, key_, 49, 1, &on, ""));
  EXPECT_EQ(-1, GetFieldColorRule(0, &scheme_));
  EXPECT_EQ(-1, GetFieldColorRule(count + 1, &scheme_));
  {
    // The limit background of a price cell whose rule exchanges the pair.
    Canvas c(90, 20, C(20));
    Paint(c, Request(c, 48));
    EXPECT_GT(c.Count(C(33), kText), 20);
    EXPECT_EQ(0, c.Count(C(31), kText));
  }

  // A list saved for another number of fields: the default rules apply, the saved list is
  // emptied once and the scheme holds none any more.
  EXPECT_EQ(host_.cleared, 0);
  host_.fieldColors = list + ",-1,-1,-1";
  scheme_.ReloadFieldColors();
  EXPECT_EQ(-1, GetFieldColorRule(48, &scheme_));
  EXPECT_EQ(host_.cleared, 1);
  EXPECT_TRUE(host_.fieldColors.IsEmpty());
  EXPECT_TRUE(scheme_.GetFieldColorList()->IsEmpty());
  EXPECT_EQ(C(347), GetFieldColor(&host_.frame, &scheme_, key_, 48, 64350, &on, ""));
  EXPECT_EQ(host_.cleared, 1);
  host_.titles = nullptr;
}

// What the test window paints: the cell font and the row's key.
CFontRef* g_cellFont = nullptr;
CStockKey* g_cellKey = nullptr;

// A window that paints a price cell with its frame's scheme and reads its colours again when the
// frame sends the colour-set message.
LRESULT CALLBACK CellWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  const bool test = GetWindowLongPtrA(hwnd, GWLP_USERDATA) != 0;
  switch (msg) {
    case WM_COLORSET_CHANGED:
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_PRINTCLIENT:
      if (test) {
        CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wp));
        CColorScheme* scheme = GetPaintHost()->GetColorScheme(nullptr);
        dc->FillSolidRect(&kCell, scheme->GetColor(20));
        QuoteCellRequest r;
        r.window = CWnd::FromHandle(hwnd);
        r.dc = dc;
        r.scheme = scheme;
        r.fieldId = 48;
        r.textRect = kText;
        r.cellRect = kCell;
        CString text;
        r.text = &text;
        r.font = g_cellFont;
        r.key = g_cellKey;
        PaintQuoteCell(r);
      }
      return 0;
    default: return DefWindowProcA(hwnd, msg, wp, lp);
  }
}

TEST_F(QuoteCellTest, StyleSwitchRepaintsWithTheNewColours) {
  Deal(58600);
  g_cellFont = font_;
  g_cellKey = key_;
  WNDCLASSA wc = {};
  wc.lpfnWndProc = CellWndProc;
  wc.lpszClassName = "QuoteCellTestWnd";
  RegisterClassA(&wc);
  HWND hwnd = CreateWindowExA(0, "QuoteCellTestWnd", "", WS_POPUP | WS_VISIBLE, 0, 0, 90, 20, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(nullptr, hwnd);
  SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  ValidateRect(hwnd, nullptr);

  std::string before, after;
  COLORREF style0[2], style1[2];
  for (int style : {0, 1}) {
    scheme_.SetStyle(style);
    scheme_.LoadStyle(style);
    SendMessageA(hwnd, WM_COLORSET_CHANGED, 0, 0);
    EXPECT_TRUE(GetUpdateRect(hwnd, nullptr, FALSE));  // the window asks to be repainted
    ValidateRect(hwnd, nullptr);
    Canvas c(90, 20);
    SendMessageA(hwnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(c.dc()->GetSafeHdc()), PRF_CLIENT);
    COLORREF* out = style == 0 ? style0 : style1;
    out[0] = c.At(0, 0);
    out[1] = C(28);
    EXPECT_EQ(C(20), c.At(0, 0));
    EXPECT_GT(c.Count(C(28), kText), 10);
  }
  EXPECT_NE(style0[0], style1[0]);
  EXPECT_NE(style0[1], style1[1]);
  DestroyWindow(hwnd);
}

}  // namespace
