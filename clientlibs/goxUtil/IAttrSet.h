// The attribute-set interface: one XML element of a settings, page or layout file, seen as named
// attributes and child elements. Settings objects persist through it (CAttrSetHelper gives the
// typed value forms); CXmlAttrSet is the implementation over an XML DOM element.
//
// A set is made for writing or for reading. Asked for a child it lacks, a set being written makes
// it (a keyed child with its key attribute already set); a set being read answers NULL. Every
// child handed out is released by the caller with Release, unless the parent keeps its children
// (CXmlAttrSet::SetKeepChildMode), in which case Release on such a child does nothing.
#pragma once
#include "platform/mfc/CString.h"

class IAttrSet {
 public:
  virtual ~IAttrSet() = default;

  // FALSE when the attribute is missing.
  virtual BOOL GetAttrText(LPCSTR szName, CString& strValue) = 0;
  // Writes or replaces the attribute; FALSE when the name is not a valid attribute name.
  virtual BOOL SetAttrText(LPCSTR szName, LPCSTR szValue) = 0;
  // FALSE when the attribute is missing or is not a decimal integer in range.
  virtual BOOL GetAttrInt(LPCSTR szName, int& nValue) = 0;
  virtual BOOL SetAttrInt(LPCSTR szName, int nValue) = 0;

  // The first child element of that name (see above for missing children).
  virtual IAttrSet* GetChild(LPCSTR szElement) = 0;
  // The first child element of that name whose attribute szKey holds exactly szValue. Children
  // with distinct keys stay distinct; writing a key twice gives back the same child.
  virtual IAttrSet* GetKeyedChild(LPCSTR szElement, LPCSTR szKey, LPCSTR szValue) = 0;
  IAttrSet* GetChildByAttr(LPCSTR szElement, LPCSTR szKey, LPCSTR szValue) { return GetKeyedChild(szElement, szKey, szValue); }

  // The XML text of the element, beginning with its own start tag.
  virtual BOOL GetXml(CString& strXml) = 0;

  virtual void Release() = 0;
};
