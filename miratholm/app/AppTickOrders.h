// The tick charts' source of the customer's own orders and fills: the day's orders and fills of
// every logged-in account of the active trade service, asked for again when the accounts change
// and on every order or fill notification, and handed to the charts that watch them.
#pragma once

// Sets the tick library's order source (after the trade stock manager exists) and ends it
// (after the last chart went).
void StartTickOrderFeed();
void StopTickOrderFeed();
