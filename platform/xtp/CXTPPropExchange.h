// Property exchange: one DoPropExchange routine both saves and loads an object's settings,
// property by property (PX_ functions), in nested sections. CXTPPropExchangeXMLNode keeps them
// in an XML document: a section is an element; a property is an attribute in compact mode, else
// a child element holding the value as text. A loading exchange reads what is there and gives
// the default for what is missing; a storing one writes.
//
// A document loaded and written again without changes comes out byte for byte as it went in
// (declaration, white space and order kept), as long as it is one this exchange wrote.
// Text is code-page bytes, passed through unchanged.
#pragma once

#include <memory>

#include "platform/mfc/COleDateTime.h"
#include "platform/mfc/afxwin.h"

class CXTPPropExchangeEnumerator;

class CXTPPropExchange : public CCmdTarget {
 public:
  CXTPPropExchange() = default;
  ~CXTPPropExchange() override = default;

  BOOL IsLoading() const { return m_bLoading; }
  BOOL IsStoring() const { return !m_bLoading; }
  virtual void SetLoading(BOOL bLoading) { m_bLoading = bLoading; }
  virtual void SetCompactMode(BOOL bCompactMode) { m_bCompactMode = bCompactMode; }
  BOOL IsCompactMode() const { return m_bCompactMode; }
  // Whether the exchange can run (a document is there to read or write).
  virtual BOOL OnBeforeExchange() { return TRUE; }

  // The named child section, made when storing (the caller deletes it); NULL when loading and
  // there is none.
  virtual CXTPPropExchange* GetSection(LPCTSTR lpszSection) = 0;
  // The sections of one name in order (loading), or new ones (storing).
  virtual CXTPPropExchangeEnumerator* GetEnumerator(LPCTSTR lpszSection) = 0;
  // Removes the section's properties and subsections (storing).
  virtual void EmptySection() = 0;
  // A property as text: read into rValue (FALSE and the default when missing) or written.
  virtual BOOL ExchangeText(LPCTSTR pszPropName, CString& rValue, LPCTSTR pszDefault) = 0;
  virtual BOOL IsPropertyExists(LPCTSTR pszPropName) = 0;

 protected:
  BOOL m_bLoading = TRUE;
  BOOL m_bCompactMode = FALSE;
};

class CXTPPropExchangeEnumerator {
 public:
  virtual ~CXTPPropExchangeEnumerator() = default;
  // Loading: a position at the first section (NULL when none); storing: makes nCount sections.
  virtual POSITION GetPosition(DWORD nCount = 0) = 0;
  // The section at the position (the caller deletes it); the position moves on (NULL at the end).
  virtual CXTPPropExchange* GetNext(POSITION& pos) = 0;
};

// Deletes the section it holds when it goes out of scope.
class CXTPPropExchangeSection {
 public:
  explicit CXTPPropExchangeSection(CXTPPropExchange* p) : m_p(p) {}
  CXTPPropExchange* operator->() const { return m_p.get(); }
  CXTPPropExchange* GetPtr() const { return m_p.get(); }
  explicit operator bool() const { return m_p != nullptr; }

 private:
  std::unique_ptr<CXTPPropExchange> m_p;
};

struct XTPPropXmlDoc;

class CXTPPropExchangeXMLNode : public CXTPPropExchange {
 public:
  // A root exchange over a new document whose root element is lpszSection.
  CXTPPropExchangeXMLNode(BOOL bLoading, void* pParentNode, LPCTSTR lpszSection);
  ~CXTPPropExchangeXMLNode() override;

  // Replaces the document by the text (FALSE, and an empty root, when it is no XML or its root
  // element is not the section's name).
  BOOL LoadFromString(LPCTSTR lpszState);
  BOOL LoadFromFile(LPCTSTR lpszFileName);
  BOOL SaveToFile(LPCTSTR lpszFileName, BOOL bFormatted = TRUE);
  // The whole document for the root exchange, this section's element for a section; formatted
  // with one tab per level.
  CString GetXML(BOOL bFormatted = FALSE);
  CString GetSectionName() const;
  // Appends a copy of the other exchange's element (its document's root, or its section) as a
  // section of this one; FALSE when either has no element.
  BOOL PutSection(CXTPPropExchangeXMLNode* pNode);

  BOOL OnBeforeExchange() override;
  CXTPPropExchange* GetSection(LPCTSTR lpszSection) override;
  CXTPPropExchangeEnumerator* GetEnumerator(LPCTSTR lpszSection) override;
  void EmptySection() override;
  BOOL ExchangeText(LPCTSTR pszPropName, CString& rValue, LPCTSTR pszDefault) override;
  BOOL IsPropertyExists(LPCTSTR pszPropName) override;

 private:
  friend class CXTPPropExchangeXMLEnumerator;
  CXTPPropExchangeXMLNode(std::shared_ptr<XTPPropXmlDoc> doc, void* node, BOOL bLoading, BOOL bCompact);
  std::shared_ptr<XTPPropXmlDoc> m_doc;
  void* m_node;  // the section's element
  BOOL m_bRoot;
};

// ---- The property functions: each loads or stores one value, by the exchange's direction ----
BOOL AFX_CDECL PX_String(CXTPPropExchange* pPX, LPCTSTR pszPropName, CString& strValue, LPCTSTR lpszDefault = nullptr);
BOOL AFX_CDECL PX_Bool(CXTPPropExchange* pPX, LPCTSTR pszPropName, BOOL& bValue, BOOL bDefault = FALSE);
BOOL AFX_CDECL PX_Int(CXTPPropExchange* pPX, LPCTSTR pszPropName, int& nValue, int nDefault = 0);
BOOL AFX_CDECL PX_Long(CXTPPropExchange* pPX, LPCTSTR pszPropName, long& nValue, long nDefault = 0);
BOOL AFX_CDECL PX_DWord(CXTPPropExchange* pPX, LPCTSTR pszPropName, DWORD& dwValue, DWORD dwDefault = 0);
BOOL AFX_CDECL PX_Double(CXTPPropExchange* pPX, LPCTSTR pszPropName, double& dValue, double dDefault = 0);
BOOL AFX_CDECL PX_Point(CXTPPropExchange* pPX, LPCTSTR pszPropName, POINT& ptValue, POINT ptDefault = POINT{0, 0});
BOOL AFX_CDECL PX_Size(CXTPPropExchange* pPX, LPCTSTR pszPropName, SIZE& szValue, SIZE szDefault = SIZE{0, 0});
BOOL AFX_CDECL PX_Rect(CXTPPropExchange* pPX, LPCTSTR pszPropName, RECT& rcValue, RECT rcDefault = RECT{0, 0, 0, 0});
// As "%Y-%m-%d %H:%M:%S".
BOOL AFX_CDECL PX_DateTime(CXTPPropExchange* pPX, LPCTSTR pszPropName, COleDateTime& dtValue);
