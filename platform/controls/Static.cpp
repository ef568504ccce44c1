// The "Static" control: text with the SS_ alignments, ellipses and prefix rules, icons and
// bitmaps (STM_SETIMAGE / STM_SETICON), filled rectangles, frames and etched lines, owner-drawn
// statics.
//
// Statics are transparent to the mouse unless SS_NOTIFY, which makes clicks, double clicks and
// enabling reach the parent as STN_CLICKED, STN_DBLCLK, STN_ENABLE and STN_DISABLE.
#include "platform/controls/ControlSupport.h"

#include <string>

namespace {

// Each window keeps a StaticData, which StaticMessage receives with every message and the painting
// helpers fetch again through Data. The style is not cached: it is read from the window whenever
// it is needed, so a changed style shows at the next paint. Pictures arrive by name in WM_CREATE
// or by the STM_ messages, and both ways end in SetImage, which stores the handle, fits the window
// and asks for a repaint. Paint then chooses what to draw from the type bits of the style. The
// font and picture handles are only borrowed, and nothing here deletes them.
struct StaticData : ctl::ControlState {
  HFONT font = nullptr;
  HANDLE image = nullptr;
  UINT imageType = IMAGE_BITMAP;
};

StaticData* Data(HWND h) { return ctl::State<StaticData>(h); }
DWORD StyleOf(HWND h) { return static_cast<DWORD>(GetWindowLongA(h, GWL_STYLE)); }
UINT TypeOf(DWORD style) { return style & SS_TYPEMASK; }

// The buffer has one character more than the length, for the terminator, and the count from the
// second call decides the final size, since the reported length may be larger than the text.
// "Label" gives 5, a buffer of 6, and 5 characters kept.
std::string TextOf(HWND h) {
  int n = GetWindowTextLengthA(h);
  std::string s(static_cast<size_t>(n) + 1, '\0');
  n = GetWindowTextA(h, s.data(), n + 1);
  s.resize(static_cast<size_t>(n));
  return s;
}

// Answers false and leaves size untouched for a null handle or one GDI can't describe. An icon
// without a colour bitmap has a mask holding two halves one above the other, so a mask of 32 x 64
// means an icon of 32 x 32.
bool ImageSize(HANDLE image, UINT type, SIZE* size) {
  if (!image) return false;
  if (type == IMAGE_ICON) {
    ICONINFO ii = {};
    if (!GetIconInfo(static_cast<HICON>(image), &ii)) return false;
    BITMAP bm = {};
    GetObjectA(ii.hbmColor ? ii.hbmColor : ii.hbmMask, sizeof(bm), &bm);
    size->cx = bm.bmWidth;
    size->cy = ii.hbmColor ? bm.bmHeight : bm.bmHeight / 2;
    // GetIconInfo creates these bitmaps for its caller. As PaintImage comes through here on every
    // paint, keeping them would use up GDI handles.
    if (ii.hbmColor) DeleteObject(ii.hbmColor);
    if (ii.hbmMask) DeleteObject(ii.hbmMask);
    return true;
  }
  BITMAP bm = {};
  if (!GetObjectA(image, sizeof(bm), &bm)) return false;
  size->cx = bm.bmWidth;
  size->cy = bm.bmHeight;
  return true;
}

// An image static takes the size of its picture unless told to keep its own.
void FitToImage(HWND h) {
  StaticData* d = Data(h);
  DWORD style = StyleOf(h);
  // With either style the window keeps its size, and PaintImage places the picture inside it.
  if (style & (SS_CENTERIMAGE | SS_REALSIZECONTROL)) return;
  SIZE sz;
  if (!ImageSize(d->image, d->imageType, &sz)) return;
  SetWindowPos(h, nullptr, 0, 0, sz.cx, sz.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Answers the picture that was replaced, which stays the caller's to free. Null means either a
// refusal or that there was no earlier picture. A null image clears the static without resizing
// it, because ImageSize then fails in FitToImage.
HANDLE SetImage(HWND h, UINT type, HANDLE image) {
  StaticData* d = Data(h);
  UINT st = TypeOf(StyleOf(h));
  // An icon static shows icons, a bitmap static bitmaps; anything else is refused.
  if ((type == IMAGE_ICON && st != SS_ICON) || (type == IMAGE_BITMAP && st != SS_BITMAP) ||
      (type != IMAGE_ICON && type != IMAGE_BITMAP))
    return nullptr;
  HANDLE old = d->image;
  // Handle and type must both be stored before FitToImage, which measures the picture from the
  // state and not from the arguments.
  d->image = image;
  d->imageType = type;
  FitToImage(h);
  InvalidateRect(h, nullptr, TRUE);
  return old;
}

// The background is filled first, as it shows around a small picture and through the transparent
// parts of an icon. Without a picture the fill is all that is drawn.
void PaintImage(HDC hdc, const StaticData* d, DWORD style, const RECT& rc, HBRUSH br) {
  FillRect(hdc, &rc, br);
  SIZE sz;
  if (!ImageSize(d->image, d->imageType, &sz)) return;
  int x = rc.left, y = rc.top;
  if (style & SS_CENTERIMAGE) {
    // A picture 32 wide in a width of 100 starts at 34. One 140 wide starts at -20, so both sides
    // are cut equally.
    x = rc.left + (rc.right - rc.left - sz.cx) / 2;
    y = rc.top + (rc.bottom - rc.top - sz.cy) / 2;
  } else if (style & SS_RIGHTJUST) {
    x = rc.right - sz.cx;
    y = rc.bottom - sz.cy;
  }
  if (d->imageType == IMAGE_ICON) {
    DrawIconEx(hdc, x, y, static_cast<HICON>(d->image), sz.cx, sz.cy, 0, nullptr, DI_NORMAL);
    return;
  }
  HDC mem = CreateCompatibleDC(hdc);
  HGDIOBJ old = SelectObject(mem, d->image);
  BitBlt(hdc, x, y, sz.cx, sz.cy, mem, 0, 0, SRCCOPY);
  // The bitmap must leave the memory DC before that is deleted, as a bitmap can be selected into
  // only one DC at a time.
  SelectObject(mem, old);
  DeleteDC(mem);
}

// Turns the style into DrawText flags in steps, where later steps may take back the word wrap an
// earlier one set. SS_LEFT with SS_ENDELLIPSIS starts with DT_WORDBREAK and ends with
// DT_SINGLELINE and DT_END_ELLIPSIS instead.
UINT TextFormat(DWORD style) {
  UINT t = TypeOf(style);
  UINT f = DT_EXPANDTABS;
  switch (t) {
    case SS_CENTER: f |= DT_CENTER | DT_WORDBREAK; break;
    case SS_RIGHT: f |= DT_RIGHT | DT_WORDBREAK; break;
    case SS_SIMPLE: f |= DT_SINGLELINE | DT_NOCLIP; break;
    // Without DT_WORDBREAK lines end only at line breaks in the text, and a long line is cut at
    // the edge.
    case SS_LEFTNOWORDWRAP: break;
    default: f |= DT_LEFT | DT_WORDBREAK; break;
  }
  if (style & SS_NOPREFIX) f |= DT_NOPREFIX;
  if (style & SS_EDITCONTROL) f |= DT_EDITCONTROL;
  // A text cut with an ellipsis stays on one line; SS_CENTERIMAGE centres that line vertically.
  switch (style & SS_ELLIPSISMASK) {
    case SS_ENDELLIPSIS: f = (f & ~DT_WORDBREAK) | DT_SINGLELINE | DT_END_ELLIPSIS; break;
    case SS_PATHELLIPSIS: f = (f & ~DT_WORDBREAK) | DT_SINGLELINE | DT_PATH_ELLIPSIS; break;
    case SS_WORDELLIPSIS: f = (f & ~DT_WORDBREAK) | DT_SINGLELINE | DT_WORD_ELLIPSIS; break;
    default: break;
  }
  // DT_VCENTER works only together with DT_SINGLELINE, so the wrap has to go.
  if (style & SS_CENTERIMAGE) f = (f & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
  return f;
}

void PaintText(HWND h, HDC hdc, DWORD style, const RECT& rc, HBRUSH br) {
  // The fill comes before the test for empty text, because WM_ERASEBKGND paints nothing and a text
  // just cleared would otherwise stay on the screen.
  if (TypeOf(style) != SS_SIMPLE) FillRect(hdc, &rc, br);
  std::string text = TextOf(h);
  if (text.empty()) return;
  RECT r = rc;
  UINT fmt = TextFormat(style);
  if (style & WS_DISABLED) {
    ctl::DrawGrayText(hdc, text.c_str(), static_cast<int>(text.size()), &r, fmt);
    return;
  }
  if (TypeOf(style) == SS_SIMPLE) {
    // A simple static paints its text opaquely in one line and leaves the rest alone.
    SetBkMode(hdc, OPAQUE);
    ExtTextOutA(hdc, rc.left, rc.top, ETO_OPAQUE | ETO_CLIPPED, &rc, text.c_str(), static_cast<UINT>(text.size()), nullptr);
    return;
  }
  DrawTextA(hdc, text.c_str(), static_cast<int>(text.size()), &r, fmt);
}

// The structure lives on the stack, so the parent may use it only until SendMessageA returns.
void SendDrawItem(HWND h, HDC hdc) {
  DRAWITEMSTRUCT dis = {};
  dis.CtlType = ODT_STATIC;
  dis.CtlID = static_cast<UINT>(GetDlgCtrlID(h));
  dis.itemAction = ODA_DRAWENTIRE;
  dis.itemState = (StyleOf(h) & WS_DISABLED) ? ODS_DISABLED : 0;
  dis.hwndItem = h;
  dis.hDC = hdc;
  GetClientRect(h, &dis.rcItem);
  HWND parent = GetParent(h);
  if (parent) SendMessageA(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
}

void Paint(HWND h, HDC hdc) {
  StaticData* d = Data(h);
  DWORD style = StyleOf(h);
  RECT rc;
  GetClientRect(h, &rc);
  // BF_ADJUST shrinks rc by the edge, so what follows is drawn inside it: 100 x 20 becomes 1, 1 to
  // 99, 19.
  if (style & SS_SUNKEN) DrawEdge(hdc, &rc, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
  HGDIOBJ oldFont = SelectObject(hdc, ctl::FontOrDefault(d->font));
  UINT t = TypeOf(style);
  switch (t) {
    case SS_BLACKRECT: FillRect(hdc, &rc, GetSysColorBrush(COLOR_3DDKSHADOW)); break;
    case SS_GRAYRECT: FillRect(hdc, &rc, GetSysColorBrush(COLOR_3DSHADOW)); break;
    case SS_WHITERECT: FillRect(hdc, &rc, GetSysColorBrush(COLOR_3DHILIGHT)); break;
    case SS_BLACKFRAME: FrameRect(hdc, &rc, GetSysColorBrush(COLOR_3DDKSHADOW)); break;
    case SS_GRAYFRAME: FrameRect(hdc, &rc, GetSysColorBrush(COLOR_3DSHADOW)); break;
    case SS_WHITEFRAME: FrameRect(hdc, &rc, GetSysColorBrush(COLOR_3DHILIGHT)); break;
    case SS_ETCHEDFRAME: DrawEdge(hdc, &rc, EDGE_ETCHED, BF_RECT); break;
    case SS_ETCHEDHORZ: {
      RECT line = rc;
      // An etched line is two pixels thick, shadow above highlight, whatever the height of the
      // control.
      line.bottom = line.top + 2;
      DrawEdge(hdc, &line, EDGE_ETCHED, BF_TOP);
      break;
    }
    case SS_ETCHEDVERT: {
      RECT line = rc;
      line.right = line.left + 2;
      DrawEdge(hdc, &line, EDGE_ETCHED, BF_LEFT);
      break;
    }
    case SS_OWNERDRAW: SendDrawItem(h, hdc); break;
    case SS_ICON:
    case SS_BITMAP: PaintImage(hdc, d, style, rc, ctl::ParentBrush(h, hdc, WM_CTLCOLORSTATIC)); break;
    case SS_USERITEM:
    case SS_ENHMETAFILE: break;
    default: PaintText(h, hdc, style, rc, ctl::ParentBrush(h, hdc, WM_CTLCOLORSTATIC)); break;
  }
  SelectObject(hdc, oldFont);
}

// An icon or bitmap static created with a window text takes the named picture from the module.
void LoadNamedImage(HWND h, const CREATESTRUCTA* cs) {
  UINT t = TypeOf(cs->style);
  if ((t != SS_ICON && t != SS_BITMAP) || !cs->lpszName) return;
  // An ordinal is a small number in a pointer's place, so it must be recognised before the name is
  // read as a string.
  if (!IS_INTRESOURCE(cs->lpszName) && !*cs->lpszName) return;
  LPCSTR name = cs->lpszName;
  // Templates name resources by number as "#123" or as the raw ordinal.
  if (!IS_INTRESOURCE(name) && name[0] == '#') name = MAKEINTRESOURCEA(atoi(name + 1));
  // "#123" has become the ordinal 123 by now. A picture that can't be loaded leaves the static
  // empty, but the window is still created.
  HANDLE image = t == SS_ICON ? static_cast<HANDLE>(LoadIconA(cs->hInstance, name))
                              : static_cast<HANDLE>(LoadBitmapA(cs->hInstance, name));
  if (image) SetImage(h, t == SS_ICON ? IMAGE_ICON : IMAGE_BITMAP, image);
}

LRESULT StaticMessage(HWND h, StaticData* d, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_NCCREATE: {
      auto* cs = reinterpret_cast<CREATESTRUCTA*>(lp);
      // Picture statics keep no text: their window text names the picture.
      UINT t = cs ? TypeOf(cs->style) : 0;
      if (t == SS_ICON || t == SS_BITMAP) {
        // Only a copy loses its name: LoadNamedImage still needs the original one when WM_CREATE
        // follows.
        CREATESTRUCTA copy = *cs;
        copy.lpszName = "";
        return DefWindowProcA(h, msg, wp, reinterpret_cast<LPARAM>(&copy));
      }
      return DefWindowProcA(h, msg, wp, lp);
    }
    case WM_CREATE:
      LoadNamedImage(h, reinterpret_cast<CREATESTRUCTA*>(lp));
      return 0;
    case WM_NCDESTROY:
      return DefWindowProcA(h, msg, wp, lp);
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT: {
      ctl::PaintScope ps(h, wp);
      if (ps.dc()) Paint(h, ps.dc());
      return 0;
    }
    case WM_NCHITTEST:
      // HTTRANSPARENT passes the search on to the window underneath, so the parent gets the click.
      if (!(StyleOf(h) & SS_NOTIFY)) return HTTRANSPARENT;
      return DefWindowProcA(h, msg, wp, lp);
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case WM_SETFONT:
      d->font = reinterpret_cast<HFONT>(wp);
      if (LOWORD(lp)) InvalidateRect(h, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(d->font);
    case WM_SETTEXT: {
      LRESULT r = DefWindowProcA(h, msg, wp, lp);
      InvalidateRect(h, nullptr, TRUE);
      return r;
    }
    case WM_SIZE:
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    case WM_ENABLE:
      InvalidateRect(h, nullptr, TRUE);
      if (StyleOf(h) & SS_NOTIFY) ctl::NotifyParent(h, wp ? STN_ENABLE : STN_DISABLE);
      return 0;
    // A double click arrives as a press and then WM_LBUTTONDBLCLK, so the parent hears STN_CLICKED
    // before STN_DBLCLK.
    case WM_LBUTTONDOWN:
      if (StyleOf(h) & SS_NOTIFY) ctl::NotifyParent(h, STN_CLICKED);
      return 0;
    case WM_LBUTTONDBLCLK:
      if (StyleOf(h) & SS_NOTIFY) ctl::NotifyParent(h, STN_DBLCLK);
      return 0;
    case STM_SETICON:
      return reinterpret_cast<LRESULT>(SetImage(h, IMAGE_ICON, reinterpret_cast<HANDLE>(wp)));
    case STM_GETICON:
      return d->imageType == IMAGE_ICON ? reinterpret_cast<LRESULT>(d->image) : 0;
    case STM_SETIMAGE:
      return reinterpret_cast<LRESULT>(SetImage(h, static_cast<UINT>(wp), reinterpret_cast<HANDLE>(lp)));
    case STM_GETIMAGE:
      // A type other than the stored one answers 0. Before any picture is set the type is
      // IMAGE_BITMAP and the handle null.
      return d->imageType == wp ? reinterpret_cast<LRESULT>(d->image) : 0;
    default:
      return DefWindowProcA(h, msg, wp, lp);
  }
}
constexpr WNDPROC StaticProc = ctl::StateProc<StaticData, StaticMessage>;

}  // namespace

void RegisterStaticClass() {
  // CS_DBLCLKS is needed for WM_LBUTTONDBLCLK to arrive at all.
  ctl::RegisterClass(WC_STATICA, StaticProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, IDC_ARROW, nullptr);
}
