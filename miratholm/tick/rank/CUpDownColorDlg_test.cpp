/*
 * Drives the dialog mostly without a window, by calling the methods its commands and messages lead
 * to and reading the resulting texts. One test creates the real dialog to check where the pop-up
 * lies, and another checks how the colour scheme handles such a pair of texts.
 */
#include "miratholm/tick/rank/CUpDownColorDlg.h"

#include <gtest/gtest.h>

#include "clientlibs/goxUI/CMyXTColorPopup.h"
#include "miratholm/common/style/CColorScheme.h"

namespace {

// Joins both texts as "up/down", so one comparison also catches a swapped pair.
CString Texts(const CUpDownColorDlg& dlg) {
  CString up, down;
  dlg.GetColorTexts(up, down);
  return up + "/" + down;
}

}  // namespace

TEST(UpDownColorDlg, TheChoicesGiveTheirColourTexts) {
  const struct {
    UINT command;
    const char* texts;
  } cases[] = {{CUpDownColorDlg::kRedUp, "FF0000/00FF00"}, {CUpDownColorDlg::kGreenUp, "00FF00/FF0000"}};
  for (const auto& c : cases) {
    CUpDownColorDlg dlg(nullptr);
    dlg.ChooseMode(c.command);
    // ChooseMode changes only the mode and the boxes; the texts follow the result colours, which
    // this call fills.
    dlg.TakeResult();
    EXPECT_EQ(Texts(dlg), CString(c.texts)) << c.command;
  }
  // Custom: the colours picked from the pop-up under each box.
  CUpDownColorDlg dlg(nullptr);
  // Green up goes first so the boxes differ from their initial red and green; otherwise the check
  // that custom keeps them would prove nothing.
  dlg.ChooseMode(CUpDownColorDlg::kGreenUp);
  dlg.ChooseMode(CUpDownColorDlg::kCustom);
  // Three different bytes in each colour make a mix-up of red and blue show in the text.
  const COLORREF palette[2] = {RGB(0x12, 0x34, 0x56), RGB(0xAB, 0xCD, 0xEF)};
  ASSERT_TRUE(dlg.SetPalette(0, 2, palette, palette[0]));
  // The palette is already set, so only the missing window can cause the refusal.
  EXPECT_FALSE(dlg.OpenPopup(CUpDownColorDlg::kUpCombo)) << "no window to open under";
  dlg.TakeResult();
  EXPECT_EQ(Texts(dlg), CString("00FF00/FF0000")) << "custom keeps the boxes' colours";
  // Sets the boxes directly, standing in for picks that would need an open pop-up.
  dlg.GetCombo(CUpDownColorDlg::kUpCombo).SetColor(palette[0]);
  dlg.GetCombo(CUpDownColorDlg::kDownCombo).SetColor(palette[1]);
  dlg.TakeResult();
  EXPECT_EQ(Texts(dlg), CString("123456/ABCDEF"));
  // A cancelled pop-up changes nothing.
  dlg.OnPopupResult(FALSE, RGB(1, 2, 3));
  EXPECT_EQ(Texts(dlg), CString("123456/ABCDEF"));
}

TEST(UpDownColorDlg, PalettesAndCurrentColours) {
  CUpDownColorDlg dlg(nullptr);
  const COLORREF one[1] = {RGB(9, 9, 9)};
  EXPECT_TRUE(dlg.SetPalette(1, 1, one, one[0]));
  // Index 3 is just past the last slot, and the next call has a valid index but a count of 0.
  EXPECT_FALSE(dlg.SetPalette(3, 1, one, one[0]));
  EXPECT_FALSE(dlg.SetPalette(1, 0, one, one[0]));
  EXPECT_EQ(dlg.GetPalette(1).size(), 1u) << "a refused palette keeps the one before";
  // The last case has pure red falling, yet counts as custom because the pair as a whole matches
  // neither fixed choice.
  const struct {
    COLORREF up, down;
    int mode;
  } cases[] = {{255, 65280, 0}, {65280, 255, 1}, {RGB(1, 2, 3), 255, 2}};
  for (const auto& c : cases) {
    CUpDownColorDlg d(nullptr);
    d.SetCurrentColors(c.up, c.down);
    EXPECT_EQ(d.GetMode(), c.mode);
  }
}

TEST(UpDownColorDlg, TheSchemeTakesTheTwoTexts) {
  CColorScheme scheme;
  scheme.LoadStyle(0);
  // Read before any texts are set, to have the style's own colours for the comparison at the end.
  const COLORREF rise = scheme.GetColor(28), fall = scheme.GetColor(29);
  // The lower-case text shows that hex digits are accepted in either case.
  EXPECT_TRUE(scheme.SetRiseFallTexts("00FF00", "ff0000"));
  EXPECT_EQ(scheme.GetColor(28), RGB(0, 255, 0));
  EXPECT_EQ(scheme.GetColor(29), RGB(255, 0, 0));
  scheme.LoadStyle(1);
  EXPECT_EQ(scheme.GetColor(28), RGB(0, 255, 0)) << "kept across a style change";
  // The G is no hex digit. After this refusal, loading style 0 is expected to bring back its own
  // colours, not the pair accepted earlier.
  EXPECT_FALSE(scheme.SetRiseFallTexts("12345G", ""));
  scheme.LoadStyle(0);
  EXPECT_EQ(scheme.GetColor(28), rise) << "a malformed text keeps the style's colour";
  EXPECT_EQ(scheme.GetColor(29), fall);
}

// The pop-up of a colour box lies over the box's dropped-down list, one pixel inside it, and
// takes the focus; without a palette it does not open.
TEST(UpDownColorDlg, ThePopUpLiesOverTheBoxsDroppedList) {
  CUpDownColorDlg dlg(nullptr);
  ASSERT_TRUE(dlg.Create(CUpDownColorDlg::kTemplate, nullptr));
  // Here the window exists, so the refusal comes from the empty palette alone.
  EXPECT_FALSE(dlg.OpenPopup(CUpDownColorDlg::kDownCombo)) << "no palette";
  const COLORREF palette[3] = {RGB(1, 2, 3), RGB(4, 5, 6), RGB(7, 8, 9)};
  ASSERT_TRUE(dlg.SetPalette(0, 3, palette, palette[0]));
  for (int id : {int(CUpDownColorDlg::kUpCombo), int(CUpDownColorDlg::kDownCombo)}) {
    CColorComboBox& combo = dlg.GetCombo(id);
    ASSERT_TRUE(combo.m_hWnd);
    CRect dropped, box;
    combo.GetDroppedControlRect(&dropped);
    combo.GetWindowRect(&box);
    // Makes sure the rectangle includes the list and not just the closed box, or the position
    // check below would mean little.
    ASSERT_GT(dropped.Height(), box.Height());
    ASSERT_TRUE(dlg.OpenPopup(id)) << id;
    EXPECT_EQ(id, dlg.GetPopupCombo());
    // OpenPopup returns no pointer, so the pop-up is found through the focus it was given.
    CWnd* popup = CWnd::GetFocus();
    ASSERT_NE(nullptr, popup);
    EXPECT_NE(nullptr, dynamic_cast<CMyXTColorPopup3*>(popup));
    CRect at;
    popup->GetWindowRect(&at);
    // Repeats the one-pixel inset of OpenPopup; both rectangles are in screen coordinates and can
    // be compared directly.
    dropped.DeflateRect(1, 1);
    EXPECT_EQ(dropped, at) << id;
    popup->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
  }
  dlg.DestroyWindow();
}
