// CProgressCtrlEx: a progress bar drawn as a row of separate segments. It animates by itself
// (one lit segment running back and forth or wrapping, or a bar filling in partial segments)
// or shows a value within a range. Every setting can also be changed by the messages
// WM_USER+1 .. WM_USER+20.
//
// The window's thread owns every field; the animation worker only posts a step to the window
// each period, so painting and stepping never race.
#pragma once
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/mfc/CDC.h"
#include "platform/mfc/CStatic.h"

class CProgressCtrlEx : public CStatic {
 public:
  enum { kModeAnimated = 1, kModeValue = 2 };
  enum { kAnimBounce = 1, kAnimWrapForward = 2, kAnimWrapBackward = 4 };
  enum { kStyleSingle = 1, kStyleFilled = 2 };

  explicit CProgressCtrlEx(int nSegments = 20, int nPosition = 0);
  ~CProgressCtrlEx() override;

  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  virtual void DrawBackground(CDC* pDC, const RECT& rc);
  virtual void DrawSegment(CDC* pDC, const RECT& rc);
  virtual void DrawActiveSegment(CDC* pDC, const RECT& rc);
  virtual void DrawPartialSegment(CDC* pDC, const RECT& rc, int nWidth);

  void SetMode(int nMode);
  void SetAnimationType(int nType);
  void SetStyle(int nStyle);
  void Reset();
  void StartAnimation();
  void StopAnimation();
  void Step();
  // Segment layout from the stored (or, when empty, the client) rectangle.
  void RecalcLayout();
  // Draws the whole control into pDC (the window's paint goes through a memory bitmap).
  void Paint(CDC* pDC);

  int GetPosition() const { return m_nPosition; }
  int GetDirection() const { return m_nDirection; }
  int GetMode() const { return m_nMode; }
  int GetStyle() const { return m_nStyle; }
  int GetStepCount() const { return m_nStepCount; }
  BOOL IsAnimating() const { return m_worker.joinable(); }
  // For callers without a window (and tests): the rectangle the segments are laid out in.
  void SetLayoutRect(const CRect& rc) {
    m_rcLayout = rc;
    RecalcLayout();
  }

 protected:
  void PreSubclassWindow() override;
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnSysColorChange();
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT OnSetting(UINT message, WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void Repaint();
  void DropMemoryBitmap();

  int m_nSegments;
  int m_nGap = 1;
  int m_nPosition;
  int m_nDirection = 1;
  CRect m_rcLayout;
  double m_dSegmentWidth = 0;
  double m_dHeight = 0;
  int m_nMode = kModeAnimated;
  int m_nAnimationType = kAnimBounce;
  int m_nStyle = kStyleSingle;
  int m_nStepsPerSegment = 5;
  int m_nStepCount;
  int m_nRangeMin = 0;
  int m_nRangeMax = 100;
  std::atomic<int> m_nPeriod{100};
  BOOL m_bSystemBackground = TRUE;
  COLORREF m_crBackground;
  COLORREF m_crSegmentFill = RGB(160, 190, 240);
  COLORREF m_crSegmentOutline = RGB(50, 90, 145);
  COLORREF m_crActiveFill = RGB(190, 220, 255);
  COLORREF m_crActiveOutline = RGB(0, 0, 255);

  std::thread m_worker;
  std::mutex m_lock;
  std::condition_variable m_wake;
  bool m_bRunning = false;

  HDC m_hMemDC = nullptr;
  HBITMAP m_hMemBitmap = nullptr;
  HGDIOBJ m_hOldBitmap = nullptr;
};
