/*
 * Watches quotes for an underlying, its futures and the legs in view, and prices option and
 * futures combinations from them. The strategy view loads its tiles from the configuration, gives
 * each a rule and two buttons, and lays them out in scrolled rows. A button takes the rule's best
 * pack or opens the look-up dialog, and the chosen packs are posted to the main frame for the
 * order view. The quotes' market data is shared and rewritten by each Market call, so
 * Market(month) has to come before Sigma(month). The statistics panel at the end stands apart: it
 * keeps the parameter, asks its host window to recalculate and shows the texts handed to it.
 */
#include "miratholm/trade/view/CViewTitleListView.h"
#include "miratholm/panes/strategy/CStrategyViews.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>

#include "clientlibs/goxStock/StockFieldID.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/CNumSpinCtrl.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/common/text/DateUtil.h"
#include "miratholm/session/SessionHost.h"
#include "miratholm/trade/grid/CLombCells.h"
#include "miratholm/trade/grid/CLombEditCells.h"
#include "miratholm/trade/grid/CLombReportCol.h"
#include "miratholm/trade/grid/CLombReportCtrl.h"
#include "miratholm/trade/grid/TradeColors.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "miratholm/trade/lomb/CLombView.h"
#include "miratholm/trade/orderentry/CViewTradeM.h"
#include "miratholm/panes/strategy/StrategyFile.h"
#include "miratholm/panes/strategy/StrategyOrders.h"
#include "miratholm/quote/CStockMgr.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/CEdit.h"
#include "platform/mfc/CFileDialog.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/CMenu.h"
#include "platform/mfc/CTime.h"
#include "platform/mfc/afxmsg.h"
#include "platform/user/dialogtemplate.h"
#include "platform/xtp/CXTResizeDialog.h"
#include "platform/win32/codepage.h"
#include "platform/win32/pathmap.h"
#include "platform/xtp/CXTPPropExchange.h"
#include "platform/xtp/CXTPPaintManager.h"

#include "miratholm/panes/strategy/StrategyViewsKit.h"

using namespace strategyviews;

// ---- Quotes ---------------------------------------------------------------------------------

StrategyQuotes::StrategyQuotes(const char* poolName) : m_pool(0) { m_pool.Init(poolName); }

// The quote list goes before the pool's keys are cleared. m_hList is set by the first Watch, so an
// object that never watched anything has no list to remove.
StrategyQuotes::~StrategyQuotes() {
  if (m_hList) m_pool.RemoveQuoteListWithData(m_hList);
  m_pool.ClearPoolStockKey();
}

// Turns the pool's integer field into a price by the key's decimal places: a raw 2345 with 2
// decimals gives 23.45. An empty id, a missing key and a field without a value all give NaN, which
// callers catch with !(p > 0).
double StrategyQuotes::Price(const std::string& id, int field) {
  if (id.empty()) return kNaN;
  CStockKey* key = m_pool.GetPoolStockKey(id.c_str());
  // An id asked for the first time is not in the pool yet: it is added and looked up again, and
  // just a second miss gives up.
  if (!key) {
    m_pool.AddPoolStockKey(id.c_str());
    key = m_pool.GetPoolStockKey(id.c_str());
  }
  if (!key) return kNaN;
  const long v = key->GetField(field);
  // Tested before the scaling, since the no-value marker divided by a power of ten would pass for
  // a price.
  if (IsNoValue(v)) return kNaN;
  return static_cast<double>(v) / std::pow(10.0, key->GetDecimalPt());
}

double StrategyQuotes::Last(const std::string& id) {
  double p = Price(id, SF_PRICE);
  // Written as !(p > 0) rather than p <= 0 because NaN fails every comparison: no quote, zero and
  // a negative price all fall back to the reference price. The result is never NaN; 0 means no
  // price.
  if (!(p > 0)) p = Price(id, SF_REFERENCE);
  return p > 0 ? p : 0;
}

// A bought leg is priced at the ask and any other side at the bid, which is what trading at once
// against the book would give. With that side of the book empty the last or reference price stands
// in, and 0 means none was found.
double StrategyQuotes::LegPrice(const StrategyLeg& l) {
  double p = Price(l.id, l.side == 'B' ? SF_ASK : SF_BID);
  if (!(p > 0)) p = Last(l.id);
  return p > 0 ? p : 0;
}

// Replaces the whole watched list instead of adding to it: the underlying first, then the futures
// known from the chain, then the given legs. The legs are kept in m_watched so that Market can
// send them again once the chain brings its futures. Ids are not checked for duplicates.
void StrategyQuotes::Watch(const std::vector<std::string>& ids) {
  m_watched = ids;
  std::string csv = m_underlying;
  for (const OptionMonth& m : m_market.chain.Months())
    if (!m.futuresId.empty()) csv += "," + m.futuresId;
  for (const auto& f : m_market.futures)
    if (!f.id.empty()) csv += "," + f.id;
  for (const std::string& id : ids) csv += "," + id;
  // The first call creates the list; later ones change it under the same handle, which the
  // destructor gives back.
  if (!m_hList) m_hList = m_pool.AddQuoteListWithData(csv.c_str());
  else m_pool.UpdateQuoteListWithData(m_hList, csv.c_str());
}

// Builds the option chain on first use, and tries again at each call as long as it has no months.
// The price is that of the month's futures, or the underlying's when the futures has none. The
// reference returned is to shared data: a later call for another month changes the price seen
// through it.
const RuleMarket& StrategyQuotes::Market(int month) {
  if (m_market.chain.Months().empty()) {
    m_market.chain = OptionChain::Build(LoadOptionContracts(m_underlying));
    m_market.futures = MiniIndexFutures(m_market.chain);
    // The months' futures join the list; the legs' contracts stay in it.
    const std::vector<std::string> legs = m_watched;
    Watch(legs);
  }
  const auto& months = m_market.chain.Months();
  // A negative month becomes a huge index in this cast, so the one comparison with size() rejects
  // both ends of the range.
  const size_t fm = static_cast<size_t>(month);
  double u = fm < months.size() ? Last(months[fm].futuresId) : 0;
  if (!(u > 0)) u = Last(m_underlying);
  m_market.price = u;
  return m_market;
}

// The volatility implied by the last price of the month's at-the-money call. It reads the price
// the latest Market call stored, so Market must have run for the same month. An unknown month, no
// price, no at-the-money row or a failed solution all give 0.2, so callers always get a positive
// finite value.
double StrategyQuotes::Sigma(int month) {
  const auto& months = m_market.chain.Months();
  const size_t fm = static_cast<size_t>(month);
  if (fm >= months.size() || !(m_market.price > 0)) return 0.2;
  const int atm = m_market.chain.AtTheMoneyRow(month, m_market.price);
  if (atm < 0) return 0.2;
  const OptionChainRow& r = months[fm].rows[static_cast<size_t>(atm)];
  const double t = YearsBetween(Today(), months[fm].expiry);
  const double iv = gox_option::ImpliedVolatility(true, Last(r.callId), m_market.price, r.strike, t);
  return std::isfinite(iv) && iv > 0 ? iv : 0.2;
}

// ---- Tiles ----------------------------------------------------------------------------------

BOOL CStrategyPane::CreateRule(const CString& className, const std::string& underlying) {
  // An empty class name stands for CRuleBase. The leading :: picks the global factory; without it
  // the name would mean this method. If the factory gives nothing the pane stays without a rule,
  // which BestPackOf and the look-up dialog test for.
  m_pRule = ::CreateRule(std::string(className.IsEmpty() ? "CRuleBase" : className.GetString()));
  if (m_pRule) m_pRule->SetTargetID(underlying);
  return m_pRule != nullptr;
}

// Paints the button in a memory bitmap and copies it to the screen in one go, so that no
// half-drawn state flickers. The erase message is answered with 1 for the same reason: the
// background is filled in the bitmap instead.
LRESULT CStrategyButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ERASEBKGND) return 1;
  if (message != WM_PAINT) return CXTButton::WindowProc(message, wParam, lParam);
  // Constructed before any test: CPaintDC's BeginPaint validates the window's dirty region, and
  // without it Windows would keep sending WM_PAINT, in the fallback below as well.
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  CDC mem;
  CBitmap bmp;
  if (rc.IsRectEmpty() || !mem.CreateCompatibleDC(&dc) || !bmp.CreateCompatibleBitmap(&dc, rc.Width(), rc.Height())) {
    DrawButton(&dc);
    return 0;
  }
  CBitmap* old = mem.SelectObject(&bmp);
  // A new compatible bitmap has undefined contents, so the whole area is filled before the button
  // is drawn on it.
  mem.FillSolidRect(&rc, m_clrBack);
  DrawButton(&mem);
  dc.BitBlt(0, 0, rc.Width(), rc.Height(), &mem, 0, 0, SRCCOPY);
  // The bitmap has to leave the DC before it is destroyed at the end of the function, because GDI
  // does not delete a selected bitmap.
  mem.SelectObject(old);
  return 0;
}

// Both buttons start at the same place in the corner; MoveTo puts them on their tile later. The
// result is TRUE when both windows exist, and MoveTo refuses to work with less.
BOOL CStrategyPane::CreateButtons(CWnd* parent, UINT idBest, UINT idLook) {
  const DWORD style = WS_CHILD | WS_VISIBLE | BS_NOTIFY;
  const UINT captions[2] = {38977, 38978};
  CStrategyButton* buttons[2] = {&m_btBest, &m_btLook};
  const UINT ids[2] = {idBest, idLook};
  for (int i = 0; i < 2; ++i) {
    CString caption;
    caption.LoadString(captions[i]);
    if (buttons[i]->Create(caption, style, CRect(0, 0, 46, 22), parent, ids[i]))
      buttons[i]->SetFontEx(CXTPPaintManager::XTPPaintManager()->GetRegularFont());
  }
  return m_btBest.GetSafeHwnd() && m_btLook.GetSafeHwnd();
}

// Stores the tile and puts its buttons into the lower right corner. The tile is in content
// coordinates, which do not change with scrolling, while child windows are in client coordinates,
// so scrollY is added to the present positions and taken off the new ones. The result tells Layout
// whether a repaint is needed.
BOOL CStrategyPane::MoveTo(const CRect& tile, int scrollY) {
  if (!m_btBest.GetSafeHwnd() || !m_btLook.GetSafeHwnd()) return FALSE;
  CWnd* parent = m_btBest.GetParent();
  CRect cur[2];
  m_btBest.GetWindowRect(&cur[0]);
  m_btLook.GetWindowRect(&cur[1]);
  for (CRect& r : cur) {
    if (parent) parent->ScreenToClient(&r);
    if (scrollY > 0) r.OffsetRect(0, scrollY);
  }
  m_rcTile = tile;
  CRect target = tile;
  // With a tile whose right is 200 and bottom 150, the inset gives 192 and 142, so the best button
  // covers 146 to 192 by 120 to 142. At a scrollY of 40 its top in the window is 80.
  target.DeflateRect(8, 8);
  target.left = target.right - 46;
  target.top = target.bottom - 22;
  BOOL moved = FALSE;
  CStrategyButton* buttons[2] = {&m_btBest, &m_btLook};
  for (int i = 0; i < 2; ++i) {
    if (target != cur[i]) {
      CRect client = target;
      client.OffsetRect(0, -scrollY);
      buttons[i]->MoveWindow(&client, TRUE);
      moved = TRUE;
    }
    // The second button lies 50 to the left of the first: 46 for its width and 4 for the gap.
    target.OffsetRect(-50, 0);
  }
  return moved;
}

// Draws everything on the tile except the buttons, which are windows of their own. dx and dy shift
// the tile from content to window coordinates. The fonts, colour and background mode found in the
// DC are put back at the end, since the same DC goes on to the next tile.
void CStrategyPane::Draw(CDC* dc, const CXTPImageManager* icons, int dx, int dy) const {
  CRect r = m_rcTile;
  r.OffsetRect(dx, dy);
  r.DeflateRect(2, 2);
  // The tile in the trade colours: the view gradient from top to bottom, the list text.
  FillGradient(dc, r, GetColor(4), GetColor(6));
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  r.DeflateRect(6, 6);
  CFont* regular = CXTPPaintManager::XTPPaintManager()->GetRegularFont();
  if (!regular || !regular->GetSafeHandle()) regular = CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT));
  CFont* oldFont = dc->SelectObject(regular);
  const COLORREF oldColor = dc->SetTextColor(GetColor(19));
  CRect desc = r;
  desc.OffsetRect(0, 22);
  dc->DrawText(m_strDescription, &desc, DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  // The title in the same face, 16 high and semibold.
  LOGFONT lf{};
  // If the font cannot be read, lf is still all zero apart from the character set, and the height
  // and weight set next are enough for GDI to choose a face.
  if (!regular->GetLogFont(&lf)) lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfHeight = 16;
  lf.lfWidth = 0;
  lf.lfWeight = FW_SEMIBOLD;
  CFont bold;
  bold.CreateFontIndirect(&lf);
  dc->SelectObject(&bold);
  CRect title = r;
  dc->DrawText(m_strName, &title, DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  // Takes the title font out of the DC again, so that it is not selected any more when the local
  // CFont is destroyed.
  dc->SelectObject(regular);
  // The icon frame holds the strategy's profit at expiry.
  CRect icon = r;
  icon.left += 4;
  icon.top += 44;
  icon.right -= 4;
  icon.bottom -= 26;
  dc->FillSolidRect(&icon, RGB(255, 255, 255));
  dc->Draw3dRect(&icon, GetXtremeColor(54), GetXtremeColor(54));
  // An index outside the image list, such as the default -1, leads to the drawn curve below,
  // provided that the shape has legs and the frame is large enough.
  if (icons != nullptr && m_nIconIndex >= 0 && m_nIconIndex < icons->GetCount()) {
    CRect picture = icon;
    picture.DeflateRect(2, 2);
    // The clipping keeps a picture larger than the frame from spilling over the tile, and
    // restoring the DC takes the clipping off again.
    const int saved = dc->SaveDC();
    dc->IntersectClipRect(&picture);
    icons->Draw(dc, m_nIconIndex, picture.TopLeft());
    dc->RestoreDC(saved);
  } else if (!m_shape.legs.empty() && icon.Width() > 10 && icon.Height() > 10) {
    // The extremes are reversed so that the first leg sets both. The legs are known not to be
    // empty here.
    double lo = 1e300, hi = -1e300;
    for (const StrategyLeg& l : m_shape.legs) {
      // An option's curve bends at its strike. Any other leg has no strike to go by, so the price
      // it was entered at places it on the axis.
      const double k = l.IsOption() ? l.strike : l.premium;
      lo = std::min(lo, k);
      hi = std::max(hi, k);
    }
    // One leg alone has no span, so the width is at least 2% of the lowest level and at least 1. A
    // single strike of 20000 gives 400 and a range of 19760 to 20240; strikes of 20000 and 20400
    // give 19760 to 20640.
    const double span = std::max(hi - lo, std::max(1.0, lo * 0.02));
    lo -= span * 0.6;
    hi += span * 0.6;
    const int n = 60;
    std::vector<double> v(n + 1);
    // Starting both at 0 keeps the zero line inside the plot, even when the profit is positive or
    // negative throughout.
    double vmin = 0, vmax = 0;
    for (int i = 0; i <= n; ++i) {
      v[(size_t)i] = ProfitAtExpiry(m_shape, lo + (hi - lo) * i / n);
      vmin = std::min(vmin, v[(size_t)i]);
      vmax = std::max(vmax, v[(size_t)i]);
    }
    // A curve that is zero everywhere would otherwise make yOf divide by zero.
    if (vmax - vmin < 1e-9) vmax = vmin + 1;
    CRect plot = icon;
    plot.DeflateRect(6, 8);
    // Window coordinates grow downwards, so the smallest value lies at plot.bottom and the largest
    // at plot.top.
    auto yOf = [&](double p) { return plot.bottom - static_cast<int>((p - vmin) / (vmax - vmin) * plot.Height()); };
    CPen axis(PS_SOLID, 1, RGB(180, 180, 180)), curve(PS_SOLID, 2, RGB(200, 40, 40));
    CPen* oldPen = dc->SelectObject(&axis);
    dc->MoveTo(plot.left, yOf(0));
    dc->LineTo(plot.right, yOf(0));
    dc->SelectObject(&curve);
    std::vector<POINT> pts;
    for (int i = 0; i <= n; ++i) pts.push_back({plot.left + plot.Width() * i / n, yOf(v[(size_t)i])});
    dc->Polyline(pts.data(), static_cast<int>(pts.size()));
    // Both pens are locals of this block, so the DC gets its old pen back before they are
    // destroyed.
    dc->SelectObject(oldPen);
  }
  dc->SetTextColor(oldColor);
  dc->SelectObject(oldFont);
  dc->SetBkMode(oldMode);
}

// ---- The strategy view ----------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CViewStrategy, CViewBase)

BEGIN_MESSAGE_MAP(CViewStrategy, CViewBase)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_DESTROY()
  ON_WM_VSCROLL()
  ON_WM_MOUSEWHEEL()
  ON_WM_TIMER()
  ON_COMMAND_RANGE(CViewStrategy::kFirstButton, CViewStrategy::kLastButton, OnTileButton)
END_MESSAGE_MAP()

CViewStrategy::CViewStrategy() : m_quotes("StrategyView") {}
// Releases the icons of a view whose OnDestroy never ran; OnDestroy sets the pointer to null, so
// they are not released twice.
CViewStrategy::~CViewStrategy() {
  if (m_pIcons != nullptr) m_pIcons->InternalRelease();
}

int CViewStrategy::OnCreate(LPCREATESTRUCT lpcs) {
  // WS_CLIPCHILDREN keeps the tiles' background from being painted over the buttons, which are
  // child windows.
  ModifyStyle(0, WS_VSCROLL | WS_CLIPCHILDREN);
  if (CViewBase::OnCreate(lpcs) == -1) return -1;
  // Polls every 1.5 seconds until OnTimer has found a price and stops it.
  SetTimer(kShapeTimer, 1500, nullptr);
  m_tip.SetMargins(CSize(2, 2));
  m_tip.SetLineSpace(2);
  if (m_tip.Create(this)) m_tip.ShowWindow(SW_HIDE);
  return 0;
}

// Sees the messages of the child windows before they are dispatched, so the scroll keys work while
// a button has the focus and the tip can follow the mouse over a button. Nothing is swallowed
// here: the base class still decides what becomes of the message.
BOOL CViewStrategy::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN) {
    const struct {
      WPARAM key;
      UINT code;
    } keys[] = {{VK_PRIOR, SB_PAGEUP}, {VK_NEXT, SB_PAGEDOWN}, {VK_UP, SB_LINEUP}, {VK_DOWN, SB_LINEDOWN}};
    for (const auto& k : keys)
      if (pMsg->wParam == k.key) SendMessage(WM_VSCROLL, k.code, 0);
  } else if (pMsg->message == WM_MOUSEMOVE && pMsg->wParam == 0 && pMsg->hwnd != m_hWnd) {
    ShowButtonTip(CPoint(GET_X_LPARAM(pMsg->lParam), GET_Y_LPARAM(pMsg->lParam)), CWnd::FromHandle(pMsg->hwnd));
  }
  return CViewBase::PreTranslateMessage(pMsg);
}

// The point arrives in the child's client coordinates and goes by way of the screen into the
// view's, in which the button's rectangle is given too. Controls with an id below kFirstButton
// have no tip.
void CViewStrategy::ShowButtonTip(CPoint point, CWnd* child) {
  if (child == nullptr || !m_tip.GetSafeHwnd()) return;
  const int offset = child->GetDlgCtrlID() - static_cast<int>(kFirstButton);
  if (offset < 0) return;
  CRect rc;
  child->GetWindowRect(&rc);
  ScreenToClient(&rc);
  child->ClientToScreen(&point);
  ScreenToClient(&point);
  // The odd buttons open the look-up, the even ones take the best combination.
  CString title, text;
  title.LoadString(offset % 2 ? 38978 : 38977);
  text.LoadString(offset % 2 ? 38980 : 38979);
  m_tip.SetTipText(title, text, FALSE);
  m_tip.ShowTipWindow(rc, point, TWS_XT_THICKBORDER | TWS_XT_DROPSHADOW | TWS_XT_ALPHASHADOW, 0, 0, FALSE, TRUE);
}

// Each tick asks for the market of month 0, which also builds the chain when it is still missing.
// Without a price or without tiles it returns early and leaves the timer running, so that the next
// tick tries again.
void CViewStrategy::OnTimer(UINT_PTR id) {
  if (id != kShapeTimer) {
    CViewBase::OnTimer(id);
    return;
  }
  // The tiles' shapes wait for the underlying's first price.
  if (!(m_quotes.Market(0).price > 0) || m_panes.empty()) return;
  bool changed = false;
  for (int i = 0; i < GetPaneCount(); ++i)
    if (m_panes[(size_t)i]->m_shape.legs.empty()) {
      m_panes[(size_t)i]->m_shape = BestPackOf(i);
      changed = true;
    }
  KillTimer(kShapeTimer);
  if (changed) Invalidate(FALSE);
}

// Loads the tiles once and does nothing when saving. m_loaded keeps a second exchange from adding
// the same tiles again.
void CViewStrategy::DoPropExchange(CXTPPropExchange* pPX) {
  if (!pPX || !pPX->IsLoading() || m_loaded || m_pIcons != nullptr) return;
  m_loaded = true;
  m_pIcons = new CXTPImageManager;
  if (GetTradeType() > 0) m_pIcons->SetIcons(static_cast<UINT>(GetTradeType()), kIconWidth, RGB(192, 192, 192));
  std::unique_ptr<CXTPPropExchangeEnumerator> items(pPX->GetEnumerator("Strategy"));
  POSITION pos = items ? items->GetPosition() : nullptr;
  while (pos != nullptr) {
    // The section is held by a unique_ptr, so it is freed at the end of its pass, also when the
    // loop goes on early.
    std::unique_ptr<CXTPPropExchange> section(items->GetNext(pos));
    if (!section) continue;
    auto pane = std::make_unique<CStrategyPane>();
    CString rule;
    PX_String(section.get(), "Name", pane->m_strName, "");
    PX_String(section.get(), "Description", pane->m_strDescription, "");
    PX_Int(section.get(), "IconIndex", pane->m_nIconIndex, -1);
    PX_String(section.get(), "ClassRule", rule, "CRuleBase");
    pane->CreateRule(rule, m_quotes.Underlying());
    // The index is taken before the pane is appended, which makes it the pane's own. Tile 3 gets
    // the ids kFirstButton + 6 and + 7, and RunTileButton reckons back from them.
    const UINT i = static_cast<UINT>(m_panes.size());
    if (GetSafeHwnd()) pane->CreateButtons(this, kFirstButton + 2 * i, kFirstButton + 2 * i + 1);
    m_panes.push_back(std::move(pane));
  }
  // The desktop reads the configuration after the view's first update: the tiles are laid out
  // now.
  if (GetSafeHwnd()) {
    CRect rc;
    GetClientRect(&rc);
    Layout(rc.Width(), rc.Height());
  }
}

void CViewStrategy::OnInitialUpdate() {
  CViewBase::OnInitialUpdate();
  CRect rc;
  GetClientRect(&rc);
  Layout(rc.Width(), rc.Height());
  Invalidate(FALSE);
}


void CViewStrategy::OnSize(UINT nType, int cx, int cy) {
  CViewBase::OnSize(nType, cx, cy);
  Layout(cx, cy);
}

// Places the tiles from left to right and wraps at the window's width, then sets the scroll bar to
// match. r is the right edge of the current tile: with tiles 200 wide and cx at 500, the third
// would end at 600 and starts the next row. A tile ending exactly at cx wraps as well. The first
// tile stays in the first row however narrow the window is.
void CViewStrategy::Layout(int cx, int cy) {
  int r = 0, t = 0, rows = 1;
  BOOL moved = FALSE;
  for (size_t i = 0; i < m_panes.size(); ++i) {
    r += kTileWidth;
    if (r >= cx && i > 0) {
      ++rows;
      t += kTileHeight;
      r = kTileWidth;
    } else if (r >= cx) {
      r = kTileWidth;
    }
    // The |= evaluates MoveTo for each tile even after one has moved. A short-circuiting || would
    // leave the later tiles without their rectangles.
    moved |= m_panes[i]->MoveTo(CRect(r - kTileWidth, t, r, t + kTileHeight), m_scrollY);
  }
  m_nRows = rows;
  m_viewHeight = cy;
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  si.nMin = 0;
  // nMax is inclusive, and Windows lets the position go up to nMax - nPage + 1. Three rows of 150
  // in a window of 300 give 449 and a last position of 150, the same as maxPos.
  si.nMax = rows * kTileHeight - 1;
  si.nPage = static_cast<UINT>(std::max(cy, 1));
  const int maxPos = std::max(0, rows * kTileHeight - cy);
  // A taller window or fewer rows can leave the old position beyond the end. It is pulled back,
  // and the buttons are placed again because the loop above used the old position.
  if (m_scrollY > maxPos) {
    m_scrollY = maxPos;
    moved = TRUE;
    for (size_t i = 0; i < m_panes.size(); ++i) m_panes[i]->MoveTo(m_panes[i]->m_rcTile, m_scrollY);
  }
  si.nPos = m_scrollY;
  if (GetSafeHwnd()) SetScrollInfo(SB_VERT, &si, TRUE);
  if (moved && GetSafeHwnd()) Invalidate(FALSE);
}

// The line, page, thumb and wheel scrolling all pass through here. The position is clamped with
// the row count and height of the last Layout, the buttons are moved along, and the tiles follow
// at the next paint through m_scrollY. With 450 of content in a window of 300, a request for 500
// ends at 150.
void CViewStrategy::ScrollTo(int y) {
  const int maxPos = std::max(0, m_nRows * kTileHeight - m_viewHeight);
  y = std::clamp(y, 0, maxPos);
  if (y == m_scrollY) return;
  m_scrollY = y;
  for (auto& p : m_panes) p->MoveTo(p->m_rcTile, m_scrollY);
  SetScrollPos(SB_VERT, m_scrollY, TRUE);
  Invalidate(FALSE);
}

// The keys that PreTranslateMessage translates arrive here too, with position 0; that does no harm
// because pos is read for the thumb codes alone.
void CViewStrategy::OnVScroll(UINT code, UINT pos, CScrollBar*) {
  switch (code) {
    case SB_LINEUP: ScrollTo(m_scrollY - 40); break;
    case SB_LINEDOWN: ScrollTo(m_scrollY + 40); break;
    case SB_PAGEUP: ScrollTo(m_scrollY - m_viewHeight); break;
    case SB_PAGEDOWN: ScrollTo(m_scrollY + m_viewHeight); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: ScrollTo(static_cast<int>(pos)); break;
    default: break;
  }
}

BOOL CViewStrategy::OnMouseWheel(UINT, short delta, CPoint) {
  // One notch is a delta of 120 and scrolls 80 pixels. Turning away from the user is positive, so
  // 120 moves the content 80 back and -240 moves it 160 on.
  ScrollTo(m_scrollY - delta / WHEEL_DELTA * 80);
  return TRUE;
}

// The button windows go while the objects wrapping them still exist, and after that the panes are
// freed. The base class comes last because the view's own window must still be there for the
// children.
void CViewStrategy::OnDestroy() {
  for (auto& p : m_panes) {
    if (p->m_btBest.GetSafeHwnd()) p->m_btBest.DestroyWindow();
    if (p->m_btLook.GetSafeHwnd()) p->m_btLook.DestroyWindow();
  }
  m_panes.clear();
  if (m_pIcons != nullptr) m_pIcons->InternalRelease();
  m_pIcons = nullptr;
  CViewBase::OnDestroy();
}

void CViewStrategy::PaintBackground(CDC* pDC, const CRect& rc) {
  pDC->FillSolidRect(rc, GetXtremeColor(5));
  for (const auto& p : m_panes) p->Draw(pDC, m_pIcons, 0, -m_scrollY);
}

// Asks the tile's rule for its best pack in month 0 and prices the legs from the present quotes.
// The pack is a copy, so the premiums do not get into the rule's own. A missing tile, a missing
// rule or a failed build gives a pack without legs, and callers test for that.
StrategyPack CViewStrategy::BestPackOf(int tile) {
  CStrategyPane* pane = GetPane(tile);
  if (!pane || !pane->m_pRule) return {};
  const RuleMarket& market = m_quotes.Market(0);
  if (!pane->m_pRule->BuildBestPack(market, 0)) return {};
  StrategyPack pack = pane->m_pRule->BestPack();
  for (StrategyLeg& l : pack.legs) l.premium = m_quotes.LegPrice(l);
  return pack;
}

namespace {
// The look-up dialog: the tile rule's candidates of a month and gap with their figures; the
// rows taken go back to the caller.
class CStrategyLookDlg : public CXTResizeDialog {
 public:
  enum : UINT { kIdList = 1202, kIdMonth = 671, kIdGap = 670, kIdOK = 741, kIdCalc = 740, kIdEdit = 1121, kIdSpin = 1222, kIdAuto = 731 };
  CStrategyLookDlg(CWnd* parent, CStrategyPane* pane, StrategyQuotes* quotes)
      : CXTResizeDialog(kTemplate, parent), m_pane(pane), m_quotes(quotes) {
    // The template has to be registered before DoModal creates the window from its number.
    RegisterTemplate();
  }
  // Copies of the selected rows' packs, filled when the OK button is pressed and moved out by the
  // caller after DoModal.
  std::vector<StrategyPack> m_taken;

 protected:
  static constexpr UINT kTemplate = 413;
  // One column for the legs and one for each of the seven texts from StrategyLookTexts, which go
  // to cell k + 1. The two numbers have to change together.
  static constexpr int kLookColumns = 8;
  static constexpr UINT kIdsFirstHead = 38070, kIdsPickOne = 37359, kIdsNoRatio = 37351, kIdsParamRange = 39000;
  static constexpr double kParamLow = 0, kParamHigh = 20;
  static constexpr UINT kIdsNearMonth = 37492, kIdsNextMonth = 37493;
  static void RegisterTemplate() {
    static bool done = false;
    if (done) return;
    done = true;
    // One row of choices and buttons over the list; the list takes what the dialog grows by,
    // the buttons keep to the right edge.
    DialogTemplate t(0, 0, 480, 230, Text("策略查詢"), WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME);
    t.Font(9, "MS Shell Dlg")
        .LText(-1, Text("月份"), 7, 9, 20, 10)
        .ComboBox(kIdMonth, 28, 7, 50, 100, CBS_DROPDOWNLIST | WS_TABSTOP)
        .LText(650, Text("履約價差"), 84, 9, 34, 10)
        .ComboBox(kIdGap, 120, 7, 44, 100, CBS_DROPDOWNLIST | WS_TABSTOP)
        .LText(-1, Text("參數"), 172, 9, 20, 10)
        .EditText(kIdEdit, 194, 7, 34, 12, ES_AUTOHSCROLL | WS_TABSTOP)
        .Control("msctls_updown32", kIdSpin, "", UDS_ALIGNRIGHT | UDS_ARROWKEYS | WS_VISIBLE, 228, 7, 10, 12)
        .CheckBox(kIdAuto, Text("自動"), 244, 9, 28, 10)
        .PushButton(kIdCalc, Text("計算"), 309, 6, 50, 14)
        .PushButton(kIdOK, Text("確定"), 366, 6, 50, 14)
        .PushButton(IDCANCEL, Text("取消"), 423, 6, 50, 14)
        .Control("SysListView32", kIdList, "", LVS_REPORT | LVS_SHOWSELALWAYS | WS_VISIBLE | WS_BORDER | WS_TABSTOP | WS_VSCROLL, 7, 24,
                 466, 199);
    DialogRegisterTemplate(nullptr, MAKEINTRESOURCEA(kTemplate), t);
  }
  // The order matters: Fill reads the month, the gap and the parameter, so these controls are
  // subclassed and set before it runs. FALSE is returned at the end because the focus was set
  // here, and TRUE would let Windows move it to the first control.
  BOOL OnInitDialog() override {
    CXTResizeDialog::OnInitDialog();
    SetResize(kIdList, CXTResizeRect(0, 0, 1, 1));
    for (int id : {static_cast<int>(kIdCalc), static_cast<int>(kIdOK), static_cast<int>(kIdAuto), IDCANCEL}) SetResize(id, CXTResizeRect(1, 0, 1, 0));
    // Returns at once, since everything below uses the rule. A dialog ended during its
    // initialisation closes without being shown.
    if (!m_pane || !m_pane->m_pRule) {
      EndDialog(IDCANCEL);
      return TRUE;
    }
    SetWindowText(Text("策略查詢 ") + m_pane->m_strName);
    m_month.SubclassDlgItem(kIdMonth, this);
    m_gap.SubclassDlgItem(kIdGap, this);
    m_list.SubclassDlgItem(kIdList, this);
    m_list.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_FLATSB | LVS_EX_INFOTIP);
    // The legs, then the statistics: net premium, expected profit, probability of a profit, the
    // largest profit and loss, their ratio, the break-evens (strings 38070 onwards).
    const int widths[] = {200, 64, 64, 64, 64, 64, 64, 110};
    for (int i = 0; i < kLookColumns; ++i) {
      CString head;
      head.LoadString(kIdsFirstHead + static_cast<UINT>(i));
      m_list.InsertColumn(i, head, i ? LVCFMT_RIGHT : LVCFMT_LEFT, widths[i]);
    }
    // Both months always: a rule that cannot build the next month from the months listed closes
    // the dialog rather than show an empty list.
    for (UINT ids : {kIdsNearMonth, kIdsNextMonth}) {
      CString month;
      month.LoadString(ids);
      m_month.AddString(month);
    }
    // Selecting by code sends no CBN_SELCHANGE, so Fill does not run before the remaining controls
    // are ready.
    m_month.SetCurSel(0);
    const bool gap = m_pane->m_pRule->UsesStrikeGap();
    // The gap is stored as the item's data at the index AddString returned, so Fill reads a number
    // and need not parse the text.
    for (int g : {100, 200, 300, 400, 500}) m_gap.SetItemData(m_gap.AddString(Text(std::to_string(g))), (DWORD_PTR)g);
    m_gap.SetCurSel(0);
    m_gap.EnableWindow(gap);
    if (CWnd* label = GetDlgItem(650)) label->EnableWindow(gap);
    // The calculation parameter: 0.5 to 20 in halves, 2 at first; the automatic recalculation on
    // quotes stays off and out of sight.
    m_edit.SubclassDlgItem(kIdEdit, this);
    m_spin.SubclassDlgItem(kIdSpin, this);
    // The buddy is set before the value, so that the starting value also appears in the edit.
    m_spin.SetBuddy(&m_edit);
    m_spin.SetRangeAndDelta(0.5, 20, 0.5);
    m_spin.SetValue(2.0, TRUE);
    if (CWnd* check = GetDlgItem(kIdAuto)) {
      check->SendMessage(BM_SETCHECK, m_bAuto ? BST_CHECKED : BST_UNCHECKED);
      check->EnableWindow(FALSE);
      check->ShowWindow(SW_HIDE);
    }
    // The starting text is the first one CheckDecimals can go back to.
    m_edit.GetWindowText(m_strEdit);
    if (!Fill()) {
      EndDialog(IDCANCEL);
      return TRUE;
    }
    // Once filled, every column is as wide as its widest text: the legs read whole.
    CViewTitleListView::AutoSizeListColumnsToText(&m_list);
    // The trade library's notices of a new option or futures list refill the rows.
    if (CStockMgr2* mgr = StockMgr()) mgr->AddNotifyWnd(m_hWnd);
    // The keys go to the list, on its best row.
    m_list.SetFocus();
    return FALSE;
  }
  static constexpr UINT kMsgQuote = 0x464, kMsgTrade = 0x537;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_DESTROY) {
      // Signs off while the window handle is still valid; the dialog object lives on the caller's
      // stack and is gone soon afterwards.
      if (CStockMgr2* mgr = StockMgr()) mgr->RemoveNotifyWnd(m_hWnd);
    } else if (message == kMsgTrade) {
      // -6 is the list notice: 5 the options' list, 10 the futures', which matters only once a
      // row had a futures leg.
      if (static_cast<int>(wParam) == -6 && (lParam == 5 || (lParam == 10 && m_bFutures)) && !Fill()) EndDialog(IDCANCEL);
      return 1;
    } else if (message == kMsgQuote) {
      const char* symbol = reinterpret_cast<const char*>(lParam);
      if (m_bAuto && !m_packs.empty() && wParam >= 4 && wParam <= 6 && symbol != nullptr && *symbol != 0)
        for (size_t i = 0; i < m_packs.size(); ++i)
          for (const StrategyLeg& l : m_packs[i].legs)
            if (l.id == symbol) {
              // A row is calculated once even when two of its legs have this symbol: the break
              // leaves the loop over the legs, and the search goes on with the next row.
              CalcRow(i, Band());
              break;
            }
      return 1;
    }
    return CXTResizeDialog::WindowProc(message, wParam, lParam);
  }
  // The parameter as the spin holds it: its buddy's text when that is a number.
  double ParamValue() {
    if (!m_spin.GetSafeHwnd()) return 2.0;
    CString text;
    m_edit.GetWindowText(text);
    char* end = nullptr;
    // When strtod reads no number, end stays at the start of the text and the spin's own value
    // counts. "2.5" gives 2.5, and an empty edit gives what the spin holds.
    const double v = std::strtod(text.GetString(), &end);
    return end != text.GetString() ? v : m_spin.GetValue();
  }
  // The parameter a calculation takes: the spin's when it lies in (0, 20], else the last accepted.
  double Band() {
    const double v = ParamValue();
    return v > kParamLow && v <= kParamHigh ? v : s_lastParam;
  }
  void SetSpinValue(double v) {
    if (m_spin.GetSafeHwnd()) m_spin.SetValue(v, TRUE);
    if (m_edit.GetSafeHwnd()) {
      m_edit.SetSel(0, -1);
      m_edit.SendMessage(EM_SCROLLCARET);
    }
  }
  // Every row's figures again from the present quotes; a parameter outside (0, 20] is refused
  // with a message from the calculate button and silently replaced by the last one otherwise.
  void Recalculate(bool error) {
    double v = ParamValue();
    // The negated comparison also refuses NaN, which strtod can return for a typed "nan".
    if (!(v > kParamLow) || v > kParamHigh) {
      SetSpinValue(s_lastParam);
      if (error) {
        CString format, text;
        format.LoadString(kIdsParamRange);
        text.Format(format, static_cast<int>(kParamLow), static_cast<int>(kParamHigh));
        if (ICommonHost* host = GetCommonHost()) host->AppMessageBoxText(this, text, MB_OK);
        // After the message nothing is calculated: the rows keep their figures and the edit shows
        // the last accepted parameter again.
        return;
      }
      v = s_lastParam;
    }
    for (size_t i = 0; i < m_packs.size(); ++i) CalcRow(i, v);
    // Stored after the range test, so s_lastParam always lies in the accepted range, beginning
    // with 2.0.
    s_lastParam = v;
  }
  // One row's figures: its legs priced again, the statistics written into its cells.
  void CalcRow(size_t i, double band) {
    if (i >= m_packs.size()) return;
    StrategyPack& p = m_packs[i];
    // The new premiums are written into the pack itself, so a row taken later carries the prices
    // its figures were calculated from.
    for (StrategyLeg& l : p.legs) l.premium = m_quotes->LegPrice(l);
    // Market comes first because Sigma below reads the price it stores. The row keeps its place
    // even when the list is sorted by a figure that changes here.
    const RuleMarket& market = m_quotes->Market(m_month.GetSafeHwnd() ? std::max(0, m_month.GetCurSel()) : 0);
    CString noRatio;
    noRatio.LoadString(kIdsNoRatio);
    const std::array<std::string, 7> cells =
        StrategyLookTexts(CalcStrategyStats(p, market.price, m_quotes->Sigma(std::max(0, m_month.GetCurSel())), Today(), band),
                          AcpToUtf8(noRatio.GetString()));
    for (size_t k = 0; k < cells.size(); ++k) {
      // Cell 0 holds the legs' text and does not change. The row index is the same in m_packs,
      // m_rows and the list, which Sort maintains.
      m_rows[i][k + 1] = Text(cells[k]);
      if (m_list.GetSafeHwnd() && static_cast<int>(i) < m_list.GetItemCount())
        m_list.SetItemText(static_cast<int>(i), static_cast<int>(k + 1), m_rows[i][k + 1]);
    }
  }
  // At most one decimal: a text with two or more after its last point goes back to the last
  // accepted one, the caret at its end.
  void CheckDecimals() {
    CString text;
    m_edit.GetWindowText(text);
    const std::string t = text.GetString();
    const size_t dot = t.rfind('.');
    // "2." and "2.5" pass with 0 and 1 digits after the point; "2.55" has 4 - 1 - 1 = 2 and is put
    // back.
    if (dot == std::string::npos || t.size() - dot - 1 <= 1) return;
    // This runs on EN_UPDATE, ahead of the EN_CHANGE that stores m_strEdit, so m_strEdit still
    // holds the text from before the keystroke. Setting it sends EN_UPDATE once more, and that
    // call ends at the test above.
    m_edit.SetWindowText(m_strEdit);
    const int end = m_strEdit.GetLength();
    m_edit.SetSel(end, end);
  }
  // Builds the rows anew for the chosen month and gap: packs from the rule, premiums and figures
  // from the quotes, then the watched legs and the list. False means that the rule could not build
  // its packs, and the callers close the dialog on it.
  bool Fill() {
    m_list.DeleteAllItems();
    m_packs.clear();
    m_rows.clear();
    // With no selection GetCurSel gives -1, which becomes the near month.
    const int month = std::max(0, m_month.GetCurSel());
    // A rule that does not use the strike gap gets 0, whatever the disabled box shows.
    const double gap = m_pane->m_pRule->UsesStrikeGap() && m_gap.GetCurSel() >= 0 ? (double)m_gap.GetItemData(m_gap.GetCurSel()) : 0;
    const RuleMarket& market = m_quotes->Market(month);
    if (!m_pane->m_pRule->BuildPacks(market, gap, &m_packs, month)) return false;
    const double sigma = m_quotes->Sigma(month), band = Band();
    int best = 0;
    std::vector<std::string> ids;
    for (size_t i = 0; i < m_packs.size(); ++i) {
      StrategyPack& p = m_packs[i];
      std::string text;
      for (StrategyLeg& l : p.legs) {
        l.premium = m_quotes->LegPrice(l);
        text += (text.empty() ? "" : "／") + LegText(l);
        if (l.kind == LegKind::kFutures) m_bFutures = true;  // never cleared
        ids.push_back(l.id);
      }
      CString noRatio;
      noRatio.LoadString(kIdsNoRatio);
      const std::array<std::string, 7> cells =
          StrategyLookTexts(CalcStrategyStats(p, market.price, sigma, Today(), band), AcpToUtf8(noRatio.GetString()));
      std::array<CString, kLookColumns> row;
      row[0] = Text(text);
      for (size_t k = 0; k < cells.size(); ++k) row[k + 1] = Text(cells[k]);
      m_rows.push_back(row);
    }
    // The rows' contracts take the place of the legs watched before; the underlying and the
    // futures are added by Watch itself.
    m_quotes->Watch(ids);
    // Sort is also what fills the list control, and it keeps the column and direction chosen
    // before the refill.
    Sort(m_sortColumn, m_ascending);
    // Looked for after the sort, because sorting moves the packs and an index found earlier would
    // point to another row. Without a pack marked best the first row is selected.
    for (size_t i = 0; i < m_packs.size(); ++i)
      if (m_packs[i].best) best = static_cast<int>(i);
    if (!m_packs.empty()) {
      m_list.SetItemState(best, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
      m_list.EnsureVisible(best, FALSE);
    }
    return true;
  }
  // The rows in the order of a column: the legs by the first leg's strike, the figures by their
  // value (a text that is no number first); the list is filled again in that order.
  void Sort(int column, bool ascending) {
    m_sortColumn = std::clamp(column, 0, kLookColumns - 1);
    m_ascending = ascending;
    // Indices are sorted first and the packs and texts are then moved in the same order, so that
    // row i stays the same combination in both vectors and in the list.
    std::vector<size_t> order(m_packs.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    auto key = [&](size_t i) {
      // Strikes are compared by their whole part, so rows that differ just in the fraction count
      // as equal and keep their order.
      if (m_sortColumn == 0) return m_packs[i].legs.empty() ? 0.0 : std::trunc(m_packs[i].legs.front().strike);
      const char* s = m_rows[i][static_cast<size_t>(m_sortColumn)].GetString();
      char* end = nullptr;
      const double v = std::strtod(s, &end);
      // The lowest possible value puts a text without a number first in ascending order and last
      // in descending order.
      return end == s ? -HUGE_VAL : v;
    };
    // Descending swaps the operands instead of reversing the result, so equal rows keep their
    // present order in both directions.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return ascending ? key(a) < key(b) : key(b) < key(a); });
    std::vector<StrategyPack> packs;
    std::vector<std::array<CString, kLookColumns>> rows;
    for (size_t i : order) {
      packs.push_back(std::move(m_packs[i]));
      rows.push_back(std::move(m_rows[i]));
    }
    m_packs = std::move(packs);
    m_rows = std::move(rows);
    m_list.DeleteAllItems();
    for (size_t i = 0; i < m_rows.size(); ++i) {
      const int row = m_list.InsertItem(static_cast<int>(i), m_rows[i][0]);
      for (int k = 1; k < kLookColumns; ++k) m_list.SetItemText(row, k, m_rows[i][static_cast<size_t>(k)]);
    }
  }
  // A header click: the sorted column again turns the order over, but a figure's column clicked
  // a third time goes back to the legs' order; another column sorts in the present direction.
  void OnColumnClick(int column) {
    // From the legs' order, a first click on column 3 sorts by it, a second makes clicks 1 and
    // turns the order over, and a third makes it 2 and returns to the legs in ascending order. A
    // click on another column starts the count again.
    static int clicks = 0;
    if (column == m_sortColumn) {
      if (column == 0) {
        clicks = 0;
        Sort(0, !m_ascending);
      } else if (++clicks > 1) {
        clicks = 0;
        Sort(0, true);
      } else {
        Sort(column, !m_ascending);
      }
    } else {
      clicks = 0;
      Sort(column, m_ascending);
    }
  }
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    if (hdr != nullptr && hdr->idFrom == kIdList && hdr->code == LVN_COLUMNCLICK) {
      OnColumnClick(reinterpret_cast<const NMLISTVIEW*>(lParam)->iSubItem);
      *pResult = 0;
      return TRUE;
    }
    if (hdr != nullptr && hdr->idFrom == kIdList && hdr->code == NM_CUSTOMDRAW) {
      // The rule's best combination in red on yellow.
      auto* cd = reinterpret_cast<NMLVCUSTOMDRAW*>(lParam);
      *pResult = CDRF_DODEFAULT;
      // Windows sends the stage for single items when the first stage asks for it, so without
      // CDRF_NOTIFYITEMDRAW the branch that sets the colours would never be reached.
      if (cd->nmcd.dwDrawStage == CDDS_PREPAINT) {
        *pResult = CDRF_NOTIFYITEMDRAW;
      } else if (cd->nmcd.dwDrawStage == CDDS_ITEMPREPAINT && cd->nmcd.dwItemSpec < m_packs.size() &&
                 m_packs[cd->nmcd.dwItemSpec].best) {
        cd->clrText = kBestText;
        cd->clrTextBk = kBestBack;
      }
      return TRUE;
    }
    return CXTResizeDialog::OnNotify(wParam, lParam, pResult);
  }

 public:
  static constexpr COLORREF kBestText = RGB(255, 0, 0), kBestBack = RGB(255, 225, 96);

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    const UINT id = LOWORD(wParam), code = HIWORD(wParam);
    if ((id == kIdMonth || id == kIdGap) && code == CBN_SELCHANGE) {
      // A changed month or gap needs new packs from the rule, not just new figures, hence the full
      // refill.
      if (!Fill()) EndDialog(IDCANCEL);
      return TRUE;
    }
    if (id == kIdCalc && code == BN_CLICKED) {
      Recalculate(true);
      return TRUE;
    }
    if (id == kIdAuto && code == BN_CLICKED) {
      m_bAuto = !m_bAuto;
      return TRUE;
    }
    if (id == kIdEdit && code == EN_CHANGE) {
      m_edit.GetWindowText(m_strEdit);
      return TRUE;
    }
    if (id == kIdEdit && code == EN_UPDATE) {
      CheckDecimals();
      return TRUE;
    }
    if (id == kIdOK && code == BN_CLICKED) {
      m_taken.clear();
      // Starts at -1 to include the first row and goes from one selected row to the next, so
      // several combinations can be taken at once. List rows and m_packs share their index after
      // any sort.
      for (int i = m_list.GetNextItem(-1, LVNI_SELECTED); i >= 0; i = m_list.GetNextItem(i, LVNI_SELECTED))
        if (i < static_cast<int>(m_packs.size())) m_taken.push_back(m_packs[(size_t)i]);
      if (m_taken.empty()) {
        if (ICommonHost* host = GetCommonHost()) host->AppMessageBoxId(this, kIdsPickOne, MB_OK);
        // With nothing selected the message is shown and the dialog stays open.
        return TRUE;
      }
      EndDialog(IDOK);
      return TRUE;
    }
    return CXTResizeDialog::OnCommand(wParam, lParam);
  }

 private:
  // Neither pointer is owned: the pane and the quotes belong to the view and have to outlive the
  // modal dialog.
  CStrategyPane* m_pane;
  StrategyQuotes* m_quotes;
  CComboBox m_month, m_gap;
  CListCtrl m_list;
  CEdit m_edit;
  CNumSpinCtrl m_spin;
  CString m_strEdit;  // the last text the parameter's edit accepted
  bool m_bAuto = false;
  bool m_bFutures = false;  // a row has had a futures leg
  // The last parameter a recalculation took, shared by every look-up.
  static inline double s_lastParam = 2.0;
  // Runs parallel to m_rows and the list's rows: any change of order or length has to be made to
  // all three.
  std::vector<StrategyPack> m_packs;
  std::vector<std::array<CString, kLookColumns>> m_rows;  // the texts of the rows, in row order
  int m_sortColumn = 0;
  bool m_ascending = true;
};
}  // namespace

// Reverses the numbering from DoPropExchange: kFirstButton + 5 is 5 / 2 = tile 2, and the odd
// remainder means the look-up. An even one takes the best pack without a dialog and returns FALSE
// when the rule yields none.
BOOL CViewStrategy::RunTileButton(UINT id) {
  const int index = static_cast<int>(id - kFirstButton) / 2;
  CStrategyPane* pane = GetPane(index);
  if (!pane) return FALSE;
  std::vector<StrategyPack> packs;
  if ((id - kFirstButton) % 2 == 0) {
    StrategyPack best = BestPackOf(index);
    if (best.legs.empty()) return FALSE;
    packs.push_back(std::move(best));
  } else {
    // The guard lives to the end of this branch and so covers the whole DoModal call.
    CModalDialogGuard guard;
    if (!guard.CanShowDialog(this)) return FALSE;
    CStrategyLookDlg dlg(this, pane, &m_quotes);
    if (dlg.DoModal() != IDOK) return FALSE;
    packs = std::move(dlg.m_taken);
  }
  return HandPacks(std::move(packs));
}

// The same dialog for a caller that wants the packs itself: nothing goes to the order view. The
// caller's vector is left as it was unless the dialog ends with IDOK.
BOOL CViewStrategy::LookUp(int tile, CWnd* owner, std::vector<StrategyPack>* taken) {
  CStrategyPane* pane = GetPane(tile);
  if (!pane || !taken) return FALSE;
  CModalDialogGuard guard;
  if (!guard.CanShowDialog(owner)) return FALSE;
  CStrategyLookDlg dlg(owner, pane, &m_quotes);
  if (dlg.DoModal() != IDOK) return FALSE;
  *taken = std::move(dlg.m_taken);
  // An IDOK without any row taken is still reported as FALSE.
  return !taken->empty();
}

// Finds the tab that shall receive the packs and posts them to the main frame. TRUE means that the
// message was queued, not that the frame has dealt with it yet.
BOOL CViewStrategy::HandPacks(std::vector<StrategyPack> packs) {
  auto* desk = dynamic_cast<CLombView*>(GetOwnerWnd());
  if (!desk || packs.empty()) return FALSE;
  // The group's order view: its "OrderView" place, else the tab of the strategy-order view.
  const POINT place = desk->m_ptViewLocations[0];
  // The place counts when its x is this group's id or that id plus 500; for group 3 that is 3 or
  // 503. Otherwise -1 starts the search below.
  int tab = place.x == desk->GetGroupId() || place.x == desk->GetGroupId() + 500 ? place.y : -1;
  // Ends as soon as tab is a valid index, so a valid stored place skips the search altogether, and
  // one beyond the last tab is searched for anew.
  for (int i = 0; i < desk->GetTabCount() && (tab < 0 || tab >= desk->GetTabCount()); ++i) {
    CViewBase* v = desk->GetTabView(i);
    // A tab without a view object is accepted as well, unless it is the selected one.
    if ((v && v->IsKindOf(RUNTIME_CLASS(CViewStrategyDeal))) || (!v && i != desk->GetSelectedTab())) tab = i;
  }
  if (tab < 0 || tab >= desk->GetTabCount()) return FALSE;
  // The main frame shows the order view's tab and hands it the packs.
  CFrameWnd* frame = GetPaintHost() ? GetPaintHost()->FindOwnerFrame(this) : nullptr;
  if (!frame || !frame->GetSafeHwnd()) return FALSE;
  // The message is handled after this function has returned, so the packs travel in an object on
  // the heap. The unique_ptr frees it when posting fails; once posted it is released, and the
  // receiver has to delete it.
  auto handover = std::make_unique<CStrategyPacksHandover>(std::move(packs));
  if (!::PostMessageA(frame->GetSafeHwnd(), kMsgHandOver, MAKEWPARAM(desk->GetGroupId() % 500, tab),
                      reinterpret_cast<LPARAM>(handover.get())))
    return FALSE;
  handover.release();  // the frame's now
  return TRUE;
}

// ---- Statistics -----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CStrategyStatDlg, CXTResizeDialog)
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_EN_CHANGE(CStrategyStatDlg::kIdParam, OnParamChange)
  ON_BN_CLICKED(CStrategyStatDlg::kIdCalc, OnCalc)
  ON_NOTIFY(LVN_ITEMCHANGING, CStrategyStatDlg::kIdList, OnItemChanging)
  ON_NOTIFY(UDN_DELTAPOS, CStrategyStatDlg::kIdSpin, OnSpinDelta)
END_MESSAGE_MAP()

namespace {
// The panel's form: a borderless child, its controls made when it starts.
void RegisterStatTemplate() {
  static bool done = false;
  if (done) return;
  done = true;
  DialogTemplate t(0, 0, 200, 80, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | DS_CONTROL);
  DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(CStrategyStatDlg::kTemplate), t);
}
}  // namespace

CStrategyStatDlg::CStrategyStatDlg() : CXTResizeDialog(kTemplate, nullptr, xtResizeNoSizeIcon | xtResizeNoMinsize) {}

// Create runs OnInitDialog, which inserts the rows, so their height can be measured afterwards.
// OnSize is then called by hand, because the sizes set until then used the old list height.
BOOL CStrategyStatDlg::CreatePanel(CWnd* parent, UINT id) {
  RegisterStatTemplate();
  if (!Create(kTemplate, parent)) return FALSE;
  SetDlgCtrlID(static_cast<int>(id));
  ShowWindow(SW_SHOW);
  // As high as its header and its ten rows, inside its border (the header has its height once
  // the panel shows).
  CRect last;
  // The bottom of the last row includes the header above it. A bottom of 190 with borders of 1
  // gives 190 + 2 + 2 = 194.
  if (m_list.GetItemRect(kFigureRows - 1, &last, LVIR_BOUNDS) && last.bottom > 0)
    m_nListHeight = last.bottom + 2 * ::GetSystemMetrics(SM_CYBORDER) + 2;
  CRect client;
  GetClientRect(&client);
  OnSize(SIZE_RESTORED, client.Width(), client.Height());
  return TRUE;
}

BOOL CStrategyStatDlg::OnInitDialog() {
  CXTResizeDialog::OnInitDialog();
  // Docked in its pane: the pane's edges size it, so it has no sizing frame of its own.
  ModifyStyle(WS_THICKFRAME, 0, SWP_FRAMECHANGED);
  CFont* font = CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT));
  m_stParam.Create(Text("標準差倍數"), WS_CHILD | WS_VISIBLE, CRect(4, 6, 80, 22), this, 0xFFFF);
  m_edParam.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, CRect(82, 3, 118, 23), this, kIdParam);
  m_edParam.SetAllowNegative(FALSE);
  // One decimal at most, the same limit that TakeParameterText applies to the text.
  m_edParam.SetDecimals(1);
  m_spin.Create(WS_CHILD | WS_VISIBLE | UDS_ARROWKEYS, CRect(118, 3, 132, 23), this, kIdSpin);
  m_spin.SetBuddy(&m_edParam);
  m_spin.SetRangeAndDelta(0.5, 20, 0.5);
  m_btCalc.Create(Text("計算"), WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(kCalcLeft, 2, kCalcLeft + kCalcWidth, 24), this, kIdCalc);
  m_list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_NOSORTHEADER, CRect(0, 28, 10, 100), this, kIdList);
  for (CWnd* w : {static_cast<CWnd*>(&m_stParam), static_cast<CWnd*>(&m_edParam), static_cast<CWnd*>(&m_btCalc),
                  static_cast<CWnd*>(&m_list)})
    w->SetFont(font);
  m_list.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP);
  const char* heads[] = {"項目", "數值", "項目", "數值"};
  for (int i = 0; i < 4; ++i) m_list.InsertColumn(i, Text(heads[i]), i % 2 ? LVCFMT_RIGHT : LVCFMT_LEFT, 80);
  // Ten figure rows labelled by their strings; the greeks beside the first five, the delta ratio
  // on the seventh.
  for (int row = 0; row < kFigureRows; ++row) {
    CString label;
    label.LoadString(kIdsFirstFigure + static_cast<UINT>(row));
    m_list.InsertItem(row, label);
    // The same condition as in Show: rows 5, 7, 8 and 9 have nothing in the right-hand pair of
    // columns. A change to one has to be made to the other.
    if (row < 5 || row == 6) {
      label.LoadString(row < 5 ? kIdsFirstGreek + static_cast<UINT>(row) : kIdsDeltaRatio);
      m_list.SetItemText(row, 2, label);
    }
  }
  // Writing the first value raises EN_CHANGE. The flag keeps OnParamChange out until m_lastText
  // holds a text it could go back to.
  m_setting = true;
  m_spin.SetValue(2, TRUE);
  m_edParam.GetWindowText(m_lastText);
  m_setting = false;
  // The list keeps its top-left corner and stretches with the width only; the button's place
  // follows the right edge in OnSize (never over the parameter it works on).
  SetResize(kIdList, CXTResizeRect(0, 0, 1, 0));
  return FALSE;  // the focus stays where the view has it
}

// Before the controls exist this is 2, the value the spin starts with.
double CStrategyStatDlg::GetParameter() const { return m_spin.GetSafeHwnd() ? m_spin.GetValue() : 2; }

void CStrategyStatDlg::SetParameter(double value) {
  if (!m_spin.GetSafeHwnd()) return;
  m_spin.SetValue(value, TRUE);
  m_edParam.SetSel(0, -1);
  m_edParam.SendMessage(EM_SCROLLCARET);
}

// The result of 1 tells the up-down control not to apply its own change, which would otherwise
// come on top of the step made here.
void CStrategyStatDlg::OnSpinDelta(NMHDR* hdr, LRESULT* result) {
  // The spin steps its own value (by 0.5) and writes it into the edit, whose check follows.
  m_spin.Step(reinterpret_cast<const NMUPDOWN*>(hdr)->iDelta);
  *result = 1;
}

BOOL CStrategyStatDlg::OnEraseBkgnd(CDC* dc) {
  CRect rc;
  GetClientRect(&rc);
  dc->FillSolidRect(&rc, ::GetSysColor(COLOR_BTNFACE));
  return TRUE;
}

void CStrategyStatDlg::OnSize(UINT nType, int cx, int cy) {
  // WM_SIZE already arrives while the window is being created, before OnInitDialog has made the
  // list.
  if (!m_list.GetSafeHwnd()) return;
  // Redrawing is off while the list is moved and its four columns change, so the steps in between
  // are not seen. Switching it on again does not repaint by itself, hence the Invalidate and
  // UpdateWindow at the end.
  m_list.SetRedraw(FALSE);
  CXTResizeDialog::OnSize(nType, cx, cy);
  // The height is the one measured in CreatePanel and not cy, so a low pane cuts the list off
  // instead of giving it a scroll bar.
  m_list.MoveWindow(0, 28, cx, m_nListHeight);
  // The button keeps its margin to the right edge, never over the parameter it works on.
  if (m_btCalc.GetSafeHwnd()) m_btCalc.MoveWindow(std::max(kCalcLeft, cx - kCalcWidth - kCalcMargin), 2, kCalcWidth, 22);
  // Four equal columns over the list's inside.
  const int w = std::max(10, (cx - 2 * ::GetSystemMetrics(SM_CXBORDER)) / 4);
  for (int i = 0; i < 4; ++i) m_list.SetColumnWidth(i, w);
  m_list.SetRedraw(TRUE);
  m_list.Invalidate();
  m_list.UpdateWindow();
}

// Fills the two value columns beside the labels from OnInitDialog. The greeks go to rows 0 to 4
// and 6, so element 5 has no cell, and the condition also keeps rows 7 to 9 from reading past the
// seven elements.
void CStrategyStatDlg::Show(const std::array<std::string, 10>& figures, const std::array<std::string, 7>& greeks) {
  if (!m_list.GetSafeHwnd()) return;
  for (int row = 0; row < kFigureRows && row < m_list.GetItemCount(); ++row) {
    m_list.SetItemText(row, 1, Text(figures[size_t(row)]));
    if (row < 5 || row == 6) m_list.SetItemText(row, 3, Text(greeks[size_t(row)]));
  }
}

// Returns the text the edit should show: the last accepted one when there are too many decimals,
// else the typed text as ClampParameterText leaves it, which becomes the last accepted one.
CString CStrategyStatDlg::TakeParameterText(const CString& typed) {
  const std::string text = typed.GetString();
  // A second decimal digit is refused: the last accepted text comes back.
  if (!ParameterDecimalsOk(text)) return m_lastText;
  m_lastText = ClampParameterText(text).c_str();
  // The spin keeps the accepted value (its edit already shows it).
  if (m_spin.GetSafeHwnd()) m_spin.SetValue(std::strtod(m_lastText.GetString(), nullptr), FALSE);
  return m_lastText;
}

void CStrategyStatDlg::OnParamChange() {
  // The SetWindowText below raises EN_CHANGE again while the handler is still running; the flag
  // ends that inner call at once.
  if (m_setting) return;
  CString typed;
  m_edParam.GetWindowText(typed);
  const CString kept = TakeParameterText(typed);
  // The edit is rewritten just when the text has changed, since setting it on each keystroke would
  // throw the caret to the end.
  if (kept != typed) {
    m_setting = true;
    m_edParam.SetWindowText(kept);
    m_edParam.SetSel(kept.GetLength(), kept.GetLength());
    m_setting = false;
  }
}

void CStrategyStatDlg::OnCalc() {
  // The panel calculates nothing itself: it asks its host by message, and Show takes the finished
  // texts. The message is posted, so the click returns before any calculation starts, and IsWindow
  // covers a host that has already been destroyed.
  if (m_panel != nullptr && ::IsWindow(m_panel)) ::PostMessage(m_panel, kMsgRecalc, 0x10000, 0);
}
