// One cell of a report record, and its kinds: text, number and date-time items, their
// hyperlinks, and the edit options (allowed editing, constraint lists, in-place buttons).
//
// An item belongs to one record (GetRecord) and sits at an index of it; the column whose item
// index equals that index shows it. Its caption is what the cell shows; Compare orders two items
// of one column for sorting (negative, zero, positive). The drawing, click and edit operations
// are virtual so that program cells can take over any of them; the defaults draw the check box,
// the icon and the caption through the control's paint manager.
#pragma once

#include <memory>
#include <vector>

#include "platform/mfc/COleDateTime.h"
#include "platform/xtp/XTPReportDefines.h"

class CXTPReportInplaceButton;
class CXTPPropExchange;

// A stretch of an item's caption drawn and clicked as a link: characters [start, start + len).
class CXTPReportHyperlink : public CCmdTarget {
 public:
  CXTPReportHyperlink(int nHyperTextBegin = 0, int nHyperTextLen = 0)
      : m_nHyperTextBegin(nHyperTextBegin), m_nHyperTextLen(nHyperTextLen) {}
  int m_nHyperTextBegin;
  int m_nHyperTextLen;
  CRect m_rcHyperSpot;  // where it was last drawn, in control client coordinates
};

// One entry of an item's constraint list (the choices of its in-place list).
class CXTPReportRecordItemConstraint : public CCmdTarget {
 public:
  CString m_strConstraint;
  DWORD_PTR m_dwData = 0;
  int GetIndex() const { return m_nIndex; }

 private:
  friend class CXTPReportRecordItemConstraints;
  int m_nIndex = 0;
};

class CXTPReportRecordItemConstraints : public CCmdTarget {
 public:
  ~CXTPReportRecordItemConstraints() override;
  int GetCount() const { return static_cast<int>(m_items.size()); }
  CXTPReportRecordItemConstraint* GetAt(int nIndex) const;
  CXTPReportRecordItemConstraint* Add(LPCTSTR lpszConstraint, DWORD_PTR dwData);
  void RemoveAll();

 private:
  std::vector<CXTPReportRecordItemConstraint*> m_items;
};

// How an item (or every item of a column) may be edited in place.
class CXTPReportRecordItemEditOptions : public CCmdTarget {
 public:
  CXTPReportRecordItemEditOptions();
  ~CXTPReportRecordItemEditOptions() override;

  CXTPReportRecordItemConstraint* AddConstraint(LPCTSTR lpszConstraint, DWORD_PTR dwData = 0);
  CXTPReportRecordItemConstraint* FindConstraint(DWORD_PTR dwData) const;
  CXTPReportRecordItemConstraint* FindConstraint(LPCTSTR lpszConstraint) const;
  CXTPReportRecordItemConstraints* GetConstraints() const { return m_pConstraints; }
  // A drop-down button at the cell's right that opens the constraint list.
  CXTPReportInplaceButton* AddComboButton();
  // A "..." button that only notifies (XTP_NM_REPORT_INPLACEBUTTONDOWN).
  CXTPReportInplaceButton* AddExpandButton();
  void RemoveButtons();
  int GetButtonCount() const { return static_cast<int>(m_buttonIds.size()); }
  UINT GetButtonId(int i) const { return m_buttonIds[static_cast<size_t>(i)]; }

  BOOL m_bAllowEdit = TRUE;        // typing into the cell
  BOOL m_bConstraintEdit = FALSE;  // only the constraint list's values are accepted
  BOOL m_bSelectTextOnEdit = TRUE;
  int m_nMaxLength = 0;            // characters the editor accepts; 0: no limit
  DWORD m_dwEditStyle = 0;         // further styles of the editor: ES_NUMBER takes digits only

 private:
  CXTPReportRecordItemConstraints* m_pConstraints;
  std::vector<UINT> m_buttonIds;  // XTP_ID_REPORT_COMBOBUTTON or XTP_ID_REPORT_EXPANDBUTTON
};

#define XTP_ID_REPORT_COMBOBUTTON 100
#define XTP_ID_REPORT_EXPANDBUTTON 101

class CXTPReportRecordItem : public CCmdTarget {
  DECLARE_DYNCREATE(CXTPReportRecordItem)
 public:
  CXTPReportRecordItem();
  ~CXTPReportRecordItem() override;

  // ---- Caption and comparison ----
  virtual CString GetCaption(CXTPReportColumn* pColumn);
  virtual int Compare(CXTPReportColumn* pColumn, CXTPReportRecordItem* pItem);
  void SetCaption(LPCTSTR lpszCaption) { m_strCaption = lpszCaption; }
  // Items of a column that carry a sort priority sort by it, smaller first, before their values;
  // -1 (the default) is none. The toolkit's comparisons of every item kind apply it.
  void SetSortPriority(int nPriority) { m_nSortPriority = nPriority; }
  int GetSortPriority() const { return m_nSortPriority; }
  // ---- Grouping ----
  // The caption of the group the item's row falls in when its column groups the rows: the
  // string of the group caption id when one is set (SetGroupCaptionID, GetGroupCaptionID),
  // else the item's caption. Groups are ordered by CompareGroupCaption: by id when both items
  // have one, else as Compare orders the items.
  virtual CString GetGroupCaption(CXTPReportColumn* pColumn);
  virtual int GetGroupCaptionID(CXTPReportColumn* pColumn);
  void SetGroupCaptionID(int nID) { m_nGroupCaptionID = nID; }
  virtual int CompareGroupCaption(CXTPReportColumn* pColumn, CXTPReportRecordItem* pItem);
  // The priorities' order of this item and another (see SetSortPriority): 0 when neither has one
  // or both have the same, so that their values decide.
  int CompareSortPriority(const CXTPReportRecordItem* pItem) const;
  void SetFormatString(LPCTSTR lpszFormat) { m_strFormatString = lpszFormat; }
  CString GetFormatString() const { return m_strFormatString; }

  // ---- Look ----
  virtual void GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pItemMetrics);
  COLORREF SetTextColor(COLORREF clr);
  COLORREF GetTextColor() const { return m_clrText; }
  COLORREF SetBackgroundColor(COLORREF clr);
  COLORREF GetBackgroundColor() const { return m_clrBackground; }
  void SetFont(CFont* pFont) { m_pFontCaption = pFont; }
  CFont* GetFont() const { return m_pFontCaption; }
  void SetBold(BOOL bBold = TRUE) { m_bBoldText = bBold; }
  BOOL IsBold() const { return m_bBoldText; }
  void SetIconIndex(int nIconIndex) { m_nIconIndex = nIconIndex; }
  int GetIconIndex() const { return m_nIconIndex; }
  // DT_ alignment of this item's text; -1: the column's.
  int SetAlignment(int nAlignment);
  int GetAlignment() const { return m_nAlignment; }
  void SetTooltip(LPCTSTR lpszTooltip) { m_strTooltip = lpszTooltip; }
  virtual CString GetTooltip() const { return m_strTooltip; }

  // ---- Drawing (in the cell rectangle of the draw arguments) ----
  virtual int Draw(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs);
  virtual void OnDrawCaption(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pMetrics);
  virtual void DrawCheckBox(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, CRect& rcItem);

  // ---- Check box ----
  void HasCheckbox(BOOL bHasCheckbox) { m_bHasCheckbox = bHasCheckbox; }
  BOOL GetHasCheckbox() const { return m_bHasCheckbox; }
  BOOL IsChecked() const { return m_bChecked; }
  void SetChecked(BOOL bChecked) { m_bChecked = bChecked; }

  // ---- Hyperlinks ----
  CXTPReportHyperlink* AddHyperlink(CXTPReportHyperlink* pHyperlink);
  int GetHyperlinksCount() const { return static_cast<int>(m_hyperlinks.size()); }
  CXTPReportHyperlink* GetHyperlinkAt(int nIndex) const;
  void RemoveHyperlinks();
  // The index of the hyperlink drawn under the point (control client coordinates), or -1.
  int HitTestHyperlink(CPoint ptClient) const;

  // ---- Input ----
  virtual void OnClick(XTP_REPORTRECORDITEM_CLICKARGS* pClickArgs);
  virtual void OnDblClick(XTP_REPORTRECORDITEM_CLICKARGS* pClickArgs);
  // nFlags carries the mouse key flags; the control also calls it with its own press (0x8000)
  // and release (0x4000) marks, with which cells act as buttons.
  virtual void OnMouseMove(UINT nFlags, CPoint point, CXTPReportControl* pControl = nullptr);
  virtual BOOL OnChar(XTP_REPORTRECORDITEM_ARGS* pItemArgs, UINT nChar);

  // ---- Editing ----
  void SetEditable(BOOL bEditable = TRUE) { m_bEditable = bEditable; }
  BOOL IsEditable() const { return m_bEditable; }
  // The item's own options, else the column's.
  virtual CXTPReportRecordItemEditOptions* GetEditOptions(CXTPReportColumn* pColumn);
  // The text the in-place editor starts from (the caption by default).
  virtual CString GetEditText(CXTPReportColumn* pColumn) { return GetCaption(pColumn); }
  virtual void OnEditChanged(XTP_REPORTRECORDITEM_ARGS* pItemArgs, LPCTSTR szText);
  virtual void OnEditChanging(XTP_REPORTRECORDITEM_ARGS* pItemArgs, CString& rstrNewText);
  virtual void OnValidateEdit(XTP_REPORTRECORDITEM_ARGS* pItemArgs);
  virtual void OnEditCanceled(XTP_REPORTRECORDITEM_ARGS* pItemArgs);
  virtual void OnConstraintChanged(XTP_REPORTRECORDITEM_ARGS* pItemArgs, CXTPReportRecordItemConstraint* pConstraint);
  virtual void OnInplaceButtonDown(CXTPReportInplaceButton* pButton);
  virtual void DoPropExchange(CXTPPropExchange*) {}

  // ---- Place ----
  CXTPReportRecord* GetRecord() const { return m_pRecord; }
  int GetIndex() const;
  DWORD_PTR GetItemData() const { return m_dwData; }
  void SetItemData(DWORD_PTR dwData) { m_dwData = dwData; }
  BOOL IsFocusable() const { return m_bFocusable; }
  void SetFocusable(BOOL b) { m_bFocusable = b; }

 protected:
  friend class CXTPReportRecord;
  CXTPReportRecord* m_pRecord = nullptr;
  CString m_strCaption;
  CString m_strFormatString;
  int m_nGroupCaptionID = 0;
  int m_nSortPriority = -1;
  CString m_strTooltip;
  COLORREF m_clrText = XTP_REPORT_COLOR_DEFAULT;
  COLORREF m_clrBackground = XTP_REPORT_COLOR_DEFAULT;
  CFont* m_pFontCaption = nullptr;
  BOOL m_bBoldText = FALSE;
  BOOL m_bEditable = TRUE;
  BOOL m_bHasCheckbox = FALSE;
  BOOL m_bChecked = FALSE;
  BOOL m_bFocusable = TRUE;
  int m_nIconIndex = XTP_REPORT_NOICON;
  int m_nAlignment = -1;
  DWORD_PTR m_dwData = 0;
  CXTPReportRecordItemEditOptions* m_pEditOptions = nullptr;
  std::vector<CXTPReportHyperlink*> m_hyperlinks;
};

// A text cell: the text, through the format string when one is set ("%s").
class CXTPReportRecordItemText : public CXTPReportRecordItem {
  DECLARE_DYNCREATE(CXTPReportRecordItemText)
 public:
  CXTPReportRecordItemText(LPCTSTR szText = "");
  CString GetCaption(CXTPReportColumn* pColumn) override;
  void OnEditChanged(XTP_REPORTRECORDITEM_ARGS* pItemArgs, LPCTSTR szText) override;
  void SetValue(LPCTSTR szText) { m_strText = szText; }
  CString GetValue() const { return m_strText; }

 protected:
  CString m_strText;
};

// A number cell: the value through the format string ("%0.f" unless given); sorts by value.
class CXTPReportRecordItemNumber : public CXTPReportRecordItem {
  DECLARE_DYNCREATE(CXTPReportRecordItemNumber)
 public:
  CXTPReportRecordItemNumber(double dValue = 0.0);
  CXTPReportRecordItemNumber(double dValue, LPCTSTR strFormat);
  CString GetCaption(CXTPReportColumn* pColumn) override;
  int Compare(CXTPReportColumn* pColumn, CXTPReportRecordItem* pItem) override;
  void OnEditChanged(XTP_REPORTRECORDITEM_ARGS* pItemArgs, LPCTSTR szText) override;
  void SetValue(double dValue) { m_dValue = dValue; }
  double GetValue() const { return m_dValue; }

 protected:
  double m_dValue;
};

// The kinds of value a variant cell holds.
enum XTPReportVariantType { xtpReportVariantEmpty = 0, xtpReportVariantInteger = 1, xtpReportVariantDouble = 2, xtpReportVariantText = 3 };

// A cell holding a value of one of a few kinds: nothing, a whole number, a floating number or
// text. It shows its caption when one is set (SetCaption), else the value (numbers through the
// format string when it takes one, else plainly). It sorts by its value whatever its caption:
// empty first, then numbers by size, then texts (ignoring case).
class CXTPReportRecordItemVariant : public CXTPReportRecordItem {
  DECLARE_DYNCREATE(CXTPReportRecordItemVariant)
 public:
  CXTPReportRecordItemVariant() = default;
  explicit CXTPReportRecordItemVariant(int nValue) { SetValue(nValue); }
  explicit CXTPReportRecordItemVariant(double dValue) { SetValue(dValue); }
  explicit CXTPReportRecordItemVariant(LPCTSTR szValue) { SetValue(szValue); }
  void SetValue(int nValue);
  void SetValue(double dValue);
  void SetValue(LPCTSTR szValue);
  void SetEmpty() { m_type = xtpReportVariantEmpty; }
  XTPReportVariantType GetValueType() const { return m_type; }
  // The value as a number (text read as one, 0 when it is none) and as text.
  double GetValueAsDouble() const;
  CString GetValueAsString() const;
  CString GetCaption(CXTPReportColumn* pColumn) override;
  int Compare(CXTPReportColumn* pColumn, CXTPReportRecordItem* pItem) override;
  // An edit keeps the kind its text reads as: a whole number, a floating number, else text
  // (nothing for an empty text); the caption goes so that the value shows.
  void OnEditChanged(XTP_REPORTRECORDITEM_ARGS* pItemArgs, LPCTSTR szText) override;

 protected:
  XTPReportVariantType m_type = xtpReportVariantEmpty;
  int m_nValue = 0;
  double m_dValue = 0.0;
  CString m_strValue;
};

// A date-time cell: the value through its COleDateTime format ("%Y/%m/%d %H:%M:%S" unless
// given); sorts by time.
class CXTPReportRecordItemDateTime : public CXTPReportRecordItem {
  DECLARE_DYNCREATE(CXTPReportRecordItemDateTime)
 public:
  CXTPReportRecordItemDateTime();
  explicit CXTPReportRecordItemDateTime(COleDateTime odtValue);
  CString GetCaption(CXTPReportColumn* pColumn) override;
  int Compare(CXTPReportColumn* pColumn, CXTPReportRecordItem* pItem) override;
  void OnEditChanged(XTP_REPORTRECORDITEM_ARGS* pItemArgs, LPCTSTR szText) override;
  void SetValue(const COleDateTime& odtValue) { m_odtValue = odtValue; }
  COleDateTime GetValue() const { return m_odtValue; }

 protected:
  COleDateTime m_odtValue;
};
