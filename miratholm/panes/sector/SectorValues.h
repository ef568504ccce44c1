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
  void Compute(const std::vector<BubbleSource>& set, bool indexValid, double total);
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
// outside -100..100 are bad data and left out.
std::vector<TrailPoint> BuildTrail(const std::vector<MinuteBar>& index, const std::vector<MinuteBar>* second,
                                   const std::vector<MinuteBar>& member, long reference);

// The bar chart's scale: the number of labelled lines a plot of that height holds (0: none),
// and the range taken to whole numbers and balanced around 0 (volume share, type 2, from 0).
int ScaleLines(int height, int fontHeight);
void BalanceScale(double& low, double& high, int type);
// A change ratio (hundredths of a percent) as a bar's percent: 0 for none or a wild value.
double ChangeBarValue(long changeRatio);

}  // namespace sector
