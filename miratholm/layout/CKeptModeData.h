// CKeptModeData: the settings object of a pane mode whose settings class is not part of this
// build. It keeps the mode's element exactly as read (its attributes in order and its child
// elements) and writes it back unchanged, so that a page opened and saved here loses nothing of
// the panes it cannot show.
#pragma once
#include <memory>

#include "miratholm/layout/settings/CModeData.h"
#include "platform/xml/msxml.h"

class CKeptModeData : public CModeData {
 public:
  explicit CKeptModeData(int paneMode);
  CKeptModeData(const CKeptModeData& other);
  ~CKeptModeData() override = default;

  void CopyFrom(const CModeData* other) override;
  // The kept element has no font of its own to repair or reset.
  void Validate() override {}
  void ResetToDefaults() override {}
  void ResetSharedSettings() override {}
  // Writes every kept attribute but "Init" (the settings set writes that first) and every kept
  // child element; a set that refuses an attribute or a child fails the write.
  BOOL Save(IAttrSet* set, int version) override;
  // Takes a copy of the whole element; FALSE when the set gives no XML text.
  BOOL Load(IAttrSet* set, int version) override;

  // The element as read, with its attributes in their order; empty before any Load.
  CString GetKeptXml() const;

 private:
  MSXML2::IXMLDOMDocument m_doc;  // holds the copy of the element, null before any Load
};
