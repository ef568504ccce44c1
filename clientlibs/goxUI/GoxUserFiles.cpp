/*
 * Packs the plain files of one folder into a single package and unpacks such a package into a
 * folder. Each file travels as a name entry and a content entry sharing an index, behind an
 * application id and a file count that an import checks first. An import holds all contents in
 * memory, then in uncommitted writers, before it replaces a target. The dialog functions choose
 * the paths and hand them to these two operations.
 */
#include "clientlibs/goxUI/GoxUserFiles.h"

#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "clientlibs/goxSSFile/goxSSFile.h"
#include "platform/mfc/CFileDialog.h"
#include "platform/mfc/CFileFind.h"
#include "platform/win32/atomicfile.h"
#include "platform/win32/pathmap.h"

namespace {

constexpr char kStorage[] = "UserFiles";
constexpr char kAppEntry[] = "FileHeadAppID";
constexpr char kCountEntry[] = "FileHeadFileCount";
// Export refuses more files than this, and import refuses a larger count before it loops over it.
constexpr int kMaxFiles = 1000;
// 64 << 20 is 67,108,864 bytes; ReadText compares an entry's stated size with it before
// allocating.
constexpr DWORD kMaxFileSize = 64u << 20;

// Empty until SetUserFilesFolder is called; export and import then fail unless they are given a
// folder of their own.
CString g_userFolder;

struct FileCloser {
  void operator()(ISSFile* f) const {
    if (f) f->Release();
  }
};
using SSFilePtr = std::unique_ptr<ISSFile, FileCloser>;

// A negative result means failure and gives an empty pointer; otherwise the returned pointer
// releases the file on every way out of the caller.
SSFilePtr Open(LPCSTR path, int mode) {
  ISSFile* f = nullptr;
  if (ssFileOpen(path, kStorage, 0, mode, &f) < 0) return nullptr;
  return SSFilePtr(f);
}

// Export and import must build the same names: kind "FileName" with index 0 gives
// "FileContentFileName_0".
CString EntryName(const char* kind, int i) {
  CString s;
  s.Format("FileContent%s_%d", kind, i);
  return s;
}

// The entry's size is asked for first so that the text, which may hold null bytes, is read at its
// full length. An empty entry succeeds without a read.
BOOL ReadText(ISSFile* f, LPCSTR entry, std::string* out) {
  DWORD size = 0;
  if (!f->GetEntrySize(entry, &size) || size > kMaxFileSize) return FALSE;
  out->assign(size, '\0');
  return size == 0 || f->ReadEntry(entry, out->data(), size, 0);
}

CString Folder(LPCSTR szFolder) { return szFolder && *szFolder ? CString(szFolder) : g_userFolder; }

// A plain file name: what an import may write into the folder.
bool IsPlainName(const std::string& name) {
  // The name is appended to the target folder, so "." and ".." must go even though they hold no
  // separator.
  if (name.empty() || name.size() > 200 || name == "." || name == "..") return false;
  for (const char c : name)
    if (c == '/' || c == '\\' || c == ':' || c == '\0') return false;
  return true;
}

}  // namespace

void SetUserFilesFolder(LPCSTR szFolder) { g_userFolder = szFolder ? szFolder : ""; }

CString GetUserFilesFolder() { return g_userFolder; }

BOOL ExportUserFiles(LPCSTR szFolder, LPCSTR szPackage, LPCSTR szAppID) {
  const CString folder = Folder(szFolder);
  if (folder.IsEmpty() || !szPackage || !*szPackage) return FALSE;
  std::vector<std::pair<CString, CString>> files;  // name, program path
  CFileFind find;
  // FindFile only starts the search; the accessors describe a file after FindNextFile, whose
  // result says whether another follows. The last file is therefore still handled when more turns
  // FALSE.
  BOOL more = find.FindFile(folder + "\\*.*");
  while (more) {
    more = find.FindNextFile();
    if (!find.IsDots() && !find.IsDirectory()) files.emplace_back(find.GetFileName(), find.GetFilePath());
  }
  find.Close();
  if (files.empty() || files.size() > static_cast<size_t>(kMaxFiles)) return FALSE;
  // The package is created after the listing is complete, so a folder without files leaves no
  // package behind, and a package newly made inside the folder is not packed into itself.
  SSFilePtr f = Open(szPackage, SSF_CREATE);
  if (!f) return FALSE;
  const std::string app = szAppID ? szAppID : "";
  const int count = static_cast<int>(files.size());
  // The count is stored as the four bytes of an int, which the import reads back the same way.
  if (!f->WriteEntry(kAppEntry, app.data(), static_cast<DWORD>(app.size())) || !f->WriteEntry(kCountEntry, &count, 4))
    return FALSE;
  for (int i = 0; i < count; ++i) {
    std::string bytes;
    FILE* in = std::fopen(PosixPathFromWin(files[static_cast<size_t>(i)].second).c_str(), "rb");
    if (!in) return FALSE;
    char buf[8192];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, in)) > 0) bytes.append(buf, n);
    std::fclose(in);
    const CString& name = files[static_cast<size_t>(i)].first;
    if (!f->WriteEntry(EntryName("FileName", i), (LPCSTR)name, static_cast<DWORD>(name.GetLength())) ||
        !f->WriteEntry(EntryName("FileText", i), bytes.data(), static_cast<DWORD>(bytes.size())))
      return FALSE;
  }
  return TRUE;
}

BOOL ImportUserFiles(LPCSTR szPackage, LPCSTR szFolder, LPCSTR szAppID, int* pCount) {
  // Cleared first, so each refusal below leaves the caller with 0.
  if (pCount) *pCount = 0;
  const CString folder = Folder(szFolder);
  if (folder.IsEmpty() || !szPackage || !*szPackage) return FALSE;
  SSFilePtr f = Open(szPackage, SSF_READ);
  if (!f) return FALSE;
  std::string app;
  int count = 0;
  // A null id is compared as an empty one. The count is tested for 1 to kMaxFiles before it drives
  // the loop.
  if (!ReadText(f.get(), kAppEntry, &app) || app != (szAppID ? szAppID : "") ||
      !f->ReadEntry(kCountEntry, &count, 4, 0) || count <= 0 || count > kMaxFiles)
    return FALSE;
  // Everything is read and checked before the first write.
  std::vector<std::pair<std::string, std::string>> files;
  for (int i = 0; i < count; ++i) {
    std::string name, bytes;
    if (!ReadText(f.get(), EntryName("FileName", i), &name) || !IsPlainName(name) ||
        !ReadText(f.get(), EntryName("FileText", i), &bytes))
      return FALSE;
    files.emplace_back(std::move(name), std::move(bytes));
  }
  const std::string target = PosixPathFromWin(folder);
  // Holds the writers open and uncommitted until each file's bytes are written. If the third of
  // three files fails to open, the return destroys the first two writers without a commit.
  std::vector<std::unique_ptr<AtomicFileWriter>> writers;
  for (const auto& [name, bytes] : files) {
    auto w = std::make_unique<AtomicFileWriter>();
    if (w->Open(target + "/" + name, 0644) != 0 || w->Write(bytes) != 0) return FALSE;  // the others abandon
    writers.push_back(std::move(w));
  }
  int written = 0;
  // A failed commit does not stop the remaining ones; with two of three committed, *pCount is 2
  // and the result FALSE.
  for (auto& w : writers)
    if (w->Commit() == 0) ++written;
  if (pCount) *pCount = written;
  return written == static_cast<int>(writers.size());
}

namespace {

bool IsFolder(const CString& path) {
  struct stat st {};
  return !path.IsEmpty() && ::stat(PosixPathFromWin(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The dialogs open where packages are kept: the Package folder of the user files folder (a
// sub-folder, so an export never packs an older package; made when missing), else the user
// files folder itself; not wherever the process happens to run.
CString PackageFolder() {
  CString folder = GetUserFilesFolder();
  if (folder.IsEmpty()) return folder;
  if (folder.Right(1) != "\\") folder += "\\";
  const CString packages = folder + "Package";
  // The result of mkdir is not looked at, because the second IsFolder decides: if the folder still
  // is not there, the dialog starts in the user files folder.
  if (!IsFolder(packages)) ::mkdir(PosixPathFromWin(packages).c_str(), 0755);
  return IsFolder(packages) ? packages : folder;
}

}  // namespace

BOOL ShowExportDlg(CWnd* pParent, LPCSTR szFileName, CString& strPackage) {
  CFileDialog dialog(FALSE, "goxs", szFileName, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "goxs Files (*.goxs)|*.goxs|",
                     pParent);
  const CString folder = PackageFolder();
  // lpstrInitialDir only points into folder, which therefore has to live until DoModal returns.
  if (!folder.IsEmpty()) dialog.m_ofn.lpstrInitialDir = folder;
  if (dialog.DoModal() != IDOK) return FALSE;
  strPackage = dialog.GetPathName();
  return TRUE;
}

BOOL ShowExportFiles(CWnd* pParent, LPCSTR szFolder, LPCSTR szFileName, LPCSTR szAppID) {
  CString package;
  // The export runs only after a path was chosen, so a cancelled dialog writes nothing.
  return ShowExportDlg(pParent, szFileName, package) && ExportUserFiles(szFolder, package, szAppID);
}

BOOL ShowImportDlg(CWnd* pParent, CString& strPackage, CString& strFolder) {
  CFileDialog dialog(TRUE, "goxs", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, "goxs Files (*.goxs)|*.goxs|", pParent);
  const CString folder = PackageFolder();
  if (!folder.IsEmpty()) dialog.m_ofn.lpstrInitialDir = folder;
  if (dialog.DoModal() != IDOK) return FALSE;
  strPackage = dialog.GetPathName();
  // "C:\data\a.goxs" gives the folder "C:\data"; a path without a backslash gives an empty one.
  const int cut = strPackage.ReverseFind('\\');
  strFolder = cut > 0 ? strPackage.Left(cut) : CString();
  return TRUE;
}

BOOL ShowImportFiles(CWnd*, LPCSTR szPackage, LPCSTR szFolder, LPCSTR szAppID) {
  int count = 0;
  return ImportUserFiles(szPackage, szFolder, szAppID, &count) && count > 0;
}
