/*
 * Runs the registry manager and the application-list record against HKEY_CURRENT_USER, checking
 * results partly through the manager and partly through direct registry calls. The first test goes
 * from empty names, where nothing works, to a branch that a writer fills and a reader sees. The
 * second registers successive versions and follows the history. Both expect their own keys to be
 * absent when they begin.
 */
#include "miratholm/app/AppRegistry.h"

#include <gtest/gtest.h>

#include <string>

#include "miratholm/app/MorvMgr.h"

namespace {

TEST(AppRegistryManager, ReadsNeverCreateAndWritesDo) {
  // The names are shared by the process, so they are emptied first; both a write and a read must
  // then fail, and v keeps its 7.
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
  // A section may be a path: the missing level Nested is created along with Deep.
  EXPECT_TRUE(writer.WriteProfileDword("Nested\\Deep", "D", 42u));
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\RegTestCo\\RegTestProduct\\ED1\\Nested\\Deep", 0, KEY_READ, &probe),
            ERROR_SUCCESS);
  RegCloseKey(probe);
  // The reader was made before this key existed; it finds it because it keeps names, not an open
  // key.
  EXPECT_TRUE(reader.GetProfileDword("Nested\\Deep", "D", &v));
  EXPECT_EQ(v, 42u);

  CMapStringToString values;
  // Only A and B count, since D lies in another section.
  EXPECT_EQ(EnumRegistryValues(&reader, "Settings", &values), 2);
  CString b;
  EXPECT_TRUE(values.Lookup("B", b));
  EXPECT_EQ(b, "two");
  EXPECT_EQ(EnumRegistryValues(&reader, "Settings", nullptr), 2);
  EXPECT_EQ(EnumRegistryValues(&reader, "NoSuchSection", &values), 0);
}

TEST(AppList, ANewVersionKeepsTheOldOneInItsHistory) {
  CAppIdentity id;
  id.edition = "LISTTEST";
  const std::string key = "Software\\" + id.company + "\\" + id.product + "\\AppList\\LISTTEST";
  // Reads with the plain registry call, independent of the manager under test; an empty sub means
  // the edition's own key, and a failed read gives a text no stored value has.
  auto get = [&](const char* sub, const char* name) {
    char buf[256] = {};
    DWORD cb = sizeof buf, type = 0;
    std::string k = key + (*sub ? std::string("\\") + sub : std::string());
    return RegGetValueA(HKEY_CURRENT_USER, k.c_str(), name, RRF_RT_REG_SZ, &type, buf, &cb) == ERROR_SUCCESS
               ? std::string(buf)
               : std::string("<none>");
  };
  id.version = "1.0";
  RegisterAppList(id, "20260101");
  EXPECT_EQ(get("", "InstallDate"), "20260101");
  EXPECT_EQ(get("", "Version"), "1.0");
  EXPECT_EQ(get("", "CfgFile"), "gox.ini");
  EXPECT_EQ(get("History", "Hist0"), "<none>");
  RegisterAppList(id, "20260202");  // the same version again: the install date stays
  EXPECT_EQ(get("", "InstallDate"), "20260101");
  id.version = "2.0";
  RegisterAppList(id, "20260303");
  EXPECT_EQ(get("", "InstallDate"), "20260303");
  EXPECT_EQ(get("History", "Hist0"), "20260101,1.0,TW");
  id.version = "3.0";
  id.lang = "CN";
  RegisterAppList(id, "20260404");
  // The entry carries TW although CN is registered now, because it describes the replaced 2.0
  // record; one earlier entry makes it Hist1.
  EXPECT_EQ(get("History", "Hist1"), "20260303,2.0,TW");
  EXPECT_EQ(get("", "Lang"), "CN");
}

}  // namespace
