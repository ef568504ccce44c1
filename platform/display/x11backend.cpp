#include "platform/display/x11backend.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cctype>
#include <clocale>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/display/x11keys.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/surface.h"
#include "platform/user/input.h"
#include "platform/user/window.h"
#include "platform/win32/codepage.h"
#include "platform/win32/kernel.h"

// Xlib last: its macros (None, Bool, Status, True, False) would otherwise reach our headers.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xinerama.h>
#include <X11/extensions/Xrandr.h>
#include <X11/extensions/shape.h>

namespace {

// X errors arrive asynchronously on whichever thread reads the reply. Most are harmless races
// (a window the peer closed, focus on a window not yet viewable); the default handler would end
// the program, so errors are counted instead and the few calls that care compare the count.
std::atomic<unsigned long> g_errorCount{0};

int OnXError(Display*, XErrorEvent*) {
  g_errorCount.fetch_add(1);
  return 0;
}

// A lost connection to the X server (the server ended, the forwarded display dropped) cannot be
// recovered from. Xlib's own handler calls exit() on the thread that noticed, mostly the event
// thread: the program's exit handlers and static destructors would then tear down objects the UI
// thread is still using and the program would crash instead of ending. The program ends here at
// once, saying why.
int OnXIOError(Display* d) {
  const char* name = d ? DisplayString(d) : nullptr;
  std::fprintf(stderr, "lost the connection to the X display %s; quitting\n", name && *name ? name : "(unknown)");
  std::fflush(stderr);
  _exit(1);
}

std::once_flag g_initThreads;

constexpr long kTopEventMask = ExposureMask | StructureNotifyMask | KeyPressMask | KeyReleaseMask | ButtonPressMask |
                               ButtonReleaseMask | PointerMotionMask | EnterWindowMask | LeaveWindowMask |
                               FocusChangeMask | PropertyChangeMask;
constexpr long kPointerGrabMask =
    ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask | LeaveWindowMask;

// Frames smaller than this go as plain images (see PutFrame).
constexpr size_t kShmMinPixels = 64 * 1024;
// The shared segment holds a band of rows this large, not the whole window: a large frame goes
// through it band by band, waiting for the server to read one before the next is written. A
// window-sized segment would keep a second copy of the window resident for the little saved
// round trips (a full frame of a 1600 x 1000 window is four bands, for no measurable cost in time).
constexpr size_t kShmBandBytes = 2 << 20;
constexpr int kShmMinBandRows = 16;

// Motif window-manager hints: the only widely honoured way to ask for no decoration.
constexpr long kMwmHintsDecorations = 1L << 1;

std::string Latin1ToUtf8(const unsigned char* p, size_t n) {
  std::string out;
  out.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    if (p[i] < 0x80) {
      out += static_cast<char>(p[i]);
    } else {
      out += static_cast<char>(0xC0 | (p[i] >> 6));
      out += static_cast<char>(0x80 | (p[i] & 0x3F));
    }
  }
  return out;
}

// UTF-8 to Latin-1 for the STRING target; characters beyond Latin-1 become "?".
std::string Utf8ToLatin1(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    int len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    unsigned cp = 0;
    if (len == 2 && i + 1 < s.size()) cp = ((c & 0x1F) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3F);
    out += (cp >= 0x80 && cp <= 0xFF) ? static_cast<char>(cp) : '?';
    i += len;
  }
  return out;
}

int CursorShapeOf(int standardId) {
  switch (standardId) {
    case 32513: return XC_xterm;               // IDC_IBEAM
    case 32514: return XC_watch;               // IDC_WAIT
    case 32515: return XC_crosshair;           // IDC_CROSS
    case 32516: return XC_sb_up_arrow;         // IDC_UPARROW
    case 32640:                                // IDC_SIZE
    case 32646: return XC_fleur;               // IDC_SIZEALL
    case 32642: return XC_bottom_right_corner; // IDC_SIZENWSE
    case 32643: return XC_bottom_left_corner;  // IDC_SIZENESW
    case 32644: return XC_sb_h_double_arrow;   // IDC_SIZEWE
    case 32645: return XC_sb_v_double_arrow;   // IDC_SIZENS
    case 32648: return XC_circle;              // IDC_NO
    case 32649: return XC_hand2;               // IDC_HAND
    case 32650: return XC_watch;               // IDC_APPSTARTING
    case 32651: return XC_question_arrow;      // IDC_HELP
    default: return XC_left_ptr;               // IDC_ARROW and anything else
  }
}

int MaskShift(unsigned long m) { return m ? __builtin_ctzl(m) : 0; }
int MaskBits(unsigned long m) { return __builtin_popcountl(m); }

}  // namespace

struct X11Backend::Impl {
  struct Top {
    HWND hwnd = nullptr;
    Window win = 0;
    XIC ic = nullptr;
    RECT rect = {0, 0, 0, 0};
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND owner = nullptr;
    bool overrideRedirect = false;
    bool shown = false;            // as the window system last asked
    unsigned long raisedAt = 0;    // pop-ups: when last put on top, to keep their order
    bool mapped = false;
    bool iconic = false;           // the window manager shows it as an icon (as we asked or it did)
    unsigned long stateSerial = 0;  // WM_STATE news older than our last iconify or restore are stale
    bool wmIconic = false;         // the last WM_STATE the window manager set
    int echoIconic = 0, echoNormal = 0;  // WM_STATE changes still to come as answers to our requests
    bool wantFocus = false;
    unsigned long moveSerial = 0;  // configure events older than our last move are stale
    // A place reported before our last move may still wait in the window system's queue and be
    // taken after the move: the next configure event is reported even when it is what we asked
    // for, so the server's answer has the last word.
    bool reportNext = false;
    Window parent = 0;  // as of the events read so far: the root, or a window manager's frame
    RECT exposed = {0, 0, 0, 0};   // Expose rectangles gathered until the last of a series
    bool haveExposed = false;
    // MIT-SHM image of the window (reused while the surface fits in it).
    XShmSegmentInfo shm = {};
    XImage* shmImage = nullptr;
    bool shmPending = false;  // the server may still be reading the segment
  };

  Display* dpy = nullptr;
  int screen = 0;
  Window root = 0;
  Visual* visual = nullptr;
  int depth = 0;
  bool fastPixels = false;  // 0x00RRGGBB in 32-bit little-endian pixels: surfaces go as they are
  bool shmAvailable = false;
  bool shapeAvailable = false;  // the X Shape extension: window regions
  bool hasWm = false;
  size_t pixelsSent = 0;  // for tests and benchmarks
  unsigned long raises = 0;  // counts pop-ups put on top
  GC gc = nullptr;
  std::string appName;

  std::mutex xmu;  // every use of dpy and of everything below
  std::thread thread;
  bool stop = false;
  int wake[2] = {-1, -1};

  std::unordered_map<HWND, std::unique_ptr<Top>> tops;
  std::unordered_map<Window, Top*> byWindow;

  XIM im = nullptr;
  XIMStyle imStyle = 0;

  // Cursors.
  std::unordered_map<int, Cursor> fontCursors;
  Cursor blankCursor = 0;
  Cursor appCursor = 0;
  HCURSOR appCursorHandle = nullptr;
  Cursor current = 0;
  Window grab = 0;

  // Input state (event thread).
  Time lastTime = 0;
  bool haveTickOffset = false;
  int32_t tickOffset = 0;
  bool shiftDown = false, ctrlDown = false, altDown = false;

  // Clipboard.
  Window clipWindow = 0;
  bool owning = false;
  Time ownedSince = 0;  // the time we took the selection with (TIMESTAMP target)
  std::string owned;    // UTF-8
  std::mutex getMu;   // one GetClipboardText at a time
  std::mutex reqMu;   // the request below, shared with the event thread
  std::condition_variable reqCv;
  struct Request {
    bool active = false;
    bool done = false;
    bool ok = false;
    bool incremental = false;
    Atom target = 0;
    std::string data;  // UTF-8
  } req;

  struct Atoms {
    Atom wmProtocols, wmDeleteWindow, netWmPing, netWmName, utf8String, netWmWindowType, typeNormal, typeDialog,
        typeUtility, netWmState, stateAbove, stateSkipTaskbar, netWmPid, motifHints, netWmOpacity, netWorkarea,
        netActiveWindow, netSupportingWmCheck, clipboard, targets, text, incr, textPlainUtf8, timestamp,
        selectionProperty, compoundText, wmState, netWmUserTime;
  } a = {};

  ~Impl() {
    if (wake[0] >= 0) close(wake[0]);
    if (wake[1] >= 0) close(wake[1]);
  }

  // ---- Locking ----------------------------------------------------------------------------

  // Held by every call from the window system. On the way out the requests are flushed, and if
  // a reply read on this thread queued events, the event thread is woken to handle them (it
  // waits on the socket, which will not become readable for events already read).
  struct Locked {
    explicit Locked(Impl* i) : impl(i), lk(i->xmu) {}
    ~Locked() {
      XFlush(impl->dpy);
      if (XQLength(impl->dpy) > 0) impl->Wake();
    }
    Impl* impl;
    std::lock_guard<std::mutex> lk;
  };

  void Wake() {
    char c = 1;
    ssize_t r = write(wake[1], &c, 1);
    (void)r;  // a full pipe already wakes the thread
  }

  Top* Find(HWND hwnd) {
    auto it = tops.find(hwnd);
    return it == tops.end() ? nullptr : it->second.get();
  }
  Top* FindWindow(Window w) {
    auto it = byWindow.find(w);
    return it == byWindow.end() ? nullptr : it->second;
  }

  // ---- Start ------------------------------------------------------------------------------

  bool Start(const char* displayName) {
    std::call_once(g_initThreads, [] { XInitThreads(); });
    // The input method is chosen by the locale; a program started in the C locale still wants
    // the user's one (and its UTF-8) for CJK input. Only LC_CTYPE is touched.
    const char* loc = std::setlocale(LC_CTYPE, nullptr);
    if (!loc || std::strcmp(loc, "C") == 0 || std::strcmp(loc, "POSIX") == 0) {
      if (!std::setlocale(LC_CTYPE, "") || !XSupportsLocale()) {
        if (!std::setlocale(LC_CTYPE, "C.UTF-8") || !XSupportsLocale()) std::setlocale(LC_CTYPE, "C");
      }
    }
    dpy = XOpenDisplay(displayName);
    if (!dpy) return false;
    XSetErrorHandler(OnXError);
    XSetIOErrorHandler(OnXIOError);
    screen = DefaultScreen(dpy);
    root = RootWindow(dpy, screen);
    visual = DefaultVisual(dpy, screen);
    depth = DefaultDepth(dpy, screen);
    gc = XCreateGC(dpy, root, 0, nullptr);
    XSetGraphicsExposures(dpy, gc, False);

    int bpp = 0;
    int nFormats = 0;
    if (XPixmapFormatValues* f = XListPixmapFormats(dpy, &nFormats)) {
      for (int i = 0; i < nFormats; ++i) {
        if (f[i].depth == depth) bpp = f[i].bits_per_pixel;
      }
      XFree(f);
    }
    fastPixels = visual->c_class == TrueColor && (depth == 24 || depth == 32) && bpp == 32 &&
                 visual->red_mask == 0xFF0000 && visual->green_mask == 0xFF00 && visual->blue_mask == 0xFF &&
                 ImageByteOrder(dpy) == LSBFirst;
    shmAvailable = fastPixels && XShmQueryExtension(dpy);
    int shapeEvent = 0, shapeError = 0;
    shapeAvailable = XShapeQueryExtension(dpy, &shapeEvent, &shapeError);

    InternAtoms();
    Bool detectable = False;
    XkbSetDetectableAutoRepeat(dpy, True, &detectable);  // repeats come as presses only, as on Windows
    hasWm = WindowManagerRunning();

    clipWindow = XCreateSimpleWindow(dpy, root, -10, -10, 1, 1, 0, 0, 0);
    XSelectInput(dpy, clipWindow, PropertyChangeMask);

    OpenInputMethod();

    if (pipe2(wake, O_NONBLOCK | O_CLOEXEC) != 0) {
      wake[0] = wake[1] = -1;
      return false;
    }
    XFlush(dpy);
    thread = std::thread([this] { Run(); });
    return true;
  }

  void InternAtoms() {
    static const char* const kNames[] = {"WM_PROTOCOLS",
                                         "WM_DELETE_WINDOW",
                                         "_NET_WM_PING",
                                         "_NET_WM_NAME",
                                         "UTF8_STRING",
                                         "_NET_WM_WINDOW_TYPE",
                                         "_NET_WM_WINDOW_TYPE_NORMAL",
                                         "_NET_WM_WINDOW_TYPE_DIALOG",
                                         "_NET_WM_WINDOW_TYPE_UTILITY",
                                         "_NET_WM_STATE",
                                         "_NET_WM_STATE_ABOVE",
                                         "_NET_WM_STATE_SKIP_TASKBAR",
                                         "_NET_WM_PID",
                                         "_MOTIF_WM_HINTS",
                                         "_NET_WM_WINDOW_OPACITY",
                                         "_NET_WORKAREA",
                                         "_NET_ACTIVE_WINDOW",
                                         "_NET_SUPPORTING_WM_CHECK",
                                         "CLIPBOARD",
                                         "TARGETS",
                                         "TEXT",
                                         "INCR",
                                         "text/plain;charset=utf-8",
                                         "TIMESTAMP",
                                         "GOX_SELECTION",
                                         "COMPOUND_TEXT",
                                         "WM_STATE",
                                         "_NET_WM_USER_TIME"};
    constexpr int n = sizeof(kNames) / sizeof(kNames[0]);
    static_assert(sizeof(Atoms) == n * sizeof(Atom), "one name per atom");
    Atom out[n];
    XInternAtoms(dpy, const_cast<char**>(kNames), n, False, out);
    std::memcpy(&a, out, sizeof(out));
  }

  bool WindowManagerRunning() {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool found = XGetWindowProperty(dpy, root, a.netSupportingWmCheck, 0, 1, False, XA_WINDOW, &type, &format, &count,
                                    &after, &data) == Success &&
                 count == 1;
    if (data) XFree(data);
    return found;
  }

  static void OnImDestroyed(XIM, XPointer client, XPointer) {
    // Called from inside Xlib with xmu held: the server of the input method went away, and with
    // it every input context. Keys go on without it (XLookupString).
    auto* self = reinterpret_cast<Impl*>(client);
    self->im = nullptr;
    for (auto& t : self->tops) t.second->ic = nullptr;
  }

  void OpenInputMethod() {
    XSetLocaleModifiers("");
    im = XOpenIM(dpy, nullptr, nullptr, nullptr);
    if (!im) {
      XSetLocaleModifiers("@im=none");
      im = XOpenIM(dpy, nullptr, nullptr, nullptr);
    }
    if (!im) return;
    XIMStyles* styles = nullptr;
    if (XGetIMValues(im, XNQueryInputStyle, &styles, nullptr) == nullptr && styles) {
      // The input method draws its own pre-edit and status windows: the one style every CJK
      // input method offers and the only one that needs nothing from the window being typed in.
      for (int pass = 0; pass < 2 && !imStyle; ++pass) {
        XIMStyle want = pass == 0 ? (XIMPreeditNothing | XIMStatusNothing) : (XIMPreeditNone | XIMStatusNone);
        for (unsigned short i = 0; i < styles->count_styles; ++i) {
          if (styles->supported_styles[i] == want) imStyle = want;
        }
      }
      XFree(styles);
    }
    if (!imStyle) {
      XCloseIM(im);
      im = nullptr;
      return;
    }
    XIMCallback cb;
    cb.client_data = reinterpret_cast<XPointer>(this);
    cb.callback = reinterpret_cast<XIMProc>(&Impl::OnImDestroyed);
    XSetIMValues(im, XNDestroyCallback, &cb, nullptr);
  }

  // ---- Stop -------------------------------------------------------------------------------

  void Stop() {
    if (thread.joinable()) {
      {
        std::lock_guard<std::mutex> lk(xmu);
        stop = true;
      }
      Wake();
      thread.join();
    }
    if (!dpy) return;
    std::lock_guard<std::mutex> lk(xmu);
    while (!tops.empty()) DestroyTop(tops.begin()->second.get());
    for (auto& c : fontCursors) XFreeCursor(dpy, c.second);
    if (blankCursor) XFreeCursor(dpy, blankCursor);
    if (appCursor) XFreeCursor(dpy, appCursor);
    if (im) XCloseIM(im);
    if (clipWindow) XDestroyWindow(dpy, clipWindow);
    if (gc) XFreeGC(dpy, gc);
    XCloseDisplay(dpy);
    dpy = nullptr;
  }

  // ---- Top-level windows (xmu held) --------------------------------------------------------

  static bool WantsOverrideRedirect(DWORD style, DWORD ex) {
    // Menus, tool tips and drop-down lists: pop-ups without a caption that must appear exactly
    // where they are put, above everything, without the window manager's frame or focus.
    return (style & WS_POPUP) && (style & WS_CAPTION) != WS_CAPTION && (ex & WS_EX_TOOLWINDOW);
  }

  void ApplyDecorations(Top* t) {
    // The window system draws every frame itself (caption, buttons, sizing border) and runs the
    // move and size loops, as Windows does: the window manager's own frame would be a second
    // one. It still gets the title (task bar, window lists), stacking and focus.
    long hints[5] = {kMwmHintsDecorations, 0, 0, 0, 0};
    XChangeProperty(dpy, t->win, a.motifHints, a.motifHints, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(hints), 5);
    Atom type = a.typeNormal;
    if (t->exStyle & WS_EX_TOOLWINDOW) {
      type = a.typeUtility;
    } else if (t->owner && (t->style & WS_CAPTION) == WS_CAPTION && !(t->style & WS_MAXIMIZEBOX)) {
      type = a.typeDialog;
    }
    XChangeProperty(dpy, t->win, a.netWmWindowType, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&type), 1);
    // Owned and tool windows stay off the task bar, as on Windows (unless WS_EX_APPWINDOW).
    bool skip = (t->exStyle & WS_EX_TOOLWINDOW) || (t->owner && !(t->exStyle & WS_EX_APPWINDOW));
    SetWmState(t, a.stateSkipTaskbar, skip);
    SetWmState(t, a.stateAbove, (t->exStyle & WS_EX_TOPMOST) != 0);
  }

  // _NET_WM_STATE: a property before the window is mapped, a request to the window manager after.
  void SetWmState(Top* t, Atom state, bool on) {
    if (t->mapped && hasWm) {
      XEvent e = {};
      e.xclient.type = ClientMessage;
      e.xclient.window = t->win;
      e.xclient.message_type = a.netWmState;
      e.xclient.format = 32;
      e.xclient.data.l[0] = on ? 1 : 0;
      e.xclient.data.l[1] = static_cast<long>(state);
      e.xclient.data.l[3] = 1;
      XSendEvent(dpy, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
      return;
    }
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<Atom> states;
    if (XGetWindowProperty(dpy, t->win, a.netWmState, 0, 64, False, XA_ATOM, &type, &format, &count, &after, &data) ==
            Success &&
        data && format == 32) {
      Atom* list = reinterpret_cast<Atom*>(data);
      for (unsigned long i = 0; i < count; ++i) {
        if (list[i] != state) states.push_back(list[i]);
      }
    }
    if (data) XFree(data);
    if (on) states.push_back(state);
    XChangeProperty(dpy, t->win, a.netWmState, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(states.data()), static_cast<int>(states.size()));
  }

  void ApplySizeHints(Top* t) {
    if (t->overrideRedirect) return;
    XSizeHints* h = XAllocSizeHints();
    if (!h) return;
    // The window's own position is its place on the screen; the frame goes around it.
    h->flags = USPosition | USSize | PWinGravity;
    h->x = t->rect.left;
    h->y = t->rect.top;
    h->width = std::max(1, static_cast<int>(t->rect.right - t->rect.left));
    h->height = std::max(1, static_cast<int>(t->rect.bottom - t->rect.top));
    h->win_gravity = StaticGravity;
    if (!(t->style & WS_THICKFRAME)) {
      // Without a sizing border the user cannot resize it on Windows either.
      h->flags |= PMinSize | PMaxSize;
      h->min_width = h->max_width = h->width;
      h->min_height = h->max_height = h->height;
    }
    XSetWMNormalHints(dpy, t->win, h);
    XFree(h);
  }

  void ApplyTitle(Top* t, const char* title) {
    std::string utf8 = AcpToUtf8(title ? title : "");
    XChangeProperty(dpy, t->win, a.netWmName, a.utf8String, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(utf8.data()), static_cast<int>(utf8.size()));
    char* list[1] = {utf8.data()};
    XTextProperty prop = {};
    if (Xutf8TextListToTextProperty(dpy, list, 1, XStdICCTextStyle, &prop) >= Success) {
      XSetWMName(dpy, t->win, &prop);
      XSetWMIconName(dpy, t->win, &prop);
      if (prop.value) XFree(prop.value);
    }
  }

  void CreateInputContext(Top* t) {
    if (!im || t->overrideRedirect) return;
    t->ic = XCreateIC(im, XNInputStyle, imStyle, XNClientWindow, t->win, XNFocusWindow, t->win, nullptr);
    if (!t->ic) return;
    unsigned long filter = 0;
    XGetICValues(t->ic, XNFilterEvents, &filter, nullptr);
    XSelectInput(dpy, t->win, kTopEventMask | static_cast<long>(filter));
  }

  bool CreateTop(const UserTopLevelInfo& info) {
    auto t = std::make_unique<Top>();
    t->hwnd = info.hwnd;
    t->rect = info.rect;
    t->style = info.style;
    t->exStyle = info.exStyle;
    t->owner = info.owner;
    t->overrideRedirect = WantsOverrideRedirect(info.style, info.exStyle);
    int w = std::max(1, static_cast<int>(info.rect.right - info.rect.left));
    int h = std::max(1, static_cast<int>(info.rect.bottom - info.rect.top));
    XSetWindowAttributes wa = {};
    wa.background_pixmap = 0;  // None: the surface paints everything, no flash of background
    wa.border_pixel = 0;
    wa.bit_gravity = NorthWestGravity;
    wa.event_mask = kTopEventMask;
    wa.override_redirect = t->overrideRedirect ? True : False;
    wa.save_under = t->overrideRedirect ? True : False;
    wa.cursor = current;
    unsigned long mask = CWBackPixmap | CWBorderPixel | CWBitGravity | CWEventMask | CWOverrideRedirect | CWSaveUnder;
    if (current) mask |= CWCursor;
    t->win = XCreateWindow(dpy, root, info.rect.left, info.rect.top, w, h, 0, depth, InputOutput, visual, mask, &wa);
    t->parent = root;
    if (!t->win) return false;

    XClassHint cls;
    std::string res = appName;
    std::string resClass = appName;
    if (!resClass.empty()) resClass[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(resClass[0])));
    cls.res_name = res.data();
    cls.res_class = resClass.data();
    XSetClassHint(dpy, t->win, &cls);
    XWMHints* wm = XAllocWMHints();
    if (wm) {
      wm->flags = InputHint | StateHint;
      wm->input = True;
      wm->initial_state = NormalState;
      XSetWMHints(dpy, t->win, wm);
      XFree(wm);
    }
    Atom protocols[2] = {a.wmDeleteWindow, a.netWmPing};
    XSetWMProtocols(dpy, t->win, protocols, 2);
    long pid = static_cast<long>(getpid());
    XChangeProperty(dpy, t->win, a.netWmPid, XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&pid),
                    1);
    if (t->owner) {
      if (Top* o = Find(t->owner)) XSetTransientForHint(dpy, t->win, o->win);
    }
    ApplyTitle(t.get(), info.title);
    if (!t->overrideRedirect) ApplyDecorations(t.get());
    ApplySizeHints(t.get());
    CreateInputContext(t.get());
    byWindow[t->win] = t.get();
    tops[info.hwnd] = std::move(t);
    return true;
  }

  void FreeShm(Top* t) {
    if (!t->shmImage) return;
    if (t->shmPending) XSync(dpy, False);
    XShmDetach(dpy, &t->shm);
    XSync(dpy, False);
    t->shmImage->data = nullptr;
    XDestroyImage(t->shmImage);
    shmdt(t->shm.shmaddr);
    t->shmImage = nullptr;
    t->shmPending = false;
  }

  void DestroyTop(Top* t) {
    if (grab == t->win) {
      XUngrabPointer(dpy, CurrentTime);
      grab = 0;
    }
    if (t->ic) XDestroyIC(t->ic);
    FreeShm(t);
    XDestroyWindow(dpy, t->win);
    HWND hwnd = t->hwnd;
    byWindow.erase(t->win);
    tops.erase(hwnd);  // frees t
  }

  // A window shown without activation (a floating tool bar, a tip-like frame) must not take the
  // keyboard from the window the user works in: a user time of 0 asks the window manager not to
  // focus it when it maps. A window shown or made active by the program drops that request.
  void SetFocusOnMap(Top* t, bool focus) {
    if (t->overrideRedirect) return;
    if (focus) {
      XDeleteProperty(dpy, t->win, a.netWmUserTime);
    } else {
      long zero = 0;
      XChangeProperty(dpy, t->win, a.netWmUserTime, XA_CARDINAL, 32, PropModeReplace,
                      reinterpret_cast<unsigned char*>(&zero), 1);
    }
  }

  void RequestFocus(Top* t) {
    if (t->overrideRedirect) return;
    SetFocusOnMap(t, true);
    if (hasWm) {
      XEvent e = {};
      e.xclient.type = ClientMessage;
      e.xclient.window = t->win;
      e.xclient.message_type = a.netActiveWindow;
      e.xclient.format = 32;
      e.xclient.data.l[0] = 1;  // from an application
      e.xclient.data.l[1] = static_cast<long>(lastTime);
      XSendEvent(dpy, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    }
    if (t->mapped) {
      XSetInputFocus(dpy, t->win, RevertToParent, CurrentTime);
      t->wantFocus = false;
    } else {
      t->wantFocus = true;  // on MapNotify: focus on an unviewable window is an error
    }
  }

  // ---- Stacking (xmu held) ----------------------------------------------------------------

  // Pop-ups (menus, tips, drop-down lists) are override-redirect windows beside the window
  // manager's frames. Raising a managed window would cover them, where on Windows they float
  // above every ordinary window; so after each raise of a managed window the shown pop-ups go
  // back on top, in the order they were last put there.
  void RaisePopup(Top* t) {
    t->raisedAt = ++raises;
    XRaiseWindow(dpy, t->win);
  }

  void RaisePopups() {
    std::vector<Top*> popups;
    for (auto& e : tops) {
      if (e.second->overrideRedirect && e.second->shown) popups.push_back(e.second.get());
    }
    std::sort(popups.begin(), popups.end(), [](Top* a, Top* b) { return a->raisedAt < b->raisedAt; });
    for (Top* p : popups) XRaiseWindow(dpy, p->win);
  }

  // Owned windows stay above their owner, as on Windows: a raised owner takes its owned
  // windows (and theirs) up with it, directly above it and in the order they had. A window
  // manager does this itself for transient windows (WM_TRANSIENT_FOR, set at creation); on a
  // bare server nobody would, and a click that raised a frame would bury its floating bars and
  // modeless dialogs behind it.
  void RaiseOwned(Top* owner) {
    if (hasWm || owner->overrideRedirect) return;
    std::unordered_map<Window, unsigned> order;  // bottom to top, as the server stacks them
    Window rootRet = 0, parentRet = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(dpy, root, &rootRet, &parentRet, &children, &count)) {
      for (unsigned i = 0; i < count; ++i) order[children[i]] = i;
      if (children) XFree(children);
    }
    Window below = owner->win;
    PlaceOwned(owner, order, &below, 0);
  }

  void PlaceOwned(Top* owner, const std::unordered_map<Window, unsigned>& order, Window* below, int depth) {
    if (depth > 32) return;  // owners form a tree; this only stops a cycle made by mistake
    std::vector<std::pair<unsigned, Top*>> owned;
    for (auto& e : tops) {
      Top* t = e.second.get();
      if (t == owner || t->owner != owner->hwnd || t->overrideRedirect) continue;
      auto it = order.find(t->win);
      owned.emplace_back(it == order.end() ? 0u : it->second, t);
    }
    std::sort(owned.begin(), owned.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [place, t] : owned) {
      XWindowChanges ch = {};
      ch.sibling = *below;
      ch.stack_mode = Above;
      XConfigureWindow(dpy, t->win, CWSibling | CWStackMode, &ch);
      *below = t->win;
      PlaceOwned(t, order, below, depth + 1);
    }
  }

  // The window's kind follows its styles even when they change after creation (a tool-tip makes
  // itself a tool window while it is being created, or at any time after): the X server only lets a window
  // change override-redirect while unmapped, so a shown window is unmapped around the change.
  void SetOverrideRedirect(Top* t, bool on) {
    bool wasShown = t->shown;
    if (wasShown) {
      if (t->overrideRedirect) XUnmapWindow(dpy, t->win);
      else XWithdrawWindow(dpy, t->win, screen);
    }
    XSetWindowAttributes wa = {};
    wa.override_redirect = on ? True : False;
    wa.save_under = on ? True : False;
    XChangeWindowAttributes(dpy, t->win, CWOverrideRedirect | CWSaveUnder, &wa);
    t->overrideRedirect = on;
    if (on) {
      if (t->ic) XDestroyIC(t->ic);
      t->ic = nullptr;
      XSelectInput(dpy, t->win, kTopEventMask);
    } else {
      ApplyDecorations(t);
      ApplySizeHints(t);
      CreateInputContext(t);
    }
    if (wasShown) {
      if (on) {
        XMapRaised(dpy, t->win);
        RaisePopup(t);
      } else {
        XMapWindow(dpy, t->win);
      }
    }
  }

  // Iconified through the window manager (ICCCM): WM_CHANGE_STATE for a mapped window, the
  // initial state hint for one mapped later; a map brings it back.
  void SetIconic(Top* t, bool on) {
    t->iconic = on;
    t->stateSerial = NextRequest(dpy);
    if (XWMHints* wm = XAllocWMHints()) {
      wm->flags = InputHint | StateHint;
      wm->input = True;
      wm->initial_state = on ? IconicState : NormalState;
      XSetWMHints(dpy, t->win, wm);
      XFree(wm);
    }
    if (!t->shown) return;
    if (on) {
      // Iconified by the window manager already (its own control): nothing to ask.
      if (!t->wmIconic) {
        XIconifyWindow(dpy, t->win, screen);
        ++t->echoIconic;
      }
    } else {
      if (t->wmIconic) ++t->echoNormal;
      XMapRaised(dpy, t->win);
      RaiseOwned(t);
      RaisePopups();
      RequestFocus(t);
    }
  }

  // The window manager's WM_STATE changed: an icon it made (or brought back) by itself, from a
  // task bar or its own controls, reaches the window system as a minimise or restore.
  void WmStateChanged(XPropertyEvent* pe, Top* t) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long state = -1;
    if (XGetWindowProperty(dpy, t->win, a.wmState, 0, 2, False, a.wmState, &type, &format, &count, &after, &data) ==
            Success &&
        data && format == 32 && count >= 1) {
      state = reinterpret_cast<long*>(data)[0];
    }
    if (data) XFree(data);
    if (state != IconicState && state != NormalState) return;
    bool iconic = state == IconicState;
    t->wmIconic = iconic;
    // The window manager answers our requests in its own time, maybe after we asked the opposite,
    // and by the time a change is read the property may have changed again: what agrees with
    // what we want puts us in step; what disagrees is an answer still to come when we asked for
    // it, else the window manager's own doing.
    if (iconic == t->iconic) {
      t->echoIconic = t->echoNormal = 0;
      return;
    }
    int& echo = iconic ? t->echoIconic : t->echoNormal;
    if (echo > 0) {
      --echo;
      return;
    }
    if (pe->serial < t->stateSerial || !t->shown || t->overrideRedirect) return;
    t->iconic = iconic;
    UserBackendIconic(t->hwnd, iconic ? TRUE : FALSE);
  }

  // ---- Pixels (xmu held) ------------------------------------------------------------------

  // A segment as wide as the surface and a band high (fewer rows when the surface has fewer).
  bool EnsureShm(Top* t, int w, int h) {
    // Rounded up, so a window being resized does not get a new segment at every step.
    int iw = (w + 63) & ~63;
    int ih = std::min(std::max(kShmMinBandRows, static_cast<int>(kShmBandBytes / (static_cast<size_t>(iw) * 4))),
                      (h + 63) & ~63);
    if (t->shmImage && t->shmImage->width >= w && t->shmImage->height >= ih) return true;
    FreeShm(t);
    XImage* img = XShmCreateImage(dpy, visual, depth, ZPixmap, nullptr, &t->shm, iw, ih);
    if (!img) return false;
    size_t bytes = static_cast<size_t>(img->bytes_per_line) * img->height;
    t->shm.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (t->shm.shmid < 0) {
      // No shared memory for us (limits, a sandbox): plain images rather than a retry per frame.
      shmAvailable = false;
      XDestroyImage(img);
      return false;
    }
    t->shm.shmaddr = static_cast<char*>(shmat(t->shm.shmid, nullptr, 0));
    if (t->shm.shmaddr == reinterpret_cast<char*>(-1)) {
      shmAvailable = false;
      shmctl(t->shm.shmid, IPC_RMID, nullptr);
      XDestroyImage(img);
      return false;
    }
    img->data = t->shm.shmaddr;
    t->shm.readOnly = True;
    unsigned long errors = g_errorCount.load();
    XShmAttach(dpy, &t->shm);
    XSync(dpy, False);
    // Marked for removal now: it goes away by itself when both sides have detached.
    shmctl(t->shm.shmid, IPC_RMID, nullptr);
    if (g_errorCount.load() != errors) {
      // A server on another machine cannot see our memory: plain images from now on.
      shmAvailable = false;
      img->data = nullptr;
      XDestroyImage(img);
      shmdt(t->shm.shmaddr);
      return false;
    }
    t->shmImage = img;
    return true;
  }

  // One frame's rectangles (already within the surface). Large frames go through the shared
  // segment, which costs a round trip to be sure the server has read the previous one; small ones
  // (a rubber band's four thin lines, a caret, a changed cell) go as plain images, which cost a
  // copy into the connection and no wait.
  void PutFrame(Top* t, GdiSurface* s, const RECT* rects, int n) {
    size_t pixels = 0;
    for (int i = 0; i < n; ++i) pixels += static_cast<size_t>(rects[i].right - rects[i].left) * (rects[i].bottom - rects[i].top);
    bool shm = fastPixels && shmAvailable && pixels >= kShmMinPixels && EnsureShm(t, s->Width(), s->Height());
    if (shm && t->shmPending) {
      XSync(dpy, False);  // the previous frame has been read
      t->shmPending = false;
    }
    XImage* img = shm ? t->shmImage : nullptr;
    int bandRows = img ? img->height : 0;
    int used = 0;  // rows of the segment holding pixels the server may not have read yet
    for (int i = 0; i < n; ++i) {
      const RECT& r = rects[i];
      int x = r.left, y = r.top, w = r.right - r.left, h = r.bottom - r.top;
      pixelsSent += static_cast<size_t>(w) * h;
      if (!shm) {
        PutPixels(t, s, x, y, w, h);
        continue;
      }
      for (int done = 0; done < h;) {
        int rows = std::min(h - done, bandRows);
        if (used + rows > bandRows) {
          XSync(dpy, False);  // the band is read: it can be written over
          used = 0;
        }
        for (int row = 0; row < rows; ++row) {
          std::memcpy(img->data + static_cast<size_t>(used + row) * img->bytes_per_line + static_cast<size_t>(x) * 4,
                      s->Row(y + done + row) + x, static_cast<size_t>(w) * 4);
        }
        XShmPutImage(dpy, t->win, gc, img, x, used, x, y + done, w, rows, False);
        t->shmPending = true;
        used += rows;
        done += rows;
      }
    }
  }

  // Without the shared segment: the surface's own memory as an image when its pixels are the
  // screen's, else converted.
  void PutPixels(Top* t, GdiSurface* s, int x, int y, int w, int h) {
    if (fastPixels && s->Stride() > 0) {
      XImage img = {};
      img.width = s->Width();
      img.height = s->Height();
      img.format = ZPixmap;
      img.data = reinterpret_cast<char*>(s->Bits());
      img.byte_order = LSBFirst;
      img.bitmap_unit = 32;
      img.bitmap_bit_order = LSBFirst;
      img.bitmap_pad = 32;
      img.depth = depth;
      img.bytes_per_line = s->Stride() * 4;
      img.bits_per_pixel = 32;
      img.red_mask = visual->red_mask;
      img.green_mask = visual->green_mask;
      img.blue_mask = visual->blue_mask;
      if (XInitImage(&img)) XPutImage(dpy, t->win, gc, &img, x, y, x, y, w, h);
      return;
    }
    // Another pixel layout (16-bit and friends): converted pixel by pixel. Slow, and rare.
    XImage* img = XCreateImage(dpy, visual, depth, ZPixmap, 0, nullptr, w, h, 32, 0);
    if (!img) return;
    img->data = static_cast<char*>(std::malloc(static_cast<size_t>(img->bytes_per_line) * h));
    if (!img->data) {
      XDestroyImage(img);
      return;
    }
    unsigned long rm = visual->red_mask, gm = visual->green_mask, bm = visual->blue_mask;
    int rs = MaskShift(rm), gs = MaskShift(gm), bs = MaskShift(bm);
    int rb = MaskBits(rm), gb = MaskBits(gm), bb = MaskBits(bm);
    for (int row = 0; row < h; ++row) {
      const uint32_t* src = s->Row(y + row) + x;
      for (int col = 0; col < w; ++col) {
        uint32_t p = src[col];
        unsigned long r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        unsigned long v = (((r >> (8 - std::min(rb, 8))) << rs) & rm) | (((g >> (8 - std::min(gb, 8))) << gs) & gm) |
                          (((b >> (8 - std::min(bb, 8))) << bs) & bm);
        XPutPixel(img, col, row, v);
      }
    }
    XPutImage(dpy, t->win, gc, img, 0, 0, x, y, w, h);
    XDestroyImage(img);
  }

  // ---- Cursors (xmu held) -----------------------------------------------------------------

  Cursor FontCursor(int id) {
    auto it = fontCursors.find(id);
    if (it != fontCursors.end()) return it->second;
    Cursor c = XCreateFontCursor(dpy, static_cast<unsigned>(CursorShapeOf(id)));
    fontCursors[id] = c;
    return c;
  }

  Cursor BlankCursor() {
    if (blankCursor) return blankCursor;
    char bits[1] = {0};
    Pixmap p = XCreateBitmapFromData(dpy, root, bits, 1, 1);
    XColor black = {};
    blankCursor = XCreatePixmapCursor(dpy, p, p, &black, &black, 0, 0);
    XFreePixmap(dpy, p);
    return blankCursor;
  }

  // An application cursor as a two-colour X cursor: Windows' AND/XOR masks map onto X's source
  // and mask bitmaps; inverted pixels (which X cannot show) become black.
  Cursor MakeCursor(HCURSOR hc) {
    ICONINFO ii = {};
    if (!GetIconInfo(reinterpret_cast<HICON>(hc), &ii)) return 0;
    GdiSurface* mask = ii.hbmMask ? GdiGetBitmapSurface(ii.hbmMask) : nullptr;
    GdiSurface* color = ii.hbmColor ? GdiGetBitmapSurface(ii.hbmColor) : nullptr;
    Cursor c = 0;
    if (mask && mask->Width() > 0) {
      int w = mask->Width();
      int h = color ? mask->Height() : mask->Height() / 2;
      if (color && (color->Width() < w || color->Height() < h)) h = 0;
      int stride = (w + 7) / 8;
      std::vector<char> src(static_cast<size_t>(stride) * std::max(h, 0), 0);
      std::vector<char> msk(src.size(), 0);
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          bool andBit = (mask->Row(y)[x] & 0xFFFFFF) != 0;
          bool black;
          bool shown;
          if (color) {
            uint32_t p = color->Row(y)[x];
            int lum = (((p >> 16) & 0xFF) * 30 + ((p >> 8) & 0xFF) * 59 + (p & 0xFF) * 11) / 100;
            shown = !andBit;
            black = lum < 128;
          } else {
            bool xorBit = (mask->Row(y + h)[x] & 0xFFFFFF) != 0;
            shown = !andBit || xorBit;
            black = !xorBit || andBit;
          }
          if (shown) msk[static_cast<size_t>(y) * stride + x / 8] |= static_cast<char>(1 << (x % 8));
          if (black) src[static_cast<size_t>(y) * stride + x / 8] |= static_cast<char>(1 << (x % 8));
        }
      }
      if (h > 0) {
        Pixmap ps = XCreateBitmapFromData(dpy, root, src.data(), w, h);
        Pixmap pm = XCreateBitmapFromData(dpy, root, msk.data(), w, h);
        XColor fg = {}, bg = {};
        bg.red = bg.green = bg.blue = 0xFFFF;
        bg.flags = fg.flags = DoRed | DoGreen | DoBlue;
        c = XCreatePixmapCursor(dpy, ps, pm, &fg, &bg, std::min<unsigned>(ii.xHotspot, w - 1),
                                std::min<unsigned>(ii.yHotspot, h - 1));
        XFreePixmap(dpy, ps);
        XFreePixmap(dpy, pm);
      }
    }
    if (ii.hbmMask) DeleteObject(ii.hbmMask);
    if (ii.hbmColor) DeleteObject(ii.hbmColor);
    return c;
  }

  // ---- Events (event thread, xmu held) ----------------------------------------------------

  void Run() {
    int xfd = ConnectionNumber(dpy);
    for (;;) {
      {
        std::lock_guard<std::mutex> lk(xmu);
        if (stop) return;
        while (XPending(dpy) > 0) {
          XEvent ev;
          XNextEvent(dpy, &ev);
          Handle(ev);
        }
      }
      pollfd fds[2] = {{xfd, POLLIN, 0}, {wake[0], POLLIN, 0}};
      int r = poll(fds, 2, -1);
      if (r > 0 && (fds[1].revents & POLLIN)) {
        char buf[64];
        while (read(wake[0], buf, sizeof buf) > 0) {
        }
      }
    }
  }

  DWORD TickOf(Time t) {
    if (t == 0) return 0;
    lastTime = t;
    // Server milliseconds onto GetTickCount: the smallest difference seen is the one with the
    // least delay in it, which keeps the gaps between events (double clicks) as the server saw.
    int32_t off = static_cast<int32_t>(GetTickCount() - static_cast<DWORD>(t));
    if (!haveTickOffset || off < tickOffset) {
      tickOffset = off;
      haveTickOffset = true;
    }
    DWORD tick = static_cast<DWORD>(t) + static_cast<DWORD>(tickOffset);
    return tick ? tick : 1;
  }

  static UINT MouseKeys(unsigned int state) {
    return ((state & ShiftMask) ? MK_SHIFT : 0) | ((state & ControlMask) ? MK_CONTROL : 0);
  }

  // GetKeyState follows the modifier state X reports with each event, also for presses the
  // program never saw (Shift held while the window got focus).
  void SyncModifiers(unsigned int state, DWORD time) {
    struct M {
      bool* tracked;
      bool down;
      UINT vk;
    } mods[3] = {{&shiftDown, (state & ShiftMask) != 0, VK_SHIFT},
                 {&ctrlDown, (state & ControlMask) != 0, VK_CONTROL},
                 {&altDown, (state & Mod1Mask) != 0, VK_MENU}};
    for (M& m : mods) {
      if (*m.tracked != m.down) {
        *m.tracked = m.down;
        UserInjectKey(m.vk, m.down ? TRUE : FALSE, nullptr, 0, time);
      }
    }
  }

  void TrackModifier(UINT vk, bool down) {
    if (vk == VK_SHIFT) shiftDown = down;
    if (vk == VK_CONTROL) ctrlDown = down;
    if (vk == VK_MENU) altDown = down;
  }

  void ReleaseModifiers() {
    if (shiftDown) UserInjectKey(VK_SHIFT, FALSE, nullptr, 0);
    if (ctrlDown) UserInjectKey(VK_CONTROL, FALSE, nullptr, 0);
    if (altDown) UserInjectKey(VK_MENU, FALSE, nullptr, 0);
    shiftDown = ctrlDown = altDown = false;
  }

  UINT VirtualKeyOf(XKeyEvent* ke, bool* extended) {
    KeySym ks = XLookupKeysym(ke, 0);
    // With Num Lock on, the keypad's second level is its digits.
    if (ks >= XK_KP_Space && ks <= XK_KP_Equal && (ke->state & Mod2Mask)) {
      KeySym ks1 = XLookupKeysym(ke, 1);
      if (ks1 >= XK_KP_0 && ks1 <= XK_KP_9) ks = ks1;
      if (ks1 == XK_KP_Decimal || ks1 == XK_KP_Separator) ks = ks1;
    }
    UINT vk = X11KeysymToVk(ks, extended);
    if (!vk) vk = X11KeycodeToUsVk(ke->keycode);
    return vk;
  }

  void HandleKey(XEvent& ev, Top* t) {
    XKeyEvent* ke = &ev.xkey;
    DWORD time = ev.xany.send_event ? 0 : TickOf(ke->time);
    if (ev.type == KeyRelease) {
      bool ext = false;
      UINT vk = VirtualKeyOf(ke, &ext);
      if (!vk) return;
      bool scanExt = false;
      UINT scan = X11KeycodeToScan(ke->keycode, &scanExt);
      SyncModifiers(ke->state, time);
      UserInjectKey(vk, FALSE, nullptr, 0, time, scan, (ext || scanExt) ? TRUE : FALSE);
      TrackModifier(vk, false);
      return;
    }
    char stackBuf[64];
    std::vector<char> heapBuf;
    char* buf = stackBuf;
    int cap = sizeof stackBuf;
    KeySym ks = NoSymbol;
    int n = 0;
    if (t && t->ic) {
      Status st = 0;
      n = Xutf8LookupString(t->ic, ke, buf, cap, &ks, &st);
      if (st == XBufferOverflow) {
        heapBuf.resize(static_cast<size_t>(n) + 1);
        buf = heapBuf.data();
        cap = n + 1;
        n = Xutf8LookupString(t->ic, ke, buf, cap, &ks, &st);
      }
      if (st != XLookupChars && st != XLookupBoth) n = 0;
    } else {
      unsigned char latin[32];
      int m = XLookupString(ke, reinterpret_cast<char*>(latin), sizeof latin, &ks, nullptr);
      std::string u = m > 0 ? Latin1ToUtf8(latin, static_cast<size_t>(m)) : std::string();
      if (u.empty()) {
        char tmp[8];
        int k = X11KeysymToUtf8(ks, tmp);
        u.assign(tmp, static_cast<size_t>(k));
      }
      n = static_cast<int>(std::min<size_t>(u.size(), sizeof stackBuf));
      std::memcpy(buf, u.data(), static_cast<size_t>(n));
    }
    std::string text;
    if (n > 0) text = Utf8ToAcp(std::string_view(buf, static_cast<size_t>(n)));

    // Text an input method committed comes as a key event without a key.
    if (ke->keycode == 0) {
      if (!text.empty()) UserInjectChar(text.data(), static_cast<int>(text.size()));
      return;
    }
    bool ext = false;
    UINT vk = VirtualKeyOf(ke, &ext);
    if (!vk) {
      if (!text.empty()) UserInjectChar(text.data(), static_cast<int>(text.size()));
      return;
    }
    if (vk == VK_DELETE) text.clear();  // X types DEL (0x7F) for it; Windows types nothing
    bool scanExt = false;
    UINT scan = X11KeycodeToScan(ke->keycode, &scanExt);
    SyncModifiers(ke->state, time);
    UserInjectKey(vk, TRUE, text.empty() ? nullptr : text.data(), static_cast<int>(text.size()), time, scan,
                  (ext || scanExt) ? TRUE : FALSE);
    TrackModifier(vk, true);
  }

  void HandleButton(XEvent& ev, Top* t) {
    XButtonEvent* be = &ev.xbutton;
    DWORD time = ev.xany.send_event ? 0 : TickOf(be->time);
    // The root coordinates are where the pointer was when the server made the event; the
    // window's own coordinates are relative to where the window was then, which after a move
    // still queued behind the event is not where it is now.
    int x = be->x_root;
    int y = be->y_root;
    NotePointerOrigin(ev, t, x, y, be->x, be->y);
    UINT keys = MouseKeys(be->state);
    SyncModifiers(be->state, time);
    bool down = ev.type == ButtonPress;
    UINT action = 0;
    int wheel = 0;
    switch (be->button) {
      case 1: action = down ? USER_MOUSE_LDOWN : USER_MOUSE_LUP; break;
      case 2: action = down ? USER_MOUSE_MDOWN : USER_MOUSE_MUP; break;
      case 3: action = down ? USER_MOUSE_RDOWN : USER_MOUSE_RUP; break;
      case 4: case 5:
        if (!down) return;
        action = USER_MOUSE_WHEEL;
        wheel = be->button == 4 ? WHEEL_DELTA : -WHEEL_DELTA;
        break;
      case 6: case 7:
        if (!down) return;
        action = USER_MOUSE_HWHEEL;
        wheel = be->button == 7 ? WHEEL_DELTA : -WHEEL_DELTA;
        break;
      case 8: action = down ? USER_MOUSE_X1DOWN : USER_MOUSE_X1UP; break;
      case 9: action = down ? USER_MOUSE_X2DOWN : USER_MOUSE_X2UP; break;
      default: return;
    }
    UserInjectMouseOver(t->hwnd, x, y, action, keys, wheel, time);
  }

  // A real pointer event says where the window was when the server made it: its root position
  // less its window position. A configure event read before a window manager reparented the
  // window, but turned into screen coordinates after, can leave the window system's idea of the
  // place wrong, and then clicks miss the window. Events older than our last move are history.
  void NotePointerOrigin(const XEvent& ev, Top* t, int rootX, int rootY, int winX, int winY) {
    if (ev.xany.send_event || ev.xany.serial < t->moveSerial || t->iconic) return;
    int x = rootX - winX, y = rootY - winY;
    // The window system's own idea is what clicks are tested against: a place it set while the
    // window was hidden, which the window manager overrode when it mapped the window, leaves it
    // wrong even when ours is right.
    RECT known = t->rect;
    if (!GetWindowRect(t->hwnd, &known)) known = t->rect;
    if (x == t->rect.left && y == t->rect.top && x == known.left && y == known.top) return;
    RECT r = {x, y, x + (t->rect.right - t->rect.left), y + (t->rect.bottom - t->rect.top)};
    t->rect = r;
    UserBackendConfigure(t->hwnd, r);
  }

  void HandleConfigure(XConfigureEvent* ce, Top* t) {
    // Our own moves come back too; anything the server processed before our last move is
    // history, and reporting it would undo the move. An icon's place is the window manager's.
    if (ce->serial < t->moveSerial || t->iconic) return;
    int x = ce->x, y = ce->y;
    if (!ce->send_event && t->parent != root) {
      // A real event is relative to the parent, which is the window manager's frame for a
      // managed window: ask where that is on the screen. One made before the window was
      // reparented is already in screen coordinates: asking now would give the frame's place.
      Window child = 0;
      XTranslateCoordinates(dpy, t->win, root, 0, 0, &x, &y, &child);
    }
    RECT r = {x, y, x + ce->width, y + ce->height};
    if (std::memcmp(&r, &t->rect, sizeof r) == 0 && !t->reportNext) return;
    t->reportNext = false;
    t->rect = r;
    UserBackendConfigure(t->hwnd, r);
  }

  void HandleExpose(XExposeEvent* xe, Top* t) {
    RECT r = {xe->x, xe->y, xe->x + xe->width, xe->y + xe->height};
    if (!t->haveExposed) {
      t->exposed = r;
      t->haveExposed = true;
    } else {
      t->exposed.left = std::min(t->exposed.left, r.left);
      t->exposed.top = std::min(t->exposed.top, r.top);
      t->exposed.right = std::max(t->exposed.right, r.right);
      t->exposed.bottom = std::max(t->exposed.bottom, r.bottom);
    }
    if (xe->count > 0) return;  // more of this series follow
    t->haveExposed = false;
    UserBackendExpose(t->hwnd, &t->exposed);
  }

  void Handle(XEvent& ev) {
    if (XFilterEvent(&ev, 0)) return;  // the input method's own traffic and keys it consumed
    switch (ev.type) {
      case SelectionRequest: ServeSelection(&ev.xselectionrequest); return;
      case SelectionClear:
        if (ev.xselectionclear.selection == a.clipboard && ev.xselectionclear.window == clipWindow) {
          owning = false;
          owned.clear();
          UserBackendClipboardLost();
        }
        return;
      case SelectionNotify: SelectionArrived(&ev.xselection); return;
      case PropertyNotify:
        if (ev.xproperty.window == clipWindow) {
          IncrementalChunk(&ev.xproperty);
        } else if (ev.xproperty.atom == a.wmState) {
          if (Top* t = FindWindow(ev.xproperty.window)) WmStateChanged(&ev.xproperty, t);
        }
        return;
      case MappingNotify:
        if (ev.xmapping.request == MappingKeyboard || ev.xmapping.request == MappingModifier)
          XRefreshKeyboardMapping(&ev.xmapping);
        return;
      default: break;
    }
    Top* t = FindWindow(ev.xany.window);
    if (!t) return;
    switch (ev.type) {
      case Expose: HandleExpose(&ev.xexpose, t); break;
      case ConfigureNotify: HandleConfigure(&ev.xconfigure, t); break;
      case MapNotify:
        t->mapped = true;
        if (t->wantFocus) RequestFocus(t);
        break;
      case UnmapNotify: t->mapped = false; break;
      case ReparentNotify: t->parent = ev.xreparent.parent; break;
      case KeyPress:
      case KeyRelease: HandleKey(ev, t); break;
      case ButtonPress:
      case ButtonRelease: HandleButton(ev, t); break;
      case MotionNotify: {
        // Only the latest position matters, as Windows keeps one WM_MOUSEMOVE pending.
        // Only moves queued right behind this one are merged, so clicks keep their order.
        XEvent next;
        while (XEventsQueued(dpy, QueuedAlready) > 0) {
          XPeekEvent(dpy, &next);
          if (next.type != MotionNotify || next.xmotion.window != t->win) break;
          XNextEvent(dpy, &ev);
        }
        DWORD time = ev.xany.send_event ? 0 : TickOf(ev.xmotion.time);
        NotePointerOrigin(ev, t, ev.xmotion.x_root, ev.xmotion.y_root, ev.xmotion.x, ev.xmotion.y);
        UserInjectMouseOver(t->hwnd, ev.xmotion.x_root, ev.xmotion.y_root, USER_MOUSE_MOVE,
                        MouseKeys(ev.xmotion.state), 0, time);
        break;
      }
      case EnterNotify:
        if (ev.xcrossing.mode == NotifyNormal) {
          NotePointerOrigin(ev, t, ev.xcrossing.x_root, ev.xcrossing.y_root, ev.xcrossing.x, ev.xcrossing.y);
          UserInjectMouseOver(t->hwnd, ev.xcrossing.x_root, ev.xcrossing.y_root, USER_MOUSE_MOVE,
                          MouseKeys(ev.xcrossing.state), 0, ev.xany.send_event ? 0 : TickOf(ev.xcrossing.time));
        }
        break;
      case LeaveNotify: {
        // With a button held the pointer is captured and still reports: not a leave.
        unsigned buttons = Button1Mask | Button2Mask | Button3Mask | Button4Mask | Button5Mask;
        if (ev.xcrossing.mode == NotifyNormal && ev.xcrossing.detail != NotifyInferior &&
            !(ev.xcrossing.state & buttons) && !grab) {
          UserInjectMouse(ev.xcrossing.x_root, ev.xcrossing.y_root, USER_MOUSE_LEAVE,
                          MouseKeys(ev.xcrossing.state), 0, ev.xany.send_event ? 0 : TickOf(ev.xcrossing.time));
        }
        break;
      }
      case FocusIn:
      case FocusOut: {
        XFocusChangeEvent* fe = &ev.xfocus;
        if (fe->mode == NotifyGrab || fe->mode == NotifyUngrab) break;  // a keyboard grab comes and goes
        if (fe->detail == NotifyPointer || fe->detail == NotifyPointerRoot || fe->detail == NotifyDetailNone) break;
        bool in = ev.type == FocusIn;
        if (t->ic) {
          if (in) XSetICFocus(t->ic);
          else XUnsetICFocus(t->ic);
        }
        if (!in) ReleaseModifiers();  // their releases will go to another program
        UserBackendFocus(t->hwnd, in ? TRUE : FALSE);
        break;
      }
      case ClientMessage:
        if (ev.xclient.message_type == a.wmProtocols && ev.xclient.format == 32) {
          Atom what = static_cast<Atom>(ev.xclient.data.l[0]);
          if (what == a.wmDeleteWindow) {
            UserBackendClose(t->hwnd);
          } else if (what == a.netWmPing) {
            ev.xclient.window = root;
            XSendEvent(dpy, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &ev);
          }
        }
        break;
      default: break;
    }
  }

  // ---- Clipboard (xmu held) ---------------------------------------------------------------

  size_t MaxPropertyBytes() {
    long units = XExtendedMaxRequestSize(dpy);
    if (units <= 0) units = XMaxRequestSize(dpy);
    return static_cast<size_t>(units) * 4 - 256;
  }

  void ServeSelection(XSelectionRequestEvent* r) {
    XEvent reply = {};
    reply.xselection.type = SelectionNotify;
    reply.xselection.requestor = r->requestor;
    reply.xselection.selection = r->selection;
    reply.xselection.target = r->target;
    reply.xselection.property = 0;
    reply.xselection.time = r->time;
    if (r->selection == a.clipboard && owning && r->owner == clipWindow) {
      Atom prop = r->property ? r->property : r->target;  // very old clients name no property
      if (r->target == a.targets) {
        Atom list[] = {a.targets, a.timestamp, a.utf8String, a.textPlainUtf8, XA_STRING, a.text};
        XChangeProperty(dpy, r->requestor, prop, XA_ATOM, 32, PropModeReplace, reinterpret_cast<unsigned char*>(list),
                        sizeof list / sizeof list[0]);
        reply.xselection.property = prop;
      } else if (r->target == a.timestamp) {
        long t = static_cast<long>(ownedSince);
        XChangeProperty(dpy, r->requestor, prop, XA_INTEGER, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&t),
                        1);
        reply.xselection.property = prop;
      } else if (r->target == a.utf8String || r->target == a.text || r->target == a.textPlainUtf8 ||
                 r->target == XA_STRING) {
        std::string data = r->target == XA_STRING ? Utf8ToLatin1(owned) : owned;
        Atom type = r->target == XA_STRING ? XA_STRING : r->target == a.textPlainUtf8 ? a.textPlainUtf8 : a.utf8String;
        // Text too large for one property is refused rather than cut short.
        if (data.size() <= MaxPropertyBytes()) {
          XChangeProperty(dpy, r->requestor, prop, type, 8, PropModeReplace,
                          reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
          reply.xselection.property = prop;
        }
      }
    }
    XSendEvent(dpy, r->requestor, False, 0, &reply);
  }

  // Reads (and deletes) our selection property; false when it is not there.
  bool ReadSelectionProperty(Atom* type, std::string* out) {
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(dpy, clipWindow, a.selectionProperty, 0, 0x1FFFFFFF, True, AnyPropertyType, type, &format,
                           &count, &after, &data) != Success) {
      return false;
    }
    if (data && format == 8) out->assign(reinterpret_cast<char*>(data), count);
    else out->clear();
    if (data) XFree(data);
    return *type != 0;
  }

  std::string ToUtf8(Atom type, const std::string& bytes) {
    if (type == a.utf8String || type == a.textPlainUtf8) return bytes;
    if (type == XA_STRING) return Latin1ToUtf8(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    if (type == a.compoundText) {
      XTextProperty prop;
      prop.value = reinterpret_cast<unsigned char*>(const_cast<char*>(bytes.data()));
      prop.encoding = type;
      prop.format = 8;
      prop.nitems = bytes.size();
      char** list = nullptr;
      int n = 0;
      std::string out;
      if (Xutf8TextPropertyToTextList(dpy, &prop, &list, &n) >= Success && list) {
        for (int i = 0; i < n; ++i) out += list[i];
        XFreeStringList(list);
      }
      return out;
    }
    return bytes;
  }

  void Finish(bool ok) {
    req.done = true;
    req.ok = ok;
    req.active = false;
    reqCv.notify_all();
  }

  void SelectionArrived(XSelectionEvent* se) {
    if (se->requestor != clipWindow || se->selection != a.clipboard) return;
    std::lock_guard<std::mutex> lk(reqMu);
    if (!req.active || req.incremental || se->target != req.target) return;
    if (se->property == 0) {
      Finish(false);
      return;
    }
    Atom type = 0;
    std::string bytes;
    if (!ReadSelectionProperty(&type, &bytes)) {
      Finish(false);
      return;
    }
    if (type == a.incr) {
      // Large text comes in pieces; deleting the property (done by the read) asks for the first.
      req.incremental = true;
      req.data.clear();
      return;
    }
    req.data = ToUtf8(type, bytes);
    Finish(true);
  }

  void IncrementalChunk(XPropertyEvent* pe) {
    if (pe->atom != a.selectionProperty || pe->state != PropertyNewValue) return;
    std::lock_guard<std::mutex> lk(reqMu);
    if (!req.active || !req.incremental) return;
    Atom type = 0;
    std::string bytes;
    if (!ReadSelectionProperty(&type, &bytes)) return;
    if (bytes.empty()) {
      Finish(true);  // the empty piece ends the transfer
      return;
    }
    req.data += ToUtf8(type, bytes);
  }

  // Asks the owner for the text; the answer is awaited without xmu (the event thread needs it).
  // 1: text, 0: the owner refused this target, -1: no answer.
  int RequestSelection(Atom target, std::string* utf8) {
    {
      Locked l(this);
      std::lock_guard<std::mutex> lk(reqMu);
      req = Request();
      req.active = true;
      req.target = target;
      XDeleteProperty(dpy, clipWindow, a.selectionProperty);
      XConvertSelection(dpy, a.clipboard, target, a.selectionProperty, clipWindow, lastTime ? lastTime : CurrentTime);
    }
    std::unique_lock<std::mutex> lk(reqMu);
    // A peer that never answers must not hang the program's UI thread.
    bool answered = reqCv.wait_for(lk, std::chrono::seconds(3), [this] { return req.done; });
    if (!answered) {
      req.active = false;
      return -1;
    }
    if (!req.ok) return 0;
    *utf8 = std::move(req.data);
    return 1;
  }
};

// ---- The back end -------------------------------------------------------------------------

X11Backend::X11Backend() : impl_(std::make_unique<Impl>()) {}

X11Backend::~X11Backend() { impl_->Stop(); }

std::unique_ptr<X11Backend> X11Backend::Open(const char* displayName, const char* appName) {
  std::unique_ptr<X11Backend> b(new X11Backend());
  b->impl_->appName = appName && *appName ? appName : "miratholm";
  if (!b->impl_->Start(displayName)) return nullptr;
  return b;
}

bool X11Backend::CreateTopLevel(const UserTopLevelInfo& info, GdiSurface*) {
  Impl::Locked l(impl_.get());
  if (impl_->Find(info.hwnd)) return true;
  return impl_->CreateTop(info);
}

void X11Backend::DestroyTopLevel(HWND hwnd) {
  Impl::Locked l(impl_.get());
  if (Impl::Top* t = impl_->Find(hwnd)) impl_->DestroyTop(t);
}

void X11Backend::ShowTopLevel(HWND hwnd, bool show, bool activate) {
  Impl::Locked l(impl_.get());
  Impl::Top* t = impl_->Find(hwnd);
  if (!t) return;
  Display* dpy = impl_->dpy;
  if (show) {
    t->shown = true;
    if (t->iconic) {
      XMapWindow(dpy, t->win);  // as an icon: the state hint says so
      return;
    }
    impl_->SetFocusOnMap(t, activate);
    if (activate || t->overrideRedirect) XMapRaised(dpy, t->win);
    else XMapWindow(dpy, t->win);
    if (t->overrideRedirect) {
      t->raisedAt = ++impl_->raises;
    } else {
      if (activate) impl_->RaiseOwned(t);
      impl_->RaisePopups();
    }
    if (activate) impl_->RequestFocus(t);
  } else {
    t->shown = false;
    t->wantFocus = false;
    if (t->overrideRedirect) XUnmapWindow(dpy, t->win);
    else XWithdrawWindow(dpy, t->win, impl_->screen);  // hidden, not iconified
  }
}

void X11Backend::MoveTopLevel(HWND hwnd, const RECT& r) {
  Impl::Locked l(impl_.get());
  Impl::Top* t = impl_->Find(hwnd);
  // An icon keeps the window's place and size for when it comes back.
  if (!t || t->iconic) return;
  bool sized = (r.right - r.left) != (t->rect.right - t->rect.left) || (r.bottom - r.top) != (t->rect.bottom - t->rect.top);
  t->rect = r;
  if (sized) impl_->ApplySizeHints(t);
  t->moveSerial = NextRequest(impl_->dpy);
  t->reportNext = true;
  XMoveResizeWindow(impl_->dpy, t->win, r.left, r.top, std::max(1, static_cast<int>(r.right - r.left)),
                    std::max(1, static_cast<int>(r.bottom - r.top)));
}

void X11Backend::SetTopLevelTitle(HWND hwnd, const char* title) {
  Impl::Locked l(impl_.get());
  if (Impl::Top* t = impl_->Find(hwnd)) impl_->ApplyTitle(t, title);
}

void X11Backend::RestackTopLevel(HWND hwnd, HWND above) {
  Impl::Locked l(impl_.get());
  Impl::Top* t = impl_->Find(hwnd);
  if (!t) return;
  Impl::Top* ref = above ? impl_->Find(above) : nullptr;
  if (t->overrideRedirect && (!ref || !ref->overrideRedirect)) {
    // Below a managed window's frame is not a place a pop-up can be put, nor one it should be.
    impl_->RaisePopup(t);
    return;
  }
  if (!ref) {
    XRaiseWindow(impl_->dpy, t->win);
    impl_->RaiseOwned(t);
    impl_->RaisePopups();
    return;
  }
  XWindowChanges ch = {};
  ch.sibling = ref->win;
  ch.stack_mode = Below;
  // Managed windows are not siblings once reparented: this asks the window manager instead.
  XReconfigureWMWindow(impl_->dpy, t->win, impl_->screen, CWSibling | CWStackMode, &ch);
  impl_->RaiseOwned(t);
}

void X11Backend::SetTopLevelStyle(HWND hwnd, DWORD style, DWORD exStyle) {
  Impl::Locked l(impl_.get());
  Impl::Top* t = impl_->Find(hwnd);
  if (!t) return;
  bool thickChanged = ((t->style ^ style) & WS_THICKFRAME) != 0;
  t->style = style;
  t->exStyle = exStyle;
  bool popup = Impl::WantsOverrideRedirect(style, exStyle);
  if (popup != t->overrideRedirect) {
    impl_->SetOverrideRedirect(t, popup);
    return;
  }
  if (t->overrideRedirect) return;
  impl_->ApplyDecorations(t);
  if (thickChanged) impl_->ApplySizeHints(t);
}

bool X11Backend::IconifyTopLevel(HWND hwnd, bool iconic) {
  Impl::Locked l(impl_.get());
  Impl::Top* t = impl_->Find(hwnd);
  if (!t || !impl_->hasWm || t->overrideRedirect) return false;
  impl_->SetIconic(t, iconic);
  return true;
}

void X11Backend::SetTopLevelAlpha(HWND hwnd, BYTE alpha) {
  Impl::Locked l(impl_.get());
  Impl::Top* t = impl_->Find(hwnd);
  if (!t) return;
  if (alpha == 255) {
    XDeleteProperty(impl_->dpy, t->win, impl_->a.netWmOpacity);
    return;
  }
  unsigned long v = static_cast<unsigned long>(alpha) * 0x01010101UL;
  XChangeProperty(impl_->dpy, t->win, impl_->a.netWmOpacity, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&v), 1);
}

void X11Backend::SetTopLevelShape(HWND hwnd, const RECT* rects, int count) {
  Impl::Locked l(impl_.get());
  Impl::Top* t = impl_->Find(hwnd);
  // Without the extension the window stays rectangular; painting is still clipped to the region.
  if (!t || !impl_->shapeAvailable) return;
  if (!rects) {
    XShapeCombineMask(impl_->dpy, t->win, ShapeBounding, 0, 0, 0 /* None */, ShapeSet);
    return;
  }
  std::vector<XRectangle> xr;
  xr.reserve(static_cast<size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i) {
    const RECT& r = rects[i];
    if (r.right <= r.left || r.bottom <= r.top) continue;
    xr.push_back(XRectangle{static_cast<short>(r.left), static_cast<short>(r.top),
                            static_cast<unsigned short>(r.right - r.left), static_cast<unsigned short>(r.bottom - r.top)});
  }
  // The window system's regions are banded by rows, then by x: the server may take them as such.
  XShapeCombineRectangles(impl_->dpy, t->win, ShapeBounding, 0, 0, xr.data(), static_cast<int>(xr.size()), ShapeSet,
                          YXBanded);
}

void X11Backend::ActivateTopLevel(HWND hwnd) {
  Impl::Locked l(impl_.get());
  Impl::Top* t = impl_->Find(hwnd);
  if (!t || t->overrideRedirect) return;
  XRaiseWindow(impl_->dpy, t->win);
  impl_->RaiseOwned(t);
  impl_->RaisePopups();
  impl_->RequestFocus(t);
}

void X11Backend::Present(HWND hwnd, GdiSurface* surface, const RECT& dirty) { PresentRects(hwnd, surface, &dirty, 1); }

void X11Backend::PresentRects(HWND hwnd, GdiSurface* surface, const RECT* rects, int count) {
  if (!surface || !rects || count <= 0) return;
  Impl::Locked l(impl_.get());
  Impl::Top* t = impl_->Find(hwnd);
  // An unmapped window keeps no pixels; it is exposed, and presented again, when it maps.
  if (!t || !t->mapped) return;
  std::vector<RECT> clipped;
  clipped.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    RECT r = {std::max(0, static_cast<int>(rects[i].left)), std::max(0, static_cast<int>(rects[i].top)),
              std::min(surface->Width(), static_cast<int>(rects[i].right)),
              std::min(surface->Height(), static_cast<int>(rects[i].bottom))};
    if (r.right > r.left && r.bottom > r.top) clipped.push_back(r);
  }
  if (!clipped.empty()) impl_->PutFrame(t, surface, clipped.data(), static_cast<int>(clipped.size()));
}

void X11Backend::SetCursor(HCURSOR cursor, int standardId) {
  Impl::Locked l(impl_.get());
  Cursor c;
  if (!cursor) {
    c = impl_->BlankCursor();
  } else if (standardId) {
    c = impl_->FontCursor(standardId);
  } else {
    if (cursor != impl_->appCursorHandle || !impl_->appCursor) {
      // X keeps a freed cursor alive while windows still show it, so the old one can go now.
      if (impl_->appCursor) XFreeCursor(impl_->dpy, impl_->appCursor);
      if (impl_->current == impl_->appCursor) impl_->current = 0;
      impl_->appCursor = impl_->MakeCursor(cursor);
      impl_->appCursorHandle = cursor;
    }
    c = impl_->appCursor ? impl_->appCursor : impl_->FontCursor(32512);
  }
  if (c == impl_->current) return;
  impl_->current = c;
  for (auto& t : impl_->tops) XDefineCursor(impl_->dpy, t.second->win, c);
}

void X11Backend::SetCapture(HWND topLevel) {
  Impl::Locked l(impl_.get());
  if (!topLevel) {
    if (impl_->grab) XUngrabPointer(impl_->dpy, CurrentTime);
    impl_->grab = 0;
    return;
  }
  Impl::Top* t = impl_->Find(topLevel);
  if (!t || !t->mapped) return;
  if (XGrabPointer(impl_->dpy, t->win, True, kPointerGrabMask, GrabModeAsync, GrabModeAsync, 0, 0, CurrentTime) ==
      GrabSuccess) {
    impl_->grab = t->win;
  }
}

void X11Backend::SetCursorPos(int x, int y) {
  Impl::Locked l(impl_.get());
  XWarpPointer(impl_->dpy, 0, impl_->root, 0, 0, 0, 0, x, y);
}

bool X11Backend::SetClipboardText(const std::string& text) {
  Impl::Locked l(impl_.get());
  Impl* i = impl_.get();
  i->owned = AcpToUtf8(text);
  i->ownedSince = i->lastTime;
  XSetSelectionOwner(i->dpy, i->a.clipboard, i->clipWindow, i->lastTime ? i->lastTime : CurrentTime);
  i->owning = XGetSelectionOwner(i->dpy, i->a.clipboard) == i->clipWindow;
  if (!i->owning) i->owned.clear();
  return i->owning;
}

bool X11Backend::GetClipboardText(std::string* text) {
  Impl* i = impl_.get();
  std::lock_guard<std::mutex> one(i->getMu);
  {
    Impl::Locked l(i);
    if (i->owning) {
      if (text) *text = Utf8ToAcp(i->owned);
      return true;
    }
    if (XGetSelectionOwner(i->dpy, i->a.clipboard) == 0) return false;
  }
  std::string utf8;
  int got = i->RequestSelection(i->a.utf8String, &utf8);
  if (got == 0) got = i->RequestSelection(XA_STRING, &utf8);  // an owner of Latin-1 text only
  if (got != 1) return false;
  if (text) *text = Utf8ToAcp(utf8);
  return true;
}

namespace {

// The monitors' rectangles as the server knows them: RandR 1.5's monitors, else Xinerama's
// screens, else the one screen. The primary one is flagged (the first when none is).
std::vector<RECT> ServerMonitors(Display* dpy, Window root, int screen, size_t* primary) {
  std::vector<RECT> out;
  *primary = 0;
  // The extensions' own queries are asked only of a server that has them: on one without, the
  // libraries keep a record of the display they never free.
  int opcode = 0, eventBase = 0, errorBase = 0, major = 0, minor = 0;
  if (XQueryExtension(dpy, "RANDR", &opcode, &eventBase, &errorBase) && XRRQueryVersion(dpy, &major, &minor) &&
      (major > 1 || (major == 1 && minor >= 5))) {
    int n = 0;
    XRRMonitorInfo* ms = XRRGetMonitors(dpy, root, True, &n);
    for (int k = 0; ms && k < n; ++k) {
      if (ms[k].width <= 0 || ms[k].height <= 0) continue;
      if (ms[k].primary) *primary = out.size();
      out.push_back(RECT{ms[k].x, ms[k].y, ms[k].x + ms[k].width, ms[k].y + ms[k].height});
    }
    if (ms) XRRFreeMonitors(ms);
  }
  if (out.empty() && XQueryExtension(dpy, "XINERAMA", &opcode, &eventBase, &errorBase) && XineramaIsActive(dpy)) {
    int n = 0;
    XineramaScreenInfo* ss = XineramaQueryScreens(dpy, &n);
    for (int k = 0; ss && k < n; ++k)
      if (ss[k].width > 0 && ss[k].height > 0)
        out.push_back(RECT{ss[k].x_org, ss[k].y_org, ss[k].x_org + ss[k].width, ss[k].y_org + ss[k].height});
    if (ss) XFree(ss);
  }
  if (out.empty()) out.push_back(RECT{0, 0, DisplayWidth(dpy, screen), DisplayHeight(dpy, screen)});
  return out;
}

}  // namespace

std::vector<UserMonitor> X11Backend::GetMonitors() {
  Impl::Locked l(impl_.get());
  Impl* i = impl_.get();
  size_t primary = 0;
  const std::vector<RECT> rects = ServerMonitors(i->dpy, i->root, i->screen, &primary);
  // The desktop's work area (without its panels) spans the monitors; each monitor's own is its
  // part of it.
  RECT work = {0, 0, 0, 0};
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(i->dpy, i->root, i->a.netWorkarea, 0, 4, False, XA_CARDINAL, &type, &format, &count, &after,
                         &data) == Success &&
      data && format == 32 && count >= 4) {
    long* v = reinterpret_cast<long*>(data);
    work = RECT{static_cast<LONG>(v[0]), static_cast<LONG>(v[1]), static_cast<LONG>(v[0] + v[2]),
                static_cast<LONG>(v[1] + v[3])};
  }
  if (data) XFree(data);
  std::vector<UserMonitor> out;
  for (size_t k = 0; k < rects.size(); ++k) {
    UserMonitor m = {};
    m.rcMonitor = rects[k];
    m.rcWork = m.rcMonitor;
    const RECT part = {std::max(work.left, m.rcMonitor.left), std::max(work.top, m.rcMonitor.top),
                       std::min(work.right, m.rcMonitor.right), std::min(work.bottom, m.rcMonitor.bottom)};
    if (part.right > part.left && part.bottom > part.top) m.rcWork = part;
    m.primary = k == primary;
    std::snprintf(m.name, sizeof m.name, "\\\\.\\DISPLAY%zu", k + 1);
    out.push_back(m);
  }
  return out;
}

void X11Backend::Beep(UINT) {
  Impl::Locked l(impl_.get());
  XBell(impl_->dpy, 0);
}

unsigned long X11Backend::XWindowOf(HWND hwnd) const {
  std::lock_guard<std::mutex> lk(impl_->xmu);
  Impl::Top* t = impl_->Find(hwnd);
  return t ? t->win : 0;
}

size_t X11Backend::PixelsSent() const {
  std::lock_guard<std::mutex> lk(impl_->xmu);
  return impl_->pixelsSent;
}

void X11Backend::Sync() {
  std::lock_guard<std::mutex> lk(impl_->xmu);
  XSync(impl_->dpy, False);
}

bool X11Backend::UsesShm() const {
  std::lock_guard<std::mutex> lk(impl_->xmu);
  return impl_->shmAvailable;
}

size_t X11Backend::SharedBytesOf(HWND hwnd) const {
  std::lock_guard<std::mutex> lk(impl_->xmu);
  Impl::Top* t = impl_->Find(hwnd);
  if (!t || !t->shmImage) return 0;
  return static_cast<size_t>(t->shmImage->bytes_per_line) * t->shmImage->height;
}

bool X11Backend::HasInputMethod() const {
  std::lock_guard<std::mutex> lk(impl_->xmu);
  return impl_->im != nullptr;
}

bool X11Backend::ServerShape(HWND hwnd, std::vector<RECT>* rects) const {
  std::lock_guard<std::mutex> lk(impl_->xmu);
  Impl::Top* t = impl_->Find(hwnd);
  if (!t || !impl_->shapeAvailable) return false;
  Bool boundingShaped = False, clipShaped = False;
  int bx = 0, by = 0, cx = 0, cy = 0;
  unsigned bw = 0, bh = 0, cw = 0, ch = 0;
  if (!XShapeQueryExtents(impl_->dpy, t->win, &boundingShaped, &bx, &by, &bw, &bh, &clipShaped, &cx, &cy, &cw, &ch) ||
      !boundingShaped)
    return false;
  int count = 0, ordering = 0;
  XRectangle* xr = XShapeGetRectangles(impl_->dpy, t->win, ShapeBounding, &count, &ordering);
  if (rects) {
    rects->clear();
    for (int i = 0; i < count; ++i)
      rects->push_back(RECT{xr[i].x, xr[i].y, xr[i].x + xr[i].width, xr[i].y + xr[i].height});
  }
  if (xr) XFree(xr);
  return true;
}
