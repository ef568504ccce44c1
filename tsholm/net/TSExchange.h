// One page exchange of a request: what the transport sends and what it brings back.
#pragma once

#include <string>

class CXMLParser;

struct TSExchange {
  std::string url;      // server text + page file
  std::string body;     // form body
  std::string bodyLog;  // decoded body with its secrets masked, for log lines only
  int timeout = 0;      // seconds; 0 leaves the platform's own time-outs
  bool encrypt = false; // the handler wishes its body enciphered
  std::string answerText;
  std::string answerBytes;  // raw answer (API path)
  int duration = 0;         // milliseconds
  int errorCode = 0;        // 0, 8200 after a transport failure, 8000
  std::string errorMessage;
  CXMLParser* handler = nullptr;  // not owned
};
