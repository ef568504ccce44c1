#include "miratholm/layout/CPaneWnd.h"

#include <array>
#include <cmath>
#include <utility>

#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/common/system/CommonHost.h"
#include "clientlibs/HalpProxy/QuoteDataSource.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxSymbol/CListID.h"
#include "clientlibs/goxUtil/CExchAuthUtil.h"
#include "miratholm/quote/CStockList.h"
#include "miratholm/layout/CPageData.h"
#include "miratholm/layout/CPageSplitWnd.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/LayoutDialogs.h"
#include "miratholm/layout/LayoutMenus.h"
#include "miratholm/layout/PageViewHost.h"
#include "platform/mfc/CCmdUI.h"
#include "platform/mfc/CControlBar.h"
#include "miratholm/layout/settings/CModeData.h"
#include "miratholm/layout/settings/kchart/CKChartModeData.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "platform/xtp/CXTPCommandBars.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CMenu.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/afxmsg.h"

namespace {

std::array<CRuntimeClass*, kPaneModeCount>& PaneWndClasses() {
  static std::array<CRuntimeClass*, kPaneModeCount> classes{};
  return classes;
}

constexpr COLORREF kPlaceholderColorId = 20;
constexpr UINT kLayoutCommands[] = {6113, 6114, 6116, 6124};

PaneProgramServices& ProgramServices() {
  static PaneProgramServices services;
  return services;
}

constexpr int kFieldAlertPrice = 48;
constexpr int kFieldAlertPriceFallback = 6;

bool IsSeparatorAt(CMenu* menu, int pos, int count) {
  if (pos < 0 || pos >= count) return false;
  const UINT state = menu->GetMenuState(static_cast<UINT>(pos), MF_BYPOSITION);
  return state != static_cast<UINT>(-1) && (state & MF_SEPARATOR) != 0;
}

}  // namespace

CRuntimeClass* GetPaneWndClass(int mode) {
  if (mode < 0 || mode >= kPaneModeCount) return nullptr;
  CRuntimeClass* cls = PaneWndClasses()[static_cast<size_t>(mode)];
  return cls ? cls : RUNTIME_CLASS(CPlaceholderPaneWnd);
}

void SetPaneWndClass(int mode, CRuntimeClass* paneClass) {
  if (mode >= 0 && mode < kPaneModeCount) PaneWndClasses()[static_cast<size_t>(mode)] = paneClass;
}

void SetPaneProgramServices(PaneProgramServices services) { ProgramServices() = std::move(services); }

namespace {
PaneToolServices& ToolServices() {
  static PaneToolServices services;
  return services;
}
}  // namespace

void SetPaneToolServices(PaneToolServices services) { ToolServices() = std::move(services); }

CWnd* CPaneWnd::GetToolPane() {
  const PaneToolServices& services = ToolServices();
  return services.toolPane ? services.toolPane(this) : nullptr;
}

BOOL CPaneWnd::WantsKey(const MSG* msg) {
  if (msg == nullptr || msg->message < WM_KEYDOWN || msg->message > WM_CHAR) return FALSE;
  const PaneToolServices& services = ToolServices();
  if (GetToolPane() == nullptr || !services.currentToolType) return FALSE;
  return services.currentToolType(this) > 0;
}

void CPaneWnd::OnCancelMode() {
  CWnd::OnCancelMode();
  CWnd* tool = GetToolPane();
  if (tool != nullptr && tool != this && tool->GetSafeHwnd() != nullptr) tool->SendMessage(WM_CANCELMODE, 0, 0);
}

LRESULT CPaneWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const PaneProgramServices& services = ProgramServices();
  if (message == WM_NCDESTROY && m_hWnd != nullptr && services.stockNotify) services.stockNotify(m_hWnd, FALSE);
  // WM_NCDESTROY deletes the pane inside the call: nothing of it is touched afterwards.
  const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
  if (message == WM_CREATE && result != -1 && m_hWnd != nullptr && services.stockNotify) services.stockNotify(m_hWnd, TRUE);
  return result;
}

IMPLEMENT_DYNCREATE(CPaneWnd, CWnd)

BEGIN_MESSAGE_MAP(CPaneWnd, CWnd)
  ON_WM_PAINT()
  ON_WM_SETCURSOR()
  ON_WM_CANCELMODE()
  ON_WM_CONTEXTMENU()
  ON_WM_LBUTTONDBLCLK()
  ON_COMMAND(6151, OnModeCommand6151)
  ON_COMMAND(6131, OnUserSettings)
  ON_COMMAND_RANGE(6477, 6478, OnOpenSymbolPage)
  ON_COMMAND_RANGE(8041, 8042, OnOpenCompanionWindow)
  ON_UPDATE_COMMAND_UI(6118, OnUpdateTickWindow)
  ON_UPDATE_COMMAND_UI_RANGE(8476, 8491, OnUpdateSetUpMode)
END_MESSAGE_MAP()

CPaneWnd::CPaneWnd() : m_toolBar(std::make_shared<CDialogBar>()) {}

CPaneWnd::~CPaneWnd() = default;

BOOL CPaneWnd::HasToolBar() { return m_toolBar != nullptr && m_toolBar->GetSafeHwnd() != nullptr ? TRUE : FALSE; }

void CPaneWnd::PostNcDestroy() { delete this; }

void CPaneWnd::OnPaint() {
  CPaintDC dc(this);
  OnPrePaint(&dc);
  Draw(&dc);
  OnPostPaint(&dc);
}

BOOL CPaneWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
  HCURSOR link = nullptr;
  if (CPageViewWnd* view = GetPageViewWnd(); view && view->GetSettingCursor(&link)) {
    ::SetCursor(link);
    return TRUE;
  }
  if (HCURSOR arrow = ::LoadCursor(nullptr, IDC_ARROW)) {
    ::SetCursor(arrow);
    return TRUE;
  }
  return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

BOOL CPaneWnd::ShowPageSettingCursor(CPaneWnd* pane) {
  CPageViewWnd* page = pane ? pane->GetPageViewWnd() : nullptr;
  HCURSOR cursor = nullptr;
  if (!page || !page->GetSettingCursor(&cursor) || !cursor) return FALSE;
  ::SetCursor(cursor);
  return TRUE;
}

BOOL CPaneWnd::PreTranslateMessage(MSG* pMsg) {
  if (pMsg && (pMsg->message == WM_CONTEXTMENU || pMsg->message == WM_RBUTTONDOWN || pMsg->message == WM_RBUTTONUP)) {
    // A right click needs a page to act on, and none while the tabs or the pages rotate.
    CPaneFrame* frame = GetPaneFrame();
    CPageViewWnd* view = frame ? frame->GetPageViewWnd() : nullptr;
    CPageDocData* model = view ? view->GetPageDocData() : nullptr;
    if (frame == nullptr || frame->IsRotating() || model == nullptr || model->Rotate) return TRUE;
  }
  return CWnd::PreTranslateMessage(pMsg);
}

CPaneFrame* CPaneWnd::GetPaneFrame() const {
  for (CWnd* parent = GetParent(); parent; parent = parent->GetParent())
    if (auto* frame = dynamic_cast<CPaneFrame*>(parent)) return frame;
  return nullptr;
}

CPageViewWnd* CPaneWnd::GetPageViewWnd() const {
  CPaneFrame* frame = GetPaneFrame();
  return frame ? frame->GetPageViewWnd() : nullptr;
}

BOOL CPaneWnd::IsPageLocked() const {
  CPageViewWnd* view = GetPageViewWnd();
  return view != nullptr && view->IsPageLocked() ? TRUE : FALSE;
}

CPaneModeSet* CPaneWnd::GetModeDataSet() {
  CPaneFrame* frame = GetPaneFrame();
  return frame ? frame->FindModeSetOfPane(this) : nullptr;
}

CModeData* CPaneWnd::GetModeData(int mode) {
  CPaneModeSet* set = GetModeDataSet();
  return set ? set->GetModeData(mode) : nullptr;
}

CModeData* CPaneWnd::GetActiveModeData() {
  CPaneModeSet* set = GetModeDataSet();
  return set ? set->GetActiveModeData() : nullptr;
}

int CPaneWnd::GetMode() {
  CPaneModeSet* set = GetModeDataSet();
  return set ? set->GetMode() : 0;
}

CString CPaneWnd::GetTitle(BOOL /*activeTab*/) {
  CPaneModeSet* set = GetModeDataSet();
  const int mode = set ? set->GetMode() : 0;
  CString title;
  title.LoadString(mode > 0 && mode < kPaneModeCount ? kStrModeTitleBase + static_cast<UINT>(mode) : kStrUnassignedTitle);
  return title;
}

BOOL CPaneWnd::AcceptsSymbol(const CString* symbol) {
  BOOL accepted = FALSE;
  if (QueryAcceptsSymbol(symbol, &accepted)) return accepted;
  CPaneModeSet* set = GetModeDataSet();
  return set ? set->AcceptsSymbol(symbol) : FALSE;
}

CString CPaneWnd::GetPaneName() {
  CPaneModeSet* set = GetModeDataSet();
  return set ? set->GetPaneName() : CString();
}

void CPaneWnd::EnableDrawingTools(BOOL enable) {
  if (IPaneToolHost* tools = GetPaneToolHost()) tools->EnableDrawingTools(GetPaneFrame(), this, enable);
}

CToolMgr* CPaneWnd::GetToolMgr() {
  IPaneToolHost* tools = GetPaneToolHost();
  return tools != nullptr ? tools->GetPaneToolMgr(this) : nullptr;
}

void CPaneWnd::ActivateFrame() {
  if (CPageViewWnd* view = GetPageViewWnd()) view->ActivatePaneFrameOf(GetPaneFrame());
}

void CPaneWnd::SetModifiedLevel(int level, BOOL updateTitles, BOOL force) {
  if (CPaneFrame* frame = GetPaneFrame()) frame->SetModifiedLevel(level, updateTitles, force);
}

void CPaneWnd::RefreshFrameTabs() {
  if (CPaneFrame* frame = GetPaneFrame()) frame->RefreshTabs(this);
}

CString CPaneWnd::GetDisplayTitle(BOOL activeTab) {
  const CString name = GetPaneName();
  return name.IsEmpty() ? GetTitle(activeTab) : name;
}

void CPaneWnd::TrimContextMenu(CMenu* menu) {
  if (menu == nullptr || GetCommonHost()->GetDisplayMode(nullptr) != 1) return;
  const int count = static_cast<int>(menu->GetMenuItemCount());
  for (UINT id : kLayoutCommands) {
    for (int pos = 0; pos < count; ++pos) {
      if (menu->GetMenuItemID(pos) != id) continue;
      const bool between = IsSeparatorAt(menu, pos - 1, count) && IsSeparatorAt(menu, pos + 1, count);
      menu->RemoveMenu(static_cast<UINT>(pos), MF_BYPOSITION);
      if (between) menu->RemoveMenu(static_cast<UINT>(pos), MF_BYPOSITION);
      break;
    }
  }
}

// ---- Symbols and the page ----

CString CPaneWnd::JoinLinkParam(const CString& symbol, const CString& list) {
  if (symbol.IsEmpty()) return CString();
  return list.IsEmpty() ? symbol : symbol + "|" + list;
}

BOOL CPaneWnd::GetListIDString(CString* out) {
  if (out == nullptr) return FALSE;
  // Only the pane's own list names it: the settings' list id may name a list the pane does not show.
  CStockList* list = GetStockList();
  if (list == nullptr) return FALSE;
  CListID id;
  list->GetListID(id);
  *out = id.ToString();
  return !out->IsEmpty();
}

CString CPaneWnd::BuildSymbolLinkParam(CStockAttr* attr, CStockList* list, BOOL excludeSpecial) {
  if (attr == nullptr) return CString();
  CString symbol;
  attr->GetID(symbol);
  CString listText;
  if (list != nullptr) {
    CListID own;
    list->GetListID(own);
    // A special list follows its basket and an ad-hoc list exists only in the pane: neither
    // means anything to a pane that follows the link.
    const bool special = dynamic_cast<CSpecialList*>(list) != nullptr || own.GetType() == LISTID_BASEATTR;
    if (!excludeSpecial || !special) listText = list->GetLoadedID().ToString();
  }
  return JoinLinkParam(symbol, listText);
}

BOOL CPaneWnd::GetSymbolLinkParam(CString* out) {
  CString symbol;
  if (out == nullptr || !GetActiveSymbol(&symbol) || symbol.IsEmpty()) return FALSE;
  CString list;
  GetListIDString(&list);
  *out = JoinLinkParam(symbol, list);
  return TRUE;
}

void CPaneWnd::NotifySelectedSymbol(CStockAttr* attr, CStockList* list, int /*reserved*/, CString symbolText) {
  const CString param = symbolText.IsEmpty() ? BuildSymbolLinkParam(attr, list, TRUE)
                                             : JoinLinkParam(symbolText, list ? list->GetLoadedID().ToString() : CString());
  if (param.IsEmpty()) return;
  CString symbol;
  if (attr) attr->GetID(symbol);
  SyncSymbolToPage(&symbol, FALSE, TRUE, symbolText, -1);
  if (CPageViewWnd* view = GetPageViewWnd()) view->GetHost()->SetLinkSymbol(param);
}

void CPaneWnd::NotifySelectedSymbol(const CString& symbol, const CString& listText, const CString& symbolText) {
  const CString param = JoinLinkParam(symbolText.IsEmpty() ? symbol : symbolText, listText);
  if (param.IsEmpty()) return;
  SyncSymbolToPage(&symbol, FALSE, TRUE, symbolText, -1);
  if (CPageViewWnd* view = GetPageViewWnd()) view->GetHost()->SetLinkSymbol(param);
}

void CPaneWnd::SyncSymbolToPage(const CString* symbol, BOOL toMainFrame, BOOL link, const CString& replacement, int box) {
  if (CPageViewWnd* view = GetPageViewWnd()) view->ApplySymbolFromPane(symbol, this, toMainFrame, link, replacement, box);
}

void CPaneWnd::LinkSymbolToPage(CString symbol) {
  CPaneModeSet* set = GetModeDataSet();
  CPaneFrame* frame = GetPaneFrame();
  if (set == nullptr || frame == nullptr || frame->GetActivePane() != this) return;
  if (symbol.IsEmpty())
    if (CModeData* data = set->GetActiveModeData()) data->GetLinkSymbol(&symbol);
  CPageDocData* model = frame->GetPageDocData();
  CPageViewWnd* view = frame->GetPageViewWnd();
  CPageSplitWnd* split = view ? view->GetActiveSplitWnd() : nullptr;
  if (model == nullptr || split == nullptr) return;
  view->SyncSymbolAcrossPages(FALSE, nullptr, symbol);
  view->LinkSymbolToGroup(split, model->Active, this, set->GetSyncID(), symbol);
}

void CPaneWnd::NotifySyncGroup() {
  CPaneModeSet* set = GetModeDataSet();
  CPageViewWnd* view = GetPageViewWnd();
  if (set == nullptr || view == nullptr) return;
  CModeData* data = set->GetActiveModeData();
  view->NotifySyncGroup(this, set->GetSyncID(), reinterpret_cast<WPARAM>(data ? data->GetListID(TRUE) : nullptr));
}

namespace {

void AppendString(CMenu* menu, UINT command, UINT text) {
  CString label;
  label.LoadString(text);
  menu->AppendMenu(MF_STRING, command, label);
}

}  // namespace

void CPaneWnd::AppendUserSettingsMenuItem(CMenu* menu) {
  CPageViewWnd* view = GetPageViewWnd();
  if (menu && view && view->GetHost()->IsEditSystemPage()) AppendString(menu, 6131, 59327);
}

void CPaneWnd::AppendOpenTickAndKMenuItems(CMenu* menu) {
  if (menu == nullptr) return;
  menu->AppendMenu(MF_SEPARATOR);
  AppendString(menu, 8041, 40056);
  AppendString(menu, 8042, 40057);
}

BOOL CPaneWnd::OffersOpenTickAndK(CStockKey* key) {
  const PaneProgramServices& services = ProgramServices();
  if (key == nullptr || !services.companionBridge || !services.companionBridge()) return FALSE;
  const int exch = key->GetExchID();
  if (!CExchAuthUtil::IsEOD(exch, static_cast<int>(key->GetField(714)))) return FALSE;
  if (!services.companionSwitch || !services.companionSwitch()) return FALSE;
  return !(services.companionCheckEod && services.companionCheckEod(exch));
}

void CPaneWnd::AppendSymbolPriceMenuItem(CMenu* menu) {
  if (menu) AppendString(menu, 6426, 6626);
}

BOOL CPaneWnd::ExecMenuCommand(UINT id, CStockKey* key) {
  if (id == 6426) return SendSymbolPrice(key);
  if (CFrameWnd* main = GetPaintHost()->FindOwnerFrame(this)) main->SendMessage(WM_COMMAND, id, 0);
  return TRUE;
}

double CPaneWnd::AlertPrice(long field48, long field6, int decimals) {
  const long raw = field48 == QUOTE_NOVALUE ? field6 : field48;
  return static_cast<double>(raw) / std::pow(10.0, decimals);
}

BOOL CPaneWnd::SendSymbolPrice(CStockKey* key) {
  SymbolPriceRecord record;
  if (key) {
    key->GetID(record.symbol);
    record.price = AlertPrice(key->GetField(kFieldAlertPrice), key->GetField(kFieldAlertPriceFallback), key->GetDecimalPt());
  }
  // Sent, not posted: the record lives on this stack.
  HWND manager = ProgramServices().frameManagerWindow ? ProgramServices().frameManagerWindow() : nullptr;
  if (manager) ::SendMessageA(manager, kMsgSymbolPriceAlert, 0, reinterpret_cast<LPARAM>(&record));
  return TRUE;
}

void CPaneWnd::OnContextMenu(CWnd* /*pWnd*/, CPoint point) {
  CPaneFrame* frame = GetPaneFrame();
  CPageViewWnd* view = frame ? frame->GetPageViewWnd() : nullptr;
  CPageDocData* model = view ? view->GetPageDocData() : nullptr;
  if (frame == nullptr || frame->IsRotating() || model == nullptr || model->Rotate) return;
  CActivePaneScope scope(this);
  CMenu menu;
  if (!LoadLayoutMenu(8475, menu)) return;
  CMenu* popup = menu.GetSubMenu(0);
  if (popup == nullptr) return;
  for (int mode = 1; mode < kPaneModeCount; ++mode)
    if (IsPaneModeHidden(mode)) popup->DeleteMenu(8475 + static_cast<UINT>(mode), MF_BYCOMMAND);
  TrimContextMenu(popup);
  CWnd* owner = view->GetHost()->GetMainFrame();
  CXTPCommandBars::TrackPopupMenu(popup, TPM_RIGHTBUTTON, point.x, point.y, owner ? owner : static_cast<CWnd*>(view));
  menu.DestroyMenu();
}

void CPaneWnd::OnLButtonDblClk(UINT nFlags, CPoint point) {
  CPaneFrame* frame = GetPaneFrame();
  CPageViewWnd* view = frame ? frame->GetPageViewWnd() : nullptr;
  CPageDocData* model = view ? view->GetPageDocData() : nullptr;
  CPaneModeSet* set = frame ? frame->GetActiveModeSet() : nullptr;
  if (view && view->GetHost()->IsSessionReady() && !frame->IsRotating() && model && !model->Rotate && set && set->GetMode() == 0 &&
      frame->IsActivePaneFrame()) {
    frame->PostMessage(WM_COMMAND, 6102, 0);
    return;
  }
  CWnd::OnLButtonDblClk(nFlags, point);
}

BOOL CPaneWnd::EditUserSettings() {
  CPaneModeSet* set = GetModeDataSet();
  CModeData* data = set ? set->GetActiveModeData() : nullptr;
  if (data == nullptr) return FALSE;
  CModalDialogGuard guard;
  if (!guard.CanShowDialog(this)) return FALSE;
  const int mode = set->GetMode();
  auto* tick = mode == 1 ? dynamic_cast<CTickModeData*>(set->GetModeData(1)) : nullptr;
  auto* kline = mode == 10 ? dynamic_cast<CKChartModeData*>(set->GetModeData(10)) : nullptr;
  CPaneUserSettingsDlg dlg(this, mode);
  dlg.SetValue(0, data->m_nUseUserFont);
  dlg.SetValue(1, data->m_nUseUserSymbol);
  dlg.SetValue(2, data->m_nUseUserList);
  if (tick) dlg.SetValue(3, tick->m_nUserSubMode);
  if (kline) dlg.SetValue(4, kline->GetUserDualSymbol());
  dlg.SetValue(5, data->m_nSyncTradeBar);
  if (dlg.DoModal() != IDOK) return FALSE;
  data->m_nUseUserFont = dlg.GetValue(0);
  data->m_nUseUserSymbol = dlg.GetValue(1);
  data->m_nUseUserList = dlg.GetValue(2);
  if (tick) tick->m_nUserSubMode = dlg.GetValue(3);
  if (kline) kline->SetUserDualSymbol(dlg.GetValue(4) ? 1 : 0);
  data->m_nSyncTradeBar = dlg.GetValue(5);
  return TRUE;
}

void CPaneWnd::OnUserSettings() { EditUserSettings(); }

void CPaneWnd::OnModeCommand6151() {
  CPageViewWnd* view = GetPageViewWnd();
  if (CWnd* main = view ? view->GetHost()->GetMainFrame() : nullptr) main->PostMessage(WM_COMMAND, 6152, 0);
}

void CPaneWnd::OnOpenSymbolPage(UINT id) {
  CString param;
  if (!GetSymbolLinkParam(&param) || param.IsEmpty()) return;
  // The page opens in the main frame that shows this pane.
  GetCommonHost()->OpenSymbolPageFor(this, param, id == 6477 ? 1 : 0, -1);
}

void CPaneWnd::OnOpenCompanionWindow(UINT id) {
  const PaneProgramServices& services = ProgramServices();
  CPageViewWnd* view = GetPageViewWnd();
  CWnd* main = view ? view->GetHost()->GetMainFrame() : GetPaintHost()->FindOwnerFrame(this);
  if (main == nullptr || !services.linkSymbol) return;
  CString symbol = services.linkSymbol(main);
  if (const int bar = symbol.Find('|'); bar >= 0) symbol = symbol.Left(bar);
  if (symbol.IsEmpty()) return;
  const auto& open = id == 8041 ? services.companionTick : services.companionK;
  if (open) open(symbol);
}

void CPaneWnd::OnUpdateTickWindow(CCmdUI* cmd) {
  CPaneModeSet* set = GetModeDataSet();
  const int mode = set ? set->GetMode() : 0;
  cmd->Enable(set && set->GetActiveModeData() && (mode == 1 || mode == 4 || mode == 10 || mode == 14 || mode == 16));
}

void CPaneWnd::OnUpdateSetUpMode(CCmdUI* cmd) {
  CPaneFrame* frame = GetPaneFrame();
  CPageDocData* model = frame ? frame->GetPageDocData() : nullptr;
  cmd->Enable(model && !model->System && !model->Lock);
}

CActivePaneScope::CActivePaneScope(CPaneWnd* pane) {
  m_pView = pane ? pane->GetPageViewWnd() : nullptr;
  if (m_pView) m_pView->ActivatePaneOf(pane);
}

IMPLEMENT_DYNCREATE(CPlaceholderPaneWnd, CPaneWnd)

BEGIN_MESSAGE_MAP(CPlaceholderPaneWnd, CPaneWnd)
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

void CPlaceholderPaneWnd::Draw(CDC* dc) {
  CRect rc;
  GetClientRect(&rc);
  CColorScheme* scheme = GetPaintHost()->GetColorScheme(this);
  dc->FillSolidRect(&rc, scheme ? scheme->GetColor(kPlaceholderColorId) : RGB(255, 255, 255));
}
