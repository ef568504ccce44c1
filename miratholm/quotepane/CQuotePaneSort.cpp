/*
 * Sorts the pane's rows by a column, first fetching the quotes the sort needs. SortBy sets column
 * and state and starts a back fill; OnBackFillProgress follows it, with a dialog for long ones,
 * and sorts at its end, while OnBackFillDone handles the dialog's result. SortRows has
 * ComputeSortKeys give each row a value or text, sorts from list order and stores the outcome in
 * the settings. ApplySortText takes over a finished order from a text instead of computing one.
 */
#include "miratholm/quotepane/CQuotePaneWnd.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <cstdio>
#include <cstdlib>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/HalpProxy/QuoteDataSource.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "miratholm/common/system/CommonHost.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/common/quotelist/CDerivedQuoteEntry.h"
#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/common/quotelist/CDerivedQuoteCache.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/text/ValueValidity.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/CPaneModeSet.h"
#include "miratholm/quote/CQuoteTitleSet.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/quotepane/grid/CQuoteModeData.h"
#include "miratholm/quotepane/grid/QuoteColumnFit.h"
#include "miratholm/quotepane/grid/QuoteGridMatrix.h"
#include "miratholm/quotepane/grid/sheet/CQuoteGeneralPage.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/afxmsg.h"
#include "miratholm/quotepane/QuotePaneParts.h"

using namespace quote_pane;

// ---- Sorting -------------------------------------------------------------------------------

void CQuotePaneWnd::SortBy(int field, BOOL toggle) {
  CQuoteModeData* settings = GetQuoteModeData();
  if (!settings || !m_pTitle || !m_pStockList) return;
  // Kept before anything changes, so that OnBackFillDone can bring both back when the user
  // cancels.
  m_nPrevSortKey = m_nSortKey;
  m_nPrevSortState = m_nSortState;
  if (toggle) m_nSortState = NextSortState(m_nSortState, field == m_nSortKey);
  m_nSortKey = field;
  CString request;
  for (const CQuoteRow& row : m_rows) {
    // Rows that carry no symbol of the list are left out. The result has a comma after every
    // symbol, as in "A,B,".
    if (!IsSymbolRow(row, static_cast<int>(m_listSymbols.size()))) continue;
    request += row.strSymbol;
    request += ",";
  }
  // The warrant columns sort on their underlyings' values: those are fetched too, each once.
  if (m_bHasUnderlyingColumns && !request.IsEmpty()) {
    HalpBaseAttr* records = nullptr;
    int count = 0;
    if (HalpGetBaseAttrs(request, &records, &count, 1) && records) {
      CString underlyings;
      for (int i = 0; i < count; ++i) {
        // The length is bounded by the array because an ID that fills it completely has no
        // terminating zero.
        const CString spot(std::string(records[i].szSpotID, strnlen(records[i].szSpotID, sizeof records[i].szSpotID)).c_str());
        // Two warrants on the same underlying add it once, and an underlying that is itself a row
        // of the pane is not added at all.
        if (spot.IsEmpty() || PoolListHolds(underlyings, spot) || PoolListHolds(request, spot)) continue;
        underlyings += spot;
        underlyings += ",";
      }
      request += underlyings;
    }
    delete[] records;
  }
  // An earlier back fill is given up before a new one starts. Its late notices then fail the
  // handle comparison in OnBackFillProgress and cannot trigger a sort for the old column.
  if (m_hBackFill) HalpBackProcAbort(m_hBackFill);
  m_hBackFill = 0;
  s_nBackFillState = kBackFillIdle;
  s_bSortPending = false;
  // With sorting off, nothing to fetch or a back fill that does not start, the rows are arranged
  // at once from the quotes at hand. Otherwise the sort waits for OnBackFillProgress.
  if (m_nSortState == 0 || request.IsEmpty() || !HalpBackProcAllItems(request, &m_hBackFill)) {
    m_hBackFill = 0;
    SortRows(m_nSortKey);
    RepaintGrids(FALSE);
  }
}

void CQuotePaneWnd::OnBackFillProgress(const HalpNotifyRecord* data) {
  // The record holds the total at offset 0, the count done at 4, the handle at 8 and the finished
  // flag at 12. Notices for any run but the current one are dropped.
  if (!data || !m_hBackFill || data->GetInt32(8) != m_hBackFill) return;
  const int total = data->GetInt32(0), done = data->GetInt32(4);
  const bool finished = data->GetInt32(12) != 0;
  // A run of 100 items gets the dialog; one of 99 stays silent and sorts when it finishes.
  if (total > 99) {
    if (finished && s_nBackFillState == kBackFillDialogShown) {
      if (m_pBackFillDlg) m_pBackFillDlg->CloseWithOK(TRUE);
      s_bSortPending = true;
    } else {
      // The state changes before DoModal because notices re-enter this method from the dialog's
      // loop. With the state still idle, each of them would try to open the dialog again.
      if (!finished && s_nBackFillState == kBackFillIdle && m_pBackFillDlg) {
        // The dialog runs its own loop: the further steps arrive while it is open.
        s_nBackFillState = kBackFillDialogShown;
        m_pBackFillDlg->SetTotal(total);
        m_pBackFillDlg->DoModal();
      }
      if (m_pBackFillDlg) {
        m_pBackFillDlg->SetTotal(total);
        m_pBackFillDlg->UpdateProgress(done);
      }
    }
  } else if (finished) {
    s_bSortPending = true;
  }
  if (s_bSortPending) {
    s_bSortPending = false;
    // The handle is cleared before sorting, so a further notice of the same run is ignored.
    m_hBackFill = 0;
    SortRows(m_nSortKey);
    RepaintGrids(FALSE);
  }
}

LRESULT CQuotePaneWnd::OnBackFillDone(WPARAM wParam, LPARAM) {
  CQuoteModeData* settings = GetQuoteModeData();
  s_nBackFillState = kBackFillIdle;
  if (wParam == 1) s_bSortPending = true;
  // The state stays at dialog shown after a cancel, so no progress step opens the dialog again;
  // the next SortBy sets it back to idle.
  if (wParam == 2 && settings) {
    s_nBackFillState = kBackFillDialogShown;
    // Cancelled: the previous column and state come back.
    if (m_hBackFill) HalpBackProcAbort(m_hBackFill);
    m_hBackFill = 0;
    // The column and state of before the click, whichever column was clicked.
    m_nSortKey = m_nPrevSortKey;
    m_nSortState = m_nPrevSortState;
    // The rows have not moved yet, because a sort with a back fill waits for its end. Restoring
    // the column and state and repainting is therefore enough.
    settings->SetSort(m_nSortKey, m_nSortState);
    RepaintGrids(FALSE);
  }
  return 0;
}

// Returns kNoSortValue wherever the column has nothing to show for this symbol, so that a missing
// value is not mistaken for a real 0.
double CQuotePaneWnd::NumericSortValue(CStockKey* key, int field) {
  CString text;
  if (field == 158) {
    // Turnover, on one scale for every symbol type.
    double turnover = 0;
    if (!key->GetStockValue(turnover)) return kNoSortValue;
    return TurnoverSortFactor(key->GetSymbolType(), static_cast<int>(key->GetField(128))) * turnover;
  }
  // The field shown in a column is not necessarily the one it sorts on; the source depends on the
  // symbol's type as well. A source of 0 means there is nothing to sort by.
  const int source = SortSourceField(field, key->GetSymbolType(), key->GetSubType(), IsSpecialQuoteSymbol(key) != FALSE);
  if (source == 0) return kNoSortValue;
  // A price change ratio needs a price.
  if (field == 80 && key->GetField(47) <= 0) return kNoSortValue;
  // The real value orders symbols of different decimal scales correctly.
  const double v = key->GetDoubleFieldString(source, text);
  // The call delivers a number and the cell's text together, and only the text tells that there is
  // no value.
  return text == "--" ? kNoSortValue : v;
}

// Text columns fill strText and the others dSortValue, matching the comparison SortRows picks
// through IsTextSortColumn. The value starts as kNoSortValue, so each branch that finds nothing
// can simply leave it.
void CQuotePaneWnd::ComputeSortKeys(int field) {
  const bool text = IsTextSortColumn(field);
  const int listCount = static_cast<int>(m_listSymbols.size());
  for (CQuoteRow& row : m_rows) {
    if (row.IsGroupRow()) {
      row.dSortValue = kNoSortValue;
      continue;
    }
    row.dSortValue = kNoSortValue;
    CStockKey* key = IsSymbolRow(row, listCount) ? m_poolKeys.GetPoolStockKey(row.strSymbol) : nullptr;
    if (!key) {
      row.strText = "--";
      continue;
    }
    CString value;
    if (field == kMessageFieldId) {
      int color = 0;
      row.strText = m_signals && m_signals->GetMessageText(row.strSymbol, value, color) ? value : CString("--");
    } else if (text) {
      if (field == 81)
        key->GetCurrency(value);
      else
        key->GetFieldString(field, value, 0);
      row.strText = value;
    } else if ((field >= 137 && field <= 144) || (field >= 265 && field <= 271)) {
      row.dSortValue = UnderlyingSortValue(key, field);
    } else if (field == 159 || field == 160) {
      // The fund's turnover against its members' volume, as the cells show it.
      GetRefValue(m_pRefList, &m_mapRefList, key, value);
      // The number is read back from the text, and "--" is skipped because atof would turn it into
      // 0.
      if (value != "--") row.dSortValue = std::atof(value.GetString());
    } else if (field == 66 || field == 217) {
      // The related contract's values, in its own units (the pool covers every row meanwhile).
      CStockKey* related = GetRelatedKey(row.strSymbol);
      CString text;
      if (related && CDerivedQuoteEntry::GetRelatedValue(key, related, field, &text) != CDerivedQuoteItem::kNoValue)
        row.dSortValue = std::atof(text.GetString());
    } else if (field == 253) {
      // The price-range bar sorts by the price's distance from the open, for rows it shows.
      CString price, open;
      if (!m_cues.PriceRanges().count(row.nStockIndex) || key->GetField(48) == QUOTE_NOVALUE ||
          key->GetField(7) == QUOTE_NOVALUE)
        continue;
      // A price of 101.5 with an open of 100 gives 1.5. Going through four decimals drops tiny
      // binary remainders, so rows at equal distances compare as equal.
      const double d = key->GetDoubleFieldString(48, price) - key->GetDoubleFieldString(7, open);
      char text[64];
      std::snprintf(text, sizeof text, "%.4f", d);
      row.dSortValue = std::atof(text);
    } else {
      row.dSortValue = NumericSortValue(key, field);
    }
  }
}

double CQuotePaneWnd::UnderlyingSortValue(CStockKey* key, int field) {
  CStockKey* spot = UnderlyingKeyOf(key);
  CString spotID, text;
  key->GetSpotID(spotID);
  const int type = key->GetSymbolType();
  double v;
  // Field 141 is computed as a warrant value for every type, options included, because this test
  // comes first. Other fields need type 1 with subtype 2 here, or type 9 or 10 below.
  if (field == 141 || (type == 1 && key->GetSubType() == 2))
    v = key->GetWarrantFieldString(field, spot, UnderlyingValue(spotID), text, 0);
  else if (type == 9 || type == 10)
    v = key->GetOptFieldString(field, spot, UnderlyingValue(spotID), text, 0);
  else
    return kNoSortValue;
  return text == "--" ? kNoSortValue : v;
}

// Runs with the state already set in m_nSortState; state 0 or a negative field skips the quotes
// and keys and just puts the rows back in list order.
void CQuotePaneWnd::SortRows(int field) {
  CQuoteModeData* settings = GetQuoteModeData();
  if (!settings || !m_pTitle || !m_pStockList) return;
  m_nPrevSortKey = m_nSortKey;
  m_nRowCount = static_cast<int>(m_rows.size());
  // Every row's quote is wanted for its key; the window shrinks back afterwards.
  CString all;
  for (const CQuoteRow& row : m_rows)
    if (IsSymbolRow(row, static_cast<int>(m_listSymbols.size()))) {
      all += row.strSymbol;
      all += ",";
    }
  if (m_nSortState != 0 && field >= 0) {
    if (m_hQuoteList)
      m_poolKeys.UpdateQuoteListWithData(m_hQuoteList, all, 1, 0);
    else
      m_hQuoteList = m_poolKeys.AddQuoteListWithData(all, 1, 0, 1);
    // The warrant columns of every row want their underlyings too, the price-range column
    // every row's snapshot.
    BuildUnderlyingPool(FALSE);
    LoadUnderlyingValues();
    BuildRelatedPool(FALSE);
    if (field == 253) {
      std::vector<int> indexes;
      for (const CQuoteRow& row : m_rows)
        if (IsSymbolRow(row, static_cast<int>(m_listSymbols.size()))) indexes.push_back(row.nStockIndex);
      // The indexes are positions in m_listSymbols, not row numbers, and one outside the list
      // yields no key.
      m_cues.LoadPriceSnapshots(indexes, [this](int i) {
        return i >= 0 && i < static_cast<int>(m_listSymbols.size())
                   ? m_poolKeys.GetPoolStockKey(m_listSymbols[static_cast<size_t>(i)])
                   : nullptr;
      });
    }
    ComputeSortKeys(field);
  }
  // The cursor's row is remembered by its list position, since row numbers change in the sort. If
  // the row with list position 5 ends up on top, m_nCurRow becomes 0.
  int cursorPos = -1;
  if (m_nCurRow >= 0 && m_nCurRow < m_nRowCount) cursorPos = m_rows[static_cast<size_t>(m_nCurRow)].nListPos;
  // Each sort starts from list order, so the result does not depend on the column sorted before.
  RestoreListOrder();
  if (m_nSortState != 0 && field >= 0)
    SortSegments(m_rows, GetShownRowCount(), m_nSortState == 1, IsTextSortColumn(field) ? kByText : kByValue);
  SaveOrder();
  for (int i = 0; i < m_nRowCount; ++i)
    if (m_rows[static_cast<size_t>(i)].nListPos == cursorPos) m_nCurRow = i;
  // With sorting off, the key is reset before SetSort, so the settings do not keep a column that
  // no longer orders anything.
  if (m_nSortState == 0) m_nSortKey = -1;
  settings->SetSort(m_nSortKey, m_nSortState);
  PassRowsToGrids();
  for (CQuoteGridWnd* grid : m_grids) grid->SetSortState(m_nSortState);
  if (m_cyClient > 0) {
    CScreenGeometry geo = Geometry();
    const int page = geo.ScreenPage(m_nCurRow);
    // The screen starts on the page holding the cursor: page 2 with 30 rows per screen starts at
    // row 60, before clamping. A negative page counts as the first. The cursor's grid is worked
    // out afterwards because it depends on this start.
    settings->SetScreenStart(geo.ClampStart(page < 0 ? 0 : page * geo.RowsPerScreen()));
    m_nCurGrid = geo.CursorGrid(GetScreenStart(), m_nCurRow);
    SubscribeVisibleRows(GetScreenStart(), FALSE);
    SetGridTopRows();
    UpdateScrollBar();
    MarkModified(2);
  } else {
    // Without a client height there is no geometry to page by, so only the subscription is brought
    // back to the visible rows.
    SubscribeVisibleRows(GetScreenStart(), FALSE);
  }
}

void CQuotePaneWnd::ApplySortText(const CString& text) {
  CQuoteModeData* settings = GetQuoteModeData();
  if (!settings) return;
  CSortText sort = ParseSortText(text);
  std::vector<int> saved;
  for (int i = 0; i < settings->GetSortIdxInList()->GetSize(); ++i)
    saved.push_back(static_cast<int>(settings->GetSortIdxInList()->GetAt(i)));
  // When order, state and column already match, nothing else in the text is applied either,
  // neither its symbol nor its screen start. A text without positions counts as matching in order.
  if ((sort.positions.empty() || sort.positions == saved) && sort.nState == m_nSortState && sort.nColumn == m_nSortKey)
    return;
  if (!sort.positions.empty()) {
    // The positions are those of list order; a list that does not fit the table is refused whole.
    std::vector<CQuoteRow> ordered = m_rows;
    ::RestoreListOrder(ordered, m_bShowSubTitle, m_bPartialSort);
    // The order is tried on a copy, so a refusal leaves the rows, the sort state and the settings
    // as they were.
    if (!ApplySavedRowOrder(ordered, sort.positions)) return;
    m_rows.swap(ordered);
  }
  m_nSortState = sort.nState;
  m_nSortKey = sort.nColumn;
  settings->SetSort(m_nSortKey, m_nSortState);
  settings->SetScreenStart(std::max(sort.nScreenStart, 0));
  if (sort.positions.empty()) {
    // A text without an order keeps the rows as they stand and stores no order.
    settings->SetSortIdxInList(CUIntArray());
    settings->SetSortIdx(CUIntArray());
  } else {
    SaveOrder();
  }
  CString active;
  settings->GetSymbolID(&active);
  // An empty symbol in the text keeps the active one, and a difference in case alone does not
  // count as a change.
  if (!sort.strSymbol.IsEmpty() && sort.strSymbol.CompareNoCase(active) != 0)
    settings->SetSymbolID(sort.strSymbol, TRUE, FALSE);
  // The row is looked up only now, after the new order and the active symbol are both in place.
  SelectActiveSymbolRow();
  // SortRows subscribes the visible rows at once; here only the flag is raised.
  m_bResubscribe = true;
  PassRowsToGrids();
  for (CQuoteGridWnd* grid : m_grids) grid->SetSortState(m_nSortState);
  SetGridTopRows();
  UpdateScrollBar();
}
