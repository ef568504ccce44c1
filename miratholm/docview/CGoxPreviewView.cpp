/*
 * Draws a view's pages through a printer DC, copies the drawn page into a bitmap and shows that
 * bitmap scaled to the screen. Open prepares the job, renders the first page and sets the zoom.
 * After that GoToPage renders again, while zooming and scrolling only repaint the stored bitmap.
 * Page size, zoom state and m_scroll are shared by layout, scroll bars and painting, and
 * UpdateScrollBars brings m_scroll back into range. Closing destroys the window, which ends the
 * job and deletes the object, so no member may be touched after Close.
 */
#include "miratholm/common/text/StringUtil.h"
#include "miratholm/docview/CGoxPreviewView.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/docview/CChildViewWnd.h"
#include "miratholm/docview/CGoxPrintDialog.h"
#include "miratholm/docview/CgoxView.h"
#include "platform/gdi/surface.h"
#include "platform/mfc/afxmsg.h"
#include "platform/win32/pathmap.h"

namespace {

constexpr UINT kStrFirstZoom = 47001;
constexpr UINT kStrPrint = 47050;
constexpr UINT kStrClose = 47051;
constexpr UINT kStrSettings = 47052;
constexpr UINT kStrPrevPage = 47053;
constexpr UINT kStrNextPage = 47073;
constexpr UINT kBitmapButtons = 1006;
constexpr UINT kMagnifierCursor = 30978;
constexpr int kMargin = 8;

// The scale of each zoom state.
constexpr struct {
  // Index 0 is 50 % and the steps rise to 500 % at index 8. 25 % sits at index 9, so code that
  // walks the states by size must treat 9 as coming before 0.
  int num, den;
} kScales[CGoxPreviewView::kStates] = {{5, 10},  {75, 100}, {1, 1}, {125, 100}, {15, 10},
                                       {2, 1},   {3, 1},    {4, 1}, {5, 1},     {25, 100}};

}  // namespace

BEGIN_MESSAGE_MAP(CGoxPreviewView, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
  ON_WM_LBUTTONDOWN()
  ON_WM_RBUTTONDOWN()
  ON_WM_SETCURSOR()
  ON_WM_VSCROLL()
  ON_WM_HSCROLL()
END_MESSAGE_MAP()

CGoxPreviewView::CGoxPreviewView(CgoxView* pView) : m_pView(pView) { IncModalDialogDepth(); }

// The DC handle came from the print dialog in m_info, so it is detached to keep CDC's destructor
// from deleting it. rmdir removes only an empty folder, which is why RenderPage unlinks its file.
// The decrement pairs with the constructor's increment.
CGoxPreviewView::~CGoxPreviewView() {
  if (m_printer.GetSafeHdc() != nullptr) m_printer.Detach();
  if (!m_strTempDir.empty()) ::rmdir(m_strTempDir.c_str());
  DecModalDialogDepth();
}

BOOL CGoxPreviewView::Open(CWnd* pParent) {
  if (m_pView == nullptr || pParent == nullptr) return FALSE;
  m_info.m_bPreview = TRUE;
  if (!m_pView->OnPreparePrinting(&m_info) || m_info.m_pPD->GetPrinterDC() == nullptr) return FALSE;
  m_printer.Attach(m_info.m_pPD->GetPrinterDC());
  m_printer.m_bPrinting = TRUE;
  m_pView->OnBeginPrinting(&m_printer, &m_info);
  // Set right after OnBeginPrinting, so that OnDestroy calls OnEndPrinting only for a job that
  // began.
  m_bPrinting = TRUE;
  const CPrintDialog* pd = m_info.m_pPD;
  m_nFirstPage = std::max<int>(1, pd->m_pd.nMinPage);
  // A range of 0 to 0 becomes 1 to 1, and a maximum of 65535 is cut to 32767. The last page is
  // never below the first, which std::clamp in GoToPage requires.
  m_nLastPage = std::max<int>(m_nFirstPage, std::min<int>(pd->m_pd.nMaxPage, 0x7FFF));
  m_nCurPage = m_nFirstPage;
  // Pages are drawn through a print job whose file is never finished.
  std::string tmpl = std::string(getenv("TMPDIR") && *getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp") + "/preview-XXXXXX";
  // mkdtemp writes the generated name into tmpl itself, so it needs a writable buffer.
  // m_strTempDir is set only once the folder exists; until then the destructor removes nothing.
  if (::mkdtemp(tmpl.data()) == nullptr) return FALSE;
  m_strTempDir = tmpl;
  CRect rc;
  pParent->GetClientRect(&rc);
  if (!CreateEx(0, nullptr, "Preview", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL, rc, pParent, 0))
    return FALSE;
  RenderPage(m_nCurPage);
  SetZoomState(0);
  BringWindowToTop();
  return TRUE;
}

void CGoxPreviewView::Close() { DestroyWindow(); }

// However the window goes (closed, or with its owner frame), the job ends and the view lets go.
void CGoxPreviewView::OnDestroy() {
  if (m_bPrinting && m_pView != nullptr) m_pView->OnEndPrinting(&m_printer, &m_info);
  m_bPrinting = FALSE;
  if (m_pView != nullptr) m_pView->EndPrintPreview(this);
  m_pView = nullptr;
  CWnd::OnDestroy();
}

// Runs as the last step of DestroyWindow. The object therefore has to be created with new, and a
// method that calls Close must first copy what it still needs, as Print and Settings do.
void CGoxPreviewView::PostNcDestroy() { delete this; }

int CGoxPreviewView::OnCreate(LPCREATESTRUCT lpcs) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  if (!m_zoom.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, CRect(4, 4, 104, 154), this, kZoomCombo))
    return -1;
  // Rows are not states: ComboIndexOfState(0) is 1, so the opening 50 % is the second row, and row
  // 0 belongs to state 9.
  for (int i = 0; i < kStates; ++i) m_zoom.AddString(LoadResString(kStrFirstZoom + i));
  m_zoom.SetCurSel(ComboIndexOfState(0));
  const struct {
    CGoxIconButton* button;
    UINT id, caption;
    int image, x, width;
  } buttons[] = {{&m_print, kPrint, kStrPrint, 0, 112, 64},
                 {&m_close, kClose, kStrClose, -1, 180, 56},
                 {&m_settings, kSettings, kStrSettings, 2, 244, 100},
                 {&m_prev, kPrevPage, kStrPrevPage, -1, 352, 72},
                 {&m_next, kNextPage, kStrNextPage, -1, 428, 72}};
  for (const auto& b : buttons) {
    if (!b.button->Create(b.caption ? LoadResString(b.caption) : CString(), WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | BS_PUSHBUTTON,
                          CRect(b.x, 3, b.x + b.width, kToolHeight - 3), this, b.id))
      return -1;
    if (b.image >= 0) b.button->SetBitmap(kBitmapButtons, 16, 16, b.image, RGB(192, 192, 192));
    b.button->SetDisplayStyle(b.caption ? 1 : 2, FALSE);
  }
  if (CFont* font = GetParent() ? GetParent()->GetFont() : nullptr) {
    m_zoom.SetFont(font);
    for (const auto& b : buttons) b.button->SetFont(font);
  }
  m_close.SetNoFocus(FALSE);
  m_hMagnifier = ::LoadCursorA(nullptr, MAKEINTRESOURCEA(kMagnifierCursor));
  return 0;
}

// ---- Pages ----

BOOL CGoxPreviewView::RenderPage(int nPage) {
  // Runs a whole print job for one page: start, let the view draw, copy the pixels, abort.
  // m_nPageWidth and m_nPageHeight change only after a full copy.
  if (m_printer.GetSafeHdc() == nullptr) return FALSE;
  const std::string out = m_strTempDir + "/page.pdf";
  const std::string winOut = WinPathFromPosix(out);
  DOCINFOA doc{sizeof(doc), "Preview", winOut.c_str(), nullptr, 0};
  if (m_printer.StartDoc(&doc) <= 0) return FALSE;
  m_info.m_nCurPage = nPage;
  m_info.m_rectDraw.SetRect(0, 0, m_printer.GetDeviceCaps(HORZRES), m_printer.GetDeviceCaps(VERTRES));
  m_pView->OnPrepareDC(&m_printer, &m_info);
  BOOL ok = m_printer.StartPage() > 0;
  if (ok) {
    const int saved = m_printer.SaveDC();
    m_pView->OnPrint(&m_printer, &m_info);
    m_printer.RestoreDC(saved);
    const GdiSurface* drawn = GdiGetDCSurface(m_printer.GetSafeHdc());
    ok = drawn != nullptr && drawn->Width() > 0 && drawn->Height() > 0;
    if (ok) {
      m_page.DeleteObject();
      CClientDC screen(nullptr);
      ok = m_page.CreateCompatibleBitmap(&screen, drawn->Width(), drawn->Height());
      GdiSurface* copy = ok ? GdiGetBitmapSurface(static_cast<HBITMAP>(m_page.GetSafeHandle())) : nullptr;
      ok = copy != nullptr && copy->Width() == drawn->Width() && copy->Height() == drawn->Height();
      // Copying row by row means the two surfaces need not share a stride. A pixel takes 4 bytes,
      // so a row of 4960 pixels moves 19840.
      for (int y = 0; ok && y < drawn->Height(); ++y)
        std::memcpy(copy->Row(y), drawn->Row(y), sizeof(uint32_t) * static_cast<size_t>(drawn->Width()));
      if (ok) {
        m_nPageWidth = drawn->Width();
        m_nPageHeight = drawn->Height();
      }
    }
  }
  // The job is dropped even when drawing succeeded, since only the copied pixels are wanted. The
  // file is then unlinked so that the temporary folder can be removed later.
  m_printer.AbortDoc();
  ::unlink(out.c_str());
  return ok;
}

const GdiSurface* CGoxPreviewView::GetPageSurface() const {
  return m_page.GetSafeHandle() ? GdiGetBitmapSurface(static_cast<HBITMAP>(m_page.GetSafeHandle())) : nullptr;
}

void CGoxPreviewView::GoToPage(int nPage) {
  nPage = std::clamp(nPage, m_nFirstPage, m_nLastPage);
  if (nPage == m_nCurPage) return;
  m_nCurPage = nPage;
  RenderPage(m_nCurPage);
  m_scroll = CPoint(0, 0);
  UpdateScrollBars();
  UpdatePageButtons();
  Invalidate();
}

void CGoxPreviewView::UpdatePageButtons() {
  if (m_prev.m_hWnd) m_prev.EnableWindow(m_nCurPage > m_nFirstPage);
  if (m_next.m_hWnd) m_next.EnableWindow(m_nCurPage < m_nLastPage);
}

// ---- Zoom and layout ----

int CGoxPreviewView::ScaledWidth(int nState) const {
  CClientDC screen(nullptr);
  const int screenDpi = std::max(1, screen.GetDeviceCaps(LOGPIXELSX));
  const int printerDpi = m_printer.GetSafeHdc() ? std::max(1, m_printer.GetDeviceCaps(LOGPIXELSX)) : screenDpi;
  const auto& s = kScales[std::clamp(nState, 0, kStates - 1)];
  // Printer pixels become screen pixels through the two resolutions, then the zoom applies. A page
  // 4960 pixels wide at 600 dpi on a 96 dpi screen gives 4960 * 96 * 5 / (600 * 10) = 396 in state
  // 0. Widening to long long guards the product against overflow, and dividing last leaves a
  // single truncation.
  return static_cast<int>(static_cast<long long>(m_nPageWidth) * screenDpi * s.num / (printerDpi * s.den));
}

CSize CGoxPreviewView::ScaledPageSize() const {
  CClientDC screen(nullptr);
  const int dpiX = std::max(1, screen.GetDeviceCaps(LOGPIXELSX)), dpiY = std::max(1, screen.GetDeviceCaps(LOGPIXELSY));
  const int pX = m_printer.GetSafeHdc() ? std::max(1, m_printer.GetDeviceCaps(LOGPIXELSX)) : dpiX;
  const int pY = m_printer.GetSafeHdc() ? std::max(1, m_printer.GetDeviceCaps(LOGPIXELSY)) : dpiY;
  const auto& s = kScales[m_nZoomState];
  return CSize(static_cast<int>(static_cast<long long>(m_nPageWidth) * dpiX * s.num / (pX * s.den)),
               static_cast<int>(static_cast<long long>(m_nPageHeight) * dpiY * s.num / (pY * s.den)));
}

CRect CGoxPreviewView::GetPageRect() const {
  CRect client;
  GetClientRect(&client);
  const CSize size = ScaledPageSize();
  CRect page(kMargin, kMargin, size.cx + kMargin + 3, size.cy + kMargin + 3);
  // The whole page is centred in the space below the strip, less the margins. A 396 x 561 page in
  // an 800 x 630 client has 784 x 584 available, moves by 193 and 10, and ends with its corner at
  // 201, 48. A page larger than the space is not moved and stays at the margin.
  if (m_nZoomState == 0) {
    const int w = client.Width() - 2 * kMargin, h = client.Height() - kToolHeight - 2 * kMargin;
    page.OffsetRect(std::max(0, (w - size.cx) / 2 - 1), std::max(0, (h - size.cy) / 2 - 1));
  } else {
    page.OffsetRect(-m_scroll.x, -m_scroll.y);
  }
  page.OffsetRect(0, kToolHeight);
  page.right = page.left + size.cx;
  page.bottom = page.top + size.cy;
  return page;
}

// A scrolled page's rectangle can reach up behind the tool strip, so points there are excluded by
// height.
BOOL CGoxPreviewView::HitsPage(CPoint pt) const { return pt.y >= kToolHeight && GetPageRect().PtInRect(pt); }

void CGoxPreviewView::SetZoomState(int nState) {
  nState = std::clamp(nState, 0, kStates - 1);
  m_nZoomState = nState;
  m_scroll = CPoint(0, 0);
  if (m_zoom.m_hWnd) m_zoom.SetCurSel(ComboIndexOfState(nState));
  UpdateScrollBars();
  UpdatePageButtons();
  if (m_hWnd) Invalidate();
}

void CGoxPreviewView::ZoomIn() {
  if (m_nZoomState == 8) return;
  // State 9 is smaller than state 0, so zooming in from it goes to 0; ZoomOut makes the reverse
  // jump.
  SetZoomState(m_nZoomState == 9 ? 0 : m_nZoomState + 1);
}

void CGoxPreviewView::ZoomOut() {
  if (m_nZoomState == 9) return;
  SetZoomState(m_nZoomState == 0 ? 9 : m_nZoomState - 1);
}

void CGoxPreviewView::UpdateScrollBars() {
  if (m_hWnd == nullptr) return;
  CRect client;
  GetClientRect(&client);
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  // Here the vertical bar counts pages, not pixels: a 12-page job gets the range 1 to 12 with a
  // thumb of one page, and a single page hides the bar.
  if (m_nZoomState == 0) {
    ShowScrollBar(SB_HORZ, FALSE);
    const BOOL pages = m_nLastPage > m_nFirstPage;
    ShowScrollBar(SB_VERT, pages);
    if (pages) {
      si.nMin = m_nFirstPage;
      si.nMax = m_nLastPage;
      si.nPage = 1;
      si.nPos = m_nCurPage;
      SetScrollInfo(SB_VERT, &si);
    }
    return;
  }
  const CSize size = ScaledPageSize();
  const int viewW = std::max(1, client.Width()), viewH = std::max(1, client.Height() - kToolHeight);
  const int totalW = size.cx + 2 * kMargin, totalH = size.cy + 2 * kMargin;
  // The scroll handlers may leave m_scroll outside the page. It is limited here to the total less
  // the visible size, or to 0 when everything fits.
  m_scroll.x = std::clamp<int>(m_scroll.x, 0, std::max(0, totalW - viewW));
  m_scroll.y = std::clamp<int>(m_scroll.y, 0, std::max(0, totalH - viewH));
  ShowScrollBar(SB_HORZ, totalW > viewW);
  ShowScrollBar(SB_VERT, totalH > viewH);
  si.nMin = 0;
  // The largest position a scroll bar reaches is nMax - nPage + 1. A total of 1000 in a view of
  // 600 gives 999 - 600 + 1 = 400, the same limit as the clamp above.
  si.nMax = totalW - 1;
  si.nPage = static_cast<UINT>(viewW);
  si.nPos = m_scroll.x;
  SetScrollInfo(SB_HORZ, &si);
  si.nMax = totalH - 1;
  si.nPage = static_cast<UINT>(viewH);
  si.nPos = m_scroll.y;
  SetScrollInfo(SB_VERT, &si);
}

// ---- Painting and input ----

BOOL CGoxPreviewView::OnEraseBkgnd(CDC*) { return TRUE; }

// Fills the strip and the area below it, together the whole client area, which is why OnEraseBkgnd
// can simply report the erasing as done.
void CGoxPreviewView::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  CRect strip = client;
  strip.bottom = kToolHeight;
  dc.FillSolidRect(&strip, ::GetSysColor(COLOR_BTNFACE));
  CRect area = client;
  area.top = kToolHeight;
  dc.FillSolidRect(&area, ::GetSysColor(COLOR_APPWORKSPACE));
  // Separators beside the print, print-settings and close buttons.
  CPen pen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
  CPen* oldPen = dc.SelectObject(&pen);
  for (int x : {110, 178, 240, 346}) {
    dc.MoveTo(x, 5);
    dc.LineTo(x, 25);
  }
  dc.SelectObject(oldPen);
  if (m_page.GetSafeHandle() == nullptr) return;
  const CRect page = GetPageRect();
  CRect shadow = page;
  shadow.OffsetRect(3, 3);
  // Keeps a scrolled page and its shadow from being painted over the tool strip.
  dc.IntersectClipRect(&area);
  dc.FillSolidRect(&shadow, RGB(0, 0, 0));
  CDC mem;
  mem.CreateCompatibleDC(&dc);
  CBitmap* old = mem.SelectObject(&m_page);
  dc.SetStretchBltMode(HALFTONE);
  dc.StretchBlt(page.left, page.top, page.Width(), page.Height(), &mem, 0, 0, m_nPageWidth, m_nPageHeight, SRCCOPY);
  mem.SelectObject(old);
  CBrush frame(RGB(0, 0, 0));
  dc.FrameRect(&page, &frame);
}

void CGoxPreviewView::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  UpdateScrollBars();
  Invalidate();
}

void CGoxPreviewView::OnLButtonDown(UINT, CPoint pt) {
  if (HitsPage(pt)) ZoomIn();
}

void CGoxPreviewView::OnRButtonDown(UINT, CPoint pt) {
  if (HitsPage(pt)) ZoomOut();
}

BOOL CGoxPreviewView::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
  if (nHitTest != HTCLIENT) return CWnd::OnSetCursor(pWnd, nHitTest, message);
  CPoint pt;
  ::GetCursorPos(&pt);
  ScreenToClient(&pt);
  HCURSOR cursor = (HitsPage(pt) && ShowsMagnifier(m_nZoomState) && m_hMagnifier) ? m_hMagnifier : ::LoadCursorA(nullptr, IDC_ARROW);
  ::SetCursor(cursor);
  return TRUE;
}

void CGoxPreviewView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*) {
  if (m_nZoomState == 0) {
    int page = m_nCurPage;
    // A page-sized step is a tenth of the range, rounded up: 25 pages give (24 + 9) / 10 = 3, and
    // a single page still gives 1.
    const int step = std::max(1, (m_nLastPage - m_nFirstPage + 9) / 10);
    switch (nSBCode) {
      case SB_LINEUP: --page; break;
      case SB_LINEDOWN: ++page; break;
      case SB_PAGEUP: page -= step; break;
      case SB_PAGEDOWN: page += step; break;
      case SB_THUMBTRACK: case SB_THUMBPOSITION: page = static_cast<int>(nPos); break;
      case SB_TOP: page = m_nFirstPage; break;
      case SB_BOTTOM: page = m_nLastPage; break;
      default: return;
    }
    GoToPage(page);
    // GoToPage returns early when the page does not change, so the bar is set again here to put
    // the thumb back on the current page.
    UpdateScrollBars();
    return;
  }
  CRect client;
  GetClientRect(&client);
  const int view = client.Height() - kToolHeight;
  switch (nSBCode) {
    case SB_LINEUP: m_scroll.y -= view / 10; break;
    case SB_LINEDOWN: m_scroll.y += view / 10; break;
    case SB_PAGEUP: m_scroll.y -= view; break;
    case SB_PAGEDOWN: m_scroll.y += view; break;
    case SB_THUMBTRACK: case SB_THUMBPOSITION: m_scroll.y = static_cast<int>(nPos); break;
    case SB_TOP: m_scroll.y = 0; break;
    // A value far past the end is enough, as UpdateScrollBars cuts it to the lowest valid
    // position.
    case SB_BOTTOM: m_scroll.y = 1 << 20; break;
    default: return;
  }
  UpdateScrollBars();
  Invalidate();
}

void CGoxPreviewView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar*) {
  if (m_nZoomState == 0) return;
  CRect client;
  GetClientRect(&client);
  const int view = client.Width();
  switch (nSBCode) {
    case SB_LINELEFT: m_scroll.x -= view / 10; break;
    case SB_LINERIGHT: m_scroll.x += view / 10; break;
    case SB_PAGELEFT: m_scroll.x -= view; break;
    case SB_PAGERIGHT: m_scroll.x += view; break;
    case SB_THUMBTRACK: case SB_THUMBPOSITION: m_scroll.x = static_cast<int>(nPos); break;
    default: return;
  }
  UpdateScrollBars();
  Invalidate();
}

void CGoxPreviewView::Print() {
  CgoxView* view = m_pView;
  CWnd* owner = view ? FindOwnerFrame(view) : nullptr;
  // The frame is preferred and the view's own window is the fallback. Both are looked up before
  // Close, which deletes this object.
  const HWND target = owner && owner->m_hWnd ? owner->m_hWnd : view ? view->m_hWnd : nullptr;
  Close();
  // The preview no longer counts as a dialog: the print dialog may open.
  if (target != nullptr && ::IsWindow(target)) ::SendMessage(target, WM_COMMAND, ID_FILE_PRINT, 0);
}

void CGoxPreviewView::Settings() {
  CgoxView* view = m_pView;
  if (view == nullptr) return;
  CGoxPrintDialog dlg(FALSE, TRUE, PD_NOSELECTION | PD_NOPAGENUMS | PD_USEDEVMODECOPIESANDCOLLATE | PD_HIDEPRINTTOFILE, this);
  dlg.m_pd.nMinPage = 1;
  dlg.m_pd.nMaxPage = 0xFFFF;
  dlg.m_pd.nFromPage = 1;
  dlg.m_pd.nToPage = 1;
  dlg.m_pd.Flags &= ~static_cast<DWORD>(PD_NOSELECTION);
  if (view->IsActivePageZoomed()) {
    view->SetPrintArea(3);
    dlg.m_pd.Flags |= PD_NOPAGENUMS;
    dlg.m_bAllRangeEnabled = FALSE;
  }
  view->ApplyPrintArea(&dlg, view->GetPrintArea());
  view->SetupPrintDialog(dlg);
  if (dlg.DoModal() != IDOK) return;
  SetDefaultPrinterOrientation(dlg.m_nOrientation);
  // The dialog's flags become the view's print area: 2 for page numbers, 3 for the selection, 1
  // for everything.
  view->SetPrintArea((dlg.m_pd.Flags & PD_PAGENUMS) ? 2 : (dlg.m_pd.Flags & PD_SELECTION) ? 3 : 1);
  // A news pane prints itself at once; the preview then closes as its close button closes it.
  if (view->PrintNewsPaneDirect(TRUE, &dlg)) {
    // Posted rather than called, so Settings and the OnCommand above it have returned before the
    // close is handled.
    PostMessage(WM_COMMAND, MAKEWPARAM(kClose, BN_CLICKED), reinterpret_cast<LPARAM>(m_close.GetSafeHwnd()));
    return;
  }
  // The preview is made again for the new settings once this one is gone.
  const HWND target = view->m_hWnd;
  Close();
  if (::IsWindow(target)) ::PostMessage(target, WM_COMMAND, 6007, 0);
}

BOOL CGoxPreviewView::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam), code = HIWORD(wParam);
  switch (id) {
    case kZoomCombo:
      if (code == CBN_SELENDOK || code == CBN_SELCHANGE) SetZoomState(StateOfComboIndex(m_zoom.GetCurSel()));
      return TRUE;
    // Printing, closing and accepted settings can delete this object, so these cases return a
    // constant without reading a member.
    case kPrint:
      Print();
      return TRUE;
    case kClose:
      Close();
      return TRUE;
    case kSettings:
      Settings();
      return TRUE;
    case kPrevPage:
      GoToPage(m_nCurPage - 1);
      return TRUE;
    case kNextPage:
      GoToPage(m_nCurPage + 1);
      return TRUE;
    default:
      return CWnd::OnCommand(wParam, lParam);
  }
}
