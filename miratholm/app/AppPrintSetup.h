// The print setup of the application (command ID_FILE_PRINT_SETUP): the paper size and the
// orientation of printouts, chosen in a small dialog and kept in the application's profile
// ("Settings" "PrintPaper" and "PrintOrientation"). Every printer is the PDF printer, so there
// is no printer to choose; the paper and orientation are the print jobs' default from then on.
#pragma once
#include <functional>

#include "platform/mfc/CDialog.h"

struct CPrintSetup {
  short paper = 9;        // DMPAPER_A4
  short orientation = 1;  // DMORIENT_PORTRAIT
};

// The stored setup (the defaults for what is missing or unknown) and its store; the store also
// makes the orientation the print jobs' default. FALSE without an application profile.
CPrintSetup LoadPrintSetup();
BOOL StorePrintSetup(const CPrintSetup& setup);
// Makes the setup's paper and orientation what every print job starts with.
void ApplyPrintSetup(const CPrintSetup& setup);
// The paper sizes offered, in the dialog's order.
const short* PrintSetupPapers(int* count);

class CPrintSetupDlg : public CDialog {
 public:
  explicit CPrintSetupDlg(CWnd* parent);
  CPrintSetup m_setup;
  INT_PTR DoModal() override;
  // Answers DoModal in place of the user while set (an empty function removes it).
  using Answer = std::function<INT_PTR(CPrintSetupDlg&)>;
  static void SetAnswer(Answer answer);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
};

// The setup dialog over the owner; on OK the choice is stored. TRUE when stored.
BOOL RunPrintSetup(CWnd* owner);
