// The spin box: an edit control with spin arrows holding an integer shown with a number of
// decimals (shown value = integer / 10^decimals). The arrows, the Up and Down keys and the
// mouse wheel step the value by one unit of the integer (CDeltaSpinBox: by its delta) within the
// range. Typed text is read when the value is asked for: a number with at most that many
// decimals (more are rounded).
//
// Text form: without precision the shown value drops the zeros after its decimal point that
// add nothing ("1.5"), with precision (SetUsePrecision) it always shows every decimal ("1.50").
#pragma once
#include "platform/mfc/CEdit.h"
#include "platform/mfc/CSpinButtonCtrl.h"
#include "platform/mfc/DDX.h"

class CGoxSpinBox : public CEdit {
  DECLARE_DYNCREATE(CGoxSpinBox)

 public:
  CGoxSpinBox();
  ~CGoxSpinBox() override;

  void SetRange(int nMin, int nMax);
  void GetRange(int& nMin, int& nMax, int& nDP) const;
  void SetDP(int nDP);
  static int GetDpBase(int nDP);
  void SetValue(int nValue);
  // FALSE, the value unchanged, when the text is not a number in the integer's range.
  BOOL GetValue(int& nValue) const;
  void SetUsePrecision(bool bUse);
  void SetUseInnerMinMax(BOOL bUse) { m_bInnerMinMax = bUse; }
  BOOL GetUseInnerMinMax() const { return m_bInnerMinMax; }

  // The text of a value and the value of a text, as the box shows and reads them.
  CString FormatValue(int nValue) const;
  BOOL ParseValue(LPCSTR szText, int& nValue) const;
  // One step up (nSteps > 0) or down, clamped to the range; the parent hears EN_CHANGE.
  void Step(int nSteps);

 protected:
  void PreSubclassWindow() override;
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDeltaPos(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  void MakeArrows();
  int m_nMin, m_nMax, m_nDP;
  bool m_bUsePrecision;
  BOOL m_bInnerMinMax;
  int m_nDelta;
  CSpinButtonCtrl m_arrows;
};

class CDeltaSpinBox : public CGoxSpinBox {
  DECLARE_DYNCREATE(CDeltaSpinBox)
 public:
  void SetDelta(int nDelta) { m_nDelta = nDelta > 0 ? nDelta : 1; }
  int GetDelta() const { return m_nDelta; }
};

// Loading puts the value into the box (after giving it the range and decimals), saving reads it
// back; a text that is no number fails the exchange with a message on the control.
void AFXAPI DDX_SpinBox(CDataExchange* pDX, int nIDC, CGoxSpinBox& box, int nMin, int nMax, int nDP, int& value);
// Saving: a value outside min .. max (the box's own range after SetUseInnerMinMax(TRUE)) fails
// the exchange with a message naming the range and the focus on the control.
void AFXAPI DDV_MinMaxSpinBox(CDataExchange* pDX, int nIDC, CGoxSpinBox& box, int nMin, int nMax, int nDP, int& value);
inline void AFXAPI DDX_DeltaSpinBox(CDataExchange* pDX, int nIDC, CDeltaSpinBox& box, int nMin, int nMax, int nDP, int& value) {
  DDX_SpinBox(pDX, nIDC, box, nMin, nMax, nDP, value);
}
inline void AFXAPI DDV_MinMaxDeltaSpinBox(CDataExchange* pDX, int nIDC, CDeltaSpinBox& box, int nMin, int nMax, int nDP, int& value) {
  DDV_MinMaxSpinBox(pDX, nIDC, box, nMin, nMax, nDP, value);
}
