#include "tsholm/net/CFormParamList.h"

#include <cstdio>

#include "tsholm/net/RequestTokens.h"
#include "tsholm/net/TSTextConvert.h"
#include "tsholm/net/TextUtils.h"

CFormParamList::CFormParamList(std::string_view contextText, const std::vector<std::string>& caList1,
                               const std::vector<std::string>& caList2, std::string_view caText)
    : buffer_(1024, 1024), context_(contextText), caList1_(caList1), caList2_(caList2), caText_(caText) {}

void CFormParamList::AddParam(std::string_view name, const char* value, bool escape) {
  if (!value) return;
  AddParam(name, std::string_view(value), escape);
}

void CFormParamList::AddParam(std::string_view name, std::string_view value, bool escape) {
  if (name.empty()) return;
  if (!first_) buffer_.AppendByte('&');
  first_ = false;
  buffer_.Append(name);
  buffer_.AppendByte('=');
  if (escape) {
    buffer_.AppendUrlEscaped(value);
  } else {
    buffer_.Append(value);
  }
}

void CFormParamList::AddIntParam(std::string_view name, int value) {
  char text[16];
  int n = std::snprintf(text, sizeof text, "%d", value);
  AddParam(name, std::string_view(text, static_cast<size_t>(n)), false);
}

void CFormParamList::AddCharParam(std::string_view name, char value) { AddParam(name, std::string_view(&value, 1), false); }

void CFormParamList::AddUBlock(std::string_view u0, const TSAccount& last, bool wantPassword) {
  AddParam("u0", u0, true);
  AddParam("u1", TSView(last.u1), true);
  AddParam("u3", TSView(last.u3), true);
  if (wantPassword) AddParam("u4", EncipherField("", TSView(last.password)), true);
  AddParam("u5", JoinTexts(caList1_, ','), true);
  if (last.u6.IsEmpty()) {
    AddParam("u6", "5", false);
  } else {
    AddParam("u6", TSView(last.u6), true);
  }
  AddParam("u7", context_.empty() ? std::string_view("0") : std::string_view(context_), true);
  AddParam("u8", JoinTexts(caList2_, ','), true);
  AddParam("u9", caText_, true);
  std::string t0, t1;
  BuildTokens(u0, &t0, &t1);
  AddParam("t0", t0, true);
  AddParam("t1", t1, true);
}

void CFormParamList::AddAccountBlock(const CPtrArray* accounts, bool wantPassword) {
  if (!accounts || accounts->GetSize() < 1) return;
  const TSAccount* account = static_cast<const TSAccount*>(accounts->GetAt(0));
  if (!account) return;
  AddUBlock(TSView(account->u0), *account, wantPassword);
}

void CFormParamList::AddAccountListBlock(const CPtrArray* accounts, bool wantPassword) {
  if (!accounts || accounts->GetSize() < 1) return;
  std::string u0;
  const TSAccount* last = nullptr;
  for (INT_PTR i = 0; i < accounts->GetSize(); ++i) {
    const TSAccount* account = static_cast<const TSAccount*>(accounts->GetAt(i));
    if (!account) continue;
    if (last) u0 += ',';
    u0 += TSView(account->u0);
    last = account;
  }
  if (last) AddUBlock(u0, *last, wantPassword);
}

void CFormParamList::AddCaSignature(const TSCASign& ca) {
  if (ca.CA1.IsEmpty()) return;
  AddParam("ca0", TSView(ca.CA0), true);
  AddParam("ca1", TSView(ca.CA1), true);
  AddParam("ca2", TSView(ca.CA2), true);
  AddParam("ca3", TSView(ca.CA3), true);
  AddParam("ca5", TSView(ca.CA5), true);
}

void CFormParamList::AddRowValues(const CStringArray& row) {
  char name[16];
  for (INT_PTR i = 0; i < row.GetSize(); ++i) {
    std::snprintf(name, sizeof name, "p%d", static_cast<int>(i));
    AddParam(name, TSView(row.GetAt(i)), true);
  }
}

void CFormParamList::AddJoinedParam(std::string_view name, const CStringArray& row) {
  std::string joined;
  for (INT_PTR i = 0; i < row.GetSize(); ++i) {
    if (i) joined += '|';
    joined += TSView(row.GetAt(i));
  }
  AddParam(name, joined, true);
}
