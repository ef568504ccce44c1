/*
 * Turns the XML colour resource into a table shared by the whole process and gives each scheme a
 * working copy of one style. LoadColorsetResource has to fill the shared table before LoadStyle
 * can copy anything but zeros from it; schemes that already hold a copy see a later load only
 * after their next LoadStyle. The user's rise and fall colours are laid over the copy, never over
 * the shared table. The field and symbol lists and the symbol categories come from the paint host,
 * and the category positions from the stock library's table 6. LoadSymbolColors stands apart: it
 * reads the resource again at each call and keeps nothing.
 */
#include "miratholm/common/style/CColorScheme.h"

#include <pugixml.hpp>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/common/style/PaintHost.h"
#include "platform/mfc/CStringArray.h"
#include "platform/win32/resstrings.h"

namespace {

// The built-in colour set, shared by every scheme and written only while a frame is created.
struct BuiltInColorSet {
  COLORREF colors[kColorStyleCount][kColorCount] = {};
  CString block370[kColorStyleCount];
  CString block382[kColorStyleCount];
};

// The set is built on first use, so the static loader can run before any scheme exists, and all
// its entries start at 0.
BuiltInColorSet& BuiltIn() {
  static BuiltInColorSet set;
  return set;
}

// The category colour ranges of categories 1 to 6; the style is added to the first id.
constexpr int kCategoryFirstId[6] = {389, 392, 410, 413, 416, 419};

// On failure *out is left as it was, so callers preset it. Text after the digits is ignored:
// "12px" reads as 12, while "px" or an empty value fails.
bool ReadIntAttr(const pugi::xml_node& n, const char* name, int* out) {
  pugi::xml_attribute a = n.attribute(name);
  if (!a) return false;
  const char* s = a.value();
  char* end = nullptr;
  long v = std::strtol(s, &end, 10);
  if (end == s) return false;
  *out = static_cast<int>(v);
  return true;
}

// "BlockData" may be an attribute or a child element's text.
bool ReadBlockData(const pugi::xml_node& n, CString* out) {
  // The attribute wins when a node has both forms.
  if (pugi::xml_attribute a = n.attribute("BlockData")) {
    *out = a.value();
    return true;
  }
  if (pugi::xml_node c = n.child("BlockData")) {
    *out = c.text().get();
    return true;
  }
  return false;
}

// load_buffer parses a copy of the text, so the document stays valid after the local string is
// gone.
bool LoadDocument(int resourceId, pugi::xml_document& doc) {
  CString text;
  if (!LoadXmlResourceText(resourceId, text)) return false;
  return doc.load_buffer(text.GetString(), static_cast<size_t>(text.GetLength()));
}

}  // namespace

BOOL LoadXmlResourceText(int resourceId, CString& out) {
  // The xml folder is a sibling of the string folder: "/app/res/strings/" loses its trailing
  // slash, is cut at the last one left and yields "/app/res/xml/141.xml". A folder name without a
  // slash resolves against the current directory.
  std::string folder = GetResourceFolder();
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  const size_t slash = folder.rfind('/');
  const std::string root = slash == std::string::npos ? std::string(".") : folder.substr(0, slash);
  std::ifstream in(root + "/xml/" + std::to_string(resourceId) + ".xml", std::ios::binary);
  if (!in) return FALSE;
  std::ostringstream ss;
  ss << in.rdbuf();
  const std::string s = ss.str();
  out.SetString(s.data(), static_cast<int>(s.size()));
  return TRUE;
}

void DecodeNumberList(const CString& text, CUIntArray& out) {
  out.RemoveAll();
  const char* p = text.GetString();
  while (*p) {
    while (*p == ',' || *p == ' ' || *p == ';') ++p;
    if (!*p) break;
    char* end = nullptr;
    long v = std::strtol(p, &end, 10);
    if (end == p) {
      while (*p && *p != ',') ++p;  // not a number: skip the item
      continue;
    }
    // Negative items keep their bit pattern, so a reader gets -2 back by casting the UINT to int.
    // What follows the number up to the next comma is dropped: "12abc,5" gives 12 and 5.
    out.Add(static_cast<UINT>(static_cast<int>(v)));
    p = end;
    while (*p && *p != ',') ++p;
  }
}

CColorScheme::CColorScheme() : m_categories(10) { std::memset(m_colors, 0, sizeof(m_colors)); }

CColorScheme::~CColorScheme() = default;

int CColorScheme::GetStyle() {
  if (m_override) return m_overrideStyle != 0 ? 2 : 0;
  return m_style;
}

// The cursor and resource ids follow m_style itself, not GetStyle, so an override leaves them
// unchanged.
int CColorScheme::GetStyleCursorId() { return m_style == 0 ? 992 : m_style == 1 ? 993 : 994; }
int CColorScheme::GetStyleCursorId2() { return m_style == 0 ? 996 : m_style == 1 ? 997 : 998; }
int CColorScheme::GetStyleResourceId() { return m_style == 0 ? 101 : m_style == 1 ? 12030 : 12060; }

BOOL CColorScheme::LoadStyle(int style) {
  // Only the local value is corrected; m_style is not set here, so a caller that wants GetStyle
  // and the cursor ids to match the loaded colours calls SetStyle as well.
  if (style < 0 || style >= kColorStyleCount) style = 0;
  const BuiltInColorSet& set = BuiltIn();
  std::memcpy(m_colors, set.colors[style], sizeof(m_colors));
  m_block370 = set.block370[style];
  m_block382 = set.block382[style];
  // Must come after the copy above, which has just overwritten ids 28 and 29 with the style's own
  // colours.
  ApplyRiseFall();
  ReloadFieldColors();
  ReloadSymbolColors();
  m_categories.RemoveAll();
  if (CPtrArray* rows = CStockKey::GetInfoArray(6)) {
    for (INT_PTR k = 0; k < rows->GetSize(); ++k) {
      auto* row = static_cast<CStringArray*>(rows->GetAt(k));
      if (!row || row->GetSize() < 1) continue;
      // The row's position is stored in the pointer value itself, so nothing is owned or freed.
      // Skipped rows still count in k, and of two rows with the same code the later one wins.
      m_categories.SetAt(row->GetAt(0), reinterpret_cast<void*>(static_cast<intptr_t>(k)));
    }
  }
  return TRUE;
}

BOOL CColorScheme::ParseColorText(const CString& text, COLORREF* out) {
  if (text.GetLength() != 6) return FALSE;
  unsigned rgb[3] = {};
  for (int i = 0; i < 6; ++i) {
    const char c = text[i];
    const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (d < 0) return FALSE;
    // Two digits make one component: "FF8000" gives 255, 128, 0.
    rgb[i / 2] = rgb[i / 2] * 16 + static_cast<unsigned>(d);
  }
  if (out) *out = RGB(rgb[0], rgb[1], rgb[2]);
  return TRUE;
}

// The result only reports: both texts are stored in any case, and a malformed one does not stop
// the other from being applied.
BOOL CColorScheme::SetRiseFallTexts(const CString& up, const CString& down) {
  const BOOL ok = (up.IsEmpty() || ParseColorText(up, nullptr)) && (down.IsEmpty() || ParseColorText(down, nullptr));
  m_strRise = up;
  m_strFall = down;
  ApplyRiseFall();
  return ok;
}

void CColorScheme::ApplyRiseFall() {
  COLORREF c = 0;
  if (ParseColorText(m_strRise, &c)) m_colors[28] = c;
  if (ParseColorText(m_strFall, &c)) m_colors[29] = c;
}

void CColorScheme::ReloadFieldColors() { DecodeNumberList(GetPaintHost()->GetFieldColorText(), m_fieldColors); }

void CColorScheme::ReloadSymbolColors() { DecodeNumberList(GetPaintHost()->GetSymbolColorText(), m_symbolColors); }

COLORREF CColorScheme::GetColorOfStyle(int id, int style) {
  // The unsigned cast turns a negative id into a very large one, so a single comparison rejects
  // both ends.
  if (static_cast<unsigned>(id) >= static_cast<unsigned>(kColorCount)) return 0;
  if (style == -1) return GetColor(id);
  if (style < 0 || style >= kColorStyleCount) return 0;
  // Reads the shared table, so ids 28 and 29 give the built-in colours here and not the user's.
  return BuiltIn().colors[style][id];
}

// Each category has one id per style: value 3 in style 1 gives kCategoryFirstId[2] + 1 = 411.
int CColorScheme::CategoryColorId(const CString& symbol, int style) {
  long value = 0;
  if (GetPaintHost()->LookUpSymbolValue(172, symbol, CString(), &value) && value >= 1 && value <= 6)
    return kCategoryFirstId[value - 1] + style;
  return 24;
}

COLORREF CColorScheme::GetSymbolCategoryColor(CString symbol) { return GetColor(CategoryColorId(symbol, GetStyle())); }

COLORREF CColorScheme::GetSymbolCategoryColorOfStyle(CString symbol, int style) {
  // -1 has to be resolved before CategoryColorId, which would add it to the first id and land one
  // below the range.
  if (style == -1) return GetSymbolCategoryColor(symbol);
  return GetColorOfStyle(CategoryColorId(symbol, style), style);
}

BOOL CColorScheme::FindSymbolCategory(int code, int* position) {
  if (position) *position = -1;
  char key[16];
  std::snprintf(key, sizeof(key), "%d", code);
  void* v = nullptr;
  // The return value decides, not v: the category at position 0 is stored as a null pointer.
  if (!m_categories.Lookup(key, v)) return FALSE;
  if (position) *position = static_cast<int>(reinterpret_cast<intptr_t>(v));
  return TRUE;
}

namespace {
BOOL ColorsetFailed(int resourceId, const char* why) {
  if (CGoxLog* log = GetPaintHost()->GetAppLog())
    (*log)(8).Write("colour resource %d %s; the colour styles keep what they held", resourceId, why);
  return FALSE;
}
}  // namespace

BOOL CColorScheme::LoadColorsetResource(int resourceId) {
  pugi::xml_document doc;
  if (!LoadDocument(resourceId, doc)) return ColorsetFailed(resourceId, "cannot be read or parsed");
  pugi::xpath_node_set sets;
  try {
    sets = doc.select_nodes("/Result/Colorset");
  } catch (const pugi::xpath_exception&) {
    return ColorsetFailed(resourceId, "cannot be searched");
  }
  if (sets.empty()) return ColorsetFailed(resourceId, "holds no /Result/Colorset");
  // All failure returns lie above this line, so a failed load changes nothing. A successful one
  // overlays the set without clearing it: ids the resource does not name keep their earlier
  // values.
  BuiltInColorSet& set = BuiltIn();
  for (const pugi::xpath_node& xn : sets) {
    pugi::xml_node node = xn.node();
    int style = -1;
    if (!ReadIntAttr(node, "style", &style) || style < 0 || style >= kColorStyleCount) continue;
    for (pugi::xml_node c = node.child("color"); c; c = c.next_sibling("color")) {
      int id = -1;
      if (!ReadIntAttr(c, "ID", &id) || id < 0 || id >= kColorCount) continue;
      if (id == 370 || id == 382) {
        CString text;
        if (ReadBlockData(c, &text)) (id == 370 ? set.block370 : set.block382)[style] = text;
        continue;
      }
      int r = 0, g = 0, b = 0;
      // A colour needs all three components; with one missing the entry keeps its value. Each is
      // cut to its low byte, so 262 becomes 6.
      if (ReadIntAttr(c, "R", &r) && ReadIntAttr(c, "G", &g) && ReadIntAttr(c, "B", &b))
        set.colors[style][id] = RGB(r & 0xFF, g & 0xFF, b & 0xFF);
    }
  }
  return TRUE;
}

void CColorScheme::LoadSymbolColors(int count, COLORREF* out, int listIndex) {
  if (!out || count <= 0 || listIndex < 0) return;
  pugi::xml_document doc;
  if (!LoadDocument(kColorsetResourceId, doc) || !doc.document_element()) return;
  pugi::xml_node palettes = doc.child("Result").child("SelectSymbolColor");
  if (!palettes) return;
  // Palettes are chosen by position among the children; their element names play no part.
  pugi::xml_node list = palettes.first_child();
  for (int i = 0; list && i < listIndex; ++i) list = list.next_sibling();
  if (!list) return;
  CString collected;
  int i = 0;
  for (pugi::xml_node c = list.first_child(); c; c = c.next_sibling(), ++i) {
    int pos = -1;
    // i advances for skipped children too, so an item counts only when its List equals its own
    // place in the palette. A wrong List drops that item alone, and the ones after it move up in
    // the output.
    if (std::strcmp(c.name(), "Color") != 0 || !ReadIntAttr(c, "List", &pos) || pos != i) continue;
    pugi::xml_attribute rgb = c.attribute("RGB");
    if (!rgb) continue;
    collected += rgb.value();
    collected += ",";
  }
  // Items are "(r,g,b)": one opening character, three numbers, one closing character.
  const char* p = collected.GetString();
  // Stops at count or at the end of the text, whichever comes first; entries of out beyond the
  // last item keep the caller's values.
  for (int k = 0; k < count && *p; ++k) {
    ++p;  // opening character
    int comp[3] = {0, 0, 0};
    for (int j = 0; j < 3; ++j) {
      char* end = nullptr;
      // Without digits strtol returns 0 and does not advance, so a damaged component reads as 0
      // and the terminator is never passed.
      comp[j] = static_cast<int>(std::strtol(p, &end, 10));
      p = end;
      if (*p == ',' && j < 2) ++p;
    }
    if (*p) ++p;  // closing character
    if (*p == ',') ++p;
    out[k] = RGB(comp[0] & 0xFF, comp[1] & 0xFF, comp[2] & 0xFF);
  }
}
