// The form body of one request: the account block with its request tokens, the certificate
// signature and the row parameters, joined by "&".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/mfc/CMapStringToPtr.h"
#include "platform/mfc/CPtrArray.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/CStringArray.h"
#include "clientlibs/TSBoundary/TSRequest.h"
#include "tsholm/net/CTextBuffer.h"

class CFormParamList {
 public:
  CFormParamList(std::string_view contextText, const std::vector<std::string>& caList1,
                 const std::vector<std::string>& caList2, std::string_view caText);

  // Nothing for an empty name or a missing value; "name=" for an empty value.
  void AddParam(std::string_view name, const char* value, bool escape);
  void AddParam(std::string_view name, std::string_view value, bool escape);
  void AddIntParam(std::string_view name, int value);
  void AddCharParam(std::string_view name, char value);
  // accounts: TSAccount*. One account: its own u-values. Several: u0 of all joined with ",",
  // the other values from the last one.
  void AddAccountBlock(const CPtrArray* accounts, bool wantPassword);
  void AddAccountListBlock(const CPtrArray* accounts, bool wantPassword);
  // ca0, ca1, ca2, ca3, ca5, escaped; nothing when CA1 is empty.
  void AddCaSignature(const TSCASign& ca);
  // "p0", "p1", ... = the row's values, escaped.
  void AddRowValues(const CStringArray& row);
  // The row's values joined with "|" as one escaped value.
  void AddJoinedParam(std::string_view name, const CStringArray& row);
  const char* GetText() { return buffer_.GetText(); }

 private:
  void AddUBlock(std::string_view u0, const TSAccount& last, bool wantPassword);

  CTextBuffer buffer_;
  bool first_ = true;
  std::string context_;
  std::vector<std::string> caList1_, caList2_;
  std::string caText_;
};
