#include "torq-map/ImageFiles.h"

#include <SDL.h>
#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>

namespace {
// Opens path, lets write fill it, and closes it; once the file was opened, a
// failure removes what was written of it.
bool WriteImageFile(const std::string& path, std::string& reason,
                    const std::function<bool(std::FILE*, std::string&)>& write) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        reason = std::strerror(errno);
        return false;
    }
    errno = 0;
    bool ok = write(file, reason);
    if (ok && (std::fflush(file) != 0 || std::ferror(file))) {
        reason = std::strerror(errno ? errno : EIO);
        ok = false;
    }
    if (std::fclose(file) != 0 && ok) {
        reason = std::strerror(errno);
        ok = false;
    }
    if (!ok) std::remove(path.c_str());
    return ok;
}

bool BmpToFile(std::FILE* file, const RgbPicture& picture, std::string& reason) {
    // Bytes in memory are R, G, B whatever the machine's byte order.
    const bool little = SDL_BYTEORDER == SDL_LIL_ENDIAN;
    SDL_Surface* surface = SDL_CreateRGBSurfaceFrom(
        const_cast<std::uint8_t*>(picture.pixels), picture.width, picture.height, 24,
        picture.stride, little ? 0x0000FF : 0xFF0000, 0x00FF00, little ? 0xFF0000 : 0x0000FF, 0);
    SDL_RWops* out = surface ? SDL_RWFromFP(file, 0) : nullptr;
    const bool saved = out && SDL_SaveBMP_RW(surface, out, 0) == 0;
    if (!saved) reason = SDL_GetError();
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
    return WriteImageFile(path, reason, [&](std::FILE* file, std::string& why) {
        const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        if (!written) why = std::strerror(errno ? errno : EIO);
        return written;
    });
}

bool WritePng(const std::string& path, const RgbPicture& picture, std::string& reason) {
    std::string bytes;
    return EncodePng(picture, bytes, reason) && WritePngBytes(path, bytes, reason);
}

bool WriteBmp(const std::string& path, const RgbPicture& picture, std::string& reason) {
    return WriteImageFile(path, reason, [&](std::FILE* file, std::string& why) {
        return BmpToFile(file, picture, why);
    });
}

std::string ImagePath(const std::string& dir, const char* name) {
    if (dir.empty()) return name;
    return dir.back() == '/' || dir.back() == '\\' ? dir + name : dir + "/" + name;
}
