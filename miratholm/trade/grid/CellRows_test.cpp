// The choice, command, virtual and button-row cells: what a click chooses or reports, where the
// buttons lie, and the order the type cells sort in.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/trade/CLombButtonTheme.h"
#include "miratholm/trade/grid/CLombButtonRows.h"
#include "miratholm/trade/grid/CLombCells.h"
#include "miratholm/trade/grid/CLombChoiceCells.h"
#include "miratholm/trade/grid/CLombReportCol.h"
#include "miratholm/trade/grid/CLombReportCtrl.h"
#include "miratholm/trade/grid/TradeColors.h"
#include "miratholm/trade/grid/TradeRow.h"
#include "platform/controls/commctrl.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/user/user_testutil.h"
#include "platform/xtp/CXTPImageManager.h"
#include "platform/xtp/CXTPReportColumn.h"
#include "platform/xtp/CXTPReportPaintManager.h"
#include "platform/xtp/CXTPReportRecord.h"
#include "platform/xtp/CXTPReportRow.h"

namespace {

// A grid record that also carries a trade order. It owns the order given to the constructor and
// deletes it when the record goes; null stands for a row without an order.
class CTestRow : public CXTPReportRecord, public ITradeRow {
 public:
  explicit CTestRow(COrder* order = nullptr) : order_(order) {}
  ~CTestRow() override { delete order_; }
  COrder* GetOrder() const override { return order_; }
  void SetOrder(COrder* order) override { order_ = order; }

 private:
  COrder* order_;
};

// The grid's parent: the cells' notifications (code, point) and its answer to button clicks; as
// the owner of virtual cells it calls x below 50 a link.
class CNotes : public CFrameWnd {
 public:
  std::vector<std::pair<int, CPoint>> notes;
  LRESULT buttonAnswer = 0;

 protected:
  LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override {
    if (msg == WM_NOTIFY) {
      auto* nm = reinterpret_cast<XTP_NM_REPORTRECORDITEM*>(l);
      const int code = static_cast<int>(nm->hdr.code);
      // Cell notifications have positive codes, and -54 is the one sent for a click on a virtual
      // link. Other codes are dropped so that the tests can count exactly what a cell reported.
      if (code > 0 || code == -54) notes.emplace_back(code, CPoint(nm->pt));
      // Only the button notification gets the prepared answer, which the cell then keeps as its
      // last answer.
      return code == static_cast<int>(kNotifyCellButton) ? buttonAnswer : 0;
    }
    // The message carries a pointer to the click point. The 7 is just a nonzero answer that the
    // tests can recognise in GetLastAnswer.
    if (msg == kMsgVirtualLinkHit) return reinterpret_cast<CPoint*>(l)->x < 50 ? 7 : 0;
    return CFrameWnd::WindowProc(msg, w, l);
  }
};

// Gives each test a visible frame window with a grid of one column inside. Cells are driven
// directly through the helpers below, with hand-made arguments, so a test chooses the rectangle
// and point itself and does not depend on the grid's layout.
class CellRows : public ::testing::Test {
 protected:
  void SetUp() override {
    DealMgrStart();
    parent_ = new CNotes;
    ASSERT_TRUE(parent_->Create(nullptr, "Grid", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 600, 300)));
    ASSERT_TRUE(grid_.CreateControl(parent_, 6947, CRect(0, 0, 580, 280), 32, 16, 74, 0x50810115));
    col_ = new CLombReportCol;
    col_->Init(0, "c", 200, 0, -1, TRUE, DT_LEFT, TRUE, TRUE, FALSE);
    grid_.AddColumn(col_);
  }
  // The reverse of the set-up: windows first, the deal manager last, with pending messages pumped
  // in between. parent_ is not deleted here because an MFC frame window deletes itself once its
  // window is destroyed.
  void TearDown() override {
    grid_.DestroyWindow();
    parent_->DestroyWindow();
    usertest::Pump();
    DealMgrStop();
  }
  // A record of one cell in the grid.
  template <class Cell>
  Cell* Add(Cell* cell, COrder* order = nullptr) {
    // Populate builds the rows from the records. Without it the helpers below would find no row
    // for the cell's record.
    auto* rec = new CTestRow(order);
    rec->AddItem(cell);
    grid_.AddRecord(rec);
    grid_.Populate();
    return cell;
  }
  // The rectangle defaults to 90 x 20 and is what the cell is told, not where the grid would put
  // it.
  XTP_REPORTRECORDITEM_CLICKARGS Click(CXTPReportRecordItem* cell, CPoint pt, CRect rc = CRect(0, 0, 90, 20)) {
    XTP_REPORTRECORDITEM_CLICKARGS click;
    click.pControl = &grid_;
    click.pRow = grid_.GetRows()->Find(cell->GetRecord());
    click.pColumn = col_;
    click.pItem = cell;
    click.rcItem = rc;
    click.ptClient = pt;
    return click;
  }
  // Draws at once into the grid's window. Tests also call it for its side effect: the push button
  // and the button rows take their button rectangles from the painted cell, and presses are
  // matched against these.
  void Paint(CXTPReportRecordItem* cell, CRect rc) {
    CClientDC dc(&grid_);
    XTP_REPORTRECORDITEM_DRAWARGS draw;
    draw.pDC = &dc;
    draw.pControl = &grid_;
    draw.pRow = grid_.GetRows()->Find(cell->GetRecord());
    draw.pColumn = col_;
    draw.pItem = cell;
    draw.rcItem = rc;
    cell->Draw(&draw);
  }
  CNotes* parent_ = nullptr;
  CLombReportCtrl grid_;
  CLombReportCol* col_ = nullptr;
};

// Builds the button list from pairs of id and image index, where -1 stands for no picture. The
// tests hand the array to a button cell and do not delete it.
CPtrArray* Buttons(std::initializer_list<std::pair<int, int>> idAndImage) {
  auto* a = new CPtrArray;
  for (const auto& [id, image] : idAndImage) a->Add(MakeCellButton(id, "b", image));
  return a;
}

// Covers the choice by click position, the three reasons to ignore a click (same slot, read-only
// cell, column not editable), the back colour for each state and the sort order.
TEST_F(CellRows, RadioChoiceTakesTheSlotClickedAndTintsBySide) {
  col_->GetEditOptions()->AddConstraint("Buy", 0);
  col_->GetEditOptions()->AddConstraint("Sell", 1);
  col_->GetEditOptions()->AddConstraint("None", 2);
  auto* cell = Add(new CLombRadioChoiceItem(0, 0));
  EXPECT_EQ(GetColor(2), cell->BackColor());
  auto click = Click(cell, CPoint(45, 5));  // the middle of three 30-pixel slots
  cell->OnClick(&click);
  EXPECT_EQ(1, cell->GetSelected());
  EXPECT_EQ(GetColor(3), cell->BackColor());
  ASSERT_EQ(1u, parent_->notes.size());
  EXPECT_EQ(static_cast<int>(kNotifyCellChanged), parent_->notes[0].first);
  cell->OnClick(&click);  // the chosen slot again: nothing
  // 89 is the last pixel of the third slot (60 to 89), so this click would choose 2 if the cell
  // were not read-only.
  click.ptClient.x = 89;
  cell->SetReadOnly(TRUE);
  cell->OnClick(&click);
  EXPECT_EQ(1u, parent_->notes.size());
  EXPECT_EQ(1, cell->GetSelected());
  EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), cell->BackColor());
  cell->SetReadOnly(FALSE);
  col_->SetEditable(FALSE);
  cell->OnClick(&click);
  EXPECT_EQ(1, cell->GetSelected());
  col_->SetEditable(TRUE);
  // The same click as the refused ones, now accepted: it was the two flags that held it back, not
  // the point.
  cell->OnClick(&click);
  EXPECT_EQ(2, cell->GetSelected());
  EXPECT_EQ(GetColor(6), cell->BackColor());
  // With style 1 the colour no longer follows the chosen side.
  cell->SetStyle(1);
  EXPECT_EQ(RGB(255, 252, 213), cell->BackColor());
  // The right edge is outside: x = 89 is still in slot 2, x = 90 in none.
  EXPECT_EQ(-1, CLombRadioChoiceItem::SlotAt(CRect(0, 0, 90, 20), 3, 90));
  CLombRadioChoiceItem lower(0, 0);
  // Cells compare by their chosen value, here 2 against 0.
  EXPECT_EQ(1, cell->Compare(col_, &lower));
  EXPECT_EQ(-1, lower.Compare(col_, cell));
}

TEST_F(CellRows, ACheckBoxSitsAtTheLeftBeforeItsTextOrCentredWithoutText) {
  struct Case {
    const char* text;
    bool centred;
  };
  const Case cases[] = {{"acct", false}, {"", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto* cell = Add(new CLombKeyedTextItem(FALSE, c.text));
    CClientDC dc(&grid_);
    XTP_REPORTRECORDITEM_DRAWARGS draw;
    draw.pDC = &dc;
    draw.pControl = &grid_;
    draw.pRow = grid_.GetRows()->Find(cell->GetRecord());
    draw.pColumn = col_;
    draw.pItem = cell;
    draw.rcItem = CRect(10, 0, 110, 20);
    CRect text = draw.rcItem;
    // The box width comes from the paint manager, so the expectations hold for whatever size it
    // uses.
    const int width = grid_.GetPaintManager()->GetCheckBoxRect(text).Width();
    cell->DrawCheckBox(&draw, text);
    const CRect glyph = cell->GetGlyphRect();
    if (c.centred) {
      // The cell's middle is (10 + 110) / 2 = 60. A box 13 wide would run from 60 - 6 - 1 = 53 to
      // 66, and the text rectangle stays as it was.
      EXPECT_EQ(60 - width / 2 - 1, glyph.left);
      EXPECT_EQ(glyph.left + width, glyph.right);
      EXPECT_EQ(10, text.left);
    } else {
      // The box starts 2 pixels inside the cell. For a width of 13 it runs from 12 to 24 and the
      // text begins at 25, one pixel after it.
      EXPECT_EQ(12, glyph.left);
      EXPECT_EQ(10 + width + 1, glyph.right);
      EXPECT_EQ(10 + width + 2, text.left);  // the text follows the box
    }
  }
}

TEST_F(CellRows, PushButtonReportsOnlyAClickWhosePressBeganOnIt) {
  auto* cell = Add(new CLombPushButtonItem("Go", 6952));
  // Painting comes first because it sets the button rectangle that the presses below are tested
  // against. That rectangle leaves out the cell's last column and row.
  Paint(cell, CRect(0, 0, 60, 20));
  EXPECT_EQ(CRect(0, 0, 59, 19), cell->GetButtonRect());
  auto click = Click(cell, CPoint(10, 5));
  cell->OnClick(&click);  // never pressed
  // The press at x = 70 misses the button, so the click that follows is ignored although its own
  // point, x = 10, lies on the button.
  cell->OnMouseMove(kLombPressFlag, CPoint(70, 5));
  cell->OnClick(&click);  // pressed beside it
  EXPECT_TRUE(parent_->notes.empty());
  cell->OnMouseMove(kLombPressFlag, CPoint(10, 5));
  EXPECT_TRUE(cell->IsPressed());
  parent_->buttonAnswer = 3;
  cell->OnClick(&click);
  ASSERT_EQ(1u, parent_->notes.size());
  // The notification's point carries the button id in x and 0 in y, not the place of the click.
  EXPECT_EQ(CPoint(6952, 0), parent_->notes[0].second);
  // The owner's answer is kept in the cell, and the click itself ends the press.
  EXPECT_EQ(3, cell->GetLastAnswer());
  EXPECT_FALSE(cell->IsPressed());
  cell->OnMouseMove(kLombPressFlag, CPoint(10, 5));
  cell->OnMouseMove(kLombReleaseFlag, CPoint(10, 5));  // released without the click
  EXPECT_FALSE(cell->IsPressed());
}

// The push button's face is the trade button theme's: the highlighted face at rest, the pushed
// face while held, inside the theme's frame.
TEST_F(CellRows, PushButtonDrawsTheTradeButtonFace) {
  auto* cell = Add(new CLombPushButtonItem("", 6952));
  HDC screen = ::GetDC(nullptr);
  HDC mem = ::CreateCompatibleDC(screen);
  // Made to match the screen: a new memory DC holds a one-colour bitmap, and a bitmap made to
  // match that would lose the colours compared below.
  HBITMAP bmp = ::CreateCompatibleBitmap(screen, 60, 20);
  HGDIOBJ old = ::SelectObject(mem, bmp);
  CDC* dc = CDC::FromHandle(mem);
  XTP_REPORTRECORDITEM_DRAWARGS draw;
  draw.pDC = dc;
  draw.pControl = &grid_;
  draw.pRow = grid_.GetRows()->Find(cell->GetRecord());
  draw.pColumn = col_;
  draw.pItem = cell;
  draw.rcItem = CRect(0, 0, 60, 20);
  const struct {
    bool pressed;
    COLORREF face;
  } cases[] = {{false, CLombButtonTheme::clrBackHilite2}, {true, CLombButtonTheme::clrBackPushed2}};
  for (const auto& c : cases) {
    if (c.pressed) cell->OnMouseMove(kLombPressFlag, CPoint(10, 5));
    ASSERT_EQ(c.pressed, cell->IsPressed() != FALSE);
    // Red marks the pixels the button does not touch, which the check of the last column and row
    // relies on.
    dc->FillSolidRect(CRect(0, 0, 60, 20), RGB(255, 0, 0));
    cell->Draw(&draw);
    // The caption is empty, so the middle pixel shows the bare face.
    EXPECT_EQ(dc->GetPixel(30, 10), c.face) << c.pressed;
    // (0, 0) and (58, 18) are opposite corners of a button that covers 59 x 19 pixels of the 60 x
    // 20 cell.
    EXPECT_EQ(dc->GetPixel(0, 0), CLombButtonTheme::clrFrame2) << c.pressed;
    EXPECT_EQ(dc->GetPixel(58, 18), CLombButtonTheme::clrFrame2) << c.pressed;
    EXPECT_EQ(dc->GetPixel(59, 19), RGB(255, 0, 0)) << "the button leaves the cell's last column and row";
  }
  ::SelectObject(mem, old);
  ::DeleteObject(bmp);
  ::DeleteDC(mem);
  ::ReleaseDC(nullptr, screen);
}

TEST_F(CellRows, ActionPairAndBrokerCombosNameTheirValues) {
  // Expected captions are loaded by string id, so the test follows the resources and not a fixed
  // wording. Value 4 has a name in neither combo, and 6 has one only in the pair combo.
  const struct {
    UINT value;
    UINT action, pair;  // string ids; 0: empty
  } cases[] = {{0, 37276, 62060}, {1, 37277, 0}, {2, 37278, 0}, {3, 37369, 0}, {4, 0, 0}, {6, 0, 62061}};
  for (const auto& c : cases) {
    CLombRecItemComboAction action(c.value);
    CLombRecItemComboPair pair(c.value);
    CString want;
    if (c.action) want.LoadString(c.action);
    EXPECT_STREQ(c.action ? want.GetString() : "", action.GetCaption(col_)) << c.value;
    want.Empty();
    if (c.pair) want.LoadString(c.pair);
    EXPECT_STREQ(c.pair ? want.GetString() : "", pair.GetCaption(col_)) << c.value;
    // Without a column the caption is empty, even for values that have a name.
    EXPECT_TRUE(action.GetCaption(nullptr).IsEmpty());
    EXPECT_TRUE(action.IsClearOnOutsidePress());
  }
  CLombRecItemComboBroke broker("");
  broker.AddBroker(nullptr);  // the empty broker
  broker.AddBroker(new CBrokerInfoData{"1020", "Hua Nan", "x", "y"});
  // Before a choice the value is -1, which is distinct from 0, the index of the empty broker.
  EXPECT_EQ(static_cast<UINT>(-1), broker.GetValue());
  EXPECT_TRUE(broker.GetCaption(nullptr).IsEmpty());
  CXTPReportRecordItemConstraints* list = broker.GetEditOptions(col_)->GetConstraints();
  ASSERT_EQ(2, list->GetCount());  // the cell's own list, not the column's
  // Entry 1 is the second broker added. Its caption joins the first two fields with a space, and
  // GetBroker gives the record back with its other fields.
  broker.OnConstraintChanged(nullptr, list->GetAt(1));
  EXPECT_STREQ("1020 Hua Nan", broker.GetCaption(nullptr));
  ASSERT_NE(nullptr, broker.GetBroker());
  EXPECT_STREQ("x", broker.GetBroker()->strText3);
  // Typed text that matches no broker drops the earlier choice and does not keep the text as a
  // caption.
  broker.OnEditChanged(nullptr, "9999 Nobody");
  EXPECT_EQ(nullptr, broker.GetBroker());
  EXPECT_TRUE(broker.GetCaption(nullptr).IsEmpty());
}

TEST_F(CellRows, VirtualCellsAskTheirOwnerWhatIsALink) {
  // The owner is given by window handle. The cell asks it about the click point and, on a nonzero
  // answer, keeps that answer and sends one notification.
  auto* text = Add(new CRecordItemVirtualText("link", parent_->GetSafeHwnd()));
  auto click = Click(text, CPoint(10, 5));
  text->OnClick(&click);
  EXPECT_EQ(7, text->GetLastAnswer());
  ASSERT_EQ(1u, parent_->notes.size());
  EXPECT_EQ(-54, parent_->notes[0].first);
  click.ptClient.x = 60;  // no link there
  text->OnClick(&click);
  // The owner's 0 overwrites the 7 of the first click, and no second notification goes out.
  EXPECT_EQ(0, text->GetLastAnswer());
  EXPECT_EQ(1u, parent_->notes.size());
  auto* number = Add(new CRecordItemVirtualNumber(nullptr, 1234, 1, "", "", 0));
  auto numberClick = Click(number, CPoint(10, 5));
  number->OnClick(&numberClick);  // no owner: no links
  EXPECT_EQ(0, number->GetLastAnswer());
  // 1234 with one decimal place is shown with a thousands separator.
  EXPECT_STREQ("1,234.0", number->GetCaption(col_));

  const struct {
    int align;
    BOOL drawn;
    int from, to;
  } lines[] = {{DT_CENTER, TRUE, 30, 70}, {DT_RIGHT, TRUE, 60, 100}, {DT_LEFT, FALSE, 0, 0}};
  // The text is 40 wide in a cell of 100: centred it spans (100 - 40) / 2 = 30 to 70,
  // right-aligned 60 to 100. Left-aligned text gets no underline, so its outputs are not checked.
  for (const auto& l : lines) {
    int from = 0, to = 0, y = 0;
    EXPECT_EQ(l.drawn, CRecordItemVirtualText::UnderlineSpan(CRect(0, 0, 100, 20), 40, 12, l.align, &from, &to, &y));
    if (!l.drawn) continue;
    EXPECT_EQ(l.from, from) << l.align;
    EXPECT_EQ(l.to, to) << l.align;
    EXPECT_EQ(18, y);
  }
  int from = 0, to = 0, y = 0;
  // A text of 400 would start at -150 if centred; the span is held to the cell's 0 to 100.
  CRecordItemVirtualText::UnderlineSpan(CRect(0, 0, 100, 20), 400, 12, DT_CENTER, &from, &to, &y);
  EXPECT_EQ(0, from);  // never wider than the cell
  EXPECT_EQ(100, to);
}

// A virtual text cell keeps the column's vertical centring: its text stands in the middle of a
// tall row, where its underline is put, not at the row's top.
TEST_F(CellRows, AVirtualTextCellIsCentredUpAndDown) {
  auto* text = Add(new CRecordItemVirtualText("W", parent_->GetSafeHwnd()));
  HDC screen = ::GetDC(nullptr);
  HDC mem = ::CreateCompatibleDC(screen);
  // The bitmap is 60 high, far more than one line of text, so top-aligned and centred text end up
  // clearly apart.
  HBITMAP bmp = ::CreateCompatibleBitmap(screen, 100, 60);
  HGDIOBJ old = ::SelectObject(mem, bmp);
  CDC* dc = CDC::FromHandle(mem);
  dc->FillSolidRect(CRect(0, 0, 100, 60), RGB(255, 255, 255));
  XTP_REPORTRECORDITEM_DRAWARGS draw;
  draw.pDC = dc;
  draw.pControl = &grid_;
  draw.pRow = grid_.GetRows()->Find(text->GetRecord());
  draw.pColumn = col_;
  draw.pItem = text;
  draw.rcItem = CRect(0, 0, 100, 60);
  draw.nTextAlign = DT_CENTER | DT_VCENTER;
  text->Draw(&draw);
  int top = -1, bottom = -1;
  // Finds the first and last row with a pixel that is not white. One such pixel settles a row,
  // hence the break out of the inner loop.
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 100; ++x)
      if (dc->GetPixel(x, y) != RGB(255, 255, 255)) {
        if (top < 0) top = y;
        bottom = y;
        break;
      }
  ::SelectObject(mem, old);
  ::DeleteObject(bmp);
  ::DeleteDC(mem);
  ::ReleaseDC(nullptr, screen);
  // Stops here when nothing was drawn, as the middle of -1 and -1 would say nothing about the
  // position.
  ASSERT_GE(top, 0) << "the text is drawn";
  // The tolerance accepts a middle from 27 to 35, around the row's own middle at 30; a line at the
  // top of the row would lie well above that.
  EXPECT_NEAR((top + bottom) / 2, 31, 4) << top << ".." << bottom;
}

TEST_F(CellRows, QuickReportTypesSortByTradeTypeThenSide) {
  // The order passes to the test record, which deletes it.
  auto order = [](int tt, int bs) {
    auto* o = new COrder;
    o->TT = tt;
    o->BS = bs;
    return o;
  };
  // Shown in the sorted order: other types first, then regular, fixed price, odd lot; buy first.
  std::vector<CQuickRecordItemType*> cells = {
      Add(new CQuickRecordItemType("a"), order(7, 'B')), Add(new CQuickRecordItemType("b"), order(0, 'B')),
      Add(new CQuickRecordItemType("c"), order(0, 'S')), Add(new CQuickRecordItemType("d"), order(2, 'B')),
      Add(new CQuickRecordItemType("e"), order(1, 'S'))};
  // Compares all 25 pairs in both directions, and each cell with itself. The list is in the
  // expected order, so the indices give the wanted sign. Trade type 2 stands before type 1: the
  // order is a ranking, not the numeric one.
  for (size_t i = 0; i < cells.size(); ++i)
    for (size_t j = 0; j < cells.size(); ++j)
      EXPECT_EQ(i < j ? -1 : i > j ? 1 : 0, cells[i]->Compare(col_, cells[j])) << i << " " << j;
  // This cell belongs to no record and so has no order to compare by.
  CQuickRecordItemType loose("x");
  EXPECT_EQ(0, loose.Compare(col_, cells[0]));  // no order: equal
}

// Layout needs no grid or painting, so these rows are built on their own and checked purely by
// their rectangles.
TEST_F(CellRows, ButtonRowsLayTheirButtonsOut) {
  const CRect cell(0, 0, 200, 20);
  // Buttons of 38 stand edge to edge: 0 to 38, 38 to 76, 76 to 114.
  CLombButtonRow plain(Buttons({{1, 0}, {2, 0}, {3, 0}}), 38);
  plain.Layout(cell);
  EXPECT_EQ(CRect(0, 0, 38, 20), plain.GetButton(0)->rc);
  EXPECT_EQ(CRect(38, 0, 76, 20), plain.GetButton(1)->rc);
  EXPECT_EQ(CRect(76, 0, 114, 20), plain.GetButton(2)->rc);

  // Each button fills 19 of its 38-pixel place, leaving a gap after it. The second has no picture
  // and does not move the position on, so the third gets the same rectangle.
  CLombSpacedButtonsItem spaced(Buttons({{1, 0}, {2, -1}, {3, 0}}), 38);
  spaced.Layout(cell);
  EXPECT_EQ(CRect(0, 0, 19, 20), spaced.GetButton(0)->rc);
  EXPECT_EQ(CRect(38, 0, 57, 20), spaced.GetButton(1)->rc);
  EXPECT_EQ(CRect(38, 0, 57, 20), spaced.GetButton(2)->rc);  // no picture before it: no advance

  CLombOptionalButtonsItem optional(Buttons({{1, 0}, {2, 0}, {3, 0}}), 38);
  // A hidden button gets an empty rectangle, and the next one moves up to the left edge.
  optional.SetButtonShown(0, FALSE);
  optional.Layout(cell);
  EXPECT_TRUE(optional.GetButton(0)->rc.IsRectEmpty());
  EXPECT_EQ(CRect(0, 0, 38, 20), optional.GetButton(1)->rc);
  optional.SetButtonShown(2, FALSE);
  optional.Layout(cell);
  EXPECT_EQ(cell, optional.GetButton(1)->rc);  // the one shown button takes the cell

  // The tooltip splits the cell evenly: 160 / 4 = 40 per button, so x = 45 falls in the second
  // slice. Going by the button width of 20 it would fall on the third button.
  CQuickRecItemButton quick(Buttons({{37293, 0}, {37287, 0}, {37289, 0}, {37288, 0}}), 20);
  CRect area;
  CString want;
  want.LoadString(37287);
  EXPECT_STREQ(want, quick.GetButtonTooltip(CRect(0, 0, 160, 20), CPoint(45, 5), &area));
  EXPECT_EQ(CRect(40, 0, 80, 20), area);  // the cell's slices, not the buttons' width
  // No tooltip beyond the cell's right edge, and none from a row without buttons.
  EXPECT_TRUE(quick.GetButtonTooltip(CRect(0, 0, 160, 20), CPoint(170, 5), &area).IsEmpty());
  EXPECT_TRUE(CQuickRecItemButton().GetButtonTooltip(CRect(0, 0, 160, 20), CPoint(5, 5), &area).IsEmpty());
}

TEST_F(CellRows, CommandButtonsStandSideBySideFromTheCellsLeftEdge) {
  auto* buttons = new CPtrArray;
  for (int id : {6901, 6902, 6903}) buttons->Add(MakeCellButton(id, "b"));
  // The insertion shifts the later buttons: they are now at indices 0, 2 and 3, while their places
  // on screen stay adjoining.
  buttons->InsertAt(1, static_cast<void*>(nullptr));  // an empty entry takes no place
  auto* row = Add(new CLombButtonsItem(buttons));
  Paint(row, CRect(0, 0, 200, 20));
  EXPECT_EQ(CRect(0, 0, 38, 20), row->GetButton(0)->rc);
  EXPECT_EQ(CRect(38, 0, 76, 20), row->GetButton(2)->rc);
  EXPECT_EQ(CRect(76, 0, 114, 20), row->GetButton(3)->rc);
  // x = 40 lies in the second visible button, 38 to 76, which is index 2 in the array and has id
  // 6902.
  row->OnMouseMove(kLombPressFlag, CPoint(40, 5), &grid_);
  EXPECT_TRUE(row->GetButton(2)->bPressed);
  auto click = Click(row, CPoint(40, 5), CRect(0, 0, 200, 20));
  row->OnClick(&click);
  ASSERT_EQ(1u, parent_->notes.size());
  EXPECT_EQ(CPoint(6902, 0), parent_->notes[0].second);
  EXPECT_FALSE(row->GetButton(2)->bPressed);
}

// A command button with a picture shows it from the grid's picture set inside its frame; one
// without a picture and caption shows only the button face there, one with a caption its text.
TEST_F(CellRows, ACommandButtonShowsItsPictureFromTheGridsSet) {
  // The three buttons differ only in content: picture 4, nothing, and a caption. They stand 38
  // pixels apart.
  auto* buttons = new CPtrArray;
  buttons->Add(MakeCellButton(6901, "", 4));
  buttons->Add(MakeCellButton(6902, ""));
  buttons->Add(MakeCellButton(6903, "OK"));
  auto* row = Add(new CLombButtonsItem(buttons));
  HDC screen = ::GetDC(nullptr);
  HDC mem = ::CreateCompatibleDC(screen);
  HBITMAP bmp = ::CreateCompatibleBitmap(screen, 200, 20);
  HGDIOBJ old = ::SelectObject(mem, bmp);
  XTP_REPORTRECORDITEM_DRAWARGS draw;
  draw.pDC = CDC::FromHandle(mem);
  draw.pControl = &grid_;
  draw.pRow = grid_.GetRows()->Find(row->GetRecord());
  draw.pColumn = col_;
  draw.pItem = row;
  draw.rcItem = CRect(0, 0, 200, 20);
  row->Draw(&draw);
  // Counts the pixels that differ from the button face inside the frame: 32 columns from left + 3
  // and rows 3 to 16. The margin keeps the frame's own lines out of the count.
  auto otherThanFace = [&](int left) {
    int n = 0;
    for (int x = left + 3; x < left + 35; ++x)
      for (int y = 3; y < 17; ++y) n += ::GetPixel(mem, x, y) != ::GetSysColor(COLOR_BTNFACE);
    return n;
  };
  EXPECT_GT(otherThanFace(0), 0) << "the picture";
  EXPECT_EQ(otherThanFace(38), 0) << "no picture, no caption";
  EXPECT_GT(otherThanFace(76), 0) << "no picture: the caption shows";
  ::SelectObject(mem, old);
  ::DeleteObject(bmp);
  ::DeleteDC(mem);
  ::ReleaseDC(nullptr, screen);
}

// A disabled button stays in its place drawn greyed (its picture blended into the face, its
// caption in the grey text colour) and takes no press or click, in every kind of button row.
TEST_F(CellRows, ADisabledButtonIsDrawnGreyedAndTakesNoClick) {
  HDC screen = ::GetDC(nullptr);
  HDC mem = ::CreateCompatibleDC(screen);
  HBITMAP bmp = ::CreateCompatibleBitmap(screen, 200, 20);
  HGDIOBJ old = ::SelectObject(mem, bmp);
  // Draws on a freshly whitened strip, so nothing from the cell drawn before it gets into the
  // comparison.
  auto draw = [&](CXTPReportRecordItem* cell) {
    XTP_REPORTRECORDITEM_DRAWARGS args;
    args.pDC = CDC::FromHandle(mem);
    args.pControl = &grid_;
    args.pRow = grid_.GetRows()->Find(cell->GetRecord());
    args.pColumn = col_;
    args.pItem = cell;
    args.rcItem = CRect(0, 0, 200, 20);
    ::PatBlt(mem, 0, 0, 200, 20, WHITENESS);
    cell->Draw(&args);
  };
  // Returns the colours of a strip of the given width, so two buttons of equal size can be
  // compared pixel by pixel.
  auto pixels = [&](int left, int width) {
    std::vector<COLORREF> out;
    for (int x = left; x < left + width; ++x)
      for (int y = 0; y < 20; ++y) out.push_back(::GetPixel(mem, x, y));
    return out;
  };
  // Two pairs with the same content side by side: the picture at indices 0 and 1, the caption at 2
  // and 3. The second of each pair is disabled, so a difference in pixels comes from that state.
  auto* buttons = new CPtrArray;
  buttons->Add(MakeCellButton(6901, "", 4));
  buttons->Add(MakeCellButton(6902, "", 4));
  buttons->Add(MakeCellButton(6903, "OK"));
  buttons->Add(MakeCellButton(6914, "OK"));
  auto* command = Add(new CLombButtonsItem(buttons));
  command->GetButton(1)->bEnabled = FALSE;
  command->GetButton(3)->bEnabled = FALSE;
  draw(command);
  EXPECT_NE(pixels(0, 38), pixels(38, 38)) << "the disabled picture is greyed";
  EXPECT_NE(pixels(76, 38), pixels(114, 38)) << "the disabled caption is greyed";
  // x = 40 lies in the disabled button at 38 to 76. Neither the press nor the click may have an
  // effect.
  command->OnMouseMove(kLombPressFlag, CPoint(40, 5), &grid_);
  EXPECT_FALSE(command->GetButton(1)->bPressed);
  auto click = Click(command, CPoint(40, 5), CRect(0, 0, 200, 20));
  command->OnClick(&click);
  EXPECT_TRUE(parent_->notes.empty());

  auto* point = Add(new CLombPointButtonsItem(Buttons({{6901, 4}, {6902, 4}}), 19));
  // These buttons are 19 wide, so the disabled one covers 19 to 38 and takes the point x = 25.
  point->GetButton(1)->bEnabled = FALSE;
  point->OnMouseMove(kLombPressFlag, CPoint(25, 5));
  parent_->notes.clear();
  draw(point);
  EXPECT_FALSE(point->GetButton(1)->bPressed);
  EXPECT_NE(pixels(0, 19), pixels(19, 19)) << "the disabled picture is greyed";
  // Drawing this kind of row sends a notification of its own, which must be cleared before the
  // clicks are counted.
  parent_->notes.clear();
  auto onDisabled = Click(point, CPoint(25, 5), CRect(0, 0, 200, 20));
  point->OnClick(&onDisabled);
  EXPECT_TRUE(parent_->notes.empty()) << "a click on the disabled button is reported to nobody";
  // The enabled neighbour reports, which shows that the silence before was due to the disabled
  // state.
  auto onEnabled = Click(point, CPoint(5, 5), CRect(0, 0, 200, 20));
  point->OnClick(&onEnabled);
  EXPECT_EQ(1u, parent_->notes.size());

  auto* text = Add(new CLombTextButtonsItem(Buttons({{6901, -1}, {6902, -1}}), 50));
  text->GetButton(0)->bEnabled = FALSE;
  // Painted first so that the buttons have their rectangles when the press arrives.
  Paint(text, CRect(0, 0, 200, 20));
  text->OnMouseMove(kLombPressFlag, CPoint(10, 5));
  EXPECT_FALSE(text->GetButton(0)->bPressed);
  text->GetButton(0)->bPressed = TRUE;  // held before it was disabled
  parent_->notes.clear();
  auto textClick = Click(text, CPoint(10, 5), CRect(0, 0, 200, 20));
  // The click sends nothing but still ends the press, so a button disabled while held does not
  // stay down.
  text->OnClick(&textClick);
  EXPECT_TRUE(parent_->notes.empty());
  EXPECT_FALSE(text->GetButton(0)->bPressed);
  ::SelectObject(mem, old);
  ::DeleteObject(bmp);
  ::DeleteDC(mem);
  ::ReleaseDC(nullptr, screen);
}

TEST_F(CellRows, ButtonRowsReportThePressedButtonsUntilTheOwnerTakesOne) {
  auto* row = Add(new CLombTextButtonsItem(Buttons({{6901, -1}, {6902, -1}, {6914, -1}}), 50));
  Paint(row, CRect(0, 0, 200, 20));
  EXPECT_EQ(CRect(50, 0, 100, 20), row->GetButton(1)->rc);
  // x = 60 presses the second button (50 to 100) and x = 110 the third (100 to 150); both stay
  // down together.
  row->OnMouseMove(kLombPressFlag, CPoint(60, 5));
  row->OnMouseMove(kLombPressFlag, CPoint(110, 5));  // the text row keeps the first press
  EXPECT_TRUE(row->GetButton(1)->bPressed);
  EXPECT_TRUE(row->GetButton(2)->bPressed);
  // A nonzero answer means the owner has taken the button, and the reporting stops there.
  parent_->buttonAnswer = 1;  // the owner takes the first
  // The click lies on the third button, yet the second is reported: the row goes through its
  // pressed buttons in order and not by the click point.
  auto click = Click(row, CPoint(110, 5), CRect(0, 0, 200, 20));
  row->OnClick(&click);
  ASSERT_EQ(1u, parent_->notes.size());
  EXPECT_EQ(CPoint(6902, 0), parent_->notes[0].second);
  EXPECT_TRUE(row->GetButton(2)->bPressed);  // not reported
  // The release mark clears the press that the click left standing.
  row->OnMouseMove(kLombReleaseFlag, CPoint(110, 5));
  EXPECT_FALSE(row->GetButton(2)->bPressed);

  auto* point = Add(new CLombPointButtonsItem(Buttons({{1, 0}, {2, 0}})));
  // This kind of row remembers the point of the press, and the click below resets it to (-1, -1).
  point->OnMouseMove(kLombPressFlag, CPoint(40, 5));
  EXPECT_EQ(CPoint(40, 5), point->GetPressPoint());
  parent_->notes.clear();
  Paint(point, CRect(0, 0, 200, 20));  // tells its owner first
  ASSERT_EQ(1u, parent_->notes.size());
  EXPECT_EQ(static_cast<int>(kNotifyCellPaint), parent_->notes[0].first);
  auto pointClick = Click(point, CPoint(41, 6), CRect(0, 0, 200, 20));
  point->OnClick(&pointClick);
  ASSERT_EQ(2u, parent_->notes.size());
  // Unlike the text row, which sends the button id, this one leaves it to the owner to work out
  // the button from the point.
  EXPECT_EQ(CPoint(41, 6), parent_->notes[1].second);  // the click point itself
  EXPECT_EQ(CPoint(-1, -1), point->GetPressPoint());
}

}  // namespace

namespace {

// Goes through the grid's own row and its tooltip hit test, where the layout test above asks the
// cell directly.
TEST_F(CellRows, TheGridsTooltipOfTheQuickReportButtonsIsTheButtonsSlice) {
  auto* cell = Add(new CQuickRecItemButton(Buttons({{37293, 0}, {37287, 0}, {37289, 0}, {37288, 0}}), 20));
  // Forces a paint now, because the cell's rectangle is read from the laid-out row right after it.
  grid_.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  CXTPReportRow* row = grid_.GetRows()->Find(cell->GetRecord());
  ASSERT_NE(row, nullptr);
  const CRect rc = row->GetItemRect(cell);
  ASSERT_FALSE(rc.IsRectEmpty());
  const int slice = rc.Width() / 4;
  TOOLINFOA info{};
  // The middle of the second slice, away from its edges, so a pixel lost in dividing the width by
  // 4 does not matter.
  const CPoint second(rc.left + slice + slice / 2, rc.CenterPoint().y);
  // The hit test returns the cell's address as the tool's id and fills in the slice and text, so
  // moving to another button changes the rectangle.
  EXPECT_EQ(reinterpret_cast<INT_PTR>(cell), row->OnToolHitTest(second, &info));
  EXPECT_EQ(CRect(rc.left + slice, rc.top, rc.left + 2 * slice, rc.bottom), CRect(info.rect));
  CString want;
  want.LoadString(37287);
  // Checked before the comparison, since the text pointer starts out null in the cleared
  // structure.
  ASSERT_NE(info.lpszText, nullptr);
  EXPECT_STREQ(want, info.lpszText);
}

}  // namespace

namespace {

// The grids' two image sets hold a picture per button image index (32, 32 x 16 and 16 x 16);
// the indices the rows use are drawn (the delete and send buttons, the buy and sell ones, the
// order rows' changes of quantity and price), the others are blank: nothing but the mask colour, which the set leaves transparent.
TEST(GridImages, TheButtonPicturesOfBothSizesAreDrawnForTheIndicesTheRowsUse) {
  const struct {
    BOOL small;
    CSize size;
  } sets[] = {{TRUE, CSize(16, 16)}, {FALSE, CSize(32, 16)}};
  for (const auto& set : sets) {
    // The set is shared and therefore not deleted by the test.
    CXTPImageManager* images = GetSharedImageManager(set.small);
    ASSERT_NE(images, nullptr);
    EXPECT_EQ(images->GetCount(), 32) << set.small;
    EXPECT_EQ(images->GetIconSize(), set.size) << set.small;
    HDC screen = ::GetDC(nullptr);
    CDC dc;
    dc.Attach(::CreateCompatibleDC(screen));
    HBITMAP bmp = ::CreateCompatibleBitmap(screen, set.size.cx, set.size.cy);
    ::ReleaseDC(nullptr, screen);
    HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), bmp);
    const COLORREF back = RGB(255, 255, 255);
    // Draws one picture on white and counts the pixels that changed. Transparent parts leave the
    // white, so a blank picture gives 0.
    auto inked = [&](int index) {
      dc.FillSolidRect(0, 0, set.size.cx, set.size.cy, back);
      images->Draw(&dc, index, CPoint(0, 0));
      int n = 0;
      for (int y = 0; y < set.size.cy; ++y)
        for (int x = 0; x < set.size.cx; ++x) n += dc.GetPixel(x, y) != back;
      return n;
    };
    // More than 10 changed pixels are asked for, so a few stray dots do not pass as a picture. The
    // loop ends with the blank indices, which must leave the white untouched.
    for (int index : {4, 5, 7, 8, 9, 10, 11, 12, 14, 29, 30}) EXPECT_GT(inked(index), 10) << "picture " << index << " of " << set.small;
    for (int index : {0, 6, 15, 16, 28, 31}) EXPECT_EQ(inked(index), 0) << "blank " << index << " of " << set.small;
    ::SelectObject(dc.GetSafeHdc(), old);
    ::DeleteObject(bmp);
    ::DeleteDC(dc.Detach());
  }
}

}  // namespace
