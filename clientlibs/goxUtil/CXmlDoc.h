// An XML document that keeps its last good content: a load that fails (missing file, text that
// is not well formed, no root element) leaves the document as it was and records the reason.
#pragma once
#include "platform/mfc/CString.h"
#include "platform/xml/msxml.h"

class CXmlDoc {
 public:
  CXmlDoc();

  // Code-page text.
  BOOL LoadStringA(LPCSTR szXml);
  BOOL LoadString(LPCSTR szXml) { return LoadStringA(szXml); }
  // A file in its declared encoding (program paths with backslashes are accepted).
  BOOL LoadFile(LPCSTR szPath);
  // The XML resource nResourceID of the UI resource module: xml/<id>.xml beside the string
  // tables (the parent of GetResourceFolder), read as LoadFile reads.
  BOOL LoadRes(UINT nResourceID);
  // Writes the document atomically (a temporary file renamed over the old one); FALSE, with the
  // old file untouched, when it cannot be written.
  BOOL SaveFile(LPCSTR szPath);

  // Why the last load or save failed ("" after a success).
  const CString& GetLastError() const { return m_strError; }
  BOOL IsLoaded() const { return (bool)m_doc.GetdocumentElement(); }
  MSXML2::IXMLDOMDocument& GetDocument() { return m_doc; }
  MSXML2::IXMLDOMElement GetRoot() const { return m_doc.GetdocumentElement(); }
  CString GetXml() const;

 private:
  BOOL Take(MSXML2::IXMLDOMDocument& doc, bool ok, LPCSTR szWhat);
  MSXML2::IXMLDOMDocument m_doc;
  CString m_strError;
};
