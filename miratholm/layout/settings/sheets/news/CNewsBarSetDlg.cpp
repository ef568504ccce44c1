#include "miratholm/layout/settings/sheets/news/CNewsBarSetDlg.h"

#include "miratholm/layout/settings/sheets/news/NewsTreeMarks.h"

#include <cstring>

#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/system/CommonHost.h"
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
  CFontMgr2* fonts = GetFontMgr();
  if (CMapStringToString* faces = fonts ? fonts->GetInstalledFaces() : nullptr) {
    POSITION pos = faces->GetStartPosition();
    while (pos) {
      CString key, value;
      faces->GetNextAssoc(pos, key, value);
      m_cbTextFace.AddString(key);
    }
  }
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
  const CString systemFace = fonts ? fonts->GetSystemFaceName() : CString();
  int at = m_data.GetTextFontFace().IsEmpty() ? CB_ERR : m_cbTextFace.FindStringExact(-1, m_data.GetTextFontFace());
  if (at == CB_ERR) at = m_cbTextFace.FindStringExact(-1, systemFace);
  m_cbTextFace.SetCurSel(at);
  return TRUE;
}

void CNewsBarSetDlg::FillProviders() {
  m_treeProviders.DeleteAllItems();
  m_providers.assign(static_cast<size_t>(m_sources.GetProviderCount()), NewsProviderRecord{});
  for (int i = 0; i < m_sources.GetProviderCount(); ++i) m_sources.GetProvider(i, &m_providers[static_cast<size_t>(i)]);
  for (NewsProviderRecord& r : m_providers) {
    HTREEITEM item = m_treeProviders.InsertItem(r.name, 0, 0);
    m_treeProviders.SetItemData(item, reinterpret_cast<DWORD_PTR>(&r));
    m_treeProviders.SetCheck(item, FALSE);
  }
  MarkIds<NewsProviderRecord>(m_treeProviders, m_data.m_arProvider);
}

void CNewsBarSetDlg::FillCategories() {
  m_treeCategories.DeleteAllItems();
  m_categories.assign(static_cast<size_t>(m_sources.GetCategoryCount()), NewsCategoryRecord{});
  for (int i = 0; i < m_sources.GetCategoryCount(); ++i) m_sources.GetCategory(i, &m_categories[static_cast<size_t>(i)]);
  auto add = [this](NewsCategoryRecord& r, HTREEITEM parent) {
    HTREEITEM item = m_treeCategories.InsertItem(r.name, 0, 0, parent);
    m_treeCategories.SetItemData(item, reinterpret_cast<DWORD_PTR>(&r));
    m_treeCategories.SetCheck(item, FALSE);
  };
  for (NewsCategoryRecord& r : m_categories)
    if (r.parent[0] == '\0') add(r, TVI_ROOT);
  // Children come grouped by their parents, in the parents' order: the search goes on from the
  // parent of the previous child, and once it has run past the last parent the rest stay at the top.
  HTREEITEM at = m_treeCategories.GetRootItem();
  for (NewsCategoryRecord& r : m_categories) {
    if (r.parent[0] == '\0') continue;
    while (at) {
      const auto* p = reinterpret_cast<const NewsCategoryRecord*>(m_treeCategories.GetItemData(at));
      if (p && p->parent[0] == '\0' && std::strcmp(p->id, r.parent) == 0) break;
      at = m_treeCategories.GetNextSiblingItem(at);
    }
    add(r, at ? at : TVI_ROOT);
  }
  for (HTREEITEM top = m_treeCategories.GetRootItem(); top; top = m_treeCategories.GetNextSiblingItem(top))
    if (m_treeCategories.GetChildItem(top)) m_treeCategories.Expand(top, TVE_EXPAND);
  MarkIds<NewsCategoryRecord>(m_treeCategories, m_data.m_arCat);
  // A chosen category with a child left out shows as partly chosen.
  for (HTREEITEM top = m_treeCategories.GetRootItem(); top; top = m_treeCategories.GetNextSiblingItem(top)) {
    if (!m_treeCategories.GetCheck(top)) continue;
    for (HTREEITEM child = m_treeCategories.GetChildItem(top); child; child = m_treeCategories.GetNextSiblingItem(child)) {
      if (!m_treeCategories.GetCheck(child)) {
        Mark(m_treeCategories, top, 2);
        break;
      }
    }
  }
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
  CString face;
  if (m_cbTextFace.GetCurSel() != CB_ERR) m_cbTextFace.GetLBText(m_cbTextFace.GetCurSel(), face);
  m_data.SetTextFontFace(face);
  const bool providerOk = !Checked(m_chkFilterProvider) || AnyTopChecked(m_treeProviders);
  const bool categoryOk = !Checked(m_chkFilterCat) || AnyTopChecked(m_treeCategories);
  if (!providerOk || !categoryOk) {
    if (ICommonHost* host = GetCommonHost()) host->AppMessageBoxId(this, providerOk ? kNoCategory : kNoProvider, MB_OK);
    return;
  }
  m_data.m_nFilterProvider = Checked(m_chkFilterProvider);
  CStringArray ids;
  ForEachItem(m_treeProviders, [&](HTREEITEM item) {
    const auto* r = reinterpret_cast<const NewsProviderRecord*>(m_treeProviders.GetItemData(item));
    if (r && ImageOf(m_treeProviders, item) == 1) ids.Add(r->id);
    return true;
  });
  m_data.SetProviderIds(ids);
  m_data.m_nFilterCat = Checked(m_chkFilterCat);
  ids.RemoveAll();
  ForEachItem(m_treeCategories, [&](HTREEITEM item) {
    const auto* r = reinterpret_cast<const NewsCategoryRecord*>(m_treeCategories.GetItemData(item));
    const int image = ImageOf(m_treeCategories, item);
    if (r && (image == 1 || image == 2)) ids.Add(r->id);
    return true;
  });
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
