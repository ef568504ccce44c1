#include "miratholm/session/trade/MultiAccountMgr.h"

#include <pugixml.hpp>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/goxUtil/CEncryptEngine.h"
#include "miratholm/session/StoredValue.h"
#include "miratholm/session/trade/TradeValues.h"

namespace {

// A UID names a file only as a plain name: printable, no separators, not "." or "..".
bool IsFileNameUid(const CString& uid) {
  if (uid.IsEmpty() || uid == "." || uid == "..") return false;
  for (int i = 0; i < uid.GetLength(); ++i) {
    const unsigned char c = static_cast<unsigned char>(uid[i]);
    if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':') return false;
  }
  return true;
}

// The values go into attributes escaped: a quote in a UID or a password cannot break the file.
std::string Escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '\'': out += "&apos;"; break;
      case '"': out += "&quot;"; break;
      default: out += c; break;
    }
  }
  return out;
}

std::string S(const CString& s) { return std::string(s.GetString()); }

CString Hash(const std::string& text) {
  CEncryptEngine engine;
  CString hash;
  if (engine.Init() < 0 || engine.HashMessage(text.c_str(), hash) < 0) return CString();
  return hash;
}

std::string ReadFile(const CString& path, bool joinWithNewlines, bool* opened) {
  std::ifstream in(static_cast<LPCSTR>(path));
  *opened = static_cast<bool>(in);
  std::string text, line;
  while (std::getline(in, line)) {
    text += line;
    if (joinWithNewlines) text += "\n";
  }
  return text;
}

}  // namespace

BOOL CAccountUIDItem::IsAccountUsable(const CString& id) const {
  if (id.IsEmpty()) return FALSE;
  for (const CAccountUseItem& a : m_accounts)
    if (a.strId == id) return a.nUse != 0;
  return FALSE;
}

BOOL CAccountUIDItem::AddAccount(const CString& id, short use) {
  m_accounts.push_back({id, use});
  return TRUE;
}

const CAccountUseItem* CAccountUIDItem::GetAccountAt(int i) const {
  return i >= 0 && i < GetAccountCount() ? &m_accounts[static_cast<size_t>(i)] : nullptr;
}

int CAccountUIDItem::GetValue(const CString& key) const {
  auto it = m_values.find(S(key));
  return it == m_values.end() ? -1 : it->second;
}

CString CMultiAccountMgr::ProtectedFileName(const CString& uid) {
  CString name = Hash(S(uid));
  name.Replace("/", "_");
  return name + "-AccountMgr.enc";
}

CString CMultiAccountMgr::GetDefaultAccount(const CString& type) const {
  auto it = m_defaults.find(S(type));
  return it == m_defaults.end() ? CString() : CString(it->second.c_str());
}

void CMultiAccountMgr::SetDefaultAccount(const CString& type, const CString& id) { m_defaults[S(type)] = S(id); }

int CMultiAccountMgr::GetUIDList(CStringArray* out) const {
  if (out == nullptr) return 0;
  out->RemoveAll();
  for (const auto& item : m_items)
    if (!item->m_strUID.IsEmpty()) out->Add(item->m_strUID);
  return GetUIDCount();
}

CAccountUIDItem* CMultiAccountMgr::AddUIDItem(const CString& uid, const CString& password) {
  GoxMainLog()(64).Write("Multi Account - AddUIDItem(): Add UID %s", uid.GetString());
  for (auto& item : m_items)
    if (item->m_strUID.CompareNoCase(uid) == 0) {
      if (!password.IsEmpty()) item->m_strPassword = password;
      return item.get();
    }
  auto item = std::make_unique<CAccountUIDItem>();
  item->m_strUID = uid;
  item->m_strPassword = password;
  m_items.push_back(std::move(item));
  return m_items.back().get();
}

BOOL CMultiAccountMgr::DelUIDItem(const CString& uid) {
  GoxMainLog()(64).Write("Multi Account - DelUIDItem(): Delete UID %s", uid.GetString());
  for (auto it = m_items.begin(); it != m_items.end(); ++it)
    if ((*it)->m_strUID.CompareNoCase(uid) == 0) {
      m_items.erase(it);
      return TRUE;
    }
  return FALSE;
}

CAccountUIDItem* CMultiAccountMgr::GetUIDItem(int i) const {
  return i >= 0 && i < GetUIDCount() ? m_items[static_cast<size_t>(i)].get() : nullptr;
}

std::string CMultiAccountMgr::BuildDocument() const {
  std::ostringstream d;
  d << "<?xml version='1.0' encoding='big5' ?>\n<Data>\n<UIDs>\n";
  for (const auto& item : m_items) {
    d << "<UID ID='" << Escape(S(item->m_strUID)) << "' PWD='" << EncodeBase64(S(item->m_strPassword)) << "' STATUS='"
      << item->m_nStatus << "'";
    if (!item->m_cert.strKeyPath.IsEmpty())
      d << " KeyPath='" << Escape(S(item->m_cert.strKeyPath)) << "' CaPW='" << EncodeBase64(S(item->m_cert.strPassword))
        << "' CaMethod='" << item->m_cert.nMethod << "'";
    d << ">\n";
    for (const CAccountUseItem& a : item->m_accounts) d << "<ACC ID='" << Escape(S(a.strId)) << "' USE='" << a.nUse << "'/>\n";
    d << "</UID>\n";
  }
  d << "</UIDs>\n<DefAcc>\n";
  for (const auto& [type, id] : m_defaults) d << "<Account Type='" << Escape(type) << "' ID='" << Escape(id) << "' />\n";
  d << "</DefAcc>\n";
  return d.str();
}

BOOL CMultiAccountMgr::Parse(const std::string& text) {
  pugi::xml_document doc;
  if (!doc.load_string(text.c_str())) return FALSE;
  const bool hasPwd = text.find("PWD") != std::string::npos, hasStatus = text.find("STATUS") != std::string::npos;
  for (pugi::xml_node n : doc.child("Data").child("UIDs").children("UID")) {
    auto item = std::make_unique<CAccountUIDItem>();
    item->m_strUID = n.attribute("ID").value();
    std::string bytes;
    if (hasPwd && DecodeBase64(n.attribute("PWD").value(), &bytes)) item->m_strPassword = bytes.c_str();
    item->m_nStatus = hasStatus ? std::atoi(n.attribute("STATUS").value()) : 1;
    if (pugi::xml_attribute key = n.attribute("KeyPath")) item->m_cert.strKeyPath = key.value();
    if (pugi::xml_attribute pw = n.attribute("CaPW"); pw && DecodeBase64(pw.value(), &bytes)) item->m_cert.strPassword = bytes.c_str();
    if (pugi::xml_attribute m = n.attribute("CaMethod")) item->m_cert.nMethod = m.as_int(1);
    for (pugi::xml_node a : n.children("ACC"))
      item->AddAccount(a.attribute("ID").value(), static_cast<short>(a.attribute("USE").as_int(1)));
    m_items.push_back(std::move(item));
  }
  for (pugi::xml_node n : doc.child("Data").child("DefAcc").children("Account")) {
    const std::string type = n.attribute("Type").value(), id = n.attribute("ID").value();
    if (!type.empty() && !id.empty()) m_defaults[type] = id;
  }
  return TRUE;
}

BOOL CMultiAccountMgr::Load(const CString& folder, const CString& uid) {
  m_items.clear();
  m_defaults.clear();
  m_nLastError = 0;
  if (!IsFileNameUid(uid)) return FALSE;
  m_strProtectedName = ProtectedFileName(uid);
  m_strPlainName = PlainFileName(uid);
  m_strProtectedPath = folder + "/" + m_strProtectedName;
  m_strPlainPath = folder + "/" + m_strPlainName;
  bool opened = false;
  std::string text;
  const std::string stored = ReadFile(m_strProtectedPath, false, &opened);
  if (opened) {
    CString plain;
    if (!DecryptWithServiceKey(stored.c_str(), plain)) return FALSE;
    text = plain.GetString();
  } else {
    text = ReadFile(m_strPlainPath, true, &opened);
    if (!opened) return FALSE;
    // Read once: the next save keeps it protected.
    std::remove(static_cast<LPCSTR>(m_strPlainPath));
  }
  const size_t info = text.find("<Info>");
  if (info == std::string::npos) {
    m_nLastError = kErrNoInfo;
    GoxMainLog()(64).Write("Multi Account - LoadFileAndCheck(): Can't find <Info> tag");
  } else {
    const size_t end = text.find("</Info>", info);
    const std::string hash = text.substr(info + 6, end == std::string::npos ? std::string::npos : end - info - 6);
    const std::string head = text.substr(0, info);
    if (hash != S(Hash(head + S(m_strProtectedName))) && hash != S(Hash(head + S(m_strPlainName)))) {
      m_nLastError = kErrHash;
      GoxMainLog()(64).Write("Multi Account - LoadFileAndCheck(): Compare hash error");
    }
  }
  return Parse(text);
}

BOOL CMultiAccountMgr::Save(const CString& path) {
  const CString target = path.IsEmpty() ? m_strProtectedPath : path;
  if (target.IsEmpty()) return FALSE;
  std::string text = BuildDocument();
  const CString hash = Hash(text + S(m_strProtectedName));
  if (hash.IsEmpty()) return FALSE;
  text += "<Info>" + S(hash) + "</Info>\n</Data>\n";
  CString cipher;
  if (!EncryptWithServiceKey(text.c_str(), cipher)) return FALSE;
  // Written beside and put in place, so a failed write keeps the file there was.
  const std::string tmp = S(target) + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return FALSE;
    out << cipher.GetString() << "\n";
    if (!out.good()) return FALSE;
  }
  return std::rename(tmp.c_str(), static_cast<LPCSTR>(target)) == 0;
}
