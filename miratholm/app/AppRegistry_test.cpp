#include "miratholm/app/AppRegistry.h"

#include <gtest/gtest.h>

namespace {

TEST(AppRegistryManager, ReadsNeverCreateAndWritesDo) {
  SetAppRegistryNames("", "");
  DWORD v = 7;
  EXPECT_FALSE(CAppRegistryManager(HKEY_CURRENT_USER, KEY_WRITE).WriteProfileDword("S", "E", 1u));
  EXPECT_FALSE(CAppRegistryManager(HKEY_CURRENT_USER, KEY_READ).GetProfileDword("S", "E", &v));
  EXPECT_EQ(v, 7u);

  SetAppRegistryNames("RegTestCo\\RegTestProduct", "ED1");
  CAppRegistryManager reader(HKEY_CURRENT_USER, KEY_READ);
  EXPECT_EQ(reader.GetProfileString("Settings", "Missing", "dflt"), "dflt");
  HKEY probe = nullptr;
  EXPECT_NE(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\RegTestCo\\RegTestProduct\\ED1\\Settings", 0, KEY_READ, &probe),
            ERROR_SUCCESS);  // the read created nothing

  CAppRegistryManager writer(HKEY_CURRENT_USER, KEY_WRITE);
  EXPECT_TRUE(writer.WriteProfileString("Settings", "A", "1"));
  EXPECT_TRUE(writer.WriteProfileString("Settings", "B", "two"));
  EXPECT_TRUE(writer.WriteProfileDword("Nested\\Deep", "D", 42u));
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\RegTestCo\\RegTestProduct\\ED1\\Nested\\Deep", 0, KEY_READ, &probe),
            ERROR_SUCCESS);
  RegCloseKey(probe);
  EXPECT_TRUE(reader.GetProfileDword("Nested\\Deep", "D", &v));
  EXPECT_EQ(v, 42u);

  CMapStringToString values;
  EXPECT_EQ(EnumRegistryValues(&reader, "Settings", &values), 2);
  CString b;
  EXPECT_TRUE(values.Lookup("B", b));
  EXPECT_EQ(b, "two");
  EXPECT_EQ(EnumRegistryValues(&reader, "Settings", nullptr), 2);
  EXPECT_EQ(EnumRegistryValues(&reader, "NoSuchSection", &values), 0);
}

}  // namespace
