/*
 * Turns a member's stock key into the texts and numbers of a list row, and fits the list's columns
 * into the window. ReadMemberQuote takes raw values and formatted texts from the key;
 * FillMemberRow decides by the raw values which texts may show. MemberRowEquals runs the same
 * filling on a scratch row, so both follow one set of rules. INT_MIN stands for no value in the
 * raw fields, kNoRatio in the share columns.
 */
#include "miratholm/panes/sector/SectorMemberRows.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/StockFieldID.h"

namespace sector {

MemberQuote ReadMemberQuote(CStockKey* key, bool hasIndex) {
  MemberQuote q;
  if (key == nullptr) return q;
  q.present = true;
  q.valid = key->IsQuoteValid() != FALSE;
  key->GetName(q.name);
  key->GetFieldString(SF_TIME, q.time, hasIndex ? 1 : 0);
  q.priceRaw = key->GetFieldString(SF_PRICE, q.price, 0);
  if (q.valid) q.changeRaw = key->GetFieldString(SF_CHANGE, q.change, 1);
  q.changeRatioRaw = key->GetFieldString(SF_CHANGEPCT, q.changeRatio, 2);
  q.volume = key->GetField(SF_TOTALVOL);
  return q;
}

void FillMemberRow(MemberRow& row, const MemberQuote& q) {
  const CString none("--");
  if (!q.present) {
    row.name = row.time = row.price = row.change = row.changeRatio = none;
    row.changeValue = row.changeRatioValue = row.volume = INT_MIN;
    row.changeChars = 0;
    // Marks are wiped only without a key; the path below leaves them, so a refresh does not cut a
    // running mark short.
    for (long& m : row.markUntil) m = 0;
    return;
  }
  row.name = q.name;
  row.time = q.time;
  row.price = q.valid && q.priceRaw != INT_MIN && q.priceRaw > 0 ? q.price : none;
  row.changeValue = q.valid ? q.changeRaw : INT_MIN;
  // Counts the key's own text, so a change of 0 counts that text and not the "0.00" put in its
  // place.
  row.changeChars = q.valid && ChangeShown(q.changeRaw) ? q.change.GetLength() : 0;
  row.change = !q.valid || !ChangeShown(q.changeRaw) ? none : q.changeRaw == 0 ? CString("0.00") : q.change;
  // Stays raw even where the text becomes "--": 1001 shows no text but is still held here.
  row.changeRatioValue = q.changeRatioRaw;
  row.changeRatio = q.valid && ChangeRatioShown(q.changeRatioRaw) ? q.changeRatio : none;
  row.volume = q.volume;
}

bool MemberRowEquals(const MemberRow& row, const MemberQuote& q) {
  MemberRow now;
  FillMemberRow(now, q);
  return now.name == row.name && now.time == row.time && now.price == row.price && now.change == row.change &&
         now.changeRatio == row.changeRatio && now.volume == row.volume;
}

std::vector<double> RatioDifferences(const std::vector<double>& ratios, const std::vector<double>& refs) {
  std::vector<double> out(ratios.size(), kNoRatio);
  bool allZero = true;
  // An unknown share is kNoRatio, not 0, so one unknown member is enough to keep the differences
  // computed.
  for (double r : ratios) allZero = allZero && r == 0.0;
  if (allZero) return out;
  for (size_t i = 0; i < ratios.size() && i < refs.size(); ++i)
    if (ratios[i] != kNoRatio && refs[i] != kNoRatio) out[i] = ratios[i] - refs[i];
  return out;
}

double MemberBarValue(int type, long changeRatio, double ratio, double difference) {
  switch (type) {
    case 1: return ChangeRatioShown(changeRatio) ? static_cast<double>(changeRatio) * 0.01 : 0.0;
    case 2: return ratio != kNoRatio ? ratio : 0.0;
    case 3: return difference != kNoRatio ? difference : 0.0;
    default: return 0.0;
  }
}

CString MemberVolumeText(long volume) {
  if (volume == INT_MIN) return CString("--");
  // Ten thousands to two places, the hundreds rounded half up (toward zero below 0).
  CString s;
  // 123456 gives 123506 / 100 = 1235, shown as "12.35"; widening first keeps the + 50 from
  // overflowing.
  s.Format("%.2f", static_cast<double>((static_cast<long long>(volume) + 50) / 100) * 0.01);
  return s;
}

CString MemberRatioText(double value) {
  if (value == kNoRatio) return CString("--");
  CString s;
  s.Format("%.2f", value);
  return s;
}

CString MemberDifferenceText(double value) {
  if (value == kNoRatio) return CString("--");
  CString s;
  // The sign comes from the value before rounding, so 0.004 reads "+0.00".
  if (value > 0) s.Format("+%.2f", std::fabs(value));
  else if (value < 0) s.Format("-%.2f", std::fabs(value));
  else s.Format("%.2f", value);
  return s;
}

void FitMemberColumns(MemberColumnFit& fit) {
  const int n = std::min(fit.count, kMemberColumns);
  for (int i = 0; i < kMemberColumns; ++i) fit.visible[i] = false, fit.width[i] = 0;
  if (n <= 0) return;
  fit.visible[0] = true;
  const bool bar = fit.barShown && n > kBarColumn;
  if (bar) fit.visible[kBarColumn] = true;
  if (fit.showTable)
    for (int i = 0; i < 8 && i + 1 < n && i + 1 < kBarColumn; ++i) fit.visible[i + 1] = fit.showField[i];
  int needed = fit.scrollReserve;
  for (int i = 0; i < n; ++i)
    if (fit.visible[i]) needed += fit.sample[i];
  // Too narrow: the columns go in this order; the name and the bar stay.
  static const int kHideOrder[] = {1, 3, 4, 5, 8, 7, 6, 2};
  // Stops at the first fit: samples of 80 and seven times 50 need 430, so a width of 379 drops
  // columns 1 and 3 and ends at 330.
  for (int c : kHideOrder) {
    if (needed <= fit.clientWidth) break;
    if (c < n && fit.visible[c]) {
      fit.visible[c] = false;
      needed -= fit.sample[c];
    }
  }
  int shown = 0, sharing = 0;
  for (int i = 0; i < n; ++i)
    if (fit.visible[i]) {
      ++shown;
      // The time in column 1 keeps its sample width and takes no part of the spare; the bar does.
      if (i > 1) ++sharing;
    }
  if (shown == 1) {
    for (int i = 0; i < n; ++i)
      if (fit.visible[i]) fit.width[i] = fit.clientWidth;
    return;
  }
  const int spare = fit.clientWidth - needed;
  // A spare of 573 over six columns gives 95 to each and the remaining 3 to the name; with no
  // sharing column the name takes it all.
  const int each = sharing > 0 ? spare / sharing : 0, rest = sharing > 0 ? spare % sharing : spare;
  for (int i = 0; i < n; ++i) {
    if (!fit.visible[i]) continue;
    fit.width[i] = fit.sample[i] + (i == 0 ? rest : i == 1 ? 0 : each);
  }
}

}  // namespace sector
