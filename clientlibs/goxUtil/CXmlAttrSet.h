// The attribute set over one element of an XML DOM document (platform/xml). The element handle
// keeps its document alive, so a set stays usable after the CXmlDoc it came from is gone.
#pragma once
#include <vector>

#include "clientlibs/goxUtil/IAttrSet.h"
#include "platform/xml/msxml.h"

class CXmlAttrSet : public IAttrSet {
 public:
  // A set over the element, for writing (children are made when missing) or reading. NULL for a
  // null element. The caller releases it.
  static CXmlAttrSet* Create(const MSXML2::IXMLDOMElement& element, bool bForWriting);

  BOOL GetAttrText(LPCSTR szName, CString& strValue) override;
  BOOL SetAttrText(LPCSTR szName, LPCSTR szValue) override;
  BOOL GetAttrInt(LPCSTR szName, int& nValue) override;
  BOOL SetAttrInt(LPCSTR szName, int nValue) override;
  IAttrSet* GetChild(LPCSTR szElement) override;
  IAttrSet* GetKeyedChild(LPCSTR szElement, LPCSTR szKey, LPCSTR szValue) override;
  BOOL GetXml(CString& strXml) override;
  void Release() override;

  // While on, the children handed out belong to this set: their Release does nothing and they
  // live until this set is released, so a reader may take many children without releasing each.
  void SetKeepChildMode(bool bKeep) { m_bKeepChildren = bKeep; }
  bool IsForWriting() const { return m_bWriting; }
  const MSXML2::IXMLDOMElement& GetElement() const { return m_element; }

 private:
  CXmlAttrSet(const MSXML2::IXMLDOMElement& element, bool bForWriting);
  ~CXmlAttrSet() override;
  IAttrSet* HandOut(const MSXML2::IXMLDOMElement& element);

  MSXML2::IXMLDOMElement m_element;
  bool m_bWriting;
  bool m_bKeepChildren = false;
  bool m_bKept = false;  // owned by the parent that handed it out in keep mode
  std::vector<CXmlAttrSet*> m_kept;
};
