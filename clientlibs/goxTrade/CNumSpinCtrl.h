// The number spins of the order grids and forms: an up-down control that keeps a real value in a
// range with a step and writes it into its buddy edit (CNumSpinCtrl), and the grid's one shared
// spin whose steps the edited row computes (CTableNumSpinCtrl: a price's next tick, a volume's
// next lot). The owner turns the control's arrow notifications into Step calls. UI thread only.
#pragma once

#include "platform/mfc/CSpinButtonCtrl.h"

class CTableNumSpinCtrl;

// What answers a table spin's steps (an order-grid row): the value nSteps steps away from
// dValue (0 steps: the nearest valid value) for the spin's kind (1 price, 2 volume); pUserData
// is what the spin was given (the edited cell).
class ISpinTableProvider {
 public:
  virtual double GetSpinValue(void* pUserData, int nSteps, CTableNumSpinCtrl* pSpin, double dValue) = 0;

 protected:
  ~ISpinTableProvider() = default;
};

class CNumSpinCtrl : public CSpinButtonCtrl {
 public:
  CNumSpinCtrl() = default;
  // The range and the step of one arrow press; a lower bound above the upper is swapped, a step
  // of 0 or less becomes 1. The value is kept inside the new range.
  void SetRangeAndDelta(double dLower, double dUpper, double dDelta);
  void GetRangeAndDelta(double& dLower, double& dUpper, double& dDelta) const;
  // The value, kept inside the range (0 stays 0 when zero is allowed); with bToBuddy written
  // into the buddy's text.
  void SetValue(double dValue, BOOL bToBuddy);
  double GetValue() const { return m_dValue; }
  // Decimals of the buddy's text; -1 (the default) shows the value's own without trailing zeros.
  void SetDecimals(int nDecimals) { m_nDecimals = nDecimals; }
  int GetDecimals() const { return m_nDecimals; }
  // Whether 0 is a value the spin keeps although the range starts above it (a price of "market").
  void SetCanZero(BOOL bCanZero) { m_bCanZero = bCanZero; }
  BOOL GetCanZero() const { return m_bCanZero; }
  // The value nSteps arrow presses away from the current one (up positive).
  virtual double NextValue(int nSteps);
  // Takes the buddy's text as the value (a text that is no number keeps the value), then steps;
  // the new value goes into the buddy. TRUE when the value changed.
  BOOL Step(int nSteps);
  // The value as the buddy shows it.
  CString FormatValue(double dValue) const;

 protected:
  double Keep(double dValue) const;
  double m_dLower = 0, m_dUpper = 100, m_dDelta = 1, m_dValue = 0;
  int m_nDecimals = -1;
  BOOL m_bCanZero = FALSE;
};

class CTableNumSpinCtrl : public CNumSpinCtrl {
 public:
  // The row that computes the steps (none: the plain range and step) and what it is handed.
  void SetTableProvider(ISpinTableProvider* pProvider) { m_pProvider = pProvider; }
  ISpinTableProvider* GetTableProvider() const { return m_pProvider; }
  void SetUserData(void* pData) { m_pUserData = pData; }
  void* GetUserData() const { return m_pUserData; }
  // 1 a price spin, 2 a volume spin, 0 neither.
  void SetKind(int nKind) { m_nKind = nKind; }
  int GetKind() const { return m_nKind; }
  // The provider's value when there is one (kept inside the range), else the plain step.
  double NextValue(int nSteps) override;

 private:
  ISpinTableProvider* m_pProvider = nullptr;
  void* m_pUserData = nullptr;
  int m_nKind = 0;
};
