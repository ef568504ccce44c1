/*
 * Records what the window system tells the desktop, one entry per top-level handle, and answers
 * queries from those records. Creation adds an entry, later calls change it, and destruction
 * removes it; a change for an unknown handle does nothing. One mutex guards the mutable state, and
 * the query methods return copies made under it, so callers on different threads never hold a
 * reference into the map.
 */
#include "platform/display/headlessbackend.h"

#include <cstring>

// Each dimension falls back by itself: (0, 600) gives 1920 x 600.
HeadlessBackend::HeadlessBackend(int screenWidth, int screenHeight)
    : width_(screenWidth > 0 ? screenWidth : 1920), height_(screenHeight > 0 ? screenHeight : 1080) {}

bool HeadlessBackend::CreateTopLevel(const UserTopLevelInfo& info, GdiSurface*) {
  std::lock_guard<std::mutex> lk(mu_);
  Top& t = tops_[info.hwnd];
  t.rect = info.rect;
  // A new window counts as hidden until ShowTopLevel says otherwise.
  t.shown = false;
  // A null title becomes an empty one, because a std::string cannot be assigned from a null
  // pointer.
  t.title = info.title ? info.title : "";
  return true;
}

void HeadlessBackend::DestroyTopLevel(HWND hwnd) {
  std::lock_guard<std::mutex> lk(mu_);
  tops_.erase(hwnd);
  // Keeps PointerGrab from returning a handle that is gone.
  if (grab_ == hwnd) grab_ = nullptr;
}

void HeadlessBackend::ShowTopLevel(HWND hwnd, bool show, bool) {
  std::lock_guard<std::mutex> lk(mu_);
  auto it = tops_.find(hwnd);
  if (it != tops_.end()) it->second.shown = show;
}

void HeadlessBackend::MoveTopLevel(HWND hwnd, const RECT& screenRect) {
  std::lock_guard<std::mutex> lk(mu_);
  auto it = tops_.find(hwnd);
  if (it != tops_.end()) it->second.rect = screenRect;
}

void HeadlessBackend::SetTopLevelTitle(HWND hwnd, const char* title) {
  std::lock_guard<std::mutex> lk(mu_);
  auto it = tops_.find(hwnd);
  if (it != tops_.end()) it->second.title = title ? title : "";
}

// The window system keeps the z-order; a screenshot of the screen asks it, so there is nothing
// to mirror here.
void HeadlessBackend::RestackTopLevel(HWND, HWND) {}

// Kept for tests; screenshots clip to the window region the window system reports.
void HeadlessBackend::SetTopLevelShape(HWND hwnd, const RECT* rects, int count) {
  std::lock_guard<std::mutex> lk(mu_);
  auto it = tops_.find(hwnd);
  if (it == tops_.end()) return;
  // Kept apart from the list because an empty list is ambiguous: non-null rects with count 0 is a
  // shape that covers nothing, null rects is no shape at all.
  it->second.shaped = rects != nullptr;
  it->second.shape.assign(rects, rects && count > 0 ? rects + count : rects);
}

// The surface is the picture: there is no other copy to bring up to date.
void HeadlessBackend::Present(HWND, GdiSurface*, const RECT&) {
  std::lock_guard<std::mutex> lk(mu_);
  ++presents_;
}

void HeadlessBackend::SetCursor(HCURSOR cursor, int standardId) {
  std::lock_guard<std::mutex> lk(mu_);
  cursorId_ = cursor ? standardId : 0;
}

void HeadlessBackend::SetCapture(HWND topLevel) {
  std::lock_guard<std::mutex> lk(mu_);
  grab_ = topLevel;
}

// No pointer to move: the window system keeps the position, and scripted input says where the
// pointer is next.
void HeadlessBackend::SetCursorPos(int, int) {}

bool HeadlessBackend::SetClipboardText(const std::string& text) {
  std::lock_guard<std::mutex> lk(mu_);
  clipboard_ = text;
  // Tells an empty text that was set from a clipboard never filled.
  haveClipboard_ = true;
  return true;
}

bool HeadlessBackend::GetClipboardText(std::string* text) {
  std::lock_guard<std::mutex> lk(mu_);
  if (!haveClipboard_) return false;
  // A null text only asks whether there is something to get.
  if (text) *text = clipboard_;
  return true;
}

std::vector<UserMonitor> HeadlessBackend::GetMonitors() {
  UserMonitor m = {};
  // Needs no lock: the size is set in the constructor and not changed afterwards.
  m.rcMonitor = RECT{0, 0, width_, height_};
  m.rcWork = m.rcMonitor;
  m.primary = true;
  std::strcpy(m.name, "\\\\.\\DISPLAY1");
  return {m};
}

void HeadlessBackend::Beep(UINT) {}

bool HeadlessBackend::IsShown(HWND hwnd) const {
  std::lock_guard<std::mutex> lk(mu_);
  auto it = tops_.find(hwnd);
  return it != tops_.end() && it->second.shown;
}

std::string HeadlessBackend::Title(HWND hwnd) const {
  std::lock_guard<std::mutex> lk(mu_);
  auto it = tops_.find(hwnd);
  return it != tops_.end() ? it->second.title : std::string();
}

int HeadlessBackend::CursorId() const {
  std::lock_guard<std::mutex> lk(mu_);
  return cursorId_;
}

HWND HeadlessBackend::PointerGrab() const {
  std::lock_guard<std::mutex> lk(mu_);
  return grab_;
}

int HeadlessBackend::PresentCount() const {
  std::lock_guard<std::mutex> lk(mu_);
  return presents_;
}

bool HeadlessBackend::Shape(HWND hwnd, std::vector<RECT>* rects) const {
  std::lock_guard<std::mutex> lk(mu_);
  auto it = tops_.find(hwnd);
  // An unknown window and one without a shape give the same answer, and *rects is left untouched.
  if (it == tops_.end() || !it->second.shaped) return false;
  if (rects) *rects = it->second.shape;
  return true;
}
