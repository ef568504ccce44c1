// The module manager: the session's connection modules, registered in a fixed order and driven
// through their phases — InitPre on the manager's worker thread while the UI thread waits,
// InitPos on the UI thread under the session window, Term on the UI thread in reverse order and
// then each module's worker-side exit on the worker, which is then joined. It also runs the
// installer's maintenance switches.
#pragma once
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "miratholm/app/AppCommandLine.h"
#include "miratholm/app/StoppableThread.h"
#include "platform/mfc/CString.h"
#include "platform/windows.h"

class IMorvModule {
 public:
  virtual ~IMorvModule() = default;
  virtual const char* Name() const = 0;
  // Worker thread, registration order. *pContinue FALSE ends the phase after this module.
  virtual BOOL InitPre(BOOL* pContinue) {
    *pContinue = TRUE;
    return TRUE;
  }
  // UI thread, registration order; parent is the session window.
  virtual BOOL InitPos(HWND parent) { return parent != nullptr && IsWindow(parent); }
  // UI thread, reverse order.
  virtual BOOL Term() { return TRUE; }
  // Worker thread, reverse order, after Term.
  virtual void WorkerExit() {}
};

// Where the maintenance switches keep their registry values: Software\<company>\<product>\<edition>.
struct CAppIdentity {
  std::string company = "Mirat";
  std::string product = "MiratHolm";
  std::string edition = "MIRATHOLM";
  std::string exeName = "miratholm";
  std::string appName = "MiratHolm";
  std::string version = "1.0.0";
  std::string lang = "TW";
  std::string cfgFile = "gox.ini";
  // The version block's edition tag: an edition that carries one has its trade module hold the
  // session. This edition carries none.
  std::string editionTag;
  std::string programFolder;  // Windows path of the program folder
  // The brokerage's earlier trading program: its key under the machine's Uninstall key, whose
  // self-selected lists /TransUserList imports.
  std::string earlierProgramKey = "MiratOrder";
  // The first line of the XML files the switches write.
  std::string regionTitle = "<?xml version=\"1.0\" encoding=\"big5\"?>";
  std::string AppKey() const { return "Software\\" + company + "\\" + product + "\\" + edition; }
};

class CMorvMgr {
 public:
  CMorvMgr() = default;
  ~CMorvMgr() { Term(); }
  CMorvMgr(const CMorvMgr&) = delete;
  CMorvMgr& operator=(const CMorvMgr&) = delete;

  // Not owned; the modules outlive the manager's Term.
  void Register(IMorvModule* module) { m_modules.push_back(module); }
  const std::vector<IMorvModule*>& Modules() const { return m_modules; }

  // Starts the worker and waits for every module's InitPre; FALSE when one failed, when no worker
  // could be started, or when the modules did not finish within the start wait (the reason is
  // logged; the worker then starts no further module, and Term stops it).
  BOOL InitPre();
  static constexpr DWORD kInitPreWaitMs = 60000;
  void SetInitPreWait(DWORD ms) { m_initPreWaitMs = ms; }
  // Every module's InitPos in order; the first that fails is logged by name, the splash closes
  // and the user is told the program cannot start; the later modules are not started.
  BOOL InitPos(HWND parent);
  // What a start that cannot go on does: close the start splash; tell the user (string 37171
  // with the program's title, as the program's top-most box unless another is set).
  void SetSplashCloser(std::function<void()> close) { m_closeSplash = std::move(close); }
  void SetFailureBox(std::function<void(const CString&)> box) { m_failureBox = std::move(box); }
  // Reverse-order Term, then the worker's exits; the worker is joined. Runs once.
  void Term();
  bool WorkerRunning() const { return m_worker.IsRunning(); }

  // Runs the job of every maintenance switch; 1 when one other than /Embedding was run (the
  // process then ends). Reports meant for the console (/GetUser, /GetVorn) go to *console.
  // /Install writes the applications menu's entry for the program at programPath (empty: the
  // running program); /Uninstall removes an entry it wrote.
  int ProcessInstallerCommand(const CAppCommandLine& cmd, const CAppIdentity& id, std::string* console);
  void SetProgramPath(std::string programPath) { m_programPath = std::move(programPath); }
  // Whether the XML document component the program reads its files with can be made; when it
  // cannot, the user is told (the program cannot run without it). documentClass names the class.
  BOOL CheckComponent(const char* documentClass = kXmlDocumentClass);
  static constexpr const char* kXmlDocumentClass = "{F5078F32-C551-11D3-89B9-0000F81FE221}";

 private:
  std::vector<IMorvModule*> m_modules;
  std::string m_programPath;
  CStoppableThread m_worker;
  struct PreState {
    std::mutex mu;
    std::condition_variable cv;
    bool done = false;
    bool givenUp = false;  // the wait ended first
    BOOL result = FALSE;
    bool refused = false;  // a module's InitPre answered FALSE (not only asked to stop)
  };
  void TellStartFailure();
  std::function<void()> m_closeSplash;
  std::function<void(const CString&)> m_failureBox;
  DWORD m_initPreWaitMs = kInitPreWaitMs;
  bool m_initDone = false;
  BOOL m_initPreResult = FALSE;
  bool m_posRun = false;
  bool m_termed = false;
};
