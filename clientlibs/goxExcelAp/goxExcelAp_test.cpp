/*
 * Feeds a test quote source with deals and one day of history, asks for the sheets and compares
 * the written files line by line. The fixture installs the source before each of its tests and
 * calls HalpFini afterwards; the tests outside the fixture install none. Prices go in as whole
 * hundredths and come out with two decimals, so 58500 reads 585.00.
 */
#include "clientlibs/goxExcelAp/goxExcelAp.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "platform/win32/lasterror.h"
#include "platform/win32/winerror.h"
#include "platform/windows.h"

namespace {

// The lines of a sheet, which is UTF-8 with a byte-order mark and a line feed a line.
std::vector<std::string> ReadLines(const std::string& path) {
  // Binary mode keeps a carriage return in the data, so the check in the loop can see one.
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    EXPECT_EQ(line.find('\r'), std::string::npos) << line;
    if (lines.empty()) {
      EXPECT_EQ(line.rfind("\xEF\xBB\xBF", 0), 0u) << path;
      // The mark comes off the first line so that the header compares as plain text.
      if (line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
    }
    lines.push_back(line);
  }
  return lines;
}

// Dispatches what is queued for this thread and returns once the queue is empty, since PeekMessage
// does not wait.
void Pump() {
  MSG m;
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
}

class ExcelApTest : public ::testing::Test {
 protected:
  void SetUp() override {
    a = src.AddSymbol("2330.TW", "台積電", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 58500);
    b = src.AddSymbol("2317.TW", "鴻海", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 15000);
    // A fatal failure here keeps the test body from running without a source.
    ASSERT_TRUE(HalpSetDataSource(&src));
  }
  void TearDown() override { HalpFini(); }
  CHalpTestSource src;
  int a = 0, b = 0;
};

// The sheets hold the live symbols only (2317 is not shown anywhere), priced to the symbol's
// precision, and a new call replaces the file whole.
TEST_F(ExcelApTest, SheetsHoldTheLiveSymbolsAndAreReplacedWhole) {
  const int h = HalpAddQuote("2330.TW", 1, 1);
  ASSERT_GT(h, 0);
  src.Deal(a, 32430, 58600, 5);
  src.Deal(a, 32500, 57900, 3);
  // No HalpAddQuote was made for this symbol, so its deal must not add a third line to the quote
  // sheet.
  src.Deal(b, 32430, 15050, 9);
  src.SetHistory(a, QUOTE_FREQ_DAY, {{20261224, 0, 58000, 59000, 57500, 58500, 12000, 0, QUOTE_NOVALUE}});
  Pump();

  ASSERT_TRUE(DDEQuote("MIRAT"));
  std::vector<std::string> quote = ReadLines(ExcelSheetPath("MIRAT", kExcelSheetQuote));
  ASSERT_EQ(2u, quote.size());
  EXPECT_EQ("Symbol,Name,Time,Reference,Open,High,Low,Last,Change,Volume,Bid,Ask", quote[0]);
  // The two deals give this row: open and high 586.00 from the first, low and last 579.00 from the
  // second, change 579.00 - 585.00 = -6.00, volume 5 + 3 = 8. Second 32500 of the day is 09:01:40.
  // No bid or ask was fed, so both cells stay empty.
  EXPECT_EQ("\"2330.TW\",\"台積電\",09:01:40,585.00,586.00,586.00,579.00,579.00,-6.00,8,,", quote[1]);

  ASSERT_TRUE(DDEKLine("MIRAT"));
  std::vector<std::string> kline = ReadLines(ExcelSheetPath("MIRAT", kExcelSheetKLine));
  ASSERT_GE(kline.size(), 2u);
  EXPECT_EQ("Symbol,Time,Open,High,Low,Close,Volume", kline[0]);
  for (size_t i = 1; i < kline.size(); ++i) EXPECT_EQ(0u, kline[i].rfind("\"2330.TW\",", 0)) << kline[i];

  ASSERT_TRUE(DDEHist("MIRAT"));
  EXPECT_EQ((std::vector<std::string>{"Symbol,Date,Open,High,Low,Close,Volume",
                                      "\"2330.TW\",20261224,580.00,590.00,575.00,585.00,12000"}),
            ReadLines(ExcelSheetPath("MIRAT", kExcelSheetHist)));

  // Nothing live any more: the sheet is its header alone.
  ASSERT_TRUE(HalpRemoveQuote(h, 1, 1));
  ASSERT_TRUE(DDEQuote("MIRAT"));
  EXPECT_EQ(1u, ReadLines(ExcelSheetPath("MIRAT", kExcelSheetQuote)).size());
}

// A server name only ever names a file of the Excel folder: anything else is refused and
// nothing is written.
TEST_F(ExcelApTest, ServerNamesThatAreNoPlainNamesAreRefused) {
  // One character more than the 64 accepted at the end of this test.
  const std::string tooLong(65, 'a');
  for (const char* bad : {"", ".hidden", "../up", "a/b", "a b", "a\\b", "名稱", tooLong.c_str()}) {
    // Reset for each name, so the code read below comes from this call and not from the pass
    // before.
    SetLastError(0);
    EXPECT_FALSE(DDEQuote(bad)) << bad;
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_NAME), GetLastError()) << bad;
    EXPECT_TRUE(ExcelSheetPath(bad, kExcelSheetQuote).empty()) << bad;
  }
  EXPECT_FALSE(DDEQuote(nullptr));
  EXPECT_TRUE(IsExcelServerName(std::string(64, 'a').c_str()));
  EXPECT_TRUE(IsExcelServerName("Mirat_2.x-1"));
}

// Uses a server name of its own, so a sheet written by another test cannot be mistaken for one
// written here.
TEST(ExcelApNoSource, WithoutAQuoteSourceNothingIsWritten) {
  SetLastError(0);
  EXPECT_FALSE(DDEHist("NOSOURCE"));
  EXPECT_EQ(static_cast<DWORD>(ERROR_NOT_READY), GetLastError());
  std::ifstream in(ExcelSheetPath("NOSOURCE", kExcelSheetHist));
  EXPECT_FALSE(in.good());
}

TEST(ExcelApRows, AWindowsOwnRowsAreWrittenQuotedAndBadNamesRefused) {
  const std::vector<std::vector<std::string>> rows = {{"id", "name"}, {"TXO1", "say \"hi\", then"}};
  ASSERT_TRUE(DDEQuoteRows("MIRAT", kExcelSheetSelection, rows));
  const std::vector<std::string> lines = ReadLines(ExcelSheetPath("MIRAT", kExcelSheetSelection));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "\"id\",\"name\"");
  // Quotes inside a cell are doubled, and the comma stays part of the cell because the whole cell
  // is quoted.
  EXPECT_EQ(lines[1], "\"TXO1\",\"say \"\"hi\"\", then\"");
  for (const char* sheet : {"../x", "a/b", ""}) {
    SetLastError(0);
    EXPECT_FALSE(DDEQuoteRows("MIRAT", sheet, rows)) << sheet;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_NAME)) << sheet;
  }
  EXPECT_FALSE(DDEQuoteRows("../MIRAT", kExcelSheetSelection, rows));
}

}  // namespace
