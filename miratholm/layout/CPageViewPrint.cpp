// Printing of the page view: the whole page or the active pane, scaled to the paper.
#include <algorithm>

#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/layout/CPageSplitWnd.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/CPaneModeSet.h"
#include "miratholm/layout/CPaneWnd.h"
#include "platform/mfc/CPrintDialog.h"
#include "platform/mfc/afxwin.h"

namespace {

constexpr int kModeQuote = 4, kModeNews = 11;

struct PrintPlace {
  int scale = 1;
  int x = 0, y = 0;
};

PrintPlace PlaceOnPaper(CDC* dc, int mode, int width, int height) {
  PrintPlace p;
  const int horz = dc->GetDeviceCaps(HORZRES), vert = dc->GetDeviceCaps(VERTRES);
  p.scale = CPageViewWnd::ComputePrintScale(horz, vert, width, height);
  if (mode == 1 || mode == 2) {
    p.y = 200;
    p.x = (horz - width * p.scale) / 2;
  }
  return p;
}

CString FormatPrintTime(const CTime& t) {
  CString s;
  s.Format("%d/%d/%d %0.2d:%0.2d:%0.2d", t.GetYear(), t.GetMonth(), t.GetDay(), t.GetHour() % 12, t.GetMinute(),
           t.GetSecond());
  return s;
}

// The main frame's title and the page number above, the time below, in half the device's
// units; nothing without the largest text font.
void DrawHeaderFooter(CWnd* view, CDC* dc, int width, int height, int page, int maxPage) {
  CFontMgr2* fonts = GetFontMgr();
  CFontRef* ref = nullptr;
  if (fonts == nullptr || !fonts->GetTextFont(fonts->GetMaxFontSize(), &ref) || ref == nullptr || ref->GetFont() == nullptr)
    return;
  const int horz = dc->GetDeviceCaps(HORZRES), vert = dc->GetDeviceCaps(VERTRES);
  dc->SetMapMode(MM_ISOTROPIC);
  dc->SetWindowExt(width, height);
  dc->SetViewportExt(2 * width, 2 * height);
  CFont* oldFont = dc->SelectObject(ref->GetFont());
  CColorScheme* scheme = GetPaintHost()->GetColorScheme(view);
  dc->SetTextColor(scheme != nullptr ? scheme->GetColor(46) : RGB(0, 0, 0));
  const COLORREF oldBack = dc->SetBkColor(RGB(255, 255, 255));
  CString title;
  if (CWnd* top = view->GetTopLevelParent()) top->GetWindowText(title);
  CRect head(75, 15, (horz - 150) / 2, 100);
  dc->DrawText(title, &head, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
  CString fmt, number;
  fmt.LoadString(47021);
  number.Format(fmt, page, maxPage);
  dc->DrawText(number, &head, DT_RIGHT | DT_SINGLELINE | DT_VCENTER);
  CRect foot(75, (vert - 100) / 2, (horz - 150) / 2, vert / 2);
  const CString time = FormatPrintTime(CTime::GetCurrentTime());
  CRect measured = foot;
  dc->DrawText(time, &measured, DT_RIGHT | DT_SINGLELINE | DT_CALCRECT);
  if (measured.Height() > foot.Height()) foot.top = foot.bottom - measured.Height();
  dc->DrawText(time, &foot, DT_RIGHT | DT_SINGLELINE | DT_VCENTER);
  dc->SetBkColor(oldBack);
  if (oldFont != nullptr) dc->SelectObject(oldFont);
}

}  // namespace

int CPageViewWnd::ComputePrintScale(int horz, int vert, int width, int height) {
  if (width <= 0 || height <= 0) return 1;
  const int scale = horz / width > vert / height ? (vert - 400) / height : (horz - 300) / width;
  return scale < 1 ? 1 : scale;
}

void CPageViewWnd::OnPrint(CDC* dc, int type, int mode, CPrintInfo* info) {
  if (dc == nullptr) return;
  const int page = info != nullptr ? (int)info->m_nCurPage : 0;
  const BOOL preview = info != nullptr ? info->m_bPreview : FALSE;
  const int maxPage = info != nullptr ? (int)info->GetMaxPage() : 0;
  if (IsZoomed()) type = 3;
  const int saved = dc->SaveDC();
  // The page is placed on the paper here, whatever mapping the caller left.
  dc->SetViewportOrg(0, 0);
  if (type == 3)
    PrintActivePane(dc, mode, page, maxPage, preview);
  else
    PrintPage(dc, mode, page, maxPage);
  dc->RestoreDC(saved);
}

void CPageViewWnd::PrintPage(CDC* dc, int mode, int page, int maxPage) {
  if (dc == nullptr || m_hWnd == nullptr) return;
  CRect client;
  GetClientRect(&client);
  const int w = std::max(1, client.Width()), h = std::max(1, client.Height());
  const PrintPlace at = PlaceOnPaper(dc, mode, w, h);
  if (maxPage != 0) DrawHeaderFooter(this, dc, w, h, page, maxPage);
  dc->SetMapMode(MM_ISOTROPIC);
  dc->SetWindowExt(w, h);
  dc->SetViewportExt(at.scale * w, at.scale * h);
  dc->OffsetViewportOrg(at.x, at.y);
  // The split window's bars show wherever no cell covers them.
  if (CPageSplitWnd* split = GetActiveSplitWnd(); split != nullptr && split->m_hWnd != nullptr) {
    CRect rc;
    split->GetWindowRect(&rc);
    ScreenToClient(&rc);
    dc->FillSolidRect(&rc, ::GetSysColor(COLOR_BTNFACE));
  }
  PaintBackground(dc);
  if (CTabBarWnd* bar = GetPageTabBar(); bar != nullptr && bar->m_hWnd != nullptr && bar->IsWindowVisible()) {
    CRect rc;
    bar->GetWindowRect(&rc);
    ScreenToClient(&rc);
    dc->OffsetViewportOrg(at.scale * rc.left, at.scale * rc.top);
    bar->Print(dc, at.scale);
    dc->OffsetViewportOrg(-at.scale * rc.left, -at.scale * rc.top);
  }
  CColorScheme* scheme = GetPaintHost()->GetColorScheme(this);
  for (int i = 0; i < GetPaneCount(); ++i) {
    CPaneFrame* frame = GetPaneFrame(i);
    if (frame == nullptr || frame->m_hWnd == nullptr) continue;
    CRect rc;
    frame->GetWindowRect(&rc);
    ScreenToClient(&rc);
    const COLORREF edge = scheme != nullptr ? scheme->GetColor(frame == GetActivePaneFrame() ? 1 : 2) : RGB(128, 128, 128);
    dc->Draw3dRect(&rc, edge, edge);
    frame->PrintFrame(dc, at.scale, at.scale * rc.left, at.scale * rc.top);
    CPaneWnd* pane = frame->GetActivePane();
    if (pane == nullptr || pane->m_hWnd == nullptr || frame->IsShowingNotice()) continue;
    CRect pr;
    pane->GetWindowRect(&pr);
    ScreenToClient(&pr);
    dc->OffsetViewportOrg(at.scale * pr.left, at.scale * pr.top);
    pane->Paint(dc, at.scale);
    dc->OffsetViewportOrg(-at.scale * pr.left, -at.scale * pr.top);
  }
  dc->OffsetViewportOrg(-at.x, -at.y);
}

void CPageViewWnd::PrintActivePane(CDC* dc, int mode, int page, int maxPage, BOOL preview) {
  CPaneFrame* frame = GetActivePaneFrame();
  if (dc == nullptr || frame == nullptr || frame->m_hWnd == nullptr) return;
  CRect cell;
  frame->GetWindowRect(&cell);
  ScreenToClient(&cell);
  const int w = std::max(1, cell.Width()), h = std::max(1, cell.Height());
  const PrintPlace at = PlaceOnPaper(dc, mode, w, h);
  CPaneWnd* pane = frame->GetActivePane();
  int scale = at.scale;
  if (maxPage != 0 && pane != nullptr) {
    int own = 0;
    if (pane->GetPrintScale(&own) && own > 0) scale = own;
  }
  if (maxPage != 0) DrawHeaderFooter(this, dc, w, h, page, maxPage);
  dc->SetMapMode(MM_ISOTROPIC);
  dc->SetWindowExt(w, h);
  dc->SetViewportExt(w * scale, h * scale);
  dc->OffsetViewportOrg(at.x, at.y);
  CPaneModeSet* set = frame->GetActiveModeSet();
  if (set != nullptr && pane != nullptr && pane->m_hWnd != nullptr) {
    const int paneMode = set->GetMode();
    if (!preview && paneMode == kModeNews) {
      if (maxPage != 0)
        pane->PrintOwnContent(dc, scale);
      else
        pane->Paint(dc, scale);
    } else if (paneMode == kModeQuote && maxPage == 0) {
      pane->Paint(dc, scale);
    } else {
      pane->PrintPage(dc, scale, page, cell, cell.left, cell.top);
    }
  }
  dc->OffsetViewportOrg(-at.x, -at.y);
}
