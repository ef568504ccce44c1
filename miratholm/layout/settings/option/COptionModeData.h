// The option chain pane's settings (pane mode 6): the contract it shows (a symbol of the option
// table) with its product and month, the display type, what the grid shows and how it sorts, the
// quote and arbitrage columns, the automatic cycling, the grid's columns and their widths, and
// where the grid was scrolled, persisted as attributes of the mode's element. UI thread only.
#pragma once
#include <vector>

#include "miratholm/layout/settings/CModeData.h"
#include "platform/mfc/CPtrArray.h"
#include "platform/mfc/CRect.h"

struct ModeField;

class COptionModeData : public CModeData {
  DECLARE_DYNCREATE(COptionModeData)

 public:
  COptionModeData();
  COptionModeData(const COptionModeData& other) : CModeData(other) { CopyValues(other); }

  // Every option chain setting, the fonts and the underlying the page file held; not the shared
  // flag words.
  void CopyValues(const COptionModeData& other);
  void CopyFrom(const CModeData* other) override;
  // CycleSec outside 3..180 becomes 3.
  void Validate() override;
  BOOL Save(IAttrSet* set, int version) override;
  BOOL Load(IAttrSet* set, int version) override;
  // The stored symbol; when none is stored, the first symbol of the option table, which the
  // settings then keep.
  BOOL GetSymbolID(CString* out) override;
  // Only a symbol of the option table is taken.
  BOOL SetSymbolID(const CString& symbol, BOOL force, BOOL testOnly) override;
  BOOL IsSymbolValid(const CString* offered) override;
  void ClearSymbol() override { m_strSymbolID.Empty(); }
  // The pane-creation parameter: the part before the first ';' (and before a '|') is the
  // underlying's symbol id, or a group reference "type,group,sub-group" whose sub-group's first
  // symbol becomes it. Unknown groups change nothing.
  void SetParamString(const CString& param, BOOL respectLock) override;
  void SetListParam(const CString& part) override;
  // The first symbol the quote service relates to the underlying with relation 3 (its linked
  // futures); FALSE without an underlying or a related symbol.
  BOOL GetLinkSymbol(CString* out) override;
  // The underlying as the page file held it (empty when the file had none).
  const CString& GetLoadedSymbolID() const { return m_strLoadedSymbolID; }
  // A symbol set after loading a page without one is dropped.
  void ClearOrphanSymbol() override {
    if (m_strLoadedSymbolID.IsEmpty()) m_strSymbolID.Empty();
  }
  // Without the user's own fonts: the system's fonts and measured column widths again.
  void ResetSharedSettings() override;

  CUIntArray& GetTitleID() { return m_arTitleID; }
  void SetTitleID(const CUIntArray& v);
  const CUIntArray& GetCallGridColWidth() const { return m_arCallWidth; }
  const CUIntArray& GetPutGridColWidth() const { return m_arPutWidth; }
  const CUIntArray& GetSpreadQuoteGridColWidth() const { return m_arSpreadWidth; }
  void SetCallGridColWidth(const CUIntArray& v);
  void SetPutGridColWidth(const CUIntArray& v);
  void SetSpreadQuoteGridColWidth(const CUIntArray& v);

  int GetType() const { return m_nType; }
  void SetType(int v) { m_nType = v; }
  int GetShowType() const { return m_nShowType; }
  void SetShowType(int v) { m_nShowType = v; }
  int GetPriceSortType() const { return m_nPriceSortType; }
  void SetPriceSortType(int v) { m_nPriceSortType = v; }
  int GetFieldType() const { return m_nFieldType; }
  void SetFieldType(int v) { m_nFieldType = v; }
  int GetSpreadQuoteType() const { return m_nSpreadQuoteType; }
  void SetSpreadQuoteType(int v) { m_nSpreadQuoteType = v; }
  // The spread view's strike distance as text, "1" to "5".
  const CString& GetPriceGapInfo() const { return m_strPriceGapInfo; }
  void SetPriceGapInfo(const CString& v) { m_strPriceGapInfo = v; }
  int GetShowQuote() const { return m_nShowQuote; }
  void SetShowQuote(int v) { m_nShowQuote = v; }
  int GetShowArbitrage() const { return m_nShowArbitrage; }
  void SetShowArbitrage(int v) { m_nShowArbitrage = v; }
  int GetCycleMode() const { return m_nCycleMode; }
  void SetCycleMode(int v) { m_nCycleMode = v; }
  int GetCycleSec() const { return m_nCycleSec; }
  void SetCycleSec(int v) { m_nCycleSec = v; }
  // The sorted column: its side (1 calls, 0 puts), quote field (-1 none) and state (0 none, 1
  // ascending, 2 descending).
  int GetSortCall() const { return m_nSortCall; }
  int GetSortColumn() const { return m_nSortColumn; }
  int GetAscending() const { return m_nAscending; }
  void SetSort(int call, int column, int ascending) {
    m_nSortCall = call;
    m_nSortColumn = column;
    m_nAscending = ascending;
  }
  int GetFirstCol() const { return m_nFirstCol; }
  void SetFirstCol(int v) { m_nFirstCol = v; }
  const CString& GetActiveItem() const { return m_strActiveItem; }
  void SetActiveItem(const CString& v) { m_strActiveItem = v; }
  const CString& GetScrollPosInfo() const { return m_strScrollPosInfo; }
  void SetScrollPosInfo(const CString& v) { m_strScrollPosInfo = v; }
  int GetGridAlign() const { return m_nGridAlign; }
  void SetGridAlign(int v) { m_nGridAlign = v; }
  int GetFitColumnWidth() const { return m_nFitColumnWidth; }
  void SetFitColumnWidth(int v) { m_nFitColumnWidth = v; }
  // The contracts of the chain's selected row that the quote windows show.
  const CString& GetCallProdID() const { return m_strCallProdID; }
  void SetCallProdID(const CString& v) { m_strCallProdID = v; }
  const CString& GetPutProdID() const { return m_strPutProdID; }
  void SetPutProdID(const CString& v) { m_strPutProdID = v; }
  CRect GetSeparator() const { return m_rcSeparator; }
  void SetSeparator(const RECT& v) { m_rcSeparator = v; }
  const CString& GetSymbolGroupInfo() const { return m_strSymbolGroupInfo; }
  void SetSymbolGroupInfo(const CString& v) { m_strSymbolGroupInfo = v; }

 private:
  // The persisted settings, each once: key, member, default.
  static const std::vector<ModeField>& Fields();

  CString m_strLoadedSymbolID;
  CString m_strSymbolID, m_strSymbolGroupInfo, m_strActiveItem, m_strScrollPosInfo, m_strPriceGapInfo;
  int m_nType = 1, m_nShowType = 1, m_nPriceSortType = 1, m_nFieldType = 1, m_nShowQuote = 0, m_nShowArbitrage = 0,
      m_nSpreadQuoteType = 1, m_nCycleMode = 1, m_nCycleSec = 5, m_nFirstCol = -1, m_nSortCall = 1, m_nSortColumn = -1,
      m_nAscending = 0, m_nGridAlign = 1, m_nFitColumnWidth = 1;
  CString m_strCallProdID, m_strPutProdID;
  RECT m_rcSeparator = {0, 0, 0, 0};
  CUIntArray m_arTitleID, m_arCallWidth, m_arPutWidth, m_arSpreadWidth;
};
