#include <gtest/gtest.h>

#include "sim/market/SimMarket.h"

namespace {

// The day's replay gives way to the start of the program that plays it: ten steps below its
// caller, never above the default's ten below (a program that raised its own priority), never
// past the lowest.
TEST(SimReplayNice, TenBelowTheCallerAndTheDefaultWithinTheRange) {
  const struct {
    int caller, replay;
  } cases[] = {{0, 10}, {-10, 10}, {-20, 10}, {-1, 10}, {3, 13}, {9, 19}, {15, 19}, {19, 19}};
  for (const auto& c : cases) EXPECT_EQ(SimReplayNice(c.caller), c.replay) << c.caller;
}

}  // namespace
