// The rows of the account report windows: CAuthMatchReportRec holds the row's own copy of the
// record, the symbol's pool stock key and the window's colour style (shared by the window and
// every row, so one change of the style recolours them all at the next paint), and asks the
// concrete rows for each cell's background and text colour. On it: the stock order and fill
// rows (CMatchSortRec: an order with its fills as child rows; CMatchQueryRec: a fill with live
// quote columns; CMatchTradeMergerRec: an order merged with its fills), the store and margin
// rows (CStoreQueryRec, CFinanceQueryPreRec, CFinanceDetailPreRec) and the futures and options
// order row (CMatchFutOptQueryRec, a two-leg order's second leg and later fills as children).
// Each row builds its cells at once, in the order of its report's column ids (the k*Columns
// tables), and sorts by the cells' own values.
//
// UI thread only.
#pragma once
#include <memory>
#include <vector>

#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/common/style/CReportColorStyle.h"
#include "platform/xtp/CXTPReportRecord.h"

class CStockKey;
class CXTPReportRecordItem;
class CXTPReportRow;

using ReportRowStylePtr = std::shared_ptr<IReportColorStyle>;

// The record of a report row: the order with the report's own values beside it.
struct CReportOrder : COrder {
  int OddLot = 0;           // 1: the quantities are shares, shown with the odd-lot marker
  int NoteCode = 0;         // 1, 2: the report's two notes
  std::time_t FillTime = 0;
  double FillPrice = 0;
  int AddUpVol = 0;         // accumulated filled quantity
  double FillAmount = 0;
  int ComboSide = 0;        // a two-leg order's (or fill's) combination side
  double Ext1 = 0;          // written by the row: a ratio or the second leg's price
  long Ext2 = 0;            // written by the row: the day's volume
  long long Store[16] = {}; // the store report's sixteen figures, in column order
  long long Collateral = 0, Guarantee = 0;
  double StoredRatio = 0;   // the maintenance ratio the record carries
  std::vector<CReportOrder> Fills;
};

class CAuthMatchReportRec : public CXTPReportRecord {
  DECLARE_DYNAMIC(CAuthMatchReportRec)
 public:
  CAuthMatchReportRec();
  CAuthMatchReportRec(const CReportOrder& order, CStockKey* pKey, ReportRowStylePtr style);

  CReportOrder* GetOrder() { return &m_order; }
  void SetOrder(const CReportOrder& order) { m_order = order; }
  CStockKey* GetStockKey() const { return m_pKey; }
  void SetStockKey(CStockKey* pKey) { m_pKey = pKey; }
  ReportRowStylePtr GetColorStyle() const { return m_style; }
  void SetColorStyle(ReportRowStylePtr style) { m_style = std::move(style); }

  // Each cell's background and text colour by the row's parity and the concrete row's hooks;
  // rows never show the selection.
  void GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pItemMetrics) override;
  virtual COLORREF GetItemBackColor(CXTPReportRecordItem* pItem, COLORREF clrBack) = 0;
  virtual COLORREF GetItemTextColor(CXTPReportRecordItem* pItem, CXTPReportRow* pRow, COLORREF clrText) = 0;
  virtual COLORREF GetRowBackColor(BOOL bEven) = 0;

  // The symbol's name with its code ("%s(%s)") when the id has a market suffix and the symbol
  // service knows it, else the id.
  static CString GetSymbolDisplayName(const CString& strId, BOOL bWithCode);
  // The price in the symbol's decimals (rounded half away from zero) with a key, else format.
  static CString FormatPriceText(double dPrice, const CStockKey* pKey, const char* pszFormat = "%.2f");

 protected:
  COLORREF Color(int nId) const;
  int IndexOf(const CXTPReportRecordItem* pItem) const;
  // The cell recipes the rows share.
  void AddSymbolCell(BOOL bWithCode);
  void AddOrderTypeCell();
  void AddTimeCell(std::time_t t, const char* pszFormat, const char* pszNone = "--");
  void AddPriceCell(double dPrice);
  void AddQuantityCell(int nShares, BOOL bBlankWhenZero = FALSE);
  void AddFillPriceCell(double dPrice, BOOL bBlankWhenZero);
  void AddStateCell();
  void AddNoteCell();
  void AddCurrentPriceCell();
  void AddSourceCell(int nTable);
  void AddEmptyCells(int nUpTo);
  // Remaining quantity in units: the order less its own and every fill's filled quantity.
  int RemainingUnits() const;
  // Background 3 / 4 for a price at the symbol's limit up / down, with text colour 1.
  BOOL LimitColors(CXTPReportRecordItem* pItem, COLORREF* pBack, COLORREF* pText) const;
  // By quote field 78: up, unchanged or down; 1 without a quote.
  int ChangeColorId(int nUp, int nSame, int nDown) const;
  static int SideColorId(int nSide, int nBuy, int nSell);
  static int SideStateColorId(int nSide, int nState, const int ids[4]);
  static int StateColorId(int nState);
  // A child row of the fill entry for each of the order's fills.
  template <class Row, class Fill>
  void AddChildren(Fill fill);

  CReportOrder m_order;
  CStockKey* m_pKey = nullptr;
  ReportRowStylePtr m_style;
};

// "TIME", "NO", "ID", "TYPE", "NOTE", "ASKPRICE", "ASKAMOUNT", "STATE", "BIDPRICE", "BIDAMOUNT",
// "VOLREMAIN", "PRICE", "SOURCE"; one child per fill.
class CMatchSortRec : public CAuthMatchReportRec {
  DECLARE_DYNAMIC(CMatchSortRec)
 public:
  static const char* const kColumns[13];
  CMatchSortRec() = default;
  CMatchSortRec(const CReportOrder* pOrder, CStockKey* pKey, ReportRowStylePtr style);
  COLORREF GetItemBackColor(CXTPReportRecordItem* pItem, COLORREF clrBack) override;
  COLORREF GetItemTextColor(CXTPReportRecordItem* pItem, CXTPReportRow* pRow, COLORREF clrText) override;
  COLORREF GetRowBackColor(BOOL bEven) override { return Color(bEven ? 19 : 20); }
};

// "NO", "ID", "TYPE", "BIDAMOUNT", "BIDPRICE", "BIDTOTAL", "BIDTIME", "PRICE",
// "PRICEFLUCTUATION", "VOLUME", "SOURCE".
class CMatchQueryRec : public CAuthMatchReportRec {
  DECLARE_DYNAMIC(CMatchQueryRec)
 public:
  static const char* const kColumns[11];
  CMatchQueryRec() = default;
  CMatchQueryRec(const CReportOrder* pOrder, CStockKey* pKey, ReportRowStylePtr style);
  COLORREF GetItemBackColor(CXTPReportRecordItem* pItem, COLORREF clrBack) override;
  COLORREF GetItemTextColor(CXTPReportRecordItem* pItem, CXTPReportRow* pRow, COLORREF clrText) override;
  COLORREF GetRowBackColor(BOOL bEven) override { return Color(bEven ? 56 : 57); }
};

// "NO", "ID", "TYPE", "ASKAMOUNT", "ASKPRICE", "ASKTIME", "BIDAMOUNT", "VOLREMAIN",
// "ADDUPAMOUNT", "BIDPRICE", "BIDTOTAL", "BIDTIME", "SOURCE"; one child per fill.
class CMatchTradeMergerRec : public CAuthMatchReportRec {
  DECLARE_DYNAMIC(CMatchTradeMergerRec)
 public:
  static const char* const kColumns[13];
  CMatchTradeMergerRec() = default;
  CMatchTradeMergerRec(const CReportOrder* pOrder, CStockKey* pKey, ReportRowStylePtr style);
  COLORREF GetItemBackColor(CXTPReportRecordItem* pItem, COLORREF clrBack) override;
  COLORREF GetItemTextColor(CXTPReportRecordItem* pItem, CXTPReportRow* pRow, COLORREF clrText) override;
  COLORREF GetRowBackColor(BOOL bEven) override { return Color(bEven ? 77 : 78); }
};

// "ID", "PRICERT", "PRICECHANGERATIO", then the sixteen store figures to "EQUEL".
class CStoreQueryRec : public CAuthMatchReportRec {
  DECLARE_DYNAMIC(CStoreQueryRec)
 public:
  static const char* const kColumns[19];
  CStoreQueryRec() = default;
  CStoreQueryRec(const CReportOrder* pOrder, CStockKey* pKey, ReportRowStylePtr style);
  COLORREF GetItemBackColor(CXTPReportRecordItem* pItem, COLORREF clrBack) override;
  COLORREF GetItemTextColor(CXTPReportRecordItem* pItem, CXTPReportRow* pRow, COLORREF clrText) override;
  COLORREF GetRowBackColor(BOOL bEven) override { return Color(bEven ? 142 : 143); }
};

// The margin rows' live maintenance ratio at the current price: a margin purchase's market
// value over its collateral, a short sale's guarantee and collateral over its market value,
// in percent; 0 when it cannot be worked.
double LiveMaintenanceRatio(int nCreditKind, double dPrice, int nShares, long long nCollateral, long long nGuarantee);

// A margin purchase or short sale position: "ID", "TYPE", "AMOUNT", "BIDDATE", "COLLATERAL",
// "GUARANTEE", "PREPRESERVERATIO", "PRESERVERATIO", "PRICE".
class CFinanceQueryPreRec : public CAuthMatchReportRec {
  DECLARE_DYNAMIC(CFinanceQueryPreRec)
 public:
  static const char* const kColumns[9];
  CFinanceQueryPreRec() = default;
  CFinanceQueryPreRec(const CReportOrder* pOrder, CStockKey* pKey, ReportRowStylePtr style);
  COLORREF GetItemBackColor(CXTPReportRecordItem*, COLORREF clrBack) override { return clrBack; }
  COLORREF GetItemTextColor(CXTPReportRecordItem* pItem, CXTPReportRow* pRow, COLORREF clrText) override;
  COLORREF GetRowBackColor(BOOL bEven) override { return Color(bEven ? 163 : 164); }

 protected:
  // The base alone: the detail row builds its own cells.
  CFinanceQueryPreRec(const CReportOrder& order, CStockKey* pKey, ReportRowStylePtr style)
      : CAuthMatchReportRec(order, pKey, std::move(style)) {}
};

// A fill of such a position: "ID", "TYPE", "MATCHVOL", "MATCHPRICE", "MATCHDATE", "COLLATERAL",
// "GUARANTEE", "PRESERVERATIO", "REFERPRESERVERATIO", "RTPRICE".
class CFinanceDetailPreRec : public CFinanceQueryPreRec {
  DECLARE_DYNAMIC(CFinanceDetailPreRec)
 public:
  static const char* const kColumns[10];
  CFinanceDetailPreRec() = default;
  CFinanceDetailPreRec(const CReportOrder* pOrder, CStockKey* pKey, ReportRowStylePtr style);
};

// "TIME", "NO", "ID", "TYPE", "EQUEL", "NOTE", "ASKPRICE", "ASKAMOUNT", "STATE", "BIDPRICE",
// "BIDAMOUNT", "VOLREMAIN", "PRICE", "SOURCE". A two-leg order (kinds 3 and 6) shows its first
// leg; its fill list's entry 0 is the second leg's first fill (a second-leg child row), the
// later entries the further fills of the first and the second leg in turn.
class CMatchFutOptQueryRec : public CAuthMatchReportRec {
  DECLARE_DYNAMIC(CMatchFutOptQueryRec)
 public:
  static const char* const kColumns[14];
  CMatchFutOptQueryRec() = default;
  CMatchFutOptQueryRec(const CReportOrder* pOrder, CStockKey* pKey, CStockKey* pKey2, ReportRowStylePtr style);
  static BOOL IsTwoLegKind(int nKind) { return nKind == 3 || nKind == 6; }
  // The contracts still open: a two-leg order's fills count half.
  int GetRemainQty() const;
  COLORREF GetItemBackColor(CXTPReportRecordItem* pItem, COLORREF clrBack) override;
  COLORREF GetItemTextColor(CXTPReportRecordItem* pItem, CXTPReportRow* pRow, COLORREF clrText) override;
  COLORREF GetRowBackColor(BOOL bEven) override { return Color(bEven ? 176 : 177); }

 private:
  void BuildItems(BOOL bTwoLeg);
  BOOL AddSecondLegRow(CStockKey* pKey2);
  BOOL AddLegFillRows(CStockKey* pKey2);
  void AddFillCells(const CReportOrder& fill, CStockKey* pKey, BOOL bBlankWhenZero);
  // The effective side of a cell: a two-leg row's combination side, a child's of its fill entry.
  int EffectiveSide() const;
  int m_nChildIndex = -1;  // the child's index among its parent's children; -1 for a top row
};
