#include "miratholm/layout/settings/ModeFields.h"

#include <algorithm>
#include <vector>

#include "clientlibs/goxUtil/CAttrSetHelper.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/layout/settings/ModeDataAttrs.h"

namespace {

template <class... F>
struct Visit : F... {
  using F::operator()...;
};
template <class... F>
Visit(F...) -> Visit<F...>;

bool InRange(const ModeField& f, int v) { return v >= f.lo && v <= f.hi; }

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
                       if (f.fillUInts) f.fillUInts(d.*m);
                     },
                     [&](CStringArray CModeData::*m) {
                       (d.*m).RemoveAll();
                       if (f.fillTexts) f.fillTexts(d.*m);
                     },
                     [&](CListID CModeData::*m) { d.*m = CListID(); },
                     [&](const ModeCustomRow* ops) {
                       if (ops->reset) ops->reset(d);
                     },
                     [&](ModeIntSlot slot) { slot.at(d, slot.index) = f.def; },
                     [&](ModeIntArray a) { std::fill_n(a.at(d), a.count, f.def); }},
               f.member);
  }
}

BOOL LoadModeFields(IAttrSet* set, CModeData& d, const ModeFieldTable& table) {
  if (!set) return FALSE;
  CAttrSetHelper h(set);
  for (const ModeField& f : table) {
    if (f.flags & ModeField::kRequired) {
      // Read as it is written; a missing or unreadable value ends the reading.
      try {
        std::visit(Visit{[&](int CModeData::*m) { h.GetAttr(f.key, d.*m); },
                         [&](bool CModeData::*m) { h.GetAttr(f.key, d.*m); },
                         [&](CString CModeData::*m) { h.GetAttr(f.key, d.*m); },
                         [&](ModeIntSlot slot) { h.GetAttr(f.key, slot.at(d, slot.index)); }, [](auto) {}},
                   f.member);
      } catch (CException* e) {
        e->Delete();
        return FALSE;
      }
      continue;
    }
    std::visit(Visit{[&](ModeFontBlock keys) { LoadModeFontFaces(h, d, keys.size, keys.text, keys.digit); },
                     [&](int CModeData::*m) {
                       int v = f.def;
                       h.GetOptionalAttr(f.key, v, f.def);
                       d.*m = InRange(f, v) ? v : f.def;
                     },
                     [&](bool CModeData::*m) { h.GetOptionalAttr(f.key, d.*m, f.def != 0); },
                     [&](BYTE CModeData::*m) {
                       int v = f.def;
                       h.GetOptionalAttr(f.key, v, f.def);
                       d.*m = static_cast<BYTE>(InRange(f, v) ? v : f.def);
                     },
                     [&](CString CModeData::*m) { h.GetOptionalAttr(f.key, d.*m, f.text); },
                     [&](CUIntArray CModeData::*m) {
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
                       slot.at(d, slot.index) = InRange(f, v) ? v : f.def;
                     },
                     [&](ModeIntArray a) {
                       const std::vector<int> defs(static_cast<size_t>(a.count), f.def);
                       h.GetOptionalAttr(f.key, a.at(d), a.count, a.count, defs.data());
                     },
                     [&](CListID CModeData::*m) {
                       CString text;
                       h.GetOptionalAttr(f.key, text, "");
                       d.*m = CListID();
                       if (!text.IsEmpty()) (d.*m).FromString(text);
                     }},
               f.member);
  }
  return TRUE;
}

BOOL SaveModeFields(IAttrSet* set, CModeData& d, const ModeFieldTable& table) {
  if (!set) return FALSE;
  CAttrSetHelper h(set);
  const bool init = d.IsInitialized() != 0;
  for (const ModeField& f : table) {
    if ((f.flags & ModeField::kInitOnly) && !init) continue;
    std::visit(Visit{[&](ModeFontBlock keys) { SaveModeFontFaces(h, d, keys.size, keys.text, keys.digit); },
                     [&](int CModeData::*m) { h.SetAttr(f.key, d.*m); },
                     [&](bool CModeData::*m) { h.SetAttr(f.key, d.*m); },
                     [&](BYTE CModeData::*m) { h.SetAttr(f.key, static_cast<int>(d.*m)); },
                     [&](CString CModeData::*m) { h.SetAttr(f.key, d.*m); },
                     [&](CUIntArray CModeData::*m) { h.SetAttr(f.key, d.*m); },
                     [&](CStringArray CModeData::*m) { h.SetAttr(f.key, d.*m); },
                     [&](CListID CModeData::*m) { h.SetAttr(f.key, (d.*m).ToString()); },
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
  if (&to == &from) return;
  for (const ModeField& f : table) {
    if (f.flags & ModeField::kShared) continue;
    std::visit(Visit{[&](ModeFontBlock) { to.CopyFontFrom(from); },
                     [&](CUIntArray CModeData::*m) { CopyModeList(to.*m, from.*m); },
                     [&](CStringArray CModeData::*m) { CopyModeList(to.*m, from.*m); },
                     [&](CListID CModeData::*m) {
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
                       slot.at(to, slot.index) = slot.at(const_cast<CModeData&>(from), slot.index);
                     },
                     [&](ModeIntArray a) { std::copy_n(a.at(const_cast<CModeData&>(from)), a.count, a.at(to)); },
                     [&](auto m) { to.*m = from.*m; }},
               f.member);
  }
}

BOOL SameModeFields(const CModeData& a, const CModeData& b, const ModeFieldTable& table) {
  for (const ModeField& f : table) {
    if (f.flags & ModeField::kShared) continue;
    const bool same = std::visit(
        Visit{[&](ModeFontBlock) {
                CFontSetting& x = const_cast<CFontSetting&>(a.GetFontSetting());
                CFontSetting& y = const_cast<CFontSetting&>(b.GetFontSetting());
                return x.FontSize() == y.FontSize() && x.TextFontFace() == y.TextFontFace() &&
                       x.DigitFontFace() == y.DigitFontFace();
              },
              [&](CUIntArray CModeData::*m) { return SameList(a.*m, b.*m) != FALSE; },
              [&](CStringArray CModeData::*m) { return SameList(a.*m, b.*m) != FALSE; },
              [&](CListID CModeData::*m) { return (a.*m).ToString() == (b.*m).ToString(); },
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
