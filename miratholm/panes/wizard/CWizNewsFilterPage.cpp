/*
 * One property page edits a news pane's filters: a symbol list, news providers and news
 * categories, each with its own check box. LoadFromModeData copies the settings into members,
 * ResetControls refreshes the sources and fills both trees from them, and SaveToModeData reads the
 * marks back. The tree items point into m_providers and m_categories, so those records must
 * outlive the items. An empty record vector also means that its tree was not filled, and then
 * neither the checks nor the save touch that filter's codes. Commit settles the provider and
 * category flags from the check boxes, so it belongs before the save.
 */
#include "miratholm/panes/wizard/CWizNewsFilterPage.h"

#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/layout/settings/sheets/ModeSheetKit.h"
#include "miratholm/layout/settings/sheets/news/NewsSourceTrees.h"
#include "miratholm/layout/settings/sheets/news/NewsTreeMarks.h"
#include "miratholm/panes/wizard/WizPageKit.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxwin.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"

namespace {

using P = CWizNewsFilterPage;

// Runs its body once per process, at the first page constructed, so the template is known under
// its id before a page window is created.
void RegisterTemplate() {
  static const bool registered = [] {
    DialogTemplate f(0, 0, 280, 214, "", WS_CHILD | WS_CAPTION | DS_CONTROL);
    // TVS_SHOWSELALWAYS keeps each tree's selection visible while the other tree or a button has
    // the focus.
    const DWORD tree = WS_VISIBLE | WS_BORDER | WS_TABSTOP | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS;
    f.Font(9, "MS Shell Dlg")
        .CheckBox(P::kFilterSymbol, ACP("只看清單內商品:"), 7, 9, 72, 10)
        .EditText(P::kListName, 82, 7, 130, 12, ES_READONLY)
        .PushButton(P::kPickList, ACP("選擇..."), 216, 6, 46, 14)
        .CheckBox(P::kFilterProvider, ACP("依新聞來源"), 7, 28, 120, 10)
        .Control(WC_TREEVIEWA, P::kProviders, "", tree, 7, 42, 128, 164)
        .CheckBox(P::kFilterCat, ACP("依新聞類別"), 145, 28, 120, 10)
        .Control(WC_TREEVIEWA, P::kCategories, "", tree, 145, 42, 128, 164);
    wizpage::AddFrame(f);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(P::kTemplate), f) != FALSE;
  }();
  (void)registered;
}

}  // namespace

BEGIN_MESSAGE_MAP(CWizNewsFilterPage, CModePropertyPage)
  ON_WM_PAINT()
  ON_WM_DESTROY()
  ON_BN_CLICKED(CWizNewsFilterPage::kPickList, OnChooseList)
  ON_BN_CLICKED(CWizNewsFilterPage::kFilterSymbol, OnFilterSymbol)
  ON_BN_CLICKED(CWizNewsFilterPage::kFilterProvider, OnFilterProvider)
  ON_BN_CLICKED(CWizNewsFilterPage::kFilterCat, OnFilterCat)
END_MESSAGE_MAP()

CWizNewsFilterPage::CWizNewsFilterPage() : CModePropertyPage(kTemplate, kTitle) { RegisterTemplate(); }

// Takes copies of the code arrays, so the page's changes stay apart from the settings until
// SaveToModeData. Settings of another type, or without a list, leave the matching members
// unchanged.
void CWizNewsFilterPage::LoadFromModeData(CModeData* data) {
  auto* d = dynamic_cast<CNewsModeData*>(data);
  if (!d) return;
  const CListID* list = d->GetListID(TRUE);
  if (list) m_listID.SetData(list->GetType(), list->GetID(), TRUE);
  m_arProvider.Copy(d->m_arProvider);
  m_arCat.Copy(d->m_arCat);
  m_nFilterSymbol = d->m_nFilterSymbol;
  m_nFilterProvider = d->m_nFilterProvider;
  m_nFilterCat = d->m_nFilterCat;
}

void CWizNewsFilterPage::SaveToModeData(CModeData* data) {
  auto* d = dynamic_cast<CNewsModeData*>(data);
  if (!d) return;
  d->m_nFilterSymbol = m_nFilterSymbol;
  if (CListID* list = d->GetListID(TRUE)) list->SetData(m_listID.GetType(), m_listID.GetID(), TRUE);
  // A tree the sources never filled leaves its codes as they were loaded.
  if (m_treeProviders.GetSafeHwnd() && !m_providers.empty()) news_tree::ChosenProviderIds(m_treeProviders, m_arProvider);
  d->m_nFilterProvider = m_nFilterProvider;
  d->SetProviders(m_arProvider);
  // Same rule as for the providers: the marks are read only from a live tree that has records;
  // otherwise the loaded codes are written back.
  if (m_treeCategories.GetSafeHwnd() && !m_categories.empty()) {
    news_tree::ChosenCategoryIds(m_treeCategories, m_arCat);
  }
  d->m_nFilterCat = m_nFilterCat;
  d->SetCategories(m_arCat);
}

void CWizNewsFilterPage::DoDataExchange(CDataExchange* pDX) {
  CModePropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, kProviders, m_treeProviders);
  DDX_Control(pDX, kCategories, m_treeCategories);
  DDX_Control(pDX, kFilterProvider, m_chkFilterProvider);
  DDX_Control(pDX, kFilterCat, m_chkFilterCat);
  DDX_Control(pDX, kFilterSymbol, m_chkFilterSymbol);
  DDX_Control(pDX, kListName, m_edList);
  DDX_Control(pDX, kPickList, m_btnPickList);
}

BOOL CWizNewsFilterPage::OnInitDialog() {
  CModePropertyPage::OnInitDialog();
  wizpage::HideFrame(this);
  // Font and images are set before ResetControls adds the items. The trees are already attached
  // here, by the data exchange in the base call.
  for (CDlgTreeCtrl* tree : {&m_treeProviders, &m_treeCategories}) {
    tree->SetFont(GetFont());
    tree->LoadImages();
  }
  ResetControls();
  return TRUE;
}

void CWizNewsFilterPage::OnPaint() {
  CPaintDC dc(this);
  wizpage::PaintDivider(dc, this);
}

// Used both before a refill and at destruction. The handle checks let it run when the trees have
// no window.
void CWizNewsFilterPage::FreeRecords() {
  // The trees point into the records: they go first.
  if (m_treeProviders.GetSafeHwnd()) m_treeProviders.DeleteAllItems();
  if (m_treeCategories.GetSafeHwnd()) m_treeCategories.DeleteAllItems();
  m_providers.clear();
  m_categories.clear();
}

// A parent gets WM_DESTROY while its child windows still exist, so the tree items can still be
// deleted here ahead of their records. Afterwards the vectors are empty, and SaveToModeData no
// longer reads the trees; marks have to be saved before this point.
void CWizNewsFilterPage::OnDestroy() {
  FreeRecords();
  CModePropertyPage::OnDestroy();
}

// The old items and records go first, and the sources are refreshed before either tree is filled
// from them. The fills are given m_arProvider and m_arCat, which take up the trees' marks only in
// SaveToModeData, so marks not yet saved are not in them.
void CWizNewsFilterPage::ResetControls() {
  if (!m_treeProviders.GetSafeHwnd()) return;
  FreeRecords();
  CheckButton(m_chkFilterSymbol, m_nFilterSymbol);
  ShowWatchList();
  m_sources.Refresh();
  CheckButton(m_chkFilterProvider, m_nFilterProvider);
  news_tree::FillProviderTree(m_treeProviders, m_sources, m_providers, &m_arProvider, true);
  CheckButton(m_chkFilterCat, m_nFilterCat);
  news_tree::FillCategoryTree(m_treeCategories, m_sources, m_categories, &m_arCat);
}

// A list of its own by its name; none, the default list's name the news then follow.
void CWizNewsFilterPage::ShowWatchList() {
  if (m_listID.GetType() != 0) {
    ShowListName(m_listID.GetType(), m_listID.GetID());
    return;
  }
  CString name;
  if (CGoxSymbolListMgr* lists = g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr) {
    const int index = lists->GetDefaultListIdx();
    GoxSymbolListInfo info{};
    // A negative index means there is no default list. In that case, or without a list manager,
    // the name stays empty and the box is cleared.
    if (index >= 0 && lists->GetGoxSymbolListInfo(index, &info, 1)) lists->GetGoxSymbolListName(info.szID, name, 1);
  }
  m_edList.SetWindowText(name);
}

// Types 1 and 6 are looked up as lists under their own type, type 2 as a group. For other types
// the id itself is the text, so type 5 with id "X" shows "X". Without a list manager the first
// three show an empty box.
void CWizNewsFilterPage::ShowListName(int type, const CString& id) {
  CString name;
  CGoxSymbolListMgr* lists = g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
  if (type == 1 || type == 6) {
    if (lists) lists->GetGoxSymbolListName(id, name, type);
  } else if (type == 2) {
    if (lists) lists->GetGroupName(1, id, name, 1);
  } else {
    name = id;
  }
  m_edList.SetWindowText(name);
}

// A tree reports a change of its marks: whether any top-level item is checked.
LRESULT CWizNewsFilterPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The message is reused as a private notice: wParam holds the tree's control id and lParam the
  // new state, so kCategories with 1 ticks the category box. Only this exact pattern is taken;
  // other button presses go to the base. Just the check box changes here, and the filter flag
  // follows in ProviderCheck or CategoryCheck.
  if (message == WM_LBUTTONDOWN && (wParam == kProviders || wParam == kCategories) && (lParam == 0 || lParam == 1)) {
    CheckButton(wParam == kProviders ? m_chkFilterProvider : m_chkFilterCat, static_cast<int>(lParam));
    return 0;
  }
  return CModePropertyPage::WindowProc(message, wParam, lParam);
}

// A chosen list is the one the news are filtered by.
void CWizNewsFilterPage::OnChooseList() {
  // A cancelled choice changes nothing. A completed one also switches the symbol filter on, in
  // both the member and the check box, so that the two agree.
  if (!PickSymbolListInto(this, m_listID, 0, FALSE, TRUE)) return;
  ShowListName(m_listID.GetType(), m_listID.GetID());
  m_nFilterSymbol = 1;
  CheckButton(m_chkFilterSymbol, 1);
}

void CWizNewsFilterPage::OnFilterSymbol() { m_nFilterSymbol = ButtonChecked(m_chkFilterSymbol); }

void CWizNewsFilterPage::OnFilterProvider() {
  m_nFilterProvider = ButtonChecked(m_chkFilterProvider);
  // Switching the filter off clears the tree's marks. Switching it on sets none, so Commit refuses
  // until a top-level item is checked.
  if (!m_nFilterProvider) m_treeProviders.ResetChecks(0);
}

void CWizNewsFilterPage::OnFilterCat() {
  m_nFilterCat = ButtonChecked(m_chkFilterCat);
  if (!m_nFilterCat) m_treeCategories.ResetChecks(0);
}

// False only when the box is ticked but no top-level item is checked. The flag is cleared first
// and set again only after both tests pass, so a refused check leaves it at 0 while the box stays
// ticked; the next call reads the box afresh. With no records the flag keeps its loaded value.
bool CWizNewsFilterPage::ProviderCheck() {
  if (m_providers.empty()) return true;
  m_nFilterProvider = 0;
  if (!ButtonChecked(m_chkFilterProvider)) return true;
  if (!news_tree::AnyTopChecked(m_treeProviders)) return false;
  m_nFilterProvider = 1;
  return true;
}

// The same steps as ProviderCheck, for the category tree and its flag.
bool CWizNewsFilterPage::CategoryCheck() {
  if (m_categories.empty()) return true;
  m_nFilterCat = 0;
  if (!ButtonChecked(m_chkFilterCat)) return true;
  if (!news_tree::AnyTopChecked(m_treeCategories)) return false;
  m_nFilterCat = 1;
  return true;
}

BOOL CWizNewsFilterPage::Commit() {
  // A page that was never shown has nothing to check and passes with its loaded values.
  if (!m_treeProviders.GetSafeHwnd()) return TRUE;
  // Both checks run before either result is tested, so both flags are settled even when the first
  // one fails. Only one message appears: if both fail, providers is false and kNoProvider is
  // shown; the category message needs the providers to have passed.
  const bool providers = ProviderCheck();
  const bool categories = CategoryCheck();
  if (providers && categories) return TRUE;
  if (ICommonHost* host = GetCommonHost()) host->AppMessageBoxId(this, providers ? kNoCategory : kNoProvider, 0);
  return FALSE;
}
