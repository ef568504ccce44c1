// CTabBarWnd: the owner-drawn tab strip of page layouts, in two kinds with one implementation:
// horizontal (the strip of a pane frame, one tab per pane tab) and vertical (the page tab bar at
// the left edge of a page view, one tab per page, one character per line). Tabs are painted from
// the sprite sheets of the colour style (bitmaps 9302-9325), cut and scrolled when they do not
// fit; a menu button opens a popup of every tab and the owner's commands. The bar keeps no
// document data: it tells its owner what the user picked by messages.
//
// CRenameDlg: the small dialog that renames a page or a pane tab; the page view checks the name.
//
// UI thread only.
#pragma once
#include <vector>

#include "platform/mfc/CDialog.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/CWnd.h"

class CColorScheme;
class CDC;
class CMenu;

// Messages to the owner (the owner window, else the parent).
constexpr UINT WM_TABBAR_SELECT = 1628;       // horizontal kind: wParam the chosen tab
constexpr UINT WM_TABBAR_PAGE_SELECT = 1629;  // vertical kind: wParam the chosen tab
constexpr UINT WM_TABBAR_CLOSE = 1630;        // the active tab's close button: wParam the tab
constexpr UINT WM_TABBAR_MENU = 1632;         // posted before the popup opens

// What the owner adds to the popup of the menu button.
class ITabBarMenuSource {
 public:
  virtual ~ITabBarMenuSource() = default;
  // Appends the owner's commands (each with the id the menu's item count has at that moment);
  // *tabsEnabled FALSE greys the tab items.
  virtual void AddTabBarCommands(CMenu* menu, BOOL* tabsEnabled) = 0;
};

class CTabBarWnd : public CWnd {
 public:
  enum : BYTE { kVertical = 0, kHorizontal = 1 };

  struct Item {
    CString name;
    CString shown;
    int width = 0;
    int height = 0;
    int drawnWidth = 0;
    int drawnHeight = 0;
  };

  explicit CTabBarWnd(BYTE kind);
  ~CTabBarWnd() override;

  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  // Before position index (appended when negative); the first tab becomes current.
  BOOL AddItem(int index, const CString& name);
  BOOL RemoveItem(int index);
  void RemoveAllItems();
  void SetItemText(const CString& name, int index);
  BOOL GetItemText(int index, CString& name) const;
  int GetItemCount() const { return static_cast<int>(m_items.size()); }
  void SetStripText(const CString& text);
  // The text shown in the empty part of the strip (the symbol of a pane frame whose tabs share
  // one); empty for none.
  void SetCaptionText(const CString& text);
  const CString& GetCaptionText() const { return m_caption; }
  void SetFont(CFont* font, BOOL redraw);
  void SetColors(CColorScheme* scheme);
  // FALSE outside the list; with notify the owner's answer to 1628 / 1629.
  BOOL SelectItem(int index, BOOL notify);
  int GetCurSel() const { return m_current; }
  void SetShowMenuButton(BOOL show) { m_showMenuButton = show ? 1 : 0; }
  void SetShowCloseButton(BOOL show) { m_showCloseButton = show ? 1 : 0; }
  void Layout();
  void Draw(CDC* dc);
  // Draws the bar at its client origin into a print DC, scaled.
  void Print(CDC* dc, int scale);
  // The tab under the point (client coordinates) and its rectangle; with click the buttons act
  // (menu, previous, next, close). -1 off every tab.
  int HitTest(POINT pt, RECT* rect, BOOL click);

  BYTE GetKind() const { return m_kind; }
  int GetFirstVisible() const { return m_first; }
  int GetVisibleCount() const { return m_visible; }
  int GetScrollFlags() const { return m_scrollFlags; }
  const Item* GetItem(int index) const;
  // The popup of the menu button (tabs 1..count, a separator, the owner's commands); the
  // chosen id, 0 when none. Tests and the keyboard reach it without the button.
  void FillPopup(CMenu* menu);
  // Over a tab: the tab's rectangle and the id tab * 10000 + x, with text on request.
  INT_PTR OnToolHitTest(CPoint point, tagTOOLINFOA* pTI) const override;
  // The text of a tool id: the tab's full name, at most 79 characters.
  CString GetToolText(UINT_PTR id) const;

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* dc) { return TRUE; }
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  DECLARE_MESSAGE_MAP()

 private:
  struct Geometry {
    RECT menu{}, prev{}, next{}, trailing{};
    BOOL hasMenu = FALSE, hasPrev = FALSE, hasNext = FALSE, hasTrailing = FALSE;
    struct Tab {
      int index;
      RECT sep;
      RECT body;
    };
    std::vector<Tab> tabs;
    RECT fill{};
  };
  BOOL IsHorizontal() const { return m_kind == kHorizontal; }
  int SeparatorSize() const { return IsHorizontal() ? 10 : 16; }
  void ComputeShownTexts();
  Geometry BuildGeometry() const;
  RECT CloseRect(const RECT& body) const;
  void DrawSprite(CDC* dc, int sheet, int srcPos, int srcLen, const RECT& dst, COLORREF fallback) const;
  void OpenPopup(POINT screenPt);
  LRESULT Notify(UINT msg, WPARAM wParam);

  BYTE m_kind;
  std::vector<Item> m_items;
  int m_current = -1;
  int m_first = 0;
  int m_visible = 0;
  int m_buttonWidth = 0;
  int m_buttonHeight = 0;
  BYTE m_showMenuButton = 1;
  BYTE m_showCloseButton = 0;
  BYTE m_scrollFlags = 0;
  CString m_stripText;
  CString m_caption;
  CFont m_font;
  COLORREF m_fillColor = 0;
  COLORREF m_activeText;
  COLORREF m_activeBack;
  COLORREF m_inactiveText;
  COLORREF m_inactiveBack;
  int m_style = 0;
};

class CRenameDlg : public CDialog {
 public:
  // target: the CPaneFrame whose active tab, or the CPageViewWnd whose page, is renamed.
  CRenameDlg(const CString& name, CWnd* target, CWnd* parent);
  // The name taken, trimmed at both ends.
  CString GetName() const { return m_name; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  CString m_name;
  CWnd* m_target;
};
