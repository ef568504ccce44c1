// Splits a character range into tokens separated by any character of a delimiter set; runs of
// delimiters (leading, trailing, doubled) give no empty tokens. The range is not owned and must
// outlive the tokenizer; reading never goes past its end.
#pragma once
#include <string>

class CStrTokenizer {
 public:
  CStrTokenizer() = default;
  // Stores the range and reads the first token. A null or reversed range is empty.
  CStrTokenizer(const char* begin, const char* end, const std::string& delimiters);
  // Reads the next token (empty at the end).
  CStrTokenizer& Next();
  std::string GetToken() const { return m_token; }
  // Whether the last read found a token: it is not empty, or text is left to read.
  bool HasToken() const { return !m_token.empty() || m_pos < m_end; }

 private:
  bool IsDelimiter(char c) const { return m_delimiters.find(c) != std::string::npos; }
  const char* m_pos = nullptr;
  const char* m_end = nullptr;
  std::string m_token;
  std::string m_delimiters;
};
