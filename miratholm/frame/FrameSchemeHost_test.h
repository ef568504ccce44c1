// The paint host of the frame tests: a window takes the colours of the main frame it is in.
#pragma once
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/frame/MainFrame.h"

struct FrameSchemeHost : IPaintHost {
  CColorScheme* GetColorScheme(CWnd* pWnd) override {
    HWND root = pWnd && pWnd->m_hWnd ? ::GetAncestor(pWnd->m_hWnd, GA_ROOT) : nullptr;
    auto* frame = dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(root));
    return frame ? frame->GetFrameColorScheme() : nullptr;
  }
  CFrameWnd* FindOwnerFrame(CWnd* pWnd) override {
    HWND root = pWnd && pWnd->m_hWnd ? ::GetAncestor(pWnd->m_hWnd, GA_ROOT) : nullptr;
    return dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(root));
  }
};
