// The accumulated order cancel rank of the Shanghai or Shenzhen market (chosen with the band's two
// buttons): the quote server's two rankings of the stocks whose withdrawn single orders of the buy
// side and of the sell side add up to the largest volume (lists "04AB.SH" / "04AA.SH" for
// Shanghai, "04BB.SH" / "04BA.SH" for Shenzhen), ten rows each in the server's order: the rank,
// the stock (its name links the symbol) and the withdrawn volume. No kind of the pane's table
// names it; it is made by its class name. Offered like the other rankings for Shanghai and
// Shenzhen stocks whose exchange the login grants. The tables follow the data notifications that
// bring new rankings. UI thread only.
#pragma once
#include "miratholm/tick/rank/CRankBase.h"

class CAccOrderCancelRank : public CRankBase {
  DECLARE_DYNCREATE(CAccOrderCancelRank)

 public:
  static constexpr int kRows = 10;
  CString GetListId(int exch, int table) const override;
  // The caption of list 1 (the buy side's) or 2 (the sell side's); empty for any other number.
  CString GetListTitle(int list) const;
  void OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL) override { TakeListNotify(kind, data); }
  // The lists are read afresh and shown again from their top left.
  void RedrawNow() override;

 protected:
  int GetColumnCount(int) const override { return 3; }
  int GetColumnId(int, int column) const override;
  CString GetSideTitle(int table) const override;
  int GetHotColumn() const override { return 1; }
  RECT GetRankInsets() const override { return CancelRankGeometry::Insets(); }
  UINT GetVertBarId() const override { return CancelRankGeometry::kVertBarId; }
  DWORD GetBarStyle() const override { return WS_VISIBLE; }
  RECT GetVertBarRect(const RECT& R, bool hbar) const override { return CancelRankGeometry::VertBar(R, hbar); }
  RECT GetHorzBarRect(const RECT& R) const override { return CancelRankGeometry::HorzBar(R); }
  int GetHorzScrollMax(int content) const override { return CancelRankGeometry::HorzScrollMax(content); }
  void PlaceSelector(int cx) override { CancelRankGeometry::PlaceSelector(m_sel, cx); }
  void RepaintScrolled() override { CancelRankGeometry::RepaintScrolled(*this, GetRankRect()); }
  void BuildRows() override;
  // The keys just chosen read their lists.
  BOOL UpdateListKeys() override;
  void DrawSideTitle(CDC* dc, CFontRef* titleFont, const RECT& band, int table) override {
    DrawSideTitleWithTime(dc, titleFont, band, table);
  }
};
