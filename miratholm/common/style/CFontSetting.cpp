/*
 * Turns a stored size and two face names into fonts by asking the font manager, and keeps nine of
 * the results. Each cached getter works out a size, picks a slot and goes through Cached, which
 * resolves the face with FaceFor and turns to the manager only when the slot holds something else.
 * The uncached getters follow the same face and size rules but go straight to CreateFont. The size
 * commands change m_size alone, so an outdated slot is noticed only at the next request for it.
 */
#include "miratholm/common/style/CFontSetting.h"

#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/style/PaintHost.h"
#include "platform/mfc/CCmdUI.h"
#include "platform/win32/resstrings.h"

// Both slots then share one font, each with its own reference. The copy constructor also lands
// here, with m_font already NULL from its initialiser, so nothing is released.
CFontCacheSlot& CFontCacheSlot::operator=(const CFontCacheSlot& other) {
  if (this != &other) Assign(other.m_kind, other.m_face, other.m_size, other.m_font);
  return *this;
}

void CFontCacheSlot::Assign(int kind, const CString& face, int size, CFontRef* font) {
  if (font) font->AddRef();  // first, so reassigning the font held keeps it alive
  if (m_font) m_font->Release();
  m_font = font;
  m_kind = kind;
  m_face = face;
  m_size = size;
}

CFontSetting& CFontSetting::operator=(const CFontSetting& other) {
  if (this == &other) return *this;
  m_size = other.m_size;
  m_textFace = other.m_textFace;
  m_digitFace = other.m_digitFace;
  for (int i = 0; i < 9; ++i) m_slots[i] = other.m_slots[i];
  return *this;
}

// A default of 0 is stored as it stands and is then the size passed to the font manager.
BOOL CFontSetting::ResetFontSize() {
  const int size = GetPaintHost()->GetDefaultFontSize();
  const BOOL changed = size != m_size;
  m_size = size;
  return changed;
}

BOOL CFontSetting::CanEnlargeFont() { return GetFontMgr()->CanStepFontSize(m_size, TRUE); }
BOOL CFontSetting::CanShrinkFont() { return GetFontMgr()->CanStepFontSize(m_size, FALSE); }

BOOL CFontSetting::EnlargeFont() {
  // A next size of 0 means there is no step to take; m_size must then stay as it was.
  const int next = GetFontMgr()->NextFontSize(m_size, TRUE);
  if (next == 0) return FALSE;
  m_size = next;
  return TRUE;
}

BOOL CFontSetting::ShrinkFont() {
  const int next = GetFontMgr()->NextFontSize(m_size, FALSE);
  if (next == 0) return FALSE;
  m_size = next;
  return TRUE;
}

CString CFontSetting::FaceFor(int kind, BOOL systemFace) const {
  // Any kind other than 0 takes the digit face, also one outside 0 to 2.
  if (kind == 0) return systemFace ? GetFontMgr()->GetSystemFaceName() : m_textFace;
  if (!systemFace) return m_digitFace;
  std::string_view text;
  // The view carries its own length, so the text is copied by size and not up to a terminator. A
  // missing string gives an empty face name.
  return FindResourceString(36022, &text) ? CString(text.data(), static_cast<int>(text.size())) : CString();
}

CFontRef* CFontSetting::Cached(int slot, int kind, int size, BOOL systemFace) {
  const CString face = FaceFor(kind, systemFace);
  CFontCacheSlot& s = m_slots[slot];
  // The pointer is the slot's, with no reference added for the caller. GetLargerFont(1, 0, ...)
  // and then GetLargerFont(2, 0, ...) both use slot 3, so when their sizes differ the second call
  // releases the slot's hold on the first font.
  if (s.Matches(kind, face, size)) return s.GetFont();
  CFontRef* font = nullptr;
  // On failure the slot keeps its earlier font and key.
  if (!GetFontMgr()->GetFontRef(kind, face, size, &font) || !font) return nullptr;
  s.Assign(kind, face, size, font);
  return font;
}

// An unknown kind borrows the text slot, but Cached still gets the real kind. Matches compares it,
// so kind 5 is never answered with the text font; the two just displace each other.
static int SlotKind(int kind) { return kind >= 0 && kind <= 2 ? kind : 0; }

CFontRef* CFontSetting::GetFont(int kind, BOOL systemFace) {
  return Cached(SlotKind(kind), kind, m_size, systemFace);
}

CFontRef* CFontSetting::GetLargerFont(int steps, int kind, BOOL systemFace) {
  return Cached(3 + SlotKind(kind), kind, GetFontMgr()->StepFontSize(m_size, steps), systemFace);
}

CFontRef* CFontSetting::GetSmallerFont(int steps, int kind, BOOL systemFace) {
  // Negated steps walk down the table; kind 1 lands in slot 7.
  return Cached(6 + SlotKind(kind), kind, GetFontMgr()->StepFontSize(m_size, -steps), systemFace);
}

CFontRef* CFontSetting::GetFontUncached(int kind, BOOL systemFace) {
  CFontRef* font = nullptr;
  return GetFontMgr()->CreateFont(kind, FaceFor(kind, systemFace), m_size, &font) ? font : nullptr;
}

CFontRef* CFontSetting::GetLargerFontUncached(int steps, int kind, BOOL systemFace) {
  CFontRef* font = nullptr;
  const int size = GetFontMgr()->StepFontSize(m_size, steps);
  return GetFontMgr()->CreateFont(kind, FaceFor(kind, systemFace), size, &font) ? font : nullptr;
}

CFontRef* CFontSetting::GetSmallerFontUncached(int steps, int kind, BOOL systemFace) {
  CFontRef* font = nullptr;
  const int size = GetFontMgr()->StepFontSize(m_size, -steps);
  return GetFontMgr()->CreateFont(kind, FaceFor(kind, systemFace), size, &font) ? font : nullptr;
}

void CFontSetting::OnUpdateFontSizeCmd(CCmdUI* pCmdUI) {
  if (!pCmdUI) return;
  if (pCmdUI->m_nID == 6105) pCmdUI->Enable(CanEnlargeFont());
  else if (pCmdUI->m_nID == 6106) pCmdUI->Enable(CanShrinkFont());
}
