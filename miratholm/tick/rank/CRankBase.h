// The rank windows of the tick pane: CExchSelWnd, the two exchange buttons in the band at the top;
// CRankBase, two ranking tables of one exchange side by side, or one above the other when the
// window is too narrow, with one set of column widths for both, title bands, header rows, framed
// cells in alternating tints and a vertical scroll bar; the tables are rebuilt at most once a
// second while the pooled keys of the ranked symbols bring new data. The ranked symbols are the
// stocks of the quote library's industry groups on the chosen exchange. UI thread only.
#pragma once
#include <string>
#include <vector>

#include "clientlibs/goxStock/CStockkeyPoolMgr.h"
#include "clientlibs/goxUI/CFlatScrollbar.h"
#include "miratholm/tick/CTickChildWnd.h"
#include "miratholm/tick/rank/RankOrder.h"

constexpr UINT kExchSelMsg = 0x534;  // wParam the exchange index, posted by CExchSelWnd
constexpr int kRankBandHeight = 30;

class CExchSelWnd : public CWnd {
 public:
  BOOL Create(CWnd* parent, UINT id);
  // The exchange of index 0 (listed) or 1 (OTC).
  static int ExchangeOf(int index) { return index == 1 ? 2 : 1; }
  void SyncButtons(int index);
  // The buttons' texts (string ids); the listed and OTC markets' by default.
  void SetLabels(UINT first, UINT second) {
    m_labels[0] = first;
    m_labels[1] = second;
  }
  int GetSelection() const { return m_sel; }
  void SetScheme(CColorScheme* scheme) { m_scheme = scheme; }
  void DrawTo(CDC* dc);
  RECT ButtonRect(int index) const;

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnLButtonDown(UINT flags, CPoint pt);
  DECLARE_MESSAGE_MAP()

  int m_sel = 0;
  CColorScheme* m_scheme = nullptr;
  UINT m_labels[2] = {62610, 62611};
};

// The quote library's industries (group type 1) and the ids of their members.
struct RankIndustrySource {
  std::string code;
  std::string name;
  std::vector<std::string> members;
};
std::vector<RankIndustrySource> LoadRankIndustrySources();

class CRankBase : public CTickChildWnd {
  DECLARE_DYNCREATE(CRankBase)

 public:
  struct Cell {
    CString text;
    int color = 27;
    UINT format = DT_CENTER;
    bool digit = true;
  };
  struct Row {
    std::vector<Cell> cells;
    int back = -1;      // colour id of the background; -1 alternates 433 and 20
    bool header = false;  // a header row inside the table (the column titles)
    CString symbol;     // the symbol a click links; empty for none
    int tag = -1;       // what the derived window makes of a click
    bool block = false;  // framed with its neighbours of the same flag (colour 431)
  };

  CRankBase();
  ~CRankBase() override;

  // ---- CTickChildWnd ----
  void OnDraw(CDC* dc) override;
  void OnSymbolChanged() override;
  void OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL mine) override;
  void OnSettingsChanged() override;
  void OnColorSchemeChanged() override;
  void OnShowChanged(BOOL show) override;
  void RedrawNow() override;
  void DrawBackground(CDC* dc, int scale) override;
  BOOL IsAvailable() override;

  // The exchange index (0 listed, 1 OTC).
  int GetExchangeIndex() const { return m_exch; }
  void SetExchangeIndex(int index);
  const std::vector<Row>& GetRows(int table) const { return m_rows[table & 1]; }
  int GetLayoutMode() const { return m_layout; }
  const std::vector<int>& GetColumnWidths() const { return m_widths; }
  // The table and row under a client point; FALSE when none.
  BOOL HitTestRow(POINT pt, int* table, int* row) const;
  // Rebuilds the tables from the pool's keys now.
  void Rebuild();
  CStockkeyPoolMgr& GetPool() { return m_pool; }
  // The ids of the pooled stocks of the chosen exchange, by industry.
  const std::vector<RankIndustrySource>& GetUniverse() const { return m_universe; }

 protected:
  // The column titles of a table (ids of strings), its side title and its rows.
  virtual int GetColumnCount(int) const { return 0; }
  virtual int GetColumnId(int, int) const { return 0; }
  virtual CString GetSideTitle(int) const { return CString(); }
  virtual int GetTableCount() const { return 2; }
  virtual void BuildRows() {}
  virtual void OnRowClick(int table, int row, BOOL dbl);

  // Pools the stocks of the chosen exchange's industries.
  virtual void SelectListKeys();
  void Layout();
  void DrawRanking(CDC* dc, const RECT& clip);
  RECT GetRankRect() const;
  int RowHeight();
  void MeasureWidths();
  int CalcExtraWidth(int available) const;
  void ScrollTo(int pos);
  // The key of a pooled symbol; NULL when not pooled.
  CStockKey* Key(const std::string& id) const;

  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  afx_msg void OnKeyDown(UINT ch, UINT rep, UINT flags);
  afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint pt);
  afx_msg void OnLButtonDown(UINT flags, CPoint pt);
  afx_msg void OnLButtonDblClk(UINT flags, CPoint pt);
  afx_msg void OnContextMenu(CWnd* wnd, CPoint pt);
  afx_msg LRESULT OnExchSel(WPARAM index, LPARAM);
  DECLARE_MESSAGE_MAP()

  CExchSelWnd m_sel;
  CFlatScrollbar m_vbar;
  CStockkeyPoolMgr m_pool;
  int m_list = 0;  // the pool's quote list
  std::vector<RankIndustrySource> m_universe;
  std::vector<RankIndustrySource> m_sources;  // both exchanges, read again when shown
  bool m_sourcesRead = false;
  std::vector<Row> m_rows[2];
  std::vector<int> m_widths;
  int m_layout = 0;  // 0 side by side, 1 stacked
  int m_exch = 0;
  int m_extra = 4;
  int m_rowHeight = 0;
  int m_top = 0;  // first visible line (title, header and rows count as lines)
  bool m_dirty = false;
  bool m_vbarShown = false;
  RECT m_hit[2] = {};
};

// The industries of the exchange ranked by their members' mean change, an industry opening in
// place onto its member stocks, ranked too; a member's name links its symbol.
class CTransIndustryRank : public CRankBase {
  DECLARE_DYNCREATE(CTransIndustryRank)

 public:
  CTransIndustryRank() { m_layout = 1; }
  const std::vector<RankIndustry>& GetIndustries() const { return m_industries; }
  // Opens the industry of a rank position (closing the open one); -1 closes.
  void OpenIndustry(int index);
  int GetOpenIndustry() const { return m_open; }

 protected:
  int GetColumnCount(int) const override { return 3; }
  int GetColumnId(int table, int column) const override;
  int GetTableCount() const override { return 1; }
  void BuildRows() override;
  void OnRowClick(int table, int row, BOOL dbl) override;

  std::vector<RankIndustry> m_industries;
  int m_open = -1;
  std::string m_openCode;
};

// The ten stocks of the exchange with the largest total bid orders and the ten with the largest
// total ask orders (the five levels' volumes together).
class CTotalOrderRank : public CRankBase {
  DECLARE_DYNCREATE(CTotalOrderRank)

 public:
  static constexpr int kRows = 10;
  // The ranked entries of table 0 (bids) or 1 (asks).
  const std::vector<RankEntry>& GetRanked(int table) const { return m_ranked[table & 1]; }

 protected:
  int GetColumnCount(int) const override { return 5; }
  int GetColumnId(int, int column) const override;
  CString GetSideTitle(int table) const override;
  void BuildRows() override;

  std::vector<RankEntry> m_ranked[2];
};
