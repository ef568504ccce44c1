/*
 * Runs a modal window that proposes, prices, orders and files option strategies. Refresh is the
 * hub: it settles the underlying's price, has Propose build new legs when asked, refills premiums,
 * estimates volatility and ends in ShowPack, which rewrites the lists, figures and chart. The
 * current combination lives in m_pack and the alternatives in m_candidates; picking a rule, month
 * or gap rebuilds both, while picking a candidate or loading a file replaces just m_pack. Code
 * that changes either one calls Subscribe, so quotes for the new legs are requested. A one-second
 * timer repeats Refresh without proposing again.
 */
#include "miratholm/panes/strategy/CStrategyDlg.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>

#include "clientlibs/goxStock/StockFieldID.h"
#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/common/text/DateUtil.h"
#include "miratholm/panes/option/COptionPaneWnd.h"
#include "miratholm/panes/strategy/CStrategyViews.h"
#include "miratholm/panes/strategy/StrategyFile.h"
#include "miratholm/panes/strategy/StrategyOrders.h"
#include "platform/mfc/CFileDialog.h"
#include "platform/win32/pathmap.h"
#include "miratholm/quote/CStockMgr.h"
#include "platform/mfc/CTime.h"
#include "platform/mfc/afxmsg.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// True for the two markers of a missing quote: the 32-bit minimum, -2147483648, and the minimum of
// long. They coincide where long has 32 bits and differ where it has 64, so both are tested.
bool IsNoValue(long v) { return v == static_cast<long>(static_cast<int>(0x80000000u)) || v == LONG_MIN; }

// Registers the dialog's layout in code under kStrategyDialog, once per process. The plain static
// flag relies on the calls coming from the UI thread.
void RegisterStrategyTemplate() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  DialogTemplate t(0, 0, 470, 300, ACP("選擇權策略"), DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU);
  // The candidate list has LBS_NOTIFY because a list box without it sends no LBN_SELCHANGE; the
  // legs list is for display and goes without. The static at kIdChart just reserves the rectangle
  // that OnInitDialog gives to the chart.
  t.Font(9, "MS Shell Dlg")
      .LText(-1, ACP("策略"), 7, 9, 20, 10)
      .ComboBox(CStrategyDlg::kIdRule, 28, 7, 120, 200, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP)
      .LText(-1, ACP("月份"), 154, 9, 20, 10)
      .ComboBox(CStrategyDlg::kIdMonth, 175, 7, 50, 100, CBS_DROPDOWNLIST | WS_TABSTOP)
      .LText(-1, ACP("履約價差"), 232, 9, 34, 10)
      .ComboBox(CStrategyDlg::kIdGap, 268, 7, 40, 100, CBS_DROPDOWNLIST | WS_TABSTOP)
      .ListBox(CStrategyDlg::kIdLegs, 7, 24, 200, 62, WS_BORDER | WS_VSCROLL | LBS_NOINTEGRALHEIGHT)
      .LText(CStrategyDlg::kIdFigures, "", 7, 90, 200, 70)
      .LText(-1, ACP("候選組合"), 7, 162, 60, 10)
      .ListBox(CStrategyDlg::kIdCandidates, 7, 173, 200, 100, WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_TABSTOP)
      .LText(CStrategyDlg::kIdChart, "", 214, 24, 249, 249)
      .LText(CStrategyDlg::kIdStatus, "", 7, 281, 200, 12)
      .LText(-1, ACP("倍數"), 214, 281, 20, 10)
      .EditText(CStrategyDlg::kIdMultiple, 236, 279, 30, 14, ES_NUMBER | WS_TABSTOP)
      .PushButton(CStrategyDlg::kIdOrder, ACP("策略下單..."), 272, 279, 60, 14)
      .PushButton(CStrategyDlg::kIdLoad, ACP("載入..."), 338, 279, 34, 14)
      .PushButton(CStrategyDlg::kIdSave, ACP("存檔..."), 375, 279, 34, 14)
      .PushButton(IDCANCEL, ACP("關閉"), 413, 279, 50, 14);
  DialogRegisterTemplate(nullptr, MAKEINTRESOURCEA(kStrategyDialog), t);
}

CString Text(const std::string& utf8) { return CString(Utf8ToAcp(utf8).c_str()); }

// Formats with a fixed number of decimals, so 12.34 at one decimal gives "12.3"; NaN and infinity
// give "--", which lets callers pass unknown figures straight in.
std::string Num(double v, int decimals) {
  if (!std::isfinite(v)) return "--";
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

// The market's day: the days left to an expiry count from it.
int32_t Today() { return static_cast<int32_t>(GetMarketToday()); }
}  // namespace

// The selection entries fire for the user's own picks. SetCurSel sends no change notification, so
// the Select methods can move a selection without calling themselves again.
BEGIN_MESSAGE_MAP(CStrategyDlg, CDialog)
  ON_WM_DESTROY()
  ON_WM_TIMER()
  ON_CBN_SELCHANGE(kIdRule, OnRuleChange)
  ON_CBN_SELCHANGE(kIdMonth, OnMonthChange)
  ON_CBN_SELCHANGE(kIdGap, OnGapChange)
  ON_LBN_SELCHANGE(kIdCandidates, OnCandidateChange)
  ON_BN_CLICKED(kIdOrder, OnOrder)
  ON_BN_CLICKED(kIdLoad, OnLoad)
  ON_BN_CLICKED(kIdSave, OnSave)
END_MESSAGE_MAP()

CStrategyDlg::CStrategyDlg(CWnd* parent, OptionChain chain, std::string underlying, int month)
    : CDialog(kStrategyDialog, parent), m_underlying(std::move(underlying)), m_month(month == 1 ? 1 : 0), m_pool(0) {
  // The base constructor has merely been given the template's id; the template must be registered
  // before DoModal looks it up.
  RegisterStrategyTemplate();
  m_market.chain = std::move(chain);
  m_market.futures = MiniIndexFutures(m_market.chain);
  // The strike step of the chain's first month is the first gap offered.
  if (!m_market.chain.Months().empty() && m_market.chain.Months()[0].rows.size() > 1)
    m_gap = m_market.chain.Months()[0].rows[1].strike - m_market.chain.Months()[0].rows[0].strike;
  // Read once and kept: the implied volatility, the greeks and the chart all count from this same
  // day.
  m_today = Today();
}

CStrategyDlg::~CStrategyDlg() = default;

// The order matters: controls are attached and filled and the quote pool is initialised before the
// first Refresh, which reads the gap box, adds keys to the pool and writes to the lists.
BOOL CStrategyDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_cbRule.SubclassDlgItem(kIdRule, this);
  m_cbMonth.SubclassDlgItem(kIdMonth, this);
  m_cbGap.SubclassDlgItem(kIdGap, this);
  m_lbLegs.SubclassDlgItem(kIdLegs, this);
  m_lbCandidates.SubclassDlgItem(kIdCandidates, this);
  m_stFigures.SubclassDlgItem(kIdFigures, this);
  for (const std::string& name : RuleClassNames()) m_cbRule.AddString(Text(RuleDisplayName(name)));
  m_cbRule.SetCurSel(m_rule);
  const auto& months = m_market.chain.Months();
  // At most two months are offered, matching the indexes 0 and 1 that SelectMonth accepts.
  for (size_t i = 0; i < months.size() && i < 2; ++i) m_cbMonth.AddString(Text(months[i].label));
  m_cbMonth.SetCurSel(m_month);
  // Offers one to five strike steps: a step of 100 lists 100 to 500. Propose works the gap out
  // again from the selected index, so the entries must stay in this order.
  for (int steps = 1; steps <= 5; ++steps) m_cbGap.AddString(Text(Num(m_gap * steps, 0)));
  m_cbGap.SetCurSel(0);
  // The chart takes the place the template keeps for it.
  if (CWnd* place = GetDlgItem(kIdChart)) {
    // GetWindowRect answers in screen coordinates, while a child window is placed in its parent's
    // client coordinates. The chart's id is offset by 100 so that it differs from the hidden
    // placeholder's.
    CRect rc;
    place->GetWindowRect(&rc);
    ScreenToClient(&rc);
    place->ShowWindow(SW_HIDE);
    m_chart.Create(nullptr, "", WS_CHILD | WS_VISIBLE, rc, this, kIdChart + 100);
  }
  SetDlgItemInt(kIdMultiple, 1, FALSE);
  m_pool.Init("Strategy");
  if (CStockMgr* mgr = CStockMgr::Get()) mgr->AddNotifyWnd(m_hWnd);
  Refresh(true);
  SetTimer(kRefreshTimer, 1000);
  return TRUE;
}

// Stops the timer and the quote notices first, while m_hWnd is still valid, then gives back the
// quote list before the pool's keys are cleared.
void CStrategyDlg::OnDestroy() {
  KillTimer(kRefreshTimer);
  if (CStockMgr* mgr = CStockMgr::Get()) mgr->RemoveNotifyWnd(m_hWnd);
  if (m_hList) m_pool.RemoveQuoteListWithData(m_hList);
  m_hList = 0;
  m_pool.ClearPoolStockKey();
  CDialog::OnDestroy();
}

void CStrategyDlg::OnTimer(UINT_PTR id) {
  if (id == kRefreshTimer) Refresh(false);
  else CDialog::OnTimer(id);
}

void CStrategyDlg::OnRuleChange() { SelectRule(m_cbRule.GetCurSel()); }
void CStrategyDlg::OnMonthChange() { SelectMonth(m_cbMonth.GetCurSel()); }
// Nothing is stored here; Propose reads the chosen gap from the combo box.
void CStrategyDlg::OnGapChange() {
  Refresh(true);
}
void CStrategyDlg::OnCandidateChange() { SelectCandidate(m_lbCandidates.GetCurSel()); }

void CStrategyDlg::SelectRule(int index) {
  // Also turns away the -1 that GetCurSel returns when nothing is selected.
  if (index < 0 || index >= static_cast<int>(RuleClassNames().size())) return;
  m_rule = index;
  // The handle test lets the rule be set before the window exists; the box is moved when the call
  // did not come from it.
  if (m_cbRule.m_hWnd && m_cbRule.GetCurSel() != index) m_cbRule.SetCurSel(index);
  Refresh(true);
}

void CStrategyDlg::SelectMonth(int index) {
  if (index != 0 && index != 1) return;
  m_month = index;
  if (m_cbMonth.m_hWnd && m_cbMonth.GetCurSel() != index) m_cbMonth.SetCurSel(index);
  Refresh(true);
}

// Makes a candidate the current combination. The refresh must not propose again, or the rule's
// best pack would replace the choice.
void CStrategyDlg::SelectCandidate(int index) {
  if (index < 0 || index >= static_cast<int>(m_candidates.size())) return;
  m_pack = m_candidates[static_cast<size_t>(index)];
  if (m_lbCandidates.m_hWnd && m_lbCandidates.GetCurSel() != index) m_lbCandidates.SetCurSel(index);
  Subscribe();
  Refresh(false);
}

// Reads a quote field as a real price. Fields are integers scaled by the key's decimal count: 1850
// with one decimal is 185.0. An empty id, an unknown key or a missing value gives NaN, which fails
// any "> 0" test.
double CStrategyDlg::PriceOf(const std::string& id, int field) {
  CStockKey* key = id.empty() ? nullptr : m_pool.GetPoolStockKey(id.c_str());
  if (!key) return kNaN;
  const long v = key->GetField(field);
  if (IsNoValue(v)) return kNaN;
  return static_cast<double>(v) / std::pow(10.0, key->GetDecimalPt());
}

// Asks for quotes on the underlying, the futures, the current legs and the candidates' legs as one
// comma-separated list. An id may appear more than once. The first call creates the list and later
// calls update it through the same handle.
void CStrategyDlg::Subscribe() {
  std::string csv = m_underlying;
  for (const OptionMonth& m : m_market.chain.Months())
    if (!m.futuresId.empty()) csv += "," + m.futuresId;
  for (const RuleMarket::Futures& f : m_market.futures)
    if (!f.id.empty()) csv += "," + f.id;
  for (const StrategyLeg& l : m_pack.legs) csv += "," + l.id;
  for (const StrategyPack& p : m_candidates)
    for (const StrategyLeg& l : p.legs) csv += "," + l.id;
  if (!m_hList) m_hList = m_pool.AddQuoteListWithData(csv.c_str());
  else m_pool.UpdateQuoteListWithData(m_hList, csv.c_str());
}

void CStrategyDlg::Propose() {
  const std::string& name = RuleClassNames()[static_cast<size_t>(m_rule)];
  m_ruleObj = CreateRule(name);
  m_ruleObj->SetTargetID(m_underlying);
  m_candidates.clear();
  // Cleared first, so that when the rule finds no best pack the window shows its no-combination
  // line instead of the previous legs.
  m_pack = StrategyPack();
  // No selection, or no window yet, counts as the first entry. Index 2 with a step of 100 gives a
  // gap of 300.
  const int gapSel = m_cbGap.m_hWnd ? std::max(m_cbGap.GetCurSel(), 0) : 0;
  m_ruleObj->BuildPacks(m_market, m_gap * (gapSel + 1), &m_candidates, m_month);
  if (m_ruleObj->BuildBestPack(m_market, m_month)) m_pack = m_ruleObj->BestPack();
  if (m_cbGap.m_hWnd) m_cbGap.EnableWindow(m_ruleObj->UsesStrikeGap());
  Subscribe();
}

void CStrategyDlg::FillPremiums(StrategyPack* pack) {
  for (StrategyLeg& l : pack->legs) {
    // Bought at the best ask, sold at the best bid; the last price, then the reference, where
    // the book side is empty.
    double p = PriceOf(l.id, l.side == 'B' ? SF_ASK : SF_BID);
    // Written as !(p > 0) because NaN fails every comparison: p <= 0 would let a missing price
    // through. If all three sources fail, the premium becomes 0.
    if (!(p > 0)) p = PriceOf(l.id, SF_PRICE);
    if (!(p > 0)) p = PriceOf(l.id, SF_REFERENCE);
    l.premium = p > 0 ? p : 0;
  }
}

void CStrategyDlg::Refresh(bool repropose) {
  // U: the proposal month's futures, else the underlying's own price.
  double u = kNaN;
  const size_t fm = static_cast<size_t>(m_month);
  const auto& months = m_market.chain.Months();
  // Tried in order until one gives a positive price. A month index beyond the chain yields an
  // empty id, which is skipped.
  for (const std::string& id : {fm < months.size() ? months[fm].futuresId : std::string(), m_underlying}) {
    if (id.empty()) continue;
    // On the first refresh Subscribe has not run yet, so the key is added here before its price is
    // read.
    if (!m_pool.GetPoolStockKey(id.c_str())) m_pool.AddPoolStockKey(id.c_str());
    double p = PriceOf(id, SF_PRICE);
    if (!(p > 0)) p = PriceOf(id, SF_REFERENCE);
    if (p > 0) {
      u = p;
      break;
    }
  }
  // 0 stands for an unknown price and skips the volatility estimate below.
  m_market.price = std::isfinite(u) ? u : 0;
  // Comes after the price, which the rule works from, and before FillPremiums, which must price
  // the new legs.
  if (repropose) Propose();
  FillPremiums(&m_pack);
  // The volatility: implied by the at-the-money call of the month, else 20%.
  m_sigma = 0.2;
  if (fm < months.size() && m_market.price > 0) {
    const int atm = m_market.chain.AtTheMoneyRow(m_month, m_market.price);
    if (atm >= 0) {
      const OptionChainRow& r = months[fm].rows[static_cast<size_t>(atm)];
      if (!m_pool.GetPoolStockKey(r.callId.c_str()) && !r.callId.empty()) m_pool.AddPoolStockKey(r.callId.c_str());
      const double t = YearsBetween(m_today, months[fm].expiry);
      const double iv = gox_option::ImpliedVolatility(true, PriceOf(r.callId, SF_PRICE), m_market.price, r.strike, t);
      if (std::isfinite(iv) && iv > 0) m_sigma = iv;
    }
  }
  ShowPack();
}

void CStrategyDlg::ShowPack() {
  if (!m_hWnd) return;
  auto legText = [](const StrategyLeg& l) {
    std::string s = l.side == 'B' ? "買 " : "賣 ";
    s += l.id;
    if (l.IsOption()) s += std::string(l.kind == LegKind::kCall ? " 買權 " : " 賣權 ") + OptionStrikeText(l.strike);
    else s += " 期貨";
    return s;
  };
  m_lbLegs.ResetContent();
  for (const StrategyLeg& l : m_pack.legs) m_lbLegs.AddString(Text(legText(l) + " @ " + Num(l.premium, 1)));
  if (m_pack.legs.empty()) m_lbLegs.AddString(Text("此策略在所選月份無組合"));
  // The list is emptied and refilled on each refresh, every second included, so the selected index
  // is saved here and restored afterwards.
  const int sel = m_lbCandidates.GetCurSel();
  m_lbCandidates.ResetContent();
  for (const StrategyPack& p : m_candidates) {
    std::string s = p.best ? "★ " : "";
    for (size_t i = 0; i < p.legs.size(); ++i) {
      const StrategyLeg& l = p.legs[i];
      // Side letter, strike, then C or P; a futures leg has F instead, so a bought future reads
      // "BF".
      s += (i ? " " : "") + std::string(1, l.side) + (l.IsOption() ? OptionStrikeText(l.strike) + (l.kind == LegKind::kCall ? "C" : "P") : "F");
    }
    m_lbCandidates.AddString(Text(s));
  }
  if (sel >= 0 && sel < static_cast<int>(m_candidates.size())) m_lbCandidates.SetCurSel(sel);
  std::string f;
  if (!m_pack.legs.empty()) {
    // Extremes and break-evens are worked out over half to one and a half times the price: 18000
    // gives 9000 to 27000.
    const double lo = m_market.price * 0.5, hi = m_market.price * 1.5;
    const ProfitRange r = ProfitExtremes(m_pack, lo, hi);
    const gox_option::Greeks g = PackGreeks(m_pack, m_market.price, m_sigma, m_today);
    const double net = NetPremium(m_pack);
    f += "標的價 " + Num(m_market.price, 2) + "   波動率 " + Num(m_sigma * 100, 1) + "%\n";
    // A positive net is premium paid and a negative one premium received. The label carries the
    // sign, so -35 shows as 35.0 under the income label.
    f += std::string(net >= 0 ? "權利金支出 " : "權利金收入 ") + Num(std::fabs(net), 1) + "\n";
    f += "最大獲利 " + (r.unboundedProfit ? std::string("無限") : Num(r.maxProfit, 1)) + "   最大損失 " +
         (r.unboundedLoss ? std::string("無限") : Num(r.maxLoss, 1)) + "\n";
    f += "損益兩平 ";
    const std::vector<double> be = BreakEvens(m_pack, lo, hi);
    if (be.empty()) f += "--";
    for (size_t i = 0; i < be.size(); ++i) f += (i ? ", " : "") + Num(be[i], 1);
    f += "\nDelta " + Num(g.delta, 3) + "  Gamma " + Num(g.gamma, 4) + "\nTheta " + Num(g.theta, 2) + "  Vega " + Num(g.vega, 2);
  }
  m_figuresText = Text(f);
  m_stFigures.SetWindowText(m_figuresText);
  // Runs for an empty pack too, so the chart does not keep the previous strategy.
  m_chart.SetStrategy(m_pack, m_market.price, m_sigma, m_today);
}

BOOL CStrategyDlg::OrderLegs() {
  BOOL ok = FALSE;
  const int multiple = m_hWnd ? static_cast<int>(GetDlgItemInt(kIdMultiple, &ok, FALSE)) : 0;
  // Prices a copy at the moment of the click, leaving the shown legs as the last refresh left
  // them. The multiple is passed as 0 when the box holds no readable number or there is no window.
  StrategyPack pack = m_pack;
  FillPremiums(&pack);
  const BOOL sent = SendStrategyOrders(pack, ok ? multiple : 0, this, &m_status);
  if (m_hWnd) SetDlgItemText(kIdStatus, m_status);
  return sent;
}

bool CStrategyDlg::SaveTo(const std::string& path) {
  std::string error;
  StrategyPack pack = m_pack;
  FillPremiums(&pack);
  const bool ok = SaveStrategyFile(path, pack, &error);
  m_status = Text(ok ? "已存檔 " + std::filesystem::path(path).filename().string() : "存檔失敗：" + error);
  if (m_hWnd) SetDlgItemText(kIdStatus, m_status);
  return ok;
}

bool CStrategyDlg::LoadFrom(const std::string& path) {
  std::string error;
  StrategyPack pack;
  // A damaged file leaves the shown legs as they are.
  const bool ok = LoadStrategyFile(path, &pack, &error);
  if (ok) {
    m_pack = std::move(pack);
    Subscribe();
    // Passing false keeps the loaded legs; proposing again would overwrite them with the rule's
    // own.
    Refresh(false);
  }
  m_status = Text(ok ? "已載入 " + std::filesystem::path(path).filename().string() : "無法載入策略檔：" + error);
  if (m_hWnd) SetDlgItemText(kIdStatus, m_status);
  return ok;
}

namespace {
// The file dialog over the strategy folder; empty when cancelled or the folder cannot be made.
std::string BrowseStrategyFile(CWnd* parent, bool open) {
  const std::string folder = StrategyFileFolder();
  if (folder.empty()) return {};
  CFileDialog dlg(open ? TRUE : FALSE, "xml", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | (open ? OFN_FILEMUSTEXIST : 0),
                  "Orders Data(*.xml)|*.xml||", parent);
  const std::string initial = WinPathFromPosix(folder);
  // The dialog structure holds a bare pointer, so the string it points into must live until
  // DoModal returns.
  dlg.m_ofn.lpstrInitialDir = initial.c_str();
  if (dlg.DoModal() != IDOK) return {};
  // The dialog answers in the program's own path form.
  return PosixPathFromWin(dlg.GetPathName().GetString());
}
}  // namespace

void CStrategyDlg::OnLoad() {
  const std::string path = BrowseStrategyFile(this, true);
  if (!path.empty()) LoadFrom(path);
}

void CStrategyDlg::OnSave() {
  const std::string path = BrowseStrategyFile(this, false);
  if (!path.empty()) SaveTo(path);
}

void OpenStrategyWindow(COptionPaneWnd* pane) {
  if (!pane || !pane->GetSafeHwnd()) return;
  // Declared before the dialog so that it outlives DoModal.
  CModalDialogGuard guard;
  if (!guard.CanShowDialog(pane)) return;
  CStrategyDlg dlg(pane, pane->Chain(), pane->Underlying(), pane->MonthIndex() == 1 ? 1 : 0);
  dlg.DoModal();
}

// Hands the option pane a function pointer to call, and registers the strategy views along with
// it.
void RegisterStrategyWindow() {
  COptionPaneWnd::SetStrategyOpener(&OpenStrategyWindow);
  RegisterStrategyViews();
}
