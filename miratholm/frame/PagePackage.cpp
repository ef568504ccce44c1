/*
 * Packs pages and link files into one structured storage file and unpacks such files into the
 * user's folders; symbol lists travel in the same kind of container. Export writes the count first
 * and then numbered entries, which the import side finds again through the same EntryName scheme.
 * Import runs in strict phases: read and check every entry, write each page to a temporary file,
 * move the temporaries to free names, and only then create the links, which need the final page
 * paths. The phases share a vector of PlannedFile records, which also tells the rollback what is
 * on disk.
 */
#include "miratholm/frame/PagePackage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "clientlibs/goxCommon/goxCommon.h"
#include "clientlibs/goxSSFile/goxSSFile.h"
#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "clientlibs/goxSymbol/CListID.h"
#include "clientlibs/goxUtil/CXmlAttrSet.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/docview/CgoxDoc.h"
#include "miratholm/docview/DocHost.h"
#include "miratholm/docview/PagePaths.h"
#include "miratholm/common/system/UserFolders.h"
#include "platform/win32/pathmap.h"
#include "platform/xml/msxml.h"

namespace {

// Writer and reader must pass the same storage name. The tests also open packages with this
// literal, so changing it affects them too.
constexpr char kStorage[] = "Test";
constexpr char kFileCount[] = "FileHeadFileCount";
// Set by CreateLinkFile when building, writing or placing the link file fails. A refused name or
// an empty favourite folder returns FALSE without setting it.
constexpr int kErrLinkWrite = 35062;
// A count beyond this is a damaged package, not a user's selection.
constexpr int kMaxFiles = 100000;
// 256 MiB (256 * 1,048,576 bytes). The size comes from the package itself, so it is compared with
// this limit before a buffer of that size is allocated.
constexpr DWORD kMaxFileBytes = 256u << 20;

// Builds the key of a numbered entry: EntryName("FileText", 0) gives "FileContentFileText_0".
// Existing packages are found by these exact strings, so the pattern is part of the file format.
CString EntryName(LPCSTR szKey, int i) {
  CString name;
  name.Format("FileContent%s_%d", szKey, i);
  return name;
}

// Stores the value as four bytes, lowest first, whatever the byte order of the machine: 258
// becomes 02 01 00 00. Going through unsigned keeps the shifts well defined for negative values.
void WriteInt(ISSFile* f, LPCSTR szName, int value) {
  unsigned char bytes[4];
  const auto u = static_cast<unsigned>(value);
  for (int k = 0; k < 4; ++k) bytes[k] = static_cast<unsigned char>(u >> (8 * k));
  f->WriteEntry(szName, bytes, 4);
}

// Reverses WriteInt. An entry that is missing, unreadable or not exactly 4 bytes long yields def,
// so callers can't tell a damaged number from an absent one.
int ReadInt(ISSFile* f, LPCSTR szName, int def) {
  DWORD size = 0;
  unsigned char bytes[4] = {};
  if (!f->GetEntrySize(szName, &size) || size != 4 || !f->ReadEntry(szName, bytes, 4, 0)) return def;
  unsigned u = 0;
  for (int k = 0; k < 4; ++k) u |= static_cast<unsigned>(bytes[k]) << (8 * k);
  return static_cast<int>(u);
}

// The terminating NUL is not stored; the entry's size alone gives the length of the text.
void WriteText(ISSFile* f, LPCSTR szName, const CString& text) {
  f->WriteEntry(szName, (LPCSTR)text, static_cast<DWORD>(text.GetLength()));
}

// An empty entry counts as missing and also yields szDefault. An empty "FileName" therefore reads
// back as "UnNamed" in Import.
CString ReadText(ISSFile* f, LPCSTR szName, LPCSTR szDefault) {
  DWORD size = 0;
  if (!f->GetEntrySize(szName, &size) || size == 0 || size > kMaxFileBytes) return szDefault;
  std::string bytes(size, '\0');
  if (!f->ReadEntry(szName, bytes.data(), size, 0)) return szDefault;
  // A text entry is a string: anything from an embedded NUL on is not part of it.
  return CString(bytes.c_str());
}

// FALSE for a missing, empty, oversized or unreadable entry.
BOOL ReadBlob(ISSFile* f, LPCSTR szName, std::string& out) {
  out.clear();
  DWORD size = 0;
  if (!f->GetEntrySize(szName, &size) || size == 0 || size > kMaxFileBytes) return FALSE;
  out.assign(size, '\0');
  if (!f->ReadEntry(szName, out.data(), size, 0)) {
    out.clear();
    return FALSE;
  }
  return TRUE;
}

// Only regular files are read, so a folder or a pipe in the list fails here. bad() reports a read
// error and stays false at a normal end of file, which is why an empty file still returns TRUE.
BOOL ReadWholeFile(const CString& strPath, std::string& out) {
  const std::string posix = PosixPathFromWin(strPath);
  if (posix.empty()) return FALSE;
  struct stat st {};
  if (::stat(posix.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return FALSE;
  std::ifstream in(posix, std::ios::binary);
  if (!in) return FALSE;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// lstat does not follow symbolic links, so a link pointing nowhere still counts as a taken name.
// This agrees with link(2), which fails with EEXIST on such a name.
bool Exists(const std::string& posix) {
  struct stat st {};
  return ::lstat(posix.c_str(), &st) == 0;
}

// Removes the first occurrence of prefix + "\" at the start of text (any case).
CString StripFolder(const CString& text, const CString& folder) {
  if (folder.IsEmpty()) return text;
  // With the separator in the prefix, "C:\Page" is removed from "c:\page\sub\b.goxp", leaving
  // "sub\b.goxp", while "C:\Page2\a.goxp" is returned unchanged.
  const CString prefix = folder + "\\";
  if (text.GetLength() >= prefix.GetLength() && text.Left(prefix.GetLength()).CompareNoCase(prefix) == 0)
    return text.Mid(prefix.GetLength());
  return text;
}

// The folders up to the file, made when missing; those made are added to made (outermost first).
bool BuildFolders(const std::string& filePosix, std::vector<std::string>* made) {
  const size_t cut = filePosix.find_last_of('/');
  // No slash, or only the leading one, means there is no parent left to make; this ends the
  // recursion.
  if (cut == std::string::npos || cut == 0) return true;
  const std::string dir = filePosix.substr(0, cut);
  struct stat st {};
  if (::stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  if (!BuildFolders(dir, made)) return false;
  // EEXIST is accepted because another process may create the folder between the stat above and
  // this call.
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return false;
  if (made) made->push_back(dir);
  return true;
}

// A temporary file beside the final place holding the bytes; its POSIX path, empty on failure.
std::string WriteTemporary(const std::string& finalPosix, const std::string& bytes) {
  const size_t cut = finalPosix.find_last_of('/');
  // The temporary file goes into the destination folder because link(2) in PlaceUnique can't cross
  // file systems.
  std::string tmpl = (cut == std::string::npos ? std::string(".") : finalPosix.substr(0, cut)) + "/.import-XXXXXX";
  // mkstemp replaces the X characters in place, so it needs a writable buffer ending in NUL.
  std::vector<char> name(tmpl.begin(), tmpl.end());
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());
  if (fd < 0) return std::string();
  size_t done = 0;
  bool ok = true;
  while (ok && done < bytes.size()) {
    // write may take fewer bytes than offered, so the loop continues from done until all are
    // written. An interrupted call is simply repeated.
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ok = false;
    else done += static_cast<size_t>(n);
  }
  // Errors can surface as late as fsync or close, so both results count before the file is treated
  // as complete. Empty input skips the loop and still gives a valid empty file.
  if (::fsync(fd) != 0) ok = false;
  if (::close(fd) != 0) ok = false;
  if (!ok) {
    ::unlink(name.data());
    return std::string();
  }
  return std::string(name.data());
}

// Moves a written temporary file to a free name derived from the program path (link(2) never
// replaces a file, so a name taken in between only moves it to the next free name). The program
// path of the placed file, empty when no free name is left.
CString PlaceUnique(const std::string& tempPosix, const CString& strWanted) {
  for (int attempt = 0; attempt < 8; ++attempt) {
    const CString unique = CPagePackage::MakeUniqueFileName(strWanted);
    if (unique.IsEmpty()) return CString();
    const std::string posix = PosixPathFromWin(unique);
    if (posix.empty()) return CString();
    // link fails with EEXIST when the name was taken after MakeUniqueFileName looked; the loop
    // then picks a new one, up to 8 times. Other errors end the search. On failure the temporary
    // file remains, and the caller has to remove it.
    if (::link(tempPosix.c_str(), posix.c_str()) == 0) {
      ::unlink(tempPosix.c_str());
      return CString(WinPathFromPosix(posix).c_str());
    }
    if (errno != EEXIST) return CString();
  }
  return CString();
}

CString DataRootFolder(const char* sub) {
  return UserSubFolder(sub);
}

// The posix folder is the base or lies inside it.
bool IsInside(const std::string& posix, const std::string& base) {
  if (base.empty() || posix.size() < base.size() || posix.compare(0, base.size(), base) != 0) return false;
  return posix.size() == base.size() || posix[base.size()] == '/';
}

}  // namespace

// htmlServer stays empty here. Until a caller fills it in, Export leaves the host in web links as
// it is.
CPackageFolders GetUserPackageFolders() {
  CPackageFolders folders;
  folders.pageFolder = DataRootFolder("Page");
  folders.favoriteFolder = DataRootFolder("Favorite");
  return folders;
}

CPagePackage::CPagePackage(CPackageFolders folders) : m_folders(std::move(folders)) {}

void CPagePackage::Report(UINT nId, const CString& strPath) {
  if (m_sink) m_sink(nId, strPath);
  else goxShowMessage(nullptr, nId, 0, strPath, "");
}

// The order decides when several markers occur: a name with "[Mirat.RCFILE]" is a resource even if
// it also contains "module". The result is provisional, since "modules\m.goxp" gives kLinkModule
// too; Import corrects this by looking for stored bytes.
int CPagePackage::FindLinkKind(const CString& strName) {
  if (strName.Find("[Mirat.RCFILE]") >= 0) return kLinkResource;
  if (strName.Find("[Mirat.HTMLSERVER]") >= 0) return kLinkHtml;
  if (strName.Find("module") >= 0) return kLinkModule;
  return kLinkPageFile;
}

// Walks the name one component at a time. "sub\..\x.goxp" fails at its second part, and a leading,
// doubled or trailing backslash fails because it leaves an empty part. Control characters are
// refused as well; the unsigned cast keeps bytes from 0x80 up, as in Big5 names, from counting as
// negative.
BOOL CPagePackage::IsSafeRelativeName(const CString& strName) {
  if (strName.IsEmpty() || strName.Find('/') >= 0 || strName.Find(':') >= 0) return FALSE;
  int start = 0;
  for (;;) {
    const int end = strName.Find('\\', start);
    const CString part = end < 0 ? strName.Mid(start) : strName.Mid(start, end - start);
    if (part.IsEmpty() || part == "." || part == "..") return FALSE;
    for (int k = 0; k < part.GetLength(); ++k)
      if (static_cast<unsigned char>(part[k]) < 0x20) return FALSE;
    if (end < 0) return TRUE;
    start = end + 1;
  }
}

// Only finds a name and reserves nothing, so the name can be taken before it is used; PlaceUnique
// handles that case.
CString CPagePackage::MakeUniqueFileName(const CString& strPath) {
  CString path = strPath;
  const int cut = path.ReverseFind('\\');
  const CString folder = cut >= 0 ? path.Left(cut + 1) : CString();
  CString name = cut >= 0 ? path.Mid(cut + 1) : path;
  int n = 1;
  for (;;) {
    const std::string posix = PosixPathFromWin(path);
    if (posix.empty()) return CString();
    if (!Exists(posix)) return path;
    CString tag;
    tag.Format("(%d)", n);
    // For a taken "a.goxp" the first round inserts the tag, giving "a(1).goxp". If that exists
    // too, the tag is found and replaced, giving "a(2).goxp". A name that already holds "(1)" is
    // counted up from there and gets no second tag.
    if (name.Find(tag) < 0) {
      const int dot = name.Find('.');
      if (dot < 0) name += tag;
      else name.Insert(dot, tag);
    } else {
      if (++n > 100) return CString();
      CString next;
      next.Format("(%d)", n);
      name.Replace(tag, next);
    }
    path = folder + name;
  }
}

BOOL CPagePackage::Export(const CString& strPath, const std::vector<CString>& files) {
  if (strPath.IsEmpty() || files.empty()) return FALSE;
  ISSFile* f = nullptr;
  if (ssFileOpen(strPath, kStorage, 0, SSF_CREATE, &f) < 0 || f == nullptr) return FALSE;
  // The count covers the whole list and is written before any file is read, so a package abandoned
  // halfway announces more entries than it holds. Import refuses such a package.
  WriteInt(f, kFileCount, static_cast<int>(files.size()));
  BOOL ok = TRUE;
  for (size_t i = 0; i < files.size() && ok; ++i) {
    const int idx = static_cast<int>(i);
    CString path = files[i];
    int ext = 0;
    CString linkName, name;
    bool withFile = true;
    // For a link file the package keeps its path below the favourite folder, plus either the page
    // it names or, for resource, web and module links, just the shortened URL.
    if (path.Find(".goxl") >= 0) {
      ext = 1;
      linkName = path;
      if (!m_folders.favoriteFolder.IsEmpty()) linkName.Replace(m_folders.favoriteFolder + "\\", "");
      CString url;
      MSXML2::IXMLDOMDocument xml;
      xml.CreateInstance(MSXML2::CLSID_DOMDocument);
      if (!(xml.load(path) && ReadLinkFileUrl(xml.GetdocumentElement(), url))) url.Empty();
      int prefix = 7;  // "Page://" and "http://"
      if (url.Find("[Mirat.RCFILE]") >= 0) {
        withFile = false;
      } else if (url.Find("http") >= 0) {
        if (!m_folders.htmlServer.IsEmpty()) url.Replace(m_folders.htmlServer, "[Mirat.HTMLSERVER]");
        withFile = false;
      } else if (url.Find("module") >= 0 && url.Left(7).CompareNoCase("page://") != 0) {
        // A module link; a page whose path merely holds the word goes with its file.
        prefix = 0;
        withFile = false;
      }
      name = url.GetLength() >= prefix ? url.Mid(prefix) : CString();
      // The page a link names may be stored with the application's folder macros.
      if (withFile) path = GetCommonHost()->ExpandMacros(name, nullptr);
    }
    std::string bytes;
    if (withFile) {
      if (!ReadWholeFile(path, bytes)) {
        Report(kMsgPackageFileUnreadable, path);
        ok = FALSE;
        break;
      }
      // For a link, path is by now the page it names, so the entry's name is that page's path and
      // not the link's.
      name = StripFolder(path, m_folders.pageFolder);
    }
    WriteInt(f, EntryName("FileExt", idx), ext);
    WriteText(f, EntryName("GoxlFileName", idx), linkName);
    WriteText(f, EntryName("FileName", idx), name);
    if (withFile) f->WriteEntry(EntryName("FileText", idx), bytes.data(), static_cast<DWORD>(bytes.size()));
  }
  f->Release();
  return ok;
}

namespace {
// One package entry on its way through Import. tempPosix is set while its bytes sit in a temporary
// file and placed once it has its final name; the rollback deletes whichever is set.
struct PlannedFile {
  int kind = kLinkPageFile;
  int ext = 0;
  CString name, linkName, placed;
  std::string bytes, tempPosix;
};
}  // namespace

BOOL CPagePackage::Import(const CString& strPath, const CString& strTargetFolder) {
  if (strPath.IsEmpty() || strTargetFolder.IsEmpty()) return FALSE;
  // Only the data root's page folders take imported pages.
  CString probe;
  // Only the verdict on a made-up file name in the target folder matters; the resolved path in
  // probe is not used afterwards.
  if (!ResolvePageFilePath(strTargetFolder + "\\probe.goxp", probe)) return FALSE;
  const std::string targetPosix = PosixPathFromWin(strTargetFolder);
  ISSFile* f = nullptr;
  if (ssFileOpen(strPath, kStorage, 0, SSF_READ, &f) < 0 || f == nullptr) return FALSE;
  const int n = ReadInt(f, kFileCount, 0);
  // A missing or damaged count reads as 0, so a package without one is treated as empty and
  // succeeds.
  if (n < 1) {
    f->Release();
    return TRUE;
  }
  // Checked before the plan is allocated, because n comes straight from the package.
  if (n > kMaxFiles) {
    f->Release();
    return FALSE;
  }
  // Everything is read and checked before the first byte is written.
  std::vector<PlannedFile> plan(static_cast<size_t>(n));
  BOOL ok = TRUE;
  for (int i = 0; i < n && ok; ++i) {
    PlannedFile& p = plan[static_cast<size_t>(i)];
    // When the count exceeds the stored entries, the surplus ones get the name "UnNamed". That
    // passes the name check, but ReadBlob then finds no bytes and the package is refused.
    p.name = ReadText(f, EntryName("FileName", i), "UnNamed");
    p.kind = FindLinkKind(p.name);
    p.ext = ReadInt(f, EntryName("FileExt", i), 0);
    p.linkName = ReadText(f, EntryName("GoxlFileName", i), "");
    // Checked ahead of the continue below, so links without a page have their link path checked
    // too.
    if (p.ext == 1 && !p.linkName.IsEmpty() && !IsSafeRelativeName(p.linkName)) ok = FALSE;
    if (p.kind != kLinkPageFile) {
      // Links to resources, web pages and modules carry no bytes; an entry with bytes is a page
      // file whose name merely holds one of their marker words, and is not to be dropped.
      DWORD size = 0;
      if (!f->GetEntrySize(EntryName("FileText", i), &size) || size == 0) continue;
      p.kind = kLinkPageFile;
    }
    if (!IsSafeRelativeName(p.name) || !ReadBlob(f, EntryName("FileText", i), p.bytes)) ok = FALSE;
  }
  f->Release();
  if (!ok) {
    Report(kMsgPackagePageUnreadable, strPath);
    return FALSE;
  }
  // Written under temporary names first, moved to free names once all are written.
  std::vector<std::string> madeFolders;
  auto rollBack = [&]() {
    for (PlannedFile& p : plan) {
      if (!p.tempPosix.empty()) ::unlink(p.tempPosix.c_str());
      if (!p.placed.IsEmpty()) ::unlink(PosixPathFromWin(p.placed).c_str());
    }
    // madeFolders lists parents before children, so it is walked backwards. rmdir removes only
    // empty folders, which leaves alone any that something else has put files in.
    for (auto it = madeFolders.rbegin(); it != madeFolders.rend(); ++it) ::rmdir(it->c_str());
  };
  for (PlannedFile& p : plan) {
    if (p.kind != kLinkPageFile) continue;
    const std::string posix = PosixPathFromWin(strTargetFolder + "\\" + p.name);
    // IsInside also accepts the folder itself, hence the separate comparison with targetPosix. The
    // temporary path is assigned within the condition so that it is recorded in the plan by the
    // time a later entry triggers the rollback.
    if (posix.empty() || !IsInside(posix, targetPosix) || posix == targetPosix || !BuildFolders(posix, &madeFolders) ||
        (p.tempPosix = WriteTemporary(posix, p.bytes)).empty()) {
      rollBack();
      return FALSE;
    }
    p.bytes.clear();
  }
  for (PlannedFile& p : plan) {
    if (p.kind != kLinkPageFile) continue;
    p.placed = PlaceUnique(p.tempPosix, strTargetFolder + "\\" + p.name);
    if (p.placed.IsEmpty()) {
      rollBack();
      return FALSE;
    }
    // PlaceUnique has already removed the temporary name, so the rollback must not try it again.
    p.tempPosix.clear();
  }
  for (const PlannedFile& p : plan)
    if (p.ext == 1) CreateLinkFile(p.kind == kLinkPageFile ? p.placed : p.name, p.linkName, p.kind);
  return TRUE;
}

BOOL CPagePackage::CreateLinkFile(const CString& strTarget, const CString& strLinkName, int nKind) {
  if (m_folders.favoriteFolder.IsEmpty() || strTarget.IsEmpty()) return FALSE;
  CString linkPath;
  if (!strLinkName.IsEmpty()) {
    if (!IsSafeRelativeName(strLinkName)) return FALSE;
    linkPath = m_folders.favoriteFolder + "\\" + strLinkName;
  } else {
    // Without a link name the link takes the target's last component: "C:\Page\sub\b.goxp" gives
    // "b.goxl" directly in the favourite folder.
    CString name = strTarget;
    name.Replace(".goxp", ".goxl");
    const int cut = name.ReverseFind('\\');
    if (cut >= 0) name = name.Mid(cut + 1);
    if (!IsSafeRelativeName(name)) return FALSE;
    linkPath = m_folders.favoriteFolder + "\\" + name;
  }
  const std::string favoritePosix = PosixPathFromWin(m_folders.favoriteFolder);
  const std::string wantedPosix = PosixPathFromWin(linkPath);
  if (wantedPosix.empty() || !IsInside(wantedPosix, favoritePosix) || !BuildFolders(wantedPosix, nullptr)) return FALSE;

  CString url;
  if (nKind == kLinkHtml) url = "http://" + strTarget;
  else if (nKind == kLinkModule) url = strTarget;
  else url = "page://" + strTarget;
  url = GetDocHost()->CollapseMacros(url);

  MSXML2::IXMLDOMDocument doc;
  doc.CreateInstance(MSXML2::CLSID_DOMDocument);
  CString xml;
  BOOL built = doc.loadXML("<Link/>");
  if (built) {
    CXmlAttrSet* set = CXmlAttrSet::Create(doc.GetdocumentElement(), true);
    built = set != nullptr && set->SetAttrInt("Version", 100);
    IAttrSet* param = built ? set->GetChild("Param") : nullptr;
    built = param != nullptr && param->SetAttrText("Url", url) && set->GetXml(xml);
    // Both objects are released here whether or not building succeeded; the text needed later has
    // already been copied into xml.
    if (param) param->Release();
    if (set) set->Release();
  }
  if (!built) {
    goxSetErrCode(kErrLinkWrite);
    return FALSE;
  }
  const CString container = BuildContainerText(xml);
  const std::string temp =
      WriteTemporary(wantedPosix, std::string((LPCSTR)container, static_cast<size_t>(container.GetLength())));
  if (temp.empty()) {
    goxSetErrCode(kErrLinkWrite);
    return FALSE;
  }
  // A link of the same name is kept and the new one becomes, for instance, "mine(1).goxl".
  if (PlaceUnique(temp, linkPath).IsEmpty()) {
    ::unlink(temp.c_str());
    goxSetErrCode(kErrLinkWrite);
    return FALSE;
  }
  return TRUE;
}

// ---- Symbol-list packages ----------------------------------------------------------------------

BOOL ExportSymbolListPackage(const CString& strFolder, const CString& strFileName, const std::vector<CString>& lists,
                             CGoxSymbolListMgr* pLists) {
  if (strFolder.IsEmpty() || strFileName.IsEmpty() || lists.empty() || pLists == nullptr) return FALSE;
  CString folder = strFolder;
  while (!folder.IsEmpty() && folder.Right(1) == "\\") folder = folder.Left(folder.GetLength() - 1);
  ISSFile* f = nullptr;
  if (ssFileOpen(folder + "\\" + strFileName, kStorage, 0, SSF_CREATE, &f) < 0 || f == nullptr) return FALSE;
  WriteInt(f, kFileCount, static_cast<int>(lists.size()));
  for (size_t i = 0; i < lists.size(); ++i) {
    CListID id(LISTID_USER, lists[i]);
    // Fills in the name and symbols from the manager, so the entry written next is complete
    // without the exporter's own list store.
    id.SetNameAndList(pLists);
    WriteText(f, EntryName("SymbolList", static_cast<int>(i)), id.ToStringForList());
  }
  f->Release();
  return TRUE;
}

BOOL ImportSymbolListPackage(const CString& strPath, CGoxSymbolListMgr* pLists) {
  if (strPath.IsEmpty() || pLists == nullptr) return FALSE;
  ISSFile* f = nullptr;
  if (ssFileOpen(strPath, kStorage, 0, SSF_READ, &f) < 0 || f == nullptr) return FALSE;
  const int count = ReadInt(f, kFileCount, 0);
  BOOL added = FALSE;
  // A count above kMaxFiles is cut off at the limit here, whereas Import refuses the package.
  for (int i = 0; i >= 0 && i < count && i < kMaxFiles; ++i) {
    const CString text = ReadText(f, EntryName("SymbolList", i), "");
    CListID id;
    if (text.IsEmpty() || !id.FromStringForList(text) || id.GetType() != LISTID_USER) continue;
    // Always a list of its own: an imported list never replaces one the user has.
    if (pLists->AddSymbolList("", LISTID_USER, id.GetName(), id.GetSymbolList(), FALSE)) added = TRUE;
  }
  f->Release();
  // Saved once after the loop, and only if something was added. The function returns TRUE even
  // when every entry was skipped.
  if (added) pLists->SaveSymbolList();
  return TRUE;
}
