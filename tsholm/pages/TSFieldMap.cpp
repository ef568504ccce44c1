/*
 * Collects entries through chained calls that all end in Add, then Build copies them out with a
 * terminator.
 */
#include "tsholm/pages/TSFieldMap.h"

#include <cstring>

void TSFieldMap::Add(const char* name, int field, int extra) {
  TSFieldMapEntry e{};
  // The entry starts zeroed and the last byte is never written, so a longer name is cut but still
  // terminated.
  std::strncpy(e.name, name, sizeof e.name - 1);
  e.optional = 1;
  e.fieldIndex = field;
  e.extraIndex = extra;
  entries_.push_back(e);
}

TSFieldMap& TSFieldMap::Field(const char* name, int field) {
  Add(name, field, -1);
  return *this;
}

TSFieldMap& TSFieldMap::Fields(int first, std::initializer_list<const char*> names) {
  for (const char* n : names) Add(n, first++, -1);
  return *this;
}

TSFieldMap& TSFieldMap::Extra(const char* name, int extra) {
  Add(name, -1, extra);
  return *this;
}

TSFieldMap& TSFieldMap::Extras(int first, std::initializer_list<const char*> names) {
  for (const char* n : names) Add(n, -1, first++);
  return *this;
}

// Works on a copy, so the terminator never enters entries_ and the map can be extended and built
// again.
std::vector<TSFieldMapEntry> TSFieldMap::Build() const {
  std::vector<TSFieldMapEntry> out = entries_;
  out.push_back(TSFieldMapEntry{});
  out.back().fieldIndex = -1;
  out.back().extraIndex = -1;
  return out;
}
