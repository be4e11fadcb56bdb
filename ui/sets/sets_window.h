// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include <QColor>
#include <QMainWindow>
#include <QTimer>

#include "tile/options.h"
#include "tile/refusal.h"
#include "ui/sets/job_history.h"
#include "ui/sets/set_job.h"
#include "ui/sets/set_runner.h"
#include "ui/sets/window_words.h"

class QAction;
class QCheckBox;
class QCloseEvent;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSettings;
class QScrollArea;
class QSpinBox;
class QWidget;
class ElidedLabel;
class TileView;

/// Asks for the name of a file to write, as QFileDialog::getSaveFileName does; empty: none.
using FileNameAsker = std::function<QString(QWidget* parent, const QString& caption,
                                            const QString& proposed, const QString& filter)>;

/// The platform's own save dialog.
QString AskWithFileDialog(QWidget* parent, const QString& caption, const QString& proposed,
                          const QString& filter);

/// Asks whether the files named, which exist already, may be replaced; true: yes.
using ReplaceAsker = std::function<bool(QWidget* parent, const QStringList& existing)>;

/// A question in a message box.
bool AskToReplace(QWidget* parent, const QStringList& existing);

/// The window's first size on a screen whose free area, less a window manager's frame, is
/// `room`: most of it, and never less than the window's own first size unless the room is less.
QSize FirstWindowSize(const QSize& room);

/// The window of grass-sets: it holds one job, shows it in its controls and as grass-tile's
/// command line, makes its set off the user-interface thread and shows the sample map and the
/// sheet, and writes the set for Tiled.
class SetsWindow : public QMainWindow {
    Q_OBJECT

  public:
    explicit SetsWindow(SetMaker maker = MakeSetInMemory, FileNameAsker ask = AskWithFileDialog,
                        ReplaceAsker replace = AskToReplace, QWidget* parent = nullptr);
    ~SetsWindow() override;

    const SetJob& Job() const { return job_; }
    /// Whether a set is being made or written.
    bool Busy() const;

    /// The most characters that a command pasted into the command box may have.
    static constexpr int kMostPastedCommand = 32767;

  protected:
    /// Leaves Ctrl+Z and Ctrl+Shift+Z to Undo and Redo in a box with no typing of its own to
    /// undo or redo, and the wheel to the settings' column over a box without the focus.
    bool eventFilter(QObject* watched, QEvent* event) override;
    /// While a save is being written, asks whether to wait for it or cancel it.
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    struct ColumnControls {
        QPushButton* color = nullptr;
        QLineEdit* hex = nullptr;
        QSpinBox* percent = nullptr;
        QColor swatch;  // the colour the button shows
    };
    using LayerControls = std::array<ColumnControls, kColumnCount>;

    // The controls, built (sets_window_build.cpp).
    QWidget* BuildSettings();
    QGroupBox* BuildLayer(const QString& title, const QString& option, const QString& name,
                          LayerControls* layer);
    QWidget* BuildViews();
    QWidget* BuildCommand();
    void BuildStatus();
    void BuildMenus();
    /// A spin box for grass-tile's option `option` ("--count"), whose range and tooltip come from
    /// the option's limits and default in the kind of set shown; `tip` says what it does.
    QSpinBox* AddSpin(const QString& name, const QString& option, const QString& tip,
                      int OptionFacts::*fallback = &OptionFacts::fallback);
    /// A message label for the refusals that blame `option`.
    QLabel* AddMessage(const QString& option, const QString& name);
    /// Names `control` by its label, which the messages use for `option`.
    void Label(QWidget* control, const QString& option, const QString& label);

    // The Help menu (sets_window_help.cpp).
    void BuildHelpMenu();
    void ShowHelp(const QString& name, const QString& title, const QString& text);
    QString KeysText() const;
    QString SettingsText() const;
    QString AboutText() const;

    // The job and its controls, the command, the refusals (sets_window_job.cpp).
    void ShowJob(const SetJob& job);
    /// Gives each spin box the range of its option in the kind of `job`, and says it in its tip.
    void ShowLimits(const SetJob& job);
    void ShowLayer(const ColorColumns& columns, LayerControls* layer);
    /// Reads into `columns` the value of `control` when it is one of the layer's.
    bool ReadColumn(const LayerControls& layer, const QString& option, const QWidget* control,
                    ColorColumns* columns, Refusal* refusal) const;
    /// The job with the value of `control` alone read from it: the other controls stay the
    /// job's, so that each change is a step of its own.
    bool ReadControl(const QWidget* control, SetJob* job, Refusal* refusal) const;
    void OnSettingsChanged(QWidget* control);
    void OnKindChanged();
    void OnSeedFromClock();
    void OnColorButton(LayerControls* layer, int column);
    void OnCommandEdited();
    /// Whether grass-tile's readers take `job`; the job as they read it back in `read`.
    static bool CheckedByReaders(const SetJob& job, SetJob* read, Refusal* refusal);
    /// The set that grass-tile's readers read from `words`; none when they refuse them or the
    /// words make no set.
    static std::optional<SetJob> SetJobOf(const QStringList& words);
    /// Adopts the job that the change of `source` gives, or shows why the readers refuse it.
    void ConsiderJob(const SetJob& job, QWidget* source);
    void AdoptJob(const SetJob& job, bool remember, bool make);
    /// Reads the refused controls again after a change.
    void RecheckRefusals();
    /// Shows `refusal` of the value of `control` beside the setting it blames, until `control`
    /// is accepted.
    void Refuse(QWidget* control, const Refusal& refusal);
    /// A refusal that blames no option: shown beside the command.
    void Refuse(QWidget* control, const QString& message);
    void Accept(QWidget* control);
    /// Forgets the refusals of controls that are hidden now.
    void ForgetHiddenRefusals();
    void ShowRefusals();
    void ShowRefusal(const Refusal& refusal);
    void ClearMessages();
    /// Whether nothing shown is refused; else says which, and that nothing was saved.
    bool MaySave();

    // What the window remembers between runs (sets_window_settings.cpp).
    /// Takes the job, the job of the kind not shown and the folder that the last window left.
    void RecallSettings();
    /// Writes the job to the settings, for the next window to start with.
    void RememberJob();
    /// Writes to the settings now, and says once when they cannot be kept.
    void KeepSettings(const std::function<void(QSettings&)>& write);
    void RememberFolder(const QString& file);

    // The set being made and made (sets_window_made.cpp).
    void OnMade(const SetResult& result);
    void OnFailed(const QString& reason);
    void OnProgress(int done, int total);
    void ShowProgress();
    void HideProgress();
    void OnCancel();

    // Saving (sets_window_save.cpp).
    /// How far a save has come, written by its thread and read by the user-interface thread.
    struct SaveState {
        enum Stage { Making, Writing };
        std::atomic<bool> cancel{false};
        std::atomic<int> stage{Making};
        std::atomic<int> done{0};
        std::atomic<int> total{0};
    };

    void SaveForTiled();
    /// What the save dialog proposes for a file that the job names `named`: the name typed
    /// for the save that failed last, while the job still names the same file.
    QString NameToPropose(const QString& named, bool sheet) const;
    void NoteUnsaved(const QString& typed, bool sheet);
    void SaveSheet();
    /// Whether the set may be written to the files of `named`: the sheet and the map beside
    /// the TSX that exist, which the file dialog did not ask about, are replaced only when the
    /// user says so, unless this window wrote them last.
    bool MayReplace(const SetJob& named);
    void StartWriting(const SetJob& job, bool sheetOnly, const QString& sheetPath);
    void OnWritten(const SetJob& job, bool sheetOnly, bool written, const QString& message);
    void ShowSaveProgress();
    void HideSaveProgress();
    void OnCancelSave();
    /// Shows `text` about the save of `job`; it is marked as earlier when the job changes.
    void ShowSaveMessage(const QString& text, const SetJob& job);
    void UpdateSaveMessage();
    void CloseSoon();

    // Undo and Redo (sets_window_history.cpp).
    void Undo();
    void Redo();
    void UpdateHistoryActions();

    // The keys and the wheel that the boxes leave to the window (sets_window_filters.cpp).
    /// Lets the boxes' Ctrl+Z and Ctrl+Shift+Z reach Undo and Redo once their entry is taken.
    void WatchHistoryKeys();
    /// Lets the wheel over a spin box or a combo box scroll the settings' column unless the box
    /// has the focus, so that scrolling the column changes no setting on its way.
    void WatchWheels();
    bool PassWheelOn(QObject* watched, QEvent* event);

    // The zoom of the map and the sheet (sets_window_zoom.cpp).
    void ZoomBy(int steps);
    void SetZoom(int zoom);
    /// The largest whole zoom at which the map (or the sheet, when there is no map) fits the
    /// view; 1 when even that does not fit.
    void FitZoom();
    /// Fits the zoom to the first picture once it and the window are shown.
    void FitFirstPicture();

    SetMaker maker_;
    FileNameAsker ask_;
    ReplaceAsker replace_;
    SetRunner runner_;
    SetJob job_;
    std::optional<SetJob> kept_;  // the last job of the kind not shown, whose controls are hidden
    JobHistory history_{FirstJob()};
    QString lastFolder_;
    SetPaths lastSaved_;   // the files of the last Save for Tiled that succeeded
    QTimer remember_;      // started by each change; the job is written when it runs out
    QTimer showProgress_;  // started by each run; its progress shows when it runs out
    /// The name typed for a save that failed, and the job's name it was typed over; by whether
    /// the save was of the sheet alone.
    std::map<bool, std::pair<QString, QString>> unsaved_;

    QComboBox* kind_ = nullptr;
    LayerControls grass_;
    LayerControls ground_;
    QGroupBox* groundGroup_ = nullptr;
    QLineEdit* seed_ = nullptr;
    QSpinBox* count_ = nullptr;
    QSpinBox* groundCount_ = nullptr;
    QSpinBox* transitionCount_ = nullptr;
    QLineEdit* weights_ = nullptr;
    QSpinBox* sheetColumns_ = nullptr;
    QSpinBox* scale_ = nullptr;
    QSpinBox* mapWidth_ = nullptr;
    QSpinBox* mapHeight_ = nullptr;
    std::vector<QWidget*> terrainOnly_;
    std::vector<QWidget*> tilesetOnly_;
    /// A spin box that shows one of grass-tile's options, with its facts in the kind shown.
    struct OptionSpin {
        QSpinBox* spin = nullptr;
        QString option;                   // its long name, "count"
        QString tip;                      // what it does, before its limits and default
        int OptionFacts::*fallback = {};  // its default: the option's, or --map-size's height
    };
    std::vector<OptionSpin> optionSpins_;
    /// The message label of each setting, by the option that a refusal blames and, for a
    /// layer's colour, the column (-1: the option as a whole); a layer's columns share its
    /// label, which names the column by its own label.
    std::map<std::pair<QString, int>, QLabel*> messages_;
    OptionLabels optionLabels_;
    std::map<const QWidget*, QString> controlLabels_;
    /// The controls whose shown value the readers refuse, each with its reason, in turn.
    std::vector<std::pair<QWidget*, Refusal>> refusals_;
    QWidget* settingsForm_ = nullptr;
    QScrollArea* settingsColumn_ = nullptr;

    TileView* mapView_ = nullptr;
    TileView* sheetView_ = nullptr;
    QCheckBox* grid_ = nullptr;
    QLabel* hover_ = nullptr;
    QLabel* zoomLabel_ = nullptr;
    QLineEdit* command_ = nullptr;
    QLabel* commandMessage_ = nullptr;
    ElidedLabel* status_ = nullptr;
    ElidedLabel* saveMessage_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QProgressBar* saveProgress_ = nullptr;
    QPushButton* saveCancel_ = nullptr;
    QAction* undo_ = nullptr;
    QAction* redo_ = nullptr;

    bool firstPictureFitted_ = false;
    bool writing_ = false;
    bool settingsLost_ = false;    // said once
    bool closeWhenSaved_ = false;  // the user asked to close the window once the save ends
    bool askingToClose_ = false;
    bool lastSaveFailed_ = false;
    QString saveText_;  // the save's message, about saveJob_
    SetJob saveJob_;
    std::shared_ptr<SaveState> save_;  // the save being written, or the last one
    QTimer saveShown_;                 // started by each save; its progress shows when it runs out
    QTimer saveUpdate_;                // while a save's progress shows, updates it
    std::jthread writer_;
};
