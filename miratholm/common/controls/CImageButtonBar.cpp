/*
 * Draws and runs a row of picture buttons inside one child window, keeping the button states in a
 * vector instead of in child controls. LoadToolBar copies a registered command list into that
 * vector, and GetItemRect turns an index into a place for painting, hit testing, tips and
 * invalidation alike. A press is followed from button down to button up by m_nPressed and the
 * mouse capture, and ends in WM_COMMAND to the parent. Tips need an existing window, so
 * LoadToolBar or SetSizes has to run after Create for them to appear.
 */
#include "miratholm/common/controls/CImageButtonBar.h"

#include <map>

#include "platform/mfc/CCmdUI.h"
#include "platform/mfc/CDC.h"

namespace {
struct ToolBarResource {
  std::vector<UINT> commands;
  CSize image;
};
// The function-local static is built on first use, so registration also works from another file's
// static initializers.
std::map<UINT, ToolBarResource>& ToolBarResources() {
  static std::map<UINT, ToolBarResource> resources;
  return resources;
}
}  // namespace

// Command UI of one button: the handlers' check and enabling land on the button.
class CImageButtonCmdUI : public CCmdUI {
 public:
  explicit CImageButtonCmdUI(CImageButtonBar* pBar) : m_pBar(pBar) {}
  void Enable(BOOL bOn) override {
    m_bEnableChanged = TRUE;
    Set(&CImageButtonBar::Button::enabled, bOn ? TRUE : FALSE);
  }
  void SetCheck(int nCheck) override { Set(&CImageButtonBar::Button::checked, nCheck != 0 ? TRUE : FALSE); }
  void SetRadio(BOOL bOn) override { SetCheck(bOn ? 1 : 0); }
  void SetText(LPCTSTR) override {}

 private:
  // Writes one state through a member pointer and repaints that button's rectangle. An unchanged
  // value returns early, so repeated idle-time updates cause no repainting. m_nIndex must already
  // be a valid button index, which UpdateButtons sees to.
  void Set(BOOL CImageButtonBar::Button::*field, BOOL value) {
    CImageButtonBar::Button& b = m_pBar->m_buttons[m_nIndex];
    if (b.*field == value) return;
    b.*field = value;
    CRect r;
    m_pBar->GetItemRect(static_cast<int>(m_nIndex), &r);
    m_pBar->InvalidateRect(&r, FALSE);
  }
  CImageButtonBar* m_pBar;
};

BEGIN_MESSAGE_MAP(CImageButtonBar, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_CAPTURECHANGED()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

void CImageButtonBar::RegisterToolBarResource(UINT nIDResource, const std::vector<UINT>& commands, CSize sizeImage) {
  ToolBarResources()[nIDResource] = ToolBarResource{commands, sizeImage};
}

// The window goes down while the object is still a CImageButtonBar, so its message map still
// reaches OnDestroy.
CImageButtonBar::~CImageButtonBar() {
  if (GetSafeHwnd()) DestroyWindow();
}

BOOL CImageButtonBar::Create(CWnd* pParent, DWORD dwStyle, UINT nID, BOOL bToolTips) {
  if (!pParent) return FALSE;
  m_bToolTips = bToolTips;
  return CWnd::Create(nullptr, "", dwStyle | WS_CHILD, CRect(0, 0, 0, 0), pParent, nID);
}

// An unknown id leaves the present buttons untouched. A known one resets checks and enabling until
// the next UpdateButtons and overwrites sizes given earlier to SetSizes.
BOOL CImageButtonBar::LoadToolBar(UINT nIDResource) {
  auto it = ToolBarResources().find(nIDResource);
  if (it == ToolBarResources().end()) return FALSE;
  m_buttons.clear();
  for (UINT id : it->second.commands) m_buttons.push_back(Button{id, FALSE, TRUE});
  m_sizeImage = it->second.image;
  // A 16 by 15 picture gives a 23 by 22 button.
  m_sizeButton = CSize(m_sizeImage.cx + 7, m_sizeImage.cy + 6);
  ResetToolTips();
  if (GetSafeHwnd()) Invalidate();
  return TRUE;
}

void CImageButtonBar::SetImageList(HIMAGELIST hImageList) {
  m_images.DeleteImageList();
  if (hImageList) m_images.Attach(hImageList);
  if (GetSafeHwnd()) Invalidate();
}

void CImageButtonBar::SetSizes(CSize sizeButton, CSize sizeImage) {
  m_sizeButton = sizeButton;
  m_sizeImage = sizeImage;
  ResetToolTips();
  if (GetSafeHwnd()) Invalidate();
}

UINT CImageButtonBar::GetItemID(int nIndex) const {
  return nIndex >= 0 && nIndex < GetCount() ? m_buttons[static_cast<size_t>(nIndex)].id : 0;
}

int CImageButtonBar::CommandToIndex(UINT nID) const {
  for (int i = 0; i < GetCount(); ++i)
    if (m_buttons[static_cast<size_t>(i)].id == nID) return i;
  return -1;
}

// Buttons stand side by side from the left edge: at 23 by 22, index 2 covers x from 46 up to 69.
// Entries with id 0 take up a full width too. An index out of range gives an empty rectangle.
void CImageButtonBar::GetItemRect(int nIndex, LPRECT lpRect) const {
  if (!lpRect) return;
  if (nIndex < 0 || nIndex >= GetCount()) {
    *lpRect = RECT{0, 0, 0, 0};
    return;
  }
  *lpRect = CRect(CPoint(nIndex * m_sizeButton.cx, 0), m_sizeButton);
}

BOOL CImageButtonBar::IsButtonChecked(UINT nID) const {
  int i = CommandToIndex(nID);
  return i >= 0 && m_buttons[static_cast<size_t>(i)].checked;
}

BOOL CImageButtonBar::IsButtonEnabled(UINT nID) const {
  int i = CommandToIndex(nID);
  return i >= 0 && m_buttons[static_cast<size_t>(i)].enabled;
}

void CImageButtonBar::UpdateButtons(CCmdTarget* pTarget) {
  if (!pTarget) return;
  CImageButtonCmdUI ui(this);
  ui.m_nIndexMax = static_cast<UINT>(GetCount());
  for (int i = 0; i < GetCount(); ++i) {
    UINT id = m_buttons[static_cast<size_t>(i)].id;
    if (id == 0) continue;
    ui.m_nIndex = static_cast<UINT>(i);
    ui.m_nID = id;
    // FALSE leaves a button without a handler in its present state instead of disabling it.
    ui.DoUpdate(pTarget, FALSE);
  }
}

// PtInRect leaves out the right and bottom edges, so neighbours do not overlap: with 23 pixel
// buttons, x = 23 belongs to index 1. Entries with id 0 count as a miss.
int CImageButtonBar::HitTest(CPoint point) const {
  for (int i = 0; i < GetCount(); ++i) {
    CRect r;
    GetItemRect(i, &r);
    if (r.PtInRect(point) && m_buttons[static_cast<size_t>(i)].id != 0) return i;
  }
  return -1;
}

void CImageButtonBar::ResetToolTips() {
  if (!m_bToolTips || !GetSafeHwnd()) return;
  if (!m_tip.GetSafeHwnd() && !m_tip.Create(this)) return;
  while (m_tip.GetToolCount() > 0) {
    TOOLINFO ti = {};
    ti.cbSize = sizeof(ti);
    // Without this break a failed enumeration would leave the tool count unchanged and the loop
    // endless.
    if (!m_tip.SendMessage(TTM_ENUMTOOLSA, 0, reinterpret_cast<LPARAM>(&ti))) break;
    m_tip.DelTool(this, ti.uId);
  }
  for (int i = 0; i < GetCount(); ++i) {
    UINT id = m_buttons[static_cast<size_t>(i)].id;
    if (id == 0) continue;
    CRect r;
    GetItemRect(i, &r);
    TOOLINFO ti = {};
    ti.cbSize = sizeof(ti);
    // With TTF_SUBCLASS the tip control watches the bar's mouse messages itself, so the bar relays
    // none.
    ti.uFlags = TTF_SUBCLASS;
    ti.hwnd = m_hWnd;
    ti.uId = id;
    ti.rect = r;
    ti.lpszText = LPSTR_TEXTCALLBACK;
    m_tip.SendMessage(TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
  }
}

BOOL CImageButtonBar::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  auto* hdr = reinterpret_cast<NMHDR*>(lParam);
  // The tips' texts are the parent's.
  if (hdr && hdr->code == TTN_NEEDTEXTA && GetParent()) {
    *pResult = GetParent()->SendMessage(WM_NOTIFY, wParam, lParam);
    return TRUE;
  }
  return CWnd::OnNotify(wParam, lParam, pResult);
}

// OnPaint fills the whole client area, so erasing first would only add flicker.
BOOL CImageButtonBar::OnEraseBkgnd(CDC*) { return TRUE; }

void CImageButtonBar::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
  dc.FillSolidRect(client, face);
  for (int i = 0; i < GetCount(); ++i) {
    const Button& b = m_buttons[static_cast<size_t>(i)];
    if (b.id == 0) continue;
    CRect r;
    GetItemRect(i, &r);
    // A pressed button pops up again while the mouse is dragged off it; a checked one stays down.
    const bool down = b.checked || (i == m_nPressed && m_bPressedInside);
    if (down) {
      // A checked button sits in a lighter, sunken well.
      CRect well = r;
      well.DeflateRect(1, 1);
      // Each channel goes halfway to white, for instance 240 becomes (240 + 255) / 2 = 247.
      dc.FillSolidRect(well, RGB((GetRValue(face) + 255) / 2, (GetGValue(face) + 255) / 2, (GetBValue(face) + 255) / 2));
      dc.Draw3dRect(r, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
    }
    // Pictures are matched by position, and entries with id 0 count: for commands 5, 0, 7 the last
    // button draws image 2.
    if (m_images.GetSafeHandle() && i < m_images.GetImageCount()) {
      CPoint at(r.left + (r.Width() - m_sizeImage.cx) / 2, r.top + (r.Height() - m_sizeImage.cy) / 2);
      if (down) at.Offset(1, 1);
      m_images.Draw(&dc, i, at, b.enabled ? ILD_NORMAL : ILD_TRANSPARENT);
    }
  }
}

void CImageButtonBar::OnLButtonDown(UINT nFlags, CPoint point) {
  int i = HitTest(point);
  if (i >= 0 && m_buttons[static_cast<size_t>(i)].enabled) {
    m_nPressed = i;
    m_bPressedInside = TRUE;
    // Capture brings the button-up message here even when the mouse is released outside the bar.
    SetCapture();
    Invalidate(FALSE);
    return;
  }
  CWnd::OnLButtonDown(nFlags, point);
}

// A quick second click on a button is a click of its own.
void CImageButtonBar::OnLButtonDblClk(UINT nFlags, CPoint point) { OnLButtonDown(nFlags, point); }

void CImageButtonBar::OnMouseMove(UINT nFlags, CPoint point) {
  if (m_nPressed >= 0) {
    BOOL inside = HitTest(point) == m_nPressed;
    if (inside != m_bPressedInside) {
      m_bPressedInside = inside;
      Invalidate(FALSE);
    }
  }
  CWnd::OnMouseMove(nFlags, point);
}

void CImageButtonBar::OnLButtonUp(UINT nFlags, CPoint point) {
  if (m_nPressed < 0) {
    CWnd::OnLButtonUp(nFlags, point);
    return;
  }
  // The press is cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once;
  // OnCaptureChanged then finds nothing to cancel. The local copy keeps the index for the command.
  const int pressed = m_nPressed;
  const BOOL inside = HitTest(point) == pressed;
  m_nPressed = -1;
  m_bPressedInside = FALSE;
  if (GetCapture() == this) ReleaseCapture();
  Invalidate(FALSE);
  CWnd* parent = GetParent();
  // A hit also proves that the index is still within m_buttons. The command goes out last, so no
  // member is touched after the parent's handler has run.
  if (inside && parent)
    parent->SendMessage(WM_COMMAND, MAKEWPARAM(m_buttons[static_cast<size_t>(pressed)].id, BN_CLICKED),
                        reinterpret_cast<LPARAM>(m_hWnd));
}

// Losing the capture to another window cancels the press without sending a command.
void CImageButtonBar::OnCaptureChanged(CWnd* pWnd) {
  if (pWnd != this && m_nPressed >= 0) {
    m_nPressed = -1;
    m_bPressedInside = FALSE;
    Invalidate(FALSE);
  }
  CWnd::OnCaptureChanged(pWnd);
}

void CImageButtonBar::OnDestroy() {
  if (m_tip.GetSafeHwnd()) m_tip.DestroyWindow();
  CWnd::OnDestroy();
}
