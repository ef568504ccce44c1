// The few switches that depend on the application's run mode and on the main frame's desktop.
#pragma once
#include "platform/win32/wintypes.h"

class CMainFrame;
class CFrameMgr;

// Feature 14 (the match-report pane mode) is refused while the run mode is 0 or 4; every other
// feature, and every feature without an application object, is allowed.
BOOL IsFeatureAllowed(int nFeature);
// May an account report view open in this run mode: 1, 2 and 4 (and any mode without an
// application object).
BOOL IsReportRunMode(int nRunMode);
// Commands 6001 and 6002 are refused on desktops of kind 2 and 3; commands 6001-6003, 6113,
// 6114 and 6132 need the frame manager's display mode 1. Without a frame (or its main status
// bar) everything is allowed; without a frame manager only the desktop rule applies.
BOOL IsCommandAllowedOnDesktop(UINT nCommand, CMainFrame* pFrame, CFrameMgr* pFrameMgr);
