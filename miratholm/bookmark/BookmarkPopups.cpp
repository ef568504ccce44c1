/*
 * Fills bookmark pop-ups from the XML nodes of the bookmark file and ties each control to its node
 * by command id. Opening a bar folder looks up its node by the control's own id, restarts the
 * shared id counter and adds one control per child; sub-folders fill themselves recursively during
 * that pass. The counter is global to the program and the maps belong to the host window, so the
 * order of resetting, registering and counting matters throughout.
 */
#include "miratholm/bookmark/BookmarkPopups.h"

#include "miratholm/bookmark/BookmarkFile.h"
#include "platform/mfc/CWnd.h"
#include "platform/xtp/CXTPPaintManager.h"

IMPLEMENT_DYNCREATE(CBMCtrlPopupBase, CXTPControlPopup)
IMPLEMENT_DYNCREATE(CBMCtrlPopup, CBMCtrlPopupBase)
IMPLEMENT_DYNCREATE(CBMSubFolderPopup, CBMCtrlPopupBase)

namespace {

BOOL IsNamed(const MSXML2::IXMLDOMNode& node, LPCSTR szName) {
  return node && node.GetnodeType() == MSXML2::NODE_ELEMENT && BookmarkNodeName(node).CompareNoCase(szName) == 0;
}

// The control's pop-up bar, made when it has none, emptied.
CXTPCommandBar* EmptyPopupBar(CXTPControlPopup* control) {
  if (control->GetCommandBar() == nullptr) {
    CXTPCommandBar* parent = control->GetParent();
    control->SetCommandBar(CXTPPopupBar::CreatePopupBar(parent ? parent->GetCommandBars() : nullptr));
  }
  CXTPCommandBar* bar = control->GetCommandBar();
  if (bar && bar->GetControls()) bar->GetControls()->RemoveAll();
  return bar;
}

// The result of each add is ignored on purpose of skipping: an unsupported node leaves no gap, and
// once the ids run out the remaining nodes add nothing.
void AddChildren(CXTPCommandBar* bar, const MSXML2::IXMLDOMNode& folder) {
  for (MSXML2::IXMLDOMNode n = folder.GetfirstChild(); n; n = n.GetnextSibling())
    AddBookmarkControl(bar->GetControls(), bar->GetCommandBars(), n);
}

}  // namespace

int& NextBookmarkPopupId() {
  static int next = kFirstBookmarkPopupId;
  return next;
}

// The output is emptied first, so a failed lookup never leaves an earlier link in it. An item
// whose link is missing or empty also gives FALSE.
BOOL CBookmarkControlMaps::GetPopupLink(int nId, CString& strUrl) const {
  strUrl.Empty();
  auto it = m_popup.find(nId);
  if (it == m_popup.end() || it->second.m_bFolder) return FALSE;
  strUrl = DecodeBookmarkUrl(BookmarkAttr(it->second.m_node, "Url"));
  return !strUrl.IsEmpty();
}

IBookmarkBarHost* FindBookmarkBarHost(CXTPCommandBar* pBar) {
  if (pBar == nullptr) return nullptr;
  // A bar that has no window yet cannot be walked up from, so the search then starts at its site.
  CWnd* w = pBar->GetSafeHwnd() ? static_cast<CWnd*>(pBar) : pBar->GetSite();
  for (; w != nullptr; w = w->GetParent())
    if (auto* host = dynamic_cast<IBookmarkBarHost*>(w)) return host;
  return nullptr;
}

BOOL AddBookmarkControl(CXTPControls* pControls, CXTPCommandBars* pCommandBars, const MSXML2::IXMLDOMNode& node) {
  // Ids 25360 to 25510 allow 151 controls per opening, sub-folder contents included. The check
  // comes before anything is created, so a refusal leaves nothing to free.
  if (pControls == nullptr || !node || NextBookmarkPopupId() > kLastBookmarkPopupId) return FALSE;
  IBookmarkBarHost* host = FindBookmarkBarHost(pControls->GetParent());
  if (host == nullptr) return FALSE;
  CBMControlInfo info;
  info.m_nId = NextBookmarkPopupId();
  info.m_node = node;
  CString text;
  CXTPControl* control = nullptr;
  CBMSubFolderPopup* folder = nullptr;
  int icon = 0;
  if (IsNamed(node, "FOLDER")) {
    text = BookmarkAttr(node, "Name");
    icon = kBookmarkFolderIcon;
    CXTPPopupBar* bar = CXTPPopupBar::CreatePopupBar(pCommandBars);
    bar->SetTitle(CXTPPaintManager::StripMnemonics(text));
    folder = static_cast<CBMSubFolderPopup*>(RUNTIME_CLASS(CBMSubFolderPopup)->CreateObject());
    folder->SetCommandBar(bar);
    control = folder;
    info.m_bFolder = TRUE;
  } else if (IsNamed(node, "ITEM")) {
    text = BookmarkAttr(node, "Text");
    icon = kBookmarkLinkIcon;
    control = new CXTPControlButton;
  } else {
    return FALSE;
  }
  control->SetStyle(xtpButtonIconAndCaption);
  control->SetCaption(ShortenBookmarkCaption(text));
  control->SetIconId(icon);
  control->SetTooltip(text);
  control->SetDescription(text);
  // The order from here on matters. A sub-folder finds its node through its own id and its host
  // through its parent, so it must be in the map and added to the bar before it is filled. The
  // counter must have moved on as well, or its first child would take the folder's id.
  host->GetBookmarkMaps().m_popup[info.m_nId] = info;
  pControls->Add(control, info.m_nId);
  ++NextBookmarkPopupId();
  // The pop-up shows as a menu built whole, so a sub-folder is filled now.
  if (folder) folder->OnSetPopup(TRUE);
  return TRUE;
}

// ---- The bar's folders ----

CBMCtrlPopup::~CBMCtrlPopup() { NextBookmarkPopupId() = kFirstBookmarkPopupId; }

BOOL CBMCtrlPopup::OnSetPopup(BOOL bPopup) {
  if (!bPopup) {
    // Only the counter restarts; m_popup stays filled until the next opening, so ids from the
    // closed pop-up can still be looked up.
    NextBookmarkPopupId() = kFirstBookmarkPopupId;
    return TRUE;
  }
  CXTPCommandBar* bar = EmptyPopupBar(this);
  IBookmarkBarHost* host = FindBookmarkBarHost(GetParent());
  if (bar == nullptr || host == nullptr) return FALSE;
  CBookmarkControlMaps& maps = host->GetBookmarkMaps();
  maps.m_popup.clear();
  auto it = maps.m_bar.find(GetID());
  if (it == maps.m_bar.end()) return FALSE;
  // Set after the old controls were removed, because sub-folder destructors also write the
  // counter.
  NextBookmarkPopupId() = kFirstBookmarkPopupId;
  AddChildren(bar, it->second.m_node);
  host->DelayBookmarkLayout();
  return TRUE;
}

void CBMCtrlPopup::OnClick(BOOL bKeyboard, CPoint pt) {
  if (!OnSetPopup(TRUE)) return;
  CBMCtrlPopupBase::OnClick(bKeyboard, pt);
  // Runs once the base class has handled the click, so the ids restart for the next folder.
  OnSetPopup(FALSE);
}

// ---- Sub-folders ----

CBMSubFolderPopup::CBMSubFolderPopup() : m_nSavedId(NextBookmarkPopupId()) { m_controlType = xtpControlPopup; }

CBMSubFolderPopup::~CBMSubFolderPopup() {
  // The comparison lets the counter go down only. If the bar folder has already reset it to 25360,
  // a sub-folder that saved 25362 must not raise it again.
  if (NextBookmarkPopupId() >= m_nSavedId) NextBookmarkPopupId() = m_nSavedId;
}

BOOL CBMSubFolderPopup::OnSetPopup(BOOL bPopup) {
  if (!bPopup) {
    if (NextBookmarkPopupId() >= m_nSavedId) NextBookmarkPopupId() = m_nSavedId;
    return TRUE;
  }
  // Taken again here because the constructor ran before this folder's own id was counted: a folder
  // with id 25361 saves 25361 when created and 25362 when filled, the first id of its children.
  m_nSavedId = NextBookmarkPopupId();
  CXTPCommandBar* bar = EmptyPopupBar(this);
  IBookmarkBarHost* host = bar ? FindBookmarkBarHost(GetParent()) : nullptr;
  if (host == nullptr) return TRUE;
  auto& popup = host->GetBookmarkMaps().m_popup;
  auto it = popup.find(GetID());
  if (it != popup.end()) AddChildren(bar, it->second.m_node);
  return TRUE;
}
