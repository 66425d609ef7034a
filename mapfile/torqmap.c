/* The map file's one reader, writer and check. A type equal to its section's
 * marker (9999 in kind A, 5555 in kind B) is written like any record, but on
 * reading it ends the section there: the format cannot tell the two apart. */
#include "torqmap.h"

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#if defined(__SSE2__) && !defined(TORQMAP_PORTABLE)
#include <emmintrin.h>
#endif

enum {
    TileCount = TORQMAP_SIZE * TORQMAP_SIZE,
    FreshTile = 16,
    EndOfFile = 4444,
    /* Longer tokens are refused: no integer needs more characters. */
    MaxTokenLength = 64,
    /* How much of a token a message shows. */
    QuotedLength = 24
};

typedef struct {
    torqmap_object *records;
    size_t count, capacity;
} object_list;

struct torqmap {
    int32_t tiles[TileCount]; /* column by column, as the file gives them */
    object_list kinds[2];     /* A, B */
    torqmap_allocator allocator;
};

static size_t Cell(int x, int y) { return (size_t)x * TORQMAP_SIZE + (size_t)y; }

static void *Resize(const torqmap_allocator *allocator, void *block, size_t size) {
    return allocator->resize(allocator->context, block, size);
}

static void *ResizeWithMalloc(void *context, void *block, size_t size) {
    (void)context;
    if (size > 0) return realloc(block, size);
    free(block);
    return NULL;
}

static void Fail(torqmap_error *error, int line, const char *format, ...) {
    va_list arguments;
    if (!error) return;
    error->line = line;
    va_start(arguments, format);
    vsnprintf(error->message, sizeof error->message, format, arguments);
    va_end(arguments);
}

static object_list *KindList(torqmap *map, char kind) {
    if (kind == 'A') return &map->kinds[0];
    if (kind == 'B') return &map->kinds[1];
    return NULL;
}

/* Room for extra more records, the list grown by doubling; 0 when the memory
 * runs out or the size would overflow. */
static int Reserve(torqmap *map, object_list *list, size_t extra) {
    size_t capacity = list->capacity ? list->capacity : 64;
    void *grown;
    if (extra <= list->capacity - list->count) return 1;
    if (extra > (size_t)-1 / sizeof(torqmap_object) - list->count) return 0;
    while (capacity - list->count < extra) {
        if (capacity > (size_t)-1 / sizeof(torqmap_object) / 2) return 0;
        capacity *= 2;
    }
    grown = Resize(&map->allocator, list->records, capacity * sizeof(torqmap_object));
    if (!grown) return 0;
    list->records = (torqmap_object *)grown;
    list->capacity = capacity;
    return 1;
}

static int Append(torqmap *map, object_list *list, torqmap_object object) {
    if (!Reserve(map, list, 1)) return 0;
    list->records[list->count++] = object;
    return 1;
}

/* A map with no objects and its tiles not yet set; NULL without memory. */
static torqmap *Allocate(const torqmap_allocator *allocator) {
    const torqmap_allocator standard = {ResizeWithMalloc, NULL};
    const torqmap_allocator *chosen = allocator ? allocator : &standard;
    torqmap *map = (torqmap *)Resize(chosen, NULL, sizeof(torqmap));
    if (!map) return NULL;
    memset(map->kinds, 0, sizeof map->kinds);
    map->allocator = *chosen;
    return map;
}

torqmap *torqmap_new(const torqmap_allocator *allocator) {
    torqmap *map = Allocate(allocator);
    int x, y;
    if (!map) return NULL;
    for (x = 0; x < TORQMAP_SIZE; ++x)
        for (y = 0; y < TORQMAP_SIZE; ++y) map->tiles[Cell(x, y)] = FreshTile;
    return map;
}

void torqmap_free(torqmap *map) {
    torqmap_allocator allocator;
    if (!map) return;
    allocator = map->allocator;
    Resize(&allocator, map->kinds[0].records, 0);
    Resize(&allocator, map->kinds[1].records, 0);
    Resize(&allocator, map, 0);
}

static int OnMap(int x, int y) { return x >= 0 && x < TORQMAP_SIZE && y >= 0 && y < TORQMAP_SIZE; }

int32_t torqmap_tile(const torqmap *map, int x, int y) {
    return OnMap(x, y) ? map->tiles[Cell(x, y)] : 0;
}

int torqmap_set_tile(torqmap *map, int x, int y, int32_t tile) {
    if (!OnMap(x, y)) return 0;
    map->tiles[Cell(x, y)] = tile;
    return 1;
}

const torqmap_object *torqmap_objects(const torqmap *map, char kind, size_t *count) {
    const object_list *list = KindList((torqmap *)map, kind);
    *count = list ? list->count : 0;
    return list ? list->records : NULL;
}

int torqmap_add_object(torqmap *map, char kind, torqmap_object object) {
    object_list *list = KindList(map, kind);
    return list && Append(map, list, object);
}

/* ---- Reading ---- */

/* Walks the bytes token by token and turns each token into a whole 32-bit
 * integer or a reason why not. Lines are counted only for a message. */
typedef struct {
    const char *bytes, *at, *end;
    const char *token; /* the last token's start */
    int ended;         /* the last token asked for was not there */
    torqmap_error *error;
} reader;

/* White space: the blank, tab, line end, vertical tab, form feed, return. */
static const unsigned char Space[256] = {[' '] = 1, ['\t'] = 1, ['\n'] = 1,
                                         ['\v'] = 1, ['\f'] = 1, ['\r'] = 1};

static int IsSpace(char c) { return Space[(unsigned char)c]; }

static int IsDigit(char c) { return c >= '0' && c <= '9'; }

/* The line p lies on: 1 and one more for each line end before it. The count
 * fits an int: the input is at most TORQMAP_MAX_BYTES long. */
static int LineAt(const reader *r, const char *p) {
    const char *at = r->bytes;
    int line = 1;
    while (at < p && (at = (const char *)memchr(at, '\n', (size_t)(p - at)))) {
        ++line;
        ++at;
    }
    return line;
}

/* token in double quotes, cut after QuotedLength characters ("..." then
 * follows), with bytes outside printable ASCII shown as '?'. */
static int NotAnInteger(reader *r, const char *token, size_t length) {
    char shown[QuotedLength + 1];
    size_t i;
    for (i = 0; i < length && i < QuotedLength; ++i) {
        const unsigned char c = (unsigned char)token[i];
        shown[i] = c >= 32 && c < 127 ? (char)c : '?';
    }
    shown[i] = '\0';
    Fail(r->error, LineAt(r, token), "expected an integer, found \"%s%s", shown,
         length > QuotedLength ? "...\"" : "\"");
    return 0;
}

/* Formatted input's integer: an optional sign, then decimal digits, nothing
 * else; a plus sign is taken too, so that a hand-edited "+5" reads. */
static int ParseToken(reader *r, const char *token, size_t length, int32_t *value) {
    const char *p = token, *last = token + length;
    int negative;
    uint32_t magnitude = 0, limit;
    int outside = 0;
    if (length > MaxTokenLength) return NotAnInteger(r, token, length);
    if (*p == '+' && length > 1 && p[1] != '-') ++p;
    negative = *p == '-';
    p += negative;
    if (p == last || !IsDigit(*p)) return NotAnInteger(r, token, length);
    limit = negative ? (uint32_t)1 << 31 : ((uint32_t)1 << 31) - 1;
    for (; p < last && IsDigit(*p); ++p) {
        const uint32_t digit = (uint32_t)(*p - '0');
        if (outside || magnitude > (limit - digit) / 10) {
            outside = 1;
            continue;
        }
        magnitude = magnitude * 10 + digit;
    }
    if (p != last) return NotAnInteger(r, token, length);
    if (outside) {
        Fail(r->error, LineAt(r, token), "%.*s is outside the 32-bit integer range", (int)length,
             token);
        return 0;
    }
    *value = negative ? (int32_t)(0u - magnitude) : (int32_t)magnitude;
    return 1;
}

/* 0 at the end of the input (ended set) or, with the error set, on a token
 * that is not a 32-bit integer: white space of any length, then the token
 * whole. */
static int Next(reader *r, int32_t *value) {
    const char *p = r->at, *end = r->end;
    while (p < end && IsSpace(*p)) ++p;
    r->ended = p == end;
    if (r->ended) return 0;
    r->token = p;
    while (p < end && !IsSpace(*p)) ++p;
    r->at = p;
    return ParseToken(r, r->token, (size_t)(p - r->token), value);
}

/* ---- The usual token, quickly ----
 * Nearly every token is a short number: one to three digits, then white
 * space. Those are read 64 bytes at a time from bit masks of the block's
 * white space and digits: a token is known by the byte it ends on and its
 * value by the up to three digits ending there, so that no token waits for
 * the one before it. The reading stops before a byte that is neither white
 * space nor a digit and before a fourth digit in a row; Next reads what
 * follows, with the same result. */

/* Bit i of each mask for byte i of a block of 64. */
typedef struct {
    uint64_t spaces, digits;
#if defined(__SSE2__) && !defined(TORQMAP_PORTABLE)
    uint16_t values[64]; /* the number that the up to three digits ending at byte i make */
#endif
} scan;

#if defined(__SSE2__) && !defined(TORQMAP_PORTABLE)
static __m128i Load(const unsigned char *b) {
    return _mm_loadu_si128((const __m128i *)(const void *)b);
}

/* Each byte less '0' where it is a digit, else 0; *digit is 0xFF where it is one. */
static __m128i DigitValues(__m128i bytes, __m128i *digit) {
    const __m128i value = _mm_sub_epi8(bytes, _mm_set1_epi8('0'));
    *digit = _mm_cmpeq_epi8(_mm_min_epu8(value, _mm_set1_epi8(9)), value);
    return _mm_and_si128(value, *digit);
}

/* The bytes of x one or two places on, the places freed filled from the top of before. */
static __m128i OnePlaceOn(__m128i x, __m128i before) {
    return _mm_or_si128(_mm_slli_si128(x, 1), _mm_srli_si128(before, 15));
}

static __m128i TwoPlacesOn(__m128i x, __m128i before) {
    return _mm_or_si128(_mm_slli_si128(x, 2), _mm_srli_si128(before, 14));
}

/* White space: a blank, or a byte 9 to 13 (tab to return). */
static unsigned SpaceBits16(__m128i bytes) {
    const __m128i control = _mm_sub_epi8(bytes, _mm_set1_epi8(9));
    const __m128i space =
        _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' ')),
                     _mm_cmpeq_epi8(_mm_min_epu8(control, _mm_set1_epi8(4)), control));
    return (unsigned)_mm_movemask_epi8(space);
}

/* Eight numbers: ones and tens plus a hundred times the hundreds, each in 16 bits. */
static void StoreNumbers(uint16_t *to, __m128i low, __m128i hundreds) {
    _mm_storeu_si128((__m128i *)(void *)to,
                     _mm_add_epi16(low, _mm_mullo_epi16(hundreds, _mm_set1_epi16(100))));
}

/* Sixteen bytes at a time; the tens and hundreds of byte i come from the two
 * bytes before it, the hundreds only through a tens digit. */
static void ScanBlock(const unsigned char *b, int atStart, scan *s) {
    const __m128i zero = _mm_setzero_si128();
    __m128i digitBefore = zero, valueBefore = zero;
    int at;
    if (!atStart) valueBefore = DigitValues(Load(b - 16), &digitBefore);
    s->spaces = s->digits = 0;
    for (at = 0; at < 64; at += 16) {
        const __m128i bytes = Load(b + at);
        __m128i digit;
        const __m128i value = DigitValues(bytes, &digit);
        const __m128i tens = OnePlaceOn(value, valueBefore);
        const __m128i hundreds =
            _mm_and_si128(TwoPlacesOn(value, valueBefore), OnePlaceOn(digit, digitBefore));
        /* Ones and tens fit a byte (99 at most): tens times 8 plus tens times 2. */
        const __m128i low = _mm_add_epi8(
            value, _mm_add_epi8(_mm_slli_epi16(tens, 3), _mm_slli_epi16(tens, 1)));
        StoreNumbers(s->values + at, _mm_unpacklo_epi8(low, zero), _mm_unpacklo_epi8(hundreds, zero));
        StoreNumbers(s->values + at + 8, _mm_unpackhi_epi8(low, zero),
                     _mm_unpackhi_epi8(hundreds, zero));
        s->spaces |= (uint64_t)SpaceBits16(bytes) << at;
        s->digits |= (uint64_t)(unsigned)_mm_movemask_epi8(digit) << at;
        digitBefore = digit;
        valueBefore = value;
    }
}

static int32_t ValueEndingAt(const reader *r, const scan *s, const unsigned char *b, unsigned i) {
    (void)r;
    (void)b;
    return s->values[i];
}
#else
/* Eight bytes as a number, the first lowest. */
static uint64_t LittleEndian(const unsigned char *b) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    uint64_t word;
    memcpy(&word, b, sizeof word);
    return word;
#else
    return (uint64_t)b[0] | (uint64_t)b[1] << 8 | (uint64_t)b[2] << 16 | (uint64_t)b[3] << 24 |
           (uint64_t)b[4] << 32 | (uint64_t)b[5] << 40 | (uint64_t)b[6] << 48 |
           (uint64_t)b[7] << 56;
#endif
}

/* Each byte's flag (its top bit) to one bit, byte 0 lowest. */
static unsigned FlagBits(uint64_t flags) { return (unsigned)((flags >> 7) * 0x0102040810204080u >> 56); }

/* Eight bytes at a time, each byte tested on its 7 low bits and its top bit
 * clear: white space is a blank or a byte 9 to 13, a digit a byte 48 to 57. */
static void ScanBlock(const unsigned char *b, int atStart, scan *s) {
    const uint64_t low = 0x0101010101010101u, high = 0x8080808080808080u;
    int at;
    (void)atStart;
    s->spaces = s->digits = 0;
    for (at = 0; at < 64; at += 8) {
        const uint64_t word = LittleEndian(b + at);
        const uint64_t seven = word & ~high;
        const uint64_t blank = ~((seven ^ 0x20 * low) + 0x7F * low);
        const uint64_t from9 = seven + (0x80 - 9) * low, from14 = seven + (0x80 - 14) * low;
        const uint64_t from48 = seven + (0x80 - 48) * low, from58 = seven + (0x80 - 58) * low;
        s->spaces |= (uint64_t)FlagBits((blank | (from9 & ~from14)) & ~word & high) << at;
        s->digits |= (uint64_t)FlagBits(from48 & ~from58 & ~word & high) << at;
    }
}

/* The up to three digits ending at b[i]; the bytes before the input count as none. */
static int32_t ValueEndingAt(const reader *r, const scan *s, const unsigned char *b, unsigned i) {
    const unsigned char *p = b + i, *start = (const unsigned char *)r->bytes;
    int32_t value = p[0] - '0';
    (void)s;
    if (p - start >= 1 && IsDigit((char)p[-1])) {
        value += 10 * (p[-1] - '0');
        if (p - start >= 2 && IsDigit((char)p[-2])) value += 100 * (p[-2] - '0');
    }
    return value;
}
#endif

static unsigned LowestBit(uint64_t bits) {
#if defined(__GNUC__)
    return (unsigned)__builtin_ctzll(bits);
#else
    unsigned at = 0;
    while (!(bits & 1)) {
        bits >>= 1;
        ++at;
    }
    return at;
#endif
}

/* Bit i set where byte i is a fourth digit in a row, before taken from the block before. */
static uint64_t FourthDigits(uint64_t digits, uint64_t before) {
    return digits & (digits << 1 | before >> 63) & (digits << 2 | before >> 62) &
           (digits << 3 | before >> 61);
}

/* Reads values[0..n) while the tokens are short numbers; how many it read.
 * r->at lies after a token. A block is read only with the byte after it, which
 * says whether its last token ends there. */
static size_t ShortNumbers(reader *r, int32_t *values, size_t n) {
    const size_t size = (size_t)(r->end - r->bytes), at = (size_t)(r->at - r->bytes);
    size_t first = at - at % 64, i = 0;
    uint64_t unread = ~(uint64_t)0 << (at % 64), digitsBefore = 0;
    const char *after = r->at;
    scan s;
    while (i < n && first + 64 < size) {
        const unsigned char *b = (const unsigned char *)r->bytes + first;
        uint64_t stops, ends;
        ScanBlock(b, first == 0, &s);
        stops = (~(s.spaces | s.digits) | FourthDigits(s.digits, digitsBefore)) & unread;
        /* Only the tokens that end before the first stop. */
        ends = ~s.spaces & (s.spaces >> 1 | (uint64_t)IsSpace((char)b[64]) << 63) & unread &
               (stops ? (stops & (0 - stops)) - 1 : ~(uint64_t)0);
        for (; ends && i < n; ends &= ends - 1) {
            const unsigned bit = LowestBit(ends);
            values[i++] = ValueEndingAt(r, &s, b, bit);
            after = (const char *)b + bit + 1;
        }
        if (stops) break;
        digitsBefore = s.digits;
        unread = ~(uint64_t)0;
        first += 64;
    }
    r->at = after;
    return i;
}

/* After Next failed: at the end of the input, says what the end came before. */
static int EndedBefore(reader *r, const char *what) {
    if (r->ended) Fail(r->error, LineAt(r, r->end), "the file ends %s", what);
    return 0;
}

static int OutOfMemory(reader *r) {
    Fail(r->error, 0, "out of memory");
    return 0;
}

static torqmap_object Record(const int32_t *numbers) {
    const torqmap_object o = {numbers[0], numbers[1], numbers[2]};
    return o;
}

/* Whole records of short numbers in batches; where a batch stops inside a
 * record, its other numbers are read whole. The markers have four digits, so
 * only a token read whole can be one. */
typedef char MarkersAreNoShortNumbers[TORQMAP_END_OF_A > 999 && TORQMAP_END_OF_B > 999 ? 1 : -1];

static int ReadRecords(reader *r, torqmap *map, object_list *list, int32_t marker) {
    enum { Batch = 3 * 256 };
    int32_t numbers[Batch];
    char what[32];
    for (;;) {
        const size_t n = ShortNumbers(r, numbers, Batch), whole = n / 3;
        int32_t *begun = numbers + 3 * whole; /* room for one more record */
        size_t i, have;
        if (!Reserve(map, list, whole)) return OutOfMemory(r);
        for (i = 0; i < whole; ++i) list->records[list->count++] = Record(numbers + 3 * i);
        if (n == Batch) continue;
        for (have = n % 3; have < 3; ++have) {
            if (!Next(r, &begun[have])) goto ended;
            if (have == 0 && begun[0] == marker) return 1;
        }
        if (!Append(map, list, Record(begun))) return OutOfMemory(r);
    }
ended:
    snprintf(what, sizeof what, "before the %d marker", (int)marker);
    return EndedBefore(r, what);
}

static int ReadGrid(reader *r, torqmap *map) {
    size_t i = 0;
    for (;;) {
        i += ShortNumbers(r, map->tiles + i, TileCount - i);
        if (i == TileCount) return 1;
        if (!Next(r, &map->tiles[i])) {
            char what[64];
            snprintf(what, sizeof what, "in the grid, after %d of %d tiles", (int)i, TileCount);
            return EndedBefore(r, what);
        }
        ++i;
    }
}

static int ReadSections(reader *r, torqmap *map) {
    int32_t size = 0;
    if (!Next(r, &size)) return EndedBefore(r, "before the map size");
    if (size != TORQMAP_SIZE) {
        Fail(r->error, LineAt(r, r->token), "map size is %ld, expected %d", (long)size,
             TORQMAP_SIZE);
        return 0;
    }
    return ReadGrid(r, map) && ReadRecords(r, map, &map->kinds[0], TORQMAP_END_OF_A) &&
           ReadRecords(r, map, &map->kinds[1], TORQMAP_END_OF_B);
}

torqmap *torqmap_parse_with(const char *bytes, size_t size, const torqmap_allocator *allocator,
                            torqmap_error *error) {
    reader r;
    torqmap *map;
    if (size > TORQMAP_MAX_BYTES) {
        Fail(error, 0, "the file is larger than %d MiB", (int)(TORQMAP_MAX_BYTES >> 20));
        return NULL;
    }
    /* Every tile is read, or the map is refused. */
    map = Allocate(allocator);
    if (!map) {
        Fail(error, 0, "out of memory");
        return NULL;
    }
    /* No bytes may come as a null pointer, which takes no offset, even 0. */
    r.bytes = r.at = r.token = bytes ? bytes : "";
    r.end = r.bytes + size;
    r.ended = 0;
    r.error = error;
    if (ReadSections(&r, map)) return map;
    torqmap_free(map);
    return NULL;
}

torqmap *torqmap_parse(const char *bytes, size_t size, torqmap_error *error) {
    return torqmap_parse_with(bytes, size, NULL, error);
}

/* ---- Writing ---- */

/* Counts what it would write, and writes it only while it fits. */
typedef struct {
    char *buffer;
    size_t capacity, size;
} writer;

static void Put(writer *w, const char *text, size_t length) {
    if (w->size + length <= w->capacity) memcpy(w->buffer + w->size, text, length);
    w->size += length;
}

/* value in decimal, as formatted output writes it, then end. */
static void PutNumber(writer *w, int32_t value, const char *end) {
    char text[16];
    char *p = text + 11;
    const size_t endLength = strlen(end);
    uint32_t magnitude = value < 0 ? 0u - (uint32_t)value : (uint32_t)value;
    do {
        *--p = (char)('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    if (value < 0) *--p = '-';
    memcpy(text + 11, end, endLength);
    Put(w, p, (size_t)(text + 11 - p) + endLength);
}

static void PutRecords(writer *w, const object_list *list, int32_t marker) {
    size_t i;
    for (i = 0; i < list->count; ++i) {
        const torqmap_object *o = &list->records[i];
        PutNumber(w, o->type, " ");
        PutNumber(w, o->x, " ");
        PutNumber(w, o->y, "\r\n");
    }
    PutNumber(w, marker, "\r\n");
}

static size_t WriteMap(const torqmap *map, char *buffer, size_t capacity) {
    writer w;
    int x, y;
    w.buffer = buffer;
    w.capacity = capacity;
    w.size = 0;
    PutNumber(&w, TORQMAP_SIZE, "\r\n");
    for (x = 0; x < TORQMAP_SIZE; ++x) {
        for (y = 0; y < TORQMAP_SIZE; ++y) PutNumber(&w, map->tiles[Cell(x, y)], " ");
        Put(&w, "\r\n", 2);
    }
    PutRecords(&w, &map->kinds[0], TORQMAP_END_OF_A);
    PutRecords(&w, &map->kinds[1], TORQMAP_END_OF_B);
    PutNumber(&w, EndOfFile, "\r\n");
    return w.size;
}

size_t torqmap_write_into(const torqmap *map, char *buffer, size_t capacity) {
    const size_t needed = WriteMap(map, NULL, 0);
    if (buffer && needed <= capacity) WriteMap(map, buffer, capacity);
    return needed;
}

char *torqmap_write(const torqmap *map, size_t *size) {
    const size_t needed = WriteMap(map, NULL, 0);
    char *bytes = (char *)malloc(needed + 1);
    if (!bytes) return NULL;
    WriteMap(map, bytes, needed);
    bytes[needed] = '\0';
    if (size) *size = needed;
    return bytes;
}

/* ---- Checking ---- */

static const char SheetRange[] = "(tiles 0 to 63)";

/* "object 2 of kind B (type 24 on cell 5, 5)": a record as messages name it. */
static void RecordPlace(char *place, size_t room, size_t index, char kind,
                        const torqmap_object *o) {
    snprintf(place, room, "object %lu of kind %c (type %ld on cell %ld, %ld)",
             (unsigned long)(index + 1), kind, (long)o->type, (long)o->x, (long)o->y);
}

static int CheckCells(const torqmap *map, torqmap_error *fault) {
    int x, y;
    for (y = 0; y < TORQMAP_SIZE; ++y) {
        for (x = 0; x < TORQMAP_SIZE; ++x) {
            const int32_t tile = map->tiles[Cell(x, y)];
            if (tile >= 0 && tile < TORQMAP_SHEET_TILES) continue;
            Fail(fault, 0, "cell %d, %d: tile %ld is not in the tile sheet %s", x, y, (long)tile,
                 SheetRange);
            return 0;
        }
    }
    return 1;
}

/* The types a palette gives are left to the notes: an object of such a type
 * is one the editor itself places. */
static int CheckObjects(const torqmap *map, char kind, int64_t firstTile, int paletteTypes,
                        torqmap_error *fault) {
    size_t count, i;
    const torqmap_object *objects = torqmap_objects(map, kind, &count);
    for (i = 0; i < count; ++i) {
        const torqmap_object *o = &objects[i];
        const int64_t tile = firstTile + o->type;
        char place[128];
        if (o->type >= 0 && (tile < TORQMAP_SHEET_TILES || o->type < paletteTypes)) continue;
        RecordPlace(place, sizeof place, i, kind, o);
        if (o->type < 0)
            Fail(fault, 0, "%s: the type is negative", place);
        else
            Fail(fault, 0, "%s: its tile %ld is not in the tile sheet %s", place, (long)tile,
                 SheetRange);
        return 0;
    }
    return 1;
}

static void NoteBeyondSheet(const torqmap *map, char kind, int64_t firstTile, int paletteTypes,
                            torqmap_note note, void *context) {
    size_t count, i;
    const torqmap_object *objects = torqmap_objects(map, kind, &count);
    for (i = 0; i < count; ++i) {
        const torqmap_object *o = &objects[i];
        const int64_t tile = firstTile + o->type;
        char place[128], text[256];
        if (o->type < 0 || o->type >= paletteTypes || tile < TORQMAP_SHEET_TILES) continue;
        RecordPlace(place, sizeof place, i, kind, o);
        snprintf(text, sizeof text,
                 "%s draws nothing in the editor or the game: its tile %ld lies beyond the "
                 "sheet's %d tiles",
                 place, (long)tile, TORQMAP_SHEET_TILES);
        note(context, text);
    }
}

int torqmap_check(const torqmap *map, torqmap_error *fault, torqmap_note note, void *context) {
    if (note) {
        NoteBeyondSheet(map, 'A', TORQMAP_FIRST_TILE_A, TORQMAP_PALETTE_TYPES_A, note, context);
        NoteBeyondSheet(map, 'B', TORQMAP_FIRST_TILE_B, TORQMAP_PALETTE_TYPES_B, note, context);
    }
    return CheckCells(map, fault) &&
           CheckObjects(map, 'A', TORQMAP_FIRST_TILE_A, TORQMAP_PALETTE_TYPES_A, fault) &&
           CheckObjects(map, 'B', TORQMAP_FIRST_TILE_B, TORQMAP_PALETTE_TYPES_B, fault);
}
