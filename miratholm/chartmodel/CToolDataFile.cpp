/*
 * Reads and writes drawn objects as nested text, with a different separator at each level.
 * ParseSectionItems cuts out one key's body, ParseObject splits one object into fields, and the
 * Read helpers turn a field into a number or refuse it. Writing runs the other way, from
 * FormatObject through FormatList to a body that ReplaceSection puts into the whole text. Field
 * positions in FormatObject and ParseObject must change together, since nothing in the text names
 * a field.
 */
#include "miratholm/chartmodel/CToolDataFile.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "clientlibs/GoxLog/GoxLog.h"
#include "miratholm/common/system/Base64.h"

namespace {

// The pieces between separators, empty ones kept; a trailing empty piece is dropped and an
// empty text gives none.
std::vector<std::string> Split(const std::string& text, char sep) {
  // Just one trailing empty piece goes: "a;;b;" gives "a", "" and "b", and "a;;" gives "a" and "".
  std::vector<std::string> out;
  if (text.empty()) return out;
  size_t start = 0;
  for (;;) {
    const size_t at = text.find(sep, start);
    if (at == std::string::npos) {
      if (start < text.size()) out.push_back(text.substr(start));
      break;
    }
    out.push_back(text.substr(start, at - start));
    start = at + 1;
  }
  return out;
}

// An empty field reads 0; a field that holds anything but a whole number in range is damage.
bool ReadLong(const std::string& s, long* out) {
  if (s.empty()) {
    *out = 0;
    return true;
  }
  // strtol reports overflow through errno but does not clear it on success, so a value left by an
  // earlier call would refuse a good number.
  errno = 0;
  char* end = nullptr;
  const long v = std::strtol(s.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || v < -2147483647L - 1 || v > 0xFFFFFFFFL) return false;
  *out = v;
  return true;
}

bool ReadInt(const std::string& s, int* out) {
  long v = 0;
  if (!ReadLong(s, &v) || v < -2147483647L - 1 || v > 2147483647L) return false;
  *out = static_cast<int>(v);
  return true;
}

bool ReadDouble(const std::string& s, double* out) {
  if (s.empty()) {
    *out = 0;
    return true;
  }
  errno = 0;
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  // strtod accepts "nan" and "inf" without an error, so isfinite has to refuse them.
  if (errno != 0 || *end != '\0' || !std::isfinite(v)) return false;
  *out = v;
  return true;
}

// A group of other than three or four numbers leaves the anchor as it was; one that holds
// anything but numbers is damage.
bool ReadAnchor(const std::string& group, CToolObjectAnchor* a) {
  // A fourth number left empty counts as absent: Split drops it, so "20260105#90000#1.5#" has
  // three pieces and gets nBar -1, while "0#0#0" gets 0.
  const std::vector<std::string> p = Split(group, '#');
  if (p.size() != 3 && p.size() != 4) {
    double v = 0;
    for (const std::string& piece : p)
      if (!ReadDouble(piece, &v)) return false;
    return true;
  }
  CToolObjectAnchor r;
  if (!ReadInt(p[0], &r.nDate) || !ReadInt(p[1], &r.nTime) || !ReadDouble(p[2], &r.dValue)) return false;
  if (p.size() == 4) {
    double bar = 0;
    // The limit is checked before the cast, as converting a double outside the int range is
    // undefined; a bar of 3.7 becomes 3.
    if (!ReadDouble(p[3], &bar) || std::fabs(bar) > 2147483647.0) return false;
    r.nBar = static_cast<int>(std::trunc(bar));
  } else {
    // An older anchor without its bar is placed by date and time.
    r.nBar = r.dValue != 0 && r.nDate != 0 ? -1 : 0;
  }
  *a = r;
  return true;
}

bool ReadColour(const std::string& s, COLORREF* out) {
  // Negative numbers wrap, so the "-1" that FormatObject writes for 0xFFFFFFFF reads back as the
  // same colour.
  long v = 0;
  if (!ReadLong(s, &v)) return false;
  *out = static_cast<COLORREF>(v);
  return true;
}

// Appends an item with its separator; anchors start each group of four numbers with the group
// separator instead.
struct Builder {
  char sep;
  char group = 0;
  std::string text;
  int count = 0;
  void Add(const std::string& item) {
    // Goes by the item count instead of the text, so an empty first item still gets its separator.
    // With '#' and ';', the numbers 1 to 5 become "1#2#3#4;5".
    if (count > 0) text += group != 0 && count % 4 == 0 ? group : sep;
    text += item;
    ++count;
  }
  void Add(int v) { Add(std::to_string(v)); }
  void Add(double v) {
    char b[64];
    std::snprintf(b, sizeof(b), "%f", v);
    Add(std::string(b));
  }
};

}  // namespace

namespace CToolDataFile {

std::string EncodeText(const CString& text) {
  // The Base64 alphabet holds none of the separators or brackets used here, so a note containing
  // ':' or '|' cannot split its object.
  return EncodeBase64(std::string(text.GetString(), static_cast<size_t>(text.GetLength())));
}

bool DecodeText(const std::string& field, CString* out) {
  std::string bytes;
  if (!DecodeBase64(field, &bytes)) return false;
  *out = CString(bytes.data(), static_cast<int>(bytes.size()));
  return true;
}


// Fields are read while present: an object cut short keeps its defaults for the rest, and extra
// anchor groups or variant pieces are ignored.
bool ParseObject(const CString& text, CToolObject* out) {
  const std::vector<std::string> f = Split(std::string(text.GetString(), static_cast<size_t>(text.GetLength())), ':');
  // Fields go into a local object that is copied out at the end, which is how a refusal leaves
  // *out alone. An empty text has no fields and succeeds with the defaults.
  CToolObject o;
  const size_t n = f.size();
  int all = 0;
  if (n > 0 && !ReadInt(f[0], &o.nType)) return false;
  if (n > 1) o.strArea = f[1].c_str();
  if (n > 2 && !ReadInt(f[2], &o.nFreq)) return false;
  if (n > 3) {
    if (!ReadInt(f[3], &all)) return false;
    o.bAllAreas = all != 0 ? 1 : 0;
  }
  if (n > 4) {
    const std::vector<std::string> groups = Split(f[4], ';');
    for (size_t i = 0; i < groups.size() && i < 3; ++i)
      if (!ReadAnchor(groups[i], &o.anchors[i])) return false;
  }
  if (n > 5 && !ReadInt(f[5], &o.nReserved)) return false;
  if (n > 6) {
    if (o.nType == kToolComment) {
      const std::vector<std::string> c = Split(f[6], '?');
      // A text that does not decode is refused: the note would come back blank or garbled.
      if ((c.size() > 0 && !ReadInt(c[0], &o.nFontStyle)) || (c.size() > 1 && !ReadInt(c[1], &o.nAlign)) ||
          (c.size() > 2 && !ReadColour(c[2], &o.crText)) || (c.size() > 3 && !DecodeText(c[3], &o.strText)) ||
          (c.size() > 4 && !ReadInt(c[4], &o.nFontSize)))
        return false;
    } else {
      const std::vector<std::string> st = Split(f[6], '#');
      // Each size test guards its index, so "2#1" sets style and width and leaves both colours at
      // their defaults.
      if ((st.size() > 0 && !ReadInt(st[0], &o.nLineStyle)) || (st.size() > 1 && !ReadInt(st[1], &o.nLineWidth)) ||
          (st.size() > 2 && !ReadColour(st[2], &o.crFill)) || (st.size() > 3 && !ReadColour(st[3], &o.crLine)))
        return false;
    }
  }
  *out = o;
  return true;
}

CString FormatObject(const CToolObject& o) {
  Builder obj{':'};
  obj.Add(o.nType);
  obj.Add(std::string(o.strArea.GetString()));
  obj.Add(o.nFreq);
  obj.Add(static_cast<int>(o.bAllAreas));
  // Three anchors of four numbers give twelve items, with ';' before the fifth and the ninth, so
  // ReadAnchor gets each group back whole.
  Builder anchors{'#', ';'};
  for (const CToolObjectAnchor& a : o.anchors) {
    anchors.Add(a.nDate);
    anchors.Add(a.nTime);
    anchors.Add(a.dValue);
    anchors.Add(a.nBar);
  }
  obj.Add(anchors.text);
  obj.Add(o.nReserved);
  if (o.nType == kToolComment) {
    Builder c{'?'};
    c.Add(o.nFontStyle);
    c.Add(o.nAlign);
    c.Add(std::to_string(static_cast<long>(static_cast<int>(o.crText))));
    c.Add(EncodeText(o.strText));
    c.Add(o.nFontSize);
    obj.Add(c.text);
  } else {
    Builder s{'#'};
    s.Add(o.nLineStyle);
    s.Add(o.nLineWidth);
    s.Add(static_cast<int>(o.crFill));
    s.Add(static_cast<int>(o.crLine));
    obj.Add(s.text);
  }
  return CString(obj.text.c_str());
}

CString FormatList(const std::vector<CToolObject>& list) {
  Builder b{'|'};
  for (const CToolObject& o : list) {
    const CString t = FormatObject(o);
    if (!t.IsEmpty()) b.Add(std::string(t.GetString()));
  }
  return CString(b.text.c_str());
}

namespace {

// Where the key's own "[" key "]" header starts, -1 for none.
int FindHeader(const std::string& text, const std::string& key) {
  // With both brackets in the search, key "AB" does not match the section "[ABC]".
  const std::string header = "[" + key + "]";
  size_t at = text.find(header);
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

}  // namespace

int ParseSectionItems(const CString& key, const CString& text, std::vector<CToolObject>* list) {
  const std::string t(text.GetString(), static_cast<size_t>(text.GetLength()));
  const std::string k(key.GetString());
  const int at = FindHeader(t, k);
  if (at < 0 || !list) return 0;
  // Skips the key and its two brackets: for "[ABC]" found at 0 the body starts at 5 and runs to
  // the next '[' or the end of the text.
  const size_t start = static_cast<size_t>(at) + k.size() + 2;
  const size_t end = t.find('[', start);
  const std::string body = t.substr(start, end == std::string::npos ? std::string::npos : end - start);
  int damaged = 0;
  for (const std::string& piece : Split(body, '|')) {
    CToolObject o;
    if (ParseObject(CString(piece.c_str()), &o)) {
      list->push_back(o);
      continue;
    }
    ++damaged;
    GoxMainLog()(8).Write("CToolDataFile::ParseSectionItems()--Skipped a damaged drawing of %s: %.200s", k.c_str(),
                          piece.c_str());
  }
  return damaged;
}

CString ReplaceSection(const CString& key, const CString& text, const CString& body) {
  const std::string t(text.GetString(), static_cast<size_t>(text.GetLength()));
  const std::string k(key.GetString());
  // From "[A]x[B]y", key A with body "z" gives "[A]z[B]y", an empty body gives "[B]y", and key C
  // is added behind as "[A]x[B]y[C]z".
  const std::string section = body.IsEmpty() ? std::string() : "[" + k + "]" + std::string(body.GetString());
  if (t.empty()) return CString(section.c_str());
  const int at = FindHeader(t, k);
  if (at < 0) return CString((t + section).c_str());
  const size_t next = t.find('[', static_cast<size_t>(at) + k.size() + 2);
  std::string out = t.substr(0, static_cast<size_t>(at)) + section;
  if (next != std::string::npos) out += t.substr(next);
  return CString(out.c_str());
}

}  // namespace CToolDataFile

// Both the comment fields and the line and fill fields count whatever nType is, although
// FormatObject writes just one of the two sets. An object with non-default values in the other set
// therefore differs from its own copy read back from text.
bool CToolObject::operator==(const CToolObject& o) const {
  for (int i = 0; i < 3; ++i)
    if (anchors[i] != o.anchors[i]) return false;
  return nType == o.nType && strArea == o.strArea && nFreq == o.nFreq && bAllAreas == o.bAllAreas &&
         nReserved == o.nReserved && nFontStyle == o.nFontStyle && nAlign == o.nAlign && crText == o.crText &&
         strText == o.strText && nFontSize == o.nFontSize && nLineStyle == o.nLineStyle && nLineWidth == o.nLineWidth &&
         crFill == o.crFill && crLine == o.crLine;
}

