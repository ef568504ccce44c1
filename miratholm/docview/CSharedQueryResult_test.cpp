/*
 * Fills one list with records that differ in a single part of the key, then checks lookup by full
 * key, lookup by name, and clearing.
 */
#include "miratholm/docview/CSharedQueryResult.h"

#include <gtest/gtest.h>

namespace {

TEST(SharedQueryResults, OneRecordPerKeyFoundByKeyOrByClassName) {
  CSharedQueryResultList list;
  auto a = std::make_shared<CSharedQueryResult>("COrderQueryView", 1, 2);
  a->Reset();
  a->SetAccount("9801-123456");
  SYSTEMTIME day{};
  day.wYear = 2024;
  day.wMonth = 6;
  day.wDay = 3;
  a->SetFirstDate(day);
  a->SetResultText("rows");
  EXPECT_TRUE(list.Add(a));
  EXPECT_FALSE(list.Add(std::make_shared<CSharedQueryResult>("COrderQueryView", 1, 2))) << "same key";
  EXPECT_TRUE(list.Add(std::make_shared<CSharedQueryResult>("COrderQueryView", 1, 3)));
  // Together with the record above, this shows that a different second id or a different letter
  // case makes a new key.
  EXPECT_TRUE(list.Add(std::make_shared<CSharedQueryResult>("corderqueryview", 1, 2))) << "names keep their case";
  EXPECT_FALSE(list.Add(nullptr));
  EXPECT_EQ(list.GetCount(), 3);

  const auto found = list.Find("COrderQueryView", 1, 2);
  // Compares pointers: the list hands back the shared record itself, not a copy of it.
  ASSERT_EQ(found, a);
  EXPECT_EQ(found->GetAccount(), "9801-123456");
  EXPECT_EQ(found->GetFirstDate().wDay, 3);
  EXPECT_EQ(found->GetKind(), 999);
  const auto both = list.FindByName("COrderQueryView");
  // The lower-case record is left out, and the two matches come in insertion order.
  ASSERT_EQ(both.size(), 2u);
  EXPECT_EQ(both[0], a);
  EXPECT_EQ(both[1]->GetSecondId(), 3);

  list.Clear();
  EXPECT_EQ(list.Find("COrderQueryView", 1, 2), nullptr);
  EXPECT_TRUE(list.FindByName("COrderQueryView").empty());
}

}  // namespace
