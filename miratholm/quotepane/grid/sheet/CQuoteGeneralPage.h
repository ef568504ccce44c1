// The general page of the quote pane's settings sheet (dialog 306): the title set and the field
// names it shows, the symbol list, the fonts, the display flags, the grid matrix, locking and
// cycling, all of the sheet's working copy. Check boxes and combo selections write at once; the
// spin boxes, faces and the remaining check boxes on Commit, where Row and Column (1..5) and,
// while cycling is on, the cycle time (3..180 s) are range-checked. UI thread only.
#pragma once
#include "clientlibs/goxUI/CGoxIconButton.h"
#include "clientlibs/goxUI/CGoxSpinBox.h"
#include "miratholm/common/style/CFontSizeComboBox.h"
#include "miratholm/layout/settings/sheets/CModePropertySheet.h"
#include "platform/mfc/CButton.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CEdit.h"

class CQuoteModeData;

constexpr UINT IDD_QUOTE_GENERAL_PAGE = 306;

// The symbol library's list dialogs and the title library's set editors that buttons 1101-1104
// open; the application installs them (SetQuoteSheetDialogs). Without them the four buttons stay
// disabled.
class IQuoteSheetDialogs {
 public:
  virtual ~IQuoteSheetDialogs() = default;
  // The list selection dialog, starting at type and id; TRUE with the chosen list in them.
  virtual BOOL SelectList(CWnd* owner, int& type, CString& id) = 0;
  // The editor of user list id; TRUE when the list was changed.
  virtual BOOL EditList(CWnd* owner, const CString& id) = 0;
  // The new-title-set dialog; TRUE when a set was added (as the manager's last).
  virtual BOOL NewTitle(CWnd* owner) = 0;
  // The edit dialog of title set id; TRUE when it was changed.
  virtual BOOL EditTitle(CWnd* owner, const CString& id) = 0;
};
void SetQuoteSheetDialogs(IQuoteSheetDialogs* dialogs);
// The dialogs installed; NULL without them.
IQuoteSheetDialogs* GetQuoteSheetDialogs();

class CQuoteGeneralPage : public CModePropertyPage {
 public:
  CQuoteGeneralPage();

  void ResetControls() override;
  BOOL Commit() override;

  // The name shown for the working copy's list.
  void ShowListName();
  // FALSE when the title manager had no title at an index below its count (the fill stops there).
  bool FillTitles();
  // The field names of the selected title set, wrapped every 370 pixels.
  void ShowFieldNames();

  CGoxIconButton m_btnNewTitle, m_btnEditTitle;
  CComboBox m_cbTitle;
  CFontSizeComboBox m_cbFontSize;
  CEdit m_edList, m_edFields;
  CButton m_chkShowTitle, m_chkShowSubTitle, m_chkCycle, m_rdAllSort, m_rdPartialSort, m_chkLockSymbol,
      m_chkLockGroup, m_btnEditList, m_chkShowHeader, m_chkUpDown, m_chkSuttle, m_chkBkCue, m_chkCursor;
  CGoxSpinBox m_spCycleTime;
  int m_nCycleTime = 3;
  CComboBox m_cbTextFace, m_cbDigitFace;
  CGoxSpinBox m_spRow, m_spColumn;
  int m_nRow = 1, m_nColumn = 1;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override {}
  BOOL OnApply() override { return Commit(); }
  afx_msg void OnPaint();
  void UpdateListButtons();
  void UpdateEditTitle();
  afx_msg void OnPickList();
  afx_msg void OnEditList();
  afx_msg void OnNewTitle();
  afx_msg void OnEditTitle();
  afx_msg void OnTitleChange();
  afx_msg void OnFontSizeChange();
  afx_msg void OnCycle();
  afx_msg void OnShowSubTitle();
  afx_msg void OnSortKind();
  afx_msg void OnShowTitle();
  afx_msg void OnLockSymbol();
  afx_msg void OnLockGroup();
  afx_msg void OnBkCue();
  DECLARE_MESSAGE_MAP()

 private:
  CQuoteModeData* Data() const;
};
