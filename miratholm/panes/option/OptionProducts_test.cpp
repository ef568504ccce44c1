// The stored product path against a product tree: kept, repaired step by step, or replaced by
// the default, as the tree and the user's rights allow.
#include "miratholm/panes/option/OptionProducts.h"

#include <gtest/gtest.h>

namespace {

OptionProductTree Tree() {
  OptionProductTree t;
  t.groups = {{"TF", "G1", {"C1", "C2"}}, {"TF", "G2", {"C3"}}, {"TF", "G3", {}}};
  t.products = {{{"G1", "C1"}, {{"one", "S1"}, {"two", "S2"}}}, {{"G1", "C2"}, {{"three", "S3"}}},
                {{"G2", "C3"}, {{"four", "S4"}}}};
  return t;
}

TEST(OptionProducts, AStoredPathIsKeptOrRepairedAgainstTheTree) {
  const struct {
    const char* stored;
    const char* expected;
  } cases[] = {
      {"G1,C1,S2", "G1,C1,S2"},
      {"g1,c1,s2", "G1,C1,s2"},  // the tree's spelling of group and category, the symbol found
      {"G1,C3,S4", "G2,C3,S4"},  // the category moved to another group
      {"G1,C1,S9", "G1,C1,S1"},  // a symbol the category does not list
      {"G1,ZZ,S2", "G1,C1,S2"},  // a category no group has: the group's first
      {"G3,ZZ,S1", "G1,C1,S1"},  // ... and a group without categories: the first with some
      {"XX,ZZ,S1", "G1,C1,S1"},
      {"bad", "G1,C1,S1"},  // malformed paths become the default
      {",C1,S1", "G1,C1,S1"},
      {"G1,,S1", "G1,C1,S1"},
      {"G1,C1,", "G1,C1,S1"},
  };
  const OptionProductTree tree = Tree();
  for (const auto& c : cases) EXPECT_EQ(ValidateProductPath(c.stored, tree), c.expected) << c.stored;
  EXPECT_EQ(DefaultProductPath(tree), "G1,C1,S1");
  // Nothing the login may see: the stored path stays as it was.
  EXPECT_EQ(ValidateProductPath("X,Y,Z", OptionProductTree()), "X,Y,Z");
  EXPECT_EQ(DefaultProductPath(OptionProductTree()), "");
}

TEST(OptionProducts, TheSymbolIsTheTextAfterTheLastComma) {
  EXPECT_EQ(ProductPathSymbol("G1,C1,S1"), "S1");
  EXPECT_EQ(ProductPathSymbol("none"), "");
  EXPECT_EQ(WithProductPathSymbol("G1,C1,S1", "S2"), "G1,C1,S2");
  EXPECT_EQ(WithProductPathSymbol("G1,S1", "S2"), "G1,S1");
  EXPECT_EQ(WithProductPathSymbol("G1,C1,X,S1", "S2"), "G1,C1,X,S1");
}

}  // namespace
