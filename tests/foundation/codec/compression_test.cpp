/*
 * Checks the zlib wrapper with round trips, empty input, matching and mismatched stream formats, a
 * truncated stream and output limits. Most streams to be unpacked come from the Deflate helper,
 * which calls zlib directly, so decompression is also tested on data that ZlibCompress did not
 * produce.
 */
#include "foundation/codec/compression.h"

#include <zlib.h>

#include <gtest/gtest.h>

#include <string>

namespace {

ByteArray TextBytes(const std::string& text) { return ByteArray(text.begin(), text.end()); }

// A stream of the given zlib window bits (-15 raw, 15 zlib, 31 gzip), for fixtures.
ByteArray Deflate(const ByteArray& data, int windowBits) {
  z_stream stream = {};
  EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY), Z_OK);
  // Sized for the worst case, so that a single call with Z_FINISH can complete. With too little
  // room deflate would not return Z_STREAM_END.
  ByteArray out(deflateBound(&stream, data.size()) + 32);
  stream.next_in = const_cast<Bytef*>(data.data());
  stream.avail_in = data.size();
  stream.next_out = out.data();
  stream.avail_out = out.size();
  EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

TEST(CompressionTest, CompressesInTheZlibFormatAndBack) {
  std::string text;
  for (int i = 0; i < 2000; ++i) text += "line " + std::to_string(i) + " of the cached reply\n";
  const ByteArray data = TextBytes(text);
  ByteArray packed;
  ASSERT_TRUE(ZlibCompress(data, packed));
  ASSERT_GT(packed.size(), 2u);
  EXPECT_LT(packed.size(), data.size() / 4);
  EXPECT_EQ(packed[0], 0x78);  // zlib header: deflate with a 32 KB window
  EXPECT_EQ(packed[1], 0x9C);  // default compression level
  // No spare capacity may remain; merely resizing a larger buffer down would leave some.
  EXPECT_EQ(packed.capacity(), packed.size());
  for (CompressionFormat format : {kCompressionZlib, kCompressionAuto}) {
    ByteArray unpacked;
    ASSERT_TRUE(ZlibDecompress(packed, unpacked, format)) << format;
    EXPECT_EQ(unpacked, data);
  }
  // Incompressible data still fits.
  ByteArray noise(100000);
  // A fixed seed gives the same noise in each run. The top byte of the state is used because the
  // low bits of such a generator repeat after short periods.
  uint32_t state = 12345;
  for (uint8_t& b : noise) b = static_cast<uint8_t>((state = state * 1103515245 + 12345) >> 24);
  ASSERT_TRUE(ZlibCompress(noise, packed));
  ByteArray unpacked;
  ASSERT_TRUE(ZlibDecompress(packed, unpacked));
  EXPECT_EQ(unpacked, noise);
}

// The outputs start with old bytes to show that they are cleared. Zero bytes are no valid zlib
// stream, yet decompressing them counts as success, and a null pointer is accepted with size 0.
TEST(CompressionTest, EmptyInputGivesEmptyOutput) {
  ByteArray out = {1, 2};
  EXPECT_TRUE(ZlibCompress(nullptr, 0, out));
  EXPECT_TRUE(out.empty());
  out = {1, 2};
  EXPECT_TRUE(ZlibDecompress(ByteArray(), out));
  EXPECT_TRUE(out.empty());
  ByteArray copy = {9};
  EXPECT_TRUE(CopyBytesToArray(nullptr, 0, copy));
  EXPECT_TRUE(copy.empty());
  EXPECT_TRUE(CopyBytesToArray("ab", 2, copy));
  EXPECT_EQ(copy, (ByteArray{'a', 'b'}));
}

// Automatic detection covers zlib and gzip, which begin with a header. A raw stream has none and
// must be asked for by name. An explicit format rejects the others.
TEST(CompressionTest, FormatsMustMatchTheStream) {
  const ByteArray data = TextBytes("hello hello hello hello, deflate");
  const ByteArray raw = Deflate(data, -15);
  const ByteArray zlib = Deflate(data, 15);
  const ByteArray gzip = Deflate(data, 31);
  struct Case {
    const char* name;
    // A reference, so the streams above have to live as long as the table.
    const ByteArray& stream;
    CompressionFormat format;
    bool ok;
  };
  const Case cases[] = {
      {"raw as raw", raw, kCompressionDeflate, true},
      {"raw as zlib", raw, kCompressionZlib, false},
      {"raw as auto", raw, kCompressionAuto, false},
      {"zlib as zlib", zlib, kCompressionZlib, true},
      {"zlib as gzip", zlib, kCompressionGzip, false},
      {"zlib as auto", zlib, kCompressionAuto, true},
      {"gzip as gzip", gzip, kCompressionGzip, true},
      {"gzip as zlib", gzip, kCompressionZlib, false},
      {"gzip as auto", gzip, kCompressionAuto, true},
  };
  for (const Case& c : cases) {
    ByteArray out;
    EXPECT_EQ(ZlibDecompress(c.stream, out, c.format), c.ok) << c.name;
    if (c.ok) {
      EXPECT_EQ(out, data) << c.name;
    }
  }
  // With no format given, a gzip stream is accepted too.
  ByteArray out;
  EXPECT_TRUE(ZlibDecompress(gzip, out));
  EXPECT_EQ(out, data);
}

TEST(CompressionTest, BrokenStreamsFailAndKeepWhatWasProduced) {
  ByteArray data(100000);
  // Repeats every 251 bytes and so compresses well, while the changing values let the comparison
  // below notice misplaced output.
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7 % 251);
  ByteArray packed = Deflate(data, 15);
  // Half a stream still decodes to a correct beginning. The call returns false but leaves that
  // part in the output, so a filled array is no sign of success.
  packed.resize(packed.size() / 2);
  ByteArray out;
  EXPECT_FALSE(ZlibDecompress(packed, out, kCompressionZlib));
  EXPECT_GT(out.size(), 0u);
  EXPECT_TRUE(std::equal(out.begin(), out.end(), data.begin()));

  EXPECT_FALSE(ZlibDecompress(TextBytes("not compressed at all"), out));
}

// The limit is inclusive: 1048576 zero bytes unpack with a limit of exactly that size and fail
// with one less. On failure the output stops at the limit, as with the 1000 bytes here.
TEST(CompressionTest, OutputBeyondTheLimitFails) {
  const ByteArray zeros(1 << 20);
  const ByteArray bomb = Deflate(zeros, 31);
  ASSERT_LT(bomb.size(), 2000u);
  ByteArray out;
  EXPECT_FALSE(ZlibDecompress(bomb, out, kCompressionGzip, 1000));
  EXPECT_EQ(out.size(), 1000u);
  EXPECT_TRUE(ZlibDecompress(bomb, out, kCompressionGzip, zeros.size()));
  EXPECT_EQ(out.size(), zeros.size());
  EXPECT_FALSE(ZlibDecompress(bomb, out, kCompressionGzip, zeros.size() - 1));

  // One byte more than the default limit allows, to show that it applies when the caller passes
  // none.
  const ByteArray big(kDefaultMaxDecompressedBytes + 1);
  const ByteArray bigBomb = Deflate(big, 15);
  EXPECT_FALSE(ZlibDecompress(bigBomb, out));
  EXPECT_EQ(out.size(), kDefaultMaxDecompressedBytes);
}

}  // namespace
