// The limit price of a Hong Kong stock order that trades against the book at once.
#pragma once
#include "platform/mfc/afx.h"

class CStockKey;

// The best ask for a buy, the best bid for a sell, else the last deal, else the reference.
// FALSE, with *pPrice 0, without a key or a price.
BOOL CalcPricePT4HK(const CStockKey* pKey, double* pPrice, BOOL bBuy);
