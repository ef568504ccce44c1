// The MDI client window and the default processing of MDI frames and children.
#include "platform/user/mdi.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/message.h"
#include "platform/user/monitor.h"
#include "platform/user/userinternal.h"
#include "platform/user/window.h"

namespace {

// Each entry gets its position as a one-digit mnemonic, "&1" to "&9". Children past the ninth get
// no entry, but their ids stay valid for DefFrameProcA.
constexpr int kMaxListed = 9;  // window-menu entries, as the window system lists them

// State of one MDI client window, allocated in WM_NCCREATE, kept in window extra slot 0 and freed
// in WM_NCDESTROY. The client, frame and child procedures all fetch it through ClientOf and change
// it through the helpers below, with Activate as the central step. Sending messages or showing
// windows can re-enter these helpers, so they set their fields first and test handles again
// afterwards.
struct MdiClient {
  HWND hwnd = nullptr;
  HMENU windowMenu = nullptr;
  UINT idFirstChild = 0;
  // Null when no child is active. The window can be on its way out, hence the IsWindow tests
  // before use.
  HWND active = nullptr;
  std::vector<HWND> children;  // creation order: child i has id idFirstChild + i
  int menuItems = 0;           // items this client appended to the window menu
  int cascadeSlot = 0;         // where the next default-placed child goes
  // Set once the client is being destroyed, and briefly in WM_MDISETMENU. While it is set,
  // RefreshWindowMenu only removes entries, Create refuses, and ChildGone just drops the child
  // from the list.
  bool closing = false;
};

// Yields null before WM_NCCREATE has stored the state and after WM_NCDESTROY has cleared it. There
// is no class check here, so the handle must belong to an MDI client.
MdiClient* ClientOf(HWND hClient) {
  if (hClient == nullptr) return nullptr;
  return reinterpret_cast<MdiClient*>(GetWindowLongPtrA(hClient, 0));
}

// The client of an MDI child: its parent, when that is an MDI client.
MdiClient* ClientOfChild(HWND hChild) {
  HWND parent = GetParent(hChild);
  if (parent == nullptr) return nullptr;
  // The class test must come before ClientOf, which would otherwise cast another class's extra
  // bytes to a pointer. A longer name is cut to 15 characters and so cannot match by accident.
  char name[16] = {};
  if (GetClassNameA(parent, name, sizeof(name)) == 0 || std::string(name) != "MDICLIENT") return nullptr;
  return ClientOf(parent);
}

bool IsOurChild(const MdiClient* c, HWND h) {
  return h != nullptr && std::find(c->children.begin(), c->children.end(), h) != c->children.end();
}

// Rebuilds the list from scratch: takes off what this client appended earlier, then appends the
// current children. Call it after any change to the children, their titles or the active one.
void RefreshWindowMenu(MdiClient* c) {
  HMENU m = c->windowMenu;
  if (m == nullptr || !IsMenu(m)) return;
  int count = GetMenuItemCount(m);
  // Removal works from the end, so the client's entries must still be the last ones in the menu.
  // With 5 items and menuItems 3, positions 4, 3 and 2 go.
  for (int i = 0; i < c->menuItems && count > 0; ++i) RemoveMenu(m, static_cast<UINT>(--count), MF_BYPOSITION);
  c->menuItems = 0;
  if (c->closing || c->children.empty()) return;
  // The separator is added only below items the application put there itself, and it counts in
  // menuItems so that the next refresh removes it too.
  if (GetMenuItemCount(m) > 0) {
    AppendMenuA(m, MF_SEPARATOR, 0, nullptr);
    ++c->menuItems;
  }
  int listed = 0;
  for (size_t i = 0; i < c->children.size() && listed < kMaxListed; ++i) {
    HWND h = c->children[i];
    char title[200] = {};
    GetWindowTextA(h, title, sizeof(title));
    char text[220];
    std::snprintf(text, sizeof(text), "&%d %s", listed + 1, title);
    UINT flags = MF_STRING | (h == c->active ? MF_CHECKED : MF_UNCHECKED);
    // The id comes from the index in children, which is how DefFrameProcA finds the child again
    // when the entry is chosen.
    AppendMenuA(m, flags, c->idFirstChild + static_cast<UINT>(i), text);
    ++c->menuItems;
    ++listed;
  }
}

// Keeps ids contiguous after a child is added or removed. With idFirstChild 100 and three
// children, removing 101 turns 102 into 101, matching its new index.
void Renumber(MdiClient* c) {
  for (size_t i = 0; i < c->children.size(); ++i)
    SetWindowLongPtrA(c->children[i], GWLP_ID, static_cast<LONG_PTR>(c->idFirstChild + i));
}

// Guards the SetFocus calls in Activate, so that switching children in a frame that is not active
// does not pull the focus to it.
bool TopLevelActive(HWND hClient) {
  HWND root = GetAncestor(hClient, GA_ROOT);
  return root != nullptr && GetActiveWindow() == root;
}

// Makes child the active one, or none when it is null; a window not in the list is ignored. The
// old child is told first, then the new one is raised, told and given the focus.
void Activate(MdiClient* c, HWND child) {
  if (child != nullptr && !IsOurChild(c, child)) return;
  HWND old = c->active;
  if (old == child) {
    // The child is already active, so only the focus may need fixing. It stays put when the child
    // or a control inside it has it.
    if (child != nullptr && TopLevelActive(c->hwnd) && !IsChild(child, GetFocus()) && GetFocus() != child)
      SetFocus(child);
    return;
  }
  // Read before any message goes out, since the handlers of the old child may change its state.
  bool carryMaximized = old != nullptr && IsWindow(old) && IsZoomed(old);
  // Set before the messages and SetFocus, so that a nested Activate for the same child, for
  // instance from WM_SETFOCUS, takes the early return instead of recursing.
  c->active = child;
  if (old != nullptr && IsWindow(old)) {
    SendMessageA(old, WM_NCACTIVATE, FALSE, 0);
    SendMessageA(old, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old), reinterpret_cast<LPARAM>(child));
  }
  // The handlers just called may have destroyed the new child or activated another one; then the
  // rest must not run for it.
  if (child != nullptr && IsWindow(child) && c->active == child) {
    // The maximised state moves along with activation: the new child takes it over and the old one
    // is restored.
    if (carryMaximized && !IsZoomed(child)) {
      ShowWindow(child, SW_SHOWMAXIMIZED);
      if (old != nullptr && IsWindow(old)) ShowWindow(old, SW_RESTORE);
    }
    SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SendMessageA(child, WM_NCACTIVATE, TRUE, 0);
    SendMessageA(child, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old), reinterpret_cast<LPARAM>(child));
    if (c->active == child && IsWindow(child) && TopLevelActive(c->hwnd)) SetFocus(child);
  }
  RefreshWindowMenu(c);
}

// The children in z-order (top first), visible ones only.
std::vector<HWND> ZOrder(const MdiClient* c) {
  std::vector<HWND> out;
  for (HWND h = GetWindow(c->hwnd, GW_CHILD); h != nullptr; h = GetWindow(h, GW_HWNDNEXT))
    if (IsOurChild(c, h) && IsWindowVisible(h)) out.push_back(h);
  return out;
}

// Steps through the visible children in z-order. With A, B, C from top to bottom, going on from A
// raises B and sinks A, giving B, C, A; the next step reaches C. Going back from B, C, A takes the
// bottom one, A, and gives A, B, C again.
void Next(MdiClient* c, HWND from, bool previous) {
  if (from == nullptr) from = c->active;
  std::vector<HWND> order = ZOrder(c);
  if (order.size() < 2 || from == nullptr) return;
  HWND target;
  if (previous) {
    target = order.back();
  } else {
    auto it = std::find(order.begin(), order.end(), from);
    // A starting window that is last, or hidden and so not in the order, leads to the top one.
    target = (it == order.end() || it + 1 == order.end()) ? order.front() : *(it + 1);
  }
  if (target == from) return;
  Activate(c, target);
  // The one left goes to the bottom, so that going on cycles through all of them.
  if (!previous && IsWindow(from))
    SetWindowPos(from, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// Hands activation on and forgets a child that is going.
void ChildGone(MdiClient* c, HWND child) {
  auto it = std::find(c->children.begin(), c->children.end(), child);
  // A child closed through WM_MDIDESTROY comes here twice, the second time from its own
  // WM_DESTROY. The second call finds nothing and ends here.
  if (it == c->children.end()) return;
  c->children.erase(it);
  if (c->closing) return;
  Renumber(c);
  if (c->active == child) {
    c->active = nullptr;
    HWND next = nullptr;
    for (HWND h : ZOrder(c))
      if (h != child) {
        next = h;
        break;
      }
    if (next != nullptr) {
      // Activate takes the window to deactivate from this field, though the child has already left
      // the list. Left null, the child would not be told.
      c->active = child;  // the one going hears that it is deactivated in favour of the next
      Activate(c, next);
    } else {
      SendMessageA(child, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child), 0);
    }
  }
  RefreshWindowMenu(c);
}

// Creates the child hidden, enters it in the list and only then shows and activates it, because
// Activate ignores windows that are not listed. Returns null when creation fails or the child is
// destroyed along the way.
HWND Create(MdiClient* c, const MDICREATESTRUCTA* mcs) {
  if (mcs == nullptr || c->closing) return nullptr;
  DWORD style = mcs->style | WS_CHILD;
  if (!(GetWindowLongA(c->hwnd, GWL_STYLE) & MDIS_ALLCHILDSTYLES))
    style |= WS_CLIPSIBLINGS | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
  bool visible = (style & WS_VISIBLE) != 0;
  // A new child also opens maximised when the active one is maximised, even if the caller did not
  // ask for it.
  bool maximize = (style & WS_MAXIMIZE) != 0 || (c->active != nullptr && IsZoomed(c->active));
  style &= ~static_cast<DWORD>(WS_VISIBLE | WS_MAXIMIZE);
  RECT rc;
  GetClientRect(c->hwnd, &rc);
  int x = mcs->x, y = mcs->y, cx = mcs->cx, cy = mcs->cy;
  int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
  // A default x sets y as well, whatever the caller gave for y. Slots run from 0 to 7 and then
  // start over, so the ninth child lands on the first one's place.
  if (x == CW_USEDEFAULT) {
    int slot = c->cascadeSlot++ % 8;
    x = y = slot * step;
  }
  // Three quarters of the client area, but at least 100 wide and 80 high: a client 800 wide gives
  // 600. Zero counts as default too.
  if (cx == CW_USEDEFAULT || cx == 0) cx = std::max<int>(100, (rc.right - rc.left) * 3 / 4);
  if (cy == CW_USEDEFAULT || cy == 0) cy = std::max<int>(80, (rc.bottom - rc.top) * 3 / 4);
  UINT id = c->idFirstChild + static_cast<UINT>(c->children.size());
  // The MDICREATESTRUCTA itself is the creation parameter, so the child finds it in lpCreateParams
  // of its CREATESTRUCT.
  HWND h = CreateWindowExA(WS_EX_MDICHILD, mcs->szClass, mcs->szTitle, style, x, y, cx, cy, c->hwnd,
                           reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), static_cast<HINSTANCE>(mcs->hOwner),
                           const_cast<MDICREATESTRUCTA*>(mcs));
  if (h == nullptr) return nullptr;
  if (!IsOurChild(c, h)) c->children.push_back(h);
  Renumber(c);
  if (maximize) {
    HWND old = c->active;
    ShowWindow(h, SW_SHOWMAXIMIZED);
    if (old != nullptr && old != h && IsWindow(old) && IsZoomed(old)) ShowWindow(old, SW_RESTORE);
  } else if (visible) {
    ShowWindow(h, SW_SHOW);
  }
  // Showing the window runs its handlers, which may already have destroyed it.
  if (!IsWindow(h)) return nullptr;
  if (visible || maximize) Activate(c, h);
  else RefreshWindowMenu(c);
  return IsWindow(h) ? h : nullptr;
}

// Lays out the visible children that are not minimised, either overlapping or as tiles. Maximised
// ones are restored first, so that the new positions apply to normal windows.
void Arrange(MdiClient* c, bool cascade, UINT how) {
  std::vector<HWND> kids;
  for (HWND h : ZOrder(c)) {
    if (IsIconic(h)) continue;
    if ((how & MDITILE_SKIPDISABLED) && !IsWindowEnabled(h)) continue;
    kids.push_back(h);
  }
  if (kids.empty()) return;
  for (HWND h : kids)
    if (IsZoomed(h)) ShowWindow(h, SW_RESTORE);
  RECT rc;
  GetClientRect(c->hwnd, &rc);
  int w = rc.right - rc.left, hgt = rc.bottom - rc.top;
  int n = static_cast<int>(kids.size());
  if (cascade) {
    int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
    // Each window is smaller by the total offset, so the last one ends at the client's edge. With
    // three windows and a step of 25, the offsets are 0, 25 and 50 and the width is w - 50, but
    // not below 100.
    int cw = std::max(100, w - step * (n - 1)), ch = std::max(80, hgt - step * (n - 1));
    // The bottom of the z-order goes first so the active one ends on top, last in the cascade.
    for (int i = 0; i < n; ++i) {
      HWND h = kids[static_cast<size_t>(n - 1 - i)];
      SetWindowPos(h, HWND_TOP, i * step, i * step, cw, ch, SWP_NOACTIVATE);
    }
    // The next child placed by default continues the cascade after the last one.
    c->cascadeSlot = n;
    return;
  }
  // Tiles: columns of rows (MDITILE_VERTICAL) or rows of columns (MDITILE_HORIZONTAL).
  int cols = 1;
  while (cols * cols < n) ++cols;
  // Five windows give cols 3 and rows 2. Vertically that is columns of 2, 2 and 1, the last window
  // taking the full height; horizontally the swap makes it rows of 2, 2 and 1, the last taking the
  // full width.
  int rows = (n + cols - 1) / cols;
  bool horizontal = (how & MDITILE_HORIZONTAL) != 0;
  if (horizontal) std::swap(cols, rows);
  for (int i = 0; i < n; ++i) {
    int col = horizontal ? i % cols : i / rows;
    int row = horizontal ? i / cols : i % rows;
    // The last column (or row) may hold fewer windows: they share its height (width).
    int inCol = horizontal ? rows : std::min(rows, n - col * rows);
    int inRow = horizontal ? std::min(cols, n - row * cols) : cols;
    // Multiplying before dividing makes neighbours share an edge, without gaps from rounding: a
    // width of 100 in three columns splits at 0, 33, 66 and 100.
    int x0 = horizontal ? w * col / inRow : w * col / cols;
    int x1 = horizontal ? w * (col + 1) / inRow : w * (col + 1) / cols;
    int y0 = horizontal ? hgt * row / rows : hgt * row / inCol;
    int y1 = horizontal ? hgt * (row + 1) / rows : hgt * (row + 1) / inCol;
    SetWindowPos(kids[static_cast<size_t>(i)], nullptr, x0, y0, x1 - x0, y1 - y0, SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

LRESULT CALLBACK MdiClientProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  MdiClient* c = ClientOf(hwnd);
  switch (msg) {
    case WM_NCCREATE: {
      auto* state = new MdiClient;
      state->hwnd = hwnd;
      auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
      if (cs != nullptr && cs->lpCreateParams != nullptr) {
        auto* ccs = static_cast<CLIENTCREATESTRUCT*>(cs->lpCreateParams);
        state->windowMenu = static_cast<HMENU>(ccs->hWindowMenu);
        state->idFirstChild = ccs->idFirstChild;
      }
      SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(state));
      return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    case WM_NCDESTROY:
      // Cleared before the delete, so that messages arriving later find no state and go to
      // DefWindowProcA.
      SetWindowLongPtrA(hwnd, 0, 0);
      delete c;
      return DefWindowProcA(hwnd, msg, wParam, lParam);
    default:
      break;
  }
  if (c == nullptr) return DefWindowProcA(hwnd, msg, wParam, lParam);
  switch (msg) {
    case WM_DESTROY:
      // The children go with the client: nothing is activated any more, the menu loses the list.
      c->closing = true;
      // A parent gets WM_DESTROY before its children do, so the flag is already set when each
      // child's WM_DESTROY reaches ChildGone.
      RefreshWindowMenu(c);
      return 0;
    case WM_MDICREATE:
      return reinterpret_cast<LRESULT>(Create(c, reinterpret_cast<const MDICREATESTRUCTA*>(lParam)));
    case WM_MDIDESTROY: {
      HWND child = reinterpret_cast<HWND>(wParam);
      if (!IsOurChild(c, child)) return 0;
      // Must precede DestroyWindow: the child still exists to hear of its deactivation, and the
      // next one is active before it goes.
      ChildGone(c, child);
      DestroyWindow(child);
      return 0;
    }
    case WM_MDIACTIVATE:
      // Sent to the client, wParam names the child to activate. Sent on to the children by
      // Activate, wParam is the one losing and lParam the one gaining activation.
      Activate(c, reinterpret_cast<HWND>(wParam));
      return 0;
    case WM_MDIGETACTIVE:
      if (lParam != 0) *reinterpret_cast<BOOL*>(lParam) = c->active != nullptr && IsZoomed(c->active);
      return reinterpret_cast<LRESULT>(c->active);
    case WM_MDINEXT:
      Next(c, reinterpret_cast<HWND>(wParam), lParam != 0);
      return 0;
    case WM_MDIMAXIMIZE: {
      HWND child = reinterpret_cast<HWND>(wParam);
      if (IsOurChild(c, child)) ShowWindow(child, SW_SHOWMAXIMIZED);
      return 0;
    }
    case WM_MDIRESTORE: {
      HWND child = reinterpret_cast<HWND>(wParam);
      if (IsOurChild(c, child)) ShowWindow(child, SW_RESTORE);
      return 0;
    }
    case WM_MDICASCADE:
      Arrange(c, true, static_cast<UINT>(wParam));
      return TRUE;
    case WM_MDITILE:
      Arrange(c, false, static_cast<UINT>(wParam));
      return TRUE;
    case WM_MDIICONARRANGE:
      return 0;
    case WM_MDISETMENU: {
      HWND frame = GetParent(hwnd);
      // Read before SetMenu replaces it, as the previous frame menu is the return value.
      HMENU old = frame != nullptr ? GetMenu(frame) : nullptr;
      if (lParam != 0 && reinterpret_cast<HMENU>(lParam) != c->windowMenu) {
        bool wasClosing = c->closing;
        // Borrows the closing flag to make RefreshWindowMenu strip the old menu without refilling
        // it. The old value must come back before the final refresh, or the new menu would stay
        // empty.
        c->closing = true;
        RefreshWindowMenu(c);  // the old menu loses the list
        c->closing = wasClosing;
        c->windowMenu = reinterpret_cast<HMENU>(lParam);
      }
      if (wParam != 0 && frame != nullptr) SetMenu(frame, reinterpret_cast<HMENU>(wParam));
      RefreshWindowMenu(c);
      return reinterpret_cast<LRESULT>(old);
    }
    case WM_MDIREFRESHMENU:
      RefreshWindowMenu(c);
      return reinterpret_cast<LRESULT>(GetMenu(GetParent(hwnd)));
    case WM_SETFOCUS:
      // Passes the focus on to the active child; the frame hands it to the client in the same way.
      if (c->active != nullptr && IsWindow(c->active)) SetFocus(c->active);
      return 0;
    case WM_SIZE: {
      // Maximised children follow the client's size.
      RECT rc;
      GetClientRect(hwnd, &rc);
      for (HWND h : c->children)
        if (IsZoomed(h)) SetWindowPos(h, nullptr, 0, 0, rc.right, rc.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
      return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    default:
      return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

namespace user {

void RegisterMdiClientClass() {
  // The class must be registered a single time, even when several threads get here together.
  static std::once_flag once;
  std::call_once(once, [] {
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = MdiClientProc;
    // Room for the MdiClient pointer that ClientOf reads at offset 0.
    wc.cbWndExtra = sizeof(void*);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    // A system colour is given as its index plus one, which keeps index 0 apart from a null brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_APPWORKSPACE + 1));
    wc.lpszClassName = "MDICLIENT";
    UserRegisterSystemClass(&wc);
  });
}

}  // namespace user

// Default processing for the frame: picks from the window list, sizing of the client and handing
// over the focus. Other messages go to DefWindowProcA.
LRESULT DefFrameProcA(HWND hWnd, HWND hWndMDIClient, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  MdiClient* c = ClientOf(hWndMDIClient);
  switch (uMsg) {
    case WM_COMMAND:
      // Both zero means a menu item, not an accelerator or a control's notification.
      if (c != nullptr && HIWORD(wParam) == 0 && lParam == 0) {
        UINT id = LOWORD(wParam);
        // With idFirstChild 1000 and three children, 1000 to 1002 are taken here. A frame command
        // in that range would activate a child instead.
        if (id >= c->idFirstChild && id < c->idFirstChild + c->children.size()) {
          Activate(c, c->children[id - c->idFirstChild]);
          return 0;
        }
      }
      break;
    case WM_SIZE:
      if (hWndMDIClient != nullptr && IsWindow(hWndMDIClient))
        MoveWindow(hWndMDIClient, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
      return 0;
    case WM_SETFOCUS:
      if (hWndMDIClient != nullptr && IsWindow(hWndMDIClient)) {
        SetFocus(hWndMDIClient);
        return 0;
      }
      break;
    default:
      break;
  }
  return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

// Default processing for a child, which keeps the client's list, active child and menu in step. A
// window whose parent is no MDI client gets plain DefWindowProcA.
LRESULT DefMDIChildProcA(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  MdiClient* c = ClientOfChild(hWnd);
  if (c == nullptr) return DefWindowProcA(hWnd, uMsg, wParam, lParam);
  switch (uMsg) {
    case WM_MOUSEACTIVATE: {
      // The default answer comes first, since a result that forbids activation must leave the
      // active child as it is.
      LRESULT r = DefWindowProcA(hWnd, uMsg, wParam, lParam);
      if (c->active != hWnd && r != MA_NOACTIVATE && r != MA_NOACTIVATEANDEAT) Activate(c, hWnd);
      return r;
    }
    case WM_CHILDACTIVATE:
      Activate(c, hWnd);
      return 0;
    case WM_SETFOCUS:
      if (c->active != hWnd) Activate(c, hWnd);
      return DefWindowProcA(hWnd, uMsg, wParam, lParam);
    case WM_CLOSE:
      // Closing goes through the client, so that activation moves on before the window is
      // destroyed.
      SendMessageA(c->hwnd, WM_MDIDESTROY, reinterpret_cast<WPARAM>(hWnd), 0);
      return 0;
    case WM_DESTROY:
      // Catches a child destroyed directly, without WM_MDIDESTROY.
      ChildGone(c, hWnd);
      return DefWindowProcA(hWnd, uMsg, wParam, lParam);
    case WM_SETTEXT: {
      // The title must be stored first, as the refresh reads it back with GetWindowTextA.
      LRESULT r = DefWindowProcA(hWnd, uMsg, wParam, lParam);
      RefreshWindowMenu(c);
      return r;
    }
    case WM_SYSCOMMAND:
      // The system uses the low four bits of wParam itself, so they are masked off: 0xF063 still
      // matches SC_CLOSE, 0xF060.
      switch (wParam & 0xFFF0) {
        case SC_NEXTWINDOW:
          Next(c, hWnd, false);
          return 0;
        case SC_PREVWINDOW:
          Next(c, hWnd, true);
          return 0;
        case SC_CLOSE:
          SendMessageA(hWnd, WM_CLOSE, 0, 0);
          return 0;
        default:
          break;
      }
      break;
    default:
      break;
  }
  return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

// Belongs in the message loop before TranslateMessage and DispatchMessage. TRUE means the key was
// used and the message must not be dispatched as well.
BOOL TranslateMDISysAccel(HWND hWndClient, LPMSG lpMsg) {
  MdiClient* c = ClientOf(hWndClient);
  if (c == nullptr || lpMsg == nullptr || (lpMsg->message != WM_KEYDOWN && lpMsg->message != WM_SYSKEYDOWN))
    return FALSE;
  // A negative key state means the key is down, so this asks for Ctrl held and Alt not held.
  if (GetKeyState(VK_CONTROL) >= 0 || GetKeyState(VK_MENU) < 0) return FALSE;
  HWND active = c->active;
  if (active == nullptr || !IsWindow(active) || !IsWindowEnabled(active)) return FALSE;
  UINT cmd;
  switch (lpMsg->wParam) {
    case VK_F4:
      cmd = SC_CLOSE;
      break;
    case VK_F6:
    case VK_TAB:
      cmd = GetKeyState(VK_SHIFT) < 0 ? SC_PREVWINDOW : SC_NEXTWINDOW;
      break;
    default:
      return FALSE;
  }
  // Sent to the child as a system command, so its own window procedure sees it before
  // DefMDIChildProcA acts on it.
  SendMessageA(active, WM_SYSCOMMAND, cmd, static_cast<LPARAM>(lpMsg->wParam));
  return TRUE;
}
