#include "miratholm/trade/acctreports/OpenInterestLayouts.h"

#include "miratholm/common/style/PaintHost.h"
#include "miratholm/trade/acctreports/CReportLoginWnd.h"
#include "miratholm/trade/acctreports/CReportViewBase.h"

namespace {

// The colour set's text colour and its limit-up and limit-down colours.
constexpr int kColorText = 1, kColorRise = 3, kColorFall = 4;

}  // namespace

const CPairOrderVector* OpenInterestEntriesOf(const COrderHelper& answer, int page) {
  switch (page) {
    case 0:
    case kOpenInterestRealTimePage: return answer.ViewLayoutOISummary();
    case 1: return answer.ViewLayoutOIDetail();
    case 2: return answer.ViewLayoutOffset();
    default: return nullptr;
  }
}

COpenInterestLayout::COpenInterestLayout(CAuthMatchReportCtrl* pGrid, const CReportFontSet* pFonts, int page,
                                         const char* settingValue)
    : CReportLayoutHandler(pGrid, pFonts), m_nPage(page), m_settingValue(settingValue) {}

void COpenInterestLayout::SaveLayout() {
  if (HasGridWindow()) SaveReportColumns(*m_pGrid, m_settingValue, OpenInterestLayoutName(m_nPage), GetColumnKeys());
}

CString COpenInterestLayout::GetTitle() { return ReportText(OpenInterestTitle(m_nPage)); }

void COpenInterestLayout::ApplyColors(ReportColorStylePtr colors) {
  ApplyPaintColors(colors, {174, 172, 173, 175, 176, 177});
  if (HasGridWindow()) m_pGrid->RedrawControl();
}

COLORREF COpenInterestLayout::GetColumnColor(UINT nItemId, ReportColorStylePtr colors, BOOL) {
  if (colors == nullptr) return 0;
  // The figure captions take the page's colour, every other caption the text colour.
  const bool figure = (nItemId >= 50190 && nItemId <= 50195) || (nItemId >= 50200 && nItemId <= 50205);
  if (!figure) return colors->GetStyleColor(kColorText);
  return colors->GetStyleColor(m_nPage == 1 ? 232 : m_nPage == 2 ? 259 : 208);
}

int COpenInterestLayout::ColumnAlign(int i) const {
  const std::vector<CString>& keys = OpenInterestKeys(m_nPage);
  if (i < 0 || i >= static_cast<int>(keys.size())) return DT_LEFT;
  const CString& key = keys[static_cast<size_t>(i)];
  return key == "CONTRACT" || key == "BS" || key == "MATCHDATE" || key == "AUTHNO" || key == "MATCHNO" ? DT_LEFT : DT_RIGHT;
}

BOOL COpenInterestLayout::AddColumns() {
  if (!HasGridWindow() || GetColumnKeys().empty()) return FALSE;
  const ReportColumnShape shape{[this](int i) { return ReportText(OpenInterestCaption(m_nPage, i)); },
                                [this](int i) { return ColumnAlign(i); }, [](int) { return 80; }};
  BuildReportColumns(*m_pGrid, m_settingValue, OpenInterestLayoutName(m_nPage), GetColumnKeys(), shape, TRUE);
  // The sales desk of kind 1 never sees these, whatever the stored layout says.
  if (SalesKind() == 1)
    for (int i : DeskHidden())
      if (CXTPReportColumn* column = m_pGrid->GetColumns()->Find(i)) column->SetVisible(FALSE);
  return TRUE;
}

int COpenInterestLayout::SalesKind() const {
  IPaintHost* host = GetPaintHost();
  return host != nullptr && m_pGrid != nullptr ? host->GetSalesMenuKind(m_pGrid) : -1;
}

BOOL COpenInterestLayout::LoadRecords(const COrderHelper& answer, CStockkeyPoolMgr*, ReportColorStylePtr colors) {
  const CPairOrderVector* entries = OpenInterestEntriesOf(answer, m_nPage);
  if (!HasGridWindow() || entries == nullptr) return FALSE;
  // Each cell keeps its colour in both styles, so a switch of the style recolours it in place.
  CReportColorStyle looks[2];
  for (int s = 0; s < 2; ++s) looks[s].SetStyle(s);
  const int shown = colors != nullptr ? colors->GetStyle() : 1;
  const CReportColorStyle& now = colors != nullptr ? *colors : looks[1];
  m_shown.clear();
  for (const OpenInterestRow& row : BuildOpenInterestRows(m_nPage, *entries, m_quote, SalesKind() != 1)) {
    auto* rec = new CXTPReportRecord;
    for (size_t i = 0; i < row.cells.size(); ++i) {
      const OpenInterestCell& c = row.cells[i];
      CXTPReportRecordItem* item = nullptr;
      if (static_cast<int>(i) == ContractColumn()) {
        item = NewSymbolItem(c.text);
        item->SetTooltip(row.symbol);
      } else {
        item = NewNumberItem(c.text, c.number);
      }
      const COLORREF tone[2] = {looks[0].GetStyleColor(c.colorId), looks[1].GetStyleColor(c.colorId)};
      if (auto* figure = dynamic_cast<CAuthMatchReportRecordItemText*>(item))
        figure->SetStyleTextColors(tone, shown);
      else
        item->SetTextColor(tone[shown == 0 ? 0 : 1]);
      // At a limit price the cell is marked by the colour set's limit colours behind it.
      if (c.limit != 0) item->SetBackgroundColor(now.GetStyleColor(c.limit > 0 ? kColorRise : kColorFall));
      rec->AddItem(item);
    }
    m_pGrid->AddRecord(rec);
    m_shown.push_back(row.symbol);
  }
  return TRUE;
}

BOOL COpenInterestLayout::IsSymbolShown(void*, CStockkeyPoolMgr*, const CString& symbol) {
  for (const CString& s : m_shown)
    if (s.CompareNoCase(symbol) == 0) return TRUE;
  return FALSE;
}

std::unique_ptr<COpenInterestLayout> MakeOpenInterestLayout(BOOL bSecondWindow, int page, CAuthMatchReportCtrl* pGrid,
                                                            const CReportFontSet* pFonts, const char* settingValue) {
  if (bSecondWindow) {
    if (page == 0) return std::make_unique<CFXOPTOIRealTimeLayout>(pGrid, pFonts, settingValue);
    if (page == 1) return std::make_unique<CFXOPTOIDetailLayout2>(pGrid, pFonts, settingValue);
    return nullptr;
  }
  switch (page) {
    case 0: return std::make_unique<CFXOPTOICollectLayout>(pGrid, pFonts, settingValue);
    case 1: return std::make_unique<CFXOPTOIDetailLayout>(pGrid, pFonts, settingValue);
    case 2: return std::make_unique<CFXOPTOffsetLayout>(pGrid, pFonts, settingValue);
    default: return nullptr;
  }
}
