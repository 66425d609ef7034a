/* The map file's one reader, writer and check. A type equal to its section's
 * marker (9999 in kind A, 5555 in kind B) is written like any record, but on
 * reading it ends the section there: the format cannot tell the two apart. */
#include "torqmap.h"

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum {
    TileCount = TORQMAP_SIZE * TORQMAP_SIZE,
    FreshTile = 16,
    EndOfFile = 4444,
    /* Longer tokens are refused: no integer needs more characters. */
    MaxTokenLength = 64,
    /* How much of a token a message shows. */
    QuotedLength = 24,
    /* The types the editor's palette of each kind gives. */
    PaletteATypes = 24,
    PaletteBTypes = 32
};

typedef struct {
    torqmap_object *records;
    size_t count, capacity;
} object_list;

struct torqmap {
    int32_t tiles[TORQMAP_SIZE][TORQMAP_SIZE]; /* [x][y] */
    object_list kinds[2];                      /* A, B */
    torqmap_allocator allocator;
};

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

/* Grows a list by doubling; 0 when the memory runs out or the size would overflow. */
static int Append(torqmap *map, object_list *list, torqmap_object object) {
    if (list->count == list->capacity) {
        const size_t capacity = list->capacity ? 2 * list->capacity : 64;
        void *grown;
        if (list->capacity > (size_t)-1 / sizeof(torqmap_object) / 2) return 0;
        grown = Resize(&map->allocator, list->records, capacity * sizeof(torqmap_object));
        if (!grown) return 0;
        list->records = (torqmap_object *)grown;
        list->capacity = capacity;
    }
    list->records[list->count++] = object;
    return 1;
}

torqmap *torqmap_new(const torqmap_allocator *allocator) {
    const torqmap_allocator standard = {ResizeWithMalloc, NULL};
    const torqmap_allocator *chosen = allocator ? allocator : &standard;
    torqmap *map = (torqmap *)Resize(chosen, NULL, sizeof(torqmap));
    int x, y;
    if (!map) return NULL;
    memset(map, 0, sizeof *map);
    map->allocator = *chosen;
    for (x = 0; x < TORQMAP_SIZE; ++x)
        for (y = 0; y < TORQMAP_SIZE; ++y) map->tiles[x][y] = FreshTile;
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

int32_t torqmap_tile(const torqmap *map, int x, int y) { return OnMap(x, y) ? map->tiles[x][y] : 0; }

int torqmap_set_tile(torqmap *map, int x, int y, int32_t tile) {
    if (!OnMap(x, y)) return 0;
    map->tiles[x][y] = tile;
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

/* Next's way for any token: white space of any length, then the token whole. */
static int NextAnyToken(reader *r, int32_t *value) {
    const char *p = r->at, *end = r->end;
    while (p < end && IsSpace(*p)) ++p;
    r->ended = p == end;
    if (r->ended) return 0;
    r->token = p;
    while (p < end && !IsSpace(*p)) ++p;
    r->at = p;
    return ParseToken(r, r->token, (size_t)(p - r->token), value);
}

/* 0 at the end of the input (ended set) or, with the error set, on a token
 * that is not a 32-bit integer. The usual case, one blank or none and then one
 * to three digits followed by white space, is read in a few steps without a
 * loop: each token's start waits on the last one's end, so the steps between
 * are what a read costs. */
static int Next(reader *r, int32_t *value) {
    const char *p = r->at;
    unsigned first, second, third;
    if (r->end - p < 5) return NextAnyToken(r, value);
    p += IsSpace(p[0]) && !IsSpace(p[1]);
    first = (unsigned char)p[0] - '0';
    second = (unsigned char)p[1] - '0';
    third = (unsigned char)p[2] - '0';
    if (first > 9) return NextAnyToken(r, value);
    r->token = p;
    if (second > 9 && IsSpace(p[1])) {
        *value = (int32_t)first;
        r->at = p + 1;
        return 1;
    }
    if (second <= 9 && third > 9 && IsSpace(p[2])) {
        *value = (int32_t)(first * 10 + second);
        r->at = p + 2;
        return 1;
    }
    if (second <= 9 && third <= 9 && IsSpace(p[3])) {
        *value = (int32_t)(first * 100 + second * 10 + third);
        r->at = p + 3;
        return 1;
    }
    return NextAnyToken(r, value);
}

/* After Next failed: at the end of the input, says what the end came before. */
static int EndedBefore(reader *r, const char *what) {
    if (r->ended) Fail(r->error, LineAt(r, r->end), "the file ends %s", what);
    return 0;
}

static int ReadRecords(reader *r, torqmap *map, object_list *list, int32_t marker) {
    torqmap_object o;
    char what[32];
    while (Next(r, &o.type)) {
        if (o.type == marker) return 1;
        if (!Next(r, &o.x) || !Next(r, &o.y)) break;
        if (!Append(map, list, o)) {
            Fail(r->error, 0, "out of memory");
            return 0;
        }
    }
    snprintf(what, sizeof what, "before the %d marker", (int)marker);
    return EndedBefore(r, what);
}

static int ReadGrid(reader *r, torqmap *map) {
    int i;
    for (i = 0; i < TileCount; ++i) {
        if (!Next(r, &map->tiles[i / TORQMAP_SIZE][i % TORQMAP_SIZE])) {
            char what[64];
            snprintf(what, sizeof what, "in the grid, after %d of %d tiles", i, TileCount);
            return EndedBefore(r, what);
        }
    }
    return 1;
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
    map = torqmap_new(allocator);
    if (!map) {
        Fail(error, 0, "out of memory");
        return NULL;
    }
    /* No bytes may come as a null pointer, which takes no offset, even 0. */
    r.bytes = r.at = r.token = bytes ? bytes : "";
    r.end = bytes + size;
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
        for (y = 0; y < TORQMAP_SIZE; ++y) PutNumber(&w, map->tiles[x][y], " ");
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
            const int32_t tile = map->tiles[x][y];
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
        NoteBeyondSheet(map, 'A', TORQMAP_FIRST_TILE_A, PaletteATypes, note, context);
        NoteBeyondSheet(map, 'B', TORQMAP_FIRST_TILE_B, PaletteBTypes, note, context);
    }
    return CheckCells(map, fault) &&
           CheckObjects(map, 'A', TORQMAP_FIRST_TILE_A, PaletteATypes, fault) &&
           CheckObjects(map, 'B', TORQMAP_FIRST_TILE_B, PaletteBTypes, fault);
}
