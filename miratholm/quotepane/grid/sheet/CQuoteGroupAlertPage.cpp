/*
 * Lets the user pick, order and tick the groups of a quote pane, and set its message field, alerts
 * and volume condition. ResetControls loads the working copy into the controls; group and
 * condition changes stay in the controls until Commit writes them back. Rows in both group lists
 * carry raw pointers to entries owned by m_entries, so the entries must outlive the rows that are
 * read. Moving a group between the lists moves its text and pointer, and the entry itself stays
 * put. Conditions are driven by a table of rows, built at the first data exchange, that links each
 * number box to its check box.
 */
#include "miratholm/quotepane/grid/sheet/CQuoteGroupAlertPage.h"

#include <cstdlib>
#include <cstring>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/quotepane/grid/CQuoteModeData.h"
#include "platform/mfc/afxwin.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"

namespace {

// The message map uses these numbers as literals, so both places must agree.
enum : int {
  kUp = 1101, kDown = 1102, kAdd = 1103, kRemove = 1104, kAvailable = 1202, kChosen = 1203, kMessageField = 1184,
  kConditionCheck = 1181, kConditionValue = 1121, kAlertUp = 1105, kAlertDown = 1106, kAlertAdd = 1107,
  kAlertRemove = 1108, kAlerts = 1204, kChosenAlerts = 1205, kAlertCategory = 1242, kAlertSub = 1243,
};
constexpr UINT IDS_NOTHING_SELECTED = 43500;
constexpr UINT IDS_MOVE_UP = 43615;
constexpr UINT IDS_MOVE_DOWN = 43616;
constexpr UINT IDS_USER_LISTS = 46001;
constexpr UINT IDS_ACCOUNT_LISTS = 46004;

// Called by the default constructor alone; a page made with the other constructor names a layout
// that its creator has to provide.
void RegisterTemplate() {
  static const bool registered = [] {
    DialogTemplate t(0, 0, 280, 330, ACP("類股與訊息"), WS_CHILD | WS_CAPTION | DS_CONTROL);
    // There is no sort style, so rows keep the order in which they are added, which is the order
    // the user arranges and CommitGroups stores. The owner-drawn lists also keep their strings,
    // which the text searches below need.
    const DWORD list = LBS_NOTIFY | WS_VSCROLL | WS_BORDER;
    t.Font(9, "MS Shell Dlg")
        .LText(-1, ACP("可選類股:"), 7, 7, 100, 8)
        .ListBox(kAvailable, 7, 18, 110, 150, list)
        .PushButton(kAdd, ACP("加入 >>"), 122, 50, 36, 14)
        .PushButton(kRemove, ACP("<< 移除"), 122, 70, 36, 14)
        .LText(-1, ACP("已選類股 (勾選者顯示):"), 163, 7, 110, 8)
        .ListBox(kChosen, 163, 18, 110, 150, list | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS)
        .PushButton(kUp, "", 237, 172, 16, 14)
        .PushButton(kDown, "", 257, 172, 16, 14)
        .CheckBox(kMessageField, ACP("顯示訊息欄"), 7, 176, 100, 10)
        .CheckBox(kConditionCheck, ACP("台股單筆成交量大於"), 7, 194, 104, 10)
        .EditText(kConditionValue, 114, 192, 50, 13)
        .LText(-1, ACP("張"), 168, 194, 12, 8)
        .LText(-1, ACP("警示:"), 7, 214, 30, 8)
        .ComboBox(kAlertCategory, 38, 212, 90, 100, CBS_DROPDOWNLIST | WS_VSCROLL)
        .ComboBox(kAlertSub, 134, 212, 90, 100, CBS_DROPDOWNLIST | WS_VSCROLL)
        .ListBox(kAlerts, 7, 230, 110, 78, list | LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS)
        .PushButton(kAlertAdd, ACP("加入 >>"), 122, 250, 36, 14)
        .PushButton(kAlertRemove, ACP("<< 移除"), 122, 270, 36, 14)
        .ListBox(kChosenAlerts, 163, 230, 110, 78, list | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS)
        .PushButton(kAlertUp, "", 237, 312, 16, 14)
        .PushButton(kAlertDown, "", 257, 312, 16, 14);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(IDD_QUOTE_GROUP_PAGE), t) != FALSE;
  }();
  (void)registered;
}

// Null while there is no stock manager; BuildAvailable then leaves both group lists empty.
CGoxSymbolListMgr* Lists() { return CStockMgr::Get() ? CStockMgr::Get()->GetSymbolListMgr() : nullptr; }

CString Str(UINT id) {
  CString s;
  s.LoadString(id);
  return s;
}

bool Holds(const CUIntArray& a, UINT v) {
  for (INT_PTR i = 0; i < a.GetSize(); ++i)
    if (a[i] == v) return true;
  return false;
}

}  // namespace

// A double click in the available lists does the same as the matching add button. The range entry
// passes the id of the clicked check box, so one handler can serve several conditions.
BEGIN_MESSAGE_MAP(CQuoteGroupAlertPage, CModePropertyPage)
  ON_WM_DESTROY()
  ON_LBN_SELCHANGE(1202, OnAvailableChange)
  ON_LBN_DBLCLK(1202, OnAdd)
  ON_LBN_SELCHANGE(1203, OnChosenChange)
  ON_BN_CLICKED(1101, OnUp)
  ON_BN_CLICKED(1102, OnDown)
  ON_BN_CLICKED(1103, OnAdd)
  ON_BN_CLICKED(1104, OnRemove)
  ON_BN_CLICKED(1184, OnMessageField)
  ON_CONTROL_RANGE(BN_CLICKED, 1181, 1183, OnConditionCheck)
  ON_BN_CLICKED(1107, OnAlertAdd)
  ON_LBN_DBLCLK(1204, OnAlertAdd)
  ON_BN_CLICKED(1108, OnAlertRemove)
  ON_BN_CLICKED(1105, OnAlertUp)
  ON_BN_CLICKED(1106, OnAlertDown)
  ON_CBN_SELENDOK(1242, OnAlertCategory)
  ON_CBN_SELENDOK(1243, OnAlertSubCategory)
  ON_LBN_SELCHANGE(1205, OnChosenAlertChange)
END_MESSAGE_MAP()

CQuoteGroupAlertPage::CQuoteGroupAlertPage()
    : CModePropertyPage(IDD_QUOTE_GROUP_PAGE), m_idAlertCategory(kAlertCategory), m_idAlertSub(kAlertSub) {
  RegisterTemplate();
}

// The category combos' ids are parameters, since another layout may number them differently;
// DoDataExchange binds whatever ids were given.
CQuoteGroupAlertPage::CQuoteGroupAlertPage(UINT templateID, UINT caption, int categoryID, int subCategoryID)
    : CModePropertyPage(templateID, caption), m_idAlertCategory(categoryID), m_idAlertSub(subCategoryID) {}

// Null when there is no working copy or it belongs to another mode; callers test for it.
CQuoteModeData* CQuoteGroupAlertPage::Data() const { return dynamic_cast<CQuoteModeData*>(GetWorkingCopy()); }

void CQuoteGroupAlertPage::DoDataExchange(CDataExchange* pDX) {
  CModePropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, kUp, m_btnUp);
  DDX_Control(pDX, kDown, m_btnDown);
  DDX_Control(pDX, kAdd, m_btnAdd);
  DDX_Control(pDX, kRemove, m_btnRemove);
  DDX_Control(pDX, kAvailable, m_lbAvailable);
  DDX_Control(pDX, kChosen, m_lbChosen);
  DDX_Control(pDX, kMessageField, m_chkMessage);
  DDX_Control(pDX, m_idAlertCategory, m_cbAlertCategory);
  DDX_Control(pDX, m_idAlertSub, m_cbAlertSub);
  DDX_Control(pDX, kAlerts, m_lbAlerts);
  DDX_Control(pDX, kChosenAlerts, m_lbChosenAlerts);
  DDX_Control(pDX, kAlertAdd, m_btnAlertAdd);
  DDX_Control(pDX, kAlertRemove, m_btnAlertRemove);
  DDX_Control(pDX, kAlertUp, m_btnAlertUp);
  DDX_Control(pDX, kAlertDown, m_btnAlertDown);
  // The quote pane's one condition: market 1, condition 0, one number of 100 to 999999.
  if (m_conditionRows.empty()) {
    // The check box comes first, with parent -1, and the number row names the check box's id as
    // its parent. Later code takes the first row to be a check box. The table is filled only while
    // empty, because the exchange runs more than once.
    m_conditionRows.push_back({1, 0, 0, kConditionCheck, -1, 0, 0, -1, -1, -1});
    m_conditionRows.push_back({1, 2, 1, kConditionValue, kConditionCheck, 0, 100, 100, 999999, 0});
  }
  // Taken by reference, because r.value is the variable that the exchange works on.
  for (ConditionRow& r : m_conditionRows) {
    if (r.kind == 0)
      DDX_Control(pDX, r.id, m_condChecks[r.object]);
    else
      DDX_DeltaSpinBox(pDX, r.id, m_condSpins[r.object], r.min, r.max, r.decimals, r.value);
  }
  // The number is range-checked only while its box is ticked: 50 fails against 100 to 999999 with
  // the box on and is not looked at with it off.
  if (m_condChecks[0].m_hWnd && m_condChecks[0].GetCheck() == BST_CHECKED)
    for (ConditionRow& r : m_conditionRows)
      if (r.kind == 1 && r.parent == m_conditionRows[0].id)
        DDV_MinMaxDeltaSpinBox(pDX, r.id, m_condSpins[r.object], r.min, r.max, r.decimals, r.value);
  m_condSpins[0].SetDelta(50);
}

BOOL CQuoteGroupAlertPage::OnInitDialog() {
  // The base call binds the button members to their windows, so tips and bitmaps have to come
  // after it.
  CModePropertyPage::OnInitDialog();
  // If the tip window cannot be created, the page simply works without tips.
  if (m_tip.Create(this)) {
    m_tip.AddWindowTool(&m_btnUp, Str(IDS_MOVE_UP));
    m_tip.AddWindowTool(&m_btnDown, Str(IDS_MOVE_DOWN));
    m_tip.AddWindowTool(&m_btnAlertUp, Str(IDS_MOVE_UP));
    m_tip.AddWindowTool(&m_btnAlertDown, Str(IDS_MOVE_DOWN));
  }
  m_btnUp.SetBitmap(55, 16, 16, 3, RGB(192, 192, 192));
  m_btnDown.SetBitmap(55, 16, 16, 4, RGB(192, 192, 192));
  m_btnUp.SetDisplayStyle(2);
  m_btnDown.SetDisplayStyle(2);
  m_btnAlertUp.SetBitmap(55, 16, 16, 3, RGB(192, 192, 192));
  m_btnAlertDown.SetBitmap(55, 16, 16, 4, RGB(192, 192, 192));
  m_btnAlertUp.SetDisplayStyle(2);
  m_btnAlertDown.SetDisplayStyle(2);
  return TRUE;
}

void CQuoteGroupAlertPage::OnDestroy() {
  m_entries.clear();
  // The alert lists point into the tables: empty them first.
  if (m_lbAlerts.GetSafeHwnd()) m_lbAlerts.ResetContent();
  // The handle is null for a list that was never bound, as when the page is torn down before its
  // first exchange.
  if (m_lbChosenAlerts.GetSafeHwnd()) m_lbChosenAlerts.ResetContent();
  FreeAlertTables();
  CModePropertyPage::OnDestroy();
}

// Rebuilds the choice of groups from the list manager and empties the chosen list too, so the
// caller has to fill that one again.
void CQuoteGroupAlertPage::BuildAvailable() {
  m_lbAvailable.ResetContent();
  m_lbChosen.ResetContent();
  // Cleared after both lists, whose rows point at these entries.
  m_entries.clear();
  m_names.RemoveAll();
  CGoxSymbolListMgr* lists = Lists();
  if (!lists) return;
  auto add = [&](const CString& name, int kind, const CString& id) {
    // The lists find groups by their text: a name offered once is not offered again.
    for (INT_PTR i = 0; i < m_names.GetSize(); ++i)
      if (m_names[i] == name) return;
    // Each entry is allocated on its own, so its address stays valid when the vector grows. Names
    // and entries are added in pairs, and FillAvailableFromNames relies on equal indexes.
    m_entries.push_back(std::make_unique<Entry>(Entry{kind, id}));
    m_names.Add(name);
    const int at = m_lbAvailable.AddString(name);
    m_lbAvailable.SetItemDataPtr(at, m_entries.back().get());
  };
  add(Str(IDS_USER_LISTS), 1, CString());
  // The account lists are offered only if there is at least one list of type 6; the user lists are
  // offered in any case.
  if (lists->GetGoxSymbolListCount(6) != 0) add(Str(IDS_ACCOUNT_LISTS), 6, CString());
  // Group type 1 is stored as kind 2, since kind 1 already means the user lists; type 3 stays 3.
  // These are also the list types that the general page reads.
  for (int type : {1, 3}) {
    const int count = lists->GetGroupCount(type, 0);
    for (int i = 0; i < count; ++i) {
      HalpGroupInfo info{};
      if (!lists->GetGroupInfo(type, 0, i, &info)) continue;
      int handle = 0;
      // A group is offered only if its handle can be found and something lies beneath it.
      if (lists->GetGroupHandle(type, info.szID, &handle, 0) && lists->GetGroupCount(type, handle) != 0)
        add(info.szName, type == 1 ? 2 : 3, info.szID);
    }
  }
}

// Puts back the full list in its first order without asking the manager again. The entries are
// kept, so pointers held by chosen rows stay good.
void CQuoteGroupAlertPage::FillAvailableFromNames() {
  // The two arrays are read by one index, so unequal lengths stop the refill.
  if (m_names.GetSize() != static_cast<INT_PTR>(m_entries.size())) return;
  m_lbAvailable.ResetContent();
  for (INT_PTR i = 0; i < m_names.GetSize(); ++i) {
    const int at = m_lbAvailable.AddString(m_names[i]);
    m_lbAvailable.SetItemDataPtr(at, m_entries[static_cast<size_t>(i)].get());
  }
}

void CQuoteGroupAlertPage::RemoveChosenFromAvailable() {
  for (int i = 0; i < m_lbChosen.GetCount(); ++i) {
    CString text;
    m_lbChosen.GetText(i, text);
    // Searching from -1 starts at the top again after each deletion, until no row with that text
    // is left.
    for (int at = m_lbAvailable.FindStringExact(-1, text); at != LB_ERR; at = m_lbAvailable.FindStringExact(-1, text))
      m_lbAvailable.DeleteString(at);
  }
  // Rows were deleted, so the selection is set anew: the first row, or none in an empty list.
  m_lbAvailable.SetCurSel(m_lbAvailable.GetCount() > 0 ? 0 : -1);
  if (m_lbChosen.GetCount() > 0 && m_lbChosen.GetCurSel() == LB_ERR) m_lbChosen.SetCurSel(0);
  SetAddRemoveButtons();
}

// Loads the groups, then the alerts, conditions and message flag. A stored group that the manager
// no longer offers finds no match and does not appear among the chosen ones.
void CQuoteGroupAlertPage::ResetControls() {
  CQuoteModeData* d = Data();
  if (!d) return;
  m_groupIDs.Copy(*d->GetGroupID());
  m_groupTypes.Copy(*d->GetGroupType());
  m_selected.Copy(*d->GetSelectedGroup());
  BuildAvailable();
  // Ids and types are parallel arrays; the loop ends with the shorter one.
  for (INT_PTR p = 0; p < m_groupIDs.GetSize() && p < m_groupTypes.GetSize(); ++p) {
    for (int i = 0; i < m_lbAvailable.GetCount(); ++i) {
      auto* e = static_cast<Entry*>(m_lbAvailable.GetItemDataPtr(i));
      // Matched by kind and id, so a renamed group is still found and shows its new name.
      if (!e || e->kind != static_cast<int>(m_groupTypes[p]) || e->id != m_groupIDs[p]) continue;
      CString text;
      m_lbAvailable.GetText(i, text);
      const int at = m_lbChosen.AddString(text);
      m_lbChosen.SetItemDataPtr(at, e);
      // Here the tick follows the stored position p and not the row. If A, B and C are stored with
      // position 2 ticked and B is gone, C lands in row 1 and still gets its tick.
      if (m_bTickByPosition && Holds(m_selected, static_cast<UINT>(p))) m_lbChosen.SetCheck(at, BST_CHECKED);
      break;
    }
  }
  if (m_lbChosen.GetCount() > 0) m_lbChosen.SetCurSel(m_lbChosen.GetCount() - 1);
  SetReorderButtons(m_lbChosen.GetCurSel());
  // This pass ticks by row number, which equals the stored position as long as each stored group
  // was found.
  for (int i = 0; i < m_lbChosen.GetCount(); ++i) {
    if (Holds(m_selected, static_cast<UINT>(i))) m_lbChosen.SetCheck(i, BST_CHECKED);
  }
  // Needs the finished chosen list, whose texts it takes out of the available one.
  RemoveChosenFromAvailable();
  ResetAlerts();
  ResetConditions();
  m_chkMessage.SetCheck(d->GetShowMessageField() ? BST_CHECKED : BST_UNCHECKED);
}

// First enables the check boxes that the login may use, then fills in the stored conditions. If
// the exchanges cannot be fetched, the boxes keep the enabled state they have.
void CQuoteGroupAlertPage::ResetConditions() {
  CQuoteModeData* d = Data();
  if (!d) return;
  // Entitlement: the exchanges of the quote service that the login's rights name.
  HalpExchInfo* exchanges = nullptr;
  int exchangeCount = 0;
  if (HalpGetExch(&exchanges, &exchangeCount, 1)) {
    std::vector<int> entitled;
    unsigned char* rights = nullptr;
    int rightCount = 0;
    if (VornGetLoginInfoAuth(0, &rights, &rightCount)) {
      for (int i = 0; i < rightCount; ++i) {
        // The rights are an array of 412-byte records, each starting with an exchange number as
        // text; the second record starts at byte 412. The length is capped at the record size in
        // case no terminator is found.
        const char* entry = reinterpret_cast<const char*>(rights + static_cast<size_t>(i) * 412);
        const int exch = std::atoi(CString(entry, static_cast<int>(strnlen(entry, 412))));
        for (int k = 0; k < exchangeCount; ++k)
          if (exchanges[k].nExchID == static_cast<int16_t>(exch)) entitled.push_back(exchanges[k].nExchID);
      }
      // The rights and, further down, the exchange array were allocated for the caller, who has to
      // release them.
      delete[] rights;
    }
    for (const ConditionRow& r : m_conditionRows) {
      if (r.kind != 0 || !GetDlgItem(r.id)) continue;
      bool on = false;
      // Compared as 16-bit values, because that is the width of the service's exchange ids.
      for (int e : entitled) on = on || static_cast<int16_t>(e) == static_cast<int16_t>(r.market);
      GetDlgItem(r.id)->EnableWindow(on);
    }
    delete[] exchanges;
  }
  const std::vector<CAlertCondition>& stored = *d->GetAlertConditions();
  for (const ConditionRow& r : m_conditionRows) {
    const CAlertCondition* found = nullptr;
    // The first stored condition with the same market and kind wins.
    for (const CAlertCondition& c : stored)
      if (c.Market == r.market && c.Kind == r.condition) {
        found = &c;
        break;
      }
    // Number rows are handled through their check box below.
    if (r.kind != 0) continue;
    if (GetDlgItem(r.id)) m_condChecks[r.object].SetCheck(found && found->Enabled ? BST_CHECKED : BST_UNCHECKED);
    // The k-th row under the check box takes the k-th stored number, whatever rows it skips.
    size_t k = 0;
    for (const ConditionRow& child : m_conditionRows) {
      if (child.parent != r.id) continue;
      const size_t index = k++;
      if (child.kind != 1 || !GetDlgItem(child.id)) continue;
      // With no stored condition the box gets the row's own value, 100 at the start. With stored
      // numbers {500} it shows 500, and a box with no number at its index is left as it is.
      if (!found) m_condSpins[child.object].SetValue(child.value);
      else if (index < found->Params.size()) m_condSpins[child.object].SetValue(found->Params[index]);
    }
  }
  // Comes last, since it reads the tick and the enabled state set above.
  EnableConditionValues(m_conditionRows.front().id);
}

void CQuoteGroupAlertPage::EnableConditionValues(int checkID) {
  CWnd* check = GetDlgItem(checkID);
  if (!check) return;
  // A ticked box that the login may not use still keeps its numbers disabled.
  const BOOL on = check->IsWindowEnabled() && static_cast<CButton*>(check)->GetCheck() == BST_CHECKED;
  for (const ConditionRow& r : m_conditionRows)
    if (r.parent == checkID && GetDlgItem(r.id)) GetDlgItem(r.id)->EnableWindow(on);
}

void CQuoteGroupAlertPage::OnConditionCheck(UINT id) { EnableConditionValues(static_cast<int>(id)); }

void CQuoteGroupAlertPage::CommitConditions() {
  CQuoteModeData* d = Data();
  if (!d) return;
  std::vector<CAlertCondition> list;
  for (const ConditionRow& r : m_conditionRows) {
    CAlertCondition c;
    // Kind 2 marks a row that is no condition of its own. Number rows keep this value and are
    // dropped at the end of the loop.
    c.Kind = 2;
    if (r.parent == -1) {
      c.Market = r.market;
      c.Kind = r.condition;
      c.Enabled = m_condChecks[r.object].GetCheck() == BST_CHECKED;
      std::vector<int> values;
      // Numbers are gathered in table order, the same order in which ResetConditions hands them
      // out again.
      if (c.Enabled) {
        for (const ConditionRow& child : m_conditionRows)
          if (child.parent == r.id) {
            int v = 0;
            m_condSpins[child.object].GetValue(v);
            values.push_back(v);
          }
      } else {
        // A condition switched off keeps its numbers.
        for (const CAlertCondition& old : *d->GetAlertConditions())
          if (old.Market == r.market && old.Kind == r.condition) values = old.Params;
      }
      if (!values.empty()) c.Params = values;
    }
    if (c.Kind != 2) list.push_back(c);
  }
  // The stored list is replaced as a whole, and only after the loop has taken the old numbers of
  // switched-off conditions from it.
  d->SetAlertConditions(list);
}

BOOL CQuoteGroupAlertPage::Commit() {
  // With no quote settings to write there is nothing that can fail, so this counts as success.
  if (!Data()) return TRUE;
  CommitGroups();
  CommitAlerts();
  CommitConditions();
  return TRUE;
}

// Stores the chosen rows from top to bottom, so the order on screen becomes the order of the
// groups.
void CQuoteGroupAlertPage::CommitGroups() {
  CQuoteModeData* d = Data();
  if (!d) return;
  CStringArray ids;
  CUIntArray types, selected;
  for (int i = 0; i < m_lbChosen.GetCount(); ++i) {
    auto* e = static_cast<Entry*>(m_lbChosen.GetItemDataPtr(i));
    // The list box reports a failed lookup as -1, which as a pointer is not null and needs its own
    // test.
    if (!e || e == reinterpret_cast<Entry*>(-1)) continue;
    ids.Add(e->id);
    types.Add(static_cast<UINT>(e->kind));
  }
  d->SetGroupID(ids);
  d->SetGroupType(types);
  // Ticks are stored as row numbers: rows A, B and C with A and C ticked give 0 and 2.
  for (int i = 0; i < m_lbChosen.GetCount(); ++i)
    if (m_lbChosen.GetCheck(i) == BST_CHECKED) selected.Add(static_cast<UINT>(i));
  d->SetSelectedGroup(selected);
}

// Without a host there is no message, and the action just does nothing.
void CQuoteGroupAlertPage::Refuse() {
  if (ICommonHost* host = GetCommonHost()) host->AppMessageBoxId(this, IDS_NOTHING_SELECTED, MB_OK);
}

void CQuoteGroupAlertPage::AddGroup() {
  const int sel = m_lbAvailable.GetCurSel();
  if (sel == LB_ERR) {
    Refuse();
    SetAddRemoveButtons();
    return;
  }
  CString text;
  m_lbAvailable.GetText(sel, text);
  // The group is already chosen, so no second row is made; the focus goes to the remove button
  // instead.
  if (m_lbChosen.FindStringExact(-1, text) != LB_ERR) {
    m_btnRemove.SetFocus();
    m_btnAdd.EnableWindow(FALSE);
    return;
  }
  void* entry = m_lbAvailable.GetItemDataPtr(sel);
  const int after = m_lbChosen.GetCurSel();
  // The new row goes below the selected one, or to the end when nothing is selected, since -1
  // appends. With row 0 of 3 selected, it becomes row 1.
  const int at = m_lbChosen.InsertString(after == LB_ERR ? -1 : after + 1, text);
  m_lbChosen.SetItemDataPtr(at, entry);
  m_lbChosen.SetCheck(at, BST_CHECKED);
  m_lbChosen.SetCurSel(at);
  SetReorderButtons(at);
  m_lbAvailable.DeleteString(sel);
  const int left = m_lbAvailable.GetCount();
  // Keeps the selection in place so that repeated clicks add one group after another. Deleting row
  // 1 of 5 selects the new row 1; deleting the last, row 4, selects row 3.
  m_lbAvailable.SetCurSel(left == 0 ? -1 : sel < left ? sel : sel - 1);
  const int next = m_lbAvailable.GetCurSel();
  CString nextText;
  if (next != LB_ERR) m_lbAvailable.GetText(next, nextText);
  if (next != LB_ERR && m_lbChosen.FindString(-1, nextText) != LB_ERR) {
    m_btnRemove.SetFocus();
    m_btnAdd.EnableWindow(FALSE);
  } else {
    m_btnAdd.EnableWindow(TRUE);
  }
  // Runs last, so the row counts decide the final state of both buttons.
  SetAddRemoveButtons();
}

void CQuoteGroupAlertPage::RemoveGroup() {
  const int sel = m_lbChosen.GetCurSel();
  if (sel == LB_ERR) {
    Refuse();
    SetAddRemoveButtons();
    return;
  }
  const int count = m_lbChosen.GetCount();
  // Worked out before the deletion: of 3 rows, removing row 2 selects row 1, removing row 0
  // selects the new row 0, and removing a single row leaves none.
  const int next = count == 1 ? -1 : sel == count - 1 ? sel - 1 : sel;
  m_lbChosen.DeleteString(sel);
  m_lbChosen.SetCurSel(next);
  // Refilling and then filtering puts the removed group back at its original place instead of at
  // the end.
  FillAvailableFromNames();
  RemoveChosenFromAvailable();
  SetReorderButtons(next);
  SetAddRemoveButtons();
}

void CQuoteGroupAlertPage::MoveGroup(bool up) {
  const int sel = m_lbChosen.GetCurSel();
  if (sel == LB_ERR) {
    Refuse();
    return;
  }
  const int other = up ? sel - 1 : sel + 1;
  // The top row cannot go up nor the bottom row down; the click is ignored.
  if (other < 0 || other >= m_lbChosen.GetCount()) return;
  void* a = m_lbChosen.GetItemDataPtr(sel);
  void* b = m_lbChosen.GetItemDataPtr(other);
  // A list box cannot swap rows, so each one is deleted and inserted again with the other's
  // content. Text, pointer and tick are read first, because deleting a row discards them. Moving B
  // up in A, B, C gives A, A, C and then B, A, C.
  if (a && b) {
    CString ta, tb;
    m_lbChosen.GetText(sel, ta);
    m_lbChosen.GetText(other, tb);
    const int ca = m_lbChosen.GetCheck(sel), cb = m_lbChosen.GetCheck(other);
    m_lbChosen.DeleteString(sel);
    m_lbChosen.InsertString(sel, tb);
    m_lbChosen.SetItemDataPtr(sel, b);
    m_lbChosen.SetCheck(sel, cb);
    m_lbChosen.DeleteString(other);
    m_lbChosen.InsertString(other, ta);
    m_lbChosen.SetItemDataPtr(other, a);
    m_lbChosen.SetCheck(other, ca);
  }
  // The selection follows the moved group, so further clicks carry it on.
  m_lbChosen.SetCurSel(other);
  SetReorderButtons(other);
}

void CQuoteGroupAlertPage::SetReorderButtons(int p) {
  const int count = m_lbChosen.GetCount();
  // Of 3 rows, row 0 can only go down and row 2 only up; a single row or a p of -1 disables both.
  m_btnUp.EnableWindow(p >= 0 && p < count && p != 0);
  m_btnDown.EnableWindow(p >= 0 && p < count && p != count - 1);
  if (count > 0) {
    m_btnRemove.EnableWindow(TRUE);
  } else {
    m_btnAdd.SetFocus();
    m_btnRemove.EnableWindow(FALSE);
  }
}

// The focus is moved to the other button before one is disabled, because a disabled window that
// holds the focus leaves the keyboard without a target.
void CQuoteGroupAlertPage::SetAddRemoveButtons() {
  if (m_lbAvailable.GetCount() > 0) {
    m_btnAdd.EnableWindow(TRUE);
  } else {
    m_btnRemove.SetFocus();
    m_btnAdd.EnableWindow(FALSE);
  }
  if (m_lbChosen.GetCount() > 0) {
    m_btnRemove.EnableWindow(TRUE);
  } else {
    m_btnAdd.SetFocus();
    m_btnRemove.EnableWindow(FALSE);
  }
}

// Adding is blocked if the selected text is already chosen. With nothing selected the button stays
// enabled, and AddGroup answers with the message.
void CQuoteGroupAlertPage::OnAvailableChange() {
  const int sel = m_lbAvailable.GetCurSel();
  CString text;
  if (sel != LB_ERR) m_lbAvailable.GetText(sel, text);
  if (sel != LB_ERR && m_lbChosen.FindStringExact(-1, text) != LB_ERR) {
    m_btnRemove.SetFocus();
    m_btnAdd.EnableWindow(FALSE);
  } else {
    m_btnAdd.EnableWindow(TRUE);
  }
}

// A selection set from code sends no such message, which is why the methods above call
// SetReorderButtons themselves.
void CQuoteGroupAlertPage::OnChosenChange() { SetReorderButtons(m_lbChosen.GetCurSel()); }

void CQuoteGroupAlertPage::OnMessageField() {
  // Stored at the click, unlike the groups, which wait for Commit.
  if (CQuoteModeData* d = Data()) d->SetShowMessageField(m_chkMessage.GetCheck() == BST_CHECKED);
}
