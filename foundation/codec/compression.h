// zlib compression of cached responses and decompression of deflate, zlib
// and gzip data.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/text/byte_array.h"

enum CompressionFormat : int {
  kCompressionDeflate = 0,  // raw deflate without a header
  kCompressionZlib = 1,
  kCompressionGzip = 2,
  kCompressionAuto = 3,  // zlib or gzip, told by the stream header
};

// Decompressing more than this fails, so that a small hostile body cannot
// exhaust the address space of the process.
constexpr size_t kDefaultMaxDecompressedBytes = 64u * 1024 * 1024;

// The zlib format at level 6. Empty input gives empty output and true.
bool ZlibCompress(const uint8_t* bytes, size_t count, ByteArray& out);
bool ZlibCompress(const ByteArray& bytes, ByteArray& out);

// False when the data is not a complete stream of the format or the output
// would exceed the limit; what was produced until then stays in the output.
bool ZlibDecompress(const uint8_t* bytes, size_t count, ByteArray& out, CompressionFormat format,
                    size_t maxOutput = kDefaultMaxDecompressedBytes);
bool ZlibDecompress(const uint8_t* bytes, size_t count, ByteArray& out);
bool ZlibDecompress(const ByteArray& bytes, ByteArray& out, CompressionFormat format,
                    size_t maxOutput = kDefaultMaxDecompressedBytes);
bool ZlibDecompress(const ByteArray& bytes, ByteArray& out);
