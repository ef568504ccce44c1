// Strategy files: a pack written and read back whole, and damaged files that load nothing.
#include "miratholm/panes/strategy/StrategyFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/xtp/CXTPPropExchange.h"

namespace {

// Two equal calls and one futures leg, three units in all. The futures leg is given no strike or
// expiry, which the file format allows for that kind only.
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

// The file count below needs the strategy folder to hold nothing but sample.xml, so another test
// that leaves a file there would break this one.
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
  // A shorter pack over a longer one shows that nothing of the old text remains after the new.
  one.legs.resize(1);
  ASSERT_TRUE(SaveStrategyFile(path, one, &error));
  ASSERT_TRUE(LoadStrategyFile(path, &back, &error));
  EXPECT_EQ(back.legs.size(), 1u);
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(folder)) files += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 1);
  EXPECT_FALSE(SaveStrategyFile(path, StrategyPack(), &error));
  // back still holds one leg from the load above, so the empty pack afterwards proves that a
  // failed load clears it.
  EXPECT_FALSE(LoadStrategyFile(folder + "/missing.xml", &back, &error));
  EXPECT_TRUE(back.legs.empty());
}

TEST(StrategyFile, EveryNumberReadsBackExactly) {
  // Strikes and prices anywhere in what the reader takes, with decimals the default stream
  // precision would cut.
  const double numbers[] = {28000.25, 1234567, 9999999.5, 0.1 + 0.2, 17.125, 1e7, 27999.99, 3.0000001};
  const int32_t expiries[] = {20270120, 20271231, 99991231};
  StrategyPack pack;
  for (size_t i = 0; i < std::size(numbers); ++i) {
    StrategyLeg l;
    l.id = "TXO28000A7.TF";
    l.kind = i % 2 ? LegKind::kPut : LegKind::kCall;
    l.side = i % 3 ? 'S' : 'B';
    l.strike = numbers[i];
    // Prices run through the list backwards: leg 0 has strike 28000.25 and price 3.0000001. No leg
    // gets the same number twice, so swapped fields would show.
    l.premium = numbers[std::size(numbers) - 1 - i];
    l.expiry = expiries[i % std::size(expiries)];
    pack.legs.push_back(l);
  }
  StrategyLeg f;
  f.id = "FITXA7.TF";
  f.kind = LegKind::kFutures;
  f.premium = 28000.25;
  pack.legs.push_back(f);
  StrategyPack back;
  std::string error;
  ASSERT_TRUE(ParseStrategyFile(StrategyFileText(pack), &back, &error)) << error;
  ASSERT_EQ(back.legs.size(), pack.legs.size());
  for (size_t i = 0; i < pack.legs.size(); ++i) {
    const StrategyLeg &a = pack.legs[i], &b = back.legs[i];
    EXPECT_EQ(b.id, a.id);
    EXPECT_EQ(b.kind, a.kind);
    EXPECT_EQ(b.side, a.side);
    // EXPECT_EQ on purpose: EXPECT_DOUBLE_EQ tolerates a few units in the last place and would
    // hide a lost digit.
    EXPECT_EQ(b.strike, a.strike) << i;
    EXPECT_EQ(b.premium, a.premium) << i;
    EXPECT_EQ(b.expiry, a.expiry);
  }
  // The grid rows in the layout read back as exactly.
  std::vector<DealLeg> rows;
  for (const StrategyLeg& l : pack.legs) {
    DealLeg r;
    r.leg = l;
    // The grid reader drops a row without a real date, futures included, so the leg that a file
    // may keep undated gets one here.
    if (!l.IsOption()) r.leg.expiry = 20270120;
    rows.push_back(r);
  }
  CXTPPropExchangeXMLNode out(FALSE, nullptr, "View-1");
  ASSERT_EQ(ExchangeDealRows(&out, &rows), static_cast<int>(rows.size()));
  CXTPPropExchangeXMLNode in(TRUE, nullptr, "View-1");
  ASSERT_TRUE(in.LoadFromString(out.GetXML()));
  in.SetLoading(TRUE);
  std::vector<DealLeg> rowsBack;
  ASSERT_EQ(ExchangeDealRows(&in, &rowsBack), static_cast<int>(rows.size()));
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rowsBack[i].leg.strike, rows[i].leg.strike) << i;
    EXPECT_EQ(rowsBack[i].leg.premium, rows[i].leg.premium) << i;
  }
}

TEST(StrategyFile, ADamagedFileLoadsNothingAndSaysWhy) {
  const std::string good = StrategyFileText(Sample());
  // Replaces the first match only. The second call and the futures leg stay good, so a rejection
  // shows that a single bad order is enough.
  auto with = [&](const std::string& from, const std::string& to) {
    std::string s = good;
    const size_t at = s.find(from);
    // Without this check a pattern that no longer matches would hand back the good text, and the
    // failure would look like the parser's.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
  };
  // Some cases pass a first check and fail a later one: DealType 1 is in range but contradicts
  // Kind C, "1x" starts with a good number, "nan" is read by strtod, and 20271340 is below the
  // upper limit but has month 13. The last case removes an element altogether.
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
    // Starts filled, so the empty pack below must come from the parser clearing it.
    StrategyPack p = Sample();
    std::string error;
    EXPECT_FALSE(ParseStrategyFile(text, &p, &error)) << text;
    EXPECT_TRUE(p.legs.empty());
    EXPECT_FALSE(error.empty());
  }
  // Too many orders.
  std::string many = "<DOzovOrdersFile><Orders>";
  // Cuts out one whole order; 8 is the length of the closing tag. The angle bracket in each
  // pattern keeps it from matching the enclosing Orders element.
  const size_t a = good.find("<Order>"), b = good.find("</Order>") + 8;
  // 65 orders of one unit are one above the limit; the first 64 are good, so only the count can
  // fail.
  for (int i = 0; i < 65; ++i) many += good.substr(a, b - a);
  many += "</Orders></DOzovOrdersFile>";
  StrategyPack p;
  std::string error;
  EXPECT_FALSE(ParseStrategyFile(many, &p, &error));
}

TEST(StrategyFile, GridRowsGoWithTheLayoutAndComeBackAppendedWithBadOnesDropped) {
  // One row of each kind. The market put carries price 0 and condition F, because a market row
  // with R would be dropped on loading.
  std::vector<DealLeg> rows(3);
  rows[0].leg = {"TXO28000A7.TF", LegKind::kCall, 'S', 28000, 20270120, 422};
  rows[0].quantity = 3;
  rows[0].cond = 'I';
  rows[1].leg = {"TXO27800M7.TF", LegKind::kPut, 'B', 27800, 20270120, 0};
  rows[1].priceType = 4;
  rows[1].cond = 'F';
  rows[1].openClose = 1;
  rows[1].checked = false;
  rows[2].leg = {"FITXA7.TF", LegKind::kFutures, 'B', 0, 20270120, 27990};
  CXTPPropExchangeXMLNode out(FALSE, nullptr, "View-1");
  // Compact mode writes the fields as attributes, the form the damage patterns below look for. The
  // loading side has to set the same mode.
  out.SetCompactMode(TRUE);
  EXPECT_EQ(ExchangeDealRows(&out, &rows), 3);
  const CString xml = out.GetXML();

  // Reads text through a fresh node, so no state passes between cases. EXPECT_TRUE is used because
  // ASSERT_TRUE cannot stand in a function that returns a value.
  auto load = [](const std::string& text, std::vector<DealLeg>* into) {
    CXTPPropExchangeXMLNode in(TRUE, nullptr, "View-1");
    in.SetCompactMode(TRUE);
    EXPECT_TRUE(in.LoadFromString(CString(text.c_str())));
    in.SetLoading(TRUE);
    return ExchangeDealRows(&in, into);
  };
  // A row already present shows that loading appends; the loaded rows therefore start at index 1.
  std::vector<DealLeg> back(1);
  back[0].leg.id = "before";
  ASSERT_EQ(load(xml.GetString(), &back), 3);
  ASSERT_EQ(back.size(), 4u);
  EXPECT_EQ(back[0].leg.id, "before");
  for (size_t i = 0; i < 3; ++i) {
    const DealLeg &a = rows[i], &b = back[i + 1];
    EXPECT_EQ(b.leg.id, a.leg.id);
    EXPECT_EQ(b.leg.kind, a.leg.kind);
    EXPECT_EQ(b.leg.side, a.leg.side);
    EXPECT_DOUBLE_EQ(b.leg.strike, a.leg.strike);
    EXPECT_EQ(b.leg.expiry, a.leg.expiry);
    EXPECT_DOUBLE_EQ(b.leg.premium, a.leg.premium);
    EXPECT_EQ(b.quantity, a.quantity);
    EXPECT_EQ(b.priceType, a.priceType);
    EXPECT_EQ(b.cond, a.cond);
    EXPECT_EQ(b.openClose, a.openClose);
    EXPECT_EQ(b.checked, a.checked);
  }
  // A damaged field drops its row only.
  const std::string good = xml.GetString();
  // Each pattern first matches in the call's row. The price pattern leaves out the closing quote,
  // so it does not depend on how the decimals are written. Quantity 1001 is one above the grid's
  // limit.
  const std::pair<const char*, const char*> damage[] = {
      {"Symbol=\"TXO28000A7.TF\"", "Symbol=\"2330.TW\""}, {"Kind=\"C\"", "Kind=\"X\""},
      {"Side=\"S\"", "Side=\"\""},                        {"Strike=\"28000\"", "Strike=\"0\""},
      {"Qty=\"3\"", "Qty=\"1001\""},                       {"Cond=\"I\"", "Cond=\"Q\""},
      {"Expiry=\"20270120\"", "Expiry=\"20271320\""},      {"Price=\"422", "Price=\"-422"},
  };
  for (const auto& [from, to] : damage) {
    // Starts again from the good text, so each case carries exactly one fault.
    std::string text = good;
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from << " in " << good;
    text.replace(at, std::string(from).size(), to);
    std::vector<DealLeg> some;
    // The two other rows must survive, and the put coming first shows that the call's row is the
    // one dropped.
    EXPECT_EQ(load(text, &some), 2) << to;
    ASSERT_EQ(some.size(), 2u);
    EXPECT_EQ(some[0].leg.id, "TXO27800M7.TF") << to;
  }
}

}  // namespace
