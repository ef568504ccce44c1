/*
 * Puts editing windows over a report cell: an Edit child on the cell, a ListBox popup below it,
 * and small push buttons. The edit box and the list copy the caller's arguments into m_args when
 * created, and their later handlers reach the control, item and column through that copy. Results
 * go back through the control, by EndEditing or OnInplaceListChoice. Losing the focus is also a
 * way to finish, so the edit box and the list each check whether the focus is moving to the other
 * before they end the edit.
 */
#include "platform/xtp/CXTPReportInplaceControls.h"

#include <algorithm>

#include "platform/controls/controls.h"
#include "platform/xtp/CXTPReportControl.h"
#include "platform/xtp/CXTPReportPaintManager.h"

// ---- The edit box ---------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CXTPReportInplaceEdit, CWnd)

BEGIN_MESSAGE_MAP(CXTPReportInplaceEdit, CWnd)
  ON_WM_KEYDOWN()
  ON_WM_CHAR()
  ON_WM_KILLFOCUS()
  ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

CXTPReportInplaceEdit::CXTPReportInplaceEdit() = default;

// The window goes while the object is still of this class, so messages sent during destruction
// still find its handlers.
CXTPReportInplaceEdit::~CXTPReportInplaceEdit() {
  if (GetSafeHwnd()) DestroyWindow();
}

void CXTPReportInplaceEdit::Create(XTP_REPORTRECORDITEM_ARGS* pItemArgs, const CRect& rcEdit, const CString& strText) {
  if (!pItemArgs || !pItemArgs->pControl) return;
  // The copy lets the handlers run after the caller's structure is gone. It copies pointers only,
  // so the control, item and column must outlive the edit.
  m_args = *pItemArgs;
  CXTPReportControl* control = pItemArgs->pControl;
  // The window is made once and then reused; later calls only move it, refill it and show it
  // again.
  if (!GetSafeHwnd()) {
    if (!CWnd::CreateEx(0, "Edit", "", WS_CHILD | ES_AUTOHSCROLL, rcEdit, control, 0)) return;
  }
  SetFont(control->GetPaintManager()->GetTextFont(), FALSE);
  // The window is a child of the control, so rcEdit is in the control's client coordinates.
  SetWindowPos(&CWnd::wndTop, rcEdit.left, rcEdit.top, rcEdit.Width(), rcEdit.Height(), SWP_SHOWWINDOW);
  SetEditText(strText);
  SetFocus();
}

// Keeps the window for the next Create. Being visible also carries meaning: the list takes a
// visible edit box as a sign that an edit is still going on.
void CXTPReportInplaceEdit::HideWindow() {
  if (GetSafeHwnd() && IsWindowVisible()) ShowWindow(SW_HIDE);
}

CString CXTPReportInplaceEdit::GetEditText() const {
  CString s;
  if (GetSafeHwnd()) GetWindowText(s);
  return s;
}

void CXTPReportInplaceEdit::SetEditText(const CString& s) {
  if (!GetSafeHwnd()) return;
  SetWindowText(s);
  // Selecting from 0 to -1 marks the whole text, so the first typed character replaces it.
  SendMessage(EM_SETSEL, 0, -1);
}

// Has no effect until Create has made the window. The limit applies to what the user types, not to
// text set by SetEditText.
void CXTPReportInplaceEdit::SetLimitText(int n) {
  if (GetSafeHwnd()) SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(n), 0);
}

// Asks a surrounding dialog to pass Enter, Escape, Tab and the arrows on to this window instead of
// acting on them itself.
UINT CXTPReportInplaceEdit::OnGetDlgCode() { return DLGC_WANTALLKEYS; }

void CXTPReportInplaceEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  CXTPReportControl* control = m_args.pControl;
  if (control && (nChar == VK_RETURN || nChar == VK_ESCAPE)) {
    // EndEditing must come before the focus moves. The other way round, OnKillFocus would run
    // first and call EndEditing(TRUE), so Escape would write the text.
    control->EndEditing(nChar == VK_RETURN);
    control->SetFocus();
    return;
  }
  if (control && (nChar == VK_DOWN || nChar == VK_UP) && (::GetKeyState(VK_MENU) & 0x8000)) {
    // Alt+Down opens the choices, as a combo box does.
    if (CXTPReportRecordItemEditOptions* o = m_args.pItem ? m_args.pItem->GetEditOptions(m_args.pColumn) : nullptr)
      if (o->GetConstraints()->GetCount() > 0) {
        // The list is a popup placed in screen coordinates; converting a copy leaves the rectangle
        // in m_args in client coordinates.
        CRect screen = m_args.rcItem;
        control->ClientToScreen(&screen);
        control->GetInplaceList()->Create(control->GetActiveItem(), screen);
        return;
      }
  }
  CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CXTPReportInplaceEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
  // Enter and Escape end editing in OnKeyDown; their characters would only beep.
  if (nChar == VK_RETURN || nChar == VK_ESCAPE) return;
  CWnd::OnChar(nChar, nRepCnt, nFlags);
}

void CXTPReportInplaceEdit::OnKillFocus(CWnd* pNewWnd) {
  CWnd::OnKillFocus(pNewWnd);
  CXTPReportControl* control = m_args.pControl;
  if (!control || !m_args.pItem) return;
  // Focus moving to the item's own list keeps the edit going.
  CXTPReportInplaceList* list = control->GetInplaceList();
  if (pNewWnd && list && pNewWnd->GetSafeHwnd() == list->GetSafeHwnd()) return;
  control->EndEditing(TRUE);
}

// ---- The list --------------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CXTPReportInplaceList, CWnd)

BEGIN_MESSAGE_MAP(CXTPReportInplaceList, CWnd)
  ON_WM_LBUTTONUP()
  ON_WM_KEYDOWN()
  ON_WM_KILLFOCUS()
  ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

CXTPReportInplaceList::CXTPReportInplaceList() = default;

CXTPReportInplaceList::~CXTPReportInplaceList() {
  if (GetSafeHwnd()) DestroyWindow();
}

// Builds a new window on each call, because the height and the scroll bar depend on the number of
// choices. An item without edit options or constraints gets no list.
void CXTPReportInplaceList::Create(XTP_REPORTRECORDITEM_ARGS* pItemArgs, const CRect& rcCellScreen) {
  if (!pItemArgs || !pItemArgs->pControl || !pItemArgs->pItem) return;
  m_args = *pItemArgs;
  CXTPReportControl* control = pItemArgs->pControl;
  CXTPReportRecordItemEditOptions* options = m_args.pItem->GetEditOptions(m_args.pColumn);
  if (!options || options->GetConstraints()->GetCount() == 0) return;
  CXTPReportRecordItemConstraints* choices = options->GetConstraints();
  CXTPReportPaintManager* pm = control->GetPaintManager();
  int itemHeight = std::max(pm->m_nRowHeight - 2, 12);
  int visible = std::min(choices->GetCount(), 10);
  // With 25 choices and a row height of 18, ten entries of 16 show, and the list is 162 high: 160
  // for the entries and 2 for the border.
  CRect rc(rcCellScreen.left, rcCellScreen.bottom, rcCellScreen.right, rcCellScreen.bottom + visible * itemHeight + 2);
  if (GetSafeHwnd()) DestroyWindow();
  // There is no LBS_SORT, so entries stay in the order added and an entry's index is also its
  // constraint's index. Apply depends on this.
  DWORD style = WS_POPUP | WS_BORDER | LBS_NOTIFY | LBS_HASSTRINGS | (choices->GetCount() > visible ? WS_VSCROLL : 0);
  if (!CWnd::CreateEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, "ListBox", "", style, rc, control, 0)) return;
  SetFont(pm->GetTextFont(), FALSE);
  SendMessage(LB_SETITEMHEIGHT, 0, itemHeight);
  CString current = m_args.pItem->GetCaption(m_args.pColumn);
  int sel = -1;
  for (int i = 0; i < choices->GetCount(); ++i) {
    CXTPReportRecordItemConstraint* c = choices->GetAt(i);
    SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCTSTR>(c->m_strConstraint)));
    // When several constraints equal the caption, the last one is selected; when none does, sel
    // stays -1 and nothing is.
    if (c->m_strConstraint == current) sel = i;
  }
  SetCurSel(sel);
  ShowWindow(SW_SHOWNA);
  SetFocus();
}

// Returns -1 both without a window and without a selection, since LB_ERR is -1 too.
int CXTPReportInplaceList::GetCurSel() const {
  return GetSafeHwnd() ? static_cast<int>(const_cast<CXTPReportInplaceList*>(this)->SendMessage(LB_GETCURSEL)) : -1;
}
void CXTPReportInplaceList::SetCurSel(int n) {
  if (GetSafeHwnd()) SendMessage(LB_SETCURSEL, static_cast<WPARAM>(n));
}
int CXTPReportInplaceList::GetCount() const {
  return GetSafeHwnd() ? static_cast<int>(const_cast<CXTPReportInplaceList*>(this)->SendMessage(LB_GETCOUNT)) : 0;
}

void CXTPReportInplaceList::Close() {
  if (m_bClosing || !GetSafeHwnd()) return;
  // Destroying a focused window sends it WM_KILLFOCUS, and OnKillFocus would call Close again; the
  // flag stops that.
  m_bClosing = TRUE;
  DestroyWindow();
  m_bClosing = FALSE;
}

void CXTPReportInplaceList::Apply() {
  CXTPReportControl* control = m_args.pControl;
  // The selection is read before Close, because GetCurSel returns -1 once the window is gone.
  int sel = GetCurSel();
  CXTPReportRecordItemEditOptions* options = m_args.pItem ? m_args.pItem->GetEditOptions(m_args.pColumn) : nullptr;
  CXTPReportRecordItemConstraint* choice = options && sel >= 0 ? options->GetConstraints()->GetAt(sel) : nullptr;
  BOOL editing = control && control->GetInplaceEdit()->GetSafeHwnd() && control->GetInplaceEdit()->IsWindowVisible();
  Close();
  if (!control) return;
  if (choice) control->OnInplaceListChoice(choice);
  // With the edit box visible, the edit goes on there. Otherwise the list was the whole edit, so
  // it ends with FALSE: no typed text is waiting to be written.
  if (editing) control->GetInplaceEdit()->SetFocus();
  else {
    control->EndEditing(FALSE);
    control->SetFocus();
  }
}

// Hands the focus back as Apply does, but reports no choice to the control.
void CXTPReportInplaceList::Cancel() {
  CXTPReportControl* control = m_args.pControl;
  BOOL editing = control && control->GetInplaceEdit()->GetSafeHwnd() && control->GetInplaceEdit()->IsWindowVisible();
  Close();
  if (!control) return;
  if (editing) control->GetInplaceEdit()->SetFocus();
  else {
    control->EndEditing(FALSE);
    control->SetFocus();
  }
}

UINT CXTPReportInplaceList::OnGetDlgCode() { return DLGC_WANTALLKEYS; }

void CXTPReportInplaceList::OnLButtonUp(UINT, CPoint point) {
  // The list box handles the release first, so its selection is settled before Apply reads it.
  Default();
  CRect rc;
  GetClientRect(&rc);
  if (rc.PtInRect(point)) Apply();
}

void CXTPReportInplaceList::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  // Apply and Cancel destroy the window, so the key must not go on to the base handler afterwards.
  if (nChar == VK_RETURN) return Apply();
  if (nChar == VK_ESCAPE) return Cancel();
  CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CXTPReportInplaceList::OnKillFocus(CWnd* pNewWnd) {
  CWnd::OnKillFocus(pNewWnd);
  if (!m_bClosing && GetSafeHwnd()) {
    CXTPReportControl* control = m_args.pControl;
    BOOL toEdit = control && pNewWnd && pNewWnd->GetSafeHwnd() == control->GetInplaceEdit()->GetSafeHwnd();
    Close();
    // A visible edit box keeps the edit open; without one, nothing else would end it.
    if (control && !toEdit && !(control->GetInplaceEdit()->GetSafeHwnd() && control->GetInplaceEdit()->IsWindowVisible()))
      control->EndEditing(FALSE);
  }
}

// ---- The buttons ----------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CXTPReportInplaceButton, CWnd)
  ON_WM_PAINT()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CXTPReportInplaceButton::CXTPReportInplaceButton(UINT nID, XTP_REPORTRECORDITEM_ARGS* pItemArgs)
    : pControl(pItemArgs ? pItemArgs->pControl : nullptr),
      pItem(pItemArgs ? pItemArgs->pItem : nullptr),
      pColumn(pItemArgs ? pItemArgs->pColumn : nullptr),
      pRow(pItemArgs ? pItemArgs->pRow : nullptr),
      m_nID(nID) {}

// PostNcDestroy deletes the object, so a button must be allocated with new and not used after its
// window is destroyed.
BOOL CXTPReportInplaceButton::CreateButton(const CRect& rc) {
  if (!pControl) return FALSE;
  LPCTSTR cls = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW));
  return CWnd::CreateEx(0, cls, "", WS_CHILD | WS_VISIBLE, rc, pControl, m_nID);
}

void CXTPReportInplaceButton::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  CXTPReportPaintManager* pm = pControl->GetPaintManager();
  dc.FillSolidRect(rc, m_bPressed ? pm->m_clrHeaderPressed : pm->m_clrHeaderControl);
  dc.Draw3dRect(rc, pm->m_clrControlDark, pm->m_clrControlDark);
  int cx = rc.left + rc.Width() / 2, cy = rc.top + rc.Height() / 2;
  if (m_nID == XTP_ID_REPORT_COMBOBUTTON) {
    // In a 17 by 17 button the centre is (8, 8) and the triangle is 7 wide and 4 high; other IDs
    // get three dots at x = 5, 8 and 11.
    pm->DrawTriangle(&dc, CRect(cx - 3, cy - 1, cx + 4, cy + 3), TRUE);
  } else {
    for (int i = -1; i <= 1; ++i) dc.FillSolidRect(cx + i * 3, cy + 1, 2, 2, pm->m_clrGlyph);
  }
}

void CXTPReportInplaceButton::OnLButtonDown(UINT, CPoint) {
  m_bPressed = TRUE;
  // Capture brings the release here even when the pointer has left the button.
  SetCapture();
  Invalidate(FALSE);
}

void CXTPReportInplaceButton::OnLButtonUp(UINT, CPoint point) {
  if (!m_bPressed) return;
  m_bPressed = FALSE;
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  Invalidate(FALSE);
  CRect rc;
  GetClientRect(&rc);
  // Letting go outside the button cancels the press. The call comes last because a handler that
  // destroys the button also deletes this object.
  if (rc.PtInRect(point) && pControl) pControl->OnInplaceButtonDown(this);
}
