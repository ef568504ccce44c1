#include "miratholm/layout/settings/sheets/AlertDataCatalogue.h"

#include <gtest/gtest.h>

#include <string>

#include "clientlibs/GoxAlert/KelvoSymbolAlertData.h"
#include "platform/win32/codepage.h"

namespace {

// A service that holds only a catalogue.
class CatalogueOnly : public IKelvoSymbolAlertData {
 public:
  BOOL AddListener(IAlertCenterListener*) override { return FALSE; }
  BOOL RemoveListener(IAlertCenterListener*) override { return FALSE; }
  int RequestHistory(IAlertCenterListener*) override { return 0; }
  void CancelHistory(int) override {}
  void RequestRefresh(int) override {}
  void RequestNotify(int) override {}
  int GetAlertCount(const CString*, int) override { return 0; }
  std::vector<AlertItemPtr> GetSymbolAlerts(const CString&) override { return {}; }
  void OnServerChanged() override {}
  void OnStrategyText(const CString&) override {}
  std::vector<KelvoAlertGroup> GetAlertGroups(int type) override {
    std::vector<KelvoAlertGroup> out;
    for (const KelvoAlertGroup& g : groups)
      if (g.type == type) out.push_back(g);
    return out;
  }
  std::vector<KelvoAlertDef> GetAlertDefs(int market) override {
    std::vector<KelvoAlertDef> out;
    for (const KelvoAlertDef& d : defs)
      if (d.market == market) out.push_back(d);
    return out;
  }
  std::vector<KelvoAlertGroup> groups;
  std::vector<KelvoAlertDef> defs;
};

TEST(AlertDataCatalogue, GroupsAndDefinitionRecordsComeFromTheService) {
  CatalogueOnly service;
  service.groups = {{21, ACP("台股警示"), {{"a", {"AL1.TW", "AL2.TW"}}, {"b", {}}}}, {12, "s", {}}};
  // A name longer than the record's field is cut before a double-byte character, not inside it.
  std::string longName(50, 'x');
  longName += ACP("高");
  service.defs = {{1, "AL1.TW", ACP("創新高"), 0}, {1, "AL2.TW", longName.c_str(), 1}, {7, "AL1.HK", "h", 5}};
  IKelvoSymbolAlertData* current = &service;
  CAlertDataCatalogue catalogue([&] { return current; });

  std::vector<CAlertGroup> groups = catalogue.GetAlertGroups(21);
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0].name, ACP("台股警示"));
  ASSERT_EQ(groups[0].subs.size(), 2u);
  EXPECT_EQ(groups[0].subs[0].ids, (std::vector<CString>{"AL1.TW", "AL2.TW"}));
  EXPECT_EQ(catalogue.GetAlertGroups(12).size(), 1u);

  CAlertDefRecord* records = nullptr;
  int count = 0;
  ASSERT_TRUE(catalogue.GetBaseAttrs(1, 21, &records, &count, 1));
  ASSERT_EQ(count, 2);
  EXPECT_EQ(records[0].nMarket, 1);
  EXPECT_STREQ(records[0].szID, "AL1.TW");
  EXPECT_STREQ(records[0].szName, ACP("創新高"));
  EXPECT_EQ(records[1].nDisplayClass, 1);
  EXPECT_EQ(std::string(records[1].szName), std::string(50, 'x'));
  delete[] records;

  struct {
    int market, kind;
  } none[] = {{8, 21}, {-1, 21}, {1, 12}};
  for (const auto& c : none) {
    records = reinterpret_cast<CAlertDefRecord*>(&count);
    count = 9;
    EXPECT_FALSE(catalogue.GetBaseAttrs(c.market, c.kind, &records, &count, 1)) << c.market << "," << c.kind;
    EXPECT_EQ(records, nullptr);
    EXPECT_EQ(count, 0);
  }

  current = nullptr;  // no service: nothing at all
  EXPECT_TRUE(catalogue.GetAlertGroups(21).empty());
  EXPECT_FALSE(catalogue.GetBaseAttrs(1, 21, &records, &count, 1));
}

}  // namespace
