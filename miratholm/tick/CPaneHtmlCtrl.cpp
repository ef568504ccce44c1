#include "miratholm/tick/CPaneHtmlCtrl.h"

#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/CPaneFrame.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"

IMPLEMENT_DYNAMIC(CPaneHtmlCtrl, CGoxHtmlCtrl)

BEGIN_MESSAGE_MAP(CPaneHtmlCtrl, CGoxHtmlCtrl)
  ON_WM_SETFOCUS()
  ON_WM_PAINT()
END_MESSAGE_MAP()

BOOL CPaneHtmlCtrl::PreCreateWindow(CREATESTRUCT& cs) {
  // The page's form fields are child windows: the control never paints over them.
  cs.style |= WS_CLIPCHILDREN;
  if (!cs.lpszClass) cs.lpszClass = AfxRegisterWndClass(0);
  return CGoxHtmlCtrl::PreCreateWindow(cs);
}

CPaneFrame* CPaneHtmlCtrl::FindOwnerPaneFrame(CWnd* wnd) {
  for (HWND h = wnd ? wnd->GetSafeHwnd() : nullptr; h; h = ::GetParent(h))
    if (auto* frame = dynamic_cast<CPaneFrame*>(CWnd::FromHandlePermanent(h))) return frame;
  return nullptr;
}

BOOL CPaneHtmlCtrl::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_LBUTTONDOWN || pMsg->message == WM_LBUTTONDBLCLK) {
    // A click on the page makes the pane of the window the control lies in the active cell.
    CPaneFrame* frame = FindOwnerPaneFrame(GetParent());
    if (CPageViewWnd* view = frame ? frame->GetPageViewWnd() : nullptr) view->ActivatePaneFrameOf(frame);
  }
  return CGoxHtmlCtrl::PreTranslateMessage(pMsg);
}

void CPaneHtmlCtrl::OnSetFocus(CWnd*) {
  if (CWnd* parent = GetParent()) parent->SetFocus();
}

void CPaneHtmlCtrl::OnPaint() {
  CPaintDC dc(this);
  CColorScheme* scheme = GetPaintHost() ? GetPaintHost()->GetColorScheme(this) : nullptr;
  if (!scheme) return;
  CRect r;
  GetClientRect(&r);
  dc.FillSolidRect(&r, scheme->GetColor(20));
}
