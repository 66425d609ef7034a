// The program's own blitter against SDL 1.2's: every case is done by both,
// on surfaces of the same pixels, and must leave the same pixels and the same
// rectangle behind.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "video/Blitter.h"

namespace {
const std::uint32_t Key = 0x00FF00FF;

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// A 32-bit surface of the screen's format with a pattern of its own; every
// seventh pixel of a keyed one is the key.
Surface Patterned(int w, int h, std::uint32_t seed) {
    // The same size and seed give the same pixels each time, which is how the two targets of a
    // comparison start out equal.
    Surface s(SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0xFF0000, 0xFF00, 0xFF, 0),
              SDL_FreeSurface);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Pixels are numbered on from row to row, so the key ones shift sideways: in a surface
            // 16 wide they are at x = 3 and 10 in row 0, and at 1, 8 and 15 in row 1.
            const std::uint32_t n = static_cast<std::uint32_t>(y * w + x);
            // The pitch counts bytes, so the row is found through a byte pointer before x is added
            // in whole pixels.
            std::uint32_t* p = reinterpret_cast<std::uint32_t*>(
                                   static_cast<std::uint8_t*>(s->pixels) + y * s->pitch) +
                               x;
            *p = n % 7 == 3 ? Key : (seed + n * 2654435761u) & 0xFFFFFF;
        }
    return s;
}

// The plane points at the surface's own pixels, so the surface must outlive it and drawing into
// the plane changes the surface. The clip is taken as it stands now: set it on the surface first.
PixelPlane PlaneOf(const SDL_Surface* s) {
    const SDL_Rect& c = s->clip_rect;
    return {static_cast<std::uint32_t*>(s->pixels), s->pitch, s->w, s->h, {c.x, c.y, c.w, c.h}};
}

std::vector<std::uint8_t> Pixels(const SDL_Surface* s) {
    const auto* p = static_cast<const std::uint8_t*>(s->pixels);
    // Takes whole rows by pitch, so any padding at their ends is compared as well.
    return std::vector<std::uint8_t>(p, p + s->pitch * s->h);
}

// The casts narrow to 16 bits. The rectangles in these tests have corners from -30 to 50 and sizes
// from 0 to 40, which fit; a negative size would turn into a huge one.
SDL_Rect ToSdl(const PixelRect& r) {
    return {static_cast<Sint16>(r.x), static_cast<Sint16>(r.y), static_cast<Uint16>(r.w),
            static_cast<Uint16>(r.h)};
}

// Where nothing is left, SDL 1.2.15 keeps the rectangle's corner and
// sdl12-compat does not; there only the emptiness counts.
void ExpectSameRect(const SDL_Rect& sdl, const PixelRect& ours) {
    // An empty result of ours asks for an empty one of SDL's. The other way round, an empty SDL
    // rectangle against a non-empty one of ours fails on the sizes below.
    if (ours.w == 0 || ours.h == 0) {
        EXPECT_TRUE(sdl.w == 0 || sdl.h == 0) << sdl.w << "x" << sdl.h;
        return;
    }
    EXPECT_EQ(sdl.x, ours.x);
    EXPECT_EQ(sdl.y, ours.y);
    EXPECT_EQ(sdl.w, ours.w);
    EXPECT_EQ(sdl.h, ours.h);
}

// Hands out the address of r itself, so r must outlive the call the pointer is passed to.
const PixelRect* Or(const PixelRect& r, bool given) { return given ? &r : nullptr; }

// Source rectangles: whole, inside, off the top-left, past the bottom-right,
// wholly outside, empty.
const PixelRect Sources[] = {{0, 0, 16, 12}, {2, 3, 5, 4},  {-3, -2, 8, 7}, {10, 8, 40, 40},
                             {-20, 0, 8, 8}, {50, 1, 4, 4}, {3, 3, 0, 5}};
// Destinations: sizes are ignored, so zero-size ones (every tile and glyph)
// draw as much as any.
const PixelRect Destinations[] = {{1, 1, 0, 0},   {5, 6, 2, 2},   {-4, -3, 0, 0},
                                  {25, 27, 0, 0}, {40, 40, 9, 9}, {-30, 2, 0, 0}};
// The whole target, a part inside it, one reaching past the bottom-right corner, which SDL cuts to
// 12x12 at 20,20, and an empty one that lets nothing be drawn.
const PixelRect Clips[] = {{0, 0, 32, 32}, {3, 4, 10, 12}, {20, 20, 30, 30}, {5, 5, 0, 0}};
}  // namespace

TEST(BlitterTest, BlitsAsSdlDoesWithEveryClipAndKey) {
    for (bool keyed : {false, true})
        for (const PixelRect& clip : Clips)
            for (bool whole : {true, false})
                for (const PixelRect& source : Sources)
                    for (const PixelRect& destination : Destinations) {
                        SCOPED_TRACE(testing::Message()
                                     << "keyed " << keyed << " clip " << clip.x << "," << clip.y
                                     << " " << clip.w << "x" << clip.h << " source "
                                     << (whole ? "whole" : "") << source.x << "," << source.y << " "
                                     << source.w << "x" << source.h << " at " << destination.x
                                     << "," << destination.y);
                        // Made anew for each combination, so that a blit never starts from what an
                        // earlier one drew.
                        Surface from = Patterned(16, 12, 0x123456);
                        Surface sdlTo = Patterned(32, 32, 0xABCDEF);
                        Surface ourTo = Patterned(32, 32, 0xABCDEF);
                        // SDL reads the key from the source surface, while BlitPixels is handed it
                        // as an argument; both depend on keyed, so the two sides agree.
                        if (keyed) SDL_SetColorKey(from.get(), SDL_SRCCOLORKEY, Key);
                        SDL_Rect sdlClip = ToSdl(clip);
                        SDL_SetClipRect(sdlTo.get(), &sdlClip);
                        // Our target gets its clip through SDL too, so PlaneOf picks up the
                        // rectangle already cut to the surface.
                        SDL_SetClipRect(ourTo.get(), &sdlClip);

                        SDL_Rect sdlSource = ToSdl(source);
                        SDL_Rect sdlDestination = ToSdl(destination);
                        // SDL writes the rectangle it really drew back into sdlDestination, so
                        // each side works on its own copy of the destination. For example, the
                        // source -3,-2 8x7 drawn at 1,1 under the full clip loses 3 columns and 2
                        // rows, and leaves 4,3 5x5.
                        SDL_UpperBlit(from.get(), whole ? nullptr : &sdlSource, sdlTo.get(),
                                      &sdlDestination);
                        PixelRect ourDestination = destination;
                        PixelPlane to = PlaneOf(ourTo.get());
                        const ColorKey key = {Key, 0};
                        BlitPixels(PlaneOf(from.get()), Or(source, !whole), to, ourDestination,
                                   keyed ? &key : nullptr);

                        ExpectSameRect(sdlDestination, ourDestination);
                        // An assertion rather than an expectation: the first difference ends the
                        // test instead of printing whole pixel buffers for up to 672 combinations.
                        ASSERT_EQ(Pixels(sdlTo.get()), Pixels(ourTo.get()));
                    }
}

TEST(BlitterTest, FillsAsSdlDoes) {
    const PixelRect rects[] = {
        {2, 3, 5, 4}, {-3, -2, 8, 7}, {28, 29, 10, 10}, {40, 1, 3, 3}, {4, 4, 0, 3}};
    for (const PixelRect& clip : Clips)
        for (bool whole : {true, false})
            for (const PixelRect& rect : rects) {
                SCOPED_TRACE(testing::Message() << "clip " << clip.x << "," << clip.w << " rect "
                                                << (whole ? "none " : "") << rect.x << "," << rect.y
                                                << " " << rect.w << "x" << rect.h);
                Surface sdlTo = Patterned(32, 32, 1);
                Surface ourTo = Patterned(32, 32, 1);
                SDL_Rect sdlClip = ToSdl(clip);
                SDL_SetClipRect(sdlTo.get(), &sdlClip);
                SDL_SetClipRect(ourTo.get(), &sdlClip);
                SDL_Rect sdlRect = ToSdl(rect);
                // SDL 1.2 cuts the rectangle passed in to what it filled: 28,29 10x10 becomes
                // 28,29 4x3 under the full clip.
                SDL_FillRect(sdlTo.get(), whole ? nullptr : &sdlRect, 0x00102030);
                PixelRect ourRect = rect;
                PixelPlane to = PlaneOf(ourTo.get());
                FillPixels(to, whole ? nullptr : &ourRect, 0x00102030);
                // With no rectangle passed, neither side has one to write back, and only the
                // pixels can be compared.
                if (!whole) ExpectSameRect(sdlRect, ourRect);
                ASSERT_EQ(Pixels(sdlTo.get()), Pixels(ourTo.get()));
            }
}

TEST(BlitterTest, SetsClipRectanglesAsSdlDoes) {
    const PixelRect rects[] = {
        {2, 3, 5, 4}, {-3, -2, 8, 7}, {28, 29, 10, 10}, {40, 1, 3, 3}, {4, 4, 0, 3}};
    for (bool none : {true, false})
        for (const PixelRect& rect : rects) {
            Surface s = Patterned(32, 32, 1);
            SDL_Rect sdlRect = ToSdl(rect);
            // The result tells whether anything of the surface is left inside the clip: it is
            // false for the rectangle at x = 40, beyond the 32 columns. Null sets the clip back to
            // the whole surface.
            const bool sdlResult = SDL_SetClipRect(s.get(), none ? nullptr : &sdlRect);
            PixelRect clip = {};
            // Must run before the rectangles are compared, since it fills clip: -3,-2 8x7 should
            // come out as 0,0 5x5.
            EXPECT_EQ(sdlResult, ClipRectFor(32, 32, none ? nullptr : &rect, clip));
            ExpectSameRect(s->clip_rect, clip);
        }
}
