/*
 * Builds a property sheet whose pages edit one set of trade settings, the sheet's m_pSetting,
 * which they reach through their parent window. A page loads its controls in OnInitDialog and
 * writes back in OnApply; returning FALSE from OnApply keeps the sheet open. The market pages hold
 * their edits in maps keyed by market type until then, while the split and sync check boxes write
 * through on the click. The dialog templates are made in code, so each page and dialog constructor
 * registers them before a window can be created. A summary dialog can ask for a final OK, with
 * text read from the same settings.
 */
#include "miratholm/trade/pane/CTradeSettingDlg.h"

#include <algorithm>
#include <cstdlib>

#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/goxTrade/CBrokerServiceInfo.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/CServiceInfo.h"
#include "miratholm/trade/grid/TradeColors.h"
#include "miratholm/trade/view/CViewTitleBase.h"
#include "platform/mfc/CComboBox.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"

namespace {

enum : UINT {
  kIdKeyFirst = 1115,  // 1115-1119: Alt+K, T, Q, S, C
  kIdStatic1 = 1141, kIdStatic2 = 1142,
  kStrAfterHeader = 63060, kStrAfterStock = 63061, kStrAfterFut = 63062, kStrAfterHK = 63063,
  kStrClearPrice = 63064, kStrClearQty = 63065, kStrClearOffset = 63066, kStrClearShares = 63067, kStrClearSymbol = 63068,
  kStrKeepPrice = 63070, kStrKeepQty = 63071, kStrKeepOffset = 63072, kStrKeepShares = 63073, kStrKeepSymbol = 63074,
  kStrQtyCaption = 63080, kStrSharesCaption = 63081,
  kStrBadSplitVol = 63111, kStrBadSplitOddVol = 63112,
  // kStrToBarFirst and kStrRTBSFirst are bases to which BuildChangeSummary adds a value from 0 to
  // 2. Strings 63201 to 63203 and 63221 to 63223 must therefore stay consecutive and in the order
  // of the modes.
  kStrToBarHeader = 63200, kStrToBarFirst = 63201,
  kStrSyncHeader = 63210, kStrSyncOn = 63211, kStrSyncOff = 63212,
  kStrPriceHeader = 63220, kStrRTBSFirst = 63221,
};

// Added on its own, this string serves as a spacer line in the summary: its blanks have a text
// height, so the dialog reserves room for the line.
constexpr char kIndent[] = "   ";

CString Text(UINT id) {
  CString s;
  s.LoadString(id);
  return s;
}

CString Indented(UINT id) { return CString(kIndent) + Text(id); }

// The markets of the active trade service; before any account of it is logged in, every
// market, so the settings can be made beforehand rather than facing empty lists.
DWORD ServiceMarkets() {
  CDealMgr* deal = DealMgr();
  const DWORD bits = deal != nullptr ? deal->GetSupportTrade(deal->GetActServiceTSID()) : 0;
  // The fallback makes 0x17. The bar page's row of type 3 hangs on bit 0x08, so it is listed just
  // when the service itself reports that bit.
  return bits != 0 ? bits : 0x01 | 0x02 | 0x04 | 0x10;
}

// One candidate row of a market list: it is shown when its bit is among the supported markets. The
// type, not the row's position, is the key into the settings and the page maps, so rows can be
// moved freely. Two rows may share a bit, as types 1 and 6 share 0x02.
struct MarketRowDef {
  int type;  // -1: never listed
  DWORD bit;
  UINT label;
};
const MarketRowDef kPriceRows[] = {{0, 0x01, 62658}, {1, 0x02, 62652}, {6, 0x02, 62653}, {2, 0x04, 62654},
                                   {-1, 0x08, 62655}, {-1, 0x20, 62657}, {4, 0x10, 62656}};
const MarketRowDef kBarRows[] = {{0, 0x01, 62651}, {1, 0x02, 62652}, {6, 0x02, 62653}, {2, 0x04, 62654}, {3, 0x08, 62655}};
const MarketRowDef kAfterRows[] = {{0, 0x01, 62658}, {1, 0x02, 62659}, {4, 0x10, 62656}};
// The summary's market rows (type, bit, row string).
const MarketRowDef kSummaryRows[] = {{0, 0x01, 63230}, {1, 0x02, 63231}, {6, 0x02, 63232}, {2, 0x04, 63233},
                                     {-1, 0x08, 0}, {-1, 0x20, 0}, {4, 0x10, 63235}};

// The after-order bits and their boxes 1181-1186.
constexpr int kAfterBits[6] = {0x02, 0x100, 0x400, 0x200, 0x08, 0x80};

// Keeps the table's order and drops rows of type -1 or without a matching bit. With bits 0x03,
// kPriceRows gives types 0, 1 and 6, since 0x02 brings in two rows.
template <size_t N>
std::vector<TradeMarketRow> RowsOf(const MarketRowDef (&defs)[N], DWORD bits) {
  std::vector<TradeMarketRow> rows;
  for (const MarketRowDef& d : defs)
    if (d.type >= 0 && (bits & d.bit) != 0) rows.emplace_back(d.type, d.label);
  return rows;
}

// Stores the market type as item data, so ComboMarket reads the type from the selected item
// whatever position it got. Selecting row 0 in code sends no CBN_SELCHANGE, so the caller must
// show that market itself.
void FillCombo(CWnd* page, UINT id, const std::vector<TradeMarketRow>& rows) {
  auto* combo = static_cast<CComboBox*>(page->GetDlgItem(static_cast<int>(id)));
  if (combo == nullptr) return;
  combo->ResetContent();
  for (const TradeMarketRow& r : rows) {
    const int at = combo->AddString(Text(r.second));
    if (at >= 0) combo->SetItemData(at, static_cast<DWORD_PTR>(r.first));
  }
  if (combo->GetCount() > 0) combo->SetCurSel(0);
}

// Returns -1 when the combo is missing or has no selection, as with an empty market list. No page
// map holds the key -1, so lookups with it fail and the callers leave the settings alone.
int ComboMarket(const CWnd* page, UINT id) {
  const auto* combo = static_cast<const CComboBox*>(page->GetDlgItem(static_cast<int>(id)));
  if (combo == nullptr || combo->GetCurSel() < 0) return -1;
  return static_cast<int>(combo->GetItemData(combo->GetCurSel()));
}

BOOL Checked(const CWnd* dlg, UINT id) { return dlg->IsDlgButtonChecked(static_cast<int>(id)) == BST_CHECKED; }
void Check(CWnd* dlg, UINT id, BOOL on) { dlg->CheckDlgButton(static_cast<int>(id), on ? BST_CHECKED : BST_UNCHECKED); }
// A control that is missing counts as disabled, so the mode pages do not pick a radio that the
// template lacks.
BOOL Enabled(const CWnd* dlg, UINT id) {
  const CWnd* w = dlg->GetDlgItem(static_cast<int>(id));
  return w != nullptr && w->IsWindowEnabled();
}
void ShowEnable(CWnd* dlg, UINT id, BOOL on) {
  if (CWnd* w = dlg->GetDlgItem(static_cast<int>(id))) {
    w->EnableWindow(on);
    w->ShowWindow(on ? SW_SHOW : SW_HIDE);
  }
}

// "12", "-3": the leading integer of a text (an optional sign, then digits; 0 without digits),
// and whether the whole text was that integer.
int LeadingInt(const CString& text, BOOL* pWhole) {
  const CString t = CString(text).Trim();
  int i = 0;
  if (i < t.GetLength() && (t[i] == '-' || t[i] == '+')) ++i;
  // At most nine digits are taken, which keeps the value within an int. "12a" gives 12 and not
  // whole; "1234567890" gives 123456789 and not whole, because the tenth digit is left over; "-"
  // gives 0 and not whole.
  const int digitsFrom = i;
  while (i < t.GetLength() && t[i] >= '0' && t[i] <= '9' && i - digitsFrom < 9) ++i;
  if (pWhole != nullptr) *pWhole = i > digitsFrom && i == t.GetLength();
  return i > digitsFrom ? std::atoi(t.Left(i)) : 0;
}

// Called by each constructor, but does its work once per process. The templates must be registered
// before a dialog or page window is created, as they are looked up by number at that point.
void RegisterTemplates() {
  static bool done = false;
  if (done) return;
  done = true;
  const DWORD page = WS_CHILD | WS_CAPTION | DS_MODALFRAME;
  const DWORD combo = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
  // The three radios get consecutive ids from kIdRadio1, and the page code uses the offset 0 to 2
  // as the stored value. The order of the labels is thus part of the settings' meaning.
  auto marketPage = [&](UINT id, const char* caption, const char* question, const char* const labels[3], const char* box) {
    DialogTemplate t(0, 0, 260, 150, ACP(caption), page);
    t.Font(9, "MS Shell Dlg")
        .LText(-1, ACP("市場"), 7, 9, 40, 10)
        .ComboBox(CTradeMarketTab::kIdCombo, 50, 7, 120, 80, combo)
        .GroupBox(-1, ACP(question), 7, 28, 246, 70)
        .RadioButton(CTradeMarketTab::kIdRadio1, ACP(labels[0]), 17, 42, 220, 10)
        .RadioButton(CTradeMarketTab::kIdRadio1 + 1, ACP(labels[1]), 17, 58, 220, 10)
        .RadioButton(CTradeMarketTab::kIdRadio1 + 2, ACP(labels[2]), 17, 74, 220, 10)
        .CheckBox(CTradeMarketTab::kIdBox, ACP(box), 7, 106, 246, 10);
    DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(id), t);
  };
  const char* const rtbs[3] = {"帶入成交價", "買進帶賣價、賣出帶買價", "不帶入價格"};
  marketPage(25165, "委託價格", "點選報價時帶入的委託價格", rtbs, "點選商品時帶入下單匣");
  const char* const barPrice[3] = {"限價", "市價", "範圍市價"};
  marketPage(25166, "下單匣價格", "下單匣預設的價格別", barPrice, "下單匣顯示即時價格");
  // The ids 1161 to 1163 stand for modes 0 to 2; ModeClicked and both mode pages compute one from
  // the other.
  auto modePage = [&](UINT id, const char* caption, const char* question, const char* const labels[3]) {
    DialogTemplate t(0, 0, 260, 150, ACP(caption), page);
    t.Font(9, "MS Shell Dlg")
        .GroupBox(-1, ACP(question), 7, 7, 246, 70)
        .RadioButton(1161, ACP(labels[0]), 17, 21, 220, 10)
        .RadioButton(1162, ACP(labels[1]), 17, 37, 220, 10)
        .RadioButton(1163, ACP(labels[2]), 17, 53, 220, 10);
    DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(id), t);
  };
  const char* const toBar[3] = {"帶入停駐的下單匣", "開啟下單視窗", "交由主視窗處理"};
  modePage(25167, "下單方式", "點選報價或商品後的委託", toBar);
  modePage(25163, "報價下單", "報價表雙擊價格後的委託", toBar);

  DialogTemplate after(0, 0, 260, 150, ACP("下單後動作"), page);
  // The six boxes must stay in the order of kAfterBits, since box kIdBox1 + i shows and sets bit i
  // of that table.
  after.Font(9, "MS Shell Dlg")
      .LText(-1, ACP("市場"), 7, 9, 40, 10)
      .ComboBox(CTradeAfterSettingTab::kIdCombo, 50, 7, 120, 80, combo)
      .CheckBox(CTradeAfterSettingTab::kIdBox1, ACP("下單後清除價格"), 7, 28, 246, 10)
      .CheckBox(CTradeAfterSettingTab::kIdBox1 + 1, ACP("下單後清除數量"), 7, 42, 246, 10)
      .CheckBox(CTradeAfterSettingTab::kIdBox1 + 2, ACP("下單後清除開平倉"), 7, 56, 246, 10)
      .CheckBox(CTradeAfterSettingTab::kIdBox1 + 3, ACP("下單後清除商品"), 7, 70, 246, 10)
      .CheckBox(CTradeAfterSettingTab::kIdBox1 + 4, ACP("下單後清除買賣別"), 7, 84, 246, 10)
      .CheckBox(CTradeAfterSettingTab::kIdBox1 + 5, ACP("下單後游標回到商品欄"), 7, 98, 246, 10)
      .LText(CTradeAfterSettingTab::kIdNote, ACP("各市場分別設定。"), 7, 118, 246, 20);
  DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(CTradeAfterSettingTab::IDD), after);

  DialogTemplate split(0, 0, 260, 150, ACP("拆單"), page);
  split.Font(9, "MS Shell Dlg")
      .CheckBox(CTradeAftDefSettingTab::kIdSplit, ACP("整股委託超過"), 7, 9, 80, 10)
      .EditText(CTradeAftDefSettingTab::kIdVol, 90, 7, 36, 13, ES_AUTOHSCROLL)
      .LText(kIdStatic1, ACP("張時拆成多筆 (1 至 499 張)"), 130, 9, 124, 10)
      .CheckBox(CTradeAftDefSettingTab::kIdSplitOdd, ACP("零股委託超過"), 7, 29, 80, 10)
      .EditText(CTradeAftDefSettingTab::kIdOddVol, 90, 27, 36, 13, ES_AUTOHSCROLL)
      .LText(kIdStatic2, ACP("股時拆成多筆 (0 至 1000 股)"), 130, 29, 124, 10);
  DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(CTradeAftDefSettingTab::IDD), split);

  DialogTemplate sync(0, 0, 260, 150, ACP("商品同步"), page);
  sync.Font(9, "MS Shell Dlg")
      .CheckBox(CTradeBarSyncSettingTab::kIdBox, ACP("選取商品時帶入下單匣"), 7, 9, 246, 10)
      .LText(-1, ACP("下單匣預設數量"), 7, 29, 80, 10)
      .EditText(CTradeBarSyncSettingTab::kIdQty, 90, 27, 40, 13, ES_AUTOHSCROLL | ES_NUMBER);
  DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(CTradeBarSyncSettingTab::IDD), sync);

  DialogTemplate msg(0, 0, 220, 120, ACP("交易設定變更"), WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
  msg.Font(9, "MS Shell Dlg")
      .LText(CTradeSettingMsgDlg::kIdLeft, "", 4, 4, 100, 80)
      .LText(CTradeSettingMsgDlg::kIdRight, "", 108, 4, 100, 80)
      .DefPushButton(IDOK, ACP("確定"), 50, 96, 50, 14)
      .PushButton(IDCANCEL, ACP("取消"), 110, 96, 50, 14);
  DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(CTradeSettingMsgDlg::IDD), msg);
}

// NULL when the page has no parent or sits in a window other than CTradeSettingDlg. Through it
// GetWorkingSettings gives NULL too, which is why the pages test the settings pointer before use.
CTradeSettingDlg* SheetOf(CWnd* page) {
  return page != nullptr ? dynamic_cast<CTradeSettingDlg*>(page->GetParent()) : nullptr;
}

void ReportInitialized(CWnd* page, int bit) {
  if (CTradeSettingDlg* sheet = SheetOf(page)) sheet->OnPageInitialized(bit);
}

}  // namespace

// All pages of one sheet share this object, so a page's OnApply must write just the fields it
// edits.
CTradePriceSetting* GetWorkingSettings(CWnd* pPage) {
  CTradeSettingDlg* sheet = SheetOf(pPage);
  return sheet != nullptr ? sheet->m_pSetting : nullptr;
}

// ---- The page base ----

BEGIN_MESSAGE_MAP(CTradeSettingTabBase, CPropertyPage)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

BOOL CTradeSettingTabBase::OnInitDialog() {
  const BOOL result = CPropertyPage::OnInitDialog();
  // Set after the base call and cleared again in OnDestroy, so the flag is TRUE while the page's
  // window exists and its controls can be reached.
  m_bInitialized = TRUE;
  return result;
}

void CTradeSettingTabBase::OnDestroy() {
  m_bInitialized = FALSE;
  CPropertyPage::OnDestroy();
}

// ---- Pages 0 and 1 ----

CTradeMarketTab::CTradeMarketTab(UINT nTemplate, BOOL bBar) : CPropertyPage(nTemplate), m_bBar(bBar) { RegisterTemplates(); }

void CTradeMarketTab::BuildMarketRows() {
  m_rows = m_bBar ? RowsOf(kBarRows, ServiceMarkets()) : RowsOf(kPriceRows, ServiceMarkets());
}

int CTradeMarketTab::SelectedMarket() const { return ComboMarket(this, kIdCombo); }

// Reads the page's own copy, so it reflects clicks that have not been applied. Gives -1 for a
// market that was not loaded.
int CTradeMarketTab::GetValue(int nMarketType) const {
  const auto it = m_values.find(nMarketType);
  if (it == m_values.end()) return -1;
  return m_bBar ? it->second.GetBarPriceType() : it->second.GetRTBSType();
}

BOOL CTradeMarketTab::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  // The order matters: the rows fill the combo and decide which settings are copied, and
  // ShowSelectedMarket needs both the combo's selection and the copies.
  BuildMarketRows();
  FillCombo(this, kIdCombo, m_rows);
  // The entries are copies of the settings. Radio and box clicks change the copies, and the
  // working settings stay as they were until OnApply.
  m_values.clear();
  if (const CTradePriceSetting* s = GetWorkingSettings(this))
    for (const TradeMarketRow& r : m_rows)
      if (const CTPSettingType* t = s->GetTPSettingType(r.first)) m_values[r.first] = *t;
  ShowSelectedMarket();
  if (!m_bBar) {
    // The price-to-order switch has its own page.
    if (const CTradePriceSetting* s = GetWorkingSettings(this)) Check(this, kIdBox, s->GetPriceToOrder());
    ShowEnable(this, kIdBox, FALSE);
  }
  ReportInitialized(this, m_bBar ? 0x02 : 0x01);
  return TRUE;
}

void CTradeMarketTab::ShowSelectedMarket() {
  const auto it = m_values.find(SelectedMarket());
  if (it == m_values.end()) return;
  const int value = m_bBar ? it->second.GetBarPriceType() : it->second.GetRTBSType();
  // Each radio is set by itself, so a stored value outside 0 to 2 leaves all three unchecked
  // instead of keeping the marks of the market shown before.
  for (int i = 0; i < 3; ++i) Check(this, kIdRadio1 + static_cast<UINT>(i), value == i);
  if (m_bBar) {
    ShowEnable(this, kIdBox, TRUE);
    Check(this, kIdBox, it->second.GetShowBarRTPrice());
  }
}

BOOL CTradeMarketTab::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if (id == kIdCombo && HIWORD(wParam) == CBN_SELCHANGE) {
    // Nothing needs saving before the switch, because each click has already gone into the copy of
    // the market it was made for.
    ShowSelectedMarket();
    return TRUE;
  }
  // The iterator is end() when no market is selected or its settings were missing at load. The
  // branches below then swallow the click without storing anything.
  const auto it = m_values.find(SelectedMarket());
  if (id >= kIdRadio1 && id <= kIdRadio1 + 2 && HIWORD(wParam) == BN_CLICKED) {
    if (it != m_values.end()) {
      if (m_bBar) it->second.SetBarPriceType(static_cast<int>(id - kIdRadio1));
      else it->second.SetRTBSType(static_cast<int>(id - kIdRadio1));
    }
    return TRUE;
  }
  if (id == kIdBox && m_bBar && HIWORD(wParam) == BN_CLICKED) {
    if (it != m_values.end()) it->second.SetShowBarRTPrice(Checked(this, kIdBox));
    return TRUE;
  }
  return CPropertyPage::OnCommand(wParam, lParam);
}

// Runs over the rows loaded by OnInitDialog, so markets the page did not list keep their settings.
// A market whose settings or copy is missing is skipped without failing the rest.
BOOL CTradeMarketTab::OnApply() {
  CTradePriceSetting* s = GetWorkingSettings(this);
  if (s == nullptr) return FALSE;
  for (const TradeMarketRow& r : m_rows) {
    CTPSettingType* t = s->GetTPSettingType(r.first);
    const auto it = m_values.find(r.first);
    if (t == nullptr || it == m_values.end()) continue;
    // The price and bar pages each hold a full copy of the same market settings. Assigning the
    // whole copy would put back stale values over what the other page has just applied, so each
    // page writes its own fields alone.
    if (m_bBar) {
      t->SetBarPriceType(it->second.GetBarPriceType());
      t->SetShowBarRTPrice(it->second.GetShowBarRTPrice());
    } else {
      t->SetRTBSType(it->second.GetRTBSType());
    }
  }
  // Odd lots start from the price the board-lot forms do.
  if (!m_bBar)
    if (CTPSettingType* odd = s->GetTPSettingType(5); odd != nullptr && m_values.count(0) != 0)
      odd->SetRTBSType(m_values[0].GetRTBSType());
  return TRUE;
}

// ---- Pages 2 and 6 ----

namespace {

// A radio 1161-1163 clicked: its mode.
BOOL ModeClicked(WPARAM wParam, int* pMode) {
  // Turns ids 1161 to 1163 into modes 0 to 2 and leaves *pMode untouched for any other command, so
  // callers can pass their member directly.
  const UINT id = LOWORD(wParam);
  if (id < 1161 || id > 1163 || HIWORD(wParam) != BN_CLICKED) return FALSE;
  *pMode = static_cast<int>(id - 1161);
  return TRUE;
}

}  // namespace

CTradeToBarSettingTab::CTradeToBarSettingTab() : CPropertyPage(IDD) { RegisterTemplates(); }

BOOL CTradeToBarSettingTab::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  // These two are enabled before the choice below, which tests Enabled and would otherwise pass
  // over a stored mode 1 or 2. Mode 2, for example, checks radio 1163.
  ShowEnable(this, 1162, TRUE);
  ShowEnable(this, 1163, TRUE);
  if (const CTradePriceSetting* s = GetWorkingSettings(this)) m_nMode = s->nToBarMode;
  UINT radio = 0;
  if (m_nMode >= 0 && m_nMode <= 2 && Enabled(this, 1161 + static_cast<UINT>(m_nMode))) radio = 1161 + static_cast<UINT>(m_nMode);
  else radio = Enabled(this, 1161) ? 1161 : 1162;
  Check(this, radio, TRUE);
  ReportInitialized(this, 0x04);
  return TRUE;
}

BOOL CTradeToBarSettingTab::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (ModeClicked(wParam, &m_nMode)) return TRUE;
  return CPropertyPage::OnCommand(wParam, lParam);
}

BOOL CTradeToBarSettingTab::OnApply() {
  CTradePriceSetting* s = GetWorkingSettings(this);
  if (s == nullptr) return FALSE;
  s->nToBarMode = m_nMode;
  return TRUE;
}

CTradeToBarSettingTab2::CTradeToBarSettingTab2() : CTradeSettingTabBase(IDD) { RegisterTemplates(); }

BOOL CTradeToBarSettingTab2::OnInitDialog() {
  CTradeSettingTabBase::OnInitDialog();
  LoadFromSetting();
  ReportInitialized(this, 0x40);
  return TRUE;
}

void CTradeToBarSettingTab2::LoadFromSetting() {
  if (const CTradePriceSetting* s = GetWorkingSettings(this)) m_nMode = s->nToBarMode2;
  // CheckDlgButton does not clear the other radios of a group, so all three are cleared first;
  // otherwise a second load could leave two of them checked.
  for (UINT id = 1161; id <= 1163; ++id) Check(this, id, FALSE);
  // The first radio stands for mode 0 and also catches a stored value outside 0 to 2 or a radio
  // that is disabled.
  UINT radio = 1161;
  if ((m_nMode == 1 || m_nMode == 2) && Enabled(this, 1161 + static_cast<UINT>(m_nMode))) radio = 1161 + static_cast<UINT>(m_nMode);
  Check(this, radio, TRUE);
}

BOOL CTradeToBarSettingTab2::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (ModeClicked(wParam, &m_nMode)) return TRUE;
  return CTradeSettingTabBase::OnCommand(wParam, lParam);
}

BOOL CTradeToBarSettingTab2::OnApply() {
  CTradePriceSetting* s = GetWorkingSettings(this);
  if (s == nullptr) return FALSE;
  s->nToBarMode2 = m_nMode;
  CTradeSettingDlg* sheet = SheetOf(this);
  // The sheet may put up the summary dialog here. Cancelling it makes this return FALSE, which
  // keeps the sheet open.
  return sheet != nullptr ? sheet->OnPageApplied(0x40) : TRUE;
}

// ---- Page 3 ----

CTradeAfterSettingTab::CTradeAfterSettingTab() : CPropertyPage(IDD) { RegisterTemplates(); }

int CTradeAfterSettingTab::SelectedMarket() const { return ComboMarket(this, kIdCombo); }

// A market without a word counts as 0, that is, no after-order action.
int CTradeAfterSettingTab::GetWord(int nMarketType) const {
  const auto it = m_words.find(nMarketType);
  return it != m_words.end() ? it->second : 0;
}

BOOL CTradeAfterSettingTab::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  // The note draws on the page's background in the trade note colour.
  m_note.SubclassDlgItem(kIdNote, this);
  CDealMgr* deal = DealMgr();
  // Unlike the price and bar pages there is no fallback to a preset list: this asks for the
  // accounts' markets, and without a deal manager the combo stays empty.
  m_rows = RowsOf(kAfterRows, deal != nullptr ? deal->GetAccountSupportTrade() : 0);
  FillCombo(this, kIdCombo, m_rows);
  m_words.clear();
  if (const CTradePriceSetting* s = GetWorkingSettings(this)) {
    TradeDefaultSetting defaults;
    const CBrokerServiceInfo* info = deal != nullptr ? GetBrokerServiceInfo(deal->GetActServiceTSID()) : nullptr;
    if (info != nullptr) defaults = info->GetTradeDefaultSetting();
    const int d = defaults.Value[9] & 0xFF;
    // A word that takes the user's trade defaults shows what they say.
    auto derive = [d](int word) {
      // A word without the flag is the user's own choice and passes through unchanged. With the
      // flag, the default bits are mapped to after-order bits: d = 0x05 gives 0x02 | 0x100 =
      // 0x102, which checks the first two boxes. If none of the six bits is set in d, the word
      // stays as stored.
      if ((word & CTradePriceSetting::kAfterFromDefaults) == 0) return word;
      int v = 0;
      if (d & 0x10) v |= 0x80;
      if (d & 0x04) v |= 0x02;
      if (d & 0x01) v |= 0x100;
      if (d & 0x08) v |= 0x08;
      if (d & 0x02) v |= 0x200;
      if (d & 0x20) v |= 0x400;
      return v > 0 ? v : word;
    };
    // All three words are loaded even if the combo lists fewer markets. OnApply writes all three,
    // and one left out here would be stored as 0. It stores the derived words too, whether or not
    // a box was clicked.
    m_words[0] = derive(s->nStockAfter);
    m_words[1] = derive(s->nFutAfter);
    m_words[4] = derive(s->nHKAfter);
  }
  ShowSelectedMarket();
  ReportInitialized(this, 0x08);
  return TRUE;
}

void CTradeAfterSettingTab::ShowSelectedMarket() {
  const int market = SelectedMarket();
  const auto it = m_words.find(market);
  if (it == m_words.end()) return;
  // The fifth box (i = 4, bit 0x08) applies to market 0 alone. For other markets its check mark is
  // left as it was and the box is hidden just below.
  for (int i = 0; i < 6; ++i)
    if (i != 4 || market == 0) Check(this, kIdBox1 + static_cast<UINT>(i), (it->second & kAfterBits[i]) != 0);
  ShowEnable(this, kIdBox1 + 4, market == 0);
  m_note.SetTextColor(GetColor(30));
  m_note.SetBackColor(0);
  ShowEnable(this, kIdNote, TRUE);
  ShowEnable(this, kIdBox1 + 2, TRUE);
}

BOOL CTradeAfterSettingTab::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if (id == kIdCombo && HIWORD(wParam) == CBN_SELCHANGE) {
    // The second box is renamed with the market because type 4 uses the shares wording in place of
    // the quantity wording.
    SetDlgItemText(static_cast<int>(kIdBox1 + 1), Text(SelectedMarket() == 4 ? kStrSharesCaption : kStrQtyCaption));
    ShowSelectedMarket();
    return TRUE;
  }
  if (id >= kIdBox1 && id <= kIdBox1 + 5 && HIWORD(wParam) == BN_CLICKED) {
    const int market = SelectedMarket();
    // A word exists just for markets loaded in OnInitDialog; without this test, an empty selection
    // would create an entry under -1.
    if (m_words.count(market) != 0) {
      // The word is what the boxes show; the stock-only box counts for stocks alone.
      int word = 0;
      for (int i = 0; i < 6; ++i)
        if ((i != 4 || market == 0) && Checked(this, kIdBox1 + static_cast<UINT>(i))) word |= kAfterBits[i];
      // The word is built up from 0, so a click also drops bits that have no visible box, such as
      // 0x08 on a market other than 0. The first and fourth boxes alone give 0x02 | 0x200 = 0x202.
      m_words[market] = word;
    }
    return TRUE;
  }
  return CPropertyPage::OnCommand(wParam, lParam);
}

BOOL CTradeAfterSettingTab::OnApply() {
  if (CTradePriceSetting* s = GetWorkingSettings(this)) {
    s->nStockAfter = GetWord(0);
    s->nFutAfter = GetWord(1);
    s->nHKAfter = GetWord(4);
    GoxMainLog()(GOXLOG_INFO).Write("CTradeAfterSettingTab STOCK=%d", s->nStockAfter);
    GoxMainLog()(GOXLOG_INFO).Write("CTradeAfterSettingTab FUTURE=%d", s->nFutAfter);
    GoxMainLog()(GOXLOG_INFO).Write("CTradeAfterSettingTab HK=%d", s->nHKAfter);
  }
  return TRUE;
}

// ---- Page 4 ----

CTradeAftDefSettingTab::CTradeAftDefSettingTab() : CTradeSettingTabBase(IDD) { RegisterTemplates(); }

BOOL CTradeAftDefSettingTab::OnInitDialog() {
  CTradeSettingTabBase::OnInitDialog();
  LoadFromSetting();
  return TRUE;
}

void CTradeAftDefSettingTab::LoadFromSetting() {
  const CTradePriceSetting* s = GetWorkingSettings(this);
  if (s == nullptr) return;
  CString text;
  // A stored 0 means that no volume was set, and the field then shows 99, or 999 for the odd-lot
  // volume below. The default becomes a stored value when the page is applied.
  text.Format("%d", s->GetSplitVol() != 0 ? s->GetSplitVol() : 99);
  SetDlgItemText(static_cast<int>(kIdVol), text);
  text.Format("%d", s->GetSplitOddVol() != 0 ? s->GetSplitOddVol() : 999);
  SetDlgItemText(static_cast<int>(kIdOddVol), text);
  Check(this, kIdSplit, s->GetSplit());
  Check(this, kIdSplitOdd, s->GetSplitOdd());
}

BOOL CTradeAftDefSettingTab::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if ((id == kIdSplit || id == kIdSplitOdd) && HIWORD(wParam) == BN_CLICKED) {
    // The two switches go straight into the working settings on each click, which is why OnApply
    // handles the volumes alone.
    if (CTradePriceSetting* s = GetWorkingSettings(this)) {
      s->SetSplit(Checked(this, kIdSplit));
      s->SetSplitOdd(Checked(this, kIdSplitOdd));
    }
    return TRUE;
  }
  return CTradeSettingTabBase::OnCommand(wParam, lParam);
}

BOOL CTradeAftDefSettingTab::OnApply() {
  CString text;
  GetDlgItemText(static_cast<int>(kIdVol), text);
  BOOL whole = FALSE;
  const int vol = LeadingInt(text, &whole);
  // This limit holds whether or not the split box is checked: an empty field, "12a", 0 and 500 are
  // all refused, while 1 and 499 pass.
  if (!whole || vol < 1 || vol > 499) {
    CViewTitleBase::ShowViewMessage(this, Text(kStrBadSplitVol), MB_OK);
    return FALSE;
  }
  CString oddText;
  GetDlgItemText(static_cast<int>(kIdOddVol), oddText);
  const int oddVol = LeadingInt(oddText, nullptr);
  // The odd-lot limit is enforced just while its box is checked. LeadingInt gives 0 for an empty
  // text, and 0 is in range, so emptiness needs its own test.
  if (Checked(this, kIdSplitOdd) && (CString(oddText).Trim().IsEmpty() || oddVol < 0 || oddVol > 1000)) {
    CViewTitleBase::ShowViewMessage(this, Text(kStrBadSplitOddVol), MB_OK);
    return FALSE;
  }
  // Written after both checks have passed, so a refused odd-lot volume does not leave the other
  // volume half applied.
  if (CTradePriceSetting* s = GetWorkingSettings(this)) {
    s->SetSplitVol(vol);
    // Text that only starts with a number keeps no volume: the page shows 999 next time.
    BOOL oddWhole = FALSE;
    LeadingInt(oddText, &oddWhole);
    // LoadFromSetting reads 0 as unset. "250x" passes the range check with 250 but is not whole,
    // so 0 is stored.
    s->SetSplitOddVol(oddWhole ? oddVol : 0);
  }
  return TRUE;
}

// ---- Page 5 ----

CTradeBarSyncSettingTab::CTradeBarSyncSettingTab() : CPropertyPage(IDD) { RegisterTemplates(); }

BOOL CTradeBarSyncSettingTab::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  // Cleared first so that the box has a defined state even when there are no settings to load.
  Check(this, kIdBox, FALSE);
  if (const CTradePriceSetting* s = GetWorkingSettings(this)) {
    Check(this, kIdBox, s->GetPriceToOrder() != 0);
    SetDlgItemInt(static_cast<int>(kIdQty), static_cast<UINT>(s->GetDefaultQty()), FALSE);
  }
  ReportInitialized(this, 0x10);
  return TRUE;
}

BOOL CTradeBarSyncSettingTab::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == kIdBox && HIWORD(wParam) == BN_CLICKED) {
    // Takes effect in the working settings at once; OnApply deals with the quantity alone.
    if (CTradePriceSetting* s = GetWorkingSettings(this)) s->SetPriceToOrder(Checked(this, kIdBox));
    return TRUE;
  }
  return CPropertyPage::OnCommand(wParam, lParam);
}

BOOL CTradeBarSyncSettingTab::OnApply() {
  CTradePriceSetting* s = GetWorkingSettings(this);
  if (s == nullptr) return FALSE;
  CString text;
  GetDlgItemText(static_cast<int>(kIdQty), text);
  BOOL whole = FALSE;
  const int qty = LeadingInt(text, &whole);
  // ES_NUMBER stops typed letters but not pasted text, and it permits an empty field, so the text
  // is still checked as a whole. "0" and "10000" are refused as well.
  if (!whole || qty < 1 || qty > 9999) {
    // A quantity the forms cannot start with keeps the sheet open on the field.
    if (CWnd* w = GetDlgItem(static_cast<int>(kIdQty))) w->SetFocus();
    return FALSE;
  }
  s->SetDefaultQty(qty);
  return TRUE;
}

// ---- The summary dialog ----

CTradeSettingMsgDlg::CTradeSettingMsgDlg(const CStringArray& left, const CStringArray& right, CWnd* pParent)
    : CXTResizeDialog(IDD, pParent) {
  // The base class just keeps the template number until DoModal, so registering in the constructor
  // body is early enough.
  RegisterTemplates();
  m_left.Copy(left);
  m_right.Copy(right);
}

BOOL CTradeSettingMsgDlg::OnInitDialog() {
  CXTResizeDialog::OnInitDialog();
  // The toolkit's buttons draw OK and Cancel, as on the other trade dialogs.
  if (GetDlgItem(IDOK) != nullptr) m_ok.SubclassDlgItem(IDOK, this);
  if (GetDlgItem(IDCANCEL) != nullptr) m_cancel.SubclassDlgItem(IDCANCEL, this);
  // The dialog is sized to its text: the lines are measured in the static controls' own font, then
  // the columns, the buttons and the frame are placed from those sizes.
  CWnd* statics[2] = {GetDlgItem(static_cast<int>(kIdLeft)), GetDlgItem(static_cast<int>(kIdRight))};
  const CStringArray* lines[2] = {&m_left, &m_right};
  CSize sizes[2];
  for (int k = 0; k < 2; ++k) {
    if (statics[k] == nullptr) return TRUE;
    CClientDC dc(statics[k]);
    // A fresh device context holds the system font, so the control's font must be selected for the
    // measured sizes to match what is drawn. The old font goes back before the context is
    // released.
    CFont* old = dc.SelectObject(statics[k]->GetFont());
    for (INT_PTR i = 0; i < lines[k]->GetSize(); ++i) {
      // An empty line is measured as one blank, because an empty string has no height and the
      // column would come out one line short.
      const CSize e = dc.GetTextExtent((*lines[k])[i].IsEmpty() ? CString(" ") : (*lines[k])[i]);
      sizes[k].cx = std::max(sizes[k].cx, e.cx);
      sizes[k].cy += e.cy;
    }
    if (old != nullptr) dc.SelectObject(old);
  }
  // Both columns get the height of the taller one, so the buttons clear whichever side has more
  // lines.
  const int h = std::max(sizes[0].cy, sizes[1].cy);
  statics[0]->MoveWindow(6, 6, sizes[0].cx, h);
  statics[1]->MoveWindow(6 + sizes[0].cx + 6, 6, sizes[1].cx, h);
  // The margins and gaps are 6 pixels. With columns 100 and 80 wide, the right one starts at 112
  // and r is 6 + 100 + 6 + 80 + 6 = 198.
  const int r = 6 + sizes[0].cx + 6 + sizes[1].cx + 6;
  CWnd* ok = GetDlgItem(IDOK);
  CWnd* cancel = GetDlgItem(IDCANCEL);
  int bottom = 6 + h;
  if (ok != nullptr && cancel != nullptr) {
    CRect b;
    // The rectangle is in screen coordinates, so just its width and height are used. With r = 198
    // and buttons 50 wide, OK starts at 96 - 50 = 46 and Cancel at 102, which leaves a gap of 6
    // around x = 99.
    ok->GetWindowRect(&b);
    ok->MoveWindow((r - 6) / 2 - b.Width(), 6 + h + 6, b.Width(), b.Height());
    cancel->GetWindowRect(&b);
    cancel->MoveWindow((r + 6) / 2, 6 + h + 6, b.Width(), b.Height());
    bottom = 6 + h + 6 + b.Height();
  }
  CRect window, client;
  GetWindowRect(&window);
  GetClientRect(&client);
  // SetWindowPos takes the outer size, so the frame and caption, found as window minus client, are
  // added to the wanted client size. For r = 198 the client area becomes 204 wide.
  SetWindowPos(nullptr, 0, 0, r + 6 + (window.Width() - client.Width()), (window.Height() - client.Height()) + bottom + 6,
               SWP_NOMOVE | SWP_NOZORDER);
  CenterWindow();
  for (int k = 0; k < 2; ++k) {
    CString text;
    for (INT_PTR i = 0; i < lines[k]->GetSize(); ++i) text += (*lines[k])[i] + "\n";
    statics[k]->SetWindowText(text);
  }
  if (ok != nullptr) ok->SetFocus();
  // FALSE tells Windows that the focus has been set by hand; TRUE would let it move the focus to
  // the first tab stop.
  return FALSE;
}

// ---- The sheet ----

CTradeSettingDlg::CTradeSettingDlg(LPCTSTR pszTitle, CWnd* pParent, int nPageMask, UINT nStartPage)
    : CPropertySheet(pszTitle, pParent, nStartPage) {
  // Removes the Apply button, so the pages' OnApply runs when the user presses OK.
  m_psh.dwFlags |= PSH_NOAPPLYNOW;
  CPropertyPage* pages[kPages] = {&m_price, &m_bar, &m_toBar, &m_after, &m_split, &m_sync, &m_toBar2};
  for (int i = 0; i < kPages; ++i) {
    // Mask 0 means the first five pages; pages 5 and 6 appear just when their bits are given. Mask
    // 0x0A, for example, adds pages 1 and 3, which become tabs 0 and 1.
    const BOOL add = nPageMask == 0 ? i <= 4 : (nPageMask & (1 << i)) != 0;
    if (add) AddPage(pages[i]);
    else m_present[i] = FALSE;
  }
}

BOOL CTradeSettingDlg::OnInitDialog() {
  const BOOL result = CPropertySheet::OnInitDialog();
  // Invisible buttons that carry only the mnemonics, so that Alt+letter picks a page.
  const char* const keys[5] = {"(&K)", "(&T)", "(&Q)", "(&S)", "(&C)"};
  // Button i selects page i of the full page list, not tab i, and its click arrives in OnCommand
  // below. Pages 5 and 6 have no key.
  for (int i = 0; i < 5; ++i) m_keys[i].Create(keys[i], WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, kIdKeyFirst + static_cast<UINT>(i));
  return result;
}

BOOL CTradeSettingDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if (id >= kIdKeyFirst && id < kIdKeyFirst + 5) {
    OnSelectPage(id);
    return TRUE;
  }
  return CPropertySheet::OnCommand(wParam, lParam);
}

void CTradeSettingDlg::OnSelectPage(UINT nId) {
  const int k = static_cast<int>(nId) - static_cast<int>(kIdKeyFirst);
  // The key of a page that was left out does nothing. This test also ensures that the count below
  // is at least 1.
  if (k < 0 || k >= 5 || !m_present[k]) return;
  int position = 0;
  // Counts the pages present up to and including k, as SetActivePage wants a tab position. With
  // pages 1 and 3 alone, k = 3 counts 2 and selects tab 1.
  for (int i = 0; i <= k; ++i) position += m_present[i] ? 1 : 0;
  SetActivePage(position - 1);
}

BOOL CTradeSettingDlg::OnPageApplied(int nBit) {
  m_nApplied |= nBit;
  // The bits of applied pages add up in m_nApplied. While they differ from m_nInitialized the page
  // is simply accepted; once they are equal, the summary is shown and its answer becomes the
  // page's result.
  if (m_nApplied != m_nInitialized) return TRUE;
  CStringArray left, right;
  BuildChangeSummary(left, right);
  CTradeSettingMsgDlg dialog(left, right, this);
  return dialog.DoModal() == IDOK;
}

// Reads the working settings, not the controls, so it shows what the pages have written so far.
// The left column holds the price and order modes, the right one the after-order actions and the
// sync switch. Both stay empty without settings.
void CTradeSettingDlg::BuildChangeSummary(CStringArray& left, CStringArray& right) const {
  if (m_pSetting == nullptr) return;
  const DWORD s = ServiceMarkets();
  // 0x17 joins the bits of the summary rows that have a real type, so the heading is left out when
  // no market row could follow it.
  if ((s & 0x17) != 0) {
    left.Add(Text(kStrPriceHeader));
    left.Add(kIndent);
    for (const MarketRowDef& row : kSummaryRows) {
      if (row.type < 0 || (s & row.bit) == 0) continue;
      const CTPSettingType* t = m_pSetting->GetTPSettingType(row.type);
      if (t == nullptr) continue;
      left.Add(Indented(row.label));
      // A value outside 0 to 2 has no string, so the market's name then stands without a line
      // below it.
      if (t->GetRTBSType() >= 0 && t->GetRTBSType() <= 2) left.Add(Indented(kStrRTBSFirst + static_cast<UINT>(t->GetRTBSType())));
    }
  }
  if (left.GetSize() > 0) left.Add(kIndent);
  left.Add(Text(kStrToBarHeader));
  left.Add(kIndent);
  const int mode = m_pSetting->nToBarMode;
  // An unknown mode still adds a blank line, so the heading is not left without a line under it.
  left.Add(mode >= 0 && mode <= 2 ? Indented(kStrToBarFirst + static_cast<UINT>(mode)) : CString(kIndent));

  // 0x13 covers the three markets that have an after-order word: 0x01, 0x02 and 0x10.
  if ((s & 0x13) != 0) {
    right.Add(Text(kStrAfterHeader));
    right.Add(kIndent);
    // Each tested bit gives one line whether it is set or not, so the user also sees what is kept.
    // A stock word of 0x102 reads as price cleared, quantity cleared, symbol kept.
    auto bit = [&](int word, int b, UINT on, UINT off) { right.Add(Indented((word & b) != 0 ? on : off)); };
    if (s & 0x01) {
      right.Add(Indented(kStrAfterStock));
      bit(m_pSetting->nStockAfter, 0x02, kStrClearPrice, kStrKeepPrice);
      bit(m_pSetting->nStockAfter, 0x100, kStrClearQty, kStrKeepQty);
      bit(m_pSetting->nStockAfter, 0x200, kStrClearSymbol, kStrKeepSymbol);
    }
    if (s & 0x02) {
      right.Add(Indented(kStrAfterFut));
      bit(m_pSetting->nFutAfter, 0x02, kStrClearPrice, kStrKeepPrice);
      bit(m_pSetting->nFutAfter, 0x100, kStrClearQty, kStrKeepQty);
      bit(m_pSetting->nFutAfter, 0x200, kStrClearSymbol, kStrKeepSymbol);
      bit(m_pSetting->nFutAfter, 0x400, kStrClearOffset, kStrKeepOffset);
    }
    if (s & 0x10) {
      right.Add(Indented(kStrAfterHK));
      bit(m_pSetting->nHKAfter, 0x02, kStrClearPrice, kStrKeepPrice);
      bit(m_pSetting->nHKAfter, 0x100, kStrClearShares, kStrKeepShares);
      bit(m_pSetting->nHKAfter, 0x200, kStrClearSymbol, kStrKeepSymbol);
    }
  }
  // The spacer is added just when a section stands above, so the column does not open with a blank
  // line.
  if (right.GetSize() > 0) right.Add(kIndent);
  right.Add(Text(kStrSyncHeader));
  right.Add(kIndent);
  right.Add(Indented(m_pSetting->GetPriceToOrder() != 0 ? kStrSyncOn : kStrSyncOff));
}
