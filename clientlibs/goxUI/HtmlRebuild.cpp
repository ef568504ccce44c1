#include "clientlibs/goxUI/HtmlRebuild.h"

#include <gumbo.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <strings.h>
#include <vector>

namespace gox::html {

namespace {

bool IsVoid(GumboTag t) {
  switch (t) {
    case GUMBO_TAG_AREA: case GUMBO_TAG_BASE: case GUMBO_TAG_BR: case GUMBO_TAG_COL: case GUMBO_TAG_EMBED:
    case GUMBO_TAG_HR: case GUMBO_TAG_IMG: case GUMBO_TAG_INPUT: case GUMBO_TAG_LINK: case GUMBO_TAG_META:
    case GUMBO_TAG_PARAM: case GUMBO_TAG_SOURCE: case GUMBO_TAG_TRACK: case GUMBO_TAG_WBR:
    case GUMBO_TAG_BASEFONT: case GUMBO_TAG_BGSOUND: case GUMBO_TAG_FRAME: case GUMBO_TAG_KEYGEN:
      return true;
    default:
      return false;
  }
}

// Elements whose text a parser takes as it stands up to their end tag.
bool IsRawText(GumboTag t) {
  return t == GUMBO_TAG_STYLE || t == GUMBO_TAG_XMP || t == GUMBO_TAG_IFRAME || t == GUMBO_TAG_NOEMBED ||
         t == GUMBO_TAG_NOFRAMES;
}

bool IsTablePart(GumboTag t) {
  switch (t) {
    case GUMBO_TAG_TABLE: case GUMBO_TAG_CAPTION: case GUMBO_TAG_COLGROUP: case GUMBO_TAG_COL: case GUMBO_TAG_TBODY:
    case GUMBO_TAG_THEAD: case GUMBO_TAG_TFOOT: case GUMBO_TAG_TR: case GUMBO_TAG_TD: case GUMBO_TAG_TH:
      return true;
    default:
      return false;
  }
}

bool IsStyleSheet(const GumboNode* n) {
  return n->type == GUMBO_NODE_ELEMENT && (n->v.element.tag == GUMBO_TAG_STYLE || n->v.element.tag == GUMBO_TAG_LINK);
}

bool LeftOut(const GumboNode* n) {
  if (n->type == GUMBO_NODE_TEMPLATE) return true;
  if (n->type != GUMBO_NODE_ELEMENT) return n->type == GUMBO_NODE_COMMENT || n->type == GUMBO_NODE_CDATA;
  const GumboElement& e = n->v.element;
  return e.tag_namespace != GUMBO_NAMESPACE_HTML || e.tag == GUMBO_TAG_SCRIPT || e.tag == GUMBO_TAG_TEMPLATE;
}

// An element's name as written back; empty when it is not a plain name (its content stays).
std::string TagName(const GumboElement& e) {
  // A plain-text element would take the rest of the page as its text: its text goes as preformatted.
  if (e.tag == GUMBO_TAG_PLAINTEXT) return "pre";
  std::string name;
  if (e.tag != GUMBO_TAG_UNKNOWN) {
    name = gumbo_normalized_tagname(e.tag);
  } else {
    GumboStringPiece piece = e.original_tag;
    gumbo_tag_from_original_text(&piece);
    name.assign(piece.data ? piece.data : "", piece.data ? piece.length : 0);
  }
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (name.empty() || !std::isalpha(static_cast<unsigned char>(name[0]))) return {};
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') return {};
  return name;
}

bool PlainAttributeName(const char* name) {
  if (!name || !*name || !(std::isalnum(static_cast<unsigned char>(*name)) || *name == '_')) return false;
  for (const char* p = name; *p; ++p)
    if (!std::isalnum(static_cast<unsigned char>(*p)) && *p != '-' && *p != '_' && *p != '.' && *p != ':') return false;
  return true;
}

void Escape(std::string& out, const char* text, bool attribute) {
  for (const char* p = text; *p; ++p) {
    switch (*p) {
      case '&': out += "&amp;"; break;
      case '<': out += attribute ? "<" : "&lt;"; break;
      case '>': out += attribute ? ">" : "&gt;"; break;
      case '"': out += attribute ? "&quot;" : "\""; break;
      default: out += *p;
    }
  }
}

// Raw text cut before anything that would end its element (a parser ends it at "</name" followed
// by a space, '/' or '>', which the first parse has already done; what is left is cut too).
void RawText(std::string& out, const char* text, const std::string& parent) {
  const std::string close = "</" + parent;
  std::string t = text;
  for (size_t at = t.find("</"); at != std::string::npos; at = t.find("</", at + 2)) {
    if (strncasecmp(t.c_str() + at, close.c_str(), close.size()) == 0) {
      t.resize(at);
      break;
    }
  }
  out += t;
}

void OpenTag(std::string& out, const std::string& name, const GumboElement& e, bool styles) {
  out += '<';
  out += name;
  for (unsigned i = 0; i < e.attributes.length; ++i) {
    const auto* a = static_cast<const GumboAttribute*>(e.attributes.data[i]);
    if (a->attr_namespace != GUMBO_ATTR_NAMESPACE_NONE || !PlainAttributeName(a->name)) continue;
    if (!styles && strcasecmp(a->name, "style") == 0) continue;
    out += ' ';
    out += a->name;
    out += "=\"";
    if (std::strcmp(a->name, "colspan") == 0 || std::strcmp(a->name, "rowspan") == 0) out += std::to_string(SpanValue(a->value));
    else Escape(out, a->value ? a->value : "", true);
    out += '"';
  }
  out += '>';
}

}  // namespace

long SpanValue(const char* value) {
  const char* p = value ? value : "";
  while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\f' || *p == '\r') ++p;
  if (*p == '+') ++p;
  long n = 0;
  bool digits = false;
  for (; *p >= '0' && *p <= '9'; ++p) {
    digits = true;
    if (n < kMaxSpan) n = n * 10 + (*p - '0');
  }
  if (!digits || n < 1) return 1;
  return n < kMaxSpan ? n : kMaxSpan;
}

std::string RebuildHtml(const std::string& utf8, const RebuildOptions& options) {
  GumboOutput* parsed = gumbo_parse_with_options(&kGumboDefaultOptions, utf8.c_str(), std::strlen(utf8.c_str()));
  std::string out;
  out.reserve(utf8.size() + utf8.size() / 4);
  // Written without recursion: the tree may be as deep as the page's markup.
  struct Frame {
    const GumboNode* node;
    unsigned next;       // the next child to write
    std::string close;   // the end tag written after the children, if any
    size_t depth;        // elements written open around the children
    std::string raw;     // the raw-text element the children's text belongs to
  };
  std::vector<Frame> stack;
  size_t ordinal = 0;  // the element's place in document order
  auto flattened = options.flatten.begin();
  auto enter = [&](const GumboNode* n, size_t depth, const std::string& raw) {
    const GumboElement& e = n->v.element;
    const size_t at = ordinal++;
    while (flattened != options.flatten.end() && *flattened < at) ++flattened;
    // Text the parser takes as it stands (a style sheet's, a title's) stays in its element.
    const bool text = IsRawText(e.tag) || e.tag == GUMBO_TAG_TITLE || e.tag == GUMBO_TAG_TEXTAREA;
    const bool flat = (flattened != options.flatten.end() && *flattened == at && !text) || (!options.tables && IsTablePart(e.tag));
    const std::string name = flat ? std::string() : TagName(e);
    Frame f{n, 0, {}, depth, raw};
    if (!name.empty() && depth < kMaxDepth) {
      OpenTag(out, name, e, options.authorStyles);
      // A parser drops a line break right after these tags: one the text starts with is doubled.
      if ((e.tag == GUMBO_TAG_PRE || e.tag == GUMBO_TAG_LISTING || e.tag == GUMBO_TAG_TEXTAREA) && e.children.length > 0) {
        const auto* first = static_cast<const GumboNode*>(e.children.data[0]);
        if ((first->type == GUMBO_NODE_TEXT || first->type == GUMBO_NODE_WHITESPACE) && first->v.text.text[0] == '\n') out += '\n';
      }
      f.depth = depth + 1;
      if (IsVoid(e.tag)) return;
      f.close = "</" + name + ">";
      f.raw = IsRawText(e.tag) ? name : std::string();
    }
    stack.push_back(std::move(f));
  };
  if (parsed->root && !LeftOut(parsed->root)) enter(parsed->root, 0, {});
  while (!stack.empty()) {
    Frame& f = stack.back();
    const GumboVector& kids = f.node->v.element.children;
    if (f.next >= kids.length) {
      out += f.close;
      stack.pop_back();
      continue;
    }
    const auto* child = static_cast<const GumboNode*>(kids.data[f.next++]);
    if (LeftOut(child)) continue;
    if (child->type == GUMBO_NODE_TEXT || child->type == GUMBO_NODE_WHITESPACE) {
      if (!f.raw.empty()) RawText(out, child->v.text.text, f.raw);
      else Escape(out, child->v.text.text, false);
    } else if (!options.authorStyles && IsStyleSheet(child)) {
      ++ordinal;  // its content is text
    } else if (child->type == GUMBO_NODE_ELEMENT) {
      const size_t depth = f.depth;
      const std::string raw = f.raw;
      enter(child, depth, raw);  // may move the stack: f is not used after this
    }
  }
  gumbo_destroy_output(&kGumboDefaultOptions, parsed);
  return out;
}

namespace {

bool IsTable(litehtml::style_display d) { return d == litehtml::display_table || d == litehtml::display_inline_table; }

bool IsTableLike(litehtml::style_display d) {
  switch (d) {
    case litehtml::display_table: case litehtml::display_inline_table: case litehtml::display_table_caption:
    case litehtml::display_table_cell: case litehtml::display_table_column: case litehtml::display_table_column_group:
    case litehtml::display_table_footer_group: case litehtml::display_table_header_group: case litehtml::display_table_row:
    case litehtml::display_table_row_group:
      return true;
    default:
      return false;
  }
}

}  // namespace

TableMeasure MeasureTables(const litehtml::element::ptr& root) {
  TableMeasure m;
  if (!root) return m;
  // kept[k]: the elements within k tables that stay what they are however deep; parts[k] and
  // tables[k]: the page's table parts and tables within k tables, which are laid out as their
  // content when they are past the cut; cut: the places and depths of those.
  std::vector<double> kept, parts, tables;
  std::vector<std::pair<size_t, size_t>> cut;
  size_t ordinal = 0;
  // Walked without recursion, in document order: the tree may be as deep as the page's markup.
  struct Item {
    litehtml::element* el;
    size_t tables;  // the tables around it
  };
  std::vector<Item> todo{{root.get(), 0}};
  while (!todo.empty()) {
    const Item it = todo.back();
    todo.pop_back();
    const litehtml::style_display d = it.el->get_display();
    const size_t within = it.tables + (IsTable(d) ? 1 : 0);
    m.depth = std::max(m.depth, within);
    // The page's own elements have their names; text, the engine's anonymous table boxes (no
    // name) and generated content ("::before") are not among the page's elements.
    const char* tag = it.el->get_tagName();
    const bool own = tag && *tag && *tag != ':';
    std::vector<double>& count = !own || !IsTableLike(d) ? kept : IsTable(d) ? tables : parts;
    if (count.size() <= it.tables) count.resize(it.tables + 1, 0);
    count[it.tables] += 1;
    if (own) {
      if (IsTableLike(d)) cut.emplace_back(ordinal, within);
      ++ordinal;
    }
    for (size_t i = it.el->get_children_count(); i-- > 0;) {
      litehtml::element::ptr child = it.el->get_child(static_cast<int>(i));
      if (child) todo.push_back({child.get(), within});
    }
  }
  // The work with every table part past the depth laid out as its content.
  auto work = [&](size_t depth) {
    double w = 0;
    for (size_t k = 0; k < kept.size(); ++k) w += kept[k] * std::pow(3.0, static_cast<double>(std::min(k, depth)));
    for (size_t k = 0; k < parts.size() && k <= depth; ++k) w += parts[k] * std::pow(3.0, static_cast<double>(k));
    for (size_t k = 0; k < tables.size() && k < depth; ++k) w += tables[k] * std::pow(3.0, static_cast<double>(k));
    return w;
  };
  m.work = work(m.depth);
  if (m.Within()) return m;
  // The deepest nesting that keeps the work within bounds; the parts of the tables past it go.
  size_t depth = kMaxTableDepth;
  while (depth > 0 && work(depth) > kMaxLayoutWork) --depth;
  for (const auto& [at, within] : cut)
    if (within > depth) m.flatten.push_back(at);
  return m;
}

litehtml::document::ptr BoundedDocument(std::string html, const std::function<litehtml::document::ptr(const std::string&)>& create,
                                        TableMeasure* shown) {
  // Each pass rebuilds the last pass's page: the places of its elements are the ones measured.
  constexpr int kWithStyles = 2, kWithTables = 4;
  litehtml::document::ptr doc;
  TableMeasure m;
  for (int pass = 0;; ++pass) {
    doc = create(html);
    m = doc ? MeasureTables(doc->root()) : TableMeasure{};
    if (m.Within() || pass > kWithTables) break;
    RebuildOptions o;
    o.flatten = std::move(m.flatten);
    // What the styles make tables of may be no element of the page's own (generated content),
    // and leaving elements out may make the styles choose other ones.
    o.authorStyles = pass < kWithStyles && !o.flatten.empty();
    o.tables = pass < kWithTables;
    html = RebuildHtml(html, o);
  }
  if (shown) *shown = m;
  return doc;
}

}  // namespace gox::html
