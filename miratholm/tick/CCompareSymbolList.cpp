#include "miratholm/tick/CCompareSymbolList.h"

#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/quote/CStockList.h"
#include "miratholm/quote/CStockMgr.h"
#include "platform/mfc/CComboBox.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"

namespace {
constexpr UINT kStrBenchmarkList = 60520;
constexpr UINT kStrRelatedList = 60521;
constexpr UINT kStrTickOne = 43516;
constexpr UINT kStrBenchmarkStore = 39115;
constexpr UINT kStrRelatedStore = 39116;
constexpr int kRelationRelated = 7;

void RegisterCompareTemplate() {
  static const bool registered = [] {
    DialogTemplate t(0, 0, 200, 170, ACP("比較商品"), DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU);
    t.Font(9, "MS Shell Dlg")
        .CheckBox(CCompareSymbolDlg::kShow, ACP("顯示比較商品"), 7, 8, 90, 10)
        .ComboBox(CCompareSymbolDlg::kLists, 100, 6, 93, 80, CBS_DROPDOWNLIST | WS_VSCROLL)
        .Control("LISTBOX", CCompareSymbolDlg::kSymbols, "",
                 WS_VISIBLE | WS_BORDER | WS_TABSTOP | WS_VSCROLL | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY, 7, 24,
                 186, 118)
        .DefPushButton(IDOK, ACP("確定"), 89, 149, 50, 14)
        .PushButton(IDCANCEL, ACP("取消"), 143, 149, 50, 14);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCEA(kCompareSymbolDialog), t) != FALSE;
  }();
  (void)registered;
}
}  // namespace

int CCompareSymbolList::CountShown() const {
  int n = 0;
  for (const auto& item : m_items) n += item.second ? 1 : 0;
  return n;
}

BOOL CCompareSymbolList::CopyShownTo(CCompareSymbolList* other) const {
  if (!other || other->m_nKind != m_nKind) return FALSE;
  for (auto& theirs : other->m_items)
    for (const auto& mine : m_items)
      if (mine.first == theirs.first) {
        theirs.second = mine.second;
        break;
      }
  return TRUE;
}

void CCompareSymbolList::LoadFromServer(CStockKey* key) {
  CStockMgr* mgr = CStockMgr::Get();
  if (!key || !mgr || (m_nKind != 0 && m_nKind != 1)) return;
  CStockList* list = nullptr;
  const BOOL ok = m_nKind == 0 ? mgr->CreateBenchmarkList(key, &list) : mgr->GetRelatedSymbolList(key, kRelationRelated, &list);
  if (!ok || !list) return;
  m_items.clear();
  for (int i = 0; i < list->GetCount(); ++i) {
    CString id;
    list->GetSymbolID(i, id, FALSE);
    m_items.emplace_back(id, m_nKind == 1 ? 1 : (list->GetRowTag(i) == 1 ? 1 : 0));
  }
  list->Release();
}

CString CCompareSymbolList::StoreName(int kind) {
  if (kind != 0 && kind != 1) return CString();
  const UINT id = kind == 0 ? kStrBenchmarkStore : kStrRelatedStore;
  CString name;
  // Without the string table the list still has a name of its own.
  if (!name.LoadString(id) || name.IsEmpty()) name.Format("%u", id);
  return name;
}

BOOL CCompareSymbolList::IsStoredIn(CStockKey* key) const {
  const CString name = StoreName(m_nKind);
  return key && !name.IsEmpty() && CStockKey::fnStockDataGetSizeOfStringArray(key, name) > 0;
}

void CCompareSymbolList::SaveToStockKey(CStockKey* key) const {
  const CString name = StoreName(m_nKind);
  if (!key || name.IsEmpty()) return;
  CStockKey::fnStockDataRemoveInt(key, name);
  CStockKey::fnStockDataRemoveStringArray(key, name);
  CStockKey::fnStockDataRemoveIntArray(key, name);
  CStockKey::fnStockDataSetInt(key, name, m_nKind);
  for (const auto& item : m_items) {
    CStockKey::fnStockDataArrayAddString(key, name, item.first);
    CStockKey::fnStockDataArrayAddInt(key, name, item.second ? 1 : 0);
  }
  CStockKey::fnUpdateStockFile(key);
}

void CCompareSymbolList::LoadFromStockKey(CStockKey* key) {
  const CString name = StoreName(m_nKind);
  if (!key || name.IsEmpty()) return;
  m_items.clear();
  int kind = m_nKind;
  if (CStockKey::fnStockDataGetInt(key, name, &kind)) m_nKind = kind;
  const int n = CStockKey::fnStockDataGetSizeOfStringArray(key, name);
  for (int i = 0; i < n; ++i) {
    CString id;
    CStockKey::fnStockDataGetStringFromArray(key, name, i, id);
    int shown = 0;
    CStockKey::fnStockDataGetIntFromArray(key, name, i, &shown);
    m_items.emplace_back(id, shown == 1 ? 1 : 0);
  }
}

// ---- The dialog -------------------------------------------------------------------------------

CCompareSymbolDlg::CCompareSymbolDlg(BOOL show, int active, const CCompareSymbolList* benchmark,
                                     const CCompareSymbolList* related, CWnd* parent)
    : CDialog(kCompareSymbolDialog, parent), m_bShow(show), m_nActive(active), m_nShownList(active) {
  RegisterCompareTemplate();
  for (const CCompareSymbolList* l : {benchmark, related}) {
    const CCompareSymbolList copy = l ? *l : CCompareSymbolList(m_result.empty() ? 0 : 1);
    m_result.push_back(std::make_shared<CCompareSymbolList>(copy));
    m_edit.push_back(std::make_shared<CCompareSymbolList>(copy));
  }
}

BOOL CCompareSymbolDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_symbols.SubclassDlgItem(kSymbols, this);
  CheckDlgButton(kShow, m_bShow ? BST_CHECKED : BST_UNCHECKED);
  FillListCombo();
  FillSymbols(ChosenList());
  return TRUE;
}

void CCompareSymbolDlg::FillListCombo() {
  CComboBox* combo = GetListCombo();
  if (!combo) return;
  combo->ResetContent();
  int select = -1;
  for (int i = 0; i < 2; ++i) {
    if (!m_edit[static_cast<size_t>(i)] || m_edit[static_cast<size_t>(i)]->GetCount() == 0) continue;
    CString text;
    text.LoadString(i == 0 ? kStrBenchmarkList : kStrRelatedList);
    const int at = combo->AddString(text);
    combo->SetItemData(at, static_cast<DWORD_PTR>(i));
    if (i == m_nActive) select = at;
  }
  if (combo->GetCount() > 0) combo->SetCurSel(select >= 0 ? select : 0);
  combo->EnableWindow(IsDlgButtonChecked(kShow) == BST_CHECKED && combo->GetCount() > 1);
}

int CCompareSymbolDlg::ChosenList() {
  CComboBox* combo = GetListCombo();
  if (!combo || combo->GetCurSel() < 0) return -1;
  return static_cast<int>(combo->GetItemData(combo->GetCurSel()));
}

void CCompareSymbolDlg::FillSymbols(int list) {
  m_symbols.EnableWindow(IsDlgButtonChecked(kShow) == BST_CHECKED);
  if (list != 0 && list != 1) return;
  m_symbols.ResetContent();
  const CCompareSymbolList& l = *m_edit[static_cast<size_t>(list)];
  for (int i = 0; i < l.GetCount(); ++i) {
    CString text;
    const CString id = l.GetSymbolAt(i);
    if (!g_pStockMgr || !g_pStockMgr->LookUpSymbolGetString(2, id, "", text) || text.IsEmpty()) text = id;
    const int at = m_symbols.AddString(text);
    m_symbols.SetCheck(at, l.IsShown(i) ? 1 : 0);
  }
}

void CCompareSymbolDlg::StoreChecks(int list) {
  if (list != 0 && list != 1) return;
  CCompareSymbolList& l = *m_edit[static_cast<size_t>(list)];
  if (m_symbols.GetCount() != l.GetCount()) return;
  for (int i = 0; i < l.GetCount(); ++i) l.SetShown(i, m_symbols.GetCheck(i) == 1 ? 1 : 0);
}

void CCompareSymbolDlg::OnShowClicked() {
  const BOOL on = IsDlgButtonChecked(kShow) == BST_CHECKED;
  if (CComboBox* combo = GetListCombo()) combo->EnableWindow(on && combo->GetCount() > 1);
  m_symbols.EnableWindow(on);
}

void CCompareSymbolDlg::OnListChanged() {
  StoreChecks(m_nShownList);
  const int chosen = ChosenList();
  FillSymbols(chosen);
  m_nShownList = chosen;
}

BOOL CCompareSymbolDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam), code = HIWORD(wParam);
  if (id == kShow && code == BN_CLICKED) {
    OnShowClicked();
    return TRUE;
  }
  if (id == kLists && code == CBN_SELCHANGE) {
    OnListChanged();
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CCompareSymbolDlg::SayTickOne() {
  if (ICommonHost* host = GetCommonHost()) host->AppMessageBoxId(this, kStrTickOne, MB_OK | MB_ICONINFORMATION);
}

void CCompareSymbolDlg::OnOK() {
  const BOOL show = IsDlgButtonChecked(kShow) == BST_CHECKED;
  bool ticked = false;
  for (int i = 0; i < m_symbols.GetCount(); ++i) ticked = ticked || m_symbols.GetCheck(i) == 1;
  if (show && !ticked) {
    SayTickOne();
    return;
  }
  m_bShow = show;
  const int chosen = ChosenList();
  if (chosen >= 0) m_nActive = chosen;
  StoreChecks(chosen);
  for (size_t i = 0; i < m_result.size(); ++i) *m_result[i] = *m_edit[i];
  CDialog::OnOK();
}
