// The authorisation record map's keys and ownership.
#include <gtest/gtest.h>

#include <new>

#include "miratholm/common/system/CAuthRecordMap.h"

namespace {

TEST(AuthRecordMap, PutReplacesAndFindAnswersByKindAndId) {
  CAuthRecordMap map;
  EXPECT_EQ(nullptr, map.Find("Exch", "12"));
  void* first = ::operator new(16);
  void* second = ::operator new(16);
  map.Put("Exch", "12", first);
  map.Put("Exch", "12", second);  // the first is freed (the sanitizer sees a leak otherwise)
  EXPECT_EQ(second, map.Find("Exch", "12"));
  EXPECT_EQ(nullptr, map.Find("exch", "12")) << "kinds compare as they are";
  // Kind and id are joined as they are: "A,B" + "C" and "A" + "B,C" are one entry.
  void* joined = ::operator new(8);
  map.Put("A,B", "C", joined);
  EXPECT_EQ(joined, map.Find("A", "B,C"));
  EXPECT_EQ(&GetAuthRecordMap(), &GetAuthRecordMap());
}

}  // namespace
