// The print dialog of the windows that print documents of their own (the page-number table, the
// quote pane's report): the program installs the document view's dialog, which offers the CUPS
// queues and the PDF file printer; until then the platform's, which writes a PDF file. Both give
// a printer DC for the choice. UI thread only.
#pragma once
#include <functional>
#include <memory>

#include "platform/mfc/CString.h"

class CDC;
class CPrintDialog;
class CWnd;

using PrintDialogFactory = std::function<std::unique_ptr<CPrintDialog>(CWnd* parent)>;
void SetPrintDialogFactory(PrintDialogFactory factory);
std::unique_ptr<CPrintDialog> NewPrintDialog(CWnd* parent);

// One document on the printer the dialog chose: StartDoc (a file printer's file as the dialog
// names it), the pages that print draws (FALSE from it abandons the job), EndDoc. FALSE when the
// printer or its queue refused; *why then says what the queue answered (empty when it said
// nothing).
BOOL PrintDocument(CPrintDialog& dlg, const CString& title, const std::function<BOOL(CDC& dc)>& print,
                   CString* why = nullptr);
