#include "clientlibs/goxUtil/CXmlDoc.h"

CXmlDoc::CXmlDoc() { m_doc.CreateInstance(MSXML2::CLSID_DOMDocument30); }

BOOL CXmlDoc::Take(MSXML2::IXMLDOMDocument& doc, bool ok, LPCSTR szWhat) {
  if (!ok) {
    MSXML2::IXMLDOMParseError err = doc.GetparseError();
    m_strError.Format("%s: %s (line %ld, column %ld)", szWhat, err.Getreason().c_str(), err.Getline(), err.Getlinepos());
    return FALSE;
  }
  if (!doc.GetdocumentElement()) {
    m_strError.Format("%s: the document has no root element", szWhat);
    return FALSE;
  }
  m_doc = doc;
  m_strError.Empty();
  return TRUE;
}

BOOL CXmlDoc::LoadStringA(LPCSTR szXml) {
  MSXML2::IXMLDOMDocument doc;
  doc.CreateInstance(MSXML2::CLSID_DOMDocument30);
  return Take(doc, szXml != nullptr && doc.loadXML(szXml), "XML text");
}

BOOL CXmlDoc::LoadFile(LPCSTR szPath) {
  MSXML2::IXMLDOMDocument doc;
  doc.CreateInstance(MSXML2::CLSID_DOMDocument30);
  CString what;
  what.Format("XML file \"%s\"", szPath ? szPath : "");
  return Take(doc, szPath != nullptr && doc.load(szPath), what);
}

BOOL CXmlDoc::SaveFile(LPCSTR szPath) {
  if (szPath == nullptr || !IsLoaded() || FAILED(m_doc.save(szPath))) {
    m_strError.Format("XML file \"%s\": cannot be written", szPath ? szPath : "");
    return FALSE;
  }
  m_strError.Empty();
  return TRUE;
}

CString CXmlDoc::GetXml() const {
  std::string xml = m_doc.Getxml();
  return CString(xml.data(), (int)xml.size());
}
