/*
 * Checks copying, merging, deleting and per-user access of registry keys against a store kept in a
 * temporary home. Put builds keys, and TreeOf turns a key and everything below it into a map of
 * texts, so a test can compare whole trees before and after an operation. Paths in the map are
 * relative to the key read, which lets trees under different roots compare equal.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "miratholm/common/system/CRegistryKeyCopier.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/common/system/TempHomeTest.h"
#include "miratholm/common/system/UserRegistry.h"
#include "platform/win32/atomicfile.h"
#include "platform/win32/winerror.h"

namespace {

// A registry tree as "path" -> "name=value;..." (values in the order of creation; DWORDs as
// numbers, strings quoted, other types as their byte count).
using Tree = std::map<std::string, std::string>;

class RegistryHelpersTest : public mira::test::TempHomeTest {
 protected:
  // Creates the key with its parents and sets one value; a null name creates the key alone. A
  // literal 0 as last argument picks this overload, because an integer conversion ranks above
  // building a std::string. A failed ASSERT leaves only this helper, and the calling test goes on.
  static void Put(HKEY root, const std::string& path, const char* name, DWORD v) {
    HKEY h = nullptr;
    ASSERT_EQ(RegCreateKeyExA(root, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &h, nullptr), ERROR_SUCCESS);
    if (name) RegSetValueExA(h, name, 0, REG_DWORD, (const BYTE*)&v, 4);
    RegCloseKey(h);
  }
  static void Put(HKEY root, const std::string& path, const char* name, const std::string& text, DWORD type = REG_SZ) {
    HKEY h = nullptr;
    ASSERT_EQ(RegCreateKeyExA(root, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &h, nullptr), ERROR_SUCCESS);
    // REG_SZ data is stored with its terminating zero, so 70000 characters take 70001 bytes; other
    // types are stored exactly as given.
    RegSetValueExA(h, name, 0, type, (const BYTE*)text.data(), (DWORD)text.size() + (type == REG_SZ ? 1 : 0));
    RegCloseKey(h);
  }
  // Adds the key under rel, then calls itself for each sub-key. A key that cannot be opened adds
  // nothing, so a missing path gives an empty tree, while an existing key without values gives an
  // entry with an empty text.
  static void Read(HKEY root, const std::string& path, const std::string& rel, Tree* out) {
    HKEY h = nullptr;
    if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return;
    std::string vals;
    for (DWORD i = 0;; i++) {
      // Any enumeration error ends the loop, also that of a buffer too small, so the buffers must
      // exceed the largest test value: a name of 2000 characters with 70001 bytes of data.
      std::vector<char> name(16384), data(1 << 17);
      // The call overwrites both sizes with the lengths it found, so they are set again for every
      // value.
      DWORD cch = (DWORD)name.size(), cb = (DWORD)data.size(), type = 0;
      if (RegEnumValueA(h, i, name.data(), &cch, nullptr, &type, (BYTE*)data.data(), &cb) != ERROR_SUCCESS) break;
      vals += std::string(name.data()) + "=";
      if (type == REG_DWORD) vals += std::to_string(*(DWORD*)data.data());
      else if (type == REG_SZ && cb <= 1024) vals += "\"" + std::string(data.data()) + "\"";
      else vals += "<" + std::to_string(cb) + ">";
      vals += ";";
    }
    (*out)[rel] = vals;
    for (DWORD i = 0;; i++) {
      char name[256];
      DWORD cch = sizeof(name);
      if (RegEnumKeyExA(h, i, name, &cch, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
      Read(root, path + "\\" + name, rel + "\\" + name, out);
    }
    RegCloseKey(h);
  }
  static Tree TreeOf(HKEY root, const std::string& path) {
    Tree t;
    Read(root, path, "", &t);
    return t;
  }
  static bool Exists(HKEY root, const std::string& path) {
    HKEY h = nullptr;
    if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return false;
    RegCloseKey(h);
    return true;
  }
  // A settings tree with values at every level and a binary value.
  void MakeSource(HKEY root, const std::string& p) {
    // Makes four keys: the root, Login, Login\Servers and Bars, the last one without values.
    Put(root, p, "Top", 1);
    Put(root, p, "Name", "gox");
    Put(root, p + "\\Login", "LastHostIdx", 3);
    Put(root, p + "\\Login\\Servers", "S1", "10.0.0.1");
    // The explicit length 3 keeps the bytes after the embedded zero.
    Put(root, p + "\\Login\\Servers", "Blob", std::string("\x01\x00\x02", 3), REG_BINARY);
    Put(root, p + "\\Bars", nullptr, 0);
  }
};

TEST_F(RegistryHelpersTest, CopyKeepsTheWholeTreeThenDeletesTheSource) {
  MakeSource(HKEY_LOCAL_MACHINE, "Software\\Gox\\Mirat");
  Tree before = TreeOf(HKEY_LOCAL_MACHINE, "Software\\Gox\\Mirat");
  ASSERT_EQ(before.size(), 4u);

  CRegistryKeyCopier copier;
  copier.SetKeys(HKEY_LOCAL_MACHINE, "Software\\Gox\\Mirat", HKEY_CURRENT_USER, "Software\\Gox\\Mirat", "");
  // TRUE asks for a move: the source is deleted once everything has been copied.
  EXPECT_TRUE(copier.Copy(TRUE));
  EXPECT_TRUE(copier.CopiedAll());
  EXPECT_EQ(TreeOf(HKEY_CURRENT_USER, "Software\\Gox\\Mirat"), before);
  EXPECT_FALSE(Exists(HKEY_LOCAL_MACHINE, "Software\\Gox\\Mirat"));
  // Only the named key goes; its parent stays.
  EXPECT_TRUE(Exists(HKEY_LOCAL_MACHINE, "Software\\Gox"));
}

TEST_F(RegistryHelpersTest, ANonEmptyDestinationIsLeftAloneAndTheSourceKept) {
  // The first round fills the destination with only a sub-key, the second with only a value;
  // either is enough to make it non-empty.
  for (int holdsValue = 0; holdsValue < 2; holdsValue++) {
    // The framework runs these once per test, not per loop round, so the second round renews the
    // fixture itself.
    TearDown();
    SetUp();
    MakeSource(HKEY_LOCAL_MACHINE, "Software\\Src");
    if (holdsValue) Put(HKEY_CURRENT_USER, "Software\\Dst", "Mine", 9);
    else Put(HKEY_CURRENT_USER, "Software\\Dst\\Child", nullptr, 0);
    Tree dst = TreeOf(HKEY_CURRENT_USER, "Software\\Dst");
    CRegistryKeyCopier copier;
    copier.SetKeys(HKEY_LOCAL_MACHINE, "Software\\Src", HKEY_CURRENT_USER, "Software\\Dst", "");
    // TRUE comes back although nothing was copied, so the result alone does not tell that a move
    // took place.
    EXPECT_TRUE(copier.Copy(TRUE));
    EXPECT_EQ(TreeOf(HKEY_CURRENT_USER, "Software\\Dst"), dst);
    EXPECT_TRUE(Exists(HKEY_LOCAL_MACHINE, "Software\\Src\\Login\\Servers"));
  }
  // An empty destination key counts as missing.
  Put(HKEY_CURRENT_USER, "Software\\Empty", nullptr, 0);
  CRegistryKeyCopier copier;
  copier.SetKeys(HKEY_LOCAL_MACHINE, "Software\\Src", HKEY_CURRENT_USER, "Software\\Empty", "");
  // The source is the one left over from the second round, which was not moved.
  EXPECT_TRUE(copier.Copy(FALSE));
  EXPECT_EQ(TreeOf(HKEY_CURRENT_USER, "Software\\Empty"), TreeOf(HKEY_LOCAL_MACHINE, "Software\\Src"));
}

TEST_F(RegistryHelpersTest, MissingRootsOrPathsAreRefused) {
  CRegistryKeyCopier copier;
  const struct {
    HKEY src;
    const char* srcPath;
    HKEY dst;
    const char* dstPath;
  } cases[] = {
      {nullptr, "a", HKEY_CURRENT_USER, "b"},
      {HKEY_CURRENT_USER, "", HKEY_CURRENT_USER, "b"},
      {HKEY_CURRENT_USER, "a", nullptr, "b"},
      {HKEY_CURRENT_USER, "a", HKEY_CURRENT_USER, ""},
  };
  // Each row leaves out one of the four arguments and keeps the others valid, so every check is
  // reached by itself.
  for (const auto& c : cases) {
    copier.SetKeys(c.src, c.srcPath, c.dst, c.dstPath, "");
    EXPECT_FALSE(copier.Copy(TRUE));
  }
}

TEST_F(RegistryHelpersTest, ADestinationInsideTheSourceSurvivesTheMove) {
  // Moving a user's settings into the per-edition key below them.
  MakeSource(HKEY_CURRENT_USER, "Software\\Gox");
  Put(HKEY_CURRENT_USER, "Software\\Gox\\Keep", "K", 1);
  Tree before = TreeOf(HKEY_CURRENT_USER, "Software\\Gox");
  // The excluded key must not appear in the copy, so it is taken out of the expected tree.
  before.erase("\\Keep");
  CRegistryKeyCopier copier;
  copier.SetKeys(HKEY_CURRENT_USER, "Software\\Gox", HKEY_CURRENT_USER, "Software\\Gox\\TW", "Keep");
  EXPECT_TRUE(copier.Copy(TRUE));
  // Equality also shows that the copy does not contain itself: a nested TW key would be an extra
  // entry.
  EXPECT_EQ(TreeOf(HKEY_CURRENT_USER, "Software\\Gox\\TW"), before);
  Tree left = TreeOf(HKEY_CURRENT_USER, "Software\\Gox");
  // Six keys remain: the root, Keep, TW and the three keys copied below TW.
  EXPECT_EQ(left.size(), 2u + before.size()) << "the root, the excluded key and the copy are left";
  EXPECT_EQ(left[""], "") << "the source's own values went";
  EXPECT_EQ(left["\\Keep"], "K=1;");
  EXPECT_FALSE(Exists(HKEY_CURRENT_USER, "Software\\Gox\\Login"));
}

TEST_F(RegistryHelpersTest, AMoveThatCannotWriteKeepsItsSourceAndNamesWhatFailed) {
  MakeSource(HKEY_LOCAL_MACHINE, "Software\\Src");
  // Values of any size and name length.
  Put(HKEY_LOCAL_MACHINE, "Software\\Src\\Login", std::string(2000, 'n').c_str(), std::string(70000, 'v'));
  const Tree before = TreeOf(HKEY_LOCAL_MACHINE, "Software\\Src");
  CRegistryKeyCopier copier;
  // This root accepts no new key, which makes every write to the destination fail.
  copier.SetKeys(HKEY_LOCAL_MACHINE, "Software\\Src", HKEY_PERFORMANCE_DATA, "Dst", "");
  // Copy still returns TRUE after failed writes; only CopiedAll and Failures report them.
  // MergeValues below returns FALSE in the same situation.
  EXPECT_TRUE(copier.Copy(TRUE));
  EXPECT_FALSE(copier.CopiedAll());
  ASSERT_FALSE(copier.Failures().empty());
  // A failure is named by its source path, not by the destination.
  EXPECT_EQ(std::string(copier.Failures()[0]), "Software\\Src");
  copier.SetKeys(HKEY_LOCAL_MACHINE, "Software\\Src\\Login", HKEY_PERFORMANCE_DATA, "Dst", "");
  EXPECT_FALSE(copier.MergeValues(TRUE));
  EXPECT_EQ(TreeOf(HKEY_LOCAL_MACHINE, "Software\\Src"), before);

  // Merging into a key that holds values: same names are replaced, others stay, sub-keys are not copied.
  Put(HKEY_CURRENT_USER, "Software\\Dst", "LastHostIdx", 9);
  Put(HKEY_CURRENT_USER, "Software\\Dst", "Mine", 1);
  copier.SetKeys(HKEY_LOCAL_MACHINE, "Software\\Src\\Login", HKEY_CURRENT_USER, "Software\\Dst", "");
  EXPECT_TRUE(copier.MergeValues(TRUE));
  // The same copier failed just before, so an empty list shows that old failures are not carried
  // over.
  EXPECT_TRUE(copier.Failures().empty());
  const Tree merged = TreeOf(HKEY_CURRENT_USER, "Software\\Dst");
  EXPECT_EQ(merged.size(), 1u);
  // LastHostIdx changes from 9 to 3 but keeps its place in the order, and new names follow at the
  // end. The long text is over 1024 bytes, so Read shows its size, 70000 characters plus the zero.
  EXPECT_EQ(merged.at(""), "LastHostIdx=3;Mine=1;" + std::string(2000, 'n') + "=<70001>;");
  // Deleting the source also removes its Servers sub-key, which a merge does not copy.
  EXPECT_FALSE(Exists(HKEY_LOCAL_MACHINE, "Software\\Src\\Login"));
}

TEST_F(RegistryHelpersTest, WritersCreateTheDestination) {
  CRegistryKeyCopier copier;
  copier.SetKeys(HKEY_LOCAL_MACHINE, "Software\\S", HKEY_CURRENT_USER, "Software\\New\\Key", "");
  EXPECT_TRUE(copier.WriteStringValue("Path", "C:\\gox"));
  EXPECT_TRUE(copier.WriteDwordValue("Limit", 10));
  // The source key never existed: the writers use only the destination pair, and create New and
  // Key on the first write.
  EXPECT_EQ(TreeOf(HKEY_CURRENT_USER, "Software\\New\\Key")[""], "Path=\"C:\\gox\";Limit=10;");
  copier.SetKeys(HKEY_LOCAL_MACHINE, "Software\\S", HKEY_PERFORMANCE_DATA, "X", "");
  EXPECT_FALSE(copier.WriteDwordValue("Limit", 10));
}

TEST_F(RegistryHelpersTest, DeleteTreeRemovesEverythingAndAlwaysEnds) {
  MakeSource(HKEY_CURRENT_USER, "Software\\Del");
  // A null root or an empty path is refused before anything is deleted, so the tree is still there
  // afterwards.
  EXPECT_FALSE(DeleteRegistryKeyTree(nullptr, "Software\\Del"));
  EXPECT_FALSE(DeleteRegistryKeyTree(HKEY_CURRENT_USER, ""));
  EXPECT_TRUE(Exists(HKEY_CURRENT_USER, "Software\\Del"));
  EXPECT_TRUE(DeleteRegistryKeyTree(HKEY_CURRENT_USER, "Software\\Del"));
  EXPECT_FALSE(Exists(HKEY_CURRENT_USER, "Software\\Del"));
  EXPECT_FALSE(DeleteRegistryKeyTree(HKEY_CURRENT_USER, "Software\\Del")) << "nothing left to delete";

  // When the store refuses every change, the walk stops at the first key it cannot delete.
  MakeSource(HKEY_CURRENT_USER, "Software\\Stuck");
  // A directory now takes the name of the temporary file through which the store is saved, so no
  // change can be stored. The tree has to be made before this, or creating it would fail too.
  std::filesystem::create_directories(AtomicTempPath(base_ + "/config/miratholm/registry.dat"));
  EXPECT_FALSE(DeleteRegistryKeyTree(HKEY_CURRENT_USER, "Software\\Stuck"));
  EXPECT_TRUE(Exists(HKEY_CURRENT_USER, "Software\\Stuck"));
}

// An empty path stands for having no application; setting it gives the product's key.
struct ProfileHost : ICommonHost {
  CString GetUserRegistryPath() override { return path; }
  CString path;
};

TEST_F(RegistryHelpersTest, UserDwordsLiveUnderTheProductsKey) {
  ProfileHost host;
  SetCommonHost(&host);
  // The value 77 shows that a failed read leaves the caller's variable alone.
  DWORD v = 77;
  EXPECT_FALSE(WriteUserRegistryDword("DisplayStyle", 1, "Settings")) << "no application, no per-user key";
  EXPECT_FALSE(ReadUserRegistryDword("DisplayStyle", &v, "Settings"));
  host.path = "Software\\Gox\\Mirat";
  EXPECT_FALSE(ReadUserRegistryDword("DisplayStyle", &v, "Settings"));
  EXPECT_EQ(v, 77u);
  ASSERT_TRUE(WriteUserRegistryDword("DisplayStyle", 1, "Settings"));
  // Value names are matched without regard to case, while the store keeps the spelling of the
  // first write.
  ASSERT_TRUE(ReadUserRegistryDword("displaystyle", &v, "Settings"));
  EXPECT_EQ(v, 1u);
  EXPECT_EQ(TreeOf(HKEY_CURRENT_USER, "Software\\Gox\\Mirat\\Settings")[""], "DisplayStyle=1;");
  Put(HKEY_CURRENT_USER, "Software\\Gox\\Mirat\\Settings", "Text", "12");
  v = 5;
  EXPECT_FALSE(ReadUserRegistryDword("Text", &v, "Settings")) << "not a DWORD";
  EXPECT_EQ(v, 5u);
  // host is a local, so it is taken out before it goes out of scope.
  SetCommonHost(nullptr);
}

}  // namespace
