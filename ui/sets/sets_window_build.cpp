// SPDX-License-Identifier: MIT
// The building of the sets window's controls: the settings, the views, the command, the status
// line and the menus.
#include <algorithm>
#include <chrono>
#include <limits>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "tile/job_limits.h"
#include "tile/options.h"
#include "ui/sets/elided_label.h"
#include "ui/sets/sets_window.h"
#include "ui/sets/tile_view.h"

namespace {

// How long a set is being made before its progress shows.
constexpr std::chrono::milliseconds kProgressDelay(150);
// How often a save's progress is shown.
constexpr std::chrono::milliseconds kSaveUpdateInterval(50);

}  // namespace

// Puts the form together from the top down and returns it without a parent, for the caller to
// place. No control gets the job's values here: ShowJob sets them later, and finds the controls
// again as children of settingsForm_ to silence their signals meanwhile. A control added here must
// therefore sit somewhere under settingsForm_, or setting it would come back as if the user had
// changed it.
QWidget* SetsWindow::BuildSettings() {
    settingsForm_ = new QWidget;
    auto* column = new QVBoxLayout(settingsForm_);

    auto* what = new QGroupBox(tr("What to make"));
    auto* whatLayout = new QVBoxLayout(what);
    kind_ = new QComboBox;
    kind_->setObjectName(QStringLiteral("kind"));
    // The order of the rows gives the index its meaning: ShowJob selects a row by kTileset or
    // kTerrain, and OnKindChanged hands currentIndex() to ConvertedTo.
    kind_->addItem(tr("A tileset of variants"));
    kind_->addItem(tr("A terrain set of grass and ground"));
    kind_->setToolTip(
        tr("A tileset of grass variants for Tiled's random mode, or a terrain set "
           "for Tiled's terrain brush where grass meets ground."));
    whatLayout->addWidget(kind_);
    Label(kind_, QString(), what->title());
    column->addWidget(what);
    // Connected only once the rows are in: the first row added to an empty combo box moves its
    // index from -1 to 0 and emits currentIndexChanged, which would run OnKindChanged before the
    // other controls exist.
    connect(kind_, &QComboBox::currentIndexChanged, this, &SetsWindow::OnKindChanged);

    column->addWidget(
        BuildLayer(tr("Grass"), QStringLiteral("--column"), QStringLiteral("grass"), &grass_));
    // Kept in a member, unlike the grass group, because ShowJob hides the whole group while a
    // tileset is shown.
    groundGroup_ = BuildLayer(tr("Ground"), QStringLiteral("--ground-column"),
                              QStringLiteral("ground"), &ground_);
    column->addWidget(groundGroup_);
    for (auto [layer, option] :
         {std::pair{QStringLiteral("grass"), QStringLiteral("--column")},
          std::pair{QStringLiteral("ground"), QStringLiteral("--ground-column")}}) {
        // findChild looks through the form's descendants, so both groups must already be in the
        // column, whose layout makes them children of the form. The name is the one BuildLayer
        // gives: grass becomes grassGroup.
        auto* group = settingsForm_->findChild<QGroupBox*>(layer + QStringLiteral("Group"));
        QLabel* message = AddMessage(option, layer + QStringLiteral("Message"));
        for (int index = 0; index < kColumnCount; ++index) {
            // A layer's columns share one label. AddMessage has filed it under column -1; filed
            // under each index too, it takes a refusal of column 0 and one of the option as a
            // whole alike.
            messages_[{option, index}] = message;
        }
        // Goes below the grid, in the group's outer layout, and makes the group the label's
        // parent. ShowRefusal asks whether that parent is hidden: while the ground group is, its
        // refusals go beside the command.
        group->layout()->addWidget(message);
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
    // Read on Enter or when the focus leaves, not at each key, so that a half-typed seed is
    // neither refused nor made into a set.
    connect(seed_, &QLineEdit::editingFinished, this, [this]() { OnSettingsChanged(seed_); });
    // The button does not write to the box: OnSeedFromClock puts the seed into a copy of the job,
    // and ShowJob then shows it in the box.
    connect(clock, &QPushButton::clicked, this, &SetsWindow::OnSeedFromClock);

    auto* tiles = new QGroupBox(tr("Tiles and map"));
    auto* form = new QFormLayout(tiles);
    // Wraps the field and its message in one widget, so that the form has a single row for both
    // and hiding that widget hides both. The widget is also the message's parent, by which
    // ShowRefusal tells whether the setting is shown.
    const auto addRow = [&](const QString& label, QWidget* field, const QString& option,
                            const QString& name, std::vector<QWidget*>* only) {
        auto* row = new QWidget;
        auto* rowLayout = new QVBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->addWidget(field);
        rowLayout->addWidget(AddMessage(option, name + QStringLiteral("Message")));
        auto* caption = new QLabel(label);
        caption->setBuddy(field);
        // The label is copied first, as remove() changes the string it is called on: "V&ariants"
        // stays the caption's text, with its Alt key, and "Variants" is the name used in messages.
        Label(field, option, QString(label).remove(u'&'));
        form->addRow(caption, row);
        // Null for a row that both kinds show. Otherwise the caption goes into the list beside the
        // row, since ShowJob sets the visibility of each widget listed and a caption left out
        // would stay behind alone.
        if (only != nullptr) {
            only->push_back(caption);
            only->push_back(row);
        }
    };
    count_ = AddSpin(QStringLiteral("count"), QStringLiteral("--count"),
                     tr("How many grass variants the set has, each from its own seed."));
    addRow(tr("V&ariants"), count_, QStringLiteral("--count"), QStringLiteral("count"), nullptr);
    groundCount_ = AddSpin(QStringLiteral("groundCount"), QStringLiteral("--ground-count"),
                           tr("How many all-ground tiles the terrain set has."));
    addRow(tr("G&round variants"), groundCount_, QStringLiteral("--ground-count"),
           QStringLiteral("groundCount"), &terrainOnly_);
    transitionCount_ =
        AddSpin(QStringLiteral("transitionCount"), QStringLiteral("--transition-count"),
                tr("How many variants each tile where grass meets ground has."));
    addRow(tr("Tra&nsition variants"), transitionCount_, QStringLiteral("--transition-count"),
           QStringLiteral("transitionCount"), &terrainOnly_);
    // A line of text, as the list is as long as the set has variants: ReadControl hands it to
    // ReadWeights together with the tileset's count. Empty text leaves the job's list of weights
    // empty.
    weights_ = new QLineEdit;
    weights_->setObjectName(QStringLiteral("weights"));
    weights_->setPlaceholderText(tr("all equal"));
    weights_->setToolTip(
        tr("Each variant's probability in Tiled's random mode, such as 4,1,1; "
           "empty: all equal."));
    connect(weights_, &QLineEdit::editingFinished, this, [this]() { OnSettingsChanged(weights_); });
    addRow(tr("&Weights"), weights_, QStringLiteral("--weights"), QStringLiteral("weights"),
           &tilesetOnly_);
    sheetColumns_ = AddSpin(QStringLiteral("sheetColumns"), QStringLiteral("--sheet"),
                            tr("How many tiles the sheet image has in a row."));
    addRow(tr("S&heet columns"), sheetColumns_, QStringLiteral("--sheet"),
           QStringLiteral("sheetColumns"), nullptr);
    scale_ = AddSpin(QStringLiteral("scale"), QStringLiteral("--scale"),
                     tr("Each pixel of the written images becomes a block this many pixels on a "
                        "side."));
    addRow(tr("S&cale"), scale_, QStringLiteral("--scale"), QStringLiteral("scale"), nullptr);
    mapWidth_ = AddSpin(QStringLiteral("mapWidth"), QStringLiteral("--map-size"),
                        tr("The sample map's width in tiles."));
    // One option holds both numbers, so the two spin boxes look up the same facts and share one
    // range. Only the default differs: the height names fallbackHeight, which ShowLimits reads for
    // its tooltip.
    mapHeight_ = AddSpin(QStringLiteral("mapHeight"), QStringLiteral("--map-size"),
                         tr("The sample map's height in tiles."), &OptionFacts::fallbackHeight);
    auto* size = new QWidget;
    auto* sizeLayout = new QHBoxLayout(size);
    sizeLayout->setContentsMargins(0, 0, 0, 0);
    sizeLayout->addWidget(mapWidth_);
    sizeLayout->addWidget(new QLabel(QStringLiteral("×")));
    sizeLayout->addWidget(mapHeight_);
    addRow(tr("&Map size"), size, QStringLiteral("--map-size"), QStringLiteral("mapSize"), nullptr);
    for (QWidget* side : {mapWidth_, mapHeight_}) {
        // addRow has labelled only the widget around the two boxes, but a refusal names the box
        // itself and SettingsText looks up mapWidth_, so each needs a label of its own. The row
        // must come first, as it enters the text read here. Both get "Map size", which MaySave
        // then names once, its duplicates removed.
        Label(side, QString(), optionLabels_[QStringLiteral("--map-size")]);
    }
    column->addWidget(tiles);
    // Takes up the spare height, so that the groups stay together at the top of a tall window.
    column->addStretch(1);
    return settingsForm_;
}

// Fills the caller's array with one row of button, hex box and percentage for each column, and
// returns the group without a parent. The connections keep the pointer to the array, so it must
// live as long as the controls do; both callers pass a member of the window.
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
        // Names and options count the columns from 0, the captions from 1: column 0 of the grass
        // is grassColor0 and "--column 0", but "Colour 1" on its button.
        controls.color->setObjectName(name + QStringLiteral("Color%1").arg(column));
        controls.color->setToolTip(tr("Opens the colour dialog for %1 of the %2 layer.")
                                       .arg(label.toLower(), title.toLower()));
        controls.hex = new QLineEdit;
        controls.hex->setObjectName(name + QStringLiteral("Hex%1").arg(column));
        controls.hex->setToolTip(tr("The colour as #rrggbb."));
        // Room for # and six digits, which is the form ReadColumn accepts and also the one
        // QColor::name() gives when ShowLayer or the colour dialog fills the box.
        controls.hex->setMaxLength(7);
        controls.percent = new QSpinBox;
        controls.percent->setObjectName(name + QStringLiteral("Percent%1").arg(column));
        controls.percent->setRange(0, kMostPercent);
        controls.percent->setSuffix(QStringLiteral(" %"));
        // Without this, typing 45 would emit valueChanged for 4 and again for 45, and each could
        // become a job with a step of its own in the history.
        controls.percent->setKeyboardTracking(false);
        controls.percent->setToolTip(column == kBackgroundColumn
                                         ? tr("The share of the background's dots.")
                                         : tr("How much of the tile this colour's grass covers."));
        const QString named = tr("%1, %2").arg(title, label);
        // Filed as "--column 0", the words with which ReadColumn begins its refusal, so that
        // ShowRefusal can hand InWindowWords a label such as "Grass, Colour 1" for them.
        Label(controls.hex, option + QStringLiteral(" %1").arg(column), named);
        // No option here, as the hex box has just entered the same one; the label is still needed
        // for MaySave, which looks up the control that was refused.
        Label(controls.percent, QString(), named);
        grid->addWidget(controls.color, column, 0);
        grid->addWidget(controls.hex, column, 1);
        grid->addWidget(controls.percent, column, 2);
        // Captures by value: the parameter and the loop's variable are gone by the time the button
        // is clicked.
        connect(controls.color, &QPushButton::clicked, this,
                [this, layer, column]() { OnColorButton(layer, column); });
        // The pointer says which control changed. ReadColumn compares it with each box of the
        // layer and reads that one alone, so a refused text in another box does not hold this
        // change back.
        connect(controls.hex, &QLineEdit::editingFinished, this,
                [this, hex = controls.hex]() { OnSettingsChanged(hex); });
        connect(controls.percent, &QSpinBox::valueChanged, this,
                [this, percent = controls.percent]() { OnSettingsChanged(percent); });
    }
    return group;
}

// Makes a spin box that ShowLimits can later fit to the kind shown. The option is given with its
// dashes and must be one that FactsOf knows for at least one kind, since the range comes from
// there; fallback names the member of OptionFacts that holds its default.
QSpinBox* SetsWindow::AddSpin(const QString& name, const QString& option, const QString& tip,
                              int OptionFacts::*fallback) {
    auto* spin = new QSpinBox;
    spin->setObjectName(name);
    // First as wide as the widest range of its option, so that the settings' column, sized now,
    // has room for either kind's; ShowLimits narrows it to the kind shown.
    int least = std::numeric_limits<int>::max();
    // The two start the wrong way round, so that the first facts found replace both. With 1 to 100
    // for one kind and 2 to 50 for the other, the range becomes 1 to 100; a kind without the
    // option adds nothing.
    int most = std::numeric_limits<int>::min();
    for (const JobKind kind : {JobKind::Tileset, JobKind::Terrain}) {
        OptionFacts facts;
        if (FactsOf(option.mid(2), kind, &facts)) {
            least = std::min(least, facts.least);
            most = std::max(most, facts.most);
        }
    }
    spin->setRange(least, most);
    spin->setKeyboardTracking(false);
    spin->setToolTip(tip);
    // mid(2) drops the dashes, so "--count" is looked up as "count". The tip is kept apart from
    // the box's tooltip because ShowLimits writes tip and limits anew each time; adding to the
    // tooltip itself would pile up one sentence of limits after another.
    optionSpins_.push_back({spin, option.mid(2), tip, fallback});
    // Connected after setRange, which may move the value into the range and emit valueChanged: a
    // new box holds 0, and a least value of 1 would change it while the form is still being built.
    connect(spin, &QSpinBox::valueChanged, this, [this, spin]() { OnSettingsChanged(spin); });
    return spin;
}

// Keeps the name in two maps: by option, for the wording of refusals, and by control, for MaySave
// and the Help text. An empty option enters the control alone, for one that has no option or
// shares it. Labelling the same key again replaces its name.
void SetsWindow::Label(QWidget* control, const QString& option, const QString& label) {
    if (!option.isEmpty()) {
        optionLabels_[option] = label;
    }
    controlLabels_[control] = label;
}

// Returns a hidden label without a parent, which the caller must put into a layout beside its
// setting. An option's label is filed under column -1, the key ShowRefusal tries when it finds
// none for the refusal's own column.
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
    // Hidden explicitly, so that showing the window does not show it too; while hidden it takes no
    // room in its layout. ShowRefusal shows it with its text, and ClearMessages hides it again.
    message->hide();
    if (!option.isEmpty()) {
        messages_[{option, -1}] = message;
    }
    return message;
}

// Makes the two views and the bar below them, whose grid box, zoom label and hover text serve both
// tabs. It has to run before BuildMenus, which ties a menu entry to grid_.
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
    // Tabs are addressed by position, so 0 and 1 here follow the order of the addTab calls.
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
    // Sets both views, also the one whose tab is behind, so that changing tabs keeps the grid as
    // chosen.
    connect(grid_, &QCheckBox::toggled, this, [this](bool shown) {
        mapView_->SetGridShown(shown);
        sheetView_->SetGridShown(shown);
    });
    for (TileView* view : {mapView_, sheetView_}) {
        // A zoom changed in either view goes through SetZoom, as the menu's Actual size does.
        connect(view, &TileView::ZoomChanged, this, &SetsWindow::SetZoom);
        // Tile ids begin at 0, so only a negative id clears the text: 0 shows "Tile 0", -1 shows
        // nothing.
        connect(view, &TileView::Hovered, this,
                [this](int id) { hover_->setText(id < 0 ? QString() : tr("Tile %1").arg(id)); });
    }
    // Comes last, when both views and the zoom label exist.
    SetZoom(1);
    return views;
}

// Builds the command's row and, under it, the message that also takes refusals with no visible
// setting to stand beside. The box's longest length is not set here: AdoptJob sets it before each
// text it puts in.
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
    // With no option, the label is not filed in messages_: ShowRefusal falls back on the member,
    // and ClearMessages has to clear it separately.
    commandMessage_ = AddMessage(QString(), QStringLiteral("commandMessage"));
    layout->addWidget(label, 0, 0);
    layout->addWidget(command_, 0, 1);
    layout->addWidget(copy, 0, 2);
    layout->addWidget(commandMessage_, 1, 1, 1, 2);
    Label(command_, QString(), QString(label->text()).remove(u'&'));
    // editingFinished also comes when the focus leaves an untouched box, so OnCommandEdited first
    // compares the text with the job's own command.
    connect(command_, &QLineEdit::editingFinished, this, &SetsWindow::OnCommandEdited);
    connect(copy, &QPushButton::clicked, this,
            [this]() { QApplication::clipboard()->setText(command_->text()); });
    return box;
}

// Sets up the widgets and the three timers but starts nothing: AdoptJob starts showProgress_ with
// each set to be made.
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
    // The stretch of 1 gives the save message the width the others leave.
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
    // These two give their room back while hidden, to the save message; the height of the bar is
    // already held by the Cancel button above.
    saveProgress_->hide();
    saveCancel_->hide();
    // A set made within kProgressDelay shows no progress at all: the bar and the button would
    // only flash, and painting them would delay the map.
    showProgress_.setSingleShot(true);
    // Starting the timer while it runs begins the wait again, so changes 100 ms apart each put off
    // the 150 ms and the bar stays away until they pause.
    showProgress_.setInterval(kProgressDelay);
    connect(&showProgress_, &QTimer::timeout, this, &SetsWindow::ShowProgress);
    connect(cancel_, &QPushButton::clicked, this, &SetsWindow::OnCancel);
    // The same for a save, whose progress is shown from the state its thread writes.
    saveShown_.setSingleShot(true);
    saveShown_.setInterval(kProgressDelay);
    connect(&saveShown_, &QTimer::timeout, this, &SetsWindow::ShowSaveProgress);
    saveUpdate_.setInterval(kSaveUpdateInterval);
    // Repeats, unlike the two single-shot timers: while it runs, ShowSaveProgress is called every
    // 50 ms, about 20 times a second.
    connect(&saveUpdate_, &QTimer::timeout, this, &SetsWindow::ShowSaveProgress);
    connect(saveCancel_, &QPushButton::clicked, this, &SetsWindow::OnCancelSave);
}

// Needs grid_ from BuildViews, and must itself come before the first AdoptJob, which enables or
// disables undo_ and redo_. KeysText later reads the shortcuts back from these menus, so a key set
// here appears in the Help without more work.
void SetsWindow::BuildMenus() {
    QMenu* file = menuBar()->addMenu(tr("&File"));
    QAction* save = file->addAction(tr("&Save for Tiled…"), this, &SetsWindow::SaveForTiled);
    save->setObjectName(QStringLiteral("saveForTiled"));
    save->setShortcut(QKeySequence::Save);
    save->setToolTip(tr("Writes the sheet, the TSX and the TMX, as the command does."));
    // A QMenu shows no tooltips of its entries unless told to.
    file->setToolTipsVisible(true);
    QAction* sheet = file->addAction(tr("Save s&heet…"), this, &SetsWindow::SaveSheet);
    sheet->setObjectName(QStringLiteral("saveSheet"));
    sheet->setToolTip(tr("Writes the sheet image alone, without the TSX and the TMX."));
    file->addSeparator();
    // Closes the window rather than ending the application, so that the window gets its close
    // event as it does from its frame.
    QAction* quit = file->addAction(tr("&Quit"), this, &QWidget::close);
    quit->setShortcut(QKeySequence::Quit);

    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    undo_ = edit->addAction(tr("&Undo"), this, &SetsWindow::Undo);
    undo_->setObjectName(QStringLiteral("undo"));
    // eventFilter compares a pressed key with shortcut(), the first one of the action: a second
    // shortcut added here would not be noticed while a text box has the focus.
    undo_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    redo_ = edit->addAction(tr("&Redo"), this, &SetsWindow::Redo);
    redo_->setObjectName(QStringLiteral("redo"));
    redo_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));

    QMenu* view = menuBar()->addMenu(tr("&View"));
    QAction* in = view->addAction(tr("Zoom &in"), this, [this]() { ZoomBy(1); });
    // On many keyboards plus is Shift with the equals key, so Ctrl+= lets the same key zoom in
    // without Shift.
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
    // The entry and the box set each other. It ends after one round, because setChecked emits
    // toggled only on a change: the entry turns the box on, the box sets the entry on, and it is
    // on already.
    connect(grid, &QAction::toggled, grid_, &QCheckBox::setChecked);
    connect(grid_, &QCheckBox::toggled, grid, &QAction::setChecked);
    BuildHelpMenu();
}
