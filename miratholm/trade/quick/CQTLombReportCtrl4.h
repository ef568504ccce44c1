// The grid of the quick-trade price ladder: a report control of ladder rows (CQuickTradeRec3)
// inside the ladder window, which decides what the rows show and what a click means. The grid
// draws the rows at a fixed height (the last visible one is the totals row; while centring the
// ends of the list stay pinned at the ends of the view), marks the cell under the pointer (or,
// in spread mode, the cells a click there would order at), shows a clicked cell pressed for half
// a second, and tells its parent what the user did: NM_CLICK, NM_DBLCLK, NM_RCLICK, NM_RDBLCLK
// and the cell-button notification (1376) for the rows, message 1685 for the footer's buttons,
// 1686 when the rows scrolled or the hand left them, WM_KEYDOWN for every key. Its footer holds
// two rows of order buttons and the price box.
//
// UI thread only.
#pragma once
#include <vector>

#include "miratholm/trade/grid/CLombRepPaintMgr.h"
#include "miratholm/trade/grid/CLombReportCtrl.h"
#include "platform/mfc/CButton.h"
#include "platform/mfc/CEdit.h"

class CQTReportItemText;
class CLombOptionalButtonsItem;

// Messages of the grid to the ladder window.
constexpr UINT kMsgLadderFooter = 1685;     // wParam: the footer button's id
constexpr UINT kMsgLadderRefresh = 1686;    // the rows scrolled, or the pointer and buttons left them
constexpr UINT kMsgLadderFocusLost = 1688;  // the grid lost the keyboard focus

// The ladder's painter: the trade grids' look, with a footer two rows high.
class CQTLombRepPaintMgr4 : public CLombRepPaintMgr {
  DECLARE_DYNCREATE(CQTLombRepPaintMgr4)
 public:
  int GetFooterHeight(CXTPReportControl*, CDC*, int) override { return m_nFooterHeight; }
  int m_nFooterHeight = 44;
};

class CQTLombReportCtrl4 : public CLombReportCtrl {
 public:
  enum : int { kColumns = 7, kIdGrid = 6950, kFooterRows = 2, kPinMinRows = 12 };
  // The footer: first row cancel the buys, buy at the market, the centre button, sell at the
  // market, cancel the sells; second row buy at the best bid, buy at the best ask, buy at the
  // typed price, the price box, sell at the typed price, sell at the best ask, sell at the best
  // bid.
  enum : UINT {
    kIdCancelBuys = 25100,
    kIdMarketBuy = 25101,
    kIdMarketSell = 25104,
    kIdCancelSells = 25105,
    kIdBuyTyped = 25106,
    kIdSellTyped = 25107,
    kIdPriceBox = 25108,
    kIdCentre = 25109,
    kIdBuyBid = 25110,
    kIdBuyAsk = 25111,
    kIdSellBid = 25112,
    kIdSellAsk = 25113,
  };
  // Which ends of the list stay in view while centring: none, the highest and lowest prices
  // (kPinPrices), or also the market rows above and below them (kPinMarketRows).
  enum : int { kPinNone = 0, kPinPrices = 1, kPinMarketRows = 2 };

  CQTLombReportCtrl4();
  ~CQTLombReportCtrl4() override;
  BOOL CreateLadder(CWnd* pParent, UINT nId = kIdGrid);

  // The settings the ladder window hands down.
  void SetDblClk(BOOL bOn) { m_bDblClk = bOn; }
  BOOL GetDblClk() const { return m_bDblClk; }
  void SetRBtnDel(BOOL bOn) { m_bRBtnDel = bOn; }
  BOOL GetRBtnDel() const { return m_bRBtnDel; }
  void SetSpread(BOOL bOn, int nPt, int nNum);
  void SetRowHeight(int nHeight);
  int GetRowHeight() const { return m_nRowHeight; }
  void SetPinnedEnds(int nMode) { m_nPin = nMode; }
  // The centre button shows pressed while centring is on.
  void SetCentreButtonState(BOOL bPressed);
  BOOL GetCentreButtonState() const { return m_bCentre; }
  // The market buttons' captions: a stock's under the simulated trade service names its own.
  void UpdateMarketCaptions(BOOL bStock);
  void LayoutFooterButtons();
  // Forgets the flashing, hovered and spread-marked cells (the rows are about to go).
  void ResetClickState();
  CEdit& PriceBox() { return m_priceBox; }

  // The columns' widths for a client width: the base widths (38, 52, 52, 61, 52, 52, 38), each
  // wider or narrower by a seventh of the difference, the price column by the remainder too.
  static void FitColumns(int width, int widths[kColumns]);
  // A typed price: blanks around it, digits and one point; FALSE otherwise.
  static BOOL ParsePriceText(const CString& text, double* out);

  // Rows and places. A place is a visible position from the top of the rows (the last one is
  // the totals row); the record shown there is its row.
  int GetRowCount() const { return GetRows()->GetCount(); }
  int GetPlaces() const;
  int RowAtPlace(int nPlace) const;
  // The record the totals are written into (-1 without rows).
  int GetTotalsRow() const;
  BOOL IsTotalsRow(int nRow) const { return nRow >= 0 && nRow == GetTotalsRow(); }
  // The cell's rectangle in the grid's client area; empty when the row is not shown (row -1:
  // the totals row).
  CRect GetCellRect(int nRow, int nCol) const;
  BOOL HitCell(CPoint pt, int* pRow, int* pCol) const;
  CQTReportItemText* TextCell(int nRow, int nCol) const;
  CLombOptionalButtonsItem* ButtonCell(int nRow, int nCol) const;

  // The pointer is over the rows or a button pressed on them is still held.
  BOOL IsHeld() const { return m_bPointerIn || m_bButtonDown; }
  // The click or double click being told landed on the cell pressed, with the rows where they
  // were and that row still at the price it had.
  BOOL IsClickOnPressedCell() const { return m_bClickOnPressed; }
  // The flashing look of a clicked cell (with spread orders the spread's cells too).
  void FlashCell(int nRow, int nCol);
  void FlashSpread(int nRow, int nCol);

 protected:
  CXTPReportRow* CreateRow() override;
  CXTPReportRow* RowAtPoint(CPoint pt, CRect* pRowRect) const override;
  BOOL OnFocusChanging(CXTPReportRow*) override { return FALSE; }
  void OnDraw(CDC* pDC) override;
  void DrawRows(CDC* pDC, CRect& rcClient) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg LRESULT OnSetFontMsg(WPARAM wParam, LPARAM lParam);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnMouseLeave();
  afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
  afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnRButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnCaptureChanged(CWnd* pWnd);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnChar(UINT, UINT, UINT) {}
  afx_msg UINT OnGetDlgCode() { return DLGC_WANTARROWS; }
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnTimer(UINT_PTR nId);
  DECLARE_MESSAGE_MAP()

 private:
  struct Place {
    int row;
    CRect rc;
  };
  std::vector<Place> LayoutPlaces() const;
  void RecalcLayout();
  // Whether the row has a price of its own (not a market row, not the empty last row).
  BOOL IsPricedRow(int nRow) const;
  void SetHover(int nRow, int nCol);
  void HighlightSpread(int nRow, int nCol);
  void ClearSpreadHighlight();
  // The rows a spread from (row, col) covers.
  std::vector<int> SpreadRows(int nRow, int nCol) const;
  // A press at pt: remembers the cell, the top row and the row's price.
  void RememberPress(CPoint pt);
  BOOL PressMatches(CPoint pt) const;
  void SendCellsMark(int nRow, UINT nFlag, CPoint pt);
  void TellParent(UINT nMessage, WPARAM wParam = 0);
  void TrackPointer(CPoint pt);

  BOOL m_bDblClk = TRUE, m_bRBtnDel = FALSE, m_bSpreadOrder = FALSE;
  int m_nSpreadPt = 1, m_nSpreadNum = 3;
  int m_nRowHeight = 22;
  int m_nPin = kPinNone;
  BOOL m_bCentre = FALSE;
  CButton m_footer[5];
  CButton m_orders[6];
  CEdit m_priceBox;
  int m_nHoverRow = -1, m_nHoverCol = -1;
  std::vector<std::pair<int, int>> m_spread;  // the cells the spread marks (row, column)
  struct Flash {
    int row, col;
    ULONGLONG since;
  };
  std::vector<Flash> m_flash;
  int m_nPressRow = -1, m_nPressCol = -1, m_nPressTop = -1;
  long long m_nPressPrice = 0;
  CXTPReportRecord* m_pPressRecord = nullptr;
  BOOL m_bClickOnPressed = FALSE;
  BOOL m_bRightCaptured = FALSE;
  BOOL m_bPointerIn = FALSE, m_bButtonDown = FALSE, m_bTracking = FALSE;
};
