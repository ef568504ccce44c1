// Frames: showing, titles, the message bar and delayed layout.
#include "platform/mfc/CFrameWnd.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/mfc/afxwin.h"

namespace {

CString TextOf(HWND h) {
  char buf[256] = {};
  ::GetWindowTextA(h, buf, sizeof(buf));
  return buf;
}

TEST(CFrameWndTest, ActivateFrameShowsAndTitlesNameTheDocument) {
  auto* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, "App", WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
  EXPECT_FALSE(frame->IsWindowVisible());
  EXPECT_TRUE(frame->GetExStyle() & WS_EX_CLIENTEDGE);  // frames have a sunken client area
  frame->ActivateFrame();
  EXPECT_TRUE(frame->IsWindowVisible());

  // FWS_ADDTOTITLE makes it "document - application"; without the prefix style the other way
  // round, with the window number after the document.
  EXPECT_TRUE(frame->GetStyle() & FWS_PREFIXTITLE);
  frame->UpdateFrameTitleForDocument("Page1");
  EXPECT_STREQ((LPCTSTR)TextOf(frame->m_hWnd), "Page1 - App");
  frame->m_nWindow = 2;
  frame->UpdateFrameTitleForDocument("Page1");
  EXPECT_STREQ((LPCTSTR)TextOf(frame->m_hWnd), "Page1:2 - App");
  frame->ModifyStyle(FWS_PREFIXTITLE, 0);
  frame->UpdateFrameTitleForDocument("Page1");
  EXPECT_STREQ((LPCTSTR)TextOf(frame->m_hWnd), "App - Page1:2");
  frame->UpdateFrameTitleForDocument(nullptr);
  EXPECT_STREQ((LPCTSTR)TextOf(frame->m_hWnd), "App");
  frame->DestroyWindow();
}

TEST(CFrameWndTest, MessageBarShowsTextsAndLayoutWaitsForIdle) {
  auto* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, "bars", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300)));
  EXPECT_EQ(frame->GetMessageBar(), nullptr);
  CWnd status;  // the status bar is the child with the status bar's id
  ASSERT_TRUE(status.Create(nullptr, nullptr, WS_VISIBLE, CRect(0, 0, 10, 10), frame, AFX_IDW_STATUS_BAR));
  EXPECT_EQ(frame->GetMessageBar(), &status);
  frame->SetMessageText("Connecting");
  EXPECT_STREQ((LPCTSTR)TextOf(status.m_hWnd), "Connecting");
  EXPECT_EQ(frame->m_nIDLastMessage, 0u);

  // A pane child takes the client area at the next layout; a delayed one waits for idle.
  CWnd pane;
  ASSERT_TRUE(pane.Create(nullptr, nullptr, WS_VISIBLE, CRect(0, 0, 5, 5), frame, AFX_IDW_PANE_FIRST));
  frame->DelayRecalcLayout();
  CRect rc;
  pane.GetClientRect(&rc);
  EXPECT_EQ(rc.Width(), 5);
  frame->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
  CRect client;
  frame->GetClientRect(&client);
  pane.GetClientRect(&rc);
  EXPECT_EQ(rc.Size(), client.Size());
  EXPECT_EQ(frame->m_nIdleFlags, 0u);
  frame->DestroyWindow();
  MSG msg;
  while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
}

}  // namespace

namespace {

class CKeyFrame : public CFrameWnd {
 public:
  int refreshes = 0;
  void OnRefresh() { ++refreshes; }
  void OnUpdateLive(CCmdUI* pCmdUI) {
    pCmdUI->SetCheck(1);
    pCmdUI->SetText("Live &quotes");
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CKeyFrame, CFrameWnd)
  ON_COMMAND(0x8005, OnRefresh)
  ON_UPDATE_COMMAND_UI(0x8006, OnUpdateLive)
END_MESSAGE_MAP()

}  // namespace

TEST(CFrameWndTest, LoadFrameTakesTheMenuAndAcceleratorsOfItsId) {
  ASSERT_TRUE(UserRegisterMenu(MAKEINTRESOURCEA(29411), "POPUP \"&File\" { MENUITEM \"&Refresh\\tF5\", 0x8005 }\n"));
  ACCEL keys[] = {{FVIRTKEY, VK_F5, 0x8005}};
  ASSERT_TRUE(UserRegisterAccelerators(MAKEINTRESOURCEA(29411), keys, 1));
  auto* frame = new CKeyFrame;
  ASSERT_TRUE(frame->LoadFrame(29411));
  HMENU bar = ::GetMenu(frame->m_hWnd);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(::GetMenuItemCount(bar), 1);
  // F5 reaches the frame as its command through the accelerator table, before any window sees it.
  MSG m = {frame->m_hWnd, WM_KEYDOWN, VK_F5, 0, 0, {0, 0}};
  EXPECT_TRUE(frame->PreTranslateMessage(&m));
  EXPECT_EQ(frame->refreshes, 1);
  MSG other = {frame->m_hWnd, WM_KEYDOWN, VK_F6, 0, 0, {0, 0}};
  EXPECT_FALSE(frame->PreTranslateMessage(&other));
  EXPECT_EQ(frame->refreshes, 1);
  frame->DestroyWindow();

  // A frame whose id has no registered menu comes up without one; naming a missing menu fails.
  auto* plain = new CFrameWnd;
  ASSERT_TRUE(plain->LoadFrame(29412));
  EXPECT_EQ(::GetMenu(plain->m_hWnd), nullptr);
  plain->DestroyWindow();
  auto* missing = new CFrameWnd;
  EXPECT_FALSE(missing->Create(nullptr, "x", WS_OVERLAPPEDWINDOW, CFrameWnd::rectDefault, nullptr,
                               MAKEINTRESOURCEA(29413)));
}

TEST(CFrameWndTest, MenuItemsTakeTheirStateFromTheCommandRouteBeforeTheyOpen) {
  ASSERT_TRUE(UserRegisterMenu(MAKEINTRESOURCEA(29421),
                               "POPUP \"&View\" {\n"
                               "  MENUITEM \"&Refresh\", 0x8005\n"
                               "  MENUITEM \"Live\", 0x8006, GRAYED\n"
                               "  MENUITEM SEPARATOR\n"
                               "  MENUITEM \"Nobody\", 0x8007\n"
                               "}\n"));
  auto* frame = new CKeyFrame;
  ASSERT_TRUE(frame->LoadFrame(29421));
  HMENU popup = ::GetSubMenu(::GetMenu(frame->m_hWnd), 0);
  ASSERT_NE(popup, nullptr);
  frame->SendMessage(WM_INITMENUPOPUP, (WPARAM)popup, MAKELPARAM(0, FALSE));
  // A handled command stays enabled; an update handler checks and renames its item; a command
  // nobody handles is greyed.
  EXPECT_EQ(::GetMenuState(popup, 0x8005, MF_BYCOMMAND) & MF_GRAYED, 0u);
  EXPECT_NE(::GetMenuState(popup, 0x8006, MF_BYCOMMAND) & MF_CHECKED, 0u);
  char text[64] = {};
  ::GetMenuStringA(popup, 0x8006, text, sizeof(text), MF_BYCOMMAND);
  EXPECT_STREQ(text, "Live &quotes");
  EXPECT_NE(::GetMenuState(popup, 0x8007, MF_BYCOMMAND) & MF_GRAYED, 0u);
  frame->DestroyWindow();
}
