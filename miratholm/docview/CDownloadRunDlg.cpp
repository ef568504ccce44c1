/*
 * Runs one download behind a dialog and decides afterwards whether the file may stay. SetSource
 * has to be called before DoModal, since OnInitDialog starts the worker with the stored URL and
 * path. The worker's notices arrive in OnDownloadNotify, which updates the status and finally
 * posts IDOK or IDCANCEL to the dialog itself. OnOK then checks the file and OnCancel stops a
 * running worker.
 */
#include "miratholm/docview/CDownloadRunDlg.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "miratholm/common/net/CHttpFetcher.h"
#include "miratholm/common/system/Base64.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/common/system/Sha256.h"
#include "platform/mfc/afxmsg.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"
#include "platform/win32/pathmap.h"
#include "platform/win32/processes.h"

namespace {
constexpr UINT kStrFailed = 36073;
constexpr UINT kStrDone = 36074;
constexpr UINT kStrMismatch = 36078;

void RegisterTemplate() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  DialogTemplate t(0, 0, 220, 64, ACP("下載"), WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
  t.Font(9, "MS Shell Dlg")
      .LText(CDownloadRunDlg::kStatus, ACP("下載中:"), 7, 7, 206, 10)
      .Control(PROGRESS_CLASSA, CDownloadRunDlg::kProgress, "", WS_CHILD | WS_VISIBLE | WS_BORDER, 7, 20, 206, 12)
      .PushButton(IDCANCEL, ACP("取消"), 163, 42, 50, 14);
  DialogRegisterTemplate(nullptr, MAKEINTRESOURCEA(kDownloadRunDialog), t);
}


// The value of "sha-256" in a list of "algorithm=value" entries (names ignoring case).
CString Sha256Entry(const CString& header) {
  int start = 0;
  while (start < header.GetLength()) {
    int end = header.Find(',', start);
    if (end < 0) end = header.GetLength();
    CString entry = header.Mid(start, end - start);
    entry.Trim();
    // The split is at the first '=', so base64 padding stays in the value: "sha-256=def=" gives
    // "def=". Trimming ':' afterwards removes the delimiters that Content-Digest puts round its
    // value.
    const int eq = entry.Find('=');
    if (eq > 0) {
      CString name = entry.Left(eq);
      name.Trim();
      if (name.CompareNoCase("sha-256") == 0) {
        CString value = entry.Mid(eq + 1);
        value.Trim();
        value.Trim(':');
        return value;
      }
    }
    start = end + 1;
  }
  return CString();
}
}  // namespace

BEGIN_MESSAGE_MAP(CDownloadRunDlg, CDialog)
  ON_MESSAGE(WM_DOWNLOAD_NOTIFY, OnDownloadNotify)
END_MESSAGE_MAP()

CDownloadRunDlg::CDownloadRunDlg(CWnd* pParent) : CDialog(kDownloadRunDialog, pParent) { RegisterTemplate(); }

CDownloadRunDlg::~CDownloadRunDlg() {
  // The dialog can go away without OnCancel, for example through DestroyWindow, so the worker is
  // stopped here too, before its session is closed.
  m_worker.Stop();
  m_worker.CloseSession();
}

void CDownloadRunDlg::SetSource(const CString& strUrl, const CString& strPath) {
  m_strUrl = strUrl;
  m_strPath = strPath;
}

BOOL CDownloadRunDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_progress.SubclassDlgItem(kProgress, this);
  m_progress.SetRange(0, 100);
  m_nTotal = 0;
  m_bVerified = FALSE;
  StartDownload(m_strUrl, m_strPath);
  return TRUE;
}

BOOL CDownloadRunDlg::StartDownload(const CString& strUrl, const CString& strPath) {
  if (strUrl.IsEmpty() || strPath.IsEmpty()) return FALSE;
  if (m_worker.IsRunning() || !m_worker.SetJob(strUrl, strPath, 1)) return FALSE;
  m_worker.SetNotifyWindow(m_hWnd);
  if (!m_worker.OpenSession()) return FALSE;
  return m_worker.Start();
}

void CDownloadRunDlg::ShowProgress(int nBytes) {
  // The product is formed in 64 bits: 50,000,000 bytes times 100 is 5,000,000,000, too large for
  // an int. Until the total is known the percent stays 0.
  const int percent = m_nTotal > 0 ? (int)((long long)nBytes * 100 / m_nTotal) : 0;
  if (m_progress.m_hWnd) m_progress.SetPos(percent);
  CString text;
  GetDlgItemText(kStatus, text);
  // The label is read back from the control and cut at the colon, so the text before it survives
  // repeated updates: "Downloading: 3%" becomes "Downloading: 25%".
  const int colon = text.Find(':');
  const CString label = colon > 0 ? text.Left(colon) : text;
  CString shown;
  shown.Format("%s: %d%s", (LPCSTR)label, percent, "%");
  SetDlgItemText(kStatus, shown);
}

LRESULT CDownloadRunDlg::OnDownloadNotify(WPARAM wParam, LPARAM lParam) {
  CString text;
  switch (wParam) {
    case DOWNLOAD_NOTIFY_TOTAL:
      m_nTotal = (int)lParam;
      ShowProgress(0);
      break;
    case DOWNLOAD_NOTIFY_PROGRESS:
      ShowProgress((int)lParam);
      break;
    case DOWNLOAD_NOTIFY_FAILED:
      text.LoadString(kStrFailed);
      SetDlgItemText(kStatus, text);
      // Posted, not called, so that this handler returns before the dialog ends.
      PostMessage(WM_COMMAND, IDCANCEL, 0);
      break;
    case DOWNLOAD_NOTIFY_DONE:
      text.LoadString(kStrDone);
      SetDlgItemText(kStatus, text);
      // With the button disabled, a click on it cannot end the dialog as cancelled before the
      // posted IDOK is handled.
      if (CWnd* cancel = GetDlgItem(IDCANCEL)) cancel->EnableWindow(FALSE);
      PostMessage(WM_COMMAND, IDOK, 0);
      break;
    default:
      break;
  }
  return 0;
}

CString CDownloadRunDlg::ServerDigest(const CString& strDigest, const CString& strContentDigest) {
  const CString content = Sha256Entry(strContentDigest);
  // Content-Digest wins when both headers carry a SHA-256.
  return content.IsEmpty() ? Sha256Entry(strDigest) : content;
}

CString CDownloadRunDlg::FileDigest(const CString& strPath) {
  std::ifstream in(PosixPathFromWin(strPath), std::ios::binary);
  if (!in) return CString();
  Sha256Context ctx;
  Sha256Init(&ctx);
  std::vector<char> buf(65536);
  while (in) {
    in.read(buf.data(), (std::streamsize)buf.size());
    // The last read usually comes up short and sets the fail state, yet its bytes still count, so
    // gcount decides what is hashed. An empty file gives the digest of no data, not "".
    const std::streamsize got = in.gcount();
    if (got > 0) Sha256Update(&ctx, reinterpret_cast<const BYTE*>(buf.data()), (unsigned)got);
  }
  BYTE digest[kSha256DigestSize];
  Sha256Final(&ctx, digest);
  return EncodeBase64(std::string(reinterpret_cast<const char*>(digest), sizeof digest)).c_str();
}

BOOL CDownloadRunDlg::CheckAndShowFile() {
  m_bVerified = FALSE;
  if (m_strPath.IsEmpty()) return FALSE;
  // The digest comes with a one-byte answer of the same address.
  CHttpFetcher head;
  CString expected;
  if (head.OpenSession()) {
    head.SetRequestHeader("Range", "bytes=0-0");
    const int status = head.Fetch(m_strUrl, nullptr, nullptr);
    // 206 answers the range; 200 is a server that ignored it, and its headers serve as well.
    if (status == 200 || status == 206)
      expected = ServerDigest(head.GetResponseHeader("Digest"), head.GetResponseHeader("Content-Digest"));
    head.CloseSession();
  }
  const CString actual = FileDigest(m_strPath);
  // The tests for empty come first because a missing server digest and an unreadable file would
  // both be "" and compare equal.
  if (expected.IsEmpty() || actual.IsEmpty() || expected != actual) {
    ::unlink(PosixPathFromWin(m_strPath).c_str());
    GetCommonHost()->AppMessageBoxId(this, kStrMismatch, MB_ICONEXCLAMATION);
    return FALSE;
  }
  m_bVerified = TRUE;
  // ReverseFind gives -1 when there is no separator; max turns that into an empty folder, and '/'
  // is tried next.
  CString folder = m_strPath.Left(std::max(0, m_strPath.ReverseFind('\\')));
  if (folder.IsEmpty()) folder = m_strPath.Left(std::max(0, m_strPath.ReverseFind('/')));
  ::ShellExecuteA(m_hWnd, "open", folder, nullptr, nullptr, SW_SHOWNORMAL);
  return TRUE;
}

void CDownloadRunDlg::OnOK() {
  CheckAndShowFile();
  // The result is IDOK even when the file was rejected and deleted, so a caller has to ask
  // IsVerified.
  EndDialog(IDOK);
}

void CDownloadRunDlg::OnCancel() {
  if (m_worker.IsRunning()) {
    m_worker.Stop();
    m_worker.CloseSession();
  }
  EndDialog(IDCANCEL);
}
