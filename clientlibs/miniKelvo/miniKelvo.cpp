#include "clientlibs/miniKelvo/miniKelvo.h"

#include <pugixml.hpp>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>
#include <system_error>

#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/goxStock/CStockkeyPoolMgr.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "platform/user/input.h"
#include "platform/user/message.h"
#include "platform/user/monitor.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "platform/win32/atomicfile.h"
#include "platform/win32/pathmap.h"
#include "platform/win32/resstrings.h"

namespace {

constexpr UINT kHotKeyMessage = WM_APP + 101;
constexpr UINT kIdsRestore = 47810;
constexpr int kIdRestoreButton = 1;
constexpr UINT_PTR kClockTimer = 1;
constexpr int kWidth = 240, kHeight = 96;
// The quote rows: at most this many, below the time.
constexpr int kMaxRows = 6, kRowHeight = 18, kRowsTop = 30;
constexpr long kNoValue = INT32_MIN;  // the quote library's empty marker

// The first symbols of the user's default list (section headers, which hold ":", skipped).
std::vector<std::string> UserSymbols(const CGoxSymbolListMgr* lists, CString* listId) {
  std::vector<std::string> out;
  listId->Empty();
  if (!lists) return out;
  int index = lists->GetDefaultListIdx();
  if (index < 0) index = 0;
  GoxSymbolListInfo info = {};
  if (!lists->GetGoxSymbolListInfo(index, &info, 1)) return out;
  *listId = info.szID;
  CStringArray entries;
  lists->GetSymbolListIDs(1, info.szID, nullptr, &entries);
  for (INT_PTR i = 0; i < entries.GetSize() && static_cast<int>(out.size()) < kMaxRows; ++i) {
    const std::string e = static_cast<LPCSTR>(entries[i]);
    if (!e.empty() && e.find(':') == std::string::npos) out.push_back(e);
  }
  return out;
}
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

// The whole document replaces the file at once (AtomicWriteFile).
bool Save(const pugi::xml_document& doc, const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  pugi::xml_document out;
  pugi::xml_node decl = out.append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "big5";
  out.append_copy(doc.child("MiniMode"));
  std::ostringstream text;
  out.save(text, "  ", pugi::format_default | pugi::format_no_declaration);
  return AtomicWriteFile(path, text.str(), 0644) == 0;
}

pugi::xml_node HotKeyNode(pugi::xml_node root, int index) {
  for (pugi::xml_node n : root.children("HotKey"))
    if (n.attribute("Index").as_int(-1) == index) return n;
  return {};
}

class CMiniWindow : public IMiniWindow {
 public:
  explicit CMiniWindow(const mInitParameter& p) : m_param(p) { m_pool.Init("miniKelvo"); }

  BOOL Create() {
    LoadQuotes();
    WNDCLASSA wc = {};
    wc.lpfnWndProc = &CMiniWindow::Proc;
    wc.lpszClassName = kClass;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    WNDCLASSA known = {};
    if (!::GetClassInfoA(nullptr, kClass, &known) && !::RegisterClassA(&wc)) return FALSE;
    POINT at = Place();
    m_hWnd = ::CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kClass, m_param.szTitle,
                               WS_POPUP | WS_CAPTION | WS_SYSMENU, at.x, at.y, kWidth, Height(), nullptr, nullptr,
                               nullptr, this);
    if (!m_hWnd) return FALSE;
    std::string_view restore;
    const std::string text = FindResourceString(kIdsRestore, &restore) ? std::string(restore) : std::string("Normal");
    ::CreateWindowExA(0, "BUTTON", text.c_str(), WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 0, 0, 76, 24, m_hWnd,
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(kIdRestoreButton)), nullptr, nullptr);
    PlaceButton();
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
    LoadQuotes();
    if (m_hWnd) {
      ::SetWindowTextA(m_hWnd, m_param.szTitle);
      ::SetWindowPos(m_hWnd, nullptr, 0, 0, kWidth, Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      PlaceButton();
      ::InvalidateRect(m_hWnd, nullptr, TRUE);
    }
    return TRUE;
  }
  BOOL PreTranslateMessage(MSG*) override { return FALSE; }
  void CloseCompanionView(BOOL) override {}
  std::string GetQuoteRowText(int nRow) override {
    if (nRow < 0 || nRow >= static_cast<int>(m_symbols.size())) return std::string();
    const Row r = RowOf(static_cast<size_t>(nRow));
    return r.name + "\t" + r.price + "\t" + r.change;
  }
  std::string GetClockText() override { return ClockText(); }
  void OnPopupMouseOver(BOOL bOver) override { m_popup.over = bOver; }
  void OnPopupAlpha(int nAlpha) override { m_popup.alpha = nAlpha; }
  void OnPopupFadeStep(int nStep) override { m_popup.step = nStep; }
  void OnPopupPlacing(int) override { m_popup.reset = FALSE; }
  BOOL ShouldResetPopup() override { return m_popup.reset; }
  BOOL GetCurrentList(CListID* pList) override {
    if (!pList || m_listId.IsEmpty()) return FALSE;
    pList->SetData(LISTID_USER, m_listId, FALSE);
    return TRUE;
  }
  std::string ClockText() const {
    char now[16] = {};
    const time_t t = time(nullptr) + m_serverOffset;
    struct tm lt = {};
    localtime_r(&t, &lt);
    strftime(now, sizeof now, "%H:%M:%S", &lt);
    return now;
  }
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

  struct Row {
    std::string name, price, change;
    long changeValue = kNoValue;
  };

  // A date or time that names no moment (month 13, 25:00) leaves the clock as it was.
  void SetServerTime(int date, int hhmmss) {
    struct tm st = {};
    st.tm_year = date / 10000 - 1900;
    st.tm_mon = date / 100 % 100 - 1;
    st.tm_mday = date % 100;
    st.tm_hour = hhmmss / 10000;
    st.tm_min = hhmmss / 100 % 100;
    st.tm_sec = hhmmss % 100;
    st.tm_isdst = -1;
    if (date < 19700101 || st.tm_mon < 0 || st.tm_mon > 11 || st.tm_mday < 1 || st.tm_mday > 31 || hhmmss < 0 ||
        st.tm_hour > 23 || st.tm_min > 59 || st.tm_sec > 59)
      return;
    const time_t server = mktime(&st);
    if (server == static_cast<time_t>(-1)) return;
    m_serverOffset = server - time(nullptr);
    if (m_hWnd) {
      RECT clock = {0, 0, kWidth, kRowsTop};
      ::InvalidateRect(m_hWnd, &clock, TRUE);
    }
  }

  // The rows' symbols, subscribed at the quote library through the window's own pool.
  void LoadQuotes() {
    if (m_list) m_pool.RemoveQuoteListWithData(m_list);
    m_list = 0;
    m_symbols = UserSymbols(static_cast<const CGoxSymbolListMgr*>(m_param.pListMgr), &m_listId);
    std::string csv;
    for (const std::string& s : m_symbols) csv += (csv.empty() ? "" : ",") + s;
    if (!csv.empty()) m_list = m_pool.AddQuoteListWithData(csv.c_str(), 1, 0, 1);
  }

  int Height() const { return kHeight + static_cast<int>(m_symbols.size()) * kRowHeight; }

  void PlaceButton() const {
    RECT rc;
    if (!m_hWnd || !::GetClientRect(m_hWnd, &rc)) return;
    if (HWND button = ::GetDlgItem(m_hWnd, kIdRestoreButton))
      ::MoveWindow(button, rc.right - 84, rc.bottom - 30, 76, 24, TRUE);
  }

  // A symbol the quote library does not know shows its id and no values.
  Row RowOf(size_t i) const {
    Row r;
    r.name = m_symbols[i];
    r.price = r.change = "--";
    CStockKey* key = m_pool.GetPoolStockKey(m_symbols[i].c_str());
    if (!key) return r;
    CString text;
    if (key->GetName(text) && !text.IsEmpty()) r.name = static_cast<LPCSTR>(text);
    key->GetFieldString(SF_PRICE, text);
    r.price = static_cast<LPCSTR>(text);
    r.changeValue = key->GetFieldString(SF_CHANGE, text, 1);
    r.change = static_cast<LPCSTR>(text);
    return r;
  }

  void PaintRows(HDC dc) const {
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    const COLORREF normal = ::GetTextColor(dc);
    for (size_t i = 0; i < m_symbols.size(); ++i) {
      const Row r = RowOf(i);
      const int top = kRowsTop + static_cast<int>(i) * kRowHeight;
      RECT name = {8, top, 104, top + kRowHeight}, price = {104, top, 164, top + kRowHeight},
           change = {164, top, rc.right - 8, top + kRowHeight};
      ::SetTextColor(dc, normal);
      ::DrawTextA(dc, r.name.c_str(), -1, &name, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
      // Up red, down green, as the market shows them.
      const COLORREF tone = r.changeValue == kNoValue || r.changeValue == 0 ? normal
                            : r.changeValue > 0                           ? RGB(204, 0, 0)
                                                                          : RGB(0, 128, 0);
      ::SetTextColor(dc, tone);
      ::DrawTextA(dc, r.price.c_str(), -1, &price, DT_RIGHT | DT_SINGLELINE | DT_VCENTER);
      ::DrawTextA(dc, r.change.c_str(), -1, &change, DT_RIGHT | DT_SINGLELINE | DT_VCENTER);
    }
    ::SetTextColor(dc, normal);
  }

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

  // A click on a quote row asks the first main frame for the row's symbol popup, beside the
  // window at the row's height.
  void AskForSymbolPopup(int y) const {
    if (y < kRowsTop) return;
    const size_t row = static_cast<size_t>((y - kRowsTop) / kRowHeight);
    if (row >= m_symbols.size() || !m_param.hMainFrame || !::IsWindow(m_param.hMainFrame)) return;
    RECT rc;
    if (!::GetWindowRect(m_hWnd, &rc)) return;
    mSymbolPopupCommand c;
    c.nCommand = 2;
    mSetParameterText(c.szSymbol, m_symbols[row].c_str());
    c.x = rc.right + 4;
    c.y = rc.top + kRowsTop + static_cast<int>(row) * kRowHeight;
    c.nFadeLimit = 6;
    ::SendMessageA(m_param.hMainFrame, mOwnerCommandMessage, mSymbolPopupAction, reinterpret_cast<LPARAM>(&c));
  }

  void Paint(HDC dc) const {
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    rc.left += 8;
    rc.top += 8;
    rc.bottom = rc.top + 20;
    const std::string now = ClockText();
    ::SetBkMode(dc, TRANSPARENT);
    ::DrawTextA(dc, now.c_str(), -1, &rc, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
    PaintRows(dc);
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
        case WM_MOVE:
          // Made and then moved: the popup follows the window to its new place.
          if (self->m_hWnd == h) self->m_popup.reset = TRUE;
          break;
        case WM_LBUTTONUP:
          self->AskForSymbolPopup(static_cast<short>(HIWORD(l)));
          return 0;
        case WM_TIMER:
          if (w == kClockTimer) ::InvalidateRect(h, nullptr, TRUE);
          return 0;
        case mServerTimeMessage:
          self->SetServerTime(static_cast<int>(w), static_cast<int>(l));
          return 0;
        case WM_HALP_DATANOTIFY:
          // A notification of a row's symbol repaints the rows.
          if (self->m_pool.DoHalpSDataNotify(w, l)) {
            RECT rows = {0, kRowsTop, kWidth, kRowsTop + static_cast<int>(self->m_symbols.size()) * kRowHeight};
            ::InvalidateRect(h, &rows, TRUE);
          }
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
  CStockkeyPoolMgr m_pool;
  int m_list = 0;
  std::vector<std::string> m_symbols;
  CString m_listId;  // the user list the rows come from
  // What the popup last told: the mouse over it, its alpha and fade step; and whether the window
  // moved since the popup was placed beside it.
  struct PopupState {
    BOOL over = FALSE;
    int alpha = 255;
    int step = 0;
    BOOL reset = FALSE;
  } m_popup;
  time_t m_serverOffset = 0;  // the server's clock less the machine's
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
