/*
 * Asks for an account's positions and turns the XML answer into rows and three sums.
 * TSResultQueryPosition checks the result code, then hands the XML to TSParsePositionAnswer, which
 * can also be called directly on text. On success the caller owns one heap object and ends it with
 * Release; pointers from GetAt point into its rows and die with it.
 */
#include "clientlibs/goxTrade/CPositionAnswer.h"

#include <pugixml.hpp>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr LPCSTR kPositionPage = "ePosition";

class CPositionAnswer : public ITSResultQueryPosition {
 public:
  void Release() override { delete this; }
  int GetCount() const override { return static_cast<int>(rows.size()); }
  double GetSummary1() const override { return sums[0]; }
  double GetSummary2() const override { return sums[1]; }
  double GetSummary3() const override { return sums[2]; }
  const YorvP_POSITION_REC* GetAt(int nIndex) const override {
    return nIndex >= 0 && nIndex < GetCount() ? &rows[static_cast<size_t>(nIndex)] : nullptr;
  }
  std::vector<YorvP_POSITION_REC> rows;
  double sums[3] = {};
};

// A missing attribute reads as an empty string and so gives 0. Parsing stops at the first
// character that is no digit: "1,234" gives 1.
int IntOf(const pugi::xml_node& n, const std::string& name) {
  return static_cast<int>(std::strtol(n.attribute(name.c_str()).value(), nullptr, 10));
}
double RealOf(const pugi::xml_node& n, const std::string& name) { return std::atof(n.attribute(name.c_str()).value()); }

}  // namespace

BOOL TSRequestQueryPosition(ITSObject* pObject, ITSRequest** ppRequest) {
  if (pObject == nullptr || ppRequest == nullptr) return FALSE;
  return YorvPRequest_MIXQueryData(pObject, ppRequest, kPositionPage, nullptr);
}

BOOL TSParsePositionAnswer(LPCSTR pszXml, ITSResultQueryPosition** ppTyped) {
  // The output is cleared before the text is looked at, so a failed parse leaves null there.
  if (ppTyped == nullptr) return FALSE;
  *ppTyped = nullptr;
  if (pszXml == nullptr || *pszXml == '\0') return FALSE;
  pugi::xml_document doc;
  // The answer is Big5: its bytes pass through as they are.
  if (!doc.load_buffer(pszXml, std::strlen(pszXml), pugi::parse_default, pugi::encoding_utf8)) return FALSE;
  // The data may sit inside a Result wrapper or directly under a root Info. A missing child yields
  // an empty node, so the chain needs no checks between steps.
  pugi::xml_node data = doc.child("Result").child("Data").child("Info").child("Data");
  if (!data) data = doc.child("Info").child("Data");
  if (!data) return FALSE;
  auto* answer = new CPositionAnswer;
  // Without a Summary the three sums are 0, and without Row elements the call still succeeds with
  // a count of 0.
  const pugi::xml_node summary = data.child("Summary");
  answer->sums[0] = RealOf(summary, "MarginValue");
  answer->sums[1] = RealOf(summary, "ShortValue");
  answer->sums[2] = RealOf(summary, "CashCost");
  for (pugi::xml_node r : data.children("Row")) {
    YorvP_POSITION_REC rec;
    rec.SymbolCode = r.attribute("StockID").value();
    rec.SymbolName = r.attribute("StockName").value();
    // These tables map group g to its fields: g = 1 reads Qty1Info1, Qty1Now and Qty1Value into
    // Value4, Value5 and Value6.
    int* shares[3][2] = {{&rec.Value1, &rec.Value2}, {&rec.Value4, &rec.Value5}, {&rec.Value7, &rec.Value8}};
    double* values[3] = {&rec.Value3, &rec.Value6, &rec.Value9};
    for (int g = 0; g < 3; ++g) {
      const std::string group = "Qty" + std::to_string(g);
      *shares[g][0] = IntOf(r, group + "Info1");
      *shares[g][1] = IntOf(r, group + "Now");
      *values[g] = RealOf(r, group + "Value");
    }
    rec.Value10 = RealOf(r, "RefPrice");
    rec.Value11 = std::strtoll(r.attribute("AMT").value(), nullptr, 10);
    rec.Value12 = RealOf(r, "Cost");
    rec.Value13 = RealOf(r, "Gain");
    answer->rows.push_back(rec);
  }
  *ppTyped = answer;
  return TRUE;
}

BOOL TSResultQueryPosition(ITSResult* pResult, ITSResultQueryPosition** ppTyped) {
  if (ppTyped != nullptr) *ppTyped = nullptr;
  if (pResult == nullptr || ppTyped == nullptr || pResult->GetResultCode() != 0) return FALSE;
  return TSParsePositionAnswer(pResult->GetXml(), ppTyped);
}
