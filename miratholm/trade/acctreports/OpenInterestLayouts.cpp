/*
 * Turns the parsed open-interest entries into grid records and keeps their quoted figures current.
 * LoadRecords splits the page's entries into row sources, builds a row from each with the quotes
 * of the moment and keeps the source and its contract under the record's index. OnQuote and
 * UpdateAllQuotes find the source again by that index and rewrite the cells in place, so a new
 * price does not rebuild the records. The two lists and the grid's records therefore have to stay
 * in the same order.
 */
#include "miratholm/trade/acctreports/OpenInterestLayouts.h"

#include <algorithm>

#include "miratholm/common/style/PaintHost.h"
#include "miratholm/trade/acctreports/CReportLoginWnd.h"
#include "miratholm/trade/acctreports/CReportViewBase.h"

namespace {

// The colour set's text colour and its limit-up and limit-down colours.
constexpr int kColorText = 1, kColorRise = 3, kColorFall = 4;

}  // namespace

// Both summaries read the same entries, so they differ only in the columns made of them. A null
// result makes LoadRecords stop before it touches the lists.
const CPairOrderVector* OpenInterestEntriesOf(const COrderHelper& answer, int page) {
  switch (page) {
    case 0:
    case kOpenInterestRealTimePage: return answer.ViewLayoutOISummary();
    case 1: return answer.ViewLayoutOIDetail();
    case 2: return answer.ViewLayoutOffset();
    default: return nullptr;
  }
}

// The setting name is kept as the pointer given, not copied, so its characters have to outlive the
// handler.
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
  // Captions 50196 to 50199 lie between the two ranges and so count as plain text.
  if (!figure) return colors->GetStyleColor(kColorText);
  return colors->GetStyleColor(m_nPage == 1 ? 232 : m_nPage == 2 ? 259 : 208);
}

int COpenInterestLayout::ColumnAlign(int i) const {
  const std::vector<CString>& keys = OpenInterestKeys(m_nPage);
  // A page of no number has an empty key list, so the bound refuses even column 0 there.
  if (i < 0 || i >= static_cast<int>(keys.size())) return DT_LEFT;
  const CString& key = keys[static_cast<size_t>(i)];
  return key == "CONTRACT" || key == "BS" || key == "MATCHDATE" || key == "AUTHNO" || key == "MATCHNO" ? DT_LEFT : DT_RIGHT;
}

BOOL COpenInterestLayout::AddColumns() {
  if (!HasGridWindow() || GetColumnKeys().empty()) return FALSE;
  const ReportColumnShape shape{[this](int i) { return ReportText(OpenInterestCaption(m_nPage, i)); },
                                [this](int i) { return ColumnAlign(i); }, [](int) { return 80; }};
  // The columns have to exist before the hiding below, which looks them up by index and passes
  // over one it does not find.
  BuildReportColumns(*m_pGrid, m_settingValue, OpenInterestLayoutName(m_nPage), GetColumnKeys(), shape, TRUE);
  // The sales desk of kind 1 never sees these, whatever the stored layout says.
  if (SalesKind() == 1)
    for (int i : DeskHidden())
      if (CXTPReportColumn* column = m_pGrid->GetColumns()->Find(i)) column->SetVisible(FALSE);
  return TRUE;
}

// The -1 differs from 1, so a grid without a paint host gets the unrestricted columns and both
// rows of an offset.
int COpenInterestLayout::SalesKind() const {
  IPaintHost* host = GetPaintHost();
  return host != nullptr && m_pGrid != nullptr ? host->GetSalesMenuKind(m_pGrid) : -1;
}

BOOL COpenInterestLayout::LoadRecords(const COrderHelper& answer, CStockkeyPoolMgr*, ReportColorStylePtr colors) {
  const CPairOrderVector* entries = OpenInterestEntriesOf(answer, m_nPage);
  if (!HasGridWindow() || entries == nullptr) return FALSE;
  // For kind 1 the opening fills are left out: an offset entry of two legs gives one source
  // instead of two.
  m_sources = OpenInterestRowSources(m_nPage, *entries, SalesKind() != 1);
  m_shown.clear();
  for (const OpenInterestRowSource& source : m_sources) {
    const OpenInterestRow row = BuildOpenInterestRow(m_nPage, source, m_quote);
    auto* rec = new CXTPReportRecord;
    for (size_t i = 0; i < row.cells.size(); ++i) {
      CXTPReportRecordItem* item = nullptr;
      if (static_cast<int>(i) == ContractColumn()) {
        item = NewSymbolItem(row.cells[i].text);
        // The cell may show the quote's name for the contract, so the tooltip carries the symbol
        // itself.
        item->SetTooltip(row.symbol);
      } else {
        item = NewNumberItem(row.cells[i].text, row.cells[i].number);
      }
      rec->AddItem(item);
    }
    SetCells(rec, row, colors);
    // Requote looks the source up by the record's index, so the grid has to be without records
    // when this loop starts: the first record then gets index 0, like the first source.
    m_pGrid->AddRecord(rec);
    m_shown.push_back(row.symbol);
  }
  return TRUE;
}

void COpenInterestLayout::SetCells(CXTPReportRecord* rec, const OpenInterestRow& row, const ReportColorStylePtr& colors) const {
  // Each cell keeps its colour in both styles, so a switch of the style recolours it in place.
  CReportColorStyle looks[2];
  for (int s = 0; s < 2; ++s) looks[s].SetStyle(s);
  // Without colours style 1 counts as the one shown.
  const int shown = colors != nullptr ? colors->GetStyle() : 1;
  const CReportColorStyle& now = colors != nullptr ? *colors : looks[1];
  for (size_t i = 0; i < row.cells.size() && static_cast<int>(i) < rec->GetItemCount(); ++i) {
    const OpenInterestCell& c = row.cells[i];
    CXTPReportRecordItem* item = rec->GetItem(static_cast<int>(i));
    const COLORREF tone[2] = {looks[0].GetStyleColor(c.colorId), looks[1].GetStyleColor(c.colorId)};
    if (auto* figure = dynamic_cast<CAuthMatchReportRecordItemText*>(item)) {
      static_cast<CXTPReportRecordItemText*>(figure)->SetValue(c.text);
      // The contract's cell keeps the number NewSymbolItem gave it; the others take theirs again,
      // so sorting follows the new figure.
      if (static_cast<int>(i) != ContractColumn()) figure->SetNumber(c.number);
      figure->SetStyleTextColors(tone, shown);
    } else {
      // An item of another class holds a single colour, so it gets the shown style's; a style
      // other than 0 reads entry 1 and stays inside the array.
      item->SetTextColor(tone[shown == 0 ? 0 : 1]);
    }
    // At a limit price the cell is marked by the colour set's limit colours behind it.
    item->SetBackgroundColor(c.limit != 0 ? now.GetStyleColor(c.limit > 0 ? kColorRise : kColorFall) : XTP_REPORT_COLOR_DEFAULT);
  }
}

// Rows are appended to the list, so the caller passes an empty one.
BOOL COpenInterestLayout::RowsInView(std::vector<CXTPReportRow*>* out) const {
  CXTPReportRows* rows = m_pGrid->GetRows();
  if (rows == nullptr) return FALSE;
  int first = 0, last = rows->GetCount() - 1;
  if (m_pGrid->IsVScrollBarShown()) {
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    if (!m_pGrid->GetScrollInfo(SB_VERT, &si, SIF_ALL) || si.nPage == 0) return FALSE;
    first = si.nPos;
    // With position 70, a page of 20 and 82 rows the last index is the smaller of 81 and 89, so
    // 81.
    last = std::min(last, si.nPos + static_cast<int>(si.nPage) - 1);
  }
  for (int i = std::max(0, first); i <= last; ++i)
    if (CXTPReportRow* row = rows->GetAt(i)) out->push_back(row);
  return TRUE;
}

BOOL COpenInterestLayout::Requote(CXTPReportRecord* rec, const ReportColorStylePtr& colors) const {
  const int index = rec != nullptr ? rec->GetIndex() : -1;
  if (index < 0 || index >= static_cast<int>(m_sources.size())) return FALSE;
  SetCells(rec, BuildOpenInterestRow(m_nPage, m_sources[static_cast<size_t>(index)], m_quote), colors);
  return TRUE;
}

// The result tells that the view could be read, not that a row matched: a contract with no row in
// view still gives TRUE and a redraw.
BOOL COpenInterestLayout::OnQuote(void*, CStockkeyPoolMgr*, const CString& symbol, ReportColorStylePtr colors) {
  std::vector<CXTPReportRow*> rows;
  if (!HasGridWindow() || m_pGrid->GetRecords() == nullptr || m_pGrid->GetRecords()->GetCount() == 0 || symbol.IsEmpty() ||
      !RowsInView(&rows))
    return FALSE;
  // Only the contract's rows in view: the others take the price when scrolled into view.
  for (CXTPReportRow* row : rows) {
    CXTPReportRecord* rec = row->GetRecord();
    const int index = rec != nullptr ? rec->GetIndex() : -1;
    // Compared with the contract as loaded and without regard to case, so the quote source is
    // asked just for matching rows.
    if (index >= 0 && index < static_cast<int>(m_shown.size()) && m_shown[static_cast<size_t>(index)].CompareNoCase(symbol) == 0)
      Requote(rec, colors);
  }
  m_pGrid->RedrawControl();
  return TRUE;
}

BOOL COpenInterestLayout::UpdateAllQuotes(void*, CStockkeyPoolMgr*, ReportColorStylePtr colors) {
  if (!HasGridWindow() || m_pGrid->GetRecords() == nullptr) return FALSE;
  const CReportRowWalker end = CReportRowWalker::End(m_pGrid);
  // Goes through the grid's rows without asking what is in view; Requote skips a record that has
  // no source.
  for (CReportRowWalker it = CReportRowWalker::Begin(m_pGrid); it.IsValid(end); it.Next()) Requote(it.Get(), colors);
  m_pGrid->RedrawControl();
  return TRUE;
}

BOOL COpenInterestLayout::IsSymbolShown(void*, CStockkeyPoolMgr*, const CString& symbol) {
  std::vector<CXTPReportRow*> rows;
  if (!HasGridWindow() || symbol.IsEmpty() || !RowsInView(&rows)) return FALSE;
  for (CXTPReportRow* row : rows) {
    const int index = row->GetRecord() != nullptr ? row->GetRecord()->GetIndex() : -1;
    if (index >= 0 && index < static_cast<int>(m_shown.size()) && m_shown[static_cast<size_t>(index)].CompareNoCase(symbol) == 0)
      return TRUE;
  }
  return FALSE;
}

std::unique_ptr<COpenInterestLayout> MakeOpenInterestLayout(BOOL bSecondWindow, int page, CAuthMatchReportCtrl* pGrid,
                                                            const CReportFontSet* pFonts, const char* settingValue) {
  if (bSecondWindow) {
    // The second window counts this as its page 0, but the handler's own page number is 3, which
    // picks the seven columns.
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
