// The unrealised-gains answer of the trade service read into holdings (CUnGainsData, each with
// its detail lots) and the grid row of a holding (CPlaxStockUnGainsRec). The attribute tables
// name the answer's fields; ReadXmlAttributes takes them off an element, LoadRow and LoadDetail
// turn them into a holding or a lot.
#pragma once
#include <memory>
#include <vector>

#include "miratholm/trade/records/CStockTradeRec.h"
#include "platform/mfc/CStringArray.h"
#include "platform/xml/msxml.h"

struct XmlAttrSpec {
  const char* pszName;
  bool bRequired;
};

extern const XmlAttrSpec kUnGainsRowAttrs[24];
extern const XmlAttrSpec kUnGainsDetailAttrs[19];
extern const XmlAttrSpec kUnGainsCalcAttrs[8];

// The attribute texts of the table's entries, in order ("" for an absent optional one); FALSE,
// with out emptied, when a required one is absent or the node is no element.
BOOL ReadXmlAttributes(const MSXML2::IXMLDOMNode& node, const XmlAttrSpec* pTable, int nCount, CStringArray* pOut);
template <size_t N>
BOOL ReadXmlAttributes(const MSXML2::IXMLDOMNode& node, const XmlAttrSpec (&table)[N], CStringArray* pOut) {
  return ReadXmlAttributes(node, table, static_cast<int>(N), pOut);
}

// One holding (from a Row element) or one of its lots (from a detail element).
class CUnGainsData {
 public:
  CUnGainsData() = default;
  CUnGainsData(CUnGainsData&&) = default;
  CUnGainsData& operator=(CUnGainsData&&) = default;
  virtual ~CUnGainsData() = default;
  // From the values of the row table (LoadRow) or the detail table (LoadDetail), in table order;
  // FALSE for a short array.
  BOOL LoadRow(const CStringArray& values);
  BOOL LoadDetail(const CStringArray& values);

  CString strAccountId, strAccountName, strStockId, strStockName, strMarket;
  int nKind = -1;
  double dQty = 0, dPrice = 0, dCost = 0, dRealPrice = 0, dMarketValue = 0;
  double dNet1 = 0, dNet2 = 0, dNet3 = 0, dNet4 = 0;
  CString strFeeRate, strTaxRate, strTaxGRate;
  double dCrAmt = 0, dCrInt = 0, dDnAmt = 0, dGtAmt = 0, dDnInt = 0, dGtInt = 0, dHiAmt = 0;
  double dEnteredPrice = 0;
  CString strTradeDate;
  char cSide = 'N';
  CString strOrderNo;
  double dInfo1 = 0, dInfo2 = 0, dInfo3 = 0, dLotCost = 0, dCsInt = 0;
  CString strModify;
  std::vector<std::unique_ptr<CUnGainsData>> lots;
};

// The kind text of a holding or lot under the service's credit type, then the side's text.
CString FormatTradeKindText(int nKind, char cSide, int nCreditType);
CString FormatSideText(char cSide);

// The grid row of a holding: 18 cells (account, symbol, market, kind, price, quantity, cost,
// real price, market value, net1-net4, entered price, calculate button, the calculated gain and
// rate, detail button). The row shares the holding (its attached value).
class CPlaxStockUnGainsRec : public CStockTradeRec {
  DECLARE_DYNAMIC(CPlaxStockUnGainsRec)
 public:
  explicit CPlaxStockUnGainsRec(const std::shared_ptr<CUnGainsData>& pHolding, int nCreditType = 0);
  CUnGainsData* GetHolding() const;
  // Cells 15 and 16 after a calculation: each red above 0, else green.
  void SetCalcResult(const CString& strGain, const CString& strRate);
};

constexpr UINT kUnGainsCalcCommand = 6907;
constexpr UINT kUnGainsDetailCommand = 6914;

// The lot rows of a holding's detail grid and their total row: 17 cells (trade date, market,
// kind, order number, price, cost button, quantity, two credit amounts, cost, csint, real price,
// market value, interest, net1-net3). A lot row shares nothing: it points at its lot (attached
// value), which its holding keeps.
class VURDetailReportRec2 : public CStockTradeRec {
  DECLARE_DYNAMIC(VURDetailReportRec2)
 public:
  VURDetailReportRec2(const CUnGainsData* pData, BOOL bTotal, int nCreditType = 0);
  const CUnGainsData* GetLot() const;
};

// The total of a holding's lots: the holding's figures and the sums of the lots' credit
// amounts.
CUnGainsData MakeLotsTotal(const CUnGainsData& holding);

constexpr UINT kUnGainsCostCommand = 6917;
