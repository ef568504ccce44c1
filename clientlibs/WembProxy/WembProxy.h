// WembProxy: the push-message library. It keeps the brokerage's message channels open (one
// long-poll connection per channel name to the push server of the channel, named by the
// session's message key), holds the subscribed messages (a MsgID and a MsgKey: the channel and
// the account) with their items, and tells the program about them:
// - to the window of YorvMInit: PostMessage(0x478, kind, handle), read with YorvMGetNotify into
//   a 404-byte block: kind 0 a channel's status (channel names at 0, status at 276: 100
//   connected, 201 refused, 202 unreachable, 200 closed), kind 2 one new item of a message
//   (MsgID at 0, MsgKey at 9, the 1-based item index at 28);
// - to the ITradeMsgEvent of YorvMInit, on the channel's own thread: TradeMsgNotify(10, handle)
//   for each order, fill or text push; its push record is read with YorvMGetDynamicDataLength
//   and YorvMGetDynamicData. A push record is a header of items "key\x06value" separated by
//   \x07 (key 3 the MsgID, key 4 the MsgKey), \x05, then the body in the same form. A text
//   push's body: 5 channel "text", 12 time, 13 text, 1 sequence. An order or fill push the
//   brokerage reports is a report record: header also 1 "2" and 5 the report type (3 stock);
//   body 1 status code, 4 order number, 5 market ("2"), 6 order type, 8 side, 9 symbol,
//   18 price, 22/23 quantities A/B, 30 date (YYYYMMDD), 31 time (HHMMSSmmm), 35 exclusion
//   ("1": no report of its own). Other order and fill pushes keep the plain form (5 channel,
//   6 order number, 7 stock, 8 side, 9 price, 10 quantity, 11 action, 12 time, 13 text).
// A text push is the user's: it is handed out once per push server, under a registered message
//   of the channel that brought it (none registered: dropped), and is no message's item.
// A message's items are its order and fill pushes in order, each a push record of at most 255
//   bytes, and the ready notices of the account's report queries ("12" and the 16-character
//   ready id, for DrixAsyncTDFReady), which are no trade pushes.
// Handles of notifications and push records are valid until read (or until YorvMFini).
// Threads: any thread may call; notifications come from the channels' threads.
#pragma once
#include <cstdint>

#include "platform/windows.h"

#define WM_MSG_NOTIFY 0x478
#define MSG_NOTIFY_BLOCK 404
#define MSG_ITEM_LENGTH 256

class ITradeMsgEvent {
 public:
  virtual bool TradeMsgNotify(int nKind, unsigned nHandle) = 0;

 protected:
  ~ITradeMsgEvent() = default;
};

struct MsgHeader {
  BYTE data[28];
};

// The window of the notifications and the receiver of trade pushes; FALSE without a window.
BOOL YorvMInit(HWND hWnd, ITradeMsgEvent* pEvent);
// Closes every channel and forgets every message.
void YorvMFini();

// Opens the channel nChannel at szSvr:nPort with the message key szTradeKey, or the session's
// message key (HalpMsgSetAuth) when szTradeKey is empty (the other texts name the account and
// service and are kept). A channel already open stays as it is. 0 on success, -1 for a bad
// argument.
int YorvMsgConnect(int nRecord, LPCSTR szChannel, LPCSTR szSvr, int nPort, int nMode, LPCSTR szUID,
                   LPCSTR szTradeKey, LPCSTR szUserText, LPCSTR szTSID, int nClient);
void YorvMsgDisconnect(LPCSTR szChannel, int nClient);
BOOL YorvIsMsgConnected(LPCSTR szChannel);
// The order-routing service's channels: an address book by name, connected in mode 3.
BOOL HalpMsgAddConnectInfo(LPCSTR szName, LPCSTR szAddress, LPCSTR szAddress2, int nPort);
BOOL HalpMsgConnect(LPCSTR szName, int nMode);
BOOL HalpMsgDisconnect(LPCSTR szName);
BOOL HalpMsgRemoveConnectInfo(LPCSTR szName);

// Messages: registered (counted) by MsgID and MsgKey; 0 for an empty text.
int YorvAddMsg(LPCSTR szMsgID, LPCSTR szMsgKey, int nTrade);
void YorvRemoveMsg(LPCSTR szMsgID, LPCSTR szMsgKey);
void* YorvGetMsgSymbol(LPCSTR szMsgID, LPCSTR szMsgKey);  // NULL when not registered
void YorvReleaseMsgSymbol(void* hSymbol);
long YorvGetMsgSymbolCount(void* hSymbol);
BOOL YorvGetMsgSymbolHeader(void* hSymbol, MsgHeader* pHeader);
// Items nFirst (1-based) .. nFirst+nCount-1 back to back, *pItemLength bytes each, in a block the
// caller frees with delete[]; returns how many were delivered.
long YorvGetMsgSymbolData(void* hSymbol, BYTE** ppBlock, long* pItemLength, long nFirst, long nCount);

// The session's message key (the login's quote key): the key of the order-routing channels and of
// message queries.
BOOL HalpMsgSetAuth(LPCSTR szKey);

// Message queries: the messages of (MsgID, MsgKey) the program does not hold yet, asked of the
// push server of the channel named MsgID (an open channel, else the order-routing address book
// with the session's message key). The three status numbers tell what the caller holds: the
// last sequence it has, the server's message count and the server's run id of that answer (all
// 0 at first). The answer is announced to the window of YorvMInit as 0x48C (wParam 0 success,
// else 1 unreachable, 2 refused, 3 damaged; lParam the handle) and read with
// HalpMGetInterfaceQuery (whose result code repeats wParam) until HalpMRelease; a cancelled
// query is never announced.
#define WM_MSG_QUERY 0x48C
#pragma pack(push, 1)
struct MSGParamQuery {
  char szMsgID[9];
  char szMsgKey[17];
  char reserved[2];
  int32_t nStatus[3];
};
#pragma pack(pop)
static_assert(sizeof(MSGParamQuery) == 40);

class IMSGData {
 public:
  virtual int GetResult() const = 0;  // 0 success
  // '1' when the answer replaces every message the caller holds (its status was not the
  // server's), '0' when it follows them.
  virtual char GetMark() const = 0;
  // The status record (last sequence, message count); FALSE without one.
  virtual BOOL GetStatus(int32_t* pFirst, int32_t* pSecond) const = 0;
  virtual int32_t GetThirdStatus() const = 0;
  virtual int GetCount() const = 0;
  // Item i (0-based): a push record as the message's items hold them; NULL out of range.
  virtual LPCSTR GetItem(int i) const = 0;

 protected:
  ~IMSGData() = default;
};

// FALSE (no handle) for a null record or handle out, an empty MsgID or MsgKey, or a channel
// without an address.
BOOL HalpMQuery(const MSGParamQuery* pParam, unsigned long* pHandle);
BOOL HalpMGetInterfaceQuery(unsigned long nHandle, IMSGData** ppOut);
BOOL HalpMCancel(unsigned long nHandle);
BOOL HalpMRelease(unsigned long nHandle);
// Drops the buffered items of the message (MsgID, MsgKey); FALSE when it is not registered.
BOOL HalpMsgClearBuffer(LPCSTR szMsgID, LPCSTR szMsgKey);

// Watchers of the books: told of every order and fill push a channel brings, on the channel's
// thread, before the ITradeMsgEvent hears of it: the MsgID and MsgKey (channel and account), the
// order number the push names ("" when none) and whether it is a fill. A watcher may be added
// before YorvMInit and stays through YorvMFini; once YorvMRemoveBooksWatch returns it is never
// called again. It must not call back into this library.
typedef void (*PFN_BOOKS_WATCH)(void* pContext, LPCSTR szMsgID, LPCSTR szMsgKey, LPCSTR szOrderNo, BOOL bFill);
// A cookie for YorvMRemoveBooksWatch; 0 for a null watcher.
int YorvMAddBooksWatch(PFN_BOOKS_WATCH pfnWatch, void* pContext);
void YorvMRemoveBooksWatch(int nCookie);

BOOL YorvMGetNotify(LPARAM hNotify, void* pBlock, int* pKind);
long YorvMGetDynamicDataLength(unsigned nHandle);
BOOL YorvMGetDynamicData(unsigned nHandle, void* pBuffer, int* pSuccess);
// The trade library's look at a notification before it is broadcast; *pForward stays 1.
int YorvOnMsgNotify(LPCSTR szTSID, int nRecord, int nKind, const void* pBlock, LPCSTR szTradeID, int* pForward);
