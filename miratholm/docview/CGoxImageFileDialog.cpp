/*
 * Extends the common file dialog with two radio buttons in place of the file type list, and checks
 * a chosen .bmp path before it is overwritten. OnInitDialog adds the buttons and then makes room
 * for them; clicks arrive through OnCommand and end up in m_nOption. An installed answer replaces
 * the modal dialog for the whole process.
 */
#include "miratholm/common/text/StringUtil.h"
#include "miratholm/docview/CGoxImageFileDialog.h"

#include <sys/stat.h>

#include <algorithm>
#include <utility>

#include "clientlibs/goxCommon/goxCommon.h"
#include "platform/mfc/CDC.h"
#include "platform/win32/pathmap.h"

IMPLEMENT_DYNAMIC(CGoxImageFileDialog, CFileDialog)

namespace {
constexpr UINT kStrTitle = 47252;
constexpr UINT kStrLabel = 47253;
constexpr UINT kStrOption1 = 47254;
constexpr UINT kStrOption2 = 47255;
constexpr UINT kStrFontFace = 47256;
constexpr UINT kStrOverwrite = 47072;

// Gives the control's rectangle in the dialog's client coordinates, or an empty one at the origin
// if the control does not exist.
CRect ChildRect(CWnd* dlg, int id) {
  CRect rc(0, 0, 0, 0);
  if (CWnd* w = dlg->GetDlgItem(id)) {
    w->GetWindowRect(&rc);
    dlg->ScreenToClient(&rc);
  }
  return rc;
}
}  // namespace

// Only the path's tail is lowercased, so strExt must be lowercase itself: with ".bmp", "A.BMP"
// stays as it is and "a" becomes "a.bmp".
void EnsureExtension(CString& strPath, const CString& strExt) {
  CString tail = strPath.Right(strExt.GetLength());
  tail.MakeLower();
  if (tail.Find(strExt) < 0) strPath += strExt;
}


// Any nOption other than 2 becomes 1, because m_nOption is later used to compute a button id.
CGoxImageFileDialog::CGoxImageFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt, LPCSTR lpszFileName, DWORD dwFlags,
                                         LPCSTR lpszFilter, int nOption, CWnd* pParentWnd)
    : CFileDialog(bOpenFileDialog, lpszDefExt, lpszFileName, dwFlags, lpszFilter, pParentWnd),
      m_nOption(nOption == 2 ? 2 : 1) {}

namespace {
CGoxImageFileDialog::Answer& TheAnswer() {
  static CGoxImageFileDialog::Answer answer;
  return answer;
}
}  // namespace

// An answer that tests false brings the real dialog back.
void CGoxImageFileDialog::SetAnswer(Answer answer) { TheAnswer() = std::move(answer); }

INT_PTR CGoxImageFileDialog::DoModal() { return TheAnswer() ? TheAnswer()(*this) : CFileDialog::DoModal(); }

BOOL CGoxImageFileDialog::OnInitDialog() {
  CFileDialog::OnInitDialog();
  const CString title = LoadResString(kStrTitle);
  if (!title.IsEmpty()) SetWindowText(title);
  // FixLayout measures from the second button, so it runs only when both were created.
  if (AddOptionButtons()) FixLayout();
  return TRUE;
}

BOOL CGoxImageFileDialog::AddOptionButtons() {
  SetDlgItemText(stc2, LoadResString(kStrLabel));
  CWnd* combo = GetDlgItem(cmb1);
  if (combo) combo->ShowWindow(SW_HIDE);
  const CString caption1 = LoadResString(kStrOption1), caption2 = LoadResString(kStrOption2);
  // BS_RADIOBUTTON does not check itself when clicked; SelectOption does that. The size stays zero
  // until the captions are measured.
  if (!m_option1.Create(caption1, WS_CHILD | BS_RADIOBUTTON, CRect(0, 0, 0, 0), this, kOption1)) return FALSE;
  if (!m_option2.Create(caption2, WS_CHILD | BS_RADIOBUTTON, CRect(0, 0, 0, 0), this, kOption2)) return FALSE;
  CString face = LoadResString(kStrFontFace);
  if (face.IsEmpty()) face = "MS Shell Dlg";
  // The height of 90 below is in tenths of a point, so 9 points.
  if (m_font.CreatePointFont(90, face)) {
    m_option1.SetFont(&m_font);
    m_option2.SetFont(&m_font);
  }
  // The hidden list still supplies the position; without it the buttons stay unseen and
  // zero-sized.
  if (combo) {
    const CRect at = ChildRect(this, cmb1);
    CClientDC dc(this);
    // Measures with the font the buttons were given, so that the captions fit.
    CFont* old = dc.SelectObject(m_font.GetSafeHandle() ? &m_font : GetFont());
    CRect r1(0, 0, 0, 0), r2(0, 0, 0, 0);
    dc.DrawText(caption1, &r1, DT_CALCRECT | DT_SINGLELINE);
    dc.DrawText(caption2, &r2, DT_CALCRECT | DT_SINGLELINE);
    if (old) dc.SelectObject(old);
    // Captions 60 and 80 wide give a first button of 80 and a second one starting 85 from the
    // left, 100 wide.
    const int w1 = r1.Width() + 20;
    m_option1.SetWindowPos(nullptr, at.left, at.top, w1, r1.Height(), SWP_NOOWNERZORDER | SWP_SHOWWINDOW);
    m_option2.SetWindowPos(nullptr, at.left + w1 + 5, at.top, r2.Width() + 20, r2.Height(), SWP_NOOWNERZORDER | SWP_SHOWWINDOW);
  }
  // Options 1 and 2 map to kOption1 and the id after it, so the two ids must be consecutive;
  // SelectOption reverses this.
  CheckDlgButton(kOption1 - 1 + m_nOption, BST_CHECKED);
  return TRUE;
}

void CGoxImageFileDialog::FixLayout() {
  const int right2 = ChildRect(this, kOption2).right;
  if (CWnd* list = GetDlgItem(lst1)) {
    const CRect rc = ChildRect(this, lst1);
    if (rc.right < right2) list->SetWindowPos(nullptr, 0, 0, right2 - rc.left, rc.Height(), SWP_NOMOVE | SWP_NOZORDER);
  }
  int shift = 0;
  for (int id : {IDOK, IDCANCEL}) {
    CWnd* button = GetDlgItem(id);
    if (button == nullptr) continue;
    const CRect rc = ChildRect(this, id);
    if (rc.left > right2 + 4) {
      if (id == IDCANCEL) break;
      continue;
    }
    // With right2 at 300, a button at 280 moves by 25 to 305, five pixels clear. The dialog then
    // widens by the largest such move so the buttons keep their room.
    const int by = std::abs(rc.left - right2) + 5;
    button->SetWindowPos(nullptr, rc.left + by, rc.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    shift = std::max(shift, by);
  }
  if (shift > 0) {
    CRect win;
    GetWindowRect(&win);
    SetWindowPos(nullptr, 0, 0, win.Width() + shift, win.Height(), SWP_NOMOVE | SWP_NOZORDER);
  }
}

void CGoxImageFileDialog::SelectOption(int nId) {
  if (nId != kOption1 && nId != kOption2) return;
  CheckDlgButton(kOption1, BST_UNCHECKED);
  CheckDlgButton(kOption2, BST_UNCHECKED);
  m_nOption = nId - (kOption1 - 1);
  CheckDlgButton(nId, BST_CHECKED);
}

BOOL CGoxImageFileDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if (id == kOption1 || id == kOption2) {
    SelectOption(static_cast<int>(id));
    return TRUE;
  }
  return CFileDialog::OnCommand(wParam, lParam);
}

// Returns FALSE without touching *pPath when no name is given; otherwise *pPath is filled even if
// the user then refuses.
BOOL CGoxImageFileDialog::ConfirmOverwrite(CString* pPath) {
  CString path = GetPathName();
  if (GetFileName().IsEmpty() || path.IsEmpty()) return FALSE;
  EnsureExtension(path, ".bmp");
  if (pPath) *pPath = path;
  struct stat st {};
  // A failing stat counts as no file there, so nothing is asked.
  if (::stat(PosixPathFromWin(path).c_str(), &st) != 0) return TRUE;
  // Without a backslash ReverseFind gives -1, and Mid(0) keeps the whole path.
  CString name = path.Mid(path.ReverseFind('\\') + 1);
  CString question;
  question.Format(LoadResString(kStrOverwrite), (LPCSTR)name);
  // Outside the modal run there is no dialog window, so the dialog's owner parents the question.
  HWND owner = m_hWnd != nullptr ? m_hWnd : m_ofn.hwndOwner;
  return goxShowMessageStr(owner, question, MB_YESNO | MB_ICONQUESTION) != IDNO;
}
