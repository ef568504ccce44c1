/*
 * Sets up a print job and turns the choice into a printer DC. DoModal hands the dialog to the
 * process-wide chooser if one is set and otherwise asks for a PDF path; CreatePrinterDC then makes
 * the DC from the printer name, paper and orientation. The dialog owns that DC and a CPrintInfo
 * owns its dialog, so deleting the print info releases both.
 */
#include "platform/mfc/CPrintDialog.h"

#include <utility>

#include "platform/gdi/printqueue.h"
#include "platform/mfc/CFileDialog.h"

IMPLEMENT_DYNAMIC(CPrintDialog, CDialog)

namespace {
CPrintDialog::Chooser& TheChooser() {
  static CPrintDialog::Chooser chooser;
  return chooser;
}
short& DefaultPaper() {
  static short paper = DMPAPER_A4;
  return paper;
}
}  // namespace

void PASCAL CPrintDialog::SetDefaultPaperSize(short nPaperSize) { DefaultPaper() = nPaperSize; }
short PASCAL CPrintDialog::GetDefaultPaperSize() { return DefaultPaper(); }

CPrintDialog::CPrintDialog(BOOL bPrintSetupOnly, DWORD dwFlags, CWnd* pParentWnd) : m_pd{}, m_nPaperSize(DefaultPaper()), m_bSetupOnly(bPrintSetupOnly) {
  m_pParentWnd = pParentWnd;
  m_pd.lStructSize = sizeof(m_pd);
  m_pd.Flags = dwFlags | (bPrintSetupOnly ? PD_PRINTSETUP : 0);
  m_pd.nFromPage = m_pd.nToPage = m_pd.nMinPage = m_pd.nMaxPage = 1;
  m_pd.nCopies = 1;
}

CPrintDialog::~CPrintDialog() {
  if (m_pd.hDC) ::DeleteDC(m_pd.hDC);
}

void PASCAL CPrintDialog::SetChooser(Chooser chooser) { TheChooser() = std::move(chooser); }
BOOL PASCAL CPrintDialog::HasChooser() { return TheChooser() ? TRUE : FALSE; }

INT_PTR CPrintDialog::DoModal() {
  if (TheChooser()) return TheChooser()(*this);
  CFileDialog file(FALSE, "pdf", m_strOutput.IsEmpty() ? "*.pdf" : static_cast<LPCSTR>(m_strOutput),
                   OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "PDF (*.pdf)\0*.pdf\0\0", m_pParentWnd);
  if (file.DoModal() != IDOK) return IDCANCEL;
  m_strOutput = file.GetPathName();
  return IDOK;
}

DEVMODEA CPrintDialog::GetDevModeValue() const {
  DEVMODEA dm{};
  dm.dmSize = sizeof(dm);
  dm.dmSpecVersion = DM_SPECVERSION;
  dm.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PRINTQUALITY;
  dm.dmOrientation = m_nOrientation;
  // Read from the default once, in the constructor: a later SetDefaultPaperSize does not reach a
  // dialog that already exists.
  dm.dmPaperSize = m_nPaperSize;
  dm.dmPrintQuality = 300;
  return dm;
}

HDC CPrintDialog::CreatePrinterDC() {
  // A second call ends the DC of the first, so a handle kept from it is dead.
  if (m_pd.hDC) ::DeleteDC(m_pd.hDC);
  const DEVMODEA dm = GetDevModeValue();
  m_pd.hDC = ::CreateDCA(nullptr, m_strPrinter.IsEmpty() ? kFilePrinterName : static_cast<LPCSTR>(m_strPrinter), nullptr, &dm);
  return m_pd.hDC;
}

CPrintInfo::CPrintInfo() : m_pPD(new CPrintDialog(FALSE)) {
  SetMinPage(1);
  SetMaxPage(0xFFFF);
}

CPrintInfo::~CPrintInfo() { delete m_pPD; }

void CPrintInfo::SetPrintDialog(CPrintDialog* pDlg) {
  // Without this test, passing the dialog already held would delete it and keep the dead pointer.
  if (pDlg == m_pPD) return;
  delete m_pPD;
  m_pPD = pDlg;
}
