#include "torq-map/ImageFiles.h"

#include <SDL.h>
#include <png.h>
#include <sys/stat.h>

#include <cstring>

#include "platform/SaveFile.h"

namespace {
// A picture can always be drawn again from its map: it needs the rename's
// all or nothing, not the syncs that make a map outlive a crash.
const SaveOptions PictureSave = {"picture", /*synced=*/false};

// A picture file is written as maps are: to a temporary beside it, renamed
// over it, so that a failure leaves an earlier picture whole. An in-place
// write that failed part-way says instead where the whole picture is.
bool WriteImageFile(const std::string& path, const std::string& bytes, std::string& reason) {
    struct stat info;
    const bool existed = stat(path.c_str(), &info) == 0;
    if (SaveFileAtomically(path, bytes, reason, PictureSave)) return true;
    if (existed && reason.find("; the complete picture is in ") == std::string::npos) {
        reason += "; the earlier picture is left as it was";
    }
    return false;
}

// A 24-bit BMP: the headers (SDL writes 54 bytes; the slack covers any
// longer form) and the rows, each padded to 4 bytes.
bool EncodeBmp(const RgbPicture& picture, std::string& bytes, std::string& reason) {
    const std::size_t row = (std::size_t{3} * picture.width + 3) / 4 * 4;
    const std::size_t capacity = 1024 + row * picture.height;
    bytes.assign(capacity, '\0');
    // Bytes in memory are R, G, B whatever the machine's byte order.
    const bool little = SDL_BYTEORDER == SDL_LIL_ENDIAN;
    SDL_Surface* surface = SDL_CreateRGBSurfaceFrom(
        const_cast<std::uint8_t*>(picture.pixels), picture.width, picture.height, 24,
        picture.stride, little ? 0x0000FF : 0xFF0000, 0x00FF00, little ? 0xFF0000 : 0x0000FF, 0);
    SDL_RWops* out = surface ? SDL_RWFromMem(bytes.data(), static_cast<int>(capacity)) : nullptr;
    bool saved = out && SDL_SaveBMP_RW(surface, out, 0) == 0;
    if (!saved) reason = SDL_GetError();
    const int size = out ? SDL_RWtell(out) : 0;
    // A full buffer may have cut the file short: memory writes do not fail.
    if (saved && (size <= 0 || static_cast<std::size_t>(size) >= capacity)) {
        reason = "the BMP file did not fit its buffer";
        saved = false;
    }
    if (saved) bytes.resize(static_cast<std::size_t>(size));
    if (out) SDL_FreeRW(out);
    if (surface) SDL_FreeSurface(surface);
    return saved;
}
}  // namespace

bool EncodePng(const RgbPicture& picture, std::string& bytes, std::string& reason) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    image.format = PNG_FORMAT_RGB;
    // Faster compression; the pixels are the same, and the file is no larger here.
    image.flags = PNG_IMAGE_FLAG_FAST;
    bytes.resize(PNG_IMAGE_PNG_SIZE_MAX(image));
    png_alloc_size_t size = bytes.size();
    const bool encoded = png_image_write_to_memory(&image, bytes.data(), &size, 0, picture.pixels,
                                                   picture.stride, nullptr);
    if (encoded)
        bytes.resize(size);
    else
        reason = image.message;
    png_image_free(&image);
    return encoded;
}

bool WritePngBytes(const std::string& path, const std::string& bytes, std::string& reason) {
    return WriteImageFile(path, bytes, reason);
}

bool WritePng(const std::string& path, const RgbPicture& picture, std::string& reason) {
    std::string bytes;
    return EncodePng(picture, bytes, reason) && WritePngBytes(path, bytes, reason);
}

bool WriteBmp(const std::string& path, const RgbPicture& picture, std::string& reason) {
    std::string bytes;
    return EncodeBmp(picture, bytes, reason) && WriteImageFile(path, bytes, reason);
}

std::string ImagePath(const std::string& dir, const char* name) {
    if (dir.empty()) return name;
    return dir.back() == '/' || dir.back() == '\\' ? dir + name : dir + "/" + name;
}
