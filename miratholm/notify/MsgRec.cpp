#include "miratholm/notify/MsgRec.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/win32/atomicfile.h"
#include "platform/win32/pathmap.h"

namespace fs = std::filesystem;

namespace {

std::string TrimWs(const std::string& s) {
  const char* ws = " \t\r\n";
  size_t b = s.find_first_not_of(ws);
  if (b == std::string::npos) return std::string();
  return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

COleDateTime ParseTime(const std::string& text) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  COleDateTime t;
  if (std::sscanf(text.c_str(), "%d/%d/%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s) != 6 ||
      t.SetDateTime(y, mo, d, h, mi, s) != 0)
    t.SetStatus(COleDateTime::invalid);
  return t;
}

void LoadFile(const fs::path& file, CPtrArray* records) {
  pugi::xml_document doc;
  // The texts are the code page's bytes: taken as they stand.
  if (!doc.load_file(file.c_str(), pugi::parse_default | pugi::parse_declaration, pugi::encoding_utf8)) return;
  for (pugi::xml_node m : doc.child("MsgRec").children("Msg")) {
    auto* r = new MsgRecData;
    r->Identity.IDType = m.attribute("IDType").value();
    r->Identity.ID = m.attribute("ID").value();
    r->Identity.AppID = m.attribute("AppID").value();
    r->Source = m.child_value("Source");
    r->SeqNo = m.child_value("SeqNo");
    r->Title = m.child_value("Title");
    r->Content = TrimWs(m.child_value("Content")).c_str();
    r->Link = m.child_value("Link");
    r->Time = ParseTime(m.child_value("Time"));
    records->Add(r);
  }
}

void AddText(pugi::xml_node msg, const char* name, const CString& value) {
  msg.append_child(name).text().set(static_cast<LPCSTR>(value));
}

// Writes doc to file whole or not at all (a temporary beside it, synced, renamed over it).
bool Save(const pugi::xml_document& doc, const fs::path& file) {
  std::ostringstream out;
  doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
  const std::string text = out.str();
  return AtomicWriteFile(file.string(), std::string_view(text), 0644) == 0;
}

// An unreadable day file is set aside under the first free name "<name>.damaged[-n]" (still
// a history file name, so the start-up clean-up removes it in time); FALSE when it cannot be
// moved, and then nothing may be written over it.
bool SetAside(const fs::path& file) {
  std::error_code ec;
  for (int n = 1; n < 1000; ++n) {
    fs::path aside = file;
    aside += n == 1 ? std::string(".damaged") : ".damaged-" + std::to_string(n);
    if (fs::exists(aside, ec)) continue;
    fs::rename(file, aside, ec);
    return !ec;
  }
  return false;
}

void StoreRecord(const fs::path& folder, MsgRecData* r, LPCSTR lang) {
  if (r->Time.GetStatus() != COleDateTime::valid) r->Time = COleDateTime::GetCurrentTime();
  const std::string day = static_cast<LPCSTR>(r->Time.Format("%Y%m%d"));
  const std::string language = lang && *lang ? lang : "TW";
  fs::path file = folder / ("MSGREC" + day + ".xml");
  pugi::xml_document doc;
  std::error_code ec;
  auto loads = [&doc](const fs::path& f) {
    doc.reset();
    return doc.load_file(f.c_str(), pugi::parse_default | pugi::parse_declaration, pugi::encoding_utf8) &&
           doc.child("MsgRec");
  };
  if (fs::exists(file, ec) && !loads(file)) {
    // What the file holds is kept as it is, under another name; the day starts a new file.
    if (!SetAside(file)) return;
    doc.reset();
  }
  pugi::xml_node decl = doc.first_child();
  if (decl.type() != pugi::node_declaration) {
    decl = doc.prepend_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
  }
  if (!decl.attribute("encoding")) decl.append_attribute("encoding");
  decl.attribute("encoding") = language == "TW" ? "big5" : "gb2312";
  pugi::xml_node root = doc.child("MsgRec");
  if (!root) root = doc.append_child("MsgRec");
  pugi::xml_node msg = root.append_child("Msg");
  msg.append_attribute("IDType") = static_cast<LPCSTR>(r->Identity.IDType);
  msg.append_attribute("ID") = static_cast<LPCSTR>(r->Identity.ID);
  msg.append_attribute("AppID") = static_cast<LPCSTR>(r->Identity.AppID);
  AddText(msg, "Source", r->Source);
  AddText(msg, "SeqNo", r->SeqNo);
  AddText(msg, "Title", r->Title);
  AddText(msg, "Content", r->Content);
  AddText(msg, "Link", r->Link);
  AddText(msg, "Time", r->Time.Format("%Y/%m/%d %H:%M:%S"));
  Save(doc, file);
}

}  // namespace

std::string MsgRecFolder() { return GetDataRoot() + "/MsgRec"; }

void CreateMsgRecFolder() {
  std::error_code ec;
  fs::create_directories(MsgRecFolder(), ec);
}

void ExchangeMsgRecFiles(BOOL bLoad, CPtrArray* records, LPCSTR lang) {
  ExchangeMsgRecFilesIn(MsgRecFolder(), bLoad, records, lang);
}

void ExchangeMsgRecFilesIn(const std::string& folder, BOOL bLoad, CPtrArray* records, LPCSTR lang) {
  if (!records) return;
  if (!bLoad) {
    for (INT_PTR i = 0; i < records->GetSize(); ++i)
      if (auto* r = static_cast<MsgRecData*>(records->GetAt(i))) StoreRecord(folder, r, lang);
    return;
  }
  for (INT_PTR i = 0; i < records->GetSize(); ++i) delete static_cast<MsgRecData*>(records->GetAt(i));
  records->RemoveAll();
  std::error_code ec;
  std::vector<fs::path> files;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind("MSGREC", 0) == 0 && it->is_regular_file(ec)) files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());
  for (const fs::path& f : files) LoadFile(f, records);
}
