/*
 * Turns the given legs into one analysis and shows it as curves or as table rows. A change of legs
 * or days runs Recalculate, while a change of tab, kind or series only runs Show on the analysis
 * already held. m_choice is 0 for all series, 1 for the total and n + 2 for leg n. While the code
 * itself fills a control it sets m_setting, and the handlers of the combos, slider, edit and table
 * then do nothing, so that a refill does not loop back as user input.
 */
#include "miratholm/panes/strategy/CStrategyAnalysisPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "miratholm/panes/strategy/CStrategyViews.h"
#include "miratholm/panes/strategy/StrategyDeal.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"
#include "platform/win32/codepage.h"

namespace {
CString Text(const char* utf8) { return CString(Utf8ToAcp(utf8).c_str()); }
CString Text(const std::string& utf8) { return Text(utf8.c_str()); }

// The names of the value kinds, the price and the tabs and series choices.
constexpr UINT kIdsChartTab = 37349, kIdsTableTab = 37350, kIdsPrice = 37352, kIdsKind0 = 37353, kIdsTotal = 37360,
               kIdsAll = 37372;
CString Load(UINT id) {
  CString s;
  s.LoadString(id);
  return s;
}

}  // namespace

std::string AnalysisLegName(char side, const std::string& contract) {
  CString name;
  // A side other than 'S' takes the buy text. The format works on strings in the ANSI code page,
  // so the contract is converted on the way in and the result on the way out.
  name.Format(Load(37361).GetString(), Load(side == 'S' ? 37144 : 37143).GetString(), Text(contract).GetString());
  return AcpToUtf8(name.GetString());
}

namespace {

// Leg colours: distinct on the black chart, the first legs the most apart.
const COLORREF kPalette[] = {RGB(1, 241, 1),     RGB(0, 173, 239),  RGB(240, 110, 169), RGB(140, 98, 57),   RGB(188, 140, 191),
                             RGB(0, 166, 80),    RGB(0, 0, 255),    RGB(255, 0, 255),   RGB(198, 156, 109), RGB(102, 45, 145),
                             RGB(141, 198, 63),  RGB(0, 106, 180),  RGB(200, 31, 102),  RGB(249, 157, 28),  RGB(193, 49, 251),
                             RGB(0, 94, 32),     RGB(0, 198, 156),  RGB(248, 180, 180), RGB(236, 112, 23),  RGB(158, 0, 93),
                             RGB(123, 131, 239), RGB(140, 217, 247), RGB(236, 0, 140),  RGB(232, 203, 66),  RGB(202, 103, 165),
                             RGB(176, 153, 62),  RGB(71, 144, 153),  RGB(208, 65, 81),  RGB(117, 76, 36),   RGB(57, 125, 243)};
}  // namespace

// The index wraps: leg 30 gets entry 0 again and leg 31 entry 1. The array must keep
// kAnalysisPaletteSize entries, since TakeAnalysisColour hands out indexes below that.
COLORREF AnalysisLegColour(size_t i) { return kPalette[i % (sizeof kPalette / sizeof kPalette[0])]; }

int TakeAnalysisColour(std::array<unsigned char, kAnalysisPaletteSize>* uses) {
  if (!uses) return 0;
  int best = 0;
  // The strict comparison keeps the earliest of equal counts: if the counts start 1, 1, 0, 0,
  // entry 2 is taken now and entry 3 by the next call.
  for (int i = 0; i < kAnalysisPaletteSize; ++i)
    if ((*uses)[size_t(i)] < (*uses)[size_t(best)]) best = i;
  // A count stops at 255 instead of wrapping to 0, which would make a much used colour look
  // unused.
  if ((*uses)[size_t(best)] < 255) ++(*uses)[size_t(best)];
  return best;
}

BEGIN_MESSAGE_MAP(CAnalysisTable, CListCtrl)
  ON_NOTIFY_REFLECT(LVN_ITEMCHANGED, OnItemChanged)
END_MESSAGE_MAP()

void CAnalysisTable::OnItemChanged(NMHDR* hdr, LRESULT* result) {
  *result = 0;
  if (m_pPanel) m_pPanel->OnTableItemChanged(hdr, result);
}

BEGIN_MESSAGE_MAP(CStrategyAnalysisPanel, CWnd)
  ON_WM_SIZE()
  ON_WM_HSCROLL()
  ON_WM_ERASEBKGND()
  ON_NOTIFY(TCN_SELCHANGE, CStrategyAnalysisPanel::kIdTab, OnTabChange)
  ON_CBN_SELCHANGE(CStrategyAnalysisPanel::kIdKind, OnKindChange)
  ON_CBN_SELCHANGE(CStrategyAnalysisPanel::kIdSeries, OnSeriesChange)
  ON_EN_CHANGE(CStrategyAnalysisPanel::kIdDaysEdit, OnDaysEdit)
  ON_MESSAGE(CStrategyAnalysisPanel::kMsgPanel, OnPanelMessage)
END_MESSAGE_MAP()

BOOL CStrategyAnalysisPanel::CreatePanel(CWnd* parent, UINT id) {
  if (!Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 10, 10), parent, id)) return FALSE;
  CFont* font = CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT));
  // The tab control takes the whole panel and holds the chart (tab 0) and the table (tab 1);
  // the choices sit on its tab row beside the tabs, above it in the z-order so they keep their
  // clicks.
  m_tabs.Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, CRect(0, 0, 10, 10), this, kIdTab);
  m_tabs.GetPaintManager()->SetColor(32);
  m_tabs.GetPaintManager()->SetLayout(0);
  m_cbKind.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, CRect(0, 0, 90, 200), this, kIdKind);
  for (int k = 0; k < kAnalysisKinds; ++k) m_cbKind.AddString(Load(kIdsKind0 + static_cast<UINT>(k)));
  m_cbKind.SetCurSel(0);
  m_cbSeries.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, CRect(0, 0, 180, 240), this, kIdSeries);
  m_stDays.Create(Text("距到期天數"), WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), this, 0xFFFF);
  m_slider.Create(WS_CHILD | WS_VISIBLE | TBS_HORZ, CRect(0, 0, 10, 10), this, kIdDays);
  m_slider.SetRange(1, 1);
  m_edDays.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_NUMBER | ES_AUTOHSCROLL, CRect(0, 0, 10, 10), this, kIdDaysEdit);
  m_chart.CreateChart(&m_tabs);
  // The chart borrows this leg set; Show changes it in place and then invalidates the chart.
  m_chart.SetLegSet(&m_legSet);
  m_tabs.InsertItem(0, Load(kIdsChartTab), m_chart.GetSafeHwnd());
  // Set before Create, so that a notification sent while the table is being built already finds
  // its panel.
  m_table.m_pPanel = this;
  // Row i must stay price i, because a selected row is turned into its price by index. Sorting the
  // rows would break that.
  m_table.Create(WS_CHILD | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER | LVS_SINGLESEL, CRect(0, 0, 10, 10),
                 &m_tabs, kIdTable);
  m_table.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
  m_table.InsertColumn(0, Load(kIdsPrice), LVCFMT_RIGHT, 100);
  for (int k = 0; k < kAnalysisKinds; ++k) m_table.InsertColumn(k + 1, Load(kIdsKind0 + static_cast<UINT>(k)), LVCFMT_RIGHT, 100);
  m_tabs.InsertItem(1, Load(kIdsTableTab), m_table.GetSafeHwnd());
  m_tabs.SetCurSel(0);
  m_tabs.SetWindowPos(&CWnd::wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  for (CWnd* w : {static_cast<CWnd*>(&m_cbKind), static_cast<CWnd*>(&m_cbSeries), static_cast<CWnd*>(&m_stDays),
                  static_cast<CWnd*>(&m_edDays), static_cast<CWnd*>(&m_table)})
    w->SetFont(font);
  FillSeriesCombo();
  SyncDaysControls();
  return TRUE;
}

BOOL CStrategyAnalysisPanel::OnEraseBkgnd(CDC* dc) {
  CRect rc;
  GetClientRect(&rc);
  dc->FillSolidRect(&rc, RGB(236, 240, 248));
  return TRUE;
}

void CStrategyAnalysisPanel::OnSize(UINT, int cx, int cy) {
  // A size message can come while the panel's own window is being created, before the tab control
  // exists.
  if (!m_tabs.GetSafeHwnd() || cx <= 0 || cy <= 0) return;
  // The tab control over the whole panel, the choices on its tab row beside the two tabs.
  m_tabs.MoveWindow(0, 0, cx, cy);
  m_cbKind.MoveWindow(154, 1, 80, 200);
  // In a narrow pane the series combo gives way first (down to 100 pixels, and below that only
  // when the pane has no more room, never below 40), so that the days label, slider and edit
  // stay whole and apart at the right.
  const int editX = cx - 48;
  const int sliderMin = 40;
  // What is left for the series combo after its left edge (238), a gap of 6, the label (64), a gap
  // of 2, the slider's least width (40) and a gap of 4. In a pane 600 wide editX is 552 and room
  // 198, so the label starts at 442 and the slider at 508 with exactly 40 pixels.
  const int room = editX - 4 - sliderMin - 2 - 64 - 6 - 238;
  const int seriesW = std::clamp(room, std::clamp(room, 40, 100), 200);
  const int labelX = 238 + seriesW + 6;
  const int sliderX = labelX + 66;
  m_cbSeries.MoveWindow(238, 1, seriesW, 240);
  m_stDays.MoveWindow(labelX, 5, 64, 18);
  m_slider.MoveWindow(sliderX, 1, std::max(sliderMin, editX - 4 - sliderX), 24);
  m_edDays.MoveWindow(editX, 1, 46, 22);
}

void CStrategyAnalysisPanel::SetLegs(std::vector<StrategyPack> legs, std::vector<std::string> names, double u, double sigma,
                                     int32_t today, std::vector<int> colours) {
  // No tip while the legs change under the cursor.
  m_chart.EnableHover(FALSE);
  m_legs = std::move(legs);
  m_names = std::move(names);
  m_colours = std::move(colours);
  m_u = u;
  m_sigma = sigma;
  m_today = today;
  // The limit is worked out from m_legs, so the legs must be moved in first. If 30 days were
  // chosen and the new limit is 10, the days become 10; a choice of 5 stays.
  m_limit = AnalysisDaysLimit(m_legs, today);
  // New legs start today; the days chosen stay while the legs allow them.
  if (m_days <= 0 || m_days > m_limit) m_days = m_limit;
  // Days of 0 make the next legs that arrive start at their own limit.
  if (m_legs.empty()) m_days = 0;
  const int choices = static_cast<int>(m_legs.size()) + 2;
  // Going from three legs to two leaves choices 0 to 3, so choice 4 falls back to all series. A
  // choice still in range is kept by position, not by contract.
  if (m_choice >= choices) m_choice = 0;
  FillSeriesCombo();
  SyncDaysControls();
  Recalculate();
  m_chart.EnableHover(TRUE);
}

void CStrategyAnalysisPanel::FillSeriesCombo() {
  if (!m_cbSeries.GetSafeHwnd()) return;
  m_setting = true;
  m_cbSeries.ResetContent();
  if (!m_legs.empty()) {
    m_cbSeries.AddString(Load(kIdsAll));
    m_cbSeries.AddString(Load(kIdsTotal));
    for (const std::string& n : m_names) m_cbSeries.AddString(Text(n));
    m_cbSeries.SetCurSel(m_choice);
  }
  m_setting = false;
}

void CStrategyAnalysisPanel::SyncDaysControls() {
  if (!m_slider.GetSafeHwnd()) return;
  m_setting = true;
  m_slider.SetRange(1, std::max(1, m_limit), TRUE);
  m_slider.SetPos(std::max(1, m_days));
  // Setting the text raises EN_CHANGE at once; without m_setting, OnDaysEdit would take it for
  // typing.
  m_edDays.SetWindowText(Text(std::to_string(m_days)));
  // The days are chosen for the table and for the profit chart; a greek's chart keeps them.
  const BOOL on = !m_legs.empty() && (m_tab == 1 || m_kind == 0);
  m_slider.EnableWindow(on);
  m_edDays.EnableWindow(on);
  m_cbKind.EnableWindow(m_tab == 0);
  // The table lists all kinds, so on its tab the combo is disabled and shows entry 0, while m_kind
  // keeps the chart's choice for the way back.
  m_cbKind.SetCurSel(m_tab == 0 ? m_kind : 0);
  m_setting = false;
}

void CStrategyAnalysisPanel::Recalculate() {
  // The analysis is replaced first, because both calls below read m_analysis.
  m_analysis = AnalyseLegs(m_legs, m_u, m_sigma, m_today, m_days);
  Show();
  FillStatistics();
}

void CStrategyAnalysisPanel::FillStatistics() {
  if (m_pStat == nullptr) return;
  // The units of all legs go into one pack, so that the figures describe the strategy as a whole.
  StrategyPack all;
  for (const StrategyPack& leg : m_legs) all.legs.insert(all.legs.end(), leg.legs.begin(), leg.legs.end());
  CString noRatio;
  noRatio.LoadString(CStrategyStatDlg::kIdsNoRatio);
  // The dialog's parameter is read anew on each run, so a changed parameter shows only after a
  // recalculation, which kMsgPanel with high word 1 asks for.
  m_pStat->Show(StrategyStatFigures(all, m_u, m_sigma, m_today, m_pStat->GetParameter(), AcpToUtf8(noRatio.GetString())),
                StrategyStatGreeks(m_analysis, m_u));
}

const AnalysisSeries* CStrategyAnalysisPanel::ChosenSeries() const {
  // Choices 0 and 1 both give the total, because the table shows one series at a time. A leg the
  // analysis does not hold falls back to it too.
  if (m_choice >= 2 && static_cast<size_t>(m_choice - 2) < m_analysis.legs.size()) return &m_analysis.legs[size_t(m_choice - 2)];
  return &m_analysis.total;
}

void CStrategyAnalysisPanel::Show() {
  // Only the visible tab is refreshed; SelectTab calls Show again and so brings the other one up
  // to date.
  if (m_tab == 1) {
    FillTable();
    return;
  }
  // The chart reads the leg set when it paints.
  m_legSet.legs.resize(m_legs.size());
  for (size_t i = 0; i < m_legs.size(); ++i) {
    StrategyLegEntry& e = m_legSet.legs[i];
    if (!m_legs[i].legs.empty()) {
      e.side = m_legs[i].legs.front().side;
      e.contract = m_legs[i].legs.front().id;
    }
    // A missing or negative palette index gives way to the leg's position: with colours {4, -1},
    // leg 0 takes entry 4 and leg 1 entry 1. A colour set by message overrides either one below.
    e.series.colour = AnalysisLegColour(i < m_colours.size() && m_colours[i] >= 0 ? size_t(m_colours[i]) : i);
    // The side is part of the key, so the same contract bought and sold can have two colours.
    const std::string key = std::string(1, e.side) + e.contract;
    for (const auto& [leg, colour] : m_setColours)
      if (leg == key) e.series.colour = colour;
    e.series.width = 1;
  }
  m_legSet.Load(m_analysis);
  m_legSet.kind = m_kind;
  m_legSet.choice = m_choice;
  if (m_chart.GetSafeHwnd()) m_chart.Invalidate(FALSE);
}

LRESULT CStrategyAnalysisPanel::OnPanelMessage(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == 1) {
    Recalculate();
    return 0;
  }
  if (wParam >= 0x10000) return 0;
  const size_t series = LOWORD(wParam);
  const auto colour = static_cast<COLORREF>(lParam);
  if (series == 0) {
    m_legSet.total.colour = colour;
  } else if (series - 1 < m_legSet.legs.size()) {
    StrategyLegEntry& e = m_legSet.legs[series - 1];
    e.series.colour = colour;
    const std::string key = std::string(1, e.side) + e.contract;
    // The old entry goes before the new one is added, so a key has at most one colour.
    std::erase_if(m_setColours, [&](const auto& c) { return c.first == key; });
    m_setColours.emplace_back(key, colour);
  } else {
    return 0;
  }
  if (m_tab == 0 && m_chart.GetSafeHwnd()) m_chart.Invalidate(FALSE);
  return 0;
}

void CStrategyAnalysisPanel::FillTable() {
  if (!m_table.GetSafeHwnd()) return;
  // The flag covers the whole refill, so neither deleting the rows nor the selection made below
  // overwrites m_selectedPrice.
  m_setting = true;
  m_table.SetRedraw(FALSE);
  m_table.DeleteAllItems();
  const StrategyAnalysis& a = m_analysis;
  const AnalysisSeries* s = a.prices.empty() ? nullptr : ChosenSeries();
  int select = -1;
  for (size_t i = 0; s && i < a.prices.size(); ++i) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.0f", a.prices[i]);
    const int row = m_table.InsertItem(static_cast<int>(i), buf);
    for (int k = 0; k < kAnalysisKinds; ++k) {
      const double v = s->values[size_t(k)][i];
      // A value that is not finite shows as dashes. Profit has no decimals and the greeks have
      // four: 1234.6 reads 1235 and 0.51234 reads 0.5123.
      if (!std::isfinite(v)) std::snprintf(buf, sizeof buf, "--");
      else std::snprintf(buf, sizeof buf, k == 0 ? "%.0f" : "%.4f", v);
      m_table.SetItemText(row, k + 1, buf);
    }
    // The match is exact; a remembered price that the new list lacks leaves select at -1.
    if (a.prices[i] == m_selectedPrice) select = row;
  }
  // The row chosen before, else the one at the underlying's price.
  if (select < 0) select = NearestPriceIndex(a, m_u);
  if (select >= 0 && s) {
    m_table.SetItemState(select, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_table.EnsureVisible(select, FALSE);
  }
  m_table.SetRedraw(TRUE);
  m_table.Invalidate();
  m_setting = false;
}

void CStrategyAnalysisPanel::SelectTab(int tab) {
  if (m_tab == 1 && m_table.GetSafeHwnd()) {
    // FillTable's own selection is not recorded when it is made, so the selected row is read here,
    // before m_tab changes and the table is left.
    const int sel = m_table.GetNextItem(-1, LVNI_SELECTED);
    if (sel >= 0 && static_cast<size_t>(sel) < m_analysis.prices.size()) m_selectedPrice = m_analysis.prices[size_t(sel)];
  }
  m_tab = tab == 1 ? 1 : 0;
  if (m_tabs.GetSafeHwnd() && m_tabs.GetCurSel() != m_tab) m_tabs.SetCurSel(m_tab);
  SyncDaysControls();
  Show();
}

void CStrategyAnalysisPanel::SelectKind(int kind) {
  if (kind < 0 || kind >= kAnalysisKinds) return;
  m_kind = kind;
  if (m_cbKind.GetSafeHwnd() && m_cbKind.GetCurSel() != kind) m_cbKind.SetCurSel(kind);
  SyncDaysControls();
  Show();
}

void CStrategyAnalysisPanel::SelectSeries(int choice) {
  // The two extra choices are the entries before the legs. The -1 that GetCurSel gives for no
  // selection is refused as well.
  if (choice < 0 || choice >= static_cast<int>(m_legs.size()) + 2) return;
  m_choice = choice;
  if (m_cbSeries.GetSafeHwnd() && m_cbSeries.GetCurSel() != choice) m_cbSeries.SetCurSel(choice);
  Show();
}

void CStrategyAnalysisPanel::SetDays(int days) {
  if (m_legs.empty()) return;
  m_days = std::clamp(days, 1, m_limit);
  SyncDaysControls();
  Recalculate();
}

void CStrategyAnalysisPanel::TypeDays(const CString& text) {
  if (m_legs.empty() || m_setting) return;
  const std::string t = text.GetString();
  // An emptied field is left alone, so that the user can clear it before typing a new number.
  if (t.empty()) return;
  char* end = nullptr;
  const long v = std::strtol(t.c_str(), &end, 10);
  // A number beyond the slider is replaced by the days in use, not pulled to the end.
  if (end == t.c_str() || *end != '\0' || v > m_limit || v < 1) {
    SyncDaysControls();
    return;
  }
  m_days = static_cast<int>(v);
  // Only the slider follows here; rewriting the edit would disturb the text and caret while the
  // user is typing.
  m_setting = true;
  if (m_slider.GetSafeHwnd()) m_slider.SetPos(m_days);
  m_setting = false;
  Recalculate();
}

void CStrategyAnalysisPanel::OnHScroll(UINT, UINT, CScrollBar*) {
  if (m_setting || m_legs.empty() || !m_slider.GetSafeHwnd()) return;
  const int pos = m_slider.GetPos();
  // One drag can send several messages with the same position, and only a new position needs a
  // recalculation.
  if (pos == m_days) return;
  SetDays(pos);
}

void CStrategyAnalysisPanel::OnTabChange(NMHDR*, LRESULT* result) {
  *result = 0;
  SelectTab(m_tabs.GetCurSel());
}

void CStrategyAnalysisPanel::OnKindChange() {
  if (!m_setting) SelectKind(m_cbKind.GetCurSel());
}

void CStrategyAnalysisPanel::OnSeriesChange() {
  if (!m_setting) SelectSeries(m_cbSeries.GetCurSel());
}

void CStrategyAnalysisPanel::OnDaysEdit() {
  if (m_setting) return;
  CString t;
  m_edDays.GetWindowText(t);
  TypeDays(t);
}

// The row the user selects is remembered by its price, so that a refill after a new day count
// or a quote keeps it selected.
void CStrategyAnalysisPanel::OnTableItemChanged(NMHDR* hdr, LRESULT* result) {
  *result = 0;
  const auto* item = reinterpret_cast<const NMLISTVIEW*>(hdr);
  // Only a row going from unselected to selected counts; a deselection leaves the remembered price
  // as it was.
  if (m_setting || item == nullptr || item->iItem < 0 || !(item->uNewState & LVIS_SELECTED) || (item->uOldState & LVIS_SELECTED))
    return;
  if (static_cast<size_t>(item->iItem) < m_analysis.prices.size()) m_selectedPrice = m_analysis.prices[size_t(item->iItem)];
}
