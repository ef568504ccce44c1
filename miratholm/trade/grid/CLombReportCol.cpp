/*
 * Builds the columns of the trade grids from table rows and gives each kind of column its editing
 * options. BuildReportColumns creates a row's class at run time and calls its virtual Init, which
 * runs the common CLombReportCol::Init and then changes the edit options made there. The price
 * column can also swap its list of choices later, and remembers the mode for that. A column owns
 * its picker and deletes it.
 */
#include "miratholm/trade/grid/CLombReportCol.h"

#include "clientlibs/goxTrade/CDealMgr.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "platform/xtp/CXTPReportControl.h"
#include "platform/xtp/CXTPReportRecordItem.h"

IMPLEMENT_DYNCREATE(CLombReportCol, CXTPReportColumn)
IMPLEMENT_DYNCREATE(CLombRepColCheck, CLombReportCol)
IMPLEMENT_DYNCREATE(CLombRepColOT, CLombReportCol)
IMPLEMENT_DYNCREATE(CLombRepColBS, CLombReportCol)
IMPLEMENT_DYNCREATE(CLombRepColVol, CLombReportCol)
IMPLEMENT_DYNCREATE(CLombRepColPrice, CLombReportCol)
IMPLEMENT_DYNCREATE(CLombRepColPriceMK, CLombReportCol)

CLombReportCol::~CLombReportCol() { delete m_pPicker; }

// nReserved is ignored. The edit options are made new here, so a derived Init can change them only
// after this call.
BOOL CLombReportCol::Init(int nItemIndex, const CString& strCaption, int nWidth, int, int nIconId, BOOL bSortable,
                          int nAlignment, BOOL bEditable, BOOL bVisible, BOOL bAutoSize) {
  SetItemIndex(nItemIndex);
  SetCaption(strCaption);
  SetWidth(nWidth);
  SetIconID(nIconId);
  SetSortable(bSortable);
  SetVisible(bVisible);
  SetAutoSize(bAutoSize);
  SetAlignment(nAlignment);
  SetSortIncreasing(TRUE);
  SetEditable(bEditable);
  auto* options = new CXTPReportRecordItemEditOptions();
  options->m_bAllowEdit = bEditable;
  SetEditOptions(options);
  SetRect(CRect(0, 0, 0, 0));
  return TRUE;
}

// The column owns the picker from here on. Setting the same pointer again must not delete it, and
// a refused null leaves the old picker in place.
BOOL CLombReportCol::SetPicker(CLombPicker* pPicker, BOOL bAllowEmpty) {
  if (pPicker == nullptr && !bAllowEmpty) return FALSE;
  if (pPicker != m_pPicker) delete m_pPicker;
  m_pPicker = pPicker;
  return TRUE;
}

// Opens an Init body and leaves it open with `options` in scope. The lines up to LOMB_COL_END run
// after the common Init and so override what it set from bEditable and bAutoSize.
#define LOMB_COL_INIT(cls)                                                                                          \
  BOOL cls::Init(int nItemIndex, const CString& strCaption, int nWidth, int nReserved, int nIconId, BOOL bSortable, \
                 int nAlignment, BOOL bEditable, BOOL bVisible, BOOL bAutoSize) {                                    \
    if (!CLombReportCol::Init(nItemIndex, strCaption, nWidth, nReserved, nIconId, bSortable, nAlignment, bEditable,  \
                              bVisible, bAutoSize))                                                                  \
      return FALSE;                                                                                                  \
    CXTPReportRecordItemEditOptions* options = GetEditOptions();
#define LOMB_COL_END \
  return TRUE;       \
  }

LOMB_COL_INIT(CLombRepColCheck)
options->m_bAllowEdit = FALSE;
SetAutoSize(FALSE);
LOMB_COL_END

LOMB_COL_INIT(CLombRepColOT)
options->m_bAllowEdit = FALSE;
options->m_bConstraintEdit = TRUE;
options->AddComboButton();
LOMB_COL_END

LOMB_COL_INIT(CLombRepColBS)
options->AddConstraint(TradeString(kStrBuy), 'B');
options->AddConstraint(TradeString(kStrSell), 'S');
options->m_bConstraintEdit = TRUE;
options->m_bAllowEdit = FALSE;
SetAutoSize(FALSE);
LOMB_COL_END

LOMB_COL_INIT(CLombRepColVol)
options->m_bConstraintEdit = FALSE;
options->AddComboButton();
SetAutoSize(FALSE);
LOMB_COL_END

LOMB_COL_INIT(CLombRepColPrice)
m_nPriceKindMode = 1;
// Mode 1 fills the full list, so the column has its choices before any view asks for a mode.
SetPriceKinds(1);
options->m_bConstraintEdit = FALSE;
options->AddComboButton();
SetAutoSize(FALSE);
LOMB_COL_END

LOMB_COL_INIT(CLombRepColPriceMK)
options->m_bConstraintEdit = FALSE;
options->AddComboButton();
SetAutoSize(FALSE);
LOMB_COL_END

BOOL CLombRepColPrice::SetPriceKinds(int nMode) {
  CXTPReportRecordItemEditOptions* options = GetEditOptions();
  // Without this, a second call would add the choices again.
  options->GetConstraints()->RemoveAll();
  m_nPriceKindMode = nMode;
  if (nMode == 0) {
    options->AddConstraint(TradeString(kStrPriceMarket), 4);
    return TRUE;
  }
  CDealMgr* deal = DealMgr();
  // A missing deal manager counts as not simulated. Mode 1 then lists the values 0, 4, 1, 2, 3; in
  // simulation 4 is left out.
  const BOOL sim = deal != nullptr && deal->IsTradeSimType(0);
  options->AddConstraint(TradeString(kStrPriceKindLimit), 0);
  if (!sim) options->AddConstraint(TradeString(kStrPriceKindMarket), 4);
  options->AddConstraint(TradeString(kStrPriceKindRef), 1);
  options->AddConstraint(TradeString(kStrPriceKindUp), 2);
  options->AddConstraint(TradeString(kStrPriceKindDown), 3);
  return TRUE;
}

// Switching off empties the list but keeps the mode, so switching on again brings back the same
// choices.
BOOL CLombRepColPrice::EnablePriceKinds(BOOL bOn) {
  if (bOn) return SetPriceKinds(m_nPriceKindMode);
  GetEditOptions()->GetConstraints()->RemoveAll();
  return TRUE;
}

BOOL BuildReportColumns(CXTPReportControl* pControl, const ReportColumnDef* pRows, int nCount) {
  if (pControl == nullptr || pRows == nullptr || !::IsWindow(pControl->GetSafeHwnd())) return FALSE;
  pControl->ResetContent(FALSE);
  pControl->GetColumns()->Clear();
  if (nCount < 1) return TRUE;
  for (int i = 0; i < nCount; ++i) {
    const ReportColumnDef& row = pRows[i];
    if (row.pClass == nullptr) return FALSE;
    CObject* obj = row.pClass->CreateObject();
    auto* col = dynamic_cast<CLombReportCol*>(obj);
    if (col == nullptr) {
      // CreateObject may have made an object of another class, which no grid owns yet.
      delete obj;
      return FALSE;
    }
    col->Init(row.nItemIndex, TradeString(row.nCaptionId), row.nWidth, 0, row.nIconId, row.bSortable, row.nAlignment,
              row.bEditable, row.bVisible, row.bAutoSize);
    pControl->AddColumn(col);
  }
  return TRUE;
}
