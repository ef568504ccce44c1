// CBarPaneWnd: the index bar pane of pane mode 2. A column of cells, one per item of its settings
// that is both offered (BarID) and selected (Select); each cell is one statistic of one of six
// index symbols drawn as a two-row ratio bar (BarCells.h). The pane holds the items' symbols in a
// stock-key pool, asks each key for the tick series its items read, repaints the cells a data
// notification concerns, offers the items in its context menu (8212 + position) and opens the
// bar's settings sheet (6115). UI thread only.
#pragma once
#include <string>
#include <vector>

#include "clientlibs/goxStock/CStockkeyPoolMgr.h"
#include "miratholm/panes/modes/CModePaneBase.h"

class CBarModeData;
class CFontRef;

void RegisterBarPaneMode();

class CBarPaneWnd : public CModePaneBase {
  DECLARE_DYNCREATE(CBarPaneWnd)

 public:
  static constexpr int kMode = 2;
  static constexpr UINT kCmdItemFirst = 8212, kCmdItemLast = 8272;
  static constexpr int kLayoutOneLine = 101, kLayoutTwoLines = 100;

  struct Cell {
    RECT bar = {0, 0, 0, 0};
    CString tip;
  };

  CBarPaneWnd();
  ~CBarPaneWnd() override;

  CBarModeData* GetBarSettings();
  void OnInitialUpdate() override;
  void OnShowPane(BOOL shown) override;
  void OnSplitterTracking(BOOL tracking) override;
  void Draw(CDC* dc) override;
  void Paint(CDC* dc, int scale) override;
  INT_PTR OnToolHitTest(CPoint point, tagTOOLINFOA* ti) const override;

  // The selected items in the offered order that have a kind: the cells drawn.
  std::vector<int> ShownItems();
  const std::vector<Cell>& Cells() const { return m_cells; }
  int Layout() const { return m_nLayout; }
  CStockKey* KeyOf(int symbolIndex) const;
  // Shows or hides the offered item at position pos (at least one stays selected).
  void ToggleItem(int pos);
  // Subscribes the items' symbols, makes the cell records and asks for the ticks.
  void Rebuild();

 protected:
  BOOL RunSettingsSheet(CModeData* settings) override;
  int GetTitleFlag() override;
  void SetTitleFlag(int flag) override;
  void OnLayoutChanged() override { Rebuild(); }
  void OnRefreshData() override;
  CMemDCCache* MemDCCache() override;

  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnDestroy();
  afx_msg void OnContextMenu(CWnd* wnd, CPoint point);
 public:
  // Menu 8301's popup with the offered items' popup at position 1 (string 40157), each checked
  // while shown; FALSE without settings or the menu.
  BOOL BuildPaneMenu(CMenu& menu);
 protected:
  afx_msg void OnItemCommand(UINT id);
  afx_msg BOOL OnToolTipText(UINT id, NMHDR* hdr, LRESULT* result);
  afx_msg LRESULT OnDataNotify(WPARAM kind, LPARAM data);
  DECLARE_MESSAGE_MAP()

 private:
  void SubscribeItems();
  void RequestTicks();
  int MeasureLabels(CDC* dc, CFontRef* font, const std::vector<int>& items);
  void DrawCells(CDC* dc);
  void DrawRatioBar(CDC* dc, int pos, int id, const CString& label, const RECT& r, CFontRef* font);
  bool RecordMatches(WPARAM kind, LPARAM data, CStockKey* key, int series) const;

  CStockkeyPoolMgr m_pool;
  std::vector<Cell> m_cells;
  CString m_narrowTip;      // the tooltip text handed out last, narrow
  std::wstring m_wideTip;   // and wide
  int m_nSelected = 0;
  int m_nLayout = kLayoutOneLine;
  BOOL m_bDeferred = FALSE;
  BOOL m_bTracking = FALSE;
};
