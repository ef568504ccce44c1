/*
 * Turns the XML of a query answer into rows of strings for the account views and reads the single
 * fields of such rows. ParseXml checks the result code, looks for the rows in three places and
 * hands the elements to ParseOneRow, which follows the view's field table; the rows live on the
 * heap until FreeRows. The text readers answer a fixed value for what they cannot read. GetKelvoID
 * also asks the deal manager for the markets of the active service.
 */
#include "clientlibs/goxTrade/CTradeViewParser.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxTrade/CServiceInfo.h"
#include "clientlibs/goxUtil/CXMLHelper.h"

namespace {

// An empty text, a sign or a blank fails, so the numbers read after this check are not negative.
bool Digits(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

BOOL CTradeViewParser::ParseOneRow(const MSXML2::IXMLDOMNode& node, const ViewFieldDef* table, CPtrArray* rows) {
  if (!node || node.GetnodeType() != MSXML2::NODE_ELEMENT || !table || !rows) return FALSE;
  MSXML2::IXMLDOMElement element(node);
  auto* row = new CStringArray;
  // A field the element lacks still adds an empty string; without it the later fields would slip
  // out of step with the table.
  for (const ViewFieldDef* f = table; f->name[0]; ++f) {
    std::optional<std::string> v = element.getAttribute(f->name);
    row->Add(v ? v->c_str() : "");
  }
  rows->Add(row);
  return TRUE;
}

BOOL CTradeViewParser::ParseXml(LPCSTR answer, const ViewFieldDef* table, CPtrArray* rows, CStringArray* rowTexts) {
  if (!answer || !*answer || !table || !rows) return FALSE;
  MSXML2::IXMLDOMDocument doc;
  if (!CXMLHelper::ParseXML(answer, doc)) return FALSE;
  MSXML2::IXMLDOMNode result = doc.selectSingleNode("/Result");
  if (result) {
    MSXML2::IXMLDOMElement e(result);
    std::optional<std::string> code = e.getAttribute("Code");
    // Codes 0 and 100 go on, and so does a missing code or one that atoi reads as 0.
    if (code && std::atoi(code->c_str()) != 0 && std::atoi(code->c_str()) != 100) return FALSE;
  }
  MSXML2::IXMLDOMNodeList list = doc.selectNodes("/Result/Data/Info/Data/*");
  // A later place is tried only when the earlier ones gave no rows, so rows of two shapes do not
  // mix.
  if (!list || list.Getlength() == 0) list = doc.selectNodes("/Result/Data/Records/Record");
  if (!list || list.Getlength() == 0) list = doc.selectNodes("/Info/Data/*");
  if (!list) return TRUE;
  for (long i = 0; i < list.Getlength(); ++i) {
    MSXML2::IXMLDOMNode node = list.Getitem(i);
    // A node that makes no row adds no text either, which keeps rowTexts in step with rows.
    if (!ParseOneRow(node, table, rows)) continue;
    if (rowTexts) rowTexts->Add(node.Getxml().c_str());
  }
  return TRUE;
}

void CTradeViewParser::FreeRows(CPtrArray* rows) {
  if (!rows) return;
  // The array holds untyped pointers, so it must carry nothing but the string arrays ParseOneRow
  // made.
  for (INT_PTR i = 0; i < rows->GetSize(); ++i) delete static_cast<CStringArray*>(rows->GetAt(i));
  rows->RemoveAll();
}

int CTradeViewParser::ParseBS(LPCSTR text) {
  if (!text) return 'N';
  if (!std::strcmp(text, "B") || !std::strcmp(text, "1")) return 'B';
  if (!std::strcmp(text, "S") || !std::strcmp(text, "2")) return 'S';
  return 'N';
}

BOOL CTradeViewParser::IsValidDate(long date) {
  return date > 0 && date <= 99991231 && COrderUtil::ConvertTime(static_cast<int>(date), 0) != 0 ? TRUE : FALSE;
}

int CTradeViewParser::ParseOT(LPCSTR text) {
  std::string s = text ? text : "";
  // At most eight digits, so the number fits an int.
  return Digits(s) && s.size() < 9 ? std::atoi(s.c_str()) : 0;
}

std::time_t CTradeViewParser::ParseCreateDT(LPCSTR text) {
  std::string s = text ? text : "";
  size_t space = s.find(' ');
  // The first blank must follow eight characters. "20240315 093000123" gives the date 20240315 and
  // the time 093000; the milliseconds are cut off.
  if (space != 8) return 0;
  std::string date = s.substr(0, 8), time = s.substr(9);
  if (!Digits(date) || !Digits(time) || time.size() < 6 || time.size() > 9) return 0;
  return COrderUtil::ConvertTime(std::atoi(date.c_str()), std::atoi(time.substr(0, 6).c_str()));
}

int CTradeViewParser::GetState(LPCSTR text) {
  std::string s = text ? text : "";
  return Digits(s) && s.size() < 9 ? std::atoi(s.c_str()) : -1;
}

CString CTradeViewParser::GetKelvoID(LPCSTR code, int tradeType) {
  CString id = code ? code : "";
  id.Trim();
  if (id.IsEmpty() || id.Find('.') >= 0) return id;
  const bool foreign = tradeType >= 100 && tradeType <= 199;
  CString exact, foreignMarket;
  if (CDealMgr* deal = DealMgr()) {
    CPtrArray markets;
    deal->GetSupportMarket(deal->GetActServiceTSID(), &markets);
    for (INT_PTR i = 0; i < markets.GetSize(); ++i) {
      const auto* m = static_cast<const CMarketInfo*>(markets.GetAt(i));
      for (int k = 0; k < 3; ++k) {
        // An unset second or third number reads 0: only the first names market 0.
        const int n = m->Market[k];
        if (m->Code.IsEmpty() || (k > 0 && n == 0)) continue;
        if (n == tradeType && exact.IsEmpty()) exact = m->Code;
        if (n >= 100 && n <= 199 && foreignMarket.IsEmpty()) foreignMarket = m->Code;
      }
    }
    // The entries GetSupportMarket put into the array are freed here; the codes needed below are
    // already copied.
    for (INT_PTR i = 0; i < markets.GetSize(); ++i) delete static_cast<CMarketInfo*>(markets.GetAt(i));
  }
  // With "HK" listed for type 101, code "700" becomes "700.HK" for type 101, and also for an
  // unlisted type 150 if that is the first foreign market found.
  if (exact.IsEmpty() && foreign) exact = foreignMarket.IsEmpty() ? CString("HK") : foreignMarket;
  return exact.IsEmpty() ? id : id + "." + exact;
}
