// The folders of the bookmark bar: a top-level folder of the selected category is a
// CBMCtrlPopup control on the bar; opening it fills its pop-up, at that moment, from the
// folder's elements in the bookmark file: links become buttons, sub-folders CBMSubFolderPopup
// pop-ups filled the same way. Every control inside gets a command id from one counter
// (25360 .. 25510); the main frame keeps, per command id, the file node the control stands
// for, and opens the link of a clicked id (decoded with DecodeBookmarkUrl).
//
// The main frame is found by walking up from the bar's window to the first window that is an
// IBookmarkBarHost. The pop-ups of this program's command bars are menus built whole when they
// open, so a top-level folder's sub-folders are filled when it opens, each control with an id
// of its own.
//
// UI thread only.
#pragma once
#include <map>

#include "platform/xml/msxml.h"
#include "platform/xtp/CXTPCommandBar.h"
#include "platform/xtp/CXTPControl.h"

class CXTPCommandBars;
class CWnd;

constexpr int kFirstBookmarkPopupId = 25360;
constexpr int kLastBookmarkPopupId = 25510;
constexpr int kFirstBookmarkBarId = 25311;
constexpr int kLastBookmarkBarId = 25340;
constexpr int kBookmarkLinkIcon = 25357;
constexpr int kBookmarkFolderIcon = 25358;

// What a bookmark control stands for.
struct CBMControlInfo {
  int m_nId = 0;
  BOOL m_bFolder = FALSE;
  MSXML2::IXMLDOMNode m_node;  // the FOLDER or ITEM element
};

// The main frame's two maps: the bar's top-level entries and the controls inside open pop-ups.
class CBookmarkControlMaps {
 public:
  std::map<int, CBMControlInfo> m_bar;
  std::map<int, CBMControlInfo> m_popup;
  // The link of a pop-up control's id, decoded; FALSE for a folder or an unknown id.
  BOOL GetPopupLink(int nId, CString& strUrl) const;
};

// Implemented by the main frame.
class IBookmarkBarHost {
 public:
  virtual ~IBookmarkBarHost() = default;
  virtual CBookmarkControlMaps& GetBookmarkMaps() = 0;
  // The frame lays itself out again at its next idle pass.
  virtual void DelayBookmarkLayout() {}
};

// The command id the next control placed into a bookmark pop-up gets.
int& NextBookmarkPopupId();
// The host above a command bar's window, or NULL.
IBookmarkBarHost* FindBookmarkBarHost(CXTPCommandBar* pBar);

// Adds one control for the node (FOLDER: a sub-folder pop-up, ITEM: a button); FALSE for any
// other node, past id 25510, or without a host.
BOOL AddBookmarkControl(CXTPControls* pControls, CXTPCommandBars* pCommandBars, const MSXML2::IXMLDOMNode& node);

// Clones are made through the runtime class of the control, so each class copies as itself.
class CBMCtrlPopupBase : public CXTPControlPopup {
  DECLARE_DYNCREATE(CBMCtrlPopupBase)
};

class CBMCtrlPopup : public CBMCtrlPopupBase {
  DECLARE_DYNCREATE(CBMCtrlPopup)
 public:
  ~CBMCtrlPopup() override;
  // Fills the pop-up from the file (TRUE) or ends it (FALSE); FALSE when it may not open.
  virtual BOOL OnSetPopup(BOOL bPopup);
  void OnClick(BOOL bKeyboard = FALSE, CPoint pt = CPoint(0, 0)) override;
};

class CBMSubFolderPopup : public CBMCtrlPopupBase {
  DECLARE_DYNCREATE(CBMSubFolderPopup)
 public:
  CBMSubFolderPopup();
  ~CBMSubFolderPopup() override;
  virtual BOOL OnSetPopup(BOOL bPopup);
  int m_nSavedId;
};
