// Test support: a quote library fed by the library's own small test source, with one symbol of
// each kind the value formatters tell apart. Each test that uses it gets a fresh library.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "platform/win32/resstrings.h"

namespace mira::test {

class QuoteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetResourceLanguage("en");
    src_.SetDate(20250310);
    stock_ = src_.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 58500);
    index_ = src_.AddSymbol("TSE.TW", "TAIEX", QUOTE_EXCH_TSE, QUOTE_TYPE_INDEX, 1, 2245367);
    emerging_ = src_.AddSymbol("6999.EM", "EMG", QUOTE_EXCH_EMERGING, QUOTE_TYPE_EMERGING, 1, 3550);
    future_ = src_.AddSymbol("FITX*1.TF", "TX", QUOTE_EXCH_TAIFEX, QUOTE_TYPE_FUTURES, 2, 2245000);
    hk_ = src_.AddSymbol("0005.hk", "HSBC", QUOTE_EXCH_HK, QUOTE_TYPE_HKSTOCK, 1, 8000);
    china_ = src_.AddSymbol("000001.SH", "SSE", QUOTE_EXCH_CHINA, 15, 1, 300000);
    chinaOther_ = src_.AddSymbol("399001.SZ", "SZSE", QUOTE_EXCH_CHINA, 15, 3, 100000);
    otc_ = src_.AddSymbol("6488.TW", "GW", QUOTE_EXCH_OTC, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 50000);
    src_.SetDate(0);  // a symbol without a trading date
    undated_ = src_.AddSymbol("9999.TW", "NODATE", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 1000);
    src_.SetDate(20250310);
    Adjust(src_);
    ASSERT_TRUE(HalpSetDataSource(&src_));
  }
  void TearDown() override {
    keys_.clear();
    HalpFini();
  }
  // Lets a test change the symbols before the library reads the table.
  virtual void Adjust(CHalpTestSource&) {}

  // A key bound to a symbol of the source, owned by the fixture.
  CStockKey* Key(const char* id) {
    keys_.emplace_back(new CStockKey);
    EXPECT_NE(0, keys_.back()->Setup(id, 0, nullptr, nullptr, 0, false)) << id;
    return keys_.back().get();
  }

  CHalpTestSource src_;
  int stock_ = 0, index_ = 0, emerging_ = 0, future_ = 0, hk_ = 0, china_ = 0, chinaOther_ = 0, otc_ = 0, undated_ = 0;

 private:
  std::vector<std::unique_ptr<CStockKey>> keys_;
};

}  // namespace mira::test
