// The menu and URL configuration of the login server's configuration document, as the program
// reads it: top menus and their items (with the URL replacements), the URL types and their
// titles, tick modes, the home document, the symbol pages and menus, function groups and module
// maps. Input: the document (XML); a FullMenuKey is given when its length is odd, so that the
// user-specific sections are tried too.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "clientlibs/goxUtil/CXmlDoc.h"
#include "miratholm/docview/CUserMenuConfig.h"
#include "miratholm/docview/DocHost.h"

namespace {

class Host : public IDocHost {
 public:
  BOOL LoadMenuConfigDoc(CXmlDoc& doc) override { return doc.LoadStringA(text.c_str()); }
  CString GetFullMenuKey() override { return text.size() % 2 ? "Key1" : ""; }
  CString GetSalesMenuVersion() override { return "1"; }
  BOOL GetUserInfo(int, char*, int) override { return FALSE; }
  std::string text;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Host* host = [] {
    auto* h = new Host;
    SetDocHost(h);
    return h;
  }();
  host->text.assign(reinterpret_cast<const char*>(data), size);
  CUserMenuConfig config;
  if (!config.Load()) return 0;
  config.Reload();
  for (int i = 0; i < config.GetTopMenuCount(); ++i) {
    CTopMenu* menu = config.GetTopMenu(i);
    CString text;
    for (int c = 0; menu && c < menu->GetChildCount(); ++c) menu->GetChild(c)->GetUrl(text);
  }
  CString url, title, modes;
  for (int type : {0, 1, 7, 100}) config.GetUrlByType(type, url);
  config.GetUrlTitle("http://fuzz.invalid/", title);
  config.GetTickModes(1, 0, modes);
  config.GetSymbolUrlType("2330", 0, -1, -1);
  delete config.FindSymbolMenu(1, 0, "2330");
  std::vector<std::pair<CString, CString>> entries;
  config.GetFunctionGroup(1, entries);
  CUserMenuConfig::ModuleMap map;
  for (int id : {1, 1000, 5000, 7000}) config.GetModuleMap(id, map);
  UINT command = 0;
  config.LookUpCommandKey("sz_Map_SymbolMgr", command);
  return 0;
}
