// The HTML control with a page from the network: the page is laid out and its form fields
// placed (load), painted, laid out again at another size (resize) and clicked where the input
// says (a link or a submit button asks OnBeforeNavigate, which refuses: nothing is fetched).
// The page's address is a web page's, so it takes nothing from this machine's files. Input:
// four bytes (width, height, click x and y, each in steps of 8 pixels), then the page (UTF-8).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "clientlibs/goxUI/CGoxHtmlCtrl.h"
#include "platform/display/display.h"
#include "platform/user/backend.h"
#include "platform/user/passquit.h"

namespace {

class Page : public CGoxHtmlCtrl {
 public:
  BOOL OnBeforeNavigate(LPCSTR) override { return FALSE; }
};

CWnd& Top() {
  static CWnd* top = [] {
    static char arg0[] = "fuzz_htmlctrl", arg1[] = "--headless";
    static char* argv[] = {arg0, arg1, nullptr};
    DisplayInit(2, argv);
    auto* w = new CWnd;
    if (!w->CreateEx(0, nullptr, "html", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr, nullptr)) std::abort();
    return w;
  }();
  return *top;
}

// Runs what the control posted to itself and the paints it asked for.
void Pump() {
  MSG msg;
  while (::PeekMessagePassQuit(&msg, nullptr, 0, 0)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
  UserPaintAllPending();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  CWnd& top = Top();
  const int width = 8 + data[0] % 80 * 8, height = 8 + data[1] % 60 * 8;
  const int x = data[2] % 80 * 8, y = data[3] % 60 * 8;
  const std::string page(reinterpret_cast<const char*>(data) + 4, size - 4);
  Page html;
  if (!html.Create(&top, CRect(0, 0, 320, 240), 10)) std::abort();
  html.SetHtml(page.c_str(), "http://fuzz.invalid/page.html");
  Pump();
  html.SetWindowPos(nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  Pump();
  const LPARAM at = MAKELPARAM(x, y);
  html.SendMessage(WM_MOUSEMOVE, 0, at);
  html.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
  html.SendMessage(WM_LBUTTONUP, 0, at);
  // A click on a field's window (a submit or reset button) reaches the control as its command.
  if (HWND field = ::ChildWindowFromPoint(html.m_hWnd, POINT{x, y}); field && field != html.m_hWnd) {
    ::SendMessageA(field, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    ::SendMessageA(field, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
  }
  html.SetScrollY(y);
  Pump();
  html.GetTitle();
  html.GetPageHeight();
  html.DestroyWindow();
  Pump();
  return 0;
}
