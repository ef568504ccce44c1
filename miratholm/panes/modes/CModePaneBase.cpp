/*
 * Handles the window messages and commands the mode panes have in common, with derived panes
 * filling in the drawing, layout and sheet through virtual calls. Font, title and sheet changes
 * take one path: change the settings, call OnLayoutChanged, invalidate, then mark the page
 * modified. Painting runs from OnPaint through PaintBuffered to Draw. m_nMenuOpen is raised around
 * the popup menu and the settings sheet, so that IsMenuOpen answers true while either runs its own
 * message loop.
 */
#include "miratholm/panes/modes/CModePaneBase.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "clientlibs/goxStock/CStockKey.h"

#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/common/paint/CMemDCCache.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/layout/CPageData.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/CPaneModeSet.h"
#include "miratholm/layout/settings/CModeData.h"
#include "miratholm/layout/settings/sheets/CModePropertySheet.h"
#include "miratholm/quote/CStockMgr.h"
#include "platform/mfc/CCmdUI.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/CMenu.h"
#include "platform/win32/codepage.h"

namespace {

// The function-local static is constructed on first use, so installing a runner early doesn't
// depend on the initialization order of other globals.
ModeSheetRunner& Runner() {
  static ModeSheetRunner runner;
  return runner;
}

}  // namespace

// Installing an empty runner brings back the sheet's own modal loop, since RunSheet tests the
// function before calling it.
void SetModeSheetRunner(ModeSheetRunner runner) { Runner() = std::move(runner); }

IMPLEMENT_DYNAMIC(CModePaneBase, CPaneWnd)

BEGIN_MESSAGE_MAP(CModePaneBase, CPaneWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_ERASEBKGND()
  ON_WM_PAINT()
  ON_COMMAND_RANGE(kCmdFontLarger, kCmdFontDefault, OnFontSize)
  ON_UPDATE_COMMAND_UI_RANGE(kCmdFontLarger, kCmdFontDefault, OnUpdateFontSize)
  ON_COMMAND(kCmdPaneSettings, OnSettingsCommand)
  ON_COMMAND(kCmdRestoreSystemPage, OnRestoreSystemPage)
  ON_COMMAND(kCmdShowTitle, OnShowTitle)
  ON_UPDATE_COMMAND_UI(kCmdShowTitle, OnUpdateShowTitle)
  ON_MESSAGE(WM_COLORSET_CHANGED, OnColorsChanged)
  ON_MESSAGE(0x605, OnRefresh)
END_MESSAGE_MAP()

CModeData* CModePaneBase::GetPaneSettings() {
  // A lookup that may also create: a positive mode without data is added to the set and fetched
  // again. Modes of 0 or below are never added, so callers must handle null. OnUpdateFontSize
  // comes through here too, so merely updating the command's state can create the entry.
  CModeData* settings = GetModeData(m_nPaneMode);
  if (settings == nullptr && m_nPaneMode > 0) {
    if (CPaneModeSet* set = GetModeDataSet(); set && set->AddNewModeData(m_nPaneMode)) {
      settings = GetModeData(m_nPaneMode);
      // As the frame's mode switch does for a mode shown the first time.
      if (settings) {
        settings->Validate();
        settings->SetInitialized(1);
      }
    }
  }
  return settings;
}

int CModePaneBase::OnCreate(LPCREATESTRUCT cs) {
  if (CPaneWnd::OnCreate(cs) == -1) return -1;
  if (CStockMgr* mgr = CStockMgr::Get()) mgr->AddNotifyWnd(m_hWnd);
  return 0;
}

void CModePaneBase::OnDestroy() {
  // Unregisters before the base handler runs, while m_hWnd still names the window that OnCreate
  // registered.
  if (CStockMgr* mgr = CStockMgr::Get()) mgr->RemoveNotifyWnd(m_hWnd);
  CPaneWnd::OnDestroy();
}

CColorScheme* CModePaneBase::Scheme() { return GetPaintHost() ? GetPaintHost()->GetColorScheme(this) : nullptr; }

COLORREF CModePaneBase::Color(int id) {
  CColorScheme* scheme = Scheme();
  return scheme ? scheme->GetColor(id) : RGB(0, 0, 0);
}

void CModePaneBase::PaintBuffered(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  CMemDCCache* cache = MemDCCache();
  // An empty client area or a pane kind without a cache gets no memory DC; Draw then paints
  // straight to the target.
  CDC* mem = cache && client.Width() > 0 && client.Height() > 0 ? cache->GetMemDC(client.Width(), client.Height(), FALSE)
                                                                : nullptr;
  if (mem == nullptr) {
    Draw(dc);
    return;
  }
  Draw(mem);
  dc->BitBlt(0, 0, client.Width(), client.Height(), mem, 0, 0, SRCCOPY);
}

void CModePaneBase::OnPaint() {
  CPaintDC dc(this);
  PaintBuffered(&dc);
}

void CModePaneBase::MarkModified(int level) {
  if (CPaneFrame* frame = GetPaneFrame()) frame->SetModifiedLevel(level, TRUE, FALSE);
}

void CModePaneBase::OnFontSize(UINT id) {
  CModeData* settings = GetPaneSettings();
  if (settings == nullptr || !IsReady()) return;
  // The message map passes only 6105 to 6107, so the last branch is the default-font command. A
  // FALSE result, meaning no change, skips the layout and leaves the page unmodified.
  const BOOL changed = id == kCmdFontLarger    ? settings->IncreaseFontSize()
                       : id == kCmdFontSmaller ? settings->DecreaseFontSize()
                                               : settings->ResetFontSize();
  if (!changed) return;
  OnLayoutChanged();
  Invalidate(FALSE);
  MarkModified();
}

void CModePaneBase::OnUpdateFontSize(CCmdUI* cmd) { cmd->Enable(GetPaneSettings() != nullptr); }

INT_PTR CModePaneBase::RunSheet(CModePropertySheet* sheet) {
  if (Runner()) return Runner()(sheet);
  return sheet->DoModal();
}

BOOL CModePaneBase::OpenSettingsSheet() {
  CModeData* settings = GetPaneSettings();
  if (settings == nullptr) return FALSE;
  if (CPageViewWnd* view = GetPageViewWnd(); view && view->IsPageLocked()) return FALSE;
  CModalDialogGuard guard;
  if (!guard.CanShowDialog(this)) return FALSE;
  ++m_nMenuOpen;
  // The count must drop again before the result is tested, or a cancelled sheet would leave
  // IsMenuOpen true for good.
  const BOOL applied = RunSettingsSheet(settings);
  --m_nMenuOpen;
  if (!applied) return FALSE;
  OnLayoutChanged();
  if (m_hWnd) Invalidate(FALSE);
  MarkModified();
  return TRUE;
}

void CModePaneBase::OnSettingsCommand() { OpenSettingsSheet(); }

void CModePaneBase::OnRestoreSystemPage() {
  // Posted rather than sent, so this handler returns before the frame acts on the command.
  if (CFrameWnd* owner = GetPaintHost() ? GetPaintHost()->FindOwnerFrame(this) : nullptr)
    owner->PostMessage(WM_COMMAND, kCmdRestoreSystemPageFrame, 0);
}

void CModePaneBase::OnShowTitle() {
  const int flag = GetTitleFlag();
  // A negative flag means the pane has no title band; otherwise any nonzero value becomes 0, and 0
  // becomes 1.
  if (flag < 0) return;
  SetTitleFlag(flag ? 0 : 1);
  OnLayoutChanged();
  Invalidate(FALSE);
  MarkModified();
}

void CModePaneBase::OnUpdateShowTitle(CCmdUI* cmd) {
  const int flag = GetTitleFlag();
  cmd->Enable(flag >= 0);
  cmd->SetCheck(flag > 0 ? 1 : 0);
}

LRESULT CModePaneBase::OnColorsChanged(WPARAM, LPARAM) {
  if (IsReady()) Invalidate(FALSE);
  return 0;
}

LRESULT CModePaneBase::OnRefresh(WPARAM, LPARAM) {
  if (!IsReady()) return 0;
  OnRefreshData();
  Invalidate(FALSE);
  return 0;
}

void CModePaneBase::AppendSettingsItems(CMenu* menu) {
  if (menu->GetMenuItemCount() > 0) menu->AppendMenu(MF_SEPARATOR);
  // Labels are UTF-8 in the source and converted to the ANSI code page for the menu.
  menu->AppendMenu(MF_STRING, kCmdFontLarger, CString(Utf8ToAcp("字型放大").c_str()));
  menu->AppendMenu(MF_STRING, kCmdFontSmaller, CString(Utf8ToAcp("字型縮小").c_str()));
  menu->AppendMenu(MF_STRING, kCmdFontDefault, CString(Utf8ToAcp("預設字型").c_str()));
  menu->AppendMenu(MF_SEPARATOR);
  menu->AppendMenu(MF_STRING, kCmdPaneSettings, CString(Utf8ToAcp("設定...").c_str()));
}

void CModePaneBase::RemoveSystemPageCommand(CMenu* menu) {
  CPageViewWnd* view = GetPageViewWnd();
  CPageDocData* doc = view ? view->GetPageDocData() : nullptr;
  if (menu != nullptr && doc != nullptr && !doc->System) menu->DeleteMenu(kCmdRestoreSystemPage, MF_BYCOMMAND);
}

void CModePaneBase::TrackPaneMenu(CMenu* menu, CPoint point) {
  CActivePaneScope scope(this);
  TrimContextMenu(menu);
  if (point.x == -1 && point.y == -1) {
    point = CPoint(0, 0);
    ClientToScreen(&point);
  }
  ++m_nMenuOpen;
  // TPM_RETURNCMD makes the call return the chosen id, 0 if dismissed, instead of posting a
  // command. The command is sent only after the count drops, but still inside the active-pane
  // scope.
  const UINT id = static_cast<UINT>(menu->TrackPopupMenu(TPM_RETURNCMD | TPM_RIGHTBUTTON, point.x, point.y, this));
  --m_nMenuOpen;
  if (id != 0) SendMessage(WM_COMMAND, id, 0);
}

bool CModePaneBase::DataNotifyConcerns(WPARAM kind, LPARAM data, CStockKey* key, std::span<const int> series) {
  if (key == nullptr || data == 0) return false;
  const char* rec = reinterpret_cast<const char*>(data);
  // The id field is 20 bytes wide and may fill them without a terminator, hence the bounded
  // length.
  const CString id(rec, static_cast<int>(strnlen(rec, 20)));
  CString keyId, readId;
  key->GetID(keyId, 0);
  key->GetReadID(readId, 0);
  if (keyId.CompareNoCase(id) != 0 && readId.CompareNoCase(id) != 0) return false;
  if (kind == 3) return true;
  const auto asked = [&](int s) { return std::find(series.begin(), series.end(), s) != series.end(); };
  if (kind == 4 || kind == 5) {
    int32_t count = 0;
    // Kinds 4 and 5 hold a 32-bit count at byte 20 and 16-bit series numbers from byte 24. With
    // count 2 and numbers 1 and 5, a caller asking for {5} matches on the second, read at byte 26.
    // memcpy avoids unaligned reads.
    std::memcpy(&count, rec + 20, 4);
    if (count == 0) return !series.empty();
    // At most 64 entries are read, whatever the count says, so reading ends by byte 152.
    for (int i = 0; i < count && i < 64; ++i) {
      int16_t s = 0;
      std::memcpy(&s, rec + 24 + 2 * i, 2);
      if (asked(s)) return true;
    }
    return false;
  }
  if (kind == 6) {
    int16_t s = 0;
    std::memcpy(&s, rec + 20, 2);
    return asked(s);
  }
  return false;
}

void CModePaneBase::DrawPlotFrame(CDC* dc, const RECT& rc) {
  dc->FillSolidRect(&rc, Color(41));
  CPen frame(PS_SOLID, 1, Color(70));
  CPen* old = dc->SelectObject(&frame);
  dc->MoveTo(rc.left, rc.top);
  // LineTo leaves out its end point and right and bottom lie outside the rectangle, hence the -1.
  // For (0, 0, 100, 50) the corners are (99, 0), (99, 49) and (0, 49).
  dc->LineTo(rc.right - 1, rc.top);
  dc->LineTo(rc.right - 1, rc.bottom - 1);
  dc->LineTo(rc.left, rc.bottom - 1);
  dc->LineTo(rc.left, rc.top);
  // The old pen goes back before the local one is destroyed, as a pen must not be deleted while
  // selected into a DC.
  dc->SelectObject(old);
}
