#include "miratholm/docview/CgoxView.h"

#include <map>

#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/docview/CChildViewWnd.h"
#include "miratholm/docview/CPageHostWnd.h"
#include "miratholm/docview/CgoxDoc.h"
#include "miratholm/docview/CgoxDocTemplate.h"
#include "miratholm/docview/DesktopFrame.h"
#include "miratholm/layout/CPageData.h"
#include "platform/mfc/afxmsg.h"

IMPLEMENT_DYNCREATE(CgoxView, CView)

BEGIN_MESSAGE_MAP(CgoxView, CView)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_SETFOCUS()
  ON_WM_ERASEBKGND()
  ON_MESSAGE(WM_GOX_SETSYMBOL, OnSetSymbol)
  ON_MESSAGE(WM_GOX_SETLIST, OnSetList)
END_MESSAGE_MAP()

namespace {

constexpr int kTabInset = 2;
constexpr int kTabStripWidth = 25;
constexpr UINT kHostedId = 1;

std::map<const CgoxDoc*, CgoxView*>& Views() {
  static std::map<const CgoxDoc*, CgoxView*> views;
  return views;
}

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
  if (pClass == nullptr) SchemeClasses().erase(nScheme);
  else SchemeClasses()[nScheme] = pClass;
}

CgoxView* FindGoxView(const CgoxDoc* pDoc) {
  auto it = Views().find(pDoc);
  return it != Views().end() ? it->second : nullptr;
}

CgoxView::CgoxView() = default;

CgoxView::~CgoxView() { DetachDocument(); }

void CgoxView::DetachDocument() {
  auto it = Views().find(m_pGoxDoc);
  if (it != Views().end() && it->second == this) Views().erase(it);
  m_pGoxDoc = nullptr;
  m_pTemplate = nullptr;
}

CChildViewWnd* CgoxView::GetChildViewWnd() const { return dynamic_cast<CChildViewWnd*>(m_pHostedWnd); }

BOOL CgoxView::PreCreateWindow(CREATESTRUCT& cs) {
  cs.style |= WS_CLIPCHILDREN;
  if (cs.lpszClass == nullptr) {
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
  DestroyHostedWindow();
  CgoxDoc* pDoc = m_pGoxDoc;
  CgoxDocTemplate* pTemplate = m_pTemplate;
  DetachDocument();
  if (pTemplate != nullptr && pDoc != nullptr) pTemplate->ReleaseDocument(pDoc, this);
  CView::OnDestroy();
}

void CgoxView::DestroyHostedWindow() {
  CWnd* pWnd = m_pHostedWnd;
  m_pHostedWnd = nullptr;
  // Hosted windows delete themselves with their window; others are the view's to delete.
  if (pWnd == nullptr) return;
  bool selfDeleting = dynamic_cast<CChildViewWnd*>(pWnd) != nullptr;
  if (pWnd->m_hWnd != nullptr) pWnd->DestroyWindow();
  if (!selfDeleting) delete pWnd;
}

BOOL CgoxView::PageShowsTabs() const {
  CPageDocData* pModel = m_pGoxDoc != nullptr ? m_pGoxDoc->GetPageDocData() : nullptr;
  return pModel != nullptr && pModel->ShowTab;
}

void CgoxView::OnInitialUpdate() {
  CView::OnInitialUpdate();
  if (m_pGoxDoc == nullptr) return;
  CUrlInfo url = m_pGoxDoc->GetUrlInfo();
  int scheme = url.GetScheme();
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
    delete obj;
    return;
  }
  if (scheme == kSchemePage) {
    int inset = PageShowsTabs() ? kTabInset : 0;
    rc.DeflateRect(inset, inset);
    rc.left = 0;
  }
  bool selfDeleting = dynamic_cast<CChildViewWnd*>(pWnd) != nullptr;
  if (!pWnd->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rc, this, kHostedId)) {
    // A failed window of a self-deleting class took its object with it.
    if (!selfDeleting) delete pWnd;
    return;
  }
  m_pHostedWnd = pWnd;
  if (CChildViewWnd* pChild = GetChildViewWnd()) pChild->OnInitialUpdate();
  m_pHostedWnd->SetFocus();
}

void CgoxView::ShowHostedWindow(BOOL bShow) {
  if (!HasHostedWindow()) return;
  CChildViewWnd* pChild = GetChildViewWnd();
  if (bShow) {
    if (pChild != nullptr) pChild->OnActivateFrame(TRUE);
    m_pHostedWnd->ShowWindow(SW_SHOW);
  } else {
    m_pHostedWnd->ShowWindow(SW_HIDE);
    if (pChild != nullptr) pChild->OnActivateFrame(FALSE);
  }
}

BOOL CgoxView::AcceptsTypedSymbol(const CString*, BOOL) {
  if (m_pGoxDoc == nullptr) return FALSE;
  switch (m_pGoxDoc->GetKind()) {
    case kSchemeModule: {
      int id = m_pGoxDoc->GetModuleId();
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
  if (nType == SIZE_MINIMIZED || cx == 0 || cy == 0) return;
  CWnd* pOwner = FindOwnerFrame(this);
  if (pOwner == nullptr) return;
  if (HasHostedWindow()) {
    if (m_pGoxDoc != nullptr && m_pGoxDoc->GetKind() == kSchemePage) {
      IDesktopFrame* pDesktop = FindDesktopFrame(this);
      int inset = PageShowsTabs() && (pDesktop == nullptr || !pDesktop->IsFullScreenNoToolBar()) ? kTabInset : 0;
      m_pHostedWnd->SetWindowPos(nullptr, 0, inset, cx - inset, cy - 2 * inset, SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
      m_pHostedWnd->SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  pOwner->PostMessage(WM_GOX_RECALCBARS, 0, 0);
}

void CgoxView::OnSetFocus(CWnd*) {
  if (HasHostedWindow()) m_pHostedWnd->SendMessage(WM_SETFOCUS, 0, 0);
}

BOOL CgoxView::OnEraseBkgnd(CDC*) { return TRUE; }

LRESULT CgoxView::OnSetSymbol(WPARAM wParam, LPARAM lParam) {
  return HasHostedWindow() ? m_pHostedWnd->SendMessage(WM_GOX_SETSYMBOL, wParam, lParam) : 0;
}

LRESULT CgoxView::OnSetList(WPARAM wParam, LPARAM lParam) {
  if (!HasHostedWindow() || m_pGoxDoc == nullptr || m_pGoxDoc->GetKind() != kSchemePage) return 0;
  return m_pHostedWnd->SendMessage(WM_GOX_SETLIST, wParam, lParam);
}

BOOL CgoxView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (CView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  // The page document is no framework document: it answers after the view.
  if (m_pGoxDoc != nullptr && m_pGoxDoc->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  return HasHostedWindow() && m_pHostedWnd->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CgoxView::OnDraw(CDC* pDC) { DrawPageBackground(pDC, 1, 0, 0); }

void CgoxView::DrawPageBackground(CDC* pDC, int nScale, int dx, int dy) {
  if (pDC == nullptr || m_pGoxDoc == nullptr || m_pGoxDoc->GetKind() != kSchemePage) return;
  CColorScheme* pScheme = GetPaintHost()->GetColorScheme(this);
  auto color = [pScheme](int id) { return pScheme != nullptr ? pScheme->GetColor(id) : ::GetSysColor(COLOR_WINDOW); };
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
  if (nScale != 1) pDC->OffsetViewportOrg(-dx, -dy);
}
