#include "miratholm/layout/settings/sheets/news/CNewsBarSetDlg.h"

#include "miratholm/layout/settings/sheets/news/NewsSourceTrees.h"
#include "miratholm/layout/settings/sheets/news/NewsTreeMarks.h"

#include "miratholm/common/system/CommonHost.h"
#include "miratholm/layout/settings/sheets/ModeSheetKit.h"
#include "platform/controls/commctrl.h"
#include "platform/mfc/afxwin.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"

namespace {

enum : int {
  kRows = 1242, kFontSize = 1243, kTextFace = 1244, kFilterProvider = 1181, kFilterCat = 1182,
  kProviders = 1202, kCategories = 1203,
};
constexpr UINT kNoProvider = 43513;
constexpr UINT kNoCategory = 43514;

void RegisterTemplate() {
  static const bool registered = [] {
    const DWORD list = CBS_DROPDOWNLIST | WS_VSCROLL;
    const DWORD tree = WS_VISIBLE | WS_BORDER | WS_TABSTOP | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS;
    DialogTemplate t(0, 0, 286, 236, ACP("新聞列設定"));
    t.Font(9, "MS Shell Dlg")
        .LText(-1, ACP("列數:"), 7, 9, 30, 8)
        .ComboBox(kRows, 38, 7, 40, 120, list)
        .LText(-1, ACP("字型大小:"), 88, 9, 40, 8)
        .ComboBox(kFontSize, 128, 7, 50, 120, list)
        .LText(-1, ACP("字型:"), 186, 9, 24, 8)
        .ComboBox(kTextFace, 210, 7, 70, 120, list)
        .CheckBox(kFilterProvider, ACP("依新聞來源"), 7, 28, 120, 10)
        .Control(WC_TREEVIEWA, kProviders, "", tree, 7, 42, 132, 166)
        .CheckBox(kFilterCat, ACP("依新聞類別"), 147, 28, 120, 10)
        .Control(WC_TREEVIEWA, kCategories, "", tree, 147, 42, 132, 166)
        .DefPushButton(IDOK, ACP("確定"), 175, 215, 50, 14)
        .PushButton(IDCANCEL, ACP("取消"), 229, 215, 50, 14);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(CNewsBarSetDlg::IDD), t) != FALSE;
  }();
  (void)registered;
}

}  // namespace

using namespace news_tree;

BEGIN_MESSAGE_MAP(CNewsBarSetDlg, CDialog)
  ON_BN_CLICKED(1181, OnFilterProvider)
  ON_BN_CLICKED(1182, OnFilterCat)
END_MESSAGE_MAP()

CNewsBarSetDlg::CNewsBarSetDlg(const CNewsBarModeData& settings, CWnd* pParent)
    : CDialog(IDD, pParent), m_data(settings) {
  RegisterTemplate();
}

CNewsBarSetDlg::~CNewsBarSetDlg() { FreeRecords(); }

BOOL CNewsBarSetDlg::CreateModeless(CWnd* pParent) {
  m_bModeless = TRUE;
  if (!CDialog::Create(IDD, pParent)) return FALSE;
  ShowWindow(SW_SHOW);
  return TRUE;
}

void CNewsBarSetDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kRows, m_cbRows);
  DDX_Control(pDX, kFontSize, m_cbFontSize);
  DDX_Control(pDX, kTextFace, m_cbTextFace);
  DDX_Control(pDX, kFilterProvider, m_chkFilterProvider);
  DDX_Control(pDX, kFilterCat, m_chkFilterCat);
  DDX_Control(pDX, kProviders, m_treeProviders);
  DDX_Control(pDX, kCategories, m_treeCategories);
}

BOOL CNewsBarSetDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  for (CDlgTreeCtrl* tree : {&m_treeProviders, &m_treeCategories}) {
    tree->SetFont(GetFont());
    tree->LoadImages();
  }
  m_sources.Refresh();
  FillFontFaceCombos({&m_cbTextFace});
  for (int rows = CNewsBarModeData::kMinRows; rows <= CNewsBarModeData::kMaxRows; ++rows) {
    CString text;
    text.Format("%d", rows);
    m_cbRows.AddString(text);
  }
  m_cbRows.SetCurSel(m_data.GetRows() - CNewsBarModeData::kMinRows);
  Check(m_chkFilterProvider, m_data.m_nFilterProvider);
  FillProviders();
  Check(m_chkFilterCat, m_data.m_nFilterCat);
  FillCategories();
  m_cbFontSize.FillSizes();
  m_cbFontSize.SelectSize(m_data.GetFontSize());
  SelectTextFontFace(m_cbTextFace, m_data.GetTextFontFace(), true);
  return TRUE;
}

void CNewsBarSetDlg::FillProviders() {
  FillProviderTree(m_treeProviders, m_sources, m_providers, &m_data.m_arProvider, false);
}

void CNewsBarSetDlg::FillCategories() {
  FillCategoryTree(m_treeCategories, m_sources, m_categories, &m_data.m_arCat);
}

LRESULT CNewsBarSetDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // A tree tells whether any of its top-level items is checked after a change of marks.
  if (message == WM_LBUTTONDOWN && (wParam == kProviders || wParam == kCategories) && (lParam == 0 || lParam == 1)) {
    Check(wParam == kProviders ? m_chkFilterProvider : m_chkFilterCat, static_cast<int>(lParam));
    return 0;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}

void CNewsBarSetDlg::OnFilterProvider() {
  if (!Checked(m_chkFilterProvider)) m_treeProviders.ResetChecks(0);
}

void CNewsBarSetDlg::OnFilterCat() {
  if (!Checked(m_chkFilterCat)) m_treeCategories.ResetChecks(0);
}

void CNewsBarSetDlg::OnOK() {
  // The rows and the font are taken even when the choice of sources is refused.
  m_data.SetRows(m_cbRows.GetCurSel() + CNewsBarModeData::kMinRows);
  m_data.SetFontSize(m_cbFontSize.GetSelSize());
  m_data.SetTextFontFace(CommittedFace(m_cbTextFace, m_data.GetTextFontFace()));
  const bool providerOk = !Checked(m_chkFilterProvider) || AnyTopChecked(m_treeProviders);
  const bool categoryOk = !Checked(m_chkFilterCat) || AnyTopChecked(m_treeCategories);
  if (!providerOk || !categoryOk) {
    if (ICommonHost* host = GetCommonHost()) host->AppMessageBoxId(this, providerOk ? kNoCategory : kNoProvider, MB_OK);
    return;
  }
  m_data.m_nFilterProvider = Checked(m_chkFilterProvider);
  CStringArray ids;
  ChosenProviderIds(m_treeProviders, ids);
  m_data.SetProviderIds(ids);
  m_data.m_nFilterCat = Checked(m_chkFilterCat);
  ChosenCategoryIds(m_treeCategories, ids);
  m_data.SetCategoryIds(ids);
  FreeRecords();
  m_nResult = IDOK;
  if (m_bModeless) return;
  EndDialog(IDOK);
}

void CNewsBarSetDlg::FreeRecords() {
  // The trees point into the buffers: they go first.
  if (m_treeProviders.GetSafeHwnd()) m_treeProviders.DeleteAllItems();
  if (m_treeCategories.GetSafeHwnd()) m_treeCategories.DeleteAllItems();
  m_providers.clear();
  m_categories.clear();
}
