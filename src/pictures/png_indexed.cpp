// A 4-bit palette PNG, compressed as zlib's deflate compresses it at level 1
// with the run-length strategy, so that the file is the one libpng writes.
//
// Sections: the deflate alphabet; Huffman trees built the way zlib builds
// them (ties broken by depth, lengths capped from the deepest leaves); blocks
// cut, chosen and sent as zlib does; the run-length pass, with zlib's window
// schedule kept only where it decides whether a block may be stored; the
// PNG chunks around it.
#include "pictures/png_indexed.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// --- The deflate alphabet ---

constexpr int Literals = 256;
constexpr int EndBlock = 256;
constexpr int LengthCodes = 29;
constexpr int LitLenCodes = Literals + 1 + LengthCodes;  // 286
constexpr int DistCodes = 30;
constexpr int BitLenCodes = 19;
constexpr int MaxBits = 15;
constexpr int MaxBitLenBits = 7;
constexpr int MinMatch = 3;
constexpr int MaxMatch = 258;
constexpr int HeapSize = 2 * LitLenCodes + 1;
constexpr int RepeatLength = 16;    // the previous length 3-6 times
constexpr int RepeatZero = 17;      // a zero length 3-10 times
constexpr int RepeatZeroLong = 18;  // a zero length 11-138 times

constexpr int ExtraLengthBits[LengthCodes] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                              2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr int ExtraDistBits[DistCodes] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                          6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
constexpr int ExtraBitLenBits[BitLenCodes] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 3, 7};
constexpr uint8_t BitLenOrder[BitLenCodes] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// zlib's deflate as libpng sets it up for a picture of more than 16 KB: a
// 32 KB window (slid by half when the match position nears its end) and
// 16383 symbols a block. libpng hands it one filtered row per call and cuts
// what comes out into IDAT chunks of 8 KB.
constexpr long long WindowHalf = 1 << 15;
constexpr long long MinLookahead = MaxMatch + MinMatch + 1;
constexpr long long SlideAt = 2 * WindowHalf - MinLookahead;
constexpr int SymbolsPerBlock = (1 << 14) - 1;
constexpr size_t IdatChunk = 8192;

struct LengthTables {
  uint8_t Code[256] = {};  // match length - 3 -> length code
  int Base[LengthCodes] = {};
};

constexpr LengthTables MakeLengthTables() {
  LengthTables t;
  int length = 0;
  int code = 0;
  for (; code < LengthCodes - 1; ++code) {
    t.Base[code] = length;
    for (int n = 0; n < (1 << ExtraLengthBits[code]); ++n) t.Code[length++] = static_cast<uint8_t>(code);
  }
  // 258 has a code of its own, shorter than 284 with its extra bits.
  t.Code[255] = static_cast<uint8_t>(code);
  return t;
}

constexpr LengthTables Lengths = MakeLengthTables();

// Each byte with its bits in the other order.
constexpr std::array<uint8_t, 256> MakeByteReversal() {
  std::array<uint8_t, 256> t{};
  for (unsigned b = 0; b < 256; ++b) {
    unsigned r = 0;
    for (int i = 0; i < 8; ++i) r |= ((b >> i) & 1u) << (7 - i);
    t[b] = uint8_t(r);
  }
  return t;
}
constexpr std::array<uint8_t, 256> ByteReversal = MakeByteReversal();

// The lowest length bits of code (a code is at most 15 bits) in the other order.
unsigned Reversed(unsigned code, int length) {
  const unsigned sixteen = (unsigned(ByteReversal[code & 0xFF]) << 8) | ByteReversal[(code >> 8) & 0xFF];
  return sixteen >> (16 - length);
}

// Canonical codes for given lengths, bit-reversed for sending LSB first.
void AssignCodes(const uint8_t* len, uint16_t* code, int maxCode, const uint16_t* lengthCount) {
  uint16_t next[MaxBits + 1] = {};
  unsigned c = 0;
  for (int bits = 1; bits <= MaxBits; ++bits) {
    c = (c + lengthCount[bits - 1]) << 1;
    next[bits] = static_cast<uint16_t>(c);
  }
  for (int n = 0; n <= maxCode; ++n) {
    if (len[n] != 0) code[n] = static_cast<uint16_t>(Reversed(next[len[n]]++, len[n]));
  }
}

// The fixed literal/length code (288 entries, two of them never sent).
struct FixedCode {
  uint8_t Len[LitLenCodes + 2] = {};
  uint16_t Code[LitLenCodes + 2] = {};
  FixedCode() {
    uint16_t count[MaxBits + 1] = {};
    for (int n = 0; n < LitLenCodes + 2; ++n) {
      Len[n] = n <= 143 ? 8 : n <= 255 ? 9 : n <= 279 ? 7 : 8;
      ++count[Len[n]];
    }
    AssignCodes(Len, Code, LitLenCodes + 1, count);
  }
};

constexpr uint8_t FixedDistLen = 5;

// --- Output ---

// The compressed stream grows as it is written: room made for it is written
// whole before it is read, so it is not cleared first.
template <typename T>
struct UnclearedAllocator : std::allocator<T> {
  template <typename U>
  struct rebind {
    using other = UnclearedAllocator<U>;
  };
  using std::allocator<T>::allocator;
  template <typename U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};
using Stream = std::vector<uint8_t, UnclearedAllocator<uint8_t>>;

// Bits go out least significant first. Room is made for a block before it
// is sent (Reserve), so each code is a shift and an or.
struct BitSink {
  Stream& Out;
  size_t Used = 0;  // bytes of Out written
  uint64_t Bits = 0;
  int Count = 0;

  // Room for at least bytes more; Out's size is only trimmed by Finish.
  void Reserve(size_t bytes) {
    if (Out.size() < Used + bytes + 8) Out.resize(std::max(Out.size() * 2, Used + bytes + 8));
  }
  void Put(unsigned value, int length) {
    Bits |= static_cast<uint64_t>(value) << Count;
    Count += length;
    if (Count >= 32) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
      const uint32_t low = static_cast<uint32_t>(Bits);  // its bytes in the order they go out
      std::memcpy(Out.data() + Used, &low, 4);
      Used += 4;
#else
      for (int i = 0; i < 4; ++i) Out[Used++] = static_cast<uint8_t>(Bits >> (8 * i));
#endif
      Bits >>= 32;
      Count -= 32;
    }
  }
  void Align() {
    for (; Count > 0; Count -= 8, Bits >>= 8) Out[Used++] = static_cast<uint8_t>(Bits);
    Bits = 0;
    Count = 0;
  }
  // Whole bytes, once aligned.
  void Bytes(const uint8_t* data, size_t size) {
    Reserve(size);
    std::memcpy(Out.data() + Used, data, size);
    Used += size;
  }
  void Finish() { Out.resize(Used); }
};

// --- Huffman trees ---

// One tree being built: leaves 0 .. Elems-1, then the inner nodes.
struct Tree {
  int Elems = 0;
  const int* Extra = nullptr;  // extra bits of code ExtraBase and up
  int ExtraBase = 0;
  int MaxLength = 0;
  const uint8_t* FixedLen = nullptr;  // the fixed code's lengths, to price the block with it
  int MaxCode = -1;                   // the largest code sent
  uint16_t Freq[HeapSize] = {};
  uint16_t Dad[HeapSize] = {};
  uint8_t Len[HeapSize] = {};
  uint16_t Code[HeapSize] = {};
};

class Deflater {
 public:
  Deflater(Stream& out) : sink_{out} {
    lit_.Elems = LitLenCodes;
    lit_.Extra = ExtraLengthBits;
    lit_.ExtraBase = Literals + 1;
    lit_.MaxLength = MaxBits;
    lit_.FixedLen = fixed_.Len;
    dist_.Elems = DistCodes;
    dist_.Extra = ExtraDistBits;
    dist_.MaxLength = MaxBits;
    dist_.FixedLen = fixedDist_;
    bits_.Elems = BitLenCodes;
    bits_.Extra = ExtraBitLenBits;
    bits_.MaxLength = MaxBitLenBits;
    std::fill(std::begin(fixedDist_), std::end(fixedDist_), FixedDistLen);
    for (int n = 0; n < DistCodes; ++n) fixedDistCode_[n] = static_cast<uint16_t>(Reversed(unsigned(n), FixedDistLen));
    StartBlock();
    const uint8_t header[2] = {0x78, 0x01};  // deflate in a 32 KB window, the fastest level
    sink_.Bytes(header, 2);
  }

  // The whole stream of filtered rows, rowSize bytes each.
  void Compress(const uint8_t* data, size_t size, size_t rowSize);

 private:
  void StartBlock();
  bool Smaller(const Tree& t, int n, int m) const {
    return t.Freq[n] < t.Freq[m] || (t.Freq[n] == t.Freq[m] && depth_[n] <= depth_[m]);
  }
  void SiftDown(const Tree& t, int k);
  void SetLengths(Tree& t);
  void Build(Tree& t);
  void CountLengths(const Tree& t);
  void SendLengths(const Tree& t);
  int BuildBitLengthTree();
  void SendBlock(const uint16_t* litCode, const uint8_t* litLen, const uint16_t* distCode, const uint8_t* distLen);
  void FlushBlock(const uint8_t* stored, long long storedLen, bool last);
  void LiteralBytes(const uint8_t* p, size_t n) {
    for (size_t i = 0; i < n; ++i) {
      symbols_[symbolCount_++] = p[i];
      ++lit_.Freq[p[i]];
    }
  }
  void Match(int length) {
    symbols_[symbolCount_++] = static_cast<uint16_t>(Literals + length - MinMatch);
    ++lit_.Freq[Literals + 1 + Lengths.Code[length - MinMatch]];
    ++dist_.Freq[0];  // every match is at distance 1
  }

  BitSink sink_;
  FixedCode fixed_;
  uint8_t fixedDist_[DistCodes] = {};
  uint16_t fixedDistCode_[DistCodes] = {};
  Tree lit_, dist_, bits_;
  int heap_[HeapSize] = {};
  int heapLen_ = 0, heapMax_ = 0;
  uint8_t depth_[HeapSize] = {};
  uint16_t lengthCount_[MaxBits + 1] = {};
  uint64_t optimalBits_ = 0, fixedBits_ = 0;
  // A literal byte, or Literals + (length - 3) for a run.
  uint16_t symbols_[SymbolsPerBlock];  // the block so far: written before it is read
  int symbolCount_ = 0;
};

void Deflater::StartBlock() {
  std::fill(std::begin(lit_.Freq), std::begin(lit_.Freq) + LitLenCodes, 0);
  std::fill(std::begin(dist_.Freq), std::begin(dist_.Freq) + DistCodes, 0);
  std::fill(std::begin(bits_.Freq), std::begin(bits_.Freq) + BitLenCodes, 0);
  lit_.Freq[EndBlock] = 1;
  optimalBits_ = fixedBits_ = 0;
  symbolCount_ = 0;
}

void Deflater::SiftDown(const Tree& t, int k) {
  const int v = heap_[k];
  int j = k << 1;
  while (j <= heapLen_) {
    if (j < heapLen_ && Smaller(t, heap_[j + 1], heap_[j])) ++j;
    if (Smaller(t, v, heap_[j])) break;
    heap_[k] = heap_[j];
    k = j;
    j <<= 1;
  }
  heap_[k] = v;
}

// Code lengths from the finished tree (heap_[heapMax_..] holds its nodes,
// root first, by falling frequency), capped at MaxLength: leaves pushed past
// it are moved up and others down until the code is complete again, and then
// the lengths are handed out again from the least frequent leaf on.
void Deflater::SetLengths(Tree& t) {
  std::fill(std::begin(lengthCount_), std::end(lengthCount_), 0);
  t.Len[heap_[heapMax_]] = 0;
  int overflow = 0;
  int h = heapMax_ + 1;
  for (; h < HeapSize; ++h) {
    const int n = heap_[h];
    int bits = t.Len[t.Dad[n]] + 1;
    if (bits > t.MaxLength) {
      bits = t.MaxLength;
      ++overflow;
    }
    t.Len[n] = static_cast<uint8_t>(bits);
    if (n > t.MaxCode) continue;  // an inner node
    ++lengthCount_[bits];
    const int extra = n >= t.ExtraBase ? t.Extra[n - t.ExtraBase] : 0;
    optimalBits_ += uint64_t(t.Freq[n]) * unsigned(bits + extra);
    if (t.FixedLen != nullptr) fixedBits_ += uint64_t(t.Freq[n]) * unsigned(t.FixedLen[n] + extra);
  }
  if (overflow == 0) return;
  do {
    int bits = t.MaxLength - 1;
    while (lengthCount_[bits] == 0) --bits;
    --lengthCount_[bits];
    lengthCount_[bits + 1] += 2;
    --lengthCount_[t.MaxLength];
    overflow -= 2;
  } while (overflow > 0);
  for (int bits = t.MaxLength; bits != 0; --bits) {
    int n = lengthCount_[bits];
    while (n != 0) {
      const int m = heap_[--h];
      if (m > t.MaxCode) continue;
      if (t.Len[m] != bits) {
        optimalBits_ += (uint64_t(bits) - t.Len[m]) * t.Freq[m];  // wraps when it shrinks
        t.Len[m] = static_cast<uint8_t>(bits);
      }
      --n;
    }
  }
}

void Deflater::Build(Tree& t) {
  heapLen_ = 0;
  heapMax_ = HeapSize;
  int maxCode = -1;
  for (int n = 0; n < t.Elems; ++n) {
    if (t.Freq[n] != 0) {
      heap_[++heapLen_] = maxCode = n;
      depth_[n] = 0;
    } else {
      t.Len[n] = 0;
    }
  }
  // At least two codes, each of at least one bit.
  while (heapLen_ < 2) {
    const int node = heap_[++heapLen_] = maxCode < 2 ? ++maxCode : 0;
    t.Freq[node] = 1;
    depth_[node] = 0;
    --optimalBits_;
    if (t.FixedLen != nullptr) fixedBits_ -= t.FixedLen[node];
  }
  t.MaxCode = maxCode;
  for (int n = heapLen_ / 2; n >= 1; --n) SiftDown(t, n);
  int node = t.Elems;
  do {
    const int n = heap_[1];
    heap_[1] = heap_[heapLen_--];
    SiftDown(t, 1);
    const int m = heap_[1];
    heap_[--heapMax_] = n;
    heap_[--heapMax_] = m;
    t.Freq[node] = static_cast<uint16_t>(t.Freq[n] + t.Freq[m]);
    depth_[node] = static_cast<uint8_t>(std::max(depth_[n], depth_[m]) + 1);
    t.Dad[n] = t.Dad[m] = static_cast<uint16_t>(node);
    heap_[1] = node++;
    SiftDown(t, 1);
  } while (heapLen_ >= 2);
  heap_[--heapMax_] = heap_[1];
  SetLengths(t);
  AssignCodes(t.Len, t.Code, maxCode, lengthCount_);
}

// The code lengths of a tree are sent run-length coded themselves: a run of
// count lengths equal to current, after a run of previous, goes out as
// plain lengths (fewer than minCount), as the length and repeats of it, or
// as repeated zeros. Counting and sending walk the lengths alike.
template <typename Emit>
void WalkLengths(const Tree& t, Emit emit) {
  int previous = -1;
  int next = t.Len[0];
  int count = 0;
  int maxCount = next == 0 ? 138 : 7;
  int minCount = next == 0 ? 3 : 4;
  for (int n = 0; n <= t.MaxCode; ++n) {
    const int current = next;
    next = n + 1 <= t.MaxCode ? t.Len[n + 1] : -1;
    if (++count < maxCount && current == next) continue;
    emit(current, count, previous, minCount);
    count = 0;
    previous = current;
    if (next == 0) {
      maxCount = 138;
      minCount = 3;
    } else if (current == next) {
      maxCount = 6;
      minCount = 3;
    } else {
      maxCount = 7;
      minCount = 4;
    }
  }
}

void Deflater::CountLengths(const Tree& t) {
  WalkLengths(t, [&](int current, int count, int previous, int minCount) {
    if (count < minCount) {
      bits_.Freq[current] = static_cast<uint16_t>(bits_.Freq[current] + count);
    } else if (current != 0) {
      if (current != previous) ++bits_.Freq[current];
      ++bits_.Freq[RepeatLength];
    } else if (count <= 10) {
      ++bits_.Freq[RepeatZero];
    } else {
      ++bits_.Freq[RepeatZeroLong];
    }
  });
}

void Deflater::SendLengths(const Tree& t) {
  const auto send = [&](int code) { sink_.Put(bits_.Code[code], bits_.Len[code]); };
  WalkLengths(t, [&](int current, int count, int previous, int minCount) {
    if (count < minCount) {
      for (; count != 0; --count) send(current);
    } else if (current != 0) {
      if (current != previous) {
        send(current);
        --count;
      }
      send(RepeatLength);
      sink_.Put(unsigned(count - 3), 2);
    } else if (count <= 10) {
      send(RepeatZero);
      sink_.Put(unsigned(count - 3), 3);
    } else {
      send(RepeatZeroLong);
      sink_.Put(unsigned(count - 11), 7);
    }
  });
}

// The tree of the code lengths; returns the index in BitLenOrder of the last
// of its lengths to send (at least four are sent).
int Deflater::BuildBitLengthTree() {
  CountLengths(lit_);
  CountLengths(dist_);
  Build(bits_);
  int last = BitLenCodes - 1;
  for (; last >= 3; --last) {
    if (bits_.Len[BitLenOrder[last]] != 0) break;
  }
  optimalBits_ += 3 * (uint64_t(last) + 1) + 5 + 5 + 4;
  return last;
}

void Deflater::SendBlock(const uint16_t* litCode, const uint8_t* litLen, const uint16_t* distCode,
                         const uint8_t* distLen) {
  for (int i = 0; i < symbolCount_; ++i) {
    const unsigned s = symbols_[i];
    if (s < Literals) {
      sink_.Put(litCode[s], litLen[s]);
      continue;
    }
    const unsigned length = s - Literals;  // match length - 3
    const int code = Lengths.Code[length];
    sink_.Put(litCode[code + Literals + 1], litLen[code + Literals + 1]);
    if (ExtraLengthBits[code] != 0) sink_.Put(length - unsigned(Lengths.Base[code]), ExtraLengthBits[code]);
    sink_.Put(distCode[0], distLen[0]);  // distance 1: code 0, no extra bits
  }
  sink_.Put(litCode[EndBlock], litLen[EndBlock]);
}

// Ends a block as zlib does: stored when that is shortest and its bytes are
// still in the window (stored is null otherwise), else with the fixed code
// when that is no longer than the block's own, else with its own code.
void Deflater::FlushBlock(const uint8_t* stored, long long storedLen, bool last) {
  Build(lit_);
  Build(dist_);
  const int lastBitLength = BuildBitLengthTree();
  // A symbol takes at most 15 + 5 + 15 bits, the trees well under 400 bytes.
  sink_.Reserve(size_t(symbolCount_) * 5 + 512);
  uint64_t optimalBytes = (optimalBits_ + 3 + 7) >> 3;
  const uint64_t fixedBytes = (fixedBits_ + 3 + 7) >> 3;
  if (fixedBytes <= optimalBytes) optimalBytes = fixedBytes;
  if (stored != nullptr && uint64_t(storedLen) + 4 <= optimalBytes) {
    sink_.Reserve(8);
    sink_.Put(last ? 1 : 0, 3);
    sink_.Align();
    const unsigned length = unsigned(storedLen);
    const uint8_t lengths[4] = {uint8_t(length & 0xFF), uint8_t((length >> 8) & 0xFF), uint8_t(~length & 0xFF),
                                uint8_t((~length >> 8) & 0xFF)};
    sink_.Bytes(lengths, 4);
    sink_.Bytes(stored, size_t(storedLen));
  } else if (fixedBytes == optimalBytes) {
    sink_.Put((1 << 1) + (last ? 1 : 0), 3);
    SendBlock(fixed_.Code, fixed_.Len, fixedDistCode_, fixedDist_);
  } else {
    sink_.Put((2 << 1) + (last ? 1 : 0), 3);
    const int litCodes = lit_.MaxCode + 1, distCodes = dist_.MaxCode + 1, bitCodes = lastBitLength + 1;
    sink_.Put(unsigned(litCodes - 257), 5);
    sink_.Put(unsigned(distCodes - 1), 5);
    sink_.Put(unsigned(bitCodes - 4), 4);
    for (int rank = 0; rank < bitCodes; ++rank) sink_.Put(bits_.Len[BitLenOrder[rank]], 3);
    SendLengths(lit_);
    SendLengths(dist_);
    SendBlock(lit_.Code, lit_.Len, dist_.Code, dist_.Len);
  }
  StartBlock();
  if (last) sink_.Align();
}

// Length of the run of the byte before p that starts at p, at most limit.
size_t RunAt(const uint8_t* p, size_t limit) {
  const uint8_t c = p[-1];
  size_t n = 0;
#if defined(__SSE2__)
  // Sixteen bytes at a time while they last: a screen's runs are long.
  const __m128i wanted = _mm_set1_epi8(static_cast<char>(c));
  while (n + 16 <= limit) {
    const unsigned same = unsigned(
        _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + n)), wanted)));
    if (same != 0xFFFF) return n + size_t(__builtin_ctz(~same & 0xFFFF));
    n += 16;
  }
#endif
  const uint64_t pattern = 0x0101010101010101ULL * c;
  while (n + 8 <= limit) {
    uint64_t word;
    std::memcpy(&word, p + n, 8);
    const uint64_t diff = word ^ pattern;
    if (diff != 0) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
      return n + (size_t(__builtin_ctzll(diff)) >> 3);
#else
      break;
#endif
    }
    n += 8;
  }
  while (n < limit && p[n] == c) ++n;
  return n;
}

// Adler-32 of the stream, taken a symbol at a time: a run of n bytes c adds
// n * c to the first sum and n * a + c * n (n + 1) / 2 to the second. Both
// sums stay far inside 64 bits between reductions, at most 64 KB apart.
struct Adler {
  uint64_t A = 1, B = 0;
  size_t Pending = 0;  // bytes summed since the last reduction
  static constexpr uint64_t Base = 65521;
  static constexpr size_t Stretch = 1 << 16;

  void Bytes(const uint8_t* p, size_t n) {
    while (n > 0) {
      const size_t part = std::min(n, Stretch);
      size_t i = 0;
#if defined(__SSE2__)
      // Sixteen bytes at a time: the first sum grows by their total, the
      // second by 16 times the first sum before them and by each byte
      // weighted with the number of sums it enters (16 for the first, 1 for
      // the last). The weighted sums stay in 32 bits over 64 KB.
      const __m128i zero = _mm_setzero_si128();
      const __m128i early = _mm_setr_epi16(16, 15, 14, 13, 12, 11, 10, 9);
      const __m128i late = _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 1);
      __m128i totals = zero, before = zero, weighted = zero;
      size_t blocks = 0;
      for (; i + 16 <= part; i += 16, ++blocks) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        before = _mm_add_epi64(before, totals);
        totals = _mm_add_epi64(totals, _mm_sad_epu8(v, zero));
        weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpacklo_epi8(v, zero), early));
        weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpackhi_epi8(v, zero), late));
      }
      alignas(16) uint64_t t[2], b[2];
      alignas(16) uint32_t w[4];
      _mm_store_si128(reinterpret_cast<__m128i*>(t), totals);
      _mm_store_si128(reinterpret_cast<__m128i*>(b), before);
      _mm_store_si128(reinterpret_cast<__m128i*>(w), weighted);
      B += 16 * (blocks * A + b[0] + b[1]) + uint64_t(w[0]) + w[1] + w[2] + w[3];
      A += t[0] + t[1];
#endif
      for (; i < part; ++i) {
        A += p[i];
        B += A;
      }
      p += part;
      n -= part;
      Settle(part);
    }
  }
  void Run(uint8_t c, uint64_t n) {
    B += n * A + uint64_t(c) * n * (n + 1) / 2;
    A += n * c;
    Settle(size_t(n));
  }
  void Settle(size_t n) {
    Pending += n;
    if (Pending < Stretch) return;
    Pending = 0;
    A %= Base;
    B %= Base;
  }
  uint32_t Value() const { return uint32_t(((B % Base) << 16) | (A % Base)); }
};

void Deflater::Compress(const uint8_t* data, size_t size, size_t rowSize) {
  Adler adler;
  // zlib's window, by offsets: what it has read of the rows, where it
  // stands in its window, and where the current block began there.
  size_t pos = 0, fed = 0, given = 0;
  long long strstart = 0, blockStart = 0, lookahead = 0;
  size_t blockFirst = 0;  // the block's first byte in data
  const auto fill = [&]() {
    do {
      long long room = 2 * WindowHalf - lookahead - strstart;
      if (strstart >= SlideAt) {
        strstart -= WindowHalf;
        blockStart -= WindowHalf;
        room += WindowHalf;
      }
      if (given == fed) break;
      const long long n = std::min<long long>(room, (long long)(given - fed));
      fed += size_t(n);
      lookahead += n;
    } while (lookahead < MinLookahead && given != fed);
  };
  const auto flush = [&](bool last) {
    FlushBlock(blockStart >= 0 ? data + blockFirst : nullptr, (long long)(pos - blockFirst), last);
    blockStart = strstart;
    blockFirst = pos;
  };
  // One call of deflate for each row, then one to finish.
  for (size_t row = 0; row <= size / rowSize; ++row) {
    const bool finish = row == size / rowSize;
    if (!finish) given += rowSize;
    for (;;) {
      if (lookahead <= MaxMatch) {
        fill();
        if (lookahead <= MaxMatch && !finish) break;
        if (lookahead == 0) break;
      }
      size_t length = 0;
      if (lookahead >= MinMatch && pos > 0 && data[pos] == data[pos - 1] && data[pos + 1] == data[pos - 1] &&
          data[pos + 2] == data[pos - 1]) {
        length = 3 + RunAt(data + pos + 3, std::min<size_t>(MaxMatch, size_t(lookahead)) - 3);
      }
      if (length >= MinMatch) {
        Match(int(length));
        adler.Run(data[pos], length);
      } else {
        // Literals until a run begins, as many at once as leave the window
        // more than a run ahead and the block room: no step between them
        // would read input or end a block.
        const size_t most = std::min<size_t>(lookahead > MaxMatch ? size_t(lookahead - MaxMatch) : 1,
                                             size_t(SymbolsPerBlock - symbolCount_));
        length = 1;
        while (length < most) {
          const uint8_t* p = data + pos + length;
          if (p[0] == p[-1] && p[1] == p[-1] && p[2] == p[-1]) break;
          ++length;
        }
        LiteralBytes(data + pos, length);
        adler.Bytes(data + pos, length);
      }
      pos += length;
      strstart += (long long)length;
      lookahead -= (long long)length;
      if (symbolCount_ == SymbolsPerBlock) flush(false);
    }
    if (finish) flush(true);
  }
  const uint32_t sum = adler.Value();
  const uint8_t trailer[4] = {uint8_t(sum >> 24), uint8_t(sum >> 16), uint8_t(sum >> 8), uint8_t(sum)};
  sink_.Bytes(trailer, 4);
  sink_.Finish();
}

void PutBig32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void Chunk(std::vector<uint8_t>& out, const char* type, const uint8_t* data, size_t size) {
  PutBig32(out, uint32_t(size));
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  if (size > 0) out.insert(out.end(), data, data + size);
  PutBig32(out, uint32_t(crc32(0, out.data() + start, uInt(size + 4))));
}

}  // namespace

uint8_t PackNibbles(const uint8_t* in, int width, uint8_t* out) {
  int x = 0;
  uint8_t seen = 0;
#if defined(__SSE2__)
  // Sixteen pixels at a time: each 16-bit lane holds a pair, left in its low byte.
  const __m128i low = _mm_set1_epi16(0x00FF);
  __m128i any = _mm_setzero_si128();
  for (; x + 32 <= width; x += 32) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x + 16));
    any = _mm_or_si128(any, _mm_or_si128(a, b));
    const __m128i pa = _mm_and_si128(_mm_or_si128(_mm_slli_epi16(a, 4), _mm_srli_epi16(a, 8)), low);
    const __m128i pb = _mm_and_si128(_mm_or_si128(_mm_slli_epi16(b, 4), _mm_srli_epi16(b, 8)), low);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x / 2), _mm_packus_epi16(pa, pb));
  }
  // Only whether a high bit was seen matters to the caller.
  seen = static_cast<uint8_t>(
      _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(any, _mm_set1_epi8(static_cast<char>(0xF0))), _mm_setzero_si128())) !=
              0xFFFF
          ? 0xF0
          : 0);
#endif
  for (; x < width; x += 2) {
    const uint8_t right = x + 1 < width ? in[x + 1] : 0;
    seen |= static_cast<uint8_t>(in[x] | right);
    out[x / 2] = static_cast<uint8_t>((in[x] << 4) | right);
  }
  return seen;
}

bool PackRows(const uint8_t* indices, int width, int height, std::unique_ptr<uint8_t[]>& rows) {
  if (indices == nullptr || width <= 0 || height <= 0) return false;
  const size_t rowSize = (size_t(width) + 1) / 2 + 1;
  rows.reset(new uint8_t[rowSize * size_t(height)]);
  uint8_t seen = 0;
  for (int y = 0; y < height; ++y) {
    uint8_t* row = rows.get() + size_t(y) * rowSize;
    row[0] = 0;
    seen |= PackNibbles(indices + size_t(y) * size_t(width), width, row + 1);
  }
  return seen < 16;
}

bool EncodeIndexedPng(const uint8_t* indices, int width, int height, const uint32_t* palette, int colours,
                      std::vector<uint8_t>& out, PixelAspect aspect) {
  if (indices == nullptr || palette == nullptr || width <= 0 || height <= 0 || colours < 1 || colours > 16) {
    return false;
  }
  if (((size_t(width) + 1) / 2 + 1) * size_t(height) <= IndexedPngSmallestData) return false;
  std::unique_ptr<uint8_t[]> rows;
  PackRows(indices, width, height, rows);
  return EncodePackedPng(rows.get(), width, height, palette, colours, out, aspect);
}

bool EncodePackedPng(const uint8_t* rows, int width, int height, const uint32_t* palette, int colours,
                     std::vector<uint8_t>& out, PixelAspect aspect) {
  if (rows == nullptr || palette == nullptr || width <= 0 || height <= 0 || colours < 1 || colours > 16) {
    return false;
  }
  const size_t rowSize = (size_t(width) + 1) / 2 + 1;  // the filter byte (none), then the pixels
  const size_t size = rowSize * size_t(height);
  if (size <= IndexedPngSmallestData) return false;
  // Deflate never writes much more than it is given (stored blocks add five
  // bytes in 64 KB): room made once is never moved.
  Stream stream;
  stream.reserve(size + size / 1024 + 1024);
  auto deflater = std::make_unique<Deflater>(stream);
  deflater->Compress(rows, size, rowSize);

  static constexpr uint8_t Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  out.assign(Signature, Signature + 8);
  out.reserve(stream.size() + 128);
  uint8_t header[13];
  for (int i = 0; i < 4; ++i) {
    header[i] = static_cast<uint8_t>(uint32_t(width) >> (24 - 8 * i));
    header[4 + i] = static_cast<uint8_t>(uint32_t(height) >> (24 - 8 * i));
  }
  header[8] = 4;   // bits a pixel
  header[9] = 3;   // palette colours
  header[10] = 0;  // deflate
  header[11] = 0;  // adaptive filtering (every row: none)
  header[12] = 0;  // not interlaced
  Chunk(out, "IHDR", header, sizeof header);
  uint8_t entries[16 * 3];
  for (int k = 0; k < colours; ++k) {
    entries[3 * k] = static_cast<uint8_t>((palette[k] >> 16) & 0xFF);
    entries[3 * k + 1] = static_cast<uint8_t>((palette[k] >> 8) & 0xFF);
    entries[3 * k + 2] = static_cast<uint8_t>(palette[k] & 0xFF);
  }
  Chunk(out, "PLTE", entries, size_t(colours) * 3);
  if (aspect.Given()) {
    uint8_t phys[9] = {};
    for (int i = 0; i < 4; ++i) {
      phys[i] = static_cast<uint8_t>(aspect.X >> (24 - 8 * i));
      phys[4 + i] = static_cast<uint8_t>(aspect.Y >> (24 - 8 * i));
    }
    phys[8] = 0;  // the unit is unknown: only the ratio is meant
    Chunk(out, "pHYs", phys, sizeof phys);
  }
  for (size_t at = 0; at < stream.size(); at += IdatChunk)
    Chunk(out, "IDAT", stream.data() + at, std::min(IdatChunk, stream.size() - at));
  Chunk(out, "IEND", nullptr, 0);
  return true;
}
