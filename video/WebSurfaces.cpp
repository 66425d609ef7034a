// The browser build's stand-ins for SDL's surface calls. Emscripten's SDL
// keeps every surface in a canvas, clips and keys wrongly and reads a whole
// canvas back for each blit; here every surface is 32-bit memory the program
// owns, drawn with the program's blitter (video/Blitter.h) by SDL 1.2's rules,
// and only the presenter touches the canvas (video/WebPresenter.cpp).
// Defining these functions keeps Emscripten's own out of the link.
#include <SDL.h>
#include <emscripten.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "video/Blitter.h"
#include "video/SurfaceFields.h"
#include "video/WebBmp.h"

namespace {
// A surface with what SDL 1.2 keeps in its pixel format and this SDL lacks.
struct WebSurface {
    // Must stay the first member: Of casts an SDL_Surface pointer straight back to the WebSurface
    // around it, and SDL_FreeSurface deletes through that cast.
    SDL_Surface surface;
    // The surface's format pointer leads here, so a WebSurface is never copied or moved; a copy
    // would point into the old object.
    SDL_PixelFormat format;
    Uint32 colorKey = 0;
    Uint8 alpha = SDL_ALPHA_OPAQUE;
};

const Uint32 RedMask = 0x00FF0000, GreenMask = 0x0000FF00, BlueMask = 0x000000FF;

// A fixed buffer, so an out-of-memory failure can be reported without allocating.
char errorText[512] = "no error";
// Keeps the title alive for the pointer that SDL_WM_GetCaption hands out.
std::string caption;

// Valid only for surfaces that SurfaceOn made; the canvas surface from SDL_SetVideoMode has no
// WebSurface around it.
WebSurface* Of(SDL_Surface* surface) { return reinterpret_cast<WebSurface*>(surface); }
const WebSurface* Of(const SDL_Surface* surface) {
    return reinterpret_cast<const WebSurface*>(surface);
}

// Counts the zero bits below the mask: 0x00FF0000 gives 16. A zero mask gives 0; without the test
// for it the loop would never end.
int Shift(Uint32 mask) {
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

// The bits a channel falls short of 8, from the run of ones in its mask: 0x0000FF00 has eight and
// gives 0, 0xF800 has five and gives 3.
int Loss(Uint32 mask) {
    int bits = 0;
    for (Uint32 m = mask >> Shift(mask); m & 1; m >>= 1) ++bits;
    return 8 - bits;
}

void SetMasks(SDL_PixelFormat& format, Uint32 r, Uint32 g, Uint32 b, Uint32 a) {
    format.BitsPerPixel = 32;
    format.BytesPerPixel = 4;
    format.Rmask = r;
    format.Gmask = g;
    format.Bmask = b;
    format.Amask = a;
    format.Rshift = static_cast<Uint8>(Shift(r));
    format.Gshift = static_cast<Uint8>(Shift(g));
    format.Bshift = static_cast<Uint8>(Shift(b));
    format.Ashift = static_cast<Uint8>(Shift(a));
    format.Rloss = static_cast<Uint8>(Loss(r));
    format.Gloss = static_cast<Uint8>(Loss(g));
    format.Bloss = static_cast<Uint8>(Loss(b));
    format.Aloss = static_cast<Uint8>(a ? Loss(a) : 8);
}

// The plane borrows the pixels but copies the clip rectangle, so it must be made anew after
// SDL_SetClipRect.
PixelPlane PlaneOf(SDL_Surface* s) {
    const SDL_Rect& c = s->clip_rect;
    return {static_cast<std::uint32_t*>(s->pixels), s->pitch, s->w, s->h, {c.x, c.y, c.w, c.h}};
}

// Moves one channel down to the low bits. With an 8-bit mask the loss is 0 and the value passes
// unchanged: red of 0x00123456, shifted by 16, is 0x12.
Uint8 Channel(Uint32 pixel, Uint32 mask, Uint8 shift, Uint8 loss) {
    const Uint32 value = (pixel & mask) >> shift;
    return static_cast<Uint8>(loss ? value << loss | value >> (8 - loss) : value);
}

// The masks are enough to compare, since SetMasks derives shifts and losses from them and every
// surface has 32 bits.
bool SameFormat(const SDL_PixelFormat& a, const SDL_PixelFormat& b) {
    return a.Rmask == b.Rmask && a.Gmask == b.Gmask && a.Bmask == b.Bmask && a.Amask == b.Amask;
}

// A stream is a file opened by the caller; only SDL_LoadBMP_RW reads one.
struct FileStream {
    std::FILE* file;
    bool autoclose;
};

// Decodes an uncompressed BMP of 24 or 32 bits per pixel (the shipped images
// are 32) into a surface of bytes B, G, R, unused, as SDL 1.2 gives them.
SDL_Surface* DecodeBmp(const std::vector<unsigned char>& bytes) {
    WebBmpLayout layout;
    std::string reason;
    if (!ReadWebBmpLayout(bytes, layout, reason)) {
        // The reason goes in as an argument, so a percent sign in it is not taken for a format.
        SDL_SetError("%s", reason.c_str());
        return nullptr;
    }
    SDL_Surface* image = SDL_CreateRGBSurface(SDL_SWSURFACE, layout.width, layout.height, 32,
                                              RedMask, GreenMask, BlueMask, 0);
    if (!image) return nullptr;
    // The copy relies on the layout that ReadWebBmpLayout has checked against these same bytes, so
    // neither may change in between.
    CopyWebBmpPixels(bytes, layout, static_cast<std::uint32_t*>(image->pixels), image->pitch);
    return image;
}

// The limits also keep the arithmetic in range: 16384 x 16384 x 4 bytes is 2^30, which fits a
// 32-bit size, and a pitch of width * 4 fits an int. A width or height of 0 is accepted.
bool SurfaceSizeFits(int width, int height, int depth) {
    if (depth != 32) {
        SDL_SetError("a browser page has only 32-bit surfaces, not %d-bit", depth);
        return false;
    }
    if (width < 0 || height < 0 || width > 16384 || height > 16384) {
        SDL_SetError("surface size %dx%d is out of range", width, height);
        return false;
    }
    return true;
}

// A surface on pixels rows of pitch bytes apart; SDL_PREALLOC in flags
// leaves them to the caller when it is freed.
SDL_Surface* SurfaceOn(void* pixels, Uint32 flags, int width, int height, int pitch, Uint32 r,
                       Uint32 g, Uint32 b, Uint32 a) {
    // The parentheses zero the members without initialisers, so SDL fields not set below start at
    // 0. On failure the pixels remain the caller's to free.
    auto* made = new (std::nothrow) WebSurface();
    if (!made) {
        SDL_SetError("out of memory for a %dx%d surface", width, height);
        return nullptr;
    }
    // Three zero colour masks ask for the default layout, 0x00RRGGBB; the alpha mask is kept as
    // given.
    if (!r && !g && !b) {
        r = RedMask;
        g = GreenMask;
        b = BlueMask;
    }
    SetMasks(made->format, r, g, b, a);
    SDL_Surface& s = made->surface;
    // Other flags are dropped, SDL_SRCCOLORKEY among them: keying starts only with
    // SDL_SetColorKey.
    s.flags = flags & (SDL_SRCALPHA | SDL_PREALLOC);
    s.format = &made->format;
    s.w = width;
    s.h = height;
    s.pitch = pitch;
    s.pixels = pixels;
    s.clip_rect = {0, 0, width, height};
    s.refcount = 1;
    return &s;
}
}  // namespace

// The key last set, even after keying was switched off; whether it applies is told by
// SDL_SRCCOLORKEY in the surface's flags.
std::uint32_t ColorKeyOf(const SDL_Surface* surface) { return Of(surface)->colorKey; }

std::uint8_t SurfaceAlphaOf(const SDL_Surface* surface) { return Of(surface)->alpha; }

extern "C" {

void SDL_SetError(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(errorText, sizeof errorText, format, arguments);
    va_end(arguments);
}

// Points at the one shared buffer: the next SDL_SetError overwrites the text, and a successful
// call does not clear it.
const char* SDL_GetError(void) { return errorText; }

SDL_Surface* SDL_CreateRGBSurface(Uint32 flags, int width, int height, int depth, Uint32 r,
                                  Uint32 g, Uint32 b, Uint32 a) {
    if (!SurfaceSizeFits(width, height, depth)) return nullptr;
    // The extra pixel keeps the request above zero bytes for an empty surface, where calloc may
    // return null and look like a lack of memory. Zeroed pixels make a new surface black.
    void* pixels = std::calloc(static_cast<std::size_t>(width) * height + 1, 4);
    if (!pixels) {
        SDL_SetError("out of memory for a %dx%d surface", width, height);
        return nullptr;
    }
    SDL_Surface* made =
        SurfaceOn(pixels, flags & ~SDL_PREALLOC, width, height, width * 4, r, g, b, a);
    if (!made) std::free(pixels);
    return made;
}

SDL_Surface* SDL_CreateRGBSurfaceFrom(void* pixels, int width, int height, int depth, int pitch,
                                      Uint32 r, Uint32 g, Uint32 b, Uint32 a) {
    if (!SurfaceSizeFits(width, height, depth)) return nullptr;
    // The pixels stay the caller's and must outlive the surface.
    return SurfaceOn(pixels, SDL_PREALLOC, width, height, pitch, r, g, b, a);
}

void SDL_FreeSurface(SDL_Surface* surface) {
    if (!surface) return;
    // The pixels go first, as their pointer and the flag lie inside the object deleted next.
    if (!(surface->flags & SDL_PREALLOC)) std::free(surface->pixels);
    delete Of(surface);
}

// Makes a new surface and leaves the source to its owner. The copy's clip covers all of it, and
// the source's colour key is not carried over.
SDL_Surface* SDL_ConvertSurface(SDL_Surface* source, SDL_PixelFormat* format, Uint32 flags) {
    SDL_Surface* made = SDL_CreateRGBSurface(flags, source->w, source->h, 32, format->Rmask,
                                             format->Gmask, format->Bmask, format->Amask);
    if (!made) return nullptr;
    const SDL_PixelFormat& from = *source->format;
    // Equal formats copy whole words, the unused or alpha bits included; otherwise each pixel is
    // split into channels and packed again by SDL_MapRGB, which sets the alpha bits.
    const bool same = SameFormat(from, *format);
    for (int y = 0; y < source->h; ++y) {
        const auto* in = reinterpret_cast<const Uint32*>(static_cast<Uint8*>(source->pixels) +
                                                         y * source->pitch);
        auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(made->pixels) + y * made->pitch);
        for (int x = 0; x < source->w; ++x) {
            out[x] = same ? in[x]
                          : SDL_MapRGB(format, Channel(in[x], from.Rmask, from.Rshift, from.Rloss),
                                       Channel(in[x], from.Gmask, from.Gshift, from.Gloss),
                                       Channel(in[x], from.Bmask, from.Bshift, from.Bloss));
        }
    }
    return made;
}

Uint32 SDL_MapRGB(const SDL_PixelFormat* format, Uint8 r, Uint8 g, Uint8 b) {
    // With the default masks 0x12, 0x34, 0x56 become 0x00123456. A format with an alpha mask gets
    // all its bits set, making the pixel opaque.
    return (r >> format->Rloss) << format->Rshift | (g >> format->Gloss) << format->Gshift |
           (b >> format->Bloss) << format->Bshift | format->Amask;
}

int SDL_SetColorKey(SDL_Surface* surface, int flag, Uint32 key) {
    WebSurface* web = Of(surface);
    web->colorKey = key;
    // A flag without SDL_SRCCOLORKEY, such as 0, switches keying off, though the key is still
    // stored.
    surface->flags = (surface->flags & ~SDL_SRCCOLORKEY) | (flag & SDL_SRCCOLORKEY);
    return 0;
}

SDL_bool SDL_SetClipRect(SDL_Surface* surface, const SDL_Rect* rect) {
    if (!surface) return SDL_FALSE;
    PixelRect wanted = {};
    if (rect) wanted = {rect->x, rect->y, rect->w, rect->h};
    PixelRect clip = {};
    // A null rect is passed on as null, so that the zeroed rectangle is not mistaken for an empty
    // clip.
    const bool left = ClipRectFor(surface->w, surface->h, rect ? &wanted : nullptr, clip);
    surface->clip_rect = {clip.x, clip.y, clip.w, clip.h};
    return left ? SDL_TRUE : SDL_FALSE;
}

void SDL_GetClipRect(SDL_Surface* surface, SDL_Rect* rect) {
    if (surface && rect) *rect = surface->clip_rect;
}

int SDL_FillRect(SDL_Surface* surface, const SDL_Rect* rect, Uint32 colour) {
    PixelPlane plane = PlaneOf(surface);
    PixelRect area = {};
    if (rect) area = {rect->x, rect->y, rect->w, rect->h};
    // The plane carries the surface's clip to the fill, and area is a copy, so the caller's rect
    // is left as it was.
    FillPixels(plane, rect ? &area : nullptr, colour);
    return 0;
}

int SDL_UpperBlit(SDL_Surface* from, const SDL_Rect* source, SDL_Surface* to,
                  SDL_Rect* destination) {
    if (!from || !to) {
        SDL_SetError("blit of a null surface");
        return -1;
    }
    // No conversion happens here: surfaces with different masks must go through SDL_ConvertSurface
    // first.
    if (!SameFormat(*from->format, *to->format)) {
        SDL_SetError("blit between two pixel formats");
        return -1;
    }
    PixelRect wanted = {};
    if (source) wanted = {source->x, source->y, source->w, source->h};
    PixelRect drawn = {};
    // Only the position is taken from destination; without one the blit goes to 0, 0.
    if (destination) drawn = {destination->x, destination->y, 0, 0};
    const ColorKey key = {Of(from)->colorKey, from->format->Amask};
    PixelPlane target = PlaneOf(to);
    BlitPixels(PlaneOf(from), source ? &wanted : nullptr, target, drawn,
               (from->flags & SDL_SRCCOLORKEY) ? &key : nullptr);
    // Overwrites the caller's rectangle, size included, so a caller that reuses it must set its
    // position again. The failures above leave it untouched.
    if (destination) *destination = {drawn.x, drawn.y, drawn.w, drawn.h};
    return 0;
}

// Memory surfaces need no locking; SDL_MUSTLOCK is always true here.
int SDL_LockSurface(SDL_Surface*) { return 0; }

void SDL_UnlockSurface(SDL_Surface*) {}

SDL_RWops* SDL_RWFromFP(void* file, SDL_bool autoclose) {
    auto* stream = static_cast<SDL_RWops*>(std::calloc(1, sizeof(SDL_RWops)));
    auto* opened = new (std::nothrow) FileStream{static_cast<std::FILE*>(file), autoclose != 0};
    if (!stream || !opened) {
        // Either allocation may have failed; free and delete both accept null. The file is not
        // closed here, even with autoclose.
        std::free(stream);
        delete opened;
        SDL_SetError("out of memory for a stream");
        return nullptr;
    }
    stream->hidden.unknown.data1 = opened;
    return stream;
}

SDL_Surface* SDL_LoadBMP_RW(SDL_RWops* stream, int freesrc) {
    auto* opened = static_cast<FileStream*>(stream->hidden.unknown.data1);
    // Read whole with one call: each read is a trip out to the page's file system.
    std::vector<unsigned char> bytes;
    const long start = std::ftell(opened->file);
    // Measures from the current position to the end, then seeks back. Any failed step sets failed,
    // which skips the later seeks and the read.
    bool failed = start < 0 || std::fseek(opened->file, 0, SEEK_END) != 0;
    const long end = failed ? -1 : std::ftell(opened->file);
    failed = failed || end < start || std::fseek(opened->file, start, SEEK_SET) != 0;
    if (!failed) {
        bytes.resize(static_cast<std::size_t>(end - start));
        failed = std::fread(bytes.data(), 1, bytes.size(), opened->file) != bytes.size();
    }
    // Comes before the failure is reported, so the stream is released either way. The caller must
    // not use it afterwards; the file itself is closed only if autoclose was asked for.
    if (freesrc) {
        if (opened->autoclose) std::fclose(opened->file);
        delete opened;
        std::free(stream);
    }
    if (failed) {
        SDL_SetError("read failed");
        return nullptr;
    }
    return DecodeBmp(bytes);
}

void SDL_WM_SetCaption(const char* title, const char*) {
    // Copied, because the caller's text may be gone by the next SDL_WM_GetCaption: ShowWindowTitle
    // passes a local string.
    caption = title ? title : "";
    emscripten_set_window_title(caption.c_str());
}

void SDL_WM_GetCaption(const char** title, const char** icon) {
    // An empty title reads as null, which ShowWindowTitle takes as none shown. The pointer holds
    // until the next SDL_WM_SetCaption.
    if (title) *title = caption.empty() ? nullptr : caption.c_str();
    if (icon) *icon = nullptr;
}

}  // extern "C"
