// CMsgWnd: the one-line notice a pane frame of a warrant page lays over its pane area in place of
// the pane, for example when the list the page follows is empty. It paints the notice in the
// colours of its main frame's scheme, on screen and into a printer DC; it takes no input. Its
// owner decides when it shows, where it sits and what it says.
//
// UI thread only.
#pragma once
#include "miratholm/common/style/CFontSetting.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/CWnd.h"

class CDC;
class CPaneFrame;

constexpr UINT kPaneFrameMessageId = 25218;

class CMsgWnd : public CWnd {
  DECLARE_DYNCREATE(CMsgWnd)

 public:
  CMsgWnd() = default;

  void SetOwnerFrame(CPaneFrame* owner) { m_pOwner = owner; }
  CPaneFrame* GetOwnerFrame() const { return m_pOwner; }
  void SetText(const CString& text) { m_text = text; }
  CString& GetText() { return m_text; }
  BOOL IsMessageShown() const { return m_bShown; }

  // Shows or hides the window and remembers which; neither repaints nor tells the owner.
  // Returns the previous visibility.
  BOOL ShowMessage(BOOL show);
  // Hides the window and lets the owner show its pane again.
  void Hide();
  // The window's picture into a DC (nothing for NULL); the pane frame prints with it.
  virtual void DrawTo(CDC* dc);

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnPaint();
  afx_msg void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  CString m_text;
  CPaneFrame* m_pOwner = nullptr;
  BOOL m_bShown = FALSE;
  CFontSetting m_font;
};
