/*
 * Decodes a byte string into editor input, one step per call, with a single read position that
 * every decoder advances through byte(). The caller takes switches() first, because it consumes
 * the first byte, and then calls next() until atEnd(). Events go straight into SDL's queue, while
 * frames and file changes come back in the Step for the caller to carry out. Reading past the end
 * gives zeros, so a step cut off in the middle still decodes.
 */
#include "fuzz/EventStream.h"

#include <SDL.h>

#include <initializer_list>

namespace {
// Every key the editor reacts to, with extras and without, and some it does not.
const SDLKey Keys[] = {
    SDLK_ESCAPE, SDLK_SPACE,  SDLK_UP,     SDLK_DOWN,      SDLK_LEFT,  SDLK_RIGHT, SDLK_z,
    SDLK_y,      SDLK_s,      SDLK_DELETE, SDLK_BACKSPACE, SDLK_g,     SDLK_F1,    SDLK_QUESTION,
    SDLK_SLASH,  SDLK_LSHIFT, SDLK_RSHIFT, SDLK_LCTRL,     SDLK_RCTRL, SDLK_LALT,  SDLK_a,
    SDLK_RETURN, SDLK_TAB,    SDLK_F4,     SDLK_KP0,       SDLK_r,     SDLK_f,     SDLK_x,
    SDLK_c,      SDLK_v,      SDLK_UNKNOWN};
// Inputs name a key by a byte modulo this count, so adding or reordering entries changes what
// existing inputs mean. The other tables here share that rule.
const int KeyCount = sizeof Keys / sizeof Keys[0];

const int Modifiers[] = {KMOD_NONE,
                         KMOD_LCTRL,
                         KMOD_RCTRL,
                         KMOD_LSHIFT,
                         KMOD_LCTRL | KMOD_LSHIFT,
                         KMOD_RCTRL | KMOD_RSHIFT,
                         KMOD_LALT,
                         KMOD_LCTRL | KMOD_LALT,
                         KMOD_CAPS | KMOD_NUM};
const int ModifierCount = sizeof Modifiers / sizeof Modifiers[0];

const Uint8 ClickButtons[] = {SDL_BUTTON_LEFT, SDL_BUTTON_LEFT, SDL_BUTTON_MIDDLE,
                              SDL_BUTTON_RIGHT};

// Points on the lines between regions and at the window's edges.
const int Edges[][2] = {{750, 560}, {751, 551}, {781, 581}, {782, 560}, {766, 566}, {576, 332},
                        {560, 332}, {544, 96},  {544, 97},  {560, 160}, {560, 161}, {560, 256},
                        {7, 8},     {8, 8},     {519, 519}, {520, 519}, {799, 599}, {0, 0},
                        {799, 40},  {799, 100}, {672, 364}, {673, 320}};
const int EdgeCount = sizeof Edges / sizeof Edges[0];

const int ButtonCentres[][2] = {{560, 316}, {592, 316}, {624, 316}, {656, 316},
                                {560, 348}, {592, 348}, {624, 348}, {656, 348}};
}  // namespace

SessionSwitches EventStream::switches() {
    const std::uint8_t b = byte();
    SessionSwitches s;
    // A first byte of 5 sets extras and mapArgument and leaves mapAtStart off.
    s.extras = b & 1;
    s.mapAtStart = b & 2;
    s.mapArgument = b & 4;
    return s;
}

// The position stops at size, so atEnd() stays true once reached.
std::uint8_t EventStream::byte() { return at < size ? data[at++] : 0; }

int EventStream::word() {
    // The high byte has its own statement because the order of two byte() calls in one expression
    // is not fixed. Bytes 2 and 16 give 528.
    const int high = byte();
    return high << 8 | byte();
}

bool EventStream::push(SDL_Event& event) { return SDL_PushEvent(&event) == 0; }

bool EventStream::pushKey(bool down, int argument) {
    SDL_Event event = {};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = Keys[byte() % KeyCount];
    const SDLMod mod = static_cast<SDLMod>(Modifiers[argument % ModifierCount]);
    event.key.keysym.mod = mod;
    // SDL keeps the modifier state from its own key events; pushed ones do not touch it.
    SDL_SetModState(mod);
    return push(event);
}

bool EventStream::pushClick(int argument) {
    // The argument holds two choices: 6 is button entry 2, the middle one, and target kind 1, a
    // point from ButtonCentres.
    const Uint8 button = ClickButtons[argument % 4];
    const std::uint8_t t = byte();
    int x, y;
    switch (argument / 4) {
        case 0:
            // The low six bits of t pick one of 8 by 8 squares of 32 pixels, and 16 moves to its
            // centre. For t = 77, 77 % 64 = 13 is column 5, row 1, so the click lands on (720,
            // 48).
            x = 544 + 32 * (t % 64 % 8) + 16;
            y = 32 * (t % 64 / 8) + 16;
            break;
        case 1:
            x = ButtonCentres[t % 8][0];
            y = ButtonCentres[t % 8][1];
            break;
        case 2:
            x = 8 + 8 * (t % 64) + 3;
            // This target alone reads a second byte. The 3 keeps the point inside its 8-pixel
            // cell: index 10 gives 91, within 88 to 95.
            y = 8 + 8 * (byte() % 64) + 3;
            break;
        default:
            x = Edges[t % EdgeCount][0];
            y = Edges[t % EdgeCount][1];
            break;
    }
    SDL_Event events[3] = {};
    events[0].type = SDL_MOUSEMOTION;
    events[0].motion.x = static_cast<Uint16>(x);
    events[0].motion.y = static_cast<Uint16>(y);
    for (int i : {1, 2}) {
        events[i].type = i == 1 ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        events[i].button.button = button;
        events[i].button.state = i == 1 ? SDL_PRESSED : SDL_RELEASED;
        events[i].button.x = events[0].motion.x;
        events[i].button.y = events[0].motion.y;
    }
    // Stops at the first refusal, so a full queue can keep the motion or the press without the
    // release.
    for (SDL_Event& event : events)
        if (!push(event)) return false;
    return true;
}

// Only frame steps set frames, so the events of several steps can gather in the queue before one
// frame handles them. An opcode of 0x3A is op 10 with argument 3, which asks for 4 frames.
EventStream::Step EventStream::next() {
    const std::uint8_t opcode = byte();
    const int op = opcode & 15;
    const int argument = opcode >> 4;
    Step step;
    SDL_Event event = {};
    bool pushed = true;
    switch (op) {
        case 0: {
            int x = word(), y = word();
            if (argument != 15) {
                x %= 1024;
                y %= 768;
            }
            event.type = SDL_MOUSEMOTION;
            event.motion.x = static_cast<Uint16>(x);
            event.motion.y = static_cast<Uint16>(y);
            pushed = push(event);
            break;
        }
        case 1:
        case 2:
            event.type = op == 1 ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            // The event's own position stays 0, unlike in pushClick. Argument 9 gives button 3.
            event.button.button = static_cast<Uint8>(1 + argument % 7);
            event.button.state = op == 1 ? SDL_PRESSED : SDL_RELEASED;
            pushed = push(event);
            break;
        case 3:
        case 4: pushed = pushKey(op == 3, argument); break;
        case 5:
            event.type = SDL_ACTIVEEVENT;
            event.active.gain = argument & 1;
            // Argument 5 is binary 101: gain 1 and state 2.
            event.active.state = static_cast<Uint8>(argument >> 1 & 7);
            pushed = push(event);
            break;
        case 6:
            event.type = SDL_VIDEORESIZE;
            event.resize.w = 4 * byte();
            event.resize.h = 4 * byte();
            pushed = push(event);
            break;
        case 7:
        case 8:
        case 9:
            event.type = op == 7 ? SDL_VIDEOEXPOSE : op == 8 ? SDL_QUIT : SDL_USEREVENT;
            pushed = push(event);
            break;
        case 10: step.frames = 1 + argument % 4; break;
        case 11:
            step.fileChange = true;
            step.change = static_cast<FileChange>(argument % static_cast<int>(FileChange::Count));
            // The length byte is read for every kind of change, so the step always takes two
            // bytes. Lengths run from 0 to 16320 in steps of 64.
            step.cutTo = std::size_t{64} * byte();
            break;
        case 12: pushed = pushClick(argument); break;
        default: step.frames = 1; break;
    }
    step.queueFull = !pushed;
    return step;
}
