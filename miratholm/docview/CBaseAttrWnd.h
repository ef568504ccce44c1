// CBaseAttrWnd: the one-line strip above a symbol's fundamentals: the symbol's name, the time of
// its last trade and five quote fields with their labels (price, change, change ratio, volume,
// total volume), painted from the stock key of the hosting view. The name is a hot spot: the
// mouse underlines it, a click starts symbol entry with it and a right click opens the main
// frame's menu of the symbol with "add to list" (6118, the hosting view's). UI thread only.
#pragma once
#include <array>

#include "platform/mfc/CWnd.h"

class CDC;
class CMenu;
class CFontRef;
class CStockKey;

class CBaseAttrWnd : public CWnd {
 public:
  static constexpr int kItems = 12;

  CBaseAttrWnd() = default;
  ~CBaseAttrWnd() override = default;

  // The hosting view hands the key and the text font it owns.
  void SetSource(CStockKey* key, CFontRef* font);
  // The font the quote values are drawn in (NULL: the text font); the line is still measured in
  // the text font.
  void SetDigitFont(CFontRef* font);
  CFontRef* GetTextFont() const { return m_pFont; }
  CFontRef* GetDigitFont() const { return m_pDigitFont; }
  CStockKey* GetStockKey() const { return m_pKey; }
  // The twelve texts of the line: name, field 47, then label and value pairs.
  std::array<CString, kItems> ItemTexts() const;
  // The twelve rectangles of the line measured in the text font.
  std::array<RECT, kItems> CalcItemRects(CDC* dc) const;
  void Draw(CDC* dc);
  // The line's picture for printing (at the DC's origin; the DC's mapping scales it).
  void PrintTo(CDC* dc, int scale);
  static constexpr UINT kCmdAddToList = 6118;
  // The menu a right click at the client point opens: the frame's symbol menu and 6118; FALSE
  // off the name, without a key or without the frame's menu.
  BOOL BuildNameMenu(CPoint client, CMenu& menu);
  BOOL IsHovered() const { return m_bHover; }

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg LRESULT OnMouseLeave(WPARAM, LPARAM);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnContextMenu(CWnd* wnd, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  RECT NameRect();

  CStockKey* m_pKey = nullptr;
  CFontRef* m_pFont = nullptr;
  CFontRef* m_pDigitFont = nullptr;
  BOOL m_bHover = FALSE;
};
