// CTANewsListWnd: the headline list a K-line chart shows in its last area when the settings show
// the news slot, an owner-drawn grid of three fixed columns without a header. It lists the
// headlines of the chart's symbol over the days its visible bars cover, one a row (a selection
// marker, MM/DD HH:MM and the title): the news providers' live headlines, then the stock news of
// the earlier days; the wheel and the arrow keys move through the rows, a click on a
// headline's time or title (or Enter) opens its article in the main frame's news window. The row
// under the mouse is underlined; every press goes on to the chart, which selects the news area.
// UI thread only.
#pragma once
#include <functional>
#include <memory>

#include "miratholm/common/controls/CGridWnd.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/CWnd.h"

class CStockNews;
class CKChartModeData;
class CNewsHeadlineList;
struct StockNewsHeadline;
struct NEWS_NOTICE;

class CTANewsListWnd : public CGridWnd {
 public:
  CTANewsListWnd();
  ~CTANewsListWnd() override;

  void SetModeData(CKChartModeData* settings) {
    m_settings = settings;
    MeasureRowHeight();
  }
  // The text height of the rows: that of "國" in the pane's text font, measured again when the
  // font changes (nothing is measured without settings, a text font or a window).
  void MeasureRowHeight();
  // The marker, time and title columns, once, when the panel has made the list; the list's tips
  // start with them.
  void AddColumns();
  // The marker as wide as ">>" (the grid's least width in the second full-screen mode), the time
  // as "00/00 00:00" and one more character, the title the rest of the width.
  void UpdateColumnWidths();
  // The headlines of symbol over the days days ending on date (yyyymmdd) by mode: 0 the news
  // providers' live headlines alone, 1 the stock news alone, 2 the live headlines for the days
  // the news cache holds, newest first, then the stock news of the earlier days. In mode 2 the
  // reload flags say which of the two are read again (the other is kept). TRUE when headlines
  // were read anew (a list read again and found the same keeps what it showed and answers FALSE).
  BOOL SetQuery(const CString& symbol, const CString& date, int days, int mode = 2, BOOL reloadProvider = TRUE,
                BOOL reloadStock = TRUE);
  const CString& GetQueryDate() const { return m_date; }
  int GetQueryDays() const { return m_days; }
  int GetMode() const { return m_mode; }
  // A provider's new headline (notice of a news notification) joins the live rows when it is the
  // list's symbol's and within its days (the selected headline stays selected); TRUE when it was
  // added.
  BOOL OnNewsNotice(const NEWS_NOTICE* notice);
  int GetLiveCount() const;
  // The providers' headlines of the live days read again (a provider joined the news list): the
  // list returns to its top; TRUE when their number changed, the selected headline then found
  // again wherever it now is.
  BOOL ReloadLive();
  // The news notification of the list's symbol reads the headlines again: the list returns to
  // its top, the selected headline stays selected wherever it now is.
  BOOL Reload();
  void ClearData();
  int GetItemCount() const;
  // A stock-news row (the rows after the live ones); FALSE for a live row.
  BOOL GetItem(int i, StockNewsHeadline* out) const;
  // "MM/DD HH:MM" and the title of item i (trailing blanks removed); FALSE past the items.
  BOOL GetItemTexts(int i, CString* time, CString* title) const;
  int GetTopItem() const { return m_nTop; }
  int GetSelectedItem() const { return m_nSelected; }
  int GetRowHeight() override { return RowHeight(); }
  int GetFontHeight() override { return TextFontHeight(); }
  void RecalcColumns() override;
  void DrawBackground(CDC* dc, const RECT* area) override;
  void DrawRow(int row, const RECT* rowRect, CDC* dc) override;
  void DrawCell(int row, int col, const RECT* cell, CDC* dc) override;
  int GetVisibleRows() const;
  // kind 0 line up, 1 line down, 2 page up, 3 page down, 4 to the row at position, 5 previous
  // item, 6 next item.
  void ScrollBy(int kind, int position = 0);
  // Whether the rows do not all fit the list's height (a scroll bar is wanted beside it).
  BOOL NeedsScrollBar() const;
  // Told after every scroll, by the keys and the wheel too (the chart moves its scroll bar).
  std::function<void()> onScrolled;
  const CString& GetSymbol() const { return m_symbol; }
  // The selected headline's article, shown by the main frame; FALSE without one.
  BOOL OpenSelected();

  // The visible row and column (1 the time, 2 the title) of a client point on a drawn headline's
  // cell: the time's whole cell, the title's text (its whole cell when the text is cut). FALSE
  // elsewhere, past the whole rows shown and from row kMaxHitRows on.
  BOOL HitTest(POINT pt, int* row, int* column) const;
  int GetHoverRow() const { return m_nHoverRow; }
  static constexpr int kMaxHitRows = 100;
  static constexpr UINT_PTR kHoverTimer = 9095;
  INT_PTR OnToolHitTest(CPoint point, tagTOOLINFOA* pTI) const override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnLButtonDown(UINT flags, CPoint pt);
  afx_msg void OnRButtonDown(UINT flags, CPoint pt);
  afx_msg void OnMouseMove(UINT flags, CPoint pt);
  afx_msg void OnTimer(UINT_PTR id);
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint pt);
  afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
  DECLARE_MESSAGE_MAP()

 private:
  CKChartModeData* m_settings = nullptr;
  void LoadLive();
  // Mode 2's days: the stock news up to the day before the news cache's first day, the live
  // headlines from there to the query's day (all live when the cache reaches back far enough).
  void SplitRange(CString* stockDate, int* stockDays);
  // The stock news of the days ending on date; FALSE when the list read is the one held (and not
  // forced) or the read failed (the held one is then dropped as well).
  BOOL LoadStockNews(const CString& date, int days, bool forced);
  // The live headlines of the provider days; FALSE when their number did not change (not forced).
  BOOL LoadProviderNews(bool forced);
  std::unique_ptr<CStockNews> m_news;
  std::unique_ptr<CNewsHeadlineList> m_live;
  CString m_liveFrom, m_liveTo;  // yyyymmdd, the days of the live rows
  CString m_symbol, m_date;
  int m_days = 0;
  int m_mode = 2;
  int m_nTop = 0, m_nSelected = 0;
  int m_nHoverRow = -1, m_nHoverCol = -1;
  RECT m_hit[3][kMaxHitRows] = {};  // the cells' clickable rectangles as last drawn (column 0 none)
  CString m_tipText;
  void InvalidateListRow(int row);
  // The rows' content moved up by `moved` rows (down when negative) with a window scroll: the
  // rows it uncovers, the hover underline's rows and the part row under the last are redrawn.
  void ScrollRowsBy(int moved);
  int RowHeight() const;
  int TextFontHeight() const;  // the settings' text font height, 12 without settings
  // What identifies the selected headline across a reload (empty while the newest is selected),
  // and the selection found again by it.
  CString SelectedKey() const;
  void RestoreSelection(const CString& key);
  // The press goes on to the chart window (the panel's parent) as a left press at the same point.
  void ForwardPress(UINT flags, CPoint pt);
};
