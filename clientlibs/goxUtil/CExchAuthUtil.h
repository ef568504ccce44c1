// The user's rights on each exchange and the exchanges' trading sessions, as the quote marks ask
// them: end-of-day only ("e"), delayed ("d"), the Taiwan market closed while a quote still shows
// trading ("c").
//
// Rights come from the login answer (SetRight); an exchange without an entry has real-time
// rights. Sessions come from the quote data source (SetSessions: packed HHMM * 10000 + hhmm,
// 09001330 for 09:00-13:30; a session ending before it starts runs past midnight). The clock is
// the local time of day unless a time source is set. Everything here belongs to the UI thread.
#pragma once
#include <utility>

#include "platform/win32/wintypes.h"

enum : int {
  EXCH_RIGHT_RT = 0,     // real-time quotes
  EXCH_RIGHT_DELAY = 1,  // quotes delayed by some minutes
  EXCH_RIGHT_EOD = 2,    // the previous day's close only
  EXCH_RIGHT_NONE = 3,   // no quotes
};

// Exchange ids of the Taiwan markets (TSE, OTC, TAIFEX, emerging).
constexpr int EXCH_TW_IDS[] = {1, 2, 3, 4};

class CExchAuthUtil {
 public:
  static void SetRight(int nExchID, int nRight, int nDelayMinutes = 0);
  static void ClearRights();
  static int GetRight(int nExchID);
  static void SetSessions(int nExchID, const int* pPacked, int nCount);
  // Seconds of the day (0 .. 86399) the tests of this class use; NULL for the local clock.
  static void SetTimeSource(int (*pfnSecondsOfDay)());

  // The quote state of field 5 shows a trading quote: normal ('0'), halted ('2') or trial
  // matching ('3').
  static BOOL IsInTradingTime(int nQuoteState);
  // Only end-of-day data for the exchange. nMarketState (field 714) is not needed for it.
  static BOOL IsEOD(int nExchID, int nMarketState);
  // Delayed quotes for the exchange, and by how many minutes.
  static std::pair<BOOL, int> IsDelay(int nExchID, int nMarketState);
  // A Taiwan exchange outside all of its sessions now (closed), and the quote's market state is
  // not yet the closed state.
  static BOOL IsTWClose(int nExchID, int nMarketState);
  // Now within one of the exchange's sessions; FALSE for an exchange without sessions.
  static BOOL IsInSession(int nExchID);
};

// The same rights, as the symbol directory asks them.
class CDirectoryExchAuthUtil {
 public:
  static BOOL IsRT(int nExchID) { return CExchAuthUtil::GetRight(nExchID) == EXCH_RIGHT_RT; }
};
