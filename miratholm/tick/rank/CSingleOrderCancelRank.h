// Tick-window kind 49, the single order cancel rank of the Shanghai or Shenzhen market (chosen
// with the band's two buttons): the quote server's two rankings of withdrawn single large orders,
// of buy orders and of sell orders (lists "03AB.SH" / "03AA.SH" for Shanghai, "03BB.SH" /
// "03BA.SH" for Shenzhen), ten rows each in the server's order: the rank, the stock, the time of
// the withdrawal (field 258), the volume (51) and the order's price (48); a stock's name, in its
// symbol's colour and underlined under the mouse, links its symbol. A table is rebuilt when a
// data notification leaves its list with a new ranking. Offered for Shanghai and Shenzhen stocks
// when the login's rank mark grants the exchange.
#pragma once
#include <map>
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

// a ranks before b as the server ranks withdrawals: the larger volume first, then by symbol, time
// and price (a strict weak order, so equal volumes never swap places between refreshes).
bool CancelRankBefore(const CancelRankEntry& a, const CancelRankEntry& b);

class CSingleOrderCancelRank : public CRankBase {
  DECLARE_DYNCREATE(CSingleOrderCancelRank)

 public:
  static constexpr int kRows = 10;
  // The withdrawals of table 0 (buy orders) or 1 (sell orders), in the server's order.
  const std::vector<CancelRankEntry>& GetRanked(int table) const { return m_ranked[table & 1]; }
  CString GetListId(int exch, int table) const override;
  // The text of a price of a symbol with `decimals` decimals: cut to hundredths, "%.2f".
  static CString FormatPrice(long value, int decimals);
  void OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL mine) override;
  // Both lists read afresh from the quote service, the widths measured and the view laid out
  // from the top left.
  void RedrawNow() override;

 protected:
  int GetColumnCount(int) const override { return 5; }
  // Only the stock's name takes the mouse.
  int GetHotColumn() const override { return 1; }
  bool StaysAtEndOnResize() const override { return true; }
  RECT GetRankInsets() const override { return CancelRankGeometry::Insets(); }
  UINT GetVertBarId() const override { return CancelRankGeometry::kVertBarId; }
  DWORD GetBarStyle() const override { return WS_VISIBLE; }
  RECT GetVertBarRect(const RECT& R, bool hbar) const override { return CancelRankGeometry::VertBar(R, hbar); }
  RECT GetHorzBarRect(const RECT& R) const override { return CancelRankGeometry::HorzBar(R); }
  int GetHorzScrollMax(int content) const override { return CancelRankGeometry::HorzScrollMax(content); }
  void PlaceSelector(int cx) override { CancelRankGeometry::PlaceSelector(m_sel, cx); }
  void RepaintScrolled() override { CancelRankGeometry::RepaintScrolled(*this, GetRankRect()); }
  int GetColumnId(int, int column) const override;
  CString GetSideTitle(int table) const override;
  void BuildRows() override;
  // The rows of one table from its list key.
  void BuildTable(int table);
  // The keys just chosen read their lists.
  BOOL UpdateListKeys() override;
  // The title band with the ranking's time.
  void DrawSideTitle(CDC* dc, CFontRef* titleFont, const RECT& band, int table) override;

  std::vector<CancelRankEntry> m_ranked[2];
  std::map<std::string, int> m_decimals;  // symbol -> decimals; -1 for a symbol the library lacks
};
