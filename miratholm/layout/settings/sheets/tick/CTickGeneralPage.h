// The general page of the tick pane's settings sheet (dialog 301): the symbol and whether it is
// locked, the watch list, the layout of the pane's sub-windows and the kind in its free slot, the
// tab strip, the fonts, and tab and symbol rotation, all of the sheet's working copy. The three
// rotation and symbol-id check boxes write at once; everything else is written on Commit, where
// the cycle times (3..180 s) are range-checked while their rotation is on. A symbol text is
// resolved on Enter, on the search button (Alt+X), when the edit loses the focus and when the page
// is left; a text that does not resolve keeps the page. UI thread only.
#pragma once
#include <vector>

#include "clientlibs/goxSymbol/CListID.h"
#include "clientlibs/goxUI/CGoxIconButton.h"
#include "clientlibs/goxUI/CGoxSpinBox.h"
#include "clientlibs/goxUI/CGoxToolTip.h"
#include "miratholm/common/style/CFontSizeComboBox.h"
#include "miratholm/layout/settings/sheets/CModePropertySheet.h"
#include "platform/mfc/CButton.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CEdit.h"
#include "platform/mfc/CImageList.h"

class CTickModeData;
class CGoxSymbolListMgr;

constexpr UINT IDD_TICK_GENERAL_PAGE = 301;

class CTickGeneralPage : public CModePropertyPage {
 public:
  CTickGeneralPage();

  void ResetControls() override;
  BOOL Commit() override;

  // Fills the free slot's list for a layout: every kind in the pane's order less those the
  // layout shows itself, selecting keep when it is still offered (interactive) or else the
  // layout's default kind.
  void FillSubchartList(int layout, int keep, BOOL interactive);
  // Resolves a typed text; TRUE when it named a symbol, which the page and the working copy take.
  BOOL ResolveSymbol(const CString& text);
  // The item data of the list's entries, in order.
  std::vector<int> OfferedKinds();
  int CheckedLayout();

  CGoxIconButton m_btnSearch;
  CButton m_btnList;
  CGoxModeIcon m_icons[5];
  CEdit m_edSymbol, m_edList;
  CGoxSpinBox m_spCycleTime, m_spSymbolCycleTime;
  int m_nCycleTime = 3, m_nSymbolCycleTime = 3;
  CButton m_rdLocked, m_rdUnlocked, m_rdAlignTop, m_rdAlignBottom, m_chkShowTab, m_chkShowTitle, m_chkRotate,
      m_chkSymbolRotate, m_chkShowSymbolID, m_chkShowGroupInfo;
  CComboBox m_cbSubchart;
  CFontSizeComboBox m_cbFontSize;
  CComboBox m_cbTextFace, m_cbDigitFace;
  CString m_strSymbol, m_strSymbolText;
  CListID m_listID;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void OnOK() override { Commit(); }
  void OnCancel() override;
  BOOL OnKillActive() override;
  afx_msg void OnPaint();
  afx_msg void OnSearch();
  afx_msg void OnPickList();
  afx_msg void OnLayout(UINT id);
  afx_msg void OnShowTab();
  afx_msg void OnRotate();
  afx_msg void OnSymbolRotate();
  afx_msg void OnShowSymbolID();
  afx_msg void OnSymbolKillFocus();
  DECLARE_MESSAGE_MAP()

 private:
  CTickModeData* Data() const;
  void ShowSymbol();
  void ShowListName();
  BOOL ResolveBusy(const CString& text);

  CImageList m_images;
  CGoxToolTip m_tip;
  CGoxSymbolListMgr* m_pLists = nullptr;
  BOOL m_bBusy = FALSE;
};
