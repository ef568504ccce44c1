/*
 * Reads the quote server's XML messages into values that callers take out of a std::any. The
 * factory picks the class by kind, and GetData then runs Parse before it answers. An alert is read
 * in two stages: the XML values are first copied into text slots, then the slots are converted
 * into the shared alert record. A market notice needs only its type attribute.
 */
#include "miratholm/session/quote/StrategyMsg.h"

#include <pugixml.hpp>

#include <cstdlib>
#include <exception>
#include <string>

#include "clientlibs/GoxLog/GoxLog.h"

namespace {

// The position in this list is the slot number that the conversion uses, so a name moved or
// inserted here shifts the fields unless the indexes in ToAlertItem follow.
constexpr const char* kSlotNames[StrategyStoreData::kSlots] = {
    "SensorID", "SensorName", "Symbol", "Time", "Price", "TotalVol", "Vol", "Ratio", "RatioChange", "PreClose",
    "Bid", "Ask", "CurrentK_Volume", "Uplimit", "Downlimit", "Msg", "BSType", "TriggerTime", "GIndex", "WS"};
constexpr UINT kIdsWsOn = 63007;
constexpr UINT kIdsWsOff = 64119;

// The root element of the text; an empty node for text that is not well-formed or lacks it.
pugi::xml_node Root(pugi::xml_document& doc, const CString& text, const char* name) {
  // The caller owns the document because the returned node is only a handle into it and must not
  // outlive it.
  doc.load_string(static_cast<LPCSTR>(text), pugi::parse_default);
  return doc.child(name);
}

// "first-second" at the first '-', each part trimmed and read as a decimal integer; nothing
// changes without a '-'.
void SplitPair(const CString& text, int* first, int* second) {
  const int dash = text.Find('-');
  if (dash < 0) return;
  CString a = text.Left(dash), b = text.Mid(dash + 1);
  a.Trim();
  b.Trim();
  *first = std::atoi(a);
  *second = std::atoi(b);
}

// Empty text means no value, not zero; other text is read up to the first character that does not
// fit, so "12x" gives 12.
double Number(const CString& text) { return text.IsEmpty() ? kNoAlertNumber : std::strtod(text, nullptr); }

CString Load(UINT id) {
  CString s;
  if (!s.LoadString(id)) s.Empty();
  return s;
}

}  // namespace

std::any CBrylMarketData::GetData() {
  Parse();
  return m_nMarketType;
}

BOOL CBrylMarketData::Parse() {
  try {
    pugi::xml_document doc;
    m_nMarketType = std::atoi(Root(doc, m_strText, "BrylMarketMsg").attribute("Type").value());
    return TRUE;
  } catch (const std::exception&) {
    return FALSE;
  }
}

StrategyStoreData::StrategyStoreData(const CString& text)
    : CBrylMsgBase(text), m_pItem(std::make_shared<KelvoSymbolAlertCenterDataItem>()) {}

std::any StrategyStoreData::GetData() {
  Parse();
  // The pair shares the record with this object, so a later GetData fills the same record again.
  // An any_cast must name exactly this pair type.
  return Value(m_nMsgType, m_pItem);
}

BOOL StrategyStoreData::Parse() {
  try {
    ReadFields();
    LogFields();
    // The result is not passed on: TRUE from Parse means that no exception occurred, not that
    // there is a record.
    ToAlertItem();
    return TRUE;
  } catch (const std::exception&) {
    m_pItem.reset();
    GoxMainLog()(256).Write("StragegyStoreData: Parser Occurred Exception");
    return FALSE;
  }
}

void StrategyStoreData::ReadFields() {
  pugi::xml_document doc;
  pugi::xml_node root = Root(doc, m_strText, "BrylMsg");
  // A missing root or attribute reads as "", which makes the type 0 and so drops the record.
  m_nMsgType = std::atoi(root.attribute("Type").value());
  if (m_nMsgType != 1) {
    m_pItem.reset();
    return;
  }
  // A missing child also reads as "", so each slot is overwritten and none keeps text from an
  // earlier parse.
  for (int i = 0; i < kSlots; ++i) m_slots[i] = root.child(kSlotNames[i]).attribute("val").value();
}

void StrategyStoreData::LogFields() {
  GoxMainLog()(256).Write("StragegyStoreData: SensorID = %s, SensorName = %s, Symbol = %s, Time = %s, ",
                          static_cast<LPCSTR>(m_slots[0]), static_cast<LPCSTR>(m_slots[1]),
                          static_cast<LPCSTR>(m_slots[2]), static_cast<LPCSTR>(m_slots[3]));
}

BOOL StrategyStoreData::ToAlertItem() {
  if (!m_pItem) return FALSE;
  KelvoSymbolAlertCenterDataItem& r = *m_pItem;
  r.sensorId = m_slots[0];
  r.sensorName = m_slots[1];
  r.symbol = m_slots[2];
  SplitPair(m_slots[3], &r.date, &r.time);
  double* numbers[] = {&r.price, &r.totalVolume, &r.volume, &r.ratio, &r.ratioChange, &r.previousClose,
                       &r.bid, &r.ask, &r.barVolume, &r.upperLimit, &r.lowerLimit};
  // Slots 4 to 14 match the pointer array in order: 4 is the price and 14 the lower limit.
  for (int i = 0; i < 11; ++i) *numbers[i] = Number(m_slots[4 + i]);
  r.message = m_slots[15];
  r.buySellText = m_slots[16];
  // A missing WS reads as 0 and therefore gets the off text, not an empty one.
  r.wsText = Load(std::atof(m_slots[19]) != 0.0 ? kIdsWsOn : kIdsWsOff);
  SplitPair(m_slots[17], &r.triggerDate, &r.triggerTime);
  r.groupIndex = std::atoi(m_slots[18]);
  r.wsValue = std::atoi(m_slots[19]);
  return TRUE;
}

std::shared_ptr<CBrylMsgBase> CreateStrategyMsg(const CString& text, int nKind) {
  switch (nKind) {
    case 2: return std::make_shared<StrategyStoreData>(text);
    case 3: return std::make_shared<CBrylMarketData>(text);
    default: return std::make_shared<CBrylMsgBase>(text);
  }
}
