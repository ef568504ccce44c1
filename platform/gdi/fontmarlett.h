// The glyphs of the "Marlett" symbol face, drawn by us: programs put characters such as "0",
// "1", "2" and "r" on caption-style buttons and expect minimise, maximise, restore and close
// boxes. Each glyph fills an em x em cell.
#pragma once

#include <cstdint>

// Renders the glyph for c into `out` (em * em coverage bytes, rows em bytes apart). Returns false
// (and leaves `out` cleared) for characters without a Marlett shape.
bool FontMarlettRender(char32_t c, int em, uint8_t* out);
