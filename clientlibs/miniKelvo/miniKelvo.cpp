#include "clientlibs/miniKelvo/miniKelvo.h"

#include <pugixml.hpp>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "platform/user/input.h"
#include "platform/user/message.h"
#include "platform/user/monitor.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "platform/win32/pathmap.h"
#include "platform/win32/resstrings.h"

namespace {

constexpr UINT kHotKeyMessage = WM_APP + 101;
constexpr UINT kIdsRestore = 47810;
constexpr int kIdRestoreButton = 1;
constexpr UINT_PTR kClockTimer = 1;
constexpr int kWidth = 240, kHeight = 96;
constexpr char kClass[] = "miniKelvoWindow";

std::string PosixFile(LPCSTR szFile) { return szFile && *szFile ? PosixPathFromWin(szFile) : std::string(); }

bool ValidKey(int key) { return key >= 1 && key <= 254; }

// The file's document; an empty one with its root when the file is missing or does not parse.
pugi::xml_document Load(const std::string& path, bool* parsed) {
  pugi::xml_document doc;
  *parsed = !path.empty() && doc.load_file(path.c_str()) && doc.child("MiniMode");
  if (!*parsed) {
    doc.reset();
    doc.append_child("MiniMode");
  }
  return doc;
}

// The whole document into a temporary file beside the file, then renamed over it.
bool Save(const pugi::xml_document& doc, const std::string& path) {
  std::error_code ec;
  const std::filesystem::path target(path);
  std::filesystem::create_directories(target.parent_path(), ec);
  const std::string tmp = path + ".tmp";
  {
    pugi::xml_document out;
    pugi::xml_node decl = out.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "big5";
    out.append_copy(doc.child("MiniMode"));
    if (!out.save_file(tmp.c_str(), "  ", pugi::format_default | pugi::format_no_declaration)) {
      std::filesystem::remove(tmp, ec);
      return false;
    }
  }
  std::filesystem::rename(tmp, target, ec);
  if (ec) std::filesystem::remove(tmp, ec);
  return !ec;
}

pugi::xml_node HotKeyNode(pugi::xml_node root, int index) {
  for (pugi::xml_node n : root.children("HotKey"))
    if (n.attribute("Index").as_int(-1) == index) return n;
  return {};
}

class CMiniWindow : public IMiniWindow {
 public:
  explicit CMiniWindow(const mInitParameter& p) : m_param(p) {}

  BOOL Create() {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = &CMiniWindow::Proc;
    wc.lpszClassName = kClass;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    WNDCLASSA known = {};
    if (!::GetClassInfoA(nullptr, kClass, &known) && !::RegisterClassA(&wc)) return FALSE;
    POINT at = Place();
    m_hWnd = ::CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kClass, m_param.szTitle,
                               WS_POPUP | WS_CAPTION | WS_SYSMENU, at.x, at.y, kWidth, kHeight, nullptr, nullptr,
                               nullptr, this);
    if (!m_hWnd) return FALSE;
    std::string_view restore;
    const std::string text = FindResourceString(kIdsRestore, &restore) ? std::string(restore) : std::string("Normal");
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    ::CreateWindowExA(0, "BUTTON", text.c_str(), WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, rc.right - 84, rc.bottom - 30,
                      76, 24, m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kIdRestoreButton)), nullptr, nullptr);
    ::SetTimer(m_hWnd, kClockTimer, 1000, nullptr);
    return TRUE;
  }

  HWND GetHwnd() override { return m_hWnd; }
  BOOL Show(BOOL bShow) override {
    if (!m_hWnd) return FALSE;
    ::ShowWindow(m_hWnd, bShow ? SW_SHOWNOACTIVATE : SW_HIDE);
    return TRUE;
  }
  BOOL ReInit(const mInitParameter* pParam) override {
    if (!pParam) return FALSE;
    m_param = *pParam;
    if (m_hWnd) ::SetWindowTextA(m_hWnd, m_param.szTitle);
    return TRUE;
  }
  BOOL PreTranslateMessage(MSG*) override { return FALSE; }
  void CloseCompanionView(BOOL) override {}
  void Release() override {
    if (m_hWnd) {
      KeepPlace();
      HWND h = m_hWnd;
      m_hWnd = nullptr;
      ::KillTimer(h, kClockTimer);
      ::SetWindowLongPtrA(h, GWLP_USERDATA, 0);
      ::DestroyWindow(h);
    }
    delete this;
  }

 private:
  ~CMiniWindow() override = default;

  // Where it stood last (when that is still on a monitor), else the primary work area's top right.
  POINT Place() const {
    bool parsed = false;
    pugi::xml_document doc = Load(PosixFile(m_param.szFile), &parsed);
    pugi::xml_node w = doc.child("MiniMode").child("Window");
    MONITORINFO mi = {};
    mi.cbSize = sizeof mi;
    if (w) {
      POINT pt = {w.attribute("Left").as_int(), w.attribute("Top").as_int()};
      if (::GetMonitorInfoA(::MonitorFromPoint(pt, MONITOR_DEFAULTTONULL), &mi)) return pt;
    }
    POINT origin = {0, 0};
    ::GetMonitorInfoA(::MonitorFromPoint(origin, MONITOR_DEFAULTTOPRIMARY), &mi);
    return POINT{mi.rcWork.right - kWidth - 16, mi.rcWork.top + 16};
  }

  void KeepPlace() const {
    const std::string path = PosixFile(m_param.szFile);
    RECT rc;
    if (path.empty() || !::GetWindowRect(m_hWnd, &rc)) return;
    bool parsed = false;
    pugi::xml_document doc = Load(path, &parsed);
    pugi::xml_node root = doc.child("MiniMode");
    pugi::xml_node w = root.child("Window");
    if (!w) w = root.append_child("Window");
    w.remove_attributes();
    w.append_attribute("Left") = static_cast<int>(rc.left);
    w.append_attribute("Top") = static_cast<int>(rc.top);
    Save(doc, path);
  }

  // Back to the normal view: the owner hears the first hot key, as if it had been pressed.
  void AskForNormalView() const {
    int key = 112;
    GetHotkey(0, &key, m_param.szFile, TRUE);
    if (m_param.hOwner && ::IsWindow(m_param.hOwner)) ::PostMessageA(m_param.hOwner, kHotKeyMessage, key, 0);
  }

  void Paint(HDC dc) const {
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    rc.left += 8;
    rc.top += 8;
    rc.bottom = rc.top + 20;
    char now[16] = {};
    time_t t = time(nullptr);
    struct tm lt = {};
    localtime_r(&t, &lt);
    strftime(now, sizeof now, "%H:%M:%S", &lt);
    ::SetBkMode(dc, TRANSPARENT);
    ::DrawTextA(dc, now, -1, &rc, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
  }

  static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_NCCREATE) {
      auto* cs = reinterpret_cast<CREATESTRUCTA*>(l);
      ::SetWindowLongPtrA(h, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
    }
    auto* self = reinterpret_cast<CMiniWindow*>(::GetWindowLongPtrA(h, GWLP_USERDATA));
    if (self) {
      switch (m) {
        case WM_COMMAND:
          if (LOWORD(w) == kIdRestoreButton) {
            self->AskForNormalView();
            return 0;
          }
          break;
        case WM_CLOSE:  // the session ends the window; closing it asks for the normal view
          self->AskForNormalView();
          return 0;
        case WM_TIMER:
          if (w == kClockTimer) ::InvalidateRect(h, nullptr, TRUE);
          return 0;
        case WM_PAINT: {
          PAINTSTRUCT ps;
          HDC dc = ::BeginPaint(h, &ps);
          self->Paint(dc);
          ::EndPaint(h, &ps);
          return 0;
        }
        default:
          break;
      }
    }
    return ::DefWindowProcA(h, m, w, l);
  }

  mInitParameter m_param;
  HWND m_hWnd = nullptr;
};

}  // namespace

void mSetParameterText(char (&field)[260], const char* text) {
  const size_t n = text ? std::min(std::strlen(text), sizeof field - 1) : 0;
  if (n) std::memcpy(field, text, n);
  field[n] = '\0';
}

IMiniWindow* mCreateMiniKelvo(const mInitParameter* pParam) {
  if (!pParam || !pParam->hOwner) return nullptr;
  auto* w = new CMiniWindow(*pParam);
  if (!w->Create()) {
    w->Release();
    return nullptr;
  }
  return w;
}

BOOL GetHotkey(int nIndex, int* pKey, LPCSTR szFile, BOOL) {
  if (!pKey || (nIndex != 0 && nIndex != 1)) return FALSE;
  bool parsed = false;
  pugi::xml_document doc = Load(PosixFile(szFile), &parsed);
  if (!parsed) return FALSE;
  pugi::xml_node n = HotKeyNode(doc.child("MiniMode"), nIndex);
  const int key = n ? n.attribute("Key").as_int(0) : 0;
  if (!ValidKey(key)) return FALSE;
  *pKey = key;
  return TRUE;
}

BOOL SetHotkey(int nIndex, int nKey, LPCSTR szFile, BOOL) {
  const std::string path = PosixFile(szFile);
  if ((nIndex != 0 && nIndex != 1) || !ValidKey(nKey) || path.empty()) return FALSE;
  bool parsed = false;
  pugi::xml_document doc = Load(path, &parsed);
  pugi::xml_node root = doc.child("MiniMode");
  pugi::xml_node n = HotKeyNode(root, nIndex);
  if (!n) {
    n = root.append_child("HotKey");
    n.append_attribute("Index") = nIndex;
  }
  n.remove_attribute("Key");
  n.append_attribute("Key") = nKey;
  return Save(doc, path) ? TRUE : FALSE;
}
