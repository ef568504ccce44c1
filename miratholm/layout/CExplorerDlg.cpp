/*
 * Runs a dialog in which one tree control is shared by up to five pages, with a tab strip choosing
 * the page and an arrow button collapsing the pane. Creation builds the controls, fills the empty
 * page slots and ends in BuildTabs, which selects a tab and calls ShowPage to empty and refill the
 * tree. Positions on the strip and page keys are different numbers, converted through m_order.
 * Tree notifications and stock notices are routed to the page at the current position, so the
 * strip's selection must be right before the tree is touched.
 */
#include "miratholm/layout/CExplorerDlg.h"

#include <algorithm>
#include <cstdlib>

#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/layout/CMainDockingPaneManager.h"
#include "miratholm/layout/CSymbolExplorerPages.h"
#include "miratholm/layout/ExplorerHelpPages.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"
#include "platform/user/dialogtemplate.h"

namespace {

// The template is built in code and registered once per process. The constructor calls this, so
// the template exists before CreateOn asks for the dialog by its number.
void RegisterExplorerTemplate() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  DialogTemplate t(0, 0, 160, 300, "", WS_CHILD | DS_CONTROL);
  t.Font(9, "MS Shell Dlg");
  DialogRegisterTemplate(nullptr, MAKEINTRESOURCEA(kExplorerDialog), t);
}

// The item's image is the record of whether a folder is open: 0 and 7 are open, 1 and 8 the closed
// forms of the same two.
BOOL IsOpenImage(int image) { return image == 0 || image == 7; }

}  // namespace

// ---- The tree ----

BEGIN_MESSAGE_MAP(CExplorerTree, CTreeCtrl)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_RBUTTONDOWN()
  ON_WM_RBUTTONDBLCLK()
  ON_WM_LBUTTONUP()
  ON_WM_RBUTTONUP()
  ON_WM_KEYUP()
  ON_WM_KEYDOWN()
END_MESSAGE_MAP()

BOOL CExplorerTree::IsOnItem(CPoint pt) {
  // HitTest also returns an item for points on its indent or to the right of its label, so the
  // flags decide whether the point is really on the icon or text.
  UINT where = 0;
  return HitTest(pt, &where) != nullptr && (where & (TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON)) != 0;
}

// Flips a folder between open and closed, then selects it; a leaf is just selected. The image
// drives the choice, so whoever inserts a folder must give it the image that matches its real
// state.
void CExplorerTree::ClickItem(HTREEITEM item) {
  int image = -1, selected = -1;
  GetItemImage(item, image, selected);
  // TVE_COLLAPSERESET deletes the children on closing, so such a folder has to be filled again
  // when it next opens. Page 4 keeps its children and merely hides them.
  const UINT collapse = m_nPageKey == 4 ? TVE_COLLAPSE : (TVE_COLLAPSE | TVE_COLLAPSERESET);
  switch (image) {
    case 0: SetItemImage(item, 1, 1); Expand(item, collapse); break;
    case 1: SetItemImage(item, 0, 0); Expand(item, TVE_EXPAND); break;
    case 7: SetItemImage(item, 8, 8); Expand(item, collapse); break;
    case 8: SetItemImage(item, 7, 7); Expand(item, TVE_EXPAND); break;
    default: break;
  }
  SelectItem(item);
  SetFocus();
}

// On an item the base handler is skipped, so the control's own click handling does not run on top
// of ClickItem. A click beside the label selects without toggling.
void CExplorerTree::OnLButtonDown(UINT flags, CPoint pt) {
  UINT where = 0;
  HTREEITEM item = HitTest(pt, &where);
  if (item == nullptr) {
    CTreeCtrl::OnLButtonDown(flags, pt);
    return;
  }
  if (where & (TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON)) ClickItem(item);
  else {
    SelectItem(item);
    SetFocus();
  }
}

// Folders open by a single click; a double click would toggle them twice.
void CExplorerTree::OnLButtonDblClk(UINT, CPoint) {}
void CExplorerTree::OnRButtonDblClk(UINT, CPoint) {}
void CExplorerTree::OnKeyUp(UINT, UINT, UINT) {}

// A right click toggles and selects like a left one, but the base handler runs afterwards in every
// case, with the clicked item already selected.
void CExplorerTree::OnRButtonDown(UINT flags, CPoint pt) {
  UINT where = 0;
  if (HTREEITEM item = HitTest(pt, &where)) {
    if (where & (TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON)) ClickItem(item);
    else {
      SelectItem(item);
      SetFocus();
    }
  }
  CTreeCtrl::OnRButtonDown(flags, pt);
}

void CExplorerTree::OnLButtonUp(UINT flags, CPoint pt) {
  if (!IsOnItem(pt)) CTreeCtrl::OnLButtonUp(flags, pt);
}

void CExplorerTree::OnRButtonUp(UINT flags, CPoint pt) {
  if (!IsOnItem(pt)) CTreeCtrl::OnRButtonUp(flags, pt);
}

// The base handler is not called, so the keys not listed here, such as Home, End and Page Down, do
// not move the selection.
void CExplorerTree::OnKeyDown(UINT key, UINT, UINT) {
  HTREEITEM item = GetSelectedItem();
  if (item == nullptr) {
    SetFocus();
    return;
  }
  int image = -1, selected = -1;
  GetItemImage(item, image, selected);
  switch (key) {
    case VK_LEFT:
      if (image == 0 || image == 7) {
        SetItemImage(item, image + 1, image + 1);
        Expand(item, TVE_COLLAPSE | TVE_COLLAPSERESET);
      }
      break;
    case VK_RIGHT:
      if (image == 1 || image == 8) {
        SetItemImage(item, image - 1, image - 1);
        Expand(item, TVE_EXPAND);
      }
      break;
    case VK_DOWN: {
      // An open folder leads to its first child. Otherwise the loop starts at the item itself and
      // climbs until some level has a next sibling: from the last leaf of folder A it finds no
      // sibling, goes up to A and lands on the folder after it. At the end of the tree the
      // selection stays.
      HTREEITEM to = IsOpenImage(image) ? GetChildItem(item) : nullptr;
      for (HTREEITEM at = item; !to && at; at = GetParentItem(at)) to = GetNextSiblingItem(at);
      if (to) SelectItem(to);
      break;
    }
    case VK_UP: {
      HTREEITEM to = GetPrevSiblingItem(item);
      if (to) {
        int img = -1, sel = -1;
        GetItemImage(to, img, sel);
        if (IsOpenImage(img)) {
          // The row above is the last one shown under the previous sibling, so this walks to the
          // last child and, while that is an image 0 folder with children, goes down into it. An
          // open folder without children is itself the target.
          HTREEITEM last = GetChildItem(to);
          while (last) {
            HTREEITEM next = GetNextSiblingItem(last);
            if (next == nullptr) {
              int li = -1, ls = -1;
              GetItemImage(last, li, ls);
              if (li != 0 || GetChildItem(last) == nullptr) break;
              to = last;
              last = GetChildItem(last);
              continue;
            }
            last = next;
          }
          if (last) to = last;
        }
      } else {
        // A first child has no previous sibling, so its parent is the row above; a first root item
        // has neither and stays selected.
        to = GetParentItem(item);
      }
      if (to) SelectItem(to);
      break;
    }
    default:
      break;
  }
  SetFocus();
}

// ---- The arrow button ----

void CArrowButton::TrianglePoints(const RECT& rect, int direction, POINT out[3]) {
  const int w = rect.right - rect.left, h = rect.bottom - rect.top;
  const int cx = (rect.left + rect.right) / 2, cy = (rect.top + rect.bottom) / 2;
  if (direction == 0 || direction == 1) {
    // Half as high as wide, centred.
    const int half = std::max(0, std::min(w / 2, h));
    const int top = cy - half / 2, bottom = top + half;
    if (direction == 0) {
      out[0] = POINT{cx, top};
      out[1] = POINT{cx - half, bottom};
      out[2] = POINT{cx + half, bottom};
    } else {
      out[0] = POINT{cx, bottom};
      out[1] = POINT{cx - half, top};
      out[2] = POINT{cx + half, top};
    }
    return;
  }
  // The sideways triangle is half as wide as high. The usual 10 x 40 button leaves an inner
  // rectangle of (2,2)-(8,38): half = min(18, 6) = 6, the centre is (5,20), and direction 2 gives
  // the corners (2,20), (8,14) and (8,26).
  const int half = std::max(0, std::min(h / 2, w));
  const int left = cx - half / 2, right = left + half;
  if (direction == 2) {
    out[0] = POINT{left, cy};
    out[1] = POINT{right, cy - half};
    out[2] = POINT{right, cy + half};
  } else {
    out[0] = POINT{right, cy};
    out[1] = POINT{left, cy - half};
    out[2] = POINT{left, cy + half};
  }
}

// The base class paints the face first, because the triangle has to lie on top of it. A button too
// small to leave an inside after the 2-pixel margin gets the face alone.
void CArrowButton::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  if (lpDIS == nullptr) return;
  CXTButton::DrawItem(lpDIS);
  const RECT& item = lpDIS->rcItem;
  const RECT inner{item.left + 2, item.top + 2, item.right - 2, item.bottom - 2};
  if (inner.right <= inner.left || inner.bottom <= inner.top) return;
  POINT points[3];
  TrianglePoints(inner, m_nDirection, points);
  HBRUSH brush = static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
  HPEN pen = static_cast<HPEN>(::GetStockObject(BLACK_PEN));
  // The previous brush and pen are put back because the DC belongs to the caller. The stock
  // objects need no deletion.
  HGDIOBJ oldBrush = ::SelectObject(lpDIS->hDC, brush);
  HGDIOBJ oldPen = ::SelectObject(lpDIS->hDC, pen);
  ::Polygon(lpDIS->hDC, points, 3);
  ::SelectObject(lpDIS->hDC, oldPen);
  ::SelectObject(lpDIS->hDC, oldBrush);
}

// ---- The window ----

BEGIN_MESSAGE_MAP(CExplorerDlg, CDialog)
  ON_WM_SIZE()
  ON_WM_DESTROY()
  ON_WM_SETFOCUS()
END_MESSAGE_MAP()

void CExplorerDlg::OnSetFocus(CWnd* old) {
  CDialog::OnSetFocus(old);
  if (m_tree.m_hWnd && m_tree.GetSelectedItem() != nullptr) m_tree.SetFocus();
}

// Not a pure query: with the tabs hidden it also makes key 4 the current one.
BOOL CExplorerDlg::IsHelpPageCurrent() {
  if (m_bShowTabs) return m_nCurrentKey == 4;
  // Without tabs the help menu is the only page the user can reach.
  m_nCurrentKey = 4;
  return TRUE;
}

// A topic (type 1) that arrives while another page is current is dropped and still answered TRUE.
// A help menu (type 0) first moves the strip to the help tab. SetCurSel sends no TCN_SELCHANGE, so
// ShowPage does not run here and the tree is left to the page's own Command.
BOOL CExplorerDlg::Command(int type, CString* text) {
  if (type == 2) return ReloadPage(text);
  if ((type == 0 || type == 1) && !IsHelpPageCurrent()) {
    if (type == 1) return TRUE;
    m_nCurrentKey = 4;
    const int position = PositionOfKey(4);
    if (!m_tabs.m_hWnd || position < 0 || position >= m_tabs.GetItemCount()) return TRUE;
    m_tabs.SetCurSel(position);
  }
  CExplorerPage* help = GetPageOfKey(4);
  return help ? help->Command(type, text) : TRUE;
}

BOOL CExplorerDlg::ReloadPage(CString* text) {
  if (!m_tree.m_hWnd) return TRUE;
  if (m_bShowTabs) {
    // The strip's selection decides which page is reloaded here, not m_nCurrentKey.
    const int position = m_tabs.m_hWnd ? m_tabs.GetCurSel() : -1;
    if (position < 0 || position >= static_cast<int>(m_order.size())) return TRUE;
    CExplorerPage* page = PageAt(position);
    if (page == nullptr) return TRUE;
    m_tree.m_nPageKey = KeyAt(position);
    // The indicator help and the help menu keep what they show.
    if (m_tree.m_nPageKey == 2 || m_tree.m_nPageKey == 4) return TRUE;
    m_tree.SetRedraw(FALSE);
    m_tree.SelectItem(nullptr);
    m_tree.DeleteAllItems();
    page->Fill(&m_tree);
    m_tree.SetRedraw(TRUE);
    m_tree.Invalidate();
    return TRUE;
  }
  CExplorerPage* page = PageAt(4);
  if (page == nullptr) return TRUE;
  m_tree.SetRedraw(FALSE);
  m_tree.DeleteAllItems();
  m_tree.m_nPageKey = KeyAt(static_cast<int>(m_order.size()) - 1);
  // Without tabs the page does the refill itself from the text it is given, and its answer is
  // passed back to the caller.
  const BOOL answer = page->Command(2, text);
  m_tree.SetRedraw(TRUE);
  m_tree.Invalidate();
  return answer;
}

CExplorerDlg::CExplorerDlg() { RegisterExplorerTemplate(); }
CExplorerDlg::~CExplorerDlg() = default;

BOOL CExplorerDlg::CreateOn(CWnd* parent, CWnd* owner) {
  // The owner is stored first because Create runs OnInitDialog before it returns, and that already
  // fills the tree and can raise events that carry m_pOwner.
  m_pOwner = owner;
  return Create(kExplorerDialog, parent);
}

// The order matters: the strip and tree must exist before fonts, pages and tabs use them, and each
// page gets the tree before BuildTabs asks one to fill it.
BOOL CExplorerDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // A placeholder size; Layout at the end gives the controls their real places.
  CRect rc(0, 0, 10, 10);
  // The strip lies under the whole page, the tree on top of it: it must not paint over the tree.
  if (!m_tabs.Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | TCS_FOCUSNEVER | TCS_BUTTONS | TCS_FLATBUTTONS, rc, this, kTabs))
    return FALSE;
  if (!m_tree.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_SHOWSELALWAYS | TVS_LINESATROOT, rc, this, kTree)) return FALSE;
  if (m_noticeRegistry) {
    // A refusal stops before any page or tab is made. The flag records a successful entry, so
    // OnDestroy leaves the list only if it was entered.
    if (!m_noticeRegistry(m_hWnd, TRUE)) return FALSE;
    m_bNoticesEntered = TRUE;
  }
  // The pictures show a folder open or closed (0/1, 7/8) and a leaf (2, 9).
  if (m_treeImages.Create(kExplorerTreeImages, 16, 1, RGB(192, 192, 192))) m_tree.SetImageList(&m_treeImages, TVSIL_NORMAL);
  if (m_tabImages.Create(kExplorerTabImages, 32, 1, RGB(192, 192, 192))) m_tabs.SetImageList(&m_tabImages);
  if (m_tips.Create(this)) m_tabs.SetToolTips(&m_tips);
  m_arrow.Create("", WS_CHILD | WS_VISIBLE | BS_CENTER | BS_OWNERDRAW, rc, this, kArrow);
  m_arrow.SetDirection(2);
  SetFonts();
  // Pages handed over through SetPage before creation are kept; only empty slots get the standard
  // ones.
  if (!m_pages[0]) m_pages[0] = std::make_unique<CSymbolExplorerPage>();
  if (!m_pages[1]) m_pages[1] = std::make_unique<CListExplorerPage>();
  if (!m_pages[2]) m_pages[2] = std::make_unique<CIndicatorHelpPage>();
  if (!m_pages[3]) m_pages[3] = std::make_unique<CFavoritePage>();
  if (!m_pages[4]) m_pages[4] = std::make_unique<CHelpMenuPage>();
  for (auto& page : m_pages)
    if (page) page->AttachTree(&m_tree);
  BuildTabs();
  CRect client;
  GetClientRect(&client);
  // A WM_SIZE that came before the tree existed was ignored by Layout, so the first placement is
  // done here.
  Layout(client);
  // FALSE tells the dialog manager not to set the focus to a default control.
  return FALSE;
}

void CExplorerDlg::SetFonts() {
  if (!m_tree.m_hWnd || !m_tabs.m_hWnd) return;
  CFont* font = GetFont();
  if (font) {
    m_tree.SetFont(font);
    m_tree.SetItemHeight(m_tree.GetItemHeight() + 5);
  }
  CFontRef* text = nullptr;
  CFont* tabFont = nullptr;
  // The tabs fall back to the dialog's font when there is no font manager or it has no such font.
  if (CFontMgr2* fonts = GetFontMgr(); fonts && fonts->GetTextFont(15, &text) && text) tabFont = text->GetFont();
  if (tabFont == nullptr) tabFont = font;
  if (tabFont) m_tabs.SetFont(tabFont);
}

void CExplorerDlg::OnDestroy() {
  // WM_DESTROY reaches a parent before its children are destroyed, so the pages go while the tree
  // window they were attached to still exists.
  for (auto& page : m_pages) page.reset();
  if (m_bNoticesEntered && m_noticeRegistry) m_noticeRegistry(m_hWnd, FALSE);
  m_bNoticesEntered = FALSE;
  CDialog::OnDestroy();
}

// Takes ownership in every case: a page with a key outside 0..4 is deleted at once, so the caller
// must not use or free it afterwards.
void CExplorerDlg::SetPage(int key, CExplorerPage* page) {
  if (key < 0 || key >= kExplorerPageCount) {
    delete page;
    return;
  }
  m_pages[key].reset(page);
  if (m_tabs.m_hWnd) BuildTabs();
}

CExplorerPage* CExplorerDlg::GetPageOfKey(int key) const { return key >= 0 && key < kExplorerPageCount ? m_pages[key].get() : nullptr; }

// With an empty order, positions and keys are the same number. With the order {0,3,4}, position 1
// is key 3 and position 3 gives -1, which GetPageOfKey turns into no page.
int CExplorerDlg::KeyAt(int position) const {
  if (m_order.empty()) return position;
  return position >= 0 && position < static_cast<int>(m_order.size()) ? m_order[static_cast<size_t>(position)] : -1;
}

CExplorerPage* CExplorerDlg::PageAt(int position) const {
  if (position < 0 || (!m_order.empty() && position >= static_cast<int>(m_order.size()))) return nullptr;
  return GetPageOfKey(KeyAt(position));
}

// The inverse of KeyAt for a non-empty order. An empty order gives -1 for every key, which is why
// BuildTabs, SelectPageKey and RefreshTabTips test for it themselves.
int CExplorerDlg::PositionOfKey(int key) const {
  auto it = std::find(m_order.begin(), m_order.end(), key);
  return it == m_order.end() ? -1 : static_cast<int>(it - m_order.begin());
}

// With hidden tabs the strip's selection is ignored and the help menu's position is used. With
// tabs shown the result can be -1 when none is selected, and PageAt accepts that.
int CExplorerDlg::CurrentPosition() const {
  if (m_bShowTabs) return m_tabs.m_hWnd ? m_tabs.GetCurSel() : 0;
  const int at = PositionOfKey(4);
  return at < 0 ? 0 : at;
}

// Rebuilds the strip from the pages and the order, then selects and shows a page, so every call
// also refills the tree.
void CExplorerDlg::BuildTabs() {
  if (!m_tabs.m_hWnd) return;
  m_tabs.DeleteAllItems();
  // Narrow panes: a tab is only as wide as its picture or text needs.
  m_tabs.SetMinTabWidth(1);
  int index = 0;
  for (int key = 0; key < kExplorerPageCount; ++key) {
    if (!m_order.empty() && PositionOfKey(key) < 0) continue;
    if (!m_pages[key]) continue;
    // The index moves on only when the page really inserted a tab, which keeps the tabs without
    // gaps.
    if (m_pages[key]->InsertTab(&m_tabs, index)) ++index;
  }
  // The texts are read back and kept because FitTabs blanks them on the strip and needs a copy to
  // restore. Texts longer than 127 characters are cut.
  m_tabTexts.clear();
  for (int i = 0; i < m_tabs.GetItemCount(); ++i) {
    char text[128] = "";
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    m_tabs.GetItem(i, &item);
    m_tabTexts.emplace_back(text);
  }
  // The new tabs carry their texts. The flag has to say so before FitTabs runs, since that skips
  // the update when the flag already matches.
  m_bTabTexts = TRUE;
  m_tabs.SetPadding(CSize(2, 4));
  FitTabs();
  int position = PositionOfKey(m_nCurrentKey);
  if (m_order.empty()) position = m_nCurrentKey;
  if (position < 0) position = 0;
  // SetCurSel raises no notification, so the page is shown by hand. When the current key is not in
  // the order, the first position is used.
  m_tabs.SetCurSel(position);
  ShowPage(position);
}

BOOL CExplorerDlg::ShowPage(int position) {
  CExplorerPage* page = PageAt(position);
  if (page == nullptr || !m_tree.m_hWnd) return FALSE;
  m_tree.SetRedraw(FALSE);
  // The selection is cleared before the items go, so the deletion has no selected item to move on
  // from. Any notice this raises goes to the page at the current position, already the new one
  // after a tab change, so pages must cope with a null new item.
  m_tree.SelectItem(nullptr);
  m_tree.DeleteAllItems();
  m_tree.m_nPageKey = KeyAt(position);
  page->Fill(&m_tree);
  m_tree.SetRedraw(TRUE);
  m_tree.Invalidate();
  return TRUE;
}

BOOL CExplorerDlg::SetPageOrder(const std::vector<int>& keys) {
  if (keys == m_order) return TRUE;
  m_order = keys;
  BuildTabs();
  return TRUE;
}

void CExplorerDlg::SelectPageKey(int key) {
  const int previous = m_nCurrentKey;
  m_nCurrentKey = key;
  const int position = m_order.empty() ? key : PositionOfKey(key);
  // Refilling a page already on show would lose its selection and open folders, so nothing is done
  // when both the key and the strip agree.
  if (key == previous && m_tabs.m_hWnd && position == m_tabs.GetCurSel()) return;
  if (m_tabs.m_hWnd) m_tabs.SetCurSel(position);
  ShowPage(CurrentPosition());
}

void CExplorerDlg::SetShowTabs(BOOL show) {
  m_bShowTabs = show;
  if (m_hWnd) {
    CRect client;
    GetClientRect(&client);
    Layout(client);
  }
}

// Updates just the state and the arrow: 3 points right while collapsed, 2 points left otherwise.
// Resizing the docked pane is a separate step, which OnCommand asks of the manager.
void CExplorerDlg::SetCollapsed(BOOL collapsed) {
  m_bCollapsed = collapsed;
  m_nArrow = collapsed ? 3 : 2;
  m_arrow.SetDirection(m_nArrow);
  if (m_arrow.m_hWnd) {
    m_arrow.Invalidate();
    m_arrow.UpdateWindow();
  }
}

void CExplorerDlg::ResetPages() {
  for (auto& page : m_pages)
    if (page) page->Reset();
}

// Tabs shown, order {0,3,4} and current key 3 give "1:0,3,4:3". An empty order leaves the middle
// part empty, as in "1::0".
CString CExplorerDlg::GetStateText() const {
  CString text = m_bShowTabs ? "1:" : "0:";
  for (size_t i = 0; i < m_order.size(); ++i) {
    CString key;
    key.Format(i ? ",%d" : "%d", m_order[i]);
    text += key;
  }
  CString current;
  current.Format(":%d", m_nCurrentKey);
  return text + current;
}

void CExplorerDlg::LoadState(int mode, const CString& text) {
  if (m_tabs.m_hWnd) m_tabs.SetCurSel(mode);
  // Without a saved text the mode alone picks the page, and the order and current key stay as they
  // are.
  if (text.IsEmpty()) {
    ShowPage(mode);
    return;
  }
  // Splits at each colon, so "1:0,3,4:3" becomes "1", "0,3,4" and "3". Parts that are missing
  // leave their setting unchanged; an empty middle part clears the order, which means the default
  // one.
  std::vector<CString> pieces;
  int start = 0;
  for (int at = text.Find(':'); at >= 0; at = text.Find(':', start)) {
    pieces.push_back(text.Mid(start, at - start));
    start = at + 1;
  }
  pieces.push_back(text.Mid(start));
  if (pieces.size() > 0) m_bShowTabs = pieces[0].CompareNoCase("1") == 0;
  if (pieces.size() > 1) {
    m_order.clear();
    const CString keys = pieces[1];
    int from = 0;
    while (from < keys.GetLength()) {
      int comma = keys.Find(',', from);
      if (comma < 0) comma = keys.GetLength();
      m_order.push_back(std::atoi(keys.Mid(from, comma - from)));
      from = comma + 1;
    }
  }
  if (pieces.size() > 2) m_nCurrentKey = std::atoi(pieces[2]);
  // Selects the tab from the current key, which replaces the selection made from mode above.
  BuildTabs();
}

BOOL CExplorerDlg::SaveState(CExplorerSettings* settings) const {
  if (settings == nullptr) return FALSE;
  settings->SaveInt("szKelvoHelpMode", GetStateMode());
  settings->SaveString("szKelvoHelpState", GetStateText());
  return TRUE;
}

BOOL CExplorerDlg::LoadState(CExplorerSettings* settings) {
  if (settings == nullptr) return FALSE;
  const int mode = settings->LoadInt("szKelvoHelpMode", 0);
  LoadState(mode, settings->LoadString("szKelvoHelpState"));
  return TRUE;
}

// For a client area of 200 x 400 the arrow gets x = 190, y = 180, 10 x 40 pixels, and the content
// runs from (2,5) to (190,400). With tabs 30 pixels high the tree starts at 5 + 30 + 5 = 40. At
// the width of the arrow alone the content is empty, so strip and tree are hidden.
void CExplorerDlg::Layout(const CRect& client) {
  if (!m_tree.m_hWnd) return;
  const int mid = (client.top + client.bottom) / 2;
  m_arrow.MoveWindow(client.right - 10, std::max(static_cast<int>(client.top), mid - 20), 10,
                     std::min(static_cast<int>(client.bottom), mid + 20) - std::max(static_cast<int>(client.top), mid - 20));
  const int right = std::max(client.right - 10, static_cast<int>(client.left));
  CRect content(right >= client.left + 2 ? client.left + 2 : right, 5, right, client.bottom);
  int tabHeight = 0;
  if (m_bShowTabs) {
    m_tabs.ShowWindow(content.IsRectEmpty() ? SW_HIDE : SW_SHOW);
    m_tabs.MoveWindow(&content);
    // Must follow the move, because it compares the tabs with the strip's new width.
    FitTabs();
    CRect first;
    tabHeight = m_tabs.GetItemCount() > 0 && m_tabs.GetItemRect(0, &first) ? first.Height() : 30;
  } else {
    m_tabs.ShowWindow(SW_HIDE);
    m_tabs.MoveWindow(0, 0, 0, 0);
  }
  CRect tree = content;
  tree.top += tabHeight + 5;
  m_tree.ShowWindow(tree.IsRectEmpty() ? SW_HIDE : SW_SHOW);
  m_tree.MoveWindow(&tree);
  // The strip covers the tree's area too, so the tree is raised above it after each placement,
  // without taking the activation.
  m_tree.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void CExplorerDlg::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  // Minimized or empty sizes keep the last placement instead of squeezing the controls to nothing.
  if (type == SIZE_MINIMIZED || cx == 0 || cy == 0) return;
  Layout(CRect(0, 0, cx, cy));
}

void CExplorerDlg::FitTabs() {
  if (!m_tabs.m_hWnd) return;
  const int count = std::min<int>(m_tabs.GetItemCount(), static_cast<int>(m_tabTexts.size()));
  // Writes the texts or blanks to all tabs, and does nothing when the strip is already in that
  // state.
  auto setTexts = [&](BOOL shown) {
    if (m_bTabTexts == shown) return;
    m_bTabTexts = shown;
    for (int i = 0; i < count; ++i) {
      TCITEMA item{};
      item.mask = TCIF_TEXT;
      item.pszText = const_cast<LPSTR>(shown ? m_tabTexts[static_cast<size_t>(i)].GetString() : "");
      m_tabs.SetItem(i, &item);
    }
  };
  // Pictures alone only when there are pictures to show.
  setTexts(TRUE);
  // The full texts are back at this point, so the last tab's right edge shows the width they need.
  // On a strip 188 wide, an edge at 230 blanks them; once it is widened to 300 they fit and stay.
  CRect client, last;
  m_tabs.GetClientRect(&client);
  if (m_tabImages.GetSafeHandle() && count > 0 && client.Width() > 0 && m_tabs.GetItemRect(count - 1, &last) &&
      last.right > client.right)
    setTexts(FALSE);
  RefreshTabTips();
}

void CExplorerDlg::RefreshTabTips() {
  if (!m_tabs.m_hWnd || !m_tips.m_hWnd) return;
  // A page whose tab went away keeps no tip over the tab now standing there.
  for (auto& page : m_pages)
    if (page) page->RemoveTabTip(&m_tabs, &m_tips);
  for (int key = 0; key < kExplorerPageCount; ++key) {
    if (!m_pages[key]) continue;
    const int position = m_order.empty() ? key : PositionOfKey(key);
    if (position >= 0 && position < m_tabs.GetItemCount()) m_pages[key]->AddTabTip(&m_tabs, &m_tips, position);
  }
}

void CExplorerDlg::OnTabSelChange() {
  // A change on a hidden strip is not a choice of the user and must not be remembered for the
  // document type.
  if (!m_tabs.IsWindowVisible()) return;
  const int position = CurrentPosition();
  if (position < 0 || position >= static_cast<int>(m_order.size())) return;
  m_nCurrentKey = m_order[static_cast<size_t>(position)];
  if (m_pManager) m_pManager->RememberPageForDocType(m_nCurrentKey);
  ShowPage(position);
}

// Tree notices with a code listed below go to the current page and end here with result 0,
// overwriting what the page stored. Other codes go on to the base class, but with no current page
// all tree notices end here.
BOOL CExplorerDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  auto* hdr = reinterpret_cast<NMHDR*>(lParam);
  if (hdr && hdr->idFrom == kTabs && hdr->code == TCN_SELCHANGE) {
    OnTabSelChange();
    *pResult = 0;
    return TRUE;
  }
  if (hdr && hdr->idFrom == kTree) {
    CExplorerPage* page = PageAt(CurrentPosition());
    ExplorerEvent event{&m_tree, m_pOwner, hdr, pResult};
    BOOL handled = TRUE;
    if (page) {
      switch (hdr->code) {
        case TVN_SELCHANGEDA: page->OnSelChanged(&event); break;
        case TVN_SELCHANGINGA: page->OnSelChanging(&event); break;
        case TVN_ITEMEXPANDINGA: page->OnItemExpanding(&event); break;
        case TVN_ITEMEXPANDEDA: page->OnItemExpanded(&event); break;
        case NM_CLICK: page->OnClick(&event); break;
        case NM_RCLICK: page->OnRClick(&event); break;
        default: handled = FALSE; break;
      }
    }
    if (handled) {
      // Selections and expansions are never refused.
      *pResult = 0;
      return TRUE;
    }
  }
  return CDialog::OnNotify(wParam, lParam, pResult);
}

BOOL CExplorerDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == kArrow) {
    // The state is flipped first, since the manager is given the new one to size the pane by.
    SetCollapsed(!m_bCollapsed);
    if (m_pManager) m_pManager->ResizeExplorer(m_bCollapsed);
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

// The two stock notices reach just the page on show; the others are not told. The event has no
// notification header, so pages must not read it here. What the page stores in result goes back to
// the sender, or 0 when there is no page.
LRESULT CExplorerDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if ((message == kMsgStockData || message == kMsgSymbolListNotice) && m_tabs.m_hWnd) {
    LRESULT result = 0;
    if (CExplorerPage* page = PageAt(CurrentPosition())) {
      ExplorerEvent event{&m_tree, m_pOwner, nullptr, &result};
      if (message == kMsgStockData) page->OnDataNotify(&event, wParam, lParam);
      else page->OnListNotify(&event, wParam, lParam);
    }
    return result;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}
