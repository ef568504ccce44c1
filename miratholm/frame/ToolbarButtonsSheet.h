// The toolbar buttons sheet: the modal sheet in which the user picks the buttons of the main
// frame's two custom toolbars (6997 and 6998), one page each, and how each bar shows them (icons,
// icon and caption, text below the icons). A page moves buttons between the available list and
// the bar's list, orders the bar's list, and takes separators any number of times.
//
// UI thread only.
#pragma once
#include <vector>

#include "clientlibs/goxUI/CGoxIconButton.h"
#include "platform/mfc/CButton.h"
#include "platform/mfc/CListBox.h"
#include "platform/mfc/CPropertyPage.h"
#include "platform/mfc/CPropertySheet.h"

enum : UINT {
  kIdCustomToolBar1 = 6997,
  kIdCustomToolBar2 = 6998,
  kCmdCustomizeToolBars = 6220,
  kIdSeparatorRow = 333,  // the separator's pseudo id in the lists
};

// The buttons custom toolbars may hold: 0 (the separator) and the plain buttons and group heads
// of the toolbar button table, in table order.
const std::vector<UINT>& GetAvailableButtonList();
// The kind of a command id in the toolbar button table: 1 plain button, 2 group head, 3 group
// member; 0 for an id the table does not have.
int FindToolButtonKind(UINT nId);

// One row per command id (item data), the separator shown as 333.
class CToolbarButtonList : public CListBox {
 public:
  // The row text of an id: the second part of its resource string ("description\ntip"), string
  // 36072 for the separator; the id itself when the string is missing, so no row is blank.
  static CString RowText(UINT nId);
  int AddId(UINT nId);
  int InsertId(int nRow, UINT nId);
  BOOL DeleteRow(int nRow);
  BOOL MoveUp(int nRow);
  BOOL MoveDown(int nRow);
  UINT GetId(int nRow) const;
  std::vector<UINT> GetIds() const;
};

class CToolbarButtonsPage : public CPropertyPage {
 public:
  enum { IDD = 332 };
  enum : UINT {
    kIdAdd = 1101,
    kIdRemove = 1102,
    kIdUp = 1103,
    kIdDown = 1104,
    kIdFirstCaptionMode = 1161,
    kIdAvailable = 1202,
    kIdChosen = 1203,
  };

  CToolbarButtonsPage();
  void SetMasterList(const std::vector<UINT>* pMaster) { m_pMaster = pMaster; }

  // The bar's buttons (0 a separator) and caption mode (0 icons, 1 icon and caption, 2 text
  // below); read back after OK.
  std::vector<UINT> m_ids;
  int m_nCaptionMode = 0;

  CToolbarButtonList& GetAvailableList() { return m_available; }
  CToolbarButtonList& GetChosenList() { return m_chosen; }

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;

 protected:
  afx_msg void OnAdd();
  afx_msg void OnRemove();
  afx_msg void OnUp();
  afx_msg void OnDown();
  afx_msg void OnSelChange();
  DECLARE_MESSAGE_MAP()

  void EnableButtons();
  // Where an id returns to the available list: before the first row at or after its place in the
  // master list; -1 (appended) when none; -2 when the id is not in the master list.
  int ReturnRow(UINT nId) const;

  const std::vector<UINT>* m_pMaster = nullptr;
  CToolbarButtonList m_available;
  CToolbarButtonList m_chosen;
  CGoxIconButton m_up, m_down;
};

class CToolbarButtonsSheet : public CPropertySheet {
 public:
  CToolbarButtonsSheet(CWnd* pParent, const std::vector<UINT>* pMaster);
  CToolbarButtonsPage& GetBarPage(int nIndex) { return m_pages[nIndex]; }
  BOOL OnInitDialog() override;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  const std::vector<UINT>* m_pMaster;
  CToolbarButtonsPage m_pages[2];
  CButton m_pageKeys[2];
};

// Ids never offered in the available list (a bar may still hold them).
BOOL IsButtonOffered(UINT nId);
