/*
 * Loads a menu by id and attaches it to a CMenu.
 */
#include "miratholm/layout/LayoutMenus.h"

#include "platform/mfc/CMenu.h"
#include "platform/user/menu.h"

BOOL LoadLayoutMenu(UINT id, CMenu& menu) {
  return menu.Attach(UserLoadResourceMenu(id));
}
