/* Prints a map's summary: its objects, the tiles it uses and what a check of
 * its values finds. Usage: torqmap-summary MAP */
#include <stdio.h>
#include <stdlib.h>
#include <torqmap.h>

static int Compare(const void *a, const void *b) {
    const int32_t x = *(const int32_t *)a, y = *(const int32_t *)b;
    /* Gives -1, 0 or 1 from two comparisons; x - y could overflow for values far apart. */
    return (x > y) - (x < y);
}

/* The context is the map's path, which main hands to torqmap_check. */
static void PrintNote(void *context, const char *text) {
    printf("%s: note: %s\n", (const char *)context, text);
}

/* Each tile number the grid holds, with how many cells hold it. */
static void PrintTiles(const torqmap *map) {
    int32_t tiles[TORQMAP_SIZE * TORQMAP_SIZE];
    int i, count = 0;
    for (i = 0; i < TORQMAP_SIZE * TORQMAP_SIZE; ++i)
        tiles[i] = torqmap_tile(map, i / TORQMAP_SIZE, i % TORQMAP_SIZE);
    /* Sorting brings equal tiles together, so one pass can count them as runs. */
    qsort(tiles, TORQMAP_SIZE * TORQMAP_SIZE, sizeof tiles[0], Compare);
    printf("tiles:");
    for (i = 0; i < TORQMAP_SIZE * TORQMAP_SIZE; ++i) {
        ++count;
        /* A run goes on while the next tile is equal; the bound is tested first so that the last
           cell reads nothing past the array. Sorted 3, 3, 7 prints "3 x 2 7 x 1". */
        if (i + 1 < TORQMAP_SIZE * TORQMAP_SIZE && tiles[i + 1] == tiles[i]) continue;
        printf(" %ld x %d", (long)tiles[i], count);
        count = 0;
    }
    printf("\n");
}

/* Exits with 2 for wrong arguments and 1 for a map that cannot be read; what the check finds is
   only printed and still gives 0. */
int main(int argc, char **argv) {
    torqmap_error error;
    torqmap *map;
    size_t a, b;
    if (argc != 2) {
        fprintf(stderr, "usage: torqmap-summary MAP\n");
        return 2;
    }
    map = torqmap_read_file(argv[1], &error);
    if (!map) {
        if (error.line > 0)
            fprintf(stderr, "%s: line %d: %s\n", argv[1], error.line, error.message);
        else
            fprintf(stderr, "%s: %s\n", argv[1], error.message);
        return 1;
    }
    /* Only the counts are wanted, so the returned values are ignored. */
    torqmap_objects(map, 'A', &a);
    torqmap_objects(map, 'B', &b);
    printf("%s: format %d, %d x %d cells, %lu objects of kind A, %lu of kind B\n", argv[1],
           TORQMAP_VERSION, TORQMAP_SIZE, TORQMAP_SIZE, (unsigned long)a, (unsigned long)b);
    PrintTiles(map);
    if (torqmap_check(map, &error, PrintNote, argv[1]))
        printf("%s: every value has a tile\n", argv[1]);
    else
        printf("%s: %s\n", argv[1], error.message);
    torqmap_free(map);
    return 0;
}
