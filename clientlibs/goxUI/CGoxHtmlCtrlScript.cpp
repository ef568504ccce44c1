// The HTML control's pages with scripts: the web engine's view, painted into the control, fed
// the control's mouse and keys, its script calls answered by the external object.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>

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

// The engine's view (and its web process) is made with the first page the control shows.
BOOL CGoxHtmlCtrl::EnsureScriptView() {
  if (m_script->view) return TRUE;
  CRect rc;
  GetClientRect(&rc);
  webengine::View::Events ev;
  ev.frame = [this] { Invalidate(FALSE); };
  ev.loaded = [this](const std::string& url) {
    m_script->complete = true;
    m_strLocation = Acp(url);
    if (m_pExternal) m_pExternal->OnDocumentComplete(Acp(url));
  };
  ev.titleChanged = [this](const std::string& url, const std::string& title) {
    m_strLocation = Acp(url);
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

void CGoxHtmlCtrl::PrintScript(CDC& dc, const CRect& client, int nScale) {
  static const std::vector<uint32_t> none;
  const std::vector<uint32_t>& px = m_script->view ? m_script->view->Pixels() : none;
  const int w = m_script->view ? m_script->view->Width() : 0, h = m_script->view ? m_script->view->Height() : 0;
  CRect page(0, 0, client.Width() * nScale, client.Height() * nScale);
  HBRUSH white = ::CreateSolidBrush(RGB(255, 255, 255));
  ::FillRect(dc.m_hDC, &page, white);
  ::DeleteObject(white);
  if (px.empty() || w <= 0 || h <= 0) return;
  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = -h;  // top-down rows, as the engine paints them
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  const int cw = std::min<int>(w, client.Width()), ch = std::min<int>(h, client.Height());
  ::StretchDIBits(dc.m_hDC, 0, 0, cw * nScale, ch * nScale, 0, 0, cw, ch, px.data(), &bi, DIB_RGB_COLORS, SRCCOPY);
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
  // The context menu is the parent's: the default sends it WM_CONTEXTMENU with this window.
  Default();
}

void CGoxHtmlCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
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
  if (const unsigned sym = m_script && m_script->view ? KeysymOfVk(nChar) : 0) {
    m_script->view->Key(sym, false, Mods());
    return;
  }
  CWnd::OnKeyUp(nChar, nRepCnt, nFlags);
}

void CGoxHtmlCtrl::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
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
