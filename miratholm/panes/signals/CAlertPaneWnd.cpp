/*
 * Hosts the alert grid in a pane: OnCreate builds the grid with the title rectangle,
 * OnInitialUpdate hands it the mode's settings and does the first layout with them, and later
 * sizes go through Relayout. m_pGrid and m_pContent point to one object and are set together, so a
 * test of either for null covers both. The object can exist without a window when its creation
 * failed, hence the separate handle tests. OnDestroy closes the content and the destructor deletes
 * it.
 */
#include "miratholm/panes/signals/CAlertPaneWnd.h"

#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/layout/CPaneModeSet.h"
#include "miratholm/layout/settings/vur/VURModeData.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"

namespace {
constexpr int kTitleHeight = 24;
}  // namespace

// A placeholder class counts as a free mode and is replaced; a real pane class is kept. The
// settings class is set apart from that, and only when the mode has none.
void RegisterAlertPaneMode() {
  CRuntimeClass* taken = GetPaneWndClass(CAlertPaneWnd::kMode);
  if (taken == nullptr || taken == RUNTIME_CLASS(CPlaceholderPaneWnd)) SetPaneWndClass(CAlertPaneWnd::kMode, RUNTIME_CLASS(CAlertPaneWnd));
  if (GetModeDataClass(CAlertPaneWnd::kMode) == nullptr) SetModeDataClass(CAlertPaneWnd::kMode, RUNTIME_CLASS(VURModeData));
}

IMPLEMENT_DYNCREATE(CAlertPaneWnd, CPaneWnd)

BEGIN_MESSAGE_MAP(CAlertPaneWnd, CPaneWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CAlertPaneWnd::CAlertPaneWnd() = default;

CAlertPaneWnd::~CAlertPaneWnd() { delete m_pGrid; }

VURModeData* CAlertPaneWnd::GetSettings() { return dynamic_cast<VURModeData*>(GetModeData(kMode)); }

CRect CAlertPaneWnd::GetTitleRect() const {
  CRect rc(0, 0, 0, 0);
  // Without a window the result is a strip of no width, (0, 0, 0, 24).
  if (m_hWnd) GetClientRect(&rc);
  rc.bottom = rc.top + kTitleHeight;
  return rc;
}

int CAlertPaneWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CPaneWnd::OnCreate(cs) == -1) return -1;
  m_pGrid = new CAlertGrid;
  m_pContent = m_pGrid;
  const CRect title = GetTitleRect();
  const CRect empty(0, 0, 0, 0);
  // A content that cannot be made leaves the pane empty, never a pane that fails.
  if (!m_pContent->Create(this, &empty, &title, 0)) m_pContent->Close();
  return 0;
}

void CAlertPaneWnd::OnInitialUpdate() {
  CPaneWnd::OnInitialUpdate();
  VURModeData* settings = GetSettings();
  // A pane without settings skips the layout too; a later size can still place the grid through
  // OnSize.
  if (settings == nullptr || m_pContent == nullptr || !m_pGrid->GetSafeHwnd()) return;
  m_pContent->ApplySettings(settings->GetListID(FALSE), settings);
  Relayout();
}

void CAlertPaneWnd::OnShowPane(BOOL shown) {
  CPaneWnd::OnShowPane(shown);
  if (m_pContent != nullptr) m_pContent->OnShown(shown);
}

void CAlertPaneWnd::Relayout() {
  if (!m_hWnd || m_pContent == nullptr || !m_pGrid->GetSafeHwnd()) return;
  CRect rc;
  GetClientRect(&rc);
  const CRect title = GetTitleRect();
  m_pContent->Layout(&rc, &title, 0);
  Invalidate(FALSE);
}

void CAlertPaneWnd::OnSize(UINT nType, int cx, int cy) {
  CPaneWnd::OnSize(nType, cx, cy);
  // A minimized or empty client area would squeeze the grid to nothing, so the last layout is
  // kept.
  if (nType != SIZE_MINIMIZED && cx > 0 && cy > 0) Relayout();
}

// TRUE tells Windows that the background is done, which avoids a flash before the title and the
// grid paint.
BOOL CAlertPaneWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CAlertPaneWnd::Draw(CDC* pDC) {
  if (pDC == nullptr) return;
  CColorScheme* scheme = GetPaintHost()->GetColorScheme(this);
  const CRect title = GetTitleRect();
  pDC->FillSolidRect(&title, scheme != nullptr ? scheme->GetColor(20) : RGB(0, 0, 0));
  if (m_pContent != nullptr && m_pGrid->GetSafeHwnd()) m_pContent->DrawTitle(pDC, &title, nullptr);
}

void CAlertPaneWnd::Paint(CDC* pDC, int scale) {
  Draw(pDC);
  if (m_pContent != nullptr && m_pGrid->GetSafeHwnd()) m_pContent->Print(pDC, scale);
}

BOOL CAlertPaneWnd::PreTranslateMessage(MSG* pMsg) {
  const bool key = pMsg->message == WM_CHAR || pMsg->message == WM_KEYDOWN || pMsg->message == WM_KEYUP;
  // These keys are dispatched straight to the search window, so the base class's translation never
  // gets to take them as its own input.
  if (key && m_pGrid != nullptr && m_pGrid->IsSearchWindow(pMsg->hwnd)) {
    ::TranslateMessage(pMsg);
    ::DispatchMessageA(pMsg);
    return TRUE;
  }
  return CPaneWnd::PreTranslateMessage(pMsg);
}

BOOL CAlertPaneWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The grid is asked first; only commands it does not take reach the base class.
  if (m_pGrid != nullptr && m_pGrid->GetSafeHwnd() && m_pGrid->OnPaneCommand(LOWORD(wParam), HIWORD(wParam))) return TRUE;
  return CPaneWnd::OnCommand(wParam, lParam);
}

BOOL CAlertPaneWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (m_pGrid != nullptr && m_pGrid->GetSafeHwnd() && m_pGrid->OnPaneNotify(reinterpret_cast<const NMHDR*>(lParam))) {
    if (pResult != nullptr) *pResult = 0;
    return TRUE;
  }
  return CPaneWnd::OnNotify(wParam, lParam, pResult);
}

void CAlertPaneWnd::OnDestroy() {
  // The content is closed while the pane's window still exists, before the base class handles the
  // destruction.
  if (m_pContent != nullptr) m_pContent->Close();
  CPaneWnd::OnDestroy();
}
