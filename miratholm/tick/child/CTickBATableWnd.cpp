/*
 * Draws a symbol's best bid and ask quotes as a table whose shape depends on the symbol type:
 * price levels with deal details, a broker queue, quote cards, statistics, or a notice. A symbol
 * change or a data notification loads rows into the member lists, UpdateScrollBar then counts them
 * against the room left, and the repaint ends in DrawContent, which picks the drawing method by
 * type and layout. The loaders, GetTableRect and the drawing methods share row heights, header
 * heights and the column widths in m_colWidth, so a change to one layout has to be made in each of
 * them. Rows must be loaded before the scroll bar is updated, because its range comes from the
 * list sizes. On screen the content goes through a memory DC, while printing runs the same
 * DrawContent directly and then prints the child controls at their places.
 */
#include "miratholm/tick/child/CTickBATableWnd.h"

#include <cstdlib>
#include <cmath>
#include <cstring>
#include <iterator>

#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/HalpProxy/QuoteDataSource.h"
#include "clientlibs/goxGraphic/CDrawFunc.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/text/EmergingStock.h"
#include "miratholm/common/text/QuoteValueText.h"
#include "miratholm/common/text/ValueValidity.h"
#include "miratholm/layout/settings/CModeData.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"
#include "platform/win32/codepage.h"

// MFC builds the window from its runtime class through the default constructor, so that
// constructor has to stay free of arguments.
IMPLEMENT_DYNCREATE(CTickBATableWnd, CTickChildWnd)

BEGIN_MESSAGE_MAP(CTickBATableWnd, CTickChildWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_VSCROLL()
  ON_WM_KEYDOWN()
  ON_WM_CTLCOLOR()
  ON_COMMAND_RANGE(1101, 1102, OnNoUpDown)
  ON_COMMAND_RANGE(1103, 1108, OnMarketButton)
END_MESSAGE_MAP()

namespace {

// Marks a field without a value: the lowest 32-bit integer. Zero is a different case and is tested
// on its own, for example for prices.
constexpr int kBaNoValue = static_cast<int>(0x80000000u);
// Child id of the scroll bar that OnCreate makes.
constexpr UINT kScrollId = 7609;
// The kCol constants are indexes into the colour scheme and not colours; each goes through
// m_pScheme->GetColor.
constexpr int kColBack = 20, kColText = 21, kColFlat = 27, kColUp = 28, kColDown = 29, kColNotice = 120;
constexpr int kColUpLimitBack = 31, kColDownLimitBack = 33, kColUpLimitText = 347, kColDownLimitText = 348;
constexpr int kColBar = 306;
// Despite its name, kHKBrokerList is also the tick series that the maker and dealer types load and
// listen to. kHKBrokerTable is the information list that FindBroker searches.
constexpr int kHKBrokerList = 9, kHKBrokerTable = 7;
constexpr UINT kStrHKTitleLeft = 63816, kStrHKTitleRight = 63817;
constexpr int kMakerTable = 1, kMaxMakerCards = 20;
constexpr UINT kStrBidShare = 39110, kStrAskShare = 39111;
// A wide table whose bar columns end up below this many pixels is given up for the narrow form.
constexpr int kMinBarWidth = 50;
// The bar is 16 pixels wide where UpdateScrollBar places it; the other two keep the table off it.
constexpr int kBarReserve = 18;
constexpr UINT kStrNotOffered = 39112;
constexpr UINT kStrTableName = 39057;

// Narrows to int before comparing, so the test also holds where long has 64 bits and the marker
// arrives without sign extension.
bool Missing(long v) { return static_cast<int>(v) == kBaNoValue; }
// Leaves a one-pixel margin inside the client area; measuring and drawing both use it, so their
// rectangles agree.
void Deflate1(RECT& r) { r.left += 1, r.top += 1, r.right -= 1, r.bottom -= 1; }

}  // namespace

// The label texts by label id (the statistics labels by their options too).
UINT CTickBATableWnd::LabelString(int id, BOOL optionA, BOOL optionB) {
  // Zero means "no label", and DrawLabelCell then draws nothing. That is how id 153 disappears
  // when optionA is set.
  switch (id) {
    case 40: return optionB ? 40441 : 39011;
    case 42: return optionB ? 40442 : 39012;
    case 97: return optionB ? 39282 : 39001;
    case 115: return 40443;
    case 150: return optionA ? 40025 : 39014;
    case 151: return 39009;
    case 152: return optionA ? 40026 : 39015;
    case 153: return optionA ? 0 : 40054;
    // Consecutive ids map to consecutive strings: id 156 gives 63553 + 2 = 63555.
    case 154: case 155: case 156: case 157: return static_cast<UINT>(63553 + id - 154);
    case 158: return 63557;
    case 159: return 63558;
    case 160: return 63751;
    case 161: return 63752;
    // The same scheme from 63550: id 164 gives 63552.
    case 162: case 163: case 164: return static_cast<UINT>(63550 + id - 162);
    case 17: return 39007;
    case 27: return 39008;
    case 22: return 39011;
    case 32: return 39012;
    case 48: return 39004;
    case 49: return 39283;
    case 50: return 39284;
    default: return 0;
  }
}

// Both remembered limit prices start as missing, so the first tick reset that brings real ones
// counts as a change and repaints.
CTickBATableWnd::CTickBATableWnd() : m_nLastField10(kBaNoValue), m_nLastField11(kBaNoValue) {}

// ---- Column fitting ----------------------------------------------------------------------------

int CTickBATableWnd::FitColumns(const int* w, int left, int right, int& gap) {
  // Finds how the narrow columns share the room. A non-zero result is one width for all of them;
  // zero tells the caller to use each column's own width. The gap comes back through the
  // reference. Five entries are read, and entry 4 stays zero in the tables here, so n is at most
  // four.
  int n = 0, maxW = 0;
  for (int i = 0; i < 5; ++i) {
    if (w[i] > 0) ++n;
    maxW = std::max(maxW, w[i]);
  }
  const int avail = right - left;
  gap = 0;
  // Equal columns are preferred when they fit. Widths 40, 60, 60, 40 in 300 pixels need 4 * 60 =
  // 240, so the gap is 60 / 3 - 1 = 19 and the result is 60, which uses 297 pixels.
  if (n * maxW <= avail) {
    gap = n < 2 ? 0 : std::max(0, (avail - n * maxW) / (n - 1) - 1);
    return maxW;
  }
  // Otherwise the largest leading group that fits by its own widths sets the gap. The same widths
  // in 210 pixels sum to 200, giving 10 / 3 - 1 = 2. When columns have to be left out, the gap is
  // a fixed 1, and the caller isn't told how many fitted.
  for (int k = n; k >= 1; --k) {
    int sum = 0;
    for (int i = 0; i < k; ++i) sum += w[i];
    if (sum > avail) continue;
    gap = k == n ? std::max(0, (avail - sum) / std::max(1, n - 1) - 1) : 1;
    return 0;
  }
  return 0;
}

// Fits the six wide columns, entries 5 to 10, by narrowing only the two bars, 6 and 9. The result
// is the gap and the changed widths; the return value is 0 on every path. Callers detect failure
// by the bar width being under kMinBarWidth.
int CTickBATableWnd::FitWideColumns(int* w, int left, int right, int& gap) {
  gap = 5;
  int sum = 0;
  for (int i = 5; i <= 10; ++i) sum += w[i];
  const int avail = right - left;
  // The room must hold the columns, three gaps of at least 5 and two fixed 15-pixel spaces, hence
  // the 30. Widths 40, 150, 50, 50, 150, 40 in 400 pixels shrink each bar 63 times to 87, where
  // the sum is 354 and 354 + 45 is below 400.
  while (sum + 3 * gap + 30 >= avail) {
    // A bar used up before the rest fits zeroes both, which sends the caller to the narrow form.
    if (w[6] <= 0 || w[9] <= 0) {
      w[6] = w[9] = 0;
      return 0;
    }
    --w[6];
    --w[9];
    sum -= 2;
  }
  // Spreads what is left over the three gaps: (400 - 354 - 30) / 3 = 5 in the example above. The
  // loop's exit condition guarantees at least 5.
  gap = (avail - sum - 30) / 3;
  return 0;
}

// Replaces a text by bare dots only when the cell can't even show one character and dots. Wider
// cells keep the full text, since DrawText shortens it with DT_END_ELLIPSIS. The font must already
// be selected into the DC, because the widths are measured with it.
void CTickBATableWnd::FitCellText(CDC* dc, CString& text, int cellLeft, int cellRight, BOOL numeric) {
  const int avail = cellRight - cellLeft;
  if (text.IsEmpty() || !dc) return;
  const int width = dc->GetTextExtent(text).cx;
  if (width <= avail) return;
  const bool paren = text.Find('(') >= 0;
  // The sample is the shortest useful shortened form: a digit, or a full-width character, followed
  // by dots, with the bracket if the text has one.
  const CString sample = numeric ? CString(paren ? "(9..." : "9...") : CString(ACP("國..."));
  // Capped by the text's own width, so a text shorter than the sample isn't measured against
  // something wider than itself.
  const int w = std::min(static_cast<int>(dc->GetTextExtent(sample).cx), width);
  if (avail >= w) return;
  text = paren && dc->GetTextExtent("(...").cx <= avail ? CString("(...") : CString("...");
}

// ---- Data --------------------------------------------------------------------------------------

void CTickBATableWnd::ResetData() {
  // Clears the detail lists, their totals and the in/out volumes. The broker levels and the quote
  // rows are left alone here; LoadHKLevels and LoadMakerQuotes deal with those.
  if (m_scroll.m_hWnd) m_scroll.ShowWindow(SW_HIDE);
  m_bidDetails.clear();
  m_askDetails.clear();
  m_nBidDetailTotal = m_nAskDetailTotal = 0;
  m_bNeedsScroll = FALSE;
  m_inOut.clear();
}

// Splits the symbol's detail ticks into a bid list and an ask list and sums each side. FALSE means
// only that memory ran out; no symbol or no ticks gives TRUE with empty lists. The lists are
// cleared first, so no early return leaves rows of the previous symbol.
BOOL CTickBATableWnd::LoadStockDetails() {
  m_bidDetails.clear();
  m_askDetails.clear();
  m_nBidDetailTotal = m_nAskDetailTotal = 0;
  CStockKey* key = GetStockKey();
  if (!key) return TRUE;
  const int n = key->GetTickCurrentIndex(TS_DETAIL);
  if (n <= 0) return TRUE;
  try {
    // Any tick may fall on either side, so each list gets room for all of them. The push_back
    // calls below then don't reallocate, and allocation can fail only inside this try block.
    m_bidDetails.reserve(static_cast<size_t>(n) + 1);
    m_askDetails.reserve(static_cast<size_t>(n) + 1);
  } catch (const std::bad_alloc&) {
    m_bidDetails.clear();
    m_askDetails.clear();
    return FALSE;
  }
  // Summed in 64 bits, since many int volumes together can exceed an int; the totals are clamped
  // to the int range at the end.
  long long bidSum = 0, askSum = 0;
  for (int i = 0; i < n; ++i) {
    const long price = key->GetTickField(TS_DETAIL, i, SF_PRICE);
    const long volume = key->GetTickField(TS_DETAIL, i, SF_VOLUME);
    const long side = key->GetTickField(TS_DETAIL, i, SF_BOOKSIDE);
    // A tick without a price or a volume is left out of the list and of the sum, so the total
    // matches the rows.
    if (Missing(price) || Missing(volume)) continue;
    const PriceVolume item{static_cast<int>(price), static_cast<int>(volume)};
    // The side is a character code, '0' for bid and '1' for ask, not the numbers 0 and 1. A tick
    // with any other code goes to neither list.
    if (side == '0') {
      m_bidDetails.push_back(item);
      bidSum += volume;
    } else if (side == '1') {
      m_askDetails.push_back(item);
      askSum += volume;
    }
  }
  auto byPrice = [](const PriceVolume& a, const PriceVolume& b) { return a.price < b.price; };
  // Both lists rise by price, and equal prices keep their tick order. GetDetailItem relies on this
  // order to find the best price of each side.
  std::stable_sort(m_bidDetails.begin(), m_bidDetails.end(), byPrice);
  std::stable_sort(m_askDetails.begin(), m_askDetails.end(), byPrice);
  m_nBidDetailTotal = static_cast<int>(std::clamp<long long>(bidSum, 0, 0x7fffffff));
  m_nAskDetailTotal = static_cast<int>(std::clamp<long long>(askSum, 0, 0x7fffffff));
  return TRUE;
}

// Rows count from 1 with the best price first. The bid list is read from its end and the ask list
// from its start: bids 99, 100, 101 give 101 in row 1 and 99 in row 3. A row past the shorter side
// returns null. The pointer is valid only until the lists are loaded again.
const CTickBATableWnd::PriceVolume* CTickBATableWnd::GetDetailItem(int row, BOOL bidSide) const {
  const std::vector<PriceVolume>& list = bidSide ? m_bidDetails : m_askDetails;
  const int n = static_cast<int>(list.size());
  if (row < 1 || row > n) return nullptr;
  return bidSide ? &list[static_cast<size_t>(n - row)] : &list[static_cast<size_t>(row - 1)];
}

// The largest volume of the five levels on both sides, fields 22 to 26 and 32 to 36. With no
// symbol or no volume it is 0, which makes the callers choose the form without bars.
int CTickBATableWnd::GetMaxLevelVolume() {
  CStockKey* key = GetStockKey();
  if (!key) return 0;
  long best = 0;
  for (int k = 0; k < 5; ++k) {
    for (int f : {22 + k, 32 + k}) {
      const long v = key->GetField(f);
      if (!Missing(v)) best = std::max(best, v);
    }
  }
  return static_cast<int>(best);
}

// Taken over both sides together, so bid and ask bars share one scale and can be compared by eye.
int CTickBATableWnd::GetMaxDetailVolume() const {
  int best = 0;
  for (const PriceVolume& p : m_bidDetails) best = std::max(best, p.volume);
  for (const PriceVolume& p : m_askDetails) best = std::max(best, p.volume);
  return best;
}

// These are the types that can own a scroll bar. Resizing, scrolling and UpdateScrollBar all test
// it, so a new scrolling table has to be added here as well as in Reload and UpdateScrollBar.
BOOL CTickBATableWnd::IsScrollingType() {
  CStockKey* key = GetStockKey();
  return key && (key->GetSymbolType() == 1 || IsHKStock() || IsMakerStock() || IsDealerBond());
}

BOOL CTickBATableWnd::IsDealerBond() {
  CStockKey* key = GetStockKey();
  return key && key->GetSymbolType() == 27;
}

BOOL CTickBATableWnd::IsMakerStock() {
  CStockKey* key = GetStockKey();
  return key && key->GetSymbolType() == 12;
}

// Loads the quote rows for both the maker type (12) and the dealer type (27). For any other type
// it passes a null symbol to the row loader and returns FALSE.
BOOL CTickBATableWnd::LoadMakerQuotes() {
  CStockKey* key = GetStockKey();
  const bool load = key && (IsMakerStock() || IsDealerBond());
  if (load) {
    key->UpdateTick(kHKBrokerList, 0, 0);
    // The names come from a separate information list, 5 for dealers and 1 for makers. When it
    // arrives, OnHalpDataNotify gets kind 11 and loads the rows again.
    CStockKey::AddInfoData(IsDealerBond() ? 5 : kMakerTable);
  }
  int bids = 0, asks = 0;
  LoadRelatedItemRows(load ? key : nullptr, m_bidQuotes, &bids, m_askQuotes, &asks, kMaxMakerCards);
  m_nBidQuotes = static_cast<unsigned>(bids);
  m_nAskQuotes = static_cast<unsigned>(asks);
  return load ? TRUE : FALSE;
}

// Side 0 is the bid side, any other value the ask side.
int CTickBATableWnd::GetMakerQuoteCount(int side) const {
  return static_cast<int>(side == 0 ? m_nBidQuotes : m_nAskQuotes);
}

// Null for an index outside the side's count, so a loop bounded by GetMakerQuoteCount may use the
// result without a test.
const CRelatedItemRow* CTickBATableWnd::GetMakerQuote(int side, int index) const {
  if (index < 0 || index >= GetMakerQuoteCount(side)) return nullptr;
  return &(side == 0 ? m_bidQuotes : m_askQuotes)[index];
}

// Takes index before side, the reverse of GetMakerQuote; both are ints, so the compiler won't
// catch a swap. The four texts are emptied first, and a card that doesn't exist yields four empty
// strings.
void CTickBATableWnd::GetMakerCardTexts(int index, int side, CString texts[4]) {
  for (int i = 0; i < 4; ++i) texts[i].Empty();
  const CRelatedItemRow* row = GetMakerQuote(side, index);
  if (!row) return;
  row->FormatCells(texts, TRUE, GetStockKey());
}

// Turns the ask share into two percentages that add up to 100: "37.25%" gives a bid of "62.75%"
// and an ask of "37.25%". An empty text, "--", trailing characters or a number outside 0 to 100
// gives "0.00%" on both sides, a pair DrawInOutLine recognises as no data.
void CTickBATableWnd::SplitInOutShares(const CString& askShare, CString& bid, CString& ask) {
  CString t = askShare;
  t.Trim();
  if (t.Right(1) == "%") t = t.Left(t.GetLength() - 1);
  // Stays null when there is nothing to parse. After strtod, a non-zero character at end means the
  // text wasn't a plain number.
  char* end = nullptr;
  const double v = t.IsEmpty() || t == "--" ? 0 : std::strtod(t.GetString(), &end);
  if (t.IsEmpty() || t == "--" || !end || *end || v < 0 || v > 100) {
    bid = ask = "0.00%";
    return;
  }
  bid.Format("%.2f%%", 100 - v);
  ask.Format("%.2f%%", v);
}

// The volumes only decide whether there is a share at all; the percentages come from the text.
// Fewer than two volumes, or two that add up to zero, give "0.00%" twice. The sum is formed in 64
// bits so that two large volumes can't overflow.
void CTickBATableWnd::InOutShares(const CString& askShare, const std::vector<int>& inOut, CString& bid, CString& ask) {
  if (inOut.size() < 2 || static_cast<long long>(inOut[0]) + inOut[1] == 0) {
    bid = ask = "0.00%";
    return;
  }
  SplitInOutShares(askShare, bid, ask);
}

// DrawContent repeats this type and subtype test by hand, so the two lists of subtypes have to
// change together.
BOOL CTickBATableWnd::IsHKStock() {
  CStockKey* key = GetStockKey();
  if (!key || key->GetSymbolType() != 16) return FALSE;
  const int sub = key->GetSubType();
  return sub == 2 || sub == 201 || sub == 203 || sub == 204;
}

// Requests and decodes the broker queue, then records how many broker rows each level needs. On
// failure m_levelRows stays empty, so the table has no rows to scroll or draw.
BOOL CTickBATableWnd::LoadHKLevels() {
  m_levelRows.clear();
  CStockKey* key = GetStockKey();
  if (!key || !IsHKStock()) return FALSE;
  key->UpdateTick(kHKBrokerList, 0, 0);
  if (!m_hk.Decode(key, kHKBrokerList)) return FALSE;
  const int levels = std::max(m_hk.GetLevelCount(0), m_hk.GetLevelCount(1));
  // The larger count of the two sides is kept, so a level starts at the same row in both halves.
  // Three brokers on one side and five on the other give 5. The extra 0 keeps a negative count
  // from turning into a huge unsigned one.
  for (int i = 0; i < levels; ++i)
    m_levelRows.push_back(static_cast<unsigned>(std::max({m_hk.GetBrokerCount(i, 0), m_hk.GetBrokerCount(i, 1), 0})));
  // Asks for the broker name list, which DrawHKLevels looks up at paint time.
  CStockKey::AddInfoData(kHKBrokerTable);
  return TRUE;
}

// Finds the name for a broker number in rows of first number, last number, name. The first
// matching row wins; no table, no match or a row without a name gives an empty string.
CString CTickBATableWnd::FindBroker(const CPtrArray* table, const CString& number) {
  if (!table) return CString();
  CString n = number;
  // Pads to four digits, "38" becoming "0038". The range test below compares strings, which agrees
  // with number order only when the lengths are equal.
  if (n.GetLength() < 4) n = (CString("0000") + n).Right(4);
  for (INT_PTR i = 0; i < table->GetSize(); ++i) {
    const auto* row = static_cast<const CStringArray*>(table->GetAt(i));
    if (!row || row->GetSize() < 2) continue;
    const CString first = row->GetAt(0), last = row->GetAt(1);
    // Both ends of the range belong to it: "0038" matches a row from "0030" to "0039".
    const bool match = n == first || n == last || (std::strcmp(first, n) < 0 && std::strcmp(n, last) < 0);
    if (match) return row->GetSize() > 2 ? row->GetAt(2) : CString();
  }
  return CString();
}

// Splits a row into two halves and lets a wide left text push into the right one. The result says
// whether the right text still fits; callers leave it out when it doesn't. In a row from 0 to 100
// the halves are 2..48 and 52..98. A left text of 60 makes them 2..62 and 66..98, with 32 pixels
// left for the right.
BOOL CTickBATableWnd::SplitHKRow(const RECT& row, int leftWidth, int rightWidth, RECT* left, RECT* right) {
  const int mid = row.left + (row.right - row.left) / 2;
  *left = RECT{row.left + 2, row.top, mid - 2, row.bottom};
  *right = RECT{mid + 2, row.top, row.right - 2, row.bottom};
  if (leftWidth > left->right - left->left) {
    left->right = std::min(static_cast<int>(row.right) - 2, static_cast<int>(left->left) + leftWidth);
    right->left = std::max(static_cast<int>(right->left), static_cast<int>(left->right) + 4);
    // Keeps the right part from getting a negative width when the left text takes the whole row.
    if (right->left > right->right) right->left = right->right;
  }
  return rightWidth <= right->right - right->left ? TRUE : FALSE;
}

// Five levels unless the symbol's "V1" attribute names a number, which is clamped to 0..5. An
// attribute that isn't a number reads as 0.
int CTickBATableWnd::GetLevelCount() {
  CStockKey* key = GetStockKey();
  if (!key) return 5;
  CString text;
  key->GetExtAttrField(8, "V1", text);
  if (text.IsEmpty()) return 5;
  const int n = std::atoi(text.GetString());
  return std::clamp(n, 0, 5);
}

// Rebuilds everything for the current symbol. In each branch the rows are loaded before
// UpdateScrollBar, which counts them, and reason 1 puts the list back at its first row.
void CTickBATableWnd::Reload() {
  ResetData();
  RegisterStatSeries();
  CStockKey* key = GetStockKey();
  if (!key) {
    if (m_scroll.m_hWnd) m_scroll.ShowWindow(SW_HIDE);
    return;
  }
  if (key->GetSymbolType() == 1) {
    key->UpdateTick(TS_DETAIL, 0, 0);
    LoadStockDetails();
    UpdateScrollBar(1);
  } else if (IsMakerStock()) {
    LoadMakerQuotes();
    UpdateScrollBar(1);
  } else if (IsDealerBond()) {
    LoadMakerQuotes();
    UpdateScrollBar(1);
  } else if (IsHKStock()) {
    LoadHKLevels();
    UpdateScrollBar(1);
  } else if (m_scroll.m_hWnd) {
    m_scroll.ShowWindow(SW_HIDE);
  }
  // ResetData emptied these volumes, so they are read again whatever the symbol type.
  GetInOutVolumes(key, m_inOut);
}

// ---- Scroll bar --------------------------------------------------------------------------------

RECT CTickBATableWnd::GetTableRect(CDC* dc, BOOL forPaint, BOOL reserveBar) {
  // Gives the area that holds the scrolled rows, below any fixed header. UpdateScrollBar divides
  // its height by the row height, and OnVScroll invalidates it, so its top must match where the
  // drawing methods start their rows. Without a window it is empty; without settings or a DC it is
  // the client area less its margin.
  RECT r = {};
  if (!m_hWnd) return r;
  GetClientRect(&r);
  Deflate1(r);
  CTickModeData* md = GetTickModeData();
  if (!md || !dc) return r;
  if (IsMakerStock()) {
    // Below the ratio line (layouts 1..3) and the best quotes' two rows.
    const int layout = md->GetEffectiveLayout();
    r.top += (layout >= 1 && layout <= 3 ? RowHeight(dc) : 0) + TextHeight(dc) + DigitHeight(dc);
    if (reserveBar) r.right -= kBarReserve;
    return r;
  }
  if (IsDealerBond()) {
    // Below the header line of the sides' totals.
    r.top += std::max(TextHeight(dc), DigitHeight(dc));
    if (reserveBar) r.right -= kBarReserve;
    return r;
  }
  if (IsHKStock()) {
    // Below the header of the best quotes' labels.
    r.top += TextHeight(dc);
    if (reserveBar) r.right -= kBarReserve;
    return r;
  }
  const int h = RowHeight(dc);
  const int layout = md->GetEffectiveLayout();
  // For the column layouts this call overwrites the shared widths. The drawing methods clear and
  // measure them again before use, so nothing should rely on them across a call.
  std::fill(std::begin(m_colWidth), std::end(m_colWidth), 0);
  if (layout >= 1 && layout <= 3) {
    CalcLevelWidths(dc, 5);
    CalcDetailWidths(dc);
    // The level table's header and five rows, the 5-pixel space DrawStockTables leaves, then the
    // detail header. With a row height of 20 and a digit height of 18 that is 110 + 5 + 20 = 135
    // pixels.
    r.top += (h + 5 * DigitHeight(dc)) + 5 + h;
  } else if (layout >= 4 && layout <= 5) {
    CalcDetailWidths(dc);
    // The detail header is left out only when the caller wants the scrolled rows; with forPaint
    // set it stays part of the area.
    if (!forPaint) r.top += h;
  }
  if (reserveBar) r.right -= kBarReserve;
  const int s = m_colWidth[0] + m_colWidth[1] + m_colWidth[2] + m_colWidth[3];
  // The gap is kept between 5 and 140, and the left edge moves in by half of what remains. With
  // 800 pixels and columns summing to 200, the gap would be 200 and becomes 140, so the table
  // needs 620 and starts 90 pixels further right.
  const int g = std::clamp((r.right - r.left - s) / 3, 5, 140);
  if (s + 3 * g < r.right - r.left) r.left += (r.right - r.left - (s + 3 * g)) / 2;
  return r;
}

// Decides whether the rows overflow, then places, fills, disables or hides the bar. Reason 2 keeps
// the reader's position; every other reason goes back to the first row. One scroll unit is one row
// or one card, whichever the table draws.
void CTickBATableWnd::UpdateScrollBar(int reason) {
  m_bNeedsScroll = FALSE;
  if (!m_scroll.m_hWnd || !m_hWnd) return;
  if (!IsScrollingType()) {
    m_scroll.ShowWindow(SW_HIDE);
    return;
  }
  CClientDC dc(this);
  const RECT r = GetTableRect(&dc, FALSE, FALSE);
  const int H = r.bottom - r.top;
  const bool hk = IsHKStock() != FALSE;
  const bool maker = IsMakerStock() != FALSE;
  // Each table has its own unit of height, and it must be the one its drawing method advances by,
  // or the last rows can't be reached. The lower bound of 1 prevents a division by zero.
  const int dh = std::max(1, maker ? MakerCardHeight(&dc) : IsDealerBond() ? DealerCardHeight(&dc) : hk ? RowHeight(&dc) : DigitHeight(&dc));
  const int visible = std::max(0, H / dh);
  int total = static_cast<int>(std::max(m_bidDetails.size(), m_askDetails.size()));
  if (maker) total = std::max(GetMakerQuoteCount(0), GetMakerQuoteCount(1));
  if (IsDealerBond()) total = std::max(GetMakerQuoteCount(0), GetMakerQuoteCount(1));
  if (hk) {
    total = 0;
    // Each level takes a price row and a title row besides its brokers: levels with 3 and 1 broker
    // rows make 5 + 3 = 8 rows. DrawHKLevels counts the same way.
    for (unsigned rows : m_levelRows) total += static_cast<int>(rows) + 2;
  }
  m_bNeedsScroll = visible < total;
  const bool stock = GetStockKey() && GetStockKey()->GetSymbolType() == 1;
  // Only a stock's detail list hides its bar when everything fits; the other tables go on and show
  // a disabled one.
  if (!m_bNeedsScroll && stock) {
    m_scroll.ShowWindow(SW_HIDE);
    return;
  }
  RECT client;
  GetClientRect(&client);
  const BOOL full2 = GetTickModeData() && IsFrameInFullScreenMode2(this);
  // In the second full-screen mode the bar stands just outside the table's right edge; otherwise
  // it covers the last 16 pixels.
  const int x = full2 ? r.right + 3 : r.right - 16;
  // An emerging stock's bar runs from the client's top, beside its summary rows too.
  const int top = maker ? static_cast<int>(client.top) + 1 : static_cast<int>(r.top);
  m_scroll.MoveWindow(x, top, 16, std::max(0, static_cast<int>(r.bottom) - top));
  if (!m_bNeedsScroll) {
    // The quote and queue tables keep their bar in its place, without a range to scroll.
    SCROLLINFO none = {};
    none.cbSize = sizeof(none);
    none.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    // The zeroed structure sets the range to 0..0. OnVScroll and ReserveScrollBar both take an
    // empty range as "nothing to scroll".
    m_scroll.SetScrollInfo(&none, TRUE);
    m_scroll.EnableWindow(FALSE);
    m_scroll.ShowWindow(SW_SHOW);
    return;
  }
  SCROLLINFO si = {};
  si.cbSize = sizeof(si);
  si.fMask = SIF_ALL;
  m_scroll.GetScrollInfo(&si);
  // The old position is read before the new range is set and limited to the new end. At position
  // 19, a list that shrinks to 25 rows with 11 visible moves to 14.
  int pos = reason == 2 ? std::min(si.nPos, std::max(0, total - visible)) : 0;
  m_scroll.EnableWindow(TRUE);
  SCROLLINFO set = {};
  set.cbSize = sizeof(set);
  set.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  set.nMin = 0;
  // The end of the range is inclusive. Thirty rows with 11 visible give 0..29 and a page of 11, so
  // the last position is 29 - 11 + 1 = 19.
  set.nMax = std::max(0, total - 1);
  set.nPage = static_cast<UINT>(std::max(1, visible));
  set.nPos = pos;
  m_scroll.SetScrollInfo(&set, TRUE);
  m_scroll.ShowWindow(SW_SHOW);
}

// Narrows the drawing area only while the bar has a range and lies over the table. It reads what
// UpdateScrollBar last set, so it gives a right answer only after that has run for the present
// rows.
void CTickBATableWnd::ReserveScrollBar(RECT& area) {
  if (!m_bNeedsScroll || !m_scroll.m_hWnd || !GetTickModeData() || IsFrameInFullScreenMode2(this)) return;
  int lo = 0, hi = 0;
  m_scroll.GetScrollRange(&lo, &hi);
  if (hi > lo) area.right -= kBarReserve;
}

// ---- Creation and events -----------------------------------------------------------------------

int CTickBATableWnd::OnCreate(LPCREATESTRUCT cs) {
  // Returning -1 makes the window's creation fail, which is how a failed scroll bar or control is
  // passed on.
  if (CTickChildWnd::OnCreate(cs) == -1) return -1;
  const int style = m_pScheme ? m_pScheme->GetStyle() : 0;
  if (!m_scroll.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(0, 0, 0, 0), this, kScrollId, nullptr,
                       style))
    return -1;
  // The bar has no size yet; UpdateScrollBar places it and shows it once there are rows to count.
  m_scroll.ShowWindow(SW_HIDE);
  // The buttons and radios belong to the index form alone, table kind 1. Code that touches them
  // elsewhere therefore tests their handles first.
  if (m_nTableKind == 1 && !CreateIndexControls()) return -1;
  return 0;
}

// A minimised or empty window only hides the bar, since there is no height to fit rows into. A
// real size lays the buttons out again and recounts the rows, and reason 4 returns the list to its
// top.
void CTickBATableWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  if (type == SIZE_MINIMIZED || cx <= 0 || cy <= 0) {
    if (m_scroll.m_hWnd) m_scroll.ShowWindow(SW_HIDE);
    return;
  }
  LayoutIndexButtons();
  if (IsScrollingType()) UpdateScrollBar(4);
}

// Turns the navigation keys into the scroll message the bar itself sends, so OnVScroll holds the
// only copy of the range rules. Any other key goes on to the pane.
void CTickBATableWnd::OnKeyDown(UINT key, UINT, UINT) {
  UINT code;
  switch (key) {
    case VK_PRIOR: code = SB_PAGEUP; break;
    case VK_NEXT: code = SB_PAGEDOWN; break;
    case VK_UP: code = SB_LINEUP; break;
    case VK_DOWN: code = SB_LINEDOWN; break;
    default: ForwardKeyToPane(key); return;
  }
  SendMessage(WM_VSCROLL, MAKEWPARAM(code, 0), reinterpret_cast<LPARAM>(m_scroll.m_hWnd));
}

// Moves the list by a line, a page or the dragged thumb and repaints the rows at once.
void CTickBATableWnd::OnVScroll(UINT code, UINT pos, CScrollBar*) {
  if (!IsScrollingType() || !m_scroll.m_hWnd) return;
  SCROLLINFO si = {};
  si.cbSize = sizeof(si);
  si.fMask = SIF_ALL;
  m_scroll.GetScrollInfo(&si);
  // A disabled bar has an empty range, so keys and messages sent to it end here.
  if (si.nMax <= si.nMin) return;
  const int page = static_cast<int>(si.nPage);
  int p = si.nPos;
  switch (code) {
    case SB_LINEUP: --p; break;
    case SB_LINEDOWN: ++p; break;
    case SB_PAGEUP: p -= page; break;
    case SB_PAGEDOWN: p += page; break;
    case SB_THUMBPOSITION: p = static_cast<int>(pos); break;
    case SB_THUMBTRACK: p = si.nTrackPos; break;
    default: return;
  }
  // The last position is the one that shows the final full page, as set in UpdateScrollBar.
  p = std::clamp(p, si.nMin, std::max(si.nMin, si.nMax - page + 1));
  // At either end of the list the position doesn't change, and the repaint is saved.
  if (p == si.nPos) return;
  m_scroll.SetScrollPos(p, TRUE);
  CClientDC dc(this);
  // Only the scrolled rows are invalidated, so a fixed header isn't redrawn. UpdateWindow paints
  // without waiting for the message queue, which keeps a dragged thumb and the rows together.
  RECT r = GetTableRect(&dc, FALSE, FALSE);
  InvalidateRect(&r, FALSE);
  UpdateWindow();
}

// While a pane splitter is being dragged, the pane is only marked for a later refresh instead of
// being repainted for each notification.
void CTickBATableWnd::Repaint() {
  if (!m_hWnd) return;
  if (IsPaneSplitterTracking()) SetPaneNeedRefresh(TRUE);
  else Invalidate();
}

// Brings the buttons, the data and the picture into line with the new symbol, in that order. It
// also runs when the window is shown again.
void CTickBATableWnd::OnSymbolChanged() {
  CStockKey* key = GetStockKey();
  if (key && (m_nMarket == 5 || m_nMarket == 6) && m_nTableKind == 1) {
    // The warrant markets belong to one exchange each.
    const int e = key->GetExchID();
    // If a warrant market is selected, it is switched to the one of the symbol's exchange: 6 for
    // QUOTE_EXCH_TSE, 5 for QUOTE_EXCH_OTC, and market 1 for any other exchange.
    SelectMarket(e == QUOTE_EXCH_TSE ? 6 : e == QUOTE_EXCH_OTC ? 5 : 1);
  }
  if (m_nTableKind == 1) {
    ApplyButtonFonts();
    ApplyMarketSetting();
  }
  LayoutIndexButtons();
  Reload();
  if (m_hWnd) Invalidate();
}

// Reloads and paints before returning, where Repaint only queues the painting.
void CTickBATableWnd::RedrawNow() {
  Reload();
  if (!m_hWnd) return;
  Invalidate();
  UpdateWindow();
}

// On becoming visible the window takes up the present colours and symbol, which may have changed
// while it was hidden.
void CTickBATableWnd::OnShowChanged(BOOL show) {
  if (!show) return;
  OnColorSchemeChanged();
  OnSymbolChanged();
}

// Layout and font settings change the row heights, so the bar is computed anew. The data stays the
// same, and reason 2 keeps the reader's place.
void CTickBATableWnd::OnSettingsChanged() {
  LayoutIndexButtons();
  ApplyButtonFonts();
  if (IsScrollingType()) UpdateScrollBar(2);
  if (m_hWnd) Invalidate();
}

void CTickBATableWnd::OnColorSchemeChanged() {
  if (m_scroll.m_hWnd && m_pScheme) m_scroll.ColorSetChange(m_pScheme->GetStyle());
  if (m_hWnd) Invalidate();
  // The brush is renewed only if one exists already. The old handle has to be deleted first,
  // because a CBrush can't take a second handle while it still holds one.
  if (m_pScheme && m_backBrush.GetSafeHandle()) {
    m_backBrush.DeleteObject();
    m_backBrush.CreateSolidBrush(m_pScheme->GetColor(kColBack));
  }
  if (m_netRadio.m_hWnd) {
    m_netRadio.Invalidate();
    m_grossRadio.Invalidate();
  }
  LoadMarketPictures();
}

// Tells whether a notification concerns this symbol and, where it lists series, the series asked
// about. The symbol may match by id or by a non-empty read id, ignoring case. A null record or an
// unknown kind gives FALSE.
BOOL CTickBATableWnd::IsNotifyForSymbol(WPARAM kind, LPARAM data, int tickId) {
  CStockKey* key = GetStockKey();
  if (!key || !data) return FALSE;
  CString id, readId;
  key->GetID(id);
  key->GetReadID(readId);
  const auto* rec = reinterpret_cast<const HalpNotifyRecord*>(data);
  // For HALPS_SUNRISE the data is the symbol text itself; the other kinds carry a record that has
  // to be asked for it.
  const CString sym(kind == HALPS_SUNRISE ? reinterpret_cast<const char*>(data) : rec->Symbol());
  if (sym.CompareNoCase(id) != 0 && (readId.IsEmpty() || sym.CompareNoCase(readId) != 0)) return FALSE;
  switch (kind) {
    case HALPS_SUNRISE: return TRUE;
    case HALPS_TICKRESET:
    case HALPS_SYMBOLTICK: {
      // The record holds a count at offset 20 and 16-bit series ids from offset 24, so two ids lie
      // at 24 and 26. The count is clamped to bound the reading, and a count of zero stands for
      // all series.
      const int n = std::clamp(static_cast<int>(rec->GetInt32(20)), 0, HALP_NOTIFY_MAXSERIES);
      if (n == 0) return TRUE;
      for (int i = 0; i < n; ++i)
        if (rec->GetInt16(24 + 2 * i) == tickId) return TRUE;
      return FALSE;
    }
    // This kind names a single series, at the place where the others keep their count.
    case HALPS_SYMBOLTICKLISTCHANGE: return rec->GetInt16(20) == tickId;
    default: return FALSE;
  }
}

// Sorts notifications by kind, then by symbol type. Each type reloads only what its table shows
// and follows a load with UpdateScrollBar; a repaint happens only if something relevant changed.
void CTickBATableWnd::OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL mine) {
  CStockKey* key = GetStockKey();
  if (!key) return;
  const int type = key->GetSymbolType();
  switch (kind) {
    case 1:
    case 2:
      // The symbol's data came anew: every series the table reads is asked for again.
      if (!mine) return;
      RegisterStatSeries();
      if (type == 1) key->UpdateTick(TS_DETAIL, 0, 0);
      else if (IsMakerStock() || IsDealerBond() || IsHKStock()) key->UpdateTick(kHKBrokerList, 0, 0);
      if (IsMakerStock()) CStockKey::AddInfoData(kMakerTable);
      else if (IsDealerBond()) CStockKey::AddInfoData(5);
      GetInOutVolumes(key, m_inOut);
      Repaint();
      return;
    case HALPS_SUNRISE:
      // Rebuilds everything through Reload, provided the notification is for this symbol.
      if (!IsNotifyForSymbol(kind, data, 1)) return;
      Reload();
      Repaint();
      return;
    case HALPS_TICKRESET:
    case HALPS_SYMBOLTICK:
    case HALPS_SYMBOLTICKLISTCHANGE: {
      if (kind == HALPS_SYMBOLTICKLISTCHANGE) {
        const CString id(reinterpret_cast<const HalpNotifyRecord*>(data)->Symbol());
        CString own, readId;
        key->GetID(own);
        key->GetReadID(readId);
        if (id != own && id != readId) return;
      }
      BOOL changed = FALSE;
      if (type == 1) {
        if (IsNotifyForSymbol(kind, data, TS_DETAIL)) {
          key->UpdateTick(TS_DETAIL, 0, 0);
          // When the lists couldn't be allocated, the bar isn't recomputed. Reason 1 returns the
          // detail list to its best prices, whereas the quote and queue tables below use reason 2
          // and keep the reader's place.
          if (LoadStockDetails()) UpdateScrollBar(1);
          changed = TRUE;
        }
        // A deal leaves the detail lists alone, but the level table reads the symbol's fields at
        // paint time, so a repaint is enough.
        if (GetTickModeData() && IsNotifyForSymbol(kind, data, TS_TICK)) changed = TRUE;
      } else if (IsMakerStock()) {
        if (IsNotifyForSymbol(kind, data, kHKBrokerList)) {
          LoadMakerQuotes();
          UpdateScrollBar(2);
          changed = TRUE;
        }
        if (IsNotifyForSymbol(kind, data, TS_TICK)) {
          // The in/out volumes are refreshed here because the maker table is the one that draws
          // the ratio line.
          GetInOutVolumes(key, m_inOut);
          changed = TRUE;
        }
      } else if (IsDealerBond()) {
        if (IsNotifyForSymbol(kind, data, kHKBrokerList)) {
          LoadMakerQuotes();
          UpdateScrollBar(2);
          changed = TRUE;
        }
        changed = changed || IsNotifyForSymbol(kind, data, TS_TICK);
      } else if (IsHKStock()) {
        if (IsNotifyForSymbol(kind, data, kHKBrokerList)) {
          LoadHKLevels();
          UpdateScrollBar(2);
          changed = TRUE;
        }
        changed = changed || IsNotifyForSymbol(kind, data, TS_TICK);
      } else if (type == 2 || type == 11 || type == 6 || type == 8 || type == 9 || type == 26) {
        // The statistics move with the symbol's deals and quote: their series are asked again.
        changed = IsNotifyForSymbol(kind, data, TS_TICK) || IsNotifyForSymbol(kind, data, QUOTE_STAT_OWN) ||
                  IsNotifyForSymbol(kind, data, QUOTE_STAT_MARKET);
        if (changed) RegisterStatSeries();
      } else if (type == 16) {
        changed = IsNotifyForSymbol(kind, data, TS_TICK) || IsNotifyForSymbol(kind, data, TS_DETAIL);
      }
      if (kind == HALPS_TICKRESET) {
        // Fields 10 and 11 are the limit prices that GetPriceColors highlights. They are compared
        // with the last ones seen, so a reset that changes a limit repaints even if none of the
        // table's series was named.
        const int up = static_cast<int>(key->GetField(10)), down = static_cast<int>(key->GetField(11));
        if (up != m_nLastField10 || down != m_nLastField11) {
          m_nLastField10 = up;
          m_nLastField11 = down;
          changed = TRUE;
        }
      }
      if (changed) Repaint();
      return;
    }
    case 11: {
      // The makers' (1) or the dealers' (5) names arrived: the cards are named again.
      // An information list is no one symbol's: it counts whichever pane asked for it.
      if (!data) return;
      // The first 16 bits of the data are the number of the information list. It has to match the
      // list LoadMakerQuotes requested for the type, 1 for type 12 and 5 for type 27; other lists
      // are ignored.
      const int info = *reinterpret_cast<const int16_t*>(data);
      if (info == 1 && type == 12) LoadMakerQuotes();
      else if (info == 5 && type == 27) LoadMakerQuotes();
      else return;
      UpdateScrollBar(1);
      Repaint();
      return;
    }
    default: return;
  }
}

// The table is offered unless the symbol's "V1" attribute is present with the value 0 or 1. A
// symbol without that attribute counts as available.
BOOL CTickBATableWnd::IsAvailable() {
  CStockKey* key = GetStockKey();
  if (!key) return FALSE;
  CString text;
  const int v = key->GetExtAttrField(8, "V1", text);
  // Whatever markets the trade login holds, the table stays offered: the deal manager's market
  // bit 0x10 is foreign brokerage, which says nothing about a Taiwan stock's quotes, and before a
  // login no bit is set at all.
  return text.IsEmpty() || (v != 0 && v != 1);
}

// ---- Painting ----------------------------------------------------------------------------------

void CTickBATableWnd::OnDraw(CDC* dc) {
  // Paints the background and the content into a memory DC, so the window doesn't flicker between
  // the two. Without a colour scheme nothing is painted.
  RECT client;
  GetClientRect(&client);
  if (client.right <= 0 || client.bottom <= 0 || !m_pScheme) return;
  const RECT box = PaintBox(dc);
  PaintThroughMemDC(dc, box, [&](CDC* target) {
    target->FillSolidRect(&box, m_pScheme->GetColor(kColBack));
    // Leaving the lambda here still shows the filled background, so a pane that isn't ready
    // appears blank instead of keeping old pixels.
    if (!IsPaneReady() || !GetStockKey()) return;
    RECT area = client;
    Deflate1(area);
    DrawContent(target, area, FALSE);
  });
  // The bar is a child window and is repainted after the table, so it ends up on top.
  if (m_bNeedsScroll && m_scroll.m_hWnd) {
    m_scroll.Invalidate();
    m_scroll.UpdateWindow();
  }
}

// The printing path: it draws the content straight to the given DC and then adds the child
// controls, which DrawContent doesn't paint.
void CTickBATableWnd::DrawBackground(CDC* dc, int scale) {
  if (!dc || !m_hWnd || !m_pScheme) return;
  RECT client;
  GetClientRect(&client);
  dc->FillSolidRect(&client, m_pScheme->GetColor(kColBack));
  if (!IsPaneReady() || !GetStockKey()) return;
  RECT area = client;
  Deflate1(area);
  DrawContent(dc, area, TRUE);
  // The index form's radios and its first four market buttons print themselves in place.
  CWnd* controls[] = {&m_netRadio, &m_grossRadio, &m_marketButtons[0], &m_marketButtons[1], &m_marketButtons[2],
                      &m_marketButtons[3]};
  for (int i = 0; i < 6; ++i) {
    CWnd* w = controls[i];
    // Controls that were never created or are hidden are skipped, so forms without buttons print
    // none.
    if (!w->m_hWnd || !w->IsWindowVisible()) continue;
    RECT wr;
    w->GetWindowRect(&wr);
    if (wr.right <= wr.left || wr.bottom <= wr.top) continue;
    ScreenToClient(&wr);
    const CPoint old = dc->GetViewportOrg();
    // Each control draws from its own origin, so the viewport is moved to its place, multiplied by
    // the print scale, and put back afterwards. A control at (10, 20) with scale 4 shifts the
    // origin by (40, 80).
    dc->SetViewportOrg(old.x + wr.left * scale, old.y + wr.top * scale);
    // The radios print through the standard WM_PRINT message; the market buttons have a printing
    // method of their own, and their index starts after the two radios.
    if (i < 2) w->SendMessage(WM_PRINT, reinterpret_cast<WPARAM>(dc->GetSafeHdc()), PRF_CLIENT);
    else m_marketButtons[i - 2].Printing(dc);
    dc->SetViewportOrg(old.x, old.y);
  }
  // The quote and queue tables keep their bar on screen even when every row fits, so it prints
  // with them; a stock's detail list prints its bar only while rows lie beyond it.
  const BOOL stock = GetStockKey()->GetSymbolType() == 1;
  if (IsScrollingType() && (m_bNeedsScroll || !stock) && m_scroll.m_hWnd && m_scroll.IsWindowVisible()) {
    RECT sr;
    m_scroll.GetWindowRect(&sr);
    ScreenToClient(&sr);
    const CPoint old = dc->GetViewportOrg();
    dc->SetViewportOrg(old.x + sr.left * scale, old.y + sr.top * scale);
    m_scroll.Printing(dc);
    dc->SetViewportOrg(old.x, old.y);
  }
}

// Chooses the table by symbol type, with the layout deciding between a stock's two forms. Screen
// and print both come through here. The callers make sure there is a colour scheme, and several of
// the drawing methods rely on that.
void CTickBATableWnd::DrawContent(CDC* dc, const RECT& area, BOOL printing) {
  // m_nForm tells which form was drawn: 1 for wide with bars, 0 for narrow, and -1 when neither
  // was. The row counters are cleared too, so a type without a detail list doesn't keep old
  // figures.
  m_nForm = -1;
  m_nFirstDetailRow = m_nDetailRows = 0;
  CStockKey* key = GetStockKey();
  CTickModeData* md = GetTickModeData();
  if (!key || !md) return;
  const int type = key->GetSymbolType();
  const int layout = md->GetEffectiveLayout();
  if (type == 1) {
    if (layout >= 1 && layout <= 3) DrawStockTables(dc, area);
    else if (layout >= 4 && layout <= 5) DrawStockDetailOnly(dc, area);
    return;
  }
  const int sub = key->GetSubType();
  // Has to stay the same as IsHKStock, which decides whether the queue is loaded and scrolled.
  const bool hk = type == 16 && (sub == 2 || sub == 201 || sub == 203 || sub == 204);
  if (hk) {
    DrawHKTables(dc, area);
    return;
  }
  if (type == 12) {
    DrawMakerQuotes(dc, area, layout >= 1 && layout <= 3);
    return;
  }
  if (type == 27) {
    DrawType27Quotes(dc, area);
    return;
  }
  if (type == 16 && !hk) {
    DrawLevelTableOnly(dc, area, GetLevelCount());
    return;
  }
  if (type == 2) {
    DrawMarketTitle(dc);
    RECT grid = area;
    // The grid starts below the title only if the title has a height, so the title has to be drawn
    // first. Otherwise the grid takes the whole area.
    if (m_titleRect.bottom > m_titleRect.top) grid.top = std::max(area.top, m_titleRect.bottom + 1);
    if (m_nMarket == 4) DrawIndexGroups(dc, grid);
    else DrawIndexStats(dc, grid);
    return;
  }
  // Type 26 has its statistics on screen only; when printed it falls through to the notice.
  if (type == 6 || type == 8 || type == 9 || type == 11 || (type == 26 && !printing)) {
    DrawDerivativeStats(dc, area, type == 11 || type == 26);
    return;
  }
  // The types of the market's own figures print nothing in place of a notice; every other type
  // without a table (a printed type 26 among them) prints the notice the screen shows.
  static constexpr int kPrintNothing[] = {3, 4, 5, 7, 10, 13, 14, 15};
  if (printing && std::find(std::begin(kPrintNothing), std::end(kPrintNothing), type) != std::end(kPrintNothing)) return;
  DrawNoTableNotice(dc, area);
}

CString CTickBATableWnd::NotOfferedNotice() {
  CString a, b;
  a.LoadString(kStrNotOffered);
  b.LoadString(kStrTableName);
  return a + b;
}

void CTickBATableWnd::DrawNoTableNotice(CDC* dc, const RECT& rc) {
  CTickModeData* md = GetTickModeData();
  if (!md || !m_pScheme) return;
  const CString text = NotOfferedNotice();
  // May be null, in which case the font selector gets a null font.
  CFontRef* font = md->GetLargerFont(1);
  CFontSelector fs(dc, font ? font->GetFont() : nullptr);
  dc->SetBkMode(OPAQUE);
  dc->SetBkColor(m_pScheme->GetColor(kColBack));
  dc->SetTextColor(m_pScheme->GetColor(kColNotice));
  RECT r = rc;
  // From the top-left corner, cut off at the rectangle's edge like any clipped cell text.
  dc->DrawText(text, &r, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
}

// Widens columns 0 to 3 (bid volume, bid price, ask price, ask volume) to hold the level table.
// Widths only grow here, so callers clear them first and can then add CalcDetailWidths to make
// both tables share columns.
void CTickBATableWnd::CalcLevelWidths(CDC* dc, int levels) {
  CStockKey* key = GetStockKey();
  // The volume columns get the width of a pair of brackets on top of the number, because the
  // totals in the header are written in brackets. The rows give the closing one back as a margin.
  const int pw = GetTextWidth(dc, 1, "()", FALSE);
  CString t106 = "00000", t107 = "00000";
  if (key) {
    t106 = ValueText(106, FALSE, nullptr);
    t107 = ValueText(107, FALSE, nullptr);
  }
  m_colWidth[0] = std::max(m_colWidth[0], pw + GetTextWidth(dc, 1, t106, FALSE));
  m_colWidth[3] = std::max(m_colWidth[3], pw + GetTextWidth(dc, 1, t107, FALSE));
  CString bid, ask;
  bid.LoadString(39007);
  ask.LoadString(39008);
  m_colWidth[1] = std::max(m_colWidth[1], GetTextWidth(dc, 0, bid, FALSE));
  m_colWidth[2] = std::max(m_colWidth[2], GetTextWidth(dc, 0, ask, FALSE));
  if (!key) return;
  for (int k = 0; k < levels; ++k) {
    m_colWidth[0] = std::max(m_colWidth[0], pw + GetTextWidth(dc, 1, ValueText(22 + k, FALSE, nullptr), FALSE));
    m_colWidth[3] = std::max(m_colWidth[3], pw + GetTextWidth(dc, 1, ValueText(32 + k, FALSE, nullptr), FALSE));
    m_colWidth[1] = std::max(m_colWidth[1], GetTextWidth(dc, 1, ValueText(17 + k, FALSE, nullptr), FALSE));
    m_colWidth[2] = std::max(m_colWidth[2], GetTextWidth(dc, 1, ValueText(27 + k, FALSE, nullptr), FALSE));
  }
}

// Widens the same four columns for the detail lists, using the loaded totals instead of the
// symbol's own fields.
void CTickBATableWnd::CalcDetailWidths(CDC* dc) {
  const int pw = GetTextWidth(dc, 1, "()", FALSE);
  m_colWidth[0] = std::max(m_colWidth[0], pw + GetTextWidth(dc, 1, ValueText(106, TRUE, nullptr), FALSE));
  m_colWidth[3] = std::max(m_colWidth[3], pw + GetTextWidth(dc, 1, ValueText(107, TRUE, nullptr), FALSE));
  CStockKey* key = GetStockKey();
  if (key) {
    CString text;
    if (m_bidDetails.size() >= 2) {
      // The list rises by price, so its last item is the highest price, and its text sets the
      // width.
      key->GetPriceString(m_bidDetails.back().price, text);
      m_colWidth[1] = std::max(m_colWidth[1], GetTextWidth(dc, 1, text, FALSE));
    }
    if (m_askDetails.size() >= 2) {
      key->GetPriceString(m_askDetails.back().price, text);
      m_colWidth[2] = std::max(m_colWidth[2], GetTextWidth(dc, 1, text, FALSE));
    }
  }
  CString a, b;
  a.LoadString(39283);
  b.LoadString(39284);
  m_colWidth[1] = std::max(m_colWidth[1], GetTextWidth(dc, 0, a, FALSE));
  m_colWidth[2] = std::max(m_colWidth[2], GetTextWidth(dc, 0, b, FALSE));
}

// Turns the four text columns into six: 5 volume, 6 bar, 7 price, 8 price, 9 bar, 10 volume. It
// copies entries 0 to 3, so it must run after they are measured. Each bar starts at three times
// the wider price column, at least 50: prices of 60 and 55 pixels give 180.
void CTickBATableWnd::CalcWideWidths() {
  m_colWidth[5] = m_colWidth[0];
  m_colWidth[7] = m_colWidth[1];
  m_colWidth[8] = m_colWidth[2];
  m_colWidth[10] = m_colWidth[3];
  m_colWidth[6] = m_colWidth[9] = std::max(3 * std::max(m_colWidth[1], m_colWidth[2]), kMinBarWidth);
}

// Draws the level table above the detail lists. It tries the wide form with bars first and falls
// back to the narrow one when the room is short or there is no volume to scale by.
void CTickBATableWnd::DrawStockTables(CDC* dc, RECT area) {
  std::fill(std::begin(m_colWidth), std::end(m_colWidth), 0);
  CalcLevelWidths(dc, 5);
  CalcDetailWidths(dc);
  CalcWideWidths();
  // Has to come before the columns are fitted, or the last column would end up under the bar.
  ReserveScrollBar(area);
  int gap = 0;
  FitWideColumns(m_colWidth, area.left, area.right, gap);
  // One maximum for both tables, so a bar means the same volume above and below.
  const int maxVolume = std::max(GetMaxDetailVolume(), GetMaxLevelVolume());
  if (m_colWidth[6] < kMinBarWidth || maxVolume <= 0) {
    std::fill(m_colWidth, m_colWidth + 5, 0);
    CalcLevelWidths(dc, 5);
    CalcDetailWidths(dc);
    const int uniform = FitColumns(m_colWidth, area.left, area.right, gap);
    const int y = DrawLevelsNarrow(dc, area, gap, uniform, 5);
    RECT rest = area;
    // The 5-pixel space is also part of the height GetTableRect skips; the two must stay equal for
    // the scroll range to be right.
    rest.top = y + 5;
    DrawDetailNarrow(dc, rest, gap, uniform);
    m_nForm = 0;
    return;
  }
  const int y = DrawLevelsWide(dc, area, gap, maxVolume, 5);
  RECT rest = area;
  rest.top = y + 5;
  DrawDetailWide(dc, rest, gap, maxVolume);
  m_nForm = 1;
}

// The same choice of form for the layouts that show the detail lists without the levels. The scale
// is therefore taken from the details alone.
void CTickBATableWnd::DrawStockDetailOnly(CDC* dc, RECT area) {
  std::fill(std::begin(m_colWidth), std::end(m_colWidth), 0);
  CalcDetailWidths(dc);
  CalcWideWidths();
  ReserveScrollBar(area);
  int gap = 0;
  FitWideColumns(m_colWidth, area.left, area.right, gap);
  const int maxVolume = GetMaxDetailVolume();
  if (m_colWidth[6] < kMinBarWidth || maxVolume <= 0) {
    std::fill(m_colWidth, m_colWidth + 5, 0);
    CalcDetailWidths(dc);
    const int uniform = FitColumns(m_colWidth, area.left, area.right, gap);
    DrawDetailNarrow(dc, area, gap, uniform);
    m_nForm = 0;
    return;
  }
  DrawDetailWide(dc, area, gap, maxVolume);
  m_nForm = 1;
}

// Serves symbols that have price levels but no detail list. The measuring and the narrow form
// follow the given number of levels.
void CTickBATableWnd::DrawLevelTableOnly(CDC* dc, RECT area, int levels) {
  std::fill(std::begin(m_colWidth), std::end(m_colWidth), 0);
  CalcLevelWidths(dc, levels);
  CalcWideWidths();
  ReserveScrollBar(area);
  int gap = 0;
  FitWideColumns(m_colWidth, area.left, area.right, gap);
  const int maxVolume = GetMaxLevelVolume();
  if (m_colWidth[6] < kMinBarWidth || maxVolume <= 0) {
    std::fill(m_colWidth, m_colWidth + 5, 0);
    CalcLevelWidths(dc, levels);
    const int uniform = FitColumns(m_colWidth, area.left, area.right, gap);
    DrawLevelsNarrow(dc, area, gap, uniform, levels);
    m_nForm = 0;
    return;
  }
  DrawLevelsWide(dc, area, gap, maxVolume, 5);
  m_nForm = 1;
}

namespace {
// Column lefts of the narrow tables: uniform width when non-zero, else each its own; the columns
// after one that ends exactly at the right edge are left out (width 0).
void NarrowColumns(const int* w, int left, int right, int gap, int uniform, RECT* cols, int top, int bottom) {
  // With a uniform width of 60 and a gap of 19, the columns start at 0, 79, 158 and 237 from the
  // left edge.
  int x = left;
  bool ended = false;
  for (int i = 0; i < 4; ++i) {
    const int cw = ended ? 0 : (uniform ? uniform : w[i]);
    cols[i] = RECT{x, top, x + cw, bottom};
    if (x + cw == right) ended = true;
    x += cw + gap;
  }
}
// Column lefts of the wide tables: gaps of `gap` within a side, 15 between bar and price.
void WideColumns(const int* w, int left, int gap, RECT* cols, int top, int bottom) {
  // Widths 40, 87, 50, 50, 87, 40 with a gap of 5 give 0..40, 45..132, 147..197, 202..252,
  // 267..354 and 359..399. The 15-pixel spaces and three gaps are the ones FitWideColumns
  // reserved.
  int x = left;
  for (int i = 0; i < 6; ++i) {
    cols[i] = RECT{x, top, x + w[5 + i], bottom};
    x += w[5 + i] + ((i == 1 || i == 3) ? 15 : gap);
  }
}
}  // namespace

// Draws a header and up to the given number of levels, and returns the y below the last row drawn,
// where the caller puts the next table. If even the header doesn't fit, nothing is drawn and the
// area's top comes back.
int CTickBATableWnd::DrawLevelsNarrow(CDC* dc, const RECT& area, int gap, int uniform, int levels) {
  const int header = RowHeight(dc), dh = DigitHeight(dc);
  if (area.top + header > area.bottom) return area.top;
  const int closeW = GetTextWidth(dc, 1, ")", FALSE);
  RECT cols[4];
  NarrowColumns(m_colWidth, area.left, area.right, gap, uniform, cols, area.top, area.top + header);
  auto cell = [&](int i, int field, bool label, BOOL totals) {
    Cell c;
    c.dc = dc;
    c.rc = cols[i];
    c.area = area;
    c.fieldId = field;
    c.detailTotals = totals;
    // Columns left out by NarrowColumns have no width and are skipped here.
    if (c.rc.right <= c.rc.left) return;
    label ? DrawLabelCell(c) : DrawValueCell(c);
  };
  cell(0, 106, false, FALSE);
  cell(1, 17, true, FALSE);
  cell(2, 27, true, FALSE);
  cell(3, 107, false, FALSE);
  int y = area.top + header;
  for (int k = 1; k <= levels; ++k) {
    // A row may pass the bottom edge by one pixel; one that would pass it by more ends the table.
    if (y + dh > area.bottom + 1) break;
    for (RECT& r : cols) r.top = y, r.bottom = y + dh;
    RECT v0 = cols[0], v3 = cols[3];
    // Volumes stop the width of a closing bracket before the column edge, so their digits line up
    // with the digits of the bracketed total above.
    v0.right -= closeW;
    v3.right -= closeW;
    // The lambda finds its rectangle by column index, so the two narrowed ones are put into the
    // array for this row and the full ones restored after it.
    RECT keep0 = cols[0], keep3 = cols[3];
    cols[0] = v0;
    cols[3] = v3;
    // Level k uses the k-th field of each block of five: level 3 reads 24, 19, 29 and 34.
    cell(0, 22 + k - 1, false, FALSE);
    cell(1, 17 + k - 1, false, FALSE);
    cell(2, 27 + k - 1, false, FALSE);
    cell(3, 32 + k - 1, false, FALSE);
    cols[0] = keep0;
    cols[3] = keep3;
    y += dh;
  }
  return y;
}

// The six-column version of the level table, with the same return value and bottom-edge rule. The
// bars fill columns 1 and 4, between volume and price.
int CTickBATableWnd::DrawLevelsWide(CDC* dc, const RECT& area, int gap, int maxVolume, int levels) {
  const int header = RowHeight(dc), dh = DigitHeight(dc);
  if (area.top + header > area.bottom) return area.top;
  CStockKey* key = GetStockKey();
  const int closeW = GetTextWidth(dc, 1, ")", FALSE);
  RECT cols[6];
  WideColumns(m_colWidth, area.left, gap, cols, area.top, area.top + header);
  auto cell = [&](const RECT& rc, int field, bool label) {
    Cell c;
    c.dc = dc;
    c.rc = rc;
    c.area = area;
    c.fieldId = field;
    if (rc.right > rc.left) label ? DrawLabelCell(c) : DrawValueCell(c);
  };
  cell(cols[0], 106, false);
  cell(cols[2], 17, true);
  cell(cols[3], 27, true);
  cell(cols[5], 107, false);
  int y = area.top + header;
  for (int k = 1; k <= levels; ++k) {
    if (y + dh > area.bottom + 1) break;
    for (RECT& r : cols) r.top = y, r.bottom = y + dh;
    RECT v0 = cols[0], v5 = cols[5];
    v0.right -= closeW;
    v5.right -= closeW;
    cell(v0, 22 + k - 1, false);
    cell(cols[2], 17 + k - 1, false);
    cell(cols[3], 27 + k - 1, false);
    cell(v5, 32 + k - 1, false);
    if (key) {
      // The fields are passed on without a test, because DrawVolumeBar ignores missing, zero and
      // negative values.
      DrawVolumeBar(dc, cols[1], static_cast<int>(key->GetField(22 + k - 1)), maxVolume, TRUE);
      DrawVolumeBar(dc, cols[4], static_cast<int>(key->GetField(32 + k - 1)), maxVolume, FALSE);
    }
    y += dh;
  }
  return y;
}

// The detail lists' header row: the bid side's detail total, the two side labels, the ask side's
// detail total.
void CTickBATableWnd::DrawDetailHeader(CDC* dc, const RECT& area, const RECT& bidTotal, const RECT& bidLabel,
                                       const RECT& askLabel, const RECT& askTotal) {
  const auto cell = [&](const RECT& rc, int field) {
    Cell c;
    c.dc = dc;
    c.rc = rc;
    c.area = area;
    c.fieldId = field;
    return c;
  };
  for (const auto& [rc, field] : {std::pair<RECT, int>{bidTotal, 106}, {askTotal, 107}}) {
    if (rc.right <= rc.left) continue;
    Cell c = cell(rc, field);
    // Makes ValueText take the totals summed by LoadStockDetails; without it the same field ids
    // would give the symbol's own totals.
    c.detailTotals = TRUE;
    DrawValueCell(c);
  }
  for (const auto& [rc, field] : {std::pair<RECT, int>{bidLabel, 49}, {askLabel, 50}}) {
    if (rc.right <= rc.left) continue;
    Cell c = cell(rc, field);
    DrawLabelCell(c);
  }
}

// The detail rows that fit the area below its header, from the scroll bar's place when they do
// not all fit; FALSE when the scroll bar has no range yet.
BOOL CTickBATableWnd::DetailRowRange(const RECT& area, int header, int rowHeight, int* pFrom, int* pTo) {
  // Rows are numbered from 1, as GetDetailItem expects, and the longer side sets the total. The
  // row height must not be zero; the callers pass at least 1.
  const int total = static_cast<int>(std::max(m_bidDetails.size(), m_askDetails.size()));
  const int visible = (area.bottom - area.top - header) / rowHeight;
  *pFrom = 1;
  *pTo = total;
  if (visible >= total) return TRUE;
  SCROLLINFO si = {};
  si.cbSize = sizeof(si);
  si.fMask = SIF_ALL;
  if (m_scroll.m_hWnd) m_scroll.GetScrollInfo(&si);
  if (si.nMax <= si.nMin) return FALSE;
  // Converts the bar's zero-based position. Position 7 with a page of 11 and a range of 0..29
  // gives rows 8 to 18. The position is limited so that the last page stays full.
  const int first = std::max(0, std::min(si.nPos, si.nMax - visible + 1));
  *pFrom = first + 1;
  *pTo = std::min(si.nMax + 1, si.nPos + static_cast<int>(si.nPage));
  return TRUE;
}

// Draws the header and the visible rows without bars. Field 48 stands for the price and 51 for the
// volume. Where one side has fewer rows, its cells are drawn empty.
void CTickBATableWnd::DrawDetailNarrow(CDC* dc, const RECT& area, int gap, int uniform) {
  const int header = RowHeight(dc), dh = std::max(1, DigitHeight(dc));
  if (area.top + header > area.bottom) return;
  const int closeW = GetTextWidth(dc, 1, ")", FALSE);
  RECT cols[4];
  NarrowColumns(m_colWidth, area.left, area.right, gap, uniform, cols, area.top, area.top + header);
  DrawDetailHeader(dc, area, cols[0], cols[1], cols[2], cols[3]);
  int from = 1, to = 0;
  if (!DetailRowRange(area, header, dh, &from, &to)) return;
  // Together with m_nDetailRows this records which rows were really drawn, which can be fewer than
  // the range when the bottom is reached first.
  m_nFirstDetailRow = from;
  m_nDetailRows = 0;
  int y = area.top + header;
  for (int r = from; r <= to; ++r) {
    if (y + dh > area.bottom + 1) break;
    RECT c[4];
    for (int i = 0; i < 4; ++i) c[i] = RECT{cols[i].left, y, cols[i].right, y + dh};
    c[0].right -= closeW;
    c[3].right -= closeW;
    if (c[0].right > c[0].left) DrawDetailCell(dc, c[0], area, 51, r, TRUE);
    if (c[1].right > c[1].left) DrawDetailCell(dc, c[1], area, 48, r, TRUE);
    if (c[2].right > c[2].left) DrawDetailCell(dc, c[2], area, 48, r, FALSE);
    if (c[3].right > c[3].left) DrawDetailCell(dc, c[3], area, 51, r, FALSE);
    y += dh;
    ++m_nDetailRows;
  }
}

// The detail rows with volume bars. The caller has already checked that maxVolume is positive and
// the bars are wide enough.
void CTickBATableWnd::DrawDetailWide(CDC* dc, const RECT& area, int gap, int maxVolume) {
  const int header = RowHeight(dc), dh = std::max(1, DigitHeight(dc));
  if (area.top + header > area.bottom) return;
  const int closeW = GetTextWidth(dc, 1, ")", FALSE);
  RECT cols[6];
  WideColumns(m_colWidth, area.left, gap, cols, area.top, area.top + header);
  DrawDetailHeader(dc, area, cols[0], cols[2], cols[3], cols[5]);
  int from = 1, to = 0;
  if (!DetailRowRange(area, header, dh, &from, &to)) return;
  m_nFirstDetailRow = from;
  m_nDetailRows = 0;
  int y = area.top + header;
  for (int r = from; r <= to; ++r) {
    if (y + dh > area.bottom + 1) break;
    RECT c[6];
    for (int i = 0; i < 6; ++i) c[i] = RECT{cols[i].left, y, cols[i].right, y + dh};
    c[0].right -= closeW;
    c[5].right -= closeW;
    DrawDetailCell(dc, c[0], area, 51, r, TRUE);
    DrawDetailCell(dc, c[2], area, 48, r, TRUE);
    DrawDetailCell(dc, c[3], area, 48, r, FALSE);
    DrawDetailCell(dc, c[5], area, 51, r, FALSE);
    const PriceVolume* b = GetDetailItem(r, TRUE);
    const PriceVolume* a = GetDetailItem(r, FALSE);
    // A side without an item in this row passes 0, and no bar is drawn.
    DrawVolumeBar(dc, c[1], b ? b->volume : 0, maxVolume, TRUE);
    DrawVolumeBar(dc, c[4], a ? a->volume : 0, maxVolume, FALSE);
    y += dh;
    ++m_nDetailRows;
  }
}

// ---- Cells -------------------------------------------------------------------------------------

void CTickBATableWnd::GetPriceColors(int p, COLORREF* text, COLORREF* back, BOOL* special) {
  // Picks the colours of a price. The outputs start as the neutral text on the normal background,
  // so each early return leaves them usable. special is set only for a limit price and tells the
  // caller to fill the background as well.
  CStockKey* key = GetStockKey();
  *special = FALSE;
  *back = m_pScheme->GetColor(kColBack);
  *text = m_pScheme->GetColor(kColFlat);
  if (!key || p == 0 || p == kBaNoValue) return;
  // The limits are tested before the comparison with the reference, since a price at a limit would
  // otherwise get the plain rising or falling colour.
  if (p == static_cast<int>(key->GetField(10))) {
    *special = TRUE;
    *back = m_pScheme->GetColor(kColUpLimitBack);
    *text = m_pScheme->GetColor(kColUpLimitText);
    return;
  }
  if (p == static_cast<int>(key->GetField(11))) {
    *special = TRUE;
    *back = m_pScheme->GetColor(kColDownLimitBack);
    *text = m_pScheme->GetColor(kColDownLimitText);
    return;
  }
  // Field 6 is the reference price: with 100, a price of 101 rises, 99 falls and 100 stays
  // neutral. A missing reference or one below 1 leaves the neutral colour.
  const long r = key->GetField(6);
  if (Missing(r) || r < 1) return;
  if (r < p) *text = m_pScheme->GetColor(kColUp);
  else if (p < r) *text = m_pScheme->GetColor(kColDown);
}

// Writes an emerging stock's volume in units: lots * unit + rest shares, divided by the unit.
// Three lots of 1000 with 500 left over give "3.500", or "3" for subtype 602, which shows whole
// units. A blocked symbol, a missing figure or a unit that isn't positive gives "--".
CString CTickBATableWnd::EmergingLevelText(long lots, long unit, long rest, int subType, BOOL blocked) {
  if (blocked || Missing(lots) || Missing(unit) || Missing(rest) || unit <= 0) return CString("--");
  if (lots == 0) return CString("0");
  // Formed in 64 bits, since lots times unit can exceed an int.
  const long long shares = static_cast<long long>(lots) * unit + rest;
  CString text;
  if (subType == 602) {
    text.Format("%lld", shares / unit);
    return text;
  }
  text.Format(rest != 0 ? "%.3f" : "%.0f", static_cast<double>(shares) / static_cast<double>(unit));
  return text;
}

// Formats one field: a price, a level's volume or a bracketed total. The raw number goes out
// through value, so the caller can colour it; it stays missing when there is no symbol or the
// field belongs to none of these groups, and the text is then empty.
CString CTickBATableWnd::ValueText(int f, BOOL detailTotals, long* value) {
  CStockKey* key = GetStockKey();
  if (value) *value = kBaNoValue;
  if (!key) return CString();
  CString text;
  if ((f >= 17 && f <= 21) || (f >= 27 && f <= 31)) {
    const long v = key->GetField(f);
    if (value) *value = v;
    // A price of zero is shown like a missing one.
    if (Missing(v) || v == 0) return CString("--");
    // An emerging-board stock's best prices show only when they are prices of the board.
    if ((f == 17 || f == 27) && key->GetSymbolType() == 12 &&
        !IsValidPrice(static_cast<int>(v), key->GetSymbolType(), key->GetSubType()))
      return CString("--");
    key->GetPriceString(static_cast<int>(v), text);
    return text;
  }
  if ((f >= 22 && f <= 26) || (f >= 32 && f <= 36)) {
    const long v = key->GetField(f);
    if (value) *value = v;
    if (Missing(v)) return CString("--");
    const int type = key->GetSymbolType();
    if (type == 12 || (type == 16 && key->GetExchID() == 12)) {
      // Quoted in lots of the symbol's base price: the shown number times the base is the value.
      CString shown;
      // Only the best level of each side has a leftover share count, in fields 1002 and 1003; the
      // deeper levels use the plain field text. A "V1" attribute equal to zero blocks the figure.
      if (type == 12 && (f == 22 || f == 32)) {
        CString v1;
        key->GetExtAttrField(8, "V1", v1);
        shown = EmergingLevelText(v, key->GetField(176), key->GetField(f == 22 ? 1002 : 1003), key->GetSubType(),
                                  !v1.IsEmpty() && std::atof(v1) == 0);
      } else {
        key->GetFieldString(f, shown, 0);
      }
      // Returned before the conversion below, where atof would turn "--" into 0.
      if (shown == "--") return shown;
      const int base = GetSymbolBasePrice(key);
      // A text of "3.500" with a base of 1000 becomes 3500, and that is both the value handed out
      // and the number formatted. A missing base counts as 1.
      const double raw = std::atof(shown) * (Missing(base) ? 1.0 : static_cast<double>(base));
      if (value) *value = static_cast<long>(std::llround(raw));
      FormatStockFieldValue(key, &text, raw, 51, nullptr, 0);
      return text;
    }
    FormatStockFieldValue(key, &text, static_cast<double>(v), 51, nullptr, 0);
    return text;
  }
  if (f == 106 || f == 107) {
    const long v = detailTotals ? (f == 106 ? m_nBidDetailTotal : m_nAskDetailTotal) : key->GetField(f);
    if (value) *value = v;
    if (Missing(v)) return CString();
    FormatStockFieldValue(key, &text, static_cast<double>(v), 51, nullptr, 0);
    // The brackets are the ones CalcLevelWidths and CalcDetailWidths allow for; an empty text gets
    // none.
    return text.IsEmpty() ? text : "(" + text + ")";
  }
  return CString();
}

// Draws a label in the text font, shortened to the cell. An id without a string, or a string that
// can't be loaded, draws nothing.
void CTickBATableWnd::DrawLabelCell(const Cell& c) {
  CTickModeData* md = GetTickModeData();
  const UINT id = LabelString(c.fieldId, c.optionA, c.optionB);
  if (!md || !id || !m_pScheme) return;
  CString text;
  if (!text.LoadString(id)) return;
  CFontRef* font = md->GetFont(0);
  CFontSelector fs(c.dc, font ? font->GetFont() : nullptr);
  RECT r = c.rc;
  const int w = c.dc->GetTextExtent(text).cx;
  // Alignment 2 means right. The cell shrinks to its text from the left, unless the text is wider
  // than the cell.
  if (c.align == 2 && r.right - w >= r.left) r.left = r.right - w;
  r.right = std::min(r.right, c.area.right);
  FitCellText(c.dc, text, r.left, r.right, FALSE);
  c.dc->SetBkMode(TRANSPARENT);
  const int color = c.fieldId == 158 ? 443 : c.fieldId == 159 ? 444 : kColText;
  const COLORREF oldText = c.dc->SetTextColor(m_pScheme->GetColor(color));
  c.dc->DrawText(text, &r, DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER | (c.align == 2 ? DT_RIGHT : DT_LEFT));
  c.dc->SetTextColor(oldText);
}

// Statistics get their colour from StatColor; of the table's own fields only prices are coloured
// by GetPriceColors. The list of statistics fields is repeated in DrawValueCell, and both have to
// name the same ones.
COLORREF CTickBATableWnd::ValueCellColor(int f, long v, COLORREF* back, BOOL* special) {
  *special = FALSE;
  *back = m_pScheme->GetColor(kColBack);
  const bool stat = (f >= 40 && f <= 43) || f == 97 || f == 98 || (f >= 115 && f <= 120) || f == 122 || f == 123 ||
                    f == 311;
  if (stat) return StatColor(m_pScheme, f, v);
  COLORREF color = m_pScheme->GetColor(kColFlat);
  const bool price = (f >= 17 && f <= 21) || (f >= 27 && f <= 31);
  if (price && !Missing(v) && v != 0) GetPriceColors(static_cast<int>(v), &color, back, special);
  return color;
}

void CTickBATableWnd::DrawValueCell(const Cell& c) {
  CTickModeData* md = GetTickModeData();
  if (!md || !m_pScheme || !GetStockKey()) return;
  long v = kBaNoValue;
  const int f = c.fieldId;
  const bool stat = (f >= 40 && f <= 43) || f == 97 || f == 98 || (f >= 115 && f <= 120) || f == 122 || f == 123 ||
                    f == 311;
  CString text = stat ? StatValueText(c, &v) : ValueText(f, c.detailTotals, &v);
  COLORREF back = 0;
  BOOL special = FALSE;
  // Has to follow the text, because the colour depends on the number ValueText or StatValueText
  // stored in v.
  const COLORREF color = ValueCellColor(f, v, &back, &special);
  CFontRef* font = md->GetFont(1);
  CFontSelector fs(c.dc, font ? font->GetFont() : nullptr);
  RECT r = c.rc;
  const int w = c.dc->GetTextExtent(text).cx;
  // Shrinking the rectangle also shrinks the limit background filled below, which then covers only
  // the text.
  if (c.align == 2 && r.right - w >= r.left) r.left = r.right - w;
  r.right = std::min(r.right, c.area.right);
  FitCellText(c.dc, text, r.left, r.right, TRUE);
  if (special) c.dc->FillSolidRect(&r, back);
  c.dc->SetBkMode(TRANSPARENT);
  const COLORREF oldText = c.dc->SetTextColor(color);
  c.dc->DrawText(text, &r, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
  c.dc->SetTextColor(oldText);
}

// Draws one detail cell and, unlike DrawValueCell, fills its background each time. A missing item,
// a zero price or a zero volume leaves the cell blank.
void CTickBATableWnd::DrawDetailCell(CDC* dc, RECT rc, const RECT& area, int fieldId, int row, BOOL bidSide) {
  CTickModeData* md = GetTickModeData();
  CStockKey* key = GetStockKey();
  if (!md || !key || !m_pScheme || rc.right <= rc.left) return;
  const PriceVolume* item = GetDetailItem(row, bidSide);
  CString text;
  COLORREF color = m_pScheme->GetColor(kColText);
  COLORREF back = m_pScheme->GetColor(kColBack);
  BOOL special = FALSE;
  if (fieldId == 48) {
    const int p = item ? item->price : 0;
    if (p != 0) {
      key->GetPriceString(p, text);
      GetPriceColors(p, &color, &back, &special);
    }
  } else {
    const int v = item ? item->volume : 0;
    if (v != 0) text.Format("%d", v);
  }
  CFontRef* font = md->GetFont(1);
  CFontSelector fs(dc, font ? font->GetFont() : nullptr);
  rc.right = std::min(rc.right, area.right);
  const int w = dc->GetTextExtent(text).cx;
  // A limit price is highlighted behind its digits only, so the cell is cut to the text before it
  // is filled.
  if (special && rc.right - w >= rc.left) rc.left = rc.right - w;
  FitCellText(dc, text, rc.left, rc.right, TRUE);
  dc->FillSolidRect(&rc, back);
  dc->SetBkMode(TRANSPARENT);
  const COLORREF oldText = dc->SetTextColor(color);
  dc->DrawText(text, &rc, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
  dc->SetTextColor(oldText);
}

// Draws nothing for a value that is missing, zero or negative, or without a positive maximum to
// scale by.
void CTickBATableWnd::DrawVolumeBar(CDC* dc, RECT rc, int value, int maxVolume, BOOL bidSide) {
  if (!m_pScheme || rc.right <= rc.left || maxVolume <= 0 || value == kBaNoValue || value <= 0) return;
  int h8 = 0;
  if (CTickModeData* md = GetTickModeData()) {
    CFontRef* font = md->GetFont(0);
    CFontSelector fs(dc, font ? font->GetFont() : nullptr);
    h8 = dc->GetTextExtent("8").cy;
  }
  RECT bar = rc;
  bar.bottom -= 1;
  // The bar stands one pixel above the row's bottom and is as tall as a digit of the text font. In
  // a row from 100 to 120 with a digit height of 12 it runs from 107 to 119.
  bar.top = std::max(rc.top, static_cast<LONG>(bar.bottom - h8));
  CBar::DrawBar(dc, CRect(bar), maxVolume, value, m_pScheme->GetColor(kColBar), bidSide ? 3 : 2);
}

// ---- The Hong Kong broker queue ------------------------------------------------------------------

void CTickBATableWnd::DrawHKTables(CDC* dc, const RECT& area) {
  CTickModeData* md = GetTickModeData();
  if (!md) return;
  RECT r = area;
  // The bar of this table stays visible even when all rows fit, so its 16 pixels are left free
  // each time, except in the second full-screen mode.
  r.right -= 16;
  if (IsFrameInFullScreenMode2(this)) r.right = area.right + 2;
  // The header: the best quotes' labels in four quarters.
  const UINT labels[4] = {39007, 39011, 39008, 39012};
  const int th = TextHeight(dc);
  CFontRef* text = GetPaneFont(0, FALSE);
  {
    CFontSelector fs(dc, text ? text->GetFont() : nullptr);
    const int mode = dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(m_pScheme->GetColor(21));
    // Each label gets a quarter less 2 pixels on either side: in 400 pixels the second one runs
    // from 102 to 198.
    const int q = (r.right - r.left) / 4;
    for (int i = 0; i < 4; ++i) {
      RECT cell{r.left + i * q + 2, r.top, r.left + (i + 1) * q - 2, r.top + th};
      CString s;
      s.LoadString(labels[i]);
      dc->DrawText(s, &cell, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    }
    dc->SetBkMode(mode);
  }
  // The queue starts one text height down, the same offset that GetTableRect uses for this type.
  DrawHKLevels(dc, RECT{r.left, r.top + th, r.right, area.bottom});
}

// A missing, zero or negative level price reads "--", also when there is no symbol.
CString CTickBATableWnd::HKLevelPriceText(int level, int side) {
  CStockKey* key = GetStockKey();
  const int lp = m_hk.GetLevelPrice(level, side);
  CString p = "--";
  if (key && lp > 0 && lp != kBaNoValue) key->GetPriceString(lp, p);
  return p;
}

// Draws the queue in two halves, side 0 at the left. Both halves walk the same list of levels, so
// one scroll position shows the same level on each side.
void CTickBATableWnd::DrawHKLevels(CDC* dc, const RECT& area) {
  CStockKey* key = GetStockKey();
  if (!key) return;
  const int rh = std::max(RowHeight(dc), 1);
  // Counted in rows of the whole table, not in levels, so a level can be scrolled partly out of
  // view.
  const int pos = m_bNeedsScroll && m_scroll.m_hWnd ? std::max(0, m_scroll.GetScrollPos()) : 0;
  const CPtrArray* table = CStockKey::GetInfoArray(kHKBrokerTable);
  CFontRef* text = GetPaneFont(0, FALSE);
  CFontRef* digit = GetPaneFont(1, FALSE);
  CString title[2];
  title[0].LoadString(kStrHKTitleLeft);
  title[1].LoadString(kStrHKTitleRight);
  const int mid = area.left + (area.right - area.left) / 2;
  const int mode = dc->SetBkMode(TRANSPARENT);
  for (int side = 0; side < 2; ++side) {
    const int left = side == 0 ? area.left : mid, right = side == 0 ? mid : area.right;
    const int levels = m_hk.GetLevelCount(side);
    // Rows of the side: a level row, a title row and a row per broker of each level.
    int top = area.top;
    int r = 0;
    for (int L = 0; L < static_cast<int>(m_levelRows.size()); ++L) {
      const int rows = static_cast<int>(m_levelRows[static_cast<size_t>(L)]) + 2;
      for (int k = 0; k < rows; ++k, ++r) {
        // Rows above the scroll position are counted but take no height.
        if (r < pos) continue;
        if (top + rh > area.bottom) break;
        RECT row{left + 2, top, right - 2, top + rh};
        top += rh;
        // A side with fewer levels leaves these rows blank. The y has already advanced, which
        // keeps both halves in step.
        if (L >= levels) continue;
        // Neighbouring levels, and the two sides of one level, take opposite colours: level 0 is
        // even at the left and odd at the right.
        const bool odd = (L + side) % 2 != 0;
        if (k == 0) {
          // The level's price and its orders.
          dc->FillSolidRect(&row, m_pScheme->GetColor(kColBack));
          const int lp = m_hk.GetLevelPrice(L, side);
          const CString p = HKLevelPriceText(L, side);
          CString orders = "--";
          if (lp > 0 && lp != kBaNoValue) m_hk.GetLevelValueText(L, side, orders);
          COLORREF color, back;
          BOOL special;
          GetPriceColors(lp, &color, &back, &special);
          CFontSelector fs(dc, digit ? digit->GetFont() : nullptr);
          RECT a{row.left, row.top, (row.left + row.right) / 2, row.bottom};
          if (special) dc->FillSolidRect(&a, back);
          dc->SetTextColor(color);
          dc->DrawText(p, &a, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
          RECT b{(row.left + row.right) / 2, row.top, row.right, row.bottom};
          dc->SetTextColor(m_pScheme->GetColor(21));
          dc->DrawText(orders, &b, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
          continue;
        }
        // Title and broker rows: one framed block a level, alternating colours.
        dc->FillSolidRect(&row, m_pScheme->GetColor(odd ? 125 : 124));
        const COLORREF frame = m_pScheme->GetColor(odd ? 127 : 126);
        const int count = m_hk.GetBrokerCount(L, side);
        // For three brokers, k is 0 for the price, 1 for the title and 2 to 4 for the brokers, so
        // the frame closes at 4. With no broker the title row is both first and last.
        const bool firstRow = k == 1, lastRow = k == std::max(count, 0) + 1;
        RECT edge{row.left, row.top, row.left + 1, row.bottom};
        dc->FillSolidRect(&edge, frame);
        edge = RECT{row.right - 1, row.top, row.right, row.bottom};
        dc->FillSolidRect(&edge, frame);
        if (firstRow) {
          edge = RECT{row.left, row.top, row.right, row.top + 1};
          dc->FillSolidRect(&edge, frame);
        }
        if (lastRow) {
          edge = RECT{row.left, row.bottom - 1, row.right, row.bottom};
          dc->FillSolidRect(&edge, frame);
        }
        RECT a{}, b{};
        dc->SetTextColor(m_pScheme->GetColor(21));
        constexpr UINT kFmt = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX;
        // Selects the font only while measuring, since the two halves of a row use different
        // fonts.
        auto width = [&](CFontRef* font, const CString& s) {
          CFontSelector fs(dc, font ? font->GetFont() : nullptr);
          return static_cast<int>(dc->GetTextExtent(s).cx);
        };
        if (k == 1) {
          const BOOL both = SplitHKRow(row, width(text, title[0]), width(text, title[1]), &a, &b);
          CFontSelector fs(dc, text ? text->GetFont() : nullptr);
          dc->DrawText(title[0], &a, kFmt);
          if (both) dc->DrawText(title[1], &b, kFmt);
          continue;
        }
        const int number = m_hk.GetBrokerAt(L, side, k - 2);
        // The other side may have more brokers in this level, so the row exists although this side
        // has none to show in it.
        if (number < 0 || k - 2 >= count) continue;
        CString n;
        n.Format("%04d", number);
        const CString name = FindBroker(table, n);
        // Both texts are measured before either is drawn, because a wide number moves the start of
        // the name. A name that no longer fits is left out.
        const BOOL both = SplitHKRow(row, width(digit, n), width(text, name), &a, &b);
        {
          CFontSelector fs(dc, digit ? digit->GetFont() : nullptr);
          dc->DrawText(n, &a, kFmt);
        }
        CFontSelector fs(dc, text ? text->GetFont() : nullptr);
        if (both) dc->DrawText(name, &b, kFmt);
      }
    }
  }
  dc->SetBkMode(mode);
}

// ---- Market makers' quote cards --------------------------------------------------------------

void CTickBATableWnd::DrawMakerQuotes(CDC* dc, const RECT& area, BOOL withRatioLine) {
  CTickModeData* md = GetTickModeData();
  if (!md || !m_pScheme) return;
  const int h = RowHeight(dc), th = TextHeight(dc), dh = DigitHeight(dc);
  int gap = 5;
  std::fill(std::begin(m_colWidth), std::end(m_colWidth), 0);
  // The best quotes' columns: each label's width or its value's, the wider.
  const int fields[4] = {17, 22, 27, 32};
  {
    CFontRef* text = GetPaneFont(0, FALSE);
    CFontRef* digit = GetPaneFont(1, FALSE);
    for (int i = 0; i < 4; ++i) {
      CString label;
      if (const UINT id = LabelString(fields[i], FALSE, FALSE)) label.LoadString(id);
      long v = kBaNoValue;
      const CString value = ValueText(fields[i], FALSE, &v);
      {
        CFontSelector fs(dc, text ? text->GetFont() : nullptr);
        m_colWidth[i] = dc->GetTextExtent(label).cx;
      }
      CFontSelector fs(dc, digit ? digit->GetFont() : nullptr);
      m_colWidth[i] = std::max(m_colWidth[i], static_cast<int>(dc->GetTextExtent(value).cx));
    }
  }
  // Leaves room for the bar, which this type shows even when it is disabled.
  int r = area.right - 16;
  int top = area.top;
  if (withRatioLine) {
    // If the ratio line doesn't fit, nothing below it would fit either, so the quotes and cards
    // are skipped as well.
    if (top + h > area.bottom) return;
    DrawInOutLine(dc, area.left, top, r, top + h);
    top += h;
  }
  const int uniform = FitColumns(m_colWidth, area.left, r, gap);
  if (md && IsFrameInFullScreenMode2(this)) r = area.right + 2;
  int x = area.left;
  for (int i = 0; i < 4; ++i) {
    const int w = uniform ? uniform : m_colWidth[i];
    // The first column that would cross the right edge ends the row, so no column is drawn half.
    if (w <= 0 || x + w > r) break;
    Cell c;
    c.dc = dc;
    c.area = RECT{area.left, top, r, area.bottom};
    c.fieldId = fields[i];
    c.rc = RECT{x, top, x + w, top + th};
    DrawLabelCell(c);
    c.rc = RECT{x, top + th, x + w, top + th + dh};
    DrawValueCell(c);
    x += w + gap;
  }
  // The cards begin below the two rows of best quotes, which has to agree with the top
  // GetTableRect computes for this type.
  DrawMakerCards(dc, RECT{area.left, top + th + dh, r, area.bottom});
}

// Lays the line out from left to right: bid label, bid share, a bar, ask label, ask share. x moves
// along as each part is drawn, and parts that start past the right edge are dropped.
void CTickBATableWnd::DrawInOutLine(CDC* dc, int left, int top, int right, int bottom) {
  RECT line{left, top, right, bottom};
  dc->FillSolidRect(&line, m_pScheme->GetColor(kColBack));
  long v = kBaNoValue;
  CString bid, ask;
  InOutShares(ValueText(80, FALSE, &v), m_inOut, bid, ask);
  CString bidLabel, askLabel;
  bidLabel.LoadString(kStrBidShare);
  askLabel.LoadString(kStrAskShare);
  CFontRef* text = GetPaneFont(0, FALSE);
  CFontRef* digit = GetPaneFont(1, FALSE);
  int c = 0, m = 0, askW = 0;
  {
    CFontSelector fs(dc, text ? text->GetFont() : nullptr);
    // Half the width of a digit serves as the unit for all spaces in the line.
    c = std::max(1, static_cast<int>(dc->GetTextExtent("0").cx) / 2);
    askW = dc->GetTextExtent(askLabel).cx;
  }
  {
    CFontSelector fs(dc, digit ? digit->GetFont() : nullptr);
    m = std::max(dc->GetTextExtent(bid).cx, dc->GetTextExtent(ask).cx);
  }
  // The room kept free to the right of the bar: the space after it, the ask label with its space,
  // and the wider of the two shares.
  const int H = 3 * c + askW + m;
  const int mode = dc->SetBkMode(TRANSPARENT);
  const UINT flags = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX;
  int x = left;
  auto put = [&](const CString& s, CFontRef* font, int width, int color) {
    if (x >= right) return;
    RECT rc{x, top, std::min(right, x + width), bottom};
    CFontSelector fs(dc, font ? font->GetFont() : nullptr);
    dc->SetTextColor(m_pScheme->GetColor(color));
    dc->DrawText(s, &rc, flags);
    x = rc.right;
  };
  {
    CFontSelector fs(dc, text ? text->GetFont() : nullptr);
    put(bidLabel, text, static_cast<int>(dc->GetTextExtent(bidLabel).cx) + c, kColDown);
  }
  put(bid, digit, 2 * c + m, kColDown);
  if (x < right) {
    // The bar: the bid share from the left in the falling colour, the rest in the rising one.
    const int width = std::max(30, right - x - H);
    // A bar that can't have at least 30 pixels is left out, and the ask label follows the bid
    // share directly.
    if (x + width <= right) {
      // As tall as the smaller text font, two pixels below the line's top.
      const int fh = GetFontHeight(dc, 0, TRUE, FALSE);
      RECT bar{x, top + 2, x + width, std::min(bottom, top + (fh > 0 ? fh : bottom - top - 2))};
      CString t = ask;
      // strtod stops at the percent sign, so the text can be read as it is.
      const double share = std::strtod(t.GetString(), nullptr);
      // An ask share of 25 on a bar 200 pixels wide puts the border 150 pixels from the left.
      const int split = bar.left + static_cast<int>(std::lround((100 - share) / 100 * width));
      // Both shares at "0.00%" is the mark InOutShares sets for no data. The bar is then drawn
      // whole in the neutral colour, not as a full ask side.
      const bool none = bid == "0.00%" && ask == "0.00%";
      RECT a{bar.left, bar.top, none ? bar.left : split, bar.bottom}, b{none ? bar.left : split, bar.top, bar.right, bar.bottom};
      if (!none) dc->FillSolidRect(&a, m_pScheme->GetColor(kColDown));
      dc->FillSolidRect(&b, m_pScheme->GetColor(none ? kColFlat : kColUp));
      x = bar.right + 2 * c;
    }
  }
  {
    CFontSelector fs(dc, text ? text->GetFont() : nullptr);
    put(askLabel, text, askW + c, kColUp);
  }
  put(ask, digit, right - x, kColUp);
  dc->SetBkMode(mode);
}

// Draws one framed card per quote, bids at the left and asks at the right. Its height comes from
// MakerCardHeight, as in UpdateScrollBar, so the scroll position counts cards and applies to both
// sides.
void CTickBATableWnd::DrawMakerCards(CDC* dc, const RECT& area) {
  const int h0 = TextHeight(dc), h1 = DigitHeight(dc), first = std::max(h0, h1);
  const int height = MakerCardHeight(dc);
  if (height <= 0) return;
  const int pos = m_bNeedsScroll && m_scroll.m_hWnd ? std::max(0, m_scroll.GetScrollPos()) : 0;
  CFontRef* text = GetPaneFont(0, FALSE);
  CFontRef* digit = GetPaneFont(1, FALSE);
  const int mid = area.left + (area.right - area.left) / 2;
  const int mode = dc->SetBkMode(TRANSPARENT);
  const UINT flags = DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
  for (int side = 0; side < 2; ++side) {
    const int left = side == 0 ? area.left : mid, right = side == 0 ? mid : area.right;
    int top = area.top;
    for (int i = pos; i < GetMakerQuoteCount(side) && top < area.bottom; ++i, top += height) {
      CString t[4];
      GetMakerCardTexts(i, side, t);
      const bool odd = (side + i) % 2 != 0;
      RECT card{left, top, right, top + height};
      RECT shown = card;
      // The last card may be cut by the area's bottom; its fill and side edges stop there.
      shown.bottom = std::min(shown.bottom, area.bottom);
      dc->FillSolidRect(&shown, m_pScheme->GetColor(odd ? 125 : 124));
      const COLORREF frame = m_pScheme->GetColor(odd ? 127 : 126);
      const RECT edges[4] = {{card.left, card.top, card.right, card.top + 1},
                             {card.left, card.top, card.left + 1, shown.bottom},
                             {card.right - 1, card.top, card.right, shown.bottom},
                             {card.left, card.bottom - 1, card.right, card.bottom}};
      // The bottom edge is drawn only when the whole card fits, so a cut card stays visibly open.
      for (int e = 0; e < 4; ++e)
        if (e < 3 || card.bottom <= area.bottom) dc->FillSolidRect(&edges[e], frame);
      const RECT in{card.left + 1, card.top + 1, card.right - 1, card.bottom - 1};
      dc->SetTextColor(m_pScheme->GetColor(kColText));
      auto line = [&](int y0, int y1, const CString& s, CFontRef* font, UINT align) {
        RECT rc{in.left + 1, y0, in.right - 1, std::min(y1, area.bottom)};
        // A text line that lies wholly below the area is skipped.
        if (rc.bottom <= rc.top) return;
        CFontSelector fs(dc, font ? font->GetFont() : nullptr);
        dc->DrawText(s, &rc, flags | align);
      };
      // Line 1: the number, and the price at the right when both fit side by side.
      int w0 = 0, w3 = 0;
      {
        CFontSelector fs(dc, digit ? digit->GetFont() : nullptr);
        w0 = dc->GetTextExtent(t[0]).cx;
        w3 = dc->GetTextExtent(t[3]).cx;
      }
      line(in.top, in.top + first, t[0], text, DT_LEFT);
      if (w0 + w3 + 4 <= in.right - in.left) line(in.top, in.top + first, t[3], digit, DT_RIGHT);
      line(in.top + first, in.top + first + h0, t[1], text, DT_LEFT);
      line(in.top + first + h0, in.bottom, t[2], digit, DT_LEFT);
    }
  }
  dc->SetBkMode(mode);
}

// ---- Type 27: the dealers' quote cards ---------------------------------------------------------

void CTickBATableWnd::DrawType27Quotes(CDC* dc, const RECT& area0) {
  // Counts the cards drawn on each side. Reset before the first return, so a table that draws
  // nothing doesn't keep the counts of the last paint.
  m_dealerDrawn[0] = m_dealerDrawn[1] = 0;
  CStockKey* key = GetStockKey();
  if (!key || !m_pScheme) return;
  RECT area = area0;
  if (!IsFrameInFullScreenMode2(this)) area.right -= 21;
  const int th = TextHeight(dc), dh = DigitHeight(dc);
  const int hh = std::max(th, dh);
  const int mid = area.left + (area.right - area.left) / 2;
  CFontRef* text = GetPaneFont(0, FALSE);
  CFontRef* digit = GetPaneFont(1, FALSE);
  const UINT flags = DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
  const int mode = dc->SetBkMode(TRANSPARENT);
  const COLORREF oldText = dc->GetTextColor();
  auto width = [&](CFontRef* f, const CString& s) {
    CFontSelector fs(dc, f ? f->GetFont() : nullptr);
    return static_cast<int>(dc->GetTextExtent(s).cx);
  };
  auto draw = [&](CFontRef* f, const CString& s, RECT rc, UINT align) {
    if (rc.right <= rc.left || rc.bottom <= rc.top) return;
    CFontSelector fs(dc, f ? f->GetFont() : nullptr);
    dc->DrawText(s, &rc, flags | align);
  };
  // The header line: in each half the caption, "/" and the side's label, and the side's total.
  if (area.top + hh > area.bottom) {
    dc->SetBkMode(mode);
    return;
  }
  dc->SetTextColor(m_pScheme->GetColor(91));
  for (int side = 0; side < 2; ++side) {
    const int left = side == 0 ? area.left : mid, right = side == 0 ? mid - 4 : area.right - 4;
    double sum = 0;
    // The total covers every loaded quote of the side, not just the cards in view. The index stays
    // within the count, so the pointer isn't null.
    for (int i = 0; i < GetMakerQuoteCount(side); ++i) sum += GetMakerQuote(side, i)->GetValue();
    CString caption, label, total;
    caption.LoadString(39131);
    label.LoadString(side == 0 ? 39007 : 39008);
    label = "/" + label;
    total.Format("%.0f", sum);
    const int cw = width(text, caption), lw = width(text, label), sw = width(digit, total);
    // The total stands at the right edge unless the two labels reach into it; then it starts 2
    // pixels after them. With labels of 30 and 25 and a total of 50 in 200 pixels, it starts at
    // 150.
    const int sumLeft = std::max(left + cw + lw + 2, right - sw);
    draw(text, caption, RECT{left, area.top, std::min(right, left + cw), area.top + hh}, DT_LEFT);
    draw(text, label, RECT{left + cw, area.top, std::min(right, sumLeft), area.top + hh}, DT_LEFT);
    draw(digit, total, RECT{sumLeft, area.top, right, area.top + hh}, DT_LEFT);
  }
  // The cards: the dealer's name, then the volume at the right and the price left of it.
  const int height = DealerCardHeight(dc);
  const int pos = m_bNeedsScroll && m_scroll.m_hWnd ? std::max(0, m_scroll.GetScrollPos()) : 0;
  const int top0 = area.top + hh;
  for (int side = 0; side < 2; ++side) {
    const int left = side == 0 ? area.left : mid, right = side == 0 ? mid - 4 : area.right - 4;
    int top = top0;
    for (int i = pos; i < GetMakerQuoteCount(side) && top < area.bottom; ++i, top += height) {
      const CRelatedItemRow& e = *GetMakerQuote(side, i);
      // The dealer's short name, the volume and the price.
      CString t[4];
      e.FormatCells(t, FALSE, key);
      const CString price = t[2];
      const bool odd = (side + i) % 2 != 0;
      // Cut at the area's bottom before the frame is drawn, so a partly visible card still gets a
      // closed frame.
      RECT card{left, top, right, std::min(top + height, static_cast<int>(area.bottom))};
      dc->FillSolidRect(&card, m_pScheme->GetColor(odd ? 125 : 124));
      CBrush frame(m_pScheme->GetColor(odd ? 127 : 126));
      dc->FrameRect(&card, &frame);
      const RECT in{card.left + 2, card.top + 1, card.right - 2, card.bottom - 1};
      dc->SetTextColor(m_pScheme->GetColor(kColText));
      draw(text, t[0], RECT{in.left, in.top, in.right, std::min(in.top + th, static_cast<int>(area.bottom))}, DT_LEFT);
      const RECT line2{in.left, in.top + th, in.right, std::min(in.top + th + dh, static_cast<int>(area.bottom))};
      const int vw = width(digit, t[1]), pw = width(digit, price), room = line2.right - line2.left;
      COLORREF pt = 0, pb = 0;
      // pt is the price's text colour and pb its background. A pb other than the normal background
      // marks a price to be highlighted.
      e.GetColors(m_pScheme, key, &pt, &pb);
      auto drawPrice = [&](RECT rc) {
        // A price at a limit stands on the limit's colour.
        if (pb != m_pScheme->GetColor(kColBack)) {
          RECT hl{rc.left, rc.top, std::min(rc.right, static_cast<LONG>(rc.left + pw)), rc.bottom};
          dc->FillSolidRect(&hl, pb);
        }
        dc->SetTextColor(pt);
        draw(digit, price, rc, DT_LEFT);
        // Put back at once, because the volume may be drawn after the price and has the normal
        // colour.
        dc->SetTextColor(m_pScheme->GetColor(kColText));
      };
      // Three cases by width. With 100 pixels, a volume of 40 and a price of 50, both fit: the
      // volume is at the right edge and the price ends 2 pixels before it. If they don't fit
      // together, the price goes first and the volume gets the rest. If even the price is too
      // wide, it is shortened and the volume left out.
      if (vw + 2 + pw <= room) {
        draw(digit, t[1], line2, DT_RIGHT);
        drawPrice(RECT{line2.right - vw - 2 - pw, line2.top, line2.right - vw - 2, line2.bottom});
      } else if (pw <= room) {
        drawPrice(RECT{line2.left, line2.top, line2.left + pw, line2.bottom});
        draw(digit, t[1], RECT{line2.left + pw + 2, line2.top, line2.right, line2.bottom}, DT_LEFT);
      } else {
        drawPrice(line2);
      }
      // Counts a card cut by the bottom edge as drawn too.
      ++m_dealerDrawn[side];
    }
  }
  dc->SetTextColor(oldText);
  dc->SetBkMode(mode);
}
