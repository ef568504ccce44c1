// The symbol lists' alert icons: the symbol-alert manager's marks beside the names, registered
// with the frame's alert bar, and the mouse handed to the manager over the name cells.
#include <algorithm>

#include "clientlibs/GoxAlert/goxKelvoSymbolAlertMgr.h"
#include "miratholm/layout/settings/CModeData.h"
#include "miratholm/quote/QuoteFrameHooks.h"
#include "miratholm/tick/rank/CTickSymbolListWnd.h"
#include "platform/mfc/CDC.h"

namespace {

// The manager's calls take a pointer to a vector of items, so a single symbol is wrapped in one.
std::vector<AlertSymbolItem> Marks(const CString& symbol, const RECT& rc) {
  AlertSymbolItem item;
  item.strSymbol = symbol;
  item.rect = rc;
  return {item};
}

bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

// Returns the right limit left for the name: the icon's left edge when the manager drew it,
// otherwise the cell's own right edge. A symbol is registered once, on its first draw with room,
// and afterwards only moved when its square changes.
int CTickSymbolListWnd::DrawAlertIcon(CDC* dc, const RECT& cell, int textLeft, const std::string& id) {
  IKelvoSymbolAlertMgr* mgr = GetIKelvoSymbolAlertMgr();
  const HWND wnd = IconWnd();
  if (!mgr || !wnd || !dc) return cell.right;
  const CString symbol(id.c_str());
  auto known = std::find_if(m_alertIcons.begin(), m_alertIcons.end(), [&](const auto& m) { return m.first == symbol; });
  const int side = cell.bottom - cell.top;
  // The square is as wide as the cell is high, one pixel in from the right. A cell with right 100,
  // top 20 and bottom 38 gives 81..99; a name starting at 81 still leaves room, one at 82 does
  // not.
  const RECT square{cell.right - 1 - side, cell.top, cell.right - 1, cell.bottom};
  if (square.left < textLeft) {
    // No room for the square: the icon is withdrawn, the symbol stays known.
    if (known != m_alertIcons.end()) {
      auto items = Marks(symbol, RECT{0, 0, 0, 0});
      mgr->UpdateMarks(wnd, &items, 1, 0);
      // The empty rectangle differs from any real square, so the next draw with room moves the
      // mark back instead of adding it twice.
      known->second = RECT{0, 0, 0, 0};
    }
    return cell.right;
  }
  IAlertInspectSink* bar = GetQuoteAlertBar(this);
  if (!bar) return cell.right;
  auto items = Marks(symbol, square);
  if (known == m_alertIcons.end()) {
    // The tip is created with the first registration and shared by all symbols. If creation fails
    // the pointer returns to null, and the next new symbol tries again.
    if (!m_pAlertTip) {
      m_pAlertTip = new CGoxToolTip;
      if (!m_pAlertTip->Create(&m_grid)) {
        delete m_pAlertTip;
        m_pAlertTip = nullptr;
      }
    }
    if (CFont* font = dc->GetCurrentFont()) mgr->SetMarkFont(font, wnd);
    mgr->AddMarks(wnd, &items, 0, bar, m_pAlertTip);
    m_alertIcons.emplace_back(symbol, square);
  } else if (!Same(known->second, square)) {
    known->second = square;
    mgr->MoveMarks(wnd, &items, 1, 0);
  }
  return mgr->DrawMarks(wnd, dc, &items, 0) ? square.left : cell.right;
}

// Empties the rectangles but keeps the symbols, so a later draw takes the move branch and not the
// add branch.
void CTickSymbolListWnd::HideAlertIcons() {
  std::vector<AlertSymbolItem> items;
  for (auto& m : m_alertIcons) {
    m.second = RECT{0, 0, 0, 0};
    items.push_back(Marks(m.first, m.second).front());
  }
  IKelvoSymbolAlertMgr* mgr = GetIKelvoSymbolAlertMgr();
  if (mgr && IconWnd() && !items.empty()) mgr->MoveMarks(IconWnd(), &items, 0, 0);
}

void CTickSymbolListWnd::DropAlertIcons() {
  if (IKelvoSymbolAlertMgr* mgr = GetIKelvoSymbolAlertMgr(); mgr && IconWnd()) mgr->RemoveMarks(IconWnd(), CString());
  // Forgetting the symbols makes any later draw register them anew, matching the manager's removed
  // marks.
  m_alertIcons.clear();
}

// The pointer leads into m_alertIcons and is good only until an icon is added or the list is
// dropped. A hidden icon yields an empty rectangle, not null.
const RECT* CTickSymbolListWnd::GetAlertIconRect(const CString& symbol) const {
  for (const auto& m : m_alertIcons)
    if (m.first == symbol) return &m.second;
  return nullptr;
}

bool CTickSymbolListWnd::OnAlertIcon(POINT pt) const {
  IKelvoSymbolAlertMgr* mgr = GetIKelvoSymbolAlertMgr();
  if (!mgr) return false;
  for (const auto& m : m_alertIcons) {
    const RECT& r = m.second;
    // Right and bottom edges are exclusive, so the empty rectangle of a hidden icon can never be
    // hit.
    if (pt.x >= r.left && pt.x < r.right && pt.y >= r.top && pt.y < r.bottom && mgr->HasAlert(m.first)) return true;
  }
  return false;
}

void CTickSymbolListWnd::OnGridMouseMove(UINT flags, CPoint pt) {
  if (m_pAlertTip && m_pAlertTip->m_hWnd) {
    MSG msg{IconWnd(), WM_MOUSEMOVE, flags, MAKELPARAM(pt.x, pt.y), 0, {pt.x, pt.y}};
    m_pAlertTip->RelayEvent(&msg);
  }
  // Over a name cell the manager shows the alerts of an icon under the mouse.
  const POINT p{pt.x, pt.y};
  // May be negative when no column is hit, hence the c >= 0 test ahead of the index into m_fields.
  const int c = ColumnAt(p);
  if (IKelvoSymbolAlertMgr* mgr = GetIKelvoSymbolAlertMgr();
      mgr && ShowsSymbolAlerts() && GetTickModeData() && !IsFrameInFullScreenMode2(this) && RowAt(p) >= 0 && c >= 0 &&
      m_fields[static_cast<size_t>(c)] == 2)
    mgr->OnMarkMouse(0, IconWnd(), &p, 0);
}

void CTickSymbolListWnd::OnGridMouseLeave() {
  if (IKelvoSymbolAlertMgr* mgr = GetIKelvoSymbolAlertMgr(); mgr && IconWnd()) mgr->OnMarkMouseLeave(IconWnd());
}

void CTickSymbolListWnd::OnDestroy() {
  // The marks were registered with the tip's pointer, so they are removed before the tip is
  // deleted, and while the window still exists.
  DropAlertIcons();
  if (m_pAlertTip) {
    if (m_pAlertTip->m_hWnd) m_pAlertTip->DestroyWindow();
    delete m_pAlertTip;
    m_pAlertTip = nullptr;
  }
  CWnd::OnDestroy();
}
