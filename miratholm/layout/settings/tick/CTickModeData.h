// The tick pane's settings (pane mode 1): the layout of its sub-windows and the kind in its free
// slot, the tab strip, the intraday chart's options, tab and symbol rotation, the symbol and the
// watch list, with the fonts of the shared part. Every setting persists as an attribute of the
// mode's element under the name of its field. UI thread only.
#pragma once
#include <utility>
#include <vector>

#include "clientlibs/goxSymbol/CListID.h"
#include "miratholm/layout/settings/CModeData.h"
#include "platform/mfc/CPtrArray.h"

struct ModeField;

class CTickModeData : public CModeData {
  DECLARE_DYNCREATE(CTickModeData)

 public:
  CTickModeData();
  CTickModeData(const CTickModeData& other);
  CTickModeData& operator=(const CTickModeData&) = delete;

  // Every persisted tick setting and the fonts, not the shared flag words nor the sub-mode.
  void CopyValues(const CTickModeData& other);
  void CopyFrom(const CModeData* other) override;
  void ResetToDefaults() override;
  BOOL Save(IAttrSet* set, int version) override;
  BOOL Load(IAttrSet* set, int version) override;
  // The shared part's checks, then the watch list: a user list goes to the symbol-list manager,
  // a list that no longer exists gives way to the default one, an empty symbol takes the list's
  // first (not for a list of named symbols), and an unknown K-line frequency becomes 8.
  void Validate() override;
  // A list of named symbols is kept as it is; any other list is resolved by the stock manager
  // (an unknown one reads as the default list).
  CListID* GetListID(BOOL resolve) override;
  // As the shared part resets, and also the watch list unless the user keeps their own, and the
  // tab lists unless the user keeps their own sub-windows (UserSubMode).
  void ResetSharedSettings() override;
  void SetListID(CListID* id) override;
  BOOL HasListID() override { return TRUE; }
  // The symbol as the settings file last gave it (or a copy's source had it).
  const CString& GetLoadedSymbol() const { return m_strLoadedSymbol; }
  // A pane whose file gave no symbol forgets one set since.
  void ClearOrphanSymbol() override {
    if (m_strLoadedSymbol.IsEmpty()) m_strSymbolID.Empty();
  }
  // Copies the id out, an empty one too.
  BOOL GetSymbolID(CString* out) override;
  // With force the id is stored at once; otherwise an empty or unknown id and symbol types 5, 8,
  // 21 and 22 are refused, and other known ids are stored unless testOnly (type 25 and types
  // outside 1..27 are accepted without being stored).
  BOOL SetSymbolID(const CString& symbol, BOOL force, BOOL testOnly) override;
  BOOL IsSymbolLocked() override { return m_nLockSymbol != 0; }
  // The page parameter of a tick pane: "symbol|list" or "symbol" before the first ';'. A list id
  // is stored (its first symbol taken when no symbol is named); the symbol replaces the stored
  // one unless it is the same or, with respectLock, the symbol is locked.
  void SetParamString(const CString& param, BOOL respectLock) override;

  // The sub-window kinds moved in the free slot's list, each to just before its anchor.
  static std::vector<std::pair<int, int>> GetKindOrderPairs();

  int GetLayout() const { return m_nLayout; }
  void SetLayout(int v) { m_nLayout = v; }
  // A single-view layout shown for a while (0: none) stands in for the stored one.
  void SetTemporaryLayout(int v) { m_nTemporaryLayout = v; }
  int GetEffectiveLayout() const { return m_nTemporaryLayout ? m_nTemporaryLayout : m_nLayout; }
  int GetSubchart() const { return m_nSubchart; }
  void SetSubchart(int v) { m_nSubchart = v; }
  int GetShowTab() const { return m_nShowTab; }
  int SetShowTab(int v) { return Change(m_nShowTab, v); }
  int GetTabAlignType() const { return m_nTabAlignType; }
  void SetTabAlignType(int v) {
    if (v == 1 || v == 2) m_nTabAlignType = v;
  }
  int GetShowTitle() const { return m_nShowTitle; }
  int SetShowTitle(int v) { return Change(m_nShowTitle, v); }
  int GetShowGroupInfo() const { return m_nShowGroupInfo; }
  int SetShowGroupInfo(int v) { return Change(m_nShowGroupInfo, v); }
  int GetLockSymbol() const { return m_nLockSymbol; }
  int SetLockSymbol(int v) { return Change(m_nLockSymbol, v); }
  int GetChart() const { return m_nChart; }
  void SetChart(int v) { m_nChart = v; }
  int GetYScale() const { return m_nYScale; }
  void SetYScale(int v) { m_nYScale = v; }
  // The custom price scale's bounds (YScale 4 with a range of its own).
  int GetYScaleL() const { return m_nYScaleL; }
  void SetYScaleL(int v) { m_nYScaleL = v; }
  int GetYScaleU() const { return m_nYScaleU; }
  void SetYScaleU(int v) { m_nYScaleU = v; }
  int GetPercent() const { return m_nPercent; }
  int SetPercent(int v) { return Change(m_nPercent, v); }
  int GetYLabel() const { return m_nYLabel; }
  void SetYLabel(int v) { m_nYLabel = v; }
  int GetLineColor() const { return m_nLineColor; }
  void SetLineColor(int v) { m_nLineColor = v; }
  BYTE GetShowBenchmark() const { return m_byShowBenchmark; }
  void SetShowBenchmark(BYTE v) { m_byShowBenchmark = v; }
  // 1 no volume, 2 volume, 3 volume with the second option.
  int GetVolume() const { return m_nVolume; }
  void SetVolume(int v) { m_nVolume = v; }
  int GetVolumeScale() const { return m_nVolumeScale; }
  void SetVolumeScale(int v) { m_nVolumeScale = v; }
  // The indicator strip is never shown, whatever is stored.
  int GetShowInd() const { return 0; }
  int GetStoredShowInd() const { return m_nShowInd; }
  int SetShowInd(int v) { return Change(m_nShowInd, v); }
  // The intraday indicator kind 1..78 (0: none).
  int GetInd() const { return m_nInd; }
  int SetInd(int v) { return Change(m_nInd, v); }
  int GetRotate() const { return m_nRotate; }
  void SetRotate(int v) { m_nRotate = v; }
  int GetCycleTime() const { return m_nCycleTime; }
  void SetCycleTime(int v) { m_nCycleTime = v; }
  int GetSymbolRotate() const { return m_nSymbolRotate; }
  void SetSymbolRotate(int v) { m_nSymbolRotate = v; }
  int GetSymbolCycleTime() const { return m_nSymbolCycleTime; }
  void SetSymbolCycleTime(int v) { m_nSymbolCycleTime = v; }
  int GetShowSymbolID() const { return m_nShowSymbolID; }
  void SetShowSymbolID(int v) { m_nShowSymbolID = v; }
  int GetLineWidth() const { return m_nLineWidth; }
  void SetLineWidth(int v) { m_nLineWidth = v; }
  CUIntArray& GetRotatePaneIDs() { return m_arRotatePaneID; }
  void SetRotatePaneIDs(const CUIntArray& v);
  CUIntArray& GetSelectRotatePaneIDs() { return m_arSelectRotatePaneID; }
  void SetSelectRotatePaneIDs(const CUIntArray& v);
  int GetShowMOPrice() const { return m_nShowMOPrice; }
  void SetShowMOPrice(int v) { m_nShowMOPrice = v; }
  int GetShowAlertPrice() const { return m_nShowAlertPrice; }
  void SetShowAlertPrice(int v) { m_nShowAlertPrice = v; }
  int GetShowCDP() const { return m_nShowCDP; }
  void SetShowCDP(int v) { m_nShowCDP = v; }
  int GetShowAvgLine() const { return m_nShowAvgLine; }
  void SetShowAvgLine(int v) { m_nShowAvgLine = v; }
  int GetShowPriceDiff() const { return m_nShowPriceDiff; }
  void SetShowPriceDiff(int v) { m_nShowPriceDiff = v; }
  BYTE GetOddPriceDif() const { return m_byOddPriceDif; }
  void SetOddPriceDif(BYTE v) { m_byOddPriceDif = v; }
  // The K-line window's chart frequency (CFrequencyUtility codes; 8 the day chart).
  int GetFreqType() override { return m_nFreqType; }
  void SetFreqType(int v) { m_nFreqType = v; }
  // The odd-lot time-and-sales list's series: 0 the odd-lot deals, 1 the simulated matching.
  int GetOddTSSimulate() const { return m_nOddTSSimulate == 1 ? 1 : 0; }
  void SetOddTSSimulate(int v) { m_nOddTSSimulate = v == 1 ? 1 : 0; }
  // The price-volume windows: 1 today's deals, 2 with the history sessions; the zoom level
  // 0..6 (0: none chosen). Values off their range are ignored.
  int GetPVHFreq() const { return m_nPVHFreq == 2 ? 2 : 1; }
  void SetPVHFreq(int v) {
    if (v == 1 || v == 2) m_nPVHFreq = v;
  }
  int GetPVHZoom() const { return m_nPVHZoom >= 0 && m_nPVHZoom <= 6 ? m_nPVHZoom : 0; }
  void SetPVHZoom(int v) {
    if (v >= 0 && v <= 6) m_nPVHZoom = v;
  }
  // The odd-lot chart's options: the board-lot line, the difference bars, the day's high and low
  // labels, and the scale from the data (0) or from the limit prices (1).
  BYTE GetShowTickChartForOdd() const { return m_byShowTickChartForOdd; }
  void SetShowTickChartForOdd(BYTE v) { m_byShowTickChartForOdd = v ? 1 : 0; }
  BYTE GetShowOddPriceDifForOdd() const { return m_byShowOddPriceDifForOdd; }
  void SetShowOddPriceDifForOdd(BYTE v) { m_byShowOddPriceDifForOdd = v ? 1 : 0; }
  BYTE GetShowHighLowPriceForOdd() const { return m_byShowHighLowPriceForOdd; }
  void SetShowHighLowPriceForOdd(BYTE v) { m_byShowHighLowPriceForOdd = v ? 1 : 0; }
  int GetChartCoordTypeForOdd() const { return m_nChartCoordTypeForOdd; }
  void SetChartCoordTypeForOdd(int v) { m_nChartCoordTypeForOdd = v == 1 ? 1 : 0; }
  // The opening bid/ask chart's data set of an index: 1 or 2.
  int GetOpenBAMarket() const { return m_nOpenBAMarket == 1 ? 1 : 2; }
  void SetOpenBAMarket(int v) { m_nOpenBAMarket = v == 1 ? 1 : 2; }
  // The pre-market simulation window's view: 1 the list, 2 the chart.
  int GetPreMarketSim() const { return m_nPreMarketSim == 2 ? 2 : 1; }
  void SetPreMarketSim(int v) { m_nPreMarketSim = v == 2 ? 2 : 1; }
  // The bid/ask table's statistics of an index: the market (1..6) and whether the orders at the
  // price limits are taken off (1).
  int GetBAMarket() const { return m_nBAMarket >= 1 && m_nBAMarket <= 6 ? m_nBAMarket : 1; }
  void SetBAMarket(int v) { m_nBAMarket = v >= 1 && v <= 6 ? v : 1; }
  int GetNoUpDown() const { return m_nNoUpDown ? 1 : 0; }
  void SetNoUpDown(int v) { m_nNoUpDown = v ? 1 : 0; }
  // The bid/ask volume chart's source of an index: 1 its whole market, 2 less the index's members.
  int GetSubMarket() const { return m_nSubMarket == 1 ? 1 : 2; }
  void SetSubMarket(int v) { m_nSubMarket = v == 1 ? 1 : 2; }
  // The tick tables' row order: 1 the newest first.
  int GetTickTableOrder() const { return m_nTickTableOrder ? 1 : 0; }
  void SetTickTableOrder(int v) { m_nTickTableOrder = v ? 1 : 0; }
  // The stream the symbol-list tick table shows (1-4; 0 none): set by the page's settings.
  int GetHTType() const { return m_nHTType; }
  void SetHTType(int v) { m_nHTType = v >= 0 && v <= 4 ? v : 0; }
  // The related-warrants link at the right of the pane's title.
  int GetShowRelWarrant() const { return m_nShowRelWarrant; }
  void SetShowRelWarrant(int v) { m_nShowRelWarrant = v; }
  // The best buy/sell window: its quantity type (3 or 4), arrangement and show option.
  int GetBestBuySellQdtType() const { return m_nBestBuySellQdtType == 4 ? 4 : 3; }
  void SetBestBuySellQdtType(int v) {
    if (v == 3 || v == 4) m_nBestBuySellQdtType = v;
  }
  int GetBAVertical() const { return m_nBAVertical; }
  void SetBAVertical(int v) { m_nBAVertical = v; }
  int GetBAShow() const { return m_nBAShow; }
  void SetBAShow(int v) { m_nBAShow = v; }
  // The rank windows' ranking kind, 1 or 2.
  int GetRankType() const { return m_nRankType == 2 ? 2 : 1; }
  void SetRankType(int v) {
    if (v == 1 || v == 2) m_nRankType = v;
  }
  int GetStockSimBtnState() const { return m_nStockSimBtnState; }
  void SetStockSimBtnState(int v) { m_nStockSimBtnState = v; }
  // The quote table's market option.
  int GetTSEMarket() const { return m_nTSEMarket; }
  void SetTSEMarket(int v) { m_nTSEMarket = v; }
  // The text the pane's HTML sub-windows keep.
  const CString& GetHtmlSetting() const { return m_strHtmlSetting; }
  void SetHtmlSetting(const CString& v) { m_strHtmlSetting = v; }
  // The sort column (-1: unsorted) and direction of the derivatives (kind 18) and comparison
  // (kind 19) lists; other kinds have none.
  BOOL GetGridSortState(int* col, int* state, int gridKind) const;
  void SetGridSortState(int col, int state, int gridKind);
  BYTE GetOddPrice() const { return m_byOddPrice; }
  void SetOddPrice(int v) { m_byOddPrice = v ? 1 : 0; }
  int m_nUserSubMode = 0;

 private:
  static int Change(int& field, int v) {
    const int changed = field != v;
    field = v;
    return changed;
  }
  // The persisted settings, each once: key, member, default.
  static const std::vector<ModeField>& Fields();

  int m_nLayout, m_nSubchart, m_nShowTab, m_nTabAlignType, m_nShowTitle, m_nShowGroupInfo, m_nLockSymbol, m_nChart,
      m_nYScale, m_nPercent, m_nYLabel, m_nLineColor, m_nVolume, m_nVolumeScale, m_nShowInd, m_nRotate,
      m_nCycleTime, m_nSymbolRotate, m_nSymbolCycleTime, m_nShowSymbolID, m_nLineWidth, m_nShowMOPrice,
      m_nShowAlertPrice, m_nShowCDP, m_nShowAvgLine, m_nShowPriceDiff, m_nFreqType, m_nChartCoordTypeForOdd,
      m_nPVHFreq, m_nPVHZoom, m_nOddTSSimulate, m_nOpenBAMarket, m_nPreMarketSim,
      m_nBAMarket, m_nNoUpDown, m_nSubMarket, m_nTickTableOrder, m_nHTType, m_nShowRelWarrant, m_nYScaleL, m_nYScaleU,
      m_nInd, m_nBestBuySellQdtType, m_nBAVertical, m_nBAShow, m_nRankType, m_nStockSimBtnState, m_nTSEMarket,
      m_nDerivedSortCol, m_nDerivedSortState, m_nCompareSortCol, m_nCompareSortState;
  CString m_strHtmlSetting;
  BYTE m_byShowBenchmark, m_byOddPriceDif, m_byOddPrice, m_byShowTickChartForOdd, m_byShowOddPriceDifForOdd,
      m_byShowHighLowPriceForOdd;
  int m_nTemporaryLayout = 0;
  CUIntArray m_arRotatePaneID, m_arSelectRotatePaneID;
  CString m_strSymbolID;
  CString m_strLoadedSymbol;
  CListID m_listID;
};
