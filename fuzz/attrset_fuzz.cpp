// Attribute sets over an XML element, as settings are read from them: every attribute of the
// root and of its children is read in each of the helper's forms (number, flag, real, text,
// rectangle, size, number list, text list), and the keyed look-up of children is tried.
// Input: the XML text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "clientlibs/goxUtil/CAttrSetHelper.h"
#include "clientlibs/goxUtil/CXmlAttrSet.h"
#include "platform/xml/msxml.h"

namespace {

void ReadEvery(IAttrSet* set, const MSXML2::IXMLDOMNode& node) {
  CAttrSetHelper helper(set);
  MSXML2::IXMLDOMNamedNodeMap attrs = node.Getattributes();
  for (long i = 0; attrs && i < attrs.Getlength() && i < 32; ++i) {
    const std::string name = attrs.Getitem(i).GetnodeName();
    const char* n = name.c_str();
    int number = 0;
    helper.GetOptionalAttr(n, number, -1);
    set->GetAttrInt(n, number);
    bool flag = false;
    helper.GetOptionalAttr(n, flag, true);
    double real = 0;
    helper.GetOptionalAttr(n, real, 0.5);
    CString text;
    helper.GetOptionalAttr(n, text, "");
    CRect rect;
    helper.GetOptionalAttr(n, rect, CRect(1, 2, 3, 4));
    CSize size;
    helper.GetOptionalAttr(n, size, CSize(5, 6));
    CUIntArray numbers;
    helper.GetOptionalAttr(n, numbers);
    CStringArray texts, none;
    helper.GetOptionalAttr(n, texts, none);
    try {
      helper.GetAttr(n, number);
    } catch (CAttrSetException* e) {
      e->Delete();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string xml(reinterpret_cast<const char*>(data), size);
  MSXML2::IXMLDOMDocument doc;
  doc.CreateInstance(MSXML2::CLSID_DOMDocument60);
  if (!doc.loadXML(xml.c_str())) return 0;
  MSXML2::IXMLDOMElement root = doc.GetdocumentElement();
  CXmlAttrSet* set = CXmlAttrSet::Create(root, false);
  if (!set) return 0;
  set->SetKeepChildMode(true);
  ReadEvery(set, root);
  MSXML2::IXMLDOMNodeList children = root.GetchildNodes();
  for (long i = 0; children && i < children.Getlength() && i < 16; ++i) {
    MSXML2::IXMLDOMNode child = children.Getitem(i);
    const std::string name = child.GetnodeName();
    if (IAttrSet* sub = set->GetChild(name.c_str())) ReadEvery(sub, child);
    set->GetKeyedChild(name.c_str(), "Index", "0");
  }
  CString text;
  set->GetXml(text);
  set->Release();
  return 0;
}
