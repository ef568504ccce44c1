/*
 * Loads, keeps and saves one XML document. LoadStringA and LoadFile fill a new document and pass
 * it to Take, which either records the reason for a failure or puts it in place of m_doc. LoadRes
 * turns an id into a path and loads that through a second CXmlDoc.
 */
#include "clientlibs/goxUtil/CXmlDoc.h"

#include <string>

#include "platform/win32/resstrings.h"

CXmlDoc::CXmlDoc() { m_doc.CreateInstance(MSXML2::CLSID_DOMDocument30); }

BOOL CXmlDoc::Take(MSXML2::IXMLDOMDocument& doc, bool ok, LPCSTR szWhat) {
  if (!ok) {
    // The position and reason come from the new document; m_doc still holds the previous content.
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

BOOL CXmlDoc::LoadRes(UINT nResourceID) {
  std::string folder = GetResourceFolder();
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  // With the folder "/app/strings/" the slash at the end is already gone, so the parent is "/app"
  // and id 900 gives "/app/xml/900.xml". A bare "strings" gives "./xml/900.xml".
  const size_t slash = folder.rfind('/');
  const std::string root = slash == std::string::npos ? std::string(".") : folder.substr(0, slash);
  const std::string path = root + "/xml/" + std::to_string(nResourceID) + ".xml";
  // A separate object keeps the inner error text apart from m_strError, which is formatted from
  // it.
  CXmlDoc probe;
  if (!probe.LoadFile(path.c_str())) {
    m_strError.Format("XML resource %u: %s", nResourceID, probe.GetLastError().GetString());
    return FALSE;
  }
  m_doc = probe.m_doc;
  m_strError.Empty();
  return TRUE;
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
