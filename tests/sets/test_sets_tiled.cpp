// SPDX-License-Identifier: MIT
#include <QApplication>
#include <QImage>
#include <QTest>

#include "picture_compare.h"
#include "reference_picture.h"
#include "scratch_directory.h"
#include "sets_test_support.h"
#include "tiled_tools.h"

namespace {

/// A small terrain set, scaled, whose map tmxrasterizer drew once at each zoom into tests/data:
/// the pictures that the map view is compared with where there is no Tiled (Windows).
const QString kReferenceSet = QStringLiteral(
    "grass-tile --seed 5 --count 2 --ground-count 2 --transition-count 2 --scale 2 "
    "--terrain Land.tsx --map Land.tmx --map-size 4x3");

/// Why a test that needs Tiled is skipped: only on Windows, since main() skips the whole test
/// elsewhere.
constexpr const char* kNoTiled =
    "Tiled's tools are not built for Windows: the map is compared with the kept pictures";

QString ReferencePicture(int zoom) {
    return QStringLiteral("sets_map_zoom%1.png").arg(zoom);
}

/// `map` (in `directory`) drawn by tmxrasterizer at `zoom`, unsmoothed, into `picture`.
QString Rasterize(const TiledTools& tiled, const QString& map, int zoom, const QString& picture,
                  const QString& directory) {
    return tiled.Run(QStringLiteral("tmxrasterizer"),
                     {QStringLiteral("--scale"), QString::number(zoom),
                      QStringLiteral("--no-smoothing"), map, picture},
                     directory);
}

}  // namespace

/// The sets window's map at each zoom against Tiled's own rasterizer of the files that the
/// window's command writes; where Tiled is missing (Windows), against the pictures it drew once.
class TestSetsTiled : public QObject {
    Q_OBJECT

  private slots:
    void init() { ScratchSettings::Forget(); }
    void cleanup() { scratch_.Empty(); }

    void theMapIsDrawnAsTiledDrawsIt_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("the default terrain set") << QString();
        QTest::newRow("a terrain set, scaled, of many variants") << QStringLiteral(
            "grass-tile --seed 5 --count 2 --ground-count 3 --transition-count 3 "
            "--scale 2 --terrain Land.tsx --map Land.tmx --map-size 10x7");
        QTest::newRow("a weighted tileset") << QStringLiteral(
            "grass-tile --seed 7 --count 6 --weights 4,1,1,1,1,2 --tileset "
            "Meadow.tsx --map Meadow.tmx --map-size 9x5");
    }

    void theMapIsDrawnAsTiledDrawsIt() {
        if (!TiledTools::Installed()) {
            QSKIP(kNoTiled);
        }
        QFETCH(QString, command);
        SetsWindow window;
        QVERIFY(WaitShown(window));
        if (!command.isEmpty()) {
            Enter(window, QStringLiteral("command"), command);
            QVERIFY(WaitShown(window));
        }
        const QString shown = ShownCommand(window);
        const QString problem = RunThroughShell(shown, scratch_.path());
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        const QString map = OutputOf(window.Job()).paths.map;
        auto* view = Control<TileView>(&window, QStringLiteral("mapView"));
        for (int zoom = TileView::kLeastZoom; zoom <= TileView::kMostZoom; ++zoom) {
            view->SetZoom(zoom);
            const QString picture = QStringLiteral("render%1.png").arg(zoom);
            const QString failure = Rasterize(tiled_, map, zoom, picture, scratch_.path());
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
            const QImage rendered =
                QImage(scratch_.In(picture)).convertToFormat(QImage::Format_RGB32);
            const QString mismatch = PictureMismatch(rendered, view->Painted());
            QVERIFY2(mismatch.isEmpty(),
                     qPrintable(QStringLiteral("zoom %1: ").arg(zoom) + mismatch));
        }
    }

    /// The kept pictures are still what tmxrasterizer draws of the reference set's files, so
    /// that they cannot drift from Tiled; a rewrite of the reference files makes them here.
    void theReferencePicturesAreTiledsDrawing() {
        if (!TiledTools::Installed()) {
            QSKIP(kNoTiled);
        }
        const QString problem = RunThroughShell(kReferenceSet, scratch_.path());
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        for (int zoom = TileView::kLeastZoom; zoom <= TileView::kMostZoom; ++zoom) {
            const QString picture = QStringLiteral("render%1.png").arg(zoom);
            const QString failure =
                Rasterize(tiled_, QStringLiteral("Land.tmx"), zoom, picture, scratch_.path());
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
            const QString mismatch =
                reference::PictureMismatch(ReferencePicture(zoom), scratch_.In(picture));
            QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        }
    }

    /// The map view at each zoom paints the reference set's map as Tiled drew it: on every
    /// platform, Tiled or none.
    void theMapIsDrawnAsTheReferencePictures() {
        SetsWindow window;
        QVERIFY(WaitShown(window));
        Enter(window, QStringLiteral("command"), kReferenceSet);
        QVERIFY(WaitShown(window));
        QVERIFY(JobOfCommand(ShownCommand(window)) == JobOfCommand(kReferenceSet));
        auto* view = Control<TileView>(&window, QStringLiteral("mapView"));
        for (int zoom = TileView::kLeastZoom; zoom <= TileView::kMostZoom; ++zoom) {
            view->SetZoom(zoom);
            const QImage expected(reference::PathOf(ReferencePicture(zoom)));
            QVERIFY2(!expected.isNull(), qPrintable(reference::PathOf(ReferencePicture(zoom))));
            const QString mismatch = PictureMismatch(view->Painted(), expected);
            QVERIFY2(mismatch.isEmpty(),
                     qPrintable(QStringLiteral("zoom %1: ").arg(zoom) + mismatch));
        }
    }

  private:
    TiledTools tiled_;
    ScratchSettings settings_;
    ScratchDirectory scratch_;
};

int main(int argc, char** argv) {
    ChooseTestPlatform();
    QApplication application(argc, argv);
#if !defined(Q_OS_WIN)
    if (!TiledTools::Installed()) {
        std::fprintf(stderr, "Debian's tiled (tiled, tmxrasterizer) is not installed\n");
        return TiledTools::Required() ? 1 : TiledTools::kMissing;
    }
#endif
    TestSetsTiled test;
    return QTest::qExec(&test, argc, argv) == 0 ? 0 : 1;
}
#include "test_sets_tiled.moc"
