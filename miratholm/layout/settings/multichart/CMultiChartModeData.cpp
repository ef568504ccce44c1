#include "miratholm/layout/settings/multichart/CMultiChartModeData.h"

#include <cstdlib>

#include "clientlibs/goxUtil/CAttrSetHelper.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/quote/CStockMgr.h"

IMPLEMENT_DYNCREATE(CMultiChartModeData, CModeData)

CMultiChartModeData::CMultiChartModeData() : CModeData(12) {}

CMultiChartModeData::CMultiChartModeData(const CMultiChartModeData& other) : CModeData(other) {
  CopyValues(other);
}

void CMultiChartModeData::CopyValues(const CMultiChartModeData& other) {
  if (&other == this) return;
  m_font = other.m_font;
  m_listID = other.m_listID;
  m_lockSymbol = other.m_lockSymbol;
  m_col = other.m_col;
  m_row = other.m_row;
  m_mark = other.m_mark;
  m_markID = other.m_markID;
  m_symbolID = other.m_symbolID;
  m_loadedSymbolID = other.m_loadedSymbolID;
  m_volChart = other.m_volChart;
  m_cycleMode = other.m_cycleMode;
  m_cycleTime = other.m_cycleTime;
  m_screenStart = other.m_screenStart;
  m_lineWidth = other.m_lineWidth;
  m_showSymbolID = other.m_showSymbolID;
}

void CMultiChartModeData::Validate() {
  CModeData::Validate();
  if (CStockMgr* mgr = CStockMgr::Get(); mgr && m_listID.GetType() == LISTID_USER) mgr->SaveSymbolList(&m_listID);
  if (m_col < 1 || m_col > 5) m_col = 3;
  if (m_row < 1 || m_row > 5) m_row = 3;
  if (m_cycleTime < 3 || m_cycleTime > 180) m_cycleTime = 3;
}

void CMultiChartModeData::CopyFrom(const CModeData* other) {
  const auto* o = dynamic_cast<const CMultiChartModeData*>(other);
  if (!o || o == this) return;
  CopyBaseFrom(other);
  CopyValues(*o);
}

void CMultiChartModeData::SetListParam(const CString& part) {
  const int bar = part.Find('|');
  if (bar < 0) return;
  const CString text = part.Mid(bar + 1);
  CListID id;
  if (!text.IsEmpty() && id.FromString(text)) SetListID(&id);
}

void CMultiChartModeData::SetExtraParam(const CString& part) {
  if (part.GetLength() <= 2 || part.Left(2) != "MC") return;
  int comma = part.Find(',');
  if (comma < 0 || comma + 1 >= part.GetLength()) return;
  m_col = std::atoi(part.Mid(comma + 1).GetString());
  comma = part.Find(',', comma + 1);
  if (comma < 0 || comma + 1 >= part.GetLength()) return;
  m_row = std::atoi(part.Mid(comma + 1).GetString());
}

BOOL CMultiChartModeData::Save(IAttrSet* set, int) {
  if (!set) return FALSE;
  try {
    CAttrSetHelper h(set);
    if (IsInitialized()) {
      h.SetAttr("FontSize", GetFontSize());
      h.SetAttr("TextFontFace", GetTextFontFace());
      h.SetAttr("DigitFontFace", GetDigitFontFace());
      h.SetAttr("ListID", m_listID.ToString());
      h.SetAttr("MarkID", m_markID);
      h.SetAttr("SymbolID", m_symbolID);
    }
    h.SetAttr("LockSymbol", m_lockSymbol);
    h.SetAttr("Col", m_col);
    h.SetAttr("Row", m_row);
    h.SetAttr("Mark", m_mark);
    h.SetAttr("VolChart", m_volChart);
    h.SetAttr("CycleMode", m_cycleMode);
    h.SetAttr("CycleTime", m_cycleTime);
    h.SetAttr("ScreenStart", m_screenStart);
    h.SetAttr("LineWidth", m_lineWidth);
    h.SetAttr("ShowSymbolID", m_showSymbolID);
    h.SetAttr("UseUserFont", m_nUseUserFont);
    h.SetAttr("UseUserList", m_nUseUserList);
    h.SetAttr("UseUserSymbol", m_nUseUserSymbol);
  } catch (CException* e) {
    e->Delete();
    return FALSE;
  }
  return TRUE;
}

BOOL CMultiChartModeData::Load(IAttrSet* set, int) {
  if (!set) return FALSE;
  try {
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
    h.GetOptionalAttr("ListID", value, "");
    m_listID = CListID();
    if (!value.IsEmpty()) m_listID.FromString(value);
    h.GetOptionalAttr("MarkID", m_markID, "");
    h.GetOptionalAttr("SymbolID", m_symbolID, "");
    m_loadedSymbolID = m_symbolID;
    h.GetOptionalAttr("LockSymbol", m_lockSymbol, 0);
    h.GetOptionalAttr("Col", m_col, 3);
    h.GetOptionalAttr("Row", m_row, 3);
    h.GetOptionalAttr("Mark", m_mark, 0);
    h.GetOptionalAttr("VolChart", m_volChart, 0);
    h.GetOptionalAttr("CycleMode", m_cycleMode, 0);
    h.GetOptionalAttr("CycleTime", m_cycleTime, 3);
    h.GetOptionalAttr("ScreenStart", m_screenStart, 0);
    h.GetOptionalAttr("LineWidth", m_lineWidth, 2);
    h.GetOptionalAttr("ShowSymbolID", m_showSymbolID, 0);
    h.GetOptionalAttr("UseUserFont", m_nUseUserFont, 0);
    h.GetOptionalAttr("UseUserList", m_nUseUserList, 0);
    h.GetOptionalAttr("UseUserSymbol", m_nUseUserSymbol, 0);
  } catch (CException* e) {
    e->Delete();
    return FALSE;
  }
  return TRUE;
}

CListID* CMultiChartModeData::GetListID(BOOL resolve) {
  if (CStockMgr* mgr = CStockMgr::Get(); mgr && resolve) mgr->ResolveListID(mgr->GetSymbolListMgr(), &m_listID, FALSE);
  return &m_listID;
}

void CMultiChartModeData::SetListID(CListID* id) {
  if (!id) return;
  const CString text = id->GetID();
  id->SetData(id->GetType(), text, FALSE);
  m_listID = *id;
}

BOOL CMultiChartModeData::GetSymbolID(CString* out) {
  if (m_symbolID.IsEmpty()) return FALSE;
  if (out) *out = m_symbolID;
  return TRUE;
}

BOOL CMultiChartModeData::SetSymbolID(const CString& symbol, BOOL acceptUnknown, BOOL checkOnly) {
  if (symbol.IsEmpty()) return FALSE;
  int type = 0;
  if (!g_pStockMgr || !g_pStockMgr->LookUpSymbolGetInt(110, symbol, CString(), &type)) {
    if (!acceptUnknown) return FALSE;
    m_symbolID = symbol;
    return TRUE;
  }
  if (type == 5) return FALSE;
  if (!checkOnly) m_symbolID = symbol;
  return TRUE;
}

BOOL CMultiChartModeData::IsSymbolValid() {
  if (m_symbolID.IsEmpty()) return FALSE;
  int type = 0;
  return g_pStockMgr && g_pStockMgr->LookUpSymbolGetInt(110, m_symbolID, CString(), &type) && type != 5;
}
