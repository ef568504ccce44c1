// The tree view test fixture, shared by the control's own tests and its framework wrapper's.
#pragma once

#include "platform/controls/controls.h"
#include <map>
#include "platform/controls/controls_testutil.h"

namespace tree_fixture {

using namespace ctltest;

// A notification as the parent saw it, with the items named by the test's map.
struct Note {
  UINT code;
  UINT action;
  std::string item;
  bool operator==(const Note&) const = default;
};
// Notification codes are small negative numbers held in a UINT; the cast prints them that way
// instead of as values near four billion.
std::ostream& operator<<(std::ostream& o, const Note& n) {
  return o << "{" << static_cast<int>(n.code) << "," << n.action << "," << n.item << "}";
}

class TreeTest : public ControlTest {
 protected:
  // The hook set by Record captures this fixture, so it goes before the base teardown and sees no
  // message sent from there on.
  void TearDown() override {
    usertest::SetHook(nullptr);
    ControlTest::TearDown();
  }

  HWND MakeTree(DWORD style = TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT) {
    tree_ = Make(WC_TREEVIEW, "", style | WS_TABSTOP, {10, 10, 210, 210}, 100);
    return tree_;
  }
  HTREEITEM Add(const char* text, HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST, LPARAM param = 0) {
    TVINSERTSTRUCTA is = {};
    is.hParent = parent;
    is.hInsertAfter = after;
    is.item.mask = TVIF_TEXT | TVIF_PARAM;
    is.item.pszText = const_cast<char*>(text);
    is.item.lParam = param;
    auto h = reinterpret_cast<HTREEITEM>(SendMessageA(tree_, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&is)));
    // The name is stored only after the insert returns, so a notification sent during the insert
    // cannot look it up yet.
    names_[h] = text;
    return h;
  }
  // A: A1, A2; B: B1 (B1: B1x); C.
  void Sample() {
    a_ = Add("A");
    Add("A1", a_);
    Add("A2", a_);
    b_ = Add("B");
    HTREEITEM b1 = Add("B1", b_);
    Add("B1x", b1);
    c_ = Add("C");
  }
  HTREEITEM Next(HTREEITEM h, UINT code) {
    return reinterpret_cast<HTREEITEM>(SendMessageA(tree_, TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(h)));
  }
  // Nothing erases names from the map, so an item can still be named while it is being deleted. A
  // null handle gives "-", an unlisted one "?".
  std::string Name(HTREEITEM h) {
    if (!h) return "-";
    auto it = names_.find(h);
    return it == names_.end() ? "?" : it->second;
  }
  std::string Caret() { return Name(Next(nullptr, TVGN_CARET)); }
  // The visible rows, top to bottom.
  std::string Rows() {
    std::string s;
    // Each name is followed by a space, the last included: collapsed roots A, B and C give "A B C
    // ".
    for (HTREEITEM h = Next(nullptr, TVGN_ROOT); h; h = Next(h, TVGN_NEXTVISIBLE)) s += Name(h) + " ";
    return s;
  }
  RECT ItemRect(HTREEITEM h, bool textOnly) {
    RECT rc;
    // TVM_GETITEMRECT reads the item handle from the first bytes of the RECT it then fills, so the
    // handle must be in place before the send.
    memcpy(&rc, &h, sizeof h);
    EXPECT_TRUE(SendMessageA(tree_, TVM_GETITEMRECT, textOnly, reinterpret_cast<LPARAM>(&rc)));
    return rc;
  }
  // Records the tree's notifications; refuse[code] makes the parent answer TRUE to that code.
  void Record(std::map<UINT, LRESULT> answers = {}) {
    notes_.clear();
    usertest::SetHook([this, answers](HWND, UINT m, WPARAM, LPARAM lp, LRESULT* r) {
      if (m != WM_NOTIFY) return false;
      auto* hdr = reinterpret_cast<NMHDR*>(lp);
      if (hdr->hwndFrom != tree_) return false;
      auto* nm = reinterpret_cast<NMTREEVIEWA*>(lp);
      UINT code = hdr->code;
      // These codes leave before the lookup below, so they are neither recorded nor answered, even
      // with an entry in answers.
      if (code == NM_CUSTOMDRAW || code == NM_SETFOCUS || code == NM_KILLFOCUS || code == TVN_KEYDOWN) return false;
      Note n{code, 0, ""};
      if (code == TVN_SELCHANGINGA || code == TVN_SELCHANGEDA || code == TVN_ITEMEXPANDINGA ||
          code == TVN_ITEMEXPANDEDA) {
        n.action = nm->action;
        n.item = Name(nm->itemNew.hItem);
      } else if (code == TVN_DELETEITEMA) {
        n.item = Name(nm->itemOld.hItem);
      }
      // Recorded before the answer is looked up, so a refused notification is in the list too.
      notes_.push_back(n);
      auto it = answers.find(code);
      if (it == answers.end()) return false;
      *r = it->second;
      return true;
    });
  }

  HWND tree_ = nullptr;
  HTREEITEM a_ = nullptr, b_ = nullptr, c_ = nullptr;
  std::map<HTREEITEM, std::string> names_;
  std::vector<Note> notes_;
};

}  // namespace tree_fixture
