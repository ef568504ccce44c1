// The text of a message: placeholders "%1".."%3", then each "%s" in turn, take the arguments
// (a missing argument reads as ""); "%%" stays as it is for the caller's own formats.
#pragma once
#include "platform/mfc/CString.h"

CString goxFillMessageText(LPCSTR szText, LPCSTR szArg1, LPCSTR szArg2, LPCSTR szArg3);
