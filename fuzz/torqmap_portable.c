/* The map library built with its portable scanning, under names of its own, so
 * that one program can compare it with the library built for this machine. */
#define TORQMAP_PORTABLE
#define torqmap_new portable_torqmap_new
#define torqmap_free portable_torqmap_free
#define torqmap_tile portable_torqmap_tile
#define torqmap_set_tile portable_torqmap_set_tile
#define torqmap_objects portable_torqmap_objects
#define torqmap_add_object portable_torqmap_add_object
#define torqmap_parse portable_torqmap_parse
#define torqmap_parse_with portable_torqmap_parse_with
#define torqmap_write portable_torqmap_write
#define torqmap_write_into portable_torqmap_write_into
#define torqmap_check portable_torqmap_check
#include "mapfile/torqmap.c"
