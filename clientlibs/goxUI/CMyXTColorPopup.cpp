#include "clientlibs/goxUI/CMyXTColorPopup.h"

#include <algorithm>
#include <string_view>

#include "platform/win32/resstrings.h"

BEGIN_MESSAGE_MAP(CMyXTColorPopup, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDOWN()
  ON_WM_KEYDOWN()
  ON_WM_KILLFOCUS()
  ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

namespace {

constexpr int kCols = 8, kCell = 18, kGap = 2, kDefaultHeight = 20;
constexpr UINT IDS_COLOR_DEFAULT = 959;

void Fill(CDC* dc, const CRect& r, COLORREF c) {
  COLORREF old = dc->GetBkColor();
  dc->FillSolidRect(&r, c);
  dc->SetBkColor(old);
}

void Frame(CDC* dc, const CRect& r, COLORREF c) {
  Fill(dc, CRect(r.left, r.top, r.right, r.top + 1), c);
  Fill(dc, CRect(r.left, r.bottom - 1, r.right, r.bottom), c);
  Fill(dc, CRect(r.left, r.top, r.left + 1, r.bottom), c);
  Fill(dc, CRect(r.right - 1, r.top, r.right, r.bottom), c);
}

}  // namespace

CMyXTColorPopup::CMyXTColorPopup(BOOL bAutoDelete, int /*nFlags*/) : m_bAutoDelete(bAutoDelete) {}

CMyXTColorPopup::~CMyXTColorPopup() = default;

CRect CMyXTColorPopup::GetSwatchRect(int nIndex) const {
  const int gridWidth = kCols * (kCell + kGap) + kGap;
  if (nIndex == -1) return CRect(kGap, kGap, gridWidth - kGap, kGap + kDefaultHeight);
  if (nIndex < 0 || nIndex >= (int)m_colors.size()) return CRect(0, 0, 0, 0);
  const int top = kGap + kDefaultHeight + kGap;
  const int x = kGap + (nIndex % kCols) * (kCell + kGap), y = top + (nIndex / kCols) * (kCell + kGap);
  return CRect(x, y, x + kCell, y + kCell);
}

int CMyXTColorPopup::HitTest(CPoint pt) const {
  if (GetSwatchRect(-1).PtInRect(pt)) return -1;
  for (int i = 0; i < (int)m_colors.size(); i++)
    if (GetSwatchRect(i).PtInRect(pt)) return i;
  return -2;
}

BOOL CMyXTColorPopup::Create(const CRect& rcScreen, CWnd* pParent, int nColors, const COLORREF* pColors, COLORREF crCurrent,
                             COLORREF crDefault) {
  if (nColors <= 0 || pColors == nullptr) return FALSE;
  m_colors.assign(pColors, pColors + nColors);
  m_crCurrent = crCurrent;
  m_crDefault = crDefault;
  m_pOwner = pParent;
  auto it = std::find(m_colors.begin(), m_colors.end(), crCurrent);
  m_nCursor = it == m_colors.end() ? -1 : (int)(it - m_colors.begin());
  const int rows = (nColors + kCols - 1) / kCols;
  const int cx = kCols * (kCell + kGap) + kGap + 2;  // + the window border
  const int cy = kGap + kDefaultHeight + kGap + rows * (kCell + kGap) + 2;
  HWND owner = pParent != nullptr ? pParent->m_hWnd : nullptr;
  const CRect at = PlaceWindow(rcScreen, cx, cy);
  return CreateEx(0, GetWindowClass(), "", WS_POPUP | WS_BORDER | WS_VISIBLE, at.left, at.top, at.Width(), at.Height(), owner,
                  nullptr);
}

CRect CMyXTColorPopup::PlaceWindow(const CRect& rcScreen, int cx, int cy) const {
  return CRect(rcScreen.left, rcScreen.bottom, rcScreen.left + cx, rcScreen.bottom + cy);
}

CRect CMyXTColorPopup3::PlaceWindow(const CRect& rcScreen, int cx, int cy) const {
  if (rcScreen.Width() <= 0 || rcScreen.Height() <= 0)
    return CRect(rcScreen.left, rcScreen.top, rcScreen.left + cx, rcScreen.top + cy);
  return rcScreen;
}

LPCTSTR CMyXTColorPopup3::GetWindowClass() const {
  static const CString cls = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW));
  return cls;
}

void CMyXTColorPopup::PostNcDestroy() {
  if (m_bAutoDelete) delete this;
}

BOOL CMyXTColorPopup::OnEraseBkgnd(CDC*) { return TRUE; }

void CMyXTColorPopup::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  Fill(&dc, client, ::GetSysColor(COLOR_BTNFACE));
  const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW), dark = ::GetSysColor(COLOR_WINDOWTEXT);
  CRect def = GetSwatchRect(-1);
  CRect sample(def.left + 3, def.top + 3, def.left + 3 + kCell - 4, def.bottom - 3);
  Fill(&dc, sample, m_crDefault);
  Frame(&dc, sample, shadow);
  std::string_view label;
  if (FindResourceString(IDS_COLOR_DEFAULT, &label)) {
    CRect text(sample.right + 4, def.top, def.right, def.bottom);
    int oldMode = dc.SetBkMode(TRANSPARENT);
    COLORREF oldColor = dc.SetTextColor(::GetSysColor(COLOR_BTNTEXT));
    dc.DrawText(CString(label.data(), (int)label.size()), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    dc.SetTextColor(oldColor);
    dc.SetBkMode(oldMode);
  }
  Frame(&dc, def, m_nCursor == -1 ? dark : shadow);
  for (int i = 0; i < (int)m_colors.size(); i++) {
    CRect r = GetSwatchRect(i);
    CRect inner = r;
    inner.DeflateRect(2, 2);
    Fill(&dc, inner, m_colors[i]);
    Frame(&dc, inner, shadow);
    if (i == m_nCursor) Frame(&dc, r, dark);
  }
}

void CMyXTColorPopup::OnMouseMove(UINT, CPoint point) {
  int hit = HitTest(point);
  if (hit != -2 && hit != m_nCursor) {
    m_nCursor = hit;
    Invalidate(FALSE);
  }
}

void CMyXTColorPopup::OnLButtonDown(UINT, CPoint point) {
  CRect client;
  GetClientRect(&client);
  if (!client.PtInRect(point)) Finish(FALSE, 0);
}

void CMyXTColorPopup::OnLButtonUp(UINT, CPoint point) {
  int hit = HitTest(point);
  if (hit == -1) Finish(TRUE, m_crDefault);
  else if (hit >= 0) Finish(TRUE, m_colors[hit]);
}

UINT CMyXTColorPopup::OnGetDlgCode() { return DLGC_WANTALLKEYS; }

void CMyXTColorPopup::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  const int n = (int)m_colors.size();
  int c = m_nCursor;
  switch (nChar) {
    case VK_ESCAPE: Finish(FALSE, 0); return;
    case VK_RETURN: Finish(TRUE, c == -1 ? m_crDefault : m_colors[c]); return;
    case VK_LEFT: c = c <= 0 ? c : c - 1; break;
    case VK_RIGHT: c = std::min(n - 1, c + 1); break;
    case VK_UP: c = c < kCols ? -1 : c - kCols; break;
    case VK_DOWN: c = c == -1 ? 0 : std::min(n - 1, c + kCols); break;
    default: CWnd::OnKeyDown(nChar, nRepCnt, nFlags); return;
  }
  if (c != m_nCursor) {
    m_nCursor = c;
    Invalidate(FALSE);
  }
}

void CMyXTColorPopup::OnKillFocus(CWnd* pNewWnd) {
  CWnd::OnKillFocus(pNewWnd);
  if (!m_bDone && (pNewWnd == nullptr || pNewWnd->m_hWnd != m_hWnd)) Finish(FALSE, 0);
}

void CMyXTColorPopup::Finish(BOOL bChosen, COLORREF color) {
  if (m_bDone) return;
  m_bDone = true;
  HWND owner = m_pOwner != nullptr ? m_pOwner->m_hWnd : nullptr;
  if (owner != nullptr && ::IsWindow(owner)) ::SendMessageA(owner, bChosen ? WM_GOX_COLOR_SELECTED : WM_GOX_COLOR_CANCELLED, bChosen ? (WPARAM)color : 0, 0);
  DestroyWindow();
}
