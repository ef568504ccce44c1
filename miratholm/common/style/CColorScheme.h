// The colour scheme of a main frame: 619 colours by id in the active style, the two style-sheet
// texts of the HTML views, the user's field-colour and symbol-colour lists and the per-style
// cursor ids. The built-in colour set (three styles, loaded from XML resource 141) is shared by
// every scheme of the process; LoadStyle copies one style into the scheme's active table.
//
// Ids whose role the shared code fixes: 20 pane background, 21 neutral text, 24 symbol without a
// category, 25 symbol name without a configured colour, 28/29 rise and fall, 31/33 limit-up and
// limit-down backgrounds, 35 background of a just-changed cell, 50 list background with 52/53 its
// 3D border, 58/59 alternating report rows, 60 box round a just-changed cell, 67 negative text,
// 76/77 bar-chart pens, 222 + i indicator line i, 257/258 second rise/fall pair, 301/302 cell
// background and empty bar, 347/348 limit-up and limit-down prices, 389.. 419 symbol categories
// 1 to 6 (first id of the range plus the style), 435/436 mini-window title gradient, 445/448 and
// 465 status backgrounds of symbol cells, 447/451/545/546/547 status marks, 480/481 two-state
// buttons. Ids 370 and 382 carry the two texts and stay 0 in the tables.
//
// GetColor is a constant-time array read, called for every cell painted; it takes no lock. UI
// thread only.
#pragma once
#include "platform/mfc/CPtrArray.h"
#include "platform/mfc/CMapStringToPtr.h"
#include "platform/mfc/CString.h"
#include "platform/win32/wintypes.h"

constexpr int kColorCount = 619;
constexpr int kColorStyleCount = 3;
// The id of the XML resource holding the built-in colour set and the symbol-colour palettes.
constexpr int kColorsetResourceId = 141;
// The message a frame sends its windows after the colour style changed; they read colours again.
constexpr UINT WM_COLORSET_CHANGED = 0x604;

class IColorScheme {
 public:
  virtual ~IColorScheme() = default;
  virtual COLORREF GetColor(int id) = 0;
  virtual int GetStyle() = 0;
  virtual void LoadSymbolColors(int count, COLORREF* out, int listIndex) = 0;
  virtual CUIntArray* GetSymbolColorList() = 0;
  virtual COLORREF GetSymbolCategoryColor(CString symbol) = 0;
  virtual BOOL FindSymbolCategory(int code, int* position) = 0;
  virtual CUIntArray* GetFieldColorList() = 0;
  virtual void ReloadFieldColors() = 0;
  virtual int GetStyleCursorId() = 0;
  virtual int GetStyleResourceId() = 0;
};

class CColorScheme : public IColorScheme {
 public:
  CColorScheme();
  ~CColorScheme() override;
  CColorScheme(const CColorScheme&) = delete;
  CColorScheme& operator=(const CColorScheme&) = delete;

  // Entry id of the active table; 0 outside 0..618.
  COLORREF GetColor(int id) override {
    return static_cast<unsigned>(id) < static_cast<unsigned>(kColorCount) ? m_colors[id] : 0;
  }
  // The effective style: with the override flag, 2 when the override style is non-zero, else 0;
  // otherwise the chosen style.
  int GetStyle() override;
  // out[0..count-1] from palette list listIndex of resource 141; out unchanged when the
  // resource, its palettes or that list is missing.
  void LoadSymbolColors(int count, COLORREF* out, int listIndex) override;
  CUIntArray* GetSymbolColorList() override { return &m_symbolColors; }
  // The category colour of the symbol (stock-manager value 172, categories 1 to 6) in the
  // effective style; colour 24 for a symbol without one.
  COLORREF GetSymbolCategoryColor(CString symbol) override;
  // Position of the category with this code in the quote library's category table.
  BOOL FindSymbolCategory(int code, int* position) override;
  CUIntArray* GetFieldColorList() override { return &m_fieldColors; }
  void ReloadFieldColors() override;
  // Cursor ids 992..994 by chosen style (994 for any other).
  int GetStyleCursorId() override;
  // First drawing-tool cursor id: 101, 12030 or 12060 by chosen style (12060 for any other).
  int GetStyleResourceId() override;

  void SetStyle(int style) { m_style = style; }
  // The user's colours of rising and falling prices (ids 28 and 29), each six hexadecimal digits
  // red first ("FF0000"); they replace the style's two colours now and at every LoadStyle. An
  // empty or malformed text keeps the style's colour. FALSE when a non-empty text is malformed.
  BOOL SetRiseFallTexts(const CString& up, const CString& down);
  static BOOL ParseColorText(const CString& text, COLORREF* out);
  // Makes a style active (outside 0..2: 0) and reloads the lists and the category map; TRUE.
  BOOL LoadStyle(int style);
  void ReloadSymbolColors();
  void SetOverride(BOOL on) { m_override = on; }
  BOOL IsOverridden() const { return m_override; }
  void SetOverrideStyle(int style) { m_overrideStyle = style; }
  int GetOverrideStyle() const { return m_overrideStyle; }
  void GetBlockText(CString& out) const { out = m_block370; }
  void GetBlockText2(CString& out) const { out = m_block382; }
  // id outside 0..618: 0; style -1: GetColor; 0..2: that built-in style; other styles 0.
  COLORREF GetColorOfStyle(int id, int style);
  COLORREF GetSymbolCategoryColorOfStyle(CString symbol, int style);
  // Cursor ids 996..998 by chosen style (998 for any other).
  int GetStyleCursorId2();

  // Fills the process-wide built-in colour set from an XML resource (callers pass 141). FALSE
  // when the resource cannot be read or has no "/Result/Colorset"; the set then keeps what it
  // held. Nodes with a style outside 0..2 or an ID outside 0..618 are skipped.
  static BOOL LoadColorsetResource(int resourceId);

 private:
  int CategoryColorId(const CString& symbol, int style);

  COLORREF m_colors[kColorCount];
  void ApplyRiseFall();

  CString m_strRise, m_strFall;
  CString m_block370;
  CString m_block382;
  int m_style = 0;
  int m_overrideStyle = 0;
  BOOL m_override = FALSE;
  CUIntArray m_fieldColors;
  CUIntArray m_symbolColors;
  CMapStringToPtr m_categories;
};

// The text of an XML resource of the UI resources (resources/xml/<id>.xml beside the string
// tables); FALSE when it cannot be read.
BOOL LoadXmlResourceText(int resourceId, CString& out);
// Decodes a number-list text (integers separated by ",", as the settings pages write the field
// and symbol colours) into out, which is emptied first; items that are not numbers are skipped.
void DecodeNumberList(const CString& text, CUIntArray& out);
