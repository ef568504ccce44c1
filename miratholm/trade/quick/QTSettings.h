// The quick-trade window's settings as its settings sheet edits them, and the ladder's fourteen
// colour items: pairs of background and text colour, item k addressed by the trade colour index
// its ladder cells ask for. The colour text keeps the items as comma-separated triples
// (background, text colour, item index) in any order; a lookup reads the first fourteen.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/win32/wintypes.h"

constexpr int kQTColorItems = 14;
// The item shown under no label of the sheet: no ladder cell asks for items 7 and 8.
bool IsQTColorItemShown(int item);
// The trade colour index a ladder cell of item k asks for, and the index of its default
// background.
int QTColorAskIndex(int item);
int QTColorDefaultIndex(int item);
COLORREF QTDefaultBack(int item);

struct QTColorPair {
  COLORREF back = 0, fore = 0;
};

// The list text of numbers ("1,2,3") and back; a text that is no number list gives the numbers
// before the first bad piece.
std::vector<unsigned> ParseUIntList(const std::string& text);
std::string UIntListText(const std::vector<unsigned>& list);

// The fourteen default items as colour text.
std::string QTDefaultColorText();
// BKColor (which 0) or FnColor (1) of the item whose index is item: TRUE when found among the
// first fourteen; a list that ends first gives white and black with FALSE; fourteen items
// without it give FALSE and leave *out.
BOOL QTGetColorItem(const std::string& text, int item, int which, UINT* out);
// The text with that colour of the item changed (unchanged when no item of the first fourteen
// has the index).
std::string QTSetColorItem(const std::string& text, UINT value, int item, int which);
// The ladder's pairs: pair k is the item of index k when the text holds exactly fourteen triples
// (an index it lacks keeps its default), else every pair its default.
std::array<QTColorPair, kQTColorItems> QTLadderColors(const std::string& text);

// The largest quantity preset the settings sheet takes.
constexpr unsigned kQTMaxPresetQuantity = 499;

// What the settings sheet edits.
struct QTSheetValues {
  std::vector<unsigned> vol = {1, 2, 3, 5, 10, 15, 20, 50};  // quantity presets, 1..499
  int dblClk = 1, rbtnDel = 0, showCom = 0, spreadOrder = 0, spreadPt = 1, spreadNum = 1;
  int fontSize = 1;  // 0..3
  std::string colors = QTDefaultColorText();
};
