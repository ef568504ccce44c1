// CPrintDialog and CPrintInfo: what a view's print job is set up with: the printer (a CUPS queue,
// or the platform's PDF file printer), for the file printer the PDF file to write (empty: the
// Print folder of the data root), and the range; the printer DC it makes prints there.
//
// UI thread only.
#pragma once
#include <functional>

#include "platform/mfc/CDC.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/CString.h"

#define PD_ALLPAGES 0x00000000
#define PD_SELECTION 0x00000001
#define PD_PAGENUMS 0x00000002
#define PD_NOSELECTION 0x00000004
#define PD_NOPAGENUMS 0x00000008
#define PD_COLLATE 0x00000010
#define PD_PRINTTOFILE 0x00000020
#define PD_PRINTSETUP 0x00000040
#define PD_NOWARNING 0x00000080
#define PD_RETURNDC 0x00000100
#define PD_RETURNIC 0x00000200
#define PD_RETURNDEFAULT 0x00000400
#define PD_SHOWHELP 0x00000800
#define PD_ENABLEPRINTHOOK 0x00001000
#define PD_ENABLESETUPHOOK 0x00002000
#define PD_ENABLEPRINTTEMPLATE 0x00004000
#define PD_ENABLESETUPTEMPLATE 0x00008000
#define PD_USEDEVMODECOPIES 0x00040000
#define PD_USEDEVMODECOPIESANDCOLLATE 0x00040000
#define PD_DISABLEPRINTTOFILE 0x00080000
#define PD_HIDEPRINTTOFILE 0x00100000

typedef struct tagPDA {
  DWORD lStructSize;
  HWND hwndOwner;
  HGLOBAL hDevMode;
  HGLOBAL hDevNames;
  HDC hDC;
  DWORD Flags;
  WORD nFromPage;
  WORD nToPage;
  WORD nMinPage;
  WORD nMaxPage;
  WORD nCopies;
  HINSTANCE hInstance;
  LPARAM lCustData;
  LPCSTR lpPrintTemplateName;
} PRINTDLGA, *LPPRINTDLGA;
typedef PRINTDLGA PRINTDLG;
typedef PRINTDLGA* LPPRINTDLG;

class CPrintDialog : public CDialog {
  DECLARE_DYNAMIC(CPrintDialog)
 public:
  explicit CPrintDialog(BOOL bPrintSetupOnly, DWORD dwFlags = PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS |
                                                             PD_HIDEPRINTTOFILE | PD_NOSELECTION,
                        CWnd* pParentWnd = nullptr);
  ~CPrintDialog() override;

  PRINTDLG m_pd;
  // The CUPS queue the job goes to; empty: the PDF file printer.
  CString m_strPrinter;
  // The PDF file the file printer writes; empty lets it name the file in the Print folder.
  CString m_strOutput;
  // The printer's paper orientation (DMORIENT_PORTRAIT or DMORIENT_LANDSCAPE).
  short m_nOrientation = DMORIENT_PORTRAIT;
  // The sheet (a DMPAPER_ size), at first the process's default paper.
  short m_nPaperSize;

  // IDOK or IDCANCEL. The choice (file, range, orientation) comes from the chooser when one is
  // set, else from a save-file dialog for the PDF file with the range as preset.
  INT_PTR DoModal() override;
  // The printer DC of the choice (also kept in m_pd.hDC; the dialog deletes it). NULL on failure.
  HDC CreatePrinterDC();
  HDC GetPrinterDC() const { return m_pd.hDC; }
  // The printer settings a DC is made with: the chosen paper and orientation at 300 dots per inch.
  DEVMODEA GetDevModeValue() const;
  // The paper every print dialog starts with (the application's print setup); A4 until set.
  static void PASCAL SetDefaultPaperSize(short nPaperSize);
  static short PASCAL GetDefaultPaperSize();

  BOOL PrintAll() const { return (m_pd.Flags & (PD_PAGENUMS | PD_SELECTION)) == 0; }
  BOOL PrintRange() const { return (m_pd.Flags & PD_PAGENUMS) != 0; }
  BOOL PrintSelection() const { return (m_pd.Flags & PD_SELECTION) != 0; }
  int GetFromPage() const { return m_pd.nFromPage; }
  int GetToPage() const { return m_pd.nToPage; }

  // Answers DoModal for every print dialog while set (an empty function removes it): it may
  // change the dialog's flags, pages, output and orientation and returns IDOK or IDCANCEL.
  using Chooser = std::function<INT_PTR(CPrintDialog&)>;
  static void PASCAL SetChooser(Chooser chooser);
  static BOOL PASCAL HasChooser();

 protected:
  BOOL m_bSetupOnly;
};

class CPrintInfo {
 public:
  CPrintInfo();
  ~CPrintInfo();
  CPrintInfo(const CPrintInfo&) = delete;
  CPrintInfo& operator=(const CPrintInfo&) = delete;

  void SetMinPage(UINT n) { m_pPD->m_pd.nMinPage = static_cast<WORD>(n); }
  void SetMaxPage(UINT n) { m_pPD->m_pd.nMaxPage = static_cast<WORD>(n); }
  UINT GetMinPage() const { return m_pPD->m_pd.nMinPage; }
  UINT GetMaxPage() const { return m_pPD->m_pd.nMaxPage; }
  UINT GetFromPage() const { return m_pPD->m_pd.nFromPage; }
  UINT GetToPage() const { return m_pPD->m_pd.nToPage; }
  // Replaces the dialog (the print info deletes it).
  void SetPrintDialog(CPrintDialog* pDlg);

  CPrintDialog* m_pPD;     // owned
  BOOL m_bDirect = FALSE;  // no dialog: print at once
  BOOL m_bPreview = FALSE;
  BOOL m_bContinuePrinting = TRUE;
  UINT m_nCurPage = 1;
  UINT m_nNumPreviewPages = 1;
  LPVOID m_lpUserData = nullptr;
  CRect m_rectDraw;
  CString m_strPageDesc;
};
