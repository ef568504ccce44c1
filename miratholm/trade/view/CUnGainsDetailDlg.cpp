/*
 * Fills a grid with the lots of a holding lent by the view and can replace them with lots freshly
 * asked from the service. SetHolding must come before the dialog opens, and SetAccounts before a
 * re-query. A click on a lot's cost button runs the cost dialog and posts a re-query; Requery
 * starts the request, OnRequestDone passes its answer on by another posted message, and
 * OnRequestResult hands the XML to ParseDetail. m_pPending holds the one running request. Grid
 * rows point at lots and a total owned outside the grid, so the grid is emptied before those are
 * replaced.
 */
#include "miratholm/trade/view/CUnGainsDetailDlg.h"

#include <algorithm>
#include <utility>

#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxUtil/CXMLHelper.h"
#include "miratholm/trade/grid/CLombCells.h"
#include "miratholm/trade/view/CAvgCostDlg.h"
#include "miratholm/trade/grid/CLombRepPaintMgr.h"
#include "miratholm/trade/grid/CLombReportCol.h"
#include "miratholm/trade/grid/TradeColors.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "miratholm/trade/records/UnGainsRecords.h"
#include "miratholm/trade/view/CViewTitleReport.h"
#include "miratholm/trade/view/CViewTitleBase.h"
#include "platform/user/dialogtemplate.h"
#include "platform/xtp/CXTPReportColumn.h"
#include "platform/xtp/CXTPReportRecord.h"
#include "platform/xtp/CXTPReportRecordItem.h"
#include "platform/xtp/CXTPReportRow.h"

namespace {

constexpr UINT_PTR kTimeoutTimer = 1;
// A question the service left without an answer.
constexpr UINT kStrUnGainsNoAnswer = 37490;

int CreditType() {
  CDealMgr* deal = DealMgr();
  return deal != nullptr ? deal->GetCreditType() : 0;
}

constexpr int kCenter = DT_CENTER | DT_VCENTER;
constexpr int kRight = DT_RIGHT | DT_VCENTER;
#define DCOL(item, caption, width, align, visible, autosize) \
  { RUNTIME_CLASS(CLombReportCol), item, caption, width, -1, false, align, false, visible, autosize }
// The item numbers are used elsewhere: 3 is the column AutoFitColumns is told to narrow, and 5,
// the fixed 38-wide cost button, is left out of the CSV. Renumbering here means changing those
// places, and the count of 17 in OnInitDialog, as well.
const ReportColumnDef kLotColumns[] = {
    DCOL(0, 61060, 180, kCenter, true, true),  DCOL(1, 61128, 180, kCenter, true, true),
    DCOL(2, 61042, 180, kCenter, true, true),  DCOL(3, 61004, 180, kCenter, true, true),
    DCOL(4, 61018, 180, kRight, true, true),   DCOL(5, 61279, 38, kCenter, true, false),
    DCOL(6, 61154, 180, kRight, true, true),   DCOL(7, 61280, 180, kRight, true, true),
    DCOL(8, 61281, 180, kRight, true, true),   DCOL(9, 61282, 180, kRight, true, true),
    DCOL(10, 61283, 180, kRight, true, true),  DCOL(11, 61105, 180, kRight, true, true),
    DCOL(12, 61270, 180, kRight, true, true),  DCOL(13, 61292, 180, kRight, true, true),
    DCOL(14, 61271, 180, kRight, true, true),  DCOL(15, 61272, 180, kRight, true, true),
    DCOL(16, 61273, 180, kRight, true, true),
};
#undef DCOL

constexpr UINT kExportPicture = 94;
constexpr UINT kStrExportTip = 57890;

// Runs its body once per process, so the title and the Close text stay as they were read for the
// first dialog. The kGridPlace label only marks the area that OnInitDialog gives to the grid.
void RegisterDetailTemplate() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  DialogTemplate t(0, 0, 520, 240, TradeString(61080).GetString());
  t.Font(9, "MS Shell Dlg")
      .LText(CUnGainsDetailDlg::kAccount, "", 7, 7, 120, 12)
      .LText(CUnGainsDetailDlg::kSymbol, "", 132, 7, 160, 12)
      .LText(CUnGainsDetailDlg::kCaption, "", 296, 7, 160, 12)
      .LText(CUnGainsDetailDlg::kGridPlace, "", 7, 24, 506, 190)
      .LText(CUnGainsDetailDlg::kFooter, "", 7, 222, 396, 12)
      .PushButton(CUnGainsDetailDlg::kExport, "", 443, 218, 16, 16, BS_OWNERDRAW)
      .PushButton(CUnGainsDetailDlg::kClose, TradeString(kStrDetailClose).GetString(), 463, 220, 50, 14);
  DialogRegisterTemplate(nullptr, MAKEINTRESOURCEA(kUnGainsDetailDialog), t);
}

}  // namespace

BEGIN_MESSAGE_MAP(CUnGainsDetailDlg, CDialog)
ON_BN_CLICKED(kExport, OnExport)
ON_BN_CLICKED(kClose, OnClose2)
ON_WM_DESTROY()
ON_WM_TIMER()
ON_MESSAGE(WM_TRADE_REQUEST_DONE, OnRequestDone)
ON_MESSAGE(WM_TRADE_REQUEST_RESULT, OnRequestResult)
ON_MESSAGE(WM_TRADE_REQUERY, OnRequeryLots)
END_MESSAGE_MAP()

CUnGainsDetailDlg::CUnGainsDetailDlg(CWnd* pParent)
    : CDialog(kUnGainsDetailDialog, pParent), m_pGrid(std::make_unique<CLombReportCtrl>()) {
  // Registered here so that the template exists by the time the dialog is opened by its id.
  RegisterDetailTemplate();
}

CUnGainsDetailDlg::~CUnGainsDetailDlg() {
  for (YorvP_ACCOUNT_INFO& a : m_accounts) std::memset(a.Password, 0, sizeof a.Password);
}

void CUnGainsDetailDlg::SetHolding(const CUnGainsData* pHolding, const CString& strCaption) {
  m_pHolding = pHolding;
  m_strCaption = strCaption;
}

BOOL CUnGainsDetailDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Ends before the grid's window is made; ClearGrid, called again from OnDestroy, copes with that
  // by testing the handle.
  if (m_pHolding == nullptr) {
    EndDialog(IDCANCEL);
    return TRUE;
  }
  // The caption in the trade screens' title colour; the export button is the export picture with
  // its name as the tip.
  if (m_captionLabel.SubclassDlgItem(kCaption, this)) m_captionLabel.SetColors(GetColor(41), 0);
  if (m_exportButton.SubclassDlgItem(kExport, this)) {
    m_exportButton.SetBitmap(kExportPicture, 24, 24, 0, RGB(192, 192, 192));
    if (m_exportTip.Create(this)) m_exportTip.AddWindowTool(&m_exportButton, TradeString(kStrExportTip));
  }
  // The grid takes the hidden label's rectangle, turned from screen into client coordinates, but
  // its bottom is set 6 pixels above the Close button, so the gap stays the same however dialog
  // units scale.
  CRect rc(0, 0, 0, 0);
  if (CWnd* place = GetDlgItem(kGridPlace)) {
    place->GetWindowRect(&rc);
    ScreenToClient(&rc);
    place->ShowWindow(SW_HIDE);
  }
  if (CWnd* close = GetDlgItem(kClose)) {
    CRect b;
    close->GetWindowRect(&b);
    ScreenToClient(&b);
    rc.bottom = b.top - 6;
  }
  if (!m_pGrid->CreateControl(this, kGrid, rc, 32, 16, 74, 0x50810115)) {
    EndDialog(IDCANCEL);
    return TRUE;
  }
  BuildReportColumns(m_pGrid.get(), kLotColumns, 17);
  // The service's own note under the lots, when it has one.
  if (CWnd* footer = GetDlgItem(kFooter)) {
    CDealMgr* deal = DealMgr();
    CString url, text;
    const BOOL has = deal != nullptr && deal->GetFooter(deal->GetActServiceTSID(), 5830, url, text);
    if (has) footer->SetWindowText(text);
    footer->ShowWindow(has ? SW_SHOW : SW_HIDE);
  }
  const CUnGainsData& h = *m_pHolding;
  SetDlgItemText(kAccount, h.strAccountName.IsEmpty() ? h.strAccountId : h.strAccountName);
  SetDlgItemText(kSymbol, COrderUtil::FormatSymbolString(h.strStockId, h.strStockName, 1));
  SetDlgItemText(kCaption, m_strCaption);
  FillFromHolding();
  m_pGrid->AutoFitColumns(TRUE, nullptr);
  return TRUE;
}

// Drops the rows, and with them their pointers to the lots. Call it before replacing m_pTotal or
// m_pRequeried, or rows would be left pointing at freed data.
void CUnGainsDetailDlg::ClearGrid() {
  if (m_pGrid->GetSafeHwnd() == nullptr) return;
  m_pGrid->ResetContent(FALSE);
  // Lots that come back are shown in the answer's order, not under the last sort.
  if (auto* header = dynamic_cast<CCustomReportHeader*>(m_pGrid->GetReportHeader())) header->ResetSortOrder();
  m_pGrid->Populate();
}

// Returns the number of lots without the total row: 3 lots make 4 rows and return 3, and no lots
// make no rows at all.
int CUnGainsDetailDlg::FillFromHolding() {
  ClearGrid();
  if (m_pHolding == nullptr || m_pGrid->GetSafeHwnd() == nullptr) return 0;
  // The old total is freed here, which is possible only because ClearGrid has already removed the
  // row that pointed at it.
  m_pTotal = std::make_unique<CUnGainsData>(MakeLotsTotal(*m_pHolding));
  const int credit = CreditType();
  // The grid takes over the records, while the lots they point at stay with the holding.
  for (const auto& lot : m_pHolding->lots) m_pGrid->AddRecord(new VURDetailReportRec2(lot.get(), FALSE, credit));
  if (!m_pHolding->lots.empty()) m_pGrid->AddRecord(new VURDetailReportRec2(m_pTotal.get(), TRUE));
  // Columns that do not all fit take the room from the order number first, down to 180 pixels.
  const std::pair<int, int> fit{3, 180};
  m_pGrid->AutoFitColumns(TRUE, &fit);
  m_pGrid->Populate();
  return static_cast<int>(m_pHolding->lots.size());
}

// The query is stopped while the window still exists, so its timer can be killed. The rows must go
// now too: members are destroyed in reverse order, so m_pRequeried and m_pTotal are freed before
// m_pGrid.
void CUnGainsDetailDlg::OnDestroy() {
  StopQuery();
  ClearGrid();
  CDialog::OnDestroy();
}

// Walks the rows rather than the records, so the lines come in the order shown, sorting included,
// with the total row as one of them. The text is built aside, which leaves out empty on every
// FALSE.
BOOL CUnGainsDetailDlg::BuildCsvText(CString& out) const {
  out.Empty();
  if (m_pGrid->GetSafeHwnd() == nullptr || m_pGrid->GetRecords()->GetCount() == 0) return FALSE;
  CXTPReportColumns* cols = m_pGrid->GetColumns();
  std::vector<CXTPReportColumn*> chosen;
  // Fields follow the item numbers, not the place of the columns on screen; a column that is not
  // found is skipped in the heading and the lines alike.
  for (int i = 0; i <= 16; ++i)
    if (i != 5)
      if (CXTPReportColumn* c = cols->Find(i)) chosen.push_back(c);
  CString text;
  for (CXTPReportColumn* c : chosen) AppendCsvField(text, c->GetCaption(), FALSE);
  text += "\n";
  CXTPReportRows* rows = m_pGrid->GetRows();
  for (int r = 0; r < rows->GetCount(); ++r) {
    CXTPReportRecord* rec = rows->GetAt(r)->GetRecord();
    // A row without a record, such as a group row, has no cells to write.
    if (rec == nullptr) continue;
    for (CXTPReportColumn* c : chosen) {
      CXTPReportRecordItem* item = rec->GetItem(c);
      if (item == nullptr) return FALSE;
      CString caption = item->GetCaption(c);
      // Thousands separators would split a field in two: "1,234,567" is written as 1234567.
      caption.Remove(',');
      AppendCsvField(text, caption, FALSE);
    }
    text += "\n";
  }
  out = text;
  return TRUE;
}

// The text comes first, so an empty grid returns FALSE without asking for a file name. An empty
// path also ends the export.
BOOL CUnGainsDetailDlg::ExportCsv() {
  CString text;
  if (!BuildCsvText(text)) return FALSE;
  const CString path = ChooseExportFile(this);
  if (path.IsEmpty()) return FALSE;
  return WriteExportFile(this, path, text);
}

BOOL CUnGainsDetailDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
  // Anything but a cell button of this grid goes to the base class; the grid's button notices all
  // end here with result 0, whether or not they are the cost command.
  if (hdr == nullptr || hdr->idFrom != kGrid || hdr->code != kNotifyCellButton) return CDialog::OnNotify(wParam, lParam, pResult);
  const auto* nm = reinterpret_cast<const XTP_NM_REPORTRECORDITEM*>(lParam);
  auto* row = dynamic_cast<VURDetailReportRec2*>(nm->pRow != nullptr ? nm->pRow->GetRecord() : nullptr);
  // For this notice pt.x carries the button's command number, not a coordinate.
  if (row != nullptr && row->GetLot() != nullptr && static_cast<UINT>(nm->pt.x) == kUnGainsCostCommand) {
    // The view's time no longer holds for the lots that come back: the caption then shows the
    // answer's time alone.
    m_strCaption.Empty();
    // The dialog's result is not looked at: the lots are asked for again even when it was
    // cancelled.
    RunAvgCostDialog(row->GetLot());
    // The grid is still inside the click of the lot's row: emptying it now would free the row
    // under it, so the lots are asked for once the click has returned.
    PostMessage(WM_TRADE_REQUERY, 0, 0);
  }
  if (pResult != nullptr) *pResult = 0;
  return TRUE;
}

INT_PTR CUnGainsDetailDlg::RunAvgCostDialog(const CUnGainsData* pLot) {
  CAvgCostDlg dialog(this);
  dialog.SetLot(pLot, m_accounts);
  return dialog.DoModal();
}

// Empties the grid and stops any earlier question first, so at most one is running. On success the
// request's reference passes to m_pPending; on failure it is released here. The parameter and
// service objects are released on both paths.
BOOL CUnGainsDetailDlg::Requery() {
  ClearGrid();
  StopQuery();
  CDealMgr* deal = DealMgr();
  ITSObject* ts = deal != nullptr ? deal->GetTSObject(deal->GetActServiceTSID()) : nullptr;
  if (ts == nullptr || GetSafeHwnd() == nullptr) {
    if (ts != nullptr) ts->Release();
    return FALSE;
  }
  ITSParam* param = YorvPCreateTSParam();
  param->AddText("");
  ITSRequest* request = nullptr;
  // At least one account is required, so without SetAccounts nothing is started. The loop below
  // stops at the first account the request refuses.
  BOOL ok = YorvPRequest_MIXQueryData(ts, &request, "eUnGains", param) && request != nullptr && !m_accounts.empty();
  for (size_t i = 0; ok && i < m_accounts.size(); ++i) ok = request->AddAccount(&m_accounts[i]) >= 0;
  if (ok) {
    // The end of the request is reported to this window as a message, with the request itself
    // coming back in lParam, where OnRequestDone compares it.
    YorvP_NOTIFY notify{GetSafeHwnd(), WM_TRADE_REQUEST_DONE, request};
    ok = request->Start(&notify) >= 0;
  }
  if (ok) {
    m_pPending = request;
    SetTimer(kTimeoutTimer, kRequestTimeoutMs, nullptr);
  } else if (request != nullptr) {
    request->Release();
  }
  param->Release();
  ts->Release();
  return ok;
}

LRESULT CUnGainsDetailDlg::OnRequeryLots(WPARAM, LPARAM) {
  Requery();
  return 0;
}

// Can be called at any time, as it does nothing without a running request. Clearing m_pPending is
// also what makes OnRequestDone and OnRequestResult drop a message of this request that is still
// in the queue.
void CUnGainsDetailDlg::StopQuery() {
  if (m_pPending == nullptr) return;
  if (GetSafeHwnd() != nullptr) KillTimer(kTimeoutTimer);
  m_pPending->Cancel();
  m_pPending->Release();
  m_pPending = nullptr;
}

void CUnGainsDetailDlg::OnTimer(UINT_PTR nIDEvent) {
  // The time-out ends the question silently.
  if (nIDEvent == kTimeoutTimer) StopQuery();
  else CDialog::OnTimer(nIDEvent);
}

LRESULT CUnGainsDetailDlg::OnRequestDone(WPARAM, LPARAM lParam) {
  // Only the running question's answer is read; a stopped or replaced one is dropped.
  if (m_pPending == nullptr || reinterpret_cast<ITSRequest*>(lParam) != m_pPending) return 1;
  KillTimer(kTimeoutTimer);
  // The answer is read in a later message, not inside the notice. m_pPending stays set until then,
  // so a StopQuery in between still cancels the request, and OnRequestResult checks the pointer
  // again.
  PostMessage(WM_TRADE_REQUEST_RESULT, 0, lParam);
  return 1;
}

LRESULT CUnGainsDetailDlg::OnRequestResult(WPARAM, LPARAM lParam) {
  if (m_pPending == nullptr || reinterpret_cast<ITSRequest*>(lParam) != m_pPending) return 1;
  ITSRequest* request = m_pPending;
  // From here the local pointer owns the reference. A Requery or StopQuery that runs while an
  // error message is up finds nothing pending and cannot release this request a second time.
  m_pPending = nullptr;
  CDealMgr* deal = DealMgr();
  ITSResult* result = nullptr;
  if (!request->GetResult(&result) || result == nullptr) {
    CViewTitleBase::ShowViewMessage(this, TradeString(kStrUnGainsNoAnswer), MB_ICONERROR);
  } else if (result->GetResultCode() != 0) {
    CString text;
    // A code without a translated text is shown with the service's own message and text instead.
    if (deal == nullptr || !deal->XferErrorCode(result->GetResultCode(), text))
      text.Format("%s %s", CString(result->GetCodeMessage()).GetString(), CString(result->GetCodeText()).GetString());
    CViewTitleBase::ShowViewMessage(this, text, MB_ICONERROR);
  } else {
    ClearGrid();
    m_strXml = CString(result->GetXml());
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
    CString time;
    // The parts are padded with zeros, so 9:05:03 gives "090503". Without a server time the string
    // stays empty.
    if (result->GetServerTime(&y, &mo, &d, &h, &mi, &sec)) time.Format("%04d%02d%02d %02d%02d%02d", y, mo, d, h, mi, sec);
    SetUpdateTime(time);
    ParseDetail(m_strXml);
  }
  if (result != nullptr) result->Release();
  request->Release();
  return 1;
}

void CUnGainsDetailDlg::SetUpdateTime(const CString& strServerTime) {
  CString text;
  // With the caption emptied by a cost click, the text is just the bracketed time after a space.
  text.Format("%s [%s]", m_strCaption.GetString(), CViewTitleBase::FormatServerTime(strServerTime).GetString());
  CWnd* label = GetDlgItem(kCaption);
  if (label == nullptr) return;
  label->SetWindowText(text);
  // The label keeps its place and height and takes the text's width.
  CRect rc;
  label->GetWindowRect(&rc);
  // MoveWindow takes the parent's client coordinates, while GetWindowRect gives screen ones.
  ScreenToClient(&rc);
  CClientDC dc(label);
  CFont* font = label->GetFont();
  // A fresh device context has the system font, so the label's own must be selected or the
  // measured width would not fit the text. The old font goes back before the context is released.
  CFont* old = font != nullptr ? dc.SelectObject(font) : nullptr;
  const int width = dc.GetTextExtent(text).cx;
  if (old != nullptr) dc.SelectObject(old);
  label->MoveWindow(rc.left, rc.top, width, rc.Height());
}

// Shows the first row of the answer that matches the holding and returns its number of lots, the
// total row not counted. Unreadable XML, a missing Data node or no match returns 0 and leaves the
// grid empty.
int CUnGainsDetailDlg::ParseDetail(const CString& strXml) {
  ClearGrid();
  if (m_pHolding == nullptr || m_pGrid->GetSafeHwnd() == nullptr) return 0;
  MSXML2::IXMLDOMDocument doc;
  if (!CXMLHelper::ParseXML(strXml, doc)) return 0;
  MSXML2::IXMLDOMNode data = doc.selectSingleNode("/Info/Data");
  // The second search also finds Info when it is not the root element.
  if (!data) data = doc.selectSingleNode("//Info/Data");
  if (!data) return 0;
  const CUnGainsData& h = *m_pHolding;
  CStringArray values;
  int shown = 0;
  for (MSXML2::IXMLDOMNode row = data.GetfirstChild(); row; row = row.GetnextSibling()) {
    if (!ReadXmlAttributes(row, kUnGainsRowAttrs, &values)) continue;
    auto fresh = std::make_unique<CUnGainsData>();
    fresh->LoadRow(values);
    // The trade date must match as well. The comparison is with the view's holding, which a
    // re-query never changes, so repeated queries look for the same row.
    if (fresh->strAccountId != h.strAccountId || fresh->strTradeDate != h.strTradeDate ||
        fresh->strStockId != h.strStockId || fresh->nKind != h.nKind || fresh->strMarket != h.strMarket)
      continue;
    fresh->strAccountName = h.strAccountName;
    // The lots sit one level down: the row's first child is their container, and its children are
    // the lots. Further children of the row are not read.
    if (MSXML2::IXMLDOMNode lots = row.GetfirstChild())
      for (MSXML2::IXMLDOMNode lot = lots.GetfirstChild(); lot; lot = lot.GetnextSibling()) {
        if (!ReadXmlAttributes(lot, kUnGainsDetailAttrs, &values)) continue;
        auto item = std::make_unique<CUnGainsData>();
        // Stock and account are copied down from the row, before LoadDetail reads the lot's own
        // attributes.
        item->strStockId = fresh->strStockId;
        item->strStockName = fresh->strStockName;
        item->strAccountId = fresh->strAccountId;
        item->LoadDetail(values);
        fresh->lots.push_back(std::move(item));
      }
    // Frees the lots of the previous re-query; the ClearGrid at the top has already removed the
    // rows that pointed at them.
    m_pRequeried = std::move(fresh);
    m_pTotal = std::make_unique<CUnGainsData>(MakeLotsTotal(*m_pRequeried));
    const int credit = CreditType();
    for (const auto& lot : m_pRequeried->lots) m_pGrid->AddRecord(new VURDetailReportRec2(lot.get(), FALSE, credit));
    if (!m_pRequeried->lots.empty()) m_pGrid->AddRecord(new VURDetailReportRec2(m_pTotal.get(), TRUE));
    shown = static_cast<int>(m_pRequeried->lots.size());
    break;
  }
  // The lots asked for again give up the order number's room first, down to 60 pixels.
  const std::pair<int, int> fit{3, 60};
  m_pGrid->AutoFitColumns(TRUE, &fit);
  m_pGrid->Populate();
  return shown;
}
