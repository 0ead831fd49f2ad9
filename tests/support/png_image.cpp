/*
 * Turns a PNG file held in memory into RGB pixels without an image library. DecodePng walks the
 * chunks, joins the compressed data and hands it to Inflate, then undoes each row's filter with
 * the row above. Inflate loops over the deflate blocks with one BitReader and one output buffer,
 * so a block starts at the bit where the last one ended and may copy bytes that an earlier block
 * wrote. Compressed blocks build two Huffman codes, fixed or read from the stream, and share
 * InflateBlock. Fail reports bad input by throwing, so no partial result is returned.
 */
#include "support/png_image.hpp"

#include <array>
#include <cstdlib>
#include <stdexcept>

namespace testing_support {
namespace {

[[noreturn]] void Fail(const char* what) {
  throw std::runtime_error(std::string("PNG: ") + what);
}

// Reads deflate's bit order: the lowest bit of each byte comes first. pos_ is the current byte and
// bit_, from 0 to 7, the next bit in it. The data is only viewed, so it must outlive the reader.
class BitReader {
 public:
  explicit BitReader(std::span<const std::uint8_t> data) : data_(data) {}
  // The next n bits, least significant first.
  std::uint32_t Bits(int n) {
    // With n 0 nothing is read and the result is 0, which the codes without extra bits rely on.
    // Bits read as 0, 1, 1 give 6.
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i)
      v |= static_cast<std::uint32_t>(Bit()) << i;
    return v;
  }
  int Bit() {
    if (pos_ >= data_.size()) Fail("deflate stream ends early");
    const int bit = data_[pos_] >> bit_ & 1;
    if (++bit_ == 8) {
      bit_ = 0;
      ++pos_;
    }
    return bit;
  }
  // Drops the rest of a partly read byte. At a byte boundary it does nothing, so no whole byte is
  // lost.
  void AlignToByte() {
    if (bit_ != 0) {
      bit_ = 0;
      ++pos_;
    }
  }
  // Takes the whole byte at pos_ and ignores bit_, so AlignToByte has to come first.
  std::uint8_t Byte() {
    if (pos_ >= data_.size()) Fail("deflate stream ends early");
    return data_[pos_++];
  }

 private:
  std::span<const std::uint8_t> data_;
  std::size_t pos_ = 0;
  int bit_ = 0;
};

// A canonical Huffman code: the number of codes of each length and the
// symbols in code order.
struct Huffman {
  std::array<std::uint16_t, 16> count{};
  std::vector<std::uint16_t> symbols;

  // Each length must be below 16, the size of count; 0 means the symbol has no code. Lengths {2,
  // 1, 3, 3} give the counts 1, 1, 2 for lengths 1 to 3, and symbols {1, 0, 2, 3}.
  explicit Huffman(std::span<const std::uint8_t> lengths) {
    for (const auto l : lengths)
      ++count[l];
    // Unused symbols were counted too; they must not take up places in the code.
    count[0] = 0;
    // offset[l] is where the symbols of length l begin. Filling in symbol order keeps equal
    // lengths in rising order, as the canonical code requires.
    std::array<std::uint16_t, 16> offset{};
    for (int l = 1; l < 15; ++l)
      offset[l + 1] = offset[l] + count[l];
    symbols.resize(lengths.size());
    for (std::size_t s = 0; s < lengths.size(); ++s) {
      if (lengths[s] != 0) symbols[offset[lengths[s]]++] = static_cast<std::uint16_t>(s);
    }
  }

  // Huffman codes are packed from their highest bit, unlike the numbers that Bits reads, so the
  // code grows by one bit at a time. first is the lowest code of the current length and index the
  // place of its symbol. With the lengths {2, 1, 3, 3}, the bits 1, 1, 0 reach length 3 with code
  // 6, first 6 and index 2, which is symbol 2.
  int Decode(BitReader& in) const {
    int code = 0, first = 0, index = 0;
    for (int l = 1; l < 16; ++l) {
      code |= in.Bit();
      const int n = count[l];
      if (code - n < first) return symbols[index + (code - first)];
      index += n;
      first = (first + n) << 1;
      code <<= 1;
    }
    Fail("bad Huffman code");
  }
};

// Indexed by the symbol less 257: symbol 266 is entry 9, base 13 with one extra bit, so a length
// of 13 or 14.
constexpr std::uint16_t kLengthBase[] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                         15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                         67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::uint8_t kLengthExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                         2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// Indexed by the distance symbol itself: symbol 4 has base 5 and one extra bit, so a distance of 5
// or 6.
constexpr std::uint16_t kDistBase[] = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::uint8_t kDistExtra[] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                       6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

void InflateBlock(BitReader& in, std::vector<std::uint8_t>& out, const Huffman& lengths,
                  const Huffman& distances) {
  for (;;) {
    const int symbol = lengths.Decode(in);
    if (symbol < 256) {
      out.push_back(static_cast<std::uint8_t>(symbol));
      continue;
    }
    if (symbol == 256) return;
    const int li = symbol - 257;
    // Symbols 286 and 287 have codes in the fixed table but no entry in the length tables.
    if (li >= 29) Fail("bad length code");
    const std::size_t length = kLengthBase[li] + in.Bits(kLengthExtra[li]);
    const int di = distances.Decode(in);
    if (di >= 30) Fail("bad distance code");
    const std::size_t distance = kDistBase[di] + in.Bits(kDistExtra[di]);
    if (distance > out.size()) Fail("distance before the start");
    // The copy goes byte by byte because it may overlap its own output: distance 1 and length 5
    // repeat the last byte five times. The size grows with each push, so the source moves along by
    // itself.
    for (std::size_t i = 0; i < length; ++i)
      out.push_back(out[out.size() - distance]);
  }
}

void InflateDynamic(BitReader& in, std::vector<std::uint8_t>& out) {
  const int nlen = static_cast<int>(in.Bits(5)) + 257;
  const int ndist = static_cast<int>(in.Bits(5)) + 1;
  const int ncode = static_cast<int>(in.Bits(4)) + 4;
  static constexpr int kOrder[19] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                     11, 4,  12, 3, 13, 2, 14, 1, 15};
  // Lengths are sent in kOrder and the tail may be left out; those entries stay 0. With ncode 4
  // only the lengths of 16, 17, 18 and 0 are read.
  std::array<std::uint8_t, 19> code_lengths{};
  for (int i = 0; i < ncode; ++i)
    code_lengths[kOrder[i]] = static_cast<std::uint8_t>(in.Bits(3));
  const Huffman codes(code_lengths);
  // Both codes' lengths form one list, since a repeat may run from the literal lengths into the
  // distance lengths. They are split only after the list is complete.
  std::vector<std::uint8_t> lengths;
  while (static_cast<int>(lengths.size()) < nlen + ndist) {
    const int symbol = codes.Decode(in);
    if (symbol < 16) {
      lengths.push_back(static_cast<std::uint8_t>(symbol));
      continue;
    }
    std::uint8_t value = 0;
    std::size_t repeat = 0;
    // 16 repeats the previous length 3 to 6 times; 17 and 18 write runs of zeros, 3 to 10 and 11
    // to 138 long.
    if (symbol == 16) {
      if (lengths.empty()) Fail("repeat with nothing before");
      value = lengths.back();
      repeat = 3 + in.Bits(2);
    } else if (symbol == 17) {
      repeat = 3 + in.Bits(3);
    } else {
      repeat = 11 + in.Bits(7);
    }
    lengths.insert(lengths.end(), repeat, value);
  }
  // The last repeat can overshoot the total.
  if (static_cast<int>(lengths.size()) != nlen + ndist) Fail("too many code lengths");
  const std::span<const std::uint8_t> all(lengths);
  InflateBlock(in, out, Huffman(all.first(static_cast<std::size_t>(nlen))),
               Huffman(all.subspan(static_cast<std::size_t>(nlen))));
}

void InflateFixed(BitReader& in, std::vector<std::uint8_t>& out) {
  std::array<std::uint8_t, 288> l{};
  for (int i = 0; i < 288; ++i)
    l[i] = i < 144 ? 8 : i < 256 ? 9 : i < 280 ? 7 : 8;
  std::array<std::uint8_t, 30> d{};
  d.fill(5);
  InflateBlock(in, out, Huffman(l), Huffman(d));
}

std::uint32_t Be32(std::span<const std::uint8_t> b, std::size_t at) {
  return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 |
         std::uint32_t{b[at + 2]} << 8 | b[at + 3];
}

// Picks whichever of left, above and upper left is nearest to a + b - c. Ties go to a, then b, so
// the order of the tests matters. For 10, 20 and 15 the estimate is 15, and c is returned.
int Paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

}  // namespace

std::vector<std::uint8_t> Inflate(std::span<const std::uint8_t> deflated) {
  BitReader in(deflated);
  std::vector<std::uint8_t> out;
  for (;;) {
    const bool last = in.Bit() != 0;
    switch (in.Bits(2)) {
      case 0: {
        // A stored block's length and data start on a byte boundary, after the three header bits.
        in.AlignToByte();
        const std::uint16_t len = static_cast<std::uint16_t>(in.Byte() | in.Byte() << 8);
        in.Byte();
        in.Byte();  // the length's complement
        for (std::uint16_t i = 0; i < len; ++i)
          out.push_back(in.Byte());
        break;
      }
      case 1:
        InflateFixed(in, out);
        break;
      case 2:
        InflateDynamic(in, out);
        break;
      default:
        Fail("bad block type");
    }
    // The flag is read before the block, but the marked block still has to be decoded.
    if (last) return out;
  }
}

PngImage DecodePng(std::span<const std::uint8_t> file) {
  static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (file.size() < 8 || !std::equal(kSignature, kSignature + 8, file.begin()))
    Fail("no signature");
  PngImage image;
  int channels = 0;
  std::vector<std::uint8_t> compressed;
  // A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte CRC, hence the 12. The CRC is
  // stepped over without a check.
  for (std::size_t at = 8; at + 12 <= file.size();) {
    const std::uint32_t length = Be32(file, at);
    if (at + 12 + length > file.size()) Fail("chunk past the end");
    const auto type = file.subspan(at + 4, 4);
    const auto data = file.subspan(at + 8, length);
    const auto is = [&](const char* name) { return std::equal(type.begin(), type.end(), name); };
    if (is("IHDR")) {
      image.width = static_cast<int>(Be32(data, 0));
      image.height = static_cast<int>(Be32(data, 4));
      const int depth = data[8], colour = data[9], interlace = data[12];
      if (depth != 8 || (colour != 2 && colour != 6) || interlace != 0) Fail("unsupported kind");
      channels = colour == 2 ? 3 : 4;
    } else if (is("IDAT")) {
      // The compressed stream may be cut anywhere between IDAT chunks, so the pieces are joined
      // before inflating.
      compressed.insert(compressed.end(), data.begin(), data.end());
    } else if (is("IEND")) {
      break;
    }
    at += 12 + length;
  }
  // channels is still 0 when no IHDR was met.
  if (channels == 0 || compressed.size() < 2) Fail("no image");
  // The zlib header's two bytes, then the deflate stream (its checksum is not needed).
  const auto raw = Inflate(std::span<const std::uint8_t>(compressed).subspan(2));
  const std::size_t stride =
      static_cast<std::size_t>(image.width) * static_cast<std::size_t>(channels);
  // Each row has one filter byte ahead of its stride bytes.
  if (raw.size() < (stride + 1) * static_cast<std::size_t>(image.height)) Fail("short image data");
  // The row above the first one counts as zeros.
  std::vector<std::uint8_t> previous(stride, 0), row(stride);
  image.pixels.reserve(static_cast<std::size_t>(image.width) *
                       static_cast<std::size_t>(image.height));
  for (int y = 0; y < image.height; ++y) {
    const std::uint8_t* line = raw.data() + static_cast<std::size_t>(y) * (stride + 1);
    const int filter = line[0];
    for (std::size_t i = 0; i < stride; ++i) {
      // a is the same channel of the pixel to the left, already restored in this row; b is the one
      // above and c the one above a. Left of the first pixel both a and c are 0.
      const int a =
          i >= static_cast<std::size_t>(channels) ? row[i - static_cast<std::size_t>(channels)] : 0;
      const int b = previous[i];
      const int c = i >= static_cast<std::size_t>(channels)
                        ? previous[i - static_cast<std::size_t>(channels)]
                        : 0;
      int predictor = 0;
      switch (filter) {
        case 0:
          break;
        case 1:
          predictor = a;
          break;
        case 2:
          predictor = b;
          break;
        case 3:
          predictor = (a + b) / 2;
          break;
        case 4:
          predictor = Paeth(a, b, c);
          break;
        default:
          Fail("bad filter");
      }
      // The sum wraps modulo 256: 250 plus a predictor of 10 gives 4.
      row[i] = static_cast<std::uint8_t>(line[1 + i] + predictor);
    }
    for (std::size_t x = 0; x < stride; x += static_cast<std::size_t>(channels)) {
      image.pixels.push_back({row[x], row[x + 1], row[x + 2]});
    }
    // The restored row becomes the one above. The old contents left in row do no harm, as each
    // byte is written before it is read as a neighbour.
    std::swap(previous, row);
  }
  return image;
}

}  // namespace testing_support
