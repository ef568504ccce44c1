/*
 * Hosts one ticker child window over the pane's whole client area and gives it fonts, a speed and
 * a source of pushes. Registration stores two callbacks and ties the pane and its settings class
 * to mode 14. The panes share those callbacks and read them in OnInitialUpdate, so registration
 * must come first for pushes to arrive. OnCreate makes the ticker, OnInitialUpdate sets it up and
 * starts it, and OnDestroy stops the listening before the window goes.
 */
#include "miratholm/frame/marquee/MatchReportPane.h"

#include <utility>

#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/layout/CPaneModeSet.h"
#include "miratholm/layout/settings/report/CReportModeData.h"
#include "miratholm/session/quote/CMgrMsg.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"

namespace {

constexpr int kMatchReportMode = 14;
constexpr int kBackgroundColor = 20;
constexpr char kDefaultFace[] = "Arial";
constexpr int kDefaultFontSize = 14;

// Holds an empty function until registration; calling it then would throw, so OnInitialUpdate
// tests it first.
std::function<CMgrMsg*()>& PushModule() {
  static std::function<CMgrMsg*()> msg;
  return msg;
}

std::function<ActReportBook(int)>& ReportBooks() {
  static std::function<ActReportBook(int)> book;
  return book;
}

}  // namespace

void RegisterMatchReportPaneMode(std::function<CMgrMsg*()> msg, std::function<ActReportBook(int service)> book) {
  PushModule() = std::move(msg);
  ReportBooks() = std::move(book);
  SetPaneWndClass(kMatchReportMode, RUNTIME_CLASS(CMatchReportPaneWnd));
  SetModeDataClass(kMatchReportMode, RUNTIME_CLASS(CMatchReportModeData));
}

IMPLEMENT_DYNCREATE(CMatchReportPaneWnd, CPaneWnd)

BEGIN_MESSAGE_MAP(CMatchReportPaneWnd, CPaneWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

int CMatchReportPaneWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  // Returning -1 from here makes Windows abandon the creation of the pane.
  if (CPaneWnd::OnCreate(lpCreateStruct) == -1) return -1;
  if (!m_ticker.Create(this, kTickerId)) return -1;
  // The ticker's menu is the pane's, on the items too.
  m_ticker.SetMenuHandler([this](CWnd*, int x, int y) { SendMessage(WM_CONTEXTMENU, (WPARAM)m_hWnd, MAKELPARAM(x, y)); });
  return 0;
}

void CMatchReportPaneWnd::OnInitialUpdate() {
  CPaneWnd::OnInitialUpdate();
  // The settings' text and digit faces; without the font manager's fonts, fonts of the pane's own
  // of the same faces and size.
  auto* settings = dynamic_cast<CMatchReportModeData*>(GetModeData(kMatchReportMode));
  // Slot 0 is the text font and slot 1 the digit font; a null slot is filled by the loop below.
  CFontRef* fonts[2] = {settings != nullptr ? settings->GetFont(0) : nullptr,
                        settings != nullptr ? settings->GetFont(1) : nullptr};
  for (int i = 0; i < 2; ++i) {
    if (fonts[i] != nullptr) continue;
    CString face = settings != nullptr ? (i == 0 ? settings->GetTextFontFace() : settings->GetDigitFontFace()) : CString();
    if (face.IsEmpty()) face = kDefaultFace;
    // A size of zero or less counts as unset, so with no settings both slots become Arial 14.
    const int size = settings != nullptr && settings->GetFontSize() > 0 ? settings->GetFontSize() : kDefaultFontSize;
    // The pane keeps ownership in m_ownFonts, as the ticker is handed only raw pointers.
    m_ownFonts[i].reset(CFontMgr2::CreateFontRef(face, size, FALSE));
    fonts[i] = m_ownFonts[i].get();
  }
  m_ticker.SetFonts(fonts[0], fonts[1]);
  m_ticker.Remeasure();
  ApplySpeed();
  CMgrMsg* msg = PushModule() ? PushModule()() : nullptr;
  // The IsListening test keeps a repeated initial update from subscribing twice. Without a message
  // source the ticker still runs.
  if (msg != nullptr && !m_ticker.IsListening()) m_ticker.ListenToPushes(msg, ReportBooks());
  m_ticker.SetRunning(1);
}

void CMatchReportPaneWnd::ApplySpeed() {
  if (auto* settings = dynamic_cast<CMatchReportModeData*>(GetModeData(kMatchReportMode)))
    m_ticker.ApplySpeedSetting(settings->m_nSpeed);
}

void CMatchReportPaneWnd::OnShowPane(BOOL shown) {
  CPaneWnd::OnShowPane(shown);
  // A hidden pane's ticker holds still; shown again it paints at once.
  m_ticker.SetRunning(shown ? 1 : 0);
  if (shown && m_ticker.GetSafeHwnd()) m_ticker.Invalidate(FALSE);
}

void CMatchReportPaneWnd::OnDestroy() {
  // Comes before DestroyWindow, so that the subscription ends while the ticker's window still
  // exists.
  m_ticker.StopListening();
  if (m_ticker.GetSafeHwnd()) m_ticker.DestroyWindow();
  CPaneWnd::OnDestroy();
}

void CMatchReportPaneWnd::OnSize(UINT nType, int cx, int cy) {
  CPaneWnd::OnSize(nType, cx, cy);
  // Minimized or empty sizes are skipped, so the ticker keeps its last real size.
  if (nType != SIZE_MINIMIZED && cx > 0 && cy > 0 && m_ticker.GetSafeHwnd()) m_ticker.MoveWindow(0, 0, cx, cy);
}

BOOL CMatchReportPaneWnd::OnEraseBkgnd(CDC* pDC) {
  CRect rc;
  GetClientRect(&rc);
  CColorScheme* scheme = GetPaintHost()->GetColorScheme(this);
  pDC->FillSolidRect(&rc, scheme != nullptr ? scheme->GetColor(kBackgroundColor) : RGB(0, 0, 0));
  return TRUE;
}
