#include "miratholm/layout/LayoutMenus.h"

#include "platform/mfc/CMenu.h"
#include "platform/user/menu.h"

BOOL LoadLayoutMenu(UINT id, CMenu& menu) {
  if (menu.LoadMenu(id)) return TRUE;
  return UserRegisterResourceMenu(id) && menu.LoadMenu(id);
}
