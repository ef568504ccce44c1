// The main frame's page-file commands: new and opened pages, the link of a page, the page
// packages in and out, and the user's common pages (their editor, their menu items and opening
// them).
#include <set>
#include <string>
#include <utility>

#include "clientlibs/goxCommon/goxCommon.h"
#include "clientlibs/goxRcFile/goxRcFile.h"
#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/common/system/RunModeRules.h"
#include "miratholm/docview/CPageHostWnd.h"
#include "miratholm/docview/CUrlInfo.h"
#include "miratholm/docview/CgoxDoc.h"
#include "miratholm/docview/CgoxDocTemplate.h"
#include "miratholm/docview/CgoxView.h"
#include "miratholm/docview/DocHost.h"
#include "miratholm/docview/PagePaths.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/frame/PagePackage.h"
#include "miratholm/layout/CCommonPageEditDlg.h"
#include "miratholm/layout/CExportDlgs.h"
#include "miratholm/layout/CNewPageDlg.h"
#include "miratholm/layout/CPageData.h"
#include "miratholm/layout/CPageFileDlgs.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/LayoutFiles.h"
#include "miratholm/layout/PaneWizardHook.h"
#include "miratholm/layout/settings/CModeData.h"
#include "platform/mfc/CFileDialog.h"
#include "platform/mfc/CFileFind.h"
#include "platform/win32/pathmap.h"

namespace {
// These are string table ids read with LoadString. A title that fails to load becomes empty, and a
// result text that is missing or empty shows no message at all. The import result texts serve page
// packages and symbol-list packages alike.
constexpr UINT kIdsImportPackageTitle = 47400;
constexpr UINT kIdsImportDone = 47404;
constexpr UINT kIdsImportFailed = 47405;
}  // namespace

// The user's folders serve twice: the package is built on all of them, and the import goes into
// the page folder. Messages that the package raises on the way come through the sink, and the
// closing result text follows after Import returns.
BOOL CMainFrame::ImportPagePackageFile(const CString& strPath) {
  const CPackageFolders folders = GetUserPackageFolders();
  CPagePackage package(folders);
  // The sink captures the window handle by value, so it holds neither the frame object nor a
  // reference to a local.
  HWND owner = m_hWnd;
  package.SetMessageSink([owner](UINT id, const CString& path) { goxShowMessage(owner, id, 0, path, ""); });
  const BOOL ok = package.Import(strPath, folders.pageFolder);
  CString text;
  if (text.LoadString(ok ? kIdsImportDone : kIdsImportFailed) && !text.IsEmpty()) goxShowMessageStr(m_hWnd, text, 0);
  return ok;
}

// The path is carried out of the inner block so that the dialog and its guard are gone before the
// import starts and shows messages of its own. Cancel returns from inside the block and leaves the
// remembered folder as it was.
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
    // m_ofn keeps bare pointers to the text, so title and initial must stay alive and unchanged
    // until DoModal has returned.
    dialog.m_ofn.lpstrTitle = title;
    dialog.m_ofn.lpstrInitialDir = initial;
    if (dialog.DoModal() != IDOK) return;
    path = dialog.GetPathName();
  }
  ImportPagePackageFile(path);
  // The folder is remembered whether or not the import succeeded. "C:\in\a.goxo" has its last
  // backslash at 5, which leaves "C:\in"; a path without a backslash gives -1 and an empty folder,
  // so the next import starts in the user's page folder again.
  const int cut = path.ReverseFind('\\');
  m_strLastPageImportFolder = cut > 0 ? path.Left(cut) : CString();
}

// ---- Page packages out --------------------------------------------------------------------------

namespace {
// The two export texts are shared by the page packages and the symbol lists further down.
constexpr UINT kIdsExportDone = 47402;
constexpr UINT kIdsExportFailed = 47403;
constexpr UINT kMsgNewPageFailed = 35041;
constexpr UINT kMsgLayoutUnreadable = 35042;
constexpr UINT kMsgLinkNotWritten = 35044;
constexpr UINT kMsgSaveNewPageFirst = 43510;
constexpr UINT kMsgCommonPagesNotWritten = 63516;

// A path that does not exist counts as no folder. INVALID_FILE_ATTRIBUTES has all its bits set,
// the directory bit included, so it must be ruled out before that bit is tested.
BOOL IsFolder(const CString& path) {
  const DWORD attr = ::GetFileAttributesA(path);
  return attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The user's page files, as the page URLs the common pages hold (macros put back).
void CollectPageUrls(const CString& folder, const CString& ext, std::set<std::string>& urls) {
  CFileFind find;
  BOOL more = find.FindFile(folder + "\\*.*");
  while (more) {
    // FindNextFile has to run before the getters describe an entry. Its result only tells whether
    // another entry follows, so the last one is still handled in this pass.
    more = find.FindNextFile();
    // The "." and ".." entries must be skipped, or the recursion below would walk into the same
    // folder or its parent without end.
    if (find.IsDots()) continue;
    const CString path = find.GetFilePath();
    if (find.IsDirectory()) {
      CollectPageUrls(path, ext, urls);
      continue;
    }
    // The extension is compared with the end of the path, so ext has to arrive with its dot.
    // Letter case does not matter.
    if (path.GetLength() <= ext.GetLength() || path.Right(ext.GetLength()).CompareNoCase(ext) != 0) continue;
    // The form stored here is page scheme, collapsed macros, lower case. BuildCommonPagesMenu
    // looks its URLs up as exact strings, so a change here needs the same change there.
    CString url = GetDocHost()->CollapseMacros(BuildUrlFromScheme(kSchemePage, path, CString()));
    url.MakeLower();
    urls.insert(std::string(url.GetString()));
  }
}

// A common page's URL as a page path for the editor ("page://" off, macros expanded), and back.
CString CommonPagePath(const std::string& url) {
  CString text = GetCommonHost()->ExpandMacros(CString(url.c_str()), nullptr);
  if (text.Left(7).CompareNoCase("page://") == 0) text = text.Mid(7);
  return text;
}

}  // namespace

// Each folder in the list is replaced by the files below it, which go to the end of the list. They
// are gathered in a second vector, so the loop does not test them again. A folder without matching
// files just disappears from the list.
void CMainFrame::ExpandFolderEntries(std::vector<CString>& files) {
  std::vector<CString> below;
  for (size_t i = 0; i < files.size();) {
    if (IsFolder(files[i])) {
      CollectPackageFiles(files[i], below, 3);
      // Erasing moves the next entry into position i, so i advances only when the entry stays.
      files.erase(files.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  files.insert(files.end(), below.begin(), below.end());
}

// Bit 1 of nMask takes the files of the folder itself and bit 2 descends into its subfolders; the
// descent passes 3, so below the first level both apply. Files are appended to out without
// clearing it, and the result is TRUE when at least one was added.
BOOL CMainFrame::CollectPackageFiles(const CString& strFolder, std::vector<CString>& out, int nMask) {
  BOOL any = FALSE;
  if (nMask & 1) {
    CString favorites = GetUserPackageFolders().favoriteFolder;
    CString folder = strFolder;
    favorites.MakeLower();
    folder.MakeLower();
    // Both paths are in lower case here, so a folder at or below the favourites matches however it
    // was typed. There the link files are collected, elsewhere the page files.
    const CString ext = folder.Find(favorites) >= 0 ? GetLinkExtension() : GetPageExtension();
    CFileFind find;
    BOOL more = find.FindFile(strFolder + "\\*." + ext);
    while (more) {
      more = find.FindNextFile();
      if (find.IsDots() || find.IsDirectory()) continue;
      out.push_back(find.GetFilePath());
      any = TRUE;
    }
  }
  if (nMask & 2) {
    CFileFind find;
    BOOL more = find.FindFile(strFolder + "\\*.*");
    while (more) {
      more = find.FindNextFile();
      if (find.IsDots() || !find.IsDirectory()) continue;
      // The result is only ever raised to TRUE, so an empty subfolder does not undo what an
      // earlier one found.
      if (CollectPackageFiles(find.GetFilePath(), out, 3)) any = TRUE;
    }
  }
  return any;
}

// The list is taken by value because the expansion rewrites it. It has to happen before Export,
// which is then given files in place of the folders the user ticked.
BOOL CMainFrame::ExportPagePackageFile(const CString& strPath, std::vector<CString> files) {
  ExpandFolderEntries(files);
  CPagePackage package(GetUserPackageFolders());
  HWND owner = m_hWnd;
  package.SetMessageSink([owner](UINT id, const CString& path) { goxShowMessage(owner, id, 0, path, ""); });
  const BOOL ok = package.Export(strPath, files);
  CString text;
  if (text.LoadString(ok ? kIdsExportDone : kIdsExportFailed) && !text.IsEmpty()) goxShowMessageStr(m_hWnd, text, 0);
  return ok;
}

void CMainFrame::OnExportPages() {
  CString target;
  std::vector<CString> files;
  {
    CModalDialogGuard guard;
    if (!guard.CanShowDialog(this)) return;
    CExportPageDlg dialog(this, m_strLastPageExportFolder);
    if (goxDoModal(&dialog) != IDOK) return;
    // The dialog's answers are copied out while it still exists. The folder is kept for the next
    // export even if this one fails.
    m_strLastPageExportFolder = dialog.GetExportFolder();
    target = dialog.GetTargetPath();
    files = dialog.GetSelectedPaths();
  }
  ExportPagePackageFile(target, std::move(files));
}

// ---- New and opened pages -----------------------------------------------------------------------

CgoxDoc* CMainFrame::CreateNewPage(LPCSTR szName, BOOL bFromResource) {
  if (m_pPageTemplate == nullptr) return nullptr;
  goxResetErrCode();
  CString name = szName ? szName : "";
  // Any spelling of "blank" becomes exactly "Blank", so the page builder meets a single form of
  // it.
  if (name.CompareNoCase("Blank") == 0) name = "Blank";
  CPageDocData model;
  // The model is built completely before the template is asked for a document, so an unreadable
  // layout leaves the current page alone.
  if (!BuildPageFromChoice(name, bFromResource, model)) {
    ShowOpenError(kMsgLayoutUnreadable, name, 0);
    return nullptr;
  }
  CgoxDoc* pDoc = m_pPageTemplate->OpenCopyInActiveDesktop(&model);
  if (pDoc == nullptr) {
    goxShowMessage(m_hWnd, kMsgNewPageFailed);
    // An untitled page that is still current after the failure puts its record back, as the
    // attempt to open may already have taken it away.
    if (CgoxDoc* pCurrent = GetCurrentDoc(); pCurrent != nullptr && pCurrent->IsUntitledPage()) pCurrent->PushUntitledRecord();
  }
  // This runs after a failed open too, and the caller then receives null.
  ShowDocumentInHelpPane();
  return pDoc;
}

void CMainFrame::OnNewPage() {
  if (!IsCommandAllowedOnDesktop(kCmdNewPage, this, nullptr)) return;
  CString name;
  BOOL fromResource = FALSE;
  {
    CModalDialogGuard guard;
    if (!guard.CanShowDialog(this)) return;
    CNewPageDlg dialog(this);
    if (goxDoModal(&dialog) != IDOK) return;
    name = dialog.GetResult();
    fromResource = dialog.IsSystemLayout();
  }
  // The toolbar's symbol boxes show what the new page's active pane shows.
  if (CreateNewPage(name, fromResource) != nullptr) SyncSymbolCombos();
}

// A pane mode chosen in the new page dialog: the settings wizard on that mode's defaults first,
// where the program has one (Cancel: no page), then a blank page whose pane shows that mode on
// the settings the wizard gave.
LRESULT CMainFrame::OnNewPaneModePage(WPARAM wParam, LPARAM) {
  // Pane modes run from 1 to 16, and any other value is ignored. The result is 0 on every path, so
  // the sender cannot learn from it whether a page was made.
  const int mode = static_cast<int>(wParam);
  if (mode < 1 || mode > 16) return 0;
  PaneWizardResult chosen;
  // An empty runner means that there is no wizard. chosen.data then stays empty, and the new pane
  // is switched to the plain mode further down.
  if (const PaneWizardRunner& run = GetPaneWizardRunner()) {
    PaneWizardRequest request;
    request.parent = this;
    request.mode = mode;
    request.atSettings = true;
    chosen = run(request);
    // This check comes before the page is created, so a cancelled wizard leaves no blank page
    // behind.
    if (chosen.mode < 1 || chosen.mode > 16 || !chosen.data) return 0;
  }
  // The steps below reach the new page through the current view, so they depend on CreateNewPage
  // having made it the current one.
  if (CreateNewPage("Blank", FALSE) == nullptr) return 0;
  auto* pView = dynamic_cast<CgoxView*>(GetCurrentView());
  auto* pHost = pView != nullptr ? dynamic_cast<CPageHostWnd*>(pView->GetHostedWnd()) : nullptr;
  CPageViewWnd* pPage = pHost != nullptr ? pHost->GetPageView() : nullptr;
  if (pPage == nullptr) return 0;
  // The active pane is preferred; if the page has none yet, its first pane is used.
  CPaneFrame* pPane = pPage->GetActivePaneFrame() != nullptr ? pPage->GetActivePaneFrame() : pPage->GetPaneFrame(0);
  if (pPane == nullptr) return 0;
  if (chosen.data) {
    // The mode comes from the wizard's answer and not from the message: if 3 was asked for and the
    // wizard returns 5, the pane shows 5. The settings are moved to the pane, so chosen.data must
    // not be used afterwards.
    pPane->TakeModeSettings(chosen.mode, std::move(chosen.data));
  } else {
    pPane->SwitchMode(mode);
  }
  return 0;
}

void CMainFrame::OnOpenPageFile() {
  if (!IsCommandAllowedOnDesktop(kCmdOpenPageFile, this, nullptr)) return;
  CString path;
  {
    CModalDialogGuard guard;
    if (!guard.CanShowDialog(this)) return;
    COpenPageDlg dialog(this);
    if (goxDoModal(&dialog) != IDOK) return;
    path = dialog.GetResult();
  }
  if (path.IsEmpty()) return;
  if (path.Find("://") <= 0) path = BuildUrlFromScheme(kSchemePage, path, CString());
  if (OpenUrlInDocument(path, 0) != nullptr) {
    HideAlertBar();
    SyncSymbolCombos();
  }
}

// A link file of the current page, wherever the user puts it among the favourites.
void CMainFrame::OnSaveLink() {
  CgoxDoc* pDoc = GetCurrentDoc();
  if (pDoc == nullptr) return;
  if (pDoc->IsUntitledPage()) {
    if (goxShowMessage(m_hWnd, kMsgSaveNewPageFirst, MB_YESNOCANCEL | MB_ICONQUESTION) != IDYES) return;
    // A save can report success and still leave the page untitled, so both are checked before a
    // link is made to it.
    if (!pDoc->DoFileSave() || pDoc->IsUntitledPage()) return;
  }
  // The guard starts only after the first save, so a dialog shown by that save does not run under
  // it.
  CModalDialogGuard guard;
  if (!guard.CanShowDialog(this)) return;
  // Changes are written before the link is made. If that save fails, no link is written.
  if (pDoc->GetModifiedLevel() > 0 && !pDoc->DoFileSave()) return;
  CAddFavoriteDlg dialog(pDoc->GetTitle(), this);
  if (goxDoModal(&dialog) != IDOK) return;
  const CString path = dialog.GetResult();
  if (!pDoc->SaveLinkFile(path)) goxShowMessage(m_hWnd, kMsgLinkNotWritten, 0, path);
}

void CMainFrame::OnPageFileManager() {
  CModalDialogGuard guard;
  if (!guard.CanShowDialog(this)) return;
  COrganizeFavoriteDlg dialog(this);
  goxDoModal(&dialog);
}

// ---- Common pages -------------------------------------------------------------------------------

CString CMainFrame::GetCommonPagesPath() const { return GetUserDataFolderPath() + "\\CommonPage.xml"; }

// Editing, building the menu and opening a page each read the file again. This matters because
// building the menu can clear entries in m_commonPages without writing them.
void CMainFrame::ReadCommonPages() { m_commonPages.Read(PosixPathFromWin(GetCommonPagesPath())); }

// A failed write is reported here, and the list in memory keeps its new content until the next
// read.
BOOL CMainFrame::WriteCommonPages() {
  if (m_commonPages.Write(PosixPathFromWin(GetCommonPagesPath()), IsTraditionChinese() != FALSE)) return TRUE;
  goxShowMessage(m_hWnd, kMsgCommonPagesNotWritten);
  return FALSE;
}

void CMainFrame::OnEditCommonPages() {
  ReadCommonPages();
  std::vector<CString> paths, names;
  for (int i = 0; i < CCommonPages::kCount; ++i) {
    // A slot counts only with both a URL and a name. Gaps close up on the way: with slots 0 and 2
    // filled, the dialog gets two entries, and OK stores them in slots 0 and 1.
    if (m_commonPages.url[i].empty() || m_commonPages.name[i].empty()) continue;
    paths.push_back(CommonPagePath(m_commonPages.url[i]));
    names.push_back(CString(m_commonPages.name[i].c_str()));
  }
  CModalDialogGuard guard;
  if (!guard.CanShowDialog(this)) return;
  CString install = GetCommonHost()->ExpandMacros("[Mirat.INSTALLFOLDER]", nullptr);
  // Text that comes back unchanged means the macro had no value, so the dialog gets an empty
  // folder instead of the macro's name.
  if (install == "[Mirat.INSTALLFOLDER]") install.Empty();
  CCommonPageEditDlg dialog(paths, names, this, install);
  if (goxDoModal(&dialog) != IDOK) return;
  // All slots are emptied first, or a shorter new list would leave old pages in the slots after
  // it. This happens only after OK, so Cancel changes nothing.
  for (int i = 0; i < CCommonPages::kCount; ++i) {
    m_commonPages.url[i].clear();
    m_commonPages.name[i].clear();
  }
  int slot = 0;
  for (const auto& [path, name] : dialog.GetResult()) {
    if (slot >= CCommonPages::kCount) break;
    m_commonPages.url[slot] = GetDocHost()->CollapseMacros(path).GetString();
    m_commonPages.name[slot] = name.GetString();
    ++slot;
  }
  WriteCommonPages();
}

void CMainFrame::BuildCommonPagesMenu(CXTPControls* pControls) {
  if (pControls == nullptr) return;
  ReadCommonPages();
  // A page whose file is gone leaves the menu (and the frame's list until the next read).
  const CString folder = GetUserPageFolder(), ext = "." + GetPageExtension();
  // ext holds the dot, so a length of 1 means that no extension is known. Without a folder or an
  // extension the set would be empty and every common page would be cleared, so the check is
  // skipped.
  if (!folder.IsEmpty() && ext.GetLength() > 1) {
    std::set<std::string> urls;
    CollectPageUrls(folder, ext, urls);
    for (int i = 0; i < CCommonPages::kCount; ++i) {
      CString url = CString(m_commonPages.url[i].c_str());
      if (url.Find("://") < 0) url = "page://" + url;
      url.MakeLower();
      if (urls.count(std::string(url.GetString())) == 0) {
        m_commonPages.url[i].clear();
        m_commonPages.name[i].clear();
      }
    }
  }
  int at = -1;
  // Items from an earlier build are removed first so that they do not appear twice. The loop runs
  // backwards because a removal shifts the items after it.
  for (int i = pControls->GetCount() - 1; i >= 0; --i) {
    CXTPControl* control = pControls->GetAt(i);
    const int id = control ? control->GetID() : 0;
    if (id >= static_cast<int>(kCmdFirstCommonPage) && id <= static_cast<int>(kCmdLastCommonPage)) pControls->Remove(i);
  }
  // The edit item's position is looked up only after the removals, which may have moved it. If it
  // is not in the menu, at stays -1 and the pages start at the top.
  for (int i = 0; i < pControls->GetCount(); ++i)
    if (pControls->GetAt(i)->GetID() == static_cast<int>(kCmdEditCommonPages)) at = i;
  int shown = 0;
  for (int i = 0; i < CCommonPages::kCount; ++i) {
    if (m_commonPages.url[i].empty() || m_commonPages.name[i].empty()) continue;
    // The command id carries the slot, while position and number follow the count shown. With the
    // edit item at 3 and slots 0 and 2 filled, slot 0 goes to position 4 as "(&1)" and slot 2 to
    // position 5 as "(&2)".
    CXTPControl* item =
        pControls->Add(xtpControlButton, static_cast<int>(kCmdFirstCommonPage) + i, nullptr, at + 1 + shown, TRUE);
    if (item == nullptr) break;
    CString caption;
    caption.Format("(&%d)", ++shown);
    item->SetCaption(caption + m_commonPages.name[i].c_str());
  }
}

// nIndex is the slot in the file, not the number shown in the menu. Since menu ids are built from
// slots, reading the file again here still finds the page that was clicked.
BOOL CMainFrame::OpenCommonPage(int nIndex) {
  if (nIndex < 0 || nIndex >= CCommonPages::kCount) return FALSE;
  ReadCommonPages();
  CString url = m_commonPages.url[nIndex].c_str();
  url = GetCommonHost()->ExpandMacros(url, nullptr);
  if (url.IsEmpty()) return FALSE;
  if (url.Find("://") <= 0) url = "page://" + url;
  return OpenUrlInDocument(url, 0) != nullptr;
}

// An id below the first common page wraps around in the unsigned subtraction and becomes negative
// in the cast, which OpenCommonPage refuses.
void CMainFrame::OnCommonPage(UINT nID) { OpenCommonPage(static_cast<int>(nID - kCmdFirstCommonPage)); }

// ---- Symbol-list packages -----------------------------------------------------------------------

namespace {
constexpr UINT kIdsImportSymbolListTitle = 47401;

// The result is null while there is no stock manager; the import and the export pass it on as it
// is.
CGoxSymbolListMgr* UserSymbolLists() { return g_pStockMgr != nullptr ? g_pStockMgr->GetSymbolListMgr() : nullptr; }

// The folder is created on demand. The call also fails when the folder already exists, so its
// result is not checked.
CString UserSymbolPackageFolder() {
  CString folder = GetUserDataFolderPath() + "\\Package";
  ::CreateDirectoryA(folder, nullptr);
  return folder;
}
}  // namespace

void CMainFrame::OnExportSymbolLists() {
  CString folder, name;
  std::vector<CString> lists;
  {
    CModalDialogGuard guard;
    if (!guard.CanShowDialog(this)) return;
    CExportSymbolListDlg dialog(m_strLastSymbolListExportFolder, this);
    if (goxDoModal(&dialog) != IDOK) return;
    // The folder is remembered once the dialog is confirmed, whatever the export then does.
    m_strLastSymbolListExportFolder = folder = dialog.GetExportFolder();
    name = dialog.GetExportFileName();
    lists = dialog.GetTickedLists();
  }
  const BOOL ok = ExportSymbolListPackage(folder, name, lists, UserSymbolLists());
  CString text;
  if (text.LoadString(ok ? kIdsExportDone : kIdsExportFailed) && !text.IsEmpty()) goxShowMessageStr(m_hWnd, text, 0);
}

void CMainFrame::OnImportSymbolListPackage() {
  CString path;
  {
    CModalDialogGuard guard;
    if (!guard.CanShowDialog(this)) return;
    CString title;
    if (!title.LoadString(kIdsImportSymbolListTitle)) title.Empty();
    // The user's Package folder is asked for, and so created, only when no earlier import folder
    // is known.
    const CString initial =
        m_strLastSymbolListImportFolder.IsEmpty() ? UserSymbolPackageFolder() : m_strLastSymbolListImportFolder;
    CFileDialog dialog(TRUE, "goxs", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, "goxs Files (*.goxs)|*.goxs|", this);
    dialog.m_ofn.lpstrTitle = title;
    dialog.m_ofn.lpstrInitialDir = initial;
    if (dialog.DoModal() != IDOK) return;
    path = dialog.GetPathName();
  }
  const BOOL ok = ImportSymbolListPackage(path, UserSymbolLists());
  CString text;
  if (text.LoadString(ok ? kIdsImportDone : kIdsImportFailed) && !text.IsEmpty()) goxShowMessageStr(m_hWnd, text, 0);
  const int cut = path.ReverseFind('\\');
  m_strLastSymbolListImportFolder = cut > 0 ? path.Left(cut) : CString();
}

// ---- Copy as user page, recent trade modules -----------------------------------------------------

void CMainFrame::OnCopyAsUserPage() {
  CgoxDoc* pCurrent = GetCurrentDoc();
  // A document without a page model has nothing to copy, and the command then does nothing.
  if (m_pPageTemplate == nullptr || pCurrent == nullptr || pCurrent->GetPageDocData() == nullptr) return;
  CgoxDoc* pCopy = pCurrent->CopyAsUserPage(m_pPageTemplate);
  if (pCopy == nullptr) {
    goxShowMessage(m_hWnd, kMsgNewPageFailed);
    // The document that stays shown may have left its record: a blank page takes it back.
    if (CgoxDoc* pShown = GetCurrentDoc(); pShown != nullptr && pShown->IsUntitledPage()) pShown->PushUntitledRecord();
    return;
  }
  // The copy is an ordinary user page: neither a system page nor locked.
  if (CPageDocData* model = pCopy->GetPageDocData(); model != nullptr && model->System) {
    model->System = FALSE;
    model->Lock = FALSE;
  }
  ShowDocumentInHelpPane();
}

void CMainFrame::OnUpdateCopyAsUserPage(CCmdUI* pCmdUI) {
  CgoxDoc* pDoc = GetCurrentDoc();
  const int kind = pDoc != nullptr ? pDoc->GetKind() : kSchemeNone;
  // The tests run from left to right, so CanCopyAsUserPage is asked only of an existing document
  // whose kind is none of the three excluded here.
  pCmdUI->Enable(pDoc != nullptr && kind != kSchemeHttp && kind != kSchemeModule && kind != kSchemeHttp2 &&
                 pDoc->CanCopyAsUserPage());
}

void CMainFrame::OnResetSystemFiles() { goxRcDoResetSysFileAll(); }

void CMainFrame::OnUpdateResetSystemFiles(CCmdUI* pCmdUI) {
  CgoxDoc* pDoc = GetCurrentDoc();
  // Without a document the command's state is left untouched, as it is for a page without a model.
  // Otherwise only a system page enables it.
  if (pDoc == nullptr) return;
  if (!pDoc->IsPageKind()) {
    pCmdUI->Enable(FALSE);
    return;
  }
  if (const CPageDocData* model = pDoc->GetPageDocData()) pCmdUI->Enable(model->System ? TRUE : FALSE);
}

BOOL CMainFrame::OpenRecentTradeModule(const CString& strPath) {
  constexpr int kFirstTradeModule = 8;
  constexpr int kLastTradeModule = 15;
  // Only a plain file path is handled here. Every FALSE comes before the desktop or the recent
  // list is touched, so the caller can still treat the entry in another way.
  if (strPath.IsEmpty() || IsDocumentUrl(strPath)) return FALSE;
  char path[MAX_PATH] = {};
  CString url;
  if (!ResolveDocumentPath(path, strPath) || !ReadPageFileUrl(path, url)) return FALSE;
  CUrlInfo info;
  int module = 0;
  // The URL read from the page file must have a module number as its address, and only 8 to 15
  // pass: 7 and 16 both return FALSE.
  if (!info.Parse(url) || !ParseModuleId(info.GetAddress(), module) || module < kFirstTradeModule ||
      module > kLastTradeModule)
    return FALSE;
  // The trade modules live on the report desktop.
  SendMessage(WM_COMMAND, kCmdFirstDesktop + kReportDesktopId, 0);
  // SendMessage returns only after the desktop command has been handled, so the URL is opened
  // after the switch. TRUE means that the entry was recognised as a trade module; the outcome of
  // OpenUrl is not looked at.
  m_recentList.Remove(strPath);
  OpenUrl(url, 0);
  return TRUE;
}
