#include "clientlibs/goxUI/HtmlRebuild.h"

#include <gumbo.h>

#include <cctype>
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

void OpenTag(std::string& out, const std::string& name, const GumboElement& e) {
  out += '<';
  out += name;
  for (unsigned i = 0; i < e.attributes.length; ++i) {
    const auto* a = static_cast<const GumboAttribute*>(e.attributes.data[i]);
    if (a->attr_namespace != GUMBO_ATTR_NAMESPACE_NONE || !PlainAttributeName(a->name)) continue;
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

std::string RebuildHtml(const std::string& utf8) {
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
  auto enter = [&](const GumboNode* n, size_t depth, const std::string& raw) {
    const GumboElement& e = n->v.element;
    const std::string name = TagName(e);
    Frame f{n, 0, {}, depth, raw};
    if (!name.empty() && depth < kMaxDepth) {
      OpenTag(out, name, e);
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
    } else if (child->type == GUMBO_NODE_ELEMENT) {
      const size_t depth = f.depth;
      const std::string raw = f.raw;
      enter(child, depth, raw);  // may move the stack: f is not used after this
    }
  }
  gumbo_destroy_output(&kGumboDefaultOptions, parsed);
  return out;
}

}  // namespace gox::html
