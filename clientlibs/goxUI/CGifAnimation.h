// A static control that plays an animated GIF held in memory.
//
// LoadAnimatedGif decodes the whole file (GifDecoder) and starts playing: each frame stays for
// its own delay (delays under 20 ms count as 100 ms, as browsers show them) and the animation
// loops. Transparent pixels and the area outside the picture show the background colour
// (SetBKColor; the button face until set). With the SS_BLACKFRAME style a one-pixel black frame
// is drawn round the client area and the picture sits inside it. RemoveAll stops and clears.
#pragma once
#include <vector>

#include "clientlibs/goxUI/GifDecoder.h"
#include "platform/mfc/CStatic.h"

class CGifAnimation : public CStatic {
  DECLARE_DYNCREATE(CGifAnimation)

 public:
  CGifAnimation();
  ~CGifAnimation() override;

  // FALSE (and the previous animation kept) when the data is not a readable GIF.
  BOOL LoadAnimatedGif(LPVOID pData, DWORD nSize);
  void SetBKColor(COLORREF cr);
  COLORREF GetBKColor() const { return m_crBack; }
  void RemoveAll();
  void Play();
  void Stop();
  BOOL IsPlaying() const { return m_bPlaying; }

  // The picture's size (0 x 0 when nothing is loaded), the frame count and the frame shown.
  CSize GetSize() const { return CSize(m_image.width, m_image.height); }
  int GetFrameCount() const { return (int)m_image.frames.size(); }
  int GetCurrentFrame() const { return m_nFrame; }
  // How long the frame shown stays, in milliseconds.
  int GetFrameDelay() const;

  // Draws the control as it looks now into pDC at its client origin.
  void Draw(CDC* pDC);

 protected:
  void PreSubclassWindow() override;
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

  void ArmTimer();

  GifImage m_image;
  int m_nFrame = 0;
  BOOL m_bPlaying = FALSE;
  COLORREF m_crBack;
};
