/*
 * Keeps a signal pane's settings and moves them to and from the attributes of its mode element.
 * One table, built in Fields(), drives the constructor, reset, copy, Save and Load, and its rows
 * depend on each other in table order. The alert ids decide how many tabs there are, the tabs
 * decide how many column width sets there are, and each width set has one start column.
 * MakeWidthSetsConsistent repairs that chain from the conditions downwards; it runs in Validate
 * and again while the widths are saved. Alert conditions are stored as one text and the widths as
 * one list per tab.
 */
#include "miratholm/layout/settings/signal/CSignalModeData.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <iterator>

#include <string>

#include "clientlibs/goxUtil/CAttrSetHelper.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/layout/settings/ModeDataAttrs.h"
#include "miratholm/layout/settings/ModeFields.h"

// The macro's CreateObject builds the class by name through its default constructor, so that
// constructor has to stay.
IMPLEMENT_DYNCREATE(CSignalModeData, CModeData)

namespace {

// The position in this list is the row number used by the price and volume arrays and by the slots
// of RowValue, so moving a name would send stored values to another market's row.
const char* const kRowKeys[CSignalModeData::kRows] = {"ShanghaiA", "ShanghaiB", "ShenzhenA",
                                                      "ShenzhenB", "HK",        "ZEP"};
// Row 5 was once written under "TW" names and later under "Rhu" ones; a file that holds only
// older names still gives their values, the newer name winning where several stand.
constexpr int kRenamedRow = 5;
constexpr const char* const kOldRowKeys[] = {"TW", "Rhu"};  // oldest first

// Null until SetSignalDefaultAlertSource is called. A pane built before that call gets the fixed
// id from GetSignalDefaultAlertID.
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
  // Ids 2 to 6 are switched on; 0, 1 and 7 are in the order but not in the selection.
  for (UINT id = 2; id <= 6; ++id) v.Add(id);
}
// The column order holds each of the ids 0..7 once.
bool IsColumnOrder(const CUIntArray& v) {
  if (v.GetSize() != 8) return false;
  bool seen[8] = {};
  for (INT_PTR i = 0; i < 8; ++i) {
    // The range test comes first because the id is then used as an index into seen. Eight entries,
    // all within 0..7 and none repeated, leave no id out, so no separate test for a missing id is
    // needed.
    if (v[i] > 7 || seen[v[i]]) return false;
    seen[v[i]] = true;
  }
  return true;
}

// Empty pieces are kept, so a field's position is never shifted by an empty neighbour: "1,,5"
// gives "1", "" and "5". An empty text gives one empty piece, and a trailing separator gives a
// last empty one, which is why the loop runs while start equals the length.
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

// Order counts: two lists with the same members in another order are different settings.
template <class A>
bool SameList(const A& a, const A& b) {
  if (a.GetSize() != b.GetSize()) return false;
  for (INT_PTR i = 0; i < a.GetSize(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// The built-in alert groups of the conditions: per market, the group of kind 0 and of kind 1.
struct BuiltInGroups {
  int market;
  const char* ids[2];
};
// The order of the markets here is the order in which UpdateBuiltInAlerts appends their groups,
// and so the order of their tabs.
constexpr BuiltInGroups kBuiltIn[] = {
    {1, {"AL000134.TW", "AL000135.TW"}}, {7, {"AL000057.HK", "AL000058.HK"}}, {8, {"AL000064.SH", "AL000065.SH"}}};

bool IsBuiltInAlert(const CString& id) {
  for (const BuiltInGroups& g : kBuiltIn)
    for (const char* builtIn : g.ids)
      if (id == builtIn) return true;
  return false;
}

// A width list as the helper writes it ("60,0,80,") or as a hand-kept file holds it ("60,,80"):
// a width that does not read, or is out of range, lets the list fit that column.
std::vector<int> ParseWidthList(const std::string& list) {
  std::vector<int> widths;
  size_t at = 0;
  while (at < list.size()) {
    // Without a further comma find gives npos, and min turns that into the end of the text. In
    // "60,0,80," the commas stand at 2, 4 and 7; after the last one at is 8, the length, so the
    // loop ends with three widths and no empty fourth.
    const size_t comma = std::min(list.find(',', at), list.size());
    const long v = std::strtol(list.substr(at, comma - at).c_str(), nullptr, 10);
    // Widths 1 to 9999 are kept. An empty item reads as 0, and 0, a negative number or 10000 and
    // above are stored as 0, so the later widths keep their columns.
    widths.push_back(v > 0 && v < 10000 ? static_cast<int>(v) : 0);
    at = comma + 1;
  }
  return widths;
}

bool ReadInt(const CString& s, int& out) {
  // strtol would read an empty text as 0 and stop at its end, which would pass the test below, so
  // it is turned away here.
  if (s.IsEmpty()) return false;
  char* end = nullptr;
  const long v = std::strtol(s.GetString(), &end, 10);
  // The whole text has to be a number: "12x" stops at the x and fails. out is written only on
  // success, so the caller's value survives a failure.
  if (*end != '\0') return false;
  out = static_cast<int>(v);
  return true;
}

}  // namespace

// The rows' price and average-volume keys: "<row>Price", "FilterBy<row>Price", "<row>AvgVol" and
// "FilterBy<row>AvgVol", row by row.
int& CSignalModeData::RowValue(CModeData& d, int slot) {
  // A slot is 4 * row + column, with the columns in the order price, price filter, average volume,
  // volume filter. Slot 9 is row 2, column 1: the price filter flag of ShenzhenA. The cast is
  // unchecked, so d has to be a CSignalModeData and slot has to lie in 0..23.
  auto& s = static_cast<CSignalModeData&>(d);
  int* columns[] = {s.m_nPrice, s.m_nFilterByPrice, s.m_nAvgVol, s.m_nFilterByAvgVol};
  return columns[slot % 4][slot / 4];
}

// Row 5's keys: written under the row's name, read from the older names when the new one is absent.
template <int Slot>
const ModeCustomRow* CSignalModeData::RenamedRowOps() {
  // The row's functions are plain function pointers and cannot carry a slot with them, so the slot
  // is a template argument and each slot has its own static set.
  static const ModeCustomRow ops = {
      [](CAttrSetHelper& h, const char* key, CModeData& d) { h.SetAttr(key, RowValue(d, Slot)); },
      [](CAttrSetHelper& h, const char* key, CModeData& d) {
        const std::string row = kRowKeys[kRenamedRow];
        int old = 0;
        // old is passed from one name to the next as value and as default. For "FilterByZEPPrice"
        // the loop reads "FilterByTWPrice" and then "FilterByRhuPrice"; if only the first is there
        // with 1, old stays 1 through the second read and becomes the default for the new key
        // below.
        for (const char* oldRow : kOldRowKeys) {
          std::string oldKey = key;
          // The key has to contain the row's name: without it find gives npos and replace throws
          // std::out_of_range.
          oldKey.replace(oldKey.find(row), row.size(), oldRow);
          h.GetOptionalAttr(oldKey.c_str(), old, old);
        }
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

// The keys in the file's order. AlertID, ExchID, TSE, OTC, FilterByExch, Type and Speed must be
// there: a mode element without one of them is not a signal pane's and its reading fails.
const ModeFieldTable& CSignalModeData::Fields() {
  using D = CSignalModeData;
  // The five functions of a custom row stand in this order: write, read, set the default, copy,
  // compare. The rows are static because the table below holds their addresses for as long as the
  // program runs.
  static const ModeCustomRow alertIDs = {
      [](CAttrSetHelper& h, const char* key, CModeData& d) { h.SetAttr(key, static_cast<D&>(d).m_arAlertID); },
      [](CAttrSetHelper& h, const char* key, CModeData& d) { h.GetAttr(key, static_cast<D&>(d).m_arAlertID); },
      [](CModeData& d) { DefaultAlertIDs(static_cast<D&>(d).m_arAlertID); },
      [](CModeData& to, const CModeData& from) {
        CopyModeList(static_cast<D&>(to).m_arAlertID, static_cast<const D&>(from).m_arAlertID);
      },
      [](const CModeData& a, const CModeData& b) {
        return SameList(static_cast<const D&>(a).m_arAlertID, static_cast<const D&>(b).m_arAlertID);
      },
  };
  static const ModeCustomRow exchIDs = {
      [](CAttrSetHelper& h, const char* key, CModeData& d) { h.SetAttr(key, static_cast<D&>(d).m_arExchID); },
      [](CAttrSetHelper& h, const char* key, CModeData& d) { h.GetAttr(key, static_cast<D&>(d).m_arExchID); },
      [](CModeData& d) { static_cast<D&>(d).m_arExchID.RemoveAll(); },
      [](CModeData& to, const CModeData& from) {
        CopyModeList(static_cast<D&>(to).m_arExchID, static_cast<const D&>(from).m_arExchID);
      },
      [](const CModeData& a, const CModeData& b) {
        return SameList(static_cast<const D&>(a).m_arExchID, static_cast<const D&>(b).m_arExchID);
      },
  };
  // A file without the selection selects the alerts it shows.
  static const ModeCustomRow alertSelectIDs = {
      [](CAttrSetHelper& h, const char* key, CModeData& d) { h.SetAttr(key, static_cast<D&>(d).m_arAlertSelectID); },
      [](CAttrSetHelper& h, const char* key, CModeData& d) {
        auto& s = static_cast<D&>(d);
        CStringArray shown;
        // AlertID stands before AlertSelectID in the table, so the alert list is already the one
        // from the file when it is copied as the default here.
        shown.Copy(s.m_arAlertID);
        h.GetOptionalAttr(key, s.m_arAlertSelectID, shown);
      },
      [](CModeData& d) { DefaultAlertIDs(static_cast<D&>(d).m_arAlertSelectID); },
      [](CModeData& to, const CModeData& from) {
        CopyModeList(static_cast<D&>(to).m_arAlertSelectID, static_cast<const D&>(from).m_arAlertSelectID);
      },
      [](const CModeData& a, const CModeData& b) {
        return SameList(static_cast<const D&>(a).m_arAlertSelectID, static_cast<const D&>(b).m_arAlertSelectID);
      },
  };
  // The order and the selection go together: an order of fewer than 8 columns gives both their
  // defaults, a damaged order (a column twice or out of range) the default order.
  static const ModeCustomRow selectField = {
      [](CAttrSetHelper& h, const char* key, CModeData& d) { h.SetAttr(key, static_cast<D&>(d).m_arSelectField); },
      [](CAttrSetHelper& h, const char* key, CModeData& d) {
        // This read also repairs the column order, so AllFieldSort has to be read before it. With
        // 7 entries both lists go back to their defaults. With 0,1,2,2,4,5,6,7 the order has its
        // full length but repeats 2, so only the order is replaced and the selection from the file
        // stays. More than 8 entries are handled the same way as a repeat.
        auto& s = static_cast<D&>(d);
        CUIntArray def;
        DefaultSelectField(def);
        h.GetOptionalAttr(key, s.m_arSelectField, def);
        if (s.m_arAllFieldSort.GetSize() < 8) {
          DefaultFieldSort(s.m_arAllFieldSort);
          DefaultSelectField(s.m_arSelectField);
        } else if (!IsColumnOrder(s.m_arAllFieldSort)) {
          DefaultFieldSort(s.m_arAllFieldSort);
        }
      },
      [](CModeData& d) { DefaultSelectField(static_cast<D&>(d).m_arSelectField); },
      [](CModeData& to, const CModeData& from) {
        CopyModeList(static_cast<D&>(to).m_arSelectField, static_cast<const D&>(from).m_arSelectField);
      },
      [](const CModeData& a, const CModeData& b) {
        return SameList(static_cast<const D&>(a).m_arSelectField, static_cast<const D&>(b).m_arSelectField);
      },
  };
  static const ModeCustomRow columnWidths = {
      [](CAttrSetHelper& h, const char*, CModeData& d) {
        // The sets follow the alert list as its enabled conditions make it, which the list
        // written above may not show yet (a load's validation makes it so again).
        static_cast<D&>(d).MakeWidthSetsConsistent();
        static_cast<D&>(d).SaveColumnWidths(h);
      },
      [](CAttrSetHelper& h, const char*, CModeData& d) { static_cast<D&>(d).LoadColumnWidths(h); },
      [](CModeData& d) {
        auto& s = static_cast<D&>(d);
        // An empty alert list gives 0 tabs, but there is still one width set. The inner vectors
        // are empty, which lets the list fit the columns. The count comes from the alert ids, so
        // those have to be reset first.
        s.m_columnWidths.assign(static_cast<size_t>(std::max(1, s.GetTabCount())), std::vector<int>());
      },
      [](CModeData& to, const CModeData& from) {
        static_cast<D&>(to).m_columnWidths = static_cast<const D&>(from).m_columnWidths;
      },
      [](const CModeData& a, const CModeData& b) {
        return static_cast<const D&>(a).m_columnWidths == static_cast<const D&>(b).m_columnWidths;
      },
  };
  // Read after the widths: a list that does not give each width set its column starts again.
  static const ModeCustomRow startColumn = {
      [](CAttrSetHelper& h, const char* key, CModeData& d) {
        auto& s = static_cast<D&>(d);
        s.MakeStartColumnsConsistent();
        h.SetAttr(key, s.m_arStartColumn);
      },
      [](CAttrSetHelper& h, const char* key, CModeData& d) {
        auto& s = static_cast<D&>(d);
        CUIntArray def;
        // The default depends on the column order, the selection and the number of width sets, so
        // the rows of all three stand earlier in the table.
        s.DefaultStartColumns(def);
        h.GetOptionalAttr(key, s.m_arStartColumn, def);
        // With 4 width sets and a stored list of 1 start column, the stored list is dropped whole
        // and every set gets the default.
        if (static_cast<size_t>(s.m_arStartColumn.GetSize()) != s.m_columnWidths.size()) s.m_arStartColumn.Copy(def);
      },
      [](CModeData& d) { static_cast<D&>(d).DefaultStartColumns(static_cast<D&>(d).m_arStartColumn); },
      [](CModeData& to, const CModeData& from) {
        CopyModeList(static_cast<D&>(to).m_arStartColumn, static_cast<const D&>(from).m_arStartColumn);
      },
      [](const CModeData& a, const CModeData& b) {
        return SameList(static_cast<const D&>(a).m_arStartColumn, static_cast<const D&>(b).m_arStartColumn);
      },
  };
  static const ModeCustomRow conditions = {
      [](CAttrSetHelper& h, const char* key, CModeData& d) { h.SetAttr(key, static_cast<D&>(d).FormatConditions()); },
      [](CAttrSetHelper& h, const char* key, CModeData& d) {
        CString value;
        h.GetOptionalAttr(key, value, "");
        static_cast<D&>(d).ParseConditions(value);
      },
      [](CModeData& d) { static_cast<D&>(d).m_conditions.clear(); },
      [](CModeData& to, const CModeData& from) {
        static_cast<D&>(to).m_conditions = static_cast<const D&>(from).m_conditions;
      },
      [](const CModeData& a, const CModeData& b) {
        return static_cast<const D&>(a).m_conditions == static_cast<const D&>(b).m_conditions;
      },
  };
  // The rows' keys, group by group: the price filter flags, the average-volume filter flags, the
  // price floors, the average-volume floors, each in row order.
  static const std::vector<std::pair<std::string, int>> rowKeys = [] {
    // The keys run group by group while the slots run row by row, so each key carries its slot
    // with it. For g = 0 and r = 2 the pair is "FilterByShenzhenAPrice" and 4 * 2 + 1 = 9; for g =
    // 1 and r = 5 it is "FilterByZEPAvgVol" and 4 * 5 + 3 = 23.
    std::vector<std::pair<std::string, int>> keys;
    const char* const groups[4][2] = {{"FilterBy", "Price"}, {"FilterBy", "AvgVol"}, {"", "Price"}, {"", "AvgVol"}};
    const int columns[4] = {1, 3, 0, 2};  // RowValue's column of each group
    for (int g = 0; g < 4; ++g)
      for (int r = 0; r < kRows; ++r)
        keys.emplace_back(std::string(groups[g][0]) + kRowKeys[r] + groups[g][1], 4 * r + columns[g]);
    return keys;
  }();
  // Indexed by slot % 4. The slots are spelled out because a template argument has to be a
  // constant and cannot come from a loop variable.
  static const ModeCustomRow* const renamedOps[4] = {
      RenamedRowOps<4 * kRenamedRow>(), RenamedRowOps<4 * kRenamedRow + 1>(),
      RenamedRowOps<4 * kRenamedRow + 2>(), RenamedRowOps<4 * kRenamedRow + 3>()};
  // Built once, on the first call. When adding or moving a row, keep AlertID before AlertSelectID
  // and ColumnWidth, AllFieldSort before SelectField, and both SelectField and ColumnWidth before
  // StartColumn, since the later ones use what the earlier ones have set.
  static const ModeFieldTable fields = [] {
    // The four other markets' flags are on in a new pane but off when a file leaves them out.
    const unsigned kOnWhenNew = ModeField::kNoReset;
    ModeFieldTable f = {
        ModeFontField().With(ModeField::kInitOnly),
        ModeCustom("AlertID", &alertIDs).With(ModeField::kRequired),
        ModeCustom("ExchID", &exchIDs).With(ModeField::kRequired),
        ModeInt("TSE", &D::m_nTSE, 1).With(ModeField::kRequired),
        ModeInt("OTC", &D::m_nOTC, 1).With(ModeField::kRequired),
        ModeInt("HKSTOCK", &D::m_nHKStock, 0).With(kOnWhenNew),
        ModeInt("HKFUTOPT", &D::m_nHKFutOpt, 0).With(kOnWhenNew),
        ModeInt("SHSHANGHAI", &D::m_nShanghai, 0).With(kOnWhenNew),
        ModeInt("SHSHENZHEN", &D::m_nShenzhen, 0).With(kOnWhenNew),
        ModeInt("FilterByExch", &D::m_nFilterByExch, 0).With(ModeField::kRequired),
    };
    // rowKeys is static, so the text behind key.c_str() lives as long as the table does. Slots 20
    // to 23 belong to row 5 and take the reading that knows the older names; slot 23, for example,
    // uses renamedOps[3].
    for (const auto& [key, slot] : rowKeys) {
      if (slot / 4 == kRenamedRow)
        f.push_back(ModeCustom(key.c_str(), renamedOps[slot % 4]));
      else
        f.push_back(ModeIntAt(key.c_str(), RowValue, slot, 0));
    }
    for (const ModeField& more : {
             ModeInt("Type", &D::m_nType, 1).With(ModeField::kRequired),
             ModeInt("Speed", &D::m_nSpeed, 2).With(ModeField::kRequired),
             ModeCustom("AlertSelectID", &alertSelectIDs),
             ModeInt("ShowTab", &D::m_nShowTab, 1),
             ModeInt("Rotate", &D::m_nRotate, 0),
             ModeInt("CycleTime", &D::m_nCycleTime, 3),
             ModeInt("SymbolList", &D::m_nSymbolList, 0),
             ModeList("WatchListID", &D::m_listID),
             ModeUInts("AllFieldSort", &D::m_arAllFieldSort, DefaultFieldSort),
             ModeCustom("SelectField", &selectField),
             ModeCustom("ColumnWidth", &columnWidths),
             ModeCustom("StartColumn", &startColumn),
             ModeInt("ShowDB", &D::m_nShowDB, 1),
             ModeUseUserFont(),
             ModeUseUserList(),
             ModeUseUserSymbol(),
             ModeCustom("Condition", &conditions),
         })
      f.push_back(more);
    return f;
  }();
  return fields;
}

void SetSignalDefaultAlertSource(SignalDefaultAlertSource source) { g_defaultAlertSource = source; }

CString GetSignalDefaultAlertID() {
  // A missing source and a source that finds nothing both end in an empty string, so one test
  // covers the two.
  const CString found = g_defaultAlertSource ? g_defaultAlertSource() : CString();
  return found.IsEmpty() ? CString("AL000001.TW") : found;
}

CSignalModeData::CSignalModeData() : CModeData(8) {
  ResetModeFields(*this, Fields());
  // The table gives these four flags the default 0, meant for a file that leaves them out, so a
  // new pane has to have them set to 1 here. ResetToDefaults repeats this, and the two have to
  // agree.
  m_nHKStock = m_nHKFutOpt = m_nShanghai = m_nShenzhen = 1;
}

CSignalModeData& CSignalModeData::operator=(const CSignalModeData& o) {
  CopyModeFields(*this, o, Fields());
  // The two symbol texts have no row in the table, because they are not stored, and so are copied
  // by hand. A new member without a table row needs a line here as well.
  m_strSymbolID = o.m_strSymbolID;
  m_strSymbolAux = o.m_strSymbolAux;
  return *this;
}

BOOL CSignalModeData::GetSymbolID(CString* out) {
  // out may be null when the caller only asks whether there is a symbol; with no symbol, out is
  // left as it was.
  if (m_strSymbolID.IsEmpty()) return FALSE;
  if (out) *out = m_strSymbolID;
  return TRUE;
}

BOOL CSignalModeData::IsSymbolValid(const CString* /*offered*/) {
  // The test is on the symbol the pane already holds, not on the offered one. The type that is
  // looked up is thrown away, and without a stock manager the answer is FALSE.
  int type = 0;
  return g_pStockMgr && g_pStockMgr->LookUpSymbolGetInt(110, m_strSymbolID, CString(), &type) ? TRUE : FALSE;
}

void CSignalModeData::CopyFrom(const CModeData* other) {
  const auto* o = dynamic_cast<const CSignalModeData*>(other);
  // A null pointer, settings of another pane type and the object itself all leave these settings
  // unchanged.
  if (!o || o == this) return;
  // The assignment that follows copies only the signal settings, so the shared base part is copied
  // separately.
  CopyBaseFrom(other);
  *this = *o;
}

void CSignalModeData::ResetToDefaults() {
  ResetModeFields(*this, Fields());
  m_nHKStock = m_nHKFutOpt = m_nShanghai = m_nShenzhen = 1;
  CModeData::ResetToDefaults();
}

void CSignalModeData::Validate() {
  // Done before the exchange checks, and on every validation, since the conditions or the alert
  // ids may have been changed through their setters, which do not touch the widths.
  MakeWidthSetsConsistent();
  bool changed = false;
  for (INT_PTR i = 0; i < m_arExchID.GetSize(); ++i) {
    // An exchange in the list must not have its market switched off. For 7 one of the two Hong
    // Kong flags is enough; only when both are off are both turned on. 8 needs the Shanghai flag
    // and 9 the Shenzhen flag.
    if (m_arExchID[i] == 7 && !m_nHKStock && !m_nHKFutOpt) {
      m_nHKStock = m_nHKFutOpt = 1;
      changed = true;
    } else if (m_arExchID[i] == 8 && !m_nShanghai) {
      m_nShanghai = 1;
      changed = true;
    } else if (m_arExchID[i] == 9 && !m_nShenzhen) {
      m_nShenzhen = 1;
      changed = true;
    }
  }
  // The exchange filter is turned on only when a flag had to be corrected; otherwise the user's
  // choice stays.
  if (changed) m_nFilterByExch = 1;
  CModeData::Validate();
}

CListID* CSignalModeData::GetListID(BOOL resolve) {
  // The returned pointer is to the member itself: it belongs to these settings, ends with them,
  // and the caller must not delete it.
  ResolveListID(&m_listID, resolve);
  return &m_listID;
}

void CSignalModeData::SetListID(CListID* id) {
  // A null id keeps the present watch list.
  if (id) m_listID.SetData(id->GetType(), id->GetID(), FALSE);
}

void CSignalModeData::SetAllFieldSort(const CUIntArray& v) { CopyModeList(m_arAllFieldSort, v); }
void CSignalModeData::SetSelectField(const CUIntArray& v) { CopyModeList(m_arSelectField, v); }
void CSignalModeData::SetAlertIDs(const CStringArray& v) { CopyModeList(m_arAlertID, v); }
void CSignalModeData::SetAlertSelectIDs(const CStringArray& v) { CopyModeList(m_arAlertSelectID, v); }
void CSignalModeData::SetExchIDs(const CUIntArray& v) { CopyModeList(m_arExchID, v); }

// pos is a place in the column order, not a column id. If the order starts 3,0,1, then pos 0 asks
// whether id 3 is in the selection. A position outside the order counts as not selected.
BOOL CSignalModeData::IsFieldSelected(int pos) const {
  if (pos < 0 || pos >= m_arAllFieldSort.GetSize()) return FALSE;
  for (INT_PTR i = 0; i < m_arSelectField.GetSize(); ++i)
    if (m_arSelectField[i] == m_arAllFieldSort[pos]) return TRUE;
  return FALSE;
}

int CSignalModeData::GetTabCount() const {
  const int n = static_cast<int>(m_arAlertID.GetSize());
  // The extra tab for all alerts appears only from two alerts on: 0 alerts give 0 tabs, 1 gives 1,
  // and 3 give 4.
  return n > 1 ? n + 1 : n;
}

void CSignalModeData::UpdateBuiltInAlerts() {
  // Runs from the end because RemoveAt moves the later ids down; going forwards would skip the id
  // after each removed one.
  for (INT_PTR i = m_arAlertID.GetSize() - 1; i >= 0; --i)
    if (IsBuiltInAlert(m_arAlertID[i])) m_arAlertID.RemoveAt(i);
  for (const BuiltInGroups& g : kBuiltIn) {
    for (CAlertCondition& c : m_conditions) {
      if (c.Market != g.market || !c.Enabled) continue;
      if (c.Kind == 0 || c.Kind == 1) {
        // Add returns the place of the new id. With one id of the user's own left and two enabled
        // conditions, market 7 kind 1 and market 1 kind 0, the result is the user's id at 0,
        // "AL000134.TW" at 1 and "AL000058.HK" at 2, whatever the order of the conditions. The
        // index is into the alert ids, not the tabs, and holds until that list changes.
        c.AlertIndex = static_cast<int>(m_arAlertID.Add(g.ids[c.Kind]));
      } else {
        c.AlertIndex = -1;
      }
    }
  }
}

BOOL CSignalModeData::FormatConditionText(int alertIndex, CString& text) const {
  for (const CAlertCondition& c : m_conditions) {
    // Relies on the indexes set by UpdateBuiltInAlerts. The first condition with this index is
    // used and the search ends there.
    if (c.AlertIndex != alertIndex) continue;
    for (size_t i = 0; i < c.Params.size(); ++i) {
      CString mark, value;
      // "%%%d" gives a percent sign and the number, counted from 1: with the values 5 and 20, "%1"
      // becomes 5 and "%2" becomes 20. text is changed in place.
      mark.Format("%%%d", static_cast<int>(i) + 1);
      value.Format("%d", c.Params[i]);
      text.Replace(mark, value);
    }
    return TRUE;
  }
  return FALSE;
}

void CSignalModeData::DefaultStartColumns(CUIntArray& out) const {
  out.RemoveAll();
  UINT first = 2;
  // Positions 0 and 1 are passed over, so the result is never below 2. With the order 0..7 and
  // only 4 and 6 selected, first becomes 4. It is a position in the order, not a column id.
  for (int pos = 2; pos < static_cast<int>(m_arAllFieldSort.GetSize()); ++pos) {
    if (IsFieldSelected(pos)) {
      first = static_cast<UINT>(pos);
      break;
    }
  }
  for (size_t i = 0; i < std::max<size_t>(1, m_columnWidths.size()); ++i) out.Add(first);
}

void CSignalModeData::ResetColumnWidths(size_t sets) {
  // The widths come first because DefaultStartColumns adds one entry per width set.
  m_columnWidths.assign(std::max<size_t>(1, sets), std::vector<int>());
  DefaultStartColumns(m_arStartColumn);
}

void CSignalModeData::MakeStartColumnsConsistent() {
  if (static_cast<size_t>(m_arStartColumn.GetSize()) != m_columnWidths.size()) DefaultStartColumns(m_arStartColumn);
}

void CSignalModeData::MakeWidthSetsConsistent() {
  UpdateBuiltInAlerts();
  const size_t tabs = static_cast<size_t>(std::max(1, GetTabCount()));
  // The sets are matched to tabs by position alone, so when the number of tabs changes all widths
  // are cleared, not just those of the tab that came or went. With an equal count they are kept.
  if (m_columnWidths.size() != tabs) m_columnWidths.assign(tabs, std::vector<int>());
  MakeStartColumnsConsistent();
}

// Set 0 under "ColumnWidth", the set of each further tab under its alert id + "ColumnWidth".
void CSignalModeData::SaveColumnWidths(CAttrSetHelper& h) {
  for (size_t i = 0; i < m_columnWidths.size(); ++i) {
    // With fewer than two alerts there is only the one tab, so nothing beyond set 0 is written.
    if (i > 0 && (m_columnWidths.size() == 1 || m_arAlertID.GetSize() < 2)) break;
    if (i > 0 && static_cast<INT_PTR>(i) > m_arAlertID.GetSize()) break;
    CUIntArray widths;
    // A negative width would turn into a huge number as a UINT, so it is written as 0, which fits
    // the column.
    for (int w : m_columnWidths[i]) widths.Add(static_cast<UINT>(std::max(0, w)));
    // Set 0 belongs to the tab of all alerts, so set i goes with alert i - 1: the key of set 2 is
    // built from the second alert id.
    const CString key = i == 0 ? CString("ColumnWidth") : m_arAlertID[static_cast<INT_PTR>(i) - 1] + "ColumnWidth";
    h.SetAttr(key, widths);
  }
}

// A file may still hold every tab's widths in "ColumnWidth", the tabs' lists joined by ';'.
void CSignalModeData::LoadColumnWidths(CAttrSetHelper& h) {
  CString first;
  h.GetOptionalAttr("ColumnWidth", first, "");
  // A ';' marks the joined form, which holds all tabs, so the per-alert keys are not read:
  // "60,80;70" gives two sets at once.
  if (first.Find(';') >= 0) {
    ParseColumnWidths(first);
    return;
  }
  m_columnWidths.clear();
  m_columnWidths.push_back(ParseWidthList(first.GetString()));
  if (m_arAlertID.GetSize() <= 1) return;
  // An alert without its own key still adds an empty set; leaving it out would move the widths of
  // the later alerts to the wrong tabs.
  for (INT_PTR i = 0; i < m_arAlertID.GetSize(); ++i) {
    CString text;
    h.GetOptionalAttr(m_arAlertID[i] + "ColumnWidth", text, "");
    m_columnWidths.push_back(ParseWidthList(text.GetString()));
  }
}

CString CSignalModeData::FormatConditions() const {
  CString out;
  for (const CAlertCondition& c : m_conditions) {
    // A condition without values has nothing to test and is not kept.
    if (c.Params.empty()) continue;
    CString record;
    // Market 1, kind 0, enabled, with the values 5 and 20 becomes "1,0,1,5,20". Because conditions
    // without values are skipped, the ';' depends on whether out already has text, not on the
    // position in the list.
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
    // The first three fields have to read as numbers, otherwise the whole record is skipped and
    // the next one is tried. An empty piece, as after a trailing ';', fails here too.
    if (fields.size() < 3 || !ReadInt(fields[0], c.Market) || !ReadInt(fields[1], c.Kind) ||
        !ReadInt(fields[2], enabled)) {
      continue;
    }
    c.Enabled = enabled ? 1 : 0;
    for (size_t i = 3; i < fields.size(); ++i) {
      int v = 0;
      // A value that does not read is left out without losing the condition: "1,0,1,5,x,20" keeps
      // 5 and 20.
      if (ReadInt(fields[i], v)) c.Params.push_back(v);
    }
    m_conditions.push_back(c);
  }
}

// The width keys follow the alert ids, so the ids are made whole (the conditions' built-in
// groups added) before either is written.
BOOL CSignalModeData::Save(IAttrSet* set, int) {
  try {
    return SaveModeFields(set, *this, Fields());
  } catch (CException* e) {
    // MFC exceptions are thrown as pointers, and the handler that ends one has to delete it.
    e->Delete();
    return FALSE;
  } catch (const std::exception&) {
    return FALSE;
  }
}

BOOL CSignalModeData::Load(IAttrSet* set, int) {
  // A missing required key surfaces as a failed read, and the caller gets FALSE, not an exception,
  // for both the MFC and the standard kind.
  try {
    return LoadModeFields(set, *this, Fields());
  } catch (CException* e) {
    e->Delete();
    return FALSE;
  } catch (const std::exception&) {
    return FALSE;
  }
}

std::vector<int> CSignalModeData::GetColumnWidths(int tab) const {
  // A tab that does not exist gives the same empty list as a tab without its own widths, so both
  // let the columns fit.
  if (tab < 0 || tab >= static_cast<int>(m_columnWidths.size())) return {};
  return m_columnWidths[static_cast<size_t>(tab)];
}

// A tab the alert ids give but whose set is not made yet gets the sets up to it.
void CSignalModeData::SetColumnWidths(int tab, const std::vector<int>& widths) {
  if (tab < 0 || tab >= std::max(1, GetTabCount())) return;
  // Sets created on the way to this tab are empty, and the existing ones keep their widths.
  if (tab >= static_cast<int>(m_columnWidths.size())) m_columnWidths.resize(static_cast<size_t>(tab) + 1);
  m_columnWidths[static_cast<size_t>(tab)] = widths;
}

CString CSignalModeData::FormatColumnWidths() const {
  CString text;
  for (size_t t = 0; t < m_columnWidths.size(); ++t) {
    // The separator is written for an empty set too, which keeps the tabs in place: the sets
    // {60,0}, {} and {80} give "60,0;;80".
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
    // Splits "60,0;;80" into "60,0", "" and "80", so the empty middle tab comes back as an empty
    // set. The last piece ends at the text's end, and the loop stops only after it has been added.
    const size_t end = std::min(all.find(';', start), all.size());
    m_columnWidths.push_back(ParseWidthList(all.substr(start, end - start)));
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
    // Tabs skipped over get 2, the value DefaultStartColumns falls back to, and not the 0 that
    // SetSize leaves. Growing from 1 entry to hold tab 3 sets tabs 1 and 2 this way, and then tab
    // 3 gets column.
    for (INT_PTR i = old; i < tab; ++i) m_arStartColumn[i] = 2;
  }
  m_arStartColumn[tab] = static_cast<UINT>(column);
}
