// Tick-window kind 49, the single order cancel rank of the Shanghai or Shenzhen market (chosen
// with the band's two buttons): the ten largest withdrawn single large orders of buy orders and
// of sell orders, each row the rank, the stock, the time of the withdrawal, the volume and the
// order's price; a stock's name links its symbol. The rows come from the stocks' cancelled-order
// lists (tick list 38) of the chosen exchange's pooled stocks, rebuilt at most once a second.
// Offered for Shanghai and Shenzhen stocks when the login's rank mark grants the exchange.
#pragma once
#include <string>
#include <vector>

#include "miratholm/tick/rank/CRankBase.h"

constexpr int kTickKindCancelRank = 49;

// One withdrawn order of the ranking.
struct CancelRankEntry {
  std::string symbol;
  long time = 0;  // seconds of day
  long price = 0;
  long volume = 0;
};

// a ranks before b: the larger volume first, then by symbol, time and price (a strict weak
// order, so equal volumes never swap places between refreshes).
bool CancelRankBefore(const CancelRankEntry& a, const CancelRankEntry& b);

class CSingleOrderCancelRank : public CRankBase {
  DECLARE_DYNCREATE(CSingleOrderCancelRank)

 public:
  static constexpr int kRows = 10;
  CSingleOrderCancelRank();
  BOOL IsAvailable() override;
  // The exchange of a selector index: 0 Shanghai (8), 1 Shenzhen (9).
  static int ExchangeOf(int index) { return index == 1 ? 9 : 8; }
  // The ranked withdrawals of table 0 (buy orders) or 1 (sell orders).
  const std::vector<CancelRankEntry>& GetRanked(int table) const { return m_ranked[table & 1]; }

 protected:
  void SelectListKeys() override;
  int GetColumnCount(int) const override { return 5; }
  int GetColumnId(int, int column) const override;
  CString GetSideTitle(int table) const override;
  void BuildRows() override;

  std::vector<CancelRankEntry> m_ranked[2];
};
