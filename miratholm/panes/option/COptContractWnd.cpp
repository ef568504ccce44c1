/*
 * Turns a call and a put symbol into two sets of ten text values and paints them beside their row
 * labels. A set-contract message leads to SetContract, which puts the option's key into the pool;
 * ComputeSide then fills that side's texts with the help of the underlying's key from SpotKeyOf.
 * Data notifications, a refresh and being shown again run ComputeSide too, while Draw works from
 * the stored texts and asks no key. The two key pointers refer to objects held by the pool, so
 * clearing the pool goes together with nulling them.
 */
#include "miratholm/panes/option/COptContractWnd.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "miratholm/common/paint/CMemDCCache.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/paint/WndDCHelpers.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/quote/CStockMgr.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"
#include "platform/win32/codepage.h"

namespace {

constexpr int kColBack = 20;
constexpr int kColText = 21;
constexpr UINT kMsgRefresh = 0x605;
constexpr UINT kMsgColors = 0x604;
// The sub-kinds of a product notification that make OnDataNotify recompute both sides; other
// values are ignored.
constexpr int kSubKindBasis1 = 14, kSubKindBasis2 = 15;
constexpr int kProductNotify = 11;

// The model's fields of rows 0 to 6, in row order.
constexpr int kModelFields[] = {137, 138, 139, 140, 144, 142, 143};

}  // namespace

BEGIN_MESSAGE_MAP(COptCallPutContractWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
  ON_MESSAGE(kMsgSetCall, OnSetCall)
  ON_MESSAGE(kMsgSetPut, OnSetPut)
  ON_MESSAGE(WM_HALP_DATANOTIFY, OnDataNotify)
  ON_MESSAGE(kMsgRefresh, OnRefresh)
  ON_MESSAGE(kMsgColors, OnColors)
END_MESSAGE_MAP()

COptCallPutContractWnd::COptCallPutContractWnd()
    : m_pool(0), m_call(kRows, CString("--")), m_put(kRows, CString("--")) {}

COptCallPutContractWnd::~COptCallPutContractWnd() = default;

// The flag lets repeated calls pass without initialising the pool a second time.
void COptCallPutContractWnd::Init() {
  if (m_ready) return;
  m_ready = true;
  m_pool.Init("OptionPane");
}

CString COptCallPutContractWnd::RowLabel(int row) {
  // String resource ids in row order. Rows 0 to 6 must stay in step with kModelFields: row 4
  // breaks the sequence in both tables, with label 39264 beside field 144.
  static const UINT kLabels[kRows] = {39257, 39258, 39259, 39260, 39264, 39262, 39263, 39270, 43344, 39268};
  CString label;
  if (row >= 0 && row < kRows) label.LoadString(kLabels[row]);
  return label;
}

CString COptCallPutContractWnd::ValueText(bool call, int row) const {
  const std::vector<CString>& v = call ? m_call : m_put;
  return row >= 0 && row < kRows ? v[static_cast<size_t>(row)] : CString("--");
}

// Copies the fonts through their LOGFONT, so the caller's objects need not outlive the call.
// Without a value font the values take the label font; without a label font nothing changes.
BOOL COptCallPutContractWnd::SetFonts(CFont* label, CFont* value) {
  if (!label) return FALSE;
  LOGFONT lf{};
  if (label->GetLogFont(&lf)) {
    // The old font goes first, because a CFont that still holds a handle can't take a new one.
    m_fontLabel.DeleteObject();
    m_fontLabel.CreateFontIndirect(&lf);
  }
  CFont* v = value ? value : label;
  if (v->GetLogFont(&lf)) {
    m_fontValue.DeleteObject();
    m_fontValue.CreateFontIndirect(&lf);
  }
  return TRUE;
}

int COptCallPutContractWnd::OnCreate(LPCREATESTRUCT cs) {
  // Returning -1 makes the window's creation fail, here also when there is no stock manager to
  // send notifications.
  if (CWnd::OnCreate(cs) == -1) return -1;
  CStockMgr* mgr = CStockMgr::Get();
  if (!mgr) return -1;
  mgr->AddNotifyWnd(m_hWnd);
  return 0;
}

void COptCallPutContractWnd::OnDestroy() {
  // Removed from the notify list here, so no notification reaches a window that is gone.
  if (CStockMgr* mgr = CStockMgr::Get()) mgr->RemoveNotifyWnd(m_hWnd);
  m_pool.ClearPoolStockKey();
  m_callKey = m_putKey = nullptr;
  CWnd::OnDestroy();
}

// Finds the option's underlying in the pool or adds it, and updates its quote on each call. Null
// means there is no option, no underlying id or no key to be had; ComputeSide then leaves "--" in
// the rows that depend on it.
CStockKey* COptCallPutContractWnd::SpotKeyOf(CStockKey* option) {
  if (!option) return nullptr;
  CString spot;
  if (!option->GetSpotID(spot, 0) || spot.IsEmpty()) return nullptr;
  CStockKey* key = m_pool.GetPoolStockKey(spot);
  if (!key) key = m_pool.AddPoolStockKey(spot, 0, 1, 1, 0);
  if (key) key->UpdateQuote();
  return key;
}

// Rebuilds the ten texts of one side and counts the run. Without a key it returns early, leaving
// texts and counter as they were.
void COptCallPutContractWnd::ComputeSide(bool call) {
  CStockKey* key = call ? m_callKey : m_putKey;
  if (!key) return;
  std::vector<CString>& out = call ? m_call : m_put;
  ++(call ? m_callComputations : m_putComputations);
  CStockKey* spot = SpotKeyOf(key);
  for (int row = 0; row < 7; ++row) {
    CString text("--");
    // The text starts as "--", so a missing underlying shows as dashes and not as the previous
    // contract's value.
    if (spot) key->GetOptFieldString(kModelFields[row], spot, -2147483648.0, text, 0);
    out[static_cast<size_t>(row)] = text;
  }
  // The last price against the theoretical one.
  CString last;
  key->GetFieldString(SF_PRICE, last);
  // Row 6 was filled by the loop above, so this step has to follow it.
  const CString& theory = out[6];
  CString diff("--");
  // Both prices must be there, else atof would turn "--" into 0 and give a false distance. With a
  // last price of 12.50 and a theoretical one of 11.80 the row shows 0.70; a negative value means
  // the option trades below the theoretical price.
  if (last != "--" && !last.IsEmpty() && theory != "--") {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", std::atof(last.GetString()) - std::atof(theory.GetString()));
    diff = buf;
  }
  out[7] = diff;
  for (int row = 8; row < kRows; ++row) {
    CString text("--");
    if (spot) key->GetOptFieldString(row == 8 ? 114 : 151, spot, -2147483648.0, text, 0);
    out[static_cast<size_t>(row)] = text;
  }
}

// Replaces one side's contract; a null symbol counts as empty and drops it. Returns 1 when a new
// key was loaded, 0 when the contract is unchanged, cleared or can't be loaded. The symbol is
// stored first, so OnShowChanged can try it again even if no key came back now.
LRESULT COptCallPutContractWnd::SetContract(bool call, const CString* symbol) {
  const CString s = symbol ? *symbol : CString();
  (call ? m_strCall : m_strPut) = s;
  // A reference to the member pointer, so the assignments below change the chosen side itself.
  CStockKey*& key = call ? m_callKey : m_putKey;
  if (key) {
    CString id;
    key->GetID(id);
    // The comparison ignores case: the same contract handed over again costs no reload and no
    // recomputation.
    if (id.CompareNoCase(s) == 0) return 0;
    // The other side may hold the same key's underlying: only the option goes.
    m_pool.DelPoolStockKey(id);
    key = nullptr;
  }
  if (s.IsEmpty()) return 0;
  m_pool.AddPoolStockKey(s, 0, 1, 1, 0);
  key = m_pool.GetPoolStockKey(s);
  if (!key) return 0;
  key->UpdateQuote();
  ComputeSide(call);
  if (m_hWnd) Invalidate(FALSE);
  return 1;
}

LRESULT COptCallPutContractWnd::OnSetCall(WPARAM symbol, LPARAM) {
  return SetContract(true, reinterpret_cast<const CString*>(symbol));
}

LRESULT COptCallPutContractWnd::OnSetPut(WPARAM symbol, LPARAM) {
  return SetContract(false, reinterpret_cast<const CString*>(symbol));
}

LRESULT COptCallPutContractWnd::OnDataNotify(WPARAM kind, LPARAM data) {
  // A hidden window skips the work; OnShowChanged recomputes when the window is shown again.
  if (!IsWindowVisible()) return 0;
  if (static_cast<int>(kind) == kProductNotify) {
    // A new basis of the derived values: both sides again.
    if (!data) return 0;
    // Only the first two bytes of the data are read; memcpy does this without asking for any
    // alignment of the pointer.
    int16_t sub = 0;
    std::memcpy(&sub, reinterpret_cast<const void*>(data), sizeof sub);
    if (sub != kSubKindBasis1 && sub != kSubKindBasis2) return 0;
    ComputeSide(true);
    ComputeSide(false);
    Invalidate(FALSE);
    return 0;
  }
  // The underlying moves both sides; an option only its own.
  bool call = m_callKey && m_callKey->OnHalpSDataNotify(kind, data);
  bool put = m_putKey && m_putKey->OnHalpSDataNotify(kind, data);
  // Each side's underlying is only looked up here, not added: SpotKeyOf has put it into the pool
  // during ComputeSide. A change of an underlying shared by call and put can thus mark both sides.
  for (CStockKey* key : {m_callKey, m_putKey}) {
    if (!key) continue;
    CString spotId;
    key->GetSpotID(spotId, 0);
    CStockKey* spot = spotId.IsEmpty() ? nullptr : m_pool.GetPoolStockKey(spotId);
    if (!spot || !spot->OnHalpSDataNotify(kind, data)) continue;
    if (key == m_callKey) call = true;
    if (key == m_putKey) put = true;
  }
  // The flags are collected first, so a side whose option and underlying both report a change is
  // computed once.
  if (call) ComputeSide(true);
  if (put) ComputeSide(false);
  if (call || put) Invalidate(FALSE);
  return 0;
}

// Requests both contracts in one call, with their ids joined as "A,B", then recomputes the sides
// that have a key.
LRESULT COptCallPutContractWnd::OnRefresh(WPARAM, LPARAM) {
  CString ids;
  for (CStockKey* key : {m_callKey, m_putKey}) {
    if (!key) continue;
    CString id;
    key->GetID(id);
    if (!ids.IsEmpty()) ids += ",";
    ids += id;
  }
  if (!ids.IsEmpty()) m_pool.UpdateStocksData(1, ids);
  for (bool call : {true, false}) {
    if (CStockKey* key = call ? m_callKey : m_putKey) {
      key->UpdateQuote();
      ComputeSide(call);
    }
  }
  Invalidate(FALSE);
  return 0;
}

LRESULT COptCallPutContractWnd::OnColors(WPARAM, LPARAM) {
  // A repaint is enough, since Draw fetches the colours from the scheme each time.
  Invalidate(FALSE);
  return 0;
}

void COptCallPutContractWnd::OnShowChanged(BOOL show) {
  if (!show) {
    // The pool's keys go, but m_strCall and m_strPut stay: they are what the window reloads from
    // when shown.
    m_pool.ClearPoolStockKey();
    m_callKey = m_putKey = nullptr;
    return;
  }
  bool loaded = false;
  for (bool call : {true, false}) {
    const CString& s = call ? m_strCall : m_strPut;
    if (s.IsEmpty()) continue;
    CStockKey* key = m_pool.AddPoolStockKey(s, 0, 1, 1, 0);
    (call ? m_callKey : m_putKey) = key;
    if (!key) continue;
    key->UpdateQuote();
    ComputeSide(call);
    loaded = true;
  }
  if (loaded && m_hWnd) Invalidate(FALSE);
}

void COptCallPutContractWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  Invalidate(FALSE);
}

void COptCallPutContractWnd::OnPaint() {
  CPaintDC dc(this);
  // One cache serves all windows of this class, which relies on painting staying on the UI thread.
  static CMemDCCache cache;
  PaintClientThroughCache(this, &dc, cache, [this](CDC* target) { Draw(target); });
}

// Lays out two or three columns, with the label at index 0 or 1; FALSE for any other count or when
// widths are missing.
BOOL COptContractTablePainter::ArrangeColumns(RECT area) {
  if ((m_nColumns != 2 && m_nColumns != 3) || static_cast<int>(m_columnRects.size()) < m_nColumns) return FALSE;
  const int label = m_nColumns == 2 ? 0 : 1;
  const int u = m_wideCharRect.Width(), width = area.right - area.left;
  const int measured = m_columnRects[static_cast<size_t>(label)].Width();
  int d = measured;
  const int total = GetTotalColumnWidth();
  // The label column alone absorbs the overflow. With a measured label of 100, a total of 260, 200
  // available and wide characters of 12, it gets max(100 - 60, 36) = 40. Without a character width
  // the floor is half the measured label.
  if (total > width) d = std::max(d - (total - width), u > 0 ? 3 * u : measured / 2);
  const int values = m_nColumns - 1;
  // In that example two value columns get (200 - 40) / 2 = 80 each. The clamp keeps the width from
  // going negative when the label takes more than the area.
  const int valueWidth = std::max((width - d) / values, 0);
  int x = area.left;
  for (int c = 0; c < m_nColumns; ++c) {
    const int w = c == label ? d : valueWidth;
    m_cellColumns.emplace_back(x, area.top, x + w, area.top + m_columnRects[static_cast<size_t>(c)].Height());
    x += w;
  }
  return TRUE;
}

void COptCallPutContractWnd::Draw(CDC* dc) {
  if (!dc || !m_hWnd) return;
  RECT r;
  GetClientRect(&r);
  const int columns = m_showType == 1 ? 3 : 2;
  IPaintHost* host = GetPaintHost();
  CColorScheme* scheme = host ? host->GetColorScheme(this) : nullptr;
  CArray<COLORREF, COLORREF> colors;
  if (scheme) {
    dc->FillSolidRect(&r, scheme->GetColor(kColBack));
    // One colour per cell: 30 for three columns, 20 for two.
    for (int i = 0; i < kRows * columns; ++i) colors.Add(scheme->GetColor(kColText));
  }
  // The background is already filled, so an unknown show type gives an empty table area.
  if (m_showType < 1 || m_showType > 3) return;
  dc->SetBkMode(TRANSPARENT);
  CFont* label = m_fontLabel.m_hObject ? &m_fontLabel : nullptr;
  CFont* value = m_fontValue.m_hObject ? &m_fontValue : label;
  // Column after column: show type 1 the call's values, the labels and the put's; 2 and 3 the
  // labels and the shown side's values.
  CArray<CFont*, CFont*> fonts;
  CStringArray texts;
  // Adds one font per column but ten texts, so the texts run column by column: row 3 of the third
  // column is entry 2 * 10 + 3 = 23.
  auto column = [&](CFont* font, auto text) {
    fonts.Add(font);
    for (int row = 0; row < kRows; ++row) texts.Add(text(row));
  };
  auto labels = [](int row) { return RowLabel(row); };
  auto side = [this](bool call) { return [this, call](int row) { return ValueText(call, row); }; };
  if (m_showType == 1) column(value, side(true));
  column(label, labels);
  // The last column is the call for show type 2 and the put for types 1 and 3.
  column(value, side(m_showType == 2));
  m_painter.SetFonts(label, value);
  m_painter.SetDimensions(kRows, columns);
  m_painter.SetCellFonts(&fonts, TRUE);
  m_painter.SetCellColors(scheme ? &colors : nullptr, FALSE);
  m_painter.SetCellFormats(nullptr, FALSE);
  m_painter.SetCellTexts(&texts);
  m_painter.Draw(dc, r);
}
