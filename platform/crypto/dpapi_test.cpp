#include "platform/crypto/dpapi.h"

#include "platform/crypto/dpapi_keyring.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/win32/globalmem.h"
#include "platform/win32/lasterror.h"
#include "platform/win32/setaside.h"
#include "platform/win32/tempdir_testutil.h"

namespace {

// Each test protects under its own configuration folder.
class DataProtection : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = gox::test::MakeTempDir("dpapi_test_");
    ASSERT_FALSE(dir_.empty());
    const char* old = getenv("XDG_CONFIG_HOME");
    if (old) saved_ = old, hadOld_ = true;
    setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
    DpapiUseKeyring(nullptr);  // the key file; the keyring tests bring their own keyring
  }
  void TearDown() override {
    DpapiUseKeyring(nullptr);
    if (hadOld_) setenv("XDG_CONFIG_HOME", saved_.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
    std::filesystem::remove_all(dir_);
  }
  static DATA_BLOB Blob(const std::string& s) {
    return DATA_BLOB{static_cast<DWORD>(s.size()), reinterpret_cast<BYTE*>(const_cast<char*>(s.data()))};
  }
  static std::string Text(const DATA_BLOB& b) { return std::string(reinterpret_cast<char*>(b.pbData), b.cbData); }

  std::string dir_, saved_;
  bool hadOld_ = false;
};

// A keyring of the test's own: never the user's.
class FakeKeyring : public DpapiKeyring {
 public:
  bool Lookup(const std::string& folder, std::string* secret, bool* found) override {
    if (!answers) return false;
    auto it = secrets.find(folder);
    *found = it != secrets.end();
    if (*found) *secret = it->second;
    return true;
  }
  bool Store(const std::string& folder, const std::string& secret) override {
    if (!answers || !takes) return false;
    secrets[folder] = secret;
    return true;
  }
  bool answers = true, takes = true;
  std::map<std::string, std::string> secrets;
};

}  // namespace

TEST_F(DataProtection, RoundTripWithDescriptionAndEntropy) {
  std::string secret = "trade password", salt = "salt", otherSalt = "SALT";
  DATA_BLOB in = Blob(secret), entropy = Blob(salt), out{}, back{};
  const WCHAR desc[] = u"TradePWD";
  ASSERT_TRUE(CryptProtectData(&in, desc, &entropy, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out));
  EXPECT_EQ(Text(out).find(secret), std::string::npos);  // never in the clear

  LPWSTR gotDesc = nullptr;
  ASSERT_TRUE(CryptUnprotectData(&out, &gotDesc, &entropy, nullptr, nullptr, 0, &back));
  EXPECT_EQ(Text(back), secret);
  ASSERT_NE(gotDesc, nullptr);
  EXPECT_EQ(std::u16string(gotDesc), u"TradePWD");
  LocalFree(gotDesc);
  LocalFree(back.pbData);

  // Without the entropy, or with another, it does not open.
  EXPECT_FALSE(CryptUnprotectData(&out, nullptr, nullptr, nullptr, nullptr, 0, &back));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
  DATA_BLOB other = Blob(otherSalt);
  EXPECT_FALSE(CryptUnprotectData(&out, nullptr, &other, nullptr, nullptr, 0, &back));

  // A flipped byte anywhere is caught.
  for (DWORD i = 0; i < out.cbData; i += 7) {
    out.pbData[i] ^= 1;
    EXPECT_FALSE(CryptUnprotectData(&out, nullptr, &entropy, nullptr, nullptr, 0, &back)) << i;
    out.pbData[i] ^= 1;
  }
  LocalFree(out.pbData);

  // The key file is private to the user.
  struct stat st;
  ASSERT_EQ(stat((dir_ + "/miratholm/dpapi.key").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(st.st_size, 32);
}

TEST_F(DataProtection, PlainTextIsNeverAcceptedAsProtected) {
  DATA_BLOB back{};
  std::vector<std::string> plains(4);
  plains[1] = "secret";
  plains[2].assign(64, 'x');
  plains[3].assign(44, 0);
  plains[3].replace(0, 4, "MPD1");
  for (const std::string& plain : plains) {
    DATA_BLOB in = Blob(plain);
    EXPECT_FALSE(CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, 0, &back)) << plain.size();
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
  }
}

TEST_F(DataProtection, EmptyDataAndAKeyOfAnotherUserFolder) {
  std::string empty;
  DATA_BLOB in = Blob(empty), out{}, back{};
  ASSERT_TRUE(CryptProtectData(&in, nullptr, nullptr, nullptr, nullptr, 0, &out));
  ASSERT_TRUE(CryptUnprotectData(&out, nullptr, nullptr, nullptr, nullptr, 0, &back));
  EXPECT_EQ(back.cbData, 0u);
  LocalFree(back.pbData);
  // Under another user's key (another folder) it does not open.
  std::string other = dir_ + "/other";
  setenv("XDG_CONFIG_HOME", other.c_str(), 1);
  EXPECT_FALSE(CryptUnprotectData(&out, nullptr, nullptr, nullptr, nullptr, 0, &back));
  setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
  LocalFree(out.pbData);
}

// A key file that is no key opens nothing it protected: it is set aside (kept for inspection),
// the program is told what was set aside and what it does instead, and a new key protects.
TEST_F(DataProtection, ADamagedKeyFileIsSetAsideAndSaid) {
  std::string folder = dir_ + "/miratholm";
  mkdir(folder.c_str(), 0700);
  FILE* f = fopen((folder + "/dpapi.key").c_str(), "wb");
  fputs("short", f);
  fclose(f);
  TakeSetAsideNotes();
  std::string x = "x";
  DATA_BLOB in = Blob(x), out{}, back{};
  ASSERT_TRUE(CryptProtectData(&in, nullptr, nullptr, nullptr, nullptr, 0, &out));
  ASSERT_TRUE(CryptUnprotectData(&out, nullptr, nullptr, nullptr, nullptr, 0, &back));
  EXPECT_EQ(Text(back), "x");
  LocalFree(back.pbData);
  LocalFree(out.pbData);
  struct stat st;
  ASSERT_EQ(stat((folder + "/dpapi.key").c_str(), &st), 0);
  EXPECT_EQ(st.st_size, 32) << "a new key";
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(stat((folder + "/dpapi.key.bad").c_str(), &st), 0);
  EXPECT_EQ(st.st_size, 5) << "the damaged one kept as it was";
  const std::vector<SetAsideNote> notes = TakeSetAsideNotes();
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].file, folder + "/dpapi.key");
  EXPECT_EQ(notes[0].aside, folder + "/dpapi.key.bad");
  EXPECT_NE(notes[0].instead.find("typed again"), std::string::npos);
}

// With a keyring the key lives there, not beside the registry: a copy of the configuration
// folder opens nothing. A key file found then moves into the keyring; a keyring that answers
// but takes nothing leaves the key file in charge.
TEST_F(DataProtection, TheKeyLivesInTheKeyringWhenOneAnswers) {
  const std::string keyFile = dir_ + "/miratholm/dpapi.key", folder = dir_ + "/miratholm";
  std::string secret = "quote key";
  auto protect = [&] {
    DATA_BLOB in = Blob(secret), out{};
    EXPECT_TRUE(CryptProtectData(&in, nullptr, nullptr, nullptr, nullptr, 0, &out));
    std::string blob = Text(out);
    LocalFree(out.pbData);
    return blob;
  };
  auto opens = [&](const std::string& blob) {
    DATA_BLOB in = Blob(blob), back{};
    if (!CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, 0, &back)) return false;
    const bool same = Text(back) == secret;
    LocalFree(back.pbData);
    return same;
  };
  struct stat st;

  FakeKeyring ring;
  DpapiUseKeyring(&ring);
  const std::string inRing = protect();
  EXPECT_TRUE(opens(inRing));
  EXPECT_NE(stat(keyFile.c_str(), &st), 0) << "no key file while the keyring holds the key";
  ASSERT_EQ(ring.secrets.count(folder), 1u);
  EXPECT_EQ(ring.secrets[folder].size(), 64u);
  // The configuration folder alone (another keyring, or none) does not open it.
  FakeKeyring elsewhere;
  DpapiUseKeyring(&elsewhere);
  EXPECT_FALSE(opens(inRing));
  DpapiUseKeyring(nullptr);
  EXPECT_FALSE(opens(inRing));
  std::filesystem::remove(keyFile);
  DpapiUseKeyring(nullptr);

  // A key file of a headless run moves into the keyring, and what it protected still opens.
  const std::string inFile = protect();
  ASSERT_EQ(stat(keyFile.c_str(), &st), 0);
  FakeKeyring later;
  DpapiUseKeyring(&later);
  EXPECT_TRUE(opens(inFile));
  EXPECT_NE(stat(keyFile.c_str(), &st), 0) << "the moved key file is gone";
  EXPECT_EQ(later.secrets.count(folder), 1u);
  DpapiUseKeyring(&later);  // found again in the keyring
  EXPECT_TRUE(opens(inFile));

  // A key file that differs from the keyring's still opens what it protected; new data is the
  // keyring's.
  DpapiUseKeyring(nullptr);
  const std::string underFile = protect();
  DpapiUseKeyring(&later);
  EXPECT_TRUE(opens(underFile));
  EXPECT_TRUE(opens(inFile));
  const std::string fresh = protect();
  std::filesystem::remove(keyFile);
  DpapiUseKeyring(&later);
  EXPECT_TRUE(opens(fresh));

  // Keyrings that do not answer or do not keep the key: the key file protects.
  for (bool answers : {false, true}) {
    std::filesystem::remove(keyFile);
    DpapiUseKeyring(nullptr);
    FakeKeyring refusing;
    refusing.answers = answers;
    refusing.takes = false;
    DpapiUseKeyring(&refusing);
    const std::string blob = protect();
    EXPECT_EQ(stat(keyFile.c_str(), &st), 0) << answers;
    EXPECT_TRUE(refusing.secrets.empty());
    DpapiUseKeyring(nullptr);
    EXPECT_TRUE(opens(blob)) << answers;
  }
}
