// Dialog templates: the builder, the reader the dialog manager uses, and the table of named
// templates.
#include "platform/user/dialogtemplate.h"

#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <string>

#include "platform/user/dialoginternal.h"
#include "platform/win32/kernel.h"

namespace {

// Window-class styles of the shortcuts (the controls library defines the names for its users).
constexpr DWORD kBsPushButton = 0x0, kBsDefPushButton = 0x1, kBsAutoCheckBox = 0x3, kBsGroupBox = 0x7,
                kBsAutoRadioButton = 0x9;
constexpr DWORD kSsLeft = 0x0, kSsCenter = 0x1, kSsRight = 0x2;
constexpr DWORD kEsLeft = 0x0;
constexpr DWORD kLbsNotify = 0x1;

// Bounds that no template of ours comes near; a template beyond them is treated as corrupt
// rather than read past its end.
constexpr size_t kMaxString = 32 * 1024;
constexpr WORD kMaxControls = 4096;

void PutWord(std::vector<BYTE>* v, WORD w) {
  v->push_back(static_cast<BYTE>(w & 0xFF));
  v->push_back(static_cast<BYTE>(w >> 8));
}

// A string (or an ordinal passed as MAKEINTRESOURCE) in the template's encoding.
std::vector<BYTE> EncodeSzOrOrd(LPCSTR s) {
  std::vector<BYTE> v;
  if (s != nullptr && IS_INTRESOURCE(s)) {
    PutWord(&v, 0xFFFF);
    PutWord(&v, static_cast<WORD>(reinterpret_cast<ULONG_PTR>(s)));
    return v;
  }
  if (s == nullptr || *s == '\0') {
    PutWord(&v, 0);
    return v;
  }
  size_t n = strnlen(s, kMaxString - 1);
  v.assign(reinterpret_cast<const BYTE*>(s), reinterpret_cast<const BYTE*>(s) + n);
  v.push_back(0);
  if (v.size() & 1) v.push_back(0);
  return v;
}

void Align(std::vector<BYTE>* v, size_t to) {
  while (v->size() % to) v->push_back(0);
}

void Append(std::vector<BYTE>* v, const std::vector<BYTE>& w) { v->insert(v->end(), w.begin(), w.end()); }

template <class T>
void AppendStruct(std::vector<BYTE>* v, const T& t) {
  const BYTE* p = reinterpret_cast<const BYTE*>(&t);
  v->insert(v->end(), p, p + sizeof(T));
}

// ---- Reading ----

class Reader {
 public:
  explicit Reader(const BYTE* base) : base_(base) {}
  size_t pos() const { return pos_; }
  void AlignTo(size_t a) { pos_ = (pos_ + a - 1) / a * a; }
  WORD Word() {
    WORD w;
    std::memcpy(&w, base_ + pos_, sizeof w);
    pos_ += 2;
    return w;
  }
  template <class T>
  T Struct() {
    T t;
    std::memcpy(&t, base_ + pos_, sizeof t);
    pos_ += sizeof t;
    return t;
  }
  // A string or ordinal; *ordinal gets the ordinal (0 for a string or none). ok false when a
  // string runs on without end.
  LPCSTR SzOrOrd(WORD* ordinal, bool* ok) {
    *ordinal = 0;
    const BYTE* p = base_ + pos_;
    if (p[0] == 0xFF && p[1] == 0xFF) {
      pos_ += 2;
      *ordinal = Word();
      return reinterpret_cast<LPCSTR>(p);
    }
    if (p[0] == 0 && p[1] == 0) {
      pos_ += 2;
      return nullptr;
    }
    const char* s = reinterpret_cast<const char*>(p);
    size_t n = strnlen(s, kMaxString);
    if (n >= kMaxString) {
      *ok = false;
      return nullptr;
    }
    pos_ += n + 1;
    AlignTo(2);
    return s;
  }

 private:
  const BYTE* base_;
  size_t pos_ = 0;
};

LPCSTR OrdinalClassName(WORD ord) {
  switch (ord) {
    case 0x0080: return "Button";
    case 0x0081: return "Edit";
    case 0x0082: return "Static";
    case 0x0083: return "ListBox";
    case 0x0084: return "ScrollBar";
    case 0x0085: return "ComboBox";
  }
  return nullptr;
}

// ---- The table of named templates ----

struct Registry {
  std::mutex lock;
  std::map<std::pair<HINSTANCE, std::string>, const std::vector<BYTE>*> byName;
  std::deque<std::vector<BYTE>> kept;  // every template ever registered: open dialogs may use them
};

Registry& Reg() {
  static Registry* r = new Registry;  // outlives static destructors of other files
  return *r;
}

bool NameKey(LPCSTR name, std::string* key) {
  if (name == nullptr) return false;
  if (IS_INTRESOURCE(name)) {
    *key = "#" + std::to_string(static_cast<unsigned>(reinterpret_cast<ULONG_PTR>(name)));
    return true;
  }
  if (*name == '\0') return false;
  key->clear();
  for (const char* p = name; *p; ++p) key->push_back((*p >= 'A' && *p <= 'Z') ? static_cast<char>(*p + 32) : *p);
  // "#123" names the template of number 123, as with resources.
  if ((*key)[0] == '#') {
    char* end = nullptr;
    unsigned long n = std::strtoul(key->c_str() + 1, &end, 10);
    if (end != nullptr && *end == '\0' && key->size() > 1) *key = "#" + std::to_string(n & 0xFFFF);
  }
  return true;
}

}  // namespace

// ---- DialogTemplate ---------------------------------------------------------------------------

DialogTemplate::DialogTemplate(int x, int y, int cx, int cy, LPCSTR caption, DWORD style, DWORD exStyle) {
  head_ = {};
  head_.style = style;
  head_.dwExtendedStyle = exStyle;
  head_.x = static_cast<short>(x);
  head_.y = static_cast<short>(y);
  head_.cx = static_cast<short>(cx);
  head_.cy = static_cast<short>(cy);
  className_ = EncodeSzOrOrd(nullptr);
  caption_ = EncodeSzOrOrd(caption != nullptr && !IS_INTRESOURCE(caption) ? caption : "");
  Rebuild();
}

DialogTemplate& DialogTemplate::Font(WORD pointSize, LPCSTR face) {
  head_.style |= DS_SETFONT;
  pointSize_ = pointSize;
  face_ = EncodeSzOrOrd(face != nullptr && !IS_INTRESOURCE(face) ? face : "");
  Rebuild();
  return *this;
}

DialogTemplate& DialogTemplate::ClassName(LPCSTR className) {
  className_ = EncodeSzOrOrd(className);
  Rebuild();
  return *this;
}

DialogTemplate& DialogTemplate::Style(DWORD style) {
  bool font = (head_.style & DS_SETFONT) != 0;
  head_.style = style | (font ? DS_SETFONT : 0);
  Rebuild();
  return *this;
}

DialogTemplate& DialogTemplate::ExStyle(DWORD exStyle) {
  head_.dwExtendedStyle = exStyle;
  Rebuild();
  return *this;
}

DialogTemplate& DialogTemplate::Control(LPCSTR className, int id, LPCSTR text, DWORD style, int x, int y, int cx,
                                        int cy, DWORD exStyle) {
  if (items_.size() >= kMaxControls) return *this;
  DLGITEMTEMPLATE it = {};
  it.style = style | WS_CHILD;
  it.dwExtendedStyle = exStyle;
  it.x = static_cast<short>(x);
  it.y = static_cast<short>(y);
  it.cx = static_cast<short>(cx);
  it.cy = static_cast<short>(cy);
  it.id = static_cast<WORD>(id);
  std::vector<BYTE> v;
  AppendStruct(&v, it);
  Append(&v, EncodeSzOrOrd(className));
  Append(&v, EncodeSzOrOrd(text));
  PutWord(&v, 0);  // no creation data
  items_.push_back(std::move(v));
  Rebuild();
  return *this;
}

DialogTemplate& DialogTemplate::Control(WORD classOrdinal, int id, LPCSTR text, DWORD style, int x, int y, int cx,
                                        int cy, DWORD exStyle) {
  return Control(MAKEINTRESOURCEA(classOrdinal), id, text, style, x, y, cx, cy, exStyle);
}

DialogTemplate& DialogTemplate::PushButton(int id, LPCSTR text, int x, int y, int cx, int cy, DWORD style) {
  return Control(0x0080, id, text, kBsPushButton | WS_TABSTOP | WS_VISIBLE | style, x, y, cx, cy);
}
DialogTemplate& DialogTemplate::DefPushButton(int id, LPCSTR text, int x, int y, int cx, int cy, DWORD style) {
  return Control(0x0080, id, text, kBsDefPushButton | WS_TABSTOP | WS_VISIBLE | style, x, y, cx, cy);
}
DialogTemplate& DialogTemplate::CheckBox(int id, LPCSTR text, int x, int y, int cx, int cy, DWORD style) {
  return Control(0x0080, id, text, kBsAutoCheckBox | WS_TABSTOP | WS_VISIBLE | style, x, y, cx, cy);
}
DialogTemplate& DialogTemplate::RadioButton(int id, LPCSTR text, int x, int y, int cx, int cy, DWORD style) {
  return Control(0x0080, id, text, kBsAutoRadioButton | WS_VISIBLE | style, x, y, cx, cy);
}
DialogTemplate& DialogTemplate::GroupBox(int id, LPCSTR text, int x, int y, int cx, int cy, DWORD style) {
  return Control(0x0080, id, text, kBsGroupBox | WS_VISIBLE | style, x, y, cx, cy);
}
DialogTemplate& DialogTemplate::LText(int id, LPCSTR text, int x, int y, int cx, int cy, DWORD style) {
  return Control(0x0082, id, text, kSsLeft | WS_GROUP | WS_VISIBLE | style, x, y, cx, cy);
}
DialogTemplate& DialogTemplate::CText(int id, LPCSTR text, int x, int y, int cx, int cy, DWORD style) {
  return Control(0x0082, id, text, kSsCenter | WS_GROUP | WS_VISIBLE | style, x, y, cx, cy);
}
DialogTemplate& DialogTemplate::RText(int id, LPCSTR text, int x, int y, int cx, int cy, DWORD style) {
  return Control(0x0082, id, text, kSsRight | WS_GROUP | WS_VISIBLE | style, x, y, cx, cy);
}
DialogTemplate& DialogTemplate::EditText(int id, int x, int y, int cx, int cy, DWORD style) {
  return Control(0x0081, id, "", kEsLeft | WS_BORDER | WS_TABSTOP | WS_VISIBLE | style, x, y, cx, cy);
}
DialogTemplate& DialogTemplate::ComboBox(int id, int x, int y, int cx, int cy, DWORD style) {
  return Control(0x0085, id, "", WS_TABSTOP | WS_VISIBLE | style, x, y, cx, cy);
}
DialogTemplate& DialogTemplate::ListBox(int id, int x, int y, int cx, int cy, DWORD style) {
  return Control(0x0083, id, "", kLbsNotify | WS_BORDER | WS_TABSTOP | WS_VISIBLE | style, x, y, cx, cy);
}

int DialogTemplate::ControlCount() const { return static_cast<int>(items_.size()); }

void DialogTemplate::Rebuild() {
  head_.cdit = static_cast<WORD>(items_.size());
  bytes_.clear();
  AppendStruct(&bytes_, head_);
  PutWord(&bytes_, 0);  // no menu
  Append(&bytes_, className_);
  Append(&bytes_, caption_);
  if (head_.style & DS_SETFONT) {
    PutWord(&bytes_, pointSize_);
    Append(&bytes_, face_.empty() ? EncodeSzOrOrd("") : face_);
  }
  for (const auto& it : items_) {
    Align(&bytes_, 4);
    Append(&bytes_, it);
  }
}

// ---- Reading a template -----------------------------------------------------------------------

namespace user {

bool ParseDialogTemplate(LPCDLGTEMPLATE t, DlgParts* out) {
  if (t == nullptr) return false;
  Reader r(reinterpret_cast<const BYTE*>(t));
  DLGTEMPLATE h = r.Struct<DLGTEMPLATE>();
  if (h.cdit > kMaxControls) return false;
  bool ok = true;
  out->style = h.style;
  out->exStyle = h.dwExtendedStyle;
  out->x = h.x;
  out->y = h.y;
  out->cx = h.cx;
  out->cy = h.cy;
  WORD ord;
  out->menu = r.SzOrOrd(&ord, &ok);
  if (ord) out->menu = MAKEINTRESOURCEA(ord);
  out->className = r.SzOrOrd(&ord, &ok);
  if (ord) out->className = MAKEINTRESOURCEA(ord);
  out->caption = r.SzOrOrd(&ord, &ok);
  if (ord) out->caption = nullptr;
  out->hasFont = (h.style & DS_SETFONT) != 0;
  out->pointSize = 0;
  out->face = nullptr;
  if (out->hasFont) {
    out->pointSize = r.Word();
    out->face = r.SzOrOrd(&ord, &ok);
    if (ord) out->face = nullptr;
  }
  out->items.clear();
  out->items.reserve(h.cdit);
  for (WORD i = 0; i < h.cdit && ok; ++i) {
    r.AlignTo(4);
    DLGITEMTEMPLATE it = r.Struct<DLGITEMTEMPLATE>();
    DlgItemParts p;
    p.style = it.style;
    p.exStyle = it.dwExtendedStyle;
    p.x = it.x;
    p.y = it.y;
    p.cx = it.cx;
    p.cy = it.cy;
    p.id = it.id;
    p.className = r.SzOrOrd(&ord, &ok);
    if (ord) p.className = OrdinalClassName(ord);
    if (p.className == nullptr) return false;  // an unknown ordinal or no class at all
    p.text = r.SzOrOrd(&ord, &ok);
    const BYTE* data = reinterpret_cast<const BYTE*>(t) + r.pos();
    WORD n = r.Word();  // a WORD: never more than 64 KB of creation data
    p.createData = n ? data : nullptr;
    for (WORD k = 0; k < n / 2; ++k) r.Word();
    if (n & 1) r.Struct<BYTE>();
    out->items.push_back(p);
  }
  out->size = r.pos();
  return ok;
}

}  // namespace user

// ---- The table of named templates ---------------------------------------------------------------

BOOL DialogRegisterTemplate(HINSTANCE hInstance, LPCSTR lpName, const DialogTemplate& dlgTemplate) {
  std::string key;
  if (!NameKey(lpName, &key) || dlgTemplate.Size() < sizeof(DLGTEMPLATE)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Registry& r = Reg();
  std::lock_guard<std::mutex> lk(r.lock);
  const BYTE* p = reinterpret_cast<const BYTE*>(dlgTemplate.Get());
  r.kept.emplace_back(p, p + dlgTemplate.Size());
  r.byName[{hInstance, key}] = &r.kept.back();
  return TRUE;
}

LPCDLGTEMPLATE DialogFindTemplate(HINSTANCE hInstance, LPCSTR lpName) {
  std::string key;
  if (!NameKey(lpName, &key)) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  Registry& r = Reg();
  std::lock_guard<std::mutex> lk(r.lock);
  auto it = r.byName.find({hInstance, key});
  if (it == r.byName.end() && hInstance != nullptr) it = r.byName.find({nullptr, key});
  if (it == r.byName.end()) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  return reinterpret_cast<LPCDLGTEMPLATE>(it->second->data());
}

BOOL DialogReadTemplate(LPCDLGTEMPLATE lpTemplate, DialogTemplateSummary* out) {
  user::DlgParts parts;
  if (out == nullptr || !user::ParseDialogTemplate(lpTemplate, &parts)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  out->size = parts.size;
  out->style = parts.style;
  out->exStyle = parts.exStyle;
  out->x = parts.x;
  out->y = parts.y;
  out->cx = parts.cx;
  out->cy = parts.cy;
  out->caption = parts.caption ? parts.caption : "";
  out->pointSize = parts.hasFont ? parts.pointSize : 0;
  out->face = parts.face ? parts.face : "";
  return TRUE;
}
