// ModeFields: a pane mode's settings class states each persisted attribute once, as a row of a
// table (key, member, default, range, flags), and the table drives what the class did by hand
// for every key: reset to the defaults, load (a missing or unreadable value, or one off its
// range, takes the default), save (in the table's order, which is the order of the attributes
// in the file), copy and comparison. The font block and the shared flag words are rows the base
// offers (ModeFontField, ModeSharedFlag), so every class writes them the same way. UI thread only.
#pragma once
#include <climits>
#include <initializer_list>
#include <variant>
#include <vector>

#include "clientlibs/goxSymbol/CListID.h"
#include "clientlibs/goxUtil/IAttrSet.h"
#include "miratholm/layout/settings/CModeData.h"
#include "platform/mfc/CPtrArray.h"
#include "platform/mfc/CStringArray.h"
#include "platform/win32/wintypes.h"

// FontSize, TextFontFace and DigitFontFace as one row: a missing size reads as 0 (Validate fills
// it), a missing face as the system parameters' face; reset leaves them to CModeData.
struct ModeFontBlock {
  const char* size = "FontSize";
  const char* text = "TextFontFace";
  const char* digit = "DigitFontFace";
};

class CAttrSetHelper;

// A row the kinds below do not cover (a value kept in another form than its text, a list of
// records): the class says how it is written, read, reset, copied and compared. Functions that
// are NULL do nothing (same: counts as equal).
struct ModeCustomRow {
  void (*save)(CAttrSetHelper& h, const char* key, CModeData& d) = nullptr;
  void (*load)(CAttrSetHelper& h, const char* key, CModeData& d) = nullptr;
  void (*reset)(CModeData& d) = nullptr;
  void (*copy)(CModeData& to, const CModeData& from) = nullptr;
  bool (*same)(const CModeData& a, const CModeData& b) = nullptr;
};

// An integer held in an array of the class: at gives element index.
struct ModeIntSlot {
  int& (*at)(CModeData& d, int index);
  int index;
};

// count integers held in an array of the class, written as one list; a list of fewer is not used
// at all (every value the default).
struct ModeIntArray {
  int* (*at)(CModeData& d);
  int count;
};

struct ModeField {
  enum Flag : unsigned {
    // One of the base's flag words: saved and loaded, but neither reset nor copied by the class
    // (CopyBaseFrom copies them).
    kShared = 1,
    // Written only for an initialised object (read whenever present).
    kInitOnly = 2,
    // Read as written, without default or range: a missing or unreadable value ends the load
    // with FALSE (integers, flags and texts).
    kRequired = 4,
    // Kept by reset (the class's constructor or another row gives its value).
    kNoReset = 8,
    // A list id copied whole (name and resolved list too), not only its type and id.
    kWholeList = 16,
    // Written only when it differs from the default (integers, flags, bytes); the font block
    // writes only what is set (a size not 0, faces not empty).
    kSkipDefault = 32,
    // Read ahead of every other row (it precedes the class's required keys in the reading).
    kLoadFirst = 64,
    // Integers: a loaded value off lo..hi is brought to its nearest end, not to the default.
    kClamp = 128,
    // Integer lists: a shorter list gives its values and the default for the rest.
    kPartialList = 256,
  };
  using Member = std::variant<ModeFontBlock, int CModeData::*, bool CModeData::*, BYTE CModeData::*,
                              CString CModeData::*, CUIntArray CModeData::*, CStringArray CModeData::*,
                              CListID CModeData::*, RECT CModeData::*, const ModeCustomRow*, ModeIntSlot,
                              ModeIntArray>;

  const char* key = "";
  Member member;
  int def = 0;              // integers, flags and bytes
  const char* text = "";    // texts
  int lo = INT_MIN, hi = INT_MAX;  // integers: a loaded value off lo..hi takes the default
  unsigned flags = 0;
  // Lists: what reset and a missing key give (NULL: the empty list).
  void (*fillUInts)(CUIntArray&) = nullptr;
  void (*fillTexts)(CStringArray&) = nullptr;

  ModeField Range(int low, int high) const {
    ModeField f = *this;
    f.lo = low;
    f.hi = high;
    return f;
  }
  ModeField With(unsigned add) const {
    ModeField f = *this;
    f.flags |= add;
    return f;
  }
};

template <class D>
ModeField ModeInt(const char* key, int D::*m, int def) {
  return {key, static_cast<int CModeData::*>(m), def};
}
template <class D>
ModeField ModeBool(const char* key, bool D::*m, bool def) {
  return {key, static_cast<bool CModeData::*>(m), def ? 1 : 0};
}
// Saved and read as an integer.
template <class D>
ModeField ModeByte(const char* key, BYTE D::*m, BYTE def) {
  return {key, static_cast<BYTE CModeData::*>(m), def};
}
template <class D>
ModeField ModeText(const char* key, CString D::*m, const char* def = "") {
  ModeField f{key, static_cast<CString CModeData::*>(m)};
  f.text = def;
  return f;
}
// Reset and a missing key give the list fill makes (the empty list without one).
template <class D>
ModeField ModeUInts(const char* key, CUIntArray D::*m, void (*fill)(CUIntArray&) = nullptr) {
  ModeField f{key, static_cast<CUIntArray CModeData::*>(m)};
  f.fillUInts = fill;
  return f;
}
template <class D>
ModeField ModeTexts(const char* key, CStringArray D::*m, void (*fill)(CStringArray&) = nullptr) {
  ModeField f{key, static_cast<CStringArray CModeData::*>(m)};
  f.fillTexts = fill;
  return f;
}
// Reset and a missing or unreadable key give the empty rectangle.
template <class D>
ModeField ModeRect(const char* key, RECT D::*m) {
  return {key, static_cast<RECT CModeData::*>(m)};
}
// ops lives as long as the table (a static).
inline ModeField ModeCustom(const char* key, const ModeCustomRow* ops) { return {key, ops}; }
// Every value def by default.
inline ModeField ModeIntList(const char* key, int* (*at)(CModeData&), int count, int def) {
  return {key, ModeIntArray{at, count}, def};
}
inline ModeField ModeIntAt(const char* key, int& (*at)(CModeData&, int), int index, int def) {
  return {key, ModeIntSlot{at, index}, def};
}
// Its text form; reset, a missing key or an empty text give the empty id.
template <class D>
ModeField ModeList(const char* key, CListID D::*m) {
  return {key, static_cast<CListID CModeData::*>(m)};
}
inline ModeField ModeFontField() { return {"FontSize", ModeFontBlock{}}; }
// The same under other keys.
inline ModeField ModeFontField(const char* size, const char* text, const char* digit) {
  return {size, ModeFontBlock{size, text, digit}};
}
// The title line's flag ShowTitle, shown by default.
template <class D>
ModeField ModeTitleField(int D::*m) {
  return ModeInt("ShowTitle", m, 1);
}
// One of the base's flag words, 0 by default.
inline ModeField ModeSharedFlag(const char* key, int CModeData::*m) {
  return ModeField{key, m, 0}.With(ModeField::kShared);
}
inline ModeField ModeUseUserFont() { return ModeSharedFlag("UseUserFont", &CModeData::m_nUseUserFont); }
inline ModeField ModeUseUserList() { return ModeSharedFlag("UseUserList", &CModeData::m_nUseUserList); }
inline ModeField ModeUseUserSymbol() { return ModeSharedFlag("UseUserSymbol", &CModeData::m_nUseUserSymbol); }
inline ModeField ModeSyncTradeBar() { return ModeSharedFlag("SyncTradeBar", &CModeData::m_nSyncTradeBar); }

using ModeFieldTable = std::vector<ModeField>;

// Every row but the font block and the shared flags takes its default.
void ResetModeFields(CModeData& d, const ModeFieldTable& table);
// Every row read in order (see above; kLoadFirst rows ahead); FALSE without a set, or when a required key is missing or
// unreadable (the rows before it read, the rest untouched).
BOOL LoadModeFields(IAttrSet* set, CModeData& d, const ModeFieldTable& table);
// Every row written in order; FALSE without a set.
BOOL SaveModeFields(IAttrSet* set, CModeData& d, const ModeFieldTable& table);
// Every row but the shared flags, the font block included (to and from are of one class).
void CopyModeFields(CModeData& to, const CModeData& from, const ModeFieldTable& table);
// TRUE when every row CopyModeFields copies is equal (lists by their entries, list ids by their
// text form, the font block by size and faces).
BOOL SameModeFields(const CModeData& a, const CModeData& b, const ModeFieldTable& table);
