// What an order or fill notification of the push channel means for a quick-trade window that
// shows one account of the active trade service.
#pragma once
#include <functional>

#include "platform/mfc/afxwin.h"

// The fields of a notification the filter reads: the trade-service id, the account text and its
// account type (1 stock, 2 futures and options), and by kind either the event code with the
// value after it (kind 0, a service message) or the report's code text (kind 1).
struct QuickPushRecord {
  CString tsid, account;
  int accountType = -1;
  int code = 0, codeFlag = 0;
  CString codeText;
};

// The notification kinds: 0 a service message, 1 a report with a code, 2 and 3 account changes,
// 4 a list of order ids, 5 one order.
enum : int { kPushService = 0, kPushCoded = 1, kPushOrderList = 4, kPushOneOrder = 5 };
// The answers: 0 ignore, 1 ask for everything again, 2 ask for the listed orders, 3 ask for the
// one order.
enum : int { kPushIgnore = 0, kPushRefresh = 1, kPushListed = 2, kPushOne = 3 };

// The handling flags the active trade service's broker information gives the number of the
// first length characters of the code text, for the account type; 0 without broker
// information or an entry.
int GetPushCodeFlags(int accountType, const CString& codeText, int length = 2);

// The answer for a notification to a window of that account (see the kinds and answers above).
// codeFlags stands in for GetPushCodeFlags (empty: GetPushCodeFlags).
int MatchAccountPush(int kind, const QuickPushRecord* record, int kindBits, const CString& activeTsid,
                     const CString& accountId, int accountType,
                     const std::function<int(int, const CString&)>& codeFlags = {});
