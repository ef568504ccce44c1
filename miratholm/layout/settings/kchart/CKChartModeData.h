// CKChartModeData: the settings of a K-line chart pane (pane mode 10). Pane-wide display options,
// the symbol and the watch list, the current frequency, and per frequency one main-chart record
// and six sub-chart slots (CKChartSettings.h), with the indicator-parameter registry the chart
// models read. Every frequency of the short display range (fifteen codes, CFreqIterator) holds
// records from construction on; they persist as numbered child elements of the pane's "Mode"
// element ("Main7" for code 8; "Sub7" with "Index" 0-5), written only when they differ from a
// fresh object's. A copy is deep. UI thread only.
#pragma once
#include <array>
#include <map>
#include <vector>

#include "clientlibs/goxSymbol/CListID.h"
#include "miratholm/chartmodel/indicators/TAParams.h"
#include "miratholm/layout/settings/CModeData.h"
#include "miratholm/layout/settings/kchart/CKChartSettings.h"

struct ModeField;

class CKChartModeData : public CModeData {
  DECLARE_DYNCREATE(CKChartModeData)

 public:
  // kMaxLineWidth: the general page's widths 1..5; kDefaultFreq: the daily chart.
  enum { kSlotCount = 6, kMaxStatusIdx = 20, kVersion = 109, kMaxLineWidth = 5, kDefaultFreq = 8 };

  CKChartModeData();
  CKChartModeData(const CKChartModeData& other);
  CKChartModeData& operator=(const CKChartModeData&) = delete;
  ~CKChartModeData() override = default;
  // Copy-and-swap of every setting, the base part included.
  CKChartModeData& AssignFrom(const CKChartModeData& other);
  void Swap(CKChartModeData& other) noexcept;

  // ---- CModeData ----
  // Font repair, the watch list resolved, an empty symbol taken from the list, a frequency that
  // holds no records made the daily one, and a slot with a missing parameter given its
  // indicator's defaults.
  void Validate() override;
  void CopyFrom(const CModeData* other) override;
  void ResetToDefaults() override;
  // "A;B": A the symbol and/or list ("symbol|list-or-symbol"), B the layout tokens.
  void SetParamString(const CString& text, BOOL respectLock) override;
  void SetListParam(const CString& text) override;
  // Layout tokens: "M_type_coord", "S<slot>_kind_p0_p1_p2_text", "N" (show slot 5).
  void SetExtraParam(const CString& text) override;
  BOOL Save(IAttrSet* set, int version) override;
  // FALSE when "ShowTitle", "LockSymbol" or "Freq" is missing or a value is unreadable.
  BOOL Load(IAttrSet* set, int version) override;
  CListID* GetListID(BOOL resolve) override;
  void SetListID(CListID* id) override;
  BOOL HasListID() override { return TRUE; }
  BOOL IsListCommandLocked(UINT) override { return m_lockSymbol; }
  BOOL GetSymbolID(CString* out) override;
  // With check and not noCheck the stock manager must know the symbol (else FALSE, unchanged).
  BOOL SetSymbolID(const CString& symbol, BOOL noCheck, BOOL check) override;
  BOOL IsSymbolValid(const CString* offered) override;
  void ClearSymbol() override { m_symbolID.Empty(); }
  void ResetSharedSettings() override;
  void ClearOrphanSymbol() override {
    if (m_loadedSymbolID.IsEmpty()) m_symbolID.Empty();
  }
  int GetFreqType() override { return m_freq; }
  BOOL GetLockSymbol() const { return m_lockSymbol; }

  // A keyed copy of the per-frequency settings; FALSE when the set gives no "Main" child.
  BOOL SaveTemplate(IAttrSet* set, int version, const CString& key, int check);
  BOOL LoadTemplate(IAttrSet* set, int version, CString* key, int* check);

  // ---- Per frequency ----
  // Never null: a code without a record gets one with the record's own defaults.
  CKChartMainSetting* GetMainSetting(int code);
  // Null for a slot outside 0-5.
  CSubChartSetting* GetSubChartSetting(int code, int slot);
  // The main record's type; type 5 (no price area) counts as 1 while no slot 0-4 is shown.
  int GetChartType(int code);
  BOOL HasMainChart(int code) { return GetChartType(code) != 5; }
  BOOL IsSubChartShown(int code, int slot);
  BOOL IsLastSlotShown(int code) { return IsSubChartShown(code, 5); }
  // Of the current frequency: the price area, the shown slots 0-4 and slot 5.
  int CountVisibleAreas();
  int GetMainY(int code) { return GetMainSetting(code)->GetY(); }
  void SetMainY(int code, int y) { GetMainSetting(code)->SetY(y); }
  double GetMainYRatio(int code) { return GetMainSetting(code)->GetYRatio(); }
  void SetMainYRatio(int code, double r) { GetMainSetting(code)->SetYRatio(r); }
  int GetSubY(int code, int slot);
  void SetSubY(int code, int slot, int y);
  double GetSubYRatio(int code, int slot);
  CSubChartSetting* SetSubYRatio(int code, int slot, double r);
  int GetLastSlotY(int code) { return GetSubY(code, 5); }
  void SetLastSlotY(int code, int y) { SetSubY(code, 5, y); }
  // Over every frequency of the short range.
  void SetChartTypeAll(int type);
  void SetCoordTypeAll(int coord);
  int GetCoordType() { return GetMainSetting(m_freq)->GetCoord(); }
  BOOL SetOXAll(int i, int value);
  // Of code 1's record.
  BOOL GetOX(int i, int* out);
  BOOL SetTLBAll(int value);
  BOOL GetTLB(int* out);
  BOOL SetCompareSymbolAll(const CString& text);
  BOOL GetCompareSymbol(CString* out);
  // The current frequency's; FALSE when it is empty.
  BOOL GetCurrentCompareSymbol(CString* out);
  // An empty comparison symbol becomes the first symbol of the watch list.
  BOOL FillCompareSymbol();
  // mainFlag -1: slot `slot` solo, everything else hidden; any other mainFlag with slot -1: the
  // price area solo.
  void SetSoloArea(int code, int mainFlag, int slot);
  void RestoreAreas(int code);
  BOOL HasSoloArea(int code);
  int GetNullSizeFor(int code);
  void SetNullSizeFor(int code, int size);

  // ---- Default parameters and the registry ----
  static void ApplyMADefaults(int code, CKChartMainSetting* record);
  static void ApplyKind2001Defaults(int code, CSubChartSetting* slot);
  void ApplyKind1002Defaults(int code, CSubChartSetting* slot);
  void ApplyKind1004Defaults(int code, CSubChartSetting* slot);
  // The slot's parameters by its kind when no table answers; the text emptied.
  void ComputeSubChartDefaults(int code, CSubChartSetting* slot);
  // The registry's (or built-in table's) parameters and text, else ComputeSubChartDefaults.
  void FillSubChartDefaults(int code, CSubChartSetting* slot);
  // Enters the code's shown overlays and its slots 0-4 (shown slots last) into the registry.
  void RegisterFreqParams(int code);
  void RegisterCurrentParams() { RegisterFreqParams(m_freq); }
  // The slot's own values when it is shown with that kind, else the kind's defaults; FALSE only
  // for a slot outside 0-5.
  BOOL GetIndicatorSetting(int code, int slot, int kind, int* p1, int* p2, int* p3, CString* text, int* extra);
  CTAParamRegistry* GetParamRegistry() { return &m_registry; }
  const CTAParamRegistry* GetParamRegistry() const { return &m_registry; }

  // ---- Pane-wide ----
  int GetFreq() const { return m_freq; }
  int SetFreq(int code) { return m_freq = code; }
  void GetSymbolAndFreq(CString* symbol, int* code) const;
  BOOL SetSymbolAndFreq(const CString& symbol, int code);
  BOOL GetShowTitle() const { return m_showTitle; }
  BOOL SetShowTitle(BOOL f) { return m_showTitle = f != 0; }
  BOOL SetLockSymbol(BOOL f) { return m_lockSymbol = f != 0; }
  BOOL GetShowGrid() const { return m_showGrid; }
  BOOL SetShowGrid(BOOL f) { return m_showGrid = f != 0; }
  int GetLineWidth() const { return m_lineWidth; }
  void SetLineWidth(int w) { m_lineWidth = w; }
  BOOL GetSymbolRotate() const { return m_symbolRotate; }
  void SetSymbolRotate(BOOL f) { m_symbolRotate = f != 0; }
  int GetSymbolCycleTime() const { return m_symbolCycleTime; }
  void SetSymbolCycleTime(int t) { m_symbolCycleTime = t; }
  BOOL GetShowSymbolID() const { return m_showSymbolID; }
  void SetShowSymbolID(BOOL f) { m_showSymbolID = f != 0; }
  BOOL GetShowHighLowPrice() const { return m_showHighLowPrice; }
  void SetShowHighLowPrice(BOOL f) { m_showHighLowPrice = f != 0; }
  int GetShowDR() const { return m_showDR; }
  void SetShowDR(int v) { m_showDR = v; }
  // Only day to year frequencies (8-16) show the marks.
  int GetShowDRForFreq() const { return m_freq >= 8 && m_freq <= 16 ? m_showDR : 0; }
  int GetActiveArea() const { return m_activeArea; }
  void SetActiveArea(int a) { m_activeArea = a >= 0 && a <= 6 ? a : 0; }
  int GetInspWndWidth() const { return m_inspWndWidth; }
  void SetInspWndWidth(int w) { m_inspWndWidth = w; }
  BOOL IsLoaded() const { return m_loaded; }
  void SetLoaded(BOOL f) { m_loaded = f != 0; }
  int GetShowPan(int i) const { return i >= 0 && i < 4 ? m_showPan[static_cast<size_t>(i)] : 0; }
  void SetShowPan(int i, int v) {
    if (i >= 0 && i < 4) m_showPan[static_cast<size_t>(i)] = v;
  }
  BOOL GetShowRightScale() const { return m_showRightScale; }
  void SetShowRightScale(BOOL f) { m_showRightScale = f; }
  BOOL GetShowMAMarks() const { return m_showMAMarks; }
  void SetShowMAMarks(BOOL f) { m_showMAMarks = f; }
  BOOL GetShowValueLabels() const { return m_showValueLabels; }
  void SetShowValueLabels(BOOL f) { m_showValueLabels = f; }
  BOOL GetShowMALabels() const { return m_showMALabels; }
  void SetShowMALabels(BOOL f) { m_showMALabels = f; }
  BOOL GetFixedShowInspectWnd() const { return m_fixedShowInspectWnd; }
  void SetFixedShowInspectWnd(BOOL f) { m_fixedShowInspectWnd = f != 0; }
  BOOL GetUserDualSymbol() const { return m_userDualSymbol; }
  void SetUserDualSymbol(BOOL f) { m_userDualSymbol = f != 0; }
  int GetStatusIdx() const { return m_statusIdx; }
  BOOL IncStatusIdx();
  BOOL DecStatusIdx();
  BOOL ResetStatusIdx() {
    m_statusIdx = 3;
    return TRUE;
  }
  // The bar width in pixels of the bar-width index (8 for the default 3).
  int GetBarWidth() const;
  BOOL SaveWatchList();

  // Family base of an indicator kind: 1000 for 1001-1031, 2000 for 2001-2018, else 0.
  static int GetKindFamily(int kind);

 private:
  // The pane-wide keys, each once: key, member, default (the records are written after them).
  static const std::vector<ModeField>& Fields();

  using MainMap = std::map<int, CKChartMainSetting>;
  using SubMap = std::map<int, CSubChartSetting>;

  BOOL SaveRecords(IAttrSet* set, int version, const CKChartModeData& fresh);
  void ApplyMainToken(const CString& first, int mainCount);
  void ApplySubTokens(const std::vector<CString>& tokens, int mainCount, int subCount);

  bool m_showTitle = true;
  bool m_lockSymbol = false;
  CString m_symbolID;
  CString m_loadedSymbolID;
  int m_freq = 8;
  CKChartMainSetting m_mainTemplate;
  std::array<CSubChartSetting, kSlotCount> m_subTemplates;
  MainMap m_mainByFreq;
  std::array<SubMap, kSlotCount> m_subByFreq;
  int m_statusIdx = 3;
  CListID m_watchListID;
  CTAParamRegistry m_registry;
  bool m_showGrid = true;
  int m_lineWidth = 1;
  bool m_symbolRotate = false;
  int m_symbolCycleTime = 5;
  bool m_showSymbolID = true;
  bool m_showHighLowPrice = false;
  int m_activeArea = 0;
  int m_inspWndWidth = 165;
  bool m_loaded = false;
  std::array<int, 4> m_showPan{1, 1, 1, 1};
  BOOL m_showRightScale = TRUE;
  BOOL m_showMAMarks = TRUE;
  BOOL m_showValueLabels = TRUE;
  BOOL m_showMALabels = TRUE;
  bool m_fixedShowInspectWnd = false;
  bool m_userDualSymbol = false;
  int m_nullSize = 3;
  int m_tickNullSize = 3;
  int m_showDR = 0;
};
