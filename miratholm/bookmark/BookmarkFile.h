// The user's bookmarks: captioned links kept in named categories, optionally nested in folders,
// in BookMark.xml of the user data folder (one file per user, read by every main frame).
//
// The file: root BOOKMARK; each child of the root is a category (written as CATEGORY Name=...);
// inside a category or folder, FOLDER elements (Name, children as for a category) and ITEM
// elements (Text, the caption; Url, the link). Element names are compared ignoring case.
//
// Two ways of changing it: the editors load the whole file into a model (CBMCategoryArray) and
// write it back whole with the text writer (SaveBookmarkCategories); the category operations and
// AppendBookmarkItem change the file through the XML DOM and save it in place. Every write
// replaces the file whole (a temporary file renamed over it), so a failed write leaves the old
// file as it was. Nothing caches the file between operations.
//
// A link read from the file may still carry the entities &amp; &quot; &apos; &lt; &gt; (the text
// writer escapes a double quote twice and the add-bookmark dialog escapes <, > and & before the
// DOM escapes them again); whoever opens a bookmark decodes once more (DecodeBookmarkUrl).
//
// UI thread only.
#pragma once
#include <memory>
#include <vector>

#include "platform/mfc/CString.h"
#include "platform/win32/wintypes.h"
#include "platform/xml/msxml.h"

class CWnd;

// ---- Limits and texts ----
constexpr int kMaxBookmarkCategories = 20;
constexpr int kMaxBookmarkChildren = 30;
constexpr int kMaxBookmarkFolderDepth = 3;
constexpr int kMaxBookmarkNameBytes = 61;

enum : UINT {
  IDS_BM_TOO_MANY_CATEGORIES = 62925,
  IDS_BM_TOO_MANY_CHILDREN = 62926,
  IDS_BM_NAME_USED = 62927,
  IDS_BM_WRITE_FAILED = 62928,
  IDS_BM_TITLE_NEW_CATEGORY = 62931,
  IDS_BM_TITLE_NEW_FOLDER = 62933,
  IDS_BM_TITLE_RENAME_CATEGORY = 62935,
  IDS_BM_PROMPT_CATEGORY = 62938,
  IDS_BM_PROMPT_FOLDER = 62939,
  IDS_BM_NAME_TOO_LONG = 62988,
  IDS_BM_NAME_EMPTY = 62989,
  IDS_BM_DEFAULT_CATEGORY_FIRST = 62990,  // .. 62994, the five default categories
  IDS_BM_FOLDER_TOO_DEEP = 62995,
  IDS_BM_CAPTION_AMPERSAND = 62996,  // what an ampersand of a caption is written as
};

// ---- The model ----
enum { kBMItem = 4, kBMFolder = 5, kBMCategory = 6 };

// Every node begins with its kind, so a holder of a node pointer can tell what it is.
class CBMNode {
 public:
  explicit CBMNode(int nKind) : m_nKind(nKind) {}
  virtual ~CBMNode() = default;
  virtual std::unique_ptr<CBMNode> Clone() const = 0;
  int m_nKind;
};

class CBMItem : public CBMNode {
 public:
  CBMItem() : CBMNode(kBMItem) {}
  CBMItem(const CString& strText, const CString& strUrl) : CBMNode(kBMItem), m_strText(strText), m_strUrl(strUrl) {}
  std::unique_ptr<CBMNode> Clone() const override { return std::make_unique<CBMItem>(m_strText, m_strUrl); }
  CString m_strText;
  CString m_strUrl;
};

using CBMChildren = std::vector<std::unique_ptr<CBMNode>>;

// A category or folder: a name and its children in display order.
class CBMContainer : public CBMNode {
 public:
  explicit CBMContainer(int nKind, const CString& strName = CString()) : CBMNode(nKind), m_strName(strName) {}
  CBMContainer(const CBMContainer& other);
  CBMContainer& operator=(const CBMContainer& other);
  CBMContainer(CBMContainer&&) = default;
  CBMContainer& operator=(CBMContainer&&) = default;
  // The index of the child, -1 when it is not one.
  int IndexOf(const CBMNode* pChild) const;
  CString m_strName;
  CBMChildren m_children;
};

class CBMFolder : public CBMContainer {
 public:
  explicit CBMFolder(const CString& strName = CString()) : CBMContainer(kBMFolder, strName) {}
  std::unique_ptr<CBMNode> Clone() const override { return std::make_unique<CBMFolder>(*this); }
};

class CBMCategory : public CBMContainer {
 public:
  explicit CBMCategory(const CString& strName = CString()) : CBMContainer(kBMCategory, strName) {}
  std::unique_ptr<CBMNode> Clone() const override { return std::make_unique<CBMCategory>(*this); }
};

using CBMCategoryArray = std::vector<CBMCategory>;

// ---- File access ----
// The user data folder followed by "\BookMark.xml" (a program path).
void GetBookmarkFilePath(CString& strPath);
// TRUE, with the path, when the file exists; otherwise FALSE and an empty path.
BOOL BookmarkFileExists(CString& strPath);
// Parses the file; the root is the first node of "/BOOKMARK". FALSE when the file is missing,
// does not parse or has no BOOKMARK root.
BOOL OpenBookmarkDocument(MSXML2::IXMLDOMDocument& doc, MSXML2::IXMLDOMNode& root);
// Saves a document opened by OpenBookmarkDocument back to the bookmark path.
BOOL SaveBookmarkDocument(const MSXML2::IXMLDOMDocument& doc);
// Writes a new file: the authorised categories of the menu definition, then the five default
// ones. FALSE when the file cannot be written.
BOOL CreateDefaultBookmarkFile();
// The XML text of the BOOKMARK element the user's menu authorisation predefines; FALSE when the
// menu definition cannot be loaded or has none.
BOOL GetAuthorizedBookmarkXml(CString& strXml);

// ---- Model ----
// Empties the array and loads the file; a missing or unreadable file leaves it empty. Folders
// without a name and items without a caption or a link are dropped.
void LoadBookmarkCategories(CBMCategoryArray& categories);
// Writes the whole file from the model (the text writer); FALSE, after message 62928 to the
// owner, when it cannot be written (the old file stays).
BOOL SaveBookmarkCategories(const CBMCategoryArray& categories, HWND hOwner);
// The file text the writer makes for the model.
CString FormatBookmarkFile(const CBMCategoryArray& categories);

// ---- Category operations on the file ----
// The index of the first category named so (ignoring case); -1 and FALSE when none.
BOOL FindBookmarkCategory(LPCSTR szName, int* pIndex);
// Asks for a name (the name dialog, mode 0) and appends a category; its index through pIndex.
BOOL AddBookmarkCategory(int* pIndex, CWnd* pParent);
// Asks for a new name (mode 4) and renames the category; TRUE when the file changed.
BOOL RenameBookmarkCategory(int nIndex, const CString& strCurrent, CWnd* pParent);
// Removes the category with everything in it; TRUE when the file changed.
BOOL DeleteBookmarkCategory(int nIndex);
// The same operations with the name given (what the dialog would answer); messages as above.
BOOL AddBookmarkCategoryNamed(const CString& strName, int* pIndex, CWnd* pParent);
BOOL RenameBookmarkCategoryTo(int nIndex, const CString& strCurrent, const CString& strName, CWnd* pParent);

// Appends an ITEM (Text, then Url) as the parent's last child and saves the document.
BOOL AppendBookmarkItem(MSXML2::IXMLDOMDocument& doc, MSXML2::IXMLDOMNode& parent, LPCSTR szUrl, LPCSTR szText);

// TRUE when an ITEM anywhere in the category at nIndex has the caption (ignoring case).
BOOL BookmarkTextExists(LPCSTR szText, int nIndex);

// ---- Texts ----
// A link from the file decoded once more: &amp; &quot; &apos; &lt; &gt; in this order.
CString DecodeBookmarkUrl(const CString& strUrl);
// The caption of a bookmark control: a text longer than 16 bytes is cut at the first character
// boundary at or after byte 16 and "..." is appended.
CString ShortenBookmarkCaption(const CString& strText);
// Whether two names are the same, ignoring case (ASCII letters).
BOOL SameBookmarkName(const CString& a, const CString& b);
// The name of an element and an attribute (empty when missing).
CString BookmarkNodeName(const MSXML2::IXMLDOMNode& node);
CString BookmarkAttr(const MSXML2::IXMLDOMNode& node, LPCSTR szName);

// Shows a bookmark message (exclamation icon) over the parent.
void ShowBookmarkMessage(CWnd* pParent, UINT nId);
