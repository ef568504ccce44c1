// CFontSetting: the font choice of one settings object or window (a size of the font size table,
// a text face and a digit face) with a small cache of the fonts it last handed out for the three
// font kinds (0 text, 1 digits, 2 bold digits) at the normal, a larger and a smaller size. Each
// cached font holds one reference. The slots are not cleared when the size or a face changes:
// the next request no longer matches and replaces the slot's font. UI thread only.
#pragma once
#include "platform/mfc/CString.h"
#include "platform/win32/wintypes.h"

class CFontRef;
class CCmdUI;

// One cached font with what it was made for.
class CFontCacheSlot {
 public:
  CFontCacheSlot() = default;
  CFontCacheSlot(const CFontCacheSlot& other) { *this = other; }
  CFontCacheSlot& operator=(const CFontCacheSlot& other);
  ~CFontCacheSlot() { Assign(0, CString(), 0, nullptr); }

  BOOL Matches(int kind, const CString& face, int size) const {
    return m_font && m_kind == kind && m_size == size && m_face == face;
  }
  // Releases the font held, then holds the new one (a NULL font only releases).
  void Assign(int kind, const CString& face, int size, CFontRef* font);
  CFontRef* GetFont() const { return m_font; }

 private:
  CFontRef* m_font = nullptr;
  int m_kind = 0;
  CString m_face;
  int m_size = 0;
};

class IFontSetting {
 public:
  virtual int& FontSize() = 0;
  virtual void SetFontSize(int size) = 0;
  virtual CString& TextFontFace() = 0;
  virtual void SetTextFontFace(const char* face) = 0;
  virtual CString& DigitFontFace() = 0;
  virtual void SetDigitFontFace(const char* face) = 0;
  virtual BOOL ResetFontSize() = 0;
  virtual BOOL CanEnlargeFont() = 0;
  virtual BOOL CanShrinkFont() = 0;
  virtual BOOL EnlargeFont() = 0;
  virtual BOOL ShrinkFont() = 0;
  virtual CFontRef* GetFont(int kind, BOOL systemFace) = 0;
  virtual CFontRef* GetFontUncached(int kind, BOOL systemFace) = 0;
  virtual CFontRef* GetLargerFont(int steps, int kind, BOOL systemFace) = 0;
  virtual CFontRef* GetSmallerFont(int steps, int kind, BOOL systemFace) = 0;
  virtual CFontRef* GetLargerFontUncached(int steps, int kind, BOOL systemFace) = 0;
  virtual CFontRef* GetSmallerFontUncached(int steps, int kind, BOOL systemFace) = 0;
  virtual ~IFontSetting() = default;
};

class CFontSetting : public IFontSetting {
 public:
  CFontSetting() = default;
  CFontSetting(const CFontSetting& other) { *this = other; }
  CFontSetting& operator=(const CFontSetting& other);
  ~CFontSetting() override = default;

  int& FontSize() override { return m_size; }
  void SetFontSize(int size) override { m_size = size; }
  CString& TextFontFace() override { return m_textFace; }
  void SetTextFontFace(const char* face) override { m_textFace = face ? face : ""; }
  CString& DigitFontFace() override { return m_digitFace; }
  void SetDigitFontFace(const char* face) override { m_digitFace = face ? face : ""; }
  // The system parameters' default size; TRUE when the size changed.
  BOOL ResetFontSize() override;
  // The size is on the table and is not its end (32 up, 10 down).
  BOOL CanEnlargeFont() override;
  BOOL CanShrinkFont() override;
  // The next table size up or down; TRUE when the size changed.
  BOOL EnlargeFont() override;
  BOOL ShrinkFont() override;
  // Fonts of a kind at the size (cached in slot kind), steps larger (slot 3 + kind) or smaller
  // (slot 6 + kind). NULL when the manager cannot make the font. systemFace takes the manager's
  // system face for text and the default digit face (UI string 36022) for digits.
  CFontRef* GetFont(int kind, BOOL systemFace) override;
  CFontRef* GetLargerFont(int steps, int kind, BOOL systemFace) override;
  CFontRef* GetSmallerFont(int steps, int kind, BOOL systemFace) override;
  // New fonts that the caller deletes; the slots are not touched.
  CFontRef* GetFontUncached(int kind, BOOL systemFace) override;
  CFontRef* GetLargerFontUncached(int steps, int kind, BOOL systemFace) override;
  CFontRef* GetSmallerFontUncached(int steps, int kind, BOOL systemFace) override;

  // Command UI of the font-size commands: 6105 larger, 6106 smaller; others are left alone.
  void OnUpdateFontSizeCmd(CCmdUI* pCmdUI);

  const CFontCacheSlot& Slot(int i) const { return m_slots[i]; }

 private:
  CString FaceFor(int kind, BOOL systemFace) const;
  CFontRef* Cached(int slot, int kind, int size, BOOL systemFace);

  int m_size = 0;
  CString m_textFace;
  CString m_digitFace;
  CFontCacheSlot m_slots[9];
};
