/*
 * Shows two lists of realised-gain detail lines in one dialog, an upper and a lower grid built
 * from a shared column table. ReadDetailLine keeps an XML element's attributes as named texts, the
 * dialog holds two lists of such lines, and Fill turns each line into a row record, which parses
 * and formats the texts only then. OnCreate makes the grids and their columns, and OnInitDialog
 * afterwards places them and calls Fill. Columns and cells are tied by position alone, so the
 * column table and the order of the AddItem calls in the record's constructor have to change
 * together.
 */
#include "miratholm/trade/broker/CHolmStockRealizedDetailDlg.h"

#include <cstdlib>
#include <optional>
#include <string>

#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxTrade/CTradeViewParser.h"
#include "miratholm/trade/broker/BrokerStrings.h"
#include "miratholm/trade/broker/CHolmAccountView.h"
#include "miratholm/trade/broker/HolmMoney.h"
#include "miratholm/trade/grid/CLombReportCol.h"
#include "miratholm/trade/grid/CLombReportCtrl.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "platform/user/dialogtemplate.h"
#include "platform/xtp/CXTPReportColumn.h"

namespace {

constexpr int kCenter = DT_CENTER | DT_VCENTER;
constexpr int kRight = DT_RIGHT | DT_VCENTER;

// Registers the dialog's template once per process. The captions are read at that first call, so
// later calls change nothing, even if the text tables would then answer differently.
void RegisterDetailTemplate() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  DialogTemplate t(0, 0, 480, 260, BrokerString(kStrColDetail).GetString());
  // The placeholder marks where the grids go: its top and width, the lower grid below it.
  t.Font(9, "MS Shell Dlg")
      .LText(CHolmStockRealizedDetailDlg::kPlaceholder, "", 5, 5, 470, 0)
      .PushButton(CHolmStockRealizedDetailDlg::kRefresh, TradeString(kStrQuery).GetString(), 366, 240, 50, 14)
      .PushButton(CHolmStockRealizedDetailDlg::kClose, TradeString(kStrDetailClose).GetString(), 422, 240, 50, 14);
  DialogRegisterTemplate(nullptr, MAKEINTRESOURCEA(kRealizedDetailDialog), t);
}

// The captions of the two grids' columns: the upper's and, where it differs, the lower's.
struct DetailColumn {
  UINT upper, lower;
};
// The position in this table is the column's item index, which is also the position of the cell in
// the record. The grids agree up to 14; from 15 on the lower one has the matched credit amount
// inserted, so its net amount moves from 15 to 16 and its cost from 16 to 17. The last entry has
// no upper caption because the upper grid stops at 18 columns.
const DetailColumn kColumns[] = {
    {kStrColTradeDate, kStrColTradeDate},   {kStrColMarket, kStrColMarket},       {kStrColKind, kStrColKind},
    {kStrColOrderNo, kStrColOrderNo},       {kStrColMatchPrice, kStrColMatchPrice}, {kStrColDetailQty, kStrColQty},
    {kStrColPayNet, kStrColPayNet},         {kStrColFee, kStrColFee},             {kStrColTax, kStrColTax},
    {kStrColTaxG, kStrColTaxG},             {kStrColCrAmt1, kStrColCrAmt1},       {kStrColCrAmt2, kStrColCrAmtOpen},
    {kStrColInterest, kStrColInterest},     {kStrColHiAmt, kStrColHiAmt},         {kStrColDbFee, kStrColDbFee},
    {kStrColNet, kStrColCrMatched},         {kStrColCost, kStrColNet},            {kStrColDetailGains, kStrColCost},
    {0, kStrColQtyMatched}};

void BuildColumns(CLombReportCtrl* grid, bool lower, bool showCredit) {
  std::vector<ReportColumnDef> rows;
  const int n = lower ? 19 : 18;
  for (int i = 0; i < n; ++i) {
    // Only column 15 of the lower grid can start hidden. OnCreate asks for it visible, and
    // OnInitDialog later sets its visibility by the owner's class name.
    const bool visible = !(lower && i == 15) || showCredit;
    rows.push_back({RUNTIME_CLASS(CLombReportCol), i, lower ? kColumns[i].lower : kColumns[i].upper, 180, -1, false,
                    i <= 3 ? kCenter : kRight, false, visible, true});
  }
  BuildReportColumns(grid, rows.data(), n);
}

// A whole-number amount: the value rounded to a whole number and grouped; empty for an exact
// zero.
CXTPReportRecordItem* Whole(double value) {
  // The test comes before the rounding, so 0 gives a blank cell while 0.4 is still formatted, as
  // "0".
  if (value == 0.0) return HolmTextCell(CString());
  CString text;
  text.Format("%.0f", value);
  return HolmTextCell(COrderUtil::ConvertNumber(text, -1));
}

}  // namespace

IMPLEMENT_DYNAMIC(CHolmStockRealizedDetailRec, CHolmAccountRec)

CString RealizedOrderTypeText(int nCreditType, int nKind, int nSide) {
  // The day-trade kinds name their leg instead of the side.
  if (nKind == 9 || nKind == 15) {
    // Each side other than 'B' counts as the sell leg here, unlike the switch on the side below,
    // which adds nothing for an unknown side.
    const UINT leg = nKind == 9 ? (nSide == 'B' ? kStrLegBuy : kStrLegSell) : (nSide == 'B' ? kStrLegBuyFirst : kStrLegSellFirst);
    return BrokerString(nCreditType == 1 ? kStrKindDayTradeLegs : kStrKindCash) + BrokerString(leg);
  }
  CString text = BrokerString(kStrKindCash);
  // Unless the credit type is 1 the kind is ignored and the text stays cash. With type 1, kind 1
  // and side 'S' give the margin text followed by the sell text; a kind not listed leaves the
  // side's text alone.
  if (nCreditType == 1) {
    switch (nKind) {
      case 0: break;
      case 1:
      case 3:
      case 5: text = BrokerString(kStrKindMargin); break;
      case 2:
      case 4:
      case 6: text = BrokerString(kStrKindShort); break;
      case 7: text = BrokerString(kStrKindBorrowedSell); break;
      case 8: text = BrokerString(kStrKindDayTradeSell); break;
      default: text.Empty(); break;
    }
  }
  switch (nSide) {
    case 'B': return text + TradeString(kStrBuy);
    case 'S': return text + TradeString(kStrSell);
    case 'L': return text + TradeString(37209);
    case 'O': return text + TradeString(37208);
    default: return text;
  }
}

// Adds the cells in column order: 18 for an upper line, 19 for a lower one. A cell added or left
// out in the middle would shift all later values under the wrong captions.
CHolmStockRealizedDetailRec::CHolmStockRealizedDetailRec(const RealizedDetailLine& line, BOOL bLower) {
  // An attribute the line lacks reads as an empty text and so as 0, which Whole shows as a blank
  // cell.
  auto v = [&](LPCSTR name) { return std::strtod(line.Get(name), nullptr); };
  const long date = holm::DateOf(line.Get("TDate"));
  CString dateText;
  // Splits YYYYMMDD without padding: 20240305 gives 2024, 202403 % 100 = 3 and 5, shown as
  // 2024/3/5. A date of 0 or less leaves the cell blank.
  if (date > 0) dateText.Format("%ld/%ld/%ld", date / 10000, date / 100 % 100, date % 100);
  CDealMgr* deal = DealMgr();
  // Without a deal manager the credit type is 0, so each row's kind reads as cash, whatever its OT
  // code.
  const int credit = deal != nullptr ? deal->GetCreditType() : 0;
  AddItem(HolmTextCell(dateText));
  AddItem(HolmTextCell(HolmMarketText(line.Get("Market"))));
  AddItem(HolmTextCell(RealizedOrderTypeText(credit, HolmCreditKind(line.Get("OT")), CTradeViewParser::ParseBS(line.Get("BS")))));
  AddItem(HolmTextCell(line.Get("OrderNo")));
  // The price with two decimals.
  auto* price = new CReportRecordItemNumber(std::atof(line.Get("Price")), "%.2lf", -1, "", "", 0);
  AddItem(price);
  CString qty;
  qty.Format("%d", std::atoi(line.Get("Qty")));
  AddItem(HolmTextCell(COrderUtil::ConvertNumber(qty, -1)));
  AddItem(Whole(v("Amt")));
  AddItem(Whole(v("Fee")));
  AddItem(Whole(v("Tax")));
  AddItem(Whole(v("TaxG")));
  AddItem(Whole(bLower ? v("UnDNAmt") : v("DNAmt")));
  // The lower grid reads the "Un" attributes for this cell and for the one before it; the upper
  // reads the plain ones.
  AddItem(Whole(bLower ? v("UnGTAmt") + v("UnCRAmt") : v("GTAmt") + v("CRAmt")));
  AddItem(Whole(v("MarginInt") + v("AssureInt") + v("ExpectInt")));
  AddItem(Whole(v("HiAmt")));
  AddItem(Whole(v("DBFee")));
  // This extra cell takes position 15 in the lower grid and pushes the net amount to 16. It is
  // added even when its column is hidden, because the later columns count on it.
  if (bLower) AddItem(Whole(v("CRAmtc") + v("CRIntc")));
  AddItem(Whole(v("PayNet")));
  if (bLower) {
    AddItem(Whole(v("CostR")));
    AddItem(Whole(v("QtyR")));
  } else {
    AddItem(Whole(v("Cost")));
    AddItem(Whole(v("Gains")));
    // Position 17 is the gains cell of an upper row, which takes the colour of the gains' sign.
    // Lower rows have their cost there and set no gains.
    SetGains(holm::CentsOf(line.Get("Gains")), {17});
  }
  SetOrder(nullptr);
}

// Returns the first field of that name. A missing attribute and an empty one look the same to the
// caller.
CString RealizedDetailLine::Get(LPCSTR name) const {
  for (const auto& [n, v] : fields)
    if (n == name) return v;
  return CString();
}

// Keeps just the attributes named in the list, and of those the ones the element has. A null node
// or one that is not an element gives a line without fields, whose every Get is empty. A new cell
// that reads another attribute needs its name added here, or it stays blank.
RealizedDetailLine ReadDetailLine(const MSXML2::IXMLDOMNode& element) {
  RealizedDetailLine line;
  if (!element || element.GetnodeType() != MSXML2::NODE_ELEMENT) return line;
  MSXML2::IXMLDOMElement e(element);
  static const char* const kNames[] = {"AID",    "TDate",   "StockID", "StockName", "Market",  "OT",       "BS",
                                       "OrderNo", "Price",  "Qty",     "Amt",       "Fee",     "Tax",      "TaxG",
                                       "UnDNAmt", "DNAmt",  "UnGTAmt", "GTAmt",     "UnCRAmt", "CRAmt",    "MarginInt",
                                       "AssureInt", "ExpectInt", "HiAmt", "DBFee",  "PayNet",  "Cost",     "Gains",
                                       "CRAmtc",  "CRIntc", "CostR",   "QtyR"};
  for (const char* n : kNames)
    if (std::optional<std::string> v = e.getAttribute(n)) line.fields.emplace_back(n, v->c_str());
  return line;
}

BEGIN_MESSAGE_MAP(CHolmStockRealizedDetailDlg, CDialog)
ON_WM_CREATE()
ON_BN_CLICKED(kRefresh, OnRefresh)
ON_BN_CLICKED(kClose, OnClose2)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CHolmStockRealizedDetailDlg::CHolmStockRealizedDetailDlg(const std::vector<RealizedDetailLine>& upper,
                                                         const std::vector<RealizedDetailLine>& lower,
                                                         const CString& strOwnerClass, CWnd* pParent)
    : CDialog(kRealizedDetailDialog, pParent), m_upper(upper), m_lower(lower), m_strOwnerClass(strOwnerClass) {
  // The template has to be registered before the dialog's window is created, since creation looks
  // it up by its id.
  RegisterDetailTemplate();
}

CHolmStockRealizedDetailDlg::~CHolmStockRealizedDetailDlg() = default;

// Replaces the stored lines only. Grids already on screen keep their old rows until Fill runs
// again, and the window title, set in OnInitDialog, is not updated.
void CHolmStockRealizedDetailDlg::SetRows(const std::vector<RealizedDetailLine>& upper,
                                          const std::vector<RealizedDetailLine>& lower) {
  m_upper = upper;
  m_lower = lower;
}

int CHolmStockRealizedDetailDlg::OnCreate(LPCREATESTRUCT lpcs) {
  if (CDialog::OnCreate(lpcs) == -1) return -1;
  m_pUpper = std::make_unique<CLombReportCtrl>();
  m_pLower = std::make_unique<CLombReportCtrl>();
  // The grids start with empty rectangles because the template's controls, which the layout is
  // measured from, do not exist yet at this point. Returning -1 makes the creation of the dialog
  // fail.
  if (!m_pUpper->CreateControl(this, kUpperGrid, CRect(0, 0, 0, 0), 32, 16, 74, 0x50810115) ||
      !m_pLower->CreateControl(this, kLowerGrid, CRect(0, 0, 0, 0), 32, 16, 74, 0x50810115))
    return -1;
  BuildColumns(m_pUpper.get(), false, true);
  BuildColumns(m_pLower.get(), true, true);
  return 0;
}

BOOL CHolmStockRealizedDetailDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The account comes from the first upper line; with no upper lines the template's caption stays.
  if (!m_upper.empty()) SetWindowText(BrokerString(kStrColAccount) + ":" + m_upper.front().Get("AID"));
  CRect client;
  GetClientRect(&client);
  // Stands in when the placeholder is not found. Top and bottom are equal, like those of the
  // placeholder, whose height is 0, because the lower grid is placed from the bottom edge.
  CRect place(8, 8, client.right - 8, 8);
  if (CWnd* placeholder = GetDlgItem(kPlaceholder)) {
    placeholder->GetWindowRect(&place);
    ScreenToClient(&place);
    placeholder->ShowWindow(SW_HIDE);
  }
  CRect button(0, client.bottom - 30, 0, client.bottom);
  if (CWnd* refresh = GetDlgItem(kRefresh)) {
    refresh->GetWindowRect(&button);
    ScreenToClient(&button);
  }
  if (m_pUpper && m_pUpper->GetSafeHwnd() != nullptr)
    m_pUpper->MoveWindow(CRect(place.left, place.top, place.right, place.top + 125));
  // With the place at 8, the upper grid covers 8 to 133 and this one starts at 139, a gap of 6. It
  // ends 6 above the refresh button; the maximum keeps the height from going negative when the
  // button lies too high.
  if (m_pLower && m_pLower->GetSafeHwnd() != nullptr)
    m_pLower->MoveWindow(CRect(place.left, place.bottom + 131, place.right, std::max<int>(place.bottom + 131, button.top - 6)));
  // The matched credit amounts belong to the realised view's own lines, not the calculator's.
  if (m_pLower)
    if (CXTPReportColumn* credit = m_pLower->GetColumns()->Find(15)) credit->SetVisible(m_strOwnerClass == "CViewHolmStockRealized");
  // Comes after the visibility of column 15 is settled, since Fill also fits the columns.
  Fill();
  return TRUE;
}

void CHolmStockRealizedDetailDlg::Fill() {
  if (!m_pUpper || !m_pLower) return;
  // Both grids are emptied first, otherwise each refresh would add the same lines again.
  for (CLombReportCtrl* grid : {m_pUpper.get(), m_pLower.get()}) grid->ResetContent(FALSE);
  for (const RealizedDetailLine& l : m_upper) m_pUpper->AddRecord(new CHolmStockRealizedDetailRec(l, FALSE));
  for (const RealizedDetailLine& l : m_lower) m_pLower->AddRecord(new CHolmStockRealizedDetailRec(l, TRUE));
  const std::pair<int, int> giving{3, 60};
  for (CLombReportCtrl* grid : {m_pUpper.get(), m_pLower.get()}) {
    grid->AutoFitColumns(TRUE, &giving);
    // Populate builds the visible rows from the records, so it has to follow the AddRecord calls
    // and precede ExpandAll, which works on those rows.
    grid->Populate();
    grid->ExpandAll();
    grid->RedrawControl();
  }
}

// Rebuilds the rows from the lines already held; no request is sent, although the button carries
// the query caption.
void CHolmStockRealizedDetailDlg::OnRefresh() { Fill(); }

void CHolmStockRealizedDetailDlg::OnClose2() { EndDialog(IDOK); }

// Destroys the grid windows while their objects still exist. The null checks cover a dialog whose
// creation failed before both grids were made.
void CHolmStockRealizedDetailDlg::OnDestroy() {
  for (auto* grid : {m_pUpper.get(), m_pLower.get()})
    if (grid != nullptr && grid->GetSafeHwnd() != nullptr) grid->DestroyWindow();
  CDialog::OnDestroy();
}
