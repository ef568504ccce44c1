#include "clientlibs/Jorl2/Jorl2.h"

#include "clientlibs/Jorl2/SmallGunzip.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

int Jorl2A(int compressedLength, const void* compressed, char** out, int* outLength) {
  return Jorl2ALimit(compressedLength, compressed, INT_MAX, out, outLength);
}

namespace {

// One inflater per thread, reset for each answer: most answers are small, and setting up an
// inflater (its state and 32 KiB window) costs more than inflating them.
struct Inflater {
  z_stream zs;
  bool ready = false;
  Inflater() { std::memset(&zs, 0, sizeof zs); }
  ~Inflater() {
    if (ready) inflateEnd(&zs);
  }
  bool Start() {
    if (ready) return inflateReset(&zs) == Z_OK;
    // 15 + 32: a gzip or zlib header, detected from the stream itself.
    ready = inflateInit2(&zs, 15 + 32) == Z_OK;
    return ready;
  }
};

}  // namespace

int Jorl2ALimit(int compressedLength, const void* compressed, int maxLength, char** out, int* outLength) {
  if (out) *out = nullptr;
  if (outLength) *outLength = 0;
  if (!out || !outLength || !compressed || compressedLength <= 0 || maxLength < 0) return 0;

  std::unique_ptr<char[]> small;
  size_t smallLength = 0;
  if (jorl2::SmallGunzip(compressed, static_cast<size_t>(compressedLength), static_cast<size_t>(maxLength), &small,
                         &smallLength)) {
    *out = small.release();
    *outLength = static_cast<int>(smallLength);
    return 1;
  }

  thread_local Inflater inflater;
  if (!inflater.Start()) return 0;
  z_stream& zs = inflater.zs;
  zs.next_in = static_cast<Bytef*>(const_cast<void*>(compressed));
  zs.avail_in = static_cast<uInt>(compressedLength);

  // The text goes straight into the caller's buffer, which at least doubles when full.
  size_t capacity = std::min<size_t>(static_cast<size_t>(compressedLength) * 4 + 64, static_cast<size_t>(maxLength) + 1);
  std::unique_ptr<char[]> buffer(new (std::nothrow) char[capacity + 1]);
  if (!buffer) return 0;
  size_t used = 0;
  int status = Z_OK;
  for (;;) {
    if (used == capacity) {
      if (capacity > static_cast<size_t>(maxLength)) {
        status = Z_MEM_ERROR;  // past the limit
        break;
      }
      size_t grown = std::min<size_t>(capacity * 2, static_cast<size_t>(maxLength) + 1);
      std::unique_ptr<char[]> bigger(new (std::nothrow) char[grown + 1]);
      if (!bigger) {
        status = Z_MEM_ERROR;
        break;
      }
      std::memcpy(bigger.get(), buffer.get(), used);
      buffer = std::move(bigger);
      capacity = grown;
    }
    size_t room = std::min<size_t>(capacity - used, UINT_MAX);
    zs.next_out = reinterpret_cast<Bytef*>(buffer.get() + used);
    zs.avail_out = static_cast<uInt>(room);
    status = inflate(&zs, Z_NO_FLUSH);
    size_t produced = room - zs.avail_out;
    used += produced;
    if (used > static_cast<size_t>(maxLength)) {
      status = Z_MEM_ERROR;
      break;
    }
    if (status == Z_STREAM_END) {
      if (zs.avail_in == 0) break;
      // Another gzip member follows: carry on with it.
      if (inflateReset(&zs) != Z_OK) {
        status = Z_DATA_ERROR;
        break;
      }
      continue;
    }
    if (status == Z_BUF_ERROR && zs.avail_out == 0) continue;  // only the buffer was full
    if (status != Z_OK) break;
    if (zs.avail_in == 0 && produced == 0) {
      status = Z_BUF_ERROR;  // truncated: the stream never reached its end
      break;
    }
  }
  if (status != Z_STREAM_END) return 0;
  buffer[used] = '\0';
  *out = buffer.release();
  *outLength = static_cast<int>(used);
  return 1;
}
