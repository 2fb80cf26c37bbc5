/*
 * Packs bytes into a zlib stream and unpacks deflate, zlib or gzip streams, with overloads that
 * forward to one worker function in each direction. Compression makes a single pass into a buffer
 * sized for the worst case. Decompression cannot know its output size, so it grows the output
 * chunk by chunk and stops at the stream's end, an error or the limit.
 */
#include "foundation/codec/compression.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <new>

namespace {

constexpr size_t kInflateChunk = 16384;

// zlib reads the container from this number: negative means raw deflate, 15 a zlib wrapper, 16
// more gzip, and 32 more (47) detection of either from the header.
int WindowBitsFor(CompressionFormat format) {
  switch (format) {
    case kCompressionDeflate:
      return -15;
    case kCompressionZlib:
      return 15;
    case kCompressionGzip:
      return 31;
    default:
      return 47;
  }
}

}  // namespace

bool ZlibCompress(const uint8_t* bytes, size_t count, ByteArray& out) {
  out.clear();
  if (bytes == nullptr || count == 0) return true;
  z_stream stream = {};
  if (deflateInit2(&stream, 6, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;
  // The customary size with a tenth to spare, or zlib's own bound when larger.
  const size_t size = std::max<size_t>(count + count / 10 + 12, deflateBound(&stream, count));
  try {
    out.resize(size);
  } catch (const std::bad_alloc&) {
    deflateEnd(&stream);
    return false;
  }
  stream.next_in = const_cast<Bytef*>(bytes);
  stream.avail_in = static_cast<uInt>(count);
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(size);
  // The buffer holds at least deflateBound bytes, so one Z_FINISH call can complete the stream;
  // any result but Z_STREAM_END counts as failure.
  const int result = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  out.shrink_to_fit();
  const bool closed = deflateEnd(&stream) == Z_OK;
  if (result != Z_STREAM_END || !closed) {
    out.clear();
    return false;
  }
  return true;
}

bool ZlibCompress(const ByteArray& bytes, ByteArray& out) {
  return ZlibCompress(bytes.data(), bytes.size(), out);
}

bool ZlibDecompress(const uint8_t* bytes, size_t count, ByteArray& out, CompressionFormat format,
                    size_t maxOutput) {
  out.clear();
  if (bytes == nullptr || count == 0) return true;
  z_stream stream = {};
  if (inflateInit2(&stream, WindowBitsFor(format)) != Z_OK) return false;
  stream.next_in = const_cast<Bytef*>(bytes);
  stream.avail_in = static_cast<uInt>(count);
  // One byte beyond the limit is let through to tell a stream that ends
  // exactly at the limit from one that goes on.
  const size_t limit = maxOutput == SIZE_MAX ? maxOutput : maxOutput + 1;
  bool ok = false;
  try {
    for (;;) {
      const size_t before = out.size();
      // With maxOutput 20000 the limit is 20001: the first round gets 16384 bytes of room, the
      // second 3617.
      const size_t room = std::min(kInflateChunk, limit - before);
      out.resize(before + room);
      stream.next_out = out.data() + before;
      stream.avail_out = static_cast<uInt>(room);
      const int result = inflate(&stream, Z_NO_FLUSH);
      // Drop the part of the chunk that inflate left unfilled, so the size counts real output
      // only.
      out.resize(before + (room - stream.avail_out));
      if (out.size() > maxOutput) {
        out.resize(maxOutput);
        break;
      }
      if (result == Z_STREAM_END) {
        ok = true;
        break;
      }
      // Input that ends early lands here too: inflate can make no more progress and returns
      // Z_BUF_ERROR.
      if (result != Z_OK) break;
    }
  } catch (const std::bad_alloc&) {
    ok = false;
  }
  inflateEnd(&stream);
  return ok;
}

bool ZlibDecompress(const uint8_t* bytes, size_t count, ByteArray& out) {
  return ZlibDecompress(bytes, count, out, kCompressionAuto);
}

bool ZlibDecompress(const ByteArray& bytes, ByteArray& out, CompressionFormat format,
                    size_t maxOutput) {
  return ZlibDecompress(bytes.data(), bytes.size(), out, format, maxOutput);
}

bool ZlibDecompress(const ByteArray& bytes, ByteArray& out) {
  return ZlibDecompress(bytes.data(), bytes.size(), out, kCompressionAuto);
}
