/*
 * Draws the image catalogue as one labelled PNG. Each entry becomes a Cell that knows its size,
 * placeCells gives the cells their positions and yields the sheet's height, and only then can a
 * Sheet of that height be made and drawn on. The cell height worked out in makeCell and the
 * drawing steps in sheetCommand follow the same layout, so a change to one needs the same change
 * in the other.
 */
#include "tools/dev/dev_sheet.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "assets/images.h"
#include "platform/draw.h"
#include "platform/screen.h"
#include "platform/types.h"
#include "tools/dev/frame_png.h"

namespace {

constexpr int SHEET_W = 1320;
constexpr int SCALE = 2;
constexpr int PAD = 8;
constexpr int LINE_H = 10;           // an 8-pixel glyph with its outline
constexpr int MIN_CELL_W = 17 * 8;   // room for a label of 17 characters per line
constexpr uint16_t GROUND = 0x8410;  // mid-grey
constexpr uint16_t FRAME = 0x52AA;   // the darker rim that shows each image's bounds

// One image's place on the sheet: its label lines above the doubled picture.
struct Cell {
    // Points into imageCatalogue; the cell does not own the entry.
    const ImageCatalogueEntry* entry;
    std::vector<std::string> lines;
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

// The symbol broken after underscores into lines of at most `columns` characters.
std::vector<std::string> wrapSymbol(const std::string& symbol, size_t columns) {
    // Starting with one empty line keeps back() valid from the first piece on.
    std::vector<std::string> lines(1);
    size_t start = 0;
    while (start < symbol.size()) {
        size_t end = symbol.find('_', start);
        end = end == std::string::npos ? symbol.size() : end + 1;
        const std::string piece = symbol.substr(start, end - start);
        if (!lines.back().empty() && lines.back().size() + piece.size() > columns)
            lines.emplace_back();
        lines.back() += piece;
        start = end;
    }
    return lines;
}

Cell makeCell(const ImageCatalogueEntry& entry) {
    Cell cell;
    cell.entry = &entry;
    const int imageW = imageWidth(entry.image) * SCALE;
    cell.w = std::max(imageW, MIN_CELL_W);
    cell.lines.push_back(std::string(entry.table) + " " + std::to_string(entry.id));
    for (const std::string& line : wrapSymbol(entry.symbol, size_t(cell.w / 8)))
        cell.lines.push_back(line);
    // Label lines, a gap of 2, then the doubled picture: two lines over an image 16 high take 20 +
    // 2 + 32 = 54.
    cell.h = int(cell.lines.size()) * LINE_H + 2 + imageHeight(entry.image) * SCALE;
    return cell;
}

// Shelf packing in manifest order; returns the sheet's height.
int placeCells(std::vector<Cell>& cells) {
    int x = PAD;
    int y = PAD;
    int shelf = 0;
    for (Cell& cell : cells) {
        // With cells of the minimum width, 136, nine fit on a shelf: the tenth would start at 1304
        // and end past 1320.
        if (x + cell.w + PAD > SHEET_W) {
            x = PAD;
            y += shelf + PAD;
            shelf = 0;
        }
        cell.x = x;
        cell.y = y;
        x += cell.w + PAD;
        // The tallest cell so far decides how far down the next shelf starts.
        shelf = std::max(shelf, cell.h);
    }
    return y + shelf + PAD;
}

class Sheet {
public:
    Sheet(int height) : h(height), pixels(size_t(SHEET_W) * height, GROUND) {}

    // Points off the sheet are dropped, so callers need not clip.
    void put(int x, int y, uint16_t colour) {
        if (x >= 0 && x < SHEET_W && y >= 0 && y < h) pixels[size_t(y) * SHEET_W + x] = colour;
    }

    // The game's font draws into the frame buffer, so each line is drawn into an off-screen
    // frame on the ground colour and copied across.
    void label(int x, int y, const std::string& text) {
        std::vector<uint16_t> scratch(SCREEN_PIXELS, GROUND);
        uint16_t* saved = BUFF_BASE_ADDRESS;
        BUFF_BASE_ADDRESS = scratch.data();
        // Starting at 1, 1 leaves room for the outline above and to the left of the glyphs.
        int tx = 1;
        int ty = 1;
        drawString(&tx, &ty, 1, text.c_str(), COLOUR_WHITE, COLOUR_BLACK);
        // The game's buffer must be back in place before scratch is freed on return.
        BUFF_BASE_ADDRESS = saved;
        // The 2 covers the outline on both sides; the cap keeps the copy within a scratch row.
        const int w = std::min(stringWidth(text.c_str()) + 2, SCREEN_W);
        for (int row = 0; row < LINE_H; row++)
            for (int column = 0; column < w; column++)
                put(x + column, y + row, scratch[row * SCREEN_W + column]);
    }

    void picture(int x, int y, Image img) {
        const int w = imageWidth(img);
        const int ih = imageHeight(img);
        // The rim lies one pixel outside the picture, so it hides none of it; running from -1 to w
        // * SCALE includes the corners.
        for (int column = -1; column <= w * SCALE; column++) {
            put(x + column, y - 1, FRAME);
            put(x + column, y + ih * SCALE, FRAME);
        }
        for (int row = 0; row < ih * SCALE; row++) {
            put(x - 1, y + row, FRAME);
            put(x + w * SCALE, y + row, FRAME);
        }
        for (int row = 0; row < ih; row++)
            for (int column = 0; column < w; column++) {
                // The pixels start after three leading values.
                const uint16_t colour = img[3 + row * w + column];
                // Transparent pixels are left out, so the ground shows through.
                if (colour == imageTransparent(img)) continue;
                // d runs over the 2 x 2 block: 0 to 3 give the offsets 0,0 then 1,0 then 0,1 then
                // 1,1.
                for (int d = 0; d < SCALE * SCALE; d++)
                    put(x + column * SCALE + d % SCALE, y + row * SCALE + d / SCALE, colour);
            }
    }

    bool save(const char* path) const { return writePNG565(path, pixels.data(), SHEET_W, h); }

private:
    int h;
    std::vector<uint16_t> pixels;
};

}  // namespace

int sheetCommand(int argc, char** argv) {
    if (argc != 1) {
        printf("usage: velmora-dev sheet OUT.png\n");
        return 2;
    }
    std::vector<Cell> cells;
    // The entry must stay a reference, because makeCell keeps its address.
    for (const ImageCatalogueEntry& entry : imageCatalogue) cells.push_back(makeCell(entry));
    Sheet sheet(placeCells(cells));
    for (const Cell& cell : cells) {
        int y = cell.y;
        for (const std::string& line : cell.lines) {
            sheet.label(cell.x, y, line);
            y += LINE_H;
        }
        // The gap of 2 leaves a row for the rim between the last label and the picture.
        sheet.picture(cell.x, y + 2, cell.entry->image);
    }
    if (!sheet.save(argv[0])) return 1;
    printf("%d images on %s\n", imageCatalogueCount, argv[0]);
    return 0;
}
