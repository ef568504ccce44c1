#include "miratholm/layout/LayoutMenus.h"

#include <fstream>
#include <sstream>
#include <string>

#include "platform/mfc/CMenu.h"
#include "platform/user/menu.h"
#include "platform/win32/codepage.h"
#include "platform/win32/resstrings.h"

namespace {

bool RegisterMenuDefinition(UINT id) {
  std::string folder = GetResourceFolder();
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  const size_t slash = folder.rfind('/');
  const std::string root = slash == std::string::npos ? std::string(".") : folder.substr(0, slash);
  std::ifstream in(root + "/menus/" + std::to_string(id) + ".txt", std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  return UserRegisterMenu(MAKEINTRESOURCEA(id), Utf8ToAcp(text.str()).c_str()) != FALSE;
}

}  // namespace

BOOL LoadLayoutMenu(UINT id, CMenu& menu) {
  if (menu.LoadMenu(id)) return TRUE;
  return RegisterMenuDefinition(id) && menu.LoadMenu(id);
}
