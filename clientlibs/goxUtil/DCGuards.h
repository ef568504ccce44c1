// Scoped settings of a device context: each sets its value for its lifetime and puts the
// context's previous value back when it ends.
#pragma once
#include "platform/mfc/CDC.h"

class CColorText {
 public:
  CColorText(CDC* pDC, COLORREF crText) : m_pDC(pDC), m_old(pDC ? pDC->SetTextColor(crText) : 0) {}
  // The guard without a new colour: SetTextColor sets it later, the old one still comes back.
  explicit CColorText(CDC* pDC) : m_pDC(pDC), m_old(pDC ? pDC->GetTextColor() : 0) {}
  ~CColorText() {
    if (m_pDC) m_pDC->SetTextColor(m_old);
  }
  void SetTextColor(COLORREF c) {
    if (m_pDC) m_pDC->SetTextColor(c);
  }
  CColorText(const CColorText&) = delete;
  CColorText& operator=(const CColorText&) = delete;

 private:
  CDC* m_pDC;
  COLORREF m_old;
};

class CColorBk {
 public:
  CColorBk(CDC* pDC, COLORREF crBk) : m_pDC(pDC), m_old(pDC ? pDC->SetBkColor(crBk) : 0) {}
  explicit CColorBk(CDC* pDC) : m_pDC(pDC), m_old(pDC ? pDC->GetBkColor() : 0) {}
  ~CColorBk() {
    if (m_pDC) m_pDC->SetBkColor(m_old);
  }
  void SetBkColor(COLORREF c) {
    if (m_pDC) m_pDC->SetBkColor(c);
  }
  CColorBk(const CColorBk&) = delete;
  CColorBk& operator=(const CColorBk&) = delete;

 private:
  CDC* m_pDC;
  COLORREF m_old;
};

class CBkMode {
 public:
  CBkMode(CDC* pDC, int nMode) : m_pDC(pDC), m_old(pDC ? pDC->SetBkMode(nMode) : 0) {}
  ~CBkMode() {
    if (m_pDC) m_pDC->SetBkMode(m_old);
  }
  CBkMode(const CBkMode&) = delete;
  CBkMode& operator=(const CBkMode&) = delete;

 private:
  CDC* m_pDC;
  int m_old;
};

class CROP2 {
 public:
  CROP2(CDC* pDC, int nRop2) : m_pDC(pDC), m_old(pDC ? pDC->SetROP2(nRop2) : 0) {}
  ~CROP2() {
    if (m_pDC) m_pDC->SetROP2(m_old);
  }
  CROP2(const CROP2&) = delete;
  CROP2& operator=(const CROP2&) = delete;

 private:
  CDC* m_pDC;
  int m_old;
};

// A stock object (NULL_BRUSH, BLACK_PEN ...) selected for the guard's lifetime.
class CContextObjHandler {
 public:
  CContextObjHandler(CDC* pDC, int nStockObject) : m_pDC(pDC), m_hOld(pDC ? ::SelectObject(pDC->m_hDC, ::GetStockObject(nStockObject)) : nullptr) {}
  ~CContextObjHandler() {
    if (m_pDC && m_hOld) ::SelectObject(m_pDC->m_hDC, m_hOld);
  }
  CContextObjHandler(const CContextObjHandler&) = delete;
  CContextObjHandler& operator=(const CContextObjHandler&) = delete;

 private:
  CDC* m_pDC;
  HGDIOBJ m_hOld;
};
