// The tick charts' source of the customer's own orders and fills: the deal manager's trade
// centre (the day's orders and fills of every logged-in account of the active trade service),
// whose deal records of a chart's symbol are handed to the charts that listen to it.
#pragma once
#include "platform/mfc/afx.h"

// Sets the tick library's order source (after the trade module's deal manager exists) and ends
// it with the trade centre (after the last chart went).
void StartTickOrderFeed();
void StopTickOrderFeed();

// How the trade service names a quote symbol: a stock without its market suffix ("2330.TW" ->
// "2330"), a futures or options contract as the order forms do ("FITXA7.TF" -> "TXFA7"); other
// symbols as they are.
CString TickOrderTradeId(const CString& quoteSymbol);
