// The bytes the settings classes write, held against a record (SettingsFiles.txt): each delivered
// page file read and written back with every mode's own settings class, and each pane mode's settings must
// write what the record says fresh, initialised, read from an element without any key, and read
// from an element in which every key the class writes has another value (then also through
// CopyFrom). GOX_RECORD_SETTINGS=FILE writes the record anew instead
// of comparing, for a format that changes on purpose.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "clientlibs/goxUtil/CXmlAttrSet.h"
#include "clientlibs/goxUtil/CXmlDoc.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/layout/CPageData.h"
#include "miratholm/layout/LayoutDialogs.h"
#include "miratholm/layout/CPaneModeSet.h"
#include "miratholm/layout/settings/CModeData.h"
#include "miratholm/layout/settings/adv/CAdvModeData.h"
#include "miratholm/layout/settings/bar/CBarModeData.h"
#include "miratholm/layout/settings/bidask/CBidAskModeData.h"
#include "miratholm/layout/settings/effect/CEffectModeData.h"
#include "miratholm/layout/settings/kchart/CKChartModeData.h"
#include "miratholm/layout/settings/multichart/CMultiChartModeData.h"
#include "miratholm/layout/settings/news/CNewsModeData.h"
#include "miratholm/layout/settings/option/COptionModeData.h"
#include "miratholm/layout/settings/report/CReportModeData.h"
#include "miratholm/layout/settings/sector/CSectorModeData.h"
#include "miratholm/layout/settings/signal/CSignalModeData.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/layout/settings/user/CUserPaneModeData.h"
#include "miratholm/layout/settings/vur/VURModeData.h"
#include "miratholm/quotepane/grid/CQuoteModeData.h"
#include "platform/xml/msxml.h"

namespace {

struct ModeClass {
  int mode;
  CRuntimeClass* cls;
};

const std::vector<ModeClass>& ModeClasses() {
  static const std::vector<ModeClass> classes = {
      {1, RUNTIME_CLASS(CTickModeData)},         {2, RUNTIME_CLASS(CBarModeData)},
      {3, RUNTIME_CLASS(CAdvModeData)},          {4, RUNTIME_CLASS(CQuoteModeData)},
      {5, RUNTIME_CLASS(VURModeData)},           {6, RUNTIME_CLASS(COptionModeData)},
      {7, RUNTIME_CLASS(CBidAskModeData)},       {8, RUNTIME_CLASS(CSignalModeData)},
      {9, RUNTIME_CLASS(CSectorModeData)},       {10, RUNTIME_CLASS(CKChartModeData)},
      {11, RUNTIME_CLASS(CNewsModeData)},        {12, RUNTIME_CLASS(CMultiChartModeData)},
      {13, RUNTIME_CLASS(CUserPaneModeData)},    {14, RUNTIME_CLASS(CMatchReportModeData)},
      {15, RUNTIME_CLASS(CQuickReportModeData)}, {16, RUNTIME_CLASS(CEffectModeData)},
  };
  return classes;
}

std::string SourceDir() {
  const char* src = std::getenv("GOX_SOURCE_DIR");
  return src && *src ? src : ".";
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::unique_ptr<CModeData> NewMode(CRuntimeClass* cls) {
  return std::unique_ptr<CModeData>(dynamic_cast<CModeData*>(cls->CreateObject()));
}

// The element the object writes, or "refused" when Save says FALSE.
std::string SaveText(CModeData& d) {
  CXmlDoc doc;
  EXPECT_TRUE(doc.LoadStringA("<Mode Index='0'/>"));
  CXmlAttrSet* set = CXmlAttrSet::Create(doc.GetRoot(), true);
  const BOOL saved = d.Save(set, 1);
  CString xml;
  set->GetXml(xml);
  set->Release();
  return saved ? std::string(xml.GetString(), static_cast<size_t>(xml.GetLength())) : "refused";
}

// FALSE when the class refuses the element. version: the page file's that holds it.
BOOL LoadText(CModeData& d, const std::string& xml, int version = 1) {
  CXmlDoc doc;
  EXPECT_TRUE(doc.LoadStringA(xml.c_str())) << xml;
  CXmlAttrSet* set = CXmlAttrSet::Create(doc.GetRoot(), false);
  const BOOL loaded = d.Load(set, version);
  set->Release();
  return loaded;
}

bool IsNumber(const std::string& v) {
  size_t i = v.size() > 1 && v[0] == '-' ? 1 : 0;
  if (i >= v.size()) return false;
  for (; i < v.size(); ++i)
    if (v[i] < '0' || v[i] > '9') return false;
  return true;
}

std::string Bump(const std::string& n) {
  const long x = std::strtol(n.c_str(), nullptr, 10);
  return std::to_string(x == 0 ? 1 : x == 1 ? 0 : x + 1);
}

// Another value for an attribute, in one of two ways, so that between them every kind of key
// reads something other than its default. First: 0 and 1 swap, other numbers grow by one, each
// number of a list likewise, an empty value becomes the number list "2,5", a text gains a letter.
// Second: a 0 becomes the string list "2,a,b", an empty value the one-string list "1,x", a list
// id's empty id ("0,") the id "2,W", a number list is reversed with a 7 after it; the rest as
// first.
std::string OtherValue(const std::string& v, int way) {
  if (way == 2) {
    if (v == "0") return "2,a,b";
    if (v.empty()) return "1,x";
    if (v == "0,") return "2,W";
  }
  if (v.empty()) return "2,5";
  if (IsNumber(v)) return Bump(v);
  std::vector<std::string> parts(1);
  for (char c : v) {
    if (c == ',') {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  bool numbers = parts.size() > 1;
  for (size_t i = 0; i < parts.size() && numbers; ++i)
    numbers = IsNumber(parts[i]) || (parts[i].empty() && i + 1 == parts.size());
  if (!numbers) return v + "x";
  std::string out;
  if (way == 2) {
    for (size_t i = parts.size(); i-- > 0;)
      if (!parts[i].empty()) out += parts[i] + ",";
    return out + "7";
  }
  for (size_t i = 0; i < parts.size(); ++i) out += (i ? "," : "") + (parts[i].empty() ? "" : Bump(parts[i]));
  return out;
}

// Every attribute value of the element's start tag but Index changed by OtherValue.
std::string ChangeEveryValue(const std::string& xml, int way) {
  std::string out;
  size_t i = 0;
  const size_t tagEnd = xml.find('>');
  while (i < xml.size()) {
    const size_t eq = xml.find("=\"", i);
    if (eq == std::string::npos || eq > tagEnd) break;
    const size_t close = xml.find('"', eq + 2);
    const size_t nameStart = xml.rfind(' ', eq) + 1;
    const std::string name = xml.substr(nameStart, eq - nameStart);
    const std::string value = xml.substr(eq + 2, close - eq - 2);
    out += xml.substr(i, eq + 2 - i) + (name == "Index" ? value : OtherValue(value, way)) + "\"";
    i = close + 1;
  }
  return out + xml.substr(i);
}

// The record: one line a case, "what<TAB>case<TAB>bytes", bytes outside printable ASCII written
// as \xNN (and the backslash as \x5c).
std::string Escape(const std::string& s) {
  std::string out;
  char buf[8];
  for (unsigned char c : s) {
    if (c < 0x20 || c >= 0x7f || c == '\\') {
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string Unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 3 < s.size() + 0 && s[i + 1] == 'x') {
      out += static_cast<char>(std::strtol(s.substr(i + 2, 2).c_str(), nullptr, 16));
      i += 3;
    } else {
      out += s[i];
    }
  }
  return out;
}

std::string RecordFile() { return SourceDir() + "/miratholm/layout/settings/files/SettingsFiles.txt"; }

std::map<std::string, std::string> ReadRecord(const char* path) {
  std::map<std::string, std::string> record;
  std::istringstream in(ReadFile(path));
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const size_t a = line.find('\t');
    const size_t b = line.find('\t', a + 1);
    if (a == std::string::npos || b == std::string::npos) continue;
    record[line.substr(0, b)] = Unescape(line.substr(b + 1));
  }
  return record;
}

void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
  if (from.empty()) return;
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
}

// The effect pane's default dates are today and a year (365 days) before: the record holds them
// as "{today}" and "{yearago}".
std::string DatesAsWords(std::string s) {
  const CTime now = CTime::GetCurrentTime();
  ReplaceAll(s, CEffectModeData::FormatDate(now).GetString(), "{today}");
  ReplaceAll(s, CEffectModeData::FormatDate(CTime(now.GetTime() - 31536000)).GetString(), "{yearago}");
  return s;
}

// The changed elements start from fixed dates, so that they do not depend on the day either.
std::string DatesFixed(std::string s) {
  ReplaceAll(s, "{today}", "20200110");
  ReplaceAll(s, "{yearago}", "20190110");
  return s;
}

class SettingsFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    CSysParam& param = GetSysParam();
    param.GetDefaultFontFaces(text_, digit_);
    size_ = param.GetDefaultFont();
    // The record does not depend on the machine's system parameters.
    param.SetDefaultFontFaces("TextFace", "DigitFace");
    param.SetDefaultFont(12);
    for (const ModeClass& m : ModeClasses()) SetModeDataClass(m.mode, m.cls);
  }
  void TearDown() override {
    GetSysParam().SetDefaultFontFaces(text_, digit_);
    GetSysParam().SetDefaultFont(size_);
  }
  CString text_, digit_;
  int size_ = 0;
};

// Compares what was written now with the record, or writes the record (GOX_RECORD_SETTINGS).
void CheckRecord(const std::map<std::string, std::string>& now, const char* prefix) {
  if (const char* path = std::getenv("GOX_RECORD_SETTINGS")) {
    std::map<std::string, std::string> all = ReadRecord(path);
    for (auto it = all.begin(); it != all.end();) it = it->first.rfind(prefix, 0) == 0 ? all.erase(it) : std::next(it);
    all.insert(now.begin(), now.end());
    std::ofstream out(path, std::ios::binary);
    out << "# What the settings classes write (SettingsFiles_test.cpp): what, case, bytes.\n";
    for (const auto& [key, bytes] : all) out << key << "\t" << Escape(bytes) << "\n";
    return;
  }
  std::map<std::string, std::string> record = ReadRecord(RecordFile().c_str());
  size_t count = 0;
  for (const auto& entry : record) count += entry.first.rfind(prefix, 0) == 0;
  // A page file delivered anew, or a format changed on purpose, is recorded with
  // GOX_RECORD_SETTINGS=<this folder>/SettingsFiles.txt (and the record's change reviewed).
  EXPECT_EQ(count, now.size()) << prefix << " cases recorded in " << RecordFile();
  for (const auto& [key, bytes] : now) {
    auto it = record.find(key);
    ASSERT_NE(it, record.end()) << key << " is not recorded in " << RecordFile();
    EXPECT_EQ(bytes, it->second) << key;
  }
}

TEST_F(SettingsFiles, EveryDeliveredPageFileReadsAndWritesTheRecordedBytes) {
  std::map<std::string, std::string> now;
  std::istringstream index(ReadFile(SourceDir() + "/resources/rcfile/index.txt"));
  std::string line;
  std::set<std::string> files;
  int pages = 0;
  while (std::getline(index, line)) {
    if (line.empty() || line[0] == '#') continue;
    // id, name, flags and, for a name of another language, the file that holds it.
    std::vector<std::string> fields(1);
    for (char c : line) {
      if (c == '\t') {
        fields.emplace_back();
      } else {
        fields.back() += c;
      }
    }
    if (fields.size() < 2) continue;
    const std::string name = fields.size() > 3 && !fields[3].empty() ? fields[3] : fields[1];
    if (!files.insert(name).second) continue;
    const std::string text = ReadFile(SourceDir() + "/resources/rcfile/" + name);
    const size_t root = text.find("<Page ");
    if (root == std::string::npos) continue;  // a layout, not a page
    SCOPED_TRACE(name);
    ++pages;
    const std::string body = text.substr(root);
    MSXML2::IXMLDOMDocument in;
    in.CreateInstance(MSXML2::CLSID_DOMDocument60);
    ASSERT_TRUE(in.loadXML(body.c_str()));
    IAttrSet* set = CXmlAttrSet::Create(in.GetdocumentElement(), false);
    CPageDocData doc;
    // As the program opens them: system pages.
    ASSERT_TRUE(doc.Load(set, TRUE));
    set->Release();
    // Each settings element was read by its mode's own class.
    for (CPageData* page : doc.pages) {
      for (int c = 0; c < page->PaneNo; ++c) {
        for (CPaneModeSet* tab : page->GetPaneEntry(c)->tabs) {
          CModeData* d = tab ? tab->GetActiveModeData() : nullptr;
          if (d) {
            EXPECT_EQ(d->GetRuntimeClass(), GetModeDataClass(tab->GetMode()));
          }
        }
      }
    }
    MSXML2::IXMLDOMDocument out;
    out.CreateInstance(MSXML2::CLSID_DOMDocument60);
    out.putref_documentElement(out.createElement("Page"));
    set = CXmlAttrSet::Create(out.GetdocumentElement(), true);
    ASSERT_TRUE(doc.Save(set));
    CString xml;
    set->GetXml(xml);
    set->Release();
    now["page\t" + name] = std::string(xml.GetString(), static_cast<size_t>(xml.GetLength()));
  }
  EXPECT_GE(pages, 4);
  CheckRecord(now, "page\t");
}

// The text without the attributes a copy of the mode's settings leaves as the target's own (the
// tick pane keeps its own tab lists: UserSubMode).
std::string WithoutKeptKeys(int mode, std::string text) {
  if (mode != 1) return text;
  for (const char* key : {" UserSubMode=\""}) {
    const size_t at = text.find(key);
    if (at == std::string::npos) continue;
    const size_t end = text.find('"', at + strlen(key));
    if (end != std::string::npos) text.erase(at, end + 1 - at);
  }
  return text;
}

TEST_F(SettingsFiles, EveryModeWritesTheRecordedBytes) {
  std::map<std::string, std::string> now;
  for (const ModeClass& m : ModeClasses()) {
    const std::string mode = "mode" + std::to_string(m.mode) + "\t";
    auto fresh = NewMode(m.cls);
    fresh->ResetToDefaults();
    now[mode + "fresh"] = DatesAsWords(SaveText(*fresh));
    fresh->SetInitialized(1);
    const std::string init = DatesAsWords(SaveText(*fresh));
    now[mode + "init"] = init;

    auto bare = NewMode(m.cls);
    bare->ResetToDefaults();
    const BOOL bareRead = LoadText(*bare, "<Mode Index='0'/>");
    bare->SetInitialized(1);
    now[mode + "bare"] = bareRead ? DatesAsWords(SaveText(*bare)) : "refused";

    for (int way : {1, 2}) {
      const std::string name = way == 1 ? "changed" : "changed2";
      const std::string changed = ChangeEveryValue(DatesFixed(init), way);
      now[mode + name + "-input"] = changed;
      auto every = NewMode(m.cls);
      every->ResetToDefaults();
      const BOOL everyRead = LoadText(*every, changed);
      every->SetInitialized(1);
      const std::string written = everyRead ? DatesAsWords(SaveText(*every)) : "refused";
      now[mode + name] = written;
      if (everyRead) {
        auto copy = NewMode(m.cls);
        copy->ResetToDefaults();
        copy->CopyFrom(every.get());
        copy->SetInitialized(1);
        EXPECT_EQ(WithoutKeptKeys(m.mode, DatesAsWords(SaveText(*copy))), WithoutKeptKeys(m.mode, written))
            << "CopyFrom of mode " << m.mode << " " << name;
      }
    }
  }
  CheckRecord(now, "mode");
}

// What a pane's settings hold reads back equal: every key its class writes, changed from its
// default, and the flags the pane's own-settings dialog (command 6131) sets for its mode. The
// user pane keeps none of those flags: it shows a web page, with no font, symbol or list.
TEST_F(SettingsFiles, EveryModeReadsBackWhatItWritesAndTheFlagsItsDialogSets) {
  for (const ModeClass& m : ModeClasses()) {
    if (m.mode == 13) continue;
    SCOPED_TRACE("mode " + std::to_string(m.mode));
    auto made = NewMode(m.cls);
    made->ResetToDefaults();
    made->SetInitialized(1);
    const std::string init = SaveText(*made);
    auto written = NewMode(m.cls);
    written->ResetToDefaults();
    // Read as the program reads its own pages: from a file of the version it writes.
    if (!LoadText(*written, ChangeEveryValue(DatesFixed(DatesAsWords(init)), 1), kPageFileVersion)) {
      written = NewMode(m.cls);
      written->ResetToDefaults();
    }
    written->SetInitialized(1);
    CPaneUserSettingsDlg dlg(nullptr, m.mode);
    for (int box = 0; box < CPaneUserSettingsDlg::kBoxCount; ++box) dlg.SetValue(box, TRUE);
    written->m_nUseUserFont = dlg.GetValue(0);
    written->m_nUseUserSymbol = dlg.GetValue(1);
    written->m_nUseUserList = dlg.GetValue(2);
    written->m_nSyncTradeBar = dlg.GetValue(5);
    const std::string text = SaveText(*written);
    auto read = NewMode(m.cls);
    read->ResetToDefaults();
    ASSERT_TRUE(LoadText(*read, text, kPageFileVersion)) << text;
    read->SetInitialized(1);
    EXPECT_EQ(SaveText(*read), text);
    EXPECT_EQ(read->m_nUseUserFont, written->m_nUseUserFont);
    EXPECT_EQ(read->m_nUseUserSymbol, 1);
    EXPECT_EQ(read->m_nUseUserList, 1);
    EXPECT_EQ(read->m_nSyncTradeBar, written->m_nSyncTradeBar);
  }
}

}  // namespace
