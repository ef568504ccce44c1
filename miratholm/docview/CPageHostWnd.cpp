/*
 * Keeps a page view over the whole client area of a page document's window and passes calls both
 * ways between the two. Calls from the document view go down to the page view, which exists only
 * from a successful OnInitialUpdate until OnDestroy, so they test the pointer first. Questions
 * from the page view go up to the document, the desktop frame or the program-wide hosts, which are
 * looked up at each call and not kept. Where the document or frame is missing, the answer is an
 * empty string, zero, null or FALSE, or the request is dropped.
 */
#include "miratholm/docview/CPageHostWnd.h"

#include "clientlibs/goxCommon/goxCommon.h"
#include "clientlibs/goxStock/CStaticKey.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/docview/CChildFrame.h"
#include "miratholm/docview/CPaneClipboard.h"
#include "miratholm/docview/DesktopFrame.h"
#include "miratholm/docview/DocHost.h"
#include "miratholm/docview/CUserMenuConfig.h"
#include "miratholm/docview/CgoxDoc.h"
#include "miratholm/docview/CgoxView.h"
#include "miratholm/layout/CPageData.h"
#include "miratholm/layout/CPageFileDlgs.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/settings/CModeData.h"
#include "miratholm/quote/CStockList.h"
#include "miratholm/quote/CStockMgr.h"
#include "platform/mfc/afxmsg.h"

IMPLEMENT_DYNCREATE(CPageHostWnd, CChildViewWnd)

BEGIN_MESSAGE_MAP(CPageHostWnd, CChildViewWnd)
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_SETFOCUS()
  ON_WM_ERASEBKGND()
  ON_MESSAGE(WM_GOX_SETSYMBOL, OnPassOn)
  ON_MESSAGE(WM_GOX_SETLIST, OnPassOn)
END_MESSAGE_MAP()

namespace {
constexpr UINT kPageViewId = 1;
}

// Constructor and destructor are defined here because the header only declares CPageViewWnd, and
// the unique_ptr needs the complete type to delete it.
CPageHostWnd::CPageHostWnd() = default;
CPageHostWnd::~CPageHostWnd() = default;

// May run more than once: the page view is created the first time, and later calls only pass the
// update on. If creation fails, the member stays null and the next call tries again.
void CPageHostWnd::OnInitialUpdate() {
  if (m_pPageView == nullptr) {
    auto view = std::make_unique<CPageViewWnd>();
    // The host is set before the window is created, so the page view can already ask its questions
    // while it handles its creation messages.
    view->SetHost(this);
    CRect rc;
    GetClientRect(&rc);
    if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rc, this, kPageViewId)) return;
    // Stored only once the window exists. Messages that reach this window during Create still find
    // a null pointer and leave the half-made view alone.
    m_pPageView = std::move(view);
  }
  m_pPageView->OnInitialUpdate();
}

void CPageHostWnd::OnDestroy() {
  // The unique_ptr owns the object, so its window is destroyed first and the object freed after;
  // the other way round, window messages could reach a deleted object.
  if (m_pPageView != nullptr && m_pPageView->m_hWnd != nullptr) m_pPageView->DestroyWindow();
  m_pPageView.reset();
  CChildViewWnd::OnDestroy();
}

void CPageHostWnd::OnSize(UINT nType, int cx, int cy) {
  CChildViewWnd::OnSize(nType, cx, cy);
  // A minimised window reports 0 by 0. The page view then keeps its last size, so its panes are
  // not laid out in an empty area.
  if (m_pPageView != nullptr && m_pPageView->m_hWnd != nullptr && cx > 0 && cy > 0)
    m_pPageView->SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CPageHostWnd::OnSetFocus(CWnd*) {
  // The host has no use for the keyboard itself; without this, keys would stop here and not reach
  // the page view.
  if (m_pPageView != nullptr && m_pPageView->m_hWnd != nullptr) m_pPageView->SetFocus();
}

LRESULT CPageHostWnd::OnPassOn(WPARAM wParam, LPARAM lParam) {
  // One handler serves both the symbol and the list message, and its arguments do not say which
  // one came. The number is therefore taken from the message being handled. It is sent on, not
  // posted, so the sender gets the page view's own result.
  const MSG* m = GetCurrentMessage();
  if (m_pPageView == nullptr || m_pPageView->m_hWnd == nullptr || m == nullptr) return 0;
  return m_pPageView->SendMessage(m->message, wParam, lParam);
}

BOOL CPageHostWnd::CancelToolMode(int nCode) { return m_pPageView != nullptr && m_pPageView->CancelToolMode(nCode); }
BOOL CPageHostWnd::BroadcastToPanes(int nValue) {
  return m_pPageView != nullptr && m_pPageView->BroadcastToPanes(nValue);
}
void CPageHostWnd::OnActivateFrame(BOOL bActive) {
  if (m_pPageView != nullptr) m_pPageView->OnActivateFrame(bActive);
}
BOOL CPageHostWnd::GetActiveSymbol(CString& strSymbol) {
  // Emptied first, so no old text survives when there is no page view. An empty symbol counts as
  // none and gives FALSE, whereas GetActiveList below passes the page view's answer on even for an
  // empty list.
  strSymbol.Empty();
  return m_pPageView != nullptr && m_pPageView->GetActiveSymbol(&strSymbol) && !strSymbol.IsEmpty();
}
BOOL CPageHostWnd::GetActiveList(CString& strList) {
  strList.Empty();
  return m_pPageView != nullptr && m_pPageView->GetActiveList(&strList);
}
// The one call here that answers TRUE without a page view: with no panes to prepare, nothing
// stands in the way of closing.
BOOL CPageHostWnd::MarkClosing() { return m_pPageView == nullptr || m_pPageView->PreparePanesForClosing(); }
BOOL CPageHostWnd::OnToolCommand(int nId) { return m_pPageView != nullptr && m_pPageView->OnToolCommand(nId); }
void CPageHostWnd::OnPrint(CDC* pDC, int nArea, int nMode, CPrintInfo* pInfo) {
  if (pDC == nullptr || m_pPageView == nullptr || m_pPageView->m_hWnd == nullptr) return;
  if (pInfo != nullptr) {
    m_pPageView->OnPrint(pDC, nArea, nMode, pInfo);
    return;
  }
  // Without a print job (a picture of the view being saved) the picture is the window's own
  // pixels at their size: the whole view (area 1) or the active cell.
  m_pPageView->UpdateWindow();
  CWnd* pSource = m_pPageView.get();
  // Without an active cell that has a window, the whole page view is copied instead.
  if (nArea != 1) {
    if (CPaneFrame* pFrame = m_pPageView->GetActivePaneFrame(); pFrame != nullptr && pFrame->m_hWnd != nullptr) pSource = pFrame;
  }
  // The pixels come from the window's own DC, so pending painting has to be finished before the
  // copy or the picture would show old content.
  pSource->UpdateWindow();
  CRect src;
  pSource->GetClientRect(&src);
  CClientDC from(pSource);
  // Source and target have the same size in logical units: a cell of 800 by 600 is drawn as 800 by
  // 600 at the origin, and any scaling comes from the mapping set on pDC.
  pDC->StretchBlt(0, 0, src.Width(), src.Height(), &from, 0, 0, src.Width(), src.Height(), SRCCOPY);
}

BOOL CPageHostWnd::HandleTypedCommand(const CString& strText) {
  return m_pPageView != nullptr && m_pPageView->OnQuickCode(strText);
}

BOOL CPageHostWnd::OnKeyCommand(UINT vk) {
  // Starts TRUE so that the function-key table is also used without a page view. A page view that
  // does not handle the key can still set it to FALSE, which keeps the key from the table and
  // makes the result FALSE.
  BOOL allowDefault = TRUE;
  if (m_pPageView != nullptr && m_pPageView->OnKeyCommand((int)vk, &allowDefault)) return TRUE;
  return allowDefault && TranslateFuncKey(vk);
}

BOOL CPageHostWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  // The page view comes before the base class, so for a command both know, its handler wins.
  // Requests to update a menu item or button take the same path, so the page view also decides
  // their state.
  if (m_pPageView != nullptr && m_pPageView->m_hWnd != nullptr &&
      m_pPageView->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
    return TRUE;
  return CChildViewWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

CPageDocData* CPageHostWnd::GetPageDocData() {
  CgoxDoc* pDoc = GetDocument();
  return pDoc != nullptr ? pDoc->GetPageDocData() : nullptr;
}

void CPageHostWnd::SetModifiedLevel(int level, BOOL updateTitles, BOOL force) {
  if (CgoxDoc* pDoc = GetDocument()) pDoc->SetModifiedLevel(level, updateTitles, force);
}

int CPageHostWnd::GetModifiedLevel() {
  CgoxDoc* pDoc = GetDocument();
  return pDoc != nullptr ? pDoc->GetModifiedLevel() : 0;
}

CString CPageHostWnd::GetUrlQuery() {
  CgoxDoc* pDoc = GetDocument();
  return pDoc != nullptr ? pDoc->GetUrlQuery() : CString();
}

CString CPageHostWnd::GetDocumentTitle() {
  CgoxDoc* pDoc = GetDocument();
  return pDoc != nullptr ? pDoc->GetTitle() : CString();
}

CString CPageHostWnd::GetSystemPageName() {
  CgoxDoc* pDoc = GetDocument();
  if (pDoc == nullptr) return CString();
  const CString address = pDoc->GetUrlInfo().GetAddress();
  // sizeof counts the closing zero as well, hence the -1. The comparison ignores case, and an
  // address that is the prefix alone has no name: "[mirat.rcfile]\Start" gives "Start",
  // "[Mirat.RCFILE]\" gives an empty string.
  const int len = (int)(sizeof(kRcFileMacro) - 1);
  if (address.GetLength() <= len || address.Left(len).CompareNoCase(kRcFileMacro) != 0) return CString();
  return address.Mid(len);
}

BOOL CPageHostWnd::ChoosePageFile(CString* path) {
  if (path == nullptr) return FALSE;
  // Cleared before the dialog opens, so a cancelled choice leaves no earlier path with the caller.
  path->Empty();
  CWnd* owner = GetMainFrame();
  COpenPageDlg dialog(owner != nullptr ? owner : this, 1);
  if (goxDoModal(&dialog) != IDOK) return FALSE;
  *path = dialog.GetResult();
  return !path->IsEmpty();
}

BOOL CPageHostWnd::ReopenDocument() {
  CgoxDoc* pDoc = GetDocument();
  if (pDoc == nullptr) return FALSE;
  // Held in a local string because OpenUrl works on the very document the address is read from.
  const CString url = pDoc->GetUrlInfo().GetUrl();
  return !url.IsEmpty() && GetDocHost()->OpenUrl(pDoc, url, 0);
}

void CPageHostWnd::UpdateChildFrameTitle(BOOL zoomed) {
  CWnd* pView = GetParentView();
  // The cast leaves out a parent frame of another kind, which has no such title to update.
  auto* pFrame = pView != nullptr ? dynamic_cast<CChildFrame*>(pView->GetParentFrame()) : nullptr;
  if (pFrame != nullptr) pFrame->UpdateTitle(zoomed);
}

CWnd* CPageHostWnd::GetMainFrame() { return FindOwnerFrame(this); }
void CPageHostWnd::UpdateListBars(int mode, CListID* list) {
  if (IDesktopFrame* frame = FindDesktopFrame(this)) frame->UpdateListBars(mode, list);
}
BOOL CPageHostWnd::IsFullScreenMode2() { return IsFrameInFullScreenMode2(this); }
CString CPageHostWnd::GetSymbolName(const CString& symbol) {
  CString name;
  if (symbol.IsEmpty() || g_pStockMgr == nullptr || !g_pStockMgr->LookUpSymbolGetString(2, symbol, "", name))
    return CString();
  return name;
}
BOOL CPageHostWnd::IsSessionReady() { return GetCommonHost()->IsAppReady(); }
BOOL CPageHostWnd::IsInPrintPreview() {
  CgoxDoc* pDoc = GetDocument();
  return pDoc != nullptr && GetDocHost()->IsCurrentViewInPrintPreview(pDoc);
}
void CPageHostWnd::CloseInspectorBar(int how) {
  if (IDesktopFrame* frame = FindDesktopFrame(this)) frame->CloseInspectorBar(how);
}
int CPageHostWnd::GetUserType() { return GetDocHost()->GetUserType(); }

BOOL CPageHostWnd::GetFirstSymbolOfList(CListID* list, CString* symbol) {
  CStockMgr* mgr = CStockMgr::Get();
  if (list == nullptr || symbol == nullptr || mgr == nullptr) return FALSE;
  // The call takes a pointer it may write through, so it gets a copy of the caller's id.
  CListID id = *list;
  CStockList* stocks = nullptr;
  if (!mgr->CreateStockListFor(&id, &stocks, 0) || stocks == nullptr) return FALSE;
  // The list's reference goes back on every path, an empty list's too.
  const BOOL found = stocks->GetCount() > 0 && stocks->GetSymbolID(0, *symbol, FALSE) > 0 && !symbol->IsEmpty();
  // The symbol has been read into the caller's string by now, so it does not depend on the list
  // after this release.
  stocks->Release();
  return found;
}

namespace {
CString ExtAttrV1(const CString& symbol, int attr) {
  CString text;
  // A negative result is a failed lookup, and "--" is how the field says that it has no value.
  // Both become an empty string, so callers need only one test.
  if (symbol.IsEmpty() || CStaticKey(symbol).GetExtAttrField(attr, "V1", text) < 0 || text == "--") return CString();
  return text;
}
}  // namespace

CString CPageHostWnd::GetBaseSymbol(const CString& symbol) { return ExtAttrV1(symbol, 101); }
CString CPageHostWnd::GetComponentList(const CString& symbol) { return ExtAttrV1(symbol, 10); }

BOOL CPageHostWnd::IsEditSystemPage() { return GetDocHost()->IsEditSystemPage(); }

// The result tells the page who deals with the symbol. FALSE leaves it to the page's own panes;
// TRUE means it has been used up here, even if opening the page fails.
BOOL CPageHostWnd::OpenSymbolPage(const CString& symbol, const CString& list) {
  IDesktopFrame* frame = FindDesktopFrame(this);
  CgoxDoc* pDoc = GetDocument();
  if (symbol.IsEmpty() || frame == nullptr || pDoc == nullptr) return FALSE;
  CUserMenuConfig& config = GetUserMenuConfig();
  if (!config.GetSymbolPageMap().IsSpecialPage(pDoc->GetUrlInfo().GetAddress())) return FALSE;
  // Symbol "A" with list "L" becomes "A|L". The lookup of the mapped page and the macro expansion
  // get this joined text, while the pattern of the information page is filled with the symbol
  // alone.
  const CString text = list.IsEmpty() ? symbol : symbol + "|" + list;
  CString url;
  if (!frame->FindSymbolUrl(text, url) || url.IsEmpty()) {
    // Cleared because the failed lookup may have left text behind, which would then pass for a
    // page address.
    url.Empty();
    // The information page of the symbol's type; its "%s" stands for the symbol.
    if (config.GetUrlByType(config.GetSymbolUrlType(symbol, 0, -1, -1), url))
      url = CUserMenuConfig::FillUrlPattern(url, symbol);
  }
  // Without any page for the symbol the page keeps it and shows it in its own panes.
  if (url.IsEmpty()) return FALSE;
  url = GetCommonHost()->ExpandMacros(url, text);
  // The main frame reports a page it cannot open; the symbol is spent either way.
  GetDocHost()->OpenUrl(pDoc, url, 0);
  return TRUE;
}
void CPageHostWnd::SetLinkSymbol(const CString& linkParam) {
  if (IDesktopFrame* frame = FindDesktopFrame(this)) frame->SetLinkSymbol(linkParam);
}
void CPageHostWnd::ApplySymbolToMainFrame(const CString& symbol) {
  if (IDesktopFrame* frame = FindDesktopFrame(this)) frame->ApplySymbolToCurrentView(symbol);
}
void CPageHostWnd::StartSymbolEntry(const CString& text, BOOL focus, int box, int value, int flags) {
  if (IDesktopFrame* frame = FindDesktopFrame(this)) frame->StartSymbolEntryText(text, focus, box, value, flags);
}
BOOL CPageHostWnd::PostLinkCommand(int nLinkType, const CString& linkParam) {
  IDesktopFrame* frame = FindDesktopFrame(this);
  return frame != nullptr && frame->PostLinkCommand(nLinkType, linkParam);
}
// The window passed in is ignored; the answer is that of the host itself.
BOOL CPageHostWnd::IsOnActiveDesktop(CWnd*) { return CChildViewWnd::IsOnActiveDesktop(); }
int CPageHostWnd::GetKeyBoardType() { return GetSysParam().GetKeyBoardType(); }
BOOL CPageHostWnd::IsActivePageLocked() {
  CgoxDoc* pDoc = GetDocument();
  return pDoc != nullptr && pDoc->IsPageLocked();
}

// A temporary object is enough for each call, since the copied cell lies on the system clipboard
// and not in the object.
BOOL CPageHostWnd::ClipboardHasCell() { return CPaneClipboard().IsAvailable(); }
BOOL CPageHostWnd::CopyCellToClipboard(const CPaneEntry& entry) {
  return CPaneClipboard().CopyPane(entry, FindOwnerFrame(this));
}
BOOL CPageHostWnd::PasteCellFromClipboard(CPaneEntry* entry) {
  return CPaneClipboard().PastePane(entry, FindOwnerFrame(this));
}
