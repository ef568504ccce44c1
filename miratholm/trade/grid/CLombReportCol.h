// The columns of the trade grids: CLombReportCol and its kinds decide what editing a column
// offers (a check box, fixed choices, a combo button over typing, nothing). Views describe
// their columns in static tables of column-definition rows; BuildReportColumns turns a table
// into the columns of a grid.
#pragma once
#include "platform/xtp/CXTPReportColumn.h"

#include "clientlibs/goxTrade/CLombPicker.h"

class CXTPReportControl;

class CLombReportCol : public CXTPReportColumn {
  DECLARE_DYNCREATE(CLombReportCol)
 public:
  CLombReportCol() = default;
  ~CLombReportCol() override;
  // Called once after creation (nReserved is always 0).
  virtual BOOL Init(int nItemIndex, const CString& strCaption, int nWidth, int nReserved, int nIconId, BOOL bSortable,
                    int nAlignment, BOOL bEditable, BOOL bVisible, BOOL bAutoSize);
  // A new picker (the old one is deleted); an empty one only with bAllowEmpty.
  BOOL SetPicker(CLombPicker* pPicker, BOOL bAllowEmpty);
  CLombPicker* GetPicker() const { return m_pPicker; }
  void SetSortKind(int nKind) { m_nSortKind = nKind; }
  int GetSortKind() const { return m_nSortKind; }

 protected:
  CLombPicker* m_pPicker = nullptr;
  int m_nSortKind = 0;
};

// Check-box cells: the check toggles, nothing is typed.
class CLombRepColCheck : public CLombReportCol {
  DECLARE_DYNCREATE(CLombRepColCheck)
 public:
  BOOL Init(int nItemIndex, const CString& strCaption, int nWidth, int nReserved, int nIconId, BOOL bSortable,
            int nAlignment, BOOL bEditable, BOOL bVisible, BOOL bAutoSize) override;
};

// Order (credit) type combo cells: choices only, with a combo button.
class CLombRepColOT : public CLombReportCol {
  DECLARE_DYNCREATE(CLombRepColOT)
 public:
  BOOL Init(int nItemIndex, const CString& strCaption, int nWidth, int nReserved, int nIconId, BOOL bSortable,
            int nAlignment, BOOL bEditable, BOOL bVisible, BOOL bAutoSize) override;
};

// Buy/sell cells: the two sides as choices.
class CLombRepColBS : public CLombReportCol {
  DECLARE_DYNCREATE(CLombRepColBS)
 public:
  BOOL Init(int nItemIndex, const CString& strCaption, int nWidth, int nReserved, int nIconId, BOOL bSortable,
            int nAlignment, BOOL bEditable, BOOL bVisible, BOOL bAutoSize) override;
};

// Volume spin cells: typing with a combo button.
class CLombRepColVol : public CLombReportCol {
  DECLARE_DYNCREATE(CLombRepColVol)
 public:
  BOOL Init(int nItemIndex, const CString& strCaption, int nWidth, int nReserved, int nIconId, BOOL bSortable,
            int nAlignment, BOOL bEditable, BOOL bVisible, BOOL bAutoSize) override;
};

// Price spin cells with the list of price kinds.
class CLombRepColPrice : public CLombReportCol {
  DECLARE_DYNCREATE(CLombRepColPrice)
 public:
  BOOL Init(int nItemIndex, const CString& strCaption, int nWidth, int nReserved, int nIconId, BOOL bSortable,
            int nAlignment, BOOL bEditable, BOOL bVisible, BOOL bAutoSize) override;
  // Mode 0: the market price only; other modes: the price kinds of the trade mode.
  virtual BOOL SetPriceKinds(int nMode);
  virtual BOOL EnablePriceKinds(BOOL bOn);
  int GetPriceKindMode() const { return m_nPriceKindMode; }

 protected:
  int m_nPriceKindMode = 0;
};

// Price cells without the price kinds.
class CLombRepColPriceMK : public CLombReportCol {
  DECLARE_DYNCREATE(CLombRepColPriceMK)
 public:
  BOOL Init(int nItemIndex, const CString& strCaption, int nWidth, int nReserved, int nIconId, BOOL bSortable,
            int nAlignment, BOOL bEditable, BOOL bVisible, BOOL bAutoSize) override;
};

// One row of a view's column table; a row with no class ends the table.
struct ReportColumnDef {
  CRuntimeClass* pClass;
  int nItemIndex;
  UINT nCaptionId;
  int nWidth;
  int nIconId;
  bool bSortable;
  int nAlignment;
  bool bEditable;
  bool bVisible;
  bool bAutoSize;
};

// Removes the grid's records and columns and builds nCount columns from the rows. FALSE for no
// grid window or table, or at the first row without a class or whose class is no
// CLombReportCol (the columns made before stay).
BOOL BuildReportColumns(CXTPReportControl* pControl, const ReportColumnDef* pRows, int nCount);
