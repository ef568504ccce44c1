/*
 * Lets the user switch alert conditions on or off per market and set a threshold for each, then
 * stores them in the sheet's working copy. One table drives it all: the first data exchange copies
 * it into m_rows, and binding, loading, enabling and saving loop over those rows, finding a box's
 * spin box through its parent id. ResetControls needs that exchange to have run, since it gives up
 * on empty rows. Clicks only grey or free spin boxes; Commit writes the settings.
 */
#include "miratholm/layout/settings/sheets/signal/CSignalModePropertySheet.h"
#include "platform/mfc/afxwin.h"

void RegisterSignalTemplates();

namespace {
// market, condition, kind (0 check box, 1 spin box), id, parent check box, object, value, min, max,
// decimals.
struct RowSpec {
  int market, condition, kind, id, parent, object, value, min, max, dp;
};
// Boxes and spin boxes are paired by id, not by object index, because the two arrays are ordered
// differently: box 1183 is m_checks[2], but its spin box 1123 is m_spins[4].
constexpr RowSpec kTable[] = {
    {1, 0, 0, 1181, -1, 0, 0, -1, -1, -1},       {1, 2, 1, 1121, 1181, 0, 100, 100, 999999, 0},
    {1, 1, 0, 1182, -1, 1, 0, -1, -1, -1},       {1, 2, 1, 1122, 1182, 1, 3, 3, 10, 0},
    {7, 0, 0, 1183, -1, 2, 0, -1, -1, -1},       {7, 2, 1, 1123, 1183, 4, 15, 15, 999999, 0},
    {7, 1, 0, 1184, -1, 3, 0, -1, -1, -1},       {7, 2, 1, 1124, 1184, 5, 3, 3, 10, 0},
    {8, 0, 0, 1185, -1, 4, 0, -1, -1, -1},       {8, 2, 1, 1125, 1185, 2, 1000, 1000, 999999, 0},
    {8, 1, 0, 1186, -1, 5, 0, -1, -1, -1},       {8, 2, 1, 1126, 1186, 3, 3, 3, 10, 0},
};
}  // namespace

BEGIN_MESSAGE_MAP(CSignalConditionPage, CModePropertyPage)
  ON_CONTROL_RANGE(BN_CLICKED, 1181, 1186, OnCheck)
END_MESSAGE_MAP()

CSignalConditionPage::CSignalConditionPage() : CModePropertyPage(IDD_SIGNAL_CONDITION_PAGE) {
  RegisterSignalTemplates();
}

CSignalModeData* CSignalConditionPage::Data() const { return dynamic_cast<CSignalModeData*>(GetWorkingCopy()); }

void CSignalConditionPage::DoDataExchange(CDataExchange* pDX) {
  CModePropertyPage::DoDataExchange(pDX);
  // Data exchange runs more than once, so the fill is guarded; otherwise the rows would double.
  if (m_rows.empty()) {
    for (const RowSpec& r : kTable) {
      m_rows.push_back({r.market, r.condition, r.kind, r.id, r.parent, r.object, r.value, r.min, r.max, r.dp});
    }
  }
  for (Row& r : m_rows) {
    if (r.kind == 0) {
      DDX_Control(pDX, r.id, m_checks[r.object]);
    } else {
      DDX_DeltaSpinBox(pDX, r.id, m_spins[r.object], r.min, r.max, r.dp, r.value);
    }
  }
  // Only spin boxes under a checked box are range-checked, so a bad number under an unchecked one
  // does not hold the user on the page.
  for (const Row& box : m_rows) {
    if (box.kind != 0 || !m_checks[box.object].GetSafeHwnd() || m_checks[box.object].GetCheck() != BST_CHECKED) {
      continue;
    }
    for (Row& r : m_rows) {
      if (r.parent == box.id) DDV_MinMaxDeltaSpinBox(pDX, r.id, m_spins[r.object], r.min, r.max, r.dp, r.value);
    }
  }
}

BOOL CSignalConditionPage::OnInitDialog() {
  CModePropertyPage::OnInitDialog();
  m_spins[0].SetDelta(50);
  m_spins[2].SetDelta(500);
  m_spins[4].SetDelta(5);
  ResetControls();
  return TRUE;
}

void CSignalConditionPage::EnableSpins(int button) {
  const Row* box = nullptr;
  for (const Row& r : m_rows) {
    if (r.kind == 0 && r.object == button) box = &r;
  }
  if (!box) return;
  CButton& check = m_checks[button];
  // A box greyed for a missing exchange right can still show a stored check mark, so both states
  // count.
  const bool on = check.IsWindowEnabled() && check.GetCheck() == BST_CHECKED;
  for (const Row& r : m_rows) {
    if (r.parent == box->id) m_spins[r.object].EnableWindow(on);
  }
}

void CSignalConditionPage::ResetControls() {
  CSignalModeData* d = Data();
  if (!d || m_rows.empty()) return;
  // Without an entitlement list the boxes keep their enabled state; with one, a box needs at least
  // one exchange of its market.
  if (const EntitledExchanges entitled = GetEntitledExchanges()) {
    for (const Row& r : m_rows) {
      if (r.kind != 0 || !GetDlgItem(r.id)) continue;
      bool on = false;
      for (const EntitledExchange& e : *entitled) on = on || e.id == r.market;
      m_checks[r.object].EnableWindow(on);
    }
  }
  const std::vector<CAlertCondition>& stored = d->GetConditions();
  for (const Row& box : m_rows) {
    if (box.kind != 0) continue;
    const CAlertCondition* found = nullptr;
    for (const CAlertCondition& c : stored) {
      if (c.Market == box.market && c.Kind == box.condition) {
        found = &c;
        break;
      }
    }
    m_checks[box.object].SetCheck(found && found->Enabled ? BST_CHECKED : BST_UNCHECKED);
    // k counts the box's spin boxes in table order and indexes Params; a record with too few
    // parameters leaves the spin box's value alone.
    size_t k = 0;
    for (const Row& r : m_rows) {
      if (r.parent != box.id) continue;
      if (!found) {
        m_spins[r.object].SetValue(r.value);
      } else if (k < found->Params.size()) {
        m_spins[r.object].SetValue(found->Params[k]);
      }
      ++k;
    }
  }
  // Comes last because it reads the check marks and enabled states set above.
  for (int b = 0; b < 6; ++b) EnableSpins(b);
}

void CSignalConditionPage::OnCheck(UINT id) {
  for (const Row& r : m_rows) {
    if (r.kind == 0 && r.id == static_cast<int>(id)) EnableSpins(r.object);
  }
}

BOOL CSignalConditionPage::Commit() {
  CSignalModeData* d = Data();
  if (!d) return TRUE;
  // The sheet checks the values when the page is left; the wizard can finish on this page, so its
  // commit checks them (the spin box names a value out of range to the user).
  if (InWizardSheet(this) && !UpdateData(TRUE)) return FALSE;
  std::vector<CAlertCondition> out;
  for (const Row& box : m_rows) {
    if (box.kind != 0) continue;
    CAlertCondition c;
    c.Market = box.market;
    c.Kind = box.condition;
    c.Enabled = m_checks[box.object].GetCheck() == BST_CHECKED ? 1 : 0;
    if (c.Enabled) {
      for (const Row& r : m_rows) {
        if (r.parent != box.id) continue;
        int v = 0;
        m_spins[r.object].GetValue(v);
        c.Params.push_back(v);
      }
    } else {
      // An unchecked condition keeps its stored parameters rather than the spin box's: with 300
      // stored and 500 typed, unchecking the box saves 300.
      for (const CAlertCondition& s : d->GetConditions()) {
        if (s.Market == c.Market && s.Kind == c.Kind) c.Params = s.Params;
      }
    }
    if (c.Kind != 2) out.push_back(c);
  }
  d->SetConditions(out);
  return TRUE;
}
