// COptQuotePaneWnd: the option chain pane's call (id 9140) and put (id 9141) quote windows: a tick
// pane cut down to its quote table, following the contract the option pane hands it with 0x601.
// Its settings are its own (never stored in the page); the fonts follow the option pane's. The
// option pane creates it with new; like every pane it deletes itself when its window goes. UI
// thread only.
#pragma once
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/tick/CTickPaneWnd.h"
#include "miratholm/tick/CTickQuoteWnd.h"

// The quote table of an option quote window: over a value its cursor is the trade pane's order
// cursor when the main frame's trade pane takes that field, else the arrow; it has no hover.
class COptReportTickQuoteWnd : public CTickQuoteWnd {
  DECLARE_DYNCREATE(COptReportTickQuoteWnd)

 protected:
  afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hit, UINT message);
  afx_msg void OnMouseMove(UINT, CPoint) {}
  DECLARE_MESSAGE_MAP()
};

// The call window's and the put window's own kinds of it.
class CCallReportTickQuoteWnd : public COptReportTickQuoteWnd {
  DECLARE_DYNCREATE(CCallReportTickQuoteWnd)
};
class CPutReportTickQuoteWnd : public COptReportTickQuoteWnd {
  DECLARE_DYNCREATE(CPutReportTickQuoteWnd)
};

class COptQuotePaneWnd : public CTickPaneWnd {
  DECLARE_DYNAMIC(COptQuotePaneWnd)

 public:
  static constexpr UINT kCallId = 9140, kPutId = 9141;

  COptQuotePaneWnd();

  CTickModeData* GetTickModeData() override { return &m_modeData; }
  // Nothing of the window is stored in the page: a contract handed over or a font step leaves
  // the page unmodified.
  void MarkModified(int) override {}
  // The quote table alone, as the option's own kind of it.
  CRuntimeClass* GetChildWndClass(int kind) override;
  // The option pane's settings set: the window is not a pane of the page itself.
  CPaneModeSet* GetModeDataSet() override;
  void OnInitialUpdate() override;
  // The option pane's font size and faces; size 0 takes the system's default faces.
  void SetFontSettings(int size, const CString& textFace, const CString& digitFace);
  // The fixed shape of a detail window: one contract (list type 5), the quote table alone.
  void ResetTickModeData();
  // The main frame's commands of the symbol menu, forwarded to the owner frame.
  static constexpr UINT kFrameCmdFirst = 3501, kFrameCmdLast = 4000, kFrameCmdA = 6729, kFrameCmdB = 6730;
  static constexpr UINT kCmdAddToList = 6118, kCmdAddToListAlt = 6123;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // The option pane that made the window deletes its object after destroying it.
  void PostNcDestroy() override {}
  // Outside the title's symbol the option pane's menu; on it the contract's menu.
  afx_msg void OnContextMenu(CWnd* wnd, CPoint point);
  // A click on the title's symbol puts it into the frame's symbol box.
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
  afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hit, UINT message);
  DECLARE_MESSAGE_MAP()

 private:
  bool OnTitleSymbol(CPoint point);
  BOOL StartSymbolEntry(CPoint point);
  CString m_menuSymbol;
  void ApplyFontSettings();

  CTickModeData m_modeData;
  int m_fontSize = 0;
  CString m_textFace, m_digitFace;
};

// The call window (9140) and the put window (9141): the same window, each with its own kind of
// quote table.
class CCallQuotePaneWnd : public COptQuotePaneWnd {
  DECLARE_DYNCREATE(CCallQuotePaneWnd)

 public:
  CRuntimeClass* GetChildWndClass(int kind) override;
};

class CPutQuotePaneWnd : public COptQuotePaneWnd {
  DECLARE_DYNCREATE(CPutQuotePaneWnd)

 public:
  CRuntimeClass* GetChildWndClass(int kind) override;
};
