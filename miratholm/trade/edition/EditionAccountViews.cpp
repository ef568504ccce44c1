/*
 * Defines account views that ask the broker for data and show the answer either as grid rows or as
 * an HTML page in the grid's place. Each view describes its columns, supplies the request or its
 * parameters, and turns the answer into records in AddRows, which returns how many entries it
 * showed. The row code reads m_strAnswer and not the result passed to it, so filters can rebuild
 * the rows without asking again. The warning list and the futures privileges keep extra state
 * between calls: the first alternates between group and list requests, the second collects change
 * notices until its timer asks again.
 */
#include "miratholm/trade/edition/EditionAccountViews.h"

#include <algorithm>
#include <ctime>
#include <cstdlib>
#include <cstring>

#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "clientlibs/goxTrade/CBrokerServiceInfo.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "clientlibs/goxUI/CGoxHtmlCtrl.h"
#include "clientlibs/goxUtil/CXMLHelper.h"
#include "miratholm/common/text/DateUtil.h"
#include "miratholm/docview/DesktopFrame.h"
#include "miratholm/trade/broker/HolmAnswer.h"
#include "miratholm/trade/broker/HolmCreditViews.h"
#include "miratholm/trade/grid/CLombCells.h"
#include "miratholm/trade/grid/CLombReportCol.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "platform/xtp/CXTPReportControl.h"

IMPLEMENT_DYNCREATE(CViewBrevQueryQuota, CHolmAccountView)
IMPLEMENT_DYNCREATE(CViewBrevWarnStock, CHolmAccountView)
IMPLEMENT_DYNCREATE(CViewBrevStockPayMoney, CHolmAccountView)
IMPLEMENT_DYNCREATE(CBrevViewStockBusinessTran, CHolmAccountView)
IMPLEMENT_DYNCREATE(CBrevViewStockPersonalInfo, CBrevHtmlView)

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

// The second value of an entry is the item index its column shows, so AddRows has to add its cells
// in exactly this order.
const ReportColumnDef kQuotaColumns[] = {
    {RUNTIME_CLASS(CLombReportCol), 0, kStrColQuotaStock, 180, -1, true, DT_CENTER | DT_VCENTER, false, true, true},
    {RUNTIME_CLASS(CLombReportCol), 1, kStrColMarginQuota, 60, -1, true, DT_RIGHT | DT_VCENTER, false, true, true},
    {RUNTIME_CLASS(CLombReportCol), 2, kStrColMarginUsed, 60, -1, true, DT_RIGHT | DT_VCENTER, false, true, true},
    {RUNTIME_CLASS(CLombReportCol), 3, kStrColShortQuota, 60, -1, true, DT_RIGHT | DT_VCENTER, false, true, true},
    {RUNTIME_CLASS(CLombReportCol), 4, kStrColShortUsed, 60, -1, true, DT_RIGHT | DT_VCENTER, false, true, true}};

// The leading number is the position at which AddRows later reads the value with At; renumbering a
// field here means changing those reads too. The entry with the empty name closes the table.
const ViewFieldDef kQuotaFields[] = {{0, "StockID", 1, 1}, {1, "Market", 1, 1}, {2, "CRQuota", 1, 1},
                                     {3, "CRUsed", 1, 1},  {4, "DBQuota", 1, 1}, {5, "DBUsed", 1, 1},
                                     {6, "CRStop", 1, 1},  {7, "DBStop", 1, 1},  {0, "", 0, 0}};

// An index past the end reads as an empty text, so a row with too few fields gives blanks and,
// through atoi or atof, zeros.
CString At(const holm::Fields& f, size_t i) { return i < f.size() ? f[i] : CString(); }

// Shows one text while sorting by another value. The caption is set after construction so that it
// stands in place of the number's own formatting.
CXTPReportRecordItem* SortedText(const CString& text, double key) {
  auto* cell = new CReportRecordItemNumber(key, -1, "", "", 0);
  cell->SetCaption(text);
  return cell;
}

// An amount: grouped, empty when it is 0 (it still sorts as 0).
CXTPReportRecordItem* AmountCell(const CString& text) {
  // The caption gets the grouped form, but the value comes from the raw text: atof stops at a
  // grouping mark and would read "1,234" as 1.
  const CString shown = COrderUtil::ConvertNumber(text, -1);
  auto* cell = new CReportRecordItemNumber(std::atof(text), -1, "", "", 0);
  cell->SetCaption(shown);
  cell->SetBlankWhenZero(shown == "0");
  return cell;
}

}  // namespace

// The view's general query button shares its handler with the button for all stocks, so it too
// drops a typed symbol before asking.
BEGIN_MESSAGE_MAP(CViewBrevQueryQuota, CHolmAccountView)
ON_WM_CREATE()
ON_BN_CLICKED(kQuerySymbolId, OnQuerySymbol)
ON_BN_CLICKED(kQueryAllId, OnQueryAll)
ON_BN_CLICKED(kQueryButtonId, OnQueryAll)
END_MESSAGE_MAP()

CViewBrevQueryQuota::CViewBrevQueryQuota() {
  m_bVirtualRows = TRUE;
  // A typed symbol must be one the quotes know.
  m_bSymbol = m_bResolveSymbol = TRUE;
  // The quota request carries a symbol only, so no account has to be chosen for it.
  m_bNoAccount = TRUE;
  m_bNoDataMessage = FALSE;
  SetTitleText(TradeString(kStrTitleQuota));
}

int CViewBrevQueryQuota::OnCreate(LPCREATESTRUCT lpcs) {
  // The base goes first because the code below measures the symbol edit and the status label,
  // which must exist by then. Returning -1 makes the creation of the window fail.
  if (CHolmAccountView::OnCreate(lpcs) == -1) return -1;
  // The two query buttons after the symbol edit; the title's labels move past them.
  CRect edit;
  // GetWindowRect answers in screen coordinates, while child windows are placed in the parent's
  // client coordinates, hence the conversion.
  m_symbolEdit.GetWindowRect(&edit);
  ScreenToClient(&edit);
  CFont* font = CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT));
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
  // With an edit ending at x = 200 the buttons take 204 to 268 and 272 to 336, each 64 wide after
  // a gap of 4.
  if (!m_symbolButton.Create(TradeString(kStrQuerySymbol), style, CRect(edit.right + 4, 3, edit.right + 68, 27), this, kQuerySymbolId) ||
      !m_allButton.Create(TradeString(kStrQueryAll), style, CRect(edit.right + 72, 3, edit.right + 136, 27), this, kQueryAllId))
    return -1;
  m_symbolButton.SetFont(font, FALSE);
  m_allButton.SetFont(font, FALSE);
  // The shift of 140 covers two buttons of 64 with their gaps of 4, plus another 4. Change it
  // together with the button widths above, or the label ends up under a button.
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
  // Cleared before the query starts, since BuildRequest reads the symbol when the request is made.
  SetSymbolText("");
  OnAccountFreeQuery();
}

const ReportColumnDef* CViewBrevQueryQuota::GetColumnTable(int* pCount) const {
  if (pCount != nullptr) *pCount = static_cast<int>(sizeof kQuotaColumns / sizeof kQuotaColumns[0]);
  return kQuotaColumns;
}

// Sort key of a quota cell. In ascending order stopped stocks (-2) come first, then the text
// "999999" (-1), then real quotas from 0 up. The stop flag is tested first, so a stopped stock
// with "999999" still sorts as -2.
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
  // The parameter object is released whether or not the request could be made; the only path
  // without a release is the one where none was created.
  param->Release();
  return ok;
}

// Adds a record for each row that has a stock id; rows without one are skipped and not counted.
int CViewBrevQueryQuota::AddRows(ITSResult*) {
  int shown = 0;
  holm::ForEachRow(m_strAnswer, [&](const MSXML2::IXMLDOMNode& node) {
    const holm::Fields f = holm::ReadFields(node, kQuotaFields);
    if (At(f, 0).IsEmpty()) return;
    // The flags are read as numbers, so a missing or blank flag means not stopped and any nonzero
    // number means stopped.
    const BOOL marginStop = std::atoi(At(f, 6)) != 0, shortStop = std::atoi(At(f, 7)) != 0;
    auto* rec = new CHolmAccountRec;
    // Without a market the bare id is shown, otherwise the id formatted with its market. The cell
    // is given the plain id as well, apart from the shown text.
    rec->AddItem(new CReportRecordItemProdID(At(f, 1).IsEmpty() ? At(f, 0) : COrderUtil::FormatSymbolString(At(f, 0), At(f, 1), 1),
                                             At(f, 0)));
    // Text and sort key are made from the same value and stop flag, so what the cell shows and
    // where it sorts agree.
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

// ---- Warning stocks ----

namespace {

enum : UINT {
  kStrTitleWarn = 62315,
  kStrColWarnStock = 61007,
  kStrColWarnText = 61165,
  kStrColWarnCode = 62035,
  kStrColWarnAmount = 62036,
  kStrAllGroups = 62037,
  kStrCategory1 = 62316,
  kStrCategory2 = 62317,
};
constexpr UINT kGroupComboId = 672, kCategory1Id = 744, kCategory2Id = 745;

// Item indexes again: AddRows adds stock, text, code and amount in this order.
const ReportColumnDef kWarnColumns[] = {
    {RUNTIME_CLASS(CLombReportCol), 0, kStrColWarnStock, 60, -1, true, DT_CENTER | DT_VCENTER, false, true, true},
    {RUNTIME_CLASS(CLombReportCol), 1, kStrColWarnText, 60, -1, true, DT_CENTER | DT_VCENTER, false, true, true},
    {RUNTIME_CLASS(CLombReportCol), 2, kStrColWarnCode, 60, -1, true, DT_CENTER | DT_VCENTER, false, true, true},
    {RUNTIME_CLASS(CLombReportCol), 3, kStrColWarnAmount, 60, -1, true, DT_CENTER | DT_VCENTER, false, true, true}};

// Category and GroupID have no column; AddRows uses them only to filter.
const ViewFieldDef kWarnFields[] = {{0, "StockID", 1, 1}, {1, "StockName", 1, 1}, {2, "Reason", 1, 1},
                                    {3, "Code", 1, 1},    {4, "Amount", 1, 1},    {5, "Category", 1, 1},
                                    {6, "GroupID", 1, 1}, {0, "", 0, 0}};
const ViewFieldDef kGroupFields[] = {{0, "GroupID", 1, 1}, {1, "GroupName", 1, 1}, {0, "", 0, 0}};

}  // namespace

BEGIN_MESSAGE_MAP(CViewBrevWarnStock, CHolmAccountView)
ON_WM_CREATE()
ON_BN_CLICKED(kCategory1Id, OnCategory1)
ON_BN_CLICKED(kCategory2Id, OnCategory2)
ON_CBN_SELCHANGE(kGroupComboId, OnGroupChange)
END_MESSAGE_MAP()

CViewBrevWarnStock::CViewBrevWarnStock() {
  m_bVirtualRows = TRUE;
  // A typed symbol must be one the quotes know.
  m_bSymbol = m_bResolveSymbol = TRUE;
  // Neither the group request nor the list request names an account.
  m_bNoAccount = TRUE;
  SetTitleText(TradeString(kStrTitleWarn));
}

int CViewBrevWarnStock::OnCreate(LPCREATESTRUCT lpcs) {
  if (CHolmAccountView::OnCreate(lpcs) == -1) return -1;
  CRect edit;
  m_symbolEdit.GetWindowRect(&edit);
  ScreenToClient(&edit);
  CFont* font = CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT));
  // x is the running left edge of the next control. With an edit ending at 200 the combo takes 204
  // to 304, the buttons 308 to 368 and 372 to 432, and x ends at 436, so the label below moves by
  // 236.
  int x = edit.right + 4;
  // The rectangle's height includes the dropped-down list, which is why it reaches to 200 while
  // the buttons end at 27.
  if (!m_groupCombo.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, CRect(x, 3, x + 100, 200), this,
                           kGroupComboId))
    return -1;
  m_groupCombo.SetFont(font, FALSE);
  // The entry for all groups is always at index 0, so the group at combo index n has its id in
  // m_groupIds[n - 1].
  m_groupCombo.AddString(TradeString(kStrAllGroups));
  m_groupCombo.SetCurSel(0);
  x += 104;
  const UINT texts[2] = {kStrCategory1, kStrCategory2};
  for (int i = 0; i < 2; ++i) {
    if (!m_categoryButtons[i].Create(TradeString(texts[i]), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                                     CRect(x, 3, x + 60, 27), this, i == 0 ? kCategory1Id : kCategory2Id))
      return -1;
    m_categoryButtons[i].SetFont(font, FALSE);
    // Of no use before a list came.
    m_categoryButtons[i].EnableWindow(FALSE);
    x += 64;
  }
  CRect rc;
  m_statusLabel.GetWindowRect(&rc);
  ScreenToClient(&rc);
  rc.OffsetRect(x - edit.right, 0);
  m_statusLabel.MoveWindow(rc);
  return 0;
}

const ReportColumnDef* CViewBrevWarnStock::GetColumnTable(int* pCount) const {
  if (pCount != nullptr) *pCount = static_cast<int>(sizeof kWarnColumns / sizeof kWarnColumns[0]);
  return kWarnColumns;
}

// Moves the one-time wish in m_bAskGroups into m_bGroupsNext, by which BuildRequest picks the
// request and ParseResult reads the answer. This has to happen before the base makes the request.
// After a group request the wish is used up, so the next call asks for the list.
BOOL CViewBrevWarnStock::MakeRequest() {
  // A press asks for the list; the groups come with each initial update.
  m_bGroupsNext = m_bAskGroups;
  m_bAskGroups = false;
  return CHolmAccountView::MakeRequest();
}

void CViewBrevWarnStock::OnInitialUpdate() {
  CHolmAccountView::OnInitialUpdate();
  // Of no use before a list came.
  for (CButton& b : m_categoryButtons)
    if (b.GetSafeHwnd() != nullptr) b.EnableWindow(FALSE);
  RequestGroups();
}

// Asks for the groups as a query of the view's own, not the user's. If the query does not start,
// the wish is withdrawn; left standing, it would turn the user's next press into a group request.
void CViewBrevWarnStock::RequestGroups() {
  m_bAskGroups = true;
  SetUserQuery(FALSE);
  if (!Query()) m_bAskGroups = false;
}

BOOL CViewBrevWarnStock::BuildRequest(ITSObject* pObject, ITSRequest** ppRequest) {
  if (m_bGroupsNext) return YorvPRequest_CaveatorGroup(pObject, ppRequest, nullptr);
  // The symbol filter in its 20 bytes (the rest zero); every category.
  YorvP_CAVEATOR_INFO info{};
  // Cutting the symbol first keeps the copy within the field. A symbol of four characters fills
  // four bytes and leaves sixteen zeros; an empty one leaves the whole field zero.
  const CString symbol = GetSymbolCode().Left(20);
  std::memcpy(info.Symbol, symbol.GetString(), static_cast<size_t>(symbol.GetLength()));
  return YorvPRequest_Caveator(pObject, ppRequest, &info);
}

// Takes both kinds of answer, with m_bGroupsNext telling which was asked for. A null result always
// goes the list's way, even after a group request: it resets the category, is passed to the base
// and leaves the category buttons disabled.
int CViewBrevWarnStock::ParseResult(ITSResult* pResult) {
  if (!m_bGroupsNext || pResult == nullptr) {
    // Every category of a new list.
    m_nCategory = 0;
    // The category was reset before this call because AddRows filters by it; a choice made on the
    // old list would otherwise hide rows of the new one.
    const int rows = CHolmAccountView::ParseResult(pResult);
    for (CButton& b : m_categoryButtons) b.EnableWindow(pResult != nullptr);
    return rows;
  }
  // The groups anew, every group selected.
  m_groupCombo.ResetContent();
  // Ids and combo entries are emptied together, since one is found by the index of the other.
  m_groupIds.clear();
  m_groupCombo.AddString(TradeString(kStrAllGroups));
  m_groupCombo.SetCurSel(0);
  holm::ForEachRow(pResult->GetXml(), [&](const MSXML2::IXMLDOMNode& node) {
    const holm::Fields f = holm::ReadFields(node, kGroupFields);
    // A group without an id is left out of both the combo and m_groupIds, which keeps their
    // indexes in step.
    if (At(f, 0).IsEmpty()) return;
    // A group without a name is listed by its id.
    m_groupCombo.AddString(At(f, 1).IsEmpty() ? At(f, 0) : At(f, 1));
    m_groupIds.push_back(At(f, 0));
  });
  // Cleared before the list is restored, so that anything parsed from here on counts as a list and
  // not as groups.
  m_bGroupsNext = false;
  // The kept list of the desktop, narrowed by the groups now known.
  RestoreLastResult();
  // A fixed 1 for a handled group answer, however many groups it held.
  return 1;
}

// Losing the connection disables the category buttons. A new connection alone does not enable
// them; that waits for a list in ParseResult. The handle is checked because a button without a
// window cannot be disabled.
void CViewBrevWarnStock::SetTradeService(LPCSTR pszServiceId, BOOL bConnected) {
  CHolmAccountView::SetTradeService(pszServiceId, bConnected);
  if (bConnected) return;
  for (CButton& b : m_categoryButtons)
    if (b.GetSafeHwnd() != nullptr) b.EnableWindow(FALSE);
}

// Narrows the list already held, without a request. The rows have to be rebuilt before the display
// is updated.
void CViewBrevWarnStock::SetCategory(int nCategory) {
  m_nCategory = nCategory;
  RebuildRows();
  UpdateDisplay();
}

void CViewBrevWarnStock::OnGroupChange() {
  RebuildRows();
  UpdateDisplay();
}

int CViewBrevWarnStock::AddRows(ITSResult*) {
  // Before the combo exists every group counts as selected. A combo without a selection returns a
  // negative index, and then no row is shown.
  const int sel = m_groupCombo.GetSafeHwnd() != nullptr ? m_groupCombo.GetCurSel() : 0;
  if (sel < 0) return 0;
  // Index 0 stands for all groups, so index 1 reads m_groupIds[0]. The bounds check keeps an index
  // beyond the known ids from reading outside the vector.
  const CString group = sel > 0 && sel - 1 < static_cast<int>(m_groupIds.size()) ? m_groupIds[sel - 1] : CString();
  int shown = 0;
  holm::ForEachRow(m_strAnswer, [&](const MSXML2::IXMLDOMNode& node) {
    const holm::Fields f = holm::ReadFields(node, kWarnFields);
    if (At(f, 0).IsEmpty()) return;
    // The answer is also filtered here by the symbol of the query, ignoring case; an empty symbol
    // lets every stock through.
    if (!m_strQuerySymbol.IsEmpty() && At(f, 0).CompareNoCase(m_strQuerySymbol) != 0) return;
    // Category 0 means no filter. Otherwise the field is compared as a number, so "1" and "01"
    // both match category 1.
    if (m_nCategory != 0 && std::atoi(At(f, 5)) != m_nCategory) return;
    if (sel > 0 && At(f, 6) != group) return;
    auto* rec = new CHolmAccountRec;
    rec->AddItem(new CReportRecordItemProdID(At(f, 1).IsEmpty() ? At(f, 0) : COrderUtil::FormatSymbolString(At(f, 0), At(f, 1), 1),
                                             At(f, 0)));
    rec->AddItem(new CLombBaseRecItemText(At(f, 2)));
    // Sorts by the first byte of the code alone: "A" and "AB" share the key 65, and an empty code
    // gets 0. Without the unsigned cast, bytes above 127 could become negative and sort before the
    // empty ones.
    rec->AddItem(SortedText(At(f, 3), At(f, 3).IsEmpty() ? 0 : static_cast<unsigned char>(At(f, 3)[0])));
    // The amount in whole units, grouped, also at zero.
    const double amount = std::atof(At(f, 4));
    // Formatting rounds only what is shown: 1234.6 appears as 1235 with grouping, while the cell
    // still sorts by 1234.6.
    CString whole;
    whole.Format("%.0f", amount);
    rec->AddItem(SortedText(COrderUtil::ConvertNumber(whole, -1), amount));
    rec->SetOrder(nullptr);
    m_pGrid->AddRecord(rec);
    ++shown;
  });
  return shown;
}

// ---- Settlement payments ----

namespace {

enum : UINT {
  kStrTitlePay = 61193,
  kStrColPayTradeDate = 61060,
  kStrColPayDate = 61187,
  kStrColPayAmount = 62029,
};

// AddRows adds trade date, payment date and amount in this order.
const ReportColumnDef kPayColumns[] = {
    {RUNTIME_CLASS(CLombReportCol), 0, kStrColPayTradeDate, 70, -1, true, DT_CENTER | DT_VCENTER, false, true, true},
    {RUNTIME_CLASS(CLombReportCol), 1, kStrColPayDate, 70, -1, true, DT_CENTER | DT_VCENTER, false, true, true},
    {RUNTIME_CLASS(CLombReportCol), 2, kStrColPayAmount, 70, -1, true, DT_CENTER | DT_VCENTER, false, true, true}};

const ViewFieldDef kPayFields[] = {{0, "TDate", 1, 1}, {1, "PayDate", 1, 1}, {2, "Net", 1, 1}, {0, "", 0, 0}};

}  // namespace

CViewBrevStockPayMoney::CViewBrevStockPayMoney() {
  m_bCsv = TRUE;
  SetTitleText(TradeString(kStrTitlePay));
}

const ReportColumnDef* CViewBrevStockPayMoney::GetColumnTable(int* pCount) const {
  if (pCount != nullptr) *pCount = static_cast<int>(sizeof kPayColumns / sizeof kPayColumns[0]);
  return kPayColumns;
}

void CViewBrevStockPayMoney::FillParams(ITSParam* pParam) {
  // Every trade date the books still list.
  pParam->AddText("");
  pParam->AddText("");
}

// Every row of the answer becomes a record, even one with blank fields; nothing is filtered here.
int CViewBrevStockPayMoney::AddRows(ITSResult*) {
  int shown = 0;
  holm::ForEachRow(m_strAnswer, [&](const MSXML2::IXMLDOMNode& node) {
    const holm::Fields f = holm::ReadFields(node, kPayFields);
    auto* rec = new CHolmAccountRec;
    rec->AddItem(HolmDateCell(holm::DateOf(At(f, 0))));
    rec->AddItem(HolmDateCell(holm::DateOf(At(f, 1))));
    // A number cell, so that 900 sorts before 12,000; compared as text the order would be
    // reversed.
    auto* amount = new CReportRecordItemNumber(std::atof(At(f, 2)), -1, "", "", 0);
    amount->SetCaption(COrderUtil::ConvertNumber(At(f, 2), -1));
    rec->AddItem(amount);
    rec->SetOrder(nullptr);
    m_pGrid->AddRecord(rec);
    ++shown;
  });
  return shown;
}

// ---- The day's settlement money ----

namespace {

enum : UINT {
  kStrTitleTran = 62128,
  kStrColTranAccount = 61020,
  kStrColTranDate = 61060,
  kStrColTranPayDate = 62122,
  kStrColTranBought = 62123,
  kStrColTranSold = 62124,
  kStrColTranReceive = 62125,
  kStrColTranPay = 62126,
  kStrColTranNote = 62127,
};

// Holds the values shared by all columns of this table, leaving item, caption, width and alignment
// to each entry. It is undefined right after the table, so the short name does not reach further
// code.
#define TCOL(item, caption, width, align) \
  { RUNTIME_CLASS(CLombReportCol), item, caption, width, -1, true, align, false, true, true }
const ReportColumnDef kTranColumns[] = {
    TCOL(0, kStrColTranAccount, 180, DT_CENTER | DT_VCENTER), TCOL(1, kStrColTranDate, 70, DT_CENTER | DT_VCENTER),
    TCOL(2, kStrColTranPayDate, 70, DT_CENTER | DT_VCENTER),  TCOL(3, kStrColTranBought, 52, DT_RIGHT | DT_VCENTER),
    TCOL(4, kStrColTranSold, 52, DT_RIGHT | DT_VCENTER),      TCOL(5, kStrColTranReceive, 96, DT_RIGHT | DT_VCENTER),
    TCOL(6, kStrColTranPay, 96, DT_RIGHT | DT_VCENTER),       TCOL(7, kStrColTranNote, 70, DT_CENTER | DT_VCENTER)};
#undef TCOL

const ViewFieldDef kTranFields[] = {{0, "TDate", 1, 1}, {1, "PayDate", 1, 1}, {2, "BAcc", 1, 1}, {3, "SAcc", 1, 1},
                                    {4, "BNet", 1, 1},  {5, "SNet", 1, 1},    {6, "Note", 1, 1}, {0, "", 0, 0}};

// Rounds the caption to whole units but keeps the full value for sorting. Unlike AmountCell it
// does not ask for a zero to be left blank.
CXTPReportRecordItem* WholeCell(double value) {
  auto* cell = new CReportRecordItemNumber(value, -1, "", "", 0);
  CString text;
  text.Format("%.0f", value);
  cell->SetCaption(COrderUtil::ConvertNumber(text, -1));
  return cell;
}

}  // namespace

CBrevViewStockBusinessTran::CBrevViewStockBusinessTran() {
  m_bCsv = TRUE;
  SetTitleText(TradeString(kStrTitleTran));
}

const ReportColumnDef* CBrevViewStockBusinessTran::GetColumnTable(int* pCount) const {
  if (pCount != nullptr) *pCount = static_cast<int>(sizeof kTranColumns / sizeof kTranColumns[0]);
  return kTranColumns;
}

void CBrevViewStockBusinessTran::FillParams(ITSParam* pParam) {
  // The market's day's movements.
  const int today = static_cast<int>(GetMarketToday());
  // The same date goes in twice, so the span is that single day. It was read once beforehand, so
  // both values agree even if the market's day changes meanwhile.
  pParam->AddInt(today);
  pParam->AddInt(today);
}

// Adds up the answer's rows by trade date and shows one record per date, newest first. Two rows of
// one date with BNet -1000 and SNet 1500, then BNet -800 and SNet 0, give a net of 500 - 800 =
// -300: the pay column shows 300 and the receive column stays empty.
int CBrevViewStockBusinessTran::AddRows(ITSResult*) {
  // The sums are a member and outlive the call; without clearing, a rebuild would add the same
  // rows a second time.
  m_days.clear();
  holm::ForEachRow(m_strAnswer, [&](const MSXML2::IXMLDOMNode& node) {
    const holm::Fields f = holm::ReadFields(node, kTranFields);
    // Negative results of the date reading are raised to 0, so all such rows are summed in one
    // entry with date 0.
    const long date = std::max(0L, holm::DateOf(At(f, 0)));
    auto day = std::find_if(m_days.begin(), m_days.end(), [&](const DaySums& d) { return d.date == date; });
    if (day == m_days.end()) {
      DaySums d;
      d.date = date;
      // Payment date and note come from the first row of a date; later rows of that date add only
      // to the sums.
      d.payDate = holm::DateOf(At(f, 1));
      d.note = At(f, 6);
      m_days.push_back(d);
      // push_back can move the vector's storage, so the iterator is taken anew before the sums are
      // added through it.
      day = m_days.end() - 1;
    }
    day->bought += std::atof(At(f, 2));
    day->sold += std::atof(At(f, 3));
    day->net += std::atof(At(f, 4)) + std::atof(At(f, 5));
  });
  std::stable_sort(m_days.begin(), m_days.end(), [](const DaySums& a, const DaySums& b) { return a.date > b.date; });
  // The account is the one selected in the view, not one read from the answer; with none selected
  // its cell is empty.
  const TradeAccount* account = GetSelectedAccount();
  for (const DaySums& d : m_days) {
    auto* rec = new CHolmAccountRec;
    rec->AddItem(new CLombBaseRecItemText(account != nullptr ? account->strId : CString()));
    rec->AddItem(HolmDateCell(d.date));
    rec->AddItem(HolmDateCell(d.payDate));
    rec->AddItem(WholeCell(d.bought));
    rec->AddItem(WholeCell(d.sold));
    // Exactly one of the two money cells is filled. A net of 0 counts as money to receive and
    // shows there as 0; a negative net goes to the other cell without its sign.
    rec->AddItem(d.net >= 0 ? WholeCell(d.net) : new CLombBaseRecItemText(CString()));
    rec->AddItem(d.net < 0 ? WholeCell(-d.net) : new CLombBaseRecItemText(CString()));
    rec->AddItem(new CLombBaseRecItemText(d.note));
    rec->SetOrder(nullptr);
    m_pGrid->AddRecord(rec);
  }
  // Counts dates, not rows of the answer.
  return static_cast<int>(m_days.size());
}

// Exports hidden columns too: they are made visible while the base builds the text, then hidden
// again. Only columns hidden at the start are remembered, so the others keep their state. Do not
// return between the two steps, not even when the base fails, or the hidden columns would stay on
// screen.
BOOL CBrevViewStockBusinessTran::BuildCsv(CString& out) {
  CXTPReportColumns* cols = m_pGrid->GetColumns();
  std::vector<CXTPReportColumn*> hidden;
  for (int i = 0; i < cols->GetCount(); ++i)
    if (CXTPReportColumn* col = cols->GetAt(i); col != nullptr && !col->IsVisible()) {
      col->SetVisible(TRUE);
      hidden.push_back(col);
    }
  const BOOL built = CHolmAccountView::BuildCsv(out);
  for (CXTPReportColumn* col : hidden) col->SetVisible(FALSE);
  return built;
}

// ---- Pages of the brokerage ----

namespace {

// The page views' one column uses the same text id as the title of the personal page.
enum : UINT { kStrTitlePersonal = 62329, kStrColPage = 62329, kStrTitleReport = 37323, kStrTitlePrivilege = 62331, kStrNoReport = 37950 };
constexpr UINT kPageId = 6934;

// The base works with a grid, so the page views still describe one column, although the page
// covers that grid's place.
const ReportColumnDef kPageColumns[] = {
    {RUNTIME_CLASS(CLombReportCol), 0, kStrColPage, 60, -1, false, DT_LEFT | DT_VCENTER, false, true, true}};

// The text the answer carries as its data ("" for none).
CString AnswerText(const CString& answer) {
  MSXML2::IXMLDOMDocument doc;
  if (answer.IsEmpty() || !CXMLHelper::ParseXML(answer, doc)) return CString();
  // Tried from the most exact path to the widest. "/Result/Data" has to come last: it also exists
  // where the first path does and would return the text of everything below it.
  for (const char* path : {"/Result/Data/Info/Data", "/Info/Data", "/Result/Data"}) {
    MSXML2::IXMLDOMNode node = doc.selectSingleNode(path);
    // The first node found ends the search even when its text is empty; the wider paths are then
    // not tried.
    if (node) return CString(node.Gettext().c_str());
  }
  return CString();
}

// The market's day, the one the books date by.
int Today() { return static_cast<int>(GetMarketToday()); }

}  // namespace

// This class is declared without dynamic creation; only the views derived from it can be created
// through their runtime class.
IMPLEMENT_DYNAMIC(CBrevHtmlView, CHolmAccountView)
IMPLEMENT_DYNCREATE(CBrevViewFutOptTFXBuySellReport, CBrevHtmlView)
IMPLEMENT_DYNCREATE(CBrevViewFutOptTFXQueryPrivilege, CBrevHtmlView)

BEGIN_MESSAGE_MAP(CBrevHtmlView, CHolmAccountView)
ON_WM_CREATE()
ON_WM_SIZE()
END_MESSAGE_MAP()

CBrevHtmlView::CBrevHtmlView() {
  m_bStore = FALSE;
  m_bNoDataMessage = FALSE;
}

// Defined here, where CGoxHtmlCtrl is a complete type, which the unique_ptr needs in order to
// delete the page.
CBrevHtmlView::~CBrevHtmlView() = default;

int CBrevHtmlView::OnCreate(LPCREATESTRUCT lpcs) {
  if (CHolmAccountView::OnCreate(lpcs) == -1) return -1;
  m_pPage = std::make_unique<CGoxHtmlCtrl>();
  // Created with no size; PlacePage gives the page its rectangle once the grid has been laid out.
  if (!m_pPage->Create(CRect(0, 0, 0, 0), this, kPageId, 0, 0, WS_VISIBLE | WS_CLIPCHILDREN)) return -1;
  // The page takes the grid's place.
  m_pGrid->ShowWindow(SW_HIDE);
  return 0;
}

const ReportColumnDef* CBrevHtmlView::GetColumnTable(int* pCount) const {
  // The count is written by hand and has to follow kPageColumns if a column is added there.
  if (pCount != nullptr) *pCount = 1;
  return kPageColumns;
}

// Takes the page from the answer, or else m_strEmptyPage. If both are empty it returns 0 and
// leaves the current page in place. A page shown counts as one row.
int CBrevHtmlView::AddRows(ITSResult*) {
  // Another account's page stays unshown, the page on screen as it was.
  if (m_strAnswer.IsEmpty()) return 0;
  CString html = AnswerText(m_strAnswer);
  if (html.IsEmpty()) html = m_strEmptyPage;
  if (html.IsEmpty()) return 0;
  // The page's text is kept even while the control has no window.
  m_strHtml = html;
  if (m_pPage != nullptr && m_pPage->GetSafeHwnd() != nullptr) m_pPage->SetHtml(m_strHtml);
  return 1;
}

// A lost connection empties both the kept text and the control, unless the view has set
// m_bKeepPageOnDisconnect.
void CBrevHtmlView::SetTradeService(LPCSTR pszServiceId, BOOL bConnected) {
  CHolmAccountView::SetTradeService(pszServiceId, bConnected);
  if (!bConnected && !m_bKeepPageOnDisconnect) {
    m_strHtml.Empty();
    if (m_pPage != nullptr && m_pPage->GetSafeHwnd() != nullptr) m_pPage->SetHtml("");
  }
}

// The hidden grid still takes part in the base's layout and so serves as the measure: the page
// gets its rectangle, converted to client coordinates. The grid is hidden again each time, in case
// the base has shown it.
void CBrevHtmlView::PlacePage() {
  if (m_pPage == nullptr || m_pPage->GetSafeHwnd() == nullptr || m_pGrid->GetSafeHwnd() == nullptr) return;
  CRect rc;
  m_pGrid->GetWindowRect(&rc);
  ScreenToClient(&rc);
  m_pGrid->ShowWindow(SW_HIDE);
  m_pPage->MoveWindow(rc);
}

int CBrevHtmlView::UpdateDisplay() {
  const int shown = CHolmAccountView::UpdateDisplay();
  PlacePage();
  return shown;
}

void CBrevHtmlView::OnSize(UINT nType, int cx, int cy) {
  // The base lays out the grid first; placing the page before that would copy the old rectangle.
  CHolmAccountView::OnSize(nType, cx, cy);
  PlacePage();
}

// ---- Personal information ----

CBrevViewStockPersonalInfo::CBrevViewStockPersonalInfo() { SetTitleText(TradeString(kStrTitlePersonal)); }

BOOL CBrevViewStockPersonalInfo::BuildRequest(ITSObject* pObject, ITSRequest** ppRequest) {
  return YorvPRequest_QueryAccount(pObject, ppRequest, nullptr);
}

// ---- The futures buy/sell report ----

BEGIN_MESSAGE_MAP(CBrevViewFutOptTFXBuySellReport, CBrevHtmlView)
ON_WM_CREATE()
END_MESSAGE_MAP()

CBrevViewFutOptTFXBuySellReport::CBrevViewFutOptTFXBuySellReport() {
  m_bFutures = TRUE;
  m_bDates = TRUE;
  m_bCheckHistory = TRUE;
  // The day's report stays readable without the connection.
  m_bKeepPageOnDisconnect = TRUE;
  // AddRows falls back to this page when the answer carries no text, so a day without a report
  // shows a notice and not the previous page.
  m_strEmptyPage = "<html><body>" + TradeString(kStrNoReport) + "</body></html>";
}

void CBrevViewFutOptTFXBuySellReport::SetTradeType(DWORD dwType) {
  // The title is set after the base has taken the trade type, so that this one stands.
  CBrevHtmlView::SetTradeType(dwType);
  SetTitleText(TradeString(kStrTitleReport));
}

int CBrevViewFutOptTFXBuySellReport::OnCreate(LPCREATESTRUCT lpcs) {
  if (CBrevHtmlView::OnCreate(lpcs) == -1) return -1;
  // One day: the start picker's.
  m_end.ShowWindow(SW_HIDE);
  return 0;
}

void CBrevViewFutOptTFXBuySellReport::FillParams(ITSParam* pParam) {
  // The start date is both ends of the span. The end picker is hidden, so its date must not be
  // used here.
  pParam->AddInt(static_cast<int>(GetStartDate()));
  pParam->AddInt(static_cast<int>(GetStartDate()));
}

// ---- The futures privileges ----

CBrevViewFutOptTFXQueryPrivilege::CBrevViewFutOptTFXQueryPrivilege() {
  m_bFutures = TRUE;
  SetTitleText(TradeString(kStrTitlePrivilege));
}

void CBrevViewFutOptTFXQueryPrivilege::FillParams(ITSParam* pParam) {
  // The day's privileges: today's date and two zeros the service expects after it.
  pParam->AddInt(Today());
  pParam->AddInt(0);
  pParam->AddInt(0);
}

BEGIN_MESSAGE_MAP(CBrevViewFutOptTFXQueryPrivilege, CBrevHtmlView)
ON_WM_TIMER()
ON_WM_DESTROY()
ON_MESSAGE(WM_STOCKMGR2_QUOTE, OnQuoteNotice)
ON_MESSAGE(WM_STOCKMGR2_SERVICE, OnSymbolListNotice)
ON_MESSAGE(WM_TRADE_REQUERY, OnRequeryNotice)
END_MESSAGE_MAP()

int CBrevViewFutOptTFXQueryPrivilege::GetAutoRefreshSeconds() const {
  // The period comes from the active service's setting for this view, found by the footer id. -1
  // means no refresh, also when the manager or the service's information is missing, and the
  // callers test for exactly that value.
  CDealMgr* deal = DealMgr();
  const CBrokerServiceInfo* info = deal != nullptr ? GetBrokerServiceInfo(deal->GetActServiceTSID()) : nullptr;
  return info != nullptr ? info->GetViewSettingValue(static_cast<int>(GetFooterId()), 3) : -1;
}

void CBrevViewFutOptTFXQueryPrivilege::ReloadSymbolLists() {
  CStockMgr2* stocks = StockMgr();
  CDealMgr* deal = DealMgr();
  CGoxSymbolListMgr* lists = stocks != nullptr ? stocks->GetSymbolListMgr() : nullptr;
  // Without one of the managers the symbols already known are kept; otherwise they are replaced,
  // even by an empty text.
  if (lists == nullptr || deal == nullptr) return;
  CString text;
  lists->GetTSSymbolLists(deal->GetActServiceTSID(), 2, nullptr, text);
  m_strSymbols = text;
}

LRESULT CBrevViewFutOptTFXQueryPrivilege::OnQuoteNotice(WPARAM wParam, LPARAM lParam) {
  const char* symbol = reinterpret_cast<const char*>(lParam);
  // Only marks a change; the query waits for the timer, so many quotes within one period lead to a
  // single request. An empty symbol is ruled out first because searching for an empty text would
  // succeed.
  if (wParam == 5 && symbol != nullptr && *symbol != '\0' && m_strSymbols.Find(symbol) >= 0) m_bChanged = TRUE;
  return 1;
}

LRESULT CBrevViewFutOptTFXQueryPrivilege::OnSymbolListNotice(WPARAM wParam, LPARAM) {
  // The symbols are renewed at once, so that following quotes are compared with the new lists,
  // while the page waits for the next timer tick.
  if (wParam == 8 || wParam == 9) {
    ReloadSymbolLists();
    m_bChanged = TRUE;
  }
  return 1;
}

LRESULT CBrevViewFutOptTFXQueryPrivilege::OnRequeryNotice(WPARAM wParam, LPARAM lParam) {
  // Without a refresh period the page is asked for only by the user and by a service change.
  if (GetAutoRefreshSeconds() == -1) return 0;
  if (wParam != 0 && lParam != 0) {
    // Another view's broadcast: only the privilege kind, and only on the futures desktop (a
    // view outside a desktop frame hears it anywhere).
    if (lParam != kRequeryKind) return 0;
    if (IDesktopFrame* frame = FindDesktopFrame(this); frame != nullptr && frame->GetActiveDesktopID() != kRequeryDesktop)
      return 0;
  }
  // Marked as not the user's query, so that ParseResult sends no broadcast in turn; otherwise
  // views could keep setting each other off.
  SetUserQuery(FALSE);
  return OnRequery(wParam, lParam);
}

int CBrevViewFutOptTFXQueryPrivilege::ParseResult(ITSResult* pResult) {
  // Read before the base handles the result, so the decision below rests on the state in which the
  // answer arrived.
  const BOOL user = IsUserQuery();
  const int shown = CBrevHtmlView::ParseResult(pResult);
  // Only a user's query that brought a result is passed on. The window handle names the sender,
  // the kind lets other views decide whether it concerns them.
  if (user && pResult != nullptr) PostRequeryViaStockMgr(reinterpret_cast<WPARAM>(GetSafeHwnd()), kRequeryKind);
  return shown;
}

void CBrevViewFutOptTFXQueryPrivilege::OnTimer(UINT_PTR nIDEvent) {
  // Timers with other ids belong to the base and are passed to it.
  if (nIDEvent != kRefreshTimerId) {
    CBrevHtmlView::OnTimer(nIDEvent);
    return;
  }
  // A hidden tab refreshes nothing until the next service change starts the timer again.
  if (GetOwnerActiveTabWnd() != this) {
    KillTimer(kRefreshTimerId);
    m_bRefreshing = FALSE;
    return;
  }
  if (m_bChanged) {
    // Cleared before the query is posted, so a change arriving after this counts for the next
    // tick. A tick without a change asks for nothing.
    m_bChanged = FALSE;
    PostMessage(WM_COMMAND, MAKEWPARAM(kQueryButtonId, BN_CLICKED), 0);
  }
}

void CBrevViewFutOptTFXQueryPrivilege::OnDestroy() {
  // The timer is stopped while the window still exists, before the base's part of the destruction.
  KillTimer(kRefreshTimerId);
  m_bRefreshing = FALSE;
  CBrevHtmlView::OnDestroy();
}

void CBrevViewFutOptTFXQueryPrivilege::SetTradeService(LPCSTR pszServiceId, BOOL bConnected) {
  CBrevHtmlView::SetTradeService(pszServiceId, bConnected);
  if (GetSafeHwnd() != nullptr) {
    // The old timer goes first in every case: after a disconnect none may run, and a newly
    // connected service can have another period.
    KillTimer(kRefreshTimerId);
    m_bRefreshing = FALSE;
    const int seconds = bConnected ? GetAutoRefreshSeconds() : -1;
    // A setting of 5 gives 5000 ms and 0 is raised to 1000 ms; -1 starts no timer. m_bRefreshing
    // becomes true only if the system really granted the timer.
    if (seconds != -1) m_bRefreshing = SetTimer(kRefreshTimerId, static_cast<UINT>(std::max(1, seconds)) * 1000, nullptr) != 0;
    if (bConnected) ReloadSymbolLists();
  }
  // The page is asked for as soon as an account is there.
  if (bConnected && GetSafeHwnd() != nullptr && GetSelectedAccount() != nullptr && GetPendingCount() == 0) {
    // Reached only with no request pending, so one already started by the base call is not
    // doubled. As it is not the user's query, its answer is not broadcast to other views.
    SetUserQuery(FALSE);
    Query();
  }
}
