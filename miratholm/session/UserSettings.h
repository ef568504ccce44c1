// What the program remembers about the user between runs and during a login: the login name,
// the quote service key and the rights of the last login, trade-login choices, proxy settings,
// act-report options and a few flags. Kept in the per-user registry key (section "Settings";
// "Vorn" holds "UserAuto"). Texts are stored as Base64; the secrets (password, key, trade
// passwords, proxy password) are protected for the current user first, and a stored secret that
// does not unprotect is dropped. The password is stored only while automatic login is on.
#pragma once

struct YorvP_QUOTE_ACC_INFO;
#include <functional>
#include <map>
#include <string>

#include "platform/mfc/CString.h"
#include "platform/mfc/CStringList.h"

class CTradeSettings {
 public:
  CString m_strTradePID, m_strTradeIVACNO, m_strTradeFOID, m_strTradeGenID, m_strTradePWD, m_strTradeBID,
      m_strTradeFutOptPass;
  CString m_strUnused;
  int m_nTradeMethod = 0;
  int m_nTradeRemAcc = 1;
  int m_nTradeFutOptContinue = 0;
  int m_nTradeKeepPass = 0;
  int m_nTradeKeepFutOptPass = 0;
  int m_nTestAccount = 0;
  CString m_strLoginRecord;

  void Serialize(BOOL bLoad);
};

class CProxySettings {
 public:
  virtual ~CProxySettings() = default;
  int m_nAutoProxy = 1;
  CString m_strProxyIP;
  int m_nProxyPort = 0;
  int m_nAuthProxy = 0;
  CString m_strAuthID;
  CString m_strAuthPwd;
  int m_nAutoRT = 1;
  int m_nNonAutoRTOption = 1;

  virtual void Serialize(BOOL bLoad);
};

// Login options kept by the login library as login information of the same number.
enum {
  LOGIN_OPT_AUTOTRADE = 18,
  LOGIN_OPT_ACTREPORT_AUTO = 19,
  LOGIN_OPT_ACTREPORT_WARN = 20,
  LOGIN_OPT_ACTREPORT_LIGHT = 21,
  LOGIN_OPT_ACTREPORT_SOUND = 22,
  LOGIN_OPT_ACTREPORT_AUTOCLOSE = 31,
};

class CUserSettings {
 public:
  // Fields 0-18.
  CString m_strUserName;      // "Name"
  CString m_strPassword;      // "Password", protected; stored only with automatic login 1
  CString m_strKey;           // "Key", protected: the quote service key
  CString m_strAppID;         // application rights
  CString m_strExchID;        // exchange rights
  CString m_strNewsID;        // news rights
  CString m_strLastAuthTime;
  CString m_strDefExch;
  CString m_strDefExchPush;
  CString m_strUserIDFull;
  CString m_strServerTime;    // not stored
  CString m_strAutoLogoutTime;  // not stored
  CString m_strTradeFutOptPass;  // protected
  int m_nSysMsgSeq = 0;       // confirmed system-message sequence
  int m_nLoginDlgWord = 0;
  int m_nAutoLogin = 0;       // 0 off, 1 on, 2 automatic user (locked on)
  int m_nAppInitialized = 0;
  int m_nSysMsgSeqRecv = 0;   // received system-message sequence
  int m_nManualRT = 0;
  CTradeSettings m_trade;
  CProxySettings m_proxy;
  int m_nShowPopup = 1;
  std::map<std::string, std::string> m_extraValues;
  CString m_strStoredUserIDFull;
  CString m_strTradeLoginExtra;
  // Set by the login road: the quote data has been refreshed for this login.
  BOOL m_bDataRefreshed = FALSE;

  void Serialize(BOOL bLoad, BOOL bSaveProxy);
  // The user logged out: no automatic login from now on nor at the next start, and the password
  // kept for it goes. The installation's automatic user (2) stays as the installation set it.
  void ClearAutoLogin();
  void SetProxySettings(const CProxySettings& proxy);
  void GetProxySettings(CProxySettings& proxy) const;
  void UpdateManualRT() { m_nManualRT = m_proxy.m_nAutoRT == 0 ? 1 : 0; }

  void SetLoginOption(int option, int value);
  int GetLoginOption(int option) const;
  void SerializeAutoTrade(BOOL bLoad);

  // Combined accessors: a non-empty argument replaces the field; the field is returned.
  CString UserName(const CString& v = CString());
  CString Password(const CString& v = CString());
  CString Key(const CString& v = CString());
  CString ExchID(const CString& v = CString());

  // The quote account of a trade login that is also the session login: each non-empty text
  // replaces its field (empty ones keep the old value); the extra values become those of the
  // record with a name and a value.
  void ApplyTradeLoginRecord(const YorvP_QUOTE_ACC_INFO* record, const std::map<std::string, std::string>& extra);

  static void LoadSaveReadRTMessages(CStringList& list, BOOL bLoad);
  static DWORD LoadSaveRTMessageFlag(const char* id, DWORD value);
  static CString LoadSaveForceLogout(const char* text);
  // The frame time of the last server-group order of the quote server carried out (same rule).
  static CString LoadSaveGroupServerFrameTime(const char* text);

  // The password an automatic user logs in with when none is stored: a setting of the
  // installation (empty when none is configured; the user then types it).
  static void SetAutoUserPassword(const CString& password);
  // The installation's automatic user, taken when the registry names none.
  static void SetInstallationAutoUser(const char* name, const char* password);
  // The default exchange list a load takes when none is stored (the quote module's list).
  static void SetDefaultExchangeSource(std::function<CString()> source);
};

// The one instance of the program.
CUserSettings& GetUserSettings();
