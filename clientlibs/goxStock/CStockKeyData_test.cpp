/*
 * Tests the per-symbol and per-type stores of CStockKey through their files. The fixture gives
 * each test a fresh temporary data root and a source with two stocks and an index. The tests write
 * values through one key, or put a file in place by hand, and read them back through keys set up
 * afterwards. fnStockDataFlush stands between writing and reading, because without it the values
 * would come from memory and the file would go untested.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/goxStockApi.h"
#include "platform/win32/pathmap.h"

namespace {

// Each test keeps its symbols' data under a data root of its own.
class StockDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/stockdata-XXXXXX";
    // mkdtemp replaces the X's in place, so it needs the string's own writable buffer; pattern
    // then holds the name of the created directory.
    ASSERT_NE(nullptr, mkdtemp(pattern.data()));
    root = pattern;
    const char* old = std::getenv("MIRATHOLM_HOME");
    hadHome = old != nullptr;
    // Copied before setenv, which may invalidate the pointer getenv returned.
    if (old) oldHome = old;
    setenv("MIRATHOLM_HOME", root.c_str(), 1);
    src.AddSymbol("2330.TW", "台積電", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 58500);
    src.AddSymbol("2317.TW", "鴻海", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 15000);
    src.AddSymbol("TSE.TW", "加權指數", QUOTE_EXCH_TSE, QUOTE_TYPE_INDEX, 1, 2000000);
    ASSERT_TRUE(HalpSetDataSource(&src));
  }
  // The source is a member of the fixture, so it still exists while HalpFini and goxStockFini run.
  // The environment is put back as it was, including unset if it was unset.
  void TearDown() override {
    HalpFini();
    goxStockFini();
    if (hadHome) setenv("MIRATHOLM_HOME", oldHome.c_str(), 1);
    else unsetenv("MIRATHOLM_HOME");
    std::error_code ec;
    // The error_code overload does not throw, so a failed cleanup does not fail the test.
    std::filesystem::remove_all(root, ec);
  }
  CHalpTestSource src;
  std::string root, oldHome;
  bool hadHome = false;
};

TEST_F(StockDataTest, ValuesSurviveTheFileAndStayWithTheirSymbol) {
  {
    CStockKey key;
    ASSERT_TRUE(key.Setup("2330.TW", 0, nullptr, "", 1, false));
    EXPECT_TRUE(CStockKey::fnStockDataSetInt(&key, "list", 1));
    // These strings hold a tab, a line end and a backslash, the characters that would break the
    // line format if written raw.
    for (const char* s : {"TSE.TW", "tab\there", "line\nend\\x"})
      EXPECT_TRUE(CStockKey::fnStockDataArrayAddString(&key, "list", s));
    for (int v : {1, 0, -7}) EXPECT_TRUE(CStockKey::fnStockDataArrayAddInt(&key, "list", v));
    EXPECT_TRUE(CStockKey::fnStockDataSetInt(&key, "index", 5));
    EXPECT_TRUE(CStockKey::fnUpdateStockFile(&key));
    // Not written: lost when the files are read again.
    EXPECT_TRUE(CStockKey::fnStockDataSetInt(&key, "unsaved", 3));
  }
  // Forces the reads below to come from the file; otherwise "unsaved" would still be found in
  // memory.
  CStockKey::fnStockDataFlush();

  CStockKey key, other;
  ASSERT_TRUE(key.Setup("2330.TW", 0, nullptr, "", 1, false));
  ASSERT_TRUE(other.Setup("2317.TW", 0, nullptr, "", 1, false));
  int v = -1;
  EXPECT_TRUE(CStockKey::fnStockDataGetInt(&key, "list", &v));
  EXPECT_EQ(1, v);
  EXPECT_FALSE(CStockKey::fnStockDataGetInt(&key, "unsaved", &v));
  EXPECT_FALSE(CStockKey::fnStockDataGetInt(&other, "list", &v));
  EXPECT_EQ(0, CStockKey::fnStockDataGetSizeOfStringArray(&other, "list"));
  ASSERT_EQ(3, CStockKey::fnStockDataGetSizeOfStringArray(&key, "list"));
  ASSERT_EQ(3, CStockKey::fnStockDataGetSizeOfIntArray(&key, "list"));
  const char* strings[] = {"TSE.TW", "tab\there", "line\nend\\x"};
  const int ints[] = {1, 0, -7};
  for (int i = 0; i < 3; ++i) {
    CString s;
    EXPECT_TRUE(CStockKey::fnStockDataGetStringFromArray(&key, "list", i, s));
    EXPECT_STREQ(strings[i], s);
    EXPECT_TRUE(CStockKey::fnStockDataGetIntFromArray(&key, "list", i, &v));
    EXPECT_EQ(ints[i], v);
  }
  // Three entries make index 3 the first one out of range; the preset text shows that a failed
  // read leaves the output alone.
  CString s = "kept";
  EXPECT_FALSE(CStockKey::fnStockDataGetStringFromArray(&key, "list", 3, s));
  EXPECT_STREQ("kept", s);

  // Removing one form under a name leaves the others.
  EXPECT_TRUE(CStockKey::fnStockDataRemoveStringArray(&key, "list"));
  // The second removal finds nothing and reports FALSE.
  EXPECT_FALSE(CStockKey::fnStockDataRemoveStringArray(&key, "list"));
  EXPECT_EQ(0, CStockKey::fnStockDataGetSizeOfStringArray(&key, "list"));
  EXPECT_EQ(3, CStockKey::fnStockDataGetSizeOfIntArray(&key, "list"));
  EXPECT_TRUE(CStockKey::fnStockDataRemoveIntArray(&key, "list"));
  EXPECT_TRUE(CStockKey::fnStockDataRemoveInt(&key, "list"));
  EXPECT_TRUE(CStockKey::fnStockDataGetInt(&key, "index", &v));
  EXPECT_EQ(5, v);

  // A key bound to no symbol keeps nothing.
  CStockKey none;
  // With no id there is no file path and so no store, hence setting and saving both fail; a null
  // key ends the same way.
  EXPECT_FALSE(CStockKey::fnStockDataSetInt(&none, "list", 1));
  EXPECT_FALSE(CStockKey::fnStockDataSetInt(nullptr, "list", 1));
  EXPECT_FALSE(CStockKey::fnUpdateStockFile(&none));
}

// The file is in place before the key's store is first opened. Of its six lines, "b" fails as a
// number, "X" is an unknown letter and "garbage" has no tab; "a" and both "l" lines are kept.
TEST_F(StockDataTest, ADamagedLineCostsThatLineOnly) {
  std::filesystem::create_directories(root + "/StockData");
  std::ofstream(root + "/StockData/2330.TW.txt") << "I\ta\t12\nI\tb\tnot a number\nX\tc\t1\ngarbage\nS\tl\tone\nN\tl\t1\n";
  CStockKey key;
  ASSERT_TRUE(key.Setup("2330.TW", 0, nullptr, "", 1, false));
  int v = 0;
  EXPECT_TRUE(CStockKey::fnStockDataGetInt(&key, "a", &v));
  EXPECT_EQ(12, v);
  EXPECT_FALSE(CStockKey::fnStockDataGetInt(&key, "b", &v));
  EXPECT_EQ(1, CStockKey::fnStockDataGetSizeOfStringArray(&key, "l"));
  EXPECT_EQ(1, CStockKey::fnStockDataGetSizeOfIntArray(&key, "l"));
}

// The two stocks have the same type and subtype and so share one file, while the index has its
// own.
TEST_F(StockDataTest, ASymbolTypeSharesItsValuesAmongItsSymbols) {
  {
    CStockKey a;
    ASSERT_TRUE(a.Setup("2330.TW", 0, nullptr, "", 1, false));
    EXPECT_TRUE(CStockKey::fnSymbolTypeSetInt(&a, "ind", 4));
    EXPECT_TRUE(CStockKey::fnUpdateSymbolFile(&a));
  }
  CStockKey::fnStockDataFlush();
  CStockKey b, idx;
  ASSERT_TRUE(b.Setup("2317.TW", 0, nullptr, "", 1, false));
  ASSERT_TRUE(idx.Setup("TSE.TW", 0, nullptr, "", 1, false));
  int v = 0;
  EXPECT_TRUE(CStockKey::fnSymbolTypeGetInt(&b, "ind", &v));
  EXPECT_EQ(4, v);
  EXPECT_FALSE(CStockKey::fnSymbolTypeGetInt(&idx, "ind", &v));
  EXPECT_FALSE(CStockKey::fnStockDataGetInt(&b, "ind", &v));  // not the symbol's own data
}

}  // namespace
