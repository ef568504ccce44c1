// The few parts of the trade API (goxTrade) that the order texts read, declared here because the
// trade library's own headers have not landed yet. Member names are those the trade records use.
// Only declarations: the trade library defines the operations (tests bring their own). When the
// trade library arrives, its headers replace this one.
#pragma once

#include "platform/mfc/afx.h"

class COrder {
 public:
  int DealType = 0;   // market kind of the order (Yorv_DEAL)
  int TT = 0;         // trade type (Yorv_TT)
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

  // Shares (or contracts) per trading unit of the order's product.
  int GetVolUnit() const;
  // Writes the combined product text of a two-leg product; a result code of the trade API.
  static int MergeOptFutID(CString* out, char* flagOut, int dealType, const CString& prodId, int side1,
                           const CString& prodId2, int side2);
};

class COrderUtil {
 public:
  // Shares per trading unit of a product for a deal type and trade type.
  static int GetVolUnit(int dealType, int tradeType, const CString& prodId);
};

class CDealMgr {
 public:
  // Whether the trade API runs in the given trade-simulation type.
  BOOL IsTradeSimType(int type);
  // The trading unit (lot size) of a product as the deal manager's unit service knows it.
  int GetProdLotSize(const CString& prodId);
};

// The trade API's process-wide deal manager (NULL before the trade API starts).
CDealMgr* DealMgr();
