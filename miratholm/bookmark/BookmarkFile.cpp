/*
 * Loads, edits and rewrites the bookmark XML by two routes that meet only in the file. The model
 * route parses the file into categories and nested nodes, then formats the whole model back to
 * text and writes it. The DOM route opens the document, changes one element and saves, parsing
 * afresh in each category operation so that no parsed state outlives the call. Both number
 * categories by their position among the root's element children, so an index from one route fits
 * the other as long as the file has not changed in between.
 */
#include "miratholm/bookmark/BookmarkFile.h"

#include <sys/stat.h>

#include <string>

#include "clientlibs/goxCommon/goxCommon.h"
#include "clientlibs/goxUtil/CXMLHelper.h"
#include "clientlibs/goxUtil/CXmlDoc.h"
#include "miratholm/bookmark/CBMNameDlg.h"
#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/docview/DocHost.h"
#include "miratholm/docview/PagePaths.h"
#include "platform/mfc/CWnd.h"
#include "platform/win32/atomicfile.h"
#include "platform/win32/pathmap.h"

// ---- The model ----

CBMContainer::CBMContainer(const CBMContainer& other) : CBMNode(other.m_nKind), m_strName(other.m_strName) {
  // The children are held by unique_ptr, so a copy has to clone them; Clone on a folder comes back
  // here, which copies the whole subtree.
  m_children.reserve(other.m_children.size());
  for (const auto& child : other.m_children) m_children.push_back(child->Clone());
}

CBMContainer& CBMContainer::operator=(const CBMContainer& other) {
  if (this != &other) {
    // The clones are built aside and the old children are released last. That keeps an assignment
    // from a container's own descendant valid: the source lives inside m_children and must survive
    // until its name and children have been copied.
    CBMChildren children;
    children.reserve(other.m_children.size());
    for (const auto& child : other.m_children) children.push_back(child->Clone());
    m_nKind = other.m_nKind;
    m_strName = other.m_strName;
    m_children = std::move(children);
  }
  return *this;
}

int CBMContainer::IndexOf(const CBMNode* pChild) const {
  for (size_t i = 0; i < m_children.size(); ++i)
    if (m_children[i].get() == pChild) return (int)i;
  return -1;
}

// ---- Texts ----

BOOL SameBookmarkName(const CString& a, const CString& b) { return a.CompareNoCase(b) == 0; }

CString BookmarkNodeName(const MSXML2::IXMLDOMNode& node) {
  if (!node) return CString();
  const std::string name = node.GetnodeName();
  return CString(name.data(), (int)name.size());
}

CString BookmarkAttr(const MSXML2::IXMLDOMNode& node, LPCSTR szName) {
  CString value;
  CXmlUtil::GetAttr(node, szName, value);
  return value;
}

void ShowBookmarkMessage(CWnd* pParent, UINT nId) { GetCommonHost()->AppMessageBoxId(pParent, nId, MB_ICONEXCLAMATION); }

CString DecodeBookmarkUrl(const CString& strUrl) {
  CString url = strUrl;
  // Undoing &amp; first lets one call remove two levels: "&amp;quot;" becomes "&quot;" and then a
  // plain double quote. With &amp; last it would stop at "&quot;".
  url.Replace("&amp;", "&");
  url.Replace("&quot;", "\"");
  url.Replace("&apos;", "'");
  url.Replace("&lt;", "<");
  url.Replace("&gt;", ">");
  return url;
}

CString ShortenBookmarkCaption(const CString& strText) {
  constexpr int kShown = 16;
  if (strText.GetLength() <= kShown) return strText;
  // A byte of 0x80 or more is taken as the first of a two-byte character, so the cut never splits
  // a pair. Twenty ASCII letters are cut at 16; if a pair starts at byte 15, the step goes from 15
  // to 17 and 17 bytes are kept.
  int cut = 0;
  while (cut < kShown) cut += ((unsigned char)strText[cut] >= 0x80 && cut + 1 < strText.GetLength()) ? 2 : 1;
  return strText.Left(cut) + "...";
}

namespace {

constexpr char kDeclBig5[] = "<?xml version='1.0' encoding='big5' ?>\n";
constexpr char kDeclGb[] = "<?xml version='1.0' encoding='gb2312' ?>\n";

// WriteWhole stores the bytes unchanged, so the declaration is what tells the parser how to read
// the names and captions that follow it.
const char* Declaration() { return IsTraditionChinese() ? kDeclBig5 : kDeclGb; }

BOOL IsElementNamed(const MSXML2::IXMLDOMNode& node, LPCSTR szName) {
  return node && node.GetnodeType() == MSXML2::NODE_ELEMENT && BookmarkNodeName(node).CompareNoCase(szName) == 0;
}

// The element children of a node, in order (comments and text are not entries).
std::vector<MSXML2::IXMLDOMNode> Elements(const MSXML2::IXMLDOMNode& parent) {
  std::vector<MSXML2::IXMLDOMNode> out;
  for (MSXML2::IXMLDOMNode n = parent.GetfirstChild(); n; n = n.GetnextSibling())
    if (n.GetnodeType() == MSXML2::NODE_ELEMENT) out.push_back(n);
  return out;
}

// Url: the double quote first, so it ends escaped twice (the consumer decodes once more).
CString EscapeUrl(CString s) {
  // A link a"b becomes a&quot;b and then a&amp;quot;b. The XML parser gives back a&quot;b, and
  // DecodeBookmarkUrl turns that into a"b.
  s.Replace("\"", "&quot;");
  s.Replace("&", "&amp;");
  s.Replace("'", "&apos;");
  s.Replace("<", "&lt;");
  s.Replace(">", "&gt;");
  return s;
}

// Captions are shown as read, so their ampersands are escaped first: a caption reads back as
// it was written.
CString EscapeText(CString s) {
  CString amp;
  if (!amp.LoadString(IDS_BM_CAPTION_AMPERSAND) || amp.IsEmpty()) amp = "&amp;";
  // The byte 0x01 holds the place of each original ampersand. The entities added below bring
  // ampersands of their own that must not be replaced, and the text loaded into amp goes in last
  // so that none of its characters are escaped.
  s.Replace("&", "\x01");
  s.Replace("\"", "&quot;");
  s.Replace("'", "&apos;");
  s.Replace("<", "&lt;");
  s.Replace(">", "&gt;");
  s.Replace("\x01", amp);
  return s;
}

CString EscapeName(CString s) {
  // The ampersand has to go first, or the entities made by the later lines would be escaped again:
  // R&D's becomes R&amp;D&apos;s.
  s.Replace("&", "&amp;");
  s.Replace("'", "&apos;");
  s.Replace("<", "&lt;");
  s.Replace(">", "&gt;");
  s.Replace("\"", "&quot;");
  return s;
}

// Recurses in step with the model, so the nesting of the elements is the nesting of the folders.
// Attribute values stand in single quotes, which is why each escaper must replace the apostrophe.
// A node of another kind writes nothing.
void WriteChildren(const CBMChildren& children, CString& out) {
  for (const auto& child : children) {
    if (child->m_nKind == kBMItem) {
      const auto* item = static_cast<const CBMItem*>(child.get());
      out += "<ITEM Text='" + EscapeText(item->m_strText) + "' Url='" + EscapeUrl(item->m_strUrl) + "' />\n";
    } else if (child->m_nKind == kBMFolder) {
      const auto* folder = static_cast<const CBMFolder*>(child.get());
      out += "<FOLDER Name='" + EscapeName(folder->m_strName) + "'>\n";
      WriteChildren(folder->m_children, out);
      out += "</FOLDER>\n";
    }
  }
}

// Folders deeper than this in a damaged or hand-made file are left out: the model, its menus and
// its writing all descend folder by folder.
constexpr int kMaxFolderDepth = 32;

// An element that is not a folder is read as an item, whatever its name. A dropped folder takes
// its contents with it, and since the writer knows only the model, dropped entries are gone from
// the file after the next SaveBookmarkCategories.
void LoadChildren(const MSXML2::IXMLDOMNode& parent, CBMChildren& children, int depth = 0) {
  for (const MSXML2::IXMLDOMNode& node : Elements(parent)) {
    if (IsElementNamed(node, "folder")) {
      // A category's own folders are read at depth 0, so 32 nested levels (0 to 31) are kept. In
      // the innermost one, items are still read and further folders are skipped.
      if (depth >= kMaxFolderDepth) continue;
      auto folder = std::make_unique<CBMFolder>(BookmarkAttr(node, "Name"));
      if (folder->m_strName.IsEmpty()) continue;
      LoadChildren(node, folder->m_children, depth + 1);
      children.push_back(std::move(folder));
    } else {
      auto item = std::make_unique<CBMItem>(BookmarkAttr(node, "Text"), BookmarkAttr(node, "Url"));
      if (item->m_strText.IsEmpty() || item->m_strUrl.IsEmpty()) continue;
      children.push_back(std::move(item));
    }
  }
}

// Mode 0600 leaves the file readable and writable by its owner alone. AtomicWriteFile reports
// success as 0.
BOOL WriteWhole(const CString& strText) {
  CString path;
  GetBookmarkFilePath(path);
  return AtomicWriteFile(PosixPathFromWin(path), std::string_view(strText.GetString(), (size_t)strText.GetLength()),
                         0600) == 0;
}

// The first category child of the root named so (ignoring case); a node without a Name does not
// match.
int FindNodeByName(const MSXML2::IXMLDOMNode& root, const CString& strName) {
  const auto children = Elements(root);
  // The index counts all element children, not just those called CATEGORY, to agree with the model
  // and with the operations that take an index.
  for (size_t i = 0; i < children.size(); ++i) {
    CString name;
    if (CXmlUtil::GetAttr(children[i], "Name", name) && SameBookmarkName(name, strName)) return (int)i;
  }
  return -1;
}

BOOL TextExistsUnder(const MSXML2::IXMLDOMNode& parent, const CString& strText, int depth = 0) {
  for (const MSXML2::IXMLDOMNode& node : Elements(parent)) {
    if (IsElementNamed(node, "ITEM")) {
      if (SameBookmarkName(BookmarkAttr(node, "Text"), strText)) return TRUE;
    } else if ((IsElementNamed(node, "FOLDER") || IsElementNamed(node, "CATEGORY")) && depth < kMaxFolderDepth) {
      if (TextExistsUnder(node, strText, depth + 1)) return TRUE;
    }
  }
  return FALSE;
}

BOOL AskName(CWnd* pParent, int nMode, const CString& strInitial, CString& strName) {
  // The guard lives until the function returns, so it spans the whole modal loop. strName is set
  // only after OK.
  CModalDialogGuard guard;
  if (!guard.CanShowDialog(pParent)) return FALSE;
  CBMNameDlg dlg(pParent, strInitial, nMode);
  if (goxDoModal(&dlg) != IDOK) return FALSE;
  strName = dlg.GetName();
  return TRUE;
}

}  // namespace

// ---- File access ----

void GetBookmarkFilePath(CString& strPath) { strPath = GetUserDataFolderPath() + "\\BookMark.xml"; }

BOOL BookmarkFileExists(CString& strPath) {
  GetBookmarkFilePath(strPath);
  struct stat st {};
  // A directory or other special file at the path counts as no bookmark file.
  if (::stat(PosixPathFromWin(strPath).c_str(), &st) == 0 && S_ISREG(st.st_mode)) return TRUE;
  strPath.Empty();
  return FALSE;
}

BOOL OpenBookmarkDocument(MSXML2::IXMLDOMDocument& doc, MSXML2::IXMLDOMNode& root) {
  // Cleared first, so that after any failure the caller holds a null root and not one from an
  // earlier document.
  root = nullptr;
  CString path;
  if (!BookmarkFileExists(path)) return FALSE;
  if (!CXMLHelper::ParseXMLFile(path, doc)) return FALSE;
  root = doc.selectSingleNode("/BOOKMARK");
  return root ? TRUE : FALSE;
}

BOOL SaveBookmarkDocument(const MSXML2::IXMLDOMDocument& doc) {
  CString path;
  GetBookmarkFilePath(path);
  return SUCCEEDED(doc.save(path)) ? TRUE : FALSE;
}

BOOL GetAuthorizedBookmarkXml(CString& strXml) {
  // Emptied before anything can fail; CreateDefaultBookmarkFile ignores the result and relies on
  // the text being empty.
  strXml.Empty();
  CXmlDoc config;
  if (!GetDocHost()->LoadMenuConfigDoc(config) || !config.IsLoaded()) return FALSE;
  CString query = "/Configuration/BOOKMARK";
  const CString key = GetDocHost()->GetFullMenuKey();
  if (!key.IsEmpty()) {
    CString user = "//UserAuth/BOOKMARK";
    // With a key of K1 the query becomes //K1/BOOKMARK. It replaces the general one only if such a
    // node exists; otherwise the user gets the general BOOKMARK element.
    user.Replace("UserAuth", key);
    if (config.GetDocument().selectSingleNode(user)) query = user;
  }
  MSXML2::IXMLDOMNode node = config.GetDocument().selectSingleNode(query);
  if (!node) return FALSE;
  const std::string xml = node.Getxml();
  strXml = CString(xml.data(), (int)xml.size());
  return TRUE;
}

// Does not check for an existing file, so a call replaces whatever is there.
BOOL CreateDefaultBookmarkFile() {
  CString lines;
  for (UINT id = IDS_BM_DEFAULT_CATEGORY_FIRST; id < IDS_BM_DEFAULT_CATEGORY_FIRST + 5; ++id) {
    CString name;
    name.LoadString(id);
    lines += "<CATEGORY Name='" + EscapeName(name) + "'></CATEGORY>\n";
  }
  CString body;
  CString authorised;
  GetAuthorizedBookmarkXml(authorised);
  const int close = authorised.Find("</BOOKMARK>");
  if (close >= 0) {
    // The defaults go in just before the closing tag, after the authorised categories.
    body = authorised.Left(close) + lines + authorised.Mid(close);
  } else if (!authorised.IsEmpty()) {
    // An empty element "<BOOKMARK/>" (or "<BOOKMARK .../>"): opened up around the five.
    const int end = authorised.ReverseFind('/');
    // In "<BOOKMARK/>" the last slash is at 9, so the nine characters "<BOOKMARK" are kept and
    // then closed with ">". Searching from the end passes over slashes inside attribute values.
    body = end > 0 ? authorised.Left(end) + ">" + lines + "</BOOKMARK>" : "<BOOKMARK>" + lines + "</BOOKMARK>";
  } else {
    body = "<BOOKMARK>" + lines + "</BOOKMARK>";
  }
  return WriteWhole(CString(Declaration()) + body);
}

// ---- Model ----

void LoadBookmarkCategories(CBMCategoryArray& categories) {
  categories.clear();
  MSXML2::IXMLDOMDocument doc;
  MSXML2::IXMLDOMNode root;
  if (!OpenBookmarkDocument(doc, root)) return;
  for (const MSXML2::IXMLDOMNode& node : Elements(root)) {
    // A category is added even when its Name is missing; skipping it would shift the later indexes
    // away from those of the file.
    categories.emplace_back(BookmarkAttr(node, "Name"));
    LoadChildren(node, categories.back().m_children);
  }
}

// An empty model still gives a BOOKMARK root, so the result can be opened again and categories
// added to it.
CString FormatBookmarkFile(const CBMCategoryArray& categories) {
  CString out = Declaration();
  out += "<BOOKMARK>\n";
  for (const CBMCategory& category : categories) {
    out += "<CATEGORY Name='" + EscapeName(category.m_strName) + "'>\n";
    WriteChildren(category.m_children, out);
    out += "</CATEGORY>\n";
  }
  out += "</BOOKMARK>\n";
  return out;
}

BOOL SaveBookmarkCategories(const CBMCategoryArray& categories, HWND hOwner) {
  if (WriteWhole(FormatBookmarkFile(categories))) return TRUE;
  goxShowMessage(hOwner, IDS_BM_WRITE_FAILED, 0);
  return FALSE;
}

// ---- Category operations ----

BOOL FindBookmarkCategory(LPCSTR szName, int* pIndex) {
  // Set before the early return, so the caller sees -1 when the file cannot be opened too.
  if (pIndex) *pIndex = -1;
  MSXML2::IXMLDOMDocument doc;
  MSXML2::IXMLDOMNode root;
  if (szName == nullptr || !OpenBookmarkDocument(doc, root)) return FALSE;
  const int found = FindNodeByName(root, szName);
  if (pIndex) *pIndex = found;
  return found >= 0;
}

BOOL AddBookmarkCategory(int* pIndex, CWnd* pParent) {
  CString name;
  // The name is asked for before the document is opened, so the checks and the save work on the
  // file as it is after the dialog closes.
  if (!AskName(pParent, CBMNameDlg::kNewCategory, CString(), name)) return FALSE;
  return AddBookmarkCategoryNamed(name, pIndex, pParent);
}

BOOL AddBookmarkCategoryNamed(const CString& strName, int* pIndex, CWnd* pParent) {
  MSXML2::IXMLDOMDocument doc;
  MSXML2::IXMLDOMNode root;
  if (strName.IsEmpty() || !OpenBookmarkDocument(doc, root)) return FALSE;
  const int count = (int)Elements(root).size();
  if (count >= kMaxBookmarkCategories) {
    ShowBookmarkMessage(pParent, IDS_BM_TOO_MANY_CATEGORIES);
    return FALSE;
  }
  if (FindNodeByName(root, strName) >= 0) {
    ShowBookmarkMessage(pParent, IDS_BM_NAME_USED);
    return FALSE;
  }
  MSXML2::IXMLDOMElement category = doc.createElement("CATEGORY");
  if (!category || FAILED(category.setAttribute("Name", strName)) || !root.appendChild(category)) return FALSE;
  if (!SaveBookmarkDocument(doc)) return FALSE;
  // The new element is the last child, so its index is the old count: with 19 categories it gets
  // 19, and with 20 the limit above refuses it. The index is reported only once the save has
  // succeeded.
  if (pIndex) *pIndex = count;
  return TRUE;
}

BOOL RenameBookmarkCategory(int nIndex, const CString& strCurrent, CWnd* pParent) {
  {
    // Checks the index before bothering the user, and the block drops this document before the
    // dialog opens. The file may change while the dialog is up, so RenameBookmarkCategoryTo parses
    // and checks again.
    MSXML2::IXMLDOMDocument doc;
    MSXML2::IXMLDOMNode root;
    if (!OpenBookmarkDocument(doc, root) || nIndex < 0 || nIndex >= (int)Elements(root).size()) return FALSE;
  }
  CString name;
  if (!AskName(pParent, CBMNameDlg::kRenameCategory, strCurrent, name)) return FALSE;
  return RenameBookmarkCategoryTo(nIndex, strCurrent, name, pParent);
}

BOOL RenameBookmarkCategoryTo(int nIndex, const CString& strCurrent, const CString& strName, CWnd* pParent) {
  MSXML2::IXMLDOMDocument doc;
  MSXML2::IXMLDOMNode root;
  if (!OpenBookmarkDocument(doc, root)) return FALSE;
  const auto children = Elements(root);
  if (nIndex < 0 || nIndex >= (int)children.size() || strName.IsEmpty()) return FALSE;
  // Names are compared ignoring case, so going from "news" to "News" counts as no change and
  // returns FALSE without a message.
  if (SameBookmarkName(strName, strCurrent)) return FALSE;
  const int other = FindNodeByName(root, strName);
  // A match at nIndex is the category itself and no clash; this can happen when strCurrent differs
  // from the name in the file.
  if (other >= 0 && other != nIndex) {
    ShowBookmarkMessage(pParent, IDS_BM_NAME_USED);
    return FALSE;
  }
  MSXML2::IXMLDOMElement category(children[nIndex]);
  if (!category || FAILED(category.setAttribute("Name", strName))) return FALSE;
  return SaveBookmarkDocument(doc);
}

BOOL DeleteBookmarkCategory(int nIndex) {
  MSXML2::IXMLDOMDocument doc;
  MSXML2::IXMLDOMNode root;
  if (!OpenBookmarkDocument(doc, root)) return FALSE;
  const auto children = Elements(root);
  if (nIndex < 0 || nIndex >= (int)children.size()) return FALSE;
  // Later categories move down by one: after deleting 2, the former 3 is 2. Indexes held by a
  // caller must be adjusted.
  if (!root.removeChild(children[nIndex])) return FALSE;
  return SaveBookmarkDocument(doc);
}

// The parent must be a node of doc, because it is doc that gets saved. If only the save fails, the
// item stays in the caller's document although the file lacks it.
BOOL AppendBookmarkItem(MSXML2::IXMLDOMDocument& doc, MSXML2::IXMLDOMNode& parent, LPCSTR szUrl, LPCSTR szText) {
  if (!doc || !parent || szUrl == nullptr || szText == nullptr) return FALSE;
  MSXML2::IXMLDOMElement item = doc.createElement("ITEM");
  if (!item || FAILED(item.setAttribute("Text", szText)) || FAILED(item.setAttribute("Url", szUrl))) return FALSE;
  if (!parent.appendChild(item)) return FALSE;
  return SaveBookmarkDocument(doc);
}

BOOL BookmarkTextExists(LPCSTR szText, int nIndex) {
  MSXML2::IXMLDOMDocument doc;
  MSXML2::IXMLDOMNode root;
  if (szText == nullptr || !OpenBookmarkDocument(doc, root)) return FALSE;
  const auto children = Elements(root);
  // An index out of range gives the same FALSE as a caption that is not found.
  if (nIndex < 0 || nIndex >= (int)children.size()) return FALSE;
  return TextExistsUnder(children[nIndex], szText);
}
