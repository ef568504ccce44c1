// The process-wide service objects of the common helpers, reached through these functions: the
// font manager (GetFontMgr), the monitor object (GetMonitorObject), the system parameters
// (GetSysParam), the recent symbols, the task thread pool, the pane-mode titles and the bar font
// setting. All of them are constructed during static initialisation, before the application
// object starts, in this order: font manager, pane-mode titles, monitor object, system
// parameters, recent symbols, task thread pool, bar font setting; they are
// destroyed in the reverse order after the application has ended. Nothing is replaced later.
// The application object fills them at start-up (monitors, titles, parameters). UI thread only.
#pragma once
#include "platform/mfc/CString.h"

class CMonitorInfo;
class CRecentSymbols;
class CFontSetting;
class CTaskThreadPool;

constexpr int kPaneModeCount = 17;
// The UI string of pane mode 0; modes 1 to 16 follow.
constexpr unsigned kFirstPaneModeTitleId = 36001;

CMonitorInfo* GetMonitorObject();
CRecentSymbols* GetRecentSymbols();
// The titles of pane modes 0 to 16, read by the settings sheets and the unassigned pane.
CString* GetPaneModeTitles();
// The task thread pool; its workers start only when the application starts it.
CTaskThreadPool* GetTaskThreadPool();
// The font setting the main frame hands to its docked bars.
CFontSetting* GetBarFontSetting();
