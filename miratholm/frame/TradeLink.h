// Trade links: the texts trade windows, report panes and the frame manager send to a main frame
// to show a trade group's view, "kind:service:..." with ':' between the fields. Every field
// keeps its place, empty ones included, so a field after an empty one never takes its meaning.
//   M:<service>:<group command>,<tab>
//   F|f|Q|q:<service>:<order kind>:<sub kind>:<account>:<flags>   (Q/q: a query)
#pragma once
#include <vector>

#include "platform/mfc/CString.h"

// The fields of a text at every separator, empty ones kept.
std::vector<CString> SplitKeepEmpty(const CString& strText, char chSeparator);

enum TradeViewKind { kTradeQueryView = 0, kTradeMatchView = 1, kTradeOrderView = 2, kTradePreOrderView = 3 };

struct CTradeLinkTarget {
  BOOL valid = FALSE;       // a kind and at least three fields
  CString service;          // empty: the active service stays
  int group = -1;           // the trade group to show
  int fallbackGroup = -1;   // tried when the group cannot be shown; -1 none
  int tab = -1;             // M links: the tab; otherwise the view kind decides it
  int viewKind = kTradeOrderView;
  BOOL query = FALSE;
  CString account;
  int subKind = 0;          // F links of group 1: the trade bar's order type
};

CTradeLinkTarget ParseTradeLink(const CString& strLink);
