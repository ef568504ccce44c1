// Strategy files: a pack written and read back whole, and damaged files that load nothing.
#include "miratholm/panes/strategy/StrategyFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

StrategyPack Sample() {
  StrategyPack p;
  StrategyLeg c;
  c.id = "TXO28000A7.TF";
  c.kind = LegKind::kCall;
  c.side = 'B';
  c.strike = 28000;
  c.expiry = 20270120;
  c.premium = 432.5;
  p.legs = {c, c};
  StrategyLeg f;
  f.id = "FITXA7.TF";
  f.kind = LegKind::kFutures;
  f.side = 'S';
  f.premium = 27998;
  p.legs.push_back(f);
  return p;
}

TEST(StrategyFile, APackComesBackWholeAndTheFileIsReplacedWhole) {
  const std::string folder = StrategyFileFolder();
  ASSERT_FALSE(folder.empty());
  const std::string path = folder + "/sample.xml";
  std::string error;
  ASSERT_TRUE(SaveStrategyFile(path, Sample(), &error)) << error;
  StrategyPack back;
  ASSERT_TRUE(LoadStrategyFile(path, &back, &error)) << error;
  ASSERT_EQ(back.legs.size(), 3u);
  EXPECT_TRUE(back.SameAs(Sample()));
  EXPECT_EQ(back.legs[0].strike, 28000);
  EXPECT_EQ(back.legs[0].expiry, 20270120);
  EXPECT_DOUBLE_EQ(back.legs[0].premium, 432.5);
  EXPECT_EQ(back.legs[2].kind, LegKind::kFutures);
  // A second save replaces the first; no temporary file stays behind.
  StrategyPack one = Sample();
  one.legs.resize(1);
  ASSERT_TRUE(SaveStrategyFile(path, one, &error));
  ASSERT_TRUE(LoadStrategyFile(path, &back, &error));
  EXPECT_EQ(back.legs.size(), 1u);
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(folder)) files += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 1);
  EXPECT_FALSE(SaveStrategyFile(path, StrategyPack(), &error));
  EXPECT_FALSE(LoadStrategyFile(folder + "/missing.xml", &back, &error));
  EXPECT_TRUE(back.legs.empty());
}

TEST(StrategyFile, ADamagedFileLoadsNothingAndSaysWhy) {
  const std::string good = StrategyFileText(Sample());
  auto with = [&](const std::string& from, const std::string& to) {
    std::string s = good;
    const size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
  };
  const std::string bad[] = {
      "",
      "<not xml",
      good.substr(0, good.size() / 2),
      "<Other><Orders/></Other>",
      "<DOzovOrdersFile><Orders/></DOzovOrdersFile>",
      with("<DealType>2</DealType>", "<DealType>3</DealType>"),
      with("<DealType>2</DealType>", "<DealType>1</DealType>"),
      with("<ProdID>TXO28000A7.TF</ProdID>", "<ProdID>2330.TW</ProdID>"),
      with("<BS>B</BS>", "<BS>X</BS>"),
      with("<Vol>1</Vol>", "<Vol>0</Vol>"),
      with("<Vol>1</Vol>", "<Vol>1x</Vol>"),
      with("<Price>432.5</Price>", "<Price>-1</Price>"),
      with("<Price>432.5</Price>", "<Price>nan</Price>"),
      with("<Expiry>20270120</Expiry>", "<Expiry>20271340</Expiry>"),
      with("<Strike>28000</Strike>", "<Strike>0</Strike>"),
      with("<StrategyLeg>1</StrategyLeg>", "<StrategyLeg>0</StrategyLeg>"),
      with("<Kind>C</Kind>", ""),
  };
  for (const std::string& text : bad) {
    StrategyPack p = Sample();
    std::string error;
    EXPECT_FALSE(ParseStrategyFile(text, &p, &error)) << text;
    EXPECT_TRUE(p.legs.empty());
    EXPECT_FALSE(error.empty());
  }
  // Too many orders.
  std::string many = "<DOzovOrdersFile><Orders>";
  const size_t a = good.find("<Order>"), b = good.find("</Order>") + 8;
  for (int i = 0; i < 65; ++i) many += good.substr(a, b - a);
  many += "</Orders></DOzovOrdersFile>";
  StrategyPack p;
  std::string error;
  EXPECT_FALSE(ParseStrategyFile(many, &p, &error));
}

}  // namespace
