// Scoped guards that select a GDI object into a device context for one block of painting and put
// the previous object back when they go: fonts (CFontSelector), pens (CPenSelector), brushes
// (CBrushSelector) and any
// object by handle (CDCSelectGuard, mostly bitmaps of memory DCs). A guard made with a NULL DC or
// a NULL object selects and restores nothing; a guard whose DC lost its handle before the guard
// ends does not restore.
#pragma once
#include "platform/mfc/CDC.h"

class CDCStateGuard {
 public:
  explicit CDCStateGuard(CDC* pDC) : m_valid(pDC != nullptr), m_pDC(pDC) {}
  virtual ~CDCStateGuard() = default;
  CDCStateGuard(const CDCStateGuard&) = delete;
  CDCStateGuard& operator=(const CDCStateGuard&) = delete;

 protected:
  bool CanRestore() const { return m_valid && m_pDC->GetSafeHdc() != nullptr; }
  bool m_valid;
  CDC* m_pDC;
};

class CFontSelector : public CDCStateGuard {
 public:
  CFontSelector(CDC* pDC, CFont* pFont);
  ~CFontSelector() override;
  // Puts the previous font back, then selects this one (NULL: only restores).
  void Select(CFont* pFont);

 private:
  bool m_selected;
  CFont* m_previous = nullptr;
};

class CPenSelector : public CDCStateGuard {
 public:
  CPenSelector(CDC* pDC, CPen* pPen);
  ~CPenSelector() override;

 private:
  bool m_selected;
  CPen* m_previous = nullptr;
};

class CBrushSelector : public CDCStateGuard {
 public:
  CBrushSelector(CDC* pDC, CBrush* pBrush);
  ~CBrushSelector() override;

 private:
  bool m_selected;
  CBrush* m_previous = nullptr;
};

class CDCSelectGuard : public CDCStateGuard {
 public:
  CDCSelectGuard(CDC* pDC, CGdiObject* pObject);
  ~CDCSelectGuard() override;

 private:
  bool m_selected;
  CGdiObject* m_previous = nullptr;
};
