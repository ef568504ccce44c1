// The deal list's grid: the volume cell's text in the symbol type's quote form and its colour
// against the reference volume or by the deal's direction.
#include "miratholm/panes/signals/CTradeAlertGridWnd.h"

#include <gtest/gtest.h>

#include <vector>

#include "miratholm/common/style/PaintHost.h"
#include "miratholm/layout/settings/vur/VURModeData.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/user/user_testutil.h"

namespace {

class GridHost : public ITradeAlertGridHost {
 public:
  int AlertColumnField(int col) override { return col == 0 ? first : 52; }
  int AlertColumnKind(int) override { return 2; }
  VURModeData* AlertSettings() override { return &settings; }
  // Each scheme colour id its own colour.
  COLORREF AlertColor(int id) override { return RGB(id & 0xFF, id >> 8, 7); }
  void OnAlertLink(const CString& symbol, int mode) override { links.push_back(symbol + (mode ? " double" : " click")); }
  void SetAlertHoverSymbol(const CString& symbol) override { hover = symbol; }
  std::vector<CString> links;
  CString hover;
  void ShowAlertSymbolMenu(CPoint, int) override {}
  void ShowAlertContextMenu(CPoint) override {}
  VURModeData settings;
  int first = 51;
};

// The grid counts its lines only inside a frame.
struct FrameHost : IPaintHost {
  CFrameWnd* FindOwnerFrame(CWnd*) override { return frame; }
  CFrameWnd* frame = nullptr;
};

class TradeAlertGridTest : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    SetPaintHost(&paint_);
    // A frame deletes itself with its window.
    pane_ = new CFrameWnd;
    ASSERT_TRUE(pane_->Create(nullptr, "", WS_POPUP, CRect(0, 0, 400, 300)));
    paint_.frame = pane_;
    ASSERT_EQ(grid_.Create(pane_, &host_, 9032), 0);
    grid_.MoveWindow(0, 0, 400, 300);
    grid_.AddColumn("Volume", 80, 0);
    grid_.AddColumn("Second", 80, 0);
    ring_.SetCapacity(4);
    grid_.SetRowStore(&ring_);
    grid_.SetOrderArray(&order_);
  }
  void TearDown() override {
    grid_.DestroyWindow();
    if (pane_ != nullptr && ::IsWindow(pane_->GetSafeHwnd())) pane_->DestroyWindow();
    UserTest::TearDown();
    SetPaintHost(nullptr);
  }
  // One row of the type and volume; the grid's first line shows it.
  void Show(int type, int volume, int refVolume, const char* direction) {
    auto* r = new CTradeAlertRow;
    r->symbol = "2330.TW";
    r->type = type;
    r->volume = r->volume2 = volume;
    r->volumeText.Format("%d", volume);
    r->volume2Text = r->volumeText;
    r->refVolume = refVolume;
    r->directionText = direction;
    r->value186 = 1;
    const int slot = ring_.Add(r);
    order_.assign(1, slot);
  }
  COLORREF Colour(int id) { return host_.AlertColor(id); }
  FrameHost paint_;
  CFrameWnd* pane_ = nullptr;
  GridHost host_;
  CTradeAlertGridWnd grid_;
  CTradeAlertRing ring_;
  std::vector<int> order_;
};

TEST_F(TradeAlertGridTest, TheVolumeCellsColourFollowsTheSymbolType) {
  const struct {
    int type, volume, refVolume;
    const char* direction;
    int colour;
  } cases[] = {
      {2, 500, 300, "1", 28}, {3, 200, 300, "2", 29}, {4, 300, 300, "", 27}, {11, 500, 300, "1", 28},
      {11, 200, 300, "2", 29}, {1, 500, 300, "1", 29}, {1, 500, 300, "2", 28}, {1, 500, 300, "0", 27},
      {1, 500, 300, "7", 21},  {12, 500, 100, "", 27},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    Show(c.type, c.volume, c.refVolume, c.direction);
    CTradeAlertGridWnd::CellLook look;
    ASSERT_TRUE(grid_.GetCellLook(0, 0, &look));
    EXPECT_EQ(look.color, Colour(c.colour)) << c.direction;
    ASSERT_TRUE(grid_.GetCellLook(0, 1, &look));
    EXPECT_EQ(look.color, Colour(27)) << "the second volume keeps the flat colour";
  }
}

TEST_F(TradeAlertGridTest, TheVolumesAreShownInTheQuoteFormOfTheirType) {
  const struct {
    int type, volume;
    const char* text;
  } cases[] = {{1, 1234, "1234"}, {2, 25000, "2.50"}, {12, 25000, "25000"}, {1, 0, "0"}, {1, -5, "--"}};
  for (const auto& c : cases) {
    Show(c.type, c.volume, 0, "");
    CTradeAlertGridWnd::CellLook look;
    for (int col : {0, 1}) {
      ASSERT_TRUE(grid_.GetCellLook(0, col, &look));
      EXPECT_STREQ(look.text, c.text) << c.type << " " << c.volume << " column " << col;
    }
  }
}

// The change ratio shows "--" without a change and takes the colour of the change's sign.
TEST_F(TradeAlertGridTest, TheChangeRatioFollowsTheChange) {
  host_.first = 79;
  const struct {
    int change, ratio;
    const char* text;
    int colour;
  } cases[] = {{kTradeAlertNone, 0, "--", 21}, {5, 0, "0.12%", 28}, {-5, 3, "0.12%", 29}, {0, 0, "0.12%", 21}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.change);
    auto* r = new CTradeAlertRow;
    r->symbol = "2330.TW";
    r->change = c.change;
    r->ratioChange = c.ratio;
    r->ratioText = "0.12%";
    order_.assign(1, ring_.Add(r));
    CTradeAlertGridWnd::CellLook look;
    ASSERT_TRUE(grid_.GetCellLook(0, 0, &look));
    EXPECT_STREQ(look.text, c.text);
    EXPECT_EQ(look.color, Colour(c.colour));
  }
}

// The symbol and name cells are links only over their text: a click there hands the symbol (with
// its market suffix) to the page, a click in the blank rest of the cell does not.
TEST_F(TradeAlertGridTest, ALinkIsTheTextOfItsCell) {
  host_.first = 2;
  grid_.ResetColumns();
  grid_.AddColumn("Name", 120, TRUE);
  grid_.AddColumn("Second", 80, TRUE);
  grid_.RecalcLayout();
  for (const char* name : {"TSMC", ""}) {
    SCOPED_TRACE(name);
    host_.links.clear();
    auto* r = new CTradeAlertRow;
    r->symbol = "2330.TW";
    r->name = name;
    order_.assign(1, ring_.Add(r));
    RECT cell{};
    ASSERT_TRUE(grid_.GetCellRect(0, 0, &cell));
    const int mid = (cell.top + cell.bottom) / 2;
    grid_.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cell.right - 2, mid));
    grid_.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(cell.right - 2, mid));
    EXPECT_TRUE(host_.links.empty()) << "the blank end of the cell";
    grid_.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(cell.left + 3, mid));
    EXPECT_STREQ(host_.hover, "2330.TW");
    grid_.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cell.left + 3, mid));
    grid_.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(cell.left + 3, mid));
    grid_.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(cell.left + 3, mid));
    grid_.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(cell.left + 3, mid));
    ASSERT_EQ(host_.links.size(), 2u);
    EXPECT_STREQ(host_.links[0], "2330.TW click");
    EXPECT_STREQ(host_.links[1], "2330.TW double");
  }
}

// A price at a band price takes that band's colours whatever the reference says; others go up or
// down against the reference. A change draws its sign's colour and arrow; none at 0.
TEST_F(TradeAlertGridTest, PricesAndChangesTakeTheirColours) {
  const struct {
    int field, value;
    int colour, back, arrow;
  } cases[] = {
      {48, 650, 347, 31, 0}, {48, 540, 348, 33, 0}, {48, 600, 28, -1, 0}, {48, 580, 29, -1, 0}, {48, 590, 27, -1, 0},
      {78, 5, 28, -1, 1},    {78, -5, 29, -1, -1},  {78, 0, 21, -1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.field << " " << c.value);
    host_.first = c.field;
    auto* r = new CTradeAlertRow;
    r->symbol = "2330.TW";
    r->reference = 590;
    r->bandA = 650;
    r->bandB = 540;
    r->price = r->change = c.value;
    r->priceText = r->changeText = "1";
    order_.assign(1, ring_.Add(r));
    CTradeAlertGridWnd::CellLook look;
    ASSERT_TRUE(grid_.GetCellLook(0, 0, &look));
    EXPECT_EQ(look.color, Colour(c.colour));
    EXPECT_EQ(look.opaque, c.back >= 0);
    if (c.back >= 0) EXPECT_EQ(look.back, Colour(c.back));
    EXPECT_EQ(look.arrow, c.arrow);
  }
}

}  // namespace

namespace {

// Entry i of the list names the column of line i to paint again; entries past the column count
// paint nothing.
TEST_F(TradeAlertGridTest, InvalidateCellsPaintsTheNamedCellOfEachLine) {
  Show(1, 10, 0, "");
  pane_->ShowWindow(SW_SHOWNOACTIVATE);
  for (int c = 0; c < 2; ++c) grid_.SetColumnVisible(c, TRUE);
  grid_.RecalcLayout();
  ASSERT_GE(grid_.GetVisibleRowCount(), 3);
  RECT c01, c00, c11, dirty;
  ASSERT_TRUE(grid_.GetCellRect(0, 1, &c01));
  ASSERT_TRUE(grid_.GetCellRect(0, 0, &c00));
  ASSERT_TRUE(grid_.GetCellRect(1, 1, &c11));
  grid_.ValidateRect(nullptr);
  CUIntArray one;
  one.Add(1);
  grid_.InvalidateCells(one);
  ASSERT_TRUE(grid_.GetUpdateRect(&dirty));
  EXPECT_EQ(CRect(dirty), CRect(c01));
  grid_.ValidateRect(nullptr);
  CUIntArray three;
  for (UINT c : {0u, 1u, 1u}) three.Add(c);
  grid_.InvalidateCells(three);
  ASSERT_TRUE(grid_.GetUpdateRect(&dirty));
  EXPECT_EQ(CRect(dirty), CRect(c00.left, c00.top, c11.right, c11.bottom)) << "the third entry is past the columns";
}

}  // namespace
