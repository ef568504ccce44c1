// Between the browser control's engine and the module that runs it. The engine's libraries (WPE
// WebKit and everything it links, some 40 MB of mappings) are loaded with the module, by name, when
// the first view is made; a process that never shows a web page never maps them. The module is a
// shared object beside the library of webengine.h and exports one C function, kModuleEntry,
// giving a table of its calls; a view of the module is a View::Impl.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/com/browser/webengine.h"

namespace webengine {

// The file name of the module, looked for only in the folder of the library that loads it.
inline constexpr const char* kModuleFile = "libplatform_com_browser_wpe.so";
inline constexpr const char* kModuleEntry = "GoxWebEngineModule";
// Changes whenever the table or View::Impl changes, so that a stale module is refused.
inline constexpr int kModuleVersion = 1;

struct View::Impl {
  virtual ~Impl() = default;
  virtual void SetTrustedHosts(std::vector<std::string> hosts) = 0;
  virtual bool IsTrustedUrl(const std::string& url) const = 0;
  virtual void LoadUrl(const std::string& url, const std::vector<Header>& headers, const std::vector<Cookie>& cookies) = 0;
  virtual void LoadHtml(const std::string& html, const std::string& baseUrl) = 0;
  virtual void Stop() = 0;
  virtual void Reload() = 0;
  virtual bool GoBack() = 0;
  virtual bool GoForward() = 0;
  virtual bool IsLoading() const = 0;
  virtual std::string Url() const = 0;
  virtual std::string Title() const = 0;
  virtual void RunScript(const std::string& script, std::function<void(bool ok, const std::string& result)> done) = 0;
  virtual void Resize(int width, int height) = 0;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual const std::vector<uint32_t>& Pixels() const = 0;
  virtual void PointerMove(int x, int y, unsigned mods) = 0;
  virtual void PointerButton(int x, int y, int button, bool pressed, unsigned mods) = 0;
  virtual void Scroll(int x, int y, int delta) = 0;
  virtual void Key(unsigned keysym, bool pressed, unsigned mods) = 0;
  virtual void Text(const std::u32string& text) = 0;
  virtual void SetFocused(bool focused) = 0;
};

// What the loading library lends the module (its text helpers, so that both share one copy).
struct ModuleHost {
  std::string (*hostOfUrl)(const std::string& url);
  std::string (*percentDecode)(const std::string& text);
};

struct Module {
  int version;
  // Whether the engine starts here, with the reason when not (as Available).
  bool (*available)(std::string* why);
  bool (*pump)();
  bool (*pumpUntil)(const std::function<bool()>& done, int ms);
  // A new view, or NULL (as View::Create); the caller owns it.
  View::Impl* (*create)(int width, int height, View::Events events);
};

}  // namespace webengine

// The module's one export: its table, NULL when the host's version is not its own.
using GoxWebEngineModuleFn = const webengine::Module* (*)(int version, const webengine::ModuleHost* host);
