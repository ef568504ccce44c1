#include "miratholm/common/global/SysParam.h"

#include <gtest/gtest.h>

namespace {

TEST(SysParam, HoldsTheSettingsItIsGiven) {
  CSysParam& p = GetSysParam();
  EXPECT_EQ(&p, &GetSysParam());
  p.SetShowSimQuote(7);
  EXPECT_EQ(TRUE, p.GetShowSimQuote());
  CUIntArray order, out;
  order.Add(3);
  order.Add(1);
  out.Add(99);
  p.SetUserDefExchOrder(order);
  order.RemoveAll();
  p.GetUserDefExchOrder(out);
  ASSERT_EQ(2, out.GetSize());
  EXPECT_EQ(3u, out[0]);
  EXPECT_EQ(1u, out[1]);
  p.SetShowSimQuote(FALSE);
  EXPECT_FALSE(p.GetShowSimQuote());
}

}  // namespace
