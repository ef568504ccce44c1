// CTickMatchStatisticsWnd: tick-window kind 37, an index's deals by market in one table: the
// volume, the deal count (in ten thousands) and the deal volume of the whole market, its stocks,
// its funds, its members by size and, for the two Taiwan exchanges, its warrants. Other symbols
// get a notice on screen. It reads the statistics of the bid/ask table window and has no
// buttons. UI thread only.
#pragma once
#include "miratholm/tick/child/CTickBATableWnd.h"

constexpr int kTickKindMatchStatistics = 37;

class CTickMatchStatisticsWnd : public CTickBATableWnd {
  DECLARE_DYNCREATE(CTickMatchStatisticsWnd)

 public:
  CTickMatchStatisticsWnd();

  // The text and value of a cell: column 63550 the quote fields, 63551 and 63552 the deal count
  // and volume of the row's market.
  int GetMatchStat(int columnId, int row, CString& text);
  // Rows the last paint drew (0 with the notice).
  int GetDrawnMatchRows() const { return m_nMatchRows; }

  void OnDraw(CDC* dc) override;
  void DrawBackground(CDC* dc, int scale) override;
  BOOL IsAvailable() override { return TRUE; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  DECLARE_MESSAGE_MAP()

 private:
  void DrawMatchStats(CDC* dc, const RECT& area);
  void DrawMatchCell(CDC* dc, const RECT& rc, const RECT& area, const CString& text);
  int MatchRows();
  int m_nMatchRows = 0;
};
