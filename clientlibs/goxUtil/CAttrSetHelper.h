// Typed access to the attributes of one attribute set, made on the stack over it:
//
//   CAttrSetHelper helper(pSet);
//   helper.SetAttr("Col", m_nCol);
//   helper.GetOptionalAttr("Row", m_nRow, 10);
//
// SetAttr writes or replaces an attribute; GetAttr reads a required one and throws a
// CAttrSetException (thrown as a pointer, as the framework's exceptions are) when it is missing
// or unreadable; GetOptionalAttr gives the default for a missing or unreadable attribute and
// never throws. A value written with one form reads back equal with the same form.
//
// Text forms: integers in decimal; bool "1" / "0" (read: any integer, non-zero is true, or
// "true" / "false"); double the shortest text that reads back the same value; CSize "cx,cy";
// CRect "left,top,right,bottom"; integer and unsigned lists their values joined by ","
// (empty text for an empty list); string lists the count, then each string, all joined by ","
// with "%" and "," inside a string written "%25" and "%2C" (bytes below 0x40, so never the
// second byte of a double-byte character); list ids their own text form (CListIDUtil).
#pragma once
#include "clientlibs/goxUtil/IAttrSet.h"
#include "platform/mfc/CException.h"
#include "platform/mfc/CPtrArray.h"
#include "platform/mfc/CRect.h"
#include "platform/mfc/CStringArray.h"

class CAttrSetException : public CException {
  DECLARE_DYNAMIC(CAttrSetException)
 public:
  explicit CAttrSetException(LPCSTR szMessage) : m_strMessage(szMessage) {}
  BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) const override;
  CString m_strMessage;
};

// A list id in its text form: the symbol library's CListID is one, so a settings object can
// store its list with SetAttr(name, &m_listID).
class CListIDUtil {
 public:
  virtual ~CListIDUtil() = default;
  virtual CString ToString() const = 0;
  // FALSE, the id unchanged, for a text that is no list id.
  virtual BOOL FromString(LPCSTR szText) = 0;
};

class CAttrSetHelper {
 public:
  explicit CAttrSetHelper(IAttrSet* pSet) : m_pSet(pSet) {}

  void SetAttr(LPCSTR szName, int nValue);
  void SetAttr(LPCSTR szName, bool bValue);
  void SetAttr(LPCSTR szName, double dValue);
  void SetAttr(LPCSTR szName, LPCSTR szValue);
  void SetAttr(LPCSTR szName, const CString& strValue) { SetAttr(szName, strValue.GetString()); }
  void SetAttr(LPCSTR szName, const CRect& rect);
  void SetAttr(LPCSTR szName, const CSize& size);
  void SetAttr(LPCSTR szName, const CUIntArray& values);
  void SetAttr(LPCSTR szName, const CStringArray& values);
  void SetAttr(LPCSTR szName, const int* pValues, int nCount);
  void SetAttr(LPCSTR szName, const CListIDUtil* pListID);

  void GetAttr(LPCSTR szName, int& nValue);
  void GetAttr(LPCSTR szName, bool& bValue);
  void GetAttr(LPCSTR szName, double& dValue);
  void GetAttr(LPCSTR szName, CString& strValue);
  void GetAttr(LPCSTR szName, CRect& rect);
  void GetAttr(LPCSTR szName, CSize& size);
  void GetAttr(LPCSTR szName, CUIntArray& values);
  void GetAttr(LPCSTR szName, CStringArray& values);
  void GetAttr(LPCSTR szName, CListIDUtil& listID);

  void GetOptionalAttr(LPCSTR szName, int& nValue, int nDefault);
  void GetOptionalAttr(LPCSTR szName, bool& bValue, bool bDefault);
  void GetOptionalAttr(LPCSTR szName, double& dValue, double dDefault);
  void GetOptionalAttr(LPCSTR szName, CString& strValue, LPCSTR szDefault);
  void GetOptionalAttr(LPCSTR szName, CRect& rect, const CRect& rcDefault);
  void GetOptionalAttr(LPCSTR szName, CSize& size, const CSize& szDefault);
  // Without a default a missing list reads as empty.
  void GetOptionalAttr(LPCSTR szName, CUIntArray& values);
  void GetOptionalAttr(LPCSTR szName, CUIntArray& values, const CUIntArray& defaults);
  void GetOptionalAttr(LPCSTR szName, CStringArray& values, const CStringArray& defaults);
  // A missing or unreadable list id takes the text of the default id.
  void GetOptionalAttr(LPCSTR szName, CListIDUtil& listID, const CListIDUtil& defaultID);
  // nCount values: those the attribute holds (at most nCount), the rest from pDefaults. With
  // nMinCount, a list of fewer than nMinCount values is not used at all: every value is the
  // default.
  void GetOptionalAttr(LPCSTR szName, int* pValues, int nCount, const int* pDefaults);
  void GetOptionalAttr(LPCSTR szName, int* pValues, int nCount, int nMinCount, const int* pDefaults);

  IAttrSet* GetAttrSet() const { return m_pSet; }

 private:
  void Write(LPCSTR szName, LPCSTR szText);
  // FALSE when the attribute is missing (or there is no set).
  BOOL Read(LPCSTR szName, CString& strText);
  [[noreturn]] void Fail(LPCSTR szName, LPCSTR szWhy);

  IAttrSet* m_pSet;
};
