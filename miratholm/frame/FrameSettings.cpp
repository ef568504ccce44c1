// The main frame's settings kept between runs: the command bars' arrangement, the custom
// toolbars' buttons, the pages of the page desktops and their restore at the next start.
#include <algorithm>

#include "clientlibs/VornProxy/VornProxy.h"
#include "clientlibs/goxCommon/goxCommon.h"
#include "clientlibs/goxUtil/CUIntArray2.h"
#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/docview/CChildFrame.h"
#include "miratholm/docview/CgoxDoc.h"
#include "miratholm/docview/CUserMenuConfig.h"
#include "miratholm/frame/GoxToolBar.h"
#include "miratholm/common/controls/CCheckListDlg.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/frame/NewsBarConfig.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/tick/rank/CUpDownColorDlg.h"
#include "platform/mfc/CWinApp.h"
#include "platform/xtp/CXTPCommandBars.h"

namespace {

constexpr UINT kIdsUntitledPage = 61443;
constexpr int kPageDesktopKind = 1;

// With no application object the caller's default comes back, and the two writers below drop the
// value, so callers need no check of their own.
int ProfileInt(const CString& section, LPCSTR name, int def) {
  CWinApp* app = AfxGetApp();
  return app ? static_cast<int>(app->GetProfileInt(section, name, def)) : def;
}
CString ProfileString(const CString& section, LPCSTR name, LPCSTR def = "") {
  CWinApp* app = AfxGetApp();
  return app ? app->GetProfileString(section, name, def) : CString(def);
}
void WriteInt(const CString& section, LPCSTR name, int value) {
  if (CWinApp* app = AfxGetApp()) app->WriteProfileInt(section, name, value);
}
void WriteString(const CString& section, LPCSTR name, const CString& value) {
  if (CWinApp* app = AfxGetApp()) app->WriteProfileString(section, name, value);
}

}  // namespace

void CMainFrame::SetFrameIndex(int index) {
  m_nFrameIndex = index;
  ApplyFrameKey();
}

// The display mode is read here and kept, so the section names stay the same until this runs
// again, even if the session's mode changes in between.
void CMainFrame::ApplyFrameKey() { m_nKeyDisplayMode = VIdevUvadAzo::SessionDisplayMode(); }

// Frame 6 and the name "Setting" give "6-Simple\Setting" when the kept mode is 1, else
// "6\Setting". A null name leaves the part after the backslash empty.
CString CMainFrame::GetFrameSection(LPCSTR szName) const {
  CString section;
  // The simple display mode keeps a frame's settings and bars apart from the other modes'.
  if (m_nKeyDisplayMode == 1) section.Format("%d-Simple\\%s", m_nFrameIndex, szName ? szName : "");
  else section.Format("%d\\%s", m_nFrameIndex, szName ? szName : "");
  return section;
}

// With settings kept by account and a user part "abc", frame 6 gets "6\abc-Setting"; with no user
// part, or one refused below, it gets the shared "6\Setting". The name is worked out anew at each
// call, so it follows the current user part.
CString CMainFrame::GetSettingSection() const {
  CString user;
  if (GetSysParam().m_nSaveSettingByAcc != 0)
    if (CStockMgr* stocks = CStockMgr::Get()) user = stocks->GetUserPart();
  // A user id is a key name only when it names no other key.
  if (user == "." || user == ".." || user.FindOneOf("\\/") >= 0) user.Empty();
  return GetFrameSection(user.IsEmpty() ? CString("Setting") : user + "-Setting");
}

// This pair uses the frame's plain "Setting" section even when settings are kept by account,
// unlike the code that goes through GetSettingSection.
CString CMainFrame::GetFrameSetting(LPCSTR pszName) { return ProfileString(GetFrameSection("Setting"), pszName); }

void CMainFrame::SetFrameSetting(LPCSTR pszName, const CString& strValue) {
  WriteString(GetFrameSection("Setting"), pszName, strValue);
}

// ---- Command bars -------------------------------------------------------------------------------

void CMainFrame::SaveBarState() {
  CXTPCommandBars* bars = GetCommandBars();
  if (bars == nullptr) return;
  // The trade desktop's arrangement is its own, never the user's.
  if (m_wndStatusBar.GetSafeHwnd() && m_wndStatusBar.GetDesktopKind(m_nActiveDesktop) != kPageDesktopKind) return;
  // The arrangement is stored per frame, but its mark goes to the setting section. With settings
  // kept by account, LoadBarState therefore loads nothing for an account that has no mark yet.
  bars->SaveBarState(GetFrameSection("BarState"));
  WriteInt(GetSettingSection(), "BarSaved", 1);
}

BOOL CMainFrame::LoadBarState() {
  // Runs before the early returns, so older values are carried over even when no arrangement was
  // ever saved.
  MigrateOldRegistryKey();
  CXTPCommandBars* bars = GetCommandBars();
  if (bars == nullptr || ProfileInt(GetSettingSection(), "BarSaved", 0) != 1) return FALSE;
  bars->LoadBarState(GetFrameSection("BarState"));
  return TRUE;
}

void CMainFrame::LoadCustomBars() {
  for (int i = 0; i < 2; ++i) {
    CString name;
    name.Format("CustomBar%d", i);
    const CString section = GetFrameSection(name);
    CUIntArray2 ids;
    // Text that does not parse counts as no buttons at all, so a half-read list never reaches the
    // toolbar.
    if (!ids.FromString(ProfileString(section, "Data"))) ids.RemoveAll();
    m_customBars[i].ids.clear();
    for (INT_PTR k = 0; k < ids.GetSize(); ++k) m_customBars[i].ids.push_back(ids[k]);
    const int mode = ProfileInt(section, "TextOpt", 0);
    // Caption modes run from 0 to 2; a stored 7 or -1 becomes 0.
    m_customBars[i].captionMode = mode >= 0 && mode <= 2 ? mode : 0;
  }
}

void CMainFrame::SaveCustomBars() {
  for (int i = 0; i < 2; ++i) {
    CString name;
    name.Format("CustomBar%d", i);
    const CString section = GetFrameSection(name);
    CUIntArray2 ids;
    for (UINT id : m_customBars[i].ids) ids.Add(id);
    WriteString(section, "Data", ids.ToString());
    WriteInt(section, "TextOpt", m_customBars[i].captionMode);
  }
}

// Sets which bars show after the start or a reload. With a loaded state the custom toolbars keep
// the visibility it gave them, while the bars handled further down are set in either case.
void CMainFrame::ArrangeToolBars(BOOL bStateLoaded) {
  CXTPCommandBars* bars = GetCommandBars();
  if (bars == nullptr) return;
  // The custom toolbars got their buttons when they were made; without a saved state the ones
  // that have buttons are shown.
  for (int i = 0; i < 2; ++i)
    if (!bStateLoaded && !m_customBars[i].ids.empty())
      if (CXTPToolBar* bar = GetCustomToolBar(i)) bar->SetVisible(TRUE);
  // Full-screen mode 0 shows the menu bar, mode 1 the full-screen bar, and mode 2 neither of them.
  if (bars->GetMenuBar()) bars->GetMenuBar()->SetVisible(m_nFullScreenMode == 0);
  if (CXTPToolBar* full = GetFullScreenToolBar()) full->SetVisible(m_nFullScreenMode == 1);
  // The floating symbol-entry bar (slot 5) and the match-report bar (slot 9) wait for their occasions.
  for (int slot : {5, 9})
    if (CXTPToolBar* bar = GetToolBarSlot(slot)) bar->SetVisible(FALSE);
  // Comes after the lines above so that the display mode has the last word on them; the layout is
  // then computed once for the final set of bars.
  ApplyDisplayModeBars();
  RecalcLayout();
}

// ---- Settings -----------------------------------------------------------------------------------

void CMainFrame::LoadSettings() {
  // The user's rise and fall colours replace the colour sets' own.
  m_colorScheme.SetRiseFallTexts(ProfileString(GetSettingSection(), "RiseColor"), ProfileString(GetSettingSection(), "FallColor"));
  // The colour set the user chose last (6401-6406), applied at once.
  const int colorSet = ProfileInt(GetSettingSection(), "ColorSet", 0);
  // A stored number counts when it differs from the current set and lies in 0 to 5 (6406 - 6401).
  // A stored 2 runs command 6403; a 9 is ignored and the current set stays.
  if (colorSet != m_nColorSet && colorSet >= 0 && colorSet <= static_cast<int>(kCmdLastColorSet - kCmdFirstColorSet))
    OnColorSet(kCmdFirstColorSet + static_cast<UINT>(colorSet));
  // The report desktop's style switch (6287 / 6288).
  m_nMatchColorSet = ProfileInt(GetSettingSection(), "MatchColorSet", 0) != 0 ? 1 : 0;
  // Switches are reduced to 0 or 1, so a stored 7 or -2 reads as 1. The tick pane value and the
  // two page numbers below are taken as stored, and the tick pane is on when nothing was saved.
  m_nShowSync = ProfileInt(GetSettingSection(), "ShowSync", 0) != 0 ? 1 : 0;
  m_nShowTickPane = ProfileInt(GetSettingSection(), "ShowTickPane", 1);
  m_nMatchPage = ProfileInt(GetSettingSection(), "MatchPage", 0);
  m_nFXOIPage = ProfileInt(GetSettingSection(), "FXOIPage", 0);
  m_nNewsBarShown = ProfileInt(GetSettingSection(), "ShowBottomNewsBar", 0) != 0 ? 1 : 0;
  LoadNewsBarConfig(m_newsBarData, GetSettingSection());
  ApplyNewsBar(TRUE);
  m_nMatchReportBarShown = ProfileInt(GetSettingSection(), "ShowMatchReporBar", 0) != 0 ? 1 : 0;
  LoadMatchReportBarSettings();
  ApplyDesktopColorStyle(m_nActiveDesktop);
  LoadHelpPaneSettings();
}

void CMainFrame::OnUpDownColor() {
  CUpDownColorDlg dlg(this);
  COLORREF palette[64] = {};
  m_colorScheme.LoadSymbolColors(64, palette, 0);
  const CString rise = ProfileString(GetSettingSection(), "RiseColor"), fall = ProfileString(GetSettingSection(), "FallColor");
  // Red and green as COLORREF values (0x0000FF and 0x00FF00), used where the stored texts give no
  // colour.
  COLORREF up = 255, down = 65280;
  if (CColorScheme::ParseColorText(rise, &up) && CColorScheme::ParseColorText(fall, &down)) dlg.SetCurrentColors(up, down);
  // Palettes 0 and 2 start from the rise colour, palette 1 from the fall colour.
  for (int i = 0; i < 3; ++i) dlg.SetPalette(i, 64, palette, i == 1 ? down : up);
  if (goxDoModal(&dlg) != IDOK) return;
  CString upText, downText;
  dlg.GetColorTexts(upText, downText);
  WriteString(GetSettingSection(), "RiseColor", upText);
  WriteString(GetSettingSection(), "FallColor", downText);
  // The scheme must hold the new colours before the message below goes out, because the windows
  // read them again while handling it.
  m_colorScheme.SetRiseFallTexts(upText, downText);
  // Every window of the frame reads its colours again.
  SendMessageToDescendants(WM_COLORSET_CHANGED, 0, 0, TRUE, FALSE);
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
}

// Counterpart of LoadSettings: the key names must match those read there letter for letter, or a
// setting falls back to its default at the next start. SaveBarState may write nothing here, in
// which case the last saved arrangement stays.
void CMainFrame::SaveSettings() {
  WriteInt(GetSettingSection(), "ColorSet", m_nColorSet);
  WriteInt(GetSettingSection(), "MatchColorSet", m_nMatchColorSet);
  WriteInt(GetSettingSection(), "ShowSync", m_nShowSync);
  WriteInt(GetSettingSection(), "ShowTickPane", m_nShowTickPane);
  WriteInt(GetSettingSection(), "MatchPage", m_nMatchPage);
  WriteInt(GetSettingSection(), "FXOIPage", m_nFXOIPage);
  WriteInt(GetSettingSection(), "ShowBottomNewsBar", m_nNewsBarShown);
  SaveNewsBarConfig(m_newsBarData, GetSettingSection());
  WriteInt(GetSettingSection(), "ShowMatchReporBar", m_nMatchReportBarShown);
  SaveMatchReportBarSettings();
  SaveHelpPaneSettings();
  SaveLastUrls();
  SaveBarState();
  SaveCustomBars();
}

// ---- Last pages ---------------------------------------------------------------------------------

void CMainFrame::ChooseLastUrl(const CString& strHome, BOOL& bHomeSeen, const CString* pStartEntry, CString& strUrl,
                               CString& strTitle) {
  // The home page counts as nothing to reopen. The title is left standing beside the emptied
  // address, which does no harm since LoadLastUrls goes by the address.
  if (!strHome.IsEmpty() && strUrl == strHome) {
    strUrl.Empty();
    bHomeSeen = TRUE;
  }
  // A page of the document's own wins over the start entry, and a home page seen on this or an
  // earlier desktop rules the entry out.
  if (!strUrl.IsEmpty() || bHomeSeen || pStartEntry == nullptr) return;
  const int semi = pStartEntry->Find(';');
  if (semi < 0) return;
  strTitle = pStartEntry->Left(semi);
  strUrl = pStartEntry->Mid(semi + 1);
}

void CMainFrame::SaveLastUrls() {
  const CString section = GetSettingSection();
  const CString home = GetUserMenuConfig().GetHomeDocModule();
  // Shared by both passes of the loop: the home page on desktop 0 also keeps desktop 1 from
  // falling back on its start entry, but not the other way round.
  BOOL homeSeen = FALSE;
  for (int d = 0; d < 2; ++d) {
    CChildFrame* pFrame = FindDesktopFrame(d);
    CgoxDoc* pDoc = pFrame != nullptr ? pFrame->GetGoxDoc() : nullptr;
    // A desktop without a document keeps what was stored for it before.
    if (pDoc == nullptr) continue;
    CString url, title;
    // A page never saved and a desktop still on its first module document have nothing to reopen.
    if (!pDoc->IsUntitledPage() && !pDoc->IsModuleZero()) {
      url = pDoc->GetUrlInfo().GetUrl();
      title = pDoc->GetTitle();
    }
    // A desktop not shown yet keeps the page it was to start with.
    auto it = m_startEntries.find(d);
    ChooseLastUrl(home, homeSeen, it != m_startEntries.end() ? &it->second : nullptr, url, title);
    CString key;
    key.Format("LastUrl%d", d);
    // Written even when empty, so that a page from an earlier run is not reopened.
    WriteString(section, key, url);
    key.Format("LastUrlTitle%d", d);
    WriteString(section, key, title);
  }
  WriteInt(section, "LastWS", m_nActiveDesktop);
  // The monitor counts only among several (one monitor places every frame alike), and a
  // minimised frame stands on none.
  if (GetSystemMetrics(SM_CMONITORS) > 1 && !IsIconic()) {
    const int monitor = GetFrameMonitor();
    if (monitor >= 0) WriteInt(section, "LastMonitor", monitor);
  }
}

BOOL CMainFrame::LoadLastUrls(std::vector<std::pair<CString, CString>>& out) {
  out.clear();
  const CString section = GetSettingSection();
  CString untitled;
  if (!untitled.LoadString(kIdsUntitledPage)) untitled.Empty();
  for (int d = 0; d < 2; ++d) {
    CString key;
    key.Format("LastUrl%d", d);
    const CString url = ProfileString(section, key);
    key.Format("LastUrlTitle%d", d);
    const CString title = ProfileString(section, key, untitled);
    // Desktops without an address are left out, so a position in the list is not a desktop number:
    // if desktop 1 alone had a page, that page is entry 0.
    if (!url.IsEmpty()) out.emplace_back(title, url);
  }
  return !out.empty();
}

void CMainFrame::ScheduleLastUrlRestore() {
  // The command is posted in either case; marking the restore as done makes OnRestoreLastUrls
  // return at once.
  if (!GetSysParam().GetUseLastPage()) m_bLastUrlsDone = TRUE;
  PostMessage(WM_COMMAND, kCmdRestoreLastUrls, 0);
}

// Starts the restore and leaves its end to OnOpenLastUrls. In an application state other than 2 or
// 3 it returns without marking anything done, so a later command can still start it.
void CMainFrame::OnRestoreLastUrls() {
  int state = 0;
  if (!VornGetAppInitState(&state) || (state != 2 && state != 3) || m_bLastUrlsDone || m_pRestoreDlg) return;
  // A modal dialog is up: ask again every second until it is gone.
  if (!IsWindowEnabled()) {
    if (m_nRestoreTimer == 0) m_nRestoreTimer = SetTimer(kIdRestoreTimer, 1000, nullptr);
    return;
  }
  if (m_nRestoreTimer != 0) KillTimer(m_nRestoreTimer);
  m_nRestoreTimer = 0;
  // Set before the pages are read, so the restore is tried once per frame even when nothing was
  // stored or the dialog cannot be made.
  m_bLastUrlsDone = TRUE;
  std::vector<std::pair<CString, CString>> pages;
  if (!LoadLastUrls(pages)) return;
  m_pRestoreDlg = std::make_unique<CCheckListDlg>();
  for (const auto& [title, url] : pages) {
    // The list is flat: title, address, title, address.
    m_pRestoreDlg->m_pairs.Add(title);
    m_pRestoreDlg->m_pairs.Add(url);
  }
  // The frame stays disabled until OnOpenLastUrls, or the failure branch below, enables it again.
  EnableWindow(FALSE);
  if (GetSysParam().GetLastPage()) {
    if (!m_pRestoreDlg->Create(this)) {
      EnableWindow(TRUE);
      m_pRestoreDlg.reset();
      return;
    }
  } else {
    // Without the dialog all pages count as ticked, in the same "title;address" form as the start
    // entries, and the command that ends the restore is posted straight away.
    for (const auto& [title, url] : pages)
      if (!title.IsEmpty() && !url.IsEmpty()) m_pRestoreDlg->m_selection.Add(title + ";" + url);
    PostMessage(WM_COMMAND, kCmdOpenLastUrls, 0);
  }
  // Raised on both paths and lowered in OnOpenLastUrls. The posted command cannot run before this
  // line, as it waits in the message queue.
  IncModalDialogDepth();
}

void CMainFrame::OnOpenLastUrls() {
  // Only the end of a restore this frame started (a stray 6014 changes nothing).
  if (!m_pRestoreDlg) return;
  // The frame is enabled before the dialog's window goes; otherwise Windows would hand the
  // activation to some other window.
  EnableWindow(TRUE);
  DecModalDialogDepth();
  SetWindowPos(nullptr, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
  SetForegroundWindow();
  BringWindowToTop();
  // From here the member is null, so a second command finds no restore to end.
  std::unique_ptr<CCheckListDlg> dlg = std::move(m_pRestoreDlg);
  std::vector<CString> chosen;
  // The choices are copied out because they go with the dialog.
  for (int i = 0; i < dlg->m_selection.GetSize(); ++i) chosen.push_back(dlg->m_selection[i]);
  if (dlg->GetSafeHwnd()) dlg->DestroyWindow();
  dlg.reset();
  if (chosen.empty()) return;
  SendMessage(WM_SETREDRAW, FALSE);
  // Pages fill the desktops in the order chosen: with the first of two unticked, the second page
  // opens on desktop 0.
  for (size_t i = 0; i < chosen.size(); ++i) m_startEntries[static_cast<int>(i)] = chosen[i];
  // Desktop 0 opens its page now; the others when they are first shown.
  SwitchDesktop(0, FALSE, FALSE);
  if (m_nActiveDesktop == 0) {
    const CString entry = m_startEntries[0];
    // Taken out before the page opens, so that SaveLastUrls does not later fall back on an entry
    // already used. If the switch to desktop 0 did not happen, the entry stays.
    m_startEntries.erase(0);
    const int semi = entry.Find(';');
    const CString url = semi >= 0 ? entry.Mid(semi + 1) : CString();
    if (url.IsEmpty() || OpenUrlInDocument(url, 0) == nullptr) OpenUrlInDocument("page://", 0);
  }
  SwitchDesktop(0, FALSE, FALSE);
  SendMessage(WM_SETREDRAW, TRUE);
  // Turning redraw back on paints nothing by itself, so the whole frame is painted here at once.
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME | RDW_ALLCHILDREN);
  RecalcLayout();
  SyncSymbolCombos();
}
