// The quote service library: the data source behind it, the windows that receive its data
// notifications, quote subscriptions, symbol and exchange look-ups, bulk fills and the
// message events of the quote server.
//
// Data notifications: while a data source is set, every change the source pushes for a
// subscribed symbol reaches the windows registered with HalpSInit, in registration order, as
// SendMessage(WM_HALP_DATANOTIFY (0x464), kind, record) on the thread that set the data
// source (the UI thread), between its other messages. The record (HalpNotifyRecord layout,
// valid during the call only) doubles as the notification handle of HalpGetNotify. Changes of
// a symbol nobody subscribes are dropped; changes that arrive faster than the UI thread takes
// them are merged (the record then tells the union of what changed).
//
// Threads: everything here is called on the UI thread, except HalpGetBaseAttrs, HalpGetExch and
// the message-event registration, which any thread may call. Message events reach their
// callbacks on the library's own thread.
#pragma once
#include <string>

#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/HalpProxy/QuoteDataSource.h"
#include "platform/windows.h"

// Message-event callback: event 0 RT message, 1 strategy-store message, 2 symbol-alert record,
// 3 big-trade alert (HalpAlertTSRecord).
// The data is the library's and valid during the call only.
typedef int (*HALPMSGEVENTPROC)(int nEvent, const void* pData, int nLength);

// Sets the market behind the library (NULL takes it away). The library reads the symbol
// table, starts taking the source's pushes and tells the windows HALP_STATUS_ALIVE; a source
// already set is let go first (status HALP_STATUS_DOWN). The caller keeps the source alive
// until it is taken away. FALSE when the table is empty.
BOOL HalpSetDataSource(IQuoteDataSource* pSource);
IQuoteDataSource* HalpGetDataSource();

// The source for a call from a thread other than the UI thread (a download worker, a pane's
// worker): while a use lives the source is not taken away (HalpSetDataSource, HalpSetQuoteServer
// and HalpFini wait for the last use to end), so a worker never calls a source that is gone. A
// use made for a generation (one read from an earlier use) is empty when the source changed
// since. Keep a use for the calls of one step only: taking the source away waits for it.
class HalpSourceUse {
 public:
  HalpSourceUse() : HalpSourceUse(0) {}
  explicit HalpSourceUse(unsigned long long generation);  // 0: whatever source there is
  ~HalpSourceUse();
  HalpSourceUse(const HalpSourceUse&) = delete;
  HalpSourceUse& operator=(const HalpSourceUse&) = delete;
  IQuoteDataSource* operator->() const { return m_src; }
  IQuoteDataSource* Get() const { return m_src; }
  explicit operator bool() const { return m_src != nullptr; }
  // Which source this is: one number per source set, never 0.
  unsigned long long Generation() const { return m_generation; }

 private:
  IQuoteDataSource* m_src = nullptr;
  unsigned long long m_generation = 0;
};
// The library's start-up, in this order, by the quote-data module: HalpInit with the program's
// instance, folder and the two texts of the product's identity (FALSE for an empty folder or
// text); HalpProcessCmdLine with the command line, which the library may ask to stop the
// start-up by clearing *pContinue (returns 0 when it took the command line itself and nothing
// more is to be started; *pResult its result word); HalpInitData with the data set, the
// application's identity and its language (FALSE before HalpInit or for an empty data set);
// HalpRegisterClassFactory, which makes the library's automation object known (this platform
// has no system object registry: it succeeds once the data is set up). HalpFiniData and HalpFini
// end it.
BOOL HalpInit(HINSTANCE hInstance, LPCSTR szFolder, LPCSTR szText1, LPCSTR szText2);
int HalpProcessCmdLine(LPCSTR szCmdLine, BOOL* pContinue, int* pResult);
BOOL HalpInitData(LPCSTR szDataSet, LPCSTR szAppID, LPCSTR szLanguage);
BOOL HalpRegisterClassFactory();
// The program's side is ready (every connection module has its window): said once the start-up's
// last phase went through. HalpIsServerOK tells whether it was said; HalpFiniData and HalpFini
// forget it.
BOOL HalpServerOK();
BOOL HalpIsServerOK();
void HalpFiniData();
// The data set of HalpInitData (empty before it and after HalpFiniData).
std::string HalpGetDataSet();
// Lets go of the source and of every window, forgets the connection side (HalpConnect.h) and
// the start-up's values; the library is as at start.
void HalpFini();

// Registers a window for data notifications (appended; a window already registered stays
// where it is). nMode, szAppID, szText and nFlags are the session's identity, kept for logs.
BOOL HalpSInit(HWND hWnd, int nMode, LPCSTR szAppID, LPCSTR szText, int nFlags);
// Unregisters every window.
BOOL HalpSFini();
// Copies the notification behind a handle (the lParam of 0x464) and its kind. FALSE for a
// handle that is not a live notification.
BOOL HalpGetNotify(LPARAM hNotify, void* pRecord, int* pKind);

// Quote subscriptions: a comma-separated symbol list under one handle. Unknown symbols are
// skipped; a symbol in several lists is subscribed while one of them holds it.
// Returns the new handle (> 0), 0 when no symbol of the text is known.
int HalpAddQuote(LPCSTR szSymbols, int nMode, int nFlags);
// The list of the handle becomes the text (an empty text empties it); FALSE for an unknown handle.
BOOL HalpUpdateQuote(int hQuote, LPCSTR szSymbols, int nMode, int nFlags);
BOOL HalpRemoveQuote(int hQuote, int nMode, int nFlags);

// Base attributes of a comma-separated symbol list, in its order; unknown symbols are left out.
// *ppRecords is an array the caller frees with delete[]. FALSE (and NULL, 0) when none is known.
BOOL HalpGetBaseAttrs(LPCSTR szSymbols, HalpBaseAttr** ppRecords, int* pCount, int nFlags);
// Symbol search: the symbols whose id (or read id) or name begins with the text, letters compared
// without regard to case, in table order and at most nLimit of them (nLimit < 0: all). nFlags and
// nOption are taken and not used. *ppRecords is an array the caller frees with delete[]. FALSE
// (and NULL, 0) for an empty text or when nothing matches.
BOOL HalpFindSymbol(LPCSTR szText, SymbolInfo** ppRecords, int* pCount, int nFlags, int nOption, int nLimit);
// The exchanges of the source; the caller frees the array with delete[]. FALSE without a source.
BOOL HalpGetExch(HalpExchInfo** ppList, int* pCount, int nFlags);
// The symbol id of a bare code as a brokerage's records give it ("2330" -> "2330.TW"): the code
// itself when it is an id, else the first symbol in table order whose id is the code and a
// market suffix, of exchange nMarket (-1: any). FALSE, with szOut left as it was, when none is,
// for an empty code, or when the id does not fit nSize bytes with its terminating zero.
BOOL HalpGetKelvoID(int nMarket, LPCSTR szCode, char* szOut, int nSize);
// The code a brokerage trades a symbol by ("2330.TW" -> "2330"): the id of a symbol the source
// knows, without its market suffix. FALSE, with szOut left as it was, for an unknown or empty
// id, or when the code does not fit nSize bytes with its terminating zero.
BOOL HalpGetTradeID(LPCSTR szId, char* szOut, int nSize);

// The price-step rules of the source: one per tick-size ladder, rule id n + 1 for ladder n (0
// is no rule), its steps as bands in order. *ppRules is an array the caller frees with
// delete[]. FALSE (and NULL, 0) without a source or ladders.
BOOL HalpGetSpreadRule(HalpSpreadRule** ppRules, int* pCount);

// Quote snapshots for a request buffer of nCount entries, each: the symbol (19 bytes, blank
// padded), a HalpQuoteAttr header whose nDataLength tells the room that follows, then that
// room, which receives the symbol's QuoteSnapshot. FALSE when an entry does not fit the buffer,
// names an unknown symbol or leaves too little room.
BOOL HalpGetQuote(void* pBuffer, int nSize, int nCount, LPCSTR szEdition);

// Message events of the quote server (see HALPMSGEVENTPROC). A callback is registered once;
// after HalpRemoveMsgEvent returns it is not called again.
BOOL HalpAddMsgEvent(HALPMSGEVENTPROC pfn);
BOOL HalpRemoveMsgEvent(HALPMSGEVENTPROC pfn);

// Big-trade alerts (message event 3) one record at a time, on the library's own thread. A
// callback is registered once; after HalpRemoveAlertTSEvent returns it is not called again (a
// callback must not remove itself). A record of another length is dropped.
typedef void (*HALPALERTTSPROC)(const HalpAlertTSRecord* pRecord);
BOOL HalpAddAlertTSEvent(HALPALERTTSPROC pfn);
BOOL HalpRemoveAlertTSEvent(HALPALERTTSPROC pfn);
// The symbols whose time-and-sales alerts the quote server sends: a comma-separated list of
// symbol ids, one holder more or less each (a symbol stays on while one holder keeps it; the
// server hears of it when its first holder comes and its last goes, and a new data source is
// asked for every symbol on). FALSE when the text names none.
BOOL HalpAddAlertTS(LPCSTR szSymbols);
BOOL HalpRemoveAlertTS(LPCSTR szSymbols);

// Asks for a notification of kind 49 on the UI thread whose record holds the value. Any thread
// may ask (the quote feed's callbacks, a worker): the value waits under the library's lock.
BOOL HalpAddMsgDataNotify(int nValue, int nFlags);

// Bulk fill: refreshes every listed symbol's values from the source in steps on the UI thread;
// each step sends kind 26 {total, done, handle, finished}. FALSE for an empty list.
BOOL HalpBackProcAllItems(LPCSTR szSymbols, int* pHandle);
// Ends a running bulk fill (no further kind-26 notification); FALSE when it is not running.
BOOL HalpBackProcAbort(int hBackProc);
