/*
 * Checks the INI profile calls against one small sample file that is made afresh for each test.
 * Reads go through a helper that returns the reported number of bytes; writes are checked both by
 * reading back and by comparing the bytes on disk. The cases cover lookup rules, buffer
 * truncation, edits that keep the rest of the file, and refused input. Steps within a test build
 * on each other, so their order matters.
 */
#include "platform/win32/profile.h"

#include <dirent.h>

#include "platform/win32/kernel_testutil.h"

namespace gox::test {
namespace {

class Profile : public KernelTest {
 protected:
  // The sample holds a repeated section in another case, padded names, an empty value and a key
  // without '='; the expected texts below depend on its exact order and blanks.
  void SetUp() override {
    KernelTest::SetUp();
    MakeFile("gox.ini", std::string("; settings\r\n[App]\r\n  Lang = 1 \r\nName=\"Quoted Value\"  \r\nEmpty=\r\n"
                                    "Big5=") + ACP("許功蓋") + "\r\nNeg=-42x\r\nNoEquals\r\n\r\n[app]\r\nLang=2\r\n[ Other ]\r\nk=v\r\n");
  }
  // size must not exceed 256, the real length of buf. The string is built from the returned
  // length, so a wrong count shows up as a wrong value.
  std::string Get(const char* sec, const char* key, const char* def = "dflt", DWORD size = 256, DWORD* ret = nullptr,
                  const char* file = "gox.ini") {
    char buf[256];
    memset(buf, 'X', sizeof buf);
    DWORD n = GetPrivateProfileStringA(sec, key, def, buf, size, file);
    if (ret) *ret = n;
    return std::string(buf, n);
  }
};

TEST_F(Profile, ReadsFollowWindowsRules) {
  struct Case {
    const char* section;
    const char* key;
    const char* def;
    std::string value;
  } cases[] = {
      {"App", "Lang", "", "1"},            // blanks trimmed
      {"APP", "lang", "", "1"},            // case ignored; the first of two same sections wins
      {"App", "Name", "", "Quoted Value"},  // one pair of quotes stripped
      {"App", "Empty", "dflt", ""},        // present and empty is not missing
      {"App", "Big5", "", ACP("許功蓋")},  // bytes pass through
      {"App", "NoEquals", "dflt", ""},
      {"App", "Missing", "dflt  ", "dflt"},  // the default loses its trailing blanks
      {"Other", "K", "", "v"},               // "[ Other ]" is the section "Other"
      {"None", "k", nullptr, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Get(c.section, c.key, c.def), c.value) << c.section << "/" << c.key;
  // A file that does not exist parses as one without sections, so the default comes back.
  EXPECT_EQ(Get("App", "Lang", "dflt", 256, nullptr, "missing.ini"), "dflt");
  EXPECT_EQ(GetPrivateProfileIntA("App", "Lang", 9, "gox.ini"), 1u);
  // Parsing stops at the x, and the unsigned result has to be cast back to int to compare with
  // -42.
  EXPECT_EQ(int(GetPrivateProfileIntA("App", "Neg", 9, "gox.ini")), -42);
  EXPECT_EQ(int(GetPrivateProfileIntA("App", "Missing", -1, "gox.ini")), -1);
  // The key is present but has no leading digits, so the result is 0 and not the default 9.
  EXPECT_EQ(GetPrivateProfileIntA("App", "Name", 9, "gox.ini"), 0u);
  EXPECT_EQ(GetPrivateProfileIntA("App", "Lang", 9, "C:\\GOX.INI"), 1u);  // same file by path
}

TEST_F(Profile, TruncationAndListsUseWin32Lengths) {
  DWORD n;
  EXPECT_EQ(Get("App", "Name", "", 5, &n), "Quot");
  EXPECT_EQ(n, 4u);
  std::string big5 = Get("App", "Big5", "", 4, &n);  // three bytes fit, but not half a character
  // The value has six bytes; a buffer of 4 leaves room for 3, stepping by whole characters
  // overshoots to 4, and the cut drops back to 2.
  EXPECT_EQ(big5, ACP("許"));
  char buf[64];
  n = GetPrivateProfileStringA(nullptr, nullptr, nullptr, buf, sizeof buf, "gox.ini");
  // The length counts the zero after each name (4 + 6 = 10) but not the one that closes the list.
  EXPECT_EQ(std::string(buf, n), std::string("App\0Other\0", 10));
  EXPECT_EQ(buf[n], 0);
  n = GetPrivateProfileStringA("Other", nullptr, nullptr, buf, sizeof buf, "gox.ini");
  EXPECT_EQ(std::string(buf, n), std::string("k\0", 2));
  n = GetPrivateProfileStringA(nullptr, nullptr, nullptr, buf, 6, "gox.ini");  // "App\0Ot" cut
  EXPECT_EQ(n, 4u);
  EXPECT_EQ(std::string(buf, 6), std::string("App\0\0\0", 6));
  n = GetPrivateProfileSectionA("Other", buf, sizeof buf, "gox.ini");
  EXPECT_EQ(std::string(buf, n), std::string("k=v\0", 4));
  n = GetPrivateProfileSectionNamesA(buf, sizeof buf, "missing.ini");
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(buf[0], 0);
  // An empty list still gets both of its zeros.
  EXPECT_EQ(buf[1], 0);
}

TEST_F(Profile, WritesKeepTheFileAndAreAtomic) {
  ASSERT_TRUE(WritePrivateProfileStringA("App", "Lang", "3", "gox.ini"));
  // A new key goes after the section's last key, ahead of the blank line that follows it.
  ASSERT_TRUE(WritePrivateProfileStringA("app", "NewKey", ACP("值"), "gox.ini"));
  ASSERT_TRUE(WritePrivateProfileStringA("Fresh", "a", "1", "gox.ini"));
  ASSERT_TRUE(WritePrivateProfileStringA("App", "Empty", nullptr, "gox.ini"));  // delete a key
  ASSERT_TRUE(WritePrivateProfileStringA("Other", nullptr, nullptr, "gox.ini"));  // delete a section
  EXPECT_EQ(Get("App", "Lang"), "3");
  EXPECT_EQ(Get("App", "NewKey"), ACP("值"));
  EXPECT_EQ(Get("Fresh", "A"), "1");
  EXPECT_EQ(Get("App", "Empty"), "dflt");
  EXPECT_EQ(Get("Other", "k"), "dflt");
  std::string text = ReadPosix(root_ + "/gox.ini");
  EXPECT_EQ(text.find("; settings\r\n[App]\r\nLang=3\r\n"), 0u) << text;  // comment and order kept
  EXPECT_NE(text.find(std::string("Big5=") + ACP("許功蓋") + "\r\nNeg=-42x\r\nNoEquals\r\nNewKey="), std::string::npos)
      << text;
  EXPECT_NE(text.find("[Fresh]\r\na=1\r\n"), std::string::npos) << text;
  // Nothing but the file itself is left in the folder.
  int files = 0;
  DIR* d = opendir(root_.c_str());
  while (dirent* e = readdir(d)) files += e->d_name[0] != '.';
  closedir(d);
  // Holds only before new.ini is created below.
  EXPECT_EQ(files, 1);

  ASSERT_TRUE(WritePrivateProfileStringA("S", "k", "v", "C:\\Sub\\..\\new.ini"));
  EXPECT_EQ(ReadPosix(root_ + "/new.ini"), "[S]\r\nk=v\r\n");
  // The literal's own terminator supplies the second zero that ends the list.
  EXPECT_TRUE(WritePrivateProfileSectionA("S", "x=1\0y=2\0", "new.ini"));
  EXPECT_EQ(ReadPosix(root_ + "/new.ini"), "[S]\r\nx=1\r\ny=2\r\n");
}

TEST_F(Profile, TextThatWouldRewriteTheFileIsRefused) {
  struct Case {
    const char* section;
    const char* key;
    const char* value;
  } cases[] = {
      {"App", "Lang", "1\r\n[Evil]\r\nk=v"},
      {"App", "a=b", "1"},
      {"A]pp", "k", "1"},
      {"App", "[x", "1"},
      {"App", "", "1"},
  };
  for (const Case& c : cases) {
    // Cleared so that the code checked below must come from this call.
    SetLastError(0);
    EXPECT_FALSE(WritePrivateProfileStringA(c.section, c.key, c.value, "gox.ini")) << c.key;
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  }
  EXPECT_EQ(Get("Evil", "k"), "dflt");
  SetLastError(0);
  // These arguments are valid; the save fails because the target folder is missing.
  EXPECT_FALSE(WritePrivateProfileStringA("S", "k", "v", "C:\\nofolder\\x.ini"));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

}  // namespace
}  // namespace gox::test
