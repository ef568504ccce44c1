// The sector member list's rows and columns apart from the window: the texts a member's quote
// gives a row, the per-row values of the share columns and the bars, the cell texts of the value
// columns and the fitting of the shown columns into the window. Plain data in, plain data out.
#pragma once
#include <climits>
#include <string>
#include <vector>

#include "platform/mfc/CString.h"

class CStockKey;

namespace sector {

// No value in the share columns (6 ratio, 7 reference ratio, 8 their difference).
constexpr double kNoRatio = -100.0;
// The member list's columns: name, time, price, change, change ratio, volume, ratio, reference
// ratio, ratio difference, bar.
constexpr int kMemberColumns = 10;
constexpr int kBarColumn = 9;

// What a member's stock key gives its row.
struct MemberQuote {
  bool present = false;  // the pane has a key for the row
  bool valid = false;    // its quote is valid
  CString name, time, price, change, changeRatio;  // fields 47, 48, 78 (option 1), 79 (option 2)
  long priceRaw = INT_MIN, changeRaw = INT_MIN, changeRatioRaw = INT_MIN, volume = INT_MIN;
};
// Reads the fields of a row from a key (nullptr: no key); the time with option 1 (hours and
// minutes, the column's width beside the index) when the pane has a first index key.
MemberQuote ReadMemberQuote(CStockKey* key, bool hasIndex);

struct MemberRow {
  CString name = "--", time = "--", price = "--", change = "--", changeRatio = "--";
  long changeValue = INT_MIN, changeRatioValue = INT_MIN, volume = INT_MIN;
  // Characters of the change's own text (0 when the change is none or wild).
  int changeChars = 0;
  // Per column: marked as changed until the second (0 not marked).
  long markUntil[kMemberColumns] = {};
};
// The row's texts and values from its quote; the marks stay.
void FillMemberRow(MemberRow& row, const MemberQuote& q);
// Whether a row shows what the quote gives now.
bool MemberRowEquals(const MemberRow& row, const MemberQuote& q);
// A change that counts: not none and not below -100000.
inline bool ChangeShown(long change) { return change != INT_MIN && change >= -100000; }
// A change ratio that counts: not none and within -1000..1000 hundredths.
inline bool ChangeRatioShown(long ratio) { return ratio != INT_MIN && ratio >= -1000 && ratio <= 1000; }

// Column 8: the ratio less the reference ratio where both are known; none at all while every
// ratio is exactly 0 (the index is not open yet).
std::vector<double> RatioDifferences(const std::vector<double>& ratios, const std::vector<double>& refs);
// The bar of a row for the settings' type: 1 the change ratio in percent, 2 the ratio, 3 the
// ratio difference, 0 otherwise or without a value.
double MemberBarValue(int type, long changeRatio, double ratio, double difference);

// Cell texts: the volume in ten thousands, the ratios "%.2f" and the difference signed.
CString MemberVolumeText(long volume);
CString MemberRatioText(double value);
CString MemberDifferenceText(double value);

// The columns fitted into the window: every column's sample width, which of them the settings
// show, and the room there is.
struct MemberColumnFit {
  int count = 0;                          // columns of the grid (9, or 10 with the bar column)
  int sample[kMemberColumns] = {};        // sample widths
  bool showTable = true;                  // the settings' ShowTable
  bool showField[8] = {};                 // the settings' ShowField, columns 1..8
  bool barShown = false;                  // Layout 1 and the bar column exists
  int clientWidth = 0;
  int scrollReserve = 0;                  // 16 when the rows do not fit and the bar lies inside
  bool visible[kMemberColumns] = {};
  int width[kMemberColumns] = {};
};
void FitMemberColumns(MemberColumnFit& fit);

}  // namespace sector
