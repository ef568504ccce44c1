// The simulated strategy store on 127.0.0.1: a login that turns the program's strategy token into
// a session token, and the signed-in user's saved strategies (list, one, save), all answered as
// JSON. Every request but the login carries the session token in "t"; another token gets 401.
//   GET  /api/login?key=&token=&app=   {"Success":true,"Result":{"token","home","logout"}}
//   GET  /api/strategies?t=            {"Success":true,"Count":N,"Items":[{"id","name","legs"}]}
//   GET  /api/strategy?t=&id=          {"Success":true,"Result":{"id","name","legs"}}
//   POST /api/strategy?t=  {"name","legs"}  {"Success":true,"Result":{"id"}}
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace sim {

class BrokerageHttp;
struct HttpRequest;
struct HttpResponse;

struct StoredStrategyRecord {
  int id = 0;
  std::string name, legs;
};

class StrategyStoreServer {
 public:
  StrategyStoreServer();
  ~StrategyStoreServer();
  StrategyStoreServer(const StrategyStoreServer&) = delete;
  StrategyStoreServer& operator=(const StrategyStoreServer&) = delete;

  bool Start(int port);  // 0: a free port
  void Stop();
  int Port() const;
  std::string Host() const;  // "127.0.0.1:PORT"
  // The store-info text the login server hands out for this store ("Token:...;Home:...;...").
  std::string StoreInfo() const;
  // The next answer of every request is exactly this body (tests of a damaged answer).
  void SetNextBody(const std::string& body);

 private:
  HttpResponse Handle(const HttpRequest& r);
  std::unique_ptr<BrokerageHttp> http_;
  mutable std::mutex mu_;
  std::map<std::string, std::string> sessions_;  // session token -> strategy token
  std::map<int, StoredStrategyRecord> items_;
  int nextId_ = 1;
  std::string nextBody_;
};

}  // namespace sim
