// The page view's page commands: add, delete and rename pages, show the page tabs, synchronise
// symbols across pages and the next page. Page i of the model, split window i and tab i always
// describe the same page.
#include <algorithm>

#include "clientlibs/goxCommon/goxCommon.h"
#include "clientlibs/goxRcFile/goxRcFile.h"
#include "clientlibs/goxUtil/CXmlAttrSet.h"
#include "miratholm/common/store/CPageArea.h"
#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/layout/CPageData.h"
#include "miratholm/layout/CPageSplitWnd.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/CPaneWnd.h"
#include "miratholm/layout/CRotateIntervalDlg.h"
#include "miratholm/layout/LayoutDialogs.h"
#include "miratholm/layout/PageViewHost.h"
#include "platform/mfc/CCmdUI.h"
#include "platform/mfc/CMemFile.h"
#include "platform/mfc/CMenu.h"
#include "platform/xml/msxml.h"

namespace {

constexpr UINT kStrDeletePage = 59010;
constexpr UINT kStrSyncOff = 59009;
constexpr UINT kStrSyncOn = 59007;
constexpr UINT kStrNewPage = 61443;
constexpr UINT kStrPageLimit = 35089;
// The kErr codes are left with goxSetErrCode at the point of failure; InsertPagesFromFile then has
// ShowPageFileError turn the last one into a message.
constexpr int kErrNotRead = 35052;
constexpr int kErrModel = 35054;
constexpr int kErrNoSystemPage = 35059;
// LoadPageFile searches an address for this prefix to tell a page in the resource store from one
// that is loaded by address.
constexpr char kRcPagePrefix[] = "page://[Mirat.RCFILE]";

// The page menu of the page tab bar: string, command and rule.
enum class PageRule { Add, Order, Delete, Rename, ShowTabs, Sync, Rotation, Separator };
// One menu row. The rule, not the command number, decides in AddTabBarCommands whether the row is
// enabled or checked.
struct PageItem {
  UINT text;
  UINT command;
  PageRule rule;
};
// Rows appear in this order. Separators carry zeros because AddTabBarCommands appends them before
// it reads text or command. DeleteCurrentPage sends 6145 by number, so a change of that id must be
// made there too.
constexpr PageItem kPageMenu[] = {
    {59331, 6140, PageRule::Add},      {59332, 6141, PageRule::Add},      {59322, 6142, PageRule::Order},
    {59333, 6143, PageRule::Delete},   {59324, 6144, PageRule::Rename},   {0, 0, PageRule::Separator},
    {59334, 6145, PageRule::ShowTabs}, {0, 0, PageRule::Separator},       {59320, 6146, PageRule::Sync},
    {0, 0, PageRule::Separator},       {59336, 6148, PageRule::Rotation},
};

// The text of the error the page file left, in the program's message box.
void ShowPageFileError(CWnd* parent) {
  // Nothing is shown when no error text is available.
  char why[512] = {};
  if (goxGetErrString(why, static_cast<int>(sizeof why)) > 0) GetCommonHost()->AppMessageBoxText(parent, why, 0);
}

}  // namespace

// Posts the parent a WM_SIZE with its present client size, so it handles a resize although its
// size has not changed. Because the message is posted, it arrives after the running page command
// has finished.
void CPageViewWnd::PostHostResize() {
  CWnd* parent = GetParent();
  if (parent == nullptr) return;
  CRect host;
  parent->GetClientRect(&host);
  parent->PostMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(host.Width(), host.Height()));
}

// TRUE also proves that there is a model, so the handlers that test this first may use the model
// without a check of their own.
BOOL CPageViewWnd::IsPageFree() const {
  CPageDocData* model = GetPageDocData();
  return model && !model->System && !model->Lock && !model->Rotate;
}

// Takes the lowest number whose name is free: with "Page%d" and Page1 and Page2 in use, the result
// is "Page3". If the loaded string has no number field, the built-in format replaces it, since
// otherwise each try would give the same name.
CString CPageViewWnd::MakeNewPageName() const {
  CPageDocData* model = GetPageDocData();
  CString format;
  format.LoadString(kStrNewPage);
  if (format.Find("%d") < 0) format = "Page%d";
  for (int n = 1; n < 10000; ++n) {
    CString name;
    name.Format(format, n);
    if (model == nullptr || !model->HasPageName(name)) return name;
  }
  return format;
}

// Inserts an empty page behind the current one and makes it current. The model page, the split
// window and the tab all go in at the same index, m_nCurrentPage + 1, which keeps the three lists
// in step.
BOOL CPageViewWnd::AddBlankPage() {
  CPageDocData* model = GetPageDocData();
  if (model == nullptr) return FALSE;
  // The document-wide limit on tabs is tested before the limit on pages, with the new page counted
  // as one tab. Both tests come before any change.
  if (model->GetTabCount() + 1 > kMaxDocumentTabs) {
    ShowDocumentTabLimit(this, MB_OK);
    return FALSE;
  }
  if (static_cast<int>(model->pages.size()) >= kMaxPages) return FALSE;
  CPageArea area;
  area.SetExtent(1000, 1000);
  CPageData blank;
  blank.BuildFromLayout(area);
  auto* page = new CPageData(blank);
  const int before = static_cast<int>(model->pages.size());
  if (GetSplitWnd(m_nCurrentPage)) {
    SetRotationTimers(FALSE);
    ShowPanes(FALSE);
  }
  page->SetName(MakeNewPageName());
  // Until the insertion succeeds the page belongs to this method and is deleted here. Afterwards
  // it belongs to the model, so the failure path below removes it through DeletePage instead.
  if (!model->InsertPageAfter(m_nCurrentPage, page)) {
    delete page;
    return FALSE;
  }
  page->ResetInitFlags();
  const int index = m_nCurrentPage + 1;
  auto* split = dynamic_cast<CPageSplitWnd*>(RUNTIME_CLASS(CPageSplitWnd)->CreateObject());
  if (split == nullptr || !split->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, static_cast<UINT>(index))) {
    delete split;
    model->DeletePage(index);
    return FALSE;
  }
  if (CPageSplitWnd* old = GetSplitWnd(m_nCurrentPage)) old->ShowWindow(SW_HIDE);
  // The old frame is told that it is inactive before the pointer is dropped; after that nothing
  // here refers to a cell of the hidden page.
  if (m_pActiveFrame) m_pActiveFrame->SetActive(FALSE);
  m_pActiveFrame = nullptr;
  m_pages.insert(m_pages.begin() + index, split);
  m_nCurrentPage = index;
  model->Active = index;
  model->PageNo = static_cast<int>(model->pages.size());
  // Going from one page to several turns the page tabs on. This comes before LayoutView, so the
  // layout runs with the new setting.
  if (before == 1 && model->PageNo > 1) model->ShowTab = TRUE;
  CRect client;
  GetClientRect(&client);
  LayoutView(client.Width(), client.Height());
  CreatePagePanes(index);
  m_tabBar->AddItem(index, page->GetName());
  m_tabBar->SelectItem(index, FALSE);
  PostHostResize();
  GetHost()->SetModifiedLevel(2, TRUE, FALSE);
  return TRUE;
}

// Asks for confirmation, removes the current page's window and model entry, and shows a neighbour.
// The last page can't be deleted.
BOOL CPageViewWnd::DeleteCurrentPage() {
  CPageDocData* model = GetPageDocData();
  if (GetCommonHost()->AppMessageBoxId(this, kStrDeletePage, MB_OKCANCEL) == IDCANCEL) return FALSE;
  if (model == nullptr || GetPageWndCount() <= 1 || GetActivePage() == nullptr) return FALSE;
  // Kept in a local because m_nCurrentPage is reset before the tab with this index is removed.
  const int gone = m_nCurrentPage;
  CPageSplitWnd* split = GetSplitWnd(gone);
  SetRotationTimers(FALSE);
  // Cleared before the split window is destroyed, because the active frame is one of its cells and
  // the pointer would be left dangling.
  m_pActiveFrame = nullptr;
  split->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE);
  split->ShowWindow(SW_HIDE);
  split->DestroyWindow();
  delete split;
  m_pages.erase(m_pages.begin() + gone);
  // The page before takes over: deleting page 2 shows page 1. Deleting page 0 shows the page that
  // moves up to index 0.
  const int next = gone > 0 ? gone - 1 : 0;
  model->DeletePage(gone);
  model->Active = next;
  model->PageNo = GetPageWndCount();
  // The old index now names another page or none, so SwitchPage is called with -1, that is,
  // without a page to leave.
  m_nCurrentPage = -1;
  SwitchPage(-1, next);
  m_tabBar->RemoveItem(gone);
  m_tabBar->SelectItem(next, FALSE);
  // With one page left and the tabs still shown, the menu's tab command is sent to switch them
  // off.
  if (GetPageWndCount() == 1 && model->ShowTab) SendMessage(WM_COMMAND, 6145, 0);
  GetHost()->SetModifiedLevel(2, TRUE, FALSE);
  return TRUE;
}

// Writes the name to the model page and to its tab, which have to agree, then has the tab bar laid
// out again because a tab's text has changed.
BOOL CPageViewWnd::RenameCurrentPage(const CString& name) {
  CPageData* page = GetActivePage();
  if (page == nullptr) return FALSE;
  page->SetName(name);
  m_tabBar->SetItemText(name, m_nCurrentPage);
  m_tabBar->Layout();
  GetHost()->SetModifiedLevel(2, TRUE, FALSE);
  return TRUE;
}

// The flag changes first, since LayoutView and the resize message that follow have to work with
// the new state.
void CPageViewWnd::ToggleShowPageTabs() {
  CPageDocData* model = GetPageDocData();
  if (model == nullptr) return;
  model->ShowTab = !model->ShowTab;
  CRect client;
  GetClientRect(&client);
  LayoutView(client.Width(), client.Height());
  PostHostResize();
  Invalidate(FALSE);
}

// The question matches the state about to be set, and Cancel leaves the flag alone. The flag is
// set before the active symbol is sent out again, because SyncSymbolAcrossPages does nothing while
// it is off.
void CPageViewWnd::ToggleSyncSymbol() {
  CPageDocData* model = GetPageDocData();
  if (model == nullptr) return;
  const BOOL on = !model->SyncSymbol;
  if (GetCommonHost()->AppMessageBoxId(this, on ? kStrSyncOn : kStrSyncOff, MB_OKCANCEL) == IDCANCEL) return;
  model->SyncSymbol = on;
  CString symbol;
  if (on && GetActiveSymbol(&symbol)) SendMessage(WM_PANE_SHOW_SYMBOL, reinterpret_cast<WPARAM>(symbol.GetString()), 0);
}

// order[i] is the old index of the page that moves to place i. With three pages and order {2, 0,
// 1}, old page 2 comes first, and a current page 0 ends up at index 1. Pages and split windows are
// moved by the same order, so they stay paired.
BOOL CPageViewWnd::ReorderPages(const std::vector<int>& order, const std::vector<CString>& names) {
  CPageDocData* model = GetPageDocData();
  const int n = GetPageWndCount();
  if (model == nullptr || static_cast<int>(order.size()) != n || static_cast<int>(model->pages.size()) != n) return FALSE;
  // The order must name each old index exactly once. A repeated index would enter one page twice
  // and lose another, so the whole order is checked before anything changes.
  std::vector<bool> seen(static_cast<size_t>(n), false);
  for (int b : order) {
    if (b < 0 || b >= n || seen[static_cast<size_t>(b)]) return FALSE;
    seen[static_cast<size_t>(b)] = true;
  }
  std::vector<CPageData*> pages;
  std::vector<CPageSplitWnd*> splits;
  int current = 0;
  for (int i = 0; i < n; ++i) {
    const int b = order[static_cast<size_t>(i)];
    CPageData* page = model->pages[static_cast<size_t>(b)];
    // A missing or empty name keeps the page's present one.
    if (i < static_cast<int>(names.size()) && !names[static_cast<size_t>(i)].IsEmpty() && names[static_cast<size_t>(i)] != page->GetName())
      page->SetName(names[static_cast<size_t>(i)]);
    pages.push_back(page);
    splits.push_back(m_pages[static_cast<size_t>(b)]);
    if (b == m_nCurrentPage) current = i;
  }
  // Both lists are built completely before they replace the old ones, and the current index is
  // moved along with them, so the same page stays on screen.
  model->pages = pages;
  m_pages = splits;
  m_nCurrentPage = current;
  model->Active = current;
  for (int i = 0; i < n; ++i) m_tabBar->SetItemText(pages[static_cast<size_t>(i)]->GetName(), i);
  m_tabBar->SelectItem(current, FALSE);
  GetHost()->SetModifiedLevel(2, TRUE, FALSE);
  return TRUE;
}

// Saves the setting in the model and starts or stops the timer. The timer gets at least one
// second: 0 gives 1000 ms, 5 gives 5000 ms, while the model keeps the number as given.
void CPageViewWnd::SetPageRotation(BOOL on, int seconds) {
  CPageDocData* model = GetPageDocData();
  if (model == nullptr) return;
  model->Rotate = on;
  model->RotateTimer = seconds;
  if (on)
    SetTimer(kPageRotateTimer, static_cast<UINT>(std::max(1, seconds) * 1000));
  else
    KillTimer(kPageRotateTimer);
  GetHost()->SetModifiedLevel(2, TRUE, FALSE);
}

void CPageViewWnd::OnOrderPages() {
  // IsPageFree comes first because it also rules out a null model, which the loop below relies on.
  if (!IsPageFree() || GetPageWndCount() == 1) return;
  std::vector<CString> names;
  for (CPageData* page : GetPageDocData()->pages) names.push_back(page->GetName());
  CModalDialogGuard guard;
  if (!guard.CanShowDialog(this)) return;
  COrderDlg dlg(names, m_nCurrentPage, this);
  if (dlg.DoModal() == IDOK) ReorderPages(dlg.GetOrder(), dlg.GetNames());
}

void CPageViewWnd::OnUpdateOrderPages(CCmdUI* cmd) { cmd->Enable(IsPageFree() && GetPageWndCount() != 1); }

void CPageViewWnd::OnPageRotation() {
  CPageDocData* model = GetPageDocData();
  // Does not use IsPageFree, since that refuses a rotating document, and rotation could then not
  // be switched off from here. A single page has nothing to rotate to.
  if (model == nullptr || model->System || model->Lock || model->PageNo == 1) return;
  CModalDialogGuard guard;
  if (!guard.CanShowDialog(this)) return;
  CRotateIntervalDlg dlg(this, model->Rotate ? 1 : 0, model->RotateTimer);
  if (dlg.DoModal() == IDOK) SetPageRotation(dlg.m_nMode != 0, dlg.m_nSeconds);
}

void CPageViewWnd::OnUpdatePageRotation(CCmdUI* cmd) {
  CPageDocData* model = GetPageDocData();
  // Repeats the test of OnPageRotation and likewise leaves Rotate out, so the command stays
  // available while pages rotate.
  cmd->Enable(model && !model->System && !model->Lock && model->PageNo != 1);
}

// The number is added to the original name at each try, not to the last candidate: if "Main" and
// "Main(1)" are taken, the result is "Main(2)". A free name comes back unchanged.
CString CPageViewWnd::MakeUniquePageName(const CString& name) const {
  CPageDocData* model = GetPageDocData();
  CString candidate = name;
  for (int n = 1; model && model->HasPageName(candidate); ++n) candidate.Format("%s(%d)", name.GetString(), n);
  return candidate;
}

// Fills doc from a page file or from the page that a .goxl package points to in its Url attribute.
// That address is either an entry of the resource store, the one case where system becomes TRUE,
// or something the XML parser can load itself.
BOOL CPageViewWnd::LoadPageFile(const CString& path, MSXML2::IXMLDOMDocument* doc, BOOL* system) {
  *system = FALSE;
  CString lower = path;
  lower.MakeLower();
  if (lower.Find(".goxl") < 0) {
    if (!doc->load(path)) {
      goxSetErrCode(kErrNotRead);
      return FALSE;
    }
    return TRUE;
  }
  MSXML2::IXMLDOMDocument package;
  package.CreateInstance(MSXML2::CLSID_DOMDocument60);
  if (!package.load(path)) {
    goxSetErrCode(kErrNotRead);
    return FALSE;
  }
  MSXML2::IXMLDOMElement root = package.GetdocumentElement();
  if (!root || root.GetnodeName() != "Param") return FALSE;
  const std::optional<std::string> url = root.getAttribute("Url");
  if (!url) return FALSE;
  CString address(url->c_str());
  if (address.Find(kRcPagePrefix) < 0) {
    address = GetCommonHost()->ExpandMacros(address, nullptr);
    if (address.Left(7).CompareNoCase("page://") == 0) address = address.Mid(7);
    if (!doc->load(address)) {
      goxSetErrCode(kErrNotRead);
      return FALSE;
    }
    return TRUE;
  }
  // sizeof counts the closing zero, hence the minus 1. An address that ends in "\a.xml" after the
  // prefix gives "a.xml", since leading slashes of both kinds are trimmed.
  CString name = address.Mid(address.Find(kRcPagePrefix) + static_cast<int>(sizeof(kRcPagePrefix) - 1));
  name.TrimLeft('\\');
  name.TrimLeft('/');
  CMemFile mem(1024);
  if (!goxRcLoadFile(name, &mem)) {
    goxSetErrCode(kErrNoSystemPage);
    return FALSE;
  }
  const UINT len = static_cast<UINT>(mem.GetLength());
  CString text;
  if (len > 0) {
    mem.SeekToBegin();
    char* buf = text.GetBuffer(static_cast<int>(len));
    // The string's length is set from the number of bytes read, not from the length asked for. An
    // empty entry skips this block and goes to loadXML as empty text.
    text.ReleaseBuffer(static_cast<int>(mem.Read(buf, len)));
  }
  if (!doc->loadXML(text)) {
    goxSetErrCode(kErrNotRead);
    return FALSE;
  }
  *system = TRUE;
  return TRUE;
}

// Reads the file into a document of its own first, and copies its pages behind the current page
// after the checks have passed. Until then a failure or a refusal leaves this document's pages as
// they were.
BOOL CPageViewWnd::InsertPagesFromFile(const CString& path) {
  CPageDocData* model = GetPageDocData();
  if (model == nullptr || static_cast<int>(model->pages.size()) >= kMaxPages) return FALSE;
  // Clears an earlier error, so that the message shown on failure belongs to this file.
  goxResetErrCode();
  MSXML2::IXMLDOMDocument doc;
  doc.CreateInstance(MSXML2::CLSID_DOMDocument60);
  BOOL system = FALSE;
  if (!LoadPageFile(path, &doc, &system)) {
    ShowPageFileError(this);
    return FALSE;
  }
  // A file of the program's own folders says where its pages came from: those of the resource
  // store are read as such.
  if (path.Find("://", 1) < 0) {
    CString source;
    if (!GetCommonHost()->GetDocOriUrlFromFile(path, &source)) {
      ShowPageFileError(this);
      return FALSE;
    }
    if (source.Find("[Mirat.RCFILE]") >= 0) system = TRUE;
  }
  IAttrSet* root = CXmlAttrSet::Create(doc.GetdocumentElement(), false);
  CPageDocData file;
  const BOOL loaded = root && file.Load(root, system);
  // Released before the result is looked at, so the failure path gives it up as well.
  if (root) root->Release();
  if (!loaded) {
    goxSetErrCode(kErrModel);
    ShowPageFileError(this);
    return FALSE;
  }
  // Too many tabs refuse the whole file. Too many pages, tested next, only raise a question; after
  // Yes the loop below inserts pages until kMaxPages is reached.
  if (model->GetTabCount() + file.GetTabCount() > kMaxDocumentTabs) {
    ShowDocumentTabLimit(this, MB_OK);
    return FALSE;
  }
  const int before = static_cast<int>(model->pages.size());
  if (before + static_cast<int>(file.pages.size()) > kMaxPages) {
    CString format, text;
    format.LoadString(kStrPageLimit);
    text.Format(format.GetString(), kMaxPages);
    if (GetCommonHost()->AppMessageBoxText(this, text, MB_YESNO | MB_ICONQUESTION) == IDNO) return FALSE;
  }
  if (CPageSplitWnd* old = GetActiveSplitWnd()) old->ShowWindow(SW_HIDE);
  SetRotationTimers(FALSE);
  ShowPanes(FALSE);
  if (m_pActiveFrame) m_pActiveFrame->SetActive(FALSE);
  m_pActiveFrame = nullptr;
  const int first = m_nCurrentPage + 1;
  int at = first;
  for (CPageData* source : file.pages) {
    if (static_cast<int>(model->pages.size()) >= kMaxPages || source == nullptr) break;
    // The pages of file go away with it at the end of this method, so the model gets copies. Each
    // copy is named after the previous one has been inserted, so two pages of the file with the
    // same name are told apart too.
    auto* page = new CPageData(*source);
    page->SetName(MakeUniquePageName(page->GetName()));
    auto* split = dynamic_cast<CPageSplitWnd*>(RUNTIME_CLASS(CPageSplitWnd)->CreateObject());
    // Created without WS_VISIBLE, because several pages may come in and just the first is shown.
    // If a window can't be made, its page is discarded and the loop ends, but pages already
    // inserted stay.
    if (split == nullptr || !split->Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 0, 0), this, static_cast<UINT>(at))) {
      delete split;
      delete page;
      break;
    }
    model->InsertPageAt(at, page);
    m_pages.insert(m_pages.begin() + at, split);
    m_tabBar->AddItem(at, page->GetName());
    ++at;
  }
  model->PageNo = static_cast<int>(model->pages.size());
  // Nothing went in, so the page hidden above is shown again and the caller gets FALSE.
  if (at == first) {
    SwitchPage(-1, std::min(m_nCurrentPage, GetPageWndCount() - 1));
    return FALSE;
  }
  m_nCurrentPage = first;
  model->Active = first;
  // Panes are created for the first new page alone; the others have just their split windows at
  // this point.
  CreatePagePanes(first);
  GetSplitWnd(first)->ShowWindow(SW_SHOW);
  if (before == 1 && model->PageNo > 1) model->ShowTab = TRUE;
  CRect client;
  GetClientRect(&client);
  LayoutView(client.Width(), client.Height());
  m_tabBar->SelectItem(first, FALSE);
  PostHostResize();
  Invalidate(FALSE);
  GetHost()->SetModifiedLevel(2, TRUE, FALSE);
  return TRUE;
}

void CPageViewWnd::OnInsertPages() {
  CPageDocData* model = GetPageDocData();
  // The limit of 16 pages is tested before the dialog, so the user is not asked for a file that
  // could not be inserted.
  if (!IsPageFree() || model->PageNo > 15) return;
  CModalDialogGuard guard;
  if (!guard.CanShowDialog(this)) return;
  CString path;
  if (GetHost()->ChoosePageFile(&path) && !path.IsEmpty()) InsertPagesFromFile(path);
}

// ---- Command handlers ----

void CPageViewWnd::OnAddPage() {
  CPageDocData* model = GetPageDocData();
  // With 15 pages one more is allowed, with 16 none. IsPageFree stands first because it also
  // proves the model exists.
  if (IsPageFree() && model->PageNo <= 15) AddBlankPage();
}

void CPageViewWnd::OnUpdateAddPage(CCmdUI* cmd) {
  CPageDocData* model = GetPageDocData();
  cmd->Enable(IsPageFree() && model->PageNo <= 15);
}

void CPageViewWnd::OnDeletePage() {
  if (IsPageFree() && GetPageWndCount() != 1) DeleteCurrentPage();
}

void CPageViewWnd::OnUpdateDeletePage(CCmdUI* cmd) { cmd->Enable(IsPageFree() && GetPageWndCount() != 1); }

void CPageViewWnd::OnRenamePage() {
  CPageData* page = GetActivePage();
  if (!IsPageFree() || page == nullptr) return;
  CModalDialogGuard guard;
  if (!guard.CanShowDialog(this)) return;
  CRenameDlg dlg(page->GetName(), this, this);
  if (dlg.DoModal() == IDOK) RenameCurrentPage(dlg.GetName());
}

void CPageViewWnd::OnUpdateRenamePage(CCmdUI* cmd) { cmd->Enable(IsPageFree()); }

void CPageViewWnd::OnShowPageTabs() {
  CPageDocData* model = GetPageDocData();
  if (model && !model->System && !model->Lock && !model->Rotate) ToggleShowPageTabs();
}

void CPageViewWnd::OnUpdateShowPageTabs(CCmdUI* cmd) {
  CPageDocData* model = GetPageDocData();
  cmd->SetCheck(model && model->ShowTab ? 1 : 0);
  // The setting can be changed while there is a single page. With several, the check mark still
  // shows the state but the command is greyed.
  cmd->Enable(IsPageFree() && GetPageWndCount() == 1);
}

void CPageViewWnd::OnSyncSymbols() {
  if (IsPageFree()) ToggleSyncSymbol();
}

void CPageViewWnd::OnUpdateSyncSymbols(CCmdUI* cmd) {
  CPageDocData* model = GetPageDocData();
  cmd->SetCheck(model && model->SyncSymbol ? 1 : 0);
  cmd->Enable(IsPageFree());
}

void CPageViewWnd::OnNextPage() { ShowNextPage(); }

// Appends the page commands to a menu, working out their state directly from the model. The
// conditions must be kept in line with the OnUpdate handlers, which state them again for the same
// commands.
void CPageViewWnd::AddTabBarCommands(CMenu* menu, BOOL* tabsEnabled) {
  *tabsEnabled = TRUE;
  CPageDocData* model = GetPageDocData();
  if (model == nullptr || GetCommonHost()->GetDisplayMode(nullptr) != 0) return;
  // A lock reported by the host for the active page counts like a lock of the document itself.
  const BOOL locked = GetHost()->IsActivePageLocked() || model->Lock;
  const BOOL rotate = model->Rotate;
  const BOOL system = model->System;
  const int pages = model->PageNo;
  for (const PageItem& item : kPageMenu) {
    if (item.rule == PageRule::Separator) {
      menu->AppendMenu(MF_SEPARATOR);
      continue;
    }
    BOOL enabled = FALSE;
    BOOL checked = FALSE;
    switch (item.rule) {
      case PageRule::Add: enabled = !system && pages < 16 && !locked && !rotate; break;
      case PageRule::Order: enabled = !(pages == 1 || locked || rotate) && !system; break;
      case PageRule::Delete: enabled = !system && pages != 1 && !locked && !rotate; break;
      case PageRule::Rename: enabled = !system && !locked && !rotate; break;
      case PageRule::ShowTabs:
        checked = model->ShowTab;
        enabled = !system && pages <= 1 && !locked && !rotate;
        break;
      case PageRule::Sync:
        checked = model->SyncSymbol;
        enabled = !system && !locked && !rotate;
        break;
      // Rotation is the one rule that ignores rotate, for the same reason as in OnPageRotation.
      case PageRule::Rotation: enabled = !(system || locked || pages == 1); break;
      case PageRule::Separator: break;
    }
    CString text;
    text.LoadString(item.text);
    // Grey and check mark are independent: with three pages and the tabs shown, the tab command
    // appears both greyed and checked.
    menu->AppendMenu(MF_STRING | (enabled ? 0 : MF_GRAYED) | (checked ? MF_CHECKED : 0), item.command, text);
  }
}
