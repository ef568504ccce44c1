// The key material the brokerage shares with the trade-service library: the 14-character request
// salt, the field key and the 32 pass-phrase lines, read from the shared settings file
// (TSKeys.ini, section [Keys]: Salt, FieldKey, Line0..Line31). Nothing is built in.
#pragma once

#include <string>

namespace sim {

struct BrokerageKeys {
  std::string salt;
  std::string fieldKey;
  std::string lines[32];

  // Reads the file; false (and error set) when it cannot be read or a key is missing.
  bool Load(const std::string& path, std::string* error);
  // The file to read: the given path, else $GOX_TSKEYS, else <GOX_SOURCE_DIR>/resources/tsholm/
  // TSKeys.ini, else resources/tsholm/TSKeys.ini below the working folder or its parents.
  static std::string Locate(const std::string& given);
};

}  // namespace sim
