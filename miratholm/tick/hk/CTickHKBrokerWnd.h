// The broker queue of a Hong Kong stock: the bid side on the left and the ask side on the
// right, the brokers queued at the best price and the following levels with the level markers
// between them, under the two side headers. List mode (the default) shows the broker number and
// its name per row; grid mode up to four numbers per row and side, the name as a tooltip.
// Scrolls when the longer side does not fit. The menu button at the top right (left of the scroll
// bar while it shows) offers the two modes (menu 8640).
#pragma once
#include "clientlibs/goxUI/CFlatScrollbar.h"
#include "clientlibs/goxUI/CGoxIconButton.h"
#include "miratholm/tick/hk/CTickBATableHKDataWnd.h"

class CTickHKBrokerWnd : public CTickBATableHKDataWnd {
  DECLARE_DYNCREATE(CTickHKBrokerWnd)

 public:
  enum { kGrid = 1, kList = 2 };
  static constexpr UINT kButtonId = 8998, kMenuId = 8640, kButtonBitmap = 9564;
  void SetMode(int mode);
  int GetMode() const { return m_nMode; }
  int GetRows() const { return m_nRows; }
  int GetColumns() const { return m_nColumns; }
  int GetScrollPosition() const { return m_nScroll; }
  // Where the menu button stands (client coordinates); the menu opens at its top-left corner.
  RECT GetButtonRect() const { return m_rcButton; }
  CGoxIconButton& GetMenuButton() { return m_button; }
  CFlatScrollbar& GetScrollBar() { return m_scroll; }
  // Rows the longer side needs; whether the scroll bar is needed.
  int RowsNeeded() const;
  BOOL IsScrollNeeded() const;
  // The entry shown in a cell (side, row, column), -1 for none.
  int EntryAt(int side, int row, int column) const;
  // Grid mode: the broker name the tip shows over a client point (empty over a level marker,
  // an unnamed broker or no cell), as the last paint placed the cells.
  CString TipTextAt(POINT pt) const;
  INT_PTR OnToolHitTest(CPoint point, tagTOOLINFOA* ti) const override;

  void OnDraw(CDC* dc) override;
  void OnSymbolChanged() override;
  void OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL mine) override;
  void OnSettingsChanged() override;
  void OnColorSchemeChanged() override;
  void RedrawNow() override;
  void DrawBackground(CDC* dc, int scale) override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  afx_msg void OnGridMode() { SetMode(kGrid); }
  afx_msg void OnListMode() { SetMode(kList); }
  afx_msg void OnMenuButton();
  afx_msg void OnUpdateMode(CCmdUI* cmd);
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  DECLARE_MESSAGE_MAP()

 private:
  void Layout();
  void UpdateScrollRange();
  void DrawContent(CDC* dc);
  struct Tip {
    RECT cell;
    int side;
    int number;
    CString name;
  };
  std::vector<Tip> m_tips;  // one per painted grid cell
  CString m_strTip;
  RECT m_rcHeader[2] = {};
  int m_nRows = 1, m_nColumns = 2, m_nSpacing = 0, m_nRowHeight = 0;
  int m_nScroll = 0;
  int m_nMode = kList;
  CFlatScrollbar m_scroll;
  CGoxIconButton m_button;
  RECT m_rcButton = {};
};
