// CFontMgr2: the process-wide font manager. It makes GDI fonts on demand and keeps each in a
// reference-counted CFontRef keyed by face, size and weight ("%s,%d,%d"), so every window that
// asks for the same font gets the same object. It owns the table of selectable sizes (10 to 32),
// the default text and digit faces, the system face, the installed faces and a default setting.
//
// Font kinds: 0 text face, bold from size 18; 1 digit face, bold from size 10; 2 digit face,
// always bold. Above 50 cached fonts each new font examines the oldest one: deleted when nobody
// holds a reference, otherwise moved to the head (so the list may grow past 50). UI thread only.
#pragma once
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/CFontSetting.h"
#include "platform/mfc/CMapStringToPtr.h"
#include "platform/mfc/CPtrList.h"

constexpr int kFontSizeCount = 15;
extern const int kFontSizes[kFontSizeCount];
constexpr int kMaxCachedFonts = 50;

// The font size table's largest entry (32) and the default size by screen width: 12 below 1024
// pixels, 13 at 1024, 14 above.
int GetMaxFontSize();
int GetDefaultFontSize();

class CFontMgr2 {
 public:
  CFontMgr2();
  virtual ~CFontMgr2();
  CFontMgr2(const CFontMgr2&) = delete;
  CFontMgr2& operator=(const CFontMgr2&) = delete;

  virtual int GetMinFontSize() { return 10; }
  virtual int GetMaxFontSize() { return ::GetMaxFontSize(); }
  virtual int GetMidFontSize() { return 20; }
  virtual int GetDefaultFontSize() { return ::GetDefaultFontSize(); }
  virtual int GetMaxFontSize2() { return 32; }
  virtual CMapStringToString* GetInstalledFaces();
  // Cached fonts; FALSE (and nothing cached) when the font cannot be made.
  virtual BOOL GetFontRefByFace(const char* face, int size, BOOL bold, CFontRef** out);
  virtual BOOL GetFontRef(int kind, const char* face, int size, CFontRef** out);
  virtual BOOL GetFontRefOfKind(int kind, int size, CFontRef** out) { return GetFontRef(kind, nullptr, size, out); }
  virtual BOOL GetTextFont(int size, CFontRef** out) { return GetFontRef(0, nullptr, size, out); }
  // The default setting, its size set to the system parameters' default size first.
  virtual CFontSetting* GetDefaultFontSetting();
  // Size table steps: 0 for a size not on the table; the index clamped to the table.
  virtual int StepFontSize(int size, int steps);
  virtual BOOL CanStepFontSize(int size, BOOL up);
  virtual int NextFontSize(int size, BOOL up);
  virtual BOOL Init();
  // Empties the map and deletes every cached font, whatever its references.
  virtual void ClearCache();
  virtual void SetDefaultTextFace(const char* face);
  virtual void SetDefaultDigitFace(const char* face);
  // Uncached fonts, owned by the caller.
  virtual BOOL CreateFontByFace(const char* face, int size, BOOL bold, CFontRef** out);
  virtual BOOL CreateFont(int kind, const char* face, int size, CFontRef** out);

  CString& GetSystemFaceName() { return m_systemFace; }
  const CString& GetDefaultTextFace() const { return m_textFace; }
  const CString& GetDefaultDigitFace() const { return m_digitFace; }
  // The text font at the largest size; NULL on failure.
  CFontRef* GetMaxTextFont();
  int GetCachedFontCount() const { return static_cast<int>(m_ageList.GetCount()); }

  // A new font with its metrics measured on the screen; NULL for a bad face or size.
  static CFontRef* CreateFontRef(const char* face, int size, BOOL bold);
  // The family that draws `face` on this machine (the face itself when the machine has it, or
  // the one standing in for it); the face as given when it cannot be told.
  static CString DrawnFace(const char* face);

 private:
  CFontRef* DoGetFontRef(const char* face, int size, BOOL bold);
  // Kind, face and size of a request resolved as GetFontRef says; returns whether it is bold.
  BOOL Resolve(int& kind, CString& face, int& size);

  CString m_textFace;
  int m_textBoldSize = 18;
  CString m_digitFace;
  int m_digitBoldSize = 10;
  CString m_systemFace;
  CMapStringToPtr m_fonts;
  CPtrList m_ageList;
  CMapStringToString m_installed;
  bool m_installedRead = false;  // m_installed holds the installed faces
  CFontSetting m_defaultSetting;
};

// The process's font manager.
CFontMgr2* GetFontMgr();
