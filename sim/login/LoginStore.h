// The login server's user store, in SQLite: users with salted password hashes (PBKDF2-SHA256;
// the password itself is never stored), their login items, extra values, user information,
// rights records and user configuration, and the server groups with their quote-host texts.
// Every value is bound, never written into SQL.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace sim {

class LoginStoreStatement;

// One rights record of a user (kinds 0 exchange, 1 news, 2 application).
struct LoginAuth {
  int kind = 0;
  std::string id, startDate, endDate;
  bool valid = true;
  std::string substitute, exchTitle, realExch, usRtSign;
};

// A server group: its id, name and the 21 quote-host texts (0 HTML, 1 DB, 2 RT, 3 RT pull,
// 4 RT port, the rest the further hosts of the login answer).
struct LoginGroup {
  std::string id, name;
  std::vector<std::string> hosts;  // 21 texts
};

struct LoginUser {
  std::string name;
  bool locked = false;
  bool expired = false;
  std::string group;  // the user's server group
  // Login items by kind and key (the key is empty for an unkeyed kind).
  std::map<std::pair<int, std::string>, std::string> items;
  std::map<std::string, std::string> extras;                    // extra values by name
  std::map<std::pair<int, std::string>, std::string> userInfo;  // user information by kind and key
  std::vector<LoginAuth> auths;
  std::string configXml;  // the user configuration document
};

class LoginStore {
 public:
  static constexpr int kHostTexts = 21;

  LoginStore() = default;
  ~LoginStore();
  LoginStore(const LoginStore&) = delete;
  LoginStore& operator=(const LoginStore&) = delete;

  // Opens (creating when missing) the store; an empty file keeps it in memory.
  bool Open(const std::string& file);
  void Close();

  // Password hashing work factor of newly set passwords (PBKDF2 iterations).
  void SetHashIterations(int iterations) { iterations_ = iterations; }

  // Adds or replaces a user with its password (hashed with a fresh salt) and its data.
  bool PutUser(const LoginUser& user, const std::string& password);
  bool SetPassword(const std::string& name, const std::string& password);
  bool SetLocked(const std::string& name, bool locked);
  bool SetExpired(const std::string& name, bool expired);
  bool SetUserGroup(const std::string& name, const std::string& group);
  // TRUE when the user exists and the password matches its stored hash.
  bool CheckPassword(const std::string& name, const std::string& password) const;
  std::optional<LoginUser> GetUser(const std::string& name) const;
  // The stored hash text of a user ("pbkdf2-sha256$iterations$salt$hash", hex), for tests.
  std::string StoredHash(const std::string& name) const;

  bool PutGroup(const LoginGroup& group);
  std::optional<LoginGroup> GetGroup(const std::string& id) const;
  std::vector<LoginGroup> Groups() const;  // in id order

  // Seeds the demo user "demo" with the given password, its data and configuration document,
  // and the server groups "A" and "B", unless the demo user exists.
  bool SeedDemo(const std::string& configXml, const std::string& password);

 private:
  friend class LoginStoreStatement;
  bool Exec(const char* sql);
  // A login reads the same few statements every time: each is prepared once and kept, reset and
  // unbound, for the next use (a statement in use is out of the cache, so two threads or two
  // statements of one text alive at once each get their own).
  sqlite3_stmt* TakeStatement(const char* sql) const;
  void GiveStatement(const char* sql, sqlite3_stmt* s) const;
  std::string Hash(const std::string& password, const std::string& salt, int iterations) const;

  sqlite3* db_ = nullptr;
  int iterations_ = 10000;
  mutable std::mutex statementsMu_;
  mutable std::map<std::string, std::vector<sqlite3_stmt*>> statements_;
};

}  // namespace sim
