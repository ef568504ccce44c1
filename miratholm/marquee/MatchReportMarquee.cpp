#include "miratholm/marquee/MatchReportMarquee.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>

#include "clientlibs/HalpProxy/CHalpCore.h"
#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/goxStock/CStaticKey.h"
#include "clientlibs/goxStock/CStockAttr.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/text/SymbolNames.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"

namespace {

constexpr UINT kIdsNoFill = 47460;
constexpr UINT kIdsOrderReport = 47464;
constexpr UINT kIdsMarketPrice = 37229;
constexpr size_t kStockLineMax = 77;
constexpr size_t kFutOptLineMax = 94;
constexpr int kGap = 5;

// The characters of a fixed-width field; a shorter line gives what it has.
std::string Field(const std::string& line, size_t offset, size_t length) {
  if (offset >= line.size()) return std::string();
  return line.substr(offset, length);
}

int Number(const std::string& line, size_t offset, size_t length) { return std::atoi(Field(line, offset, length).c_str()); }

char CharAt(const std::string& line, size_t offset) { return offset < line.size() ? line[offset] : '\0'; }

CString Trimmed(const std::string& text) {
  CString s(text.c_str());
  s.Trim();
  return s;
}

CString TimeText(int hhmmss) {
  CString s;
  s.Format("%.2d:%.2d:%.2d", hhmmss / 10000, (hhmmss % 10000) / 100, hhmmss % 100);
  return s;
}

void SetKind(int kindCode, CMatchReportRecord* r) {
  r->kindCode = kindCode;
  const UINT id = kindCode == 1 || kindCode == 2 ? 47456 : kindCode == 88 ? 47457 : kindCode == 4 ? 47458 : kindCode == 3 ? 47459 : 0;
  r->kind = id ? static_cast<int>(id - 47455) : 0;
  r->kindText = id ? LoadMarqueeString(id) : CString();
}

void SetSide(char side, int kindCode, CMatchReportRecord* r) {
  r->side = side == 'B' ? (kindCode == 88 ? 1 : 3) : side == 'S' ? (kindCode == 88 ? 2 : 4) : 0;
  r->sideText = r->side ? LoadMarqueeString(static_cast<UINT>(47470 + r->side)) : CString();
}

// The symbol of a line's code: the quote library's product-wide id of the code (its market's
// suffix added, whatever the market); the code itself when the library knows none.
CString ResolveSymbol(const CString& code) {
  char id[20] = {};
  if (!code.IsEmpty() && HalpGetKelvoID(-1, static_cast<LPCSTR>(code), id, static_cast<int>(sizeof id))) return id;
  return code;
}

// The line price with its implied decimals in the symbol's own; FALSE when the symbol has no
// price (it is unknown).
BOOL SymbolPrice(const CString& symbol, int linePrice, int lineDecimals, int* pPrice, CString* pText) {
  const HalpSymbolPtr sym = CHalpCore::Get().Find(static_cast<LPCSTR>(symbol));
  CString probe;
  if (!sym || CStaticKey().GetFieldString(symbol, SF_SYMBOL, probe) == QUOTE_NOVALUE) return FALSE;
  long long v = linePrice;
  for (int d = sym->decimalPt; d < lineDecimals; ++d) v /= 10;
  for (int d = lineDecimals; d < sym->decimalPt; ++d) v *= 10;
  *pPrice = static_cast<int>(v);
  CStockAttr::FormatScaled(*pText, v, sym->decimalPt, false);
  return TRUE;
}

// The limits of a known symbol for the fill's day. The symbol table dates its limit prices
// (field 169, the day of fields 170 and 171): limits of another day are not the fill's and are
// not taken. A table that keeps no dated limits leaves them to the quote's limits of the day.
constexpr int kStfLimitDate = 169;
constexpr int kStfLimitUp = 170;
constexpr int kStfLimitDown = 171;

void SetLimits(CMatchReportRecord* r) {
  long day = 0;
  if (g_pStockMgr && g_pStockMgr->LookUpSymbolGetValue(kStfLimitDate, r->symbol, CString(), &day)) {
    r->limitUp = r->limitDown = 0;
    if (day != r->date) return;
    long v = 0;
    if (g_pStockMgr->LookUpSymbolGetValue(kStfLimitUp, r->symbol, CString(), &v)) r->limitUp = static_cast<int>(v);
    v = 0;
    if (g_pStockMgr->LookUpSymbolGetValue(kStfLimitDown, r->symbol, CString(), &v)) r->limitDown = static_cast<int>(v);
    return;
  }
  CString text;
  const int up = CStaticKey().GetFieldString(r->symbol, SF_UPLIMIT, text);
  const int down = CStaticKey().GetFieldString(r->symbol, SF_DOWNLIMIT, text);
  r->limitUp = up == QUOTE_NOVALUE ? 0 : up;
  r->limitDown = down == QUOTE_NOVALUE ? 0 : down;
}

void ParseStock(const std::string& line, CMatchReportRecord* r) {
  r->date = Number(line, 55, 8);
  r->time = Number(line, 63, 6);
  r->timeText = r->time ? TimeText(r->time) : CString();
  r->orderNo = Field(line, 11, 5).c_str();
  r->account = Number(line, 4, 7);
  if (r->account > 0) r->accountText.Format("%.7d", r->account);
  const int kindCode = Number(line, 2, 2);
  SetSide(CharAt(line, 18), kindCode, r);
  const char suffix = CharAt(line, 17);
  if (suffix == '0' || suffix == '3' || suffix == '4')
    r->sideText += LoadMarqueeString(suffix == '0' ? 47475 : suffix == '3' ? 47476 : 47477);
  SetKind(kindCode, r);
  r->symbol = ResolveSymbol(Trimmed(Field(line, 19, 6)));
  const int price = Number(line, 25, 8);
  if (price == 0) {
    r->price = 0;
    r->priceText = LoadMarqueeString(kIdsMarketPrice);
  } else if (!SymbolPrice(r->symbol, price, 2, &r->price, &r->priceText)) {
    r->price = QUOTE_NOVALUE;
    r->priceText.Empty();
  }
  r->qty = Number(line, 33, 8);
  r->qtyText.Format(CharAt(line, 16) == '2' ? "@%d" : "%d", r->qty);
  r->qtyText = COrderUtil::ConvertNumber(r->qtyText, -1);
  r->cls = kindCode == 88 ? 4 : 1;
  r->tailNo = Number(line, 69, 8);
}

// The position and condition of a futures line after its side text: "(position condition)"
// when the condition is a known one.
void AppendCondition(const std::string& line, CMatchReportRecord* r) {
  const char position = CharAt(line, 20), condition = CharAt(line, 19);
  if (condition == 'F' || condition == 'I' || condition == 'R') {
    const CString pos = position == '0' ? LoadMarqueeString(47461)
                        : position == '1' ? LoadMarqueeString(47462)
                        : position == '2' ? LoadMarqueeString(47463)
                                          : CString();
    const CString cond = LoadMarqueeString(condition == 'F' ? 47478 : condition == 'I' ? 47479 : 47480);
    CString extra;
    extra.Format("(%s %s)", (LPCSTR)pos, (LPCSTR)cond);
    r->sideText += extra;
  }
}

// The quote library's id of a line's code; FALSE when it knows none.
BOOL KnownSymbol(const CString& code, CString* pId) {
  *pId = ResolveSymbol(code);
  return CHalpCore::Get().Find(static_cast<LPCSTR>(*pId)) != nullptr;
}

// One leg of a futures or options line (leg 0, or leg 1 of a two-leg line: its own symbol, side
// and price; the price and quantity only for a day trade).
void ParseFutOpt(const std::string& line, int leg, CMatchReportRecord* r) {
  r->date = Number(line, 72, 8);
  r->time = Number(line, 80, 6);
  r->timeText = leg == 0 || r->time != 0 ? TimeText(r->time) : CString();
  r->orderNo = Field(line, 12, 5).c_str();
  r->account = Number(line, 5, 7);
  r->accountText.Format("%.7d", r->account);
  r->secondLeg = leg != 0;
  const int kindCode = Number(line, 3, 2);
  const size_t codeAt = leg == 0 ? 21 : 42, sideAt = leg == 0 ? 31 : 52, priceAt = leg == 0 ? 32 : 53;
  SetSide(CharAt(line, sideAt), kindCode, r);
  AppendCondition(line, r);
  SetKind(kindCode, r);
  r->symbol = ResolveSymbol(Trimmed(Field(line, codeAt, 10)));
  CString digits = Trimmed(Field(line, priceAt, 10));
  digits.TrimLeft('0');
  r->price = std::atoi(digits);
  r->cls = kindCode == 88 ? 4 : 1;
  r->tailNo = Number(line, 86, 8);
  if (leg != 0 && kindCode != 88) return;
  if (digits.IsEmpty() && CharAt(line, 18) == ' ') r->priceText.Empty();
  else if (r->price == 0) r->priceText = LoadMarqueeString(kIdsMarketPrice);
  else if (!SymbolPrice(r->symbol, r->price, 3, &r->price, &r->priceText)) r->priceText.Format("%g", r->price * 0.001);
  r->qty = Number(line, 63, 4);
  r->qtyText.Format("%d", r->qty);
  r->qtyText = COrderUtil::ConvertNumber(r->qtyText, -1);
}

// A two-leg fill (a spread) as one record: both legs' names with their sides, the overall side
// and, unless the first leg was a market-price fill, the spread's price: for a day trade the
// legs' sum when both have the same side, else the second less the first; the first leg's price
// for other kinds. The record names no symbol and no price value (no limit fill).
void ParseSpread(const std::string& line, CMatchReportRecord* r) {
  r->time = Number(line, 80, 6);
  r->timeText = TimeText(r->time);
  r->orderNo = Field(line, 12, 5).c_str();
  r->account = Number(line, 5, 7);
  if (r->account > 0) r->accountText.Format("%.7d", r->account);
  const int kindCode = Number(line, 3, 2);
  int legPrice[2] = {0, 0};
  char legSide[2] = {0, 0};
  CString names[2];
  const size_t codeAt[2] = {21, 42}, sideAt[2] = {31, 52}, priceAt[2] = {32, 53};
  for (int i = 0; i < 2; ++i) {
    names[i] = Field(line, codeAt[i], 10).c_str();  // the line's code as it stands
    legSide[i] = CharAt(line, sideAt[i]);
    CString id;
    if (!KnownSymbol(Trimmed(Field(line, codeAt[i], 10)), &id)) continue;
    FormatSymbolName(&names[i], id, "", FALSE);
    CString legText = Trimmed(Field(line, priceAt[i], 10));
    const int digits = std::atoi(legText);
    if (i == 0 && digits == 0) {
      r->priceText = LoadMarqueeString(kIdsMarketPrice);
    } else {
      int scaled = 0;
      if (!SymbolPrice(id, digits, 3, &scaled, &legText)) legText = "0";
    }
    legPrice[i] = std::atoi(legText);
    if (legSide[i] == 'B' || legSide[i] == 'S') names[i] += LoadMarqueeString(legSide[i] == 'B' ? 47481 : 47482);
  }
  r->symbolName = names[0];
  if (!names[1].IsEmpty()) r->symbolName += "/" + names[1];
  SetSide(CharAt(line, 17), kindCode, r);
  AppendCondition(line, r);
  SetKind(kindCode, r);
  if (r->priceText.IsEmpty()) {
    const int spread = kindCode != 88 ? legPrice[0]
                       : legSide[0] == legSide[1] ? legPrice[1] + legPrice[0]
                                                  : legPrice[1] - legPrice[0];
    r->priceText.Format("%d", spread);
  }
  r->qty = Number(line, 63, 4);
  r->qtyText.Format("%d", r->qty);
  r->qtyText = COrderUtil::ConvertNumber(r->qtyText, -1);
  r->cls = kindCode == 88 ? 4 : 1;
  r->tailNo = Number(line, 86, 8);
}

std::atomic<unsigned long> g_shortLines{0};

}  // namespace

unsigned long MatchReportLinesDropped() { return g_shortLines.load(); }

CString MatchReportKey(const CMatchReportRecord& r) {
  CString key;
  if (r.cls == 4)
    key.Format("%s %d %s %s %d", (LPCSTR)r.branch, r.account, (LPCSTR)r.orderNo, (LPCSTR)r.symbol, r.tailNo);
  else
    key.Format("%s %d %s %s %d %d", (LPCSTR)r.branch, r.account, (LPCSTR)r.orderNo, (LPCSTR)r.symbol, r.cls, r.qty);
  return key;
}

namespace {

// What every record of a line takes after its layout's parse.
void FinishRecord(const std::string& line, int type, int nLineIndex, const CString& strBranch, CMatchReportRecord* r) {
  if (!r->symbol.IsEmpty()) {
    FormatSymbolName(&r->symbolName, r->symbol, "", FALSE);
    SetLimits(r);
  }
  // An order report (flag 'O') tells of an order, not of a fill: its note says so.
  if (CharAt(line, type == 10 ? 16 : 2) == 'O') r->note = LoadMarqueeString(kIdsOrderReport);
  r->lineIndex = nLineIndex;
  r->branch = strBranch;
  r->market = type == 10 ? 1 : 5;
}

}  // namespace

int ParseMatchReportLegs(const std::string& line, int nLineIndex, const CString& strBranch,
                         std::vector<CMatchReportRecord>* pOut) {
  if (!pOut || line.size() != kFutOptLineMax || Number(line, 0, 2) != 11 || CharAt(line, 42) == ' ') {
    CMatchReportRecord r;
    if (!pOut || !ParseMatchReportLine(line, nLineIndex, strBranch, &r)) return 0;
    pOut->push_back(std::move(r));
    return 1;
  }
  // A two-leg line: one record per leg, the second marked as such.
  for (int leg = 0; leg < 2; ++leg) {
    CMatchReportRecord r;
    ParseFutOpt(line, leg, &r);
    FinishRecord(line, 11, nLineIndex, strBranch, &r);
    pOut->push_back(std::move(r));
  }
  return 2;
}

BOOL ParseMatchReportLine(const std::string& line, int nLineIndex, const CString& strBranch, CMatchReportRecord* pOut) {
  if (!pOut || line.size() < 2) return FALSE;
  const int type = Number(line, 0, 2);
  // A line of a fill type shorter than its layout is cut off: its fields would be read from the
  // wrong places, so it is dropped (and counted) rather than shown.
  if ((type == 10 && line.size() < kStockLineMax) || (type == 11 && line.size() < kFutOptLineMax)) {
    g_shortLines.fetch_add(1);
    return FALSE;
  }
  CMatchReportRecord r;
  if (type == 10 && line.size() == kStockLineMax) {
    ParseStock(line, &r);
  } else if (type == 11 && line.size() == kFutOptLineMax && CharAt(line, 42) == ' ') {
    ParseFutOpt(line, 0, &r);
  } else if (type == 11 && line.size() == kFutOptLineMax) {
    ParseSpread(line, &r);
  } else {
    return FALSE;
  }
  FinishRecord(line, type, nLineIndex, strBranch, &r);
  *pOut = r;
  return TRUE;
}

COLORREF GetMatchReportTextColor(int nStyle, int nPart, int nSide) {
  // Per style row: the plain parts by side 1, 2, 3 and the others; the kind; the price by side
  // 1, 3 and the others.
  static constexpr COLORREF kTable[4][8] = {
      {0x0000FF, 0x34B000, 0x766BEB, 0x9DE1C7, 0x00F4F8, 0x00F4F8, 0x00F4F8, 0xFF00FF},
      {0x0000FF, 0x3C9F00, 0x9C5DAF, 0x4F83A9, 0xEBA800, 0xEBA800, 0xEBA800, 0x340098},
      {0x5A10EE, 0x3C9F00, 0xFDCB50, 0x72D3AC, 0x5A10EE, 0x5A10EE, 0x5A10EE, 0x6AB9FF},
      {0x5A10EE, 0x418102, 0xA327A5, 0xBC7200, 0xFF01FF, 0x626262, 0xFF01FF, 0x626262},
  };
  if (nStyle < 0 || nStyle > 5 || nPart < 1 || nPart > 8) return 0;
  const COLORREF* row = kTable[nStyle == 0 ? 0 : nStyle <= 2 ? 1 : nStyle == 3 ? 2 : 3];
  if (nPart == 4) return row[4];
  if (nPart == 7) return nSide == 1 ? row[5] : nSide == 3 ? row[6] : row[7];
  return nSide >= 1 && nSide <= 3 ? row[nSide - 1] : row[3];
}

// ---- The source ----------------------------------------------------------------------------------

void CMatchReportTickerSource::SetRecords(const std::vector<CMatchReportRecord>& records) {
  Clear();
  m_recent.assign(records.begin(), records.end());
  m_rotation.assign(records.begin(), records.end());
}

CMatchReportRecord CMatchReportTickerSource::Next() {
  if (m_rotation.empty()) m_rotation = m_recent;
  if (m_rotation.empty()) {
    CMatchReportRecord placeholder;
    placeholder.note = LoadMarqueeString(kIdsNoFill);
    return placeholder;
  }
  CMatchReportRecord r = m_rotation.front();
  m_rotation.pop_front();
  return r;
}

void CMatchReportTickerSource::FillItems(CMatchReportMarqueeItem** ppItems, int nItems) {
  // The strip lays its items out from the last: the last item takes the first fill. A set with a
  // gap is left as it is (no fill is taken out of turn for it).
  if (!ppItems || nItems <= 0) return;
  for (int i = 0; i < nItems; ++i)
    if (!ppItems[i]) return;
  for (int i = 0; i < nItems; ++i) ppItems[nItems - 1 - i]->SetRecord(Next());
}

// ---- The item ------------------------------------------------------------------------------------

int CMatchReportMarqueeItem::Height() const {
  int h = 10;
  for (const CRect& rc : m_parts) h = std::max(h, rc.Height());
  return h;
}

void CMatchReportMarqueeItem::Measure(CDC* pDC, CFontRef* pFont0, CFontRef* pFont1) {
  if (!pDC || !pFont0 || !pFont1) return;
  const CMatchReportRecord& r = m_record;
  const CString price = HasPriceMark() ? r.priceText + " *" : r.priceText;
  const CString* texts[kParts] = {&r.timeText, &r.orderNo, &r.symbolName, &r.sideText, &r.kindText, &price, &r.qtyText, &r.note};
  int x = 50;
  int bottom = 0;
  for (int p = 0; p < kParts; ++p) {
    CFontRef* font = p == kName || p == kNote ? pFont0 : pFont1;
    const CSize size = texts[p]->IsEmpty() ? CSize(0, 0) : font->DoCalcTextSize(pDC, *texts[p]);
    const int left = p > 0 && size.cx > 0 ? x + kGap : x;
    m_parts[p] = CRect(left, 0, left + size.cx, size.cy + (p == kNote ? kGap : 0));
    x = m_parts[p].right;
    bottom = std::max(bottom, static_cast<int>(m_parts[p].bottom));
  }
  for (CRect& rc : m_parts) rc.bottom = bottom;
}

int CMatchReportMarqueeItem::GetLimitFill() const {
  const int price = m_record.price;
  if (price == 0 || price == QUOTE_NOVALUE) return 0;
  return price == m_record.limitUp ? 28 : price == m_record.limitDown ? 29 : 0;
}

void CMatchReportMarqueeItem::Draw(CDC* pDC, CColorScheme* pScheme, const RECT& clip, int x, int y, int, CFont* pFont0,
                                   CFont* pFont1) {
  if (!pDC) return;
  const CMatchReportRecord& r = m_record;
  auto color = [pScheme](int id) { return pScheme ? pScheme->GetColor(id) : RGB(255, 255, 255); };
  const int style = pScheme ? pScheme->GetStyle() : 0;
  // The palette's part numbers, in the order of the parts; the note has none.
  static constexpr int kPalettePart[kParts] = {1, 3, 5, 6, 4, 7, 8, 0};
  const CString* texts[kParts] = {&r.timeText, &r.orderNo, &r.symbolName, &r.sideText, &r.kindText, &r.priceText, &r.qtyText, &r.note};
  const UINT fmt = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
  const int oldMode = pDC->SetBkMode(TRANSPARENT);
  const COLORREF oldColor = pDC->GetTextColor();
  for (int p = 0; p < kParts; ++p) {
    CRect rc = m_parts[p];
    rc.OffsetRect(x, y);
    CRect meet;
    if (!meet.IntersectRect(&rc, &clip)) continue;
    CFont* font = p == kTime || p == kOrderNo || p == kPrice || p == kQty ? pFont1 : pFont0;
    CFont* oldFont = font ? pDC->SelectObject(font) : nullptr;
    const COLORREF text = p == kNote ? color(21) : GetMatchReportTextColor(style, kPalettePart[p], r.side);
    pDC->SetTextColor(text);
    if (p == kPrice) {
      CRect priceArea = rc;
      if (HasPriceMark()) {
        const CSize mark = pDC->GetTextExtent(" *");
        CRect markArea(rc.right - mark.cx, rc.top, rc.right, rc.bottom);
        pDC->DrawText(" *", &markArea, fmt);
        priceArea.right = markArea.left;
      }
      if (const int fill = GetLimitFill()) {
        pDC->FillSolidRect(&priceArea, color(fill));
        pDC->SetTextColor(color(347));
      }
      pDC->DrawText(r.priceText, &priceArea, fmt);
    } else {
      pDC->DrawText(*texts[p], &rc, fmt);
    }
    pDC->SetTextColor(oldColor);
    if (oldFont) pDC->SelectObject(oldFont);
  }
  pDC->SetBkMode(oldMode);
}

int CMatchReportMarqueeItem::HitTest(int x, int y) const { return m_parts[kName].PtInRect(CPoint(x, y)) ? 1 : 0; }

int CMatchReportMarqueeItem::GetWidth() const { return m_parts[kNote].right == 0 ? 20 * Height() : m_parts[kNote].right; }

void CMatchReportMarqueeItem::GetPartRect(RECT* pRect, int nPart) const {
  if (pRect) *pRect = nPart == 1 ? m_parts[kName] : CRect();
}

int CMatchReportMarqueeItem::GetTextWidth() const {
  return std::max(0, static_cast<int>(m_parts[kNote].right - m_parts[kTime].left));
}

CString CMatchReportMarqueeItem::GetToolTipText(int nPart) const { return nPart == 1 ? m_record.symbol : CString("No ToolTip"); }

void CMatchReportMarqueeItem::CopyFrom(const CMarqueeItem* pOther) {
  if (const auto* o = dynamic_cast<const CMatchReportMarqueeItem*>(pOther)) {
    std::copy(std::begin(o->m_parts), std::end(o->m_parts), std::begin(m_parts));
    m_record = o->m_record;
  }
  CMarqueeItem::CopyFrom(pOther);
}

// ---- The window ----------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CMatchReportMarqueeWnd, CPaneMarqueeWnd)
  ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

CMatchReportMarqueeWnd::CMatchReportMarqueeWnd() = default;

CMatchReportMarqueeWnd::~CMatchReportMarqueeWnd() = default;

BOOL CMatchReportMarqueeWnd::PreCreateWindow(CREATESTRUCT& cs) {
  if (!cs.lpszClass) cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, nullptr);
  return CPaneMarqueeWnd::PreCreateWindow(cs);
}

void CMatchReportMarqueeWnd::RefreshData() {
  m_source.Clear();
  Reset();
  if (m_hWnd) Invalidate();
}

BOOL CMatchReportMarqueeWnd::LoadItems(int nGroup) {
  AppendItems(nGroup);
  return TRUE;
}

void CMatchReportMarqueeWnd::AppendItems(int nGroup) {
  if (nGroup < 0 || nGroup >= kMarqueeGroups) return;
  auto* item = new CMatchReportMarqueeItem;
  CMatchReportMarqueeItem* items[1] = {item};
  m_source.FillItems(items, 1);
  m_groups[nGroup].push_back(item);
}

void CMatchReportMarqueeWnd::OnContextMenu(CWnd*, CPoint point) { OnBackgroundContextMenu(GetParent(), point.x, point.y); }
