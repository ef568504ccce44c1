// DrixObj / DrixProxy: the order-routing and report-query client. The program starts it (DrixInit,
// DrixProcessCmdLine, DrixInitData, DrixRegisterClassFactory, DrixProxyInit with its notification
// window), connects it after the login to the report service the login names (DrixConnect) and
// asks it for account verifications, password changes, report blocks by code (TDF queries),
// report pages and the salesperson's accounts. Every request is answered on the library's own
// thread and announced by WM_DRIX_NOTIFY (0x482) to the window: wParam the notice kind, lParam the
// request handle. Kinds: 0 the answer is there (read it through the interface of the request);
// 1 not connected; 2 the service cannot be reached; 3 no answer in time; 4 the service refused
// the request; 5 the answer was damaged. A cancelled or released request is never announced.
// A verification's report token is held by the library for its account (in memory only); report
// queries of an account that was not verified answer status 9.
#pragma once

#include "platform/windows.h"

constexpr UINT WM_DRIX_NOTIFY = 0x482;

enum DrixNotice {
  DRIX_NOTICE_ANSWER = 0,
  DRIX_NOTICE_NOT_CONNECTED = 1,
  DRIX_NOTICE_UNREACHABLE = 2,
  DRIX_NOTICE_TIMEOUT = 3,
  DRIX_NOTICE_REFUSED = 4,
  DRIX_NOTICE_DAMAGED = 5,
};

// Statuses of the report service: 6 accepted (or a synchronous query complete), 0 an asynchronous
// query answered; refusals 7 wrong check code, 8 locked account, 9 not verified or unknown
// request, 10 unknown account, 12 refused value or service error.
enum DrixStatus {
  DRIX_STATUS_ASYNC_OK = 0,
  DRIX_STATUS_OK = 6,
  DRIX_STATUS_WRONG_CODE = 7,
  DRIX_STATUS_LOCKED = 8,
  DRIX_STATUS_NOT_VERIFIED = 9,
  DRIX_STATUS_UNKNOWN_ACCOUNT = 10,
  DRIX_STATUS_REFUSED = 12,
};

#pragma pack(push, 1)
// Report query: service title, service entry (branch id), account, codes joined by ",", and the
// request flag (0 the first query, 1 a refresh).
struct DrixParamQueryTDF {
  char szTitle[11];
  char szEntry[11];
  char szAccount[11];
  char szCodes[51];
  int nRequest;
};
struct DrixParamVerify {
  char szTitle[11];
  char szBranch[11];
  char szAccount[11];
  char szUser[21];
  char szCode[11];
};
struct DrixParamChangePwd {
  char szTitle[11];
  char szBranch[11];
  char szAccount[11];
  char szOld[11];
  char szNew[11];
};
struct DrixParamOpenPage {
  char szTitle[11];
  char szEntry[11];
  char szAccount[11];
  char szUser[21];
  char reserved[2];
  int nPage;
};
struct DrixParamAsyncTDFReady {
  char szReadyID[17];
};
struct DrixParamSalesAuth {
  char szTitle[11];
  char szBranch[11];
};
struct DrixParamUniqueAID {
  char szAccount[12];
  int nFlag;  // 1 register, 0 unregister
};
// The verification answer: the account, then the status at byte 11.
struct DrixVerifyResult {
  char szAccount[11];
  int nStatus;
};
#pragma pack(pop)
static_assert(sizeof(DrixParamQueryTDF) == 88);
static_assert(sizeof(DrixParamVerify) == 65);
static_assert(sizeof(DrixParamChangePwd) == 55);
static_assert(sizeof(DrixParamOpenPage) == 60);
static_assert(sizeof(DrixParamAsyncTDFReady) == 17);
static_assert(sizeof(DrixParamSalesAuth) == 22);
static_assert(sizeof(DrixParamUniqueAID) == 16);
static_assert(sizeof(DrixVerifyResult) == 15);

// One report block of a TDF answer.
struct IDrixTDFBlock {
  virtual LPCSTR GetCode() const = 0;
  virtual short GetHeaderLength() const = 0;
  virtual short GetRecordSize() const = 0;
  virtual int GetRecordCount() const = 0;
  virtual int GetReportDate() const = 0;
  // Copy the header bytes / the record bytes; FALSE when the buffer is smaller than they are.
  virtual BOOL GetHeader(void* pBuffer, int nLength) const = 0;
  virtual BOOL GetRecords(void* pBuffer, int nLength) const = 0;

 protected:
  ~IDrixTDFBlock() = default;
};

// A TDF answer, valid until its handle is released.
struct IDrixTDF {
  virtual int GetStatus() const = 0;  // 6 a synchronous query complete, 0 an asynchronous answer
  virtual int GetBlockCount() const = 0;
  virtual BOOL GetBlock(LPCSTR lpszCode, IDrixTDFBlock** ppBlock) const = 0;

 protected:
  ~IDrixTDF() = default;
};

struct IDrixVerify {
  virtual const DrixVerifyResult* GetResult() const = 0;

 protected:
  ~IDrixVerify() = default;
};

struct IDrixChangePasswd {
  virtual int GetStatus() const = 0;

 protected:
  ~IDrixChangePasswd() = default;
};

struct IDrixSalesAuth {
  virtual int GetStatus() const = 0;
  virtual int GetAccountCount() const = 0;
  virtual LPCSTR GetAccount(int nIndex) const = 0;
  virtual void Release() = 0;

 protected:
  ~IDrixSalesAuth() = default;
};

// Start and end.
BOOL DrixInit(HINSTANCE hInstance, LPCSTR lpszFolder, LPCSTR lpszApp, LPCSTR lpszTitle);
// The command line is the program's own (no library options): TRUE, *pbContinue untouched.
BOOL DrixProcessCmdLine(LPCSTR lpszCmdLine, BOOL* pbContinue, int* pnResult);
BOOL DrixInitData();
BOOL DrixRegisterClassFactory();
// The notification window (NULL: requests are answered, nothing is announced).
BOOL DrixProxyInit(HWND hWnd, int nMode, LPCSTR lpszEdition, LPCSTR lpszTitle);
void DrixProxyFini();
void DrixFiniData();
void DrixFini();  // disconnects, drops every request and waits for the library's thread

// The report service: lpszHost "address[:port]" (port 80 by default), lpszPath its path ("TDS").
// FALSE for an empty or malformed address; the service is first reached by a request.
// lpszTicket: the login's report ticket (the login answer's Drix Key), sent with every request.
BOOL DrixConnect(LPCSTR lpszHost, LPCSTR lpszPath, LPCSTR lpszTicket = nullptr);
void DrixDisConnect();  // forgets the service and the report tokens; running requests are dropped
BOOL DrixIsConnected();
void DrixSetServerTime(int nDate, int nTime);
BOOL DrixGetServerTime(int* pnDate, int* pnTime);

// Requests: FALSE (no handle) for a null record or handle out, or when the library was not
// started. A request made while not connected is accepted and announced with kind 1.
BOOL DrixQueryTDF(const DrixParamQueryTDF* pParam, unsigned long* pHandle);
BOOL DrixAsyncQueryTDF(const DrixParamQueryTDF* pParam, unsigned long* pHandle);
// The ready notice of an asynchronous query: TRUE when a query waits for that id, or when a query
// has not had its acceptance yet (the notice is then kept for it); its answer is then fetched and
// announced.
BOOL DrixAsyncTDFReady(const DrixParamAsyncTDFReady* pParam);
BOOL DrixVerify(const DrixParamVerify* pParam, unsigned long* pHandle);
BOOL DrixChangePwd(const DrixParamChangePwd* pParam, unsigned long* pHandle);
// The same with the check codes passed whole (the record's code fields are not read): a code
// longer than a field is neither cut nor refused here.
BOOL DrixVerifyCode(const DrixParamVerify* pParam, LPCSTR lpszCode, unsigned long* pHandle);
BOOL DrixChangePwdCodes(const DrixParamChangePwd* pParam, LPCSTR lpszOld, LPCSTR lpszNew, unsigned long* pHandle);
// Synchronous: TRUE when the service opened the page for the verified account.
BOOL DrixOpenPage(const DrixParamOpenPage* pParam);
// Synchronous: the branch's accounts; the answer is released by its Release.
BOOL DrixGetSalesAuth(const DrixParamSalesAuth* pParam, IDrixSalesAuth** ppAnswer);
// Synchronous: registers (flag 1) or unregisters an account of the session with the service.
BOOL DrixUniqueAID(const DrixParamUniqueAID* pParam);

// Answers of an announced request; FALSE while it runs, for another kind of request, or for an
// unknown handle.
BOOL DrixGetInterfaceQueryTDF(unsigned long nHandle, IDrixTDF** ppOut);
BOOL DrixGetInterfaceAsyncQueryTDF(unsigned long nHandle, IDrixTDF** ppOut);
BOOL DrixGetInterfaceVerify(unsigned long nHandle, IDrixVerify** ppOut);
BOOL DrixGetInterfaceChangePasswd(unsigned long nHandle, IDrixChangePasswd** ppOut);
// A cancelled request is never announced; its handle stays until released.
BOOL DrixCancel(unsigned long nHandle);
BOOL DrixRelease(unsigned long nHandle);
