/*
 * Tests the version comparison, the version document, the forced-upgrade prompt and its watch, and
 * between them the quick-trade settings. The comparison tests build a CAppList by hand and read
 * the offers back from its items. The settings tests mostly write or parse XML text and compare
 * members; a few use a file or the user's stored settings. The two forced-upgrade tests run
 * between DisplayInit and DisplayShutdown on a headless display, one with its own session host,
 * the other sending the login's notifications itself.
 */
#include "miratholm/app/AppUpgrade.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "clientlibs/VornProxy/VornProxy.h"
#include "miratholm/session/SessionHost.h"
#include "miratholm/session/UpgradeNoticeDlg.h"
#include "platform/display/display.h"

namespace {

// Sixty-four lowercase hex digits, the length and case of a SHA-256 text as ApplyVersionDocument
// stores it.
const std::string kSha(64, 'a');

// Builds a list item that counts as installed unless told otherwise; CompareWithAnnouncements and
// ApplyVersionDocument pass over items whose available is 0.
std::unique_ptr<CAppItem> Program(int id, const char* name, const char* version, int available = 1) {
  auto item = std::make_unique<CAppItem>();
  item->m_nCommandId = id;
  item->m_strName = name;
  item->m_strKey = name;
  item->m_strVersion = version;
  item->m_nAvailable = available;
  return item;
}

TEST(Upgrade, AnnouncementsNewerOrEqualReplaceTheOffersOfInstalledPrograms) {
  CAppList list;
  list.Add(Program(1900, "Chart", "1.0.0"));
  list.Add(Program(1901, "Quote", "2.0.0"));
  list.Add(Program(1902, "Old", "3.0.0"));
  list.Add(Program(1903, "Gone", "1.0.0", 0));  // not installed: never asked
  // One case each: Chart is announced newer, Quote equal, Old older, and Gone newer but not
  // installed.
  std::map<std::string, UpgradeAnnouncement> announced = {
      {"Chart", {"1.0.1", "chart.exe", "https://h/chart.exe", ("New charts; sha256=" + kSha).c_str()}},
      {"Quote", {"2.0.0", "quote.exe", "https://h/quote.exe", ""}},
      {"Old", {"2.9.9", "old.exe", "https://h/old.exe", "older"}},
      {"Gone", {"9.0.0", "gone.exe", "https://h/gone.exe", "x"}},
  };
  // Keeps the names asked for, so the test sees both that Gone is skipped and the order of the
  // others.
  std::vector<std::string> asked;
  UpgradeCheck r = CompareWithAnnouncements(list, [&](const CString& name, UpgradeAnnouncement* a) {
    asked.push_back(static_cast<LPCSTR>(name));
    auto it = announced.find(static_cast<LPCSTR>(name));
    if (it == announced.end()) return FALSE;
    *a = it->second;
    return TRUE;
  });
  EXPECT_EQ(asked, (std::vector<std::string>{"Chart", "Quote", "Old"}));
  EXPECT_TRUE(r.announced);
  // Chart alone sets this, 1.0.1 against 1.0.0; Quote and Old leave the flag as it is.
  EXPECT_TRUE(r.newer);
  EXPECT_EQ(r.highestState, 0);
  // Old comes last in the list, so its version is reported although 3.0.0 is installed. Quote's
  // empty text adds no message.
  EXPECT_EQ(r.lastVersion, CString("2.9.9"));
  // The checksum token is no part of what the user reads.
  EXPECT_EQ(r.messages, (std::vector<CString>{"New charts", "older"}));
  const auto& items = list.Items();
  EXPECT_EQ(SetupOffer::Version(items.at(1900)->m_download), CString("1.0.1"));
  EXPECT_EQ(SetupOffer::Address(items.at(1900)->m_download), CString("https://h/chart.exe"));
  EXPECT_EQ(items.at(1900)->m_strSetupSha256, CString(kSha.c_str()));
  EXPECT_EQ(SetupOffer::Version(items.at(1901)->m_download), CString("2.0.0"));  // equal: refreshed
  EXPECT_TRUE(items.at(1901)->m_strSetupSha256.IsEmpty());
  EXPECT_TRUE(SetupOffer::Version(items.at(1902)->m_download).IsEmpty());  // older: left alone

  // Only the equal version announced: refreshed and announced, but nothing newer.
  CAppList same;
  same.Add(Program(1900, "Quote", "2.0.0"));
  UpgradeCheck s = CompareWithAnnouncements(same, [&](const CString&, UpgradeAnnouncement* a) {
    *a = announced["Quote"];
    return TRUE;
  });
  EXPECT_TRUE(s.announced);
  EXPECT_FALSE(s.newer);
}

TEST(Upgrade, VersionDocumentNeedsLanguageVersionAndAddress) {
  CAppList list;
  list.Add(Program(1900, "Chart", "1.0.0"));
  list.Add(Program(1901, "Quote", "1.0.0"));
  list.Add(Program(1902, "Tick", "1.0.0"));
  // Chart has all it needs and a checksum in capitals, Quote lacks the address, and Tick offers
  // 0.9 against the installed 1.0.0. Only Chart counts, hence the result 1.
  const std::string doc = "<Data><Chart><Version><Lang>TW</Lang><Ver>1.1.0</Ver><Url>https://h/c.exe</Url><Sha256>" +
                          std::string(64, 'B') +
                          "</Sha256></Version></Chart>"
                          "<Quote><Version><Lang>TW</Lang><Ver>1.2.0</Ver></Version></Quote>"
                          "<Tick><Version><Lang>TW</Lang><Ver>0.9</Ver><Url>https://h/t.exe</Url></Version></Tick></Data>";
  EXPECT_EQ(ApplyVersionDocument(list, doc), 1);
  const auto& items = list.Items();
  EXPECT_EQ(SetupOffer::Version(items.at(1900)->m_download), CString("1.1.0"));
  EXPECT_EQ(items.at(1900)->m_strSetupSha256, CString(std::string(64, 'b').c_str()));
  EXPECT_TRUE(SetupOffer::Version(items.at(1901)->m_download).IsEmpty());  // no address
  EXPECT_TRUE(SetupOffer::Version(items.at(1902)->m_download).IsEmpty());  // older
  // Both a text that is no XML and a root other than "Data" give -1, which differs from 0, a
  // readable document without changes.
  EXPECT_EQ(ApplyVersionDocument(list, "not xml"), -1);
  EXPECT_EQ(ApplyVersionDocument(list, "<Other/>"), -1);
}

}  // namespace

#include "miratholm/app/AppQuickTrade.h"
#include "miratholm/session/SessionRegistry.h"
#include "miratholm/trade/quick/QTSettings.h"
#include "platform/win32/killwrite_testutil.h"

namespace {

TEST(QuickTradeSettings, TheFileHoldsFiveElementsAndSharedValuesStayApart) {
  CQuickTradeSettings a(0), b(1), c(2), d(3), e(4);
  // Values are set away from the defaults, so that each copy shows which of them it takes along.
  a.m_shown = TRUE;
  a.m_x = 10;
  a.m_cx = 300;
  EXPECT_EQ(a.m_volume, 0) << "no quantity saved yet";
  a.m_volume = 5;
  a.m_keyEnable = TRUE;
  a.m_keyCheck = "0,2,4";
  a.m_spreadOrder = 1;
  a.m_fontSize = 3;
  b.CopySharedFrom(&a);  // the click modes and the keyboard ordering only
  EXPECT_EQ(b.m_volume, 0) << "each window's own quantity";
  EXPECT_TRUE(b.m_keyEnable);
  EXPECT_EQ(b.m_keyCheck, "0,2,4");
  EXPECT_EQ(b.m_spreadOrder, 0) << "no spread while keyboard ordering is on";
  EXPECT_EQ(b.m_fontSize, 1);
  EXPECT_EQ(b.m_x, 0);
  EXPECT_FALSE(b.m_shown);
  EXPECT_EQ(b.m_index, 1);
  c.CopyFrom(a);  // everything, the index too
  EXPECT_EQ(c.m_index, 0);
  EXPECT_EQ(c.m_cx, 300);
  // CopyFrom brought index 0 along; without its own 2 back, c would be written as a second element
  // with index 0.
  c.m_index = 2;
  a.m_keyEnable = FALSE;
  a.m_spreadOrder = 0;
  a.m_fontSize = 1;
  const CQuickTradeSettings* all[5] = {&a, &b, &c, &d, &e};
  const std::string text = QuickBarSettingsText(all);
  // A search by rfind with position 0 can match at the start only, so this tests the opening
  // lines.
  EXPECT_EQ(text.rfind("<?xml version='1.0' encoding='big5' ?>\n<Result>\n", 0), 0u);
  EXPECT_EQ(text.substr(text.size() - 9), "</Result>");
  size_t n = 0;
  for (size_t at = text.find("<QTModeData "); at != std::string::npos; at = text.find("<QTModeData ", at + 1)) ++n;
  EXPECT_EQ(n, 5u);
  // The text is compared to the character, so a changed attribute order, blank or default in the
  // writer shows up here.
  EXPECT_NE(text.find("<QTModeData Index='0' >\n\t<Normal DblClk='1' ShowCom='0' RBtnDel='0' LockMatchPrice='1' SpreadOrder='0' "
                      "SpreadPt='1' SpreadNum='1' SideBar='1' TopMost='1' Vol='1,2,3,5,10,15,20,50' FiveCenter='1' />\n"),
            std::string::npos);
  EXPECT_NE(text.find("\t<DLG Show='1' XPT='10' YPT='0' CX='300' CY='0' />\n"), std::string::npos);
  EXPECT_NE(text.find("LastVol='5'"), std::string::npos);
  EXPECT_NE(text.find("<QTModeData Index='4' >"), std::string::npos);
  EXPECT_NE(text.find("\t</ColorSet>\n\t<FiveProd ProdID='' />\n\t<ProdList ProdID='' />\n\t<ClearSetting StockVol='-1' "
                      "FutureVol='-1' OptionVol='-1' StockClear='0' FutureClear='0' OptionClear='0' />\n</QTModeData>\n</Result>"),
            std::string::npos);
  // Every element lists the fourteen default colour items, in their order, between its
  // ColorSet's own lines.
  size_t from = 0;
  // The position in from moves behind the ColorSet just read, so the five rounds look at five
  // different elements.
  for (int element = 0; element < 5; ++element) {
    const size_t set = text.find("\t<ColorSet FontSize='", from), end = text.find("\t</ColorSet>\n", set);
    ASSERT_NE(set, std::string::npos) << element;
    ASSERT_NE(end, std::string::npos) << element;
    const std::string items = text.substr(set, end - set);
    EXPECT_NE(items.find("' >\n\t\t<Item Index='0' "), std::string::npos) << element;
    for (int k = 0; k < 14; ++k)
      EXPECT_NE(items.find("\t\t<Item Index='" + std::to_string(k) + "' BKColor='" + std::to_string(QTDefaultBack(k)) +
                           "' FnColor='0' />\n"),
                std::string::npos)
          << element << " item " << k;
    // Index 14 would be a fifteenth item.
    EXPECT_EQ(items.find("<Item Index='14'"), std::string::npos);
    from = end + 1;
  }
  // A file that lists three items holds only those: the others are white on black.
  CQuickTradeSettings three(0);
  ASSERT_TRUE(three.LoadFromText("<Result><QTModeData Index='0' ><ColorSet FontSize='1' ><Item Index='0' BKColor='1' FnColor='2' "
                                 "/><Item Index='1' BKColor='3' FnColor='4' /><Item Index='2' BKColor='5' FnColor='6' "
                                 "/></ColorSet></QTModeData></Result>"));
  // No colour in the text has this value, so the 0xFFFFFF below shows that the getter writes its
  // result even when it returns FALSE.
  UINT colour = 7;
  EXPECT_FALSE(QTGetColorItem(three.m_colors, 5, 0, &colour));
  EXPECT_EQ(colour, 0xFFFFFFu);
  CQuickTradeSettings fresh(0);
  // A fresh object holds its own entry for item 3, so the getter returns TRUE with the default
  // background.
  EXPECT_TRUE(QTGetColorItem(fresh.m_colors, 3, 0, &colour));
  EXPECT_EQ(colour, QTDefaultBack(3));
}

// A fresh object's values; spread orders read as none while keyboard ordering is on, without
// losing the stored choice; the lists' rules (zeros dropped from the presets only, the product
// texts' empty pieces dropped, the others kept as they stand).
TEST(QuickTradeSettings, DefaultsSpreadOrdersAndTheListsRules) {
  CQuickTradeSettings s(3);
  // The two lists are matched by position, so a new member goes into both at the same place. The
  // first value is the index given to the constructor.
  const std::vector<int> numbers = {s.m_index, s.m_dblClk, s.m_rbtnDel, s.m_showCom, s.m_spreadOrder, s.m_spreadPt,
                                    s.m_spreadNum, s.m_sideBar, s.m_fiveCenter, s.m_topMost, s.m_lockMatchPrice,
                                    s.m_lastDeal, s.m_volume, s.m_lastOffset, s.m_lastCond, s.m_lastTT, s.m_lastOT,
                                    s.m_keyEnable, s.m_fontSize, s.m_stockVol, s.m_futureVol, s.m_optionVol,
                                    s.m_stockClear, s.m_futureClear, s.m_optionClear, s.m_x, s.m_y, s.m_cx, s.m_cy,
                                    s.m_shown};
  EXPECT_EQ(numbers, (std::vector<int>{3, 1, 0, 0, 0, 1, 1, 1, 1, 1, 1, 99, 0, 4, 32, 0, 0, 0, 1, -1, -1, -1, 0, 0, 0,
                                       0, 0, 0, 0, 0}));
  CUIntArray list;
  // The 99 must be gone afterwards: size 8 instead of 9 shows that the getter replaces the list.
  list.Add(99);
  s.GetVolList(list);
  EXPECT_EQ(list.GetSize(), 8);
  EXPECT_EQ(list[7], 50u);
  s.GetKeyList(list);
  // Nine entries, the first 0 and the last 8; zero is a regular entry here, and SetKeyList below
  // keeps it as well.
  ASSERT_EQ(list.GetSize(), 9);
  EXPECT_EQ(list[0], 0u);
  EXPECT_EQ(list[8], 8u);

  s.m_keyEnable = TRUE;
  s.m_spreadOrder = 1;
  EXPECT_EQ(s.GetSpreadOrder(), 0);
  EXPECT_EQ(s.m_spreadOrder, 1);
  CQuickTradeSettings other(1);
  other.m_spreadOrder = 1;
  // The copy carries what GetSpreadOrder reads, 0, not the stored 1, so other's own 1 is
  // overwritten.
  other.CopySharedFrom(&s);
  EXPECT_EQ(other.m_spreadOrder, 0);
  EXPECT_TRUE(other.m_keyEnable);
  s.m_rbtnDel = 1;
  // A null source changes nothing: s now has m_rbtnDel 1, and other stays at 0.
  other.CopySharedFrom(nullptr);
  EXPECT_EQ(other.m_rbtnDel, 0);

  CUIntArray in;
  // The zero tells the two setters apart: 5, 0, 7 becomes "5,7" as presets and "5,0,7" as keys.
  for (UINT v : {5u, 0u, 7u}) in.Add(v);
  s.SetVolList(in);
  EXPECT_EQ(s.m_volList, "5,7");
  s.SetKeyList(in);
  EXPECT_EQ(s.m_keyCheck, "5,0,7");

  const struct {
    const char* text;
    std::vector<CString> want;
  } cases[] = {
      {",TXF,,MXF,", {"TXF", "MXF"}},
      {"2330", {"2330"}},
      {"", {}},
      {",,", {}},
      {" 2330 ,2317", {" 2330 ", "2317"}},
  };
  for (const auto& c : cases)
    for (const BOOL five : {TRUE, FALSE}) {
      s.ProdListFromText(c.text, five);
      std::vector<CString> got;
      // Must not survive: GetProdList has to empty the vector first, also when the text has no
      // pieces.
      got.push_back("left over");
      s.GetProdList(got, five);
      EXPECT_EQ(got, c.want) << c.text << " five " << five;
      CString joined;
      // Builds the expected text without empty pieces, so ",TXF,,MXF," comes back as "TXF,MXF" and
      // not as it was given.
      for (const CString& id : c.want) joined += (joined.IsEmpty() ? "" : ",") + id;
      EXPECT_EQ(s.ProdListToText(five), joined) << c.text;
    }
  // Each grid its own list.
  s.ProdListFromText("A,B", TRUE);
  s.ProdListFromText("C", FALSE);
  EXPECT_EQ(s.ProdListToText(TRUE), "A,B");
  EXPECT_EQ(s.ProdListToText(FALSE), "C");
  // The file's lists are read by the same rule.
  CQuickTradeSettings read(0);
  ASSERT_TRUE(read.LoadFromText("<Result><QTModeData Index='0'><FiveProd ProdID=',TXF,,MXF,'/><ProdList ProdID='2330,'/>"
                                "</QTModeData></Result>"));
  EXPECT_EQ(read.ProdListToText(TRUE), "TXF,MXF");
  EXPECT_EQ(read.ProdListToText(FALSE), "2330");
}

// A symbol or list text with quotes, brackets and ampersands comes back as it was, and an
// element of another index leaves a window's settings alone.
TEST(QuickTradeSettings, HostileTextsRoundTripAndEachWindowReadsItsOwnElement) {
  // Each name has characters that XML uses itself; the fourth would end its attribute and add
  // another one if it were written unescaped.
  const char* names[] = {"O'Neil", "<QTModeData Index='0'>", "a&b\"c", "2330' DblClk='0", "</Result>"};
  for (const char* name : names) {
    CQuickTradeSettings a(0), b(1), c(2), d(3), e(4);
    a.m_lastProdId = name;
    a.m_prodList = name;
    a.m_dblClk = 0;
    a.m_rbtnDel = 1;
    a.m_x = -20;
    // Differs from a, so index 1 read from the same text must give this id and b's default
    // m_dblClk 1, not a's 0.
    b.m_lastProdId = "TXFA7";
    const CQuickTradeSettings* all[5] = {&a, &b, &c, &d, &e};
    const std::string text = QuickBarSettingsText(all);
    CQuickTradeSettings back(0), other(1), untouched(3);
    untouched.m_lastProdId = "kept";
    ASSERT_TRUE(back.LoadFromText(text)) << name;
    ASSERT_TRUE(other.LoadFromText(text));
    EXPECT_EQ(back.m_lastProdId, name);
    EXPECT_EQ(back.m_prodList, name);
    EXPECT_EQ(back.m_dblClk, 0) << name;
    EXPECT_EQ(back.m_rbtnDel, 1);
    EXPECT_EQ(back.m_x, -20);
    EXPECT_EQ(other.m_lastProdId, "TXFA7");
    EXPECT_EQ(other.m_dblClk, 1);
  }
  CQuickTradeSettings s(0);
  // The text ends inside the first element's tag; loading fails and the default stays.
  EXPECT_FALSE(s.LoadFromText("<Result><QTModeData")) << "a cut file changes nothing";
  EXPECT_EQ(s.m_dblClk, 1);
}

// A hand-edited or damaged file's numbers are taken only inside the settings sheet's ranges: a
// spread of a thousand rows would send an order on every row to the ladder's end at one click.
TEST(QuickTradeSettings, TheFilesNumbersAreClampedToTheSheetsRanges) {
  // The rows go beyond the ranges, below them and inside them. In the first, 50 becomes 3, 1000
  // becomes 10 and font size 9 becomes 3; in the second, -3 becomes 1, 0 becomes 1 and -1 becomes
  // 0. Presets over 499 turn into 0 but keep their place, as 5000 and 500 do in the second and
  // sixth entries.
  const struct {
    const char* normal;
    const char* last;
    const char* font;
    int spreadPt, spreadNum, dblClk, volume, fontSize;
    const char* vol;
  } cases[] = {
      {"SpreadPt='50' SpreadNum='1000' DblClk='7' Vol='1,5000,3,0,499,500'", "LastVol='-5'", "FontSize='9'", 3, 10, 1, 0, 3,
       "1,0,3,0,499,0"},
      {"SpreadPt='-3' SpreadNum='0' DblClk='0' Vol='2,4'", "LastVol='40'", "FontSize='-1'", 1, 1, 0, 40, 0, "2,4"},
      {"SpreadPt='2' SpreadNum='7' DblClk='1' Vol='10,20'", "LastVol='3'", "FontSize='2'", 2, 7, 1, 3, 2, "10,20"},
  };
  for (const auto& c : cases) {
    const std::string text = std::string("<Result><QTModeData Index='0'><Normal SpreadOrder='1' ") + c.normal +
                             " /><LastStock " + c.last + " /><ColorSet " + c.font + " /></QTModeData></Result>";
    CQuickTradeSettings s(0);
    ASSERT_TRUE(s.LoadFromText(text)) << text;
    EXPECT_EQ(s.m_spreadPt, c.spreadPt) << text;
    EXPECT_EQ(s.m_spreadNum, c.spreadNum) << text;
    EXPECT_EQ(s.m_dblClk, c.dblClk) << text;
    EXPECT_EQ(s.m_volume, c.volume) << text;
    EXPECT_EQ(s.m_fontSize, c.fontSize) << text;
    EXPECT_EQ(s.m_volList, c.vol) << text;
  }
}

// The dialog's place is one record: a damaged value of it puts the dialog at the origin and
// keeps what was read before; colour items are the element children of ColorSet, each taking
// a value it lacks from the item before it.
TEST(QuickTradeSettings, ADamagedPlaceZeroesAllFourAndColourItemsCarryValuesOver) {
  // A word, a 40000 and an empty text each count as damage and clear all four numbers, the good
  // ones too; -10 is a valid place. Show is read on its own and survives.
  const struct {
    const char* dlg;
    int show, x, y, cx, cy;
  } places[] = {
      {"Show='1' XPT='abc' YPT='5' CX='300' CY='200'", 1, 0, 0, 0, 0},
      {"Show='1' XPT='10' YPT='5' CX='40000' CY='200'", 1, 0, 0, 0, 0},
      {"Show='0' XPT='10' YPT='' CX='300' CY='200'", 0, 0, 0, 0, 0},
      {"Show='1' XPT='-10' YPT='5' CX='300' CY='200'", 1, -10, 5, 300, 200},
  };
  for (const auto& c : places) {
    CQuickTradeSettings s(1);
    // Starts as the opposite of the expected value, so an unread Show would fail.
    s.m_shown = !c.show;
    const std::string text = std::string("<Result><QTModeData Index='1'><DLG ") + c.dlg + " /></QTModeData></Result>";
    ASSERT_TRUE(s.LoadFromText(text)) << c.dlg;
    EXPECT_EQ(s.m_shown != 0, c.show != 0) << c.dlg;
    EXPECT_EQ((std::vector<int>{s.m_x, s.m_y, s.m_cx, s.m_cy}), (std::vector<int>{c.x, c.y, c.cx, c.cy})) << c.dlg;
  }
  CQuickTradeSettings s(2);
  ASSERT_TRUE(s.LoadFromText("<Result><QTModeData Index='2'><ColorSet FontSize='1'>\n\t<Item Index='0' BKColor='7' "
                             "FnColor='255' />\n\t<Item Index='1' BKColor='9' />\n\t<Colour Index='4' FnColor='3' "
                             "/></ColorSet></QTModeData></Result>"));
  // The result is triples of BKColor, FnColor and Index. Item 1 lacks FnColor and takes 255 from
  // item 0; the third element lacks BKColor and takes 9 from item 1, and its different tag name
  // does not matter.
  EXPECT_EQ(s.m_colors, "7,255,0,9,255,1,9,3,4");
}

// A dialog stored off the virtual screen (beyond its width or height, either side) comes back
// at (0, 0), and the stored corner is forgotten; one inside keeps its place.
TEST(QuickTradeSettings, ADialogPlacedOffTheVirtualScreenComesBackAtItsOrigin) {
  const int w = ::GetSystemMetrics(SM_CXVIRTUALSCREEN), h = ::GetSystemMetrics(SM_CYVIRTUALSCREEN);
  // The limits themselves are still inside: w and -w stay, w + 1 and -w - 1 do not. One coordinate
  // outside resets both, as the 30 in the fourth row shows.
  const struct {
    int x, y, wantX, wantY;
  } cases[] = {
      {w, h, w, h}, {-w, -h, -w, -h}, {40, 30, 40, 30}, {-w - 1, 30, 0, 0}, {40, h + 1, 0, 0}, {w + 1, -h - 1, 0, 0},
  };
  for (const auto& c : cases) {
    CQuickTradeSettings s(2);
    s.m_x = c.x;
    s.m_y = c.y;
    const POINT at = s.GetDlgPos();
    EXPECT_EQ(at.x, c.wantX) << c.x << "," << c.y;
    EXPECT_EQ(at.y, c.wantY) << c.x << "," << c.y;
    EXPECT_EQ(s.m_x, c.wantX) << c.x << "," << c.y;
    EXPECT_EQ(s.m_y, c.wantY) << c.x << "," << c.y;
  }
}

// A writer of QTBarSetting.xml killed while it saves leaves the old or the new file, whole.
TEST(QuickTradeSettings, TheFileSurvivesAWriterKilledWhileSaving) {
  // An array, not a pointer to a literal, because mkdtemp writes the real name over the X's.
  char dir[] = "/tmp/qtbar.XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string file = std::string(dir) + "/QTBarSetting.xml";
  // The callback does one writer's work for the version it is given; m_x is 10 for version 0 and
  // 640 otherwise, so the old file can be told from the new. An empty result means no damage.
  const std::string damage = gox::test::KillsWhileWriting(file, [&file](int version) {
    CQuickTradeSettings s[5] = {CQuickTradeSettings(0), CQuickTradeSettings(1), CQuickTradeSettings(2),
                                CQuickTradeSettings(3), CQuickTradeSettings(4)};
    s[0].m_x = version ? 640 : 10;
    const CQuickTradeSettings* all[5] = {&s[0], &s[1], &s[2], &s[3], &s[4]};
    return SaveQuickBarSettingsFile(file, all) != FALSE;
  });
  EXPECT_EQ(damage, "");
  std::filesystem::remove_all(dir);
}

// Orders without confirmation come only from the user's own protected setting: a settings file
// saying ShowCom='1' turns nothing off, nor does a plain "1" written into the user's settings.
TEST(QuickTradeSettings, OrdersWithoutConfirmationComeOnlyFromTheUsersProtectedSetting) {
  CQuickTradeSettings a(0), b(1), c(2), d(3), e(4);
  a.m_showCom = 1;
  const CQuickTradeSettings* all[5] = {&a, &b, &c, &d, &e};
  const std::string text = QuickBarSettingsText(all);
  // Makes sure the text really says 1, so the 0 read back below is the reader's doing.
  ASSERT_NE(text.find("ShowCom='1'"), std::string::npos);
  CQuickTradeSettings back(0);
  ASSERT_TRUE(back.LoadFromText(text));
  EXPECT_EQ(back.m_showCom, 0);
  EXPECT_FALSE(LoadQuickTradeNoConfirm(3));
  ASSERT_TRUE(RegWriteText("QuickTrade", "NoConfirm3", "1"));
  EXPECT_FALSE(LoadQuickTradeNoConfirm(3)) << "a plain value is no protected form";
  SaveQuickTradeNoConfirm(3, TRUE);
  EXPECT_TRUE(LoadQuickTradeNoConfirm(3));
  EXPECT_FALSE(LoadQuickTradeNoConfirm(2));
  SaveQuickTradeNoConfirm(3, FALSE);
  EXPECT_FALSE(LoadQuickTradeNoConfirm(3));
}

// A version the servers refuse: the session is logged out first, the dialog shows the server's
// message (a text of its own without one), and only OK goes on to the update dialog's newest offer.
TEST(Upgrade, AForcedUpgradeLogsOutAndOnlyOkGoesOnToTheUpdate) {
  static char arg0[] = "app_test", arg1[] = "--headless";
  static char* argv[] = {arg0, arg1, nullptr};
  DisplayInit(2, argv);
  // Plays the session's part: it writes down the calls in order and answers the dialog with a set
  // result, so no user is needed.
  struct Host : ISessionHost {
    std::vector<std::string> seen;
    INT_PTR answer = IDOK;
    void Logout(int mode) override { seen.push_back("logout " + std::to_string(mode)); }
    INT_PTR RunModal(CDialog* d) override {
      auto* dlg = dynamic_cast<CUpgradeNoticeDlg*>(d);
      seen.push_back(dlg ? "dialog " + std::string(dlg->m_strNotice) : "other");
      return answer;
    }
  } host;
  // The host is a local object, so it has to be unregistered again before the test returns, which
  // the null below does.
  SetSessionHost(&host);
  const struct {
    const char* message;
    INT_PTR answer;
    bool goesOn;
  } cases[] = {{"Version 9 is required.", IDOK, true}, {"Version 9 is required.", IDCANCEL, false}, {"", IDOK, true}};
  for (const auto& c : cases) {
    host.seen.clear();
    host.answer = c.answer;
    std::vector<int> continued;
    EXPECT_EQ(PromptForcedUpgrade(c.message, [&continued](int option) { continued.push_back(option); }), c.answer);
    // Logout and dialog, nothing more; seen[0] and seen[1] then prove their order.
    ASSERT_EQ(host.seen.size(), 2u);
    EXPECT_EQ(host.seen[0], "logout 1");
    if (*c.message) {
      EXPECT_EQ(host.seen[1], std::string("dialog ") + c.message);
    } else {
      // The wording is left open; the text only has to be more than 10 characters long.
      EXPECT_GT(host.seen[1].size(), std::string("dialog ").size() + 10) << "a text of its own";
    }
    // OK calls the function once with option 1; cancel does not call it.
    EXPECT_EQ(continued, c.goesOn ? std::vector<int>{1} : std::vector<int>{});
  }
  SetSessionHost(nullptr);
  // Makes a picture only when the variable names a folder; a run without it skips this block.
  if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep && *keep) {
    CUpgradeNoticeDlg dlg;
    dlg.m_strNotice = "Version 9 is required: the servers no longer serve this version of the program.";
    ASSERT_TRUE(dlg.Create(IDD_UPGRADE_NOTICE, nullptr));
    dlg.ShowWindow(SW_SHOW);
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
    EXPECT_TRUE(DisplayScreenshot(dlg.GetSafeHwnd(), (std::string(keep) + "/forced_upgrade.png").c_str()));
    dlg.DestroyWindow();
  }
  DisplayShutdown();
}

// The login dialog's notifications: only the login's refusal of this version (result 17) asks
// for the forced upgrade, once per login, after the notification has been handled.
TEST(Upgrade, OnlyALoginRefusedForItsVersionPromptsTheForcedUpgrade) {
  static char arg0[] = "app_test", arg1[] = "--headless";
  static char* argv[] = {arg0, arg1, nullptr};
  DisplayInit(2, argv);
  CWnd session;
  ASSERT_TRUE(session.CreateEx(0, nullptr, "session", WS_OVERLAPPEDWINDOW, CRect(0, 0, 10, 10), nullptr, 0));
  {
    // The watch lives in its own block, so it is gone before its parent window is destroyed.
    CForcedUpgradeWatch watch;
    int prompts = 0;
    watch.m_onForcedUpgrade = [&prompts] { ++prompts; };
    ASSERT_TRUE(watch.Create(session.GetSafeHwnd()));
    auto pump = [] {
      MSG m;
      while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
    };
    // Kind 0 and code 17 are needed together: the third row has the right code with another kind
    // and is ignored.
    const struct { WPARAM kind; int code; int prompts; } cases[] = {
        {0, 0, 0},   // logged in
        {0, 4, 0},   // an expired password
        {3, 17, 0},  // another notice's code
        {0, 17, 1},  // the version is refused
    };
    for (const auto& c : cases) {
      prompts = 0;
      int code = c.code;
      // SendMessage returns only when the watch is done, so the address of a local variable is
      // good for it.
      watch.SendMessage(WM_VORN_NOTIFY, c.kind, reinterpret_cast<LPARAM>(&code));
      EXPECT_EQ(prompts, 0) << "never while the login dialog handles the notification";
      pump();
      EXPECT_EQ(prompts, c.prompts) << c.kind << " " << c.code;
    }
    prompts = 0;
    int code = 17;
    // The second refusal finds m_posted set and posts nothing; the third call has no address and
    // must be passed over without reading it.
    watch.SendMessage(WM_VORN_NOTIFY, 0, reinterpret_cast<LPARAM>(&code));
    watch.SendMessage(WM_VORN_NOTIFY, 0, reinterpret_cast<LPARAM>(&code));
    watch.SendMessage(WM_VORN_NOTIFY, 0, 0);
    pump();
    EXPECT_EQ(prompts, 1) << "one prompt for one login";
    watch.Destroy();
  }
  session.DestroyWindow();
  DisplayShutdown();
}

}  // namespace
