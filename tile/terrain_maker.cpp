// SPDX-License-Identifier: MIT
#include "tile/terrain_maker.h"

#include <QCoreApplication>
#include <QImage>
#include <algorithm>
#include <limits>
#include <mutex>
#include <utility>

#include "image/tile_image.h"
#include "terrain/terrain_field.h"
#include "terrain/terrain_tiles.h"
#include "tile/map_cells.h"
#include "tile/sheet.h"
#include "tile/tileset_maker.h"
#include "tile/variant_seeds.h"

namespace {

/// Why a layer cannot be drawn, in the words of the option that sets its columns.
QString LayerProblemText(RunProblem problem, Terrain terrain) {
    // RunProblemText words NoGrass for the grass columns and --column, which would send the user
    // to the wrong option when the ground layer fails. Other problems, and NoGrass for the grass
    // layer, fall through to that shared text.
    if (terrain == Terrain::Ground && problem == RunProblem::NoGrass) {
        return QCoreApplication::translate(
            "grass-tile",
            "There is no ground to draw: the percentages of the ground columns 0 to 3 add up to "
            "0. Give at least one of them a percentage above 0 with --ground-column.");
    }
    return RunProblemText(problem);
}

QString LayerFailureText(RunProblem problem, Terrain terrain) {
    return QCoreApplication::translate("grass-tile", "The %1 layer cannot be drawn. %2")
        .arg(terrain == Terrain::Ground ? QCoreApplication::translate("grass-tile", "ground")
                                        : QCoreApplication::translate("grass-tile", "grass"),
             LayerProblemText(problem, terrain));
}

/// The layers in LayerDrawsOf's order, each drawn from its terrain's columns and seed on workers
/// that take them in turn; the lowest layer that cannot be drawn is the one reported.
class LayerRun {
  public:
    // Keeps references to the job, the seeds and the control, so all three must outlive the run.
    // The seeds must already be filled in, because the list of draws is derived from them here.
    LayerRun(const TerrainJob& job, const TerrainSeeds& seeds, const RunControl& control)
        : job_(job), seeds_(seeds), draws_(LayerDrawsOf(seeds)), control_(control) {
        total_ = static_cast<int>(draws_.size());
        // Sized before a worker starts: each worker then writes its own element without the lock,
        // and no reallocation moves an element under another worker.
        layers_.resize(static_cast<std::size_t>(total_));
    }

    bool Run(int workers, const ThreadStarter& startThread, TerrainLayers* layers, QString* error) {
        // RunOnWorkers joins its threads before it returns, so the code below reads the guarded
        // fields without the mutex. With 8 workers asked for and 3 layers, 3 run; the clamp needs
        // at least one layer, since its upper bound may not lie below 1.
        RunOnWorkers(std::clamp(workers, 1, total_), startThread, [this] { Work(); });
        // failedAt_ starts at the largest int, so it is below total_ only after a failure. It is
        // tested before the stop, so a run that met both reports the failure.
        if (failedAt_ < total_) {
            *error = failure_;
            return false;
        }
        // A stop asked for at the very last layer also ends here, and the layers are not handed
        // over.
        if (stopRequested_) {
            *error = StoppedText(done_, total_);
            return false;
        }
        *layers = LayersOf(seeds_, layers_);
        return true;
    }

  private:
    // Drawing happens outside the mutex, which is held just in Take and Finish. A layer already
    // being drawn when the run ends is still completed and passed to Finish.
    void Work() {
        for (int index = Take(); index < total_; index = Take()) {
            const LayerDraw& draw = draws_[static_cast<std::size_t>(index)];
            const bool ground = draw.terrain == Terrain::Ground;
            TerrainLayer& layer = layers_[static_cast<std::size_t>(index)];
            const RunResult run = DrawTerrainLayer(ground ? job_.groundColumns : job_.grassColumns,
                                                   draw.seed, &layer);
            Finish(index, run, draw.terrain);
        }
    }

    /// The next layer to draw; total_ when there is none or the run has ended.
    int Take() {
        const std::lock_guard lock(mutex_);
        // next_ may run past total_: with 3 layers and 2 workers, the last two calls return 3 and
        // 4, and both end their worker's loop.
        return ended_ ? total_ : next_++;
    }

    void Finish(int index, const RunResult& run, Terrain terrain) {
        const std::lock_guard lock(mutex_);
        if (!run.drawn()) {
            ended_ = true;
            // Layers are handed out in rising order, so every layer below a failed one has already
            // been taken and will still report. If layer 2 fails first and layer 1 after it, layer
            // 1 replaces it, whatever the timing.
            if (index < failedAt_) {
                failedAt_ = index;
                failure_ = LayerFailureText(run.problem, terrain);
            }
            return;
        }
        ++done_;
        // Called with the mutex held, so calls come one at a time with done_ rising by one,
        // possibly on a worker thread; a slow control holds up the other workers. An empty control
        // lets the run go on.
        if (control_ && !control_(done_, total_)) {
            ended_ = true;
            stopRequested_ = true;
        }
    }

    const TerrainJob& job_;
    const TerrainSeeds& seeds_;
    const std::vector<LayerDraw> draws_;
    const RunControl& control_;
    int total_ = 0;
    std::vector<TerrainLayer> layers_;  // each written by the worker that draws it

    // Guarded by mutex_.
    std::mutex mutex_;
    int next_ = 0;
    int done_ = 0;
    bool ended_ = false;
    bool stopRequested_ = false;
    int failedAt_ = std::numeric_limits<int>::max();
    QString failure_;
};

/// Places the tiles of `set` in `sheet`, a blank sheet of the job's.
void PlaceTiles(const std::vector<TerrainTile>& set, const TerrainJob& job, QImage* sheet) {
    // A tile's index in the set is its cell in the sheet and also its id in TilesetOf, so the
    // order of the set must not change between the two.
    const SheetPixels pixels = PixelsOf(sheet, job.output.sheetColumns);
    for (std::size_t index = 0; index < set.size(); ++index) {
        PlaceCell(
            pixels, static_cast<int>(index),
            ScaledImage(PixelsImage(set[index].pixels, kTileSize, kTileSize), job.output.scale));
    }
}

QRgb Displayed(const ColorColumn& column) {
    return RgbOf(PackColor(column.red, column.green, column.blue));
}

tiled::Tileset TilesetOf(const TerrainJob& job, const std::vector<TerrainTile>& set,
                         const QImage& sheet) {
    tiled::Tileset tileset = TilesetFrame(job.output, sheet, static_cast<int>(set.size()));
    tileset.properties = {{QStringLiteral("columns"), ColumnArguments(job.grassColumns)},
                          {QStringLiteral("ground-columns"),
                           ColumnArguments(job.groundColumns, QStringLiteral("--ground-column"))},
                          {QStringLiteral("seed"), SeedText(job.seed)}};
    tiled::CornerWangSet wang;
    wang.name = QStringLiteral("Grass and ground");
    wang.tile = kAllGrassTransition;
    // The order matters: Tiled numbers wang colours from 1, so Grass must come first to match
    // kWangGrass and Ground second to match kWangGround.
    wang.colors = {{QStringLiteral("Grass"), Displayed(job.grassColumns[kBackgroundColumn]),
                    kAllGrassTransition, 1.0},
                   {QStringLiteral("Ground"), Displayed(job.groundColumns[kBackgroundColumn]),
                    kAllGroundTransition, 1.0}};
    for (int index = 0; index < tileset.tileCount; ++index) {
        const TerrainTile& tile = set[static_cast<std::size_t>(index)];
        tileset.tiles.push_back({index, tile.probability, {}});
        wang.tiles.push_back({index, WangIdOf(tile.corners)});
    }
    // Copied in once its tiles are complete; anything added to wang after this would not reach the
    // tileset.
    tileset.wangSet = wang;
    return tileset;
}

tiled::Map SampleMap(const TerrainJob& job, const TerrainSetLayout& layout) {
    tiled::Map map = SampleMapFrame(job.output);
    map.layerName = QStringLiteral("Terrain");
    map.cells = SampleTerrainMap(job.output.mapWidth, job.output.mapHeight, layout, job.seed).tiles;
    return map;
}

}  // namespace

tiled::WangId WangIdOf(const CornerTerrains& corners) {
    const auto color = [](Terrain terrain) {
        return terrain == Terrain::Grass ? kWangGrass : kWangGround;
    };
    // Just the corners are set here; the edges keep the values a new WangId has.
    tiled::WangId id;
    id.topLeft = color(corners.topLeft);
    id.topRight = color(corners.topRight);
    id.bottomRight = color(corners.bottomRight);
    id.bottomLeft = color(corners.bottomLeft);
    return id;
}

bool RunTerrainJob(const TerrainJob& job, const RunControl& control, int workers, SetResult* result,
                   QString* error, const ThreadStarter& startThread) {
    // The sheet first, so that a set with no room for it is refused before anything is drawn.
    QImage sheet;
    TerrainSeeds seeds;
    TerrainLayers layers;
    // The chain stops at the first step that fails, which leaves its reason in error. LayerRun is
    // constructed after TerrainSeedsOf has succeeded, as it needs the finished seeds.
    if (!BlankSheet(TerrainTileCount(job), job.output.sheetColumns, kTileSize * job.output.scale,
                    &sheet, error) ||
        !TerrainSeedsOf(job.seed, job.grassCount, job.groundCount, job.transitionCount, &seeds,
                        error) ||
        !LayerRun(job, seeds, control).Run(workers, startThread, &layers, error)) {
        return false;
    }
    const std::vector<TerrainTile> set = MakeTerrainSet(layers);
    PlaceTiles(set, job, &sheet);
    const tiled::Map map = SampleMap(job, LayoutOf(layers));
    const tiled::Tileset tileset = TilesetOf(job, set, sheet);
    // The tileset is built from the sheet before the sheet is moved away here. The sample map is
    // made in any case, but passed on only when the job names a path for it.
    return HoldSet(std::move(sheet), tileset, job.output.paths.map.isEmpty() ? nullptr : &map,
                   result, error);
}
