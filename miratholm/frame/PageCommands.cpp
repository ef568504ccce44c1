// The main frame's page-file commands: importing a page package into the user's page folder.
#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/frame/PagePackage.h"
#include "clientlibs/goxCommon/goxCommon.h"
#include "platform/mfc/CFileDialog.h"

namespace {
constexpr UINT kIdsImportPackageTitle = 47400;
constexpr UINT kIdsImportDone = 47404;
constexpr UINT kIdsImportFailed = 47405;
}  // namespace

BOOL CMainFrame::ImportPagePackageFile(const CString& strPath) {
  const CPackageFolders folders = GetUserPackageFolders();
  CPagePackage package(folders);
  HWND owner = m_hWnd;
  package.SetMessageSink([owner](UINT id, const CString& path) { goxShowMessage(owner, id, 0, path, ""); });
  const BOOL ok = package.Import(strPath, folders.pageFolder);
  CString text;
  if (text.LoadString(ok ? kIdsImportDone : kIdsImportFailed) && !text.IsEmpty()) goxShowMessageStr(m_hWnd, text, 0);
  return ok;
}

void CMainFrame::OnImportPagePackage() {
  CString path;
  {
    CModalDialogGuard guard;
    if (!guard.CanShowDialog(this)) return;
    CString title;
    if (!title.LoadString(kIdsImportPackageTitle)) title.Empty();
    const CString initial =
        m_strLastPageImportFolder.IsEmpty() ? GetUserPackageFolders().pageFolder : m_strLastPageImportFolder;
    CFileDialog dialog(TRUE, "goxo", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, "goxo Files (*.goxo)|*.goxo|", this);
    dialog.m_ofn.lpstrTitle = title;
    dialog.m_ofn.lpstrInitialDir = initial;
    if (dialog.DoModal() != IDOK) return;
    path = dialog.GetPathName();
  }
  ImportPagePackageFile(path);
  const int cut = path.ReverseFind('\\');
  m_strLastPageImportFolder = cut > 0 ? path.Left(cut) : CString();
}
