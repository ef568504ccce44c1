// goxTrade: the trade API. COrder is its order record; COrderUtil its unit and text services;
// CDealMgr (CDealMgr.h) the process-wide deal manager they consult.
#pragma once

#include "platform/mfc/afx.h"

class COrder {
 public:
  int DealType = 0;   // market kind of the order
  int TT = 0;         // trade type
  int BS = 0;         // side: 'B', 'S', other none
  int OT = 0;         // order (credit) type
  int PT = 0;         // price type; 5 marks the special session of the foreign trade types
  int Offset = 0;     // open/close offset of futures and options orders (0, 1, 3)
  int Cond = 'R';     // time-in-force condition: 'R', 'I', 'F'
  int ExtraMark = 0;  // 1: the order is part of a combination
  CString ProdID;     // symbol of the first leg
  CString ProdID2;    // symbol of the second leg, empty for single products
  // Quantity slots of the holding imports; slot 0 holds the side of the first leg of a two-leg
  // product and slot 5 (SecondBS) the side of its second leg.
  int QtyAry[28] = {};
  int SecondBS() const { return QtyAry[5]; }

  // Shares (or contracts) per trading unit of the order's product, for its deal and trade type.
  int GetVolUnit() const;
  // The product text of an order: the first leg's symbol, or both legs joined by '/' for a
  // two-leg product; flagOut gets the side of the first leg. 0, or 105 for an empty symbol.
  static int MergeOptFutID(CString* out, char* flagOut, int dealType, const CString& prodId, int side1,
                           const CString& prodId2, int side2);
};

class COrderUtil {
 public:
  // Shares per trading unit of a product for a deal type and trade type, as the deal manager's
  // unit table holds it; 1 without a deal manager or a unit for that pair.
  static int GetVolUnit(int dealType, int tradeType, const CString& prodId);
};
