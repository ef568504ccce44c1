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

// The origin is worked out from the whole-number scale. Modes 1 and 2 start 200 device units down
// and are centred across: on paper 4800 wide, a picture 1000 wide at scale 4 gets x = (4800 -
// 4000) / 2 = 400. Other modes stay at 0, 0.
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

void PaintFitted(CDC* dc, int mode, int width, int height, const std::function<void(CDC*, int)>& paint) {
  PrintFitted(dc, mode, width, height, paint);
}

// The main frame's title and the page number above, the time below.
void DrawHeaderFooter(CWnd* view, CDC* dc, int page, int maxPage) {
  CString title;
  if (CWnd* top = view->GetTopLevelParent()) top->GetWindowText(title);
  DrawPrintHeaderFooter(view, dc, title, page, maxPage, PrintTimeText(CTime::GetCurrentTime()));
}

}  // namespace

double CPageViewWnd::ComputePrintFit(int horz, int vert, int width, int height) {
  return PrintFit(horz, vert, width, height);
}

// Integer division throughout, so fractions are dropped. 1000x600 on 4800x6600 compares 4 with 11,
// takes the width and gives 4500 / 1000 = 4; 1000x1000 on 4800x3000 compares 4 with 3, takes the
// height and gives 2600 / 1000 = 2. Empty sizes return early, ahead of the divisions.
int CPageViewWnd::ComputePrintScale(int horz, int vert, int width, int height) {
  if (width <= 0 || height <= 0) return 1;
  const int scale = horz / width > vert / height ? (vert - 400) / height : (horz - 300) / width;
  return scale < 1 ? 1 : scale;
}

// Without a CPrintInfo the page and the last page are both 0, which the methods below treat as a
// job of unknown length.
void CPageViewWnd::OnPrint(CDC* dc, int type, int mode, CPrintInfo* info) {
  if (dc == nullptr) return;
  const int page = info != nullptr ? (int)info->m_nCurPage : 0;
  const BOOL preview = info != nullptr ? info->m_bPreview : FALSE;
  const int maxPage = info != nullptr ? (int)info->GetMaxPage() : 0;
  if (IsZoomed()) type = 3;
  // The saved state undoes the origin, mapping mode and extents changed during printing, so the
  // caller gets its device context back as it was.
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
  // At least 1 each way, since the scaling divides by these sizes.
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
      // Children paint from their own 0, 0, so the viewport origin moves to their place in device
      // units: at scale 4 a child at (10, 20) goes to (40, 80). The opposite shift afterwards
      // keeps the offsets from adding up from child to child.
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
      // Colour 1 marks the active cell and colour 2 the others; without a scheme all edges are
      // grey.
      const COLORREF edge = scheme != nullptr ? scheme->GetColor(frame == GetActivePaneFrame() ? 1 : 2) : RGB(128, 128, 128);
      pic->Draw3dRect(&rc, edge, edge);
      frame->PrintFrame(pic, scale, scale * rc.left, scale * rc.top);
      CPaneWnd* pane = frame->GetActivePane();
      // A cell showing a notice has its frame printed but not the pane behind it.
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
  // The pane is asked for a scale only when the last page is known; the order of the tests also
  // keeps a null pane from being called.
  const bool ownScale = maxPage != 0 && pane != nullptr && pane->GetPrintScale(&own) && own > 0;
  if (maxPage != 0) DrawHeaderFooter(this, dc, page, maxPage);
  // Shared by both routes below. It captures locals by reference, so it must not outlive this
  // call.
  auto draw = [&](CDC* on, int scale) {
    CPaneModeSet* set = frame->GetActiveModeSet();
    if (set == nullptr || pane == nullptr || pane->m_hWnd == nullptr) return;
    const int paneMode = set->GetMode();
    // A news pane in preview skips this branch and ends in PrintPage with the other modes.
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
  // The order matters: extents are ignored in the fixed mapping modes, and an isotropic mapping
  // needs its window extent before its viewport extent. With w = 1000 and own = 3, 1000 logical
  // units cover 3000 device units.
  dc->SetMapMode(MM_ISOTROPIC);
  dc->SetWindowExt(w, h);
  dc->SetViewportExt(w * own, h * own);
  dc->OffsetViewportOrg(at.x, at.y);
  draw(dc, own);
  dc->OffsetViewportOrg(-at.x, -at.y);
}
