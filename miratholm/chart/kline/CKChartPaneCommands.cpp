// The K-line pane's settings sheet and the taking over of edited settings.
#include "miratholm/chart/kline/CKChartPaneWnd.h"
#include "miratholm/chart/kline/CTABaseWnd.h"
#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/settings/kchart/CKChartModeData.h"
#include "miratholm/layout/settings/sheets/kchart/CKChartPropertySheet.h"
#include "miratholm/quote/CStockList.h"
#include "miratholm/quote/CStockMgr.h"

void CKChartPaneWnd::SetModified(int level) {
  if (CPaneFrame* frame = GetPaneFrame()) frame->SetModifiedLevel(level, TRUE, FALSE);
}

INT_PTR CKChartPaneWnd::RunSettingsSheet(CKChartPropertySheet* sheet) { return sheet->DoModal(); }

void CKChartPaneWnd::OpenSettingsSheet(BOOL full) {
  CKChartModeData* settings = GetKChartModeData();
  if (!settings) return;
  if (CPageViewWnd* view = GetPageViewWnd(); view && view->IsPageLocked()) return;
  CModalDialogGuard guard;
  if (!guard.CanShowDialog(this)) return;
  settings->RestoreAreas(settings->GetFreq());
  CKChartPropertySheet sheet(this, full ? 1 : 2);
  sheet.m_data.AssignFrom(*settings);
  if (RunSettingsSheet(&sheet) == IDOK && ApplyModeData(settings, &sheet.m_data)) Invalidate();
}

void CKChartPaneWnd::OnModeDataChanged(CModeData* edited) {
  auto* copy = dynamic_cast<CKChartModeData*>(edited);
  CKChartModeData* settings = GetKChartModeData();
  if (copy && settings && ApplyModeData(settings, copy)) Invalidate();
}

BOOL CKChartPaneWnd::ApplyModeData(CKChartModeData* live, CKChartModeData* edited) {
  if (!live || !edited || live == edited) return FALSE;
  BOOL result = FALSE;
  BOOL changedFlags = FALSE;
  SetModified(2);
  CKChartModeData old(*live);

  // Symbol: an unknown one is refused and the old symbol stays.
  CString liveSymbol, editedSymbol;
  live->GetSymbolID(&liveSymbol);
  edited->GetSymbolID(&editedSymbol);
  if (!GetStockKey() || (!editedSymbol.IsEmpty() && editedSymbol != liveSymbol)) {
    if (live->SetSymbolID(editedSymbol, FALSE, TRUE)) {
      live->FillCompareSymbol();
      live->SetFreq(edited->GetFreq());
      RefreshStockKey();
    }
    LinkSymbolToPage(CString());
    result = TRUE;
  }

  // Frequency.
  CStockKey* key = GetStockKey();
  if (GetEffectiveFreq(key, live) != GetEffectiveFreq(key, edited)) {
    live->SetFreq(edited->GetFreq());
    LoadHistCache(key, GetEffectiveFreq(key, live));
    AddKChartQuoteData(key);
  }

  // Watch list.
  CListID* liveList = live->GetListID(TRUE);
  CListID* editedList = edited->GetListID(TRUE);
  if (editedList && (!liveList || liveList->ToString() != editedList->ToString())) live->SetListID(editedList);

  if (live->GetLineWidth() != edited->GetLineWidth()) {
    live->SetLineWidth(edited->GetLineWidth());
    result = TRUE;
  }
  if (live->GetShowHighLowPrice() != edited->GetShowHighLowPrice()) {
    live->SetShowHighLowPrice(edited->GetShowHighLowPrice());
    result = TRUE;
  }
  if (live->GetFixedShowInspectWnd() != edited->GetFixedShowInspectWnd()) {
    live->SetFixedShowInspectWnd(edited->GetFixedShowInspectWnd());
    result = changedFlags = TRUE;
  }
  if (live->GetActiveArea() != edited->GetActiveArea()) {
    live->SetActiveArea(edited->GetActiveArea());
    result = TRUE;
  }
  if (live->GetShowSymbolID() != edited->GetShowSymbolID()) {
    live->SetShowSymbolID(edited->GetShowSymbolID());
    if (m_pChartWnd && m_pChartWnd->m_hWnd) m_pChartWnd->Invalidate(FALSE);
  }
  if (live->GetSymbolRotate() != edited->GetSymbolRotate() ||
      live->GetSymbolCycleTime() != edited->GetSymbolCycleTime()) {
    live->SetSymbolRotate(edited->GetSymbolRotate());
    live->SetSymbolCycleTime(edited->GetSymbolCycleTime());
    UpdateRotateTimer();
  }

  // The chart: kept for the same chart type, else made anew for the edited one.
  const int oldType = live->GetChartType(live->GetFreq());
  const int newType = edited->GetChartType(edited->GetFreq());
  if (!changedFlags && m_pChartWnd && newType == oldType) {
    m_pChartWnd->ApplySettings(&old, edited);
    result = TRUE;
  } else {
    m_nChartType = newType;
    CString symbol;
    live->GetSymbolID(&symbol);
    live->CopyFrom(edited);
    live->SetSymbolID(symbol, TRUE, FALSE);
    if (!CreateChartWnd(newType)) {
      Invalidate();
      return FALSE;
    }
    RECT r;
    GetClientRect(&r);
    Relayout(r);
    m_pChartWnd->InitChart();
    result = TRUE;
  }
  return result;
}

// ---- Symbol stepping and rotation ----------------------------------------------------------

CString CKChartPaneWnd::GetNeighbourSymbol(const CString& current, BOOL next) {
  CKChartModeData* settings = GetKChartModeData();
  CStockMgr* mgr = CStockMgr::Get();
  CStockList* list = nullptr;
  CString out;
  if (!settings || !mgr || !mgr->CreateStockListFor(settings->GetListID(TRUE), &list, TRUE) || !list) return out;
  const int n = list->GetCount();
  int at = -1;
  for (int i = 0; i < n && at < 0; ++i) {
    CString id;
    list->GetSymbolID(i, id, FALSE);
    if (id == current) at = i;
  }
  if (n > 0) {
    const int row = at < 0 ? 0 : next ? (at + 1) % n : (at + n - 1) % n;
    list->GetSymbolID(row, out, FALSE);
  }
  list->Release();
  return out;
}

void CKChartPaneWnd::StepSymbol(UINT command) {
  CKChartModeData* settings = GetKChartModeData();
  if (!settings || settings->GetLockSymbol()) return;
  CString current;
  settings->GetSymbolID(&current);
  CString text = command == 6204 || command == 6205 ? GetNeighbourSymbol(current, command == 6205) : CString();
  text.Trim();
  if (text.IsEmpty()) text = GetNeighbourSymbol(CString(), TRUE);
  if (text.IsEmpty() || text == current) return;
  if (!settings->SetSymbolID(text, TRUE, TRUE)) return;
  CString now;
  settings->GetSymbolID(&now);
  if (now == current) return;
  settings->FillCompareSymbol();
  RefreshStockKey();
  if (m_pChartWnd) m_pChartWnd->OnSymbolChanged();
  LinkSymbolToPage(CString());
  SetModified(1);
}

void CKChartPaneWnd::UpdateRotateTimer() {
  CKChartModeData* settings = GetKChartModeData();
  if (!settings || !m_hWnd) return;
  m_bRotateOn = settings->GetSymbolRotate();
  if (m_bRotateOn && settings->GetSymbolCycleTime() > 0)
    SetTimer(1, static_cast<UINT>(settings->GetSymbolCycleTime()) * 1000U, nullptr);
  else
    KillTimer(1);
}

void CKChartPaneWnd::OnTimer(UINT_PTR id) {
  if (id == 1 && IsReady()) SendMessage(WM_COMMAND, 6205, 0);
}
