/*
 * Prints a text line for each catalogue image, counting its transparent pixels by comparing the
 * words from index 3 on, where the pixels start, with the image's own transparent colour.
 */
#include "tools/dev/dev_assets.h"

#include <cstdio>

#include "assets/images.h"
#include "platform/types.h"

namespace {

int countTransparent(Image img) {
    int pixels = imageWidth(img) * imageHeight(img);
    int count = 0;
    for (int i = 0; i < pixels; ++i) count += img[3 + i] == imageTransparent(img);
    return count;
}

}  // namespace

int assetsCommand(int, char**) {
    for (const ImageCatalogueEntry& entry : imageCatalogue) {
        Image img = entry.image;
        printf("%s %d %s %d %d 0x%04X %d\n", entry.table, entry.id, entry.symbol, imageWidth(img),
               imageHeight(img), imageTransparent(img), countTransparent(img));
    }
    return 0;
}
