// The program's answers to what the pages, views and the main frame ask of it that only the
// application can reach: which main frame opens a symbol's page.
#include "miratholm/app/AppHost.h"
#include "miratholm/frame/MainFrame.h"

BOOL CAppHost::OpenSymbolPage(CMainFrame* pFrame, LPCSTR szSymbol, int nMode, int nRetry) {
  if (szSymbol == nullptr || *szSymbol == '\0') return FALSE;
  // Panes and actions that know no frame open the page in the first one.
  if (pFrame == nullptr) pFrame = dynamic_cast<CMainFrame*>(FindOwnerFrame(nullptr));
  if (pFrame == nullptr || !pFrame->GetSafeHwnd()) return FALSE;
  return pFrame->OpenSymbolPage(CString(szSymbol), nMode, nRetry == 1);
}
