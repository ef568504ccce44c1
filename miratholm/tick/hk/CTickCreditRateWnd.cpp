/*
 * Shows one record at a time, chosen by m_current, as a row of texts behind a caption. A symbol
 * change or a data notification asks the key for its records and has ReloadRecords rebuild the
 * lists, among them m_latest, the indices of the records with the newest date. OnRotateTick steps
 * m_current through m_latest and invalidates, and Paint draws what GetShownTexts makes of that
 * record. The record arrays belong to the key; this window holds bare pointers to them and frees
 * none.
 */
#include "miratholm/tick/hk/CTickCreditRateWnd.h"

#include <algorithm>
#include <cstdlib>

#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/tick/CTickPaneWnd.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CStringArray.h"
#include "platform/mfc/afxmsg.h"

IMPLEMENT_DYNCREATE(CTickCreditRateWnd, CTickNoToolChildWnd)

BEGIN_MESSAGE_MAP(CTickCreditRateWnd, CTickNoToolChildWnd)
  ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

namespace {
constexpr int kType = 17;
constexpr UINT kStrCaption = 42152;
constexpr int kMaxTexts = 501;
constexpr UINT kTextFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX;
}  // namespace

CString CTickCreditRateWnd::FormatRecordDate(long date) {
  if (date <= 0) return CString();
  CString s;
  s.Format("%ld", date);
  if (s.GetLength() != 8) return CString();
  // The later slash goes in first, so that position 4 still counts from the unchanged start:
  // 20260601, 202606/01, 2026/06/01.
  s.Insert(6, '/');
  s.Insert(4, '/');
  return s;
}

// The key is asked for although it is not read here: ReloadRecords leaves the old pointers in
// place when there is no key, and they must not be handed out then.
CStringArray* CTickCreditRateWnd::GetRecord(int index) {
  CStockKey* key = GetStockKey();
  if (!key || index < 0 || index >= static_cast<int>(m_records.size())) return nullptr;
  CStringArray* r = m_records[static_cast<size_t>(index)];
  return r && r->GetSize() < kMaxTexts ? r : nullptr;
}

// Without a key the date is -1, which GetShownTexts takes as no record at all.
long CTickCreditRateWnd::GetRecordDate(int index) {
  CStockKey* key = GetStockKey();
  return key ? key->GetDBItemDateAt(kType, index, "") : -1;
}

int CTickCreditRateWnd::ReloadRecords() {
  CStockKey* key = GetStockKey();
  if (!key) return 0;
  m_records.clear();
  m_dates.clear();
  m_sortedDates.clear();
  m_latest.clear();
  m_latestDate.Empty();
  m_rotation = 0;
  const int n = key->GetDBItemCount(kType, "");
  for (int i = 0; i < n; ++i) {
    CStringArray* r = key->GetDBItemStringArrayAt(kType, i, "");
    if (!r) continue;
    m_records.push_back(r);
    CString d;
    d.Format("%ld", key->GetDBItemDateAt(kType, i, ""));
    m_dates.push_back(d);
  }
  if (!m_dates.empty()) {
    m_sortedDates = m_dates;
    // Comparing as text gives the order of time as long as the dates have equal length: "20251231"
    // comes before "20260601".
    std::sort(m_sortedDates.begin(), m_sortedDates.end(),
              [](const CString& a, const CString& b) { return a.Compare(b) < 0; });
    m_latestDate = m_sortedDates.back();
    // Collects the positions in reading order: dates 20260601, 20260530, 20260601 give m_latest 0
    // and 2.
    for (size_t i = 0; i < m_dates.size(); ++i)
      if (m_dates[i].CompareNoCase(m_latestDate) == 0) m_latest.push_back(static_cast<int>(i));
  }
  return static_cast<int>(m_records.size());
}

// Sends the request and reads nothing; the lists change when ReloadRecords runs.
void CTickCreditRateWnd::RequestRecords() {
  CTickPaneWnd* pane = FindOwnerTickPane();
  if (CStockKey* key = pane ? pane->GetStockKey() : nullptr) key->UpdateDBData(kType, "");
}

void CTickCreditRateWnd::OnSymbolChanged() {
  RequestRecords();
  ReloadRecords();
  // Shows record 0 until the next OnRotateTick moves to one of the latest date.
  m_current = 0;
  if (m_hWnd) Invalidate(TRUE);
}

void CTickCreditRateWnd::OnHalpDataNotify(WPARAM kind, LPARAM, BOOL mine) {
  CTickPaneWnd* pane = FindOwnerTickPane();
  if (!mine || !pane || !pane->GetStockKey()) return;
  // Kinds 1 and 2 ask for the records, 8 reads them, and 3 does both. Any other kind leaves
  // without a repaint.
  switch (kind) {
    case 1: case 2: RequestRecords(); break;
    case 3: RequestRecords(); ReloadRecords(); break;
    case 8: ReloadRecords(); break;
    default: return;
  }
  if (m_hWnd) Invalidate(TRUE);
}

void CTickCreditRateWnd::OnRotateTick() {
  if (m_latest.empty()) return;
  if (m_latest.size() == 1) {
    m_rotation = 0;
    m_current = m_latest[0];
  } else {
    // m_rotation is the place to show next, so after the last one it equals the size and has to
    // wrap before it is used. With m_latest 0 and 2 the ticks show 0, 2, 0.
    if (m_rotation >= static_cast<int>(m_latest.size())) m_rotation = 0;
    m_current = m_latest[static_cast<size_t>(m_rotation)];
    ++m_rotation;
  }
  if (m_hWnd) Invalidate(TRUE);
}

void CTickCreditRateWnd::OnShowChanged(BOOL show) {
  if (show) OnSymbolChanged();
}

void CTickCreditRateWnd::RedrawNow() {
  m_nRedrawAll = 1;
  if (m_hWnd) Invalidate();
  OnSymbolChanged();
  // Paints at once, while m_nRedrawAll is still set, which makes the "--" visible; OnDraw clears
  // the flag afterwards.
  if (m_hWnd) UpdateWindow();
}

std::vector<CString> CTickCreditRateWnd::GetShownTexts() {
  std::vector<CString> out;
  CStringArray* r = GetRecord(m_current);
  const long date = GetRecordDate(m_current);
  if (m_current < 0 || date == -1) return out;
  out.push_back(m_nRedrawAll ? CString("--") : FormatRecordDate(date));
  if (!r) return out;
  // A record of more than two texts keeps its last one back: five texts show four, two show both.
  const INT_PTR n = r->GetSize() > 2 ? r->GetSize() - 1 : r->GetSize();
  for (INT_PTR i = 0; i < n; ++i) out.push_back(m_nRedrawAll ? CString("--") : r->GetAt(i));
  return out;
}

void CTickCreditRateWnd::Paint(CDC* dc, const RECT& box) {
  dc->FillSolidRect(&box, m_pScheme->GetColor(20));
  if (!IsPaneReady()) return;
  RECT client;
  GetClientRect(&client);
  RECT rc = client;
  rc.left += 3, rc.top += 3, rc.right -= 3, rc.bottom -= 3;
  CFontRef* text = GetPaneFont(0, FALSE);
  CFontRef* digit = GetPaneFont(1, FALSE);
  const int mode = dc->SetBkMode(TRANSPARENT);
  const COLORREF old = dc->SetTextColor(m_pScheme->GetColor(21));
  if (text) {
    CFontSelector fs(dc, text->GetFont());
    CString caption;
    caption.LoadString(kStrCaption);
    // Measured while the caption's font is selected; the width moves the left edge for all that
    // follows.
    m_captionWidth = dc->GetTextExtent(caption).cx;
    dc->DrawText(caption, &rc, kTextFormat);
    rc.left += m_captionWidth + 10;
  }
  m_painted.clear();
  if (m_current >= 0 && GetTickModeData() && digit) {
    const std::vector<CString> texts = GetShownTexts();
    m_painted = texts;
    // Each text moves rc.left past itself and 10 pixels more, and the row ends once no width is
    // left.
    for (size_t i = 0; i < texts.size() && rc.left < rc.right; ++i) {
      // The date and every text that reads as a number in the digit font, the others in the text font.
      CFontRef* font = i == 0 || std::atol(texts[i]) != 0 ? digit : text;
      if (!font) break;
      CFontSelector fs(dc, font->GetFont());
      dc->DrawText(texts[i], &rc, kTextFormat);
      rc.left += dc->GetTextExtent(texts[i]).cx + 10;
    }
  }
  dc->SetTextColor(old);
  dc->SetBkMode(mode);
  DrawOpenFrame(dc, client);
}

void CTickCreditRateWnd::OnDraw(CDC* dc) {
  if (!m_pScheme) return;
  const RECT box = PaintBox(dc);
  PaintThroughMemDC(dc, box, [&](CDC* target) { Paint(target, box); });
  m_nRedrawAll = 0;
}

// Draws the whole client area straight into the caller's DC and, unlike OnDraw, leaves
// m_nRedrawAll as it was.
void CTickCreditRateWnd::DrawBackground(CDC* dc, int) {
  if (!dc || !m_hWnd || !m_pScheme) return;
  RECT client;
  GetClientRect(&client);
  Paint(dc, client);
}
