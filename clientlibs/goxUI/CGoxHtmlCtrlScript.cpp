// The HTML control's pages with scripts: the web engine's view, painted into the control, fed
// the control's mouse and keys, its script calls answered by the external object.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

#include "clientlibs/goxUI/CGoxHtmlCtrl.h"
#include "clientlibs/goxUI/CGoxHtmlCtrlScript.h"
#include "clientlibs/goxUI/CHtmlExternal.h"
#include "platform/win32/codepage.h"

namespace {

constexpr UINT_PTR kPumpTimer = 0x3B3;
// The engine's work is run from the window's message loop this often while a page is shown.
constexpr UINT kPumpMs = 10;

std::string U8(LPCSTR acp) { return acp ? AcpToUtf8(acp) : std::string(); }
CString Acp(const std::string& utf8) { return CString(Utf8ToAcp(utf8).c_str()); }

// "Name: value" lines ending in CR LF (or LF).
std::vector<webengine::Header> ParseHeaders(const std::string& text) {
  std::vector<webengine::Header> out;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t colon = line.find(':');
    if (colon != std::string::npos && colon > 0) {
      std::string value = line.substr(colon + 1);
      value.erase(0, value.find_first_not_of(" \t"));
      out.push_back({line.substr(0, colon), value});
    }
    pos = end + 1;
  }
  return out;
}

// The X key symbol of a key that types no text (the text keys come as WM_CHAR).
unsigned KeysymOfVk(UINT vk) {
  switch (vk) {
    case VK_BACK: return 0xFF08;
    case VK_TAB: return 0xFF09;
    case VK_RETURN: return 0xFF0D;
    case VK_ESCAPE: return 0xFF1B;
    case VK_DELETE: return 0xFFFF;
    case VK_HOME: return 0xFF50;
    case VK_LEFT: return 0xFF51;
    case VK_UP: return 0xFF52;
    case VK_RIGHT: return 0xFF53;
    case VK_DOWN: return 0xFF54;
    case VK_PRIOR: return 0xFF55;
    case VK_NEXT: return 0xFF56;
    case VK_END: return 0xFF57;
    case VK_INSERT: return 0xFF63;
    case VK_F5: return 0xFFC2;
    default: return 0;
  }
}

unsigned Mods() {
  return ((::GetKeyState(VK_SHIFT) < 0) ? 1u : 0u) | ((::GetKeyState(VK_CONTROL) < 0) ? 2u : 0u) |
         ((::GetKeyState(VK_MENU) < 0) ? 4u : 0u);
}

}  // namespace

BOOL CGoxHtmlCtrl::EnableScript(CString* pWhy) {
  std::string why;
  if (!webengine::Available(&why)) {
    if (pWhy) *pWhy = why.c_str();
    return FALSE;
  }
  m_bScript = TRUE;
  return TRUE;
}

BOOL CGoxHtmlCtrl::CreateScriptView() {
  m_script = std::make_unique<Script>();
  return TRUE;
}

void CGoxHtmlCtrl::ApplyScriptSelection() {
  if (!m_script || !m_script->view) return;
  // A style of the control's own over the page: nothing in it can be selected; with the switch
  // on again the style goes.
  m_script->view->RunScript(m_bSelection
                                ? "(function(){var s=document.getElementById('__goxNoSelect');if(s)s.remove();})();"
                                : "(function(){if(document.getElementById('__goxNoSelect'))return;"
                                  "var s=document.createElement('style');s.id='__goxNoSelect';"
                                  "s.textContent='*{-webkit-user-select:none!important;user-select:none!important}';"
                                  "(document.head||document.documentElement).appendChild(s);"
                                  "if(window.getSelection)window.getSelection().removeAllRanges();})();");
}

// The engine's view (and its web process) is made with the first page the control shows.
BOOL CGoxHtmlCtrl::EnsureScriptView() {
  if (m_script->view) return TRUE;
  CRect rc;
  GetClientRect(&rc);
  webengine::View::Events ev;
  ev.frame = [this] { Invalidate(FALSE); };
  ev.loaded = [this](const std::string& url) {
    m_script->complete = true;
    ApplyScriptSelection();
    m_strLocation = Acp(url);
    if (m_pExternal) m_pExternal->OnDocumentComplete(Acp(url));
    // Posted, not called: the engine is in the middle of its own dispatch here, and an answer
    // the owner would wait for (a script's) could not come until it returns.
    if (m_hCompleteNotify && ::IsWindow(m_hCompleteNotify)) ::PostMessage(m_hCompleteNotify, m_nCompleteMsg, 0, 0);
  };
  ev.titleChanged = [this](const std::string& url, const std::string& title) {
    m_strLocation = Acp(url);
    FireBrowserEvent(kEventTitleChange, Acp(title));
    if (m_pExternal) m_pExternal->OnPageTitleChange(Acp(url), Acp(title));
  };
  ev.beforeNavigate = [this](const std::string& url, bool topLevel) {
    const CString acp = Acp(url);
    if (topLevel && !OnBeforeNavigate(acp)) return false;
    BOOL cancel = FALSE;
    if (m_pExternal) m_pExternal->OnBeforeNavigate(acp, 0, topLevel ? "" : "_frame", "", "", &cancel);
    if (!cancel && topLevel) m_script->complete = false;
    return !cancel;
  };
  ev.hostCall = [this](const std::string& name, const std::vector<std::string>& args) {
    if (!m_pExternal) return std::string();
    std::vector<CString> acp;
    acp.reserve(args.size());
    for (const std::string& a : args) acp.push_back(Acp(a));
    return U8(DispatchHtmlExternal(*m_pExternal, Acp(name), acp));
  };
  ev.refused = [this](const std::string& url, const std::string& name) {
    if (m_pExternal) m_pExternal->OnRefusedCall(Acp(url), Acp(name));
  };
  m_script->view = webengine::View::Create(std::max(1, rc.Width()), std::max(1, rc.Height()), std::move(ev));
  if (!m_script->view) return FALSE;
  m_script->view->SetTrustedHosts(m_script->trusted);
  SetTimer(kPumpTimer, kPumpMs, nullptr);
  return TRUE;
}

void CGoxHtmlCtrl::SetTrustedHosts(const std::vector<CString>& hosts) {
  if (!m_script) return;
  m_script->trusted.clear();
  for (const CString& h : hosts) {
    std::string host = U8(h);
    std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    m_script->trusted.push_back(host);
  }
  if (m_script->view) m_script->view->SetTrustedHosts(m_script->trusted);
}

BOOL CGoxHtmlCtrl::IsTrustedUrl(LPCSTR szUrl) const {
  if (!m_script) return FALSE;
  const std::string host = webengine::HostOfUrl(U8(szUrl));
  return !host.empty() && std::find(m_script->trusted.begin(), m_script->trusted.end(), host) != m_script->trusted.end();
}

void CGoxHtmlCtrl::SetCookie(LPCSTR szUrl, LPCSTR szName, LPCSTR szValue) {
  if (!m_script || !szName || !*szName) return;
  const std::string host = webengine::HostOfUrl(U8(szUrl));
  if (host.empty()) return;
  auto& list = m_script->cookies[host];
  const std::string name = U8(szName), value = U8(szValue);
  auto it = std::find_if(list.begin(), list.end(), [&](const webengine::Cookie& c) { return c.name == name; });
  if (it != list.end()) it->value = value;
  else list.push_back({name, value});
}

void CGoxHtmlCtrl::SetStandingHeaders(LPCSTR szHeaders) {
  if (m_script) m_script->standing = ParseHeaders(U8(szHeaders));
}

BOOL CGoxHtmlCtrl::FireEvent(LPCSTR szName, const std::vector<CString>& args) {
  if (!m_script || !m_script->view || !szName || !*szName) return FALSE;
  std::vector<std::string> u8;
  for (const CString& a : args) u8.push_back(U8(a));
  m_script->view->CallFunction(U8(szName), u8);
  return TRUE;
}

BOOL CGoxHtmlCtrl::RunScript(LPCSTR szScript, CString* pResult, int ms) {
  if (!m_script || !m_script->view || !szScript) return FALSE;
  // The answer may come after the control is gone (its window destroyed while waiting): it
  // then lands in a shared record only.
  struct Answer {
    bool done = false, ok = false;
    std::string text;
  };
  auto answer = std::make_shared<Answer>();
  m_script->view->RunScript(U8(szScript), [answer](bool ok, const std::string& text) { *answer = {true, ok, text}; });
  if (!webengine::PumpUntil([&] { return answer->done; }, ms) || !answer->ok) return FALSE;
  if (pResult) *pResult = Acp(answer->text);
  return TRUE;
}

BOOL CGoxHtmlCtrl::GetHtmlBody(CString& body) {
  if (!m_script) return FALSE;
  return RunScript("document.body ? document.body.innerHTML : ''", &body);
}

int CGoxHtmlCtrl::WaitForDocComplete(int ms) {
  if (!m_script || !m_script->view) return 0;
  return webengine::PumpUntil([this] { return m_script->complete && !m_script->view->IsLoading(); }, ms) ? 0 : 1;
}

void CGoxHtmlCtrl::Stop() {
  if (m_script) m_script->EndPost();
  if (m_script && m_script->view) m_script->view->Stop();
}

void CGoxHtmlCtrl::Refresh() {
  if (m_script && m_script->view) {
    m_script->complete = false;
    m_script->view->Reload();
  }
}

BOOL CGoxHtmlCtrl::IsLoading() const { return m_script && m_script->view && m_script->view->IsLoading(); }

namespace {

// A word of the page's text where the page lays it out: the rectangle in view pixels, the font's
// size in pixels, its weight and colour.
struct PrintedWord {
  double x = 0, y = 0, w = 0, h = 0, size = 16;
  int weight = 400;
  COLORREF color = 0;
  std::string text;  // UTF-8
};

// The page's words with their boxes: each run of non-blank characters of a shown text node, or
// each of its characters where the run wraps over lines (text without blanks, as Chinese is).
const char kCollectWords[] =
    "(function(){var out=[],root=document.body||document.documentElement;if(!root)return '';"
    "var skip={SCRIPT:1,STYLE:1,NOSCRIPT:1,TEMPLATE:1,TITLE:1};"
    "var tw=document.createTreeWalker(root,NodeFilter.SHOW_TEXT),r=document.createRange();"
    "function add(n,s,e,st){r.setStart(n,s);r.setEnd(n,e);var q=[].filter.call(r.getClientRects(),"
    "function(b){return b.width>0&&b.height>0;});if(q.length==0)return true;if(q.length>1)return false;var b=q[0];"
    "out.push([b.left,b.top,b.width,b.height,parseFloat(st.fontSize)||16,parseInt(st.fontWeight)||400,st.color,"
    "n.data.substring(s,e)].join('\\t'));return true;}"
    "for(var n=tw.nextNode();n&&out.length<20000;n=tw.nextNode()){var p=n.parentElement;if(!p||skip[p.tagName])continue;"
    "var st=getComputedStyle(p);if(st.visibility!='visible')continue;var t=n.data,re=/\\S+/g,m;"
    "while((m=re.exec(t))){if(add(n,m.index,m.index+m[0].length,st))continue;"
    "for(var i=m.index;i<m.index+m[0].length;){var c=t.codePointAt(i),l=c>0xffff?2:1;add(n,i,i+l,st);i+=l;}}}"
    "return out.join('\\n');})()";

// "rgb(r, g, b)" or "rgba(r, g, b, a)"; FALSE for a colour that does not show (alpha 0).
bool ParseCssColor(const std::string& css, COLORREF* out) {
  double v[4] = {0, 0, 0, 1};
  const size_t open = css.find('(');
  if (open == std::string::npos) return false;
  int n = 0;
  const char* p = css.c_str() + open + 1;
  while (n < 4 && *p) {
    char* end = nullptr;
    const double d = std::strtod(p, &end);
    if (end == p) break;
    v[n++] = d;
    p = end;
    while (*p == ',' || *p == ' ' || *p == '/') ++p;
  }
  if (n < 3 || v[3] <= 0) return false;
  auto byte = [](double d) { return static_cast<BYTE>(std::clamp(d, 0.0, 255.0)); };
  *out = RGB(byte(v[0]), byte(v[1]), byte(v[2]));
  return true;
}

std::vector<PrintedWord> ParseWords(const std::string& text, int width, int height) {
  std::vector<PrintedWord> out;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::vector<std::string> f;
    size_t a = pos;
    for (int i = 0; i < 7; ++i) {
      const size_t tab = text.find('\t', a);
      if (tab == std::string::npos || tab > end) break;
      f.push_back(text.substr(a, tab - a));
      a = tab + 1;
    }
    if (f.size() == 7 && a < end) {
      PrintedWord w;
      w.x = std::atof(f[0].c_str());
      w.y = std::atof(f[1].c_str());
      w.w = std::atof(f[2].c_str());
      w.h = std::atof(f[3].c_str());
      w.size = std::clamp(std::atof(f[4].c_str()), 1.0, 500.0);
      w.weight = std::clamp(std::atoi(f[5].c_str()), 100, 900);
      w.text = text.substr(a, end - a);
      // Only what the picture shows: a word wholly outside the view is not on the page either.
      if (ParseCssColor(f[6], &w.color) && w.x + w.w > 0 && w.y + w.h > 0 && w.x < width && w.y < height)
        out.push_back(std::move(w));
    }
    pos = end + 1;
  }
  return out;
}

// A word's box in whole pixels of the picture, within its cw x ch.
RECT WordBox(const PrintedWord& w, int cw, int ch) {
  RECT r;
  r.left = std::clamp(static_cast<int>(std::floor(w.x)), 0, cw);
  r.top = std::clamp(static_cast<int>(std::floor(w.y)), 0, ch);
  r.right = std::clamp(static_cast<int>(std::ceil(w.x + w.w)), 0, cw);
  r.bottom = std::clamp(static_cast<int>(std::ceil(w.y + w.h)), 0, ch);
  return r;
}

// The colour the picture shows most along the edge of a box: what lies under the word's
// letters, which the print covers before it draws them as text.
COLORREF ColourAround(const std::vector<uint32_t>& px, int stride, const RECT& box) {
  std::map<uint32_t, int> seen;
  auto take = [&](int x, int y) { ++seen[px[static_cast<size_t>(y) * static_cast<size_t>(stride) + static_cast<size_t>(x)] & 0xFFFFFF]; };
  for (int x = box.left; x < box.right; ++x) {
    take(x, box.top);
    take(x, box.bottom - 1);
  }
  for (int y = box.top; y < box.bottom; ++y) {
    take(box.left, y);
    take(box.right - 1, y);
  }
  uint32_t best = 0xFFFFFF;
  int most = 0;
  for (const auto& [c, n] : seen)
    if (n > most) {
      best = c;
      most = n;
    }
  return RGB((best >> 16) & 0xFF, (best >> 8) & 0xFF, best & 0xFF);
}

// Runs script in the page for its answer in UTF-8, waiting at most ms.
bool RunForText(webengine::View& view, const char* script, std::string* result, int ms) {
  struct Answer {
    bool done = false, ok = false;
    std::string text;
  };
  auto answer = std::make_shared<Answer>();
  view.RunScript(script, [answer](bool ok, const std::string& text) { *answer = {true, ok, text}; });
  if (!webengine::PumpUntil([&] { return answer->done; }, ms) || !answer->ok) return false;
  if (result) *result = answer->text;
  return true;
}

// Draws a word as text at the start of its box, in the font at the page's size in the view's
// pixels (the device's mapping scales it): each word where the page put it, so the printed lines
// break where the screen's do, and the letters of a word at the font's own advances.
void DrawPrintedWord(HDC dc, const PrintedWord& w, int nScale, const char* face) {
  HFONT font = ::CreateFontA(-static_cast<int>(w.size * nScale + 0.5), 0, 0, 0, w.weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face);
  if (font == nullptr) return;
  HGDIOBJ old = ::SelectObject(dc, font);
  const std::string acp = Utf8ToAcp(w.text);
  const int n = static_cast<int>(acp.size());
  TEXTMETRICA tm = {};
  ::GetTextMetricsA(dc, &tm);
  const int top = static_cast<int>(w.y * nScale + (w.h * nScale - tm.tmHeight) / 2 + 0.5);
  const int mode = ::SetBkMode(dc, TRANSPARENT);
  const COLORREF oldColor = ::SetTextColor(dc, w.color);
  const UINT align = ::SetTextAlign(dc, TA_LEFT | TA_TOP);
  ::ExtTextOutA(dc, static_cast<int>(w.x * nScale + 0.5), top, 0, nullptr, acp.c_str(), static_cast<UINT>(n), nullptr);
  ::SetTextAlign(dc, align);
  ::SetTextColor(dc, oldColor);
  ::SetBkMode(dc, mode);
  ::SelectObject(dc, old);
  ::DeleteObject(font);
}

}  // namespace

void CGoxHtmlCtrl::PrintScript(CDC& dc, const CRect& client, int nScale) {
  static const std::vector<uint32_t> none;
  webengine::View* view = m_script->view.get();
  const int w = view ? view->Width() : 0, h = view ? view->Height() : 0;
  CRect page(0, 0, client.Width() * nScale, client.Height() * nScale);
  HBRUSH white = ::CreateSolidBrush(RGB(255, 255, 255));
  ::FillRect(dc.m_hDC, &page, white);
  ::DeleteObject(white);
  if (view == nullptr || view->Pixels().empty() || w <= 0 || h <= 0) return;
  // A printer gets the page's text as text: its words and their boxes are read from the page and
  // drawn over its picture, each on its box filled with the colour around it in the picture. A
  // picture alone is for the other devices, and for a page that answers no script.
  std::vector<PrintedWord> words;
  if (dc.GetDeviceCaps(TECHNOLOGY) == DT_RASPRINTER) {
    std::string text;
    if (RunForText(*view, kCollectWords, &text, 3000)) words = ParseWords(text, w, h);
  }
  const std::vector<uint32_t>& px = view->Pixels();
  if (px.size() < static_cast<size_t>(w) * static_cast<size_t>(h)) return;
  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = -h;  // top-down rows, as the engine paints them
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  const int cw = std::min<int>(w, client.Width()), ch = std::min<int>(h, client.Height());
  ::StretchDIBits(dc.m_hDC, 0, 0, cw * nScale, ch * nScale, 0, 0, cw, ch, px.data(), &bi, DIB_RGB_COLORS, SRCCOPY);
  if (words.empty()) return;
  const std::string face = Utf8ToAcp("新細明體");
  const int saved = ::SaveDC(dc.m_hDC);
  ::IntersectClipRect(dc.m_hDC, 0, 0, cw * nScale, ch * nScale);
  for (const PrintedWord& word : words) {
    const RECT box = WordBox(word, cw, ch);
    if (box.right <= box.left || box.bottom <= box.top) continue;
    HBRUSH under = ::CreateSolidBrush(ColourAround(px, w, box));
    const RECT at{box.left * nScale, box.top * nScale, box.right * nScale, box.bottom * nScale};
    ::FillRect(dc.m_hDC, &at, under);
    ::DeleteObject(under);
    DrawPrintedWord(dc.m_hDC, word, nScale, face.c_str());
  }
  ::RestoreDC(dc.m_hDC, saved);
}

void CGoxHtmlCtrl::PaintScript(CDC& dc, const CRect& client) {
  static const std::vector<uint32_t> none;
  const std::vector<uint32_t>& px = m_script->view ? m_script->view->Pixels() : none;
  const int w = m_script->view ? m_script->view->Width() : 0, h = m_script->view ? m_script->view->Height() : 0;
  if (px.empty() || w <= 0 || h <= 0) {
    HBRUSH white = ::CreateSolidBrush(RGB(255, 255, 255));
    ::FillRect(dc.m_hDC, &client, white);
    ::DeleteObject(white);
    return;
  }
  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = -h;  // top-down rows, as the engine paints them
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  ::SetDIBitsToDevice(dc.m_hDC, 0, 0, static_cast<DWORD>(w), static_cast<DWORD>(h), 0, 0, 0, static_cast<UINT>(h),
                      px.data(), &bi, DIB_RGB_COLORS);
  // What the picture does not cover yet (the control grew) is the page's white.
  HBRUSH white = ::CreateSolidBrush(RGB(255, 255, 255));
  if (client.right > w) {
    CRect r(w, 0, client.right, client.bottom);
    ::FillRect(dc.m_hDC, &r, white);
  }
  if (client.bottom > h) {
    CRect r(0, h, std::min<int>(w, client.right), client.bottom);
    ::FillRect(dc.m_hDC, &r, white);
  }
  ::DeleteObject(white);
}

void CGoxHtmlCtrl::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kPumpTimer) {
    webengine::Pump();
    return;
  }
  CWnd::OnTimer(nIDEvent);
}

void CGoxHtmlCtrl::OnRButtonDown(UINT, CPoint point) {
  if (m_script && m_script->view) m_script->view->PointerButton(point.x, point.y, 2, true, Mods());
}

void CGoxHtmlCtrl::OnRButtonUp(UINT, CPoint point) {
  if (m_script && m_script->view) {
    m_script->view->PointerButton(point.x, point.y, 2, false, Mods());
    return;
  }
  // A link's menu is the parent's to choose while it handles the links.
  if (NoticeLinkMenu(point)) return;
  // The context menu is the parent's: the default sends it WM_CONTEXTMENU with this window.
  if (m_bContextMenu) Default();
}

void CGoxHtmlCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (m_bFilterKeyboard && nChar >= VK_F1 && nChar <= VK_F24) {
    if (CWnd* parent = GetParent()) parent->SendMessage(WM_KEYDOWN, nChar, MAKELPARAM(nRepCnt, nFlags));
    return;
  }
  if (m_bNoKeyDown) return;
  if (const unsigned sym = m_script && m_script->view ? KeysymOfVk(nChar) : 0) {
    m_script->view->Key(sym, true, Mods());
    return;
  }
  if (!m_script && (::GetKeyState(VK_CONTROL) & 0x8000) && (nChar == 'C' || nChar == 'A')) {
    if (nChar == 'C') Copy();
    else SelectAll();
    return;
  }
  CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CGoxHtmlCtrl::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (m_bNoKeyDown || (m_bFilterKeyboard && nChar >= VK_F1 && nChar <= VK_F24)) return;
  if (const unsigned sym = m_script && m_script->view ? KeysymOfVk(nChar) : 0) {
    m_script->view->Key(sym, false, Mods());
    return;
  }
  CWnd::OnKeyUp(nChar, nRepCnt, nFlags);
}

void CGoxHtmlCtrl::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (m_bNoKeyDown) return;
  // Control characters came as keys already.
  if (m_script && m_script->view && nChar >= 0x20 && nChar != 0x7F) {
    char acp[3] = {0, 0, 0};
    if (nChar > 0xFF) {
      acp[0] = static_cast<char>(nChar >> 8);
      acp[1] = static_cast<char>(nChar & 0xFF);
    } else {
      acp[0] = static_cast<char>(nChar);
    }
    const std::u16string u16 = AcpToUtf16(acp);
    std::u32string text(u16.begin(), u16.end());
    m_script->view->Text(text);
    return;
  }
  CWnd::OnChar(nChar, nRepCnt, nFlags);
}

void CGoxHtmlCtrl::OnSetFocus(CWnd* pOldWnd) {
  if (m_bNoFocus) {
    if (pOldWnd && pOldWnd->m_hWnd != m_hWnd && ::IsWindow(pOldWnd->m_hWnd)) ::SetFocus(pOldWnd->m_hWnd);
    return;
  }
  CWnd::OnSetFocus(pOldWnd);
  if (m_script && m_script->view) m_script->view->SetFocused(true);
}

void CGoxHtmlCtrl::OnKillFocus(CWnd* pNewWnd) {
  CWnd::OnKillFocus(pNewWnd);
  if (m_script && m_script->view) m_script->view->SetFocused(false);
}

UINT CGoxHtmlCtrl::OnGetDlgCode() { return m_script ? DLGC_WANTALLKEYS | DLGC_WANTCHARS : CWnd::OnGetDlgCode(); }

BOOL CGoxHtmlCtrl::UsesScriptView() {
  if (!m_script) return FALSE;
  if (EnsureScriptView()) return TRUE;
  // The engine cannot serve this control (another thread owns it): its pages show without
  // their scripts, as a script-free control's do.
  m_script.reset();
  m_bScript = FALSE;
  return FALSE;
}

BOOL CGoxHtmlCtrl::ScriptLoad(LPCSTR szUrl, LPCSTR szHtml, LPCSTR szBaseUrl, LPCSTR szHeaders) {
  m_script->EndPost();
  m_script->complete = false;
  if (szHtml) {
    const std::string base = U8(szBaseUrl);
    m_strLocation = base.empty() ? CString("about:blank") : CString(szBaseUrl);
    m_script->view->LoadHtml(U8(szHtml), base);
    return TRUE;
  }
  const std::string url = U8(szUrl);
  std::vector<webengine::Header> headers = m_script->standing;
  for (webengine::Header& h : ParseHeaders(U8(szHeaders))) {
    auto it = std::find_if(headers.begin(), headers.end(), [&](const webengine::Header& x) { return x.name == h.name; });
    if (it != headers.end()) it->value = h.value;
    else headers.push_back(h);
  }
  std::vector<webengine::Cookie> cookies;
  auto it = m_script->cookies.find(webengine::HostOfUrl(url));
  if (it != m_script->cookies.end()) cookies = it->second;
  m_strLocation = szUrl;
  m_script->view->LoadUrl(url, headers, cookies);
  return TRUE;
}

namespace {

std::string Base64(const std::string& bytes) {
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const unsigned b0 = static_cast<unsigned char>(bytes[i]);
    const unsigned b1 = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : 0;
    const unsigned b2 = i + 2 < bytes.size() ? static_cast<unsigned char>(bytes[i + 2]) : 0;
    const unsigned v = b0 << 16 | b1 << 8 | b2;
    out += kAlphabet[v >> 18 & 63];
    out += kAlphabet[v >> 12 & 63];
    out += i + 1 < bytes.size() ? kAlphabet[v >> 6 & 63] : '=';
    out += i + 2 < bytes.size() ? kAlphabet[v & 63] : '=';
  }
  return out;
}

// A script string that may stand inside a script element: no "</script>" can close it.
std::string ScriptText(const std::string& utf8) {
  std::string out;
  for (char c : webengine::ScriptString(utf8)) {
    if (c == '<') out += "\\x3c";
    else out += c;
  }
  return out;
}

bool SameName(const std::string& a, const char* b) {
  return std::equal(a.begin(), a.end(), b, b + std::strlen(b),
                    [](char x, char y) { return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y)); });
}

}  // namespace

// The engine's requests carry no body: a page of the address's own origin sends it with the
// page's fetch (its cookies go along and the answer's are kept, as for a form), then writes the
// answer, decoded by the charset it names, in its place.
BOOL CGoxHtmlCtrl::ScriptPost(LPCSTR szUrl, LPCSTR szHeaders, const std::string& body) {
  const std::string url = U8(szUrl);
  if (webengine::HostOfUrl(url).empty()) return FALSE;
  std::vector<webengine::Header> headers = m_script->standing;
  for (webengine::Header& h : ParseHeaders(U8(szHeaders))) {
    auto it = std::find_if(headers.begin(), headers.end(), [&](const webengine::Header& x) { return x.name == h.name; });
    if (it != headers.end()) it->value = h.value;
    else headers.push_back(h);
  }
  const bool trusted = m_script->view->IsTrustedUrl(url);
  std::string names = "[", values = "[";
  for (const webengine::Header& h : headers) {
    // A host the control does not trust gets what a form would send it: the content type.
    if (!trusted && !SameName(h.name, "Content-Type")) continue;
    names += (names.size() > 1 ? "," : "") + ScriptText(h.name);
    values += (values.size() > 1 ? "," : "") + ScriptText(h.value);
  }
  names += "]";
  values += "]";
  const std::string page =
      "<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body><script>(function(){"
      "var p=window.__goxPost={stopped:false};"
      "var s=atob(" + webengine::ScriptString(Base64(body)) + "),b=new Uint8Array(s.length);"
      "for(var i=0;i<s.length;++i)b[i]=s.charCodeAt(i);"
      "var n=" + names + ",v=" + values + ",h=new Headers();"
      "for(var j=0;j<n.length;++j){try{h.append(n[j],v[j]);}catch(e){}}"
      "fetch(" + ScriptText(url) + ",{method:'POST',headers:h,body:b,credentials:'same-origin'})"
      ".then(function(r){if(p.stopped)return;var t=r.headers.get('Content-Type')||'',m=/charset=([^;]+)/i.exec(t),u=r.url;"
      "return r.arrayBuffer().then(function(a){var d;try{d=new TextDecoder(m?m[1].trim():'utf-8');}"
      "catch(e){d=new TextDecoder('utf-8');}if(p.stopped)return;var x=d.decode(a);"
      "try{if(u&&u!=location.href)history.replaceState(null,'',u);}catch(e){}"
      "document.open();document.write(x);document.close();});})"
      ".catch(function(){document.title='';});"
      "})();</script></body></html>";
  m_script->EndPost();
  m_script->complete = false;
  m_strLocation = szUrl;
  m_script->view->LoadHtml(page, url);
  m_script->posting = true;
  return TRUE;
}

CString CGoxHtmlCtrl::ScriptTitle() const { return m_script->view ? Acp(m_script->view->Title()) : CString(); }

void CGoxHtmlCtrl::ScriptResize(int cx, int cy) {
  if (cx > 0 && cy > 0 && m_script->view) m_script->view->Resize(cx, cy);
}

void CGoxHtmlCtrl::ScriptMouse(UINT message, CPoint point, int delta) {
  if (!m_script->view) return;
  webengine::View& v = *m_script->view;
  switch (message) {
    case WM_MOUSEMOVE:
      v.PointerMove(point.x, point.y, Mods());
      break;
    case WM_LBUTTONDOWN:
      SetFocus();
      SetCapture();
      v.PointerButton(point.x, point.y, 1, true, Mods());
      break;
    case WM_LBUTTONUP:
      if (::GetCapture() == m_hWnd) ::ReleaseCapture();
      v.PointerButton(point.x, point.y, 1, false, Mods());
      break;
    case WM_MOUSEWHEEL:
      v.Scroll(point.x, point.y, delta);
      break;
    default:
      break;
  }
}
