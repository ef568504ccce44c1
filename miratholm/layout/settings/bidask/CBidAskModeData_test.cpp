#include "miratholm/layout/settings/bidask/CBidAskModeData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/layout/settings/ModeDataTestKit.h"
#include "platform/win32/tempdir_testutil.h"
#include "platform/win32/codepage.h"

namespace {

// Bars part the groups: the symbol, twelve numbers, thirteen column flags, six choices, the two
// chart lists, the fonts and the split sizes. A setting that is not added here is not covered by
// the comparisons below.
std::string Fields(CBidAskModeData& d) {
  std::string s = std::string(d.GetID().GetString()) + "|";
  for (int v : {d.GetShowTitle(), d.GetShowChart(), d.GetShowTab(), d.GetShowTable(), d.GetFreq(), d.GetType(),
                d.GetRotate(), d.GetCycleTime(), d.GetLineWidth(), d.GetDataMode(), d.GetDataType(),
                d.GetUpDownLimit()}) {
    s += std::to_string(v) + " ";
  }
  s += "|";
  for (int i = 0; i < CBidAskModeData::kColumns; ++i) s += std::to_string(d.GetShowCol(i));
  s += "|";
  for (int i = 0; i < CBidAskModeData::kChoices; ++i) s += std::to_string(d.GetBidAskSet(i));
  int top = 0, down = 0;
  d.GetSplitSizes(&top, &down);
  return s + "|" + ModeListText(d.GetChartID()) + "|" + ModeListText(d.GetSelectChartID()) + "|" + ModeFontText(d) + "|" +
         std::to_string(top) + " " + std::to_string(down);
}

TEST(BidAskModeData, DefaultsAndEveryFieldRoundTripAndAssignWithoutTheFlags) {
  CBidAskModeData fresh;
  // Read from the left: the symbol, twelve numbers in getter order, all columns shown, no choice
  // set, two empty chart lists, the fonts and an even split. The font part is taken from the
  // object itself, so this line does not check the default font.
  EXPECT_EQ("TSE.TW|1 1 1 1 105 5 0 5 2 1 0 1 |1111111111111|000000|||" + ModeFontText(fresh) + "|1 1", Fields(fresh));
  CBidAskModeData every;
  every.SetID("OTC.TW");
  every.SetShowTitle(0);
  every.SetShowChart(0);
  every.SetShowTab(0);
  every.SetShowTable(0);
  every.SetFreq(115);
  every.SetType(3);
  every.SetRotate(1);
  every.SetCycleTime(30);
  every.SetLineWidth(4);
  every.SetDataMode(0);
  every.SetDataType(100010);
  every.SetUpDownLimit(0);
  every.SetSplitSizes(120, 300);
  // Columns 0 and 12 are the two ends of the valid range, so a loop that stops one short on save
  // or load would show.
  for (int i : {0, 5, 12}) every.SetShowCol(i, 0);
  for (int i : {1, 4}) every.SetBidAskSet(i, 1);
  CUIntArray v;
  // The kinds are not in numeric order, so a load that sorted them would fail the comparison.
  FillModeList(v, {3, 0, 9});
  every.SetChartID(v);
  FillModeList(v, {9});
  every.SetSelectChartID(v);
  every.SetFontSize(16);
  every.SetTextFontFace(ACP("標楷體"));
  every.SetDigitFontFace("Arial");
  every.m_nUseUserFont = 1;
  // Without the initialised mark Save leaves the fonts out, and the object read back would not get
  // the size 16 and the two faces.
  every.SetInitialized(1);
  for (CBidAskModeData* written : {&fresh, &every}) {
    CBidAskModeData read;
    // The load has to replace this kind. The new object writes ChartID as an empty list, and since
    // the key is present it comes back empty rather than as all ten kinds.
    read.GetChartID().Add(1);
    RoundTripMode(*written, read);
    EXPECT_EQ(Fields(read), Fields(*written));
  }
  CBidAskModeData copy;
  // One flag is set only in the target and another only in the source; after the assignment the
  // target must still have its own 1 and its own 0.
  copy.m_nUseUserList = 1;
  copy = every;
  EXPECT_EQ(0, copy.m_nUseUserFont);
  EXPECT_EQ(1, copy.m_nUseUserList);
  // Assignment left this flag at 0, so it is evened out by hand before the two texts are compared.
  copy.m_nUseUserFont = 1;
  EXPECT_EQ(Fields(copy), Fields(every));
}

// The chart's tabs: all ten kinds without a list, else the user's choice among the list, else the list.
TEST(BidAskModeData, TheShownChartKinds) {
  CBidAskModeData d;
  EXPECT_EQ(d.GetShownChartIDs(), (std::vector<unsigned>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  CUIntArray v;
  FillModeList(v, {7});
  d.SetSelectChartID(v);
  EXPECT_EQ(d.GetShownChartIDs().size(), 10u) << "no list: the choice does not count";
  FillModeList(v, {2, 7});
  d.SetChartID(v);
  EXPECT_EQ(d.GetShownChartIDs(), (std::vector<unsigned>{7}));
  // Without marked kinds the whole list counts again, in its own order.
  d.SetSelectChartID(CUIntArray());
  EXPECT_EQ(d.GetShownChartIDs(), (std::vector<unsigned>{2, 7}));
}

TEST(BidAskModeData, OldFrequenciesLoadAndValidationMends) {
  // A row gives the frequency before saving, after loading and after Validate. The 1 becomes 101
  // in Load and then passes Validate, while 100 loads unchanged and only Validate raises it to
  // 105.
  struct Case {
    int stored, loaded, validated;
  } cases[] = {{1, 101, 101}, {5, 105, 105}, {100, 100, 105}, {200, 200, 200}, {115, 115, 115}};
  for (const Case& c : cases) {
    CBidAskModeData d;
    d.SetFreq(c.stored);
    CBidAskModeData read;
    RoundTripMode(d, read);
    EXPECT_EQ(read.GetFreq(), c.loaded) << c.stored;
    read.Validate();
    EXPECT_EQ(read.GetFreq(), c.validated) << c.stored;
  }
  CBidAskModeData d;
  d.SetShowChart(0);
  d.SetShowTable(0);
  // 11 is the first value above the valid types 1 to 10, and with both children hidden the table
  // has to come back.
  d.SetType(11);
  d.Validate();
  EXPECT_EQ(d.GetShowTable(), 1);
  EXPECT_EQ(d.GetType(), 5);
  // The older class name makes the same settings.
  CObject* old = CRuntimeClass::CreateObject("CBidAskModeData_Unused");
  // The cast gives null for a null object as well, so this also covers a name that could not be
  // created; the static casts below rely on it.
  ASSERT_TRUE(dynamic_cast<CBidAskModeData*>(old));
  CBidAskModeData every;
  every.SetFreq(101);
  every.SetType(8);
  RoundTripMode(every, *static_cast<CBidAskModeData*>(old));
  EXPECT_EQ(Fields(*static_cast<CBidAskModeData*>(old)), Fields(every));
  delete old;
}

TEST(BidAskModeData, IndexesOutsideTheFlagsAreIgnored) {
  CBidAskModeData d;
  // -1 and 6 lie just outside the choices 0 to 5. Reading there answers 0 even after a set to 1.
  for (int i : {-1, 6}) {
    d.SetBidAskSet(i, 1);
    EXPECT_EQ(0, d.GetBidAskSet(i));
  }
  // For columns the answer outside 0 to 12 is 1, so the attempted 0 must not show.
  for (int i : {-1, 13}) {
    d.SetShowCol(i, 0);
    EXPECT_EQ(1, d.GetShowCol(i));
  }
  LoadModeXml("<Mode Index='7' ID='TSE.TW' ShowCol='0,0' Freq='105'/>", d);  // too short a list keeps the defaults
  EXPECT_EQ(1, d.GetShowCol(0));
  EXPECT_EQ(105, d.GetFreq());
}

// Only the keys off their defaults are written (the font block only once initialised); the symbol
// and the frequency must be there to load; a file without chart lists offers every kind.
TEST(BidAskModeData, TheSymbolAndFrequencyAreRequiredAndDefaultsStayOut) {
  CBidAskModeData fresh;
  const std::string text = SaveModeXml(fresh).GetString();
  // These rows are written whatever their value, so even the empty chart lists of a new object
  // appear as keys.
  for (const char* key : {"ID=", "Freq=", "CycleTime=", "DataMode=", "DataType=", "UpDownLimit=", "ChartID=",
                          "SelectChartID=", "ShowCol=", "BidAskSet="})
    EXPECT_NE(text.find(key), std::string::npos) << key << " " << text;
  // The blank before Type= matters: DataType= is in the text and ends in the same letters, so a
  // search without the blank would find it.
  for (const char* key : {"ShowTitle", "TopSize", "DownSize", "ShowChart", "ShowTab", "ShowTable", " Type=", "Rotate",
                          "LineWidth", "UseUser", "FontSize"})
    EXPECT_EQ(text.find(key), std::string::npos) << key << " " << text;
  fresh.SetInitialized(1);
  fresh.SetTextFontFace("Arial");
  // 0 differs from the default of 1, which is what brings the ShowTab key into the text.
  fresh.SetShowTab(0);
  const std::string init = SaveModeXml(fresh).GetString();
  EXPECT_NE(init.find("ShowTab=\"0\""), std::string::npos) << init;
  EXPECT_NE(init.find("TextFontFace="), std::string::npos) << init;
  struct Case {
    const char* xml;
    bool ok;
    const char* id;
    int freq;
    const char* charts;
  } cases[] = {
      {"<Mode ID='OTC.TW' Freq='101' ChartID='2,7'/>", true, "OTC.TW", 101, "2,7,"},
      {"<Mode ID='OTC.TW' Freq='101'/>", true, "OTC.TW", 101, "0,1,2,3,4,5,6,7,8,9,"},
      {"<Mode Freq='101'/>", false, "X", 115, "3,"},
      {"<Mode ID='OTC.TW'/>", false, "OTC.TW", 115, "3,"},
  };
  // Each object starts with X, 115 and kind 3, so the leftovers show where the load stopped.
  // Without ID nothing has changed; without Freq the symbol is already OTC.TW, but the frequency
  // and the charts are still the old ones.
  for (const Case& c : cases) {
    CBidAskModeData d;
    d.SetID("X");
    d.SetFreq(115);
    CUIntArray v;
    FillModeList(v, {3});
    d.SetChartID(v);
    CXmlDoc r;
    ASSERT_TRUE(r.LoadStringA(c.xml));
    CXmlAttrSet* in = CXmlAttrSet::Create(r.GetRoot(), false);
    EXPECT_EQ(d.Load(in, 1) != FALSE, c.ok) << c.xml;
    in->Release();
    EXPECT_STREQ(d.GetID(), c.id) << c.xml;
    EXPECT_EQ(d.GetFreq(), c.freq) << c.xml;
    EXPECT_EQ(ModeListText(d.GetChartID()), c.charts) << c.xml;
  }
}

// A page opened on a symbol ("symbol|list" after its link) shows it in its bid/ask pane too;
// a list alone names no symbol and leaves the pane's.
TEST(BidAskModeData, APagesSymbolParameterBecomesThePanesSymbol) {
  const struct {
    const char* param;
    const char* symbol;
  } cases[] = {{"2603.TW|5,ID_1", "2603.TW"}, {"2317.TW", "2317.TW"}, {"5,2330.TW,2454.TW", "2317.TW"}, {"", "2317.TW"}};
  // One object runs through all the rows, so each starts from the symbol the row before left: the
  // last two must keep 2317.TW from the second.
  CBidAskModeData d;
  for (const auto& c : cases) {
    d.SetParamString(c.param, TRUE);
    CString symbol;
    d.GetSymbolID(&symbol);
    EXPECT_EQ(std::string(symbol.GetString()), c.symbol) << c.param;
  }
}

// The stock manager as far as the settings reach it: its symbol-list manager.
class ListsStockMgr : public IStockMgr {
 public:
  int LookUpSymbolGetValue(int, const CString&, const CString&, long*) override { return 0; }
  int LookUpSymbolGetString(int, const CString&, const CString&, CString&) override { return 0; }
  int LookUpSymbolGetInt(int, const CString&, const CString&, int*) override { return 0; }
  CString* HandleDefaultExchangeSymbol(CString* out, const CString& s) override {
    *out = s;
    return out;
  }
  // Both managers are parts of this object, so the pointers handed out are good only while it
  // lives.
  CGoxSymbolListMgr* GetSymbolListMgr() override { return &lists; }
  CSymbolTableMgr* GetSymbolTableMgr() override { return &lists.m_symbolTable; }
  CGoxSymbolListMgr lists;
};

// A symbol offered by another pane is the pane's only when it closes one of the market groups:
// a market's last symbol, not an earlier one, nor a symbol closing a group of another kind.
TEST(BidAskModeData, AnOfferedSymbolIsValidOnlyWhenItClosesAMarketGroup) {
  const std::string dir = gox::test::MakeTempDir("bidask");
  ASSERT_FALSE(dir.empty());
  CHalpTestSource src;
  const int tse = src.AddSymbol("TSE.TW", "TAIEX", QUOTE_EXCH_TSE, QUOTE_TYPE_INDEX, 1, 2245367);
  const int otc = src.AddSymbol("OTC.TW", "OTC", QUOTE_EXCH_OTC, QUOTE_TYPE_INDEX, 1, 25000);
  const int fut = src.AddSymbol("FITX*1.TF", "TX", QUOTE_EXCH_TAIFEX, QUOTE_TYPE_FUTURES, 2, 2245000);
  const int stock = src.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 58500);
  // TSE.TW and FITX*1.TF close the two groups declared with 8 and are valid. OTC.TW stands before
  // the last symbol of its group, and 2330.TW closes only the group declared with 1, so both are
  // refused.
  src.SetGroups({{8, "TSE.TW", "TAIEX", {tse}},
                 {8, "FUT", "Futures", {otc, fut}},
                 {1, "24", "Semis", {tse, stock}}});
  ASSERT_TRUE(HalpSetDataSource(&src));
  CBidAskModeData d;
  const CString offered("FITX*1.TF");
  EXPECT_FALSE(d.IsSymbolValid(&offered)) << "no stock manager yet";
  {
    // The manager lives in this inner block. The global pointer is cleared before the block ends,
    // so it does not outlive the object, and the manager is gone before HalpFini runs.
    ListsStockMgr mgr;
    ASSERT_TRUE(mgr.lists.Init(dir.c_str()));
    g_pStockMgr = &mgr;
    // The lower-case row differs from a valid symbol in case alone and must be refused.
    const struct {
      const char* symbol;  // nullptr: none offered
      BOOL valid;
    } cases[] = {{"TSE.TW", TRUE}, {"FITX*1.TF", TRUE}, {"OTC.TW", FALSE}, {"2330.TW", FALSE},
                 {"fitx*1.tf", FALSE}, {"", FALSE}, {nullptr, FALSE}};
    for (const auto& c : cases) {
      const CString text(c.symbol ? c.symbol : "");
      // The last row is passed on as a null pointer, which is a different case from the empty text
      // before it.
      EXPECT_EQ(c.valid, d.IsSymbolValid(c.symbol ? &text : nullptr)) << (c.symbol ? c.symbol : "(none)");
    }
    g_pStockMgr = nullptr;
  }
  HalpFini();
  std::filesystem::remove_all(dir);
}

}  // namespace
