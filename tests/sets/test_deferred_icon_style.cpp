// SPDX-License-Identifier: MIT
// The style grass-sets runs in: the application's own, except that the menu bar's extension
// button makes its icon only when the button is first drawn, so that making the window loads
// no image format plugin.

#include <memory>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStyleFactory>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include "qt_test_support.h"
#include "system_facts.h"
#include "ui/sets/deferred_icon_style.h"

namespace {

bool AnImagePluginIsLoaded() {
    for (const std::string& name : LoadedLibraries()) {
        if (QString::fromStdString(name).contains(QLatin1String("imageformats"))) {
            return true;
        }
    }
    return false;
}

bool ImagePluginsAreInstalled() {
    for (const QString& path : QCoreApplication::libraryPaths()) {
        if (!QDir(path + QStringLiteral("/imageformats")).entryList(QDir::Files).isEmpty()) {
            return true;
        }
    }
    return false;
}

/// A window with menus and the kinds of control the sets window has.
std::unique_ptr<QMainWindow> SampleWindow() {
    auto window = std::make_unique<QMainWindow>();
    window->menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("&Quit"));
    window->menuBar()->addMenu(QStringLiteral("&Edit"));
    auto* group = new QGroupBox(QStringLiteral("Grass"));
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(new QPushButton(QStringLiteral("Colour 1")));
    layout->addWidget(new QLineEdit(QStringLiteral("#4c8a3a")));
    auto* spin = new QSpinBox;
    spin->setSuffix(QStringLiteral(" %"));
    spin->setValue(25);
    layout->addWidget(spin);
    auto* combo = new QComboBox;
    combo->addItem(QStringLiteral("Terrain set"));
    layout->addWidget(combo);
    layout->addWidget(new QLabel(QStringLiteral("Seed")));
    window->setCentralWidget(group);
    window->resize(320, 240);
    return window;
}

QImage Grab(QWidget* window) {
    window->show();
    if (!QTest::qWaitForWindowExposed(window)) {
        return {};
    }
    return window->grab().toImage();
}

QToolButton* ExtensionButton(const QMainWindow& window) {
    return Control<QToolButton>(window.menuBar(), QStringLiteral("qt_menubar_ext_button"));
}

}  // namespace

class TestDeferredIconStyle : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        baseName_ = QApplication::style()->name();
        QVERIFY(!baseName_.isEmpty());
        QApplication::setStyle(new DeferredIconStyle(baseName_));
    }

    // First, while nothing in this process has read a picture yet. (Drawing a group box's frame
    // reads one too, but only once the window is on screen.)
    void aMenuBarLoadsNoImagePluginUntilItsExtensionIsDrawn() {
        if (!ImagePluginsAreInstalled()) {
            QSKIP("no image format plugin is installed");
        }
        QVERIFY(!AnImagePluginIsLoaded());
        // Made, laid out and shown, not yet drawn: what a window does before it is on screen.
        const auto window = SampleWindow();
        window->show();
        QVERIFY2(!AnImagePluginIsLoaded(), "the window loaded image format plugins as it was made");
        // Drawn, the button reads its pictures: the plugins come then.
        QToolButton* extension = ExtensionButton(*window);
        extension->resize(extension->sizeHint());
        QVERIFY(!extension->grab().isNull());
        QVERIFY(AnImagePluginIsLoaded());
    }

    void iconsAreTheBaseStylesOwn_data() {
        QTest::addColumn<int>("pixmap");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("mode");
        const int extension = QStyle::SP_ToolBarHorizontalExtensionButton;
        QTest::newRow("extension, 8, normal") << extension << 8 << int(QIcon::Normal);
        QTest::newRow("extension, 16, normal") << extension << 16 << int(QIcon::Normal);
        QTest::newRow("extension, 16, disabled") << extension << 16 << int(QIcon::Disabled);
        QTest::newRow("extension, 16, active") << extension << 16 << int(QIcon::Active);
        QTest::newRow("extension, 32, selected") << extension << 32 << int(QIcon::Selected);
        QTest::newRow("extension, 40, normal") << extension << 40 << int(QIcon::Normal);
        QTest::newRow("vertical extension, 16")
            << int(QStyle::SP_ToolBarVerticalExtensionButton) << 16 << int(QIcon::Normal);
        QTest::newRow("dialog OK, 16")
            << int(QStyle::SP_DialogOkButton) << 16 << int(QIcon::Normal);
    }

    void iconsAreTheBaseStylesOwn() {
        QFETCH(int, pixmap);
        QFETCH(int, size);
        QFETCH(int, mode);
        const std::unique_ptr<QStyle> base(QStyleFactory::create(baseName_));
        QVERIFY(base != nullptr);
        DeferredIconStyle deferred(baseName_);
        const auto which = QStyle::StandardPixmap(pixmap);
        const QIcon expected = base->standardIcon(which);
        const QIcon icon = deferred.standardIcon(which);
        QCOMPARE(icon.isNull(), expected.isNull());
        const auto iconMode = QIcon::Mode(mode);
        QCOMPARE(icon.availableSizes(iconMode), expected.availableSizes(iconMode));
        QCOMPARE(icon.actualSize(QSize(size, size), iconMode),
                 expected.actualSize(QSize(size, size), iconMode));
        QCOMPARE(icon.pixmap(size, iconMode).toImage(), expected.pixmap(size, iconMode).toImage());
    }

    void anIconOutlivesItsStyle() {
        QIcon icon;
        {
            DeferredIconStyle style(baseName_);
            icon = style.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
        }
        const std::unique_ptr<QStyle> base(QStyleFactory::create(baseName_));
        const QIcon expected = base->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
        QCOMPARE(icon.pixmap(16).toImage(), expected.pixmap(16).toImage());
    }

    // Last: it puts the base style back.
    void aWindowLooksTheSame() {
        const QPalette deferredPalette = QApplication::palette();
        QImage deferred;
        QImage extensionDeferred;
        {
            const auto window = SampleWindow();
            deferred = Grab(window.get());
            extensionDeferred = ExtensionButton(*window)->icon().pixmap(16).toImage();
        }
        QVERIFY(QApplication::setStyle(baseName_) != nullptr);
        QVERIFY(qobject_cast<DeferredIconStyle*>(QApplication::style()) == nullptr);
        QCOMPARE(QApplication::palette(), deferredPalette);
        const auto window = SampleWindow();
        const QImage base = Grab(window.get());
        QVERIFY(!base.isNull());
        QCOMPARE(deferred, base);
        QCOMPARE(extensionDeferred, ExtensionButton(*window)->icon().pixmap(16).toImage());
    }

  private:
    QString baseName_;
};

GRASS_QT_TEST_MAIN(TestDeferredIconStyle)
#include "test_deferred_icon_style.moc"
