// The pane settings wizard: a property sheet run as a wizard whose first page offers the pane
// modes and whose further pages are the chosen mode's settings pages: the wizard's own pages of
// the mode where it has them (CWizardModePage::OwnPages), else the very pages of that mode's
// settings sheet. The wizard holds a private settings object of the chosen mode (the
// mode's defaults, reset, or the pane's own object for the mode the caller names); its pages
// read and write only that object. A step list (id kStepList) beside the pages names the mode,
// each of its pages and Finish; a click on an entry goes there as a step request. Finish commits every settings page that was shown, in page
// order (a refusing page is brought to the front and the wizard stays open); the caller then
// copies the object into the pane. Cancel, from any page, leaves the pane as it was.
//
// Choosing another mode on the mode page replaces the settings pages and starts the new mode
// from its defaults again. UI thread only.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "miratholm/layout/settings/sheets/CModePropertySheet.h"
#include "miratholm/layout/settings/sheets/kchart/CKChartOverlayPage.h"
#include "miratholm/layout/settings/sheets/news/CNewsModePropertySheet.h"
#include "miratholm/layout/settings/sheets/vur/VURModePropertySheet.h"
#include "miratholm/panes/wizard/CWizAdvPages.h"
#include "miratholm/panes/wizard/CWizBarPages.h"
#include "miratholm/panes/wizard/CWizEffectPages.h"
#include "miratholm/panes/wizard/CWizBidAskPages.h"
#include "miratholm/panes/wizard/CWizKChartPages.h"
#include "miratholm/panes/wizard/CWizKChartOverlayPage.h"
#include "miratholm/panes/wizard/CWizKChartSubChartPage.h"
#include "miratholm/panes/wizard/CWizMatchReportPages.h"
#include "miratholm/panes/wizard/CWizMultiChartPages.h"
#include "miratholm/panes/wizard/CWizNewsFilterPage.h"
#include "miratholm/panes/wizard/CWizNewsPages.h"
#include "miratholm/panes/wizard/CWizOptionPages.h"
#include "miratholm/panes/wizard/CWizQuickReportTypePage.h"
#include "miratholm/panes/wizard/CWizQuotePages.h"
#include "miratholm/panes/wizard/CWizSectorPages.h"
#include "miratholm/panes/wizard/CWizSignalPages.h"
#include "miratholm/panes/wizard/CWizTSFieldPage.h"
#include "miratholm/panes/wizard/CWizTSPages.h"
#include "miratholm/panes/wizard/CWizTickPages.h"
#include "miratholm/panes/wizard/CWizUserLinkPage.h"
#include "clientlibs/goxUI/CGifAnimation.h"
#include "clientlibs/goxUI/CGoxIconButton.h"
#include "clientlibs/goxUI/CGoxToolTip.h"
#include "platform/mfc/CButton.h"
#include "platform/mfc/CListBox.h"

class CModeData;
class CWizardPropertySheet;

// The settings sheet of a mode, made for the wizard to borrow its pages and working copy; NULL
// for a mode without one. pane is the pane whose settings are edited (may be NULL).
std::unique_ptr<CModePropertySheet> CreateWizardModeSheet(int mode, CWnd* pane);
// Whether the mode page offers the mode (modes 1..16; the match-report mode only to the logins
// the new page dialog offers it to).
bool IsWizardModeOffered(int mode);

// Page 0: one picture button per pane mode (id kFirstModeButton + mode, its picture of bitmap
// kPictures and the mode's name; the chosen one stays pressed) in a column of the page colour,
// the chosen mode's description beside it. The modes
// the program does not offer are hidden and the buttons after them close up; a mode the wizard
// was opened on stays chosen even so.
class CWizardModePage : public CPropertyPage {
 public:
  static constexpr UINT kTemplate = 8438;
  static constexpr int kFirstModeButton = 8438;
  static constexpr int kDescription = 8463;
  // The frame the animation plays in, shown while no animation is, and the animation.
  static constexpr int kAnimationPlace = 1141;
  static constexpr int kAnimation = 9510;
  static constexpr COLORREF kAnimationBack = RGB(225, 244, 253);
  static constexpr UINT kPictures = 8438;  // 20 x 20 each, mode order, magenta the mask
  static constexpr COLORREF kPageColour = RGB(180, 213, 241);
  // The page's size in dialog units: that of the largest settings page of any mode.
  static constexpr int kPageCx = 300, kPageCy = 330;
  CWizardModePage();
  // The chosen mode; 0 for none.
  int CheckedMode() const { return m_nSelMode; }
  void CheckMode(int mode);
  CGifAnimation& GetAnimation() { return m_animation; }

  // The wizard's own settings pages, for the modes whose wizard page differs from the page of
  // their settings sheet.
  CWizTickSymbolPage m_tickSymbol;
  CWizTickLayoutPage m_tickLayout;
  CWizTickChartPage m_tickChart;
  CWizTickVolumePage m_tickVolume;
  CWizTickTabListPage m_tickTabList;
  // The K-line chart's general, chart type, overlay, sub-chart and font pages.
  CWizKChartGeneralPage m_kchartGeneral;
  CWizKChartTypePage m_kchartType;
  CWizKChartOverlayPage m_kchartWizOverlay;
  CWizKChartSubChartPage m_kchartSub;
  CWizKChartFontPage m_kchartFont;
  CWizBarListPage m_barList;
  CWizBarDisplayPage m_barDisplay;
  CWizQuoteListPage m_quoteList;
  CWizQuoteTitlePage m_quoteTitle;
  CWizQuoteDisplayPage m_quoteDisplay;
  CWizQuoteAlertPage m_quoteAlert;
  CWizEffectSymbolPage m_effectSymbol;
  CWizEffectComparePage m_effectCompare;
  CWizEffectDisplayPage m_effectDisplay;
  CWizAdvTypePage m_advType;
  CWizAdvFontPage m_advFont;
  CWizUserLinkPage m_userLink;
  CWizOptionProductPage m_optionProduct;
  CWizOptionDisplayPage m_optionDisplay;
  CWizOptionColumnPage m_optionColumn;
  CWizBidAskSymbolPage m_bidAskSymbol;
  CWizBidAskChartPage m_bidAskChart;
  CWizBidAskChartListPage m_bidAskChartList;
  CWizBidAskFontPage m_bidAskFont;
  CWizQuickReportTypePage m_quickReportType;
  CWizMatchReportAccountPage m_matchReportAccount;
  CWizMatchReportDisplayPage m_matchReportDisplay;
  CWizSectorFontPage m_sectorFont;
  CWizSectorGroupPage m_sectorGroup;
  CWizSectorLayoutPage m_sectorLayout;
  CWizSignalAlertPage m_signalAlert;
  CWizSignalConditionPage m_signalCondition;
  CWizSignalDisplayPage m_signalDisplay;
  CWizSignalFilterPage m_signalFilter;
  // The news pane's display and filter pages.
  CWizNewsDisplayPage m_newsDisplay;
  // The time-and-sales pane's display and field pages.
  CWizTSDisplayPage m_tsDisplay;
  CWizMultiChartListPage m_multiChartList;
  CWizMultiChartLayoutPage m_multiChartLayout;
  CWizTSFieldPage m_tsField;
  CWizNewsFilterPage m_newsFilter;
  // The mode's own wizard pages in their order; empty where the wizard shows the pages of the
  // mode's settings sheet.
  std::vector<CModePropertyPage*> OwnPages(int mode);

 protected:
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL OnKillActive() override;
  LRESULT OnWizardNext() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  CWizardPropertySheet* Wizard() const;

 private:
  void ArrangeButtons();
  void Paint();
  void ShowAnimation();
  int m_nSelMode = 0;
  CGoxIconButton m_buttons[16];
  CGifAnimation m_animation;
};

class CWizardPropertySheet : public CModePropertySheet {
  DECLARE_DYNAMIC(CWizardPropertySheet)

 public:
  // mode 1..16 preloads that mode (with current, the pane's own object of it; NULL: the mode's
  // defaults); atSettings opens on its first settings page.
  CWizardPropertySheet(CWnd* pParent, CWnd* pane, int mode, const CModeData* current, bool atSettings);
  ~CWizardPropertySheet() override;

  int GetChosenMode() const { return m_nChosen; }
  // The chosen mode's settings as the pages left them (NULL before a mode is chosen).
  CModeData* GetChosenData() const { return GetWorkingCopy(); }
  // Makes mode the chosen one: its settings pages take the place of the former mode's, on a fresh
  // settings object (the pane's own object when it is the mode the wizard was opened on). FALSE
  // when the mode has no settings sheet.
  BOOL ChooseMode(int mode);
  // Finish: every shown settings page committed and applied in order, as the mode's own sheet
  // does on OK; FALSE (the refusing page in front) keeps the wizard open.
  BOOL FinishWizard();
  // The step list: the mode, the mode's pages (their captions), Finish; the active page's entry
  // selected.
  void FillStepList();
  // The tip of step entry (1 the mode's first page), empty for none.
  CString StepTip(int entry) const;
  CGoxToolTip& StepTips() { return m_stepTips; }
  // A copy of the chosen mode's settings for the caller, of the mode's own class.
  std::unique_ptr<CModeData> TakeResult() const;
  // A page of the wizard's own takes its working values from the chosen mode's object before it
  // is added, and writes them back on Finish (NULL ignored).
  virtual void LoadPage(CModePropertyPage* page);
  virtual void SavePage(CModePropertyPage* page);

  static constexpr int kStepList = 8464;
  CWizardModePage m_pageMode;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Back and Next, or Back and Finish on the mode's last page, for the active page; the step
  // list follows the pages.
  void UpdateButtons();

 private:
  CWnd* m_pPane;
  int m_nInitialMode;
  const CModeData* m_pInitial;
  [[maybe_unused]] bool m_bAtSettings;
  int m_nChosen = 0;
  std::unique_ptr<CModePropertySheet> m_modeSheet;
  CListBox m_stepList;
  CGoxToolTip m_stepTips;  // a tip over each page entry of the modes that have them
  CRect m_rcBack, m_rcNext;  // where Back and Next stand as the sheet laid them out
};

// Runs the wizard modally for the request; the chosen mode and settings on Finish.
struct PaneWizardRequest;
struct PaneWizardResult;
PaneWizardResult RunPaneWizard(const PaneWizardRequest& request);
// Puts RunPaneWizard in the pane frames' reach.
void InstallPaneWizard();
