/*
 * Implements the controls that sit on command bars (buttons, pop-ups, combo boxes, edit boxes,
 * hosted windows) and the collection that owns and deletes them. A control keeps its own state and
 * asks its parent bar for a layout or a redraw when that state changes. Combo and edit controls
 * create their native child window only when the bar has a window and they have a rectangle, and
 * messages of those windows find the control through window properties. Commands leave through
 * OnExecute, which notifies the site first. An open drop-down shares a per-thread record with two
 * hooks, which steer the loop in CXTPControlPopup::OnClick.
 */
#include "platform/xtp/CXTPControl.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/controls/controls.h"
#include "platform/win32/resstrings.h"
#include "platform/xtp/CXTPCommandBar.h"
#include "platform/xtp/CXTPCommandBars.h"
#include "platform/xtp/CXTPControlComboBoxList.h"
#include "platform/xtp/CXTPPaintManager.h"

// Clone creates its copy through the runtime class, so a control class that is to be cloned needs
// this dynamic creation support.
IMPLEMENT_DYNCREATE(CXTPControl, CCmdTarget)
IMPLEMENT_DYNCREATE(CXTPControlButton, CXTPControl)
IMPLEMENT_DYNCREATE(CXTPControlPopup, CXTPControl)
IMPLEMENT_DYNCREATE(CXTPControlComboBox, CXTPControl)
IMPLEMENT_DYNCREATE(CXTPControlEdit, CXTPControl)
IMPLEMENT_DYNCREATE(CXTPControlCustom, CXTPControl)

namespace {

// The command UI of one control: what the site's update handlers set goes into the control.
class CControlCmdUI : public CCmdUI {
 public:
  explicit CControlCmdUI(CXTPControl* c) : m_pControl(c) { m_nID = static_cast<UINT>(c->GetID()); }
  void Enable(BOOL bOn) override {
    m_pControl->SetEnabled(bOn);
    // DoUpdate reads this flag after the handlers have run: if it is still unset and the caller
    // asked for it, the control is enabled or disabled by whether a command handler exists. This
    // override replaces the base version, so it has to set the flag itself.
    m_bEnableChanged = TRUE;
  }
  // A control knows only on and off, so the indeterminate state 2 becomes checked as well.
  void SetCheck(int nCheck) override { m_pControl->SetChecked(nCheck != 0); }
  void SetRadio(BOOL bOn) override { m_pControl->SetChecked(bOn); }
  void SetText(LPCTSTR lpszText) override {
    if (m_pControl->GetCaption() != lpszText) m_pControl->SetCaption(lpszText);
  }
  CXTPControl* GetControl() const { return m_pControl; }

 private:
  CXTPControl* m_pControl;
};

// Windows of controls hosted on bars tell their control through this property.
const char* kControlProp = "XTPControl";
// Holds the window procedure that stood before BarEditProc, which every message is handed on to.
const char* kEditProcProp = "XTPEditProc";

// The edit box of a bar: Enter executes its control.
LRESULT CALLBACK BarEditProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  auto old = reinterpret_cast<WNDPROC>(::GetPropA(h, kEditProcProp));
  // The property is set just after the procedure is installed, so a message may arrive while there
  // is nothing yet to hand it on to.
  if (!old) return ::DefWindowProcA(h, m, w, l);
  // Asks for every key, so that a dialog-style message loop does not take Enter before WM_KEYDOWN
  // gets here.
  if (m == WM_GETDLGCODE) return ::CallWindowProcA(old, h, m, w, l) | DLGC_WANTALLKEYS;
  if (m == WM_KEYDOWN && w == VK_RETURN) {
    // The command may destroy this very window, so nothing of it is touched after the call.
    if (auto* c = static_cast<CXTPControl*>(::GetPropA(h, kControlProp))) c->OnExecute();
    return 0;
  }
  // The key press above still produces a character message, and a single-line edit would answer it
  // with a beep.
  if (m == WM_CHAR && w == '\r') return 0;
  return ::CallWindowProcA(old, h, m, w, l);
}

// A bar's combo box and its edit field: presses of the button and the keys go to the control
// first, so that its own list drops down instead of the box's.
const char* kComboProcProp = "XTPComboProc";
const char* kComboOfEditProp = "XTPComboOfEdit";

// Reads the old procedure before anything else, since the handlers below may remove the property
// or destroy the window. Messages that the control does not take go on to that procedure.
LRESULT CALLBACK BarComboProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  auto old = reinterpret_cast<WNDPROC>(::GetPropA(h, kComboProcProp));
  if (!old) return ::DefWindowProcA(h, m, w, l);
  auto* combo = static_cast<CXTPControlComboBox*>(::GetPropA(h, kControlProp));
  if (combo) {
    switch (m) {
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK: {
        RECT rc;
        ::GetClientRect(h, &rc);
        // The coordinate is signed: a plain LOWORD would turn a position left of the window into a
        // large positive one.
        const int x = static_cast<short>(LOWORD(l));
        // In an editable box a press left of the button belongs to the text. With a client width
        // of 100 and a scroll bar width of 17 the button starts at 100 - 2 - 17 = 81, so x = 80 is
        // left to the box and x = 81 opens the list. A drop-down list box opens wherever it is
        // pressed.
        if (!combo->GetDropDownListStyle() && x < rc.right - 2 - ::GetSystemMetrics(SM_CXVSCROLL)) break;
        HWND focus = combo->GetEditWindow() ? combo->GetEditWindow() : h;
        if (::GetFocus() != focus) ::SetFocus(focus);
        // Moving the focus runs other windows' handlers, which may have destroyed this box, and
        // the control with it.
        if (!::IsWindow(h)) return 0;
        // OnClick expects a point in the bar's client coordinates, not the box's.
        POINT p = {x, static_cast<short>(HIWORD(l))};
        ::MapWindowPoints(h, ::GetParent(h), &p, 1);
        combo->OnClick(FALSE, CPoint(p.x, p.y));
        return 0;
      }
      case WM_KEYDOWN:
      case WM_SYSKEYDOWN:
        // An editable box hears its keys from its edit field.
        if (!combo->GetEditWindow() && combo->HookKeyDown(static_cast<UINT>(w), l)) return 0;
        break;
      case WM_SETFOCUS:
        if (!combo->GetEditWindow()) combo->OnSetFocus(reinterpret_cast<HWND>(w));
        break;
      case WM_KILLFOCUS:
        if (!combo->GetEditWindow()) {
          // The box finishes losing the focus before the control closes its list. The result is
          // kept because the message must not be passed on a second time.
          LRESULT r = ::CallWindowProcA(old, h, m, w, l);
          combo->OnKillFocus();
          return r;
        }
        break;
      // Takes the hook off as the window ends. The old procedure was read at the top, so this last
      // message still reaches it below.
      case WM_NCDESTROY:
        ::SetWindowLongPtrA(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
        ::RemovePropA(h, kComboProcProp);
        break;
      default: break;
    }
  }
  return ::CallWindowProcA(old, h, m, w, l);
}

// Hook of the edit field inside an editable combo box. The field reaches its control through a
// property of its own and handles keys only; focus changes come through
// CXTPControlComboBoxEditCtrl.
LRESULT CALLBACK BarComboEditProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  auto old = reinterpret_cast<WNDPROC>(::GetPropA(h, kComboProcProp));
  if (!old) return ::DefWindowProcA(h, m, w, l);
  auto* combo = static_cast<CXTPControlComboBox*>(::GetPropA(h, kComboOfEditProp));
  if (combo) {
    switch (m) {
      case WM_KEYDOWN:
      case WM_SYSKEYDOWN:
        if (combo->HookKeyDown(static_cast<UINT>(w), l)) return 0;
        break;
      case WM_CHAR:
        // Enter and Escape were keys of the control or its list, not text.
        if (w == '\r' || w == 0x1B) return 0;
        break;
      case WM_NCDESTROY:
        ::SetWindowLongPtrA(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
        ::RemovePropA(h, kComboProcProp);
        ::RemovePropA(h, kComboOfEditProp);
        break;
      default: break;
    }
  }
  return ::CallWindowProcA(old, h, m, w, l);
}

}  // namespace

// ---- The base control -------------------------------------------------------------------------

CXTPControl::CXTPControl() = default;
CXTPControl::~CXTPControl() = default;

void CXTPControl::SetCaption(LPCTSTR lpszCaption) {
  // A null caption counts as an empty one.
  CString s = lpszCaption ? lpszCaption : "";
  if (s == m_strCaption) return;
  m_strCaption = s;
  // The size of a control may depend on its caption, so a redraw alone would not do; the bar has
  // to lay out again.
  if (m_pParent) m_pParent->DelayLayout();
}

void CXTPControl::SetEnabled(BOOL bEnabled) {
  // Brought to TRUE or FALSE first, so that 2 after TRUE compares as no change and causes no
  // redraw.
  bEnabled = bEnabled ? TRUE : FALSE;
  if (bEnabled == m_bEnabled) return;
  m_bEnabled = bEnabled;
  RedrawParent();
}

void CXTPControl::SetChecked(BOOL bChecked) {
  bChecked = bChecked ? TRUE : FALSE;
  if (bChecked == m_bChecked) return;
  m_bChecked = bChecked;
  RedrawParent();
}

void CXTPControl::SetHideFlag(DWORD dwFlag, BOOL bSet) {
  DWORD old = m_dwHideFlags;
  // Each bit is a separate reason to hide, and clearing one leaves the others: with 3 set,
  // clearing 1 leaves 2. A layout is requested only if the value really changed.
  m_dwHideFlags = bSet ? (m_dwHideFlags | dwFlag) : (m_dwHideFlags & ~dwFlag);
  if (old != m_dwHideFlags && m_pParent) m_pParent->DelayLayout();
}

// Searches the owning collection, so the index follows insertions and removals; -1 means the
// control is in no collection.
int CXTPControl::GetIndex() const {
  if (!m_pControls) return -1;
  for (int i = 0; i < m_pControls->GetCount(); ++i)
    if (m_pControls->GetAt(i) == this) return i;
  return -1;
}

void CXTPControl::RedrawParent() {
  if (m_pParent) m_pParent->Redraw();
}

CSize CXTPControl::GetSize(CDC* pDC) {
  // A control that is not on a bar yet is measured and drawn with the shared paint manager.
  CXTPPaintManager* pm = m_pParent ? m_pParent->GetPaintManager() : CXTPPaintManager::XTPPaintManager();
  // The same paint manager call measures with FALSE here and paints with TRUE in Draw, so both go
  // through one entry.
  return pm->DrawControlEntry(pDC, this, FALSE);
}

void CXTPControl::Draw(CDC* pDC) {
  CXTPPaintManager* pm = m_pParent ? m_pParent->GetPaintManager() : CXTPPaintManager::XTPPaintManager();
  pm->DrawControlEntry(pDC, this, TRUE);
}

BOOL CXTPControl::IsCustomizeMode() const {
  return m_pParent && m_pParent->GetCommandBars() && m_pParent->GetCommandBars()->IsCustomizeMode();
}

void CXTPControl::CustomizeStartDrag(CPoint pt) {
  if (!m_pParent || !m_pParent->GetSafeHwnd() || !m_pParent->GetCommandBars()) return;
  // The drag is followed in screen coordinates, while the point came in those of the bar.
  m_pParent->ClientToScreen(&pt);
  m_pParent->GetCommandBars()->BeginCustomizeDrag(this, pt);
}

void CXTPControl::OnClick(BOOL, CPoint pt) {
  // Tested before the enabled state, so a disabled control can still be dragged while customizing.
  if (IsCustomizeMode()) {
    CustomizeStartDrag(pt);
    return;
  }
  if (m_bEnabled) OnExecute();
}

// Offers the command to the site as a WM_NOTIFY and, if that returns 0, sends it as a WM_COMMAND.
// Without a site window, or with id 0, nothing is sent.
void CXTPControl::OnExecute() {
  CWnd* site = m_pParent ? m_pParent->GetSite() : nullptr;
  if (!site || !site->GetSafeHwnd() || m_nId == 0) return;
  NMXTPCONTROL nm = {};
  // From the control's own window when it has one (its id is the control's), else by id alone.
  HWND from = nullptr;
  if (auto* combo = dynamic_cast<CXTPControlComboBox*>(this)) from = combo->GetComboWindow();
  else if (auto* edit = dynamic_cast<CXTPControlEdit*>(this)) from = edit->GetEditWindow();
  nm.hdr.hwndFrom = from;
  nm.hdr.idFrom = static_cast<UINT_PTR>(m_nId);
  nm.hdr.code = CBN_XTP_EXECUTE;
  nm.pControl = this;
  // The window handle and the id are copied because the notification handler may delete this
  // control; after the first SendMessage no member is read.
  HWND hSite = site->GetSafeHwnd();
  int id = m_nId;
  // A handler that marks the notification handled takes the command; otherwise it is routed.
  if (::SendMessage(hSite, WM_NOTIFY, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&nm)) != 0) return;
  // The handler may also have closed the site window, so the handle is tested again before the
  // second message.
  if (::IsWindow(hSite)) ::SendMessage(hSite, WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

void CXTPControl::OnSetSelected(int bSelected) {
  if ((bSelected != 0) == (m_bSelected != 0)) return;
  m_bSelected = bSelected != 0;
  RedrawParent();
}

CXTPControl* CXTPControl::FromUI(CCmdUI* pCmdUI) {
  // Tells this file's command UI from those of menus or status bars; for the latter, as for null,
  // the result is null.
  auto* ui = dynamic_cast<CControlCmdUI*>(pCmdUI);
  return ui != nullptr ? ui->GetControl() : nullptr;
}

void CXTPControl::OnUpdateCmdUI(CCmdTarget* pTarget, BOOL bDisableIfNoHandler) {
  // Only the plain pop-up type is passed over. Split button and button pop-ups have types of their
  // own and are updated like buttons if they have an id.
  if (m_nId == 0 || !pTarget || m_controlType == xtpControlPopup) return;
  CControlCmdUI ui(this);
  ui.DoUpdate(pTarget, bDisableIfNoHandler);
}

CXTPControl* CXTPControl::Clone(BOOL bRecursive) {
  // Creates an object of the control's actual class, then lets Copy fill it. The result belongs to
  // the caller and is on no bar until it is added to a collection.
  auto* c = static_cast<CXTPControl*>(GetRuntimeClass()->CreateObject());
  if (!c) return nullptr;
  c->Copy(this, bRecursive);
  return c;
}

// Takes over what describes the control, but not its parent, collection, rectangle or selection,
// since those belong to its place on a bar. The type is copied too, because one class serves
// several types.
void CXTPControl::Copy(CXTPControl* p, BOOL) {
  if (!p) return;
  m_controlType = p->m_controlType;
  m_nId = p->m_nId;
  m_nIconId = p->m_nIconId;
  m_strCaption = p->m_strCaption;
  m_strTooltipText = p->m_strTooltipText;
  m_strDescriptionText = p->m_strDescriptionText;
  m_strParameter = p->m_strParameter;
  m_strShortcutText = p->m_strShortcutText;
  m_nTag = p->m_nTag;
  m_buttonStyle = p->m_buttonStyle;
  m_bEnabled = p->m_bEnabled;
  m_bChecked = p->m_bChecked;
  m_bBeginGroup = p->m_bBeginGroup;
  m_dwHideFlags = p->m_dwHideFlags;
  m_dwFlags = p->m_dwFlags;
}

// ---- Pop-up ----------------------------------------------------------------------------------------

CXTPControlPopup::CXTPControlPopup() { m_controlType = xtpControlPopup; }

CXTPControlPopup::~CXTPControlPopup() {
  // Pop-up bars are reference counted, since a shallow Copy lets two controls share one; a bar of
  // another kind has this control as its single owner.
  if (auto* bar = dynamic_cast<CXTPPopupBar*>(m_pCommandBar)) bar->InternalRelease();
  else delete m_pCommandBar;
}

CXTPControlPopup* CXTPControlPopup::CreateControlPopup(XTPControlType controlType) {
  auto* c = new CXTPControlPopup;
  c->m_controlType = controlType;
  return c;
}

// Takes over the caller's reference to the bar and gives up the one held before.
void CXTPControlPopup::SetCommandBar(CXTPCommandBar* pBar) {
  // Without this test, setting the same bar again would release it and then keep a pointer to it.
  if (pBar == m_pCommandBar) return;
  if (auto* old = dynamic_cast<CXTPPopupBar*>(m_pCommandBar)) old->InternalRelease();
  else delete m_pCommandBar;
  m_pCommandBar = pBar;
  if (auto* popup = dynamic_cast<CXTPPopupBar*>(pBar)) popup->SetControlPopup(this);
  // A bar that already belongs to a set of command bars keeps it; this only fills the gap.
  if (pBar && m_pParent && !pBar->GetCommandBars()) pBar->SetCommandBars(m_pParent->GetCommandBars());
}

void CXTPControlPopup::SetCommandBar(CMenu* pMenu) {
  CXTPPopupBar* bar = CXTPPopupBar::CreatePopupBar(m_pParent ? m_pParent->GetCommandBars() : nullptr);
  // The bar is filled before it is attached. Submenus come back here through LoadMenu, so a whole
  // menu tree is built by recursion.
  bar->GetControls()->LoadMenu(pMenu);
  SetCommandBar(bar);
}

namespace {

// While a bar's drop-down is open: the bar and the pop-up control it belongs to, the other pop-up
// control of the bar the user went to (by the pointer or the arrow keys), which opens next, and the
// levels of the menu open now (each with whether its chosen item opens a level of its own), as the
// menu tells its owner window.
struct BarDropDown {
  CXTPCommandBar* bar = nullptr;
  CXTPControlPopup* open = nullptr;
  CXTPControlPopup* next = nullptr;
  // Set when an arrow key chose the next drop-down, which then opens with its first item chosen;
  // after a move of the pointer it stays false.
  bool nextByKey = false;
  HWND site = nullptr;
  std::vector<std::pair<HMENU, bool>> levels;
  // Both hooks are installed for one pass of the loop in OnClick and taken off when its menu
  // returns; null means that none was installed.
  HHOOK filter = nullptr, watch = nullptr;
};
// Hook procedures receive no context of their own, so they find the open drop-down here. OnClick
// saves the previous value and puts it back, which lets drop-downs nest.
thread_local BarDropDown* t_dropDown = nullptr;

// A pop-up control of the bar drops a menu down: one with a pop-up bar, or one whose bar the site
// fills as it first opens (it has none yet).
bool OpensDropDown(CXTPControlPopup* popup) {
  return popup->GetCommandBar() == nullptr || dynamic_cast<CXTPPopupBar*>(popup->GetCommandBar()) != nullptr;
}

// The pop-up control of the bar dir steps from the open one (wrapping), NULL when none other.
CXTPControlPopup* NeighbourPopup(const BarDropDown& d, int dir) {
  const int n = d.bar->GetControlCount();
  int at = -1;
  for (int i = 0; i < n && at < 0; ++i)
    if (d.bar->GetControl(i) == d.open) at = i;
  if (at < 0) return nullptr;
  // Stops at n - 1 steps, so the search goes round the bar once and never comes back to the open
  // control itself.
  for (int step = 1; step < n; ++step) {
    // The second addition of n is needed because % keeps the sign: with 5 controls, at = 0 and dir
    // = -1, the first % gives -1, and (-1 + 5) % 5 gives 4, the last control.
    CXTPControl* c = d.bar->GetControl(((at + dir * step) % n + n) % n);
    auto* popup = dynamic_cast<CXTPControlPopup*>(c);
    if (popup != nullptr && c->IsVisible() && c->GetEnabled() && OpensDropDown(popup)) return popup;
  }
  return nullptr;
}

// The menu loop's filter: the pointer over another pop-up of the bar ends this drop-down so that
// the other one opens, and a press on the open one's own control closes it; both are taken here
// (a press on the bar is never a click on whatever lies under the drop-down afterwards). Left on
// the first level and Right on an item that opens nothing go to the neighbouring drop-down.
LRESULT CALLBACK BarDropDownFilter(int code, WPARAM wParam, LPARAM lParam) {
  BarDropDown* d = t_dropDown;
  const MSG* msg = reinterpret_cast<const MSG*>(lParam);
  // Other uses of the same hook, such as dialog boxes, are passed on untouched, as is everything
  // once the bar has lost its window.
  if (d != nullptr && code == MSGF_MENU && msg != nullptr && d->bar->GetSafeHwnd() != nullptr) {
    const UINT m = msg->message;
    const bool press = m == WM_LBUTTONDOWN || m == WM_LBUTTONDBLCLK;
    if ((press || m == WM_MOUSEMOVE) && ::WindowFromPoint(msg->pt) == d->bar->GetSafeHwnd()) {
      CPoint pt(msg->pt);
      d->bar->ScreenToClient(&pt);
      CXTPControl* c = d->bar->HitTest(pt);
      auto* popup = dynamic_cast<CXTPControlPopup*>(c);
      if (popup != nullptr && popup != d->open && popup->GetEnabled() && OpensDropDown(popup)) {
        // Noted before the menu is ended: the loop in OnClick reads it once Popup has returned.
        d->next = popup;
        ::EndMenu();
        return 1;
      }
      // This takes a press anywhere on the bar, also on a control that opens nothing or on an
      // empty spot. A mere move there is left to the menu.
      if (press) {
        ::EndMenu();
        return 1;
      }
    }
    if (m == WM_KEYDOWN && (msg->wParam == VK_LEFT || msg->wParam == VK_RIGHT) && !d->levels.empty()) {
      const bool left = msg->wParam == VK_LEFT;
      // Left leaves the drop-down only from its first level; deeper down it closes a submenu as
      // usual. Right leaves only if the item chosen on the deepest level opens nothing, since
      // otherwise it has to open that submenu.
      if (left ? d->levels.size() == 1 : !d->levels.back().second) {
        if (CXTPControlPopup* popup = NeighbourPopup(*d, left ? -1 : 1)) {
          d->next = popup;
          d->nextByKey = true;
          ::EndMenu();
          // A nonzero result takes the key from the menu loop. With no neighbour to go to, control
          // falls through and the menu handles the key itself.
          return 1;
        }
      }
    }
  }
  return ::CallNextHookEx(d != nullptr ? d->filter : nullptr, code, wParam, lParam);
}

// What the menu tells its owner: the levels it opens and closes, the item chosen on each.
LRESULT CALLBACK BarDropDownWatch(int code, WPARAM wParam, LPARAM lParam) {
  BarDropDown* d = t_dropDown;
  const auto* cwp = reinterpret_cast<const CWPSTRUCT*>(lParam);
  if (d != nullptr && code == HC_ACTION && cwp != nullptr && cwp->hwnd == d->site) {
    // WM_MENUSELECT carries its menu in lParam, the messages for opening and closing a level carry
    // it in wParam.
    const HMENU menu = reinterpret_cast<HMENU>(cwp->message == WM_MENUSELECT ? cwp->lParam : cwp->wParam);
    if (cwp->message == WM_INITMENUPOPUP) d->levels.emplace_back(menu, false);
    // Only the deepest level is removed, and only if it is the menu that closes, so the list stays
    // in the order of opening.
    if (cwp->message == WM_UNINITMENUPOPUP && !d->levels.empty() && d->levels.back().first == menu) d->levels.pop_back();
    // Flags of 0xFFFF report that the menu has closed, not that an item was chosen. Otherwise each
    // level remembers whether its item is a submenu, which the filter needs for Right.
    if (cwp->message == WM_MENUSELECT && HIWORD(cwp->wParam) != 0xFFFF)
      for (auto& level : d->levels)
        if (level.first == menu) level.second = (HIWORD(cwp->wParam) & MF_POPUP) != 0;
  }
  return ::CallNextHookEx(d != nullptr ? d->watch : nullptr, code, wParam, lParam);
}

// The control is still one of the bar's, and the bar still there (a command may rebuild it).
bool BarHolds(HWND barWnd, CXTPCommandBar* bar, CXTPControl* control) {
  // The window is checked first, and the pointers are only compared: the bar is not dereferenced
  // unless its window still maps to it.
  if (!::IsWindow(barWnd) || CWnd::FromHandlePermanent(barWnd) != bar) return false;
  for (int i = 0; i < bar->GetControlCount(); ++i)
    if (bar->GetControl(i) == control) return true;
  return false;
}

}  // namespace

BOOL CXTPControlPopup::IsSplitOnToolBar() const {
  return m_controlType == xtpControlSplitButtonPopup && m_pParent != nullptr && m_pParent->GetType() == xtpBarTypeNormal;
}

CRect CXTPControlPopup::GetSplitArrowRect() const {
  if (!IsSplitOnToolBar() || m_rcControl.IsRectEmpty()) return CRect();
  CRect rc = m_rcControl;
  // On a control narrower than the arrow, the arrow takes the whole control instead of reaching
  // past its left edge.
  rc.left = std::max<int>(rc.left, rc.right - kSplitArrowWidth);
  return rc;
}

// Runs the command for a press on the button part of a split button; otherwise opens the drop-down
// and stays in a loop while the user moves along the bar. Each pass opens one menu and ends with a
// chosen command, a neighbour to open next, or nothing.
void CXTPControlPopup::OnClick(BOOL bKeyboard, CPoint pt) {
  if (IsCustomizeMode()) {
    CustomizeStartDrag(pt);
    return;
  }
  if (!m_bEnabled || !m_pParent) return;
  // A keyboard click has no meaningful point, so on a split button it opens the menu instead of
  // running the command.
  if (!bKeyboard && IsSplitOnToolBar() && !GetSplitArrowRect().PtInRect(pt)) {
    OnExecute();
    return;
  }
  // A pop-up the site fills as it opens may have no bar yet.
  if (m_pCommandBar == nullptr) SetCommandBar(CXTPPopupBar::CreatePopupBar(m_pParent->GetCommandBars()));
  // The bar, its window and the site are held in locals, because a handler that runs while the
  // menu is open may delete this control or the bar.
  CXTPCommandBar* bar = m_pParent;
  const BOOL vertical = bar->GetType() == xtpBarTypePopup;
  const HWND barWnd = bar->GetSafeHwnd();
  const HWND site = bar->GetSite() != nullptr ? bar->GetSite()->GetSafeHwnd() : nullptr;
  CXTPControlPopup* control = this;
  bool byKey = false;
  // The drop-downs of a bar follow the pointer along the bar, one open at a time.
  while (control != nullptr) {
    // A neighbour reached later in the loop may also be without a bar, so the check is repeated on
    // each pass.
    if (control->m_pCommandBar == nullptr) control->SetCommandBar(CXTPPopupBar::CreatePopupBar(bar->GetCommandBars()));
    auto* popup = dynamic_cast<CXTPPopupBar*>(control->m_pCommandBar);
    if (!popup) return;
    if (!popup->GetCommandBars()) popup->SetCommandBars(bar->GetCommandBars());
    CRect rc = control->m_rcControl;
    bar->ClientToScreen(&rc);
    control->m_bPressed = TRUE;
    bar->SetSelected(control);
    bar->Redraw();
    // Paints the pressed look now, since the call to Popup below does not return until the menu
    // closes.
    bar->UpdateWindow();
    BarDropDown dropDown;
    BarDropDown* outer = t_dropDown;
    // Only a bar with a window that is not itself a pop-up lets the user move between its
    // drop-downs; for the others no hooks are set and next stays null.
    if (!vertical && barWnd != nullptr) {
      dropDown.bar = bar;
      dropDown.open = control;
      dropDown.site = site;
      dropDown.filter = ::SetWindowsHookExA(WH_MSGFILTER, BarDropDownFilter, nullptr, ::GetCurrentThreadId());
      dropDown.watch = ::SetWindowsHookExA(WH_CALLWNDPROC, BarDropDownWatch, nullptr, ::GetCurrentThreadId());
      t_dropDown = &dropDown;
    }
    // A drop-down the arrow keys went to opens with its first item chosen, as the menu's own Down
    // would choose it (the menu's loop takes the key before anything else).
    if (byKey) ::PostThreadMessageA(::GetCurrentThreadId(), WM_KEYDOWN, VK_DOWN, 0);
    // From a pop-up bar the menu opens at the control's right edge, level with its top; from any
    // other bar it opens below the left edge. TPM_RETURNCMD makes the choice come back as a value,
    // so that the bar can be put to rest before it runs.
    const UINT cmd = popup->Popup(vertical ? rc.right : rc.left, vertical ? rc.top : rc.bottom, TPM_RETURNCMD, bar->GetSite());
    // The record lives on this stack frame, so the shared pointer must leave it before the pass
    // ends.
    t_dropDown = outer;
    if (dropDown.filter != nullptr) ::UnhookWindowsHookEx(dropDown.filter);
    if (dropDown.watch != nullptr) ::UnhookWindowsHookEx(dropDown.watch);
    // Comes before any use of control or popup, either of which may have been deleted while the
    // menu was open.
    if (barWnd != nullptr && !BarHolds(barWnd, bar, control)) {
      // The bar went while the menu was open, and the drop-down with it: the choice goes to the
      // site by its id.
      if (cmd != 0 && ::IsWindow(site)) ::SendMessage(site, WM_COMMAND, MAKEWPARAM(cmd, 0), 0);
      return;
    }
    // Clears the selection only if it is still this control, so a selection made in the meantime
    // is kept.
    if (bar->GetSelected() == control) bar->SetSelected(nullptr);
    control->m_bPressed = FALSE;
    control->m_bSelected = FALSE;
    bar->Redraw();
    if (cmd != 0) {
      // The bar is back at rest before the command runs: a command may hold the thread in a
      // modal dialog's loop, or rebuild the bar (nothing of it is touched after this).
      if (barWnd != nullptr) bar->UpdateWindow();
      popup->ExecuteCommand(cmd, site);
      return;
    }
    // The neighbour was noted while the menu was running and may have been removed since, so it is
    // looked up again. Otherwise the loop ends.
    control = dropDown.next != nullptr && BarHolds(barWnd, bar, dropDown.next) ? dropDown.next : nullptr;
    byKey = dropDown.nextByKey;
  }
}

void CXTPControlPopup::Copy(CXTPControl* pControl, BOOL bRecursive) {
  CXTPControl::Copy(pControl, bRecursive);
  auto* other = dynamic_cast<CXTPControlPopup*>(pControl);
  if (!other || !other->m_pCommandBar) return;
  // A deep copy gets a new pop-up bar with clones of the controls, nested menus included. A
  // shallow one shares the same bar and takes a reference, which the destructor gives back.
  if (bRecursive) {
    CXTPPopupBar* bar = CXTPPopupBar::CreatePopupBar(other->m_pCommandBar->GetCommandBars());
    for (int i = 0; i < other->m_pCommandBar->GetControlCount(); ++i)
      bar->GetControls()->AddClone(other->m_pCommandBar->GetControl(i), -1, TRUE);
    SetCommandBar(bar);
  } else if (auto* shared = dynamic_cast<CXTPPopupBar*>(other->m_pCommandBar)) {
    shared->InternalAddRef();
    // Assigned directly rather than through SetCommandBar, so the shared bar goes on naming the
    // control it had as its pop-up control.
    m_pCommandBar = shared;
  }
}

CSize CXTPControlPopup::GetSize(CDC* pDC) {
  CSize sz = CXTPControl::GetSize(pDC);
  // A drop-down mark beside the caption on toolbars; a split button's arrow is a part of its own.
  if (IsSplitOnToolBar()) sz.cx += kSplitArrowWidth;
  else if (m_pParent && m_pParent->GetType() == xtpBarTypeNormal) sz.cx += 10;
  return sz;
}

void CXTPControlPopup::Draw(CDC* pDC) {
  CXTPControl::Draw(pDC);
  if (!m_pParent || m_pParent->GetType() != xtpBarTypeNormal || m_rcControl.IsRectEmpty()) return;
  CXTPPaintManager* pm = m_pParent->GetPaintManager();
  const COLORREF ink = pm->GetRectangleTextColor(m_bSelected, m_bPressed, m_bEnabled, m_bChecked, FALSE,
                                                 m_pParent->GetType(), m_pParent->GetPosition());
  CRect arrow = m_rcControl;
  arrow.left = arrow.right - (IsSplitOnToolBar() ? kSplitArrowWidth : 10);
  // The split line between the button and its arrow shows while the pointer is over the control.
  if (IsSplitOnToolBar() && (m_bSelected || m_bPressed)) pDC->FillSolidRect(arrow.left, arrow.top + 3, 1, arrow.Height() - 6, ink);
  // A small triangle pointing down, three rows high.
  const int cx = arrow.left + arrow.Width() / 2, cy = arrow.top + arrow.Height() / 2 - 1;
  // The rows are 5, 3 and 1 pixels wide and start at cx - 2, cx - 1 and cx, which keeps the
  // triangle centred on cx.
  for (int row = 0; row < 3; ++row) pDC->FillSolidRect(cx - 2 + row, cy + row, 5 - 2 * row, 1, ink);
}

// ---- Combo box ----------------------------------------------------------------------------------

CXTPControlComboBox::CXTPControlComboBox() : m_pListBox(new CXTPControlComboBoxList) {
  m_controlType = xtpControlComboBox;
  m_pListBox->m_pControl = this;
}

CXTPControlComboBox::~CXTPControlComboBox() {
  // The windows go before the list, since losing the focus while they are destroyed calls back
  // into ShowDropDown.
  OnRemoved();
  SetCommandBar(nullptr);
}

// Closes the list and destroys the native windows, but keeps strings, selection and text.
// Everything is cleared behind it, so it may run twice, as it does when the collection removes a
// control and the destructor follows.
void CXTPControlComboBox::OnRemoved() {
  if (m_pListBox) m_pListBox->SetTrackingMode(FALSE);
  if (m_hWndCombo && ::IsWindow(m_hWndCombo)) ::DestroyWindow(m_hWndCombo);
  m_hWndCombo = nullptr;
  // Deleted after the box, whose destruction takes the edit field with it and detaches this object
  // from its window.
  delete m_pEditCtrl;
  m_pEditCtrl = nullptr;
}

// An editable box reports its focus changes through this object: BarComboProc leaves them alone
// when there is an edit field, and the field's key hook does not look at them.
BEGIN_MESSAGE_MAP(CXTPControlComboBoxEditCtrl, CEdit)
  ON_WM_SETFOCUS()
  ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

void CXTPControlComboBoxEditCtrl::OnSetFocus(CWnd* pOldWnd) {
  // The control stores its text and selection first, before the edit field reacts to the focus.
  if (m_pControl) m_pControl->OnSetFocus(pOldWnd ? pOldWnd->GetSafeHwnd() : nullptr);
  CEdit::OnSetFocus(pOldWnd);
}

void CXTPControlComboBoxEditCtrl::OnKillFocus(CWnd* pNewWnd) {
  CEdit::OnKillFocus(pNewWnd);
  if (m_pControl) m_pControl->OnKillFocus();
}

CXTPCommandBar* CXTPControlComboBox::GetCommandBar() const { return m_pListBox; }

void CXTPControlComboBox::SetCommandBar(CXTPCommandBar* pBar) {
  auto* list = dynamic_cast<CXTPControlComboBoxList*>(pBar);
  // Null is accepted and removes the list; a bar of any other kind is ignored and the present list
  // stays.
  if ((pBar && !list) || list == m_pListBox) return;
  if (CXTPControlComboBoxList* old = m_pListBox) {
    // Cleared before the old list is closed, so that calls back into the control during the
    // closing find no list. The link from the list to the control is cut as well, because others
    // may still hold a reference to the list.
    m_pListBox = nullptr;
    old->SetTrackingMode(FALSE);
    old->m_pControl = nullptr;
    old->InternalRelease();
  }
  m_pListBox = list;
  if (!list) return;
  list->m_pControl = this;
  if (m_pParent && !list->GetCommandBars()) list->SetCommandBars(m_pParent->GetCommandBars());
}

HWND CXTPControlComboBox::GetEditWindow() const {
  // A drop-down list box has no edit field, so callers use null to tell the two styles apart.
  if (!m_hWndCombo || m_bDropDownList) return nullptr;
  HWND edit = ::GetDlgItem(m_hWndCombo, 1001);
  // If no child has the expected id, the first child of the box is taken.
  return edit ? edit : ::GetWindow(m_hWndCombo, GW_CHILD);
}

void CXTPControlComboBox::OnClick(BOOL bKeyboard, CPoint pt) {
  if (IsCustomizeMode()) {
    CustomizeStartDrag(pt);
    return;
  }
  if (!m_bEnabled) return;
  if (bKeyboard) {
    // By keyboard the control just takes the focus, in its edit field if it has one; a mouse click
    // toggles the list instead.
    HWND focus = GetEditWindow() ? GetEditWindow() : m_hWndCombo;
    if (focus) ::SetFocus(focus);
    return;
  }
  ShowDropDown(!GetDroppedState());
}

int CXTPControlComboBox::OnHookKeyDown(UINT, LPARAM) { return 0; }

void CXTPControlComboBox::OnSetFocus(HWND) {
  // Kept so that Escape can bring back what was shown before the user began to type or choose.
  m_strFocusText = GetEditText();
  m_nFocusSel = m_nCurSel;
}

void CXTPControlComboBox::OnKillFocus() { ShowDropDown(FALSE); }

// Decides who gets a key, in this order: the open list, the control's own OnHookKeyDown, the bar,
// then the defaults below. TRUE means the key is used up; FALSE lets the native window have it.
BOOL CXTPControlComboBox::HookKeyDown(UINT nChar, LPARAM lParam) {
  if (m_pListBox && m_pListBox->IsTrackingMode()) {
    const int r = m_pListBox->OnHookKeyDown(nChar, lParam);
    // 1 means the list's hook used the key, 2 closes the list and lets the key go on to the
    // window, and any other value leaves the key to the list's standard handling.
    if (r == 1) return TRUE;
    if (r == 2) {
      m_pListBox->SetTrackingMode(FALSE);
      return FALSE;
    }
    return m_pListBox->ProcessHookKeyDown(nChar);
  }
  const int r = OnHookKeyDown(nChar, lParam);
  // Here 0 means undecided. 1 uses the key up, and any other value ends the handling but still
  // passes the key to the window.
  if (r != 0) return r == 1;
  const BOOL alt = ::GetKeyState(VK_MENU) < 0;
  if (m_pParent && !alt && (nChar == VK_RETURN || nChar == VK_ESCAPE || nChar == VK_TAB)) {
    const XTPSpecialKey key = nChar == VK_RETURN   ? xtpKeyReturn
                              : nChar == VK_ESCAPE ? xtpKeyEscape
                              : ::GetKeyState(VK_SHIFT) < 0 ? xtpKeyPrev
                                                            : xtpKeyNext;
    const int bar = m_pParent->ProcessSpecialKey(key);
    // The bar answers 2 to let the key through to the window, another nonzero value if it used it,
    // and 0 to leave it to the control.
    if (bar == 2) return FALSE;
    if (bar) return TRUE;
  }
  // Reached only while the list is closed, since an open list has returned above, so these keys
  // need only open it.
  if (nChar == VK_F4 || (alt && (nChar == VK_DOWN || nChar == VK_UP))) {
    ShowDropDown(TRUE);
    return TRUE;
  }
  if (nChar == VK_RETURN && !alt) {
    OnExecute();
    return TRUE;
  }
  if (nChar == VK_ESCAPE) {
    // The box shows again what it showed when it took the focus, and the frame takes the keys.
    SetCurSel(m_nFocusSel);
    // Must follow SetCurSel, which puts the item's text into the field: text that was typed and
    // matches no item would otherwise be lost.
    if (!m_bDropDownList) SetEditText(m_strFocusText);
    CWnd* site = m_pParent ? m_pParent->GetSite() : nullptr;
    if (site && site->GetSafeHwnd()) site->SetFocus();
    return TRUE;
  }
  return FALSE;
}

void CXTPControlComboBox::SetDropDownWidth(int nWidth) {
  m_nDropDownWidth = std::max(0, nWidth);
  if (m_pListBox) m_pListBox->SetWidth(m_nDropDownWidth);
}

void CXTPControlComboBox::SyncList() {
  // A closed list needs no update here, so changes to the strings cost nothing more until it is
  // open.
  if (m_pListBox && m_pListBox->IsTrackingMode()) m_pListBox->FillFromControl();
}

// Creates the native box on first need and fills it from the control's own data. Draw and
// OnControlMoved both call it, so it returns at once if the window exists and waits if the bar has
// no window or the control no rectangle.
void CXTPControlComboBox::EnsureWindow() {
  if (m_hWndCombo && ::IsWindow(m_hWndCombo)) return;
  if (!m_pParent || !m_pParent->GetSafeHwnd() || m_rcControl.IsRectEmpty()) return;
  DWORD style = WS_CHILD | WS_TABSTOP | (m_bDropDownList ? CBS_DROPDOWNLIST : CBS_DROPDOWN | CBS_AUTOHSCROLL);
  CRect rc = m_rcControl;
  rc.DeflateRect(1, 1);
  // The height given to a combo box includes its dropped list. With a limit of 8 and 3 strings
  // this is 20 * 3 = 60, and an empty box still gets 20 * 1.
  int listHeight = 20 * std::max(1, std::min(m_nDropDownItemCount, std::max(1, GetCount())));
  m_hWndCombo = ::CreateWindowExA(0, "ComboBox", "", style, rc.left, rc.top, rc.Width(), rc.Height() + listHeight,
                                  m_pParent->GetSafeHwnd(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(m_nId)),
                                  nullptr, nullptr);
  if (!m_hWndCombo) return;
  ::SetPropA(m_hWndCombo, kControlProp, this);
  ::SetPropA(m_hWndCombo, kComboProcProp,
             reinterpret_cast<HANDLE>(::SetWindowLongPtrA(m_hWndCombo, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&BarComboProc))));
  if (HWND edit = GetEditWindow()) {
    // The program's edit object first; the control's key hook stands in front of it.
    delete m_pEditCtrl;
    m_pEditCtrl = CreateEditControl();
    if (m_pEditCtrl) {
      // Linked before the field is subclassed, because from then on its messages can reach the
      // control.
      m_pEditCtrl->m_pControl = this;
      m_pEditCtrl->SubclassWindow(edit);
    }
    ::SetPropA(edit, kComboOfEditProp, this);
    ::SetPropA(edit, kComboProcProp,
               reinterpret_cast<HANDLE>(::SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&BarComboEditProc))));
  }
  if (m_pListBox && !m_pListBox->GetCommandBars()) m_pListBox->SetCommandBars(m_pParent->GetCommandBars());
  CXTPPaintManager* pm = m_pParent->GetPaintManager();
  ::SendMessageA(m_hWndCombo, WM_SETFONT, reinterpret_cast<WPARAM>(pm->GetRegularFont()->GetSafeHandle()), FALSE);
  // While this is set, OnComboNotify ignores the box, so filling it is not taken for a choice of
  // the user and runs no command.
  m_bSyncing = TRUE;
  for (size_t i = 0; i < m_strings.size(); ++i)
    ::SendMessageA(m_hWndCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCTSTR>(m_strings[i])));
  ::SendMessageA(m_hWndCombo, CB_SETCURSEL, static_cast<WPARAM>(m_nCurSel), 0);
  // Set after the selection, which replaces the text in the field; typed text that is in no item
  // survives this way.
  if (!m_bDropDownList) ::SetWindowTextA(m_hWndCombo, m_strEditText);
  m_bSyncing = FALSE;
  ::EnableWindow(m_hWndCombo, m_bEnabled && !IsCustomizeMode());
  ::ShowWindow(m_hWndCombo, IsVisible() && m_pParent->IsVisible() ? SW_SHOWNA : SW_HIDE);
}

int CXTPControlComboBox::AddString(LPCTSTR lpsz) { return InsertString(GetCount(), lpsz); }

int CXTPControlComboBox::InsertString(int nIndex, LPCTSTR lpsz) {
  // An index out of range, such as -1, appends; the result tells where the string really went.
  if (nIndex < 0 || nIndex > GetCount()) nIndex = GetCount();
  m_strings.insert(m_strings.begin() + nIndex, CString(lpsz ? lpsz : ""));
  // Strings and item data are parallel arrays and must grow and shrink together.
  m_data.insert(m_data.begin() + nIndex, 0);
  // Keeps the same item selected: with item 2 selected, inserting at 2 moves the selection to 3.
  // With no selection (-1) the test never holds.
  if (m_nCurSel >= nIndex) ++m_nCurSel;
  if (m_hWndCombo) {
    m_bSyncing = TRUE;
    ::SendMessageA(m_hWndCombo, CB_INSERTSTRING, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpsz ? lpsz : ""));
    m_bSyncing = FALSE;
  }
  SyncList();
  return nIndex;
}

int CXTPControlComboBox::DeleteString(int nIndex) {
  if (nIndex < 0 || nIndex >= GetCount()) return CB_ERR;
  m_strings.erase(m_strings.begin() + nIndex);
  m_data.erase(m_data.begin() + nIndex);
  // Deleting the selected item leaves no selection. One further up shifts it: with 3 selected,
  // deleting 1 makes it 2.
  if (m_nCurSel == nIndex) m_nCurSel = -1;
  else if (m_nCurSel > nIndex) --m_nCurSel;
  if (m_hWndCombo) ::SendMessageA(m_hWndCombo, CB_DELETESTRING, static_cast<WPARAM>(nIndex), 0);
  SyncList();
  return GetCount();
}

void CXTPControlComboBox::ResetContent() {
  m_strings.clear();
  m_data.clear();
  m_nCurSel = -1;
  if (m_hWndCombo) {
    // The edit keeps what the user typed, and its caret: the user may be typing on.
    m_bSyncing = TRUE;
    // Read before the reset, which empties the edit field along with the list.
    CString typed = m_bDropDownList ? CString() : GetEditText();
    HWND edit = GetEditWindow();
    const DWORD sel = edit ? static_cast<DWORD>(::SendMessageA(edit, EM_GETSEL, 0, 0)) : 0;
    ::SendMessageA(m_hWndCombo, CB_RESETCONTENT, 0, 0);
    if (!m_bDropDownList) ::SetWindowTextA(m_hWndCombo, typed);
    // EM_GETSEL packs the start into the low word and the end into the high one: 0x00050002 is a
    // selection from 2 to 5.
    if (edit && ::IsWindow(edit)) ::SendMessageA(edit, EM_SETSEL, LOWORD(sel), HIWORD(sel));
    m_bSyncing = FALSE;
  }
  SyncList();
}

CString CXTPControlComboBox::GetLBText(int nIndex) const {
  return nIndex >= 0 && nIndex < GetCount() ? m_strings[static_cast<size_t>(nIndex)] : CString();
}

int CXTPControlComboBox::FindStringExact(int nIndexStart, LPCTSTR lpsz) const {
  // Searches the items after the start, then wraps round to those up to and including it: with 5
  // items and a start of 2 the order is 3, 4, 0, 1, 2. A start of -1 covers the whole list in the
  // first loop. Case is ignored.
  for (int i = std::max(0, nIndexStart + 1); i < GetCount(); ++i)
    if (m_strings[static_cast<size_t>(i)].CompareNoCase(lpsz) == 0) return i;
  for (int i = 0; i <= nIndexStart && i < GetCount(); ++i)
    if (m_strings[static_cast<size_t>(i)].CompareNoCase(lpsz) == 0) return i;
  return CB_ERR;
}

DWORD_PTR CXTPControlComboBox::GetItemData(int nIndex) const {
  return nIndex >= 0 && nIndex < GetCount() ? m_data[static_cast<size_t>(nIndex)] : 0;
}

int CXTPControlComboBox::SetItemData(int nIndex, DWORD_PTR dwItemData) {
  if (nIndex < 0 || nIndex >= GetCount()) return CB_ERR;
  m_data[static_cast<size_t>(nIndex)] = dwItemData;
  return 0;
}

// Selects without running the command. An index out of range clears the selection and returns
// CB_ERR, but the stored edit text stays as it was.
int CXTPControlComboBox::SetCurSel(int nSelect) {
  if (nSelect < -1 || nSelect >= GetCount()) nSelect = -1;
  m_nCurSel = nSelect;
  if (nSelect >= 0) m_strEditText = m_strings[static_cast<size_t>(nSelect)];
  if (m_hWndCombo) {
    m_bSyncing = TRUE;
    ::SendMessageA(m_hWndCombo, CB_SETCURSEL, static_cast<WPARAM>(nSelect), 0);
    m_bSyncing = FALSE;
  }
  return nSelect >= 0 ? nSelect : CB_ERR;
}

CString CXTPControlComboBox::GetEditText() const {
  if (m_hWndCombo && !m_bDropDownList) {
    // At most 511 characters of the field are returned; the last byte is kept for the terminator.
    char buf[512] = {};
    ::GetWindowTextA(m_hWndCombo, buf, sizeof buf);
    return CString(buf);
  }
  // Without a window the text comes from the control's own data: the selected item for a drop-down
  // list, otherwise the stored text.
  return m_nCurSel >= 0 && m_bDropDownList ? GetLBText(m_nCurSel) : m_strEditText;
}

void CXTPControlComboBox::SetEditText(const CString& str) {
  m_strEditText = str;
  if (m_hWndCombo && !m_bDropDownList) {
    m_bSyncing = TRUE;
    ::SetWindowTextA(m_hWndCombo, str);
    m_bSyncing = FALSE;
  }
}

void CXTPControlComboBox::SetDropDownListStyle(BOOL bSet) {
  if ((bSet != 0) == (m_bDropDownList != 0)) return;
  m_bDropDownList = bSet;
  // The style of a native combo box is fixed when it is created, so the window is destroyed and
  // made anew; strings, selection and text come from the control.
  OnRemoved();
  EnsureWindow();
}

void CXTPControlComboBox::ShowDropDown(BOOL bShow) {
  if (!m_pListBox) return;
  if (!bShow) {
    m_pListBox->SetTrackingMode(FALSE);
    return;
  }
  // A list that is already open stays as it is; one without a bar window or a rectangle has no
  // place to open.
  if (m_pListBox->IsTrackingMode() || !m_pParent || !m_pParent->GetSafeHwnd() || m_rcControl.IsRectEmpty()) return;
  if (!m_pListBox->GetCommandBars()) m_pListBox->SetCommandBars(m_pParent->GetCommandBars());
  CRect rc = m_rcControl;
  m_pParent->ClientToScreen(&rc);
  m_pListBox->Popup(rc.left, rc.bottom);
}

BOOL CXTPControlComboBox::GetDroppedState() const { return m_pListBox && m_pListBox->IsTrackingMode(); }

CSize CXTPControlComboBox::GetSize(CDC*) {
  CXTPPaintManager* pm = m_pParent ? m_pParent->GetPaintManager() : CXTPPaintManager::XTPPaintManager();
  return CSize(m_nWidth, pm->m_nTextHeight + 10);
}

// The child window paints itself; drawing only makes sure that it exists.
void CXTPControlComboBox::Draw(CDC*) { EnsureWindow(); }

void CXTPControlComboBox::SetRect(CRect rcControl) {
  CXTPControl::SetRect(rcControl);
  OnControlMoved();
}

void CXTPControlComboBox::OnControlMoved() {
  // The window may be created here, on the first layout that gives the control a rectangle.
  EnsureWindow();
  if (!m_hWndCombo) return;
  CRect rc = m_rcControl;
  rc.DeflateRect(1, 1);
  RECT now;
  ::GetWindowRect(m_hWndCombo, &now);
  int listHeight = 20 * std::max(1, std::min(m_nDropDownItemCount, std::max(1, GetCount())));
  ::SetWindowPos(m_hWndCombo, nullptr, rc.left, rc.top, rc.Width(), rc.Height() + listHeight, SWP_NOZORDER | SWP_NOACTIVATE);
  ::EnableWindow(m_hWndCombo, m_bEnabled && !IsCustomizeMode());
  // A child window does not follow the control's hide flags or an empty rectangle by itself, so
  // its visibility is worked out again on every move.
  BOOL show = IsVisible() && m_pParent && m_pParent->IsVisible() && !m_rcControl.IsRectEmpty();
  ::ShowWindow(m_hWndCombo, show ? SW_SHOWNA : SW_HIDE);
}

void CXTPControlComboBox::OnComboNotify(UINT nCode) {
  if (m_bSyncing || !m_hWndCombo) return;
  if (nCode == CBN_SELCHANGE || nCode == CBN_SELENDOK) {
    int sel = static_cast<int>(::SendMessageA(m_hWndCombo, CB_GETCURSEL, 0, 0));
    // CBN_SELENDOK only records a new choice. CBN_SELCHANGE has no such test, because the choice
    // may already be stored by then, and it alone runs the command, so one choice does not run it
    // twice.
    if (nCode == CBN_SELENDOK && sel == m_nCurSel) return;
    m_nCurSel = sel;
    if (sel >= 0) m_strEditText = GetLBText(sel);
    if (nCode == CBN_SELCHANGE) OnExecute();
  } else if (nCode == CBN_EDITCHANGE) {
    char buf[512] = {};
    ::GetWindowTextA(m_hWndCombo, buf, sizeof buf);
    m_strEditText = buf;
    OnEditChanged();
  }
}

void CXTPControlComboBox::Copy(CXTPControl* pControl, BOOL bRecursive) {
  CXTPControl::Copy(pControl, bRecursive);
  if (auto* o = dynamic_cast<CXTPControlComboBox*>(pControl)) {
    // The data is copied but not the window; the copy creates its own when it gets a place on a
    // bar.
    m_strings = o->m_strings;
    m_data = o->m_data;
    m_nCurSel = o->m_nCurSel;
    m_strEditText = o->m_strEditText;
    m_bDropDownList = o->m_bDropDownList;
    m_nWidth = o->m_nWidth;
    m_nDropDownItemCount = o->m_nDropDownItemCount;
    m_nDropDownWidth = o->m_nDropDownWidth;
    // A copy drops its own list of the same width.
    if (m_pListBox && o->m_pListBox) m_pListBox->SetWidth(o->m_pListBox->GetWidth());
  }
}

// ---- Edit ---------------------------------------------------------------------------------------------

CXTPControlEdit::CXTPControlEdit() { m_controlType = xtpControlEdit; }
CXTPControlEdit::~CXTPControlEdit() { OnRemoved(); }

void CXTPControlEdit::OnRemoved() {
  if (m_hWndEdit && ::IsWindow(m_hWndEdit)) {
    // Read while the window still exists, so the typed text is there again when the control gets a
    // new window.
    m_strEditText = GetEditText();
    ::DestroyWindow(m_hWndEdit);
  }
  m_hWndEdit = nullptr;
  delete m_pEditCtrl;
  m_pEditCtrl = nullptr;
}

void CXTPControlEdit::EnsureWindow() {
  if (m_hWndEdit && ::IsWindow(m_hWndEdit)) return;
  if (!m_pParent || !m_pParent->GetSafeHwnd() || m_rcControl.IsRectEmpty()) return;
  CRect rc = m_rcControl;
  rc.DeflateRect(1, 2);
  m_hWndEdit = ::CreateWindowExA(WS_EX_CLIENTEDGE, "Edit", m_strEditText, WS_CHILD | WS_TABSTOP | ES_AUTOHSCROLL, rc.left,
                                 rc.top, rc.Width(), rc.Height(), m_pParent->GetSafeHwnd(),
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(m_nId)), nullptr, nullptr);
  if (!m_hWndEdit) return;
  ::SetPropA(m_hWndEdit, kControlProp, this);
  ::SetPropA(m_hWndEdit, kEditProcProp,
             reinterpret_cast<HANDLE>(::SetWindowLongPtrA(m_hWndEdit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&BarEditProc))));
  delete m_pEditCtrl;
  m_pEditCtrl = CreateEditControl();
  if (m_pEditCtrl) {
    m_pEditCtrl->m_pControl = this;
    // The edit object is attached after BarEditProc and therefore sees each message first. In the
    // combo box the order is the other way round.
    m_pEditCtrl->SubclassWindow(m_hWndEdit);
  }
  ::SendMessageA(m_hWndEdit, WM_SETFONT,
                 reinterpret_cast<WPARAM>(m_pParent->GetPaintManager()->GetRegularFont()->GetSafeHandle()), FALSE);
  ::ShowWindow(m_hWndEdit, IsVisible() && m_pParent->IsVisible() ? SW_SHOWNA : SW_HIDE);
}

CString CXTPControlEdit::GetEditText() const {
  if (!m_hWndEdit) return m_strEditText;
  int n = ::GetWindowTextLengthA(m_hWndEdit);
  // One character more than the length, for the terminator. The reported length can be larger than
  // the text, so the result is built up to the first null.
  std::string s(static_cast<size_t>(n) + 1, '\0');
  ::GetWindowTextA(m_hWndEdit, s.data(), n + 1);
  return CString(s.c_str());
}

void CXTPControlEdit::SetEditText(const CString& str) {
  m_strEditText = str;
  if (m_hWndEdit) ::SetWindowTextA(m_hWndEdit, str);
}

CSize CXTPControlEdit::GetSize(CDC*) {
  CXTPPaintManager* pm = m_pParent ? m_pParent->GetPaintManager() : CXTPPaintManager::XTPPaintManager();
  return CSize(m_nWidth, pm->m_nTextHeight + 10);
}

void CXTPControlEdit::Draw(CDC*) { EnsureWindow(); }

void CXTPControlEdit::SetRect(CRect rcControl) {
  CXTPControl::SetRect(rcControl);
  OnControlMoved();
}

void CXTPControlEdit::OnControlMoved() {
  EnsureWindow();
  if (!m_hWndEdit) return;
  CRect rc = m_rcControl;
  rc.DeflateRect(1, 2);
  ::SetWindowPos(m_hWndEdit, nullptr, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  ::EnableWindow(m_hWndEdit, m_bEnabled && !IsCustomizeMode());
  BOOL show = IsVisible() && m_pParent && m_pParent->IsVisible() && !m_rcControl.IsRectEmpty();
  ::ShowWindow(m_hWndEdit, show ? SW_SHOWNA : SW_HIDE);
}

void CXTPControlEdit::Copy(CXTPControl* pControl, BOOL bRecursive) {
  CXTPControl::Copy(pControl, bRecursive);
  if (auto* o = dynamic_cast<CXTPControlEdit*>(pControl)) {
    // Asks the other control rather than reading its stored text, which is out of date while its
    // window is being typed in.
    m_strEditText = o->GetEditText();
    m_nWidth = o->m_nWidth;
  }
}

// ---- Custom -----------------------------------------------------------------------------------------------

CXTPControlCustom* CXTPControlCustom::CreateControlCustom(CWnd* pWnd) {
  auto* c = new CXTPControlCustom;
  c->SetControl(pWnd);
  return c;
}

void CXTPControlCustom::SetControl(CWnd* pWnd) {
  // Only the pointer is kept. The window is moved onto the bar later, when OnControlMoved runs.
  m_pWnd = pWnd;
  if (m_pParent) m_pParent->DelayLayout();
}

CSize CXTPControlCustom::GetSize(CDC*) {
  if (!m_pWnd || !m_pWnd->GetSafeHwnd()) return CSize(0, 0);
  CRect rc;
  m_pWnd->GetWindowRect(&rc);
  // The window sets the size and the borders are added round it: a window of 100 by 20 with
  // borders of 2 on every side gives 104 by 24.
  return CSize(rc.Width() + m_rcBorders.left + m_rcBorders.right, rc.Height() + m_rcBorders.top + m_rcBorders.bottom);
}

void CXTPControlCustom::SetRect(CRect rcControl) {
  CXTPControl::SetRect(rcControl);
  OnControlMoved();
}

void CXTPControlCustom::Copy(CXTPControl* pControl, BOOL bRecursive) {
  CXTPControl::Copy(pControl, bRecursive);
  if (auto* o = dynamic_cast<CXTPControlCustom*>(pControl)) {
    // The window itself is not duplicated. Both controls point at the same one, and it goes to the
    // bar whose control was placed last.
    m_pWnd = o->m_pWnd;
    m_rcBorders = o->m_rcBorders;
  }
}

void CXTPControlCustom::OnControlMoved() {
  if (!m_pWnd || !m_pWnd->GetSafeHwnd() || !m_pParent || !m_pParent->GetSafeHwnd()) return;
  // The window lives on the bar: it becomes the bar's child where it stands.
  if (::GetParent(m_pWnd->GetSafeHwnd()) != m_pParent->GetSafeHwnd()) ::SetParent(m_pWnd->GetSafeHwnd(), m_pParent->GetSafeHwnd());
  // The window keeps its own size; only its position, inside the borders, and its visibility
  // follow the control.
  BOOL show = IsVisible() && m_pParent->IsVisible() && !m_rcControl.IsRectEmpty();
  ::SetWindowPos(m_pWnd->GetSafeHwnd(), nullptr, m_rcControl.left + m_rcBorders.left, m_rcControl.top + m_rcBorders.top, 0,
                 0, SWP_NOZORDER | SWP_NOSIZE | SWP_NOACTIVATE | (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

// ---- The collection ---------------------------------------------------------------------------------------

CXTPControls::~CXTPControls() { RemoveAll(); }

CXTPControl* CXTPControls::GetAt(int nIndex) const {
  if (nIndex < 0 || nIndex >= GetCount()) return nullptr;
  return m_controls[static_cast<size_t>(nIndex)];
}

// Gives the site the first say: it may create the control itself or change the type or style asked
// for. Whatever comes of that is added, and the site is told again once the control is in its
// place.
CXTPControl* CXTPControls::Add(XTPControlType controlType, int nId, LPCTSTR lpszParameter, int nBefore, BOOL bTemporary) {
  CXTPControl* made = nullptr;
  CWnd* site = m_pParent ? m_pParent->GetSite() : nullptr;
  XTP_COMMANDBARS_CREATECONTROL cs = {nId, "", controlType, m_pParent, nullptr,
                                      m_pParent && m_pParent->GetType() != xtpBarTypePopup, xtpButtonAutomatic};
  if (site && site->GetSafeHwnd()) {
    ::SendMessage(site->GetSafeHwnd(), WM_XTP_CREATECONTROL, 0, reinterpret_cast<LPARAM>(&cs));
    made = cs.pControl;
  }
  if (!made) {
    // The site may have made nothing but chosen the type of the control made here.
    switch (cs.controlType) {
      case xtpControlPopup:
      case xtpControlButtonPopup:
      case xtpControlSplitButtonPopup: made = CXTPControlPopup::CreateControlPopup(cs.controlType); break;
      case xtpControlComboBox: made = new CXTPControlComboBox; break;
      case xtpControlEdit: made = new CXTPControlEdit; break;
      case xtpControlCustom: made = new CXTPControlCustom; break;
      // All types without a class of their own become buttons that keep the type the site settled
      // on.
      default: made = new CXTPControlButton; made->m_controlType = cs.controlType; break;
    }
  }
  CXTPControl* c = Add(made, nId, lpszParameter, nBefore, bTemporary);
  // The style is applied only if the site changed it from automatic, so a style it set on its own
  // control is not overwritten.
  if (cs.buttonStyle != xtpButtonAutomatic) c->SetStyle(cs.buttonStyle);
  if (site && site->GetSafeHwnd()) {
    cs.pControl = c;
    ::SendMessage(site->GetSafeHwnd(), WM_XTP_AFTERCREATECONTROL, 0, reinterpret_cast<LPARAM>(&cs));
  }
  return c;
}

// Takes ownership of the control; it is deleted on removal or with the collection. Null is
// refused, so the collection holds no null entries.
CXTPControl* CXTPControls::Add(CXTPControl* pControl, int nId, LPCTSTR lpszParameter, int nBefore, BOOL) {
  if (!pControl) return nullptr;
  // An id of 0 means that the control keeps the one it already has.
  if (nId != 0 || pControl->m_nId == 0) pControl->m_nId = nId;
  if (lpszParameter) pControl->m_strParameter = lpszParameter;
  if (pControl->m_strCaption.IsEmpty() && nId > 0) {
    // The caption from the string of the id ("text\ntooltip": the text part). Many controls get
    // their caption after this (menus built from documents number their items themselves), so an
    // id without a string is no missing resource.
    std::string_view text;
    if (PeekResourceString(static_cast<UINT>(nId), &text) && !text.empty()) {
      CString s(text.data(), static_cast<int>(text.size()));
      int nl = s.Find('\n');
      // From "Open\nOpen a file" the caption becomes "Open" and the tooltip "Open a file"; without
      // a line break both get the whole string.
      pControl->m_strTooltipText = nl >= 0 ? s.Mid(nl + 1) : s;
      pControl->m_strCaption = nl >= 0 ? s.Left(nl) : s;
    }
  }
  pControl->m_pParent = m_pParent;
  pControl->m_pControls = this;
  // -1, the usual way to append, and a position past the end both put the control last.
  if (nBefore < 0 || nBefore > GetCount()) nBefore = GetCount();
  m_controls.insert(m_controls.begin() + nBefore, pControl);
  if (auto* popup = dynamic_cast<CXTPControlPopup*>(pControl))
    if (popup->GetCommandBar() && m_pParent && !popup->GetCommandBar()->GetCommandBars())
      popup->GetCommandBar()->SetCommandBars(m_pParent->GetCommandBars());
  if (m_pParent) m_pParent->DelayLayout();
  return pControl;
}

CXTPControl* CXTPControls::AddClone(CXTPControl* pClone, int nBefore, BOOL bRecursive) {
  if (!pClone) return nullptr;
  CXTPControl* c = pClone->Clone(bRecursive);
  // The clone's own id and a null parameter are passed, so Add leaves the copied values as they
  // are.
  return c ? Add(c, c->GetID(), nullptr, nBefore) : nullptr;
}

// Returns the first match in bar order, testing a pop-up before the controls inside it. With
// bVisible a hidden pop-up is not returned itself, but its contents are still searched.
CXTPControl* CXTPControls::FindControl(int nId, BOOL bVisible, BOOL bRecursive) const {
  for (CXTPControl* c : m_controls) {
    if (c->GetID() == nId && (!bVisible || c->IsVisible())) return c;
    if (bRecursive)
      if (auto* popup = dynamic_cast<CXTPControlPopup*>(c))
        if (popup->GetCommandBar())
          if (CXTPControl* f = popup->GetCommandBar()->GetControls()->FindControl(nId, bVisible, TRUE)) return f;
  }
  return nullptr;
}

CXTPControl* CXTPControls::FindControl(XTPControlType type, int nId, BOOL bVisible, BOOL bRecursive) const {
  for (CXTPControl* c : m_controls) {
    // xtpControlError serves as a wildcard here and matches a control of any type.
    if (c->GetID() == nId && (type == xtpControlError || c->GetType() == type) && (!bVisible || c->IsVisible())) return c;
    if (bRecursive)
      if (auto* popup = dynamic_cast<CXTPControlPopup*>(c))
        if (popup->GetCommandBar())
          if (CXTPControl* f = popup->GetCommandBar()->GetControls()->FindControl(type, nId, bVisible, TRUE)) return f;
  }
  return nullptr;
}

void CXTPControls::Remove(CXTPControl* pControl) {
  auto it = std::find(m_controls.begin(), m_controls.end(), pControl);
  if (it == m_controls.end()) return;
  // Taken out of the list before anything else, so that code running during the removal no longer
  // finds the control. The pointers that the bar and the drag hold to it go next, and the deletion
  // comes last.
  m_controls.erase(it);
  if (m_pParent && m_pParent->m_pSelected == pControl) m_pParent->m_pSelected = nullptr;
  if (m_pParent && m_pParent->m_pPressed == pControl) m_pParent->m_pPressed = nullptr;
  if (m_pParent && m_pParent->GetCommandBars() && m_pParent->GetCommandBars()->GetDragControl() == pControl)
    m_pParent->GetCommandBars()->SetDragControl(nullptr);
  pControl->OnRemoved();
  delete pControl;
  if (m_pParent) m_pParent->DelayLayout();
}

// An index out of range gives null, which is in no collection, so nothing happens.
void CXTPControls::Remove(int nIndex) { Remove(GetAt(nIndex)); }

void CXTPControls::RemoveAll() {
  std::vector<CXTPControl*> old;
  // The list is emptied before any control is deleted, so calls back into the collection meanwhile
  // see it empty rather than half destroyed.
  old.swap(m_controls);
  if (m_pParent) {
    m_pParent->m_pSelected = nullptr;
    m_pParent->m_pPressed = nullptr;
    // A drag that started on another bar is left alone.
    if (CXTPCommandBars* bars = m_pParent->GetCommandBars())
      if (bars->GetDragControl() && bars->GetDragControl()->GetParent() == m_pParent) bars->SetDragControl(nullptr);
  }
  for (CXTPControl* c : old) {
    c->OnRemoved();
    delete c;
  }
  if (m_pParent) m_pParent->DelayLayout();
}

// Only changes the links; neither a layout nor the command bars of nested pop-ups is dealt with
// here.
void CXTPControls::SetParent(CXTPCommandBar* pParent) {
  m_pParent = pParent;
  for (CXTPControl* c : m_controls) c->m_pParent = pParent;
}

// Appends a control for each menu item, calling itself for submenus through SetCommandBar.
// Separators make no control but mark the next item as the beginning of a group, so several in a
// row count once and one at the end has no effect.
void CXTPControls::LoadMenu(CMenu* pMenu) {
  if (!pMenu || !pMenu->GetSafeHmenu()) return;
  BOOL group = FALSE;
  for (UINT i = 0; i < pMenu->GetMenuItemCount(); ++i) {
    CString text;
    pMenu->GetMenuString(i, text, MF_BYPOSITION);
    UINT state = pMenu->GetMenuState(i, MF_BYPOSITION);
    // A submenu's state holds its item count in the high byte, which may look like MF_SEPARATOR.
    CMenu* sub = pMenu->GetSubMenu(static_cast<int>(i));
    if (!sub && (state & MF_SEPARATOR)) {
      group = TRUE;
      continue;
    }
    // A submenu with 8 items has 0x08 in the high byte, which equals the bit of MF_SEPARATOR. Only
    // the low byte holds the grey, disabled and check flags read below.
    if (sub) state &= 0xFF;
    // The key text after a tab is the control's shortcut text.
    int tab = text.Find('\t');
    CString caption = tab >= 0 ? text.Left(tab) : text;
    CString shortcut = tab >= 0 ? text.Mid(tab + 1) : CString();
    CXTPControl* c;
    if (sub) {
      auto* popup = CXTPControlPopup::CreateControlPopup(xtpControlPopup);
      popup->m_strCaption = caption;
      // Added before its menu is loaded, so that the new pop-up bar gets the command bars of this
      // control's parent.
      c = Add(popup, 0);
      popup->SetCommandBar(sub);
    } else {
      auto* button = new CXTPControlButton;
      // Set before Add, which looks up a string resource only for a control whose caption is
      // empty.
      button->m_strCaption = caption;
      c = Add(button, static_cast<int>(pMenu->GetMenuItemID(static_cast<int>(i))));
    }
    c->m_strShortcutText = shortcut;
    c->m_bBeginGroup = group;
    c->m_bEnabled = (state & (MF_GRAYED | MF_DISABLED)) == 0;
    c->m_bChecked = (state & MF_CHECKED) != 0;
    group = FALSE;
  }
}

// The combo and edit windows on bars report here (from CXTPCommandBar::OnCommand).
BOOL XTPControlFromChildCommand(HWND hChild, UINT nCode) {
  // FALSE means that the window belongs to no control here, so the bar can treat the command as an
  // ordinary one.
  auto* control = static_cast<CXTPControl*>(::GetPropA(hChild, kControlProp));
  if (!control) return FALSE;
  if (auto* combo = dynamic_cast<CXTPControlComboBox*>(control)) {
    combo->OnComboNotify(nCode);
    return TRUE;
  }
  // Notifications of an edit box are taken but cause nothing: its text is read from the window
  // when needed, and Enter is handled in BarEditProc.
  return TRUE;
}
