#include "miratholm/layout/settings/signal/CSignalModeData.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include <string>

#include "clientlibs/goxUtil/CAttrSetHelper.h"
#include "miratholm/layout/settings/ModeDataAttrs.h"
#include "miratholm/layout/settings/ModeFields.h"

IMPLEMENT_DYNCREATE(CSignalModeData, CModeData)

namespace {

const char* const kRowKeys[CSignalModeData::kRows] = {"ShanghaiA", "ShanghaiB", "ShenzhenA",
                                                      "ShenzhenB", "HK",        "Rhu"};
// Row 5 was once written under "TW" names; a file that holds only those still gives its values.
constexpr int kRenamedRow = 5;
constexpr const char* kOldRowKey = "TW";

SignalDefaultAlertSource g_defaultAlertSource = nullptr;

// A new pane listens to one group, so that it shows signals before the user chooses.
void DefaultAlertIDs(CStringArray& v) {
  v.RemoveAll();
  v.Add(GetSignalDefaultAlertID());
}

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

// The rows' price and average-volume keys: "<row>Price", "FilterBy<row>Price", "<row>AvgVol" and
// "FilterBy<row>AvgVol", row by row.
int& CSignalModeData::RowValue(CModeData& d, int slot) {
  auto& s = static_cast<CSignalModeData&>(d);
  int* columns[] = {s.m_nPrice, s.m_nFilterByPrice, s.m_nAvgVol, s.m_nFilterByAvgVol};
  return columns[slot % 4][slot / 4];
}

// Row 5's keys: written under the row's name, read from the old name when the new one is absent.
template <int Slot>
const ModeCustomRow* CSignalModeData::RenamedRowOps() {
  static const ModeCustomRow ops = {
      [](CAttrSetHelper& h, const char* key, CModeData& d) { h.SetAttr(key, RowValue(d, Slot)); },
      [](CAttrSetHelper& h, const char* key, CModeData& d) {
        std::string oldKey = key;
        const std::string row = kRowKeys[kRenamedRow];
        oldKey.replace(oldKey.find(row), row.size(), kOldRowKey);
        int old = 0;
        h.GetOptionalAttr(oldKey.c_str(), old, 0);
        h.GetOptionalAttr(key, RowValue(d, Slot), old);
      },
      [](CModeData& d) { RowValue(d, Slot) = 0; },
      [](CModeData& to, const CModeData& from) { RowValue(to, Slot) = RowValue(const_cast<CModeData&>(from), Slot); },
      [](const CModeData& a, const CModeData& b) {
        return RowValue(const_cast<CModeData&>(a), Slot) == RowValue(const_cast<CModeData&>(b), Slot);
      },
  };
  return &ops;
}

// Every key is optional: a missing or unreadable value takes its default.
const ModeFieldTable& CSignalModeData::Fields() {
  static const ModeCustomRow conditions = {
      [](CAttrSetHelper& h, const char* key, CModeData& d) {
        h.SetAttr(key, static_cast<CSignalModeData&>(d).FormatConditions());
      },
      [](CAttrSetHelper& h, const char* key, CModeData& d) {
        CString value;
        h.GetOptionalAttr(key, value, "");
        static_cast<CSignalModeData&>(d).ParseConditions(value);
      },
      [](CModeData& d) { static_cast<CSignalModeData&>(d).m_conditions.clear(); },
      [](CModeData& to, const CModeData& from) {
        static_cast<CSignalModeData&>(to).m_conditions = static_cast<const CSignalModeData&>(from).m_conditions;
      },
      [](const CModeData& a, const CModeData& b) {
        return static_cast<const CSignalModeData&>(a).FormatConditions() ==
               static_cast<const CSignalModeData&>(b).FormatConditions();
      },
  };
  static const ModeCustomRow columnWidths = {
      [](CAttrSetHelper& h, const char* key, CModeData& d) {
        h.SetAttr(key, static_cast<CSignalModeData&>(d).FormatColumnWidths());
      },
      [](CAttrSetHelper& h, const char* key, CModeData& d) {
        CString value;
        h.GetOptionalAttr(key, value, "");
        static_cast<CSignalModeData&>(d).ParseColumnWidths(value);
      },
      [](CModeData& d) { static_cast<CSignalModeData&>(d).m_columnWidths.clear(); },
      [](CModeData& to, const CModeData& from) {
        static_cast<CSignalModeData&>(to).m_columnWidths = static_cast<const CSignalModeData&>(from).m_columnWidths;
      },
      [](const CModeData& a, const CModeData& b) {
        return static_cast<const CSignalModeData&>(a).m_columnWidths == static_cast<const CSignalModeData&>(b).m_columnWidths;
      },
  };
  static const std::vector<std::string> rowKeys = [] {
    std::vector<std::string> keys;
    for (const char* row : kRowKeys) {
      const std::string r = row;
      for (const std::string& k : {r + "Price", "FilterBy" + r + "Price", r + "AvgVol", "FilterBy" + r + "AvgVol"})
        keys.push_back(k);
    }
    return keys;
  }();
  static const ModeCustomRow* const renamedOps[4] = {
      RenamedRowOps<4 * kRenamedRow>(), RenamedRowOps<4 * kRenamedRow + 1>(),
      RenamedRowOps<4 * kRenamedRow + 2>(), RenamedRowOps<4 * kRenamedRow + 3>()};
  static const ModeFieldTable fields = [] {
    ModeFieldTable f = {
        ModeFontField(),
        ModeUseUserFont(),
        ModeUseUserList(),
        ModeUseUserSymbol(),
        ModeInt("Type", &CSignalModeData::m_nType, 1),
        ModeInt("Speed", &CSignalModeData::m_nSpeed, 2),
        ModeInt("ShowTab", &CSignalModeData::m_nShowTab, 1),
        ModeInt("Rotate", &CSignalModeData::m_nRotate, 0),
        ModeInt("CycleTime", &CSignalModeData::m_nCycleTime, 5),
        ModeInt("ShowDB", &CSignalModeData::m_nShowDB, 0),
        ModeInt("FilterByExch", &CSignalModeData::m_nFilterByExch, 0),
        ModeInt("TSE", &CSignalModeData::m_nTSE, 0),
        ModeInt("OTC", &CSignalModeData::m_nOTC, 0),
        ModeInt("HKSTOCK", &CSignalModeData::m_nHKStock, 0),
        ModeInt("HKFUTOPT", &CSignalModeData::m_nHKFutOpt, 0),
        ModeInt("SHSHANGHAI", &CSignalModeData::m_nShanghai, 0),
        ModeInt("SHSHENZHEN", &CSignalModeData::m_nShenzhen, 0),
        ModeInt("SymbolList", &CSignalModeData::m_nSymbolList, 0),
        ModeList("WatchListID", &CSignalModeData::m_listID),
        ModeUInts("AllFieldSort", &CSignalModeData::m_arAllFieldSort, DefaultFieldSort),
        ModeUInts("SelectField", &CSignalModeData::m_arSelectField, DefaultSelectField),
        ModeUInts("ExchID", &CSignalModeData::m_arExchID),
        ModeTexts("AlertID", &CSignalModeData::m_arAlertID, DefaultAlertIDs),
        ModeTexts("AlertSelectID", &CSignalModeData::m_arAlertSelectID, DefaultAlertIDs),
        ModeCustom("Condition", &conditions),
        ModeCustom("ColumnWidth", &columnWidths),
        ModeUInts("StartColumn", &CSignalModeData::m_arStartColumn),
    };
    for (int slot = 0; slot < 4 * kRows; ++slot) {
      const char* key = rowKeys[static_cast<size_t>(slot)].c_str();
      if (slot / 4 == kRenamedRow)
        f.push_back(ModeCustom(key, renamedOps[slot % 4]));
      else
        f.push_back(ModeIntAt(key, RowValue, slot, 0));
    }
    return f;
  }();
  return fields;
}

void SetSignalDefaultAlertSource(SignalDefaultAlertSource source) { g_defaultAlertSource = source; }

CString GetSignalDefaultAlertID() {
  const CString found = g_defaultAlertSource ? g_defaultAlertSource() : CString();
  return found.IsEmpty() ? CString("AL000001.TW") : found;
}

CSignalModeData::CSignalModeData() : CModeData(8) { ResetModeFields(*this, Fields()); }

CSignalModeData& CSignalModeData::operator=(const CSignalModeData& o) {
  CopyModeFields(*this, o, Fields());
  return *this;
}

void CSignalModeData::CopyFrom(const CModeData* other) {
  const auto* o = dynamic_cast<const CSignalModeData*>(other);
  if (!o || o == this) return;
  CopyBaseFrom(other);
  *this = *o;
}

void CSignalModeData::ResetToDefaults() {
  ResetModeFields(*this, Fields());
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

BOOL CSignalModeData::Save(IAttrSet* set, int) { return SaveModeFields(set, *this, Fields()); }

BOOL CSignalModeData::Load(IAttrSet* set, int) {
  if (!LoadModeFields(set, *this, Fields())) return FALSE;
  if (!IsColumnOrder(m_arAllFieldSort)) DefaultFieldSort(m_arAllFieldSort);
  return TRUE;
}

std::vector<int> CSignalModeData::GetColumnWidths(int tab) const {
  if (tab < 0 || tab >= static_cast<int>(m_columnWidths.size())) return {};
  return m_columnWidths[static_cast<size_t>(tab)];
}

void CSignalModeData::SetColumnWidths(int tab, const std::vector<int>& widths) {
  if (tab < 0) return;
  if (tab >= static_cast<int>(m_columnWidths.size())) m_columnWidths.resize(static_cast<size_t>(tab) + 1);
  m_columnWidths[static_cast<size_t>(tab)] = widths;
}

CString CSignalModeData::FormatColumnWidths() const {
  CString text;
  for (size_t t = 0; t < m_columnWidths.size(); ++t) {
    if (t > 0) text += ";";
    for (size_t i = 0; i < m_columnWidths[t].size(); ++i) {
      CString w;
      w.Format(i > 0 ? ",%d" : "%d", m_columnWidths[t][i]);
      text += w;
    }
  }
  return text;
}

void CSignalModeData::ParseColumnWidths(const CString& text) {
  m_columnWidths.clear();
  if (text.IsEmpty()) return;
  const std::string all = text.GetString();
  size_t start = 0;
  for (;;) {
    const size_t end = std::min(all.find(';', start), all.size());
    std::vector<int> widths;
    const std::string list = all.substr(start, end - start);
    size_t at = 0;
    while (!list.empty() && at <= list.size()) {
      const size_t comma = std::min(list.find(',', at), list.size());
      // A width that does not read, or a negative one, lets the list fit that column.
      const long v = std::strtol(list.substr(at, comma - at).c_str(), nullptr, 10);
      widths.push_back(v > 0 && v < 10000 ? static_cast<int>(v) : 0);
      at = comma + 1;
    }
    m_columnWidths.push_back(std::move(widths));
    if (end >= all.size()) break;
    start = end + 1;
  }
}

int CSignalModeData::GetStartColumn(int tab) const {
  if (tab < 0 || tab >= m_arStartColumn.GetSize()) return -1;
  return static_cast<int>(m_arStartColumn[tab]);
}

void CSignalModeData::SetStartColumn(int tab, int column) {
  if (tab < 0 || column < 0) return;
  if (tab >= m_arStartColumn.GetSize()) {
    const INT_PTR old = m_arStartColumn.GetSize();
    m_arStartColumn.SetSize(tab + 1);
    for (INT_PTR i = old; i < tab; ++i) m_arStartColumn[i] = 0;
  }
  m_arStartColumn[tab] = static_cast<UINT>(column);
}
