/*
 * Hosts one child window inside a document frame and routes sizing, commands, typed symbols,
 * printing, preview and picture saving to it. Creation takes the page document from the template's
 * context and records the view in a document-to-view map; the initial update then picks a window
 * class from the document's URL scheme or module. Printing runs as prepare, begin, print, end, and
 * the print-area, direct and preview members set beforehand steer which path prepare takes.
 * Destruction runs the other way: preview, hosted window, map entry, then the document is released
 * to its template.
 */
#include "miratholm/docview/CgoxView.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "clientlibs/goxCommon/goxCommon.h"
#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/docview/CChildViewWnd.h"
#include "miratholm/docview/CGoxImageFileDialog.h"
#include "miratholm/docview/CGoxPreviewView.h"
#include "miratholm/docview/CGoxPrintDialog.h"
#include "miratholm/docview/CPageHostWnd.h"
#include "miratholm/docview/CgoxDoc.h"
#include "miratholm/docview/CgoxDocTemplate.h"
#include "miratholm/docview/DesktopFrame.h"
#include "miratholm/layout/CPageData.h"
#include "platform/gdi/surface.h"
#include "platform/mfc/CFile.h"
#include "platform/mfc/CFileDialog.h"
#include "platform/mfc/CPrintDialog.h"
#include "miratholm/docview/CFixViewWnd.h"
#include "platform/mfc/afxmsg.h"
#include "platform/win32/atomicfile.h"
#include "platform/win32/pathmap.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/CPaneWnd.h"
#include "miratholm/layout/CPaneFrame.h"

IMPLEMENT_DYNCREATE(CgoxView, CView)

namespace {
constexpr UINT kPrintCommand = 6008;
constexpr UINT kSaveBitmapCommand = 6009;
constexpr UINT kPrintPreviewCommand = 6007;
constexpr UINT kIdsPreviewFailed = 61705;
constexpr int kNewsPaneMode = 11;
constexpr char kLastDirectory[] = "LastDirectory";
}  // namespace

// Each print and preview handler is bound to two command ids, the program's own and the
// framework's standard one, so menus built on either reach the same code. The update handlers are
// doubled in the same way.
BEGIN_MESSAGE_MAP(CgoxView, CView)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_SETFOCUS()
  ON_WM_ERASEBKGND()
  ON_MESSAGE(WM_GOX_SETSYMBOL, OnSetSymbol)
  ON_MESSAGE(WM_GOX_SETLIST, OnSetList)
  ON_COMMAND(kPrintCommand, OnPrintCommand)
  ON_COMMAND(kPrintPreviewCommand, OnPrintPreviewCommand)
  ON_COMMAND(ID_FILE_PRINT, OnPrintCommand)
  ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnPrintPreviewCommand)
  ON_COMMAND(kSaveBitmapCommand, OnSaveAsBitmap)
  ON_UPDATE_COMMAND_UI(kPrintCommand, OnUpdatePrint)
  ON_UPDATE_COMMAND_UI(kPrintPreviewCommand, OnUpdatePrint)
  ON_UPDATE_COMMAND_UI(ID_FILE_PRINT, OnUpdatePrint)
  ON_UPDATE_COMMAND_UI(ID_FILE_PRINT_PREVIEW, OnUpdatePrint)
  ON_UPDATE_COMMAND_UI(kSaveBitmapCommand, OnUpdateSaveAsBitmap)
END_MESSAGE_MAP()

namespace {

// Used both when the hosted window is created and when the view is resized; the two places must
// yield the same rectangle or the page would jump on the first resize.
constexpr int kTabInset = 2;
constexpr int kTabStripWidth = 25;
constexpr UINT kHostedId = 1;
constexpr int kMaxPrintFontSize = 32;
// From its 500th navigation on, a web page's window gives way to a fresh one.
constexpr int kMaxHtmlNavigations = 500;
constexpr UINT kIdsNoMemoryDC = 35075;
constexpr UINT kIdsNoBitmap = 35076;
constexpr UINT kIdsBitmapNotWritten = 35080;
constexpr UINT kIdsPrintFileNotWritten = 35097;
constexpr UINT kIdsBitmapFilter = 47257;
// Margins of a page on paper: sides and top/bottom, in printer units.
constexpr int kSideMargin = 150;
constexpr int kTopMargin = 200;

// The page view of a hosted page window; NULL for any other window.
CPageViewWnd* HostedPageView(CWnd* pWnd) {
  auto* pHost = dynamic_cast<CPageHostWnd*>(pWnd);
  return pHost != nullptr ? pHost->GetPageView() : nullptr;
}

// The scale that fits w x h on the paper with its margins (integer, as the pane layout expects).
int PaperScale(int horz, int vert, int w, int h) {
  if (w <= 0 || h <= 0) return 1;
  return horz / w > vert / h ? (vert - 2 * kTopMargin) / h : (horz - 2 * kSideMargin) / w;
}

// The printer's orientation (0 when the DC tells none).
int PrinterOrientation(const CPrintInfo* pInfo) {
  return pInfo != nullptr && pInfo->m_pPD != nullptr ? pInfo->m_pPD->m_nOrientation : 0;
}

// A bottom-up 24-bit BMP file of the picture.
BOOL WriteBmpFile(LPCSTR pszPath, const GdiSurface& pic) {
  const int w = pic.Width(), h = pic.Height();
  // BMP rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes (15 +
  // 3) & ~3 = 16. The padding stays zero because the vector starts out zeroed.
  const uint32_t rowBytes = (static_cast<uint32_t>(w) * 3 + 3) & ~3u;
  const uint32_t imageBytes = rowBytes * static_cast<uint32_t>(h);
  std::vector<uint8_t> file(54 + static_cast<size_t>(imageBytes), 0);
  // Values are stored byte by byte, low byte first, so the file comes out the same whatever the
  // machine's byte order or the alignment of the offset.
  auto put16 = [&file](size_t at, uint32_t v) {
    file[at] = static_cast<uint8_t>(v);
    file[at + 1] = static_cast<uint8_t>(v >> 8);
  };
  auto put32 = [&](size_t at, uint32_t v) {
    put16(at, v & 0xFFFF);
    put16(at + 2, v >> 16);
  };
  file[0] = 'B';
  file[1] = 'M';
  put32(2, static_cast<uint32_t>(file.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(w));
  // A positive height marks the rows as bottom-up, which the row loop below must match.
  put32(22, static_cast<uint32_t>(h));
  put16(26, 1);
  put16(28, 24);
  put32(34, imageBytes);
  put32(38, 2835);  // 72 dots per inch
  put32(42, 2835);
  for (int y = 0; y < h; ++y) {
    const uint32_t* src = pic.Row(y);
    // Source row 0 is the top of the picture and goes last in the file: with h = 10 it lands in
    // file row 9.
    uint8_t* dst = &file[54 + static_cast<size_t>(h - 1 - y) * rowBytes];
    for (int x = 0; x < w; ++x) {
      // The low byte of a source pixel goes first, giving the blue, green, red order of a 24-bit
      // BMP; the top byte of the pixel is dropped.
      dst[3 * x] = static_cast<uint8_t>(src[x]);
      dst[3 * x + 1] = static_cast<uint8_t>(src[x] >> 8);
      dst[3 * x + 2] = static_cast<uint8_t>(src[x] >> 16);
    }
  }
  // Replaced whole: a failed write leaves the old file.
  return AtomicWriteFile(PosixPathFromWin(pszPath), std::string_view(reinterpret_cast<const char*>(file.data()), file.size()),
                         0644) == 0;
}

// One view per document. Entries are added in OnCreate and removed in DetachDocument, and the
// pointers are not owned. There is no lock, so access must stay on the UI thread.
std::map<const CgoxDoc*, CgoxView*>& Views() {
  static std::map<const CgoxDoc*, CgoxView*> views;
  return views;
}

// Holds only classes set explicitly; the built-in default for pages lives in GetSchemeViewClass,
// so an empty map is a valid state.
std::map<int, CRuntimeClass*>& SchemeClasses() {
  static std::map<int, CRuntimeClass*> classes;
  return classes;
}

}  // namespace

CRuntimeClass* GetSchemeViewClass(int nScheme) {
  auto it = SchemeClasses().find(nScheme);
  if (it != SchemeClasses().end()) return it->second;
  return nScheme == kSchemePage ? RUNTIME_CLASS(CPageHostWnd) : nullptr;
}

void SetSchemeViewClass(int nScheme, CRuntimeClass* pClass) {
  // A null class removes the entry instead of storing a null, so that the lookup falls through to
  // the default again.
  if (pClass == nullptr) SchemeClasses().erase(nScheme);
  else SchemeClasses()[nScheme] = pClass;
}

CgoxView* FindGoxView(const CgoxDoc* pDoc) {
  auto it = Views().find(pDoc);
  return it != Views().end() ? it->second : nullptr;
}

CgoxView::CgoxView() = default;

// Repeats the detaching for a view whose window never reached OnDestroy; after a normal OnDestroy
// the document pointer is already null and nothing is found to erase.
CgoxView::~CgoxView() { DetachDocument(); }

void CgoxView::DetachDocument() {
  auto it = Views().find(m_pGoxDoc);
  // The entry is erased only while it still names this view. If a second view has since taken over
  // the same document, its registration must survive the end of the first.
  if (it != Views().end() && it->second == this) Views().erase(it);
  m_pGoxDoc = nullptr;
  m_pTemplate = nullptr;
}

CChildViewWnd* CgoxView::GetChildViewWnd() const { return dynamic_cast<CChildViewWnd*>(m_pHostedWnd); }

BOOL CgoxView::PreCreateWindow(CREATESTRUCT& cs) {
  // Keeps the view's own background painting out of the area the hosted window covers.
  cs.style |= WS_CLIPCHILDREN;
  if (cs.lpszClass == nullptr) {
    // The class has no background brush, in line with OnEraseBkgnd; CS_DBLCLKS is needed for the
    // window to receive double-click messages at all.
    cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(nullptr, IDC_ARROW), nullptr, nullptr);
    if (cs.lpszClass == nullptr) return FALSE;
  }
  if (!CView::PreCreateWindow(cs)) return FALSE;
  // The view has no edge of its own: the page fills the frame.
  cs.dwExStyle &= ~(DWORD)WS_EX_CLIENTEDGE;
  return TRUE;
}

int CgoxView::OnCreate(LPCREATESTRUCT lpcs) {
  if (CView::OnCreate(lpcs) == -1) return -1;
  auto* pContext = static_cast<CCreateContext*>(lpcs->lpCreateParams);
  // The template's type is checked first because the static cast below is valid only for contexts
  // built by a page template. With any other template the view stays without a document, and most
  // methods then do nothing or return a default.
  auto* pTemplate = pContext != nullptr ? dynamic_cast<CgoxDocTemplate*>(pContext->m_pNewDocTemplate) : nullptr;
  if (pTemplate != nullptr) {
    // A page template's contexts carry the page document.
    m_pGoxDoc = static_cast<CGoxCreateContext*>(pContext)->m_pGoxDoc;
    m_pTemplate = pTemplate;
    if (m_pGoxDoc != nullptr) Views()[m_pGoxDoc] = this;
  }
  return 0;
}

void CgoxView::OnDestroy() {
  // The preview goes first, while the hosted window and the document it shows pages of are still
  // there.
  if (m_pPreview != nullptr) m_pPreview->Close();
  DestroyHostedWindow();
  // Both pointers are copied because DetachDocument clears the members. Detaching comes before the
  // release so that FindGoxView can no longer return this view for a document that is on its way
  // out.
  CgoxDoc* pDoc = m_pGoxDoc;
  CgoxDocTemplate* pTemplate = m_pTemplate;
  DetachDocument();
  if (pTemplate != nullptr && pDoc != nullptr) pTemplate->ReleaseDocument(pDoc, this);
  CView::OnDestroy();
}

void CgoxView::DestroyHostedWindow() {
  CWnd* pWnd = m_pHostedWnd;
  // Cleared before the window is destroyed, so that messages arriving during the destruction find
  // no hosted window to be forwarded to.
  m_pHostedWnd = nullptr;
  // Hosted windows delete themselves with their window; others are the view's to delete.
  if (pWnd == nullptr) return;
  // The type must be asked now: once DestroyWindow returns, a self-deleting object is gone and may
  // not be touched, not even by a cast.
  bool selfDeleting = dynamic_cast<CChildViewWnd*>(pWnd) != nullptr;
  if (pWnd->m_hWnd != nullptr) pWnd->DestroyWindow();
  if (!selfDeleting) delete pWnd;
}

BOOL CgoxView::PageShowsTabs() const {
  CPageDocData* pModel = m_pGoxDoc != nullptr ? m_pGoxDoc->GetPageDocData() : nullptr;
  return pModel != nullptr && pModel->ShowTab;
}

// May run again for the same view when its document gets a new address. Either the existing web
// window navigates, or the old hosted window is destroyed and a new one made. Each early return
// after the destruction leaves the view empty, with m_pHostedWnd null.
void CgoxView::OnInitialUpdate() {
  CView::OnInitialUpdate();
  if (m_pGoxDoc == nullptr) return;
  CUrlInfo url = m_pGoxDoc->GetUrlInfo();
  int scheme = url.GetScheme();
  // A web page's window is kept for the next address of its document: a new browser each time
  // costs more than a navigation.
  if (scheme == kSchemeHttp && !url.GetUrl().IsEmpty())
    if (CChildViewWnd* pChild = GetChildViewWnd(); pChild != nullptr) {
      // A negative count also leads to a new window, since reuse needs a value from 0 to 499.
      const int navigated = pChild->GetNavigateCount();
      if (navigated >= 0 && navigated < kMaxHtmlNavigations) {
        pChild->Navigate(url.GetUrl());
        return;
      }
    }
  CRect rc;
  GetClientRect(&rc);
  DestroyHostedWindow();
  CRuntimeClass* pClass = nullptr;
  switch (scheme) {
    case kSchemePage:
    case kSchemeHttp:
    case kSchemeHttp2:
    case kSchemeHttpF10:
      pClass = GetSchemeViewClass(scheme);
      break;
    case kSchemeModule:
      pClass = GetModuleViewClass(m_pGoxDoc->GetModuleId());
      break;
    default:
      break;
  }
  if (pClass == nullptr) return;
  CObject* obj = pClass->CreateObject();
  auto* pWnd = dynamic_cast<CWnd*>(obj);
  if (pWnd == nullptr) {
    // The class made an object that is no window; it is deleted here because nothing else holds
    // it. Deleting null is harmless if creation itself failed.
    delete obj;
    return;
  }
  if (scheme == kSchemePage) {
    int inset = PageShowsTabs() ? kTabInset : 0;
    // The left side is put back to 0 so that only top, right and bottom keep the inset. A client
    // area of 800 x 600 gives a window from (0, 2) to (798, 598), the same as OnSize computes.
    rc.DeflateRect(inset, inset);
    rc.left = 0;
  }
  // Determined before Create for the same reason as in DestroyHostedWindow: a failed Create may
  // already have deleted the object.
  bool selfDeleting = dynamic_cast<CChildViewWnd*>(pWnd) != nullptr;
  if (!pWnd->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rc, this, kHostedId)) {
    // A failed window of a self-deleting class took its object with it.
    if (!selfDeleting) delete pWnd;
    return;
  }
  // Stored only after Create succeeded, so HasHostedWindow is false for messages the view receives
  // during creation. The child's own OnInitialUpdate and the focus follow once the member is
  // valid.
  m_pHostedWnd = pWnd;
  if (CChildViewWnd* pChild = GetChildViewWnd()) pChild->OnInitialUpdate();
  m_pHostedWnd->SetFocus();
}

// Hiding mirrors showing in reverse order: the child and its panes are told before the window
// appears, and after it has disappeared.
void CgoxView::ShowHostedWindow(BOOL bShow) {
  if (!HasHostedWindow()) return;
  CChildViewWnd* pChild = GetChildViewWnd();
  // A page's panes hear that they are shown or hidden with their desktop.
  CPageViewWnd* pPage = HostedPageView(m_pHostedWnd);
  if (bShow) {
    if (pChild != nullptr) pChild->OnActivateFrame(TRUE);
    if (pPage != nullptr) pPage->ShowPanes(TRUE);
    m_pHostedWnd->ShowWindow(SW_SHOW);
  } else {
    m_pHostedWnd->ShowWindow(SW_HIDE);
    if (pPage != nullptr) pPage->ShowPanes(FALSE);
    if (pChild != nullptr) pChild->OnActivateFrame(FALSE);
  }
}

BOOL CgoxView::AcceptsTypedSymbol(const CString* pText, BOOL bApply) {
  if (m_pGoxDoc == nullptr) return FALSE;
  switch (m_pGoxDoc->GetKind()) {
    case kSchemeHttp:
    case kSchemeHttpF10:
    case kSchemeHttp2:
      // The web page's view knows whether the market data has the symbol.
      return HasHostedWindow() && GetChildViewWnd() != nullptr &&
             GetChildViewWnd()->AcceptsTypedSymbol(pText != nullptr ? *pText : CString(), bApply);
    case kSchemeModule: {
      int id = m_pGoxDoc->GetModuleId();
      // Module 14 is left out on purpose of the range: 13 and 15 accept a typed symbol, 14 does
      // not.
      return (id >= 7 && id <= 13) || id == 15 || id == 16;
    }
    case kSchemePage:
      // The page view's active pane decides; without a page view nothing takes the symbol.
      return HasHostedWindow() && GetChildViewWnd() != nullptr && GetChildViewWnd()->AcceptsSymbolTyping();
    default:
      return FALSE;
  }
}

void CgoxView::OnSize(UINT nType, int cx, int cy) {
  CView::OnSize(nType, cx, cy);
  // A minimised or empty view keeps its last layout, so the hosted window is not squeezed to
  // nothing and back.
  if (nType == SIZE_MINIMIZED || cx == 0 || cy == 0) return;
  CWnd* pOwner = FindOwnerFrame(this);
  if (pOwner == nullptr) return;
  if (HasHostedWindow()) {
    if (m_pGoxDoc != nullptr && m_pGoxDoc->GetKind() == kSchemePage) {
      IDesktopFrame* pDesktop = FindDesktopFrame(this);
      // The inset disappears in full screen without a toolbar, where the page takes the whole
      // client area even if its tabs are on.
      int inset = PageShowsTabs() && (pDesktop == nullptr || !pDesktop->IsFullScreenNoToolBar()) ? kTabInset : 0;
      m_pHostedWnd->SetWindowPos(nullptr, 0, inset, cx - inset, cy - 2 * inset, SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
      m_pHostedWnd->SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  // Posted, not sent, so the frame rearranges its bars after this size message is finished and
  // cannot re-enter the layout in progress.
  pOwner->PostMessage(WM_GOX_RECALCBARS, 0, 0);
}

void CgoxView::OnSetFocus(CWnd*) {
  // The view keeps no focus handling of its own; it only passes the message on, with no previous
  // window given.
  if (HasHostedWindow()) m_pHostedWnd->SendMessage(WM_SETFOCUS, 0, 0);
}

// Reports the background as erased without painting, which avoids a flash before OnDraw or the
// hosted window fills the area.
BOOL CgoxView::OnEraseBkgnd(CDC*) { return TRUE; }

LRESULT CgoxView::OnSetSymbol(WPARAM wParam, LPARAM lParam) {
  return HasHostedWindow() ? m_pHostedWnd->SendMessage(WM_GOX_SETSYMBOL, wParam, lParam) : 0;
}

LRESULT CgoxView::OnSetList(WPARAM wParam, LPARAM lParam) {
  if (!HasHostedWindow() || m_pGoxDoc == nullptr || m_pGoxDoc->GetKind() != kSchemePage) return 0;
  return m_pHostedWnd->SendMessage(WM_GOX_SETLIST, wParam, lParam);
}

// The first one to handle the command ends the search: the view with the base class routing, then
// the page document, then the hosted window. Commands in this view's message map therefore never
// reach the hosted window.
BOOL CgoxView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (CView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  // The page document is no framework document: it answers after the view.
  if (m_pGoxDoc != nullptr && m_pGoxDoc->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  return HasHostedWindow() && m_pHostedWnd->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CgoxView::OnDraw(CDC* pDC) { DrawPageBackground(pDC, 1, 0, 0); }

// A scale of 1 is treated as drawing on the screen: the offsets are ignored and a zoomed pane
// makes no difference. OnDraw calls it that way, OnPrint passes its paper scale.
void CgoxView::DrawPageBackground(CDC* pDC, int nScale, int dx, int dy) {
  if (pDC == nullptr || m_pGoxDoc == nullptr || m_pGoxDoc->GetKind() != kSchemePage) return;
  CColorScheme* pScheme = GetPaintHost()->GetColorScheme(this);
  auto color = [pScheme](int id) { return pScheme != nullptr ? pScheme->GetColor(id) : ::GetSysColor(COLOR_WINDOW); };
  // On paper a zoomed cell fills the page by itself.
  if (nScale != 1 && IsActivePageZoomed()) return;
  CRect rc;
  GetClientRect(&rc);
  if (nScale != 1) pDC->OffsetViewportOrg(dx, dy);
  if (PageShowsTabs()) {
    CRect strip = rc, rest = rc;
    strip.right = kTabStripWidth;
    rest.left = kTabStripWidth;
    pDC->FillSolidRect(&strip, color(20));
    pDC->FillSolidRect(&rest, color(12));
  } else {
    pDC->FillSolidRect(&rc, color(0));
  }
  // Undoes the shift made above; the two conditions must stay the same, or later drawing on this
  // DC would be displaced.
  if (nScale != 1) pDC->OffsetViewportOrg(-dx, -dy);
}

int CgoxView::TranslateTypedText(const CString& text, int* pHandled) {
  if (m_pGoxDoc == nullptr || m_pGoxDoc->GetKind() != kSchemePage) return 1;
  CPageViewWnd* pPage = HostedPageView(m_pHostedWnd);
  return pPage != nullptr ? pPage->CallActivePaneSetHook(text, pHandled) : 1;
}

BOOL CgoxView::IsActivePageZoomed() const {
  CPageViewWnd* pPage = HostedPageView(m_pHostedWnd);
  return pPage != nullptr && pPage->IsZoomed();
}

// Sets the range flags from the area, then adds the limits of the document type. An area outside 1
// to 3 leaves the range flags as they are. It changes flags only, so it can be called again once
// the page count is known, as OnBeginPrinting does.
void CgoxView::ApplyPrintArea(CPrintDialog* pDlg, int nArea) const {
  if (pDlg == nullptr) return;
  DWORD& flags = pDlg->m_pd.Flags;
  switch (nArea) {
    case 1:
      flags &= ~static_cast<DWORD>(PD_PAGENUMS | PD_SELECTION);
      break;
    case 2:
      flags = (flags | PD_PAGENUMS) & ~static_cast<DWORD>(PD_SELECTION);
      break;
    case 3:
      flags = (flags | PD_SELECTION) & ~static_cast<DWORD>(PD_PAGENUMS);
      break;
    default:
      break;
  }
  if (m_pGoxDoc == nullptr) return;
  const int scheme = m_pGoxDoc->GetUrlInfo().GetScheme();
  if (scheme == kSchemePage || scheme == kSchemeModule) flags |= PD_NOPAGENUMS;
  if (scheme == kSchemeModule) flags |= PD_NOSELECTION;
}

namespace {
// The view's print dialog: the printer, the range given from the first page on.
CPrintDialog* NewViewPrintDialog() {
  auto* pDlg = new CGoxPrintDialog(FALSE, TRUE, PD_HIDEPRINTTOFILE | PD_USEDEVMODECOPIESANDCOLLATE | PD_NOSELECTION, nullptr);
  pDlg->m_pd.nMinPage = 1;
  pDlg->m_pd.nMaxPage = 0xFFFF;
  pDlg->m_pd.nFromPage = 1;
  pDlg->m_pd.nToPage = 1;
  // Makes the selection range available after construction; ApplyPrintArea takes it away again for
  // module documents.
  pDlg->m_pd.Flags &= ~static_cast<DWORD>(PD_NOSELECTION);
  pDlg->m_nOrientation = GetDefaultPrinterOrientation();
  return pDlg;
}
}  // namespace

BOOL CgoxView::IsNewsPaneActive() const {
  CPageViewWnd* pPage = HostedPageView(m_pHostedWnd);
  CPaneWnd* pPane = pPage != nullptr ? pPage->GetActivePaneWnd() : nullptr;
  return pPane != nullptr && pPane->m_hWnd != nullptr && pPane->GetMode() == kNewsPaneMode;
}

BOOL CgoxView::PrintNewsPanePreview() {
  // The pane counts as shown alone when the selection range is set or its cell is zoomed. Both
  // news pane methods use this test, and OnPreparePrinting applies the same one to the range
  // chosen in the dialog.
  if (!IsNewsPaneActive() || (m_nPrintArea != 3 && !IsActivePageZoomed())) return FALSE;
  // The news pane shown alone previews its own HTML page in the browser's preview.
  CPageViewWnd* pPage = HostedPageView(m_pHostedWnd);
  pPage->GetActivePaneWnd()->PrintPreviewHtml();
  m_nPrintArea = 1;
  return TRUE;
}

// Looks at the active pane at the time of the call, so it belongs right before the dialog is
// shown.
void CgoxView::SetupPrintDialog(CGoxPrintDialog& dlg) const { dlg.m_bOrientWithSelection = !IsNewsPaneActive(); }

BOOL CgoxView::PrintNewsPaneDirect(BOOL bDirect, const CPrintDialog* pChoice) {
  if (!IsNewsPaneActive() || (m_nPrintArea != 3 && !IsActivePageZoomed())) return FALSE;
  // The pane alone is printed, as the selection range prints it, while a preview may still be
  // open over the view.
  const BOOL previewing = m_bPrintPreview;
  // The preview flag has to be off during the job, or OnPreparePrinting would take its preview
  // branch; it is put back afterwards. The direct flag is tested there first.
  m_bPrintPreview = FALSE;
  m_nPrintArea = 3;
  m_bPrintDirect = bDirect;
  // Borrowed for the duration of PrintDocument and cleared right after it, so the caller's dialog
  // need not outlive this call. Without bDirect the choice is ignored and the user is asked.
  m_pDirectChoice = bDirect ? pChoice : nullptr;
  PrintDocument();
  m_bPrintDirect = FALSE;
  m_pDirectChoice = nullptr;
  m_bPrintPreview = previewing;
  m_nPrintArea = 1;
  return TRUE;
}

// Takes one of three paths: a direct job uses a dialog object only as a carrier of settings, a
// preview keeps the dialog already in the print info, and an ordinary job shows the dialog and
// reads the range back from it.
BOOL CgoxView::OnPreparePrinting(CPrintInfo* pInfo) {
  m_bNewsPaneJob = FALSE;
  if (m_bPrintDirect) {
    pInfo->SetPrintDialog(NewViewPrintDialog());
    CPrintDialog* pDlg = pInfo->m_pPD;
    if (m_pDirectChoice != nullptr) {
      pDlg->m_strPrinter = m_pDirectChoice->m_strPrinter;
      pDlg->m_strOutput = m_pDirectChoice->m_strOutput;
      pDlg->m_nPaperSize = m_pDirectChoice->m_nPaperSize;
    }
    pDlg->m_pd.Flags |= PD_NOPAGENUMS;
    ApplyPrintArea(pDlg, m_nPrintArea);
    pInfo->m_bDirect = TRUE;
    return DoPreparePrinting(pInfo);
  }
  if (m_bPrintPreview) {
    pInfo->m_pPD->m_nOrientation = GetDefaultPrinterOrientation();
    return DoPreparePrinting(pInfo);
  }
  pInfo->SetPrintDialog(NewViewPrintDialog());
  // The cast holds because NewViewPrintDialog creates this very type.
  auto* pDlg = static_cast<CGoxPrintDialog*>(pInfo->m_pPD);
  if (IsActivePageZoomed()) {
    // With a zoomed pane there is no whole page to choose, so the selection is preset and the
    // all-pages choice is switched off.
    m_nPrintArea = 3;
    pDlg->m_pd.Flags |= PD_NOPAGENUMS;
    pDlg->m_bAllRangeEnabled = FALSE;
  }
  ApplyPrintArea(pDlg, m_nPrintArea);
  SetupPrintDialog(*pDlg);
  if (pDlg->DoModal() != IDOK) {
    m_nPrintArea = 0;
    // Refusing here ends the job before OnBeginPrinting, so m_bPrintJobBegun stays false and
    // PrintView shows no message about an unwritten file after a cancel.
    return FALSE;
  }
  SetDefaultPrinterOrientation(pDlg->m_nOrientation);
  // The dialog's flags are turned back into an area, the reverse of ApplyPrintArea: page numbers
  // give 2, a selection 3, neither gives 1.
  m_nPrintArea = (pDlg->m_pd.Flags & PD_PAGENUMS) ? 2 : (pDlg->m_pd.Flags & PD_SELECTION) ? 3 : 1;
  // A news pane printed alone prints itself; the range then goes back to the whole view.
  m_bNewsPaneJob = IsNewsPaneActive() && (m_nPrintArea == 3 || IsActivePageZoomed());
  // The chosen job goes on without asking again: file, range and orientation stay.
  pInfo->m_bDirect = TRUE;
  return DoPreparePrinting(pInfo);
}

void CgoxView::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) {
  m_bPrintJobBegun = TRUE;
  // An empty printer name means the job goes to a file, whose path is in the output field. Both
  // are copied now because PrintView needs them after the print info is gone.
  m_bPrintJobToFile = pInfo != nullptr && pInfo->m_pPD != nullptr && pInfo->m_pPD->m_strPrinter.IsEmpty();
  m_strPrintJobFile = m_bPrintJobToFile ? pInfo->m_pPD->m_strOutput : CString();
  // The view as a whole always prints as one page; only a pane printed alone can run to several.
  int pages = 1;
  CPageViewWnd* pPage = HostedPageView(m_pHostedWnd);
  CPaneWnd* pPane = pPage != nullptr ? pPage->GetActivePaneWnd() : nullptr;
  if ((m_nPrintArea == 3 || IsActivePageZoomed()) && pPane != nullptr && pPane->m_hWnd != nullptr) {
    const int vert = pDC->GetDeviceCaps(VERTRES), horz = pDC->GetDeviceCaps(HORZRES);
    CRect rc;
    pPane->GetWindowRect(&rc);
    int scale = 1;
    // The pane may supply its own scale; otherwise its window rectangle is fitted to the paper. A
    // pane of 600 x 400 on 4800 x 6600 gives (4800 - 300) / 600 = 7.
    if (!pPane->GetPrintScale(&scale)) scale = PaperScale(horz, vert, rc.Width(), rc.Height());
    pages = pPane->GetPrintPageCount(scale, 0, 0, horz - 2 * kSideMargin, vert - 2 * kTopMargin,
                                     pInfo != nullptr && pInfo->m_bPreview, kMaxPrintFontSize);
    if (pages < 1) pages = 1;
  }
  if (pInfo != nullptr && pInfo->m_pPD != nullptr) {
    pInfo->m_pPD->m_pd.nToPage = static_cast<WORD>(pages);
    pInfo->m_pPD->m_pd.nMaxPage = static_cast<WORD>(pages);
    ApplyPrintArea(pInfo->m_pPD, m_nPrintArea);
  }
  if (CChildViewWnd* pChild = GetChildViewWnd()) pChild->OnBeginPrinting(pDC, pInfo);
  if (pInfo != nullptr && !pInfo->m_bPreview) {
    CWnd* pOwner = FindOwnerFrame(this);
    // Only a frame that is enabled now is disabled and remembered, so OnEndPrinting does not
    // enable one that something else had disabled. The handle is kept instead of the object
    // because the frame may be destroyed during the job.
    if (pOwner != nullptr && pOwner->m_hWnd != nullptr && pOwner->IsWindowEnabled()) {
      pOwner->EnableWindow(FALSE);
      m_hDisabledFrame = pOwner->m_hWnd;
    }
  }
}

void CgoxView::OnPrint(CDC* pDC, CPrintInfo* pInfo) {
  const int orientation = PrinterOrientation(pInfo);
  m_nPrinterColors = pDC->GetDeviceCaps(NUMCOLORS);
  const int vert = pDC->GetDeviceCaps(VERTRES), horz = pDC->GetDeviceCaps(HORZRES);
  CRect client;
  GetClientRect(&client);
  const int w = client.Width(), h = client.Height();
  if (w <= 0 || h <= 0) return;
  const int scale = std::max(1, PaperScale(horz, vert, w, h));
  int left = 0, top = 0;
  if (orientation == DMORIENT_PORTRAIT || orientation == DMORIENT_LANDSCAPE) {
    top = kTopMargin;
    // Centres the picture across the paper: with 4800 units, a width of 1000 and scale 4, left is
    // (4800 - 4000) / 2 = 400. Without a known orientation the picture starts at the corner.
    left = (horz - w * scale) / 2;
  }
  // The order matters: the extents take effect only in a scalable mapping mode, and in
  // MM_ISOTROPIC the window extent must be set before the viewport extent. From here on the hosted
  // window draws in the view's client coordinates.
  pDC->SetMapMode(MM_ISOTROPIC);
  pDC->SetWindowExt(w, h);
  pDC->SetViewportExt(w * scale, h * scale);
  pDC->SetViewportOrg(left, top);
  // The background belongs to the whole view only; a page range or a single pane is printed
  // without it.
  if (m_nPrintArea == 1) DrawPageBackground(pDC, scale, 0, 0);
  if (CChildViewWnd* pChild = GetChildViewWnd()) pChild->OnPrint(pDC, m_nPrintArea, orientation, pInfo);
}

void CgoxView::OnEndPrinting(CDC*, CPrintInfo*) {
  if (CChildViewWnd* pChild = GetChildViewWnd()) pChild->OnEndPrinting();
  // A news pane job was a one-time choice, so the next print starts from the whole view again.
  if (m_bNewsPaneJob) m_nPrintArea = 1;
  m_bNewsPaneJob = FALSE;
  if (m_hDisabledFrame != nullptr) {
    if (::IsWindow(m_hDisabledFrame)) ::EnableWindow(m_hDisabledFrame, TRUE);
    m_hDisabledFrame = nullptr;
  }
}

void CgoxView::PrintView() {
  m_bPrintPreview = FALSE;
  if (m_pGoxDoc == nullptr) return;
  const int scheme = m_pGoxDoc->GetUrlInfo().GetScheme();
  // Web documents print the page their view shows (its OnPrint).
  if (scheme == kSchemeModule) {
    // The fixed-information pages print what their page shows.
    if (auto* fix = dynamic_cast<CFixViewWnd*>(GetChildViewWnd())) {
      fix->Print();
      return;
    }
    switch (m_pGoxDoc->GetModuleId()) {
      case 0: case 2: case 3: case 8: case 9: case 10: case 11: case 14: case 22:
        return;
      default:
        break;
    }
  }
  // Cleared first so that a flag left by an earlier job cannot cause a message; OnBeginPrinting
  // sets it once the job is under way.
  m_bPrintJobBegun = FALSE;
  // A queue that refuses the job says why itself; a file that could not be written is said here.
  if (!PrintDocument() && m_bPrintJobBegun && m_bPrintJobToFile)
    goxShowMessage(GetSafeHwnd(), kIdsPrintFileNotWritten, 0, m_strPrintJobFile);
  m_bPrintJobBegun = FALSE;
}

void CgoxView::OnPrintCommand() {
  // Lives until the handler returns, so it covers the print dialog and the whole job.
  CModalDialogGuard guard;
  if (!guard.CanShowDialog(this)) return;
  IDesktopFrame* pDesktop = FindDesktopFrame(this);
  if (pDesktop != nullptr && pDesktop->IsFullScreenNoToolBar()) return;
  PrintView();
}

// The command stays enabled in all states; the handlers themselves decide whether to do anything.
void CgoxView::OnUpdatePrint(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }

CGoxPreviewView* CgoxView::OpenPrintPreview() {
  // One preview at a time: a second request returns NULL and leaves the open one alone.
  if (m_pPreview != nullptr || m_pGoxDoc == nullptr || !HasHostedWindow()) return nullptr;
  CWnd* pOwner = FindOwnerFrame(this);
  if (pOwner == nullptr || pOwner->m_hWnd == nullptr) pOwner = GetParentFrame();
  if (pOwner == nullptr) pOwner = this;
  // Set before Open, because preparing the pages goes through OnPreparePrinting, which chooses its
  // preview branch by this flag.
  m_bPrintPreview = TRUE;
  // The frame's bars make way before the preview takes the frame's client area.
  IDesktopFrame* pDesktop = FindDesktopFrame(this);
  if (pDesktop != nullptr) pDesktop->SetPreviewBars(FALSE);
  auto* pPreview = new CGoxPreviewView(this);
  m_pPreview = pPreview;
  if (!pPreview->Open(pOwner)) {
    // Cleared before the window is destroyed, so that an EndPrintPreview call from the failed
    // preview no longer matches and the bars are not restored twice.
    m_pPreview = nullptr;
    m_bPrintPreview = FALSE;
    if (pDesktop != nullptr) pDesktop->SetPreviewBars(TRUE);
    // With a window the object's end is left to the window's destruction; without one it has to be
    // deleted directly.
    if (pPreview->m_hWnd != nullptr) {
      pPreview->DestroyWindow();
    } else {
      delete pPreview;
    }
    AfxMessageBox(kIdsPreviewFailed);
    return nullptr;
  }
  return pPreview;
}

void CgoxView::EndPrintPreview(CGoxPreviewView* pPreview) {
  // Ignores a preview that is not the current one, which also makes a repeated call harmless.
  if (pPreview != m_pPreview) return;
  m_pPreview = nullptr;
  m_bPrintPreview = FALSE;
  if (IDesktopFrame* pDesktop = FindDesktopFrame(this)) pDesktop->SetPreviewBars(TRUE);
}

void CgoxView::OnPrintPreviewCommand() {
  CModalDialogGuard guard;
  if (!guard.CanShowDialog(this)) return;
  IDesktopFrame* pDesktop = FindDesktopFrame(this);
  if (pDesktop != nullptr && pDesktop->IsFullScreenNoToolBar()) return;
  // The home module and the tele page viewer (module 3) have no preview.
  if (m_pGoxDoc != nullptr && m_pGoxDoc->GetUrlInfo().GetScheme() == kSchemeModule &&
      (m_pGoxDoc->GetModuleId() == 0 || m_pGoxDoc->GetModuleId() == 3))
    return;
  // The news pane's own preview has precedence; the view's preview opens only if that step
  // declined.
  if (PrintNewsPanePreview()) return;
  OpenPrintPreview();
}

void CgoxView::OnUpdateSaveAsBitmap(CCmdUI* pCmdUI) {
  BOOL enable = TRUE;
  if (m_pGoxDoc != nullptr) {
    const int scheme = m_pGoxDoc->GetUrlInfo().GetScheme();
    const int kind = m_pGoxDoc->GetModuleId();
    if (scheme == kSchemeHttp || scheme == kSchemeHttp2 || (scheme == kSchemeModule && (kind == 2 || kind == 22))) enable = FALSE;
  }
  pCmdUI->Enable(enable);
}

// Draws through the same OnPrint path as the printer, but into a memory bitmap with no print info
// and orientation 0, so each hosted class has to cope with a null info there.
BOOL CgoxView::SaveHostedBitmap(LPCSTR pszPath, int nChoice) {
  CChildViewWnd* pChild = GetChildViewWnd();
  if (pChild == nullptr || !HasHostedWindow() || pszPath == nullptr || *pszPath == 0) return FALSE;
  CClientDC client(this);
  CDC mem;
  if (!mem.CreateCompatibleDC(&client)) {
    AfxMessageBox(kIdsNoMemoryDC);
    return FALSE;
  }
  mem.SetMapMode(client.GetMapMode());
  CRect rc;
  GetClientRect(&rc);
  CPageViewWnd* pPage = HostedPageView(m_pHostedWnd);
  // For a choice other than 1 the picture shrinks to the active pane's frame; without an active
  // frame it keeps the size of the whole view.
  if (nChoice != 1 && pPage != nullptr && pPage->GetActivePaneFrame() != nullptr) pPage->GetActivePaneFrame()->GetClientRect(&rc);
  CBitmap bitmap;
  // The size is tested first, so an empty view ends with the message and no bitmap is requested.
  if (rc.Width() <= 0 || rc.Height() <= 0 || !bitmap.CreateCompatibleBitmap(&client, rc.Width(), rc.Height())) {
    AfxMessageBox(kIdsNoBitmap);
    return FALSE;
  }
  CBitmap* pOld = mem.SelectObject(&bitmap);
  // Translates the dialog's choice into a print area: 1 stays 1, 2 becomes 3 (the active pane),
  // and other values become 0.
  pChild->OnPrint(&mem, nChoice == 1 ? 1 : nChoice == 2 ? 3 : 0, 0, nullptr);
  // The bitmap is taken out of the DC before its pixels are read, and must not be selected when it
  // is destroyed at the end.
  mem.SelectObject(pOld);
  const GdiSurface* pic = GdiGetBitmapSurface(static_cast<HBITMAP>(bitmap.GetSafeHandle()));
  if (pic == nullptr) return FALSE;
  // A file that cannot be written (a folder that is gone, no room, no right) is said, not passed over.
  const BOOL written = WriteBmpFile(pszPath, *pic);
  if (!written) goxShowMessage(GetSafeHwnd(), kIdsBitmapNotWritten, 0, pszPath);
  return written;
}

void CgoxView::OnSaveAsBitmap() {
  CModalDialogGuard guard;
  if (!guard.CanShowDialog(this)) return;
  IDesktopFrame* pDesktop = FindDesktopFrame(this);
  if (pDesktop != nullptr && pDesktop->IsFullScreenNoToolBar()) return;
  if (m_pGoxDoc == nullptr || !HasHostedWindow()) return;
  const int scheme = m_pGoxDoc->GetUrlInfo().GetScheme();
  if (scheme == kSchemeHttp || scheme == kSchemeHttpF10 || scheme == kSchemeHttp2) return;
  CString text;
  text.LoadString(kIdsBitmapFilter);
  // The filter's parts are separated by NULs in the dialog and by '|' in the string table.
  std::string filter(static_cast<LPCSTR>(text));
  std::replace(filter.begin(), filter.end(), '|', '\0');
  CGoxImageFileDialog dlg(FALSE, "Bmp", "*.bmp", OFN_EXTENSIONDIFFERENT | OFN_HIDEREADONLY, filter.c_str(), 1, this);
  // The folder the last picture went to, else the user's home folder.
  CString folder = pDesktop != nullptr ? pDesktop->GetFrameSetting(kLastDirectory) : CString();
  if (folder.IsEmpty()) {
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') folder = WinPathFromPosix(home).c_str();
  }
  // Points into the folder string, which must therefore stay unchanged until DoModal has returned.
  dlg.m_ofn.lpstrInitialDir = folder.IsEmpty() ? nullptr : static_cast<LPCSTR>(folder);
  if (dlg.DoModal() != IDOK) return;
  CString path;
  if (!dlg.ConfirmOverwrite(&path)) return;
  if (!SaveHostedBitmap(path, dlg.GetOption())) return;
  const int slash = path.ReverseFind('\\');
  // Remembered only after the picture was written. The backslash is kept: for C:\pics\a.bmp the
  // last one is at index 7, and Left(8) gives C:\pics\.
  if (pDesktop != nullptr && slash >= 0) pDesktop->SetFrameSetting(kLastDirectory, path.Left(slash + 1));
}
