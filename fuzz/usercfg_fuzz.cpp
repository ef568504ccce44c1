// The user configuration the login server delivers, as the main frame builds its function
// menus from it: the document is parsed, the top menus are built under an authority that grants
// some features and exchanges, and a menu bar is made of them. Input: the document (UTF-8 XML).
#include <cstddef>
#include <cstdint>
#include <string>

#include "miratholm/frame/FunctionMenus.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string xml(reinterpret_cast<const char*>(data), size);
  CFunctionMenus menus;
  menus.FunctionPool().SetRange(40000, 40100);
  if (!menus.LoadConfiguration(xml)) return 0;
  CMenuAuthority authority;
  authority.features = "Chart;Trade";
  authority.exchangeAuthorised = [](const std::string& exchange) { return exchange == "1" || exchange == "TW"; };
  authority.multiAccount = size % 2 == 0;
  menus.SetAuthority(authority);
  if (!menus.BuildTopMenus()) return 0;
  for (int i = 0; i < menus.GetTopMenuCount(); ++i) CFunctionMenus::MenuCaption(menus.GetTopMenuTitle(i));
  if (HMENU bar = menus.CreateMenuBar()) DestroyMenu(bar);  // the bar holds copies of the popups
  return 0;
}
