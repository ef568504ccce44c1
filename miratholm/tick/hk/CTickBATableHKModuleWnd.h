// CTickBATableHKModuleWnd: the bid/ask table as a module of the Hong Kong page, on the first
// tab container's third tab. It is the plain bid/ask table under a class of its own (so that
// the page creates it by name), with no handling of its own: it behaves as the table does. UI
// thread only.
#pragma once
#include "miratholm/tick/child/CTickBATableWnd.h"

class CTickBATableHKModuleWnd : public CTickBATableWnd {
  DECLARE_DYNCREATE(CTickBATableHKModuleWnd)

 protected:
  DECLARE_MESSAGE_MAP()
};
