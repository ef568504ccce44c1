// CTickNewsWnd: tick-window kind 9, the news headlines of the pane's symbol over the last 31
// days, newest first: the live headlines the stock manager's news cage holds for the current
// days, then the older ones of the quote library's stock-news history, in three columns (a
// marker, "MM/DD HH:MM" and the title) of its headline grid (CTickNewsHeadlineGrid.h) under a
// flat scroll bar. A click or Enter opens the story in the main frame's article window; the news
// notifications rebuild the rows, and the grid finds its selected and first headlines again.
// UI thread only.
#pragma once
#include <memory>
#include <vector>

#include "clientlibs/HalpProxy/HalpNews.h"
#include "clientlibs/goxUI/CFlatScrollbar.h"
#include "miratholm/tick/CTickChildWnd.h"
#include "platform/mfc/CStringArray.h"

class CNewsHeadlineList;
class CNewsSourceList;
class CStockNews;
class CTickNewsHeadlineGridWnd;

constexpr int kTickKindNews = 9;

// The date ranges of the two sources: the live news from liveFrom to liveTo, the history of
// historyDays days before historyFrom (none when historyDays is 0).
struct TickNewsDates {
  CString newsDate = "0";
  CString historyFrom;
  int historyDays = 31;
  CString liveFrom, liveTo;
};
// The ranges for the newest date D (yyyymmdd) and the first date F of the live news (D when
// unknown): the live news covers F..D and the history the rest of the 31 days before F.
TickNewsDates AdjustTickNewsDates(const CString& newest, const CString& firstLive);
// The day before a yyyymmdd date; a text that is not such a date comes back unchanged.
CString TickNewsDayBefore(const CString& date);

class CTickNewsWnd : public CTickChildWnd {
  DECLARE_DYNCREATE(CTickNewsWnd)

 public:
  struct Row {
    NewsHeader header;
    BOOL history = FALSE;
    CString time;
    CString title;
  };

  CTickNewsWnd();
  ~CTickNewsWnd() override;

  // Every step again: dates, both sources, rows, scroll bar.
  void Reload();
  const std::vector<Row>& GetRows() const { return m_rows; }
  const TickNewsDates& GetDates() const { return m_dates; }
  int GetTopRow() const;
  int GetSelectedRow() const;
  int GetVisibleRows();
  CTickNewsHeadlineGridWnd* GetGrid() const { return m_grid.get(); }
  // Opens row i in the main frame's article window; FALSE past the rows or without a frame.
  BOOL OpenRow(int i);

  // ---- CTickChildWnd ----
  void OnDraw(CDC* dc) override;
  void OnSymbolChanged() override;
  void OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL mine) override;
  void OnSettingsChanged() override;
  void OnColorSchemeChanged() override;
  void OnShowChanged(BOOL show) override;
  void RedrawNow() override;
  void DrawBackground(CDC* dc, int scale) override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
  afx_msg void OnLButtonDown(UINT flags, CPoint pt);
  afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint pt);
  DECLARE_MESSAGE_MAP()
  // The grid and the scroll bar over a client area of cx by cy; the grid's width comes back.
  virtual int LayoutGrid(int cx, int cy);
  // The marker, date-time and title columns for a grid width (-1: the client width).
  virtual void SetColumnWidths(int width);

 private:
  void ReloadNewsDates();
  // Rebuilds the rows from the sources, querying either again as asked.
  void BuildRows(BOOL requeryLive, BOOL requeryHistory);
  // Asks the quote library for the history of the current range again (none when it covers no
  // day or the request fails).
  void RequestHistory();
  // A pushed headline the live query takes goes to the top of the rows.
  void OnPushedHeadline(const NEWS_NOTICE* notice);
  void LayoutControls();
  void UpdateScrollBar();
  void Command(int cmd, int pos = 0);
  void Repaint();

  CFlatScrollbar m_scroll;
  std::unique_ptr<CNewsHeadlineList> m_live;
  // The filter and the symbol's news codes of the last live query: a pushed headline is taken
  // by the same rules.
  std::unique_ptr<CNewsSourceList> m_liveFilter;
  CStringArray m_liveCodes;
  std::unique_ptr<CStockNews> m_history;
  std::vector<Row> m_rows;
  TickNewsDates m_dates;
  std::unique_ptr<CTickNewsHeadlineGridWnd> m_grid;
  CString m_symbolId;
  BOOL m_bScroll = FALSE;
};
