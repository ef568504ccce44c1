// YorvProxy2: the trade API's request library over the trade-service library (libtsholm.so,
// loaded by name). It keeps the trade services of the service file, one reference-counted
// ITSObject per service (its state, configuration and logged-in accounts), builds requests on
// it, runs them one after the other on its own worker thread and hands back results.
//
// Service file (the text given to YorvPInit; a relative name is taken from the data root):
//   <TradeServices>
//     <Service TSID="..." Name="..." Types="1" PushInterval="500" WebLoginPath="..."
//              IdTypes="2" Branches="B01:Main;B02:North" BrokerUrl="...">
//       <CA Type="1" Require="1" CLSID="..." Param="..." Signer="..." SignerKey="..." Msg="..."
//           InitSignString="..."/>            certificate settings of an account type
//       <TSInitData>...</TSInitData>      the trade-service library's Init document
//     </Service> ...
//   </TradeServices>
//
// Request cycle: a request function (YorvPRequest_*) builds an ITSRequest on a service object;
// AddAccount adds the accounts; Start (notify block) runs it and posts the block's message to
// its window with the block's context as lParam when done; Call (CRequestNotify) completes the
// notify with the request instead; CallNoWait runs it and tells nobody. GetResult gives the
// ITSResult; the matching result function (YorvPResult_*) reads it.
//
// Pushes: while a service has logged-in accounts, the library reads their day's orders and
// fills at the service's PushInterval (milliseconds), and at once after an order request of the
// library (placed, changed or cancelled) has its answer, and posts every new or changed order and
// every new fill to the window of YorvPInit as 0x496 (YorvObj.h), in the order they happened.
//
// The log ("Yorv" in the data root's LOG folder) names each request, its accounts and row
// values; passwords, certificate signatures and tokens never reach it.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "clientlibs/TSBoundary/ICAPlugin.h"
#include "clientlibs/YorvObj/YorvObj.h"
#include "clientlibs/YorvProxy2/YorvLotSize.h"
#include "clientlibs/goxUtil/CRequestTracker.h"
#include "platform/mfc/CPtrArray.h"
#include "platform/mfc/CString.h"
#include "platform/windows.h"

// One trade service of the service file.
struct YorvP_TSINFO {
  char TSID[32];
  char Name[256];
};
static_assert(sizeof(YorvP_TSINFO) == 288, "service record size");

// Where a finished request is told: PostMessage(hWnd, uMsg, 0, (LPARAM)pContext).
struct YorvP_NOTIFY {
  HWND hWnd;
  UINT uMsg;
  void* pContext;
};

// The account record of the trade API.
struct YorvP_ACCOUNT_INFO {
  int Type;             // 1 stock, 2 futures and options, 3 foreign; -1 before it is filled
  char TradeID[32];     // branch "-" account
  char TradeKey[800];
  char UID[512];        // the login id the account belongs to
  char Password[256];
  int ChangePwd;        // 1: the password must be changed
  int Credit;
  char MsgSvr[512];
  int MsgPort;
  char MsgID[128];
  char MsgKey[128];
  char MsgSvrName[256];
  int AccFlag;
  char Creator[260];
  char AccText[1293];   // the account as the certificate questions name it
  char PwdAlert[1035];  // the password-change alert text
};
static_assert(sizeof(YorvP_ACCOUNT_INFO) == 5232, "account record size");

// The quote account of a trade login that is also the session login: the quote rights and keys,
// the data servers and the user's quote settings, as the login server's login would give them.
// Each text runs to the next field.
struct YorvP_QUOTE_ACC_INFO {
  char ExchRight[512];       // the exchange rights
  char NewsRight[512];
  char AppRight[512];
  char LastAuthTime[32];
  char Key[1024];            // the quote service key
  char SessionKey[256];
  char DataServer500[512];   // the data-server entries the login library keeps (kinds 500-503)
  char DataServer501[512];
  char DataServer502[512];
  int DataServerNo;          // kind 508
  char DataServer503[512];
  char DefExch[512];
  char DefExchPush[512];
  char SysMsgSeq[8];         // decimal
  char UserIDFull[128];      // also the user's name
  char ServerTime[32];
  char AutoLogoutTime[32];
  char PullFreq[512];        // the exchanges' pull frequencies
  char TradeLoginExtra[128];
  char LoginRecord[1216];    // kept with the trade settings
};
static_assert(offsetof(YorvP_QUOTE_ACC_INFO, SessionKey) == 2592 &&
                  offsetof(YorvP_QUOTE_ACC_INFO, DataServerNo) == 4384 &&
                  offsetof(YorvP_QUOTE_ACC_INFO, DataServer503) == 4388 &&
                  offsetof(YorvP_QUOTE_ACC_INFO, UserIDFull) == 5932 &&
                  offsetof(YorvP_QUOTE_ACC_INFO, PullFreq) == 6124 &&
                  offsetof(YorvP_QUOTE_ACC_INFO, TradeLoginExtra) == 6636 &&
                  offsetof(YorvP_QUOTE_ACC_INFO, LoginRecord) == 6764,
              "quote account record layout");

struct YorvP_LOGIN_INFO {
  int SessionFlag;   // 1: the login server holds the session
  int Method;        // 0, 1, 2, 3, 4, 9
  char BranchID[32];
  char LoginID[256];
  char Password[256];
  int MultiMarket;
  int SimType;       // 1: the trade-simulation service
};
static_assert(sizeof(YorvP_LOGIN_INFO) == 560, "login record size");

struct YorvP_LOGOUT_INFO {
  int SessionFlag;
  int Method;
  char BranchID[32];
  char LoginID[256];
  char TradeUID[256];
};
static_assert(sizeof(YorvP_LOGOUT_INFO) == 552, "logout record size");

struct YorvP_CHANGEPWD_INFO {
  int UIDMode;             // 0: the service's logged-in id; otherwise UID
  char BranchID[32];       // empty: the branch of the service's account of that id
  char UID[256];
  char Password[256];      // the current password (checked by the brokerage)
  char NewPassword[256];
  int Flag;                // the caller's flag (the forced form passes 1)
};
static_assert(sizeof(YorvP_CHANGEPWD_INFO) == 808, "change-password record size");

// The configuration of a service (GetConfig).
struct YorvP_TSCONFIG {
  char ServerHost[32];  // the server record: host, then path
  char ServerPath[32];
  char TSID[32];
  char Name[256];
  char BrokerCode[32];
  char WebLoginPath[512];
  int IdTypes;          // identity types the service's login takes (bits 1, 2, 4, 8)
  char Branches[1024];  // the branches: "code:name" separated by ';'
  char BrokerUrl[512];  // the broker's web address
  char KeyFile[512];    // the service's key material (its TSInitData's KeyFile), "" when none
};

// The certificate settings of an account type (GetCASetting).
struct YorvP_CASETTINGS {
  int Type;
  int Require;              // non-zero: the account type needs a certificate
  char CLSID[128];          // the plug-in's class id for YorvPGetCAObject
  char Param[256];          // the plug-in's initialisation data
  char Signer[512];         // the certificate subject to sign with
  char SignerKey[256];
  char Msg[512];
  char InitSignString[512]; // the text to be signed
};

// One record of a result: the answer's fields by number and its detail rows.
struct YorvP_RECORD {
  std::vector<CString> fields;
  std::vector<std::vector<CString>> details;
  // The field of that number, "" when the record has none.
  CString Field(int n) const { return n >= 0 && n < static_cast<int>(fields.size()) ? fields[n] : CString(); }
};

// Positional parameters p0, p1, ... of a request: the values of the request's row.
class ITSParam {
 public:
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;
  virtual int GetCount() = 0;
  virtual CString GetText(int i) = 0;
  virtual int GetInt(int i) = 0;
  virtual void AddText(LPCSTR text) = 0;
  virtual void AddInt(int value) = 0;
  // The count of values (new ones empty, values past it dropped) and a value by its index;
  // FALSE for an index outside 0..count-1.
  virtual void SetCount(int n) = 0;
  virtual BOOL SetText(int i, LPCSTR text) = 0;
  virtual BOOL SetInt(int i, int value) = 0;

 protected:
  ~ITSParam() = default;
};

class ITSResult {
 public:
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;
  // 0 success, 100 partly, another value a failure; -1 for a result that holds no answer.
  virtual int GetResultCode() = 0;
  virtual CString GetCodeText() = 0;     // the answer's error code
  virtual CString GetCodeMessage() = 0;  // the answer's description
  // The server time as digits (yyyy, mm, dd, hh, mi, ss); FALSE when the answer has none.
  virtual BOOL GetServerTime(int* year, int* month, int* day, int* hour, int* minute, int* second) = 0;
  virtual CString GetXml() = 0;
  virtual int GetRecordCount() = 0;
  virtual const YorvP_RECORD* GetRecord(int i) = 0;  // null outside 0..count-1
  // The pair the result answers ("QueryAll", "Login" ...); "" for a result made by hand.
  virtual CString GetRequestName() = 0;
  // An attribute of the answer's information element ("" when absent).
  virtual CString GetInfoValue(LPCSTR name) = 0;
  // The two numbers of the request that brought the result (ITSRequest::GetIds); 0, 0 for a
  // result made by hand.
  virtual void GetIds(int* id1, int* id2) {
    if (id1) *id1 = 0;
    if (id2) *id2 = 0;
  }
  // The same answer under the names the account views use: the code, the two texts, the server
  // time as "YYYYMMDD HHMMSS" ("" without one) and the answer's XML.
  int GetErrorCode() { return GetResultCode(); }
  CString GetMessageText() { return GetCodeMessage(); }
  CString GetServerTime() {
    int v[6];
    CString text;
    if (GetServerTime(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5])) text.Format("%04d%02d%02d %02d%02d%02d", v[0], v[1], v[2], v[3], v[4], v[5]);
    return text;
  }
  CString GetAnswerText() { return GetXml(); }
  // What YorvPCreateResult(id1, id2, text, out) rebuilds the result from: the pair's name and the
  // answer's document.
  CString GetStoreText() { return GetRequestName() + "\n" + GetXml(); }

 protected:
  ~ITSResult() = default;
};

class ITSObject;

class ITSRequest {
 public:
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;
  virtual void GetIds(int* id1, int* id2) = 0;
  // The account the request acts for (the first one goes in every request); -1 for a null or
  // unfilled record.
  virtual int AddAccount(const YorvP_ACCOUNT_INFO* account) = 0;
  int SetAccountInfo(const YorvP_ACCOUNT_INFO* account) { return AddAccount(account); }
  // The certificate signature of an order (kept out of the log).
  virtual void SetCASign(LPCSTR ca1, LPCSTR ca2, LPCSTR ca5, LPCSTR ca0, LPCSTR ca3) = 0;
  // Asynchronous runs; the number of the request (>= 0), or -1 when it cannot start (no
  // library, a request already started).
  virtual int Start(const YorvP_NOTIFY* notify) = 0;
  virtual int Call(CRequestNotify* notify) = 0;
  virtual int CallNoWait() = 0;
  virtual BOOL IsRunning() = 0;
  // A cancelled request tells nobody when it ends and has no result.
  virtual void Cancel() = 0;
  // TRUE with a counted result once the request ended.
  virtual BOOL GetResult(ITSResult** result) = 0;
  virtual CString GetName() = 0;
  // Signs text with the plug-in and the signer's certificate and gives the request the
  // signature; FALSE (with GetErrorText) when the plug-in refuses.
  virtual BOOL SignWith(ICAPlugin* plugin, LPCSTR signer, LPCSTR signerKey, LPCSTR text) = 0;
  virtual CString GetErrorText() = 0;
  // The number that goes with GetErrorText (the plug-in's error code); 0 when none.
  virtual int GetErrorNo() { return 0; }

 protected:
  ~ITSRequest() = default;
};

// One item of a service's information, asked by its kind (the first int); the object fills the
// text. Kind 3 is the service's display name as the brokerage gives it.
struct YorvP_TSINFO_ITEM {
  int Kind;
  char Text[2052];
};
static_assert(sizeof(YorvP_TSINFO_ITEM) == 2056, "the information block is 2056 bytes");

// The service's information object: its items by kind.
class ITSInfo {
 public:
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;
  // Fills item->Text for item->Kind; FALSE (the text emptied) for a kind the service does not
  // give.
  virtual BOOL Query(YorvP_TSINFO_ITEM* item) = 0;

 protected:
  ~ITSInfo() = default;
};

// One trade service.
class ITSObject {
 public:
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;
  virtual CString GetTSID() = 0;
  virtual CString GetName() = 0;
  // Connection state: 0 none, 1 logging in, 2 logged in.
  virtual BOOL GetState(int* state) = 0;
  virtual BOOL SetState(int state) = 0;
  virtual BOOL GetConfig(YorvP_TSCONFIG* config) = 0;
  virtual int GetAccCount() = 0;
  virtual BOOL GetAccount(int i, YorvP_ACCOUNT_INFO* account) = 0;
  // The account of that trade id; FALSE when the service has none.
  virtual BOOL FindAccount(LPCSTR tradeId, YorvP_ACCOUNT_INFO* account) = 0;
  virtual void AddAccount(const YorvP_ACCOUNT_INFO* account) = 0;
  virtual void ClearAccounts() = 0;
  virtual void SetLoginPair(LPCSTR uid, LPCSTR password) = 0;
  virtual CString GetLoginUID() = 0;
  // The certificate settings of account type 1, 2 or 3; FALSE when the service has none.
  virtual BOOL GetCASetting(int type, YorvP_CASETTINGS* settings) = 0;
  // The broker's service information of the service file (its ServiceInfo element as XML: the
  // markets, currencies, exchanges and footers the service supports); "" when it has none.
  virtual CString GetServiceInfo() = 0;
  // A counted reference to the service's information object in *info; FALSE (and NULL) when the
  // service has none.
  virtual BOOL GetInfo(ITSInfo** info) {
    if (info) *info = nullptr;
    return FALSE;
  }

 protected:
  ~ITSObject() = default;
};

// The decoded login answer.
struct YorvP_TDATE_ANSWER;

class ITSResultLogin {
 public:
  virtual ULONG Release() = 0;
  virtual int GetLoginCode() = 0;  // 0 success
  virtual CString GetErrCode() = 0;
  virtual CString GetDesc() = 0;
  virtual long long GetServerTime() = 0;  // seconds since 1970, 0 unknown
  virtual CString GetTradeID() = 0;
  virtual int GetAccCount() = 0;
  virtual BOOL GetAccount(int i, YorvP_ACCOUNT_INFO* account) = 0;
  virtual BOOL IsTestAccount() = 0;
  virtual CString GetAuthKey() = 0;
  virtual CString GetForceUpdate() = 0;
  // A value of the login's trade extra information, as the brokerage gives it with the login
  // ("MultiUID": how many further user ids the login may take on); "" when absent.
  virtual CString GetTradeExtraValue(LPCSTR name) = 0;
  // The login's extra information and its trade extra information as texts, one "name=value"
  // line each; the login library keeps them for the session (VornSetExtra, VornSetTradeExtra).
  virtual CString GetExtraText() { return CString(); }
  virtual CString GetTradeExtraText() { return CString(); }
  // A trade login that is also the session login: the user's extra information ("name=value"
  // lines), the quote account (null when the login gives none) and the authorisation lists of
  // kinds 0 (exchanges), 1 (news) and 2 (applications): records of 412 bytes, FALSE when absent.
  virtual CString GetUserExtraText() { return CString(); }
  virtual const YorvP_QUOTE_ACC_INFO* GetQuoteAccInfo() { return nullptr; }
  // With the quote account: the help paths of the applications (id -> path) and the extra values.
  virtual std::map<std::string, std::string> GetQuoteHelpPaths() { return {}; }
  virtual std::map<std::string, std::string> GetQuoteExtraValues() { return {}; }
  virtual BOOL GetAuthList(int /*kind*/, const unsigned char** /*records*/, int* /*count*/) { return FALSE; }
  // The service's trade dates as the login brings them (the trade-date request's answer for
  // every session); FALSE when the login gives none.
  virtual BOOL GetTDates(YorvP_TDATE_ANSWER* /*answer*/) { return FALSE; }

 protected:
  ~ITSResultLogin() = default;
};

// Loads libtsholm.so and reads the service file. hWnd receives the pushes (0x496). FALSE when
// the library or the file cannot be read or names no service.
BOOL YorvPInit(HWND hWnd, LPCSTR szServiceFile, int nFlag);
void YorvPFini();
int YorvPGetTSCount();
// The quote server's clock as the program last heard it (date YYYYMMDD, time HHMMSS), for the
// trade services of the process. YorvSetServerTime keeps a valid pair (FALSE, the last pair
// kept, for a date or time that names no moment); YorvGetServerTime answers it, FALSE (outs
// untouched) before any.
BOOL YorvSetServerTime(int nDate, int nTime);
BOOL YorvGetServerTime(int* pDate, int* pTime);
BOOL YorvPGetTSInfo(int nIndex, YorvP_TSINFO* pInfo);
// The counted object of a service (null TSID or "": the first one); NULL when unknown.
ITSObject* YorvPGetTSObject(LPCSTR szTSID);
// The certificate plug-in of a class id: for the class id "TestCA" the trade API's test plug-in,
// which signs with a digest of the signer and the text, else the certificate plug-in library's
// (libcaholm.so, loaded by name). FALSE without a plug-in.
BOOL YorvPGetCAObject(LPCSTR szCLSID, ICAPlugin** ppPlugin);
// The days of the test plug-in's last certificate state query (0 before any).
int YorvTestCAStateDays();
ITSParam* YorvPCreateTSParam();
// The same, counted, in *ppParam; FALSE (and NULL) for a null out pointer.
BOOL YorvPCreateTSParam(ITSParam** ppParam);
// An empty result (code -1) for callers that answer a request themselves.
ITSResult* YorvPCreateResult();
// The result of a kept answer: the pair it answers ("TFXQueryWithdraw" ...) and the document its
// GetXml gave. Null for an empty name or a document that does not read as a result.
ITSResult* YorvPCreateResult(LPCSTR szRequestName, LPCSTR szXml);
// The result again from what a result's GetIds and GetStoreText gave; it reads as the result it
// was made from and answers the same numbers. FALSE (and NULL) for a text that is no stored result.
BOOL YorvPCreateResult(int nId1, int nId2, LPCSTR szStoreText, ITSResult** ppResult);

BOOL YorvPRequest_Login(ITSObject* pObject, ITSRequest** ppRequest, const YorvP_LOGIN_INFO* pInfo);
BOOL YorvPResult_Login(ITSResult* pResult, ITSResultLogin** ppLogin);
// The password change of one account. The new password reaches neither log; on success the
// service's account of that id keeps the new password. *pFailed is TRUE for a refused change.
BOOL YorvPRequest_ChangePwd(ITSObject* pObject, ITSRequest** ppRequest, const YorvP_CHANGEPWD_INFO* pInfo);
BOOL YorvPResult_ChangePwd(ITSResult* pResult, BOOL* pFailed);
BOOL YorvPRequest_Logout(ITSObject* pObject, ITSRequest** ppRequest, const YorvP_LOGOUT_INFO* pInfo);
// A query of the stock market by its query number (the service's command), the parameters
// being the row.
BOOL YorvPRequest_MIXQueryData(ITSObject* pObject, ITSRequest** ppRequest, int nQueryId, ITSParam* pParam);
// A MIX query by its query id text: the brokerage's page of that name (letters, digits, '_' and
// '-'), the parameters being its positional values. With bSecretRow the log names the request
// without its values (a row that carries a secret, even enciphered).
BOOL YorvPRequest_MIXQueryData(ITSObject* pObject, ITSRequest** ppRequest, LPCSTR szQueryId, ITSParam* pParam,
                               BOOL bSecretRow = FALSE);
BOOL YorvPResult_MIXQueryData(ITSResult* pResult, CPtrArray* pRecords);
// The same query of a Hong Kong account ("eHKBankBalance", "eHKTrans" ...): the brokerage's page
// of that name, the result named "MIXHKQueryData".
BOOL YorvPRequest_MIXHKQueryData(ITSObject* pObject, ITSRequest** ppRequest, LPCSTR szQueryId, ITSParam* pParam);

// One futures or options order of the day asked by its serial (its order id) and number, with
// its code and message (YorvPResult_TFXQueryOrder: per order a record of the order number,
// order id, code and code message). The request's row is the info's values in order.
struct YorvP_TFX_QUERY_INFO {
  int Flags;      // the order's flag bit 0x2 (0 or 2)
  int TradeType;  // the order's trade type as the service codes it
  int Refresh;    // 1
  char Serial[32];
  char OrderNo[32];
  int Reserved;
};
BOOL YorvPRequest_TFXQueryOrder(ITSObject* pObject, ITSRequest** ppRequest, const YorvP_TFX_QUERY_INFO* pInfo);

// The life of one order of the day, asked by its serial (its order id) and number: the answer
// reads as the day's orders do (YorvPResult_QueryAll, YorvPResult_TFXQueryAll), the order's record
// with one event record per placement, change, reduction and fill; no record when the service
// knows no such order. TDate is the trade day as yyyymmdd; Refresh 1 asks the service to read its
// books afresh. The futures and options request takes a YorvP_TFX_QUERY_INFO, its Flags being 1.
struct YorvP_QUERY_INFO {
  int TDate;
  int TradeType;  // the order's trade type as the service codes it
  int Refresh;
  char Serial[32];
  char OrderNo[32];
  int Reserved[2];
};
BOOL YorvPRequest_QueryOrderDetail(ITSObject* pObject, ITSRequest** ppRequest, const YorvP_QUERY_INFO* pInfo);
BOOL YorvPResult_QueryOrderDetail(ITSResult* pResult, CPtrArray* pRecords);
BOOL YorvPRequest_TFXQueryOrderDetail(ITSObject* pObject, ITSRequest** ppRequest, const YorvP_TFX_QUERY_INFO* pInfo);
BOOL YorvPResult_TFXQueryOrderDetail(ITSResult* pResult, CPtrArray* pRecords);

// One order of the day asked by its order number (OrderNo; the kind and key are the push's,
// kept for the caller), with its fills.
struct YorvP_QUERYORDERNO_INFO {
  int Kind;
  char OrderNo[20];
  char OrderKey[32];
  int Flag;  // 1
  int Reserved[2];
};
struct YorvP_TFX_QUERYORDERNO_INFO {
  int Kind;
  char OrderNo[20];
  char OrderNo2[20];
  char OrderKey[32];
  int Flag;  // 1
  int Reserved[2];
};
// Asks the service for that one order of the account and waits for the answer (at most
// nTimeoutSeconds; the caller's thread serves its messages meanwhile). TRUE with a counted
// result that reads as the day's orders (YorvPResult_QueryAll, YorvPResult_TFXQueryAll): the
// order's record, or none when the service knows no such order. FALSE when the service did not
// answer or refused the query.
BOOL YorvPGet_QueryOrderMatch2(ITSObject* pObject, const YorvP_ACCOUNT_INFO* pAccount,
                               const YorvP_QUERYORDERNO_INFO* pInfo, ITSResult** ppResult, int nTimeoutSeconds = 30);
BOOL YorvPGet_TFXQueryOrderMatch2(ITSObject* pObject, const YorvP_ACCOUNT_INFO* pAccount,
                                  const YorvP_TFX_QUERYORDERNO_INFO* pInfo, ITSResult** ppResult,
                                  int nTimeoutSeconds = 30);
// One order of the day asked by its key (the service's order id, OrderKey; the kind is the
// notice entry's, kept for the caller), with its fills: an entry of a notice that names several
// orders. Answered as YorvPGet_QueryOrderMatch2 answers; FALSE for an empty key.
struct YorvP_QUERYOID_INFO {
  int Kind;
  char OrderKey[32];
  int Flag;  // 1
};
BOOL YorvPGet_QueryOrderMatch(ITSObject* pObject, const YorvP_ACCOUNT_INFO* pAccount, const YorvP_QUERYOID_INFO* pInfo,
                              ITSResult** ppResult, int nTimeoutSeconds = 30);
// A futures and options order of the day asked by its key, as YorvPGet_QueryOrderMatch asks a
// stock order; the result reads as the futures day's orders (YorvPResult_TFXQueryAll).
struct YorvP_TFX_QUERYOID_INFO {
  int Kind;
  char OrderKey[32];
  int Flag;  // 1
};
BOOL YorvPGet_TFXQueryOrderMatch(ITSObject* pObject, const YorvP_ACCOUNT_INFO* pAccount,
                                 const YorvP_TFX_QUERYOID_INFO* pInfo, ITSResult** ppResult, int nTimeoutSeconds = 30);

// The pairs of YorvPPairs.h: the request's row is pParam (may be null); the result function
// appends the result's records (const YorvP_RECORD*, valid while the result lives) to
// pRecords and fails for a result of another pair or a failed one.
#define YORV_PAIR(name, market, command)                                                        \
  BOOL YorvPRequest_##name(ITSObject* pObject, ITSRequest** ppRequest, ITSParam* pParam = nullptr); \
  BOOL YorvPResult_##name(ITSResult* pResult, CPtrArray* pRecords);
#include "clientlibs/YorvProxy2/YorvPPairs.h"
#undef YORV_PAIR

// The trade-date request of one date node (its key) and its answer: per trading-session record
// the current, next and last trade dates with the server time at which the next one takes effect,
// and per account type its account trade date. Times are the server's clock, in seconds since
// 1970 read as UTC; 0 when not given.
struct YorvP_TDATE_Param {
  int nKey = 0;
};
struct YorvP_TDATE {
  int date = 0, curFlag = 0;
  long long timeNext = 0;
  int dateNext = 0, nextFlag = 0, dateLast = 0;
  int type = 0, type2 = 0, subKey = 0;
  char ids[256] = {};  // comma-separated symbol or commodity ids of the record's sub-type
  int reqKey = 0;
};
struct YorvP_ACCTDATE {
  int date = 0;
  long long timeNext = 0;
  int reqKey = 0;
  char subTTs[256] = {};  // comma-separated sub-type numbers
  int session = 0;
};
struct YorvP_TDATE_ANSWER {
  long long serverTime = 0;
  std::vector<std::pair<int, YorvP_TDATE>> dates;        // (key, record) in the answer's order
  std::vector<std::pair<int, YorvP_ACCTDATE>> accDates;  // (account type, record)
};
BOOL YorvPRequest_TDate(ITSObject* pObject, ITSRequest** ppRequest, const YorvP_TDATE_Param* pParam);
// FALSE for a result of another request or a failed one; records of another kind are skipped.
BOOL YorvPResult_TDate(ITSResult* pResult, YorvP_TDATE_ANSWER* pAnswer);

// ---- Typed requests and results of the account views ----
//
// A dedicated request takes its record instead of positional values (the record's values become
// the request's row in field order, texts up to their terminating zero); the matching typed result
// gives a counted set whose rows live as long as the set. A row keeps the answer's values at fixed
// places; the answer's record that it came from (GetSource) is what the trade library's imports
// read. Results of another pair, failed ones and null out pointers give FALSE.

// The warning-stock list: +0 a kind (0), +4 the symbol filter (empty: every symbol), +24 the
// category filter (0: every category).
struct YorvP_CAVEATOR_INFO {
  int Kind;
  char Symbol[20];
  int Category;
};
static_assert(sizeof(YorvP_CAVEATOR_INFO) == 28, "warning-stock request record size");

// The holdings of a day: +0 the date YYYYMMDD, +4 0 for the user's query and 1 for a refresh.
struct YorvP_QUERY_INFO2 {
  int TDate;
  int Refresh;
  int Reserved[6];
};

// The past futures and options fills: +0 start and +4 end date (YYYYMMDD), +8 the fills' kind (8),
// +12 and +44 two texts the library leaves empty.
struct YorvP_TFX_QUERYHISORDER_INFO {
  int StartDate;
  int EndDate;
  int Kind;
  char Text1[32];
  char Text2[32];
  int Reserved[2];
};
static_assert(offsetof(YorvP_TFX_QUERYHISORDER_INFO, Text2) == 44, "past fills request record layout");

// A warning stock: +0 date, +4 symbol, +24 its name, +332 interval, +336 count, +340 kind text,
// +600 close, +608 days, +612 lots, +616 from and +872 to date texts, +1128 reason, +1648
// category (1 or 2), +1652 the group's code character, +1656 the amount, +1664 the group id.
struct YorvP_CAVEATOR_REC {
  int TDate;
  char StockID[20];
  char StockName[308];
  int Interval;
  int Count;
  char Kind[260];
  double Close;
  int Days;
  int Lots;
  char FromDate[256];
  char ToDate[256];
  char Reason[520];
  int Category;
  int Code;
  double Amount;
  char GroupID[32];
};
static_assert(offsetof(YorvP_CAVEATOR_REC, StockID) == 4 && offsetof(YorvP_CAVEATOR_REC, StockName) == 24 &&
                  offsetof(YorvP_CAVEATOR_REC, Interval) == 332 && offsetof(YorvP_CAVEATOR_REC, Kind) == 340 &&
                  offsetof(YorvP_CAVEATOR_REC, Close) == 600 && offsetof(YorvP_CAVEATOR_REC, Days) == 608 &&
                  offsetof(YorvP_CAVEATOR_REC, FromDate) == 616 && offsetof(YorvP_CAVEATOR_REC, ToDate) == 872 &&
                  offsetof(YorvP_CAVEATOR_REC, Reason) == 1128 && offsetof(YorvP_CAVEATOR_REC, Category) == 1648 &&
                  offsetof(YorvP_CAVEATOR_REC, Code) == 1652 && offsetof(YorvP_CAVEATOR_REC, Amount) == 1656 &&
                  offsetof(YorvP_CAVEATOR_REC, GroupID) == 1664,
              "warning-stock row layout");

// A Hong Kong holding: +0 trade type of its market, +4 symbol id, +28 the position's quantity,
// +144 currency code, +150 market code, +240 the price it is valued at.
struct YorvP_HOLDING {
  int TT;
  char ProdID[24];
  int Qty;
  char ProdName[112];
  char Currency[6];
  char Market[90];
  double Price;
  double Cost;
};
static_assert(offsetof(YorvP_HOLDING, Qty) == 28 && offsetof(YorvP_HOLDING, Currency) == 144 &&
                  offsetof(YorvP_HOLDING, Market) == 150 && offsetof(YorvP_HOLDING, Price) == 240,
              "holding row layout");

// A Hong Kong fill (824 bytes): +4 market number (trade type), +8 symbol, +80 order type,
// +84 side (1 buy, 2 sell), +88 price, +96 quantity, +104 amount, +205 market code, +212 account.
struct YorvP_QUERYMATCH_RECORD_HK {
  int TDate;
  int TT;
  char ProdID[72];
  int OT;
  int BS;
  double Price;
  int MatchQty;
  int Reserved1;
  double Amount;
  char OrderNo[32];
  char OID[32];
  char Currency[29];
  char Market[7];
  char AccDeal[612];
};
static_assert(sizeof(YorvP_QUERYMATCH_RECORD_HK) == 824 && offsetof(YorvP_QUERYMATCH_RECORD_HK, Price) == 88 &&
                  offsetof(YorvP_QUERYMATCH_RECORD_HK, MatchQty) == 96 && offsetof(YorvP_QUERYMATCH_RECORD_HK, Amount) == 104 &&
                  offsetof(YorvP_QUERYMATCH_RECORD_HK, Market) == 205 && offsetof(YorvP_QUERYMATCH_RECORD_HK, AccDeal) == 212,
              "Hong Kong fill row layout");

// A Hong Kong order (1200 bytes): +4 market number, +28 side (1 buy, 2 sell), +48 ordered,
// +84 filled and +88 reduced quantity, +92 flags (bit 0 cancellable), +104 state, +737 market code.
struct YorvP_QUERYORDER_RECORD_HK {
  int TDate;
  int TT;
  char ProdID[20];
  int BS;
  int OT;
  int PT;
  int Reserved1[2];
  int Qty;
  char OrderNo[32];
  int MatchQty;
  int CancelQty;
  int Flags;
  double Price;
  int State;
  char OID[32];
  char StateText[597];
  char Market[7];
  char Currency[8];
  char AccDeal[448];
};
static_assert(sizeof(YorvP_QUERYORDER_RECORD_HK) == 1200 && offsetof(YorvP_QUERYORDER_RECORD_HK, BS) == 28 &&
                  offsetof(YorvP_QUERYORDER_RECORD_HK, Qty) == 48 && offsetof(YorvP_QUERYORDER_RECORD_HK, MatchQty) == 84 &&
                  offsetof(YorvP_QUERYORDER_RECORD_HK, Flags) == 92 && offsetof(YorvP_QUERYORDER_RECORD_HK, State) == 104 &&
                  offsetof(YorvP_QUERYORDER_RECORD_HK, Market) == 737,
              "Hong Kong order row layout");

// A past futures and options fill: +0 trade date, +4 its trade type; first leg +8 symbol, +28 the
// symbol's second part, +126 month, +175 strike, +224 side (1 buy), +232 price, +240 quantity;
// second leg +244 symbol (empty for one leg), +264 its second part, +364 side, +368 price,
// +376 quantity; +384 fee, +392 tax, +404 order number, +508 open/close code, +576 premium.
struct YorvP_TFX_QUERYHISMATCH_REC {
  int TDate;
  int TT;
  char ProdID[20];
  char ProdName[98];
  char Month[49];
  char Strike[49];
  int BS;
  int Reserved1;
  double Price;
  int Qty;
  char ProdID2[20];
  char ProdName2[100];
  int BS2;
  double Price2;
  int Qty2;
  int Reserved2;
  double Fee;
  double Tax;
  int Reserved3;
  char OrderNo[104];
  int Offset;
  char Reserved4[64];
  double Premium;
};
static_assert(offsetof(YorvP_TFX_QUERYHISMATCH_REC, ProdName) == 28 && offsetof(YorvP_TFX_QUERYHISMATCH_REC, Month) == 126 &&
                  offsetof(YorvP_TFX_QUERYHISMATCH_REC, Strike) == 175 && offsetof(YorvP_TFX_QUERYHISMATCH_REC, BS) == 224 &&
                  offsetof(YorvP_TFX_QUERYHISMATCH_REC, Price) == 232 && offsetof(YorvP_TFX_QUERYHISMATCH_REC, Qty) == 240 &&
                  offsetof(YorvP_TFX_QUERYHISMATCH_REC, ProdID2) == 244 && offsetof(YorvP_TFX_QUERYHISMATCH_REC, ProdName2) == 264 &&
                  offsetof(YorvP_TFX_QUERYHISMATCH_REC, BS2) == 364 && offsetof(YorvP_TFX_QUERYHISMATCH_REC, Price2) == 368 &&
                  offsetof(YorvP_TFX_QUERYHISMATCH_REC, Qty2) == 376 && offsetof(YorvP_TFX_QUERYHISMATCH_REC, Fee) == 384 &&
                  offsetof(YorvP_TFX_QUERYHISMATCH_REC, Tax) == 392 && offsetof(YorvP_TFX_QUERYHISMATCH_REC, OrderNo) == 404 &&
                  offsetof(YorvP_TFX_QUERYHISMATCH_REC, Offset) == 508 && offsetof(YorvP_TFX_QUERYHISMATCH_REC, Premium) == 576,
              "past futures fill row layout");

// A typed result: its rows and, for each, the answer's record it came from.
template <class Row>
class ITSRowSet {
 public:
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;
  virtual int GetCount() = 0;
  virtual const Row* GetAt(int i) = 0;                  // null outside 0..count-1
  virtual const YorvP_RECORD* GetSource(int i) = 0;     // null outside 0..count-1
  // The result the set was read from (counted by the set).
  virtual ITSResult* GetResult() = 0;

 protected:
  ~ITSRowSet() = default;
};
using ITSResultCaveator = ITSRowSet<YorvP_CAVEATOR_REC>;
using ITSResultHKHolding = ITSRowSet<YorvP_HOLDING>;
using ITSResultHKQueryMatch = ITSRowSet<YorvP_QUERYMATCH_RECORD_HK>;
using ITSResultHKQueryOrder = ITSRowSet<YorvP_QUERYORDER_RECORD_HK>;
using ITSResultTFXHisMatch = ITSRowSet<YorvP_TFX_QUERYHISMATCH_REC>;

BOOL YorvPRequest_Caveator(ITSObject* pObject, ITSRequest** ppRequest, const YorvP_CAVEATOR_INFO* pInfo);
BOOL YorvPRequest_HKQueryHolding(ITSObject* pObject, ITSRequest** ppRequest, const YorvP_QUERY_INFO2* pInfo);
BOOL YorvPRequest_HKQueryMatch(ITSObject* pObject, ITSRequest** ppRequest, const YorvP_QUERY_INFO* pInfo);
BOOL YorvPRequest_HKQueryMergeOrder(ITSObject* pObject, ITSRequest** ppRequest, const YorvP_QUERY_INFO* pInfo);
BOOL YorvPRequest_TFXQueryHisMatch(ITSObject* pObject, ITSRequest** ppRequest, const YorvP_TFX_QUERYHISORDER_INFO* pInfo);
BOOL YorvPResult_Caveator(ITSResult* pResult, ITSResultCaveator** ppSet);
BOOL YorvPResult_HKQueryHolding(ITSResult* pResult, ITSResultHKHolding** ppSet);
BOOL YorvPResult_HKQueryMatch(ITSResult* pResult, ITSResultHKQueryMatch** ppSet);
// The Hong Kong orders of the day, of the merged-order request (or of the day's orders' pair).
BOOL YorvPResult_HKQueryOrder(ITSResult* pResult, ITSResultHKQueryOrder** ppSet);
BOOL YorvPResult_TFXQueryHisMatch(ITSResult* pResult, ITSResultTFXHisMatch** ppSet);

// The table: for checks and logs.
struct YorvPPair {
  const char* name;
  int market;
  int command;
};
const YorvPPair* YorvPPairTable(int* pCount);
// A request of the pair of that name, as the named request function builds it.
BOOL YorvPRequestByName(LPCSTR szName, ITSObject* pObject, ITSRequest** ppRequest, ITSParam* pParam);
