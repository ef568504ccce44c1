#include "miratholm/common/text/FreqIterator.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> Walk(BOOL shortRange) {
  std::vector<int> codes;
  for (CFreqIterator it = CFreqIterator::Begin(); it != CFreqIterator::End(shortRange); ++it) {
    codes.push_back(it.Get());
    EXPECT_EQ(static_cast<int>(codes.size()) - 1, it.IndexOf());
  }
  return codes;
}

TEST(FreqIterator, WalksTheDisplayOrder) {
  EXPECT_EQ((std::vector<int>{1, 2, 18, 3, 4, 5, 17, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}), Walk(FALSE));
  EXPECT_EQ((std::vector<int>{1, 2, 18, 3, 4, 5, 17, 6, 7, 8, 9, 10, 11, 12, 13}), Walk(TRUE));
}

TEST(FreqIterator, StepsAndPositions) {
  const int next[][2] = {{2, 18}, {18, 3}, {5, 17}, {17, 6}, {16, 19}, {0, 19}, {19, 19}, {20, 19}};
  for (auto& n : next) {
    CFreqIterator it(n[0]);
    ++it;
    EXPECT_EQ(n[1], it.GetCode()) << n[0];
  }
  const int index[][2] = {{1, 0}, {18, 2}, {17, 6}, {16, 17}, {19, 18}, {0, 18}};
  for (auto& i : index) EXPECT_EQ(i[1], CFreqIterator(i[0]).IndexOf()) << i[0];
}

TEST(FreqIterator, CopyAssignSwap) {
  CFreqIterator a(5), b(17);
  a.Swap(b);
  EXPECT_EQ(17, a.GetCode());
  EXPECT_EQ(5, b.GetCode());
  a = b;
  EXPECT_EQ(5, a.GetCode());
  CFreqIterator c(a);
  EXPECT_FALSE(c != a);
}

}  // namespace
