/*
 * Fills a read-only list by joining two sources: the names come from the quote service, and the
 * rights come from the login library as one buffer of fixed-size records. OnInitDialog builds the
 * kind list inside its pager, sets up the columns and shows kind 0; later choices arrive in
 * OnKindChosen, which refreshes the caption and calls ShowRights. ShowRights and OnItemChanging
 * share m_nFilled: it is 0 while the code fills the rows and 1 otherwise, and only at 1 are check
 * box changes refused.
 */
#include "miratholm/session/UserAuthDlg.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "clientlibs/HalpProxy/HalpNews.h"
#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "miratholm/session/LoginDlg.h"
#include "platform/controls/commctrl.h"
#include "platform/user/dialogtemplate.h"

namespace {

// Size in bytes of one rights record, used as the stride through the buffer: record 2 starts at
// byte 824.
constexpr int kAuthRecord = 412;

void RegisterTemplate() {
  static const bool registered = [] {
    DialogTemplate t(0, 0, 300, 190, LoadSessionText(37095), WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
    t.Font(9, "MS Shell Dlg")
        .LText(IDC_AUTH_KINDS, "", 4, 4, 60, 160)
        .LText(IDC_AUTH_CAPTION, "%s", 70, 4, 226, 10)
        .Control("SysListView32", IDC_AUTH_LIST, "", LVS_REPORT | LVS_SINGLESEL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 70, 16,
                 226, 150)
        .LText(IDC_AUTH_INFO, "", 4, 172, 292, 12);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(IDD_USER_AUTH), t) != FALSE;
  }();
  (void)registered;
}

// A text field of a rights record.
CString RecordText(const unsigned char* rec, size_t at, size_t width) {
  const char* p = reinterpret_cast<const char*>(rec + at);
  // strnlen stops at the field's width, so a field that fills it without a terminating zero does
  // not run on into the next one.
  return CString(std::string(p, strnlen(p, width)).c_str());
}

}  // namespace

BEGIN_MESSAGE_MAP(CUserAuthDlg, CUserForm)
  ON_MESSAGE(XTWM_OUTBAR_NOTIFY, OnKindChosen)
  ON_NOTIFY(LVN_ITEMCHANGING, IDC_AUTH_LIST, OnItemChanging)
  ON_NOTIFY(PGN_CALCSIZE, IDC_AUTH_PAGER, OnPagerCalcSize)
  ON_NOTIFY(PGN_SCROLL, IDC_AUTH_PAGER, OnPagerScroll)
END_MESSAGE_MAP()

CUserAuthDlg::CUserAuthDlg(CWnd* pParent) : CUserForm(IDD_USER_AUTH, pParent) { RegisterTemplate(); }

BOOL CUserAuthDlg::CreatePage(CWnd* pParent) {
  if (!CDialog::Create(IDD_USER_AUTH, pParent)) return FALSE;
  ShowWindow(SW_SHOW);
  return TRUE;
}

CString CUserAuthDlg::FormatRightDate(const CString& text) {
  if (text.GetLength() < 8) return text;
  std::string s = text.GetString();
  // Only the first eight characters must be digits; "2026x101" fails at index 4 and is returned
  // unchanged.
  for (int i = 0; i < 8; ++i)
    if (s[static_cast<size_t>(i)] < '0' || s[static_cast<size_t>(i)] > '9') return text;
  std::string hh = "00", mm = "00";
  // A time is read only from a text of exactly 12 characters. Other lengths from 8 up keep 00:00,
  // so "2026010112" becomes "2026/01/01 00:00".
  if (s.size() == 12) {
    hh = s.substr(8, 2);
    mm = s.substr(10, 2);
  }
  CString out;
  out.Format("%s/%s/%s %s:%s", s.substr(0, 4).c_str(), s.substr(4, 2).c_str(), s.substr(6, 2).c_str(), hh.c_str(),
             mm.c_str());
  return out;
}

BOOL CUserAuthDlg::OnInitDialog() {
  CUserForm::OnInitDialog();
  // The kinds of right: a menu list box inside a pager, in place of the placeholder; the pager
  // scrolls the list when the page is too short for it.
  CRect place(0, 0, 0, 0);
  if (CWnd* placeholder = GetDlgItem(IDC_AUTH_KINDS)) {
    // The placeholder's rectangle is taken in screen coordinates, so it is converted to the
    // dialog's before the pager is created in it. It must be read before the placeholder is
    // destroyed.
    placeholder->GetWindowRect(&place);
    ScreenToClient(&place);
    placeholder->DestroyWindow();
  }
  if (m_pager.Create(WS_CHILD | WS_VISIBLE, place, this, IDC_AUTH_PAGER) &&
      m_kinds.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, place.Width(), place.Height()), &m_pager, IDC_AUTH_KINDS)) {
    m_kinds.SetOwner(this);
    m_kinds.SetTheme(2);
    m_kinds.AddMenuItem(6507, LoadSessionText(37098));
    m_kinds.AddMenuItem(6508, LoadSessionText(37099));
    // Entry 0 matches the caption and the ShowRights(0) call further down; the position of an
    // entry is the kind passed to ShowRights.
    m_kinds.SetCurSel(0);
    m_pager.SetChild(m_kinds.GetSafeHwnd());
    m_pager.SetButtonSize(15);
    m_pager.RecalcSize();
  }
  m_list.SubclassDlgItem(IDC_AUTH_LIST, this);
  // Column 0 holds only the check box; ShowRights writes the name, the two dates and the closing
  // text to columns 1 to 4.
  static const UINT headers[] = {37101, 37102, 37103, 37104, 38966};
  m_list.SetupColumns(headers, 5, true);
  SetResize(IDC_AUTH_LIST, XT_ANCHOR_TOPLEFT, XT_ANCHOR_BOTTOMRIGHT);
  SetResize(IDC_AUTH_INFO, CXTResizeRect(0, 1, 1, 1));
  if (m_pager.GetSafeHwnd() != nullptr) SetResize(IDC_AUTH_PAGER, CXTResizeRect(0, 0, 0, 1));
  if (CWnd* caption = GetDlgItem(IDC_AUTH_CAPTION)) {
    // The template's caption is "%s". It is kept as the format because the control's own text is
    // overwritten here and again at each choice of kind.
    caption->GetWindowText(m_strCaptionFormat);
    CString text;
    text.Format(m_strCaptionFormat, LoadSessionText(37098).GetString());
    caption->SetWindowText(text);
  }
  ShowRights(0);
  char info[1024] = "";
  VornGetLoginInfo(3, info, sizeof info);
  SetDlgItemText(IDC_AUTH_INFO, info);
  // Sizing comes after ShowRights so that the widths can take the filled rows into account.
  m_list.SizeColumns();
  return TRUE;
}

void CUserAuthDlg::ShowRights(int kind) {
  if (m_list.GetSafeHwnd() == nullptr) return;
  // Lets the SetCheck calls below pass OnItemChanging; the last line of the method closes it
  // again. A return added in between would leave the check boxes open to the user.
  m_nFilled = 0;
  m_list.DeleteAllItems();
  unsigned char* rights = nullptr;
  int count = 0;
  if (kind == 0) {
    HalpExchInfo* exch = nullptr;
    int n = 0;
    if (HalpGetExch(&exch, &n, 1)) {
      // Rows come from the exchanges, not from the rights, so an exchange without a matching
      // record still gets a row, unchecked and with empty dates.
      VornGetLoginInfoAuth(0, &rights, &count);
      for (int i = 0; i < n; ++i) {
        int row = m_list.InsertItem(i, "");
        m_list.SetItemText(row, 1, exch[i].szName);
        for (int r = 0; r < count; ++r) {
          const unsigned char* rec = rights + static_cast<size_t>(r) * kAuthRecord;
          CString id = RecordText(rec, 0, 65);
          // The record holds the exchange number as text, so "3" matches nExchID 3.
          if (static_cast<int16_t>(std::atoi(id)) != exch[i].nExchID) continue;
          int32_t enabled = 0;
          // Copied bytewise because the record is a plain byte buffer with no promise of int
          // alignment.
          std::memcpy(&enabled, rec + 84, 4);
          m_list.SetCheck(row, enabled != 0);
          // The fields adjoin: 65 + 9 = 74 starts the end date, and 74 + 10 = 84 starts the
          // enabled flag.
          m_list.SetItemText(row, 2, FormatRightDate(RecordText(rec, 65, 9)));
          m_list.SetItemText(row, 3, FormatRightDate(RecordText(rec, 74, 10)));
          m_list.SetItemText(row, 4, RecordText(rec, 153, kAuthRecord - 153));
          // The first matching record decides the row; later duplicates are ignored.
          break;
        }
      }
    }
    delete[] exch;
  }
  if (kind == 1) {
    NEWS_PROVIDER* providers = nullptr;
    int n = 0;
    if (HalpGetNewsProviderInfos(&providers, &n)) {
      VornGetLoginInfoAuth(1, &rights, &count);
      for (int i = 0; i < n; ++i) {
        int row = m_list.InsertItem(i, "");
        m_list.SetItemText(row, 1, providers[i].szName);
        for (int r = 0; r < count; ++r) {
          const unsigned char* rec = rights + static_cast<size_t>(r) * kAuthRecord;
          // Provider ids match without regard to case, so a right for "cna" applies to provider
          // "CNA".
          if (strcasecmp(RecordText(rec, 0, 65), providers[i].szID) != 0) continue;
          int32_t enabled = 0;
          std::memcpy(&enabled, rec + 84, 4);
          m_list.SetCheck(row, enabled != 0);
          // Provider dates as the login server sent them.
          m_list.SetItemText(row, 2, RecordText(rec, 65, 9));
          m_list.SetItemText(row, 3, RecordText(rec, 74, 10));
          break;
        }
      }
    }
    delete[] providers;
  }
  // Still null for a kind other than 0 or 1, which leaves the list empty; delete[] accepts null.
  delete[] rights;
  m_nFilled = 1;
}

void CUserAuthDlg::OnPagerCalcSize(NMHDR* pNMHDR, LRESULT* pResult) {
  // Two icon heights per kind.
  auto* size = reinterpret_cast<NMPGCALCSIZE*>(pNMHDR);
  // With two kinds and an icon height of 32, the pager is told 2 * 32 * 2 = 128.
  if (size->dwFlag == PGF_CALCHEIGHT) size->iHeight = m_kinds.GetCount() * ::GetSystemMetrics(SM_CYICON) * 2;
  *pResult = 0;
}

LRESULT CUserAuthDlg::OnKindChosen(WPARAM wParam, LPARAM lParam) {
  int index = static_cast<int>(wParam);
  if (index < 0 || index >= m_kinds.GetCount()) return 0;
  if (CWnd* caption = GetDlgItem(IDC_AUTH_CAPTION)) {
    CString text;
    text.Format(m_strCaptionFormat, m_kinds.GetText(index).GetString());
    caption->SetWindowText(text);
  }
  ShowRights(index);
  return 0;
}

void CUserAuthDlg::OnItemChanging(NMHDR* pNMHDR, LRESULT* pResult) {
  // Returning TRUE from this notification refuses the change. The check mark is kept in the state
  // image bits, so the XOR picks out changes of the mark and lets selection and focus changes
  // through.
  const NMLISTVIEW* nm = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
  // The check boxes show the rights: the user cannot change them.
  *pResult = m_nFilled == 1 && nm->iSubItem == 0 && (nm->uChanged & LVIF_STATE) &&
                     ((nm->uNewState ^ nm->uOldState) & LVIS_STATEIMAGEMASK)
                 ? TRUE
                 : FALSE;
}
