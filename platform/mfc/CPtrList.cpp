/*
 * Defines the lists' run-time class data, with archive support for CObList only.
 */
#include "platform/mfc/CPtrList.h"

IMPLEMENT_DYNAMIC(CPtrList, CObject)
IMPLEMENT_SERIAL(CObList, CObject, 0)
