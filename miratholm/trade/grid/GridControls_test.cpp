// The grid's drop-down list that follows the mouse, a pick of an in-cell picker reaching the
// edited cell, the list header's look and the transparent static.
#include <gtest/gtest.h>

#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/CLombPicker.h"
#include "miratholm/trade/grid/CLombEditCells.h"
#include "miratholm/trade/grid/CLombInplaceList.h"
#include "miratholm/trade/grid/CLombReportCol.h"
#include "miratholm/trade/grid/CLombReportCtrl.h"
#include "miratholm/trade/grid/CListHeaderTheme.h"
#include "miratholm/trade/grid/CTransparentStatic.h"
#include "miratholm/trade/grid/TradeColors.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/user/input.h"
#include "platform/user/user_testutil.h"
#include "platform/xtp/CXTPReportColumn.h"
#include "platform/xtp/CXTPReportRecord.h"
#include "platform/xtp/CXTPReportRow.h"

namespace {

// Counting comes before the message goes on to CFrameWnd::WindowProc, so the frame still behaves
// as usual and a notice counts whatever the base class makes of it. The fields are running totals:
// a test reads a start value first, as with paints, or expects an exact total, as with values.
class CPaintCounter : public CFrameWnd {
 public:
  int values = 0, paints = 0;

 protected:
  LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override {
    if (msg == WM_NOTIFY && static_cast<int>(reinterpret_cast<NMHDR*>(l)->code) == (int)XTP_NM_REPORT_VALUECHANGED)
      ++values;
    if (msg == WM_PAINT) ++paints;
    return CFrameWnd::WindowProc(msg, w, l);
  }
};

class GridControls : public ::testing::Test {
 protected:
  void SetUp() override {
    DealMgrStart();
    parent_ = new CPaintCounter;
    ASSERT_TRUE(parent_->Create(nullptr, "Grid", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 600, 300)));
    ASSERT_TRUE(grid_.CreateControl(parent_, 6947, CRect(0, 0, 580, 280), 32, 16, 74, 0x50810115));
    col_ = new CLombReportCol;
    col_->Init(0, "c", 120, 0, -1, TRUE, DT_LEFT, TRUE, TRUE, FALSE);
    grid_.AddColumn(col_);
  }
  void TearDown() override {
    // The grid is a member of the fixture, so its window is destroyed by hand, before its
    // parent's. parent_ must not be used once its own window is destroyed, because the frame
    // object goes with it.
    grid_.DestroyWindow();
    parent_->DestroyWindow();
    usertest::Pump();
    DealMgrStop();
  }
  CPaintCounter* parent_ = nullptr;
  CLombReportCtrl grid_;
  CLombReportCol* col_ = nullptr;
};

TEST_F(GridControls, TheListTakesTheEntryUnderTheMouse) {
  for (const char* c : {"Cash", "Margin", "Short"}) col_->GetEditOptions()->AddConstraint(c, 0);
  auto* rec = new CXTPReportRecord;
  rec->AddItem(new CXTPReportRecordItemText("Cash"));
  grid_.AddRecord(rec);
  grid_.Populate();
  auto* list = dynamic_cast<CLombInplaceList*>(grid_.GetInplaceList());
  ASSERT_NE(nullptr, list);
  XTP_REPORTRECORDITEM_ARGS args(&grid_, grid_.GetRows()->GetAt(0), col_);
  args.pItem = rec->GetItem(0);
  list->Create(&args, CRect(0, 0, 120, 20));
  ASSERT_NE(nullptr, list->GetSafeHwnd());
  EXPECT_EQ(0, list->GetCurSel());
  CRect second;
  // The item rectangle comes back in the list's client coordinates, the same ones WM_MOUSEMOVE
  // carries, so no conversion is needed. The centre of entry 1 keeps the point off the border
  // between two entries.
  list->SendMessage(LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second));
  list->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(second.CenterPoint().x, second.CenterPoint().y));
  EXPECT_EQ(1, list->GetCurSel());
  EXPECT_EQ(-1, list->SelectAt(CPoint(second.left, second.top + 500)));  // below every entry
  EXPECT_EQ(1, list->GetCurSel());
  list->Close();
}

TEST_F(GridControls, APickedPriceReachesTheEditedCellSelected) {
  auto* rec = new CXTPReportRecord;
  auto* cell = new CLombRecItemEdit(585);
  rec->AddItem(cell);
  grid_.AddRecord(rec);
  grid_.Populate();
  grid_.AllowEdit(TRUE);
  usertest::Pump();
  XTP_REPORTRECORDITEM_ARGS args(&grid_, grid_.GetRows()->GetAt(0), col_);
  grid_.EditItem(&args);
  ASSERT_NE(nullptr, grid_.GetInplaceEdit()->GetItem());
  CLombPricePicker2 picker(&grid_, 0);
  // The entries run from the highest price down: 587, 586, 585, 584. Pick(1) is therefore 586, and
  // the later Pick(0) would be 587, which would show in the cell if a pick got through with no
  // editor open.
  picker.SetBest5BidAsk({"585", "584"}, {"586", "587"});
  picker.BuildEntries("585");
  ASSERT_TRUE(picker.Pick(1));  // 586
  EXPECT_EQ(586, cell->GetValue());
  EXPECT_EQ(1, parent_->values);
  EXPECT_STREQ("586", grid_.GetInplaceEdit()->GetEditText());
  // EM_GETSEL packs the selection's start in the low word and its end in the high one. 0 and 3
  // span the whole of "586", so the next key typed replaces the picked price.
  const LRESULT sel = grid_.GetInplaceEdit()->SendMessage(EM_GETSEL);
  EXPECT_EQ(0, LOWORD(sel));
  EXPECT_EQ(3, HIWORD(sel));
  EXPECT_FALSE(dynamic_cast<CLombInplaceEdit*>(grid_.GetInplaceEdit())->m_bPickerUpdate);
  // The same price picked again still reaches the owner: a pick is a change.
  ASSERT_TRUE(picker.Pick(1));
  EXPECT_EQ(2, parent_->values);
  grid_.EndEditing(TRUE);
  ASSERT_TRUE(picker.Pick(0));  // nothing edited: nothing changes
  EXPECT_EQ(586, cell->GetValue());
}

TEST_F(GridControls, APickedPriceOfASpinCellGoesThroughTheSpinTableEditor) {
  auto* rec = new CXTPReportRecord;
  auto* cell = new CLombRecItemComboSpin(585, 1);
  cell->SetButtonShown(FALSE);
  cell->SetSpinWithoutButton(TRUE);
  rec->AddItem(cell);
  grid_.AddRecord(rec);
  grid_.Populate();
  grid_.AllowEdit(TRUE);
  usertest::Pump();
  XTP_REPORTRECORDITEM_ARGS args(&grid_, grid_.GetRows()->GetAt(0), col_);
  grid_.EditItem(&args);
  ASSERT_EQ(cell, grid_.GetActiveItem()->pItem);
  ASSERT_NE(nullptr, grid_.GetTableSpin().GetSafeHwnd());
  CLombPricePicker2 picker(&grid_, 0);
  picker.SetUpDowmPricePreClose({"643.5", "527", "585"});
  picker.BuildEntries("585");
  ASSERT_TRUE(picker.Pick(0));  // the limit-up price
  EXPECT_EQ(643.5, cell->GetValue());
  EXPECT_EQ(643.5, grid_.GetTableSpin().GetValue());
  EXPECT_STREQ("643.5", grid_.GetInplaceEdit()->GetEditText());
  EXPECT_EQ(1, parent_->values);
  grid_.EndEditing(TRUE);
}

TEST(ListHeaderTheme, GradientBetweenAFrameLineAndTheBottomLine) {
  HDC screen = ::GetDC(nullptr);
  CDC dc;
  // Attach makes the CDC the owner of the handle, and its destructor would delete it. The end of
  // the test therefore detaches the handle and deletes it itself, after the old bitmap is back in
  // place, since a bitmap still selected into a DC cannot be deleted.
  dc.Attach(::CreateCompatibleDC(screen));
  // The bitmap is made from the screen DC: one made from the new memory DC would be monochrome,
  // and the gradient could not be read back.
  HBITMAP bmp = ::CreateCompatibleBitmap(screen, 100, 20);
  ::ReleaseDC(nullptr, screen);
  HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), bmp);
  CListHeaderTheme theme;
  EXPECT_EQ(4, theme.GetStyle());
  theme.DrawBackground(&dc, CRect(0, 0, 100, 20));
  EXPECT_EQ(::GetSysColor(COLOR_WINDOWFRAME), dc.GetPixel(50, 0));
  EXPECT_EQ(GetColor(34), dc.GetPixel(50, 19));
  const COLORREF middle = dc.GetPixel(50, 10);
  // The gradient runs from top to bottom, so the pixels of row 10 share one colour. Column 49 is
  // the last one inside the 50 pixel wide rectangle, where a divider would show, and it must still
  // equal the colour read at column 50.
  theme.DrawDivider(&dc, CRect(0, 0, 50, 20));  // no dividers
  EXPECT_EQ(middle, dc.GetPixel(49, 10));
  ::SelectObject(dc.GetSafeHdc(), old);
  ::DeleteObject(bmp);
  ::DeleteDC(dc.Detach());
}

TEST(TransparentStatic, NewTextRepaintsTheParentUnderItAndDrawsWithoutABrush) {
  auto* frame = new CPaintCounter;  // a frame deletes itself with its window
  CPaintCounter& parent = *frame;
  ASSERT_TRUE(parent.Create(nullptr, "P", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 300, 100)));
  CTransparentStatic label;
  EXPECT_FALSE(label.SetTextAndRedraw("x"));  // no window yet
  ASSERT_TRUE(label.Create("a long account text", WS_CHILD | WS_VISIBLE, CRect(10, 10, 210, 30), &parent, 5));
  usertest::Pump();
  const int before = parent.paints;
  ASSERT_TRUE(label.SetTextAndRedraw("short"));
  EXPECT_GT(parent.paints, before);  // at once, not at the next pump
  CString text;
  label.GetWindowText(text);
  EXPECT_STREQ("short", text);

  label.SetTextColor(RGB(1, 2, 3));
  HDC screen = ::GetDC(nullptr);
  HDC mem = ::CreateCompatibleDC(screen);
  ::ReleaseDC(nullptr, screen);
  // The frame passes the colour request back to the label, which sets up the given DC and answers
  // with a brush. The null brush paints nothing, so the parent's picture shows through; being a
  // stock object, it is not deleted.
  const LRESULT brush = parent.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(mem),
                                           reinterpret_cast<LPARAM>(label.GetSafeHwnd()));
  EXPECT_EQ(reinterpret_cast<LRESULT>(::GetStockObject(NULL_BRUSH)), brush);
  EXPECT_EQ(TRANSPARENT, ::GetBkMode(mem));
  EXPECT_EQ(RGB(1, 2, 3), ::GetTextColor(mem));
  ::DeleteDC(mem);
  label.DestroyWindow();
  parent.DestroyWindow();
  usertest::Pump();
}

}  // namespace

TEST_F(GridControls, AComboPressedOnItsButtonDropsItsListWithoutASecondClick) {
  for (const char* c : {"Cash", "Margin"}) col_->GetEditOptions()->AddConstraint(c, 0);
  col_->GetEditOptions()->AddComboButton();
  auto* rec = new CXTPReportRecord;
  auto* cell = new CLombRecItemComboOT(0);
  rec->AddItem(cell);
  grid_.AddRecord(rec);
  grid_.Populate();
  grid_.AllowEdit(TRUE);
  usertest::Pump();
  XTP_REPORTRECORDITEM_ARGS args(&grid_, grid_.GetRows()->GetAt(0), col_);
  const auto listOpen = [&] { return grid_.GetInplaceList()->GetSafeHwnd() != nullptr; };
  // A press beside the button: an ordinary edit, the list stays shut.
  grid_.EditItem(&args);
  ASSERT_EQ(cell, grid_.GetActiveItem()->pItem);
  usertest::Pump();
  EXPECT_FALSE(listOpen());
  CRect onScreen;
  grid_.GetInplaceButton(XTP_ID_REPORT_COMBOBUTTON)->GetWindowRect(&onScreen);
  grid_.EndEditing(TRUE);
  // The press on the button drops the list by a click of the primary button under the pointer,
  // which is the physical right one while the buttons are swapped.
  for (const BOOL swapped : {FALSE, TRUE}) {
    SCOPED_TRACE(swapped ? "swapped buttons" : "usual buttons");
    ::SwapMouseButton(swapped);
    // The drop is made by a click that lands where the pointer stands, so the pointer has to be
    // over the button first. The place was read during the earlier edit, while the button's window
    // was there.
    ASSERT_TRUE(::SetCursorPos(onScreen.CenterPoint().x, onScreen.CenterPoint().y));
    usertest::Pump();
    cell->SetButtonRect(CRect(104, 0, 121, 20));
    cell->OnMouseMove(kLombPressFlag, CPoint(110, 5));
    ASSERT_TRUE(cell->IsDropPending());
    grid_.EditItem(&args);
    // EditItem uses up the pending mark that the press at x 110, inside 104 to 121, has set. The
    // open list is checked after the following Pump, because the click that drops it travels
    // through the message queue.
    EXPECT_FALSE(cell->IsDropPending());
    usertest::Pump();
    EXPECT_TRUE(listOpen());
    grid_.EndEditing(TRUE);
    usertest::Pump();
  }
  ::SwapMouseButton(FALSE);
  // A hidden button stays hidden while the cell is edited.
  cell->SetButtonShown(FALSE);
  grid_.EditItem(&args);
  // A hidden button is still handed out as an object, so a caller cannot tell by null; the
  // visibility of its window is what counts.
  CXTPReportInplaceButton* drop = grid_.GetInplaceButton(XTP_ID_REPORT_COMBOBUTTON);
  ASSERT_NE(nullptr, drop);
  EXPECT_FALSE(drop->IsWindowVisible());
  grid_.EndEditing(TRUE);
}
