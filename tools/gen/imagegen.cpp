// Turns the image manifest and its PNG sources into the compiled-in image arrays.
//
//   velmora-imagegen MANIFEST SOURCE_DIR OUTPUT_DIR
//
// Writes OUTPUT_DIR/image_ids.h, OUTPUT_DIR/images.h and OUTPUT_DIR/images.cpp. Any fault in the
// manifest or in a picture stops the build with a message naming the file, line or pixel: a
// silently "fixed" image would show up much later as a wrong sprite.

#include <png.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tools/gen/gen_output.h"

namespace {

constexpr int maxDimension = 65535;
constexpr int pixelsPerLine = 16;
constexpr uint16_t opaqueAlpha = 0xFFFF;

struct Entry {
    std::string table;
    int id;
    std::string symbol;
    std::string source;
    int width;
    int height;
    uint16_t transparent;
    int line;
};

// The id-indexed tables the game looks images up in; other tables' images are named directly.
struct IndexedTable {
    const char* table;
    const char* array;
    const char* idType;
    const char* count;
};

constexpr IndexedTable indexedTables[] = {
    {"image", "imageSources", "ImageId", "IMAGE_COUNT"},
    {"boss", "bossImageSources", "BossImageId", "BOSS_IMAGE_COUNT"},
    {"bg", "bgImageSources", "BgImageId", "BG_IMAGE_COUNT"},
};

const IndexedTable* findIndexedTable(const std::string& table) {
    for (const IndexedTable& t : indexedTables)
        if (table == t.table) return &t;
    return nullptr;
}

const std::set<std::string> knownTables = {"image", "boss", "bg", "cursor", "kanji"};

bool isIdentifier(const std::string& s) {
    if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0]))) return false;
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

// Whole-field integer parse; base 0 accepts the 0x prefix of the transparent colour.
bool parseInt(const std::string& s, int base, long& out) {
    char* end = nullptr;
    out = std::strtol(s.c_str(), &end, base);
    return !s.empty() && *end == '\0';
}

Entry parseEntry(const std::string& text, const std::string& manifest, int line) {
    std::istringstream fields(text);
    Entry e;
    std::string id, width, height, transparent, extra;
    if (!(fields >> e.table >> id >> e.symbol >> e.source >> width >> height >> transparent) ||
        (fields >> extra))
        fail("%s:%d: expected 7 fields: table id symbol source width height transparent",
             manifest.c_str(), line);
    long value;
    if (!knownTables.count(e.table))
        fail("%s:%d: unknown table '%s'", manifest.c_str(), line, e.table.c_str());
    if (!parseInt(id, 10, value) || value < 0 || value > maxDimension)
        fail("%s:%d: bad id '%s'", manifest.c_str(), line, id.c_str());
    e.id = static_cast<int>(value);
    if (!isIdentifier(e.symbol))
        fail("%s:%d: bad symbol '%s'", manifest.c_str(), line, e.symbol.c_str());
    if (!parseInt(width, 10, value) || value < 1 || value > maxDimension)
        fail("%s:%d: bad width '%s'", manifest.c_str(), line, width.c_str());
    e.width = static_cast<int>(value);
    if (!parseInt(height, 10, value) || value < 1 || value > maxDimension)
        fail("%s:%d: bad height '%s'", manifest.c_str(), line, height.c_str());
    e.height = static_cast<int>(value);
    if (!parseInt(transparent, 0, value) || value < 0 || value > 0xFFFF)
        fail("%s:%d: bad transparent colour '%s'", manifest.c_str(), line, transparent.c_str());
    e.transparent = static_cast<uint16_t>(value);
    e.line = line;
    return e;
}

// An indexed image's id constant: its symbol in capitals, with an underscore before each capital
// that follows a lower-case letter or a digit (image_titleScreen -> IMAGE_TITLE_SCREEN).
std::string idName(const std::string& symbol) {
    std::string name;
    for (size_t i = 0; i < symbol.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(symbol[i]);
        const unsigned char before = i ? static_cast<unsigned char>(symbol[i - 1]) : '_';
        if (std::isupper(c) && (std::islower(before) || std::isdigit(before))) name += '_';
        name += static_cast<char>(std::toupper(c));
    }
    return name;
}

// Id constants and counts share one namespace, so two symbols may not give the same name.
void checkIdNames(const std::vector<Entry>& entries, const std::string& manifest) {
    std::set<std::string> names;
    for (const IndexedTable& t : indexedTables) names.insert(t.count);
    for (const Entry& e : entries)
        if (findIndexedTable(e.table) && !names.insert(idName(e.symbol)).second)
            fail("%s:%d: symbol %s gives the id name %s, which is already taken", manifest.c_str(),
                 e.line, e.symbol.c_str(), idName(e.symbol).c_str());
}

// Every table's ids must run 0, 1, 2, ... without gaps or repeats, so that id order is table order.
void checkIds(const std::vector<Entry>& entries, const std::string& manifest) {
    std::map<std::string, std::map<int, const Entry*>> byTable;
    std::set<std::string> symbols;
    for (const Entry& e : entries) {
        if (!symbols.insert(e.symbol).second)
            fail("%s:%d: symbol %s appears twice", manifest.c_str(), e.line, e.symbol.c_str());
        auto [it, fresh] = byTable[e.table].emplace(e.id, &e);
        if (!fresh)
            fail("%s:%d: %s id %d already used on line %d", manifest.c_str(), e.line,
                 e.table.c_str(), e.id, it->second->line);
    }
    for (const IndexedTable& t : indexedTables)
        if (!byTable.count(t.table)) fail("%s: no %s images", manifest.c_str(), t.table);
    for (const auto& [table, ids] : byTable)
        if (ids.rbegin()->first != static_cast<int>(ids.size()) - 1)
            fail("%s: %s ids have gaps: %zu images, highest id %d", manifest.c_str(), table.c_str(),
                 ids.size(), ids.rbegin()->first);
    checkIdNames(entries, manifest);
}

std::vector<Entry> readManifest(const std::string& manifest) {
    std::ifstream in(manifest);
    if (!in) fail("cannot open manifest %s", manifest.c_str());
    std::vector<Entry> entries;
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        std::string content = text.substr(0, text.find('#'));
        if (content.find_first_not_of(" \t\r") == std::string::npos) continue;
        entries.push_back(parseEntry(content, manifest, line));
    }
    if (entries.empty()) fail("%s: no images", manifest.c_str());
    checkIds(entries, manifest);
    return entries;
}

// A picture as 16-bit RGBA samples, whatever the file's own colour type and depth.
struct Rgba16 {
    int width = 0;
    int height = 0;
    std::vector<uint16_t> samples;
};

// libpng reports through these; an error ends the program, so no longjmp is needed.
[[noreturn]] void pngError(png_structp png, png_const_charp message) {
    fail("%s: %s", static_cast<const char*>(png_get_error_ptr(png)), message);
}

void pngWarning(png_structp png, png_const_charp message) {
    std::fprintf(stderr, "%s: warning: %s: %s\n", G_generatorName,
                 static_cast<const char*>(png_get_error_ptr(png)), message);
}

struct PngReader {
    png_structp png = nullptr;
    png_infop info = nullptr;
    FILE* file = nullptr;
    ~PngReader() {
        png_destroy_read_struct(&png, &info, nullptr);
        if (file) std::fclose(file);
    }
};

Rgba16 readPng(const std::string& path) {
    PngReader r;
    r.file = std::fopen(path.c_str(), "rb");
    if (!r.file) fail("%s: cannot open", path.c_str());
    png_byte signature[8];
    if (std::fread(signature, 1, sizeof signature, r.file) != sizeof signature ||
        png_sig_cmp(signature, 0, sizeof signature))
        fail("%s: not a PNG file", path.c_str());
    r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, const_cast<char*>(path.c_str()), pngError,
                                   pngWarning);
    r.info = r.png ? png_create_info_struct(r.png) : nullptr;
    if (!r.info) fail("%s: out of memory", path.c_str());
    png_init_io(r.png, r.file);
    png_set_sig_bytes(r.png, sizeof signature);
    png_read_info(r.png, r.info);
    // Palette, grey and 8-bit files all become 16-bit RGBA; no gamma handling, the values
    // in the file are the colours.
    png_set_expand_16(r.png);
    png_set_gray_to_rgb(r.png);
    png_set_add_alpha(r.png, opaqueAlpha, PNG_FILLER_AFTER);
    png_read_update_info(r.png, r.info);
    Rgba16 image;
    image.width = static_cast<int>(png_get_image_width(r.png, r.info));
    image.height = static_cast<int>(png_get_image_height(r.png, r.info));
    size_t rowBytes = png_get_rowbytes(r.png, r.info);
    std::vector<png_byte> bytes(rowBytes * image.height);
    std::vector<png_bytep> rows(image.height);
    for (int y = 0; y < image.height; ++y) rows[y] = bytes.data() + rowBytes * y;
    png_read_image(r.png, rows.data());
    png_read_end(r.png, nullptr);
    image.samples.resize(bytes.size() / 2);
    for (size_t i = 0; i < image.samples.size(); ++i)
        image.samples[i] = static_cast<uint16_t>(bytes[2 * i] << 8 | bytes[2 * i + 1]);
    return image;
}

uint16_t r5g6b5(int red, int green, int blue) {
    return static_cast<uint16_t>((red >> 3) << 11 | (green >> 2) << 5 | (blue >> 3));
}

bool isKeyColour(int red, int green, int blue) {
    return red == 255 && green == 0 && blue == 255;
}

// Header words then pixels, in the game's image layout.
std::vector<uint16_t> convert(const Entry& e, const std::string& path) {
    Rgba16 png = readPng(path);
    if (png.width != e.width || png.height != e.height)
        fail("%s: is %dx%d, but manifest line %d says %dx%d", path.c_str(), png.width, png.height,
             e.line, e.width, e.height);
    std::vector<uint16_t> words = {static_cast<uint16_t>(e.width), static_cast<uint16_t>(e.height),
                                   e.transparent};
    for (int y = 0; y < e.height; ++y)
        for (int x = 0; x < e.width; ++x) {
            const uint16_t* p = &png.samples[4 * (static_cast<size_t>(y) * e.width + x)];
            int red = p[0] >> 8, green = p[1] >> 8, blue = p[2] >> 8;
            if (p[3] != 0 && p[3] != opaqueAlpha)
                fail("%s: pixel (%d, %d) is partly transparent; use alpha 0 or full", path.c_str(),
                     x, y);
            if (p[3] == 0 || isKeyColour(red, green, blue)) {
                words.push_back(e.transparent);
                continue;
            }
            uint16_t colour = r5g6b5(red, green, blue);
            if (colour == e.transparent)
                fail(
                    "%s: pixel (%d, %d) colour (%d, %d, %d) would become the transparent "
                    "colour 0x%04X; mark transparency with magenta or alpha 0, or pick "
                    "another colour",
                    path.c_str(), x, y, red, green, blue, colour);
            words.push_back(colour);
        }
    return words;
}

std::map<int, const Entry*> tableById(const std::vector<Entry>& entries, const IndexedTable& t) {
    std::map<int, const Entry*> byId;
    for (const Entry& e : entries)
        if (e.table == t.table) byId[e.id] = &e;
    return byId;
}

// The ids alone, for code that picks images by id without needing their data.
void writeIds(const std::vector<Entry>& entries, std::ostream& out) {
    out << "// Generated by velmora-imagegen from assets/images/manifest.txt; do not edit.\n"
           "#pragma once\n\n"
           "// One id per image of an indexed table: its symbol in capitals, with an\n"
           "// underscore before each capital that follows a lower-case letter or digit\n"
           "// (image_titleScreen -> IMAGE_TITLE_SCREEN, bossImage_2_body -> BOSS_IMAGE_2_BODY,\n"
           "// image_bg2_4 -> IMAGE_BG2_4).\n";
    for (const IndexedTable& t : indexedTables) {
        const std::map<int, const Entry*> byId = tableById(entries, t);
        out << "\nenum " << t.idType << " {\n";
        for (const auto& [id, e] : byId) out << "    " << idName(e->symbol) << " = " << id << ",\n";
        out << "};\ninline constexpr int " << t.count << " = " << byId.size() << ";\n";
    }
}

void writeHeader(const std::vector<Entry>& entries, std::ostream& out) {
    out << "// Generated by velmora-imagegen from assets/images/manifest.txt; do not edit.\n"
           "#pragma once\n#include <cstdint>\n\n#include \"assets/image_ids.h\"\n\n"
           "// Each image: width, height, transparent colour, then RGB565 pixels row by row.\n";
    for (const Entry& e : entries) out << "extern const uint16_t " << e.symbol << "[];\n";
    out << "\n";
    for (const IndexedTable& t : indexedTables)
        out << "extern const uint16_t* const " << t.array << "[" << t.count << "];\n";
    out << "\n// Every image in manifest order, for the developer tools.\n"
           "struct ImageCatalogueEntry {\n    const char* table;\n    int id;\n"
           "    const char* symbol;\n    const uint16_t* image;\n};\n"
           "inline constexpr int imageCatalogueCount = "
        << entries.size()
        << ";\nextern const ImageCatalogueEntry imageCatalogue[imageCatalogueCount];\n";
}

void writeCatalogue(const std::vector<Entry>& entries, std::ostream& out) {
    out << "\nconst ImageCatalogueEntry imageCatalogue[imageCatalogueCount] = {\n";
    for (const Entry& e : entries)
        out << "    {\"" << e.table << "\", " << e.id << ", \"" << e.symbol << "\", " << e.symbol
            << "},\n";
    out << "};\n";
}

void writeImage(const Entry& e, const std::vector<uint16_t>& words, std::ostream& out) {
    char hex[8];
    out << "\nconst uint16_t " << e.symbol << "[] = {\n    " << words[0] << ", " << words[1];
    std::snprintf(hex, sizeof hex, "0x%04X", words[2]);
    out << ", " << hex << ",";
    for (size_t i = 3; i < words.size(); ++i) {
        std::snprintf(hex, sizeof hex, "0x%04X", words[i]);
        out << ((i - 3) % pixelsPerLine == 0 ? "\n    " : " ") << hex << ",";
    }
    out << "\n};\n";
}

void writeTables(const std::vector<Entry>& entries, std::ostream& out) {
    for (const IndexedTable& t : indexedTables) {
        out << "\nconst uint16_t* const " << t.array << "[" << t.count << "] = {\n";
        for (const auto& [id, e] : tableById(entries, t)) out << "    " << e->symbol << ",\n";
        out << "};\n";
    }
}

}  // namespace

int main(int argc, char** argv) {
    G_generatorName = "velmora-imagegen";
    requireArguments(argc, 3, "MANIFEST SOURCE_DIR OUTPUT_DIR");
    const std::string manifest = argv[1];
    const std::filesystem::path sourceDir = argv[2], outputDir = argv[3];
    std::vector<Entry> entries = readManifest(manifest);

    std::ostringstream ids, header, source;
    writeIds(entries, ids);
    writeHeader(entries, header);
    source << "// Generated by velmora-imagegen from assets/images/manifest.txt; do not edit.\n"
              "#include \"assets/images.h\"\n";
    for (const Entry& e : entries)
        writeImage(e, convert(e, (sourceDir / e.source).string()), source);
    writeTables(entries, source);
    writeCatalogue(entries, source);

    // In the order of the build rule's outputs: the first is the oldest, so Make never touches
    // an unchanged one and recompiles what includes it.
    writeIfChanged(outputDir / "image_ids.h", ids.str());
    writeIfChanged(outputDir / "images.h", header.str());
    writeIfChanged(outputDir / "images.cpp", source.str());
    return 0;
}
