// A three-level class hierarchy for the framework's run-time class tests:
// CTestShape (dynamic) <- CTestPolygon (creatable) <- CTestSquare (serialisable).
#pragma once
#include "platform/mfc/CObject.h"

class CTestShape : public CObject {
  DECLARE_DYNAMIC(CTestShape)
 public:
  virtual int Corners() const { return 0; }
};

class CTestPolygon : public CTestShape {
  DECLARE_DYNCREATE(CTestPolygon)
 public:
  int Corners() const override { return 3; }
};

class CTestSquare : public CTestPolygon {
  DECLARE_SERIAL(CTestSquare)
 public:
  int Corners() const override { return 4; }
};

// Pulls the classes into a program that links this library, and registers them.
void LinkTestShapeClasses();
