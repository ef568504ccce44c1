/*
 * Holds the built-in parameters of the indicator kinds and answers them together with an owner's
 * own choices. The range records are the one source of the numbers: the 55-row default table is
 * filled from them on first use, and range queries read them directly. A registry lookup tries the
 * owner's entry first and falls back to that table. Once built, the shared tables are only read;
 * what changes is the map inside a registry.
 */
#include "miratholm/chartmodel/indicators/TAParams.h"

#include <cmath>

#include "miratholm/common/text/SymbolNames.h"

namespace {

struct KindRanges {
  int kind;
  int count;
  TAParamRangeDec range[4];
};

constexpr TAParamRangeDec R(int def, int lo, int hi, int dec = 0) { return {def, lo, hi, dec}; }

// One record per parameter of each kind; the default table takes its values from here.
const KindRanges kRanges[] = {
    {3001, 1, {R(5, 1, 720)}},
    {3002, 1, {R(10, 1, 720)}},
    {3003, 1, {R(20, 1, 720)}},
    {3004, 1, {R(30, 1, 720)}},
    {3005, 1, {R(60, 1, 720)}},
    {3006, 1, {R(240, 1, 720)}},
    {3008, 4, {R(10, 1, 360), R(3, 1, 50), R(3, 1, 50), R(1, 1, 5)}},
    {3009, 4, {R(20, 1, 360), R(200, 1, 1000, 2), R(200, 1, 1000, 2), R(1, 1, 5)}},
    {3010, 3, {R(2, 1, 10, 2), R(2, 1, 10, 2), R(2, 1, 10, 1)}},
    {3012, 3, {R(9, 1, 360), R(26, 1, 360), R(52, 1, 360)}},
    {3013, 1, {R(10, 1, 99)}},
    {3014, 1, {R(5, 1, 99)}},
    {3015, 0, {}},
    {1001, 2, {R(6, 1, 90), R(12, 1, 90)}},
    {1002, 1, {R(9, 2, 300)}},
    {1003, 1, {R(9, 2, 90)}},
    {1004, 3, {R(12, 1, 360), R(26, 1, 360), R(9, 1, 360)}},
    {1005, 1, {R(26, 2, 90)}},
    {1006, 1, {R(26, 2, 90)}},
    {1007, 3, {R(5, 2, 180), R(10, 2, 180), R(20, 2, 180)}},
    {1008, 2, {R(3, 2, 45), R(6, 1, 90)}},
    {1009, 2, {R(5, 2, 45), R(10, 1, 90)}},
    {1010, 1, {R(10, 1, 90)}},
    {1011, 1, {R(10, 1, 90)}},
    {1012, 3, {R(14, 1, 90), R(28, 1, 90), R(42, 1, 90)}},
    {1013, 1, {R(14, 2, 90)}},
    {1014, 1, {R(14, 2, 90)}},
    {1015, 2, {R(12, 2, 90), R(24, 2, 90)}},
    {1016, 3, {R(14, 2, 90), R(28, 2, 90), R(42, 2, 90)}},
    {1020, 1, {R(3, 1, 10)}},
    {1021, 1, {R(14, 1, 360)}},
    {1022, 1, {R(10, 1, 360)}},
    {1023, 2, {R(9, 1, 360), R(25, 1, 360)}},
    {1024, 1, {R(10, 1, 360)}},
    {1025, 2, {R(12, 1, 360), R(12, 1, 360)}},
    {1026, 2, {R(9, 1, 360), R(15, 1, 360)}},
    {1027, 1, {R(42, 1, 360)}},
    {1029, 2, {R(10, 1, 360), R(10, 1, 360)}},
    {1030, 2, {R(9, 2, 90), R(1, 1, 2)}},
    {1031, 1, {R(3, 1, 1000)}},
    {2001, 2, {R(5, 0, 360), R(10, 0, 360)}},
    {2005, 1, {R(26, 2, 90)}},
    {2010, 1, {R(14, 1, 360)}},
    {2011, 1, {R(6, 1, 360)}},
    {2016, 1, {R(12, 1, 360)}},
    {2017, 1, {R(10, 1, 360)}},
    {37, 0, {}},
    {38, 0, {}},
    {39, 0, {}},
    {40, 0, {}},
    {46, 0, {}},
    {24, 1, {R(10, 1, 90)}},
    {25, 1, {R(10, 1, 90)}},
    {105, 1, {R(10, 1, 360)}},
    {107, 1, {R(10, 1, 360)}},
    {48, 2, {R(5, 1, 2160), R(20, 1, 2160)}},
};

// The first match wins, so a second record for a kind would be ignored. The pointer leads into
// constant static data and stays valid for the whole run.
const KindRanges* FindRanges(int kind) {
  for (const KindRanges& k : kRanges)
    if (k.kind == kind) return &k;
  return nullptr;
}

struct TableRow {
  int kind;
  const char* text;
};

// Table order; the parameter columns come from the range records. Kind 1030's second range and
// kind 48 are not rows: the settings model resets those kinds from their ranges.
const TableRow kRows[55] = {
    {3001, nullptr}, {3002, nullptr}, {3003, nullptr}, {3004, nullptr}, {3005, nullptr},
    {3006, nullptr}, {3008, nullptr}, {3009, nullptr}, {3010, nullptr}, {3012, nullptr},
    {3013, nullptr}, {3014, nullptr}, {3015, nullptr}, {1001, nullptr}, {1002, nullptr},
    {1003, nullptr}, {1004, nullptr}, {1005, nullptr}, {1006, nullptr}, {1007, nullptr},
    {1008, nullptr}, {1009, nullptr}, {1010, nullptr}, {1011, nullptr}, {1012, nullptr},
    {1013, nullptr}, {1014, nullptr}, {1015, nullptr}, {1016, nullptr}, {1020, nullptr},
    {1021, nullptr}, {1022, nullptr}, {1023, nullptr}, {1024, nullptr}, {1025, nullptr},
    {1026, nullptr}, {1027, nullptr}, {1029, nullptr}, {1030, nullptr}, {1031, nullptr},
    {2001, nullptr}, {2005, nullptr}, {2010, nullptr}, {2011, nullptr}, {2016, nullptr},
    {2017, nullptr}, {37, "TSE.TW"},  {38, ""},        {39, ""},        {40, ""},
    {46, ""},        {24, nullptr},   {25, nullptr},   {105, nullptr},  {107, nullptr},
};

// A kind whose record has count 0, such as 3015, or that has no record keeps all four parameters
// at zero.
TAParamDefault MakeRow(const TableRow& row) {
  TAParamDefault d{row.kind, {0, 0, 0, 0}, row.text, 0};
  const KindRanges* r = FindRanges(row.kind);
  // Kind 1030 keeps only its first parameter in the table.
  int count = r == nullptr ? 0 : (row.kind == 1030 ? 1 : r->count);
  for (int i = 0; i < count; ++i) d.nParam[i] = r->range[i].nDefault;
  return d;
}

// The 55 here, in kRows and in TA_PARAM_DEFAULT_ROWS must change together; a kRows with fewer
// entries than its bound is padded with rows of kind 0.
struct DefaultTable {
  TAParamDefault rows[55];
  DefaultTable() {
    for (int i = 0; i < 55; ++i) rows[i] = MakeRow(kRows[i]);
  }
};

const DefaultTable& Defaults() {
  static const DefaultTable table;
  return table;
}

}  // namespace

const TAParamDefault* GetTAParamDefaults() { return Defaults().rows; }

// Truncation goes toward zero, not to the nearest integer: 0.029 with 2 decimals becomes 2.9 and
// is stored as 2.
int TAParamToStored(double value, int decimals) {
  return static_cast<int>(std::trunc(value * std::pow(10.0, decimals)));
}

BOOL LookupTAParamRange(int kind, int index, TAParamRangeDec* out) {
  const KindRanges* r = FindRanges(kind);
  // The limit is the record's count, not the table row, so index 1 of kind 1030 has a range
  // although its default row leaves that parameter 0. A null out just asks whether the range
  // exists.
  if (r == nullptr || index < 0 || index >= r->count) return FALSE;
  if (out) *out = r->range[index];
  return TRUE;
}

BOOL LookupTAParamDefault(int kind, int* p1, int* p2, int* p3, CString* text, int* extra) {
  // Refused before the search because these four do have rows: 1004's holds 12, 26, 9, readable
  // through GetTAParamDefaults.
  if (kind == 1002 || kind == 1004 || kind == 1030 || kind == 2001) return FALSE;
  for (const TAParamDefault& row : Defaults().rows) {
    if (row.nKind != kind) continue;
    if (p1) *p1 = row.nParam[0];
    if (p2) *p2 = row.nParam[1];
    if (p3) *p3 = row.nParam[2];
    if (text) {
      // 0 marks a kind that takes its text from its row, where a null text is answered as an empty
      // string.
      int infoType = kind == 38 ? 8 : kind == 39 ? 10 : kind == 40 ? 11 : kind == 46 ? 24 : 0;
      if (infoType != 0)
        GetInfoItemText(text, infoType);
      else
        *text = row.pszText ? row.pszText : "";
    }
    if (extra) *extra = row.nExtra;
    return TRUE;
  }
  return FALSE;
}

// Replaces the kind's whole entry, or creates it. The values are not checked against the ranges,
// so that is up to the caller.
void CTAParamRegistry::Register(int kind, int p1, int p2, int p3, const CString& text, int extra) {
  CTAParamInfo info;
  info.nKind = kind;
  info.text = text;
  info.nExtra = extra;
  info.params = {p1, p2, p3};
  m_entries[kind].swap(info);
}

// The fourth value can be read back only through Find, since Lookup answers three.
void CTAParamRegistry::Register(int kind, int p1, int p2, int p3, int p4, const CString& text, int extra) {
  CTAParamInfo info;
  info.nKind = kind;
  info.text = text;
  info.nExtra = extra;
  info.params = {p1, p2, p3, p4};
  m_entries[kind].swap(info);
}

// The pointer survives registering other kinds, and registering the same kind again changes what
// it shows. Assigning to the registry destroys the old entries and leaves it dangling.
const CTAParamInfo* CTAParamRegistry::Find(int kind) const {
  auto it = m_entries.find(kind);
  return it == m_entries.end() ? nullptr : &it->second;
}

BOOL CTAParamRegistry::Lookup(int kind, int& p1, int& p2, int& p3, CString& text, int& extra) const {
  const CTAParamInfo* info = Find(kind);
  // Because the entry is tried first, a kind the table refuses, such as 1004, is answered once
  // registered.
  if (info == nullptr) return LookupTAParamDefault(kind, &p1, &p2, &p3, &text, &extra);
  auto at = [&](size_t i) { return i < info->params.size() ? info->params[i] : 0; };
  p1 = at(0);
  p2 = at(1);
  p3 = at(2);
  text = info->text;
  extra = info->nExtra;
  return TRUE;
}
