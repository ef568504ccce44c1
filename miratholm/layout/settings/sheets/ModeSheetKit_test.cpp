// The pages' list picker: a chosen list becomes the page's list in the form the page keeps it,
// a cancelled one changes nothing, and without symbol lists nothing opens; a checked list's entry
// moves with its text, data and check, and never off the list.
#include "miratholm/layout/settings/sheets/ModeSheetKit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "clientlibs/goxSymbol/CListID.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/system/CommonHost.h"
#include "platform/controls/controls.h"
#include "platform/mfc/CEdit.h"
#include "platform/mfc/afxwin.h"
#include "platform/win32/codepage.h"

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

// A named list the symbol lists do not know yet is named by its id with words that say so; any
// other list keeps the name it was given, an empty one too.
TEST(ShownListName, AListTheSymbolListsDoNotKnowYetSaysSo) {
  CString missing;
  missing.Format(36118, "W1");
  const struct {
    int type;
    const char* id;
    const char* name;
    CString shown;
  } cases[] = {{1, "W1", "Mine", "Mine"}, {1, "W1", "", missing}, {2, "W1", "", missing}, {6, "W1", "", missing},
               {0, "", "", ""}, {4, "W1", "", ""}, {1, "", "", ""}};
  for (const auto& c : cases) {
    CListID list;
    list.SetData(c.type, c.id, FALSE);
    EXPECT_EQ(c.shown, ShownListName(c.name, list)) << c.type << " " << c.id;
  }
}

TEST(SymbolBox, ATextThatNamesNoSymbolIsToldAndKeptAndABlankOneIsNot) {
  CWnd page;
  ASSERT_TRUE(page.CreateEx(0, AfxRegisterWndClass(0), "", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 100), nullptr, 0));
  CEdit edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 120, 20), &page, 1121));
  struct Messages : ICommonHost {
    std::vector<CString> shown;
    int AppMessageBoxText(CWnd*, LPCSTR text, UINT) override {
      shown.push_back(text);
      return IDOK;
    }
  } messages;
  ICommonHost* before = GetCommonHost();
  SetCommonHost(&messages);
  CString told;
  told.Format(39121, "ZZZZ");
  const struct {
    const char* typed;
    std::vector<CString> shown;
  } cases[] = {{" ZZZZ ", {told}}, {"   ", {}}};
  for (const auto& c : cases) {
    messages.shown.clear();
    edit.SetWindowText(c.typed);
    CString id = "2330.TW", text = "2330 TSMC", inBox;
    EXPECT_FALSE(ResolveSymbolBox(&page, c.typed, edit, id, text)) << c.typed;
    edit.GetWindowText(inBox);
    EXPECT_EQ(inBox, c.typed);
    EXPECT_EQ(id, "2330.TW");
    EXPECT_EQ(text, "2330 TSMC");
    EXPECT_EQ(messages.shown, c.shown) << c.typed;
  }
  SetCommonHost(before);
  page.DestroyWindow();
}

TEST(CheckListEdit, AnEntryMovesWithItsDataAndCheckAndADeletedOnesPlaceIsTaken) {
  ControlsRegisterClasses();
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "parent", WS_POPUP, CRect(0, 0, 300, 300), nullptr, 0));
  CCheckListBox list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, CRect(0, 0, 200, 100), &parent, 1));
  auto contents = [&] {
    std::string s;
    for (int i = 0; i < list.GetCount(); ++i) {
      CString text;
      list.GetText(i, text);
      s += std::string(text) + "/" + std::to_string(list.GetItemData(i)) + (list.GetCheck(i) ? "+ " : " ");
    }
    return s + "@" + std::to_string(list.GetCurSel());
  };
  const struct {
    int at;
    bool up;
    int result;
    const char* after;
  } cases[] = {
      {1, true, 0, "B/2+ A/1 C/3 @0"},  {1, false, 2, "A/1 C/3 B/2+ @2"}, {0, true, LB_ERR, "A/1 B/2+ C/3 @-1"},
      {2, false, LB_ERR, "A/1 B/2+ C/3 @-1"}, {LB_ERR, false, LB_ERR, "A/1 B/2+ C/3 @-1"},
  };
  for (const auto& c : cases) {
    list.ResetContent();
    for (const char* text : {"A", "B", "C"}) list.SetItemData(list.AddString(text), static_cast<DWORD_PTR>(text[0] - 'A' + 1));
    list.SetCheck(1, 1);
    EXPECT_EQ(MoveCheckListEntry(list, c.at, c.up), c.result) << c.at << " " << c.up;
    EXPECT_EQ(contents(), c.after) << c.at << " " << c.up;
  }
  // A deleted entry's place goes to the next one, or the one before at the end.
  const struct {
    int at;
    int next;
    const char* after;
  } deletes[] = {{0, 0, "B/2+ C/3 @0"}, {1, 1, "A/1 C/3 @1"}, {2, 1, "A/1 B/2+ @1"}};
  for (const auto& c : deletes) {
    list.ResetContent();
    for (const char* text : {"A", "B", "C"}) list.SetItemData(list.AddString(text), static_cast<DWORD_PTR>(text[0] - 'A' + 1));
    list.SetCheck(1, 1);
    EXPECT_EQ(DeleteListEntry(list, c.at), c.next) << c.at;
    EXPECT_EQ(contents(), c.after) << c.at;
  }
  list.ResetContent();
  list.AddString("A");
  list.SetCurSel(0);
  EXPECT_EQ(DeleteListEntry(list, 0), LB_ERR);
  EXPECT_EQ(contents(), "@-1");
  list.DestroyWindow();
  parent.DestroyWindow();
}

// The face boxes list the families this machine has and show for a setting the family that
// draws it: a Windows face that another family stands in for shows that family, an unknown face
// the family that draws the fallback.
TEST(FontFaceBoxes, ShowTheFamilyDrawnNotAFaceTheMachineLacks) {
  ControlsRegisterClasses();
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "parent", WS_POPUP, CRect(0, 0, 300, 300), nullptr, 0));
  CComboBox text, digits;
  ASSERT_TRUE(text.Create(WS_CHILD | CBS_DROPDOWNLIST | CBS_HASSTRINGS, CRect(0, 0, 200, 200), &parent, 1));
  ASSERT_TRUE(digits.Create(WS_CHILD | CBS_DROPDOWNLIST | CBS_HASSTRINGS, CRect(0, 0, 200, 200), &parent, 2));
  FillFontFaceCombos({&text, &digits});
  ASSERT_GT(text.GetCount(), 0);
  EXPECT_EQ(text.GetCount(), digits.GetCount());
  for (int i = 0; i < text.GetCount(); ++i) {
    CString face;
    text.GetLBText(i, face);
    EXPECT_EQ(CFontMgr2::DrawnFace(face), face) << "a face the machine lacks is listed: " << std::string(face);
  }
  const CString jhengHei = ACP("微軟正黑體");
  const struct {
    const char* face;
    const char* fallback;
    CString shown;
  } cases[] = {{"Arial", "", CFontMgr2::DrawnFace("Arial")},
               {jhengHei, "", CFontMgr2::DrawnFace(jhengHei)},
               {"No Such Face", "Arial", CFontMgr2::DrawnFace("Arial")}};
  for (const auto& c : cases) {
    SelectFaceOr(text, c.face, c.fallback);
    EXPECT_EQ(SelectedComboText(text), c.shown) << c.face;
    // Left as shown, a face the machine knows keeps its name in the settings; an unknown one
    // becomes the family shown.
    EXPECT_EQ(CommittedFace(text, c.face), std::strcmp(c.face, "No Such Face") == 0 ? c.shown : CString(c.face)) << c.face;
  }
  // A face the user picks is the one committed.
  const int other = text.FindStringExact(-1, CFontMgr2::DrawnFace(jhengHei)) == 0 ? 1 : 0;
  text.SetCurSel(other);
  CString picked;
  text.GetLBText(other, picked);
  EXPECT_EQ(CommittedFace(text, jhengHei), picked);
  parent.DestroyWindow();
}

}  // namespace
