// The short snapshot of one or several accounts: the snapshot page with its shorter answer.
#pragma once

#include "tsholm/pages/CXMLParser_QueryTrade2.h"

class CXMLParser_QueryTrade2Ex : public CXMLParser_QueryTrade2 {
 public:
  CXMLParser_QueryTrade2Ex() : CXMLParser_QueryTrade2(true) {}
  BOOL AcceptsAccountList() const override { return TRUE; }
  const char* GetHandlerName() const override { return "CXMLParser_QueryTrade2Ex"; }
};
