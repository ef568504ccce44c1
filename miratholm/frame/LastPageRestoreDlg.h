// The pages open when the frame was last closed, offered for reopening: a modeless dialog with
// one ticked line per page (its title). OK hands the ticked pages to the owner as "title;URL"
// texts and posts command 6014 to it; the owner deletes the dialog.
//
// UI thread only.
#pragma once
#include <utility>
#include <vector>

#include "platform/mfc/CCheckListBox.h"
#include "platform/mfc/CDialog.h"

constexpr UINT kLastPageRestoreDialog = 212;

class CLastPageRestoreDlg : public CDialog {
 public:
  enum { kList = 1202 };
  static constexpr UINT kCmdOpenLastUrls = 6014;
  CLastPageRestoreDlg();

  // The pages offered: (title, URL) pairs; pairs missing either text are not listed.
  void SetPages(std::vector<std::pair<CString, CString>> pages) { m_pages = std::move(pages); }
  // Creates the dialog centred over parent and shows it; FALSE when it cannot be created.
  BOOL Show(CWnd* pParent);
  // "title;URL" of each page chosen (every listed page when the owner chose without the dialog).
  std::vector<CString>& GetChosen() { return m_chosen; }
  CCheckListBox& GetList() { return m_list; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  std::vector<std::pair<CString, CString>> m_pages;
  std::vector<size_t> m_listed;  // the page of each line
  std::vector<CString> m_chosen;
  CCheckListBox m_list;
  CWnd* m_pOwner = nullptr;
};
