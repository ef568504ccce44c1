/*
 * Fills the size places by plain text replacement, then wraps the block.
 */
#include "miratholm/common/style/StyleSheetText.h"

#include "miratholm/common/style/CFontMgr2.h"

CString FillStyleFontSizes(const CString& block, int size, CFontMgr2* fonts) {
  // Without fonts only the sign of steps counts: size 12 gives 11 for -4 to -1 and 13 for 1.
  auto step = [&](int steps) { return fonts ? fonts->StepFontSize(size, steps) : size + (steps < 0 ? -1 : 1); };
  const struct {
    const char* place;
    int size;
  } places[] = {{"[FONTSIZE_XXXSMALL]", step(-4)}, {"[FONTSIZE_XXSMALL]", step(-3)}, {"[FONTSIZE_XSMALL]", step(-2)},
                {"[FONTSIZE_SMALL]", step(-1)},    {"[FONTSIZE_NORMAL]", size},     {"[FONTSIZE_LARGE]", step(1)}};
  CString out = block;
  // The opening bracket belongs to each place, so replacing "[FONTSIZE_SMALL]" cannot hit
  // "[FONTSIZE_XSMALL]".
  for (const auto& p : places) {
    CString n;
    n.Format("%d", p.size);
    out.Replace(p.place, n);
  }
  return out;
}

CString StyleElement(const CString& block, int size, CFontMgr2* fonts) {
  return "<style>" + FillStyleFontSizes(block, size, fonts) + "</style>";
}
