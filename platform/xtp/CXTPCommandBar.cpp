/*
 * Lays out, paints and runs toolbars, menu bars and pop-up bars over one list of controls.
 * CalcLayout gives each control its rectangle, and painting, hit testing and mouse handling rely
 * on those, so changes to the controls go through DelayLayout. Docked bars cut their strips from
 * the frame's free area in WM_SIZEPARENT. A drag ends in a posted message, because docking may
 * replace the bar's window. A pop-up bar is turned into an owner-drawn system menu, and its chosen
 * command runs through the control or goes to the site.
 */
#include "platform/xtp/CXTPCommandBar.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <vector>

#include "platform/controls/controls.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/user/accel.h"
#include "platform/xtp/CXTPCommandBars.h"
#include "platform/xtp/CXTPControlGallery.h"
#include "platform/xtp/CXTPPaintManager.h"
#include "platform/xtp/XTPDragFrame.h"

BOOL XTPControlFromChildCommand(HWND hChild, UINT nCode);

IMPLEMENT_DYNCREATE(CXTPCommandBar, CWnd)
IMPLEMENT_DYNCREATE(CXTPToolBar, CXTPCommandBar)
IMPLEMENT_DYNCREATE(CXTPMenuBar, CXTPToolBar)
IMPLEMENT_DYNCREATE(CXTPPopupBar, CXTPCommandBar)

BEGIN_MESSAGE_MAP(CXTPCommandBar, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSELEAVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_RBUTTONDOWN()
  ON_WM_CAPTURECHANGED()
  ON_WM_NCLBUTTONDOWN()
  ON_WM_NCLBUTTONDBLCLK()
  ON_MESSAGE(WM_USER + 9320, OnDeferredDock)
  ON_WM_SIZE()
  ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
  ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
  ON_MESSAGE(WM_PRINTCLIENT, OnPrintClientMsg)
END_MESSAGE_MAP()

CXTPCommandBar::CXTPCommandBar() : m_pControls(new CXTPControls(this)) {}

// The controls go first, then the window, and the paint manager last, after the messages that
// destroying the window sends. Only the bar's own manager is deleted here, not a shared one.
CXTPCommandBar::~CXTPCommandBar() {
  delete m_pControls;
  m_pControls = nullptr;
  if (GetSafeHwnd()) DestroyWindow();
  delete m_pPaintManager;
}

CWnd* CXTPCommandBar::GetSite() const { return m_pCommandBars ? m_pCommandBars->GetSite() : nullptr; }

// The bar's own manager wins, then the one of its command bars, then the global one.
CXTPPaintManager* CXTPCommandBar::GetPaintManager() const {
  if (m_pPaintManager) return m_pPaintManager;
  return m_pCommandBars ? m_pCommandBars->GetPaintManager() : CXTPPaintManager::XTPPaintManager();
}

// The bar owns the manager it is given. The early return matters: setting the same pointer again
// would otherwise delete the object and keep its address. Null goes back to the shared manager.
void CXTPCommandBar::SetPaintManager(CXTPPaintManager* pPaintManager) {
  if (pPaintManager == m_pPaintManager) return;
  delete m_pPaintManager;
  m_pPaintManager = pPaintManager;
  DelayLayout();
}

void CXTPCommandBar::SetIconSize(CSize size) {
  m_szIcons = size;
  DelayLayout();
}

CSize CXTPCommandBar::GetIconSize() const {
  if (m_szIcons.cx > 0 && m_szIcons.cy > 0) return m_szIcons;
  // A pop-up bar shows its pictures at the size of the bar that opened it.
  if (m_barType == xtpBarTypePopup) {
    auto* popup = static_cast<const CXTPPopupBar*>(this);
    // The test against this stops endless recursion when the opener sits on the pop-up itself.
    // Nested pop-ups climb their openers until one has a size.
    if (CXTPControlPopup* opener = popup->GetControlPopup(); opener && opener->GetParent() && opener->GetParent() != this)
      return opener->GetParent()->GetIconSize();
  }
  return CSize(0, 0);
}

void CXTPCommandBar::SetButtonSize(CSize size) {
  m_szButtons = size;
  DelayLayout();
}

// A zero id marks a group break before the next button. {101, 0, 102} gives two buttons, with 102
// beginning a group; zeros at the start or end have no effect, and several in a row count as one.
// The old controls are removed only once the arguments are accepted.
BOOL CXTPCommandBar::SetButtons(const UINT* pButtons, int nCount) {
  if (nCount < 0 || (nCount > 0 && !pButtons)) return FALSE;
  m_pControls->RemoveAll();
  BOOL group = FALSE;
  for (int i = 0; i < nCount; ++i) {
    if (pButtons[i] == 0) {
      group = TRUE;
      continue;
    }
    CXTPControl* c = m_pControls->Add(xtpControlButton, static_cast<int>(pButtons[i]));
    c->SetBeginGroup(group && m_pControls->GetCount() > 1);
    group = FALSE;
  }
  DelayLayout();
  return TRUE;
}

void CXTPCommandBar::SetTitle(LPCTSTR lpszTitle) {
  m_strTitle = lpszTitle ? lpszTitle : "";
  if (GetSafeHwnd()) SetWindowText(m_strTitle);
}

BOOL CXTPCommandBar::IsVisible() const { return m_bVisible; }

void CXTPCommandBar::SetVisible(BOOL bVisible) {
  // Any nonzero value becomes TRUE, so the comparison with m_bVisible works for a caller that
  // passes, say, 5.
  bVisible = bVisible ? TRUE : FALSE;
  if (bVisible == m_bVisible) return;
  m_bVisible = bVisible;
  if (GetSafeHwnd()) ShowWindow(bVisible ? SW_SHOWNA : SW_HIDE);
  for (int i = 0; i < GetControlCount(); ++i) GetControl(i)->OnControlMoved();
  if (m_pCommandBars) m_pCommandBars->RecalcFrameLayout();
}

// Asking for the current position succeeds without work. Pop-up bars can't be moved, and floating
// needs xtpFlagFloating.
BOOL CXTPCommandBar::SetPosition(XTPBarPosition barPosition) {
  if (barPosition == m_barPosition) return TRUE;
  if (m_barType == xtpBarTypePopup) return FALSE;
  if (barPosition == xtpBarFloating && !(m_dwFlags & xtpFlagFloating)) return FALSE;
  // The bar leaves its row while m_barPosition still names the old side.
  if (m_pCommandBars) m_pCommandBars->LeaveRow(this);
  BOOL wasFloating = m_barPosition == xtpBarFloating;
  // Remembers the last docked side, to which a double click on a floating bar's caption returns
  // it. The range test relies on the docked positions lying together from xtpBarTop to
  // xtpBarRight.
  if (m_barPosition >= xtpBarTop && m_barPosition <= xtpBarRight) m_lastDockPosition = m_barPosition;
  m_barPosition = barPosition;
  // Docked and floating bars are windows of different kinds: the window is made anew.
  if (GetSafeHwnd() && (wasFloating || barPosition == xtpBarFloating)) {
    // The controls hear of the removal while the old bar window still exists.
    for (int i = 0; i < GetControlCount(); ++i) GetControl(i)->OnRemoved();
    DestroyWindow();
    CreateBarWindow();
  }
  if (m_pCommandBars) m_pCommandBars->RecalcFrameLayout();
  return TRUE;
}

BOOL CXTPCommandBar::CreateBarWindow() {
  CWnd* site = GetSite();
  if (!site || !site->GetSafeHwnd() || m_barType == xtpBarTypePopup) return FALSE;
  LPCTSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
  BOOL ok;
  if (m_barPosition == xtpBarFloating) {
    // The large length stands for no limit, as a floating bar keeps its controls in one row. An
    // empty or tiny bar still gets a client area of at least 40 by 20.
    CSize sz = CalcLayout(32767);
    CRect rc(m_ptFloat, CSize(std::max<int>(sz.cx, 40), std::max<int>(sz.cy, 20)));
    DWORD style = WS_POPUP | WS_CAPTION | WS_CLIPCHILDREN | (m_bVisible ? WS_VISIBLE : 0);
    ::AdjustWindowRectEx(&rc, style, FALSE, WS_EX_TOOLWINDOW);
    rc.OffsetRect(m_ptFloat - rc.TopLeft());  // the place is the window's, frame included
    ok = CreateEx(WS_EX_TOOLWINDOW, cls, m_strTitle, style, rc, site, 0);
  } else {
    // A docked bar starts with an empty rectangle; it gets its place when the frame is laid out
    // and WM_SIZEPARENT arrives.
    DWORD style = WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | (m_bVisible ? WS_VISIBLE : 0);
    ok = CreateEx(0, cls, m_strTitle, style, CRect(0, 0, 0, 0), site, m_nBarID ? m_nBarID : 0xE800 + 0x80);
  }
  if (ok && m_barType == xtpBarTypeNormal) EnableToolTips(TRUE);  // the buttons' names over their pictures
  if (ok) DelayLayout();
  return ok;
}

void CXTPCommandBar::DelayLayout() {
  if (GetSafeHwnd()) {
    OnRecalcLayout();
    Invalidate(FALSE);
  }
}

void CXTPCommandBar::OnRecalcLayout() {
  if (!GetSafeHwnd()) return;
  CRect rc;
  GetClientRect(&rc);
  BOOL vertical = m_barPosition == xtpBarLeft || m_barPosition == xtpBarRight;
  // The length passed on is the side along which the controls run: the height for bars at the left
  // or right, the width for the others.
  m_szLayout = CalcLayout(vertical ? rc.Height() : rc.Width());
  if (m_barPosition == xtpBarFloating) {
    // A floating bar is as big as its controls.
    CRect want(CPoint(0, 0), m_szLayout);
    CRect now;
    GetClientRect(&now);
    // SetWindowPos leads back here through OnSize. The comparison ends that loop, since the second
    // pass finds the size it wants.
    if (now.Size() != want.Size()) {
      ::AdjustWindowRectEx(&want, GetStyle(), FALSE, GetExStyle());
      SetWindowPos(nullptr, 0, 0, want.Width(), want.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
}

// Gives the visible controls their rectangles and returns the bar's size with borders. nLength is
// the room along the bar; zero or less means no limit. The controls are measured first, as the
// thickest one sets the height of the rows, then placed by place(), and last the right-aligned
// ones are pushed to the end.
CSize CXTPCommandBar::CalcLayout(int nLength) {
  CXTPPaintManager* pm = GetPaintManager();
  CRect borders = pm->GetCommandBarBorders(this);
  HDC screen = ::GetDC(nullptr);
  CDC* dc = CDC::FromHandle(screen);
  BOOL vertical = m_barPosition == xtpBarLeft || m_barPosition == xtpBarRight;
  int pos = vertical ? borders.top : borders.left;
  int thick = 0;
  std::vector<std::pair<CXTPControl*, CSize>> sizes;
  for (int i = 0; i < GetControlCount(); ++i) {
    CXTPControl* c = GetControl(i);
    c->m_dwHideFlags &= ~static_cast<DWORD>(xtpHideWrap);  // directly: SetHideFlag would lay the bar out again
    if (!c->IsVisible()) {
      c->SetRect(CRect());
      continue;
    }
    CSize sz = c->GetSize(dc);
    sizes.emplace_back(c, sz);
    thick = std::max<int>(thick, vertical ? sz.cx : sz.cy);
  }
  // Right-aligned controls of a docked bar whose length is known stand at the end of its last
  // row, in their order, after all the others.
  const BOOL alignRight = nLength > 0 && nLength < 32767 && m_barPosition != xtpBarFloating;
  // The stable partition keeps the order inside both groups: A, B (right-aligned), C becomes A, C,
  // B. Only this local list is reordered, not the bar's controls.
  if (alignRight)
    std::stable_partition(sizes.begin(), sizes.end(),
                          [](const std::pair<CXTPControl*, CSize>& e) { return !(e.first->GetFlags() & xtpFlagRightAlign); });
  const BOOL wrap = !(m_dwFlags & xtpFlagHideWrap) && m_barPosition != xtpBarFloating;
  // For a bar 200 long with an end border of 4, controls may reach 196.
  const int start = pos, fullLimit = nLength - (vertical ? borders.bottom : borders.right);
  int row = 0, longest = pos;  // the row's offset across the bar, the longest row's end
  // Places the controls up to limit; TRUE when some had no room (and were hidden).
  auto place = [&](int limit) {
    BOOL rowStart = TRUE, hidden = FALSE;
    pos = start;
    row = 0;
    longest = pos;
    for (auto& [c, sz] : sizes) {
      // place() can run twice, so the mark left by the first pass has to go before the second
      // decides again.
      c->m_dwHideFlags &= ~static_cast<DWORD>(xtpHideWrap);
      // The gap of 6 pixels leaves room for the group line, which DrawBar puts 3 pixels before the
      // control.
      if (c->GetBeginGroup() && !rowStart) pos += 6;
      int len = vertical ? sz.cy : sz.cx;
      // The first control is placed even when it is longer than the limit. With a limit of 100, a
      // start at 0 and lengths 40, 40 and 30, the third would end at 110, so it is hidden or
      // wrapped.
      if (hidden || (nLength > 0 && pos + len > limit && !rowStart && m_barPosition != xtpBarFloating)) {
        if (!wrap) {
          // With xtpFlagHideWrap what does not fit is hidden, and everything after it: it is not
          // drawn and takes no clicks.
          c->m_dwHideFlags |= xtpHideWrap;
          c->SetRect(CRect());
          hidden = TRUE;
          continue;
        }
        // Otherwise the control starts another row of the bar.
        row += thick;
        // Going back to the start also drops the group gap added above, so a group that begins a
        // new row stands at its edge.
        pos = start;
      }
      CRect rc = vertical ? CRect(borders.left + row, pos, borders.left + row + thick, pos + len)
                          : CRect(pos, borders.top + row, pos + len, borders.top + row + thick);
      c->SetRect(rc);
      pos += len;
      // Rows can differ in length, and the bar's size has to follow the longest one, not the last.
      longest = std::max(longest, pos);
      rowStart = FALSE;
    }
    return hidden;
  };
  m_rcExpand.SetRectEmpty();
  int limit = fullLimit;  // where the controls end
  // The first pass tries the full length. Only if something was hidden does the expand button take
  // its share, and the second pass then places the controls again in what is left.
  if (place(fullLimit)) {
    // The expand button takes the bar's end; the controls give it room.
    const int expand = CXTPPaintManager::kExpandButtonWidth;
    limit = fullLimit - expand;
    place(limit);
    const int across = std::max<int>(thick, 1);
    m_rcExpand = vertical ? CRect(borders.left, fullLimit - expand, borders.left + across, fullLimit)
                          : CRect(fullLimit - expand, borders.top, fullLimit, borders.top + across);
    longest = std::max(longest, fullLimit);
  }
  pos = longest;
  if (alignRight && !sizes.empty()) {
    const CRect last = sizes.back().first->GetRect();
    size_t first = sizes.size();
    // Walks back through the last row to find its first right-aligned control. If the last control
    // is hidden, the walk stops at once, first stays past the end and nothing is moved.
    for (size_t i = sizes.size(); i-- > 0;) {
      CXTPControl* c = sizes[i].first;
      const CRect rc = c->GetRect();
      if (c->m_dwHideFlags != 0 || (vertical ? rc.left != last.left : rc.top != last.top)) break;
      if (c->GetFlags() & xtpFlagRightAlign) first = i;
    }
    // One shift serves the whole group, so its spacing stays. If the last control ends at 240 and
    // the limit is 300, the right-aligned controls of that row move by 60.
    const int shift = limit - (vertical ? last.bottom : last.right);
    for (size_t i = first; shift > 0 && i < sizes.size(); ++i) {
      CXTPControl* c = sizes[i].first;
      if (c->m_dwHideFlags != 0) continue;
      CRect rc = c->GetRect();
      rc.OffsetRect(vertical ? 0 : shift, vertical ? shift : 0);
      c->SetRect(rc);
      pos = limit;
    }
  }
  ::ReleaseDC(nullptr, screen);
  // A bar without visible controls still gets the height of a line of text and some space.
  if (thick == 0) thick = pm->m_nTextHeight + 8;
  // row is the offset of the last row, so its thickness is added once: two rows of 24 with borders
  // of 2 and 2 give 24 + 24 + 4 = 52. pos already includes the leading border, so only the end
  // border is added to the length.
  int across = row + thick + (vertical ? borders.left + borders.right : borders.top + borders.bottom);
  int along = pos + (vertical ? borders.bottom : borders.right);
  return vertical ? CSize(across, along) : CSize(along, across);
}

// lp->rect is the area still free in the frame. Each bar takes its strip from one side and shrinks
// the rectangle for the next, so the order in which the windows are asked sets how they nest.
// Hidden and floating bars take nothing.
LRESULT CXTPCommandBar::OnSizeParent(WPARAM, LPARAM lParam) {
  auto* lp = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
  if (!lp || !m_bVisible || m_barPosition == xtpBarFloating || m_barPosition == xtpBarPopup) return 0;
  if (m_pCommandBars && dynamic_cast<CXTPToolBar*>(this)) {
    // A row shared with other bars is placed as a whole by its first bar.
    std::vector<CXTPToolBar*> row = m_pCommandBars->GetDockRow(static_cast<CXTPToolBar*>(this));
    if (row.size() > 1) {
      // The other bars of the row return without touching the rectangle; otherwise the row's
      // height would be taken more than once.
      if (row.front() == this) m_pCommandBars->LayoutDockRow(row, lp);
      return 0;
    }
  }
  CRect avail(lp->rect);
  CRect mine;
  if (m_barPosition == xtpBarTop || m_barPosition == xtpBarBottom) {
    // With a free area from 0 to 600 and a top bar 28 high, the bar gets 0 to 28 and the next
    // window finds the area starting at 28.
    CSize sz = CalcLayout(avail.Width());
    if (m_barPosition == xtpBarTop) {
      mine = CRect(avail.left, avail.top, avail.right, avail.top + sz.cy);
      lp->rect.top += sz.cy;
    } else {
      mine = CRect(avail.left, avail.bottom - sz.cy, avail.right, avail.bottom);
      lp->rect.bottom -= sz.cy;
    }
  } else {
    CSize sz = CalcLayout(avail.Height());
    if (m_barPosition == xtpBarLeft) {
      mine = CRect(avail.left, avail.top, avail.left + sz.cx, avail.bottom);
      lp->rect.left += sz.cx;
    } else {
      mine = CRect(avail.right - sz.cx, avail.top, avail.right, avail.bottom);
      lp->rect.right -= sz.cx;
    }
  }
  AfxRepositionWindow(lp, m_hWnd, &mine);
  return 0;
}

void CXTPCommandBar::OnSize(UINT nType, int cx, int cy) {
  // The row breaks and hidden controls depend on the new size, so the layout is done again before
  // painting.
  CWnd::OnSize(nType, cx, cy);
  OnRecalcLayout();
  Invalidate(FALSE);
}

void CXTPCommandBar::DrawBar(CDC* pDC) {
  CXTPPaintManager* pm = GetPaintManager();
  pm->FillCommandBarEntry(pDC, this);
  BOOL first = TRUE;
  for (int i = 0; i < GetControlCount(); ++i) {
    CXTPControl* c = GetControl(i);
    if (!c->IsVisible()) continue;
    CRect rc = c->GetRect();
    // The line stands in the middle of the gap CalcLayout left. The first visible control gets
    // none, as there is no group before it.
    if (c->GetBeginGroup() && !first) {
      if (m_barPosition == xtpBarLeft || m_barPosition == xtpBarRight)
        pDC->FillSolidRect(rc.left + 2, rc.top - 3, rc.Width() - 4, 1, pm->m_clrBarBorder);
      else
        pDC->FillSolidRect(rc.left - 3, rc.top + 2, 1, rc.Height() - 4, pm->m_clrBarBorder);
    }
    c->Draw(pDC);
    first = FALSE;
  }
  if (!m_rcExpand.IsRectEmpty()) pm->DrawExpandButton(pDC, this, m_rcExpand, m_bExpandSelected, m_bExpandPressed);
  if (m_pCommandBars && m_pCommandBars->IsCustomizeMode()) {
    // The chosen control is framed; the drop mark shows where a dragged control would land.
    CXTPControl* chosen = m_pCommandBars->GetDragControl();
    if (chosen && chosen->GetParent() == this && chosen->IsVisible()) {
      CRect rc = chosen->GetRect();
      pDC->Draw3dRect(rc, pm->m_clrBarText, pm->m_clrBarText);
      rc.DeflateRect(1, 1);
      pDC->Draw3dRect(rc, pm->m_clrBarText, pm->m_clrBarText);
    }
    if (m_pCommandBars->GetDropBar() == this) pDC->FillSolidRect(m_pCommandBars->GetDropMark(), pm->m_clrBarText);
  }
}

void CXTPCommandBar::OnPaint() {
  CPaintDC dc(this);
  DrawBar(&dc);
}

BOOL CXTPCommandBar::OnEraseBkgnd(CDC*) { return TRUE; }

LRESULT CXTPCommandBar::OnPrintClientMsg(WPARAM wParam, LPARAM) {
  if (CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam))) DrawBar(dc);
  return 0;
}

// Finds disabled controls as well, which customising needs; the callers check GetEnabled where it
// matters. Hidden controls are passed over.
CXTPControl* CXTPCommandBar::HitTest(CPoint point) const {
  for (int i = 0; i < GetControlCount(); ++i) {
    CXTPControl* c = GetControl(i);
    if (c->IsVisible() && c->GetRect().PtInRect(point)) return c;
  }
  return nullptr;
}

// The old control is deselected before the new one is selected, so at most one is hot at a time.
void CXTPCommandBar::SetSelected(CXTPControl* pControl) {
  if (pControl == m_pSelected) return;
  if (m_pSelected) m_pSelected->OnSetSelected(FALSE);
  m_pSelected = pControl;
  if (pControl) pControl->OnSetSelected(TRUE);
}

void CXTPCommandBar::OnMouseMove(UINT, CPoint point) {
  // The order of the tests matters: a move of the bar, then a dragged control, then customise mode
  // each keep the mouse from lighting up controls.
  if (m_bMoving) {
    ClientToScreen(&point);
    TrackMove(point);
    return;
  }
  if (m_pCommandBars && m_pCommandBars->m_pDragBar == this) {
    ClientToScreen(&point);
    m_pCommandBars->OnCustomizeDragMove(point);
    return;
  }
  if (m_pCommandBars && m_pCommandBars->IsCustomizeMode()) return;  // no hot controls meanwhile
  const BOOL overExpand = m_rcExpand.PtInRect(point);
  if (overExpand != m_bExpandSelected) {
    m_bExpandSelected = overExpand;
    Redraw();
  }
  CXTPControl* c = HitTest(point);
  if (c && !c->GetEnabled()) c = nullptr;
  SetSelected(c);
  // The leave message comes once per request, so the flag is cleared in OnMouseLeave and the next
  // move asks again.
  if (!m_bTracking) {
    TRACKMOUSEEVENT tme = {sizeof(tme), TME_LEAVE, m_hWnd, 0};
    m_bTracking = ::TrackMouseEvent(&tme);
  }
}

void CXTPCommandBar::OnMouseLeave() {
  m_bTracking = FALSE;
  if (m_bExpandSelected) {
    m_bExpandSelected = FALSE;
    Redraw();
  }
  // While a button is held down its control keeps the highlight, even with the mouse outside the
  // window.
  if (!m_pPressed) SetSelected(nullptr);
}

void CXTPCommandBar::OnLButtonDown(UINT, CPoint point) {
  CXTPControl* c = HitTest(point);
  if (m_pCommandBars && m_pCommandBars->IsCustomizeMode()) {
    // Disabled controls are customised too; a press beside the controls drops the choice.
    if (c) c->OnClick(FALSE, point);
    else m_pCommandBars->SetDragControl(nullptr);
    return;
  }
  if (!c && m_rcExpand.PtInRect(point)) {
    ShowExpandPopup();
    return;
  }
  if (!c && m_barType != xtpBarTypePopup && m_barPosition != xtpBarFloating) {
    // The bar's background is its handle: a drag moves the bar.
    ClientToScreen(&point);
    BeginMove(point);
    return;
  }
  if (!c || !c->GetEnabled()) return;
  // Pop-ups open on the press, as menus do; buttons act on the release over them.
  if (c->GetType() == xtpControlPopup || c->GetType() == xtpControlButtonPopup) {
    c->OnClick(FALSE, point);
    return;
  }
  // A split button's arrow opens its pop-up on the press as well; its button part is a button.
  if (auto* split = dynamic_cast<CXTPControlPopup*>(c); split != nullptr && c->GetType() == xtpControlSplitButtonPopup &&
                                                         (!split->IsSplitOnToolBar() || split->GetSplitArrowRect().PtInRect(point))) {
    c->OnClick(FALSE, point);
    return;
  }
  // Nothing is executed yet. The press is remembered and the mouse captured, so OnLButtonUp is
  // reached wherever the button is let go and can compare the two controls.
  m_pPressed = c;
  c->OnSetPressed(TRUE);
  Redraw();
  SetCapture();
}

void CXTPCommandBar::OnLButtonUp(UINT nFlags, CPoint point) {
  if (m_bMoving) {
    ClientToScreen(&point);
    EndMove(point, TRUE);
    return;
  }
  if (m_pCommandBars && m_pCommandBars->m_pDragBar == this) {
    ClientToScreen(&point);
    m_pCommandBars->EndCustomizeDrag(point, (nFlags & MK_CONTROL) != 0);
    return;
  }
  // The press is copied and cleared before the capture is released and the control runs, since
  // both can send messages back to the bar.
  CXTPControl* pressed = m_pPressed;
  m_pPressed = nullptr;
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  if (!pressed) return;
  pressed->OnSetPressed(FALSE);
  Redraw();
  // Letting go over another control or outside the bar cancels the click.
  if (HitTest(point) != pressed) return;
  // A split button pressed on its button part executes, wherever over it the press ends.
  if (pressed->GetType() == xtpControlSplitButtonPopup) pressed->OnExecute();
  else pressed->OnClick(FALSE, point);
}

void CXTPCommandBar::OnCaptureChanged(CWnd*) {
  // A drag whose capture is taken away ends where it is, with nothing moved.
  if (m_pCommandBars && m_pCommandBars->m_pDragBar == this) m_pCommandBars->CancelCustomizeDrag();
  if (m_bMoving) EndMove(CPoint(), FALSE);
}

void CXTPCommandBar::OnNcLButtonDown(UINT nHitTest, CPoint point) {
  // A floating bar is moved by its caption through the same tracking, so that it can dock.
  if (nHitTest == HTCAPTION && m_barPosition == xtpBarFloating && m_pCommandBars) {
    BeginMove(point);
    return;
  }
  CWnd::OnNcLButtonDown(nHitTest, point);
}

void CXTPCommandBar::OnNcLButtonDblClk(UINT nHitTest, CPoint point) {
  if (nHitTest == HTCAPTION && m_barPosition == xtpBarFloating && m_pCommandBars) {
    // The first press of the double click began a move through OnNcLButtonDown; it is ended here
    // without docking anything.
    if (m_bMoving) EndMove(point, FALSE);
    if (dynamic_cast<CXTPToolBar*>(this)) {
      m_dockPending = m_lastDockPosition;
      m_pDockBefore = nullptr;
      PostMessage(WM_USER + 9320, 0, 0);
    }
    return;
  }
  CWnd::OnNcLButtonDblClk(nHitTest, point);
}

// Only toolbars on a set of command bars can be moved. m_ptGrab is the mouse's distance from the
// window's corner: a press at x = 130 on a window starting at 100 stores 30.
void CXTPCommandBar::BeginMove(CPoint ptScreen) {
  if (!m_pCommandBars || !GetSafeHwnd() || !dynamic_cast<CXTPToolBar*>(this)) return;
  CRect rc;
  GetWindowRect(&rc);
  m_bMoving = TRUE;
  m_bMoveStarted = FALSE;
  m_ptMoveStart = ptScreen;
  m_ptGrab = CPoint(ptScreen.x - rc.left, ptScreen.y - rc.top);
  SetCapture();
}

void CXTPCommandBar::TrackMove(CPoint ptScreen) {
  // Until the mouse has gone 4 pixels in one direction the press counts as a click. Once started,
  // the move goes on even if the mouse comes back.
  if (!m_bMoveStarted && std::abs(ptScreen.x - m_ptMoveStart.x) < 4 && std::abs(ptScreen.y - m_ptMoveStart.y) < 4) return;
  m_bMoveStarted = TRUE;
  CRect outline;
  m_pCommandBars->HitTestDock(this, ptScreen, m_ptGrab, nullptr, &outline);
  m_pCommandBars->GetDragFrame()->ShowAt(GetSite(), outline);
}

void CXTPCommandBar::EndMove(CPoint ptScreen, BOOL bApply) {
  if (!m_bMoving) return;
  // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once; OnCaptureChanged then
  // finds no move and doesn't cancel this one.
  m_bMoving = FALSE;
  const BOOL started = m_bMoveStarted;
  m_bMoveStarted = FALSE;
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  m_pCommandBars->GetDragFrame()->HideFrame();
  // A press that didn't become a drag, or a move that was cancelled, leaves the bar where it was.
  if (!bApply || !started) return;
  CXTPToolBar* before = nullptr;
  CXTPToolBar* row = nullptr;
  int offset = 0;
  XTPBarPosition position = m_pCommandBars->HitTestDock(this, ptScreen, m_ptGrab, &before, nullptr, &row, &offset);
  if (position == xtpBarNone) return;
  // The window's corner is set back by the grab distance: a release at x = 500 with a grab of 30
  // puts the left edge at 470, so the bar stays under the mouse as it was held.
  if (position == xtpBarFloating) m_ptFloat = CPoint(ptScreen.x - m_ptGrab.x, ptScreen.y - m_ptGrab.y);
  // The bar may get a window of another kind: that happens once this mouse message is done.
  m_dockPending = position;
  m_pDockBefore = before;
  m_pDockRow = row;
  m_nDockOffset = offset;
  PostMessage(WM_USER + 9320, 0, 0);
}

LRESULT CXTPCommandBar::OnDeferredDock(WPARAM, LPARAM) {
  // The request is taken and cleared before anything is docked, so a second message finds
  // xtpBarNone and does nothing.
  const XTPBarPosition position = m_dockPending;
  CXTPToolBar* before = m_pDockBefore;
  CXTPToolBar* row = m_pDockRow;
  m_dockPending = xtpBarNone;
  m_pDockBefore = m_pDockRow = nullptr;
  if (position == xtpBarNone || !m_pCommandBars) return 0;
  // The bars it goes in front of or beside may have gone meanwhile.
  BOOL known = before == nullptr, rowKnown = row == nullptr;
  // The stored pointers are only compared with the bars in the list, not followed, because their
  // objects may already be deleted.
  for (int i = 0; i < m_pCommandBars->GetCount(); ++i) {
    known = known || m_pCommandBars->GetAt(i) == before;
    rowKnown = rowKnown || m_pCommandBars->GetAt(i) == row;
  }
  if (!rowKnown) row = nullptr;
  // The cast holds because a position is only left pending for toolbars: BeginMove and the double
  // click both check the type. A neighbour that is gone is passed as null.
  m_pCommandBars->DockCommandBar(static_cast<CXTPToolBar*>(this), position, known ? before : nullptr, row, m_nDockOffset);
  return 0;
}

// Shows the hidden controls in a temporary pop-up bar and returns the chosen command, or 0 if
// there was nothing to show or nothing was picked.
UINT CXTPCommandBar::ShowExpandPopup() {
  auto* toolbar = dynamic_cast<CXTPToolBar*>(this);
  if (!toolbar || !m_pCommandBars || m_rcExpand.IsRectEmpty() || !GetSafeHwnd()) return 0;
  CXTPPopupBar* popup = CXTPPopupBar::CreatePopupBar(m_pCommandBars);
  m_pCommandBars->FillExpandBar(toolbar, popup);
  UINT cmd = 0;
  if (popup->GetControlCount() > 0) {
    CRect rc = m_rcExpand;
    ClientToScreen(&rc);
    m_bExpandPressed = TRUE;
    Redraw();
    // The pressed look is painted at once, because Popup doesn't return before the menu closes.
    UpdateWindow();
    // Both handles are saved before the menu runs, so the checks and the command after it need no
    // member of the bar.
    const HWND self = m_hWnd;
    const HWND site = GetSite() ? GetSite()->GetSafeHwnd() : nullptr;
    const BOOL vertical = m_barPosition == xtpBarLeft || m_barPosition == xtpBarRight;
    // TPM_RETURNCMD makes Popup hand back the command without running it, so the button can be
    // redrawn first.
    cmd = popup->Popup(vertical ? rc.right : rc.left, vertical ? rc.top : rc.bottom, TPM_RETURNCMD, GetSite());
    // The bar may be gone once the command has run: nothing of it is touched after that.
    if (::IsWindow(self) && CWnd::FromHandlePermanent(self) == this) {
      m_bExpandPressed = m_bExpandSelected = FALSE;
      Redraw();
      UpdateWindow();
    }
    if (cmd != 0) popup->ExecuteCommand(cmd, site);
  }
  // Gives back the reference from CreatePopupBar, after the command, since ExecuteCommand still
  // looks among the pop-up's controls.
  popup->InternalRelease();
  return cmd;
}

void CXTPCommandBar::OnRButtonDown(UINT, CPoint point) {
  if (!m_pCommandBars) return;
  CPoint screen = point;
  ClientToScreen(&screen);
  // The cast yields null for a bar that isn't a toolbar.
  m_pCommandBars->ContextMenu(dynamic_cast<CXTPToolBar*>(this), screen);
}

BOOL CXTPCommandBar::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The combo and edit windows on the bar tell their controls.
  if (lParam && XTPControlFromChildCommand(reinterpret_cast<HWND>(lParam), HIWORD(wParam))) return TRUE;
  return CWnd::OnCommand(wParam, lParam);
}

void CXTPCommandBar::OnCommand(UINT) {}

LRESULT CXTPCommandBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM) {
  if (m_bVisible) OnUpdateCmdUI();
  (void)wParam;
  return 0;
}

void CXTPCommandBar::OnUpdateCmdUI() {
  CWnd* site = GetSite();
  if (!site) return;
  auto* frame = dynamic_cast<CFrameWnd*>(site);
  // A frame site is used as the command target; any other site window takes that part itself.
  // Without a site nothing is updated.
  CCmdTarget* target = frame ? static_cast<CCmdTarget*>(frame) : site;
  for (int i = 0; i < GetControlCount(); ++i) GetControl(i)->OnUpdateCmdUI(target, TRUE);
}

// ---- Toolbar and menu bar ---------------------------------------------------------------------------

CXTPToolBar::CXTPToolBar() { m_barType = xtpBarTypeNormal; }

// Child windows found by the base class come first, then the bar's own controls, which have no
// windows of their own for it to find. The result is the control's id, with -1 for no tip.
INT_PTR CXTPToolBar::OnToolHitTest(CPoint point, tagTOOLINFOA* pTI) const {
  const INT_PTR hit = CXTPCommandBar::OnToolHitTest(point, pTI);
  if (hit != -1 || GetType() != xtpBarTypeNormal) return hit;
  CXTPControl* c = HitTest(point);
  // Ids of zero and below get no tip, as a negative one would look like the -1 for no hit.
  if (c == nullptr || c->GetID() <= 0) return -1;
  CString text = c->GetTooltip();
  if (text.IsEmpty()) text = c->GetCaption();
  // The tip shows the name without the mnemonic mark: "&Open" becomes "Open".
  text.Replace("&", "");
  if (text.IsEmpty()) return -1;
  if (pTI != nullptr) {
    // lpszText only points to the text, so it is kept in a member that outlives this call.
    m_strTipText = text;
    pTI->hwnd = GetSafeHwnd();
    pTI->uId = static_cast<UINT_PTR>(c->GetID());
    pTI->rect = c->GetRect();
    pTI->lpszText = const_cast<LPSTR>(static_cast<LPCTSTR>(m_strTipText));
  }
  return c->GetID();
}

CXTPMenuBar::CXTPMenuBar() {
  m_barType = xtpBarTypeMenuBar;
  m_dwFlags = xtpFlagAlignTop | xtpFlagAlignBottom | xtpFlagStretched;
}

BOOL CXTPMenuBar::LoadMenuBar(UINT nIDResource) {
  CMenu menu;
  if (!menu.LoadMenu(nIDResource)) return FALSE;
  m_nIDResource = nIDResource;
  return LoadMenu(&menu);
}

BOOL CXTPMenuBar::LoadMenu(CMenu* pMenu) {
  if (!pMenu || !pMenu->GetSafeHmenu()) return FALSE;
  m_pControls->RemoveAll();
  m_pControls->LoadMenu(pMenu);
  DelayLayout();
  if (m_pCommandBars) m_pCommandBars->RecalcFrameLayout();
  return TRUE;
}

// Clicks the first visible, enabled control whose caption marks the letter, whatever its case, and
// returns FALSE if there is none.
BOOL CXTPMenuBar::OpenByMnemonic(UINT nChar) {
  char want = static_cast<char>(::tolower(static_cast<unsigned char>(nChar)));
  for (int i = 0; i < GetControlCount(); ++i) {
    CXTPControl* c = GetControl(i);
    if (!c->IsVisible() || !c->GetEnabled()) continue;
    CString caption = c->GetCaption();
    // A doubled ampersand is a plain character and is skipped in pairs. In "A&&B &Cut" the search
    // finds position 1, goes on from 3 and stops at 5, so the letter is C.
    int amp = caption.Find('&');
    while (amp >= 0 && amp + 1 < caption.GetLength() && caption[amp + 1] == '&') amp = caption.Find('&', amp + 2);
    if (amp < 0 || amp + 1 >= caption.GetLength()) continue;
    if (::tolower(static_cast<unsigned char>(caption[amp + 1])) == want) {
      c->OnClick(TRUE);
      return TRUE;
    }
  }
  return FALSE;
}

// ---- Pop-up bar -----------------------------------------------------------------------------------------

CXTPPopupBar::CXTPPopupBar() {
  m_barType = xtpBarTypePopup;
  m_barPosition = xtpBarPopup;
}

// The caller holds a reference and gives it back with InternalRelease, as ShowExpandPopup does.
CXTPPopupBar* CXTPPopupBar::CreatePopupBar(CXTPCommandBars* pCommandBars) {
  auto* bar = new CXTPPopupBar;
  bar->m_pCommandBars = pCommandBars;
  return bar;
}

DWORD CXTPPopupBar::InternalRelease() {
  // The count is copied first, because the member is gone after delete this.
  DWORD n = --m_dwRef;
  if (n == 0) delete this;
  return n;
}

namespace {

// The text of an accelerator's key, as menus show it ("Ctrl+Shift+F5"); empty for a key without
// a name here.
CString AcceleratorText(const ACCEL& a) {
  CString key;
  // Without FVIRTKEY the key is a character code, not a virtual key, so only printable ASCII above
  // the space gets a name.
  if (!(a.fVirt & FVIRTKEY)) {
    if (a.key > ' ' && a.key < 0x7F) key = CString(static_cast<char>(a.key), 1);
  } else if (a.key >= VK_F1 && a.key <= VK_F24) {
    // Function keys have consecutive codes, so VK_F5 - VK_F1 + 1 gives 5.
    key.Format("F%d", a.key - VK_F1 + 1);
  } else if ((a.key >= 'A' && a.key <= 'Z') || (a.key >= '0' && a.key <= '9')) {
    // The virtual key codes of letters and digits equal their ASCII characters.
    key = CString(static_cast<char>(a.key), 1);
  } else {
    static const struct {
      WORD vk;
      const char* name;
    } kNames[] = {{VK_DELETE, "Del"},   {VK_INSERT, "Ins"},    {VK_RETURN, "Enter"}, {VK_ESCAPE, "Esc"},
                  {VK_TAB, "Tab"},      {VK_SPACE, "Space"},   {VK_BACK, "Backspace"}, {VK_HOME, "Home"},
                  {VK_END, "End"},      {VK_PRIOR, "PgUp"},    {VK_NEXT, "PgDn"},    {VK_LEFT, "Left"},
                  {VK_RIGHT, "Right"},  {VK_UP, "Up"},         {VK_DOWN, "Down"},    {VK_ADD, "Num +"},
                  {VK_SUBTRACT, "Num -"}, {VK_MULTIPLY, "Num *"}, {VK_DIVIDE, "Num /"}};
    for (const auto& n : kNames)
      if (n.vk == a.key) key = n.name;
  }
  // Returning early keeps a bare "Ctrl+" from standing beside a command whose key has no name.
  if (key.IsEmpty()) return key;
  CString text;
  if (a.fVirt & FCONTROL) text += "Ctrl+";
  if (a.fVirt & FSHIFT) text += "Shift+";
  if (a.fVirt & FALT) text += "Alt+";
  return text + key;
}

// The key of command id in the accelerator table of the frame the bar serves.
CString AcceleratorTextOf(CWnd* site, int id) {
  auto* frame = dynamic_cast<CFrameWnd*>(site);
  // A site that isn't a frame itself, such as a view, uses the accelerators of the frame around
  // it.
  if (frame == nullptr && site != nullptr) frame = site->GetParentFrame();
  if (frame == nullptr || frame->m_hAccelTable == nullptr || id <= 0) return CString();
  // With a null buffer the call only counts the entries; the second call fills the vector made to
  // that size.
  const int n = ::CopyAcceleratorTableA(frame->m_hAccelTable, nullptr, 0);
  if (n <= 0) return CString();
  std::vector<ACCEL> entries(static_cast<size_t>(n));
  ::CopyAcceleratorTableA(frame->m_hAccelTable, entries.data(), n);
  // A command may have several keys. The first one with a name is shown, and those without are
  // passed over.
  for (const ACCEL& a : entries)
    if (a.cmd == id) {
      CString text = AcceleratorText(a);
      if (!text.IsEmpty()) return text;
    }
  return CString();
}

}  // namespace

namespace {

// The pop-up bars alive now: a menu's data names its bar only while the bar is one of them.
std::set<const CXTPPopupBar*>& LiveBars() {
  // BuildMenu adds a bar and its destructor removes it, so an address can be checked here before
  // it is used as a bar.
  static std::set<const CXTPPopupBar*> bars;
  return bars;
}

// Makes the item at pos owner-drawn (keeping its text) with data.
void OwnerDraw(HMENU menu, int pos, ULONG_PTR data) {
  MENUITEMINFOA mii = {};
  mii.cbSize = sizeof(mii);
  // The current type is read first and the owner-draw flag added to it, so a separator stays a
  // separator.
  mii.fMask = MIIM_FTYPE;
  if (!::GetMenuItemInfoA(menu, static_cast<UINT>(pos), TRUE, &mii)) return;
  mii.fMask = MIIM_FTYPE | MIIM_DATA;
  mii.fType |= MFT_OWNERDRAW;
  mii.dwItemData = data;
  ::SetMenuItemInfoA(menu, static_cast<UINT>(pos), TRUE, &mii);
}

// The control of bar the item's data names, or NULL (a separator's data is the bar itself).
CXTPControl* RowControl(CXTPPopupBar* bar, ULONG_PTR data) {
  // data is only compared with the controls' addresses, so a value that names none of them does no
  // harm and gives null.
  for (int i = 0; bar && i < bar->GetControlCount(); ++i)
    if (reinterpret_cast<ULONG_PTR>(bar->GetControl(i)) == data) return bar->GetControl(i);
  return nullptr;
}

}  // namespace

CXTPPopupBar::~CXTPPopupBar() {
  // From here on FromMenu and MeasureRow no longer find this bar, even if a menu still carries its
  // address.
  LiveBars().erase(this);
  if (m_hbrBack) ::DeleteObject(m_hbrBack);
}

CXTPPopupBar* CXTPPopupBar::FromMenu(HMENU hMenu) {
  MENUINFO mi = {};
  mi.cbSize = sizeof(mi);
  mi.fMask = MIM_MENUDATA;
  if (!hMenu || !::GetMenuInfo(hMenu, &mi)) return nullptr;
  auto* bar = reinterpret_cast<CXTPPopupBar*>(mi.dwMenuData);
  // The address from the menu is looked up in the set before it is used, so a foreign menu or one
  // whose bar is gone gives null.
  return LiveBars().count(bar) ? bar : nullptr;
}

CString CXTPPopupBar::GetKeyText(const CXTPControl* pControl) const {
  auto it = m_keyTexts.find(pControl);
  return it == m_keyTexts.end() ? CString() : it->second;
}

// Makes a system menu from the visible controls, sub-bars included. The site may change the
// controls first, then the command UI sets their state, and only then are the items made, because
// they copy captions and flags. The caller destroys the menu, which takes its submenus with it.
HMENU CXTPPopupBar::BuildMenu() {
  CWnd* site = GetSite();
  if (site && site->GetSafeHwnd()) ::SendMessage(site->GetSafeHwnd(), WM_XTP_INITCOMMANDSPOPUP, 0, reinterpret_cast<LPARAM>(this));
  OnUpdateCmdUI();
  LiveBars().insert(this);
  m_keyTexts.clear();
  HMENU menu = ::CreatePopupMenu();
  BOOL any = FALSE;
  int pos = 0;
  for (int i = 0; i < GetControlCount(); ++i) {
    CXTPControl* c = GetControl(i);
    if (!c->IsVisible()) continue;
    XTPControlType t = c->GetType();
    // Combo boxes, edits and custom controls have no menu row, so they are left out.
    if (t == xtpControlComboBox || t == xtpControlEdit || t == xtpControlCustom) continue;
    // any is FALSE until the first row, so a menu doesn't open with a separator. pos counts
    // separators too and so matches the menu's own positions.
    if (c->GetBeginGroup() && any) {
      ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
      OwnerDraw(menu, pos++, reinterpret_cast<ULONG_PTR>(this));
    }
    UINT flags = MF_STRING | (c->GetEnabled() ? 0 : MF_GRAYED) | (c->GetChecked() ? MF_CHECKED : 0);
    auto* popup = dynamic_cast<CXTPControlPopup*>(c);
    auto* sub = popup ? dynamic_cast<CXTPPopupBar*>(popup->GetCommandBar()) : nullptr;
    if (sub) {
      // The sub-bar needs the command bars to find its site and paint manager, so they are set
      // before its menu is built.
      if (!sub->GetCommandBars()) sub->SetCommandBars(m_pCommandBars);
      ::AppendMenuA(menu, flags | MF_POPUP, reinterpret_cast<UINT_PTR>(sub->BuildMenu()), c->GetCaption());
    } else {
      // The caption and the key text, the way a menu item carries both.
      CString text = c->GetCaption();
      CString key = c->GetShortcutText();
      if (key.IsEmpty()) key = AcceleratorTextOf(site, c->GetID());
      // A caption "Open" with the key Ctrl+O becomes "Open\tCtrl+O". The control's own shortcut
      // text comes before the accelerator table.
      if (!key.IsEmpty()) text += "\t" + key;
      m_keyTexts[c] = key;
      ::AppendMenuA(menu, flags, static_cast<UINT_PTR>(c->GetID()), text);
    }
    OwnerDraw(menu, pos++, reinterpret_cast<ULONG_PTR>(c));
    any = TRUE;
  }
  // The rows and the background are the bar's: its painter draws them in its colours.
  const COLORREF face = GetPaintManager()->m_clrPopupFace;
  // The menu uses the brush without owning it, so it must live as long as the menu shows. It is
  // deleted at the next build or with the bar.
  if (m_hbrBack) ::DeleteObject(m_hbrBack);
  m_hbrBack = ::CreateSolidBrush(face);
  MENUINFO mi = {};
  mi.cbSize = sizeof(mi);
  mi.fMask = MIM_MENUDATA | MIM_BACKGROUND;
  mi.dwMenuData = reinterpret_cast<ULONG_PTR>(this);
  mi.hbrBack = m_hbrBack;
  ::SetMenuInfo(menu, &mi);
  return menu;
}

namespace {

// The window that owns a pop-up bar's menu while it shows: it measures and draws the bar's rows
// and hands everything else the menu tells its owner to the site, as if the site owned the menu.
constexpr char kPopupOwnerClass[] = "XTPPopupBarOwner";

// WM_MEASUREITEM doesn't name the menu, so the live bars are searched for the one the item data
// belongs to. FALSE means the row isn't the toolkit's and lets the owner pass it on.
BOOL MeasureRow(MEASUREITEMSTRUCT* mis) {
  if (!mis || mis->CtlType != ODT_MENU) return FALSE;
  // The data is a control of a live bar, or a live bar for its separators.
  for (const CXTPPopupBar* live : LiveBars()) {
    auto* bar = const_cast<CXTPPopupBar*>(live);
    CXTPPaintManager* pm = bar->GetPaintManager();
    if (reinterpret_cast<ULONG_PTR>(bar) == mis->itemData) {
      mis->itemHeight = static_cast<UINT>(pm->GetPopupBarSeparatorHeight(bar));
      mis->itemWidth = 0;
      return TRUE;
    }
    if (CXTPControl* c = RowControl(bar, mis->itemData)) {
      HDC screen = ::GetDC(nullptr);
      // A gallery is one row of its own size.
      CSize sz = c->GetType() == xtpControlGallery ? c->GetSize(CDC::FromHandle(screen))
                                                   : pm->DrawControlEntry(CDC::FromHandle(screen), c, FALSE);
      ::ReleaseDC(nullptr, screen);
      // A bar's set width acts as a minimum; a wider row still gets the room it needs.
      mis->itemWidth = static_cast<UINT>(std::max<int>(sz.cx, bar->GetWidth()));
      mis->itemHeight = static_cast<UINT>(sz.cy);
      return TRUE;
    }
  }
  return FALSE;
}

BOOL DrawRow(DRAWITEMSTRUCT* dis) {
  if (!dis || dis->CtlType != ODT_MENU) return FALSE;
  // For menus hwndItem holds the menu handle, which leads straight to the bar.
  CXTPPopupBar* bar = CXTPPopupBar::FromMenu(reinterpret_cast<HMENU>(dis->hwndItem));
  if (!bar) return FALSE;
  CXTPControl* c = RowControl(bar, dis->itemData);
  if (!c && dis->itemData != reinterpret_cast<ULONG_PTR>(bar)) return FALSE;
  CXTPPaintManager* pm = bar->GetPaintManager();
  CDC* dc = CDC::FromHandle(dis->hDC);
  // The rows are drawn in their order after the background: the first one paints the bar's.
  if (HWND menuWnd = ::WindowFromDC(dis->hDC); menuWnd && dis->rcItem.top <= 4) {
    CRect client;
    ::GetClientRect(menuWnd, &client);
    bar->SetPopupRect(client);
    pm->FillCommandBarEntry(dc, bar);
  }
  if (!c) {
    pm->DrawPopupBarSeparator(dc, bar, dis->rcItem);
    return TRUE;
  }
  // The row draws in the state the menu gives it (the owner's command UI may have changed the
  // menu's items after the bar built it).
  c->SetEnabled((dis->itemState & ODS_GRAYED) == 0);
  c->SetChecked((dis->itemState & ODS_CHECKED) != 0);
  // The highlight is lent to the control for this drawing only and put back afterwards, so the
  // menu's state doesn't stay on it.
  const BOOL wasSelected = c->GetSelected();
  c->OnSetSelected((dis->itemState & ODS_SELECTED) != 0);
  c->SetRect(dis->rcItem);
  if (auto* gallery = dynamic_cast<CXTPControlGallery*>(c)) {
    // Its items are chosen by where the click lands: keep where the menu shows it.
    CRect onScreen = dis->rcItem;
    if (HWND menuWnd = ::WindowFromDC(dis->hDC)) {
      CPoint origin(0, 0);
      ::ClientToScreen(menuWnd, &origin);
      onScreen.OffsetRect(origin);
    }
    gallery->SetScreenRect(onScreen);
    gallery->Draw(dc);
  } else {
    pm->DrawControlEntry(dc, c, TRUE);
  }
  c->OnSetSelected(wasSelected);
  return TRUE;
}

LRESULT CALLBACK PopupOwnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // CreatePopupOwner stores the site after the window is made, so messages during creation find
  // null here. The site may also be destroyed while the menu shows, hence the IsWindow tests.
  const HWND site = reinterpret_cast<HWND>(::GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  switch (msg) {
    case WM_MEASUREITEM:
      if (MeasureRow(reinterpret_cast<MEASUREITEMSTRUCT*>(lParam))) return TRUE;
      return ::IsWindow(site) ? ::SendMessageA(site, msg, wParam, lParam) : 0;
    case WM_DRAWITEM:
      if (DrawRow(reinterpret_cast<DRAWITEMSTRUCT*>(lParam))) return TRUE;
      return ::IsWindow(site) ? ::SendMessageA(site, msg, wParam, lParam) : 0;
    // These messages go on to the site with their result, so its own menu handling works although
    // this window is the menu's owner.
    case WM_ENTERMENULOOP:
    case WM_EXITMENULOOP:
    case WM_INITMENU:
    case WM_INITMENUPOPUP:
    case WM_UNINITMENUPOPUP:
    case WM_MENUSELECT:
    case WM_MENUCHAR:
    case WM_MENURBUTTONUP:
    case WM_ENTERIDLE:
    case WM_COMMAND:
      return ::IsWindow(site) ? ::SendMessageA(site, msg, wParam, lParam) : 0;
    default:
      return ::DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

HWND CreatePopupOwner(HWND site) {
  // The class is registered once; if that fails, the next call tries again.
  static bool registered = false;
  if (!registered) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = PopupOwnerProc;
    wc.hInstance = AfxGetInstanceHandle();
    wc.lpszClassName = kPopupOwnerClass;
    registered = ::RegisterClassA(&wc) != 0;
  }
  // The window has no size and isn't shown. Being owned by the site, it is destroyed with it.
  HWND owner = ::CreateWindowExA(WS_EX_TOOLWINDOW, kPopupOwnerClass, "", WS_POPUP, 0, 0, 0, 0, site, nullptr,
                                 AfxGetInstanceHandle(), nullptr);
  if (owner) ::SetWindowLongPtrA(owner, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(site));
  return owner;
}

}  // namespace

// Shows the bar as a menu at a screen position and waits until it closes. It returns the chosen
// command, or 0 if nothing was picked or there is no owner window.
UINT CXTPPopupBar::Popup(int x, int y, UINT nFlags, CWnd* pOwner) {
  CWnd* owner = pOwner ? pOwner : GetSite();
  if (!owner || !owner->GetSafeHwnd()) return 0;
  HMENU menu = BuildMenu();
  HWND hOwner = owner->GetSafeHwnd();
  // The rows are drawn through a window of the toolkit's; the site hears the rest.
  HWND drawer = CreatePopupOwner(hOwner);
  // TPM_RETURNCMD is passed whatever the caller asked, so the command comes back as a value
  // instead of a posted message. The caller's own flag only decides, below, whether the command is
  // run here.
  UINT cmd = static_cast<UINT>(
      ::TrackPopupMenuEx(menu, (nFlags & ~TPM_RETURNCMD) | TPM_RETURNCMD, x, y, drawer ? drawer : hOwner, nullptr));
  if (drawer) ::DestroyWindow(drawer);
  ::DestroyMenu(menu);
  m_rcPopup.SetRectEmpty();
  // The owner may have been destroyed while the menu was open, so its handle is checked again
  // before the command runs.
  if (cmd == 0 || (nFlags & TPM_RETURNCMD) || !::IsWindow(hOwner)) return cmd;
  ExecuteCommand(cmd, hOwner);
  return cmd;
}

// A control of the bar with this id runs the command itself. An id without a control goes to the
// owner as WM_COMMAND, provided the window still exists.
void CXTPPopupBar::ExecuteCommand(UINT nID, HWND hOwner) {
  if (CXTPControl* c = m_pControls->FindControl(static_cast<int>(nID), TRUE, TRUE)) {
    if (auto* gallery = dynamic_cast<CXTPControlGallery*>(c)) {
      // The item under the click that closed the menu, in the gallery's own coordinates.
      const DWORD pos = ::GetMessagePos();
      // The signed casts keep coordinates on a monitor left of or above the main one negative.
      const CPoint screen(static_cast<short>(LOWORD(pos)), static_cast<short>(HIWORD(pos)));
      // A click at (510, 320) on a gallery shown at (500, 300) whose rectangle starts at (4, 20)
      // becomes (14, 40). Both rectangles were stored by DrawRow when the row was last drawn.
      gallery->OnClick(FALSE, screen - gallery->GetScreenRect().TopLeft() + gallery->GetRect().TopLeft());
      return;
    }
    c->OnExecute();
  } else if (::IsWindow(hOwner)) {
    ::SendMessage(hOwner, WM_COMMAND, MAKEWPARAM(nID, 0), 0);
  }
}
