/*
 * Keeps one set of pane defaults in memory and moves it to and from an XML file. Load builds a
 * complete replacement and swaps it in only once it has been read, while Save writes out the
 * current set. The installed pane pointer refers to the set itself, so Load has to renew it after
 * a swap; the sheets hold this object and need no renewal.
 */
#include "miratholm/app/AppDefaults.h"

#include <string_view>

#include "clientlibs/VornProxy/VornProxy.h"
#include "clientlibs/goxCommon/goxCommon.h"
#include "clientlibs/goxUtil/CXmlAttrSet.h"
#include "miratholm/docview/CgoxDoc.h"
#include "platform/mfc/CException.h"
#include "platform/win32/atomicfile.h"
#include "platform/xml/msxml.h"

namespace {
constexpr int kVersion = 100;
constexpr int kErrWriteDefaults = 35061;
}  // namespace

CAppDefaults::~CAppDefaults() {
  Uninstall();
  delete m_set;
}

void CAppDefaults::FillMissing(CPaneModeSet& set) {
  // Modes start at 1, so index 0 is not filled. With modes 1 and 3 present, 2 and everything from
  // 4 up are added.
  for (int mode = 1; mode < kPaneModeCount; ++mode)
    if (!set.GetModeData(mode)) set.AddNewModeData(mode);
}

BOOL CAppDefaults::Load() {
  // Fresh objects take the plain defaults of their class, not the set being replaced.
  const bool installed = GetDefaultPaneModeSet() == m_set;
  SetDefaultPaneModeSet(nullptr);
  BOOL result = TRUE;
  CPaneModeSet* read = nullptr;
  try {
    MSXML2::IXMLDOMDocument doc;
    doc.CreateInstance(MSXML2::CLSID_DOMDocument);
    // An empty path, a failed load and a document without a root element all end in plain
    // defaults.
    if (m_file.empty() || !doc.load(m_file.c_str()) || !doc.GetdocumentElement()) {
      read = new CPaneModeSet;
      read->ResetAll();
    } else if (CXmlAttrSet* attrs = CXmlAttrSet::Create(doc.GetdocumentElement(), false)) {
      read = new CPaneModeSet;
      const BOOL ok = read->LoadAll(attrs, kVersion);
      attrs->Release();
      // With read null the swap below is skipped, so the old set and pointers into it stay valid.
      if (!ok) {
        delete read;
        read = nullptr;
      }
    }
    if (read) {
      FillMissing(*read);
      delete m_set;
      m_set = read;
    }
  } catch (CException* e) {
    e->Delete();
    result = FALSE;
  } catch (const std::exception&) {
    result = FALSE;
  }
  // Reached after an exception too, which puts the old set back in place.
  if (installed) SetDefaultPaneModeSet(m_set);
  return result;
}

BOOL CAppDefaults::Save() {
  CString xml;
  BOOL ok = FALSE;
  try {
    MSXML2::IXMLDOMDocument doc;
    doc.CreateInstance(MSXML2::CLSID_DOMDocument);
    if (doc.loadXML("<Page/>")) {
      if (CXmlAttrSet* attrs = CXmlAttrSet::Create(doc.GetdocumentElement(), true)) {
        ok = m_set->SaveAll(attrs, kVersion) && attrs->GetXml(xml);
        attrs->Release();
      }
    }
  } catch (CException* e) {
    e->Delete();
    ok = FALSE;
  }
  if (ok) {
    const CString bytes = BuildContainerText(xml);
    // Replaced whole: a crash while saving leaves the old defaults, which still read.
    ok = !m_file.empty() && AtomicWriteFile(m_file, std::string_view(bytes, static_cast<size_t>(bytes.GetLength())), 0644) == 0;
  }
  if (!ok) {
    goxSetErrCode(kErrWriteDefaults);
    return FALSE;
  }
  VornCall("", -1, 14, "");
  return TRUE;
}

void CAppDefaults::Install() {
  SetDefaultPaneModeSet(m_set);
  CModePropertySheet::SetDefaultModeSet(this);
}

void CAppDefaults::Uninstall() {
  // Each pointer is cleared only while it is still this object's, so another instance's
  // installation survives.
  if (GetDefaultPaneModeSet() == m_set) SetDefaultPaneModeSet(nullptr);
  if (CModePropertySheet::GetDefaultModeSet() == this) CModePropertySheet::SetDefaultModeSet(nullptr);
}

CAppDefaults& GetAppDefaults() {
  static CAppDefaults defaults;
  return defaults;
}
