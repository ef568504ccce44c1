#include "miratholm/layout/settings/vur/VURModeData.h"

#include "miratholm/layout/settings/ModeDataAttrs.h"

IMPLEMENT_DYNCREATE(VURModeData, CModeData)

namespace {
void Codes(CStringArray& to, std::initializer_list<int> codes) {
  to.RemoveAll();
  for (int c : codes) {
    CString s;
    s.Format("%d", c);
    to.Add(s);
  }
}
void DefaultFields(CStringArray& v) { Codes(v, {2, 3, 4, 5, 6, 7, 8, 9, 11}); }
void DefaultAlertFields(CStringArray& v) { Codes(v, {2, 3, 4, 6, -1, -8, -3}); }
}  // namespace

VURModeData::VURModeData() : CModeData(5) { SetDefaults(); }

void VURModeData::SetDefaults() {
  m_nShowTitle = 1;
  m_nLockSymbol = 0;
  m_nColumn = 1;
  m_nUIType = 1;
  m_nType = 1;
  m_nMarqueeData = 3;
  m_nSortField = 0;
  m_nNameField = 0;
  m_nShowHeader = 1;
  m_nShowUpDownSymbol = 1;
  m_nShowSymbolIDField = 1;
  m_nShowSymbolnNameField = 1;
  m_nFilterProd = 0;
  m_listID = CListID();
  DefaultFields(m_arSelectField);
  DefaultFields(m_arCheckField);
  DefaultAlertFields(m_arAlertSelectField);
  DefaultAlertFields(m_arAlertCheckField);
}

void VURModeData::CopyFrom(const VURModeData& o) {
  if (&o == this) return;
  m_nShowTitle = o.m_nShowTitle;
  m_nLockSymbol = o.m_nLockSymbol;
  m_nColumn = o.m_nColumn;
  m_nUIType = o.m_nUIType;
  m_nType = o.m_nType;
  m_nMarqueeData = o.m_nMarqueeData;
  m_nSortField = o.m_nSortField;
  m_nNameField = o.m_nNameField;
  m_nShowHeader = o.m_nShowHeader;
  m_nShowUpDownSymbol = o.m_nShowUpDownSymbol;
  m_nShowSymbolIDField = o.m_nShowSymbolIDField;
  m_nShowSymbolnNameField = o.m_nShowSymbolnNameField;
  m_nFilterProd = o.m_nFilterProd;
  m_listID.SetData(o.m_listID.GetType(), o.m_listID.GetID(), FALSE);
  m_font = o.m_font;
  CopyModeList(m_arSelectField, o.m_arSelectField);
  CopyModeList(m_arCheckField, o.m_arCheckField);
  CopyModeList(m_arAlertSelectField, o.m_arAlertSelectField);
  CopyModeList(m_arAlertCheckField, o.m_arAlertCheckField);
}

void VURModeData::CopyFrom(const CModeData* other) {
  const auto* o = dynamic_cast<const VURModeData*>(other);
  if (!o || o == this) return;
  CopyBaseFrom(other);
  CopyFrom(*o);
}

void VURModeData::ResetToDefaults() {
  SetDefaults();
  CModeData::ResetToDefaults();
}

void VURModeData::SetListID(CListID* id) {
  if (id) m_listID.SetData(id->GetType(), id->GetID(), FALSE);
}

void VURModeData::SetSelectField(const CStringArray& v) { CopyModeList(m_arSelectField, v); }
void VURModeData::SetCheckField(const CStringArray& v) { CopyModeList(m_arCheckField, v); }
void VURModeData::SetAlertSelectField(const CStringArray& v) { CopyModeList(m_arAlertSelectField, v); }
void VURModeData::SetAlertCheckField(const CStringArray& v) { CopyModeList(m_arAlertCheckField, v); }

BOOL VURModeData::Save(IAttrSet* set, int) {
  if (!set) return FALSE;
  CAttrSetHelper h(set);
  SaveModeFontAttrs(h, *this);
  h.SetAttr("ShowTitle", m_nShowTitle);
  h.SetAttr("LockSymbol", m_nLockSymbol);
  h.SetAttr("Column", m_nColumn);
  h.SetAttr("UIType", m_nUIType);
  h.SetAttr("Type", m_nType);
  h.SetAttr("MarqueeData", m_nMarqueeData);
  h.SetAttr("SortField", m_nSortField);
  h.SetAttr("NameField", m_nNameField);
  h.SetAttr("ShowHeader", m_nShowHeader);
  h.SetAttr("ShowUpDownSymbol", m_nShowUpDownSymbol);
  h.SetAttr("ShowSymbolIDField", m_nShowSymbolIDField);
  h.SetAttr("ShowSymbolnNameField", m_nShowSymbolnNameField);
  h.SetAttr("FilterProd", m_nFilterProd);
  h.SetAttr("ListID", m_listID.ToString());
  h.SetAttr("SelectField", m_arSelectField);
  h.SetAttr("CheckField", m_arCheckField);
  h.SetAttr("AlertSelectField", m_arAlertSelectField);
  h.SetAttr("AlertCheckField", m_arAlertCheckField);
  return TRUE;
}

// Every key is optional: a missing or unreadable value keeps its default.
BOOL VURModeData::Load(IAttrSet* set, int) {
  if (!set) return FALSE;
  CAttrSetHelper h(set);
  LoadModeFontAttrs(h, *this);
  h.GetOptionalAttr("ShowTitle", m_nShowTitle, 1);
  h.GetOptionalAttr("LockSymbol", m_nLockSymbol, 0);
  h.GetOptionalAttr("Column", m_nColumn, 1);
  h.GetOptionalAttr("UIType", m_nUIType, 1);
  h.GetOptionalAttr("Type", m_nType, 1);
  h.GetOptionalAttr("MarqueeData", m_nMarqueeData, 3);
  h.GetOptionalAttr("SortField", m_nSortField, 0);
  h.GetOptionalAttr("NameField", m_nNameField, 0);
  h.GetOptionalAttr("ShowHeader", m_nShowHeader, 1);
  h.GetOptionalAttr("ShowUpDownSymbol", m_nShowUpDownSymbol, 1);
  h.GetOptionalAttr("ShowSymbolIDField", m_nShowSymbolIDField, 1);
  h.GetOptionalAttr("ShowSymbolnNameField", m_nShowSymbolnNameField, 1);
  h.GetOptionalAttr("FilterProd", m_nFilterProd, 0);
  CString value;
  h.GetOptionalAttr("ListID", value, "");
  m_listID = CListID();
  if (!value.IsEmpty()) m_listID.FromString(value);
  CStringArray def;
  DefaultFields(def);
  h.GetOptionalAttr("SelectField", m_arSelectField, def);
  h.GetOptionalAttr("CheckField", m_arCheckField, def);
  DefaultAlertFields(def);
  h.GetOptionalAttr("AlertSelectField", m_arAlertSelectField, def);
  h.GetOptionalAttr("AlertCheckField", m_arAlertCheckField, def);
  return TRUE;
}
