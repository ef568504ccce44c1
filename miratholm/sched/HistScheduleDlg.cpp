/*
 * Shows the download schedule as a task panel of exchanges and symbol types beside a list of the
 * chosen type's groups, each row with its own menu button and progress bar. StartHistScheduler
 * loads the scheduler, creates the window and gives it to the scheduler as the target of its
 * messages; progress, completion and row refreshes then arrive as window messages carrying a group
 * pointer. Those handlers check the pointer against the scheduler before using it, because a
 * message can outlive its group. Menu commands start or cancel downloads and change a group's
 * policy or window, the latter through a small modal time dialog. Closing or reloading stops the
 * scheduler before the rows are taken down.
 */
#include "miratholm/sched/HistScheduleDlg.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/goxCommon/goxCommon.h"
#include "miratholm/sched/ScheduleBatchDlg.h"
#include "platform/mfc/CEdit.h"
#include "platform/user/dialogtemplate.h"
#include "platform/user/menu.h"
#include "platform/win32/codepage.h"
#include "platform/win32/resstrings.h"

namespace {

// Panel ids pack two keys: base + exchange * 40 + type. Exchange 3 with type 2 gives 10222, and
// OnPanelNotify gets 122 / 40 = 3 and 122 % 40 = 2 back. Type keys must stay within 0 to 39 for
// this to work.
constexpr UINT kPanelBase = 10100;

CString S(UINT id) {
  std::string_view s;
  return FindResourceString(id, &s) ? CString(std::string(s).c_str()) : CString();
}

CString Format(time_t t, const char* f) {
  struct tm tmv = {};
  localtime_r(&t, &tmv);
  char b[32];
  std::strftime(b, sizeof b, f, &tmv);
  return b;
}

// The static initializer runs once per process, so both dialog constructors can call this freely.
// It has to run before a window is created from either template id.
void RegisterTemplates() {
  static const bool registered = [] {
    DialogTemplate t(0, 0, 470, 240, ACP("歷史資料排程下載"), WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX);
    t.Font(9, "MS Shell Dlg")
        .LText(IDC_SCHED_PANEL, "", 5, 5, 95, 210)
        .Control("SysListView32", IDC_SCHED_LIST, "",
                 LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, 105, 5,
                 360, 210)
        .PushButton(IDC_SCHED_BATCH, ACP("批次設定..."), 355, 221, 56, 14)
        .PushButton(IDCANCEL, ACP("關閉"), 415, 221, 50, 14);
    DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(IDD_HIST_SCHEDULE), t);
    // The texts' own captions are the formats the dialog fills in.
    DialogTemplate w(0, 0, 190, 100, ACP("排程時間"), WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
    w.Font(9, "MS Shell Dlg")
        .LText(IDC_SCHED_TIME_NAME, "", 7, 5, 176, 18)
        .LText(IDC_SCHED_TIME_ALLOWED, ACP("可設定時段: %s - %s"), 7, 25, 176, 9)
        .LText(IDC_SCHED_TIME_CURRENT, ACP("目前時段: %s - %s"), 7, 36, 176, 9)
        .LText(-1, ACP("開始:"), 7, 53, 30, 9)
        .Control(DATETIMEPICK_CLASS, IDC_SCHED_TIME_START, "", DTS_UPDOWN | DTS_TIMEFORMAT | WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP,
                 38, 51, 50, 13)
        .LText(-1, ACP("結束:"), 97, 53, 30, 9)
        .Control(DATETIMEPICK_CLASS, IDC_SCHED_TIME_END, "", DTS_UPDOWN | DTS_TIMEFORMAT | WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP,
                 128, 51, 50, 13)
        .DefPushButton(IDOK, ACP("確定"), 79, 78, 50, 14)
        .PushButton(IDCANCEL, ACP("取消"), 133, 78, 50, 14);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(IDD_SCHEDULE_TIME), w) != FALSE;
  }();
  (void)registered;
}


// The local time as hour * 100 + minute, 13:05 being 1305, the form ScheduleWindowFits compares.
int Hhmm(time_t t) {
  struct tm tmv = {};
  localtime_r(&t, &tmv);
  return tmv.tm_hour * 100 + tmv.tm_min;
}

// A name of the schedule, or its number where it has none.
CString NameOr(const CString& name, int key) {
  if (!name.IsEmpty()) return name;
  CString n;
  n.Format("%d", key);
  return n;
}

// The picker displays hours and minutes but takes a full SYSTEMTIME, so the date fields must be
// valid as well.
void SetPickerTime(CWnd* picker, time_t t) {
  struct tm tmv = {};
  localtime_r(&t, &tmv);
  SYSTEMTIME st = {};
  st.wYear = static_cast<WORD>(tmv.tm_year + 1900);
  st.wMonth = static_cast<WORD>(tmv.tm_mon + 1);
  st.wDay = static_cast<WORD>(tmv.tm_mday);
  st.wDayOfWeek = static_cast<WORD>(tmv.tm_wday);
  st.wHour = static_cast<WORD>(tmv.tm_hour);
  st.wMinute = static_cast<WORD>(tmv.tm_min);
  if (picker) picker->SendMessage(DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st));
}

// The picker's hour and minute; FALSE when it has none.
BOOL PickerTime(CWnd* picker, int* hour, int* minute) {
  SYSTEMTIME st = {};
  if (!picker || picker->SendMessage(DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st)) != GDT_VALID) return FALSE;
  *hour = st.wHour;
  *minute = st.wMinute;
  return TRUE;
}

// The daily window of a group, chosen within the window its configuration allows; enabling also
// turns its schedule on.
class CHistTimeRangeDlg : public CDialog {
 public:
  CHistTimeRangeDlg(CScheduleGroup* g, BOOL enable, CWnd* parent) : CDialog(IDD_SCHEDULE_TIME, parent), m_g(g), m_enable(enable) {
    RegisterTemplates();
    // With no configured window both times stay 0; otherwise the pickers open on the group's
    // current window, not on the allowed one.
    if (m_g && m_g->cfgStart != -1) {
      m_start = m_g->GetWindowStart();
      m_end = m_start + m_g->GetWindowDuration();
    }
  }

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    // Without a group the dialog ends before any field is read; the code below and OnOK use the
    // pointer untested.
    if (!m_g) {
      EndDialog(IDCANCEL);
      return FALSE;
    }
    const CScheduleSymbolType* t = m_g->type;
    const CScheduleExchange* x = m_g->Exchange();
    CString text;
    text.Format("%s %s\n%s", (LPCTSTR)(x ? NameOr(x->name, x->key) : CString()), (LPCTSTR)(t ? NameOr(t->name, t->key) : CString()),
                (LPCTSTR)NameOr(m_g->name, m_g->key));
    SetDlgItemText(IDC_SCHED_TIME_NAME, text);
    FillTimes(IDC_SCHED_TIME_ALLOWED, m_g->cfgStart, m_g->cfgStart + m_g->cfgDuration);
    const time_t cur = m_g->GetWindowStart();
    FillTimes(IDC_SCHED_TIME_CURRENT, cur, cur + m_g->GetWindowDuration());
    for (int id : {IDC_SCHED_TIME_START, IDC_SCHED_TIME_END})
      if (CWnd* p = GetDlgItem(id)) p->SendMessage(DTM_SETFORMAT, 0, reinterpret_cast<LPARAM>("HH:mm"));
    SetPickerTime(GetDlgItem(IDC_SCHED_TIME_START), m_start);
    SetPickerTime(GetDlgItem(IDC_SCHED_TIME_END), m_end);
    return TRUE;
  }
  void OnOK() override {
    int h0 = 0, m0 = 0, h1 = 0, m1 = 0;
    const BOOL read = PickerTime(GetDlgItem(IDC_SCHED_TIME_START), &h0, &m0) && PickerTime(GetDlgItem(IDC_SCHED_TIME_END), &h1, &m1);
    const BOOL fits = read && ScheduleWindowFits(Hhmm(m_g->cfgStart), Hhmm(m_g->cfgStart + m_g->cfgDuration), h0 * 100 + m0, h1 * 100 + m1);
    // The exchange is required too, since its calendar decides on which day the new window falls.
    if (!fits || !m_g->type || !m_g->type->exchange) {
      // The application's top-most box, owned by this dialog, which stays open for another try.
      goxShowMessageStr(GetSafeHwnd(), S(IDS_SCHED_BAD_WINDOW), MB_TOPMOST);
      return;
    }
    // The policy comes before the GetState call below: with policy 0 that call would answer 3, and
    // a group already updated today would not be moved on.
    if (m_enable) m_g->SetPolicy(1);
    CString text;
    text.Format("%02d:%02d-%02d:%02d", h0, m0, h1, m1);
    time_t start = 0;
    int duration = 0;
    // Only hours and minutes come from the pickers; ParseWindow supplies the date, taking the
    // first trading day whose window has not ended.
    m_g->ParseWindow(text, &start, &duration);
    m_g->SetWindow(start, duration);
    // Already updated today: the next run is the next trading day's window.
    if (m_g->GetState() == 2) m_g->AdvanceWindow();
    CDialog::OnOK();
  }

 private:
  // The control's own text serves as the format and is then overwritten, so this works once per
  // control: after the first call the %s places are gone.
  void FillTimes(int id, time_t a, time_t b) {
    CString format, text;
    GetDlgItemText(id, format);
    text.Format(format, (LPCTSTR)Format(a, "%H:%M"), (LPCTSTR)Format(b, "%H:%M"));
    SetDlgItemText(id, text);
  }
  CScheduleGroup* m_g;
  BOOL m_enable;
  time_t m_start = 0, m_end = 0;
};

}  // namespace

// Compares hhmm numbers, with times after midnight raised by 2400 so that they sort behind the
// evening. Allowed 2000 to 0500 becomes 2000 to 2900; a choice of 2200 to 0300 becomes 2200 to
// 2700 and fits. The last test runs on the raised values and refuses empty or reversed windows,
// such as 0900 to 0900.
BOOL ScheduleWindowFits(int allowedStart, int allowedEnd, int start, int end) {
  const int lo = allowedStart, hi = allowedEnd / 100 < allowedStart / 100 ? allowedEnd + 2400 : allowedEnd;
  auto inside = [&](int* t) {
    if (lo <= *t && *t <= hi) return true;
    // The raised value is written back through the pointer, because the final start < end test
    // needs it.
    if (lo <= *t + 2400 && *t + 2400 <= hi) {
      *t += 2400;
      return true;
    }
    return false;
  };
  return inside(&start) && inside(&end) && start < end;
}

BEGIN_MESSAGE_MAP(CHistScheduleDlg, CXTResizeDialog)
ON_MESSAGE(XTPWM_TASKPANEL_NOTIFY, OnPanelNotify)
ON_MESSAGE(WM_HIST_PROGRESS, OnProgress)
ON_MESSAGE(WM_HIST_DONE, OnDone)
ON_MESSAGE(WM_SCHED_REFRESH_ROW, OnRefreshRow)
ON_WM_DESTROY()
ON_WM_SHOWWINDOW()
ON_WM_SIZE()
END_MESSAGE_MAP()

CHistScheduleDlg::CHistScheduleDlg() : CXTResizeDialog(IDD_HIST_SCHEDULE) {
  RegisterTemplates();
  // The default name lookup asks the quote library and can be replaced as a whole. FillPanel
  // leaves out exchanges that have no entry here, so a failed call gives an empty panel.
  m_exchangeNames = [] {
    std::map<int, CString> names;
    HalpExchInfo* list = nullptr;
    int n = 0;
    if (HalpGetExch(&list, &n, 0) && list) {
      for (int i = 0; i < n; ++i) names[list[i].nExchID] = CString(list[i].szName);
      // The names are copied into the map by now, and the array is this caller's to free.
      delete[] list;
    }
    return names;
  };
}

// The row buttons are children of the list, so their clicks arrive here and not at the dialog. Ids
// of the 50-wide button range are passed on to the dialog's OnCommand; other commands keep the
// list's own handling.
BOOL CScheduleRowList::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  CWnd* parent = GetParent();
  if (parent == nullptr || id < IDC_SCHED_ROW_BUTTON || id >= IDC_SCHED_ROW_BUTTON + 50) return CListCtrl::OnCommand(wParam, lParam);
  parent->SendMessage(WM_COMMAND, wParam, lParam);
  return TRUE;
}

CHistScheduleDlg::~CHistScheduleDlg() {
  // OnDestroy has already dropped the scheduler if the window went that way; this covers one that
  // was loaded but whose window could not be created.
  if (m_sched) m_sched->Stop();
  if (m_menuBar) DestroyMenu(m_menuBar);
}

// The order matters: key, source and clock are set before Load, and Load runs before Create
// because OnInitDialog fills the panel from the loaded exchanges. The window handle must exist
// before it becomes the notify target, and that is done before Start. A second call reuses the
// scheduler and the window.
BOOL CHistScheduleDlg::StartHistScheduler(CWnd* pOwner) {
  if (!m_sched) {
    m_sched = std::make_unique<CHistScheduler>();
    m_sched->store.SetKey(m_storeKey);
    m_sched->source = m_source;
    m_sched->clock = m_clock;
    m_sched->refreshRow = [this](CScheduleGroup* g) {
      // Posted rather than called, so the row is redrawn later on the window's own thread and the
      // scheduler does not wait for it. Without a window the request is dropped.
      if (GetSafeHwnd()) ::PostMessageA(GetSafeHwnd(), WM_SCHED_REFRESH_ROW, reinterpret_cast<WPARAM>(g), 0);
    };
    m_sched->Load(m_configPath);
  }
  if (!GetSafeHwnd() && !Create(IDD_HIST_SCHEDULE, pOwner)) return FALSE;
  m_sched->notify = GetSafeHwnd();
  return m_sched->Start();
}

void CHistScheduleDlg::StopHistScheduler() {
  if (!m_sched) return;
  m_sched->Stop();
  for (auto& bar : m_bars)
    if (bar && bar->GetSafeHwnd()) bar->SetPos(0);
}

void CHistScheduleDlg::ReloadHistSchedule(LPCSTR) {
  if (!m_sched) return;
  // The rows, their item data and m_shown all point into the loaded schedule, so the scheduler is
  // stopped and they are cleared before Load runs again. Clearing m_shown also keeps
  // ShowSymbolType from taking its shortcut for a type that is already shown.
  m_sched->Stop();
  DestroyRowControls();
  if (m_list.GetSafeHwnd()) m_list.DeleteAllItems();
  m_shown = nullptr;
  m_sched->Load(m_configPath);
  if (m_panel.GetSafeHwnd()) FillPanel();
  m_sched->Start();
}

BOOL CHistScheduleDlg::OnInitDialog() {
  CXTResizeDialog::OnInitDialog();
  HICON icon = ::LoadIcon(nullptr, IDI_APPLICATION);
  SetIcon(icon, TRUE);
  SetIcon(icon, FALSE);
  // Used when the template has no placeholder; otherwise the panel takes the placeholder's place
  // and the placeholder is hidden.
  CRect rc(9, 9, 272, 440);
  if (CWnd* place = GetDlgItem(IDC_SCHED_PANEL)) {
    place->GetWindowRect(&rc);
    ScreenToClient(&rc);
    place->ShowWindow(SW_HIDE);
  }
  // The offset keeps the panel's id apart from that of the hidden placeholder, which still exists.
  m_panel.Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rc, this, IDC_SCHED_PANEL + 1000);
  m_panel.SetBehaviour(2);
  m_panel.SetTheme(8);
  m_panel.SetHotTrackStyle(3);
  m_panel.SetItemLayout(2);
  m_panel.AllowDrag(FALSE);
  // Subclassing routes the list's messages through CScheduleRowList, which the row buttons depend
  // on.
  m_list.SubclassDlgItem(IDC_SCHED_LIST, this);
  m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  const int widths[] = {68, 86, 90, 90, 66, 38, 120};
  // The captions are consecutive string ids in column order. Column 5 is later covered by the
  // row's button and column 6 by its progress bar.
  for (int i = 0; i < 7; ++i) m_list.InsertColumn(i, S(IDS_SCHED_COL_FIRST + static_cast<UINT>(i)), LVCFMT_LEFT, widths[i]);
  SetResize(IDCANCEL, XT_ANCHOR_BOTTOMRIGHT, XT_ANCHOR_BOTTOMRIGHT);
  SetResize(IDC_SCHED_BATCH, XT_ANCHOR_BOTTOMRIGHT, XT_ANCHOR_BOTTOMRIGHT);
  SetResize(m_panel.GetSafeHwnd(), CXTResizeRect(XT_ANCHOR_TOPLEFT, XT_ANCHOR_BOTTOMLEFT));
  SetResize(IDC_SCHED_LIST, XT_ANCHOR_TOPLEFT, XT_ANCHOR_BOTTOMRIGHT);
  // Comes last because it also selects the first symbol type, which fills the list and needs its
  // columns.
  FillPanel();
  return TRUE;
}

void CHistScheduleDlg::FillPanel() {
  m_panel.RemoveAllGroups();
  if (!m_sched) return;
  std::map<int, CString> names = m_exchangeNames ? m_exchangeNames() : std::map<int, CString>();
  std::vector<CScheduleExchange*> exchanges;
  for (auto& [k, e] : m_sched->Exchanges()) exchanges.push_back(e.get());
  // The stable sort leaves exchanges with equal sort values in the key order of the map.
  std::stable_sort(exchanges.begin(), exchanges.end(), [](auto* a, auto* b) { return a->sort < b->sort; });
  CXTPTaskPanelGroupItem* first = nullptr;
  for (CScheduleExchange* e : exchanges) {
    auto n = names.find(e->key);
    if (n == names.end()) continue;  // not an exchange of the quote library
    e->name = n->second;
    CXTPTaskPanelGroup* group = m_panel.AddGroup(static_cast<UINT>(e->key) * 40 + kPanelBase);
    group->SetCaption(e->name);
    for (auto& [tk, t] : e->types) {
      CXTPTaskPanelGroupItem* item = group->AddLinkItem(group->GetID() + static_cast<UINT>(t->key));
      item->SetCaption(t->name);
      if (!first) first = item;
    }
  }
  m_panel.Reposition();
  if (first) {
    first->GetParentGroup()->SetSelectedItem(first);
    first->GetParentGroup()->SetExpanded(TRUE);
    // The first item is opened through the click handler, so the list is filled on the same path
    // as for a user's click.
    OnPanelNotify(XTP_TPN_CLICK, reinterpret_cast<LPARAM>(first));
  }
}

LRESULT CHistScheduleDlg::OnPanelNotify(WPARAM wParam, LPARAM lParam) {
  if (wParam == XTP_TPN_GROUPEXPANDED) return 1;
  if (wParam != XTP_TPN_CLICK || !lParam) return 0;
  const UINT id = reinterpret_cast<CXTPTaskPanelGroupItem*>(lParam)->GetID();
  // The id is unsigned; a smaller one would wrap around in the subtraction and decode to a huge
  // exchange number.
  if (id < kPanelBase) return 0;
  ShowSymbolType(static_cast<int>((id - kPanelBase) / 40), static_cast<int>((id - kPanelBase) % 40));
  return 0;
}

BOOL CHistScheduleDlg::ShowSymbolType(int exchange, int type) {
  if (!m_sched) return FALSE;
  auto e = m_sched->Exchanges().find(exchange);
  if (e == m_sched->Exchanges().end()) return FALSE;
  auto t = e->second->types.find(type);
  if (t == e->second->types.end()) return FALSE;
  // The same type again leaves rows, selection and progress bars as they are. A caller who wants
  // them rebuilt sets m_shown to null first.
  if (t->second.get() == m_shown) return TRUE;
  DestroyRowControls();
  m_list.DeleteAllItems();
  int row = 0;
  for (auto& [gk, g] : t->second->groups) {
    m_list.InsertItem(row, g->DisplayName());
    // The row points to its group and the group records its row; ValidRow later demands that both
    // agree.
    m_list.SetItemData(row, reinterpret_cast<DWORD_PTR>(g.get()));
    g->row = row;
    FillRow(row, g.get());
    ++row;
  }
  if (row > 0) m_list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  m_shown = t->second.get();
  CreateRowControls();
  // The new bars start empty, so a group whose download began while another type was shown gets
  // its range and position back here. A total of 0 means there is no progress to restore.
  for (auto& [gk, g] : t->second->groups)
    if (g->total > 0 && g->row >= 0 && g->row < static_cast<int>(m_bars.size())) {
      m_bars[static_cast<size_t>(g->row)]->SetRange32(0, g->total);
      m_bars[static_cast<size_t>(g->row)]->SetPos(g->done);
    }
  return TRUE;
}

// State 3, policy 0, blanks the window and next-run columns. With another state and no start time,
// the next-run column keeps its old text.
void CHistScheduleDlg::FillRow(int row, CScheduleGroup* g) {
  const int state = g->GetState();
  const time_t start = g->GetWindowStart();
  m_list.SetItemText(row, 0, g->DisplayName());
  m_list.SetItemText(row, 1, state == 3 ? CString("  ") : Format(start, "%H:%M") + " - " + Format(start + g->GetWindowDuration(), "%H:%M"));
  const time_t last = g->GetLastUpdate();
  m_list.SetItemText(row, 2, last == -1 ? CString("  ") : Format(last, "%Y/%m/%d %H:%M"));
  if (state == 3) m_list.SetItemText(row, 3, "  ");
  else if (start > 0) m_list.SetItemText(row, 3, Format(start, "%Y/%m/%d %H:%M"));
  // GetState does not report a download by hand as 0, so it is tested separately and shows the
  // same text as a running scheduled one.
  m_list.SetItemText(row, 4, S(g->IsDownloadingByHand() ? IDS_SCHED_STATE_FIRST : IDS_SCHED_STATE_FIRST + static_cast<UINT>(state)));
}

// Destroys the windows first and the objects that wrap them afterwards; both vectors end up empty,
// so calling it again does nothing.
void CHistScheduleDlg::DestroyRowControls() {
  for (auto& b : m_bars)
    if (b && b->GetSafeHwnd()) b->DestroyWindow();
  for (auto& b : m_buttons)
    if (b && b->GetSafeHwnd()) b->DestroyWindow();
  m_bars.clear();
  m_buttons.clear();
}

// Adds one bar and one button per row, which keeps both vectors the same length and indexed by
// row. The control id is a base plus the row, and OnCommand subtracts the base to find the row
// again.
void CHistScheduleDlg::CreateRowControls() {
  for (int row = 0; row < m_list.GetItemCount(); ++row) {
    CRect bar, button;
    m_list.GetSubItemRect(row, 6, LVIR_BOUNDS, bar);
    m_list.GetSubItemRect(row, 5, LVIR_BOUNDS, button);
    bar.DeflateRect(1, 1);
    button.DeflateRect(1, 1);
    auto p = std::make_unique<CProgressCtrl>();
    p->Create(WS_CHILD | WS_VISIBLE | PBS_SMOOTH, bar, &m_list, IDC_SCHED_ROW_PROGRESS + static_cast<UINT>(row));
    p->SetRange32(0, 100);
    p->SetPos(0);
    m_bars.push_back(std::move(p));
    auto b = std::make_unique<CButton>();
    b->Create("...", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, button, &m_list, IDC_SCHED_ROW_BUTTON + static_cast<UINT>(row));
    m_buttons.push_back(std::move(b));
  }
}

// Moves the controls onto their cells again, as child windows do not follow the list's columns by
// themselves.
void CHistScheduleDlg::PositionRowControls() {
  for (size_t row = 0; row < m_bars.size() && static_cast<int>(row) < m_list.GetItemCount(); ++row) {
    CRect bar, button;
    m_list.GetSubItemRect(static_cast<int>(row), 6, LVIR_BOUNDS, bar);
    m_list.GetSubItemRect(static_cast<int>(row), 5, LVIR_BOUNDS, button);
    bar.DeflateRect(1, 1);
    button.DeflateRect(1, 1);
    m_bars[row]->MoveWindow(&bar);
    m_buttons[row]->MoveWindow(&button);
  }
}

void CHistScheduleDlg::OnShowWindow(BOOL bShow, UINT nStatus) {
  CXTResizeDialog::OnShowWindow(bShow, nStatus);
  // The header takes its height once the window is visible, after this message.
  if (bShow) PostMessage(WM_SCHED_REFRESH_ROW, 0, 1);
}

void CHistScheduleDlg::OnSize(UINT nType, int cx, int cy) {
  CXTResizeDialog::OnSize(nType, cx, cy);
  // Size messages can arrive before OnInitDialog has attached the list, hence the test.
  if (m_list.GetSafeHwnd()) PositionRowControls();
}

CProgressCtrl* CHistScheduleDlg::RowProgress(int row) const {
  return row >= 0 && row < static_cast<int>(m_bars.size()) ? m_bars[static_cast<size_t>(row)].get() : nullptr;
}

// Tells whether a group is on screen now. Contains comes first because the pointer may be stale
// and must not be followed until it is known. A group of a type shown earlier keeps its old row
// number, so the row's item data has to point back to it.
bool CHistScheduleDlg::ValidRow(const CScheduleGroup* g) const {
  if (!m_sched || !m_sched->Contains(g)) return false;
  const int row = g->row;
  return row >= 0 && row < m_list.GetItemCount() && m_list.GetItemData(row) == reinterpret_cast<DWORD_PTR>(g);
}

LRESULT CHistScheduleDlg::OnProgress(WPARAM wParam, LPARAM lParam) {
  auto* g = reinterpret_cast<CScheduleGroup*>(wParam);
  if (!ValidRow(g)) return 0;
  if (CProgressCtrl* bar = RowProgress(g->row)) {
    // A value of 1 announces the total and sets the range; other values move the bar to the count
    // done so far.
    if (lParam == 1) bar->SetRange32(0, g->total);
    else bar->SetPos(g->done);
  }
  return 0;
}

// Here the group is in lParam and the result in wParam, the reverse of OnProgress. The scheduler
// is told even when the group is not on screen, and before FillRow, so that the row is drawn after
// the scheduler has handled the end.
LRESULT CHistScheduleDlg::OnDone(WPARAM wParam, LPARAM lParam) {
  auto* g = reinterpret_cast<CScheduleGroup*>(lParam);
  if (!m_sched || !m_sched->Contains(g)) return 0;
  m_sched->OnDownloadEnded(g, static_cast<BOOL>(wParam));
  if (ValidRow(g)) {
    FillRow(g->row, g);
    if (CProgressCtrl* bar = RowProgress(g->row)) bar->SetPos(0);
  }
  return 0;
}

// Serves two requests: lParam 1 carries no group and repositions the controls, otherwise wParam is
// the group whose row is redrawn.
LRESULT CHistScheduleDlg::OnRefreshRow(WPARAM wParam, LPARAM lParam) {
  if (lParam == 1) {
    PositionRowControls();
    return 0;
  }
  auto* g = reinterpret_cast<CScheduleGroup*>(wParam);
  if (ValidRow(g)) FillRow(g->row, g);
  return 0;
}

BOOL CHistScheduleDlg::IsCommandEnabled(UINT id, const CScheduleGroup* g) const {
  if (!g) return FALSE;
  // Busy as long as a worker is held, whether it was started by hand or by the schedule. Enable
  // and change time exclude each other through the policy.
  const bool busy = g->Download() != nullptr;
  switch (id) {
    case ID_SCHED_UPDATE_NOW: return !busy;
    case ID_SCHED_CANCEL: return busy;
    case ID_SCHED_ENABLE: return !busy && g->GetPolicy() == 0;
    case ID_SCHED_DISABLE:
    case ID_SCHED_CHANGE_TIME: return !busy && g->GetPolicy() != 0;
    default: return FALSE;
  }
}

void CHistScheduleDlg::RunCommand(UINT id, CScheduleGroup* g) {
  // Checked again although the menu was already greyed, because a download may have started or
  // ended while the menu was open.
  if (!m_sched || !m_sched->Contains(g) || !IsCommandEnabled(id, g)) return;
  std::unique_lock<std::recursive_mutex> lk(m_sched->Mutex());
  switch (id) {
    case ID_SCHED_UPDATE_NOW:
      // Clears the counts of the previous run, which ShowSymbolType would otherwise draw into the
      // bar.
      g->total = 0;
      g->done = 0;
      g->StartDownload(1);
      break;
    case ID_SCHED_CANCEL: g->CancelDownload(); break;
    case ID_SCHED_ENABLE:
    case ID_SCHED_CHANGE_TIME:
      // The lock is given up while the modal dialog is open, or the scheduler would be blocked
      // until the user answers.
      lk.unlock();
      if (!EditSchedule(g, id == ID_SCHED_ENABLE)) return;
      lk.lock();
      // A scheduled run that is active after the edit belongs to the old window and is cancelled;
      // a download by hand goes on.
      if (g->Download() && g->Download()->Mode() == 0) g->CancelDownload();
      break;
    case ID_SCHED_DISABLE: {
      const int before = g->GetState();
      g->SetPolicy(0);
      // State 0 means a scheduled run, so disabling the schedule does not stop a download by hand.
      if (before == 0) g->CancelDownload();
      break;
    }
    default: break;
  }
  if (ValidRow(g)) FillRow(g->row, g);
}

BOOL CHistScheduleDlg::EditSchedule(CScheduleGroup* g, BOOL enable) {
  CHistTimeRangeDlg dlg(g, enable, this);
  return goxDoModal(&dlg) == IDOK;
}

void CHistScheduleDlg::OpenRowMenu(int row, CPoint screen) {
  if (row < 0 || row >= m_list.GetItemCount()) return;
  m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  auto* g = reinterpret_cast<CScheduleGroup*>(m_list.GetItemData(row));
  // Loaded on first use and kept for later calls; the destructor frees it.
  if (!m_menuBar) m_menuBar = UserLoadResourceMenu(IDM_SCHED_ROW);
  HMENU menu = m_menuBar ? GetSubMenu(m_menuBar, 0) : nullptr;
  if (!menu) return;
  // Relies on the command ids being consecutive from update now to change time.
  for (UINT id = ID_SCHED_UPDATE_NOW; id <= ID_SCHED_CHANGE_TIME; ++id)
    EnableMenuItem(menu, id, MF_BYCOMMAND | (IsCommandEnabled(id, g) ? MF_ENABLED : MF_GRAYED));
  // A popup menu closes on a click elsewhere only if its owner is the foreground window.
  SetForegroundWindow();
  // The chosen id is returned instead of being sent as a command; 0 means the menu was dismissed.
  UINT cmd = static_cast<UINT>(TrackPopupMenu(menu, TPM_RIGHTBUTTON | TPM_RETURNCMD, screen.x, screen.y, 0, GetSafeHwnd(), nullptr));
  if (cmd) RunCommand(cmd, g);
}

BOOL CHistScheduleDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if (id == IDC_SCHED_BATCH && HIWORD(wParam) == BN_CLICKED) {
    CScheduleBatchDlg batch(m_sched.get(), this);
    if (m_sched && goxDoModal(&batch) == IDOK && m_shown) {
      // Both keys are read before m_shown is cleared, since they are needed to find the same type
      // again.
      CScheduleExchange* e = m_shown->exchange;
      const int type = m_shown->key;
      m_shown = nullptr;  // the rows again, with their controls
      if (e) ShowSymbolType(e->key, type);
    }
    return TRUE;
  }
  if (id >= IDC_SCHED_ROW_BUTTON && id < IDC_SCHED_ROW_BUTTON + 50 && HIWORD(wParam) == BN_CLICKED) {
    const int row = static_cast<int>(id - IDC_SCHED_ROW_BUTTON);
    CRect rc;
    if (row < static_cast<int>(m_buttons.size())) {
      m_buttons[static_cast<size_t>(row)]->GetWindowRect(&rc);
      // The menu opens at the lower left corner of the button.
      OpenRowMenu(row, CPoint(rc.left, rc.bottom));
    }
    return TRUE;
  }
  return CXTResizeDialog::OnCommand(wParam, lParam);
}

BOOL CHistScheduleDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  auto* hdr = reinterpret_cast<NMHDR*>(lParam);
  if (hdr && hdr->idFrom == IDC_SCHED_LIST && (hdr->code == NM_RCLICK || hdr->code == NM_CLICK)) {
    CPoint pt;
    GetCursorPos(&pt);
    CPoint client = pt;
    m_list.ScreenToClient(&client);
    LVHITTESTINFO hit = {};
    hit.pt = client;
    int row = m_list.SubItemHitTest(&hit);
    // A right click opens the menu from any column of a row, a left click only from the button's
    // column. A click outside the rows gives a negative row and opens nothing.
    if (row >= 0 && (hdr->code == NM_RCLICK || hit.iSubItem == 5)) OpenRowMenu(row, pt);
    *pResult = 0;
    return TRUE;
  }
  return CXTResizeDialog::OnNotify(wParam, lParam, pResult);
}

// The scheduler stops first, then the row controls go while their parent list still exists, and
// the scheduler is freed last. Messages that still arrive find no scheduler and are ignored by
// ValidRow and OnDone.
void CHistScheduleDlg::OnDestroy() {
  if (m_sched) m_sched->Stop();
  DestroyRowControls();
  m_sched.reset();
  m_shown = nullptr;
  CXTResizeDialog::OnDestroy();
}
