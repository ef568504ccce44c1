/*
 * Loads the list of login servers from the first source that has one: the Vorn.cfg file, the
 * values in the machine registry, then the built-in resource strings. A list from either fallback
 * is written to the file, so later loads find it there. SetFolder must come before LoadList, since
 * without a path nothing is read from the file. The records are owned by m_list, and CopyTo hands
 * out plain pointers to them.
 */
#include "miratholm/session/VornServerList.h"

#include <pugixml.hpp>

#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>

#include "platform/mfc/CPtrArray.h"
#include "platform/win32/codepage.h"
#include "platform/win32/pathmap.h"
#include "platform/win32/registry.h"
#include "platform/win32/winerror.h"
#include "platform/win32/resstrings.h"
#include "platform/win32/atomicfile.h"

namespace {
// Guards g_legacyKey. Readers take a copy under the lock, so no registry call is made while it is
// held.
std::mutex g_legacyMu;
std::string g_legacyKey = "Software\\Mirat\\MiratHolm\\MIRATHOLM";
std::string LegacyVornKey() {
  std::lock_guard<std::mutex> lock(g_legacyMu);
  return g_legacyKey + "\\Vorn";
}

// Cuts the text to fit and always terminates it: with size 65, a text of 70 characters keeps 64.
// The size must be at least 1, or size - 1 would wrap round.
void CopyField(char* dst, size_t size, const char* src) {
  size_t n = std::strlen(src);
  if (n > size - 1) n = size - 1;
  std::memcpy(dst, src, n);
  dst[n] = '\0';
}
// Host, path and name sizes of the record: 64, 128 and 260 bytes of text.
constexpr size_t kNameSize = 65, kHostSize = 129, kPathSize = 261;

std::string ReadMachineText(const char* name) {
  HKEY h = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, LegacyVornKey().c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return {};
  char buf[1024];
  // One byte is held back for the terminator written below, as a registry string may be stored
  // without one. A value longer than 1023 bytes makes the query fail and reads as empty.
  DWORD type = 0, size = sizeof(buf) - 1;
  std::string out;
  if (RegQueryValueExA(h, name, nullptr, &type, reinterpret_cast<BYTE*>(buf), &size) == ERROR_SUCCESS &&
      type == REG_SZ) {
    buf[size] = '\0';
    out = buf;
  }
  RegCloseKey(h);
  return out;
}

// Attribute text: the characters that would end or break the attribute become references.
std::string Attr(const char* v) {
  std::string out;
  for (const char* p = v; *p != '\0'; ++p) {
    switch (*p) {
      // WriteListFile puts its attributes in single quotes, so this is the quote that has to be
      // replaced.
      case '\'': out += "&apos;"; break;
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += *p;
    }
  }
  return out;
}

std::string PosixOf(const std::string& path) { return path.empty() || path[0] == '/' ? path : PosixPathFromWin(path.c_str()); }
}  // namespace

void CVornServerList::SetLegacyKey(const std::string& key) {
  std::lock_guard<std::mutex> lock(g_legacyMu);
  g_legacyKey = key;
}

// The separator follows the folder's style: /srv/app and /srv/app/ both give /srv/app/Vorn.cfg,
// while C:\App gives C:\App\Vorn.cfg.
void CVornServerList::SetFolder(const std::string& folder) {
  if (!folder.empty() && folder[0] == '/')
    m_path = folder + (folder.back() == '/' ? "" : "/") + "Vorn.cfg";
  else
    m_path = folder + "\\Vorn.cfg";
}

void CVornServerList::LoadList() {
  // A readable file ends the search even when it names no server, so an emptied list is not
  // refilled from the fallbacks. The readers append, so m_list is expected to be empty here.
  if (ReadListFile()) return;
  if (ReadRegistry()) {
    // The registry values go only once the file is written; after a failed write they remain for
    // the next load.
    if (WriteListFile()) RemoveLegacyKey();
    return;
  }
  if (ReadDefaults()) WriteListFile();
}

void CVornServerList::CopyTo(CPtrArray* out) const {
  if (out == nullptr) return;
  // The pointers stay valid as long as this object keeps its records; the receiver must not delete
  // them.
  for (const auto& r : m_list) out->Add(r.get());
}

BOOL CVornServerList::ReadListFile() {
  if (m_path.empty()) return FALSE;
  std::string posix = PosixOf(m_path);
  if (posix.empty()) return FALSE;
  pugi::xml_document doc;
  // The encoding is given outright, so the one named in the file's XML declaration is not
  // consulted.
  if (!doc.load_file(posix.c_str(), pugi::parse_default, pugi::encoding_utf8)) return FALSE;
  pugi::xpath_node_set nodes;
  try {
    nodes = doc.select_nodes("/Config/Server/Vorn");
  } catch (const pugi::xpath_exception&) {
    return FALSE;
  }
  for (const pugi::xpath_node& n : nodes) {
    pugi::xml_node e = n.node();
    auto rec = std::make_unique<VORN_HOST_INFO>();
    std::memset(rec.get(), 0, sizeof(VORN_HOST_INFO));
    if (pugi::xml_attribute a = e.attribute("Name")) CopyField(rec->szName, kNameSize, a.value());
    CopyField(rec->szHost, kHostSize, e.attribute("IP").value());
    CopyField(rec->szPath, kPathSize, e.attribute("Path").value());
    char backup = e.attribute("Backup").value()[0];
    // A missing attribute reads as an empty string, so an entry without host or path is skipped
    // and the rest still load.
    if (rec->szHost[0] == '\0' || rec->szPath[0] == '\0') continue;
    rec->nBackup = backup == '1' ? 1 : 0;
    m_list.push_back(std::move(rec));
  }
  return TRUE;
}

BOOL CVornServerList::AddEntry(const std::string& text, BOOL primary) {
  if (text.empty()) return FALSE;
  // Splits at the first slash, which belongs to neither part: host/a/b gives host and a/b. A text
  // without a slash adds no record.
  size_t slash = text.find('/');
  if (slash == std::string::npos) return TRUE;
  auto rec = std::make_unique<VORN_HOST_INFO>();
  std::memset(rec.get(), 0, sizeof(VORN_HOST_INFO));
  CopyField(rec->szHost, kHostSize, text.substr(0, slash).c_str());
  CopyField(rec->szPath, kPathSize, text.substr(slash + 1).c_str());
  rec->nBackup = primary ? 0 : 1;
  m_list.push_back(std::move(rec));
  return TRUE;
}

BOOL CVornServerList::ReadRegistry() {
  AddEntry(ReadMachineText("Primary"), TRUE);
  AddEntry(ReadMachineText("Backup"), FALSE);
  // Success is judged by the list, not by AddEntry's results, so one usable server is enough.
  return !m_list.empty();
}

BOOL CVornServerList::ReadDefaults() {
  std::string_view primary, backup;
  if (FindResourceString(65001, &primary)) AddEntry(std::string(primary), TRUE);
  if (FindResourceString(65002, &backup)) AddEntry(std::string(backup), FALSE);
  return !m_list.empty();
}

BOOL CVornServerList::WriteListFile() const {
  std::string posix = PosixOf(m_path);
  if (posix.empty()) return FALSE;
  std::ostringstream text;
  text << (GetACP() == 950 ? "<?xml version='1.0' encoding='big5' ?>" : "<?xml version='1.0' encoding='gb2312' ?>")
       << "\r\n<Config>\r\n<Server>\r\n";
  for (const auto& r : m_list)
    text << "<Vorn Name='" << Attr(r->szName) << "' IP='" << Attr(r->szHost) << "' Path='" << Attr(r->szPath) << "' Backup='"
         << (r->nBackup != 0 ? 1 : 0) << "' />\r\n";
  text << "</Server>\r\n</Config>";
  // Replaced whole: a cut file would be taken for a missing one and the user's servers lost.
  return AtomicWriteFile(posix, text.str(), 0644) == 0 ? TRUE : FALSE;
}

void CVornServerList::RemoveLegacyKey() {
  HKEY h = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, LegacyVornKey().c_str(), 0, KEY_WRITE, &h) != ERROR_SUCCESS) return;
  // Just the two values that were carried over are deleted; the key itself and its other values
  // stay.
  RegDeleteValueA(h, "Primary");
  RegDeleteValueA(h, "Backup");
  RegCloseKey(h);
}
