/*
 * Keeps one process-wide pointer for each hook the main frame installs and hands it to the panes.
 * A setter replaces the old pointer without deleting it, so the installer keeps ownership and must
 * set null before its object goes away. Getters can return null; the two alert bar calls check for
 * that themselves.
 */
#include "miratholm/quote/QuoteFrameHooks.h"

namespace {
IQuoteSymbolMenuSource* g_symbolMenuSource = nullptr;
IQuoteSymbolBox* g_symbolBox = nullptr;
}  // namespace

void SetQuoteSymbolMenuSource(IQuoteSymbolMenuSource* source) { g_symbolMenuSource = source; }
IQuoteSymbolMenuSource* GetQuoteSymbolMenuSource() { return g_symbolMenuSource; }
void SetQuoteSymbolBox(IQuoteSymbolBox* box) { g_symbolBox = box; }
IQuoteSymbolBox* GetQuoteSymbolBox() { return g_symbolBox; }

namespace {
IQuoteAlertBarSource* g_alertBarSource = nullptr;
}  // namespace

void SetQuoteAlertBarSource(IQuoteAlertBarSource* source) { g_alertBarSource = source; }
IAlertInspectSink* GetQuoteAlertBar(CWnd* pWnd) { return g_alertBarSource ? g_alertBarSource->GetAlertBar(pWnd) : nullptr; }
void HideQuoteAlertBar(CWnd* pWnd) {
  if (g_alertBarSource) g_alertBarSource->HideAlertBar(pWnd);
}

namespace {
IMatchReportFrames* g_matchReportFrames = nullptr;
}  // namespace

void SetMatchReportFrames(IMatchReportFrames* frames) { g_matchReportFrames = frames; }
IMatchReportFrames* GetMatchReportFrames() { return g_matchReportFrames; }
