// CTickRSInfoWnd: tick-window kind 6, the named price levels of the pane's symbol, highest
// first: the quote library's database items of type 2 (the day's CDP levels) and the current
// price (the last deal, or the reference before the first), the current price's row lit. A
// locate button brings the current price back into the middle and keeps it there until the user
// scrolls. UI thread only.
#pragma once
#include <vector>

#include "clientlibs/goxUI/CFlatScrollbar.h"
#include "clientlibs/goxUI/CGoxIconButton.h"
#include "clientlibs/goxUI/CGoxToolTip.h"
#include "miratholm/tick/CTickChildWnd.h"

constexpr int kTickKindRSInfo = 6;

struct CPriceLevelItem {
  long price = 0;
  CString text;
};

class CTickRSInfoWnd : public CTickChildWnd {
  DECLARE_DYNCREATE(CTickRSInfoWnd)

 public:
  enum { kMaxItems = 30 };
  // Highest price first; equal prices by text, the greater first.
  static void SortItems(std::vector<CPriceLevelItem>& items);
  void ClearItems() { m_items.clear(); }
  // Rebuilds the list from the levels the stock key holds and the current price.
  int LoadItems();
  // Has the stock key read the symbol's levels again (and the shared table of their names).
  void RefreshLevels();
  BOOL UpdateCurrentItem();
  int FindItemByText(const CString& text) const;
  long GetCurrentPriceItem(CStockKey* key, CString* label);
  const std::vector<CPriceLevelItem>& GetItems() const { return m_items; }
  // The row's name: the item's description for a level, the label itself for the current price.
  CString GetItemName(const CPriceLevelItem& item);
  BOOL IsTracking() const { return m_bTrack; }
  BOOL UpdateScroll(int reason);
  int GetScrollPos() const;
  // The column of the scroll bar and, at its foot, the locate button.
  virtual RECT GetButtonRect();
  void Locate();
  static constexpr UINT kLocateId = 7608;
  // The locate button (pressed while the current price is kept in view) and its tip.
  CGoxIconButton& GetLocateButton() { return m_locate; }
  CString GetLocateTip();

  // ---- CTickChildWnd ----
  void OnDraw(CDC* dc) override;
  void DrawBackground(CDC* dc, int scale) override;
  void OnSymbolChanged() override;
  void OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL mine) override;
  // Kinds 3, 4, 5 and 8 name a symbol first: whether it is the pane's (id or second id).
  BOOL ConcernsSymbol(int kind, const void* payload);
  // A repaint, or the pane marked for one while a page splitter is dragged.
  void Redraw();
  void OnSettingsChanged() override;
  void OnColorSchemeChanged() override;
  void OnShowChanged(BOOL show) override;
  void RedrawNow() override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  afx_msg void OnKeyDown(UINT ch, UINT rep, UINT flags);
  afx_msg void OnLocate() { Locate(); }
  afx_msg BOOL OnToolTipNeedText(UINT id, NMHDR* nm, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 protected:
  // The list's area; without the header it starts below the header line.
  virtual RECT GetListRect(CDC* dc, BOOL withHeader);
  void MeasureColumns();
  CFlatScrollbar m_scroll;
  CGoxIconButton m_locate;
  CGoxToolTip m_tip;

 private:
  void ShowTracking();
  int GetRowHeight(CDC* dc);
  void LayoutControls();
  CString PriceText(long price);
  CString GetCurrentPriceText(CStockKey* key);
  void DrawList(CDC* dc, const RECT& clip);

  std::vector<CPriceLevelItem> m_items;
  BOOL m_bTrack = TRUE;
  int m_priceWidth = 0, m_textOffset = 0;
};
