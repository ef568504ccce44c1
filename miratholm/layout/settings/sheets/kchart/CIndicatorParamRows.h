// The parameter rows of the sub-chart page: for an indicator chosen in a slot, its three
// parameter rows and its text field are labelled, limited, filled and shown or hidden to fit the
// indicator. One set-up routine per catalogue position, looked up by a key made of the family
// digit (1 = family 1000, 2 = 2000, 3 = 0, 4 = 100, 5 = 200) and the 1-based position ("1" and
// "30" give 130). Three shapes: numeric (one to three rows, ranges from the indicator parameter
// table), no parameter (rows and text hidden) and text (rows hidden, the text field shown).
#pragma once
#include <functional>
#include <map>

class CKChartSubChartPage;

// What one catalogue position shows: numeric rows (labels, defaults and ranges, the ranges of the
// indicator parameter table where it has the kind), a text field, or nothing.
struct IndicatorParamLayout {
  enum Shape { kNumeric, kText, kNone };
  Shape shape = kNone;
  int kind = 0;  // 0 for a position without parameters
  int rows = 0;
  unsigned labels[3] = {};
  int def[3] = {}, min[3] = {}, max[3] = {};
};
// The layout at (familyDigit, 1-based position) as the key above makes it; FALSE for a key that
// has none.
bool FindIndicatorParamLayout(int familyDigit, int position, IndicatorParamLayout* out);

class CIndicatorParamRows {
 public:
  // Registers every routine; FALSE when that fails.
  bool Build(CKChartSubChartPage* page);
  // Sets up slot's rows for the indicator at (familyDigit, position) of frequency freq; a key
  // without a routine leaves the rows as they are.
  void Setup(int freq, int slot, int familyDigit, int position);
  bool HasRoutine(int familyDigit, int position) const;
  size_t RoutineCount() const { return m_table.size(); }

 private:
  using Routine = std::function<void(int freq, int slot)>;
  void AddNumeric(int key, int kind, int rows, const unsigned* labels, const int (*entries)[3]);
  void AddText(int key, int kind);
  void AddNone(int key);

  CKChartSubChartPage* m_page = nullptr;
  std::map<int, Routine> m_table;
  int m_firstRow = 0;
  int m_slot = 0;
};
