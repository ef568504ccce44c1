#include <algorithm>
#include <cstdlib>
#include <memory>

#include "clientlibs/goxTrade/CDealMgr.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/trade/CViewBase.h"
#include "miratholm/trade/CLombButtonTheme.h"
#include "platform/controls/commctrl.h"
#include "platform/mfc/AfxWinDefs.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/xtp/CXTPPropExchange.h"
#include "platform/xtp/CXTPTabControl.h"

namespace {

constexpr UINT kInnerTabsId = 6946;

// A text or number of an entry, whichever form (attribute or element) the entry keeps it in.
CString ReadEntryText(CXTPPropExchange* pPX, LPCSTR pszName) {
  CString value;
  const BOOL compact = pPX->IsCompactMode();
  if (!pPX->ExchangeText(pszName, value, nullptr)) {
    pPX->SetCompactMode(!compact);
    if (!pPX->ExchangeText(pszName, value, nullptr)) value.Empty();
    pPX->SetCompactMode(compact);
  }
  return value;
}

int ReadEntryInt(CXTPPropExchange* pPX, LPCSTR pszName, int nDefault) {
  const CString text = ReadEntryText(pPX, pszName);
  if (text.IsEmpty()) return nDefault;
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  return end != nullptr && *end == '\0' ? static_cast<int>(v) : nDefault;
}

}  // namespace

BEGIN_MESSAGE_MAP(CViewTabContainer, CViewBase)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_DESTROY()
ON_WM_ERASEBKGND()
ON_NOTIFY(TCN_SELCHANGE, kInnerTabsId, OnTabSelChange)
END_MESSAGE_MAP()

CViewTabContainer::CViewTabContainer() = default;

CViewTabContainer::~CViewTabContainer() {
  for (Entry& e : m_entries) delete e.pView;
}

int CViewTabContainer::OnCreate(LPCREATESTRUCT lpcs) {
  if (CViewBase::OnCreate(lpcs) == -1) return -1;
  m_pTabs = std::make_unique<CXTPTabControl>();
  if (!m_pTabs->Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), this, kInnerTabsId))
    return -1;
  CXTPTabPaintManager* paint = m_pTabs->GetPaintManager();
  paint->SetAppearance(3);
  paint->SetLayout(0);
  // The inner tabs wear the trade library's button faces, as the desktop's own tabs do.
  paint->SetColor(32);
  paint->m_clrButtonNormal = CLombButtonTheme::clrBack2;
  paint->m_clrButtonPressed = CLombButtonTheme::clrBackPushed2;
  paint->m_clrButtonHighlighted = CLombButtonTheme::clrBackHilite2;
  paint->m_clrButtonSelected = CLombButtonTheme::clrChecked2;
  paint->SetPosition(xtpTabPositionTop);
  return 0;
}

void CViewTabContainer::OnDestroy() {
  // The frame never keeps a view that is going: the part goes back to the desktop.
  if (CFrameWnd* frame = GetParentFrame()) {
    CView* active = frame->GetActiveView();
    for (const Entry& e : m_entries)
      if (e.pView != nullptr && static_cast<CView*>(e.pView) == active) frame->SetActiveView(dynamic_cast<CView*>(GetOwnerWnd()), FALSE);
  }
  for (Entry& e : m_entries)
    if (e.pView != nullptr && ::IsWindow(e.pView->m_hWnd)) e.pView->DestroyWindow();
  if (m_pTabs && ::IsWindow(m_pTabs->m_hWnd)) m_pTabs->DestroyWindow();
  CViewBase::OnDestroy();
}

// The tab control covers the whole view: erasing under it would only flicker.
BOOL CViewTabContainer::OnEraseBkgnd(CDC*) { return TRUE; }

void CViewTabContainer::OnSize(UINT nType, int cx, int cy) {
  CViewBase::OnSize(nType, cx, cy);
  LayoutTabs();
}

void CViewTabContainer::LayoutTabs() {
  if (!m_pTabs || m_pTabs->GetSafeHwnd() == nullptr) return;
  CRect rc;
  GetClientRect(&rc);
  ExcludeFooter(rc);
  m_pTabs->MoveWindow(rc);
  m_pTabs->Reposition();
}

void CViewTabContainer::DoPropExchange(CXTPPropExchange* pPX) {
  if (pPX == nullptr) return;
  if (!pPX->IsLoading()) {
    int sel = GetSelectedInnerTab();
    if (sel >= 0) PX_Int(pPX, "InitView", sel, -1);
    return;
  }
  if (!m_entries.empty()) return;
  // "ViewData" is the number of sub-view entries; an entry that is missing or names no class
  // leaves no tab.
  const int count = std::clamp(ReadEntryInt(pPX, "ViewData", 0), 0, 64);
  for (int i = 0; i < count; ++i) {
    CString name;
    name.Format("%s%d", "View-", i);
    std::unique_ptr<CXTPPropExchange> section(pPX->GetSection(name));
    if (section == nullptr) continue;
    section->SetLoading(TRUE);
    Entry e;
    e.nNumber = i;
    e.strClass = ReadEntryText(section.get(), "Class");
    if (e.strClass.IsEmpty()) continue;
    e.strCaption = ReadEntryText(section.get(), "Description");
    e.dwFooter = static_cast<DWORD>(ReadEntryInt(section.get(), "Footer", 0));
    e.dwViewData = static_cast<DWORD>(ReadEntryInt(section.get(), "ViewData", 0));
    // A sub-view shows its title bar as the container shows its own.
    e.nNoTitle = GetShowTitle() ? 0 : 1;
    e.nIconIndex = ReadEntryInt(section.get(), "IconIndex", -1);
    if (auto* xml = dynamic_cast<CXTPPropExchangeXMLNode*>(section.get())) e.strSettings = xml->GetXML(FALSE);
    CRuntimeClass* cls = CRuntimeClass::FromName(e.strClass);
    if (cls == nullptr || !cls->IsDerivedFrom(RUNTIME_CLASS(CViewBase)) || cls->IsDerivedFrom(RUNTIME_CLASS(CViewTabContainer)))
      continue;
    m_entries.push_back(e);
  }
  if (m_pTabs) {
    m_pTabs->DeleteAllItems();
    for (size_t i = 0; i < m_entries.size(); ++i) m_pTabs->InsertItem(static_cast<int>(i), m_entries[i].strCaption, nullptr, m_entries[i].nIconIndex);
  }
  const int init = ReadEntryInt(pPX, "InitView", 0);
  if (!SelectInnerTab(init) && !m_entries.empty()) SelectInnerTab(m_entries.front().nNumber);
  LayoutTabs();
}

int CViewTabContainer::GetSelectedInnerTab() const {
  if (!m_pTabs) return -1;
  const int sel = m_pTabs->GetCurSel();
  return sel >= 0 && sel < static_cast<int>(m_entries.size()) ? m_entries[static_cast<size_t>(sel)].nNumber : -1;
}

CViewBase* CViewTabContainer::GetInnerView(int nTab) const {
  for (const Entry& e : m_entries)
    if (e.nNumber == nTab) return e.pView;
  return nullptr;
}

BOOL CViewTabContainer::SelectInnerTab(int nTab) {
  for (size_t i = 0; i < m_entries.size(); ++i) {
    if (m_entries[i].nNumber != nTab) continue;
    if (m_pTabs) m_pTabs->SetCurSel(static_cast<int>(i));
    ShowSelected();
    return TRUE;
  }
  return FALSE;
}

CViewBase* CViewTabContainer::MakeInnerView(Entry& entry) {
  if (entry.pView != nullptr || !m_pTabs) return entry.pView;
  CRuntimeClass* cls = CRuntimeClass::FromName(entry.strClass);
  CObject* obj = cls != nullptr ? cls->CreateObject() : nullptr;
  auto* view = dynamic_cast<CViewBase*>(obj);
  if (view == nullptr) {
    delete obj;
    return nullptr;
  }
  // The desktop that holds the container holds its views too: their results and pushes are
  // the desktop's.
  CWnd* owner = GetOwnerWnd();
  view->SetOwner(owner);
  view->SetFooterId(entry.dwFooter);
  view->SetShowTitle(entry.nNoTitle != 1);
  // Its window id is 0xE900 plus the tabs before its own.
  const auto at = static_cast<UINT>(&entry - m_entries.data());
  if (!view->Create(nullptr, "", WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0), m_pTabs.get(),
                    static_cast<UINT>(AFX_IDW_PANE_FIRST) + at)) {
    delete view;
    return nullptr;
  }
  view->SetOwner(owner);
  view->SetTradeType(entry.dwViewData);
  // The view's own settings (its order rows, strategy buttons and the like) come from its
  // section of the container's entry, as a view of the desktop reads them from its own entry.
  if (!entry.strSettings.IsEmpty()) {
    CString name;
    name.Format("%s%d", "View-", entry.nNumber);
    CXTPPropExchangeXMLNode node(TRUE, nullptr, name);
    node.SetCompactMode(TRUE);
    if (node.LoadFromString(entry.strSettings)) {
      node.SetLoading(TRUE);
      view->DoPropExchange(&node);
    }
  }
  entry.pView = view;
  for (int i = 0; i < m_pTabs->GetItemCount(); ++i)
    if (&m_entries[static_cast<size_t>(i)] == &entry)
      if (CXTPTabManagerItem* item = m_pTabs->GetItem(i)) item->SetHandle(view->m_hWnd);
  m_pTabs->Reposition();
  view->SendMessage(WM_INITIALUPDATE, 0, 0);
  if (m_bHaveService) view->SetTradeService(m_strServiceId, m_bConnected);
  return view;
}

CViewBase* CViewTabContainer::GetActiveInnerView() {
  if (!m_pTabs) return nullptr;
  const int sel = m_pTabs->GetCurSel();
  if (sel < 0 || sel >= static_cast<int>(m_entries.size())) return nullptr;
  return MakeInnerView(m_entries[static_cast<size_t>(sel)]);
}

CString CViewTabContainer::GetCurrentTabCaption() const {
  if (!m_pTabs) return CString();
  const int sel = m_pTabs->GetCurSel();
  return sel >= 0 && sel < static_cast<int>(m_entries.size()) ? m_entries[static_cast<size_t>(sel)].strCaption : CString();
}

void CViewTabContainer::SetCurrentTab(int nIndex) {
  if (!m_pTabs || nIndex < 0 || nIndex >= static_cast<int>(m_entries.size())) return;
  m_pTabs->SetCurSel(nIndex);
  ShowSelected();
}

void CViewTabContainer::ShowSelected() {
  if (GetSafeHwnd() == nullptr) return;
  const BOOL made = m_pTabs && m_pTabs->GetCurSel() >= 0 &&
                    m_entries[static_cast<size_t>(m_pTabs->GetCurSel())].pView != nullptr;
  CViewBase* view = GetActiveInnerView();
  if (view == nullptr) return;
  // The view left behind is told so; the new one is the active one from now on.
  if (m_pActive != nullptr && m_pActive != view && ::IsWindow(m_pActive->GetSafeHwnd())) m_pActive->OnTabLeave();
  m_pActive = view;
  m_pTabs->Reposition();
  // A view made just now had its first update; one shown again has it on every showing.
  if (made) view->SendMessage(WM_INITIALUPDATE, 0, 0);
  view->AutoSizeColumns(TRUE);
  // Painted now, not when the queue gets to it: the old tab's picture would stay up meanwhile.
  view->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  // The shown view takes the frame's commands first, as a view on a tab of the desktop does; a
  // container still hidden on its desktop leaves the frame's active view alone.
  CFrameWnd* frame = GetParentFrame();
  if (frame != nullptr && frame->GetSafeHwnd() != nullptr && (GetStyle() & WS_VISIBLE) != 0) {
    frame->SetActiveView(view);
    if (CDocument* doc = GetDocument()) doc->SetTitle("");
    frame->OnUpdateFrameTitle(TRUE);
    // The program's window names the shown view too: its main frame rebuilds its title.
    if (CFrameWnd* main = GetPaintHost()->FindOwnerFrame(this))
      if (main != frame && main->GetSafeHwnd() != nullptr) main->OnUpdateFrameTitle(TRUE);
  }
}

void CViewTabContainer::OnTabSelChange(NMHDR*, LRESULT* pResult) {
  if (pResult != nullptr) *pResult = 0;
  Invalidate();
  UpdateWindow();
  // Clicks made while the change was slow are not meant for the view that comes up.
  MSG msg;
  while (::PeekMessageA(&msg, GetSafeHwnd(), WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE)) {
  }
  // The answers of the requests under way would come to a hidden view.
  if (CDealMgr* deal = DealMgr()) deal->CancelRequest();
  ShowSelected();
}

void CViewTabContainer::SetTradeService(LPCSTR pszServiceId, BOOL bConnected) {
  m_strServiceId = pszServiceId != nullptr ? pszServiceId : "";
  m_bConnected = bConnected;
  m_bHaveService = TRUE;
  for (Entry& e : m_entries)
    if (e.pView != nullptr && ::IsWindow(e.pView->m_hWnd)) e.pView->SetTradeService(pszServiceId, bConnected);
}

void CViewTabContainer::OnInitialUpdate() {
  const BOOL first = GetInitialUpdateCount() == 0;
  CViewBase::OnInitialUpdate();
  LayoutTabs();
  // The desktop's first update comes before the entry is read; later ones are showings.
  if (!first) ShowSelected();
}

BOOL CViewTabContainer::AutoSizeColumns(BOOL bStretch) {
  CViewBase* view = GetInnerView(GetSelectedInnerTab());
  return view != nullptr && view->AutoSizeColumns(bStretch);
}

BOOL CViewTabContainer::SelectAccount(LPCSTR pszAccount, BOOL bQuery) {
  CViewBase* view = GetActiveInnerView();
  return view != nullptr && view->SelectAccount(pszAccount, bQuery);
}
