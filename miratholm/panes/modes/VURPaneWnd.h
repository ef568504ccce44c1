// VURPaneWnd: the time-and-sales pane of pane mode 5. It shows one of three contents by its
// settings: the alert grid of the symbol-alert data service (UIType 1, CAlertGrid of
// panes/signals, a child window under the pane's title strip), or, for the symbols of its
// settings' watch list (locked at each subscription), the symbol list (Type 1: one row per
// symbol with its latest deal, in the list columns) or the deal list (one row per deal of the
// list's symbols as they come, newest first, in the alert columns), laid out in one to five
// blocks side by side, under an optional title band and column header.
// The deal list lists the time-and-sales alerts of the quote server (large deals, price jumps)
// for the locked list's symbols: while the pane shows a list or deal content it holds those
// symbols on the library's alert feed (HalpAddAlertTS) and hears the alerts through the alert
// registry on the library's thread; they wait under the feed's lock until the library's
// message-data notice of value kAlertsNotice (asked for from that thread) has the UI thread move
// them into the rows.
// The columns map to quote fields by the column model (VURColumns); the wheel, the arrow and page
// keys scroll the rows. Command 6115 opens the time-and-sales settings sheet. UI thread only.
#pragma once
#include <climits>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "clientlibs/goxStock/CStockkeyPoolMgr.h"
#include "clientlibs/goxUI/CFlatScrollbar.h"
#include "platform/mfc/CGdiObject.h"
#include "miratholm/marquee/TimeSalesMarquee.h"
#include "miratholm/panes/modes/CModePaneBase.h"
#include "miratholm/panes/modes/CTimeSalesAlertGridView.h"
#include "miratholm/panes/signals/CAlertGrid.h"
#include "miratholm/panes/signals/CTradeAlertGridWnd.h"
#include "miratholm/panes/signals/TradeAlertRows.h"

class VURModeData;
class CListID;
class CStockKey;
class CAlertGrid;
class CGoxSymbolListMgr;
class CSymbolTableMgr;
class CTimeSalesMarqueeWnd;

// The symbol record of a deal row: the key's name, type, decimals, step rule and exchange, then
// the symbol table's volume multiplier (176 for futures, else 128), value 186 and texts 155-157
// and 164 where the table has them.
void FillAlertSymbol(CStockKey* key, const std::string& symbol, TradeAlertSymbol* sym);

// A column button of the alert grid (8068 left, 8069 right): its 16 x 9 arrow glyph of bitmap 90
// (a left and a right glyph per colour style, the disabled ones below), raised, and sunken while
// pressed; a click is the pane's command.
class VURColumnButton : public CWnd {
 public:
  static constexpr UINT kGlyphBitmap = 90;
  static constexpr int kGlyphWidth = 16, kGlyphHeight = 9;
  BOOL Create(CWnd* pane, UINT id);
  // The face, also for printing; nothing without the pane's colour scheme.
  void DrawFace(CDC* dc, const CRect& rc);
  // The glyph's column in the strip for the button and the scheme's colour style.
  static int GlyphColumn(UINT id, int style);

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg void OnEnable(BOOL enable);
  DECLARE_MESSAGE_MAP()

 private:
  COLORREF Color(int id);
  bool m_pressed = false;
  CBitmap m_bitmap;
};

void RegisterTimeSalesPaneMode();

// The column model: which quote field a column kind shows and its title.
namespace vurcolumns {
// The field of a column kind (INT_MIN for none); nameField chooses the name's field.
int FieldOf(int kind, int nameField);
// The title string id of a column kind.
UINT TitleIdOf(int kind);
}  // namespace vurcolumns

// Adds the comma-separated symbols to the user's list listId, each once and after the list's
// own; the lists are saved when any was added. The number added (0 without the list).
int AddSymbolsToUserList(CGoxSymbolListMgr* mgr, const CString& listId, const CString& symbols);

class VURPaneWnd : public CModePaneBase, public ITradeAlertGridHost, public IAlertSymbolList, public IAlertGridMenuHost,
                   public ITSPaneColumns {
  DECLARE_DYNCREATE(VURPaneWnd)

 public:
  static constexpr int kMode = 5;
  static constexpr size_t kMaxDeals = 400;

  struct Deal {
    std::string symbol;
    int tick = 0;  // -1: the alert's deal is not among the symbol's ticks; its own time and price
    int time = 0;
    int price = INT_MIN;
  };

  // The alerts of the locked list's symbols as they come (any thread), until the UI thread takes
  // them. A symbol is known by its exchange and its code (its id without the market suffix).
  class AlertFeed : public ITSAlertListener {
   public:
    struct Alert {
      std::string symbol;
      CAlertTSEvent event;
    };
    // The symbols heard (by their upper-case ids), the market suffix of each exchange id the
    // symbol table knows, and the window told when alerts start to wait (none: nobody).
    void SetSymbols(std::map<std::string, std::string> symbols, std::map<int, std::string> markets, HWND notify);
    // The symbol of an alert: its code (trailing blanks dropped) with the market of its
    // exchange ("TW" for an exchange of no market).
    static std::string SymbolOf(const CAlertTSEvent& ev, const std::map<int, std::string>& markets);
    // The hub's record (the quote library's), on its thread.
    void OnTSAlert(const void* record) override;
    void OnAlertTSEvent(const CAlertTSEvent* pEvent);
    std::vector<Alert> Take();
    bool HasWaiting();
    static constexpr size_t kMaxWaiting = 400;

   private:
    std::mutex m_mu;
    std::map<std::string, std::string> m_symbols;
    std::map<int, std::string> m_markets;
    std::vector<Alert> m_waiting;
    HWND m_notify = nullptr;
  };
  // The value of the message-data notice (kind 49) the alert feed asks for: alerts wait.
  static constexpr int kAlertsNotice = 6;

  VURPaneWnd();
  ~VURPaneWnd() override;

  VURModeData* GetVURSettings();
  void OnInitialUpdate() override;
  void OnShowPane(BOOL shown) override;
  void Draw(CDC* dc) override;
  // Printing: the pane's own drawing, then the alert grid with its tabs and, while they show,
  // the faces of the column buttons.
  void Paint(CDC* dc, int scale) override;
  CString GetTitle(BOOL activeTab) override;

  // Locks the settings' list anew and subscribes its symbols; TRUE with at least one symbol.
  BOOL Resubscribe();
  // Locks the list anew with the content held still meanwhile, then repaints.
  void Reload();
  // Reload while the window shows; a hidden pane reloads when it is shown again.
  void ReloadWhenVisible();
  // The content held still (1) or running (0): the value last set; setting it answers the
  // content's previous state (0 for a content that cannot be held or none).
  int GetContentHold() const { return m_hold; }
  int SetContentHold(int hold);
  // How many reloads have run (a burst of notices should cost one).
  int ReloadCount() const { return m_reloads; }
  // Whether a list was locked by the last subscription.
  bool HasLockedList() const { return m_hasLockedList; }
  // The text the quote notices gathered under a key; null for a key never seen.
  const CString* KeyText(short key) const;
  // The list's content and the content lists follow the settings' list (not the alert grid alone).
  BOOL UsesSymbolList();
  const std::vector<std::string>& Symbols() const { return m_symbols; }
  const std::deque<Deal>& Deals() const { return m_deals; }
  // The symbols held on the alert feed, joined by commas; empty while none are.
  const std::string& AlertSymbols() const { return m_alertCsv; }
  AlertFeed& GetAlertFeed() { return m_feed; }
  // The column kinds shown by the current content: GetColumnKind of every column.
  std::vector<int> Columns();
  // The column model the contents ask (INT_MIN for none): the symbol columns shown (0 none,
  // 1 one, 2 both) and their number; the field list of the content (AlertCheckField for UIType 1,
  // else CheckField); a column's kind and quote field; the field of the name column.
  int GetSymbolColumnMode();
  int GetLeadColumnCount() override;
  static CStringArray* GetFieldList(VURModeData* md);
  int GetColumnKind(int column) override;
  int GetColumnField(int column) override;
  int GetNameFieldNumber();
  static BOOL LoadColumnTitle(int kind, CString& title);
  // Same columns: the same symbol columns, name field and field list entries (case counts).
  static BOOL SameFieldLists(VURModeData* a, VURModeData* b);
  // A list's name through the symbol-list manager (kind 1 or 6 a list, 2 or 3 a group, else
  // the default list's); empty without the manager.
  static CString GetListName(int kind, const CString& code);
  static CString GetDefaultListName();
  // The contents by the settings: UIType 1 the alert grid; otherwise Type 1 the symbol list,
  // Type 2 the marquee, any other Type the deal list.
  bool IsDealList();
  bool IsAlertGrid();
  bool IsMarquee();
  CTimeSalesMarqueeWnd* GetMarquee() const { return m_pMarquee.get(); }
  // The pane menu's content kinds, and the marquee's speeds (the settings' MarqueeData 0, 3, 6).
  static constexpr UINT kCmdKindAlertGrid = 9011, kCmdKindDealList = 9012, kCmdKindSymbolList = 9013,
                        kCmdKindMarquee = 9014;
  static constexpr UINT kCmdMarqueeSlow = 9008, kCmdMarqueeMid = 9009, kCmdMarqueeFast = 9010;
  // Fits the alert grid's columns to their texts; adds the content's symbols to a user list.
  static constexpr UINT kCmdFitColumns = 8007, kCmdAddToGroup = 9294;
  // A symbol menu's alert set-up of its symbol.
  static constexpr UINT kCmdAlertSetup = 6426;
  // The pane menu (menu resource 9001's first popup with the pane's items), ready to show.
  BOOL BuildPaneMenu(CMenu& menu);
  // The symbols the content shows, comma-separated; their number.
  int GetSelectedSymbols(CString& out);
  // The alert grid's row scroll bar, right of the grid while it has rows out of view.
  static constexpr UINT kRowScrollId = 9291;
  CFlatScrollbar& GetRowScrollBar() { return m_rowScroll; }
  BOOL NeedsRowScroll();
  int GetMaxRowIndex();
  int GetVisibleRows();
  // The menu of an alert grid row's symbol: the main frame's menu for its kind, then 6120 and
  // the alert set-up (6426); FALSE without the frame's menu.
  BOOL BuildGridSymbolMenu(const CString& symbol, CMenu& menu);
  BOOL ShowGridSymbolMenu(CPoint screen, const CString& symbol) override;
  // The alert grid's symbol under the mouse (its link hovered, clicked or under the menu).
  void SetHoverSymbol(const CString& symbol) override { m_strHoverSymbol = symbol; }
  const CString& GetHoverSymbol() const { return m_strHoverSymbol; }
  // The title band shown when it is hidden (laid out again, the page marked).
  void ShowTitleIfHidden() override;
  // The alert set-up asked for a symbol (6426 of a symbol menu): the program opens its alert
  // set-up window for it. Unset: nothing.
  using AlertSetupHandler = std::function<void(const CString& symbol)>;
  static void SetAlertSetupHandler(AlertSetupHandler handler);
  // Whether the list and marquee contents may be shown: the active trade service's accounts
  // trade foreign markets (support bit 0x10); FALSE without the deal manager. A pane that may
  // not shows the alert grid (UIType 1) when it is built. The rule can be replaced (unset: the
  // deal manager's answer).
  using ListViewRule = std::function<BOOL()>;
  static void SetListViewRule(ListViewRule rule);
  static BOOL IsListViewAllowed();
  // IAlertSymbolList: the marquee's symbols are the locked list's, keyed by their row.
  BOOL FindSymbol(const CString& symbol, int* key) override;
  CString GetSymbolOfKey(int key) override;
  CAlertGrid* GetAlertGrid() const { return m_pGrid; }
  int TopRow() const { return m_top; }
  int RowCount();
  int VisibleRows() const { return m_visibleRows; }
  void ScrollTo(int top);
  // The text of a column for a row of the current content.
  CString CellText(int row, int kind);
  // The widths of the deal or symbol list's columns (Columns()) in dc: each its widest text
  // among the title and the rows shown, never narrower than it was while the rows stay.
  std::vector<int> FitColumns(CDC* dc);
  int TitleHeight();
  // The title band of a client rectangle: the text font's height + 4 high while ShowTitle is on,
  // else empty; sourceLabel (when asked) gets the alert grid's source label at its right end, two
  // "國" wide (empty for other contents or without the title).
  CRect GetTitleRect(const CRect& client, CRect* sourceLabel = nullptr);
  // Where the alert grid's source label lies as the pane was last laid out: the width of string
  // 47052 in the text font at the band's right end; empty without that font or the title.
  const CRect& GetSourceLabelRect() const { return m_sourceLabel; }
  // The alert grid's column buttons: shown while its columns are wider than the grid, enabled
  // while a step their way shows other columns. Commands 8068 and 8069 step left and right.
  static constexpr UINT kCmdColumnLeft = 8068, kCmdColumnRight = 8069;
  VURColumnButton& GetColumnButton(int right) { return m_columnButtons[right ? 1 : 0]; }
  void UpdateScrollButtons();
  // The deal list's grids, one per block (control ids 9032 on), reading one ring of deal rows.
  static constexpr UINT kDealGridFirstId = 9032;
  int DealGridCount() const { return m_dealView.GridCount(); }
  CTradeAlertGridWnd* GetDealGrid(int i) { return m_dealView.Grid(i); }
  const CTradeAlertRing& DealRing() const { return m_dealView.Store(); }
  CTimeSalesAlertGridView& GetDealView() { return m_dealView; }

  int AlertColumnField(int col) override;
  int AlertColumnKind(int col) override;
  VURModeData* AlertSettings() override { return GetVURSettings(); }
  COLORREF AlertColor(int id) override { return Color(id); }
  void OnAlertLink(const CString& symbol, int mode) override;
  void ShowAlertSymbolMenu(CPoint screen, int rowId) override;
  // The menu of a deal row's symbol (rowId: its place in the locked list): the main frame's menu
  // of the symbol, then command 6120 to add it to a list; the symbol becomes the selected one.
  // FALSE (and no menu) for a row of no symbol or without the frame's menu.
  static constexpr UINT kCmdAddToList = 6120;
  BOOL BuildRowSymbolMenu(int rowId, CMenu& menu);
  const CString& SelectedSymbol() const { return m_selectedSymbol; }
  void ShowAlertContextMenu(CPoint screen) override { OnContextMenu(this, screen); }

 protected:
  BOOL RunSettingsSheet(CModeData* settings) override;
  // An edited copy of the settings (the pane frame's column commands) is taken over.
  void OnModeDataChanged(CModeData* edited) override;
  int GetTitleFlag() override;
  void SetTitleFlag(int flag) override;
  void OnLayoutChanged() override;
  CMemDCCache* MemDCCache() override;

  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
  afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
  afx_msg void OnContextMenu(CWnd* wnd, CPoint point);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnColumnCount(UINT id);
  afx_msg void OnContentKind(UINT id);
  afx_msg void OnColumnScroll(UINT id);
  afx_msg void OnAddToList();
  afx_msg void OnMarqueeSpeed(UINT id);
  afx_msg void OnFitColumns();
  afx_msg void OnAddToGroup();
  afx_msg void OnAlertSetup();
  afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  afx_msg LRESULT OnGridColumnsChanged(WPARAM, LPARAM);
  afx_msg LRESULT OnAlertGridRebuild(WPARAM, LPARAM);
  // Incoming settings that differ only in the grid's list mode: the grid shows it from its top
  // row without being built again; FALSE (nothing done) for any other change.
  BOOL ShowListModeOnly(const VURModeData& incoming);
  afx_msg LRESULT OnGridRowsChanged(WPARAM, LPARAM);
  afx_msg LRESULT OnDataNotify(WPARAM kind, LPARAM data);
  void OnAlertsWaiting();
  afx_msg LRESULT OnListChange(WPARAM, LPARAM);
  afx_msg LRESULT OnGroupChange(WPARAM, LPARAM);
  // Colour set changed (0x604): the content, the column buttons and the row scroll bar take the
  // scheme's colours. Refresh (0x605): the content is laid out again.
  afx_msg LRESULT OnColorSetChanged(WPARAM, LPARAM);
  // After the settings took another list: the sync group hears of it and the list name is read.
  void AnnounceListChange();
  afx_msg LRESULT OnRefreshLayout(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  CString m_strHoverSymbol;
  // The alert grid while UIType is 1, none otherwise.
  void RebuildContent();
  void RebuildMarquee();
  // The symbols of a list id (at most kMaxSymbols); false when no list could be made for it.
  static bool CollectSymbols(CListID* id, std::vector<std::string>& out);
  // Re-reads the locked list: non-zero when it still holds the symbols the pane subscribed,
  // 0 when it changed or cannot be read (the pane must lock it anew).
  int RefreshLockedList();
  // The key-text records of the quote notices (kinds 2, 35, 36); TRUE when a kind-36 text names
  // a symbol of the locked list.
  BOOL NoteKeyText(int kind, const void* record);
  // Places the row scroll bar and gives it the grid's rows; keeps the rows in view in view
  // while new rows come above them.
  void LayoutRowScroll();
  void LayoutSourceLabel(const CRect& client);
  void SetRowScrollInfo(int min, int max, int pos, int page);
  // Runs a command a symbol menu returned for the symbol.
  void RunSymbolMenuCommand(UINT id, const CString& symbol);
  void Relayout();
  CStockKey* RowKey(int row, int* tick);
  void LayoutColumnButtons();
  void RebuildDealGrids();
  void LayoutDealGrids();
  // Moves the deals that came in into the ring and gives every grid the new order.
  void FlushDeals();
  void QueueDeal(CStockKey* key, const std::string& symbol, int tick);
  void QueueAlertDeal(CStockKey* key, const std::string& symbol, const CAlertTSEvent& ev);
  // The alerts waiting in the feed become rows of the deal list; their number.
  int TakeAlerts();
  void SubscribeAlerts();
  void UnsubscribeAlerts();

  VURColumnButton m_columnButtons[2];
  CFlatScrollbar m_rowScroll;
  int m_lastMaxRow = -1;
  std::unique_ptr<CTimeSalesMarqueeWnd> m_pMarquee;

  CAlertGrid* m_pGrid = nullptr;
  CRect m_sourceLabel;
  CTimeSalesAlertGridView m_dealView{this};
  std::vector<int> m_dealColumns;  // the column kinds the grids show
  CStockkeyPoolMgr m_pool;
  int m_hList = 0;
  std::vector<std::string> m_symbols;
  bool m_hasLockedList = false;
  int m_reloads = 0;
  int m_hold = 0;
  std::map<short, CString> m_keyTexts;
  // The marquee reads the symbols on the quote library's thread; the UI thread changes them
  // under this lock.
  mutable std::mutex m_symbolsMu;
  std::deque<Deal> m_deals;
  std::map<int, int> m_fitWidths;  // column kind -> width
  CString m_selectedSymbol;
  AlertFeed m_feed;
  std::string m_alertCsv;
  int m_top = 0;
  int m_visibleRows = 0;
  int m_rowHeight = 18;
};
