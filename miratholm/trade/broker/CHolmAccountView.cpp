/*
 * Queries an account's data and shows the answer in a report grid. MakeRequest sends one request
 * or one per account, ParseResult keeps the answer and turns it into rows, and changes of kind,
 * side or mode rebuild the rows from that kept answer. m_strDataAccount names the account the
 * answer belongs to, and rows appear while that account is selected. In virtual mode the grid
 * holds one record that takes on the look of the stored row asked for, and sorting fills an index
 * table. A store keyed by owner window and view class brings the last answer back to a new view.
 */
#include "miratholm/trade/broker/CHolmAccountView.h"

#include "clientlibs/HalpProxy/HalpConnect.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <utility>

#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxTrade/CBrokerServiceInfo.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/common/text/DateUtil.h"
#include "miratholm/trade/acctreports/CTreeReportHeader.h"
#include "miratholm/trade/broker/BrokerStrings.h"
#include "miratholm/trade/broker/HolmAnswer.h"
#include "miratholm/trade/broker/HolmMoney.h"
#include "miratholm/trade/grid/CLombCells.h"
#include "miratholm/trade/grid/CLombReportCol.h"
#include "miratholm/trade/grid/TradeColors.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "platform/mfc/COleDateTime.h"
#include "platform/xtp/CXTPReportColumn.h"
#include "platform/xtp/CXTPReportRecordItem.h"

IMPLEMENT_DYNAMIC(CHolmAccountView, CViewTitleReport)
IMPLEMENT_DYNAMIC(CHolmAccountRec, CStockTradeRec)

namespace {
// The export button's picture: 24 x 24 on grey, its mask colour.
constexpr UINT kCsvBitmap = 94;
}  // namespace

// ---- The result store ----

namespace {

// The map is a function-local static, built at the first call. Its outer key is the owner window,
// its inner key the view's class key.
std::map<HWND, std::map<CString, HolmStoredResult>>& Stores() {
  static std::map<HWND, std::map<CString, HolmStoredResult>> stores;
  return stores;
}

// A store whose window has gone is dropped before another window of the same handle could
// find it.
void DropGoneStores() {
  auto& s = Stores();
  // erase returns the next iterator, so the loop goes on without touching the removed entry.
  for (auto it = s.begin(); it != s.end();) it = ::IsWindow(it->first) ? std::next(it) : s.erase(it);
}

// Gives the picked day as one yyyymmdd number: 2024, 3 and 5 become 20240000 + 300 + 5 = 20240305.
// The result is 0 when the picker has no window or yields no time.
long DateOfPicker(const CDateTimeCtrl& picker) {
  COleDateTime t;
  if (picker.GetSafeHwnd() == nullptr || !picker.GetTime(t)) return 0;
  return static_cast<long>(t.GetYear()) * 10000 + t.GetMonth() * 100 + t.GetDay();
}

// The reverse of DateOfPicker: 20240305 splits into 20240305 / 10000 = 2024, 20240305 / 100 % 100
// = 3 and 20240305 % 100 = 5. A date of 0 or less leaves the picker as it was and returns FALSE.
BOOL SetPicker(CDateTimeCtrl& picker, long date) {
  if (picker.GetSafeHwnd() == nullptr || date <= 0) return FALSE;
  const COleDateTime t(static_cast<int>(date / 10000), static_cast<int>(date / 100 % 100), static_cast<int>(date % 100),
                       0, 0, 0);
  return picker.SetTime(t);
}

}  // namespace

// A later result for the same window and class replaces the earlier one, so the store holds the
// last answer and no history. A null window or class is ignored.
void CHolmResultStore::Put(HWND hOwner, LPCSTR pszClass, const HolmStoredResult& entry) {
  if (hOwner == nullptr || pszClass == nullptr) return;
  DropGoneStores();
  Stores()[hOwner][pszClass] = entry;
}

// pEntry may be null when the caller just wants to know whether a result exists. When FALSE is
// returned, *pEntry is untouched.
BOOL CHolmResultStore::Get(HWND hOwner, LPCSTR pszClass, HolmStoredResult* pEntry) {
  if (hOwner == nullptr || pszClass == nullptr) return FALSE;
  DropGoneStores();
  auto owner = Stores().find(hOwner);
  if (owner == Stores().end()) return FALSE;
  auto it = owner->second.find(pszClass);
  if (it == owner->second.end()) return FALSE;
  if (pEntry != nullptr) *pEntry = it->second;
  return TRUE;
}

// Drops the results of every class kept for that window at once; a handle without results is no
// error.
void CHolmResultStore::Forget(HWND hOwner) { Stores().erase(hOwner); }

// A null view or a view without an owner gives a null handle, which Put and Get turn away.
HWND CHolmResultStore::OwnerOf(const CViewBase* pView) {
  CWnd* owner = pView != nullptr ? pView->GetOwnerWnd() : nullptr;
  // A view inside a tab container is the desktop's through the container.
  if (auto* container = dynamic_cast<CViewTabContainer*>(owner)) owner = container->GetOwnerWnd();
  return owner != nullptr ? owner->GetSafeHwnd() : nullptr;
}

// ---- The view ----

BEGIN_MESSAGE_MAP(CHolmAccountView, CViewTitleReport)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_DESTROY()
ON_CBN_SELCHANGE(kAccountComboId, OnAccountChange)
ON_BN_CLICKED(kCsvButtonId, OnExportCsv)
ON_BN_CLICKED(kQueryButtonId, OnAccountFreeQuery)
ON_CBN_SELCHANGE(kKindComboId, OnKindChange)
ON_CBN_SELCHANGE(kModeComboId, OnModeChange)
ON_BN_CLICKED(kSideMenuButtonId, OnSideMenu)
END_MESSAGE_MAP()

CHolmAccountView::CHolmAccountView() = default;
CHolmAccountView::~CHolmAccountView() = default;

// Returning -1 makes the window's creation fail, so each control the view needs ends the method
// that way when it cannot be made. The optional controls line up from x = 464, and each block
// moves x on by its own width and gap: dates (212) and a symbol box (88) bring x to 764.
int CHolmAccountView::OnCreate(LPCREATESTRUCT lpcs) {
  if (CViewTitleReport::OnCreate(lpcs) == -1) return -1;
  int count = 0;
  const ReportColumnDef* table = GetColumnTable(&count);
  // The grid needs its columns before InitColumns may adjust them, and before Populate at the end.
  if (table == nullptr || !BuildReportColumns(m_pGrid, table, count)) return -1;
  InitColumns();
  CFont* font = CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT));
  const DWORD child = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  int x = 464;
  if (m_bDates) {
    if (!m_start.Create(child, CRect(x, 3, x + 100, 27), this, kStartDateId) ||
        !m_end.Create(child, CRect(x + 104, 3, x + 204, 27), this, kEndDateId))
      return -1;
    for (CDateTimeCtrl* picker : {&m_start, &m_end}) {
      picker->SetFormat("yyyy/MM/dd");
      if (font != nullptr) picker->SetFont(font, FALSE);
    }
    x += 212;
  }
  if (m_bSymbol) {
    if (!m_symbolEdit.Create(child | WS_BORDER | ES_AUTOHSCROLL, CRect(x, 3, x + 80, 27), this, kSymbolEditId)) return -1;
    if (font != nullptr) m_symbolEdit.SetFont(font, FALSE);
    x += 88;
  }
  if (!m_kindItems.empty()) {
    if (!m_kindCombo.Create(child | WS_VSCROLL | CBS_DROPDOWNLIST, CRect(x, 3, x + 90, 200), this, kKindComboId)) return -1;
    if (font != nullptr) m_kindCombo.SetFont(font, FALSE);
    // The number goes into the item data, where GetKindItem and SelectKindItem read it, so the
    // filter does not depend on an item's position or text.
    for (const auto& [text, data] : m_kindItems) {
      const int i = m_kindCombo.AddString(BrokerString(text));
      m_kindCombo.SetItemData(i, static_cast<DWORD_PTR>(data));
    }
    // Setting the selection by code sends no change notification, so OnKindChange does not run
    // here.
    m_kindCombo.SetCurSel(0);
    x += 94;
  }
  if (!m_modeItems.empty()) {
    if (!m_modeCombo.Create(child | WS_VSCROLL | CBS_DROPDOWNLIST, CRect(x, 3, x + 70, 200), this, kModeComboId)) return -1;
    if (font != nullptr) m_modeCombo.SetFont(font, FALSE);
    for (const auto& [text, data] : m_modeItems) {
      const int i = m_modeCombo.AddString(BrokerString(text));
      m_modeCombo.SetItemData(i, static_cast<DWORD_PTR>(data));
    }
    m_modeCombo.SetCurSel(0);
    x += 74;
  }
  if (m_bSideMenu) {
    if (!m_sideButton.Create("", child | BS_PUSHBUTTON, CRect(x, 3, x + 90, 27), this, kSideMenuButtonId))
      return -1;
    if (font != nullptr) m_sideButton.SetFont(font, FALSE);
    UpdateSideCaption();
    x += 94;
  }
  // Makes room for the added controls: with the dates alone x is 676, so both labels move 212
  // pixels to the right. GetWindowRect gives screen coordinates, which MoveWindow of a child does
  // not take, hence the conversion.
  if (x > 464) {
    for (CWnd* w : {static_cast<CWnd*>(&m_accountLabel), static_cast<CWnd*>(&m_statusLabel)}) {
      CRect rc;
      w->GetWindowRect(&rc);
      ScreenToClient(&rc);
      rc.OffsetRect(x - 464, 0);
      w->MoveWindow(rc);
    }
  }
  if (m_bCsv) {
    // A 26-pixel picture button centred on the title row (the query button's), kept at the
    // row's right end by RecalcTitleLayout.
    if (!m_csvButton.Create("", WS_CHILD | WS_VISIBLE | BS_CENTER | BS_OWNERDRAW, CRect(0, 2, 26, 28), this, kCsvButtonId))
      return -1;
    m_csvButton.SetDisplayStyle(2, FALSE);
    m_csvButton.SetBitmap(kCsvBitmap, 24, 24, 0, RGB(192, 192, 192));
    // A tool tip that cannot be created does not fail the view; the button works without it.
    if (m_csvTip.Create(this)) m_csvTip.AddWindowTool(&m_csvButton, BrokerString(kStrCsvButton));
  }
  if (m_nSummaryRows > 0) {
    // Created without WS_VISIBLE: LayoutView shows the list once it has rows to show.
    if (!m_summary.Create(WS_CHILD | LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_NOSORTHEADER | WS_BORDER, CRect(0, 0, 0, 0), this,
                          kSummaryListId))
      return -1;
    m_summary.SetExtendedStyle(0x421);
    if (font != nullptr) m_summary.SetFont(font, FALSE);
    // Four columns hold two caption and value pairs a row.
    if (m_summaryWidths.empty()) m_summaryWidths = {120, 120, 120, 120};
    // Even columns carry captions and odd ones values, so values are aligned right. With a unit
    // set and an odd number of widths, the last column is the unit's and is aligned left.
    for (size_t i = 0; i < m_summaryWidths.size(); ++i)
      m_summary.InsertColumn(static_cast<int>(i), "", UnitColumn(i) ? LVCFMT_LEFT : i % 2 == 0 ? LVCFMT_CENTER : LVCFMT_RIGHT,
                             m_summaryWidths[i]);
  }
  // The account controls are hidden and not destroyed. MakeRequest and IsDataAccountSelected test
  // the same flag and leave the account out.
  if (m_bNoAccount) {
    m_combo.ShowWindow(SW_HIDE);
    m_accountLabel.ShowWindow(SW_HIDE);
  }
  m_pGrid->Populate();
  return 0;
}

void CHolmAccountView::OnDestroy() {
  // The derived view's rows are reset before the base class handles the destruction.
  ResetRows();
  CViewTitleReport::OnDestroy();
}

void CHolmAccountView::OnInitialUpdate() {
  // Read before the base handler runs, so the test does not depend on whether that handler raises
  // the count.
  const BOOL first = GetInitialUpdateCount() == 0;
  CViewTitleReport::OnInitialUpdate();
  if (first) {
    // The pickers start on the market's day (or the day before it, for a past list): the books
    // date their trades by it, and the machine's date (a weekend's, a holiday's, another zone's)
    // would ask for a day with no trades. The service's rules may move the start back.
    const long today = GetMarketToday();
    const long shown = m_bPickersOnDayBefore ? AddDaysToDate(today, -1) : today;
    SetDateRange(shown, shown);
    // Comes after the default dates are set, so that the dates of a restored result replace them.
    RestoreLastResult();
  }
  LayoutView();
  AutoSizeColumns(TRUE);
}

void CHolmAccountView::SetTradeService(LPCSTR pszServiceId, BOOL bConnected) {
  CViewTitleReport::SetTradeService(pszServiceId, bConnected);
  // Losing the connection drops the kept answer together with its records, time and account. Left
  // behind, they would be rebuilt into rows at the next connect.
  if (!bConnected) {
    m_strAnswer.Empty();
    m_answers.clear();
    m_records.clear();
    m_strServerTime.Empty();
    m_strDataAccount.Empty();
    ResetRows();
    // Set before FillSummaryList, which reads the count and leaves the list empty for 0 rows
    // unless the view allows a summary without rows.
    m_nRows = 0;
    FillSummaryList();
  }
  // A refill of the combo keeps the answer of the account it still selects.
  if (bConnected && !m_strDataAccount.IsEmpty() && m_bStore) SelectDataAccount();
  // The data may sit in either place: m_strAnswer holds a single answer, m_answers one answer per
  // account. This follows the reselection above because RebuildRows shows rows just for the
  // selected data account.
  if (bConnected && (!m_strAnswer.IsEmpty() || !m_answers.empty())) {
    RebuildRows();
    UpdateDisplay();
  }
}

// State 0 alone disables the button. OnAccountFreeQuery reads the enabled state back to decide
// whether the input checks run.
void CHolmAccountView::OnQueryState(int nState) {
  if (m_queryButton.GetSafeHwnd() != nullptr) m_queryButton.EnableWindow(nState != 0);
}

BOOL CHolmAccountView::IsAccountAccepted(const TradeAccount* pAccount) const {
  // The futures flag is tested first, so it wins over the Hong Kong flag when both are set.
  if (m_bFutures) return IsFutOptAccount(pAccount);
  return m_bHKAccounts ? IsHKAccount(pAccount) : IsStockAccount(pAccount);
}

// On success *ppRequest holds a request that the caller must release, as both request makers do. A
// view without a query id gets FALSE before anything is created.
BOOL CHolmAccountView::BuildRequest(ITSObject* pObject, ITSRequest** ppRequest) {
  LPCSTR id = GetQueryId();
  if (id == nullptr) return FALSE;
  ITSParam* param = YorvPCreateTSParam();
  if (param == nullptr) return FALSE;
  FillParams(param);
  // A Hong Kong account's query goes as the trade API's Hong Kong form.
  const BOOL ok = m_bHKAccounts ? YorvPRequest_MIXHKQueryData(pObject, ppRequest, id, param)
                                : YorvPRequest_MIXQueryData(pObject, ppRequest, id, param);
  // The parameter block is released whether or not the request could be built.
  param->Release();
  return ok;
}

BOOL CHolmAccountView::MakeRequest() {
  CDealMgr* deal = DealMgr();
  const TradeAccount* account = GetSelectedAccount();
  if (deal == nullptr) return FALSE;
  // A null account has two readings: the combo's entry for all accounts, handled here, or no
  // choice at all, which fails below.
  if (account == nullptr && !m_bNoAccount && IsAllAccountsSelected()) {
    ITSObject* all = deal->GetTSObject(deal->GetActServiceTSID());
    if (all == nullptr) return FALSE;
    const BOOL started = MakeAllAccountsRequest(deal, all);
    all->Release();
    return started;
  }
  if (account == nullptr && !m_bNoAccount) return FALSE;
  ITSObject* ts = deal->GetTSObject(deal->GetActServiceTSID());
  if (ts == nullptr) return FALSE;
  ITSRequest* request = nullptr;
  YorvP_ACCOUNT_INFO info{};
  // The chain stops at its first failure and may leave a request behind, so the release below
  // tests the pointer and not ok. A view without accounts skips the account block altogether.
  BOOL ok = BuildRequest(ts, &request) && request != nullptr &&
            (m_bNoAccount || (BuildAccountInfo(ts, &info) && request->SetAccountInfo(&info) >= 0));
  // The password is wiped on success and failure alike. This line has to stay after the
  // SetAccountInfo call, which is given the filled block.
  std::memset(info.Password, 0, sizeof info.Password);
  if (ok) {
    // The answer that comes back is this account's, asked for with this symbol.
    m_strDataAccount = m_bNoAccount ? CString() : account->strId;
    // A single answer is on its way, so earlier per-account answers go; ForEachAnswerRow would
    // otherwise have two sources.
    m_answers.clear();
    m_strQuerySymbol = m_bSymbol ? GetSymbolCode() : CString();
    ok = StartRequest(request);
  }
  // The request is registered as pending before the local reference is given up.
  if (ok) AddPendingRequest(request);
  if (request != nullptr) request->Release();
  ts->Release();
  return ok;
}

namespace {
// The data account of an all-accounts answer: no account id is "*".
constexpr char kAllAccountsData[] = "*";
}  // namespace

BOOL CHolmAccountView::MakeAllAccountsRequest(CDealMgr* pDeal, ITSObject* pObject) {
  // The brokerage answers these queries one account at a time: one request per account of the
  // combo, each answer kept beside the others as it comes.
  m_strDataAccount = kAllAccountsData;
  // The old answers go before anything is sent, since ParseResult appends each account's answer
  // and records to these lists and does not replace them.
  m_strAnswer.Empty();
  m_answers.clear();
  m_strQuerySymbol = m_bSymbol ? GetSymbolCode() : CString();
  // Remembers that the user asked, because the message about an empty list waits for the last
  // account's answer in ParseResult.
  m_bAllUserQuery = IsUserQuery();
  m_records.clear();
  if (m_bAllInOneRequest) {
    // One request that names every account of the combo; its answer is every account's.
    ITSRequest* request = nullptr;
    std::vector<YorvP_ACCOUNT_INFO> blocks;
    BOOL ok = BuildRequest(pObject, &request) && request != nullptr && AddAccountsToRequest(pObject, blocks) &&
              !blocks.empty();
    // Stops at the first account the request refuses, so the request goes out with all the blocks
    // or not at all.
    for (size_t i = 0; ok && i < blocks.size(); ++i) ok = request->AddAccount(&blocks[i]) >= 0;
    // Runs even when ok is FALSE, because AddAccountsToRequest may have filled some blocks before
    // a later step failed.
    for (YorvP_ACCOUNT_INFO& b : blocks) std::memset(b.Password, 0, sizeof b.Password);
    if (ok) ok = StartRequest(request);
    if (ok) AddPendingRequest(request);
    if (request != nullptr) request->Release();
    return ok;
  }
  int started = 0;
  // Entries without an account, such as the one for all accounts, are skipped. An account whose
  // request fails does not stop the others.
  for (int i = 0; i < m_combo.GetCount(); ++i) {
    const auto* a = static_cast<const TradeAccount*>(m_combo.GetItemDataPtr(i));
    if (a == nullptr) continue;
    ITSRequest* request = nullptr;
    YorvP_ACCOUNT_INFO info{};
    BOOL ok = BuildRequest(pObject, &request) && request != nullptr &&
              pDeal->BuildRequestAccInfo(pObject, &info, a->strId, a->strKey, '5') && request->SetAccountInfo(&info) >= 0;
    std::memset(info.Password, 0, sizeof info.Password);
    if (ok) ok = StartRequest(request);
    if (ok) {
      AddPendingRequest(request);
      ++started;
    }
    if (request != nullptr) request->Release();
  }
  // One started request is enough: with three accounts and one failure, started is 2 and the
  // result is TRUE.
  return started > 0;
}

// The entry for all accounts sits at index 0 and carries a null data pointer. It counts only with
// at least one more entry behind it.
BOOL CHolmAccountView::IsAllAccountsSelected() const {
  return m_bAllAccounts && m_combo.GetSafeHwnd() != nullptr && m_combo.GetCurSel() == 0 && m_combo.GetCount() > 1 &&
         m_combo.GetItemDataPtr(0) == nullptr;
}

BOOL CHolmAccountView::SelectDataAccount() {
  // An ordinary data account is looked up by its id; the marker for all accounts stands for a
  // combo entry that has no id.
  if (m_strDataAccount != kAllAccountsData) return SelectAccount(m_strDataAccount, FALSE);
  if (!m_bAllAccounts || m_combo.GetSafeHwnd() == nullptr || m_combo.GetCount() < 2 || m_combo.GetItemDataPtr(0) != nullptr)
    return FALSE;
  m_combo.SetCurSel(0);
  // Selecting an entry by code raises no notification, so the selection is handled here directly.
  return OnAccountSelected(0, FALSE);
}

void CHolmAccountView::ForEachAnswerRow(const std::function<void(const MSXML2::IXMLDOMNode&)>& fn) const {
  // Also covers a single request for all accounts: there m_answers stays empty and the whole
  // answer is in m_strAnswer, even though the data account is the marker.
  if (m_strDataAccount != kAllAccountsData || m_answers.empty()) {
    holm::ForEachRow(m_strAnswer, fn);
    return;
  }
  for (const CString& answer : m_answers) holm::ForEachRow(answer, fn);
}

// Returns the number of rows now shown. A per-account answer is added to those already here and
// the rows are rebuilt from all of them; any other answer replaces what was kept.
int CHolmAccountView::ParseResult(ITSResult* pResult) {
  if (pResult == nullptr) return 0;
  if (m_strDataAccount == kAllAccountsData && !m_bAllInOneRequest) {
    // One account's answer of several: the rows shown are every answer's so far; the user hears
    // of an empty list once the last account has answered.
    m_answers.push_back(pResult->GetXml());
    CopyAnswerRecords(pResult, &m_records);
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    // An answer without a server time leaves the time of the account before it in place.
    if (pResult->GetServerTime(&y, &mo, &d, &h, &mi, &s)) m_strServerTime.Format("%04d%02d%02d %02d%02d%02d", y, mo, d, h, mi, s);
    SetUpdateTime(m_strServerTime);
    RebuildRows();
    // With at most one request pending, this answer counts as the last one. Clearing the flag
    // keeps the message to one per query.
    if (m_bAllUserQuery && GetPendingCount() <= 1) {
      m_bAllUserQuery = FALSE;
      // m_nAnswerRows is set to -1 before the rows are added. Once it is 0 or more, it stands in
      // for the number of shown rows in the message.
      if (m_bNoDataMessage) ShowNoDataMessage(m_nAnswerRows >= 0 ? m_nAnswerRows : m_nRows);
    }
    return m_nRows;
  }
  m_strAnswer = pResult->GetXml();
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  // Emptied first, so an answer without a server time does not show the time of the one before. A
  // filled one reads like 20240305 093015.
  m_strServerTime.Empty();
  if (pResult->GetServerTime(&y, &mo, &d, &h, &mi, &s))
    m_strServerTime.Format("%04d%02d%02d %02d%02d%02d", y, mo, d, h, mi, s);
  SetUpdateTime(m_strServerTime);
  m_records.clear();
  CopyAnswerRecords(pResult, &m_records);
  ClearGrid(m_pGrid);
  // RebuildRows takes the same steps in the same order: clear the grid, reset the rows, add them,
  // hand them to the virtual record where used, then populate.
  ResetRows();
  m_nAnswerRows = -1;
  // An answer whose account is no longer selected is kept but adds no rows. Choosing that account
  // again lets RebuildRows show it, provided no new query has replaced it.
  m_nRows = IsDataAccountSelected() ? AddRows(pResult) : 0;
  ShowStoredRows();
  m_pGrid->Populate();
  if (IsUserQuery() && m_bNoDataMessage) ShowNoDataMessage(m_nAnswerRows >= 0 ? m_nAnswerRows : m_nRows);
  return m_nRows;
}

// Makes the rows again without a query. AddRows gets no result here, so it has to work from the
// kept answer, and it is not called when there is none or another account is selected.
int CHolmAccountView::RebuildRows() {
  ClearGrid(m_pGrid);
  ResetRows();
  m_nAnswerRows = -1;
  m_nRows = (!m_strAnswer.IsEmpty() || !m_answers.empty()) && IsDataAccountSelected() ? AddRows(nullptr) : 0;
  ShowStoredRows();
  m_pGrid->Populate();
  return m_nRows;
}

// ---- Virtual rows ----

CHolmRowButtonsItem::CHolmRowButtonsItem() : CLombButtonsItem(nullptr) {}

void CHolmRowButtonsItem::ShowButtonsOf(const CLombButtonsItem* pRow) {
  // The cell owns its button records, so they are deleted before the array is emptied; RemoveAll
  // by itself frees just the pointers.
  for (INT_PTR i = 0; i < m_pButtons->GetSize(); ++i) delete static_cast<CellButtonInfo*>(m_pButtons->GetAt(i));
  m_pButtons->RemoveAll();
  // Copies each button, so this cell and the row's own cell never share a record that both would
  // delete. A null row leaves the cell without buttons.
  for (int i = 0; pRow != nullptr && i < pRow->GetButtonCount(); ++i) {
    const CellButtonInfo* theirs = pRow->GetButton(i);
    CellButtonInfo* mine = MakeCellButton(theirs->nId, theirs->strCaption, theirs->nImage, theirs->bFramed);
    mine->strTooltip = theirs->strTooltip;
    m_pButtons->Add(mine);
  }
}

int CHolmRowButtonsItem::Draw(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs) {
  // Only the pressed row draws its button down.
  const int pressed = m_nPressed;
  // One cell object draws this column for all virtual rows. Without hiding the pressed index for
  // the others, the button would look pressed in each of them.
  if (pDrawArgs == nullptr || pDrawArgs->pRow == nullptr || pDrawArgs->pRow->GetIndex() != m_nPressedRow) m_nPressed = -1;
  const int width = CLombButtonsItem::Draw(pDrawArgs);
  // Put back, since the rows drawn next and the release still need it.
  m_nPressed = pressed;
  return width;
}

void CHolmRowButtonsItem::OnMouseMove(UINT nFlags, CPoint point, CXTPReportControl* pControl) {
  // Presses and releases arrive through this method, marked by two special flag values; plain
  // mouse moves are ignored.
  if (nFlags != kLombPressFlag && nFlags != kLombReleaseFlag) return;
  const int pressed = m_nPressed, pressedRow = m_nPressedRow;
  // The press is taken over and cleared before any early return, so a release outside the cell
  // ends it.
  m_nPressed = m_nPressedRow = -1;
  // The row under the point takes this cell's buttons as it is handed out.
  CXTPReportRow* row = pControl != nullptr ? pControl->HitTest(point) : nullptr;
  CRect cell;
  CXTPReportColumn* column = nullptr;
  if (row == nullptr || row->HitTest(point, &cell, &column) != this) return;
  int button = -1;
  for (int i = 0; i < GetButtonCount(); ++i) {
    // As the cell draws them: from the left, one button width each.
    CellButtonInfo* b = GetButton(i);
    // With a cell starting at 100 and a button width of 40, the second button runs from 100 + 2 +
    // 40 = 142 to 142 + 40 - 2 = 180. The two pixels left over separate the buttons.
    const int x = cell.left + 2 + i * m_nButtonWidth;
    b->rc = CRect(x, cell.top + 2, x + m_nButtonWidth - 2, cell.bottom - 2);
    if (b->rc.PtInRect(point)) button = i;
  }
  // A press just records the button and its row. The command waits for the release.
  if (nFlags == kLombPressFlag) {
    m_nPressed = button;
    m_nPressedRow = button >= 0 ? row->GetIndex() : -1;
    return;
  }
  // A click counts when the release lands on the same button of the same row as the press.
  if (button < 0 || button != pressed || row->GetIndex() != pressedRow) return;
  // The button's id travels to the parent as the x value of a point.
  CPoint command(GetButton(button)->nId, 0);
  pControl->SendMessageToParent(row, this, column, kNotifyCellButton, &command);
}

namespace {

// The grid's one record of a view with virtual rows: when the grid hands its row out for an
// index it takes the captions, colours, gains and buttons of that row's record, so drawing, tool
// tips, clicks and the CSV export all read the row's own cells. A cell that is a row of buttons
// in the first row is one in this record.
class CHolmVirtualRec : public CHolmAccountRec {
 public:
  CHolmVirtualRec(CHolmAccountView* pView, int nItems, const CHolmAccountRec* pFirst) : m_pView(pView) {
    // The first stored row decides which cells are button cells, and the other cells become text
    // cells. OnVirtualRow relies on this split.
    for (int i = 0; i < nItems; ++i) {
      const bool buttons = pFirst != nullptr && dynamic_cast<const CLombButtonsItem*>(pFirst->GetItem(i)) != nullptr;
      AddItem(buttons ? static_cast<CXTPReportRecordItem*>(new CHolmRowButtonsItem)
                      : new CLombBaseRecItemText(CString()));
    }
    SetOrder(nullptr);
  }
  void OnVirtualRow(int nIndex) override {
    // nIndex is a position on screen, which the sort table turns into a stored index. If no record
    // is found, the cells are blanked.
    CHolmAccountRec* shown = m_pView->StoredRowRecord(m_pView->StoredIndexOf(nIndex));
    for (int i = 0; i < GetItemCount(); ++i) {
      CXTPReportRecordItem* theirs = shown != nullptr ? shown->GetItem(i) : nullptr;
      if (auto* buttons = dynamic_cast<CHolmRowButtonsItem*>(GetItem(i))) {
        buttons->ShowButtonsOf(dynamic_cast<const CLombButtonsItem*>(theirs));
        continue;
      }
      // The cast holds because the constructor makes each cell either a button cell, handled
      // above, or this text type.
      auto* mine = static_cast<CLombBaseRecItemText*>(GetItem(i));
      mine->SetValue(theirs != nullptr ? theirs->GetCaption(nullptr) : CString());
      mine->SetTextColor(theirs != nullptr ? theirs->GetTextColor() : XTP_REPORT_COLOR_DEFAULT);
      mine->SetBold(theirs != nullptr && theirs->IsBold());
      // The row's links are its own: a link cell shows and clicks as the row's cell does.
      mine->RemoveHyperlinks();
      // The links of the row shown before were just removed; without that they would pile up in
      // this shared record.
      for (int l = 0; theirs != nullptr && l < theirs->GetHyperlinksCount(); ++l)
        if (const CXTPReportHyperlink* link = theirs->GetHyperlinkAt(l))
          mine->AddHyperlink(new CXTPReportHyperlink(link->m_nHyperTextBegin, link->m_nHyperTextLen));
    }
    if (shown != nullptr) CopyLookOf(*shown);
  }

  // A row's cell text as its view keeps it (what the column fit measures): the stored row's
  // caption of that cell, as the row shows it.
  CString GetViewCellText(IRowDataView*, int nRow, int nColumn) override {
    // The record may stand at any row, so it is filled for nRow before its cell is read. It stays
    // on that row afterwards.
    OnVirtualRow(nRow);
    CXTPReportRecordItem* item = GetItem(nColumn);
    return item != nullptr ? item->GetCaption(nullptr) : CString();
  }

 private:
  CHolmAccountView* m_pView;
};

}  // namespace

// Takes over what GetItemMetrics colours cells by: the gain, the items that show it and the
// colours set for single items.
void CHolmAccountRec::CopyLookOf(const CHolmAccountRec& other) {
  m_nGains = other.m_nGains;
  m_gainItems = other.m_gainItems;
  m_itemColors = other.m_itemColors;
  SetExtraData(other.GetExtraData());
}

// nRow is a position on screen. out ends empty when the view has no virtual rows, the row is out
// of range or its record carries no order.
void CHolmAccountView::GetRowOrder(std::any& out, int nRow) {
  out.reset();
  CHolmAccountRec* rec = m_bVirtualRows && nRow >= 0 && nRow < StoredRowCount() ? StoredRowRecord(StoredIndexOf(nRow)) : nullptr;
  if (rec != nullptr && rec->GetOrder() != nullptr) out = CRowOrderEntry{0, *rec->GetOrder()};
}

void CHolmAccountView::GetCellText(CString& out, int nRow, int nItemIndex) {
  CHolmAccountRec* rec = m_bVirtualRows && nRow >= 0 && nRow < StoredRowCount() ? StoredRowRecord(StoredIndexOf(nRow)) : nullptr;
  const CXTPReportRecordItem* item = rec != nullptr ? rec->GetItem(nItemIndex) : nullptr;
  // Views without virtual rows, and cells without a stored item, get the base class's text.
  if (item == nullptr) {
    CViewTitleReport::GetCellText(out, nRow, nItemIndex);
    return;
  }
  out = const_cast<CXTPReportRecordItem*>(item)->GetCaption(nullptr);
}

// Rows come from one of two sources: records kept in m_keptRows or, when that is empty, rows that
// MakeStoredRow makes on demand and GetStoredRowCount counts.
int CHolmAccountView::StoredRowCount() const {
  return m_keptRows.empty() ? GetStoredRowCount() : static_cast<int>(m_keptRows.size());
}

void CHolmAccountView::ShowStoredRows() {
  if (!m_bVirtualRows || m_pGrid == nullptr || m_pGrid->GetRecords() == nullptr) return;
  // The sort table and the cached row refer to stored indexes of the old rows, so they go before
  // the rows change. New rows therefore start unsorted.
  m_sortTable.clear();
  m_pShownRow.reset();
  m_nShownRow = -1;
  // A view that made its rows as records hands them over: the view keeps them, the grid shows
  // them through its one record.
  CXTPReportRecords* records = m_pGrid->GetRecords();
  m_keptRows.clear();
  // Takes record 0 each time, so the kept rows stay in the order they were added. Detach has to
  // succeed before m_keptRows takes ownership, or the record would have two owners.
  while (!records->IsVirtualMode() && records->GetCount() > 0) {
    auto* rec = dynamic_cast<CHolmAccountRec*>(records->GetAt(0));
    if (rec == nullptr || !records->Detach(rec)) break;
    m_keptRows.emplace_back(rec);
  }
  const int count = StoredRowCount();
  // Cells are counted by the highest item index and not by the number of columns: columns with the
  // indexes 0, 1 and 5 need 6 cells.
  int items = 0;
  for (int i = 0; i < m_pGrid->GetColumns()->GetCount(); ++i)
    items = std::max(items, m_pGrid->GetColumns()->GetAt(i)->GetItemIndex() + 1);
  // Stored row 0 serves as the pattern for button cells. With no rows, the grid gets no record and
  // a count of 0.
  m_pGrid->SetVirtualMode(count > 0 ? new CHolmVirtualRec(this, items, StoredRowRecord(0)) : nullptr, count);
}

void CHolmAccountView::ClearGrid(CLombReportCtrl* pGrid) {
  // Drops the kept rows and leaves virtual mode before the base class clears the grid. Another
  // grid goes straight to the base class.
  if (m_bVirtualRows && pGrid == m_pGrid && pGrid != nullptr && pGrid->GetRecords() != nullptr) {
    m_sortTable.clear();
    m_pShownRow.reset();
    m_nShownRow = -1;
    m_keptRows.clear();
    if (pGrid->IsVirtualMode()) pGrid->SetVirtualMode(nullptr, 0);
  }
  CViewTitleReport::ClearGrid(pGrid);
}

// Turns a position on screen into a stored index. With the table {2, 0, 1}, the top row is stored
// row 2; an empty table means the stored order. A position outside the table gives -1, which
// StoredRowRecord answers with null.
int CHolmAccountView::StoredIndexOf(int nRow) const {
  if (m_sortTable.empty()) return nRow;
  return nRow >= 0 && nRow < static_cast<int>(m_sortTable.size()) ? m_sortTable[static_cast<size_t>(nRow)] : -1;
}

// The view keeps ownership of the record. One made on demand is valid until another stored row is
// asked for, because a single one is cached, so callers must not hold on to it.
CHolmAccountRec* CHolmAccountView::StoredRowRecord(int nStored) {
  if (nStored < 0 || nStored >= StoredRowCount()) return nullptr;
  if (!m_keptRows.empty()) return m_keptRows[static_cast<size_t>(nStored)].get();
  if (nStored != m_nShownRow || !m_pShownRow) {
    m_pShownRow.reset(MakeStoredRow(nStored));
    m_nShownRow = nStored;
  }
  return m_pShownRow.get();
}

namespace {

// A totals row's cell: it sorts below every other row whichever way its column sorts.
class CHolmTotalCell : public CReportRecordItemAmount {
 public:
  explicit CHolmTotalCell(const CString& text) { SetCaption(text); }
  CString GetCaption(CXTPReportColumn*) override { return m_strCaption; }
};

// A sort key of a cell: its kind (0 empty, 1 text, 2 number) and its value.
struct HolmSortKey {
  int kind = 0;
  CString text;
  double number = 0;
  bool total = false;  // the totals row's
};

// Number and date cells are keyed by value, so 9 comes before 10, and coded cells by their code
// and not their shown text. The rest use their caption; an empty text or a missing cell gets kind
// 0.
HolmSortKey KeyOf(CXTPReportRecordItem* item) {
  HolmSortKey key;
  if (item == nullptr) return key;
  key.total = dynamic_cast<CHolmTotalCell*>(item) != nullptr;
  if (auto* n = dynamic_cast<CXTPReportRecordItemNumber*>(item)) {
    key.kind = 2;
    key.number = n->GetValue();
  } else if (auto* d = dynamic_cast<CXTPReportRecordItemDateTime*>(item)) {
    key.kind = 2;
    key.number = static_cast<DATE>(d->GetValue());
  } else if (auto* c = dynamic_cast<CHolmCodedTextCell*>(item)) {
    key.text = c->GetCode();
    key.kind = key.text.IsEmpty() ? 0 : 1;
  } else {
    key.text = item->GetCaption(nullptr);
    key.kind = key.text.IsEmpty() ? 0 : 1;
  }
  return key;
}

}  // namespace

// Gives the stored index for each position on screen: the values 30, 10 and 20 give {1, 2, 0} for
// a positive direction and {0, 2, 1} for a negative one. Direction 0 gives an empty table, which
// StoredIndexOf reads as the stored order.
std::vector<int> HolmSortOrder(int nCount, const std::function<const CXTPReportRecord*(int)>& rowAt, int nItem,
                               int nDirection) {
  std::vector<int> order;
  if (nDirection == 0 || nCount <= 0) return order;
  // Each row's key once, then the table sorted by them.
  std::vector<std::pair<HolmSortKey, int>> keys;
  keys.reserve(static_cast<size_t>(nCount));
  // A key holds its own copy of the cell's value, so the record from rowAt needs to live just
  // until the next call.
  for (int i = 0; i < nCount; ++i) {
    const CXTPReportRecord* rec = rowAt(i);
    keys.emplace_back(KeyOf(rec != nullptr ? rec->GetItem(nItem) : nullptr), i);
  }
  std::sort(keys.begin(), keys.end(), [nDirection](const auto& a, const auto& b) {
    // Decided before the direction comes in, so the totals row ends up last either way.
    if (a.first.total != b.first.total) return b.first.total;
    // A descending sort swaps the two operands and does not negate the result. Negating would make
    // equal keys each less than the other, which std::sort does not allow.
    const HolmSortKey &x = nDirection > 0 ? a.first : b.first, &y = nDirection > 0 ? b.first : a.first;
    // Ascending order puts empty cells first, then texts, then numbers; descending order turns
    // that round.
    if (x.kind != y.kind) return x.kind < y.kind;
    if (x.kind == 2) return x.number < y.number;
    return x.text.Compare(y.text) < 0;
  });
  for (const auto& k : keys) order.push_back(k.second);
  return order;
}

void CHolmAccountView::SortStoredRows(int nItem, int nDirection) {
  std::unique_ptr<CHolmAccountRec> made;
  m_sortTable = HolmSortOrder(StoredRowCount(), [&](int i) -> const CXTPReportRecord* {
    if (!m_keptRows.empty()) return m_keptRows[static_cast<size_t>(i)].get();
    // Each call frees the row made before it, which works because HolmSortOrder is done with a row
    // once it has read its key.
    made.reset(MakeStoredRow(i));
    return made.get();
  }, nItem, nDirection);
  m_pShownRow.reset();
  m_nShownRow = -1;
  if (m_pGrid != nullptr && m_pGrid->GetSafeHwnd() != nullptr) {
    m_pGrid->Populate();
    m_pGrid->RedrawControl();
  }
}

// Takes over the change of sort order for the view's own grid when its rows are virtual. All other
// notifications go to the base class.
BOOL CHolmAccountView::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
  if (m_bVirtualRows && hdr != nullptr && hdr->idFrom == kReportGridId &&
      hdr->code == static_cast<UINT>(XTP_NM_REPORT_SORTORDERCHANGED)) {
    // The grid cannot order one record: the view orders its rows by the header's sort.
    CXTPReportColumnOrder* order = m_pGrid->GetColumns()->GetSortOrder();
    CXTPReportColumn* col = order != nullptr && order->GetCount() > 0 ? order->GetAt(0) : nullptr;
    // Just the first sorted column counts. No column, or one that cannot be sorted, gives
    // direction 0 and so brings back the stored order.
    SortStoredRows(col != nullptr ? col->GetItemIndex() : -1,
                   col == nullptr || !col->IsSortable() ? 0 : col->IsSortedIncreasing() ? 1 : -1);
    if (pResult != nullptr) *pResult = 0;
    return TRUE;
  }
  return CViewTitleReport::OnNotify(wParam, lParam, pResult);
}

// The order matters: LayoutView sizes the summary by its filled rows, and the columns are
// stretched after the grid has its new width.
int CHolmAccountView::UpdateDisplay() {
  FillSummaryList();
  LayoutView();
  AutoSizeColumns(TRUE);
  return TRUE;
}

BOOL CHolmAccountView::OnResultHandled(ITSResult* pResult) {
  if (!m_bStore) return TRUE;
  HolmStoredResult entry;
  entry.strAccount = m_strDataAccount;
  entry.strServerTime = m_strServerTime;
  // The dates, kind, symbol and sides are stored with the answer, because a restored view must
  // show the filters that its rows were made under.
  entry.nStart = GetStartDate();
  entry.nEnd = GetEndDate();
  entry.nKind = GetKindItem();
  entry.strSymbol = m_strQuerySymbol;
  if (pResult != nullptr && m_answers.empty()) {
    // One answer: the trade API rebuilds it from its numbers and text, and the view reads the
    // rebuilt result as it read this one.
    pResult->GetIds(&entry.nId1, &entry.nId2);
    entry.strStoreText = pResult->GetStoreText();
  } else {
    // Answers collected per account cannot be rebuilt from one result, so their raw form is kept.
    // An empty strStoreText tells RestoreLastResult which form it has.
    entry.strAnswer = m_strAnswer;
    entry.records = m_records;
  }
  entry.answers = m_answers;
  entry.nSides = m_nSides;
  CHolmResultStore::Put(GetStoreOwner(), GetStoreKey(), entry);
  return TRUE;
}

BOOL CHolmAccountView::RestoreLastResult() {
  HolmStoredResult entry;
  if (!m_bStore || !CHolmResultStore::Get(GetStoreOwner(), GetStoreKey(), &entry)) return FALSE;
  // The combo may not hold its accounts yet; the service's refill selects it again.
  if (!entry.strStoreText.IsEmpty()) {
    ITSResult* result = nullptr;
    // A result that cannot be rebuilt ends the restore before any member of the view has changed.
    if (!YorvPCreateResult(entry.nId1, entry.nId2, entry.strStoreText, &result) || result == nullptr) return FALSE;
    m_strAnswer = result->GetXml();
    m_records.clear();
    CopyAnswerRecords(result, &m_records);
    result->Release();
  } else {
    m_strAnswer = entry.strAnswer;
    m_records = entry.records;
  }
  m_strDataAccount = entry.strAccount;
  m_strServerTime = entry.strServerTime;
  m_answers = entry.answers;
  m_nSides = entry.nSides;
  UpdateSideCaption();
  m_strQuerySymbol = m_bRestoreSymbol ? entry.strSymbol : CString();
  // The dates and the kind go back before RebuildRows, since AddRows may filter by them.
  if (m_bDates && entry.nStart > 0) SetDateRange(entry.nStart, entry.nEnd);
  SelectKindItem(entry.nKind);
  // FALSE here still leaves the answer in the members, so SetTradeService can select the account
  // and build the rows later.
  if (!m_bNoAccount && !SelectDataAccount()) return FALSE;
  // Nobody asked for this answer by hand, so it is not marked as the user's query.
  SetUserQuery(FALSE);
  SetUpdateTime(m_strServerTime);
  RebuildRows();
  UpdateDisplay();
  return TRUE;
}

HWND CHolmAccountView::GetStoreOwner() const { return CHolmResultStore::OwnerOf(this); }

// Tells whether the kept answer may be shown under the current selection. An empty data account
// matches no account, and the marker for all accounts matches just the combo's entry for them.
BOOL CHolmAccountView::IsDataAccountSelected() const {
  if (m_bNoAccount) return TRUE;
  if (m_strDataAccount == kAllAccountsData) return IsAllAccountsSelected();
  const TradeAccount* a = GetSelectedAccount();
  return a != nullptr && !m_strDataAccount.IsEmpty() && a->strId == m_strDataAccount;
}

BOOL CHolmAccountView::CheckDateRules() {
  // A view without date pickers, or with neither check switched on, has nothing to test and
  // passes.
  if (!m_bDates || (!m_bCheckHistory && !m_bCheckSpan)) return TRUE;
  CDealMgr* deal = DealMgr();
  const CBrokerServiceInfo* info = deal != nullptr ? GetBrokerServiceInfo(deal->GetActServiceTSID()) : nullptr;
  const int id = static_cast<int>(GetFooterId());
  // A setting the broker does not give (read as 0 or -1) is no limit.
  auto limit = [&](int nField) {
    const int v = info != nullptr ? info->GetViewSettingValue(id, nField) : -1;
    return v > 0 ? v : -1;
  };
  SetDateRules(limit(1), limit(5));
  return ValidateDateRange(GetStartDate(), GetEndDate(), GetMarketToday(), m_bCheckHistory, m_bCheckSpan);
}

void CHolmAccountView::OnAccountFreeQuery() {
  // The checks run while the button is enabled; when it is disabled, control goes on without them.
  if (m_queryButton.IsWindowEnabled() && !CheckDateRules()) return;
  // A symbol the quotes do not know asks for nothing; the filter stays as it was.
  if (m_bResolveSymbol && m_queryButton.IsWindowEnabled() && !ResolveSymbolInput()) return;
  if (!m_bNoAccount) {
    OnQueryButton();
    return;
  }
  // A list that is every account's needs no account chosen.
  CButtonDisableGuard guard(&m_queryButton);
  SetUserQuery(TRUE);
  // While a request is pending, the click is noted for a later query and nothing is sent now.
  if (GetPendingCount() > 0) {
    SetPendingRequery(TRUE);
    return;
  }
  Query();
}

void CHolmAccountView::OnAccountChange() {
  // Requests still pending were made for the earlier selection, so they are cleared unless the
  // view asks to keep them.
  if (!m_bKeepPendingOnAccountChange) ClearPendingRequests();
  OnAccountSelected(m_combo.GetCurSel(), FALSE);
  // The entry for all accounts yields no account here, so the last single account stays
  // remembered.
  if (const TradeAccount* a = GetSelectedAccount()) m_strLastAccount = a->strId;
  if (m_bQueryOnAccountChange) {
    SetUserQuery(FALSE);
    Query();
    return;
  }
  // Without a new query the kept answer decides: its rows show if its account is the one now
  // selected, else the grid is emptied.
  RebuildRows();
  UpdateDisplay();
}

// Gives -1 when the combo does not exist or has no selection, which IsKindShown takes as no
// filter.
int CHolmAccountView::GetKindItem() const {
  const int sel = m_kindCombo.GetSafeHwnd() != nullptr ? m_kindCombo.GetCurSel() : -1;
  return sel < 0 ? -1 : static_cast<int>(m_kindCombo.GetItemData(sel));
}

// Moves the selection and leaves the rows alone; the caller rebuilds them, as RestoreLastResult
// does.
BOOL CHolmAccountView::SelectKindItem(int nData) {
  for (int i = 0; m_kindCombo.GetSafeHwnd() != nullptr && i < m_kindCombo.GetCount(); ++i)
    if (static_cast<int>(m_kindCombo.GetItemData(i)) == nData) return m_kindCombo.SetCurSel(i) >= 0;
  return FALSE;
}

int CHolmAccountView::GetModeItem() const {
  const int sel = m_modeCombo.GetSafeHwnd() != nullptr ? m_modeCombo.GetCurSel() : -1;
  return sel < 0 ? -1 : static_cast<int>(m_modeCombo.GetItemData(sel));
}

BOOL CHolmAccountView::SelectModeItem(int nData) {
  for (int i = 0; m_modeCombo.GetSafeHwnd() != nullptr && i < m_modeCombo.GetCount(); ++i)
    if (static_cast<int>(m_modeCombo.GetItemData(i)) == nData) {
      if (m_modeCombo.SetCurSel(i) < 0) return FALSE;
      // The combo sends no notification for a selection made by code, so the change is handled
      // here.
      OnModeChanged();
      return TRUE;
    }
  return FALSE;
}

void CHolmAccountView::OnModeChange() {
  if (GetModeItem() >= 0) OnModeChanged();
}

void CHolmAccountView::OnModeChanged() {
  RebuildRows();
  UpdateDisplay();
}

BOOL CHolmAccountView::IsKindShown(int nKind) const {
  const int data = GetKindItem();
  // -1 can also be the data of an item in the list; choosing that item shows every kind.
  return data == -1 || data == nKind;
}

BOOL CHolmAccountView::IsSideShown(int nSide) const {
  // A side other than 'B' or 'S' is not shown, whatever the flags say.
  return (nSide == 'B' && (m_nSides & kSideBuys) != 0) || (nSide == 'S' && (m_nSides & kSideSells) != 0);
}

void CHolmAccountView::RunSideCommand(UINT nCommand) {
  const int flag = nCommand == kSideBuysCommand ? kSideBuys : nCommand == kSideSellsCommand ? kSideSells : 0;
  if (flag == 0) return;
  // The exclusive or flips one side: with both shown, the buys command leaves the sells. A second
  // command for the sells would then give 0 and is refused below.
  const int sides = m_nSides ^ flag;
  // Hiding both sides would hide every row: the side still shown stays.
  if (sides == 0) return;
  m_nSides = sides;
  UpdateSideCaption();
  // The sides narrow the kept answer at once; no new query.
  RebuildRows();
  UpdateDisplay();
}

void CHolmAccountView::UpdateSideCaption() {
  if (m_sideButton.GetSafeHwnd() == nullptr) return;
  CString text;
  if ((m_nSides & kSideBuys) != 0) text = BrokerString(kStrSideBuys);
  // The slash goes in just when the buys text is already there, so a single side stands alone.
  if ((m_nSides & kSideSells) != 0) text += (text.IsEmpty() ? "" : "/") + BrokerString(kStrSideSells);
  // The button draws its drop-down mark beside the caption.
  m_sideButton.SetWindowText(text);
}

UINT CHolmAccountView::TrackSideMenu(CMenu* pMenu, CPoint point) {
  // TPM_RETURNCMD makes the call return the chosen command and not send it as a message, so
  // OnSideMenu can pass it on itself.
  return static_cast<UINT>(pMenu->TrackPopupMenu(TPM_LEFTALIGN | TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, point.x,
                                                 point.y, this));
}

void CHolmAccountView::OnSideMenu() {
  if (m_sideButton.GetSafeHwnd() == nullptr) return;
  // The menu is built at each click, so its check marks follow m_nSides without being kept up to
  // date elsewhere.
  CMenu menu;
  if (!menu.CreatePopupMenu()) return;
  menu.AppendMenu(MF_STRING | ((m_nSides & kSideBuys) != 0 ? MF_CHECKED : MF_UNCHECKED), kSideBuysCommand,
                  BrokerString(kStrSideBuys));
  menu.AppendMenu(MF_STRING | ((m_nSides & kSideSells) != 0 ? MF_CHECKED : MF_UNCHECKED), kSideSellsCommand,
                  BrokerString(kStrSideSells));
  CRect rc;
  m_sideButton.GetWindowRect(&rc);
  const UINT command = TrackSideMenu(&menu, CPoint(rc.left, rc.bottom));
  // The menu is destroyed before the command runs and rebuilds the rows.
  menu.DestroyMenu();
  RunSideCommand(command);
}

void CHolmAccountView::OnKindChange() {
  // The kind narrows the kept answer; no new query.
  RebuildRows();
  UpdateDisplay();
}

long CHolmAccountView::GetStartDate() const { return DateOfPicker(m_start); }
long CHolmAccountView::GetEndDate() const { return DateOfPicker(m_end); }

// The end is set only if the start could be, so a start of 0 leaves both pickers as they were.
BOOL CHolmAccountView::SetDateRange(long nStart, long nEnd) { return SetPicker(m_start, nStart) && SetPicker(m_end, nEnd); }

CString CHolmAccountView::GetSymbolCode() const {
  if (m_symbolEdit.GetSafeHwnd() == nullptr) return CString();
  CString text;
  m_symbolEdit.GetWindowText(text);
  text.Trim();
  // Cuts at the first dot or space, so "abc.x" gives "ABC". The code and name that
  // ResolveSymbolInput writes into the box also read back as the code alone.
  const int end = text.FindOneOf(". ");
  if (end >= 0) text = text.Left(end);
  text.MakeUpper();
  return text;
}

BOOL CHolmAccountView::ResolveSymbolInput() {
  if (m_symbolEdit.GetSafeHwnd() == nullptr) return FALSE;
  const CString code = GetSymbolCode();
  // An empty box means no symbol filter and is valid input.
  if (code.IsEmpty()) return TRUE;
  CString quoteId, name;
  if (!COrderUtil::ConvertSymbol(code, 0, &quoteId, &name)) return FALSE;
  // A quote id such as "ABC.X" has its dot at 3, so "ABC" is shown. An id with no dot, or with the
  // dot in front, is shown whole.
  const int dot = quoteId.Find('.');
  CString shown = dot > 0 ? quoteId.Left(dot) : quoteId;
  if (!name.IsEmpty()) shown += " " + name;
  m_symbolEdit.SetWindowText(shown);
  return TRUE;
}

void CHolmAccountView::SetSymbolText(const CString& strText) {
  if (m_symbolEdit.GetSafeHwnd() != nullptr) m_symbolEdit.SetWindowText(strText);
}

BOOL CHolmAccountView::BuildCsv(CString& out) {
  // Lists the column positions from 0 up, so the file takes its columns in the grid's current
  // order.
  std::vector<int> positions;
  for (int i = 0; i < m_pGrid->GetColumns()->GetCount(); ++i) positions.push_back(i);
  return BuildCsvText(positions, -1, out);
}

void CHolmAccountView::OnExportCsv() {
  if (m_pGrid->GetSafeHwnd() == nullptr || m_pGrid->GetRecords()->GetCount() == 0) return;
  const CString path = ChooseExportFile(this);
  CString text;
  // An empty path means that no file was chosen, and then no text is built.
  if (!path.IsEmpty() && BuildCsv(text)) WriteExportFile(this, path, text);
}

void CHolmAccountView::FillSummaryList() {
  if (m_summary.GetSafeHwnd() == nullptr) return;
  m_summary.DeleteAllItems();
  // The list was emptied above, so a view without rows shows no old totals.
  if (m_nRows <= 0 && !m_bSummaryWithoutRows) return;
  std::vector<std::pair<CString, CString>> pairs;
  GetSummary(pairs);
  // Two columns a pair: 4 widths give 2 pairs, and 5 widths also give 2, with the fifth column
  // left for the unit.
  const size_t perRow = std::max<size_t>(1, m_summaryWidths.size() / 2);
  // The row and the pair within it of each pair: as many a row as m_summaryRowPairs says, else
  // perRow every row.
  std::vector<std::pair<int, int>> places;
  for (size_t row = 0; places.size() < pairs.size(); ++row) {
    // With m_summaryRowPairs {1, 2}, perRow 2 and five pairs, the rows take 1, 2 and 2 pairs:
    // (0,0), (1,0), (1,1), (2,0), (2,1).
    const size_t n = row < m_summaryRowPairs.size() ? m_summaryRowPairs[row] : perRow;
    // A row count of 0 is raised to 1. A row without a pair would get no list item, and the row
    // numbers after it would no longer match the list.
    for (size_t k = 0; k < std::max<size_t>(n, 1) && places.size() < pairs.size(); ++k)
      places.emplace_back(static_cast<int>(row), static_cast<int>(k));
  }
  for (size_t i = 0; i < pairs.size(); ++i) {
    // The pair at place k uses columns 2k and 2k + 1. The first pair of a row inserts the list
    // item, so it has to come before the others, which only set texts on it.
    const int row = places[i].first, col = places[i].second * 2;
    if (col == 0) m_summary.InsertItem(row, pairs[i].first);
    else m_summary.SetItemText(row, col, pairs[i].first);
    m_summary.SetItemText(row, col + 1, pairs[i].second);
    // Just the pair next to the last column gets the unit: with 5 widths, the second pair has col
    // 2, and 2 + 2 = 4 is that column.
    if (UnitColumn(static_cast<size_t>(col) + 2)) m_summary.SetItemText(row, col + 2, m_strSummaryUnit);
  }
}

BOOL CHolmAccountView::UnitColumn(size_t nColumn) const {
  // An even number of widths leaves no spare column behind the pairs, so there is no unit column
  // then.
  return !m_strSummaryUnit.IsEmpty() && m_summaryWidths.size() % 2 == 1 && nColumn + 1 == m_summaryWidths.size();
}

void CHolmAccountView::LayoutView() {
  if (m_pGrid->GetSafeHwnd() == nullptr) return;
  CRect rc;
  GetClientRect(&rc);
  if (rc.IsRectEmpty()) return;
  // Splits the client area from the outside in: the title on top, the footer at the bottom, the
  // summary above the footer, and the grid takes what remains.
  rc.top = GetTitleHeight();
  rc.bottom -= GetFooterWndHeight();
  const int rows = m_summary.GetSafeHwnd() != nullptr ? std::min(m_summary.GetItemCount(), m_nSummaryRows) : 0;
  if (rows > 0) {
    CRect item(0, 0, 0, 0);
    m_summary.GetItemRect(0, &item, LVIR_BOUNDS);
    // Three rows of 20 pixels ask for 3 * 20 + 4 = 64. In an area 100 high they get 50, so the
    // grid keeps at least half.
    const int h = std::min<int>(rc.Height() / 2, std::max<int>(18, item.Height()) * rows + 4);
    // Four columns of 120 give 8 + 4 * 122 = 496 pixels, cut to the width of the view.
    int listWidth = 8;
    for (int w : m_summaryWidths) listWidth += w + 2;
    m_summary.MoveWindow(rc.left, rc.bottom - h, std::min<int>(rc.Width(), listWidth), h);
    m_summary.ShowWindow(SW_SHOW);
    rc.bottom -= h;
  } else if (m_summary.GetSafeHwnd() != nullptr) {
    m_summary.ShowWindow(SW_HIDE);
  }
  m_pGrid->MoveWindow(rc.left, rc.top, rc.Width(), std::max<int>(0, rc.Height()));
}

void CHolmAccountView::OnSize(UINT nType, int cx, int cy) {
  CViewTitleReport::OnSize(nType, cx, cy);
  // A minimized or empty window has no area to divide, so the last layout stays.
  if (nType == SIZE_MINIMIZED || cx == 0 || cy == 0) return;
  LayoutView();
  RecalcTitleLayout(0);
}

void CHolmAccountView::RecalcTitleLayout(int nMode) {
  CViewTitleReport::RecalcTitleLayout(nMode);
  if (m_csvButton.GetSafeHwnd() == nullptr) return;
  CRect client, button;
  GetClientRect(&client);
  m_csvButton.GetWindowRect(&button);
  ScreenToClient(&button);
  // In a view 800 wide, a 26-pixel button starts at 800 - 26 - 3 = 771. The vertical position is
  // taken over unchanged.
  const int x = client.right - button.Width() - 3;
  if (x <= 0) {
    m_csvButton.ShowWindow(SW_HIDE);
    return;
  }
  m_csvButton.MoveWindow(x, button.top, button.Width(), button.Height());
  CRect query;
  m_queryButton.GetWindowRect(&query);
  ScreenToClient(&query);
  // The export button gives way when the query button would come within 3 pixels of it or overlap
  // it.
  m_csvButton.ShowWindow(query.right + 3 > x ? SW_HIDE : SW_SHOW);
  CRect status;
  m_statusLabel.GetWindowRect(&status);
  ScreenToClient(&status);
  // The status text is hidden when it starts left of the export button's position and reaches into
  // it; a label that starts further right is not touched.
  m_statusLabel.ShowWindow(status.right + 3 > x && status.left < x ? SW_HIDE : SW_SHOW);
}

CString CHolmAccountView::GetCsvTip() const {
  CString text;
  if (m_csvTip.GetSafeHwnd() != nullptr && m_csvButton.GetSafeHwnd() != nullptr)
    m_csvTip.GetText(text, const_cast<CHolmAccountView*>(this), reinterpret_cast<UINT_PTR>(m_csvButton.GetSafeHwnd()));
  return text;
}

BOOL CHolmAccountView::AutoSizeColumns(BOOL bStretch) {
  // FALSE means that there was nothing to fit: no grid window, or no columns yet.
  if (m_pGrid->GetSafeHwnd() == nullptr || m_pGrid->GetColumns()->GetCount() == 0) return FALSE;
  const std::pair<int, int> giving{GetGivingColumn(), 60};
  m_pGrid->AutoFitColumns(bStretch, &giving);
  return TRUE;
}

// ---- Cells and rows ----

CXTPReportRecordItem* HolmTextCell(const CString& strText) { return new CLombBaseRecItemText(strText); }

// The cell holds the value as a number, which KeyOf sorts by, while the caption is formatted
// separately from the integer.
CXTPReportRecordItem* HolmIntCell(int64_t nValue) {
  CString text;
  text.Format("%lld", static_cast<long long>(nValue));
  auto* cell = new CReportRecordItemNumber(static_cast<double>(nValue), -1, "", "", 0);
  cell->SetCaption(COrderUtil::ConvertNumber(text, -1));
  return cell;
}

// 12345 cents become the value 123.45. The suffix goes into the caption alone, so sorting and the
// zero test work on the number.
CXTPReportRecordItem* HolmCentsCell(int64_t nCents, BOOL bBlankZero, LPCSTR pszSuffix) {
  auto* cell = new CReportRecordItemNumber(static_cast<double>(nCents) / 100.0, -1, "", "", 0);
  cell->SetCaption(holm::FormatCents(nCents) + (pszSuffix ? pszSuffix : ""));
  cell->SetBlankWhenZero(bBlankZero);
  return cell;
}

CXTPReportRecordItem* HolmPriceCell(double dValue, int nDecimals, BOOL bBlankZero) {
  auto* cell = new CReportRecordItemNumber(dValue, -1, "", "", 0);
  CString text;
  // The precision comes from nDecimals: 12.5 with 2 decimals gives "12.50" before ConvertNumber
  // formats it.
  text.Format("%.*f", nDecimals, dValue);
  cell->SetCaption(COrderUtil::ConvertNumber(text, nDecimals));
  cell->SetBlankWhenZero(bBlankZero);
  return cell;
}

// Takes yyyymmdd or the short form: 240305 is below 1000000 and becomes 240305 + 20000000 =
// 20240305. A date of 0 or less gives an empty text cell.
CXTPReportRecordItem* HolmDateCell(long nDate) {
  // YYMMDD dates are of this century.
  if (nDate > 0 && nDate < 1000000) nDate += 20000000;
  if (nDate <= 0) return new CLombBaseRecItemText(CString());
  const COleDateTime t(static_cast<int>(nDate / 10000), static_cast<int>(nDate / 100 % 100), static_cast<int>(nDate % 100),
                       0, 0, 0);
  // A day that does not exist, such as 20240231, gives an empty cell, which KeyOf sorts with the
  // other empty ones.
  if (t.GetStatus() != COleDateTime::valid) return new CLombBaseRecItemText(CString());
  auto* cell = new CLombBaseRecItemDateTime(t);
  cell->SetFormatString("%Y/%m/%d");
  return cell;
}

CXTPReportRecordItem* HolmTotalCell(const CString& strText) { return new CHolmTotalCell(strText); }

void CHolmAccountRec::GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pItemMetrics) {
  CStockTradeRec::GetItemMetrics(pDrawArgs, pItemMetrics);
  if (pDrawArgs == nullptr || pDrawArgs->pColumn == nullptr || pItemMetrics == nullptr) return;
  const int item = pDrawArgs->pColumn->GetItemIndex();
  // Runs after the base class has filled the metrics, so the gain colour replaces the base's text
  // colour for the listed items.
  if (std::find(m_gainItems.begin(), m_gainItems.end(), item) != m_gainItems.end())
    pItemMetrics->clrForeground = GainColor(m_nGains);
  // Comes last, so a colour set for a single item wins over the gain colour.
  if (auto it = m_itemColors.find(item); it != m_itemColors.end()) pItemMetrics->clrForeground = it->second;
}

namespace {

// The trade grids' painter whose header is as many rows high as a tree header is deep.
class CHolmTreeHeaderPaintMgr : public CLombRepPaintMgr {
 public:
  CHolmTreeHeaderPaintMgr() {
    // The shared painter's fonts, so the rows look as every grid's.
    CXTPReportPaintManager* shared = GetSharedPaintManager();
    LOGFONT lf{};
    if (shared->m_fontText.GetLogFont(&lf)) SetTextFont(lf);
    if (shared->m_fontCaption.GetLogFont(&lf)) SetCaptionFont(lf);
    // Gives back the reference that GetSharedPaintManager handed out, once the fonts have been
    // read.
    shared->InternalRelease();
  }
  int GetHeaderHeight(CXTPReportControl* pControl, CDC* pDC, int nTotalWidth) override {
    const int one = CLombRepPaintMgr::GetHeaderHeight(pControl, pDC, nTotalWidth);
    const auto* tree = pControl != nullptr ? dynamic_cast<const CTreeReportHeader*>(pControl->GetReportHeader()) : nullptr;
    // A header row of 20 pixels and a tree of depth 3 give 60. A header of another type, or a
    // depth below 1, keeps one row.
    return tree != nullptr ? one * std::max(1, tree->GetDepth()) : one;
  }
};

}  // namespace

BOOL HolmSetupTreeHeader(CXTPReportControl* pGrid, const std::vector<TreeHeaderNode>& nodes) {
  if (!SetupTreeReportHeader(pGrid, nodes)) return FALSE;
  // Set after the tree header is in place, because the painter asks that header for its depth. A
  // failed setup leaves the grid's painter as it was.
  pGrid->SetPaintManager(new CHolmTreeHeaderPaintMgr);
  return TRUE;
}

// A gain of zero has a colour entry of its own and shares neither the positive nor the negative
// one.
COLORREF GainColor(int64_t nGains) { return GetColor(nGains > 0 ? 0 : nGains < 0 ? 1 : 5); }

// The letters match in either case; an unknown code gives an empty text.
CString HolmMarketText(const CString& strCode) {
  if (strCode.CompareNoCase("H") == 0) return BrokerString(kStrMarketListed);
  if (strCode.CompareNoCase("O") == 0) return BrokerString(kStrMarketOtc);
  if (strCode.CompareNoCase("R") == 0) return BrokerString(kStrMarketEmerging);
  return CString();
}

// Null or text without a leading number counts as 0 and gives kind 0. Codes 1 and 2 become 5 and
// 6, which HolmTradeKindText words as margin and short, while 9 and 15 pass through.
int HolmCreditKind(LPCSTR pszOT) {
  const int ot = pszOT != nullptr ? std::atoi(pszOT) : 0;
  switch (ot) {
    case 1: return 5;
    case 2: return 6;
    case 9:
    case 15: return ot;
    default: return 0;
  }
}

// Puts the kind's word before the side's: kind 5 with 'S' gives the margin text followed by the
// sell text. An unlisted kind leaves the side alone, and an unknown side adds nothing.
CString HolmTradeKindText(int nKind, int nSide) {
  CString side = nSide == 'B' ? TradeString(kStrBuy) : nSide == 'S' ? TradeString(kStrSell) : CString();
  switch (nKind) {
    case 0: return BrokerString(kStrKindCash) + side;
    case 1:
    case 3:
    case 5: return BrokerString(kStrKindMargin) + side;
    case 2:
    case 4:
    case 6: return BrokerString(kStrKindShort) + side;
    case 15: return BrokerString(kStrKindDayTrade) + side;
    default: return side;
  }
}
