// SPDX-License-Identifier: MIT
// Draws the same grass at several tile sides, one PNG a side, for the README's picture of the
// generator's sizes (scripts/make-pictures.sh enlarges and joins them).
//   tile_sizes_picture DIRECTORY SEED SIDE...   writes DIRECTORY/tile-SIDE.png for each SIDE
#include <QGuiApplication>
#include <QString>

#include <cstdio>
#include <string>

#include "core/random_grass.h"
#include "image/tile_image.h"

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: tile_sizes_picture DIRECTORY SEED SIDE...\n");
        return 2;
    }
    QGuiApplication application(argc, argv);
    const QString directory = QString::fromLocal8Bit(argv[1]);
    const float seed = std::stof(argv[2]);
    for (int i = 3; i < argc; ++i) {
        const int side = std::stoi(argv[i]);
        std::string reason;
        if (!TileSideFits(side, reason)) {
            std::fprintf(stderr, "tile_sizes_picture: %s\n", reason.c_str());
            return 1;
        }
        Canvas tile(side, side);
        StandardRandomSource random;
        DrawSizedGrassTile(FixedColumns(DefaultColorColumns()), *TileGeometry::ForSide(side), tile,
                           random, seed, nullptr);
        const QString path = directory + QStringLiteral("/tile-%1.png").arg(side);
        QString error;
        if (!WriteImageFile(CanvasImage(tile), path, "PNG", &error)) {
            std::fprintf(stderr, "tile_sizes_picture: %s\n", qPrintable(error));
            return 1;
        }
    }
    return 0;
}
