// VornProxy: the login-server library. It keeps the host table of login servers, logs in to one of
// them over HTTP (the answer arrives as notification 0 at the caller's window), holds the login
// result and hands it out item by item, keeps the session alive by polling the server for notices
// on its own thread, and posts the server's notices to the notification window.
//
// Notifications: PostMessage(window, WM_VORN_NOTIFY (0x46E), type, data). Type 0 is the login
// result (data = result code: 0 logged in, 1 wrong user or password, 2 locked account, 3 another
// login, 4 expired password, 5 server refused, 10 server text (VornLastError), 99 damaged answer,
// 100 no server). Every other type carries a notice handle as data, read with VornGetNotify:
// 1 another login or a forced logout (the session has ended), 2 changed rights (a new server
// group), 3 a system command (command at byte 72, text from byte 76 of the record), 4 new
// configuration files, 5 a new version (the update list is fetched first), 6 a new system
// message, 11 offline (the session or the connection was lost). After a lost connection the
// library logs in again by itself, with the same name and password, as soon as the server
// answers, and reports that attempt as a type-0 notification.
//
// Login result kinds (VornGetLoginInfo): 0 exchange rights, 1 news rights, 2 application
// rights, 3 last authorisation time, 4 quote key, 6 default exchanges, 7 default push
// exchanges, 8 system-message sequence, 9 full user id, 10 pull frequencies, 13 server time
// ("seconds-offset"), 14 automatic logout time, 18-22 and 31 user options, 27 detect time,
// 28 per exchange (keyed by the exchange code), 29 server-group id, 30 server-group name,
// 64 message service host; further kinds as the server sends them.
//
// Safety: the password and the session key stay in this process's memory only: they are sent in
// request bodies and headers (never in a URL) and never logged. Every answer is bounded (size,
// record counts, text lengths); a damaged answer is an error code and leaves the held result as
// it was.
//
// Threads: any thread may call; notifications are posted from the library's own thread.
#pragma once

#include "platform/mfc/CString.h"
#include "platform/win32/wintypes.h"

#include <string>
#include <vector>

#define WM_VORN_NOTIFY 0x46E

// One login server of the host table (522 bytes).
struct VORN_HOST_INFO {
  char szName[65];
  char szHost[129];   // "address:port"
  char szPath[326];   // path on the host, "vornsvr"
  short nBackup;      // non-zero: a backup server
};
static_assert(sizeof(VORN_HOST_INFO) == 522);

// The quote servers the login assigned: 21 texts (0 HTML server, 1 DB server, 2 RT server,
// 3 RT pull server, 4 RT port, the others further hosts of the login answer).
struct HalpSInfo {
  enum { HTML = 0, DB = 1, RT = 2, RT_PULL = 3, RT_PORT = 4, COUNT = 21 };
  CString str[COUNT];
};

// A trade date of a trade service (16 bytes).
struct Vorn_TDATE {
  int tDate;    // the date, as seconds since 1970 of its local midnight
  int nFlag;
  int tLast;    // the last date, likewise
  int nSubKey;
};
static_assert(sizeof(Vorn_TDATE) == 16);

// The order-routing service the login names.
struct VORN_DRIX_SERVICE {
  CString strName, strHost;
  int nPort = 0;
  // The service's 16-bit key (its "Key"); a login that names none numbers its services from 1
  // in their order.
  int nKey = 0;
};
// The order-routing information: branch id, title, the report service's address
// ("host[:port]" then "\\" or "/" and its path), kind, accounts and the message channels.
struct VORN_DRIX_INFO {
  CString strBranchID, strTitle, strServer;
  int nKind = 0;
  CString strAccounts;  // comma-separated account ids
  CString strKey;       // the login's report ticket (DrixConnect sends it with every request)
  std::vector<VORN_DRIX_SERVICE> services;
};

// One item of the update list: a name and its entries of four texts ([0] name or file, [1]
// version or time YYYYMMDDhhmmss, [2] URL, [3] description).
struct VORN_UPDATE_ITEM {
  CString strName;
  std::vector<std::vector<CString>> entries;
};

// Answer callbacks: fill out for the name, TRUE when answered.
typedef BOOL (*VORNINFOPROC)(void* pContext, LPCSTR lpszName, CString& out);

// Start and end of the library.
BOOL VornInit(HINSTANCE hInstance, LPCSTR lpszApp, LPCSTR lpszTitle);
void VornFini();  // logs out and forgets everything (host table, result, settings)
BOOL VornInitData2(LPCSTR lpszVersion, LPCSTR lpszLocalIP, BOOL bEdition, LPCSTR lpszVersion2);
void VornFiniData();
// The command line is the program's own (no library options): always TRUE, *pbContinue untouched.
BOOL VornProcessCmdLine(LPCSTR lpszCmdLine, BOOL* pbContinue, int* pnResult);
BOOL VornRegisterClassFactory();

// Host table. VornAddIP appends the entry (lpszHostPath is "host//path" and wins over the
// entry's own host and path); bPrimary 0 marks it a backup. VornGetVornInfo hands out a copy
// the caller frees with delete[] (NULL, 0 and FALSE when the table is empty).
BOOL VornAddIP(LPCSTR lpszHostPath, const VORN_HOST_INFO* pEntry, LPCSTR lpszText, int bPrimary);
BOOL VornGetVornInfo(VORN_HOST_INFO** ppList, int* pnCount);
// Points entry nIndex of the host table at lpszHost ("address:port"), keeping its name, path and
// backup mark; FALSE for an index outside the table or a host that does not fit.
BOOL VornSetIPHost(int nIndex, LPCSTR lpszHost);

// Registration of the running programs of the product. A registration is also noted in the
// user's runtime folder (VornPrograms: "<process>.<id>" holding the program's name), so that the
// programs of other processes of the user count too: VornApCount gives this process's programs
// and those of the other processes still running (a note of a process that ended is removed);
// an empty name counts every program. VornUnregister releases one registration of this process
// (FALSE when it has none of that name and id); VornPFini releases all of them.
BOOL VornPInit(HWND hWnd, int nMode, LPCSTR lpszApp);
void VornPFini();
long VornGetNewID(LPCSTR lpszApp);
BOOL VornRegister(LPCSTR lpszApp, long nID);
int VornApCount(LPCSTR lpszApp);
BOOL VornUnregister(LPCSTR lpszApp, long nID);
// The folder of the notes (POSIX); empty when the runtime folder is not the user's own, and then
// only this process's programs count.
std::string VornProgramsFolder();

BOOL VornSetNotify(HWND hWnd);
// The login data document of the last login (Result/Data): the result the library starts from.
// FALSE (nothing changed) for a document that is damaged or not of that shape.
BOOL VornDefaultLogin(LPCSTR lpszXml);
void VornSetVersionInfoCallback(VORNINFOPROC pfn, void* pContext);
void VornSetConfigInfoCallback(VORNINFOPROC pfn, void* pContext);
void VornSetSysMsgInfoCallback(VORNINFOPROC pfn, void* pContext);
// User options 18-22 and 31, kept as login information of the same kind.
BOOL VornSetUserInfo(int nOption, LPCSTR lpszValue);

// Login: starts the attempt and returns at once (FALSE for missing arguments or an unknown
// host); the result reaches hWnd (or the notification window) as notification 0. The session's
// later notices (another login, offline, a login again after a lost connection ...) go to the
// notification window of VornSetNotify when there is one: hWnd may be a login dialog that is
// gone by then.
BOOL VornLogin(HWND hWnd, LPCSTR lpszName, LPCSTR lpszPassword, LPCSTR lpszHost, LPCSTR lpszPath,
               LPCSTR lpszExtra, LPCSTR lpszMac);
BOOL VornLogout(HWND hWnd);
BOOL VornIsLogin();
int VornGetConnState();
BOOL VornSetConnState(int nState);
// Copies the notice behind a handle (512 bytes) and its type; FALSE for an unknown handle.
BOOL VornGetNotify(LPARAM hNotify, void* pRecord, int* pnType);
BOOL VornLastError(LPSTR lpBuffer, int nSize);

// Login result.
BOOL VornGetLoginInfo(int nItem, LPSTR lpBuffer, int nSize, LPCSTR lpszKey = nullptr);
BOOL VornSetLoginInfo(int nItem, LPCSTR lpszValue, LPCSTR lpszKey = nullptr);
// Rights records (412 bytes each) of kind 0 exchanges, 1 news, 2 applications; the caller frees
// *ppRecords with delete[]. FALSE (NULL, 0) when there are none.
BOOL VornGetLoginInfoAuth(int nKind, unsigned char** ppRecords, int* pnCount);
// User information of kind nItem (under lpszKey for kind 24); kind 11 is the user configuration
// document.
BOOL VornGetUserInfo(int nItem, LPSTR lpBuffer, int nSize, LPCSTR lpszKey = nullptr);
BOOL VornGetUserExtraValue(LPCSTR lpszUser, LPCSTR lpszName, LPSTR lpBuffer, int nSize);
// The user's extra values of a trade login that is also the session login ("name=value" lines),
// in the place of those of the login server's login (VornGetUserExtraValue reads them).
BOOL VornSetUserExtra(LPCSTR lpszText);
// The extra information of a trade login, kept for the session: texts of "name=value" lines
// (a later text takes the place of the earlier one). A value of the trade extra text by name;
// FALSE when it has none. lpszUser is the user the login was made for ("" the session's).
BOOL VornSetExtra(LPCSTR lpszText);
BOOL VornSetTradeExtra(LPCSTR lpszText);
BOOL VornGetTradeExtraValue(LPCSTR lpszUser, LPCSTR lpszName, LPSTR lpBuffer, int nSize);
BOOL VornGetHalpSInfo(HalpSInfo& info);
// Ids 0-20 set a text of the record; other ids are kept as further server settings.
BOOL VornSetHalpSInfo(int nID, LPCSTR lpszValue);
BOOL VornGetHtmlHost(LPSTR lpBuffer, int nSize);
BOOL VornGetDrixInfo(VORN_DRIX_INFO* pInfo);

// Server groups: ask the server for the default group or the one after lpszCurrent; the new
// hosts and kinds 29 and 30 replace the old ones. FALSE when not logged in or refused.
BOOL VornServerGroupDefault();
BOOL VornServerGroupNext(LPCSTR lpszCurrent);
// Mode 1 changes the password of the live session's user, or, after a login refused for an
// expired password (code 4), of that login's user, proved by the password it used; mode 0 only
// tells the library a password changed elsewhere (no server call). The library keeps the new
// password. FALSE when neither holds or the server refused.
BOOL VornChangePwd(LPCSTR lpszNewPassword, int nMode);

// Version and message checks: the update list is fetched, then notification 5 or 6 is posted.
BOOL VornVersionCheck();
// Holds version checks back (while a setup downloads, its offer must not change under it): a
// version notice of the server or a check asked for meanwhile is made once they are on again.
BOOL VornSetVersionCheck(BOOL bOn);
BOOL VornMessageCheck();
BOOL VornMessageConfirm(unsigned int nSeq);
BOOL VornGetUpdateInfo(std::vector<VORN_UPDATE_ITEM>& list);

BOOL VornAppInitState(int nState);
BOOL VornGetAppInitState(int* pnState);
// Notices to the library: code 0 (a program leaves: its registration ends), 18 (state text
// "%d %s"), 20 (application start state) and the settings-change codes; kept in order.
BOOL VornCall(LPCSTR lpszApp, long nID, int nCode, LPCSTR lpszText);

// Trade dates and trade-service state, kept per trade service.
BOOL VornGetTDate(LPCSTR lpszTSID, int nType, Vorn_TDATE* pDate, LPCSTR lpszKey = nullptr);
BOOL VornSetTDate(LPCSTR lpszTSID, int nType, const Vorn_TDATE* pDate);
// An account type's trade date (seconds since 1970 of its local midnight).
BOOL VornSetAccTDate(LPCSTR lpszTSID, int nAccType, const int* pDate);
BOOL VornGetAccTDate(LPCSTR lpszTSID, int nAccType, int* pDate);
// The ids of a trading-session sub-type and the session of a sub-type number.
void VornClearTDateSubTTMap(LPCSTR lpszTSID);
BOOL VornSetID2SubTT(LPCSTR lpszTSID, LPCSTR lpszID, int nKey, int nSubKey);
BOOL VornGetID2SubTT(LPCSTR lpszTSID, LPCSTR lpszID, int* pKey, int* pSubKey);
BOOL VornSetSubTT2Session(LPCSTR lpszTSID, int nSubTT, int nSession);
int VornGetSubTT2Session(LPCSTR lpszTSID, int nSubTT);  // 0 when none
BOOL VornSetTSStatus(LPCSTR lpszTSID, int nStatus);
int VornGetTSStatus(LPCSTR lpszTSID);  // -1 when never set
// The trade services the program knows, as the trade API reports them: one record per TSID (a
// second record for a TSID replaces the first's name), in the order they were first added.
struct Vorn_TSINFO {
  char TSID[32];
  char Name[256];
};
static_assert(sizeof(Vorn_TSINFO) == 288);
BOOL VornAddTS(const Vorn_TSINFO* pInfo);
int VornGetTSCount();
BOOL VornGetTSInfo(int nIndex, Vorn_TSINFO* pInfo);
// A trade service's accounts as the quote and report side knows them (never a key or password).
struct Vorn_ACCOUNTINFO {
  int Type;
  char AccountID[32];
  char Text[256];  // the account record's text after its trade key (its login id)
  char UserID[256];
  char DisplayUserID[256];
};
static_assert(sizeof(Vorn_ACCOUNTINFO) == 804);
// Appends the account (one of that id and type replaces the earlier one).
BOOL VornAddTSAccount(LPCSTR lpszTSID, const Vorn_ACCOUNTINFO* pInfo);
BOOL VornClearTSAccount(LPCSTR lpszTSID);
int VornGetTSAccountCount(LPCSTR lpszTSID);
BOOL VornGetTSAccount(LPCSTR lpszTSID, int nIndex, Vorn_ACCOUNTINFO* pInfo);
BOOL VornSetAccountHolding(LPCSTR lpszTSID, LPCSTR lpszAccount, int nType, LPCSTR lpszList);
