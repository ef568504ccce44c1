/*
 * Resets, loads, saves, copies and compares settings objects by walking a table whose rows give a
 * key, a default, a range, flags and the member to act on. Each operation picks its handler by the
 * kind of member through std::visit, so a new kind has to be considered in every visitor. Rows
 * marked kShared are passed over by reset, copy and compare, but loading and saving still handle
 * them. Loading makes two passes, so that kLoadFirst rows are in place before the rest are read.
 */
#include "miratholm/layout/settings/ModeFields.h"

#include <algorithm>
#include <vector>

#include "clientlibs/goxUtil/CAttrSetHelper.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/layout/settings/ModeDataAttrs.h"
#include "platform/mfc/CRect.h"

namespace {

// Merges several lambdas into one object by inheriting from them and pulling in their call
// operators, so std::visit chooses by overload resolution. A handler for the exact type wins over
// a generic auto one.
template <class... F>
struct Visit : F... {
  using F::operator()...;
};
// Deduces the lambda types from the initialisers, as a lambda's type cannot be spelled out.
template <class... F>
Visit(F...) -> Visit<F...>;

// Both ends belong to the range.
bool InRange(const ModeField& f, int v) { return v >= f.lo && v <= f.hi; }

// A loaded integer within the row's range.
int Ranged(const ModeField& f, int v) {
  // For a range of 1 to 10 with default 5, a loaded 12 becomes 10 with kClamp and 5 without it; a
  // loaded 0 becomes 1 or 5.
  if (f.flags & ModeField::kClamp) return v < f.lo ? f.lo : v > f.hi ? f.hi : v;
  return InRange(f, v) ? v : f.def;
}

// Order counts, so 1,2 and 2,1 differ; two empty lists are the same.
BOOL SameList(const CUIntArray& a, const CUIntArray& b) {
  if (a.GetSize() != b.GetSize()) return FALSE;
  for (INT_PTR i = 0; i < a.GetSize(); ++i)
    if (a[i] != b[i]) return FALSE;
  return TRUE;
}

BOOL SameList(const CStringArray& a, const CStringArray& b) {
  if (a.GetSize() != b.GetSize()) return FALSE;
  for (INT_PTR i = 0; i < a.GetSize(); ++i)
    if (a[i] != b[i]) return FALSE;
  return TRUE;
}

}  // namespace

// Puts the table's defaults into d, which has to be of the class the member pointers were taken
// from. A font block is left as it is, since its defaults do not come from the table.
void ResetModeFields(CModeData& d, const ModeFieldTable& table) {
  for (const ModeField& f : table) {
    if (f.flags & (ModeField::kShared | ModeField::kNoReset)) continue;
    std::visit(Visit{[](ModeFontBlock) {},
                     [&](int CModeData::*m) { d.*m = f.def; },
                     [&](bool CModeData::*m) { d.*m = f.def != 0; },
                     [&](BYTE CModeData::*m) { d.*m = static_cast<BYTE>(f.def); },
                     [&](CString CModeData::*m) { d.*m = f.text; },
                     [&](CUIntArray CModeData::*m) {
                       (d.*m).RemoveAll();
                       // The list was emptied first, so a row without a fill function ends up with
                       // an empty list and old entries never mix with the defaults.
                       if (f.fillUInts) f.fillUInts(d.*m);
                     },
                     [&](CStringArray CModeData::*m) {
                       (d.*m).RemoveAll();
                       if (f.fillTexts) f.fillTexts(d.*m);
                     },
                     [&](CListID CModeData::*m) { d.*m = CListID(); },
                     [&](RECT CModeData::*m) { d.*m = RECT{0, 0, 0, 0}; },
                     [&](const ModeCustomRow* ops) {
                       if (ops->reset) ops->reset(d);
                     },
                     [&](ModeIntSlot slot) { slot.at(d, slot.index) = f.def; },
                     [&](ModeIntArray a) { std::fill_n(a.at(d), a.count, f.def); }},
               f.member);
  }
}

namespace {

// One row read; false when a required key is missing or unreadable.
bool LoadModeField(CAttrSetHelper& h, CModeData& d, const ModeField& f) {
  {
    // Required rows have no default for a missing key. The kinds read here are int, bool, BYTE,
    // text, id list, int slot and custom row; the others reach the empty generic handler, read
    // nothing and count as read.
    if (f.flags & ModeField::kRequired) {
      // Read as it is written; a missing or unreadable value ends the reading.
      try {
        std::visit(Visit{[&](int CModeData::*m) {
                           int v = 0;
                           h.GetAttr(f.key, v);
                           // A value that is present but out of range is corrected, not treated as
                           // a failure.
                           d.*m = Ranged(f, v);
                         },
                         [&](bool CModeData::*m) { h.GetAttr(f.key, d.*m); },
                         // A one-byte flag is read as the boolean it is.
                         [&](BYTE CModeData::*m) {
                           bool v = false;
                           h.GetAttr(f.key, v);
                           d.*m = v ? 1 : 0;
                         },
                         [&](CString CModeData::*m) { h.GetAttr(f.key, d.*m); },
                         [&](CUIntArray CModeData::*m) { h.GetAttr(f.key, d.*m); },
                         [&](ModeIntSlot slot) { h.GetAttr(f.key, slot.at(d, slot.index)); },
                         [&](const ModeCustomRow* ops) {
                           if (ops->load) ops->load(h, f.key, d);
                         },
                         [](auto) {}},
                   f.member);
      } catch (CException* e) {
        // MFC throws its exceptions by pointer, so the catcher has to dispose of the object.
        e->Delete();
        return false;
      }
      return true;
    }
    std::visit(Visit{[&](ModeFontBlock keys) { LoadModeFontFaces(h, d, keys.size, keys.text, keys.digit); },
                     [&](int CModeData::*m) {
                       int v = f.def;
                       h.GetOptionalAttr(f.key, v, f.def);
                       d.*m = Ranged(f, v);
                     },
                     [&](bool CModeData::*m) { h.GetOptionalAttr(f.key, d.*m, f.def != 0); },
                     [&](BYTE CModeData::*m) {
                       // Unlike the required form, an optional byte is read as a number, so a
                       // stored 3 stays 3 if the row's range allows it.
                       int v = f.def;
                       h.GetOptionalAttr(f.key, v, f.def);
                       d.*m = static_cast<BYTE>(Ranged(f, v));
                     },
                     [&](CString CModeData::*m) { h.GetOptionalAttr(f.key, d.*m, f.text); },
                     [&](CUIntArray CModeData::*m) {
                       // The defaults are built in a separate list, so the member itself is not
                       // touched before the read.
                       CUIntArray def;
                       if (f.fillUInts) f.fillUInts(def);
                       h.GetOptionalAttr(f.key, d.*m, def);
                     },
                     [&](CStringArray CModeData::*m) {
                       CStringArray def;
                       if (f.fillTexts) f.fillTexts(def);
                       h.GetOptionalAttr(f.key, d.*m, def);
                     },
                     [&](const ModeCustomRow* ops) {
                       if (ops->load) ops->load(h, f.key, d);
                     },
                     [&](ModeIntSlot slot) {
                       int v = f.def;
                       h.GetOptionalAttr(f.key, v, f.def);
                       slot.at(d, slot.index) = Ranged(f, v);
                     },
                     [&](ModeIntArray a) {
                       // The helper takes one default per element, so the row's single default is
                       // repeated a.count times. For an array of 5, the least count passed along
                       // is 5, or 0 with kPartialList.
                       const std::vector<int> defs(static_cast<size_t>(a.count), f.def);
                       const int least = (f.flags & ModeField::kPartialList) ? 0 : a.count;
                       h.GetOptionalAttr(f.key, a.at(d), a.count, least, defs.data());
                     },
                     [&](CListID CModeData::*m) {
                       CString text;
                       h.GetOptionalAttr(f.key, text, "");
                       // Cleared before parsing, so a missing or empty key leaves a default id and
                       // not the one held before.
                       d.*m = CListID();
                       if (!text.IsEmpty()) (d.*m).FromString(text);
                     },
                     [&](RECT CModeData::*m) {
                       CRect r;
                       h.GetOptionalAttr(f.key, r, CRect(0, 0, 0, 0));
                       d.*m = r;
                     }},
               f.member);
  }
  return true;
}

}  // namespace

// Answers FALSE for a null set or at the first required row that cannot be read. Rows read up to
// that point keep their new values, so after a failure d may be partly loaded.
BOOL LoadModeFields(IAttrSet* set, CModeData& d, const ModeFieldTable& table) {
  if (!set) return FALSE;
  CAttrSetHelper h(set);
  // Table order holds within each pass; kLoadFirst only moves a row ahead of the unmarked ones.
  for (const ModeField& f : table)
    if ((f.flags & ModeField::kLoadFirst) && !LoadModeField(h, d, f)) return FALSE;
  for (const ModeField& f : table)
    if (!(f.flags & ModeField::kLoadFirst) && !LoadModeField(h, d, f)) return FALSE;
  return TRUE;
}

BOOL SaveModeFields(IAttrSet* set, CModeData& d, const ModeFieldTable& table) {
  if (!set) return FALSE;
  CAttrSetHelper h(set);
  // Rows marked kInitOnly are written only for an initialised object; the others are written
  // regardless.
  const bool init = d.IsInitialized() != 0;
  for (const ModeField& f : table) {
    if ((f.flags & ModeField::kInitOnly) && !init) continue;
    // kSkipDefault has an effect on the font block and on int, bool and BYTE members; the
    // remaining kinds are written even when they hold their default.
    const bool skip = (f.flags & ModeField::kSkipDefault) != 0;
    std::visit(Visit{[&](ModeFontBlock keys) {
                       if (!skip) return SaveModeFontFaces(h, d, keys.size, keys.text, keys.digit);
                       // Here the value to leave out is 0 or an empty face, not the row's default.
                       // On loading, a missing size reads as 0 again, while a missing face comes
                       // back as the system parameters' face.
                       if (d.GetFontSize() != 0) h.SetAttr(keys.size, d.GetFontSize());
                       if (!d.GetTextFontFace().IsEmpty()) h.SetAttr(keys.text, d.GetTextFontFace());
                       if (!d.GetDigitFontFace().IsEmpty()) h.SetAttr(keys.digit, d.GetDigitFontFace());
                     },
                     [&](int CModeData::*m) {
                       if (!skip || d.*m != f.def) h.SetAttr(f.key, d.*m);
                     },
                     [&](bool CModeData::*m) {
                       if (!skip || d.*m != (f.def != 0)) h.SetAttr(f.key, d.*m);
                     },
                     [&](BYTE CModeData::*m) {
                       // Written as a number, which is how the optional read takes it back.
                       if (!skip || d.*m != f.def) h.SetAttr(f.key, static_cast<int>(d.*m));
                     },
                     [&](CString CModeData::*m) { h.SetAttr(f.key, d.*m); },
                     [&](CUIntArray CModeData::*m) { h.SetAttr(f.key, d.*m); },
                     [&](CStringArray CModeData::*m) { h.SetAttr(f.key, d.*m); },
                     [&](CListID CModeData::*m) { h.SetAttr(f.key, (d.*m).ToString()); },
                     [&](RECT CModeData::*m) { h.SetAttr(f.key, CRect(d.*m)); },
                     [&](const ModeCustomRow* ops) {
                       if (ops->save) ops->save(h, f.key, d);
                     },
                     [&](ModeIntSlot slot) { h.SetAttr(f.key, slot.at(d, slot.index)); },
                     [&](ModeIntArray a) { h.SetAttr(f.key, a.at(d), a.count); }},
               f.member);
  }
  return TRUE;
}

void CopyModeFields(CModeData& to, const CModeData& from, const ModeFieldTable& table) {
  // With the same object on both sides there is nothing to copy.
  if (&to == &from) return;
  for (const ModeField& f : table) {
    if (f.flags & ModeField::kShared) continue;
    // The generic handler at the end assigns the plain kinds: int, bool, BYTE, text and RECT. The
    // MFC arrays cannot be assigned, so they go through CopyModeList.
    std::visit(Visit{[&](ModeFontBlock) { to.CopyFontFrom(from); },
                     [&](CUIntArray CModeData::*m) { CopyModeList(to.*m, from.*m); },
                     [&](CStringArray CModeData::*m) { CopyModeList(to.*m, from.*m); },
                     [&](CListID CModeData::*m) {
                       // With kWholeList the complete id is assigned; otherwise only its type and
                       // id text are handed over, without the name and symbols.
                       if (f.flags & ModeField::kWholeList) {
                         to.*m = from.*m;
                       } else {
                         (to.*m).SetData((from.*m).GetType(), (from.*m).GetID(), FALSE);
                       }
                     },
                     [&](const ModeCustomRow* ops) {
                       if (ops->copy) ops->copy(to, from);
                     },
                     [&](ModeIntSlot slot) {
                       // The accessor wants a non-const object, so the cast is needed even though
                       // the source is only read.
                       slot.at(to, slot.index) = slot.at(const_cast<CModeData&>(from), slot.index);
                     },
                     [&](ModeIntArray a) { std::copy_n(a.at(const_cast<CModeData&>(from)), a.count, a.at(to)); },
                     [&](auto m) { to.*m = from.*m; }},
               f.member);
  }
}

// Stops at the first row that differs. Shared rows are not looked at, so two objects can count as
// the same while their shared settings differ.
BOOL SameModeFields(const CModeData& a, const CModeData& b, const ModeFieldTable& table) {
  for (const ModeField& f : table) {
    if (f.flags & ModeField::kShared) continue;
    // List ids are compared by their ToString text, and a custom row without a compare function
    // counts as the same.
    const bool same = std::visit(
        Visit{[&](ModeFontBlock) {
                // The font getters are not const, hence the casts; only the size and both face
                // names are compared, not the fonts made from them.
                CFontSetting& x = const_cast<CFontSetting&>(a.GetFontSetting());
                CFontSetting& y = const_cast<CFontSetting&>(b.GetFontSetting());
                return x.FontSize() == y.FontSize() && x.TextFontFace() == y.TextFontFace() &&
                       x.DigitFontFace() == y.DigitFontFace();
              },
              [&](CUIntArray CModeData::*m) { return SameList(a.*m, b.*m) != FALSE; },
              [&](CStringArray CModeData::*m) { return SameList(a.*m, b.*m) != FALSE; },
              [&](CListID CModeData::*m) { return (a.*m).ToString() == (b.*m).ToString(); },
              [&](RECT CModeData::*m) { return CRect(a.*m) == CRect(b.*m) ? true : false; },
              [&](const ModeCustomRow* ops) { return !ops->same || ops->same(a, b); },
              [&](ModeIntSlot slot) {
                return slot.at(const_cast<CModeData&>(a), slot.index) == slot.at(const_cast<CModeData&>(b), slot.index);
              },
              [&](ModeIntArray x) {
                return std::equal(x.at(const_cast<CModeData&>(a)), x.at(const_cast<CModeData&>(a)) + x.count,
                                  x.at(const_cast<CModeData&>(b)));
              },
              [&](auto m) { return a.*m == b.*m; }},
        f.member);
    if (!same) return FALSE;
  }
  return TRUE;
}
