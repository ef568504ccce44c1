// The favourites bar of the main frame: the groups of the user's bookmark file in a combo, the
// chosen group's links and folders as buttons, its visibility and last group kept in the "BMBar"
// settings, and the commands that open, add and organise favourites.
#include <iterator>

#include <vector>

#include "clientlibs/VornProxy/VornProxy.h"
#include "clientlibs/goxCommon/goxCommon.h"
#include "miratholm/bookmark/BookmarkFile.h"
#include "miratholm/bookmark/CBMAddDlg.h"
#include "miratholm/bookmark/CBMCategoryOrderDlg.h"
#include "miratholm/bookmark/CBMOrganizeDlg.h"
#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/docview/CUrlInfo.h"
#include "miratholm/docview/CgoxDoc.h"
#include "miratholm/docview/DocHost.h"
#include "miratholm/frame/GoxToolBar.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/frame/ToolbarControls.h"
#include "platform/mfc/CCmdUI.h"
#include "platform/mfc/CWinApp.h"
#include "platform/xtp/CXTPCommandBars.h"
#include "platform/xtp/CXTPControl.h"

namespace {

constexpr char kSection[] = "BMBar";
constexpr UINT kIdsSymbolBarNeeded = 62962;
constexpr UINT kIdsAskDeleteFavoriteGroup = 37463;
constexpr UINT kIdsSaveBeforeFavorite = 62929;
constexpr int kTradeDesktopKind = 3;
constexpr int kMaxTipBytes = 61;

int ReadSetting(LPCSTR szName) {
  CWinApp* app = AfxGetApp();
  return app ? static_cast<int>(app->GetProfileInt(kSection, szName, 0)) : 0;
}

void WriteSetting(LPCSTR szName, int nValue) {
  if (CWinApp* app = AfxGetApp()) app->WriteProfileInt(kSection, szName, nValue);
}

bool IsNamed(const MSXML2::IXMLDOMNode& node, LPCSTR szName) {
  return BookmarkNodeName(node).CompareNoCase(szName) == 0;
}

// Element children of a node, in file order.
std::vector<MSXML2::IXMLDOMNode> ElementChildren(const MSXML2::IXMLDOMNode& node) {
  std::vector<MSXML2::IXMLDOMNode> out;
  for (MSXML2::IXMLDOMNode child = node.GetfirstChild(); child; child = child.GetnextSibling())
    if (child.GetnodeType() == MSXML2::NODE_ELEMENT) out.push_back(child);
  return out;
}

// A tip text of more than 61 bytes keeps its first 60 (a double-byte character is not split).
CString CutTip(const CString& text) {
  if (text.GetLength() <= kMaxTipBytes) return text;
  int cut = 0;
  while (cut < 60) {
    const int step = static_cast<unsigned char>(text[cut]) >= 0x80 && cut + 1 < text.GetLength() ? 2 : 1;
    if (cut + step > 60) break;
    cut += step;
  }
  return text.Left(cut);
}

// A fixed button of the bar captioned with the short text of its string ("tip\ncaption").
// The favourites menu (organise, new, rename and delete group, the groups' order) under the
// bar's menu button.
void AttachFavoritesMenu(CXTPControl* button) {
  auto* popup = dynamic_cast<CXTPControlPopup*>(button);
  if (!popup) return;
  HMENU loaded = UserLoadResourceMenu(kIdFavoritesMenu);
  if (!loaded) return;
  CMenu menu;
  menu.Attach(loaded);
  if (CMenu* items = menu.GetSubMenu(0)) popup->SetCommandBar(items);
  menu.DestroyMenu();
}

void CaptionFixedButton(CXTPControl* button) {
  CString text;
  if (!button || !text.LoadString(static_cast<UINT>(button->GetID()))) return;
  const int cut = text.Find('\n');
  button->SetCaption(cut >= 0 ? text.Mid(cut + 1) : text);
  button->SetStyle(xtpButtonCaption);
}

// An entry's button shows its text (cut for the caption) and the icon of its kind.
void DressEntryControl(CXTPControl* control, const CString& text, BOOL bFolder) {
  control->SetCaption(ShortenBookmarkCaption(text));
  control->SetTooltip(text);
  control->SetDescription(text);
  control->SetIconId(bFolder ? kBookmarkFolderIcon : kBookmarkLinkIcon);
  control->SetStyle(xtpButtonIconAndCaption);
}

CString EntryText(const CBMControlInfo& entry) {
  return CutTip(BookmarkAttr(entry.m_node, entry.m_bFolder ? "Name" : "Text"));
}

}  // namespace

CXTPToolBar* CMainFrame::GetFavoritesBar() const {
  return GetCommandBars() ? GetCommandBars()->GetToolBar(kIdFavoritesBar) : nullptr;
}

CXTPControlComboBox* CMainFrame::GetFavoriteGroupCombo() const {
  CXTPToolBar* bar = GetFavoritesBar();
  for (int i = 0; bar && i < bar->GetControlCount(); ++i)
    if (bar->GetControl(i)->GetID() == static_cast<int>(kIdFavoriteGroupCombo))
      return dynamic_cast<CXTPControlComboBox*>(bar->GetControl(i));
  return nullptr;
}

// The user's favourites need a login (they follow the user); until then the bar is the fixed
// toolbar of the favourites commands.
BOOL CMainFrame::CreateFavoritesBar() {
  if (VornIsLogin()) {
    LoadFavoritesBar();
    return TRUE;
  }
  if (CXTPToolBar* old = GetFavoritesBar()) GetCommandBars()->Remove(old);
  m_bookmarkMaps.m_bar.clear();
  CString title;
  if (!title.LoadString(kIdFavoritesBar)) title = "BMBar";
  CXTPToolBar* bar = GetCommandBars()->Add(title, xtpBarTop);
  if (!bar) return FALSE;
  bar->SetBarID(kIdFavoritesBar);
  static constexpr UINT kFixedButtons[] = {kCmdFavoriteGroups, kCmdFavoritesMenu, kCmdAddFavorite};
  if (!bar->SetButtons(kFixedButtons, static_cast<int>(std::size(kFixedButtons)))) return FALSE;
  for (int i = 0; i < bar->GetControlCount(); ++i) CaptionFixedButton(bar->GetControl(i));
  return TRUE;
}

BOOL CMainFrame::LoadFavoritesBar() { return RebuildFavoritesBar(ReadSetting("LastGroup"), ReadSetting("Visible") != 0); }

BOOL CMainFrame::RebuildFavoritesBar(int nGroup, BOOL bVisible) {
  CXTPToolBar* bar = GetFavoritesBar();
  if (m_wndStatusBar.GetSafeHwnd() && m_wndStatusBar.GetDesktopKind(m_nActiveDesktop) == kTradeDesktopKind) {
    if (bar) bar->SetVisible(FALSE);
    return FALSE;
  }
  CString path;
  if (!BookmarkFileExists(path)) CreateDefaultBookmarkFile();
  m_bookmarkMaps.m_bar.clear();
  MSXML2::IXMLDOMDocument doc;
  MSXML2::IXMLDOMNode root;
  if (!OpenBookmarkDocument(doc, root)) return FALSE;
  const std::vector<MSXML2::IXMLDOMNode> groups = ElementChildren(root);
  if (nGroup < 0 || nGroup >= static_cast<int>(groups.size())) nGroup = 0;
  std::vector<MSXML2::IXMLDOMNode> entries;
  if (!groups.empty()) entries = ElementChildren(groups[static_cast<size_t>(nGroup)]);

  if (!bar) {
    CString title;
    if (!title.LoadString(kIdFavoritesBar)) title = "BMBar";
    bar = GetCommandBars()->Add(title, xtpBarTop);
    if (!bar) return FALSE;
    bar->SetBarID(kIdFavoritesBar);
  }
  CXTPControls* controls = bar->GetControls();
  controls->RemoveAll();
  // A group name too long for the drop-down shows whole in a tip.
  auto* combo = static_cast<CXTPControlComboBox*>(controls->Add(new CTipComboBox, kIdFavoriteGroupCombo));
  if (combo) {
    combo->SetDropDownListStyle(TRUE);
    combo->SetWidth(120);
  }
  CXTPControl* menuButton = controls->Add(xtpControlButtonPopup, static_cast<int>(kCmdFavoritesMenu));
  CaptionFixedButton(menuButton);
  AttachFavoritesMenu(menuButton);
  CaptionFixedButton(controls->Add(xtpControlButton, static_cast<int>(kCmdAddFavorite)));
  for (size_t n = 0; n < entries.size() && n <= static_cast<size_t>(kCmdFavoriteLast - kCmdFavoriteFirst); ++n) {
    const MSXML2::IXMLDOMNode& node = entries[n];
    const int id = kCmdFavoriteFirst + static_cast<int>(n);
    CBMControlInfo info;
    info.m_nId = id;
    info.m_bFolder = IsNamed(node, "FOLDER");
    info.m_node = node;
    CXTPControl* control = info.m_bFolder ? controls->Add(new CBMCtrlPopup, id) : controls->Add(xtpControlButton, id);
    if (!control) continue;
    if (n == 0) control->SetBeginGroup(TRUE);
    DressEntryControl(control, EntryText(info), info.m_bFolder);
    m_bookmarkMaps.m_bar[id] = info;
  }
  if (combo) {
    for (size_t g = 0; g < groups.size(); ++g) {
      const int row = combo->AddString(BookmarkAttr(groups[g], "Name"));
      if (row >= 0) combo->SetItemData(row, g);
    }
    combo->SetCurSel(nGroup);
  }
  bar->SetVisible(bVisible);
  RecalcLayout();
  FillBarFavoriteGroupCombos();
  return TRUE;
}

// Arranging the bars after the saved state was laid over them: the bar keeps the buttons it was
// made with, in the user's arrangement, and is only shown or hidden. The arrangement was saved
// with the bookmark file of its day: a button for an entry the file no longer has goes, and one
// whose place now holds another entry shows and opens that entry.
void CMainFrame::ShowFavoritesBar() {
  CXTPToolBar* bar = GetFavoritesBar();
  if (!bar) return;
  CXTPControls* controls = bar->GetControls();
  for (int i = controls->GetCount() - 1; i >= 0; --i) {
    CXTPControl* control = controls->GetAt(i);
    const int id = control->GetID();
    if (id < static_cast<int>(kCmdFavoriteFirst) || id > static_cast<int>(kCmdFavoriteLast)) continue;
    auto it = m_bookmarkMaps.m_bar.find(id);
    if (it == m_bookmarkMaps.m_bar.end()) {
      controls->Remove(i);
      continue;
    }
    const BOOL folder = it->second.m_bFolder;
    if ((dynamic_cast<CBMCtrlPopup*>(control) != nullptr) != (folder != FALSE)) {
      const BOOL group = control->GetBeginGroup();
      controls->Remove(i);
      control = folder ? controls->Add(new CBMCtrlPopup, id, nullptr, i) : controls->Add(xtpControlButton, id, nullptr, i);
      if (!control) continue;
      control->SetBeginGroup(group);
    }
    DressEntryControl(control, EntryText(it->second), folder);
  }
  const bool trade =
      m_wndStatusBar.GetSafeHwnd() && m_wndStatusBar.GetDesktopKind(m_nActiveDesktop) == kTradeDesktopKind;
  bar->SetVisible(!trade && ReadSetting("Visible") != 0);
}

void CMainFrame::SaveFavoritesBarState() {
  CXTPToolBar* bar = GetFavoritesBar();
  if (!bar) return;
  WriteSetting("Visible", bar->IsVisible() ? 1 : 0);
  if (CXTPControlComboBox* combo = GetFavoriteGroupCombo()) WriteSetting("LastGroup", combo->GetCurSel());
}

BOOL CMainFrame::OpenFavoriteEntry(const MSXML2::IXMLDOMNode& node) {
  if (!node || !IsNamed(node, "ITEM")) return FALSE;
  CString url = DecodeBookmarkUrl(BookmarkAttr(node, "Url"));
  ICommonHost* host = GetCommonHost();
  if (url.Find("[Mirat.MENUSYMBOL]") < 0) {
    url = host->ExpandMacros(url, nullptr);
  } else {
    CUrlInfo info;
    info.Parse(url);
    CString typed;
    if (CXTPControlComboBox* combo = GetSymbolCombo()) typed = combo->GetEditText();
    CString symbol;
    if (!typed.IsEmpty() && g_pStockMgr) g_pStockMgr->LookUpSymbolGetString(1, typed, CString(), symbol);
    if (info.GetScheme() == kSchemeHttp)
      url.Replace("[Mirat.MENUSYMBOL]", symbol.IsEmpty() ? "[Mirat.DEFSYMBOL0]" : (LPCSTR)symbol);
    else
      url.Replace("[Mirat.MENUSYMBOL]", "[Mirat.SYMBOL]");
    url = host->ExpandMacros(url, symbol.IsEmpty() ? nullptr : (LPCSTR)symbol);
  }
  AppendActiveSymbolToUrl(url);
  OpenUrl(url, 0);
  return TRUE;
}

void CMainFrame::OnFavoriteEntry(UINT nID) {
  auto it = m_bookmarkMaps.m_bar.find(static_cast<int>(nID));
  if (it == m_bookmarkMaps.m_bar.end() || it->second.m_bFolder) return;
  const MSXML2::IXMLDOMNode node = it->second.m_node;
  OpenFavoriteEntry(node);
}

void CMainFrame::OnFavoritePopupEntry(UINT nID) {
  auto it = m_bookmarkMaps.m_popup.find(static_cast<int>(nID));
  if (it == m_bookmarkMaps.m_popup.end() || it->second.m_bFolder) return;
  const MSXML2::IXMLDOMNode node = it->second.m_node;
  OpenFavoriteEntry(node);
}

// A group chosen in any bar's group combo: the favourites bar shows it, and every group combo
// has it chosen. The bar is rebuilt once the choice is over: the favourites bar's own combo and
// its list, which are still at work here, go with the rebuild.
BOOL CMainFrame::OnFavoriteGroupExecute(UINT, NMHDR* pNotify, LRESULT* pResult) {
  const auto* nm = reinterpret_cast<const NMXTPCONTROL*>(pNotify);
  auto* combo = nm ? dynamic_cast<CXTPControlComboBox*>(nm->pControl) : nullptr;
  if (!combo) return FALSE;
  const int group = combo->GetCurSel();
  if (pResult) *pResult = 1;
  if (group < 0) return TRUE;
  WriteSetting("LastGroup", group);
  PostMessage(kMsgShowFavoriteGroup, static_cast<WPARAM>(group), 0);
  return TRUE;
}

LRESULT CMainFrame::OnShowFavoriteGroup(WPARAM wParam, LPARAM) {
  RebuildFavoritesBar(static_cast<int>(wParam), TRUE);
  return 0;
}

// A bar built a group combo of its own (a custom toolbar given the favourite groups' button).
void CMainFrame::OnFavoriteGroupChosen() { FillBarFavoriteGroupCombos(); }

// The group combos of the program's toolbars list the groups of the bookmark file with the one
// the favourites bar shows chosen; without a login (the favourites follow the user) they are empty.
void CMainFrame::FillBarFavoriteGroupCombos() {
  CXTPCommandBars* bars = GetCommandBars();
  if (!bars) return;
  std::vector<CString> names;
  int current = -1;
  if (VornIsLogin()) {
    if (CXTPControlComboBox* own = GetFavoriteGroupCombo()) {
      for (int i = 0; i < own->GetCount(); ++i) names.push_back(own->GetLBText(i));
      current = own->GetCurSel();
    } else {
      // The favourites bar is made after the toolbars: the file tells.
      CString path;
      MSXML2::IXMLDOMDocument doc;
      MSXML2::IXMLDOMNode root;
      if (BookmarkFileExists(path) && OpenBookmarkDocument(doc, root))
        for (const MSXML2::IXMLDOMNode& group : ElementChildren(root)) names.push_back(BookmarkAttr(group, "Name"));
      current = ReadSetting("LastGroup");
      if (current < 0 || current >= static_cast<int>(names.size())) current = names.empty() ? -1 : 0;
    }
  }
  for (int i = 0; i < bars->GetCount(); ++i) {
    auto* bar = dynamic_cast<CGoxToolBar*>(bars->GetAt(i));
    if (!bar || !bar->GetBookmarkCategoryCombo()) continue;
    bar->FillBookmarkCategoryCombo(names);
    bar->SetBookmarkCategorySel(current);
  }
}

void CMainFrame::OnToggleFavoritesBar() {
  CXTPToolBar* bar = GetFavoritesBar();
  if (!bar) return;
  CXTPToolBar* symbols = GetSymbolToolBar();
  if (bar->IsVisible() && symbols && !symbols->IsVisible()) {
    // One of the two bars with the symbol entry stays.
    goxShowMessage(m_hWnd, kIdsSymbolBarNeeded, 0);
    return;
  }
  bar->SetVisible(!bar->IsVisible());
  WriteSetting("Visible", bar->IsVisible() ? 1 : 0);
  RecalcLayout();
}

void CMainFrame::OnUpdateToggleFavoritesBar(CCmdUI* pCmdUI) {
  CXTPToolBar* bar = GetFavoritesBar();
  pCmdUI->Enable(bar != nullptr);
  pCmdUI->SetCheck(bar && bar->IsVisible() ? 1 : 0);
}

void CMainFrame::OnUpdateFavoriteGroupCommand(CCmdUI* pCmdUI) {
  CXTPToolBar* bar = GetFavoritesBar();
  CXTPControlComboBox* combo = GetFavoriteGroupCombo();
  pCmdUI->Enable(bar && bar->IsVisible() && combo && combo->GetCurSel() >= 0);
}

void CMainFrame::OnAddFavorite() {
  CgoxDoc* doc = GetCurrentDoc();
  if (!doc) return;
  // A favourite keeps the page's address and opens the page as it was saved: a new page gets an
  // address by being saved (when the user agrees), a changed one is saved as it is shown.
  if (doc->IsUntitledPage()) {
    if (GetCommonHost()->AppMessageBoxId(this, kIdsSaveBeforeFavorite, MB_YESNOCANCEL | MB_ICONQUESTION) != IDYES) return;
    if (!doc->DoFileSave() || doc->IsUntitledPage()) return;
  } else if (doc->GetModifiedLevel() > 0) {
    doc->SetModifiedLevel(1, FALSE, FALSE);
    if (!doc->DoFileSave()) return;
  }
  CXTPControlComboBox* combo = GetFavoriteGroupCombo();
  if (!combo || (combo->GetCurSel() < 0 && combo->GetCount() == 0)) return;
  CModalDialogGuard guard;
  if (!guard.CanShowDialog(this)) return;
  const CString url = GetDocHost()->CollapseMacros(doc->GetUrlInfo().GetUrl());
  CBMAddDlg dialog(combo->GetCurSel(), doc->GetTitle(), url, this);
  if (dialog.DoModal() == IDOK) BroadcastFavoritesChanged();
}

void CMainFrame::OnOrganizeFavorites() {
  CXTPControlComboBox* combo = GetFavoriteGroupCombo();
  if (!combo || combo->GetCurSel() < 0) return;
  CModalDialogGuard guard;
  if (!guard.CanShowDialog(this)) return;
  const int group = combo->GetCurSel();
  CBMOrganizeDlg dialog(this, group, combo->GetLBText(group));
  if (dialog.DoModal() == IDOK) BroadcastFavoritesChanged();
}

void CMainFrame::BroadcastFavoritesChanged() {
  // Every main frame shows the same bookmark file: all their bars are rebuilt.
  std::vector<HWND> frames;
  ::EnumWindows(
      [](HWND hWnd, LPARAM lParam) {
        if (FindMainFrameIndex(hWnd) != 0) reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(hWnd);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&frames));
  for (HWND hWnd : frames)
    if (::IsWindow(hWnd)) ::SendMessageA(hWnd, kMsgFavoritesChanged, 0, 0);
}

void CMainFrame::OnNewFavoriteGroup() {
  if (!GetFavoritesBar()) return;
  CModalDialogGuard guard;
  if (!guard.CanShowDialog(this)) return;
  int index = -1;
  if (!AddBookmarkCategory(&index, this) || index < 0) return;
  WriteSetting("LastGroup", index);
  BroadcastFavoritesChanged();
}

void CMainFrame::OnRenameFavoriteGroup() {
  CXTPControlComboBox* combo = GetFavoriteGroupCombo();
  if (!combo || combo->GetCurSel() < 0) return;
  CModalDialogGuard guard;
  if (!guard.CanShowDialog(this)) return;
  const int group = combo->GetCurSel();
  if (RenameBookmarkCategory(group, combo->GetLBText(group), this)) BroadcastFavoritesChanged();
}

void CMainFrame::OnDeleteFavoriteGroup() {
  CXTPControlComboBox* combo = GetFavoriteGroupCombo();
  if (!combo || combo->GetCurSel() < 0) return;
  CModalDialogGuard guard;
  if (!guard.CanShowDialog(this)) return;
  const int group = combo->GetCurSel();
  if (GetCommonHost()->AppMessageBoxId(this, kIdsAskDeleteFavoriteGroup, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  if (!DeleteBookmarkCategory(group)) return;
  // The shown group went: the bar shows the first.
  WriteSetting("LastGroup", 0);
  BroadcastFavoritesChanged();
}

void CMainFrame::OnOrderFavoriteGroups() {
  CXTPControlComboBox* combo = GetFavoriteGroupCombo();
  if (!combo || combo->GetCurSel() < 0) return;
  CModalDialogGuard guard;
  if (!guard.CanShowDialog(this)) return;
  CBMCategoryOrderDlg dialog(this);
  if (dialog.DoModal() == IDOK) BroadcastFavoritesChanged();
}

LRESULT CMainFrame::OnFavoritesChanged(WPARAM, LPARAM) {
  LoadFavoritesBar();
  return 0;
}
