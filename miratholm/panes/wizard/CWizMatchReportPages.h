// The settings wizard's pages of the match-report pane (pane mode 14): the display page
// (dialog 288) and the account page (dialog 289), the settings sheet's pages over the wizard's
// own dialogs. Each keeps a working copy taken from the wizard's settings object before it is
// shown; its controls change only that copy, and Finish writes the page's own settings (the
// display values, or the accounts) into the object. UI thread only.
#pragma once
#include "miratholm/layout/settings/sheets/report/CMatchReportModePropertySheet.h"

class CWizMatchReportDisplayPage : public CMatchReportDisplayPage {
 public:
  static constexpr UINT kTemplate = 288;
  // The page's step entry.
  static constexpr UINT kTitle = 47140;

  CWizMatchReportDisplayPage() : CMatchReportDisplayPage(kTemplate, kTitle) {}

  void LoadFromModeData(CModeData* data) override;
  void SaveToModeData(CModeData* data) override;
  const CMatchReportModeData& Working() const { return m_working; }

 protected:
  CMatchReportModeData* Data() const override { return &m_working; }

 private:
  mutable CMatchReportModeData m_working;
};

class CWizMatchReportAccountPage : public CMatchReportAccountPage {
 public:
  static constexpr UINT kTemplate = 289;
  static constexpr UINT kTitle = 47141;

  CWizMatchReportAccountPage() : CMatchReportAccountPage(kTemplate, kTitle) {}

  void LoadFromModeData(CModeData* data) override;
  void SaveToModeData(CModeData* data) override;

 protected:
  CMatchReportModeData* Data() const override { return &m_working; }

 private:
  mutable CMatchReportModeData m_working;
};
