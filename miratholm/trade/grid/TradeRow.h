// What the grid asks of a trade row: the order it shows (the row owns it), and in a virtual
// grid the text of any row's cell.
#pragma once

#include "platform/mfc/CString.h"

class COrder;
class CWnd;
class CXTPReportRow;

class ITradeRow {
 public:
  virtual ~ITradeRow() = default;
  virtual COrder* GetOrder() const = 0;
  // Stores the order (a previous one is not deleted).
  virtual void SetOrder(COrder* pOrder) = 0;
  // A virtual grid's row (one record serves all rows): the text of row pRow's cell nItem as the
  // grid's parent window gives it through its own kind's text hook. FALSE when the parent keeps
  // no such rows (then the text is not known).
  virtual BOOL GetVirtualCellText(CWnd* pParent, CXTPReportRow* pRow, int nItem, CString* pOut) { return FALSE; }
};
