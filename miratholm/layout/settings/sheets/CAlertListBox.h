// The two owner-drawn lists of alert definitions on the alert pages of the quote and signal
// sheets: CAlertListBox lists the alerts that can still be chosen, CAlertCheckListBox the chosen
// ones, each with a check mark (checked = active). Entries show the alert's name in the colour of
// its display class; each entry's item data points at the alert's definition record, which
// belongs to the page that filled the list (a list never frees it). UI thread only.
#pragma once
#include "platform/mfc/CCheckListBox.h"
#include "platform/mfc/CListBox.h"

#include <cstddef>

// The alert definition record of the symbol-list manager (attribute kind 21), 1128 bytes; the
// lists and pages read the fields below.
struct CAlertDefRecord {
  short nMarket;        // 1 Taiwan, 7 Hong Kong, 8 Shanghai, 9 Shenzhen
  char szID[40];        // "AL000001.TW"
  char szName[52];
  short nDisplayClass;  // 0 red, 1 green, other normal
  char reserved[1128 - 96];
};
static_assert(sizeof(CAlertDefRecord) == 1128, "the symbol-list manager's record");
static_assert(offsetof(CAlertDefRecord, szName) == 42 && offsetof(CAlertDefRecord, nDisplayClass) == 94,
              "the symbol-list manager's record");

// The text colour of an entry: class 0 red and class 1 green whether or not the list is
// enabled; others the window text colour, or grey in a disabled list. NULL counts as "other".
COLORREF AlertTextColor(const CAlertDefRecord* record, BOOL enabled);

class CAlertListBox : public CListBox {
 public:
  CAlertListBox() = default;
  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
  // Twice the height of the entry's text.
  void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
  // The second entry's text against the first's: a sorted list runs in descending order.
  int CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct) override;
};

class CAlertCheckListBox : public CCheckListBox {
 public:
  CAlertCheckListBox() = default;
  // The text part; the check box is drawn by the base.
  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

 protected:
  // The text stands 3 pixels below an entry's top: a fixed-height list's entries are made tall
  // enough for a line of the list's font below that, so that no name is cut at its foot.
  void PreSubclassWindow() override;
};
