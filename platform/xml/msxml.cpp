// MSXML's DOM over pugixml, in code-page bytes.
//
// pugixml parses in its UTF-8 mode without converting anything, so Big5/GBK bytes travel through
// unchanged (their trail bytes never collide with XML markup). The two places where Unicode
// enters are handled before parsing: a file in another encoding is converted to the code page,
// and numeric character references above ASCII are replaced by their code-page bytes.
//
// pugixml cannot hold a node outside a tree, nor keep a freed node's handle valid. So every
// tree has a hidden top-level element, the orphanage, that holds created-but-unattached and
// removed nodes; it never shows in children, selections or output. Nodes are never freed while
// their tree lives (removal moves them there), and an attribute handle is checked against its
// element's list before use, so a stale handle reads as a missing attribute, never freed memory.
#include "platform/xml/msxml.h"

#include <fcntl.h>
#include <iconv.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/win32/atomicfile.h"
#include "platform/win32/codepage.h"
#include "platform/win32/pathmap.h"

namespace MSXML2 {

const CLSID CLSID_DOMDocument = {0xF6D90F11, 0x9C73, 0x11D3, {0xB3, 0x2E, 0x00, 0xC0, 0x4F, 0x99, 0x0B, 0xB4}};
const CLSID CLSID_DOMDocument30 = {0xF5078F32, 0xC551, 0x11D3, {0x89, 0xB9, 0x00, 0x00, 0xF8, 0x1F, 0xE2, 0x21}};
const CLSID CLSID_DOMDocument60 = {0x88D96A05, 0xF192, 0x11D4, {0xA6, 0x5F, 0x00, 0x40, 0x96, 0x32, 0x51, 0xE5}};

namespace detail {

// No XML name may start with '#', so a parsed element cannot bear this name. The code still
// recognises the holder by pointer (IsOrphanage), not by name.
constexpr const char* kOrphanage = "#orphans";

// One parsed tree with its bookkeeping. Node handles share ownership of it, so a tree replaced by
// a later load lives on until the last handle into it is gone. It must stay where it was built,
// since the tree points into source.
struct DocState {
  // The parsed text: the tree's names and values point into it (parsed in place, so a load
  // copies the text once), and it goes after the tree.
  std::string source;
  pugi::xml_document doc;
  // Null until something first needs parking; IsOrphanage is false for every node until then.
  pugi::xml_node_struct* orphans = nullptr;
  // Weak, because the DocObject owns this state: a strong reference back would keep both alive for
  // ever.
  std::weak_ptr<DocObject> owner;
  // The copy Gettext reads, so that a handle's text follows the setting of its own tree.
  bool preserveWhiteSpace = false;
  // XML declarations can only sit at the top of a document, not in the orphanage: created or
  // removed ones wait there, hidden, until they are inserted.
  std::vector<pugi::xml_node_struct*> hiddenDeclarations;

  pugi::xml_node Orphanage() {
    if (!orphans) orphans = doc.append_child(kOrphanage).internal_object();
    return pugi::xml_node(orphans);
  }
  bool IsOrphanage(pugi::xml_node n) const { return orphans && n.internal_object() == orphans; }

  // The document for nodes of the tree, or the orphan subtree a node sits in.
  pugi::xml_node TreeOf(pugi::xml_node n) const {
    // The holder itself is no tree's node (a selection of every node meets it).
    if (!n || n.type() == pugi::node_document || IsOrphanage(n)) return n;
    // Climb to the ancestor that is a direct child of the document. It is either part of the real
    // tree or the orphanage.
    pugi::xml_node top = n;
    while (top.parent() && top.parent().type() != pugi::node_document) top = top.parent();
    if (!IsOrphanage(top)) return doc;
    // Among orphans, each child of the orphanage is a tree of its own: climb again, this time
    // stopping just below the holder.
    pugi::xml_node sub = n;
    while (sub.parent() != top) sub = sub.parent();
    return sub;
  }
  // TreeOf for the many nodes of one selection: the answers of the ancestors met on the way up
  // are kept in known, so that a selection from a tree nested n deep costs n steps, not n * n.
  using TreeCache = std::unordered_map<pugi::xml_node_struct*, pugi::xml_node_struct*>;
  pugi::xml_node TreeOf(pugi::xml_node n, TreeCache& known) const {
    if (!n || n.type() == pugi::node_document || IsOrphanage(n)) return n;
    // Nodes passed on the way up whose answer is not known yet; all of them get the same answer at
    // the end.
    std::vector<pugi::xml_node_struct*> path;
    pugi::xml_node cur = n, tree;
    for (;;) {
      if (auto it = known.find(cur.internal_object()); it != known.end()) {
        tree = pugi::xml_node(it->second);
        break;
      }
      path.push_back(cur.internal_object());
      pugi::xml_node up = cur.parent();
      if (!up || up.type() == pugi::node_document) {
        tree = doc;
        break;
      }
      // cur sits directly under the holder, so it is itself the root of its orphan tree.
      if (IsOrphanage(up)) {
        tree = cur;
        break;
      }
      cur = up;
    }
    // Entries stay right only while the tree keeps its shape, so a cache must not outlive the
    // selection it was made for.
    for (pugi::xml_node_struct* p : path) known[p] = tree.internal_object();
    return tree;
  }
  bool Hidden(pugi::xml_node n) const {
    return std::find(hiddenDeclarations.begin(), hiddenDeclarations.end(), n.internal_object()) !=
           hiddenDeclarations.end();
  }
  void Show(pugi::xml_node n) {
    hiddenDeclarations.erase(std::remove(hiddenDeclarations.begin(), hiddenDeclarations.end(), n.internal_object()),
                             hiddenDeclarations.end());
  }
  // The type is tested first, so the linear search through hiddenDeclarations runs for
  // declarations alone.
  bool Visible(pugi::xml_node n) const {
    return n && !IsOrphanage(n) && (n.type() != pugi::node_declaration || !Hidden(n));
  }

  static IXMLDOMNode Make(const std::shared_ptr<DocState>& st, pugi::xml_node n);
  static IXMLDOMNode MakeAttr(const std::shared_ptr<DocState>& st, pugi::xml_node element, pugi::xml_attribute a);
  static IXMLDOMDocument MakeDocument(const std::shared_ptr<DocObject>& obj);
};

// What a document handle refers to: the settings, the last error and the current tree. Loading
// swaps state for a new one, and document handles follow because they reach the tree through this
// object.
struct DocObject {
  std::shared_ptr<DocState> state;
  bool async = true, validateOnParse = true, preserveWhiteSpace = false, resolveExternals = false;
  IXMLDOMParseError error;

  void SetError(long code, const std::string& reason, const std::string& text, ptrdiff_t offset, const std::string& url) {
    error = IXMLDOMParseError();
    error.errorCode_ = code;
    error.reason_ = reason;
    error.url_ = url;
    // A negative offset means the failure has no place in the text, as with a missing file; the
    // position fields keep their defaults.
    if (offset < 0) return;
    long line = 1, col = 1;
    size_t lineStart = 0;
    for (ptrdiff_t i = 0; i < offset && static_cast<size_t>(i) < text.size(); ++i) {
      if (text[i] == '\n') {
        ++line;
        col = 1;
        lineStart = static_cast<size_t>(i) + 1;
      } else {
        ++col;
      }
    }
    error.line_ = line;
    error.linepos_ = col;
    error.filepos_ = static_cast<long>(offset);
    size_t lineEnd = text.find_first_of("\r\n", lineStart);
    error.srcText_ = text.substr(lineStart, lineEnd == std::string::npos ? std::string::npos : lineEnd - lineStart);
  }
};

// The result of a query or child listing, fixed when it was made: later changes to the tree add or
// drop no items. The cursor serves nextNode and reset; Getitem leaves it alone.
struct NodeListState {
  std::vector<IXMLDOMNode> items;
  size_t cursor = 0;
};

}  // namespace detail

using detail::DocObject;
using detail::DocState;
using detail::NodeListState;

namespace {

DOMNodeType KindOf(pugi::xml_node n) {
  switch (n.type()) {
    case pugi::node_element: return NODE_ELEMENT;
    case pugi::node_pcdata: return NODE_TEXT;
    case pugi::node_cdata: return NODE_CDATA_SECTION;
    case pugi::node_comment: return NODE_COMMENT;
    case pugi::node_pi:
    // pugixml gives the XML declaration a type of its own, while the DOM counts it as a processing
    // instruction. Code that must tell them apart asks the pugixml node, not the handle's kind.
    case pugi::node_declaration: return NODE_PROCESSING_INSTRUCTION;
    case pugi::node_doctype: return NODE_DOCUMENT_TYPE;
    case pugi::node_document: return NODE_DOCUMENT;
    default: return NODE_INVALID;
  }
}

// Looks for the address in the element's list and never reads through a, which may point to an
// attribute already removed.
bool ValidAttr(pugi::xml_node element, pugi::xml_attribute_struct* a) {
  for (pugi::xml_attribute x = element.first_attribute(); x; x = x.next_attribute())
    if (x.internal_object() == a) return true;
  return false;
}

// In document order, walking the tree by its links: a peer's answer may nest as deep as it likes,
// and the stack must not grow with it.
void AppendText(pugi::xml_node n, std::string& out) {
  pugi::xml_node c = n.first_child();
  while (c) {
    switch (c.type()) {
      case pugi::node_pcdata:
      case pugi::node_cdata: out += c.value(); break;
      case pugi::node_element:
        // Going down skips the climb below. For <a>x<b>y</b>z</a> the walk takes x, enters b for
        // y, climbs back to b and goes on to z.
        if (c.first_child()) {
          c = c.first_child();
          continue;
        }
        break;
      default: break;
    }
    while (!c.next_sibling() && c != n) c = c.parent();
    // The climb stops at n itself before looking at its siblings, so text outside n is not picked
    // up.
    if (c == n) break;
    c = c.next_sibling();
  }
}

std::string TrimSpace(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r\n"), b = s.find_last_not_of(" \t\r\n");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

struct StringWriter : pugi::xml_writer {
  std::string out;
  void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
};

std::string Print(pugi::xml_node n) {
  StringWriter w;
  // Raw format adds no indentation or line breaks, and naming UTF-8 as the output encoding makes
  // pugixml pass the code-page bytes on unconverted.
  n.print(w, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
  return w.out;
}

// The compiled queries of this thread, so that a page reader's repeated paths compile once.
const pugi::xpath_query* Compile(const char* xpath) {
  // One cache per thread, so no lock is needed. The pointer returned belongs to the cache, and a
  // later Compile on the same thread may empty it: use the query before compiling another.
  thread_local std::unordered_map<std::string, std::unique_ptr<pugi::xpath_query>> cache;
  auto it = cache.find(xpath);
  if (it != cache.end()) return it->second.get();
  if (cache.size() > 128) cache.clear();
  std::unique_ptr<pugi::xpath_query> q;
  try {
    // A malformed path yields null, by exception or by the test below, and is not cached; callers
    // answer with an empty result.
    q = std::make_unique<pugi::xpath_query>(xpath);
  } catch (const pugi::xpath_exception&) {
    return nullptr;
  }
  if (!*q) return nullptr;
  return (cache[xpath] = std::move(q)).get();
}

// ---- Text conversion ---------------------------------------------------------------------------

bool IsAcpName(const std::string& enc) {
  static const char* big5[] = {"big5", "cp950", "x-x-big5", "windows-950", "ms950", "big-5"};
  static const char* gbk[] = {"gb2312", "gbk", "cp936", "windows-936", "ms936", "x-gbk"};
  UINT acp = GetACP();
  // Any code page other than 936 is matched against the Big5 names.
  const char** names = acp == 936 ? gbk : big5;
  // The bound is the length of both lists; they have to grow together.
  for (size_t i = 0; i < 6; ++i)
    if (strcasecmp(enc.c_str(), names[i]) == 0) return true;
  return false;
}

bool IsUtf8Name(const std::string& enc) { return strcasecmp(enc.c_str(), "utf-8") == 0 || strcasecmp(enc.c_str(), "utf8") == 0; }

bool ValidUtf8(const std::string& s) {
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the length: 0xxxxxxx is 1, 110xxxxx 2, 1110xxxx 3, 11110xxx
    // 4. A Big5 pair such as A4 40 fails at once, since A4 (10100100) fits none of them.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

bool Iconv(const std::string& in, const char* from, const char* to, std::string* out) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  out->clear();
  // Four output bytes for each input byte usually let one pass do; when they do not, the loop goes
  // round again with the same buffer.
  std::vector<char> buf(in.size() * 4 + 16);
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  bool ok = true;
  while (srcLeft > 0) {
    char* dst = buf.data();
    size_t dstLeft = buf.size();
    size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    out->append(buf.data(), buf.size() - dstLeft);
    // E2BIG only says that the buffer is full: its bytes are already appended, and iconv goes on
    // from where src now stands. An invalid or cut-off sequence ends the conversion as a failure.
    if (r == static_cast<size_t>(-1) && errno != E2BIG) {
      ok = false;
      break;
    }
  }
  iconv_close(cd);
  return ok;
}

// The encoding named in an XML declaration at the start of the text; empty when none.
std::string DeclaredEncoding(const std::string& text) {
  if (text.compare(0, 5, "<?xml") != 0) return std::string();
  size_t end = text.find("?>");
  std::string decl = text.substr(0, end);
  size_t pos = decl.find("encoding");
  if (pos == std::string::npos) return std::string();
  pos = decl.find_first_of("'\"", pos);
  if (pos == std::string::npos) return std::string();
  // The closing quote must be the same character as the opening one, so encoding='gbk' and
  // encoding="gbk" both give gbk.
  size_t close = decl.find(decl[pos], pos + 1);
  if (close == std::string::npos) return std::string();
  return decl.substr(pos + 1, close - pos - 1);
}

// File bytes in the active code page, by BOM or declaration. False when they do not convert.
bool FileTextToAcp(std::string bytes, std::string* out) {
  // A byte order mark is looked at first and outranks whatever the declaration says.
  if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
    *out = Utf8ToAcp(bytes.substr(3));
    return true;
  }
  if (bytes.size() >= 2 && ((bytes[0] == '\xFF' && bytes[1] == '\xFE') || (bytes[0] == '\xFE' && bytes[1] == '\xFF'))) {
    std::string utf8;
    // The mark stays in the input, because iconv reads the byte order from it.
    if (!Iconv(bytes, "UTF-16", "UTF-8", &utf8)) return false;
    *out = Utf8ToAcp(utf8);
    return true;
  }
  // The declaration itself is not rewritten after conversion. Parsing ignores it, as the encoding
  // is given outright, and save uses it to write the file in the encoding it came in.
  std::string enc = DeclaredEncoding(bytes);
  if (enc.empty()) {
    // XML's default is UTF-8; a file of code-page bytes without a declaration is taken as it is.
    *out = ValidUtf8(bytes) ? Utf8ToAcp(bytes) : bytes;
    return true;
  }
  if (IsAcpName(enc)) {
    *out = std::move(bytes);
    return true;
  }
  if (IsUtf8Name(enc)) {
    *out = Utf8ToAcp(bytes);
    return true;
  }
  std::string utf8;
  if (!Iconv(bytes, enc.c_str(), "UTF-8", &utf8)) return false;
  *out = Utf8ToAcp(utf8);
  return true;
}

// Replaces character references above ASCII by their code-page bytes, outside CDATA sections,
// comments and processing instructions (where they are not references).
std::string ResolveCharRefs(const std::string& text) {
  if (text.find("&#") == std::string::npos) return text;
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    // Copied whole up to the closing mark, or to the end of the text when there is none, so that
    // nothing inside is taken for a reference.
    if (text.compare(i, 9, "<![CDATA[") == 0 || text.compare(i, 4, "<!--") == 0 || text.compare(i, 2, "<?") == 0) {
      const char* close = text.compare(i, 9, "<![CDATA[") == 0 ? "]]>" : text.compare(i, 4, "<!--") == 0 ? "-->" : "?>";
      size_t end = text.find(close, i + 2);
      end = end == std::string::npos ? text.size() : end + strlen(close);
      out.append(text, i, end - i);
      i = end;
      continue;
    }
    if (text.compare(i, 2, "&#") == 0) {
      size_t semi = text.find(';', i);
      // Ten characters hold the longest valid forms, &#x10FFFF; and &#1114111;, with the semicolon
      // at distance 9. Anything longer is copied as it stands.
      if (semi != std::string::npos && semi - i <= 10) {
        bool hex = i + 2 < text.size() && (text[i + 2] == 'x' || text[i + 2] == 'X');
        std::string digits = text.substr(i + (hex ? 3 : 2), semi - i - (hex ? 3 : 2));
        char* end = nullptr;
        unsigned long cp = digits.empty() ? 0 : strtoul(digits.c_str(), &end, hex ? 16 : 10);
        // References to ASCII are left for the parser: turning &#60; into a bare '<' here would
        // create markup. Surrogates and values above 0x10FFFF are no characters and stay as
        // written too.
        if (!digits.empty() && end && *end == 0 && cp >= 0x80 && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF)) {
          std::string utf8;
          // UTF-8 by hand, as a step towards the code page. U+4E2D, for example, becomes E4 B8 AD:
          // 0xE0 | 4, 0x80 | 0x38, 0x80 | 0x2D.
          if (cp < 0x800) {
            utf8 += static_cast<char>(0xC0 | (cp >> 6));
            utf8 += static_cast<char>(0x80 | (cp & 0x3F));
          } else if (cp < 0x10000) {
            utf8 += static_cast<char>(0xE0 | (cp >> 12));
            utf8 += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (cp & 0x3F));
          } else {
            utf8 += static_cast<char>(0xF0 | (cp >> 18));
            utf8 += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            utf8 += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (cp & 0x3F));
          }
          out += Utf8ToAcp(utf8);
          i = semi + 1;
          continue;
        }
      }
    }
    out += text[i++];
  }
  return out;
}

// Adds the parser's status to a fixed base, so that different parse failures carry different
// codes.
long ErrorCodeOf(pugi::xml_parse_status s) { return static_cast<long>(0xC00CE500L + static_cast<long>(s)); }

// Pseudo-attributes of an xml declaration's data: version='1.0' encoding='big5'.
void ParsePseudoAttributes(pugi::xml_node decl, const std::string& data) {
  size_t pos = 0;
  while (pos < data.size()) {
    size_t eq = data.find('=', pos);
    // Malformed data ends the scan here or at either quote test below; the pairs read so far are
    // kept.
    if (eq == std::string::npos) break;
    std::string name = TrimSpace(data.substr(pos, eq - pos));
    size_t q = data.find_first_of("'\"", eq);
    if (q == std::string::npos) break;
    size_t close = data.find(data[q], q + 1);
    if (close == std::string::npos) break;
    if (!name.empty()) decl.append_attribute(name.c_str()) = data.substr(q + 1, close - q - 1).c_str();
    pos = close + 1;
  }
}

}  // namespace

// ---- DocState factories ------------------------------------------------------------------------

IXMLDOMNode DocState::Make(const std::shared_ptr<DocState>& st, pugi::xml_node n) {
  if (!n || st->IsOrphanage(n)) return IXMLDOMNode();
  if (n.type() == pugi::node_document) {
    // If this tree is still the document's current one, the handle goes through the DocObject and
    // so follows later loads. Otherwise, after a reload or once the document is gone, it is bound
    // to this old tree.
    if (auto obj = st->owner.lock())
      if (obj->state == st) return MakeDocument(obj);
    IXMLDOMNode d(st, nullptr, nullptr);
    d.kind_ = NODE_DOCUMENT;
    return d;
  }
  IXMLDOMNode h(st, n.internal_object(), nullptr);
  h.kind_ = KindOf(n);
  return h;
}

IXMLDOMNode DocState::MakeAttr(const std::shared_ptr<DocState>& st, pugi::xml_node element, pugi::xml_attribute a) {
  if (!element || !a) return IXMLDOMNode();
  IXMLDOMNode h(st, element.internal_object(), a.internal_object());
  h.kind_ = NODE_ATTRIBUTE;
  return h;
}

IXMLDOMDocument DocState::MakeDocument(const std::shared_ptr<DocObject>& obj) {
  IXMLDOMDocument d;
  d.obj_ = obj;
  d.kind_ = NODE_DOCUMENT;
  return d;
}

// ---- IXMLDOMNode ----------------------------------------------------------------------------------

IXMLDOMNode::IXMLDOMNode(std::shared_ptr<detail::DocState> doc, pugi::xml_node_struct* node, pugi::xml_attribute_struct* attr)
    : doc_(std::move(doc)), node_(node), attr_(attr) {}

namespace {

// What a handle stands for right now: the tree and the node (the document node follows its
// document's loads).
// The tree is named through the handle's own reference (the handle outlives the call), so that
// resolving a handle copies no shared reference: a navigation step costs one copy, the new handle's.
struct StateRef {
  // Points at the shared_ptr inside a handle or its DocObject, so a StateRef must not outlive that
  // handle. Null stands for no tree; the conversion to shared_ptr below needs it non-null.
  const std::shared_ptr<DocState>* p = nullptr;
  DocState* get() const { return p ? p->get() : nullptr; }
  DocState* operator->() const { return p->get(); }
  explicit operator bool() const { return get() != nullptr; }
  operator const std::shared_ptr<DocState>&() const { return *p; }
  bool operator==(const StateRef& o) const { return get() == o.get(); }
};

struct Target {
  StateRef st;
  pugi::xml_node node;
  pugi::xml_attribute attr;
  bool isAttr = false;
  // An attribute target counts as present even when its attribute has been removed. Code that uses
  // attr therefore has to test it separately.
  explicit operator bool() const { return st && (node || isAttr); }
};

}  // namespace

// Declares t as the Target of this handle. A document handle goes through obj_ to the tree loaded
// last, while any other handle stays with the tree it was made from. An attribute is checked by
// ValidAttr before its pointer is wrapped, so t.attr is empty for one that was removed.
#define RESOLVE(t)                                    \
  Target t;                                           \
  if (kind_ == NODE_DOCUMENT) {                       \
    t.st.p = obj_ ? &obj_->state : &doc_;             \
    if (t.st) t.node = t.st->doc;                     \
  } else if (kind_ != NODE_INVALID) {                 \
    t.st.p = &doc_;                                   \
    t.node = pugi::xml_node(node_);                   \
    if (kind_ == NODE_ATTRIBUTE) {                    \
      t.isAttr = true;                                \
      if (ValidAttr(t.node, attr_)) t.attr = pugi::xml_attribute(attr_); \
    }                                                 \
  }

bool IXMLDOMNode::IsSameNode(const IXMLDOMNode& other) const {
  RESOLVE(a);
  Target b;
  {
    const IXMLDOMNode& o = other;
    // The macro reads this object's members, so the other handle is resolved by hand. Two empty
    // handles compare equal, since both come out with no tree and no node.
    if (o.kind_ == NODE_DOCUMENT) {
      b.st.p = o.obj_ ? &o.obj_->state : &o.doc_;
      if (b.st) b.node = b.st->doc;
    } else {
      b.st.p = &o.doc_;
      b.node = pugi::xml_node(o.node_);
    }
  }
  return a.st == b.st && a.node == b.node && kind_ == other.kind_ && attr_ == other.attr_;
}

// The view points into the tree or at a literal and copies nothing. It must not be kept past a
// change to the node or the end of its tree.
std::string_view IXMLDOMNode::NodeNameView() const {
  RESOLVE(t);
  if (!t) return std::string_view();
  if (t.isAttr) return t.attr ? t.attr.name() : std::string_view();
  switch (t.node.type()) {
    case pugi::node_document: return "#document";
    case pugi::node_pcdata: return "#text";
    case pugi::node_cdata: return "#cdata-section";
    case pugi::node_comment: return "#comment";
    case pugi::node_declaration: return "xml";
    default: return t.node.name();
  }
}

std::string IXMLDOMNode::GetnodeName() const { return std::string(NodeNameView()); }

std::string IXMLDOMNode::GetnodeValue() const {
  RESOLVE(t);
  if (!t) return std::string();
  if (t.isAttr) return t.attr ? t.attr.value() : std::string();
  switch (t.node.type()) {
    case pugi::node_pcdata:
    case pugi::node_cdata:
    case pugi::node_comment:
    case pugi::node_pi: return t.node.value();
    case pugi::node_declaration: {
      // pugixml keeps a declaration's data as attributes, so the text is put together again as
      // version="1.0" encoding="big5", with double quotes whatever the source used.
      std::string data;
      for (pugi::xml_attribute a = t.node.first_attribute(); a; a = a.next_attribute()) {
        if (!data.empty()) data += ' ';
        data += std::string(a.name()) + "=\"" + a.value() + "\"";
      }
      return data;
    }
    default: return std::string();
  }
}

HRESULT IXMLDOMNode::PutnodeValue(const char* value) {
  RESOLVE(t);
  if (!t || value == nullptr) return E_INVALIDARG;
  if (t.isAttr) return t.attr && t.attr.set_value(value) ? S_OK : E_FAIL;
  switch (t.node.type()) {
    case pugi::node_pcdata:
    case pugi::node_cdata:
    case pugi::node_comment:
    case pugi::node_pi: return t.node.set_value(value) ? S_OK : E_FAIL;
    default: return E_FAIL;  // elements and documents have no value
  }
}

std::string IXMLDOMNode::Gettext() const {
  RESOLVE(t);
  if (!t) return std::string();
  if (t.isAttr) return t.attr ? t.attr.value() : std::string();
  switch (t.node.type()) {
    case pugi::node_element:
    case pugi::node_document: {
      std::string out;
      if (t.node.type() == pugi::node_document) {
        // Only visible top-level elements count; this is what keeps the text of parked nodes out
        // of the document's text.
        for (pugi::xml_node c = t.node.first_child(); c; c = c.next_sibling())
          if (c.type() == pugi::node_element && t.st->Visible(c)) AppendText(c, out);
      } else {
        AppendText(t.node, out);
      }
      // Trims the two ends alone; white space between words or child elements stays.
      return t.st->preserveWhiteSpace ? out : TrimSpace(out);
    }
    default: return GetnodeValue();
  }
}

HRESULT IXMLDOMNode::Puttext(const char* text) {
  RESOLVE(t);
  if (!t || text == nullptr) return E_INVALIDARG;
  if (t.isAttr || t.node.type() != pugi::node_element) return PutnodeValue(text);
  // The old children are moved aside, not freed: handles to them stay valid.
  pugi::xml_node orphanage = t.st->Orphanage();
  while (pugi::xml_node c = t.node.first_child()) orphanage.append_move(c);
  return t.node.append_child(pugi::node_pcdata).set_value(text) ? S_OK : E_FAIL;
}

std::string IXMLDOMNode::Getxml() const {
  RESOLVE(t);
  if (!t) return std::string();
  if (t.isAttr) {
    if (!t.attr) return std::string();
    // The parser has already resolved entities in the value, so the characters that would break a
    // double-quoted attribute are escaped again.
    std::string v = t.attr.value(), esc;
    for (char c : v) {
      if (c == '&') esc += "&amp;";
      else if (c == '<') esc += "&lt;";
      else if (c == '"') esc += "&quot;";
      else esc += c;
    }
    return std::string(t.attr.name()) + "=\"" + esc + "\"";
  }
  if (t.node.type() == pugi::node_document) {
    std::string out;
    for (pugi::xml_node c = t.node.first_child(); c; c = c.next_sibling()) {
      // Without this, the orphanage and the declarations not yet inserted would show up in the
      // output, and in saved files.
      if (!t.st->Visible(c)) continue;
      if (c.type() == pugi::node_declaration) {
        out += "<?xml " + DocState::Make(t.st, c).GetnodeValue() + "?>";
      } else {
        out += Print(c);
      }
      out += "\r\n";
    }
    return out;
  }
  if (t.node.type() == pugi::node_declaration) return "<?xml " + GetnodeValue() + "?>";
  return Print(t.node);
}

IXMLDOMNode IXMLDOMNode::GetparentNode() const {
  RESOLVE(t);
  if (!t || t.isAttr) return IXMLDOMNode();  // attributes have no parent in the DOM
  pugi::xml_node p = t.node.parent();
  // A parked node sits under the orphanage inside pugixml, but to the caller it has no parent.
  if (!p || t.st->IsOrphanage(p)) return IXMLDOMNode();
  return DocState::Make(t.st, p);
}

IXMLDOMNode IXMLDOMNode::GetfirstChild() const {
  RESOLVE(t);
  if (!t || t.isAttr) return IXMLDOMNode();
  pugi::xml_node c = t.node.first_child();
  while (c && !t.st->Visible(c)) c = c.next_sibling();
  return DocState::Make(t.st, c);
}

IXMLDOMNode IXMLDOMNode::GetlastChild() const {
  RESOLVE(t);
  if (!t || t.isAttr) return IXMLDOMNode();
  pugi::xml_node c = t.node.last_child();
  while (c && !t.st->Visible(c)) c = c.previous_sibling();
  return DocState::Make(t.st, c);
}

IXMLDOMNode IXMLDOMNode::GetnextSibling() const {
  RESOLVE(t);
  // Neighbours in the orphanage are unrelated nodes that happen to be parked side by side, so they
  // are not siblings.
  if (!t || t.isAttr || t.st->IsOrphanage(t.node.parent())) return IXMLDOMNode();
  pugi::xml_node c = t.node.next_sibling();
  while (c && !t.st->Visible(c)) c = c.next_sibling();
  return DocState::Make(t.st, c);
}

IXMLDOMNode IXMLDOMNode::GetpreviousSibling() const {
  RESOLVE(t);
  if (!t || t.isAttr || t.st->IsOrphanage(t.node.parent())) return IXMLDOMNode();
  pugi::xml_node c = t.node.previous_sibling();
  while (c && !t.st->Visible(c)) c = c.previous_sibling();
  return DocState::Make(t.st, c);
}

namespace {

// The first element at or after c (siblings onward) named tag, any for an empty tag. Hidden
// declarations are not elements; the orphanage is one, so it is passed over by pointer.
pugi::xml_node NextElement(const DocState& st, pugi::xml_node c, std::string_view tag) {
  for (; c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element || st.IsOrphanage(c)) continue;
    if (tag.empty() || tag == c.name()) return c;
  }
  return c;
}

}  // namespace

IXMLDOMNode IXMLDOMNode::FirstChildElement(std::string_view tag) const {
  RESOLVE(t);
  if (!t || t.isAttr) return IXMLDOMNode();
  return DocState::Make(t.st, NextElement(*t.st.get(), t.node.first_child(), tag));
}

IXMLDOMNode IXMLDOMNode::NextSiblingElement(std::string_view tag) const {
  RESOLVE(t);
  if (!t || t.isAttr || t.node.type() == pugi::node_document) return IXMLDOMNode();
  pugi::xml_node parent = t.node.parent();
  if (!parent || t.st->IsOrphanage(parent)) return IXMLDOMNode();  // a detached node has no siblings
  return DocState::Make(t.st, NextElement(*t.st.get(), t.node.next_sibling(), tag));
}

IXMLDOMNodeList IXMLDOMNode::GetchildNodes() const {
  RESOLVE(t);
  auto list = std::make_shared<NodeListState>();
  if (t && !t.isAttr)
    for (pugi::xml_node c = t.node.first_child(); c; c = c.next_sibling())
      if (t.st->Visible(c)) list->items.push_back(DocState::Make(t.st, c));
  return IXMLDOMNodeList(list);
}

IXMLDOMNamedNodeMap IXMLDOMNode::Getattributes() const {
  RESOLVE(t);
  if (!t || t.isAttr || t.node.type() != pugi::node_element) return IXMLDOMNamedNodeMap();
  return IXMLDOMNamedNodeMap(t.st, t.node.internal_object());
}

IXMLDOMDocument IXMLDOMNode::GetownerDocument() const {
  RESOLVE(t);
  if (!t || kind_ == NODE_DOCUMENT) return IXMLDOMDocument();
  // Empty once the document object is gone, even though this handle still keeps the tree alive.
  auto obj = t.st->owner.lock();
  return obj ? DocState::MakeDocument(obj) : IXMLDOMDocument();
}

bool IXMLDOMNode::hasChildNodes() const { return GetfirstChild() != nullptr; }

IXMLDOMNode IXMLDOMNode::selectSingleNode(const char* xpath) const {
  RESOLVE(t);
  if (!t || xpath == nullptr) return IXMLDOMNode();
  const pugi::xpath_query* q = Compile(xpath);
  if (!q) return IXMLDOMNode();
  pugi::xpath_node context = t.isAttr ? pugi::xpath_node(t.attr, t.node) : pugi::xpath_node(t.node);
  if (t.isAttr && !t.attr) return IXMLDOMNode();
  // An absolute path starts at the real root even when the context is an orphan, and a // path
  // from the document enters the orphanage. Results are therefore kept only if they lie in the
  // same tree as the context.
  pugi::xml_node tree = t.st->TreeOf(t.node);
  try {
    pugi::xpath_node_set set = q->evaluate_node_set(context);
    // pugixml does not promise an ordered set; sorting makes the first match the first in document
    // order.
    set.sort();
    DocState::TreeCache known;
    for (const pugi::xpath_node& n : set) {
      pugi::xml_node owner = n.attribute() ? n.parent() : n.node();
      if (t.st->TreeOf(owner, known) != tree || t.st->IsOrphanage(owner)) continue;
      return n.attribute() ? DocState::MakeAttr(t.st, n.parent(), n.attribute()) : DocState::Make(t.st, n.node());
    }
  } catch (const pugi::xpath_exception&) {
  }
  return IXMLDOMNode();
}

// A bad path or one that yields no node-set gives a list without state, while a valid path that
// matches nothing gives a list with no items. Both have length 0.
IXMLDOMNodeList IXMLDOMNode::selectNodes(const char* xpath) const {
  RESOLVE(t);
  if (!t || xpath == nullptr || (t.isAttr && !t.attr)) return IXMLDOMNodeList();
  const pugi::xpath_query* q = Compile(xpath);
  if (!q) return IXMLDOMNodeList();
  pugi::xpath_node context = t.isAttr ? pugi::xpath_node(t.attr, t.node) : pugi::xpath_node(t.node);
  pugi::xml_node tree = t.st->TreeOf(t.node);
  auto list = std::make_shared<NodeListState>();
  try {
    pugi::xpath_node_set set = q->evaluate_node_set(context);
    set.sort();
    list->items.reserve(set.size());
    DocState::TreeCache known;
    for (const pugi::xpath_node& n : set) {
      pugi::xml_node owner = n.attribute() ? n.parent() : n.node();
      if (t.st->TreeOf(owner, known) != tree || t.st->IsOrphanage(owner)) continue;
      list->items.push_back(n.attribute() ? DocState::MakeAttr(t.st, n.parent(), n.attribute())
                                          : DocState::Make(t.st, n.node()));
    }
  } catch (const pugi::xpath_exception&) {
    return IXMLDOMNodeList();  // not a node-set expression
  }
  return IXMLDOMNodeList(list);
}

namespace {

// The node to insert: the child itself when it belongs to this tree (moved, so handles stay
// valid), else a copy parked in this tree's orphanage.
pugi::xml_node Insertable(const Target& self, const Target& child) {
  // For a child from another document the original stays where it is, and the handle returned by
  // the insertion names the copy.
  if (child.st == self.st) return child.node;
  return self.st->Orphanage().append_copy(child.node);
}

bool AllowedUnder(const Target& self, pugi::xml_node child) {
  if (self.node.type() == pugi::node_document) {
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) return false;
    // The child itself is passed over in the search, so the present root can be moved among its
    // siblings without counting as a second one.
    if (child.type() == pugi::node_element)
      for (pugi::xml_node c = self.node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && self.st->Visible(c) && c != child) return false;  // one root
    return true;
  }
  return self.node.type() == pugi::node_element;
}

// Resolves a handle given as an argument, as RESOLVE does for this. Attributes come out empty,
// which keeps them from being inserted as children. The result points at the doc or obj passed in,
// so hand over the handle's own members and not temporaries.
Target TargetOf(const IXMLDOMNode& n, const std::shared_ptr<DocState>& doc, DOMNodeType kind,
                const std::shared_ptr<DocObject>& obj, pugi::xml_node_struct* node) {
  Target t;
  if (kind == NODE_DOCUMENT) {
    t.st.p = obj ? &obj->state : &doc;
    if (t.st) t.node = t.st->doc;
  } else if (kind != NODE_INVALID && kind != NODE_ATTRIBUTE) {
    t.st.p = &doc;
    t.node = pugi::xml_node(node);
  }
  (void)n;
  return t;
}

}  // namespace

IXMLDOMNode IXMLDOMNode::appendChild(const IXMLDOMNode& child) { return insertBefore(child, IXMLDOMNode()); }

IXMLDOMNode IXMLDOMNode::insertBefore(const IXMLDOMNode& child, const IXMLDOMNode& refChild) {
  RESOLVE(self);
  if (!self || self.isAttr) return IXMLDOMNode();
  Target c = TargetOf(child, child.doc_, child.kind_, child.obj_, child.node_);
  if (!c || c.node.type() == pugi::node_document) return IXMLDOMNode();
  Target ref = TargetOf(refChild, refChild.doc_, refChild.kind_, refChild.obj_, refChild.node_);
  // An empty refChild means append. One that is given but is not a child of this node makes the
  // call fail before anything has moved.
  if (refChild && (!ref || ref.st != self.st || ref.node.parent() != self.node)) return IXMLDOMNode();
  // Runs before AllowedUnder, because that check compares nodes of this tree and needs the copy
  // when the child is foreign.
  pugi::xml_node n = Insertable(self, c);
  if (!n || !AllowedUnder(self, n)) return IXMLDOMNode();
  if (n.type() == pugi::node_declaration) self.st->Show(n);
  // Stays empty if pugixml refuses the move, for instance of a node into its own subtree; Make
  // then turns it into an empty handle.
  pugi::xml_node placed;
  if (ref) {
    placed = self.node.insert_move_before(n, ref.node);
  } else if (self.node.type() == pugi::node_document && self.st->orphans) {
    placed = self.node.insert_move_before(n, pugi::xml_node(self.st->orphans));  // the orphanage stays last
  } else {
    placed = self.node.append_move(n);
  }
  return DocState::Make(self.st, placed);
}

IXMLDOMNode IXMLDOMNode::removeChild(const IXMLDOMNode& child) {
  RESOLVE(self);
  if (!self || self.isAttr) return IXMLDOMNode();
  Target c = TargetOf(child, child.doc_, child.kind_, child.obj_, child.node_);
  if (!c || c.st != self.st || c.node.parent() != self.node || !self.st->Visible(c.node)) return IXMLDOMNode();
  // A declaration cannot live under the orphanage, so it keeps its place and is only marked hidden
  // until insertBefore shows it again.
  if (c.node.type() == pugi::node_declaration) {
    self.st->hiddenDeclarations.push_back(c.node.internal_object());
    return DocState::Make(self.st, c.node);
  }
  // A move within one document keeps the node's address, so earlier handles to it and to its
  // descendants go on working.
  pugi::xml_node moved = self.st->Orphanage().append_move(c.node);
  return DocState::Make(self.st, moved);
}

IXMLDOMNode IXMLDOMNode::cloneNode(bool deep) const {
  RESOLVE(t);
  if (!t || t.isAttr || t.node.type() == pugi::node_document) return IXMLDOMNode();
  pugi::xml_node orphanage = t.st->Orphanage();
  // A shallow copy differs from a deep one for elements alone; the other kinds have no children to
  // leave out.
  if (deep || t.node.type() != pugi::node_element) return DocState::Make(t.st, orphanage.append_copy(t.node));
  pugi::xml_node e = orphanage.append_child(t.node.name());
  for (pugi::xml_attribute a = t.node.first_attribute(); a; a = a.next_attribute()) e.append_copy(a);
  return DocState::Make(t.st, e);
}

// ---- Attributes and elements -------------------------------------------------------------------

IXMLDOMAttribute::IXMLDOMAttribute(const IXMLDOMNode& node) {
  // A node of another kind leaves this handle empty, so the caller tests the result as after a
  // failed cast. IXMLDOMElement and IXMLDOMDocument follow the same rule.
  if (node.GetnodeType() == NODE_ATTRIBUTE) static_cast<IXMLDOMNode&>(*this) = node;
}

IXMLDOMElement::IXMLDOMElement(const IXMLDOMNode& node) {
  if (node.GetnodeType() == NODE_ELEMENT) static_cast<IXMLDOMNode&>(*this) = node;
}

// An absent attribute gives nullopt and a present but empty one gives "", which callers can tell
// apart.
std::optional<std::string> IXMLDOMElement::getAttribute(const char* name) const {
  std::optional<std::string_view> v = GetAttributeView(name);
  if (!v) return std::nullopt;
  return std::string(*v);
}

// The view reads the tree's own memory, so setting or removing the attribute, or the end of the
// tree, invalidates it.
std::optional<std::string_view> IXMLDOMElement::GetAttributeView(const char* name) const {
  RESOLVE(t);
  if (!t || name == nullptr || t.node.type() != pugi::node_element) return std::nullopt;
  pugi::xml_attribute a = t.node.attribute(name);
  if (!a) return std::nullopt;
  return std::string_view(a.value());
}

IXMLDOMAttribute IXMLDOMElement::getAttributeNode(const char* name) const {
  RESOLVE(t);
  if (!t || name == nullptr || t.node.type() != pugi::node_element) return IXMLDOMAttribute();
  return IXMLDOMAttribute(DocState::MakeAttr(t.st, t.node, t.node.attribute(name)));
}

void IXMLDOMElement::GetAttributeViews(std::vector<AttributeView>* out) const {
  // Clearing keeps the vector's capacity, so a caller that passes the same one for many elements
  // saves allocations. The views have the lifetime described at GetAttributeView.
  out->clear();
  pugi::xml_node element(node_);
  if (kind_ != NODE_ELEMENT || element.type() != pugi::node_element) return;
  for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute())
    out->push_back(AttributeView{a.name(), a.value()});
}

HRESULT IXMLDOMElement::setAttribute(const char* name, const char* value) {
  RESOLVE(t);
  if (!t || name == nullptr || *name == 0 || value == nullptr || t.node.type() != pugi::node_element) return E_INVALIDARG;
  pugi::xml_attribute a = t.node.attribute(name);
  if (!a) a = t.node.append_attribute(name);
  return a && a.set_value(value) ? S_OK : E_FAIL;
}

HRESULT IXMLDOMElement::removeAttribute(const char* name) {
  RESOLVE(t);
  if (!t || name == nullptr || t.node.type() != pugi::node_element) return E_INVALIDARG;
  t.node.remove_attribute(name);  // handles to it then read as missing (checked on use)
  return S_OK;
}

IXMLDOMNodeList IXMLDOMElement::getElementsByTagName(const char* tagName) const {
  if (tagName == nullptr) return IXMLDOMNodeList();
  // The leading dot keeps the search to descendants of this node; a bare // would start from the
  // document's root. The name becomes part of an XPath expression, so one that does not parse
  // there gives an empty list.
  std::string path = std::string(".//") + (strcmp(tagName, "*") == 0 ? "*" : tagName);
  return selectNodes(path.c_str());
}

// ---- Lists -----------------------------------------------------------------------------------------

long IXMLDOMNodeList::Getlength() const { return state_ ? static_cast<long>(state_->items.size()) : 0; }

IXMLDOMNode IXMLDOMNodeList::Getitem(long index) const {
  if (!state_ || index < 0 || static_cast<size_t>(index) >= state_->items.size()) return IXMLDOMNode();
  return state_->items[static_cast<size_t>(index)];
}

IXMLDOMNode IXMLDOMNodeList::nextNode() {
  if (!state_ || state_->cursor >= state_->items.size()) return IXMLDOMNode();
  return state_->items[state_->cursor++];
}

void IXMLDOMNodeList::reset() {
  if (state_) state_->cursor = 0;
}

long IXMLDOMNamedNodeMap::Getlength() const {
  // Counted afresh from the element, so the map reflects changes to it, unlike a node list.
  long n = 0;
  if (element_)
    for (pugi::xml_attribute a = pugi::xml_node(element_).first_attribute(); a; a = a.next_attribute()) ++n;
  return n;
}

IXMLDOMNode IXMLDOMNamedNodeMap::Getitem(long index) const {
  if (!element_ || index < 0) return IXMLDOMNode();
  pugi::xml_node e(element_);
  pugi::xml_attribute a = e.first_attribute();
  // Walks from the first attribute, so the cost grows with the index. Past the end a is empty, and
  // MakeAttr returns an empty handle.
  for (long i = 0; a && i < index; ++i) a = a.next_attribute();
  return DocState::MakeAttr(doc_, e, a);
}

IXMLDOMNode IXMLDOMNamedNodeMap::getNamedItem(const char* name) const {
  if (!element_ || name == nullptr) return IXMLDOMNode();
  pugi::xml_node e(element_);
  return DocState::MakeAttr(doc_, e, e.attribute(name));
}

IXMLDOMNode IXMLDOMNamedNodeMap::removeNamedItem(const char* name) {
  if (!element_ || name == nullptr) return IXMLDOMNode();
  pugi::xml_node e(element_);
  pugi::xml_attribute a = e.attribute(name);
  if (!a) return IXMLDOMNode();
  // The removed attribute lives on, detached, on a parked element of the same tree.
  pugi::xml_node holder = doc_->Orphanage().append_child("#attr");
  // The copy has to come before the removal, which frees the original. The returned handle names
  // the copy, while older handles to the original read as missing.
  pugi::xml_attribute copy = holder.append_copy(a);
  e.remove_attribute(a);
  return DocState::MakeAttr(doc_, holder, copy);
}

// ---- The document ----------------------------------------------------------------------------------

IXMLDOMDocument::IXMLDOMDocument(const IXMLDOMNode& node) {
  if (node.GetnodeType() == NODE_DOCUMENT) static_cast<IXMLDOMNode&>(*this) = node;
}

namespace {

bool SameGuid(const GUID& a, const GUID& b) { return memcmp(&a, &b, sizeof a) == 0; }

std::shared_ptr<DocState> NewState(const std::shared_ptr<DocObject>& obj) {
  auto st = std::make_shared<DocState>();
  st->owner = obj;
  // Taken over at creation, so a new tree starts with the setting made on the document before the
  // load.
  st->preserveWhiteSpace = obj->preserveWhiteSpace;
  return st;
}

// Builds the new tree to one side and installs it only on success. On failure the document gets an
// empty tree instead, so nothing of the previous content shows through it, and the error is filled
// in. Handles into the previous tree keep that tree alive either way.
bool Parse(DocObject& obj, const std::shared_ptr<DocObject>& self, const std::string& acpText, const std::string& url) {
  auto st = NewState(self);
  // Stored in the state before parsing, because the tree will point into this very buffer; it must
  // not change afterwards.
  st->source = ResolveCharRefs(acpText);
  unsigned options = pugi::parse_default | pugi::parse_declaration | pugi::parse_pi | pugi::parse_comments |
                     pugi::parse_doctype;
  // By default pugixml drops text made of white space only; this keeps it as text nodes.
  if (obj.preserveWhiteSpace) options |= pugi::parse_ws_pcdata;
  pugi::xml_parse_result r =
      st->doc.load_buffer_inplace(st->source.data(), st->source.size(), options, pugi::encoding_utf8);
  if (r) {
    // XML allows one document element; pugixml would take several.
    int elements = 0;
    for (pugi::xml_node c = st->doc.first_child(); c; c = c.next_sibling()) {
      if (c.type() == pugi::node_element && ++elements == 2) {
        r.status = pugi::status_end_element_mismatch;
        r.offset = c.offset_debug();
        obj.state = NewState(self);
        // The parse wrote into its copy: the error shows the text as it came.
        obj.SetError(ErrorCodeOf(r.status), "Only one top level element is allowed in an XML document.\r\n",
                     ResolveCharRefs(acpText), r.offset, url);
        return false;
      }
    }
  }
  if (!r) {
    obj.state = NewState(self);
    obj.SetError(ErrorCodeOf(r.status), std::string(r.description()) + "\r\n", ResolveCharRefs(acpText), r.offset,
                 url);
    return false;
  }
  obj.state = st;
  obj.error = IXMLDOMParseError();
  return true;
}

}  // namespace

HRESULT IXMLDOMDocument::CreateInstance(REFCLSID clsid) {
  // The three classes are accepted as equals and lead to the same behaviour.
  if (!SameGuid(clsid, CLSID_DOMDocument) && !SameGuid(clsid, CLSID_DOMDocument30) &&
      !SameGuid(clsid, CLSID_DOMDocument60))
    return XML_E_CLASSNOTREG;
  auto obj = std::make_shared<DocObject>();
  // Set after construction, since the state needs a weak reference to the finished object.
  obj->state = NewState(obj);
  *this = DocState::MakeDocument(obj);
  return S_OK;
}

HRESULT IXMLDOMDocument::CreateInstance(const char* name) {
  if (name == nullptr) return XML_E_CLASSNOTREG;
  static const char* progIds[] = {"Msxml2.DOMDocument", "Msxml2.DOMDocument.3.0", "Msxml2.DOMDocument.6.0",
                                  "Microsoft.XMLDOM", "Microsoft.FreeThreadedXMLDOM",
                                  "{F6D90F11-9C73-11D3-B32E-00C04F990BB4}", "{F5078F32-C551-11D3-89B9-0000F81FE221}",
                                  "{88D96A05-F192-11D4-A65F-0040963251E5}"};
  for (const char* p : progIds)
    if (strcasecmp(name, p) == 0) return CreateInstance(CLSID_DOMDocument30);
  return XML_E_CLASSNOTREG;
}

bool IXMLDOMDocument::loadXML(const char* text) {
  if (!obj_) return false;
  bool ok = Parse(*obj_, obj_, text ? text : "", std::string());
  *this = DocState::MakeDocument(obj_);
  return ok;
}

bool IXMLDOMDocument::load(const char* path) {
  if (!obj_) return false;
  // A null path becomes an empty name, which is never opened and takes the same route as a missing
  // file.
  std::string file = path ? PosixPathFromWin(path) : std::string();
  std::string bytes;
  int fd = file.empty() ? -1 : open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    obj_->state = NewState(obj_);
    obj_->SetError(static_cast<long>(0x800C0005L), "The system cannot locate the resource specified.\r\n", "", -1,
                   path ? path : "");
    return false;
  }
  char buf[65536];
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) break;
    bytes.append(buf, static_cast<size_t>(n));
  }
  close(fd);
  std::string text;
  // The document is emptied here too, as after a failed parse, so a caller that ignores the result
  // does not go on with the old content.
  if (!FileTextToAcp(std::move(bytes), &text)) {
    obj_->state = NewState(obj_);
    obj_->SetError(static_cast<long>(0xC00CE56EL), "System does not support the specified encoding.\r\n", "", -1, path);
    return false;
  }
  return Parse(*obj_, obj_, text, path);
}

HRESULT IXMLDOMDocument::save(const char* path) const {
  if (!obj_ || path == nullptr) return E_INVALIDARG;
  // Text in the code page, without hidden or parked nodes.
  std::string text = Getxml();
  // The bytes go out in the encoding the document declares (UTF-8 when it declares none).
  std::string enc;
  for (pugi::xml_node c = obj_->state->doc.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_declaration && obj_->state->Visible(c)) enc = c.attribute("encoding").value();
  std::string bytes;
  // In the active code page already, so the bytes go out as they are. Every other encoding is
  // reached by way of UTF-8.
  if (!enc.empty() && IsAcpName(enc)) {
    bytes = text;
  } else if (enc.empty() || IsUtf8Name(enc)) {
    bytes = AcpToUtf8(text);
  } else if (!Iconv(AcpToUtf8(text), "UTF-8", enc.c_str(), &bytes)) {
    return E_FAIL;
  }
  std::string file = PosixPathFromWin(path);
  if (file.empty()) return E_INVALIDARG;
  // Written whole, then moved into place: a failed save never leaves half a file.
  if (int err = AtomicWriteFile(file, bytes, 0644)) return err == EACCES || err == EPERM ? E_ACCESSDENIED : E_FAIL;
  return S_OK;
}

IXMLDOMElement IXMLDOMDocument::GetdocumentElement() const {
  if (!obj_) return IXMLDOMElement();
  auto st = obj_->state;
  for (pugi::xml_node c = st->doc.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element && st->Visible(c)) return IXMLDOMElement(DocState::Make(st, c));
  return IXMLDOMElement();
}

HRESULT IXMLDOMDocument::putref_documentElement(const IXMLDOMElement& element) {
  if (!obj_ || !element) return E_INVALIDARG;
  IXMLDOMElement old = GetdocumentElement();
  if (old && old.IsSameNode(element)) return S_OK;
  // The old root has to leave first, because AllowedUnder refuses a second element at the top. It
  // is parked, so handles to it stay valid.
  if (old) removeChild(old);
  return appendChild(element) ? S_OK : E_FAIL;
}

IXMLDOMParseError IXMLDOMDocument::GetparseError() const { return obj_ ? obj_->error : IXMLDOMParseError(); }

// Stored and given back, no more: load and loadXML finish before they return, whatever async says.
bool IXMLDOMDocument::Getasync() const { return obj_ && obj_->async; }
void IXMLDOMDocument::Putasync(bool async) {
  if (obj_) obj_->async = async;
}
bool IXMLDOMDocument::GetvalidateOnParse() const { return obj_ && obj_->validateOnParse; }
void IXMLDOMDocument::PutvalidateOnParse(bool validate) {
  if (obj_) obj_->validateOnParse = validate;
}
bool IXMLDOMDocument::GetpreserveWhiteSpace() const { return obj_ && obj_->preserveWhiteSpace; }
void IXMLDOMDocument::PutpreserveWhiteSpace(bool preserve) {
  if (!obj_) return;
  // The document's flag decides whether the next parse keeps white-space nodes; the one on the
  // state below takes effect at once, on the trimming in Gettext.
  obj_->preserveWhiteSpace = preserve;
  obj_->state->preserveWhiteSpace = preserve;
}
bool IXMLDOMDocument::GetresolveExternals() const { return obj_ && obj_->resolveExternals; }
void IXMLDOMDocument::PutresolveExternals(bool resolve) {
  if (obj_) obj_->resolveExternals = resolve;
}

HRESULT IXMLDOMDocument::setProperty(const char* name, const char* value) {
  if (!obj_ || name == nullptr) return E_INVALIDARG;
  // Either language name is accepted, but queries are compiled as XPath in both cases.
  if (strcasecmp(name, "SelectionLanguage") == 0)
    return value && (strcasecmp(value, "XPath") == 0 || strcasecmp(value, "XSLPattern") == 0) ? S_OK : E_FAIL;
  // Accepted so that callers can go on, without any effect on selections.
  if (strcasecmp(name, "SelectionNamespaces") == 0) return S_OK;
  return E_INVALIDARG;
}

// The new element is parked in the orphanage of the current tree until it is inserted. After
// another load it belongs to the old tree, and inserting it into the new one makes a copy.
IXMLDOMElement IXMLDOMDocument::createElement(const char* tagName) {
  if (!obj_ || tagName == nullptr || *tagName == 0) return IXMLDOMElement();
  auto st = obj_->state;
  return IXMLDOMElement(DocState::Make(st, st->Orphanage().append_child(tagName)));
}

IXMLDOMNode IXMLDOMDocument::createTextNode(const char* data) {
  if (!obj_) return IXMLDOMNode();
  auto st = obj_->state;
  pugi::xml_node n = st->Orphanage().append_child(pugi::node_pcdata);
  n.set_value(data ? data : "");
  return DocState::Make(st, n);
}

IXMLDOMNode IXMLDOMDocument::createCDATASection(const char* data) {
  if (!obj_) return IXMLDOMNode();
  auto st = obj_->state;
  pugi::xml_node n = st->Orphanage().append_child(pugi::node_cdata);
  n.set_value(data ? data : "");
  return DocState::Make(st, n);
}

IXMLDOMNode IXMLDOMDocument::createComment(const char* data) {
  if (!obj_) return IXMLDOMNode();
  auto st = obj_->state;
  pugi::xml_node n = st->Orphanage().append_child(pugi::node_comment);
  n.set_value(data ? data : "");
  return DocState::Make(st, n);
}

IXMLDOMNode IXMLDOMDocument::createProcessingInstruction(const char* target, const char* data) {
  if (!obj_ || target == nullptr || *target == 0) return IXMLDOMNode();
  auto st = obj_->state;
  if (strcmp(target, "xml") == 0) {
    // Placed at the top at once, since a declaration can stand nowhere else, and hidden below
    // until it is inserted.
    pugi::xml_node d = st->doc.prepend_child(pugi::node_declaration);
    ParsePseudoAttributes(d, data ? data : "");
    st->hiddenDeclarations.push_back(d.internal_object());
    return DocState::Make(st, d);
  }
  pugi::xml_node n = st->Orphanage().append_child(pugi::node_pi);
  n.set_name(target);
  n.set_value(data ? data : "");
  return DocState::Make(st, n);
}

IXMLDOMAttribute IXMLDOMDocument::createAttribute(const char* name) {
  if (!obj_ || name == nullptr || *name == 0) return IXMLDOMAttribute();
  auto st = obj_->state;
  // An attribute cannot exist without an element, so a parked one of its own carries it.
  pugi::xml_node holder = st->Orphanage().append_child("#attr");
  return IXMLDOMAttribute(DocState::MakeAttr(st, holder, holder.append_attribute(name)));
}

}  // namespace MSXML2
