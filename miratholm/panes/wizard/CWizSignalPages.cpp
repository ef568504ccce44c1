#include "miratholm/panes/wizard/CWizSignalPages.h"

#include "miratholm/layout/settings/sheets/ModeSheetKit.h"
#include "miratholm/layout/settings/signal/CSignalModeData.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxwin.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"

namespace {

void RegisterConditionTemplate() {
  static const bool registered = [] {
    DialogTemplate t(0, 0, 280, 150, "", WS_CHILD | WS_CAPTION | DS_CONTROL);
    t.Font(9, "MS Shell Dlg");
    // Check box, value box and label in the order the page lists them.
    static const struct {
      int check, value;
      const char* label;
    } rows[] = {{1181, 1121, "台股 成交量大於"}, {1184, 1124, "台股 連續次數"}, {1182, 1122, "港股 成交量大於"},
                {1185, 1125, "港股 連續次數"},   {1183, 1123, "陸股 成交量大於"}, {1186, 1126, "陸股 連續次數"}};
    int y = 10;
    for (const auto& r : rows) {
      t.CheckBox(r.check, ACP(r.label), 7, y, 100, 10).EditText(r.value, 112, y - 2, 60, 13);
      y += 20;
    }
    t.Control("Static", CWizSignalConditionPage::kStepPlace, "", WS_CHILD, 0, 0, 1, 1)
        .Control("Static", CWizSignalConditionPage::kDivider, "", WS_CHILD, 2, 130, 1, 10);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(CWizSignalConditionPage::kTemplate), t) != FALSE;
  }();
  (void)registered;
}

// A line through the centre of the page's hidden divider.
void PaintDivider(CWnd* page, int dividerId) {
  CPaintDC dc(page);
  CWnd* divider = page->GetDlgItem(dividerId);
  if (!divider) return;
  CRect r;
  divider->GetWindowRect(&r);
  page->ScreenToClient(&r);
  const int x = r.left + r.Width() / 2;
  dc.MoveTo(x, r.top);
  dc.LineTo(x, r.bottom);
}

const CAlertCondition* FindCondition(const std::vector<CAlertCondition>& list, int market, int kind) {
  for (const CAlertCondition& c : list) {
    if (c.Market == market && c.Kind == kind) return &c;
  }
  return nullptr;
}

}  // namespace

// ---- condition page ----

BEGIN_MESSAGE_MAP(CWizSignalConditionPage, CModePropertyPage)
  ON_WM_PAINT()
  ON_CONTROL_RANGE(BN_CLICKED, CWizSignalConditionPage::kFirstCheck, CWizSignalConditionPage::kLastCheck, OnCheck)
END_MESSAGE_MAP()

CWizSignalConditionPage::CWizSignalConditionPage() : CModePropertyPage(kTemplate) { RegisterConditionTemplate(); }

const std::vector<SignalConditionControl>& CWizSignalConditionPage::ControlTable() {
  // A value box starts at its minimum until a stored value replaces it.
  static const std::vector<SignalConditionControl> table = [] {
    static const struct {
      int market, kind, check, checkIndex, value, valueIndex, min, max;
    } lines[] = {{1, 0, 1181, 0, 1121, 0, 100, 999999}, {1, 1, 1184, 1, 1124, 1, 3, 10},
                 {7, 0, 1182, 2, 1122, 4, 15, 999999},  {7, 1, 1185, 3, 1125, 5, 3, 10},
                 {8, 0, 1183, 4, 1123, 2, 1000, 999999}, {8, 1, 1186, 5, 1126, 3, 3, 10}};
    std::vector<SignalConditionControl> rows;
    for (const auto& l : lines) {
      rows.push_back({l.market, l.kind, 0, l.check, -1, l.checkIndex, 0, -1, -1, -1});
      rows.push_back({l.market, 2, 1, l.value, l.check, l.valueIndex, l.min, l.min, l.max, 0});
    }
    return rows;
  }();
  return table;
}

void CWizSignalConditionPage::LoadFromModeData(CModeData* data) {
  if (auto* d = dynamic_cast<CSignalModeData*>(data)) m_conditions = d->GetConditions();
}

void CWizSignalConditionPage::SaveToModeData(CModeData* data) {
  auto* d = dynamic_cast<CSignalModeData*>(data);
  if (!d) return;
  CollectConditions(*d);
  d->SetConditions(m_conditions);
}

void CWizSignalConditionPage::DoDataExchange(CDataExchange* pDX) {
  CModePropertyPage::DoDataExchange(pDX);
  if (m_table.empty()) m_table = ControlTable();
  for (SignalConditionControl& r : m_table) {
    if (r.type == 0) {
      DDX_Control(pDX, r.id, m_checks[r.index]);
    } else {
      DDX_DeltaSpinBox(pDX, r.id, m_values[r.index], r.min, r.max, r.decimals, r.value);
    }
  }
  // Only a switched-on condition's value must lie in its range.
  for (const SignalConditionControl& box : m_table) {
    if (box.type != 0 || m_checks[box.index].GetCheck() != BST_CHECKED) continue;
    for (SignalConditionControl& r : m_table) {
      if (r.owner == box.id) DDV_MinMaxDeltaSpinBox(pDX, r.id, m_values[r.index], r.min, r.max, r.decimals, r.value);
    }
  }
}

BOOL CWizSignalConditionPage::OnInitDialog() {
  CModePropertyPage::OnInitDialog();
  if (CWnd* divider = GetDlgItem(kDivider)) divider->ShowWindow(SW_HIDE);
  // The wizard's own step list stands for the page's.
  if (CWnd* place = GetDlgItem(kStepPlace)) place->ShowWindow(SW_HIDE);
  m_values[0].SetDelta(50);
  m_values[2].SetDelta(500);
  m_values[4].SetDelta(5);
  ResetControls();
  return TRUE;
}

void CWizSignalConditionPage::ResetControls() {
  if (!GetSafeHwnd() || m_table.empty()) return;
  EnableByAuthorisation();
  ShowConditions();
  for (int id = kFirstCheck; id <= kLastCheck; ++id) EnableValues(id);
}

void CWizSignalConditionPage::EnableByAuthorisation() {
  // Without the quote service's exchange list the check boxes keep the template's state.
  const EntitledExchanges entitled = GetEntitledExchanges();
  if (!entitled) return;
  for (const SignalConditionControl& r : m_table) {
    if (r.type != 0 || !GetDlgItem(r.id)) continue;
    bool on = false;
    for (const EntitledExchange& e : *entitled) on = on || e.id == r.market;
    m_checks[r.index].EnableWindow(on);
  }
}

void CWizSignalConditionPage::ShowConditions() {
  for (const SignalConditionControl& box : m_table) {
    if (box.type != 0) continue;
    const CAlertCondition* found = FindCondition(m_conditions, box.market, box.kind);
    if (!found) continue;
    if (GetDlgItem(box.id)) m_checks[box.index].SetCheck(found->Enabled ? BST_CHECKED : BST_UNCHECKED);
    size_t k = 0;
    for (const SignalConditionControl& r : m_table) {
      if (r.owner != box.id || k >= found->Params.size()) continue;
      m_values[r.index].SetValue(found->Params[k++]);
    }
  }
}

void CWizSignalConditionPage::EnableValues(int checkId) {
  for (const SignalConditionControl& box : m_table) {
    if (box.type != 0 || box.id != checkId) continue;
    const CButton& check = m_checks[box.index];
    const bool on = check.IsWindowEnabled() && check.GetCheck() == BST_CHECKED;
    for (const SignalConditionControl& r : m_table) {
      if (r.owner == checkId) m_values[r.index].EnableWindow(on);
    }
  }
}

void CWizSignalConditionPage::OnCheck(UINT id) { EnableValues(static_cast<int>(id)); }

void CWizSignalConditionPage::OnPaint() { PaintDivider(this, kDivider); }

void CWizSignalConditionPage::CollectConditions(const CSignalModeData& stored) {
  // Before the page was ever shown its controls hold nothing: the loaded list stands.
  if (!GetSafeHwnd() || m_table.empty()) return;
  m_conditions.clear();
  for (const SignalConditionControl& box : m_table) {
    if (box.type != 0) continue;
    CAlertCondition c;
    c.Market = box.market;
    c.Kind = box.kind;
    c.Enabled = m_checks[box.index].GetCheck() == BST_CHECKED ? 1 : 0;
    if (c.Enabled) {
      for (const SignalConditionControl& r : m_table) {
        if (r.owner != box.id) continue;
        int v = 0;
        m_values[r.index].GetValue(v);
        c.Params.push_back(v);
      }
    } else if (const CAlertCondition* old = FindCondition(stored.GetConditions(), c.Market, c.Kind)) {
      c.Params = old->Params;
    }
    m_conditions.push_back(c);
  }
}
