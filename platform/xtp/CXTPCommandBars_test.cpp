// Command bars on a frame: the menu bar's pop-ups and their commands, toolbars with buttons,
// combo, edit and hosted windows, command UI, layout, pop-up menus, and the bars' state kept in
// the registry across frames.
#include "platform/xtp/CXTPCommandBars.h"
#include "platform/win32/resstrings.h"
#include "platform/xtp/CXTPControlComboBoxList.h"
#include "platform/xtp/CXTPControlGallery.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls/controls.h"
#include "platform/gdi/surface.h"
#include "platform/user/backend.h"
#include "platform/user/user_testutil.h"
#include "platform/xtp/CXTPFrameWnd.h"
#include "platform/xtp/CXTPImageManager.h"
#include "platform/xtp/CXTPOffice2007FrameHook.h"
#include "platform/xtp/CXTPPaintManager.h"
#include "platform/xtp/CXTPStatusBar.h"
#include "platform/xtp/XTControls.h"
#include "platform/xtp/XTPControlListBox.h"
#include "platform/xtp/XTPFrameBars.h"

namespace {

enum { kOpen = 101, kSave = 102, kPrint = 103, kCut = 300, kPaste = 301, kCombo = 200, kEdit = 210 };

class CTestFrame : public CXTPFrameWnd {
 public:
  std::vector<std::string> log;
  BOOL pasteEnabled = FALSE;
  BOOL takeCombo = TRUE;
  std::function<void()> onOpen;  // runs inside the Open command
  afx_msg void OnOpen() {
    log.push_back("open");
    if (onOpen) onOpen();
  }
  afx_msg void OnSave() { log.push_back("save"); }
  afx_msg void OnCut() { log.push_back("cut"); }
  afx_msg void OnPaste() { log.push_back("paste"); }
  afx_msg void OnComboCommand() { log.push_back("combo command"); }
  std::function<void(XTP_COMMANDBARS_CREATECONTROL*)> onCreateControl;
  afx_msg LRESULT OnCreateControl(WPARAM, LPARAM l) {
    if (onCreateControl) onCreateControl(reinterpret_cast<XTP_COMMANDBARS_CREATECONTROL*>(l));
    return 0;
  }
  std::function<void(CXTPPopupBar*)> onInitPopup;
  afx_msg LRESULT OnInitPopup(WPARAM, LPARAM l) {
    if (onInitPopup) onInitPopup(reinterpret_cast<CXTPPopupBar*>(l));
    return 0;
  }
  afx_msg void OnUpdateSave(CCmdUI* ui) { ui->Enable(FALSE); }
  afx_msg void OnUpdatePaste(CCmdUI* ui) { ui->Enable(pasteEnabled); }
  afx_msg void OnUpdatePrint(CCmdUI* ui) { ui->SetCheck(1); }
  afx_msg void OnExecute(NMHDR* hdr, LRESULT* result) {
    auto* nm = reinterpret_cast<NMXTPCONTROL*>(hdr);
    if (auto* combo = dynamic_cast<CXTPControlComboBox*>(nm->pControl))
      log.push_back("combo " + std::string(combo->GetEditText()));
    else if (auto* edit = dynamic_cast<CXTPControlEdit*>(nm->pControl))
      log.push_back("edit " + std::string(edit->GetEditText()));
    *result = takeCombo;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestFrame, CXTPFrameWnd)
  ON_COMMAND(kOpen, OnOpen)
  ON_COMMAND(kSave, OnSave)
  ON_COMMAND(kPrint, OnOpen)
  ON_COMMAND(kCut, OnCut)
  ON_COMMAND(kPaste, OnPaste)
  ON_COMMAND(kCombo, OnComboCommand)
  ON_UPDATE_COMMAND_UI(kSave, OnUpdateSave)
  ON_UPDATE_COMMAND_UI(kPaste, OnUpdatePaste)
  ON_UPDATE_COMMAND_UI(kPrint, OnUpdatePrint)
  ON_NOTIFY(CBN_XTP_EXECUTE, kCombo, OnExecute)
  ON_NOTIFY(CBN_XTP_EXECUTE, kEdit, OnExecute)
  ON_MESSAGE(WM_XTP_CREATECONTROL, OnCreateControl)
  ON_MESSAGE(WM_XTP_INITCOMMANDSPOPUP, OnInitPopup)
END_MESSAGE_MAP()

class CommandBarsTest : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    ControlsRegisterClasses();
    frame_ = MakeFrame();
  }
  void TearDown() override {
    if (frame_ && ::IsWindow(frame_->GetSafeHwnd())) frame_->DestroyWindow();
    usertest::Pump();
    UserTest::TearDown();
  }
  CTestFrame* MakeFrame() {
    auto* f = new CTestFrame;
    EXPECT_TRUE(f->Create(nullptr, "bars", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(50, 50, 650, 400)));
    EXPECT_TRUE(f->InitCommandBars());
    CXTPMenuBar* bar = f->GetCommandBars()->SetMenu("Menu", 0);
    HMENU h = UserMenuFromDefinition(
        "POPUP \"&File\" BEGIN MENUITEM \"&Open\\tCtrl+O\", 101 MENUITEM \"&Save\", 102 MENUITEM SEPARATOR "
        "MENUITEM \"&Print\", 103 END POPUP \"&Edit\" BEGIN MENUITEM \"Cu&t\", 300 MENUITEM \"&Paste\", 301 END");
    CMenu menu;
    menu.Attach(h);
    bar->LoadMenu(&menu);
    menu.DestroyMenu();
    panes_.push_back(std::make_unique<CWnd>());
    pane_ = panes_.back().get();
    pane_->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), f, AFX_IDW_PANE_FIRST);
    f->RecalcLayout();
    usertest::Pump();
    return f;
  }
  DWORD Next(DWORD gap = 1000) { return time_ += gap; }
  // Input queued first and handled together: a pop-up's menu loop reads what follows the click.
  void QueueClick(HWND h, CPoint p) {
    ::ClientToScreen(h, &p);
    UserInjectMouse(p.x, p.y, USER_MOUSE_LDOWN, 0, 0, Next());
    UserInjectMouse(p.x, p.y, USER_MOUSE_LUP, 0, 0, Next(10));
  }
  void QueueKey(UINT vk, const char* chars = nullptr) {
    UserInjectKey(vk, TRUE, chars, chars ? static_cast<int>(strlen(chars)) : 0, Next(10));
    UserInjectKey(vk, FALSE, nullptr, 0, Next(10));
  }
  void Click(CXTPCommandBar* bar, int control) {
    QueueClick(bar->GetSafeHwnd(), bar->GetControl(control)->GetRect().CenterPoint());
    usertest::Pump();
  }
  // A drag with the left button from one screen point to another, through the middle.
  void Drag(CPoint from, CPoint to, UINT keys = 0) {
    UserInjectMouse(from.x, from.y, USER_MOUSE_LDOWN, keys, 0, Next());
    usertest::Pump();
    UserInjectMouse((from.x + to.x) / 2, (from.y + to.y) / 2, USER_MOUSE_MOVE, keys | MK_LBUTTON, 0, Next(10));
    UserInjectMouse(to.x, to.y, USER_MOUSE_MOVE, keys | MK_LBUTTON, 0, Next(10));
    usertest::Pump();
    UserInjectMouse(to.x, to.y, USER_MOUSE_LUP, keys, 0, Next(10));
    usertest::Pump();
  }
  static CPoint ScreenPoint(CWnd* w, CPoint p) {
    w->ClientToScreen(&p);
    return p;
  }
  static std::string Ids(CXTPCommandBar* bar) {
    std::string s;
    for (int i = 0; i < bar->GetControlCount(); ++i) s += (i ? " " : "") + std::to_string(bar->GetControl(i)->GetID());
    return s;
  }
  // The command's icon in the bars' images: a red square of 16 by 16.
  static BOOL GiveRedIcon(CXTPCommandBars* bars, UINT id) {
    const UINT cmds[] = {id};
    CBitmap bmp;
    if (!bmp.CreateBitmap(16, 16, 1, 32, nullptr)) return FALSE;
    {
      CDC mem;
      mem.CreateCompatibleDC(nullptr);
      CBitmap* old = mem.SelectObject(&bmp);
      mem.FillSolidRect(0, 0, 16, 16, RGB(200, 0, 0));
      mem.SelectObject(old);
    }
    return bars->GetImageManager()->SetIcons(static_cast<HBITMAP>(bmp.GetSafeHandle()), cmds, 1, CSize(16, 16), RGB(0, 255, 0));
  }
  void Idle() { frame_->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE); }
  CRect WindowRectIn(CWnd* w) {
    CRect rc;
    w->GetWindowRect(&rc);
    frame_->ScreenToClient(&rc);
    return rc;
  }

  CTestFrame* frame_ = nullptr;
  CWnd* pane_ = nullptr;
  std::vector<std::unique_ptr<CWnd>> panes_;  // the client panes of the frames made
  DWORD time_ = 500000;
};

TEST_F(CommandBarsTest, MenuBarPopupsRunTheirCommandsThroughTheFrameWithCommandUI) {
  CXTPMenuBar* bar = frame_->GetCommandBars()->GetMenuBar();
  ASSERT_EQ(bar->GetControlCount(), 2);
  CXTPControl* file = bar->GetControl(0);
  EXPECT_EQ(file->GetType(), xtpControlPopup);
  CXTPCommandBar* popup = static_cast<CXTPControlPopup*>(file)->GetCommandBar();
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(popup->GetControlCount(), 3);
  EXPECT_EQ(std::string(popup->GetControl(0)->GetCaption()), "&Open");  // the shortcut text is the menu's
  EXPECT_TRUE(popup->GetControl(2)->GetBeginGroup());
  EXPECT_EQ(::GetMenu(frame_->GetSafeHwnd()), nullptr);  // the bar replaces the frame's menu

  struct Case {
    std::vector<UINT> keys;
    const char* logged;
  } cases[] = {
      {{VK_DOWN, VK_RETURN}, "open"},
      {{VK_DOWN, VK_DOWN, VK_RETURN, VK_ESCAPE}, ""},  // Save is disabled by its update handler
      {{VK_UP, VK_RETURN}, "open"},                    // Print, handled by OnOpen
  };
  for (const Case& c : cases) {
    frame_->log.clear();
    QueueClick(bar->GetSafeHwnd(), file->GetRect().CenterPoint());
    for (UINT k : c.keys) QueueKey(k);
    usertest::Pump();
    std::string got = frame_->log.empty() ? "" : frame_->log.back();
    EXPECT_EQ(got, c.logged);
    EXPECT_FALSE(popup->GetControl(1)->GetEnabled());
    EXPECT_TRUE(popup->GetControl(2)->GetChecked());
  }
  // Alt+letter opens a pop-up by its mnemonic.
  frame_->log.clear();
  QueueKey(VK_DOWN);
  QueueKey(VK_RETURN);
  EXPECT_TRUE(bar->OpenByMnemonic('e'));
  EXPECT_EQ(frame_->log, std::vector<std::string>{"cut"});
  EXPECT_FALSE(bar->OpenByMnemonic('z'));
}

// A command chosen from a drop-down runs with the bar at rest: nothing highlighted or pressed
// (a command may hold the thread in a dialog's loop meanwhile), and one that rebuilds the bar
// leaves nothing of the old one in use.
TEST_F(CommandBarsTest, ADropDownsCommandRunsWithTheBarAtRest) {
  CXTPMenuBar* bar = frame_->GetCommandBars()->GetMenuBar();
  enum How { kClick, kMnemonic, kClickAndRebuild };
  for (How how : {kClick, kMnemonic, kClickAndRebuild}) {
    CXTPControl* file = bar->GetControl(0);
    int runs = 0;
    bool atRest = false;
    frame_->onOpen = [&] {
      ++runs;
      CXTPControl* now = bar->GetControl(0);
      atRest = bar->GetSelected() == nullptr && !now->GetPressed() && !now->GetSelected();
      if (how == kClickAndRebuild) {
        CMenu menu;
        menu.Attach(UserMenuFromDefinition("POPUP \"&File\" BEGIN MENUITEM \"&Open\", 101 END"));
        bar->LoadMenu(&menu);
        menu.DestroyMenu();
      }
    };
    if (how == kMnemonic) {
      QueueKey(VK_DOWN);
      QueueKey(VK_RETURN);
      EXPECT_TRUE(bar->OpenByMnemonic('f'));
    } else {
      QueueClick(bar->GetSafeHwnd(), file->GetRect().CenterPoint());
      QueueKey(VK_DOWN);
      QueueKey(VK_RETURN);
      usertest::Pump();
    }
    EXPECT_EQ(runs, 1) << how;
    EXPECT_TRUE(atRest) << how;
    EXPECT_EQ(bar->GetSelected(), nullptr) << how;
  }
  EXPECT_EQ(bar->GetControlCount(), 1);
  frame_->onOpen = nullptr;
}

// A submenu's state carries its item count, which from eight items on overlaps MF_SEPARATOR: a
// long submenu still becomes a pop-up, nested ones too.
TEST_F(CommandBarsTest, LongSubmenusStayPopups) {
  std::string def = "POPUP \"&Long\" BEGIN";
  for (int i = 0; i < 9; ++i) def += " MENUITEM \"item\", " + std::to_string(500 + i);
  def += " POPUP \"&Inner\" BEGIN";
  for (int i = 0; i < 8; ++i) def += " MENUITEM \"inner\", " + std::to_string(600 + i);
  def += " END END POPUP \"&Short\" BEGIN MENUITEM \"x\", 700 END";
  HMENU h = UserMenuFromDefinition(def.c_str());
  ASSERT_NE(h, nullptr);
  CMenu menu;
  menu.Attach(h);
  CXTPMenuBar* bar = frame_->GetCommandBars()->GetMenuBar();
  ASSERT_TRUE(bar->LoadMenu(&menu));
  menu.DestroyMenu();
  ASSERT_EQ(bar->GetControlCount(), 2);
  auto* longPopup = dynamic_cast<CXTPControlPopup*>(bar->GetControl(0));
  ASSERT_NE(longPopup, nullptr);
  EXPECT_EQ(std::string(longPopup->GetCaption()), "&Long");
  ASSERT_EQ(longPopup->GetCommandBar()->GetControlCount(), 10);
  auto* inner = dynamic_cast<CXTPControlPopup*>(longPopup->GetCommandBar()->GetControl(9));
  ASSERT_NE(inner, nullptr);
  EXPECT_FALSE(inner->GetBeginGroup());
  EXPECT_EQ(inner->GetCommandBar()->GetControlCount(), 8);
}

TEST_F(CommandBarsTest, ToolbarsTakeTheirRoomButtonsFollowCommandUIAndHiddenBarsTakeNone) {
  CXTPCommandBars* bars = frame_->GetCommandBars();
  CXTPToolBar* tools = bars->Add("Standard", xtpBarTop);
  const UINT buttons[] = {kCut, 0, kPaste};
  ASSERT_TRUE(tools->SetButtons(buttons, 3));
  for (int i = 0; i < tools->GetControlCount(); ++i) tools->GetControl(i)->SetCaption(i ? "Paste" : "Cut");
  CXTPToolBar* bottom = bars->Add("Bottom", xtpBarBottom);
  bottom->GetControls()->Add(xtpControlButton, kOpen)->SetCaption("Open");
  frame_->RecalcLayout();
  usertest::Pump();
  CRect menuRc = WindowRectIn(bars->GetMenuBar()), toolRc = WindowRectIn(tools), bottomRc = WindowRectIn(bottom);
  CRect client;
  frame_->GetClientRect(&client);
  EXPECT_EQ(menuRc.top, 0);
  EXPECT_EQ(toolRc.top, menuRc.bottom);
  EXPECT_EQ(bottomRc.bottom, client.bottom);
  EXPECT_EQ(WindowRectIn(pane_), CRect(0, toolRc.bottom, client.right, bottomRc.top));
  // A group leaves a gap for its separator.
  EXPECT_GE(tools->GetControl(1)->GetRect().left, tools->GetControl(0)->GetRect().right + 5);

  Idle();
  EXPECT_TRUE(tools->GetControl(0)->GetEnabled());
  EXPECT_FALSE(tools->GetControl(1)->GetEnabled());
  usertest::Pump();
  Click(tools, 1);
  Click(tools, 0);
  EXPECT_EQ(frame_->log, std::vector<std::string>{"cut"});
  frame_->pasteEnabled = TRUE;
  Idle();
  Click(tools, 1);
  EXPECT_EQ(frame_->log, (std::vector<std::string>{"cut", "paste"}));

  tools->SetVisible(FALSE);
  frame_->RecalcLayout();
  EXPECT_EQ(WindowRectIn(pane_).top, menuRc.bottom);
  EXPECT_FALSE(tools->IsWindowVisible());
}

TEST_F(CommandBarsTest, ToolbarsThatDoNotFitWrapToMoreRowsUnlessTheyHideWhatDoesNotFit) {
  CXTPCommandBars* bars = frame_->GetCommandBars();
  CXTPToolBar* tools = bars->Add("Standard", xtpBarTop);
  for (int i = 0; i < 12; ++i) tools->GetControls()->Add(xtpControlButton, kOpen + i)->SetCaption("Quote window");
  struct Case {
    const char* name;
    BOOL hideWrap;
  } cases[] = {{"wrap", FALSE}, {"hide", TRUE}};
  int oneRow = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tools->SetFlags(c.hideWrap ? xtpFlagHideWrap : 0, c.hideWrap ? 0 : xtpFlagHideWrap);
    frame_->RecalcLayout();
    usertest::Pump();
    CRect client, bar = WindowRectIn(tools);
    frame_->GetClientRect(&client);
    CRect first = tools->GetControl(0)->GetRect(), last = tools->GetControl(11)->GetRect();
    if (!oneRow) oneRow = first.Height();
    if (!c.hideWrap) {
      EXPECT_GT(last.top, first.top) << "the last button is on a later row";
      EXPECT_EQ(last.Height(), first.Height());
      EXPECT_LE(last.bottom, bar.Height()) << "inside the bar, which grew to hold the rows";
      EXPECT_GE(bar.Height(), 2 * oneRow);
      int rows = 0;
      for (int i = 0; i < 12; ++i) {
        CRect rc = tools->GetControl(i)->GetRect();
        EXPECT_FALSE(rc.IsRectEmpty()) << i;
        EXPECT_LE(rc.right, client.Width()) << i;
        if (i == 0 || rc.top != tools->GetControl(i - 1)->GetRect().top) ++rows;
      }
      EXPECT_GE(rows, 2);
      EXPECT_EQ(WindowRectIn(pane_).top, bar.bottom) << "the client pane starts below all rows";
    } else {
      EXPECT_TRUE(last.IsRectEmpty()) << "hidden";
      EXPECT_LT(bar.Height(), 2 * oneRow) << "one row";
    }
  }
}

TEST_F(CommandBarsTest, ComboAndEditControlsExecuteWithTheirTextAndHostedWindowsSitOnTheBar) {
  CXTPToolBar* tools = frame_->GetCommandBars()->Add("Symbols", xtpBarTop);
  auto* combo = static_cast<CXTPControlComboBox*>(tools->GetControls()->Add(xtpControlComboBox, kCombo));
  for (const char* s : {"TW stocks", "HK stocks", "Futures"}) combo->AddString(s);
  combo->SetCurSel(0);
  auto* edit = static_cast<CXTPControlEdit*>(tools->GetControls()->Add(xtpControlEdit, kEdit));
  CWnd hosted;
  ASSERT_TRUE(hosted.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 24, 24), frame_, 6300));
  auto* custom = CXTPControlCustom::CreateControlCustom(&hosted);
  tools->GetControls()->Add(custom, 6300);
  frame_->RecalcLayout();
  usertest::Pump();
  ASSERT_NE(combo->GetComboWindow(), nullptr);
  EXPECT_EQ(::GetParent(combo->GetComboWindow()), tools->GetSafeHwnd());
  EXPECT_EQ(::GetParent(hosted.GetSafeHwnd()), tools->GetSafeHwnd());
  CRect hr;
  hosted.GetWindowRect(&hr);
  tools->ScreenToClient(&hr);
  EXPECT_EQ(hr.TopLeft(), custom->GetRect().TopLeft());

  // A choice in the list: the notification carries it; a handler that takes it stops the command.
  ::SetFocus(combo->GetComboWindow());
  QueueKey(VK_DOWN);
  usertest::Pump();
  EXPECT_EQ(combo->GetCurSel(), 1);
  EXPECT_EQ(frame_->log, std::vector<std::string>{"combo HK stocks"});
  frame_->takeCombo = FALSE;
  QueueKey(VK_DOWN);
  usertest::Pump();
  EXPECT_EQ(frame_->log, (std::vector<std::string>{"combo HK stocks", "combo Futures", "combo command"}));
  EXPECT_EQ(std::string(combo->GetEditText()), "Futures");

  frame_->takeCombo = TRUE;
  frame_->log.clear();
  ::SetFocus(edit->GetEditWindow());
  UserInjectChar("2330", 4);
  QueueKey(VK_RETURN);
  usertest::Pump();
  EXPECT_EQ(frame_->log, std::vector<std::string>{"edit 2330"});

  // An accelerator key goes to the box while it has the focus, to the frame otherwise.
  ACCEL accel = {FVIRTKEY, 'C', kCut};
  frame_->m_hAccelTable = ::CreateAcceleratorTableA(&accel, 1);
  frame_->log.clear();
  MSG msg = {edit->GetEditWindow(), WM_KEYDOWN, 'C', 0, 0, {}};
  EXPECT_FALSE(frame_->PreTranslateMessage(&msg));
  EXPECT_TRUE(frame_->log.empty());
  ::SetFocus(frame_->GetSafeHwnd());
  msg.hwnd = frame_->GetSafeHwnd();
  EXPECT_TRUE(frame_->PreTranslateMessage(&msg));
  EXPECT_EQ(frame_->log, std::vector<std::string>{"cut"});
  ::DestroyAcceleratorTable(frame_->m_hAccelTable);
  frame_->m_hAccelTable = nullptr;
}

// A program's edit window: it sees the edit's own messages while the bar still executes the box.
class CCountingEditCtrl : public CXTPControlEditCtrl {
 public:
  int focused = 0;
  afx_msg void OnSetFocus(CWnd* pOld) {
    ++focused;
    CXTPControlEditCtrl::OnSetFocus(pOld);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCountingEditCtrl, CXTPControlEditCtrl)
  ON_WM_SETFOCUS()
END_MESSAGE_MAP()

class CCountingEdit : public CXTPControlEdit {
 protected:
  CXTPControlEditCtrl* CreateEditControl() override { return new CCountingEditCtrl; }
};

TEST_F(CommandBarsTest, AnEditBoxsOwnWindowObjectSeesItsMessagesAndEnterStillExecutes) {
  CXTPToolBar* tools = frame_->GetCommandBars()->Add("Symbols", xtpBarTop);
  auto* edit = static_cast<CXTPControlEdit*>(tools->GetControls()->Add(new CCountingEdit, kEdit));
  frame_->RecalcLayout();
  usertest::Pump();
  auto* ctrl = dynamic_cast<CCountingEditCtrl*>(edit->GetEditCtrl());
  ASSERT_NE(ctrl, nullptr);
  EXPECT_EQ(ctrl->GetSafeHwnd(), edit->GetEditWindow());
  EXPECT_EQ(ctrl->GetControl(), edit);
  ::SetFocus(edit->GetEditWindow());
  EXPECT_EQ(ctrl->focused, 1);
  frame_->takeCombo = TRUE;
  UserInjectChar("2330", 4);
  QueueKey(VK_RETURN);
  usertest::Pump();
  EXPECT_EQ(frame_->log, std::vector<std::string>{"edit 2330"});
}

TEST_F(CommandBarsTest, TrackPopupMenuReturnsOrSendsTheChosenCommand) {
  HMENU h = UserMenuFromDefinition("MENUITEM \"&Open\", 101 MENUITEM \"&Save\", 102");
  CMenu menu;
  menu.Attach(h);
  QueueKey(VK_DOWN);
  QueueKey(VK_RETURN);
  EXPECT_EQ(CXTPCommandBars::TrackPopupMenu(&menu, TPM_RETURNCMD | TPM_NONOTIFY, 100, 100, frame_), UINT(kOpen));
  EXPECT_TRUE(frame_->log.empty());
  QueueKey(VK_DOWN);
  QueueKey(VK_RETURN);
  EXPECT_EQ(CXTPCommandBars::TrackPopupMenu(&menu, TPM_RIGHTBUTTON, 100, 100, frame_), 1u);
  EXPECT_EQ(frame_->log, std::vector<std::string>{"open"});
  QueueKey(VK_ESCAPE);
  EXPECT_EQ(CXTPCommandBars::TrackPopupMenu(&menu, 0, 100, 100, frame_), 0u);
  menu.DestroyMenu();
}

// A gallery lays its items out in rows (a wide one alone, a label across its row, the rest
// side by side before the scroll bar's column), and on a pop-up bar it is one row of the menu
// whose click chooses the item under it and runs the gallery's command; a label chooses nothing.
TEST_F(CommandBarsTest, AGalleryOnAPopupChoosesTheItemUnderTheClick) {
  CXTPPopupBar* popup = CXTPPopupBar::CreatePopupBar(frame_->GetCommandBars());
  auto* gallery = new CXTPControlGallery;
  auto* items = new CXTPControlGalleryItems;
  items->SetItemSize(CSize(40, 24));
  items->AddItem(1, "wide")->SetSize(CSize(120, 24));
  items->AddLabel("values");
  for (int v = 2; v <= 10; ++v) items->AddItem(v, std::to_string(v).c_str());
  gallery->SetItems(items);
  const int thumb = ::GetSystemMetrics(SM_CXHTHUMB);
  gallery->SetControlSize(CSize(120 + thumb, 125));
  popup->GetControls()->Add(gallery, kOpen);
  ASSERT_EQ(gallery->GetType(), xtpControlGallery);

  gallery->SetRect(CRect(10, 10, 10 + 120 + thumb, 135));
  const struct {
    int index;
    CRect rc;
  } layout[] = {{0, CRect(10, 10, 130, 34)},  {1, CRect(10, 34, 130, 58)},  {2, CRect(10, 58, 50, 82)},
                {4, CRect(90, 58, 130, 82)},  {5, CRect(10, 82, 50, 106)},  {10, CRect(90, 106, 130, 130)}};
  for (const auto& l : layout) {
    const CRect rc = gallery->GetItemRect(l.index);
    EXPECT_TRUE(rc == l.rc) << l.index << ": " << rc.left << "," << rc.top << "," << rc.right << "," << rc.bottom;
  }
  EXPECT_TRUE(gallery->GetItemRect(11).IsRectEmpty());
  EXPECT_EQ(gallery->HitTestItem(CPoint(60, 60)), 3);
  EXPECT_EQ(gallery->HitTestItem(CPoint(131, 60)), -1) << "the scroll bar's column holds no item";

  const struct {
    CPoint offset;  // from the menu's top left corner
    int chosen;     // the chosen item's id; 0: none
    size_t runs;
  } clicks[] = {{CPoint(20, 12), 1, 1}, {CPoint(10, 64), 2, 2}, {CPoint(100, 64), 4, 3}, {CPoint(20, 36), 4, 3}};
  for (const auto& c : clicks) {
    const CPoint at = CPoint(100, 100) + c.offset;
    UserInjectMouse(at.x, at.y, USER_MOUSE_LDOWN, 0, 0, Next());
    UserInjectMouse(at.x, at.y, USER_MOUSE_LUP, 0, 0, Next(10));
    popup->Popup(100, 100, TPM_LEFTALIGN, frame_);
    usertest::Pump();
    CXTPControlGalleryItem* chosen = gallery->GetChosenItem();
    EXPECT_EQ(chosen ? chosen->GetID() : 0, c.chosen) << c.offset.x << "," << c.offset.y;
    EXPECT_EQ(frame_->log.size(), c.runs) << c.offset.x << "," << c.offset.y;
  }
  popup->InternalRelease();
}

// A control numbered by its owner, who captions it afterwards, asks the string table for nothing
// it lacks; an id that names a string gives the control that caption.
TEST_F(CommandBarsTest, AControlTakesTheCaptionItsIdNamesAndAMissingOneIsNoFault) {
  static std::vector<UINT> missing;
  missing.clear();
  CXTPPopupBar* popup = CXTPPopupBar::CreatePopupBar(frame_->GetCommandBars());
  CXTPControls* controls = popup->GetControls();
  SetResourceStringMissingHandler([](UINT id, const char*) { missing.push_back(id); });
  CXTPControl* numbered = controls->Add(xtpControlButton, 6799);
  CXTPControl* named = controls->Add(xtpControlButton, 10141);
  SetResourceStringMissingHandler(nullptr);
  ASSERT_NE(numbered, nullptr);
  ASSERT_NE(named, nullptr);
  EXPECT_TRUE(missing.empty()) << missing.front();
  EXPECT_TRUE(numbered->GetCaption().IsEmpty());
  CString want;
  ASSERT_TRUE(want.LoadString(10141));
  if (want.Find('\n') >= 0) want = want.Left(want.Find('\n'));
  EXPECT_EQ(named->GetCaption(), want);
  popup->InternalRelease();
}

// A pop-up's items show their key right of the caption: the text after the menu item's tab, one
// the program sets, or else the key the frame's accelerator table gives the command.
TEST_F(CommandBarsTest, PopupItemsShowTheirShortcutTexts) {
  HMENU h = UserMenuFromDefinition(
      "MENUITEM \"&Open\\tCtrl+O\", 101 MENUITEM \"&Save\", 102 MENUITEM \"&Print\", 103 "
      "MENUITEM \"Cu&t\", 300 MENUITEM \"&Paste\", 301");
  CMenu menu;
  menu.Attach(h);
  CXTPPopupBar* popup = CXTPPopupBar::CreatePopupBar(frame_->GetCommandBars());
  CXTPControls* controls = popup->GetControls();
  controls->LoadMenu(&menu);
  menu.DestroyMenu();
  EXPECT_EQ(std::string(controls->FindControl(kOpen)->GetCaption()), "&Open");
  EXPECT_EQ(std::string(controls->FindControl(kOpen)->GetShortcutText()), "Ctrl+O");
  controls->FindControl(kPrint)->SetShortcutText("F12");
  ACCEL accel[] = {{FVIRTKEY | FCONTROL, 'S', kSave}, {FVIRTKEY, VK_F5, kPrint}, {FVIRTKEY | FSHIFT | FALT, VK_DELETE, kCut},
                   {FVIRTKEY, VK_F6, kOpen}};
  frame_->m_hAccelTable = ::CreateAcceleratorTableA(accel, 4);
  HMENU built = popup->BuildMenu();
  auto text = [&](UINT id) {
    char buf[64] = {};
    ::GetMenuStringA(built, id, buf, sizeof buf, MF_BYCOMMAND);
    return std::string(buf);
  };
  const struct {
    UINT id;
    const char* text;
  } cases[] = {
      {kOpen, "&Open\tCtrl+O"},           // the menu's own text wins over the table
      {kSave, "&Save\tCtrl+S"},           // from the table
      {kPrint, "&Print\tF12"},            // set by the program
      {kCut, "Cu&t\tShift+Alt+Del"},      // from the table, with its modifiers
      {kPaste, "&Paste"},                  // no key
  };
  for (const auto& c : cases) EXPECT_EQ(text(c.id), c.text) << c.id;
  ::DestroyMenu(built);
  ::DestroyAcceleratorTable(frame_->m_hAccelTable);
  frame_->m_hAccelTable = nullptr;
  // Without a table only the texts the items carry show.
  built = popup->BuildMenu();
  EXPECT_EQ(text(kSave), "&Save");
  EXPECT_EQ(text(kOpen), "&Open\tCtrl+O");
  ::DestroyMenu(built);
  popup->InternalRelease();
}

TEST_F(CommandBarsTest, TheRightClickMenuShowsAndHidesToolbars) {
  CXTPCommandBars* bars = frame_->GetCommandBars();
  CXTPToolBar* a = bars->Add("Standard", xtpBarTop);
  bars->Add("Symbols", xtpBarTop);
  const UINT buttons[] = {kCut};
  a->SetButtons(buttons, 1);
  frame_->RecalcLayout();
  usertest::Pump();
  CRect rc;
  a->GetClientRect(&rc);
  CPoint p(rc.right - 5, rc.CenterPoint().y);
  a->ClientToScreen(&p);
  UserInjectMouse(p.x, p.y, USER_MOUSE_RDOWN, 0, 0, Next());
  QueueKey(VK_DOWN);  // "Standard", checked
  QueueKey(VK_RETURN);
  usertest::Pump();
  EXPECT_FALSE(a->IsVisible());
}

class CStateApp : public CWinApp {
 public:
  CStateApp() : CWinApp("XtpBars") {}
};

// Customise mode: controls are picked up and moved, copied or removed by dragging, and nothing
// executes meanwhile; afterwards the bars work as before with the new arrangement.
TEST_F(CommandBarsTest, CustomiseModeMovesCopiesAndRemovesControlsByDragging) {
  CXTPCommandBars* bars = frame_->GetCommandBars();
  CXTPToolBar* one = bars->Add("One", xtpBarTop);
  CXTPToolBar* two = bars->Add("Two", xtpBarTop);
  for (int id : {kCut, kPaste, kOpen}) one->GetControls()->Add(xtpControlButton, id)->SetCaption(std::to_string(id).c_str());
  two->GetControls()->Add(xtpControlButton, kSave)->SetCaption("save");
  auto* combo = static_cast<CXTPControlComboBox*>(two->GetControls()->Add(xtpControlComboBox, kCombo));
  combo->AddString("2330.TW");
  frame_->pasteEnabled = TRUE;
  frame_->RecalcLayout();
  usertest::Pump();
  auto ids = [](CXTPCommandBar* bar) {
    std::string s;
    for (int i = 0; i < bar->GetControlCount(); ++i) s += (i ? " " : "") + std::to_string(bar->GetControl(i)->GetID());
    return s;
  };
  auto at = [](CXTPCommandBar* bar, CPoint p) {
    bar->ClientToScreen(&p);
    return p;
  };
  auto drag = [&](CPoint from, CPoint to, UINT keys) {
    UserInjectMouse(from.x, from.y, USER_MOUSE_LDOWN, keys, 0, Next());
    usertest::Pump();
    CPoint mid((from.x + to.x) / 2, (from.y + to.y) / 2);
    UserInjectMouse(mid.x, mid.y, USER_MOUSE_MOVE, keys | MK_LBUTTON, 0, Next(10));
    UserInjectMouse(to.x, to.y, USER_MOUSE_MOVE, keys | MK_LBUTTON, 0, Next(10));
    usertest::Pump();
    UserInjectMouse(to.x, to.y, USER_MOUSE_LUP, keys, 0, Next(10));
    usertest::Pump();
  };
  bars->SetCustomizeMode(TRUE);
  EXPECT_FALSE(::IsWindowEnabled(combo->GetComboWindow())) << "its clicks go to the bar";
  Click(one, 0);
  EXPECT_EQ(bars->GetDragControl(), one->GetControl(0)) << "a click picks the control";
  EXPECT_TRUE(frame_->log.empty()) << "and does not execute it";

  auto right = [](CXTPControl* c) { return CPoint(c->GetRect().right - 2, c->GetRect().CenterPoint().y); };
  auto left = [](CXTPControl* c) { return CPoint(c->GetRect().left + 2, c->GetRect().CenterPoint().y); };
  // Cut behind Paste on its own bar.
  drag(at(one, one->GetControl(0)->GetRect().CenterPoint()), at(one, right(one->GetControl(1))), 0);
  EXPECT_EQ(ids(one), "301 300 101");
  // Open in front of Save on the other bar.
  drag(at(one, one->GetControl(2)->GetRect().CenterPoint()), at(two, left(two->GetControl(0))), 0);
  EXPECT_EQ(ids(one), "301 300");
  EXPECT_EQ(ids(two), "101 102 200");
  EXPECT_EQ(bars->GetDragControl(), two->GetControl(0)) << "the moved control stays chosen";
  // With Ctrl, Paste is copied behind the combo.
  drag(at(one, one->GetControl(0)->GetRect().CenterPoint()), at(two, right(two->GetControl(2))), MK_CONTROL);
  EXPECT_EQ(ids(one), "301 300");
  EXPECT_EQ(ids(two), "101 102 200 301");
  // Dropped on the client pane, Cut is removed; dropped on its own place nothing changes.
  CPoint paneCentre(10, 10);
  pane_->ClientToScreen(&paneCentre);
  drag(at(one, one->GetControl(1)->GetRect().CenterPoint()), paneCentre, 0);
  EXPECT_EQ(ids(one), "301");
  EXPECT_EQ(bars->GetDragControl(), nullptr);
  drag(at(one, left(one->GetControl(0))), at(one, right(one->GetControl(0))), 0);
  EXPECT_EQ(ids(one), "301");
  // The combo moves with its box.
  drag(at(two, combo->GetRect().CenterPoint()), at(one, right(one->GetControl(0))), 0);
  EXPECT_EQ(ids(one), "301 200");
  EXPECT_EQ(ids(two), "101 102 301");
  auto* moved = dynamic_cast<CXTPControlComboBox*>(one->GetControl(1));
  ASSERT_NE(moved, nullptr);
  ASSERT_NE(moved->GetComboWindow(), nullptr);
  EXPECT_EQ(::GetParent(moved->GetComboWindow()), one->GetSafeHwnd());
  EXPECT_EQ(std::string(moved->GetLBText(0)), "2330.TW");
  EXPECT_TRUE(frame_->log.empty());

  bars->SetCustomizeMode(FALSE);
  EXPECT_TRUE(::IsWindowEnabled(moved->GetComboWindow()));
  EXPECT_EQ(bars->GetDragControl(), nullptr);
  Idle();
  Click(two, 2);
  Click(one, 0);
  EXPECT_EQ(frame_->log, (std::vector<std::string>{"paste", "paste"}));
}

// The rows of a customise list are drawn like the controls: the icon unless the control shows
// its caption only, the caption beside the icon column, the selected row highlighted.
TEST_F(CommandBarsTest, ListBoxRowsShowTheControlsIconAndCaption) {
  CXTPCommandBars* bars = frame_->GetCommandBars();
  ASSERT_TRUE(GiveRedIcon(bars, kCut));
  CXTPControlButton button;
  button.SetID(kCut);
  button.SetCaption("Cut");
  CXTPPaintManager* pm = bars->GetPaintManager();
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap surface;
  surface.CreateBitmap(200, 24, 1, 32, nullptr);
  CBitmap* old = dc.SelectObject(&surface);
  CSize need = pm->DrawListBoxControl(&dc, &button, CRect(0, 0, 200, 24), FALSE, FALSE, bars);
  EXPECT_GE(need.cy, 22);
  EXPECT_GT(need.cx, 30);
  struct Case {
    XTPButtonStyle style;
    BOOL selected;
    bool icon;
  } cases[] = {{xtpButtonIcon, FALSE, true}, {xtpButtonAutomatic, TRUE, true}, {xtpButtonCaption, FALSE, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    button.SetStyle(c.style);
    pm->DrawListBoxControl(&dc, &button, CRect(0, 0, 200, 24), c.selected, TRUE, bars);
    EXPECT_EQ(dc.GetPixel(12, 12) == RGB(200, 0, 0), c.icon);
    EXPECT_EQ(dc.GetPixel(190, 3), c.selected ? pm->m_clrHighlight : ::GetSysColor(COLOR_WINDOW));
    bool text = false;
    for (int x = 28; x < 60 && !text; ++x)
      for (int y = 4; y < 20 && !text; ++y) text = dc.GetPixel(x, y) == pm->m_clrBarText;
    EXPECT_TRUE(text) << "the caption beside the icon column";
  }
  dc.SelectObject(old);
}

// Bars move by dragging: a docked bar by its background, a floating one by its caption; near a
// side of the client area they dock there in the order of the drop, elsewhere they float.
// The status bar keeps the frame's whole width: bars docked at a side, or restored there, stand
// above it, whichever order the windows were made in.
TEST_F(CommandBarsTest, SideBarsStandAboveTheStatusBar) {
  CXTPCommandBars* bars = frame_->GetCommandBars();
  CXTPToolBar* a = bars->Add("A", xtpBarTop);
  a->GetControls()->Add(xtpControlButton, kCut)->SetCaption("Cut");
  CXTPStatusBar status;
  ASSERT_TRUE(status.Create(frame_));
  const UINT ids[] = {0};
  status.SetIndicators(ids, 1);
  frame_->RecalcLayout();
  usertest::Pump();
  CRect client;
  frame_->GetClientRect(&client);
  for (XTPBarPosition side : {xtpBarLeft, xtpBarRight}) {
    bars->DockCommandBar(a, side, nullptr);
    frame_->RecalcLayout();
    usertest::Pump();
    CRect bar = WindowRectIn(a), line = WindowRectIn(&status);
    EXPECT_EQ(line.left, 0) << side;
    EXPECT_EQ(line.right, client.right) << side;
    EXPECT_EQ(bar.bottom, line.top) << side;
  }
  status.DestroyWindow();
}

TEST_F(CommandBarsTest, BarsDockAtTheSideTheyAreDraggedToAndFloatElsewhere) {
  CXTPCommandBars* bars = frame_->GetCommandBars();
  CXTPToolBar* a = bars->Add("A", xtpBarTop);
  CXTPToolBar* b = bars->Add("B", xtpBarTop);
  for (CXTPToolBar* t : {a, b}) t->GetControls()->Add(xtpControlButton, kCut)->SetCaption("Cut");
  frame_->RecalcLayout();
  usertest::Pump();
  CRect client;
  frame_->GetClientRect(&client);
  auto screen = [&](CPoint p) {
    frame_->ClientToScreen(&p);
    return p;
  };
  // A point of the bar's background (right of its one button).
  auto handle = [](CXTPToolBar* t) {
    CRect rc;
    t->GetWindowRect(&rc);
    return t->GetPosition() == xtpBarLeft || t->GetPosition() == xtpBarRight ? CPoint(rc.CenterPoint().x, rc.bottom - 4)
                                                                              : CPoint(rc.right - 4, rc.CenterPoint().y);
  };
  auto caption = [](CXTPToolBar* t) {
    CRect rc, cl;
    t->GetWindowRect(&rc);
    t->GetClientRect(&cl);
    t->ClientToScreen(&cl);
    return CPoint(rc.CenterPoint().x, (rc.top + cl.top) / 2);
  };
  auto drag = [&](CPoint from, CPoint to) {
    UserInjectMouse(from.x, from.y, USER_MOUSE_LDOWN, 0, 0, Next());
    usertest::Pump();
    UserInjectMouse((from.x + to.x) / 2, (from.y + to.y) / 2, USER_MOUSE_MOVE, MK_LBUTTON, 0, Next(10));
    UserInjectMouse(to.x, to.y, USER_MOUSE_MOVE, MK_LBUTTON, 0, Next(10));
    usertest::Pump();
    UserInjectMouse(to.x, to.y, USER_MOUSE_LUP, 0, 0, Next(10));
    usertest::Pump();
  };
  drag(handle(a), screen(CPoint(client.Width() / 2, client.bottom - 3)));
  EXPECT_EQ(a->GetPosition(), xtpBarBottom);
  EXPECT_EQ(WindowRectIn(a).bottom, client.bottom);
  drag(handle(b), screen(CPoint(3, client.Height() / 2)));
  EXPECT_EQ(b->GetPosition(), xtpBarLeft);
  CRect left = WindowRectIn(b);
  EXPECT_GT(left.Height(), left.Width()) << "a side bar stands upright";
  EXPECT_EQ(WindowRectIn(pane_).left, left.right);
  EXPECT_EQ(WindowRectIn(pane_).bottom, WindowRectIn(a).top);

  // Dropped over the client pane, A floats where it was let go.
  CPoint from = handle(a);
  CRect before;
  a->GetWindowRect(&before);
  CPoint to = screen(CPoint(client.Width() / 2, client.Height() / 2));
  drag(from, to);
  EXPECT_EQ(a->GetPosition(), xtpBarFloating);
  CRect floating;
  a->GetWindowRect(&floating);
  EXPECT_EQ(floating.TopLeft(), CPoint(to.x - (from.x - before.left), to.y - (from.y - before.top)));
  EXPECT_EQ(WindowRectIn(pane_).bottom, client.bottom);

  // Its caption takes it to the top, below the menu bar, in front of nothing else.
  drag(caption(a), screen(CPoint(client.Width() / 2, WindowRectIn(bars->GetMenuBar()).bottom + 2)));
  EXPECT_EQ(a->GetPosition(), xtpBarTop);
  EXPECT_EQ(WindowRectIn(a).top, WindowRectIn(bars->GetMenuBar()).bottom);
  // Dragged above the menu bar, B goes in front of it.
  drag(handle(b), screen(CPoint(client.Width() / 2, 1)));
  EXPECT_EQ(b->GetPosition(), xtpBarTop);
  EXPECT_EQ(WindowRectIn(b).top, 0);
  EXPECT_EQ(WindowRectIn(bars->GetMenuBar()).top, WindowRectIn(b).bottom);
  EXPECT_EQ(WindowRectIn(a).top, WindowRectIn(bars->GetMenuBar()).bottom);

  // A double click on a floating bar's caption docks it where it was docked last.
  a->SetPosition(xtpBarFloating);
  usertest::Pump();
  CPoint c = caption(a);
  for (int i = 0; i < 2; ++i) {
    UserInjectMouse(c.x, c.y, USER_MOUSE_LDOWN, 0, 0, Next(i ? 10 : 1000));
    UserInjectMouse(c.x, c.y, USER_MOUSE_LUP, 0, 0, Next(10));
  }
  usertest::Pump();
  EXPECT_EQ(a->GetPosition(), xtpBarTop);
  // The menu bar docks at the top and bottom only: dragged to the left it stays.
  drag(handle(bars->GetMenuBar()), screen(CPoint(3, client.Height() / 2)));
  EXPECT_EQ(bars->GetMenuBar()->GetPosition(), xtpBarTop);
}

// Keys typed into a toolkit edit anywhere in the frame are the edit's, except Tab, Enter and Esc.
TEST_F(CommandBarsTest, KeysInAToolkitEditAreNotTranslatedByTheFrame) {
  CXTPEdit edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(5, 5, 80, 25), pane_, 77));
  CEdit plain;
  ASSERT_TRUE(plain.Create(WS_CHILD | WS_VISIBLE, CRect(5, 30, 80, 50), pane_, 78));
  struct Case {
    CWnd* focus;
    UINT vk;
    int want;
  } cases[] = {{&edit, 'A', FALSE}, {&edit, VK_DELETE, FALSE}, {&edit, VK_TAB, -1}, {&edit, VK_RETURN, -1}, {&plain, 'A', -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vk);
    c.focus->SetFocus();
    MSG msg = {c.focus->GetSafeHwnd(), WM_KEYDOWN, c.vk, 0, 0, {0, 0}};
    EXPECT_EQ(XTPFrameTranslateForBars(frame_->GetSafeHwnd(), frame_->GetCommandBars(), &msg), c.want);
  }
  edit.DestroyWindow();
  plain.DestroyWindow();
}

TEST_F(CommandBarsTest, BarStateIsSavedAndRestoredAcrossFrames) {
  CStateApp app;
  app.SetRegistryKey("XtpTest");
  auto build = [](CTestFrame* f) {
    CXTPCommandBars* bars = f->GetCommandBars();
    const UINT buttons[] = {kCut, kPaste};
    for (UINT id : {7001u, 7002u, 7003u}) {
      CXTPToolBar* b = bars->Add(std::to_string(id).c_str(), xtpBarTop);
      b->SetBarID(id);
      b->SetButtons(buttons, 2);
    }
    f->RecalcLayout();
  };
  build(frame_);
  CXTPCommandBars* bars = frame_->GetCommandBars();
  bars->GetToolBar(7001)->SetVisible(FALSE);
  bars->GetToolBar(7002)->m_ptFloat = CPoint(300, 220);
  ASSERT_TRUE(bars->GetToolBar(7002)->SetPosition(xtpBarFloating));
  bars->SaveBarState("0\\BarState");
  frame_->DestroyWindow();
  usertest::Pump();

  frame_ = MakeFrame();
  build(frame_);
  bars = frame_->GetCommandBars();
  EXPECT_TRUE(bars->GetToolBar(7001)->IsVisible());
  bars->LoadBarState("0\\BarState");
  EXPECT_FALSE(bars->GetToolBar(7001)->IsVisible());
  CXTPToolBar* floating = bars->GetToolBar(7002);
  EXPECT_EQ(floating->GetPosition(), xtpBarFloating);
  EXPECT_FALSE(floating->GetStyle() & WS_CHILD);
  CRect rc;
  floating->GetWindowRect(&rc);
  EXPECT_EQ(rc.TopLeft(), CPoint(300, 220));
  EXPECT_EQ(bars->GetToolBar(7003)->GetPosition(), xtpBarTop);
  EXPECT_TRUE(bars->GetToolBar(7003)->IsVisible());
  EXPECT_EQ(bars->GetAt(0), bars->GetMenuBar());
}

// The frame's idle update reaches its floating bars too, windows of their own beside its
// children; a hidden one is left alone.
TEST_F(CommandBarsTest, TheFramesIdleUpdateReachesItsFloatingBars) {
  CXTPCommandBars* bars = frame_->GetCommandBars();
  CXTPToolBar* floating = bars->Add("Floating", xtpBarFloating);
  CXTPToolBar* hidden = bars->Add("Hidden", xtpBarFloating);
  for (CXTPToolBar* bar : {floating, hidden}) bar->GetControls()->Add(xtpControlButton, kPaste)->SetCaption("Paste");
  hidden->SetVisible(FALSE);
  frame_->RecalcLayout();
  usertest::Pump();
  ASSERT_NE(floating->GetSafeHwnd(), nullptr);
  ASSERT_FALSE(floating->GetStyle() & WS_CHILD);
  for (BOOL enabled : {FALSE, TRUE, FALSE}) {
    SCOPED_TRACE(enabled);
    frame_->pasteEnabled = enabled;
    frame_->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    EXPECT_EQ(floating->GetControl(0)->GetEnabled() != FALSE, enabled != FALSE);
    EXPECT_TRUE(hidden->GetControl(0)->GetEnabled());
  }
}

// Customise mode is turned on from the bars' right-click menu (the frame's XTP_ID_CUSTOMIZE)
// and off by the command again or Escape; what the user arranged comes back with the bar state
// over the program's default buttons, while bars the user left alone take the program's.
TEST_F(CommandBarsTest, CustomisedControlsComeBackWithTheBarStateOverTheDefaults) {
  CStateApp app;
  app.SetRegistryKey("XtpTest");
  auto build = [](CTestFrame* f, UINT extra) {
    CXTPCommandBars* bars = f->GetCommandBars();
    const UINT first[] = {kCut, kPaste};
    CXTPToolBar* one = bars->Add("One", xtpBarTop);
    one->SetBarID(7101);
    one->SetButtons(first, 2);
    auto* combo = static_cast<CXTPControlComboBox*>(one->GetControls()->Add(xtpControlComboBox, kCombo));
    combo->AddString("2330.TW");
    combo->SetWidth(90);
    const UINT second[] = {kOpen, kSave};
    CXTPToolBar* two = bars->Add("Two", xtpBarTop);
    two->SetBarID(7102);
    two->SetButtons(second, 2);
    CXTPToolBar* three = bars->Add("Three", xtpBarTop);
    three->SetBarID(7103);
    const UINT third[] = {kPrint, extra};
    three->SetButtons(third, extra ? 2 : 1);
    f->RecalcLayout();
    usertest::Pump();
  };
  build(frame_, 0);
  CXTPCommandBars* bars = frame_->GetCommandBars();
  CXTPToolBar* one = bars->GetToolBar(7101);
  CXTPToolBar* two = bars->GetToolBar(7102);
  // The right-click menu: "One", "Two", "Three", a line, "Customize...".
  CRect rc;
  one->GetClientRect(&rc);
  CPoint p = ScreenPoint(one, CPoint(rc.right - 3, rc.CenterPoint().y));
  UserInjectMouse(p.x, p.y, USER_MOUSE_RDOWN, 0, 0, Next());
  for (int i = 0; i < 4; ++i) QueueKey(VK_DOWN);
  QueueKey(VK_RETURN);
  usertest::Pump();
  ASSERT_TRUE(bars->IsCustomizeMode());

  // The combo goes in front of Open on the other bar; Paste is dropped off the bars.
  CXTPControl* combo = one->GetControl(2);
  Drag(ScreenPoint(one, combo->GetRect().CenterPoint()),
       ScreenPoint(two, CPoint(two->GetControl(0)->GetRect().left + 2, two->GetControl(0)->GetRect().CenterPoint().y)));
  Drag(ScreenPoint(one, one->GetControl(1)->GetRect().CenterPoint()), ScreenPoint(pane_, CPoint(10, 10)));
  ASSERT_EQ(Ids(one), "300");
  ASSERT_EQ(Ids(two), "200 101 102");
  two->GetControl(1)->SetBeginGroup(TRUE);
  MSG esc = {frame_->GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0, 0, {0, 0}};
  EXPECT_EQ(XTPFrameTranslateForBars(frame_->GetSafeHwnd(), bars, &esc), TRUE);
  EXPECT_FALSE(bars->IsCustomizeMode());
  frame_->SendMessage(WM_COMMAND, XTP_ID_CUSTOMIZE);
  EXPECT_TRUE(bars->IsCustomizeMode());
  frame_->SendMessage(WM_COMMAND, XTP_ID_CUSTOMIZE);
  EXPECT_FALSE(bars->IsCustomizeMode());
  bars->SaveBarState("1\\BarState");
  frame_->DestroyWindow();
  usertest::Pump();

  // The program's next version gives the third bar another button.
  frame_ = MakeFrame();
  build(frame_, kCut);
  bars = frame_->GetCommandBars();
  bars->LoadBarState("1\\BarState");
  one = bars->GetToolBar(7101);
  two = bars->GetToolBar(7102);
  EXPECT_EQ(Ids(one), "300");
  EXPECT_EQ(Ids(two), "200 101 102");
  EXPECT_EQ(Ids(bars->GetToolBar(7103)), "103 300") << "a bar the user left alone is the program's";
  EXPECT_FALSE(bars->GetToolBar(7103)->IsCustomized());
  EXPECT_TRUE(two->GetControl(1)->GetBeginGroup());
  auto* restored = dynamic_cast<CXTPControlComboBox*>(two->GetControl(0));
  ASSERT_NE(restored, nullptr);
  EXPECT_EQ(restored->GetWidth(), 90);
  ASSERT_EQ(restored->GetCount(), 1) << "a copy of the program's own combo, its list included";
  EXPECT_EQ(std::string(restored->GetLBText(0)), "2330.TW");
  frame_->RecalcLayout();
  usertest::Pump();
  ASSERT_NE(restored->GetComboWindow(), nullptr);
  EXPECT_EQ(::GetParent(restored->GetComboWindow()), two->GetSafeHwnd());
  Idle();
  Click(one, 0);
  EXPECT_EQ(frame_->log, (std::vector<std::string>{"cut"}));
}

// Toolbars dragged by their grippers into the middle of another bar's row share that row, each
// as long as its controls, at the place it was let go (pushed along by the bar before it, and
// back from the row's end); dragged to a row's edge a bar takes a row of its own; rows come back
// with the bar state.
TEST_F(CommandBarsTest, ToolbarsShareARowSideBySideEachKeepingItsLength) {
  CStateApp app;
  app.SetRegistryKey("XtpTest");
  auto build = [](CTestFrame* f) {
    CXTPCommandBars* bars = f->GetCommandBars();
    for (UINT id : {7201u, 7202u, 7203u}) {
      CXTPToolBar* t = bars->Add(std::to_string(id).c_str(), xtpBarTop);
      t->SetBarID(id);
      for (int c : {kCut, kPaste}) t->GetControls()->Add(xtpControlButton, c)->SetCaption("Button");
    }
    f->RecalcLayout();
    usertest::Pump();
  };
  build(frame_);
  CXTPCommandBars* bars = frame_->GetCommandBars();
  CXTPToolBar* a = bars->GetToolBar(7201);
  CXTPToolBar* b = bars->GetToolBar(7202);
  CXTPToolBar* c = bars->GetToolBar(7203);
  CRect client;
  frame_->GetClientRect(&client);
  const int own = a->CalcLayout(32767).cx;
  ASSERT_LT(2 * own, 300);
  ASSERT_EQ(WindowRectIn(a).Width(), client.Width()) << "a bar alone in its row spans it";
  // Drags a bar by its gripper so that its left edge lands at x (client) over the point y.
  auto dragTo = [&](CXTPToolBar* t, int x, int y) {
    CRect rc = WindowRectIn(t);
    CPoint grip(rc.left + 4, rc.CenterPoint().y);
    Drag(ScreenPoint(frame_, grip), ScreenPoint(frame_, CPoint(x + (grip.x - rc.left), y)));
  };

  dragTo(b, 300, WindowRectIn(a).CenterPoint().y);
  EXPECT_EQ(WindowRectIn(b).top, WindowRectIn(a).top);
  EXPECT_EQ(WindowRectIn(b).left, 300);
  EXPECT_EQ(WindowRectIn(b).Width(), own);
  EXPECT_EQ(WindowRectIn(a).left, 0);
  EXPECT_EQ(WindowRectIn(a).Width(), own) << "sharing its row the bar keeps its own length";
  EXPECT_EQ(WindowRectIn(c).top, WindowRectIn(a).bottom);
  EXPECT_EQ(WindowRectIn(pane_).top, WindowRectIn(c).bottom);

  // C goes in front of A: A is pushed along behind it; B keeps its place.
  dragTo(c, 0, WindowRectIn(a).CenterPoint().y);
  EXPECT_EQ(WindowRectIn(c).top, WindowRectIn(a).top);
  EXPECT_EQ(WindowRectIn(c).left, 0);
  EXPECT_EQ(WindowRectIn(a).left, own);
  EXPECT_EQ(WindowRectIn(b).left, 300);
  EXPECT_EQ(WindowRectIn(pane_).top, WindowRectIn(a).bottom);
  // Dropped near the row's end, B is held back so that it ends with the row.
  dragTo(b, client.right - own / 2, WindowRectIn(a).CenterPoint().y);
  EXPECT_EQ(WindowRectIn(b).right, client.right);
  // A dropped on the row's lower edge takes a row of its own below it, and spans it again.
  dragTo(a, 100, WindowRectIn(c).bottom - 2);
  EXPECT_EQ(WindowRectIn(a).top, WindowRectIn(c).bottom);
  EXPECT_EQ(WindowRectIn(a).Width(), client.Width());
  EXPECT_EQ(WindowRectIn(b).top, WindowRectIn(c).top);
  EXPECT_EQ(WindowRectIn(c).left, 0);

  bars->SaveBarState("2\\BarState");
  frame_->DestroyWindow();
  usertest::Pump();
  frame_ = MakeFrame();
  build(frame_);
  bars = frame_->GetCommandBars();
  bars->LoadBarState("2\\BarState");
  frame_->RecalcLayout();
  usertest::Pump();
  a = bars->GetToolBar(7201);
  b = bars->GetToolBar(7202);
  c = bars->GetToolBar(7203);
  EXPECT_EQ(WindowRectIn(b).top, WindowRectIn(c).top);
  EXPECT_EQ(WindowRectIn(c).left, 0);
  EXPECT_EQ(WindowRectIn(b).right, client.right);
  EXPECT_EQ(WindowRectIn(a).top, WindowRectIn(c).bottom);
  EXPECT_EQ(WindowRectIn(a).Width(), client.Width());
}

// The frame hook serves the frame it was enabled for until the frame's window goes or it is
// switched off, and follows the command bars' paint manager unless given its own.
TEST_F(CommandBarsTest, TheOffice2007FrameHookServesItsFrameWhileTheFrameLives) {
  CXTPOffice2007FrameHook hook;
  EXPECT_FALSE(hook.IsFrameHooked());
  hook.EnableOffice2007Frame(frame_);
  EXPECT_TRUE(hook.IsFrameHooked());
  EXPECT_EQ(hook.GetSite()->GetSafeHwnd(), frame_->GetSafeHwnd());
  EXPECT_EQ(hook.GetPaintManager(), CXTPPaintManager::XTPPaintManager());
  CXTPOffice2007Theme own;
  hook.EnableOffice2007Frame(frame_, &own);
  EXPECT_EQ(hook.GetPaintManager(), &own);
  hook.DisableOffice2007Frame();
  EXPECT_FALSE(hook.IsFrameHooked());
  EXPECT_EQ(hook.GetPaintManager(), CXTPPaintManager::XTPPaintManager());
  hook.EnableOffice2007Frame(frame_);
  frame_->DestroyWindow();
  usertest::Pump();
  frame_ = nullptr;
  EXPECT_FALSE(hook.IsFrameHooked()) << "its frame is gone";
  EXPECT_EQ(hook.GetSite(), nullptr);
}

// A program's list: it sees the keys first and takes Down itself.
class CCountingList : public CXTPControlComboBoxList {
 public:
  int downs = 0;
  int OnHookKeyDown(UINT nChar, LPARAM lParam) override {
    if (nChar != VK_DOWN) return CXTPControlComboBoxList::OnHookKeyDown(nChar, lParam);
    ++downs;
    return 1;
  }
};

// The combo's own list drops below the control (its button, F4), follows the keys and the mouse,
// and a row chosen by Enter or a click becomes the box's text and executes the control; Escape
// and a press elsewhere close it with nothing done; Enter in the box executes its typed text.
TEST_F(CommandBarsTest, TheComboBoxListDropsBelowTheControlAndItsChoiceExecutes) {
  CXTPToolBar* tools = frame_->GetCommandBars()->Add("Symbols", xtpBarTop);
  auto* combo = static_cast<CXTPControlComboBox*>(tools->GetControls()->Add(xtpControlComboBox, kCombo));
  CXTPControl* open = tools->GetControls()->Add(xtpControlButton, kOpen);
  open->SetCaption("Open");
  combo->SetDropDownListStyle(FALSE);
  combo->SetDropDownItemCount(2);
  for (const char* t : {"2330.TW", "2317.TW", "0050.TW"}) combo->AddString(t);
  frame_->RecalcLayout();
  usertest::Pump();
  ASSERT_NE(combo->GetEditWindow(), nullptr);
  CXTPControlComboBoxList* list = combo->GetListBox();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(combo->GetCommandBar(), list);
  EXPECT_EQ(list->GetControlComboBox(), combo);
  auto pressButton = [&] {
    CRect rc;
    ::GetClientRect(combo->GetComboWindow(), &rc);
    CPoint p(rc.right - 5, rc.CenterPoint().y);
    ::ClientToScreen(combo->GetComboWindow(), &p);
    UserInjectMouse(p.x, p.y, USER_MOUSE_LDOWN, 0, 0, Next());
    UserInjectMouse(p.x, p.y, USER_MOUSE_LUP, 0, 0, Next(10));
    usertest::Pump();
  };
  pressButton();
  ASSERT_TRUE(combo->GetDroppedState());
  ASSERT_TRUE(list->IsWindowVisible());
  CRect control = combo->GetRect(), shown;
  tools->ClientToScreen(&control);
  list->GetWindowRect(&shown);
  EXPECT_EQ(shown.TopLeft(), CPoint(control.left, control.bottom));
  EXPECT_EQ(shown.Width(), combo->GetWidth());
  EXPECT_EQ(shown.Height(), 2 * list->GetItemHeight() + 4) << "the drop-down item count of rows";
  EXPECT_EQ(::GetFocus(), combo->GetEditWindow()) << "the box keeps the keys";

  QueueKey(VK_DOWN);
  QueueKey(VK_DOWN);
  usertest::Pump();
  EXPECT_EQ(list->GetCurSel(), 1);
  EXPECT_EQ(std::string(combo->GetEditText()), "2317.TW");
  EXPECT_TRUE(frame_->log.empty());
  QueueKey(VK_RETURN);
  usertest::Pump();
  EXPECT_FALSE(combo->GetDroppedState());
  EXPECT_FALSE(list->IsWindowVisible());
  EXPECT_EQ(frame_->log, std::vector<std::string>{"combo 2317.TW"});

  // A click on the first row.
  frame_->log.clear();
  pressButton();
  ASSERT_TRUE(combo->GetDroppedState());
  CPoint row(5, list->GetItemHeight() / 2);
  list->ClientToScreen(&row);
  UserInjectMouse(row.x, row.y, USER_MOUSE_MOVE, 0, 0, Next());
  UserInjectMouse(row.x, row.y, USER_MOUSE_LDOWN, 0, 0, Next(10));
  UserInjectMouse(row.x, row.y, USER_MOUSE_LUP, 0, 0, Next(10));
  usertest::Pump();
  EXPECT_FALSE(combo->GetDroppedState());
  EXPECT_EQ(frame_->log, std::vector<std::string>{"combo 2330.TW"});

  // Escape, and a press on the frame's pane, close it with nothing done.
  frame_->log.clear();
  QueueKey(VK_F4);
  usertest::Pump();
  ASSERT_TRUE(combo->GetDroppedState());
  QueueKey(VK_ESCAPE);
  usertest::Pump();
  EXPECT_FALSE(combo->GetDroppedState());
  QueueKey(VK_F4);
  usertest::Pump();
  ASSERT_TRUE(combo->GetDroppedState());
  QueueClick(pane_->GetSafeHwnd(), CPoint(5, 5));
  usertest::Pump();
  EXPECT_FALSE(combo->GetDroppedState());
  EXPECT_TRUE(frame_->log.empty());
  // A press on another control closes the list and reaches that control: one click runs it.
  QueueKey(VK_F4);
  usertest::Pump();
  ASSERT_TRUE(combo->GetDroppedState());
  Click(tools, open->GetIndex());
  EXPECT_FALSE(combo->GetDroppedState());
  EXPECT_EQ(frame_->log, std::vector<std::string>{"open"}) << "the first click after the list runs the button";
  frame_->log.clear();
  // The box's own button closes its open list and leaves it closed.
  pressButton();
  ASSERT_TRUE(combo->GetDroppedState());
  pressButton();
  EXPECT_FALSE(combo->GetDroppedState());
  EXPECT_TRUE(frame_->log.empty());

  // Typed text executes on Enter.
  ::SetFocus(combo->GetEditWindow());
  ::SetWindowTextA(combo->GetEditWindow(), "");
  UserInjectChar("2454", 4);
  QueueKey(VK_RETURN);
  usertest::Pump();
  EXPECT_EQ(frame_->log, std::vector<std::string>{"combo 2454"});

  // A program's list takes the old one's place and hears the keys first.
  auto* own = new CCountingList;
  combo->SetCommandBar(own);
  EXPECT_EQ(combo->GetListBox(), own);
  EXPECT_EQ(own->GetControlComboBox(), combo);
  QueueKey(VK_F4);
  usertest::Pump();
  ASSERT_TRUE(own->IsTrackingMode());
  const int before = own->GetCurSel();
  QueueKey(VK_DOWN);
  usertest::Pump();
  EXPECT_EQ(own->downs, 1);
  EXPECT_EQ(own->GetCurSel(), before) << "the list's own processing did not run";
  QueueKey(VK_ESCAPE);
  usertest::Pump();
  EXPECT_FALSE(own->IsTrackingMode());
}

// A list box of command ids paints its rows as the frame's bars show those commands: a row whose
// id a bar holds has that control's icon, one of no bar shows its text alone; the program's hook
// sees each row; the selected row is highlighted.
TEST_F(CommandBarsTest, AListBoxOfCommandsPaintsItsRowsAsTheBarsDrawThem) {
  CXTPCommandBars* bars = frame_->GetCommandBars();
  CXTPToolBar* tools = bars->Add("Tools", xtpBarTop);
  tools->GetControls()->Add(xtpControlButton, kCut)->SetTooltip("Cut tip");
  ASSERT_TRUE(GiveRedIcon(bars, kCut));
  HWND list = ::CreateWindowExA(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | LBS_NOTIFY, 0, 0, 200, 120, pane_->GetSafeHwnd(),
                                nullptr, nullptr, nullptr);
  ASSERT_NE(list, nullptr);
  for (auto [id, text] : {std::pair<UINT, const char*>{kCut, "Cut row"}, {999, "Other row"}}) {
    const int row = static_cast<int>(::SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
    ::SendMessageA(list, LB_SETITEMDATA, static_cast<WPARAM>(row), id);
  }
  ::SendMessageA(list, LB_SETCURSEL, 1, 0);
  std::vector<std::pair<UINT, BOOL>> seen;
  ASSERT_TRUE(XTPDrawListBoxAsControls(list, list, [&](UINT id, BOOL onBars, CXTPControl* row) {
    seen.emplace_back(id, onBars);
    EXPECT_EQ(std::string(row->GetCaption()), onBars ? "Cut tip" : "");
  }));
  const int height = static_cast<int>(::SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
  EXPECT_GE(height, 22) << "rows as high as a drawn control";
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap surface;
  surface.CreateBitmap(200, 120, 1, 32, nullptr);
  CBitmap* old = dc.SelectObject(&surface);
  ::SendMessageA(list, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), PRF_CLIENT);
  EXPECT_EQ(seen, (std::vector<std::pair<UINT, BOOL>>{{kCut, TRUE}, {999, FALSE}}));
  CXTPPaintManager* pm = bars->GetPaintManager();
  EXPECT_EQ(dc.GetPixel(12, height / 2), RGB(200, 0, 0)) << "the bar's icon";
  EXPECT_NE(dc.GetPixel(12, height + height / 2), RGB(200, 0, 0));
  EXPECT_EQ(dc.GetPixel(190, height + 3), pm->m_clrHighlight) << "the selected row";
  EXPECT_EQ(dc.GetPixel(190, 3), ::GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(dc.GetPixel(100, 3 * height + 5), ::GetSysColor(COLOR_WINDOW)) << "the background below the rows";
  bool text = false;
  for (int x = 28; x < 80 && !text; ++x)
    for (int y = height + 4; y < 2 * height - 4 && !text; ++y) text = dc.GetPixel(x, y) == pm->m_clrBarText;
  EXPECT_TRUE(text) << "the row's text stands in for a caption";
  dc.SelectObject(old);
  ::DestroyWindow(list);
}

// A program's edit window of a combo box: it sees the edit's messages, and the control hears of the
// focus through it; Escape puts back what the box showed when it took the focus and hands the
// keys to the frame.
class CCountingComboEdit : public CXTPControlComboBoxEditCtrl {
 public:
  int focused = 0;
  afx_msg void OnSetFocus(CWnd* pOld) {
    ++focused;
    CXTPControlComboBoxEditCtrl::OnSetFocus(pOld);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCountingComboEdit, CXTPControlComboBoxEditCtrl)
  ON_WM_SETFOCUS()
END_MESSAGE_MAP()

class CCountingCombo : public CXTPControlComboBox {
 public:
  int told = 0, left = 0;
  void OnSetFocus(HWND hWndOld) override {
    ++told;
    CXTPControlComboBox::OnSetFocus(hWndOld);
  }
  void OnKillFocus() override {
    ++left;
    CXTPControlComboBox::OnKillFocus();
  }

 protected:
  CXTPControlComboBoxEditCtrl* CreateEditControl() override { return new CCountingComboEdit; }
};

TEST_F(CommandBarsTest, AComboBoxsOwnEditWindowHearsTheFocusAndEscapeRestoresTheText) {
  CXTPToolBar* tools = frame_->GetCommandBars()->Add("Symbols", xtpBarTop);
  auto* combo = static_cast<CCountingCombo*>(tools->GetControls()->Add(new CCountingCombo, kCombo));
  combo->SetDropDownListStyle(FALSE);
  combo->AddString("2330.TW");
  combo->SetCurSel(0);
  frame_->RecalcLayout();
  usertest::Pump();
  auto* edit = dynamic_cast<CCountingComboEdit*>(combo->GetEditCtrl());
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->GetSafeHwnd(), combo->GetEditWindow());
  EXPECT_EQ(edit->GetControlComboBox(), combo);
  ::SetFocus(combo->GetEditWindow());
  EXPECT_EQ(edit->focused, 1);
  EXPECT_EQ(combo->told, 1);
  UserInjectChar("99", 2);
  usertest::Pump();
  EXPECT_EQ(std::string(combo->GetEditText()), "99");
  QueueKey(VK_ESCAPE);
  usertest::Pump();
  EXPECT_EQ(std::string(combo->GetEditText()), "2330.TW");
  EXPECT_EQ(::GetFocus(), frame_->GetSafeHwnd());
  EXPECT_EQ(combo->left, 1);
  EXPECT_TRUE(frame_->log.empty()) << "Escape executes nothing";
}

// Bars sharing a column at a side stand one below the other at their offsets, as wide as the
// column; one that leaves the column gives the next its lead; a bar past the column's end is
// held back to end with it.
TEST_F(CommandBarsTest, BarsShareAColumnAtTheSideAndTheNextLeadsWhenTheFirstLeaves) {
  CXTPCommandBars* bars = frame_->GetCommandBars();
  std::vector<CXTPToolBar*> t;
  for (const char* name : {"A", "B", "C"}) {
    t.push_back(bars->Add(name, xtpBarLeft));
    t.back()->GetControls()->Add(xtpControlButton, kCut)->SetCaption("Cut");
  }
  frame_->RecalcLayout();
  usertest::Pump();
  CRect client;
  frame_->GetClientRect(&client);
  const int top = WindowRectIn(t[0]).top;
  const int own = t[1]->CalcLayout(32767).cy;
  bars->DockCommandBar(t[1], xtpBarLeft, nullptr, t[0], 150);
  bars->DockCommandBar(t[2], xtpBarLeft, nullptr, t[0], 100000);
  usertest::Pump();
  EXPECT_EQ(bars->GetDockRow(t[0]), (std::vector<CXTPToolBar*>{t[0], t[1], t[2]}));
  EXPECT_EQ(WindowRectIn(t[1]).left, WindowRectIn(t[0]).left);
  EXPECT_EQ(WindowRectIn(t[1]).Width(), WindowRectIn(t[0]).Width());
  EXPECT_EQ(WindowRectIn(t[1]).top, top + 150);
  EXPECT_EQ(WindowRectIn(t[1]).Height(), own);
  EXPECT_EQ(WindowRectIn(t[2]).bottom, WindowRectIn(pane_).bottom) << "held back to the column's end";
  EXPECT_EQ(WindowRectIn(pane_).left, WindowRectIn(t[0]).right) << "one column's width";
  // A floats away: B leads the column, which stays where it was.
  t[0]->SetPosition(xtpBarFloating);
  usertest::Pump();
  EXPECT_EQ(bars->GetDockRow(t[1]), (std::vector<CXTPToolBar*>{t[1], t[2]}));
  EXPECT_EQ(WindowRectIn(t[1]).top, top + 150);
  EXPECT_EQ(WindowRectIn(pane_).left, WindowRectIn(t[1]).right);
}

// A bar that answers the special keys as told.
class CAnsweringBar : public CXTPToolBar {
  DECLARE_DYNCREATE(CAnsweringBar)
 public:
  static int answer;
  static std::vector<int> asked;
  int ProcessSpecialKey(XTPSpecialKey key) override {
    asked.push_back(key);
    return answer;
  }
};
IMPLEMENT_DYNCREATE(CAnsweringBar, CXTPToolBar)
int CAnsweringBar::answer = FALSE;
std::vector<int> CAnsweringBar::asked;

// Return and Escape in a box ask its bar first: swallowed, let through or left to the box; the
// site's create-control answer may give the control its button style, and hears whether it goes
// on a bar or a pop-up.
TEST_F(CommandBarsTest, BarsHearTheSpecialKeysOfTheirBoxesAndTheSiteStylesTheControlsItIsAskedAbout) {
  std::vector<std::pair<int, BOOL>> requests;  // id, on a bar
  frame_->onCreateControl = [&](XTP_COMMANDBARS_CREATECONTROL* cs) {
    requests.emplace_back(cs->nID, cs->bToolBar);
    if (cs->nID == kOpen) cs->buttonStyle = xtpButtonIconAndCaption;
  };
  CXTPCommandBars* bars = frame_->GetCommandBars();
  CXTPToolBar* tools = bars->Add("Symbols", xtpBarTop, RUNTIME_CLASS(CAnsweringBar));
  ASSERT_NE(dynamic_cast<CAnsweringBar*>(tools), nullptr);
  EXPECT_EQ(tools->GetControls()->Add(xtpControlButton, kOpen)->GetStyle(), xtpButtonIconAndCaption);
  EXPECT_EQ(tools->GetControls()->Add(xtpControlButton, kSave)->GetStyle(), xtpButtonAutomatic);
  CXTPPopupBar* popup = CXTPPopupBar::CreatePopupBar(bars);
  popup->GetControls()->Add(xtpControlButton, kPrint);
  popup->InternalRelease();
  auto* combo = static_cast<CXTPControlComboBox*>(tools->GetControls()->Add(xtpControlComboBox, kCombo));
  frame_->onCreateControl = nullptr;
  EXPECT_EQ(requests, (std::vector<std::pair<int, BOOL>>{{kOpen, TRUE}, {kSave, TRUE}, {kPrint, FALSE}, {kCombo, TRUE}}));
  combo->SetDropDownListStyle(FALSE);
  combo->AddString("2330.TW");
  combo->SetCurSel(0);
  frame_->RecalcLayout();
  usertest::Pump();
  struct Case {
    UINT vk;
    int answer;
    const char* logged;  // what executed, "" for nothing
    bool restored;       // the box shows the text it had when it took the focus
  } cases[] = {
      {VK_RETURN, FALSE, "combo 9", false},
      {VK_RETURN, TRUE, "", false},
      {VK_ESCAPE, FALSE, "", true},
      {VK_ESCAPE, TRUE, "", false},
      {VK_ESCAPE, 2, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.vk) + " " + std::to_string(c.answer));
    combo->SetCurSel(0);
    ::SetFocus(frame_->GetSafeHwnd());
    ::SetFocus(combo->GetEditWindow());
    ::SetWindowTextA(combo->GetEditWindow(), "9");
    frame_->log.clear();
    CAnsweringBar::asked.clear();
    CAnsweringBar::answer = c.answer;
    QueueKey(c.vk);
    usertest::Pump();
    const int key = c.vk == VK_RETURN ? xtpKeyReturn : xtpKeyEscape;
    EXPECT_EQ(CAnsweringBar::asked, std::vector<int>{key});
    EXPECT_EQ(frame_->log.empty() ? std::string() : frame_->log[0], c.logged);
    EXPECT_EQ(std::string(combo->GetEditText()), c.restored ? "2330.TW" : "9");
  }
  CAnsweringBar::answer = FALSE;
}

// A split button the site asked for by type alone: a press on its arrow opens its pop-up, which
// the site fills as it opens (and the choice executes); a click on the rest executes its own
// command; from the keyboard it opens; in a pop-up it is a submenu.
TEST_F(CommandBarsTest, ASplitButtonsArrowOpensThePopupTheSiteFillsAndItsButtonExecutes) {
  frame_->onCreateControl = [](XTP_COMMANDBARS_CREATECONTROL* cs) {
    if (cs->nID == kPrint) cs->controlType = xtpControlSplitButtonPopup;
  };
  std::vector<int> filled;  // the owners of the pop-ups the site filled
  frame_->onInitPopup = [&](CXTPPopupBar* popup) {
    CXTPControlPopup* owner = popup->GetControlPopup();
    if (owner == nullptr || owner->GetID() != kPrint) return;
    filled.push_back(owner->GetID());
    popup->GetControls()->RemoveAll();
    popup->GetControls()->Add(xtpControlButton, kCut)->SetCaption("Cut");
    popup->GetControls()->Add(xtpControlButton, kSave)->SetCaption("Save");
  };
  CXTPToolBar* tools = frame_->GetCommandBars()->Add("Tools", xtpBarTop);
  tools->GetControls()->Add(xtpControlButton, kOpen)->SetCaption("Open");
  auto* split = dynamic_cast<CXTPControlPopup*>(tools->GetControls()->Add(xtpControlButton, kPrint));
  frame_->onCreateControl = nullptr;
  ASSERT_NE(split, nullptr);
  EXPECT_EQ(split->GetType(), xtpControlSplitButtonPopup);
  split->SetCaption("Print");
  frame_->RecalcLayout();
  usertest::Pump();
  const CRect whole = split->GetRect(), arrow = split->GetSplitArrowRect();
  ASSERT_FALSE(arrow.IsRectEmpty());
  EXPECT_EQ(arrow.right, whole.right);
  EXPECT_EQ(arrow.Width(), CXTPControlPopup::kSplitArrowWidth);
  struct Case {
    const char* what;
    CPoint at;
    std::vector<UINT> keys;
    std::vector<std::string> logged;
    std::vector<int> filled;
  } cases[] = {
      {"the arrow, then the first item", arrow.CenterPoint(), {VK_DOWN, VK_RETURN}, {"cut"}, {kPrint}},
      {"the arrow, then a disabled item", arrow.CenterPoint(), {VK_DOWN, VK_DOWN, VK_RETURN, VK_ESCAPE}, {}, {kPrint}},
      {"the button part", CPoint(whole.left + 4, whole.CenterPoint().y), {}, {"open"}, {}},
  };
  for (const Case& c : cases) {
    frame_->log.clear();
    filled.clear();
    QueueClick(tools->GetSafeHwnd(), c.at);
    for (UINT k : c.keys) QueueKey(k);
    usertest::Pump();
    EXPECT_EQ(frame_->log, c.logged) << c.what;
    EXPECT_EQ(filled, c.filled) << c.what;
    EXPECT_FALSE(split->GetPressed()) << c.what;
  }
  // The keyboard opens it.
  frame_->log.clear();
  QueueKey(VK_DOWN);
  QueueKey(VK_RETURN);
  split->OnClick(TRUE);
  EXPECT_EQ(frame_->log, std::vector<std::string>{"cut"});
  // Copied into a pop-up it is a submenu with the same items.
  CXTPPopupBar* menu = CXTPPopupBar::CreatePopupBar(frame_->GetCommandBars());
  menu->GetControls()->AddClone(split, -1, TRUE);
  HMENU built = menu->BuildMenu();
  ASSERT_NE(::GetSubMenu(built, 0), nullptr);
  EXPECT_EQ(::GetMenuItemCount(::GetSubMenu(built, 0)), 2);
  ::DestroyMenu(built);
  menu->InternalRelease();
  frame_->onInitPopup = nullptr;
}

// With one drop-down of a toolbar open, the pointer moving onto another one's control opens that
// one, also when the site fills each drop-down only as it opens.
TEST_F(CommandBarsTest, ThePointerMovesAnOpenDropDownToTheNextSplitButtonTheSiteFills) {
  frame_->onCreateControl = [](XTP_COMMANDBARS_CREATECONTROL* cs) {
    if (cs->nID == kPrint || cs->nID == kOpen) cs->controlType = xtpControlSplitButtonPopup;
  };
  std::vector<int> filled;
  frame_->onInitPopup = [&](CXTPPopupBar* popup) {
    CXTPControlPopup* owner = popup->GetControlPopup();
    if (owner == nullptr) return;
    filled.push_back(owner->GetID());
    popup->GetControls()->RemoveAll();
    popup->GetControls()->Add(xtpControlButton, owner->GetID() == kPrint ? kCut : kPaste)->SetCaption("Item");
  };
  CXTPToolBar* tools = frame_->GetCommandBars()->Add("Tools", xtpBarTop);
  auto* first = dynamic_cast<CXTPControlPopup*>(tools->GetControls()->Add(xtpControlButton, kPrint));
  auto* second = dynamic_cast<CXTPControlPopup*>(tools->GetControls()->Add(xtpControlButton, kOpen));
  frame_->onCreateControl = nullptr;
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  first->SetCaption("Print");
  second->SetCaption("Open");
  frame_->RecalcLayout();
  usertest::Pump();
  ASSERT_EQ(second->GetCommandBar(), nullptr);  // made only when it first opens
  frame_->pasteEnabled = TRUE;
  frame_->log.clear();
  QueueClick(tools->GetSafeHwnd(), first->GetSplitArrowRect().CenterPoint());
  CPoint over = second->GetRect().CenterPoint();
  ::ClientToScreen(tools->GetSafeHwnd(), &over);
  UserInjectMouse(over.x, over.y, USER_MOUSE_MOVE, 0, 0, Next());
  QueueKey(VK_DOWN);
  QueueKey(VK_RETURN);
  usertest::Pump();
  EXPECT_EQ(filled, (std::vector<int>{kPrint, kOpen}));
  EXPECT_EQ(frame_->log, std::vector<std::string>{"paste"});
  EXPECT_FALSE(first->GetPressed());
  EXPECT_FALSE(second->GetPressed());
  frame_->pasteEnabled = FALSE;
  frame_->onInitPopup = nullptr;
}

// ---- Themes, pictures and the expand pop-up ------------------------------------------------------

// What an open pop-up showed its owner: caught at the menu's first idle, which then ends it.
struct PopupCapture {
  HWND window = nullptr;
  HMENU menu = nullptr;
  std::vector<std::string> rows;  // item texts, "-" for a separator
  // Pixels of the pop-up (its window's coordinates), as COLORREF.
  std::function<void(HWND, HMENU)> look;
  HHOOK hook = nullptr;
  static PopupCapture*& Current() {
    static PopupCapture* current = nullptr;
    return current;
  }
  static LRESULT CALLBACK Watch(int code, WPARAM wParam, LPARAM lParam) {
    PopupCapture* c = Current();
    const auto* cwp = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (c && code == HC_ACTION && cwp) {
      if (cwp->message == WM_INITMENUPOPUP && !c->menu) c->menu = reinterpret_cast<HMENU>(cwp->wParam);
      if (cwp->message == WM_ENTERIDLE && cwp->wParam == MSGF_MENU && !c->window) {
        c->window = reinterpret_cast<HWND>(cwp->lParam);
        for (int i = 0; c->menu && i < ::GetMenuItemCount(c->menu); ++i) {
          char text[128] = {};
          ::GetMenuStringA(c->menu, static_cast<UINT>(i), text, sizeof text - 1, MF_BYPOSITION);
          const UINT state = ::GetMenuState(c->menu, static_cast<UINT>(i), MF_BYPOSITION);
          c->rows.push_back(!::GetSubMenu(c->menu, i) && (state & MF_SEPARATOR) ? std::string("-") : std::string(text));
        }
        if (c->look) c->look(c->window, c->menu);
        ::EndMenu();
      }
    }
    return ::CallNextHookEx(c ? c->hook : nullptr, code, wParam, lParam);
  }
  PopupCapture() {
    Current() = this;
    hook = ::SetWindowsHookExA(WH_CALLWNDPROC, Watch, nullptr, ::GetCurrentThreadId());
  }
  ~PopupCapture() {
    ::UnhookWindowsHookEx(hook);
    Current() = nullptr;
  }
};

// A window's pixel as a COLORREF (the surface holds 0x00RRGGBB; coordinates of the window).
COLORREF PixelOf(HWND w, int x, int y) {
  GdiSurface* s = UserGetWindowSurface(w);
  const COLORREF p = s->Row(y)[x];
  return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

// An item's rectangle in its open pop-up's coordinates.
CRect ItemRectIn(HWND popup, HMENU menu, int item) {
  RECT r = {}, wr = {};
  ::GetMenuItemRect(nullptr, menu, static_cast<UINT>(item), &r);
  ::GetWindowRect(popup, &wr);
  return CRect(r.left - wr.left, r.top - wr.top, r.right - wr.left, r.bottom - wr.top);
}

// A square picture of one colour for the command, in the state given.
BOOL GiveIcon(CXTPCommandBars* bars, UINT id, int size, COLORREF colour, XTPImageState state) {
  const UINT cmds[] = {id};
  CBitmap bmp;
  if (!bmp.CreateBitmap(size, size, 1, 32, nullptr)) return FALSE;
  {
    CDC mem;
    mem.CreateCompatibleDC(nullptr);
    CBitmap* old = mem.SelectObject(&bmp);
    mem.FillSolidRect(0, 0, size, size, colour);
    mem.SelectObject(old);
  }
  return bars->GetImageManager()->SetIcons(static_cast<HBITMAP>(bmp.GetSafeHandle()), cmds, 1, CSize(size, size), state,
                                           RGB(0, 255, 0));
}

// A theme switch changes what the bars draw: the menu bar's face, and the pop-up's rows, gripper
// column, selected row and border, all drawn by the toolkit in the theme's colours.
TEST_F(CommandBarsTest, AThemeSwitchRedrawsTheMenuBarAndItsPopupInTheThemesColours) {
  CXTPCommandBars* bars = frame_->GetCommandBars();
  ASSERT_TRUE(GiveRedIcon(bars, kOpen));
  CXTPMenuBar* bar = bars->GetMenuBar();
  CXTPControl* file = bar->GetControl(0);
  struct Case {
    XTPPaintTheme theme;
    const char* ini;
  } cases[] = {{xtpThemeOffice2000, nullptr},
               {xtpThemeOfficeXP, nullptr},
               {xtpThemeOffice2003, nullptr},
               {xtpThemeOffice2007, "OFFICE2007BLUE.INI"},
               {xtpThemeOffice2007, "OFFICE2007BLACK.INI"},
               {xtpThemeRibbon, nullptr}};
  std::vector<COLORREF> faces;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.theme) + (c.ini ? c.ini : ""));
    CXTPPaintManager::SetTheme(c.theme);
    if (c.ini) {
      auto* office = dynamic_cast<CXTPOffice2007Theme*>(CXTPPaintManager::XTPPaintManager());
      ASSERT_NE(office, nullptr);
      office->SetImageHandle(nullptr, c.ini);
      office->RefreshMetrics();
    }
    CXTPPaintManager* pm = CXTPPaintManager::XTPPaintManager();
    faces.push_back(pm->m_clrMenuBarFace);
    bar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    CRect client;
    bar->GetClientRect(&client);
    CPoint empty(client.right - 3, client.CenterPoint().y);
    bar->ClientToScreen(&empty);
    CRect frameRect;
    frame_->GetWindowRect(&frameRect);
    EXPECT_EQ(PixelOf(frame_->GetSafeHwnd(), empty.x - frameRect.left, empty.y - frameRect.top), pm->m_clrMenuBarFace);

    PopupCapture capture;
    COLORREF border = 0, gutter = 0, face = 0, hot = 0, icon = 0;
    capture.look = [&](HWND w, HMENU menu) {
      const CRect open = ItemRectIn(w, menu, 0), save = ItemRectIn(w, menu, 1);
      border = PixelOf(w, 0, 0);
      gutter = PixelOf(w, save.left + 2, save.CenterPoint().y);
      face = PixelOf(w, save.right - 4, save.top + 1);
      hot = PixelOf(w, open.right - 4, open.CenterPoint().y);
      icon = PixelOf(w, open.left + pm->GetPopupBarGripperWidth(nullptr) / 2, open.CenterPoint().y);
    };
    QueueClick(bar->GetSafeHwnd(), file->GetRect().CenterPoint());
    QueueKey(VK_DOWN);  // Open, selected
    usertest::Pump();
    ASSERT_NE(capture.window, nullptr);
    EXPECT_EQ(capture.rows, (std::vector<std::string>{"&Open\tCtrl+O", "&Save", "-", "&Print"}));
    EXPECT_EQ(border, pm->m_clrBarBorder);
    EXPECT_EQ(gutter, pm->m_clrPopupGripper);
    EXPECT_EQ(face, pm->m_clrPopupFace);
    EXPECT_EQ(hot, pm->m_clrHighlight);
    EXPECT_EQ(icon, RGB(200, 0, 0)) << "the command's picture in the gripper column";
  }
  std::sort(faces.begin(), faces.end());
  EXPECT_EQ(std::unique(faces.begin(), faces.end()) - faces.begin(), 6) << "each theme and colour set has a face of its own";
  CXTPPaintManager::SetTheme(xtpThemeOffice2000);
}

// A toolbar with no room for all its buttons (xtpFlagHideWrap) ends in an expand button; its
// pop-up lists the hidden buttons, in their groups, and the one chosen runs.
TEST_F(CommandBarsTest, TheExpandButtonOpensTheButtonsWithoutRoomAndRunsTheChosenOne) {
  CXTPCommandBars* bars = frame_->GetCommandBars();
  CXTPToolBar* tools = bars->Add("Standard", xtpBarTop);
  for (int i = 0; i < 11; ++i) tools->GetControls()->Add(xtpControlButton, kOpen + i)->SetCaption("Quote window");
  CXTPControl* cut = tools->GetControls()->Add(xtpControlButton, kCut);
  cut->SetCaption("Cut");
  cut->SetBeginGroup(TRUE);
  frame_->RecalcLayout();
  usertest::Pump();
  EXPECT_TRUE(tools->GetExpandButtonRect().IsRectEmpty()) << "wrapping bars need none";
  tools->SetFlags(xtpFlagHideWrap);
  frame_->RecalcLayout();
  usertest::Pump();
  const CRect expand = tools->GetExpandButtonRect();
  ASSERT_FALSE(expand.IsRectEmpty());
  CRect client;
  tools->GetClientRect(&client);
  EXPECT_LE(expand.right, client.right);
  std::vector<std::string> hidden;
  for (int i = 0; i < tools->GetControlCount(); ++i) {
    CXTPControl* c = tools->GetControl(i);
    if (c->GetHideFlags() & xtpHideWrap) hidden.push_back(c->GetID() == kCut ? "Cut" : "Quote window");
    else EXPECT_LE(c->GetRect().right, expand.left) << i;
  }
  ASSERT_GE(hidden.size(), 2u);
  std::vector<std::string> rows = hidden;
  rows.insert(rows.end() - 1, "-");  // Cut starts a group
  {
    PopupCapture capture;
    QueueClick(tools->GetSafeHwnd(), expand.CenterPoint());
    usertest::Pump();
    EXPECT_EQ(capture.rows, rows);
  }
  QueueClick(tools->GetSafeHwnd(), expand.CenterPoint());
  QueueKey(VK_UP);
  QueueKey(VK_RETURN);
  usertest::Pump();
  EXPECT_EQ(frame_->log, std::vector<std::string>{"cut"});
  // Room for everything again: no expand button, nothing hidden.
  tools->SetFlags(0, xtpFlagHideWrap);
  frame_->RecalcLayout();
  usertest::Pump();
  EXPECT_TRUE(tools->GetExpandButtonRect().IsRectEmpty());
}

// A pop-up's rows share one picture column: a row without a picture starts its text where the
// rows with pictures do, so a caption set by an update handler on such a row lines up too.
TEST_F(CommandBarsTest, APopupsRowsStartTheirTextsInOneColumn) {
  CXTPCommandBars* bars = frame_->GetCommandBars();
  ASSERT_TRUE(GiveIcon(bars, kCut, 24, RGB(200, 0, 0), xtpImageNormal));
  CXTPPopupBar* popup = CXTPPopupBar::CreatePopupBar(bars);
  popup->SetIconSize(CSize(24, 24));
  CXTPControl* pictured = popup->GetControls()->Add(xtpControlButton, kCut);
  CXTPControl* plain = popup->GetControls()->Add(xtpControlButton, 6799);
  ASSERT_NE(pictured, nullptr);
  ASSERT_NE(plain, nullptr);
  pictured->SetCaption("Same");
  plain->SetCaption("Same");
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CXTPPaintManager* pm = CXTPPaintManager::XTPPaintManager();
  const CSize withPicture = pm->DrawControlPopupParent(&dc, pictured, FALSE);
  const CSize without = pm->DrawControlPopupParent(&dc, plain, FALSE);
  EXPECT_GT(withPicture.cx, pm->GetPopupBarTextMarginLeft(popup) + 10);
  EXPECT_EQ(without.cx, withPicture.cx) << "the same caption needs the same width in either row";
  popup->InternalRelease();
}

// A button shows the picture of its state (hot under the pointer, selected while checked) at its
// bar's icon size, falling back to the normal picture; a bar's button size is its buttons' least.
TEST_F(CommandBarsTest, ButtonsShowThePictureOfTheirStateAtTheBarsIconSize) {
  CXTPCommandBars* bars = frame_->GetCommandBars();
  ASSERT_TRUE(GiveIcon(bars, kCut, 16, RGB(200, 0, 0), xtpImageNormal));
  ASSERT_TRUE(GiveIcon(bars, kCut, 16, RGB(0, 160, 0), xtpImageHot));
  ASSERT_TRUE(GiveIcon(bars, kCut, 16, RGB(0, 0, 180), xtpImageChecked));
  ASSERT_TRUE(GiveIcon(bars, kCut, 24, RGB(220, 200, 0), xtpImageNormal));
  CXTPToolBar* small = bars->Add("Small", xtpBarTop);
  CXTPToolBar* large = bars->Add("Large", xtpBarTop);
  large->SetIconSize(CSize(24, 24));
  for (CXTPToolBar* b : {small, large}) b->GetControls()->Add(xtpControlButton, kCut)->SetStyle(xtpButtonIcon);
  frame_->RecalcLayout();
  usertest::Pump();
  auto centre = [&](CXTPToolBar* b) {
    CRect rc;
    b->GetClientRect(&rc);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap surface;
    surface.CreateBitmap(rc.Width(), rc.Height(), 1, 32, nullptr);
    CBitmap* old = dc.SelectObject(&surface);
    b->SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), PRF_CLIENT);
    const CPoint c = b->GetControl(0)->GetRect().CenterPoint();
    const COLORREF px = dc.GetPixel(c.x, c.y);
    dc.SelectObject(old);
    return px;
  };
  CXTPControl* s = small->GetControl(0);
  CXTPControl* l = large->GetControl(0);
  EXPECT_GE(l->GetRect().Height(), 24 + 6);
  EXPECT_LT(s->GetRect().Height(), 24 + 6);
  struct Case {
    const char* what;
    CXTPToolBar* bar;
    BOOL hot, checked;
    COLORREF want;
  } cases[] = {
      {"normal", small, FALSE, FALSE, RGB(200, 0, 0)},   {"hot", small, TRUE, FALSE, RGB(0, 160, 0)},
      {"checked", small, FALSE, TRUE, RGB(0, 0, 180)},   {"large normal", large, FALSE, FALSE, RGB(220, 200, 0)},
      {"large hot: the normal picture of its size", large, TRUE, FALSE, RGB(220, 200, 0)},
  };
  for (const Case& c : cases) {
    CXTPControl* b = c.bar->GetControl(0);
    b->SetChecked(c.checked);
    CPoint at = b->GetRect().CenterPoint();
    if (!c.hot) at = CPoint(at.x, at.y + 200);  // below the bars
    c.bar->ClientToScreen(&at);
    UserInjectMouse(at.x, at.y, USER_MOUSE_MOVE, 0, 0, Next());
    usertest::Pump();
    EXPECT_EQ(b->GetSelected(), c.hot) << c.what;
    EXPECT_EQ(centre(c.bar), c.want) << c.what;
  }
  small->GetControl(0)->SetChecked(FALSE);
  small->SetButtonSize(CSize(60, 40));
  frame_->RecalcLayout();
  usertest::Pump();
  EXPECT_GE(s->GetRect().Width(), 60);
  EXPECT_GE(s->GetRect().Height(), 40);
  EXPECT_EQ(centre(small), RGB(200, 0, 0)) << "the picture centred in the larger button";
}

}  // namespace
