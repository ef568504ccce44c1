// Builds the answer reader's field maps of the pages: attributes to numbered result fields or to
// extra values, every entry optional (the server may leave any attribute out), ended by the
// reader's empty entry.
#pragma once

#include <initializer_list>
#include <vector>

#include "tsholm/xml/CAnswerReader.h"

class TSFieldMap {
 public:
  // name -> F index
  TSFieldMap& Field(const char* name, int field);
  // names -> F first, F first + 1, ...
  TSFieldMap& Fields(int first, std::initializer_list<const char*> names);
  // name -> extra index
  TSFieldMap& Extra(const char* name, int extra);
  // names -> extra first, extra first + 1, ...
  TSFieldMap& Extras(int first, std::initializer_list<const char*> names);
  // The entries followed by the terminator; keep the vector (a function's static) and hand out
  // its data().
  std::vector<TSFieldMapEntry> Build() const;

 private:
  void Add(const char* name, int field, int extra);
  std::vector<TSFieldMapEntry> entries_;
};
