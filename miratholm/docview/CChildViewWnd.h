// CChildViewWnd: the base of every window a document view (CgoxView) hosts: the page view's
// host, and the module views. The view creates one with new and gives itself as parent; the
// object deletes itself with its window. The view forwards printing, frame activation and keys
// to it through the virtual operations below; the base answers neutrally, translates the
// function keys and turns typed characters into symbol entry.
//
// UI thread only.
#pragma once
#include "platform/mfc/CWnd.h"

class CgoxDoc;
class CPrintInfo;

class CChildViewWnd : public CWnd {
  DECLARE_DYNCREATE(CChildViewWnd)
 public:
  CChildViewWnd();
  ~CChildViewWnd() override;

  // ---- What the hosting view calls ----
  virtual void OnInitialUpdate() {}
  // A web page's window that the view navigates in place while it made fewer than 500
  // navigations: how many it made (-1: no such window); Navigate loads the document's next
  // address into it.
  virtual int GetNavigateCount() const { return -1; }
  virtual BOOL Navigate(const CString& strUrl) { return FALSE; }
  virtual void OnPrint(CDC* pDC, int nKind, int nParam, CPrintInfo* pInfo) {}
  virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) {}
  virtual void OnEndPrinting() {}
  virtual BOOL CancelToolMode(int nCode) { return FALSE; }
  virtual BOOL BroadcastToPanes(int nValue) { return FALSE; }
  virtual void OnActivateFrame(BOOL bActive) {}
  virtual BOOL HandleQuickCode(int nCode) { return FALSE; }
  // A command the user typed in the frame's symbol box (the command prefix and its text) is
  // offered to the view first; TRUE when the view took it.
  virtual BOOL HandleTypedCommand(const CString& strText) { return FALSE; }
  virtual BOOL GetActiveSymbol(CString& strSymbol);
  virtual BOOL GetActiveList(CString& strList);
  // FALSE in views where typed characters must not open symbol entry.
  virtual BOOL AcceptsSymbolTyping() { return TRUE; }
  // Whether a symbol the user typed may go to this window (bApply: it is about to be sent);
  // only a web page's view answers, by whether the market data knows the symbol.
  virtual BOOL AcceptsTypedSymbol(const CString& strSymbol, BOOL bApply) { return FALSE; }
  // The document is being replaced or closed.
  virtual BOOL MarkClosing() { return TRUE; }
  virtual BOOL OnToolCommand(int nId) { return FALSE; }
  // The chart the frame's drawing tools and data inspector work on in this view; none here.
  virtual CWnd* GetToolChart() { return nullptr; }
  // What the view keeps of its own state in the document's history when the document moves on
  // (empty: nothing); the view finds it again in the pending record when it is shown anew.
  virtual CString GetViewState() { return CString(); }
  // The query a saved link of the view's document keeps in place of its address's (a view
  // whose user chose another symbol); FALSE: the address's own.
  virtual BOOL GetLinkQuery(CString& query) { return FALSE; }
  // The parameter a saved link keeps for the view (CUrlInfo's tag); FALSE: none.
  virtual BOOL GetLinkParam(CString& param) { return FALSE; }
  virtual BOOL OnKeyCommand(UINT vk) { return TranslateFuncKey(vk); }
  // The application's function keys (F2 back, F5, F6 full screen, F9, F12 home to the main
  // frame; Insert, keypad + and -, F7, F8, F10 to this window); FALSE for other keys.
  virtual BOOL TranslateFuncKey(UINT vk);
  // Posts WM_COMMAND (nId) to this window.
  virtual BOOL SendCommand(UINT nId);

  // ---- Queries ----
  CWnd* GetParentView() const;
  CgoxDoc* GetDocument() const;
  // The document's child frame belongs to its main frame's active desktop.
  BOOL IsOnActiveDesktop() const;

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  void PostNcDestroy() override;
  // Right clicks and keys stop page auto-play (F6 excepted) and, with the KeyBoardType system
  // parameter, pass the function-key table; typed characters start symbol entry.
  BOOL PreTranslateMessage(MSG* pMsg) override;

  // Data changed while the view was hidden: the data handlers set it, activation clears it.
  BYTE m_byFlag = 0;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  DECLARE_MESSAGE_MAP()
};

// Shows the window and places it without changing z-order or activation; FALSE for a NULL or
// windowless object.
BOOL ShowAndPlace(CWnd* pWnd, int x, int y, int cx, int cy);
RECT* SetRectFromSize(RECT* pRect, int cx, int cy);

// The main frame above a window: its top-level frame, when that is a main frame of desktops.
CWnd* FindOwnerFrame(CWnd* pWnd);
