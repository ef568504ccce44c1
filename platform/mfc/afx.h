// The non-window part of the application framework: strings, collections, runtime classes,
// files, dates and times, synchronisation, worker threads.
#pragma once
#include "platform/windows.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/core.h"
