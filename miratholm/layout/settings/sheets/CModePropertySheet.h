// The settings sheet of a pane mode and the base of its pages. A sheet works on a working copy
// of the pane's settings object (the concrete sheet owns it); the pane copies its settings in
// before the modal run and takes the copy back on OK. Pages fill their controls from the
// working copy (ResetControls) and write into it at once or in Commit; OK commits every page
// that was shown, and a page that refuses keeps the sheet open on it.
//
// One open sheet per kind: a sheet made with a GUID string owns a named mutex of that name and
// answers a window message registered under it. Opening a second sheet of the kind finds the
// first through that message and cancels it. The message can only ever cancel the sheet that
// registered it, and only when it is sent to it, never when merely posted: no other command
// reaches the sheet that way.
//
// Restore-defaults (5052) and save-as-default (5051) go to the default pane-mode set, which the
// application installs (SetDefaultModeSet). UI thread only.
#pragma once
#include "platform/mfc/CPropertySheet.h"

class CModeData;
class CModePropertySheet;

// The application's default settings, one object per pane mode, saved as the defaults document.
class IDefaultModeSet {
 public:
  virtual ~IDefaultModeSet() = default;
  // The default settings object of the mode, or NULL.
  virtual CModeData* GetDefaultModeData(int mode) = 0;
  // Writes the defaults document; FALSE when it cannot be written.
  virtual BOOL SaveDefaultModeSet() = 0;
};

class CModePropertyPage : public CPropertyPage {
  DECLARE_DYNAMIC(CModePropertyPage)

 public:
  explicit CModePropertyPage(UINT nIDTemplate, UINT nIDCaption = 0) : CPropertyPage(nIDTemplate, nIDCaption) {}

  CModePropertySheet* GetModeSheet() const;
  CModeData* GetWorkingCopy() const;
  // Takes what the page shows from the working copy (after a restore-defaults too).
  virtual void LoadFromWorkingCopy() {}
  // Fills every control from what LoadFromWorkingCopy took.
  virtual void ResetControls() {}
  // Writes the checked values into the working copy; FALSE (after telling the user and putting
  // the focus on the field) keeps the sheet open.
  virtual BOOL Commit() { return TRUE; }
  // A page that keeps working values of its own (the settings wizard's pages) takes them from a
  // settings object before its window exists, and writes them back when the wizard finishes.
  // A settings object of another class is left alone.
  virtual void LoadFromModeData(CModeData* /*data*/) {}
  virtual void SaveToModeData(CModeData* /*data*/) {}
  // What OK does to a shown page (Commit, then its OnOK), for a holder of the pages other than
  // their own sheet (the settings wizard). FALSE: the page refused.
  BOOL ApplyPage() { return OnApply(); }

 protected:
  BOOL OnInitDialog() override;
  BOOL OnApply() override;
};

class CModePropertySheet : public CPropertySheet {
  DECLARE_DYNAMIC(CModePropertySheet)

 public:
  // guid may be NULL or empty: no mutex, no registered message, no other sheet cancelled.
  CModePropertySheet(LPCSTR guid, CWnd* pParent, int mode);
  ~CModePropertySheet() override;
  CModePropertySheet(const CModePropertySheet&) = delete;
  CModePropertySheet& operator=(const CModePropertySheet&) = delete;

  static void SetDefaultModeSet(IDefaultModeSet* set);
  static IDefaultModeSet* GetDefaultModeSet();

  CModeData* GetWorkingCopy() const { return m_pWorkingCopy; }
  int GetMode() const { return m_nMode; }
  UINT GetRegisteredMessage() const { return m_nRegisteredMsg; }
  void SetShowIconButtons(BOOL show) { m_bShowIconButtons = show; }

  // Commit of every page that was shown, in order; FALSE shows the refusing page.
  BOOL CommitPages();
  // Command 5052: after a Yes, the working copy := the mode's default (validated), every shown
  // page reloaded and refreshed.
  void RestoreDefaults();
  // Command 5051: pages committed, then after a Yes the mode's default := the working copy
  // (initialised) and the defaults document written. The pane is not changed.
  void SaveAsDefault();

 protected:
  // The concrete sheet hands over its working copy (it keeps owning it).
  void SetWorkingCopy(CModeData* copy) { m_pWorkingCopy = copy; }
  // Yes/No question of string 36044 with the command's caption; TRUE on Yes.
  virtual BOOL AskYesNo(UINT nCaptionID);
  // What the registered message does: 0 answers the id, WM_COMMAND with IDCANCEL cancels.
  LRESULT OnSheetMessage(WPARAM wParam, LPARAM lParam);
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void SetGuid(LPCSTR guid);
  void CloseOtherSheet();
  void ArrangeButtons();

  CModeData* m_pWorkingCopy = nullptr;
  int m_nMode;
  HANDLE m_hMutex = nullptr;
  DWORD m_dwMutexError = 0;
  UINT m_nRegisteredMsg = 0;
  BOOL m_bShowIconButtons = TRUE;
  CString m_strCaption;
  CWnd* m_buttons[2] = {nullptr, nullptr};  // restore-defaults, save-as-default
};
