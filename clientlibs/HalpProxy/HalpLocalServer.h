// The simulated market as the program's quote server, inside the program's process: the
// simulation module (libsimquote.so, beside the program or in its library folder) plays the
// market on its own thread and answers the channels as the quote server; it becomes the quote
// server of the library (HalpSetQuoteServer). UI thread.
#pragma once
#include "platform/windows.h"

// szOptions: "seed=N" (the market's seed, default 1), "speed=X" (X > 0: the market's clock runs X
// times as fast from the latest trading day's 09:00, so a closed market moves too; default the
// real clock), separated by ";". FALSE when the module is missing, an option is bad or the market
// cannot start. A server already running is stopped first.
BOOL HalpStartLocalServer(LPCSTR szOptions);
// Takes the server away from the library and stops it.
void HalpStopLocalServer();
