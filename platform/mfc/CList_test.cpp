/*
 * Checks linked lists of strings and pointers by walking them through positions in both
 * directions. The two helpers copy a list into a vector from either end, so a broken forward or
 * backward link shows up as a mismatch. The cases cover removal during a walk, searching and
 * inserting at positions, appending a list to itself, and reading an empty list.
 */
#include "platform/mfc/CList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/mfc/CPtrList.h"
#include "platform/mfc/CStringList.h"

namespace {

std::vector<std::string> Items(const CStringList& l) {
  std::vector<std::string> v;
  // GetNext returns the element at pos and then advances pos, which becomes null after the tail.
  for (POSITION pos = l.GetHeadPosition(); pos != nullptr;) v.emplace_back((LPCTSTR)l.GetNext(pos));
  return v;
}

std::vector<std::string> Backwards(const CStringList& l) {
  std::vector<std::string> v;
  for (POSITION pos = l.GetTailPosition(); pos != nullptr;) v.emplace_back((LPCTSTR)l.GetPrev(pos));
  return v;
}

}  // namespace

TEST(CListTest, RemovingDuringIterationKeepsTheRest) {
  struct Case {
    std::vector<std::string> start;
    const char* remove;
    std::vector<std::string> expected;
  } cases[] = {
      {{"a", "b", "a", "c", "a"}, "a", {"b", "c"}},
      {{"a"}, "a", {}},
      {{"x", "y"}, "z", {"x", "y"}},
      {{"b", "b", "b"}, "b", {}},
  };
  for (const Case& c : cases) {
    CStringList l(4);  // small blocks: several of them
    for (const auto& s : c.start) l.AddTail(s.c_str());
    POSITION pos = l.GetHeadPosition();
    while (pos != nullptr) {
      // The position is kept before GetNext moves on, so RemoveAt drops a node the loop has
      // already left.
      POSITION cur = pos;
      if (l.GetNext(pos) == c.remove) l.RemoveAt(cur);
    }
    EXPECT_EQ(Items(l), c.expected);
    std::vector<std::string> back(c.expected.rbegin(), c.expected.rend());
    EXPECT_EQ(Backwards(l), back);
    EXPECT_EQ(l.GetCount(), (INT_PTR)c.expected.size());
  }
}

TEST(CListTest, FindInsertAndEnds) {
  CStringList l;
  l.AddTail("b");
  l.AddHead("a");
  POSITION c = l.AddTail("c");
  l.AddTail("b");
  POSITION b1 = l.Find("b");
  ASSERT_NE(b1, nullptr);
  // The search starts after b1, so it finds the second "b" and not the same one again.
  POSITION b2 = l.Find("b", b1);
  ASSERT_NE(b2, nullptr);
  EXPECT_NE(b1, b2);
  EXPECT_EQ(l.Find("b", b2), nullptr);
  EXPECT_EQ(l.Find("B"), nullptr);  // exact comparison
  EXPECT_EQ(l.FindIndex(2), c);
  EXPECT_EQ(l.FindIndex(4), nullptr);
  l.InsertBefore(c, "bc");
  l.InsertAfter(c, "cd");
  l.InsertBefore(l.GetHeadPosition(), "0");
  l.InsertAfter(l.GetTailPosition(), "z");
  EXPECT_EQ(Items(l), (std::vector<std::string>{"0", "a", "b", "bc", "c", "cd", "b", "z"}));
  EXPECT_STREQ(l.RemoveHead(), "0");
  EXPECT_STREQ(l.RemoveTail(), "z");
  EXPECT_STREQ(l.GetHead(), "a");
  EXPECT_STREQ(l.GetTail(), "b");
  // Six items are left after the two removals, hence 12. The append has to stop at the old tail,
  // or it would chase its own additions.
  l.AddTail(&l);  // a list appended to itself doubles once
  EXPECT_EQ(l.GetCount(), 12);
  l.RemoveAll();
  EXPECT_TRUE(l.IsEmpty());
  try {
    l.GetHead();
    ADD_FAILURE() << "GetHead of an empty list did not throw";
  } catch (CException* e) {
    // MFC exceptions are thrown by pointer and release themselves through Delete.
    e->Delete();
  }
}

TEST(CListTest, PointerListsKeepOrder) {
  int x[3];
  CPtrList l;
  for (int& i : x) l.AddTail(&i);
  l.AddHead(&x[2]);
  std::vector<void*> got;
  for (POSITION pos = l.GetHeadPosition(); pos;) got.push_back(l.GetNext(pos));
  EXPECT_EQ(got, (std::vector<void*>{&x[2], &x[0], &x[1], &x[2]}));
  // With &x[2] at the head, &x[1] stands at index 2.
  EXPECT_EQ(l.Find(&x[1]), l.FindIndex(2));
}
