// CPaneModeCommands: the pane frame's commands that edit the settings of the pane in its active
// tab: the quote title (7104), the columns of the quote and time-and-sales panes (9661-9665) and
// the settings sheets of the K-line chart (7105, 7106), option (7107) and signal (7108) panes;
// 7103 and 7109 pass commands 7511 and 6121 on to the frame. Every edit works on a copy of the
// active settings, under the one-modal-dialog guard, and only an accepted copy is handed to the
// active pane (OnModeDataChanged); the active settings object itself is never written here.
//
// The frame makes one for each command and drops it after it. UI thread only.
#pragma once
#include "miratholm/layout/CPaneFrame.h"

class CModeData;

class CPaneModeCommands {
 public:
  explicit CPaneModeCommands(CPaneFrame* frame) : m_pFrame(frame) {}

  void Run(UINT id);
  // Enabled for the modes the command is for (see the .cpp); 9661-9665 checked at the column count.
  void Update(CCmdUI* cmd);

  void SendCmd7511();
  void SendCmd6121();
  void SetColumns(int n);
  void EditQuoteTitle();
  void EditKChartSettings(int nPageSet);
  void EditOptionSettings();
  void EditSignalSettings();

  // How the dialog or sheet runs (goxDoModal, a sheet's DoModal, unless a test replaces it).
  using RunModal = INT_PTR (*)(CWnd* dlg);
  static void SetRunModal(RunModal run);

  // The handler the frame calls.
  static IPaneModeCommands* Handler();

 private:
  // The active tab's settings object, when there is one.
  CModeData* ActiveModeData(int* mode) const;
  void Apply(CModeData* copy);

  CPaneFrame* m_pFrame;
};
