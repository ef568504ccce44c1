// CTickNewsHeadlineGridWnd: the headline grid inside the tick pane's news window. One line per
// headline of the window's rows (a ">>" marker on the selected one, "MM/DD HH:MM" and the
// title), striped lines, the headline under the mouse lit and underlined, its date, time and
// title as the tool tip; a click selects and opens the headline. The rows stay the news
// window's: the grid reads them and keeps only the indexes of the selected and first lines and
// copies of those two headlines, so a rebuilt list can find them again. UI thread only.
#pragma once
#include <vector>

#include "miratholm/common/controls/CGridWnd.h"
#include "miratholm/tick/child/CTickNewsWnd.h"

// Navigation commands of the grid (DoCommand).
enum TickNewsCommand {
  kNewsUp = 1, kNewsDown = 2, kNewsPageUp = 3, kNewsPageDown = 4, kNewsScrollPageUp = 5,
  kNewsScrollPageDown = 6, kNewsScrollLineUp = 7, kNewsScrollLineDown = 8, kNewsScrollTo = 9,
  kNewsHome = 11, kNewsEnd = 12, kNewsOpen = 13
};
// Command cmd (pos for kNewsScrollTo) on n headlines with v visible lines, selection *s and first
// line *t. Returns 1 when only the lines of the old and new selection need painting, 2 when the
// view moved, 0 when nothing changed.
int TickNewsNavigate(int cmd, int pos, int n, int v, int* s, int* t);
// "--/-- --:-- " filled from the headline's month, day, hour and minute digits, then the title
// without trailing blanks; at most 79 characters.
CString TickNewsTipText(const CTickNewsWnd::Row& row);

class CTickNewsHeadlineGridWnd : public CGridWnd {
 public:
  static constexpr UINT kGridId = 9100;
  static constexpr UINT kHoverTimer = 9084;

  explicit CTickNewsHeadlineGridWnd(CTickNewsWnd* news) : m_pNews(news) {
    ShowHeader(FALSE);
    EnableColumnResize(FALSE);
  }

  BOOL CreateGrid();
  // Marker, date-time and title widths (each at least 10), laid out at once.
  void SetColumnWidths(const int widths[3]);
  BOOL DoCommand(int cmd, int pos = 0);
  int GetSelectedRow() const { return m_nSel; }
  void SetSelectedRow(int s);
  int GetTopRow() const { return m_nTop; }
  void SetTopRow(int t);
  int GetHoverRow() const { return m_nHover; }
  // After the rows were rebuilt: the stored selected and first headlines' new indexes (0 when
  // gone; a zero index stays 0).
  void Relocate();
  void Reset();
  // Row height again, first line clamped, links emptied, repaint.
  void Refresh();
  void ResetLinks();
  // The headline whose drawn link (any column) holds pt, or -1.
  int HitTestLink(CPoint pt) const;
  // Selects and opens headline h in the main frame's article window.
  BOOL OpenHeadline(int h);

  BOOL PreTranslateMessage(MSG* pMsg) override;
  INT_PTR OnToolHitTest(CPoint point, tagTOOLINFOA* pTI) const override;
  void DrawBackground(CDC* dc, const RECT* area) override;
  int GetFontHeight() override;
  void DrawRow(int row, const RECT* rowRect, CDC* dc) override;
  void DrawCell(int row, int col, const RECT* cell, CDC* dc) override;
  int GetRowHeight() override { return CGridWnd::GetRowHeight() + 2; }

 protected:
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnDestroy();
  afx_msg void OnMouseMove(UINT flags, CPoint pt);
  afx_msg void OnLButtonDown(UINT flags, CPoint pt);
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  DECLARE_MESSAGE_MAP()

 private:
  int Count() const;
  int Visible();
  void MeasureRowHeight();
  void InvalidateLine(int h);
  void SetHover(int h);
  void StoreRecords();

  CTickNewsWnd* m_pNews;
  int m_nSel = 0;
  int m_nTop = 0;
  int m_nHover = -1;
  CTickNewsWnd::Row m_selRecord{}, m_topRecord{};
  BOOL m_bSelRecord = FALSE, m_bTopRecord = FALSE;
  std::vector<CRect> m_links[3];
};
