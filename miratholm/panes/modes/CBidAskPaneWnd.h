// CBidAskPaneWnd: the bid/ask pane of pane mode 7. For its one symbol (by default "TSE.TW") it
// keeps the statistics rows of BidAskRows.h and shows them as a chart of the chosen kind's ratio
// column and a table of the rows, one above the other (either may be hidden), under an optional
// title band; the chart and the table are windows of their own in a split window under the
// title. Commands 8512-8514 choose the frequency, 8515-8524 the chart kind; a linked symbol
// (0x601) becomes the pane's. UI thread only.
#pragma once
#include <memory>

#include "clientlibs/goxStock/CStockkeyPoolMgr.h"
#include "miratholm/panes/modes/BidAskRows.h"
#include "miratholm/panes/modes/CModePaneBase.h"
#include "miratholm/panes/tools/CBidAskWnds.h"

class CBidAskModeData;
class CQuickCodeMap;
class CStockKey;

void RegisterBidAskPaneMode();

class CBidAskPaneWnd : public CModePaneBase, public IBidAskHost {
  DECLARE_DYNCREATE(CBidAskPaneWnd)

 public:
  static constexpr int kMode = 7;
  static constexpr UINT kCmdFreqFirst = 8512, kCmdFreqLast = 8514;
  static constexpr UINT kCmdKindFirst = 8515, kCmdKindLast = 8524;
  static constexpr UINT kSplitId = 9100;

  CBidAskPaneWnd();
  ~CBidAskPaneWnd() override;

  CBidAskModeData* GetBidAskSettings();
  void OnInitialUpdate() override;
  void OnShowPane(BOOL shown) override;
  void Draw(CDC* dc) override;
  void Paint(CDC* dc, int scale) override;
  CString GetTitle(BOOL activeTab) override;
  // The title band's text: the format of the symbol and the sampling, with the chart kind's name.
  CString BandText();
  BOOL GetActiveSymbol(CString* symbol) override;
  // A typed quick code of the pane's set: "*71" chooses the frame's inspector tool (6244), "*79"
  // its modify tool (6231). TRUE for a code of the set.
  BOOL HandleShortcut(LPCSTR code) override;
  // A symbol linked from another pane is for this one when it closes a market group of the
  // symbol-list manager (the settings' symbol check); any other is refused.
  BOOL QueryAcceptsSymbol(const CString* symbol, BOOL* accepted) override;
  // The space character is the pane's, not a typed symbol.
  // Space steps the pane; a drawing tool takes every key, as in any pane.
  BOOL WantsKey(const MSG* msg) override {
    return (msg && msg->message == WM_CHAR && msg->wParam == ' ') || CModePaneBase::WantsKey(msg);
  }
  // The space key with only the table shown steps the rows' sampling: five minutes, one minute,
  // every deal, and back.
  static int NextSpaceFrequency(int freq);
  // The pane's menu (menu 8501; its items in the first submenu): the samplings, the chart kinds
  // its tabs offer (the others removed), the title band, the fonts and the settings. FALSE
  // without settings or the menu.
  BOOL BuildPaneMenu(CMenu& menu);

  const bidask::Rows& StatRows() const { return m_rows; }
  CStockKey* Key() const { return m_pKey; }
  CBidAskSplitWnd& Splitter() { return m_split; }
  // The chart of the split window, while it shows, is the pane's surface for the drawing tools.
  CWnd* GetChartWnd() override;

  CBidAskModeData* BidAskSettings() override { return GetBidAskSettings(); }
  CStockKey* BidAskKey() override { return m_pKey; }
  int BidAskRowCount() override { return static_cast<int>(m_rows.rows.size()); }
  int BidAskValue(int row, int column) override { return m_rows.Value(row, column); }
  bool BidAskTwoDecimals() override;
  COLORREF BidAskColor(int id) override { return Color(id); }
  int BidAskColorStyle() override;
  void BidAskKindChosen() override;
  bool BidAskMenuOpen() override { return IsMenuOpen() != FALSE; }
  // Takes the symbol of the settings into the pool and asks for its series.
  void ReloadStockKey();
  // The kinds from the settings' data type, then every row anew.
  void RebuildAll();
  // Whether a data notification concerns the pane's symbol and series.
  bool ConcernsPane(WPARAM kind, LPARAM data) const;

 protected:
  BOOL RunSettingsSheet(CModeData* settings) override;
  int GetTitleFlag() override;
  void SetTitleFlag(int flag) override;
  void OnLayoutChanged() override { RebuildAll(); }
  void OnRefreshData() override;
  CMemDCCache* MemDCCache() override;

  // Whether the user may see the symbol's exchange (TRUE when it cannot be told).
  BOOL SymbolAuthorized();
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnDestroy();
  afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
  afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
  afx_msg void OnKeyUp(UINT key, UINT repeat, UINT flags);
  afx_msg void OnChar(UINT key, UINT repeat, UINT flags);
  afx_msg void OnContextMenu(CWnd* wnd, CPoint point);
  afx_msg void OnFrequency(UINT id);
  afx_msg void OnUpdateFrequency(CCmdUI* cmd);
  afx_msg void OnChartKind(UINT id);
  afx_msg void OnUpdateChartKind(CCmdUI* cmd);
  afx_msg LRESULT OnDataNotify(WPARAM kind, LPARAM data);
  afx_msg LRESULT OnSchemeChanged(WPARAM w, LPARAM l);
  afx_msg LRESULT OnShowSymbol(WPARAM wParam, LPARAM);
  afx_msg LRESULT OnToolBroadcast(WPARAM, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  CString Symbol();
  int TitleHeight();
  void PlaceSplitter();
  // The children follow the rows (reset: the table goes back to the newest row).
  void RefreshCells();
  // The chart hands its newest point to the drawing tool and follows new rows from there.
  void HandNewestPointToTool();

  CStockkeyPoolMgr m_pool;
  CStockKey* m_pKey = nullptr;
  bidask::Rows m_rows;
  int m_top = 0;
  CBidAskSplitWnd m_split;
  std::unique_ptr<CQuickCodeMap> m_pQuickCodes;
};
