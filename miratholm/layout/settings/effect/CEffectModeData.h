// The effect pane's settings (pane mode 16): the watch list, the symbol and six further symbols
// charted with it, the chart options, rotation through the watch list, and the period, either a
// preset range ending today (RangeMode 0), from a date to now (1) or between two dates (2).
// Dates persist as "yyyymmdd" local days. The font is saved under its own keys ("WordFont",
// "DigitalFont"); the font and the symbol only once the object is initialised. UI thread only.
#pragma once
#include <vector>

#include "clientlibs/goxSymbol/CListID.h"
#include "miratholm/layout/settings/CModeData.h"
#include "platform/mfc/CStringArray.h"
#include "platform/mfc/CTime.h"

struct ModeField;

class CEffectModeData : public CModeData {
  DECLARE_DYNCREATE(CEffectModeData)

 public:
  static constexpr int kOthers = 6;

  CEffectModeData();
  CEffectModeData(const CEffectModeData& other);
  CEffectModeData& operator=(const CEffectModeData&) = delete;

  // The base's validation and the watch list resolved; an empty symbol becomes the list's first
  // one ("TSE.TW" without one).
  void Validate() override;
  void CopyFrom(const CModeData* other) override;
  void ResetToDefaults() override;
  // "symbol|type,list;..." or "symbol;..." or "type,list;...": only the part before ';' counts.
  void SetParamString(const CString& param, BOOL respectLock) override;
  BOOL Save(IAttrSet* set, int version) override;
  BOOL Load(IAttrSet* set, int version) override;
  // The watch list, resolved by the stock manager first.
  CListID* GetListID(BOOL flag) override;
  void SetListID(CListID* id) override;
  BOOL HasListID() override { return TRUE; }
  BOOL AcceptsListType(int type) override { return type != 3; }
  BOOL GetLinkSymbol(CString* out) override { return GetSymbolID(out); }
  // FALSE for an empty symbol.
  BOOL GetSymbolID(CString* out) override;
  // Stores the symbol without a look-up, whatever force and testOnly say.
  BOOL SetSymbolID(const CString& symbol, BOOL force, BOOL testOnly) override;
  BOOL IsSymbolValid(const CString* offered) override;
  void ClearSymbol() override { m_strSymbolID.Empty(); }
  BOOL GetParam2(CString* out) override;
  void ClearOrphanSymbol() override;
  BOOL IsSymbolLocked() override { return m_nLockSymbol != 0; }

  // "yyyymmdd" of the local day, and back to that day at 00:00 (0 for a text that is no date).
  static CString FormatDate(const CTime& t);
  static CTime ParseDate(const CString& text);

  CString m_strLoadedSymbolID;
  CStringArray m_arOthersID;
  int m_nLockSymbol = 0;
  int m_nShowSymbolID = 1;
  int m_nRotate = 0;
  int m_nCycleTime = 5;
  int m_nFreqType = 0;
  int m_nRangeType = 5;
  int m_nRangeMode = 0;
  CTime m_tmHistDate, m_tmStartDate, m_tmEndDate;
  int m_nLineWidth = 1;
  int m_nDrawGrid = 1;
  int m_nDrawTitle = 1;
  int m_nHidePrice = 0;

 private:
  // The persisted settings, each once: key, member, default.
  static const std::vector<ModeField>& Fields();

  CListID m_listID;
  CString m_strSymbolID;
};
