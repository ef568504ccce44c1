// The rotation page of the tick pane's settings sheet (dialog 303): which sub-window kinds the
// pane's tabs rotate through, in which order, and which of them are chosen (checked). Kinds move
// between the catalogue (1202) and the rotation list (1203) with Add, Remove, Up and Down;
// Commit writes both lists. Kinds 38 and 39 are offered only while system pages may be edited,
// though a rotation that holds them keeps them. UI thread only.
#pragma once
#include <vector>

#include "clientlibs/goxUI/CGoxIconButton.h"
#include "clientlibs/goxUI/CGoxToolTip.h"
#include "miratholm/layout/settings/sheets/CModePropertySheet.h"
#include "platform/mfc/CButton.h"
#include "platform/mfc/CCheckListBox.h"
#include "platform/mfc/CListBox.h"

class CTickModeData;

constexpr UINT IDD_TICK_ROTATE_PAGE = 303;

class CTickRotatePage : public CModePropertyPage {
 public:
  CTickRotatePage();

  // Whether the user may edit the system pages (the application says; off until it does).
  static void SetSystemPagesEditable(BOOL editable);

  void ResetControls() override;
  BOOL Commit() override;
  // The catalogue, in the order the lists show it.
  std::vector<int> BuildKindCatalogue() const;
  void AddKind();
  void RemoveKind();
  void MoveKind(bool up);

  CButton m_btnAdd, m_btnRemove;
  CGoxIconButton m_btnUp, m_btnDown;
  CListBox m_lbAvailable;
  CCheckListBox m_lbRotation;

 protected:
  // The page under another resource number and caption (the same layout).
  CTickRotatePage(UINT nIDTemplate, UINT nIDCaption);
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override { CModePropertyPage::OnOK(); }
  afx_msg void OnPaint();
  afx_msg void OnAdd() { AddKind(); }
  afx_msg void OnRemove() { RemoveKind(); }
  afx_msg void OnUp() { MoveKind(true); }
  afx_msg void OnDown() { MoveKind(false); }
  afx_msg void OnAvailableSelChange();
  afx_msg void OnRotationSelChange();
  DECLARE_MESSAGE_MAP()

 private:
  CTickModeData* Data() const;
  void FillAvailableList();
  void DropChosenFromAvailable();
  void UpdateAddRemove();
  void UpdateButtons(int index);
  void Tell(UINT id);

  CGoxToolTip m_tip;
};
