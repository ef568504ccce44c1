#include "miratholm/layout/PrintDialogSource.h"

#include "platform/gdi/printqueue.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CPrintDialog.h"
#include "platform/win32/codepage.h"

namespace {

PrintDialogFactory& Factory() {
  static PrintDialogFactory factory;
  return factory;
}

}  // namespace

void SetPrintDialogFactory(PrintDialogFactory factory) { Factory() = std::move(factory); }

std::unique_ptr<CPrintDialog> NewPrintDialog(CWnd* parent) {
  if (Factory())
    if (std::unique_ptr<CPrintDialog> dlg = Factory()(parent)) return dlg;
  return std::make_unique<CPrintDialog>(FALSE, PD_ALLPAGES | PD_NOPAGENUMS | PD_NOSELECTION | PD_HIDEPRINTTOFILE, parent);
}

BOOL PrintDocument(CPrintDialog& dlg, const CString& title, const std::function<BOOL(CDC& dc)>& print, CString* why) {
  if (why) why->Empty();
  HDC handle = dlg.CreatePrinterDC();
  if (handle == nullptr) return FALSE;
  CDC dc;
  dc.Attach(handle);
  // A queue's document goes where the printer keeps it on its way; a file printer's where the
  // dialog says (empty: the print folder).
  const bool toFile = dlg.m_strPrinter.IsEmpty();
  DOCINFOA doc{sizeof(doc), title.IsEmpty() ? "Document" : title.GetString(),
               toFile && !dlg.m_strOutput.IsEmpty() ? dlg.m_strOutput.GetString() : nullptr, nullptr, 0};
  BOOL ok = dc.StartDoc(&doc) > 0;
  if (ok && !print(dc)) {
    dc.AbortDoc();
    ok = FALSE;
  } else if (ok) {
    ok = dc.EndDoc() > 0;
    if (!ok && !toFile && why) *why = CString(Utf8ToAcp(PrintQueueLastError()).c_str());
  }
  // The dialog deletes its DC.
  dc.Detach();
  return ok;
}
