/*
 * Keeps a real value in a range and steps it, with the buddy edit's text as the starting point of
 * each step. Step reads the text, asks the virtual NextValue for the result and stores it through
 * SetValue, which writes it back. The table spin replaces only NextValue.
 */
#include "clientlibs/goxTrade/CNumSpinCtrl.h"

#include <cmath>
#include <cstdlib>
#include <utility>

void CNumSpinCtrl::SetRangeAndDelta(double dLower, double dUpper, double dDelta) {
  if (dLower > dUpper) std::swap(dLower, dUpper);
  m_dLower = dLower;
  m_dUpper = dUpper;
  // NextValue divides by the step, so it must stay above zero.
  m_dDelta = dDelta > 0 ? dDelta : 1;
  m_dValue = Keep(m_dValue);
  // The control takes whole numbers, so the bounds widen outward: 0.5 to 9.2 becomes 0 to 10.
  if (GetSafeHwnd()) SetRange32(static_cast<int>(std::floor(dLower)), static_cast<int>(std::ceil(dUpper)));
}

void CNumSpinCtrl::GetRangeAndDelta(double& dLower, double& dUpper, double& dDelta) const {
  dLower = m_dLower;
  dUpper = m_dUpper;
  dDelta = m_dDelta;
}

double CNumSpinCtrl::Keep(double dValue) const {
  if (m_bCanZero && dValue == 0) return 0;
  return dValue < m_dLower ? m_dLower : dValue > m_dUpper ? m_dUpper : dValue;
}

CString CNumSpinCtrl::FormatValue(double dValue) const {
  CString text;
  if (m_nDecimals >= 0) {
    text.Format("%.*f", m_nDecimals, dValue);
    return text;
  }
  text.Format("%.6f", dValue);
  // The decimal point stops this trim, so 100.000000 becomes "100." and keeps its own zeros.
  text.TrimRight('0');
  text.TrimRight('.');
  if (text == "-0") text = "0";
  return text;
}

void CNumSpinCtrl::SetValue(double dValue, BOOL bToBuddy) {
  m_dValue = Keep(dValue);
  if (!bToBuddy) return;
  if (CWnd* buddy = GetSafeHwnd() ? GetBuddy() : nullptr) buddy->SetWindowText(FormatValue(m_dValue));
}

double CNumSpinCtrl::NextValue(int nSteps) {
  // Counted in whole steps from the range's start, so repeated presses never drift.
  const double n = std::round((m_dValue - m_dLower) / m_dDelta) + nSteps;
  return Keep(m_dLower + n * m_dDelta);
}

BOOL CNumSpinCtrl::Step(int nSteps) {
  if (CWnd* buddy = GetSafeHwnd() ? GetBuddy() : nullptr) {
    CString text;
    buddy->GetWindowText(text);
    text.Remove(',');
    char* end = nullptr;
    const double typed = std::strtod(text.GetString(), &end);
    // An empty text also leaves *end at 0, hence the separate test.
    if (!text.IsEmpty() && end != nullptr && *end == 0) m_dValue = typed;
  }
  // Taken after the typed text, so the result tells whether the step moved what the edit showed.
  const double before = m_dValue;
  SetValue(NextValue(nSteps), TRUE);
  return m_dValue != before ? TRUE : FALSE;
}

double CTableNumSpinCtrl::NextValue(int nSteps) {
  if (m_pProvider == nullptr) return CNumSpinCtrl::NextValue(nSteps);
  return Keep(m_pProvider->GetSpinValue(m_pUserData, nSteps, this, m_dValue));
}
