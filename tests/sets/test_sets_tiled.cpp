// SPDX-License-Identifier: MIT
#include <QApplication>
#include <QImage>
#include <QTest>

#include "picture_compare.h"
#include "scratch_directory.h"
#include "sets_test_support.h"
#include "tiled_tools.h"

/// The sets window's map at each zoom against Tiled's own rasterizer of the files that the
/// window's command writes.
class TestSetsTiled : public QObject {
    Q_OBJECT

  private slots:
    void init() { ScratchSettings::Forget(); }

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
        const QString map = PathsOfSet(window.Job()).map;
        auto* view = Control<TileView>(&window, QStringLiteral("mapView"));
        for (int zoom = TileView::kLeastZoom; zoom <= TileView::kMostZoom; ++zoom) {
            view->SetZoom(zoom);
            const QString picture = QStringLiteral("render%1.png").arg(zoom);
            const QString failure = tiled_.Run(QStringLiteral("tmxrasterizer"),
                                               {QStringLiteral("--scale"), QString::number(zoom),
                                                QStringLiteral("--no-smoothing"), map, picture},
                                               scratch_.path());
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
            const QImage rendered =
                QImage(scratch_.In(picture)).convertToFormat(QImage::Format_RGB32);
            const QString mismatch = PictureMismatch(rendered, view->Painted());
            QVERIFY2(mismatch.isEmpty(),
                     qPrintable(QStringLiteral("zoom %1: ").arg(zoom) + mismatch));
        }
        scratch_.Empty();
    }

  private:
    TiledTools tiled_;
    ScratchSettings settings_;
    ScratchDirectory scratch_;
};

int main(int argc, char** argv) {
    ChooseTestPlatform();
    QApplication application(argc, argv);
    if (!TiledTools::Installed()) {
        std::fprintf(stderr, "Debian's tiled (tiled, tmxrasterizer) is not installed\n");
        return TiledTools::Required() ? 1 : TiledTools::kMissing;
    }
    TestSetsTiled test;
    return QTest::qExec(&test, argc, argv) == 0 ? 0 : 1;
}
#include "test_sets_tiled.moc"
