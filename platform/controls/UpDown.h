// The up-down control ("msctls_updown32"): two arrow buttons that step a position within a
// range, repeating and speeding up while held (UDACCEL steps), optionally wrapping; a buddy
// window it can sit against (UDS_ALIGNRIGHT / UDS_ALIGNLEFT), show the position in
// (UDS_SETBUDDYINT, with thousands separators unless UDS_NOTHOUSANDS, decimal or hex) and take
// the Up and Down keys from (UDS_ARROWKEYS); and CSpinButtonCtrl, its framework wrapper.
//
// Each step asks the parent first with UDN_DELTAPOS (WM_NOTIFY; a non-zero answer refuses it),
// then moves and tells it with WM_VSCROLL (WM_HSCROLL for UDS_HORZ) SB_THUMBPOSITION; letting go
// sends SB_ENDSCROLL. As in Win32 the default range is 100 down to 0, so Up lowers the value
// until a range is set.
#pragma once

#include "platform/mfc/afxwin.h"

#define UPDOWN_CLASSA "msctls_updown32"
#define UPDOWN_CLASS UPDOWN_CLASSA

#define UD_MAXVAL 0x7FFF
#define UD_MINVAL (-UD_MAXVAL)

#define UDS_WRAP 0x0001
#define UDS_SETBUDDYINT 0x0002
#define UDS_ALIGNRIGHT 0x0004
#define UDS_ALIGNLEFT 0x0008
#define UDS_AUTOBUDDY 0x0010
#define UDS_ARROWKEYS 0x0020
#define UDS_HORZ 0x0040
#define UDS_NOTHOUSANDS 0x0080
#define UDS_HOTTRACK 0x0100

#define UDM_SETRANGE (WM_USER + 101)
#define UDM_GETRANGE (WM_USER + 102)
#define UDM_SETPOS (WM_USER + 103)
#define UDM_GETPOS (WM_USER + 104)
#define UDM_SETBUDDY (WM_USER + 105)
#define UDM_GETBUDDY (WM_USER + 106)
#define UDM_SETACCEL (WM_USER + 107)
#define UDM_GETACCEL (WM_USER + 108)
#define UDM_SETBASE (WM_USER + 109)
#define UDM_GETBASE (WM_USER + 110)
#define UDM_SETRANGE32 (WM_USER + 111)
#define UDM_GETRANGE32 (WM_USER + 112)
#define UDM_SETPOS32 (WM_USER + 113)
#define UDM_GETPOS32 (WM_USER + 114)

#define UDN_FIRST (0U - 721)
#define UDN_DELTAPOS (UDN_FIRST - 1)

typedef struct _UDACCEL {
  UINT nSec;
  UINT nInc;
} UDACCEL, *LPUDACCEL;

typedef struct _NM_UPDOWN {
  NMHDR hdr;
  int iPos;
  int iDelta;
} NMUPDOWN, *LPNMUPDOWN;
typedef NMUPDOWN NM_UPDOWN;

// Registers the up-down class with the window system (controls.h calls it once).
void RegisterUpDownClass();

// The timer of a held arrow (WM_TIMER wParam) and its delays.
constexpr UINT_PTR kUpDownRepeatTimer = 1;
constexpr UINT kUpDownFirstDelay = 500;
constexpr UINT kUpDownRepeatDelay = 100;

// ---- Framework wrapper ------------------------------------------------------------------------

class CSpinButtonCtrl : public CWnd {
  DECLARE_DYNCREATE(CSpinButtonCtrl)
 public:
  CSpinButtonCtrl() = default;
  ~CSpinButtonCtrl() override;

  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  BOOL SetAccel(int nAccel, UDACCEL* pAccel);
  UINT GetAccel(int nAccel, UDACCEL* pAccel) const;
  int SetBase(int nBase);
  UINT GetBase() const;
  CWnd* SetBuddy(CWnd* pWndBuddy);
  CWnd* GetBuddy() const;
  // The 16-bit position in the low word; the high word is non-zero when the buddy's text is no
  // valid number.
  int GetPos() const;
  int SetPos(int nPos);
  int GetPos32(LPBOOL lpbError = nullptr) const;
  int SetPos32(int nPos);
  void SetRange(short nLower, short nUpper);
  void SetRange32(int nLower, int nUpper);
  DWORD GetRange() const;
  void GetRange(int& lower, int& upper) const;
  void GetRange32(int& lower, int& upper) const;
};
