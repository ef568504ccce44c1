// The order and deal statistics of the bid/ask table window: an index's market series (chosen with
// six buttons, gross or net of the orders at the price limits) and a derivative's own figures.
#include <cmath>
#include <cstdio>

#include "clientlibs/HalpProxy/QuoteDataSource.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/layout/settings/CModeData.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/tick/child/CTickBATableWnd.h"
#include "platform/mfc/CDC.h"
#include "platform/win32/codepage.h"

namespace {

// The cast through int keeps the marker negative where long has 64 bits, so it stays equal to a
// 32-bit value of -2147483648. GetIndexStat and FormatScaledValue narrow values to int and depend
// on the marker surviving that trip.
constexpr long kNo = static_cast<long>(static_cast<int>(0x80000000u));
// The six market buttons take consecutive ids from 1103 to 1108, and OnMarketButton gets the
// market by subtraction. Their order must therefore follow the market numbers.
constexpr UINT kIdNet = 1101, kIdGross = 1102, kIdFirstMarket = 1103;
constexpr UINT kStrNet = 63561, kStrGross = 63562;
// The title of each market (1..6) and its button's caption.
constexpr UINT kMarketTitle[6] = {63553, 63554, 63555, 63556, 63752, 63751};
// The first of each market's pictures, one per colour style, two cells (up, held down) each.
constexpr UINT kMarketPicture[6] = {7620, 7632, 7626, 7638, 7786, 7792};
constexpr int kButtonWidth[6] = {32, 32, 32, 32, 64, 44};

// Zero is a real figure here and not a gap, so callers test for the marker before they add,
// subtract or compare.
bool Missing(long v) { return v == kNo; }

// The statistics series of a market (4 has its groups).
int SeriesOfMarket(int market) {
  // Markets 5 and 6 read the same series and differ in title, picture and the exchange that offers
  // them. Market 4 ends in the default, so it has figures only when a group is asked for.
  switch (market) {
    case 1: return QUOTE_STAT_MARKET;
    case 2: return QUOTE_STAT_STOCKS;
    case 3: return QUOTE_STAT_FUNDS;
    case 5: case 6: return QUOTE_STAT_WARRANTS;
    default: return 0;
  }
}

// The field whose orders at the price limits are taken off a field, 0 for none.
int Companion(int field) {
  // Only the four base order fields have a companion. Averages and differences become net through
  // their operands, and fields 97 and 98 are the same in both modes.
  switch (field) {
    case 40: return 351;
    case 41: return 352;
    case 42: return 353;
    case 43: return 354;
    default: return 0;
  }
}

char ExChar(CStockKey* key) {
  const int e = key ? key->GetExchID() : 0;
  return e == QUOTE_EXCH_TSE ? 'T' : e == QUOTE_EXCH_OTC ? 'O' : 0;
}

bool IsDerived(int f) { return f >= 115 && f <= 120; }

}  // namespace

// ---- Values ------------------------------------------------------------------------------------

long CTickBATableWnd::CalcVolumeAverage(long count, long volume) { return CStockAttr::CalcVolumeAverage(count, volume); }

// The value counts ten-thousandths and loses decimals as it grows: 999 gives 0.0999, 1000 gives
// 0.10 and 123456 gives 12. A negative value falls in the first range and keeps four decimals.
void CTickBATableWnd::FormatScaledValue(int value, CString& text) {
  if (value == static_cast<int>(kNo)) {
    text = "--";
    return;
  }
  const double v = value * 0.0001;
  text.Format(value < 1000 ? "%.4f" : value < 100000 ? "%.2f" : "%.0f", v);
}

// A base field of the statistics: of the market's series for an index, of the contract's own
// figures for the other types (the quote fields now, the first entry of series 2 for `first`).
long CTickBATableWnd::StatBase(int field, BOOL first, int group) {
  // A missing key or an empty series gives the marker, which ends up as two dashes in the cell.
  // The lambdas below choose the source once, so a field and its companion come from the same
  // series, row and group.
  CStockKey* key = GetStockKey();
  if (!key) return kNo;
  long v = kNo;
  auto newest = [&](int series, BOOL firstEntry, int f) -> long {
    const int n = key->GetTickCurrentIndex(series);
    if (n <= 0) return kNo;
    return key->GetTickField(series, firstEntry ? 0 : n - 1, f);
  };
  // For types other than an index the market and the group play no part. An empty series gives 0
  // for the first entry instead of the marker, so those cells show a number before any row has
  // come.
  auto read = [&](int f) -> long {
    if (key->GetSymbolType() != 2) {
      if (first) return key->GetTickCurrentIndex(QUOTE_STAT_OWN) > 0 ? key->GetTickField(QUOTE_STAT_OWN, 0, f) : 0;
      return key->GetField(f);
    }
    // Groups are looked at before the market's series, and they ignore `first`. Group 2 is the
    // larger series, group 3 the smaller one, and group 1 the sum of both.
    if (group > 0) {
      // The group rows are the newest entries of their series.
      if (group == 2) return newest(QUOTE_STAT_LARGER, FALSE, f);
      if (group == 3) return newest(QUOTE_STAT_SMALLER, FALSE, f);
      if (group != 1) return kNo;
      // The sum needs both halves: with one missing, the total is missing too, as a half presented
      // as the total would mislead.
      const long a = newest(QUOTE_STAT_LARGER, FALSE, f), b = newest(QUOTE_STAT_SMALLER, FALSE, f);
      return Missing(a) || Missing(b) ? kNo : a + b;
    }
    const int series = SeriesOfMarket(m_nMarket);
    if (!series) return kNo;
    // When market 1 has no row yet, the fallback ignores `first`, so both halves of the table show
    // the same newest figures until its series fills.
    if (key->GetTickCurrentIndex(series) > 0) return newest(series, first, f);
    // The whole market's series before it has a row: the newest entry of series 2.
    return m_nMarket == 1 ? newest(QUOTE_STAT_OWN, FALSE, f) : kNo;
  };
  v = read(field);
  const int companion = Companion(field);
  // Net is the field less its companion, so 500 with 120 at the price limits gives 380. If the
  // companion is missing the result is missing as well, since the gross figure would otherwise
  // pass for a net one.
  if (m_bNoUpDown && companion && !Missing(v)) {
    const long c = read(companion);
    v = Missing(c) ? kNo : v - c;
  }
  return v;
}

// A derived field is worked out from two operands by calling this method again, and the recursion
// ends at the base fields. Field 120 goes two levels down: it is 117 less 118, which are
// themselves averages of 40 with 41 and of 42 with 43. The net mode is applied at the bottom, so
// every derived figure follows it.
long CTickBATableWnd::StatValue(int field, BOOL first, int group) {
  if (!IsDerived(field)) return StatBase(field, first, group);
  // Indexed by field less 115, so the rows must stay in field order. For the averages the count
  // comes first and the volume second, as CalcVolumeAverage takes them.
  static constexpr int kOperands[6][2] = {{40, 42}, {41, 43}, {40, 41}, {42, 43}, {97, 98}, {117, 118}};
  const int* op = kOperands[field - 115];
  const long a = StatValue(op[0], first, group), b = StatValue(op[1], first, group);
  // This test must come before the arithmetic, or the marker would enter a difference or an
  // average as a huge negative number.
  if (Missing(a) || Missing(b)) return kNo;
  if (field == 115 || field == 116 || field == 120) return a - b;
  // With neither orders nor volume the average is a plain 0, and the division helper isn't asked.
  if (a == 0 && b == 0) return 0;
  return CalcVolumeAverage(a, b);
}

// In table kind 2 field 97 holds a scaled value and takes the formatter above; the other cases use
// the stock library's text for the field.
CString CTickBATableWnd::StatText(int field, long value) {
  if (Missing(value)) return CString("--");
  CString text;
  if (m_nTableKind == 2 && field == 97) {
    FormatScaledValue(static_cast<int>(value), text);
    return text;
  }
  CStockAttr::GetFieldString(field, value, text);
  return text;
}

// Group 0 sends the request to the chosen market's series. Under market 4 that finds no series, so
// its cells have to go through GetIndexGroupStat.
int CTickBATableWnd::GetIndexStat(int field, CString& text, BOOL first) {
  const long v = StatValue(field, first, 0);
  text = StatText(field, v);
  return static_cast<int>(v);
}

// The range test matters for group 0, which StatValue would otherwise take as a request for the
// market's own series.
int CTickBATableWnd::GetIndexGroupStat(int field, CString& text, int group) {
  const long v = group >= 1 && group <= 3 ? StatValue(field, FALSE, group) : kNo;
  text = StatText(field, v);
  return static_cast<int>(v);
}

// The text of a statistics value cell; FALSE-free: an unlisted field gives an empty text.
CString CTickBATableWnd::StatValueText(const Cell& c, long* value) {
  CStockKey* key = GetStockKey();
  *value = kNo;
  if (!key) return CString();
  // optionA chooses between the statistic and the other meaning of a field, while optionB asks for
  // the first entry in place of the newest. An early return leaves the marker in the value, as set
  // above.
  const int f = c.fieldId;
  const bool index = key->GetSymbolType() == 2;
  auto stat = [&](int field) {
    CString t;
    if (index) *value = m_nMarket == 4 && m_nTableKind == 1 ? GetIndexGroupStat(field, t, c.group)
                                                           : GetIndexStat(field, t, c.optionB);
    else {
      *value = StatValue(field, c.optionB, 0);
      t = StatText(field, *value);
    }
    return t;
  };
  if ((f >= 40 && f <= 43) || f == 117 || f == 118) return stat(f);
  if (f == 115 || f == 116 || f == 120) {
    CString t = stat(f);
    // Only a gain gets a sign here: zero stays bare and a negative number brings its own. The
    // width calculations add the same plus, so a change here has to be made there too.
    if (!Missing(*value) && *value > 0) t = "+" + t;
    return t;
  }
  if (f == 97) {
    if (c.optionA) return stat(f);
    // The derivatives' trade row: the day's volume.
    if (c.optionB) *value = key->GetTickCurrentIndex(TS_TICK) > 0 ? key->GetTickField(TS_TICK, 0, SF_TOTALVOL) : 0;
    else *value = key->GetField(SF_TOTALVOL);
    // Formatted as field 52, because under 97 StatText would treat the volume as a scaled value in
    // table kind 2.
    return StatText(52, *value);
  }
  if (f == 98 || f == 119) return c.optionA ? stat(f) : CString();
  // These fields belong to the fifth column, which exists when optionA is off. They are read from
  // the current quote and take no notice of optionB.
  if (f == 122 || f == 123 || f == 311) {
    if (c.optionA) return CString();
    *value = key->GetField(f);
    CString t = StatText(f, *value);
    if (f == 311 && !Missing(*value) && *value > 0) t = "+" + t;
    return t;
  }
  return CString();
}

COLORREF CTickBATableWnd::StatColor(CColorScheme* scheme, int f, long v) {
  // Tested first, because the marker is negative and would otherwise take the colour of a falling
  // difference.
  if (Missing(v)) return scheme->GetColor(27);
  switch (f) {
    case 40: case 41: case 117: case 122: return scheme->GetColor(28);
    case 42: case 43: case 118: case 123: return scheme->GetColor(29);
    case 115: case 116: case 120: case 311:
      return scheme->GetColor(v > 0 ? 28 : v < 0 ? 29 : 21);
    default: return scheme->GetColor(27);
  }
}

// ---- Controls of the index form ----------------------------------------------------------------

BOOL CTickBATableWnd::CreateIndexControls() {
  if (!m_backBrush.GetSafeHandle())
    m_backBrush.CreateSolidBrush(m_pScheme ? m_pScheme->GetColor(20) : RGB(255, 255, 255));
  // The controls are created with an empty rectangle and stay invisible in effect until
  // LayoutIndexButtons gives them a place.
  const RECT none = {};
  CString net, gross;
  net.LoadString(kStrNet);
  gross.LoadString(kStrGross);
  // WS_GROUP on the net radio starts a group that the gross radio joins, so Windows clears one
  // when the other is clicked. The first market button carries WS_GROUP as well and so ends the
  // radio group.
  if (!m_netRadio.Create(net, WS_CHILD | WS_VISIBLE | WS_GROUP | BS_AUTORADIOBUTTON, none, this, kIdNet) ||
      !m_grossRadio.Create(gross, WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, none, this, kIdGross))
    return FALSE;
  m_netRadio.SetCheck(BST_CHECKED);
  for (int i = 0; i < 6; ++i) {
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_CENTER | (i == 0 ? WS_GROUP : 0);
    if (!m_marketButtons[i].Create("", style, none, this, kIdFirstMarket + static_cast<UINT>(i))) return FALSE;
    m_marketButtons[i].SetDisplayStyle(2, FALSE);
  }
  // Styles are brought into 0 to 5 before they are compared, so -1 matches none of them and the
  // pictures are sure to be loaded.
  m_nMarketPictureStyle = -1;
  LoadMarketPictures();
  return TRUE;
}

// A picture id is the market's base plus the style, so market 3 in style 2 uses 7628. Style 6
// would run into another market's pictures (7620 + 6 is the base of market 3), hence the limits.
// An unchanged style returns early, which makes the call cheap enough for each layout.
void CTickBATableWnd::LoadMarketPictures() {
  int style = m_pScheme ? m_pScheme->GetStyle() : 0;
  if (style < 0) style = 0;
  if (style > 5) style = 3;
  if (style == m_nMarketPictureStyle || !m_marketButtons[0].m_hWnd) return;
  m_nMarketPictureStyle = style;
  for (int i = 0; i < 6; ++i) {
    m_marketButtons[i].SetBitmap(kMarketPicture[i] + static_cast<UINT>(style), kButtonWidth[i], 16, 0, RGB(192, 192, 192));
    m_marketButtons[i].Invalidate();
  }
}

// Takes the settings over into the window and its controls without writing back or repainting.
// SelectMarket and SelectNoUpDown go the other way.
void CTickBATableWnd::ApplyMarketSetting() {
  CTickModeData* md = GetTickModeData();
  if (!md) return;
  m_nMarket = md->GetBAMarket();
  m_bNoUpDown = md->GetNoUpDown() != 0;
  if (m_marketButtons[0].m_hWnd && m_pScheme)
    for (int i = 0; i < 6; ++i) m_marketButtons[i].SetCheck(i + 1 == m_nMarket ? BST_CHECKED : BST_UNCHECKED);
  if (m_netRadio.m_hWnd) {
    m_netRadio.SetCheck(m_bNoUpDown ? BST_CHECKED : BST_UNCHECKED);
    m_grossRadio.SetCheck(m_bNoUpDown ? BST_UNCHECKED : BST_CHECKED);
  }
}

void CTickBATableWnd::ApplyButtonFonts() {
  CTickModeData* md = GetTickModeData();
  CFontRef* font = md ? md->GetFont(0) : nullptr;
  if (!font || !m_netRadio.m_hWnd) return;
  // A control keeps just the font handle it is given, so the font of the settings must live as
  // long as the radios use it. FALSE leaves the repaint to the caller.
  m_netRadio.SetFont(font->GetFont(), FALSE);
  m_grossRadio.SetFont(font->GetFont(), FALSE);
}

void CTickBATableWnd::LayoutIndexButtons() {
  if (m_nTableKind != 1 || !m_hWnd || !m_netRadio.m_hWnd) return;
  CStockKey* key = GetStockKey();
  RECT client;
  GetClientRect(&client);
  const RECT none = {};
  auto hideAll = [&] {
    m_titleRect = none;
    m_netRadio.MoveWindow(&none);
    m_grossRadio.MoveWindow(&none);
    for (CGoxTwoStateBtn& b : m_marketButtons) b.MoveWindow(&none);
    m_netRadio.ShowWindow(SW_HIDE);
    m_grossRadio.ShowWindow(SW_HIDE);
    for (CGoxTwoStateBtn& b : m_marketButtons) b.ShowWindow(SW_HIDE);
  };
  // With no index or no room, the controls shrink to nothing and hide, and the emptied title
  // rectangle also makes DrawMarketTitle return at once.
  if (!key || key->GetSymbolType() != 2 || client.right <= 0 || client.bottom <= 0 || !GetTickModeData()) {
    hideAll();
    return;
  }
  LoadMarketPictures();
  RECT r = client;
  r.left += 1, r.top += 1, r.right -= 1, r.bottom -= 1;
  CClientDC dc(this);
  CString net, gross;
  net.LoadString(kStrNet);
  gross.LoadString(kStrGross);
  const int ch = GetTextWidth(&dc, 0, ACP("國"), FALSE);
  const int w1 = GetTextWidth(&dc, 0, net, FALSE), w2 = GetTextWidth(&dc, 0, gross, FALSE);
  const int h = std::max(GetFontHeight(&dc, 0, FALSE, TRUE), 32);
  const int half = ch * 3 / 2;
  // The gross radio at the right, the net radio before it, the market buttons from the left.
  const int gx = std::max(static_cast<int>(r.right) - half - w2, static_cast<int>(r.left) + half + w1 + 134);
  const int nw = half + w1;
  const int nx = std::max(static_cast<int>(r.left) + 134, std::max(0, gx - ch - half - w1));
  // In a narrow window gx can lie beyond the right edge, so the width is held at 0 or more.
  m_grossRadio.MoveWindow(gx, r.top, std::max(0, static_cast<int>(r.right) - gx), h);
  m_netRadio.MoveWindow(nx, r.top, nw, h);
  m_netRadio.ShowWindow(SW_SHOW);
  m_grossRadio.ShowWindow(SW_SHOW);
  const int by = r.top + (h - 16) / 2;
  int x = r.left;
  for (int i = 0; i < 4; ++i) {
    m_marketButtons[i].MoveWindow(x, by, kButtonWidth[i], 16);
    m_marketButtons[i].ShowWindow(SW_SHOW);
    x += kButtonWidth[i] + 2;
  }
  for (int i = 4; i < 6; ++i) {
    m_marketButtons[i].MoveWindow(&none);
    m_marketButtons[i].ShowWindow(SW_HIDE);
  }
  // The fifth place in the row depends on the exchange: 'T' gets the button of market 6 and 'O'
  // that of market 5. Both were hidden just above, so a button left from the previous symbol
  // doesn't stay.
  const char ex = ExChar(key);
  const int own = ex == 'T' ? 5 : ex == 'O' ? 4 : -1;
  if (own >= 0) {
    m_marketButtons[own].MoveWindow(x, by, kButtonWidth[own], 16);
    m_marketButtons[own].ShowWindow(SW_SHOW);
  }
  // The title line under the controls.
  const int th = GetFontHeight(&dc, 0, FALSE, FALSE);
  m_titleRect = RECT{r.left, r.top + h + 2, r.right, r.top + h + 2 + 2 * th + 4};
}

// The checks are set again even if the market is unchanged, so that exactly one button is held
// down after a click on the current one. The setting is stored either way, but a repaint follows
// only a real change.
void CTickBATableWnd::SelectMarket(int market) {
  if (!m_marketButtons[0].m_hWnd || market < 1 || market > 6) return;
  for (int i = 0; i < 6; ++i) m_marketButtons[i].SetCheck(i + 1 == market ? BST_CHECKED : BST_UNCHECKED);
  const bool changed = m_nMarket != market;
  m_nMarket = market;
  if (CTickModeData* md = GetTickModeData()) md->SetBAMarket(market);
  if (changed && m_hWnd) Invalidate();
}

void CTickBATableWnd::SelectNoUpDown(BOOL net) {
  // Reduced to TRUE or FALSE so that another nonzero argument doesn't count as a change against
  // the stored flag.
  const BOOL v = net ? TRUE : FALSE;
  if (m_netRadio.m_hWnd) {
    m_netRadio.SetCheck(v ? BST_CHECKED : BST_UNCHECKED);
    m_grossRadio.SetCheck(v ? BST_UNCHECKED : BST_CHECKED);
  }
  const bool changed = m_bNoUpDown != v;
  m_bNoUpDown = v;
  if (CTickModeData* md = GetTickModeData()) md->SetNoUpDown(v ? 1 : 0);
  if (changed && m_hWnd) Invalidate();
}

// An auto radio button has already switched when its click is reported, so the net radio's state
// alone tells the choice, whichever of the two was clicked.
void CTickBATableWnd::OnNoUpDown(UINT) { SelectNoUpDown(m_netRadio.GetCheck() == BST_CHECKED); }

void CTickBATableWnd::OnMarketButton(UINT id) { SelectMarket(static_cast<int>(id - kIdFirstMarket) + 1); }

HBRUSH CTickBATableWnd::OnCtlColor(CDC* dc, CWnd* wnd, UINT) {
  if (wnd && (wnd == &m_netRadio || wnd == &m_grossRadio)) {
    dc->SetBkMode(TRANSPARENT);
    if (m_pScheme) dc->SetTextColor(m_pScheme->GetColor(21));
    // The brush remains the window's own and is handed out again on each call, as Windows doesn't
    // delete a brush returned from this message.
    return static_cast<HBRUSH>(m_backBrush.GetSafeHandle());
  }
  return static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
}

// The series the symbol's statistics come from, asked of the quote library again.
void CTickBATableWnd::RegisterStatSeries() {
  // StatBase reads rows only from series asked for here. An index needs all seven, since the user
  // may switch markets at any time; the listed other types need just their own, and the remaining
  // types ask for nothing.
  CStockKey* key = GetStockKey();
  if (!key) return;
  const int t = key->GetSymbolType();
  if (t == 2) {
    static constexpr int kSeries[] = {QUOTE_STAT_OWN,    QUOTE_STAT_MARKET,  QUOTE_STAT_FUNDS,   QUOTE_STAT_STOCKS,
                                      QUOTE_STAT_LARGER, QUOTE_STAT_SMALLER, QUOTE_STAT_WARRANTS};
    for (int s : kSeries) key->UpdateTick(s, 0, 0);
  } else if (t == 6 || t == 8 || t == 9 || t == 11 || t == 26) {
    key->UpdateTick(QUOTE_STAT_OWN, 0, 0);
  }
}

// ---- Painting ----------------------------------------------------------------------------------

void CTickBATableWnd::DrawMarketTitle(CDC* dc) {
  if (m_titleRect.right <= m_titleRect.left || m_titleRect.bottom <= m_titleRect.top || !m_pScheme) return;
  const COLORREF grey = RGB(145, 145, 145);
  dc->FillSolidRect(&m_titleRect, grey);
  CTickModeData* md = GetTickModeData();
  CFontRef* font = md ? md->GetFont(0) : nullptr;
  CFontSelector fs(dc, font ? font->GetFont() : nullptr);
  CString title;
  // ApplyMarketSetting takes the market from the settings unchecked, so the clamp keeps the index
  // inside the table: a stored 0 shows the title of market 1.
  title.LoadString(kMarketTitle[std::clamp(m_nMarket, 1, 6) - 1]);
  const int mode = dc->SetBkMode(TRANSPARENT);
  const COLORREF old = dc->SetTextColor(m_pScheme->GetColor(21));
  RECT r = m_titleRect;
  dc->DrawText(title, &r, DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER | DT_CENTER);
  dc->SetTextColor(old);
  dc->SetBkMode(mode);
}

// A column gets the width of its heading or of its widest value, whichever is larger. The values
// go through the same getters as the cells, so net mode and market are already in the measured
// texts.
void CTickBATableWnd::CalcIndexWidths(CDC* dc) {
  std::fill(std::begin(m_colWidth), std::end(m_colWidth), 0);
  static constexpr UINT kHeads[4] = {40441, 63870, 39009, 40026};
  for (int i = 0; i < 4; ++i) {
    CString s;
    s.LoadString(kHeads[i]);
    m_colWidth[i] = GetTextWidth(dc, 0, s, FALSE);
  }
  static constexpr int kColumnFields[3][4] = {{40, 42, 97, 115}, {41, 43, 98, 116}, {117, 118, 119, 120}};
  // These are the markets drawn with a second block of first entries. Market 3 has one block and
  // market 4 has groups, so neither measures them.
  const bool withFirst = m_nMarket == 1 || m_nMarket == 2 || m_nMarket == 5 || m_nMarket == 6;
  for (int col = 0; col < 3; ++col) {
    for (int k = 0; k < 4; ++k) {
      const int f = kColumnFields[col][k];
      CString text;
      long v = kNo;
      if (m_nMarket == 4) {
        // The longest of the three group texts.
        for (int g = 1; g <= 3; ++g) {
          CString t;
          const long gv = GetIndexGroupStat(f, t, g);
          // The value is kept together with its text, because the sign test below must look at the
          // group whose text was chosen.
          if (t.GetLength() > text.GetLength()) text = t, v = gv;
        }
      } else {
        v = GetIndexStat(f, text, FALSE);
      }
      if (k == 3 && !Missing(v) && v > 0) text = "+" + text;
      m_colWidth[col + 1] = std::max(m_colWidth[col + 1], GetTextWidth(dc, 1, text, FALSE));
      if (withFirst) {
        const long fv = GetIndexStat(f, text, TRUE);
        if (k == 3 && !Missing(fv) && fv > 0) text = "+" + text;
        m_colWidth[col + 1] = std::max(m_colWidth[col + 1], GetTextWidth(dc, 1, text, FALSE));
      }
    }
  }
  m_colWidth[4] = 0;
}

// One row of a statistics grid: label ids or value fields per column.
void CTickBATableWnd::DrawStatRow(CDC* dc, const RECT& area, const RECT* cols, int ncols, int top, int bottom,
                                  const int* ids, const bool* labels, BOOL optionA, BOOL optionB, int group) {
  // An id of 0 or a column without width leaves its place empty, which is how short heading rows
  // and cut-off columns are drawn.
  for (int i = 0; i < ncols; ++i) {
    if (ids[i] <= 0 || cols[i].right <= cols[i].left) continue;
    Cell c;
    c.dc = dc;
    c.rc = RECT{cols[i].left, top, cols[i].right, bottom};
    c.area = area;
    c.fieldId = ids[i];
    c.align = i == 0 ? 0 : 2;
    c.optionA = optionA;
    c.optionB = optionB;
    c.group = group;
    labels[i] ? DrawLabelCell(c) : DrawValueCell(c);
  }
}

namespace {
// Column rectangles of a statistics grid (FitColumns's placement); columns after one that ends
// at the right edge are left out.
int PlaceColumns(const int* w, int n, const RECT& area, int gap, int uniform, RECT* cols) {
  // The column that reaches the right edge is kept and the later ones get no width. With an area
  // from 0 to 100, widths of 40 and a gap of 5, columns start at 0, 45 and 90; the third ends at
  // 130, so the fourth is empty and 3 is returned.
  int x = area.left;
  bool ended = false;
  int placed = 0;
  for (int i = 0; i < n; ++i) {
    const int cw = ended ? 0 : (uniform ? uniform : w[i]);
    cols[i] = RECT{x, area.top, x + cw, area.bottom};
    if (cw > 0) ++placed;
    if (x + cw >= area.right) ended = true;
    x += cw + gap;
  }
  return placed;
}
}  // namespace

void CTickBATableWnd::DrawIndexStats(CDC* dc, const RECT& area) {
  m_nStatRows = 0;
  // Rows 0 to 4 show the newest entry and rows 5 to 9 the first one, each block led by a heading
  // row.
  const int rows = m_nMarket == 3 ? 5 : 10;
  CalcIndexWidths(dc);
  int gap = 0;
  const int uniform = FitColumns(m_colWidth, area.left, area.right, gap);
  const int h = std::max(1, RowHeight(dc));
  RECT cols[4];
  PlaceColumns(m_colWidth, 4, area, gap, uniform, cols);
  static constexpr int kBody[4][4] = {{40, 40, 41, 117}, {42, 42, 43, 118}, {97, 97, 98, 119}, {115, 115, 116, 120}};
  static constexpr int kHead[4] = {149, 150, 151, 152};
  static constexpr bool kHeadLabels[4] = {true, true, true, true};
  static constexpr bool kBodyLabels[4] = {true, false, false, false};
  for (int i = 0; i < rows; ++i) {
    const int top = area.top + i * h, bottom = top + h;
    // A row that doesn't fit whole is left out, and m_nStatRows counts those drawn: a height of
    // 100 with rows of 18 gives 5.
    if (bottom > area.bottom) break;
    const BOOL second = i >= 5;
    // The place within the block picks the fields: row 7 has k = 2 and so draws kBody[1], with 42
    // as its label and 42, 43 and 118 as values.
    const int k = i % 5;
    if (k == 0) DrawStatRow(dc, area, cols, 4, top, bottom, kHead, kHeadLabels, TRUE, second, 0);
    else DrawStatRow(dc, area, cols, 4, top, bottom, kBody[k - 1], kBodyLabels, TRUE, second, 0);
    ++m_nStatRows;
  }
}

void CTickBATableWnd::DrawIndexGroups(CDC* dc, const RECT& area) {
  m_nStatRows = 0;
  CalcIndexWidths(dc);
  int gap = 0;
  const int uniform = FitColumns(m_colWidth, area.left, area.right, gap);
  const int h = std::max(1, RowHeight(dc));
  RECT cols[4];
  PlaceColumns(m_colWidth, 4, area, gap, uniform, cols);
  const int indent = GetTextWidth(dc, 0, ACP("國"), FALSE);
  static constexpr int kBody[4][4] = {{40, 40, 41, 117}, {42, 42, 43, 118}, {97, 97, 98, 119}, {115, 115, 116, 120}};
  static constexpr bool kBodyLabels[4] = {true, false, false, false};
  for (int i = 0; i < 15; ++i) {
    const int top = area.top + i * h, bottom = top + h;
    if (bottom > area.bottom) break;
    // Fifteen rows make three blocks of a heading and four body rows. Row 7 is in group 2 with k =
    // 2, and group 1 at the top holds the sums.
    const int k = i % 5, group = i / 5 + 1;
    if (i == 0) {
      static constexpr int kHead[4] = {149, 150, 151, 152};
      static constexpr bool kAll[4] = {true, true, true, true};
      DrawStatRow(dc, area, cols, 4, top, bottom, kHead, kAll, TRUE, FALSE, 0);
    } else if (k == 0) {
      // Zeros in the other columns make DrawStatRow skip them, so these rows carry just the name
      // of the group.
      const int head[4] = {i == 5 ? 158 : 159, 0, 0, 0};
      DrawStatRow(dc, area, cols, 4, top, bottom, head, kBodyLabels, TRUE, FALSE, 0);
    } else {
      RECT c[4] = {cols[0], cols[1], cols[2], cols[3]};
      // Only the label's left edge moves, on a copy of the columns, so the values of all groups
      // stay aligned.
      if (i > 5) c[0].left += indent;
      DrawStatRow(dc, area, c, 4, top, bottom, kBody[k - 1], kBodyLabels, TRUE, FALSE, group);
    }
    ++m_nStatRows;
  }
}

void CTickBATableWnd::CalcDerivativeWidths(CDC* dc, BOOL noFifth) {
  std::fill(std::begin(m_colWidth), std::end(m_colWidth), 0);
  static constexpr UINT kHeads[5] = {40441, 63870, 39009, 40026, 40054};
  const int n = noFifth ? 4 : 5;
  for (int i = 0; i < n; ++i) {
    CString s;
    s.LoadString(kHeads[i]);
    m_colWidth[i] = GetTextWidth(dc, 0, s, FALSE);
  }
  CStockKey* key = GetStockKey();
  if (!key) return;
  static constexpr int kTriples[4][3] = {{40, 42, 115}, {41, 43, 116}, {117, 118, 120}, {122, 123, 311}};
  // Without a first entry one pass is enough, as the second would find zeros or nothing to
  // measure.
  const bool haveFirst = key->GetTickCurrentIndex(QUOTE_STAT_OWN) > 0;
  for (int col = 0; col < n - 1; ++col) {
    for (int k = 0; k < 3; ++k) {
      const int f = kTriples[col][k];
      for (int pass = 0; pass < (haveFirst ? 2 : 1); ++pass) {
        // The fifth column's fields aren't statistics of StatValue, so they are read straight from
        // the quote or from the first entry.
        const long v = f >= 122 || f == 311 ? (pass ? key->GetTickField(QUOTE_STAT_OWN, 0, f) : key->GetField(f))
                                            : StatValue(f, pass == 1, 0);
        CString t = StatText(f, v);
        if (k == 2 && !Missing(v) && v > 0) t = "+" + t;
        m_colWidth[col + 1] = std::max(m_colWidth[col + 1], GetTextWidth(dc, 1, t, FALSE));
      }
    }
  }
  if (noFifth) m_colWidth[4] = 0;
}

void CTickBATableWnd::DrawDerivativeStats(CDC* dc, const RECT& area, BOOL noFifth) {
  m_nStatRows = 0;
  const int n = noFifth ? 4 : 5;
  CalcDerivativeWidths(dc, noFifth);
  int gap = 0;
  const int uniform = FitColumns(m_colWidth, area.left, area.right, gap);
  const int h = std::max(1, RowHeight(dc));
  RECT cols[5];
  PlaceColumns(m_colWidth, n, area, gap, uniform, cols);
  static constexpr int kBody[4][5] = {
      {40, 40, 41, 117, 122}, {42, 42, 43, 118, 123}, {97, 97, 98, 119, 0}, {115, 115, 116, 120, 311}};
  static constexpr int kHead[5] = {149, 150, 151, 152, 153};
  static constexpr bool kHeadLabels[5] = {true, true, true, true, true};
  static constexpr bool kBodyLabels[5] = {true, false, false, false, false};
  for (int i = 0; i < 10; ++i) {
    const int top = area.top + i * h, bottom = top + h;
    if (bottom > area.bottom) break;
    const BOOL second = i >= 5;
    const int k = i % 5;
    // The fifth column holds only the rows of now.
    const int m = second ? 4 : n;
    // noFifth travels on as optionA: with four columns the 97 row shows the statistics 97, 98 and
    // 119, while with five it shows the day's volume and leaves the 98 and 119 cells empty.
    if (k == 0) DrawStatRow(dc, area, cols, m, top, bottom, kHead, kHeadLabels, noFifth, second, 0);
    else DrawStatRow(dc, area, cols, m, top, bottom, kBody[k - 1], kBodyLabels, noFifth, second, 0);
    ++m_nStatRows;
  }
}
