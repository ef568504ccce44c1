// The progress bar ("msctls_progress32"): a range, a position and a step, drawn as blocks or,
// with PBS_SMOOTH, as one bar, horizontally or (PBS_VERTICAL) from the bottom up, in the
// highlight colour or the colours it is given; and CProgressCtrl, its framework wrapper.
#pragma once

#include "platform/mfc/afxwin.h"

#define PROGRESS_CLASSA "msctls_progress32"
#define PROGRESS_CLASS PROGRESS_CLASSA

#define PBS_SMOOTH 0x01
#define PBS_VERTICAL 0x04

#ifndef CCM_SETBKCOLOR
#define CCM_FIRST 0x2000
#define CCM_SETBKCOLOR (CCM_FIRST + 1)
#endif

#define PBM_SETRANGE (WM_USER + 1)
#define PBM_SETPOS (WM_USER + 2)
#define PBM_DELTAPOS (WM_USER + 3)
#define PBM_SETSTEP (WM_USER + 4)
#define PBM_STEPIT (WM_USER + 5)
#define PBM_SETRANGE32 (WM_USER + 6)
#define PBM_GETRANGE (WM_USER + 7)
#define PBM_GETPOS (WM_USER + 8)
#define PBM_SETBARCOLOR (WM_USER + 9)
#define PBM_SETBKCOLOR CCM_SETBKCOLOR

typedef struct {
  int iLow;
  int iHigh;
} PBRANGE, *PPBRANGE;

// Registers the progress class with the window system (controls.h calls it once).
void RegisterProgressClass();

// ---- Framework wrapper ------------------------------------------------------------------------

class CProgressCtrl : public CWnd {
  DECLARE_DYNCREATE(CProgressCtrl)
 public:
  CProgressCtrl() = default;
  ~CProgressCtrl() override;

  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  void SetRange(short nLower, short nUpper);
  void SetRange32(int nLower, int nUpper);
  void GetRange(int& nLower, int& nUpper) const;
  int GetPos() const;
  // Each answers the position before.
  int SetPos(int nPos);
  int OffsetPos(int nPos);
  int SetStep(int nStep);
  int StepIt();
  COLORREF SetBarColor(COLORREF clrBar);
  COLORREF SetBkColor(COLORREF clrNew);
};
