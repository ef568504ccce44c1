// The connection side of the quote service library: the session's authorisation, the database
// (DB) and real-time (RT) channels to the quote server, and the server's date and time.
//
// The quote server is the data source behind the library. Set with HalpSetQuoteServer, it feeds
// the windows only while the RT channel is up: connecting a channel checks what the program hands
// over and asks the server (IQuoteDataSource::OpenChannel); the RT channel's state reaches the
// windows of HalpSInit as kind-0 statuses in the 472-byte record, sent from the message loop after
// the call that caused them: 100, 106 and 108 when it is up (automatic, pulling, streaming), 101,
// 102, 103, 107 and 109 when it broke or cannot be made (no data flows then), 104 with a server
// group at offset 4 when the server orders another group, 105 for a server notice, 201 and 202
// when the key or the version was refused. A source set with HalpSetDataSource is a plain market:
// it feeds the windows from the moment it is set, and a connected RT channel only adds its status.
// Everything here is called on the UI thread.
#pragma once
#include <ctime>

#include "clientlibs/HalpProxy/QuoteDataSource.h"
#include "platform/windows.h"

// Sets the quote server behind the library (NULL takes it away); see HalpSetDataSource for the
// rest. No status is sent until the RT channel connects.
BOOL HalpSetQuoteServer(IQuoteDataSource* pServer);

// What HalpRTConnect takes, filled in this order by the program.
struct ConnectionInfo {
  char szPushHost[128];    // the RT host
  char szPullAddr[256];    // the pull address
  int nPort;               // the RT port, 1-65535
  int nDataMode;           // 0 auto, 1 HTTP streaming, 2 HTTP pulling, 3 HTTP auto
  int nRTVersion;
  int nDetectTime;         // seconds
  char szAppVersion[64];
  int nReserved;           // 0
  char szExtra[256];       // the trade login's extra text, often empty
};

// The session's key and its exchange, news and application rights (texts of the login result).
// FALSE for a missing text; an empty key is kept and refuses the RT channel.
BOOL HalpSetAuth(LPCSTR szKey, LPCSTR szExchAuth, LPCSTR szNewsAuth, LPCSTR szAppAuth);

// The login's exchange-rights list ("<exchange>:<value>" joined by ";"), for the DB side
// (HalpSetExch, an empty list clears it) and for the RT channel (HalpRTSetExch); FALSE for a NULL
// list. HalpGetExchRights and HalpRTGetExchRights give the kept lists back (empty before any).
BOOL HalpSetExch(LPCSTR szList);
BOOL HalpRTSetExch(LPCSTR szList);
LPCSTR HalpGetExchRights();
LPCSTR HalpRTGetExchRights();

// The DB channel: FALSE for an empty address or without a data source.
BOOL HalpDBConnect(LPCSTR szAddress);
BOOL HalpDBDisconnect();
// The RT channel: FALSE without a record, with an empty push host, a port outside 1-65535, a data
// mode outside 0-3, without a key (HalpSetAuth) or without a data source. Otherwise TRUE, and the
// server's answer follows as a status: an alive one (the data flows), or the error that refused
// the channel. A connect of a channel already up connects it again.
BOOL HalpRTConnect(const ConnectionInfo* pInfo);
BOOL HalpRTDisconnect();
// Whether the channel is up: connected, its data source still there and (RT) alive.
BOOL HalpIsDBConnected();
BOOL HalpIsRTConnected();
// Non-zero while the RT channel is up in HTTP pulling mode.
int HalpRTGetPullState();
// The data stream of this session: pushes taken (*pFrames), data notifications sent (*pNotices),
// statuses sent (*pStatuses) and the time of the last push (seconds since 1970; 0 none).
BOOL HalpGetFrameSummary(int* pFrames, int* pNotices, int* pStatuses, time_t* pLastFrame);
// RT channel options of gox.ini [RT] (kept for the channel; the simulated server has no use for
// them).
BOOL HalpRTSetEcho(int nEcho);
BOOL HalpRTSetNoDelay(int nNoDelay);
BOOL HalpRTSetMonitorSymbol(LPCSTR szSymbol);

// Exchanges the session receives: registered one by one (ids 1-32767). FALSE for an id out of
// range, or on removal of one not registered.
BOOL HalpAddExchange(int nExchID);
BOOL HalpRemoveExchange(int nExchID);
BOOL HalpIsExchangeAdded(int nExchID);
// How often (seconds) the pulling mode asks for an exchange's data; FALSE for an id <= 0 or a
// negative frequency.
BOOL HalpSetPullFreq(int nExchID, int nFreq);
int HalpGetPullFreq(int nExchID);  // -1 when none was set

// The server's clock as the login result gives it: seconds since 1970 (UTC); the part after the
// minus sign is kept with it. The offset to the local clock is what counts. -1, -1 forgets it
// (the local clock was set: the offset no longer holds).
BOOL HalpSetServerTime(long long nServerTime, int nPart);
// The server's date (yyyymmdd) and time of day (hhmmss): the data source's market clock when a
// source is set, else the login server's clock (HalpSetServerTime) carried on by the local one,
// in local time. Without either: date 0 and time -1.
int HalpGetServerDate();
int HalpGetServerTime();
// The server's wall-clock reading of a moment t of the machine (seconds since 1970; 0 for now):
// t moved by the gap between the server's clock and the machine's local clock, so that every
// time shown reads as the server's clock does. The machine's own local time while the server's
// clock is unknown. FALSE when t cannot be read as a local time.
BOOL HalpServerClockTm(std::time_t t, std::tm* out);

// The quote service's clock event: pfn(date yyyymmdd, time hhmmss) about once a second, from the
// message loop of the thread that registered it, while the server's date and time are known (as
// HalpGetServerDate / HalpGetServerTime give them; nothing while they are not). One callback at a
// time: a second registration replaces the first. FALSE for NULL. HalpRemoveTimerEvent (on the
// same thread) stops it; FALSE when none was registered.
typedef void (*HALPTIMEREVENTPROC)(WPARAM wDate, LPARAM lTime);
BOOL HalpAddTimerEvent(HALPTIMEREVENTPROC pfn);
BOOL HalpRemoveTimerEvent();
