// A gallery on the command bars: a box of items laid out in rows (each at its own size or the
// items' default, a label across the whole row), a click on an item choosing it and executing
// the gallery's command with it. On a pop-up bar the gallery is one row of the menu; the item is
// the one under the click that closed the menu.
#pragma once

#include <memory>
#include <vector>

#include "platform/xtp/CXTPControl.h"

class CXTPControlGallery;

// One item of a gallery: its id and caption, its size ((0, 0): the items' default) and its
// picture (a command id of the bars' image manager; 0: none). A program's kind draws itself.
class CXTPControlGalleryItem : public CCmdTarget {
 public:
  CXTPControlGalleryItem() = default;
  ~CXTPControlGalleryItem() override = default;

  int GetID() const { return m_nId; }
  void SetID(int nId) { m_nId = nId; }
  CString GetCaption() const { return m_strCaption; }
  void SetCaption(LPCTSTR lpszCaption) { m_strCaption = lpszCaption ? lpszCaption : ""; }
  CSize GetSize() const { return m_szItem; }
  void SetSize(CSize szItem) { m_szItem = szItem; }
  int GetImageId() const { return m_nImageId; }
  void SetImageId(int nImageId) { m_nImageId = nImageId; }
  BOOL IsLabel() const { return m_bLabel; }

  // Draws the item in rcItem: a label as a caption band, an item as a button face in its state
  // with its caption.
  virtual void Draw(CDC* pDC, CXTPControlGallery* pGallery, CRect rcItem, BOOL bEnabled, BOOL bSelected, BOOL bPressed,
                    BOOL bChecked);

 protected:
  friend class CXTPControlGalleryItems;
  int m_nId = 0;
  CString m_strCaption;
  CSize m_szItem;
  int m_nImageId = 0;
  BOOL m_bLabel = FALSE;
};

// A gallery's items, owned by it.
class CXTPControlGalleryItems : public CCmdTarget {
 public:
  CXTPControlGalleryItems() = default;
  ~CXTPControlGalleryItems() override;
  CXTPControlGalleryItems(const CXTPControlGalleryItems&) = delete;
  CXTPControlGalleryItems& operator=(const CXTPControlGalleryItems&) = delete;

  // Takes the item over (a program's kind); NULL gives a plain item.
  CXTPControlGalleryItem* AddItem(CXTPControlGalleryItem* pItem, int nId, LPCTSTR lpszCaption);
  CXTPControlGalleryItem* AddItem(int nId, LPCTSTR lpszCaption) { return AddItem(nullptr, nId, lpszCaption); }
  CXTPControlGalleryItem* AddLabel(LPCTSTR lpszCaption);
  int GetItemCount() const { return static_cast<int>(m_items.size()); }
  CXTPControlGalleryItem* GetItem(int nIndex) const;
  CSize GetItemSize() const { return m_szItem; }
  void SetItemSize(CSize szItem) { m_szItem = szItem; }
  // Set: the gallery draws every item the toolkit's way, whatever their kind draws.
  BOOL m_bDrawByGallery = FALSE;

 private:
  std::vector<CXTPControlGalleryItem*> m_items;
  CSize m_szItem{20, 20};
};

class CXTPControlGallery : public CXTPControl {
  DECLARE_DYNCREATE(CXTPControlGallery)
 public:
  CXTPControlGallery();
  ~CXTPControlGallery() override;

  // Takes the items over (the ones before are deleted).
  void SetItems(CXTPControlGalleryItems* pItems);
  CXTPControlGalleryItems* GetItems() const { return m_pItems; }
  // The box's size: its width (a scroll bar's width of it is the scroll bar's) and height.
  void SetControlSize(CSize sz) { m_szControl = sz; }
  CSize GetSize(CDC* pDC) override;
  // The items' rectangles in the box as it stands (GetRect), row by row; empty past the box's
  // bottom. A label takes its row alone.
  CRect GetItemRect(int nIndex) const;
  // The item at the point (control coordinates as GetRect), or -1.
  int HitTestItem(CPoint pt) const;
  void Draw(CDC* pDC) override;
  // A click on an item chooses it and executes the gallery (its site hears the gallery's id);
  // on a label or between items nothing happens.
  void OnClick(BOOL bKeyboard = FALSE, CPoint pt = CPoint(0, 0)) override;
  // The item chosen last (NULL before any).
  CXTPControlGalleryItem* GetChosenItem() const { return m_pChosen; }
  // Where a pop-up bar's menu shows the gallery (screen coordinates), from its last drawing.
  CRect GetScreenRect() const { return m_rcScreen; }
  void SetScreenRect(CRect rc) { m_rcScreen = rc; }

 private:
  CXTPControlGalleryItems* m_pItems = nullptr;
  CSize m_szControl{100, 100};
  CXTPControlGalleryItem* m_pChosen = nullptr;
  CRect m_rcScreen;
};
