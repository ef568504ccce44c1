/*
 * Exercises the run-time class data that CObject-derived classes carry: kind queries along the
 * base chain, checked downcasts, lookup by name and creation from a name. Most of the classes come
 * from the test shapes header, while CLocalPane is declared and registered here, so the tables can
 * mix both sources. Both tests call LinkTestShapeClasses before they touch a class. Each then
 * walks a table of cases and ends with single checks that do not fit the table.
 */
#include "platform/mfc/CObject.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/mfc/testclasses/CTestShape.h"

namespace {

// A class of this translation unit, creatable, to compare with the library's.
class CLocalPane : public CTestSquare {
  // Only declares the members; IMPLEMENT_DYNCREATE below defines them and has to name the same
  // class and base.
  DECLARE_DYNCREATE(CLocalPane)
 public:
  // No other creatable class in the name table has five corners, so this number proves that the
  // override was created and not its base.
  int Corners() const override { return 5; }
};

}  // namespace

IMPLEMENT_DYNCREATE(CLocalPane, CTestSquare)

TEST(CObjectTest, IsKindOfFollowsTheWholeChain) {
  LinkTestShapeClasses();
  CTestPolygon polygon;
  CTestSquare square;
  struct Case {
    const CObject* object;
    CRuntimeClass* cls;
    bool expected;
  } cases[] = {
      {&square, RUNTIME_CLASS(CTestSquare), true},   {&square, RUNTIME_CLASS(CTestPolygon), true},
      {&square, RUNTIME_CLASS(CTestShape), true},    {&square, RUNTIME_CLASS(CObject), true},
      {&polygon, RUNTIME_CLASS(CTestSquare), false}, {&polygon, RUNTIME_CLASS(CTestShape), true},
      {&square, RUNTIME_CLASS(CLocalPane), false},
  };
  for (const Case& c : cases) {
    // IsKindOf gives a BOOL, so it is compared with FALSE to get a real bool for the check.
    EXPECT_EQ(c.object->IsKindOf(c.cls) != FALSE, c.expected)
        << c.object->GetRuntimeClass()->m_lpszClassName << " vs " << c.cls->m_lpszClassName;
  }
  EXPECT_STREQ(square.GetRuntimeClass()->m_lpszClassName, "CTestSquare");
  EXPECT_TRUE(square.IsSerializable());
  EXPECT_FALSE(polygon.IsSerializable());
  EXPECT_EQ(RUNTIME_CLASS(CTestSquare)->m_wSchema, 1u);
  // The downcast gives null when the object's chain lacks the class, and otherwise the same
  // address.
  EXPECT_EQ(DYNAMIC_DOWNCAST(CTestSquare, &polygon), nullptr);
  EXPECT_EQ(DYNAMIC_DOWNCAST(CTestPolygon, &square), &square);
}

TEST(CObjectTest, CreatesByNameFromThisAndAnotherLibrary) {
  LinkTestShapeClasses();
  struct Case {
    const char* name;
    int corners;  // -1: nothing is created
  } cases[] = {
      {"CTestSquare", 4}, {"CTestPolygon", 3}, {"CLocalPane", 5},
      {"CTestShape", -1},  // known, but not dynamically creatable
      {"ctestsquare", -1},  // names are exact
      {"CNoSuchClass", -1}, {"", -1},
  };
  for (const Case& c : cases) {
    // The caller owns the created object; unique_ptr deletes it through CObject's virtual
    // destructor.
    std::unique_ptr<CObject> obj(CRuntimeClass::CreateObject(c.name));
    if (c.corners < 0) {
      EXPECT_EQ(obj, nullptr) << c.name;
      continue;
    }
    ASSERT_NE(obj, nullptr) << c.name;
    EXPECT_STREQ(obj->GetRuntimeClass()->m_lpszClassName, c.name);
    // Has to hold before the static_cast below, which does no check of its own.
    ASSERT_TRUE(obj->IsKindOf(RUNTIME_CLASS(CTestShape)));
    EXPECT_EQ(static_cast<CTestShape*>(obj.get())->Corners(), c.corners);
  }
  EXPECT_EQ(CRuntimeClass::FromName("CTestSquare"), RUNTIME_CLASS(CTestSquare));
  EXPECT_EQ(CRuntimeClass::FromName(nullptr), nullptr);
  EXPECT_TRUE(RUNTIME_CLASS(CLocalPane)->IsDerivedFrom(RUNTIME_CLASS(CTestShape)));
  EXPECT_FALSE(RUNTIME_CLASS(CTestShape)->IsDerivedFrom(RUNTIME_CLASS(CLocalPane)));
}
