// The tree-view control (WC_TREEVIEW): items with text, images, state, check boxes and an
// application value, expanded and collapsed by mouse, keyboard or TVM_EXPAND, selected with the
// TVN_SELCHANGING / TVN_SELCHANGED pair, scrolled vertically.
//
// HTREEITEM values are checked on every message: a handle of a deleted item is refused (the
// call fails) instead of being followed.
#include "platform/controls/ControlSupport.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/win32/codepage.h"

namespace {

// Implements the tree-view window class over linked Node objects that belong to the window's Tree
// state. The expanded part is flattened into a cached list of rows, and painting, hit-testing,
// scrolling and the arrow keys work with indexes into it, so changes of structure or expansion
// must mark it dirty. TreeMessage routes input and TVM_ messages to selection, expansion,
// insertion, deletion and label editing. These notify the parent, whose handler may delete items
// or destroy the window, which is why IsWindow and the live set are tested so often afterwards.
constexpr int kAutoChildren = -2;  // no cChildren given: the real children decide
constexpr int kButtonSize = 9;
constexpr int kCheckSize = 13;
constexpr int kStateWidth = 16;   // check boxes drawn without a state image list
constexpr int kLabelPad = 2;      // text inset inside the label rectangle
constexpr LONG kSearchPause = 1000;  // ms between typed characters that restarts the search

// One item. Children form a doubly linked list between first and last; siblings hang on next and
// prev. The node's address is the HTREEITEM callers hold, so a node must not be moved or copied to
// another address.
struct Node {
  std::string text;
  // The label is not stored: text stays empty and the parent is asked each time the label is
  // needed.
  bool textCallback = false;
  int image = 0;
  int selImage = 0;
  // TVIS_ bits, with the state image index in bits 12 to 15; for check boxes 1 is unchecked and 2
  // checked.
  UINT state = 0;
  LPARAM param = 0;
  // What the program claims: 0 for none, another number for some, or I_CHILDRENCALLBACK to ask the
  // parent each time.
  int children = kAutoChildren;
  Node* parent = nullptr;
  Node* first = nullptr;
  Node* last = nullptr;
  Node* next = nullptr;
  Node* prev = nullptr;
};

struct Tree : ctl::ControlState {
  // The invisible parent of the top-level items. It is not in live, so Lookup refuses it and only
  // LookupParent hands it out.
  Node root;
  // The items that exist, without the root. It decides whether a handle is valid, gives
  // TVM_GETCOUNT its answer, and lists what WM_NCDESTROY must free.
  std::unordered_set<Node*> live;
  Node* caret = nullptr;
  Node* drop = nullptr;
  HIMAGELIST normal = nullptr;
  HIMAGELIST stateList = nullptr;
  HFONT font = nullptr;
  int indent = 19;
  int itemHeight = 0;  // 0: from the font and the images
  COLORREF bk = CLR_NONE;
  COLORREF textColor = CLR_NONE;
  int top = 0;  // row shown first
  int scrollX = 0;        // horizontal scroll in pixels
  int contentWidth = 0;   // the widest row's right end, unscrolled
  bool widthDirty = true;
  // Pointers to the items not hidden by a collapsed ancestor, top to bottom. Only to be read
  // through Rows, since it may hold deleted nodes while rowsDirty is set.
  std::vector<Node*> rows;
  bool rowsDirty = true;
  bool focused = false;
  // Set and cleared together with editing; a non-null value means a label is being edited.
  HWND edit = nullptr;
  Node* editing = nullptr;
  WNDPROC editProc = nullptr;
  std::string search;
  LONG searchTime = 0;
  LONG keyTime = 0;        // the time of the key press whose character comes next
  bool keyPending = false;
};

Tree* Data(HWND h) { return ctl::State<Tree>(h); }
DWORD StyleOf(HWND h) { return static_cast<DWORD>(GetWindowLongA(h, GWL_STYLE)); }
HTREEITEM Handle(Node* n) { return reinterpret_cast<HTREEITEM>(n); }

// A handle from a caller: the node when it is alive, else null (stale handles are refused).
Node* Lookup(Tree* t, HTREEITEM h) {
  Node* n = reinterpret_cast<Node*>(h);
  // The pointer is only compared with the set, not dereferenced, so a handle whose node is gone
  // does no more than fail the call.
  return t->live.count(n) ? n : nullptr;
}
// Parent handles: TVI_ROOT and null both name the invisible root.
Node* LookupParent(Tree* t, HTREEITEM h) {
  if (!h || h == TVI_ROOT) return &t->root;
  return Lookup(t, h);
}

// Counts the steps up to the root: a top-level item gives 0, its child 1, and the root itself -1.
int Depth(const Node* n) {
  int d = -1;
  for (; n->parent; n = n->parent) ++d;
  return d;
}

bool IsExpanded(const Node* n) { return (n->state & TVIS_EXPANDED) != 0; }

// ---- Rows -------------------------------------------------------------------------------------

void Flatten(const Node* n, std::vector<Node*>& out) {
  // Depth first, each item before its children, which is the order on screen. Children of a
  // collapsed item are left out along with everything below them.
  for (Node* c = n->first; c; c = c->next) {
    out.push_back(c);
    if (IsExpanded(c)) Flatten(c, out);
  }
}

// Rebuilds the list when it is marked dirty. The reference is to the cache itself, which a later
// rebuild refills in place, so a loop during which the tree may change needs a copy, as in Paint.
const std::vector<Node*>& Rows(Tree* t) {
  if (t->rowsDirty) {
    t->rows.clear();
    Flatten(&t->root, t->rows);
    t->rowsDirty = false;
  }
  return t->rows;
}

// A linear search; -1 means that the item sits below a collapsed ancestor.
int RowOf(Tree* t, const Node* n) {
  const auto& rows = Rows(t);
  auto it = std::find(rows.begin(), rows.end(), n);
  return it == rows.end() ? -1 : static_cast<int>(it - rows.begin());
}

// Takes the tallest of text line, images and check box, then caches it until the font, images or
// style reset it to 0. A text line of 15 gives 17, rounded up to 18 unless TVS_NONEVENHEIGHT is
// set.
int ItemHeight(HWND h, Tree* t) {
  if (t->itemHeight > 0) return t->itemHeight;
  ctl::ClientDC dc(h, t->font);
  int ht = ctl::LineHeight(dc.dc()) + 2;
  int cx = 0, cy = 0;
  if (t->normal && ImageList_GetIconSize(t->normal, &cx, &cy)) ht = std::max(ht, cy);
  if (t->stateList && ImageList_GetIconSize(t->stateList, &cx, &cy)) ht = std::max(ht, cy);
  if (StyleOf(h) & TVS_CHECKBOXES) ht = std::max(ht, kCheckSize + 2);
  if (!(StyleOf(h) & TVS_NONEVENHEIGHT) && (ht & 1)) ++ht;
  t->itemHeight = ht;
  return ht;
}

// Counts whole rows only and can be 0 in a very low window, so callers that page or divide the
// view raise it to 1.
int VisibleCount(HWND h, Tree* t) {
  RECT rc;
  GetClientRect(h, &rc);
  return std::max(0, static_cast<int>(rc.bottom) / ItemHeight(h, t));
}

int RowRight(HWND h, Tree* t, Node* n, HDC measure);

// The content width is measured over all rows only after changes that may shrink it; an
// insertion or a new label only widens it (see Widen), so filling a big tree stays linear.
int ContentWidth(HWND h, Tree* t) {
  if (t->widthDirty) {
    ctl::ClientDC dc(h, t->font);
    int w = 0;
    // Measuring a callback label asks the parent for it, so this loop can send one notification
    // per row.
    for (Node* n : Rows(t)) w = std::max(w, RowRight(h, t, n, dc.dc()));
    t->contentWidth = w;
    t->widthDirty = false;
  }
  return t->contentWidth;
}

// Brings top and scrollX back into range and passes the result to the scroll bars. Callers may
// therefore set either to any value first and let this limit it.
void UpdateScroll(HWND h, Tree* t) {
  int count = static_cast<int>(Rows(t).size());
  int vis = VisibleCount(h, t);
  // 30 rows with 10 visible allow a top of 20 at most. Counting at least one visible row keeps top
  // on a real row when the window is lower than a row.
  int maxTop = std::max(0, count - std::max(vis, 1));
  t->top = std::clamp(t->top, 0, maxTop);
  if (StyleOf(h) & TVS_NOSCROLL) return;
  SCROLLINFO si = {};
  si.cbSize = sizeof(si);
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  si.nMin = 0;
  // The scroll range includes its maximum: 30 rows give 0..29, and with a page of 10 the bar's
  // last position is 20, the same as maxTop.
  si.nMax = count > 0 ? count - 1 : 0;
  si.nPage = static_cast<UINT>(vis);
  si.nPos = t->top;
  SetScrollInfo(h, SB_VERT, &si, TRUE);
  if (StyleOf(h) & TVS_NOHSCROLL) {
    t->scrollX = 0;
    return;
  }
  RECT rc;
  // Read only after the vertical bar is set, because showing or hiding that bar changes the client
  // width.
  GetClientRect(h, &rc);
  int width = ContentWidth(h, t);
  t->scrollX = std::clamp(t->scrollX, 0, std::max(0, width - static_cast<int>(rc.right)));
  si.nMax = width > 0 ? width - 1 : 0;
  si.nPage = static_cast<UINT>(std::max(0, static_cast<int>(rc.right)));
  si.nPos = t->scrollX;
  SetScrollInfo(h, SB_HORZ, &si, TRUE);
}

// For changes that may remove rows or make them narrower: both caches are dropped before
// UpdateScroll reads them again.
void Changed(HWND h, Tree* t) {
  t->rowsDirty = true;
  t->widthDirty = true;
  UpdateScroll(h, t);
  InvalidateRect(h, nullptr, TRUE);
}

void ScrollTo(HWND h, Tree* t, int top) {
  int old = t->top;
  t->top = top;
  UpdateScroll(h, t);
  // Compared after clamping, so scrolling further at either end does not repaint.
  if (t->top != old) InvalidateRect(h, nullptr, TRUE);
}

// Scrolls by the least amount that shows the row: with top 0 and 10 rows visible, row 12 makes top
// 3. A row of -1, from RowOf on a hidden item, is ignored.
void EnsureRowVisible(HWND h, Tree* t, int row) {
  if (row < 0) return;
  int vis = std::max(1, VisibleCount(h, t));
  if (row < t->top) ScrollTo(h, t, row);
  else if (row >= t->top + vis) ScrollTo(h, t, row - vis + 1);
}

// ---- Item values ------------------------------------------------------------------------------

void FillItem(const Node* n, TVITEMA* it) {
  it->mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_TEXT;
  it->hItem = Handle(const_cast<Node*>(n));
  it->state = n->state;
  it->stateMask = 0xFFFF;
  it->lParam = n->param;
  it->iImage = n->image;
  it->iSelectedImage = n->selImage;
  // Points into the node's own string, so the receiver must copy the text if it needs it after the
  // notification.
  it->pszText = n->textCallback ? LPSTR_TEXTCALLBACKA : const_cast<char*>(n->text.c_str());
  it->cchTextMax = n->textCallback ? 0 : static_cast<int>(n->text.size() + 1);
}

// Asks the parent for callback values (TVN_GETDISPINFO) of the fields in mask.
void DispInfo(HWND h, Node* n, UINT mask, char* buf, int cch, NMTVDISPINFOA* di) {
  *di = {};
  di->item.mask = mask;
  di->item.hItem = Handle(n);
  di->item.state = n->state;
  di->item.lParam = n->param;
  di->item.pszText = buf;
  di->item.cchTextMax = cch;
  // Filled in beforehand, so a parent that does not answer leaves the stored image value in place.
  di->item.iImage = n->image;
  di->item.iSelectedImage = n->selImage;
  // A parent that does not answer then leaves an empty label instead of stack contents.
  if (buf && cch > 0) buf[0] = '\0';
  ctl::NotifyParentNM(h, &di->hdr, TVN_GETDISPINFOA);
}

// The label: the stored text by reference, or the parent's answer (TVN_GETDISPINFO) in
// scratch, so painting does not copy stored labels.
const std::string& TextRef(HWND h, Node* n, std::string& scratch) {
  if (!n->textCallback) return n->text;
  char buf[260];
  NMTVDISPINFOA di;
  DispInfo(h, n, TVIF_TEXT, buf, sizeof buf, &di);
  scratch.clear();
  // The parent may fill the buffer or point pszText at its own string; either way the text is
  // copied to scratch at once. Only the buffer here is terminated by force.
  if (!di.item.pszText || di.item.pszText == LPSTR_TEXTCALLBACKA) return scratch;
  if (di.item.pszText == buf) buf[sizeof buf - 1] = '\0';
  scratch = di.item.pszText;
  return scratch;
}

// Returns a copy, for callers that keep the label while the node's own text may change.
std::string TextOf(HWND h, Node* n) {
  std::string scratch;
  return TextRef(h, n, scratch);
}

int ImageOf(HWND h, Node* n, bool selected) {
  int img = selected ? n->selImage : n->image;
  // An unanswered callback comes back as the same negative value, which PaintItem takes as no
  // image.
  if (img != I_IMAGECALLBACK) return img;
  NMTVDISPINFOA di;
  DispInfo(h, n, selected ? TVIF_SELECTEDIMAGE : TVIF_IMAGE, nullptr, 0, &di);
  return selected ? di.item.iSelectedImage : di.item.iImage;
}

// Decides whether an item can be expanded and gets a button. A program may claim children that do
// not exist yet, and then insert them when the expansion notification arrives.
bool HasChildren(HWND h, Node* n) {
  if (n->children == kAutoChildren) return n->first != nullptr;
  if (n->children != I_CHILDRENCALLBACK) return n->children != 0;
  NMTVDISPINFOA di;
  DispInfo(h, n, TVIF_CHILDREN, nullptr, 0, &di);
  return di.item.cChildren != 0;
}

// ---- Geometry ---------------------------------------------------------------------------------

struct Layout {
  int indentX;  // where the item's own part starts (after lines and button)
  int stateX, stateW;
  int imageX, imageW;
  int labelX, labelW;
};

bool HasStateArea(HWND h, Tree* t) { return t->stateList || (StyleOf(h) & TVS_CHECKBOXES); }

// Shared by painting, hit-testing, label editing and width measurement, so they agree on where
// each part lies. The device context must have the tree's font selected, or the label width is
// wrong.
Layout LayoutOf(HWND h, Tree* t, Node* n, HDC measure) {
  Layout l{};
  // TVS_LINESATROOT adds one column for the top-level buttons. With an indent of 19, a child of a
  // top-level item starts at 38 with the style and at 19 without.
  int level = Depth(n) + ((StyleOf(h) & TVS_LINESATROOT) ? 1 : 0);
  l.indentX = level * t->indent - t->scrollX;
  l.stateX = l.indentX;
  int cx = 0, cy = 0;
  if (HasStateArea(h, t)) {
    l.stateW = kStateWidth;
    // A state image list replaces the default width with that of its own images.
    if (t->stateList && ImageList_GetIconSize(t->stateList, &cx, &cy)) l.stateW = cx;
  }
  l.imageX = l.stateX + l.stateW;
  if (t->normal && ImageList_GetIconSize(t->normal, &cx, &cy)) l.imageW = cx + 1;
  l.labelX = l.imageX + l.imageW;
  std::string scratch;
  const std::string& text = TextRef(h, n, scratch);
  SIZE sz = {0, 0};
  GetTextExtentPoint32A(measure, text.c_str(), static_cast<int>(text.size()), &sz);
  l.labelW = sz.cx + 2 * kLabelPad;
  return l;
}

// Adds scrollX back, so the content width does not vary with the current scroll position.
int RowRight(HWND h, Tree* t, Node* n, HDC measure) {
  Layout l = LayoutOf(h, t, n, measure);
  return l.labelX + l.labelW + t->scrollX;
}

// Grows the content width for one row that appeared or got a longer label.
void Widen(HWND h, Tree* t, Node* n) {
  // A full measurement is due anyway and will include this row.
  if (t->widthDirty) return;
  ctl::ClientDC dc(h, t->font);
  t->contentWidth = std::max(t->contentWidth, RowRight(h, t, n, dc.dc()));
}

// The row rectangle of row i in client coordinates.
RECT RowRect(HWND h, Tree* t, int row) {
  RECT rc;
  GetClientRect(h, &rc);
  int ih = ItemHeight(h, t);
  // Rows above the first one shown get a negative top; the rectangle spans the whole client width.
  rc.top = (row - t->top) * ih;
  rc.bottom = rc.top + ih;
  return rc;
}

// Outside the client area no item is returned and the direction flags may combine, such as above
// and left. Inside, the parts are tested from left to right and exactly one flag is set.
Node* HitTest(HWND h, Tree* t, POINT pt, UINT* flags) {
  RECT rc;
  GetClientRect(h, &rc);
  UINT f = 0;
  if (pt.x < rc.left) f |= TVHT_TOLEFT;
  if (pt.x >= rc.right) f |= TVHT_TORIGHT;
  if (pt.y < rc.top) f |= TVHT_ABOVE;
  if (pt.y >= rc.bottom) f |= TVHT_BELOW;
  if (f) {
    *flags = f;
    return nullptr;
  }
  const auto& rows = Rows(t);
  int row = t->top + pt.y / ItemHeight(h, t);
  if (row < 0 || row >= static_cast<int>(rows.size())) {
    *flags = TVHT_NOWHERE;
    return nullptr;
  }
  Node* n = rows[static_cast<size_t>(row)];
  ctl::ClientDC dc(h, t->font);
  Layout l = LayoutOf(h, t, n, dc.dc());
  DWORD style = StyleOf(h);
  if (pt.x < l.indentX) {
    // The whole indent column just before the item counts as the button, not only the small box
    // drawn in it.
    bool button = (style & TVS_HASBUTTONS) && pt.x >= l.indentX - t->indent && HasChildren(h, n);
    *flags = button ? TVHT_ONITEMBUTTON : TVHT_ONITEMINDENT;
  } else if (pt.x < l.stateX + l.stateW) {
    *flags = TVHT_ONITEMSTATEICON;
  } else if (pt.x < l.imageX + l.imageW) {
    *flags = TVHT_ONITEMICON;
  } else if (pt.x < l.labelX + l.labelW) {
    *flags = TVHT_ONITEMLABEL;
  } else {
    *flags = TVHT_ONITEMRIGHT;
  }
  return n;
}

// ---- Notifications ----------------------------------------------------------------------------

LRESULT NotifyTV(HWND h, UINT code, UINT action, Node* oldItem, Node* newItem) {
  NMTREEVIEWA nm = {};
  nm.action = action;
  // A null item leaves its half of the structure zeroed, which tells the parent there is none.
  if (oldItem) FillItem(oldItem, &nm.itemOld);
  if (newItem) FillItem(newItem, &nm.itemNew);
  DWORD pos = GetMessagePos();
  // Through short, because screen coordinates are negative on monitors left of or above the
  // primary one.
  nm.ptDrag = POINT{static_cast<short>(LOWORD(pos)), static_cast<short>(HIWORD(pos))};
  ScreenToClient(h, &nm.ptDrag);
  return ctl::NotifyParentNM(h, &nm.hdr, code);
}

LRESULT NotifySimple(HWND h, UINT code) {
  NMHDR nm = {};
  return ctl::NotifyParentNM(h, &nm, code);
}

// ---- Selection and expansion ------------------------------------------------------------------

void EnsureVisible(HWND h, Tree* t, Node* n);
bool Expand(HWND h, Tree* t, Node* n, UINT code, bool user);

// Moves the caret to n (null clears it) with TVN_SELCHANGING / TVN_SELCHANGED; false when the
// parent refused the change.
bool Select(HWND h, Tree* t, Node* n, UINT action) {
  // Selecting the caret again only scrolls it into view; the parent hears nothing.
  if (n == t->caret) {
    if (n) EnsureVisible(h, t, n);
    return true;
  }
  Node* old = t->caret;
  // A non-zero answer refuses the change, and no state has been touched yet.
  if (NotifyTV(h, TVN_SELCHANGINGA, action, old, n)) return false;
  if (!IsWindow(h)) return false;
  // The handler may have deleted either item.
  if (n && !t->live.count(n)) return false;
  // The old item went during the notification: the change continues, but TVN_SELCHANGED reports no
  // old item.
  if (old && !t->live.count(old)) old = nullptr;
  if (old) old->state &= ~static_cast<UINT>(TVIS_SELECTED);
  t->caret = n;
  if (n) {
    n->state |= TVIS_SELECTED;
    EnsureVisible(h, t, n);
  }
  InvalidateRect(h, nullptr, TRUE);
  NotifyTV(h, TVN_SELCHANGEDA, action, old, n);
  return true;
}

// Strict: an item is not its own ancestor, and a null n gives false, so callers can pass an empty
// caret.
bool IsAncestor(const Node* a, const Node* n) {
  for (const Node* p = n ? n->parent : nullptr; p; p = p->parent)
    if (p == a) return true;
  return false;
}

void DeleteNode(HWND h, Tree* t, Node* n);

void DeleteChildren(HWND h, Tree* t, Node* n) {
  while (n->first && IsWindow(h)) DeleteNode(h, t, n->first);
}

// Collapses n; with reset its children go and it counts as never expanded.
bool Collapse(HWND h, Tree* t, Node* n, bool reset, bool user) {
  if (!n->first && !reset && !HasChildren(h, n)) return false;
  // Only collapses by the user ask the parent first and report afterwards; TVM_EXPAND collapses
  // silently.
  if (user && IsExpanded(n)) {
    if (NotifyTV(h, TVN_ITEMEXPANDINGA, TVE_COLLAPSE, nullptr, n)) return false;
    if (!IsWindow(h) || !t->live.count(n)) return false;
  }
  // Remembered before the bit is cleared, so that an item which was already closed is not reported
  // as collapsed.
  bool was = IsExpanded(n);
  n->state &= ~static_cast<UINT>(TVIS_EXPANDED | TVIS_EXPANDPARTIAL);
  // A caret hidden by the collapse moves to the collapsed item, as the user would expect.
  if (IsAncestor(n, t->caret)) Select(h, t, n, TVC_UNKNOWN);
  if (!IsWindow(h) || !t->live.count(n)) return false;
  if (reset) {
    DeleteChildren(h, t, n);
    if (!IsWindow(h) || !t->live.count(n)) return false;
    // Makes the next expansion count as a first one, so the parent is asked again and can refill
    // the children.
    n->state &= ~static_cast<UINT>(TVIS_EXPANDEDONCE);
  }
  Changed(h, t);
  if (user && was) NotifyTV(h, TVN_ITEMEXPANDEDA, TVE_COLLAPSE, nullptr, n);
  return true;
}

// Fails when there is nothing to expand or the parent refuses. An item already open counts as
// success and sends nothing.
bool ExpandOpen(HWND h, Tree* t, Node* n, bool user) {
  if (!HasChildren(h, n)) return false;
  if (IsExpanded(n)) return true;
  // An item expanded for the first time asks the parent even when the program expands it, so
  // that children inserted on demand appear.
  bool notify = user || !(n->state & TVIS_EXPANDEDONCE);
  if (notify) {
    if (NotifyTV(h, TVN_ITEMEXPANDINGA, TVE_EXPAND, nullptr, n)) return false;
    if (!IsWindow(h) || !t->live.count(n)) return false;
  }
  // Set only once the parent has agreed. TVIS_EXPANDEDONCE makes later expansions by the program
  // silent.
  n->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
  Changed(h, t);
  if (notify) NotifyTV(h, TVN_ITEMEXPANDEDA, TVE_EXPAND, nullptr, n);
  return true;
}

bool Expand(HWND h, Tree* t, Node* n, UINT code, bool user) {
  if (!n || n == &t->root) return false;
  // The low two bits carry the action; TVE_COLLAPSERESET is a separate flag that only matters
  // together with a collapse.
  switch (code & 0x3) {
    case TVE_EXPAND: return ExpandOpen(h, t, n, user);
    case TVE_COLLAPSE: return Collapse(h, t, n, (code & TVE_COLLAPSERESET) != 0, user);
    case TVE_TOGGLE: return IsExpanded(n) ? Collapse(h, t, n, false, user) : ExpandOpen(h, t, n, user);
    default: return false;
  }
}

// Opens the collapsed ancestors from the outermost inward, then scrolls. The ancestors are
// gathered walking upward, hence the reverse loop.
void EnsureVisible(HWND h, Tree* t, Node* n) {
  std::vector<Node*> chain;
  for (Node* p = n->parent; p && p != &t->root; p = p->parent) chain.push_back(p);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!IsExpanded(*it)) ExpandOpen(h, t, *it, false);
    // Deleting an ancestor deletes n as well, so testing n also covers the rest of the chain.
    if (!IsWindow(h) || !t->live.count(n)) return;
  }
  // If the parent refused to open an ancestor, RowOf gives -1 and nothing scrolls.
  EnsureRowVisible(h, t, RowOf(t, n));
}

// ---- Insertion and deletion -------------------------------------------------------------------

void Link(Node* parent, Node* after, Node* n) {
  // Expects a fresh node with null links. A null after puts it first; otherwise after must already
  // be a child of parent. Both branches keep the parent's first and last correct.
  n->parent = parent;
  if (!after) {  // first
    n->next = parent->first;
    if (parent->first) parent->first->prev = n;
    parent->first = n;
    if (!parent->last) parent->last = n;
  } else {
    n->prev = after;
    n->next = after->next;
    if (after->next) after->next->prev = n;
    after->next = n;
    if (parent->last == after) parent->last = n;
  }
}

// Takes n out of its sibling list and moves the parent's first or last on when n was at an end.
// Its own children stay attached.
void Unlink(Node* n) {
  Node* p = n->parent;
  if (n->prev) n->prev->next = n->next;
  else p->first = n->next;
  if (n->next) n->next->prev = n->prev;
  else p->last = n->prev;
  n->prev = n->next = n->parent = nullptr;
}

// Copies only the fields named in the mask, so an insertion keeps the defaults for the rest and
// TVM_SETITEM keeps the old values.
void ApplyItem(Node* n, const TVITEMA& it) {
  if (it.mask & TVIF_TEXT) {
    n->textCallback = it.pszText == LPSTR_TEXTCALLBACKA;
    // A null text is stored as an empty label, as is a callback label.
    n->text = (!n->textCallback && it.pszText) ? it.pszText : "";
  }
  if (it.mask & TVIF_IMAGE) n->image = it.iImage;
  if (it.mask & TVIF_SELECTEDIMAGE) n->selImage = it.iSelectedImage;
  if (it.mask & TVIF_PARAM) n->param = it.lParam;
  if (it.mask & TVIF_CHILDREN) n->children = it.cChildren;
  if (it.mask & TVIF_STATE) {
    // Selection belongs to the caret; TVIS_SELECTED set here only paints.
    n->state = (n->state & ~it.stateMask) | (it.state & it.stateMask);
  }
}

Node* Insert(HWND h, Tree* t, const TVINSERTSTRUCTA* is) {
  if (!is) return nullptr;
  Node* parent = LookupParent(t, is->hParent);
  if (!parent) return nullptr;
  auto n = new Node;
  ApplyItem(n, is->item);
  // Check boxes start unchecked unless the caller supplied a state image of its own.
  if ((StyleOf(h) & TVS_CHECKBOXES) && !(n->state & TVIS_STATEIMAGEMASK)) n->state |= INDEXTOSTATEIMAGEMASK(1);
  HTREEITEM ia = is->hInsertAfter;
  Node* after = parent->last;
  if (ia == TVI_FIRST) {
    after = nullptr;
  } else if (ia == TVI_SORT) {
    after = nullptr;
    // Goes after the last sibling that does not compare greater, so equal labels keep their order
    // of insertion. The search stops at the first greater label and so relies on the siblings
    // being sorted already.
    for (Node* c = parent->first; c; c = c->next) {
      if (lstrcmpiA(c->text.c_str(), n->text.c_str()) > 0) break;
      after = c;
    }
  } else if (ia != TVI_LAST && ia != TVI_ROOT && ia) {
    Node* s = Lookup(t, ia);
    if (s && s->parent == parent) after = s;  // a handle that is no sibling inserts last
  }
  Link(parent, after, n);
  t->live.insert(n);
  // Children of a collapsed item add no row, so the row list, width and scroll bars can stay as
  // they are.
  if (parent != &t->root && !IsExpanded(parent)) {
    InvalidateRect(h, nullptr, TRUE);  // only the parent's button may change
  } else {
    t->rowsDirty = true;
    // Comes before UpdateScroll, which uses the content width for the horizontal bar.
    Widen(h, t, n);
    UpdateScroll(h, t);
    InvalidateRect(h, nullptr, TRUE);
  }
  return n;
}

// Removes one item and everything below it. The parent is told while the node is still whole and
// linked, so it can release what the item's lParam refers to; the children follow, and only then
// is the node unlinked and freed.
void DeleteNode(HWND h, Tree* t, Node* n) {
  if (t->editing == n) {
    // The label being edited goes with its item; nothing is committed.
    HWND e = t->edit;
    // Cleared before DestroyWindow, because losing the focus would otherwise make EditSubclass
    // commit the label of an item on its way out.
    t->edit = nullptr;
    t->editing = nullptr;
    DestroyWindow(e);
  }
  NotifyTV(h, TVN_DELETEITEMA, 0, n, nullptr);
  if (!IsWindow(h)) return;
  DeleteChildren(h, t, n);
  // A handler may itself have deleted this item while its children were going.
  if (!IsWindow(h) || !t->live.count(n)) return;
  if (t->caret == n) t->caret = nullptr;
  if (t->drop == n) t->drop = nullptr;
  Unlink(n);
  t->live.erase(n);
  delete n;
  // Only marks the rows; the caller runs Changed once at the end, so that removing a large branch
  // does not update the scroll bars for each item.
  t->rowsDirty = true;
}

// A null handle or TVI_ROOT empties the whole tree. A stale handle fails without changing
// anything.
bool Delete(HWND h, Tree* t, HTREEITEM item) {
  Node* n = (!item || item == TVI_ROOT) ? &t->root : Lookup(t, item);
  if (!n) return false;
  // The selection moves to a neighbour of a deleted selected item.
  Node* next = nullptr;
  if (t->caret && (t->caret == n || IsAncestor(n, t->caret)) && n != &t->root) {
    // Picked while the links still exist: the next sibling, else the previous one, else the parent
    // unless that is the root.
    next = n->next ? n->next : n->prev ? n->prev : (n->parent != &t->root ? n->parent : nullptr);
  }
  if (n == &t->root) DeleteChildren(h, t, n);
  else DeleteNode(h, t, n);
  if (!IsWindow(h)) return true;
  Changed(h, t);
  // Skipped when a handler has already selected something or the neighbour has gone too.
  if (next && t->live.count(next) && !t->caret) Select(h, t, next, TVC_UNKNOWN);
  return true;
}

// ---- Sorting ----------------------------------------------------------------------------------

template <class Less>
void SortChildren(Node* parent, bool recurse, Less less) {
  // Relinks the existing nodes in their new order, so handles, selection and expansion survive.
  // The stable sort leaves equal items in their former order.
  std::vector<Node*> kids;
  for (Node* c = parent->first; c; c = c->next) kids.push_back(c);
  std::stable_sort(kids.begin(), kids.end(), less);
  parent->first = parent->last = nullptr;
  Node* prev = nullptr;
  for (Node* c : kids) {
    c->prev = prev;
    c->next = nullptr;
    if (prev) prev->next = c;
    else parent->first = c;
    prev = c;
  }
  parent->last = prev;
  if (recurse)
    for (Node* c : kids) SortChildren(c, true, less);
}

// ---- Navigation -------------------------------------------------------------------------------

Node* NextItem(Tree* t, Node* n, UINT code) {
  const auto& rows = Rows(t);
  // These codes need no starting item and are answered first; the second switch works relative to
  // n.
  switch (code) {
    case TVGN_ROOT: return t->root.first;
    case TVGN_CARET: return t->caret;
    case TVGN_DROPHILITE: return t->drop;
    case TVGN_FIRSTVISIBLE: return t->top < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(t->top)] : nullptr;
    // The last row of the expanded tree, which may lie below the part on screen.
    case TVGN_LASTVISIBLE: return rows.empty() ? nullptr : rows.back();
    default: break;
  }
  if (!n) return nullptr;
  switch (code) {
    case TVGN_NEXT: return n->next;
    case TVGN_PREVIOUS: return n->prev;
    case TVGN_PARENT: return n->parent == &t->root ? nullptr : n->parent;
    case TVGN_CHILD: return n->first;
    case TVGN_NEXTVISIBLE:
    case TVGN_PREVIOUSVISIBLE: {
      int r = RowOf(t, n);
      if (r < 0) return nullptr;
      // Steps through rows rather than siblings, so it enters expanded children and leaves them
      // again at their end.
      r += code == TVGN_NEXTVISIBLE ? 1 : -1;
      return r >= 0 && r < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(r)] : nullptr;
    }
    default: return nullptr;
  }
}

// Case-insensitive prefix test; double-byte characters compare exactly (their trail bytes may
// look like ASCII letters).
bool StartsWith(const std::string& text, const std::string& prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    unsigned char a = static_cast<unsigned char>(text[i]), b = static_cast<unsigned char>(prefix[i]);
    if (IsDBCSLeadByte(a)) {
      if (a != b) return false;
      // The prefix ends in the middle of a double-byte character, whose second byte has not been
      // typed yet, so the lead byte alone decides.
      if (i + 1 >= prefix.size()) return true;
      if (text[i + 1] != prefix[i + 1]) return false;
      ++i;
      continue;
    }
    if (a != b && tolower(a) != tolower(b)) return false;
  }
  return true;
}

// Prefix search over the rows, from the caret (a new search starts after it).
Node* FindPrefix(HWND h, Tree* t, const std::string& prefix, bool fromNext) {
  const auto& rows = Rows(t);
  if (rows.empty()) return nullptr;
  int start = t->caret ? RowOf(t, t->caret) : 0;
  if (start < 0) start = 0;
  int n = static_cast<int>(rows.size());
  for (int i = 0; i < n; ++i) {
    // Wraps around at the end. With 5 rows and the caret on row 3, a search from the next row
    // tries 4, 0, 1, 2 and finally 3 itself.
    int r = (start + i + (fromNext ? 1 : 0)) % n;
    std::string text = TextOf(h, rows[static_cast<size_t>(r)]);
    if (StartsWith(text, prefix)) return rows[static_cast<size_t>(r)];
  }
  return nullptr;
}

// Opens n and its whole subtree as a user action, so each item closed until now asks the parent,
// which can refuse or insert children. The walk along the siblings ends when the current one has
// been deleted.
void ExpandAll(HWND h, Tree* t, Node* n) {
  if (!Expand(h, t, n, TVE_EXPAND, true)) return;
  for (Node* c = n->first; c && IsWindow(h); c = t->live.count(c) ? c->next : nullptr) ExpandAll(h, t, c);
}

// State image 2 becomes 1, and any other value becomes 2. No notification is sent from here.
void ToggleCheck(HWND h, Tree* t, Node* n) {
  UINT img = (n->state & TVIS_STATEIMAGEMASK) >> 12;
  n->state = (n->state & ~static_cast<UINT>(TVIS_STATEIMAGEMASK)) | INDEXTOSTATEIMAGEMASK(img == 2 ? 1 : 2);
  InvalidateRect(h, nullptr, TRUE);
}

void KeyDown(HWND h, Tree* t, WPARAM vk, LPARAM lp) {
  NMTVKEYDOWN kd = {};
  kd.wVKey = static_cast<WORD>(vk);
  kd.flags = static_cast<UINT>(HIWORD(lp));
  ctl::NotifyParentNM(h, &kd.hdr, TVN_KEYDOWN);
  if (!IsWindow(h)) return;
  // Read after TVN_KEYDOWN, whose handler may have changed the tree.
  const auto& rows = Rows(t);
  if (rows.empty()) return;
  int row = t->caret ? RowOf(t, t->caret) : -1;
  int last = static_cast<int>(rows.size()) - 1;
  // One row fewer than fit, so a page keeps one row of overlap: with 10 visible it moves by 9.
  int page = std::max(1, VisibleCount(h, t) - 1);
  Node* c = t->caret;
  // Clamps the row, so moving past either end selects the first or last item. Without a caret the
  // row is -1, and the down key therefore lands on row 0.
  auto go = [&](int r) { Select(h, t, rows[static_cast<size_t>(std::clamp(r, 0, last))], TVC_BYKEYBOARD); };
  switch (vk) {
    case VK_UP: go(row < 0 ? 0 : row - 1); break;
    case VK_DOWN: go(row + 1); break;
    case VK_HOME: go(0); break;
    case VK_END: go(last); break;
    case VK_PRIOR: go(row - page); break;
    case VK_NEXT: go(row + page); break;
    case VK_LEFT:
      if (!c) break;
      // The first press closes an open item and the next one goes to its parent; the right key
      // mirrors this by opening first and then entering the first child.
      if (IsExpanded(c)) Expand(h, t, c, TVE_COLLAPSE, true);
      else if (c->parent != &t->root) Select(h, t, c->parent, TVC_BYKEYBOARD);
      break;
    case VK_BACK:
      if (c && c->parent != &t->root) Select(h, t, c->parent, TVC_BYKEYBOARD);
      break;
    case VK_RIGHT:
      if (!c || !HasChildren(h, c)) break;
      if (!IsExpanded(c)) Expand(h, t, c, TVE_EXPAND, true);
      else if (c->first) Select(h, t, c->first, TVC_BYKEYBOARD);
      break;
    case VK_ADD:
      if (c) Expand(h, t, c, TVE_EXPAND, true);
      break;
    case VK_SUBTRACT:
      if (c) Expand(h, t, c, TVE_COLLAPSE, true);
      break;
    case VK_MULTIPLY:
      if (c) ExpandAll(h, t, c);
      break;
    case VK_SPACE:
      if (c && (StyleOf(h) & TVS_CHECKBOXES)) ToggleCheck(h, t, c);
      break;
    case VK_RETURN: NotifySimple(h, NM_RETURN); break;
    default: break;
  }
}

void Char(HWND h, Tree* t, WPARAM ch) {
  // Control characters such as Enter, Backspace and Escape do not take part in the search.
  if (ch < 0x20 || ch == 0x7F) return;
  // A typed character is as old as the key press that made it (the translated WM_CHAR is
  // posted later); text from an input method carries its own time.
  LONG now = t->keyPending ? t->keyTime : GetMessageTime();
  t->keyPending = false;
  // The pause is measured from the previous character, not from the start: letters at 0, 900 and
  // 1800 ms form one prefix, while a gap of 1001 ms begins a new one.
  bool fresh = t->search.empty() || static_cast<LONG>(now - t->searchTime) > kSearchPause;
  t->searchTime = now;
  if (fresh) t->search.clear();
  t->search.push_back(static_cast<char>(ch));
  // A repeated single letter steps through the items that start with it.
  bool sameLetter = t->search.size() > 1 && std::all_of(t->search.begin(), t->search.end(),
                                                        [&](char c) { return c == t->search[0]; });
  // A growing prefix is tried from the caret itself, so the current item stays selected while it
  // still matches. A new search, or the same letter again, starts with the row after it.
  Node* n = sameLetter ? FindPrefix(h, t, t->search.substr(0, 1), true) : FindPrefix(h, t, t->search, fresh);
  if (n) Select(h, t, n, TVC_BYKEYBOARD);
}

// ---- Label editing ----------------------------------------------------------------------------

void EndEdit(HWND h, Tree* t, bool cancel);

// Window procedure of the label edit while it is open. It finds the tree through the edit's parent
// and passes what it does not handle to the procedure saved in editProc.
LRESULT CALLBACK EditSubclass(HWND e, UINT msg, WPARAM wp, LPARAM lp) {
  HWND tree = GetParent(e);
  Tree* t = tree ? Data(tree) : nullptr;
  WNDPROC base = t ? t->editProc : nullptr;
  if (!t || !base) return DefWindowProcA(e, msg, wp, lp);
  switch (msg) {
    // Without this a dialog would take Enter and Escape for its own default and cancel buttons.
    case WM_GETDLGCODE: return DLGC_WANTALLKEYS | CallWindowProcA(base, e, msg, wp, lp);
    case WM_KEYDOWN:
      if (wp == VK_RETURN || wp == VK_ESCAPE) {
        EndEdit(tree, t, wp == VK_ESCAPE);
        return 0;
      }
      break;
    case WM_CHAR:
      // Enter and Escape already ended the edit at key down; their characters must not reach the
      // edit as text.
      if (wp == '\r' || wp == 27) return 0;
      break;
    case WM_KILLFOCUS:
      // Losing the focus commits the label. EndEdit clears t->edit before it moves the focus, so
      // the message that causes fails this test and does not commit a second time. The original
      // procedure runs first because EndEdit destroys the window.
      if (t->edit == e) {
        LRESULT r = CallWindowProcA(base, e, msg, wp, lp);
        EndEdit(tree, t, false);
        return r;
      }
      break;
    default: break;
  }
  return CallWindowProcA(base, e, msg, wp, lp);
}

HWND BeginEdit(HWND h, Tree* t, Node* n) {
  if (!n) return nullptr;
  // Only one label is edited at a time; the earlier one is committed.
  if (t->edit) EndEdit(h, t, false);
  // Opens ancestors and scrolls, so the row number and rectangle can only be taken afterwards.
  EnsureVisible(h, t, n);
  int row = RowOf(t, n);
  if (row < 0 || !t->live.count(n)) return nullptr;
  std::string text = TextOf(h, n);
  RECT rc = RowRect(h, t, row);
  int x = 0, w = 0;
  {
    ctl::ClientDC dc(h, t->font);
    Layout l = LayoutOf(h, t, n, dc.dc());
    x = l.labelX;
    // Leaves 16 pixels to type into, and at least 40 for very short labels.
    w = std::max(l.labelW + 16, 40);
  }
  HWND e = CreateWindowExA(0, "Edit", text.c_str(), WS_CHILD | WS_BORDER | ES_AUTOHSCROLL, x, rc.top, w,
                           rc.bottom - rc.top, h, nullptr, nullptr, nullptr);
  if (!e) return nullptr;  // no edit class in this program
  SendMessageA(e, WM_SETFONT, reinterpret_cast<WPARAM>(ctl::FontOrDefault(t->font)), FALSE);
  // Set before the notification so that the parent can fetch the edit with TVM_GETEDITCONTROL in
  // its handler.
  t->edit = e;
  t->editing = n;
  NMTVDISPINFOA di = {};
  FillItem(n, &di.item);
  if (ctl::NotifyParentNM(h, &di.hdr, TVN_BEGINLABELEDITA) || !IsWindow(h) || !t->live.count(n)) {
    // A non-zero answer refuses the edit. The fields belong to the window's state and are cleared
    // only while the window exists.
    if (IsWindow(h)) {
      t->edit = nullptr;
      t->editing = nullptr;
    }
    DestroyWindow(e);
    return nullptr;
  }
  // Subclassed only once the parent has agreed, so an edit that was refused is destroyed without
  // passing through EditSubclass.
  t->editProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(e, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&EditSubclass)));
  SendMessageA(e, EM_SETSEL, 0, -1);
  // Created without WS_VISIBLE, so a refused edit never appears on screen.
  ShowWindow(e, SW_SHOW);
  SetFocus(e);
  return e;
}

void EndEdit(HWND h, Tree* t, bool cancel) {
  HWND e = t->edit;
  Node* n = t->editing;
  if (!e) return;
  t->edit = nullptr;  // ends re-entry from the focus change below
  t->editing = nullptr;
  int len = GetWindowTextLengthA(e);
  // One byte more for the terminator; the string is then cut to the length actually read.
  std::string text(static_cast<size_t>(len) + 1, '\0');
  len = GetWindowTextA(e, text.data(), len + 1);
  text.resize(static_cast<size_t>(std::max(len, 0)));
  if (n && t->live.count(n)) {
    NMTVDISPINFOA di = {};
    FillItem(n, &di.item);
    di.item.mask = TVIF_TEXT | TVIF_HANDLE | TVIF_PARAM;
    // A null text tells the parent that the edit was cancelled; the notification is sent either
    // way.
    di.item.pszText = cancel ? nullptr : text.data();
    di.item.cchTextMax = static_cast<int>(text.size() + 1);
    LRESULT ok = ctl::NotifyParentNM(h, &di.hdr, TVN_ENDLABELEDITA);
    // The new label is kept only when the parent answers non-zero and the item still exists. A
    // callback label then becomes a stored one.
    if (IsWindow(h) && ok && !cancel && t->live.count(n)) {
      n->text = text;
      n->textCallback = false;
      InvalidateRect(h, nullptr, TRUE);
    }
  }
  if (IsWindow(e)) {
    if (GetFocus() == e && IsWindow(h)) SetFocus(h);
    DestroyWindow(e);
  }
}

// ---- Painting ---------------------------------------------------------------------------------

COLORREF Bk(Tree* t) { return t->bk == CLR_NONE ? GetSysColor(COLOR_WINDOW) : t->bk; }
// CLR_NONE means that the system colour is looked up at each call, so a change of the system
// colours is picked up at the next repaint.
COLORREF Fg(Tree* t) { return t->textColor == CLR_NONE ? GetSysColor(COLOR_WINDOWTEXT) : t->textColor; }

// Dots fall where x + y is even, in client coordinates, so horizontal and vertical lines meet
// cleanly and continue from one row to the next.
void DottedH(HDC dc, int x0, int x1, int y, COLORREF c) {
  for (int x = x0; x < x1; ++x)
    if (((x + y) & 1) == 0) SetPixelV(dc, x, y, c);
}
void DottedV(HDC dc, int x, int y0, int y1, COLORREF c) {
  for (int y = y0; y < y1; ++y)
    if (((x + y) & 1) == 0) SetPixelV(dc, x, y, c);
}

void PaintLines(HWND h, Tree* t, HDC dc, Node* n, const RECT& row, const Layout& l) {
  DWORD style = StyleOf(h);
  bool atRoot = (style & TVS_LINESATROOT) != 0;
  int mid = (row.top + row.bottom) / 2;
  COLORREF c = GetSysColor(COLOR_GRAYTEXT);
  if ((style & TVS_HASLINES) && (n->parent != &t->root || atRoot)) {
    // The middle of the indent column before the item: with indentX 38 and an indent of 19 it is
    // 29.
    int cx = l.indentX - t->indent / 2;
    DottedH(dc, cx, l.indentX, mid, c);
    bool firstRoot = n->parent == &t->root && !n->prev;
    // The line starts halfway down for the very first item, which has nothing above it, and ends
    // halfway down for a last sibling.
    DottedV(dc, cx, firstRoot ? mid : row.top, n->next ? row.bottom : mid + 1, c);
    // The lines of the ancestors that have siblings below.
    int x = cx - t->indent;
    // Each ancestor is one column further left. Its line passes through this row only when a
    // sibling of that ancestor follows below.
    for (Node* p = n->parent; p && p != &t->root; p = p->parent, x -= t->indent) {
      if (p->parent == &t->root && !atRoot) break;
      if (p->next) DottedV(dc, x, row.top, row.bottom, c);
    }
  }
  if ((style & TVS_HASBUTTONS) && (n->parent != &t->root || atRoot) && HasChildren(h, n)) {
    int cx = l.indentX - t->indent / 2;
    // An odd size gives a true centre: around 29 the box runs from 25 up to but not including 34,
    // which is 9 pixels.
    RECT b = {cx - kButtonSize / 2, mid - kButtonSize / 2, cx + kButtonSize / 2 + 1, mid + kButtonSize / 2 + 1};
    FillRect(dc, &b, GetSysColorBrush(COLOR_WINDOW));
    FrameRect(dc, &b, GetSysColorBrush(COLOR_BTNSHADOW));
    RECT bar = {b.left + 2, mid, b.right - 2, mid + 1};
    FillRect(dc, &bar, GetSysColorBrush(COLOR_WINDOWTEXT));
    // The vertical bar turns the minus sign into a plus for a collapsed item.
    if (!IsExpanded(n)) {
      RECT v = {cx, b.top + 2, cx + 1, b.bottom - 2};
      FillRect(dc, &v, GetSysColorBrush(COLOR_WINDOWTEXT));
    }
  }
}

void PaintItem(HWND h, Tree* t, HDC dc, Node* n, const RECT& row, COLORREF fg, COLORREF bg) {
  DWORD style = StyleOf(h);
  Layout l = LayoutOf(h, t, n, dc);
  PaintLines(h, t, dc, n, row, l);
  int mid = (row.top + row.bottom) / 2;
  int cx = 0, cy = 0;
  UINT stateImg = (n->state & TVIS_STATEIMAGEMASK) >> 12;
  // State image 0 stands for no image, so nothing is drawn although the space stays reserved.
  if (t->stateList && stateImg && ImageList_GetIconSize(t->stateList, &cx, &cy)) {
    ImageList_Draw(t->stateList, static_cast<int>(stateImg), dc, l.stateX, mid - cy / 2, ILD_NORMAL);
  } else if (!t->stateList && (style & TVS_CHECKBOXES) && stateImg) {
    RECT b = {l.stateX + 1, mid - kCheckSize / 2, l.stateX + 1 + kCheckSize, mid - kCheckSize / 2 + kCheckSize};
    DrawFrameControl(dc, &b, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_FLAT | (stateImg == 2 ? DFCS_CHECKED : 0));
  }
  bool selected = (n->state & TVIS_SELECTED) || n == t->drop;
  if (t->normal && ImageList_GetIconSize(t->normal, &cx, &cy)) {
    // The selected image follows the caret, not the highlight, so a drop target keeps its normal
    // image.
    int img = ImageOf(h, n, n == t->caret);
    if (img >= 0) ImageList_Draw(t->normal, img, dc, l.imageX, mid - cy / 2, ILD_NORMAL);
  }
  RECT label = {l.labelX, row.top, l.labelX + l.labelW, row.bottom};
  if ((style & TVS_FULLROWSELECT) && !(style & TVS_HASLINES)) label.right = row.right;
  // Without the focus the selection disappears unless TVS_SHOWSELALWAYS is set, and then it is
  // drawn in the button colour. A drop target is highlighted regardless of focus.
  bool showSel = selected && (t->focused || n == t->drop || (style & TVS_SHOWSELALWAYS));
  COLORREF textC = fg;
  if (showSel) {
    bool active = t->focused || n == t->drop;
    COLORREF fill = active ? GetSysColor(COLOR_HIGHLIGHT) : GetSysColor(COLOR_BTNFACE);
    textC = active ? GetSysColor(COLOR_HIGHLIGHTTEXT) : fg;
    HBRUSH br = CreateSolidBrush(fill);
    FillRect(dc, &label, br);
    DeleteObject(br);
  } else if (bg != CLR_NONE) {
    HBRUSH br = CreateSolidBrush(bg);
    FillRect(dc, &label, br);
    DeleteObject(br);
  }
  std::string scratch;
  const std::string& text = TextRef(h, n, scratch);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, IsWindowEnabled(h) ? textC : GetSysColor(COLOR_GRAYTEXT));
  RECT tr = label;
  tr.left += kLabelPad;
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &tr, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  if (n == t->caret && t->focused) DrawFocusRect(dc, &label);
}

void Paint(HWND h, Tree* t, HDC dc) {
  RECT client;
  GetClientRect(h, &client);
  HBRUSH bk = CreateSolidBrush(Bk(t));
  FillRect(dc, &client, bk);
  DeleteObject(bk);
  HGDIOBJ oldFont = SelectObject(dc, ctl::FontOrDefault(t->font));
  NMTVCUSTOMDRAW cd = {};
  cd.nmcd.dwDrawStage = CDDS_PREPAINT;
  cd.nmcd.hdc = dc;
  cd.nmcd.rc = client;
  // The answer decides how the rest is painted: skipped, with a notification per item, or with one
  // at the end.
  LRESULT mode = ctl::NotifyParentNM(h, &cd.nmcd.hdr, NM_CUSTOMDRAW);
  if (!IsWindow(h)) return;
  if (!(mode & CDRF_SKIPDEFAULT)) {
    const auto rows = Rows(t);  // a copy: custom-draw handlers may change the tree
    // One more than fits whole, for the row cut off at the bottom edge.
    int vis = VisibleCount(h, t) + 1;
    for (int r = t->top; r < static_cast<int>(rows.size()) && r < t->top + vis; ++r) {
      Node* n = rows[static_cast<size_t>(r)];
      // The copied list may name an item deleted by a handler during this same paint.
      if (!t->live.count(n)) continue;
      RECT row = RowRect(h, t, r);
      COLORREF fg = Fg(t), bg = CLR_NONE;
      if (mode & CDRF_NOTIFYITEMDRAW) {
        cd = {};
        cd.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
        cd.nmcd.hdc = dc;
        cd.nmcd.rc = row;
        cd.nmcd.dwItemSpec = reinterpret_cast<DWORD_PTR>(n);
        cd.nmcd.uItemState = ((n->state & TVIS_SELECTED) ? CDIS_SELECTED : 0) |
                             (n == t->caret && t->focused ? CDIS_FOCUS : 0);
        cd.nmcd.lItemlParam = n->param;
        // Handed over with the normal colours, which the handler may overwrite before they are
        // read back below.
        cd.clrText = fg;
        cd.clrTextBk = Bk(t);
        cd.iLevel = Depth(n);
        LRESULT ir = ctl::NotifyParentNM(h, &cd.nmcd.hdr, NM_CUSTOMDRAW);
        if (!IsWindow(h)) return;
        if (ir & CDRF_SKIPDEFAULT) continue;
        fg = cd.clrText;
        // Only a changed background is painted behind the label; otherwise bg stays CLR_NONE and
        // the fill from the start shows through.
        if (cd.clrTextBk != Bk(t)) bg = cd.clrTextBk;
        if (!t->live.count(n)) continue;
        PaintItem(h, t, dc, n, row, fg, bg);
        if (ir & CDRF_NOTIFYPOSTPAINT) {
          cd.nmcd.dwDrawStage = CDDS_ITEMPOSTPAINT;
          ctl::NotifyParentNM(h, &cd.nmcd.hdr, NM_CUSTOMDRAW);
          if (!IsWindow(h)) return;
        }
      } else {
        PaintItem(h, t, dc, n, row, fg, bg);
      }
    }
  }
  if (mode & CDRF_NOTIFYPOSTPAINT) {
    cd = {};
    cd.nmcd.dwDrawStage = CDDS_POSTPAINT;
    cd.nmcd.hdc = dc;
    cd.nmcd.rc = client;
    ctl::NotifyParentNM(h, &cd.nmcd.hdr, NM_CUSTOMDRAW);
  }
  // The device context must not keep a font that the program may delete later.
  SelectObject(dc, oldFont);
}

// ---- Messages ---------------------------------------------------------------------------------

BOOL GetItem(HWND h, Tree* t, TVITEMA* it) {
  if (!it) return FALSE;
  Node* n = Lookup(t, it->hItem);
  if (!n) return FALSE;
  // The whole state is returned; stateMask does not filter it here.
  if (it->mask & TVIF_STATE) it->state = n->state;
  if (it->mask & TVIF_PARAM) it->lParam = n->param;
  if (it->mask & TVIF_IMAGE) it->iImage = n->image;
  if (it->mask & TVIF_SELECTEDIMAGE) it->iSelectedImage = n->selImage;
  if (it->mask & TVIF_CHILDREN) {
    it->cChildren = n->children == kAutoChildren ? (n->first ? 1 : 0) : n->children;
  }
  if ((it->mask & TVIF_TEXT) && it->pszText && it->cchTextMax > 0) {
    std::string s = TextOf(h, n);
    // Leaves room for the terminator: with cchTextMax 5, "Folder" comes back as "Fold".
    size_t k = std::min(s.size(), static_cast<size_t>(it->cchTextMax - 1));
    memcpy(it->pszText, s.data(), k);
    it->pszText[k] = '\0';
  }
  return TRUE;
}

LRESULT Mouse(HWND h, Tree* t, UINT msg, LPARAM lp) {
  POINT pt = ctl::PointOf(lp);
  UINT flags = 0;
  Node* n = HitTest(h, t, pt, &flags);
  DWORD style = StyleOf(h);
  // With TVS_FULLROWSELECT the indent and the space right of the label select too, but a click on
  // the button does not.
  bool onItem = n && ((flags & TVHT_ONITEM) || ((style & TVS_FULLROWSELECT) && (flags & (TVHT_ONITEMRIGHT | TVHT_ONITEMINDENT))));
  switch (msg) {
    case WM_LBUTTONDOWN:
      if (t->edit) EndEdit(h, t, false);
      if (GetFocus() != h) SetFocus(h);
      if (!IsWindow(h)) return 0;
      // The button acts before NM_CLICK is sent, so the parent sees only the expansion
      // notifications.
      if (n && (flags & TVHT_ONITEMBUTTON)) {
        Expand(h, t, n, TVE_TOGGLE, true);
        return 0;
      }
      if (NotifySimple(h, NM_CLICK) || !IsWindow(h)) return 0;
      // The item was found before the NM_CLICK handler ran, which may have deleted it.
      if (n && !t->live.count(n)) return 0;
      if (n && (flags & TVHT_ONITEMSTATEICON) && (style & TVS_CHECKBOXES)) {
        ToggleCheck(h, t, n);
        return 0;
      }
      if (onItem) {
        // Noted before Select makes n the caret; otherwise the first click on a label would start
        // editing at once.
        bool wasCaret = n == t->caret;
        Select(h, t, n, TVC_BYMOUSE);
        // A second click on the selected label starts editing, as in Explorer.
        if (wasCaret && (style & TVS_EDITLABELS) && (flags & TVHT_ONITEMLABEL) && IsWindow(h)) BeginEdit(h, t, n);
      }
      return 0;
    case WM_LBUTTONDBLCLK:
      if (n && (flags & TVHT_ONITEMBUTTON)) {
        Expand(h, t, n, TVE_TOGGLE, true);
        return 0;
      }
      if (NotifySimple(h, NM_DBLCLK) || !IsWindow(h)) return 0;
      // A double click on the state image is left out, so a fast click on a check box does not
      // also open the item.
      if (onItem && t->live.count(n) && !(flags & TVHT_ONITEMSTATEICON)) Expand(h, t, n, TVE_TOGGLE, true);
      return 0;
    case WM_RBUTTONDOWN:
      if (GetFocus() != h) SetFocus(h);
      if (!IsWindow(h)) return 0;
      // A non-zero answer means that the parent dealt with the click, and no context menu message
      // follows. The selection is not moved here.
      if (!NotifySimple(h, NM_RCLICK) && IsWindow(h)) {
        POINT s = pt;
        ClientToScreen(h, &s);
        SendMessageA(h, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(h), MAKELPARAM(s.x, s.y));
      }
      return 0;
    default: return 0;
  }
}

LRESULT TreeMessage(HWND h, Tree* t, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_NCDESTROY: {
      // Items left without their notification (the parent is gone by now) are freed here.
      std::vector<Node*> all(t->live.begin(), t->live.end());
      for (Node* n : all) delete n;
      return DefWindowProcA(h, msg, wp, lp);
    }
    case WM_DESTROY:
      if (t->edit) {
        HWND e = t->edit;
        t->edit = nullptr;
        t->editing = nullptr;
        DestroyWindow(e);
      }
      // The window still exists at this point, so each item goes through DeleteNode and the parent
      // can release its data.
      DeleteChildren(h, t, &t->root);
      return 0;
    case WM_CREATE: UpdateScroll(h, t); return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFONT:
      t->font = reinterpret_cast<HFONT>(wp);
      t->itemHeight = 0;
      UpdateScroll(h, t);
      if (LOWORD(lp)) InvalidateRect(h, nullptr, TRUE);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(t->font);
    case WM_SIZE: UpdateScroll(h, t); InvalidateRect(h, nullptr, TRUE); return 0;
    case WM_STYLECHANGED: t->itemHeight = 0; Changed(h, t); return 0;
    case WM_SETREDRAW:
      // Changes made while drawing was off show as soon as it comes back on.
      DefWindowProcA(h, msg, wp, lp);
      if (wp) InvalidateRect(h, nullptr, TRUE);
      return 0;
    // Paint fills the background itself.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT: {
      ctl::PaintScope ps(h, wp);
      Paint(h, t, ps.dc());
      return 0;
    }
    case WM_SETFOCUS:
      t->focused = true;
      InvalidateRect(h, nullptr, TRUE);
      NotifySimple(h, NM_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      t->focused = false;
      InvalidateRect(h, nullptr, TRUE);
      NotifySimple(h, NM_KILLFOCUS);
      return 0;
    case WM_ENABLE: InvalidateRect(h, nullptr, TRUE); return 0;
    case WM_KEYDOWN:
      // Recorded here for Char, which measures the pause between letters by the time of the key
      // press.
      t->keyTime = GetMessageTime();
      t->keyPending = true;
      KeyDown(h, t, wp, lp);
      return 0;
    case WM_CHAR: Char(h, t, wp); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN: return Mouse(h, t, msg, lp);
    case WM_VSCROLL: {
      int vis = std::max(1, VisibleCount(h, t));
      int top = t->top;
      switch (LOWORD(wp)) {
        case SB_LINEUP: --top; break;
        case SB_LINEDOWN: ++top; break;
        case SB_PAGEUP: top -= vis; break;
        case SB_PAGEDOWN: top += vis; break;
        case SB_TOP: top = 0; break;
        // One row past the end on purpose; ScrollTo clamps it to the last full page.
        case SB_BOTTOM: top = static_cast<int>(Rows(t).size()); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
          SCROLLINFO si = {sizeof(si), SIF_TRACKPOS, 0, 0, 0, 0, 0};
          // The scroll bar's own value has 32 bits, while the message carries only 16, so the word
          // is used only as a fallback.
          top = GetScrollInfo(h, SB_VERT, &si) ? si.nTrackPos : static_cast<int>(HIWORD(wp));
          break;
        }
        default: break;
      }
      ScrollTo(h, t, top);
      return 0;
    }
    case WM_HSCROLL: {
      RECT rc;
      GetClientRect(h, &rc);
      int x = t->scrollX;
      switch (LOWORD(wp)) {
        case SB_LINELEFT: x -= t->indent; break;
        case SB_LINERIGHT: x += t->indent; break;
        case SB_PAGELEFT: x -= rc.right; break;
        case SB_PAGERIGHT: x += rc.right; break;
        case SB_LEFT: x = 0; break;
        // Beyond the limit as well; UpdateScroll takes the client width off.
        case SB_RIGHT: x = ContentWidth(h, t); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
          SCROLLINFO si = {sizeof(si), SIF_TRACKPOS, 0, 0, 0, 0, 0};
          x = GetScrollInfo(h, SB_HORZ, &si) ? si.nTrackPos : static_cast<int>(HIWORD(wp));
          break;
        }
        default: break;
      }
      int old = t->scrollX;
      t->scrollX = x;
      UpdateScroll(h, t);
      if (t->scrollX != old) InvalidateRect(h, nullptr, TRUE);
      return 0;
    }
    case WM_MOUSEWHEEL: {
      int notches = GET_WHEEL_DELTA_WPARAM(wp) / WHEEL_DELTA;
      // Three rows per notch. A wheel turned away from the user gives a positive delta, which
      // lowers top.
      ScrollTo(h, t, t->top - 3 * notches);
      return 0;
    }

    case TVM_INSERTITEMA: return reinterpret_cast<LRESULT>(Insert(h, t, reinterpret_cast<const TVINSERTSTRUCTA*>(lp)));
    case TVM_DELETEITEM: return Delete(h, t, reinterpret_cast<HTREEITEM>(lp));
    // Passed as a program action, so the parent is asked only when an item is opened for the first
    // time.
    case TVM_EXPAND: return Expand(h, t, Lookup(t, reinterpret_cast<HTREEITEM>(lp)), static_cast<UINT>(wp), false);
    case TVM_GETITEMRECT: {
      auto* rc = reinterpret_cast<RECT*>(lp);
      if (!rc) return FALSE;
      HTREEITEM item;
      // By the message's convention the caller stores the item handle in the first bytes of the
      // same RECT that receives the answer, so it is read out before anything is written.
      memcpy(&item, rc, sizeof item);
      Node* n = Lookup(t, item);
      int row = n ? RowOf(t, n) : -1;
      if (row < 0) return FALSE;
      RECT r = RowRect(h, t, row);
      // A non-zero wParam asks for the label alone, otherwise the whole row is returned.
      if (wp) {
        ctl::ClientDC dc(h, t->font);
        Layout l = LayoutOf(h, t, n, dc.dc());
        r.left = l.labelX;
        r.right = l.labelX + l.labelW;
      }
      *rc = r;
      return TRUE;
    }
    case TVM_GETCOUNT: return static_cast<LRESULT>(t->live.size());
    case TVM_GETINDENT: return t->indent;
    case TVM_SETINDENT:
      // At least 13, so the 9-pixel button keeps some space around it.
      t->indent = std::max(static_cast<int>(wp), kButtonSize + 4);
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    case TVM_GETIMAGELIST: return reinterpret_cast<LRESULT>(wp == TVSIL_STATE ? t->stateList : t->normal);
    case TVM_SETIMAGELIST: {
      HIMAGELIST* slot = wp == TVSIL_STATE ? &t->stateList : wp == TVSIL_NORMAL ? &t->normal : nullptr;
      if (!slot) return 0;
      HIMAGELIST old = *slot;
      *slot = reinterpret_cast<HIMAGELIST>(lp);
      t->itemHeight = 0;
      Changed(h, t);
      return reinterpret_cast<LRESULT>(old);
    }
    case TVM_GETNEXTITEM: {
      UINT code = static_cast<UINT>(wp);
      Node* from = nullptr;
      // These codes ignore lParam; the others need a live item and return 0 for a stale handle.
      if (code != TVGN_ROOT && code != TVGN_CARET && code != TVGN_DROPHILITE && code != TVGN_FIRSTVISIBLE &&
          code != TVGN_LASTVISIBLE) {
        from = Lookup(t, reinterpret_cast<HTREEITEM>(lp));
        if (!from) return 0;
      }
      return reinterpret_cast<LRESULT>(NextItem(t, from, code));
    }
    case TVM_SELECTITEM: {
      HTREEITEM item = reinterpret_cast<HTREEITEM>(lp);
      Node* n = item ? Lookup(t, item) : nullptr;
      // A null item is allowed and clears the caret or drop target, but a stale handle is refused.
      if (item && !n) return FALSE;
      switch (wp) {
        case TVGN_CARET: return Select(h, t, n, TVC_UNKNOWN);
        case TVGN_DROPHILITE:
          t->drop = n;
          InvalidateRect(h, nullptr, TRUE);
          return TRUE;
        case TVGN_FIRSTVISIBLE: {
          if (!n) return FALSE;
          EnsureVisible(h, t, n);
          int row = RowOf(t, n);
          if (row >= 0) ScrollTo(h, t, row);
          return TRUE;
        }
        default: return FALSE;
      }
    }
    case TVM_GETITEMA: return GetItem(h, t, reinterpret_cast<TVITEMA*>(lp));
    case TVM_SETITEMA: {
      auto* it = reinterpret_cast<TVITEMA*>(lp);
      Node* n = it ? Lookup(t, it->hItem) : nullptr;
      if (!n) return FALSE;
      bool wasExpanded = IsExpanded(n);
      ApplyItem(n, *it);
      // The state field can open or close the item without any notification, and then the rows
      // must be rebuilt. Other changes only need the row measured for a longer label.
      if (IsExpanded(n) != wasExpanded) {
        Changed(h, t);
      } else {
        Widen(h, t, n);
        UpdateScroll(h, t);
        InvalidateRect(h, nullptr, TRUE);
      }
      return TRUE;
    }
    case TVM_GETITEMSTATE: {
      Node* n = Lookup(t, reinterpret_cast<HTREEITEM>(wp));
      return n ? (n->state & static_cast<UINT>(lp)) : 0;
    }
    case TVM_EDITLABELA: return reinterpret_cast<LRESULT>(BeginEdit(h, t, Lookup(t, reinterpret_cast<HTREEITEM>(lp))));
    case TVM_GETEDITCONTROL: return reinterpret_cast<LRESULT>(t->edit);
    case TVM_ENDEDITLABELNOW:
      if (!t->edit) return FALSE;
      // A non-zero wParam cancels; zero commits the text, subject to the parent's answer.
      EndEdit(h, t, wp != 0);
      return TRUE;
    case TVM_GETVISIBLECOUNT: return VisibleCount(h, t);
    case TVM_HITTEST: {
      auto* ht = reinterpret_cast<TVHITTESTINFO*>(lp);
      if (!ht) return 0;
      ht->hItem = Handle(HitTest(h, t, ht->pt, &ht->flags));
      return reinterpret_cast<LRESULT>(ht->hItem);
    }
    case TVM_SORTCHILDREN: {
      Node* n = LookupParent(t, reinterpret_cast<HTREEITEM>(lp));
      if (!n) return FALSE;
      SortChildren(n, wp != 0, [](const Node* a, const Node* b) { return lstrcmpiA(a->text.c_str(), b->text.c_str()) < 0; });
      Changed(h, t);
      return TRUE;
    }
    case TVM_SORTCHILDRENCB: {
      auto* sc = reinterpret_cast<TVSORTCB*>(lp);
      if (!sc || !sc->lpfnCompare) return FALSE;
      Node* n = LookupParent(t, sc->hParent);
      if (!n) return FALSE;
      // The caller's function sees the items' lParam values rather than the items; a negative
      // result puts the first before the second.
      SortChildren(n, wp != 0, [sc](const Node* a, const Node* b) { return sc->lpfnCompare(a->param, b->param, sc->lParam) < 0; });
      Changed(h, t);
      return TRUE;
    }
    case TVM_ENSUREVISIBLE: {
      Node* n = Lookup(t, reinterpret_cast<HTREEITEM>(lp));
      if (!n) return FALSE;
      EnsureVisible(h, t, n);
      return TRUE;
    }
    case TVM_SETITEMHEIGHT: {
      int old = ItemHeight(h, t);
      int cy = static_cast<int>(static_cast<short>(LOWORD(wp)));
      // Zero or a negative height returns to the automatic one, which the next ItemHeight call
      // works out.
      t->itemHeight = cy > 0 ? cy : 0;
      // Odd heights are rounded down, 21 to 20, while 1 is left alone because it would become 0
      // and mean automatic.
      if (t->itemHeight > 1 && !(StyleOf(h) & TVS_NONEVENHEIGHT)) t->itemHeight &= ~1;
      Changed(h, t);
      return old;
    }
    case TVM_GETITEMHEIGHT: return ItemHeight(h, t);
    case TVM_SETBKCOLOR: {
      COLORREF old = t->bk;
      t->bk = static_cast<COLORREF>(lp);
      InvalidateRect(h, nullptr, TRUE);
      // A colour that was never set is reported as -1, the same value TVM_GETBKCOLOR gives.
      return static_cast<LRESULT>(old == CLR_NONE ? static_cast<COLORREF>(-1) : old);
    }
    case TVM_SETTEXTCOLOR: {
      COLORREF old = t->textColor;
      t->textColor = static_cast<COLORREF>(lp);
      InvalidateRect(h, nullptr, TRUE);
      return static_cast<LRESULT>(old == CLR_NONE ? static_cast<COLORREF>(-1) : old);
    }
    case TVM_GETBKCOLOR: return static_cast<LRESULT>(t->bk == CLR_NONE ? static_cast<COLORREF>(-1) : t->bk);
    case TVM_GETTEXTCOLOR: return static_cast<LRESULT>(t->textColor == CLR_NONE ? static_cast<COLORREF>(-1) : t->textColor);
    default: return DefWindowProcA(h, msg, wp, lp);
  }
}
constexpr WNDPROC TreeProc = ctl::StateProc<Tree, TreeMessage>;

}  // namespace

// CS_DBLCLKS is needed for the double click that opens and closes items; without it Windows would
// send a second plain button press.
void RegisterTreeCtrlClass() {
  ctl::RegisterClass(WC_TREEVIEWA, TreeProc, CS_DBLCLKS, IDC_ARROW, nullptr);
}
