// The session's instance messages in the message history: the link's source, date and address
// become the stored message's, a date that does not parse gives the present time.
#include "miratholm/app/AppNotify.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

TEST(AppNotify, InstanceMessagesAreKeptInTheHistory) {
  std::error_code ec;
  std::filesystem::remove_all(MsgRecFolder(), ec);
  CreateMsgRecFolder();
  const struct {
    const char* link;
    const char* source;
    const char* address;
    bool dated;
  } cases[] = {
      {"News,20000101-093015,https://example.com/n?a=1,2", "News", "https://example.com/n?a=1,2", true},
      {"DOzovMSG,,", "DOzovMSG", "", false},
      {"DOzovMSG", "DOzovMSG", "", false},
  };
  for (const auto& c : cases) RecordInstanceMessage("Title", "Text", c.link);
  CPtrArray loaded;
  ExchangeMsgRecFiles(TRUE, &loaded, "");
  ASSERT_EQ(loaded.GetSize(), 3);
  const COleDateTime now = COleDateTime::GetCurrentTime();
  for (INT_PTR i = 0; i < loaded.GetSize(); ++i) {
    auto* m = static_cast<MsgRecData*>(loaded.GetAt(i));
    // The dated message's file (2000/01/01) sorts first.
    const auto& c = cases[i];
    EXPECT_EQ(m->Source, CString(c.source)) << c.link;
    EXPECT_EQ(m->Link, CString(c.address)) << c.link;
    EXPECT_EQ(m->Title, CString("Title"));
    EXPECT_EQ(m->Content, CString("Text"));
    if (c.dated) EXPECT_EQ(m->Time, COleDateTime(2000, 1, 1, 9, 30, 15));
    else EXPECT_EQ(m->Time.GetDay(), now.GetDay()) << c.link;
    delete m;
  }
  std::filesystem::remove_all(MsgRecFolder(), ec);
}

}  // namespace
