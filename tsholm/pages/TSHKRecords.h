// The typed records of the foreign-market pages, left in the caller's status block like the
// futures records: read by position (1 the account, 2-4 the base's error and kind texts, then the
// class's own texts in declaration order); At(n) gives the text of position n.
#pragma once

#include "tsholm/pages/TSRecord.h"

// A fill: 5-24 the page's fields 0-19, 25 "UBID", 26 "OMID", 27-40 the fees and amounts.
class TSHKMatchRecord : public TSRecord {
 public:
  CString Texts[36];  // positions 5-40

  CString& At(int position);
  const CString& At(int position) const { return const_cast<TSHKMatchRecord*>(this)->At(position); }
  int GetCreateDate() const override;   // position 5
  int GetCreateClock() const override;  // position 15
};

// An order: 5-19 the page's fields 0-14, 20 the state, 21-34 the rest.
class TSHKOrderRecord : public TSRecord {
 public:
  CString Texts[30];  // positions 5-34

  CString& At(int position);
  const CString& At(int position) const { return const_cast<TSHKOrderRecord*>(this)->At(position); }
  int GetCreateDate() const override;   // position 17
  int GetCreateClock() const override;  // position 18
};

// A holding: 5 "StockID", 6 "QtyInfo1", 7 "NowQty", 8 "QtyInfo2", 9 "QtyInfo4", 10 "QtyInfo3",
// 11 "QtyInfo5", 13 "Currency", 14 the stock name, 15 "TT", 16 "StopQty", 17 "UseQty", 18 "Cost",
// 19 "Deal", 20 "PreClose".
class TSHKPositionRecord : public TSRecord {
 public:
  CString Texts[16];  // positions 5-20

  CString& At(int position);
  const CString& At(int position) const { return const_cast<TSHKPositionRecord*>(this)->At(position); }
};
