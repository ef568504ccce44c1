/*
 * Turns the text of one JSON alert into a freshly made alert item. The text is parsed once, then
 * small readers fetch each member by name. One that is missing or of the wrong type yields a
 * marker, an empty string or an untouched field, so it does not stop the rest from being read.
 * Message texts are converted to the program's code page, while the buy/sell and WS wording comes
 * from the string table.
 */
#include "miratholm/session/quote/SensorAlert.h"

#include <json/json.h>

#include <cmath>
#include <cstdlib>

#include "clientlibs/GoxJSON/GoxJSON.h"
#include "platform/win32/codepage.h"

namespace {

constexpr UINT kIdsSell = 64131;
constexpr UINT kIdsBuy = 64132;
constexpr UINT kIdsWsOn = 63007;
constexpr UINT kIdsWsOff = 64119;

CString Load(UINT id) {
  CString s;
  if (!s.LoadString(id)) s.Empty();
  return s;
}

// A double as a 32-bit integer; out of range (or not a number) gives the no-value marker.
int Truncate(double v) {
  // The range test is negated so that a NaN, which fails both comparisons, also takes the marker;
  // casting an out-of-range double would be undefined. So 1e12 gives the marker and 1.9 gives 1.
  if (!(v >= -2147483648.0 && v < 2147483648.0)) return kNoAlertInt;
  return static_cast<int>(v);
}

// The server's texts are UTF-8; the program's are in the active code page.
CString Local(const std::string& utf8) { return CString(Utf8ToAcp(utf8).c_str()); }

std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return std::string();
  const size_t b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}

// "date-time" at its first '-': FALSE when the member is missing, not a string or has no '-'.
bool SplitAtHyphen(const Json::Value& object, const char* key, int* first, int* second) {
  if (!object.isMember(key) || !object[key].isString()) return false;
  const std::string text = object[key].asString();
  const size_t dash = text.find('-');
  // Neither output has been written yet, so the caller's defaults survive a false return.
  if (dash == std::string::npos) return false;
  *first = std::atoi(Trim(text.substr(0, dash)).c_str());
  *second = std::atoi(Trim(text.substr(dash + 1)).c_str());
  return true;
}

}  // namespace

double ReadJsonNumber(const Json::Value& object, const char* key) {
  if (!object.isMember(key)) return kNoAlertNumber;
  const Json::Value& v = object[key];
  return v.isNumeric() || v.isBool() ? v.asDouble() : kNoAlertNumber;
}

std::string ReadJsonString(const Json::Value& object, const char* key) {
  if (!object.isMember(key) || !object[key].isString()) return std::string();
  return object[key].asString();
}

std::shared_ptr<KelvoSymbolAlertCenterDataItem> ParseSensorAlertJson(const std::string& text) {
  auto item = std::make_shared<KelvoSymbolAlertCenterDataItem>();
  Json::Value root;
  // An array such as [1,2] may parse, but the member readers below need an object.
  if (!GoxJsonParseUtf8(text, root) || !root.isObject()) return item;
  item->symbol = Local(ReadJsonString(root, "Symbol"));
  item->sensorId = Local(ReadJsonString(root, "SensorID"));
  SplitAtHyphen(root, "Time", &item->date, &item->time);
  item->price = ReadJsonNumber(root, "Price");
  item->totalVolume = ReadJsonNumber(root, "TotalVol");
  item->volume = ReadJsonNumber(root, "Vol");
  item->ratio = ReadJsonNumber(root, "Ratio");
  item->ratioChange = ReadJsonNumber(root, "RatioChange");
  item->previousClose = ReadJsonNumber(root, "PreClose");
  item->bid = ReadJsonNumber(root, "Bid");
  item->ask = ReadJsonNumber(root, "Ask");
  item->barVolume = ReadJsonNumber(root, "CurrentK_Volume");
  item->upperLimit = ReadJsonNumber(root, "Uplimit");
  item->lowerLimit = ReadJsonNumber(root, "Downlimit");
  item->message = Local(ReadJsonString(root, "Msg"));
  const double bs = ReadJsonNumber(root, "BSType");
  if (bs != kNoAlertNumber) {
    // Truncation comes before the comparison, so 1.9 counts as 1 and picks the buy text; a kind
    // other than 1 or 2 leaves the text as it was.
    const int kind = Truncate(bs);
    if (kind == 1) item->buySellText = Load(kIdsBuy);
    else if (kind == 2) item->buySellText = Load(kIdsSell);
  }
  // Any number names the WS state, the no-value figure itself too: only a missing or
  // non-numeric member leaves the text.
  const double ws = ReadJsonNumber(root, "WS");
  if (root.isMember("WS") && (root["WS"].isNumeric() || root["WS"].isBool()))
    item->wsText = Load(ws != 0.0 ? kIdsWsOn : kIdsWsOff);
  // Locals hold the pair because its second half is in milliseconds: "20241219-093015123" reads as
  // 93015123, and dividing by 1000 gives 93015, the same form as the time field.
  int triggerDate = 0, triggerMs = 0;
  if (SplitAtHyphen(root, "TriggerTime_ms", &triggerDate, &triggerMs)) {
    item->triggerDate = triggerDate;
    item->triggerTime = triggerMs / 1000;
  }
  // A missing member arrives as -2147483648.0, which is still in range and casts to the integer
  // marker, so absent and oversized values look alike here.
  item->groupIndex = Truncate(ReadJsonNumber(root, "GIndex"));
  item->wsValue = Truncate(ws);
  return item;
}
