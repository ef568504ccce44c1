// CQuoteTitleDlg: choose the column-title set of a quote pane, or make and edit sets. The sets
// are the title manager's; the dialog edits a copy of the pane's quote settings, whose title id
// becomes the chosen set's on OK. The field names of the chosen set are listed below the
// choice, wrapped to the list's width.
//
// UI thread only.
#pragma once
#include <functional>
#include <vector>

#include "clientlibs/goxUI/CGoxIconButton.h"
#include "miratholm/quotepane/grid/CQuoteModeData.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/CEdit.h"

class CGoxTitleMgr;

class CQuoteTitleDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 343;
  static constexpr UINT kIdCombo = 1242;
  static constexpr UINT kIdNew = 1102;
  static constexpr UINT kIdEdit = 1103;
  static constexpr UINT kIdFields = 1121;
  static constexpr UINT kIdFrame = 1142;

  // settings may be NULL; titles NULL: the stock manager's title manager.
  CQuoteTitleDlg(CWnd* pParent, const CQuoteModeData* settings, CGoxTitleMgr* titles = nullptr);

  CQuoteModeData* GetModeData() { return &m_data; }
  const CString& GetSelectedID() const { return m_strTitleID; }

  // The names joined by blanks into lines no wider than maxWidth (as width() measures a text);
  // a name wider than the line stands on a line of its own.
  static std::vector<CString> WrapNames(const std::vector<CString>& names, int maxWidth,
                                        const std::function<int(const CString&)>& width);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnPaint();
  afx_msg void OnSelChange();
  afx_msg void OnNewTitle();
  afx_msg void OnEditTitle();
  DECLARE_MESSAGE_MAP()

 private:
  CGoxTitleMgr* Titles() const;
  // The selected id, or the default set's when the manager does not know it.
  void MakeSelectedValid();
  void FillCombo();
  // The title at a combo position exists (its id into *id).
  BOOL TitleAt(int index, CString* id) const;
  void UpdateEditButton();
  void FillFieldList();

  CWnd* m_pParent;
  CQuoteModeData m_data;
  CString m_strTitleID;
  CGoxTitleMgr* m_pTitles;
  CComboBox m_combo;
  CGoxIconButton m_new, m_edit;  // picture buttons: bitmaps 5 (new) and 6 (edit)
  CEdit m_fields;
};
