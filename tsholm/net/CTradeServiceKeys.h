// The key material that the request encoding shares with the brokerage's service: the 32
// pass-phrase lines of the body keys, the 14-character request salt and the field key of the
// password field. None of it is built in: it is read from the settings file TSKeys.ini
// ([Keys] Salt, FieldKey, Line0..Line31), and a file that lacks any of it is refused whole.
#pragma once

#include <string>

#include "platform/win32/wintypes.h"

class CTradeServiceKeys {
 public:
  static constexpr int kLineCount = 32;
  static constexpr size_t kSaltLength = 14;

  // Reads and checks the file at a POSIX path. FALSE leaves the object empty (not loaded).
  BOOL Load(const std::string& path);
  // Takes the values directly (tests). FALSE when they are not well-formed.
  BOOL Set(const std::string& salt, const std::string& fieldKey, const std::string (&lines)[kLineCount]);
  void Clear();

  bool IsLoaded() const { return loaded_; }
  const std::string& GetSalt() const { return salt_; }
  const std::string& GetFieldKey() const { return fieldKey_; }
  // Line n mod 32.
  const std::string& GetLine(int n) const { return lines_[((n % kLineCount) + kLineCount) % kLineCount]; }

  // Where the file is looked for: `configured` when not empty (the Init document's KeyFile),
  // else the path in $GOX_TSKEYS when set, else TSKeys.ini in the data root.
  static std::string ResolvePath(const std::string& configured);

 private:
  bool loaded_ = false;
  std::string salt_;
  std::string fieldKey_;
  std::string lines_[kLineCount];
};
