// The program's toolbar on a real main frame: group buttons become their groups once, their
// placeholders go, caption mode 1 gives plain buttons their captions, the bar's special keys, and
// the favourite groups' combo.
#include "miratholm/frame/GoxToolBar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "miratholm/common/controls/CListComboPair.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/frame/FrameSchemeHost_test.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/frame/ToolbarButtonsSheet.h"
#include "platform/controls/controls.h"
#include "platform/user/user_testutil.h"
#include "platform/win32/codepage.h"
#include "platform/mfc/CDC.h"
#include "platform/xtp/CXTPCommandBars.h"
#include "platform/xtp/CXTPImageManager.h"
#include "platform/xtp/CXTPPaintManager.h"

namespace {

class GoxToolBarTest : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    ControlsRegisterClasses();
    SetPaintHost(&paint_);
    CMainFrameInit init;
    frame_ = static_cast<CMainFrame*>(CWnd::FromHandlePermanent(CreateMiratMainFrame(init)));
    ASSERT_NE(frame_, nullptr);
    bar_ = static_cast<CGoxToolBar*>(frame_->GetCommandBars()->Add("test", xtpBarTop, RUNTIME_CLASS(CGoxToolBar)));
    ASSERT_NE(bar_, nullptr);
    bar_->SetBarID(6997);
  }
  void TearDown() override {
    if (frame_ && frame_->GetSafeHwnd()) frame_->DestroyWindow();
    usertest::Pump();
    UserTest::TearDown();
    SetPaintHost(nullptr);
  }
  std::vector<int> Ids() const {
    std::vector<int> ids;
    for (int i = 0; i < bar_->GetControlCount(); ++i) ids.push_back(bar_->GetControl(i)->GetID());
    return ids;
  }
  FrameSchemeHost paint_;
  CMainFrame* frame_ = nullptr;
  CGoxToolBar* bar_ = nullptr;
};

TEST_F(GoxToolBarTest, GroupButtonsBecomeTheirGroupsOnceAndPlainButtonsTakeCaptions) {
  bar_->SetCaptionMode(1);
  ASSERT_TRUE(bar_->LoadButtons({5011, 0, 6001, 5011, 5021, 0, 25341}));
  EXPECT_EQ(Ids(), (std::vector<int>{5013, 5014, 5015, 5016, 5017, 6001, 5023, 25348}));
  EXPECT_NE(dynamic_cast<CSymbolComboBox*>(bar_->GetControl(0)), nullptr);
  EXPECT_FALSE(bar_->GetSymbolCombo()->GetDropDownListStyle());
  EXPECT_EQ(bar_->GetSymbolCombo()->GetDropDownItemCount(), 20);
  EXPECT_EQ(bar_->GetControl(1)->GetStyle(), xtpButtonIconAndCaption);
  CXTPControl* plain = bar_->GetControl(5);
  EXPECT_EQ(plain->GetStyle(), xtpButtonIconAndCaption);
  EXPECT_TRUE(plain->GetBeginGroup());
  EXPECT_TRUE(bar_->GetControl(7)->GetBeginGroup()) << "the favourite groups' combo takes its placeholder's group line";
  ASSERT_NE(bar_->GetPaneModeCombo(), nullptr);
  EXPECT_EQ(bar_->GetPaneModeCombo()->GetRowLimit(), 16);
  EXPECT_GT(bar_->GetPaneModeCombo()->GetCount(), 10);
  EXPECT_TRUE(bar_->GetPaneModeCombo()->GetDropDownListStyle());
  EXPECT_NE(dynamic_cast<CTipComboBox*>(bar_->GetBookmarkCategoryCombo()), nullptr);
  EXPECT_EQ(bar_->GetSymbolComboEdit(), bar_->GetSymbolCombo()->GetEditCtrl());

  // Built groups go with RemoveGroupControls and come back with the next buttons.
  bar_->RemoveGroupControls();
  EXPECT_EQ(bar_->GetSymbolComboEdit(), nullptr);
  EXPECT_FALSE(bar_->RefillPaneModeCombo());
  EXPECT_EQ(bar_->GetBookmarkCategorySel(), -1);
  bar_->SetCaptionMode(0);
  ASSERT_TRUE(bar_->LoadButtons({6001, 5021}));
  EXPECT_EQ(Ids(), (std::vector<int>{6001, 5023}));
  EXPECT_EQ(bar_->GetControl(0)->GetStyle(), xtpButtonAutomatic);
  EXPECT_TRUE(bar_->RefillPaneModeCombo());
}

// The bars' font: 9 points at the screen's resolution in the font manager's system face,
// replacing whatever the font was.
TEST_F(GoxToolBarTest, ToolbarFontIsNinePointsInTheSystemFace) {
  EXPECT_FALSE(CGoxToolBar::SetToolbarFont(nullptr));
  const CString oldFace = GetFontMgr()->GetSystemFaceName();
  GetFontMgr()->GetSystemFaceName() = "Sans";
  CFont font;
  font.CreateFont(30, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, "Serif");
  ASSERT_TRUE(CGoxToolBar::SetToolbarFont(&font));
  HDC screen = ::GetDC(nullptr);
  const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
  ::ReleaseDC(nullptr, screen);
  LOGFONT lf = {};
  ASSERT_NE(font.GetLogFont(&lf), 0);
  EXPECT_EQ(lf.lfHeight, -((9 * dpi + 36) / 72));
  EXPECT_EQ(lf.lfWeight, FW_NORMAL);
  EXPECT_STREQ(lf.lfFaceName, "Sans");
  GetFontMgr()->GetSystemFaceName() = oldFace;
}

TEST_F(GoxToolBarTest, CreateRequestsByKindAndCaptionMode) {
  const struct {
    int id, captionMode;
    BOOL handled;
    XTPButtonStyle style;
  } cases[] = {
      {12345, 1, FALSE, xtpButtonAutomatic},      // not a toolbar button
      {6001, 0, FALSE, xtpButtonAutomatic},       // plain, icons only
      {6001, 1, TRUE, xtpButtonIconAndCaption},   // plain, icon and caption
      {5013, 0, FALSE, xtpButtonAutomatic},       // a group member on its own
      {5021, 0, TRUE, xtpButtonAutomatic},        // a group head
  };
  for (const auto& c : cases) {
    bar_->SetCaptionMode(c.captionMode);
    XTP_COMMANDBARS_CREATECONTROL request = {c.id, "", xtpControlButton, bar_, nullptr, TRUE, xtpButtonAutomatic};
    EXPECT_EQ(bar_->OnCreateControl(&request), c.handled) << c.id;
    EXPECT_EQ(request.buttonStyle, c.style) << c.id;
  }
  EXPECT_TRUE(bar_->IsGroupBuilt(5021));
  XTP_COMMANDBARS_CREATECONTROL again = {5021, "", xtpControlButton, bar_, nullptr, TRUE, xtpButtonAutomatic};
  const int count = bar_->GetControlCount();
  EXPECT_TRUE(bar_->OnCreateControl(&again));
  EXPECT_EQ(bar_->GetControlCount(), count) << "a group is built once";
}

TEST_F(GoxToolBarTest, ArrowsNeverWalkTheBarAndEscapeStaysOnTheFloatingSymbolBar) {
  ASSERT_TRUE(bar_->LoadButtons({5011}));
  const struct {
    UINT barId;
    XTPSpecialKey key;
    int result;
  } cases[] = {
      {6997, xtpKeyNext, TRUE}, {6997, xtpKeyPrev, TRUE}, {6997, xtpKeyEscape, TRUE}, {6997, xtpKeyReturn, FALSE},
      {7000, xtpKeyNext, TRUE}, {7000, xtpKeyEscape, FALSE}, {7000, xtpKeyReturn, FALSE}, {7000, xtpKeyPopup, FALSE},
  };
  for (const auto& c : cases) {
    bar_->SetBarID(c.barId);
    EXPECT_EQ(bar_->ProcessSpecialKey(c.key), c.result) << c.barId << " " << c.key;
  }
  // While an input method composes in the symbol box, Escape and Enter go through to it.
  HWND edit = bar_->GetSymbolCombo()->GetEditWindow();
  ASSERT_NE(edit, nullptr);
  ::SendMessageA(edit, WM_IME_STARTCOMPOSITION, 0, 0);
  EXPECT_EQ(bar_->ProcessSpecialKey(xtpKeyEscape), 2);
  EXPECT_EQ(bar_->ProcessSpecialKey(xtpKeyReturn), 2);
  // Nor does a drop-down by mouse or key open the list over the composition.
  CSymbolComboBox* combo = bar_->GetSymbolCombo();
  combo->OnClick(FALSE);
  EXPECT_FALSE(combo->GetDroppedState());
  ::SendMessageA(edit, WM_IME_ENDCOMPOSITION, 0, 0);
  EXPECT_EQ(bar_->ProcessSpecialKey(xtpKeyReturn), FALSE);
  combo->OnClick(FALSE);
  EXPECT_TRUE(combo->GetDroppedState());
  combo->ShowDropDown(FALSE);
}

// The toolkit's tool 9400 is no tool of the bar; its other tools are found as they are.
TEST_F(GoxToolBarTest, ToolHitTestLeavesOutTool9400) {
  ASSERT_NE(bar_->GetSafeHwnd(), nullptr);
  bar_->SetWindowPos(nullptr, 0, 0, 100, 24, SWP_NOZORDER | SWP_NOACTIVATE);
  const struct {
    int id, x;
    INT_PTR result;
  } cases[] = {{9400, 2, -1}, {9401, 40, 9401}};
  for (const auto& c : cases) {
    HWND child = ::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, c.x, 2, 20, 20, bar_->m_hWnd,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(c.id)), nullptr, nullptr);
    ASSERT_NE(child, nullptr);
    TOOLINFOA ti{};
    ti.cbSize = sizeof ti;
    EXPECT_EQ(bar_->OnToolHitTest(CPoint(c.x + 5, 10), &ti), c.result) << c.id;
    ::DestroyWindow(child);
  }
}

TEST_F(GoxToolBarTest, FavouriteGroupsComboRowsCarryTheirIndex) {
  EXPECT_EQ(bar_->GetBookmarkCategoryText(0), CString()) << "no group yet";
  ASSERT_TRUE(bar_->LoadButtons({25341}));
  bar_->FillBookmarkCategoryCombo({"News", "Funds", "Mine"});
  CTipComboBox* combo = bar_->GetBookmarkCategoryCombo();
  ASSERT_EQ(combo->GetCount(), 3);
  EXPECT_EQ(combo->GetItemData(2), 2u);
  EXPECT_EQ(bar_->GetBookmarkCategoryText(1), CString("Funds"));
  EXPECT_EQ(bar_->GetBookmarkCategoryText(-1), CString());
  bar_->SetBookmarkCategorySel(2);
  EXPECT_EQ(bar_->GetBookmarkCategorySel(), 2);
  EXPECT_EQ(CGoxToolBar::FindFavouritesControlIndex(bar_), -1);
  EXPECT_FALSE(CGoxToolBar::IsFloatingToolBar(bar_));
}

TEST_F(GoxToolBarTest, SymbolListsGroupBindsItsListPairToItsTwoCombos) {
  ASSERT_TRUE(bar_->LoadButtons({5001}));
  EXPECT_EQ(Ids(), (std::vector<int>{5002, 5003, 5004, 5005}));
  CListComboPair* selector = bar_->GetGroupSelector();
  ASSERT_NE(selector, nullptr);
  EXPECT_EQ(bar_->GetListCategoryCombo()->GetCount(), 0) << "empty until the frame fills it for the active pane";
  EXPECT_EQ(selector->GetGroupCombo(), bar_->GetListCategoryCombo());
  EXPECT_EQ(selector->GetListCombo(), bar_->GetListCombo());
  // Without a symbol-list manager no pane is offered anything (the sources per pane kind are the
  // pair's own tests).
  for (int kind : {0, 1, 2, 3, 4, 6, 16}) {
    selector->FillGroupCombo(kind);
    EXPECT_EQ(bar_->GetListCategoryCombo()->GetCount(), 0) << kind;
  }
  EXPECT_TRUE(selector->LoadGroups(1, TRUE));
}

// The user's own toolbar with the symbol entry and a plain button, icon and caption: the group
// stands where its button was and the plain button shows its caption.
TEST_F(GoxToolBarTest, CustomToolbarShowsTheGroupInPlaceOfItsButton) {
  frame_->SetCustomBar(0, {5011, 6001}, 1);
  auto* custom = dynamic_cast<CGoxToolBar*>(frame_->GetCustomToolBar(0));
  ASSERT_NE(custom, nullptr);
  std::vector<int> ids;
  for (int i = 0; i < custom->GetControlCount(); ++i) ids.push_back(custom->GetControl(i)->GetID());
  EXPECT_EQ(ids, (std::vector<int>{5013, 5014, 5015, 5016, 5017, 6001}));
  EXPECT_NE(custom->GetSymbolCombo(), nullptr);
  EXPECT_EQ(custom->GetControl(5)->GetStyle(), xtpButtonIconAndCaption);
  EXPECT_EQ(custom->GetSymbolCombo()->GetStyle(), xtpButtonCaption) << "the group's box keeps its own style";
  frame_->SetCustomBar(0, {6001}, 0);
  EXPECT_EQ(custom->GetControlCount(), 1);
  EXPECT_EQ(custom->GetSymbolCombo(), nullptr);
}


// The function toolbars' buttons show their pictures (bitmap 6996, by command) and no captions;
// the top-menu buttons keep their captions, and a custom bar's caption mode adds them.
TEST_F(GoxToolBarTest, FunctionToolbarButtonsShowTheirPicturesAndCaptionsWhereTheModeSaysSo) {
  CXTPCommandBars* bars = frame_->GetCommandBars();
  CXTPImageManager* images = bars->GetImageManager();
  const std::vector<UINT> commands = CMainFrame::GetToolBarPictureCommands();
  ASSERT_GE(images->GetCount(), static_cast<int>(commands.size())) << "one picture a command";
  for (size_t i = 0; i < commands.size(); ++i) EXPECT_GE(images->GetImageIndex(commands[i]), 0) << commands[i];
  EXPECT_EQ(images->GetIconSize(), CSize(16, 16));
  // Every plain button a custom bar may hold has one (the top-menu buttons show their captions,
  // the tool groups their tools' pictures).
  for (UINT id : GetAvailableButtonList()) {
    const bool group = id == 0 || id == 5001 || id == 5011 || id == 5021 || id == 25341 || (id >= 6227 && id <= 6229);
    if (!group && !(id >= 5031 && id <= 5037)) {
      EXPECT_GE(images->GetImageIndex(id), 0) << id;
    }
  }

  CXTPPaintManager* paint = bars->GetPaintManager();
  CClientDC dc(frame_);
  // What a control shows: 'i' its picture, 't' its caption (it takes more room than a picture).
  CXTPControl* first = bars->GetToolBar(6993)->GetControl(0);
  const XTPButtonStyle firstStyle = first->GetStyle();
  first->SetStyle(xtpButtonIcon);
  const CSize pictureOnly = paint->DrawControlEntry(&dc, first, FALSE);
  first->SetStyle(firstStyle);
  const auto shows = [&](CXTPControl* c) {
    std::string out;
    if (images->GetImageIndex(static_cast<UINT>(c->GetIconId())) >= 0 && c->GetStyle() != xtpButtonCaption) out += "i";
    const CSize size = paint->DrawControlEntry(&dc, c, FALSE);
    if (out.empty() || size.cx > pictureOnly.cx || size.cy > pictureOnly.cy) out += "t";
    return out;
  };
  const struct {
    UINT bar;
    const char* each;  // what every button of the bar shows
  } functionBars[] = {{6993, "i"}, {6994, "i"}, {6992, "i"}, {6995, "t"}};
  for (const auto& b : functionBars) {
    CXTPToolBar* bar = bars->GetToolBar(b.bar);
    ASSERT_NE(bar, nullptr) << b.bar;
    int buttons = 0;
    for (int i = 0; i < bar->GetControlCount(); ++i) {
      CXTPControl* c = bar->GetControl(i);
      if (c->GetType() != xtpControlButton && c->GetType() != xtpControlSplitButtonPopup && c->GetType() != xtpControlPopup) continue;
      ++buttons;
      EXPECT_EQ(shows(c), b.each) << b.bar << " " << c->GetID();
    }
    EXPECT_GT(buttons, 0) << b.bar;
  }
  // The group buttons show their first tools.
  EXPECT_EQ(bars->GetToolBar(6994)->GetControls()->FindControl(6228)->GetIconId(), 6236);
  // A picture's name is the tip over it: the second line of the command's string, else the
  // caption; between the buttons there is no tool.
  CXTPToolBar* standard = bars->GetToolBar(6993);
  frame_->ShowWindow(SW_SHOWNORMAL);
  frame_->RecalcLayout();
  const struct {
    int id;
    const char* tip;
  } tips[] = {{6001, "開新頁面"}, {6201, "回上一頁"}, {6268, "常用頁面"}};
  for (const auto& t : tips) {
    CXTPControl* c = standard->GetControls()->FindControl(t.id);
    ASSERT_NE(c, nullptr) << t.id;
    TOOLINFOA ti{};
    ti.cbSize = sizeof ti;
    ASSERT_EQ(standard->OnToolHitTest(c->GetRect().CenterPoint(), &ti), t.id);
    EXPECT_EQ(ti.hwnd, standard->GetSafeHwnd());
    EXPECT_EQ(std::string(ti.lpszText), std::string(ACP(t.tip))) << t.id;
  }
  CRect last = standard->GetControl(standard->GetControlCount() - 1)->GetRect();
  TOOLINFOA none{};
  none.cbSize = sizeof none;
  EXPECT_EQ(standard->OnToolHitTest(CPoint(last.right + 40, last.CenterPoint().y), &none), -1);

  // A custom bar: icons only, icon and caption, text below the icons.
  const struct {
    int mode;
    const char* shown;
  } modes[] = {{0, "i"}, {1, "it"}, {2, "it"}};
  for (const auto& m : modes) {
    frame_->SetCustomBar(1, {6001, 6232}, m.mode);
    CXTPToolBar* custom = frame_->GetCustomToolBar(1);
    ASSERT_NE(custom, nullptr);
    ASSERT_EQ(custom->GetControlCount(), 2);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(shows(custom->GetControl(i)), m.shown) << m.mode << " " << i;
  }
}

}  // namespace

namespace {

// The full-screen bar passes its window commands on to the frame, as its window buttons do.
TEST_F(GoxToolBarTest, FullScreenBarPassesItsWindowCommandsToTheFrame) {
  auto* bar = static_cast<CFullScreenToolBar*>(
      frame_->GetCommandBars()->Add("full", xtpBarTop, RUNTIME_CLASS(CFullScreenToolBar)));
  ASSERT_NE(bar, nullptr);
  frame_->ShowWindow(SW_SHOW);
  frame_->SetFullScreenMode(1);
  ASSERT_EQ(frame_->GetFullScreenMode(), 1);
  ASSERT_FALSE(frame_->IsIconic());
  bar->SendMessage(WM_COMMAND, 6440, 0);  // minimise
  EXPECT_TRUE(frame_->IsIconic());
  // Its window buttons follow the loaded ones, once however often the bar is loaded.
  for (int load = 0; load < 2; ++load) {
    ASSERT_TRUE(bar->LoadButtons({5031, 5032}));
    std::vector<int> ids;
    for (int i = 0; i < bar->GetControlCount(); ++i) ids.push_back(bar->GetControl(i)->GetID());
    EXPECT_EQ(ids, (std::vector<int>{5031, 5032, 6440, 6441, 6442})) << load;
  }
}

}  // namespace
