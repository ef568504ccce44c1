// Page packages (".goxo"): page and layout files together with the link files of the user's
// favourite folder, in one structured file, so that a user can hand pages to another
// installation. Entries: "FileHeadFileCount" (4-byte count n), then per file i the entries
// "FileContentFileExt_i" (1 for a link file), "FileContentGoxlFileName_i" (the link's path below
// the favourite folder), "FileContentFileName_i" (the page's path below the page folder, or for
// a link without a file its URL without the scheme) and "FileContentFileText_i" (the file's
// bytes).
//
// An import never writes outside the folders it is given and never overwrites a file: every
// name in the package is checked before anything is written (relative, no "." or ".."
// components, no drive, no '/' or ':'), all page files are read first and a package with a bad
// name or a missing or damaged entry is refused whole; the files are written under temporary
// names and moved to free names ("a(1).goxp") only once all of them are written, so a failure
// leaves nothing behind.
//
// UI thread only.
#pragma once
#include <functional>
#include <vector>

#include "platform/mfc/CString.h"
#include "platform/win32/wintypes.h"

// Where packages take their files from and put them (program paths, no trailing separator).
struct CPackageFolders {
  CString pageFolder;      // the user's page folder
  CString favoriteFolder;  // the user's favourite folder of link files
  CString htmlServer;      // the HTML server address that links store as "[Mirat.HTMLSERVER]"
};

// The data root's User\Page and User\Favorite folders (made when missing).
CPackageFolders GetUserPackageFolders();

// Kinds of a link an import recreates, found in the package's file name.
enum : int {
  kLinkPageFile = 0,   // a page file written by the import
  kLinkResource = 1,   // "[Mirat.RCFILE]"
  kLinkHtml = 2,       // "[Mirat.HTMLSERVER]"
  kLinkModule = 3,     // "module"
};

// Message ids the package operations report.
enum : UINT {
  kMsgPackagePageUnreadable = 35042,  // an import's page entry is missing or damaged (package path)
  kMsgPackageFileUnreadable = 35043,  // an export's file cannot be read (file path)
};

class CGoxSymbolListMgr;

// Symbol-list packages (".goxs"): "FileHeadFileCount", then per list i "FileContentSymbolList_i",
// the list in the list form of its id (CListID::ToStringForList: id, name and symbols).
// Writes folder\fileName from the user lists' ids, with their names and symbols from the list
// manager; FALSE for an empty folder, name or list, no manager, or a file that cannot be made.
BOOL ExportSymbolListPackage(const CString& strFolder, const CString& strFileName, const std::vector<CString>& lists,
                             CGoxSymbolListMgr* pLists);
// Adds every list of the package as a new user list (never over one the user has) and saves
// the lists; FALSE for an empty path, no manager or a package that cannot be opened; entries
// that are empty or not a user list's are skipped.
BOOL ImportSymbolListPackage(const CString& strPath, CGoxSymbolListMgr* pLists);

class CPagePackage {
 public:
  explicit CPagePackage(CPackageFolders folders);

  // The message shown for a failure (message id, the path); a message box of no owner unless
  // set.
  void SetMessageSink(std::function<void(UINT, const CString&)> sink) { m_sink = std::move(sink); }

  // Writes the package from page, layout and link files (program paths). FALSE for an empty
  // path or list, a package that cannot be created or a file that cannot be read (message
  // 35043; the package keeps the files written before it).
  BOOL Export(const CString& strPath, const std::vector<CString>& files);
  // Unpacks the package into targetFolder (inside the data root's page folders) and recreates its
  // links in the favourite folder. FALSE, with nothing written, for a package that cannot be
  // opened, a bad or hostile name, or a missing page entry (message 35042).
  BOOL Import(const CString& strPath, const CString& strTargetFolder);
  // One link file in the favourite folder: below it as linkName, or named after the target
  // (".goxp" becoming ".goxl"); never over an existing file.
  BOOL CreateLinkFile(const CString& strTarget, const CString& strLinkName, int nKind);

  // A path that does not exist yet: path itself, else "(1)" .. "(100)" before the name's first
  // '.'; empty when all of them exist.
  static CString MakeUniqueFileName(const CString& strPath);
  // A name a package may carry: relative, '\'-separated components, none empty, "." or "..",
  // none holding '/' or ':'.
  static BOOL IsSafeRelativeName(const CString& strName);
  // The link kind of a package file name.
  static int FindLinkKind(const CString& strName);

 private:
  void Report(UINT nId, const CString& strPath);

  CPackageFolders m_folders;
  std::function<void(UINT, const CString&)> m_sink;
};
