// The tick charts' source of the customer's own orders and fills: the day's orders and fills of
// every logged-in account of the active trade service, asked for again when the accounts change,
// on every order or fill notification or report and at least every 30 seconds while a chart
// watches, and handed to the charts that watch them.
#pragma once
#include "platform/mfc/afx.h"

// Sets the tick library's order source (after the trade stock manager exists) and ends it
// (after the last chart went).
void StartTickOrderFeed();
void StopTickOrderFeed();

// How the trade service names a quote symbol: a stock without its market suffix ("2330.TW" ->
// "2330"), a futures or options contract as the order forms do ("FITXA7.TF" -> "TXFA7"); other
// symbols as they are.
CString TickOrderTradeId(const CString& quoteSymbol);
