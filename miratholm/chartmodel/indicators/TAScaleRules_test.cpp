#include "miratholm/chartmodel/indicators/TAScaleRules.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(TAScaleRules, NiceStepsAndTheLabelsOnThem) {
  struct {
    int labels, max, min, step;
  } steps[] = {
      {5, 1000, 0, 400},  // 300 leaves 3 x 300 short of 1000 from the step below 0
      {1, 1000, 0, 1},
      {3, 10, 0, 25},  // a step that only reaches max exactly gives way to the next
      {6, 55, 3, 25},
      {2, 2000000000, -2000000000, 1},  // no table step is above the ratio
  };
  for (const auto& c : steps) EXPECT_EQ(c.step, TANiceStep(c.labels, c.max, c.min)) << c.labels << " " << c.max;
  EXPECT_EQ(-1, TAStepBase(0, 300));
  EXPECT_EQ(-1, TAStepBase(-50, 100));
  EXPECT_EQ(-2, TAStepBase(-150, 100));
  EXPECT_EQ(1, TAStepBase(150, 100));
  // 40 pixels of rows of 8 + 2: 6 labels over 3..55 on steps of 25 from the step at or below 3.
  EXPECT_EQ((std::vector<int>{0, 25, 50, 75, 100, 125}), TALabelValues(55, 3, 40, 8));
  EXPECT_EQ((std::vector<int>{-25, 0, 25, 50, 75, 100}), TALabelValues(55, 0, 40, 8));
  int max = 55, min = 3;
  TAWidenToSteps(&max, &min, 40, 8);
  EXPECT_EQ(0, min);
  EXPECT_EQ(125, max);
  double dmax = 55.7, dmin = 3.2;
  TAWidenToStepsDouble(&dmax, &dmin, 40, 8);
  EXPECT_EQ(0.0, dmin);
  EXPECT_EQ(125.0, dmax);
  // Four label rows: five labels, three steps above zero.
  max = 90;
  min = -140;
  TASymmetricSteps(&max, &min, 40, 8);
  const int step = TANiceStep(3, 140, 0);
  EXPECT_EQ(3 * step, max);
  EXPECT_EQ(-3 * step, min);
}

TEST(TAScaleRules, RoundStepsAndTheirLabels) {
  const struct {
    double raw;
    bool whole;
    double step;
  } steps[] = {{29, false, 50}, {1, false, 1},      {1.01, false, 2}, {1.9, false, 2}, {3.3, false, 5},
               {5.5, false, 10}, {0.013, false, 0.02}, {0.3, true, 1},   {4200, true, 5000}};
  for (const auto& c : steps) EXPECT_DOUBLE_EQ(c.step, TARoundStep(c.raw, c.whole)) << c.raw;
  // -27..60 in at most 8 labels: steps of 20.
  EXPECT_EQ((std::vector<double>{-20, 0, 20, 40, 60}), TARoundLabels(-27, 60, 8));
  const std::vector<double> tenths = TARoundLabels(0.05, 0.3, 4);
  ASSERT_EQ(tenths.size(), 3u);
  for (size_t i = 0; i < tenths.size(); ++i) EXPECT_NEAR(tenths[i], 0.1 * static_cast<double>(i + 1), 1e-12);
  EXPECT_TRUE(TARoundLabels(3, 3, 5).empty());
  // A ratio of exactly 5 keeps steps of 5.
  double step = 0;
  EXPECT_EQ((std::vector<double>{95, 100, 105, 110, 115}), TARoundLabels(95, 115, 5, &step));
  EXPECT_EQ(step, 5);
  // 91.97..104.03 in five: steps of 5 would leave two labels; steps of 2 give three or more.
  EXPECT_EQ((std::vector<double>{92, 94, 96, 98, 100, 102, 104}), TARoundLabels(91.97, 104.03, 5, &step));
  EXPECT_EQ(step, 2);
}

TEST(TAScaleRules, FixedLabelSetsByHeight) {
  struct {
    int height;
    std::vector<int> first;
    size_t count;
  } cases[] = {
      {190, {0, 5, 10}, 21}, {90, {0, 10, 20}, 11}, {40, {0, 20, 40}, 6}, {30, {0, 25, 50}, 5},
      {10, {0, 50, 100}, 3}, {0, {0, 100}, 2},
  };
  for (const auto& c : cases) {
    const std::vector<int> v = TAFixedLabels(c.height, 8);
    ASSERT_EQ(c.count, v.size()) << c.height;
    for (size_t i = 0; i < c.first.size(); ++i) EXPECT_EQ(c.first[i], v[i]) << c.height;
  }
}

TEST(TAScaleRules, LogarithmicSplitAxis) {
  const RECT r = {0, 0, 10, 100};
  const double lmax = std::log(2.0), lmin = std::log(0.5);
  EXPECT_EQ(50, TAValueToYLogSplit(1.0, r, lmax, lmin));
  EXPECT_EQ(0, TAValueToYLogSplit(2.0, r, lmax, lmin));
  EXPECT_EQ(100, TAValueToYLogSplit(0.5, r, lmax, lmin));
  EXPECT_EQ(100, TAValueToYLogSplit(0.0, r, lmax, lmin));
  EXPECT_EQ(100, TAValueToYLogSplit(-3.0, r, lmax, lmin));
}

}  // namespace
