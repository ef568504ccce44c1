// The session's historical-data scheduler (miratholm/sched): its dialog object made with the
// session window's dialogs, the scheduler started when the quote connection is up (the session
// icon's state 3) and stopped when it drops (state 0), the dialog shown by command 1933. The
// schedule is the data root's Configuration.xml; its settings live beside the session's
// settings in the registry; the data go to the data root's HistData folder.
#pragma once

#include <string>

#include "platform/win32/wintypes.h"

class CHistScheduleDlg;

constexpr UINT kCmdHistScheduler = 1933;

void CreateSessionScheduler(HWND session, const std::string& settingsKey);
void StartSessionScheduler();
void StopSessionScheduler();
BOOL ShowSessionScheduler();
void DestroySessionScheduler();
CHistScheduleDlg* SessionSchedulerDialog();
// The login server's configuration-change notice "<product>,<rest>": for this product the
// schedule is loaded again and the scheduler restarted; TRUE when it was.
BOOL ReloadSessionScheduler(const std::string& notice, const std::string& product);
