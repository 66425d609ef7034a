#include "video/LoadImage.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/Registry.h"
#include "engine/StartupFailure.h"
#include "platform/NativePath.h"
#include "video/VideoManager.h"

namespace {
const std::size_t FileHeaderSize = 14;
const std::uint32_t CoreHeaderSize = 12;  // the OS/2 header, with 16-bit dimensions
const std::uint32_t InfoHeaderSize = 40;  // the least SDL reads of any other header
// SDL keeps a surface's row length in 16 bits: 8192 pixels of 4 bytes fit.
const std::int64_t MaxSide = 8192;
const std::uint32_t Uncompressed = 0;
const std::uint32_t BitFields = 3;
const std::size_t BmpReadBuffer = 1 << 16;

std::uint32_t ReadLE(const unsigned char* p, int bytes) {
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = value << 8 | p[i];
    return value;
}

struct BmpHeader {
    std::uint32_t pixelOffset = 0;
    std::uint32_t headerSize = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;  // negative for a top-down image, which SDL reads too
    std::uint32_t bitsPerPixel = 0;
    std::uint32_t compression = Uncompressed;
};

// Reads the start of the file; false with the reason when it cannot.
bool ReadHeaderBytes(const std::string& path, unsigned char* bytes, std::size_t wanted,
                     std::size_t& got, std::string& reason) {
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        reason = errno ? std::strerror(errno) : "cannot be opened";
        return false;
    }
    got = std::fread(bytes, 1, wanted, file);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) reason = "read failed";
    return !failed;
}

bool ParseHeader(const unsigned char* bytes, std::size_t got, std::uintmax_t fileSize,
                 BmpHeader& header, std::string& reason) {
    if (got < FileHeaderSize + 4) {
        reason = "file is too short for a BMP header";
        return false;
    }
    if (bytes[0] != 'B' || bytes[1] != 'M') {
        reason = "not a BMP file";
        return false;
    }
    header.pixelOffset = ReadLE(bytes + 10, 4);
    header.headerSize = ReadLE(bytes + 14, 4);
    if (header.headerSize != CoreHeaderSize && header.headerSize < InfoHeaderSize) {
        reason = "unsupported BMP header size " + std::to_string(header.headerSize);
        return false;
    }
    const std::size_t read = FileHeaderSize + std::min(header.headerSize, InfoHeaderSize);
    if (fileSize < FileHeaderSize + header.headerSize || got < read) {
        reason = "file is too short for a BMP header";
        return false;
    }
    const unsigned char* info = bytes + FileHeaderSize;
    if (header.headerSize == CoreHeaderSize) {
        header.width = ReadLE(info + 4, 2);
        header.height = ReadLE(info + 6, 2);
        header.bitsPerPixel = ReadLE(info + 10, 2);
    } else {
        header.width = static_cast<std::int32_t>(ReadLE(info + 4, 4));
        header.height = static_cast<std::int32_t>(ReadLE(info + 8, 4));
        header.bitsPerPixel = ReadLE(info + 14, 2);
        header.compression = ReadLE(info + 16, 4);
    }
    return true;
}

// SDL allocates the surface from the header's dimensions before it reads a
// single pixel, so they are checked against sane sizes and the file's length.
bool CheckImageShape(const BmpHeader& header, std::uintmax_t fileSize, std::string& reason) {
    const std::int64_t rows = header.height < 0 ? -header.height : header.height;
    if (header.width <= 0 || header.width > MaxSide || rows == 0 || rows > MaxSide) {
        reason = "image size " + std::to_string(header.width) + "x" +
                 std::to_string(header.height) + " is out of range";
        return false;
    }
    switch (header.bitsPerPixel) {
        case 1:
        case 4:
        case 8:
        case 16:
        case 24:
        case 32: break;
        default:
            reason = "unsupported bits per pixel " + std::to_string(header.bitsPerPixel);
            return false;
    }
    // SDL refuses compressed images itself, after reading no pixels.
    if (header.compression != Uncompressed && header.compression != BitFields) return true;
    const std::int64_t rowBytes = (header.width * header.bitsPerPixel + 31) / 32 * 4;
    if (static_cast<std::uintmax_t>(header.pixelOffset + rowBytes * rows) > fileSize) {
        reason = "file is too short for its pixel data";
        return false;
    }
    return true;
}
// SDL reads a BMP row by row, which through stdio's default buffer costs a
// read call every few rows; the file is read through a large one instead.
// SDL closes the file when it has read the image; the buffer outlives it.
SDL_Surface* LoadBmpFile(const std::string& nativePath, std::string& reason) {
    errno = 0;
    std::FILE* file = std::fopen(nativePath.c_str(), "rb");
    if (!file) {
        reason = errno ? std::strerror(errno) : "cannot be opened";
        return nullptr;
    }
    const auto buffer = std::make_unique<char[]>(BmpReadBuffer);
    // glibc takes the size only together with a buffer.
    std::setvbuf(file, buffer.get(), _IOFBF, BmpReadBuffer);
    SDL_RWops* stream = SDL_RWFromFP(file, SDL_TRUE);
    if (!stream) {
        std::fclose(file);
        reason = SDL_GetError();
        return nullptr;
    }
    SDL_Surface* loaded = SDL_LoadBMP_RW(stream, 1);
    if (!loaded) reason = SDL_GetError();
    return loaded;
}

// Pixels of one format need no conversion into the other.
bool SameFormat(const SDL_PixelFormat& a, const SDL_PixelFormat& b) {
    return !a.palette && !b.palette && a.BitsPerPixel == b.BitsPerPixel && a.Rmask == b.Rmask &&
           a.Gmask == b.Gmask && a.Bmask == b.Bmask && a.Amask == b.Amask;
}

// A read-only mapping of a whole regular file: the pages read are only those
// touched. Empty when it cannot be made.
class MappedFile {
public:
    explicit MappedFile(const std::string& path) {
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return;
        struct stat status;
        if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
            void* mapped = mmap(nullptr, static_cast<std::size_t>(status.st_size), PROT_READ,
                                MAP_PRIVATE, fd, 0);
            if (mapped != MAP_FAILED) {
                data_ = static_cast<const unsigned char*>(mapped);
                size_ = static_cast<std::size_t>(status.st_size);
            }
        }
        close(fd);
    }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile() {
        if (data_) munmap(const_cast<unsigned char*>(data_), size_);
    }
    const unsigned char* data() const { return data_; }
    std::size_t size() const { return size_; }

private:
    const unsigned char* data_ = nullptr;
    std::size_t size_ = 0;
};

// Pixels of bytes R, G, B in memory.
bool HoldsRgbBytes(const SDL_Surface* surface) {
    const SDL_PixelFormat& format = *surface->format;
    const bool little = SDL_BYTEORDER == SDL_LIL_ENDIAN;
    return format.BytesPerPixel == 3 && !format.palette && !format.Amask &&
           format.Rmask == (little ? 0x0000FFu : 0xFF0000u) && format.Gmask == 0x00FF00u &&
           format.Bmask == (little ? 0xFF0000u : 0x0000FFu) && !SDL_MUSTLOCK(surface);
}

// True when the file at nativePath is a regular file holding a whole BMP
// header with sane dimensions and enough pixel data, which header then
// holds; otherwise false with the reason, such as "not a BMP file".
bool CheckBmpFile(const std::string& nativePath, BmpHeader& header, std::string& reason) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status status = fs::status(nativePath, error);
    if (status.type() == fs::file_type::not_found) {
        reason = "no such file";
        return false;
    }
    if (error) {
        reason = error.message();
        return false;
    }
    if (status.type() != fs::file_type::regular) {
        reason = "not a regular file";
        return false;
    }
    const std::uintmax_t fileSize = fs::file_size(nativePath, error);
    if (error) {
        reason = error.message();
        return false;
    }
    unsigned char bytes[FileHeaderSize + InfoHeaderSize] = {};
    std::size_t got = 0;
    return ReadHeaderBytes(nativePath, bytes, sizeof bytes, got, reason) &&
           ParseHeader(bytes, got, fileSize, header, reason) &&
           CheckImageShape(header, fileSize, reason);
}

// An uncompressed 32-bit BMP with its pixels right after the header: SDL
// takes those as they are, B, G, R and a byte unused, row for row.
bool IsPlain32BitBmp(const BmpHeader& header) {
    return header.bitsPerPixel == 32 && header.compression == Uncompressed &&
           header.headerSize == InfoHeaderSize &&
           header.pixelOffset == FileHeaderSize + header.headerSize;
}

// A surface of w x h pixels of 32 bits, B, G, R and a byte unused, on
// memory of its own made present in one call: SDL would zero its own page by
// page, a page fault each, most of those of a start. FreeImage unmaps it.
// Null with the reason when either cannot be had.
SDL_Surface* CreatePresentSurface(int w, int h, std::string& reason) {
    const std::size_t bytes = static_cast<std::size_t>(w) * 4 * static_cast<std::size_t>(h);
    void* pixels = mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (pixels == MAP_FAILED) {
        reason = std::strerror(errno);
        return nullptr;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceFrom(pixels, w, h, 32, w * 4, 0x00FF0000,
                                                    0x0000FF00, 0x000000FF, 0);
    if (!surface) {
        reason = SDL_GetError();
        munmap(pixels, bytes);
    }
    return surface;
}

// Such a BMP as SDL reads it, but with one read call straight into the
// surface's pixels: each row lands in its place (bottom-up files list the
// last row first). Null with the reason when the read fails or comes short.
SDL_Surface* ReadPlain32BitBmp(const std::string& nativePath, const BmpHeader& header,
                               std::string& reason) {
    const int rows = static_cast<int>(header.height < 0 ? -header.height : header.height);
    SDL_Surface* image = CreatePresentSurface(static_cast<int>(header.width), rows, reason);
    if (!image) return nullptr;
    const std::size_t rowBytes = static_cast<std::size_t>(header.width) * 4;
    std::vector<iovec> places(static_cast<std::size_t>(rows));
    for (int i = 0; i < rows; ++i) {
        const int y = header.height < 0 ? i : rows - 1 - i;
        places[i] = {static_cast<Uint8*>(image->pixels) + y * image->pitch, rowBytes};
    }
    const std::size_t wanted = rowBytes * static_cast<std::size_t>(rows);
    errno = 0;
    const int fd = open(nativePath.c_str(), O_RDONLY | O_CLOEXEC);
    std::size_t got = 0;
    // A read is cut at IOV_MAX rows; the rest follows in as few more. Read
    // from the file's position, not with preadv: Emscripten's preadv starts
    // every row at the same offset.
    const bool atPixels = fd >= 0 && lseek(fd, header.pixelOffset, SEEK_SET) >= 0;
    for (std::size_t first = 0; atPixels && first < places.size();) {
        const std::size_t count = std::min<std::size_t>(places.size() - first, IOV_MAX);
        const ssize_t n = readv(fd, &places[first], static_cast<int>(count));
        if (n != static_cast<ssize_t>(rowBytes * count)) break;
        got += static_cast<std::size_t>(n);
        first += count;
    }
    if (fd >= 0) close(fd);
    if (got == wanted) return image;
    reason = errno ? std::strerror(errno) : "file is too short for its pixel data";
    FreeImage(image);
    return nullptr;
}

// The BMP at nativePath as SDL reads it, once checked; null when refused.
Refused LoadCheckedBmp(const std::string& nativePath, SDL_Surface*& loaded) {
    std::string reason;
    BmpHeader header;
    loaded = nullptr;
    if (CheckBmpFile(nativePath, header, reason)) {
        loaded = IsPlain32BitBmp(header) ? ReadPlain32BitBmp(nativePath, header, reason)
                                         : LoadBmpFile(nativePath, reason);
    }
    if (!loaded) return Refusal(reason, "", nativePath);
    return std::nullopt;
}
}  // namespace

Refused ReadBmpSize(const std::string& nativePath, int& width, int& height) {
    SDL_Surface* loaded = nullptr;
    if (Refused refused = LoadCheckedBmp(nativePath, loaded)) return refused;
    width = loaded->w;
    height = loaded->h;
    FreeImage(loaded);
    return std::nullopt;
}

Refused LoadConvertedBmp(const std::string& nativePath, SDL_PixelFormat* format,
                         SDL_Surface*& image) {
    SDL_Surface* loaded = nullptr;
    if (Refused refused = LoadCheckedBmp(nativePath, loaded)) {
        image = nullptr;
        return refused;
    }
    if (SameFormat(*loaded->format, *format)) {
        image = loaded;
        return std::nullopt;
    }
    image = SDL_ConvertSurface(loaded, format, 0);
    FreeImage(loaded);
    if (!image) return Refusal(SDL_GetError(), "", nativePath);
    return std::nullopt;
}

Refused LoadConvertedBmp(const std::string& nativePath, SDL_Surface*& image) {
    assert(videoManager && videoManager->screen && "the screen must exist before images load");
    return LoadConvertedBmp(nativePath, videoManager->screen->format, image);
}

Refused LoadImageAs(const char* path, bool magentaKey, SDL_PixelFormat* format,
                    SDL_Surface*& image) {
    if (Refused refused = LoadConvertedBmp(NativePath(path), format, image)) return refused;
    if (magentaKey) {
        SDL_SetColorKey(image, SDL_SRCCOLORKEY, SDL_MapRGB(image->format, 255, 0, 255));
    }
    return std::nullopt;
}

SDL_Surface* LoadImage(const char* path, bool magentaKey) {
    assert(videoManager && videoManager->screen && "the screen must exist before images load");
    SDL_Surface* image = nullptr;
    if (Refused refused = LoadImageAs(path, magentaKey, videoManager->screen->format, image)) {
        throw StartupFailure(CouldNotLoad(*refused));
    }
    return image;
}

void FreeImage(SDL_Surface* image) {
    if (!image) return;
    // SDL marks the pixels it was given, which only CreatePresentSurface gives.
    void* own = (image->flags & SDL_PREALLOC) ? image->pixels : nullptr;
    const std::size_t bytes = static_cast<std::size_t>(image->pitch) * image->h;
    SDL_FreeSurface(image);
    if (own) munmap(own, bytes);
}

std::string CouldNotLoad(const Refusal& refusal) {
    return "Could not load " + refusal.file + ": " + refusal.reason;
}

bool CopyBmpRects(const std::string& nativePath, const std::vector<SDL_Rect>& rects,
                  SDL_Surface* target) {
    if (!HoldsRgbBytes(target)) return false;
    const MappedFile file(nativePath);
    BmpHeader header;
    std::string reason;
    const std::size_t got = std::min(file.size(), FileHeaderSize + InfoHeaderSize);
    if (!file.data() || !ParseHeader(file.data(), got, file.size(), header, reason) ||
        !CheckImageShape(header, file.size(), reason) || header.compression != Uncompressed ||
        (header.bitsPerPixel != 24 && header.bitsPerPixel != 32)) {
        return false;
    }
    // SDL 1.2 reads a 32-bit image's channel masks from whatever lies between
    // the header and the pixels, so only one with nothing there is plain B, G, R.
    if (header.bitsPerPixel == 32 && header.pixelOffset != FileHeaderSize + header.headerSize) {
        return false;
    }
    const std::int64_t rows = header.height < 0 ? -header.height : header.height;
    if (header.width < target->w || rows < target->h) return false;
    const std::int64_t rowBytes = (header.width * header.bitsPerPixel + 31) / 32 * 4;
    const int fromBytes = static_cast<int>(header.bitsPerPixel / 8);
    for (const SDL_Rect& rect : rects) {
        const int left = std::max<int>(rect.x, 0),
                  right = std::min<int>(rect.x + rect.w, target->w);
        const int top = std::max<int>(rect.y, 0),
                  bottom = std::min<int>(rect.y + rect.h, target->h);
        for (int y = top; y < bottom; ++y) {
            // Rows are stored bottom-up unless the height is negative.
            const std::int64_t row = header.height < 0 ? y : rows - 1 - y;
            const unsigned char* from =
                file.data() + header.pixelOffset + row * rowBytes + std::int64_t{fromBytes} * left;
            Uint8* to = static_cast<Uint8*>(target->pixels) + y * target->pitch + 3 * left;
            // Bytes B, G, R, and a fourth for 32 bits that the target has no room for.
            for (int x = left; x < right; ++x, from += fromBytes, to += 3) {
                to[0] = from[2];
                to[1] = from[1];
                to[2] = from[0];
            }
        }
    }
    return true;
}
