#include "miratholm/layout/settings/sheets/news/CNewsModePropertySheet.h"

#include "miratholm/layout/settings/sheets/news/NewsSourceTrees.h"
#include "miratholm/layout/settings/sheets/news/NewsTreeMarks.h"

#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/paint/WndDCHelpers.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/layout/settings/sheets/ModeSheetKit.h"
#include "platform/controls/commctrl.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxwin.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"

namespace {

enum : int {
  kTicker = 1161, kHeadlines = 1162, kWithStory = 1163, kSpeed = 1244, kFontSize = 1243, kTextFace = 1242,
  kShowTitle = 1182, kSeparator1 = 1141, kSeparator2 = 1142,
};
enum : int {
  kPickList = 1102, kListName = 1122, kFilterProvider = 1181, kFilterCat = 1182, kFilterSymbol = 1183,
  kProviders = 1202, kCategories = 1203,
};
constexpr UINT kSpeedNames = 44002;
constexpr UINT kNoProvider = 43513;
constexpr UINT kNoCategory = 43514;
constexpr UINT kProvidersMissing = 36123, kCategoriesMissing = 36124;

void RegisterTemplates() {
  static const bool registered = [] {
    const DWORD list = CBS_DROPDOWNLIST | WS_VSCROLL;
    DialogTemplate d(0, 0, 280, 214, ACP("顯示"), WS_CHILD | WS_CAPTION | DS_CONTROL);
    d.Font(9, "MS Shell Dlg")
        .LText(-1, ACP("版面:"), 7, 9, 40, 8)
        .RadioButton(kHeadlines, ACP("新聞標題"), 17, 22, 90, 10, WS_GROUP)
        .RadioButton(kWithStory, ACP("標題與內容"), 17, 36, 90, 10)
        .RadioButton(kTicker, ACP("跑馬燈"), 17, 50, 60, 10)
        .LText(-1, ACP("速度:"), 84, 51, 24, 8)
        .ComboBox(kSpeed, 110, 49, 60, 80, list)
        .LText(kSeparator1, "", 7, 68, 266, 8)
        .LText(-1, ACP("字型大小:"), 7, 82, 40, 8)
        .ComboBox(kFontSize, 48, 80, 50, 120, list)
        .LText(-1, ACP("文字:"), 108, 82, 24, 8)
        .ComboBox(kTextFace, 132, 80, 80, 120, list)
        .LText(kSeparator2, "", 7, 98, 266, 8)
        .CheckBox(kShowTitle, ACP("顯示標題列"), 7, 112, 90, 10);
    DialogTemplate f(0, 0, 280, 214, ACP("過濾"), WS_CHILD | WS_CAPTION | DS_CONTROL);
    const DWORD tree = WS_VISIBLE | WS_BORDER | WS_TABSTOP | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS;
    f.Font(9, "MS Shell Dlg")
        .CheckBox(kFilterSymbol, ACP("只看清單內商品:"), 7, 9, 72, 10)
        .EditText(kListName, 82, 7, 130, 12, ES_READONLY)
        .PushButton(kPickList, ACP("選擇..."), 216, 6, 46, 14)
        .CheckBox(kFilterProvider, ACP("依新聞來源"), 7, 28, 120, 10)
        .Control(WC_TREEVIEWA, kProviders, "", tree, 7, 42, 128, 164)
        .CheckBox(kFilterCat, ACP("依新聞類別"), 145, 28, 120, 10)
        .Control(WC_TREEVIEWA, kCategories, "", tree, 145, 42, 128, 164);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(IDD_NEWS_DISPLAY_PAGE), d) != FALSE &&
           DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(IDD_NEWS_FILTER_PAGE), f) != FALSE;
  }();
  (void)registered;
}


}  // namespace

using namespace news_tree;

// ---- Display page ----

BEGIN_MESSAGE_MAP(CNewsDisplayPage, CModePropertyPage)
  ON_WM_PAINT()
  ON_BN_CLICKED(1161, OnType)
  ON_BN_CLICKED(1162, OnType)
  ON_BN_CLICKED(1163, OnType)
END_MESSAGE_MAP()

CNewsDisplayPage::CNewsDisplayPage() : CModePropertyPage(IDD_NEWS_DISPLAY_PAGE) { RegisterTemplates(); }

CNewsModeData* CNewsDisplayPage::Data() const { return dynamic_cast<CNewsModeData*>(GetWorkingCopy()); }

void CNewsDisplayPage::DoDataExchange(CDataExchange* pDX) {
  CModePropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, kTicker, m_rdTicker);
  DDX_Control(pDX, kHeadlines, m_rdHeadlines);
  DDX_Control(pDX, kWithStory, m_rdWithStory);
  DDX_Control(pDX, kSpeed, m_cbSpeed);
  DDX_Control(pDX, kFontSize, m_cbFontSize);
  DDX_Control(pDX, kTextFace, m_cbTextFace);
  DDX_Control(pDX, kShowTitle, m_chkShowTitle);
}

BOOL CNewsDisplayPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  GetDlgItem(kSeparator1)->ShowWindow(SW_HIDE);
  GetDlgItem(kSeparator2)->ShowWindow(SW_HIDE);
  LoadFromWorkingCopy();
  ResetControls();
  return TRUE;
}

void CNewsDisplayPage::OnPaint() {
  CPaintDC dc(this);
  for (int id : {kSeparator1, kSeparator2}) DrawGroupSeparator(&dc, this, id, 7);
}

void CNewsDisplayPage::ResetControls() {
  CNewsModeData* d = Data();
  if (!d) return;
  FillFontFaceCombos({&m_cbTextFace});
  Check(m_rdHeadlines, d->GetType() == 1);
  Check(m_rdWithStory, d->GetType() == 2);
  Check(m_rdTicker, d->GetType() == 3);
  m_cbSpeed.ResetContent();
  for (UINT i = 0; i < 3; ++i) m_cbSpeed.AddString(SheetString(kSpeedNames + i));
  m_cbSpeed.SetCurSel(NewsSpeedIndex(d->m_nSpeed));
  m_cbFontSize.FillSizes();
  m_cbFontSize.SelectSize(d->GetFontSize());
  SelectTextFontFace(m_cbTextFace, d->GetTextFontFace(), false);
  Check(m_chkShowTitle, d->m_nShowTitle);
  OnType();
}

// The speed is the ticker's alone.
void CNewsDisplayPage::OnType() {
  if (Checked(m_rdTicker)) {
    m_cbSpeed.EnableWindow(TRUE);
  } else if (Checked(m_rdHeadlines) || Checked(m_rdWithStory)) {
    m_cbSpeed.EnableWindow(FALSE);
  }
}

BOOL CNewsDisplayPage::Commit() {
  CNewsModeData* d = Data();
  if (!d) return TRUE;
  if (Checked(m_rdHeadlines)) {
    d->SetType(1);
    d->m_nShowDetailWnd = 0;
  } else if (Checked(m_rdWithStory)) {
    d->SetType(2);
    d->m_nShowDetailWnd = 1;
  } else if (Checked(m_rdTicker)) {
    d->SetType(3);
    d->m_nShowDetailWnd = 0;
  }
  const int speed = m_cbSpeed.GetCurSel();
  d->m_nSpeed = speed == 0 ? 1 : speed == 1 ? 2 : 3;
  d->SetFontSize(m_cbFontSize.GetSelSize());
  d->SetTextFontFace(CommittedFace(m_cbTextFace, d->GetTextFontFace()));
  d->m_nShowTitle = Checked(m_chkShowTitle);
  return TRUE;
}

// ---- Filter page ----

BEGIN_MESSAGE_MAP(CNewsFilterPage, CModePropertyPage)
  ON_BN_CLICKED(1102, OnPickList)
  ON_BN_CLICKED(1181, OnFilterProvider)
  ON_BN_CLICKED(1182, OnFilterCat)
END_MESSAGE_MAP()

CNewsFilterPage::CNewsFilterPage() : CModePropertyPage(IDD_NEWS_FILTER_PAGE) { RegisterTemplates(); }

CNewsModeData* CNewsFilterPage::Data() const { return dynamic_cast<CNewsModeData*>(GetWorkingCopy()); }

void CNewsFilterPage::DoDataExchange(CDataExchange* pDX) {
  CModePropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, kProviders, m_treeProviders);
  DDX_Control(pDX, kCategories, m_treeCategories);
  DDX_Control(pDX, kFilterSymbol, m_chkFilterSymbol);
  DDX_Control(pDX, kFilterProvider, m_chkFilterProvider);
  DDX_Control(pDX, kFilterCat, m_chkFilterCat);
  DDX_Control(pDX, kPickList, m_btnPickList);
  DDX_Control(pDX, kListName, m_edList);
}

BOOL CNewsFilterPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  for (CDlgTreeCtrl* tree : {&m_treeProviders, &m_treeCategories}) {
    tree->SetFont(GetFont());
    tree->LoadImages();
  }
  LoadFromWorkingCopy();
  ResetControls();
  return TRUE;
}

void CNewsFilterPage::ShowListName() {
  CString name;
  CGoxSymbolListMgr* lists = g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
  const int type = m_listID.GetType();
  if (type == 1 || type == 6) {
    if (lists) lists->GetGoxSymbolListName(m_listID.GetID(), name, type);
  } else if (type == 2) {
    if (lists) lists->GetGroupName(1, m_listID.GetID(), name, 0);
  } else if (type != 0) {
    if (CNewsModeData* d = Data()) name = d->GetListID(TRUE)->ToString().Mid(2);
  } else if (lists) {
    // No list of its own: the news follow the default list, which is named.
    const int index = lists->GetDefaultListIdx();
    GoxSymbolListInfo info{};
    if (index >= 0 && lists->GetGoxSymbolListInfo(index, &info, 1)) lists->GetGoxSymbolListName(info.szID, name, 1);
  }
  m_edList.SetWindowText(ShownListName(name, m_listID));
}

void CNewsFilterPage::FillProviders() {
  CNewsModeData* d = Data();
  FillProviderTree(m_treeProviders, m_sources, m_providers, d ? &d->m_arProvider : nullptr, true);
}

void CNewsFilterPage::FillCategories() {
  CNewsModeData* d = Data();
  FillCategoryTree(m_treeCategories, m_sources, m_categories, d ? &d->m_arCat : nullptr);
}

void CNewsFilterPage::ResetControls() {
  CNewsModeData* d = Data();
  if (!d) return;
  Check(m_chkFilterSymbol, d->m_nFilterSymbol);
  const CListID* list = d->GetListID(TRUE);
  m_listID.SetData(list->GetType(), list->GetID(), FALSE);
  ShowListName();
  m_sources.Refresh();
  Check(m_chkFilterProvider, d->m_nFilterProvider);
  FillProviders();
  Check(m_chkFilterCat, d->m_nFilterCat);
  FillCategories();
  // Providers and categories that have not come are named as missing, not shown as empty trees.
  NoteMissingData(this, m_treeProviders, m_providers.empty() ? SheetString(kProvidersMissing) : CString());
  NoteMissingData(this, m_treeCategories, m_categories.empty() ? SheetString(kCategoriesMissing) : CString());
}

LRESULT CNewsFilterPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // A tree tells whether any of its top-level items is checked after a change of marks.
  if (message == WM_LBUTTONDOWN && (wParam == kProviders || wParam == kCategories) && (lParam == 0 || lParam == 1)) {
    Check(wParam == kProviders ? m_chkFilterProvider : m_chkFilterCat, static_cast<int>(lParam));
    return 0;
  }
  return CModePropertyPage::WindowProc(message, wParam, lParam);
}

// A chosen list is the one the news are filtered by, from the commit on.
void CNewsFilterPage::OnPickList() {
  if (!PickSymbolListInto(this, m_listID, 0, FALSE)) return;
  ShowListName();
  Check(m_chkFilterSymbol, TRUE);
}

void CNewsFilterPage::OnFilterProvider() {
  if (!Checked(m_chkFilterProvider)) m_treeProviders.ResetChecks(0);
}

void CNewsFilterPage::OnFilterCat() {
  if (!Checked(m_chkFilterCat)) m_treeCategories.ResetChecks(0);
}

BOOL CNewsFilterPage::Commit() {
  CNewsModeData* d = Data();
  if (!d) return TRUE;
  // Without the providers or categories nothing could be chosen there: the settings keep theirs.
  const bool haveProviders = !m_providers.empty(), haveCategories = !m_categories.empty();
  const bool providerOk = !haveProviders || !Checked(m_chkFilterProvider) || AnyTopChecked(m_treeProviders);
  const bool categoryOk = !haveCategories || !Checked(m_chkFilterCat) || AnyTopChecked(m_treeCategories);
  if (!providerOk || !categoryOk) {
    if (ICommonHost* host = GetCommonHost()) host->AppMessageBoxId(this, providerOk ? kNoCategory : kNoProvider, MB_OK);
    if (CModePropertySheet* sheet = GetModeSheet()) sheet->SetActivePage(this);
    return FALSE;
  }
  d->m_nFilterSymbol = Checked(m_chkFilterSymbol);
  d->GetListID(TRUE)->SetData(m_listID.GetType(), m_listID.GetID(), FALSE);
  CStringArray ids;
  if (haveProviders) {
    d->m_nFilterProvider = Checked(m_chkFilterProvider);
    ChosenProviderIds(m_treeProviders, ids);
    d->SetProviders(ids);
  }
  if (haveCategories) {
    d->m_nFilterCat = Checked(m_chkFilterCat);
    ChosenCategoryIds(m_treeCategories, ids);
    d->SetCategories(ids);
  }
  return TRUE;
}

void CNewsFilterPage::FreeRecords() {
  // The trees point into the buffers: they go first.
  m_treeProviders.DeleteAllItems();
  m_treeCategories.DeleteAllItems();
  m_providers.clear();
  m_categories.clear();
}

BOOL CNewsFilterPage::OnApply() {
  if (!Commit()) return FALSE;
  FreeRecords();
  return CPropertyPage::OnApply();
}

void CNewsFilterPage::OnCancel() {
  FreeRecords();
  CModePropertyPage::OnCancel();
}

// ---- Sheet ----

CNewsModePropertySheet::CNewsModePropertySheet(CWnd* pPane)
    : TModePropertySheet<CNewsModeData>(kKind, pPane, 11, {"(&G)", "(&R)"}) {
  AddPage(&m_pageDisplay);
  AddPage(&m_pageFilter);
}
