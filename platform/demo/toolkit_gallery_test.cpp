// The toolkit page builds every part it shows, runs its menu commands through the frame, and
// goes away whole (its bars, panes, status bar, pop-up and report with it).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/demo/toolkit_gallery.h"
#include "platform/display/display.h"
#include "platform/mfc/afxwin.h"
#include "platform/user/user.h"

namespace {

void Pump() {
  MSG m;
  for (int i = 0; i < 10000 && PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE); ++i) {
    if (m.message == WM_QUIT) break;
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
}

int CountChildrenOfClass(HWND parent, const char* prefix) {
  struct Ctx {
    const char* prefix;
    int n;
  } ctx{prefix, 0};
  EnumChildWindows(
      parent,
      [](HWND h, LPARAM p) {
        auto* c = reinterpret_cast<Ctx*>(p);
        char cls[64] = {};
        GetClassNameA(h, cls, sizeof cls);
        c->n += std::strncmp(cls, c->prefix, std::strlen(c->prefix)) == 0;
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&ctx));
  return ctx.n;
}

TEST(ToolkitGalleryTest, ThePageShowsItsPartsAndExitEndsIt) {
  HWND page = CreateToolkitGallery();
  ASSERT_NE(page, nullptr);
  Pump();
  // The report controls of the client area and of the two shown panes.
  EXPECT_GE(CountChildrenOfClass(page, "XTPReport"), 3);
  // The status bar is the frame's message bar and shows its message.
  HWND status = GetDlgItem(page, AFX_IDW_STATUS_BAR);
  ASSERT_NE(status, nullptr);
  char text[64] = {};
  GetWindowTextA(status, text, sizeof text);
  EXPECT_NE(std::string(text).find("Ready"), std::string::npos);
  // File > Exit is a command of the frame: it closes the page and ends the loop.
  SendMessageA(page, WM_COMMAND, 101, 0);
  EXPECT_FALSE(IsWindow(page));
  MSG m;
  bool quit = false;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE))
    if (m.message == WM_QUIT) quit = true;
  EXPECT_TRUE(quit);
}

}  // namespace
