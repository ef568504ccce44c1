// Resizable dialogs: each control registered with SetResize follows the dialog's size change by
// fractions per edge (0 stays, 1 moves the whole change: CXTResizeRect(0, 0, 1, 1) stretches,
// (1, 1, 1, 1) keeps to the bottom-right corner). The dialog cannot become smaller than it was
// created (or than SetMinSize says), shows a size grip, and can keep its place in the registry
// settings (AutoLoadPlacement).
#pragma once

#include <vector>

#include "platform/mfc/afxwin.h"

typedef float XT_RESIZE;

struct CXTResizePoint {
  CXTResizePoint(XT_RESIZE cx = 0, XT_RESIZE cy = 0) : x(cx), y(cy) {}
  XT_RESIZE x, y;
};

struct CXTResizeRect {
  CXTResizeRect(XT_RESIZE l = 0, XT_RESIZE t = 0, XT_RESIZE r = 0, XT_RESIZE b = 0) : left(l), top(t), right(r), bottom(b) {}
  CXTResizeRect(const CXTResizePoint& tl, const CXTResizePoint& br) : left(tl.x), top(tl.y), right(br.x), bottom(br.y) {}
  XT_RESIZE left, top, right, bottom;
};

#define XT_ANCHOR_TOPLEFT CXTResizePoint(0, 0)
#define XT_ANCHOR_TOPCENTER CXTResizePoint(0.5f, 0)
#define XT_ANCHOR_TOPRIGHT CXTResizePoint(1, 0)
#define XT_ANCHOR_MIDDLELEFT CXTResizePoint(0, 0.5f)
#define XT_ANCHOR_MIDDLECENTER CXTResizePoint(0.5f, 0.5f)
#define XT_ANCHOR_MIDDLERIGHT CXTResizePoint(1, 0.5f)
#define XT_ANCHOR_BOTTOMLEFT CXTResizePoint(0, 1)
#define XT_ANCHOR_BOTTOMCENTER CXTResizePoint(0.5f, 1)
#define XT_ANCHOR_BOTTOMRIGHT CXTResizePoint(1, 1)

// Flags of the resize dialog.
#define xtResizeNoSizeIcon 0x0001
#define xtResizeNoMinsize 0x0002
#define xtResizeNoHorizontal 0x0004
#define xtResizeNoVertical 0x0008

// The engine: the controls of one window and how they follow its size.
class CXTResize {
 public:
  explicit CXTResize(CWnd* pWnd = nullptr, UINT nFlags = 0) : m_pWnd(pWnd), m_nFlags(nFlags) {}
  virtual ~CXTResize() = default;
  void SetResizeWindow(CWnd* pWnd) { m_pWnd = pWnd; }
  // Registers a control by id (FALSE when the window has no such child).
  BOOL SetResize(int nID, const CXTResizeRect& rrcSizing);
  BOOL SetResize(int nID, const CXTResizePoint& rpTopLeft, const CXTResizePoint& rpBottomRight);
  BOOL SetResize(int nID, XT_RESIZE left, XT_RESIZE top, XT_RESIZE right, XT_RESIZE bottom);
  BOOL SetResize(HWND hWnd, const CXTResizeRect& rrcSizing);
  void RemoveResize(int nID);
  // Takes the window's present client size as the one the controls were laid out for.
  void Init();
  // Moves the controls for the window's present size.
  void Size();
  void SetMinSize(CSize sz) { m_szMin = sz; }
  void SetMaxSize(CSize sz) { m_szMax = sz; }
  void GetMinMaxInfo(MINMAXINFO* pMMI) const;
  UINT GetFlags() const { return m_nFlags; }
  void SetFlag(UINT nFlag) { m_nFlags |= nFlag; }

 protected:
  struct Item {
    HWND hWnd;
    CXTResizeRect rrc;
    CRect rcInitial;
  };
  CWnd* m_pWnd;
  UINT m_nFlags;
  std::vector<Item> m_items;
  CSize m_szInitial;     // client size the controls' places are for
  CSize m_szWindow;      // window size at Init: the smallest unless told otherwise
  CSize m_szMin = CSize(0, 0), m_szMax = CSize(0, 0);
  BOOL m_bInit = FALSE;
};

class CXTResizeDialog : public CDialog, public CXTResize {
  DECLARE_DYNAMIC(CXTResizeDialog)
 public:
  CXTResizeDialog();
  explicit CXTResizeDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr, UINT nFlags = 0);
  BOOL OnInitDialog() override;
  // Restores the placement saved under the profile section, and saves it when the dialog closes.
  void AutoLoadPlacement(LPCTSTR pszProfile);
  void SavePlacement(LPCTSTR pszProfile);
  BOOL LoadPlacement(LPCTSTR pszProfile);
  CRect GetGripperRect() const;

 protected:
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
  afx_msg void OnPaint();
  afx_msg LRESULT OnNcHitTest(CPoint point);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()
  CString m_strProfile;
};
