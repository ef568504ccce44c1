/*
 * Defines the serialization support that DECLARE_SERIAL declares in CStringArray, using schema
 * number 0.
 */
#include "platform/mfc/CStringArray.h"

IMPLEMENT_SERIAL(CStringArray, CObject, 0)
