/*
 * Hands the three classes' run-time records to AfxClassInit; naming CTestSquare here links its
 * definition.
 */
#include "platform/mfc/testclasses/CTestShape.h"

void LinkTestShapeClasses() {
  static CRuntimeClass* const classes[] = {RUNTIME_CLASS(CTestShape), RUNTIME_CLASS(CTestPolygon),
                                           RUNTIME_CLASS(CTestSquare)};
  AfxClassInit(classes, (int)_countof(classes));
}
