#!/usr/bin/env python3
"""The library as a game programmer gets it: `cmake --install` of the build's
dev component into a scratch prefix, then a tiny C program in a folder
outside the tree, built with `pkg-config --cflags --libs torqmap` alone and
again through find_package(torqmap), reading the sample map. What it prints
must be what torq-map check says of the same file."""
import argparse
import os
import subprocess
import sys
import tempfile

PROGRAM = r"""
#include <stdio.h>
#include <torqmap.h>

int main(int argc, char **argv) {
    torqmap_error error;
    torqmap *map = torqmap_read_file(argv[1], &error);
    size_t a, b;
    (void)argc;
    if (!map) {
        printf("%s: line %d: %s\n", argv[1], error.line, error.message);
        return 1;
    }
    torqmap_objects(map, 'A', &a);
    torqmap_objects(map, 'B', &b);
    printf("%s: ok (%lu objects of kind A, %lu of kind B)\n", argv[1], (unsigned long)a,
           (unsigned long)b);
    torqmap_free(map);
    return 0;
}
"""

CMAKE_PROJECT = """cmake_minimum_required(VERSION 3.16)
project(reader C)
find_package(torqmap 1 REQUIRED)
add_executable(reader reader.c)
target_link_libraries(reader PRIVATE torqmap::%s)
"""

DEV_FILES = ["include/torqmap.h", "lib/libtorqmap.a", "lib/libtorqmap.so", "lib/libtorqmap.so.1",
             "lib/libtorqmap.so.1.0.0", "lib/pkgconfig/torqmap.pc",
             "lib/cmake/torqmap/torqmap-config.cmake",
             "lib/cmake/torqmap/torqmap-config-version.cmake",
             "lib/cmake/torqmap/torqmap-targets.cmake"]


class Failure(Exception):
    pass


def Run(command, env=None, cwd=None):
    done = subprocess.run(command, env=env, cwd=cwd, capture_output=True, text=True, timeout=60)
    if done.returncode != 0:
        raise Failure("%s: exit status %d\n%s%s" % (" ".join(command), done.returncode,
                                                    done.stdout, done.stderr))
    return done.stdout


def FilesBelow(folder):
    found = []
    for top, _, names in os.walk(folder):
        found += [os.path.relpath(os.path.join(top, name), folder) for name in names]
    return sorted(found)


def Expect(what, got, wanted):
    if got != wanted:
        raise Failure("%s: %r, not %r" % (what, got, wanted))


def Main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--source", required=True)
    parser.add_argument("--torq-map", required=True)
    args = parser.parse_args()
    village = os.path.join(args.source, "sample-maps", "village")
    wanted = Run([args.torq_map, "check", village]).splitlines()[0] + "\n"
    with tempfile.TemporaryDirectory() as scratch:
        prefix = os.path.join(scratch, "prefix")
        Run(["cmake", "--install", args.build, "--component", "dev", "--prefix", prefix])
        # The library's own files and nothing of the editor's (the targets file has one per build type).
        Expect("the dev component installs", [f for f in FilesBelow(prefix)
                                              if not f.startswith("lib/cmake/torqmap/torqmap-targets-")],
               sorted(DEV_FILES))
        outside = os.path.join(scratch, "game")
        os.makedirs(outside)
        with open(os.path.join(outside, "reader.c"), "w") as f:
            f.write(PROGRAM)
        # Nothing but the scratch prefix is searched for .pc files.
        env = dict(os.environ, PKG_CONFIG_LIBDIR=os.path.join(prefix, "lib", "pkgconfig"))
        env.pop("PKG_CONFIG_PATH", None)
        flags = Run(["pkg-config", "--cflags", "--libs", "torqmap"], env=env).split()
        Run(["cc", "-std=c99", "-Wall", "-Wextra", "-Werror", "reader.c", "-o", "reader"] + flags,
            cwd=outside)
        run = dict(os.environ, LD_LIBRARY_PATH=os.path.join(prefix, "lib"))
        Expect("the program built with pkg-config prints",
               Run([os.path.join(outside, "reader"), village], env=run), wanted)
        libraries = Run(["ldd", os.path.join(outside, "reader")], env=run)
        if os.path.join(prefix, "lib", "libtorqmap.so.1") not in libraries:
            raise Failure("the program does not load the installed library:\n" + libraries)

        # The CMake package, the shared library and the static one.
        for target in ("torqmap", "static"):
            with open(os.path.join(outside, "CMakeLists.txt"), "w") as f:
                f.write(CMAKE_PROJECT % target)
            build = os.path.join(scratch, "build-" + target)
            Run(["cmake", "-S", outside, "-B", build, "-DCMAKE_PREFIX_PATH=" + prefix])
            Run(["cmake", "--build", build])
            Expect("the program built with torqmap::%s prints" % target,
                   Run([os.path.join(build, "reader"), village]), wanted)


if __name__ == "__main__":
    try:
        Main()
    except Failure as failure:
        print("library.installed: %s" % failure, file=sys.stderr)
        sys.exit(1)
