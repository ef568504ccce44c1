// The web engine under the browser control: pages with their scripts run in WPE WebKit, rendered
// off-screen into shared memory (no display, no GPU), one view per control. The engine and its
// libraries are loaded with the first view, not before (webengine_module.h).
//
// Everything here runs on one thread, the thread that made the first view: the engine's own
// work (its connections to the web and network processes) waits in the GLib main context of
// that thread, which the window's message loop drives by calling Pump. The engine's processes
// are its own executables; nothing of a page runs in this process.
//
// Page script reaches the host through window.external: every method called on it is a host
// call, name and string arguments, answered synchronously with a string. The call travels as a
// synchronous request to a private scheme that carries a secret of the view, given only to the
// view's top frame, and is answered only while the top frame's origin is one the view trusts
// (SetTrustedHosts): a page of any other host, or a frame inside a trusted page that comes from
// elsewhere, gets nothing and the refusal is reported.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace webengine {

// Whether the engine can serve this process, the reason when not. Before the first view it
// answers from the engine's module being installed, loading nothing (a control asks at its
// creation); from the first view on, whether the engine started (its libraries and shared-memory
// rendering are there). View::Create refuses a view when the engine cannot start.
bool Available(std::string* why = nullptr);

// Runs what the engine has ready on the calling thread, without waiting; TRUE when anything ran.
bool Pump();

// Runs the engine until done() is true or ms milliseconds passed (for callers without a message
// loop of their own: tests, a synchronous wait for a page); TRUE when done() became true.
bool PumpUntil(const std::function<bool()>& done, int ms);

struct Header {
  std::string name, value;
};
struct Cookie {
  std::string name, value;
};

class View {
 public:
  struct Events {
    // A new picture is in Pixels().
    std::function<void()> frame;
    // The top frame finished loading this address (also after a failed load).
    std::function<void(const std::string& url)> loaded;
    // The top frame's title or address changed.
    std::function<void(const std::string& url, const std::string& title)> titleChanged;
    // A navigation of the top frame (topLevel) or of an inner frame is about to start: FALSE
    // cancels it.
    std::function<bool(const std::string& url, bool topLevel)> beforeNavigate;
    // Page script called window.external.name(args...): the answer is the call's result.
    std::function<std::string(const std::string& name, const std::vector<std::string>& args)> hostCall;
    // A host call refused (untrusted origin or a wrong secret): the page's address and the name.
    std::function<void(const std::string& url, const std::string& name)> refused;
  };

  // NULL when the engine is not available, or on another thread than the first view's.
  static std::unique_ptr<View> Create(int width, int height, Events events);
  ~View();
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  // Hosts (lower case, without port) whose pages may call the host and receive cookies.
  void SetTrustedHosts(std::vector<std::string> hosts);
  bool IsTrustedUrl(const std::string& url) const;

  // Loads an address with extra request headers; the cookies are set for the address's host
  // first. Headers and cookies go only to a trusted host: for any other they are dropped.
  void LoadUrl(const std::string& url, const std::vector<Header>& headers = {},
               const std::vector<Cookie>& cookies = {});
  // Shows UTF-8 text as the page; baseUrl is its origin (about:blank when empty).
  void LoadHtml(const std::string& html, const std::string& baseUrl);
  void Stop();
  void Reload();
  bool GoBack();
  bool GoForward();
  bool IsLoading() const;
  std::string Url() const;
  std::string Title() const;

  // Runs script in the top frame; done gets its result as text (empty on an exception) when it
  // finished.
  void RunScript(const std::string& script, std::function<void(bool ok, const std::string& result)> done = {});
  // Calls the page's global function name with string arguments, when the page has it.
  void CallFunction(const std::string& name, const std::vector<std::string>& args);

  void Resize(int width, int height);
  int Width() const;
  int Height() const;
  // The last picture, width x height pixels of 0xAARRGGBB; empty before the first.
  const std::vector<uint32_t>& Pixels() const;

  // Input in view coordinates. Buttons 1 left, 2 right, 3 middle; mods: 1 shift, 2 control, 4 alt.
  void PointerMove(int x, int y, unsigned mods);
  void PointerButton(int x, int y, int button, bool pressed, unsigned mods);
  void Scroll(int x, int y, int delta);
  // A key by its X key symbol (the engine's key codes are X key symbols).
  void Key(unsigned keysym, bool pressed, unsigned mods);
  // Text typed: each character as a press and release of its key symbol.
  void Text(const std::u32string& text);
  void SetFocused(bool focused);

  struct Impl;

 private:
  explicit View(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> m_impl;
};

// The host of an address, lower case, without user, port or brackets; empty when it has none.
std::string HostOfUrl(const std::string& url);
// Text as a script string literal (double-quoted, every character outside printable ASCII
// escaped), so that no text a page or a peer supplies can end the literal.
std::string ScriptString(const std::string& utf8);
// Percent-decoding of one component of the bridge's address ("+" stays "+").
std::string PercentDecode(const std::string& text);

}  // namespace webengine
