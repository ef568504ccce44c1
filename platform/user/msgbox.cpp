// The message box: layout, drawing (icons included), keyboard and mouse, and its modal loop.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "platform/user/backend.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/menuinternal.h"
#include "platform/user/message.h"
#include "platform/user/monitor.h"
#include "platform/user/msgbox.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "platform/win32/codepage.h"
#include "platform/win32/kernel.h"
#include "platform/win32/lasterror.h"

namespace {

constexpr const char* kClass = "#MessageBox";
constexpr int kMargin = 12, kIconSize = 32, kButtonW = 80, kButtonH = 24, kButtonGap = 8, kMaxTextW = 420;

struct Button {
  int id;
  std::string text;
  RECT rect;
};

struct Box {
  UINT type = 0;
  std::string text;
  std::vector<Button> buttons;
  RECT textRect = {0, 0, 0, 0};
  RECT iconRect = {0, 0, 0, 0};
  int focus = 0;
  int pressed = -1;  // the button held down by the mouse
  int result = 0;
  bool done = false;
  int escapeId = 0;  // 0: Escape does nothing
};

// The buttons of each MB_ type, in order.
const std::vector<int>& ButtonIds(UINT type) {
  static const std::vector<int> ids[] = {
      {IDOK}, {IDOK, IDCANCEL}, {IDABORT, IDRETRY, IDIGNORE}, {IDYES, IDNO, IDCANCEL}, {IDYES, IDNO},
      {IDRETRY, IDCANCEL}, {IDCANCEL, IDTRYAGAIN, IDCONTINUE},
  };
  return ids[type];
}

std::string ButtonText(int id) {
  UINT cp = GetACP();
  struct Texts {
    int id;
    const char *en, *tw, *cn;
  };
  static const Texts texts[] = {
      {IDOK, "OK", "確定", "确定"},
      {IDCANCEL, "Cancel", "取消", "取消"},
      {IDABORT, "&Abort", "中止(&A)", "中止(&A)"},
      {IDRETRY, "&Retry", "重試(&R)", "重试(&R)"},
      {IDIGNORE, "&Ignore", "略過(&I)", "忽略(&I)"},
      {IDYES, "&Yes", "是(&Y)", "是(&Y)"},
      {IDNO, "&No", "否(&N)", "否(&N)"},
      {IDTRYAGAIN, "&Try Again", "重試(&T)", "重试(&T)"},
      {IDCONTINUE, "&Continue", "繼續(&C)", "继续(&C)"},
  };
  for (const Texts& t : texts)
    if (t.id == id) return cp == 950 ? ACP(t.tw) : cp == 936 ? ACP(t.cn) : t.en;
  return "?";
}

HFONT BoxFont() {
  static HFONT font = nullptr;
  static std::once_flag once;
  std::call_once(once, [] {
    NONCLIENTMETRICSA ncm = {};
    ncm.cbSize = sizeof(ncm);
    SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0);
    font = CreateFontIndirectA(&ncm.lfMessageFont);
    if (!font) font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  });
  return font;
}

Box* BoxOf(HWND h) { return reinterpret_cast<Box*>(GetWindowLongPtrA(h, 0)); }

// The icons, drawn from shapes so they read at any colour depth: a red disc with a white cross
// (stop), a yellow triangle with "!", blue discs with "?" and "i".
void DrawIcon(HDC dc, const RECT& r, UINT icon) {
  if (!icon) return;
  COLORREF fill, mark = RGB(255, 255, 255);
  const char* glyph = nullptr;
  switch (icon) {
    case MB_ICONHAND: fill = RGB(204, 0, 0); break;
    case MB_ICONEXCLAMATION:
      fill = RGB(255, 204, 0);
      mark = RGB(0, 0, 0);
      glyph = "!";
      break;
    case MB_ICONQUESTION: fill = RGB(0, 84, 166); glyph = "?"; break;
    default: fill = RGB(0, 84, 166); glyph = "i"; break;
  }
  HBRUSH br = CreateSolidBrush(fill);
  HPEN edge = CreatePen(PS_SOLID, 1, icon == MB_ICONEXCLAMATION ? RGB(128, 96, 0) : RGB(64, 64, 64));
  HGDIOBJ ob = SelectObject(dc, br), op = SelectObject(dc, edge);
  if (icon == MB_ICONEXCLAMATION) {
    POINT tri[3] = {{(r.left + r.right) / 2, r.top + 1}, {r.right - 1, r.bottom - 2}, {r.left + 1, r.bottom - 2}};
    Polygon(dc, tri, 3);
  } else {
    Ellipse(dc, r.left, r.top, r.right, r.bottom);
  }
  SelectObject(dc, ob);
  SelectObject(dc, op);
  DeleteObject(br);
  DeleteObject(edge);
  if (icon == MB_ICONHAND) {
    HPEN x = CreatePen(PS_SOLID, 4, mark);
    op = SelectObject(dc, x);
    MoveToEx(dc, r.left + 10, r.top + 10, nullptr);
    LineTo(dc, r.right - 10, r.bottom - 10);
    MoveToEx(dc, r.right - 10, r.top + 10, nullptr);
    LineTo(dc, r.left + 10, r.bottom - 10);
    SelectObject(dc, op);
    DeleteObject(x);
    return;
  }
  LOGFONTA lf = {};
  lf.lfHeight = -22;
  lf.lfWeight = FW_BOLD;
  strcpy(lf.lfFaceName, "Arial");
  HFONT f = CreateFontIndirectA(&lf);
  HGDIOBJ of = SelectObject(dc, f);
  SetTextColor(dc, mark);
  SetBkMode(dc, TRANSPARENT);
  RECT gr = r;
  if (icon == MB_ICONEXCLAMATION) gr.top += 6;
  DrawTextA(dc, glyph, 1, &gr, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(dc, of);
  DeleteObject(f);
}

RECT Shrunk(RECT r, int d) { return RECT{r.left + d, r.top + d, r.right - d, r.bottom - d}; }

void Paint(HWND h, HDC dc) {
  Box* b = BoxOf(h);
  RECT cr;
  GetClientRect(h, &cr);
  FillRect(dc, &cr, GetSysColorBrush(COLOR_3DFACE));
  if (!b) return;
  HGDIOBJ old = SelectObject(dc, BoxFont());
  SetBkMode(dc, TRANSPARENT);
  // The icon draws its mark in its own colour: the text's colour is set after it.
  DrawIcon(dc, b->iconRect, b->type & MB_ICONMASK);
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  RECT tr = b->textRect;
  DrawTextA(dc, b->text.c_str(), static_cast<int>(b->text.size()), &tr, DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
  bool hasFocus = GetFocus() == h;
  for (size_t i = 0; i < b->buttons.size(); ++i) {
    const Button& bt = b->buttons[i];
    RECT r = bt.rect;
    bool isDefault = static_cast<int>(i) == b->focus;
    bool down = static_cast<int>(i) == b->pressed;
    FillRect(dc, &r, GetSysColorBrush(COLOR_3DFACE));
    if (isDefault) {
      FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
      r = Shrunk(r, 1);
    }
    if (down) {
      FrameRect(dc, &r, GetSysColorBrush(COLOR_3DSHADOW));
    } else {
      DrawEdge(dc, &r, EDGE_RAISED, BF_RECT);
    }
    RECT txt = bt.rect;
    if (down) txt = RECT{txt.left + 1, txt.top + 1, txt.right + 1, txt.bottom + 1};
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    DrawTextA(dc, bt.text.c_str(), static_cast<int>(bt.text.size()), &txt, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (isDefault && hasFocus) {
      RECT fr = Shrunk(bt.rect, 4);
      DrawFocusRect(dc, &fr);
    }
  }
  SelectObject(dc, old);
}

void Finish(HWND h, Box* b, int id) {
  b->result = id;
  b->done = true;
  PostMessageA(h, WM_NULL, 0, 0);
}

void MoveFocus(HWND h, Box* b, int dir) {
  int n = static_cast<int>(b->buttons.size());
  b->focus = (b->focus + dir + n) % n;
  InvalidateRect(h, nullptr, FALSE);
}

POINT PointOf(LPARAM lp) { return POINT{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))}; }

int ButtonAt(Box* b, POINT p) {
  for (size_t i = 0; i < b->buttons.size(); ++i) {
    const RECT& r = b->buttons[i].rect;
    if (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom) return static_cast<int>(i);
  }
  return -1;
}

LRESULT CALLBACK BoxProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  Box* b = BoxOf(h);
  switch (msg) {
    case WM_NCCREATE:
      SetWindowLongPtrA(h, 0, reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTA*>(lp)->lpCreateParams));
      return DefWindowProcA(h, msg, wp, lp);
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      Paint(h, dc);
      EndPaint(h, &ps);
      return 0;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      InvalidateRect(h, nullptr, FALSE);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
      if (!b) break;
      switch (wp) {
        case VK_TAB: MoveFocus(h, b, (GetKeyState(VK_SHIFT) & 0x8000) ? -1 : 1); return 0;
        case VK_LEFT:
        case VK_UP: MoveFocus(h, b, -1); return 0;
        case VK_RIGHT:
        case VK_DOWN: MoveFocus(h, b, 1); return 0;
        case VK_RETURN:
        case VK_SPACE: Finish(h, b, b->buttons[b->focus].id); return 0;
        case VK_ESCAPE:
          if (b->escapeId) Finish(h, b, b->escapeId);
          return 0;
        default: return 0;
      }
    case WM_CHAR:
    case WM_SYSCHAR: {
      if (!b || wp <= ' ') return 0;
      unsigned char c = static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(wp)));
      for (const Button& bt : b->buttons)
        if (user::MenuMnemonic(bt.text) == c) {
          Finish(h, b, bt.id);
          return 0;
        }
      return 0;
    }
    case WM_LBUTTONDOWN:
      if (b) {
        b->pressed = ButtonAt(b, PointOf(lp));
        if (b->pressed >= 0) {
          b->focus = b->pressed;
          SetCapture(h);
          InvalidateRect(h, nullptr, FALSE);
        }
      }
      return 0;
    case WM_LBUTTONUP:
      if (b && b->pressed >= 0) {
        int at = ButtonAt(b, PointOf(lp));
        int was = b->pressed;
        b->pressed = -1;
        ReleaseCapture();
        InvalidateRect(h, nullptr, FALSE);
        if (at == was) Finish(h, b, b->buttons[at].id);
      }
      return 0;
    case WM_CLOSE:
      if (b && b->escapeId) Finish(h, b, b->escapeId);
      return 0;
    default:
      break;
  }
  return DefWindowProcA(h, msg, wp, lp);
}

void EnsureClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = BoxProc;
    wc.cbWndExtra = sizeof(void*);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = kClass;
    UserRegisterSystemClass(&wc);
  });
}

void Layout(Box* b) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, BoxFont());
  RECT tr = {0, 0, kMaxTextW, 0};
  DrawTextA(dc, b->text.c_str(), static_cast<int>(b->text.size()), &tr,
            DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS | DT_CALCRECT);
  int bw = kButtonW;
  for (const Button& bt : b->buttons) {
    RECT r = {0, 0, 0, 0};
    DrawTextA(dc, bt.text.c_str(), static_cast<int>(bt.text.size()), &r, DT_SINGLELINE | DT_CALCRECT);
    bw = std::max<int>(bw, r.right - r.left + 16);
  }
  SelectObject(dc, old);
  DeleteDC(dc);
  bool icon = (b->type & MB_ICONMASK) != 0;
  int textX = kMargin + (icon ? kIconSize + kMargin : 0);
  int textH = std::max<int>(tr.bottom - tr.top, icon ? kIconSize : 0);
  int textY = kMargin + (icon && tr.bottom - tr.top < kIconSize ? (kIconSize - (tr.bottom - tr.top)) / 2 : 0);
  b->iconRect = icon ? RECT{kMargin, kMargin, kMargin + kIconSize, kMargin + kIconSize} : RECT{0, 0, 0, 0};
  b->textRect = RECT{textX, textY, textX + (tr.right - tr.left), textY + (tr.bottom - tr.top)};
  int n = static_cast<int>(b->buttons.size());
  int rowW = n * bw + (n - 1) * kButtonGap;
  int width = std::max<int>(textX + (tr.right - tr.left) + kMargin, rowW + 2 * kMargin);
  int y = kMargin + textH + kMargin + 4;
  int x = (width - rowW) / 2;
  for (Button& bt : b->buttons) {
    bt.rect = RECT{x, y, x + bw, y + kButtonH};
    x += bw + kButtonGap;
  }
  b->pressed = -1;
}

int DefaultAnswer(UINT type) {
  const std::vector<int>& ids = ButtonIds(type & MB_TYPEMASK);
  size_t d = (type & MB_DEFMASK) >> 8;
  return ids[d < ids.size() ? d : 0];
}

}  // namespace

int MessageBoxExA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType, WORD) {
  if (hWnd && !IsWindow(hWnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if ((uType & MB_TYPEMASK) > MB_CANCELTRYCONTINUE) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const char* caption = lpCaption ? lpCaption : "Error";
  const char* text = lpText ? lpText : "";
  if (strcmp(GetUserBackend()->Name(), "null") == 0) {
    std::fprintf(stderr, "message box [%s]: %s\n", AcpToUtf8(caption).c_str(), AcpToUtf8(text).c_str());
    return DefaultAnswer(uType);
  }

  Box box;
  box.type = uType;
  box.text = text;
  for (int id : ButtonIds(uType & MB_TYPEMASK)) box.buttons.push_back(Button{id, ButtonText(id), {0, 0, 0, 0}});
  size_t def = (uType & MB_DEFMASK) >> 8;
  box.focus = def < box.buttons.size() ? static_cast<int>(def) : 0;
  for (const Button& bt : box.buttons)
    if (bt.id == IDCANCEL) box.escapeId = IDCANCEL;
  if ((uType & MB_TYPEMASK) == MB_OK) box.escapeId = IDOK;
  Layout(&box);

  // The owner is the top-level window above hWnd.
  HWND owner = hWnd ? GetAncestor(hWnd, GA_ROOT) : nullptr;
  RECT client = {0, 0, std::max<LONG>(box.textRect.right, box.buttons.back().rect.right) + kMargin,
                 box.buttons.back().rect.bottom + kMargin};
  DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_DLGFRAME;
  DWORD ex = WS_EX_DLGMODALFRAME | ((uType & (MB_TOPMOST | MB_SYSTEMMODAL)) ? WS_EX_TOPMOST : 0);
  RECT wr = client;
  AdjustWindowRectEx(&wr, style, FALSE, ex);
  int w = wr.right - wr.left, hgt = wr.bottom - wr.top;
  RECT around;
  if (owner && IsWindowVisible(owner)) {
    GetWindowRect(owner, &around);
  } else {
    MONITORINFO mi = {};
    mi.cbSize = sizeof(mi);
    GetMonitorInfoA(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &mi);
    around = mi.rcWork;
  }
  int x = (around.left + around.right - w) / 2, y = (around.top + around.bottom - hgt) / 2;
  EnsureClass();
  HWND h = CreateWindowExA(ex, kClass, caption, style, x, y, w, hgt, owner, nullptr, nullptr, &box);
  if (!h) return 0;

  // Modal: the owner (or, for a task-modal box without one, every other window of the thread)
  // takes no input while the box is up.
  std::vector<HWND> disabled;
  if (owner) {
    if (IsWindowEnabled(owner)) disabled.push_back(owner);
  } else if (uType & MB_TASKMODAL) {
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND t, LPARAM p) {
          if (IsWindowEnabled(t)) reinterpret_cast<std::vector<HWND>*>(p)->push_back(t);
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&disabled));
    disabled.erase(std::remove(disabled.begin(), disabled.end(), h), disabled.end());
  }
  for (HWND d : disabled) EnableWindow(d, FALSE);
  ShowWindow(h, SW_SHOWNORMAL);
  if (uType & (MB_SETFOREGROUND | MB_TOPMOST | MB_SYSTEMMODAL)) SetForegroundWindow(h);
  SetActiveWindow(h);
  SetFocus(h);

  MSG msg;
  bool quit = false;
  while (!box.done && IsWindow(h)) {
    if (owner && !PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE))
      SendMessageA(owner, WM_ENTERIDLE, MSGF_MESSAGEBOX, reinterpret_cast<LPARAM>(h));
    if (box.done) break;
    BOOL got = GetMessageA(&msg, nullptr, 0, 0);
    if (got == 0) {
      quit = true;
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (got == -1) break;
    if (CallMsgFilterA(&msg, MSGF_MESSAGEBOX)) continue;
    // Keys go to the box whatever child of it has the focus; a key meant for another window of
    // the thread (disabled while the box is up) is not its business.
    if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST && msg.hwnd != h) msg.hwnd = h;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  // The owner is enabled before the box goes, so activation returns to it.
  for (HWND d : disabled)
    if (IsWindow(d)) EnableWindow(d, TRUE);
  if (IsWindow(h)) {
    SetWindowLongPtrA(h, 0, 0);
    DestroyWindow(h);
  }
  if (owner && IsWindow(owner)) SetActiveWindow(owner);
  return quit || !box.done ? 0 : box.result;
}

int MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType) {
  return MessageBoxExA(hWnd, lpText, lpCaption, uType, 0);
}
