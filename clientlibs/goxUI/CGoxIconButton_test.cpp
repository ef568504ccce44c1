/*
 * Checks the buttons by creating them under a parent that records its commands, printing them into
 * a memory surface and reading single pixels back. Clicks are sent as BM_CLICK, so the tests see
 * both the button's new state and what reached the parent. The expected coordinates follow from
 * centring a 16-pixel cell in the button, plus one pixel when it is pressed.
 */
#include "clientlibs/goxUI/CGoxIconButton.h"

#include <gtest/gtest.h>

#include "platform/mfc/mfc_testutil.h"

#include <vector>

#include "clientlibs/goxUI/CGoxToolTip.h"

namespace {

class CCommandParent : public CWnd {
 public:
  // Grows for the whole test, so a later size check counts earlier clicks as well.
  std::vector<std::pair<UINT, UINT>> commands;  // (id, code)
  // Records the command first, then lets the base class handle it as usual.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
    return CWnd::OnCommand(wParam, lParam);
  }
};

using Surface = mfctest::MemorySurface;

class Buttons : public ::testing::Test {
 protected:
  // The buttons need a real parent window to be created as children; ASSERT_TRUE stops the test
  // here if there is none.
  void SetUp() override { ASSERT_TRUE(parent.CreateEx(0, nullptr, "page", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr)); }
  void TearDown() override { parent.DestroyWindow(); }
  CCommandParent parent;
};

constexpr COLORREF kBlue = RGB(0, 64, 160), kGrey = RGB(192, 192, 192);

TEST_F(Buttons, IconButtonsShowTheirCellWithTheTransparentColourAsFace) {
  CGoxIconButton up;
  ASSERT_TRUE(up.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 24, 24), &parent, 1103));
  // Cell 99 would need a strip 1600 pixels wide. The good call comes after the refused one, so a
  // refusal must not spoil the button.
  EXPECT_FALSE(up.SetBitmap(55, 16, 16, 99, kGrey)) << "no such cell";
  ASSERT_TRUE(up.SetBitmap(55, 16, 16, 3, kGrey));  // the up arrow
  up.SetDisplayStyle(2, 1);
  EXPECT_EQ(up.GetStyle() & BS_TYPEMASK, (DWORD)BS_OWNERDRAW);
  Surface s(24, 24);
  // Printing draws straight into the surface, so the test does not depend on a paint message
  // arriving.
  up.Printing(s.dc());
  // The cell sits at (4, 4); its arrow is blue from row 4 of the cell, the rest shows the face.
  EXPECT_EQ(s.At(4 + 7, 4 + 4), kBlue);
  EXPECT_EQ(s.At(4 + 7, 4 + 9), kBlue);
  // Pixel (1, 1) of the cell has the transparent colour, so Paint skips it and the face filled
  // earlier stays visible.
  EXPECT_EQ(s.At(4 + 1, 4 + 1), ::GetSysColor(COLOR_BTNFACE) & 0xFFFFFF);
  EXPECT_EQ(s.At(0, 0), ::GetSysColor(COLOR_BTNHIGHLIGHT) & 0xFFFFFF) << "raised edge";
  up.EnableWindow(FALSE);
  // The same surface is reused: Paint fills the face again before drawing, so the blue arrow is
  // replaced by the grey one.
  up.Printing(s.dc());
  EXPECT_EQ(s.At(4 + 7, 4 + 4), ::GetSysColor(COLOR_GRAYTEXT) & 0xFFFFFF) << "disabled";

  up.SendMessage(BM_CLICK, 0, 0);
  EXPECT_TRUE(parent.commands.empty()) << "a disabled button is not clicked";
  up.EnableWindow(TRUE);
  up.SendMessage(BM_CLICK, 0, 0);
  ASSERT_EQ(parent.commands.size(), 1u);
  EXPECT_EQ(parent.commands[0], std::make_pair(1103u, (UINT)BN_CLICKED));
}

// A theme the button owns draws its face: state 1 as checked, a disabled button as disabled; the
// standard theme's checked face is sunken.
TEST_F(Buttons, ATwoStateButtonDrawsItsFaceThroughTheThemeItOwns) {
  struct Seen {
    BOOL pressed, enabled, checked;
  };
  // Notes the flags it is given, then draws as the standard theme, so both the call and the pixels
  // can be checked. The destructor sets a flag outside the object, which can still be read after
  // the theme is gone.
  struct RecordingTheme : CXTButtonTheme {
    std::vector<Seen>* seen;
    bool* gone;
    RecordingTheme(std::vector<Seen>* s, bool* g) : seen(s), gone(g) {}
    ~RecordingTheme() override { *gone = true; }
    void DrawButtonBackground(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked) override {
      seen->push_back({bPressed, bEnabled, bChecked});
      CXTButtonTheme::DrawButtonBackground(pDC, rc, bSelected, bPressed, bEnabled, bChecked);
    }
  };
  std::vector<Seen> seen;
  // Both records are declared outside the inner block because the theme writes to them until the
  // button is destroyed.
  bool gone = false;
  {
    CGoxTwoStateBtn toggle;
    ASSERT_TRUE(toggle.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 16, 16), &parent, 8987));
    ASSERT_TRUE(toggle.InitBitmap(57, CSize(16, 16), 11));
    EXPECT_FALSE(toggle.InitBitmap(57, CSize(16, 16), 999)) << "no such cell";
    // The button takes ownership, so the test does not delete the theme itself.
    toggle.SetTheme(new RecordingTheme(&seen, &gone));
    Surface s(16, 16);
    const struct {
      int state;
      BOOL enabled;
      // In the last case the state is still 1, but the standard theme draws a disabled button
      // raised, so the light corner returns.
      COLORREF corner;
    } cases[] = {{0, TRUE, ::GetSysColor(COLOR_3DHILIGHT)}, {1, TRUE, ::GetSysColor(COLOR_3DSHADOW)},
                 {1, FALSE, ::GetSysColor(COLOR_3DHILIGHT)}};
    for (const auto& c : cases) {
      toggle.SetState(c.state);
      toggle.EnableWindow(c.enabled);
      // Drops calls made by repaints during the two setters, leaving the single one from Printing.
      seen.clear();
      toggle.Printing(s.dc());
      ASSERT_EQ(seen.size(), 1u) << c.state;
      EXPECT_EQ(seen[0].checked, c.state) << c.state;
      EXPECT_EQ(seen[0].enabled, c.enabled) << c.state;
      EXPECT_FALSE(seen[0].pressed) << "not held down";
      EXPECT_EQ(s.At(0, 0), c.corner & 0xFFFFFF) << c.state << " " << c.enabled;
    }
    EXPECT_FALSE(gone);
    toggle.DestroyWindow();
  }
  // The flag is read after the block has ended and the button's destructor has run.
  EXPECT_TRUE(gone) << "the button deletes its theme";
}

TEST_F(Buttons, TwoStateButtonsToggleBeforeTheParentHearsTheClick) {
  CGoxTwoStateBtn zoom;
  ASSERT_TRUE(zoom.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 20, 20), &parent, 6129));
  ASSERT_TRUE(zoom.SetBitmap(93, 16, 16, 0, kGrey));
  EXPECT_EQ(zoom.GetState(), 0);
  zoom.SendMessage(BM_CLICK, 0, 0);
  EXPECT_EQ(zoom.GetState(), 1);
  ASSERT_EQ(parent.commands.size(), 1u);
  EXPECT_EQ(parent.commands[0].first, 6129u);
  Surface on(20, 20);
  zoom.Printing(on.dc());
  // Without a theme the button draws its own edge, whose top-left is the shadow colour when
  // sunken.
  EXPECT_EQ(on.At(0, 0), ::GetSysColor(COLOR_BTNSHADOW) & 0xFFFFFF) << "state 1 looks pressed";
  // Cell 1 (zoom out) has no vertical stroke in the lens; cell 0 has one, one pixel lower when
  // pressed.
  EXPECT_NE(on.At(2 + 6 + 1, 2 + 4 + 1), kBlue);
  zoom.SendMessage(BM_CLICK, 0, 0);
  EXPECT_EQ(zoom.GetState(), 0);
  Surface off(20, 20);
  zoom.Printing(off.dc());
  // Back in state 0 there is no shift, so the stroke of cell 0 is at its plain place.
  EXPECT_EQ(off.At(2 + 6, 2 + 4), kBlue);
}

TEST_F(Buttons, ModeIconsAndToolTips) {
  CGoxModeIcon icon;
  ASSERT_TRUE(icon.Create("", WS_CHILD | WS_VISIBLE, CRect(30, 0, 54, 24), &parent, 2001));
  EXPECT_FALSE(icon.IsChecked());
  icon.SetCheck(TRUE);
  EXPECT_TRUE(icon.IsChecked());
  // The icon was checked by hand; the click is expected to reach the parent once.
  icon.SendMessage(BM_CLICK, 0, 0);
  ASSERT_EQ(parent.commands.size(), 1u);
  EXPECT_EQ(parent.commands[0], std::make_pair(2001u, (UINT)BN_CLICKED));

  CGoxToolTip tip;
  ASSERT_TRUE(tip.Create(&parent, 0));
  EXPECT_FALSE(tip.AddWindowTool(nullptr, "x"));
  EXPECT_TRUE(tip.AddWindowTool(&icon, "Mode"));
  // The refused null window must not be counted, so one tool remains.
  EXPECT_EQ(tip.SendMessage(TTM_GETTOOLCOUNT, 0, 0), 1);
  tip.DestroyWindow();
}

}  // namespace
