/*
 * Shows the progress of a bulk request as a bar from 0 to 100 and a line of text. The base dialog
 * turns a done count into a percentage and closes itself when the count equals the total. One
 * subclass is fed by its owner and reports back by message; the other reads the total and the
 * count from notifications of its own request. That one must be registered with the stock manager
 * while its window exists, so it registers on creation and unregisters on destruction.
 */
#include "miratholm/quotepane/CBulkProgressDlg.h"

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpRecords.h"
#include "miratholm/quote/CStockMgr.h"
#include "platform/controls/commctrl.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"

namespace {

// The static initialiser registers the template on the first call only, however many dialogs are
// built. The constructor makes the call, so the template is there before a window can be created
// from it.
void RegisterTemplate() {
  static const bool registered = [] {
    DialogTemplate t(0, 0, 180, 62, ACP("資料下載中"), WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
    t.Font(9, "MS Shell Dlg")
        .LText(IDC_BULK_PROGRESS_TEXT, ACP("下載進度:"), 7, 7, 166, 10)
        .Control(PROGRESS_CLASS, IDC_BULK_PROGRESS_BAR, "", WS_VISIBLE | WS_BORDER, 7, 20, 166, 10)
        .PushButton(IDCANCEL, ACP("取消"), 65, 38, 50, 14);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(IDD_BULK_PROGRESS), t) != FALSE;
  }();
  (void)registered;
}

}  // namespace

CBulkProgressDlg::CBulkProgressDlg(CWnd* owner, int total) : CDialog(IDD_BULK_PROGRESS, owner), m_pOwner(owner), m_nTotal(total) {
  RegisterTemplate();
}

BOOL CBulkProgressDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SendDlgItemMessage(IDC_BULK_PROGRESS_BAR, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
  return TRUE;
}

// Notifications from the bar end here with result 0; those from other controls go on to the base
// class.
BOOL CBulkProgressDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (wParam == IDC_BULK_PROGRESS_BAR) {
    *pResult = 0;
    return TRUE;
  }
  return CDialog::OnNotify(wParam, lParam, pResult);
}

// The text in the control is also the store for the label: what stands before the first colon is
// kept and the rest is replaced. "Loading: 49%" is cut to "Loading" and becomes "Loading: 75%".
void CBulkProgressDlg::ShowPercent(int percent, bool percentSign) {
  CWnd* text = GetDlgItem(IDC_BULK_PROGRESS_TEXT);
  if (!text) return;
  CString label;
  text->GetWindowText(label);
  const int colon = label.Find(':');
  if (colon > 0) label = label.Left(colon);
  CString shown;
  shown.Format(percentSign ? "%s: %d%s" : "%s: %d", label.GetString(), percent, "%");
  text->SetWindowText(shown);
}

void CBulkProgressDlg::UpdateProgress(int done) {
  if (!m_hWnd || !GetDlgItem(IDC_BULK_PROGRESS_BAR) || m_nTotal == 0) return;
  // The product is formed in 64 bits because done * 100 passes the int range above 21,474,836. The
  // division rounds down: 99 of 200 gives 49.
  const int percent = static_cast<int>(static_cast<long long>(done) * 100 / m_nTotal);
  SendDlgItemMessage(IDC_BULK_PROGRESS_BAR, PBM_SETPOS, static_cast<WPARAM>(percent), 0);
  ShowPercent(percent, false);
  if (done == m_nTotal) EndDialog(IDOK);
}

void CBackFillProgressDlg::UpdateProgress(int done) {
  if (!m_hWnd || !GetDlgItem(IDC_BULK_PROGRESS_BAR) || m_nTotal == 0) return;
  const int percent = static_cast<int>(static_cast<long long>(done) * 100 / m_nTotal);
  SendDlgItemMessage(IDC_BULK_PROGRESS_BAR, PBM_SETPOS, static_cast<WPARAM>(percent), 0);
  ShowPercent(percent, true);
  if (done == m_nTotal) {
    // The message is sent synchronously and EndDialog follows on this object, so the owner must
    // not delete the dialog while handling it.
    if (m_pOwner && m_pOwner->m_hWnd) m_pOwner->SendMessage(WM_BULK_PROGRESS_DONE, 1, 0);
    EndDialog(IDOK);
  }
}

// Closes without sending the completion message, since the caller is the owner itself.
void CBackFillProgressDlg::CloseWithOK(BOOL close) {
  if (close && m_hWnd) OnOK();
}

void CBackFillProgressDlg::OnCancel() {
  if (m_pOwner && m_pOwner->m_hWnd) m_pOwner->SendMessage(WM_BULK_PROGRESS_DONE, 2, 0);
  CDialog::OnCancel();
}

BEGIN_MESSAGE_MAP(CBackProcProgressDlg, CBulkProgressDlg)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_MESSAGE(WM_HALP_DATANOTIFY, OnHalpDataNotify)
END_MESSAGE_MAP()

BOOL CBackProcProgressDlg::StartRequest(const char* symbols) {
  return symbols && *symbols && HalpBackProcAllItems(symbols, &m_hRequest);
}

int CBackProcProgressDlg::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CBulkProgressDlg::OnCreate(lpCreateStruct) == -1) return -1;
  CStockMgr* mgr = CStockMgr::Get();
  // Returning -1 makes window creation fail, so the dialog never stays open without its
  // notifications.
  return mgr && mgr->AddNotifyWnd(m_hWnd) ? 0 : -1;
}

void CBackProcProgressDlg::OnDestroy() {
  if (CStockMgr* mgr = CStockMgr::Get()) mgr->RemoveNotifyWnd(m_hWnd);
  CBulkProgressDlg::OnDestroy();
}

LRESULT CBackProcProgressDlg::OnHalpDataNotify(WPARAM wParam, LPARAM lParam) {
  if (wParam != HALPS_BACKPROC) return 0;
  const auto* rec = reinterpret_cast<const HalpNotifyRecord*>(lParam);
  if (rec && rec->GetInt32(8) == m_hRequest) {
    // The finished flag is tested before the counts, so a final record of 12 out of 10 closes the
    // dialog without moving the bar.
    if (rec->GetInt32(12)) {
      EndDialog(IDOK);
    } else {
      // The total must be set before UpdateProgress divides by it: total 10 and done 4 show 40.
      // Done equal to total closes the dialog here too, without the finished flag.
      m_nTotal = rec->GetInt32(0);
      UpdateProgress(rec->GetInt32(4));
    }
  }
  return 1;
}

void CBackProcProgressDlg::OnCancel() {
  if (m_hRequest) HalpBackProcAbort(m_hRequest);
  CBulkProgressDlg::OnCancel();
}
