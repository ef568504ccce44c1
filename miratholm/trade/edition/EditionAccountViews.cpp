#include "miratholm/trade/edition/EditionAccountViews.h"

#include <cstdlib>

#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/trade/broker/HolmAnswer.h"
#include "miratholm/trade/broker/HolmCreditViews.h"
#include "miratholm/trade/grid/CLombCells.h"
#include "miratholm/trade/grid/CLombReportCol.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "platform/xtp/CXTPReportControl.h"

IMPLEMENT_DYNCREATE(CViewBrevQueryQuota, CHolmAccountView)

namespace {

enum : UINT {
  kStrTitleQuota = 60100,
  kStrColQuotaStock = 60101,
  kStrColMarginQuota = 60102,
  kStrColMarginUsed = 61048,
  kStrColShortQuota = 60104,
  kStrColShortUsed = 61050,
  kStrQuerySymbol = 62313,
  kStrQueryAll = 62314,
  kStrMarginStop = 61112,
  kStrShortStop = 61113,
};
constexpr UINT kQuerySymbolId = 1101, kQueryAllId = 1102;

const ReportColumnDef kQuotaColumns[] = {
    {RUNTIME_CLASS(CLombReportCol), 0, kStrColQuotaStock, 180, -1, true, DT_CENTER | DT_VCENTER, false, true, true},
    {RUNTIME_CLASS(CLombReportCol), 1, kStrColMarginQuota, 60, -1, true, DT_RIGHT | DT_VCENTER, false, true, true},
    {RUNTIME_CLASS(CLombReportCol), 2, kStrColMarginUsed, 60, -1, true, DT_RIGHT | DT_VCENTER, false, true, true},
    {RUNTIME_CLASS(CLombReportCol), 3, kStrColShortQuota, 60, -1, true, DT_RIGHT | DT_VCENTER, false, true, true},
    {RUNTIME_CLASS(CLombReportCol), 4, kStrColShortUsed, 60, -1, true, DT_RIGHT | DT_VCENTER, false, true, true}};

const ViewFieldDef kQuotaFields[] = {{0, "StockID", 1, 1}, {1, "Market", 1, 1}, {2, "CRQuota", 1, 1},
                                     {3, "CRUsed", 1, 1},  {4, "DBQuota", 1, 1}, {5, "DBUsed", 1, 1},
                                     {6, "CRStop", 1, 1},  {7, "DBStop", 1, 1},  {0, "", 0, 0}};

CString At(const holm::Fields& f, size_t i) { return i < f.size() ? f[i] : CString(); }

CXTPReportRecordItem* SortedText(const CString& text, double key) {
  auto* cell = new CReportRecordItemNumber(key, -1, "", "", 0);
  cell->SetCaption(text);
  return cell;
}

// An amount: grouped, empty when it is 0 (it still sorts as 0).
CXTPReportRecordItem* AmountCell(const CString& text) {
  const CString shown = COrderUtil::ConvertNumber(text, -1);
  auto* cell = new CReportRecordItemNumber(std::atof(text), -1, "", "", 0);
  cell->SetCaption(shown);
  cell->SetBlankWhenZero(shown == "0");
  return cell;
}

}  // namespace

BEGIN_MESSAGE_MAP(CViewBrevQueryQuota, CHolmAccountView)
ON_WM_CREATE()
ON_BN_CLICKED(kQuerySymbolId, OnQuerySymbol)
ON_BN_CLICKED(kQueryAllId, OnQueryAll)
ON_BN_CLICKED(kQueryButtonId, OnQueryAll)
END_MESSAGE_MAP()

CViewBrevQueryQuota::CViewBrevQueryQuota() {
  m_bSymbol = TRUE;
  m_bNoAccount = TRUE;
  m_bNoDataMessage = FALSE;
  SetTitleText(TradeString(kStrTitleQuota));
}

int CViewBrevQueryQuota::OnCreate(LPCREATESTRUCT lpcs) {
  if (CHolmAccountView::OnCreate(lpcs) == -1) return -1;
  // The two query buttons after the symbol edit; the title's labels move past them.
  CRect edit;
  m_symbolEdit.GetWindowRect(&edit);
  ScreenToClient(&edit);
  CFont* font = CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT));
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
  if (!m_symbolButton.Create(TradeString(kStrQuerySymbol), style, CRect(edit.right + 4, 3, edit.right + 68, 27), this, kQuerySymbolId) ||
      !m_allButton.Create(TradeString(kStrQueryAll), style, CRect(edit.right + 72, 3, edit.right + 136, 27), this, kQueryAllId))
    return -1;
  m_symbolButton.SetFont(font, FALSE);
  m_allButton.SetFont(font, FALSE);
  for (CWnd* w : {static_cast<CWnd*>(&m_statusLabel)}) {
    CRect rc;
    w->GetWindowRect(&rc);
    ScreenToClient(&rc);
    rc.OffsetRect(140, 0);
    w->MoveWindow(rc);
  }
  return 0;
}

void CViewBrevQueryQuota::OnQuerySymbol() {
  // The typed stock only; an empty edit asks for every stock.
  OnAccountFreeQuery();
}

void CViewBrevQueryQuota::OnQueryAll() {
  SetSymbolText("");
  OnAccountFreeQuery();
}

const ReportColumnDef* CViewBrevQueryQuota::GetColumnTable(int* pCount) const {
  if (pCount != nullptr) *pCount = static_cast<int>(sizeof kQuotaColumns / sizeof kQuotaColumns[0]);
  return kQuotaColumns;
}

double CViewBrevQueryQuota::QuotaSortValue(const CString& strValue, BOOL bStopped) {
  if (bStopped) return -2;
  if (strValue == "999999") return -1;
  return std::atof(strValue);
}

BOOL CViewBrevQueryQuota::BuildRequest(ITSObject* pObject, ITSRequest** ppRequest) {
  ITSParam* param = YorvPCreateTSParam();
  if (param == nullptr) return FALSE;
  param->AddText(CViewHolmStockQueryQuota::RequestSymbol(GetSymbolCode()));
  const BOOL ok = YorvPRequest_Quota(pObject, ppRequest, param);
  param->Release();
  return ok;
}

int CViewBrevQueryQuota::AddRows(ITSResult*) {
  int shown = 0;
  holm::ForEachRow(m_strAnswer, [&](const MSXML2::IXMLDOMNode& node) {
    const holm::Fields f = holm::ReadFields(node, kQuotaFields);
    if (At(f, 0).IsEmpty()) return;
    const BOOL marginStop = std::atoi(At(f, 6)) != 0, shortStop = std::atoi(At(f, 7)) != 0;
    auto* rec = new CHolmAccountRec;
    rec->AddItem(new CReportRecordItemProdID(At(f, 1).IsEmpty() ? At(f, 0) : COrderUtil::FormatSymbolString(At(f, 0), At(f, 1), 1),
                                             At(f, 0)));
    rec->AddItem(SortedText(CViewHolmStockQueryQuota::QuotaText(At(f, 2), marginStop, kStrMarginStop),
                            QuotaSortValue(At(f, 2), marginStop)));
    rec->AddItem(AmountCell(At(f, 3)));
    rec->AddItem(SortedText(CViewHolmStockQueryQuota::QuotaText(At(f, 4), shortStop, kStrShortStop),
                            QuotaSortValue(At(f, 4), shortStop)));
    rec->AddItem(AmountCell(At(f, 5)));
    rec->SetOrder(nullptr);
    m_pGrid->AddRecord(rec);
    ++shown;
  });
  return shown;
}
