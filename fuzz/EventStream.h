// The event fuzzer's input language: bytes turned into what a user and the
// desktop do to the editor - SDL events pushed into SDL's own queue, frames,
// and changes to the map file between frames. fuzz/seeds_from_e2e.py writes
// the same language from the inputs that the end-to-end scenarios recorded.
//
// Byte 0 holds the session's switches; then each step is an opcode byte whose
// low four bits name the step and whose high four bits are its argument,
// followed by the step's own bytes (all of them read as 0 past the end):
//   0 motion      x, y as two 16-bit numbers; kept below 1024 x 768 unless
//                 the argument is 15, when they are taken whole
//   1, 2          a button pressed, released: button 1 + argument % 7
//   3, 4          a key pressed, released: key byte (Keys), modifiers
//                 (Modifiers[argument % count], also made SDL's modifier state)
//   5 focus       SDL_ACTIVEEVENT: gain = argument bit 0, state = bits 1-3
//   6 resize      SDL_VIDEORESIZE to 4 x byte, 4 x byte
//   7, 8, 9       an expose, the window's close request, a user event
//   10 frames     1 + argument % 4 frames
//   11 file       a change to the map file (FileChange, argument % count),
//                 with a length byte for cutting it short
//   12 click      motion to a target, a press and a release: button
//                 {1, 1, 2, 3}[argument % 4]; target kind argument / 4: a
//                 palette swatch (byte % 64), a button (byte % 8: the brushes,
//                 save, load, the removals), a map cell (byte % 64, byte % 64),
//                 or a point on an edge (Edges, byte % count)
//   13-15         one frame
#pragma once

#include <cstddef>
#include <cstdint>

struct SessionSwitches {
    bool extras = false;       // engine.cfg's extras = 1
    bool mapAtStart = false;   // the map file holds the seed map before the start
    bool mapArgument = false;  // the map is named on the command line
};

enum class FileChange { SeedMap, CutShort, Removed, Directory, Unreadable, Restored, Count };

class EventStream {
public:
    EventStream(const std::uint8_t* data, std::size_t size) : data(data), size(size) {}

    SessionSwitches switches();
    bool atEnd() const { return at >= size; }

    // What one step asks of the session; events are already pushed.
    struct Step {
        int frames = 0;  // frames to run now
        bool fileChange = false;
        FileChange change = FileChange::SeedMap;
        std::size_t cutTo = 0;
        bool queueFull = false;  // SDL refused an event: run a frame and go on
    };
    Step next();

private:
    std::uint8_t byte();
    int word();
    bool push(union SDL_Event& event);
    bool pushKey(bool down, int argument);
    bool pushClick(int argument);

    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
};
