// The string ids of the order entry views (texts of the string tables).
#pragma once
#include "platform/mfc/afx.h"

// Each value must match its entry in the string tables, so it is written out. The run has a gap at
// 64305: a name added after kStrFieldSide without a number would silently take that id.
enum OrderEntryStringId : UINT {
  kStrTradingStopped = 37021,
  kStrFieldAccount = 64300,
  kStrFieldSymbol = 64301,
  kStrFieldPrice = 64302,
  kStrFieldQuantity = 64303,
  kStrFieldSide = 64304,
  kStrNeedAccount = 64306,
  kStrNeedSymbol = 64307,
  kStrBadSymbol = 64308,
  kStrNeedSide = 64309,
  kStrNeedPrice = 64310,
  kStrOffTick = 64311,
  kStrAboveLimit = 64312,
  kStrBelowLimit = 64313,
  kStrBoardLotRange = 64314,
  kStrOddLotRange = 64315,
  kStrSendButton = 64316,
  kStrBoardLot = 64317,
  kStrOddLot = 64318,
  kStrLimitPrice = 64319,
  kStrMarketPrice = 64320,
  kStrLots = 64321,
  kStrShareUnit = 64322,
  kStrOrderSent = 64323,
  kStrOrderNotSent = 64324,
  kStrQuoteLine = 64325,
  kStrStockOrderTitle = 64326,
  kStrFieldKind = 64327,
  kStrFieldCond = 64328,
  kStrNotConnectedOrder = 64329,
  kStrHoldingTitle = 64330,
  kStrAllColumns = 64331,
  kStrHoldingButton = 64332,
  kStrBuySide = 37201,
  kStrSellSide = 37202,
};

// Takes a plain UINT, so ids without a name here work too; the tests pass 59596.
CString OrderEntryString(UINT nId);
