// In a translation unit of its own: only LinkTestShapeClasses refers to it.
#include "platform/mfc/testclasses/CTestShape.h"

IMPLEMENT_SERIAL(CTestSquare, CTestPolygon, 1)
