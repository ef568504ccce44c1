// The user web pane's settings (pane mode 13): the address of the page it shows (which may hold
// the application's address macros), whether the page shows scroll bars, and what its host keeps
// there (the warrant filter, the active side-bar item, the collapsed state and the rectangle
// before collapsing). The pane parameter, the text before ';' of the parameter string a page
// gives the pane, is not saved. Every key is optional on load. UI thread only.
#pragma once
#include <vector>

#include "miratholm/layout/settings/CModeData.h"
#include "platform/win32/wintypes.h"

struct ModeField;

class CUserPaneModeData : public CModeData {
  DECLARE_DYNCREATE(CUserPaneModeData)

 public:
  CUserPaneModeData();
  CUserPaneModeData(const CUserPaneModeData& other);
  CUserPaneModeData& operator=(const CUserPaneModeData&) = delete;

  // Every user-pane field, the pane parameter included; not the fonts or the flag words.
  void CopyValues(const CUserPaneModeData& other);

  void CopyFrom(const CModeData* other) override;
  // A non-empty text gives the pane parameter: the part before the first ';'.
  void SetParamString(const CString& param, BOOL respectLock) override;
  BOOL Save(IAttrSet* set, int version) override;
  BOOL Load(IAttrSet* set, int version) override;

  CString GetLinkAddr() const { return m_linkAddr; }
  void SetLinkAddr(const CString& addr) { m_linkAddr = addr; }
  int GetShowScroll() const { return m_showScroll; }
  void SetShowScroll(int v) { m_showScroll = v; }
  CString GetWFilterParam() const { return m_wFilterParam; }
  // An empty text leaves the filter as it is.
  void SetWFilterParam(const CString& text) {
    if (!text.IsEmpty()) m_wFilterParam = text;
  }
  int GetActiveItem() const { return m_activeItem; }
  void SetActiveItem(int v) { m_activeItem = v; }
  int GetCollapse() const { return m_collapse; }
  void SetCollapse(int v) { m_collapse = v; }
  RECT GetPreClient() const { return m_preClient; }
  void SetPreClient(const RECT& r) { m_preClient = r; }
  CString GetPageParam() const { return m_pageParam; }
  void SetPageParam(const CString& text) { m_pageParam = text; }

 private:
  // The persisted settings, each once: key, member, default.
  static const std::vector<ModeField>& Fields();

  CString m_linkAddr = "about:blank";
  int m_showScroll = 1;
  CString m_wFilterParam;
  int m_activeItem = 25220;
  int m_collapse = 0;
  RECT m_preClient{0, 0, 0, 0};
  CString m_pageParam;
};
