// goxTrade: the trade API. COrder is its order record; COrderUtil its unit and text services;
// CDealMgr (CDealMgr.h) the process-wide deal manager they consult.
#pragma once

#include <ctime>

#include "platform/mfc/afx.h"

struct YorvP_RECORD;
class CStockKey;
struct CreditPosition;  // CCredit (ReportAnswers.h)
struct FutOptFillRow;   // CGroupOrder (ReportAnswers.h)

// The trade-type classes the trade service's queries filter by (COrderUtil::Transform).
enum YorvP_TTType {
  YORVP_TT_UNKNOWN = -1,
  YORVP_TT_NORMAL = 0,     // regular trading (and the foreign markets' own hours)
  YORVP_TT_FIXED = 1,      // the fixed-price trading after the close
  YORVP_TT_ODD = 2,        // odd lots after the close
  YORVP_TT_ODD_INTRADAY = 3,  // odd lots during the day
  YORVP_TT_EMERGING = 4,   // the emerging board
};

// One record serves as order, holding, fill, position and report row: a value type, deleted
// through its virtual destructor when it lives on the heap.
enum { ORDER_CHANGE_VOLUME = 1, ORDER_CHANGE_PRICE = 2 };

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
  // Whether the user picked the order in a list of orders (an order grid's check box).
  bool Selected = false;
  unsigned int Flags = 0;  // ORDER_FLAG_* bits: went through (SendOrder), cancellable, modifiable, strategy leg
  // ORDER_KIND_* bits of a foreign (DealType 4) order: which row an order grid lays it out in.
  unsigned char KindFlags = 0;
  // What a change (SendOrder's modify) changes: ORDER_CHANGE_PRICE sends Price as the new price,
  // whatever its sign (a two-leg order's price may be zero or below); ORDER_CHANGE_VOLUME takes Vol
  // off. 0 leaves it to the order: a price above 0 is a new price, else Vol comes off.
  int ChangeKind = 0;
  double Price = 0;        // order price
  double RTPrice = 0;      // current price of the symbol
  double Price2 = 0;
  int PriceDecimals = -1;
  int PriceDecimals2 = -1;  // decimals of the second leg's price
  int ExchangeID = 0;       // the exchange and market numbers the order goes with (0: not resolved)
  int Market = 0;
  int Vol = 0;        // order volume (stock: shares)
  int MatchVol = 0;   // filled volume
  int RemainVol = 0;  // volume still open
  int CancelVol = 0;  // cancelled volume
  int ChangeVol = 0;  // signed volume change of a report (negative: a decrease)
  int Vol2 = 0;       // second quantity: a credit position's deducted quantity, a position's second
                      // leg, a day's stock order's quantity as it stands now (after decreases)
  int StatusCode = 0;
  // A foreign report's marker: 1 for a report in the brokerage's later line form, which the
  // report pop-ups show in the first of their two foreign layouts; 0 otherwise.
  int ForeignMarker = 0;
  int StatusKind = 1;  // 1: StatusText is plain text
  // A Hong Kong day's order's state number as its service reports it (0 when it gives none);
  // state 5 is an order still waiting for its session.
  int OrderState = 0;
  // A futures or options order the exchange refused at a price (its remainder or the whole
  // order): the flag and that price, as the day's futures orders report them.
  bool RejectFlag = false;
  double RejectPrice = 0;
  // The service's code of the order's last error (NoteText holds its message); empty: none (the
  // service's code 0).
  CString ErrorCode;
  std::time_t OrderTime = 0;
  // An order or fill report: the handling flags of its status code (the broker's report
  // information) and the time of the report.
  unsigned int ReportFlags = 0;
  std::time_t ReportTime = 0;
  // When a report's notice is due: five seconds after the report was taken.
  std::time_t NotifyTime = 0;
  CString TSID;       // the trade service of the order
  CString AccDeal;    // trading account (the service's trade id)
  CString AccUI;      // account text shown to the user
  CString AccKey;     // the account's trade key (empty: the account of AccDeal, unchecked)
  CString ProdID;     // symbol of the first leg
  CString ProdName;
  CString ProdID2;    // symbol of the second leg, empty for single products
  CString ProdName2;
  CString OID;        // order identifier
  CString OrderNo;    // order number
  CString StatusText; // status or the reason a send failed
  CString NoteText;
  CString Currency;   // currency code (foreign and futures records)
  CString Source;     // order source code
  CString MarketCode, MarketName, CurrencyName; int MarketNo[3] = {0, 0, 0};  // broker info's (ExchangeID above)
  // Amounts of statement, credit, position, gains and account rows (each import says which it
  // fills; the account rows read up to fourteen); NetAmt is negative for a payable statement row.
  double Amt[14] = {};
  long long IntAmt[8] = {};
  long long NetAmt = 0;
  // Texts and values that brokerage answers hand over as they are, for the rows that show them:
  // a kind text after the side, further texts, a second date, the time stamps of an order and
  // of its last report (a time, its milliseconds and the key they sort by), the decimals of the
  // second price, the futures volumes of a two-leg order's legs, the option switch of a foreign
  // order's price cell, and the broker of an order with its display text.
  CString KindText;
  CString ExtraText;
  CString AltText;
  CString InfoText;
  CString InfoText2;
  std::time_t TradeTime = 0;
  std::time_t Time2 = 0;
  std::time_t StampTime = 0;
  int StampMs = 0;
  long long StampKey = 0;
  std::time_t StampTime2 = 0;
  int StampMs2 = 0;
  long long StampKey2 = 0;
  int FutOrderVol = 0;
  int FutOrderVol2 = 0;
  int OptionFlag = 0;
  CString Broker;
  CString Broker2;
  // Two amounts some futures answers attach as attributes (a fill's values, a position's
  // margins); 0 when the answer gives none.
  double StatusAlert = 0;
  double HedgeAny = 0;
  // A futures or options fill's value of its own leg, and of the second leg of a combined
  // fill; 0 when the answer gives none.
  double HedgeOne = 0;
  double LegValue2 = 0;
  // An open position's mark (its trade date, yyyymmdd; a merged position keeps the latest, also
  // in OIMark2) and the values of its two extra attributes (the legs' cost amounts), which a
  // merged position sums.
  int OIMark = 0;
  int OIMark2 = 0;
  double AttrValue1 = 0;
  double AttrValue2 = 0;
  int EventKind = 0;  // a detail row's event: 0 the order, 1 a fill, other numbers changes
  int RowIndex = -1;  // the row of a list view the order belongs to
  int FillCount = 1;  // a fill record: how many fills it sums (the report's price groups)
  // The report row (record) that shows the order, for an order taken from a report grid; the
  // grid checks it is still one of its rows before writing through it.
  void* OwnerRec = nullptr;
  // Quantity slots of the holding imports; slot 0 holds the side of the first leg of a two-leg
  // product and slot 5 (SecondBS) the side of its second leg.
  int QtyAry[28] = {};
  int SecondBS() const { return QtyAry[5]; }

  // Shares (or contracts) per trading unit of the order's product, for its deal and trade type.
  int GetVolUnit() const;
  // 1 when the order's volume is counted in shares (a stock order of odd lots, TT 1 or 11), 0
  // else (board lots, contracts, an emerging or a foreign market's order).
  int GetVolUnitType() const;
  // Whether the order names a symbol the trade service can take (COrderUtil::IsValidSymbol of
  // ProdID, and of ProdID2 for a two-leg order).
  BOOL IsValidSymbol() const;
  // The most one order may carry, in the units the order's rows show: 499 board
  // lots of a stock, 999 shares of an odd-lot order, 499000 shares of an emerging stock, 9999
  // lots of a foreign stock, 100 futures and 200 options contracts (a two-leg order as its
  // kind). The stock key is not needed for these limits (it may be null).
  int GetMaxVol(const CStockKey* pKey) const;
  // Whether the volume can be ordered: above 0, whole units of the order's volume unit (for a
  // stock order in board lots) and at most GetMaxVol units.
  BOOL CheckVolValid(const CStockKey* pKey) const;
  // The symbol text of the order: COrderUtil::FormatSymbolString of the first leg (mode 1: id and
  // name), or of both legs joined by '/' for a two-leg product.
  CString FormatSymbolString(int mode) const;
  // The order's credit type as the user reads it, in the wording of the service's credit mode
  // (CDealMgr::GetCreditType): mode 2 names the five kinds 0 to 4 each (cash, margin and short of
  // the two kinds of credit), any other mode cash (0), margin (1, 3, 5) and short (2, 4, 6); then,
  // with bWithSide, the side (of the second leg with bSecondLeg). Empty for a type the mode does
  // not know (the side alone with bWithSide).
  CString FormatOTString(int nCreditType, BOOL bWithSide, BOOL bSecondLeg) const;
  // The product text of an order: the first leg's symbol, or both legs joined by '/' for a
  // two-leg product; flagOut gets the side of the first leg. 0, or 105 for an empty symbol.
  // Imports of one record of a stock result (YorvPResult_QueryHolding, _QueryAll, _QueryMatch):
  // the order takes the record's values; FALSE, with the order unchanged, for a null record or
  // one without a symbol. A holding fills QtyAry with the record's four groups of seven
  // quantities (group g at slot 7g: day's-start, position, working buys, bought, working sells,
  // sold, sellable; groups 0 cash, 1 margin, 2 short, 3 the cash holding's odd lots), Vol with the cash position,
  // Price2 with the cost, RTPrice with the reference price, Amt[0] with the margin loan, Amt[1]
  // with the shares at the depository and IntAmt[0] with the cash shares a holding without a
  // cash balance is valued by.
  BOOL ImportStockHoldingRec(const YorvP_RECORD* rec);
  BOOL ImportQueryResData(const YorvP_RECORD* rec);
  BOOL ImportMatchResData(const YorvP_RECORD* rec);
  // A past stock fill (YorvPResult_QueryHisMatch2): trade kind, symbol and name, side, credit
  // kind, price, filled quantity (MatchVol and Vol) and amount (Amt[0]); the row gives no price
  // decimals (PriceDecimals -1), which the fill's market supplies.
  BOOL ImportStockHisMatch2Data(const YorvP_RECORD* rec);
  // A day's futures or options order (YorvPResult_TFXQueryAll): DealType 1 futures, 2 options
  // (product type "1"), 6 a futures and 3 an options pair with its second leg in ProdID2 and
  // QtyAry[5]; a pair's TT is 10 or 8 (so is a pair's fill's).
  BOOL ImportQueryFutOptData(const YorvP_RECORD* rec);
  // Foreign (Hong Kong) records, DealType 4: a holding (YorvPResult_HKQueryHolding) fills
  // QtyAry[0..5] with the six holding quantities H1-H6 (the service's five quantity columns,
  // then the position; the sellable quantity is H1 + H4 - H3), Vol with the position, Vol2 with
  // the shares offered in working sells, Price2 with the cost, RTPrice with the previous close
  // and TT with the holding's trade type (9: a stock of a board of its own); a day's order
  // (YorvPResult_HKQueryMergeOrder) and a fill (YorvPResult_HKQueryMatch) as their stock kin,
  // with Currency, and a cancellable or modifiable order marked in Flags.
  BOOL ImportHKHoldingRec(const YorvP_RECORD* rec);
  BOOL ImportHKQueryResData(const YorvP_RECORD* rec);
  BOOL ImportHKMatchResData(const YorvP_RECORD* rec);
  // Futures and options: an open position (YorvPResult_TFXQueryOI: Vol and Price the position
  // and its average price, RTPrice the reference price, Vol2 and Price2 the second leg's, Amt
  // the gain, deposit, second gain and second deposit) and a fill (YorvPResult_TFXQueryMatch:
  // MatchVol and Price, the second leg's in Vol2 and Price2, IntAmt[0..1] fee and tax).
  // DealType 1 futures, 2 options, 6 a futures and 3 an options combination; a position's TT
  // follows it (5, 6, 10, 8).
  BOOL ImportFutOptQueryOIData(const YorvP_RECORD* rec);
  BOOL ImportFutOptQueryMatchData(const YorvP_RECORD* rec);
  // A statement row (YorvPResult_QueryTrans): OrderTime the trade date, Vol, Price, Amt[0] the
  // trade amount, Amt[1] the day-trade gain, IntAmt[0..7] fee, tax and the brokerage's other six
  // amounts in the answer's order, NetAmt the net amount.
  BOOL ImportBookStockResData(const YorvP_RECORD* rec);
  // A credit position (YorvPResult_QueryCredit): OT the credit kind, Vol the quantity, Vol2 the
  // deducted quantity, Price, Amt[0..1] the amount and its fallback, IntAmt[0..1] the financed
  // amount and its fallback, IntAmt[2..3] the deposit and its fallback, Amt[2] the maintenance
  // ratio, IntAmt[4] the collateral and RTPrice the reference price.
  BOOL ImportBookCreditResData(const YorvP_RECORD* rec);
  // One event (detail row index) of a day's stock order record (YorvPResult_QueryAll) or
  // futures and options order record (YorvPResult_TFXQueryAll): EventKind, OrderTime, CancelVol,
  // Price and MatchVol of the event (the second leg's price and quantity in Price2 and Vol2);
  // the order's other values stay. FALSE for a null record or an index it has no row for.
  BOOL ImportQueryDetailData(const YorvP_RECORD* rec, int index);
  BOOL ImportFutOptQueryDetailData(const YorvP_RECORD* rec, int index);
  // Takes the values of another order record; false for a null order or one without a symbol.
  bool ImportOrder(const COrder* other);
  // A credit position of the report service: ProdID its symbol, OT the credit kind, Vol the
  // shares, InfoText the date, Amt[0] the financed amount or deposit, Amt[1] the short sale's
  // collateral, Amt[2] the ratio at the close, RTPrice the live price. A futures or options
  // order's summed fills: DealType 1 futures, 2 options, 6 a futures and 3 an options
  // combination (the second leg's symbol in ProdID2), OrderNo, BS, Offset, MatchVol the
  // contracts, Price their average, RTPrice the live price, InfoText the time, Source. Both
  // false, with the order unchanged, without a symbol.
  bool ImportOrder(const CreditPosition& credit);
  bool ImportOrder(const FutOptFillRow& group);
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
  // Whether a symbol text can be sent: 1 to 20 letters, digits and the marks . _ - * / &, and not
  // the no-value text "--".
  static BOOL IsValidSymbol(const CString& symbol);
  // The quote symbol of an order's symbol and its name as the quote library knows them: a stock
  // (deal types 0 and 5) on the listed market (".TW"), else the over-the-counter one (".TWO",
  // an emerging stock's ".TWE" first); a futures or options contract code ("TXFA7") as its
  // quote id ("FITXA7.TF"); a foreign stock (4) on ".hk". A symbol that already carries a
  // market suffix is looked up as it is. FALSE, with *pSymbol the symbol as given and *pName
  // empty, when the quote library knows none of them (or runs not).
  static BOOL ConvertSymbol(const CString& id, int dealType, CString* pSymbol, CString* pName);
  // The trade-type class of an order's trade type: 0 regular, 2 fixed-price, 1 odd lot, 11
  // intraday odd lot, 9 emerging, 100-198 a foreign market's trading (regular); any other
  // YORVP_TT_UNKNOWN.
  static YorvP_TTType Transform(int tradeType);
  // The user's text of an order check's result code (1: valid, ""), the symbol before it when
  // one is given; the trade type plays no part (999 any).
  static CString OrderCheckErrorString(int code, const CString& symbol, int tradeType);
  // The price an order of that side fits now, in the key's quote units: the ask (field 2) for a
  // buy 'B', the bid (field 1) for a sell 'S'; *pPower (may be null) the key's price decimals.
  // 0 without a key or for another side; the deal kind plays no part.
  static long GetFitPriceLong3(const CStockKey* pKey, int side, int* pPower, int dealKind);
  // The name of the unit an order of that kind counts its volume in: lots, shares (odd lots and
  // foreign stocks) or contracts; nForm plays no part.
  static CString GetVolUnitTypeString(int dealKind, int tradeType, const CString& prodId, int nForm);
  // A futures or options contract's name and strike text for a deal kind: *pName the name the
  // quote library knows the contract by (empty when it knows none), *pStrike the strike its code
  // carries between the three-letter root and the month ("TXO17000A7": "17000"; empty for a
  // futures code or a strike not above 0). Either pointer may be null; TRUE when the quote
  // library knows the contract.
  static BOOL GetTFXInfo(const CString& symbol, int dealKind, CString* pName, CString* pStrike);
  // The side an order of a deal kind takes for a side a command asks for: a buy 'B' or a sell
  // 'S' as asked (every kind trades both sides here), anything else 'N' (no side chosen).
  static int GetTradeSetBS(int dealKind, int side);
};
