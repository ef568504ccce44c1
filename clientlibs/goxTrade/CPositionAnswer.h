// The stock position answer of an account, typed: per symbol its code and name and thirteen
// values (the cash, margin and short groups' day-start shares, shares now and value, the
// reference price, the cash shares' value, their cost and gain), and three account sums (the
// margin and short positions' values and the cash holdings' cost). The brokerage's position
// page gives them by name (its Row elements, the sums in a Summary element after them); the
// request is its MIX query, the result holds its answer.
//
// Any thread; a result is not shared between threads.
#pragma once
#include <vector>

#include "clientlibs/YorvProxy2/YorvProxy2.h"

struct YorvP_POSITION_REC {
  CString SymbolCode, SymbolName;
  int Value1 = 0, Value2 = 0;  // cash: shares at the day's start, shares now
  double Value3 = 0;           // cash: the shares' value
  int Value4 = 0, Value5 = 0;  // margin purchases
  double Value6 = 0;
  int Value7 = 0, Value8 = 0;  // short sales
  double Value9 = 0;
  double Value10 = 0;  // reference price
  long long Value11 = 0;  // the cash shares' value at the reference price (wide: an account's
                          // holding may be worth more than an int holds)
  double Value12 = 0;  // the cash shares' cost
  double Value13 = 0;  // their gain: value less cost
};

class ITSResultQueryPosition {
 public:
  virtual ~ITSResultQueryPosition() = default;
  virtual void Release() = 0;
  virtual int GetCount() const = 0;
  // Summary 1: the margin positions' value; 2: the short positions' value; 3: the cash
  // holdings' cost.
  virtual double GetSummary1() const = 0;
  virtual double GetSummary2() const = 0;
  virtual double GetSummary3() const = 0;
  // The row of an index; null outside the rows.
  virtual const YorvP_POSITION_REC* GetAt(int nIndex) const = 0;
};

// The request for the position answer of the account set on it afterwards.
BOOL TSRequestQueryPosition(ITSObject* pObject, ITSRequest** ppRequest);
// The typed answer of a successful position result (the caller releases it); FALSE for a failed
// result or one without the page's answer.
BOOL TSResultQueryPosition(ITSResult* pResult, ITSResultQueryPosition** ppTyped);
// The same from an answer's text (the result's XML).
BOOL TSParsePositionAnswer(LPCSTR pszXml, ITSResultQueryPosition** ppTyped);
