// The task panel: a column of groups, each a caption (click to fold or unfold) over its link
// items. A click on an item tells the owner through XTPWM_TASKPANEL_NOTIFY (XTP_TPN_CLICK with
// the item); the item becomes the group's selected one. Behaviour, theme and hot-track settings
// are kept as looks.
#pragma once

#include <vector>

#include "platform/mfc/afxwin.h"

#define XTPWM_TASKPANEL_NOTIFY 10220
#define XTP_TPN_CLICK 1
#define XTP_TPN_GROUPEXPANDED 2

class CXTPTaskPanel;
class CXTPTaskPanelGroup;

class CXTPTaskPanelGroupItem : public CCmdTarget {
 public:
  UINT GetID() const { return m_nID; }
  CString GetCaption() const { return m_strCaption; }
  void SetCaption(LPCTSTR lpszCaption);
  CXTPTaskPanelGroup* GetParentGroup() const { return m_pGroup; }
  CRect GetItemRect() const { return m_rcItem; }
  DWORD_PTR GetItemData() const { return m_dwData; }
  void SetItemData(DWORD_PTR dwData) { m_dwData = dwData; }
  int GetIconIndex() const { return m_nImage; }

 private:
  friend class CXTPTaskPanelGroup;
  friend class CXTPTaskPanel;
  CXTPTaskPanelGroup* m_pGroup = nullptr;
  UINT m_nID = 0;
  CString m_strCaption;
  int m_nImage = -1;
  DWORD_PTR m_dwData = 0;
  CRect m_rcItem;
};

class CXTPTaskPanelGroup : public CCmdTarget {
 public:
  ~CXTPTaskPanelGroup() override;
  UINT GetID() const { return m_nID; }
  CString GetCaption() const { return m_strCaption; }
  void SetCaption(LPCTSTR lpszCaption);
  CXTPTaskPanelGroupItem* AddLinkItem(UINT nID, int nImage = -1);
  int GetItemCount() const { return static_cast<int>(m_items.size()); }
  CXTPTaskPanelGroupItem* GetItemAt(int nIndex) const;
  CXTPTaskPanelGroupItem* FindItem(UINT nID) const;
  void RemoveAllItems();
  BOOL IsExpanded() const { return m_bExpanded; }
  void SetExpanded(BOOL bExpanded);
  CXTPTaskPanelGroupItem* GetSelectedItem() const { return m_pSelected; }
  void SetSelectedItem(CXTPTaskPanelGroupItem* pItem) { m_pSelected = pItem; }
  CRect GetCaptionRect() const { return m_rcCaption; }
  CXTPTaskPanel* GetTaskPanel() const { return m_pPanel; }

 private:
  friend class CXTPTaskPanel;
  friend class CXTPTaskPanelGroupItem;
  CXTPTaskPanel* m_pPanel = nullptr;
  UINT m_nID = 0;
  CString m_strCaption;
  std::vector<CXTPTaskPanelGroupItem*> m_items;
  CXTPTaskPanelGroupItem* m_pSelected = nullptr;
  BOOL m_bExpanded = TRUE;
  CRect m_rcCaption;
};

class CXTPTaskPanel : public CWnd {
 public:
  CXTPTaskPanel();
  ~CXTPTaskPanel() override;

  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  // A group whose caption is the string of the id (set it with SetCaption otherwise).
  CXTPTaskPanelGroup* AddGroup(UINT nID, int nImage = -1);
  int GetGroupCount() const { return static_cast<int>(m_groups.size()); }
  CXTPTaskPanelGroup* GetAt(int nIndex) const;
  CXTPTaskPanelGroup* FindGroup(UINT nID) const;
  CXTPTaskPanelGroupItem* FindItem(UINT nID) const;
  void RemoveAllGroups();
  CXTPTaskPanelGroupItem* HitTestItem(CPoint point) const;
  CXTPTaskPanelGroup* HitTestGroupCaption(CPoint point) const;
  void Reposition();

  void SetBehaviour(int nBehaviour) { m_nBehaviour = nBehaviour; }
  void SetTheme(int nTheme) { m_nTheme = nTheme; }
  void SetHotTrackStyle(int nStyle) { m_nHotTrackStyle = nStyle; }
  void SetItemLayout(int nLayout) { m_nItemLayout = nLayout; }
  void AllowDrag(BOOL bAllow) { m_bAllowDrag = bAllow; }

  // A click on a link item: selects it in its group and tells the owner.
  virtual void OnClick(CXTPTaskPanelGroupItem* pItem);

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg LRESULT OnPrintClientMsg(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
  void Draw(CDC* pDC);
  LRESULT NotifyOwner(WPARAM wParam, LPARAM lParam);
  friend class CXTPTaskPanelGroup;
  friend class CXTPTaskPanelGroupItem;

  std::vector<CXTPTaskPanelGroup*> m_groups;
  void* m_pPressed = nullptr;  // the item or group caption under the press
  int m_nBehaviour = 0, m_nTheme = 0, m_nHotTrackStyle = 0, m_nItemLayout = 0;
  BOOL m_bAllowDrag = TRUE;
  CFont m_font, m_fontBold;
};
