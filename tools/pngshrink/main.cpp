// lettrail-pngshrink: makes a screenshot small enough to keep many of them in the repository:
// scales it down to a width (area-averaged, so text stays smooth) and stores it as an indexed
// PNG of at most 256 colours, the colours its pixels use most. The game's screens are flat
// colours, gradients and anti-aliased edges, which such a palette keeps with no visible loss.
//
//   lettrail-pngshrink IN.png OUT.png [--width PIXELS] [--colors N]
//
// Without --width the size stays; --colors defaults to 256 (2..256). Exit status 2 on a bad
// argument or a file that cannot be read or written, with one message.

#include <stb_image.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "platform/CommandLine.h"

namespace {

// Rows run top to bottom with no padding between them, so pixel (x, y) starts at byte (y * width +
// x) * 3.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // 3 bytes a pixel
};

// Averages, for each output pixel, the block of source pixels it covers. The input has 4 bytes a
// pixel and the fourth is skipped. The width is clamped to 1..w, so an image is never enlarged.
Image scaled(const std::uint8_t* rgba, int w, int h, int outW) {
    Image out;
    out.width = std::clamp(outW, 1, w);
    // Keeps the proportions: 1600x900 at width 800 gives 450 rows. The floor of 1 matters for flat
    // images: 3 rows of 1000 pixels at width 100 would round down to 0.
    out.height = std::max(1, static_cast<int>(static_cast<long>(h) * out.width / w));
    out.rgb.resize(static_cast<std::size_t>(out.width) * out.height * 3);
    for (int y = 0; y < out.height; ++y) {
        // Each block ends where the next begins, so every source row counts once. Columns work
        // alike: 5 made into 2 gives blocks 0..1 and 2..4.
        const int y0 = y * h / out.height, y1 = std::max(y0 + 1, (y + 1) * h / out.height);
        for (int x = 0; x < out.width; ++x) {
            const int x0 = x * w / out.width, x1 = std::max(x0 + 1, (x + 1) * w / out.width);
            long sum[3] = {0, 0, 0};
            for (int sy = y0; sy < y1; ++sy) {
                for (int sx = x0; sx < x1; ++sx) {
                    const std::uint8_t* p = rgba + (static_cast<std::size_t>(sy) * w + sx) * 4;
                    for (int c = 0; c < 3; ++c)
                        sum[c] += p[c];
                }
            }
            const long n = static_cast<long>(y1 - y0) * (x1 - x0);
            for (int c = 0; c < 3; ++c) {
                // Adding n / 2 rounds to the nearest value: a sum of 10 over 4 pixels gives 3, not
                // 2.
                out.rgb[(static_cast<std::size_t>(y) * out.width + x) * 3 + c] =
                    static_cast<std::uint8_t>((sum[c] + n / 2) / n);
            }
        }
    }
    return out;
}

// Colours are counted in 6 bits a channel (coarser cells band a gradient visibly); the palette
// takes the most used of these cells, each as the mean of the pixels in it.
constexpr int kCells = 64 * 64 * 64;
// Packs the top 6 bits of each channel into an index below kCells: (255, 128, 7) becomes 63, 32, 1
// and so 63 * 4096 + 32 * 64 + 1 = 260097.
int cellOf(const std::uint8_t* p) {
    return (p[0] >> 2) << 12 | (p[1] >> 2) << 6 | (p[2] >> 2);
}

// Each byte of pixels is an index into palette, which therefore holds at most 256 entries.
struct Indexed {
    std::vector<std::array<std::uint8_t, 3>> palette;
    std::vector<std::uint8_t> pixels;
};

// Two passes: the first counts the cells and picks the palette, the second maps each pixel to an
// entry. colors must be 2..256, which main() checks beforehand.
Indexed quantized(const Image& image, int colors) {
    std::vector<long> count(kCells, 0);
    std::vector<std::array<long, 3>> sum(kCells, {0, 0, 0});
    const std::size_t n = static_cast<std::size_t>(image.width) * image.height;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t* p = &image.rgb[i * 3];
        const int c = cellOf(p);
        ++count[c];
        for (int k = 0; k < 3; ++k)
            sum[c][k] += p[k];
    }
    std::vector<int> used;
    for (int c = 0; c < kCells; ++c) {
        if (count[c] > 0) used.push_back(c);
    }
    std::sort(used.begin(), used.end(), [&](int a, int b) { return count[a] > count[b]; });
    // An image with fewer used cells than colors gets a shorter palette.
    if (used.size() > static_cast<std::size_t>(colors)) used.resize(colors);
    Indexed out;
    for (int c : used) {
        // Only cells with a count above 0 are in used, so the division is never by zero.
        out.palette.push_back({static_cast<std::uint8_t>(sum[c][0] / count[c]),
                               static_cast<std::uint8_t>(sum[c][1] / count[c]),
                               static_cast<std::uint8_t>(sum[c][2] / count[c])});
    }
    // Caches the palette index by cell, -1 meaning not searched yet, so the palette is scanned
    // once for a cell and not once for a pixel.
    std::vector<int> nearest(kCells, -1);
    out.pixels.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t* p = &image.rgb[i * 3];
        // A reference, so the search below fills the cache. The first pixel met in a cell decides
        // the entry for all pixels of that cell.
        int& best = nearest[cellOf(p)];
        if (best < 0) {
            long bestDistance = -1;
            for (std::size_t k = 0; k < out.palette.size(); ++k) {
                long d = 0;
                for (int c = 0; c < 3; ++c) {
                    const long e = static_cast<long>(p[c]) - out.palette[k][c];
                    d += e * e;
                }
                // Squared distance is enough to compare. On a tie the earlier entry, from a cell
                // used at least as much, stays.
                if (bestDistance < 0 || d < bestDistance) {
                    bestDistance = d;
                    best = static_cast<int>(k);
                }
            }
        }
        out.pixels[i] = static_cast<std::uint8_t>(best);
    }
    return out;
}

// Appends the high byte first, as PNG stores its integers: 800 becomes 00 00 03 20.
void put32(std::string& s, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        s.push_back(static_cast<char>(v >> shift & 0xFF));
}

// The length counts the data alone, while the checksum covers the type and the data. type must
// have four characters.
void chunk(std::string& png, const char* type, const std::string& data) {
    put32(png, static_cast<std::uint32_t>(data.size()));
    const std::string body = std::string(type, 4) + data;
    png += body;
    put32(png, static_cast<std::uint32_t>(
                   crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size())));
}

bool writePng(const std::string& path, int width, int height, const Indexed& image) {
    std::string ihdr;
    put32(ihdr, static_cast<std::uint32_t>(width));
    put32(ihdr, static_cast<std::uint32_t>(height));
    // The braces make a string of exactly five bytes; a plain literal would end at its first zero.
    ihdr +=
        std::string{8, 3, 0, 0, 0};  // 8 bits an index, palette, deflate, no filter, no interlace
    std::string plte;
    for (const auto& c : image.palette)
        plte.append(reinterpret_cast<const char*>(c.data()), 3);
    std::string raw;
    for (int y = 0; y < height; ++y) {
        // Every row starts with its filter type, 0 for unfiltered, so raw holds height * (width +
        // 1) bytes.
        raw.push_back(0);
        raw.append(
            reinterpret_cast<const char*>(&image.pixels[static_cast<std::size_t>(y) * width]),
            static_cast<std::size_t>(width));
    }
    // size goes in as the room available and comes back as the bytes used, hence the resize after
    // compression.
    uLongf size = compressBound(raw.size());
    std::string idat(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(idat.data()), &size,
                  reinterpret_cast<const Bytef*>(raw.data()), raw.size(), 9) != Z_OK) {
        return false;
    }
    idat.resize(size);
    std::string png = "\x89PNG\r\n\x1a\n";
    // The order is fixed by the format: header first, palette before the pixel data, end marker
    // last.
    chunk(png, "IHDR", ihdr);
    chunk(png, "PLTE", plte);
    chunk(png, "IDAT", idat);
    chunk(png, "IEND", "");
    // Binary mode keeps newline bytes in the compressed data from being translated on some
    // platforms.
    std::ofstream out(path, std::ios::binary);
    out.write(png.data(), static_cast<std::streamsize>(png.size()));
    return static_cast<bool>(out);
}

// Returns the exit status, so main() can report and leave in one statement.
int fail(const std::string& message) {
    std::cerr << "lettrail-pngshrink: " << message << "\n";
    return 2;
}

}  // namespace

// The defaults and the range of --colors are repeated from main(), so change both together.
constexpr const char* kUsage =
    "Usage: lettrail-pngshrink IN.png OUT.png [--width PIXELS] [--colors N]\n"
    "\n"
    "Makes a screenshot small enough to keep many in a repository: scales it down to a width\n"
    "(area-averaged, so text stays smooth) and stores it as an indexed PNG of the colours its\n"
    "pixels use most.\n"
    "\n"
    "  --width PIXELS  the width of OUT.png (default: the width of IN.png)\n"
    "  --colors N      colours of the palette, 2 to 256 (default 256)\n"
    "  --help          show this text\n"
    "  --version       show the name and version\n"
    "\n"
    "Exit status: 0 written, 2 a bad argument or a file that cannot be read or written.\n";

int main(int argc, char** argv) {
    std::vector<std::string> files;
    // Width 0 stands for "not given"; the option itself cannot set it, as it refuses values below
    // 1.
    int width = 0, colors = 256;
    // Builds an option handler that stores the number in target and returns an empty string, or
    // returns a message and leaves target alone. It keeps a reference, so target must outlive the
    // handler.
    auto positive = [](int& target, const char* name) {
        return [&target, name](const std::string& value) {
            char* end = nullptr;
            const long v = std::strtol(value.c_str(), &end, 10);
            // Refuses trailing text such as "12px", an empty value (read as 0) and anything above
            // 1048576.
            if (*end != '\0' || v < 1 || v > 1 << 20)
                return std::string(name) + " takes a positive number";
            target = static_cast<int>(v);
            return std::string();
        };
    };
    lettrail::CommandLine line("lettrail-pngshrink", kUsage);
    line.option("--width", positive(width, "--width"))
        .option("--colors", positive(colors, "--colors"))
        .operands([&files](const std::string& file) {
            files.push_back(file);
            return std::string();
        });
    if (auto status = line.handle({argv + 1, argv + argc}, std::cout, std::cerr)) return *status;
    if (files.size() != 2) return fail("needs IN.png and OUT.png (see --help)");
    // The handler lets larger numbers through; the limit here is what a one-byte index can
    // address.
    if (colors < 2 || colors > 256) return fail("--colors is 2..256");
    int w = 0, h = 0, channels = 0;
    // The 4 asks for four bytes a pixel whatever the file holds, the step scaled() relies on.
    std::uint8_t* rgba = stbi_load(files[0].c_str(), &w, &h, &channels, 4);
    if (!rgba) return fail("cannot read " + files[0]);
    const Image small = scaled(rgba, w, h, width > 0 ? width : w);
    // scaled() has copied what it needs, so the decoded pixels can go before the slower work.
    stbi_image_free(rgba);
    if (!writePng(files[1], small.width, small.height, quantized(small, colors))) {
        return fail("cannot write " + files[1]);
    }
    return 0;
}
