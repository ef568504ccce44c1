// CTickBATableWnd: tick-window kind 7, the bid/ask table of the pane's symbol. For a listed
// stock it shows the five best levels of the quote above the detail lists (every bid and ask
// price of the book with its volume, bids from the highest price down, asks from the lowest up),
// side by side under a scroll bar; in the layouts that already show the quote table only the
// detail lists. Each table comes narrow (four columns) or wide (six, with volume bars) when the
// bars can be 50 pixels wide and there is a volume to scale them by. Other type-16 symbols get
// the level table alone with the symbol's number of levels; the types without a table here draw
// a notice. Column widths are measured again on every paint. UI thread only.
#pragma once
#include <algorithm>
#include <vector>

#include "clientlibs/goxUI/CFlatScrollbar.h"
#include "clientlibs/goxUI/CGoxIconButton.h"
#include "platform/mfc/CButton.h"
#include "miratholm/tick/CHKBrokerQueue.h"
#include "miratholm/tick/CTickChildWnd.h"
#include "miratholm/tick/CRelatedItemRow.h"

constexpr int kTickKindBATable = 7;

class CTickBATableWnd : public CTickChildWnd {
  DECLARE_DYNCREATE(CTickBATableWnd)

 public:
  struct PriceVolume {
    int price;
    int volume;
  };
  // One cell of a table: the target, the cell, the whole table (the right edge clips the cell),
  // the field or label id, the alignment (0 left, 2 right) and whether the totals 106 and 107 are
  // the detail lists' own.
  struct Cell {
    CDC* dc = nullptr;
    RECT rc = {};
    RECT area = {};
    int fieldId = 0;
    int align = 2;
    BOOL detailTotals = FALSE;
    // Statistics cells: optionA the index's form of a label or value (the derivatives' without
    // it), optionB the first sample of the day, group the size group of market 4.
    BOOL optionA = FALSE;
    BOOL optionB = FALSE;
    int group = 0;
  };

  CTickBATableWnd();

  // ---- Column fitting (widths of colWidth) ----
  // Up to five columns colWidth[0..4] in right - left: a uniform width when every positive column
  // fits at the largest width, else 0 (each keeps its own); gap is the space between columns.
  static int FitColumns(const int* colWidth, int left, int right, int& gap);
  // The six columns of the wide tables (colWidth[5..10]), the bar columns 6 and 9 shrunk until
  // the row fits with two fixed gaps of 15; both bars 0 when they cannot shrink further.
  static int FitWideColumns(int* colWidth, int left, int right, int& gap);
  // Shortens a text that does not fit cellRight - cellLeft: to "(..." or "..." when even the
  // overflow sample ("(9...", "9..." or "國...") does not fit.
  static void FitCellText(CDC* dc, CString& text, int cellLeft, int cellRight, BOOL numeric);
  // The string of a label cell by its label id and options; 0 for an id that draws nothing.
  static UINT LabelString(int id, BOOL optionA = FALSE, BOOL optionB = FALSE);
  // What a symbol type without a table shows in its place: "not offered" and the table's name.
  static CString NotOfferedNotice();
  // An emerging-board stock's best-level volume in lots: lots x unit + the odd shares, over the
  // unit (three decimals when there are odd shares, a whole number for kind 602); "0" for none,
  // "--" when a part is missing or the level is blocked.
  static CString EmergingLevelText(long lots, long unit, long rest, int subType, BOOL blocked);

  // ---- Data ----
  void ResetData();
  // Tick set 3 into the two detail lists (sorted by price) and their totals; FALSE when the
  // lists could not be sized.
  BOOL LoadStockDetails();
  const std::vector<PriceVolume>& GetBidDetails() const { return m_bidDetails; }
  const std::vector<PriceVolume>& GetAskDetails() const { return m_askDetails; }
  int GetBidDetailTotal() const { return m_nBidDetailTotal; }
  int GetAskDetailTotal() const { return m_nAskDetailTotal; }
  int GetMaxLevelVolume();
  int GetMaxDetailVolume() const;
  // Row r (1-based) of a detail list: bids highest first, asks lowest first; 0 past the end.
  const PriceVolume* GetDetailItem(int row, BOOL bidSide) const;
  BOOL IsScrollingType();
  // A Hong Kong stock: type 16 with sub type 2, 201, 203 or 204. Its table is the broker queue.
  BOOL IsHKStock();
  // The queue again from tick list 9; per level the rows of the larger side's brokers.
  BOOL LoadHKLevels();
  const CHKBrokerQueue& GetHKQueue() const { return m_hk; }
  // The price a Hong Kong level row shows (side 0 bid, 1 ask): that level's own price, so that
  // the rows of a side read as the steps of its queue; "--" without a price.
  CString HKLevelPriceText(int level, int side);
  const std::vector<unsigned>& GetLevelRows() const { return m_levelRows; }
  const std::vector<int>& GetInOut() const { return m_inOut; }
  // The ratio line's two shares from the ask share text and the in/out volumes: both "0.00%"
  // while nothing was dealt at either side.
  static void InOutShares(const CString& askShare, const std::vector<int>& inOut, CString& bid, CString& ask);
  // The name of a broker number in the broker table (rows: first number, last number, name): a
  // row whose numbers are the number or enclose it; empty for none.
  static CString FindBroker(const CPtrArray* table, const CString& number);
  // The two parts of a title or broker row of the queue: halves inside 2 pixels each side; a
  // left text wider than its half widens it (up to the whole row), the right part shrinking or
  // gone. FALSE when the right text does not fit what is left of its part.
  static BOOL SplitHKRow(const RECT& row, int leftWidth, int rightWidth, RECT* left, RECT* right);
  // An emerging-board stock (type 12): its table is the market makers' quote cards, read from
  // tick list 9 as one level a maker and side (its price and lots, the maker's number).
  BOOL IsMakerStock();
  // Both sides' quote rows again (types 12 and 27), at most 20 a side, each named from the
  // information list of its kind (1 the makers, 5 the dealers).
  BOOL LoadMakerQuotes();
  // The quotes a side holds: at most 20.
  int GetMakerQuoteCount(int side) const;
  const CRelatedItemRow* GetMakerQuote(int side, int index) const;
  // The four texts of a card: the maker's number, its name and telephone from the makers' table
  // (rows: number, short name, name, telephone) and the quoted price.
  void GetMakerCardTexts(int index, int side, CString texts[4]);
  // The ratio line's two shares from the ask share's text (field 80): the bid share (100 minus
  // it, two decimals) and the text itself; both "0.00%" without a usable text.
  static void SplitInOutShares(const CString& askShare, CString& bid, CString& ask);
  // A dealer-quoted bond (type 27): its table is the dealers' quote cards (tick list 9, the
  // dealers named by information table 5) under a header with each side's total.
  BOOL IsDealerBond();
  // The cards the last paint drew of a side, top first: their first index and count.
  int GetDealerCardsDrawn(int side) const { return m_dealerDrawn[side]; }
  // The symbol's number of levels for an other type-16 symbol (attribute 8's "V1", 5 without).
  int GetLevelCount();
  const int* GetColWidths() const { return m_colWidth; }
  CFlatScrollbar& GetScrollBar() { return m_scroll; }
  BOOL NeedsScroll() const { return m_bNeedsScroll; }
  // The rows the last paint drew of the detail table (first row number and count).
  int GetFirstDrawnDetailRow() const { return m_nFirstDetailRow; }
  int GetDrawnDetailRows() const { return m_nDetailRows; }
  // Whether the last paint used the wide form (1), the narrow (0) or drew no stock table (-1).
  int GetDrawnForm() const { return m_nForm; }
  // reason 1 symbol or reload, 2 settings (keeps the position), 4 size.
  void UpdateScrollBar(int reason);
  RECT GetTableRect(CDC* dc, BOOL forPaint, BOOL reserveBar);
  // The price colours: limits on their special backgrounds, else against the reference.
  void GetPriceColors(int price, COLORREF* text, COLORREF* back, BOOL* special);

  // ---- Order and deal statistics (indices and derivatives) ----
  // An index statistic of the chosen market (1, 2, 3, 5, 6): the newest sample, or the day's
  // first with `first`; fields 40-43, 97, 98 and the derived 115-120. Missing is 0x80000000
  // with the text "--".
  int GetIndexStat(int field, CString& text, BOOL first);
  // The same for market 4: group 1 the two others together, 2 the larger members, 3 the rest.
  int GetIndexGroupStat(int field, CString& text, int group);
  // A count in ten thousands: four decimals below 1000, two below 100000, none above.
  static void FormatScaledValue(int value, CString& text);
  // The average size in hundredths (volume over count); missing when either is or the count is 0.
  static long CalcVolumeAverage(long count, long volume);
  int GetMarket() const { return m_nMarket; }
  BOOL GetNoUpDown() const { return m_bNoUpDown; }
  // A market button pressed (1..6): the choice is stored as BAMarket.
  void SelectMarket(int market);
  // The net or gross choice (radios 1101, 1102): stored as NoUpDown.
  void SelectNoUpDown(BOOL net);
  RECT GetTitleRect() const { return m_titleRect; }
  CGoxTwoStateBtn& GetMarketButton(int market) { return m_marketButtons[std::clamp(market, 1, 6) - 1]; }
  // The market buttons' pictures of the colour style shown (styles above 5 as 3).
  void LoadMarketPictures();
  // The statistics grid's rows drawn by the last paint (0 for none).
  int GetDrawnStatRows() const { return m_nStatRows; }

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
  // The text colour of a value cell of a field and value (and, for a price on a limit, its
  // background): the price rule for level prices, the statistics' colours, 27 otherwise.
  COLORREF ValueCellColor(int field, long value, COLORREF* back, BOOL* special);

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
  afx_msg void OnNoUpDown(UINT id);
  afx_msg void OnMarketButton(UINT id);
  DECLARE_MESSAGE_MAP()

  // Statistics painters and their helpers (shared with the match statistics window).
  void DrawIndexStats(CDC* dc, const RECT& area);
  void DrawIndexGroups(CDC* dc, const RECT& area);
  void DrawMarketTitle(CDC* dc);
  void CalcIndexWidths(CDC* dc);
  void DrawDerivativeStats(CDC* dc, const RECT& area, BOOL noFifth);
  void CalcDerivativeWidths(CDC* dc, BOOL noFifth);
  void LayoutIndexButtons();
  void ApplyMarketSetting();
  void ApplyButtonFonts();
  BOOL CreateIndexControls();
  void RegisterStatSeries();
  BOOL IsStatNotify(WPARAM kind, LPARAM data);
  // Value, text and colour of a statistics value cell.
  CString StatValueText(const Cell& c, long* value);
  long StatValue(int field, BOOL first, int group);
  long StatBase(int field, BOOL first, int group);
  CString StatText(int field, long value);
  static COLORREF StatColor(CColorScheme* scheme, int field, long value);
  void DrawStatRow(CDC* dc, const RECT& area, const RECT* cols, int ncols, int top, int bottom, const int* ids,
                   const bool* labels, BOOL optionA, BOOL optionB, int group);

  int m_nTableKind = 1;  // 1 this window, 2 the match statistics window
  int m_nMarket = 1;
  BOOL m_bNoUpDown = FALSE;
  int m_nStatRows = 0;
  RECT m_titleRect = {};
  CButton m_netRadio, m_grossRadio;
  CGoxTwoStateBtn m_marketButtons[6];
  int m_nMarketPictureStyle = -1;
  CBrush m_backBrush;

 protected:
  void DrawContent(CDC* dc, const RECT& area, BOOL printing);
  void DrawStockTables(CDC* dc, RECT area);
  void DrawStockDetailOnly(CDC* dc, RECT area);
  void DrawLevelTableOnly(CDC* dc, RECT area, int levels);
  int DrawLevelsNarrow(CDC* dc, const RECT& area, int gap, int uniform, int levels);
  int DrawLevelsWide(CDC* dc, const RECT& area, int gap, int maxVolume, int levels);
  void DrawDetailHeader(CDC* dc, const RECT& area, const RECT& bidTotal, const RECT& bidLabel, const RECT& askLabel,
                        const RECT& askTotal);
  BOOL DetailRowRange(const RECT& area, int header, int rowHeight, int* pFrom, int* pTo);
  void DrawDetailNarrow(CDC* dc, const RECT& area, int gap, int uniform);
  void DrawDetailWide(CDC* dc, const RECT& area, int gap, int maxVolume);
  void CalcLevelWidths(CDC* dc, int levels);
  void CalcDetailWidths(CDC* dc);
  void CalcWideWidths();
  void ReserveScrollBar(RECT& area);
  void DrawLabelCell(const Cell& c);
  void DrawValueCell(const Cell& c);
  void DrawDetailCell(CDC* dc, RECT rc, const RECT& area, int fieldId, int row, BOOL bidSide);
  void DrawVolumeBar(CDC* dc, RECT rc, int value, int maxVolume, BOOL bidSide);
  void DrawNoTableNotice(CDC* dc, const RECT& rc);
  void DrawHKTables(CDC* dc, const RECT& area);
  void DrawHKLevels(CDC* dc, const RECT& area);
  void DrawMakerQuotes(CDC* dc, const RECT& area, BOOL withRatioLine);
  void DrawInOutLine(CDC* dc, int left, int top, int right, int bottom);
  void DrawMakerCards(CDC* dc, const RECT& area);
  void DrawType27Quotes(CDC* dc, const RECT& area);
  int DealerCardHeight(CDC* dc) { return TextHeight(dc) + DigitHeight(dc) + 2; }
  int MakerCardHeight(CDC* dc) { return DigitHeight(dc) + TextHeight(dc) + RowHeight(dc); }
  CString ValueText(int fieldId, BOOL detailTotals, long* value);
  int TextHeight(CDC* dc) { return GetFontHeight(dc, 0, FALSE, TRUE); }
  int DigitHeight(CDC* dc) { return GetFontHeight(dc, 1, FALSE, TRUE); }
  int RowHeight(CDC* dc) { return std::max(TextHeight(dc), DigitHeight(dc)); }
  void Repaint();
  void Reload();
  BOOL IsNotifyForSymbol(WPARAM kind, LPARAM data, int tickId);

  int m_colWidth[11] = {};
  int m_nBidDetailTotal = 0;
  int m_nAskDetailTotal = 0;
  std::vector<PriceVolume> m_bidDetails;  // ascending by price
  std::vector<PriceVolume> m_askDetails;
  CFlatScrollbar m_scroll;
  BOOL m_bNeedsScroll = FALSE;
  int m_nLastField10;
  int m_nLastField11;
  int m_nFirstDetailRow = 0;
  int m_nDetailRows = 0;
  int m_nForm = -1;
  CHKBrokerQueue m_hk;
  // The makers' or dealers' quotes of the two sides and how many of each are filled.
  CRelatedItemRow m_bidQuotes[20], m_askQuotes[20];
  unsigned m_nBidQuotes = 0, m_nAskQuotes = 0;
  // The day's and the newest minute's volumes at the bid and at the ask (GetInOutVolumes).
  std::vector<int> m_inOut;
  int m_dealerDrawn[2] = {};
  std::vector<unsigned> m_levelRows;
};
