// The page the light HTML engine is handed: parsed as a browser parses it and written back
// well formed, so that whatever a server or an article sends, the engine lays out only what it
// lays out safely.
#pragma once

#include <litehtml/litehtml.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace gox::html {

// The widest span a cell keeps: the table's grid is laid out cell by cell, so a colspan of a
// hundred million would ask for gigabytes.
constexpr long kMaxSpan = 100;
// The deepest element the rebuilt page keeps; deeper ones give way to their content.
constexpr size_t kMaxDepth = 256;

// The deepest nesting of tables (elements laid out as a table or an inline table, whether by
// their tag or their style) the engine is handed: it lays a table's cells out about three times
// over to find the columns' widths, so each level of tables within tables about triples the
// work, and twenty levels in a page of a few hundred bytes would hold the program for minutes.
constexpr size_t kMaxTableDepth = 10;
// The most layout work a page is handed with: the elements, each counted three times over for
// every table around it. A page of ordinary size and nesting costs a small part of it; a page past
// it has its deepest tables laid out as their content until it fits.
constexpr double kMaxLayoutWork = 2e6;

// What a rebuild leaves out beyond what every rebuild leaves out.
struct RebuildOptions {
  // Elements, by their place in document order among the elements of the page as parsed (0 the
  // root element), written as their content only (style sheets, titles and text areas keep
  // their tags); in ascending order.
  std::vector<size_t> flatten;
  // false: style elements, style attributes and linked style sheets are left out.
  bool authorStyles = true;
  // false: every table's tags (rows, cells, sections, captions, columns) give way to their content.
  bool tables = true;
};

// A span attribute's value by the HTML rules for non-negative integers (leading spaces, an
// optional '+', digits): missing, empty, not a number, zero or negative span one cell (the engine
// reads a span of zero before its grid's first column); larger ones stop at kMaxSpan.
long SpanValue(const char* value);

// utf8 parsed as an HTML5 parser does and written back: every element explicitly closed, tables
// as the parser completes them (rows in a section, cells in a row), every colspan and rowspan a
// number from 1 to kMaxSpan, nothing deeper than kMaxDepth, attribute values and text escaped and
// style text unable to end its element early. Scripts, templates, comments and SVG or MathML
// content (which the engine neither runs nor draws) are left out.
std::string RebuildHtml(const std::string& utf8, const RebuildOptions& options = {});

// The nesting of tables in an engine's document and the layout work it asks for.
struct TableMeasure {
  size_t depth = 0;   // tables within tables, at the deepest
  double work = 0;    // the elements, each counted three times for every table around it
  // When the page is past kMaxTableDepth or kMaxLayoutWork: the elements (by their place among
  // the page's elements, as RebuildOptions::flatten takes them) laid out as table parts within
  // more tables than the page can keep.
  std::vector<size_t> flatten;
  bool Within() const { return depth <= kMaxTableDepth && work <= kMaxLayoutWork; }
};
TableMeasure MeasureTables(const litehtml::element::ptr& root);

// The engine's document of html (a rebuilt page) within kMaxTableDepth and kMaxLayoutWork, made
// by create: a page past them is rebuilt with its deepest table parts as their content, then, if
// its styles keep it past them, without its styles, and at last without its tables. shown, when
// given, receives the measure of the document returned.
litehtml::document::ptr BoundedDocument(std::string html, const std::function<litehtml::document::ptr(const std::string&)>& create,
                                        TableMeasure* shown = nullptr);

}  // namespace gox::html
