// What the stock order pages read alike: the order and multi-order pages, which place orders,
// and the modify and multi-cancel pages, which change them. Their answers carry the same extra
// columns; an answer row's order fields start at a page's own first field (0 on the single
// pages, 3 on the multi-row pages, after the row's status and error code and text): the type,
// the order number, the date and the order id, then the mode, whether the row went through, the
// code and its text. The single pages' times carry milliseconds, the multi-row pages' do not.
#pragma once

#include <string>

#include "tsholm/pages/CXMLParser_OrderPage.h"

class TSFieldMap;
class TSOrderRecord;

class CXMLParser_StockOrderPage : public CXMLParser_OrderPage {
 protected:
  // The extra columns of the answers, in the order of the order pages' maps.
  enum {
    kMode,
    kIsPreOrder,
    kUpdateTime,
    kType,
    kCreateTime,
    kTT,
    kOT,
    kClosed,
    kBS,
    kStockID,
    kQoriginal,
    kPrice,
    kPriceType,
    kQcurrent,
    kQnext,
    kQmatched,
    kConfirmTime,
    kCode,
    kCodeMsg,
    kCanCancel,
    kCanModify,
    kSource,
    kPayType,
    kAvgPrice,
    kState,
    kStateMsg,
    kPromoteBroker,
    kCID,
    kCond,
    kCanHigh
  };
  // Maps the extras an order page's answer shares, Mode to CID.
  static TSFieldMap& OrderExtras(TSFieldMap& map);

  // The row's type field at first, then its mode ("0" without one), whether it went through ("0"
  // when a code other than "0" says no), its code and text at first + 4 ...
  static void SetStatusFields(CAnswerReader* reader, int first, const std::string& type);
  // A time of the answer into a record's date, time and clock: with milliseconds the time is
  // kept and the clock is its first six digits; without, the clock is the time. False (nothing
  // set) for a text that does not split.
  static bool ReadStamp(const std::string& text, bool withMs, CString* date, CString* time, CString* clock);

  // ---- Placing orders ----
  // The type of an order's answer row: the answer's, else "1" for a pre-order, else "0".
  static std::string OrderType(CAnswerReader* reader);
  // Whether a record the page did not cache is the answer row's order: the same symbol, where
  // both name one.
  static bool AcceptsSymbol(TSRecord* record, CAnswerReader* reader);
  // What a placed order's answer row (mode 1) says of its state, its code, its quantity left,
  // its payment type, average price, price and CID.
  static void ReadPlacedState(TSOrderRecord* order, CAnswerReader* reader);

  // ---- Changing orders ----
  // Maps the extras a change's answer carries: mode, update time, type, create time, quantity
  // left, code and text.
  static TSFieldMap& ChangeExtras(TSFieldMap& map);
  // The type of a change's answer row: the answer's, else the cached order's, else "0".
  static std::string ChangeType(CAnswerReader* reader, const TSOrderRecord* order);
  // Whether a record the page did not cache is the answer row's order: the same order number
  // and order id, where both name them.
  static bool AcceptsChangedOrder(TSRecord* record, CAnswerReader* reader, int first);
  // A change's answer row into its order: mode, type and update time, and for a change that went
  // through (mode 1) the quantity left, the create time, the code and its text.
  static void ReadChange(TSOrderRecord* order, CAnswerReader* reader, const std::string& type, bool withMs);
};
