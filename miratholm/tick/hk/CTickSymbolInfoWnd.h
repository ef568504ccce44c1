// The Hong Kong page's symbol information: the text pages the quote library keeps for the
// symbol (its notices) as short lines, one page under the other. The window subscribes the
// symbol's pages, reads each page's text and keeps its first two pieces of 19 characters.
// UI thread only.
#pragma once
#include <string>
#include <vector>

#include "miratholm/tick/hk/CTickNoToolChildWnd.h"

class CTickSymbolInfoWnd : public CTickNoToolChildWnd {
  DECLARE_DYNCREATE(CTickSymbolInfoWnd)

 public:
  static constexpr int kPieceLength = 19;
  static constexpr int kMinPageBytes = 39;

  // One page: its kept lines (empty pieces keep their place).
  struct Record {
    CString text;
    CString lines[2];
  };

  // The first two pieces of kPieceLength characters of a page text, each trimmed; a shorter rest
  // is not kept, and a text shorter than one piece gives none.
  static void CutPieces(const CString& text, CString lines[2]);
  // The record of a page read as bytes: its text runs to the first NUL (a page is padded with
  // them), and its pieces are cut from that text.
  static Record MakeRecord(const char* bytes, int count);

  void OnDraw(CDC* dc) override;
  void DrawBackground(CDC* dc, int scale) override;
  void OnSymbolChanged() override;
  void OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL mine) override;
  void OnColorSchemeChanged() override { Invalidate(); }
  void OnShowChanged(BOOL show) override {
    if (show) OnSymbolChanged();
  }
  // The records are dropped: the window stays blank until the next symbol or page change.
  void RedrawNow() override;

  const std::vector<Record>& GetRecords() const { return m_records; }
  // Subscribes the key's text pages; FALSE (none kept) when a page is no text page.
  BOOL SubscribePages();
  // Reads every page again; FALSE (all dropped) when a page is no text page or too short.
  BOOL RebuildRecords();

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  void DrawRecords(CDC* dc);
  std::vector<Record> m_records;
};
