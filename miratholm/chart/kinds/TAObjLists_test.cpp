/*
 * Checks the indicator lists that a chart object builds from its settings, by kind, order and
 * parameters, and the text that names a sub chart. The first test builds one object twice with
 * changed settings, clearing the lists in between, then a second object whose mode data is not
 * K-line settings. The second test puts a stub in the global symbol manager while it runs a table
 * of cases, and puts the old pointer back at the end.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/chart/kinds/TAIndKinds.h"
#include "miratholm/chart/taobj/CTAObj.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/layout/settings/kchart/CKChartModeData.h"

namespace {

// Keeps list order and repeats, so comparing with a literal vector also checks position and count.
std::vector<int> Kinds(const std::vector<CTAIndicatorRef>& list) {
  std::vector<int> out;
  for (const auto& ind : list) out.push_back(ind->GetKind());
  return out;
}

// Not a CKChartModeData, so the cast in BuildTAList fails and the default lists are built.
struct FreqMode : CModeData {
  int GetFreqType() override { return 2; }
};

class KnownSymbols : public IStockMgr {
 public:
  int LookUpSymbolGetValue(int, const CString&, const CString&, long*) override { return 0; }
  int LookUpSymbolGetString(int, const CString&, const CString&, CString&) override { return 0; }
  // Knows one field of one symbol and answers 4, the number after the comma in the expected name
  // "TSE.TW,4". Otherwise it returns 0 and leaves the output alone, as for NOPE.TW.
  int LookUpSymbolGetInt(int field, const CString& symbol, const CString&, int* out) override {
    if (field != 110 || symbol != "TSE.TW") return 0;
    *out = 4;
    return 1;
  }
  CString* HandleDefaultExchangeSymbol(CString* out, const CString& s) override {
    *out = s;
    return out;
  }
  CGoxSymbolListMgr* GetSymbolListMgr() override { return nullptr; }
  CSymbolTableMgr* GetSymbolTableMgr() override { return nullptr; }
};

TEST(TAObjLists, ListsFollowTheSettingsOfTheFrequency) {
  CStockKey key;
  CKChartModeData settings;
  settings.SetFreq(9);
  CKChartMainSetting* main = settings.GetMainSetting(9);
  for (int i = 0; i < 6; ++i) main->SetMAShown(i, i == 0 || i == 2);
  main->SetMA(2, 33);
  main->SetMACalcType(2, 1);
  CTAObj obj;
  obj.SetModeData(&settings);
  ASSERT_TRUE(obj.BuildTAList(&key));
  EXPECT_EQ((std::vector<int>{3001, 3003}), Kinds(obj.GetMainTA()));
  // Index 1 is the third average here, as the second is hidden.
  EXPECT_EQ(33, obj.GetMainTA()[1]->GetParam(0));
  EXPECT_EQ(1, obj.GetMainTA()[1]->GetParam(1));
  EXPECT_EQ((std::vector<int>{2001, 1004, 1002}), Kinds(obj.GetSubTA()));
  EXPECT_EQ(9, obj.GetSubTA()[1]->GetParam(0));  // week defaults of 1004: 9, 18, 5

  // Every overlay on, a slot without a class between two others, slot 5 never.
  obj.ClearTALists();
  for (int i = 0; i < 6; ++i) main->SetMAShown(i, TRUE);
  main->SetAlligator(TRUE);
  main->SetMAChannelShown(TRUE);
  main->SetBBandShown(TRUE);
  main->SetSARShown(TRUE);
  main->SetCDP(TRUE);
  settings.GetSubChartSetting(9, 1)->SetKind(1, 104);
  // Both slots get kind 1010, yet the expected list holds it once: the build loop ends before slot
  // 5.
  for (int slot : {3, 5}) {
    settings.GetSubChartSetting(9, slot)->SetShown(TRUE);
    settings.GetSubChartSetting(9, slot)->SetKind(1, 1010);
  }
  ASSERT_TRUE(obj.BuildTAList(&key));
  EXPECT_EQ((std::vector<int>{3001, 3002, 3003, 3004, 3005, 3006, 3007, 3008, 3009, 3010, 3011}),
            Kinds(obj.GetMainTA()));
  EXPECT_EQ(200, obj.GetMainTA()[8]->GetParam(1));
  EXPECT_EQ((std::vector<int>{2001, 1002, 1010}), Kinds(obj.GetSubTA()));
  EXPECT_FALSE(obj.BuildMainTA(&key, nullptr));
  EXPECT_FALSE(obj.AddSubTA(nullptr, settings.GetSubChartSetting(9, 0)));

  // Settings of another class: three moving averages and the volume with the frequency's
  // defaults.
  FreqMode other;
  CTAObj plain;
  plain.SetModeData(&other);
  ASSERT_TRUE(plain.BuildTAList(&key));
  EXPECT_EQ((std::vector<int>{3001, 3002, 3003}), Kinds(plain.GetMainTA()));
  EXPECT_EQ(8, plain.GetMainTA()[0]->GetParam(0));
  EXPECT_EQ(34, plain.GetMainTA()[2]->GetParam(0));
  // ASSERT, because the next check indexes the first element.
  ASSERT_EQ((std::vector<int>{2001}), Kinds(plain.GetSubTA()));
  EXPECT_EQ(40, plain.GetSubTA()[0]->GetParam(1));  // the volume kind keeps {1, p1, p2}
  CTAObj empty;
  EXPECT_EQ(0, empty.GetLongestPeriod());
}

TEST(TAObjLists, SubChartNames) {
  KnownSymbols mgr;
  IStockMgr* saved = g_pStockMgr;
  g_pStockMgr = &mgr;
  struct Case {
    int kind;
    const char* text;
    const char* name;
  } cases[] = {
      {37, "TSE.TW", "TSE.TW,4"}, {37, "NOPE.TW", ""}, {37, "", ""},     {38, "K1", "K1"},
      {40, "K2", "K2"},           {46, "K3", "K3"},    {1001, "X", ""}, {39, "", ""},
  };
  // The checks inside are EXPECT, so a failure still reaches the line that restores g_pStockMgr;
  // an early return would leave it pointing at the destroyed local stub.
  for (const Case& c : cases) {
    CSubChartSetting s;
    s.SetKind(1, c.kind);
    s.SetParamText(c.text);
    EXPECT_EQ(CString(c.name), CTAObj::GetSubTATitleParam(&s)) << c.kind << " " << c.text;
  }
  EXPECT_EQ(CString(), CTAObj::GetSubTATitleParam(nullptr));
  g_pStockMgr = saved;
}

}  // namespace
