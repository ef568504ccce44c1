// The status bar on a frame and the pop-up control (toasts): layout, texts from the frame's
// message and command UI, pane windows; items, clicks, closing and the notifications.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/controls/controls.h"
#include "platform/user/user_testutil.h"
#include "platform/xtp/CXTPPopupControl.h"
#include "platform/xtp/CXTPStatusBar.h"

namespace {

enum { kClock = 501, kConn = 502 };

// Answers the command UI of the clock pane and records each pop-up notification as its code and
// LPARAM in order of arrival, so the tests can check how many came and what they point to.
class CStatusFrame : public CFrameWnd {
 public:
  CXTPStatusBar status;
  std::vector<std::pair<UINT, LPARAM>> notes;
  afx_msg void OnUpdateClock(CCmdUI* ui) { ui->SetText("09:30:00"); }
  afx_msg LRESULT OnPopupNotify(WPARAM code, LPARAM l) {
    notes.emplace_back(static_cast<UINT>(code), l);
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CStatusFrame, CFrameWnd)
  ON_UPDATE_COMMAND_UI(kClock, OnUpdateClock)
  ON_MESSAGE(XTPWM_POPUPCONTROL_NOTIFY, OnPopupNotify)
END_MESSAGE_MAP()

class StatusPopupTest : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    ControlsRegisterClasses();
    // Made with new and not deleted here, since an MFC frame deletes itself once its window is
    // destroyed; TearDown therefore only destroys the window.
    frame_ = new CStatusFrame;
    ASSERT_TRUE(frame_->Create(nullptr, "status", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(50, 50, 550, 400)));
    view_ = std::make_unique<CWnd>();
    // The id AFX_IDW_PANE_FIRST marks the child that the frame's layout stretches over the area
    // the bars leave free; the size given here is only provisional.
    view_->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), frame_, AFX_IDW_PANE_FIRST);
  }
  void TearDown() override {
    frame_->DestroyWindow();
    usertest::Pump();
    UserTest::TearDown();
  }
  // The window's rectangle in the frame's client coordinates, so that bar and view can be compared
  // with each other and with the client area.
  CRect In(CWnd* w) {
    CRect rc;
    w->GetWindowRect(&rc);
    frame_->ScreenToClient(&rc);
    return rc;
  }
  void ClickScreen(CPoint p) {
    // Each press comes 1000 ms after the release before it, so that two clicks in a row are not
    // taken for a double click.
    UserInjectMouse(p.x, p.y, USER_MOUSE_LDOWN, 0, 0, time_ += 1000);
    UserInjectMouse(p.x, p.y, USER_MOUSE_LUP, 0, 0, time_ += 10);
    usertest::Pump();
  }
  CStatusFrame* frame_ = nullptr;
  std::unique_ptr<CWnd> view_;
  DWORD time_ = 900000;
};

TEST_F(StatusPopupTest, TheStatusBarTakesTheBottomAndShowsTheMessageCommandUIAndPaneWindows) {
  CXTPStatusBar& bar = frame_->status;
  ASSERT_TRUE(bar.Create(frame_));
  // The entry 0 has no command id: it is the message pane, which takes the free width and shows
  // the frame's messages.
  const UINT ids[] = {0, kConn, kClock};
  ASSERT_TRUE(bar.SetIndicators(ids, 3));
  bar.SetPaneWidth(1, 90);
  bar.SetPaneWidth(2, 70);
  CWnd light;
  // Created as a child of the frame on purpose, so that the check of its parent below shows that
  // SetChild moves it to the bar.
  ASSERT_TRUE(light.Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 5, 5), frame_, 600));
  bar.GetPane(1)->SetChild(&light);
  frame_->RecalcLayout();
  CRect client;
  frame_->GetClientRect(&client);
  CRect barRc = In(&bar);
  EXPECT_EQ(barRc.bottom, client.bottom);
  EXPECT_GE(barRc.Height(), 20);
  EXPECT_EQ(In(view_.get()).bottom, barRc.top);
  // The first pane takes what the others leave.
  CRect p0 = bar.GetPane(0)->GetRect(), p1 = bar.GetPane(1)->GetRect(), p2 = bar.GetPane(2)->GetRect();
  EXPECT_EQ(p2.Width(), 70);
  EXPECT_EQ(p1.Width(), 90);
  EXPECT_LT(p0.right, p1.left);
  EXPECT_GT(p0.Width(), 200);
  // The pane's window sits in the pane.
  EXPECT_EQ(::GetParent(light.GetSafeHwnd()), bar.GetSafeHwnd());
  CRect lr;
  light.GetWindowRect(&lr);
  bar.ScreenToClient(&lr);
  // The window may fill the pane exactly or be inset at the left and right; either counts as
  // sitting in it.
  EXPECT_TRUE(p1 == lr || (p1.left < lr.left && lr.right < p1.right));
  // The frame's message and the command UI of the panes' ids.
  frame_->SetMessageText("Connected");
  EXPECT_EQ(std::string(bar.GetPaneText(0)), "Connected");
  // Stands in for the idle loop: the bar handles the message by asking for the command UI of its
  // panes, which is how OnUpdateClock's text gets there.
  frame_->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
  EXPECT_EQ(std::string(bar.GetPaneText(bar.CommandToIndex(kClock))), "09:30:00");
  EXPECT_TRUE(bar.RemoveIndicator(kConn));
  // The message pane and the clock remain.
  EXPECT_EQ(bar.GetPaneCount(), 2);
  EXPECT_EQ(bar.CommandToIndex(kConn), -1);
  // A pane before the message pane keeps its width at the left; the message pane (the one
  // without an id) still takes the rest and the frame's messages.
  ASSERT_NE(bar.AddIndicator(kConn, 0), nullptr);
  // The new pane is at index 0, which moves the message pane to 1 and the clock to 2.
  bar.SetPaneWidth(0, 50);
  bar.RecalcLayout();
  CRect first = bar.GetPane(0)->GetRect(), message = bar.GetPane(1)->GetRect();
  EXPECT_EQ(first.Width(), 50);
  EXPECT_LT(first.right, message.left);
  EXPECT_GT(message.Width(), 200);
  frame_->SetMessageText("Ready");
  EXPECT_EQ(std::string(bar.GetPaneText(1)), "Ready");
  // The CWnd is a local, so its window has to go before the test returns; TearDown destroys the
  // frame only after the object is gone.
  light.DestroyWindow();
}

TEST_F(StatusPopupTest, APopupShowsAtItsCornerTellsClicksOnLinksAndButtonsAndItsClosing) {
  auto popup = std::make_unique<CXTPPopupControl>();
  CRect frame(0, 0, 200, 120);
  // This item spans the whole 200 by 120 surface, so the later ones lie on top of it and clicks
  // must still find them.
  popup->AddItem(new CXTPPopupItem(frame, nullptr, RGB(236, 233, 217), RGB(172, 168, 153)));
  CXTPPopupItem* text = popup->AddItem(new CXTPPopupItem(CRect(8, 30, 120, 50), "Order filled"));
  CXTPPopupItem* link = popup->AddItem(new CXTPPopupItem(CRect(130, 30, 190, 50), "Details"));
  link->SetHyperLink();
  link->SetID(6701);
  CXTPPopupItem* close = popup->AddItem(new CXTPPopupItem(CRect(180, 4, 196, 20), "x"));
  close->SetButton();
  close->SetID(6702);
  popup->SetPopupSize(CSize(200, 120));
  popup->SetPopupPos(CPoint(700, 500));
  // With a delay of 0 the pop-up is expected to stay up until Close is called.
  popup->SetShowDelay(0);
  ASSERT_TRUE(popup->Show(frame_));
  EXPECT_EQ(popup->GetPopupState(), xtpPopupStateShow);
  CRect rc;
  popup->GetWindowRect(&rc);
  // The position is the lower right corner: 700-200 = 500 and 500-120 = 380 give the upper left
  // one.
  EXPECT_EQ(rc, CRect(500, 380, 700, 500));
  EXPECT_TRUE(popup->IsWindowVisible());
  ASSERT_EQ(frame_->notes.size(), 1u);
  EXPECT_EQ(frame_->notes[0].first, static_cast<UINT>(XTP_PCN_STATECHANGED));
  frame_->notes.clear();

  // Item rectangles are relative to the pop-up, so its corner is added: the text's centre (64, 40)
  // becomes (564, 420) on the screen.
  ClickScreen(rc.TopLeft() + text->GetRect().CenterPoint());
  EXPECT_TRUE(frame_->notes.empty());  // plain text is not clickable
  ClickScreen(rc.TopLeft() + link->GetRect().CenterPoint());
  ClickScreen(rc.TopLeft() + close->GetRect().CenterPoint());
  ASSERT_EQ(frame_->notes.size(), 2u);
  // For a click the LPARAM is the item itself, whereas a change of state passes the pop-up.
  EXPECT_EQ(frame_->notes[0], std::make_pair(static_cast<UINT>(XTP_PCN_ITEMCLICK), reinterpret_cast<LPARAM>(link)));
  EXPECT_EQ(frame_->notes[1].second, reinterpret_cast<LPARAM>(close));

  frame_->notes.clear();
  popup->Close();
  // No messages are pumped after Close, so the new state, the hiding and the notification must all
  // come about within the call.
  EXPECT_EQ(popup->GetPopupState(), xtpPopupStateClosed);
  EXPECT_FALSE(popup->IsWindowVisible());
  ASSERT_EQ(frame_->notes.size(), 1u);
  EXPECT_EQ(frame_->notes[0], std::make_pair(static_cast<UINT>(XTP_PCN_STATECHANGED), reinterpret_cast<LPARAM>(popup.get())));
  popup->Close();  // once closed, closing again tells nothing
  EXPECT_EQ(frame_->notes.size(), 1u);
}

TEST_F(StatusPopupTest, APopupWithAShowDelayClosesByItselfAndWrappedTextGrowsItsItem) {
  CXTPPopupControl popup;
  CXTPPopupItem* body = popup.AddItem(new CXTPPopupItem(CRect(8, 8, 80, 20), "A long notice text that wraps over lines"));
  body->SetTextAlignment(DT_LEFT | DT_WORDBREAK);
  body->CalculateHeight();
  // The item began 12 high and 72 wide; more than 24 means that the text wrapped and the item at
  // least doubled in height.
  EXPECT_GT(body->GetRect().Height(), 24);
  popup.SetShowDelay(3000);
  popup.SetTransparency(242);
  ASSERT_TRUE(popup.Show(frame_));
  BYTE alpha = 0;
  DWORD flags = 0;
  EXPECT_TRUE(::GetLayeredWindowAttributes(popup.GetSafeHwnd(), nullptr, &alpha, &flags));
  // The transparency is the layered window's alpha, where 255 is opaque, so 242 must come back
  // unchanged.
  EXPECT_EQ(alpha, 242);
  frame_->notes.clear();
  // Sent by hand so that the test need not wait out the 3000 ms.
  popup.SendMessage(WM_TIMER, 1);  // the delay has passed
  EXPECT_EQ(popup.GetPopupState(), xtpPopupStateClosed);
  ASSERT_EQ(frame_->notes.size(), 1u);
}

// An item's icon drawn with a transparent colour leaves the pixels of that colour out; the others
// land on the surface as they are.
TEST_F(StatusPopupTest, AnIconsTransparentColourIsLeftOut) {
  const COLORREF grey = RGB(192, 192, 192), red = RGB(255, 0, 0), white = RGB(255, 255, 255);
  HDC screen = ::GetDC(nullptr);
  HDC dc = ::CreateCompatibleDC(screen);
  // A 16 x 16 icon: its left half light grey, its right half red, no mask.
  HBITMAP colour = ::CreateCompatibleBitmap(screen, 16, 16), mask = ::CreateBitmap(16, 16, 1, 1, nullptr);
  HGDIOBJ old = ::SelectObject(dc, colour);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) ::SetPixel(dc, x, y, x < 8 ? grey : red);
  ::SelectObject(dc, mask);
  ::PatBlt(dc, 0, 0, 16, 16, BLACKNESS);
  ::SelectObject(dc, old);
  // A mask that is black throughout makes the whole icon opaque, so only the colour key can leave
  // the grey out.
  ICONINFO info{TRUE, 0, 0, mask, colour};
  HICON icon = ::CreateIconIndirect(&info);
  ASSERT_NE(icon, nullptr);
  CXTPPopupControl popup;
  CXTPPopupItem* item = popup.AddItem(new CXTPPopupItem(CRect(0, 0, 16, 16)));
  HBITMAP surface = ::CreateCompatibleBitmap(screen, 16, 16);
  old = ::SelectObject(dc, surface);
  CDC* pDC = CDC::FromHandle(dc);
  // The first pass has no key and must draw the grey; the second names grey as the key and must
  // leave the white surface showing there.
  for (COLORREF key : {(COLORREF)-1, grey}) {
    SCOPED_TRACE(key);
    pDC->FillSolidRect(0, 0, 16, 16, white);
    item->SetIcon(icon, key);
    item->Draw(pDC, FALSE, FALSE);
    // Column 3 is in the grey left half, and column 12 in the red right half, which is the same in
    // both passes.
    EXPECT_EQ(::GetPixel(dc, 3, 8), key == grey ? white : grey);
    EXPECT_EQ(::GetPixel(dc, 12, 8), red);
  }
  ::SelectObject(dc, old);
  ::DestroyIcon(icon);
  // Deleted only after the DC has its old bitmap back, since a selected bitmap cannot be deleted.
  for (HBITMAP b : {colour, mask, surface}) ::DeleteObject(b);
  ::DeleteDC(dc);
  ::ReleaseDC(nullptr, screen);
}

}  // namespace
