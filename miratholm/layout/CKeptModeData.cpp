/*
 * Keeps a pane mode's XML element as a private DOM document and replays it into a settings set on
 * saving. Load parses the set's XML text, Save walks the tree through WriteElement, and copying
 * goes through XML text so that no two objects share a document.
 */
#include "miratholm/layout/CKeptModeData.h"

#include <cstring>

namespace {

// Copies the attributes and child elements of source into set. Children carrying an "Index"
// attribute are found by it, so that several children of one name stay distinct.
BOOL WriteElement(IAttrSet* set, const MSXML2::IXMLDOMNode& source, bool skipInit) {
  MSXML2::IXMLDOMNamedNodeMap attrs = source.Getattributes();
  for (long i = 0; attrs && i < attrs.Getlength(); ++i) {
    const MSXML2::IXMLDOMNode attr = attrs.Getitem(i);
    const std::string name = attr.GetnodeName();
    // Only the root call skips "Init"; the recursive calls pass false, so a child's own "Init" is
    // written.
    if (skipInit && name == "Init") continue;
    if (!set->SetAttrText(name.c_str(), attr.GetnodeValue().c_str())) return FALSE;
  }
  for (MSXML2::IXMLDOMNode child = source.GetfirstChild(); child; child = child.GetnextSibling()) {
    // Text and comment nodes have no counterpart in the set and are passed over.
    if (child.GetnodeType() != MSXML2::NODE_ELEMENT) continue;
    const MSXML2::IXMLDOMElement element(child);
    const std::string name = element.GetnodeName();
    const std::optional<std::string> index = element.getAttribute("Index");
    IAttrSet* childSet = index ? set->GetKeyedChild(name.c_str(), "Index", index->c_str())
                               : set->GetChild(name.c_str());
    if (childSet == nullptr) return FALSE;
    const BOOL ok = WriteElement(childSet, child, false);
    // The child set is released before the result is tested, so a failed write does not leak it.
    childSet->Release();
    if (!ok) return FALSE;
  }
  return TRUE;
}

}  // namespace

CKeptModeData::CKeptModeData(int paneMode) : CModeData(paneMode) {}

CKeptModeData::CKeptModeData(const CKeptModeData& other) : CModeData(other) {
  if (other.m_doc) {
    // Assigning the pointer would make both objects refer to one document; parsing the text again
    // builds a separate one.
    m_doc.CreateInstance(MSXML2::CLSID_DOMDocument60);
    m_doc.loadXML(other.m_doc.Getxml().c_str());
  }
}

void CKeptModeData::CopyFrom(const CModeData* other) {
  CopyBaseFrom(other);
  const auto* kept = dynamic_cast<const CKeptModeData*>(other);
  // Copying from itself must stop here, because the next step drops the document that would be the
  // source.
  if (kept == nullptr || kept == this) return;
  m_doc = MSXML2::IXMLDOMDocument();
  if (kept->m_doc) {
    m_doc.CreateInstance(MSXML2::CLSID_DOMDocument60);
    m_doc.loadXML(kept->m_doc.Getxml().c_str());
  }
}

BOOL CKeptModeData::Load(IAttrSet* set, int /*version*/) {
  CString xml;
  if (set == nullptr || !set->GetXml(xml) || xml.IsEmpty()) return FALSE;
  MSXML2::IXMLDOMDocument doc;
  if (FAILED(doc.CreateInstance(MSXML2::CLSID_DOMDocument60))) return FALSE;
  doc.PutpreserveWhiteSpace(true);
  if (!doc.loadXML(xml.GetString())) return FALSE;
  // Stored only after parsing succeeded, so a failed Load leaves the earlier element in place.
  m_doc = doc;
  return TRUE;
}

BOOL CKeptModeData::Save(IAttrSet* set, int /*version*/) {
  if (set == nullptr) return FALSE;
  // With nothing loaded there is nothing to write, which counts as success.
  if (!m_doc) return TRUE;
  const MSXML2::IXMLDOMElement root = m_doc.GetdocumentElement();
  if (!root) return TRUE;
  // The element's own key is the caller's; it stands among the kept attributes too.
  return WriteElement(set, root, true);
}

CString CKeptModeData::GetKeptXml() const {
  if (!m_doc) return CString();
  const MSXML2::IXMLDOMElement root = m_doc.GetdocumentElement();
  return root ? CString(root.Getxml().c_str()) : CString();
}
