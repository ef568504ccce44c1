// Windows face names -> installed font families.
//
// Programs written for Windows ask for faces by their Windows names ("新細明體", "Arial",
// "Marlett"). One table maps each such name to a family fontconfig knows; every other name goes
// to fontconfig as it stands, which picks the nearest installed family. Names here are UTF-8:
// the GDI calls convert from the active code page before asking.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// One row of the table: a Windows face name and the installed family drawn in its place.
struct FontMapEntry {
  const char* windows_name;  // UTF-8
  const char* family;        // fontconfig family
  // For the proportional CJK faces whose stand-in has half-width Latin glyphs (新細明體 has
  // proportional ones, 細明體 fixed ones): the proportional family the Latin glyphs come from.
  const char* latin = nullptr;
};

// The family that stands in for a Windows face name, or nullptr when the table has no row for it.
// The comparison ignores ASCII case, as Windows does for face names. An empty name gives the
// default face of the active code page (a Ming face for 950 and 936).
const char* FontMapLookup(std::string_view windows_name_utf8, unsigned code_page);

// The family that gives the Latin glyphs of a face (FontMapEntry::latin), or nullptr when the
// face's own stand-in gives them.
const char* FontMapLatinFamily(std::string_view windows_name_utf8);

// True for the one symbol face whose glyphs we draw ourselves.
bool FontMapIsMarlett(std::string_view windows_name_utf8);

// The CJK families tried, in order, for characters the chosen face lacks.
const std::vector<std::string>& FontMapCjkFallbacks(unsigned code_page);

// Every row of the table (used by font enumeration to offer the Windows names).
const std::vector<FontMapEntry>& FontMapEntries();
