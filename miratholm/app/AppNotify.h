// The session window's toast pop-ups (miratholm/notify): one set for the session, owned by the
// session window (made with it, its pop-ups closed with it), told the toolkit's notification
// (10061). The trade road hands it order and fill reports (OnActReport), the push-message road
// its messages (ShowMessagePopup), the quote road the server's warnings (ShowWarningPopup).
#pragma once

#include "miratholm/notify/SessionPopups.h"

CSessionPopups& GetSessionPopups();
// Links of messages open in the desktop's browser.
void InitSessionPopups(HWND session);
