// CTickBAOrderQueueWnd: the orders queued at the best bid and the best ask of the tick pane's
// symbol (tick series 30 and 31): a cell per order in queue order, at most 50 a side, with the
// latest update's changes marked for a second (joined, reduced with a callout, left at the head,
// withdrawn from inside); above each side a title and its best price, volume, order count and
// average; below it, while shown, the side's levels 2 to 10. The sides stand side by side or one
// above the other; the two corner buttons switch that and the depth tables, both kept in the tick
// settings (BAVertical, BAShow). Each side scrolls with the bar of its container. Made by its
// class name (no kind of the pane's table names it). UI thread only.
#pragma once
#include <vector>

#include "clientlibs/goxUI/CFlatScrollbar.h"
#include "clientlibs/goxUI/CGoxIconButton.h"
#include "clientlibs/goxUI/CGoxToolTip.h"
#include "miratholm/tick/CTickChildWnd.h"
#include "miratholm/tick/OrderQueueCells.h"

// A child window holding one scroll bar (its owner sets the bar's id before creating it).
class CVSContainer : public CWnd {
 public:
  void SetBarId(UINT id) { m_barId = id; }
  virtual void Print(CDC* dc, int scale);
  virtual void OnColorSchemeChanged();
  void SetColorStyle(int style) { m_style = style; }
  BOOL GetBarScrollInfo(SCROLLINFO* si);
  void SetBarScrollInfo(SCROLLINFO si, BOOL redraw = TRUE);
  CFlatScrollbar& Bar() { return m_bar; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  DECLARE_MESSAGE_MAP()

  CFlatScrollbar m_bar;
  UINT m_barId = 0;
  int m_style = 0;
};

class CTickBAOrderQueueWnd : public CTickChildWnd {
  DECLARE_DYNCREATE(CTickBAOrderQueueWnd)

 public:
  static constexpr UINT kArrangeId = 8987;
  static constexpr UINT kDepthId = 8988;
  static constexpr UINT kAskBarId = 28000;
  static constexpr UINT kBidBarId = 28001;
  static constexpr UINT kAgeTimer = 1055;
  enum { kAsk = 0, kBid = 1 };

  CTickBAOrderQueueWnd() = default;

  // ---- CTickChildWnd ----
  void OnDraw(CDC* dc) override;
  void OnSymbolChanged() override;
  void OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL mine) override;
  void OnSettingsChanged() override;
  void OnColorSchemeChanged() override;
  void OnShowChanged(BOOL show) override;
  void RedrawNow() override;
  void DrawBackground(CDC* dc, int scale) override;
  BOOL IsAvailable() override { return FALSE; }

  const std::vector<OrderQueueCell>& GetCells(int side) const { return m_side[side].cells; }
  int GetSideTotal(int side) const { return m_side[side].total; }
  RECT GetSideRect(int side) const { return m_side[side].rc; }
  int GetVertical() const { return m_vertical; }
  int GetShowDepth() const { return m_showDepth; }
  CVSContainer& GetContainer(int side) { return side == kAsk ? m_askBox : m_bidBox; }
  // Ages a side now, as its second without updates does.
  void AgeSide(int side);
  // Whether a side's aging is due (a build left cells and a second passed since).
  bool AgingDue(int side, DWORD now) const;
  // What the last paint drew of a side: cells shown, whether "..." ended them, depth rows.
  struct Painted {
    int cells = 0;
    bool more = false;
    int depthRows = 0;
    int callouts = 0;
  };
  Painted GetPainted(int side) const { return m_side[side].painted; }
  int GetRowCount(int side);
  int GetVisibleRows(int side);
  static CString SideString(int side, int what);
  // A text fitted to a width: whole, shortened from its end with "...", or the short mark when
  // the width is below both a glyph with "..." and the whole text.
  static CString FitText(CDC* dc, const CString& text, int width);
  // The tip a corner button shows now (kArrangeId or kDepthId).
  CString GetTipText(UINT id);

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnArrange();
  afx_msg void OnDepth();
  DECLARE_MESSAGE_MAP()

  struct Side {
    COrderQueueSnapshot snap;
    std::vector<OrderQueueCell> cells;
    int total = 0;
    bool aging = false;
    DWORD built = 0;
    RECT rc = {};
    RECT depth = {};
    Painted painted;
  };
  void LoadSide(int side, bool onlyChanged, bool* changed);
  void Build(int side);
  void ReadSettings();
  void CalcLayout(const RECT& client);
  void UpdateScrollBars(int reason);
  void PlaceBar(CVSContainer& box, const RECT& side, bool show);
  void SetPosition(CVSContainer& box, int reason, int rows, int visible);
  CVSContainer* BarUnderCursor();
  void Metrics(CDC* dc);
  int CellWidth(int side);
  void PaintQueues(CDC* dc);
  void DrawTitle(CDC* dc, int side);
  void DrawCells(CDC* dc, int side);
  void DrawDepth(CDC* dc, int side);
  void DrawCallout(CDC* dc, int x, int y, int left, int right, const CString& label, const CString& number);
  bool QuoteArrived();
  CVSContainer& BarOf(int side) { return side == kAsk || !m_vertical ? m_askBox : m_bidBox; }

  Side m_side[2];
  int m_vertical = 0;
  int m_showDepth = 1;
  bool m_waitQuote = false;
  int m_titleH = 21, m_infoH = 27, m_cellH = 22;
  CGoxTwoStateBtn m_arrange, m_depthBtn;
  CVSContainer m_askBox, m_bidBox;
  CGoxToolTip m_tip;
};
