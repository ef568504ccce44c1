/*
 * Defines the shared stock manager pointer, null until one is published.
 */
#include "miratholm/quote/IStockMgr.h"

IStockMgr* g_pStockMgr = nullptr;
