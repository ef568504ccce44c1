#include "miratholm/panes/modes/CQuickReportPaneWnd.h"

#include <cstdint>
#include <cstring>

#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/LayoutMenus.h"
#include "miratholm/layout/settings/report/CReportModeData.h"
#include "miratholm/layout/settings/sheets/report/CQuickReportModePropertySheet.h"
#include "miratholm/trade/mini/CBrokerWebPageDlg.h"
#include "miratholm/trade/mini/CMiniTradeTabPage.h"
#include "miratholm/trade/orderentry/COpenInterestDlg.h"
#include "miratholm/trade/orderentry/OrderFieldCheck.h"
#include "miratholm/trade/orderentry/CHKHoldingDlg.h"
#include "miratholm/trade/orderentry/CStockHoldingDlg.h"
#include "miratholm/trade/pane/CTradeReportPane.h"
#include "miratholm/trade/reports/QuickReportFollow.h"
#include "miratholm/quote/CStockMgr.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CMenu.h"
#include "platform/win32/codepage.h"

namespace {

constexpr int kColBack = 20, kColText = 21;
constexpr UINT kStrPrinted = 59499, kStrSyncTradeBar = 62985;
constexpr UINT kMenuId = 9652, kCmdPaneZoom = 6206;
// The trade-login notice's record: the service at 0, its state from byte 32.
constexpr size_t kTradeLoginStateAt = 32;
constexpr UINT kReportId = 2, kWebPageId = 3, kMiniTradeId = 4, kPositionsId = 5;
constexpr UINT kMsgTradeBar = 0x537;
constexpr int kTradeBarSymbol = -18, kTradeBarShowOrder = -11;

// The active trade service and whether it is logged in.
BOOL ActiveService(CString* tsid) {
  CDealMgr* deal = DealMgr();
  if (deal == nullptr) return FALSE;
  *tsid = deal->GetActServiceTSID();
  if (tsid->IsEmpty()) return FALSE;
  ITSObject* ts = deal->GetTSObject(*tsid);
  if (ts == nullptr) return FALSE;
  int state = 0;
  // Any state but 0 is a login in place, whichever stage of it the service reports.
  const BOOL ok = ts->GetState(&state) && state != 0;
  ts->Release();
  return ok;
}

}  // namespace

void RegisterQuickReportPaneMode() {
  SetPaneWndClass(CQuickReportPaneWnd::kMode, RUNTIME_CLASS(CQuickReportPaneWnd));
  SetModeDataClass(CQuickReportPaneWnd::kMode, RUNTIME_CLASS(CQuickReportModeData));
}

IMPLEMENT_DYNCREATE(CQuickReportPaneWnd, CModePaneBase)

BEGIN_MESSAGE_MAP(CQuickReportPaneWnd, CModePaneBase)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_TIMER()
  ON_WM_CONTEXTMENU()
  ON_WM_LBUTTONDOWN()
  ON_WM_RBUTTONDOWN()
  ON_COMMAND(kCmdSyncTradeBar, OnSyncTradeBar)
  ON_COMMAND(kCmdPaneZoom, OnPaneZoom)
  ON_MESSAGE(WM_STOCKMGR_SESSION, OnStockMgrNotice)
  ON_MESSAGE(kMsgLinkedSymbol, OnLinkedSymbol)
  ON_MESSAGE(kMsgDealType, OnDealType)
  ON_MESSAGE(kMsgTradeBar, OnTradeBar)
  ON_MESSAGE(WM_PICKER_COLORSET, OnColorSet)
END_MESSAGE_MAP()

CQuickReportPaneWnd::CQuickReportPaneWnd() : CModePaneBase(kMode) {}

CQuickReportPaneWnd::~CQuickReportPaneWnd() = default;

int CQuickReportPaneWnd::MarketOfLayout(int layout) {
  switch (layout) {
    case 9: case 10: case 14: case 17: return 2;
    case 11: case 12: case 15: case 18: return 1;
    default: return 0;
  }
}

int CQuickReportPaneWnd::PositionsKindOfLayout(int layout) {
  return layout == 3 || layout == 13 ? 1 : layout == 4 ? 2 : layout == 5 ? 3 : 0;
}

bool CQuickReportPaneWnd::ShowsReportOfLayout(int layout) {
  return layout != 8 && PositionsKindOfLayout(layout) == 0 && WebPageKindOfLayout(layout) == 0;
}

int CQuickReportPaneWnd::WebPageKindOfLayout(int layout) { return layout == 6 ? 3 : layout == 7 ? 4 : 0; }

bool CQuickReportPaneWnd::IsFillsLayout(int layout) {
  switch (layout) {
    case 1: case 10: case 12: case 16: case 17: case 18: return true;
    default: return false;
  }
}

bool CQuickReportPaneWnd::IsExpandedLayout(int layout) {
  switch (layout) {
    case 2: case 14: case 15: case 16: case 17: case 18: return true;
    default: return false;
  }
}

int CQuickReportPaneWnd::ToggledLayout(int layout) {
  static constexpr int kPairs[][2] = {{0, 2}, {1, 16}, {9, 14}, {10, 17}, {11, 15}, {12, 18}};
  for (const auto& p : kPairs) {
    if (layout == p[0]) return p[1];
    if (layout == p[1]) return p[0];
  }
  return layout;
}

int CQuickReportPaneWnd::LayoutOfMarket(int market, bool fills, bool expanded) {
  static constexpr int kLayouts[3][4] = {{0, 1, 2, 16}, {11, 12, 15, 18}, {9, 10, 14, 17}};
  if (market < 0 || market > 2) return 0;
  return kLayouts[market][(fills ? 1 : 0) + (expanded ? 2 : 0)];
}

void CQuickReportPaneWnd::FollowMarket(int market) {
  CQuickReportModeData* md = GetQuickSettings();
  if (md == nullptr || market < 0 || market > 2) return;
  // The report types that show the grids keep whether they show the fills and the expanded set.
  const int layout = md->GetLayout();
  if (layout != m_nAppliedLayout || MarketOfLayout(layout) == market || WebPageKindOfLayout(layout) != 0 ||
      PositionsKindOfLayout(layout) != 0 || layout == 8)
    return;
  const int next = LayoutOfMarket(market, IsFillsLayout(layout), IsExpandedLayout(layout));
  md->SetLayout(next);
  // The report shows that market already: the new type needs no second set-up.
  m_nAppliedLayout = next;
  MarkModified();
  if (CPaneFrame* frame = GetPaneFrame()) frame->RefreshTabs(this);
}

void CQuickReportPaneWnd::ToggleExpanded() {
  CQuickReportModeData* md = GetQuickSettings();
  if (md == nullptr) return;
  if (ToggledLayout(md->GetLayout()) == md->GetLayout()) {
    // A type without an expanded variant keeps its value: the report is only laid out again.
    if (m_pReport && m_pReport->GetSafeHwnd() && m_pReport->IsWindowVisible()) m_pReport->GetController()->Relayout();
    return;
  }
  md->SetLayout(ToggledLayout(md->GetLayout()));
  MarkModified();
  if (CPaneFrame* frame = GetPaneFrame()) frame->RefreshTabs(this);
  ApplyReportType();
}

BOOL CQuickReportPaneWnd::PreCreateWindow(CREATESTRUCT& cs) {
  cs.style |= WS_CLIPCHILDREN;
  return CModePaneBase::PreCreateWindow(cs);
}

int CQuickReportPaneWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CModePaneBase::OnCreate(cs) == -1) return -1;
  m_pReport = std::make_unique<CTradeReportPane>();
  if (!m_pReport->CreatePane(this, kReportId, &m_reportData)) {
    m_pReport.reset();
    return 0;  // the pane still shows its name
  }
  m_pReport->ShowWindow(SW_SHOW);
  m_pReport->GetController()->SetExpandToggle([this] { ToggleExpanded(); });
  m_pReport->GetController()->SetMarketFollower([this](int market) { FollowMarket(market); });
  m_pReport->GetController()->SetLayoutMarket([this] {
    CQuickReportModeData* md = GetQuickSettings();
    return md != nullptr ? MarketOfLayout(md->GetLayout()) : -1;
  });
  // A cancel or change that went out shows its account's orders on the trade desktop.
  m_pReport->GetController()->SetAfterSentListener([this](const COrder& order) { FollowQuickReportOrder(this, order); });
  FollowService();
  ApplyReportType();
  // The trade login may come and go after the pane opened (the order box logs in): the pane
  // looks once a second, without blocking, and the report follows.
  SetTimer(kTimerService, 1000, nullptr);
  return 0;
}

void CQuickReportPaneWnd::FollowService() {
  if (!m_pReport || !m_pReport->GetSafeHwnd()) return;
  CString tsid;
  const BOOL connected = ActiveService(&tsid);
  if (tsid == m_strTsid && connected == m_bConnected) return;
  m_strTsid = tsid;
  m_bConnected = connected;
  if (!tsid.IsEmpty()) m_pReport->OnServiceChanged(tsid, connected);
  ReloadWebPage();
  // A changed service starts from the report type's market again.
  m_nAppliedLayout = -1;
  ApplyReportType();
}

void CQuickReportPaneWnd::OnTimer(UINT_PTR id) {
  if (id == kTimerService) FollowService();
}

void CQuickReportPaneWnd::OnDestroy() {
  KillTimer(kTimerService);
  if (m_pWeb && m_pWeb->GetSafeHwnd()) m_pWeb->DestroyWindow();
  if (m_pMiniTrade && m_pMiniTrade->GetSafeHwnd()) m_pMiniTrade->DestroyWindow();
  if (m_pPositions && m_pPositions->GetSafeHwnd()) m_pPositions->DestroyWindow();
  if (m_pReport && m_pReport->GetSafeHwnd()) m_pReport->DestroyWindow();
  CModePaneBase::OnDestroy();
}

void CQuickReportPaneWnd::OnSize(UINT type, int cx, int cy) {
  CModePaneBase::OnSize(type, cx, cy);
  if (type != SIZE_MINIMIZED && cx > 0 && cy > 0 && m_pReport && m_pReport->GetSafeHwnd())
    m_pReport->MoveWindow(0, 0, cx, cy, TRUE);
  if (type != SIZE_MINIMIZED && cx > 0 && cy > 0 && m_pWeb && m_pWeb->GetSafeHwnd()) m_pWeb->MoveWindow(0, 0, cx, cy, TRUE);
  if (type != SIZE_MINIMIZED && cx > 0 && cy > 0 && m_pMiniTrade && m_pMiniTrade->GetSafeHwnd())
    m_pMiniTrade->MoveWindow(0, 0, cx, cy, TRUE);
  if (type != SIZE_MINIMIZED && cx > 0 && cy > 0 && m_pPositions && m_pPositions->GetSafeHwnd())
    m_pPositions->MoveWindow(0, 0, cx, cy, TRUE);
}

void CQuickReportPaneWnd::OnLayoutChanged() { ApplyReportType(); }

void CQuickReportPaneWnd::OnInitialUpdate() {
  CModePaneBase::OnInitialUpdate();
  ApplyReportType();
}

void CQuickReportPaneWnd::OnModeDataChanged(CModeData*) { ApplyReportType(); }

void CQuickReportPaneWnd::OnRefreshData() {
  if (m_pPositions && m_pPositions->GetSafeHwnd()) m_pPositions->PostMessage(WM_PICKER_REFRESH, 0, 0);
  // A refresh (F5) is the report's query button pressed.
  if (m_pWeb || m_pMiniTrade || m_pPositions) return;
  if (m_pReport && m_pReport->GetSafeHwnd()) m_pReport->PostMessage(WM_COMMAND, kIdReportQuery, 0);
}

void CQuickReportPaneWnd::OnShowPane(BOOL shown) {
  CModePaneBase::OnShowPane(shown);
  if (shown && m_pPositions && m_pPositions->GetSafeHwnd()) m_pPositions->PostMessage(WM_PICKER_REQUERY, 0, 0);
  if (shown) AskReportAgain();
}

// A repaint put off while a pane border was dragged is made once the drag ends.
void CQuickReportPaneWnd::OnSplitterTracking(BOOL tracking) {
  if (tracking || !NeedsRefresh()) return;
  SetNeedRefresh(FALSE);
  Invalidate(FALSE);
}

void CQuickReportPaneWnd::OnActivateFrame(BOOL active) {
  CModePaneBase::OnActivateFrame(active);
  if (active && m_pPositions && m_pPositions->GetSafeHwnd()) m_pPositions->PostMessage(WM_PICKER_REQUERY, 0, 0);
  if (active) AskReportAgain();
}

void CQuickReportPaneWnd::AskReportAgain() {
  // The report drops the pushes while it is hidden: shown again it asks again, silently. A web
  // page, the order forms or the holdings stand in for it: nothing is asked then.
  if (m_pWeb || m_pMiniTrade || m_pPositions) return;
  if (m_pReport && m_pReport->GetSafeHwnd()) m_pReport->PostMessage(kMsgReportRefresh, 0, 0);
}

LRESULT CQuickReportPaneWnd::OnColorSet(WPARAM wParam, LPARAM lParam) {
  if (!IsReady()) return 0;
  if (m_pPositions && m_pPositions->GetSafeHwnd()) m_pPositions->SendMessage(WM_PICKER_COLORSET, wParam, lParam);
  Invalidate(FALSE);
  return 0;
}

void CQuickReportPaneWnd::ApplyReportType() {
  if (!m_pReport || !m_pReport->GetSafeHwnd()) return;
  CQuickReportModeData* md = GetQuickSettings();
  // Before its frame lists the pane there are no settings to follow yet.
  if (md == nullptr) return;
  const int layout = md->GetLayout();
  if (layout == m_nAppliedLayout) return;
  m_nAppliedLayout = layout;
  ShowWebPage(WebPageKindOfLayout(layout));
  ShowMiniTrade(layout == 8);
  ShowPositions(PositionsKindOfLayout(layout));
  CTradeReportController* c = m_pReport->GetController();
  if (m_pWeb || m_pMiniTrade || m_pPositions) {
    // The web page stands in for the report: nothing is asked while it shows.
    c->CancelQueries();
    return;
  }
  // A fills report shows the account's fills alone, an orders report its orders alone.
  m_reportData.SetLayout(IsFillsLayout(layout) ? 3 : 0);
  // The expanded orders types show every price as the service gives it, the others cut the
  // trailing zeros.
  c->SetColumnStyle(IsExpandedLayout(layout), !IsExpandedLayout(layout) && !IsFillsLayout(layout));
  c->CancelQueries();
  c->Relayout();
  const int market = MarketOfLayout(layout);
  // A change of market starts afresh and asks the new market's lists itself: asking them once
  // more would cancel that question after it went out and send it a second time.
  const bool newMarket = c->GetShownMarket() != market;
  c->OnMarketButton(market);
  if (newMarket) return;
  // Asked again for the new columns, not for new reports: rows already seen are not marked new.
  c->Query(TRUE);
}

void CQuickReportPaneWnd::ShowWebPage(int nPageKind) {
  if (m_pWeb && m_pWeb->GetPageKind() != nPageKind) {
    if (m_pWeb->GetSafeHwnd()) m_pWeb->DestroyWindow();
    m_pWeb.reset();
  }
  if (nPageKind != 0 && !m_pWeb) {
    auto web = std::make_unique<CBrokerWebPageDlg>(nPageKind);
    if (web->Create(this, kWebPageId)) m_pWeb = std::move(web);
  }
  if (m_pReport && m_pReport->GetSafeHwnd()) m_pReport->ShowWindow(m_pWeb ? SW_HIDE : SW_SHOW);
  if (!m_pWeb) return;
  CRect rc;
  GetClientRect(&rc);
  m_pWeb->MoveWindow(&rc, FALSE);
  m_pWeb->ShowWindow(SW_SHOW);
  ReloadWebPage();
}

void CQuickReportPaneWnd::ShowMiniTrade(BOOL bShow) {
  if (!bShow) {
    if (m_pMiniTrade && m_pMiniTrade->GetSafeHwnd()) m_pMiniTrade->DestroyWindow();
    m_pMiniTrade.reset();
    if (!m_pWeb && m_pReport && m_pReport->GetSafeHwnd()) m_pReport->ShowWindow(SW_SHOW);
    return;
  }
  if (!m_pMiniTrade) {
    CQuickReportModeData* md = GetQuickSettings();
    auto page = std::make_unique<CMiniTradeTabPage>(md != nullptr ? md->m_nMiniTradeDealType : 0);
    if (!page->Create(this, kMiniTradeId)) return;
    m_pMiniTrade = std::move(page);
    // The forms' service requests go to the main frame.
    if (CWnd* frame = GetTopLevelParent()) m_pMiniTrade->PostMessage(kMsgMiniTradeOwner, reinterpret_cast<WPARAM>(frame->GetSafeHwnd()), 0);
  }
  if (m_pReport && m_pReport->GetSafeHwnd()) m_pReport->ShowWindow(SW_HIDE);
  CRect rc;
  GetClientRect(&rc);
  m_pMiniTrade->MoveWindow(&rc, FALSE);
  m_pMiniTrade->ShowWindow(SW_SHOW);
}

void CQuickReportPaneWnd::ShowPositions(int nKind) {
  // Each showing starts afresh: the accounts of the service logged in now, queried at once.
  if (m_pPositions && m_pPositions->GetSafeHwnd()) m_pPositions->DestroyWindow();
  m_pPositions.reset();
  if (nKind == 0) {
    if (!m_pWeb && !m_pMiniTrade && m_pReport && m_pReport->GetSafeHwnd()) m_pReport->ShowWindow(SW_SHOW);
    return;
  }
  // A picked row is a ready order for the main frame's order form, which owns it from then on;
  // its symbol carries the market as the form takes symbols.
  CWnd* frame = GetTopLevelParent();
  auto taker = [frame, this](COrder* pOrder) {
    if (pOrder == nullptr || frame == nullptr || frame == this) return;
    auto copy = std::make_unique<COrder>(*pOrder);
    if (copy->ProdID.Find('.') < 0) {
      if (copy->DealType == 0) {
        CString market = copy->ProdID + ".TW";
        if (CStockMgr2* stocks = StockMgr(); stocks != nullptr && stocks->AddPoolStockKey(market, 0) == nullptr) {
          if (stocks->AddPoolStockKey(copy->ProdID + ".TWO", 0) != nullptr) {
            stocks->DelPoolStockKey(copy->ProdID + ".TWO");
            market = copy->ProdID + ".TWO";
          }
        } else if (stocks != nullptr) {
          stocks->DelPoolStockKey(market);
        }
        copy->ProdID = market;
      } else if (copy->DealType == 4) {
        copy->ProdID += ".hk";
      } else if (const CString quote = FutOptQuoteId(copy->ProdID); !quote.IsEmpty()) {
        copy->ProdID = quote;
      }
    }
    if (frame->PostMessage(kMsgTradeBar, static_cast<WPARAM>(kTradeBarShowOrder), reinterpret_cast<LPARAM>(copy.get())))
      copy.release();
  };
  std::unique_ptr<CAccountPickerWnd> picker;
  if (nKind == 1) {
    auto holdings = std::make_unique<CStockHoldingDlg>();
    holdings->SetChildOf(this, kPositionsId);
    if (holdings->Create(this, CPoint(0, 0), taker)) picker = std::move(holdings);
  } else if (nKind == 3) {
    auto holdings = std::make_unique<CHKHoldingDlg>();
    holdings->SetChildOf(this, kPositionsId);
    if (holdings->Create(this, CPoint(0, 0), taker)) picker = std::move(holdings);
  } else {
    auto positions = std::make_unique<COpenInterestDlg>();
    positions->SetChildOf(this, kPositionsId);
    if (positions->Create(this, CPoint(0, 0), taker)) picker = std::move(positions);
  }
  if (!picker) return;
  m_pPositions = std::move(picker);
  // Inside the pane the grid takes the page's colour scheme for its background.
  m_pPositions->SendMessage(WM_PICKER_COLORSET, 0, 0);
  if (m_pReport && m_pReport->GetSafeHwnd()) m_pReport->ShowWindow(SW_HIDE);
  CRect rc;
  GetClientRect(&rc);
  m_pPositions->MoveWindow(&rc, FALSE);
  m_pPositions->ShowWindow(SW_SHOW);
  // The positions dialog starts no query of its own: its owner's unnamed announcement asks for it.
  if (nKind == 1 || nKind == 3) m_pPositions->Query(FALSE);
  else m_pPositions->SendMessage(WM_PICKER_REQUERY, 0, 0);
}

void CQuickReportPaneWnd::ReloadWebPage() {
  if (!m_pWeb || !m_pWeb->GetSafeHwnd()) return;
  m_pWeb->SendMessage(WM_STOCKMGR2_REFRESH, 0, 0);
}

CQuickReportModeData* CQuickReportPaneWnd::GetQuickSettings() {
  return dynamic_cast<CQuickReportModeData*>(GetPaneSettings());
}

UINT CQuickReportPaneWnd::ReportNameId(int layout) {
  switch (layout) {
    case 1: case 7: case 10: case 12: case 16: case 17: case 18: return 51056;
    case 3: case 5: case 13: return 51069;
    case 4: return 51059;
    case 8: return 51062;
    case 19: return 51070;
    case 0: case 2: case 6: case 9: case 11: case 14: case 15: return 51055;
    default: return 0;
  }
}

CString CQuickReportPaneWnd::GetTitle(BOOL activeTab) {
  const CString mode = CModePaneBase::GetTitle(activeTab);
  CQuickReportModeData* md = GetQuickSettings();
  CString name;
  if (md && ReportNameId(md->GetLayout())) name.LoadString(ReportNameId(md->GetLayout()));
  // The report's name alone where it has one.
  return name.IsEmpty() ? mode : name;
}

void CQuickReportPaneWnd::Draw(CDC* dc) {
  if (dc == nullptr) return;
  CRect rc;
  GetClientRect(&rc);
  // Only the background: the hosted report paints itself over it.
  dc->FillSolidRect(&rc, Color(kColBack));
}

void CQuickReportPaneWnd::Paint(CDC* dc, int) {
  if (dc == nullptr) return;
  CRect rc;
  GetClientRect(&rc);
  dc->FillSolidRect(&rc, Color(kColBack));
  CString text;
  text.LoadString(kStrPrinted);
  dc->SetBkColor(Color(kColBack));
  dc->SetTextColor(Color(kColText));
  dc->DrawText(text, &rc, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

BOOL CQuickReportPaneWnd::RunSettingsSheet(CModeData* settings) {
  auto* md = dynamic_cast<CQuickReportModeData*>(settings);
  if (md == nullptr) return FALSE;
  CQuickReportModePropertySheet sheet(this);
  sheet.m_data.CopyFrom(md);
  if (RunSheet(&sheet) != IDOK) return FALSE;
  // Only the report type and the trade-bar link are taken.
  const BOOL changed = sheet.m_data.GetLayout() != md->GetLayout();
  md->SetLayout(sheet.m_data.GetLayout());
  md->m_nSyncTradeBar = sheet.m_data.m_nSyncTradeBar;
  if (changed) {
    if (CPaneFrame* frame = GetPaneFrame()) frame->RefreshTabs(this);
    ApplyReportType();
  }
  return TRUE;
}

void CQuickReportPaneWnd::OnContextMenu(CWnd*, CPoint point) {
  CQuickReportModeData* md = GetQuickSettings();
  if (md == nullptr) return;
  CMenu menu;
  if (!LoadLayoutMenu(kMenuId, menu)) return;
  CMenu* popup = menu.GetSubMenu(0);
  if (popup == nullptr) return;
  RemoveSystemPageCommand(popup);
  if (md->GetLayout() == 8) {
    CString text;
    text.LoadString(kStrSyncTradeBar);
    popup->InsertMenu(kCmdPaneSettings, MF_BYCOMMAND | MF_STRING | (md->m_nSyncTradeBar ? MF_CHECKED : 0), kCmdSyncTradeBar, text);
  }
  TrackPaneMenu(popup, point);
  menu.DestroyMenu();
}

void CQuickReportPaneWnd::OnPaneZoom() {
  // The page view shows this cell alone, or all of them again.
  if (CPageViewWnd* view = GetPageViewWnd(); view && view->m_hWnd) view->SendMessage(WM_COMMAND, kCmdPaneZoom, 0);
}

LRESULT CQuickReportPaneWnd::OnStockMgrNotice(WPARAM wParam, LPARAM lParam) {
  // A trade service logged in (or out): the order forms start again on its accounts.
  if (!IsReady() || wParam != STOCKMGR_SESSION_TRADELOGIN || lParam == 0) return 0;
  int32_t state = 0;
  std::memcpy(&state, reinterpret_cast<const char*>(lParam) + kTradeLoginStateAt, sizeof state);
  CQuickReportModeData* md = GetQuickSettings();
  if (state == 0 || md == nullptr || md->GetLayout() != 8) return 0;
  if (CPaneFrame* frame = GetPaneFrame()) frame->RefreshTabs(this);
  ShowMiniTrade(FALSE);
  ShowMiniTrade(TRUE);
  CRect rc;
  GetClientRect(&rc);
  SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(rc.Width(), rc.Height()));
  Invalidate(FALSE);
  return 0;
}

void CQuickReportPaneWnd::OnLButtonDown(UINT flags, CPoint point) {
  CPaneFrame* frame = GetPaneFrame();
  if (CPageViewWnd* view = GetPageViewWnd(); view && frame) view->ActivatePaneFrameOf(frame);
  CModePaneBase::OnLButtonDown(flags, point);
}

void CQuickReportPaneWnd::OnRButtonDown(UINT flags, CPoint point) {
  CPaneFrame* frame = GetPaneFrame();
  if (CPageViewWnd* view = GetPageViewWnd(); view && frame) view->ActivatePaneFrameOf(frame);
  CModePaneBase::OnRButtonDown(flags, point);
}

void CQuickReportPaneWnd::OnSyncTradeBar() {
  // The link is a switch of the moment: the page is not marked modified.
  if (CQuickReportModeData* md = GetQuickSettings()) md->m_nSyncTradeBar = md->m_nSyncTradeBar ? 0 : 1;
}

LRESULT CQuickReportPaneWnd::OnLinkedSymbol(WPARAM wParam, LPARAM lParam) {
  CQuickReportModeData* md = GetQuickSettings();
  if (md == nullptr) return 0;
  // A pane that shows nothing over its background takes no link.
  const bool child = (m_pMiniTrade && m_pMiniTrade->GetSafeHwnd()) || (m_pPositions && m_pPositions->GetSafeHwnd()) ||
                     (m_pWeb && m_pWeb->GetSafeHwnd()) ||
                     (m_pReport && m_pReport->GetSafeHwnd() && (m_pReport->GetStyle() & WS_VISIBLE) != 0);
  if (!child) return 0;
  if (md->m_nSyncTradeBar) ++m_nLinked;
  // The order forms take the linked symbol while the trade-bar link is on.
  if (md->m_nSyncTradeBar && m_pMiniTrade && m_pMiniTrade->GetSafeHwnd()) m_pMiniTrade->SendMessage(kMsgMiniTradeSymbol, wParam, lParam);
  return 1;
}

LRESULT CQuickReportPaneWnd::OnTradeBar(WPARAM wParam, LPARAM lParam) {
  CQuickReportModeData* md = GetQuickSettings();
  const int code = static_cast<int>(wParam);
  if (code == kTradeBarSymbol) {
    // An order whose symbol goes to the main frame's symbol box (the receiver owns it): on with
    // the trade-bar link, else dropped here.
    CWnd* frame = GetTopLevelParent();
    if (md != nullptr && md->m_nSyncTradeBar && frame != nullptr && frame != this) return frame->SendMessage(kMsgTradeBar, wParam, lParam);
    delete reinterpret_cast<COrder*>(lParam);
    return 1;
  }
  if (code == kTradeBarShowOrder && md != nullptr && md->GetLayout() == 8 && m_pMiniTrade && m_pMiniTrade->GetSafeHwnd())
    return m_pMiniTrade->SendMessage(kMsgTradeBar, wParam, lParam);
  return 1;
}

LRESULT CQuickReportPaneWnd::OnDealType(WPARAM wParam, LPARAM) {
  if (CQuickReportModeData* md = GetQuickSettings()) md->m_nMiniTradeDealType = static_cast<int>(wParam);
  return 1;
}
