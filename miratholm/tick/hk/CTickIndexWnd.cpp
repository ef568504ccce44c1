/*
 * Keeps a row list of index symbols gathered from three sources, registers them with the key pool
 * as one quote list, and paints the selected row as a single line of text. Rebuild refills the
 * rows when the band is shown, when the symbol changes and on some data notices. The selection is
 * a plain row number, and a menu command id is that number plus kCmdFirst. Painting, the menu and
 * quote notices reach a row's key through CandidateKey, which turns an out-of-range row into null.
 */
#include "miratholm/tick/hk/CTickIndexWnd.h"

#include <algorithm>
#include <cstring>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxSymbol/CListID.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/paint/FieldColor.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/quote/CStockList.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/tick/CTickPaneWnd.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CMenu.h"
#include "platform/mfc/afxmsg.h"

IMPLEMENT_DYNCREATE(CTickIndexWnd, CTickNoToolChildWnd)
IMPLEMENT_DYNCREATE(CTickStockIndexWnd, CTickIndexWnd)
IMPLEMENT_DYNCREATE(CTickIndustryWnd, CTickIndexWnd)

BEGIN_MESSAGE_MAP(CTickIndexWnd, CTickNoToolChildWnd)
  ON_WM_MOUSEMOVE()
  ON_WM_SETCURSOR()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_RBUTTONDOWN()
  ON_WM_RBUTTONUP()
  ON_WM_RBUTTONDBLCLK()
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_BN_CLICKED(CTickIndexWnd::kButtonId, OnMenuButton)
  ON_COMMAND_RANGE(CTickIndexWnd::kCmdFirst, CTickIndexWnd::kCmdLast, OnChoose)
END_MESSAGE_MAP()

namespace {

// The drawn fields: name, last value, change, change percent.
constexpr int kFields[] = {2, 48, 78, 79};

// The symbol ids of a stock list; an empty list for a list the manager cannot make.
std::vector<std::string> ListIds(CStockList* list) {
  std::vector<std::string> out;
  if (!list) return out;
  for (int i = 0; i < list->GetCount(); ++i) {
    CString id;
    list->GetSymbolID(i, id, FALSE);
    // Blank ids are dropped, so a row number can be lower than the symbol's position in the stock
    // list.
    if (!id.IsEmpty()) out.emplace_back(id.GetString());
  }
  return out;
}

std::vector<std::string> GroupIds(CStockMgr* mgr, const char* group) {
  CListID id(2, group);
  CStockList* list = nullptr;
  // The list comes back through the pointer, so both the result and the pointer are tested. The
  // ids are copied out as strings before the list is released.
  if (!mgr->CreateStockListFor(&id, &list, 1) || !list) return {};
  std::vector<std::string> out = ListIds(list);
  list->Release();
  return out;
}

}  // namespace

CTickIndexWnd::CTickIndexWnd() : m_pool(0) {}

CTickIndexWnd::~CTickIndexWnd() { Release(); }

CWnd* CTickIndexWnd::GetOwnerPane() { return m_pOwner ? m_pOwner : CTickNoToolChildWnd::GetOwnerPane(); }

// The cast gives null both without an owner and for an owner that is not a tick pane; in either
// case the base class answers.
CStockKey* CTickIndexWnd::GetStockKey() {
  auto* pane = dynamic_cast<CTickPaneWnd*>(m_pOwner);
  return pane ? pane->GetStockKey() : CTickNoToolChildWnd::GetStockKey();
}

CTickModeData* CTickIndexWnd::GetTickModeData() {
  auto* pane = dynamic_cast<CTickPaneWnd*>(m_pOwner);
  return pane ? pane->GetTickModeData() : CTickNoToolChildWnd::GetTickModeData();
}

// The registered quote list is removed before the pool's keys are cleared. A handle of 0 means
// that none is registered. m_nSel is left alone, so the chosen row number carries over a rebuild.
void CTickIndexWnd::Release() {
  if (m_hList) m_pool.RemoveQuoteListWithData(m_hList);
  m_hList = 0;
  m_pool.ClearPoolStockKey();
  m_candidates.clear();
  m_nGroup = m_nFiltered = m_nRelated = 0;
}

BOOL CTickIndexWnd::Rebuild() {
  Release();
  CStockMgr* mgr = CStockMgr::Get();
  if (!mgr) return FALSE;
  std::vector<std::string> group = GroupIds(mgr, kGroupId);
  // The second group's members whose name holds the filter text.
  std::vector<std::string> filtered;
  CString filter;
  // A filter text that is missing or empty skips the second source altogether, and its count stays
  // 0.
  if (filter.LoadString(kStrFilter) && !filter.IsEmpty()) {
    for (const std::string& id : GroupIds(mgr, kFilterGroupId)) {
      CString name;
      if (g_pStockMgr && g_pStockMgr->LookUpSymbolGetString(2, id.c_str(), "", name) && name.Find(filter) >= 0)
        filtered.push_back(id);
    }
  }
  std::vector<std::string> related;
  if (CStockKey* key = GetStockKey()) {
    CStockList* list = nullptr;
    if (mgr->GetRelatedSymbolList(key, 6, &list) && list) {
      related = ListIds(list);
      list->Release();
    }
  }
  m_nGroup = static_cast<int>(group.size());
  m_nFiltered = static_cast<int>(filtered.size());
  m_nRelated = static_cast<int>(related.size());
  // This order gives the row numbers their meaning: 3 group, 2 filtered and 4 related ids take
  // rows 0-2, 3-4 and 5-8. An id found by two sources is kept twice.
  for (auto* part : {&group, &filtered, &related}) m_candidates.insert(m_candidates.end(), part->begin(), part->end());
  std::string text;
  // A comma goes before each id but the first, as in "A,B,C". Without candidates nothing is
  // registered and m_hList stays 0.
  for (const std::string& id : m_candidates) text += (text.empty() ? "" : ",") + id;
  if (!text.empty()) m_hList = m_pool.AddQuoteListWithData(text.c_str(), TRUE, TRUE, TRUE);
  return !m_candidates.empty();
}

CStockKey* CTickIndexWnd::CandidateKey(int i) {
  if (i < 0 || i >= static_cast<int>(m_candidates.size())) return nullptr;
  return m_pool.GetPoolStockKey(m_candidates[static_cast<size_t>(i)].c_str());
}

std::vector<CString> CTickIndexWnd::GetLineTexts() {
  std::vector<CString> out;
  CStockKey* key = CandidateKey(m_nSel);
  if (!key) return out;
  // One text is made per entry of kFields, in the same order, because DrawLine pairs the two by
  // index. An empty field becomes "--", so a missing percentage reads "(--)".
  for (int field : kFields) {
    CString text;
    key->GetFieldString(field, text);
    if (text.IsEmpty()) text = "--";
    if (field == 79) text = "(" + text + ")";
    out.push_back(text);
  }
  return out;
}

std::vector<std::pair<UINT, CString>> CTickIndexWnd::GetMenuItems() {
  std::vector<std::pair<UINT, CString>> items;
  for (int i = 0; i < static_cast<int>(m_candidates.size()); ++i) {
    CStockKey* key = CandidateKey(i);
    // One missing key empties the whole result, and OnMenuButton then opens no menu.
    if (!key) return {};
    CString name;
    key->GetFieldString(2, name);
    items.emplace_back(kCmdFirst + static_cast<UINT>(i), name.IsEmpty() ? CString(m_candidates[static_cast<size_t>(i)].c_str()) : name);
  }
  return items;
}

void CTickIndexWnd::DrawLine(CDC* dc) {
  const int total = static_cast<int>(m_candidates.size());
  if (total == 0 || !m_pScheme) return;
  if (m_nSel < 0 || m_nSel >= total) {
    // A selection the candidates no longer reach starts again at the first, drawn by the next
    // paint.
    m_nSel = 0;
    if (m_hWnd) Invalidate();
    return;
  }
  CStockKey* key = CandidateKey(m_nSel);
  CFontRef* text = GetPaneFont(0, FALSE);
  CFontRef* digit = GetPaneFont(1, FALSE);
  if (!key || !text || !digit) return;
  RECT client;
  GetClientRect(&client);
  // The text starts 27 pixels in: the button ends at 3 + 4 + 16 = 23, which leaves a gap of 4.
  RECT rc = {client.left + 3 + 24, client.top, client.right - 3, client.bottom};
  int mode = 0;
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  const COLORREF oldColor = dc->GetTextColor();
  const std::vector<CString> texts = GetLineTexts();
  for (size_t i = 0; i < texts.size() && rc.left < rc.right; ++i) {
    const int field = kFields[i];
    // The name in the neutral colour, the values by the shared quote-field rule.
    CString raw;
    const long v = key->GetFieldString(field, raw);
    const COLORREF colour =
        field == 2 ? m_pScheme->GetColor(21) : GetFieldColor(this, dc, m_pScheme, key, field, static_cast<int>(v), &mode, raw);
    // The font is selected before measuring, so the width matches the font the text is drawn in:
    // the text font for the name, the digit font for the values.
    CFontSelector f(dc, (field == 2 ? text : digit)->GetFont());
    const int w = static_cast<int>(dc->GetTextExtent(texts[i]).cx);
    if (field == 79 && rc.left + w > rc.right) break;  // a change that does not fit is left out
    dc->SetTextColor(colour);
    RECT r = rc;
    dc->DrawText(texts[i], &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    // The next field starts 15 pixels after the full measured width, even if this text was cut
    // with an ellipsis. A name 40 pixels wide at 27 puts the last value at 82; the loop ends once
    // the left edge reaches the right one.
    rc.left += w + 15;
  }
  dc->SetTextColor(oldColor);
  dc->SetBkMode(oldMode);
}

void CTickIndexWnd::OnDraw(CDC* dc) {
  if (!m_pScheme) return;
  const RECT box = PaintBox(dc);
  PaintThroughMemDC(dc, box, [&](CDC* target) {
    target->FillSolidRect(&box, m_pScheme->GetColor(20));
    DrawLine(target);
  });
}

void CTickIndexWnd::DrawBackground(CDC* dc, int scale) {
  if (!dc || !m_hWnd || !m_pScheme) return;
  RECT client;
  GetClientRect(&client);
  dc->FillSolidRect(&client, m_pScheme->GetColor(20));
  DrawLine(dc);
  if (m_button.m_hWnd) {
    const POINT org = dc->GetViewportOrg();
    // The viewport origin is in device units while m_rcButton is unscaled, hence the factor: at
    // scale 2 a left edge of 7 moves the origin by 14. The old origin is put back after the button
    // has printed itself.
    dc->SetViewportOrg(org.x + m_rcButton.left * scale, org.y + m_rcButton.top * scale);
    m_button.Printing(dc);
    dc->SetViewportOrg(org.x, org.y);
  }
}

void CTickIndexWnd::OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL) {
  if (kind == 1 || kind == 2 || kind == 13 || kind == 14) {
    if (m_hWnd && IsWindowVisible()) {
      Rebuild();
      Invalidate();
    } else {
      m_bRebuildPending = TRUE;
    }
    return;
  }
  // Kinds 3 to 6 are quote notices, passed to the pool; its result alone decides on the repaint
  // below.
  if (kind < 3 || kind > 6) return;
  const BOOL changed = m_pool.DoHalpSDataNotify(kind, data);
  // The first listed key of a valid quote that the notice names also reads its other quote (the
  // quote it is measured against); that ends the pass.
  if (data) {
    const char* text = reinterpret_cast<const char*>(data);
    // At most 20 characters are read, so the symbol text needs no terminator within that length.
    const CString named(text, static_cast<int>(strnlen(text, 20)));
    for (size_t i = 0; !named.IsEmpty() && i < m_candidates.size(); ++i) {
      CStockKey* key = CandidateKey(static_cast<int>(i));
      if (!key || !key->IsQuoteValid()) continue;
      CString id, readId;
      key->GetID(id);
      key->GetReadID(readId);
      if (named.CompareNoCase(id) == 0 || (!readId.IsEmpty() && named.CompareNoCase(readId) == 0)) {
        key->UpdateOtherQuote();
        break;
      }
    }
  }
  if (changed && m_hWnd) Invalidate();
}

void CTickIndexWnd::OnShowChanged(BOOL show) {
  if (show) {
    m_bRebuildPending = FALSE;
    Rebuild();
    if (m_hWnd) Invalidate();
  } else {
    Release();
  }
}

void CTickIndexWnd::RedrawNow() {
  for (size_t i = 0; i < m_candidates.size(); ++i)
    if (CStockKey* key = CandidateKey(static_cast<int>(i))) {
      key->ClearBuffer(1);
      key->UpdateQuote();
      key->UpdateTick(1, 0, 0);
      key->UpdateData(1);
      key->UpdateOtherQuote();
    }
  OnShowChanged(TRUE);
  if (m_hWnd) UpdateWindow();
}

int CTickIndexWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CTickNoToolChildWnd::OnCreate(cs) == -1) return -1;
  if (!m_button.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 16, 16), this, kButtonId)) return -1;
  m_button.SetBitmap(kButtonBitmap, 16, 16, 0, RGB(127, 127, 127));
  m_button.SetDisplayStyle(16, FALSE);
  m_button.SetNoFocus(TRUE);
  return 0;
}

void CTickIndexWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  const int left = 3, height = cy;
  RECT b = {left + 4, 0, left + 4 + 16, height};
  // A band 24 pixels high puts the button at 4 to 20; at 16 or less the button takes the full
  // height instead.
  if (height > 16) {
    b.top = (height - 16) / 2;
    b.bottom = b.top + 16;
  }
  m_rcButton = b;
  if (m_button.m_hWnd) m_button.MoveWindow(b.left, b.top, b.right - b.left, b.bottom - b.top);
}

void CTickIndexWnd::OnMenuButton() {
  const auto items = GetMenuItems();
  if (items.empty()) return;
  CMenu menu;
  if (!menu.CreatePopupMenu()) return;
  // An out-of-range selection ticks the first item, the row that DrawLine falls back to.
  const UINT checked = m_nSel >= 0 && m_nSel < static_cast<int>(m_candidates.size()) ? kCmdFirst + static_cast<UINT>(m_nSel) : kCmdFirst;
  for (const auto& [id, name] : items) menu.AppendMenu(MF_STRING | (id == checked ? MF_CHECKED : 0), id, name);
  POINT pt = {m_rcButton.left, m_rcButton.top};
  ClientToScreen(&pt);
  // With TPM_RETURNCMD the chosen id is returned rather than sent as a command, so OnChoose is
  // called directly. A dismissed menu returns 0, which fails the range test.
  const UINT id = static_cast<UINT>(menu.TrackPopupMenu(TPM_RETURNCMD | TPM_LEFTALIGN, pt.x, pt.y, this));
  if (id >= kCmdFirst && id <= kCmdLast) OnChoose(id);
  Invalidate();
}

void CTickIndexWnd::OnChoose(UINT id) {
  if (id < kCmdFirst || id > kCmdLast) return;
  m_nSel = static_cast<int>(id - kCmdFirst);
  Invalidate();
}

// The base call comes first because it rebuilds the counts tested here. With 12 group and 5
// filtered rows, a selection of 17 becomes 19, while 16 stays. The repaint it requested is only
// queued, so it draws the new selection.
void CTickStockIndexWnd::OnSymbolChanged() {
  CTickIndexWnd::OnSymbolChanged();
  if (GetSelection() >= GetGroupCount() + GetFilteredCount()) SetSelection(19);
}

// Works on the freshly rebuilt counts as well. If fewer than 20 candidates exist, row 19 is out of
// range and the next DrawLine resets it to 0.
void CTickIndustryWnd::OnSymbolChanged() {
  CTickIndexWnd::OnSymbolChanged();
  if (GetSelection() >= GetGroupCount() + GetFilteredCount()) SetSelection(19);
}
