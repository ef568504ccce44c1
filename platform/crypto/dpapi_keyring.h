// Where data protection (dpapi.h) keeps its per-user key when a keyring answers: by default the
// desktop's Secret Service. Tests put a keyring of their own in its place, so that they never
// touch the user's real one.
#pragma once

#include <string>

class DpapiKeyring {
 public:
  virtual ~DpapiKeyring() = default;
  // The secret stored for a configuration folder (*found false: none). False when no keyring
  // answers.
  virtual bool Lookup(const std::string& folder, std::string* secret, bool* found) = 0;
  // Stores (or replaces) the folder's secret; false when the keyring does not take it.
  virtual bool Store(const std::string& folder, const std::string& secret) = 0;
};

// The keyring data protection uses from now on (nullptr: none, the key file alone), and
// forgets the keys it has found so far. Not owned.
void DpapiUseKeyring(DpapiKeyring* keyring);
