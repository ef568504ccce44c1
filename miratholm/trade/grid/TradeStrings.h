// The string ids of the trade views, grids and rows (texts of the string tables).
#pragma once
#include "platform/mfc/afx.h"

enum TradeStringId : UINT {
  kStrNoData = 35087,
  kStrNotConnected = 37449,
  kStrNoAccount = 37450,
  kStrChooseAccount = 37451,
  kStrStartAfterEnd = 37458,
  kStrUpdated = 37459,
  kStrSpanTooLong = 38967,
  kStrAllAccounts = 47265,
  kStrSymbolCode = 57885,
  kStrFileError = 62718,
  kStrErrorCode = 62922,
  kStrErrorMessage = 62923,
  kStrErrBoxCode = 37438,  // the order error box's two labels
  kStrErrBoxMessage = 37439,
  kStrTTCash = 62067,
  kStrTTOdd = 38082,
  kStrTTAfterHours = 37147,
  kStrTTEmerging = 37199,
  kStrTTBlock = 38080,
  kStrBuy = 37143,
  kStrSell = 37144,
  kStrNoSide = 37142,
  kStrShares = 37274,
  kStrCondFOK = 37282,
  kStrCondIOC = 37283,
  kStrCondROD = 37279,
  kStrPriceRef = 37226,
  kStrPriceUp = 37227,
  kStrPriceDown = 37228,
  kStrPriceMarket = 37229,
  kStrPriceAtDeal = 37231,  // the after-hours session's one price
  kStrPriceRangeMarket = 37232,
  kStrPriceKindLimit = 59340,
  kStrPriceKindRef = 59341,
  kStrPriceKindUp = 59342,
  kStrPriceKindDown = 59343,
  kStrPriceKindMarket = 59344,
  kStrNoValue = 37187,
  kStrOTFirst = 37153,  // the order types 0 to 6
  kStrTTFirst = 37145,  // the trade types: board lot, odd lot, after hours
  kStrTitleFills = 37297,
  kStrFillColFirst = 37381,  // the fill list's ten columns
  kStrFutFillColFirst = 37400,  // the futures fill list's ten columns
  kStrTitleFutFills = 37298,
  kStrTitleFutOrders = 37300,
  kStrTitleCredit = 64384,
  kStrCreditSumFirst = 37767,  // the credit summary's three labels
  kStrMarketFutures = 64342,
  kStrMarketOptions = 64343,
  kStrFillSumFirst = 37420,  // the fill summary's five labels
  // Texts whose customary ids the tables give to other texts.
  kStrStartTooEarly = 64200,
  kStrNoAnswer = 64201,
  kStrPriceLimit = 64202,
  kStrNoPriceType = 39118,  // a price named by no price type
  kStrGroupByPrompt = 37474,
  kStrQuery = 64203,
  kStrTitleOrders = 37299,
  kStrTitleHoldings = 64205,
  kStrTitleGains = 64206,
  kStrTitleStatement = 64350,
  kStrOK = 900,
  kStrCancel = 901,
  kStrModifyButton = 64352,
  kStrModifyTitle = 64353,
  kStrModifyPrice = 64354,
  kStrModifyCut = 64355,
  kStrModifyWorking = 64356,
  kStrModifyBadPrice = 64357,
  kStrModifySamePrice = 64358,
  kStrModifyBadCut = 64359,  // takes the number still working
  kStrStop = 59251,
  kStrErrorBoxTitle = 64377,
  kStrNothingChecked = 37462,
  kStrOrderMessageHint = 37461,
  kStrTitleQueryNext = 61620,
  kStrTitleQueryNextFut = 61621,
  kStrFilterPreOrders = 62880,
  kStrTitlePreOrders = 62881,
  kStrTitleFutPreOrders = 62882,
  kStrErrorQueryFailed = 62510,
  kStrGridButtonFirst = 64378,  // check all, check none, check buys, check sells, cancel checked
  kStrDetailTitle = 64360,
  kStrDetailColFirst = 64361,  // the detail list's six columns
  kStrDetailOrderNo = 64367,
  kStrDetailButton = 64368,
  kStrDetailNoOrder = 64369,
  kStrDetailClose = 64376,
  kStrOrderDetailClose = 59250,  // the order detail window's close button while idle
  kStrOrderDetailOrderNo = 59266,
  kStrEventFirst = 64370,  // the event kinds 0 to 5: placed, filled, -, reduced, cancelled, price changed
  kStrBookColFirst = 37710,  // the statement list's fifteen columns
  kStrBookSumFirst = 37434,  // the statement summary's three labels: payable, receivable, net
  kStrOTCash = 64207,
  kStrOTMargin = 64208,
  kStrOTShort = 64209,
  kStrOTDayTrade = 64210,
  kStrSellButton = 64211,
  kStrCancelButton = 64212,
  // Column captions: 64220 onwards.
  kStrColFirst = 64220,
};

// The text of a string id ("" when the tables have none).
CString TradeString(UINT nId);
