// SPDX-License-Identifier: MIT
// The sets window's start and end: its parts put together, its first job and size, and the save
// thread that it waits for.
#include "ui/sets/sets_window.h"

#include <chrono>

#include <QObject>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

// How long the job waits after a change before it is written to the settings.
constexpr std::chrono::milliseconds kRememberDelay(1500);
// The window's least first size, with room for the settings and a 16 × 12 map at 1×.
constexpr QSize kFirstSize(1200, 680);
// How much of a larger screen's width the first window takes; it takes the whole height, which
// the map needs most (a 16 × 12 map at 2× on 1920 × 1080).
constexpr double kShareOfWidth = 0.85;
// What a window manager adds around the window, which is not known before it is shown: a title
// bar and borders (on Windows at 100 % 39 pixels high and 16 wide), with room to spare.
constexpr QSize kFrameRoom(24, 64);

}  // namespace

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
    RecallSettings();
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
