#include "clientlibs/Jorl2/Jorl2.h"

#include <zlib.h>

#include <climits>
#include <cstring>
#include <new>
#include <vector>

int Jorl2A(int compressedLength, const void* compressed, char** out, int* outLength) {
  return Jorl2ALimit(compressedLength, compressed, INT_MAX, out, outLength);
}

int Jorl2ALimit(int compressedLength, const void* compressed, int maxLength, char** out, int* outLength) {
  if (out) *out = nullptr;
  if (outLength) *outLength = 0;
  if (!out || !outLength || !compressed || compressedLength <= 0 || maxLength < 0) return 0;

  z_stream zs;
  std::memset(&zs, 0, sizeof zs);
  // 15 + 32: a gzip or zlib header, detected from the stream itself.
  if (inflateInit2(&zs, 15 + 32) != Z_OK) return 0;
  zs.next_in = static_cast<Bytef*>(const_cast<void*>(compressed));
  zs.avail_in = static_cast<uInt>(compressedLength);

  std::vector<char> result;
  char piece[16384];
  int status = Z_OK;
  for (;;) {
    zs.next_out = reinterpret_cast<Bytef*>(piece);
    zs.avail_out = sizeof piece;
    status = inflate(&zs, Z_NO_FLUSH);
    size_t produced = sizeof piece - zs.avail_out;
    if (result.size() + produced > static_cast<size_t>(maxLength)) {
      status = Z_MEM_ERROR;
      break;
    }
    result.insert(result.end(), piece, piece + produced);
    if (status == Z_STREAM_END) {
      if (zs.avail_in == 0) break;
      // Another gzip member follows: carry on with it.
      if (inflateReset(&zs) != Z_OK) {
        status = Z_DATA_ERROR;
        break;
      }
      continue;
    }
    if (status != Z_OK) break;
    if (zs.avail_in == 0 && produced == 0) {
      status = Z_BUF_ERROR;  // truncated: the stream never reached its end
      break;
    }
  }
  inflateEnd(&zs);
  if (status != Z_STREAM_END) return 0;

  char* buffer = new (std::nothrow) char[result.size() + 1];
  if (!buffer) return 0;
  if (!result.empty()) std::memcpy(buffer, result.data(), result.size());
  buffer[result.size()] = '\0';
  *out = buffer;
  *outLength = static_cast<int>(result.size());
  return 1;
}
