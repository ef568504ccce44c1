// CBMCategoryOrderDlg: the categories in a list, moved up and down; OK writes the whole file in
// the new order, Cancel keeps the old one. The model is read when the dialog is made.
//
// UI thread only.
#pragma once
#include "miratholm/bookmark/BookmarkFile.h"
#include "platform/mfc/CButton.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/CListBox.h"

constexpr UINT kBookmarkOrderDialog = 25346;

class CBMCategoryOrderDlg : public CDialog {
 public:
  enum { kUp = 1101, kDown = 1102, kList = 1202 };

  explicit CBMCategoryOrderDlg(CWnd* pParent);
  void MoveUp();
  void MoveDown();
  CListBox& GetList() { return m_list; }
  const CBMCategoryArray& GetModel() const { return m_categories; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  void Fill(int nSelect);
  void Move(int nBy);
  void UpdateButtons();

  CButton m_up, m_down;
  CListBox m_list;
  CBMCategoryArray m_categories;
};
