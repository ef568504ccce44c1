/*
 * Checks the framework's arrays through their public calls: a table of single edits on CArray<int,
 * int>, then strings and plain structs as storage grows and moves, then arguments out of range.
 * The Items helpers copy an array into a std::vector, so that a whole result is compared at once.
 */
#include "platform/mfc/CArray.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/mfc/CPtrArray.h"
#include "platform/mfc/CStringArray.h"

namespace {

std::vector<int> Items(const CArray<int, int>& a) {
  std::vector<int> v;
  for (INT_PTR i = 0; i < a.GetSize(); ++i) v.push_back(a[i]);
  return v;
}

std::vector<std::string> Items(const CStringArray& a) {
  std::vector<std::string> v;
  for (INT_PTR i = 0; i < a.GetSize(); ++i) v.emplace_back((LPCTSTR)a[i]);
  return v;
}

struct Plain {
  int a;
  double b;
};

}  // namespace

TEST(CArrayTest, EditsShiftAndZeroFillAsTheFrameworkDoes) {
  enum Op { SetSize, SetAtGrow, InsertAt, RemoveAt, Add };
  struct Case {
    const char* what;
    std::vector<int> start;
    Op op;
    // For SetSize this is the new size. An operation ignores the fields it has no use for; the
    // table gives them as 0.
    INT_PTR index;
    int value;
    INT_PTR count;
    std::vector<int> expected;
  } cases[] = {
      {"grow keeps and zero-fills", {1, 2}, SetSize, 5, 0, 0, {1, 2, 0, 0, 0}},
      {"shrink drops the tail", {1, 2, 3}, SetSize, 1, 0, 0, {1}},
      {"set past the end grows", {1}, SetAtGrow, 3, 9, 0, {1, 0, 0, 9}},
      {"insert in the middle", {1, 2, 3}, InsertAt, 1, 7, 2, {1, 7, 7, 2, 3}},
      {"insert past the end pads", {1}, InsertAt, 3, 7, 1, {1, 0, 0, 7}},
      {"remove shifts down", {1, 2, 3, 4, 5}, RemoveAt, 1, 0, 2, {1, 4, 5}},
      {"remove the last", {1, 2, 3}, RemoveAt, 2, 0, 1, {1, 2}},
      {"add appends", {}, Add, 0, 4, 0, {4}},
  };
  // Each case starts from a fresh array. InsertAt(3, 7, 1) on {1} sets the size to 3 + 1 = 4,
  // zero-filling indexes 1 to 3, and then writes 7 at index 3.
  for (const Case& c : cases) {
    CArray<int, int> a;
    for (int v : c.start) a.Add(v);
    switch (c.op) {
      case SetSize: a.SetSize(c.index); break;
      case SetAtGrow: a.SetAtGrow(c.index, c.value); break;
      case InsertAt: a.InsertAt(c.index, c.value, c.count); break;
      case RemoveAt: a.RemoveAt(c.index, c.count); break;
      case Add: EXPECT_EQ(a.Add(c.value), (INT_PTR)c.start.size()); break;
    }
    EXPECT_EQ(Items(a), c.expected) << c.what;
    EXPECT_EQ(a.GetUpperBound(), (INT_PTR)c.expected.size() - 1) << c.what;
  }
}

TEST(CArrayTest, GrowthKeepsStringsAndPlainStructsZeroed) {
  CStringArray s;
  s.SetSize(0, 2);  // grow two at a time: many reallocations
  for (int i = 0; i < 100; ++i) {
    CString v;
    v.Format("item%d", i);
    s.Add(v);
  }
  ASSERT_EQ(s.GetSize(), 100);
  EXPECT_STREQ(s[0], "item0");
  EXPECT_STREQ(s[99], "item99");
  s.RemoveAt(0, 98);
  EXPECT_EQ(Items(s), (std::vector<std::string>{"item98", "item99"}));
  s.InsertAt(1, "mid");
  EXPECT_EQ(Items(s), (std::vector<std::string>{"item98", "mid", "item99"}));
  // An element of the array itself may be added even when the storage moves.
  s.FreeExtra();
  // With no spare room left, this add has to move the storage while its argument still refers into
  // it; the insert after it shifts the very element it was given.
  s.Add(s[0]);
  s.InsertAt(0, s[3]);
  EXPECT_EQ(Items(s), (std::vector<std::string>{"item98", "item98", "mid", "item99", "item98"}));

  CStringArray other;
  other.Add("x");
  EXPECT_EQ(other.Append(s), 1);
  EXPECT_EQ(other.GetSize(), 6);
  other.Copy(s);
  EXPECT_EQ(Items(other), Items(s));
  // Source and target are the same array: 5 elements become 10, the inserted copy beginning at
  // index 1.
  other.InsertAt(1, &other);
  EXPECT_EQ(other.GetSize(), 10);
  EXPECT_STREQ(other[1], "item98");

  CArray<Plain, const Plain&> p;
  // Plain has no constructor to run, so the zeros come from the fill of new storage alone.
  p.SetSize(3);
  EXPECT_EQ(p[2].a, 0);
  EXPECT_EQ(p[2].b, 0.0);
}

TEST(CArrayTest, OutOfRangeThrowsInsteadOfTouchingMemory) {
  CDWordArray a;
  a.Add(1);
  // The exceptions are thrown by pointer, so the handler catches CException* and has to release it
  // with Delete.
  auto expectThrow = [](auto&& f, const char* what) {
    try {
      f();
      ADD_FAILURE() << what << " did not throw";
    } catch (CException* e) {
      EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CInvalidArgException))) << what;
      e->Delete();
    }
  };
  expectThrow([&] { (void)a.GetAt(1); }, "GetAt past the end");
  expectThrow([&] { (void)a[-1]; }, "negative index");
  expectThrow([&] { a.SetAt(5, 2); }, "SetAt past the end");
  expectThrow([&] { a.RemoveAt(0, 2); }, "RemoveAt past the end");
  expectThrow([&] { a.SetSize(-1); }, "negative size");
  // Still 1: the bad calls were refused before they changed the array.
  EXPECT_EQ(a.GetSize(), 1);
  a.RemoveAll();
  EXPECT_TRUE(a.IsEmpty());
  EXPECT_EQ(a.GetData(), nullptr);
}
