#include "miratholm/layout/CPaneWnd.h"

#include <array>

#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/settings/CModeData.h"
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

IMPLEMENT_DYNCREATE(CPaneWnd, CWnd)

BEGIN_MESSAGE_MAP(CPaneWnd, CWnd)
  ON_WM_PAINT()
  ON_WM_SETCURSOR()
END_MESSAGE_MAP()

void CPaneWnd::PostNcDestroy() { delete this; }

void CPaneWnd::OnPaint() {
  CPaintDC dc(this);
  OnPrePaint(&dc);
  Draw(&dc);
  OnPostPaint(&dc);
}

BOOL CPaneWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
  if (HCURSOR arrow = ::LoadCursor(nullptr, IDC_ARROW)) {
    ::SetCursor(arrow);
    return TRUE;
  }
  return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

BOOL CPaneWnd::PreTranslateMessage(MSG* pMsg) {
  if (pMsg && (pMsg->message == WM_CONTEXTMENU || pMsg->message == WM_RBUTTONDOWN || pMsg->message == WM_RBUTTONUP) &&
      GetModeDataSet() == nullptr)
    return TRUE;
  return CWnd::PreTranslateMessage(pMsg);
}

CPaneFrame* CPaneWnd::GetPaneFrame() const { return dynamic_cast<CPaneFrame*>(GetParent()); }

CPageViewWnd* CPaneWnd::GetPageViewWnd() const {
  CPaneFrame* frame = GetPaneFrame();
  return frame ? frame->GetPageViewWnd() : nullptr;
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

CString CPaneWnd::GetPaneName() {
  CPaneModeSet* set = GetModeDataSet();
  return set ? set->GetPaneName() : CString();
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
