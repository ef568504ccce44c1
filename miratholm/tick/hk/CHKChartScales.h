// The price and volume scales of the Hong Kong intraday chart: the price range (a band around
// the reference chosen from fixed percent tables, widened by the compare symbols), whether the
// plot splits at the reference, the price labels and their column width; the per-minute volume
// buckets, their maximum, the volume label step, labels and width.
#pragma once
#include <vector>

#include "miratholm/tick/hk/CHKChartLayout.h"
#include "platform/mfc/afx.h"

class CHKPriceScale : public CHKChartScale {
 public:
  void AttachAll(CStockKey* key, CTickModeData* settings) {
    Attach(key, settings);
    m_layout.Attach(key, settings);
  }
  BOOL CalcRange(const std::vector<CStockKey*>& compare, BOOL* changed);
  BOOL CalcLabels(CDC* dc, CWnd* wnd);
  BOOL CalcLabelWidth(CDC* dc);

  // 1 split with equal halves, 2 split, 3 linear without labels; 0 when the class is unknown.
  int GetLayoutKind() const;
  // The plot split at the reference line: upper from the top to the line inclusive, lower from
  // the line down; FALSE for an empty plot or a reference at the low end.
  BOOL SplitAtReference(const RECT& plot, RECT* upper, RECT* lower, int* refY) const;
  BOOL GetMapping(const RECT& plot, RECT* upper, RECT* lower, int* high, int* low, int* ref, BOOL* single) const;
  int GetReferencePrice(CStockKey* key) const;
  BOOL IsIndexFormatted() const;
  BOOL IsPercentLabels() const;
  BOOL IsDirectionColored() const;
  void FormatIndexPrice(int value, CString& text, BOOL oneMore) const;
  // A price with one decimal more than the tick needs, unless the extra digit adds nothing.
  void FormatToolPrice(int value, CString& text) const;
  int GetRangeClass() const;

  int m_high = 0, m_low = 0;
  int m_labels[10] = {};
  int m_labelWidth = 0;

  // The two bands around a reference r, from the extremes in high and low.
  void PercentBand(int r, int* high, int* low) const;
  BOOL TickBand(int r, int* high, int* low) const;

 private:
  BOOL GetExtremes(CStockKey* key, int ref, int* high, int* low) const;
  CHKChartLayout m_layout;
};

class CHKVolumeScale : public CHKChartScale {
 public:
  void AttachAll(CStockKey* key, CTickModeData* settings) {
    Attach(key, settings);
    m_layout.Attach(key, settings);
  }
  void BuildMinuteBuckets();
  BOOL CalcMax(BOOL* changed);
  BOOL CalcStep(unsigned* maximum, unsigned* step) const;
  BOOL CalcLabels(CDC* dc, CWnd* wnd);
  BOOL CalcLabelWidth(CDC* dc);
  BOOL IsVolumeScaled() const;
  // The bucket of a time's minute; FALSE when there is none.
  BOOL FindMinute(int seconds, int* index) const;

  std::vector<unsigned> m_minutes;  // minute keys, seconds of day
  std::vector<unsigned> m_volumes;  // summed volume of each minute
  unsigned m_max = 0;
  unsigned m_labels[4] = {};
  int m_labelWidth = 0;

 private:
  CHKChartLayout m_layout;
};

// The number of decimal digits of a non-negative value (1 for 0).
int HKDigitCount(long long v);
