/*
 * Edits the filters for the signal pane's alerts: price and volume floors, exchanges and a watch
 * list. ResetControls loads the controls from the sheet's working copy, and Commit writes
 * exchanges and watch list back after its checks. The floors take another path: EditFilter copies
 * them into a CSignalFilterDlg and, on OK, straight back into the working copy. m_nFlagEntry,
 * filled together with the exchange list, ties list positions to the per-exchange flags for both
 * loading and saving.
 */
#include <cstring>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/layout/settings/sheets/ModeSheetKit.h"
#include "miratholm/layout/settings/sheets/signal/CSignalModePropertySheet.h"
#include "platform/mfc/afxwin.h"

void RegisterSignalTemplates();

namespace {
enum : int {
  kPriceEdit = 1101, kVolumeEdit = 1102, kPickList = 1103, kListName = 1121, kPrice = 1181, kVolume = 1182,
  kExch = 1183, kList = 1184, kExchList = 1202,
};
constexpr UINT kNoPriceRow = 43527, kNoVolumeRow = 43528, kNoExchange = 43512;

CGoxSymbolListMgr* Lists() { return g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr; }

// One runner is shared by all exchange pages. Being a function-local static, it is built on first
// use, so a call during static initialization elsewhere still finds it ready.
CSignalExchangePage::FilterRunner& Runner() {
  static CSignalExchangePage::FilterRunner runner;
  return runner;
}
}  // namespace

// ---- filter dialogs ----

BEGIN_MESSAGE_MAP(CSignalFilterDlg, CDialog)
  ON_CONTROL_RANGE(BN_CLICKED, 1181, 1186, OnCheck)
END_MESSAGE_MAP()

CSignalFilterDlg::CSignalFilterDlg(bool price, int mask)
    : CDialog(price ? IDD_SIGNAL_PRICE_FILTER : IDD_SIGNAL_VOLUME_FILTER), m_bPrice(price), m_nMask(mask) {
  RegisterSignalTemplates();
}

// Maps a row to its market's bit. With mask 5 (bits 4 and 1) rows 0 to 3 and row 5 are usable,
// while row 4, which needs bit 2, is greyed.
bool CSignalFilterDlg::RowOffered(int row) const {
  const int bit = row < 4 ? 4 : row == 4 ? 2 : 1;
  return (m_nMask & bit) != 0;
}

void CSignalFilterDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  const int max = m_bPrice ? 999999 : 100000, dp = m_bPrice ? 2 : 0;
  for (int i = 0; i < CSignalModeData::kRows; ++i) {
    DDX_Control(pDX, 1141 + i, m_labels[i]);
    DDX_Control(pDX, 1181 + i, m_checks[i]);
    DDX_Check(pDX, 1181 + i, m_nFlag[i]);
    DDX_SpinBox(pDX, 1121 + i, Spin(i), 1, max, dp, m_nValue[i]);
  }
  // Loading stops here. A switched-off row is stored as 0, below the minimum of 1, so range checks
  // belong to the saving pass and there only to checked rows.
  if (!pDX->m_bSaveAndValidate) return;
  for (int i = 0; i < CSignalModeData::kRows; ++i) {
    if (m_checks[i].GetCheck() == BST_CHECKED) {
      DDV_MinMaxSpinBox(pDX, 1121 + i, Spin(i), 1, max, dp, m_nValue[i]);
    } else {
      m_nValue[i] = 0;
    }
  }
}

BOOL CSignalFilterDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // A row outside the mask is greyed but not cleared: its check mark still comes from the data
  // exchange, so OK hands its flag back unchanged.
  for (int i = 0; i < CSignalModeData::kRows; ++i) {
    const bool offered = RowOffered(i);
    m_labels[i].EnableWindow(offered);
    m_checks[i].EnableWindow(offered);
    Spin(i).EnableWindow(offered && m_nFlag[i]);
    if (offered) {
      m_checks[i].SetCheck(m_nFlag[i] ? BST_CHECKED : BST_UNCHECKED);
      Spin(i).SetValue(m_nValue[i]);
    }
  }
  return TRUE;
}

void CSignalFilterDlg::OnCheck(UINT id) {
  const int row = static_cast<int>(id) - 1181;
  if (row >= 0 && row < CSignalModeData::kRows) Spin(row).EnableWindow(m_checks[row].GetCheck() == BST_CHECKED);
}

// ---- exchange page ----

void CSignalExchangePage::SetFilterRunner(FilterRunner runner) { Runner() = std::move(runner); }

BEGIN_MESSAGE_MAP(CSignalExchangePage, CModePropertyPage)
  ON_BN_CLICKED(1181, OnPriceCheck)
  ON_BN_CLICKED(1182, OnVolumeCheck)
  ON_BN_CLICKED(1183, OnExchCheck)
  ON_BN_CLICKED(1101, OnPrice)
  ON_BN_CLICKED(1102, OnVolume)
  ON_BN_CLICKED(1103, OnPickList)
  ON_CLBN_CHKCHANGE(1202, OnExchChange)
END_MESSAGE_MAP()

CSignalExchangePage::CSignalExchangePage() : CModePropertyPage(IDD_SIGNAL_EXCHANGE_PAGE) { RegisterSignalTemplates(); }

// Null when there is no working copy or it is of another type. Callers then do nothing, and Commit
// returns TRUE so that the page does not block the sheet.
CSignalModeData* CSignalExchangePage::Data() const { return dynamic_cast<CSignalModeData*>(GetWorkingCopy()); }

void CSignalExchangePage::DoDataExchange(CDataExchange* pDX) {
  CModePropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, kPrice, m_chkPrice);
  DDX_Control(pDX, kPriceEdit, m_btnPrice);
  DDX_Control(pDX, kVolume, m_chkVolume);
  DDX_Control(pDX, kVolumeEdit, m_btnVolume);
  DDX_Control(pDX, kExch, m_chkExch);
  DDX_Control(pDX, kExchList, m_lbExch);
  DDX_Control(pDX, kList, m_chkList);
  DDX_Control(pDX, kListName, m_edList);
  DDX_Control(pDX, kPickList, m_btnList);
}

BOOL CSignalExchangePage::OnInitDialog() {
  CModePropertyPage::OnInitDialog();
  ResetControls();
  return TRUE;
}

// A chosen list is the watch list the alerts are filtered by, from the commit on.
void CSignalExchangePage::OnPickList() {
  // The choice goes into the page's own m_listID, and the settings see it only at Commit. A false
  // return leaves the name and the check box as they were.
  if (!PickSymbolListInto(this, m_listID, 0, FALSE, TRUE)) return;
  ShowListName();
  m_chkList.SetCheck(BST_CHECKED);
}

// Looks the name up by list type: 1 and 6 as symbol lists, 2 as a group, 0 through the default
// list's index, and others from the list's text form without its first two characters. If the list
// manager is absent or finds nothing, ShownListName is handed an empty name and the list itself.
CString SignalWatchListName(const CListID& list) {
  CGoxSymbolListMgr* lists = Lists();
  CString name;
  const int type = list.GetType();
  if (type == 1 || type == 6) {
    if (lists) lists->GetGoxSymbolListName(list.GetID(), name, type);
  } else if (type == 2) {
    if (lists) lists->GetGroupName(1, list.GetID(), name, 1);
  } else if (type != 0) {
    name = list.ToString().Mid(2);
  } else if (lists) {
    const int index = lists->GetDefaultListIdx();
    GoxSymbolListInfo info{};
    if (index >= 0 && lists->GetGoxSymbolListInfo(index, &info, 1)) lists->GetGoxSymbolListName(info.szID, name, 1);
  }
  return ShownListName(name, list);
}

void CSignalExchangePage::ShowListName() { m_edList.SetWindowText(SignalWatchListName(m_listID)); }

// Collects one bit per market found among the catalogue's groups: groups of markets 1 and 8 give 1
// | 4 = 5. Other markets add nothing, and without a catalogue the mask is 0, which greys every row
// of the filter dialogs.
int SignalMarketMask() {
  int mask = 0;
  if (IAlertCatalogue* catalogue = GetAlertCatalogue()) {
    for (const CAlertGroup& g : catalogue->GetAlertGroups(12)) {
      const int market = AlertGroupMarket(g.name);
      mask |= market == 1 ? 1 : market == 7 ? 2 : market == 8 ? 4 : 0;
    }
  }
  return mask;
}

void FillSignalExchanges(CCheckListBox& box, int (&flagEntry)[6], CSignalModeData& d) {
  box.ResetContent();
  // Entries the service does not offer must stay at -1, because Commit takes that to mean a flag
  // of 0.
  for (int& e : flagEntry) e = -1;
  // The stock key's exchange table: the quote service's exchanges, read once and shared.
  const HalpExchInfo* exchanges = nullptr;
  const int exchangeCount = CStockKey::GetExchInfo(&exchanges);
  if (exchanges != nullptr) {
    for (int i = 0; i < exchangeCount; ++i) {
      if (exchanges[i].nAvailable == 0) continue;  // not offered by the service
      const int kind = exchanges[i].nExchID;
      // The length is bounded by the array size, so a name that fills the array without a
      // terminating zero is still read within it.
      const CString name(exchanges[i].szName, static_cast<int>(strnlen(exchanges[i].szName, sizeof(exchanges[i].szName))));
      auto add = [&](const CString& text, int flag) {
        const int at = box.AddString(text);
        // Both entries of exchange 1, and both of 7, carry the same item data; only flagEntry
        // tells them apart.
        box.SetItemData(at, static_cast<DWORD_PTR>(kind));
        if (flag >= 0) flagEntry[flag] = at;
      };
      if (kind == 1) {
        add(SheetString(43200), 0);
        add(SheetString(43201), 1);
      } else if (kind == 7) {
        add(SheetString(43202), 2);
        add(SheetString(43203), 3);
      } else {
        add(name, kind == 8 ? 4 : kind == 9 ? 5 : -1);
      }
    }
  }
  // This order must match the flag indexes given to add above and the pointer array in Commit.
  const int flags[6] = {d.m_nTSE, d.m_nOTC, d.m_nHKStock, d.m_nHKFutOpt, d.m_nShanghai, d.m_nShenzhen};
  const CUIntArray& ids = d.GetExchIDs();
  for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
    for (int k = 0; k < box.GetCount(); ++k) {
      if (box.GetItemData(k) != ids[i]) continue;
      int flag = -1;
      for (int f = 0; f < 6; ++f) {
        if (flagEntry[f] == k) flag = f;
      }
      // The stored id alone cannot choose between paired entries, so the flag decides: id 1 with
      // m_nTSE 1 and m_nOTC 0 matches both entries but checks only the first. An entry without a
      // flag is checked by its id alone.
      if (flag < 0 || flags[flag]) box.SetCheck(k, 1);
    }
  }
}

void CSignalExchangePage::ResetControls() {
  CSignalModeData* d = Data();
  if (!d) return;
  m_nMask = SignalMarketMask();
  bool any = false;
  for (int r = 0; r < CSignalModeData::kRows; ++r) any = any || d->GetFilterByAvgVol(r) != 0;
  m_chkVolume.SetCheck(any ? BST_CHECKED : BST_UNCHECKED);
  m_nVolumeState = any ? 1 : 0;
  any = false;
  for (int r = 0; r < CSignalModeData::kRows; ++r) any = any || d->GetFilterByPrice(r) != 0;
  m_chkPrice.SetCheck(any ? BST_CHECKED : BST_UNCHECKED);
  m_nPriceState = any ? 1 : 0;
  FillSignalExchanges(m_lbExch, m_nFlagEntry, *d);
  m_chkExch.SetCheck(d->m_nFilterByExch ? BST_CHECKED : BST_UNCHECKED);
  m_chkList.SetCheck(d->m_nSymbolList ? BST_CHECKED : BST_UNCHECKED);
  const CListID* list = d->GetListID(TRUE);
  // The page works on a copy of the list id, so picking another list does not touch the settings
  // before Commit.
  m_listID.SetData(list->GetType(), list->GetID(), FALSE);
  ShowListName();
}

void CSignalExchangePage::OnPriceCheck() {
  CSignalModeData* d = Data();
  if (!d || ButtonChecked(m_chkPrice)) return;
  for (int r = 0; r < CSignalModeData::kRows; ++r) d->SetFilterByPrice(0, r);
}

void CSignalExchangePage::OnVolumeCheck() {
  CSignalModeData* d = Data();
  if (!d || ButtonChecked(m_chkVolume)) return;
  for (int r = 0; r < CSignalModeData::kRows; ++r) d->SetFilterByAvgVol(0, r);
}

// Keeps box and list in step from one side: switching the filter off clears the marks.
// OnExchChange does the reverse, so clearing the last mark also switches the filter off.
void CSignalExchangePage::OnExchCheck() {
  if (ButtonChecked(m_chkExch)) return;
  for (int i = 0; i < m_lbExch.GetCount(); ++i) m_lbExch.SetCheck(i, 0);
}

void CSignalExchangePage::OnExchChange() {
  bool any = false;
  for (int i = 0; i < m_lbExch.GetCount(); ++i) any = any || m_lbExch.GetCheck(i) != 0;
  m_chkExch.SetCheck(any ? BST_CHECKED : BST_UNCHECKED);
}

void CSignalExchangePage::EditFilter(bool price) {
  CSignalModeData* d = Data();
  if (!d) return;
  CSignalFilterDlg dlg(price, m_nMask);
  for (int r = 0; r < CSignalModeData::kRows; ++r) {
    dlg.m_nFlag[r] = (price ? d->GetFilterByPrice(r) : d->GetFilterByAvgVol(r)) != 0 ? 1 : 0;
    dlg.m_nValue[r] = price ? d->GetPrice(r) : d->GetAvgVol(r);
  }
  // Anything but IDOK leaves the working copy untouched, since the dialog was given copies of the
  // flags and values.
  if ((Runner() ? Runner()(dlg) : dlg.DoModal()) != IDOK) return;
  bool any = false;
  for (int r = 0; r < CSignalModeData::kRows; ++r) {
    if (price) {
      d->SetFilterByPrice(dlg.m_nFlag[r], r);
      d->SetPrice(dlg.m_nValue[r], r);
    } else {
      d->SetFilterByAvgVol(dlg.m_nFlag[r], r);
      d->SetAvgVol(dlg.m_nValue[r], r);
    }
    any = any || dlg.m_nFlag[r] != 0;
  }
  (price ? m_nPriceState : m_nVolumeState) = any ? 1 : 0;
  (price ? m_chkPrice : m_chkVolume).SetCheck(any ? BST_CHECKED : BST_UNCHECKED);
}

// Every refusal comes before the first write here, so a refused commit leaves the exchange and
// watch-list settings as they were. The floors are not written, as EditFilter has already stored
// them.
BOOL CSignalExchangePage::Commit() {
  CSignalModeData* d = Data();
  if (!d) return TRUE;
  if (m_nPriceState == 0 && ButtonChecked(m_chkPrice)) {
    TellSheetUser(this, kNoPriceRow);
    return FALSE;
  }
  if (m_nVolumeState == 0 && ButtonChecked(m_chkVolume)) {
    TellSheetUser(this, kNoVolumeRow);
    return FALSE;
  }
  bool anyExch = false;
  for (int i = 0; i < m_lbExch.GetCount(); ++i) anyExch = anyExch || m_lbExch.GetCheck(i) != 0;
  if (ButtonChecked(m_chkExch) && !anyExch) {
    TellSheetUser(this, kNoExchange);
    return FALSE;
  }
  if (!UpdateData(TRUE)) return FALSE;
  d->m_nFilterByExch = ButtonChecked(m_chkExch) ? 1 : 0;
  CUIntArray ids;
  for (int i = 0; i < m_lbExch.GetCount(); ++i) {
    // Paired entries add their shared number once each, so marking both entries of exchange 1 adds
    // 1 twice; the flags below record which of them is meant.
    if (m_lbExch.GetCheck(i)) ids.Add(static_cast<UINT>(m_lbExch.GetItemData(i)));
  }
  d->SetExchIDs(ids);
  int* flags[6] = {&d->m_nTSE, &d->m_nOTC, &d->m_nHKStock, &d->m_nHKFutOpt, &d->m_nShanghai, &d->m_nShenzhen};
  for (int f = 0; f < 6; ++f) *flags[f] = m_nFlagEntry[f] >= 0 && m_lbExch.GetCheck(m_nFlagEntry[f]) ? 1 : 0;
  d->m_nSymbolList = ButtonChecked(m_chkList) ? 1 : 0;
  d->GetListID(TRUE)->SetData(m_listID.GetType(), m_listID.GetID(), TRUE);
  return TRUE;
}
