// The plug-in interface: what a plug-in library exports and the objects the program and a plug-in
// hand each other. A plug-in library lies in the data root's Plugin folder under the file name
// its key registers, and exports (C linkage):
//   IKelvoPlugin* KelvoPluginInit(IKelvoApp* app, void* host)      the plug-in object, NULL: failed
//   void KelvoPluginFini(IKelvoPlugin* plugin)                       optional: the object is done
//   double KelvoPluginCmd(int nCmd, const char* text, IKelvoApp* app) optional: 0 whether the
//       plug-in wants to be offered for the user identity in text; 1 its version
//   void KelvoPluginReset(IKelvoPlugin* plugin, IKelvoApp* app)      optional: its owner frame closed
//   void KelvoPluginUIAction(int nAction, void* data)                optional: 5 trade login, 3 trade
//       login state cleared, 9 a quote notification of kind 32
//   BOOL KelvoPluginPreTranslateMessage(MSG* msg)                    optional: nonzero = handled
// Everything runs on the UI thread.
//
// The application interface a plug-in receives (IKelvoApp) is the session window's service
// object for plug-ins (miratholm/layout/CPluginAppService.h).
#pragma once
#include "miratholm/layout/CPluginAppService.h"
#include "platform/user/winuser.h"
#include "platform/win32/wintypes.h"

class IKelvoPluginHost;

// Implemented by the plug-in.
class IKelvoPlugin {
 public:
  virtual void Reserved0() {}
  virtual void Show(BOOL bShow) = 0;
  virtual BYTE IsVisible() = 0;
  // May the plug-in be shown now (asked before every Show(TRUE) but the first after loading).
  virtual BYTE CanShow() = 0;
  virtual void Reserved4() {}
  virtual void Advise(IKelvoPluginHost* pHost) = 0;
  virtual void Unadvise(IKelvoPluginHost* pHost) = 0;

 protected:
  virtual ~IKelvoPlugin() = default;
};

inline constexpr int kPluginNotifyClose = 2;

// Implemented by the program: a plug-in asks to be closed with Notify(itself, 2).
class IKelvoPluginHost {
 public:
  virtual void Reserved0(int, int) {}
  virtual void Notify(IKelvoPlugin* pPlugin, int nCode) = 0;
  virtual ~IKelvoPluginHost() = default;
};

using PFN_KelvoPluginInit = IKelvoPlugin* (*)(IKelvoApp*, void*);
using PFN_KelvoPluginFini = void (*)(IKelvoPlugin*);
using PFN_KelvoPluginCmd = double (*)(int, const char*, IKelvoApp*);
using PFN_KelvoPluginReset = void (*)(IKelvoPlugin*, IKelvoApp*);
using PFN_KelvoPluginUIAction = void (*)(int, void*);
using PFN_KelvoPluginPreTranslateMessage = BOOL (*)(MSG*);
