// CWnd: a window of the window system driven by a C++ object through its message map.
//
// Every window the object creates (Create/CreateEx) or takes over (Attach, SubclassWindow) is
// entered in the calling thread's permanent handle map; its messages arrive at AfxWndProc, go
// to WindowProc, then OnWndMsg, which cracks them for the ON_WM_ handlers of the message map
// (commands through OnCommand and OnCmdMsg, notifications through OnNotify), and whatever no
// handler takes goes to DefWindowProc: the window procedure the window had before (a
// subclassed control's own procedure) or the window system's default.
//
// Windows of classes registered through the framework (AfxRegisterWndClass, AfxRegisterClass,
// the default class of Create with a NULL class name) get every message from the first one on.
// Windows of other classes (the controls' "Button", "Edit" ...) are subclassed at their first
// message, so the object sees everything from WM_NCCREATE or WM_NCCALCSIZE on.
//
// FromHandle gives the object of a window; for a window no object drives it makes a temporary
// CWnd, owned by the thread and deleted when its message loop goes idle: do not keep it.
//
// Destruction: WM_NCDESTROY detaches the object and calls PostNcDestroy (which frames and views
// override to delete themselves). When the thread's main window is destroyed, WM_QUIT is posted.
//
// Members that need an object (GetSafeHwnd ...) must not be called through a NULL pointer: test
// the pointer first (a member call through NULL is undefined and the sanitizers stop on it).
#pragma once
#include "platform/mfc/CCmdTarget.h"
#include "platform/mfc/CCmdUI.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/CRect.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/AfxWinDefs.h"
#include "platform/user/user.h"

class CFrameWnd;
class CScrollBar;
class CMenu;
struct CCreateContext;
struct tagTOOLINFOA;

#ifndef afx_msg
#define afx_msg
#endif

// Flags of CWnd::m_nFlags.
#define WF_TOOLTIPS 0x0001
#define WF_TEMPHIDE 0x0002
#define WF_STAYDISABLED 0x0004
#define WF_MODALLOOP 0x0008
#define WF_CONTINUEMODAL 0x0010
#define WF_STAYACTIVE 0x0020
#define WF_NOPOPMSG 0x0040
#define WF_MODALDISABLE 0x0080
#define WF_KEEPMINIACTIVE 0x0200
#define WF_TRACKINGTOOLTIPS 0x0400

// Flags of RunModalLoop.
#define MLF_NOIDLEMSG 0x0001
#define MLF_NOKICKIDLE 0x0002
#define MLF_SHOWONIDLE 0x0004

// What WM_SIZEPARENT carries: control bars take their room out of rect.
struct AFX_SIZEPARENTPARAMS {
  HDWP hDWP;
  RECT rect;
  SIZE sizeTotal;
  BOOL bStretch;
};

class CWnd : public CCmdTarget {
  DECLARE_DYNCREATE(CWnd)
 public:
  HWND m_hWnd;

  // For SetWindowPos's pWndInsertAfter.
  static const CWnd wndTop;
  static const CWnd wndBottom;
  static const CWnd wndTopMost;
  static const CWnd wndNoTopMost;

  CWnd() noexcept;
  explicit CWnd(HWND hWnd) noexcept;
  // A window still attached is destroyed (its messages then reach this class's handlers only).
  ~CWnd() override;

  operator HWND() const noexcept { return m_hWnd; }
  HWND GetSafeHwnd() const noexcept { return m_hWnd; }
  BOOL operator==(const CWnd& wnd) const noexcept { return wnd.m_hWnd == m_hWnd; }
  BOOL operator!=(const CWnd& wnd) const noexcept { return wnd.m_hWnd != m_hWnd; }

  // ---- Handle maps ----
  static CWnd* PASCAL FromHandle(HWND hWnd);
  static CWnd* PASCAL FromHandlePermanent(HWND hWnd);
  static void PASCAL DeleteTempMap();
  BOOL Attach(HWND hWndNew);
  HWND Detach();
  // The object takes over an existing window: its messages come here first, then go to the
  // window's previous procedure.
  BOOL SubclassWindow(HWND hWnd);
  BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
  // Gives the window its previous procedure back and detaches it.
  HWND UnsubclassWindow();

  // ---- Creation ----
  // A child window (WS_CHILD is added); lpszClassName NULL uses the framework's window class.
  virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                      CWnd* pParentWnd, UINT nID, CCreateContext* pContext = nullptr);
  virtual BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x,
                        int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu,
                        LPVOID lpParam = nullptr);
  virtual BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                        const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam = nullptr);
  virtual BOOL DestroyWindow();
  // Adjusts the creation parameters; FALSE stops the creation (PostNcDestroy is then called).
  virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
  // Called after the window is gone and the object detached; the last thing the object sees.
  virtual void PostNcDestroy();
  // Called when the object takes a window over (SubclassWindow) or creates one.
  virtual void PreSubclassWindow();

  enum AdjustType { adjustBorder = 0, adjustOutside = 1 };
  // Client rectangle -> window rectangle for this window's styles.
  virtual void CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType = adjustBorder);

  // ---- Styles and identity ----
  DWORD GetStyle() const;
  DWORD GetExStyle() const;
  // Removes then adds style bits; nFlags (SWP_ flags) other than 0 also calls SetWindowPos so a
  // frame change takes effect. TRUE when the style changed.
  BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
  BOOL ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
  static BOOL PASCAL ModifyStyle(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags);
  static BOOL PASCAL ModifyStyleEx(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags);
  int GetDlgCtrlID() const;
  int SetDlgCtrlID(int nID);
  // The owner set with SetOwner, else the parent.
  CWnd* GetOwner() const;
  void SetOwner(CWnd* pOwnerWnd);

  // ---- Text and font ----
  void SetWindowText(LPCTSTR lpszString);
  int GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const;
  void GetWindowText(CString& rString) const;
  int GetWindowTextLength() const;
  void SetFont(CFont* pFont, BOOL bRedraw = TRUE);
  CFont* GetFont() const;

  // ---- Size and position ----
  BOOL IsIconic() const;
  BOOL IsZoomed() const;
  void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
  void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE);
  BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
  void BringWindowToTop();
  void GetWindowRect(LPRECT lpRect) const;
  void GetClientRect(LPRECT lpRect) const;
  BOOL GetWindowPlacement(WINDOWPLACEMENT* lpwndpl) const;
  BOOL SetWindowPlacement(const WINDOWPLACEMENT* lpwndpl);
  void ClientToScreen(LPPOINT lpPoint) const;
  void ClientToScreen(LPRECT lpRect) const;
  void ScreenToClient(LPPOINT lpPoint) const;
  void ScreenToClient(LPRECT lpRect) const;
  void MapWindowPoints(CWnd* pwndTo, LPPOINT lpPoint, UINT nCount) const;
  void MapWindowPoints(CWnd* pwndTo, LPRECT lpRect) const;
  // Centres the window over its owner (or pAlternateOwner, or the work area), kept on screen.
  void CenterWindow(CWnd* pAlternateOwner = nullptr);
  BOOL SetLayeredWindowAttributes(COLORREF crKey, BYTE bAlpha, DWORD dwFlags);

  // ---- Painting ----
  CDC* BeginPaint(LPPAINTSTRUCT lpPaint);
  void EndPaint(LPPAINTSTRUCT lpPaint);
  CDC* GetDC();
  CDC* GetDCEx(CRgn* prgnClip, DWORD flags);
  CDC* GetWindowDC();
  int ReleaseDC(CDC* pDC);
  void Print(CDC* pDC, DWORD dwFlags) const;
  void PrintClient(CDC* pDC, DWORD dwFlags) const;
  void UpdateWindow();
  void SetRedraw(BOOL bRedraw = TRUE);
  BOOL GetUpdateRect(LPRECT lpRect, BOOL bErase = FALSE);
  int GetUpdateRgn(CRgn* pRgn, BOOL bErase = FALSE);
  void Invalidate(BOOL bErase = TRUE);
  void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE);
  void InvalidateRgn(CRgn* pRgn, BOOL bErase = TRUE);
  void ValidateRect(LPCRECT lpRect);
  void ValidateRgn(CRgn* pRgn);
  BOOL ShowWindow(int nCmdShow);
  BOOL IsWindowVisible() const;
  void ShowOwnedPopups(BOOL bShow = TRUE);
  BOOL LockWindowUpdate();
  void UnlockWindowUpdate();
  BOOL RedrawWindow(LPCRECT lpRectUpdate = nullptr, CRgn* prgnUpdate = nullptr,
                    UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);

  // ---- Timers ----
  UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, void(CALLBACK* lpfnTimer)(HWND, UINT, UINT_PTR, DWORD) = nullptr);
  BOOL KillTimer(UINT_PTR nIDEvent);

  // ---- State, focus, capture ----
  BOOL IsWindowEnabled() const;
  BOOL EnableWindow(BOOL bEnable = TRUE);
  static CWnd* PASCAL GetActiveWindow();
  CWnd* SetActiveWindow();
  BOOL SetForegroundWindow();
  static CWnd* PASCAL GetForegroundWindow();
  static CWnd* PASCAL GetCapture();
  CWnd* SetCapture();
  static CWnd* PASCAL GetFocus();
  CWnd* SetFocus();
  static CWnd* PASCAL GetDesktopWindow();

  // ---- Dialog items ----
  CWnd* GetDlgItem(int nID) const;
  void GetDlgItem(int nID, HWND* phWnd) const;
  void CheckDlgButton(int nIDButton, UINT nCheck);
  void CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton);
  int GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton);
  UINT IsDlgButtonChecked(int nIDButton) const;
  // The item's text as a number: leading blanks skipped, an optional '-' when bSigned, digits
  // up to the first other character. *lpTrans is FALSE (and the answer 0) when there are no
  // digits, trailing characters other than blanks follow, or the number does not fit.
  UINT GetDlgItemInt(int nID, BOOL* lpTrans = nullptr, BOOL bSigned = TRUE) const;
  int GetDlgItemText(int nID, LPTSTR lpStr, int nMaxCount) const;
  int GetDlgItemText(int nID, CString& rString) const;
  LRESULT SendDlgItemMessage(int nID, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  void SetDlgItemInt(int nID, UINT nValue, BOOL bSigned = TRUE);
  void SetDlgItemText(int nID, LPCTSTR lpszString);

  // ---- Scrolling ----
  int GetScrollPos(int nBar) const;
  void GetScrollRange(int nBar, LPINT lpMinPos, LPINT lpMaxPos) const;
  void ScrollWindow(int xAmount, int yAmount, LPCRECT lpRect = nullptr, LPCRECT lpClipRect = nullptr);
  int SetScrollPos(int nBar, int nPos, BOOL bRedraw = TRUE);
  void SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw = TRUE);
  void ShowScrollBar(UINT nBar, BOOL bShow = TRUE);
  void EnableScrollBarCtrl(int nBar, BOOL bEnable = TRUE);
  // A scroll-bar control standing in for the window's own bar (views in splitters); NULL here.
  virtual CScrollBar* GetScrollBarCtrl(int nBar) const;
  int ScrollWindowEx(int dx, int dy, LPCRECT lpRectScroll, LPCRECT lpRectClip, CRgn* prgnUpdate,
                     LPRECT lpRectUpdate, UINT flags);
  BOOL SetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, BOOL bRedraw = TRUE);
  BOOL GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask = SIF_ALL);
  // The largest position the thumb can take: nMax - max(nPage - 1, 0).
  int GetScrollLimit(int nBar);
  BOOL EnableScrollBar(int nSBFlags, UINT nArrowFlags = ESB_ENABLE_BOTH);

  // ---- The window tree ----
  CWnd* ChildWindowFromPoint(POINT point) const;
  CWnd* ChildWindowFromPoint(POINT point, UINT nFlags) const;
  static CWnd* PASCAL FindWindow(LPCTSTR lpszClassName, LPCTSTR lpszWindowName);
  static CWnd* PASCAL FindWindowEx(HWND hwndParent, HWND hwndChildAfter, LPCTSTR lpszClass, LPCTSTR lpszWindow);
  CWnd* GetNextWindow(UINT nFlag = GW_HWNDNEXT) const;
  CWnd* GetTopWindow() const;
  CWnd* GetWindow(UINT nCmd) const;
  CWnd* GetLastActivePopup() const;
  BOOL IsChild(const CWnd* pWnd) const;
  CWnd* GetParent() const;
  CWnd* SetParent(CWnd* pWndNewParent);
  static CWnd* PASCAL WindowFromPoint(POINT point);
  // The nearest frame window above this one (only among parents).
  CFrameWnd* GetParentFrame() const;
  // The outermost frame window above this one (or this when it is a frame).
  CFrameWnd* GetTopLevelFrame() const;
  // The nearest parent or owner that is not a child window.
  CWnd* GetParentOwner() const;
  CWnd* GetTopLevelParent() const;
  CWnd* GetTopLevelOwner() const;
  // A sensible owner for a modal window: pParent's top-level window, else the main window.
  static CWnd* PASCAL GetSafeOwner(CWnd* pParent = nullptr, HWND* pWndTop = nullptr);
  // A descendant with the id, searched breadth first; bOnlyPerm: only windows with an object.
  CWnd* GetDescendantWindow(int nID, BOOL bOnlyPerm = FALSE) const;
  // Sends to every child (every descendant when bDeep) in z-order, parents before their
  // children; bOnlyPerm: only to windows with an object, through the object directly.
  void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL bDeep = TRUE,
                                BOOL bOnlyPerm = FALSE);
  BOOL IsTopParentActive() const;
  void ActivateTopParent();

  // ---- Messages ----
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  BOOL SendNotifyMessage(UINT message, WPARAM wParam, LPARAM lParam) const;
  // The message being handled by this thread's windows (for handlers that look at it).
  static const MSG* PASCAL GetCurrentMessage();
  // The current message handed to DefWindowProc.
  LRESULT Default();

  // ---- Alerts, clipboard, caret, icons, files ----
  BOOL FlashWindow(BOOL bInvert);
  int MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption = nullptr, UINT nType = MB_OK);
  BOOL OpenClipboard();
  void CreateCaret(CBitmap* pBitmap);
  void CreateSolidCaret(int nWidth, int nHeight);
  void CreateGrayCaret(int nWidth, int nHeight);
  static CPoint PASCAL GetCaretPos();
  static void PASCAL SetCaretPos(POINT point);
  void HideCaret();
  void ShowCaret();
  HICON SetIcon(HICON hIcon, BOOL bBigIcon);
  HICON GetIcon(BOOL bBigIcon) const;
  void DragAcceptFiles(BOOL bAccept = TRUE);

  // ---- Tool tips ----
  // With tool tips enabled, mouse messages of the window are relayed to the thread's tool-tip
  // control (installed by the controls library), which asks OnToolHitTest for the tool under
  // the pointer and the window for its text (TTN_NEEDTEXT).
  BOOL EnableToolTips(BOOL bEnable = TRUE);
  BOOL EnableTrackingToolTips(BOOL bEnable = TRUE);
  static void PASCAL CancelToolTips(BOOL bKeys = FALSE);
  void FilterToolTipMessage(MSG* pMsg);
  // The tool at point (client coordinates): its id, with *pTI filled; -1 for none. The default
  // finds the child window under the point.
  virtual INT_PTR OnToolHitTest(CPoint point, tagTOOLINFOA* pTI) const;

  // ---- Modal loops ----
  // Runs a message loop until EndModalLoop; WM_KICKIDLE goes to the window when the queue is
  // empty unless MLF_NOKICKIDLE. Returns the result given to EndModalLoop.
  int RunModalLoop(DWORD dwFlags = 0);
  virtual BOOL ContinueModal();
  virtual void EndModalLoop(int nResult);

  // ---- Command UI and layout ----
  // Updates every child control as a command-UI item of pTarget (see CCmdUI).
  void UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);
  enum RepositionFlags { reposDefault = 0, reposQuery = 1, reposExtra = 2, reposNoPosLeftOver = 0x8000 };
  // Lays the control bars with ids nIDFirst..nIDLast out along the client area (WM_SIZEPARENT)
  // and gives the rest to the child nIDLeftOver.
  void RepositionBars(UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver, UINT nFlag = reposDefault,
                      LPRECT lpRectParam = nullptr, LPCRECT lpRectClient = nullptr, BOOL bStretch = TRUE);

  // ---- Help ----
  virtual void WinHelp(DWORD_PTR dwData, UINT nCmd = 0x0001 /* HELP_CONTEXT */);

  // ---- Overridables ----
  virtual BOOL IsFrameWnd() const;
  virtual BOOL PreTranslateMessage(MSG* pMsg);
  // From pMsg->hwnd up through its parents (owners for pop-ups) to hWndStop: the first object
  // whose PreTranslateMessage answers TRUE takes the message.
  static BOOL PASCAL WalkPreTranslateTree(HWND hWndStop, MSG* pMsg);
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  // A message this window sent to its parent comes back here first; TRUE when the window (a
  // reflected handler) took it.
  virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  BOOL ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  static BOOL PASCAL ReflectLastMsg(HWND hWndChild, LRESULT* pResult = nullptr);
  BOOL SendChildNotifyLastMsg(LRESULT* pResult = nullptr);

  // The window procedure of every framework window.
  static LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);

  UINT m_nFlags;
  WNDPROC m_pfnSuper;  // the window's procedure before the framework took it over
  int m_nModalResult;
  HWND m_hWndOwner;    // owner set with SetOwner (control bars), else NULL

 protected:
  // ---- Message handlers: the default of each hands the message to Default() ----
  afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
  afx_msg void OnActivateApp(BOOL bActive, DWORD dwThreadID);
  afx_msg void OnCancelMode();
  afx_msg void OnCaptureChanged(CWnd* pWnd);
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnChildActivate();
  afx_msg void OnClose();
  afx_msg int OnCompareItem(int nIDCtl, LPCOMPAREITEMSTRUCT lpCompareItemStruct);
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint pos);
  afx_msg BOOL OnCopyData(CWnd* pWnd, COPYDATASTRUCT* pCopyDataStruct);
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  // The control's own reflected handler (ON_WM_CTLCOLOR_REFLECT) answers first.
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg void OnDeadChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnDeleteItem(int nIDCtl, LPDELETEITEMSTRUCT lpDeleteItemStruct);
  afx_msg void OnDestroy();
  afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
  afx_msg void OnDropFiles(HDROP hDropInfo);
  afx_msg void OnEnable(BOOL bEnable);
  afx_msg void OnEndSession(BOOL bEnding);
  afx_msg void OnEnterSizeMove();
  afx_msg void OnExitSizeMove();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
  afx_msg UINT OnGetDlgCode();
  afx_msg BOOL OnHelpInfo(HELPINFO* pHelpInfo);
  afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnIconEraseBkgnd(CDC* pDC);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnMButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnMButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnMButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd);
  afx_msg void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
  afx_msg void OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu);
  afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
  afx_msg void OnMouseHover(UINT nFlags, CPoint point);
  afx_msg void OnMouseHWheel(UINT nFlags, short zDelta, CPoint pt);
  afx_msg void OnMouseLeave();
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
  afx_msg void OnMove(int x, int y);
  afx_msg void OnMoving(UINT fwSide, LPRECT pRect);
  afx_msg BOOL OnNcActivate(BOOL bActive);
  afx_msg void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
  afx_msg BOOL OnNcCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnNcDestroy();
  afx_msg LRESULT OnNcHitTest(CPoint point);
  afx_msg void OnNcLButtonDblClk(UINT nHitTest, CPoint point);
  afx_msg void OnNcLButtonDown(UINT nHitTest, CPoint point);
  afx_msg void OnNcLButtonUp(UINT nHitTest, CPoint point);
  afx_msg void OnNcMButtonDown(UINT nHitTest, CPoint point);
  afx_msg void OnNcMButtonUp(UINT nHitTest, CPoint point);
  afx_msg void OnNcMouseHover(UINT nHitTest, CPoint point);
  afx_msg void OnNcMouseLeave();
  afx_msg void OnNcMouseMove(UINT nHitTest, CPoint point);
  afx_msg void OnNcPaint();
  afx_msg void OnNcRButtonDblClk(UINT nHitTest, CPoint point);
  afx_msg void OnNcRButtonDown(UINT nHitTest, CPoint point);
  afx_msg void OnNcRButtonUp(UINT nHitTest, CPoint point);
  afx_msg void OnPaint();
  afx_msg void OnParentNotify(UINT message, LPARAM lParam);
  afx_msg void OnPrintClient(CDC* pDC, UINT nFlags);
  afx_msg HCURSOR OnQueryDragIcon();
  afx_msg BOOL OnQueryEndSession();
  afx_msg void OnRButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnSettingChange(UINT uFlags, LPCTSTR lpszSection);
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnSizing(UINT fwSide, LPRECT pRect);
  afx_msg void OnStyleChanged(int nStyleType, LPSTYLESTRUCT lpStyleStruct);
  afx_msg void OnStyleChanging(int nStyleType, LPSTYLESTRUCT lpStyleStruct);
  afx_msg void OnSysChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnSysColorChange();
  afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
  afx_msg void OnSysDeadChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnSysKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnTimeChange();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnWindowPosChanged(WINDOWPOS* lpwndpos);
  afx_msg void OnWindowPosChanging(WINDOWPOS* lpwndpos);
  afx_msg void OnXButtonDblClk(UINT nFlags, UINT nButton, CPoint point);
  afx_msg void OnXButtonDown(UINT nFlags, UINT nButton, CPoint point);
  afx_msg void OnXButtonUp(UINT nFlags, UINT nButton, CPoint point);

  DECLARE_MESSAGE_MAP()

 private:
  friend struct AfxWndInternals;
};

// ---- Window classes ---------------------------------------------------------------------------

// The name of a window class with these attributes, registered on first use; the name stays
// valid for the life of the process. Windows of it are driven by the framework from their first
// message.
LPCTSTR AFXAPI AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor = nullptr, HBRUSH hbrBackground = nullptr,
                                   HICON hIcon = nullptr);
// Registers the class unless one of the name exists already (TRUE then too). A class whose
// procedure is DefWindowProc gets the framework's window procedure, which behaves the same for
// windows without an object.
BOOL AFXAPI AfxRegisterClass(WNDCLASS* lpWndClass);

// The window procedure of framework windows, and the call it makes for each message: the
// object's WindowProc with the message recorded as the thread's current one (for Default).
WNDPROC AFXAPI AfxGetAfxWndProc();
LRESULT AFXAPI AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);

// The class of the temporary objects FromHandle makes for windows of a window class (compared
// without case): a controls library registers CEdit for "Edit" and so on, so that casting
// GetDlgItem's answer to the control's class is sound. pClass must be dynamically creatable and
// derive from CWnd; unregistered window classes get a plain CWnd.
void AFXAPI AfxRegisterTempWndClass(LPCSTR lpszWndClass, CRuntimeClass* pClass);

// Temporary objects (FromHandle) are deleted at idle only while no lock is held.
void AFXAPI AfxLockTempMaps();
BOOL AFXAPI AfxUnlockTempMaps(BOOL bDeleteTemps = TRUE);

// right - left as creation wants it: wrapping, so that the default rectangle (CW_USEDEFAULT, 0)
// gives CW_USEDEFAULT for the size too.
inline int AfxRectExtent(LONG lo, LONG hi) noexcept { return (int)((uint32_t)hi - (uint32_t)lo); }

// Repositions a child in a layout pass (DeferWindowPos into lpLayout->hDWP, or at once when
// lpLayout is NULL); nothing happens when the rectangle is unchanged.
void AFXAPI AfxRepositionWindow(AFX_SIZEPARENTPARAMS* lpLayout, HWND hWnd, LPCRECT lpRect);
