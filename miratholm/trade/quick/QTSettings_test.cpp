// The quick-trade settings: the ladder's colour items in their list text, and the settings sheet
// run on a copy of the window's values (quantities checked, the confirmation asked before it is
// turned off, the colour page's defaults, Cancel changing nothing).
#include "miratholm/trade/quick/QTSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/trade/grid/TradeColors.h"
#include "miratholm/trade/quick/CQTSettingDlg4.h"
#include "platform/controls/controls.h"
#include "platform/mfc/CEdit.h"
#include "platform/user/user_testutil.h"
#include "platform/win32/codepage.h"

namespace {

TEST(QuickTradeColors, ItemsAreFoundByTheirIndexAmongTheFirstFourteen) {
  const std::string text = QTDefaultColorText();
  UINT v = 7;
  EXPECT_TRUE(QTGetColorItem(text, 3, 0, &v));
  EXPECT_EQ(v, GetColor(59));
  EXPECT_TRUE(QTGetColorItem(text, 3, 1, &v));
  EXPECT_EQ(v, 0u);
  // No such item: white and black.
  EXPECT_FALSE(QTGetColorItem(text, 20, 0, &v));
  EXPECT_EQ(v, 0xFFFFFFu);
  EXPECT_FALSE(QTGetColorItem(text, 20, 1, &v));
  EXPECT_EQ(v, 0u);
  // Three items in any order; an item the text lacks falls back the same way.
  const std::string three = "100,1,9,200,2,0,300,3,5";
  EXPECT_TRUE(QTGetColorItem(three, 5, 0, &v));
  EXPECT_EQ(v, 300u);
  EXPECT_FALSE(QTGetColorItem(three, 4, 0, &v));
  EXPECT_EQ(v, 0xFFFFFFu);
  EXPECT_EQ(QTSetColorItem(three, 77, 0, 1), "100,1,9,200,77,0,300,3,5");
  EXPECT_EQ(QTSetColorItem(three, 77, 4, 1), three);
  // The ladder takes a text only when it holds exactly fourteen triples.
  EXPECT_EQ(QTLadderColors(three)[0].back, QTDefaultBack(0));
  std::vector<unsigned> fourteen;
  for (unsigned k = 0; k < kQTColorItems; ++k) fourteen.insert(fourteen.end(), {1000 + k, 2000 + k, 13 - k});
  // Each pair is the item of its index, in whatever order the items stand (as the sheet finds
  // them); an index the text holds twice leaves the one it lacks at its default.
  const auto pairs = QTLadderColors(UIntListText(fourteen));
  EXPECT_EQ(pairs[0].back, 1013u);
  EXPECT_EQ(pairs[0].fore, 2013u);
  EXPECT_EQ(pairs[13].back, 1000u);
  EXPECT_EQ(pairs[13].fore, 2000u);
  for (int k = 0; k < kQTColorItems; ++k) {
    UINT back = 0;
    ASSERT_TRUE(QTGetColorItem(UIntListText(fourteen), k, 0, &back));
    EXPECT_EQ(pairs[static_cast<size_t>(k)].back, back) << "the sheet's colour of item " << k;
  }
  fourteen[3 * 1 + 2] = 13;  // item 12 is gone, 13 stands twice: the first counts
  const auto twice = QTLadderColors(UIntListText(fourteen));
  EXPECT_EQ(twice[13].back, 1000u);
  EXPECT_EQ(twice[12].back, QTDefaultBack(12));
  EXPECT_EQ(twice[12].fore, 0u);
  EXPECT_EQ(ParseUIntList("5,7,x,9"), (std::vector<unsigned>{5, 7}));
}

class QuickTradeSheet : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    ControlsRegisterClasses();
    parent_ = Top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 800, 600});
    ASSERT_NE(parent_, nullptr);
  }
  void TearDown() override {
    CQTModePP_1::SetConfirmAnswer(0);
    UserTest::TearDown();
  }
  static void Click(CWnd& page, UINT id) {
    page.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(page.m_hWnd, static_cast<int>(id))));
  }
  HWND parent_ = nullptr;
};

TEST_F(QuickTradeSheet, TheTradeModePageChecksItsQuantitiesAndAsksBeforeOrdersGoWithoutConfirmation) {
  QTSheetValues v;
  v.vol = {1, 2, 3, 5, 10, 15, 20, 50};
  CQTSettingDlg4 sheet(CWnd::FromHandle(parent_), &v);
  ASSERT_TRUE(sheet.Create(CWnd::FromHandle(parent_)));
  CQTModePP_1& page = sheet.ModePage();
  ASSERT_NE(page.m_hWnd, nullptr);
  EXPECT_EQ(page.GetDlgItemInt(CQTModePP_1::kIdFirstVol + 4), 10u);
  EXPECT_TRUE(page.IsDlgButtonChecked(CQTModePP_1::kIdDoubleClick));
  EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(page.m_hWnd, CQTModePP_1::kIdSpreadNum))) << "spread lists off";
  // The section lines are drawn where their statics lie hidden.
  for (int i = 0; i < CQTModePP_1::kSeparators; ++i) {
    HWND line = ::GetDlgItem(page.m_hWnd, static_cast<int>(CQTModePP_1::kIdFirstSeparator) + i);
    ASSERT_NE(line, nullptr) << i;
    EXPECT_FALSE(::IsWindowVisible(line)) << i;
  }
  // 500, 0 and a text are refused by name; nothing is written.
  for (const char* bad : {"500", "0", ""}) {
    page.SetDlgItemText(CQTModePP_1::kIdFirstVol + 2, bad);
    EXPECT_FALSE(page.Save()) << bad;
    EXPECT_EQ(v.vol[2], 3u);
    EXPECT_FALSE(page.OnKillActive()) << "the page cannot be left";
  }
  page.SetDlgItemText(CQTModePP_1::kIdFirstVol + 2, "499");
  // Turning the confirmation off asks; Cancel leaves it on and the box unchecked.
  CQTModePP_1::SetConfirmAnswer(IDCANCEL);
  page.CheckDlgButton(CQTModePP_1::kIdNoConfirm, 1);
  Click(page, CQTModePP_1::kIdNoConfirm);
  EXPECT_FALSE(page.IsDlgButtonChecked(CQTModePP_1::kIdNoConfirm));
  CQTModePP_1::SetConfirmAnswer(IDOK);
  page.CheckDlgButton(CQTModePP_1::kIdNoConfirm, 1);
  Click(page, CQTModePP_1::kIdNoConfirm);
  page.CheckDlgButton(CQTModePP_1::kIdSingleClick, 1);
  page.CheckDlgButton(CQTModePP_1::kIdDoubleClick, 0);
  Click(page, CQTModePP_1::kIdSingleClick);
  page.CheckDlgButton(CQTModePP_1::kIdSpreadOrder, 1);
  Click(page, CQTModePP_1::kIdSpreadOrder);
  EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(page.m_hWnd, CQTModePP_1::kIdSpreadNum)));
  ASSERT_TRUE(page.Save());
  EXPECT_EQ(v.vol, (std::vector<unsigned>{1, 2, 499, 5, 10, 15, 20, 50}));
  EXPECT_EQ(v.showCom, 1);
  EXPECT_EQ(v.dblClk, 0);
  EXPECT_EQ(v.spreadOrder, 1);
  // The defaults come back on the page, written only by the next save.
  Click(page, CQTModePP_1::kIdDefault);
  EXPECT_EQ(v.showCom, 1);
  ASSERT_TRUE(page.Save());
  EXPECT_EQ(v.showCom, 0);
  EXPECT_EQ(v.dblClk, 1);
  EXPECT_EQ(v.vol[2], 3u);
  sheet.DestroyWindow();
}

TEST_F(QuickTradeSheet, TheColourPageListsTwelveItemsAndItsDefaultsAreWrittenAtOnce) {
  QTSheetValues v;
  v.fontSize = 3;
  v.colors = QTSetColorItem(QTDefaultColorText(), RGB(1, 2, 3), 4, 0);
  v.colors = QTSetColorItem(v.colors, RGB(9, 9, 9), 7, 0);  // an item the list does not show
  CQTSettingDlg4 sheet(CWnd::FromHandle(parent_), &v);
  ASSERT_TRUE(sheet.Create(CWnd::FromHandle(parent_)));
  ASSERT_TRUE(sheet.SetActivePage(1));
  CQTColorPP& page = sheet.ColorPage();
  ASSERT_NE(page.m_hWnd, nullptr);
  EXPECT_EQ(page.List().GetItemCount(), 12);
  // The columns fill the list, the two colour columns alike and at most 150 wide, none sized by
  // hand.
  CRect client;
  page.List().GetClientRect(&client);
  const int w0 = page.List().GetColumnWidth(0), w1 = page.List().GetColumnWidth(1), w2 = page.List().GetColumnWidth(2);
  EXPECT_EQ(w1, w2);
  EXPECT_LE(w1, 150);
  EXPECT_GT(w0, 0);
  EXPECT_LE(w0 + w1 + w2, client.Width());
  EXPECT_GE(w0 + w1 + w2, client.Width() - ::GetSystemMetrics(SM_CXVSCROLL));
  {
    // The names column holds seven full-width characters and a percent sign in the list's font.
    CClientDC dc(&page.List());
    CFont* old = dc.SelectObject(page.List().GetFont());
    const int wide = dc.GetTextExtent(CString(Utf8ToAcp("國國國國國國國%").c_str())).cx;
    const int narrow = dc.GetTextExtent(CString("WWWWWWW%")).cx;
    if (old) dc.SelectObject(old);
    EXPECT_GT(wide, narrow) << "a full-width character is wider than a W";
    EXPECT_GE(w0, wide);
  }
  ASSERT_NE(page.Header().GetSafeHwnd(), nullptr);
  for (int col = 0; col < 3; ++col) {
    NMHEADERA track{};
    track.hdr.hwndFrom = page.Header().GetSafeHwnd();
    track.hdr.idFrom = static_cast<UINT_PTR>(page.Header().GetDlgCtrlID());
    track.hdr.code = HDN_BEGINTRACKA;
    track.iItem = col;
    EXPECT_TRUE(page.List().SendMessage(WM_NOTIFY, track.hdr.idFrom, reinterpret_cast<LPARAM>(&track)))
        << "column " << col << " is not dragged wider";
  }
  EXPECT_EQ(page.ShownColor(4, 0), RGB(1, 2, 3));
  page.SetShownColor(0, 1, RGB(200, 0, 0));
  page.Save();
  UINT c = 0;
  ASSERT_TRUE(QTGetColorItem(v.colors, 0, 1, &c));
  EXPECT_EQ(c, RGB(200, 0, 0));
  ASSERT_TRUE(QTGetColorItem(v.colors, 7, 0, &c));
  EXPECT_EQ(c, RGB(9, 9, 9)) << "items 7 and 8 keep their colours";
  EXPECT_EQ(v.fontSize, 3);
  // A colour cell's pop-up offers the window's scheme colours and the item's own default.
  struct Host : IPaintHost {
    CColorScheme scheme;
    CColorScheme* GetColorScheme(CWnd*) override { return &scheme; }
  } host;
  ASSERT_TRUE(CColorScheme::LoadColorsetResource(kColorsetResourceId));
  SetPaintHost(&host);
  COLORREF scheme[64] = {};
  host.scheme.LoadSymbolColors(64, scheme, 0);
  ASSERT_TRUE(std::any_of(std::begin(scheme), std::end(scheme), [](COLORREF c) { return c != 0; }));
  const auto& items = page.List().m_items;
  const int row = static_cast<int>(std::find(items.begin(), items.end(), 4) - items.begin());
  const struct {
    int col;
    COLORREF def;
  } cells[] = {{1, QTDefaultBack(4)}, {2, RGB(0, 0, 0)}};
  for (const auto& cell : cells) {
    int count = 0;
    COLORREF* colours = nullptr;
    COLORREF def = 1;
    ASSERT_TRUE(page.List().GetPalette(row, cell.col, &count, &colours, &def));
    ASSERT_EQ(count, 64);
    EXPECT_TRUE(std::equal(colours, colours + 64, scheme)) << cell.col;
    EXPECT_EQ(def, cell.def) << cell.col;
  }
  SetPaintHost(nullptr);
  Click(page, CQTColorPP::kIdDefault);
  EXPECT_EQ(v.colors, QTDefaultColorText());
  EXPECT_EQ(v.fontSize, 1);
  EXPECT_EQ(page.ShownColor(4, 0), QTDefaultBack(4));
  sheet.DestroyWindow();
}

}  // namespace
