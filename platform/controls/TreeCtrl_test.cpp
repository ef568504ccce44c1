// The tree view driven by injected keys and clicks and by its messages: keyboard walks, expansion
// and its notifications, insertion order, deletion with moving selection, refusals by the parent,
// check boxes, hit tests, sorting, label editing and the framework wrapper.
#include "platform/controls/controls.h"

#include <map>

#include "platform/controls/controls_testutil.h"
#include "platform/controls/TreeCtrl_testutil.h"

using namespace ctltest;
using namespace tree_fixture;

namespace {

// Sends real keys, clicks and messages to a live tree window and compares what can be observed:
// the caret's name, the visible rows as one string, and the notifications in the order they came.
// MakeTree must run first because it creates the window; Sample then adds A (with A1, A2), B (with
// B1, which holds B1x) and C, all collapsed. Record starts a fresh list of notes and can also fix
// the parent's replies. Helpers give names in place of handles, with "-" for no item.
TEST_F(TreeTest, KeyboardWalksExpandsAndCollapses) {
  MakeTree();
  Sample();
  // The keys go to the focused window, so the walk needs the tree to have the focus.
  SetFocus(tree_);
  SendMessageA(tree_, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(a_));
  struct Step {
    UINT vk;
    const char* chars;
    const char* caret;
    const char* rows;
  };
  // The steps build on one another, each starting from the caret and expansion the previous one
  // left, so inserting or reordering a row changes what the later ones expect. For example,
  // VK_SUBTRACT folds only A, and B1x stays listed because VK_MULTIPLY had opened the whole branch
  // under B.
  const Step steps[] = {
      {VK_DOWN, nullptr, "B", "A B C "},
      {VK_UP, nullptr, "A", "A B C "},
      {VK_RIGHT, nullptr, "A", "A A1 A2 B C "},  // expands
      {VK_RIGHT, nullptr, "A1", "A A1 A2 B C "}, // then enters
      {VK_END, nullptr, "C", "A A1 A2 B C "},
      {VK_UP, nullptr, "B", "A A1 A2 B C "},
      {VK_MULTIPLY, nullptr, "B", "A A1 A2 B B1 B1x C "},
      {VK_HOME, nullptr, "A", "A A1 A2 B B1 B1x C "},
      {VK_SUBTRACT, nullptr, "A", "A B B1 B1x C "},
      {VK_ADD, nullptr, "A", "A A1 A2 B B1 B1x C "},
      {VK_NEXT, nullptr, "C", "A A1 A2 B B1 B1x C "},  // a page is longer than the tree
      {VK_LEFT, nullptr, "C", "A A1 A2 B B1 B1x C "},  // no parent, nothing to collapse
      {VK_UP, nullptr, "B1x", "A A1 A2 B B1 B1x C "},
      {VK_LEFT, nullptr, "B1", "A A1 A2 B B1 B1x C "},
      {VK_BACK, nullptr, "B", "A A1 A2 B B1 B1x C "},
      {VK_LEFT, nullptr, "B", "A A1 A2 B C "},
  };
  for (const Step& s : steps) {
    Press(s.vk, s.chars);
    EXPECT_EQ(Caret(), s.caret) << "after key " << s.vk;
    EXPECT_EQ(Rows(), s.rows) << "after key " << s.vk;
  }
  // Typing finds items by their text's start, case aside; a pause restarts the search.
  Press('A', "a");
  EXPECT_EQ(Caret(), "A");
  // Typed soon after "a", so the search text is now "a2". On its own, "2" would match no item.
  Press('2', "2");
  EXPECT_EQ(Caret(), "A2");
  Press('1', "1");  // "a21" matches nothing: the caret stays
  EXPECT_EQ(Caret(), "A2");
  // Lets the typed text lapse; without the pause the next letter would extend "a21" and find
  // nothing.
  NextTime(5000);
  Press('C', "c");
  EXPECT_EQ(Caret(), "C");
  NextTime(5000);
  // The caret is on C, so the first "a" wraps round to A and the second moves on to A1. Taken as
  // the text "aa" they would match nothing.
  Press('A', "a");  // quick repeats of one letter step through the items it starts
  Press('A', "a");
  EXPECT_EQ(Caret(), "A1");
}

TEST_F(TreeTest, KeysAndClicksNotifyTheParentInOrder) {
  MakeTree();
  Sample();
  SetFocus(tree_);
  Record();
  // A selection made by message is reported with TVC_UNKNOWN, which sets it apart from the
  // keyboard ones that follow.
  SendMessageA(tree_, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(a_));
  Press(VK_RIGHT);
  Press(VK_DOWN);
  Press(VK_LEFT);  // to the parent
  Press(VK_LEFT);  // collapse
  EXPECT_EQ(notes_, (std::vector<Note>{
                        {TVN_SELCHANGINGA, TVC_UNKNOWN, "A"},
                        {TVN_SELCHANGEDA, TVC_UNKNOWN, "A"},
                        {TVN_ITEMEXPANDINGA, TVE_EXPAND, "A"},
                        {TVN_ITEMEXPANDEDA, TVE_EXPAND, "A"},
                        {TVN_SELCHANGINGA, TVC_BYKEYBOARD, "A1"},
                        {TVN_SELCHANGEDA, TVC_BYKEYBOARD, "A1"},
                        {TVN_SELCHANGINGA, TVC_BYKEYBOARD, "A"},
                        {TVN_SELCHANGEDA, TVC_BYKEYBOARD, "A"},
                        {TVN_ITEMEXPANDINGA, TVE_COLLAPSE, "A"},
                        {TVN_ITEMEXPANDEDA, TVE_COLLAPSE, "A"},
                    }));

  // A click on a label: NM_CLICK comes first, then the selection by mouse.
  Record();
  // At this point A is collapsed again and still holds the caret, so clicking B is a true change
  // of selection.
  RECT rb = ItemRect(b_, true);
  Click(tree_, rb.left + 2, (rb.top + rb.bottom) / 2);
  EXPECT_EQ(notes_, (std::vector<Note>{
                        {NM_CLICK, 0, ""},
                        {TVN_SELCHANGINGA, TVC_BYMOUSE, "B"},
                        {TVN_SELCHANGEDA, TVC_BYMOUSE, "B"},
                    }));
  // A click on the button toggles without selecting; a double click on a label toggles too.
  Record();
  // C's row is taken before the click so that its move can be measured afterwards.
  RECT row = ItemRect(c_, false);
  RECT ra = ItemRect(a_, true);
  int indent = static_cast<int>(SendMessageA(tree_, TVM_GETINDENT, 0, 0));
  // The button is centred half an indent to the left of the label. With an indent of 20 and a
  // label starting at 40, the click lands at x = 30.
  Click(tree_, ra.left - indent / 2, (ra.top + ra.bottom) / 2);
  EXPECT_EQ(Rows(), "A A1 A2 B C ");
  EXPECT_EQ(Caret(), "B");
  RECT rc = ItemRect(c_, true);
  EXPECT_GT(rc.top, row.top) << "C moved down under A's children";
  // B's rectangle is asked for again because A's two new rows pushed B down; rb from before would
  // now point at another row.
  DoubleClick(tree_, ItemRect(b_, true).left + 2, (ItemRect(b_, true).top + ItemRect(b_, true).bottom) / 2);
  EXPECT_EQ(Rows(), "A A1 A2 B B1 C ");
  ASSERT_FALSE(notes_.empty());
  // The expansion is the very first note, so the click on the button produced neither NM_CLICK nor
  // a selection change ahead of it.
  EXPECT_EQ(notes_.front(), (Note{TVN_ITEMEXPANDINGA, TVE_EXPAND, "A"}));
}

TEST_F(TreeTest, ParentRefusalsStopSelectionAndExpansion) {
  MakeTree();
  Sample();
  // Selected before the refusals are set up, otherwise this selection would be refused as well and
  // there would be no caret on A to keep.
  SendMessageA(tree_, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(a_));
  // Each entry maps a notification code to the parent's reply; TRUE to either of these codes means
  // no.
  Record({{TVN_SELCHANGINGA, TRUE}, {TVN_ITEMEXPANDINGA, TRUE}});
  EXPECT_FALSE(SendMessageA(tree_, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(b_)));
  EXPECT_EQ(Caret(), "A");
  EXPECT_FALSE(SendMessageA(tree_, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(b_)));
  EXPECT_EQ(Rows(), "A B C ");
  // The question is the last note, so no TVN_ITEMEXPANDED followed the refusal.
  EXPECT_EQ(notes_.back(), (Note{TVN_ITEMEXPANDINGA, TVE_EXPAND, "B"}));
}

TEST_F(TreeTest, ProgramExpansionAsksOnlyForItemsNeverExpanded) {
  MakeTree();
  // An item announcing children fills them when first expanded, as the explorer pages do.
  TVINSERTSTRUCTA is = {};
  is.hParent = TVI_ROOT;
  is.hInsertAfter = TVI_LAST;
  is.item.mask = TVIF_TEXT | TVIF_CHILDREN;
  is.item.pszText = const_cast<char*>("Lazy");
  // Announces children although none exist yet; without it the first TVE_EXPAND would fail as it
  // does for the leaf below.
  is.item.cChildren = 1;
  HTREEITEM lazy = reinterpret_cast<HTREEITEM>(SendMessageA(tree_, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&is)));
  // This item isn't made through Add, so its name is entered by hand for the handle.
  names_[lazy] = "Lazy";
  int fills = 0;
  // Stands in for a parent that fills items on demand. It reacts only to TVE_EXPAND because a
  // collapse sends the same code with a different action, and counting that would spoil fills.
  usertest::SetHook([&](HWND, UINT m, WPARAM, LPARAM lp, LRESULT*) {
    if (m == WM_NOTIFY && reinterpret_cast<NMHDR*>(lp)->code == TVN_ITEMEXPANDINGA &&
        reinterpret_cast<NMTREEVIEWA*>(lp)->action == TVE_EXPAND) {
      ++fills;
      // Inserts while the tree is still inside TVM_EXPAND, so the child is there when the
      // expansion goes on and shows up in the rows at once.
      Add("kid", lazy);
    }
    return false;
  });
  struct Step {
    UINT code;
    BOOL ok;
    int fills;
    const char* rows;
  };
  // The fills column counts the questions put to the parent. It stays at 1 through a plain
  // collapse and a second expand, and reaches 2 only after the reset. Had the reset kept the old
  // child, the next row would read "Lazy kid kid ".
  const Step steps[] = {
      {TVE_EXPAND, TRUE, 1, "Lazy kid "},
      {TVE_COLLAPSE, TRUE, 1, "Lazy "},
      {TVE_EXPAND, TRUE, 1, "Lazy kid "},                      // expanded once: no question
      {TVE_COLLAPSE | TVE_COLLAPSERESET, TRUE, 1, "Lazy "},    // children go, the flag too
      {TVE_EXPAND, TRUE, 2, "Lazy kid "},
      {TVE_TOGGLE, TRUE, 2, "Lazy "},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(SendMessageA(tree_, TVM_EXPAND, s.code, reinterpret_cast<LPARAM>(lazy)), s.ok) << s.code;
    EXPECT_EQ(fills, s.fills) << s.code;
    EXPECT_EQ(Rows(), s.rows) << s.code;
  }
  // Lazy and one kid: the first kid went with the reset, the second is hidden by the toggle but
  // still counted.
  EXPECT_EQ(SendMessageA(tree_, TVM_GETCOUNT, 0, 0), 2);
  // Without children and without the announcement there is nothing to expand.
  HTREEITEM leaf = Add("leaf");
  EXPECT_FALSE(SendMessageA(tree_, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(leaf)));
}

TEST_F(TreeTest, InsertionPlacesItemsAndNavigationFollows) {
  MakeTree();
  // The root row grows as m, then m z, a m z, a m n z, and a B m n z once B is sorted in ahead of
  // the first larger text.
  HTREEITEM m = Add("m");
  Add("z", TVI_ROOT, TVI_LAST);
  Add("a", TVI_ROOT, TVI_FIRST);
  Add("n", TVI_ROOT, m);         // after a sibling
  Add("B", TVI_ROOT, TVI_SORT);  // case aside, among the sorted start
  Add("q", m, TVI_SORT);
  HTREEITEM stray = Add("stray", m, TVI_LAST);
  Add("after-nonsibling", TVI_ROOT, stray);  // not a root sibling: goes last
  EXPECT_EQ(Rows(), "a B m n z after-nonsibling ");
  // q was placed first and stray was then added last, so q is the first child. Neither appears in
  // the rows because m was never expanded.
  EXPECT_EQ(Name(Next(m, TVGN_CHILD)), "q");
  EXPECT_EQ(Name(Next(stray, TVGN_PARENT)), "m");
  EXPECT_EQ(Name(Next(m, TVGN_PREVIOUS)), "B");
  EXPECT_EQ(Name(Next(m, TVGN_NEXT)), "n");
  EXPECT_EQ(Name(Next(nullptr, TVGN_LASTVISIBLE)), "after-nonsibling");
  // A top-level item has no parent item: the answer is null, not TVI_ROOT.
  EXPECT_EQ(Name(Next(Next(nullptr, TVGN_ROOT), TVGN_PARENT)), "-");
  // Six root items plus q and stray; hidden items count too.
  EXPECT_EQ(SendMessageA(tree_, TVM_GETCOUNT, 0, 0), 8);
  // A bad parent inserts nothing.
  EXPECT_EQ(Add("orphan", reinterpret_cast<HTREEITEM>(static_cast<uintptr_t>(0x1234))), nullptr);
}

TEST_F(TreeTest, DeletionNotifiesEachItemMovesTheSelectionAndRefusesStaleHandles) {
  MakeTree();
  Sample();
  SendMessageA(tree_, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(b_));
  // Fetched while B still exists, to have the handle of an item that is deleted only as part of
  // its parent's branch.
  HTREEITEM b1 = Next(b_, TVGN_CHILD);
  EXPECT_EQ(Rows(), "A B C ");
  Record();
  EXPECT_TRUE(SendMessageA(tree_, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(b_)));
  // The deleted item is reported before its descendants, and the whole branch is reported before
  // the selection moves to the next sibling, C.
  EXPECT_EQ(notes_, (std::vector<Note>{
                        {TVN_DELETEITEMA, 0, "B"},
                        {TVN_DELETEITEMA, 0, "B1"},
                        {TVN_DELETEITEMA, 0, "B1x"},
                        {TVN_SELCHANGINGA, TVC_UNKNOWN, "C"},
                        {TVN_SELCHANGEDA, TVC_UNKNOWN, "C"},
                    }));
  EXPECT_EQ(Caret(), "C");
  // Of the seven sample items, B, B1 and B1x are gone; A, A1, A2 and C remain.
  EXPECT_EQ(SendMessageA(tree_, TVM_GETCOUNT, 0, 0), 4);
  // Handles of deleted items are refused, not followed.
  TVITEMA it = {};
  // Asks only for the application value, which needs no text buffer, so the stale handle is the
  // one reason to fail.
  it.mask = TVIF_PARAM;
  it.hItem = b1;
  EXPECT_FALSE(SendMessageA(tree_, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&it)));
  EXPECT_FALSE(SendMessageA(tree_, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(b_)));
  EXPECT_EQ(Next(b_, TVGN_NEXT), nullptr);
  // Deleting everything (TVI_ROOT) leaves no selection.
  EXPECT_TRUE(SendMessageA(tree_, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT)));
  EXPECT_EQ(SendMessageA(tree_, TVM_GETCOUNT, 0, 0), 0);
  EXPECT_EQ(Caret(), "-");
}

TEST_F(TreeTest, HitTestNamesThePartUnderThePoint) {
  MakeTree();
  Sample();
  RECT label = ItemRect(a_, true);
  RECT row = ItemRect(a_, false);
  int y = (label.top + label.bottom) / 2;
  int indent = static_cast<int>(SendMessageA(tree_, TVM_GETINDENT, 0, 0));
  struct Case {
    POINT pt;
    UINT flags;
    HTREEITEM item;
  };
  RECT client;
  GetClientRect(tree_, &client);
  // With everything collapsed there are three rows, so a point five row heights down lies under
  // the last one. The points at y = -3 and two pixels past the right edge are outside the client
  // area and report a direction instead of an item.
  const Case cases[] = {
      {{label.left + 1, y}, TVHT_ONITEMLABEL, a_},
      {{label.right + 5, y}, TVHT_ONITEMRIGHT, a_},
      {{label.left - indent / 2, y}, TVHT_ONITEMBUTTON, a_},
      {{5, (row.bottom - row.top) * 5}, TVHT_NOWHERE, nullptr},
      {{5, -3}, TVHT_ABOVE, nullptr},
      {{client.right + 2, y}, TVHT_TORIGHT, nullptr},
  };
  for (const Case& c : cases) {
    TVHITTESTINFO ht = {};
    ht.pt = c.pt;
    EXPECT_EQ(SendMessageA(tree_, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&ht)), reinterpret_cast<LRESULT>(c.item))
        << c.pt.x << "," << c.pt.y;
    EXPECT_EQ(ht.flags, c.flags) << c.pt.x << "," << c.pt.y;
  }
  // A collapsed child has no rectangle.
  RECT rc;
  HTREEITEM a1 = Next(a_, TVGN_CHILD);
  // The message reads the handle from the start of the RECT, so it is copied there as raw bytes.
  memcpy(&rc, &a1, sizeof a1);
  EXPECT_FALSE(SendMessageA(tree_, TVM_GETITEMRECT, FALSE, reinterpret_cast<LPARAM>(&rc)));
}

int CALLBACK ByParamDescending(LPARAM a, LPARAM b, LPARAM sort) {
  EXPECT_EQ(sort, 77);
  // Positive when b is larger, which puts a behind it: 1 against 3 gives 2, so 3 comes first. The
  // test's values are small, so the difference fits an int.
  return static_cast<int>(b - a);
}

TEST_F(TreeTest, SortsChildrenByTextOrByCallback) {
  MakeTree();
  // The parameters follow a different order from the insertion, 2, 1, 3, so the callback sort has
  // to move items to give 3, 2, 1.
  Add("beta", TVI_ROOT, TVI_LAST, 2);
  Add("Alpha", TVI_ROOT, TVI_LAST, 1);
  Add("gamma", TVI_ROOT, TVI_LAST, 3);
  EXPECT_TRUE(SendMessageA(tree_, TVM_SORTCHILDREN, 0, reinterpret_cast<LPARAM>(TVI_ROOT)));
  EXPECT_EQ(Rows(), "Alpha beta gamma ");
  TVSORTCB sc = {TVI_ROOT, ByParamDescending, 77};
  EXPECT_TRUE(SendMessageA(tree_, TVM_SORTCHILDRENCB, 0, reinterpret_cast<LPARAM>(&sc)));
  EXPECT_EQ(Rows(), "gamma beta Alpha ");
}

TEST_F(TreeTest, ScrollsToKeepTheCaretInView) {
  MakeTree();
  for (int i = 0; i < 40; ++i) Add(("item" + std::to_string(i)).c_str());
  SetFocus(tree_);
  Press(VK_HOME);
  EXPECT_EQ(Name(Next(nullptr, TVGN_FIRSTVISIBLE)), "item0");
  Press(VK_END);
  EXPECT_EQ(Caret(), "item39");
  int visible = static_cast<int>(SendMessageA(tree_, TVM_GETVISIBLECOUNT, 0, 0));
  ASSERT_GT(visible, 0);
  // The caret's row ends up at the bottom of a full view. If 10 rows fit, items 30 to 39 show and
  // item30 is the first.
  EXPECT_EQ(Name(Next(nullptr, TVGN_FIRSTVISIBLE)), "item" + std::to_string(40 - visible));
  EXPECT_EQ(GetScrollPos(tree_, SB_VERT), 40 - visible);
  // Scrolling moves the view but leaves the caret on item39, which is why the caret can then be
  // used to scroll back.
  SendMessageA(tree_, WM_VSCROLL, SB_TOP, 0);
  EXPECT_EQ(Name(Next(nullptr, TVGN_FIRSTVISIBLE)), "item0");
  SendMessageA(tree_, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(Next(nullptr, TVGN_CARET)));
  EXPECT_EQ(Name(Next(nullptr, TVGN_FIRSTVISIBLE)), "item" + std::to_string(40 - visible));
}

TEST_F(TreeTest, ScrollsSidewaysWhenLabelsAreWiderThanTheTree) {
  MakeTree();
  HTREEITEM a = Add("short");
  HTREEITEM deep = Add(std::string(80, 'W').c_str(), a);
  // The wide label has to be on a visible row before it counts towards the horizontal range.
  SendMessageA(tree_, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(a));
  RECT client;
  GetClientRect(tree_, &client);
  SCROLLINFO si = {sizeof(si), SIF_ALL, 0, 0, 0, 0, 0};
  ASSERT_TRUE(GetScrollInfo(tree_, SB_HORZ, &si));
  RECT before = ItemRect(deep, true);
  // nMax is inclusive, so a range of 0 to 899 covers 900 pixels. The rectangle can be compared
  // directly because nothing has been scrolled yet.
  EXPECT_EQ(si.nMax + 1, before.right) << "the range reaches the widest label's end";
  SendMessageA(tree_, WM_HSCROLL, SB_LINERIGHT, 0);
  RECT after = ItemRect(deep, true);
  int indent = static_cast<int>(SendMessageA(tree_, TVM_GETINDENT, 0, 0));
  // One line sideways equals one indent, and item rectangles move with the scroll position.
  EXPECT_EQ(after.left, before.left - indent);
  SendMessageA(tree_, WM_HSCROLL, SB_RIGHT, 0);
  GetClientRect(tree_, &client);
  // The last position is the content width less the client width: a label ending at 900 in a
  // 200-pixel client stops at 700.
  EXPECT_EQ(ItemRect(deep, true).right, client.right) << "scrolled to the end, no further";
  // Collapsing the wide row gives the width back.
  SendMessageA(tree_, TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(a));
  EXPECT_EQ(GetScrollPos(tree_, SB_HORZ), 0) << "nothing left to scroll";
  EXPECT_GE(ItemRect(a, true).left, 0);
}

TEST_F(TreeTest, ChangesMadeWithRedrawOffShowWhenItComesBack) {
  MakeTree();
  Sample();
  // Handles the painting left over from creating and filling the tree, so that the update area
  // found at the end comes from the expansion and the return of redraw.
  usertest::Pump();
  SendMessageA(tree_, WM_SETREDRAW, FALSE, 0);
  SendMessageA(tree_, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(a_));
  usertest::Pump();
  SendMessageA(tree_, WM_SETREDRAW, TRUE, 0);
  RECT update;
  EXPECT_TRUE(GetUpdateRect(tree_, &update, FALSE)) << "the tree asks to be painted again";
}

TEST_F(TreeTest, PaintsSelectionInHighlightWhenFocused) {
  // TVS_SHOWSELALWAYS is what the second half depends on: without it an unfocused tree doesn't
  // draw its selection.
  MakeTree(TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS);
  Sample();
  SendMessageA(tree_, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(b_));
  RECT label = ItemRect(b_, true);
  SetFocus(tree_);
  {
    Snapshot s(tree_);
    // Asks for more than two full pixel rows of the highlight colour, over 80 pixels for a label
    // 40 wide, so a few stray pixels aren't enough.
    EXPECT_GT(s.Count(label, GetSysColor(COLOR_HIGHLIGHT)), (label.right - label.left) * 2);
  }
  // Takes the focus off the tree while the selection stays on B, so only the colour should differ
  // in the next picture.
  SetFocus(parent_);
  {
    Snapshot s(tree_);
    EXPECT_EQ(s.Count(label, GetSysColor(COLOR_HIGHLIGHT)), 0);
    EXPECT_GT(s.Count(label, GetSysColor(COLOR_BTNFACE)), (label.right - label.left) * 2) << "shown while unfocused";
  }
}

}  // namespace
