// The program's toolbar: a bar of the command-bar toolkit that builds the groups of controls its
// group buttons stand for (the symbol-list chooser 5001, the symbol entry 5011, the pane-mode
// combo 5021 and the favourite groups 25341) when the bar is given such a button, keeps the
// arrow keys from walking its boxes, and shows the bar's context menu on a right click.
#pragma once

#include <memory>
#include <vector>

#include "miratholm/frame/SymbolSearch.h"
#include "miratholm/frame/ToolbarControls.h"
#include "platform/xtp/CXTPCommandBar.h"

class CFunctionMenus;
class CListComboPair;

class CGoxToolBar : public CXTPToolBar {
  DECLARE_DYNCREATE(CGoxToolBar)
 public:
  enum : UINT {
    kGroupSymbolLists = 5001,
    kSymbolListsLabel = 5002,
    kListCategoryCombo = 5003,
    kListCombo = 5004,
    kListButton = 5005,
    kGroupSymbolEntry = 5011,
    kSymbolEntryCaption = 5012,
    kSymbolCombo = 5013,
    kFirstSymbolButton = 5014,
    kLastSymbolButton = 5017,
    kGroupPaneMode = 5021,
    kPaneModeCaption = 5022,
    kPaneModeCombo = 5023,
    kGroupFavoriteGroups = 25341,
    kFavoriteGroupCombo = 25348,
    kFloatingSymbolBar = 7000,
    kDataNotice = WM_USER + 100,
  };
  CGoxToolBar();
  ~CGoxToolBar() override;

  // 0 icons only, 1 icon and caption, 2 text below the icons.
  int GetCaptionMode() const { return m_nCaptionMode; }
  void SetCaptionMode(int nMode);
  // The bar's buttons (0 begins a group), each asked of OnCreateControl first, so the group
  // buttons become their groups; the groups' placeholder buttons then go.
  BOOL LoadButtons(const std::vector<UINT>& ids);

  // A control the toolkit is about to make for the bar: a group button builds its group (once);
  // with caption mode 1 a plain button of the table shows icon and caption. TRUE when handled.
  virtual BOOL OnCreateControl(XTP_COMMANDBARS_CREATECONTROL* pRequest);
  // Removes the buttons the toolkit made for the built groups' heads.
  virtual void RemoveGroupPlaceholders();
  // Removes the built groups' controls; the groups are built again on the next request.
  virtual void RemoveGroupControls();
  int ProcessSpecialKey(XTPSpecialKey key) override;
  // The tool under the pointer; the toolkit's tool 9400 is none of the bar's tools (-1).
  INT_PTR OnToolHitTest(CPoint point, tagTOOLINFOA* pTI) const override;

  // The groups' controls as the bar holds them now (a saved arrangement laid over the bar makes
  // them anew); NULL when the bar has none.
  CSymbolComboBox* GetSymbolCombo() const { return FindById<CSymbolComboBox>(kSymbolCombo); }
  // The symbol combo's edit window; NULL without group 5011.
  CWnd* GetSymbolComboEdit() const;
  // The chooser of group 5001, while the bar still holds the combos it fills.
  CListComboPair* GetGroupSelector() const;
  CXTPControlComboBox* GetListCategoryCombo() const { return FindById<CXTPControlComboBox>(kListCategoryCombo); }
  CXTPControlComboBox* GetListCombo() const { return FindById<CXTPControlComboBox>(kListCombo); }
  CToolbarComboBox* GetPaneModeCombo() const { return FindById<CToolbarComboBox>(kPaneModeCombo); }
  // Refills the pane-mode combo; FALSE without group 5021.
  BOOL RefillPaneModeCombo();
  // The favourite groups' combo: its rows (each row's index as its data), a row's text (empty
  // for -1 or without the group), the chosen row.
  void FillBookmarkCategoryCombo(const std::vector<CString>& texts);
  CString GetBookmarkCategoryText(int nRow) const;
  int GetBookmarkCategorySel() const;
  void SetBookmarkCategorySel(int nRow);
  CTipComboBox* GetBookmarkCategoryCombo() const { return FindById<CTipComboBox>(kFavoriteGroupCombo); }
  BOOL IsGroupBuilt(UINT nHead) const;

  // The bar exists, has its window and floats.
  static BOOL IsFloatingToolBar(CXTPCommandBar* pBar);
  // The index of the favourites' first entry control (25311) on the bar; -1 without one.
  static int FindFavouritesControlIndex(CXTPCommandBar* pBar);
  // Re-creates the font as the bars' 9-point font in the font manager's system face; FALSE
  // without a font or when it cannot be made.
  static BOOL SetToolbarFont(CFont* pFont);

 protected:
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  afx_msg LRESULT OnDataNotice(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  BOOL BuildSymbolListsGroup();
  BOOL BuildSymbolEntryGroup();
  BOOL BuildPaneModeGroup();
  BOOL BuildFavoriteGroupsGroup();
  CXTPControl* GroupFirstControl(UINT nHead) const;
  template <class T>
  T* AddGroupControl(T* pControl, UINT nId);
  template <class T>
  T* FindById(UINT nId) const {
    for (int i = 0; i < GetControlCount(); ++i)
      if (GetControl(i)->GetID() == static_cast<int>(nId))
        if (auto* found = dynamic_cast<T*>(GetControl(i))) return found;
    return nullptr;
  }
  XTPButtonStyle GroupButtonStyle() const { return m_nCaptionMode == 1 ? xtpButtonIconAndCaption : xtpButtonAutomatic; }
  // The width of "國" in the bar's paint font.
  int WideCharWidth(CDC* pDC) const;

  std::vector<UINT> m_buttonIds;  // the ids the bar was asked to make
  int m_nCaptionMode = 0;
  std::unique_ptr<CListComboPair> m_pSelector;
  BOOL m_bListsBuilt = FALSE;
  BOOL m_bSymbolBuilt = FALSE;
  BOOL m_bPaneModeBuilt = FALSE;
  BOOL m_bBookmarkBuilt = FALSE;
};

// The symbol toolbar 7009: the page buttons 6001-6003, the symbol entry, the top menus
// 5031-5039 and the window, tools and trade menus. In the session's simple display mode (1) the
// page buttons and the trade menu 6260 are hidden; in any other mode, and without a running
// program, they show.
class VIdevUvadAzo : public CGoxToolBar {
  DECLARE_DYNCREATE(VIdevUvadAzo)
 public:
  void RemoveGroupPlaceholders() override;
  // Shows or hides the buttons the session's display mode decides on.
  void ApplyDisplayMode();
  // The display mode of the running program's session; 0 without one.
  static int SessionDisplayMode();
};

// The full-screen toolbar 6999: the top menus 5031-5039 and the window buttons (minimise,
// restore, close); a right click on it opens nothing. The window commands 6440-6442 that reach
// the bar itself go on to the frame, as its buttons' do.
class CFullScreenToolBar : public CGoxToolBar {
  DECLARE_DYNCREATE(CFullScreenToolBar)
 public:
  // The window buttons after the loaded ones.
  void RemoveGroupPlaceholders() override;

 protected:
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnWindowCommand(UINT nID);
  DECLARE_MESSAGE_MAP()
};

// The report desktop's toolbar 7001: the report pages' pop-up 6290 and a button for each report
// page of the match-report menu, in its order, then the font buttons 6105-6107 the match-report
// pane takes, the loaded buttons and, at the right end, the symbol box with its first button. A
// right click on it opens nothing.
class CMatchReportToolBar : public CGoxToolBar {
  DECLARE_DYNCREATE(CMatchReportToolBar)
 public:
  // The bar's own content after the groups' placeholders went; laid out again when the bar is
  // given its buttons anew, so nothing is there twice.
  void RemoveGroupPlaceholders() override;
  // Pop-up 6290 and the report buttons (6275-6280) of the report pages (CMainFrame::
  // GetMatchReportTypes whose strings are not empty) made again at the bar's front.
  BOOL RebuildReportButtons();

 protected:
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()
};

// The toolbar 7010 of the special desktops, which hide the menu bar: the frame's top menus as
// its pop-ups 7130-7139 on request. A right click on it opens nothing.
class CHtmlToolBar : public CGoxToolBar {
  DECLARE_DYNCREATE(CHtmlToolBar)
 public:
  static constexpr UINT kFirstTopMenu = 7130;
  static constexpr int kMaxTopMenus = 10;
  // The old pop-ups removed, then one pop-up for each of the first ten top menus of the
  // configuration, in their order, each named by its menu's title; FALSE without a
  // configuration or for a menu kind outside 0..2 (the kinds the desktops 4-6 ask for).
  BOOL ShowTopMenus(const CFunctionMenus& menus, int nMenuKind);
  // Removes pop-up 7130, then 7131 and so on, up to the first id the bar lacks.
  void RemoveTopMenus();

 protected:
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()
};
