// The derivatives list's symbols from the quote service's relations: the entry coded "1" (in any
// case) names them in its last text, empty pieces dropped; of several such entries the last one
// read counts; other entries and missing ones name none.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "miratholm/tick/rank/CTickSymbolListWnd.h"
#include "platform/mfc/CStringArray.h"

TEST(TickDerivedList, TheRelationsEntryCodedOneNamesTheDerivatives) {
  using Entries = std::vector<std::vector<const char*>>;
  struct Case {
    Entries entries;
    std::vector<std::string> want;
  } cases[] = {
      {{{"1", "03001P.TW,CDF*1.TF"}}, {"03001P.TW", "CDF*1.TF"}},
      {{{"2", "2330.TW"}, {"1", "x", ",A.TW,,B.TW,"}}, {"A.TW", "B.TW"}},
      {{{"1", "A.TW"}, {"1", "B.TW"}}, {"B.TW"}},
      {{{"1", "A.TW"}, {"3", "C.TW"}}, {"A.TW"}},
      {{{"2", "2330.TW"}}, {}},
      {{{"1"}}, {}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::unique_ptr<CStringArray>> held;
    std::vector<const CStringArray*> entries;
    for (const auto& texts : c.entries) {
      held.push_back(std::make_unique<CStringArray>());
      for (const char* t : texts) held.back()->Add(CString(t));
      entries.push_back(held.back().get());
    }
    entries.push_back(nullptr);  // a missing entry names nothing
    EXPECT_EQ(c.want, CTickDerivedWnd::DerivativesOf(entries)) << c.entries.size();
  }
}
