// What the news windows share: the stock manager's news cache as the windows reach it, the
// conversion of a headline for the main frame's article window, the MM/DD HH:MM text, the
// keyboard and scroll-bar navigation of a headline list, and the owner-drawn headline grid of
// the news pane's list and of the news bar (a time column and a title column, striped rows, the
// headline under the mouse underlined, its time and title as the tool tip). UI thread only.
#pragma once
#include <functional>
#include <vector>

#include "clientlibs/HalpProxy/HalpNews.h"
#include "miratholm/common/controls/CGridWnd.h"
#include "miratholm/quote/news/CNewsHeadlineList.h"

class CFontRef;
class CColorScheme;

// A new empty list bound to the stock manager's news cage; FALSE (out unchanged) without one.
BOOL NewsCreateList(CNewsHeadlineList** out);
// The providers the login may use and all categories; FALSE without a news cage.
BOOL NewsFillSources(CNewsSourceList* out);
// The stock manager's relation 5 of a symbol as the headline lists' relation look-up.
void InstallNewsRelations();
// The header as the main frame's article window takes it (156 bytes, no buffers).
NewsHeader NewsToArticleHeader(const NEWS_HEADER& h);
// "MM/DD HH:MM" ("--" where the header has no digits).
CString NewsTimeText(const NEWS_HEADER& h);
// The symbol links line of a comma-separated symbol text (the known symbols only).
CString NewsSymbolLinks(const CString& symbols);
// Asks the main frame that owns the window to open an address through the program's dispatch.
using NewsUrlOpener = std::function<BOOL(CWnd* from, const CString& url)>;
void SetNewsUrlOpener(NewsUrlOpener opener);
BOOL NewsOpenUrl(CWnd* from, const CString& url);

// The codes of a headline list's navigation: keys (1 up, 2 down, 5 page up, 6 page down), the
// scroll bar (3 page up, 4 page down, 7 line up, 8 line down, 9 thumb at pos) and 11 the newest.
// s the selected index, t the top index, n headlines, v visible rows. TRUE when s changed.
BOOL NewsNavigate(int code, int pos, int n, int v, int* s, int* t);

class CNewsHeadlineGrid : public CGridWnd {
 public:
  static constexpr UINT kHoverTimer = 9083;
  struct Host {
    std::function<CNewsHeadlineList*()> list;
    std::function<CFontRef*()> font;
    std::function<void(int index)> clicked;    // a row with a headline was clicked
    std::function<void(int index)> dblclicked;
    BOOL stripeByItem = TRUE;  // the entry's stripe flag (else by the index's parity)
    BOOL marker = FALSE;       // ">>" on the selected row in column 0
    // A row's band (clicks, tool tips) runs over the time and title columns only; else over
    // every column.
    BOOL bandFromTime = FALSE;
  };
  CNewsHeadlineGrid();
  void SetHost(Host host) { m_host = std::move(host); }

  BOOL CreateGrid(CWnd* parent, UINT id);
  // The three fixed columns for the width (marker, time, title).
  void SetupColumns(int cx);
  void SetColumnWidths(int cx);
  void MeasureRowHeight();

  int GetSelection() const { return m_nSel; }
  int GetTopIndex() const { return m_nTop; }
  void SetSelection(int s);
  void SetTopIndex(int t);
  BOOL Navigate(int code, int pos = 0);
  // A scroll bar's request (SB_LINEUP .. SB_THUMBTRACK, pos for the thumb) as a move of the list.
  void ScrollByBar(UINT code, UINT pos);
  // Draws every row into dc where the grid stands in its parent window, at the print scale.
  void PrintInParent(CDC* dc, int scale);
  // The remembered headers re-found in a new list: a non-zero selection or top follows its
  // headline (0 when gone). TRUE when either moved.
  BOOL Reanchor();
  void Reset();
  void ClearStoredHeaders();
  void KeepSelectionVisible(int cy);
  void SetFocusFlag(BOOL on);
  const NEWS_HEADER& GetSelectedHeader() const { return m_selHeader; }
  int GetHotRow() const { return m_nHot; }
  int HitTestLink(CPoint pt) const;
  int HitTestRow(CPoint pt);
  CString ToolTipText(int index) const;

  BOOL PreTranslateMessage(MSG* pMsg) override;
  INT_PTR OnToolHitTest(CPoint point, tagTOOLINFOA* pTI) const override;
  void DrawBackground(CDC* dc, const RECT* area) override;
  int GetFontHeight() override;
  void DrawRow(int row, const RECT* rowRect, CDC* dc) override;
  void DrawCell(int row, int col, const RECT* cell, CDC* dc) override;
  int GetRowHeight() override { return CGridWnd::GetRowHeight() + 2; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnDestroy();
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnMouseMove(UINT flags, CPoint pt);
  afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hit, UINT message);
  afx_msg void OnLButtonDown(UINT flags, CPoint pt);
  afx_msg void OnLButtonDblClk(UINT flags, CPoint pt);
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  DECLARE_MESSAGE_MAP()

 private:
  CNewsHeadlineList* List() const { return m_host.list ? m_host.list() : nullptr; }
  CColorScheme* Scheme();
  void SetHot(int row);
  void InvalidateBand(int row);
  // The left and right edges of a row's band; FALSE without columns.
  BOOL BandEdges(int* left, int* right) const;
  void ResetLinkRects();
  void StoreSelectedHeader();

  Host m_host;
  int m_nSel = 0;
  int m_nTop = 0;
  int m_nHot = -1;
  int m_nFocus = 0;
  NEWS_HEADER m_selHeader{};
  NEWS_HEADER m_topHeader{};
  std::vector<CRect> m_timeRects, m_titleRects;
};

class CNewsModeData;

// The news pane's headline list grid: its settings are the pane's, three parents up (title
// window, split window, pane).
class CNewsTitleGrid : public CNewsHeadlineGrid {
 public:
  virtual CNewsModeData* GetNewsModeData();
};

// The news bar's headline grid.
class CNewsBarGridWnd : public CNewsHeadlineGrid {};
