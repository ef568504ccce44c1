// The alert centre's record: one alert condition (a sensor) that fired for one symbol at one
// moment, with the prices and volumes of that moment. Shared by the alert data service, its
// listeners and the readers that fill it; held through shared pointers (AlertItemPtr).
#pragma once
#include <climits>
#include <memory>
#include <string>

#include "platform/mfc/CString.h"

// A number or integer the record does not carry.
inline constexpr double kNoAlertNumber = -2147483648.0;
inline constexpr int kNoAlertInt = INT_MIN;

struct KelvoSymbolAlertCenterDataItem {
  CString symbol;
  CString sensorId;
  CString sensorName;
  CString recordId;   // the alert server's id of the record (empty when it has none)
  int date = 0;       // the moment of the quote: yyyymmdd and hhmmss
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
  int triggerDate = 0;  // when the sensor fired: yyyymmdd and hhmmss
  int triggerTime = 0;
  int groupIndex = kNoAlertInt;
  int wsValue = kNoAlertInt;
  int alertCount = 0;  // the count a list shows when the data service gives none
  int sequence = 0;    // the order of arrival (the data service numbers its records from 1)
  int volumeKind = 0;  // 4 or 5: how volumes are shown
  int side = 0;        // 1 buy, 2 sell, 0 neither
};

using AlertItemPtr = std::shared_ptr<KelvoSymbolAlertCenterDataItem>;

// The alert server's record (a JSON object: SensorID, SensorName, Symbol, Time "date-time",
// Price, TotalVol, Vol, Ratio, RatioChange, PreClose, Bid, Ask, CurrentK_Volume, Uplimit,
// Downlimit, Msg, BSType 1 buy / 2 sell, WS, TriggerTime "date-time", GIndex, VolKind; texts
// UTF-8). NULL for text that is not one JSON object or has no symbol.
AlertItemPtr ReadAlertServerRecord(const std::string& json);

// What an alert says, naming it once: its message after its name, or the message alone when it
// starts with the name already (as the simulated sensors' messages do), or the name alone. The
// pop-up and the signal pane both show an alert so.
inline CString AlertSaying(const CString& name, const CString& message) {
  if (message.IsEmpty()) return name;
  if (name.IsEmpty() || message.Left(name.GetLength()) == name) return message;
  return name + " " + message;
}
