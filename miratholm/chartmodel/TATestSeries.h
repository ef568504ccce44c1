// Small bar series and row checks shared by the calculation tests.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <vector>

#include "miratholm/chartmodel/TACalc.h"

namespace tatest {

inline const double M = TA_NO_VALUE;

inline CTABar Bar(int i, int open, int high, int low, int close, double volume = 0) {
  CTABar b;
  b.date = 20240101 + i;
  b.open = open;
  b.high = high;
  b.low = low;
  b.close = close;
  b.volume = volume;
  return b;
}

inline CTABarSeries Closes(std::initializer_list<int> closes) {
  CTABarSeries s;
  int i = 0;
  for (int c : closes) s.Add(Bar(i++, c, c, c, c));
  return s;
}

// A series of n bars with a little of everything: rises, falls, gaps.
inline CTABarSeries Wavy(int n) {
  CTABarSeries s;
  for (int i = 0; i < n; ++i) {
    int c = 1000 + (i * 37) % 101 - (i * 13) % 29;
    s.Add(Bar(i, c - 3, c + 7 + i % 5, c - 6 - i % 3, c, 100 + i * 11 % 17));
  }
  return s;
}

inline void Prepare(const CTABarSeries& s, CTAOutputTable& out) { ASSERT_TRUE(TAPrepareOutputRows(s, out, 0, s.GetCount())); }

inline std::vector<double> Line(const CTAOutputTable& out, unsigned line) {
  std::vector<double> v;
  for (int i = 0; i < out.GetCount(); ++i) v.push_back(out.GetAt(i)->GetValue(line));
  return v;
}

inline void ExpectLine(const CTAOutputTable& out, unsigned line, const std::vector<double>& want) {
  std::vector<double> got = Line(out, line);
  ASSERT_EQ(got.size(), want.size()) << "line " << line;
  for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-9) << "line " << line << " bar " << i;
}

}  // namespace tatest

using namespace tatest;

// The range form over the newest bars, after a full pass over fewer bars of which the last one
// changed, gives what a full pass over all of them gives.
typedef std::function<BOOL(const CTABarSeries&, CTAOutputTable&, int, int)> TARangeCalc;
inline void ExpectIncrementalEqualsFull(const char* name, const TARangeCalc& full, const TARangeCalc& inc,
                                        unsigned lines) {
  SCOPED_TRACE(name);
  CTABarSeries all = Wavy(60);
  CTAOutputTable whole;
  Prepare(all, whole);
  ASSERT_TRUE(full(all, whole, 0, 60));
  CTABarSeries part = Wavy(55);
  part.GetAt(54)->close += 40;
  part.GetAt(54)->high += 40;
  CTAOutputTable step;
  Prepare(part, step);
  ASSERT_TRUE(full(part, step, 0, 55));
  ASSERT_TRUE(TAPrepareOutputRows(all, step, 54, 60));
  ASSERT_TRUE(inc(all, step, 54, 60));
  for (unsigned l = 0; l < lines; ++l) ExpectLine(step, l, Line(whole, l));
}
