// A dealer's short name: cut after its fourth double-byte character, single-byte characters kept
// uncounted.
#include "miratholm/tick/DealerQuotes.h"

#include <gtest/gtest.h>


#include "platform/win32/codepage.h"

namespace {

// Goes from UTF-8 through UTF-16 to the active code page, the one IsDBCSLeadByte judges bytes by.
// A failed conversion leaves an empty text.
CString InActiveCodePage(const char* utf8) {
  WCHAR wide[64] = {};
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide, 64);
  char out[128] = {};
  if (n > 0) WideCharToMultiByte(CP_ACP, 0, wide, -1, out, sizeof(out), nullptr, nullptr);
  return CString(out);
}

}  // namespace

TEST(DealerQuoteNames, TheShortNameIsCutAfterItsFourthWideCharacter) {
  const struct {
    const char* text;
    const char* cut;
  } cases[] = {{"中華郵政公司", "中華郵政"}, {"AB中華郵政公司", "AB中華郵政"}, {"中華郵政", "中華郵政"},
               {"台銀", "台銀"},             {"River Bills", "River Bills"}, {"", ""}};
  // The cases hold only where these characters take two bytes each; under UTF-8 no lead byte would
  // be found and nothing cut.
  ASSERT_EQ(GetACP(), 950u);
  for (const auto& c : cases) EXPECT_EQ(CutAfterWideChars(InActiveCodePage(c.text), 4), InActiveCodePage(c.cut)) << c.text;
}
