// The toolkit's list: sorting by a column's text (by kind), the header's arrow and header clicks,
// frozen columns that refuse resizing, and the rows' data kept through a sort.
#include "platform/xtp/CXTListCtrl.h"

#include <string>
#include <vector>

#include "platform/controls/controls_testutil.h"
#include "platform/mfc/CDC.h"

using namespace ctltest;

namespace {

// Each test starts from a real report-mode list view, control 1203 in the parent window, with
// list_ attached to it. The rows are picked so that the Qty column sorts differently as text and
// as numbers.
class XTListTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    Make(WC_LISTVIEW, "", LVS_REPORT | WS_TABSTOP, {10, 10, 310, 210}, 1203);
    ASSERT_TRUE(list_.SubclassDlgItem(1203, CWnd::FromHandle(parent_)));
    list_.InsertColumn(0, "Code", LVCFMT_LEFT, 80);
    list_.InsertColumn(1, "Qty", LVCFMT_RIGHT, 60);
    const char* rows[][2] = {{"2330", "9"}, {"0050", "120"}, {"2317", "15"}};
    for (int i = 0; i < 3; ++i) {
      int r = list_.InsertItem(i, rows[i][0]);
      list_.SetItemText(r, 1, rows[i][1]);
      // The data values 100, 101 and 102 follow the insertion order, so after a sort they still
      // tell which original row stands at an index.
      list_.SetItemData(r, static_cast<DWORD_PTR>(100 + i));
    }
    ASSERT_TRUE(list_.SubclassHeader());
  }
  void TearDown() override {
    // The objects let go of their windows before the base TearDown runs. list_ is a member of the
    // fixture and is destroyed only after this method.
    list_.GetFlatHeaderCtrl()->UnsubclassWindow();
    list_.UnsubclassWindow();
    ControlTest::TearDown();
  }
  // Joins column 0 of the rows in display order, each code followed by a space, so one comparison
  // checks the whole order. That is why the expected strings end in a space.
  std::string Codes() {
    std::string s;
    for (int i = 0; i < list_.GetItemCount(); ++i) s += std::string(list_.GetItemText(i, 0)) + " ";
    return s;
  }
  CXTListCtrl list_;
};

TEST_F(XTListTest, SortsByKindShowsTheArrowAndKeepsEachRowsData) {
  // The cases run on one list, each starting from the order the last one left. As numbers the
  // quantities are 9 (2330), 15 (2317) and 120 (0050), so ascending gives "2330 2317 0050 " and
  // descending the reverse.
  struct Case {
    int col;
    BOOL asc;
    XTSortType type;
    const char* order;
  } cases[] = {{0, TRUE, xtSortString, "0050 2317 2330 "},
               {1, TRUE, xtSortString, "0050 2317 2330 "},  // "120" < "15" < "9" as text
               {1, TRUE, xtSortInt, "2330 2317 0050 "},
               {1, FALSE, xtSortDecimal, "0050 2317 2330 "}};
  for (const Case& c : cases) {
    list_.SetSortType(c.type);
    ASSERT_TRUE(list_.SortList(c.col, c.asc));
    EXPECT_EQ(Codes(), c.order);
    // Starting from FALSE, an ascending case passes only if GetSortedCol really writes the
    // direction.
    BOOL asc = FALSE;
    EXPECT_EQ(list_.GetFlatHeaderCtrl()->GetSortedCol(&asc), c.col);
    EXPECT_EQ(asc, c.asc);
    HDITEM hi = {};
    hi.mask = HDI_FORMAT;
    list_.GetFlatHeaderCtrl()->GetItem(c.col, &hi);
    EXPECT_TRUE(hi.fmt & (c.asc ? HDF_SORTUP : HDF_SORTDOWN));
    hi.mask = HDI_FORMAT;
    // With two columns, 1 - c.col is the other one (0 gives 1, 1 gives 0); it must have lost the
    // arrow of an earlier case.
    list_.GetFlatHeaderCtrl()->GetItem(1 - c.col, &hi);
    EXPECT_FALSE(hi.fmt & (HDF_SORTUP | HDF_SORTDOWN));
  }
  for (int i = 0; i < 3; ++i) {
    std::string code = std::string(list_.GetItemText(i, 0));
    // The expected data is looked up by code, not by index, because the last sort left the rows as
    // 0050, 2317, 2330, which carry 101, 102 and 100.
    DWORD_PTR want = code == "2330" ? 100 : code == "0050" ? 101 : 102;
    EXPECT_EQ(list_.GetItemData(i), want) << code;
  }
}

TEST_F(XTListTest, HeaderClicksSortAndFrozenColumnsRefuseResizing) {
  CXTHeaderCtrl* header = list_.GetFlatHeaderCtrl();
  CRect cell;
  header->GetItemRect(0, &cell);
  HWND h = header->GetSafeHwnd();
  // The middle of the cell keeps the click off the dividers. The first click sorts ascending and a
  // second one on the same column reverses the order.
  Click(h, cell.CenterPoint().x, cell.CenterPoint().y);
  EXPECT_EQ(Codes(), "0050 2317 2330 ");
  Click(h, cell.CenterPoint().x, cell.CenterPoint().y);
  EXPECT_EQ(Codes(), "2330 2317 0050 ");

  header->FreezeColumn(0);
  EXPECT_TRUE(header->IsColFrozen(0));
  int y = cell.CenterPoint().y;
  // One pixel inside the right edge is on the divider, so this press starts a resize, not a sort.
  // The mouse then travels 41 pixels to the right.
  Mouse(h, cell.right - 1, y, USER_MOUSE_LDOWN);
  Mouse(h, cell.right + 40, y, USER_MOUSE_MOVE, 10);
  Mouse(h, cell.right + 40, y, USER_MOUSE_LUP, 10);
  EXPECT_EQ(list_.GetColumnWidth(0), 80);
  header->ThawColumn(0);
  Mouse(h, cell.right - 1, y, USER_MOUSE_LDOWN);
  Mouse(h, cell.right + 40, y, USER_MOUSE_MOVE, 10);
  Mouse(h, cell.right + 40, y, USER_MOUSE_LUP, 10);
  // A column of 80 dragged by 41 pixels ends near 121; the looser bound of 100 leaves room for how
  // the header counts the grab point.
  EXPECT_GT(list_.GetColumnWidth(0), 100);
}

// The lists' common part: columns added at the end (a width of 0 fits the caption) and the
// sort arrow shown through the toolkit header.
TEST_F(XTListTest, AddColumnAppendsAndSetSortImageMovesTheArrow) {
  // The fixture made columns 0 and 1, so the new ones get the indices 2 and 3.
  EXPECT_EQ(list_.AddColumn("Name", 0, LVCFMT_LEFT), 2);
  EXPECT_EQ(list_.AddColumn("Price", 70, LVCFMT_RIGHT), 3);
  EXPECT_EQ(list_.GetHeaderCtrl()->GetItemCount(), 4);
  EXPECT_GE(list_.GetColumnWidth(2), list_.GetStringWidth("Name"));
  EXPECT_EQ(list_.GetColumnWidth(3), 70);
  list_.SetSortImage(3, FALSE);
  BOOL asc = TRUE;
  EXPECT_EQ(list_.GetFlatHeaderCtrl()->GetSortedCol(&asc), 3);
  EXPECT_FALSE(asc);
  EXPECT_EQ(list_.SetSortImage(1, TRUE), 3) << "the previous column";
}

// Sizing turned off refuses every column's divider until it is turned on again; auto-sizing fits
// each column (or one) to the wider of its caption and its texts.
TEST_F(XTListTest, ColumnSizingCanBeTurnedOffAndColumnsAutoSizeToTheirTexts) {
  CXTHeaderCtrl* header = list_.GetFlatHeaderCtrl();
  HWND h = header->GetSafeHwnd();
  // The rectangle is read anew on each call, since an earlier drag or fit may have moved the
  // divider.
  auto dragDivider = [&](int col) {
    CRect cell;
    header->GetItemRect(col, &cell);
    const int y = cell.CenterPoint().y;
    Mouse(h, cell.right - 1, y, USER_MOUSE_LDOWN);
    Mouse(h, cell.right + 30, y, USER_MOUSE_MOVE, 10);
    Mouse(h, cell.right + 30, y, USER_MOUSE_LUP, 10);
  };
  list_.DisableColumnSizing(TRUE);
  for (int col : {0, 1}) {
    const int before = list_.GetColumnWidth(col);
    dragDivider(col);
    EXPECT_EQ(list_.GetColumnWidth(col), before) << col;
  }
  list_.DisableColumnSizing(FALSE);
  dragDivider(1);
  // The column was 60 wide and the drag covers 31 pixels, so about 91 is expected.
  EXPECT_GT(list_.GetColumnWidth(1), 80);
  // The long text goes into column 0 while only column 1 is fitted first, which shows that fitting
  // one column leaves the other at 80.
  list_.SetItemText(1, 0, "A much longer code text");
  list_.AutoSizeColumn(1);
  EXPECT_LT(list_.GetColumnWidth(1), 80) << "the quantities and their caption are narrow";
  EXPECT_EQ(list_.GetColumnWidth(0), 80) << "only the column asked for";
  list_.AutoSizeColumn();
  EXPECT_GE(list_.GetColumnWidth(0), list_.GetStringWidth("A much longer code text"));
}

}  // namespace

namespace {

// A theme that keeps what the header asks it to draw.
struct RecordingTheme : CXTHeaderTheme {
  void DrawBackground(CDC*, const CRect& rc) override { backgrounds.push_back(rc); }
  void DrawItem(CDC*, const CRect& rc, const CString& caption, int format) override {
    items.push_back({rc, std::string(caption.GetString()), format});
  }
  void DrawDivider(CDC*, const CRect&) override { ++dividers; }
  void DrawSortArrow(CDC*, const CRect&, BOOL ascending) override { arrows.push_back(ascending); }
  struct Item {
    CRect rc;
    std::string caption;
    int format;
  };
  std::vector<CRect> backgrounds;
  std::vector<Item> items;
  int dividers = 0;
  std::vector<BOOL> arrows;
};

TEST_F(XTListTest, AThemedHeaderPaintsEachColumnThroughItsTheme) {
  CXTHeaderCtrl* header = list_.GetFlatHeaderCtrl();
  auto* theme = new RecordingTheme;
  header->SetTheme(theme);
  EXPECT_EQ(theme, header->GetTheme());
  header->SetSortImage(1, FALSE);
  // WM_PRINTCLIENT makes the header paint at once into a memory device context, without waiting
  // for WM_PAINT. The pixels don't matter, as the theme only records.
  HDC screen = ::GetDC(nullptr);
  HDC mem = ::CreateCompatibleDC(screen);
  ::ReleaseDC(nullptr, screen);
  header->SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(mem), PRF_CLIENT);
  ::DeleteDC(mem);
  ASSERT_EQ(1u, theme->backgrounds.size());
  ASSERT_EQ(2u, theme->items.size());
  EXPECT_EQ("Code", theme->items[0].caption);
  EXPECT_EQ("Qty", theme->items[1].caption);
  EXPECT_TRUE(theme->items[1].format & HDF_RIGHT);
  EXPECT_EQ(80, theme->items[0].rc.Width());
  // The second cell begins where the 80-pixel first column ends.
  EXPECT_EQ(80, theme->items[1].rc.left);
  EXPECT_EQ(2, theme->dividers);
  EXPECT_EQ(std::vector<BOOL>{FALSE}, theme->arrows);  // the sorted column, descending
  // The recorded data is read before this call; the theme pointer isn't used after it.
  header->SetTheme(nullptr);  // the control paints itself again
  EXPECT_EQ(nullptr, header->GetTheme());
}

}  // namespace
