/*
 * Defines run-time class data; CTestPolygon's also lets it be created dynamically.
 */
#include "platform/mfc/testclasses/CTestShape.h"

IMPLEMENT_DYNAMIC(CTestShape, CObject)
IMPLEMENT_DYNCREATE(CTestPolygon, CTestShape)
