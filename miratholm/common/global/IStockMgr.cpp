/*
 * Defines the one global manager pointer that callers share, initially null.
 */
#include "miratholm/common/global/IStockMgr.h"

IStockMgr* g_pStockMgr = nullptr;
