// The settings sheet of the effect pane (pane mode 16): a working copy of the pane's settings and
// one general page (dialog 329) with the main symbol and six compared symbols, the watch list,
// locking and rotation, the frequency and period, fonts, line width and display flags. The page
// keeps its own copy of the values and moves it to and from the working copy. OK tests the typed
// dates against the frequency and removes repeated symbols, keeping the sheet open to show the
// cleaned list. UI thread only.
#pragma once
#include "clientlibs/goxSymbol/CListID.h"
#include "clientlibs/goxUI/CGoxIconButton.h"
#include "clientlibs/goxUI/CGoxLineWidthComboBox.h"
#include "clientlibs/goxUI/CGoxSpinBox.h"
#include "clientlibs/goxUI/CGoxToolTip.h"
#include "miratholm/common/style/CFontSizeComboBox.h"
#include "miratholm/layout/settings/effect/CEffectModeData.h"
#include "miratholm/layout/settings/sheets/CModePropertySheet.h"
#include "miratholm/layout/settings/sheets/ModeSheetKit.h"
#include "platform/mfc/CButton.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CEdit.h"

constexpr UINT IDD_EFFECT_GENERAL_PAGE = 329;

// A date typed as "yyyy/mm/dd" (blanks and '@' ignored, 8 to 10 characters): TRUE with that local
// day at 00:00, a day past the month's end rolling over. *outOfRange is 1 for a year off
// 1970..3000, a month off 1..12 or a day off 1..31, 0 for any other parsed text, untouched when
// the text has no two slashes.
BOOL ParseEffectDate(const CString& typed, CTime* out, int* outOfRange);
// 0 when start comes before end at the frequency's step (0/3 days, 1/4 Sunday-to-Saturday weeks,
// 2/5 months; any other frequency passes), else the id of the message that says why.
UINT CheckEffectDateRange(int freqType, const CTime& start, const CTime& end);
// Empties every compared symbol equal to the main one or to an earlier compared one; the count.
int RemoveDuplicateSymbols(const CString& main, CStringArray& others);

class CEffectGeneralPage : public CModePropertyPage {
 public:
  CEffectGeneralPage();

  void LoadFromWorkingCopy() override;
  void ResetControls() override;
  BOOL Commit() override;
  void SaveToWorkingCopy();
  BOOL OnApply() override;

  CString m_symbol;
  CStringArray m_others;
  int m_showSymbolID = 1, m_rotate = 0, m_lockSymbol = 0, m_cycleTime = 3, m_fontSize = 0;
  CString m_textFace, m_digitFace;
  int m_lineWidth = 0, m_drawGrid = 1, m_freqType = 0, m_rangeType = 2, m_rangeMode = 0;
  CTime m_histDate, m_startDate, m_endDate;
  int m_drawTitle = 1, m_hidePrice = 0;
  CListID m_listId;

  CGoxIconButton m_btnSearch, m_btnOthers[6], m_btnDates[3];
  CButton m_btnList;
  CEdit m_edSymbol, m_edList, m_edOthers[6], m_edDates[3];
  CGoxSpinBox m_spCycleTime;
  CButton m_rdLocked, m_rdUnlocked, m_rdRange[3], m_chkShowSymbolID, m_chkRotate, m_chkDrawGrid, m_chkDrawTitle,
      m_chkHidePrice;
  CComboBox m_cbFreq, m_cbRange, m_cbTextFace, m_cbDigitFace;
  CFontSizeComboBox m_cbFontSize;
  CGoxLineWidthComboBox m_cbLineWidth;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void OnOK() override { Commit(); }
  BOOL OnKillActive() override { return TRUE; }
  // Shows a message text (the date-range refusal); a test may answer it.
  virtual void Tell(const CString& text);
  afx_msg void OnPaint();
  afx_msg void OnSearch();
  afx_msg void OnSearchOther(UINT id);
  afx_msg void OnDate(UINT id);
  afx_msg void OnPickList();
  afx_msg void OnRangeMode(UINT id);
  afx_msg void OnLock();
  afx_msg void OnFlag(UINT id);
  afx_msg void OnComboChange(UINT id);
  afx_msg void OnSymbolKillFocus();
  afx_msg void OnOtherKillFocus(UINT id);
  DECLARE_MESSAGE_MAP()

 private:
  CEffectModeData* Data() const;
  CString ResolveSymbolEdit(int editId, BOOL onKillFocus);
  void ShowListName();
  void ShowOtherSymbols();
  void ShowDate(int editId, const CTime& t);
  BOOL ParseDateEdit(int editId, CTime* out, int* outOfRange);
  BOOL CheckDateRange(int freq, const CTime& start, const CTime& end);

  CGoxToolTip m_tip;
  CGoxSymbolListMgr* m_listMgr = nullptr;
  BOOL m_busy = FALSE;
};

// Restore of mode 16's default takes its settings (the working copy keeps its Init flag); save
// commits the page (without the date tests) and gives the default the working copy.
class CEffectModePropertySheet : public TModePropertySheet<CEffectModeData> {
 public:
  static constexpr const char* kKind = "D472D564-07FC-4925-A1E0-922FA4167627";

  explicit CEffectModePropertySheet(CWnd* pPane);
  ~CEffectModePropertySheet() override;

  CEffectGeneralPage m_pageGeneral;

 protected:
  void Copy(CEffectModeData& to, const CEffectModeData& from) override {
    const int init = to.IsInitialized();
    to.CopyFrom(&from);
    to.SetInitialized(init);
  }
};
