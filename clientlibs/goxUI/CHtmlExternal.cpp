#include "clientlibs/goxUI/CHtmlExternal.h"

#include <cstdlib>
#include <functional>
#include <map>

namespace {

using Args = std::vector<CString>;
using Op = std::function<CString(CHtmlExternal&, const Args&)>;

const CString& Arg(const Args& a, size_t i) {
  static const CString empty;
  return i < a.size() ? a[i] : empty;
}
int Num(const Args& a, size_t i) { return atoi(Arg(a, i)); }
CString Flag(BOOL b) { return b ? "1" : "0"; }

// Operations with an out-text: the text is the result.
template <class F>
CString Out(F f) {
  CString s;
  f(s);
  return s;
}

const std::map<CString, Op>& Ops() {
  static const std::map<CString, Op> ops = {
      {"OnPageTitleChange", [](CHtmlExternal& e, const Args& a) { e.OnPageTitleChange(Arg(a, 0), Arg(a, 1)); return CString(); }},
      {"SetPageInfo", [](CHtmlExternal& e, const Args& a) { e.SetPageInfo(Arg(a, 0), Arg(a, 1), Arg(a, 2)); return CString(); }},
      {"FindSymbol", [](CHtmlExternal& e, const Args& a) { return Out([&](CString& s) { e.FindSymbol(Num(a, 0), Num(a, 1), Num(a, 2), s); }); }},
      {"OpenLink", [](CHtmlExternal& e, const Args& a) { e.OpenLink(Arg(a, 0), Arg(a, 1)); return CString(); }},
      {"PostLinkUrl", [](CHtmlExternal& e, const Args& a) { e.PostLinkUrl(Arg(a, 0)); return CString(); }},
      {"AddSymbolToGroup", [](CHtmlExternal& e, const Args& a) { e.AddSymbolToGroup(Arg(a, 0)); return CString(); }},
      {"EnterSymbolText", [](CHtmlExternal& e, const Args& a) { e.EnterSymbolText(Arg(a, 0)); return CString(); }},
      {"SetDesktopValues", [](CHtmlExternal& e, const Args& a) { e.SetDesktopValues(Arg(a, 0), Arg(a, 1), Arg(a, 2)); return CString(); }},
      {"GetDesktopValue", [](CHtmlExternal& e, const Args& a) { return Out([&](CString& s) { e.GetDesktopValue(Num(a, 0), s); }); }},
      {"SetPrevNextSymbols", [](CHtmlExternal& e, const Args& a) { e.SetPrevNextSymbols(Arg(a, 0), Arg(a, 1)); return CString(); }},
      {"GetViewSize", [](CHtmlExternal& e, const Args&) { return Out([&](CString& s) { e.GetViewSize(s); }); }},
      {"OnPageNotify", [](CHtmlExternal& e, const Args& a) { e.OnPageNotify(Num(a, 0), Num(a, 1)); return CString(); }},
      {"IsViewActive", [](CHtmlExternal& e, const Args&) { BOOL b = FALSE; e.IsViewActive(&b); return Flag(b); }},
      {"ShowSymbolMenu", [](CHtmlExternal& e, const Args& a) { e.ShowSymbolMenu(Arg(a, 0)); return CString(); }},
      {"SetNamedValue", [](CHtmlExternal& e, const Args& a) { e.SetNamedValue(Arg(a, 0), Arg(a, 1)); return CString(); }},
      {"GetNamedValue", [](CHtmlExternal& e, const Args& a) { return Out([&](CString& s) { e.GetNamedValue(Arg(a, 0), s); }); }},
      {"OnWriteLog", [](CHtmlExternal& e, const Args& a) { e.OnWriteLog(Arg(a, 0)); return CString(); }},
      {"GetHtmlData", [](CHtmlExternal& e, const Args& a) { return Out([&](CString& s) { e.GetHtmlData(Arg(a, 0), Arg(a, 1), Arg(a, 2), s); }); }},
      {"AddHtmlData", [](CHtmlExternal& e, const Args& a) { e.AddHtmlData(Arg(a, 0), Arg(a, 1), Arg(a, 2)); return CString(); }},
      {"RemoveHtmlData", [](CHtmlExternal& e, const Args& a) { e.RemoveHtmlData(Arg(a, 0), Arg(a, 1), Arg(a, 2)); return CString(); }},
      {"ClearHtmlData", [](CHtmlExternal& e, const Args& a) { e.ClearHtmlData(Arg(a, 0), Arg(a, 1), Arg(a, 2)); return CString(); }},
      {"GetLoginValue", [](CHtmlExternal& e, const Args& a) { return Out([&](CString& s) { e.GetLoginValue(Arg(a, 0), Arg(a, 1), Num(a, 2), s); }); }},
      {"SetStyleMode", [](CHtmlExternal& e, const Args& a) { CString s; s.Format("%d", e.SetStyleMode(Arg(a, 0), Arg(a, 1))); return s; }},
      {"OpenSymbolUrl", [](CHtmlExternal& e, const Args& a) { e.OpenSymbolUrl(Arg(a, 0)); return CString(); }},
      {"PostGroupLink", [](CHtmlExternal& e, const Args& a) { e.PostGroupLink(Arg(a, 0)); return CString(); }},
      {"HostHookA", [](CHtmlExternal& e, const Args& a) { e.HostHookA(Arg(a, 0), Arg(a, 1), Arg(a, 2)); return CString(); }},
      {"HostHookB", [](CHtmlExternal& e, const Args& a) { e.HostHookB(Arg(a, 0), Arg(a, 1), Arg(a, 2), Arg(a, 3)); return CString(); }},
      {"RegistryValueExists", [](CHtmlExternal& e, const Args& a) { BOOL b = FALSE; e.RegistryValueExists(Arg(a, 0), &b); return Flag(b); }},
      {"DownloadFile", [](CHtmlExternal& e, const Args& a) { BOOL b = FALSE; e.DownloadFile(Num(a, 0), Arg(a, 1), Num(a, 2), &b); return Flag(b); }},
      {"UpdateScrollBars", [](CHtmlExternal& e, const Args&) { e.UpdateScrollBars(); return CString(); }},
      {"AddQuoteList", [](CHtmlExternal& e, const Args& a) { return Flag(e.AddQuoteList(Arg(a, 0))); }},
      {"AddSymbols", [](CHtmlExternal& e, const Args& a) { return Flag(e.AddSymbols(Arg(a, 0), Arg(a, 1))); }},
      {"RemoveQuoteList", [](CHtmlExternal& e, const Args&) { e.RemoveQuoteList(); return CString(); }},
      {"RemoveSymbol", [](CHtmlExternal& e, const Args& a) { e.RemoveSymbol(Arg(a, 0)); return CString(); }},
      {"GetQuoteListData", [](CHtmlExternal& e, const Args& a) { return Out([&](CString& s) { e.GetQuoteListData(Arg(a, 0), Arg(a, 1), s); }); }},
      {"GetTickData", [](CHtmlExternal& e, const Args& a) { return Out([&](CString& s) { e.GetTickData(Arg(a, 0), Arg(a, 1), Arg(a, 2), s); }); }},
      {"OpenTypedUrl", [](CHtmlExternal& e, const Args& a) { e.OpenTypedUrl(Arg(a, 0)); return CString(); }},
      {"HostHookC", [](CHtmlExternal& e, const Args& a) { e.HostHookC(Arg(a, 0), Arg(a, 1), Arg(a, 2)); return CString(); }},
      {"HostHookD", [](CHtmlExternal& e, const Args& a) { e.HostHookD(Arg(a, 0), Arg(a, 1), Arg(a, 2), Arg(a, 3)); return CString(); }},
      {"GetSymbolLists", [](CHtmlExternal& e, const Args& a) { return Out([&](CString& s) { e.GetSymbolLists(Num(a, 0), s); }); }},
      {"RequestLinkGroup", [](CHtmlExternal& e, const Args& a) { const int g = Num(a, 0); e.RequestLinkGroup(&g); return CString(); }},
      {"UserHookA", [](CHtmlExternal& e, const Args& a) { e.UserHookA(Arg(a, 0)); return CString(); }},
      {"UserHookB", [](CHtmlExternal& e, const Args& a) { e.UserHookB(Arg(a, 0), Arg(a, 1)); return CString(); }},
      {"UserHookC", [](CHtmlExternal& e, const Args& a) { return Out([&](CString& s) { e.UserHookC(Arg(a, 0), s); }); }},
      {"RequestHtmlMenu", [](CHtmlExternal& e, const Args& a) { e.RequestHtmlMenu(Arg(a, 0), Arg(a, 1)); return CString(); }},
      {"SetMenuPaneText", [](CHtmlExternal& e, const Args& a) { e.SetMenuPaneText(Arg(a, 0)); return CString(); }},
      {"SetMenuReplacements", [](CHtmlExternal& e, const Args& a) { e.SetMenuReplacements(Arg(a, 0)); return CString(); }},
      {"SetMenuPaneText2", [](CHtmlExternal& e, const Args& a) { e.SetMenuPaneText2(Arg(a, 0)); return CString(); }},
      {"GetSymbolName", [](CHtmlExternal& e, const Args& a) { return Out([&](CString& s) { e.GetSymbolName(Arg(a, 0), s); }); }},
      {"CallNamed", [](CHtmlExternal& e, const Args& a) { CString s; e.CallNamed(Arg(a, 0), Arg(a, 1), s); return s; }},
      {"QueryHookA", [](CHtmlExternal& e, const Args& a) { return Flag(e.QueryHookA(Arg(a, 0), Arg(a, 1))); }},
      {"QueryHookB", [](CHtmlExternal& e, const Args& a) { return Flag(e.QueryHookB(Arg(a, 0), Arg(a, 1))); }},
      {"QueryHookC", [](CHtmlExternal& e, const Args& a) { return Flag(e.QueryHookC(Arg(a, 0), Arg(a, 1))); }},
      {"QueryHookD", [](CHtmlExternal& e, const Args& a) { return Flag(e.QueryHookD(Arg(a, 0), Arg(a, 1))); }},
      {"QueryHookE", [](CHtmlExternal& e, const Args& a) { return Flag(e.QueryHookE(Arg(a, 0), Arg(a, 1))); }},
      {"OpenInBrowser", [](CHtmlExternal& e, const Args& a) { e.OpenInBrowser(Arg(a, 0), Num(a, 1)); return CString(); }},
      {"ApplyFilter", [](CHtmlExternal& e, const Args& a) { e.ApplyFilter(Arg(a, 0), Arg(a, 1), Arg(a, 2)); return CString(); }},
      {"GetFilter", [](CHtmlExternal& e, const Args&) { return Out([&](CString& s) { e.GetFilter(s); }); }},
      {"KYCSubmit", [](CHtmlExternal& e, const Args&) { return Flag(e.OnKycSubmit()); }},
      {"KYCNavigate", [](CHtmlExternal& e, const Args& a) { return Flag(e.OnKycNavigate(Arg(a, 0))); }},
      {"Alert", [](CHtmlExternal& e, const Args& a) { return Flag(e.OnAlert(Arg(a, 0))); }},
      {"BringToFront", [](CHtmlExternal& e, const Args&) { return Flag(e.OnBringToFront()); }},
      {"OpenBrowser", [](CHtmlExternal& e, const Args& a) { e.OnOpenBrowser(Arg(a, 0)); return CString(); }},
      // Page-load events reach the object from the control, not from script: a page cannot
      // fake them.
  };
  return ops;
}

}  // namespace

CString DispatchHtmlExternal(CHtmlExternal& ext, const CString& name, const std::vector<CString>& args, BOOL* pKnown) {
  const auto& ops = Ops();
  auto it = ops.find(name);
  if (pKnown) *pKnown = it != ops.end();
  if (it == ops.end()) return CString();
  return it->second(ext, args);
}
