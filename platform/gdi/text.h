// GDI text: logical fonts, text metrics and extents, TextOut/ExtTextOut, DrawText and font
// enumeration. Strings are bytes of the active code page; face names too. Glyphs come from the
// installed fonts through the font engine (Windows face names are mapped to installed faces),
// anti-aliased unless a font asks for NONANTIALIASED_QUALITY.
#pragma once

#include "platform/gdi/gdi.h"

// ---- DrawText formats -----------------------------------------------------------------------
#define DT_TOP 0x00000000
#define DT_LEFT 0x00000000
#define DT_CENTER 0x00000001
#define DT_RIGHT 0x00000002
#define DT_VCENTER 0x00000004
#define DT_BOTTOM 0x00000008
#define DT_WORDBREAK 0x00000010
#define DT_SINGLELINE 0x00000020
#define DT_EXPANDTABS 0x00000040
#define DT_TABSTOP 0x00000080
#define DT_NOCLIP 0x00000100
#define DT_EXTERNALLEADING 0x00000200
#define DT_CALCRECT 0x00000400
#define DT_NOPREFIX 0x00000800
#define DT_INTERNAL 0x00001000
#define DT_EDITCONTROL 0x00002000
#define DT_PATH_ELLIPSIS 0x00004000
#define DT_END_ELLIPSIS 0x00008000
#define DT_MODIFYSTRING 0x00010000
#define DT_RTLREADING 0x00020000
#define DT_WORD_ELLIPSIS 0x00040000
#define DT_NOFULLWIDTHCHARBREAK 0x00080000
#define DT_HIDEPREFIX 0x00100000
#define DT_PREFIXONLY 0x00200000

// ---- Font enumeration -----------------------------------------------------------------------
#define RASTER_FONTTYPE 0x0001
#define DEVICE_FONTTYPE 0x0002
#define TRUETYPE_FONTTYPE 0x0004

#define NTM_REGULAR 0x00000040
#define NTM_BOLD 0x00000020
#define NTM_ITALIC 0x00000001
#define NTM_TT_OPENTYPE 0x00040000

// tmPitchAndFamily bits (note: TMPF_FIXED_PITCH set means a VARIABLE pitch font, as in Win32).
#define TMPF_FIXED_PITCH 0x01
#define TMPF_VECTOR 0x02
#define TMPF_TRUETYPE 0x04
#define TMPF_DEVICE 0x08

typedef struct tagENUMLOGFONTA {
  LOGFONTA elfLogFont;
  BYTE elfFullName[LF_FULLFACESIZE];
  BYTE elfStyle[LF_FACESIZE];
} ENUMLOGFONTA, *LPENUMLOGFONTA;
typedef ENUMLOGFONTA ENUMLOGFONT;

typedef struct tagENUMLOGFONTEXA {
  LOGFONTA elfLogFont;
  BYTE elfFullName[LF_FULLFACESIZE];
  BYTE elfStyle[LF_FACESIZE];
  BYTE elfScript[LF_FACESIZE];
} ENUMLOGFONTEXA, *LPENUMLOGFONTEXA;
typedef ENUMLOGFONTEXA ENUMLOGFONTEX;

typedef struct tagNEWTEXTMETRICA {
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
  LONG tmOverhang;
  LONG tmDigitizedAspectX;
  LONG tmDigitizedAspectY;
  BYTE tmFirstChar;
  BYTE tmLastChar;
  BYTE tmDefaultChar;
  BYTE tmBreakChar;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
  DWORD ntmFlags;
  UINT ntmSizeEM;
  UINT ntmCellHeight;
  UINT ntmAvgWidth;
} NEWTEXTMETRICA, *LPNEWTEXTMETRICA;
typedef NEWTEXTMETRICA NEWTEXTMETRIC;

typedef struct tagFONTSIGNATURE {
  DWORD fsUsb[4];
  DWORD fsCsb[2];
} FONTSIGNATURE;

typedef struct tagNEWTEXTMETRICEXA {
  NEWTEXTMETRICA ntmTm;
  FONTSIGNATURE ntmFontSig;
} NEWTEXTMETRICEXA;
typedef NEWTEXTMETRICEXA NEWTEXTMETRICEX;

// The callback gets an ENUMLOGFONTEXA (as LOGFONTA) and a NEWTEXTMETRICEXA (as TEXTMETRICA).
typedef int(CALLBACK* FONTENUMPROCA)(const LOGFONTA* lpelfe, const TEXTMETRICA* lpntme, DWORD FontType,
                                     LPARAM lParam);
typedef FONTENUMPROCA FONTENUMPROC;

// ---- Fonts ---------------------------------------------------------------------------------
HFONT CreateFontIndirectA(const LOGFONTA* lplf);
#define CreateFontIndirect CreateFontIndirectA
HFONT CreateFontA(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight, DWORD bItalic,
                  DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet, DWORD iOutPrecision,
                  DWORD iClipPrecision, DWORD iQuality, DWORD iPitchAndFamily, LPCSTR pszFaceName);
#define CreateFont CreateFontA

// The stock fonts (OEM_FIXED_FONT ... DEFAULT_GUI_FONT) for GetStockObject; NULL for other
// indices. Created once, never freed.
HFONT GdiGetStockFont(int index);

// ---- Metrics and extents (logical units of the DC) -----------------------------------------
BOOL GetTextMetricsA(HDC hdc, LPTEXTMETRICA lptm);
#define GetTextMetrics GetTextMetricsA
BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR lpString, int c, LPSIZE psizl);
#define GetTextExtentPoint32 GetTextExtentPoint32A
BOOL GetTextExtentPointA(HDC hdc, LPCSTR lpString, int c, LPSIZE lpsz);
#define GetTextExtentPoint GetTextExtentPointA
// The extent of the string, and optionally how many bytes fit within nMaxExtent (never half a
// double-byte character; lpnFit NULL skips that) and the extent up to the end of each byte's
// character (lpnDx: one entry per byte).
BOOL GetTextExtentExPointA(HDC hdc, LPCSTR lpszString, int cchString, int nMaxExtent, LPINT lpnFit, LPINT lpnDx,
                           LPSIZE lpSize);
#define GetTextExtentExPoint GetTextExtentExPointA
// Widths of the characters iFirst..iLast; a value above 0xFF is a double-byte character
// (lead byte in the high byte).
BOOL GetCharWidth32A(HDC hdc, UINT iFirst, UINT iLast, LPINT lpBuffer);
#define GetCharWidth32 GetCharWidth32A
BOOL GetCharWidthA(HDC hdc, UINT iFirst, UINT iLast, LPINT lpBuffer);
#define GetCharWidth GetCharWidthA
// The face name of the selected font; returns the bytes copied including the terminator (with
// lpName NULL: the size needed).
int GetTextFaceA(HDC hdc, int c, LPSTR lpName);
#define GetTextFace GetTextFaceA

// ---- Drawing -------------------------------------------------------------------------------
BOOL TextOutA(HDC hdc, int x, int y, LPCSTR lpString, int c);
#define TextOut TextOutA
BOOL ExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT* lprect, LPCSTR lpString, UINT c,
                 const INT* lpDx);
#define ExtTextOut ExtTextOutA
// Returns the height of the text in logical units (with DT_VCENTER or DT_BOTTOM: the offset from
// the rectangle's top to the bottom of the drawn text); 0 on failure.
int DrawTextA(HDC hdc, LPCSTR lpchText, int cchText, LPRECT lprc, UINT format);
#define DrawText DrawTextA

// ---- Enumeration ---------------------------------------------------------------------------
// Lists the scalable (TrueType-type) faces: the installed families and the Windows names the face
// map serves; never a face whose name begins with "@". Returns the callback's last answer.
int EnumFontFamiliesExA(HDC hdc, LPLOGFONTA lpLogfont, FONTENUMPROCA lpProc, LPARAM lParam, DWORD dwFlags);
#define EnumFontFamiliesEx EnumFontFamiliesExA
int EnumFontFamiliesA(HDC hdc, LPCSTR lpLogfont, FONTENUMPROCA lpProc, LPARAM lParam);
#define EnumFontFamilies EnumFontFamiliesA
