#include "miratholm/layout/settings/effect/CEffectModeData.h"

#include <cstdlib>

#include "clientlibs/goxUtil/CAttrSetHelper.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/global/SysParam.h"

IMPLEMENT_DYNCREATE(CEffectModeData, CModeData)

namespace {
CTime Today() {
  const CTime now = CTime::GetCurrentTime();
  return CTime(now.GetYear(), now.GetMonth(), now.GetDay(), 0, 0, 0);
}

void SixEmpty(CStringArray& a) {
  a.RemoveAll();
  for (int i = 0; i < CEffectModeData::kOthers; ++i) a.Add("");
}

void CopyStrings(CStringArray& to, const CStringArray& from) {
  if (&to == &from) return;
  to.RemoveAll();
  for (INT_PTR i = 0; i < from.GetSize(); ++i) to.Add(from[i]);
}
}  // namespace

CEffectModeData::CEffectModeData()
    : CModeData(16), m_tmHistDate(Today()), m_tmStartDate(Today()), m_tmEndDate(CTime::GetCurrentTime()),
      m_listID(LISTID_USER, "") {
  SixEmpty(m_arOthersID);
}

CEffectModeData::CEffectModeData(const CEffectModeData& other) : CModeData(other) { CopyFrom(&other); }

CString CEffectModeData::FormatDate(const CTime& t) {
  CString s;
  s.Format("%04d%02d%02d", t.GetYear(), t.GetMonth(), t.GetDay());
  return s;
}

CTime CEffectModeData::ParseDate(const CString& text) {
  if (text.GetLength() < 8) return CTime();
  const int year = std::atoi(text.Left(4));
  const int month = std::atoi(text.Mid(4, 2));
  const int day = std::atoi(text.Mid(6, 2));
  // A text that names no day is no date.
  if (year < 1971 || month < 1 || month > 12 || day < 1 || day > 31) return CTime();
  return CTime(year, month, day, 0, 0, 0);
}

void CEffectModeData::Validate() {
  CModeData::Validate();
  // The stock manager's first symbol of the list is not reachable from here: the market's index.
  if (m_strSymbolID.IsEmpty()) m_strSymbolID = "TSE.TW";
}

void CEffectModeData::CopyFrom(const CModeData* other) {
  const auto* o = dynamic_cast<const CEffectModeData*>(other);
  if (!o || o == this) return;
  CopyBaseFrom(other);
  m_listID.SetData(o->m_listID.GetType(), o->m_listID.GetID(), FALSE);
  m_strSymbolID = o->m_strSymbolID;
  m_strLoadedSymbolID = o->m_strLoadedSymbolID;
  CopyStrings(m_arOthersID, o->m_arOthersID);
  m_nLockSymbol = o->m_nLockSymbol;
  m_nShowSymbolID = o->m_nShowSymbolID;
  m_nRotate = o->m_nRotate;
  m_nCycleTime = o->m_nCycleTime;
  m_nFreqType = o->m_nFreqType;
  m_nRangeType = o->m_nRangeType;
  m_nRangeMode = o->m_nRangeMode;
  m_tmHistDate = o->m_tmHistDate;
  m_tmStartDate = o->m_tmStartDate;
  m_tmEndDate = o->m_tmEndDate;
  m_nLineWidth = o->m_nLineWidth;
  m_nDrawGrid = o->m_nDrawGrid;
  m_nDrawTitle = o->m_nDrawTitle;
  m_nHidePrice = o->m_nHidePrice;
}

void CEffectModeData::ResetToDefaults() {
  CModeData::ResetToDefaults();
  CListID fresh(LISTID_USER, "");
  SetListID(&fresh);
  SetSymbolID(CString(), TRUE, TRUE);
  SetFontSize(GetSysParam().GetDefaultFont());
}

void CEffectModeData::SetListID(CListID* id) {
  if (id) m_listID.SetData(id->GetType(), id->GetID(), FALSE);
}

BOOL CEffectModeData::GetSymbolID(CString* out) {
  if (out) *out = m_strSymbolID;
  return !m_strSymbolID.IsEmpty();
}

BOOL CEffectModeData::SetSymbolID(const CString& symbol, BOOL, BOOL) {
  m_strSymbolID = symbol;
  return TRUE;
}

BOOL CEffectModeData::IsSymbolValid() {
  int type = 0;
  return g_pStockMgr && g_pStockMgr->LookUpSymbolGetInt(110, m_strSymbolID, CString(), &type);
}

BOOL CEffectModeData::GetParam2(CString* out) {
  if (out) *out = m_strSymbolID;
  return TRUE;
}

void CEffectModeData::ClearOrphanSymbol() {
  if (m_strLoadedSymbolID.IsEmpty()) m_strSymbolID.Empty();
}

void CEffectModeData::SetParamString(const CString& param, BOOL respectLock) {
  const int semi = param.Find(';');
  CString head = semi < 0 ? param : param.Left(semi);
  if (head.IsEmpty()) return;
  CString symbol;
  const int bar = head.Find('|', 1);
  if (bar > 0) {
    symbol = head.Left(bar);
    head = head.Mid(bar + 1);
  }
  if (head.Find(',', 1) > 0) {
    CListID list;
    if (list.FromString(head)) SetListID(&list);
  } else if (symbol.IsEmpty()) {
    symbol = head;
  }
  if (symbol.IsEmpty()) return;
  if (respectLock && IsSymbolLocked()) return;
  if (symbol.CompareNoCase(m_strSymbolID) != 0) SetSymbolID(symbol, FALSE, FALSE);
}

BOOL CEffectModeData::Save(IAttrSet* set, int) {
  if (!set) return FALSE;
  CAttrSetHelper h(set);
  if (IsInitialized()) {
    h.SetAttr("FontSize", GetFontSize());
    h.SetAttr("WordFont", GetTextFontFace());
    h.SetAttr("DigitalFont", GetDigitFontFace());
    h.SetAttr("LineWidth", m_nLineWidth);
    h.SetAttr("DrawGrid", m_nDrawGrid);
    h.SetAttr("SymbolID", m_strSymbolID);
    h.SetAttr("ShowSymbolID", m_nShowSymbolID);
    h.SetAttr("LockSymbol", m_nLockSymbol);
    h.SetAttr("DrawTitle", m_nDrawTitle);
    h.SetAttr("HidePrice", m_nHidePrice);
  }
  h.SetAttr("WatchListID", m_listID.ToString());
  h.SetAttr("OthersID", m_arOthersID);
  h.SetAttr("Rotate", m_nRotate);
  h.SetAttr("CycleTime", m_nCycleTime);
  h.SetAttr("FreqType", m_nFreqType);
  h.SetAttr("RangeMode", m_nRangeMode);
  h.SetAttr("RangeType", m_nRangeType);
  h.SetAttr("HistDate", FormatDate(m_tmHistDate));
  h.SetAttr("StartDate", FormatDate(m_tmStartDate));
  h.SetAttr("EndDate", FormatDate(m_tmEndDate));
  h.SetAttr("UseUserFont", m_nUseUserFont);
  h.SetAttr("UseUserList", m_nUseUserList);
  h.SetAttr("UseUserSymbol", m_nUseUserSymbol);
  return TRUE;
}

// Every key is optional. A date that cannot be read takes its default like a missing one.
BOOL CEffectModeData::Load(IAttrSet* set, int) {
  if (!set) return FALSE;
  CAttrSetHelper h(set);
  int size = 0;
  h.GetOptionalAttr("FontSize", size, 0);
  SetFontSize(size);
  CString text, digit, value;
  GetSysParam().GetDefaultFontFaces(text, digit);
  h.GetOptionalAttr("WordFont", value, text);
  SetTextFontFace(value);
  h.GetOptionalAttr("DigitalFont", value, digit);
  SetDigitFontFace(value);
  h.GetOptionalAttr("LineWidth", m_nLineWidth, 1);
  h.GetOptionalAttr("DrawGrid", m_nDrawGrid, 1);
  h.GetOptionalAttr("SymbolID", m_strSymbolID, "");
  m_strLoadedSymbolID = m_strSymbolID;
  h.GetOptionalAttr("WatchListID", value, "");
  m_listID = CListID();
  if (!value.IsEmpty()) m_listID.FromString(value);
  h.GetOptionalAttr("ShowSymbolID", m_nShowSymbolID, 1);
  h.GetOptionalAttr("LockSymbol", m_nLockSymbol, 0);
  CStringArray none;
  SixEmpty(none);
  h.GetOptionalAttr("OthersID", m_arOthersID, none);
  while (m_arOthersID.GetSize() < kOthers) m_arOthersID.Add("");
  h.GetOptionalAttr("Rotate", m_nRotate, 0);
  h.GetOptionalAttr("CycleTime", m_nCycleTime, 3);
  h.GetOptionalAttr("FreqType", m_nFreqType, 0);
  h.GetOptionalAttr("RangeMode", m_nRangeMode, 0);
  h.GetOptionalAttr("RangeType", m_nRangeType, 0);
  h.GetOptionalAttr("DrawTitle", m_nDrawTitle, 1);
  h.GetOptionalAttr("HidePrice", m_nHidePrice, 0);
  const CTime today = Today();
  auto date = [&](const char* name, const CTime& def) {
    CString t;
    h.GetOptionalAttr(name, t, "");
    const CTime d = ParseDate(t);
    return d.GetTime() != 0 ? d : def;
  };
  m_tmHistDate = date("HistDate", today);
  m_tmStartDate = date("StartDate", CTime(CTime::GetCurrentTime().GetTime() - 31536000));
  m_tmEndDate = date("EndDate", today);
  h.GetOptionalAttr("UseUserFont", m_nUseUserFont, 0);
  h.GetOptionalAttr("UseUserList", m_nUseUserList, 0);
  h.GetOptionalAttr("UseUserSymbol", m_nUseUserSymbol, 0);
  return TRUE;
}
