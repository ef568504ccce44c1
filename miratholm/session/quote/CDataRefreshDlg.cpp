/*
 * Lets the user tick what to refresh on three tab pages and runs it on a worker thread under a
 * progress dialog. OnRefresh has the current page collect its choice, RunProgress shows the
 * progress dialog, and that dialog starts the worker through its owner. The worker calls the
 * page's Refresh between HalpRefreshBegin and HalpRefreshEnd, then posts WM_DATA_REFRESH_PROGRESS,
 * upon which the progress dialog fetches the page's summary. Choice and result both live in the
 * page, which the worker writes to, so RunProgress joins the thread before it returns.
 */
#include "miratholm/session/quote/CDataRefreshDlg.h"


#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpRefresh.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "clientlibs/goxUI/CGifAnimation.h"
#include "miratholm/session/SessionHost.h"
#include "miratholm/session/UserSettings.h"
#include "miratholm/session/quote/CLoginRefresh.h"
#include "platform/controls/commctrl.h"
#include "platform/gdi/resource.h"
#include "platform/mfc/DDX.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"
#include "platform/win32/resstrings.h"

namespace {

// The resources' busy animation, of the program's own type "ANIGIF".
constexpr UINT kAnimationResource = 1000;

CString Text(UINT id) {
  std::string_view s;
  return FindResourceString(id, &s) ? CString(std::string(s).c_str()) : CString();
}

// The dialog constructors call this, so the templates exist before Create looks them up; the
// static local makes the registration run once.
void RegisterTemplates() {
  static const bool registered = [] {
    DialogTemplate page(0, 0, 200, 118, "", WS_CHILD | DS_CONTROL);
    page.Font(9, "MS Shell Dlg")
        .ListBox(IDC_DR_LIST, 4, 4, 192, 92, LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY | WS_VSCROLL | WS_BORDER)
        .PushButton(IDC_DR_ALL, ACP("全選"), 4, 100, 50, 14);
    DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(IDD_DATA_REFRESH_PAGE), page);
    DialogTemplate t(0, 0, 216, 166, ACP("資料更新"), WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
    t.Font(9, "MS Shell Dlg")
        .Control(WC_TABCONTROL, IDC_DR_TAB, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 4, 4, 208, 136)
        .PushButton(IDC_DR_REFRESH, ACP("更新"), 106, 146, 50, 14)
        .DefPushButton(IDOK, ACP("確定"), 162, 146, 50, 14);
    DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(IDD_DATA_REFRESH), t);
    DialogTemplate p(0, 0, 200, 96, ACP("資料更新"), WS_POPUP | WS_CAPTION | DS_MODALFRAME);
    p.Font(9, "MS Shell Dlg")
        .LText(IDC_DR_STATUS, ACP("更新中..."), 7, 7, 160, 10)
        .EditText(IDC_DR_RESULT, 7, 20, 186, 50, ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL | WS_BORDER)
        .PushButton(IDC_DR_CANCEL, ACP("取消"), 89, 76, 50, 14)
        .DefPushButton(IDC_DR_CLOSE, ACP("關閉"), 143, 76, 50, 14);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(IDD_DATA_REFRESH_PROGRESS), p) != FALSE;
  }();
  (void)registered;
}

struct Part {
  int mask;
  UINT text;
};
// The settings parts in the order the page lists them and the order the summary tells them.
const Part kListed[] = {{0x10000, 37127}, {0x80000, 37098}, {0x20000, 37128}};
// Bit 0x800000 belongs to the groups page (kind 2). With it in the table, one loop can name the
// results of kinds 0 and 2, since their bits do not overlap.
const Part kSummary[] = {{0x10000, 37127}, {0x80000, 37098}, {0x20000, 37128}, {0x800000, 37124}};

}  // namespace

// ---- Page ------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CDataRefreshPage, CDialog)
  ON_BN_CLICKED(IDC_DR_ALL, OnAll)
END_MESSAGE_MAP()

CDataRefreshPage::CDataRefreshPage(int nKind) : CDialog(IDD_DATA_REFRESH_PAGE), m_nKind(nKind) { RegisterTemplates(); }

CDataRefreshPage::~CDataRefreshPage() { delete[] m_exch; }

BOOL CDataRefreshPage::CreatePage(CWnd* pParent) { return CDialog::Create(IDD_DATA_REFRESH_PAGE, pParent); }

void CDataRefreshPage::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_DR_LIST, m_list);
}

// Fills the list by kind, with the entries checked at first. The item data carries what Validate
// collects later: a mask bit for kinds 0 and 2, an exchange id for kind 1.
BOOL CDataRefreshPage::OnInitDialog() {
  CDialog::OnInitDialog();
  auto add = [&](const CString& text, DWORD_PTR data) {
    int i = m_list.AddString(text);
    m_list.SetItemData(i, data);
    m_list.SetCheck(i, 1);
  };
  if (m_nKind == 0) {
    for (const Part& p : kListed) add(Text(p.text), static_cast<DWORD_PTR>(p.mask));
  } else if (m_nKind == 2) {
    add(Text(37124), 0x800000);
  } else if (m_nKind == 1) {
    if (!HalpGetExch(&m_exch, &m_nExch, 1)) {
      EndDialog(IDCANCEL);
      return FALSE;
    }
    for (int i = 0; i < m_nExch; i++) add(m_exch[i].szName, static_cast<DWORD_PTR>(m_exch[i].nExchID));
  } else {
    EndDialog(IDCANCEL);
    return FALSE;
  }
  return TRUE;
}

void CDataRefreshPage::OnAll() {
  for (int i = 0; i < m_list.GetCount(); i++) m_list.SetCheck(i, 1);
}

// Collects the choice anew on the user interface thread, so the worker later reads fixed values
// and leaves the list control alone. With the first and third settings checked, m_nMask becomes
// 0x10000 | 0x20000 = 0x30000.
BOOL CDataRefreshPage::Validate() {
  m_nMask = 0;
  m_ids.clear();
  for (int i = 0; i < m_list.GetCount(); i++) {
    if (!m_list.GetCheck(i)) continue;
    if (m_nKind == 1) m_ids.push_back(static_cast<UINT>(m_list.GetItemData(i)));
    else m_nMask |= static_cast<int>(m_list.GetItemData(i));
  }
  return m_nKind == 1 ? !m_ids.empty() : m_nMask != 0;
}

void CDataRefreshPage::RequestAbort() {
  std::lock_guard<std::mutex> lk(m_mu);
  m_bAbort = true;
}

void CDataRefreshPage::ClearAbort() {
  std::lock_guard<std::mutex> lk(m_mu);
  m_bAbort = false;
}

bool CDataRefreshPage::Aborted() {
  std::lock_guard<std::mutex> lk(m_mu);
  return m_bAbort;
}

// Kinds 0 and 2 make one call for the whole mask and succeed when the bits reported done equal
// those asked for: 0x90000 asked and 0x10000 done gives FALSE, while the summary still names the
// finished part. They do not look at the abort flag, so stopping them rests on HalpRefreshAbort.
BOOL CDataRefreshPage::Refresh() {
  m_nDone = 0;
  m_doneIds.clear();
  if (m_nKind == 0) {
    HalpRefreshSetting(m_nMask, &m_nDone, 0);
    return m_nDone == m_nMask;
  }
  if (m_nKind == 2) {
    HalpRefreshGroup(m_nMask, &m_nDone, 0, "");
    return m_nDone == m_nMask;
  }
  // One exchange per call, so that an abort takes effect between two exchanges and those already
  // done stay in m_doneIds. An exchange counts when the call hands back its own id.
  for (UINT id : m_ids) {
    if (Aborted()) break;
    CUIntArray one, got;
    one.Add(id);
    HalpRefreshSymbol(one, got, 0, 0);
    if (got.GetSize() > 0 && got[0] == id) m_doneIds.push_back(id);
  }
  return m_doneIds.size() == m_ids.size();
}

// Names the parts in the order of kSummary, or the exchanges in the order they were refreshed.
// When nothing was done it gives text 37130 rather than an empty string.
CString CDataRefreshPage::Summary() const {
  CString out;
  if (m_nKind == 1) {
    for (UINT id : m_doneIds)
      for (int i = 0; i < m_nExch; i++)
        if (static_cast<UINT>(m_exch[i].nExchID) == id) out += CString(m_exch[i].szName) + "\r\n";
  } else {
    for (const Part& p : kSummary)
      if (m_nDone & p.mask) out += Text(p.text) + "\r\n";
  }
  return out.IsEmpty() ? Text(37130) + "\r\n" : out;
}

// ---- Progress --------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CDataRefreshProgressDlg, CDialog)
  ON_BN_CLICKED(IDC_DR_CLOSE, OnClose2)
  ON_BN_CLICKED(IDC_DR_CANCEL, OnCancel)
  ON_MESSAGE(WM_DATA_REFRESH_PROGRESS, OnProgress)
END_MESSAGE_MAP()

CDataRefreshProgressDlg::CDataRefreshProgressDlg(CDataRefreshDlg* pOwner)
    : CDialog(IDD_DATA_REFRESH_PROGRESS, pOwner), m_pOwner(pOwner) {
  RegisterTemplates();
}

CDataRefreshProgressDlg::~CDataRefreshProgressDlg() = default;

BOOL CDataRefreshProgressDlg::CreateModeless() {
  // Set before Create, since it tells OnOK and OnCancel to leave out EndDialog, which is for the
  // modal case.
  m_bModeless = TRUE;
  if (!CDialog::Create(IDD_DATA_REFRESH_PROGRESS, m_pOwner)) return FALSE;
  ShowWindow(SW_SHOW);
  return TRUE;
}

BOOL CDataRefreshProgressDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (!m_pOwner) {
    EndDialog(IDCANCEL);
    return FALSE;
  }
  ShowAnimation();
  if (CWnd* close = GetDlgItem(IDC_DR_CLOSE)) close->EnableWindow(FALSE);
  m_pOwner->StartWorker(m_hWnd);
  return TRUE;
}

void CDataRefreshProgressDlg::ShowAnimation() {
  HRSRC found = ::FindResource(nullptr, MAKEINTRESOURCE(kAnimationResource), "ANIGIF");
  LPVOID data = found ? ::LockResource(::LoadResource(nullptr, found)) : nullptr;
  CWnd* result = GetDlgItem(IDC_DR_RESULT);
  if (data == nullptr || result == nullptr) return;
  auto anim = std::make_unique<CGifAnimation>();
  if (!anim->LoadAnimatedGif(data, ::SizeofResource(nullptr, found))) return;
  CSize size = anim->GetSize();
  if (size.cx <= 0 || size.cy <= 0) size = CSize(24, 24);
  // Right-aligned with the result text, its bottom 4 pixels above it.
  CRect below;
  result->GetWindowRect(&below);
  ScreenToClient(&below);
  // With a 24 by 24 image and a result box whose right edge is at 372 and top at 40, this gives
  // left 348, top 12, right 372, bottom 36.
  const CRect at(below.right - size.cx, below.top - 4 - size.cy, below.right, below.top - 4);
  if (!anim->Create(nullptr, WS_CHILD | WS_VISIBLE | SS_BLACKFRAME, at, this, IDC_DR_ANIMATION)) return;
  anim->Play();
  m_anim = std::move(anim);
}

void CDataRefreshProgressDlg::StopAnimation() {
  if (m_anim) m_anim->Stop();
}

// Value 2 is a step report and is passed over here. Values 0 and 1 both mean the end and look the
// same, because the summary tells what was done. TakeResult has to come before ResultText, which
// returns the string it fills.
LRESULT CDataRefreshProgressDlg::OnProgress(WPARAM wParam, LPARAM) {
  if (wParam == 2) return 0;
  StopAnimation();
  SetDlgItemText(IDC_DR_STATUS, Text(37125));
  m_pOwner->TakeResult();
  SetDlgItemText(IDC_DR_RESULT, m_pOwner->ResultText());
  // Moved before Cancel is disabled, so that the focus is not left on a disabled button.
  if (CWnd* r = GetDlgItem(IDC_DR_RESULT)) r->SetFocus();
  if (CWnd* close = GetDlgItem(IDC_DR_CLOSE)) close->EnableWindow(TRUE);
  if (CWnd* cancel = GetDlgItem(IDC_DR_CANCEL)) cancel->EnableWindow(FALSE);
  m_bDone = TRUE;
  return 0;
}

void CDataRefreshProgressDlg::OnOK() {
  StopAnimation();
  if (!m_bModeless) EndDialog(IDOK);
}

void CDataRefreshProgressDlg::OnClose2() { OnOK(); }

// StopRefresh waits for the worker, so the dialog stays up until the thread has finished with the
// page and the owner.
void CDataRefreshProgressDlg::OnCancel() {
  StopAnimation();
  m_pOwner->StopRefresh();
  m_bDone = TRUE;
  if (!m_bModeless) EndDialog(IDCANCEL);
}

// ---- Refresh dialog --------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CDataRefreshDlg, CDialog)
  ON_BN_CLICKED(IDC_DR_REFRESH, OnRefresh)
  ON_NOTIFY(TCN_SELCHANGE, IDC_DR_TAB, OnTabChange)
  ON_MESSAGE(WM_DATA_REFRESH_PROGRESS, OnProgress)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CDataRefreshDlg::CDataRefreshDlg(CWnd* pParent) : CDialog(IDD_DATA_REFRESH, pParent) { RegisterTemplates(); }

CDataRefreshDlg::~CDataRefreshDlg() {
  if (m_worker.joinable()) m_worker.join();
}

BOOL CDataRefreshDlg::CreateModeless(CWnd* pParent) {
  m_bModeless = TRUE;
  if (!CDialog::Create(IDD_DATA_REFRESH, pParent)) return FALSE;
  ShowWindow(SW_SHOW);
  return TRUE;
}

BOOL CDataRefreshDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_tab.SubclassDlgItem(IDC_DR_TAB, this);
  const UINT titles[] = {37122, 37123, 37124};
  CRect area;
  m_tab.GetWindowRect(&area);
  ScreenToClient(&area);
  // The tab index doubles as the page's kind, so the titles have to stay in the order settings,
  // exchanges, groups.
  for (int k = 0; k < 3; k++) {
    m_tab.InsertItem(k, Text(titles[k]));
    auto page = std::make_unique<CDataRefreshPage>(k);
    if (!page->CreatePage(this)) {
      EndDialog(IDCANCEL);
      return FALSE;
    }
    // Leaves 4 pixels at the sides and the bottom and 24 at the top for the tab headers, so the
    // height loses 24 + 4 = 28.
    page->MoveWindow(area.left + 4, area.top + 24, area.Width() - 8, area.Height() - 28);
    m_pages.push_back(std::move(page));
  }
  SelectTab(m_nTab);
  return TRUE;
}

void CDataRefreshDlg::SelectTab(int i) {
  if (i < 0 || i >= static_cast<int>(m_pages.size())) return;
  m_nTab = i;
  m_tab.SetCurSel(i);
  for (int k = 0; k < static_cast<int>(m_pages.size()); k++) m_pages[static_cast<size_t>(k)]->ShowWindow(k == i ? SW_SHOW : SW_HIDE);
}

void CDataRefreshDlg::OnTabChange(NMHDR*, LRESULT* pResult) {
  SelectTab(m_tab.GetCurSel());
  if (pResult) *pResult = 0;
}

void CDataRefreshDlg::TellNothingChecked(CWnd* pPage) {
  if (GetSessionHost()->IsHeadless()) return;
  ::MessageBoxA(pPage->GetSafeHwnd(), Text(37126), AfxGetAppName(), MB_OK | MB_TOPMOST);
}

void CDataRefreshDlg::OnRefresh() {
  CDataRefreshPage* page = Page(m_nTab);
  if (!page) return;
  if (!page->Validate()) {
    TellNothingChecked(page);
    return;
  }
  m_strResult.Empty();
  // A flag left from a cancelled run would make Refresh stop before its first exchange.
  page->ClearAbort();
  RunProgress();
}

void CDataRefreshDlg::RunProgress() {
  CDataRefreshProgressDlg progress(this);
  GetSessionHost()->RunModal(&progress);
  // The progress dialog can also close through OnOK, which does not wait for the worker, so the
  // join is done here as well.
  if (m_worker.joinable()) m_worker.join();
}

void CDataRefreshDlg::StartWorker(HWND hNotify) {
  // Assigning to a std::thread that is still joinable terminates the program, so an earlier one is
  // joined first.
  if (m_worker.joinable()) m_worker.join();
  CDataRefreshPage* page = Page(m_nTab);
  HalpSInfo info;
  VornGetHalpSInfo(info);
  // Read here and captured by value, so the worker does not touch the user settings.
  CString db = info.str[HalpSInfo::DB], key = GetUserSettings().m_strKey;
  m_bRunning = true;
  m_worker = std::thread([this, page, db, key, hNotify] {
    BOOL ok = FALSE;
    if (page && HalpRefreshBegin(db, key, "")) {
      ok = page->Refresh();
      HalpRefreshEnd();
    }
    // Cleared before the message is posted, so that TakeResult, run on that message, finds it
    // false and can join without a long wait.
    m_bRunning = false;
    ::PostMessageA(hNotify, WM_DATA_REFRESH_PROGRESS, ok ? 1 : 0, 0);
  });
}

void CDataRefreshDlg::StopRefresh() {
  if (!m_worker.joinable()) return;
  // The page's flag ends the loop between two exchanges; HalpRefreshAbort is for the call under
  // way.
  if (CDataRefreshPage* page = Page(m_nTab)) page->RequestAbort();
  HalpRefreshAbort();
  // The worker writes into its page and this dialog, so it is never left running on them: once
  // aborted it returns with the server's part under way, and ends the refresh itself.
  m_worker.join();
}

void CDataRefreshDlg::TakeResult() {
  if (CDataRefreshPage* page = Page(m_nTab)) m_strResult = page->Summary();
  if (m_worker.joinable() && !m_bRunning) m_worker.join();
}

LRESULT CDataRefreshDlg::OnProgress(WPARAM, LPARAM) {
  TakeResult();
  return 0;
}

void CDataRefreshDlg::OnDestroy() {
  for (auto& p : m_pages)
    if (p->GetSafeHwnd()) p->DestroyWindow();
  m_pages.clear();
  CDialog::OnDestroy();
}
