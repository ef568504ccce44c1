// CPageNoDlg: the user's page numbers 500..999 in a resizable list, with buttons that give the
// selected number a page, clear the selected numbers and open the printable table. OK saves
// PageNo.xml when something changed and tells the login server; Cancel keeps the changes in
// memory. The dialog's last size is kept for the life of the process.
//
// UI thread only.
#pragma once
#include <functional>

#include "clientlibs/goxUI/CGoxIconButton.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/CListCtrl.h"

class CPageNoMap;

constexpr UINT kPageNoDialog = 206;

class CPageNoDlg : public CDialog {
 public:
  enum { kList = 1202, kAssign = 1101, kClear = 1102, kTable = 1103 };
  // Chooses the page file a number gets (the open-page dialog); FALSE when cancelled.
  using PageChooser = std::function<BOOL(CString* path)>;

  explicit CPageNoDlg(CWnd* parent, CPageNoMap* map = nullptr);
  ~CPageNoDlg() override;
  void SetPageChooser(PageChooser chooser) { m_chooser = std::move(chooser); }

  // The selected number (the first selected row, row 0 when none) gets the page of path.
  void AssignPage(const CString& path);
  // Every selected number loses its page.
  void ClearSelected();
  BOOL IsChanged() const { return m_bChanged; }
  // The rows that show a page name.
  int GetNamedCount() const;
  CListCtrl& GetList() { return m_list; }

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void OnOK() override;
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  CString NameOf(int number) const;
  void UpdateClearButton();
  void Layout(int cx, int cy);

  CPageNoMap* m_pMap;
  CListCtrl m_list;
  CGoxIconButton m_assign, m_clear;
  PageChooser m_chooser;
  BOOL m_bChanged = FALSE;
};
