#include "miratholm/layout/settings/tick/CTickModeData.h"

#include "clientlibs/goxUtil/CFrequencyUtility.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/layout/settings/ModeDataAttrs.h"
#include "miratholm/layout/settings/ModeFields.h"
#include "miratholm/quote/CStockList.h"
#include "miratholm/quote/CStockMgr.h"

IMPLEMENT_DYNCREATE(CTickModeData, CModeData)

// Every key is optional: a missing or unreadable value, or a tab alignment other than 1 and 2,
// takes its default, so an element written by an older program, or damaged, still gives a usable
// pane.
const ModeFieldTable& CTickModeData::Fields() {
  static const ModeFieldTable fields = {
      // The font, the symbol and the watch list belong to a pane that was set up.
      ModeFontField().With(ModeField::kInitOnly),
      ModeUseUserFont(),
      ModeUseUserList(),
      ModeUseUserSymbol(),
      ModeSyncTradeBar(),
      // The pane's layout and the tick chart's own settings must be in the element: a page
      // without one of them cannot say how its pane looks. The five layouts of the general
      // page; any other shows no window at all.
      ModeInt("Layout", &CTickModeData::m_nLayout, 4).Range(1, 5).With(ModeField::kRequired),
      ModeInt("Subchart", &CTickModeData::m_nSubchart, 3).With(ModeField::kRequired),
      ModeInt("ShowTab", &CTickModeData::m_nShowTab, 1).With(ModeField::kRequired),
      ModeInt("TabAlignType", &CTickModeData::m_nTabAlignType, 2).Range(1, 2),
      ModeTitleField(&CTickModeData::m_nShowTitle).With(ModeField::kRequired),
      ModeInt("ShowGroupInfo", &CTickModeData::m_nShowGroupInfo, 0),
      ModeInt("LockSymbol", &CTickModeData::m_nLockSymbol, 0).With(ModeField::kRequired),
      ModeInt("Chart", &CTickModeData::m_nChart, 1).With(ModeField::kRequired),
      ModeInt("YScale", &CTickModeData::m_nYScale, 1).With(ModeField::kRequired),
      ModeInt("Percent", &CTickModeData::m_nPercent, 5).With(ModeField::kRequired),
      ModeInt("YLabel", &CTickModeData::m_nYLabel, 1).With(ModeField::kRequired),
      ModeInt("LineColor", &CTickModeData::m_nLineColor, 1).With(ModeField::kRequired),
      ModeInt("Volume", &CTickModeData::m_nVolume, 2).With(ModeField::kRequired),
      ModeInt("VolumeScale", &CTickModeData::m_nVolumeScale, 1).With(ModeField::kRequired),
      ModeInt("ShowInd", &CTickModeData::m_nShowInd, 1).With(ModeField::kRequired),
      ModeInt("Rotate", &CTickModeData::m_nRotate, 0),
      ModeInt("CycleTime", &CTickModeData::m_nCycleTime, 5),
      ModeInt("SymbolRotate", &CTickModeData::m_nSymbolRotate, 0),
      ModeInt("SymbolCycleTime", &CTickModeData::m_nSymbolCycleTime, 5),
      ModeInt("ShowSymbolID", &CTickModeData::m_nShowSymbolID, 1),
      ModeInt("LineWidth", &CTickModeData::m_nLineWidth, 2),
      ModeInt("ShowMOPrice", &CTickModeData::m_nShowMOPrice, 0),
      ModeInt("ShowAlertPrice", &CTickModeData::m_nShowAlertPrice, 0),
      // These few are written only when they differ from what a missing key gives.
      ModeInt("ShowCDP", &CTickModeData::m_nShowCDP, 0).With(ModeField::kSkipDefault),
      ModeInt("ShowAvgLine", &CTickModeData::m_nShowAvgLine, 1).With(ModeField::kSkipDefault),
      ModeInt("ShowPriceDiff", &CTickModeData::m_nShowPriceDiff, 0).With(ModeField::kSkipDefault),
      ModeByte("ShowBenchmark", &CTickModeData::m_byShowBenchmark, 1).With(ModeField::kRequired),
      ModeByte("OddPriceDif", &CTickModeData::m_byOddPriceDif, 0),
      ModeByte("OddPrice", &CTickModeData::m_byOddPrice, 0),
      ModeInt("FreqType", &CTickModeData::m_nFreqType, 8).Range(1, 18),
      ModeInt("OddTSSimulate", &CTickModeData::m_nOddTSSimulate, 0).Range(0, 1),
      ModeInt("PVHFreq", &CTickModeData::m_nPVHFreq, 1).Range(1, 2),
      ModeInt("PVHZoom", &CTickModeData::m_nPVHZoom, 0).Range(0, 6),
      ModeByte("ShowTickChartForOdd", &CTickModeData::m_byShowTickChartForOdd, 1),
      ModeByte("ShowOddPriceDifForOdd", &CTickModeData::m_byShowOddPriceDifForOdd, 1),
      ModeByte("ShowHighLowPriceForOdd", &CTickModeData::m_byShowHighLowPriceForOdd, 0),
      ModeInt("ChartCoordTypeForOdd", &CTickModeData::m_nChartCoordTypeForOdd, 0).Range(0, 1),
      ModeInt("OpenBAMarket", &CTickModeData::m_nOpenBAMarket, 2).Range(1, 2),
      ModeInt("PreMarketSim", &CTickModeData::m_nPreMarketSim, 1).Range(1, 2).With(ModeField::kSkipDefault),
      ModeInt("BAMarket", &CTickModeData::m_nBAMarket, 1).Range(1, 6),
      ModeInt("NoUpDown", &CTickModeData::m_nNoUpDown, 0).Range(0, 1),
      ModeInt("SubMarket", &CTickModeData::m_nSubMarket, 2).Range(1, 2).With(ModeField::kSkipDefault),
      ModeInt("TickTableOrder", &CTickModeData::m_nTickTableOrder, 0).Range(0, 1),
      ModeInt("HTType", &CTickModeData::m_nHTType, 0).Range(0, 4).With(ModeField::kSkipDefault),
      ModeInt("ShowRelWarrant", &CTickModeData::m_nShowRelWarrant, 1),
      ModeInt("YScaleL", &CTickModeData::m_nYScaleL, 0).With(ModeField::kRequired),
      ModeInt("YScaleU", &CTickModeData::m_nYScaleU, 0).With(ModeField::kRequired),
      ModeInt("Ind", &CTickModeData::m_nInd, 0).With(ModeField::kRequired),
      ModeInt("BestBuySellQdtType", &CTickModeData::m_nBestBuySellQdtType, 3).Range(3, 4),
      ModeInt("BAVertical", &CTickModeData::m_nBAVertical, 0),
      ModeInt("BAShow", &CTickModeData::m_nBAShow, 1),
      // A page without the key reads 0 (the rank windows take it as 1); a new pane starts at 1.
      ModeInt("RankType", &CTickModeData::m_nRankType, 0).With(ModeField::kNoReset),
      ModeInt("StockSimBtnState", &CTickModeData::m_nStockSimBtnState, 0),
      // A page without the key means market 1; a new pane starts at 2 (the constructor).
      ModeInt("TSEMarket", &CTickModeData::m_nTSEMarket, 1).With(ModeField::kSkipDefault | ModeField::kNoReset),
      ModeInt("TickDerivedGridSortedCol", &CTickModeData::m_nDerivedSortCol, -1),
      ModeInt("TickDerivedGridSortedState", &CTickModeData::m_nDerivedSortState, 0),
      ModeInt("TickCompareGridSortedCol", &CTickModeData::m_nCompareSortCol, -1),
      ModeInt("TickCompareGridSortedState", &CTickModeData::m_nCompareSortState, 0),
      ModeText("HtmlSetting", &CTickModeData::m_strHtmlSetting),
      // The pane's own tab lists: copied with the object, never reset by the shared settings.
      ModeSharedFlag("UserSubMode", static_cast<int CModeData::*>(&CTickModeData::m_nUserSubMode)),
      ModeUInts("RotatePaneID", &CTickModeData::m_arRotatePaneID),
      ModeUInts("SelectRotatePaneID", &CTickModeData::m_arSelectRotatePaneID),
      ModeText("SymbolID", &CTickModeData::m_strSymbolID).With(ModeField::kInitOnly),
      ModeList("WatchListID", &CTickModeData::m_listID).With(ModeField::kInitOnly),
  };
  return fields;
}

CTickModeData::CTickModeData() : CModeData(1) {
  ResetModeFields(*this, Fields());
  m_nTSEMarket = 2;
  m_nRankType = 1;
}

CTickModeData::CTickModeData(const CTickModeData& other) : CModeData(other) {
  ResetModeFields(*this, Fields());
  CopyValues(other);
  m_nUserSubMode = other.m_nUserSubMode;
}

void CTickModeData::CopyValues(const CTickModeData& other) {
  CopyModeFields(*this, other, Fields());
  m_strLoadedSymbol = other.m_strLoadedSymbol;
}

void CTickModeData::CopyFrom(const CModeData* other) {
  const auto* o = dynamic_cast<const CTickModeData*>(other);
  if (!o || o == this) return;
  // Whether the pane keeps its own tab lists stays the target pane's choice.
  CopyBaseFrom(other);
  CopyValues(*o);
}

void CTickModeData::Validate() {
  CModeData::Validate();
  SaveSymbolListToMgr(&m_listID);
  if (g_pStockMgr) g_pStockMgr->ResolveListID(g_pStockMgr->GetSymbolListMgr(), GetListID(FALSE), 0);
  if (m_listID.GetType() != LISTID_BASEATTR && m_strSymbolID.IsEmpty())
    if (CStockMgr* mgr = CStockMgr::Get()) mgr->GetFirstSymbol(&m_strSymbolID, GetListID(TRUE));
  if (!CFrequencyUtility::IsValid(static_cast<FrequencyType>(m_nFreqType))) m_nFreqType = 8;
}

CListID* CTickModeData::GetListID(BOOL resolve) {
  // A list of named symbols is its own id text; setting it again would only drop the name it
  // carries.
  if (m_listID.GetType() != LISTID_BASEATTR) CModeData::ResolveListID(&m_listID, resolve);
  return &m_listID;
}

void CTickModeData::ResetSharedSettings() {
  CModeData::ResetSharedSettings();
  if (!m_nUseUserList) {
    CListID fresh;
    fresh.SetData(LISTID_USER, "", TRUE);
    SetListID(&fresh);
  }
  if (!m_nUserSubMode) {
    m_arRotatePaneID.RemoveAll();
    m_arSelectRotatePaneID.RemoveAll();
  }
}

// The pane's own tick settings outlive a reset (a new tab copies them from the user's default
// first): only the fonts, the watch list and the symbol start again.
void CTickModeData::ResetToDefaults() {
  CModeData::ResetToDefaults();
  CListID fresh;
  fresh.SetData(LISTID_USER, "", TRUE);
  SetListID(&fresh);
  SetSymbolID(CString(), TRUE, TRUE);
  SetFontSize(GetSysParam().GetDefaultFont());
}

void CTickModeData::SetParamString(const CString& text, BOOL respectLock) {
  const int semi = text.Find(';');
  CString param = semi < 0 ? text : text.Left(semi);
  if (param.IsEmpty()) return;
  CString symbol;
  const int bar = param.Find('|');
  if (bar > 0) {
    symbol = param.Left(bar);
    param = param.Mid(bar + 1);
  }
  if (param.Find(',') > 0) {
    CListID list;
    if (list.FromString(param)) {
      SetListID(&list);
      CStockList* stocks = nullptr;
      CStockMgr* mgr = CStockMgr::Get();
      if (symbol.IsEmpty() && mgr && mgr->CreateStockListFor(&list, &stocks, TRUE) && stocks) {
        if (stocks->GetCount() > 0) stocks->GetSymbolID(0, symbol, FALSE);
        stocks->Release();
      }
    }
  } else if (symbol.IsEmpty()) {
    symbol = param;
  }
  if (!symbol.IsEmpty() && (!respectLock || !m_nLockSymbol) && symbol.CompareNoCase(m_strSymbolID) != 0)
    SetSymbolID(symbol, FALSE, FALSE);
}

void CTickModeData::SetListID(CListID* id) {
  if (id) m_listID.SetData(id->GetType(), id->GetID(), FALSE);
}

BOOL CTickModeData::GetGridSortState(int* col, int* state, int gridKind) const {
  if (gridKind != 18 && gridKind != 19) return FALSE;
  if (col) *col = gridKind == 18 ? m_nDerivedSortCol : m_nCompareSortCol;
  if (state) *state = gridKind == 18 ? m_nDerivedSortState : m_nCompareSortState;
  return TRUE;
}

void CTickModeData::SetGridSortState(int col, int state, int gridKind) {
  if (gridKind == 18) {
    m_nDerivedSortCol = col;
    m_nDerivedSortState = state;
  } else if (gridKind == 19) {
    m_nCompareSortCol = col;
    m_nCompareSortState = state;
  }
}

void CTickModeData::SetRotatePaneIDs(const CUIntArray& v) { CopyModeList(m_arRotatePaneID, v); }
void CTickModeData::SetSelectRotatePaneIDs(const CUIntArray& v) { CopyModeList(m_arSelectRotatePaneID, v); }

BOOL CTickModeData::GetSymbolID(CString* out) {
  if (out) *out = m_strSymbolID;
  return TRUE;
}

BOOL CTickModeData::SetSymbolID(const CString& symbol, BOOL force, BOOL testOnly) {
  if (force) {
    m_strSymbolID = symbol;
    return TRUE;
  }
  if (symbol.IsEmpty() || !g_pStockMgr) return FALSE;
  int type = 0;
  if (!g_pStockMgr->LookUpSymbolGetInt(110, symbol, CString(), &type)) return FALSE;
  if (type == 5 || type == 8 || type == 21 || type == 22) return FALSE;
  if (type == 25 || type < 1 || type > 27) return TRUE;
  if (!testOnly) m_strSymbolID = symbol;
  return TRUE;
}

std::vector<std::pair<int, int>> CTickModeData::GetKindOrderPairs() {
  return {{20, 14}, {21, 5}, {22, 8}, {23, 17}, {24, 17}, {25, 17},
          {30, 6},  {31, 7}, {32, 23}, {33, 32}, {34, 33}, {35, 34}};
}

BOOL CTickModeData::Save(IAttrSet* set, int) { return SaveModeFields(set, *this, Fields()); }

BOOL CTickModeData::Load(IAttrSet* set, int) {
  const BOOL read = LoadModeFields(set, *this, Fields());
  m_strLoadedSymbol = m_strSymbolID;
  if (!read) return FALSE;
  if (m_byOddPrice) m_byOddPrice = 1;
  return TRUE;
}
