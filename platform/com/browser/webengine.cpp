// The browser control's engine as its callers see it. The engine itself is a module of its own
// (webengine_module.h), loaded by name from this library's folder with the first view, so that
// the engine's libraries are mapped only in a process that shows a web page.
#include "platform/com/browser/webengine.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>

#include "platform/com/browser/webengine_module.h"

namespace webengine {
namespace {

// This library's folder, from where it is mapped.
std::string OwnFolder() {
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&HostOfUrl), &info) || !info.dli_fname) return {};
  std::string path = info.dli_fname;
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

const std::string& ModulePath() {
  static const std::string path = OwnFolder() + "/" + kModuleFile;
  return path;
}

std::mutex g_loadLock;
bool g_tried = false;
std::string g_why;
std::atomic<const Module*> g_module{nullptr};

std::string HostOfUrlFn(const std::string& url) { return HostOfUrl(url); }
std::string PercentDecodeFn(const std::string& text) { return PercentDecode(text); }

// The module, loaded on the first call and kept for the process (the engine registers types and
// starts threads that cannot be unloaded); NULL with the reason in g_why when it cannot be.
const Module* TheModule() {
  if (const Module* m = g_module.load(std::memory_order_acquire)) return m;
  std::lock_guard<std::mutex> lock(g_loadLock);
  if (g_tried) return g_module.load(std::memory_order_acquire);
  g_tried = true;
  const std::string& path = ModulePath();
  void* dl = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!dl) {
    const char* err = dlerror();
    g_why = "the web engine module cannot be loaded: " + std::string(err ? err : path.c_str());
    return nullptr;
  }
  auto entry = reinterpret_cast<GoxWebEngineModuleFn>(dlsym(dl, kModuleEntry));
  static const ModuleHost host = {HostOfUrlFn, PercentDecodeFn};
  const Module* m = entry ? entry(kModuleVersion, &host) : nullptr;
  if (!m || m->version != kModuleVersion) {
    g_why = "the web engine module " + path + " is not of this build";
    return nullptr;
  }
  g_module.store(m, std::memory_order_release);
  return m;
}

}  // namespace

bool Available(std::string* why) {
  // Once loaded, the engine answers itself; before, the module's being installed is the answer,
  // so that a control asking at its creation maps nothing (a view that then cannot start is
  // refused by Create, and its control shows its pages without their scripts).
  if (const Module* m = g_module.load(std::memory_order_acquire)) return m->available(why);
  {
    std::lock_guard<std::mutex> lock(g_loadLock);
    if (g_tried) {
      if (why) *why = g_why;
      return false;
    }
  }
  struct stat st{};
  if (stat(ModulePath().c_str(), &st) == 0 && S_ISREG(st.st_mode)) return true;
  if (why) *why = "the web engine module " + ModulePath() + " is not installed";
  return false;
}

// No view before the module: nothing of the engine waits to run.
bool Pump() {
  const Module* m = g_module.load(std::memory_order_acquire);
  return m && m->pump();
}

bool PumpUntil(const std::function<bool()>& done, int ms) {
  const Module* m = g_module.load(std::memory_order_acquire);
  return m ? m->pumpUntil(done, ms) : done();
}

View::View(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
View::~View() = default;

std::unique_ptr<View> View::Create(int width, int height, Events events) {
  const Module* m = TheModule();
  if (!m) return nullptr;
  std::unique_ptr<Impl> impl(m->create(width, height, std::move(events)));
  if (!impl) return nullptr;
  return std::unique_ptr<View>(new View(std::move(impl)));
}

void View::SetTrustedHosts(std::vector<std::string> hosts) { m_impl->SetTrustedHosts(std::move(hosts)); }
bool View::IsTrustedUrl(const std::string& url) const { return m_impl->IsTrustedUrl(url); }
void View::LoadUrl(const std::string& url, const std::vector<Header>& headers, const std::vector<Cookie>& cookies) {
  m_impl->LoadUrl(url, headers, cookies);
}
void View::LoadHtml(const std::string& html, const std::string& baseUrl) { m_impl->LoadHtml(html, baseUrl); }
void View::Stop() { m_impl->Stop(); }
void View::Reload() { m_impl->Reload(); }
bool View::GoBack() { return m_impl->GoBack(); }
bool View::GoForward() { return m_impl->GoForward(); }
bool View::IsLoading() const { return m_impl->IsLoading(); }
std::string View::Url() const { return m_impl->Url(); }
std::string View::Title() const { return m_impl->Title(); }
void View::RunScript(const std::string& script, std::function<void(bool, const std::string&)> done) {
  m_impl->RunScript(script, std::move(done));
}

void View::CallFunction(const std::string& name, const std::vector<std::string>& args) {
  std::string call = "(function(){var f=window[" + ScriptString(name) + "];if(typeof f==='function')f(";
  for (size_t i = 0; i < args.size(); ++i) {
    if (i) call += ',';
    call += ScriptString(args[i]);
  }
  call += ");})();";
  RunScript(call);
}

void View::Resize(int width, int height) { m_impl->Resize(width, height); }
int View::Width() const { return m_impl->Width(); }
int View::Height() const { return m_impl->Height(); }
const std::vector<uint32_t>& View::Pixels() const { return m_impl->Pixels(); }
void View::PointerMove(int x, int y, unsigned mods) { m_impl->PointerMove(x, y, mods); }
void View::PointerButton(int x, int y, int button, bool pressed, unsigned mods) {
  m_impl->PointerButton(x, y, button, pressed, mods);
}
void View::Scroll(int x, int y, int delta) { m_impl->Scroll(x, y, delta); }
void View::Key(unsigned keysym, bool pressed, unsigned mods) { m_impl->Key(keysym, pressed, mods); }

void View::Text(const std::u32string& text) { m_impl->Text(text); }

void View::SetFocused(bool focused) { m_impl->SetFocused(focused); }

std::string HostOfUrl(const std::string& url) {
  const size_t scheme = url.find("://");
  if (scheme == std::string::npos) return {};
  std::string rest = url.substr(scheme + 3);
  rest = rest.substr(0, rest.find_first_of("/?#"));
  const size_t at = rest.rfind('@');
  if (at != std::string::npos) rest = rest.substr(at + 1);
  std::string host;
  if (!rest.empty() && rest[0] == '[') {
    const size_t close = rest.find(']');
    if (close == std::string::npos) return {};
    host = rest.substr(1, close - 1);
  } else {
    host = rest.substr(0, rest.find(':'));
  }
  std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return host;
}

std::string ScriptString(const std::string& utf8) {
  std::string out = "\"";
  // Non-ASCII bytes are escaped as the code points they encode, so the literal is pure ASCII.
  size_t i = 0;
  while (i < utf8.size()) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    uint32_t cp = c;
    size_t n = 1;
    if (c >= 0x80) {
      n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
      cp = n == 4 ? (c & 7u) : n == 3 ? (c & 15u) : n == 2 ? (c & 31u) : 0xFFFDu;
      bool bad = n == 1 || i + n > utf8.size();
      for (size_t k = 1; !bad && k < n; ++k) {
        const unsigned char t = static_cast<unsigned char>(utf8[i + k]);
        if ((t & 0xC0) != 0x80) bad = true;
        cp = (cp << 6) | (t & 63u);
      }
      if (bad) {
        cp = 0xFFFD;
        n = 1;
      }
    }
    i += n;
    char buf[16];
    if (cp == '"' || cp == '\\') {
      out += '\\';
      out += static_cast<char>(cp);
    } else if (cp >= 0x20 && cp < 0x7F && cp != '<' && cp != '>') {
      out += static_cast<char>(cp);
    } else if (cp < 0x10000) {
      std::snprintf(buf, sizeof buf, "\\u%04x", cp);
      out += buf;
    } else {
      const uint32_t v = cp - 0x10000;
      std::snprintf(buf, sizeof buf, "\\u%04x\\u%04x", 0xD800 + (v >> 10), 0xDC00 + (v & 0x3FF));
      out += buf;
    }
  }
  out += '"';
  return out;
}

std::string PercentDecode(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const auto hex = [](char c) -> int {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      if (c >= 'A' && c <= 'F') return c - 'A' + 10;
      return -1;
    };
    if (text[i] == '%' && i + 2 < text.size()) {
      const int hi = hex(text[i + 1]), lo = hex(text[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

}  // namespace webengine
