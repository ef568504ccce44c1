// goxTrade: the trade API. COrder is its order record; COrderUtil its unit and text services;
// CDealMgr (CDealMgr.h) the process-wide deal manager they consult.
#pragma once

#include <ctime>

#include "platform/mfc/afx.h"

struct YorvP_RECORD;

// One record serves as order, holding, fill, position and report row: a value type, deleted
// through its virtual destructor when it lives on the heap.
class COrder {
 public:
  COrder() = default;
  COrder(const COrder&) = default;
  COrder& operator=(const COrder&) = default;
  virtual ~COrder() = default;

  int DealType = 0;   // market kind of the order: 0 stock; 1, 2 futures and options; 3, 6 two legs; 4 foreign
  int TT = 0;         // trade type
  int BS = 0;         // side: 'B', 'S', other none
  int OT = 0;         // order (credit) type
  int PT = 0;         // price type; 5 marks the special session of the foreign trade types
  int Offset = 0;     // open/close offset of futures and options orders (0, 1, 3)
  int Cond = 'R';     // time-in-force condition: 'R', 'I', 'F'
  int ExtraMark = 0;  // 1: the order is part of a combination
  unsigned int Flags = 0;  // bit 0: the order went through (SendOrder)
  double Price = 0;        // order price
  double RTPrice = 0;      // current price of the symbol
  double Price2 = 0;
  int PriceDecimals = -1;
  int Vol = 0;        // order volume (stock: shares)
  int MatchVol = 0;   // filled volume
  int RemainVol = 0;  // volume still open
  int StatusCode = 0;
  int StatusKind = 1;  // 1: StatusText is plain text
  std::time_t OrderTime = 0;
  CString TSID;       // the trade service of the order
  CString AccDeal;    // trading account (the service's trade id)
  CString AccUI;      // account text shown to the user
  CString AccKey;     // account key (the login id the account belongs to)
  CString ProdID;     // symbol of the first leg
  CString ProdName;
  CString ProdID2;    // symbol of the second leg, empty for single products
  CString ProdName2;
  CString OID;        // order identifier
  CString OrderNo;    // order number
  CString StatusText; // status or the reason a send failed
  CString NoteText;
  // Quantity slots of the holding imports; slot 0 holds the side of the first leg of a two-leg
  // product and slot 5 (SecondBS) the side of its second leg.
  int QtyAry[28] = {};
  int SecondBS() const { return QtyAry[5]; }

  // Shares (or contracts) per trading unit of the order's product, for its deal and trade type.
  int GetVolUnit() const;
  // The symbol text of the order: COrderUtil::FormatSymbolString of the first leg (mode 1: id and
  // name), or of both legs joined by '/' for a two-leg product.
  CString FormatSymbolString(int mode) const;
  // The product text of an order: the first leg's symbol, or both legs joined by '/' for a
  // two-leg product; flagOut gets the side of the first leg. 0, or 105 for an empty symbol.
  // Imports of one record of a stock result (YorvPResult_QueryHolding, _QueryAll, _QueryMatch):
  // the order takes the record's values; FALSE, with the order unchanged, for a null record or
  // one without a symbol. A holding fills QtyAry with the record's four groups of seven
  // quantities (group g at slot 7g: day's-start, position, working buys, bought, working sells,
  // sold, sellable; groups 0 cash, 1 margin, 2 short, 3 day trade), Vol with the cash position,
  // Price2 with the cost and RTPrice with the reference price.
  BOOL ImportStockHoldingRec(const YorvP_RECORD* rec);
  BOOL ImportQueryResData(const YorvP_RECORD* rec);
  BOOL ImportMatchResData(const YorvP_RECORD* rec);
  // A day's futures or options order (YorvPResult_TFXQueryAll): DealType 1 futures, 2 options
  // (product type "1"), 3 a two-leg order with its second leg in ProdID2 and QtyAry[5].
  BOOL ImportQueryFutOptData(const YorvP_RECORD* rec);
  static int MergeOptFutID(CString* out, char* flagOut, int dealType, const CString& prodId, int side1,
                           const CString& prodId2, int side2);
};

class COrderUtil {
 public:
  // Shares per trading unit of a product for a deal type and trade type, as the deal manager's
  // unit table holds it; 1 without a deal manager or a unit for that pair.
  static int GetVolUnit(int dealType, int tradeType, const CString& prodId);
  // A number text for display: the integer part grouped by thousands (",") and, with decimals
  // >= 0, rounded to that many places (-1 keeps the text's own). A text that is not a number
  // comes back as it is.
  static CString ConvertNumber(const CString& text, int decimals);
  // The local time value of a date (YYYYMMDD) and a time of day (HHMMSS, or HHMMSSmmm when above
  // 235959); 0 for an invalid date or time.
  static std::time_t ConvertTime(int date, int time);
  // A scaled price to a whole number, rounded half away from zero.
  static long Double2Long(double value);
  // mode 1: "id name" (id alone without a name); mode 0: the name, or the id without one.
  static CString FormatSymbolString(const CString& id, const CString& name, int mode);
  // The broker's display text: "code name", the code alone without a name.
  static CString ConvertBroker(const CString& code, const CString& name);
  // The combined id of a two-leg futures product ("first/second"); the first alone without a second.
  static CString MakeFutureMProdID(const CString& first, const CString& second);
  // Splits a combined id into its legs; FALSE when it is not a two-leg id.
  static BOOL FutureMID2TwoID(const CString& combined, CString* first, CString* second);
};
