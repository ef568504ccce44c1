// The report-mode list view and its header driven by injected clicks, drags and keys: sorting by
// a column click, check boxes, selection with its notifications and refusals, hit tests, item
// and column messages, owner data, and the framework wrappers.
#include "platform/controls/controls.h"

#include "platform/mfc/afxcmn.h"
#include "platform/controls/controls_testutil.h"

using namespace ctltest;

namespace {

// One item-change notification cut down to the values the tests compare. The defaulted equality
// lets whole vectors be matched, so the number and order of changes are checked as well as their
// contents.
struct Change {
  int item;
  UINT oldState, newState;
  bool operator==(const Change&) const = default;
};
// gtest finds this operator through the argument's namespace and uses it to print a failed
// comparison. States print in hex, and the stream goes back to decimal so that later numbers are
// not affected.
std::ostream& operator<<(std::ostream& o, const Change& c) {
  return o << "{" << c.item << ",0x" << std::hex << c.oldState << "->0x" << c.newState << std::dec << "}";
}

// Fixture for one list view. A test calls MakeList first, because Fill and the other helpers all
// go through w_; Record comes after the setup whose notifications should not be counted.
class ListTest : public ControlTest {
 protected:
  // The hook lambdas hold references to locals of the test body, which are gone by now. The hook
  // is removed first so that no message sent during the base teardown can run one of them.
  void TearDown() override {
    usertest::SetHook(nullptr);
    ControlTest::TearDown();
  }
  HWND MakeList(DWORD style = 0, DWORD ex = 0) {
    list_ = Make(WC_LISTVIEW, "", LVS_REPORT | WS_TABSTOP | style, {10, 10, 310, 210}, 100);
    // A mask of 0 in wParam applies all the bits in lParam rather than a chosen subset.
    if (ex) SendMessageA(list_, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, ex);
    // The cast is unchecked: it relies on FromHandle returning a CListCtrl object for a list view
    // window.
    w_ = static_cast<CListCtrl*>(CWnd::FromHandle(list_));
    return list_;
  }
  // Columns "Name" (80) and "Qty" (60); rows name/qty with item data = qty.
  void Fill(std::vector<std::pair<const char*, int>> rows) {
    // The widths matter to the callers: column 0 covers x from 0 to 80 and column 1 from 80 to
    // 140, and several tests click or measure by those numbers.
    w_->InsertColumn(0, "Name", LVCFMT_LEFT, 80);
    w_->InsertColumn(1, "Qty", LVCFMT_RIGHT, 60);
    for (const auto& [name, qty] : rows) {
      // The index returned by the insert is used for the second column and the item data, so both
      // land on the row just added.
      int i = w_->InsertItem(w_->GetItemCount(), name);
      w_->SetItemText(i, 1, std::to_string(qty).c_str());
      w_->SetItemData(i, static_cast<DWORD_PTR>(qty));
    }
  }
  std::string Names() {
    std::string s;
    for (int i = 0; i < w_->GetItemCount(); ++i) s += std::string(w_->GetItemText(i, 0)) + " ";
    return s;
  }
  // Gives the selected indices in ascending order, each followed by a space: rows 2 and 3 read "2
  // 3 ", and no selection reads "". GetNextSelectedItem moves p forward and leaves it null after
  // the last one, which ends the loop.
  std::string Selected() {
    std::string s;
    POSITION p = w_->GetFirstSelectedItemPosition();
    while (p) s += std::to_string(w_->GetNextSelectedItem(p)) + " ";
    return s;
  }
  POINT CellCenter(int item, int sub) {
    CRect r;
    EXPECT_TRUE(w_->GetSubItemRect(item, sub, LVIR_LABEL, r));
    // Only y is the middle. x lies 4 pixels inside the left edge, so the point is on the cell
    // however wide the column is.
    return {r.left + 4, (r.top + r.bottom) / 2};
  }
  // Records state changes; answers[code] is what the parent answers to that notification.
  void Record(std::map<UINT, LRESULT> answers = {}) {
    // Each call starts from empty lists, so a test can call Record again to check the next action
    // by itself.
    changing_.clear();
    changed_.clear();
    codes_.clear();
    usertest::SetHook([this, answers](HWND, UINT m, WPARAM, LPARAM lp, LRESULT* r) {
      if (m != WM_NOTIFY) return false;
      auto* hdr = reinterpret_cast<NMHDR*>(lp);
      // Drawing and focus notifications depend on when the window paints or gains focus. Leaving
      // them out, unanswered, keeps exact comparisons of codes_ stable.
      if (hdr->code == NM_CUSTOMDRAW || hdr->code == NM_SETFOCUS || hdr->code == NM_KILLFOCUS) return false;
      codes_.push_back(hdr->code);
      // The pointer is cast before the code is known, but list fields are read only under the
      // three codes that carry an NMLISTVIEW.
      auto* nm = reinterpret_cast<NMLISTVIEW*>(lp);
      if (hdr->code == LVN_ITEMCHANGING) changing_.push_back({nm->iItem, nm->uOldState, nm->uNewState});
      if (hdr->code == LVN_ITEMCHANGED) changed_.push_back({nm->iItem, nm->uOldState, nm->uNewState});
      if (hdr->code == LVN_COLUMNCLICK) column_ = nm->iSubItem;
      auto it = answers.find(hdr->code);
      // False lets the notification take its usual course; true makes the mapped value the
      // parent's answer.
      if (it == answers.end()) return false;
      *r = it->second;
      return true;
    });
  }

  HWND list_ = nullptr;
  CListCtrl* w_ = nullptr;
  std::vector<Change> changing_, changed_;
  std::vector<UINT> codes_;
  int column_ = -1;
};

// a and b are item data, which Fill sets to the quantity, and the third argument is the value
// handed to SortItems. For 30 and 10 the difference is 20, so 30 goes after 10 when ascending and
// before it otherwise.
int CALLBACK ByQty(LPARAM a, LPARAM b, LPARAM ascending) {
  int d = static_cast<int>(a) - static_cast<int>(b);
  return ascending ? d : -d;
}

TEST_F(ListTest, ColumnClickSortsByCallback) {
  MakeList();
  Fill({{"pear", 30}, {"apple", 10}, {"fig", 20}});
  // Captured by reference and flipped after each sort, so the first click sorts upwards and the
  // second downwards.
  bool ascending = true;
  usertest::SetHook([&](HWND, UINT m, WPARAM, LPARAM lp, LRESULT*) {
    if (m == WM_NOTIFY && reinterpret_cast<NMHDR*>(lp)->code == LVN_COLUMNCLICK) {
      EXPECT_EQ(reinterpret_cast<NMLISTVIEW*>(lp)->iSubItem, 1);
      EXPECT_EQ(reinterpret_cast<NMLISTVIEW*>(lp)->iItem, -1);
      w_->SortItems(ByQty, ascending);
      ascending = !ascending;
    }
    return false;
  });
  // Marks "pear", the row with quantity 30. Ascending order is 10, 20, 30, so its selection and
  // focus must turn up at index 2.
  w_->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  HWND header = w_->GetHeaderCtrl()->m_hWnd;
  RECT qty;
  // The rectangle is in the header's own client coordinates, which is why the clicks go to the
  // header window and not to the list.
  ASSERT_TRUE(SendMessageA(header, HDM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&qty)));
  Click(header, (qty.left + qty.right) / 2, (qty.top + qty.bottom) / 2);
  EXPECT_EQ(Names(), "apple fig pear ");
  EXPECT_EQ(Selected(), "2 ") << "the selection travels with its item";
  EXPECT_EQ(w_->GetNextItem(-1, LVNI_FOCUSED), 2);
  Click(header, (qty.left + qty.right) / 2, (qty.top + qty.bottom) / 2);
  EXPECT_EQ(Names(), "pear fig apple ");
  EXPECT_EQ(std::string(w_->GetItemText(0, 1)), "30") << "subitems move with their rows";
}

// Here i1 and i2 are row indices, not item data, and the last argument carries the control. The
// temporary strings live until the whole return expression is done, so strcmp may read both.
int CALLBACK ByTextAt(LPARAM i1, LPARAM i2, LPARAM list) {
  auto* w = reinterpret_cast<CListCtrl*>(list);
  return strcmp(w->GetItemText(static_cast<int>(i1), 0), w->GetItemText(static_cast<int>(i2), 0));
}

// The callback reads rows from the control while the sort is running. That gives "a b c d" only if
// each row keeps its old index until all comparisons are finished; a row moved early would make an
// index name another text.
TEST_F(ListTest, SortByIndexSeesTheItemsWhereTheyStood) {
  MakeList();
  Fill({{"c", 1}, {"a", 2}, {"d", 3}, {"b", 4}});
  EXPECT_TRUE(w_->SortItemsEx(ByTextAt, reinterpret_cast<DWORD_PTR>(w_)));
  EXPECT_EQ(Names(), "a b c d ");
}

TEST_F(ListTest, CheckBoxesToggleWithItemChanged) {
  MakeList(0, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
  Fill({{"one", 1}, {"two", 2}});
  EXPECT_FALSE(w_->GetCheck(0));
  // State image 0 takes the box away altogether. SetCheck below has to bring it back with the
  // unchecked image, which the later Space key step on this row depends on.
  EXPECT_TRUE(w_->SetItemState(0, 0, LVIS_STATEIMAGEMASK));
  EXPECT_FALSE(w_->GetCheck(0)) << "no check box reads as unchecked";
  EXPECT_TRUE(w_->SetCheck(0, FALSE));
  CRect row;
  ASSERT_TRUE(w_->GetItemRect(1, &row, LVIR_BOUNDS));
  LVHITTESTINFO ht = {};
  // Six pixels from the row's left edge is on the box, ahead of the label. The same point is used
  // again for both clicks.
  ht.pt = {row.left + 6, (row.top + row.bottom) / 2};
  EXPECT_EQ(w_->HitTest(&ht), 1);
  EXPECT_EQ(ht.flags, static_cast<UINT>(LVHT_ONITEMSTATEICON));
  Record();
  Click(list_, ht.pt.x, ht.pt.y);
  EXPECT_TRUE(w_->GetCheck(1));
  // State images sit in bits 12 to 15, so unchecked is 0x1000 and checked is 0x2000; the click
  // must report exactly one change, 0x1000 to 0x2000.
  const UINT unchecked = INDEXTOSTATEIMAGEMASK(1), checked = INDEXTOSTATEIMAGEMASK(2);
  EXPECT_EQ(changed_, (std::vector<Change>{{1, unchecked, checked}}));
  EXPECT_EQ(Selected(), "") << "the box does not select";
  // Space acts on the focused row. Focus is moved before Record so that this change is not among
  // those compared below.
  w_->SetItemState(0, LVIS_FOCUSED, LVIS_FOCUSED);
  Record();
  Press(VK_SPACE, " ");
  EXPECT_TRUE(w_->GetCheck(0));
  // The notification carries the full state, not just the bits that changed, so the focus bit
  // appears on both sides: 0x1001 to 0x2001.
  EXPECT_EQ(changed_, (std::vector<Change>{{0, unchecked | LVIS_FOCUSED, checked | LVIS_FOCUSED}}));
  // A parent that refuses keeps the box as it was.
  Record({{LVN_ITEMCHANGING, TRUE}});
  // Row 1 was checked by the first click, so an accepted click would uncheck it. The refusal must
  // leave one question asked and no change reported.
  Click(list_, ht.pt.x, ht.pt.y);
  EXPECT_TRUE(w_->GetCheck(1));
  EXPECT_TRUE(changed_.empty());
  EXPECT_EQ(changing_.size(), 1u);
}

TEST_F(ListTest, ClicksAndKeysSelectWithNotifications) {
  MakeList(LVS_SHOWSELALWAYS, LVS_EX_FULLROWSELECT);
  Fill({{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}, {"e", 5}});
  SetFocus(list_);
  Record();
  // The point is in the second column. It selects the row only because of the full-row style.
  POINT p = CellCenter(1, 1);
  Click(list_, p.x, p.y);
  // Selection and focus arrive together as a single change from 0 to 3, not as two notifications.
  EXPECT_EQ(changed_, (std::vector<Change>{{1, 0, LVIS_SELECTED | LVIS_FOCUSED}}));
  EXPECT_EQ(codes_.back(), static_cast<UINT>(NM_CLICK)) << "NM_CLICK follows the selection";
  struct Step {
    UINT modifier;  // 0, VK_SHIFT or VK_CONTROL held
    UINT vk;
    const char* selected;
    int focus;
  };
  // Each step starts from the state the one before it left, so the order cannot be changed. After
  // Down, row 2 is the mark: Shift+Down gives 2 3, and two Shift+Ups shrink it to 2 and then
  // extend it upwards to 1 2. Ctrl+Up moves only the focus, from 4 to 3, and Ctrl+Space then adds
  // row 3 to the selection.
  const Step steps[] = {
      {0, VK_DOWN, "2 ", 2},          {VK_SHIFT, VK_DOWN, "2 3 ", 3}, {VK_SHIFT, VK_UP, "2 ", 2},
      {VK_SHIFT, VK_UP, "1 2 ", 1},   {0, VK_END, "4 ", 4},           {VK_CONTROL, VK_UP, "4 ", 3},
      {VK_CONTROL, VK_SPACE, "3 4 ", 3}, {0, VK_HOME, "0 ", 0},
  };
  for (const Step& s : steps) {
    if (s.modifier) Chord(s.modifier, s.vk, s.vk == VK_SPACE ? " " : nullptr);
    else Press(s.vk);
    EXPECT_EQ(Selected(), s.selected) << "key " << s.vk << " with " << s.modifier;
    EXPECT_EQ(w_->GetNextItem(-1, LVNI_FOCUSED), s.focus) << "key " << s.vk << " with " << s.modifier;
  }
  // Ctrl+click adds, Shift+click extends from the mark, a plain click on nothing clears.
  Key(VK_CONTROL, true);
  p = CellCenter(2, 0);
  POINT s = ScreenOf(list_, p.x, p.y);
  // Injection takes screen coordinates, hence ScreenOf. The messages are pumped before Control is
  // released, so the click is handled while the key is still down.
  UserInjectMouse(s.x, s.y, USER_MOUSE_LDOWN, 0, 0, NextTime());
  UserInjectMouse(s.x, s.y, USER_MOUSE_LUP, 0, 0, NextTime(10));
  usertest::Pump();
  Key(VK_CONTROL, false);
  EXPECT_EQ(Selected(), "0 2 ");
  RECT client;
  GetClientRect(list_, &client);
  // This corner is right of the last column and below the fifth row, so it hits no item.
  Click(list_, client.right - 5, client.bottom - 5);
  EXPECT_EQ(Selected(), "");
  // Typing jumps to the item whose text starts so.
  Press('D', "d");
  EXPECT_EQ(Selected(), "3 ");
}

TEST_F(ListTest, SingleSelectionAndRefusedChanges) {
  MakeList(LVS_SINGLESEL);
  Fill({{"a", 1}, {"b", 2}, {"c", 3}});
  // Done before Record, so the first recorded change is row 0 losing its selection.
  w_->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  Record();
  w_->SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
  EXPECT_EQ(Selected(), "2 ");
  // The old row is cleared before the new one is set, so a parent following the notifications does
  // not see two rows selected at once.
  EXPECT_EQ(changed_, (std::vector<Change>{{0, LVIS_SELECTED, 0}, {2, 0, LVIS_SELECTED}}));
  // A summary row whose parent refuses every change can never be selected.
  Record({{LVN_ITEMCHANGING, TRUE}});
  EXPECT_FALSE(w_->SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED));
  POINT p = CellCenter(1, 0);
  // The refusal has to hold for mouse input as well as for the direct call above.
  Click(list_, p.x, p.y);
  EXPECT_EQ(w_->GetItemState(1, LVIS_SELECTED | LVIS_FOCUSED), 0u);
  EXPECT_TRUE(changed_.empty());
}

TEST_F(ListTest, HeaderDragResizesAColumn) {
  MakeList();
  Fill({{"a", 1}});
  HWND header = w_->GetHeaderCtrl()->m_hWnd;
  std::vector<UINT> hdn;
  std::vector<int> widths;
  usertest::SetHook([&](HWND, UINT m, WPARAM, LPARAM lp, LRESULT*) {
    if (m != WM_NOTIFY) return false;
    auto* nm = reinterpret_cast<NMHEADERA*>(lp);
    // The sender is checked before pitem is touched, because notifications from other windows
    // carry different structures behind the same NMHDR start.
    if (nm->hdr.hwndFrom != header) return false;
    hdn.push_back(nm->hdr.code);
    if (nm->hdr.code == HDN_ITEMCHANGEDA) widths.push_back(nm->pitem->cxy);
    return false;
  });
  RECT name;
  ASSERT_TRUE(SendMessageA(header, HDM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&name)));
  int y = (name.top + name.bottom) / 2;
  HDHITTESTINFO ht = {};
  // One pixel left of the edge at 80, that is x = 79, still counts as the divider of item 0.
  ht.pt = {name.right - 1, y};
  EXPECT_EQ(SendMessageA(header, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&ht)), 0);
  EXPECT_EQ(ht.flags, static_cast<UINT>(HHT_ONDIVIDER));
  // The width follows the distance from the press: 80 + (x - 79). Moving to 100 gives 101 and
  // moving to 119 gives 120, and each move takes effect at once, so both widths are reported.
  Mouse(header, name.right - 1, y, USER_MOUSE_LDOWN);
  Mouse(header, name.right + 20, y, USER_MOUSE_MOVE, 10);
  Mouse(header, name.right + 39, y, USER_MOUSE_MOVE, 10);
  Mouse(header, name.right + 39, y, USER_MOUSE_LUP, 10);
  EXPECT_EQ(w_->GetColumnWidth(0), 120);
  EXPECT_EQ(widths, (std::vector<int>{101, 120}));
  // Guards the front and back reads below. Only the ends of the sequence are fixed here, since the
  // width changes are reported in between.
  ASSERT_GE(hdn.size(), 2u);
  EXPECT_EQ(hdn.front(), static_cast<UINT>(HDN_BEGINTRACKA));
  EXPECT_EQ(hdn.back(), static_cast<UINT>(HDN_ENDTRACKA));
  CRect cell;
  ASSERT_TRUE(w_->GetSubItemRect(0, 1, LVIR_BOUNDS, cell));
  EXPECT_EQ(cell.left, 120) << "the second column starts where the first now ends";
  // A refused begin leaves the width alone.
  usertest::SetHook([&](HWND, UINT m, WPARAM, LPARAM lp, LRESULT* r) {
    if (m == WM_NOTIFY && reinterpret_cast<NMHDR*>(lp)->code == HDN_BEGINTRACKA) {
      *r = TRUE;
      return true;
    }
    return false;
  });
  // The divider has moved to 120, so the press is at 119. If tracking had begun, releasing at 160
  // would have left a width of 161.
  Mouse(header, 119, y, USER_MOUSE_LDOWN);
  Mouse(header, 160, y, USER_MOUSE_MOVE, 10);
  Mouse(header, 160, y, USER_MOUSE_LUP, 10);
  EXPECT_EQ(w_->GetColumnWidth(0), 120);
}

TEST_F(ListTest, HeaderWithoutFullDragTracksThenChangesOnceAndDoubleClicksTheDivider) {
  // HDS_FULLDRAG is left out, so a drag only reports the width it would give and applies it on
  // release.
  HWND header = Make(WC_HEADER, "", HDS_BUTTONS, {0, 0, 300, 20}, 7);
  HDITEMA hi = {};
  hi.mask = HDI_TEXT | HDI_WIDTH;
  hi.pszText = const_cast<char*>("Code");
  hi.cxy = 50;
  SendMessageA(header, HDM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&hi));
  SendMessageA(header, HDM_INSERTITEMA, 1, reinterpret_cast<LPARAM>(&hi));
  std::vector<std::pair<UINT, int>> seen;  // code, width carried (or -1)
  usertest::SetHook([&](HWND, UINT m, WPARAM, LPARAM lp, LRESULT*) {
    if (m != WM_NOTIFY) return false;
    auto* nm = reinterpret_cast<NMHEADERA*>(lp);
    // pitem may be null, as it is for the divider double click, and -1 stands for that.
    seen.push_back({nm->hdr.code, nm->pitem ? nm->pitem->cxy : -1});
    return false;
  });
  // The press is right on the edge at 50, so the offset is zero and each pointer position equals
  // the width: 60, then 70.
  Mouse(header, 50, 10, USER_MOUSE_LDOWN);
  Mouse(header, 60, 10, USER_MOUSE_MOVE, 10);
  Mouse(header, 70, 10, USER_MOUSE_MOVE, 10);
  HDITEMA got = {};
  got.mask = HDI_WIDTH;
  SendMessageA(header, HDM_GETITEMA, 0, reinterpret_cast<LPARAM>(&got));
  EXPECT_EQ(got.cxy, 50) << "the width holds while tracking";
  Mouse(header, 70, 10, USER_MOUSE_LUP, 10);
  SendMessageA(header, HDM_GETITEMA, 0, reinterpret_cast<LPARAM>(&got));
  EXPECT_EQ(got.cxy, 70);
  using P = std::pair<UINT, int>;
  // Tracking ends before the item changes, and the two moves lead to a single changing and changed
  // pair with the final width.
  EXPECT_EQ(seen, (std::vector<P>{{HDN_BEGINTRACKA, 50}, {HDN_TRACKA, 60}, {HDN_TRACKA, 70}, {HDN_ENDTRACKA, 70},
                                  {HDN_ITEMCHANGINGA, 70}, {HDN_ITEMCHANGEDA, 70}}));
  seen.clear();
  // The divider is now at 70. Only the last notification is checked, because the presses of a
  // double click can bring tracking notifications first.
  DoubleClick(header, 70, 10);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back(), (P{HDN_DIVIDERDBLCLICKA, -1}));
}

TEST_F(ListTest, HeaderItemsLayoutAndSortArrows) {
  HWND header = Make(WC_HEADER, "", HDS_BUTTONS, {0, 0, 300, 20}, 7);
  CHeaderCtrl* hw = static_cast<CHeaderCtrl*>(CWnd::FromHandle(header));
  ASSERT_TRUE(hw->IsKindOf(RUNTIME_CLASS(CHeaderCtrl)));
  HDITEMA hi = {};
  hi.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
  hi.pszText = const_cast<char*>("Price");
  hi.cxy = 70;
  hi.fmt = HDF_STRING | HDF_RIGHT;
  EXPECT_EQ(hw->InsertItem(5, &hi), 0) << "a position past the end appends";
  hi.pszText = const_cast<char*>("Code");
  // Inserting at 0 pushes "Price" to index 1, where the calls below look for it.
  EXPECT_EQ(hw->InsertItem(0, &hi), 0);
  EXPECT_EQ(hw->GetItemCount(), 2);
  char buf[16];
  HDITEMA got = {};
  got.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
  got.pszText = buf;
  // Room for three characters including the terminator, so "Price" comes back as "Pr".
  got.cchTextMax = 3;
  ASSERT_TRUE(hw->GetItem(1, &got));
  EXPECT_STREQ(buf, "Pr") << "texts are cut to the caller's buffer";
  EXPECT_EQ(got.cxy, 70);
  // With only the format in the mask, text and width must stay as they were; the rectangle check
  // below still relies on a width of 70.
  got.mask = HDI_FORMAT;
  got.fmt = HDF_STRING | HDF_SORTUP;
  EXPECT_TRUE(hw->SetItem(1, &got));
  HDITEMA fmt = {};
  fmt.mask = HDI_FORMAT;
  hw->GetItem(1, &fmt);
  EXPECT_EQ(fmt.fmt & (HDF_SORTUP | HDF_SORTDOWN), HDF_SORTUP);
  CRect r;
  ASSERT_TRUE(hw->GetItemRect(1, &r));
  // Both items are 70 wide, so item 1 runs from 70 to 140.
  EXPECT_EQ(r.left, 70);
  EXPECT_EQ(r.right, 140);
  EXPECT_FALSE(hw->GetItemRect(2, &r));
  RECT area = {0, 0, 300, 200};
  WINDOWPOS wp = {};
  HDLAYOUT hl = {&area, &wp};
  // Layout works on both structures: it puts the header's placement into wp and lowers the top of
  // area by the height it takes.
  ASSERT_TRUE(hw->Layout(&hl));
  EXPECT_GT(wp.cy, 10);
  EXPECT_EQ(area.top, wp.cy) << "the rows start under the header";
  // "Price" becomes item 0 and covers x from 0 to 70, so the click at 30 below must report index
  // 0.
  EXPECT_TRUE(hw->DeleteItem(0));
  EXPECT_FALSE(hw->DeleteItem(3));
  // A click on an item reaches the parent as HDN_ITEMCLICK.
  std::vector<int> clicked;
  usertest::SetHook([&](HWND, UINT m, WPARAM, LPARAM lp, LRESULT*) {
    if (m == WM_NOTIFY && reinterpret_cast<NMHDR*>(lp)->code == HDN_ITEMCLICKA)
      clicked.push_back(reinterpret_cast<NMHEADERA*>(lp)->iItem);
    return false;
  });
  Click(header, 30, 10);
  EXPECT_EQ(clicked, std::vector<int>{0});
}

TEST_F(ListTest, ItemsColumnsAndFinding) {
  MakeList();
  Fill({{"Alpha", 1}, {"beta", 2}, {"Gamma", 3}});
  w_->InsertColumn(1, "Mid", LVCFMT_LEFT, 40);
  EXPECT_EQ(std::string(w_->GetItemText(0, 2)), "1") << "subitems move right with a column inserted before them";
  EXPECT_EQ(std::string(w_->GetItemText(0, 1)), "");
  EXPECT_TRUE(w_->DeleteColumn(1));
  EXPECT_EQ(std::string(w_->GetItemText(0, 1)), "1");
  char col[16];
  LVCOLUMNA c = {};
  c.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
  c.pszText = col;
  c.cchTextMax = sizeof col;
  ASSERT_TRUE(w_->GetColumn(1, &c));
  EXPECT_STREQ(col, "Qty");
  EXPECT_EQ(c.fmt, LVCFMT_RIGHT);
  // start is the index the search begins after, with -1 meaning from the top. Row 1 is therefore
  // not found from start 1 unless LVFI_WRAP brings the search round to it. Text matches without
  // regard to case, and LVFI_PARAM compares the item data, so 3 finds the row with quantity 3.
  struct FindCase {
    UINT flags;
    const char* text;
    LPARAM param;
    int start;
    int found;
  };
  const FindCase cases[] = {
      {LVFI_STRING, "BETA", 0, -1, 1}, {LVFI_PARTIAL | LVFI_STRING, "ga", 0, -1, 2},
      {LVFI_STRING, "beta", 0, 1, -1}, {LVFI_STRING | LVFI_WRAP, "beta", 0, 1, 1},
      {LVFI_PARAM, nullptr, 3, -1, 2}, {LVFI_STRING, "delta", 0, -1, -1},
  };
  for (const FindCase& f : cases) {
    LVFINDINFOA fi = {};
    fi.flags = f.flags;
    fi.psz = f.text;
    fi.lParam = f.param;
    EXPECT_EQ(w_->FindItem(&fi, f.start), f.found) << (f.text ? f.text : "param");
  }
  // 700 characters must come back whole, so neither storing nor reading may stop at a short fixed
  // buffer.
  std::string longText(700, 'q');
  EXPECT_TRUE(w_->SetItemText(2, 1, longText.c_str()));
  EXPECT_EQ(std::string(w_->GetItemText(2, 1)), longText);
  EXPECT_FALSE(w_->SetItemText(9, 0, "none"));
  // Deleting all items: LVN_DELETEALLITEMS, then one LVN_DELETEITEM each unless the parent declines.
  Record();
  EXPECT_TRUE(w_->DeleteItem(1));
  EXPECT_EQ(codes_, std::vector<UINT>{LVN_DELETEITEM});
  Record();
  // Two rows are left after the single delete above, hence two LVN_DELETEITEM codes behind the
  // opening one.
  EXPECT_TRUE(w_->DeleteAllItems());
  EXPECT_EQ(codes_, (std::vector<UINT>{LVN_DELETEALLITEMS, LVN_DELETEITEM, LVN_DELETEITEM}));
  EXPECT_EQ(w_->GetItemCount(), 0);
}

TEST_F(ListTest, SubItemHitTestAndRectangles) {
  MakeList(0, LVS_EX_GRIDLINES);
  Fill({{"a", 1}, {"b", 2}});
  CRect row, label;
  ASSERT_TRUE(w_->GetItemRect(1, &row, LVIR_BOUNDS));
  ASSERT_TRUE(w_->GetItemRect(1, &label, LVIR_LABEL));
  // The row is as wide as its columns, 80 + 60, and not as wide as the window.
  EXPECT_EQ(row.Width(), 140);
  EXPECT_EQ(label.right, 80);
  struct Case {
    POINT pt;
    int item, sub;
    UINT flags;
  };
  int y = (row.top + row.bottom) / 2;
  // x = 100 lies between 80 and 140 and so in column 1; x = 200 is past the last column and
  // belongs to no row even at row height.
  const Case cases[] = {
      {{5, y}, 1, 0, LVHT_ONITEMLABEL},
      {{100, y}, 1, 1, LVHT_ONITEMLABEL},
      {{200, y}, -1, 0, LVHT_NOWHERE},
      {{5, row.bottom + 40}, -1, 0, LVHT_NOWHERE},
  };
  for (const Case& c : cases) {
    LVHITTESTINFO ht = {};
    ht.pt = c.pt;
    EXPECT_EQ(w_->SubItemHitTest(&ht), c.item) << c.pt.x << "," << c.pt.y;
    EXPECT_EQ(ht.iItem, c.item);
    // The subitem has a meaning only when an item was hit.
    if (c.item >= 0) {
      EXPECT_EQ(ht.iSubItem, c.sub);
    }
    EXPECT_EQ(ht.flags, c.flags) << c.pt.x << "," << c.pt.y;
  }
  LVHITTESTINFO ht = {};
  ht.pt = {100, y};
  EXPECT_EQ(w_->HitTest(&ht), -1) << "without whole-row selection only column 0 is the item";
  CRect whole;
  ASSERT_TRUE(w_->GetSubItemRect(0, 0, LVIR_BOUNDS, whole));
  EXPECT_EQ(whole.Width(), 140) << "subitem 0's bounds are the whole row";
  EXPECT_FALSE(w_->GetSubItemRect(5, 0, LVIR_BOUNDS, whole));
  // Autosizing fits the widest text.
  w_->SetItemText(0, 1, "a much longer quantity text");
  EXPECT_TRUE(w_->SetColumnWidth(1, LVSCW_AUTOSIZE));
  EXPECT_GT(w_->GetColumnWidth(1), 100);
}

TEST_F(ListTest, OwnerDataAsksForTextsAndScrolls) {
  MakeList(LVS_OWNERDATA);
  w_->InsertColumn(0, "Row", LVCFMT_LEFT, 80);
  usertest::SetHook([&](HWND, UINT m, WPARAM, LPARAM lp, LRESULT*) {
    if (m == WM_NOTIFY && reinterpret_cast<NMHDR*>(lp)->code == LVN_GETDISPINFOA) {
      // No rows are stored in this mode; the text is made on request. The buffer belongs to the
      // asker, so it is written only when text is wanted and within cchTextMax.
      auto* di = reinterpret_cast<NMLVDISPINFOA*>(lp);
      if (di->item.mask & LVIF_TEXT)
        snprintf(di->item.pszText, static_cast<size_t>(di->item.cchTextMax), "row%d", di->item.iItem);
    }
    return false;
  });
  w_->SetItemCountEx(1000);
  EXPECT_EQ(w_->GetItemCount(), 1000);
  EXPECT_EQ(std::string(w_->GetItemText(777, 0)), "row777");
  int page = w_->GetCountPerPage();
  ASSERT_GT(page, 0);
  SetFocus(list_);
  Press(VK_END);
  EXPECT_EQ(w_->GetNextItem(-1, LVNI_SELECTED), 999);
  // The last page is full: with row 999 at the bottom, the top row is 1000 less the rows that fit.
  EXPECT_EQ(w_->GetTopIndex(), 1000 - page);
  // Row 10 is above the visible part, so the list scrolls up just far enough to make it the top
  // row.
  EXPECT_TRUE(w_->EnsureVisible(10, FALSE));
  EXPECT_EQ(w_->GetTopIndex(), 10);
  CRect r;
  w_->GetItemRect(0, &r, LVIR_BOUNDS);
  // Scroll takes pixels, so three row heights move the top from 10 to 13.
  EXPECT_TRUE(w_->Scroll(CSize(0, r.Height() * 3)));
  EXPECT_EQ(w_->GetTopIndex(), 13);
  // The keys add up to "row5", which also begins row50 and row500. The search wraps from 999 to
  // the start, so row 5 is the first match.
  Press('R', "r");
  Press('O', "o");
  Press('W', "w");
  Press('5', "5");
  EXPECT_EQ(w_->GetNextItem(-1, LVNI_SELECTED), 5) << "type-ahead over owner texts";
}

TEST_F(ListTest, CustomDrawColoursRowsAndOwnerDrawReachesTheParent) {
  MakeList(LVS_SHOWSELALWAYS);
  Fill({{"red", 1}, {"plain", 2}});
  const COLORREF kRowBk = RGB(255, 200, 200);
  std::vector<DWORD> stages;
  usertest::SetHook([&](HWND, UINT m, WPARAM, LPARAM lp, LRESULT* r) {
    if (m != WM_NOTIFY || reinterpret_cast<NMHDR*>(lp)->code != NM_CUSTOMDRAW) return false;
    auto* cd = reinterpret_cast<NMLVCUSTOMDRAW*>(lp);
    stages.push_back(cd->nmcd.dwDrawStage);
    // Item stages are sent only if the first stage answers CDRF_NOTIFYITEMDRAW. The row colour is
    // passed back by writing into the structure, so the item stage itself is left unanswered.
    if (cd->nmcd.dwDrawStage == CDDS_PREPAINT) *r = CDRF_NOTIFYITEMDRAW;
    else if (cd->nmcd.dwDrawStage == CDDS_ITEMPREPAINT && cd->nmcd.dwItemSpec == 0) cd->clrTextBk = kRowBk;
    return cd->nmcd.dwDrawStage == CDDS_PREPAINT;
  });
  CRect label;
  w_->GetItemRect(0, &label, LVIR_LABEL);
  {
    Snapshot s(list_);
    // More pixels than one line of the label is wide shows an area was filled; the text covers
    // some of it, so an exact count is not possible.
    EXPECT_GT(s.Count(label, kRowBk), label.Width());
    CRect other;
    w_->GetItemRect(1, &other, LVIR_LABEL);
    EXPECT_EQ(s.Count(other, kRowBk), 0);
  }
  // One paint makes one opening stage and one stage for each of the two rows; another paint would
  // add to the list.
  EXPECT_EQ(stages, (std::vector<DWORD>{CDDS_PREPAINT, CDDS_ITEMPREPAINT, CDDS_ITEMPREPAINT}));
  usertest::SetHook(nullptr);
  DestroyWindow(list_);

  // Owner-drawn rows: their height from WM_MEASUREITEM, each row drawn by WM_DRAWITEM.
  std::vector<UINT> drawn;
  // Set before the list is made, because the row height is asked for while the window is being
  // created.
  usertest::SetHook([&](HWND, UINT m, WPARAM, LPARAM lp, LRESULT* r) {
    if (m == WM_MEASUREITEM) {
      reinterpret_cast<MEASUREITEMSTRUCT*>(lp)->itemHeight = 25;
      *r = TRUE;
      return true;
    }
    if (m == WM_DRAWITEM) {
      auto* di = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
      EXPECT_EQ(di->CtlType, static_cast<UINT>(ODT_LISTVIEW));
      drawn.push_back(di->itemID);
      *r = TRUE;
      return true;
    }
    return false;
  });
  MakeList(LVS_OWNERDRAWFIXED);
  Fill({{"x", 1}, {"y", 2}});
  CRect row;
  w_->GetItemRect(1, &row, LVIR_BOUNDS);
  EXPECT_EQ(row.Height(), 25);
  { Snapshot s(list_); }
  // The snapshot above is taken only to make the list paint. Each row must be drawn once, from the
  // top down.
  EXPECT_EQ(drawn, (std::vector<UINT>{0, 1}));
}

}  // namespace
