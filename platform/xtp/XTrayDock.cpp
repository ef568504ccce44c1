/*
 * Puts an icon window into the X11 system tray and reports the mouse on it as Windows messages.
 * Open connects to the display on a connection of its own, finds the tray through its selection
 * and asks it to embed the window. After that the owner calls Poll regularly, which drains the
 * events, repaints when needed and hands back clicks and hovering; SetPicture changes what is
 * painted. A process-wide error handler, shared by the docks, keeps errors on their connections
 * from ending the program.
 */
#include "platform/xtp/XTrayDock.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/user/backend.h"
#include "platform/user/input.h"

// The connection, the window and the last picture, kept because the server may ask for a repaint
// at any time.
struct XTrayDock::Impl {
  Display* dpy = nullptr;
  ::Window win = 0;
  int size = 22;
  std::vector<uint32_t> picture;
  int pw = 0, ph = 0;
  Time lastPress = 0;
  unsigned lastButton = 0;

  void Paint() {
    if (!dpy || !win) return;
    // The picture over the button face: a plain background the tray shows through poorly is
    // still readable, and the window needs no visual with alpha.
    const uint32_t face = 0xF0F0F0;
    std::vector<uint32_t> buf((size_t)size * size, face);
    // Centres the picture: 16 wide in a window of 22 starts at 3. One of 32 starts at -5, and the
    // range check below crops what sticks out.
    const int ox = (size - pw) / 2, oy = (size - ph) / 2;
    for (int y = 0; y < ph; y++)
      for (int x = 0; x < pw; x++) {
        int tx = ox + x, ty = oy + y;
        if (tx < 0 || ty < 0 || tx >= size || ty >= size) continue;
        uint32_t p = picture[(size_t)y * pw + x];
        // There is no blending: a pixel with any alpha at all is drawn opaque, and one with none
        // leaves the face.
        if (p >> 24) buf[(size_t)ty * size + tx] = p & 0xFFFFFF;
      }
    int screen = DefaultScreen(dpy);
    XImage* img = XCreateImage(dpy, DefaultVisual(dpy, screen), (unsigned)DefaultDepth(dpy, screen), ZPixmap, 0,
                               reinterpret_cast<char*>(buf.data()), (unsigned)size, (unsigned)size, 32, 0);
    if (!img) return;
    GC gc = XCreateGC(dpy, win, 0, nullptr);
    XPutImage(dpy, win, gc, img, 0, 0, 0, 0, (unsigned)size, (unsigned)size);
    XFreeGC(dpy, gc);
    // XDestroyImage would otherwise free the pixels as well, and they belong to the vector.
    img->data = nullptr;  // the buffer is ours
    XDestroyImage(img);
    XFlush(dpy);
  }
};

namespace {

// Xlib has one error handler for the process. Errors on the docks' own connections (a tray that
// went away) are ignored, so they do not end the program; the others go to the handler that was
// there before (the display back end's).
std::mutex g_mutex;
// Guarded by g_mutex, as are the two variables below, because the handler may run on whichever
// thread is using Xlib.
std::vector<Display*> g_ours;
XErrorHandler g_previous = nullptr;
bool g_installed = false;

int OnXError(Display* d, XErrorEvent* e) {
  XErrorHandler previous;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (std::find(g_ours.begin(), g_ours.end(), d) != g_ours.end()) return 0;
    previous = g_previous;
  }
  // Called after the lock is released, so the earlier handler does not run while the mutex is
  // held.
  return previous ? previous(d, e) : 0;
}

void Adopt(Display* d) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_ours.push_back(d);
  // Installed only once: a second call would store OnXError as its own predecessor, and an error
  // on another connection would then recurse without end.
  if (!g_installed) {
    g_installed = true;
    g_previous = XSetErrorHandler(OnXError);
  }
}

void Release(Display* d) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_ours.erase(std::remove(g_ours.begin(), g_ours.end(), d), g_ours.end());
}

}  // namespace

std::unique_ptr<XTrayDock> XTrayDock::Open(const char* displayName, int size) {
  UserBackend* backend = GetUserBackend();
  // The dock speaks X11 directly, so with another back end there is none and the caller gets null.
  if (!backend || std::strcmp(backend->Name(), "x11") != 0) return nullptr;
  Display* dpy = XOpenDisplay(displayName);
  if (!dpy) return nullptr;
  // Done before the first request, so that errors on this connection are ignored from the start.
  Adopt(dpy);
  int screen = DefaultScreen(dpy);
  // Each screen has its own tray selection; for screen 0 it is _NET_SYSTEM_TRAY_S0.
  std::string selName = "_NET_SYSTEM_TRAY_S" + std::to_string(screen);
  Atom sel = XInternAtom(dpy, selName.c_str(), False);
  ::Window manager = XGetSelectionOwner(dpy, sel);
  // No owner means no tray is running. Paint writes pixels of 32 bits with 8 for each colour,
  // which a display of less depth could not take.
  if (manager == None || DefaultDepth(dpy, screen) < 24) {
    XCloseDisplay(dpy);
    // After the closing, not before, because XCloseDisplay can still deliver errors that OnXError
    // has to recognise. The destructor keeps the same order.
    Release(dpy);
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  impl->dpy = dpy;
  impl->size = size > 0 ? size : 22;
  XSetWindowAttributes wa = {};
  wa.background_pixel = 0xF0F0F0;
  wa.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | StructureNotifyMask | EnterWindowMask |
                  LeaveWindowMask | PointerMotionMask;
  impl->win = XCreateWindow(dpy, RootWindow(dpy, screen), 0, 0, (unsigned)impl->size, (unsigned)impl->size, 0,
                            CopyFromParent, InputOutput, CopyFromParent, CWBackPixel | CWEventMask, &wa);
  // Embedding protocol version 0, mapped once embedded.
  Atom info = XInternAtom(dpy, "_XEMBED_INFO", False);
  // Xlib takes 32-bit property data as an array of long, even where long has 64 bits.
  long data[2] = {0, 1};
  XChangeProperty(dpy, impl->win, info, info, 32, PropModeReplace, reinterpret_cast<unsigned char*>(data), 2);
  XSizeHints hints = {};
  hints.flags = PMinSize | PBaseSize;
  hints.min_width = hints.base_width = impl->size;
  hints.min_height = hints.base_height = impl->size;
  XSetWMNormalHints(dpy, impl->win, &hints);
  XEvent ev = {};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = manager;
  ev.xclient.message_type = XInternAtom(dpy, "_NET_SYSTEM_TRAY_OPCODE", False);
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = CurrentTime;
  ev.xclient.data.l[1] = 0;  // SYSTEM_TRAY_REQUEST_DOCK
  ev.xclient.data.l[2] = (long)impl->win;
  // The window is not mapped here; the flag 1 in _XEMBED_INFO leaves that to the tray, once it has
  // embedded the window.
  XSendEvent(dpy, manager, False, NoEventMask, &ev);
  // Without the flush the request could stay in Xlib's buffer until the next poll.
  XFlush(dpy);
  return std::unique_ptr<XTrayDock>(new XTrayDock(std::move(impl)));
}

XTrayDock::XTrayDock(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}

XTrayDock::~XTrayDock() {
  if (m_impl->dpy) {
    if (m_impl->win) XDestroyWindow(m_impl->dpy, m_impl->win);
    XCloseDisplay(m_impl->dpy);
    Release(m_impl->dpy);
  }
}

unsigned long XTrayDock::Window() const { return m_impl->win; }

void XTrayDock::SetPicture(const std::vector<uint32_t>& pixels, int width, int height) {
  // A picture of 16 by 16 needs at least 256 pixels. Anything short or empty clears the old
  // picture, and the window then shows the plain face.
  if (width <= 0 || height <= 0 || pixels.size() < (size_t)width * height) {
    m_impl->picture.clear();
    m_impl->pw = m_impl->ph = 0;
  } else {
    m_impl->picture = pixels;
    m_impl->pw = width;
    m_impl->ph = height;
  }
  m_impl->Paint();
}

// Returns at once when nothing is waiting. Either pointer may be null; hover is written only when
// the mouse crossed the edge, and the last crossing wins.
void XTrayDock::Poll(std::vector<UINT>* clicks, int* hover) {
  Display* dpy = m_impl->dpy;
  bool paint = false, moved = false;
  while (XPending(dpy) > 0) {
    XEvent ev;
    XNextEvent(dpy, &ev);
    if (ev.xany.window != m_impl->win) continue;
    switch (ev.type) {
      case Expose:
      case MapNotify:
        paint = true;
        break;
      case ButtonPress: {
        unsigned b = ev.xbutton.button;
        // A second press of the same button within the double-click time is a double click.
        bool dbl = b == m_impl->lastButton && ev.xbutton.time - m_impl->lastPress <= (Time)::GetDoubleClickTime();
        // A double click forgets the button, so a third quick press starts afresh: with a limit of
        // 500 ms, presses at 0, 200 and 400 give down, double click, down.
        m_impl->lastButton = dbl ? 0 : b;
        m_impl->lastPress = ev.xbutton.time;
        // Tested only after the press is recorded, so double clicks are timed correctly even if an
        // earlier poll did not ask for clicks.
        if (!clicks) break;
        if (b == Button1) clicks->push_back(dbl ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN);
        else if (b == Button3) clicks->push_back(dbl ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN);
        else if (b == Button2) clicks->push_back(WM_MBUTTONDOWN);
        break;
      }
      case EnterNotify:
        if (hover) *hover = 1;
        break;
      case LeaveNotify:
        if (hover) *hover = -1;
        break;
      case MotionNotify:
        moved = true;
        break;
      case ButtonRelease:
        if (!clicks) break;
        if (ev.xbutton.button == Button1) clicks->push_back(WM_LBUTTONUP);
        else if (ev.xbutton.button == Button3) clicks->push_back(WM_RBUTTONUP);
        else if (ev.xbutton.button == Button2) clicks->push_back(WM_MBUTTONUP);
        break;
      default:
        break;
    }
  }
  // However many motions were waiting, one move is reported, after the buttons of the same poll.
  if (moved && clicks) clicks->push_back(WM_MOUSEMOVE);
  // Several exposures in one poll cost a single repaint.
  if (paint) m_impl->Paint();
}

bool XTrayDock::ScreenRect(RECT* rc) const {
  if (!rc || !m_impl->dpy || !m_impl->win) return false;
  ::Window child = 0;
  int x = 0, y = 0;
  // The window sits inside the tray's, so its place on the screen has to be asked of the server by
  // translating its corner to the root window.
  if (!XTranslateCoordinates(m_impl->dpy, m_impl->win, DefaultRootWindow(m_impl->dpy), 0, 0, &x, &y, &child)) return false;
  rc->left = x;
  rc->top = y;
  rc->right = x + m_impl->size;
  rc->bottom = y + m_impl->size;
  return true;
}
