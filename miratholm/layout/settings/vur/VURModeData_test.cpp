#include "miratholm/layout/settings/vur/VURModeData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "miratholm/layout/settings/ModeDataTestKit.h"
#include "miratholm/layout/settings/vur/TriggerSources.h"
#include "platform/win32/codepage.h"

namespace {

// The list numbers, then the message and the field flags.
std::string Lists(const VURModeData& d) {
  std::string s = std::to_string(d.GetStockList()) + " " + std::to_string(d.GetTitleList()) + " |";
  for (int i = 0; i < VURModeData::kMsgFlags; ++i) s += std::to_string(d.GetShowMsg(i));
  s += "|";
  for (int i = 0; i < VURModeData::kFieldFlags; ++i) s += std::to_string(d.GetShowField(i));
  return s;
}

std::string Fields(VURModeData& d) {
  std::string s;
  for (int v : {d.GetShowTitle(), d.GetLockSymbol(), d.GetColumn(), d.GetUIType(), d.GetType(), d.GetMarqueeData(),
                d.GetSortField(), d.GetNameField(), d.GetShowHeader(), d.GetShowUpDownSymbol(),
                d.GetShowSymbolIDField(), d.GetShowSymbolnNameField(), d.GetFilterProd()}) {
    s += std::to_string(v) + " ";
  }
  return s + "|" + d.GetListID(TRUE)->ToString().GetString() + "|" + ModeListText(*d.GetSelectField()) + "|" +
         ModeListText(*d.GetCheckField()) + "|" + ModeListText(*d.GetAlertSelectField()) + "|" +
         ModeListText(*d.GetAlertCheckField()) + "|" + ModeFontText(d) + "|" + Lists(d);
}

TEST(VURModeData, DefaultsRoundTripAndEveryFieldCopiesWithoutTheFlags) {
  VURModeData fresh;
  EXPECT_EQ(0u, Fields(fresh).find("1 0 1 1 1 3 0 0 1 1 1 1 0 |0,|2,3,4,5,6,7,8,9,11,|2,3,4,5,6,7,8,9,11,|"
                                     "2,3,4,6,-1,-8,-3,|2,3,4,6,-1,-8,-3,|"))
      << Fields(fresh);
  EXPECT_EQ("0 0 |111|111111111111111111111", Lists(fresh));
  VURModeData every;
  every.SetStockList(3);
  every.SetTitleList(7);
  every.SetStockList(-1);  // ignored
  every.SetShowMsg(1, 0);
  every.SetShowMsg(3, 0);  // outside: ignored
  every.SetShowField(0, 0);
  every.SetShowField(20, 0);
  every.SetShowField(21, 0);
  EXPECT_EQ("3 7 |101|011111111111111111110", Lists(every));
  EXPECT_EQ(0, every.GetShowField(21));
  every.SetShowTitle(0);
  every.SetLockSymbol(1);
  every.SetColumn(4);
  every.SetUIType(0);
  every.SetType(2);
  EXPECT_EQ(3, every.SetMarqueeData(6));
  every.SetSortField(1);
  every.SetNameField(3);
  every.SetShowHeader(0);
  every.SetShowUpDownSymbol(0);
  every.SetShowSymbolIDField(0);
  every.SetShowSymbolnNameField(0);
  every.SetFilterProd(1);
  CListID list(1, "U07");
  every.SetListID(&list);
  CStringArray v;
  FillModeList(v, {"11", "2"});
  every.SetSelectField(v);
  FillModeList(v, {"2"});
  every.SetCheckField(v);
  FillModeList(v, {"-9", "5"});
  every.SetAlertSelectField(v);
  FillModeList(v, {});
  every.SetAlertCheckField(v);
  every.SetFontSize(14);
  every.SetTextFontFace(ACP("新細明體"));
  every.SetDigitFontFace("Arial");
  every.m_nUseUserFont = 1;
  every.SetInitialized(1);
  EXPECT_TRUE(every.IsSymbolLocked());
  for (VURModeData* written : {&fresh, &every}) {
    VURModeData read;
    read.SetColumn(5);
    RoundTripMode(*written, read);
    EXPECT_EQ(Fields(read), Fields(*written));
  }
  VURModeData copy;
  copy.m_nUseUserList = 1;
  copy.SetInitialized(1);
  copy.CopyFrom(every);
  EXPECT_EQ(0, copy.m_nUseUserFont);  // the flag words stay the target's
  EXPECT_EQ(1, copy.m_nUseUserList);
  EXPECT_EQ(1, copy.IsInitialized());
  copy.m_nUseUserFont = 1;
  EXPECT_EQ(Fields(copy), Fields(every));
  every.GetSelectField()->Add("7");
  EXPECT_EQ("11,2,", ModeListText(*copy.GetSelectField()));
  copy.CopyFrom(copy);
  EXPECT_EQ("11,2,", ModeListText(*copy.GetSelectField()));
  EXPECT_TRUE(copy.AcceptsUIType(1));
  EXPECT_FALSE(copy.AcceptsUIType(0));
}

TEST(VURModeData, UnreadableKeysKeepTheirDefaults) {
  VURModeData read;
  read.SetColumn(5);
  LoadModeXml("<Mode Index='5' Column='x' UIType='0' SelectField='' ListID='1,U09'/>", read);
  EXPECT_EQ(1, read.GetColumn());
  EXPECT_EQ(0, read.GetUIType());
  EXPECT_EQ("1,U09", std::string(read.GetListID(TRUE)->ToString().GetString()));
  // The unreadable selectable fields take every field and special column; the alert's lists
  // missing take them as read, before the pane's own lists drop the special columns.
  EXPECT_EQ("2,3,4,5,6,7,8,9,11,", ModeListText(*read.GetSelectField()));
  EXPECT_EQ("2,3,4,5,6,7,8,9,11,-1,-2,-3,-4,-5,-6,-7,-8,-9,", ModeListText(*read.GetAlertCheckField()));
}

// What a stored set gives: the view kind, the ticker's speed, the lists by the ones read before
// them, and the counts that cannot be negative.
TEST(VURModeData, LoadRulesOfTheViewTheTickerAndTheFieldLists) {
  const struct {
    const char* xml;
    int uiType, speed, stockList;
    const char *select, *check, *alertSelect, *alertCheck;
  } cases[] = {
      {"<Mode Index='5'/>", 1, 4, 0, "2,3,4,5,6,7,8,9,11,", "2,3,4,5,6,7,8,9,11,",
       "2,3,4,5,6,7,8,9,11,-1,-2,-3,-4,-5,-6,-7,-8,-9,", "2,3,4,5,6,7,8,9,11,-1,-2,-3,-4,-5,-6,-7,-8,-9,"},
      {"<Mode Index='5' UIType='2' MarqueeData='9' StockList='-4' SelectField='3,2,-1,5'/>", 0, 3, 0, "2,5,", "2,5,",
       "2,-1,5,", "2,-1,5,"},
      {"<Mode Index='5' UIType='0' MarqueeData='6' StockList='2' SelectField='1,3' CheckField='2,3,-2' AlertSelectField='1,-3'/>",
       0, 6, 2, "3,", "3,", "-3,", "-3,"},
  };
  for (const auto& c : cases) {
    VURModeData read;
    LoadModeXml(c.xml, read);
    EXPECT_EQ(read.GetUIType(), c.uiType) << c.xml;
    EXPECT_EQ(read.GetMarqueeData(), c.speed) << c.xml;
    EXPECT_EQ(read.GetStockList(), c.stockList) << c.xml;
    EXPECT_EQ(ModeListText(*read.GetSelectField()), c.select) << c.xml;
    EXPECT_EQ(ModeListText(*read.GetCheckField()), c.check) << c.xml;
    EXPECT_EQ(ModeListText(*read.GetAlertSelectField()), c.alertSelect) << c.xml;
    EXPECT_EQ(ModeListText(*read.GetAlertCheckField()), c.alertCheck) << c.xml;
  }
  // The list view and cleared filters are not written.
  VURModeData list;
  const std::string saved = SaveModeXml(list).GetString();
  EXPECT_EQ(saved.find("UIType"), std::string::npos) << saved;
  EXPECT_EQ(saved.find("FilterProd"), std::string::npos) << saved;
  list.SetUIType(0);
  list.SetFilterProd(1);
  const std::string grid = SaveModeXml(list).GetString();
  for (const char* attr : {"UIType", "FilterProd"}) {
    const std::string value = attr == std::string("UIType") ? "0" : "1";
    const bool written = grid.find(std::string(attr) + "=\"" + value + "\"") != std::string::npos ||
                         grid.find(std::string(attr) + "='" + value + "'") != std::string::npos;
    EXPECT_TRUE(written) << attr << " in " << grid;
  }
}

// An alert column outside -9 .. 11, or no number at all, is dropped as it loads.
TEST(VURModeData, AlertColumnsOutsideTheKnownCodesAreDropped) {
  VURModeData read;
  LoadModeXml("<Mode Index='5' AlertCheckField='8,2,abc,12,-10,-9,11,3x,5' AlertSelectField='3,99999999999,0,-1'/>", read);
  EXPECT_EQ("2,-9,11,5,", ModeListText(*read.GetAlertCheckField()));
  EXPECT_EQ("0,-1,", ModeListText(*read.GetAlertSelectField()));
}

std::string StoredSources(VURModeData& d) {
  const std::string xml = SaveModeXml(d).GetString();
  const size_t at = xml.find("TriggerSource=");
  if (at == std::string::npos) return "missing";
  const size_t open = at + 15;
  return xml.substr(open, xml.find(xml[open - 1], open) - open);
}

// The configured trigger sources are read as numbers and stored joined by commas; the active ones
// are those available at the reading. Nothing stored keeps the sources, nothing readable gives both.
TEST(VURModeData, TriggerSourcesLoadAsConfiguredAndActive) {
  struct {
    const char* stored;
    bool zeroAvailable;
    const char* configured;
    std::vector<int> active;
  } cases[] = {{nullptr, true, "0,1", {0, 1}}, {"", true, "0,1", {0, 1}},     {",,", true, "0,1", {0, 1}},
               {"1", true, "1", {1}},          {"1,0", true, "1,0", {1, 0}},  {"1,,7", true, "1,7", {1}},
               {"1", false, "1", {1}},         {"0", false, "0", {}},         {nullptr, false, "0,1", {1}}};
  for (const auto& c : cases) {
    SetTriggerSourceZeroCheck([&c] { return c.zeroAvailable; });
    VURModeData read;
    const std::string attr = c.stored ? std::string(" TriggerSource='") + c.stored + "'" : "";
    LoadModeXml(("<Mode Index='5'" + attr + "/>").c_str(), read);
    std::vector<int> got;
    read.GetActiveTriggerSources(got);
    EXPECT_EQ(got, c.active) << (c.stored ? c.stored : "none") << " " << c.zeroAvailable;
    EXPECT_EQ(StoredSources(read), c.configured) << (c.stored ? c.stored : "none") << " " << c.zeroAvailable;
  }
  // Settings made before the login's rights show source 0 once the rights allow it.
  bool zero = false;
  SetTriggerSourceZeroCheck([&zero] { return zero; });
  VURModeData early;
  VURModeData copy;
  copy.CopyFrom(&early);
  zero = true;
  std::vector<int> got;
  copy.GetActiveTriggerSources(got);
  EXPECT_EQ(got, (std::vector<int>{0, 1}));
  SetTriggerSourceZeroCheck(nullptr);
  EXPECT_FALSE(IsTriggerSourceAvailable(2));
  EXPECT_TRUE(GetTriggerSourceName(2).IsEmpty());
  EXPECT_FALSE(GetTriggerSourceName(0).IsEmpty());
}

// A choice changes only the sources it could offer: one unavailable now stays configured.
TEST(VURModeData, ChoosingTriggerSourcesKeepsTheUnavailableOnesConfigured) {
  struct {
    bool zeroAvailable;
    std::vector<int> chosen;
    const char* configured;
    std::vector<int> active;
  } cases[] = {{true, {1}, "1", {1}},      {true, {0, 1}, "0,1", {0, 1}}, {false, {1}, "0,1", {1}},
               {false, {0, 1}, "0,1", {0, 1}}};
  for (const auto& c : cases) {
    SetTriggerSourceZeroCheck([&c] { return c.zeroAvailable; });
    VURModeData d;
    d.SetTriggerSources(c.chosen);
    std::vector<int> got;
    d.GetActiveTriggerSources(got);
    EXPECT_EQ(got, c.active) << c.zeroAvailable << " " << c.chosen.size();
    EXPECT_EQ(StoredSources(d), c.configured) << c.zeroAvailable << " " << c.chosen.size();
    VURModeData copy;
    copy.CopyFrom(d);
    copy.GetActiveTriggerSources(got);
    EXPECT_EQ(got, c.active);
  }
  SetTriggerSourceZeroCheck(nullptr);
  // Dropping a source that was active leaves it out; choosing it again brings it back.
  VURModeData d;
  d.SetTriggerSources({1});
  d.SetTriggerSources({0, 1});
  EXPECT_EQ(StoredSources(d), "0,1");
}

// Only settings in use write their font and list; the keep-my flags only when set. A reset
// takes the font and the empty user list and keeps the rest.
TEST(VURModeData, FontListAndFlagsAreWrittenOnlyWhenInUseAndResetKeepsTheRest) {
  VURModeData d;
  d.SetFontSize(14);
  CListID list(4, "");
  d.SetListID(&list);
  std::string xml = SaveModeXml(d).GetString();
  for (const char* key : {"FontSize", "ListID", "UseUserFont", "UseUserList", "UseUserSymbol"})
    EXPECT_EQ(xml.find(key), std::string::npos) << key << " in " << xml;
  d.SetInitialized(1);
  d.m_nUseUserList = 1;
  xml = SaveModeXml(d).GetString();
  for (const char* key : {"FontSize", "ListID", "UseUserList"})
    EXPECT_NE(xml.find(key), std::string::npos) << key << " in " << xml;
  EXPECT_EQ(xml.find("UseUserFont"), std::string::npos) << xml;
  d.SetColumn(4);
  d.ResetSharedSettings();
  EXPECT_EQ(0, d.GetFontSize());
  EXPECT_EQ("4,", std::string(d.GetListID(FALSE)->ToString().GetString()));  // kept: the tab's own
  d.m_nUseUserList = 0;
  d.ResetSharedSettings();
  EXPECT_EQ(LISTID_USER, d.GetListID(FALSE)->GetType());
  d.SetListID(&list);
  d.ResetToDefaults();
  EXPECT_EQ(LISTID_USER, d.GetListID(FALSE)->GetType());
  EXPECT_EQ(4, d.GetColumn());
}

// Widths: one slot a column from the start, the padding on request, a new count starts over;
// the symbol lives in memory only and an unlinked one goes; keeping the list keeps a chosen one.
TEST(VURModeData, ColumnWidthsSymbolAndKeptList) {
  VURModeData d;
  EXPECT_EQ(VURModeData::kFieldFlags, d.GetColumnWidths()->GetSize());
  d.SetColumnWidth(3, 40, TRUE);
  d.SetColumnWidth(4, 40, FALSE);
  d.SetColumnWidth(21, 40, FALSE);  // outside: ignored
  EXPECT_EQ(46u, d.GetColumnWidths()->GetAt(3));
  EXPECT_EQ(40u, d.GetColumnWidths()->GetAt(4));
  d.ResizeColumnWidths(VURModeData::kFieldFlags);  // same count: kept
  EXPECT_EQ(46u, d.GetColumnWidths()->GetAt(3));
  d.ResizeColumnWidths(5);
  EXPECT_EQ("0,0,0,0,0,", ModeListText(*d.GetColumnWidths()));
  d.ResizeColumnWidths(0);
  d.SetColumnWidth(0, 10, FALSE);  // nothing stored while empty
  EXPECT_EQ(0, d.GetColumnWidths()->GetSize());

  CString symbol = "x";
  EXPECT_FALSE(d.GetSymbolID(&symbol));
  EXPECT_TRUE(symbol.IsEmpty());
  EXPECT_FALSE(d.QueryPaneOption());

  struct Case {
    int listType, useUserList;
    int wantType, wantUseUserList;
  };
  for (const Case& c : {Case{4, 0, 4, 1}, Case{LISTID_USER, 0, LISTID_USER, 0}, Case{6, 1, 6, 1}}) {
    VURModeData k;
    k.SetFontSize(14);
    CListID list(c.listType, "ab");
    k.SetListID(&list);
    k.m_nUseUserList = c.useUserList;
    k.ResetSharedSettingsKeepList();
    EXPECT_EQ(0, k.GetFontSize()) << c.listType;
    EXPECT_EQ(c.wantType, k.GetListID(FALSE)->GetType()) << c.listType;
    EXPECT_EQ(c.wantUseUserList, k.m_nUseUserList) << c.listType;
    if (c.listType == LISTID_USER) {
      EXPECT_EQ(CString(""), k.GetListID(FALSE)->GetID());
    }
  }
}

}  // namespace
