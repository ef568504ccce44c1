// The multi-chart pane's settings (pane mode 12): the watch list shown as a grid of Col x Row
// small intraday charts (1..5 each), automatic paging (CycleMode, every CycleTime seconds), the
// symbol lock, a marked benchmark symbol drawn in every cell, per-minute volume bars, the line
// width, the symbol code in the cell names, the page shown (ScreenStart) and the linked symbol,
// with the fonts of the shared part. Every setting persists as an attribute of the mode's
// element; every key is optional on load. UI thread only.
#pragma once
#include <vector>

#include "clientlibs/goxSymbol/CListID.h"
#include "miratholm/layout/settings/CModeData.h"

struct ModeField;

class CMultiChartModeData : public CModeData {
  DECLARE_DYNCREATE(CMultiChartModeData)

 public:
  CMultiChartModeData();
  CMultiChartModeData(const CMultiChartModeData& other);
  CMultiChartModeData& operator=(const CMultiChartModeData&) = delete;

  // The fonts, the list and every multi-chart setting; not the Init and shared flag words.
  void CopyValues(const CMultiChartModeData& other);

  // ---- CModeData ----
  // Col and Row outside 1..5 become 3, CycleTime outside 3..180 becomes 3.
  void Validate() override;
  void CopyFrom(const CModeData* other) override;
  // The text after the first '|' names the list.
  void SetListParam(const CString& part) override;
  // "MC,<cols>,<rows>": the grid size (Validate corrects it).
  void SetExtraParam(const CString& part) override;
  BOOL Save(IAttrSet* set, int version) override;
  BOOL Load(IAttrSet* set, int version) override;
  CListID* GetListID(BOOL resolve) override;
  void SetListID(CListID* id) override;
  BOOL HasListID() override { return TRUE; }
  BOOL AcceptsListType(int) override { return TRUE; }
  BOOL GetSymbolID(CString* out) override;
  // An empty symbol is refused. An unknown one is stored only with acceptUnknown; a known one
  // of type 5 is refused; otherwise TRUE, stored unless checkOnly.
  BOOL SetSymbolID(const CString& symbol, BOOL acceptUnknown, BOOL checkOnly) override;
  BOOL IsSymbolValid(const CString* offered) override;
  void ClearSymbol() override { m_symbolID.Empty(); }
  void ClearOrphanSymbol() override {
    if (m_loadedSymbolID.IsEmpty()) m_symbolID.Empty();
  }
  BOOL IsSymbolLocked() override { return m_lockSymbol; }

  int GetCol() const { return m_col; }
  void SetCol(int v) { m_col = v; }
  int GetRow() const { return m_row; }
  void SetRow(int v) { m_row = v; }
  int GetMark() const { return m_mark; }
  void SetMark(int v) { m_mark = v; }
  CString GetMarkID() const { return m_markID; }
  void SetMarkID(const CString& id) { m_markID = id; }
  int GetVolChart() const { return m_volChart; }
  void SetVolChart(int v) { m_volChart = v; }
  int GetCycleMode() const { return m_cycleMode; }
  void SetCycleMode(int v) { m_cycleMode = v; }
  int GetCycleTime() const { return m_cycleTime; }
  void SetCycleTime(int v) { m_cycleTime = v; }
  int GetScreenStart() const { return m_screenStart; }
  void SetScreenStart(int v) { m_screenStart = v; }
  int GetLineWidth() const { return m_lineWidth; }
  void SetLineWidth(int v) { m_lineWidth = v; }
  int GetShowSymbolID() const { return m_showSymbolID; }
  void SetShowSymbolID(int v) { m_showSymbolID = v; }
  void SetLockSymbol(int v) { m_lockSymbol = v; }

 private:
  // The persisted settings, each once: key, member, default.
  static const std::vector<ModeField>& Fields();

  CListID m_listID;
  int m_lockSymbol = 0;
  int m_col = 3;
  int m_row = 3;
  int m_mark = 0;
  CString m_markID;
  CString m_symbolID;
  CString m_loadedSymbolID;
  int m_volChart = 0;
  int m_cycleMode = 0;
  int m_cycleTime = 3;
  int m_screenStart = 0;
  int m_lineWidth = 2;
  int m_showSymbolID = 0;
};
