// The analysis figures the market publishes beside an option's quote (QuoteFigures), worked out
// by Black's model for options on a future, the model that prices the simulated chain.
#pragma once

#include "clientlibs/HalpProxy/QuoteDataSource.h"

// The yearly volatility at which Black's price of the option equals premium; NaN when no
// volatility between 0.1% and 500% gives it (a premium below the intrinsic value, say).
double SimImpliedVolatility(bool call, double future, double strike, double years, double premium);

// An option's figures (prices in points): intrinsic and time value against its last price, the
// volatility of the chain's smile at the strike with the Greeks, theoretical price and chance of
// ending in the money there, and the volatility the last price implies with its chance. A
// figure that cannot be worked out (no price, no strike) stays QUOTE_NOFIGURE.
void SimOptionFigures(bool call, double future, double strike, double years, double last, QuoteFigures& out);

// The figure an extra-data type of one value reads (23 the basis, 24 and 28-40 an option's);
// null for any other type.
double QuoteFigures::*SimFigureOfDataType(int dataType);
