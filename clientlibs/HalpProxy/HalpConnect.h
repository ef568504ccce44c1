// The connection side of the quote service library: the session's authorisation, the database
// (DB) and real-time (RT) channels to the quote server, and the server's date and time.
//
// The quote server is the data source behind the library (HalpSetDataSource): connecting a
// channel checks what the program hands over and that a source is there; a connected RT channel
// tells the windows of HalpSInit status 100 (HALP_STATUS_ALIVE) in the 472-byte record of kind 0.
// Everything here is called on the UI thread.
#pragma once
#include "platform/windows.h"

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

// The DB channel: FALSE for an empty address or without a data source.
BOOL HalpDBConnect(LPCSTR szAddress);
BOOL HalpDBDisconnect();
// The RT channel: FALSE without a record, with an empty push host, a port outside 1-65535, a data
// mode outside 0-3, without a key (HalpSetAuth) or without a data source. A connect sends status
// 100 to the windows (again on a connect of a channel already up).
BOOL HalpRTConnect(const ConnectionInfo* pInfo);
BOOL HalpRTDisconnect();
// Whether the channel is up: connected and its data source still there.
BOOL HalpIsDBConnected();
BOOL HalpIsRTConnected();

// The server's clock as the login result gives it: seconds since 1970 (UTC); the part after the
// minus sign is kept with it. The offset to the local clock is what counts.
BOOL HalpSetServerTime(long long nServerTime, int nPart);
// The server's date (yyyymmdd) and time of day (hhmmss): the data source's market clock when a
// source is set, else the login server's clock (HalpSetServerTime) carried on by the local one,
// in local time. Without either: date 0 and time -1.
int HalpGetServerDate();
int HalpGetServerTime();
