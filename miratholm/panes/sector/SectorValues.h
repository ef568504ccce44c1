// The values the sector windows draw, apart from their windows: the market-volume share of a
// member, the scatter chart's items and ranges with its bubble sizes and a selected member's
// trail through the day, and the member bar chart's balanced scale. Plain data in, plain data
// out, so that every rule can be checked on its own.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace sector {

// No value: of a quote field, and of a computed double.
constexpr long kNoField = static_cast<long>(INT32_MIN);
constexpr double kNoValue = -2147483648.0;

// A member's share of the market's volume in percent (the quote library keeps an index's
// volume in the units of its members); kNoValue without a volume, a positive total or when the
// member's volume is not below the total.
double VolumeShare(long volume, double total);

// One symbol of the scatter chart's set as its stock key gives it.
struct BubbleSource {
  bool present = false;  // the set has a key for it
  bool valid = false;    // its quote is valid
  std::string id, name;
  long changeRatio = kNoField;  // hundredths of a percent
  long volume = kNoField;       // total volume of the day
  bool hasAverage = false;      // its ten-day share of the market's volume is known
  double average = 0;           // that share, a fraction
};

struct BubbleItem {
  std::string id, name;
  double x = 0;    // percent of the market's volume
  double y = 0;    // change ratio in percent
  int volume = 0;  // 0: not counted
};

// The scatter chart's values. Items keep their contents between computations where a step
// leaves them (a key gone, an invalid index), so a quiet quote does not blank its bubble.
class BubbleSet {
 public:
  // indexValid: the market's index key is valid; total: the volume of the index key(s), 0 when
  // either key's volume is missing.
  // shareChange: across, the share less its ten-day average (percent points; 0 without one),
  // the range on both sides of 0.
  // lastIndexVolume (share change only): the volume of the index key read last, the second's
  // when there is one (below 0: the total); a member with a valid quote counts there only below
  // it, its share still taken of the total.
  void Compute(const std::vector<BubbleSource>& set, bool indexValid, double total, bool shareChange = false,
               double lastIndexVolume = -1);
  void Clear() { m_items.clear(); }
  const std::vector<BubbleItem>& Items() const { return m_items; }
  double XMin() const { return m_xMin; }
  double XMax() const { return m_xMax; }
  double YMin() const { return m_yMin; }
  double YMax() const { return m_yMax; }
  double Total() const { return m_total; }

 private:
  std::vector<BubbleItem> m_items;
  double m_xMin = 0, m_xMax = 1, m_yMin = -1, m_yMax = 1, m_total = 0;
};

// The radius of a bubble of a volume: the bubbles of the whole market together cover about a
// share of the plot that depends on its aspect, at least 2 pixels; 0 without a positive volume
// or total.
int BubbleRadius(int plotWidth, int plotHeight, double volume, double total);

// A one-minute bar of a series: end time in seconds of the day, close, volume.
struct MinuteBar {
  int time = 0;
  long close = 0;
  long volume = 0;
};
struct TrailPoint {
  int time = 0;
  double share = 0;   // percent of the market's volume up to the minute
  double change = 0;  // change ratio of the minute's close, percent
};
// The path of a member through the day: for every minute (after the first) that the index (and
// the second index, when given) has too, the member's running volume against the markets'
// running volume and its close's change against the reference. Minutes whose change lies
// outside -100..100 are bad data and left out (their times go to dirty when given).
std::vector<TrailPoint> BuildTrail(const std::vector<MinuteBar>& index, const std::vector<MinuteBar>* second,
                                   const std::vector<MinuteBar>& member, long reference,
                                   std::vector<int>* dirty = nullptr);

// The bar chart's scale: the number of labelled lines a plot of that height holds (0: none),
// and the range taken to whole numbers and balanced around 0 (volume share, type 2, from 0).
int ScaleLines(int height, int fontHeight);
void BalanceScale(double& low, double& high, int type);
// A change ratio (hundredths of a percent) as a bar's percent: 0 for none or a wild value.
double ChangeBarValue(long changeRatio);

// The index windows' lists. The related list (database item 37 of the selected member) and the
// second list (item 38 of the related list's selection, or item 37 of the member on its set 0):
// their column sets, one field id and one title string per column.
constexpr int kFieldShare = 159, kFieldAvgShare = 177, kFieldShareChange = -1034;
struct ColumnSet {
  std::vector<int> fields;
  std::vector<unsigned> titles;
};
// nullptr for a set the window does not have.
const ColumnSet* IdxColumnSet(bool related, int set);
// The tab strip's titles of a window and the set each tab stands for.
std::vector<unsigned> IdxTabTitles(bool related);
int IdxTabToSet(bool related, int tab);
int IdxSetToTab(bool related, int set);

// The share of a listed symbol in the volume of its base stocks (field 159 of the lists):
// stockValue / divisor x 1000000 truncated, the divisor being the base volumes' sum S for symbol
// types 3 and 4, S x unit (the last base stock's field 128; 1 for 0) for type 16 and S x 10000
// otherwise; shown "%.2f" of the value x 0.0001. False ("--") without a positive stock value,
// without base stocks, with a base volume missing or below 1, or a missing unit of type 16.
bool BaseShare(double stockValue, const std::vector<long>& baseVolumes, int symbolType, long lastUnit,
               long* value, std::string* text);
// The share against its ten-day average (-1034): the share's text less the average's text x 100,
// "%.2f"; "--" without either.
std::string ShareChangeText(bool hasShare, const std::string& shareText, bool hasAverage, const std::string& averageText);
// The index grid's own texts of its two computed columns, as it paints and sorts them: 159 the
// key's share today "%.2f" (hasShare false: "--"); -1034 that text's number less the ten-day
// average's text x 100, "%.2f", signed "+" above 0 ("--" without either). *color: scheme colour
// 21, for -1034 28 above 0 and 29 below.
std::string IdxComputedText(int field, bool hasShare, double share, bool hasAverage, const std::string& averageText,
                            int* color);

// An index list's column width for its field: the sample's width (sample: the widest of the
// column's texts) in the digit font with room after it by the field (digit: the width of "0"),
// the name with the selection marker before it, the time always as wide as "00:00:000"
// (timeWidth).
int IdxColumnWidth(int field, int sampleWidth, int digit, int markerWidth, int timeWidth, bool upDownSymbols);
// A title's width: its text in the text font with room of 0.8 x the width of "國" (wideChar).
int IdxTitleWidth(int titleWidth, int wideChar);

// Column widths fitted to the window: spare width shared among the non-empty columns (the last
// of them taking the rest exactly), too little dropping columns from the last one on but never
// the first two.
void FitColumnWidths(std::vector<int>& widths, int available);

// A list's selection and first shown row, and the moves of its keys and scroll bar.
struct ListView {
  int selected = 0, top = 0;
};
// Page Down / Up: the selection a page on or back, the first row with it, kept in the list.
ListView PageListDown(ListView v, int count, int shown);
ListView PageListUp(ListView v, int count, int shown);
// The first shown row kept so that the rows from it fill the shown rows where the list allows.
int ClampTopRow(int top, int count, int shown);

}  // namespace sector
