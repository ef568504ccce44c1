#include "miratholm/layout/settings/signal/CSignalModeData.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "miratholm/layout/settings/ModeDataAttrs.h"

IMPLEMENT_DYNCREATE(CSignalModeData, CModeData)

namespace {

const char* const kRowKeys[CSignalModeData::kRows] = {"ShanghaiA", "ShanghaiB", "ShenzhenA",
                                                      "ShenzhenB", "HK",        "TW"};

void DefaultFieldSort(CUIntArray& v) {
  v.RemoveAll();
  for (UINT id = 0; id < 8; ++id) v.Add(id);
}
void DefaultSelectField(CUIntArray& v) {
  v.RemoveAll();
  for (UINT id = 2; id <= 6; ++id) v.Add(id);
}
// The column order holds each of the ids 0..7 once.
bool IsColumnOrder(const CUIntArray& v) {
  if (v.GetSize() != 8) return false;
  bool seen[8] = {};
  for (INT_PTR i = 0; i < 8; ++i) {
    if (v[i] > 7 || seen[v[i]]) return false;
    seen[v[i]] = true;
  }
  return true;
}

std::vector<CString> Split(const CString& text, char sep) {
  std::vector<CString> out;
  int start = 0;
  while (start <= text.GetLength()) {
    int at = text.Find(sep, start);
    if (at < 0) at = text.GetLength();
    out.push_back(text.Mid(start, at - start));
    start = at + 1;
  }
  return out;
}

bool ReadInt(const CString& s, int& out) {
  if (s.IsEmpty()) return false;
  char* end = nullptr;
  const long v = std::strtol(s.GetString(), &end, 10);
  if (*end != '\0') return false;
  out = static_cast<int>(v);
  return true;
}

}  // namespace

CSignalModeData::CSignalModeData() : CModeData(8) { SetDefaults(); }

void CSignalModeData::SetDefaults() {
  m_nType = 1;
  m_nSpeed = 2;
  m_nShowTab = 1;
  m_nRotate = 0;
  m_nCycleTime = 5;
  m_nFilterByExch = m_nTSE = m_nOTC = m_nHKStock = m_nHKFutOpt = m_nShanghai = m_nShenzhen = m_nSymbolList = 0;
  m_nShowDB = 0;
  for (int i = 0; i < kRows; ++i) m_nPrice[i] = m_nFilterByPrice[i] = m_nAvgVol[i] = m_nFilterByAvgVol[i] = 0;
  m_listID = CListID();
  DefaultFieldSort(m_arAllFieldSort);
  DefaultSelectField(m_arSelectField);
  m_arExchID.RemoveAll();
  m_arAlertID.RemoveAll();
  m_arAlertSelectID.RemoveAll();
  m_conditions.clear();
}

CSignalModeData& CSignalModeData::operator=(const CSignalModeData& o) {
  if (&o == this) return *this;
  m_nType = o.m_nType;
  m_nSpeed = o.m_nSpeed;
  m_nShowTab = o.m_nShowTab;
  m_nRotate = o.m_nRotate;
  m_nCycleTime = o.m_nCycleTime;
  m_nFilterByExch = o.m_nFilterByExch;
  m_nTSE = o.m_nTSE;
  m_nOTC = o.m_nOTC;
  m_nHKStock = o.m_nHKStock;
  m_nHKFutOpt = o.m_nHKFutOpt;
  m_nShanghai = o.m_nShanghai;
  m_nShenzhen = o.m_nShenzhen;
  m_nSymbolList = o.m_nSymbolList;
  m_nShowDB = o.m_nShowDB;
  std::copy(std::begin(o.m_nPrice), std::end(o.m_nPrice), std::begin(m_nPrice));
  std::copy(std::begin(o.m_nFilterByPrice), std::end(o.m_nFilterByPrice), std::begin(m_nFilterByPrice));
  std::copy(std::begin(o.m_nAvgVol), std::end(o.m_nAvgVol), std::begin(m_nAvgVol));
  std::copy(std::begin(o.m_nFilterByAvgVol), std::end(o.m_nFilterByAvgVol), std::begin(m_nFilterByAvgVol));
  m_listID.SetData(o.m_listID.GetType(), o.m_listID.GetID(), FALSE);
  CopyModeList(m_arAllFieldSort, o.m_arAllFieldSort);
  CopyModeList(m_arSelectField, o.m_arSelectField);
  CopyModeList(m_arExchID, o.m_arExchID);
  CopyModeList(m_arAlertID, o.m_arAlertID);
  CopyModeList(m_arAlertSelectID, o.m_arAlertSelectID);
  m_conditions = o.m_conditions;
  m_font = o.m_font;
  return *this;
}

void CSignalModeData::CopyFrom(const CModeData* other) {
  const auto* o = dynamic_cast<const CSignalModeData*>(other);
  if (!o || o == this) return;
  CopyBaseFrom(other);
  *this = *o;
}

void CSignalModeData::ResetToDefaults() {
  SetDefaults();
  CModeData::ResetToDefaults();
}

void CSignalModeData::SetListID(CListID* id) {
  if (id) m_listID.SetData(id->GetType(), id->GetID(), FALSE);
}

void CSignalModeData::SetAllFieldSort(const CUIntArray& v) { CopyModeList(m_arAllFieldSort, v); }
void CSignalModeData::SetSelectField(const CUIntArray& v) { CopyModeList(m_arSelectField, v); }
void CSignalModeData::SetAlertIDs(const CStringArray& v) { CopyModeList(m_arAlertID, v); }
void CSignalModeData::SetAlertSelectIDs(const CStringArray& v) { CopyModeList(m_arAlertSelectID, v); }
void CSignalModeData::SetExchIDs(const CUIntArray& v) { CopyModeList(m_arExchID, v); }

CString CSignalModeData::FormatConditions() const {
  CString out;
  for (const CAlertCondition& c : m_conditions) {
    CString record;
    record.Format("%d,%d,%d", c.Market, c.Kind, c.Enabled ? 1 : 0);
    for (int v : c.Params) {
      CString item;
      item.Format(",%d", v);
      record += item;
    }
    if (!out.IsEmpty()) out += ";";
    out += record;
  }
  return out;
}

void CSignalModeData::ParseConditions(const CString& text) {
  m_conditions.clear();
  if (text.IsEmpty()) return;
  for (const CString& piece : Split(text, ';')) {
    const std::vector<CString> fields = Split(piece, ',');
    CAlertCondition c;
    int enabled = 0;
    if (fields.size() < 3 || !ReadInt(fields[0], c.Market) || !ReadInt(fields[1], c.Kind) ||
        !ReadInt(fields[2], enabled)) {
      continue;
    }
    c.Enabled = enabled ? 1 : 0;
    for (size_t i = 3; i < fields.size(); ++i) {
      int v = 0;
      if (ReadInt(fields[i], v)) c.Params.push_back(v);
    }
    m_conditions.push_back(c);
  }
}

BOOL CSignalModeData::Save(IAttrSet* set, int) {
  if (!set) return FALSE;
  CAttrSetHelper h(set);
  SaveModeFontAttrs(h, *this);
  h.SetAttr("Type", m_nType);
  h.SetAttr("Speed", m_nSpeed);
  h.SetAttr("ShowTab", m_nShowTab);
  h.SetAttr("Rotate", m_nRotate);
  h.SetAttr("CycleTime", m_nCycleTime);
  h.SetAttr("ShowDB", m_nShowDB);
  h.SetAttr("FilterByExch", m_nFilterByExch);
  h.SetAttr("TSE", m_nTSE);
  h.SetAttr("OTC", m_nOTC);
  h.SetAttr("HKSTOCK", m_nHKStock);
  h.SetAttr("HKFUTOPT", m_nHKFutOpt);
  h.SetAttr("SHSHANGHAI", m_nShanghai);
  h.SetAttr("SHSHENZHEN", m_nShenzhen);
  h.SetAttr("SymbolList", m_nSymbolList);
  h.SetAttr("WatchListID", m_listID.ToString());
  h.SetAttr("AllFieldSort", m_arAllFieldSort);
  h.SetAttr("SelectField", m_arSelectField);
  h.SetAttr("ExchID", m_arExchID);
  h.SetAttr("AlertID", m_arAlertID);
  h.SetAttr("AlertSelectID", m_arAlertSelectID);
  h.SetAttr("Condition", FormatConditions());
  for (int i = 0; i < kRows; ++i) {
    const CString key = kRowKeys[i];
    h.SetAttr(key + "Price", m_nPrice[i]);
    h.SetAttr("FilterBy" + key + "Price", m_nFilterByPrice[i]);
    h.SetAttr(key + "AvgVol", m_nAvgVol[i]);
    h.SetAttr("FilterBy" + key + "AvgVol", m_nFilterByAvgVol[i]);
  }
  return TRUE;
}

// Every key is optional: a missing or unreadable value keeps its default.
BOOL CSignalModeData::Load(IAttrSet* set, int) {
  if (!set) return FALSE;
  CAttrSetHelper h(set);
  LoadModeFontAttrs(h, *this);
  h.GetOptionalAttr("Type", m_nType, 1);
  h.GetOptionalAttr("Speed", m_nSpeed, 2);
  h.GetOptionalAttr("ShowTab", m_nShowTab, 1);
  h.GetOptionalAttr("Rotate", m_nRotate, 0);
  h.GetOptionalAttr("CycleTime", m_nCycleTime, 5);
  h.GetOptionalAttr("ShowDB", m_nShowDB, 0);
  h.GetOptionalAttr("FilterByExch", m_nFilterByExch, 0);
  h.GetOptionalAttr("TSE", m_nTSE, 0);
  h.GetOptionalAttr("OTC", m_nOTC, 0);
  h.GetOptionalAttr("HKSTOCK", m_nHKStock, 0);
  h.GetOptionalAttr("HKFUTOPT", m_nHKFutOpt, 0);
  h.GetOptionalAttr("SHSHANGHAI", m_nShanghai, 0);
  h.GetOptionalAttr("SHSHENZHEN", m_nShenzhen, 0);
  h.GetOptionalAttr("SymbolList", m_nSymbolList, 0);
  CString value;
  h.GetOptionalAttr("WatchListID", value, "");
  m_listID = CListID();
  if (!value.IsEmpty()) m_listID.FromString(value);
  CUIntArray def;
  DefaultFieldSort(def);
  h.GetOptionalAttr("AllFieldSort", m_arAllFieldSort, def);
  if (!IsColumnOrder(m_arAllFieldSort)) DefaultFieldSort(m_arAllFieldSort);
  DefaultSelectField(def);
  h.GetOptionalAttr("SelectField", m_arSelectField, def);
  def.RemoveAll();
  h.GetOptionalAttr("ExchID", m_arExchID, def);
  CStringArray none;
  h.GetOptionalAttr("AlertID", m_arAlertID, none);
  h.GetOptionalAttr("AlertSelectID", m_arAlertSelectID, none);
  h.GetOptionalAttr("Condition", value, "");
  ParseConditions(value);
  for (int i = 0; i < kRows; ++i) {
    const CString key = kRowKeys[i];
    h.GetOptionalAttr(key + "Price", m_nPrice[i], 0);
    h.GetOptionalAttr("FilterBy" + key + "Price", m_nFilterByPrice[i], 0);
    h.GetOptionalAttr(key + "AvgVol", m_nAvgVol[i], 0);
    h.GetOptionalAttr("FilterBy" + key + "AvgVol", m_nFilterByAvgVol[i], 0);
  }
  return TRUE;
}
