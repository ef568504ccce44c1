// What the grid asks of a trade row: the order it shows (the row owns it).
#pragma once

class COrder;

class ITradeRow {
 public:
  virtual ~ITradeRow() = default;
  virtual COrder* GetOrder() const = 0;
  // Stores the order (a previous one is not deleted).
  virtual void SetOrder(COrder* pOrder) = 0;
};
