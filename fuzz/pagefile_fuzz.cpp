// Page files as the page model reads them: the input is the file's XML. It is read as a user's
// file (check sum tested, then as if the test were switched off) and as a system page, and a
// document that loaded is written back and read again.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "clientlibs/goxUtil/CXmlAttrSet.h"
#include "miratholm/layout/CPageData.h"
#include "platform/xml/msxml.h"

namespace {

struct Release {
  void operator()(IAttrSet* set) const {
    if (set) set->Release();
  }
};
using SetPtr = std::unique_ptr<IAttrSet, Release>;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string xml(reinterpret_cast<const char*>(data), size);
  MSXML2::IXMLDOMDocument doc;
  doc.CreateInstance(MSXML2::CLSID_DOMDocument60);
  if (!doc.loadXML(xml.c_str())) return 0;
  SetPtr root(CXmlAttrSet::Create(doc.GetdocumentElement(), false));
  if (!root) return 0;
  for (int pass = 0; pass < 3; ++pass) {
    CPageDocData::SetCheckSanity(pass != 1);
    CPageDocData page;
    if (pass == 0) page.VerifyCheckSum(root.get(), FALSE);
    if (!page.Load(root.get(), pass == 2)) continue;
    page.GetTabCount();
    page.IsBlank();
    MSXML2::IXMLDOMDocument out;
    out.CreateInstance(MSXML2::CLSID_DOMDocument60);
    out.putref_documentElement(out.createElement("Page"));
    SetPtr written(CXmlAttrSet::Create(out.GetdocumentElement(), true));
    if (!written || !page.Save(written.get())) continue;
    CString text;
    written->GetXml(text);
    CPageDocData copy(page);
    CPageDocData reread;
    reread.Load(written.get(), TRUE);
  }
  CPageDocData::SetCheckSanity(TRUE);
  return 0;
}
