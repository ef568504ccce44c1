/*
 * Shows the scheduler's groups in a checklist and gives the ticked ones a shared time window. The
 * constructor registers the dialog's template, and OnInitDialog fills the list with group pointers
 * that the scheduler keeps owning. The buttons change ticks only; OnOK alone writes to the groups,
 * under the scheduler's mutex. Times are compared as hour x 100 + minute, with 2400 added to an
 * end past midnight.
 */
#include "miratholm/sched/ScheduleBatchDlg.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"
#include "platform/win32/resstrings.h"

namespace {

void RegisterTemplate() {
  // The static's initializer runs once per process, so later dialogs reuse the registered
  // template.
  static const bool registered = [] {
    DialogTemplate t(0, 0, 220, 200, ACP("批次設定排程"), WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
    t.Font(9, "MS Shell Dlg")
        .LText(-1, ACP("開始 (HH:MM):"), 7, 9, 52, 9)
        .EditText(IDC_BATCH_START, 60, 7, 36, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP)
        .LText(-1, ACP("結束 (HH:MM):"), 104, 9, 52, 9)
        .EditText(IDC_BATCH_END, 158, 7, 36, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP)
        .ListBox(IDC_BATCH_LIST, 7, 25, 206, 130, LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY | WS_VSCROLL | WS_BORDER)
        .PushButton(IDC_BATCH_DEFAULTS, ACP("預設"), 7, 160, 40, 14)
        .PushButton(IDC_BATCH_ALL, ACP("全選"), 51, 160, 40, 14)
        .PushButton(IDC_BATCH_NONE, ACP("全不選"), 95, 160, 40, 14)
        .DefPushButton(IDOK, ACP("確定"), 109, 180, 50, 14)
        .PushButton(IDCANCEL, ACP("取消"), 163, 180, 50, 14);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(IDD_SCHEDULE_BATCH), t) != FALSE;
  }();
  (void)registered;
}

int Hhmm(time_t t) {
  struct tm tmv = {};
  localtime_r(&t, &tmv);
  return tmv.tm_hour * 100 + tmv.tm_min;
}

// "HH:MM" as hour x 100 + minute; -1 for anything else.
int ParseHhmm(const CString& text) {
  if (text.GetLength() != 5 || text[2] != ':') return -1;
  // Each digit is checked because atoi would also take a sign: "+8:00" has the right length and
  // colon.
  for (int i : {0, 1, 3, 4})
    if (text[i] < '0' || text[i] > '9') return -1;
  int h = std::atoi(text.Left(2)), m = std::atoi(text.Mid(3));
  return h < 24 && m < 60 ? h * 100 + m : -1;
}

}  // namespace

// Takes the later start, and the chosen end only if it is earlier than the configured one and
// after the new start. Configured 2200-2600 with chosen 2300-3000 gives 2300-2600.
void BatchWindow(int cfgStart, int cfgEnd, int chosenStart, int chosenEnd, int* newStart, int* newEnd) {
  *newStart = cfgStart < chosenStart ? chosenStart : cfgStart;
  *newEnd = chosenEnd < cfgEnd && chosenEnd > *newStart ? chosenEnd : cfgEnd;
}

BEGIN_MESSAGE_MAP(CScheduleBatchDlg, CDialog)
ON_BN_CLICKED(IDC_BATCH_DEFAULTS, OnDefaults)
ON_BN_CLICKED(IDC_BATCH_ALL, OnAll)
ON_BN_CLICKED(IDC_BATCH_NONE, OnNone)
END_MESSAGE_MAP()

CScheduleBatchDlg::CScheduleBatchDlg(CHistScheduler* sched, CWnd* pParent)
    : CDialog(IDD_SCHEDULE_BATCH, pParent), m_sched(sched) {
  RegisterTemplate();
}

BOOL CScheduleBatchDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (!m_sched) {
    EndDialog(IDCANCEL);
    return FALSE;
  }
  m_list.SubclassDlgItem(IDC_BATCH_LIST, this);
  SetDlgItemText(IDC_BATCH_START, "23:00");
  SetDlgItemText(IDC_BATCH_END, "06:00");
  std::vector<CScheduleExchange*> exchanges;
  for (auto& [k, e] : m_sched->Exchanges()) exchanges.push_back(e.get());
  // Stable, so exchanges with equal sort values keep the map's order by ID.
  std::stable_sort(exchanges.begin(), exchanges.end(), [](auto* a, auto* b) { return a->sort < b->sort; });
  for (CScheduleExchange* e : exchanges) {
    if (e->name.IsEmpty()) continue;  // not an exchange of the quote library
    for (auto& [tk, t] : e->types)
      for (auto& [gk, g] : t->groups) {
        CString line;
        line.Format("%s %s %s", (LPCTSTR)e->name, (LPCTSTR)t->name, (LPCTSTR)g->DisplayName());
        int i = m_list.AddString(line);
        // The pointer goes to the index AddString returned, tying each tick to its group whatever
        // the line's position.
        m_list.SetItemDataPtr(i, g.get());
        m_list.SetCheck(i, g->GetPolicy() == 1 ? 1 : 0);
        m_groups.push_back(g.get());
      }
  }
  return TRUE;
}

void CScheduleBatchDlg::OnDefaults() {
  for (int i = 0; i < m_list.GetCount(); ++i)
    m_list.SetCheck(i, static_cast<CScheduleGroup*>(m_list.GetItemDataPtr(i))->defaultFlag == 1 ? 1 : 0);
}

void CScheduleBatchDlg::OnAll() {
  for (int i = 0; i < m_list.GetCount(); ++i) m_list.SetCheck(i, 1);
}

void CScheduleBatchDlg::OnNone() {
  for (int i = 0; i < m_list.GetCount(); ++i) m_list.SetCheck(i, 0);
}

// A text that isn't found gives an empty message. The temporary string adds the terminator a
// string_view lacks and lives until the call returns.
void CScheduleBatchDlg::ShowMessage(UINT textId) {
  std::string_view s;
  ::MessageBoxA(GetSafeHwnd(), FindResourceString(textId, &s) ? std::string(s).c_str() : "", AfxGetAppName(), MB_OK | MB_TOPMOST);
}

void CScheduleBatchDlg::OnOK() {
  CString a, b;
  GetDlgItemText(IDC_BATCH_START, a);
  GetDlgItemText(IDC_BATCH_END, b);
  int start = ParseHhmm(a), end = ParseHhmm(b);
  // Only hours are compared: 23:00-06:00 becomes 2300-3000, while 23:30-23:10 stays as it is and
  // is refused below.
  if (start >= 0 && end >= 0 && end / 100 < start / 100) end += 2400;
  if (start < 0 || end < 0 || start >= end) {
    ShowMessage(IDS_SCHED_BAD_BATCH);
    return;
  }
  // Held over the whole loop, so a scheduler tick sees the groups before or after the batch, not
  // in between.
  std::lock_guard<std::recursive_mutex> lk(m_sched->Mutex());
  for (int i = 0; i < m_list.GetCount(); ++i) {
    auto* g = static_cast<CScheduleGroup*>(m_list.GetItemDataPtr(i));
    // Applies to unticked groups too; those then get policy 0 and keep their window.
    if (g->Download()) g->CancelDownload();
    if (!m_list.GetCheck(i)) {
      g->SetPolicy(0, FALSE);
      continue;
    }
    // The end has lost its day: 22:00 plus 4 hours reads 200, which the next line makes 2600.
    int cfgStart = Hhmm(g->cfgStart), cfgEnd = Hhmm(g->cfgStart + g->cfgDuration);
    if (cfgEnd / 100 < cfgStart / 100) cfgEnd += 2400;
    int ns = 0, ne = 0;
    BatchWindow(cfgStart, cfgEnd, start, end, &ns, &ne);
    CString text;
    // The modulo undoes the added 2400, so 2300-2600 is written as "23:00-02:00"; ParseWindow then
    // finds the date.
    text.Format("%02d:%02d-%02d:%02d", ns / 100 % 24, ns % 100, ne / 100 % 24, ne % 100);
    time_t s = 0;
    int d = 0;
    g->ParseWindow(text, &s, &d);
    g->SetWindow(s, d);
    g->SetPolicy(1, FALSE);
  }
  CDialog::OnOK();
}
