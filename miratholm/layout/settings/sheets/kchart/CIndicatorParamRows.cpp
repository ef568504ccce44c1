/*
 * Sets up the parameter rows of a sub-chart slot for the indicator chosen there. Three constant
 * tables list the catalogue positions by shape. Build turns their entries into closures stored in
 * m_table, and Setup finds one by key, notes the slot's first row and runs it against the page.
 * FindIndicatorParamLayout gives the same layout as plain data by scanning the tables directly, so
 * it needs neither Build nor a page. Both ask the indicator parameter table for ranges and keep
 * the figures given here when it has none. Setup does nothing until Build has succeeded.
 */
#include "miratholm/layout/settings/sheets/kchart/CIndicatorParamRows.h"

#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "miratholm/chartmodel/indicators/TAParams.h"
#include "miratholm/layout/settings/kchart/CKChartModeData.h"
#include "miratholm/layout/settings/sheets/kchart/CKChartSubChartPage.h"
#include "miratholm/layout/settings/sheets/kchart/KChartPageHelpers.h"

namespace {

// Joins the decimal digits instead of adding, so 2 and 10 give 210. Keys are distinct only while
// the family is a single digit: 1 with 11 and 11 with 1 would both give 111.
int Key(int familyDigit, int position) {
  return std::atoi((std::to_string(familyDigit) + std::to_string(position)).c_str());
}

// One numeric position. The kind is what the parameter table and the chart settings are asked
// with, and it has to be listed because the key does not yield it by one rule: 131 goes with 1031,
// but 45 goes with 24. Just the first rows elements of labels and entries are read; the rest are
// zero.
struct Numeric {
  int key, kind, rows;
  unsigned labels[3];
  int entries[3][3];  // default, minimum, maximum
};

// The ranges stand in for the indicator parameter table where it has no entry of the kind.
constexpr Numeric kNumeric[] = {
    {11, 1001, 2, {44071, 44072}, {{6, 1, 90}, {12, 1, 90}}},
    {12, 1002, 1, {44070}, {{9, 2, 300}}},
    {13, 1003, 1, {44070}, {{9, 2, 90}}},
    {14, 1004, 3, {44074, 44075, 44076}, {{12, 1, 360}, {26, 1, 360}, {9, 1, 360}}},
    {15, 1005, 1, {44070}, {{26, 2, 90}}},
    {16, 1006, 1, {44070}, {{26, 2, 90}}},
    {17, 1007, 3, {44071, 44072, 44073}, {{5, 2, 180}, {10, 2, 180}, {20, 2, 180}}},
    {18, 1008, 2, {44071, 44072}, {{3, 2, 45}, {6, 1, 90}}},
    {19, 1009, 2, {44071, 44072}, {{5, 2, 45}, {10, 1, 90}}},
    {110, 1010, 1, {44070}, {{10, 1, 90}}},
    {111, 1011, 1, {44070}, {{10, 1, 90}}},
    {112, 1012, 3, {44071, 44072, 44073}, {{14, 1, 90}, {28, 1, 90}, {42, 1, 90}}},
    {113, 1013, 1, {44070}, {{14, 2, 90}}},
    {114, 1014, 1, {44070}, {{14, 2, 90}}},
    {115, 1015, 2, {44071, 44072}, {{12, 2, 90}, {24, 2, 90}}},
    {116, 1016, 3, {44071, 44072, 44073}, {{14, 2, 90}, {28, 2, 90}, {42, 2, 90}}},
    {120, 1020, 1, {44070}, {{3, 1, 10}}},
    {121, 1021, 1, {44070}, {{14, 1, 360}}},
    {122, 1022, 1, {44070}, {{10, 1, 360}}},
    {123, 1023, 2, {44071, 44072}, {{9, 1, 360}, {25, 1, 360}}},
    {124, 1024, 1, {44070}, {{10, 1, 360}}},
    {125, 1025, 2, {44070, 44079}, {{12, 1, 360}, {12, 1, 360}}},
    {126, 1026, 2, {44070, 44072}, {{9, 1, 360}, {15, 1, 360}}},
    {127, 1027, 1, {44070}, {{42, 1, 360}}},
    {129, 1029, 2, {44071, 44072}, {{10, 1, 360}, {10, 1, 360}}},
    {130, 1030, 1, {44070}, {{9, 2, 90}}},
    {131, 1031, 1, {44070}, {{3, 1, 1000}}},
    {21, 2001, 2, {44077, 44078}, {{5, 0, 360}, {10, 0, 360}}},
    {25, 2005, 1, {44070}, {{26, 2, 90}}},
    {210, 2010, 1, {44070}, {{14, 1, 360}}},
    {211, 2011, 1, {44070}, {{6, 1, 360}}},
    {216, 2016, 1, {44070}, {{12, 1, 360}}},
    {217, 2017, 1, {44070}, {{10, 1, 360}}},
    {45, 24, 1, {44070}, {{10, 1, 90}}},
    {46, 25, 1, {44070}, {{10, 1, 90}}},
    {412, 105, 1, {44070}, {{10, 1, 360}}},
    {414, 107, 1, {44070}, {{10, 1, 360}}},
};

constexpr struct {
  int key, kind;
} kText[] = {{325, 37}, {326, 38}, {327, 39}, {328, 40}, {334, 46}};

// Listed so that a known position without parameters differs from an unknown one: 117 is found and
// its rows are cleared, while 132 is in no table and leaves the page as it is. A key belongs in
// one table, because a second registration would replace the first.
constexpr int kNone[] = {117, 118, 119, 128, 22,  23,  24,  26,  27,  28,  29,  212, 213, 214, 215, 31,  32,  33,
                         34,  35,  36,  37,  38,  39,  310, 311, 312, 313, 314, 315, 316, 317, 318, 319, 320, 321,
                         322, 323, 324, 329, 330, 331, 332, 333, 41,  42,  43,  44,  47,  48,  49,  410, 411, 413,
                         51,  52,  53,  54,  55,  56,  57,  58,  59,  510, 511, 512, 513, 514, 515, 516, 517};

}  // namespace

// Searches the numeric, text and parameterless tables in that order. The layout is reset before
// the search, so a false return leaves an empty one and not the caller's old values; a null out
// returns false at once.
bool FindIndicatorParamLayout(int familyDigit, int position, IndicatorParamLayout* out) {
  if (!out) return false;
  const int key = Key(familyDigit, position);
  *out = IndicatorParamLayout{};
  for (const Numeric& n : kNumeric) {
    if (n.key != key) continue;
    out->shape = IndicatorParamLayout::kNumeric;
    out->kind = n.kind;
    out->rows = n.rows;
    for (int k = 0; k < n.rows; ++k) {
      const size_t i = static_cast<size_t>(k);
      out->labels[i] = n.labels[i];
      out->def[i] = n.entries[i][0];
      out->min[i] = n.entries[i][1];
      out->max[i] = n.entries[i][2];
      TAParamRangeDec range{};
      // The figures of kNumeric are already in place, so a failed look-up for row k leaves them
      // standing.
      if (LookupTAParamRange(n.kind, k, &range)) {
        out->def[i] = range.nDefault;
        out->min[i] = range.nMin;
        out->max[i] = range.nMax;
      }
    }
    return true;
  }
  for (const auto& t : kText) {
    if (t.key != key) continue;
    out->shape = IndicatorParamLayout::kText;
    out->kind = t.kind;
    return true;
  }
  // A hit needs no further work: the reset layout already has shape kNone, kind 0 and no rows.
  for (int k : kNone)
    if (k == key) return true;
  return false;
}

// Starts from an empty table, so it may be called again. The routines capture this object, not the
// page, so it must stay at its address while they are in use: the routines in a copy would still
// work with the original's page and first row.
bool CIndicatorParamRows::Build(CKChartSubChartPage* page) {
  m_page = page;
  m_table.clear();
  try {
    for (const Numeric& n : kNumeric) AddNumeric(n.key, n.kind, n.rows, n.labels, n.entries);
    for (const auto& t : kText) AddText(t.key, t.kind);
    for (int key : kNone) AddNone(key);
  } catch (const std::exception&) {
    // A failure part way drops the routines already added, so the table ends up either complete or
    // empty.
    m_table.clear();
    return false;
  }
  return true;
}

bool CIndicatorParamRows::HasRoutine(int familyDigit, int position) const {
  return m_table.count(Key(familyDigit, position)) != 0;
}

void CIndicatorParamRows::Setup(int freq, int slot, int familyDigit, int position) {
  auto it = m_table.find(Key(familyDigit, position));
  if (it == m_table.end() || !m_page) return;
  m_slot = slot;
  // Must be set before the routine runs, because the numeric routines read m_firstRow. Slot 2
  // starts at row 6 and owns rows 6 to 8.
  m_firstRow = 3 * slot;
  it->second(freq, slot);
  // Also called with false for the other registered positions, so that moving off position 30 of
  // family 1 hides the radios again. That position has kind 1030, whose routine has just set their
  // state.
  m_page->ShowChoiceRadios(slot, familyDigit == 1 && position == 30);
}

// Settles labels and ranges at registration and gives the routine its own copy, so labels and
// entries need not outlive the call. A change in the parameter table takes effect here only after
// another Build.
void CIndicatorParamRows::AddNumeric(int key, int kind, int rows, const unsigned* labels, const int (*entries)[3]) {
  struct Row {
    unsigned label;
    int def, min, max;
  };
  std::vector<Row> used;
  for (int k = 0; k < rows; ++k) {
    Row r{labels[k], entries[k][0], entries[k][1], entries[k][2]};
    TAParamRangeDec range{};
    if (LookupTAParamRange(kind, k, &range)) {
      r.def = range.nDefault;
      r.min = range.nMin;
      r.max = range.nMax;
    }
    used.push_back(r);
  }
  m_table[key] = [this, kind, used](int freq, int slot) {
    CKChartSubChartPage* page = m_page;
    const int first = m_firstRow;
    const int n = static_cast<int>(used.size());
    // Covers three rows whatever n is, so that rows used by an earlier indicator with more
    // parameters are cleared. With n = 1 in slot 1, row 3 is set up, while rows 4 and 5 lose their
    // labels here and are reset below.
    for (int k = 0; k < 3; ++k) {
      if (k < n) {
        page->SetRowLabel(first + k, TRUE, kchart_pages::Str(used[static_cast<size_t>(k)].label));
        page->SetRowRange(first + k, used[static_cast<size_t>(k)].min, used[static_cast<size_t>(k)].max);
      } else {
        page->SetRowLabel(first + k, FALSE, CString());
      }
    }
    // These stay 0 when the page has no working copy, and the rows are then given 0 with their
    // usual limits.
    int values[3] = {0, 0, 0};
    CString text;
    int extra = 0;
    if (CKChartModeData* d = page->Data()) {
      d->GetIndicatorSetting(freq, slot, kind, &values[0], &values[1], &values[2], &text, &extra);
    }
    for (int k = 0; k < 3; ++k) {
      if (k < n) {
        const auto& r = used[static_cast<size_t>(k)];
        page->SetRowValue(freq, first + k, slot, k, r.min, r.max, values[k]);
      } else {
        page->ResetRow(first + k);
      }
    }
    page->HideTextField(slot);
    if (kind == 1030) page->SetChoiceRadios(freq, slot);
  };
}

// Kind 37 is the editable one: its stored text is a symbol, which is turned into display text
// unless it is empty. The other text kinds are read-only and hand ShowSlotText an empty text
// together with their kind.
void CIndicatorParamRows::AddText(int key, int kind) {
  m_table[key] = [this, kind](int freq, int slot) {
    CKChartSubChartPage* page = m_page;
    page->ClearRows(slot);
    page->ShowTextField(slot, TRUE);
    page->SetTextReadOnly(slot, kind != 37);
    CString display;
    if (kind == 37) {
      // The call fills these as well, but a text indicator uses just the stored text.
      int p[3] = {0, 0, 0};
      CString stored;
      int extra = 0;
      if (CKChartModeData* d = page->Data()) d->GetIndicatorSetting(freq, slot, 37, &p[0], &p[1], &p[2], &stored, &extra);
      if (!stored.IsEmpty()) page->SymbolDisplayText(stored, &display);
    }
    page->ShowSlotText(freq, slot, display, kind);
  };
}

// Removes what the slot's previous indicator showed. The frequency is ignored because there is no
// setting to load.
void CIndicatorParamRows::AddNone(int key) {
  m_table[key] = [this](int, int slot) {
    m_page->ClearRows(slot);
    m_page->HideTextField(slot);
  };
}
