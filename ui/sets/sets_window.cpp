// SPDX-License-Identifier: MIT
#include "ui/sets/sets_window.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QSpinBox>
#include <QSplitter>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "core/color_column.h"
#include "core/time_of_day.h"
#include "image/tile_image.h"
#include "tile/command_line.h"
#include "tile/file_names.h"
#include "tile/option_readers.h"
#include "tile/sheet.h"
#include "ui/sets/elided_label.h"
#include "ui/sets/shell_words.h"
#include "ui/sets/tile_view.h"

namespace {

constexpr int kTileset = 0;
constexpr int kTerrain = 1;

int TileCountOf(const SetJob& job) {
    if (const auto* tileset = std::get_if<TilesetJob>(&job)) {
        return tileset->count;
    }
    return TerrainTileCount(std::get<TerrainJob>(job));
}

/// The colour as the generator draws it: a pasted command may give components such as 16.5
/// or 300, which it rounds half to even and clamps to 0-255.
QColor ColorOf(const ColorColumn& column) {
    return QColor(RgbOf(PackColor(column.red, column.green, column.blue)));
}

QIcon Swatch(const QColor& color) {
    QPixmap pixmap(24, 16);
    pixmap.fill(color);
    return QIcon(pixmap);
}

/// The job of the other kind that keeps what both kinds have: the grass, the seed, the scale,
/// the map's size and the file names. What is the other kind's own (the ground, the counts,
/// the weights, the sheet's columns) is `kept`'s when it is of that kind.
SetJob ConvertedTo(int kind, const SetJob& from, const std::optional<SetJob>& kept) {
    const auto shared = [](const auto& source, auto* target) {
        target->seed = source.seed;
        target->scale = source.scale;
        target->mapWidth = source.mapWidth;
        target->mapHeight = source.mapHeight;
        target->sheet = source.sheet;
        target->tsx = source.tsx;
        target->map = source.map;
    };
    if (kind == kTerrain) {
        if (const auto* tileset = std::get_if<TilesetJob>(&from)) {
            if (const auto* own = kept ? std::get_if<TerrainJob>(&*kept) : nullptr) {
                TerrainJob terrain = *own;
                shared(*tileset, &terrain);
                terrain.grassColumns = tileset->columns;
                return terrain;
            }
            TerrainJob terrain;
            shared(*tileset, &terrain);
            terrain.grassColumns = tileset->columns;
            terrain.sheetColumns = DefaultSheetColumns(TerrainTileCount(terrain));
            return terrain;
        }
        return from;
    }
    if (const auto* terrain = std::get_if<TerrainJob>(&from)) {
        if (const auto* own = kept ? std::get_if<TilesetJob>(&*kept) : nullptr) {
            TilesetJob tileset = *own;
            shared(*terrain, &tileset);
            tileset.columns = terrain->grassColumns;
            return tileset;
        }
        TilesetJob tileset;
        shared(*terrain, &tileset);
        tileset.columns = terrain->grassColumns;
        tileset.count = terrain->grassCount;
        tileset.sheetColumns = DefaultSheetColumns(tileset.count);
        return tileset;
    }
    return from;
}

/// Sets a box's text only when it differs, so that an unchanged box is not repainted.
void SetTextIfChanged(QLineEdit* box, const QString& text) {
    if (box->text() != text) {
        box->setText(text);
    }
}

/// Sets a spin box only when it shows another value: setting the same one repaints it anyway.
void SetValueIfChanged(QSpinBox* box, int value) {
    if (box->value() != value || box->cleanText() != QString::number(value)) {
        box->setValue(value);
    }
}

/// The first job of the window: the default terrain set with its files named Grass.
SetJob FirstJob() {
    TerrainJob job;
    job.sheet = QStringLiteral("Grass.png");
    job.tsx = QStringLiteral("Grass.tsx");
    job.map = QStringLiteral("Grass.tmx");
    job.sheetColumns = DefaultSheetColumns(TerrainTileCount(job));
    return job;
}

/// `job` with the files that `named` writes.
SetJob WithNamesOf(const SetJob& named, SetJob job) {
    const SetPaths paths = PathsOfSet(named);
    std::visit(
        [&](auto& kind) {
            kind.sheet = paths.sheet;
            kind.tsx = paths.tsx;
            kind.map = paths.map;
        },
        job);
    return job;
}

/// The job with its files named after `tsx`: the map NAME.tmx beside it, and the sheet NAME.png,
/// or NAME.bmp when the job's sheet is a BMP: a name does not change the sheet's format.
SetJob NamedAfter(const QString& tsx, SetJob job) {
    const QString base = tsx.left(tsx.size() - 4);
    const QString sheet = PathsOfSet(job).sheet;
    const QString extension =
        HasExtension(sheet, QStringLiteral(".bmp")) ? sheet.right(4) : QStringLiteral(".png");
    std::visit(
        [&](auto& kind) {
            kind.tsx = tsx;
            kind.sheet = base + extension;
            kind.map = base + QStringLiteral(".tmx");
        },
        job);
    return job;
}

/// The seed as grass-tile's command line writes it: exactly, so that its reader takes it back.
QString SeedText(const SetJob& job) {
    const QStringList arguments = WriteCommandLine(AsTileJob(job));
    return arguments[arguments.indexOf(QStringLiteral("--seed")) + 1];
}

// What the window remembers between runs: the job as grass-tile's command line, so that one
// reader takes it back, the job of the kind not shown, and the folder last saved in.
const QString kJobKey = QStringLiteral("job");
const QString kKeptKey = QStringLiteral("kept");
const QString kFolderKey = QStringLiteral("folder");
// How long the job waits after a change before it is written to the settings.
constexpr std::chrono::milliseconds kRememberDelay(1500);
// How long a set is being made before its progress shows.
constexpr std::chrono::milliseconds kProgressDelay(150);
// The window's least first size, with room for the settings and a 16 × 12 map at 1×.
constexpr QSize kFirstSize(1200, 680);
// How much of a larger screen's width the first window takes; it takes the whole height, which
// the map needs most (a 16 × 12 map at 2× on 1920 × 1080).
constexpr double kShareOfWidth = 0.85;
// How often a save's progress is shown.
constexpr std::chrono::milliseconds kSaveUpdateInterval(50);
// What a window manager adds around the window, which is not known before it is shown: a title
// bar and borders (on Windows at 100 % 39 pixels high and 16 wide), with room to spare.
constexpr QSize kFrameRoom(24, 64);

/// The job of the last run kept under `key`; none when there was none or grass-tile's reader
/// refuses it now.
std::optional<SetJob> RememberedJob(const QString& key) {
    const QStringList words = QSettings().value(key).toStringList();
    ParsedCommandLine parsed;
    QString error;
    if (words.isEmpty() || !ParseTileCommandLine(words, 0, &parsed, &error) ||
        parsed.action != ParsedCommandLine::Action::Make) {
        return std::nullopt;
    }
    if (const auto* tileset = std::get_if<TilesetJob>(&parsed.job)) {
        return *tileset;
    }
    if (const auto* terrain = std::get_if<TerrainJob>(&parsed.job)) {
        return *terrain;
    }
    return std::nullopt;
}

/// The folder the file dialog opens in for `file`: the one last saved in; else `file`'s own,
/// unless `file` is named from the folder the program started in and that is the program's own
/// folder (where a Start-menu entry starts it, and a user may not write): then the user's
/// pictures.
QString FolderToPropose(const QString& lastFolder, const QString& file) {
    if (!lastFolder.isEmpty()) {
        return lastFolder;
    }
    const QFileInfo named(file);
    if (named.isAbsolute() ||
        QFileInfo(QDir::currentPath()) != QFileInfo(QCoreApplication::applicationDirPath())) {
        return named.absolutePath();
    }
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return !pictures.isEmpty() && QDir(pictures).exists() ? pictures : QDir::homePath();
}

/// Whether the file's name is only an extension such as ".tsx" or ".png", with no name before it:
/// what a user typed over the proposed name's start, which names no file of its own.
bool IsOnlyAnExtension(const QString& path, const QStringList& extensions) {
    const QString name = QFileInfo(path).fileName();
    return std::any_of(extensions.begin(), extensions.end(), [&](const QString& extension) {
        return name.compare(extension, Qt::CaseInsensitive) == 0;
    });
}

/// The file dialog's answer as a file's name: in the platform's own separators, as the command
/// and the messages show it, without the dots it ends in (which Windows drops from a name), and
/// ending in one of `extensions`, the first added when it ends in none.
QString AnsweredName(const QString& answer, const QStringList& extensions) {
    QString path = QDir::toNativeSeparators(answer);
    while (path.endsWith(u'.') && !QFileInfo(path.chopped(1)).fileName().isEmpty()) {
        path.chop(1);
    }
    for (const QString& extension : extensions) {
        if (HasExtension(path, extension) || IsOnlyAnExtension(path, extensions)) {
            return path;
        }
    }
    return path + extensions.front();
}

/// Whether grass-tile's readers take `job`; the job as they read it back in `read`.
bool CheckedByReaders(const SetJob& job, SetJob* read, QString* error) {
    ParsedCommandLine parsed;
    if (!ParseTileCommandLine(WriteCommandLine(AsTileJob(job)), 0, &parsed, error)) {
        return false;
    }
    if (const auto* tileset = std::get_if<TilesetJob>(&parsed.job)) {
        *read = *tileset;
    } else {
        *read = std::get<TerrainJob>(parsed.job);
    }
    return true;
}

}  // namespace

QString AskWithFileDialog(QWidget* parent, const QString& caption, const QString& proposed,
                          const QString& filter) {
    return QFileDialog::getSaveFileName(parent, caption, proposed, filter);
}

bool AskToReplace(QWidget* parent, const QStringList& existing) {
    const QString names = existing.join(QStringLiteral(", "));
    const QString question =
        existing.size() == 1
            ? SetsWindow::tr("%1 exists already beside the tileset. Replace it?").arg(names)
            : SetsWindow::tr("%1 exist already beside the tileset. Replace them?").arg(names);
    return QMessageBox::question(parent, SetsWindow::tr("Save for Tiled"), question) ==
           QMessageBox::Yes;
}

SetsWindow::SetsWindow(SetMaker maker, FileNameAsker ask, ReplaceAsker replace, QWidget* parent)
    : QMainWindow(parent),
      maker_(maker),
      ask_(std::move(ask)),
      replace_(std::move(replace)),
      runner_(std::move(maker)) {
    setWindowTitle(tr("Grass sets"));
    auto* splitter = new QSplitter(Qt::Horizontal);
    auto* settings = new QScrollArea;
    settingsColumn_ = settings;
    settings->setWidget(BuildSettings());
    settings->setWidgetResizable(true);
    // Tab goes from control to control; the column follows the focus as it scrolls by itself.
    settings->setFocusPolicy(Qt::NoFocus);
    settings->setMinimumWidth(settingsForm_->sizeHint().width() + 24);
    splitter->addWidget(settings);
    splitter->addWidget(BuildViews());
    splitter->setStretchFactor(1, 1);
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(splitter, 1);
    layout->addWidget(BuildCommand());
    setCentralWidget(central);
    BuildStatus();
    BuildMenus();
    WatchHistoryKeys();
    WatchWheels();
    connect(&runner_, &SetRunner::Made, this, &SetsWindow::OnMade);
    connect(&runner_, &SetRunner::Failed, this, &SetsWindow::OnFailed);
    connect(&runner_, &SetRunner::Progressed, this, &SetsWindow::OnProgress);
    // The whole window, its frame included, stays within the screen's free area, so that on a
    // 1280 × 720 screen the status line is not left below the taskbar.
    resize(FirstWindowSize(screen()->availableGeometry().size() - kFrameRoom));
    remember_.setSingleShot(true);
    remember_.setInterval(kRememberDelay);
    connect(&remember_, &QTimer::timeout, this, &SetsWindow::RememberJob);
    lastFolder_ = QSettings().value(kFolderKey).toString();
    history_ = {RememberedJob(kJobKey).value_or(FirstJob())};
    job_ = history_.front();
    kept_ = RememberedJob(kKeptKey);
    if (kept_ && kept_->index() == job_.index()) {
        kept_.reset();
    }
    AdoptJob(job_, false, true);
}

SetsWindow::~SetsWindow() {
    if (remember_.isActive()) {
        settingsLost_ = true;  // no window is left to say that they were not kept
        RememberJob();
    }
    // Closing moves the focus out of a box, whose edit would otherwise reach a window half gone.
    for (QObject* child : findChildren<QObject*>()) {
        QObject::disconnect(child, nullptr, this, nullptr);
    }
    if (writer_.joinable()) {
        writer_.join();
    }
}

QSize FirstWindowSize(const QSize& room) {
    const QSize most(int(room.width() * kShareOfWidth), room.height());
    return most.expandedTo(kFirstSize).boundedTo(room);
}

bool SetsWindow::Busy() const {
    return runner_.Running() || writing_;
}

QWidget* SetsWindow::BuildSettings() {
    settingsForm_ = new QWidget;
    auto* column = new QVBoxLayout(settingsForm_);

    auto* what = new QGroupBox(tr("What to make"));
    auto* whatLayout = new QVBoxLayout(what);
    kind_ = new QComboBox;
    kind_->setObjectName(QStringLiteral("kind"));
    kind_->addItem(tr("A tileset of variants"));
    kind_->addItem(tr("A terrain set of grass and ground"));
    kind_->setToolTip(
        tr("A tileset of grass variants for Tiled's random mode, or a terrain set "
           "for Tiled's terrain brush where grass meets ground."));
    whatLayout->addWidget(kind_);
    Label(kind_, QString(), what->title());
    column->addWidget(what);
    connect(kind_, &QComboBox::currentIndexChanged, this, &SetsWindow::OnKindChanged);

    column->addWidget(
        BuildLayer(tr("Grass"), QStringLiteral("--column"), QStringLiteral("grass"), &grass_));
    groundGroup_ = BuildLayer(tr("Ground"), QStringLiteral("--ground-column"),
                              QStringLiteral("ground"), &ground_);
    column->addWidget(groundGroup_);
    for (auto [layer, option] :
         {std::pair{QStringLiteral("grass"), QStringLiteral("--column")},
          std::pair{QStringLiteral("ground"), QStringLiteral("--ground-column")}}) {
        auto* group = settingsForm_->findChild<QGroupBox*>(layer + QStringLiteral("Group"));
        group->layout()->addWidget(AddMessage(option, layer + QStringLiteral("Message")));
    }

    auto* seedGroup = new QGroupBox(tr("Seed"));
    auto* seedLayout = new QGridLayout(seedGroup);
    seed_ = new QLineEdit;
    seed_->setObjectName(QStringLiteral("seed"));
    seed_->setToolTip(
        tr("The seed of the random source: the same seed and settings make the "
           "same set."));
    auto* clock = new QPushButton(tr("From the &time of day"));
    clock->setObjectName(QStringLiteral("seedFromClock"));
    clock->setToolTip(
        tr("Takes a new seed from the time of day, as grass-tile does without "
           "--seed."));
    Label(seed_, QStringLiteral("--seed"), seedGroup->title());
    seedLayout->addWidget(seed_, 0, 0);
    seedLayout->addWidget(clock, 0, 1);
    seedLayout->addWidget(AddMessage(QStringLiteral("--seed"), QStringLiteral("seedMessage")), 1, 0,
                          1, 2);
    column->addWidget(seedGroup);
    connect(seed_, &QLineEdit::editingFinished, this, [this]() { OnSettingsChanged(seed_); });
    connect(clock, &QPushButton::clicked, this, &SetsWindow::OnSeedFromClock);

    auto* tiles = new QGroupBox(tr("Tiles and map"));
    auto* form = new QFormLayout(tiles);
    const auto addRow = [&](const QString& label, QWidget* field, const QString& option,
                            const QString& name, std::vector<QWidget*>* only) {
        auto* row = new QWidget;
        auto* rowLayout = new QVBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->addWidget(field);
        rowLayout->addWidget(AddMessage(option, name + QStringLiteral("Message")));
        auto* caption = new QLabel(label);
        caption->setBuddy(field);
        Label(field, option, QString(label).remove(u'&'));
        form->addRow(caption, row);
        if (only != nullptr) {
            only->push_back(caption);
            only->push_back(row);
        }
    };
    count_ = AddSpin(QStringLiteral("count"), kLeastCount, kMostCount,
                     tr("How many grass variants the set has, each from its own seed."));
    addRow(tr("V&ariants"), count_, QStringLiteral("--count"), QStringLiteral("count"), nullptr);
    groundCount_ = AddSpin(QStringLiteral("groundCount"), 1, kMostTerrainVariants,
                           tr("How many all-ground tiles the terrain set has."));
    addRow(tr("G&round variants"), groundCount_, QStringLiteral("--ground-count"),
           QStringLiteral("groundCount"), &terrainOnly_);
    transitionCount_ = AddSpin(QStringLiteral("transitionCount"), 1, kMostTerrainVariants,
                               tr("How many variants each tile where grass meets ground has."));
    addRow(tr("Tra&nsition variants"), transitionCount_, QStringLiteral("--transition-count"),
           QStringLiteral("transitionCount"), &terrainOnly_);
    weights_ = new QLineEdit;
    weights_->setObjectName(QStringLiteral("weights"));
    weights_->setPlaceholderText(tr("all equal"));
    weights_->setToolTip(
        tr("Each variant's probability in Tiled's random mode, such as 4,1,1; "
           "empty: all equal."));
    connect(weights_, &QLineEdit::editingFinished, this, [this]() { OnSettingsChanged(weights_); });
    addRow(tr("&Weights"), weights_, QStringLiteral("--weights"), QStringLiteral("weights"),
           &tilesetOnly_);
    sheetColumns_ = AddSpin(QStringLiteral("sheetColumns"), 1, kMostCount,
                            tr("How many tiles the sheet image has in a row."));
    addRow(tr("S&heet columns"), sheetColumns_, QStringLiteral("--sheet"),
           QStringLiteral("sheetColumns"), nullptr);
    scale_ = AddSpin(QStringLiteral("scale"), 1, kMostScale,
                     tr("Each pixel of the written images becomes a block this many pixels on a "
                        "side."));
    addRow(tr("S&cale"), scale_, QStringLiteral("--scale"), QStringLiteral("scale"), nullptr);
    mapWidth_ = AddSpin(QStringLiteral("mapWidth"), 1, kMostMapSide,
                        tr("The sample map's width in tiles."));
    mapHeight_ = AddSpin(QStringLiteral("mapHeight"), 1, kMostMapSide,
                         tr("The sample map's height in tiles."));
    auto* size = new QWidget;
    auto* sizeLayout = new QHBoxLayout(size);
    sizeLayout->setContentsMargins(0, 0, 0, 0);
    sizeLayout->addWidget(mapWidth_);
    sizeLayout->addWidget(new QLabel(QStringLiteral("×")));
    sizeLayout->addWidget(mapHeight_);
    addRow(tr("&Map size"), size, QStringLiteral("--map-size"), QStringLiteral("mapSize"), nullptr);
    for (QWidget* side : {mapWidth_, mapHeight_}) {
        Label(side, QString(), optionLabels_[QStringLiteral("--map-size")]);
    }
    column->addWidget(tiles);
    column->addStretch(1);
    return settingsForm_;
}

QGroupBox* SetsWindow::BuildLayer(const QString& title, const QString& option, const QString& name,
                                  LayerControls* layer) {
    auto* group = new QGroupBox(title);
    group->setObjectName(name + QStringLiteral("Group"));
    auto* outer = new QVBoxLayout(group);
    auto* grid = new QGridLayout;
    outer->addLayout(grid);
    for (int column = 0; column < kColumnCount; ++column) {
        ColumnControls& controls = (*layer)[std::size_t(column)];
        const QString label =
            column == kBackgroundColumn ? tr("Background") : tr("Colour %1").arg(column + 1);
        controls.color = new QPushButton(label);
        controls.color->setObjectName(name + QStringLiteral("Color%1").arg(column));
        controls.color->setToolTip(tr("Opens the colour dialog for %1 of the %2 layer.")
                                       .arg(label.toLower(), title.toLower()));
        controls.hex = new QLineEdit;
        controls.hex->setObjectName(name + QStringLiteral("Hex%1").arg(column));
        controls.hex->setToolTip(tr("The colour as #rrggbb."));
        controls.hex->setMaxLength(7);
        controls.percent = new QSpinBox;
        controls.percent->setObjectName(name + QStringLiteral("Percent%1").arg(column));
        controls.percent->setRange(0, kMostPercent);
        controls.percent->setSuffix(QStringLiteral(" %"));
        controls.percent->setKeyboardTracking(false);
        controls.percent->setToolTip(column == kBackgroundColumn
                                         ? tr("The share of the background's dots.")
                                         : tr("How much of the tile this colour's grass covers."));
        const QString named = tr("%1, %2").arg(title, label);
        Label(controls.hex, option + QStringLiteral(" %1").arg(column), named);
        Label(controls.percent, QString(), named);
        grid->addWidget(controls.color, column, 0);
        grid->addWidget(controls.hex, column, 1);
        grid->addWidget(controls.percent, column, 2);
        connect(controls.color, &QPushButton::clicked, this,
                [this, layer, column]() { OnColorButton(layer, column); });
        connect(controls.hex, &QLineEdit::editingFinished, this,
                [this, hex = controls.hex]() { OnSettingsChanged(hex); });
        connect(controls.percent, &QSpinBox::valueChanged, this,
                [this, percent = controls.percent]() { OnSettingsChanged(percent); });
    }
    return group;
}

QSpinBox* SetsWindow::AddSpin(const QString& name, int least, int most, const QString& tip) {
    auto* spin = new QSpinBox;
    spin->setObjectName(name);
    spin->setRange(least, most);
    spin->setKeyboardTracking(false);
    spin->setToolTip(tip);
    connect(spin, &QSpinBox::valueChanged, this, [this, spin]() { OnSettingsChanged(spin); });
    return spin;
}

void SetsWindow::Label(QWidget* control, const QString& option, const QString& label) {
    if (!option.isEmpty()) {
        optionLabels_[option] = label;
    }
    controlLabels_[control] = label;
}

QLabel* SetsWindow::AddMessage(const QString& option, const QString& name) {
    auto* message = new QLabel;
    message->setObjectName(name);
    message->setWordWrap(true);
    // Wrapped to the width the layout gives it, never asking for more: a long name in a message
    // would otherwise widen the window beyond its screen.
    QSizePolicy policy = message->sizePolicy();
    policy.setHorizontalPolicy(QSizePolicy::Ignored);
    message->setSizePolicy(policy);
    // A palette, not a style sheet: a widget with a style sheet of its own is styled and
    // polished through a style made for it.
    QPalette palette;
    palette.setColor(QPalette::WindowText, QColor(0xb0, 0x00, 0x20));
    message->setPalette(palette);
    message->hide();
    if (!option.isEmpty()) {
        messages_[option] = message;
    }
    return message;
}

QWidget* SetsWindow::BuildViews() {
    auto* views = new QWidget;
    auto* layout = new QVBoxLayout(views);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* tabs = new QTabWidget;
    mapView_ = new TileView;
    mapView_->setObjectName(QStringLiteral("mapView"));
    mapView_->setToolTip(tr("The sample map as Tiled draws it."));
    sheetView_ = new TileView;
    sheetView_->setObjectName(QStringLiteral("sheetView"));
    sheetView_->setToolTip(tr("The sheet image that the tileset cuts into tiles."));
    tabs->addTab(mapView_, tr("Map"));
    tabs->setTabToolTip(0, tr("The sample map that the set's TMX holds, as Tiled draws it."));
    tabs->addTab(sheetView_, tr("Sheet"));
    tabs->setTabToolTip(1, tr("The sheet image, each tile with its id under the pointer."));
    layout->addWidget(tabs, 1);
    auto* bar = new QHBoxLayout;
    grid_ = new QCheckBox(tr("Tile &grid"));
    grid_->setObjectName(QStringLiteral("grid"));
    grid_->setToolTip(tr("Marks the tiles' edges."));
    zoomLabel_ = new QLabel;
    zoomLabel_->setObjectName(QStringLiteral("zoom"));
    hover_ = new QLabel;
    hover_->setObjectName(QStringLiteral("hover"));
    bar->addWidget(grid_);
    bar->addWidget(zoomLabel_);
    bar->addStretch(1);
    bar->addWidget(hover_);
    layout->addLayout(bar);
    connect(grid_, &QCheckBox::toggled, this, [this](bool shown) {
        mapView_->SetGridShown(shown);
        sheetView_->SetGridShown(shown);
    });
    for (TileView* view : {mapView_, sheetView_}) {
        connect(view, &TileView::ZoomChanged, this, &SetsWindow::SetZoom);
        connect(view, &TileView::Hovered, this,
                [this](int id) { hover_->setText(id < 0 ? QString() : tr("Tile %1").arg(id)); });
    }
    SetZoom(1);
    return views;
}

QWidget* SetsWindow::BuildCommand() {
    auto* box = new QWidget;
    auto* layout = new QGridLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    command_ = new QLineEdit;
    command_->setObjectName(QStringLiteral("command"));
    command_->setToolTip(
        tr("The grass-tile command that writes these files. A command pasted "
           "here becomes the window's settings."));
    auto* label = new QLabel(tr("C&ommand"));
    label->setBuddy(command_);
    auto* copy = new QPushButton(tr("Co&py"));
    copy->setObjectName(QStringLiteral("copyCommand"));
    copy->setToolTip(tr("Copies the command to the clipboard."));
    commandMessage_ = AddMessage(QString(), QStringLiteral("commandMessage"));
    layout->addWidget(label, 0, 0);
    layout->addWidget(command_, 0, 1);
    layout->addWidget(copy, 0, 2);
    layout->addWidget(commandMessage_, 1, 1, 1, 2);
    Label(command_, QString(), QString(label->text()).remove(u'&'));
    connect(command_, &QLineEdit::editingFinished, this, &SetsWindow::OnCommandEdited);
    connect(copy, &QPushButton::clicked, this,
            [this]() { QApplication::clipboard()->setText(command_->text()); });
    return box;
}

void SetsWindow::BuildStatus() {
    // One line each, so that a long message moves nothing else in the window.
    status_ = new ElidedLabel;
    status_->setObjectName(QStringLiteral("status"));
    saveMessage_ = new ElidedLabel;
    saveMessage_->setObjectName(QStringLiteral("saveMessage"));
    saveProgress_ = new QProgressBar;
    saveProgress_->setObjectName(QStringLiteral("saveProgress"));
    saveProgress_->setMaximumWidth(160);
    saveCancel_ = new QPushButton(tr("Cancel saving"));
    saveCancel_->setObjectName(QStringLiteral("saveCancel"));
    saveCancel_->setToolTip(tr("Stops the save: no file is replaced."));
    progress_ = new QProgressBar;
    progress_->setObjectName(QStringLiteral("progress"));
    progress_->setMaximumWidth(200);
    cancel_ = new QPushButton(tr("Cancel"));
    cancel_->setObjectName(QStringLiteral("cancel"));
    cancel_->setToolTip(tr("Stops making the set."));
    statusBar()->addWidget(status_);
    statusBar()->addWidget(saveMessage_, 1);
    statusBar()->addWidget(saveProgress_);
    statusBar()->addWidget(saveCancel_);
    statusBar()->addPermanentWidget(progress_);
    statusBar()->addPermanentWidget(cancel_);
    // Both keep their room while hidden: otherwise the status bar would change its height as a
    // run starts and ends, and the whole window would be laid out and painted again each time.
    for (QWidget* widget : {static_cast<QWidget*>(progress_), static_cast<QWidget*>(cancel_)}) {
        QSizePolicy policy = widget->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        widget->setSizePolicy(policy);
    }
    progress_->hide();
    cancel_->hide();
    saveProgress_->hide();
    saveCancel_->hide();
    // A set made within kProgressDelay shows no progress at all: the bar and the button would
    // only flash, and painting them would delay the map.
    showProgress_.setSingleShot(true);
    showProgress_.setInterval(kProgressDelay);
    connect(&showProgress_, &QTimer::timeout, this, &SetsWindow::ShowProgress);
    connect(cancel_, &QPushButton::clicked, this, &SetsWindow::OnCancel);
    // The same for a save, whose progress is shown from the state its thread writes.
    saveShown_.setSingleShot(true);
    saveShown_.setInterval(kProgressDelay);
    connect(&saveShown_, &QTimer::timeout, this, &SetsWindow::ShowSaveProgress);
    saveUpdate_.setInterval(kSaveUpdateInterval);
    connect(&saveUpdate_, &QTimer::timeout, this, &SetsWindow::ShowSaveProgress);
    connect(saveCancel_, &QPushButton::clicked, this, &SetsWindow::OnCancelSave);
}

void SetsWindow::BuildMenus() {
    QMenu* file = menuBar()->addMenu(tr("&File"));
    QAction* save = file->addAction(tr("&Save for Tiled…"), this, &SetsWindow::SaveForTiled);
    save->setObjectName(QStringLiteral("saveForTiled"));
    save->setShortcut(QKeySequence::Save);
    save->setToolTip(tr("Writes the sheet, the TSX and the TMX, as the command does."));
    file->setToolTipsVisible(true);
    QAction* sheet = file->addAction(tr("Save s&heet…"), this, &SetsWindow::SaveSheet);
    sheet->setObjectName(QStringLiteral("saveSheet"));
    sheet->setToolTip(tr("Writes the sheet image alone, without the TSX and the TMX."));
    file->addSeparator();
    QAction* quit = file->addAction(tr("&Quit"), this, &QWidget::close);
    quit->setShortcut(QKeySequence::Quit);

    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    undo_ = edit->addAction(tr("&Undo"), this, &SetsWindow::Undo);
    undo_->setObjectName(QStringLiteral("undo"));
    undo_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    redo_ = edit->addAction(tr("&Redo"), this, &SetsWindow::Redo);
    redo_->setObjectName(QStringLiteral("redo"));
    redo_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));

    QMenu* view = menuBar()->addMenu(tr("&View"));
    QAction* in = view->addAction(tr("Zoom &in"), this, [this]() { ZoomBy(1); });
    in->setShortcuts({QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    QAction* out = view->addAction(tr("Zoom &out"), this, [this]() { ZoomBy(-1); });
    out->setShortcut(QKeySequence::ZoomOut);
    QAction* actual = view->addAction(tr("&Actual size"), this, [this]() { SetZoom(1); });
    actual->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    QAction* fit = view->addAction(tr("&Fit"), this, &SetsWindow::FitZoom);
    fit->setObjectName(QStringLiteral("fit"));
    fit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_9));
    fit->setToolTip(tr("The largest whole zoom at which the map fits the view."));
    view->setToolTipsVisible(true);
    QAction* grid = view->addAction(tr("Tile &grid"));
    grid->setCheckable(true);
    connect(grid, &QAction::toggled, grid_, &QCheckBox::setChecked);
    connect(grid_, &QCheckBox::toggled, grid, &QAction::setChecked);
    BuildHelpMenu();
}

void SetsWindow::BuildHelpMenu() {
    // Alt+H is the sheet columns' key already.
    QMenu* help = menuBar()->addMenu(tr("He&lp"));
    QAction* keys = help->addAction(tr("&Keys"), this, [this]() {
        ShowHelp(QStringLiteral("keysHelp"), tr("Keys"), KeysText());
    });
    keys->setObjectName(QStringLiteral("helpKeys"));
    keys->setShortcut(QKeySequence::HelpContents);
    QAction* settings = help->addAction(tr("&Settings"), this, [this]() {
        ShowHelp(QStringLiteral("settingsHelp"), tr("Settings"), SettingsText());
    });
    settings->setObjectName(QStringLiteral("helpSettings"));
    help->addSeparator();
    QAction* about = help->addAction(tr("&About grass-sets"), this, [this]() {
        ShowHelp(QStringLiteral("aboutHelp"), tr("About grass-sets"), AboutText());
    });
    about->setObjectName(QStringLiteral("helpAbout"));
}

void SetsWindow::ShowHelp(const QString& name, const QString& title, const QString& text) {
    // One box of each, kept once made, beside the window rather than in its way: the window
    // still takes keys.
    auto* box = findChild<QMessageBox*>(name, Qt::FindDirectChildrenOnly);
    if (box == nullptr) {
        box = new QMessageBox(QMessageBox::Information, title, QString(), QMessageBox::Close, this);
        box->setObjectName(name);
        box->setTextFormat(Qt::RichText);
        box->setWindowModality(Qt::NonModal);
    }
    box->setText(text);
    box->show();
    box->raise();
}

QString SetsWindow::KeysText() const {
    QString rows;
    const auto row = [&](const QString& keys, const QString& what) {
        rows += QStringLiteral("<tr><td><b>%1</b></td><td>%2</td></tr>")
                    .arg(keys.toHtmlEscaped(), what.toHtmlEscaped());
    };
    // The menus' own keys, as each action has them.
    for (const QAction* menu : menuBar()->actions()) {
        for (const QAction* action : menu->menu()->actions()) {
            QStringList keys;
            for (const QKeySequence& key : action->shortcuts()) {
                keys.append(key.toString(QKeySequence::NativeText));
            }
            if (!keys.isEmpty()) {
                row(keys.join(QStringLiteral(", ")), QString(action->text()).remove(u'&'));
            }
        }
    }
    row(tr("Ctrl+wheel"), tr("Zooms the map and the sheet at the pointer"));
    row(tr("Enter"), tr("Takes the value typed into a box, or the command typed or pasted"));
    row(tr("Ctrl+Z in a box"), tr("Undoes the typing still going, or else the last change"));
    row(tr("Tab, Shift+Tab"), tr("Go from control to control"));
    row(tr("Alt+letter"),
        tr("Goes to the control or menu whose caption has that letter underlined"));
    return QStringLiteral("<table cellspacing=\"4\">%1</table>").arg(rows);
}

QString SetsWindow::SettingsText() const {
    const auto tip = [this](const QWidget* control) {
        return std::pair{controlLabels_.at(control), control->toolTip()};
    };
    const std::vector<std::pair<QString, QString>> rows = {
        tip(kind_),
        {tr("Grass"),
         tr("Four colours of grass blades and the background, each as #rrggbb (its button opens "
            "the colour dialog) with a percentage: how much of the tile that colour's grass "
            "covers; the background's is the share of its dots.")},
        {tr("Ground"),
         tr("A terrain set's ground, in colours and percentages as the grass has them.")},
        tip(seed_),
        tip(count_),
        {controlLabels_.at(groundCount_), groundCount_->toolTip() + tr(" A terrain set's.")},
        {controlLabels_.at(transitionCount_),
         transitionCount_->toolTip() + tr(" A terrain set's.")},
        {controlLabels_.at(weights_), weights_->toolTip() + tr(" A tileset's.")},
        tip(sheetColumns_),
        tip(scale_),
        {controlLabels_.at(mapWidth_), tr("The sample map's width and height in tiles.")},
        tip(command_),
        {tr("Kept values"),
         tr("Each kind of set keeps what is its own (the ground, the counts, the weights, the "
            "sheet's columns) while the other kind is shown, and for the next start; what both "
            "show, such as the grass and the seed, goes with the switch.")},
    };
    QString text;
    for (const auto& [label, what] : rows) {
        text +=
            QStringLiteral("<p><b>%1</b>: %2</p>").arg(label.toHtmlEscaped(), what.toHtmlEscaped());
    }
    return text;
}

QString SetsWindow::AboutText() const {
    return tr("<p><b>grass-sets %1</b></p>"
              "<p>Makes tilesets and terrain sets of random seamless grass tiles for the map "
              "editor Tiled, and shows the grass-tile command that writes the same files.</p>"
              "<p>Copyright (c) 2026 The Draw Grass developers. grass-sets is free software "
              "under the MIT licence.</p>"
              "<p>It uses Qt %2, under the GNU Lesser General Public License version 3 "
              "(LGPL-3.0). The licences come with the program: in its <i>licenses</i> folder "
              "on Windows, and in /usr/share/doc/draw-grass/copyright on Debian.</p>")
        .arg(QStringLiteral(GRASS_VERSION), QString::fromLatin1(qVersion()));
}

void SetsWindow::ShowLayer(const ColorColumns& columns, LayerControls* layer) {
    for (std::size_t column = 0; column < columns.size(); ++column) {
        const QColor color = ColorOf(columns[column]);
        ColumnControls& controls = (*layer)[column];
        // A swatch set again repaints its button even when it is the same one.
        if (controls.swatch != color) {
            controls.color->setIcon(Swatch(color));
            controls.swatch = color;
        }
        SetTextIfChanged(controls.hex, color.name());
        SetValueIfChanged(controls.percent, columns[column].percent);
    }
}

void SetsWindow::ShowJob(const SetJob& job) {
    const QList<QWidget*> controls = settingsForm_->findChildren<QWidget*>();
    for (QWidget* control : controls) {
        control->blockSignals(true);
    }
    // A refused value stays in its box, beside its reason, until it is mended.
    std::vector<std::pair<QLineEdit*, QString>> refusedTexts;
    std::vector<std::pair<QSpinBox*, int>> refusedValues;
    for (const auto& [control, message] : refusals_) {
        if (auto* box = qobject_cast<QLineEdit*>(control)) {
            refusedTexts.emplace_back(box, box->text());
        } else if (auto* spin = qobject_cast<QSpinBox*>(control)) {
            refusedValues.emplace_back(spin, spin->value());
        }
    }
    const bool terrain = std::holds_alternative<TerrainJob>(job);
    kind_->setCurrentIndex(terrain ? kTerrain : kTileset);
    SetTextIfChanged(seed_, SeedText(job));
    std::visit(
        [this](const auto& kind) {
            SetValueIfChanged(sheetColumns_, kind.sheetColumns);
            SetValueIfChanged(scale_, kind.scale);
            SetValueIfChanged(mapWidth_, kind.mapWidth);
            SetValueIfChanged(mapHeight_, kind.mapHeight);
        },
        job);
    if (terrain) {
        const auto& set = std::get<TerrainJob>(job);
        ShowLayer(set.grassColumns, &grass_);
        ShowLayer(set.groundColumns, &ground_);
        SetValueIfChanged(count_, set.grassCount);
        SetValueIfChanged(groundCount_, set.groundCount);
        SetValueIfChanged(transitionCount_, set.transitionCount);
    } else {
        const auto& set = std::get<TilesetJob>(job);
        ShowLayer(set.columns, &grass_);
        SetValueIfChanged(count_, set.count);
        QStringList weights;
        for (double weight : set.weights) {
            weights.append(QString::number(weight, 'g', 17));
        }
        SetTextIfChanged(weights_, weights.join(u','));
    }
    for (const auto& [box, text] : refusedTexts) {
        SetTextIfChanged(box, text);
    }
    for (const auto& [spin, value] : refusedValues) {
        SetValueIfChanged(spin, value);
    }
    for (QWidget* control : controls) {
        // What was typed into a box is the job's now: Undo takes it back, not the box.
        if (auto* box = qobject_cast<QLineEdit*>(control);
            box != nullptr && (box->isUndoAvailable() || box->isRedoAvailable())) {
            const int cursor = box->cursorPosition();
            box->setText(box->text());
            box->setCursorPosition(cursor);
        }
        control->blockSignals(false);
    }
    groundGroup_->setVisible(terrain);
    for (QWidget* widget : terrainOnly_) {
        widget->setVisible(terrain);
    }
    for (QWidget* widget : tilesetOnly_) {
        widget->setVisible(!terrain);
    }
}

bool SetsWindow::ReadColumn(const LayerControls& layer, const QString& option,
                            const QWidget* control, ColorColumns* columns, QString* error) const {
    static const QRegularExpression hex(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    for (std::size_t column = 0; column < layer.size(); ++column) {
        ColorColumn& read = (*columns)[column];
        if (control == layer[column].percent) {
            read.percent = layer[column].percent->value();
        }
        if (control != layer[column].hex) {
            continue;
        }
        const QString text = layer[column].hex->text().trimmed();
        if (!hex.match(text).hasMatch()) {
            *error = tr("%1 %2: \"%3\" is not a colour in the form #rrggbb.")
                         .arg(option)
                         .arg(column)
                         .arg(text);
            return false;
        }
        // A colour that the box shows as it is drawn keeps the components it was given.
        const QColor color(text);
        if (color != ColorOf(read)) {
            read.red = color.red();
            read.green = color.green();
            read.blue = color.blue();
        }
    }
    return true;
}

bool SetsWindow::ReadControl(const QWidget* control, SetJob* job, QString* error) const {
    *job = job_;
    const int oldTiles = TileCountOf(job_);
    auto* terrain = std::get_if<TerrainJob>(job);
    auto* tileset = std::get_if<TilesetJob>(job);
    const auto spin = [control](const QSpinBox* box) {
        return control == box ? std::optional<int>(box->value()) : std::nullopt;
    };
    if (control == seed_) {
        float seed = 0;
        if (!ReadSeed(seed_->text().trimmed(), &seed, error)) {
            return false;
        }
        std::visit([seed](auto& kind) { kind.seed = seed; }, *job);
    } else if (control == weights_ && tileset != nullptr) {
        tileset->weights.clear();
        const QString weights = weights_->text().trimmed();
        if (!weights.isEmpty() && !ReadWeights(weights, tileset->count, &tileset->weights, error)) {
            return false;
        }
    } else if (const auto count = spin(count_)) {
        (terrain != nullptr ? terrain->grassCount : tileset->count) = *count;
    } else if (const auto ground = spin(groundCount_); ground && terrain != nullptr) {
        terrain->groundCount = *ground;
    } else if (const auto transition = spin(transitionCount_); transition && terrain != nullptr) {
        terrain->transitionCount = *transition;
    } else if (const auto columns = spin(sheetColumns_)) {
        std::visit([&](auto& kind) { kind.sheetColumns = *columns; }, *job);
    } else if (const auto scale = spin(scale_)) {
        std::visit([&](auto& kind) { kind.scale = *scale; }, *job);
    } else if (const auto width = spin(mapWidth_)) {
        std::visit([&](auto& kind) { kind.mapWidth = *width; }, *job);
    } else if (const auto height = spin(mapHeight_)) {
        std::visit([&](auto& kind) { kind.mapHeight = *height; }, *job);
    } else {
        ColorColumns& grass = terrain != nullptr ? terrain->grassColumns : tileset->columns;
        if (!ReadColumn(grass_, QStringLiteral("--column"), control, &grass, error) ||
            (terrain != nullptr && !ReadColumn(ground_, QStringLiteral("--ground-column"), control,
                                               &terrain->groundColumns, error))) {
            return false;
        }
    }
    // A sheet laid out by default follows the number of tiles, as grass-tile's does.
    const int tiles = TileCountOf(*job);
    const int oldColumns = std::visit([](const auto& kind) { return kind.sheetColumns; }, job_);
    if (tiles != oldTiles && oldColumns == DefaultSheetColumns(oldTiles)) {
        std::visit([tiles](auto& kind) { kind.sheetColumns = DefaultSheetColumns(tiles); }, *job);
    }
    return true;
}

void SetsWindow::OnSettingsChanged(QWidget* control) {
    SetJob job;
    QString error;
    if (!ReadControl(control, &job, &error)) {
        Refuse(control, error);
        return;
    }
    ConsiderJob(job, control);
}

void SetsWindow::OnKindChanged() {
    ConsiderJob(ConvertedTo(kind_->currentIndex(), job_, kept_), kind_);
}

void SetsWindow::OnSeedFromClock() {
    SetJob job = job_;
    std::visit([](auto& kind) { kind.seed = TimeOfDaySeconds(); }, job);
    ConsiderJob(job, seed_);
}

void SetsWindow::OnColorButton(LayerControls* layer, int column) {
    ColumnControls& controls = (*layer)[std::size_t(column)];
    const QColor chosen =
        QColorDialog::getColor(QColor(controls.hex->text()), this, controls.color->text());
    if (chosen.isValid()) {
        controls.hex->setText(chosen.name());
        OnSettingsChanged(controls.hex);
    }
}

void SetsWindow::OnCommandEdited() {
    const QString shown = ShellCommand(WriteCommandLine(AsTileJob(job_)));
    if (command_->text() == shown) {
        // Mended back to the job's own command: its refusal has no cause any more.
        Accept(command_);
        return;
    }
    if (command_->text().size() > kMostPastedCommand) {
        Refuse(command_, tr("The command is longer than 32,767 characters, the most that a "
                            "command pasted here may have: nothing was changed."));
        return;
    }
    QStringList words;
    QString error;
    if (!SplitShellCommand(command_->text(), &words, &error)) {
        Refuse(command_, error);
        return;
    }
    ParsedCommandLine parsed;
    if (!ParseTileCommandLine(words, TimeOfDaySeconds(), &parsed, &error)) {
        Refuse(command_, error);
        return;
    }
    if (parsed.action != ParsedCommandLine::Action::Make) {
        Refuse(command_, tr("The command makes no set: it asks for grass-tile's help or version."));
        return;
    }
    if (const auto* tileset = std::get_if<TilesetJob>(&parsed.job)) {
        ConsiderJob(*tileset, command_);
    } else if (const auto* terrain = std::get_if<TerrainJob>(&parsed.job)) {
        ConsiderJob(*terrain, command_);
    } else {
        Refuse(command_, tr("The command makes tiles, not a set: give it --tileset or --terrain."));
    }
}

void SetsWindow::ConsiderJob(const SetJob& job, QWidget* source) {
    SetJob read;
    QString error;
    if (!CheckedByReaders(job, &read, &error)) {
        Refuse(source, error);
        return;
    }
    // A command taken sets every control anew.
    if (source == command_) {
        refusals_.clear();
    }
    Accept(source);
    if (read == job_) {
        ShowJob(job_);
        return;
    }
    AdoptJob(read, true, true);
    RecheckRefusals();
}

void SetsWindow::RecheckRefusals() {
    // A value refused for what another setting held is taken once that has changed, as a
    // step of its own; one still refused says its reason of now.
    const std::vector<std::pair<QWidget*, QString>> refused = refusals_;
    for (const auto& [control, message] : refused) {
        if (control != command_ && control != kind_) {
            OnSettingsChanged(control);
        }
    }
}

void SetsWindow::AdoptJob(const SetJob& job, bool remember, bool make) {
    if (remember) {
        history_.resize(at_ + 1);
        history_.push_back(job);
        at_ = history_.size() - 1;
    }
    // The job left keeps what is its kind's own for a return to that kind.
    if (job.index() != job_.index()) {
        kept_ = job_;
    }
    job_ = job;
    if (make) {
        // First, so that the set is being made while the controls show the job.
        runner_.Start(job_);
        progress_->setValue(0);
        showProgress_.start();
    }
    // Writing the settings file costs milliseconds: it is left until the changes pause.
    remember_.start();
    ShowJob(job_);
    // The box holds one character more than a pasted command may have, so that a longer paste
    // is refused rather than cut short; and the whole of the window's own command, however long.
    const QString command = ShellCommand(WriteCommandLine(AsTileJob(job_)));
    command_->setMaxLength(std::max(kMostPastedCommand + 1, int(command.size())));
    command_->setText(command);
    Accept(command_);
    ForgetHiddenRefusals();
    ShowRefusals();
    UpdateHistoryActions();
    UpdateSaveMessage();
}

void SetsWindow::ShowProgress() {
    status_->setText(tr("Making the set…"));
    progress_->show();
    cancel_->show();
}

void SetsWindow::HideProgress() {
    showProgress_.stop();
    progress_->hide();
    cancel_->hide();
}

void SetsWindow::RememberJob() {
    remember_.stop();
    KeepSettings([this](QSettings& settings) {
        settings.setValue(kJobKey, WriteCommandLine(AsTileJob(job_)));
        if (kept_) {
            settings.setValue(kKeptKey, WriteCommandLine(AsTileJob(*kept_)));
        } else {
            settings.remove(kKeptKey);
        }
    });
}

void SetsWindow::KeepSettings(const std::function<void(QSettings&)>& write) {
    QSettings settings;
    write(settings);
    settings.sync();
    if (settings.status() == QSettings::NoError || settingsLost_) {
        return;
    }
    settingsLost_ = true;
    auto* box = new QMessageBox(
        QMessageBox::Warning, tr("Settings not kept"),
        tr("The settings cannot be written to %1, so the next start will not have them: "
           "the set, the folder saved in. The files you save are not affected.")
            .arg(QDir::toNativeSeparators(settings.fileName())),
        QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("settingsNotKept"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
}

void SetsWindow::Refuse(QWidget* control, const QString& message) {
    Accept(control);
    refusals_.emplace_back(control, message);
    ShowRefusals();
}

void SetsWindow::Accept(QWidget* control) {
    std::erase_if(refusals_, [control](const auto& refusal) { return refusal.first == control; });
    ShowRefusals();
}

void SetsWindow::ForgetHiddenRefusals() {
    std::erase_if(refusals_, [this](const auto& refusal) {
        return refusal.first != command_ && !refusal.first->isVisibleTo(this);
    });
}

void SetsWindow::ShowRefusals() {
    ClearMessages();
    for (const auto& [control, message] : refusals_) {
        ShowRefusal(message);
    }
}

bool SetsWindow::MaySave() {
    if (refusals_.empty()) {
        return true;
    }
    QStringList named;
    for (const auto& [control, message] : refusals_) {
        const auto label = controlLabels_.find(control);
        named.append(label != controlLabels_.end() ? label->second : control->objectName());
    }
    named.removeDuplicates();
    ShowSaveMessage(
        tr("Nothing was saved: %1 shows a refused value, in red beside it; mend it first.")
            .arg(named.join(QStringLiteral(", "))),
        job_);
    return false;
}

void SetsWindow::ShowRefusal(const QString& message) {
    QLabel* place = commandMessage_;
    qsizetype first = message.size();
    for (const auto& [option, label] : messages_) {
        // An option counts where it stands as a word of its own: "--count", not "--ground-count".
        const QRegularExpression word(QStringLiteral("(^|[^-\\w])") +
                                      QRegularExpression::escape(option) +
                                      QStringLiteral("($|[^-\\w])"));
        const QRegularExpressionMatch match = word.match(message);
        if (match.hasMatch() && match.capturedStart() < first && label->parentWidget() != nullptr &&
            !label->parentWidget()->isHidden()) {
            first = match.capturedStart();
            place = label;
        }
    }
    // Placed by the options that the message names, and shown in the window's own words.
    const QString words = InWindowWords(message, optionLabels_);
    place->setText(place->text().isEmpty() ? words : place->text() + u'\n' + words);
    place->show();
}

void SetsWindow::ClearMessages() {
    for (const auto& [option, label] : messages_) {
        label->clear();
        label->hide();
    }
    commandMessage_->clear();
    commandMessage_->hide();
}

void SetsWindow::OnMade(const SetResult& result) {
    HideProgress();
    // Both views paint the cells in view from the sheet's tiles: no picture of the whole map is
    // made here, so that a map of any size is shown at once. The sheet is converted to the
    // views' format once, for both.
    const QImage sheet = result.sheet.convertToFormat(QImage::Format_RGB32);
    mapView_->SetTiles(sheet, result.tileSide, result.sheetColumns, result.mapWidth,
                       result.mapCells);
    const int columns = result.sheetColumns;
    const int tiles =
        result.tileSide > 0 && columns > 0
            ? (result.sheet.width() / result.tileSide) * (result.sheet.height() / result.tileSide)
            : 0;
    std::vector<int> ids(std::size_t(std::max(0, tiles)));
    for (std::size_t id = 0; id < ids.size(); ++id) {
        ids[id] = int(id);
    }
    sheetView_->SetTiles(sheet, result.tileSide, columns, columns, std::move(ids));
    FitFirstPicture();
    // A pasted command may name no map; the map size's boxes still show a size.
    if (result.mapCells.empty()) {
        status_->setText(tr("%1 tiles, and no sample map: the command names no --map NAME.tmx.")
                             .arg(TileCountOf(job_)));
        return;
    }
    status_->setText(tr("%1 tiles, a map of %2 × %3.")
                         .arg(TileCountOf(job_))
                         .arg(result.mapWidth)
                         .arg(result.mapHeight));
}

void SetsWindow::OnFailed(const QString& reason) {
    HideProgress();
    mapView_->Clear();
    sheetView_->Clear();
    status_->setText(tr("The set could not be made: %1").arg(InWindowWords(reason, optionLabels_)));
}

void SetsWindow::OnProgress(int done, int total) {
    progress_->setRange(0, total);
    progress_->setValue(done);
}

void SetsWindow::OnCancel() {
    runner_.Cancel();
    HideProgress();
    mapView_->Clear();
    sheetView_->Clear();
    status_->setText(tr("Cancelled: change a setting to make the set."));
}

void SetsWindow::SaveForTiled() {
    if (writing_ || !MaySave()) {
        return;
    }
    const QString answer =
        ask_(this, tr("Save for Tiled"), NameToPropose(PathsOfSet(job_).tsx, false),
             tr("Tiled tilesets (*.tsx)"));
    if (answer.isEmpty()) {
        return;
    }
    const QString path = AnsweredName(answer, {QStringLiteral(".tsx")});
    NoteUnsaved(path, false);  // until it is saved
    SetJob named;
    QString error;
    if (!CheckedByReaders(NamedAfter(path, job_), &named, &error)) {
        ShowSaveMessage(tr("Nothing was saved: %1").arg(InWindowWords(error, optionLabels_)),
                        job_);
        return;
    }
    if (!MayReplace(named)) {
        ShowSaveMessage(tr("Nothing was saved."), job_);
        return;
    }
    RememberFolder(path);
    StartWriting(named, false, QString());
}

void SetsWindow::SaveSheet() {
    if (writing_ || !MaySave()) {
        return;
    }
    const QString answer = ask_(this, tr("Save sheet"), NameToPropose(PathsOfSet(job_).sheet, true),
                                tr("Images (*.png *.bmp)"));
    if (answer.isEmpty()) {
        return;
    }
    // The writer knows the format by the name's end alone and writes no other than these.
    const QStringList extensions = {QStringLiteral(".png"), QStringLiteral(".bmp")};
    const QString path = AnsweredName(answer, extensions);
    NoteUnsaved(path, true);
    if (IsOnlyAnExtension(path, extensions)) {
        ShowSaveMessage(tr("Nothing was saved: \"%1\" is only an extension: put a name "
                           "before it, such as Grass%2.")
                            .arg(path, path.right(4)),
                        job_);
        return;
    }
    RememberFolder(path);
    StartWriting(job_, true, path);
}

QString SetsWindow::NameToPropose(const QString& named, bool sheet) const {
    const auto unsaved = unsaved_.find(sheet);
    if (unsaved != unsaved_.end() && unsaved->second.second == named) {
        return unsaved->second.first;
    }
    return QDir(FolderToPropose(lastFolder_, named)).filePath(QFileInfo(named).fileName());
}

void SetsWindow::NoteUnsaved(const QString& typed, bool sheet) {
    unsaved_[sheet] = {typed, sheet ? PathsOfSet(job_).sheet : PathsOfSet(job_).tsx};
}

bool SetsWindow::MayReplace(const SetJob& named) {
    const SetPaths paths = PathsOfSet(named);
    QStringList existing;
    for (const auto& [file, lastFile] :
         {std::pair{paths.sheet, lastSaved_.sheet}, {paths.map, lastSaved_.map}}) {
        if (!file.isEmpty() && QFileInfo::exists(file) &&
            (lastFile.isEmpty() ||
             QFileInfo(file).absoluteFilePath() != QFileInfo(lastFile).absoluteFilePath())) {
            existing.append(QDir::toNativeSeparators(file));
        }
    }
    return existing.isEmpty() || replace_(this, existing);
}

void SetsWindow::RememberFolder(const QString& file) {
    lastFolder_ = QFileInfo(file).absolutePath();
    KeepSettings([this](QSettings& settings) { settings.setValue(kFolderKey, lastFolder_); });
}

void SetsWindow::StartWriting(const SetJob& job, bool sheetOnly, const QString& sheetPath) {
    if (writer_.joinable()) {
        writer_.join();
    }
    writing_ = true;
    save_ = std::make_shared<SaveState>();
    // About the set shown, which the save of the files named after the answer writes.
    ShowSaveMessage(tr("Saving…"), job_);
    saveShown_.start();
    // The save threads may end before the window does: the user-interface thread, which
    // outlives them, finds the image formats for them, at the first save rather than at start.
    FindImageFormats();
    writer_ = std::jthread([this, job, sheetOnly, sheetPath, maker = maker_, state = save_]() {
        // The maker tells how far it has come and stops when asked, as for the map; so does the
        // writer, up to the renames, so that a cancelled save replaces nothing.
        const RunControl control = [&state](int done, int total) {
            state->total.store(total);
            state->done.store(done);
            return !state->cancel.load();
        };
        const GoOn goOn = [&state]() { return !state->cancel.load(); };
        SetResult result;
        QString error;
        bool written = maker(job, control, &result, &error);
        if (written && !state->cancel.load()) {
            state->stage.store(SaveState::Writing);
            written = sheetOnly ? WriteImageFile(WithSheetResolution(result.sheet), sheetPath,
                                                 ImageFormatFor(sheetPath), &error, goOn)
                                : WriteSetResult(result, PathsOfSet(job), &error, goOn);
        }
        QString message = error;
        if (written) {
            const SetPaths paths = PathsOfSet(job);
            message = sheetOnly ? tr("Saved %1.").arg(sheetPath)
                                : tr("Saved %1, %2 and %3.").arg(paths.sheet, paths.tsx, paths.map);
        } else if (state->cancel.load()) {
            message.clear();
        }
        QMetaObject::invokeMethod(
            this,
            [this, job, sheetOnly, written, message]() {
                OnWritten(job, sheetOnly, written, message);
            },
            Qt::QueuedConnection);
    });
}

void SetsWindow::OnWritten(const SetJob& job, bool sheetOnly, bool written,
                           const QString& message) {
    writing_ = false;
    HideSaveProgress();
    const bool cancelled = !written && message.isEmpty();
    lastSaveFailed_ = !written && !cancelled;
    if (closeWhenSaved_) {
        // A failure stays to be read; otherwise the window closes, as the user asked.
        closeWhenSaved_ = false;
        if (!lastSaveFailed_) {
            CloseSoon();
        }
    }
    if (cancelled) {
        ShowSaveMessage(tr("The save was cancelled: no file was replaced."), saveJob_);
        return;
    }
    if (!written) {
        ShowSaveMessage(tr("Saving failed: %1").arg(message), saveJob_);
        return;
    }
    unsaved_.erase(sheetOnly);
    if (sheetOnly) {
        ShowSaveMessage(message, saveJob_);
        return;
    }
    // The set as it was when the save began, now named after the saved files as the job is.
    ShowSaveMessage(message, WithNamesOf(job, saveJob_));
    lastSaved_ = PathsOfSet(job);
    // The command names the saved files from now on. A change made while the files were being
    // written stays: only the names are taken, so the map shown is the job's already.
    const SetJob named = WithNamesOf(job, job_);
    if (named != job_) {
        AdoptJob(named, true, false);
    }
}

void SetsWindow::ShowSaveProgress() {
    if (!writing_) {
        return;
    }
    const int stage = save_->stage.load();
    const int total = save_->total.load();
    if (save_->cancel.load()) {
        saveText_ = tr("Cancelling the save…");
    } else if (stage == SaveState::Making) {
        saveText_ = tr("Saving: making the tiles…");
    } else {
        saveText_ = tr("Saving: writing the files…");
    }
    UpdateSaveMessage();
    // The tiles are counted as they are made; the encoding of the sheet tells no progress.
    if (stage == SaveState::Making && total > 0) {
        saveProgress_->setRange(0, total);
        saveProgress_->setValue(save_->done.load());
    } else {
        saveProgress_->setRange(0, 0);
    }
    saveProgress_->show();
    saveCancel_->show();
    saveUpdate_.start();
}

void SetsWindow::HideSaveProgress() {
    saveShown_.stop();
    saveUpdate_.stop();
    saveProgress_->hide();
    saveCancel_->hide();
    saveCancel_->setEnabled(true);
}

void SetsWindow::OnCancelSave() {
    if (!writing_) {
        return;
    }
    save_->cancel.store(true);
    saveCancel_->setEnabled(false);
    ShowSaveProgress();
}

void SetsWindow::ShowSaveMessage(const QString& text, const SetJob& job) {
    saveText_ = text;
    saveJob_ = job;
    UpdateSaveMessage();
}

void SetsWindow::UpdateSaveMessage() {
    // A message about another set than the one shown would be taken for this one's.
    if (!writing_ && !saveText_.isEmpty() && saveJob_ != job_) {
        saveMessage_->setText(tr("%1 The settings have changed since.").arg(saveText_));
        return;
    }
    saveMessage_->setText(saveText_);
}

void SetsWindow::closeEvent(QCloseEvent* event) {
    if (!writing_) {
        QMainWindow::closeEvent(event);
        return;
    }
    event->ignore();
    if (askingToClose_) {
        return;
    }
    QMessageBox box(QMessageBox::Question, tr("Grass sets"),
                    tr("The set is still being saved. Close the window once the save has "
                       "ended, or cancel the save, which replaces no file, and close it now?"),
                    QMessageBox::NoButton, this);
    QPushButton* wait = box.addButton(tr("&Wait, then close"), QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(tr("&Cancel the save"), QMessageBox::DestructiveRole);
    QPushButton* keep = box.addButton(tr("&Keep the window open"), QMessageBox::RejectRole);
    box.setDefaultButton(wait);
    box.setEscapeButton(keep);
    askingToClose_ = true;
    box.exec();
    askingToClose_ = false;
    if (box.clickedButton() == keep || box.clickedButton() == nullptr) {
        return;
    }
    if (!writing_) {
        // The save ended while the question was open: a failure stays to be read.
        if (!lastSaveFailed_) {
            CloseSoon();
        }
        return;
    }
    closeWhenSaved_ = true;
    if (box.clickedButton() == cancel) {
        OnCancelSave();
    }
}

void SetsWindow::CloseSoon() {
    // Queued: the window is not closed again from inside its own close or save handler.
    QMetaObject::invokeMethod(
        this, [this]() { close(); }, Qt::QueuedConnection);
}

void SetsWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    FitFirstPicture();
}

void SetsWindow::Undo() {
    if (at_ == 0) {
        return;
    }
    --at_;
    refusals_.clear();
    AdoptJob(history_[at_], false, true);
}

void SetsWindow::Redo() {
    if (at_ + 1 >= history_.size()) {
        return;
    }
    ++at_;
    refusals_.clear();
    AdoptJob(history_[at_], false, true);
}

void SetsWindow::UpdateHistoryActions() {
    undo_->setEnabled(at_ > 0);
    redo_->setEnabled(at_ + 1 < history_.size());
}

void SetsWindow::WatchWheels() {
    for (QAbstractSpinBox* box : settingsForm_->findChildren<QAbstractSpinBox*>()) {
        box->setFocusPolicy(Qt::StrongFocus);
        box->installEventFilter(this);
    }
    for (QComboBox* box : settingsForm_->findChildren<QComboBox*>()) {
        box->setFocusPolicy(Qt::StrongFocus);
        box->installEventFilter(this);
    }
}

bool SetsWindow::PassWheelOn(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QWidget*>(watched);
    if (box == nullptr || box->hasFocus()) {
        return false;
    }
    QScrollArea* column = settingsColumn_;
    const auto* wheel = static_cast<QWheelEvent*>(event);
    const QPointF at = column->viewport()->mapFromGlobal(wheel->globalPosition());
    QWheelEvent passed(at, wheel->globalPosition(), wheel->pixelDelta(), wheel->angleDelta(),
                       wheel->buttons(), wheel->modifiers(), wheel->phase(), wheel->inverted(),
                       wheel->source());
    QCoreApplication::sendEvent(column->viewport(), &passed);
    return true;
}

void SetsWindow::WatchHistoryKeys() {
    for (QLineEdit* box : centralWidget()->findChildren<QLineEdit*>()) {
        box->installEventFilter(this);
    }
    for (QAbstractSpinBox* box : centralWidget()->findChildren<QAbstractSpinBox*>()) {
        box->installEventFilter(this);
    }
}

bool SetsWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel) {
        return PassWheelOn(watched, event);
    }
    if (event->type() != QEvent::ShortcutOverride) {
        return QMainWindow::eventFilter(watched, event);
    }
    const QKeySequence keys(static_cast<QKeyEvent*>(event)->keyCombination());
    const bool undo = keys == undo_->shortcut();
    if (!undo && keys != redo_->shortcut()) {
        return false;
    }
    // A spin box's text is its line edit's.
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box == nullptr) {
        box = watched->findChild<QLineEdit*>();
    }
    // A box still being typed in undoes and redoes its own typing; one whose entry the job has
    // taken leaves the keys to the window, as the box's own undo would only set its text back.
    return box != nullptr && !(undo ? box->isUndoAvailable() : box->isRedoAvailable());
}

void SetsWindow::ZoomBy(int steps) {
    SetZoom(mapView_->Zoom() + steps);
}

void SetsWindow::SetZoom(int zoom) {
    mapView_->SetZoom(zoom);
    sheetView_->SetZoom(zoom);
    zoomLabel_->setText(tr("Zoom %1×").arg(mapView_->Zoom()));
}

void SetsWindow::FitZoom() {
    TileView* view = mapView_->HasPicture() ? mapView_ : sheetView_;
    SetZoom(view->FitZoom());
}

void SetsWindow::FitFirstPicture() {
    if (firstPictureFitted_ || !mapView_->isVisible() ||
        (!mapView_->HasPicture() && !sheetView_->HasPicture())) {
        return;
    }
    firstPictureFitted_ = true;
    FitZoom();
}
