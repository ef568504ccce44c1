/*
 * Registers the class for dynamic creation; its empty message map leaves messages to
 * CTickBATableWnd.
 */
#include "miratholm/tick/hk/CTickBATableHKModuleWnd.h"

IMPLEMENT_DYNCREATE(CTickBATableHKModuleWnd, CTickBATableWnd)

BEGIN_MESSAGE_MAP(CTickBATableHKModuleWnd, CTickBATableWnd)
END_MESSAGE_MAP()
