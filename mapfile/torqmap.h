/* torqmap: reads and writes Torq map files, for C99 and C++. The reader takes
 * bytes the caller holds and refuses a bad file with its line and reason; the
 * writer gives the exact bytes the editor saves. No global state; memory comes
 * from malloc or from the allocator the caller gives. docs/map-format.md is the
 * format's reference. */
#ifndef TORQMAP_H
#define TORQMAP_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define TORQMAP_VERSION 1  /* the format's version */
#define TORQMAP_SIZE 64    /* cells per side, the file's first number */
/* The numbers that end kind A's and kind B's records: an object of kind A
 * whose type is 9999, or of kind B whose type is 5555, ends its section when
 * read back. */
#define TORQMAP_END_OF_A 9999
#define TORQMAP_END_OF_B 5555
/* The tile sheet's tiles; an object is drawn with tile type + its kind's first tile. */
#define TORQMAP_SHEET_TILES 64
#define TORQMAP_FIRST_TILE_A 24
#define TORQMAP_FIRST_TILE_B 40
/* The types the editor's palette gives each kind: kind A 0 to 23, kind B 0 to 31. */
#define TORQMAP_PALETTE_TYPES_A 24
#define TORQMAP_PALETTE_TYPES_B 32
/* Larger input is refused unread, so that a huge file cannot fill the memory. */
#define TORQMAP_MAX_BYTES ((size_t)256 << 20)

typedef struct { int32_t type, x, y; } torqmap_object;
/* Why a file was refused: the editor's own words, and the line at fault (0
 * where no line is to blame). */
typedef struct { int line; char message[256]; } torqmap_error;
typedef struct torqmap torqmap; /* a map read or made */

/* Gets, grows and frees memory as realloc does, for context: block NULL asks
 * for new memory, size 0 frees block. NULL for a size above 0 means none. */
typedef void *(*torqmap_resize)(void *context, void *block, size_t size);
typedef struct { torqmap_resize resize; void *context; } torqmap_allocator;

/* The map in bytes[0..size), or NULL with error filled (error may be NULL).
 * Nothing after the 5555 marker is read. */
torqmap *torqmap_parse(const char *bytes, size_t size, torqmap_error *error);
/* The same, with memory from allocator (NULL: malloc). */
torqmap *torqmap_parse_with(const char *bytes, size_t size, const torqmap_allocator *allocator,
                            torqmap_error *error);
/* Reads a regular file of at most TORQMAP_MAX_BYTES and parses it; on failure
 * message is the system's reason, or the reader's with its line. */
torqmap *torqmap_read_file(const char *path, torqmap_error *error);
/* A map as the editor starts one: every tile 16, no objects; NULL without memory. */
torqmap *torqmap_new(const torqmap_allocator *allocator);
void torqmap_free(torqmap *map);

/* x column, y row, 0..63; a cell off the map reads 0 and is not set (set gives 0). */
int32_t torqmap_tile(const torqmap *map, int x, int y);
int torqmap_set_tile(torqmap *map, int x, int y, int32_t tile);
/* kind 'A' or 'B': the records in file order, *count of them; another kind
 * gives NULL and 0. */
const torqmap_object *torqmap_objects(const torqmap *map, char kind, size_t *count);
/* Appends a record; 0 for another kind or without memory. */
int torqmap_add_object(torqmap *map, char kind, torqmap_object object);

/* The editor's bytes, NUL-terminated, *size of them (size may be NULL); free()
 * them. NULL without memory. */
char *torqmap_write(const torqmap *map, size_t *size);
/* The number of bytes the map needs; writes them into buffer only when they
 * fit in capacity (no NUL is added). */
size_t torqmap_write_into(const torqmap *map, char *buffer, size_t capacity);

/* What torq-map check says of a map that reads well. Returns 1 when every
 * value has a tile among the sheet's 64; else 0 with fault (if not NULL) naming
 * the first cell or object at fault, line 0. Calls note(context, text), if not
 * NULL, for each object of kind B whose type the editor's palette gives (24 to
 * 31) but whose tile lies beyond the sheet: it draws nothing. */
typedef void (*torqmap_note)(void *context, const char *text);
int torqmap_check(const torqmap *map, torqmap_error *fault, torqmap_note note, void *context);

#ifdef __cplusplus
}
#endif

#endif
