// CPageNoPrintDlg: the table of what every page number 0..999 opens and what the function keys
// F1..F12 do, shown as an HTML page in a resizable dialog, and printed (to the printer the print
// dialog chooses: a CUPS queue or a PDF file) with the main frame's title as header. The table is built afresh from
// the page-number registry each time the dialog opens; the dialog's last size is kept for the
// life of the process.
//
// UI thread only.
#pragma once
#include <memory>

#include "clientlibs/goxUI/CGoxIconButton.h"
#include "platform/mfc/CDialog.h"

class CDC;
class CGoxHtmlCtrl;
class CPrintDialog;
class CPageNoMap;

constexpr UINT kPageNoPrintDialog = 209;

class CPageNoPrintDlg : public CDialog {
 public:
  enum { kHtml = 1142, kPrint = 1101, kClose = 1102 };
  // map: the registry to show (the program's own when NULL).
  explicit CPageNoPrintDlg(CWnd* parent, const CPageNoMap* map = nullptr);
  ~CPageNoPrintDlg() override;

  // The page of the table: the style block of the dialog's font, then the table.
  CString BuildPage() const;
  // Prints the table to the printer (a PDF file; output names it, NULL lets the printer choose)
  // with the header string 47022 formatted with the title and the footer string 47023, as many
  // pages as the rows need, at dpi dots per inch. FALSE when the printer refuses.
  BOOL PrintTable(const CString& title, LPCSTR output, int dpi = 300);
  // Prints the table to the printer the print dialog chose (a CUPS queue, or the PDF file it
  // names); FALSE when the printer refuses, *why then the queue's answer.
  BOOL PrintTableTo(CPrintDialog& dlg, const CString& title, CString* why = nullptr);
  CGoxHtmlCtrl* GetHtml() const { return m_html.get(); }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  void LayoutControls(int cx, int cy);
  // The table's pages, each between StartPage and EndPage, on a document already started.
  BOOL DrawTablePages(CDC& printer, const CString& title);

  const CPageNoMap* m_pMap;
  std::unique_ptr<CGoxHtmlCtrl> m_html;
  CGoxIconButton m_btnPrint, m_btnClose;
};
