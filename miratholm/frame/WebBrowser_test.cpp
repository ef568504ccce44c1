// The web browser window: made by its class name, pages opened by address with back and forward
// through its history (a new page after going back drops the forward entries), the blank home
// page and its place in the parent.
#include "miratholm/frame/WebBrowser.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "platform/user/user_testutil.h"
#include "platform/win32/pathmap.h"

namespace {

class WebBrowserTest : public usertest::UserTest {};

TEST_F(WebBrowserTest, PagesOpenByAddressAndTheHistoryGoesBackAndForward) {
  CRuntimeClass* cls = CRuntimeClass::FromName("CWebBrowser");
  ASSERT_NE(cls, nullptr);
  std::unique_ptr<CWebBrowser> browser(static_cast<CWebBrowser*>(cls->CreateObject()));
  ASSERT_NE(browser, nullptr);
  HWND parent = Top(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  ASSERT_TRUE(browser->Create(nullptr, "web", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), CWnd::FromHandle(parent), 77));
  std::string page[3];
  for (int i = 0; i < 3; ++i) {
    page[i] = GetDataRoot() + "/page" + std::to_string(i) + ".html";
    std::ofstream(page[i]) << "<html><head><title>Page " << i << "</title></head><body>" << i << "</body></html>";
  }
  EXPECT_FALSE(browser->CanGoBack());
  EXPECT_FALSE(browser->Navigate(""));
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(browser->Navigate(page[i].c_str()));
  EXPECT_EQ(std::string((LPCSTR)browser->GetLocationName()), "Page 1");
  ASSERT_TRUE(browser->GoBack());
  EXPECT_EQ(std::string((LPCSTR)browser->GetLocationURL()), page[0]);
  EXPECT_FALSE(browser->GoBack());
  ASSERT_TRUE(browser->GoForward());
  EXPECT_EQ(std::string((LPCSTR)browser->GetLocationName()), "Page 1");
  EXPECT_FALSE(browser->GoForward());
  // Back, then a new page: the forward entry is gone.
  ASSERT_TRUE(browser->GoBack());
  ASSERT_TRUE(browser->Navigate(page[2].c_str()));
  EXPECT_FALSE(browser->CanGoForward());
  ASSERT_TRUE(browser->GoBack());
  EXPECT_EQ(std::string((LPCSTR)browser->GetLocationURL()), page[0]);
  EXPECT_TRUE(browser->Refresh());
  EXPECT_TRUE(browser->GoHome());
  EXPECT_EQ(std::string((LPCSTR)browser->GetLocationName()), "");

  browser->SetLeft(10);
  browser->SetTop(20);
  browser->SetWidth(150);
  browser->SetHeight(60);
  EXPECT_EQ(browser->GetLeft(), 10);
  EXPECT_EQ(browser->GetTop(), 20);
  EXPECT_EQ(browser->GetWidth(), 150);
  EXPECT_EQ(browser->GetHeight(), 60);
  browser->SetVisible(FALSE);
  EXPECT_FALSE(browser->GetVisible());
  browser->DestroyWindow();
}

}  // namespace
