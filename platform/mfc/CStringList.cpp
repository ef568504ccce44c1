/*
 * Supplies the definitions behind DECLARE_SERIAL in CStringList, with schema number 0.
 */
#include "platform/mfc/CStringList.h"

IMPLEMENT_SERIAL(CStringList, CObject, 0)
