#include "KanjiConversion.h"

#include <bit>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__) && !defined(MARQUEL_PORTABLE_SCAN)
#include <emmintrin.h>
#define MARQUEL_SCAN_SSE2 1
#endif

namespace {

using Byte = unsigned char;

constexpr std::uint32_t FirstJisCode = 0x2121;
constexpr std::uint32_t LastJisCode = 0x7E7E;
constexpr std::uint32_t FirstCell = 0x21;
constexpr std::uint32_t LastCell = 0x7E;
// Moves row 0x21 onto lead byte 0x81 (after the halving below) and cell 0x21 onto 0x9F.
constexpr std::uint32_t SjisOffset = 0xA17E;
// Odd rows use trail bytes 0x40 to 0x9E, skipping 0x7F; even rows use 0x9F to 0xFC.
constexpr std::uint32_t TrailSkipFrom = 0xDE;
constexpr std::uint32_t LeadFlip = 0xE0;
constexpr Byte TopBit = 0x80;
constexpr std::uint32_t LowSevenBits = 0x7F;

Byte* AppendCode(Byte* out, std::uint32_t sjis) {
    out[0] = static_cast<Byte>(sjis >> 8);
    out[1] = static_cast<Byte>(sjis);
    return out + 2;
}

// The pair rule for any two bytes, the first with its top bit set.
Byte* AppendPair(Byte* out, Byte first, Byte second) {
    const std::uint32_t code = (first & LowSevenBits) * 0x100 + (second & LowSevenBits);
    const std::uint32_t sjis = JisToSjis(code);
    return sjis == 0 ? out : AppendCode(out, sjis);
}

#ifdef MARQUEL_SCAN_SSE2

constexpr std::ptrdiff_t BlockSize = 16;

__m128i LoadBlock(const Byte* in) {
    __m128i block;
    std::memcpy(&block, in, sizeof block);
    return block;
}

void StoreBlock(Byte* out, __m128i block) {
    std::memcpy(out, &block, sizeof block);
}

// Number of leading bytes whose bit is set in a 16-bit lane mask.
int PrefixLength(int mask) {
    return std::countr_one(static_cast<unsigned>(mask));
}

// Leading bytes below 0x80 that are not NUL: they are copied as they are.
int PlainPrefixLength(__m128i block) {
    const int stop =
        _mm_movemask_epi8(block) | _mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_setzero_si128()));
    return PrefixLength(~stop & 0xFFFF);
}

// Leading bytes in 0xA1 to 0xFE; flipping the top bit makes the range signed 0x21 to 0x7E.
int EucPrefixLength(__m128i block) {
    const __m128i flipped = _mm_xor_si128(block, _mm_set1_epi8(static_cast<char>(TopBit)));
    const __m128i inRange = _mm_and_si128(_mm_cmpgt_epi8(flipped, _mm_set1_epi8(0x20)),
                                          _mm_cmplt_epi8(flipped, _mm_set1_epi8(0x7F)));
    return PrefixLength(_mm_movemask_epi8(inRange));
}

__m128i Select(__m128i mask, __m128i ifSet, __m128i otherwise) {
    return _mm_or_si128(_mm_and_si128(mask, ifSet), _mm_andnot_si128(mask, otherwise));
}

// Byte i all ones where bit i of the 16-bit mask is set.
__m128i ByteMask(unsigned mask) {
    const __m128i bytes = _mm_unpacklo_epi64(_mm_set1_epi8(static_cast<char>(mask & 0xFF)),
                                             _mm_set1_epi8(static_cast<char>(mask >> 8)));
    const __m128i bits = _mm_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128);
    return _mm_cmpeq_epi8(_mm_and_si128(bytes, bits), bits);
}

// Converts the pairs of a block in place: first bytes where firsts has a bit, their partners
// where seconds has one; other bytes stay. The closed form of JisToSjis for codes in range:
//   lead  = (row + 1) / 2 + (row <= 0x5E ? 0x70 : 0xB0)
//   trail = cell + (row odd ? (cell < 0x60 ? 0x1F : 0x20) : 0x7E)
__m128i ConvertPairsAt(__m128i block, unsigned firsts, unsigned seconds) {
    const __m128i low7 = _mm_and_si128(block, _mm_set1_epi8(0x7F));
    const __m128i upperRows = _mm_cmpgt_epi8(low7, _mm_set1_epi8(0x5E));
    const __m128i lead = _mm_add_epi8(
        _mm_avg_epu8(low7, _mm_setzero_si128()),
        _mm_add_epi8(_mm_set1_epi8(0x70), _mm_and_si128(upperRows, _mm_set1_epi8(0x40))));
    const __m128i one = _mm_set1_epi8(1);
    const __m128i oddRow = _mm_cmpeq_epi8(_mm_and_si128(_mm_slli_si128(low7, 1), one), one);
    const __m128i oddShift =
        _mm_sub_epi8(_mm_set1_epi8(0x1F), _mm_cmpgt_epi8(low7, _mm_set1_epi8(0x5F)));
    const __m128i trail = _mm_add_epi8(low7, Select(oddRow, oddShift, _mm_set1_epi8(0x7E)));
    return Select(ByteMask(firsts), lead, Select(ByteMask(seconds), trail, block));
}

// Eight EUC-JP pairs to Shift_JIS at once.
__m128i ConvertPairs(__m128i block) {
    return ConvertPairsAt(block, 0x5555, 0xAAAA);
}

// First bytes of pairs among the top-bit bytes: every other one from the start of each run.
// Adding a run's start bit carries through the run and clears it, which picks out the runs
// that start on an even byte.
unsigned PairFirstBytes(unsigned topBits) {
    const unsigned evenStarts = topBits & ~(topBits << 1) & 0x5555u;
    const unsigned evenRuns = topBits & ~(topBits + evenStarts);
    return (evenRuns & 0x5555u) | (topBits & ~evenRuns & 0xAAAAu);
}

unsigned BytesInRange(__m128i signedBlock, char low, char high) {
    return static_cast<unsigned>(
        _mm_movemask_epi8(_mm_and_si128(_mm_cmpgt_epi8(signedBlock, _mm_set1_epi8(low - 1)),
                                        _mm_cmplt_epi8(signedBlock, _mm_set1_epi8(high + 1)))));
}

#else // Portable: eight bytes at a time in a 64-bit word.

constexpr std::ptrdiff_t BlockSize = 8;
constexpr std::uint64_t EveryByte = 0x0101010101010101u;
constexpr std::uint64_t TopBits = EveryByte * TopBit;

std::uint64_t LoadBlock(const Byte* in) {
    std::uint64_t block;
    std::memcpy(&block, in, sizeof block);
    return block;
}

void StoreBlock(Byte* out, std::uint64_t block) {
    std::memcpy(out, &block, sizeof block);
}

// Number of leading bytes before the first byte whose top bit is set in stops.
int PrefixLength(std::uint64_t stops) {
    const int bits = std::endian::native == std::endian::little ? std::countr_zero(stops)
                                                                : std::countl_zero(stops);
    return bits / 8;
}

// A zero byte is the lowest one to borrow when one is taken from every byte.
int PlainPrefixLength(std::uint64_t block) {
    const std::uint64_t zeroBytes = (block - EveryByte) & ~block & TopBits;
    return PrefixLength((block & TopBits) | zeroBytes);
}

// Low seven bits of 0x21 or more reach the top bit when 0x5F is added, of 0x7F when 1 is.
int EucPrefixLength(std::uint64_t block) {
    const std::uint64_t low7 = block & ~TopBits;
    const std::uint64_t inRange = block & (low7 + EveryByte * 0x5F) & ~(low7 + EveryByte);
    return PrefixLength(~inRange & TopBits);
}

std::uint64_t ConvertPairs(std::uint64_t block) {
    Byte pairs[BlockSize];
    StoreBlock(pairs, block);
    for (Byte* pair = pairs; pair != pairs + BlockSize; pair += 2)
        AppendPair(pair, pair[0], pair[1]);
    return LoadBlock(pairs);
}

#endif

// The output lags the input in the same buffer, so a whole block is stored only when all of its
// input has been read; otherwise the store would overwrite input still to come.
template <typename Block> void StorePrefix(Byte* out, Block block, int count) {
    if (count == BlockSize)
        StoreBlock(out, block);
    else
        std::memcpy(out, &block, static_cast<std::size_t>(count) % BlockSize);
}

#ifdef MARQUEL_SCAN_SSE2

// Converts whole blocks of plain text mixed with JIS X 0208 pairs, where output and input
// have the same length, so that short titles between markup cost no branch per run. Stops at
// the first block that holds a NUL or a pair that is dropped; a pair cut by the block's end
// is left for the next block.
const Byte* ConvertMixedRun(const Byte* in, const Byte* end, Byte*& out) {
    while (end - in >= BlockSize) {
        const __m128i block = LoadBlock(in);
        const auto topBits = static_cast<unsigned>(_mm_movemask_epi8(block));
        const auto nulBytes =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_setzero_si128())));
        if ((topBits | nulBytes) == 0) {
            StoreBlock(out, block);
            in += BlockSize;
            out += BlockSize;
            continue;
        }
        const unsigned firsts = PairFirstBytes(topBits);
        const unsigned seconds = (firsts << 1) & 0xFFFFu;
        const unsigned eucBytes =
            BytesInRange(_mm_xor_si128(block, _mm_set1_epi8(-128)), 0x21, 0x7E);
        const unsigned cellBytes = BytesInRange(block, 0x21, 0x7E) | topBits;
        if ((nulBytes | (topBits & ~eucBytes) | (seconds & ~cellBytes)) != 0)
            break;
        const int count = (firsts & 0x8000u) != 0 ? BlockSize - 1 : BlockSize;
        StorePrefix(out, ConvertPairsAt(block, firsts, seconds), count);
        in += count;
        out += count;
    }
    return in;
}

#else

// Eight bytes hold too few pairs for this to pay.
const Byte* ConvertMixedRun(const Byte* in, const Byte*, Byte*&) {
    return in;
}

#endif

// Copies whole blocks of plain text, then the plain bytes that open the first other block.
const Byte* CopyPlainRun(const Byte* in, const Byte* end, Byte*& out) {
    while (end - in >= BlockSize) {
        const auto block = LoadBlock(in);
        const int count = PlainPrefixLength(block);
        StorePrefix(out, block, count);
        in += count;
        out += count;
        if (count < BlockSize)
            break;
    }
    return in;
}

// Converts the run of JIS X 0208 pairs that starts here, a block at a time.
const Byte* ConvertKanjiRun(const Byte* in, const Byte* end, Byte*& out) {
    while (end - in >= BlockSize) {
        const auto block = LoadBlock(in);
        const int count = EucPrefixLength(block) & ~1;
        StorePrefix(out, ConvertPairs(block), count);
        in += count;
        out += count;
        if (count < BlockSize)
            break;
    }
    return in;
}

// One step of the byte rule where the fast paths stop: one byte, or one pair. Returns nullptr
// when the text ends here (a NUL, or a first byte without its partner).
const Byte* ConvertOne(const Byte* in, const Byte* end, Byte*& out) {
    if (*in < TopBit) {
        if (*in == 0)
            return nullptr;
        *out++ = *in;
        return in + 1;
    }
    if (end - in < 2)
        return nullptr;
    out = AppendPair(out, in[0], in[1]);
    return in + 2;
}

} // namespace

std::uint32_t JisToSjis(std::uint32_t code) {
    if (code > LastJisCode || code < FirstJisCode)
        return 0;
    const std::uint32_t cell = code & 0xFF;
    if (cell > LastCell || cell < FirstCell)
        return 0;
    const std::uint32_t sum = code + SjisOffset;
    std::uint32_t hi = (sum >> 8) & 0xFF;
    std::uint32_t lo = sum & 0xFF;
    if (hi % 2 == 0)
        lo -= lo < TrailSkipFrom ? 0x5F : 0x5E;
    hi = (hi >> 1) ^ LeadFlip;
    return hi * 0x100 + lo;
}

std::string EucToSjis(std::string text) {
    // The text taken by value is the one output buffer (its L + 1 bytes hold the terminating
    // NUL): each input byte yields at most one output byte, so writing never overtakes reading.
    const Byte* in = reinterpret_cast<const Byte*>(text.data());
    const Byte* const end = in + text.size();
    Byte* const first = reinterpret_cast<Byte*>(text.data());
    Byte* out = first;
    while (in != nullptr && in != end) {
        in = ConvertMixedRun(in, end, out);
        in = CopyPlainRun(in, end, out);
        in = ConvertKanjiRun(in, end, out);
        if (in != end)
            in = ConvertOne(in, end, out);
    }
    text.resize(static_cast<std::size_t>(out - first));
    return text;
}
