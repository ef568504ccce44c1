// The settings sheet of the bar pane (pane mode 2): a working copy of the pane's settings and one
// page (dialog 304) that moves items from the fixed catalogue, one category at a time, into the
// ordered check list of the items the pane shows (checked: marked), with the title line and the
// fonts. OK needs at least one chosen and one checked item. UI thread only.
#pragma once
#include <vector>

#include "clientlibs/goxUI/CGoxIconButton.h"
#include "clientlibs/goxUI/CGoxToolTip.h"
#include "miratholm/common/style/CFontSizeComboBox.h"
#include "miratholm/layout/settings/bar/CBarModeData.h"
#include "miratholm/layout/settings/sheets/ModeSheetKit.h"
#include "platform/mfc/CButton.h"
#include "platform/mfc/CCheckListBox.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CListBox.h"

constexpr UINT IDD_BAR_ITEMS_PAGE = 304;

// The catalogue's categories: each a run of ids [first, end) with consecutive label strings from
// label; their names are strings kBarCategoryNames + index.
struct BarCategory {
  UINT first, end, label;
};
constexpr UINT kBarCategoryNames = 43141;
inline constexpr BarCategory kBarCatalogue[] = {{1, 14, 43001},   {101, 114, 43021}, {201, 212, 43041},
                                                {301, 310, 43061}, {401, 410, 43081}, {601, 606, 43121}};

// The label string of a catalogue item id; 0 for an id outside the catalogue.
UINT BarItemLabel(UINT id);

// What the bar pages of the settings sheet and the settings wizard share about their two lists.
std::vector<UINT> BarIdVector(const CUIntArray& ids);
// The bars of ids the catalogue names into chosen, the last one selected, those of marked checked.
void ListChosenBars(CCheckListBox& chosen, const std::vector<UINT>& ids, const std::vector<UINT>& marked);
// Add is off, the focus on Remove, while the selected available bar is chosen already.
void FollowAvailableBar(CListBox& available, CListBox& chosen, CButton& add, CButton& remove);
// The available bar at, named name, checked and selected below the selected chosen bar (at
// whenNone without a selection); its place in chosen.
int InsertChosenBar(CListBox& available, CCheckListBox& chosen, int at, const CString& name, int whenNone);
// The chosen bars out of available; the first available and, without a selection, the first
// chosen bar selected.
void TakeChosenFromAvailable(CListBox& available, CListBox& chosen);

class CBarItemsPage : public CModePropertyPage {
 public:
  CBarItemsPage();
  void ResetControls() override;
  // FALSE, after a message, with no chosen or no checked item.
  BOOL Commit() override;

  void AddItem();
  void RemoveItem();
  void MoveItem(bool up);

  CButton m_btnAdd, m_btnRemove, m_chkShowTitle;
  CGoxIconButton m_btnUp, m_btnDown;
  CListBox m_lbAvailable;
  CCheckListBox m_lbChosen;
  CComboBox m_cbCategory, m_cbTextFace, m_cbDigitFace;
  CFontSizeComboBox m_cbFontSize;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnApply() override { return Commit(); }
  afx_msg void OnPaint();
  afx_msg void OnCategoryChanged();
  afx_msg void OnAvailableSelChanged();
  afx_msg void OnChosenSelChanged();
  afx_msg void OnAdd() { AddItem(); }
  afx_msg void OnRemove() { RemoveItem(); }
  afx_msg void OnUp() { MoveItem(true); }
  afx_msg void OnDown() { MoveItem(false); }
  DECLARE_MESSAGE_MAP()

 private:
  CBarModeData* Data() const;
  void FillAvailable(int category);
  void SyncAvailable();
  void UpdateAddRemove();
  void UpdateMoveButtons(int index);
  void Tell(UINT id);

  CGoxToolTip m_tip;
};

// Restore-defaults and save-as-default exchange the settings with mode 2's default (the
// assignment), never the shared flag words.
class CBarModePropertySheet : public TModePropertySheet<CBarModeData> {
 public:
  static constexpr const char* kKind = "262B7523-E397-4573-9811-B45578A90449";

  explicit CBarModePropertySheet(CWnd* pPane);

  CBarItemsPage m_pageItems;

 protected:
  void Copy(CBarModeData& to, const CBarModeData& from) override { to = from; }
};
