// The pages' list picker: a chosen list becomes the page's list in the form the page keeps it,
// a cancelled one changes nothing, and without symbol lists nothing opens.
#include "miratholm/layout/settings/sheets/ModeSheetKit.h"

#include <gtest/gtest.h>

#include <string>

#include "clientlibs/goxSymbol/CListID.h"
#include "miratholm/common/global/IStockMgr.h"

namespace {

TEST(SymbolListPicker, AChosenListBecomesThePagesListAndACancelledOneChangesNothing) {
  const struct {
    bool choose;
    BOOL asText;
    const char* kept;
  } cases[] = {{true, FALSE, "2,3"}, {true, TRUE, "2,3"}, {false, FALSE, "1,ID_1"}, {false, TRUE, "1,ID_1"}};
  for (const auto& c : cases) {
    std::string asked;
    SetSymbolListPicker([&](CWnd*, int& type, CString& id, int flag) -> BOOL {
      asked = std::to_string(type) + "," + std::string(id) + "/" + std::to_string(flag);
      if (!c.choose) return FALSE;
      type = 2;
      id = "3";
      return TRUE;
    });
    CListID list;
    list.SetData(1, "ID_1", FALSE);
    EXPECT_EQ(PickSymbolListInto(nullptr, list, 1, c.asText) != FALSE, c.choose);
    EXPECT_EQ(asked, "1,ID_1/1");
    EXPECT_EQ(std::string(list.ToString()), c.kept) << c.choose << " " << c.asText;
  }
  // The library's own picker needs the stock manager's symbol lists.
  SetSymbolListPicker(nullptr);
  IStockMgr* saved = g_pStockMgr;
  g_pStockMgr = nullptr;
  int type = 1;
  CString id = "ID_1";
  EXPECT_FALSE(PickSymbolList(nullptr, type, id, 0));
  EXPECT_EQ(type, 1);
  g_pStockMgr = saved;
}

}  // namespace
