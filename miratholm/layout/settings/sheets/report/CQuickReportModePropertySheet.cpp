#include "miratholm/layout/settings/sheets/report/CQuickReportModePropertySheet.h"

#include <set>

#include "platform/mfc/afxwin.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"

namespace {

enum : int {
  kFamily0 = 1161, kFamily1 = 1162, kFamily3 = 1164, kType4 = 1165, kType5 = 1166, kType8 = 1169, kSync = 1181,
  kCombo0 = 1242, kCombo1 = 1243, kCombo3 = 1245,
};
constexpr int kFirstRadio = 1161, kLastRadio = 1180;

IQuickReportHost* g_host = nullptr;

// The market variants: the market bit, its name and the report type in each family's combo box
// (-1: the family has no variant for the market).
struct MarketRow {
  int bit;
  UINT name;
  int type0, type1, type3;
};
constexpr MarketRow kMarkets[] = {{1, 37497, 0, 1, 3}, {2, 37498, 11, 12, -1}, {16, 37499, 9, 10, 5}};

// The sheet's dialog and the wizard's: the same type controls, the third family's combo box
// under its own id. Each dialog is registered once.
void RegisterTemplate(UINT id, int combo3) {
  static std::set<UINT> registered;
  if (!registered.insert(id).second) return;
  const DWORD list = CBS_DROPDOWNLIST | WS_VSCROLL;
  DialogTemplate t(0, 0, 240, 150, ACP("類型"), WS_CHILD | WS_CAPTION | DS_CONTROL);
  t.Font(9, "MS Shell Dlg")
      .RadioButton(kType8, ACP("快速下單回報"), 7, 8, 80, 10, WS_GROUP)
      .RadioButton(kFamily0, ACP("委託回報"), 7, 26, 80, 10)
      .ComboBox(kCombo0, 100, 24, 90, 80, list)
      .RadioButton(kFamily1, ACP("成交回報"), 7, 44, 80, 10)
      .ComboBox(kCombo1, 100, 42, 90, 80, list)
      .RadioButton(kFamily3, ACP("庫存"), 7, 62, 80, 10)
      .ComboBox(combo3, 100, 60, 90, 80, list)
      .RadioButton(kType4, ACP("帳務"), 7, 80, 80, 10)
      .RadioButton(kType5, ACP("期權部位"), 7, 98, 80, 10)
      .CheckBox(kSync, ACP("與下單列連動"), 100, 8, 80, 10, WS_GROUP);
  DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(id), t);
}

int Mask() { return g_host ? g_host->GetAccountSupportMask() : 0; }

}  // namespace

void SetQuickReportHost(IQuickReportHost* host) { g_host = host; }

BEGIN_MESSAGE_MAP(CQuickReportTypePage, CModePropertyPage)
  ON_BN_CLICKED(1161, OnTypeChanged)
  ON_BN_CLICKED(1162, OnTypeChanged)
  ON_BN_CLICKED(1164, OnTypeChanged)
  ON_BN_CLICKED(1165, OnTypeChanged)
  ON_BN_CLICKED(1166, OnTypeChanged)
  ON_BN_CLICKED(1169, OnTypeChanged)
  ON_CBN_SELCHANGE(1242, OnTypeChanged)
  ON_CBN_SELCHANGE(1243, OnTypeChanged)
  ON_CBN_SELCHANGE(1244, OnTypeChanged)
  ON_CBN_SELCHANGE(1245, OnTypeChanged)
  ON_BN_CLICKED(1181, OnSync)
END_MESSAGE_MAP()

CQuickReportTypePage::CQuickReportTypePage() : CQuickReportTypePage(IDD_QUICK_REPORT_PAGE, 0, kCombo3) {}

CQuickReportTypePage::CQuickReportTypePage(UINT nIDTemplate, UINT nIDCaption, int thirdCombo)
    : CModePropertyPage(nIDTemplate, nIDCaption), m_nCombo3(thirdCombo) {
  RegisterTemplate(nIDTemplate, thirdCombo);
}

CQuickReportModeData* CQuickReportTypePage::Data() const {
  return dynamic_cast<CQuickReportModeData*>(GetWorkingCopy());
}

void CQuickReportTypePage::DoDataExchange(CDataExchange* pDX) {
  CModePropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, kType8, m_rdType8);
  DDX_Control(pDX, kFamily0, m_rdFamily0);
  DDX_Control(pDX, kFamily1, m_rdFamily1);
  DDX_Control(pDX, kFamily3, m_rdFamily3);
  DDX_Control(pDX, kType4, m_rdType4);
  DDX_Control(pDX, kCombo0, m_cbFamily0);
  DDX_Control(pDX, kCombo1, m_cbFamily1);
  DDX_Control(pDX, kSync, m_chkSync);
  DDX_Control(pDX, m_nCombo3, m_cbFamily3);
}

BOOL CQuickReportTypePage::OnInitDialog() {
  CModePropertyPage::OnInitDialog();
  ArrangeTypeControls();
  ResetControls();
  return TRUE;
}

void CQuickReportTypePage::ArrangeTypeControls() {
  const bool edit = g_host && g_host->IsEditSystemPage();
  for (CComboBox* box : {&m_cbFamily0, &m_cbFamily1, &m_cbFamily3}) {
    box->ShowWindow(edit ? SW_SHOW : SW_HIDE);
    box->EnableWindow(edit);
  }
  CRect type8, family0, combo1, r4, r5;
  m_rdType8.GetWindowRect(&type8);
  m_rdFamily0.GetWindowRect(&family0);
  m_cbFamily1.GetWindowRect(&combo1);
  int gap = family0.top - type8.bottom;
  if (gap <= 0) gap = 6;
  m_rdFamily3.GetWindowRect(&r4);
  ScreenToClient(&r4);
  ScreenToClient(&combo1);
  r4.OffsetRect(0, combo1.bottom + gap - r4.top);
  m_rdFamily3.MoveWindow(&r4);
  m_rdType4.GetWindowRect(&r5);
  ScreenToClient(&r5);
  r5.OffsetRect(0, r4.bottom + gap - r5.top);
  m_rdType4.MoveWindow(&r5);
}

void CQuickReportTypePage::LoadFromWorkingCopy() {
  if (CQuickReportModeData* d = Data()) {
    m_syncTradeBar = d->m_nSyncTradeBar;
    m_layout = d->GetLayout();
  }
}

void CQuickReportTypePage::FillMarketCombos() {
  const int mask = Mask();
  CComboBox* boxes[] = {&m_cbFamily0, &m_cbFamily1, &m_cbFamily3};
  for (CComboBox* box : boxes) box->ResetContent();
  for (const MarketRow& row : kMarkets) {
    if ((mask & row.bit) == 0) continue;
    const int types[] = {row.type0, row.type1, row.type3};
    for (int b = 0; b < 3; ++b) {
      if (types[b] < 0) continue;
      const int at = boxes[b]->AddString(SheetString(row.name));
      boxes[b]->SetItemData(at, static_cast<DWORD_PTR>(types[b]));
    }
  }
  for (CComboBox* box : boxes) {
    int select = 0;
    for (int i = 0; i < box->GetCount(); ++i) {
      if (static_cast<int>(box->GetItemData(i)) == m_layout) select = i;
    }
    box->SetCurSel(box->GetCount() > 0 ? select : -1);
  }
}

void CQuickReportTypePage::SelectTypeControls() {
  for (CComboBox* box : {&m_cbFamily0, &m_cbFamily1, &m_cbFamily3}) box->EnableWindow(FALSE);
  int radio = kFirstRadio + m_layout;
  CComboBox* combo = nullptr;
  switch (m_layout) {
    case 0: case 2: case 9: case 11: case 14: case 15: radio = kFamily0; combo = &m_cbFamily0; break;
    case 1: case 10: case 12: case 16: case 17: case 18: radio = kFamily1; combo = &m_cbFamily1; break;
    case 3: case 5: radio = kFamily3; combo = &m_cbFamily3; break;
    default: break;
  }
  if (combo && g_host && g_host->IsEditSystemPage()) combo->EnableWindow(TRUE);
  for (int id = kFirstRadio; id <= kLastRadio; ++id) {
    if (auto* b = static_cast<CButton*>(GetDlgItem(id)); b && (b->GetStyle() & 0x0F) == BS_AUTORADIOBUTTON) {
      b->SetCheck(id == radio ? BST_CHECKED : BST_UNCHECKED);
    }
  }
}

void CQuickReportTypePage::ResetControls() {
  if (!Data()) return;
  LoadFromWorkingCopy();
  FillMarketCombos();
  m_syncTradeBar = Data()->m_nSyncTradeBar;
  m_chkSync.SetCheck(m_syncTradeBar ? BST_CHECKED : BST_UNCHECKED);
  m_chkSync.EnableWindow(m_layout == 8);
  SelectTypeControls();
}

void CQuickReportTypePage::OnTypeChanged() {
  const bool edit = g_host && g_host->IsEditSystemPage();
  int radio = 0;
  for (int id = kFirstRadio; id <= kLastRadio && !radio; ++id) {
    auto* b = static_cast<CButton*>(GetDlgItem(id));
    if (b && (b->GetStyle() & 0x0F) == BS_AUTORADIOBUTTON && b->GetCheck() == BST_CHECKED) radio = id;
  }
  auto item = [](CComboBox& box) {
    const int at = box.GetCurSel();
    return at == CB_ERR ? -1 : static_cast<int>(box.GetItemData(at));
  };
  m_cbFamily0.EnableWindow(edit && radio == kFamily0);
  m_cbFamily1.EnableWindow(edit && radio == kFamily1);
  m_cbFamily3.EnableWindow(edit && radio == kFamily3);
  if (radio == kFamily0) {
    m_layout = item(m_cbFamily0);
  } else if (radio == kFamily1) {
    m_layout = item(m_cbFamily1);
  } else if (radio == kFamily3) {
    m_layout = item(m_cbFamily3);
  } else if (radio) {
    m_layout = radio - kFirstRadio;
  }
  m_chkSync.EnableWindow(m_layout == 8);
}

void CQuickReportTypePage::OnSync() { m_syncTradeBar = m_chkSync.GetCheck() == BST_CHECKED ? 1 : 0; }

BOOL CQuickReportTypePage::Commit() {
  CQuickReportModeData* d = Data();
  if (!d) return TRUE;
  if (!UpdateData(TRUE)) return FALSE;
  d->SetLayout(m_layout);
  if (m_layout == 8) d->m_nSyncTradeBar = m_syncTradeBar;
  return TRUE;
}

CQuickReportModePropertySheet::CQuickReportModePropertySheet(CWnd* pPane)
    : TModePropertySheet<CQuickReportModeData>(kKind, pPane, 15, {}) {
  AddPage(&m_page);
}
