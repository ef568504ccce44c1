#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "miratholm/common/system/CRegistryKey.h"
#include "miratholm/common/system/TempHomeTest.h"
#include "platform/win32/atomicfile.h"
#include "platform/win32/winerror.h"

namespace {

class RegistryKeyTest : public mira::test::TempHomeTest {
 protected:
  static bool KeyExists(HKEY root, const char* path) {
    HKEY h = nullptr;
    if (RegOpenKeyExA(root, path, 0, KEY_READ, &h) != ERROR_SUCCESS) return false;
    RegCloseKey(h);
    return true;
  }
  static void Make(const char* path) {
    HKEY h = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_WRITE, nullptr, &h, nullptr), ERROR_SUCCESS);
    DWORD v = 7;
    RegSetValueExA(h, "V", 0, REG_DWORD, (const BYTE*)&v, 4);
    RegCloseKey(h);
  }
  // Every later change of the registry store fails: its temporary file cannot be created.
  void BreakStoreWrites() {
    std::filesystem::create_directories(AtomicTempPath(base_ + "/config/miratholm/registry.dat"));
  }
};

TEST_F(RegistryKeyTest, OpensOrCreatesAndReportsTheDisposition) {
  DWORD disposition = 0;
  CRegistryKey missing(HKEY_CURRENT_USER, "Software\\Gox\\Missing", KEY_READ, FALSE, 0, nullptr, &disposition);
  EXPECT_FALSE(missing.IsOpen());
  EXPECT_EQ(missing.m_lLastError, ERROR_FILE_NOT_FOUND);
  DWORD size = 4, type = 0, value = 0;
  EXPECT_FALSE(missing.QueryValue("V", &value, &size, &type));
  EXPECT_EQ(missing.m_lLastError, ERROR_FILE_NOT_FOUND) << "no registry call on a closed key";
  EXPECT_EQ(missing.GetValueCount(), 0xFFFFFFFFu);
  EXPECT_EQ(missing.GetSubKeyCount(), 0u);
  EXPECT_FALSE(missing.SetValue("V", &value, 4, REG_DWORD));
  EXPECT_FALSE(missing.DeleteKey(TRUE));
  EXPECT_EQ(missing.Close(), ERROR_SUCCESS);

  CRegistryKey created(HKEY_CURRENT_USER, "Software\\Gox\\New", KEY_WRITE | KEY_READ, TRUE, 0, nullptr, &disposition);
  ASSERT_TRUE(created.IsOpen());
  EXPECT_EQ(disposition, (DWORD)REG_CREATED_NEW_KEY);
  value = 42;
  EXPECT_TRUE(created.SetValue("V", &value, 4, REG_DWORD));
  EXPECT_TRUE(created.SetValue("S", "text", 5, REG_SZ));
  EXPECT_EQ(created.GetValueCount(), 2u);

  CRegistryKey again(HKEY_CURRENT_USER, "Software\\Gox\\New", KEY_READ, TRUE, 0, nullptr, &disposition);
  EXPECT_EQ(disposition, (DWORD)REG_OPENED_EXISTING_KEY);
  value = 0;
  size = 4;
  ASSERT_TRUE(again.QueryValue("V", &value, &size, &type));
  EXPECT_EQ(value, 42u);
  EXPECT_EQ(type, (DWORD)REG_DWORD);
  char name[64], data[64];
  DWORD cch = sizeof(name), cb = sizeof(data);
  ASSERT_TRUE(again.EnumValue(1, name, &cch, &type, data, &cb));
  EXPECT_STREQ(name, "S");
  EXPECT_STREQ(data, "text");
  cch = sizeof(name);
  cb = sizeof(data);
  EXPECT_FALSE(again.EnumValue(2, name, &cch, &type, data, &cb));
  EXPECT_EQ(again.m_lLastError, ERROR_NO_MORE_ITEMS);
  EXPECT_FALSE(again.SetValue("X", &value, 4, REG_DWORD)) << "opened for reading only";
  EXPECT_EQ(again.m_lLastError, ERROR_ACCESS_DENIED);
}

TEST_F(RegistryKeyTest, DeletesATreeDepthFirst) {
  for (const char* p : {"Software\\T\\A\\A1\\A11", "Software\\T\\A\\A2", "Software\\T\\B", "Software\\T\\C\\C1"}) Make(p);
  CRegistryKey top(HKEY_CURRENT_USER, "Software\\T", KEY_ALL_ACCESS);
  ASSERT_TRUE(top.IsOpen());
  EXPECT_EQ(top.GetSubKeyCount(), 3u);
  char name[260];
  DWORD cch = sizeof(name);
  ASSERT_TRUE(top.EnumKey(2, name, &cch));
  EXPECT_STREQ(name, "C");

  EXPECT_FALSE(top.DeleteKey(FALSE)) << "a key with sub-keys is not deleted alone";
  EXPECT_TRUE(top.IsOpen());
  EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, "Software\\T\\A\\A1\\A11"));

  EXPECT_TRUE(top.DeleteKey(TRUE));
  EXPECT_FALSE(top.IsOpen()) << "the deleted key's handle is closed";
  EXPECT_EQ(top.m_hKey, nullptr);
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, "Software\\T"));
  EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, "Software"));
}

TEST_F(RegistryKeyTest, AFailedDeletionStopsAndKeepsTheParent) {
  for (const char* p : {"Software\\T\\A\\A1", "Software\\T\\B"}) Make(p);
  CRegistryKey top(HKEY_CURRENT_USER, "Software\\T", KEY_ALL_ACCESS);
  BreakStoreWrites();
  EXPECT_FALSE(top.DeleteKey(TRUE));  // and returns: a sub-key that fails is not tried again
  EXPECT_NE(top.m_lLastError, ERROR_SUCCESS);
  EXPECT_TRUE(top.IsOpen());
  EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, "Software\\T\\A"));
  EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, "Software\\T\\B"));

  // A root key cannot be deleted: its sub-keys go, the call reports FALSE.
  std::filesystem::remove_all(AtomicTempPath(base_ + "/config/miratholm/registry.dat"));
  CRegistryKey root(HKEY_CURRENT_USER, "", KEY_ALL_ACCESS);
  ASSERT_TRUE(root.IsOpen());
  EXPECT_FALSE(root.DeleteKey(TRUE));
  EXPECT_EQ(root.m_lLastError, ERROR_ACCESS_DENIED);
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, "Software"));
}

}  // namespace
