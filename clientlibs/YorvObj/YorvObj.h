// YorvObj: the trade API's process-wide object. It is started and stopped by the trade
// connection module, keeps the session's authorisation and client address, the service types
// of the trade services, and the order and fill notifications of the trade services until the
// window they were posted to reads them.
//
// Notifications: PostMessage(hWnd, 0x496, kind, handle); YorvGetNotify(handle, block, &kind)
// copies the 384-byte record (YorvNotifyRecord) and forgets the handle. Kinds: 1 an order
// changed (new, changed, cancelled), 2 a fill. Handles that are never read are dropped at
// YorvFini and when more than 4096 are waiting (the oldest first).
// Threads: every function may be called from any thread.
#pragma once
#include "platform/mfc/CString.h"
#include "platform/windows.h"

#define WM_YORV_TRADE_NOTIFY 0x496
#define YORV_NOTIFY_BLOCK 384
#define YORV_NOTIFY_ORDER 1
#define YORV_NOTIFY_FILL 2

// One order or fill of a trade service, as texts of the brokerage's answer.
struct YorvNotifyRecord {
  char TSID[32];
  char Account[32];
  char OrderNo[32];
  char Stock[32];
  char BS[4];         // "B" buy, "S" sell, empty for neither
  char Price[32];
  char Qty[32];       // order: quantity ordered less cancelled; fill: quantity filled
  char QtyDone[32];   // order: quantity ordered; fill: the fill's own id
  char State[32];     // order: the brokerage's state text code; fill: empty
  char Time[32];      // "YYYYMMDD HHMMSS": order: its creation; fill: the fill's
  char Seq[32];       // the notification's number, counting from 1 in the process
  char Text[60];      // order: the brokerage's state message
};
static_assert(sizeof(YorvNotifyRecord) == YORV_NOTIFY_BLOCK, "notification block size");

// Start and stop. The texts are the resource texts and the program's data the trade connection
// module passes; they are kept for YorvGetInitText. YorvInit fails (0) for null texts.
BOOL YorvInit(HINSTANCE hInstance, LPCSTR szText1, LPCSTR szText2, void* pReserved);
void YorvFini();
BOOL YorvIsInit();
void YorvSetVersionNum(LPCSTR szVersion, LPCSTR szPrefix);
// The trade API takes no command-line switches of its own: 0 (nothing done), *pOk = TRUE.
int YorvProcessCmdLine(LPCSTR szCmdLine, BOOL* pOk, WORD* pWord);
BOOL YorvInitData(LPCSTR szRegKey, LPCSTR szClientVersion, LPCSTR szLocalIPs, LPCSTR szVersionCode,
                  LPCSTR szPrimaryServer, LPCSTR szSecondServer);
BOOL YorvRegisterClassFactory();
// Index 0 the version text, 1 the primary login-server address, 2 the second one; "" otherwise.
CString YorvGetInitText(int nIndex);

void YorvSetAuth(LPCSTR szKey);
CString YorvGetAuth();
void YorvSetIP(LPCSTR szIP);
CString YorvGetIP();

// Service types of a trade service (bits of the markets it serves); 0 when unknown.
int YorvGetTSServiceType(LPCSTR szTSID);
void YorvSetTSServiceType(LPCSTR szTSID, int nTypes);
// Forgets what is kept for the service: its waiting notifications.
void YorvClearAllCache(LPCSTR szTSID);

// The trade dates of a trade service the trade module hands on, by which the trade API dates
// orders and reports: per date key the current date (seconds since 1970 of its local midnight),
// its flag, the last date and the sub-key; the symbol or commodity ids of a sub-type; the trading
// session of a sub-type number.
struct YorvTDate {
  int tDate = 0, nFlag = 0, tLast = 0, nSubKey = 0;
};
BOOL YorvSetTDate(LPCSTR szTSID, int nKey, const YorvTDate* pDate);
BOOL YorvGetTDate(LPCSTR szTSID, int nKey, YorvTDate* pDate);
void YorvTDateClearSubTTMap(LPCSTR szTSID);
BOOL YorvSetID2SubTT(LPCSTR szTSID, LPCSTR szID, int nKey, int nSubKey);
// The key and sub-key an id was mapped to; FALSE when none.
BOOL YorvGetID2SubTT(LPCSTR szTSID, LPCSTR szID, int* pKey, int* pSubKey);
BOOL YorvSetSubTT2Session(LPCSTR szTSID, int nSubTT, int nSession);
int YorvGetSubTT2Session(LPCSTR szTSID, int nSubTT);  // 0 when none

// Posts 0x496 (kind, handle) to hWnd; the handle, or 0 when hWnd is no window.
LPARAM YorvPostNotify(HWND hWnd, int nKind, const YorvNotifyRecord& record);
// Copies the record of handle into pBlock (YORV_NOTIFY_BLOCK bytes) and its kind into *pKind,
// then forgets the handle. FALSE for an unknown handle or null arguments.
BOOL YorvGetNotify(LPARAM hNotify, void* pBlock, int* pKind);
// The trade API's last error: its kind (1 the trade-service library cannot be loaded, 2 it did
// not start, 3 the service's configuration cannot be read, 4 the service is unknown), a code and
// a message. FALSE when none is recorded. YorvSetLastError records one (kind 0 clears it).
BOOL YorvGetLastError(int* pKind, char* szCode, size_t nCode, char* szMessage, size_t nMessage);
void YorvSetLastError(int nKind, const char* szCode, const char* szMessage);
// Copies text into a fixed field, cut to fit and NUL-terminated.
void YorvCopyField(char* field, size_t size, const char* text);

// The broker's logo of a trade service: a bitmap of kYorvLogoWidth x kYorvLogoHeight pixels,
// the service's badge (its first letter on a colour of its own) and its id beside it; the
// caller deletes it (DeleteObject). NULL for an empty id or when it cannot be drawn.
constexpr int kYorvLogoWidth = 180, kYorvLogoHeight = 24;
HBITMAP YorvLoadBitmap(LPCSTR szTSID);
