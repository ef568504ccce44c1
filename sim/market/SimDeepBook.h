// The deeper book of the markets that publish ten levels (the Shanghai and Shenzhen A shares):
// levels 6 to 10 beyond the five the market moves, and each side's whole book (every resting
// order, however deep: its volume and its volume-weighted average price).
//
// Worked out from the five levels and the symbol's key, never from the day's random streams, so
// a symbol's played day stays the same number for number whether or not its book is deepened.
// A level's volume is a function of its price: a level that stays keeps its volume as the book
// moves around it.
#pragma once
#include <cstdint>

#include "clientlibs/HalpProxy/QuoteDataSource.h"

class SimSpreadLadder;
struct SimSymbolDef;

// Whether the symbol's market publishes the ten-level book.
bool SimHasDeepBook(const SimSymbolDef& d);

// Fills levels 6 to 10 and the side totals of q from its five levels (called after every change
// of them). A side whose fifth level is empty has no deeper levels; an empty side has no total.
// Deeper levels stay inside the price limits and above the lowest price of the ladder.
void SimDeepenBook(const SimSymbolDef& d, const SimSpreadLadder& ladder, QuoteSnapshot& q);
