// The sensor alerts of the quote service: a strategy sensor fired for a symbol (price, volumes,
// ratio, limits, a message, buy or sell), delivered as a JSON object and read into the alert
// centre's item. Keeps no state: it may run on the quote library's callback thread.
#pragma once
#include <memory>
#include <string>

#include "clientlibs/GoxAlert/KelvoSymbolAlertItem.h"
#include "platform/mfc/CString.h"

namespace Json {
class Value;
}

// Never empty: text that is not one JSON object gives the default item.
std::shared_ptr<KelvoSymbolAlertCenterDataItem> ParseSensorAlertJson(const std::string& text);
// The member's number (integers, reals and booleans count), else -2147483648.0.
double ReadJsonNumber(const Json::Value& object, const char* key);
// The member's text, else "".
std::string ReadJsonString(const Json::Value& object, const char* key);
