// A day of trading on the double's books for the demo: what a customer's account holds after
// a session of stock and futures trades, so that every account view has rows to show.
#pragma once
#include <string>

namespace sim {

class BrokerageServer;

// For the stock account aid: a holding of the first stock of the books bought before today,
// then today a day trade of the second stock (one lot bought, then sold ten ticks higher), a
// sale of one lot of the holding and a margin purchase of the second stock; for its futures
// account: three contracts of the first contract bought and one sold; at the sub-brokerage 800
// shares of 0005 bought in two fills and 100 of 0700 sold. Prices are the stocks' and
// contracts' reference prices. FALSE when the books hold too few stocks or no contract.
bool TradeDemoDay(BrokerageServer& brokerage, const std::string& aid);

}  // namespace sim
