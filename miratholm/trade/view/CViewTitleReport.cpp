/*
 * Runs a trade view around a report grid: it fills and clears rows, refreshes their prices,
 * carries out order commands and exports rows as CSV. A normal grid has a record per row that
 * points at a heap order, while a virtual grid is asked for a row's order through GetRowOrder. A
 * command from a cell button or from the checked rows works on copies of those orders, which pass
 * through ConfirmCommand, PrepareOrders, SendOrders and OnOrdersSent, each step depending on the
 * code of the one before. ClearGrid frees the orders and needs the grid's window, so it has to run
 * before that window is destroyed.
 */
#include "miratholm/trade/view/CViewTitleReport.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxTrade/CServiceInfo.h"
#include "clientlibs/goxUtil/CGoxLogMgr.h"
#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/trade/grid/CLombCells.h"
#include "miratholm/trade/grid/CLombReportCol.h"
#include "miratholm/trade/grid/CLombRepPaintMgr.h"
#include "miratholm/trade/grid/TradeColors.h"
#include "miratholm/trade/records/CStockTradeRec.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CFileDialog.h"
#include "platform/mfc/CWinApp.h"
#include "platform/win32/atomicfile.h"
#include "platform/win32/codepage.h"
#include "platform/win32/files.h"
#include "platform/win32/pathmap.h"
#include "platform/win32/shellpath.h"
#include "platform/xtp/CXTPPropExchange.h"
#include "platform/xtp/CXTPReportColumn.h"
#include "platform/xtp/CXTPReportRecord.h"
#include "platform/xtp/CXTPReportRecordItem.h"
#include "platform/xtp/CXTPReportRow.h"
#include "platform/xtp/XTPDrawHelpers.h"

IMPLEMENT_DYNAMIC(CViewTitleReport, CViewTitleBase)

namespace {

// Gives the text for the log's start and end entries. It has no say in whether a command may run:
// 6909 passes GetRowCommand but is logged with the default text.
CString TradeActionName(UINT command) {
  switch (command) {
    case 6901: case 6905: case 6906: case 6918: return "Cancel";
    case 6902: return "Modify";
    case 6903: return "ModifyPrice";
    case 6904: case 6907: case 6908: return "Order";
    case 6914: return "Detail";
    default: return "Unknow Trade";
  }
}

}  // namespace

// The array owns its orders here, so they are deleted along with their entries. NULL entries do no
// harm, and a second call finds an empty array.
void FreeOrderArray(CPtrArray& orders) {
  for (INT_PTR i = 0; i < orders.GetSize(); ++i) delete static_cast<COrder*>(orders.GetAt(i));
  orders.RemoveAll();
}

// Appends deep copies that the caller must free, for example with FreeOrderArray. NULL entries are
// skipped, so an index in target can differ from the one in source.
BOOL CopyOrderArray(const CPtrArray& source, CPtrArray& target) {
  try {
    for (INT_PTR i = 0; i < source.GetSize(); ++i)
      if (auto* o = static_cast<COrder*>(source.GetAt(i))) target.Add(new COrder(*o));
  } catch (...) {
    // A failed copy empties the whole target, including orders it held before the call, so the
    // caller has nothing left to free.
    FreeOrderArray(target);
    return FALSE;
  }
  return TRUE;
}

void AppendCsvField(CString& text, const CString& field, BOOL bText) {
  // A line break inside a cell would end the file's line there and split the row.
  CString value = field;
  // The pair is replaced first, so a Windows line break becomes one space and not two.
  value.Replace("\r\n", " ");
  value.Replace('\r', ' ');
  value.Replace('\n', ' ');
  // Text that is empty or ends in a line feed means this is the line's first field, which gets no
  // separator. An empty first field is written as a space, since otherwise the next field would
  // also look like the first and lose its comma: "" and then "A" gives " ,\tA".
  if (text.IsEmpty() || text[text.GetLength() - 1] == '\n') {
    text += value.IsEmpty() ? CString(" ") : value;
    return;
  }
  // The tab before a text field makes spreadsheet programs read it as text (a code such as
  // 0050 keeps its zeros).
  text += bText ? ",\t" : ",";
  text += value;
}

// The user's documents folder, where an export starts until the user has chosen a folder.
static CString DocumentsFolder() {
  char path[MAX_PATH] = {0};
  if (FAILED(::SHGetFolderPathA(nullptr, CSIDL_PERSONAL, nullptr, 0, path))) return CString();
  return CString(path);
}

// Returns the chosen path, always ending in .csv, or an empty string when the dialog is cancelled
// or may not be shown. The folder is remembered in the profile for the next export.
CString ChooseExportFile(CWnd* pParent, BOOL bOpen, LPCSTR szDefExt, LPCSTR szTitle, LPCSTR szFileName,
                         LPCSTR szFilter, DWORD dwFlags) {
  CWinApp* app = AfxGetApp();
  const CString folder = app != nullptr ? app->GetProfileString("Settings", "USERFOLDER", "") : CString();
  CFileDialog dlg(bOpen, szDefExt, szFileName, dwFlags, szFilter, pParent);
  CString title;
  if (szTitle != nullptr && *szTitle != 0) title = szTitle;
  else title.LoadString(bOpen ? kStrOpenFileTitle : kStrSaveFileTitle);
  // The dialog structure keeps bare pointers to title and start, so both strings have to live,
  // unchanged, until DoModal returns.
  dlg.m_ofn.lpstrTitle = title;
  // The last export's folder while it is there, else the user's documents folder.
  const DWORD attributes = folder.IsEmpty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesA(folder);
  const CString start =
      attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) ? folder : DocumentsFolder();
  dlg.m_ofn.lpstrInitialDir = start;
  CModalDialogGuard guard;
  // Asked before DoModal; a refusal looks the same to the caller as a cancel.
  if (!guard.CanShowDialog(pParent)) return CString();
  if (dlg.DoModal() != IDOK) return CString();
  CString path = dlg.GetPathName();
  // The test ignores case, so "a.CSV" stays as it is, while "a.txt" becomes "a.txt.csv" and "a"
  // becomes "a.csv".
  if (path.GetLength() < 4 || path.Right(4).CompareNoCase(".csv") != 0) path += ".csv";
  // Either kind of slash ends the folder part: in "C:\Out\a.csv" the last one is at index 6, so
  // the folder is "C:\Out". The profile is written only when that differs from the stored folder.
  const int slash = std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
  const CString chosen = slash > 0 ? path.Left(slash) : CString();
  if (app != nullptr && !chosen.IsEmpty() && chosen != folder) app->WriteProfileString("Settings", "USERFOLDER", chosen);
  return path;
}

BOOL WriteExportFile(CWnd* pParent, const CString& path, const CString& text) {
  // The program's code page as it stands, no byte-order mark, a carriage return and line feed
  // a line.
  std::string data;
  data.reserve(static_cast<size_t>(text.GetLength()) + 64);
  for (int i = 0; i < text.GetLength(); ++i) {
    const char c = text[i];
    // Carriage returns are dropped and one is put before each line feed, so "a\r\nb\n" and
    // "a\nb\n" both give "a\r\nb\r\n" and none is doubled.
    if (c == '\r') continue;
    if (c == '\n') data += '\r';
    data += c;
  }
  // Replaced whole: a crash while writing leaves the file the user had.
  if (AtomicWriteFile(PosixPathFromWin(path), data, 0644) != 0) {
    CString msg;
    msg.Format(TradeString(kStrFileError), path.GetString(), "");
    CViewTitleBase::ShowViewMessage(pParent, msg, 0);
    return FALSE;
  }
  return TRUE;
}

BEGIN_MESSAGE_MAP(CViewTitleReport, CViewTitleBase)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_DESTROY()
ON_MESSAGE(WM_LINK_CELL_QUERY, OnLinkCellQuery)
ON_MESSAGE(WM_LOMB_HEADER_CLICK, OnHeaderClick)
END_MESSAGE_MAP()

CViewTitleReport::CViewTitleReport() : m_pGrid(new CLombReportCtrl) {}

// ClearGrid returns at once when the grid has no window, so after a normal OnDestroy it does
// nothing here and the orders are already gone. The grid object itself belongs to the view and is
// deleted last.
CViewTitleReport::~CViewTitleReport() {
  ClearGrid(m_pGrid);
  delete m_pGrid;
}

int CViewTitleReport::OnCreate(LPCREATESTRUCT lpcs) {
  if (CViewTitleBase::OnCreate(lpcs) == -1) return -1;
  if (!m_pGrid->CreateControl(this, kReportGridId, CRect(0, 0, 0, 0), 32, 16, 74, 0x50810115)) return -1;
  // The summary table gets its window only if EnsureSummaryTable was called before the view's
  // window is created.
  if (m_pSummary && !m_pSummary->Create(this)) return -1;
  return 0;
}

// Makes the table object on the first call and returns the same one afterwards. The view keeps
// ownership, so callers must not delete the pointer.
CReportSummaryTable* CViewTitleReport::EnsureSummaryTable() {
  if (!m_pSummary) m_pSummary = std::make_unique<CReportSummaryTable>();
  return m_pSummary.get();
}

LRESULT CViewTitleReport::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // For these two messages wParam is the control's id, so those of other controls fall through to
  // the base class.
  if (m_pSummary && (message == WM_MEASUREITEM || message == WM_DRAWITEM) && wParam == kReportSummaryListId) {
    if (message == WM_MEASUREITEM) {
      if (auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)) {
        // Rows 1.6 times as tall as a wide character of the view's font.
        CClientDC dc(this);
        static const CString wide = ACP("國");
        // Whole-number arithmetic: a text height of 15 gives 240 / 10 = 24 pixels.
        mis->itemHeight = static_cast<UINT>(dc.GetTextExtent(wide).cy * 16 / 10);
      }
    } else {
      m_pSummary->DrawItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    }
    return TRUE;
  }
  return CViewTitleBase::WindowProc(message, wParam, lParam);
}

void CViewTitleReport::OnDestroy() {
  if (m_pGrid->GetSafeHwnd() != nullptr) {
    // Has to come before DestroyWindow, since ClearGrid does nothing for a grid without a window
    // and the orders would stay allocated.
    ClearGrid(m_pGrid);
    m_pGrid->DestroyWindow();
  }
  KillTimer(kRefreshTimer);
  CViewTitleBase::OnDestroy();
}

void CViewTitleReport::LayoutGrid() {
  if (m_pGrid->GetSafeHwnd() == nullptr) return;
  CRect rc;
  GetClientRect(&rc);
  rc.top = GetTitleHeight();
  rc.bottom -= GetFooterWndHeight();
  // A view shorter than title and footer together would give a negative height, so it is held at
  // 0.
  m_pGrid->MoveWindow(rc.left, rc.top, rc.Width(), std::max<int>(0, rc.Height()));
}

void CViewTitleReport::OnSize(UINT nType, int cx, int cy) {
  CViewTitleBase::OnSize(nType, cx, cy);
  LayoutGrid();
}

// Passes the column layout to or from the "ReportColumns" section, as the exchange object directs.
// The columns must exist first; with none, nothing is read or written.
void CViewTitleReport::DoPropExchange(CXTPPropExchange* pPX) {
  if (pPX == nullptr || m_pGrid->GetSafeHwnd() == nullptr || m_pGrid->GetColumns()->GetCount() == 0) return;
  std::unique_ptr<CXTPPropExchange> columns(pPX->GetSection("ReportColumns"));
  if (columns != nullptr) m_pGrid->DoPropExchange(columns.get());
}

BOOL CViewTitleReport::AutoSizeColumns(BOOL bStretch) {
  if (m_pGrid->GetSafeHwnd() == nullptr || m_pGrid->GetColumns()->GetCount() == 0) return FALSE;
  m_pGrid->AutoFitColumns(bStretch, nullptr);
  return TRUE;
}

void CViewTitleReport::PaintBackground(CDC* pDC, const CRect& rc) { CXTPDrawHelpers::GradientFill(pDC, rc, GetColor(6), GetColor(4), FALSE); }

// The data is kept beside the grid, keyed by the record's address, and adding the same record
// again replaces its entry. It stays until ClearGrid empties the map, so the record must live as
// long.
void CViewTitleReport::AddDataRow(CXTPReportRecord* pRecord, std::any data) {
  if (pRecord == nullptr) return;
  m_rowData[pRecord] = std::move(data);
  m_pGrid->AddRecord(pRecord);
}

// nRow counts the rows as the grid now shows them, so the same number can mean another record
// after a sort. The result is a copy, and it is empty for an index out of range or a record that
// came without data.
std::any CViewTitleReport::GetRowData(int nRow) {
  CXTPReportRows* rows = m_pGrid != nullptr ? m_pGrid->GetRows() : nullptr;
  CXTPReportRow* row = rows != nullptr && nRow >= 0 && nRow < rows->GetCount() ? rows->GetAt(nRow) : nullptr;
  auto it = row != nullptr ? m_rowData.find(row->GetRecord()) : m_rowData.end();
  return it != m_rowData.end() ? it->second : std::any();
}

// Frees the orders behind a grid's records and then empties the grid. Afterwards no pointer from
// CollectCheckedOrders and no OwnerRec naming one of these records may be followed.
void CViewTitleReport::ClearGrid(CLombReportCtrl* pGrid) {
  if (pGrid == nullptr || pGrid->GetSafeHwnd() == nullptr || pGrid->GetRecords() == nullptr) return;
  m_symbols.clear();
  // The entries are keyed by the addresses of this grid's records, which are about to go. Another
  // grid's clearing leaves them alone, whereas m_symbols is emptied for whichever grid is passed.
  if (pGrid == m_pGrid) m_rowData.clear();
  CXTPReportRecords* records = pGrid->GetRecords();
  for (int i = 0; i < records->GetCount(); ++i) {
    auto* rec = dynamic_cast<CStockTradeRec*>(records->GetAt(i));
    if (rec == nullptr || rec->GetOrder() == nullptr) continue;
    COrder* order = rec->GetOrder();
    // The symbols are read from the order, so the keys have to be released before it is deleted. A
    // DealType of 3 releases a second key, for ProdID2.
    if (m_bPooledKeys) {
      if (CStockMgr2* stocks = StockMgr()) {
        stocks->DelPoolStockKey(order->ProdID);
        if (order->DealType == 3) stocks->DelPoolStockKey(order->ProdID2);
      }
    }
    delete order;
    // The record outlives its order until ResetContent, so it must not keep the freed pointer.
    rec->SetOrder(nullptr);
  }
  pGrid->ResetContent(FALSE);
  if (auto* header = dynamic_cast<CCustomReportHeader*>(pGrid->GetReportHeader())) header->ResetSortOrder();
  pGrid->Populate();
}

namespace {

// Whether an order's product is the key's symbol: the same id in any case, or the id without
// its market suffix for a product that names none.
BOOL IsKeysProduct(CStockKey* pKey, const CString& strProdID) {
  if (strProdID.IsEmpty()) return FALSE;
  CString id, read;
  pKey->GetID(id);
  pKey->GetReadID(read);
  for (const CString& own : {id, read}) {
    if (own.IsEmpty()) continue;
    if (own.CompareNoCase(strProdID) == 0) return TRUE;
    const int dot = own.Find('.');
    // With an own id of "AB.X", the products "ab.x" and "ab" match, but "AB.Y" does not, because
    // it names a suffix of its own. An id that starts with the dot has nothing before it to
    // compare.
    if (strProdID.Find('.') < 0 && dot > 0 && own.Left(dot).CompareNoCase(strProdID) == 0) return TRUE;
  }
  return FALSE;
}

}  // namespace

// Takes a comma-separated list and updates the cells symbol by symbol. The quote subscription is
// held for the length of the loop and dropped at the end, if one was obtained.
void CViewTitleReport::RefreshQuoteColumns(const CString& strSymbols, int nPoolFlag, int nPriceItem) {
  if (strSymbols.IsEmpty()) return;
  const int subscription = HalpAddQuote(strSymbols, 1, 1);
  CStockMgr2* stocks = StockMgr();
  // The bound includes the length itself, so "A," takes one more turn with an empty symbol, which
  // is skipped, as is the gap in "A,,B".
  for (int start = 0; start <= strSymbols.GetLength();) {
    const int comma = strSymbols.Find(',', start);
    const CString symbol = comma < 0 ? strSymbols.Mid(start) : strSymbols.Mid(start, comma - start);
    if (!symbol.IsEmpty()) {
      if (stocks != nullptr) stocks->AddPoolStockKey(symbol, nPoolFlag);
      UpdateQuoteCells(symbol, nPriceItem);
    }
    if (comma < 0) break;
    start = comma + 1;
  }
  if (subscription > 0) HalpRemoveQuote(subscription, 1, 1);
}

// Brings the price of one symbol into the matching rows of a grid and redraws once at the end. The
// symbol's key has to be in the pool already, as RefreshQuoteColumns arranges. When a precondition
// fails the method returns FALSE and leaves *pChanged as it was, so the caller should set it
// beforehand.
BOOL CViewTitleReport::UpdateRowsQuote(const CString& strSymbol, int nPriceItem, CLombReportCtrl* pGrid, BOOL* pChanged) {
  CStockMgr2* stocks = StockMgr();
  CXTPReportRecords* records = pGrid != nullptr && pGrid->GetSafeHwnd() != nullptr ? pGrid->GetRecords() : nullptr;
  if (records == nullptr || strSymbol.IsEmpty() || nPriceItem < 0 || records->GetCount() == 0 || stocks == nullptr) return FALSE;
  CStockKey* key = stocks->GetPoolStockKey(strSymbol);
  if (key == nullptr) return FALSE;
  key->UpdateQuote();
  BOOL changed = FALSE;
  const BOOL virtualMode = pGrid->IsVirtualMode();
  for (int i = 0; i < records->GetCount(); ++i) {
    if (virtualMode) {
      // There are no records to walk in virtual mode, so the view is asked row by row through its
      // index.
      changed |= UpdateVirtualRowQuote(key, i);
      continue;
    }
    auto* row = dynamic_cast<CStockTradeRec*>(records->GetAt(i));
    COrder* order = row != nullptr ? row->GetOrder() : nullptr;
    if (order == nullptr) continue;
    if (order->DealType == 3 || order->DealType == 6) {
      if (UpdateFutOptRowQuote(key, row)) changed = TRUE;
    } else if (IsKeysProduct(key, order->ProdID)) {
      CString text;
      // The order gets the new price even when the cell at nPriceItem is not a number item; only
      // the cell's display depends on that cast.
      order->RTPrice = CStockMgr2::GetPriceNow(key, &text, "");
      if (auto* number = dynamic_cast<CXTPReportRecordItemNumber*>(row->GetItem(nPriceItem))) {
        number->SetValue(order->RTPrice);
        number->SetCaption(text);
      }
      changed = TRUE;
    }
    // Runs for each row that has an order, matched by the symbol or not. The |= operator does not
    // short-circuit, so the hook is called even when changed is already TRUE.
    changed |= AfterRowQuoteUpdate(order, row, key);
  }
  if (changed) pGrid->RedrawControl();
  if (pChanged != nullptr) *pChanged = changed;
  return changed;
}

// Adds copies of the checked rows' orders, each with its OwnerRec naming the row so that results
// can be written back. TRUE means the grid has records, not that a row was checked.
BOOL CViewTitleReport::CollectCheckedOrdersEx(CLombReportCtrl* pGrid, std::vector<COrder>& orders, int nCheckItem) {
  CXTPReportRecords* records = pGrid != nullptr ? pGrid->GetRecords() : nullptr;
  if (records == nullptr) return FALSE;
  for (int i = 0; i < records->GetCount(); ++i) {
    auto* rec = dynamic_cast<CStockTradeRec*>(records->GetAt(i));
    CXTPReportRecordItem* item = rec != nullptr ? rec->GetItem(nCheckItem) : nullptr;
    if (rec == nullptr || rec->GetOrder() == nullptr || item == nullptr || !item->IsChecked()) continue;
    COrder* own = rec->GetOrder();
    // For these PT values the price is cleared in the row's own order, before the copy is taken,
    // so the row and the copy both carry 0.
    if (own->PT == 1 || own->PT == 2 || own->PT == 3 || own->PT == 4 || own->PT == 24) own->Price = 0;
    orders.push_back(*own);
    orders.back().OwnerRec = rec;
  }
  return TRUE;
}

// Adds the rows' own order pointers, not copies, so the rows keep ownership and the array is good
// only until the grid is cleared. Setting OwnerRec on the order lets CopyOrdersToRecords recognise
// it later and leave it alive.
BOOL CViewTitleReport::CollectCheckedOrders(CLombReportCtrl* pGrid, CArray<COrder*, COrder*>& orders, int nCheckItem) {
  CXTPReportRecords* records = pGrid != nullptr ? pGrid->GetRecords() : nullptr;
  if (records == nullptr) return FALSE;
  for (int i = 0; i < records->GetCount(); ++i) {
    auto* rec = dynamic_cast<CStockTradeRec*>(records->GetAt(i));
    CXTPReportRecordItem* item = rec != nullptr ? rec->GetItem(nCheckItem) : nullptr;
    if (rec == nullptr || rec->GetOrder() == nullptr || item == nullptr || !item->IsChecked()) continue;
    rec->GetOrder()->OwnerRec = rec;
    orders.Add(rec->GetOrder());
  }
  return TRUE;
}

namespace {
// The grid's row that the order came from, when it is still one of the grid's rows.
CStockTradeRec* OwnerRow(CXTPReportRecords* records, const COrder* order) {
  if (records == nullptr || order == nullptr || order->OwnerRec == nullptr) return nullptr;
  for (int i = 0; i < records->GetCount(); ++i) {
    auto* rec = dynamic_cast<CStockTradeRec*>(records->GetAt(i));
    if (rec != nullptr && static_cast<void*>(rec) == order->OwnerRec) return rec;
  }
  return nullptr;
}
}  // namespace

// Writes orders back to the rows they came from and, with bFree, releases the array's own orders.
// A copy whose OwnerRec names a row is copied back and deleted, the row's own order is left alone,
// and an order with no OwnerRec is deleted without being copied. The array is emptied even when
// the grid has no records and the result is FALSE.
BOOL CViewTitleReport::CopyOrdersToRecords(CLombReportCtrl* pGrid, CArray<COrder*, COrder*>& orders, BOOL bFree) {
  CXTPReportRecords* records = pGrid != nullptr ? pGrid->GetRecords() : nullptr;
  if (records != nullptr) {
    for (int i = 0; i < orders.GetSize(); ++i) {
      COrder* order = orders.GetAt(i);
      CStockTradeRec* row = OwnerRow(records, order);
      // The assignment replaces the whole order but keeps the row's pointer. An order that is
      // already the row's own needs no copy.
      if (row != nullptr && row->GetOrder() != nullptr && row->GetOrder() != order) *row->GetOrder() = *order;
    }
  }
  if (bFree) {
    for (int i = 0; i < orders.GetSize(); ++i) {
      COrder* order = orders.GetAt(i);
      // An order the array took from a row itself (CollectCheckedOrders) stays with its row;
      // without the grid's rows an order that names a row may be one, and is left alone.
      CStockTradeRec* row = OwnerRow(records, order);
      const bool maybeOwn = records == nullptr && order != nullptr && order->OwnerRec != nullptr;
      if (order != nullptr && !maybeOwn && (row == nullptr || row->GetOrder() != order)) delete order;
    }
    orders.RemoveAll();
  }
  return records != nullptr ? TRUE : FALSE;
}

// Takes over pOrder: it is deleted after the copy unless it is the row's own order, so the caller
// must not use it again. NULL is accepted and changes nothing.
BOOL CViewTitleReport::CopySingleOrderToRecord(CLombReportCtrl* pGrid, COrder* pOrder) {
  CArray<COrder*, COrder*> one;
  if (pOrder != nullptr) one.Add(pOrder);
  return CopyOrdersToRecords(pGrid, one, TRUE);
}


// Translates a command id into the option that SendOrder expects. An id without a case is passed
// on unchanged, so 6914 stays 6914.
int CViewTitleReport::MapCommandToAuthOption(UINT nCommand) const {
  switch (nCommand) {
    case 6901: case 6906: return 1;
    case 6902: return 2;
    case 6903: return 12;
    case 6904: return 0;
    case 6909: return 3;
    case 6918: return 6;
    default: return (int)nCommand;
  }
}

// In this notification pt.x carries the id of the pressed button, not a position; the two
// UpdateButtonStates methods put such an id there. The second value says whether the id is a known
// command: 6905 gives TRUE, 6910 gives FALSE.
std::pair<UINT, BOOL> CViewTitleReport::GetRowCommand(const XTP_NM_REPORTRECORDITEM* pNotify) {
  if (pNotify == nullptr) return {0, FALSE};
  const UINT c = (UINT)pNotify->pt.x;
  return {c, (c >= 6901 && c <= 6909) || c == 6914 || c == 6918 || c == 6952};
}

// SendOrder works on an array of pointers, so each order goes out as a heap copy that is freed
// here. Without a deal manager the result is {FALSE, 0} and the orders come back as they were.
std::pair<BOOL, int> CViewTitleReport::SendOrders(UINT nCommand, std::vector<COrder>& orders) {
  CPtrArray copies;
  for (COrder& o : orders) copies.Add(new COrder(o));
  int status = 0;
  CDealMgr* deal = DealMgr();
  const BOOL sent = deal != nullptr && deal->SendOrder(&copies, MapCommandToAuthOption(nCommand), &status, GetTopLevelParent());
  // Copies back by position, so that the caller sees what the call changed in the orders. This
  // relies on SendOrder leaving the array's size and sequence as they were.
  for (size_t i = 0; i < orders.size(); ++i) orders[i] = *static_cast<const COrder*>(copies.GetAt(static_cast<INT_PTR>(i)));
  FreeOrderArray(copies);
  return {sent, status};
}

// Returns 2 for no orders, 4 when PostOrderSent fails and 1 otherwise. When the send did not
// report full success, a single order flagged as sent is enough to select its account and query
// again.
int CViewTitleReport::FollowUpSend(std::vector<COrder>& orders, BOOL bSent, int nOut) {
  if (orders.empty()) return 2;
  if (bSent && nOut != 0) return PostOrderSent(orders.front()) ? 1 : 4;
  const bool went = std::any_of(orders.begin(), orders.end(), [](const COrder& o) { return (o.Flags & ORDER_FLAG_SENT) != 0; });
  if (went) {
    SelectAccount(orders.front().AccDeal, FALSE);
    // Posted and not sent, so the query runs after the current handler has returned to the message
    // loop.
    PostMessage(WM_TRADE_REQUERY, 0, 0);
  }
  return 1;
}

namespace {
// The order a virtual row's holder carries, when it is an entry of status 0.
const COrder* HeldOrder(const std::any& holder) {
  // The pointer form of any_cast gives NULL for a holder that is empty or of another type, and
  // does not throw. The order returned lies inside the holder, which must outlive it.
  const auto* entry = std::any_cast<CRowOrderEntry>(&holder);
  return entry != nullptr && entry->nStatus == 0 ? &entry->order : nullptr;
}
}  // namespace

// Runs the command of one row on a copy of its order and returns a result code. 5 means no order
// was found and 6 an unknown command; 7 from ConfirmCommand leads on to PrepareOrders, and 8 from
// there to the send. Any other code ends the run and is returned as it is.
int CViewTitleReport::RunOrderCommand(const XTP_NM_REPORTRECORDITEM* pNotify) {
  auto [command, valid] = GetRowCommand(pNotify);
  const CString name = TradeActionName(command);
  CGoxLogMgr::WriteProcStart("CViewTitleReport", name);
  int result = 5;
  std::vector<COrder> orders;
  if (m_pGrid != nullptr && m_pGrid->IsVirtualMode()) {
    // One record serves every row: the view hands over the order of the notified row.
    std::any holder;
    if (pNotify != nullptr && pNotify->pRow != nullptr) GetRowOrder(holder, pNotify->pRow->GetIndex());
    if (const COrder* order = HeldOrder(holder)) orders.push_back(*order);
  } else {
    // The row decides when there is one; the notified item's record is the fallback.
    CXTPReportRecord* rec = pNotify != nullptr ? (pNotify->pRow != nullptr ? pNotify->pRow->GetRecord()
                                                                            : (pNotify->pItem != nullptr ? pNotify->pItem->GetRecord() : nullptr))
                                               : nullptr;
    auto* row = dynamic_cast<CStockTradeRec*>(rec);
    if (row != nullptr && row->GetOrder() != nullptr) {
      orders.push_back(*row->GetOrder());
      orders.back().OwnerRec = row;
    }
  }
  if (!orders.empty()) {
    result = !valid ? 6 : ConfirmCommand(command, orders);
    if (result == 7) {
      std::vector<COrder> final;
      // The orders to send are built in a separate vector, so what goes out is what PrepareOrders
      // put in final, not the collected list.
      result = PrepareOrders(final, command, orders);
      if (result == 8) {
        const auto [sent, out] = SendOrders(command, final);
        result = OnOrdersSent(command, final, sent, out);
      }
    }
  }
  // The paths above meet here without an early return, so the start entry gets its end entry under
  // the same name.
  CGoxLogMgr::WriteProcEnd("CViewTitleReport", name);
  return result;
}

BOOL CViewTitleReport::CollectCheckedOrdersVirtual(CLombReportCtrl* pGrid, std::vector<COrder>& orders, int) {
  CXTPReportRecords* records = pGrid != nullptr ? pGrid->GetRecords() : nullptr;
  if (records == nullptr) return FALSE;
  for (int i = 0; i < records->GetCount(); ++i) {
    std::any holder;
    GetRowOrder(holder, i);
    const COrder* order = HeldOrder(holder);
    if (order == nullptr || !IsRowChecked(i)) continue;
    // A virtual grid has no record per row: the copy keeps its row's index instead.
    orders.push_back(*order);
    // With OwnerRec cleared, CopyOrdersToRecords cannot match the copy to a row. Code that needs
    // the row has to go by RowIndex.
    orders.back().OwnerRec = nullptr;
    orders.back().RowIndex = i;
  }
  return TRUE;
}

// Sets the frames of a cell's buttons and turns a click position into the id of the button hit.
// The row's order is fetched once and handed to GetButtonStateV for each button. The result is
// TRUE for a button cell even when no button was hit, and pt then keeps its position.
BOOL CViewTitleReport::UpdateButtonStatesVirtual(XTP_NM_REPORTRECORDITEM* pNotify, BOOL bPlain, BOOL bFrame) {
  auto* cell = pNotify != nullptr ? dynamic_cast<CLombButtonsItem*>(pNotify->pItem) : nullptr;
  if (cell == nullptr) return FALSE;
  const int item = pNotify->pColumn != nullptr ? pNotify->pColumn->GetItemIndex() : -1;
  std::any holder;
  if (pNotify->pRow != nullptr) GetRowOrder(holder, pNotify->pRow->GetIndex());
  const CellButtonInfo* hit = nullptr;
  for (int i = 0; i < cell->GetButtonCount(); ++i) {
    CellButtonInfo* button = cell->GetButton(i);
    if (button == nullptr) continue;
    button->bFramed = bFrame && !bPlain && GetButtonStateV(item, i, button, holder) == 1;
    // Only the horizontal position counts and both edges belong to the button. Where buttons cover
    // 0 to 20 and 20 to 40, a click at 20 goes to the first.
    if (hit == nullptr && pNotify->pt.x >= button->rc.left && pNotify->pt.x <= button->rc.right) hit = button;
  }
  // Overwritten after the loop, because the loop still needs pt.x as a position.
  if (hit != nullptr) pNotify->pt = CPoint(hit->nId, 0);
  return TRUE;
}

// The counterpart for grids with a record per row: GetButtonState gets nExtra in place of the
// row's order. With bPlain set, or bFrame not set, the frames are cleared without asking for a
// state.
BOOL CViewTitleReport::UpdateButtonStates(XTP_NM_REPORTRECORDITEM* pNotify, int nExtra, BOOL bPlain, BOOL bFrame) {
  auto* cell = pNotify != nullptr ? dynamic_cast<CLombButtonsItem*>(pNotify->pItem) : nullptr;
  if (cell == nullptr) return FALSE;
  const int item = pNotify->pColumn != nullptr ? pNotify->pColumn->GetItemIndex() : -1;
  const CellButtonInfo* hit = nullptr;
  for (int i = 0; i < cell->GetButtonCount(); ++i) {
    CellButtonInfo* button = cell->GetButton(i);
    if (button == nullptr) continue;
    button->bFramed = bFrame && !bPlain && GetButtonState(item, i, button, nExtra) == 1;
    if (hit == nullptr && pNotify->pt.x >= button->rc.left && pNotify->pt.x <= button->rc.right) hit = button;
  }
  if (hit != nullptr) pNotify->pt = CPoint(hit->nId, 0);
  return TRUE;
}

BOOL CViewTitleReport::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
  if (hdr != nullptr && hdr->idFrom == kReportGridId && hdr->code == kNotifyCellButton) {
    // The result code is dropped here; a caller that needs it has to call RunOrderCommand itself.
    RunOrderCommand(reinterpret_cast<const XTP_NM_REPORTRECORDITEM*>(lParam));
    if (pResult != nullptr) *pResult = 0;
    return TRUE;
  }
  return CViewTitleBase::OnNotify(wParam, lParam, pResult);
}

// Takes the same steps as RunOrderCommand, but for the checked rows. Here 5 means that the grid
// has no record list; with no row checked, ConfirmCommand is still called and has to cope with an
// empty vector.
int CViewTitleReport::RunCheckedOrderCommand(int nCheckItem) {
  auto [command, valid] = GetCheckedCommand();
  const CString name = TradeActionName(command);
  CGoxLogMgr::WriteProcStart("CViewTitleReport", name);
  std::vector<COrder> orders;
  int result = 5;
  const BOOL collected = m_pGrid != nullptr && m_pGrid->IsVirtualMode()
                            ? CollectCheckedOrdersVirtual(m_pGrid, orders, nCheckItem)
                            : CollectCheckedOrdersEx(m_pGrid, orders, nCheckItem);
  if (collected) {
    result = !valid ? 6 : ConfirmCommand(command, orders);
    if (result == 7) {
      std::vector<COrder> final;
      result = PrepareOrders(final, command, orders);
      if (result == 8) {
        const auto [sent, out] = SendOrders(command, final);
        result = OnOrdersSent(command, final, sent, out);
      }
    }
  }
  CGoxLogMgr::WriteProcEnd("CViewTitleReport", name);
  return result;
}

void CViewTitleReport::InitColumns() {
  CXTPReportColumns* cols = m_pGrid->GetColumns();
  // The cast gives NULL for a column of another class, so an OnInitColumn override has to expect
  // NULL.
  for (int i = 0; i < cols->GetCount(); ++i) OnInitColumn(dynamic_cast<CLombReportCol*>(cols->GetAt(i)), i);
}

// Sets columns by item index and stops at the first one the grid does not have: for 3, 99 and 5
// without a column 99, column 3 is set and 5 is left as it was.
void CViewTitleReport::ApplyColumnVisibility(const std::vector<std::pair<int, BOOL>>& columns) {
  for (const auto& [item, visible] : columns) {
    CXTPReportColumn* col = m_pGrid->GetColumns()->Find(item);
    if (col == nullptr) break;
    col->SetVisible(visible);
  }
  if (m_pGrid->GetSafeHwnd() != nullptr) m_pGrid->Populate();
}

// With one account, or without the combo's window, the column would tell the rows apart in no way,
// so it is hidden.
void CViewTitleReport::ShowColumnForAccounts(int nItemIndex) {
  if (CXTPReportColumn* col = m_pGrid->GetColumns()->Find(nItemIndex))
    col->SetVisible(GetAccountCombo().GetSafeHwnd() != nullptr && GetAccountCombo().GetCount() > 1);
}

// Makes columns wider where their texts need it but does not narrow them, so a width the user has
// enlarged stays. Columns without a caption are left alone.
void CViewTitleReport::WidenColumnsToContent() {
  if (m_pGrid->GetSafeHwnd() == nullptr || m_pGrid->GetColumns()->GetCount() == 0) return;
  CClientDC dc(m_pGrid);
  CFont* old = dc.SelectObject(&m_pGrid->GetPaintManager()->m_fontText);
  const int w0 = dc.GetTextExtent("\xE5\x9C\x8B").cx;
  CXTPReportColumns* cols = m_pGrid->GetColumns();
  CXTPReportRecords* records = m_pGrid->GetRecords();
  for (int i = 0; i < cols->GetCount(); ++i) {
    CXTPReportColumn* col = cols->GetAt(i);
    if (col->GetCaption().IsEmpty()) continue;
    int widest = 0;
    for (int r = 0; r < records->GetCount(); ++r)
      if (CXTPReportRecordItem* item = records->GetAt(r)->GetItem(col))
        widest = std::max<int>(widest, dc.GetTextExtent(COrderUtil::ConvertNumber(item->GetCaption(col), -1)).cx);
    // A cell draws its text 3 pixels in from either side: a column as wide as its widest text
    // alone ends that text in an ellipsis.
    const int want = std::max<int>(widest + 2 * 3, dc.GetTextExtent(col->GetCaption()).cx + w0 / 2);
    if (col->GetWidth() < want) col->SetWidth(want);
  }
  dc.SelectObject(old);
  m_pGrid->AdjustLayout();
  m_pGrid->RedrawControl();
}

// Writes a header line and then the rows in the order the grid shows them. The entries of columns
// are positions, while nExtraItem is an item index, after whose column a symbol code column is
// added. The text is built locally, so out stays empty on failure.
BOOL CViewTitleReport::BuildCsvText(const std::vector<int>& columns, int nExtraItem, CString& out) {
  out.Empty();
  CXTPReportColumns* cols = m_pGrid->GetColumns();
  CXTPReportRows* rows = m_pGrid->GetRows();
  if (m_pGrid->GetRecords() == nullptr || m_pGrid->GetRecords()->GetCount() == 0 || rows == nullptr) return FALSE;
  CString text;
  for (int position : columns) {
    CXTPReportColumn* col = cols->GetAt(position);
    if (col == nullptr || !col->IsVisible()) continue;
    AppendCsvField(text, col->GetCaption(), TRUE);
    if (col->GetItemIndex() == nExtraItem) AppendCsvField(text, TradeString(kStrSymbolCode), TRUE);
  }
  text += "\n";
  auto line = [&](CXTPReportRecord* rec, const CString& extra) -> BOOL {
    for (int position : columns) {
      CXTPReportColumn* col = cols->GetAt(position);
      if (col == nullptr || !col->IsVisible()) continue;
      CXTPReportRecordItem* item = rec->GetItem(col);
      // Leaving out one field would shift the rest of the line under the wrong captions, so a
      // missing item ends the export.
      if (item == nullptr) return FALSE;
      CString caption = GetCsvCellText(col->GetItemIndex(), item->GetCaption(col));
      // Fields are not quoted, so a comma in the text would start a new cell: "1,234" is written
      // as "1234".
      caption.Remove(',');
      AppendCsvField(text, caption, IsTextColumn(col->GetItemIndex()));
      if (col->GetItemIndex() == nExtraItem) AppendCsvField(text, extra, TRUE);
    }
    text += "\n";
    return TRUE;
  };
  for (int i = 0; i < rows->GetCount(); ++i) {
    CXTPReportRow* row = rows->GetAt(i);
    // Child rows are passed over here because their parent writes its first child record as the
    // line below its own, with ProdID2 as the symbol. An expanded row would otherwise appear
    // twice.
    if (row == nullptr || row->GetRecord() == nullptr || row->GetParentRow() != nullptr) continue;
    CXTPReportRecord* rec = row->GetRecord();
    auto* trade = dynamic_cast<CStockTradeRec*>(rec);
    const COrder* order = trade != nullptr ? trade->GetOrder() : nullptr;
    if (!line(rec, order != nullptr ? order->ProdID : CString())) return FALSE;
    if (rec->HasChildren() && rec->GetChilds()->GetCount() > 0)
      if (!line(rec->GetChilds()->GetAt(0), order != nullptr ? order->ProdID2 : CString())) return FALSE;
  }
  out = text;
  return TRUE;
}

// Builds the same layout as BuildCsvText but gets the texts by row index from GetCellText, so it
// needs no item per cell and suits a virtual grid. Rows follow the record index, and child records
// are not written.
BOOL CViewTitleReport::BuildRecordsCsvText(const std::vector<int>& columns, int nExtraItem, CString& out) {
  out.Empty();
  CXTPReportColumns* cols = m_pGrid->GetColumns();
  CXTPReportRecords* records = m_pGrid->GetRecords();
  if (records == nullptr || records->GetCount() == 0) return FALSE;
  CString text;
  for (int position : columns) {
    CXTPReportColumn* col = cols->GetAt(position);
    if (col == nullptr || !col->IsVisible()) continue;
    AppendCsvField(text, col->GetCaption(), TRUE);
    if (col->GetItemIndex() == nExtraItem) AppendCsvField(text, TradeString(kStrSymbolCode), TRUE);
  }
  text += "\n";
  for (int row = 0; row < records->GetCount(); ++row) {
    for (int position : columns) {
      CXTPReportColumn* col = cols->GetAt(position);
      if (col == nullptr || !col->IsVisible()) continue;
      CString cell;
      GetCellText(cell, row, col->GetItemIndex());
      cell.Remove(',');
      AppendCsvField(text, cell, IsTextColumn(col->GetItemIndex()));
      if (col->GetItemIndex() == nExtraItem) {
        CString extra;
        // Item index 50 is asked for the text of the symbol code column, so a GetCellText override
        // has to answer it even if no visible column uses it.
        GetCellText(extra, row, 50);
        AppendCsvField(text, extra, TRUE);
      }
    }
    text += "\n";
  }
  out = text;
  return TRUE;
}

BOOL CViewTitleReport::ExportRecordsToCsv(const std::vector<int>& columns, int nExtraItem) {
  if (m_pGrid->GetSafeHwnd() == nullptr || m_pGrid->GetRecords()->GetCount() == 0) return FALSE;
  // The file is chosen before the text is built, so a cancel costs nothing. Cancelling returns
  // FALSE, just as a failed write does, but the write has shown its message by then.
  const CString path = ChooseExportFile(this);
  if (path.IsEmpty()) return FALSE;
  CString text;
  if (!BuildRecordsCsvText(columns, nExtraItem, text)) return FALSE;
  return WriteExportFile(this, path, text);
}

// Differs from ExportRecordsToCsv in its text source: the rows as displayed, with child lines,
// instead of GetCellText.
BOOL CViewTitleReport::ExportRowsToCsv(const std::vector<int>& columns, int nExtraItem) {
  if (m_pGrid->GetSafeHwnd() == nullptr || m_pGrid->GetRecords()->GetCount() == 0) return FALSE;
  const CString path = ChooseExportFile(this);
  if (path.IsEmpty()) return FALSE;
  CString text;
  if (!BuildCsvText(columns, nExtraItem, text)) return FALSE;
  return WriteExportFile(this, path, text);
}

// The arrays hold untyped pointers, so each element is cast back to its class before the delete;
// otherwise its destructor would not run.
void CViewTitleReport::ClearMarketInfo() {
  for (INT_PTR i = 0; i < m_supportMarkets.GetSize(); ++i) delete static_cast<CMarketInfo*>(m_supportMarkets.GetAt(i));
  for (INT_PTR i = 0; i < m_supportExchanges.GetSize(); ++i) delete static_cast<CExchangeInfo*>(m_supportExchanges.GetAt(i));
  m_supportMarkets.RemoveAll();
  m_supportExchanges.RemoveAll();
}

void CViewTitleReport::LoadCurrencies() {
  CDealMgr* deal = DealMgr();
  const CString tsid = deal != nullptr ? deal->GetActServiceTSID() : CString();
  // Without a deal manager tsid is empty, so this test also protects the call through deal.
  if (!tsid.IsEmpty()) deal->GetSupportCurrency(tsid, &m_supportCurrencies);
}

// The comparison is case-sensitive and the first match wins. For an unknown code strName is set to
// the code itself, so it can be displayed even when the result is FALSE.
BOOL CViewTitleReport::GetCurrencyName(const CString& strCode, CString& strName) const {
  for (INT_PTR i = 0; i < m_supportCurrencies.GetSize(); ++i) {
    const auto* c = static_cast<const CCurrencyInfo*>(m_supportCurrencies.GetAt(i));
    if (c != nullptr && c->Code == strCode) {
      strName = c->Name;
      return TRUE;
    }
  }
  strName = strCode;
  return FALSE;
}

void CViewTitleReport::ClearCurrencies() {
  for (INT_PTR i = 0; i < m_supportCurrencies.GetSize(); ++i) delete static_cast<CCurrencyInfo*>(m_supportCurrencies.GetAt(i));
  m_supportCurrencies.RemoveAll();
}

// TRUE only the first time a symbol is added; a repeat leaves the map as it is. ClearGrid empties
// the map, after which the symbol counts as new again.
BOOL CViewTitleReport::AddSymbol(const CString& strSymbol) { return m_symbols.emplace(strSymbol, 0).second; }

LRESULT CViewTitleReport::OnLinkCellQuery(WPARAM wParam, LPARAM lParam) {
  auto* pt = reinterpret_cast<CPoint*>(lParam);
  if (pt == nullptr) return 0;
  CXTPReportRow* row = m_pGrid->HitTest(*pt);
  if (row == nullptr) return 0;
  return IsLinkCell((int)wParam, row->GetIndex()) ? 1 : 0;
}

LRESULT CViewTitleReport::OnHeaderClick(WPARAM wParam, LPARAM) {
  auto* col = reinterpret_cast<CXTPReportColumn*>(wParam);
  const int check = GetCheckColumnIndex();
  // The pointer arrives in a message, so it is first looked up among this grid's columns and only
  // then followed; the sequence of these tests matters. A negative check index means the view has
  // no check column.
  if (col == nullptr || check < 0 || m_pGrid->GetColumns()->IndexOf(col) < 0 || col->GetItemIndex() != check) return 0;
  m_bCheckAll = !m_bCheckAll;
  m_pGrid->SetAllChecked(m_bCheckAll, check);
  m_pGrid->RedrawControl();
  return 1;
}

// The result is reset first, so a notification without an order gives a default order and not the
// caller's old values. It is a copy, and changing it does not touch the row. OwnerRec is set only
// for a grid with a record per row.
void CViewTitleReport::GetRowOrderCopy(COrder& out, const XTP_NM_REPORTRECORDITEM* pNotify) {
  out = COrder();
  if (pNotify == nullptr) return;
  if (m_pGrid != nullptr && m_pGrid->IsVirtualMode()) {
    std::any holder;
    if (pNotify->pRow != nullptr) GetRowOrder(holder, pNotify->pRow->GetIndex());
    if (const COrder* order = HeldOrder(holder)) out = *order;
    return;
  }
  CXTPReportRecord* rec = pNotify->pRow != nullptr ? pNotify->pRow->GetRecord()
                                                   : (pNotify->pItem != nullptr ? pNotify->pItem->GetRecord() : nullptr);
  auto* row = dynamic_cast<CStockTradeRec*>(rec);
  if (row != nullptr && row->GetOrder() != nullptr) {
    out = *row->GetOrder();
    out.OwnerRec = row;
  }
}
