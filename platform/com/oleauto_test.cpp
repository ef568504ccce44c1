#include "platform/com/oleauto.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/win32/registry.h"

namespace {

TEST(Bstr, CarriesItsLengthAndANul) {
  const OLECHAR text[] = {u'a', 0, u'b'};
  BSTR b = SysAllocStringLen(text, 3);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(SysStringLen(b), 3u);  // an embedded NUL is part of the text
  EXPECT_EQ(b[1], 0);
  EXPECT_EQ(b[3], 0);
  SysFreeString(b);
  BSTR c = SysAllocString(u"abc");
  EXPECT_EQ(SysStringLen(c), 3u);
  SysFreeString(c);
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  SysFreeString(nullptr);
  EXPECT_EQ(SysAllocString(nullptr), nullptr);

  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BSTR;
  v.bstrVal = SysAllocString(u"x");
  EXPECT_EQ(VariantClear(&v), S_OK);
  EXPECT_EQ(v.vt, VT_EMPTY);
}

TEST(ClassIds, ParseAndPrint) {
  struct Case { const char* text; HRESULT hr; } cases[] = {
      {"{BE728D04-7C9B-4863-92DF-434104020000}", S_OK},
      {"{be728d04-7c9b-4863-92df-434104020000}", S_OK},
      {"BE728D04-7C9B-4863-92DF-434104020000", CO_E_CLASSSTRING},
      {"{BE728D04-7C9B-4863-92DF-43410402000G}", CO_E_CLASSSTRING},
      {"{BE728D04-7C9B-4863+92DF-434104020000}", CO_E_CLASSSTRING},
      {"", CO_E_CLASSSTRING},
  };
  for (const Case& c : cases) {
    CLSID id{};
    EXPECT_EQ(CLSIDFromStringA(c.text, &id), c.hr) << c.text;
    if (c.hr != S_OK) continue;
    EXPECT_EQ(id.Data1, 0xBE728D04u);
    EXPECT_EQ(id.Data4[7], 0x00);
    EXPECT_EQ(id.Data4[4], 0x04);
    char back[39];
    StringFromCLSIDA(id, back);
    EXPECT_STREQ(back, "{BE728D04-7C9B-4863-92DF-434104020000}");
  }
  CLSID wide{};
  EXPECT_EQ(CLSIDFromString(u"{00020400-0000-0000-C000-000000000046}", &wide), S_OK);
  EXPECT_TRUE(IsEqualGUID(wide, IID_IDispatch));
}

TEST(CoCreateInstance, OnlyARegisteredServerByItsPath) {
  CLSID id{};
  ASSERT_EQ(CLSIDFromStringA("{11111111-2222-3333-4444-555555555555}", &id), S_OK);
  void* out = reinterpret_cast<void*>(1);
  EXPECT_EQ(CoCreateInstance(id, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, &out), REGDB_E_CLASSNOTREG);
  EXPECT_EQ(out, nullptr);
  struct Case { const char* path; HRESULT hr; } cases[] = {
      {"libSecuComp.so", CO_E_DLLNOTFOUND},  // a bare name would go through the search path
      {"/nonexistent/libserver.so", CO_E_DLLNOTFOUND},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(RegisterInprocServer(id, c.path), S_OK);
    EXPECT_EQ(CoCreateInstance(id, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, &out), c.hr) << c.path;
  }
  EXPECT_EQ(CoCreateInstance(id, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, nullptr), E_POINTER);
}

}  // namespace
