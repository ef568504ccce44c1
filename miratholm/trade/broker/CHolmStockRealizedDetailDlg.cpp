#include "miratholm/trade/broker/CHolmStockRealizedDetailDlg.h"

#include <cstdlib>
#include <optional>
#include <string>

#include "clientlibs/goxTrade/COrder.h"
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

void RegisterDetailTemplate() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  DialogTemplate t(0, 0, 480, 260, BrokerString(kStrColDetail).GetString());
  t.Font(9, "MS Shell Dlg")
      .PushButton(CHolmStockRealizedDetailDlg::kRefresh, TradeString(kStrQuery).GetString(), 366, 240, 50, 14)
      .PushButton(CHolmStockRealizedDetailDlg::kClose, TradeString(kStrDetailClose).GetString(), 422, 240, 50, 14);
  DialogRegisterTemplate(nullptr, MAKEINTRESOURCEA(kRealizedDetailDialog), t);
}

// The captions of the two grids' columns: the upper's and, where it differs, the lower's.
struct DetailColumn {
  UINT upper, lower;
};
const DetailColumn kColumns[] = {
    {kStrColTradeDate, kStrColTradeDate}, {kStrColMarket, kStrColMarket}, {kStrColKind, kStrColKind},
    {kStrColOrderNo, kStrColOrderNo},     {kStrColMatchPrice, kStrColMatchPrice}, {kStrColQty, kStrColQty},
    {kStrColPayNet, kStrColPayNet},       {kStrColFee, kStrColFee},     {kStrColTax, kStrColTax},
    {kStrColTaxG, kStrColTaxG},           {kStrColCrAmt1, kStrColCrAmt1}, {kStrColCrAmt2, kStrColCrAmt2},
    {kStrColInterest, kStrColInterest},   {kStrColHiAmt, kStrColHiAmt}, {kStrColDbFee, kStrColDbFee},
    {kStrColNet, kStrColCrIntDay},        {kStrColCost, kStrColNet},    {kStrColGains, kStrColCost},
    {0, kStrColQty}};

void BuildColumns(CLombReportCtrl* grid, bool lower, bool showCredit) {
  std::vector<ReportColumnDef> rows;
  const int n = lower ? 19 : 18;
  for (int i = 0; i < n; ++i) {
    const bool visible = !(lower && i == 15) || showCredit;
    rows.push_back({RUNTIME_CLASS(CLombReportCol), i, lower ? kColumns[i].lower : kColumns[i].upper, 90, -1, false,
                    i <= 3 ? kCenter : kRight, false, visible, true});
  }
  BuildReportColumns(grid, rows.data(), n);
}

// A whole-number amount: empty for zero.
CXTPReportRecordItem* Whole(int64_t cents) { return HolmCentsCell((cents / 100) * 100, TRUE); }

CHolmAccountRec* LineRecord(const RealizedDetailLine& line, bool lower) {
  auto c = [&](LPCSTR name) { return holm::CentsOf(line.Get(name)); };
  auto* rec = new CHolmAccountRec;
  const long date = holm::DateOf(line.Get("TDate"));
  CString dateText;
  if (date > 0) dateText.Format("%ld/%ld/%ld", date / 10000, date / 100 % 100, date % 100);
  rec->AddItem(HolmTextCell(dateText));
  rec->AddItem(HolmTextCell(HolmMarketText(line.Get("Market"))));
  rec->AddItem(HolmTextCell(HolmTradeKindText(HolmCreditKind(line.Get("OT")), CTradeViewParser::ParseBS(line.Get("BS")))));
  rec->AddItem(HolmTextCell(line.Get("OrderNo")));
  rec->AddItem(HolmPriceCell(std::atof(line.Get("Price")), 2));
  rec->AddItem(HolmIntCell(std::atoi(line.Get("Qty"))));
  rec->AddItem(Whole(c("Amt")));
  rec->AddItem(Whole(c("Fee")));
  rec->AddItem(Whole(c("Tax")));
  rec->AddItem(Whole(c("TaxG")));
  rec->AddItem(Whole(lower ? c("UnDNAmt") : c("DNAmt")));
  rec->AddItem(Whole(lower ? c("UnGTAmt") + c("UnCRAmt") : c("GTAmt") + c("CRAmt")));
  rec->AddItem(Whole(c("MarginInt") + c("AssureInt") + c("ExpectInt")));
  rec->AddItem(Whole(c("HiAmt")));
  rec->AddItem(Whole(c("DBFee")));
  if (lower) rec->AddItem(Whole(c("CRAmtc") + c("CRIntc")));
  rec->AddItem(Whole(c("PayNet")));
  if (lower) {
    rec->AddItem(Whole(c("CostR")));
    rec->AddItem(HolmIntCell(std::atoi(line.Get("QtyR"))));
  } else {
    rec->AddItem(Whole(c("Cost")));
    rec->AddItem(Whole(c("Gains")));
    rec->SetGains(c("Gains"), {17});
  }
  rec->SetOrder(nullptr);
  return rec;
}

}  // namespace

CString RealizedDetailLine::Get(LPCSTR name) const {
  for (const auto& [n, v] : fields)
    if (n == name) return v;
  return CString();
}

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
ON_BN_CLICKED(kRefresh, OnRefresh)
ON_BN_CLICKED(kClose, OnClose2)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CHolmStockRealizedDetailDlg::CHolmStockRealizedDetailDlg(const std::vector<RealizedDetailLine>& upper,
                                                         const std::vector<RealizedDetailLine>& lower,
                                                         const CString& strOwnerClass, CWnd* pParent)
    : CDialog(kRealizedDetailDialog, pParent), m_upper(upper), m_lower(lower), m_strOwnerClass(strOwnerClass) {
  RegisterDetailTemplate();
}

CHolmStockRealizedDetailDlg::~CHolmStockRealizedDetailDlg() = default;

void CHolmStockRealizedDetailDlg::SetRows(const std::vector<RealizedDetailLine>& upper,
                                          const std::vector<RealizedDetailLine>& lower) {
  m_upper = upper;
  m_lower = lower;
}

BOOL CHolmStockRealizedDetailDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CRect client;
  GetClientRect(&client);
  CRect button(0, client.bottom - 30, 0, client.bottom);
  if (CWnd* refresh = GetDlgItem(kRefresh)) {
    refresh->GetWindowRect(&button);
    ScreenToClient(&button);
  }
  const int top = 8, width = client.Width() - 16;
  m_pUpper = std::make_unique<CLombReportCtrl>();
  m_pLower = std::make_unique<CLombReportCtrl>();
  if (!m_pUpper->CreateControl(this, kUpperGrid, CRect(8, top, 8 + width, top + 125), 32, 16, 74, 0x50810115) ||
      !m_pLower->CreateControl(this, kLowerGrid, CRect(8, top + 131, 8 + width, std::max<int>(top + 140, button.top - 6)),
                               32, 16, 74, 0x50810115)) {
    EndDialog(IDCANCEL);
    return TRUE;
  }
  BuildColumns(m_pUpper.get(), false, true);
  // The matched credit amounts belong to the realised view's own lines, not the calculator's.
  BuildColumns(m_pLower.get(), true, m_strOwnerClass == "CViewHolmStockRealized");
  if (!m_upper.empty()) SetWindowText(BrokerString(kStrColAccount) + ":" + m_upper.front().Get("AID"));
  Fill();
  return TRUE;
}

void CHolmStockRealizedDetailDlg::Fill() {
  if (!m_pUpper || !m_pLower) return;
  for (CLombReportCtrl* grid : {m_pUpper.get(), m_pLower.get()}) grid->ResetContent(FALSE);
  for (const RealizedDetailLine& l : m_upper) m_pUpper->AddRecord(LineRecord(l, false));
  for (const RealizedDetailLine& l : m_lower) m_pLower->AddRecord(LineRecord(l, true));
  const std::pair<int, int> giving{3, 60};
  for (CLombReportCtrl* grid : {m_pUpper.get(), m_pLower.get()}) {
    grid->Populate();
    grid->AutoFitColumns(TRUE, &giving);
  }
}

void CHolmStockRealizedDetailDlg::OnRefresh() { Fill(); }

void CHolmStockRealizedDetailDlg::OnClose2() { EndDialog(IDOK); }

void CHolmStockRealizedDetailDlg::OnDestroy() {
  for (auto* grid : {m_pUpper.get(), m_pLower.get()})
    if (grid != nullptr && grid->GetSafeHwnd() != nullptr) grid->DestroyWindow();
  CDialog::OnDestroy();
}
