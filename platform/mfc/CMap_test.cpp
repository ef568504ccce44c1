#include "platform/mfc/CMap.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/mfc/CMapStringToPtr.h"
#include "platform/mfc/CMapWordToPtr.h"

TEST(CMapTest, IterationVisitsEveryEntryOnceAtAnySize) {
  for (int n : {0, 1, 17, 40, 5000}) {
    CMap<int, int, int, int> m;
    for (int i = 0; i < n; ++i) m[i * 7] = i;
    ASSERT_EQ(m.GetCount(), n);
    std::map<int, int> seen;
    POSITION pos = m.GetStartPosition();
    while (pos != nullptr) {
      int k, v;
      m.GetNextAssoc(pos, k, v);
      EXPECT_TRUE(seen.emplace(k, v).second) << "visited twice: " << k;
    }
    ASSERT_EQ((int)seen.size(), n);
    for (auto [k, v] : seen) EXPECT_EQ(k, v * 7);
    if (n > 34) {
      EXPECT_GT(m.GetHashTableSize(), 17u);  // the table grows with the map
    }
  }
}

TEST(CMapTest, RemovingTheEntryJustVisitedIsSafe) {
  CMapStringToString m;
  for (int i = 0; i < 50; ++i) {
    CString k;
    k.Format("k%d", i);
    m.SetAt(k, k + "=v");
  }
  int visited = 0;
  POSITION pos = m.GetStartPosition();
  while (pos != nullptr) {
    CString k, v;
    m.GetNextAssoc(pos, k, v);
    ++visited;
    EXPECT_EQ(v, k + "=v");
    if (k.GetLength() == 2) {
      EXPECT_TRUE(m.RemoveKey(k));  // k0..k9
    }
  }
  EXPECT_EQ(visited, 50);
  EXPECT_EQ(m.GetCount(), 40);
  CString v;
  EXPECT_FALSE(m.Lookup("k5", v));
  EXPECT_TRUE(m.Lookup("k15", v));
  EXPECT_STREQ(v, "k15=v");
  EXPECT_FALSE(m.RemoveKey("k5"));
}

TEST(CMapTest, TypedMapsLookUpByValueNotAddress) {
  struct Case {
    const char* key;
    bool found;
  } cases[] = {{"TSE.TW", true}, {"tse.tw", false}, {"OTC.TW", true}, {"", true}, {"0005.hk", false}};
  CMapStringToPtr m;
  int a, b, c;
  m["TSE.TW"] = &a;
  m.SetAt("OTC.TW", &b);
  m.SetAt("", &c);
  for (const Case& t : cases) {
    std::string copy = t.key;  // another buffer with the same text
    void* p = nullptr;
    EXPECT_EQ(m.Lookup(copy.c_str(), p) != FALSE, t.found) << t.key;
  }
  void* p = nullptr;
  ASSERT_TRUE(m.Lookup(CString("OTC.TW"), p));
  EXPECT_EQ(p, &b);

  CMapWordToPtr w;
  w[1] = &a;
  w[2] = &b;
  EXPECT_TRUE(w.Lookup(2, p));
  EXPECT_EQ(p, &b);
  EXPECT_EQ(w[3], nullptr);  // a new entry starts as zero
  EXPECT_EQ(w.GetCount(), 3);
  w.RemoveAll();
  EXPECT_FALSE(w.Lookup(1, p));
  w.InitHashTable(101);
  EXPECT_EQ(w.GetHashTableSize(), 101u);
}
