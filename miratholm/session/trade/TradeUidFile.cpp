// The identity file of a trade service's main UID.
#include <sys/stat.h>

#include <cerrno>
#include <sstream>
#include <string>

#include <pugixml.hpp>

#include "miratholm/session/trade/TradeUidStore.h"
#include "platform/win32/atomicfile.h"
#include "platform/win32/pathmap.h"

namespace {

std::string UidFolder() { return GetDataRoot() + "/USER/UID"; }

// A UID names a file only when it cannot leave the folder or hide in it.
bool NamesAFile(const CString& uid) {
  std::string s(uid.GetString());
  if (s.empty() || s.size() > 64 || s[0] == '.') return false;
  for (char c : s)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
          c == '.'))
      return false;
  return true;
}

}  // namespace

CString CTradeUidEntry::FilePath() const {
  if (!NamesAFile(m_strMainUID)) return CString();
  return CString((UidFolder() + "/" + m_strMainUID.GetString() + ".uid").c_str());
}

BOOL CTradeUidEntry::LoadFile() {
  CString path = FilePath();
  if (path.IsEmpty()) return FALSE;
  pugi::xml_document doc;
  // The ids are code-page bytes and are kept as they are.
  if (!doc.load_file(path.GetString(), pugi::parse_default, pugi::encoding_utf8)) return FALSE;
  pugi::xml_node root = doc.child("TSUID");
  if (!root) return FALSE;
  for (pugi::xml_node assoc : root.children("Assoc")) {
    CString uid = assoc.attribute("UID").value(), disp = assoc.attribute("DispUID").value();
    if (uid.IsEmpty() || disp.IsEmpty() || FindUser(uid)) continue;
    Ensure(uid)->SetDispUID(disp);
  }
  return TRUE;
}

BOOL CTradeUidEntry::SaveFile() {
  if (GetUserCount() <= 1) return TRUE;
  CString path = FilePath();
  if (path.IsEmpty()) return FALSE;
  pugi::xml_document doc;
  pugi::xml_node decl = doc.append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "big5";
  pugi::xml_node root = doc.append_child("TSUID");
  const CTradeUidUser* main = FindUser(m_strMainUID);
  root.append_attribute("UID") = m_strMainUID.GetString();
  root.append_attribute("DispUID") = main ? main->GetDispUID().GetString() : "";
  for (const auto& u : m_users) {
    if (u->GetUID() == m_strMainUID) continue;
    pugi::xml_node assoc = root.append_child("Assoc");
    assoc.append_attribute("UID") = u->GetUID().GetString();
    assoc.append_attribute("DispUID") = u->GetDispUID().GetString();
  }
  std::ostringstream text;
  doc.save(text, "  ", pugi::format_indent, pugi::encoding_utf8);
  std::string folder = UidFolder();
  struct stat st{};
  if (stat(folder.c_str(), &st) != 0 && (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)) return FALSE;
  // The replacement is a new file, owner-only whatever the old one's rights were.
  return AtomicWriteFile(path.GetString(), text.str(), 0600) == 0;
}
