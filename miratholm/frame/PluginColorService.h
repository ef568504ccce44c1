// The colour service a main frame offers plug-ins: the frame's colour scheme read through a table
// of virtual operations (their order is the interface plug-ins call), and listeners told when the
// user picks another colour style.
#pragma once
#include <vector>

#include "platform/mfc/CString.h"
#include "platform/win32/wintypes.h"

class CMainFrame;
class CColorScheme;

class IColorStyleListener {
 public:
  virtual void OnColorStyleChanged() = 0;

 protected:
  virtual ~IColorStyleListener() = default;
};

class CPluginColorService {
 public:
  CPluginColorService() = default;
  CPluginColorService(const CPluginColorService&) = delete;
  CPluginColorService& operator=(const CPluginColorService&) = delete;

  // Every colour answer is 0 without a frame or a scheme.
  virtual int GetStyle();
  virtual COLORREF GetColor(int id);
  // 255 with a colour scheme, else 0.
  virtual int IsAvailable(int);
  virtual COLORREF GetSymbolColor(const CString& strSymbol);
  // id 0..618 of style 0..2, -1 the active style; 0 outside those.
  virtual COLORREF GetStyleColor(int id, int nStyle);
  virtual int IsAvailable2(int a, int);
  virtual COLORREF GetSymbolStyleColor(const CString& strSymbol, int nStyle);
  // FALSE for NULL or a listener already there.
  virtual bool AddListener(IColorStyleListener* pListener);
  // FALSE for NULL; TRUE otherwise, whether or not it was there.
  virtual bool RemoveListener(IColorStyleListener* pListener);
  virtual ~CPluginColorService() = default;

  void SetMainFrame(CMainFrame* pFrame) { m_pFrame = pFrame; }
  // Every listener in order of registration.
  void NotifyStyleChanged();
  int GetListenerCount() const { return static_cast<int>(m_listeners.size()); }

 private:
  CColorScheme* Scheme() const;
  std::vector<IColorStyleListener*> m_listeners;
  CMainFrame* m_pFrame = nullptr;
};
