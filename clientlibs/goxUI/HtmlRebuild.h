// The page the light HTML engine is handed: parsed as a browser parses it and written back
// well formed, so that whatever a server or an article sends, the engine lays out only what it
// lays out safely.
#pragma once

#include <cstddef>
#include <string>

namespace gox::html {

// The widest span a cell keeps: the table's grid is laid out cell by cell, so a colspan of a
// hundred million would ask for gigabytes.
constexpr long kMaxSpan = 100;
// The deepest element the rebuilt page keeps; deeper ones give way to their content.
constexpr size_t kMaxDepth = 256;

// A span attribute's value by the HTML rules for non-negative integers (leading spaces, an
// optional '+', digits): missing, empty, not a number, zero or negative span one cell (the engine
// reads a span of zero before its grid's first column); larger ones stop at kMaxSpan.
long SpanValue(const char* value);

// utf8 parsed as an HTML5 parser does and written back: every element explicitly closed, tables
// as the parser completes them (rows in a section, cells in a row), every colspan and rowspan a
// number from 1 to kMaxSpan, nothing deeper than kMaxDepth, attribute values and text escaped and
// style text unable to end its element early. Scripts, templates, comments and SVG or MathML
// content (which the engine neither runs nor draws) are left out.
std::string RebuildHtml(const std::string& utf8);

}  // namespace gox::html
