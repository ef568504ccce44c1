// CSliderCtrl: the framework's wrapper of the Trackbar control (see platform/controls/commctrl.h).
#pragma once

#include "platform/controls/commctrl.h"
#include "platform/mfc/afxwin.h"

// Keep the object alive as long as its window is wanted, since destroying the object destroys the
// window too.
class CSliderCtrl : public CWnd {
  DECLARE_DYNCREATE(CSliderCtrl)
 public:
  CSliderCtrl() = default;
  ~CSliderCtrl() override;

  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  int GetLineSize() const;
  int SetLineSize(int nSize);
  int GetPageSize() const;
  int SetPageSize(int nSize);
  int GetRangeMax() const;
  int GetRangeMin() const;
  void GetRange(int& nMin, int& nMax) const;
  void SetRangeMin(int nMin, BOOL bRedraw = FALSE);
  void SetRangeMax(int nMax, BOOL bRedraw = FALSE);
  // Redrawing is off by default here and in the two single-end setters; pass TRUE when the change
  // must show at once.
  void SetRange(int nMin, int nMax, BOOL bRedraw = FALSE);
  void GetSelection(int& nMin, int& nMax) const;
  // Has no redraw flag, as it always asks for a repaint after setting the end.
  void SetSelection(int nMin, int nMax);
  void ClearSel(BOOL bRedraw = FALSE);
  void GetChannelRect(LPRECT lprc) const;
  void GetThumbRect(LPRECT lprc) const;
  int GetPos() const;
  void SetPos(int nPos);
  UINT GetNumTics() const;
  // GetNumTics is no safe bound for indexing this array: in Win32 it also counts the first and
  // last ticks, which the array leaves out.
  DWORD* GetTicArray() const;
  int GetTic(int nTic) const;
  int GetTicPos(int nTic) const;
  BOOL SetTic(int nTic);
  void SetTicFreq(int nFreq);
  void ClearTics(BOOL bRedraw = FALSE);
  int GetThumbLength() const;
  void SetThumbLength(int nLength);
};
