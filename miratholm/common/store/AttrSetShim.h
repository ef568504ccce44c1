// The attribute-set interface of the maker's utility library (goxUtil IAttrSet, with the
// CAttrSetHelper value forms), as far as the layout-rect reader uses it: an XML element's
// attributes as text and numbers, its child elements by name or by a key attribute, and the
// textual forms of sizes ("cx,cy") and rectangles ("left,top,right,bottom"). This is a stand-in
// until that library is part of the build; when clientlibs/goxUtil/IAttrSet.h exists, it is
// used instead.
#pragma once
#if __has_include("clientlibs/goxUtil/IAttrSet.h")
#include "clientlibs/goxUtil/IAttrSet.h"
#else
#define GOX_ATTRSET_SHIM 1
#include "platform/mfc/CRect.h"
#include "platform/mfc/CString.h"

class IAttrSet {
 public:
  virtual ~IAttrSet() = default;
  // FALSE when the attribute is missing.
  virtual BOOL GetAttrText(LPCSTR szName, CString& strValue) = 0;
  virtual BOOL SetAttrText(LPCSTR szName, LPCSTR szValue) = 0;
  // FALSE when the attribute is missing or is not a number.
  virtual BOOL GetAttrInt(LPCSTR szName, int& nValue) = 0;
  virtual BOOL SetAttrInt(LPCSTR szName, int nValue) = 0;
  // The first child element of that name: in a set being written made when missing, in a set
  // being read NULL when there is none. The caller releases it.
  virtual IAttrSet* GetChild(LPCSTR szElement) = 0;
  // The same for the child whose attribute szKey holds szValue (written with that key).
  virtual IAttrSet* GetKeyedChild(LPCSTR szElement, LPCSTR szKey, LPCSTR szValue) = 0;
  virtual void Release() = 0;
};

// The value forms of attributes. Get: FALSE when the attribute is missing or unreadable.
class CAttrSetHelper {
 public:
  static BOOL GetAttr(IAttrSet* pSet, LPCSTR szName, int& nValue);
  static BOOL GetAttr(IAttrSet* pSet, LPCSTR szName, CSize& size);
  static BOOL GetAttr(IAttrSet* pSet, LPCSTR szName, CRect& rect);
  static BOOL SetAttr(IAttrSet* pSet, LPCSTR szName, int nValue);
  static BOOL SetAttr(IAttrSet* pSet, LPCSTR szName, const CSize& size);
  static BOOL SetAttr(IAttrSet* pSet, LPCSTR szName, const CRect& rect);
};
#endif
