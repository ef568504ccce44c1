// The sensor alerts of the quote service: a strategy sensor fired for a symbol (price, volumes,
// ratio, limits, a message, buy or sell), delivered as a JSON object and read into the alert
// centre's item. Keeps no state: it may run on the quote library's callback thread.
#pragma once
#include <memory>
#include <string>

#include "platform/mfc/CString.h"

namespace Json {
class Value;
}

inline constexpr double kNoAlertNumber = -2147483648.0;
inline constexpr int kNoAlertInt = static_cast<int>(-2147483647 - 1);

// One alert of the alert centre.
struct KelvoSymbolAlertCenterDataItem {
  CString symbol;
  CString sensorId;
  int date = 0;
  int time = 0;
  double price = kNoAlertNumber;
  double totalVolume = kNoAlertNumber;
  double volume = kNoAlertNumber;
  double ratio = kNoAlertNumber;
  double ratioChange = kNoAlertNumber;
  double previousClose = kNoAlertNumber;
  double bid = kNoAlertNumber;
  double ask = kNoAlertNumber;
  double barVolume = kNoAlertNumber;  // of the current K bar
  double upperLimit = kNoAlertNumber;
  double lowerLimit = kNoAlertNumber;
  CString message;
  CString buySellText;
  CString wsText;
  int triggerDate = 0;
  int triggerTime = 0;
  int groupIndex = kNoAlertInt;
  int wsValue = kNoAlertInt;
};

// Never empty: text that is not one JSON object gives the default item.
std::shared_ptr<KelvoSymbolAlertCenterDataItem> ParseSensorAlertJson(const std::string& text);
// The member's number (integers, reals and booleans count), else -2147483648.0.
double ReadJsonNumber(const Json::Value& object, const char* key);
// The member's text, else "".
std::string ReadJsonString(const Json::Value& object, const char* key);
