// The rows of the futures open-interest picker and what they are computed from:
// CModeViewFutOptOIRec shows one (merged) position: contract, side, contracts (a link: the
// click target of the closing order), average cost, unrealised gain and currency. The gain is
// the contract's multiplier x (current price - average cost) x contracts, signed by the side;
// without a current price the row shows the gain the position's record brought, never a number
// made of the no-value mark. A combination's second leg shows in a row under it.
#pragma once
#include <vector>

class CStockKey;

#include "miratholm/trade/records/CStockTradeRec.h"

// The empty marker of quote values.
constexpr double kNoPriceValue = -2147483648.0;

class CModeViewFutOptOIRec : public CStockTradeRec {
  DECLARE_DYNAMIC(CModeViewFutOptOIRec)
 public:
  // The row keeps its own copy of the position; dGain is kNoPriceValue when it is not known, and
  // the gain cell then shows the gain the position's record brought (both legs' for a
  // combination).
  CModeViewFutOptOIRec(const COrder& position, double dGain);
  // A combination's second-leg row (made by its position's row).
  CModeViewFutOptOIRec() = default;
  // The gain cell's new value (kNoPriceValue: the record's again).
  void SetGain(double dGain);
  double GetGain() const { return m_dGain; }
  // What the gain cell shows: the gain at the contracts' prices, else the record's; a negative
  // one is drawn in red.
  double ShownGain() const;
  COLORREF GetSideBackColor() const override;
  void GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pItemMetrics) override;

 private:
  double m_dGain = kNoPriceValue;
  double m_dRecordGain = 0;
};

// Positions of one contract, side, currency and offset flag as one: the contracts summed, the cost weighted
// by them, the gains summed; a combination (kinds 3 and 6) merges with one of the same two legs
// and sides, each leg's cost weighted by its own contracts. Positions of another kind stay apart.
std::vector<COrder> MergeOpenInterest(const std::vector<COrder>& positions);
// The price an open position is valued at from its quote: the trial-matching price while the
// symbol is in trial matching (state '1'), else the last deal, else the trial price;
// kNoPriceValue when none is there.
double PositionPriceNow(const CStockKey& key);
BOOL SameOpenInterest(const COrder& a, const COrder& b);
// The currency per point of a contract's product (its first three letters): the quote service's
// product table (information table 12: product code, name, point value) when it lists the
// product; else TXF 200, MXF 50, TXO 50 and 1 for others.
double FutOptMultiplier(const CString& strContract);
// The one rule of a futures or options position's unrealised gain, wherever it is shown: the
// currency per point times the price now less the match price times the contracts, for a long
// position (side 'B' or 'O'); the match price less the price now for a short one ('S' or 'L');
// 0 for no side. The price now is the contract's last price (FutOptCurrentPrice).
double FuturesPositionGain(const COrder& position, double dNow, double dPointValue);
// The unrealised gain of a one-leg position at the current price with its contract's currency
// per point; kNoPriceValue without a price.
double OpenInterestGain(const COrder& position, double dCurrent);
// A combination's gain: each leg's gain at its own current price (the second leg's side in
// SecondBS, its cost and contracts in Price2 and Vol2); a one-leg position's as above.
double OpenInterestGain(const COrder& position, double dCurrent, double dCurrent2);
