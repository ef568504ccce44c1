// The tree view driven by injected keys and clicks and by its messages: keyboard walks, expansion
// and its notifications, insertion order, deletion with moving selection, refusals by the parent,
// check boxes, hit tests, sorting, label editing and the framework wrapper.
#include "platform/controls/controls.h"

#include <map>

#include "platform/controls/controls_testutil.h"
#include "platform/mfc/afxcmn.h"
#include "platform/controls/TreeCtrl_testutil.h"

using namespace ctltest;
using namespace tree_fixture;

namespace {

// Toggles the check box by mouse, by key and through the wrapper, reading the result back with
// GetCheck.
TEST_F(TreeTest, CheckBoxesToggleByStateIconClickAndSpace) {
  MakeTree(TVS_HASBUTTONS | TVS_LINESATROOT | TVS_CHECKBOXES);
  Sample();
  CTreeCtrl* w = static_cast<CTreeCtrl*>(CWnd::FromHandle(tree_));
  ASSERT_TRUE(w->IsKindOf(RUNTIME_CLASS(CTreeCtrl)));
  EXPECT_FALSE(w->GetCheck(a_));
  EXPECT_EQ(w->GetItemState(a_, TVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(1)) << "new items start unchecked";
  RECT label = ItemRect(b_, true);
  int y = (label.top + label.bottom) / 2;
  TVHITTESTINFO ht = {};
  // Eight pixels left of the label falls on the state icon; the flags checked below confirm that
  // before the same point is clicked.
  ht.pt = {label.left - 8, y};
  EXPECT_EQ(SendMessageA(tree_, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&ht)), reinterpret_cast<LRESULT>(b_));
  EXPECT_EQ(ht.flags, static_cast<UINT>(TVHT_ONITEMSTATEICON));
  Record();
  Click(tree_, label.left - 8, y);
  EXPECT_TRUE(w->GetCheck(b_));
  EXPECT_EQ(Caret(), "-") << "the check box does not select";
  // The exact comparison also rules out any selection notification beside the click.
  EXPECT_EQ(notes_, (std::vector<Note>{{NM_CLICK, 0, ""}}));
  w->SelectItem(c_);
  Press(VK_SPACE, " ");
  EXPECT_TRUE(w->GetCheck(c_));
  // The second press shows that the key toggles the state and does not merely set it.
  Press(VK_SPACE, " ");
  EXPECT_FALSE(w->GetCheck(c_));
  w->SetCheck(a_, TRUE);
  EXPECT_TRUE(w->GetCheck(a_));
}

// Runs most of the wrapper against a live control, from insertion and links through item
// attributes to image lists and deletion.
TEST_F(TreeTest, WrapperReadsAndWritesItems) {
  MakeTree();
  CWnd parent;
  // A framework object is attached to the fixture's parent so that GetDlgItem can deliver the tree
  // as a CTreeCtrl.
  ASSERT_TRUE(parent.SubclassWindow(parent_));
  auto* w = static_cast<CTreeCtrl*>(parent.GetDlgItem(100));
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->IsKindOf(RUNTIME_CLASS(CTreeCtrl)));
  // The two numbers are the normal and the selected image, read back further down.
  HTREEITEM root = w->InsertItem("root", 1, 2);
  HTREEITEM kid = w->InsertItem("kid", root);
  EXPECT_EQ(w->GetRootItem(), root);
  EXPECT_EQ(w->GetChildItem(root), kid);
  EXPECT_TRUE(w->ItemHasChildren(root));
  EXPECT_FALSE(w->ItemHasChildren(kid));
  // 600 characters exceed the first buffer of 256 in GetItemText, so its retry is exercised.
  std::string longText(600, 'x');
  EXPECT_TRUE(w->SetItemText(kid, longText.c_str()));
  EXPECT_EQ(std::string(w->GetItemText(kid)), longText) << "long labels come back whole";
  // Starting from -1 makes a call that reports success without writing either value show up.
  int img = -1, sel = -1;
  EXPECT_TRUE(w->GetItemImage(root, img, sel));
  EXPECT_EQ(img, 1);
  EXPECT_EQ(sel, 2);
  EXPECT_TRUE(w->SetItemData(kid, 0xBEEF));
  EXPECT_EQ(w->GetItemData(kid), 0xBEEFu);
  EXPECT_TRUE(w->Expand(root, TVE_EXPAND));
  EXPECT_EQ(w->GetItemState(root, TVIS_EXPANDED), static_cast<UINT>(TVIS_EXPANDED));
  EXPECT_TRUE(w->SelectItem(kid));
  EXPECT_EQ(w->GetSelectedItem(), kid);
  EXPECT_EQ(w->GetItemState(kid, TVIS_SELECTED), static_cast<UINT>(TVIS_SELECTED));
  EXPECT_EQ(w->GetCount(), 2u);
  CImageList images;
  ASSERT_TRUE(images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 2, 1));
  EXPECT_EQ(w->SetImageList(&images, TVSIL_NORMAL), nullptr);
  EXPECT_EQ(w->GetImageList(TVSIL_NORMAL)->GetSafeHandle(), images.GetSafeHandle());
  EXPECT_GE(w->GetItemHeight(), 16);
  // The list is taken off the tree while the local object that owns it still exists.
  w->SetImageList(nullptr, TVSIL_NORMAL);
  EXPECT_TRUE(w->DeleteAllItems());
  EXPECT_EQ(w->GetCount(), 0u);
  // Releases the fixture's window before the local CWnd goes out of scope.
  parent.UnsubclassWindow();
}

// Follows an edit through four endings: commit, cancel, refusal by the owner and deletion of the
// item.
TEST_F(TreeTest, LabelEditingCommitsOnEnterAndCancelsOnEscape) {
  MakeTree(TVS_HASBUTTONS | TVS_LINESATROOT | TVS_EDITLABELS);
  Sample();
  std::vector<std::string> ends;  // what TVN_ENDLABELEDIT carried ("<null>" when cancelled)
  // The hook captures this by reference, so changing it later changes the owner's answer for the
  // edits that follow.
  LRESULT accept = TRUE;
  usertest::SetHook([&](HWND, UINT m, WPARAM, LPARAM lp, LRESULT* r) {
    if (m != WM_NOTIFY) return false;
    auto* di = reinterpret_cast<NMTVDISPINFOA*>(lp);
    if (di->hdr.code == TVN_BEGINLABELEDITA) {
      // As an owner does: limit the editor while it starts.
      HWND e = reinterpret_cast<HWND>(SendMessageA(tree_, TVM_GETEDITCONTROL, 0, 0));
      // The editor must exist by the time the begin notification arrives, or the owner could not
      // set it up.
      EXPECT_NE(e, nullptr);
      SendMessageA(e, EM_LIMITTEXT, 5, 0);
      return false;
    }
    if (di->hdr.code == TVN_ENDLABELEDITA) {
      // A null text marks a cancelled edit; it is recorded as a word because std::string cannot be
      // built from null.
      ends.push_back(di->item.pszText ? di->item.pszText : "<null>");
      *r = accept;
      return true;
    }
    return false;
  });
  CTreeCtrl* w = static_cast<CTreeCtrl*>(CWnd::FromHandle(tree_));
  CEdit* edit = w->EditLabel(b_);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(Text(edit->m_hWnd), "B");
  EXPECT_EQ(GetFocus(), edit->m_hWnd);
  Type("renamed");  // replaces the selected text, cut to the limit
  Press(VK_RETURN);
  // The limit of 5 set by the hook cuts "renamed" to "renam" before it is committed.
  EXPECT_EQ(std::string(w->GetItemText(b_)), "renam");
  EXPECT_EQ(w->GetEditControl(), nullptr);
  EXPECT_EQ(GetFocus(), tree_);
  ASSERT_NE(w->EditLabel(c_), nullptr);
  Type("zzz");
  Press(VK_ESCAPE);
  EXPECT_EQ(std::string(w->GetItemText(c_)), "C");
  accept = FALSE;  // the owner may also refuse a new label
  ASSERT_NE(w->EditLabel(a_), nullptr);
  Type("no");
  Press(VK_RETURN);
  EXPECT_EQ(std::string(w->GetItemText(a_)), "A");
  // The refused "no" is in the list too: the owner sees the text first, and its answer decides
  // whether the label changes.
  EXPECT_EQ(ends, (std::vector<std::string>{"renam", "<null>", "no"}));
  // Deleting the item under edit ends the editor without committing anything.
  ASSERT_NE(w->EditLabel(c_), nullptr);
  // From here c_ is a dead handle, so the last edit uses a_. The count below stays at 3, as no end
  // notification was sent for the deletion.
  EXPECT_TRUE(w->DeleteItem(c_));
  EXPECT_EQ(w->GetEditControl(), nullptr);
  EXPECT_EQ(ends.size(), 3u);
  ASSERT_NE(w->EditLabel(a_), nullptr) << "a new edit starts cleanly";
  Press(VK_ESCAPE);
}

// Checks that an item can leave its text and children to the parent, and that the parent is asked
// for no more than is needed.
TEST_F(TreeTest, CallbackTextsImagesAndChildrenComeFromTheParent) {
  MakeTree();
  TVINSERTSTRUCTA is = {};
  is.hParent = TVI_ROOT;
  is.hInsertAfter = TVI_LAST;
  is.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_CHILDREN | TVIF_PARAM;
  is.item.pszText = LPSTR_TEXTCALLBACKA;
  is.item.iImage = I_IMAGECALLBACK;
  is.item.cChildren = I_CHILDRENCALLBACK;
  // The value comes back in each request, which lets the hook verify that the notification carries
  // the item's own data.
  is.item.lParam = 42;
  HTREEITEM h = reinterpret_cast<HTREEITEM>(SendMessageA(tree_, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&is)));
  ASSERT_NE(h, nullptr);
  std::vector<UINT> asked;
  usertest::SetHook([&](HWND, UINT m, WPARAM, LPARAM lp, LRESULT*) {
    if (m != WM_NOTIFY || reinterpret_cast<NMHDR*>(lp)->code != TVN_GETDISPINFOA) return false;
    auto* di = reinterpret_cast<NMTVDISPINFOA*>(lp);
    EXPECT_EQ(di->item.hItem, h);
    EXPECT_EQ(di->item.lParam, 42);
    asked.push_back(di->item.mask);
    // The copy is bounded by the size the request states, as the buffer belongs to whoever asked.
    if (di->item.mask & TVIF_TEXT) lstrcpynA(di->item.pszText, "from parent", di->item.cchTextMax);
    if (di->item.mask & TVIF_CHILDREN) di->item.cChildren = 1;
    return false;
  });
  CTreeCtrl* w = static_cast<CTreeCtrl*>(CWnd::FromHandle(tree_));
  EXPECT_EQ(std::string(w->GetItemText(h)), "from parent");
  // Image and children are callbacks as well, yet the one request names text alone. There is a
  // single request because 11 characters fit the first buffer of GetItemText.
  EXPECT_EQ(asked, std::vector<UINT>{TVIF_TEXT});
  // The announced children make a button, so the item can be expanded (to fill on demand).
  TVITEMA it = {};
  it.mask = TVIF_CHILDREN;
  it.hItem = h;
  ASSERT_TRUE(SendMessageA(tree_, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&it)));
  // The raw read returns the marker itself and not the parent's answer, the value ItemHasChildren
  // treats as nonzero.
  EXPECT_EQ(it.cChildren, I_CHILDRENCALLBACK);
  EXPECT_TRUE(w->Expand(h, TVE_EXPAND));
  // Gives the fixture a short name for the item, so Caret() reports "cb" although the label reads
  // "from parent".
  names_[h] = "cb";
  SendMessageA(tree_, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(h));
  EXPECT_EQ(Caret(), "cb");
  // Type-ahead reads callback texts too.
  Add("other");
  SetFocus(tree_);
  Press(VK_DOWN);
  EXPECT_EQ(Caret(), "other");
  // The caret is on "other", so the search has to wrap round to the first item, whose supplied
  // text begins with f.
  Press('F', "f");
  EXPECT_EQ(Caret(), "cb");
}

}  // namespace
