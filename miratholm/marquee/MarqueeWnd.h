// The marquee strip: a child window that scrolls a strip of items to the left and repeats it end
// to end, the ticker that panes show in place of their lists (headlines, signals, big trades,
// fills). Subclasses supply the item class, the data and the click behaviour; this base does the
// pulse-driven scrolling, painting with wrap-around, hit codes, hover pause, dragging, cursors,
// tool tips and context menus.
//
// Hit codes name an item part: group * 10000 + item index * 10 + part (part 1 the item's main
// text); 0 is nothing. Colours come from the window's colour scheme: 20 background, 21 text.
//
// Everything runs on the UI thread except the pulse: a timer thread that only posts WM_USER+3
// every 20 ms; the window drains further queued pulses before running one tick, so a busy UI thread
// never makes the strip jump.
#pragma once
#include <functional>
#include <vector>

#include "miratholm/marquee/TimerThread.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/CWnd.h"

class CDC;
class CFont;
class CFontRef;
class CColorScheme;
class CMarqueeWnd;

inline constexpr UINT kMsgMarqueePulse = WM_USER + 3;
inline constexpr int kMarqueeGroups = 9;

// What a marquee's placeholder tells while it has nothing to show: TRUE, with the local time as
// "y/m/d hh:mm:ss", when the quote side is up and the user logged in; FALSE (the time empty)
// otherwise.
BOOL GetMarqueeWaitingTime(CString* pTime);
// A string resource; empty when the table lacks it.
CString LoadMarqueeString(UINT nID);

// The speed: an index 0..6 into the steps table (pixels per step 4, 1, 1, 2, 1, 1, 1, one step a
// pulse) and a font size 8..28 above 12 of which the step grows in proportion.
class CMarqueeSpeed {
 public:
  // The previous index; -1, leaving the speed as it is, outside 0..6.
  int SetSpeed(int nIndex);
  int GetSpeed() const { return m_nIndex; }
  // 8..28 only; other sizes are ignored.
  void SetSize(int nSize);
  int GetSize() const { return m_nSize; }
  int GetStep() const;
  int GetPeriod() const;
  void CopyFrom(const CMarqueeSpeed& other) {
    m_nIndex = other.m_nIndex;
    m_nSize = other.m_nSize;
  }

 private:
  int m_nIndex = 3;
  int m_nSize = 12;
};

// The base item: a text in one rectangle (relative to the item's origin).
class CMarqueeItem {
 public:
  CMarqueeItem() = default;
  virtual ~CMarqueeItem() = default;
  CMarqueeItem(const CMarqueeItem&) = delete;
  CMarqueeItem& operator=(const CMarqueeItem&) = delete;

  virtual void Draw(CDC* pDC, CColorScheme* pScheme, const RECT& clip, int x, int y, int nHoverPart, CFont* pFont0,
                    CFont* pFont1);
  virtual void Measure(CDC* pDC, CFontRef* pFont0, CFontRef* pFont1);
  // The part at a point relative to the item's origin; 0 for none.
  virtual int HitTest(int x, int y) const;
  // The room the item takes in the strip, its gap included.
  virtual int GetWidth() const;
  virtual void GetPartRect(RECT* pRect, int nPart) const;
  virtual int GetTextWidth() const;
  // The tool-tip text of a part.
  virtual CString GetToolTipText(int nPart) const;
  // Delivers GetToolTipText into the request (narrow or wide, at most 80 characters).
  virtual BOOL OnToolTipText(NMHDR* pNMHDR, LRESULT* pResult, int nPart);
  virtual void CopyFrom(const CMarqueeItem* pOther);
  virtual int GetGap() const { return 10; }
  // The item's own menu (menu resource 9001); the strip stands still while it is open.
  virtual void OnContextMenu(CMarqueeWnd* pMarquee, int x, int y);

  CString m_strText = "test";
  CRect m_rect;
};

class CMarqueeWnd : public CWnd {
 public:
  CMarqueeWnd();
  ~CMarqueeWnd() override;

  // A child window (0, 0, 1, 1) with its pulse started; FALSE when either cannot be made.
  BOOL Create(CWnd* pParent, UINT nID);
  void SetRunning(int nRunning) { m_nRunning = nRunning; }
  int IsRunning() const { return m_nRunning; }
  // 1 suspends the pulse, 0 resumes it.
  void Pause(int nPause);
  BOOL IsPaused() const { return m_bPaused; }
  int SetBusy(int nBusy) {
    const int old = m_bBusy;
    m_bBusy = nBusy;
    return old;
  }
  int IsBusy() const { return m_bBusy; }
  // Empties every group; the strip enters again from the right edge.
  void Reset();
  // Paints background and strip into another DC (printing, snapshots).
  void Render(CDC* pTarget);
  int HitTest(int x, int y) const;
  int GetStripWidth() const;
  int GetScrollPos() const { return m_nScroll; }
  void SetScrollPos(int nPos) { m_nScroll = nPos; }
  int GetHoverCode() const { return m_nHover; }
  BOOL IsLoaded() const { return m_bLoaded; }
  CMarqueeSpeed& GetSpeed() { return m_speed; }
  const std::vector<CMarqueeItem*>& GetItems(int nGroup) const { return m_groups[nGroup]; }
  int GetGroupWidth(int nGroup) const { return m_widths[nGroup]; }
  // One pulse's work (also what WM_TIMER does).
  void Tick();

  // ---- What subclasses change ----
  virtual void Refresh();
  virtual void CopyItems(int nDst, int nSrc);
  virtual void ClearItems(int nGroup);
  virtual BOOL CreateItems(int nGroup, int nCount);
  virtual BOOL LoadItems(int nGroup);
  virtual void MeasureGroup(int nGroup);
  virtual void OnBackgroundContextMenu(CWnd* pParent, int x, int y) {}
  virtual CFont* GetFont(int nStyle) { return nullptr; }
  virtual CFontRef* GetFontRef(int nStyle) { return nullptr; }
  virtual HCURSOR LoadCursor(UINT nID) { return nullptr; }
  virtual void DrawStrip(CDC* pDC, const RECT& clip, int x);
  virtual void DrawBackground(CDC* pDC);
  virtual void TrimScrolledItems(int nGroup);
  virtual void AppendItems(int nGroup);
  // A new item of the marquee's own class.
  virtual CMarqueeItem* NewItem() { return new CMarqueeItem; }

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  INT_PTR OnToolHitTest(CPoint point, tagTOOLINFOA* pTI) const override;

 protected:
  afx_msg LRESULT OnPulse(WPARAM wParam, LPARAM lParam);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnMouseLeave();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnCancelMode();
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
  afx_msg void OnDestroy();
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  DECLARE_MESSAGE_MAP()

  // The colour scheme of the window's frame; NULL without one.
  CColorScheme* GetScheme() const;
  int GetTopMargin() const;
  // Scrolls the pixels from the old to the new position and repaints the uncovered strip.
  void ScrollView(int nOld, int nNew);
  void Load();
  void DragTo(int x);
  // The item a hit code names; NULL when it names none (any more).
  CMarqueeItem* ItemOfCode(int nCode) const;
  // Where the item of a hit code starts in the strip (before scrolling).
  int ItemOffset(int nCode) const;
  void PaintTiles(CDC* pDC, const CRect& rcPaint);

  std::vector<CMarqueeItem*> m_groups[kMarqueeGroups];
  int m_widths[kMarqueeGroups] = {};
  CMarqueeSpeed m_speed;
  CTimerThread m_pulse;
  int m_nGroupCount = 0;
  int m_nScroll = 0;
  int m_nHover = 0;
  int m_nPressed = 0;
  BOOL m_bDragging = FALSE;
  int m_bBusy = 0;
  HCURSOR m_hHand = nullptr;
  HCURSOR m_hBackground = nullptr;
  int m_nAnchorX = 0;
  int m_nAnchorY = 0;
  BOOL m_bLoaded = FALSE;
  int m_nRunning = 0;
  BOOL m_bPaused = FALSE;
  int m_nPulseCount = 0;
  BOOL m_bTrackingLeave = FALSE;
};

// A marquee of a pane: the pane's fonts (style 0 the text face, 1 the digit face; not owned),
// its speed setting, its menu, a background of scheme colour 20, and every group measured again
// when the window is sized.
class CPaneMarqueeWnd : public CMarqueeWnd {
 public:
  using MenuHandler = std::function<void(CWnd* pParent, int x, int y)>;

  // The pane's marquee menu for the background (the speed commands), shown while the strip
  // stands still.
  void SetMenuHandler(MenuHandler h) { m_onMenu = std::move(h); }
  void OnBackgroundContextMenu(CWnd* pParent, int x, int y) override;
  void SetFonts(CFontRef* pText, CFontRef* pDigits) {
    m_pFontRef[0] = pText;
    m_pFontRef[1] = pDigits;
  }
  // The pane's speed setting (1, 2 or 3) as the speed index 0, 3 or 6; other values change nothing.
  void ApplySpeedSetting(int nSetting);
  // Every group measured again (after the pane's fonts changed), then repainted.
  void Remeasure();
  CFont* GetFont(int nStyle) override;
  CFontRef* GetFontRef(int nStyle) override;
  // The hand and background cursors from the resource module that holds them.
  HCURSOR LoadCursor(UINT nID) override;
  void DrawBackground(CDC* pDC) override;

 protected:
  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()

  // The group emptied and started again from one item (taken over); TRUE.
  BOOL StartGroup(int nGroup, CMarqueeItem* pFirst);
  // The item whose part nPart lies under a client point, or nullptr.
  CMarqueeItem* ItemAtPart(CPoint point, int nPart) const;

  CFontRef* m_pFontRef[2] = {};
  MenuHandler m_onMenu;
};
