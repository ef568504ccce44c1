/*
 * Shows a modal list pairing each exchange's name with the login's rights text for it. The dialog
 * fetches the exchange table and the authorisation records as it initialises, joins them by
 * numeric exchange id into rows of copied strings, then frees both buffers. Exchanges without a
 * rights text are left out, and a dialog that ends up with no rows closes itself.
 */
#include "miratholm/frame/ExchangeRightsDlg.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "clientlibs/goxCommon/goxCommon.h"
#include "platform/controls/commctrl.h"
#include "platform/mfc/DDX.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"

namespace {

constexpr UINT kIdsExchange = 37098;
constexpr UINT kIdsRight = 38966;
constexpr UINT kIdsNoteFirst = 38882;
constexpr UINT kIdsNoteSecond = 38883;
// Bytes 0 to 152 of an authorisation record hold the exchange code; the rights text runs from byte
// 153 to the record's end.
constexpr int kAuthTextOffset = 153;

CString Load(UINT id) {
  CString s;
  if (!s.LoadString(id)) s.Empty();
  return s;
}

// Runs from the constructor, so the template is registered before the dialog is run; the static
// flag makes later dialogs reuse it.
void RegisterTemplate() {
  static bool done = false;
  if (done) return;
  done = true;
  DialogTemplate t(0, 0, 260, 180, ACP("行情權限"), WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_MODALFRAME);
  t.Font(9, "MS Shell Dlg")
      .LText(CExchangeRightsDlg::kIdNote, "", 7, 6, 246, 20)
      .Control(WC_LISTVIEWA, CExchangeRightsDlg::kIdList, "", LVS_REPORT | LVS_SINGLESEL | WS_VISIBLE | WS_BORDER | WS_TABSTOP, 7,
               30, 246, 124)
      .DefPushButton(IDOK, ACP("確定"), 203, 159, 50, 14);
  DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(CExchangeRightsDlg::IDD), t);
}

// A NUL-terminated text inside a fixed field.
CString FieldText(const unsigned char* record, int offset, int size) {
  const char* p = reinterpret_cast<const char*>(record + offset);
  // A field filled to its last byte has no terminator, so strnlen stops at the field size instead
  // of reading into the next field.
  return CString(p, static_cast<int>(strnlen(p, static_cast<size_t>(size))));
}

}  // namespace

std::vector<std::pair<CString, CString>> BuildExchangeRightsRows(const HalpExchInfo* pExchanges, int nExchanges,
                                                                 const unsigned char* pAuth, int nAuth) {
  std::vector<std::pair<CString, CString>> rows;
  if (!pExchanges || nExchanges <= 0) return rows;
  for (int e = 0; e < nExchanges; ++e) {
    const HalpExchInfo& ex = pExchanges[e];
    for (int a = 0; pAuth && a < nAuth; ++a) {
      const unsigned char* record = pAuth + static_cast<size_t>(a) * kAuthRecordSize;
      const CString code = FieldText(record, 0, kAuthTextOffset);
      // The code is text and the id a number: "0012" matches exchange 12.
      if (static_cast<int16_t>(std::atoi(code)) != ex.nExchID) continue;
      const CString text = FieldText(record, kAuthTextOffset, kAuthRecordSize - kAuthTextOffset);
      // A matching record with no text does not end the search; a later one for the same exchange
      // may still supply it.
      if (text.IsEmpty()) continue;
      rows.emplace_back(FieldText(reinterpret_cast<const unsigned char*>(&ex), 5, 179), text);
      break;
    }
  }
  return rows;
}

CExchangeRightsDlg::CExchangeRightsDlg(CWnd* pParent) : CXTResizeDialog(IDD, pParent) { RegisterTemplate(); }

void CExchangeRightsDlg::DoDataExchange(CDataExchange* pDX) {
  CXTResizeDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kIdList, m_list);
}

BOOL CExchangeRightsDlg::OnInitDialog() {
  CXTResizeDialog::OnInitDialog();
  if (CWnd* note = GetDlgItem(kIdNote)) {
    CString text;
    text.Format("%s\r\n%s", (LPCSTR)Load(kIdsNoteFirst), (LPCSTR)Load(kIdsNoteSecond));
    note->SetWindowText(text);
  }
  m_list.InsertColumn(0, Load(kIdsExchange), LVCFMT_LEFT, 100);
  m_list.InsertColumn(1, Load(kIdsRight), LVCFMT_LEFT, 100);
  m_list.SetExtendedStyle(0x501);
  HalpExchInfo* exchanges = nullptr;
  int count = 0;
  // Both pointers start null, so the delete[] calls are harmless when a fetch supplies no buffer.
  if (HalpGetExch(&exchanges, &count, 1)) {
    unsigned char* auth = nullptr;
    int authCount = 0;
    VornGetLoginInfoAuth(0, &auth, &authCount);
    ShowRows(BuildExchangeRightsRows(exchanges, count, auth, authCount));
    delete[] auth;
  }
  delete[] exchanges;
  SetResize(kIdList, CXTResizeRect(0, 0, 1, 1));
  SetResize(IDOK, CXTResizeRect(1, 1, 1, 1));
  // Posted rather than sent, so the close is handled after initialisation has returned.
  if (m_list.GetItemCount() == 0 || m_bCloseWhenFilled) PostMessage(WM_COMMAND, IDOK);
  return TRUE;
}

void CExchangeRightsDlg::ShowRows(const std::vector<std::pair<CString, CString>>& rows) {
  for (const auto& [name, right] : rows) {
    const int row = m_list.InsertItem(m_list.GetItemCount(), name);
    m_list.SetItemText(row, 1, right);
  }
  // The columns keep their width of 100; a name longer than that shows whole in its info tip.
}

INT_PTR RunExchangeRightsDlg(CWnd* owner, BOOL unattended) {
  CExchangeRightsDlg dialog(owner);
  // Must be set before the modal run, because OnInitDialog reads it.
  dialog.m_bCloseWhenFilled = unattended;
  return goxDoModal(&dialog);
}
