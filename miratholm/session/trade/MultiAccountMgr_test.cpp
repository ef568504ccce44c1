// The multi-account file: UIDs with their passwords, accounts and certificate and the default
// accounts, protected for the user with an integrity hash over the file's name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "clientlibs/goxUtil/CEncryptEngine.h"
#include "miratholm/session/StoredValue.h"
#include "miratholm/session/trade/MultiAccountMgr.h"
#include "miratholm/session/trade/TradeValues.h"
#include "platform/win32/pathmap.h"

namespace {

std::string Folder() {
  const std::string f = GetDataRoot() + "/USER/demo";
  std::filesystem::create_directories(f);
  return f;
}

std::string Slurp(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(MultiAccountMgr, UidsAndDefaultsComeBackFromTheProtectedFile) {
  const std::string folder = Folder();
  CMultiAccountMgr m;
  EXPECT_FALSE(m.Load(folder.c_str(), "C01")) << "no file yet";
  CAccountUIDItem* a = m.AddUIDItem("C01", "demo1234");
  ASSERT_NE(a, nullptr);
  a->AddAccount("B01-D0001", 1);
  a->AddAccount("B01-D0002", 0);
  a->Cert().strKeyPath = "/keys/c01.pfx";
  a->Cert().strPassword = "pin-9";
  EXPECT_EQ(m.AddUIDItem("c01", ""), a) << "the same UID, its password kept";
  m.AddUIDItem("it's", "pw'2");
  m.SetDefaultAccount("1", "B01-D0001");
  ASSERT_TRUE(m.Save());
  const std::string stored = Slurp(m.GetProtectedPath().GetString());
  // The record's own text is nowhere in the file, while the file decodes to it. (The bare UID,
  // three characters, may stand in any encoding by chance; its attribute cannot.)
  for (const char* secret : {"demo1234", "ID='C01'", "pin-9", "B01-D0001"})
    EXPECT_EQ(stored.find(secret), std::string::npos) << secret;
  CString plain;
  ASSERT_TRUE(DecryptWithServiceKey(CString(stored.substr(0, stored.find('\n')).c_str()), plain));
  EXPECT_NE(std::string(plain.GetString()).find("<UID ID='C01'"), std::string::npos) << plain.GetString();
  EXPECT_EQ(std::count(stored.begin(), stored.end(), '\n'), 1) << "one line";

  CMultiAccountMgr back;
  ASSERT_TRUE(back.Load(folder.c_str(), "C01"));
  EXPECT_EQ(back.GetLastError(), 0);
  ASSERT_EQ(back.GetUIDCount(), 2);
  const CAccountUIDItem* b = back.GetUIDItem(0);
  EXPECT_STREQ(b->GetPassword(), "demo1234");
  EXPECT_TRUE(b->IsAccountUsable("B01-D0001"));
  EXPECT_FALSE(b->IsAccountUsable("B01-D0002"));
  EXPECT_FALSE(b->IsAccountUsable(""));
  EXPECT_STREQ(b->Cert().strPassword, "pin-9");
  EXPECT_STREQ(back.GetUIDItem(1)->GetUID(), "it's") << "a quote does not break the file";
  EXPECT_STREQ(back.GetUIDItem(1)->GetPassword(), "pw'2");
  EXPECT_STREQ(back.GetDefaultAccount("1"), "B01-D0001");
  EXPECT_STREQ(back.GetDefaultAccount("2"), "");
  CStringArray uids;
  EXPECT_EQ(back.GetUIDList(&uids), 2);
  EXPECT_EQ(uids.GetSize(), 2);
  EXPECT_TRUE(back.DelUIDItem("IT'S"));
  EXPECT_FALSE(back.DelUIDItem("nobody"));

  // The same file under another UID's name fails the hash and is still read.
  std::filesystem::copy_file(m.GetProtectedPath().GetString(),
                             folder + "/" + std::string(CMultiAccountMgr::ProtectedFileName("C02")),
                             std::filesystem::copy_options::overwrite_existing);
  CMultiAccountMgr copied;
  ASSERT_TRUE(copied.Load(folder.c_str(), "C02"));
  EXPECT_EQ(copied.GetLastError(), CMultiAccountMgr::kErrHash);
  EXPECT_EQ(copied.GetUIDCount(), 2);
  // A UID that is no plain file name names no file.
  for (const char* bad : {"", "..", "../C01", "a/b", "a\\b"}) EXPECT_FALSE(copied.Load(folder.c_str(), bad)) << bad;
}

TEST(MultiAccountMgr, ALegacyPlainFileIsReadOnceAndNeverStaysInTheClear) {
  const std::string folder = Folder();
  const std::string plain = folder + "/C03-AccountMgr.xml";
  std::ofstream(plain) << "<?xml version='1.0' encoding='big5' ?>\n<Data>\n<UIDs>\n<UID ID='C03'>\n"
                          "<ACC ID='B01-A1' USE='1'/>\n</UID>\n</UIDs>\n<DefAcc>\n<Account Type='2' ID='F01' />\n"
                          "<Account Type='' ID='x' />\n</DefAcc>\n</Data>\n";
  CMultiAccountMgr m;
  ASSERT_TRUE(m.Load(folder.c_str(), "C03"));
  EXPECT_EQ(m.GetLastError(), CMultiAccountMgr::kErrNoInfo);
  EXPECT_FALSE(std::filesystem::exists(plain));
  ASSERT_EQ(m.GetUIDCount(), 1);
  EXPECT_STREQ(m.GetUIDItem(0)->GetPassword(), "") << "no PWD in the file";
  EXPECT_EQ(m.GetUIDItem(0)->GetStatus(), 1) << "no STATUS in the file";
  EXPECT_STREQ(m.GetDefaultAccount("2"), "F01");
  ASSERT_TRUE(m.Save());
  CMultiAccountMgr back;
  ASSERT_TRUE(back.Load(folder.c_str(), "C03"));
  EXPECT_EQ(back.GetLastError(), 0);
  // A stored text that is not this user's protected form is not read.
  std::ofstream(back.GetProtectedPath().GetString()) << EncodeBase64("<Data/>") << "\n";
  CMultiAccountMgr other;
  EXPECT_FALSE(other.Load(folder.c_str(), "C03"));
}

}  // namespace
