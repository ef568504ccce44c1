/*
 * Next skips delimiters, then copies the run up to the following one into m_token.
 */
#include "miratholm/panes/strategy/CStrTokenizer.h"

CStrTokenizer::CStrTokenizer(const char* begin, const char* end, const std::string& delimiters)
    : m_pos(begin), m_end(end), m_delimiters(delimiters) {
  if (!begin || !end || end < begin) m_pos = m_end = nullptr;
  Next();
}

CStrTokenizer& CStrTokenizer::Next() {
  m_token.clear();
  while (m_pos < m_end && IsDelimiter(*m_pos)) ++m_pos;
  const char* start = m_pos;
  while (m_pos < m_end && !IsDelimiter(*m_pos)) ++m_pos;
  // At the end of the range start equals m_pos, which leaves the token empty.
  m_token.assign(start, m_pos);
  return *this;
}
