// The quote road in the program: the quote-data module as the module manager's second module,
// and, when the installation asks for it ([RT] LocalServer of gox.ini), the simulated market as
// the quote server inside the process (the quote library's local server, a module loaded by
// name, so the program never includes the simulation).
#pragma once
#include <string>
#include <utility>

#include "miratholm/app/MorvMgr.h"
#include "miratholm/session/quote/CMgrHalp.h"
#include "miratholm/session/quote/CMgrHalpQuote.h"
#include "miratholm/session/quote/CMgrMsg.h"
#include "miratholm/session/quote/MgrDDE.h"
#include "miratholm/session/MgrAlert.h"
#include "miratholm/session/MgrDrix.h"
#include "platform/mfc/afxwin.h"

class CHalpModule : public IMorvModule {
 public:
  // localServer: the local market's options ("seed=1;speed=1"); empty for none.
  explicit CHalpModule(std::string localServer);
  ~CHalpModule() override;
  const char* Name() const override { return "MgrHalp"; }
  BOOL InitPre(BOOL* pContinue) override;
  BOOL InitPos(HWND parent) override;
  BOOL Term() override;
  void WorkerExit() override;
  CMgrHalp& Halp() { return m_halp; }
  bool LocalServerUp() const { return m_localUp; }

 private:
  CMgrHalp m_halp;
  CWnd m_session;
  std::string m_local;
  bool m_localUp = false;
};

// The DDE server module (not available on this system: its steps succeed and do nothing).
class CDdeModule : public IMorvModule {
 public:
  const char* Name() const override { return "MgrDDE"; }
  BOOL InitPre(BOOL* pContinue) override { return m_dde.InitPre(pContinue); }
  BOOL InitPos(HWND) override { return m_dde.InitPos(nullptr); }
  BOOL Term() override { return m_dde.TermPre(); }
  void WorkerExit() override { m_dde.TermPos(); }

 private:
  MgrDDE m_dde;
};

// The push-message module.
class CMsgModule : public IMorvModule {
 public:
  ~CMsgModule() override;
  const char* Name() const override { return "MgrMsg"; }
  BOOL InitPre(BOOL* pContinue) override { return m_msg.InitPre(pContinue); }
  BOOL InitPos(HWND parent) override;
  BOOL Term() override;
  void WorkerExit() override;
  CMgrMsg& Msg() { return m_msg; }

 private:
  CMgrMsg m_msg;
  CWnd m_session;
};

// The alert module, its user folders below the program folder.
class CAlertModule : public IMorvModule {
 public:
  explicit CAlertModule(const std::string& programFolder) { m_alert.SetProgramFolder(programFolder.c_str()); }
  ~CAlertModule() override { m_session.Detach(); }
  const char* Name() const override { return "MgrAlert"; }
  BOOL InitPre(BOOL* pContinue) override { return m_alert.InitPre(pContinue); }
  BOOL InitPos(HWND parent) override;
  BOOL Term() override;
  void WorkerExit() override { m_alert.TermPos(); }
  MgrAlert& Alert() { return m_alert; }

 private:
  MgrAlert m_alert;
  CWnd m_session;
};

// The order-routing module.
// The quote object's automation server (gox.ini [RT] QuoteAPI), registered last, nameless.
class CHalpQuoteModule : public IMorvModule {
 public:
  CHalpQuoteModule(std::string iniPath, std::string programFolder) : m_quote(std::move(iniPath), std::move(programFolder)) {}
  const char* Name() const override { return ""; }
  BOOL InitPre(BOOL* pContinue) override { return m_quote.InitPre(pContinue); }
  BOOL InitPos(HWND) override { return m_quote.InitPos(nullptr); }
  BOOL Term() override { return m_quote.TermPre(); }
  void WorkerExit() override { m_quote.TermPos(); }

 private:
  CMgrHalpQuote m_quote;
};

class CDrixModule : public IMorvModule {
 public:
  ~CDrixModule() override;
  const char* Name() const override { return "MgrDrix"; }
  BOOL InitPre(BOOL* pContinue) override { return m_drix.InitPre(pContinue); }
  BOOL InitPos(HWND parent) override;
  BOOL Term() override;
  void WorkerExit() override { m_drix.TermPos(); }

 private:
  MgrDrix m_drix;
  CWnd m_session;
};

// [RT] LocalServer of gox.ini.
std::string ReadLocalQuoteServer(const std::string& iniPath);

// After a login through the login dialog: the login's RT version ("RTVer") and detection time go
// to the quote-data module, then the quote connection's health check starts afresh.
void ApplyQuoteLoginValues(int detectTime);
// The message window takes the login's message page address (when it names one).
void ApplyMessageWebUrl();
void StartQuoteHealthCheck();
// Inside the login dialog (parent), once the login is applied: the quote base data is refreshed
// with its progress dialog when this user's data has not been yet; FALSE when nothing ran.
BOOL RefreshQuoteBaseData(CWnd* parent);

// The communication status dialog of the session window (command 1920): shown on demand, told
// every connection state while it exists, closed with the session.
constexpr UINT kCmdCommStatus = 1920;
// The manual data-refresh dialog of the quote-data module.
constexpr UINT kCmdDataRefresh = 1932;
void ShowCommStatusDialog();
void NotifyCommStatus(int state, const CString& text);
void CloseCommStatusDialog();
