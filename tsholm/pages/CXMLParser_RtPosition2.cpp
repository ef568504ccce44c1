/*
 * Turns each row of the positions answer into Record fields and, when the caller keeps a record
 * list, into a position record. FieldMap picks one of two layouts by form, and OnRowEnd relies on
 * exactly those indexes: the full form reads numbered fields, the short form saved extras. Both
 * forms compute the position of each of the four groups, as the answer's columns do not supply it.
 * Changing a map therefore means changing the index arithmetic in OnRowEnd too.
 */
#include "tsholm/pages/CXMLParser_RtPosition2.h"

#include <algorithm>
#include <cstdio>

#include "tsholm/pages/TSFieldMap.h"
#include "tsholm/pages/TSPageFunctions.h"
#include "tsholm/pages/TSPositionRecord.h"

namespace {

// The full form's Record fields: group g starts at F2 + 7g, its elements in the record's order.
int GroupField(int g) { return 2 + 7 * g; }
// The Info number each element of a group comes from (element 1, the position, is computed).
const int kInfoOfElement[7] = {1, 0, 2, 4, 3, 5, 6};
// The short form's extras: where each group's Info1 starts.
const int kShortGroup[4] = {0, 12, 18, 6};

}  // namespace

// Builds both layouts once, on the first call; the static vectors are never changed afterwards, so
// the returned pointers stay valid.
const TSFieldMapEntry* CXMLParser_RtPosition2::FieldMap() const {
  auto build = [](bool full) {
    TSFieldMap map;
    map.Fields(0, {"Type", "StockID"});
    if (!full) map.Field("StockName", 2);
    for (int g = 0; g < 4; ++g) {
      for (int e = 0; e < 7; ++e) {
        int info = kInfoOfElement[e];
        // Element 1 has no column, which leaves a gap in the map at F3, F10, F17 and F24 for
        // OnRowEnd to fill.
        if (info == 0) continue;
        char name[48];
        std::snprintf(name, sizeof name, "Qty%dInfo%d", g, info);
        // For g = 2 and e = 3 this maps Qty2Info4 to F19, since 2 + 7 * 2 + 3 = 19.
        if (full) map.Field(name, GroupField(g) + e);
      }
    }
    if (full) {
      map.Fields(31, {"Cost", "StockName", "RefPrice", "AMT", "qtyfs"});
      // The margin position's loan, which its value leaves out, and the cash shares a holding
      // without a cash balance is valued by.
      map.Fields(36, {"MarginDeduct", "AltQty"});
    } else {
      const int order[4] = {0, 3, 1, 2};  // the short form keeps group 3 after group 0
      for (int g : order) {
        for (int info = 1; info <= 6; ++info) {
          char name[48];
          std::snprintf(name, sizeof name, "Qty%dInfo%d", g, info);
          // The indexes must agree with kShortGroup: Qty3Info1 goes to extra 6 and Qty1Info1 to
          // extra 12, so the four groups fill 0 to 23 and Cost follows at 24.
          map.Extra(name, kShortGroup[g] + info - 1);
        }
      }
      map.Extras(24, {"Cost", "RefPrice", "AMT", "qtyfs"});
    }
    return map.Build();
  };
  static const std::vector<TSFieldMapEntry> full = build(true), brief = build(false);
  return full_ ? full.data() : brief.data();
}

int CXMLParser_RtPosition2::CompareRows(const int* context, const MSXML2::IXMLDOMElement& a,
                                        const MSXML2::IXMLDOMElement& b) {
  return CompareStockIds(a, b);
}

// The position record is made only when the caller has a record list. The full form still computes
// its fields without one, because the Records need them; the short form has nothing more to do
// then.
BOOL CXMLParser_RtPosition2::OnRowEnd(const MSXML2::IXMLDOMElement& row, int context, int rowIndex,
                                      CAnswerReader* reader) {
  auto f = [reader](int i) { return TSAtoi(reader->GetField(i)); };
  TSStatusBlock* status = StatusOf(reader);
  TSPositionRecord* position = RecordListOf(status) ? new TSPositionRecord : nullptr;
  if (full_) {
    // Group 0's position is Info1 + Info4 - Info5: with F2 = 10, F5 = 4 and F7 = 1, F3 becomes 13.
    // Group 3 at F24 works alike.
    reader->SetField(3, TSIntText(f(2) + f(5) - f(7)));
    // Groups 1 and 2 are netted against each other: the smaller of F12 and F21 is left out of
    // both. With F9 = 10, F12 = 5, F14 = 1 and F21 = 3, F10 is 10 + 5 - 3 - 1 = 11, and F17 gains
    // nothing from F21.
    reader->SetField(10, TSIntText(f(9) + f(12) - std::min(f(12), f(21)) - f(14)));
    reader->SetField(17, TSIntText(f(16) + f(21) - std::min(f(21), f(12)) - f(19)));
    reader->SetField(24, TSIntText(f(23) + f(26) - f(28)));
    reader->SetField(30, "0");
    if (!position) return TRUE;
    auto text = [reader](int i) { return TSText(reader->GetField(i)); };
    position->Type = text(0);
    position->StockID = text(1);
    for (int g = 0; g < 4; ++g)
      for (int e = 0; e < TSPositionRecord::kGroupSize; ++e) position->Groups[g][e] = text(GroupField(g) + e);
    position->Flag35 = text(30);
    position->Cost = text(31);
    position->StockName = text(32);
    position->RefPrice = text(33);
    position->AMT = text(34);
    position->qtyfs = text(35);
    for (int g = 0; g < 4; ++g) position->Info6[g] = text(GroupField(g) + 6);
  } else {
    if (!position) return TRUE;
    auto x = [reader](int i) -> const std::string& { return reader->GetExtra(i); };
    auto info = [&](int g, int n) -> const std::string& { return x(kShortGroup[g] + n - 1); };
    auto n = [&](int g, int i) { return TSAtoi(info(g, i)); };
    position->Type = TSText(reader->GetField(0));
    position->StockID = TSText(reader->GetField(1));
    position->StockName = TSText(reader->GetField(2));
    for (int g = 0; g < 4; ++g) {
      CString* e = position->Groups[g];
      e[TSPositionRecord::kInfo1] = TSText(info(g, 1));
      // Group 2 swaps the signs of Info4 and Info5, as in the full form, but here each group is
      // computed from its own columns alone.
      e[TSPositionRecord::kPosition] =
          TSText(TSIntText(g == 2 ? n(g, 1) + n(g, 5) - n(g, 4) : n(g, 1) + n(g, 4) - n(g, 5)));
      e[TSPositionRecord::kInfo2] = TSText(info(g, 2));
      e[TSPositionRecord::kInfo4] = TSText(info(g, 4));
      e[TSPositionRecord::kInfo3] = TSText(info(g, 3));
      e[TSPositionRecord::kInfo5] = TSText(info(g, 5));
      if (g == 0 || g == 3) e[TSPositionRecord::kInfo6] = TSText(info(g, 6));
    }
    position->Flag35 = "0";
    position->Cost = TSText(x(24));
    position->RefPrice = TSText(x(25));
    position->AMT = TSText(x(26));
    position->qtyfs = TSText(x(27));
    // The short form adds group 3's Info6 to group 0's, so 200 and 50 give 250, where the full
    // form keeps the two apart.
    position->Info6[0] = TSText(TSIntText(n(0, 6) + n(3, 6)));
    position->Info6[1] = TSText(info(1, 6));
    position->Info6[2] = TSText(info(2, 6));
  }
  AppendRecord(status, position);
  EnterRecordKeys(status, position);
  return TRUE;
}
