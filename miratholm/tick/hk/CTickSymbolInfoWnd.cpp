/*
 * Turns the symbol's text pages into at most two short lines each and paints them from the top
 * down. A symbol change or notification subscribes the pages where needed, rebuilds m_records and
 * invalidates the window. Painting reads m_records alone and does not ask the key. A rebuild is
 * all or nothing, so one unusable page leaves the window without text.
 */
#include "miratholm/tick/hk/CTickSymbolInfoWnd.h"

#include <cstring>

#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"

IMPLEMENT_DYNCREATE(CTickSymbolInfoWnd, CTickNoToolChildWnd)

BEGIN_MESSAGE_MAP(CTickSymbolInfoWnd, CTickNoToolChildWnd)
  ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

void CTickSymbolInfoWnd::CutPieces(const CString& text, CString lines[2]) {
  lines[0].Empty();
  lines[1].Empty();
  int at = 0;
  // A further piece is cut only while 19 whole characters remain: a text of 30 gives one line and
  // loses its last 11 characters, a text of 38 gives two.
  for (int piece = 0; piece < 2 && text.GetLength() - at >= kPieceLength; ++piece, at += kPieceLength) {
    CString p = text.Mid(at, kPieceLength);
    p.Trim();
    lines[piece] = p;
  }
}

CTickSymbolInfoWnd::Record CTickSymbolInfoWnd::MakeRecord(const char* bytes, int count) {
  Record r;
  // The search for the NUL stops at count, so a page filled to its last byte needs no terminator.
  if (bytes && count > 0) r.text = CString(bytes, static_cast<int>(strnlen(bytes, static_cast<size_t>(count))));
  CutPieces(r.text, r.lines);
  return r;
}

BOOL CTickSymbolInfoWnd::SubscribePages() {
  CStockKey* key = GetStockKey();
  if (!key) return FALSE;
  const int n = key->GetFixPageAttrCount();
  for (int i = 0; i < n; ++i) {
    FixPageAttr attr = {};
    if (!key->GetFixPageAttr(i, &attr) || attr.nKind != 1) {
      // Takes back what this call has added: a failure at page 2 removes pages 0 and 1, while page
      // 2 itself was not yet added.
      for (int j = 0; j < i; ++j) key->RemoveFixPage(j);
      return FALSE;
    }
    key->AddFixPage(i, 1);
  }
  return TRUE;
}

BOOL CTickSymbolInfoWnd::RebuildRecords() {
  // Cleared before the first test, so each FALSE return leaves no records. The new ones collect in
  // a local list and move over only when complete.
  m_records.clear();
  CStockKey* key = GetStockKey();
  if (!key) return FALSE;
  const int n = key->GetFixPageAttrCount();
  std::vector<Record> records;
  for (int i = 0; i < n; ++i) {
    FixPageAttr attr = {};
    char* buf = nullptr;
    // Widened before multiplying, so that a large count times size cannot overflow int before the
    // limit of 1 << 20 bytes is tested.
    const long long bytes = key->GetFixPageAttr(i, &attr) ? static_cast<long long>(attr.nCount) * attr.nSize : 0;
    if (attr.nKind != 1 || bytes <= 0 || bytes > 1 << 20) return FALSE;
    const int got = key->ReadFixPageField(i, 0, static_cast<int>(bytes), &buf);
    if (got < kMinPageBytes || !buf) return FALSE;
    records.push_back(MakeRecord(buf, got));
  }
  m_records = std::move(records);
  return TRUE;
}

void CTickSymbolInfoWnd::OnSymbolChanged() {
  SubscribePages();
  // Runs even when subscribing failed, since it also drops the former symbol's records.
  RebuildRecords();
  Invalidate();
}

void CTickSymbolInfoWnd::OnHalpDataNotify(WPARAM kind, LPARAM, BOOL mine) {
  if (!mine) return;
  // Kinds 1 and 2 renew the subscription before reading; kinds 3, 11 and 24 only read again.
  if (kind == 1 || kind == 2) {
    SubscribePages();
  } else if (kind != 3 && kind != 11 && kind != 24) {
    return;
  }
  RebuildRecords();
  Invalidate();
}

void CTickSymbolInfoWnd::RedrawNow() {
  m_records.clear();
  Invalidate();
  UpdateWindow();
}

void CTickSymbolInfoWnd::DrawRecords(CDC* dc) {
  CFontRef* font = GetPaneFont(0, FALSE);
  if (!font || !m_pScheme) return;
  RECT client;
  GetClientRect(&client);
  RECT rc = {client.left + 3, client.top + 3, client.right - 3, client.bottom - 3};
  CFontSelector f(dc, font->GetFont());
  const COLORREF oldColor = dc->SetTextColor(m_pScheme->GetColor(21));
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  for (const Record& r : m_records) {
    if (r.text.IsEmpty()) continue;
    for (const CString& line : r.lines) {
      // This leaves just the inner loop, but rc.top never moves back up, so later records stop
      // here too.
      if (rc.top >= rc.bottom) break;
      RECT measure = rc;
      // DrawText changes the rectangle it measures, so it gets a copy. The height it returns moves
      // the next line down.
      const int h = dc->DrawText(line, &measure, DT_WORDBREAK | DT_CALCRECT);
      RECT draw = rc;
      dc->DrawText(line, &draw, DT_WORDBREAK | DT_END_ELLIPSIS);
      rc.top += h;
    }
  }
  dc->SetBkMode(oldMode);
  dc->SetTextColor(oldColor);
}

void CTickSymbolInfoWnd::OnDraw(CDC* dc) {
  if (!m_pScheme) return;
  const RECT box = PaintBox(dc);
  PaintThroughMemDC(dc, box, [&](CDC* target) {
    target->FillSolidRect(&box, m_pScheme->GetColor(20));
    if (!IsPaneReady()) return;
    DrawRecords(target);
    RECT client;
    GetClientRect(&client);
    DrawOpenFrame(target, client);
  });
}

void CTickSymbolInfoWnd::DrawBackground(CDC* dc, int) {
  if (!dc || !m_hWnd || !m_pScheme) return;
  RECT client;
  GetClientRect(&client);
  dc->FillSolidRect(&client, m_pScheme->GetColor(20));
  if (!IsPaneReady()) return;
  DrawRecords(dc);
  DrawOpenFrame(dc, client);
}
