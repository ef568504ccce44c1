// The fill list of a match-report pane: one row per fill, newest on top, under a header of the
// nine columns (the link to the account's page, time, order number, account, kind, symbol, side,
// price, quantity), coloured as the ticker colours its parts (a price at its limit on the limit's
// colour). The rows scroll by line or page with the flat scroll bar, the keys and the pane's
// wheel; each column is as wide as its sample text or its title, and what the list's width
// leaves over is shared out. UI thread only.
#pragma once
#include <string>
#include <vector>

#include "clientlibs/goxUI/CFlatScrollbar.h"
#include "miratholm/marquee/MatchReportMarquee.h"
#include "platform/mfc/CWnd.h"

class CDC;
class CFontRef;

// A row's link double-clicked in the fill list: the pane is sent 0x6bc (the bar's list sends
// 0x6c1 to the bar) with this in wParam and the message id in lParam.
inline constexpr UINT kMsgOpenReportRow = 0x6bc;
struct CMatchReportRowOpen {
  CString text;    // the fill's account
  int market = 0;  // its flag code (CMatchReportRecord::market): 1-3 stocks, 5 and 6 futures
};

// A push message of report lines as the message module keeps it: its branch and account, its
// line slots, the first slot and the number of slots an update filled, and the slots whose
// earlier, different line that update replaced.
struct CMatchReportLines {
  CString branch, account;
  std::vector<std::string> slots;
  int first = 0, count = 0;
  std::vector<int> replaced;
};

class CMatchReportGridWnd : public CWnd {
 public:
  static constexpr UINT kId = 9191, kScrollBarId = 9192;
  static constexpr int kScrollBarWidth = 16;
  // The link that opens the account's page comes first, the account after the order number.
  enum Column { kLink, kTime, kOrderNo, kAccount, kKind, kName, kSide, kPrice, kQty, kColumns };

  // A child of the pane, hidden until the pane shows its list.
  BOOL Create(CWnd* pParent, UINT nID);
  // Fonts of the pane's settings (not owned; style 0 the text face, 1 the digit face).
  void SetFonts(CFontRef* pText, CFontRef* pDigits) {
    m_pFonts[0] = pText;
    m_pFonts[1] = pDigits;
  }
  static constexpr int kMaxRows = 300;
  // The fills of report lines, each in its place by time (newest on top; among fills of the same
  // second the later arrival first); a fill sent again is listed once, and past kMaxRows the
  // oldest goes. The number taken.
  // strAccount: the account of the push the lines came in.
  int AddReports(const std::vector<std::string>& lines, const CString& strBranch, const CString& strAccount = CString());
  // The slot of a row that came as a push of no message slot (AddReports).
  static constexpr int kNoSlot = -1;
  // An update of a push message: the rows of its replaced slots go first (RemoveReplaced), then
  // the lines of the updated slots are taken as AddReports takes lines, each row naming its slot
  // (a fill already listed for the message's branch and account takes the slot's name). The
  // number of rows taken.
  int AddFromMessage(const CMatchReportLines& msg);
  // The rows of the message's branch and account made from one of its replaced slots are
  // removed (texts compared exactly); the order of the others stays. The number removed.
  int RemoveReplaced(const CMatchReportLines& msg);
  // The rows whose branch is one of the branches and whose push account is one of the accounts
  // (each tested by itself): removed with bRemove, else the only ones kept; the order stays. The
  // number of rows removed.
  int FilterAccounts(const std::vector<CString>& branches, const std::vector<CString>& accounts, BOOL bRemove);
  // The branches of the rows, each once.
  std::vector<CString> GetBranches() const;
  // Every row forgotten (the push-message module sends the day's reports again).
  void Rebuild();
  // Row and header heights and the column widths measured again (the fonts changed).
  void Relayout();
  void OnFontChanged() { Relayout(); }
  // The colour style changed: the scroll bar takes the new one.
  void OnColorSetChange();

  int GetRowCount() const { return static_cast<int>(m_rows.size()); }
  const CMatchReportRecord& GetRow(int nRow) const { return m_rows[static_cast<size_t>(nRow)]; }
  int GetTopRow() const { return m_nTop; }
  int GetRowHeight() const { return m_nRowHeight; }
  int GetHeaderHeight() const { return m_nHeaderHeight; }
  // 0 for a column the list's width leaves out: the quantity first, then the price, side, name,
  // kind and account; the link, time and order number always show.
  int GetColumnWidth(int nColumn) const { return m_widths[nColumn]; }
  // The row whose link is under the mouse (underlined), -1 for none.
  int GetHoverRow() const { return m_nHoverRow; }
  CString CellTextOf(int nRow, int nColumn) const { return CellText(GetRow(nRow), nColumn); }
  // Whole rows below the header.
  int GetVisibleRowCount() const;
  // The row at a client point (-1 over the header or below the rows).
  int RowAt(CPoint point) const;
  // The header and the rows shown, drawn into another DC at its origin.
  void PrintTo(CDC* pDC, int nScale);

  static CString ColumnTitle(int nColumn);
  // The link column's text.
  static CString LinkText();
  CFlatScrollbar& GetScrollBar() { return m_scrollBar; }

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnMouseLeave();
  // Always the arrow: the link is marked by its underline, not by the cursor.
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  DECLARE_MESSAGE_MAP()

  // The message a double-clicked link sends to the parent.
  virtual UINT OpenRowMessage() const { return kMsgOpenReportRow; }
  void DrawAll(CDC* pDC, const CRect& rc);
  // The columns shown in the client width, from their natural widths: columns that do not fit
  // are left out, the spare width shared among those shown (the quantity takes what is left of
  // the share).
  void FitColumns();
  // Whether a client point lies on the link text of a row's first cell.
  bool OnLink(CPoint point, int* pRow) const;
  int LinkTextWidth() const;
  void SetHoverRow(int nRow);
  void ScrollTo(int nTop);
  void UpdateScrollBar();
  // The flat bar at the right edge while the rows run past the visible lines, else hidden.
  void LayoutScrollBar();
  CString CellText(const CMatchReportRecord& r, int nColumn) const;
  // The record's row, or -1 when it is a fill already listed or older than a full list's last.
  int InsertRecord(CMatchReportRecord r);
  // The record at a row of its own choosing (a second leg under its first); -1 for a fill
  // already listed.
  int InsertRecordAt(CMatchReportRecord r, int at);

  std::vector<CMatchReportRecord> m_rows;
  CFlatScrollbar m_scrollBar;
  CFontRef* m_pFonts[2] = {};
  int m_widths[kColumns] = {};
  int m_natural[kColumns] = {};
  int m_nHoverRow = -1;
  bool m_bTracking = false;
  int m_nRowHeight = 18;
  int m_nHeaderHeight = 20;
  int m_nTop = 0;
};
