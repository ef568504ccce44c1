/*
 * Shows an HTML page in a window: litehtml parses and lays it out, GDI draws it, and child windows
 * over the page serve as its form fields. A load runs through SetHtml, the container's Load and
 * Relayout, which renders at the client width, places the fields and asks for a repaint. Pages
 * from the network are read on a worker thread and come back as a posted message with a serial
 * number. While a script view is in use, the main entry points hand over to it instead. litehtml
 * works in UTF-8, the windows and GDI calls in code-page text, so strings are converted between
 * the two.
 */
#include "clientlibs/goxUI/CGoxHtmlCtrl.h"
#include "clientlibs/goxUI/CGoxHtmlCtrlScript.h"
#include "clientlibs/goxUI/HtmlRebuild.h"

#include <litehtml/litehtml.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "platform/controls/controls.h"
#include "platform/net/wininet.h"
#include "platform/user/clipboard.h"
#include "platform/win32/codepage.h"
#include "platform/win32/pathmap.h"

IMPLEMENT_DYNAMIC(CGoxHtmlCtrl, CWnd)

// The page's own window: it paints what the control shows and is transparent to the mouse, so
// every press, move and wheel over it is the control's.
class CGoxHtmlCtrl::CPageWnd : public CWnd {
 public:
  explicit CPageWnd(CGoxHtmlCtrl* owner) : m_owner(owner) {}

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      // HTTRANSPARENT makes the system pass the hit test on to the window beneath, here the
      // control itself.
      case WM_NCHITTEST: return HTTRANSPARENT;
      case WM_ERASEBKGND: return 1;
      case WM_PAINT: {
        CPaintDC dc(this);
        CRect r;
        GetClientRect(&r);
        m_owner->PaintPage(dc, r);
        return 0;
      }
      default: return CWnd::WindowProc(message, wParam, lParam);
    }
  }

 private:
  // A plain pointer is enough: the control owns this window through m_pageWnd, so the owner
  // outlives it.
  CGoxHtmlCtrl* m_owner;
};

BEGIN_MESSAGE_MAP(CGoxHtmlCtrl, CWnd)
  ON_WM_PAINT()
  ON_MESSAGE(WM_PRINTCLIENT, OnPrintClient)
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEWHEEL()
  ON_MESSAGE(WM_APP + 0x3B1, OnFetched)
  ON_MESSAGE(WM_APP + 0x3B2, OnSubmitNow)
  ON_WM_DESTROY()
  ON_WM_RBUTTONDOWN()
  ON_WM_RBUTTONUP()
  ON_WM_KEYDOWN()
  ON_WM_KEYUP()
  ON_WM_CHAR()
  ON_WM_SETFOCUS()
  ON_WM_KILLFOCUS()
  ON_WM_TIMER()
  ON_WM_GETDLGCODE()
  ON_WM_VSCROLL()
  ON_MESSAGE(CGoxHtmlCtrl::kMsgRecalcScroll, OnRecalcScroll)
END_MESSAGE_MAP()

namespace {

// The message map above spells out these same numbers. Change both together, or the posted
// messages no longer reach OnFetched and OnSubmitNow.
constexpr UINT WM_HTML_FETCHED = WM_APP + 0x3B1;
constexpr UINT WM_HTML_SUBMIT = WM_APP + 0x3B2;
// The selected text: white on the system's highlight blue.
constexpr COLORREF kSelectionBack = RGB(51, 153, 255), kSelectionText = RGB(255, 255, 255);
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
input, select, textarea, button { display: inline-block; margin: 1px; }
input[type=hidden], option { display: none; }
)";

std::string ToUtf8(LPCSTR acp) { return AcpToUtf8(acp ? acp : ""); }

// The deepest nesting of elements a page keeps (as browsers' parsers cap it): the parser's and
// the layout's cost grow with the square of the depth, so a page nested deeper, by a hostile
// server or a broken article, would hold the program for hours. The opening tags past it are left
// out before the page is parsed (their text stays); ends of elements that close themselves are
// followed as the parser does, so that long tables and lists without end tags keep every row.
constexpr size_t kMaxNesting = 256;

// Takes the half-open range from "from" up to but not including "to". The cast to unsigned char
// matters because tolower is undefined for negative values, which the bytes of Chinese text would
// give where char is signed.
std::string LowerName(const std::string& text, size_t from, size_t to) {
  std::string name = text.substr(from, to - from);
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

// These elements have no end tag. CapNesting must not count them as open, or a page with 256 line
// breaks would use up the whole nesting limit.
bool IsVoidElement(const std::string& n) {
  static const char* const kVoid[] = {"area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta",
                                      "param", "source", "track", "wbr", "basefont", "frame", "keygen", "isindex"};
  for (const char* v : kVoid)
    if (n == v) return true;
  return false;
}

// The group of an element that an opening tag of the same group ends (td ends th), and the
// elements past which that search does not go.
std::string ImpliedEndGroup(const std::string& n) {
  if (n == "td" || n == "th") return "cell";
  if (n == "dt" || n == "dd") return "term";
  if (n == "thead" || n == "tbody" || n == "tfoot") return "section";
  if (n == "p" || n == "li" || n == "option" || n == "optgroup" || n == "tr" || n == "rt" || n == "rp") return n;
  return {};
}
// These stop the search for an element to end. A td inside an inner table must not end the td of
// the outer table that holds it, and an li in an inner list must not end the outer li.
bool EndsSearch(const std::string& n) {
  return n == "table" || n == "ul" || n == "ol" || n == "dl" || n == "select" || n == "body" || n == "html";
}

// Copies the page from left to right and keeps in "open" the names of the elements open at that
// point, innermost last. Text and comments are copied as they stand, an end tag pops the stack,
// and an opening tag pushes its name or, when the stack is full, is left out. The result goes to
// RebuildHtml and then to the parser.
std::string CapNesting(const std::string& html) {
  std::string out;
  out.reserve(html.size());
  std::vector<std::string> open;
  const size_t n = html.size();
  size_t i = 0;
  while (i < n) {
    const size_t lt = html.find('<', i);
    if (lt == std::string::npos) {
      out.append(html, i, std::string::npos);
      break;
    }
    out.append(html, i, lt - i);
    i = lt;
    if (html.compare(i, 4, "<!--") == 0) {
      // As the tokenizer reads a comment: "<!-->" and "<!--->" are empty ones, "--!>" ends one too.
      size_t stop = n;
      if (html.compare(i + 4, 1, ">") == 0) stop = i + 5;
      else if (html.compare(i + 4, 2, "->") == 0) stop = i + 6;
      else {
        // Whichever end mark comes first closes the comment. With neither present, stop keeps the
        // value n and the rest of the page counts as comment.
        const size_t end = html.find("-->", i + 4), bang = html.find("--!>", i + 4);
        if (end != std::string::npos && (bang == std::string::npos || end < bang)) stop = end + 3;
        else if (bang != std::string::npos) stop = bang + 4;
      }
      out.append(html, i, stop - i);
      i = stop;
      continue;
    }
    const bool closing = i + 1 < n && html[i + 1] == '/';
    const size_t nameStart = i + (closing ? 2 : 1);
    // A '<' with no letter after it, as in "a < b" or "<!DOCTYPE", opens no element here. Just
    // that one character is copied, and the search goes on behind it.
    if (nameStart >= n || !std::isalpha(static_cast<unsigned char>(html[nameStart]))) {
      out += '<';
      ++i;
      continue;
    }
    size_t nameEnd = nameStart;
    while (nameEnd < n && (std::isalnum(static_cast<unsigned char>(html[nameEnd])) || html[nameEnd] == '-' || html[nameEnd] == ':'))
      ++nameEnd;
    const std::string name = LowerName(html, nameStart, nameEnd);
    // A quote opens a value only where the value starts (after '=' and any spaces), as the
    // tokenizer reads it; elsewhere it is part of a name and the tag ends at the next '>'.
    size_t e = nameEnd;
    // In <a title="x>y"> the '=' sets valueStarts and the quote after it opens a value, so the '>'
    // inside does not end the tag. In <a b"c> the quote stands inside a name, and the '>' does end
    // it.
    char quote = 0;
    bool valueStarts = false;
    while (e < n && (quote || html[e] != '>')) {
      const char c = html[e];
      if (quote) {
        if (c == quote) quote = 0;
      } else if (valueStarts && (c == '"' || c == '\'')) {
        quote = c;
        valueStarts = false;
      } else if (c == '=') {
        valueStarts = true;
      } else if (!std::isspace(static_cast<unsigned char>(c))) {
        valueStarts = false;
      }
      ++e;
    }
    const size_t tagEnd = e < n ? e + 1 : n;
    const bool selfClosing = !closing && tagEnd - i >= 2 && html[tagEnd - 2] == '/';
    bool keep = true;
    if (closing) {
      // An end tag closes the nearest open element of its name together with whatever is still
      // open inside it: with div, b, i open, </div> empties the stack. An end tag that matches
      // nothing leaves the stack alone.
      for (size_t k = open.size(); k-- > 0;)
        if (open[k] == name) {
          open.resize(k);
          break;
        }
    } else if (!IsVoidElement(name) && !selfClosing) {
      const std::string group = ImpliedEndGroup(name);
      // In <tr><td>a<td>b the second td finds the first on the stack in the same group and cuts
      // the stack back to tr before it is pushed. The depth stays at two however many cells
      // follow; without this a long row of unclosed cells would hit the limit.
      if (!group.empty()) {
        for (size_t k = open.size(); k-- > 0;) {
          if (ImpliedEndGroup(open[k]) == group) {
            open.resize(k);
            break;
          }
          if (EndsSearch(open[k])) break;
        }
      }
      // The limit is tested after the implied ends above, so an element that replaces its
      // neighbour is still kept at full depth. With 256 elements open, one more opening tag is
      // dropped.
      if (open.size() >= kMaxNesting) keep = false;
      else open.push_back(name);
    }
    if (keep) out.append(html, i, tagEnd - i);
    i = tagEnd;
    // The text of these runs to their end tag, whatever it holds.
    if (!closing && keep && !selfClosing &&
        (name == "script" || name == "style" || name == "textarea" || name == "title" || name == "xmp" || name == "plaintext")) {
      // Inside these elements a '<' is plain text: "if (a<b)" in a script must not be read as a
      // tag. The search compares "</script" without regard to case and steps over other "</"
      // pairs. The end tag itself is left for the next round of the loop, which pops the element;
      // with no end tag, the rest of the page is its text.
      size_t end = i;
      const std::string close = "</" + name;
      while ((end = html.find("</", end)) != std::string::npos && LowerName(html, end, std::min(n, end + close.size())) != close)
        end += 2;
      const size_t stop = end == std::string::npos ? n : end;
      out.append(html, i, stop - i);
      i = stop;
    }
  }
  return out;
}
std::string ToAcp(const char* utf8) { return Utf8ToAcp(utf8 ? utf8 : ""); }

bool IsRemote(const std::string& url) {
  return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

// An address relative to a base: absolute ones stay; others join the base's folder.
std::string Resolve(const std::string& url, const std::string& base) {
  if (!url.empty() && url[0] == '/' && IsRemote(base)) {
    // Against a web page: "//host/x" keeps the page's scheme, "/x" its scheme and host.
    const size_t scheme = base.find("://");
    if (url.size() > 1 && url[1] == '/') return base.substr(0, scheme + 1) + url;
    const size_t path = base.find('/', scheme + 3);
    return (path == std::string::npos ? base : base.substr(0, path)) + url;
  }
  // Addresses that are complete by themselves are returned unchanged, among them a Windows path
  // with a drive letter such as "C:\x.htm", known by the colon in second place.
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

// What a page may take from a local file (a style sheet, a picture): a regular file of a few
// megabytes, never a device or a pipe that would hold the UI thread forever.
constexpr std::uintmax_t kMaxLocalFile = 8u << 20;
bool LocalFileReadable(const std::string& path) {
  // The overloads that take an error code report a missing or unreadable path through ec instead
  // of throwing. A file that cannot be looked at therefore just counts as not readable.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  return !ec && size <= kMaxLocalFile;
}

// A page from the network takes nothing from this machine's files, as a browser's would not.
bool MayLoad(const std::string& url, const std::string& page) { return IsRemote(url) ? false : !IsRemote(page); }

bool ReadLocal(const std::string& url, std::string& out) {
  // The size and kind of the file are checked before it is opened, because opening a pipe could
  // already block. "out" is written at the very end, so it keeps its old content on failure.
  const std::string path = LocalPath(url);
  if (!LocalFileReadable(path)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

// The parts of an http(s) address.
struct UrlParts {
  bool secure = false;
  std::string host, object;  // object: path and query, at least "/"
  INTERNET_PORT port = 80;
};

bool SplitUrl(const std::string& url, UrlParts* out) {
  const size_t scheme = url.find("://");
  if (scheme == std::string::npos) return false;
  const std::string kind = url.substr(0, scheme);
  if (kind != "http" && kind != "https") return false;
  out->secure = kind == "https";
  const size_t hostStart = scheme + 3;
  size_t pathStart = url.find_first_of("/?#", hostStart);
  std::string host = url.substr(hostStart, pathStart == std::string::npos ? std::string::npos : pathStart - hostStart);
  out->port = out->secure ? 443 : 80;
  const size_t colon = host.rfind(':');
  if (colon != std::string::npos && host.find(']') == std::string::npos) {
    const std::string port = host.substr(colon + 1);
    // At most five digits, and digits alone, get through, so strtol cannot overflow. The range
    // test below then turns away 0 and numbers such as 70000.
    if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos) return false;
    const long n = std::strtol(port.c_str(), nullptr, 10);
    if (n <= 0 || n > 65535) return false;
    out->port = static_cast<INTERNET_PORT>(n);
    host.resize(colon);
  }
  if (host.empty()) return false;
  out->host = host;
  std::string object = pathStart == std::string::npos ? "/" : url.substr(pathStart);
  const size_t hash = object.find('#');
  if (hash != std::string::npos) object.resize(hash);
  if (object.empty() || object[0] != '/') object = "/" + object;
  out->object = object;
  return true;
}

// A request with headers and a body (a form's POST); GET when there is no body.
bool Send(const std::string& url, const std::string& headers, const std::string& body, std::string& out) {
  UrlParts parts;
  if (!SplitUrl(url, &parts)) return false;
  // WinINet's handles form a chain of session, connection and request. They are closed in the
  // reverse order, each in the block that opened it, so a failure halfway still closes those
  // already open.
  HINTERNET net = InternetOpenA("miratholm", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
  if (net == nullptr) return false;
  bool ok = false;
  if (HINTERNET conn = InternetConnectA(net, parts.host.c_str(), parts.port, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0)) {
    DWORD flags = INTERNET_FLAG_RELOAD | (parts.secure ? INTERNET_FLAG_SECURE : 0);
    if (HINTERNET req = HttpOpenRequestA(conn, body.empty() ? "GET" : "POST", parts.object.c_str(), nullptr, nullptr, nullptr, flags, 0)) {
      // A header length of -1 tells WinINet to measure the zero-terminated text itself. The body
      // goes with its own length and may hold zero bytes.
      ok = HttpSendRequestA(req, headers.empty() ? nullptr : headers.c_str(), headers.empty() ? 0 : (DWORD)-1,
                            body.empty() ? nullptr : const_cast<char*>(body.data()), (DWORD)body.size()) != FALSE;
      char buf[8192];
      DWORD got = 0;
      while (ok && InternetReadFile(req, buf, sizeof buf, &got) && got > 0) out.append(buf, got);
      InternetCloseHandle(req);
    }
    InternetCloseHandle(conn);
  }
  InternetCloseHandle(net);
  return ok;
}

// application/x-www-form-urlencoded: letters, digits and -_.* stay, a space is '+', the rest %XX.
std::string FormEncode(const std::string& s) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  // The loop takes unsigned bytes because c >> 4 is used as an index into the table; a negative
  // char would read outside it. "a b&c" becomes "a+b%26c".
  for (unsigned char c : s) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '*') {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      out += '+';
    } else if (c == '\n') {
      // The carriage return itself is dropped by the last branch, so "\n" and "\r\n" both give a
      // single %0D%0A.
      out += "%0D%0A";  // a line break in a text area goes as CR LF
    } else if (c != '\r') {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::string Lower(std::string s) {
  for (char& c : s) c = (char)std::tolower((unsigned char)c);
  return s;
}

// Reads a whole address with GET and appends the bytes to "out". It blocks until the server is
// done, so it runs on the worker thread that Navigate starts. The reload flag asks for the page
// from the server and not from WinINet's cache.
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

class CGoxHtmlContainer;

// A form control of the page (input, select, textarea, button): litehtml lays it out as a
// replaced box of the control's natural size; a child window of the HTML control (edit, button,
// combo box) sits over that box and holds what the user enters.
class CGoxHtmlField : public litehtml::html_tag {
 public:
  enum Kind { kText, kPassword, kHidden, kCheckbox, kRadio, kSubmit, kReset, kButton, kSelect, kTextArea };
  explicit CGoxHtmlField(const std::shared_ptr<litehtml::document>& doc) : litehtml::html_tag(doc) {}
  ~CGoxHtmlField() override { DestroyFieldWindow(); }
  // The field's window goes with the field (a new page's fields replace the old ones) or before
  // the control's own window; the handle is forgotten at once, so that it is never destroyed
  // twice nor taken for a later window that got the same value.
  void DestroyFieldWindow() {
    HWND h = hwnd;
    hwnd = nullptr;
    if (h && ::IsWindow(h)) ::DestroyWindow(h);
  }
  // The tag decides first, then the type attribute. A button element without a type is a submit
  // button, and an input of a type not listed, such as "email", is a plain text field.
  Kind GetKind() const {
    const std::string tag = Lower(get_tagName() ? get_tagName() : "");
    if (tag == "select") return kSelect;
    if (tag == "textarea") return kTextArea;
    const std::string type = Lower(get_attr("type", tag == "button" ? "submit" : "text"));
    if (type == "password") return kPassword;
    if (type == "hidden") return kHidden;
    if (type == "checkbox") return kCheckbox;
    if (type == "radio") return kRadio;
    if (type == "submit" || type == "image") return kSubmit;
    if (type == "reset") return kReset;
    if (type == "button") return kButton;
    return kText;
  }
  // The text a button shows, a text area or select starts with.
  std::string Label() const {
    const std::string tag = Lower(get_tagName() ? get_tagName() : "");
    if (tag == "button" || tag == "textarea") {
      litehtml::tstring t;
      const_cast<CGoxHtmlField*>(this)->get_text(t);
      return t;
    }
    const Kind k = GetKind();
    const char* v = get_attr("value");
    if (v) return v;
    return k == kSubmit ? "Submit" : k == kReset ? "Reset" : "";
  }
  // The options of a select: (value, text, selected).
  struct Option {
    std::string value, text;
    bool selected;
  };
  // The positions in this list are also the positions in the combo box, because PlaceFields adds
  // the strings in the same order. GetFormData relies on that to get from the chosen row to its
  // value. An option without a value attribute sends its text.
  std::vector<Option> Options() const {
    std::vector<Option> v;
    for (size_t i = 0; i < get_children_count(); ++i) {
      litehtml::element::ptr c = get_child((int)i);
      if (!c || Lower(c->get_tagName() ? c->get_tagName() : "") != "option") continue;
      litehtml::tstring text;
      c->get_text(text);
      const char* value = c->get_attr("value");
      v.push_back({value ? value : text, text, c->get_attr("selected") != nullptr});
    }
    return v;
  }
  // litehtml then treats the element as it does a picture: a box whose size comes from
  // get_content_size.
  bool is_replaced() const override { return true; }
  void get_content_size(litehtml::size& sz, int) override {
    litehtml::font_metrics fm;
    litehtml::uint_ptr font = get_font(&fm);
    auto width = [&](const std::string& t) { return get_document()->container()->text_width(t.c_str(), font); };
    const int line = std::max(fm.height, 12);
    const int avg = std::max(width("0"), 5);
    switch (GetKind()) {
      case kHidden: sz.width = sz.height = 0; break;
      case kCheckbox:
      case kRadio: sz.width = sz.height = 13; break;
      case kSubmit:
      case kReset:
      case kButton: sz.width = width(Label()) + 16; sz.height = line + 8; break;
      case kSelect: {
        int w = 0;
        for (const Option& o : Options()) w = std::max(w, width(o.text));
        sz.width = w + 28;
        sz.height = line + 8;
        break;
      }
      case kTextArea: {
        // atoi gives 0 for text that is no number, which the clamp lifts to 1. The upper bounds
        // keep a huge value in the page from blowing up the layout.
        const int cols = std::clamp(atoi(get_attr("cols", "20")), 1, 200), rows = std::clamp(atoi(get_attr("rows", "2")), 1, 100);
        sz.width = cols * avg + 8;
        sz.height = rows * line + 8;
        break;
      }
      default: {
        const int size = std::clamp(atoi(get_attr("size", "20")), 1, 200);
        sz.width = size * avg + 8;
        sz.height = line + 8;
        break;
      }
    }
  }
  // Puts the content box inside the margins and returns the full outer width, which litehtml uses
  // to set the next thing on the line. PlaceFields later reads this position to put the window
  // there, so it must run after a render.
  int render(int x, int y, int max_width, bool) override {
    litehtml::size sz;
    get_content_size(sz, max_width);
    calc_outlines(max_width);
    m_pos.move_to(x, y);
    m_pos.x += content_margins_left();
    m_pos.y += content_margins_top();
    m_pos.width = sz.width;
    m_pos.height = sz.height;
    return m_pos.width + content_margins_left() + content_margins_right();
  }
  int line_height() const override { return m_pos.height; }
  // The box is the window's; nothing of the page is drawn under it.
  void draw(litehtml::uint_ptr, int, int, const litehtml::position*) override {}

  // Null until PlaceFields makes the window, and for hidden fields throughout. The users of the
  // field test it before they send messages.
  HWND hwnd = nullptr;
  // The state the page gave a check box or radio button, kept so that ResetForm can bring it back
  // after the user has changed it.
  bool initialChecked = false;
};

// The drawing side litehtml calls back into: fonts, text and boxes through GDI on the DC the
// control paints with (litehtml's "hdc" is our HDC).
class CGoxHtmlContainer final : public litehtml::document_container {
 public:
  explicit CGoxHtmlContainer(CGoxHtmlCtrl* owner) : owner_(owner) {
    ctx_.load_master_stylesheet(kMasterCss);
    // A memory DC of its own lets fonts and text be measured during layout, when no paint is going
    // on and no screen DC is at hand.
    measure_ = ::CreateCompatibleDC(nullptr);
  }
  ~CGoxHtmlContainer() {
    // The document goes first because litehtml hands its fonts back through delete_font when the
    // document is destroyed, and that call needs a container that is still whole.
    doc_.reset();
    for (auto& [src, bmp] : images_)
      if (bmp) ::DeleteObject(bmp);
    ::DeleteDC(measure_);
  }

  bool Load(const std::string& utf8, const std::string& base) {
    base_ = base;
    caption_.clear();
    // The old page's fields go with it (their windows too).
    std::vector<std::weak_ptr<CGoxHtmlField>> made;
    // create_element fills made_ while the parser runs. The old content is set aside here, so that
    // it can be put back if no document comes out of this load.
    made_.swap(made);
    // A page nested past what the layout does in time is made again with less of its tables: only
    // the last document's fields are the page's.
    gox::html::TableMeasure tables;
    litehtml::document::ptr doc = gox::html::BoundedDocument(
        gox::html::RebuildHtml(CapNesting(utf8)),
        [this](const std::string& html) {
          // This callback may run more than once for one page. Each run starts an empty list, or
          // fields of a discarded document would end up among the page's.
          made_.clear();
          return litehtml::document::createFromUTF8(html.c_str(), this, &ctx_);
        },
        &tables);
    if (!doc) {
      made_.swap(made);
      return false;
    }
    // The old document shares ownership of these fields, so they and their windows go when doc_ is
    // replaced below.
    fields_.clear();
    // Locking turns the weak pointers into owners. One that no longer locks belongs to an element
    // the parser has dropped, and it is skipped. The order of creation is the page's order, which
    // GetFormData and the field ids build on.
    for (auto& w : made_)
      if (auto f = w.lock()) fields_.push_back(f);
    made_.clear();
    doc_ = doc;
    tables_ = tables;
    return true;
  }
  const std::vector<std::shared_ptr<CGoxHtmlField>>& Fields() const { return fields_; }
  const std::string& Base() const { return base_; }
  void Render(int width) {
    // A minimized or very narrow window can have no width at all, while the layout needs at least
    // one pixel.
    if (doc_) doc_->render(std::max(width, 1));
  }
  litehtml::document::ptr& Doc() { return doc_; }
  const gox::html::TableMeasure& Tables() const { return tables_; }
  const std::string& Caption() const { return caption_; }

  // ---- litehtml::document_container ----
  litehtml::uint_ptr create_font(const litehtml::tchar_t* faceName, int size, int weight, litehtml::font_style italic,
                                 unsigned int decoration, litehtml::font_metrics* fm) override {
    std::string face = faceName ? faceName : "";
    // Just the first name of a font list is used: "\"Arial\", sans-serif" is cut at the comma,
    // then loses its quotes and outer spaces and becomes Arial.
    size_t comma = face.find(',');
    if (comma != std::string::npos) face.resize(comma);
    face.erase(std::remove_if(face.begin(), face.end(), [](char c) { return c == '"' || c == '\''; }), face.end());
    while (!face.empty() && face.front() == ' ') face.erase(0, 1);
    while (!face.empty() && face.back() == ' ') face.pop_back();
    if (face.empty() || face == "serif" || face == "sans-serif") face = kDefaultFace;
    if (face == "monospace") face = "Courier New";
    // A page may ask for any size (-2147483648, a font a mile high): the fonts made stay within
    // what a screen shows.
    size = std::clamp(size, 1, 2000);
    // The negative height asks GDI for a character height, which is what a CSS font size means. A
    // positive one would be the cell height with the inner leading, and the text would come out
    // smaller.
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
      // Spaces need drawing when something shows on them: an underline or strike-through has to
      // run on between the words.
      fm->draw_spaces = italic == litehtml::fontStyleItalic || decoration != 0;
    }
    // The font handle itself is what litehtml keeps and passes back to text_width and draw_text.
    // It belongs to the document until delete_font is called for it.
    return (litehtml::uint_ptr)f;
  }
  void delete_font(litehtml::uint_ptr hFont) override {
    if (hFont) ::DeleteObject((HFONT)hFont);
  }
  int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont) override {
    // The text is measured in the code page, just as draw_text puts it out, so that the layout's
    // widths match what is drawn. The selection measures its edges this way too.
    std::string t = ToAcp(text);
    HGDIOBJ old = ::SelectObject(measure_, (HFONT)hFont);
    SIZE sz = {};
    ::GetTextExtentPoint32A(measure_, t.c_str(), (int)t.size(), &sz);
    ::SelectObject(measure_, old);
    return sz.cx;
  }
  void draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr hFont, litehtml::web_color color,
                 const litehtml::position& pos) override {
    // CollectRuns draws the page with no offset while runs_ is set, so the positions stored here
    // are page coordinates. The stored text stays UTF-8.
    if (runs_) {
      // Gathering the page's text: nothing is drawn.
      runs_->push_back({text ? text : "", pos.x, pos.y, text_width(text, hFont), pos.height, (HFONT)hFont});
      return;
    }
    HDC dc = (HDC)hdc;
    std::string t = ToAcp(text);
    HGDIOBJ old = ::SelectObject(dc, (HFONT)hFont);
    int mode = ::SetBkMode(dc, TRANSPARENT);
    COLORREF oldColor = ::SetTextColor(dc, RGB(color.red, color.green, color.blue));
    ::TextOutA(dc, pos.x, pos.y, t.c_str(), (int)t.size());
    // The selected part of the run over the highlight.
    const int run = paintSelection_ ? owner_->RunAt(pos.x, pos.y + paintScrollY_) : -1;
    size_t from = 0, to = 0;
    if (run >= 0 && owner_->SelectedPart(run, &from, &to)) {
      const std::string& u = owner_->m_runs[static_cast<size_t>(run)].text;
      // Both edges come from the width of the text before them: with "b" selected in "abc", the
      // band runs from the width of "a" to the width of "ab". The band covers the first drawing of
      // that part, so the part is written again on top in the selection colour.
      const int x0 = pos.x + text_width(u.substr(0, from).c_str(), hFont);
      const int x1 = pos.x + text_width(u.substr(0, to).c_str(), hFont);
      RECT band = {x0, pos.y, x1, pos.y + pos.height};
      HBRUSH b = ::CreateSolidBrush(kSelectionBack);
      ::FillRect(dc, &band, b);
      ::DeleteObject(b);
      ::SetTextColor(dc, kSelectionText);
      const std::string part = ToAcp(u.substr(from, to - from).c_str());
      ::TextOutA(dc, x0, pos.y, part.c_str(), (int)part.size());
    }
    ::SetTextColor(dc, oldColor);
    ::SetBkMode(dc, mode);
    ::SelectObject(dc, old);
  }
  // While set, draw_text only gathers the page's text runs.
  std::vector<CGoxHtmlCtrl::TextRun>* runs_ = nullptr;
  // While painting the screen: the page's scroll offset and whether a selection shows.
  int paintScrollY_ = 0;
  // Off except while PaintPage draws. Printing leaves it off, so a printed page shows no
  // highlight.
  bool paintSelection_ = false;
  HDC MeasureDC() const { return measure_; }
  // Adding 36, half of 72, rounds to the nearest pixel: 11 pt is (1056 + 36) / 72 = 15, where
  // plain division would give 14.
  int pt_to_px(int pt) const override { return (pt * 96 + 36) / 72; }
  int get_default_font_size() const override { return 14; }
  const litehtml::tchar_t* get_default_font_name() const override { return kDefaultFace; }
  void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override {
    // The marker is a filled square in the middle of its box. A box 10 by 10 gives a side of 5,
    // set 2 pixels in from the left and the top.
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
      // A picture that cannot be loaded takes up no room unless the page gives it a size.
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
      // The bitmap stays in the images_ cache, so it is only borrowed for this drawing. It must be
      // selected out before the memory DC is deleted, because a bitmap still held by one DC cannot
      // be selected into another.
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
    // A page's sizes may be anything (a width of -2147483648): the edges are worked out wide
    // and brought back into the drawing range.
    auto clamp = [](long long v) { return static_cast<LONG>(std::clamp<long long>(v, INT_MIN / 2, INT_MAX / 2)); };
    // Clamping to half the int range on either side keeps a rectangle's own width in range as
    // well: from -1073741824 to 1073741823 is 2147483647, the largest int.
    auto side = [&](const litehtml::border& s, long long x0, long long y0, long long x1, long long y1) {
      if (s.width > 0 && s.style != litehtml::border_style_none && s.style != litehtml::border_style_hidden)
        Fill(dc, RECT{clamp(x0), clamp(y0), clamp(x1), clamp(y1)}, s.color);
    };
    // The first operands are long long, so a position plus a width is added in 64 bits and cannot
    // overflow before it is clamped.
    const long long l = p.x, t = p.y, r = l + p.width, bt = t + p.height;
    side(b.top, l, t, r, t + b.top.width);
    side(b.bottom, l, bt - b.bottom.width, r, bt);
    side(b.left, l, t, l + b.left.width, bt);
    side(b.right, r - b.right.width, t, r, bt);
  }
  void set_caption(const litehtml::tchar_t* caption) override { caption_ = caption ? caption : ""; }
  void set_base_url(const litehtml::tchar_t* base_url) override {
    if (base_url && *base_url) base_ = Resolve(base_url, base_);
  }
  void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
  // The address is just noted here. Following it at once would replace the document while litehtml
  // is still working in it, so OnLButtonUp takes it with TakeLink after litehtml has returned.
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
    // The address is joined to the base litehtml gives for this sheet, or to the page's base when
    // there is none. When the sheet may not be loaded or read, the text stays as it came in.
    std::string path = Resolve(url, baseurl.empty() ? base_ : baseurl);
    if (MayLoad(path, base_)) ReadLocal(path, text);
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
  std::shared_ptr<litehtml::element> create_element(const litehtml::tchar_t* tag, const litehtml::string_map&,
                                                    const std::shared_ptr<litehtml::document>& doc) override {
    // Returning null tells litehtml to make its own element for the tag. The four form tags become
    // fields.
    const std::string t = Lower(tag ? tag : "");
    if (t != "input" && t != "select" && t != "textarea" && t != "button") return nullptr;
    auto f = std::make_shared<CGoxHtmlField>(doc);
    // The reference is weak because the document owns its elements; Load turns the survivors into
    // owners once parsing is done.
    made_.push_back(f);
    return f;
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

  // The swap empties the stored address, so one click is followed at most once.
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
  // Returns a bitmap that the cache owns, so callers must not delete it. The key is the resolved
  // address, which lets two relative spellings of one picture share an entry.
  HBITMAP Image(const char* src, const char* baseurl) {
    std::string url = Resolve(src ? src : "", baseurl && *baseurl ? baseurl : base_);
    auto it = images_.find(url);
    if (it != images_.end()) return it->second;
    HBITMAP b = nullptr;
    if (MayLoad(url, base_) && LocalFileReadable(LocalPath(url)))
      b = (HBITMAP)::LoadImageA(nullptr, ToAcp(LocalPath(url).c_str()).c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
    // A failure is stored as null too. Without that, a missing picture would be looked for on disk
    // again at each paint.
    images_[url] = b;
    return b;
  }

  CGoxHtmlCtrl* owner_;
  litehtml::context ctx_;
  litehtml::document::ptr doc_;
  gox::html::TableMeasure tables_;
  HDC measure_;
  std::string base_, caption_, cursor_, pending_;
  std::map<std::string, HBITMAP> images_;
  std::vector<litehtml::position> clips_;
  std::vector<std::weak_ptr<CGoxHtmlField>> made_;
  std::vector<std::shared_ptr<CGoxHtmlField>> fields_;  // in the page's order
};

CGoxHtmlCtrl::CGoxHtmlCtrl() = default;

// A std::thread destroyed while still joinable ends the program, so the worker is waited for here
// even when no window was ever destroyed.
CGoxHtmlCtrl::~CGoxHtmlCtrl() { JoinFetch(); }

BOOL CGoxHtmlCtrl::Create(CWnd* pParent, const RECT& rect, UINT nID) {
  return Create(rect, pParent, nID, m_nKind, m_nColorStyle, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN);
}

BOOL CGoxHtmlCtrl::Create(const RECT& rect, CWnd* pParent, UINT nID, int nKind, int nColorStyle, DWORD dwStyle) {
  ControlsRegisterClasses();  // the form fields are edits, buttons and combo boxes
  // OnDestroy sets this flag and PlaceFields does nothing while it is set. Clearing it lets the
  // same object be created again.
  m_bClosing = FALSE;
  if (!CWnd::Create(nullptr, nullptr, dwStyle | WS_CHILD, rect, pParent, nID)) return FALSE;
  m_nKind = nKind;
  m_nColorStyle = nColorStyle;
  // Size messages can come while the window is being created, before this line has run. Relayout
  // tests for a missing container for that reason.
  m_container = std::make_unique<CGoxHtmlContainer>(this);
  if (ShowsPageInChild()) {
    CRect client;
    GetClientRect(&client);
    m_pageWnd = std::make_unique<CPageWnd>(this);
    // From here on a failure has to undo what was done: the page window's object goes first, then
    // the control's own window, so that the caller is not left with half a control.
    if (!m_pageWnd->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, client, this, 0)) {
      m_pageWnd.reset();
      DestroyWindow();
      return FALSE;
    }
  }
  if (m_bScript && !CreateScriptView()) {
    DestroyWindow();
    return FALSE;
  }
  return TRUE;
}

BOOL CGoxHtmlCtrl::SetHtml(LPCSTR szHtml, LPCSTR szBaseUrl) {
  if (szHtml && UsesScriptView()) return ScriptLoad(nullptr, szHtml, szBaseUrl, nullptr);
  if (!m_container || szHtml == nullptr) return FALSE;
  if (!m_container->Load(ToUtf8(szHtml), ToUtf8(szBaseUrl))) return FALSE;
  m_strLocation = szBaseUrl ? szBaseUrl : "";
  m_nScrollY = 0;
  // The text passed in here is in the code page. Navigate and OnFetched set the flag to TRUE for
  // UTF-8 pages after this call has returned; set earlier, it would be lost here.
  m_bUtf8Page = FALSE;
  m_strStatusLink.Empty();
  // The layout comes before the title event, so a sink that asks for the page's height in its
  // handler gets the new page's.
  Relayout();
  FireBrowserEvent(kEventTitleChange, GetTitle());
  return TRUE;
}

// Lays the page out at the present client width and brings what depends on positions up to date:
// text runs, selection, field windows and scroll bar. SetHtml calls it for a new page and OnSize
// for a new width. Render must come first, because PlaceFields reads the positions it works out.
void CGoxHtmlCtrl::Relayout() {
  if (!m_container || m_hWnd == nullptr) return;
  CRect r;
  GetClientRect(&r);
  m_container->Render(r.Width());
  // A new layout moves the text: its runs are gathered again and the selection ends.
  m_runs.clear();
  m_bRunsValid = FALSE;
  m_selAnchor = m_selFocus = TextPos();
  m_bSelecting = FALSE;
  PlaceFields();
  Invalidate(FALSE);
  // The own scroll bar follows a page of another size.
  if (m_bScrollBar && IsNeedRecalcScroll()) RecalcScroll();
}

void CGoxHtmlCtrl::PlaceFields() {
  if (!m_container || m_bClosing) return;
  // Hidden fields use up a number too, so a field's id follows from its place in the page: the
  // first is 1001. OnCommand looks fields up by window handle and not by this id.
  UINT id = 1000;
  for (const auto& f : m_container->Fields()) {
    ++id;
    const CGoxHtmlField::Kind kind = f->GetKind();
    if (kind == CGoxHtmlField::kHidden) continue;
    // The window is made at the first layout and afterwards just moved. That is how text the user
    // has typed survives a resize or a scroll.
    if (!f->hwnd) {
      const bool disabled = f->get_attr("disabled") != nullptr;
      const bool readOnly = f->get_attr("readonly") != nullptr;
      const char* cls = "Edit";
      DWORD style = WS_CHILD | WS_TABSTOP | WS_BORDER | (disabled ? WS_DISABLED : 0);
      std::string text;
      switch (kind) {
        case CGoxHtmlField::kPassword: style |= ES_AUTOHSCROLL | ES_PASSWORD | (readOnly ? ES_READONLY : 0); text = f->Label(); break;
        case CGoxHtmlField::kTextArea:
          style |= ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL | (readOnly ? ES_READONLY : 0);
          text = f->Label();
          break;
        case CGoxHtmlField::kCheckbox: cls = "Button"; style = (style & ~WS_BORDER) | BS_AUTOCHECKBOX; break;
        // This style does not check itself on a click. The system's automatic kind groups by
        // neighbouring windows, while a page groups by form and name, so OnCommand sets the
        // checks.
        case CGoxHtmlField::kRadio: cls = "Button"; style = (style & ~WS_BORDER) | BS_RADIOBUTTON; break;
        case CGoxHtmlField::kSubmit:
        case CGoxHtmlField::kReset:
        case CGoxHtmlField::kButton: cls = "Button"; style = (style & ~WS_BORDER) | BS_PUSHBUTTON; text = f->Label(); break;
        case CGoxHtmlField::kSelect: cls = "ComboBox"; style = (style & ~WS_BORDER) | CBS_DROPDOWNLIST | WS_VSCROLL; break;
        default: style |= ES_AUTOHSCROLL | (readOnly ? ES_READONLY : 0); text = f->Label(); break;
      }
      f->hwnd = ::CreateWindowExA(0, cls, ToAcp(text.c_str()).c_str(), style, 0, 0, 0, 0, m_hWnd,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
      // The field is left without a window this time. Its handle is still null, so the next layout
      // tries again.
      if (!f->hwnd) continue;
      ::SendMessageA(f->hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), FALSE);
      if (kind == CGoxHtmlField::kCheckbox || kind == CGoxHtmlField::kRadio) {
        f->initialChecked = f->get_attr("checked") != nullptr;
        ::SendMessageA(f->hwnd, BM_SETCHECK, f->initialChecked ? BST_CHECKED : BST_UNCHECKED, 0);
      }
      if (kind == CGoxHtmlField::kSelect) {
        // The first option is chosen when none is marked as selected, and the last marked one when
        // several are. ResetForm works it out in the same way and so returns to this choice.
        int sel = 0, i = 0;
        for (const auto& o : f->Options()) {
          ::SendMessageA(f->hwnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ToAcp(o.text.c_str()).c_str()));
          if (o.selected) sel = i;
          ++i;
        }
        ::SendMessageA(f->hwnd, CB_SETCURSEL, static_cast<WPARAM>(sel), 0);
      }
    }
    litehtml::position p = f->get_placement();
    // A combo box's window height includes its open list. A select 24 pixels high gets 24 + 8 * 24
    // = 216, while its closed part keeps its own height.
    const int extra = kind == CGoxHtmlField::kSelect ? 8 * std::max(1, (int)p.height) : 0;  // the drop-down list
    ::SetWindowPos(f->hwnd, nullptr, p.x, p.y - m_nScrollY, p.width, p.height + extra,
                   SWP_NOZORDER | SWP_NOACTIVATE | (p.width > 0 && p.height > 0 ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
  }
}

HWND CGoxHtmlCtrl::GetFieldWindow(LPCSTR szName, int nIndex) const {
  if (!m_container || !szName) return nullptr;
  int seen = 0;
  for (const auto& f : m_container->Fields()) {
    const char* name = f->get_attr("name");
    // The counter moves just for fields of this name, since && stops earlier for the others. Index
    // 1 is thus the second field of the name, wherever it stands in the page. A hidden field
    // counts but has no window, so it gives null.
    if (name && ToAcp(name) == szName && seen++ == nIndex) return f->hwnd;
  }
  return nullptr;
}

BOOL CGoxHtmlCtrl::OnCommand(WPARAM wParam, LPARAM lParam) {
  HWND from = reinterpret_cast<HWND>(lParam);
  // A menu or accelerator command carries no window in lParam and goes to the base class, as do
  // notifications other than a click.
  if (!m_container || !from || HIWORD(wParam) != BN_CLICKED) return CWnd::OnCommand(wParam, lParam);
  for (const auto& f : m_container->Fields()) {
    if (f->hwnd != from) continue;
    switch (f->GetKind()) {
      case CGoxHtmlField::kRadio: {
        // One of a name in a form is checked.
        litehtml::element::ptr form = FormOf(f.get());
        const char* name = f->get_attr("name");
        // The checks are set by hand across the radio buttons of the same form and name. Buttons
        // outside a form have a null form and so make up a group among themselves.
        for (const auto& o : m_container->Fields())
          if (o->GetKind() == CGoxHtmlField::kRadio && o->hwnd && FormOf(o.get()) == form && name && o->get_attr("name") &&
              std::string(name) == o->get_attr("name"))
            ::SendMessageA(o->hwnd, BM_SETCHECK, o == f ? BST_CHECKED : BST_UNCHECKED, 0);
        break;
      }
      case CGoxHtmlField::kSubmit: Submit(f.get()); break;
      case CGoxHtmlField::kReset: ResetForm(FormOf(f.get())); break;
      default: break;
    }
    return TRUE;
  }
  return CWnd::OnCommand(wParam, lParam);
}

litehtml::element::ptr CGoxHtmlCtrl::FormOf(litehtml::element* pField) const {
  // Walks up from the field's parent to the nearest form element. Fields outside a form give null,
  // and since callers compare the results, such fields act together as one form.
  for (litehtml::element::ptr e = pField ? pField->parent() : nullptr; e; e = e->parent())
    if (Lower(e->get_tagName() ? e->get_tagName() : "") == "form") return e;
  return nullptr;
}

void CGoxHtmlCtrl::ResetForm(const litehtml::element::ptr& form) {
  for (const auto& f : m_container->Fields()) {
    // Hidden fields have no window and are passed over; the user cannot have changed them.
    if (!f->hwnd || FormOf(f.get()) != form) continue;
    switch (f->GetKind()) {
      case CGoxHtmlField::kCheckbox:
      case CGoxHtmlField::kRadio: ::SendMessageA(f->hwnd, BM_SETCHECK, f->initialChecked ? BST_CHECKED : BST_UNCHECKED, 0); break;
      case CGoxHtmlField::kSelect: {
        int sel = 0, i = 0;
        for (const auto& o : f->Options()) {
          if (o.selected) sel = i;
          ++i;
        }
        ::SendMessageA(f->hwnd, CB_SETCURSEL, static_cast<WPARAM>(sel), 0);
        break;
      }
      case CGoxHtmlField::kText:
      case CGoxHtmlField::kPassword:
      case CGoxHtmlField::kTextArea: ::SetWindowTextA(f->hwnd, ToAcp(f->Label().c_str()).c_str()); break;
      default: break;
    }
  }
}

// Builds the text a browser would send for the submitter's form, in page order: a field q holding
// "a b" and a ticked box c without a value give "q=a+b&c=on". Fields that are disabled or have no
// name are left out, and so are submit buttons other than the one pressed.
CString CGoxHtmlCtrl::GetFormData(litehtml::element* pSubmitter) const {
  std::string data;
  if (!m_container) return CString();
  litehtml::element::ptr form = FormOf(pSubmitter);
  // The page's own text is in its charset; the windows hold code-page text.
  auto value = [&](const std::string& acp) { return FormEncode(m_bUtf8Page ? AcpToUtf8(acp.c_str()) : acp); };
  auto add = [&](const char* name, const std::string& acpValue) {
    if (!name || !*name) return;
    if (!data.empty()) data += '&';
    data += value(ToAcp(name)) + "=" + value(acpValue);
  };
  for (const auto& f : m_container->Fields()) {
    if (FormOf(f.get()) != form || f->get_attr("disabled")) continue;
    const char* name = f->get_attr("name");
    switch (f->GetKind()) {
      case CGoxHtmlField::kHidden: add(name, ToAcp(f->Label().c_str())); break;
      case CGoxHtmlField::kText:
      case CGoxHtmlField::kPassword:
      case CGoxHtmlField::kTextArea: {
        std::string text;
        if (f->hwnd) {
          // The extra byte is room for the ending zero that GetWindowText writes. For "abc" the
          // buffer has 4 bytes, the call returns 3, and the second resize cuts the zero off again.
          text.resize(static_cast<size_t>(std::max(0, ::GetWindowTextLengthA(f->hwnd))) + 1);
          text.resize(static_cast<size_t>(std::max(0, ::GetWindowTextA(f->hwnd, text.data(), static_cast<int>(text.size())))));
        }
        add(name, text);
        break;
      }
      case CGoxHtmlField::kCheckbox:
      case CGoxHtmlField::kRadio:
        if (f->hwnd && ::SendMessageA(f->hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED) add(name, ToAcp(f->get_attr("value", "on")));
        break;
      case CGoxHtmlField::kSelect: {
        const int sel = f->hwnd ? static_cast<int>(::SendMessageA(f->hwnd, CB_GETCURSEL, 0, 0)) : -1;
        const auto options = f->Options();
        // With no row chosen the combo box answers -1, and the select adds nothing to the data.
        if (sel >= 0 && sel < static_cast<int>(options.size())) add(name, ToAcp(options[static_cast<size_t>(sel)].value.c_str()));
        break;
      }
      case CGoxHtmlField::kSubmit:
        if (f.get() == pSubmitter) add(name, ToAcp(f->Label().c_str()));
        break;
      default: break;
    }
  }
  return CString(data.c_str());
}

void CGoxHtmlCtrl::Submit(litehtml::element* pSubmitter) {
  litehtml::element::ptr form = FormOf(pSubmitter);
  const std::string data = static_cast<LPCSTR>(GetFormData(pSubmitter));
  // The form's own script (onsubmit) does not run: the form goes as its fields say.
  std::string action = form && form->get_attr("action") ? form->get_attr("action") : "";
  // A form without an action goes back to the address of the page it stands on.
  std::string url = action.empty() ? ToUtf8(m_strLocation) : Resolve(action, m_container->Base());
  const bool post = form && Lower(form->get_attr("method", "get")) == "post";
  if (!post) {
    const size_t q = url.find_first_of("?#");
    if (q != std::string::npos) url.resize(q);
    url += "?" + data;
  }
  const std::string acp = ToAcp(url.c_str());
  // A derived class can refuse the address here, and then nothing is stored or posted.
  if (!OnBeforeNavigate(acp.c_str())) return;
  // The page goes once the click is done: its fields' windows (the button too) go with it.
  m_strPendingUrl = acp;
  m_strPendingBody = post ? data : "";
  m_bPendingPost = post;
  PostMessage(WM_HTML_SUBMIT, 0, 0);
}

LRESULT CGoxHtmlCtrl::OnSubmitNow(WPARAM, LPARAM) {
  // Two quick clicks post two messages but share one stored request. The first message takes it,
  // and the second finds the address empty.
  if (m_strPendingUrl.empty()) return 0;
  // The request is copied and cleared before the page changes, so the stored strings are free for
  // a new request by then.
  const std::string url = m_strPendingUrl, body = m_strPendingBody;
  const BOOL post = m_bPendingPost;
  m_strPendingUrl.clear();
  m_strPendingBody.clear();
  if (post) Navigate2(url.c_str(), 0, nullptr, "Content-Type: application/x-www-form-urlencoded\r\n", body.data(), static_cast<int>(body.size()));
  else Navigate(url.c_str());
  return 0;
}

BOOL CGoxHtmlCtrl::PreTranslateMessage(MSG* pMsg) {
  // Enter in a one-line field sends its form, as the form's first submit button would.
  if (m_script) return FALSE;  // the page takes its own keys
  // The key goes to the field's window and not to this control, so it has to be caught here,
  // before it is dispatched.
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && m_container) {
    for (const auto& f : m_container->Fields()) {
      if (f->hwnd != pMsg->hwnd) continue;
      const CGoxHtmlField::Kind k = f->GetKind();
      // Enter in a text area, a list or a button keeps its usual meaning; leaving the loop passes
      // the key on to the base class.
      if (k != CGoxHtmlField::kText && k != CGoxHtmlField::kPassword) break;
      litehtml::element::ptr form = FormOf(f.get());
      // The button is passed as the submitter so that its own name and value are sent along, as if
      // it had been clicked. In a form without one, the text field stands in and no button's value
      // is sent.
      for (const auto& b : m_container->Fields())
        if (b->GetKind() == CGoxHtmlField::kSubmit && FormOf(b.get()) == form) {
          Submit(b.get());
          return TRUE;
        }
      Submit(f.get());
      return TRUE;
    }
  }
  return CWnd::PreTranslateMessage(pMsg);
}

CString CGoxHtmlCtrl::GetTitle() const {
  if (m_script) return ScriptTitle();
  return m_container ? CString(ToAcp(m_container->Caption().c_str()).c_str()) : CString(); }

int CGoxHtmlCtrl::GetPageHeight() const { return m_container && m_container->Doc() ? m_container->Doc()->height() : 0; }

void CGoxHtmlCtrl::SetScrollY(int y) {
  CRect r;
  GetClientRect(&r);
  // A page 1000 high in a client area of 300 scrolls from 0 to 700. A page that fits is held at 0.
  m_nScrollY = std::clamp(y, 0, std::max(0, GetPageHeight() - r.Height()));
  if (m_bScrollBar && m_hWnd) {
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_POS;
    si.nPos = m_nScrollY;
    ::SetScrollInfo(m_hWnd, SB_VERT, &si, TRUE);
  }
  // The fields are real windows and do not move with the drawing, so they are placed again for the
  // new offset.
  PlaceFields();
  Invalidate(FALSE);
}

void CGoxHtmlCtrl::SetFocusToDocument() {
  if (m_hWnd && !m_bNoFocus) SetFocus();
}

void CGoxHtmlCtrl::Set3DBorder(BOOL bBorder) {
  if (!m_hWnd) return;
  // A changed border style shows once the frame is worked out again, which SWP_FRAMECHANGED asks
  // for.
  ModifyStyleEx(bBorder ? 0 : WS_EX_CLIENTEDGE, bBorder ? WS_EX_CLIENTEDGE : 0, SWP_FRAMECHANGED);
}

BOOL CGoxHtmlCtrl::Has3DBorder() const { return m_hWnd && (GetExStyle() & WS_EX_CLIENTEDGE) != 0; }

void CGoxHtmlCtrl::SetScroll(BOOL bScroll) {
  m_bScrollBar = bScroll;
  RecalcScroll();
}

void CGoxHtmlCtrl::SetMustHaveScroll(BOOL bMust) {
  m_bMustHaveScroll = bMust;
  RecalcScroll();
}

int CGoxHtmlCtrl::GetHtmlDocWidth() const { return m_container && m_container->Doc() ? m_container->Doc()->width() : 0; }

BOOL CGoxHtmlCtrl::IsNeedRecalcScroll() const {
  return GetHtmlDocHeight() != m_nScrolledHeight || GetHtmlDocWidth() != m_nScrolledWidth;
}

void CGoxHtmlCtrl::RecalcScroll() {
  if (!m_hWnd) return;
  // The sizes are noted before the bar is shown or hidden. That changes the client width and can
  // bring a WM_SIZE and another Relayout from inside this call, which then recalculates again just
  // if the page's size has really changed.
  m_nScrolledHeight = GetHtmlDocHeight();
  m_nScrolledWidth = GetHtmlDocWidth();
  // A page with scripts scrolls itself.
  const BOOL own = m_bScrollBar && !m_script;
  CRect r;
  GetClientRect(&r);
  const BOOL taller = m_nScrolledHeight > r.Height();
  if (!own || (!taller && !m_bMustHaveScroll)) {
    ::ShowScrollBar(m_hWnd, SB_VERT, FALSE);
    // A page that fits must not stay scrolled from before, or its top would be out of reach
    // without a bar.
    if (!taller) SetScrollY(0);
    return;
  }
  ::ShowScrollBar(m_hWnd, SB_VERT, TRUE);
  GetClientRect(&r);  // the bar takes its width from the client area
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  // With SIF_DISABLENOSCROLL a bar that has nothing to scroll is greyed instead of hidden, which
  // is what a control that must have its bar needs.
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | (m_bMustHaveScroll ? SIF_DISABLENOSCROLL : 0);
  si.nMin = 0;
  // The maximum is inclusive. For a page 1000 high in a client area of 300, nMax is 999 and nPage
  // 300, so the thumb stops at 999 - 300 + 1 = 700, the same limit SetScrollY uses.
  si.nMax = std::max(0, m_nScrolledHeight - 1);
  si.nPage = static_cast<UINT>(std::max(0L, static_cast<long>(r.Height())));
  si.nPos = m_nScrollY;
  ::SetScrollInfo(m_hWnd, SB_VERT, &si, TRUE);
  // Setting the same position again clamps it to the new page height and moves the fields along.
  SetScrollY(m_nScrollY);
}

LRESULT CGoxHtmlCtrl::OnRecalcScroll(WPARAM, LPARAM) {
  RecalcScroll();
  return 0;
}

void CGoxHtmlCtrl::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*) {
  if (m_script || !m_bScrollBar) return;
  CRect r;
  GetClientRect(&r);
  // A page step leaves 40 pixels, one line step, of the old view in sight. In a very low window it
  // is still at least 1, so the view moves.
  const int page = std::max(1, static_cast<int>(r.Height()) - 40);
  int y = m_nScrollY;
  switch (nSBCode) {
    case SB_LINEUP: y -= 40; break;
    case SB_LINEDOWN: y += 40; break;
    case SB_PAGEUP: y -= page; break;
    case SB_PAGEDOWN: y += page; break;
    case SB_TOP: y = 0; break;
    // This lies past the last valid position; SetScrollY brings it back.
    case SB_BOTTOM: y = GetPageHeight(); break;
    case SB_THUMBTRACK: case SB_THUMBPOSITION: y = static_cast<int>(nPos); break;
    default: return;
  }
  SetScrollY(y);
}

void CGoxHtmlCtrl::JoinFetch() {
  // Waits until the worker has finished its request. It comes before a new thread is assigned,
  // because assigning over a std::thread that is still joinable ends the program.
  if (m_fetch.joinable()) m_fetch.join();
}

BOOL CGoxHtmlCtrl::Navigate2(LPCSTR szUrl, DWORD, LPCSTR, LPCSTR szHeaders, const void* pPostData, int nPostLength) {
  if (szUrl && *szUrl && UsesScriptView()) {
    if (pPostData && nPostLength > 0)
      return ScriptPost(szUrl, szHeaders, std::string(static_cast<const char*>(pPostData), static_cast<size_t>(nPostLength)));
    return ScriptLoad(szUrl, nullptr, nullptr, szHeaders);
  }
  if (!m_container || szUrl == nullptr || *szUrl == 0) return FALSE;
  const std::string url = ToUtf8(szUrl);
  std::string body = pPostData && nPostLength > 0 ? std::string(static_cast<const char*>(pPostData), static_cast<size_t>(nPostLength)) : "";
  std::string headers = szHeaders ? szHeaders : "";
  // A local file takes no headers or body, and a request with neither is a plain GET, so both go
  // the simple way.
  if (!IsRemote(url) || (body.empty() && headers.empty())) return Navigate(szUrl);
  UrlParts parts;
  // The address is tried here, so that a malformed one gives FALSE at once and not a silent
  // failure on the worker.
  if (!SplitUrl(url, &parts)) return FALSE;
  JoinFetch();
  const unsigned serial = ++m_nFetchSerial;
  // The worker gets the window handle and copies of the strings, not the control itself, and so
  // touches none of its members.
  HWND self = m_hWnd;
  m_fetch = std::thread([self, url, serial, headers, body] {
    // Once the message is posted, the text and the pair around it belong to whoever takes the
    // message: OnFetched, or the clearing loop in OnDestroy.
    auto* got = new std::string;
    if (!Send(url, headers, body, *got) || !::PostMessageA(self, WM_HTML_FETCHED, serial, (LPARAM) new std::pair<std::string, std::string*>(url, got)))
      delete got;
  });
  return TRUE;
}

BOOL CGoxHtmlCtrl::Navigate(LPCSTR szUrl) {
  if (szUrl && *szUrl && UsesScriptView()) return ScriptLoad(szUrl, nullptr, nullptr, nullptr);
  if (!m_container || szUrl == nullptr || *szUrl == 0) return FALSE;
  const std::string url = ToUtf8(szUrl);
  if (!IsRemote(url)) {
    // A file's address may carry a query (a form sent to a file): the file is what opens.
    std::string file = url;
    const size_t query = file.find_first_of("?#");
    if (query != std::string::npos) file.resize(query);
    std::string body;
    if (!ReadLocal(file, body)) return FALSE;
    // Files are in the code page unless they say UTF-8.
    const bool utf8 = body.find("charset=utf-8") != std::string::npos || body.find("charset=\"utf-8\"") != std::string::npos ||
                      body.compare(0, 3, "\xEF\xBB\xBF") == 0;
    // SetHtml takes code-page text, so a UTF-8 file is converted before the call and back again
    // inside it. The flag after it makes GetFormData send this page's forms in UTF-8.
    if (!SetHtml(utf8 ? Utf8ToAcp(body).c_str() : body.c_str(), szUrl)) return FALSE;
    m_bUtf8Page = utf8;
    return TRUE;
  }
  // A page from the network is fetched away from the UI thread; the newest request wins.
  JoinFetch();
  // Raising the number makes results of earlier requests stale: a message already waiting in the
  // queue carries the old number, and OnFetched throws it away.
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
  // A stale or refused page skips this branch but still reaches the deletes below, since the
  // message handed over ownership.
  if ((unsigned)wParam == m_nFetchSerial && SetHtml(Utf8ToAcp(*got->second).c_str(), ToAcp(got->first.c_str()).c_str()))
    m_bUtf8Page = TRUE;  // pages from the network are UTF-8 text
  delete got->second;
  delete got;
  return 0;
}

void CGoxHtmlCtrl::OnDestroy() {
  // Set before anything is torn down, so that a layout set off on the way does not make new field
  // windows.
  m_bClosing = TRUE;
  if (m_script) {
    KillTimer(0x3B3);
    m_script.reset();
  }
  // The fields' windows go first, while the page that placed them is still whole.
  if (m_container)
    for (const auto& f : m_container->Fields()) f->DestroyFieldWindow();
  // The wait must come before the queue is searched. Once the worker has ended it can post no
  // more, so the loop finds whatever it left.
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
  if (url.empty()) return;
  if (m_bHandleLink) {
    // The parent gets a pointer into a local string that is valid just during this call.
    // SendMessage returns after the parent is done; a parent that needs the address later has to
    // copy it.
    if (CWnd* parent = GetParent()) parent->SendMessage(kHtmlLinkNotice, reinterpret_cast<WPARAM>(acp.c_str()), 0);
    return;
  }
  if (OnBeforeNavigate(acp.c_str())) Navigate(acp.c_str());
}

CString CGoxHtmlCtrl::OverLink() const {
  if (!m_container || !m_container->Doc()) return CString();
  // The element under the pointer is often inside the link, as the b in <a><b>text</b></a>, so the
  // search goes up through its parents. The address is returned as the page writes it, not joined
  // to the base.
  for (litehtml::element::const_ptr e = m_container->Doc()->get_over_element(); e; e = e->parent()) {
    const char* tag = e->get_tagName();
    const char* href = tag && std::strcmp(tag, "a") == 0 ? e->get_attr("href") : nullptr;
    if (href && *href) return CString(ToAcp(href).c_str());
  }
  return CString();
}

BOOL CGoxHtmlCtrl::NoticeLinkMenu(CPoint point) {
  if (!m_bHandleLink || !m_container || !m_container->Doc()) return FALSE;
  litehtml::position::vector boxes;
  // OverLink reads the element litehtml noted last. Feeding it this point first makes the answer
  // fit the click, even when no mouse move came before it.
  m_container->Doc()->on_mouse_over(point.x, point.y + m_nScrollY, point.x, point.y, boxes);
  const CString link = OverLink();
  if (link.IsEmpty()) return FALSE;
  if (CWnd* parent = GetParent())
    parent->SendMessage(kHtmlLinkMenuNotice, reinterpret_cast<WPARAM>(static_cast<LPCSTR>(link)), 0);
  return TRUE;
}

LRESULT CGoxHtmlCtrl::OnPrintClient(WPARAM wParam, LPARAM) {
  CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
  if (dc) Printing(dc, 1);
  return 0;
}

void CGoxHtmlCtrl::Printing(CDC* pDC, int nScale) {
  if (pDC == nullptr || !GetSafeHwnd()) return;
  CRect r;
  GetClientRect(&r);
  if (m_script) {
    // Just the script view uses nScale, and values under 1 count as 1. The laid-out page below
    // relies on the mapping set in the caller's DC.
    PrintScript(*pDC, r, nScale < 1 ? 1 : nScale);
    return;
  }
  // The laid-out page draws itself at its own size; the caller's mapping scales it.
  HBRUSH white = ::CreateSolidBrush(RGB(255, 255, 255));
  ::FillRect(pDC->m_hDC, &r, white);
  ::DeleteObject(white);
  if (m_container && m_container->Doc()) {
    litehtml::position clip(0, 0, r.Width(), r.Height());
    m_container->Doc()->draw((litehtml::uint_ptr)pDC->m_hDC, 0, -m_nScrollY, &clip);
  }
}

BOOL CGoxHtmlCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

CWnd* CGoxHtmlCtrl::GetPageWnd() const { return m_pageWnd && m_pageWnd->m_hWnd ? m_pageWnd.get() : nullptr; }

LRESULT CGoxHtmlCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The page window repaints and resizes along with the control: a paint of the control
  // invalidates it too, and a new size is passed on. It is kept at the bottom of the child
  // windows, so that the form fields stay visible above it.
  if (CWnd* page = GetPageWnd()) {
    if (message == WM_PAINT) page->Invalidate(FALSE);
    else if (message == WM_SIZE && wParam != SIZE_MINIMIZED)
      page->SetWindowPos(&CWnd::wndBottom, 0, 0, LOWORD(lParam), HIWORD(lParam), SWP_NOACTIVATE);
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

void CGoxHtmlCtrl::OnPaint() {
  // The paint DC is made even when the page window does the drawing. It marks the area as painted;
  // without that, WM_PAINT would come again without end.
  CPaintDC dc(this);
  CRect r;
  GetClientRect(&r);
  // The page window shows the page.
  if (GetPageWnd()) return;
  PaintPage(dc, r);
}

void CGoxHtmlCtrl::PaintPage(CDC& dc, const CRect& r) {
  if (m_script) {
    PaintScript(dc, r);
    return;
  }
  HBRUSH white = ::CreateSolidBrush(RGB(255, 255, 255));
  ::FillRect(dc.m_hDC, &r, white);
  ::DeleteObject(white);
  if (m_container && m_container->Doc()) {
    litehtml::position clip(0, 0, r.Width(), r.Height());
    // draw_text gets screen positions while the runs hold page positions. A run at page y 300,
    // with the page scrolled by 100, is drawn at 200 and found again as 200 + 100.
    m_container->paintScrollY_ = m_nScrollY;
    m_container->paintSelection_ = IsSelectedNow() != FALSE;
    m_container->Doc()->draw((litehtml::uint_ptr)dc.m_hDC, 0, -m_nScrollY, &clip);
    m_container->paintSelection_ = false;
  }
}

void CGoxHtmlCtrl::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (m_script) {
    ScriptResize(cx, cy);
    return;
  }
  // A minimized window has no width. Skipping it saves a layout one pixel wide and keeps the
  // user's selection.
  if (cx > 0) Relayout();
}

void CGoxHtmlCtrl::OnMouseMove(UINT nFlags, CPoint point) {
  if (m_script) return ScriptMouse(WM_MOUSEMOVE, point, 0);
  if (!m_container || !m_container->Doc()) return;
  if (m_bSelecting && (nFlags & MK_LBUTTON)) {
    const TextPos at = PosAt(point.x, point.y + m_nScrollY);
    if (!(at == m_selFocus)) {
      m_selFocus = at;
      Invalidate(FALSE);
    }
  }
  litehtml::position::vector boxes;
  // litehtml answers true when the element under the pointer changed in a way that needs
  // redrawing, such as a hover style. It takes the page position first, then the one in the client
  // area.
  if (m_container->Doc()->on_mouse_over(point.x, point.y + m_nScrollY, point.x, point.y, boxes)) Invalidate(FALSE);
  // The link under the pointer goes to the owner's status line.
  const CString link = OverLink();
  // The sink hears of a change and not of each move. Leaving a link sends an empty text, which
  // clears the status line.
  if (link != m_strStatusLink) {
    m_strStatusLink = link;
    FireBrowserEvent(kEventStatusText, link);
  }
}

void CGoxHtmlCtrl::FireBrowserEvent(int nEvent, const CString& text) {
  if (m_eventSink) m_eventSink(nEvent, text);
}

void CGoxHtmlCtrl::OnLButtonDown(UINT, CPoint point) {
  if (m_bNoticeParent) {
    if (CWnd* parent = GetParent()) parent->SendMessage(kHtmlClickNotice, 0, 0);
    // The parent may destroy this window while it handles the notice; nothing more is done in that
    // case.
    if (!m_hWnd) return;
  }
  if (m_script) return ScriptMouse(WM_LBUTTONDOWN, point, 0);
  if (!m_container || !m_container->Doc()) return;
  litehtml::position::vector boxes;
  m_container->Doc()->on_lbutton_down(point.x, point.y + m_nScrollY, point.x, point.y, boxes);
  // A press starts a selection at the text under it (while the page's text may be selected); an
  // old one ends.
  if (IsSelectedNow()) Invalidate(FALSE);
  if (!m_bSelection) return;
  // The runs are gathered when a selection first needs them and not at each layout. PosAt works on
  // them, so this has to come first.
  CollectRuns();
  m_selAnchor = m_selFocus = PosAt(point.x, point.y + m_nScrollY);
  m_bSelecting = TRUE;
  // With the mouse captured, moves and the release reach the control even when the drag leaves its
  // window.
  SetCapture();
}

void CGoxHtmlCtrl::OnLButtonUp(UINT, CPoint point) {
  if (m_script) return ScriptMouse(WM_LBUTTONUP, point, 0);
  if (!m_container || !m_container->Doc()) return;
  if (m_bSelecting) {
    m_bSelecting = FALSE;
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  }
  litehtml::position::vector boxes;
  m_container->Doc()->on_lbutton_up(point.x, point.y + m_nScrollY, point.x, point.y, boxes);
  // The link is taken out even when it will not be followed. Left in place, it would be opened by
  // a later click somewhere else.
  std::string link = m_container->TakeLink();
  // A drag that selected text is no click on a link.
  if (!link.empty() && !IsSelectedNow()) FollowLink(link);
}

// ---- Text selection ----------------------------------------------------------------------------

void CGoxHtmlCtrl::CollectRuns() {
  // Has the page drawn once with runs_ set, so that draw_text stores the text pieces with their
  // places instead of painting. The result holds until Relayout clears m_bRunsValid.
  if (m_bRunsValid || !m_container || !m_container->Doc() || m_hWnd == nullptr) return;
  m_runs.clear();
  CRect r;
  GetClientRect(&r);
  const int height = std::max(GetPageHeight(), r.Height());
  // The clip covers the whole page and not just the visible part, because litehtml leaves out what
  // lies outside it.
  litehtml::position clip(0, 0, std::max(r.Width(), m_container->Doc()->width()), std::max(height, 1));
  m_container->runs_ = &m_runs;
  m_container->Doc()->draw((litehtml::uint_ptr)m_container->MeasureDC(), 0, 0, &clip);
  // This must be reset, or later paints would go on gathering text and show none.
  m_container->runs_ = nullptr;
  m_runs.erase(std::remove_if(m_runs.begin(), m_runs.end(), [](const TextRun& t) { return t.text.empty(); }), m_runs.end());
  m_bRunsValid = TRUE;
}

int CGoxHtmlCtrl::RunTextWidth(const TextRun& r, size_t bytes) const {
  return m_container ? m_container->text_width(r.text.substr(0, bytes).c_str(), (litehtml::uint_ptr)r.font) : 0;
}

int CGoxHtmlCtrl::RunAt(int x, int docY) const {
  // The match is exact: a run is known by the position of its top left corner, which draw_text is
  // given again at each paint.
  for (size_t i = 0; i < m_runs.size(); ++i)
    if (m_runs[i].x == x && m_runs[i].y == docY) return static_cast<int>(i);
  return -1;
}

CGoxHtmlCtrl::TextPos CGoxHtmlCtrl::PosAt(int x, int y) {
  TextPos out;
  if (m_runs.empty()) return out;
  // The run under the point, else the nearest on its line; above all text the start, below it
  // the end.
  int best = -1;
  long bestDistance = LONG_MAX;
  for (size_t i = 0; i < m_runs.size(); ++i) {
    const TextRun& r = m_runs[i];
    if (y < r.y || y >= r.y + std::max(r.h, 1)) continue;
    // The distance is 0 inside a run. For one from 10 to 30, x 5 is 5 away and x 30 is 1 away,
    // since the right edge no longer belongs to the run.
    const long d = x < r.x ? r.x - x : x >= r.x + r.w ? x - (r.x + r.w) + 1 : 0;
    if (d < bestDistance) best = static_cast<int>(i), bestDistance = d;
  }
  // No line at this height: the point goes to the start of the first run below it, or past the
  // last run to the end of the text.
  if (best < 0) {
    for (size_t i = 0; i < m_runs.size(); ++i)
      if (m_runs[i].y > y) return TextPos{static_cast<int>(i), 0};
    return TextPos{static_cast<int>(m_runs.size()) - 1, static_cast<int>(m_runs.back().text.size())};
  }
  const TextRun& r = m_runs[static_cast<size_t>(best)];
  out.run = best;
  // The character boundary nearest the point.
  size_t at = 0;
  int left = 0;
  while (at < r.text.size()) {
    // Bytes of the form 10xxxxxx continue a UTF-8 character. Stepping over them keeps a selection
    // from cutting a character in two.
    size_t next = at + 1;
    while (next < r.text.size() && (static_cast<unsigned char>(r.text[next]) & 0xC0) == 0x80) ++next;
    const int right = RunTextWidth(r, next);
    // The middle of a character decides. In "ab" with letters 10 wide, an offset of 4 lies before
    // 5 and gives position 0; an offset of 6 passes that, is below 15 and gives position 1.
    if (x - r.x < (left + right) / 2) break;
    left = right;
    at = next;
  }
  out.at = static_cast<int>(at);
  return out;
}

BOOL CGoxHtmlCtrl::IsSelectedNow() const { return !(m_selAnchor == m_selFocus) && !m_runs.empty(); }

BOOL CGoxHtmlCtrl::SelectedPart(int i, size_t* from, size_t* to) const {
  // Gives the selected bytes of one run. Dragging back from run 2, byte 3 to run 0, byte 1 selects
  // run 0 from byte 1 to its end, the whole of run 1 and the first 3 bytes of run 2. An empty part
  // answers FALSE, so callers need no test of their own.
  if (!IsSelectedNow() || i < 0 || i >= static_cast<int>(m_runs.size())) return FALSE;
  const TextPos a = m_selAnchor < m_selFocus ? m_selAnchor : m_selFocus;
  const TextPos b = m_selAnchor < m_selFocus ? m_selFocus : m_selAnchor;
  if (i < a.run || i > b.run) return FALSE;
  const size_t n = m_runs[static_cast<size_t>(i)].text.size();
  *from = i == a.run ? std::min<size_t>(static_cast<size_t>(a.at), n) : 0;
  *to = i == b.run ? std::min<size_t>(static_cast<size_t>(b.at), n) : n;
  return *to > *from;
}

size_t CGoxHtmlCtrl::GetTableDepth() const { return m_container ? m_container->Tables().depth : 0; }
double CGoxHtmlCtrl::GetLayoutWork() const { return m_container ? m_container->Tables().work : 0; }

CString CGoxHtmlCtrl::GetSelectedText() {
  std::string out;
  const TextRun* previous = nullptr;
  for (size_t i = 0; i < m_runs.size(); ++i) {
    size_t from = 0, to = 0;
    if (!SelectedPart(static_cast<int>(i), &from, &to)) continue;
    const TextRun& r = m_runs[i];
    // A run below the last one starts a line; one right of it with room between is a new word.
    if (previous) {
      // Line breaks are not in the runs and are worked out from their places: after a run at y 10
      // that is 16 high, one at y 26 or lower starts a new line.
      if (r.y >= previous->y + previous->h) out += "\r\n";
      else if (r.x > previous->x + previous->w) out += " ";
    }
    out += r.text.substr(from, to - from);
    previous = &r;
  }
  return CString(ToAcp(out.c_str()).c_str());
}

void CGoxHtmlCtrl::SelectAll() {
  if (m_script || !m_bSelection) return;
  CollectRuns();
  if (m_runs.empty()) return;
  m_selAnchor = TextPos();
  // The end lies one past the last byte of the last run, the same form PosAt returns for a point
  // below the text.
  m_selFocus = TextPos{static_cast<int>(m_runs.size()) - 1, static_cast<int>(m_runs.back().text.size())};
  if (m_hWnd) Invalidate(FALSE);
}

void CGoxHtmlCtrl::SetSelection(BOOL bSelection) {
  m_bSelection = bSelection;
  if (!bSelection) {
    ClearSelection();
    // Selecting may be switched off in the middle of a drag, so the drag is ended and the mouse
    // given back as well.
    m_bSelecting = FALSE;
    if (m_hWnd && ::GetCapture() == m_hWnd) ::ReleaseCapture();
  }
  ApplyScriptSelection();
}

void CGoxHtmlCtrl::ClearSelection() {
  // Asked before the positions are reset, so that the window is redrawn just when a highlight has
  // to disappear.
  const BOOL had = IsSelectedNow();
  m_selAnchor = m_selFocus = TextPos();
  if (had && m_hWnd) Invalidate(FALSE);
}

BOOL CGoxHtmlCtrl::Copy() {
  const CString text = GetSelectedText();
  // An empty selection returns before the clipboard is opened, so what it held stays there.
  if (text.IsEmpty() || !::OpenClipboard(m_hWnd)) return FALSE;
  ::EmptyClipboard();
  const size_t n = static_cast<size_t>(text.GetLength()) + 1;
  // The clipboard takes movable memory, which has to be locked to be written and unlocked before
  // it is handed over. The size includes the ending zero that CF_TEXT needs.
  HGLOBAL mem = ::GlobalAlloc(GMEM_MOVEABLE, n);
  BOOL ok = FALSE;
  if (mem) {
    std::memcpy(::GlobalLock(mem), text.GetString(), n);
    ::GlobalUnlock(mem);
    ok = ::SetClipboardData(CF_TEXT, mem) != nullptr;
    // After a successful call the system owns the memory and it must not be freed here; after a
    // failed one it is still ours.
    if (!ok) ::GlobalFree(mem);
  }
  ::CloseClipboard();
  return ok;
}

BOOL CGoxHtmlCtrl::ExecWB(int nCmd, int) {
  switch (nCmd) {
    case 12: return Copy();
    case 17: SelectAll(); return TRUE;
    default: return FALSE;
  }
}

BOOL CGoxHtmlCtrl::OnMouseWheel(UINT, short zDelta, CPoint pt) {
  if (m_script) {
    // Wheel messages give the pointer in screen coordinates, while the script view's other mouse
    // messages use client ones.
    ScreenToClient(&pt);
    ScriptMouse(WM_MOUSEWHEEL, pt, zDelta);
    return TRUE;
  }
  // One notch of the wheel is 120 and moves the page 40 pixels. Turning it two notches towards the
  // user gives -240, which scrolls down by 80.
  SetScrollY(m_nScrollY - zDelta / 120 * 40);
  return TRUE;
}
