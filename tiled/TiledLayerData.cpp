/*
 * Takes one layer's stored data through whichever decoding its encoding and compression call for,
 * and hands back plain 32-bit ids. DecodeLayerData picks the path: an id array is checked for
 * length and copied, CSV is parsed straight into ids, and base64 text becomes bytes, is inflated
 * if need be, and is then joined into ids four bytes at a time. Each step returns false with a
 * reason at its first problem, and ids may then hold a partial result. The inflaters get an output
 * buffer one byte larger than the layer needs, which is how too much data is told from the right
 * amount.
 */
#include "tiled/TiledLayerData.h"

#include <zlib.h>
#include <zstd.h>
#include <zstd_errors.h>

#include <charconv>
#include <cstring>

#include "platform/Text.h"

namespace {
// Enough for a frame of the layer's few kilobytes; a frame that asks for a
// larger window is refused rather than given the memory.
const int MaxZstdWindowLog = 20;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Column first, then row: index 205 in a layer 100 wide is "cell 5, 2".
std::string Cell(std::size_t index, int width) {
    return "cell " + std::to_string(index % width) + ", " + std::to_string(index / width);
}

std::string Trimmed(const std::string& text, std::size_t from, std::size_t to) {
    while (from < to && IsSpace(text[from])) ++from;
    while (to > from && IsSpace(text[to - 1])) --to;
    return text.substr(from, to - from);
}

// Ids separated by commas, with any white space around them; a comma after
// the last id is allowed.
bool ParseCsv(const std::string& text, std::size_t count, int width,
              std::vector<std::uint32_t>& ids, std::string& reason) {
    // The <= lets a comma at the very end be followed by one last, empty token, which the break
    // below accepts. After a last token without a comma, at becomes size + 1 and the loop ends.
    for (std::size_t at = 0; at <= text.size();) {
        std::size_t end = text.find(',', at);
        if (end == std::string::npos) end = text.size();
        const std::string token = Trimmed(text, at, end);
        if (end == text.size() && token.empty()) break;
        // Tested before parsing, so ids never grows past count. It also means Cell is not reached
        // for a layer of no cells, where the width could be zero and the division would fail.
        if (ids.size() == count) {
            reason = "more than the " + std::to_string(count) + " tile ids the layer holds";
            return false;
        }
        std::uint32_t id = 0;
        const char* last = token.data() + token.size();
        // from_chars takes no sign for an unsigned type and reports overflow, so "-1" and
        // "4294967296" are refused. It stops at the first character it cannot use, so "12x" is
        // caught by comparing ptr with last. The empty token in "1,,2" is refused as cell 1.
        const auto parsed = std::from_chars(token.data(), last, id);
        if (token.empty() || parsed.ec != std::errc() || parsed.ptr != last) {
            reason = Cell(ids.size(), width) + ": " + Quoted(token) + " is not a tile id";
            return false;
        }
        ids.push_back(id);
        at = end + 1;
    }
    if (ids.size() == count) return true;
    reason = std::to_string(ids.size()) + " tile ids, expected " + std::to_string(count);
    return false;
}

int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool DecodeBase64(const std::string& text, std::string& bytes, std::string& reason) {
    std::uint32_t bits = 0;
    int held = 0;
    std::size_t padding = 0;
    std::size_t symbols = 0;
    for (char c : text) {
        if (IsSpace(c)) continue;
        ++symbols;
        if (c == '=') {
            ++padding;
            continue;
        }
        const int value = Base64Value(c);
        // Once an equals sign has been seen, only more of them or white space may follow.
        if (value < 0 || padding > 0) {
            reason = "the base64 data holds " + Quoted(std::string(1, c)) +
                     (value < 0 ? "" : " after its padding");
            return false;
        }
        // Six bits enter per symbol and eight leave when there are enough. "TW" gives 19 << 6 | 22
        // = 1238 with 12 bits held; 1238 >> 4 is 77, the letter M, and 4 bits wait for the next
        // symbol. Bits already used drift upward, and the mask cuts them off.
        bits = bits << 6 | static_cast<std::uint32_t>(value);
        held += 6;
        if (held >= 8) {
            held -= 8;
            bytes += static_cast<char>(bits >> held & 0xFF);
        }
    }
    // Padding counts as symbols here: "TWE=" has four and passes, "TWE" has three and is refused.
    if (symbols % 4 != 0 || padding > 2) {
        reason = "the base64 data is cut short";
        return false;
    }
    return true;
}

// The excess cannot be given as a number, since the output stops one byte past what was expected.
std::string NeedsMessage(std::size_t produced, std::size_t expected) {
    return produced > expected ? "the data inflates to more than the " + std::to_string(expected) +
                                     " bytes the layer needs"
                               : "the data inflates to " + std::to_string(produced) +
                                     " bytes, the layer needs " + std::to_string(expected);
}

// zlib and gzip: one call inflates as far as the input or the output reaches.
bool InflateZlib(const std::string& packed, bool gzip, std::size_t expected, std::string& out,
                 std::string& reason) {
    z_stream stream;
    // inflateInit2 reads the allocator fields and next_in; zeros select zlib's own allocator and
    // say that no input is there yet.
    std::memset(&stream, 0, sizeof stream);
    // Adding 16 to the window bits makes zlib expect a gzip header and trailer; without it, only
    // the zlib wrapper is accepted.
    if (inflateInit2(&stream, gzip ? 16 + MAX_WBITS : MAX_WBITS) != Z_OK) {
        reason = "zlib cannot start";
        return false;
    }
    out.assign(expected + 1, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    stream.avail_in = static_cast<uInt>(packed.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = inflate(&stream, Z_FINISH);
    const std::size_t produced = out.size() - stream.avail_out;
    const std::string message = stream.msg ? stream.msg : "";
    inflateEnd(&stream);
    out.resize(produced);
    // The right number of bytes is not enough: without the stream's end, its trailer and checksum
    // have not been verified.
    if (result == Z_STREAM_END && produced == expected) return true;
    // A full buffer also ends in Z_BUF_ERROR, so excess output must be ruled out before that code
    // is read as data cut short.
    if (result == Z_STREAM_END || produced > expected) {
        reason = NeedsMessage(produced, expected);
    } else if (result == Z_BUF_ERROR || result == Z_OK) {
        reason = std::string("the ") + (gzip ? "gzip" : "zlib") + " data is cut short";
    } else {
        reason = std::string("the ") + (gzip ? "gzip" : "zlib") + " data is damaged" +
                 (message.empty() ? "" : ": " + message);
    }
    return false;
}

bool InflateZstd(const std::string& packed, std::size_t expected, std::string& out,
                 std::string& reason) {
    ZSTD_DCtx* context = ZSTD_createDCtx();
    if (!context) {
        reason = "zstd cannot start";
        return false;
    }
    ZSTD_DCtx_setParameter(context, ZSTD_d_windowLogMax, MaxZstdWindowLog);
    out.assign(expected + 1, '\0');
    ZSTD_inBuffer in = {packed.data(), packed.size(), 0};
    ZSTD_outBuffer output = {out.data(), out.size(), 0};
    // Any value but zero would do, since zero means a finished frame and would keep the loop from
    // starting.
    std::size_t result = 1;
    // Ends at the frame's end, on an error, with the output full, or when the
    // input is used up and nothing more comes out.
    while (result != 0 && output.pos < output.size) {
        // Used-up input alone is no reason to stop, as the decoder may still have output to flush.
        // A call that adds nothing after that is the sign of a cut frame, and without this test
        // the loop would not end.
        const std::size_t before = output.pos;
        result = ZSTD_decompressStream(context, &output, &in);
        if (ZSTD_isError(result)) break;
        if (in.pos == in.size && output.pos == before) break;
    }
    ZSTD_freeDCtx(context);
    out.resize(output.pos);
    // This error also satisfies ZSTD_isError, so it has to be tested first to get its own message.
    // The limit shown is (1 << 20) >> 20, which is 1 MiB.
    if (ZSTD_getErrorCode(result) == ZSTD_error_frameParameter_windowTooLarge) {
        reason = "the zstd data asks for a window of more than " +
                 std::to_string((1 << MaxZstdWindowLog) >> 20) + " MiB";
    } else if (ZSTD_isError(result)) {
        reason = std::string("the zstd data is damaged: ") + ZSTD_getErrorName(result);
    } else if (result == 0 && output.pos == expected) {
        return true;
    } else if (result == 0 || output.pos > expected) {
        reason = NeedsMessage(output.pos, expected);
    } else {
        reason = "the zstd data is cut short";
    }
    return false;
}

bool UnpackBytes(const std::string& bytes, std::size_t count, std::vector<std::uint32_t>& ids,
                 std::string& reason) {
    // Inflated data already has this length; the test matters for base64 without compression,
    // where nothing has checked it. A layer of 2 x 2 needs 16 bytes.
    if (bytes.size() != 4 * count) {
        reason = "the data holds " + std::to_string(bytes.size()) + " bytes, the layer needs " +
                 std::to_string(4 * count);
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        // Read as unsigned char, because a plain char may be signed and a byte of 0x80 or more
        // would spread ones over the higher bits. Bytes 01 00 00 80 give 0x80000001 whatever the
        // machine's own byte order.
        const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + 4 * i);
        ids.push_back(std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16 |
                      std::uint32_t{b[3]} << 24);
    }
    return true;
}

bool DecodeBase64Layer(const TiledLayerData& data, std::size_t count,
                       std::vector<std::uint32_t>& ids, std::string& reason) {
    std::string bytes;
    if (!DecodeBase64(data.text, bytes, reason)) return false;
    const std::size_t expected = 4 * count;
    std::string inflated;
    if (data.compression == "zlib" || data.compression == "gzip") {
        if (!InflateZlib(bytes, data.compression == "gzip", expected, inflated, reason)) {
            return false;
        }
    } else if (data.compression == "zstd") {
        if (!InflateZstd(bytes, expected, inflated, reason)) return false;
    } else if (data.compression.empty()) {
        // Without compression the decoded bytes are the ids already; swapping avoids a copy, and
        // bytes is not used again.
        inflated.swap(bytes);
    } else {
        reason = "unknown compression " + Quoted(data.compression);
        return false;
    }
    return UnpackBytes(inflated, count, ids, reason);
}
}  // namespace

bool DecodeLayerData(const TiledLayerData& data, int width, int height,
                     std::vector<std::uint32_t>& ids, std::string& reason) {
    // The size_t factor keeps the product from overflowing an int. Neither side may be negative,
    // since it would convert to a huge count.
    const std::size_t count = std::size_t{1} * width * height;
    // The decoders append, and ParseCsv takes the size of ids as the current cell, so it has to
    // start empty.
    ids.clear();
    if (data.isArray) {
        if (data.ids.size() == count) {
            ids = data.ids;
            return true;
        }
        reason = std::to_string(data.ids.size()) + " tile ids, expected " + std::to_string(count);
        return false;
    }
    if (data.encoding == "csv") {
        if (!data.compression.empty()) {
            reason = "CSV data cannot be compressed";
            return false;
        }
        return ParseCsv(data.text, count, width, ids, reason);
    }
    if (data.encoding == "base64") return DecodeBase64Layer(data, count, ids, reason);
    // No encoding at all, which the JSON reader refuses earlier, so this message speaks of XML.
    if (data.encoding.empty()) {
        reason =
            "tiles written as XML elements are not read; choose CSV or Base64 as the "
            "tile layer format in Tiled's map properties";
    } else {
        reason = "unknown encoding " + Quoted(data.encoding);
    }
    return false;
}
