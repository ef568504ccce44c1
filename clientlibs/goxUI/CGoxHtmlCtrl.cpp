#include "clientlibs/goxUI/CGoxHtmlCtrl.h"

#include <litehtml/litehtml.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "platform/net/wininet.h"
#include "platform/win32/codepage.h"
#include "platform/win32/pathmap.h"

IMPLEMENT_DYNAMIC(CGoxHtmlCtrl, CWnd)

BEGIN_MESSAGE_MAP(CGoxHtmlCtrl, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEWHEEL()
  ON_MESSAGE(WM_APP + 0x3B1, OnFetched)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

constexpr UINT WM_HTML_FETCHED = WM_APP + 0x3B1;
// The page face when a page names none (litehtml speaks UTF-8, as this source is).
const char kDefaultFace[] = "新細明體";

// The user-agent style sheet: the usual presentation of the elements the program's pages use.
const char kMasterCss[] = R"(
html, address, blockquote, body, dd, div, dl, dt, fieldset, form, frame, frameset, h1, h2, h3, h4, h5, h6,
noframes, ol, p, ul, center, dir, hr, menu, pre, header, footer, section, article, nav { display: block; }
head, script, style, title, link, meta { display: none; }
li { display: list-item; }
table { display: table; border-collapse: separate; border-spacing: 2px; }
tr { display: table-row; vertical-align: inherit; }
thead { display: table-header-group; } tbody { display: table-row-group; } tfoot { display: table-footer-group; }
col { display: table-column; } colgroup { display: table-column-group; }
td, th { display: table-cell; vertical-align: inherit; padding: 1px; }
th { font-weight: bold; text-align: center; }
caption { display: table-caption; text-align: center; }
body { margin: 8px; }
h1 { font-size: 2em; margin: .67em 0; font-weight: bold; }
h2 { font-size: 1.5em; margin: .75em 0; font-weight: bold; }
h3 { font-size: 1.17em; margin: .83em 0; font-weight: bold; }
h4, p, blockquote, ul, fieldset, form, ol, dl, dir, menu { margin: 1em 0; }
b, strong, th { font-weight: bold; }
i, cite, em, var, address { font-style: italic; }
pre, tt, code, kbd, samp { font-family: monospace; white-space: pre; }
big { font-size: 1.17em; } small, sub, sup { font-size: .83em; }
u, ins { text-decoration: underline; } s, strike, del { text-decoration: line-through; }
ol, ul, dir, menu, dd { margin-left: 40px; }
ol { list-style-type: decimal; } ul { list-style-type: disc; }
hr { border: 1px inset; margin: .5em auto; }
a:link, a:visited { color: #0000cc; text-decoration: underline; cursor: pointer; }
center { text-align: center; }
br { display: block; }
img { display: inline-block; }
input, select, textarea, button { display: inline-block; border: 1px solid #808080; padding: 1px; }
)";

std::string ToUtf8(LPCSTR acp) { return AcpToUtf8(acp ? acp : ""); }
std::string ToAcp(const char* utf8) { return Utf8ToAcp(utf8 ? utf8 : ""); }

bool IsRemote(const std::string& url) {
  return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

// An address relative to a base: absolute ones stay; others join the base's folder.
std::string Resolve(const std::string& url, const std::string& base) {
  if (url.empty() || IsRemote(url) || url.rfind("file:", 0) == 0 || url[0] == '/' || base.empty() ||
      (url.size() > 1 && url[1] == ':'))
    return url;
  size_t slash = base.find_last_of("/\\");
  return slash == std::string::npos ? url : base.substr(0, slash + 1) + url;
}

// A file address or path as a POSIX path.
std::string LocalPath(const std::string& url) {
  std::string p = url;
  if (p.rfind("file://", 0) == 0) p = p.substr(7);
  else if (p.rfind("file:", 0) == 0) p = p.substr(5);
  return PosixPathFromWin(ToAcp(p.c_str()).c_str());
}

bool ReadLocal(const std::string& url, std::string& out) {
  std::ifstream in(LocalPath(url), std::ios::binary);
  if (!in) return false;
  std::stringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

bool Fetch(const std::string& url, std::string& out) {
  HINTERNET net = InternetOpenA("miratholm", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
  if (net == nullptr) return false;
  HINTERNET h = InternetOpenUrlA(net, url.c_str(), nullptr, 0, INTERNET_FLAG_RELOAD, 0);
  bool ok = h != nullptr;
  char buf[8192];
  DWORD got = 0;
  while (ok && InternetReadFile(h, buf, sizeof buf, &got) && got > 0) out.append(buf, got);
  if (h) InternetCloseHandle(h);
  InternetCloseHandle(net);
  return ok;
}

}  // namespace

// The drawing side litehtml calls back into: fonts, text and boxes through GDI on the DC the
// control paints with (litehtml's "hdc" is our HDC).
class CGoxHtmlContainer : public litehtml::document_container {
 public:
  explicit CGoxHtmlContainer(CGoxHtmlCtrl* owner) : owner_(owner) {
    ctx_.load_master_stylesheet(kMasterCss);
    measure_ = ::CreateCompatibleDC(nullptr);
  }
  ~CGoxHtmlContainer() {
    doc_.reset();
    for (auto& [src, bmp] : images_)
      if (bmp) ::DeleteObject(bmp);
    ::DeleteDC(measure_);
  }

  bool Load(const std::string& utf8, const std::string& base) {
    base_ = base;
    caption_.clear();
    doc_ = litehtml::document::createFromUTF8(utf8.c_str(), this, &ctx_);
    return doc_ != nullptr;
  }
  void Render(int width) {
    if (doc_) doc_->render(std::max(width, 1));
  }
  litehtml::document::ptr& Doc() { return doc_; }
  const std::string& Caption() const { return caption_; }

  // ---- litehtml::document_container ----
  litehtml::uint_ptr create_font(const litehtml::tchar_t* faceName, int size, int weight, litehtml::font_style italic,
                                 unsigned int decoration, litehtml::font_metrics* fm) override {
    std::string face = faceName ? faceName : "";
    size_t comma = face.find(',');
    if (comma != std::string::npos) face.resize(comma);
    face.erase(std::remove_if(face.begin(), face.end(), [](char c) { return c == '"' || c == '\''; }), face.end());
    while (!face.empty() && face.front() == ' ') face.erase(0, 1);
    while (!face.empty() && face.back() == ' ') face.pop_back();
    if (face.empty() || face == "serif" || face == "sans-serif") face = kDefaultFace;
    if (face == "monospace") face = "Courier New";
    HFONT f = ::CreateFontA(-size, 0, 0, 0, weight, italic == litehtml::fontStyleItalic, (decoration & litehtml::font_decoration_underline) != 0,
                            (decoration & litehtml::font_decoration_linethrough) != 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                            DEFAULT_QUALITY, DEFAULT_PITCH, ToAcp(face.c_str()).c_str());
    if (fm && f) {
      HGDIOBJ old = ::SelectObject(measure_, f);
      TEXTMETRICA tm = {};
      ::GetTextMetricsA(measure_, &tm);
      SIZE x = {};
      ::GetTextExtentPoint32A(measure_, "x", 1, &x);
      ::SelectObject(measure_, old);
      fm->ascent = tm.tmAscent;
      fm->descent = tm.tmDescent;
      fm->height = tm.tmHeight;
      fm->x_height = std::max(1, (int)tm.tmAscent / 2);
      fm->draw_spaces = italic == litehtml::fontStyleItalic || decoration != 0;
    }
    return (litehtml::uint_ptr)f;
  }
  void delete_font(litehtml::uint_ptr hFont) override {
    if (hFont) ::DeleteObject((HFONT)hFont);
  }
  int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont) override {
    std::string t = ToAcp(text);
    HGDIOBJ old = ::SelectObject(measure_, (HFONT)hFont);
    SIZE sz = {};
    ::GetTextExtentPoint32A(measure_, t.c_str(), (int)t.size(), &sz);
    ::SelectObject(measure_, old);
    return sz.cx;
  }
  void draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr hFont, litehtml::web_color color,
                 const litehtml::position& pos) override {
    HDC dc = (HDC)hdc;
    std::string t = ToAcp(text);
    HGDIOBJ old = ::SelectObject(dc, (HFONT)hFont);
    int mode = ::SetBkMode(dc, TRANSPARENT);
    COLORREF oldColor = ::SetTextColor(dc, RGB(color.red, color.green, color.blue));
    ::TextOutA(dc, pos.x, pos.y, t.c_str(), (int)t.size());
    ::SetTextColor(dc, oldColor);
    ::SetBkMode(dc, mode);
    ::SelectObject(dc, old);
  }
  int pt_to_px(int pt) const override { return (pt * 96 + 36) / 72; }
  int get_default_font_size() const override { return 14; }
  const litehtml::tchar_t* get_default_font_name() const override { return kDefaultFace; }
  void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override {
    const int s = std::max(2, marker.pos.height / 2);
    RECT r = {marker.pos.x + (marker.pos.width - s) / 2, marker.pos.y + (marker.pos.height - s) / 2, 0, 0};
    r.right = r.left + s;
    r.bottom = r.top + s;
    Fill((HDC)hdc, r, marker.color);
  }
  void load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, bool) override { Image(src, baseurl); }
  void get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, litehtml::size& sz) override {
    HBITMAP b = Image(src, baseurl);
    BITMAP info = {};
    if (b && ::GetObjectA(b, sizeof info, &info)) {
      sz.width = info.bmWidth;
      sz.height = info.bmHeight;
    } else {
      sz.width = sz.height = 0;
    }
  }
  void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override {
    HDC dc = (HDC)hdc;
    if (bg.color.alpha > 0) {
      RECT r = {bg.clip_box.x, bg.clip_box.y, bg.clip_box.x + bg.clip_box.width, bg.clip_box.y + bg.clip_box.height};
      Fill(dc, r, bg.color);
    }
    if (!bg.image.empty()) {
      HBITMAP b = Image(bg.image.c_str(), bg.baseurl.c_str());
      if (b == nullptr) return;
      HDC mem = ::CreateCompatibleDC(dc);
      HGDIOBJ old = ::SelectObject(mem, b);
      BITMAP info = {};
      ::GetObjectA(b, sizeof info, &info);
      const int w = bg.image_size.width > 0 ? bg.image_size.width : info.bmWidth;
      const int h = bg.image_size.height > 0 ? bg.image_size.height : info.bmHeight;
      ::StretchBlt(dc, bg.position_x, bg.position_y, w, h, mem, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
      ::SelectObject(mem, old);
      ::DeleteDC(mem);
    }
  }
  void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& b, const litehtml::position& p, bool) override {
    HDC dc = (HDC)hdc;
    auto side = [&](const litehtml::border& s, RECT r) {
      if (s.width > 0 && s.style != litehtml::border_style_none && s.style != litehtml::border_style_hidden) Fill(dc, r, s.color);
    };
    const int l = p.x, t = p.y, r = p.x + p.width, bt = p.y + p.height;
    side(b.top, RECT{l, t, r, t + b.top.width});
    side(b.bottom, RECT{l, bt - b.bottom.width, r, bt});
    side(b.left, RECT{l, t, l + b.left.width, bt});
    side(b.right, RECT{r - b.right.width, t, r, bt});
  }
  void set_caption(const litehtml::tchar_t* caption) override { caption_ = caption ? caption : ""; }
  void set_base_url(const litehtml::tchar_t* base_url) override {
    if (base_url && *base_url) base_ = Resolve(base_url, base_);
  }
  void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
  void on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr&) override {
    if (url && *url) pending_ = Resolve(url, base_);
  }
  void set_cursor(const litehtml::tchar_t* cursor) override { cursor_ = cursor ? cursor : ""; }
  void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override {
    if (tt == litehtml::text_transform_uppercase)
      for (char& c : text) c = (char)std::toupper((unsigned char)c);
    if (tt == litehtml::text_transform_lowercase)
      for (char& c : text) c = (char)std::tolower((unsigned char)c);
  }
  void import_css(litehtml::tstring& text, const litehtml::tstring& url, litehtml::tstring& baseurl) override {
    std::string path = Resolve(url, baseurl.empty() ? base_ : baseurl);
    if (!IsRemote(path)) ReadLocal(path, text);
  }
  void set_clip(const litehtml::position& pos, const litehtml::border_radiuses&, bool, bool) override {
    clips_.push_back(pos);
  }
  void del_clip() override {
    if (!clips_.empty()) clips_.pop_back();
  }
  void get_client_rect(litehtml::position& client) const override {
    CRect r;
    owner_->GetClientRect(&r);
    client = litehtml::position(0, 0, r.Width(), r.Height());
  }
  std::shared_ptr<litehtml::element> create_element(const litehtml::tchar_t*, const litehtml::string_map&,
                                                    const std::shared_ptr<litehtml::document>&) override {
    return nullptr;
  }
  void get_media_features(litehtml::media_features& media) const override {
    CRect r;
    owner_->GetClientRect(&r);
    media.type = litehtml::media_type_screen;
    media.width = r.Width();
    media.height = r.Height();
    media.device_width = ::GetSystemMetrics(SM_CXSCREEN);
    media.device_height = ::GetSystemMetrics(SM_CYSCREEN);
    media.color = 8;
    media.monochrome = 0;
    media.color_index = 256;
    media.resolution = 96;
  }
  void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override {
    language = "zh";
    culture = "TW";
  }

  std::string TakeLink() {
    std::string s;
    s.swap(pending_);
    return s;
  }

 private:
  static void Fill(HDC dc, const RECT& r, const litehtml::web_color& c) {
    HBRUSH b = ::CreateSolidBrush(RGB(c.red, c.green, c.blue));
    ::FillRect(dc, &r, b);
    ::DeleteObject(b);
  }
  HBITMAP Image(const char* src, const char* baseurl) {
    std::string url = Resolve(src ? src : "", baseurl && *baseurl ? baseurl : base_);
    auto it = images_.find(url);
    if (it != images_.end()) return it->second;
    HBITMAP b = nullptr;
    if (!IsRemote(url)) b = (HBITMAP)::LoadImageA(nullptr, ToAcp(LocalPath(url).c_str()).c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
    images_[url] = b;
    return b;
  }

  CGoxHtmlCtrl* owner_;
  litehtml::context ctx_;
  litehtml::document::ptr doc_;
  HDC measure_;
  std::string base_, caption_, cursor_, pending_;
  std::map<std::string, HBITMAP> images_;
  std::vector<litehtml::position> clips_;
};

CGoxHtmlCtrl::CGoxHtmlCtrl() = default;

CGoxHtmlCtrl::~CGoxHtmlCtrl() { JoinFetch(); }

BOOL CGoxHtmlCtrl::Create(CWnd* pParent, const RECT& rect, UINT nID) {
  if (!CWnd::Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rect, pParent, nID)) return FALSE;
  m_container = std::make_unique<CGoxHtmlContainer>(this);
  return TRUE;
}

BOOL CGoxHtmlCtrl::SetHtml(LPCSTR szHtml, LPCSTR szBaseUrl) {
  if (!m_container || szHtml == nullptr) return FALSE;
  if (!m_container->Load(ToUtf8(szHtml), ToUtf8(szBaseUrl))) return FALSE;
  m_strLocation = szBaseUrl ? szBaseUrl : "";
  m_nScrollY = 0;
  Relayout();
  return TRUE;
}

void CGoxHtmlCtrl::Relayout() {
  if (!m_container || m_hWnd == nullptr) return;
  CRect r;
  GetClientRect(&r);
  m_container->Render(r.Width());
  Invalidate(FALSE);
}

CString CGoxHtmlCtrl::GetTitle() const { return m_container ? CString(ToAcp(m_container->Caption().c_str()).c_str()) : CString(); }

int CGoxHtmlCtrl::GetPageHeight() const { return m_container && m_container->Doc() ? m_container->Doc()->height() : 0; }

void CGoxHtmlCtrl::SetScrollY(int y) {
  CRect r;
  GetClientRect(&r);
  m_nScrollY = std::clamp(y, 0, std::max(0, GetPageHeight() - r.Height()));
  Invalidate(FALSE);
}

void CGoxHtmlCtrl::JoinFetch() {
  if (m_fetch.joinable()) m_fetch.join();
}

BOOL CGoxHtmlCtrl::Navigate(LPCSTR szUrl) {
  if (!m_container || szUrl == nullptr || *szUrl == 0) return FALSE;
  const std::string url = ToUtf8(szUrl);
  if (!IsRemote(url)) {
    std::string body;
    if (!ReadLocal(url, body)) return FALSE;
    // Files are in the code page unless they say UTF-8.
    const bool utf8 = body.find("charset=utf-8") != std::string::npos || body.find("charset=\"utf-8\"") != std::string::npos ||
                      body.compare(0, 3, "\xEF\xBB\xBF") == 0;
    return SetHtml(utf8 ? Utf8ToAcp(body).c_str() : body.c_str(), szUrl);
  }
  // A page from the network is fetched away from the UI thread; the newest request wins.
  JoinFetch();
  const unsigned serial = ++m_nFetchSerial;
  HWND self = m_hWnd;
  m_fetch = std::thread([self, url, serial] {
    auto* body = new std::string;
    if (!Fetch(url, *body) || !::PostMessageA(self, WM_HTML_FETCHED, serial, (LPARAM) new std::pair<std::string, std::string*>(url, body)))
      delete body;
  });
  return TRUE;
}

LRESULT CGoxHtmlCtrl::OnFetched(WPARAM wParam, LPARAM lParam) {
  auto* got = reinterpret_cast<std::pair<std::string, std::string*>*>(lParam);
  if ((unsigned)wParam == m_nFetchSerial) SetHtml(Utf8ToAcp(*got->second).c_str(), ToAcp(got->first.c_str()).c_str());
  delete got->second;
  delete got;
  return 0;
}

void CGoxHtmlCtrl::OnDestroy() {
  JoinFetch();
  // A page that arrived after the last look is dropped with its message.
  MSG msg;
  while (::PeekMessageA(&msg, m_hWnd, WM_HTML_FETCHED, WM_HTML_FETCHED, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // The quit of the loop comes with any filter; it stays for the loop.
      ::PostQuitMessage((int)msg.wParam);
      break;
    }
    if (msg.message != WM_HTML_FETCHED) continue;
    auto* got = reinterpret_cast<std::pair<std::string, std::string*>*>(msg.lParam);
    delete got->second;
    delete got;
  }
  CWnd::OnDestroy();
}

BOOL CGoxHtmlCtrl::OnBeforeNavigate(LPCSTR) { return TRUE; }

void CGoxHtmlCtrl::FollowLink(const std::string& url) {
  std::string acp = ToAcp(url.c_str());
  if (!url.empty() && OnBeforeNavigate(acp.c_str())) Navigate(acp.c_str());
}

BOOL CGoxHtmlCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

void CGoxHtmlCtrl::OnPaint() {
  CPaintDC dc(this);
  CRect r;
  GetClientRect(&r);
  HBRUSH white = ::CreateSolidBrush(RGB(255, 255, 255));
  ::FillRect(dc.m_hDC, &r, white);
  ::DeleteObject(white);
  if (m_container && m_container->Doc()) {
    litehtml::position clip(0, 0, r.Width(), r.Height());
    m_container->Doc()->draw((litehtml::uint_ptr)dc.m_hDC, 0, -m_nScrollY, &clip);
  }
}

void CGoxHtmlCtrl::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (cx > 0) Relayout();
}

void CGoxHtmlCtrl::OnMouseMove(UINT, CPoint point) {
  if (!m_container || !m_container->Doc()) return;
  litehtml::position::vector boxes;
  if (m_container->Doc()->on_mouse_over(point.x, point.y + m_nScrollY, point.x, point.y, boxes)) Invalidate(FALSE);
}

void CGoxHtmlCtrl::OnLButtonDown(UINT, CPoint point) {
  if (!m_container || !m_container->Doc()) return;
  litehtml::position::vector boxes;
  m_container->Doc()->on_lbutton_down(point.x, point.y + m_nScrollY, point.x, point.y, boxes);
}

void CGoxHtmlCtrl::OnLButtonUp(UINT, CPoint point) {
  if (!m_container || !m_container->Doc()) return;
  litehtml::position::vector boxes;
  m_container->Doc()->on_lbutton_up(point.x, point.y + m_nScrollY, point.x, point.y, boxes);
  std::string link = m_container->TakeLink();
  if (!link.empty()) FollowLink(link);
}

BOOL CGoxHtmlCtrl::OnMouseWheel(UINT, short zDelta, CPoint) {
  SetScrollY(m_nScrollY - zDelta / 120 * 40);
  return TRUE;
}
