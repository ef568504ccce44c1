#include "miratholm/layout/settings/tick/CTickModeData.h"

#include "clientlibs/goxUtil/CAttrSetHelper.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/quote/CStockList.h"
#include "miratholm/quote/CStockMgr.h"

IMPLEMENT_DYNCREATE(CTickModeData, CModeData)

// The integer settings by attribute name, with their defaults, in the order they are written.
struct TickFieldTable {
  struct Int {
    const char* name;
    int CTickModeData::*field;
    int def;
  };
  struct Byte {
    const char* name;
    BYTE CTickModeData::*field;
    BYTE def;
  };
  static constexpr Int kInts[] = {
      {"Layout", &CTickModeData::m_nLayout, 4},
      {"Subchart", &CTickModeData::m_nSubchart, 3},
      {"ShowTab", &CTickModeData::m_nShowTab, 1},
      {"TabAlignType", &CTickModeData::m_nTabAlignType, 2},
      {"ShowTitle", &CTickModeData::m_nShowTitle, 1},
      {"ShowGroupInfo", &CTickModeData::m_nShowGroupInfo, 0},
      {"LockSymbol", &CTickModeData::m_nLockSymbol, 0},
      {"Chart", &CTickModeData::m_nChart, 1},
      {"YScale", &CTickModeData::m_nYScale, 1},
      {"Percent", &CTickModeData::m_nPercent, 5},
      {"YLabel", &CTickModeData::m_nYLabel, 1},
      {"LineColor", &CTickModeData::m_nLineColor, 1},
      {"Volume", &CTickModeData::m_nVolume, 2},
      {"VolumeScale", &CTickModeData::m_nVolumeScale, 1},
      {"ShowInd", &CTickModeData::m_nShowInd, 1},
      {"Rotate", &CTickModeData::m_nRotate, 0},
      {"CycleTime", &CTickModeData::m_nCycleTime, 5},
      {"SymbolRotate", &CTickModeData::m_nSymbolRotate, 0},
      {"SymbolCycleTime", &CTickModeData::m_nSymbolCycleTime, 5},
      {"ShowSymbolID", &CTickModeData::m_nShowSymbolID, 1},
      {"LineWidth", &CTickModeData::m_nLineWidth, 2},
      {"ShowMOPrice", &CTickModeData::m_nShowMOPrice, 0},
      {"ShowAlertPrice", &CTickModeData::m_nShowAlertPrice, 0},
      {"ShowCDP", &CTickModeData::m_nShowCDP, 0},
      {"ShowAvgLine", &CTickModeData::m_nShowAvgLine, 1},
      {"ShowPriceDiff", &CTickModeData::m_nShowPriceDiff, 0},
  };
  static constexpr Byte kBytes[] = {
      {"ShowBenchmark", &CTickModeData::m_byShowBenchmark, 1},
      {"OddPriceDif", &CTickModeData::m_byOddPriceDif, 0},
      {"OddPrice", &CTickModeData::m_byOddPrice, 0},
  };
};

namespace {
void CopyUInts(CUIntArray& to, const CUIntArray& from) {
  if (&to == &from) return;
  to.RemoveAll();
  for (INT_PTR i = 0; i < from.GetSize(); ++i) to.Add(from[i]);
}
}  // namespace

CTickModeData::CTickModeData() : CModeData(1) { SetDefaults(); }

CTickModeData::CTickModeData(const CTickModeData& other) : CModeData(other) {
  SetDefaults();
  CopyValues(other);
  m_nUserSubMode = other.m_nUserSubMode;
}

void CTickModeData::SetDefaults() {
  for (const auto& f : TickFieldTable::kInts) this->*f.field = f.def;
  for (const auto& f : TickFieldTable::kBytes) this->*f.field = f.def;
  m_arRotatePaneID.RemoveAll();
  m_arSelectRotatePaneID.RemoveAll();
  m_strSymbolID.Empty();
  m_listID = CListID();
}

void CTickModeData::CopyValues(const CTickModeData& other) {
  if (&other == this) return;
  for (const auto& f : TickFieldTable::kInts) this->*f.field = other.*f.field;
  for (const auto& f : TickFieldTable::kBytes) this->*f.field = other.*f.field;
  CopyUInts(m_arRotatePaneID, other.m_arRotatePaneID);
  CopyUInts(m_arSelectRotatePaneID, other.m_arSelectRotatePaneID);
  m_strSymbolID = other.m_strSymbolID;
  m_listID.SetData(other.m_listID.GetType(), other.m_listID.GetID(), FALSE);
  m_font = other.m_font;
}

void CTickModeData::CopyFrom(const CModeData* other) {
  const auto* o = dynamic_cast<const CTickModeData*>(other);
  if (!o || o == this) return;
  CopyBaseFrom(other);
  CopyValues(*o);
  m_nUserSubMode = o->m_nUserSubMode;
}

void CTickModeData::ResetToDefaults() {
  SetDefaults();
  CModeData::ResetToDefaults();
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

void CTickModeData::SetRotatePaneIDs(const CUIntArray& v) { CopyUInts(m_arRotatePaneID, v); }
void CTickModeData::SetSelectRotatePaneIDs(const CUIntArray& v) { CopyUInts(m_arSelectRotatePaneID, v); }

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

BOOL CTickModeData::Save(IAttrSet* set, int) {
  if (!set) return FALSE;
  CAttrSetHelper h(set);
  h.SetAttr("FontSize", GetFontSize());
  h.SetAttr("TextFontFace", GetTextFontFace());
  h.SetAttr("DigitFontFace", GetDigitFontFace());
  h.SetAttr("UseUserFont", m_nUseUserFont);
  h.SetAttr("UseUserList", m_nUseUserList);
  h.SetAttr("UseUserSymbol", m_nUseUserSymbol);
  h.SetAttr("SyncTradeBar", m_nSyncTradeBar);
  for (const auto& f : TickFieldTable::kInts) h.SetAttr(f.name, this->*f.field);
  for (const auto& f : TickFieldTable::kBytes) h.SetAttr(f.name, static_cast<int>(this->*f.field));
  h.SetAttr("RotatePaneID", m_arRotatePaneID);
  h.SetAttr("SelectRotatePaneID", m_arSelectRotatePaneID);
  h.SetAttr("SymbolID", m_strSymbolID);
  h.SetAttr("WatchListID", m_listID.ToString());
  return TRUE;
}

// Every key is optional: a missing or unreadable value keeps its default, so an element written
// by an older program, or damaged, still gives a usable pane.
BOOL CTickModeData::Load(IAttrSet* set, int) {
  if (!set) return FALSE;
  CAttrSetHelper h(set);
  int size = 0;
  h.GetOptionalAttr("FontSize", size, 0);
  SetFontSize(size);
  CString text, digit, value;
  GetSysParam().GetDefaultFontFaces(text, digit);
  h.GetOptionalAttr("TextFontFace", value, text);
  SetTextFontFace(value);
  h.GetOptionalAttr("DigitFontFace", value, digit);
  SetDigitFontFace(value);
  h.GetOptionalAttr("UseUserFont", m_nUseUserFont, 0);
  h.GetOptionalAttr("UseUserList", m_nUseUserList, 0);
  h.GetOptionalAttr("UseUserSymbol", m_nUseUserSymbol, 0);
  h.GetOptionalAttr("SyncTradeBar", m_nSyncTradeBar, 0);
  for (const auto& f : TickFieldTable::kInts) h.GetOptionalAttr(f.name, this->*f.field, f.def);
  for (const auto& f : TickFieldTable::kBytes) {
    int v = 0;
    h.GetOptionalAttr(f.name, v, f.def);
    this->*f.field = static_cast<BYTE>(v);
  }
  if (m_nTabAlignType != 1 && m_nTabAlignType != 2) m_nTabAlignType = 2;
  if (m_byOddPrice) m_byOddPrice = 1;
  h.GetOptionalAttr("RotatePaneID", m_arRotatePaneID);
  h.GetOptionalAttr("SelectRotatePaneID", m_arSelectRotatePaneID);
  h.GetOptionalAttr("SymbolID", m_strSymbolID, "");
  h.GetOptionalAttr("WatchListID", value, "");
  m_listID = CListID();
  if (!value.IsEmpty()) m_listID.FromString(value);
  return TRUE;
}
