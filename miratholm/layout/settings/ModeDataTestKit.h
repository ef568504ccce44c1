// Test support for the pane settings classes: a settings object written as the attributes of a
// "Mode" element, the element's text, and that text read into another object.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "clientlibs/goxUtil/CXmlAttrSet.h"
#include "clientlibs/goxUtil/CXmlDoc.h"
#include "miratholm/layout/settings/CModeData.h"
#include "platform/mfc/CPtrArray.h"
#include "platform/mfc/CStringArray.h"

// The XML text of the "Mode" element that from wrote.
inline CString SaveModeXml(CModeData& from) {
  CXmlDoc w;
  EXPECT_TRUE(w.LoadStringA("<Mode Index='0'/>"));
  CXmlAttrSet* out = CXmlAttrSet::Create(w.GetRoot(), true);
  EXPECT_TRUE(from.Save(out, 1));
  CString xml;
  out->GetXml(xml);
  out->Release();
  return xml;
}

// to reads the element text xml.
inline void LoadModeXml(const CString& xml, CModeData& to) {
  CXmlDoc r;
  ASSERT_TRUE(r.LoadStringA(xml));
  CXmlAttrSet* in = CXmlAttrSet::Create(r.GetRoot(), false);
  EXPECT_TRUE(to.Load(in, 1));
  in->Release();
}

inline void RoundTripMode(CModeData& from, CModeData& to) { LoadModeXml(SaveModeXml(from), to); }

// "a,b,c," of a list, for comparing lists in one expectation.
inline std::string ModeListText(const CUIntArray& a) {
  std::string s;
  for (INT_PTR i = 0; i < a.GetSize(); ++i) s += std::to_string(a[i]) + ",";
  return s;
}
inline std::string ModeListText(const CStringArray& a) {
  std::string s;
  for (INT_PTR i = 0; i < a.GetSize(); ++i) s += std::string(a[i].GetString()) + ",";
  return s;
}
inline std::string ModeFontText(CModeData& d) {
  return std::to_string(d.GetFontSize()) + "|" + d.GetTextFontFace().GetString() + "|" +
         d.GetDigitFontFace().GetString() + "|" + std::to_string(d.m_nUseUserFont);
}
inline void FillModeList(CStringArray& a, std::initializer_list<const char*> v) {
  a.RemoveAll();
  for (const char* s : v) a.Add(s);
}
inline void FillModeList(CUIntArray& a, std::initializer_list<UINT> v) {
  a.RemoveAll();
  for (UINT u : v) a.Add(u);
}
