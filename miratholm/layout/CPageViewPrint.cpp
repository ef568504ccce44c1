// Printing of the page view: the whole page or the active pane, scaled to the paper.
#include <algorithm>
#include <cmath>
#include <functional>

#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/style/PrintHeader.h"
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

// Draws what paint draws of a width x height area fitted to the paper, less its margins (300
// device units across, 400 down), so that a page fills the paper's width or height whatever the
// two sizes, and one larger than the paper is made smaller. Modes 1 and 2 put the area 200 units
// down, centred across; others at the paper's corner. paint draws the area at the given whole
// scale from the area's corner; on a printer the DC's device scale makes up the fraction between
// that scale and the fit, so that the page is drawn into the printed page itself (its text stays
// text); anywhere else it is drawn into a picture that is shrunk onto the DC.
void PaintFitted(CDC* dc, int mode, int width, int height, const std::function<void(CDC*, int)>& paint) {
  const int horz = dc->GetDeviceCaps(HORZRES), vert = dc->GetDeviceCaps(VERTRES);
  const double fit = CPageViewWnd::ComputePrintFit(horz, vert, width, height);
  int scale = std::max(1, static_cast<int>(std::ceil(fit - 1e-9)));
  const int outW = std::max(1, static_cast<int>(std::lround(width * fit)));
  const int outH = std::max(1, static_cast<int>(std::lround(height * fit)));
  const int x = mode == 1 || mode == 2 ? (horz - outW) / 2 : 0, y = mode == 1 || mode == 2 ? 200 : 0;
  if (dc->GetDeviceCaps(TECHNOLOGY) == DT_RASPRINTER) {
    const int saved = dc->SaveDC();
    GdiSetDCDeviceOrigin(dc->GetSafeHdc(), x, y);
    GdiSetDCDeviceScale(dc->GetSafeHdc(), fit / scale);
    dc->SetMapMode(MM_ISOTROPIC);
    dc->SetWindowExt(width, height);
    dc->SetViewportExt(width * scale, height * scale);
    dc->SetWindowOrg(0, 0);
    dc->SetViewportOrg(0, 0);
    dc->IntersectClipRect(0, 0, width, height);
    paint(dc, scale);
    GdiSetDCDeviceScale(dc->GetSafeHdc(), 1);
    GdiSetDCDeviceOrigin(dc->GetSafeHdc(), 0, 0);
    dc->RestoreDC(saved);
    return;
  }
  // The largest picture a page is drawn into before it goes onto the DC (16 million pixels).
  constexpr long long kMaxPicturePixels = 16LL << 20;
  while (scale > 1 && static_cast<long long>(width) * scale * height * scale > kMaxPicturePixels) --scale;
  CDC picture;
  CBitmap bitmap;
  if (!picture.CreateCompatibleDC(dc) || !bitmap.CreateCompatibleBitmap(dc, width * scale, height * scale)) return;
  CBitmap* old = picture.SelectObject(&bitmap);
  picture.FillSolidRect(0, 0, width * scale, height * scale, RGB(255, 255, 255));
  picture.SetMapMode(MM_ISOTROPIC);
  picture.SetWindowExt(width, height);
  picture.SetViewportExt(width * scale, height * scale);
  paint(&picture, scale);
  picture.SetMapMode(MM_TEXT);
  picture.SetViewportOrg(0, 0);
  const int saved = dc->SaveDC();
  dc->SetMapMode(MM_TEXT);
  dc->SetViewportOrg(0, 0);
  dc->SetWindowOrg(0, 0);
  dc->SetStretchBltMode(HALFTONE);
  dc->StretchBlt(x, y, outW, outH, &picture, 0, 0, width * scale, height * scale, SRCCOPY);
  dc->RestoreDC(saved);
  picture.SelectObject(old);
}

// The main frame's title and the page number above, the time below.
void DrawHeaderFooter(CWnd* view, CDC* dc, int page, int maxPage) {
  CString title;
  if (CWnd* top = view->GetTopLevelParent()) top->GetWindowText(title);
  DrawPrintHeaderFooter(view, dc, title, page, maxPage, PrintTimeText(CTime::GetCurrentTime()));
}

}  // namespace

double CPageViewWnd::ComputePrintFit(int horz, int vert, int width, int height) {
  if (width <= 0 || height <= 0) return 1;
  const double across = (horz - 300.0) / width, down = (vert - 400.0) / height;
  return std::max(1.0 / 64, std::min(across, down));
}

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
  if (maxPage != 0) DrawHeaderFooter(this, dc, page, maxPage);
  PaintFitted(dc, mode, w, h, [&](CDC* pic, int scale) {
    // The split window's bars show wherever no cell covers them.
    if (CPageSplitWnd* split = GetActiveSplitWnd(); split != nullptr && split->m_hWnd != nullptr) {
      CRect rc;
      split->GetWindowRect(&rc);
      ScreenToClient(&rc);
      pic->FillSolidRect(&rc, ::GetSysColor(COLOR_BTNFACE));
    }
    PaintBackground(pic);
    if (CTabBarWnd* bar = GetPageTabBar(); bar != nullptr && bar->m_hWnd != nullptr && bar->IsWindowVisible()) {
      CRect rc;
      bar->GetWindowRect(&rc);
      ScreenToClient(&rc);
      pic->OffsetViewportOrg(scale * rc.left, scale * rc.top);
      bar->Print(pic, scale);
      pic->OffsetViewportOrg(-scale * rc.left, -scale * rc.top);
    }
    CColorScheme* scheme = GetPaintHost()->GetColorScheme(this);
    for (int i = 0; i < GetPaneCount(); ++i) {
      CPaneFrame* frame = GetPaneFrame(i);
      if (frame == nullptr || frame->m_hWnd == nullptr) continue;
      CRect rc;
      frame->GetWindowRect(&rc);
      ScreenToClient(&rc);
      const COLORREF edge = scheme != nullptr ? scheme->GetColor(frame == GetActivePaneFrame() ? 1 : 2) : RGB(128, 128, 128);
      pic->Draw3dRect(&rc, edge, edge);
      frame->PrintFrame(pic, scale, scale * rc.left, scale * rc.top);
      CPaneWnd* pane = frame->GetActivePane();
      if (pane == nullptr || pane->m_hWnd == nullptr || frame->IsShowingNotice()) continue;
      CRect pr;
      pane->GetWindowRect(&pr);
      ScreenToClient(&pr);
      pic->OffsetViewportOrg(scale * pr.left, scale * pr.top);
      pane->Paint(pic, scale);
      pic->OffsetViewportOrg(-scale * pr.left, -scale * pr.top);
    }
  });
}

void CPageViewWnd::PrintActivePane(CDC* dc, int mode, int page, int maxPage, BOOL preview) {
  CPaneFrame* frame = GetActivePaneFrame();
  if (dc == nullptr || frame == nullptr || frame->m_hWnd == nullptr) return;
  CRect cell;
  frame->GetWindowRect(&cell);
  ScreenToClient(&cell);
  const int w = std::max(1, cell.Width()), h = std::max(1, cell.Height());
  CPaneWnd* pane = frame->GetActivePane();
  int own = 0;
  const bool ownScale = maxPage != 0 && pane != nullptr && pane->GetPrintScale(&own) && own > 0;
  if (maxPage != 0) DrawHeaderFooter(this, dc, page, maxPage);
  auto draw = [&](CDC* on, int scale) {
    CPaneModeSet* set = frame->GetActiveModeSet();
    if (set == nullptr || pane == nullptr || pane->m_hWnd == nullptr) return;
    const int paneMode = set->GetMode();
    if (!preview && paneMode == kModeNews) {
      if (maxPage != 0)
        pane->PrintOwnContent(on, scale);
      else
        pane->Paint(on, scale);
    } else if (paneMode == kModeQuote && maxPage == 0) {
      pane->Paint(on, scale);
    } else {
      pane->PrintPage(on, scale, page, cell, cell.left, cell.top);
    }
  };
  if (!ownScale) {
    PaintFitted(dc, mode, w, h, draw);
    return;
  }
  // A pane that prints at a scale of its own lays out its pages on the paper itself.
  const PrintPlace at = PlaceOnPaper(dc, mode, w, h);
  dc->SetMapMode(MM_ISOTROPIC);
  dc->SetWindowExt(w, h);
  dc->SetViewportExt(w * own, h * own);
  dc->OffsetViewportOrg(at.x, at.y);
  draw(dc, own);
  dc->OffsetViewportOrg(-at.x, -at.y);
}
