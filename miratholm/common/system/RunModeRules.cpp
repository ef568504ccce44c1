/*
 * Decides from the common host's current answers whether a feature, view or command is allowed;
 * nothing is cached, so a changed mode counts at the next call.
 */
#include "miratholm/common/system/RunModeRules.h"

#include "miratholm/common/system/CommonHost.h"

BOOL IsFeatureAllowed(int nFeature) {
  ICommonHost* host = GetCommonHost();
  if (!host->HasApp() || nFeature != 14) return TRUE;
  int mode = host->GetRunMode();
  return mode != 0 && mode != 4;
}

BOOL IsReportRunMode(int nRunMode) {
  if (!GetCommonHost()->HasApp()) return TRUE;
  return nRunMode == 1 || nRunMode == 2 || nRunMode == 4;
}

BOOL IsCommandAllowedOnDesktop(UINT nCommand, CMainFrame* pFrame, CFrameMgr* pFrameMgr) {
  ICommonHost* host = GetCommonHost();
  if (!pFrame || !host->HasMainStatusBar(pFrame)) return TRUE;
  // Comes before the manager check, so 6001 on kind 2 is refused even with a null pFrameMgr.
  if (nCommand == 6001 || nCommand == 6002) {
    int kind = host->GetActiveDesktopKind(pFrame);
    if (kind == 2 || kind == 3) return FALSE;
  }
  if (!pFrameMgr) return TRUE;
  switch (nCommand) {
    case 6001:
    case 6002:
    case 6003:
    case 6113:
    case 6114:
    case 6132:
      return host->GetDisplayMode(pFrameMgr) == 1;
    default:
      return TRUE;
  }
}
