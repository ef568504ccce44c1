// The pop-up control: a small notice window (a toast) made of items (frames, texts, icons,
// buttons and links at fixed places), shown at a corner of the screen, closed by the user or
// after a delay. The parent hears of it through XTPWM_POPUPCONTROL_NOTIFY: XTP_PCN_ITEMCLICK with
// the clicked item (one with an id, a button or a link), XTP_PCN_STATECHANGED with the pop-up
// when its state changes (closed: the parent may delete it).
#pragma once

#include <vector>

#include "platform/mfc/afxwin.h"

#define XTPWM_POPUPCONTROL_NOTIFY 10061
#define XTP_PCN_ITEMCLICK 1
#define XTP_PCN_STATECHANGED 2

enum XTPPopupState { xtpPopupStateClosed = 0, xtpPopupStateExpanding = 1, xtpPopupStateShow = 2, xtpPopupStateCollapsing = 3 };
enum XTPPopupAnimation { xtpPopupAnimationNone = 0, xtpPopupAnimationFade = 1, xtpPopupAnimationSlide = 2, xtpPopupAnimationUnfold = 3 };

class CXTPPopupControl;

class CXTPPopupItem : public CCmdTarget {
 public:
  CXTPPopupItem(LPRECT rcItem = nullptr, LPCTSTR lpszCaption = nullptr, COLORREF clrBackground = (COLORREF)-1,
                COLORREF clrBorder = (COLORREF)-1);
  ~CXTPPopupItem() override;

  CRect GetRect() const { return m_rcItem; }
  void SetRect(const CRect& rc) { m_rcItem = rc; }
  CString GetCaption() const { return m_strCaption; }
  void SetCaption(LPCTSTR lpszCaption) { m_strCaption = lpszCaption ? lpszCaption : ""; }
  int GetID() const { return m_nID; }
  void SetID(int nID) { m_nID = nID; }
  void SetTextColor(COLORREF clr) { m_clrText = clr; }
  COLORREF GetTextColor() const { return m_clrText; }
  void SetBackgroundColor(COLORREF clr) { m_clrBackground = clr; }
  void SetBorderColor(COLORREF clr) { m_clrBorder = clr; }
  // DT_ flags of the caption (DT_WORDBREAK wraps it).
  void SetTextAlignment(UINT nAlign) { m_nAlign = nAlign; }
  UINT GetTextAlignment() const { return m_nAlign; }
  void SetBold(BOOL bBold) { m_bBold = bBold; }
  // The item's font (the caller's; it must outlive the item).
  void SetTextFont(CFont* pFont) { m_pFont = pFont; }
  CFont* GetTextFont() const { return m_pFont; }
  void SetHyperLink(BOOL bHyperLink = TRUE) { m_bHyperLink = bHyperLink; }
  BOOL IsHyperLink() const { return m_bHyperLink; }
  void SetButton(BOOL bButton = TRUE) { m_bButton = bButton; }
  BOOL IsButton() const { return m_bButton; }
  // An icon of the caller's, drawn at the item's top-left.
  void SetIcon(HICON hIcon) { m_hIcon = hIcon; }
  HICON GetIcon() const { return m_hIcon; }
  // With a transparent colour the icon's pixels of that colour are left out as well (its mask
  // still applies); (COLORREF)-1: none.
  void SetIcon(HICON hIcon, COLORREF clrTransparent) {
    m_hIcon = hIcon;
    m_clrIconTransparent = clrTransparent;
  }
  COLORREF GetIconTransparentColor() const { return m_clrIconTransparent; }
  // Grows or shrinks the item's height to its word-wrapped caption.
  void CalculateHeight();
  BOOL IsClickable() const { return m_bButton || m_bHyperLink || m_nID != 0; }
  CXTPPopupControl* GetPopupControl() const { return m_pControl; }

  virtual void Draw(CDC* pDC, BOOL bHot, BOOL bPressed);

 private:
  friend class CXTPPopupControl;
  CXTPPopupControl* m_pControl = nullptr;
  CRect m_rcItem;
  CString m_strCaption;
  COLORREF m_clrBackground, m_clrBorder;
  COLORREF m_clrText = RGB(0, 0, 0);
  UINT m_nAlign = DT_LEFT | DT_SINGLELINE | DT_VCENTER;
  BOOL m_bBold = FALSE;
  CFont* m_pFont = nullptr;
  BOOL m_bHyperLink = FALSE;
  BOOL m_bButton = FALSE;
  HICON m_hIcon = nullptr;
  COLORREF m_clrIconTransparent = (COLORREF)-1;
  int m_nID = 0;
};

// The pop-ups' painter: the fonts and colours items fall back to.
class CXTPPopupPaintManager : public CCmdTarget {
 public:
  CXTPPopupPaintManager();
  virtual void RefreshMetrics();
  virtual void DrawBackground(CDC* pDC, CXTPPopupControl* pControl, CRect rcClient);
  CFont m_fntText;
  CFont m_fntTextBold;
  CFont m_fntTextUnderline;
  COLORREF m_clrBackground;
  COLORREF m_clrFrame;
  COLORREF m_clrText;
  COLORREF m_clrHyperlink;
  COLORREF m_clrButtonSelected;
  COLORREF m_clrButtonPressed;
};

class CXTPPopupControl : public CWnd {
 public:
  CXTPPopupControl();
  ~CXTPPopupControl() override;

  CXTPPopupItem* AddItem(CXTPPopupItem* pItem);
  void RemoveAllItems();
  int GetItemCount() const { return static_cast<int>(m_items.size()); }
  CXTPPopupItem* GetItem(int n) const { return m_items[static_cast<size_t>(n)]; }
  CXTPPopupItem* HitTest(CPoint pt) const;

  void SetPopupSize(CSize sz) { m_szPopup = sz; }
  CSize GetPopupSize() const { return m_szPopup; }
  // The screen point of the pop-up's bottom-right corner.
  void SetPopupPos(CPoint pt) { m_ptPopup = pt; }
  CPoint GetPopupPos() const { return m_ptPopup; }
  // Takes the paint manager over (NULL: the default one).
  void SetTheme(CXTPPopupPaintManager* pPaintManager);
  CXTPPopupPaintManager* GetPaintManager() const { return m_pPaintManager; }
  void SetPopupAnimation(XTPPopupAnimation animation) { m_animation = animation; }
  void SetAnimateDelay(int nMilliseconds) { m_nAnimateDelay = nMilliseconds; }
  // Closes on its own after the delay (0 or less: stays until closed).
  void SetShowDelay(int nMilliseconds) { m_nShowDelay = nMilliseconds; }
  int GetShowDelay() const { return m_nShowDelay; }
  void SetTransparency(BYTE bTransp) { m_nTransparency = bTransp; }
  BYTE GetTransparency() const { return m_nTransparency; }
  void AllowMove(BOOL bAllowMove) { m_bAllowMove = bAllowMove; }

  // Shows the pop-up (a top-level window owned by pParent, which gets the notifications).
  virtual BOOL Show(CWnd* pParent);
  virtual void Close();
  XTPPopupState GetPopupState() const { return m_popupState; }
  void SetPopupState(XTPPopupState state) { m_popupState = state; }
  // Makes the window follow the state and tells the parent of it.
  virtual void UpdateState(BOOL bInit);

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg LRESULT OnPrintClientMsg(WPARAM wParam, LPARAM lParam);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  void PostNcDestroy() override {}
  DECLARE_MESSAGE_MAP()
  void Draw(CDC* pDC);
  void Notify(UINT nCode, LPARAM lParam);

  std::vector<CXTPPopupItem*> m_items;
  CXTPPopupPaintManager* m_pPaintManager;
  HWND m_hWndParent = nullptr;
  CSize m_szPopup = CSize(170, 130);
  CPoint m_ptPopup = CPoint(-1, -1);
  XTPPopupAnimation m_animation = xtpPopupAnimationNone;
  int m_nAnimateDelay = 500;
  int m_nShowDelay = 5000;
  BYTE m_nTransparency = 255;
  BOOL m_bAllowMove = FALSE;
  XTPPopupState m_popupState = xtpPopupStateClosed;
  CXTPPopupItem* m_pHot = nullptr;
  CXTPPopupItem* m_pPressed = nullptr;
  BOOL m_bMoving = FALSE;
  CPoint m_ptMoveFrom;
};
