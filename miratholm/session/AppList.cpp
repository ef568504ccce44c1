/*
 * Lists the installed programs found under a registry key and keeps, for each, the record of a
 * newer setup. Load fills the list first, because ScanDownloads and ApplyUpdateOffers only match
 * files and server offers to items already in it. Both write the same record: dwState 1 means a
 * partial file and 2 a complete one. In state 2 szPath is the local file, while an offer puts the
 * server address there. FindCompletedSetup and DiscardSetup act on that state.
 */
#include "miratholm/session/AppList.h"

#include <openssl/evp.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "clientlibs/VornProxy/VornProxy.h"
#include "miratholm/common/system/AppUtil.h"
#include "platform/win32/pathmap.h"
#include "platform/win32/registry.h"
#include "platform/win32/winerror.h"

namespace {
void CopyText(char* dst, size_t size, const char* src) {
  // Clearing the whole field removes the rest of a longer earlier text and, with at most size - 1
  // characters copied, leaves the result terminated.
  std::memset(dst, 0, size);
  std::strncpy(dst, src, size - 1);
}
std::string Posix(const std::string& path) {
  return path.empty() || path[0] == '/' ? path : PosixPathFromWin(path.c_str());
}
CString ReadValue(HKEY key, const char* name, DWORD max = 1024) {
  // The extra byte stays zero, so a value stored without its terminator still ends. A value longer
  // than max, or of another type than REG_SZ, reads as empty.
  std::string buf(max + 1, '\0');
  DWORD type = 0, size = max;
  if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buf.data()), &size) != ERROR_SUCCESS ||
      type != REG_SZ)
    return CString();
  return CString(buf.c_str());
}
bool Exists(const std::string& path) {
  struct stat st {};
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
}  // namespace

// szCaller is shared by three fixed fields: key at 0-11, version at 12-19, name at 20-27. strnlen
// stops at the field's width, so a record read from disk without a terminator does not run into
// the next field.
CString SetupOffer::Key(const UpgradeInfo& r) { return CString(std::string(r.szCaller, strnlen(r.szCaller, 11)).c_str()); }
CString SetupOffer::Version(const UpgradeInfo& r) {
  return CString(std::string(r.szCaller + 12, strnlen(r.szCaller + 12, 7)).c_str());
}
CString SetupOffer::Name(const UpgradeInfo& r) {
  return CString(std::string(r.szCaller + 20, strnlen(r.szCaller + 20, 7)).c_str());
}
void SetupOffer::Set(UpgradeInfo& r, const CString& key, const CString& version, const CString& name,
                     const CString& address) {
  CopyText(r.szCaller, 12, key);
  CopyText(r.szCaller + 12, 8, version);
  CopyText(r.szCaller + 20, 8, name);
  CopyText(r.szPath, sizeof(r.szPath), address);
}

void CAppItem::SetDownloadInfo(const CString& version, const CString& name, const CString& path) {
  SetupOffer::Set(m_download, m_strKey, version, name, path);
}

void CAppItem::DiscardSetup(const CAppList& list) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::string target;
  // In state 2 the record names the file itself. In state 1 it still holds the address, so the
  // partial file's name is built again the way the download names it.
  if (m_download.dwState == 2) {
    target = Posix(m_download.szPath);
  } else if (m_download.dwState == 1) {
    CString setup;
    if (GetSetupPath(list, m_download, setup)) target = std::string(setup) + ".melk!";
  }
  if (!target.empty()) {
    // Links and ".." are resolved on both sides before comparing, and the file is deleted only
    // when its direct parent is the download folder.
    fs::path folder = fs::weakly_canonical(list.GetDownloadFolder(), ec);
    fs::path file = fs::weakly_canonical(target, ec);
    if (!ec && file.parent_path() == folder) fs::remove(file, ec);
  }
  InitUpgradeInfo(&m_download);
}

std::string CAppList::GetProgramFolder() const {
  return m_strFolder.empty() ? GetDataRoot() : Posix(m_strFolder);
}

BOOL CAppList::Add(std::unique_ptr<CAppItem> item) {
  // A second item with the same command id is refused and destroyed, as the caller has already
  // given up ownership; the first one stays.
  if (item == nullptr || m_items.count(item->m_nCommandId) != 0) return FALSE;
  int id = item->m_nCommandId;
  m_items[id] = std::move(item);
  return TRUE;
}

// The comparison is case-sensitive and Load stores keys in upper case, so a lower-case key finds
// none of the loaded items.
CAppItem* CAppList::FindByKey(const CString& key) {
  for (auto& [id, item] : m_items)
    if (item->m_strKey == key) return item.get();
  return nullptr;
}

BOOL CAppList::Load(const char* subKey, BOOL bLocalMachine) {
  m_items.clear();
  HKEY root = nullptr;
  if (RegOpenKeyExA(bLocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER, subKey, 0, KEY_READ, &root) != ERROR_SUCCESS)
    return FALSE;
  char self[4096] = "";
  // readlink adds no terminator, so the path is built from the returned length. On failure selfDir
  // stays empty and the search beside the running program is skipped.
  ssize_t n = readlink("/proc/self/exe", self, sizeof(self) - 1);
  std::string selfDir = n > 0 ? std::filesystem::path(std::string(self, static_cast<size_t>(n))).parent_path().string()
                              : std::string();
  for (DWORD i = 0;; ++i) {
    char name[256];
    DWORD len = sizeof(name);
    LSTATUS st = RegEnumKeyExA(root, i, name, &len, nullptr, nullptr, nullptr, nullptr);
    if (st == ERROR_NO_MORE_ITEMS) break;
    if (st != ERROR_SUCCESS) continue;
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, name, 0, KEY_READ, &key) != ERROR_SUCCESS) continue;
    CString exe = ReadValue(key, "Executable", 256);
    // A relative executable is found in the program folder, or beside the running program
    // (where the program's own executables live here).
    std::string exePath = exe.GetString();
    // Names of four characters or fewer are not looked up. A path with a drive letter or leading
    // slash is tried only as it stands; a relative one is then tried in the program folder and
    // last beside the running program.
    bool found = exe.GetLength() > 4 &&
                 (Exists(Posix(exePath)) || (exePath.find(':') == std::string::npos && exePath[0] != '/' &&
                                             (Exists(GetProgramFolder() + "/" + exePath) ||
                                              (!selfDir.empty() && Exists(selfDir + "/" + exePath)))));
    if (!found) {
      RegCloseKey(key);
      continue;
    }
    auto item = std::make_unique<CAppItem>();
    item->m_strKey = name;
    item->m_strKey.MakeUpper();
    item->m_strExecutable = exe;
    // The executable serves as the display name until a "Name" value replaces it; empty or missing
    // values leave a field as it is.
    item->m_strName = exe;
    for (auto [value, field] : {std::pair{"Name", &item->m_strName}, std::pair{"Version", &item->m_strVersion},
                                std::pair{"Lang", &item->m_strLang}, std::pair{"InstallDate", &item->m_strInstallDate},
                                std::pair{"CfgFile", &item->m_strCfgFile}}) {
      CString v = ReadValue(key, value);
      if (!v.IsEmpty()) *field = v;
    }
    HKEY hist = nullptr;
    if (RegOpenKeyExA(key, "History", 0, KEY_READ, &hist) == ERROR_SUCCESS) {
      for (DWORD j = 0;; ++j) {
        char vname[256];
        DWORD vlen = sizeof(vname), type = 0;
        char data[1024];
        // One byte is held back so that the terminator written at data[dlen] below always fits.
        DWORD dlen = sizeof(data) - 1;
        LSTATUS vs = RegEnumValueA(hist, j, vname, &vlen, nullptr, &type, reinterpret_cast<BYTE*>(data), &dlen);
        if (vs == ERROR_NO_MORE_ITEMS) break;
        if (vs != ERROR_SUCCESS || type != REG_SZ) continue;
        data[dlen] = '\0';
        std::string text = data;
        if (text.find("0.00") != std::string::npos) continue;
        // Only the first two comma-separated parts are kept: "1.20,abc,x" becomes the pair "1.20"
        // and "abc". Without a comma the whole text is the first part and the second is empty.
        size_t comma = text.find(',');
        std::string first = text.substr(0, comma);
        std::string second;
        if (comma != std::string::npos) {
          size_t next = text.find(',', comma + 1);
          second = text.substr(comma + 1, next == std::string::npos ? std::string::npos : next - comma - 1);
        }
        item->m_history.emplace_back(CString(first.c_str()), CString(second.c_str()));
      }
      RegCloseKey(hist);
    }
    RegCloseKey(key);
    // The list was emptied at the start and grows by one per program, so the ids run 1900, 1901
    // and so on without duplicates, and Add accepts each item.
    item->m_nCommandId = 1900 + static_cast<int>(m_items.size());
    Add(std::move(item));
  }
  RegCloseKey(root);
  return TRUE;
}

BOOL CAppList::ScanDownloads() {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::string folder = GetDownloadFolder();
  // A missing folder just means nothing was downloaded; it is not created here.
  if (!fs::is_directory(folder, ec)) return FALSE;
  BOOL taken = FALSE;
  for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
    if (!e.is_regular_file(ec)) continue;
    std::string file = e.path().filename().string();
    size_t dot = file.rfind('.');
    if (dot == std::string::npos || dot + 1 == file.size()) continue;
    std::string ext = file.substr(dot);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == ".melk!") {
      UpgradeInfo rec{};
      uintmax_t size = fs::file_size(e.path(), ec);
      std::ifstream f(e.path(), std::ios::binary);
      bool ok = !ec && f.read(reinterpret_cast<char*>(&rec), sizeof(rec)) && IsUpgradeInfo(&rec);
      CAppItem* item = ok ? FindByKey(SetupOffer::Key(rec)) : nullptr;
      // The file must be exactly the record plus the bytes it claims to have: with dwDone 1000 and
      // a 576-byte record, 1576 bytes. A cut or overlong file would not match its own progress and
      // is deleted below.
      if (item != nullptr && size == static_cast<uintmax_t>(rec.dwDone) + sizeof(UpgradeInfo)) {
        std::memcpy(&item->m_download, &rec, sizeof(rec));
        // The saved record replaces the item's whole record, so the state is set again rather than
        // taken from the file.
        item->m_download.dwState = 1;
        taken = TRUE;
      } else {
        f.close();
        fs::remove(e.path(), ec);
      }
      continue;
    }
    // Splits the name that GetSetupPath builds: "A_B_1.30_Setup.exe" gives key A, name B, version
    // 1.30 and the rest. Further underscores stay in the rest, and an empty part fails the match.
    // The length limit keeps each part within its buffer.
    char key[256] = "", second[256] = "", version[256] = "", rest[512] = "";
    if (file.size() >= 255 || std::sscanf(file.c_str(), "%255[^_]_%255[^_]_%255[^_]_%511s", key, second, version, rest) != 4)
      continue;
    CAppItem* item = FindByKey(key);
    // The version is compared with the running program's own, set by SetOwnVersion, and not with
    // the item's installed version.
    if (item == nullptr || !IsNewerVersion(version, m_strOwnVersion.GetString())) continue;
    SetupOffer::Set(item->m_download, key, version, second, e.path().string().c_str());
    // A complete file carries no record, so its time and size come from the file system; equal
    // done and total mark it as finished.
    struct stat st {};
    stat(e.path().c_str(), &st);
    std::tm tm{};
    localtime_r(&st.st_mtime, &tm);
    std::strftime(item->m_download.szTime, sizeof(item->m_download.szTime), "%Y%m%d%H%M%S", &tm);
    item->m_download.dwDone = item->m_download.dwTotal = static_cast<uint32_t>(st.st_size);
    item->m_download.dwState = 2;
    taken = TRUE;
  }
  return taken;
}

BOOL CAppList::FindCompletedSetup(CString& path, BOOL bRelease) {
  // Items are visited by rising command id. A call without bRelease followed by one with it
  // reaches the same item while the list is unchanged; the releasing call leaves path untouched
  // and deletes no file.
  for (auto& [id, item] : m_items) {
    if (item->m_nAvailable <= 0 || item->m_download.dwState != 2) continue;
    if (bRelease)
      InitUpgradeInfo(&item->m_download);
    else
      path = item->m_download.szPath;
    return TRUE;
  }
  return FALSE;
}

BOOL GetSetupPath(const CAppList& list, const UpgradeInfo& record, CString& path) {
  std::error_code ec;
  std::string folder = list.GetDownloadFolder();
  std::filesystem::create_directories(folder, ec);
  if (!std::filesystem::is_directory(folder, ec)) return FALSE;
  std::string address = record.szPath;
  // Only the part after the last slash is used, or after the last backslash when there is no
  // slash: "a/b.exe" gives b.exe.
  size_t cut = address.rfind('/');
  if (cut == std::string::npos) cut = address.rfind('\\');
  std::string last = cut == std::string::npos ? std::string("GoxSetup.exe") : address.substr(cut + 1);
  // A name from the server never leaves the download folder.
  if (last.empty() || last == "." || last == ".." || last.find('\\') != std::string::npos) last = "GoxSetup.exe";
  // ScanDownloads splits names at these underscores in this order, so the two must change
  // together.
  std::string name = std::string(SetupOffer::Key(record)) + "_" + std::string(SetupOffer::Name(record)) + "_" +
                     std::string(SetupOffer::Version(record)) + "_" + last;
  path = (folder + "/" + name).c_str();
  return TRUE;
}

std::string FileSha256(const std::string& path) {
  std::ifstream f(Posix(path), std::ios::binary);
  if (!f) return std::string();
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  if (ctx == nullptr || EVP_DigestInit_ex(ctx, EVP_sha256(), nullptr) != 1) {
    // EVP_MD_CTX_free accepts null, so one exit serves both a failed allocation and a failed
    // start.
    EVP_MD_CTX_free(ctx);
    return std::string();
  }
  // The last, short block makes read fail but gcount still reports its bytes, so the loop hashes
  // them and ends when nothing more comes. An empty file therefore yields the hash of no data, not
  // an empty string.
  char buf[65536];
  while (f.read(buf, sizeof(buf)) || f.gcount() > 0) EVP_DigestUpdate(ctx, buf, static_cast<size_t>(f.gcount()));
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  EVP_DigestFinal_ex(ctx, md, &len);
  EVP_MD_CTX_free(ctx);
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned i = 0; i < len; ++i) {
    out += kHex[md[i] >> 4];
    out += kHex[md[i] & 15];
  }
  return out;
}

std::string OfferSha256(const CString& description) {
  const char* d = description.GetString();
  const char* at = strcasestr(d, "sha256=");
  if (at == nullptr) return std::string();
  at += 7;
  char hex[65];
  // The terminating null is no hex digit, so a checksum that is too short ends the loop there
  // instead of reading past the text. Characters after the 64th are not looked at.
  for (int i = 0; i < 64; ++i) {
    char c = static_cast<char>(std::tolower(static_cast<unsigned char>(at[i])));
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return std::string();
    hex[i] = c;
  }
  hex[64] = '\0';
  return hex;
}

int ApplyUpdateOffers(CAppList& list, const std::vector<VORN_UPDATE_ITEM>& updates) {
  int offers = 0;
  for (const auto& [id, item] : list.Items()) {
    for (const VORN_UPDATE_ITEM& u : updates) {
      CString name = u.strName;
      // Load keeps its keys in upper case, so the server's name is raised to match.
      name.MakeUpper();
      if (name != item->m_strKey) continue;
      const std::vector<CString>* best = nullptr;
      // An entry holds name, version, address and description in that order, and all four must
      // exist because the description is read later. With 1.20, 1.30 without an address, and 1.25,
      // the choice is 1.25; it becomes an offer if 1.20 is installed, but not if 1.25 is.
      CString bestVersion = "0.00";
      for (const std::vector<CString>& e : u.entries)
        if (e.size() >= 4 && !e[2].IsEmpty() && IsNewerVersion(e[1].GetString(), bestVersion.GetString())) {
          best = &e;
          bestVersion = e[1];
        }
      if (best == nullptr || !IsNewerVersion(bestVersion.GetString(), item->m_strVersion.GetString())) continue;
      // A partial or complete download of this very version keeps its record and progress, and is
      // not counted as a new offer.
      if (item->m_download.dwState != 0 && SetupOffer::Version(item->m_download) == bestVersion) continue;
      // Clears the state and progress of a different version before the new address is set, so
      // they are not taken for the new setup's.
      InitUpgradeInfo(&item->m_download);
      item->SetDownloadInfo(bestVersion, (*best)[0], (*best)[2]);
      item->m_strSetupSha256 = OfferSha256((*best)[3]).c_str();
      ++offers;
    }
  }
  return offers;
}
