// CSourceCheckListDlg: a small modal dialog (template 26080) of texts with check boxes that
// answers which of them the user ticked; the alert grid lets the user choose its trigger sources
// with it. An item of state -1 is shown disabled and never returned; OK closes the dialog only
// while at least one item is ticked, otherwise the owner's no-selection handler runs (a message)
// and the dialog stays open. The owner makes it on the stack, fills it, runs it with goxDoModal
// and reads the ticked items after IDOK. UI thread only.
#pragma once
#include <functional>
#include <utility>
#include <vector>

#include "platform/mfc/CCheckListBox.h"
#include "platform/mfc/CDialog.h"

class CSourceCheckListDlg : public CDialog {
 public:
  enum { IDD = 26080, kIdList = 1202 };
  using Item = std::pair<CString, int>;  // the text and its state: -1 disabled, 0 not ticked, 1 ticked

  explicit CSourceCheckListDlg(CWnd* pParent);

  void SetItems(const std::vector<Item>& items) { m_items = items; }
  void SetNoSelectionHandler(std::function<bool()> handler) { m_fnNoSelection = std::move(handler); }
  // Every item not disabled, in order, with whether it is ticked.
  void GetCheckedItems(std::vector<std::pair<CString, bool>>& out) const;
  CCheckListBox& GetList() { return m_list; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnCheckChange();
  DECLARE_MESSAGE_MAP()

 private:
  CCheckListBox m_list;
  std::function<bool()> m_fnNoSelection;
  std::vector<Item> m_items;
};
