// The intraday chart shown by itself as a document view ("module://N?symbol"): the view
// (CTickChartBaseModuleWnd) fills itself with a one-chart tick pane (CTickChartPaneModuleWnd)
// that keeps its own settings, takes its symbol from the document's address and creates the
// chart of its module kind: 0 the plain chart (CTickChartModuleWnd), 1 the money-market deal
// chart (CTickChartChequeRateModuleWnd), 2 and 3 the charts of a tenor's traded and underwritten
// rate. CTickChartChequeRateBaseModuleWnd is the view of the deal chart (module 18): it holds the
// deal filter the chart asks. CTickChartChequeSymbolRateBaseModuleWnd (module 20) and
// CTickChartChequeAccRateBaseModuleWnd (module 21) show one of five tenors' rates with a bar of
// five buttons above the chart that switch between them. UI thread only.
#pragma once
#include <functional>

#include "miratholm/common/controls/COptionBarWnd.h"
#include "miratholm/common/controls/CRadioBarWnd.h"
#include "miratholm/docview/CChildViewWnd.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/tick/CTickChartWnd.h"
#include "miratholm/tick/CTickPaneWnd.h"
#include "miratholm/common/style/CFontSetting.h"
#include "miratholm/tick/child/CChequeRateHtmlWnd.h"
#include "miratholm/tick/child/ChequeRateBuckets.h"

// Registers the deal chart's view as the window of its module (start-up).
void RegisterTickChartModuleViews();

constexpr UINT kTickFilterMsg = 0x700;    // lParam: CString* filter text (view), 0 (chart: reload)
constexpr UINT kTickDataDateMsg = 0x5f4;  // lParam: const CString* the chart's data date, to its view

// The five tenors of the rate views, in button order.
extern const char* const kTradedRateSymbols[5];
extern const char* const kAcceptedRateSymbols[5];
// The index of a symbol among five (letter case ignored); 5 for none.
int FindRateSymbolIndex(const char* const symbols[5], const CString& symbol);

// The labels of a rate range low..high whose reference lies outside it: from low upwards in equal
// steps of whole price steps (at most about eight lines in a plot of top..bottom for labels
// lineHeight high), each kept clear of the one below and of the top, and always high last.
std::vector<int> ChequeRateEvenGrid(int low, int high, int step, int top, int bottom, int lineHeight);
// Whether a tool of a pane mask works on a chart of a kind: every bit of the kind's low byte is
// in the mask, and a tool of exactly one chart class (0x400, 0x1000, 0x2000) needs that class.
BOOL TickToolMaskFits(int toolMask, int kind);
// A rate of the money-market charts in four decimals of the key's decimal places ("--" for the
// marker or, unless signed, a negative value; a signed positive value with "+").
CString FormatRateText(long v, int decimals, BOOL signedChange);

class CTickChartModuleWnd : public CTickChartWnd {
  DECLARE_DYNCREATE(CTickChartModuleWnd)

 public:
  // The tools of the tick chart's kind, while the chart's view shows.
  BOOL CanUseTool(int type) override;
  virtual BOOL IsHostViewReady();
  // With the tools the focus goes to the chart's pane first.
  void OnToolsEnabled(BOOL enable) override;

 protected:
  // Shown or hidden, the chart leaves a tool half drawn: the frame's tools go back to the
  // pointer and the pane's chart is told so.
  afx_msg void OnShowWindow(BOOL show, UINT status);
  DECLARE_MESSAGE_MAP()
};

// The day's deals minute by minute: one point at the volume-weighted rate of the minute's
// accepted deals and one bar of their volume (ChequeRateBuckets). The chart's series reads the
// buckets in place of the deal records; everything else is the tick chart's.
class CTickChartChequeRateModuleWnd : public CTickChartModuleWnd {
  DECLARE_DYNCREATE(CTickChartChequeRateModuleWnd)

 public:
  const ChequeRateBuckets& GetBuckets() const { return m_buckets; }
  // The buckets again from the key's deal records and the view's filter; FALSE without a key.
  BOOL RebuildBuckets();
  // The filter of the view the chart's pane sits in; one that passes every deal without one.
  const ChequeDealFilter& GetFilter();

  int GetTickCurrentIndex(CStockKey* key, int series) override;
  int GetTickField(CStockKey* key, int series, int index, int field) override;
  int GetTickFieldString(CStockKey* key, int series, int index, int field, CString& text, int flag) override;
  void OnSymbolChanged() override;
  void OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL mine) override;
  // The deal chart's own periods (ChequeRateSessions), the first one fitted to the buckets.
  void BuildSessionTable(CStockKey* key) override;
  // The two-line title above the chart: the chart's name (string 60300) in the larger font,
  // centred, and "資料日期：" with the data date under it, right-aligned in the smaller font.
  // No band without settings, or when the client is too low for both lines.
  int CalcTopBand(CDC* dc, const RECT& client) override;
  void DrawTopBand(CDC* dc, const RECT& band) override;
  // The inspector's rows of the minute under the point: name, minute, rate, its change and
  // ratio against the reference, with the volume area the minute's and the day's volume, and the
  // value at the point's height. No rows outside the minutes.
  int GetInspectorRows(POINT pt, std::vector<CTickInspectRow>* rows) override;
  // The tooltip of a minute bucket: name, minute, its rate and volume, the day's first, highest
  // and lowest deal rates, no reference, the day's volume up to it.
  BOOL FormatToolTipText(int area, const CToolChartPos& pos, CString* out) override;
  // The tools get the newest bucket, whatever its rate.
  BOOL AnchorLastBar(BOOL bind) override;
  // The chart's own reference is the middle of its lowest and highest minute rates (none
  // without buckets): the value axis spans the minutes' rates around it.
  int GetReferencePrice(CStockKey* key) override;
  // Enabled or not, the keys go on to the pane.
  void OnToolsEnabled(BOOL enable) override;
  // The rate line: after the lead-in at the reference, one point per x at the last bucket's rate
  // there, each line in the pen of the first rate at its end against the point it starts from;
  // the newest line ends at the first rate of its x.
  void DrawMinPrice(CDC* dc, CStockKey* key, const RECT& plot) override;

 protected:
  afx_msg LRESULT OnFilterChanged(WPARAM, LPARAM);
  afx_msg void OnLButtonDown(UINT flags, CPoint pt);
  DECLARE_MESSAGE_MAP()

 private:
  bool IsBucketSeries(int series) const { return series == m_nMainSeries || series == m_nQuoteSeries; }
  ChequeRateBuckets m_buckets;
  int m_nRecords = -1;
};

// The chart of one tenor's rate (module kinds 2 and 3): the tick chart of the symbol, which
// tells its view the date of the data it shows whenever that date changes.
class CTickChartChequeSymbolRateModuleWnd : public CTickChartModuleWnd {
  DECLARE_DYNCREATE(CTickChartChequeSymbolRateModuleWnd)

 public:
  // "yyyy/mm/dd" of the key's trading date; "--/--/--" without one.
  CString GetDataDate();
  void OnSymbolChanged() override;
  void OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL mine) override;
  // Every paint tells the view a data date that came with the key's quote since (a rate symbol
  // may see no deal for minutes after it is opened).
  void OnDraw(CDC* dc) override;
  // The tooltip of a deal with its rate and the quote's open, high, low and reference in four
  // decimals.
  BOOL FormatToolTipText(int area, const CToolChartPos& pos, CString* out) override;
  // With the reference outside the range the labels run up from the range's bottom in equal
  // steps (ChequeRateEvenGrid); they read in three decimals.
  BOOL FillPriceGrid(CDC* dc, const RECT& plot, int e, int labels[10]) override;
  CString FormatPriceLabel(CStockKey* key, int v) override;
  // The traded rates' axis shows the rates themselves whatever the label setting.
  BOOL IsPercentLabel() override { return FALSE; }
  // The deal's own rows and the value under the cursor: a rate has no average price, and only
  // the underwritten rates show the minute of the deal and its volume.
  int GetInspectorRows(POINT pt, std::vector<CTickInspectRow>* rows) override;

 protected:
  virtual BOOL ShowsMinuteRows() { return FALSE; }
  afx_msg void OnLButtonDown(UINT flags, CPoint pt);
  DECLARE_MESSAGE_MAP()

 private:
  void PushDataDate();
  CString m_strDataDate;
};

class CTickChartChequeAccRateModuleWnd : public CTickChartChequeSymbolRateModuleWnd {
  DECLARE_DYNCREATE(CTickChartChequeAccRateModuleWnd)

 public:
  // The underwritten rates' axis follows the label setting (change ratios with YLabel 2).
  BOOL IsPercentLabel() override { return CTickChartWnd::IsPercentLabel(); }

 protected:
  BOOL ShowsMinuteRows() override { return TRUE; }
};

class CTickChartPaneModuleWnd : public CTickPaneWnd {
  DECLARE_DYNCREATE(CTickChartPaneModuleWnd)

 public:
  static constexpr const char* kDealSymbol = "SIRQ.TW";
  void SetModuleKind(int kind) { m_nModuleKind = kind; }
  int GetModuleKind() const { return m_nModuleKind; }
  // The pane's own settings: one chart, no tabs, no title; the symbol given, else the module
  // kind's own (kind 1: SIRQ.TW), kind 0 keeps what it has.
  void InitModuleSettings(const CString& symbol);
  // The symbol the view opens with: its document address's, else the settings'.
  CString GetModuleSymbol();
  // Makes a symbol the pane's and reloads its chart; nothing when it is the current one.
  void ChangeModuleSymbol(const CString& symbol);
  CTickChartWnd* GetModuleChart();

  CTickModeData* GetTickModeData() override { return &m_settings; }
  CRuntimeClass* GetChildWndClass(int kind) override;
  // Whether a client point lies on the title's symbol text.
  BOOL IsOnSymbolText(CPoint point);

 protected:
  void PostNcDestroy() override {}  // a member of its view
  // The frame's commands of the symbol menu (3501 .. 4000, 6729 and 6730) go on to the frame.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // The pane is no page pane: a click on the symbol text puts the symbol into the frame's
  // symbol entry instead of linking it to a page.
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
  // On the symbol text the frame's menu of the symbol with the add-to-list item; elsewhere the
  // view's menu.
  afx_msg void OnContextMenu(CWnd* wnd, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  CTickModeData m_settings;
  int m_nModuleKind = 0;
};

class CTickChartBaseModuleWnd : public CChildViewWnd {
  DECLARE_DYNCREATE(CTickChartBaseModuleWnd)

 public:
  enum { kPaneId = 9285 };
  CTickChartPaneModuleWnd& GetPane() { return m_pane; }
  // The symbol of the document's address (its query, trimmed); empty without one.
  CString GetAddressSymbol() const;
  void OnInitialUpdate() override;
  BOOL GetActiveSymbol(CString& symbol) override;
  // A print or preview page: the view scaled to the paper (centred below a margin for the print
  // kinds 1 and 2), each of its windows at its place.
  void OnPrint(CDC* dc, int kind, int param, CPrintInfo* info) override;
  // The scale of a w x h view on a page of horz x vert pixels: by the height when the page's
  // whole multiples of the height are fewer than those of the width, leaving 400 pixels, else
  // by the width, leaving 300; at least 1.
  static int ModulePrintScale(int w, int h, int horz, int vert);
  // The frame's tools work on the pane's chart (the tick chart admits the data inspector).
  CWnd* GetToolChart() override { return m_pane.GetModuleChart(); }
  // The frame has chosen a tool (6231 + its type): with the data inspector (6244), when the
  // chart admits it, the pane turns the chart's tools on, which starts the inspector there and
  // hands the keys through the pane. TRUE when taken.
  BOOL OnToolCommand(int id) override;
  // A rate view's link keeps the tenor the user chose.
  BOOL GetLinkQuery(CString& query) override {
    return (m_nModuleKind == 2 || m_nModuleKind == 3) && GetActiveSymbol(query) && !query.IsEmpty();
  }
  static constexpr UINT kCmdFontUp = 6105, kCmdFontReset = 6107;

 protected:
  // The font commands (6105 larger, 6106 smaller, 6107 the default size) go to the pane, then
  // the view fits its own windows to the new size (OnFontChanged).
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  virtual void OnFontChanged(UINT id) { (void)id; }
  // What the view prints at the DC's scale: the chart pane at its place.
  virtual void PrintContent(CDC* dc, int scale);
  // The view's content at scale s, centred `top` pixels below the paper's edge for the print
  // kinds 1 and 2.
  void PrintScaled(CDC* dc, int kind, int s, int top);
  // Moves the DC's origin to a child's place in the view (scaled) while draw runs.
  void PrintAt(CDC* dc, CWnd* child, int scale, const std::function<void()>& draw);
  // The height of a filter page of `lines` rows of the pane's larger fonts (at least 12 pixels
  // each) and a margin; the page placed across the top at that height, the pane below it.
  int FilterPageHeight(int lines);
  void PlacePageAbovePane(CWnd& page, int height);
  // With the frame's data inspector chosen, the keys go on to the chart pane.
  void FocusPaneForInspector();
  // The view hears the stock manager's symbol-list notices while it lives.
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg LRESULT OnPaneMessage(WPARAM, LPARAM);
  // The wheel and the keys the view gets go on to the pane; the wheel is always taken.
  afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint pt);
  afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
  afx_msg void OnKeyUp(UINT key, UINT repeat, UINT flags);
  // The tools' switch needs nothing of the view itself.
  afx_msg LRESULT OnToolsEnable(WPARAM, LPARAM) { return 1; }
  DECLARE_MESSAGE_MAP()
  int m_nModuleKind = 0;

 private:
  CTickChartPaneModuleWnd m_pane;
  bool m_bForwardingWheel = false;
};

class CTickChartChequeRateBaseModuleWnd : public CTickChartBaseModuleWnd {
  DECLARE_DYNCREATE(CTickChartChequeRateBaseModuleWnd)

 public:
  enum { kModule = 18, kPageId = 1000 };
  CTickChartChequeRateBaseModuleWnd();
  const ChequeDealFilter& GetFilter() const { return m_filter; }
  // A filter text ("10,1,30-1,2,3,4-1,2"): taken over and the chart reloaded; FALSE (nothing
  // changes) for a text the filter refuses.
  BOOL ApplyFilterText(const CString& text);
  // The filter page across the top, where the user sets the filter.
  CTickChartChequeRateHtmlWnd& GetFilterPage() { return m_page; }
  // The top third of the client area.
  int GetPageHeight();
  void RecalcLayout();
  void OnInitialUpdate() override;
  // Keys typed into the filter page's fields are the page's, not a symbol for the frame.
  BOOL PreTranslateMessage(MSG* msg) override;
  // The font commands reach the pane and then the filter page; the page's height follows.
  void OnFontChanged(UINT id) override;
  // A saved link keeps the page's filter text, which the view takes again when it opens.
  BOOL GetLinkParam(CString& param) override;

 protected:
  void PrintContent(CDC* dc, int scale) override;
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnDestroy();
  afx_msg LRESULT OnFilterText(WPARAM, LPARAM text);
  afx_msg LRESULT OnColorSet(WPARAM, LPARAM);
  afx_msg LRESULT OnRefresh(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  ChequeDealFilter m_filter;
  CTickChartChequeRateHtmlWnd m_page;
};

class CTickChartChequeSymbolRateBaseModuleWnd : public CTickChartBaseModuleWnd {
  DECLARE_DYNCREATE(CTickChartChequeSymbolRateBaseModuleWnd)

 public:
  enum { kModule = 20 };
  CTickChartChequeSymbolRateBaseModuleWnd();
  CCtrlWnd& GetPanel() { return m_wndPanel; }
  // The panel's own font choice: the font commands step it beside the pane's.
  CFontSetting& GetFontSetting() { return m_fontSetting; }
  void RecalcLayout();
  // This view leaves 300 pixels of the paper's height and 400 of its width around a page, and
  // a 150-pixel top margin on a printed one.
  void OnPrint(CDC* dc, int kind, int param, CPrintInfo* info) override;
  static int PrintScale(int cx, int cy, int horz, int vert);

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg LRESULT OnDataDate(WPARAM, LPARAM date);
  afx_msg LRESULT OnColorSet(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  void ApplyColors();
  void ApplyFonts();
  // The panel prints itself at its place, the chart pane below it.
  void PrintContent(CDC* dc, int scale) override;
  CCtrlWnd m_wndPanel;
  CFontSetting m_fontSetting;
};

class CTickChartChequeAccRateBaseModuleWnd : public CTickChartBaseModuleWnd, public IRadioBarOwner {
  DECLARE_DYNCREATE(CTickChartChequeAccRateBaseModuleWnd)

 public:
  enum { kModule = 21, kBarId = 10009 };
  CTickChartChequeAccRateBaseModuleWnd();
  CbtnWnd& GetButtonBar() { return m_wndButtons; }
  void RecalcLayout(int left, int top, int right, int bottom);
  void OnFontChanged(UINT id) override;

  CFontRef* GetRadioBarFont(BOOL larger) override;
  void OnPeriodSelected(int index) override;
  // A printed page (a page number asked for) carries the header and footer, then the view.
  void OnPrint(CDC* dc, int kind, int param, CPrintInfo* info) override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnDestroy();
  afx_msg LRESULT OnDataDate(WPARAM, LPARAM date);
  afx_msg LRESULT OnColorSet(WPARAM, LPARAM);
  // The button bar prints itself at its place, the chart pane below it.
  void PrintContent(CDC* dc, int scale) override;
  DECLARE_MESSAGE_MAP()

 private:
  CbtnWnd m_wndButtons;
};
