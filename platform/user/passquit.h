// The peek of a message loop nested in the thread's own loop.
#pragma once
#include "platform/user/message.h"

// PeekMessage with PM_REMOVE for a loop nested in the thread's own one: a WM_QUIT it meets
// (the quit comes whatever the filter) is posted again, with its exit code, for the loop
// outside, and FALSE is returned as if nothing were waiting, so the nested loop leaves.
BOOL PeekMessagePassQuit(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax);
