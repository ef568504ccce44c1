#include "miratholm/trade/acctreports/FillLayouts.h"

#include <algorithm>
#include <iterator>
#include <cstdlib>
#include <memory>
#include <utility>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/CStockkeyPoolMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/trade/acctreports/CReportLoginWnd.h"
#include "miratholm/trade/acctreports/CReportViewBase.h"

int FillPageIndex(int page) {
  switch (NormalizeFillPage(page)) {
    case 2: return 1;
    case 3: return 2;
    case 4: return 3;
    case 5: return 4;
    default: return 0;
  }
}

namespace {

CString Grouped(double value, const char* format = "%.0f") {
  CString text;
  text.Format(format, value);
  return COrderUtil::ConvertNumber(text, -1);
}

CXTPReportRecord* RecordOf(const FillReportRow& row) {
  auto* rec = new CXTPReportRecord;
  CString side;
  if (row.cSide == 'B' || row.cSide == 'S') side = ReportText(row.cSide == 'B' ? 50049 : 50050);
  CString count;
  count.Format("%d", row.nFills);
  const double tax = static_cast<double>(row.nTax), net = FillNet(row.cSide, row.dAmount, row.dFee, row.nTax);
  const CString texts[] = {row.strTime, row.strOrderNo, side, row.strSymbol, Grouped(static_cast<double>(row.nQty)),
                           row.dPrice > 0 ? Grouped(row.dPrice, "%.2f") : CString("--"), Grouped(row.dAmount), count,
                           Grouped(row.dFee), Grouped(tax), Grouped(net)};
  const double none = CAuthMatchReportRecordItemText::kNoNumber;
  const double numbers[] = {none, none, none, none, static_cast<double>(row.nQty), row.dPrice > 0 ? row.dPrice : none,
                            row.dAmount, static_cast<double>(row.nFills), row.dFee, tax, net};
  static_assert(std::size(texts) == std::size(numbers));
  for (size_t i = 0; i < std::size(texts); ++i)
    rec->AddItem(i == 3 ? NewSymbolItem(texts[i]) : NewNumberItem(texts[i], numbers[i]));
  for (const FillReportRow& child : row.children) rec->GetChilds()->Add(RecordOf(child));
  return rec;
}

// The message's clock is HHMMSS and its milliseconds.
CString ClockText(const CString& clock) {
  return clock.GetLength() >= 6 ? clock.Left(2) + ":" + clock.Mid(2, 2) + ":" + clock.Mid(4, 2) : clock;
}

}  // namespace

ReportFill ToReportFill(const ReportMessageFill& f) {
  ReportFill r;
  r.strTime = ClockText(f.time);
  r.strOrderNo = f.orderNo;
  r.cSide = f.side;
  r.strSymbol = f.symbol;
  r.nQty = f.shares;
  r.dPrice = f.price;
  r.dAmount = f.price * static_cast<double>(f.shares);
  r.dFee = static_cast<double>(f.fee);
  r.nTax = f.tax;
  return r;
}

double FillNet(char side, double amount, double fee, long long tax) {
  // A sale brings its amount less what it costs; a purchase costs its amount with its charges
  // (a row without a side counts as bought).
  return side == 'S' ? amount - fee - static_cast<double>(tax) : -(amount + fee + static_cast<double>(tax));
}

CFillLayout::CFillLayout(CAuthMatchReportCtrl* pGrid, const CReportFontSet* pFonts, int page, const char* settingValue)
    : CReportLayoutHandler(pGrid, pFonts), m_nPage(NormalizeFillPage(page)), m_settingValue(settingValue) {}

const std::vector<CString>& CFillLayout::Keys() {
  static const std::vector<CString> keys = {"TIME", "NO", "BS", "ID", "QTY", "PRICE", "AMT", "CNT", "FEE", "TAX", "NET"};
  return keys;
}

CString CFillLayout::Caption(int i) {
  return ReportText(i < 8 ? 50041 + static_cast<UINT>(i) : 50076 + static_cast<UINT>(i - 8));
}

const char* CFillLayout::LayoutName(int page) {
  static const char* const kNames[] = {"CMatchSortDataTime", "CMatchQueryData", "CMatchTradeMergerData",
                                       "CMatchArrangeByAuthNoData", "CMatchStatisticsByBSData"};
  return kNames[FillPageIndex(page)];
}

void CFillLayout::SaveLayout() {
  if (HasGridWindow()) SaveReportColumns(*m_pGrid, m_settingValue, LayoutName(m_nPage), Keys());
}

CString CFillLayout::GetTitle() { return ReportText(50036 + static_cast<UINT>(FillPageIndex(m_nPage))); }

void CFillLayout::ApplyColors(ReportColorStylePtr colors) {
  // Each page has its block of the colour set; the grouped pages share the fill query's.
  static constexpr PaintColorIds kByTime{17, 15, 16, 18, 19, 20}, kQuery{54, 52, 53, 55, 56, 57},
      kMerged{75, 73, 74, 76, 77, 78};
  ApplyPaintColors(colors, m_nPage == 0 ? kByTime : m_nPage == 3 ? kMerged : kQuery);
}

COLORREF CFillLayout::GetColumnColor(UINT, ReportColorStylePtr colors, BOOL bFlag) {
  // Summary figures: rising (a credit) or falling (a debit) as the flag says.
  return colors != nullptr ? colors->GetStyleColor(bFlag ? 3 : 4) : 0;
}

BOOL CFillLayout::AddColumns() {
  if (!HasGridWindow()) return FALSE;
  const ReportColumnShape shape{&Caption, &Align, &Width};
  BuildReportColumns(*m_pGrid, m_settingValue, LayoutName(m_nPage), Keys(), shape, TRUE);
  return TRUE;
}

BOOL CFillLayout::LoadRecords(const COrderHelper& answer, CStockkeyPoolMgr*, ReportColorStylePtr) {
  if (!HasGridWindow()) return FALSE;
  std::vector<ReportFill> fills;
  for (const ReportMessageFill& f : answer.ViewLayoutMatch(FALSE)) fills.push_back(ToReportFill(f));
  for (const FillReportRow& row : BuildFillPage(m_nPage, fills)) m_pGrid->AddRecord(RecordOf(row));
  return TRUE;
}

std::unique_ptr<CFillLayout> MakeFillLayout(int page, CAuthMatchReportCtrl* pGrid, const CReportFontSet* pFonts,
                                            const char* settingValue) {
  switch (NormalizeFillPage(page)) {
    case 2: return std::make_unique<CMatchQueryLayout>(pGrid, pFonts, settingValue);
    case 3: return std::make_unique<CMatchTradeMergerLayout>(pGrid, pFonts, settingValue);
    case 4: return std::make_unique<CMatchByAuthNoLayout>(pGrid, pFonts, settingValue);
    case 5: return std::make_unique<CMatchStatisticsByBSLayout>(pGrid, pFonts, settingValue);
    default: return std::make_unique<CMatchSortLayout>(pGrid, pFonts, settingValue);
  }
}

// ---- The grouped pages ----

namespace {

constexpr int kColorText = 1, kColorUpLimit = 3, kColorDownLimit = 4;
constexpr UINT kTotalLabel = 58345, kBuyTotal = 58346, kSellTotal = 58347;

// The live price field and the change whose sign colours it.
constexpr int kFieldLive = 48, kFieldChange = 78;

// A volume in the fill's units: "@" and the shares for an odd lot (trade type 1), else the
// shares in trading units (a unit below 1 counts as 1).
CString VolumeText(const COrder& fill, int qty) {
  if (fill.TT == 1) return "@" + Grouped(static_cast<double>(qty), "%.0f");
  const int unit = std::max(1, fill.GetVolUnit());
  return Grouped(static_cast<double>(qty / unit), "%.0f");
}

// The key's text of a field and whether it has a value.
BOOL FieldText(const CStockKey* key, int field, CString* text) {
  text->Empty();
  if (key == nullptr || !key->IsQuoteValid()) return FALSE;
  key->GetFieldString(field, *text);
  text->Trim();
  char* end = nullptr;
  if (text->IsEmpty() || *text == "--") return FALSE;
  std::strtod(text->GetString(), &end);
  return end != text->GetString();
}

double Number(const CString& text) {
  CString plain = text;
  plain.Remove(',');
  return std::atof(plain.GetString());
}

ReportColorStylePtr StyleOf(const ReportColorStylePtr& colors, int style) {
  auto look = colors != nullptr ? std::make_shared<CReportColorStyle>(*colors) : std::make_shared<CReportColorStyle>();
  look->SetStyle(style);
  return look;
}

CAuthMatchReportRecordItemText* TextItemAt(CXTPReportRecord* rec, int i) {
  return rec != nullptr && i < rec->GetItemCount() ? dynamic_cast<CAuthMatchReportRecordItemText*>(rec->GetItem(i)) : nullptr;
}

}  // namespace

const std::vector<CString>& CGroupedFillLayout::GroupedKeys(int page) {
  static const std::vector<CString> byOrder = {"NO", "STOCK", "BSTYPE", "MATCHPRICE", "MATCHVOL", "MATCHAMOUNT", "RTPRICE"};
  static const std::vector<CString> bySide(byOrder.begin() + 1, byOrder.end());
  return page == 4 ? byOrder : bySide;
}

CString CGroupedFillLayout::GroupedCaption(int page, int i) {
  if (i < 0 || i >= static_cast<int>(GroupedKeys(page).size())) return CString();
  // The shares' caption is the one of the sales desks' menus (they count in trading units).
  if (ColumnOf(page, i) == kVolume) return ReportText(50058);
  return ReportText((page == 4 ? 58330u : 58360u) + static_cast<UINT>(i));
}

int CGroupedFillLayout::GroupedAlign(int page, int i) { return ColumnOf(page, i) >= kPrice ? DT_RIGHT : DT_LEFT; }

void CGroupedFillLayout::SaveLayout() {
  if (HasGridWindow()) SaveReportColumns(*m_pGrid, GetSettingValue(), LayoutName(GetPage()), GroupedKeys(GetPage()));
}

CString CGroupedFillLayout::GetTitle() { return ReportText(GetPage() == 4 ? 58320 : 58321); }

BOOL CGroupedFillLayout::AddColumns() {
  if (!HasGridWindow()) return FALSE;
  const int page = GetPage();
  const ReportColumnShape shape{[page](int i) { return GroupedCaption(page, i); },
                                [page](int i) { return GroupedAlign(page, i); }, [](int) { return 80; }};
  // Groups keep their order: the stored layout gives only which columns show.
  BuildReportColumns(*m_pGrid, GetSettingValue(), LayoutName(page), GroupedKeys(page), shape, FALSE);
  return TRUE;
}

int CGroupedFillLayout::CellColorId(Column column, int side, const double* change, BOOL atLimit, BOOL total) const {
  // Page 5's block of the colour set follows page 4's.
  const int base = GetPage() == 4 ? 0 : 14;
  if (total) return 112 + base;
  const int sideColor = side == 'B' ? 103 + base : side == 'S' ? 104 + base : 0;
  switch (column) {
    case kNo: return 101;
    case kStock: return 102 + base;
    case kSide: return sideColor != 0 ? sideColor : kColorText;
    case kPrice: return atLimit || sideColor == 0 ? kColorText : sideColor;
    case kVolume: return 107 + base;
    case kAmount: return 108 + base;
    case kLive:
      if (atLimit || change == nullptr) return kColorText;
      return (*change > 0 ? 109 : *change < 0 ? 110 : 111) + base;
  }
  return kColorText;
}

void CGroupedFillLayout::SetLivePrice(CXTPReportRecord* rec, const CStockKey* key, const CString& code,
                                      const ReportColorStylePtr& colors) {
  CAuthMatchReportRecordItemText* item = TextItemAt(rec, LiveColumn());
  if (item == nullptr) return;
  CString text, changeText;
  const BOOL has = FieldText(key, kFieldLive, &text);
  const double value = has ? Number(text) : CAuthMatchReportRecordItemText::kNoNumber;
  item->SetCaption(has ? text : CString("--"));
  item->SetValue(value);
  const BOOL up = has && IsUpLimitPrice(code, value, key), down = has && !up && IsDownLimitPrice(code, value, key);
  double change = 0;
  const BOOL hasChange = has && FieldText(key, kFieldChange, &changeText);
  if (hasChange) change = Number(changeText);
  COLORREF tone[2];
  for (int style = 0; style < 2; ++style)
    tone[style] = StyleOf(colors, style)->GetStyleColor(CellColorId(kLive, 0, hasChange ? &change : nullptr, up || down, FALSE));
  item->SetStyleTextColors(tone, colors->GetStyle());
  // The limit colour comes on top of the style's.
  if (up || down) item->SetTextColor(colors->GetStyleColor(up ? kColorUpLimit : kColorDownLimit));
}

CGroupedFillLayout::~CGroupedFillLayout() { KeepPooled(nullptr, {}); }

void CGroupedFillLayout::KeepPooled(CStockkeyPoolMgr* pPool, std::vector<CString> symbols) {
  if (m_pPooledIn != nullptr)
    for (const CString& symbol : m_pooled) m_pPooledIn->DelPoolStockKey(symbol);
  m_pPooledIn = pPool;
  m_pooled = std::move(symbols);
}

BOOL CGroupedFillLayout::LoadRecords(const COrderHelper& answer, CStockkeyPoolMgr* pPool, ReportColorStylePtr colors) {
  if (!HasGridWindow()) return FALSE;
  const CGroupOrderMatchVector* groups = answer.ViewLayoutMatchPrice(GetPage() == 4 ? 0 : 1);
  if (groups == nullptr) return FALSE;
  if (colors == nullptr) colors = std::make_shared<CReportColorStyle>();
  const int page = GetPage(), columns = static_cast<int>(GroupedKeys(page).size());
  const ReportColorStylePtr styles[2] = {StyleOf(colors, 0), StyleOf(colors, 1)};
  const double none = CAuthMatchReportRecordItemText::kNoNumber;
  std::vector<CString> pooled;
  for (const CGroupOrderMatch& group : *groups) {
    if (group.fills.empty()) continue;
    BOOL buy = FALSE, sell = FALSE, complete = TRUE;
    for (const COrder& original : group.fills) {
      if (original.ProdID.IsEmpty()) {
        // The rest of the group cannot be shown without its symbol: the next group follows.
        complete = FALSE;
        break;
      }
      COrder fill = original;
      fill.ProdID = GetKelvoSymbolId(fill.ProdID);
      CStockKey* key = pPool != nullptr ? pPool->AddPoolStockKey(fill.ProdID, FALSE, TRUE, TRUE, FALSE) : nullptr;
      if (key != nullptr) pooled.push_back(fill.ProdID);
      auto* rec = new CXTPReportRecord;
      const BOOL priceUp = IsUpLimitPrice(fill.ProdID, fill.Price, key);
      const BOOL priceDown = !priceUp && IsDownLimitPrice(fill.ProdID, fill.Price, key);
      for (int i = 0; i < columns; ++i) {
        const Column column = ColumnOf(page, i);
        CString text, link;
        double value = none;
        switch (column) {
          case kNo: text = fill.OrderNo; break;
          case kStock: {
            CString name, id;
            if (key != nullptr && key->GetName(name) && !name.IsEmpty()) {
              text = name;
              key->GetID(id);
              link = id.IsEmpty() ? fill.ProdID : id;
            } else {
              text = link = fill.ProdID;
            }
            break;
          }
          case kSide: {
            const UINT credit = fill.OT == 0 ? 37203 : fill.OT == 5 ? 37204 : fill.OT == 6 ? 37205 : 0;
            if (credit != 0) text = ReportText(credit);
            if (fill.BS == 'B') text += ReportText(37201), buy = TRUE;
            if (fill.BS == 'S') text += ReportText(37202), sell = TRUE;
            break;
          }
          case kPrice:
            text = FormatAttrPrice(fill.Price, key, "%.2f");
            value = fill.Price;
            break;
          case kVolume: text = VolumeText(fill, fill.MatchVol); break;
          case kAmount: text = Grouped(fill.Amt[0]); break;
          case kLive: break;
        }
        auto* item = new CAuthMatchReportRecordItemText(text, value);
        rec->AddItem(item);
        if (column == kLive) {
          SetLivePrice(rec, key, fill.ProdID, colors);
          continue;
        }
        const BOOL atLimit = column == kPrice && (priceUp || priceDown);
        if (!link.IsEmpty()) {
          item->SetTooltip(link);
          item->AddHyperlink(new CXTPReportHyperlink(0, text.GetLength()));
        }
        COLORREF tone[2];
        for (int style = 0; style < 2; ++style)
          tone[style] = styles[style]->GetStyleColor(CellColorId(column, fill.BS, nullptr, atLimit, FALSE));
        item->SetStyleTextColors(tone, colors->GetStyle());
        if (atLimit) item->SetTextColor(colors->GetStyleColor(priceUp ? kColorUpLimit : kColorDownLimit));
      }
      m_pGrid->AddRecord(rec);
    }
    if (!complete) continue;
    const COrder& first = group.fills.front();
    auto total = [&](BOOL buyRow) {
      auto* rec = new CXTPReportRecord;
      COLORREF tone[2];
      for (int style = 0; style < 2; ++style) tone[style] = styles[style]->GetStyleColor(CellColorId(kStock, 0, nullptr, FALSE, TRUE));
      for (int i = 0; i < columns; ++i) {
        CString text;
        if (i == 0) text = ReportText(kTotalLabel);
        if (i == 1) text = ReportText(buyRow ? kBuyTotal : kSellTotal);
        switch (ColumnOf(page, i)) {
          case kPrice: text = Grouped(buyRow ? group.buyAvgPrice : group.sellAvgPrice, "%.4f"); break;
          case kVolume: text = VolumeText(first, buyRow ? group.buyQty : group.sellQty); break;
          case kAmount: text = Grouped(buyRow ? group.buyAmount : group.sellAmount); break;
          default: break;
        }
        auto* item = new CAuthMatchReportRecordItemText(text, Number(text));
        item->SetStyleTextColors(tone, colors->GetStyle());
        rec->AddItem(item);
      }
      m_pGrid->AddRecord(rec);
    };
    if (buy) total(TRUE);
    if (sell) total(FALSE);
    auto* blank = new CXTPReportRecord;
    for (int i = 0; i < columns; ++i) blank->AddItem(new CAuthMatchReportRecordItemText(""));
    m_pGrid->AddRecord(blank);
  }
  KeepPooled(pPool, std::move(pooled));
  return TRUE;
}

BOOL CGroupedFillLayout::QuotedRange(int* pFirst, int* pEnd) const {
  const int count = m_pGrid->GetRecords() != nullptr ? m_pGrid->GetRecords()->GetCount() : 0;
  *pFirst = 0;
  *pEnd = count;
  if ((m_pGrid->GetStyle() & WS_VSCROLL) == 0) return TRUE;
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  if (!m_pGrid->GetScrollInfo(SB_VERT, &si, SIF_ALL) || si.nPage == 0) return FALSE;
  *pFirst = std::clamp(si.nPos, 0, count);
  *pEnd = std::min(count, si.nPos + static_cast<int>(si.nPage));
  return TRUE;
}

BOOL CGroupedFillLayout::OnQuote(void*, CStockkeyPoolMgr* pPool, const CString& symbol, ReportColorStylePtr colors) {
  if (!HasGridWindow() || m_pGrid->GetRecords() == nullptr || m_pGrid->GetRecords()->GetCount() == 0 || pPool == nullptr)
    return FALSE;
  CStockKey* key = pPool->GetPoolStockKey(symbol);
  int first = 0, end = 0;
  if (key == nullptr || !QuotedRange(&first, &end)) return FALSE;
  if (colors == nullptr) colors = std::make_shared<CReportColorStyle>();
  CString name;
  key->GetName(name);
  for (int i = first; i < end; ++i) {
    CXTPReportRecord* rec = m_pGrid->GetRecords()->GetAt(i);
    CAuthMatchReportRecordItemText* stock = TextItemAt(rec, StockColumn());
    if (stock != nullptr && !name.IsEmpty() && stock->GetCaption(nullptr) == name && TextItemAt(rec, LiveColumn()) != nullptr)
      SetLivePrice(rec, key, symbol, colors);
  }
  m_pGrid->RedrawControl();
  return TRUE;
}

BOOL CGroupedFillLayout::UpdateAllQuotes(void*, CStockkeyPoolMgr* pPool, ReportColorStylePtr colors) {
  if (!HasGridWindow() || m_pGrid->GetRecords() == nullptr || m_pGrid->GetRecords()->GetCount() == 0) return FALSE;
  if (colors == nullptr) colors = std::make_shared<CReportColorStyle>();
  CXTPReportRows* rows = m_pGrid->GetRows();
  for (int i = 0; rows != nullptr && pPool != nullptr && i < rows->GetCount(); ++i) {
    CXTPReportRecord* rec = rows->GetAt(i) != nullptr ? rows->GetAt(i)->GetRecord() : nullptr;
    CAuthMatchReportRecordItemText* stock = TextItemAt(rec, StockColumn());
    if (stock == nullptr) continue;
    // The cell shows the name, its tip the symbol the key was pooled under.
    const CString shown = stock->GetTooltip().IsEmpty() ? CString(stock->GetCaption(nullptr)) : stock->GetTooltip();
    CStockKey* key = shown.IsEmpty() ? nullptr : pPool->GetPoolStockKey(shown);
    if (key == nullptr) continue;
    key->UpdateQuote();
    SetLivePrice(rec, key, shown, colors);
  }
  m_pGrid->RedrawControl();
  return TRUE;
}

BOOL CGroupedFillLayout::IsSymbolShown(void*, CStockkeyPoolMgr* pPool, const CString& symbol) {
  if (!HasGridWindow() || m_pGrid->GetRecords() == nullptr || m_pGrid->GetRecords()->GetCount() == 0 || pPool == nullptr)
    return FALSE;
  CStockKey* key = pPool->GetPoolStockKey(symbol);
  int first = 0, end = 0;
  if (key == nullptr || !QuotedRange(&first, &end)) return FALSE;
  CString name;
  key->GetName(name);
  for (int i = first; i < end; ++i) {
    CAuthMatchReportRecordItemText* stock = TextItemAt(m_pGrid->GetRecords()->GetAt(i), StockColumn());
    if (stock != nullptr && !name.IsEmpty() && stock->GetCaption(nullptr) == name) return TRUE;
  }
  return FALSE;
}
