// A plug-in that records the calls it receives as one line of text: "init", "advise",
// "show 1", "canshow", "cmd 0 <text>", "action 5", "pre <message>", "unadvise", "fini" ...
// and keeps the application interface it was given.
#include <cstdio>
#include <string>

#include "miratholm/frame/plugins/KelvoPlugin.h"

namespace {

std::string g_log;
IKelvoPluginHost* g_host = nullptr;
IKelvoApp* g_app = nullptr;
void* g_hostHandle = nullptr;
class TestPlugin;
TestPlugin* g_plugin = nullptr;

void Log(const std::string& text) {
  if (!g_log.empty()) g_log += ' ';
  g_log += text;
}

class TestPlugin : public IKelvoPlugin {
 public:
  void Show(BOOL bShow) override {
    m_visible = bShow != FALSE;
    Log(bShow ? "show1" : "show0");
  }
  BYTE IsVisible() override { return m_visible ? 1 : 0; }
  BYTE CanShow() override {
    Log("canshow");
    return 1;
  }
  void Advise(IKelvoPluginHost* pHost) override {
    g_host = pHost;
    Log("advise");
  }
  void Unadvise(IKelvoPluginHost*) override {
    g_host = nullptr;
    Log("unadvise");
  }
  ~TestPlugin() override = default;

 private:
  bool m_visible = false;
};

}  // namespace

#define PLUGIN_EXPORT __attribute__((visibility("default")))

extern "C" {

PLUGIN_EXPORT IKelvoPlugin* KelvoPluginInit(IKelvoApp* app, void* host) {
  Log(app && host ? "init" : "init-bad");
  g_app = app;
  g_hostHandle = host;
  g_plugin = new TestPlugin;
  return g_plugin;
}

PLUGIN_EXPORT void KelvoPluginFini(IKelvoPlugin* plugin) {
  Log("fini");
  if (plugin == g_plugin) {
    delete g_plugin;
    g_plugin = nullptr;
  }
}

PLUGIN_EXPORT double KelvoPluginCmd(int nCmd, const char* text, IKelvoApp*) {
  Log("cmd" + std::to_string(nCmd) + (text ? std::string(":") + text : std::string()));
  if (nCmd == 1) return 7.0;
  return text && *text ? 1.0 : 0.0;
}

PLUGIN_EXPORT void KelvoPluginReset(IKelvoPlugin*, IKelvoApp*) { Log("reset"); }

PLUGIN_EXPORT void KelvoPluginUIAction(int nAction, void*) { Log("action" + std::to_string(nAction)); }

PLUGIN_EXPORT BOOL KelvoPluginPreTranslateMessage(MSG* msg) {
  // Only its own message is the plug-in's.
  if (!msg || msg->message != WM_USER + 77) return FALSE;
  Log("pre");
  return TRUE;
}

// For the tests: the calls so far (and the log emptied), and the plug-in closing itself.
PLUGIN_EXPORT const char* TestPluginLog() {
  static std::string last;
  last = g_log;
  g_log.clear();
  return last.c_str();
}

// The application interface it was given, and its login state asked through it.
PLUGIN_EXPORT IKelvoApp* TestPluginApp() { return g_app; }
// The host handle it was given (the session window).
PLUGIN_EXPORT void* TestPluginHostHandle() { return g_hostHandle; }
PLUGIN_EXPORT int TestPluginLoginState() { return g_app ? g_app->GetLoginState() : -1; }

PLUGIN_EXPORT void TestPluginClose() {
  if (g_host && g_plugin) g_host->Notify(g_plugin, kPluginNotifyClose);
}

}  // extern "C"
