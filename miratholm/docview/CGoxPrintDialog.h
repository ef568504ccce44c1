// CGoxPrintDialog: the print dialog of the document view and of the print preview's settings:
// the printer (the CUPS queues, the default one first, and the PDF file printer, chosen when
// there is no queue or a file is named), for the file printer the PDF file to write, the range (all pages, the selection, a page range) and the paper's
// orientation (8431 portrait, 8432 landscape). Without showing anything (show dialog FALSE) it
// only makes the printer's device context. The orientation chosen in the preview's settings
// becomes the program's default for later print jobs (GetDefaultPrinterOrientation).
//
// UI thread only.
#pragma once
#include <functional>
#include <vector>

#include "platform/mfc/CPrintDialog.h"

constexpr UINT kGoxPrintDialog = 8433;

// The program's default paper orientation (DMORIENT_PORTRAIT or DMORIENT_LANDSCAPE).
short GetDefaultPrinterOrientation();
void SetDefaultPrinterOrientation(short nOrientation);

// TRUE when a PDF can be written at the file path (Windows form): its folder exists and takes
// files, and no folder or read-only file stands there.
BOOL PrintFileWritable(const CString& strFile);

class CGoxPrintDialog : public CPrintDialog {
  DECLARE_DYNAMIC(CGoxPrintDialog)
 public:
  enum { kPortrait = 8431, kLandscape = 8432, kAll = 1056, kSelection = 1057, kPages = 1058 };
  enum { kFile = 1152 + 8, kBrowse = 1152 + 9, kFrom = 1152, kTo = 1153, kPrinter = 1139 };

  CGoxPrintDialog(BOOL bPrintSetupOnly, BOOL bShowDialog, DWORD dwFlags, CWnd* pParentWnd);
  INT_PTR DoModal() override;
  // Answers DoModal in place of the user while set (an empty function removes it).
  using Answer = std::function<INT_PTR(CGoxPrintDialog&)>;
  static void SetAnswer(Answer answer);

  BOOL m_bOrientWithSelection = TRUE;
  BOOL m_bShowDialog;
  BOOL m_bAllRangeEnabled = TRUE;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  static Answer& Chooser();
  void UpdateOrientationRadios();
  void FillPrinters();
  // The queue chosen in the combo; empty for the file printer.
  CString ChosenPrinter() const;
  // The file's edit and browse button only for the file printer.
  void UpdateFileRow();
  std::vector<CString> m_queues;  // the combo's queues, in its order
};
