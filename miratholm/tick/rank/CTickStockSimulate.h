// CTickStockSimulate: tick-window kind 42, the trial matches of a stock's call auctions (tick
// list 49 of the pane's key) as a time-and-sales list: time, bid, ask, trial price and trial
// volume for every symbol type. Only Taiwan stocks (symbol type 1) have trial matches listed;
// for any other symbol the window shows one line of notice instead. UI thread only.
#pragma once
#include "miratholm/tick/rank/VURBaseWnd.h"

constexpr int kTickKindStockSimulate = 42;

class CTickStockSimulate : public VURBaseWnd {
  DECLARE_DYNCREATE(CTickStockSimulate)

 public:
  CTickStockSimulate();

  // Only notices of the pane's own symbol. A rebuilt deal record (kind 4) counts as new rows
  // when it names no list or the trial list; the reference price and the limits repaint the
  // list when they move.
  void OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL mine) override;
  void DrawBackground(CDC* dc, int scale) override;
  CString GetColumnTitle(int code) override;
  int GetColumnSet(int) override { return 0; }
  BOOL WantsExTicks(CStockKey*) override { return FALSE; }
  int TickTable() const override { return 49; }
  void DrawList(CDC* dc, const RECT& rc) override;

  // Whether the list (not the notice) is shown for the pane's symbol.
  BOOL ShowsList();

 protected:
  void DrawNotice(CDC* dc, const RECT& rc);

  long m_reference = static_cast<long>(static_cast<int>(0x80000000u));
};
