// The web engine module: WPE WebKit behind webengine.h's calls (see webengine_module.h), loaded
// by name with the first view.
#include "platform/com/browser/webengine_module.h"

#include <wpe/fdo.h>
#include <wpe/unstable/fdo-shm.h>
#include <wpe/webkit.h>
#include <wayland-server.h>

#include <openssl/rand.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <thread>

namespace webengine {
namespace {

// The 9 letters here and the "://" after them are the 12 characters OnBridgeRequest skips.
// BridgeScript spells the scheme out in its own text, so a change here must be made there too.
constexpr const char* kBridgeScheme = "goxbridge";

// The loading library's text helpers.
ModuleHost g_host{};
// Both helpers call through g_host, whose pointers are null until GoxWebEngineModule has copied
// the loader's table into it.
std::string HostOf(const std::string& url) { return g_host.hostOfUrl(url); }
std::string Decode(const std::string& text) { return g_host.percentDecode(text); }

struct WpeView;

// One per process, shared by all views. tried and ok let Start run its checks once, and why keeps
// the reason of a failure for EngineAvailable to hand out.
struct Engine {
  bool tried = false;
  bool ok = false;
  std::string why;
  // A default id means that no thread has claimed the engine yet. TakeOwnerThread sets it once and
  // nothing resets it.
  std::thread::id owner;
  WebKitWebContext* context = nullptr;
  // The map does not own the views: CreateView adds an entry as its last step and ~WpeView erases
  // it, so a pointer found here is a live view.
  std::map<std::string, WpeView*> views;  // by bridge secret
};

Engine& E() {
  static Engine e;
  return e;
}

void OnBridgeRequest(WebKitURISchemeRequest* request, gpointer);

// Whether the engine can run here: its back-end loads and renders into shared memory. Cheap: no
// engine thread or process starts, so a control may ask at its creation.
bool Start() {
  Engine& e = E();
  // A failure is remembered as well: the checks are not repeated, and the reason from the first
  // try stays in why.
  if (e.tried) return e.ok;
  e.tried = true;
  // The engine asks the desktop's accessibility bus for every view; a trading terminal's web
  // pages have no use for it, and without a session bus the question only prints a warning.
  g_setenv("NO_AT_BRIDGE", "1", FALSE);
  if (!wpe_loader_init("libWPEBackend-fdo-1.0.so.1")) {
    e.why = "the WPE back-end library libWPEBackend-fdo-1.0.so.1 cannot be loaded";
    return false;
  }
  if (!wpe_fdo_initialize_shm()) {
    e.why = "the WPE back-end cannot render into shared memory";
    return false;
  }
  e.ok = true;
  return true;
}

// The engine's context (its data store, main loop and memory-pressure threads) is made with the
// first view, not when a control first asks whether the engine is there.
bool StartContext() {
  Engine& e = E();
  if (!Start()) return false;
  if (e.context) return true;
  // Ephemeral: no cookie jar, cache or local storage is written to the user's folders; the
  // sign-on cookies live only as long as the process.
  e.context = webkit_web_context_new_ephemeral();
  if (!e.context) {
    e.why = "the web engine's context cannot be made";
    // Clearing ok makes the failure last: Start now returns false from its early exit and
    // EngineAvailable reports this reason.
    e.ok = false;
    return false;
  }
  // The bridge script's XMLHttpRequest needs both registrations: the first answers the scheme, the
  // second lets a page of another origin ask for it. They are done once, as the views share this
  // context.
  webkit_web_context_register_uri_scheme(e.context, kBridgeScheme, OnBridgeRequest, nullptr, nullptr);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(webkit_web_context_get_security_manager(e.context),
                                                              kBridgeScheme);
  return true;
}

// The engine belongs to the thread that made its first view.
bool OnOwnerThread() { return E().ok && E().owner == std::this_thread::get_id(); }
// The first caller becomes the owner for the rest of the process. The claim outlives the last
// view, so a later CreateView on another thread still gets nothing. It needs Start to have
// succeeded, since OnOwnerThread also tests ok.
bool TakeOwnerThread() {
  if (E().views.empty() && E().owner == std::thread::id()) E().owner = std::this_thread::get_id();
  return OnOwnerThread();
}

// Turns 16 random bytes into 32 hex digits, the byte 0xA7 becoming "a7". Such text needs no
// escaping in a URL or in the quoted string of BridgeScript. An empty result means the random
// source failed, and CreateView then makes no view.
std::string NewSecret() {
  unsigned char raw[16];
  if (RAND_bytes(raw, sizeof raw) != 1) return {};
  static const char* hex = "0123456789abcdef";
  std::string s;
  for (unsigned char c : raw) {
    s += hex[c >> 4];
    s += hex[c & 15];
  }
  return s;
}

// The engine's getters return null when there is no address or title yet, and a std::string must
// not be built from null.
std::string Str(const char* s) { return s ? s : ""; }

// Timestamps for input events. The clock never steps back, but the 32-bit count wraps after about
// 49 days, so a value has meaning only relative to nearby ones.
uint32_t NowMs() {
  return static_cast<uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count());
}

// Translates the caller's bits, 1 for shift, 2 for control and 4 for alt, to the engine's. For
// example 5 gives shift and alt; other bits are dropped.
uint32_t WpeModifiers(unsigned mods) {
  uint32_t m = 0;
  if (mods & 1) m |= wpe_input_keyboard_modifier_shift;
  if (mods & 2) m |= wpe_input_keyboard_modifier_control;
  if (mods & 4) m |= wpe_input_keyboard_modifier_alt;
  return m;
}

// The view behind webengine.h's interface. It holds one reference to the web view, while the
// back-end belongs to that web view and may live longer, which is why the two are linked through a
// Sink that can be cut.
struct WpeView final : View::Impl {
  View::Events events;
  std::string secret;
  std::vector<std::string> trusted;
  wpe_view_backend_exportable_fdo* exportable = nullptr;
  // The Sink of this view, untyped because that type is declared further down. DestroySink frees
  // it, not this object.
  void* sink = nullptr;
  WebKitWebView* view = nullptr;
  // The size of the last frame copied into pixels, or the size asked for at creation until one
  // arrives. Resize does not touch it.
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  uint32_t buttons = 0;  // pointer buttons held, as the engine's modifier bits
  // Loads waiting for their cookies to be stored.
  unsigned pendingCookies = 0;
  WebKitURIRequest* pendingLoad = nullptr;
  // A load was asked for whose start the engine has not reported yet. Until it has, a finish that
  // arrives belongs to the page being replaced: reporting it would let the caller write into a
  // document that is about to go. A flag, not a count: a load asked for before the one before it
  // started replaces it, and the engine reports no start for the one it dropped.
  bool startAwaited = false;

  wpe_view_backend* Backend() const { return wpe_view_backend_exportable_fdo_get_view_backend(exportable); }

  // Copies one finished frame into pixels. A buffer of another format or an empty size is skipped
  // and the previous picture stays, but it is still released and acknowledged like the rest.
  void OnShm(wpe_fdo_shm_exported_buffer* buffer) {
    wl_shm_buffer* shm = wpe_fdo_shm_exported_buffer_get_shm_buffer(buffer);
    const int w = wl_shm_buffer_get_width(shm), h = wl_shm_buffer_get_height(shm);
    const int stride = wl_shm_buffer_get_stride(shm);
    const uint32_t format = wl_shm_buffer_get_format(shm);
    if (w > 0 && h > 0 && (format == WL_SHM_FORMAT_ARGB8888 || format == WL_SHM_FORMAT_XRGB8888)) {
      // The access bracket must enclose the copy: the memory belongs to a client that may shrink
      // or withdraw it meanwhile.
      wl_shm_buffer_begin_access(shm);
      const auto* data = static_cast<const unsigned char*>(wl_shm_buffer_get_data(shm));
      pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
      // Rows are copied one at a time because the buffer may pad them. With a width of 100 and a
      // stride of 512, 400 bytes are taken and 112 skipped, which leaves pixels tightly packed.
      for (int y = 0; y < h; ++y)
        std::memcpy(&pixels[static_cast<size_t>(y) * static_cast<size_t>(w)], data + static_cast<size_t>(y) * static_cast<size_t>(stride),
                    static_cast<size_t>(w) * 4);
      // The top byte of XRGB has no defined content. Setting it makes the pixel opaque, so
      // 0x00112233 becomes 0xFF112233.
      if (format == WL_SHM_FORMAT_XRGB8888)
        for (uint32_t& p : pixels) p |= 0xFF000000u;
      wl_shm_buffer_end_access(shm);
      width = w;
      height = h;
    }
    // Releasing gives the buffer back for reuse, and frame complete allows the engine to draw the
    // next one. Without the second call the view would stop after this frame. The pixels are
    // already copied, so neither affects what events.frame reads.
    wpe_view_backend_exportable_fdo_dispatch_release_shm_exported_buffer(exportable, buffer);
    wpe_view_backend_exportable_fdo_dispatch_frame_complete(exportable);
    if (events.frame) events.frame();
  }

  // Called by LoadUrl and after each stored cookie; it acts only once the last cookie is in. With
  // two cookies the calls see counts of 2, 1 and 0, and the third one loads.
  void StartPendingLoad() {
    if (pendingCookies || !pendingLoad) return;
    WebKitURIRequest* r = pendingLoad;
    // The member is cleared and the flag set before the engine is called, so a signal raised
    // during the call already finds the new state.
    pendingLoad = nullptr;
    startAwaited = true;
    webkit_web_view_load_request(view, r);
    g_object_unref(r);
  }

  ~WpeView() override;
  void SetTrustedHosts(std::vector<std::string> hosts) override;
  bool IsTrustedUrl(const std::string& url) const override;
  void LoadUrl(const std::string& url, const std::vector<Header>& headers, const std::vector<Cookie>& cookies) override;
  void LoadHtml(const std::string& html, const std::string& baseUrl) override;
  void Stop() override;
  void Reload() override;
  bool GoBack() override;
  bool GoForward() override;
  bool IsLoading() const override;
  std::string Url() const override;
  std::string Title() const override;
  void RunScript(const std::string& script, std::function<void(bool, const std::string&)> done) override;
  void Resize(int width, int height) override;
  int Width() const override { return width; }
  int Height() const override { return height; }
  const std::vector<uint32_t>& Pixels() const override { return pixels; }
  void PointerMove(int x, int y, unsigned mods) override;
  void PointerButton(int x, int y, int button, bool pressed, unsigned mods) override;
  void Scroll(int x, int y, int delta) override;
  void Key(unsigned keysym, bool pressed, unsigned mods) override;
  void Text(const std::u32string& text) override;
  void SetFocused(bool focused) override;
};

// The engine's back-end outlives the view object when the engine still holds the web view: its
// frames then reach a sink whose view is gone.
struct Sink {
  WpeView* impl = nullptr;
  wpe_view_backend_exportable_fdo* exportable = nullptr;
};

// Called by the back-end for each rendered frame. With the view gone the picture is dropped, yet
// the buffer must still go back and the frame be acknowledged, or the engine would keep waiting.
void OnExportShm(void* data, wpe_fdo_shm_exported_buffer* buffer) {
  auto* sink = static_cast<Sink*>(data);
  if (sink->impl) {
    sink->impl->OnShm(buffer);
  } else {
    wpe_view_backend_exportable_fdo_dispatch_release_shm_exported_buffer(sink->exportable, buffer);
    wpe_view_backend_exportable_fdo_dispatch_frame_complete(sink->exportable);
  }
}

// Runs when the web view lets go of its back-end, which can be after ~WpeView. It is the one place
// that frees both objects once CreateView has passed them on.
void DestroySink(gpointer data) {
  auto* sink = static_cast<Sink*>(data);
  wpe_view_backend_exportable_fdo_destroy(sink->exportable);
  delete sink;
}

// Only the shared-memory slot is filled, in keeping with the shared-memory mode chosen in Start.
const wpe_view_backend_exportable_fdo_client kClient = {nullptr, nullptr, OnExportShm, nullptr, nullptr};

void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent ev, gpointer data) {
  auto* impl = static_cast<WpeView*>(data);
  if (ev == WEBKIT_LOAD_STARTED) impl->startAwaited = false;
  // If page B is asked for while A still loads, A's finish arrives with the flag set and is
  // swallowed. B's start clears the flag, and B's finish is then reported.
  if (ev == WEBKIT_LOAD_FINISHED && !impl->startAwaited && impl->events.loaded)
    impl->events.loaded(Str(webkit_web_view_get_uri(view)));
}

// Serves both the title and the address signal and passes both values each time, so the receiver
// may see one of them unchanged.
void OnTitleOrUri(WebKitWebView* view, GParamSpec*, gpointer data) {
  auto* impl = static_cast<WpeView*>(data);
  if (impl->events.titleChanged)
    impl->events.titleChanged(Str(webkit_web_view_get_uri(view)), Str(webkit_web_view_get_title(view)));
}

// Returning TRUE says the decision has been made here; FALSE leaves it to the engine's default
// handling. Decisions about responses always go that way.
gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer data) {
  auto* impl = static_cast<WpeView*>(data);
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
    return FALSE;
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  WebKitURIRequest* request = webkit_navigation_action_get_request(action);
  const std::string url = Str(webkit_uri_request_get_uri(request));
  // The bridge's own requests are answered by its scheme, never a navigation.
  if (url.rfind(std::string(kBridgeScheme) + ":", 0) == 0) {
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  // The second argument tells a navigation in this view (true) from a request for a new window
  // (false). Without a handler everything is allowed.
  if (impl->events.beforeNavigate &&
      !impl->events.beforeNavigate(url, type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION)) {
    // A refused top-level load never starts: it is no longer awaited.
    if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) impl->startAwaited = false;
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  return FALSE;
}

// Answers a bridge request with a status and a text body. The body is copied because the engine
// may read the stream after this returns; the stream frees that copy with g_free. An empty body
// still gets a valid one-byte block.
void FinishBridge(WebKitURISchemeRequest* request, int status, const std::string& body) {
  gchar* copy = static_cast<gchar*>(g_malloc(body.size() + 1));
  std::memcpy(copy, body.data(), body.size());
  copy[body.size()] = 0;
  GInputStream* stream = g_memory_input_stream_new_from_data(copy, static_cast<gssize>(body.size()), g_free);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(body.size()));
  webkit_uri_scheme_response_set_status(response, static_cast<guint>(status), nullptr);
  webkit_uri_scheme_response_set_content_type(response, "text/plain; charset=utf-8");
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  // The calling page has another origin than the bridge scheme, so without this header the script
  // could not read the answer. no-store keeps a repeated call from being served out of a cache.
  soup_message_headers_append(headers, "Access-Control-Allow-Origin", "*");
  soup_message_headers_append(headers, "Cache-Control", "no-store");
  // The response takes over the headers, so they are not freed here, unlike the response and the
  // stream.
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
}

// goxbridge://<secret>/<name>?<argument>&<argument>...
void OnBridgeRequest(WebKitURISchemeRequest* request, gpointer) {
  const std::string uri = Str(webkit_uri_scheme_request_get_uri(request));
  std::string rest = uri.substr(std::min(uri.size(), std::strlen(kBridgeScheme) + 3));
  const size_t slash = rest.find('/');
  const std::string secret = rest.substr(0, slash);
  std::string name, query;
  if (slash != std::string::npos) {
    const std::string tail = rest.substr(slash + 1);
    const size_t q = tail.find('?');
    name = Decode(tail.substr(0, q));
    if (q != std::string::npos) query = tail.substr(q + 1);
  }
  WebKitWebView* from = webkit_uri_scheme_request_get_web_view(request);
  auto it = E().views.find(secret);
  // The secret must belong to the very view that sent the request; one used from another view
  // counts as unknown.
  WpeView* impl = it != E().views.end() && it->second->view == from ? it->second : nullptr;
  // The host is taken from the page shown at the moment of the call, so a view that has moved to
  // an unlisted host loses the bridge although the script is still injected there.
  const std::string pageUrl = from ? Str(webkit_web_view_get_uri(from)) : std::string();
  bool trusted = false;
  if (impl) {
    const std::string host = HostOf(pageUrl);
    trusted = !host.empty() && std::find(impl->trusted.begin(), impl->trusted.end(), host) != impl->trusted.end();
  }
  // A view without a hostCall handler refuses too. The refused event needs a known view; otherwise
  // the 403 is the only sign, and the page's script turns it into an empty string.
  if (!impl || !trusted || !impl->events.hostCall) {
    if (impl && impl->events.refused) impl->events.refused(pageUrl, name);
    FinishBridge(request, 403, "");
    return;
  }
  std::vector<std::string> args;
  if (!query.empty()) {
    size_t pos = 0;
    for (;;) {
      const size_t amp = query.find('&', pos);
      // The query is split before it is decoded, so an argument holding an encoded "&" stays
      // whole. "a&" gives two arguments, the second one empty.
      args.push_back(Decode(query.substr(pos, amp == std::string::npos ? std::string::npos : amp - pos)));
      if (amp == std::string::npos) break;
      pos = amp + 1;
    }
  }
  FinishBridge(request, 200, impl->events.hostCall(name, args));
}

// window.external for the top frame: every method name is a host call; arguments go as text.
std::string BridgeScript(const std::string& secret) {
  return "(function(){var s='" + secret + "';"
         "function call(n,a){var q=[];for(var i=0;i<a.length;i++)q.push(encodeURIComponent(String(a[i])));"
         "var x=new XMLHttpRequest();x.open('GET','goxbridge://'+s+'/'+encodeURIComponent(n)+(q.length?'?'+q.join('&'):''),false);"
         "try{x.send(null);}catch(e){return '';}return x.status==200?x.responseText:'';}"
         "var ext=new Proxy({},{get:function(o,n){if(typeof n!=='string')return undefined;"
         "return function(){return call(n,arguments);};}});"
         "try{Object.defineProperty(window,'external',{value:ext,configurable:true});}catch(e){window.external=ext;}"
         "})();";
}

// The outcome of storing is ignored: a cookie that failed is counted down too, so that it cannot
// hold back the load forever.
void OnCookieStored(GObject* source, GAsyncResult* result, gpointer data) {
  webkit_cookie_manager_add_cookie_finish(WEBKIT_COOKIE_MANAGER(source), result, nullptr);
  // The view may be gone by now: find it among the live ones.
  for (auto& [secret, impl] : E().views)
    if (impl == data) {
      if (impl->pendingCookies) --impl->pendingCookies;
      impl->StartPendingLoad();
      return;
    }
}

// Carries the caller's function through the engine's plain C callback. RunScript allocates it and
// OnScriptFinished frees it.
struct ScriptDone {
  std::function<void(bool, const std::string&)> done;
};

// Uses nothing of the WpeView, so it does not matter if that is gone by now. A script that throws
// gives no result and reports false with empty text; one that yields undefined or null reports
// true with empty text; 1+1 reports true and "2".
void OnScriptFinished(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<ScriptDone> d(static_cast<ScriptDone*>(data));
  GError* error = nullptr;
  WebKitJavascriptResult* js = webkit_web_view_run_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
  bool ok = js != nullptr;
  std::string text;
  if (js) {
    JSCValue* value = webkit_javascript_result_get_js_value(js);
    if (value && !jsc_value_is_undefined(value) && !jsc_value_is_null(value)) {
      gchar* s = jsc_value_to_string(value);
      text = Str(s);
      g_free(s);
    }
    webkit_javascript_result_unref(js);
  }
  if (error) g_error_free(error);
  if (d->done) d->done(ok, text);
}

bool EngineAvailable(std::string* why) {
  const bool ok = Start();
  if (!ok && why) *why = E().why;
  return ok;
}

// Handles pending events without blocking, at most 64 per call so that a busy page cannot hold the
// caller. The result tells whether there was anything to do; on a thread that does not own the
// engine it is false.
bool EnginePump() {
  if (!OnOwnerThread()) return false;
  bool any = false;
  for (int i = 0; i < 64 && g_main_context_iteration(nullptr, FALSE); ++i) any = true;
  return any;
}

// Waits for done while running the engine's events. done is tested before the clock, so a limit of
// 0 still succeeds if the condition already holds. Off the owner thread nothing can be pumped, and
// done is asked just once.
bool EnginePumpUntil(const std::function<bool()>& done, int ms) {
  if (!OnOwnerThread()) return done();
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    // Sleeps only when no event was ready, which avoids spinning while idle and adds no delay
    // while there is work.
    if (!g_main_context_iteration(nullptr, FALSE)) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

View::Impl* CreateView(int width, int height, View::Events events) {
  if (!StartContext() || !TakeOwnerThread()) return nullptr;
  auto impl = std::make_unique<WpeView>();
  impl->events = std::move(events);
  impl->secret = NewSecret();
  // From here an early return deletes the half-made view, and ~WpeView copes with that: sink and
  // view are still null and its secret is not in the map.
  if (impl->secret.empty()) return nullptr;
  impl->width = std::max(width, 1);
  impl->height = std::max(height, 1);
  // The sink and the exportable refer to each other, so the sink is made first with an empty link
  // that is filled in below. Until the web view's back-end takes it over, a failure has to delete
  // it by hand.
  auto* sink = new Sink{impl.get(), nullptr};
  impl->exportable = wpe_view_backend_exportable_fdo_create(&kClient, sink, static_cast<uint32_t>(impl->width),
                                                            static_cast<uint32_t>(impl->height));
  if (!impl->exportable) {
    delete sink;
    return nullptr;
  }
  sink->exportable = impl->exportable;
  impl->sink = sink;
  // The web view owns its back-end: the exportable and the sink go when the engine lets it go.
  WebKitWebViewBackend* backend = webkit_web_view_backend_new(impl->Backend(), DestroySink, sink);
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  // Injected at document start, so window.external is there before the page's own scripts run.
  // Frames inside the page do not get it.
  WebKitUserScript* script = webkit_user_script_new(BridgeScript(impl->secret).c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, script);
  webkit_user_script_unref(script);
  impl->view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "backend", backend, "web-context", E().context,
                                            "user-content-manager", content, nullptr));
  g_object_unref(content);
  WebKitSettings* settings = webkit_web_view_get_settings(impl->view);
  webkit_settings_set_enable_developer_extras(settings, FALSE);
  webkit_settings_set_allow_file_access_from_file_urls(settings, FALSE);
  webkit_settings_set_allow_universal_access_from_file_urls(settings, FALSE);
  // The handlers receive the raw view pointer, so ~WpeView must disconnect them before the object
  // goes.
  g_signal_connect(impl->view, "load-changed", G_CALLBACK(OnLoadChanged), impl.get());
  g_signal_connect(impl->view, "notify::title", G_CALLBACK(OnTitleOrUri), impl.get());
  g_signal_connect(impl->view, "notify::uri", G_CALLBACK(OnTitleOrUri), impl.get());
  g_signal_connect(impl->view, "decide-policy", G_CALLBACK(OnDecidePolicy), impl.get());
  // The engine draws only for a view it believes visible and in a window. Focus is reported
  // separately through SetFocused.
  wpe_view_backend_add_activity_state(impl->Backend(), wpe_view_activity_state_visible | wpe_view_activity_state_in_window);
  // Only now can bridge requests and cookie callbacks find the view. release passes ownership to
  // the caller.
  E().views[impl->secret] = impl.get();
  return impl.release();
}

}  // namespace

WpeView::~WpeView() {
  E().views.erase(secret);
  if (pendingLoad) g_object_unref(pendingLoad);
  // Must come before the unref below: that may free the sink through DestroySink, and if the web
  // view lives on, its next frame must not reach this object.
  if (sink) static_cast<Sink*>(sink)->impl = nullptr;
  if (view) {
    g_signal_handlers_disconnect_by_data(view, this);
    g_object_unref(view);
  }
}

void WpeView::SetTrustedHosts(std::vector<std::string> hosts) {
  for (std::string& h : hosts) std::transform(h.begin(), h.end(), h.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  trusted = std::move(hosts);
}

bool WpeView::IsTrustedUrl(const std::string& url) const {
  const std::string host = HostOf(url);
  return !host.empty() && std::find(trusted.begin(), trusted.end(), host) != trusted.end();
}

// Prepares the request and starts it once its cookies are stored. A load still waiting is
// replaced, while its cookies stay in the count, so the new load waits for those too. For a host
// not on the list the page is still loaded, but headers and cookies are left out.
void WpeView::LoadUrl(const std::string& url, const std::vector<Header>& headers, const std::vector<Cookie>& cookies) {
  if (pendingLoad) {
    g_object_unref(pendingLoad);
    pendingLoad = nullptr;
  }
  WebKitURIRequest* request = webkit_uri_request_new(url.c_str());
  const bool toTrusted = IsTrustedUrl(url);
  if (toTrusted && !headers.empty()) {
    SoupMessageHeaders* h = webkit_uri_request_get_http_headers(request);
    if (h)
      for (const Header& header : headers) soup_message_headers_replace(h, header.name.c_str(), header.value.c_str());
  }
  pendingLoad = request;
  if (toTrusted && !cookies.empty()) {
    WebKitCookieManager* jar = webkit_web_context_get_cookie_manager(E().context);
    const std::string host = HostOf(url);
    for (const Cookie& c : cookies) {
      // A maximum age of -1 makes it a session cookie without an expiry date; it applies to this
      // host and all its paths.
      SoupCookie* cookie = soup_cookie_new(c.name.c_str(), c.value.c_str(), host.c_str(), "/", -1);
      // Counted before the store is requested, so the call at the end finds a count above zero and
      // leaves the start to OnCookieStored.
      ++pendingCookies;
      webkit_cookie_manager_add_cookie(jar, cookie, nullptr, OnCookieStored, this);
      soup_cookie_free(cookie);
    }
  }
  StartPendingLoad();
}

void WpeView::LoadHtml(const std::string& html, const std::string& baseUrl) {
  // Set before the call, so that a start reported while it runs is not overwritten.
  startAwaited = true;
  webkit_web_view_load_html(view, html.c_str(), baseUrl.empty() ? "about:blank" : baseUrl.c_str());
}

void WpeView::Stop() {
  // A stopped load may never report its start. Left set, the flag would keep IsLoading true and
  // swallow the next finish.
  startAwaited = false;
  webkit_web_view_stop_loading(view);
}
void WpeView::Reload() { webkit_web_view_reload(view); }
bool WpeView::GoBack() {
  if (!webkit_web_view_can_go_back(view)) return false;
  webkit_web_view_go_back(view);
  return true;
}
bool WpeView::GoForward() {
  if (!webkit_web_view_can_go_forward(view)) return false;
  webkit_web_view_go_forward(view);
  return true;
}
// The engine alone is not enough: it knows nothing of a request waiting for cookies, nor has it
// necessarily begun one just handed over.
bool WpeView::IsLoading() const { return webkit_web_view_is_loading(view) || pendingLoad || startAwaited; }
std::string WpeView::Url() const { return Str(webkit_web_view_get_uri(view)); }
std::string WpeView::Title() const { return Str(webkit_web_view_get_title(view)); }

void WpeView::RunScript(const std::string& script, std::function<void(bool, const std::string&)> done) {
  auto* d = new ScriptDone{std::move(done)};
  webkit_web_view_run_javascript(view, script.c_str(), nullptr, OnScriptFinished, d);
}

// Only tells the engine the new size. Width, Height and Pixels keep matching each other and change
// together when OnShm receives a frame of that size. Values below 1 are raised, since a negative
// one would turn into a huge unsigned size.
void WpeView::Resize(int w, int h) {
  wpe_view_backend_dispatch_set_size(Backend(), static_cast<uint32_t>(std::max(w, 1)), static_cast<uint32_t>(std::max(h, 1)));
}

void WpeView::PointerMove(int x, int y, unsigned mods) {
  // The held buttons are merged in, so that the page sees a drag and not a plain move.
  wpe_input_pointer_event ev = {wpe_input_pointer_event_type_motion, NowMs(), x, y, 0, 0,
                                WpeModifiers(mods) | buttons};
  wpe_view_backend_dispatch_pointer_event(Backend(), &ev);
}

void WpeView::PointerButton(int x, int y, int button, bool pressed, unsigned mods) {
  const uint32_t bit = button == 1 ? wpe_input_pointer_modifier_button1
                       : button == 2 ? wpe_input_pointer_modifier_button2
                                     : wpe_input_pointer_modifier_button3;
  // Updated before the event is built: a press already carries its own bit and a release no longer
  // does. Pressing button 1 with control held sends control and button1, and later moves keep
  // button1 until the release.
  if (pressed) buttons |= bit;
  else buttons &= ~bit;
  const uint32_t number = static_cast<uint32_t>(button);
  wpe_input_pointer_event ev = {wpe_input_pointer_event_type_button, NowMs(), x, y, number, pressed ? 1u : 0u,
                                WpeModifiers(mods) | buttons};
  wpe_view_backend_dispatch_pointer_event(Backend(), &ev);
}

void WpeView::Scroll(int x, int y, int delta) {
  // A wheel notch (120) is three lines of the page, downwards for a negative delta.
  wpe_input_axis_event ev = {wpe_input_axis_event_type_motion, NowMs(), x, y, 0, delta / 120 * 3 * 20, 0};
  wpe_view_backend_dispatch_axis_event(Backend(), &ev);
}

void WpeView::Key(unsigned keysym, bool pressed, unsigned mods) {
  wpe_input_keyboard_event ev = {NowMs(), keysym, 0, pressed, WpeModifiers(mods)};
  wpe_view_backend_dispatch_keyboard_event(Backend(), &ev);
}

// Types text as a press and release for each character. No modifiers are sent because the key
// symbol already tells "A" from "a".
void WpeView::Text(const std::u32string& text) {
  for (char32_t c : text) {
    const uint32_t sym = wpe_unicode_to_key_code(static_cast<uint32_t>(c));
    Key(sym, true, 0);
    Key(sym, false, 0);
  }
}

void WpeView::SetFocused(bool focused) {
  if (focused) wpe_view_backend_add_activity_state(Backend(), wpe_view_activity_state_focused);
  else wpe_view_backend_remove_activity_state(Backend(), wpe_view_activity_state_focused);
}

}  // namespace webengine

// The loader finds this by its unmangled name. It returns null on another version, since the
// table's layout could differ, or if a text helper is missing. The host table is copied before the
// module's own is handed out, so the caller's struct need not outlive the call.
extern "C" __attribute__((visibility("default"))) const webengine::Module* GoxWebEngineModule(
    int version, const webengine::ModuleHost* host) {
  static const webengine::Module table = {webengine::kModuleVersion, webengine::EngineAvailable,
                                          webengine::EnginePump, webengine::EnginePumpUntil, webengine::CreateView};
  if (version != webengine::kModuleVersion || !host || !host->hostOfUrl || !host->percentDecode) return nullptr;
  webengine::g_host = *host;
  return &table;
}
