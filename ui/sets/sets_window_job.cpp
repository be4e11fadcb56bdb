// SPDX-License-Identifier: MIT
// The sets window's job and its controls: the job shown in them and as its command, with each
// spin box's limits from grass-tile's option table; a changed control or command read back
// through grass-tile's readers; and their refusals, each shown beside the setting of the option
// that it blames (Refusal::option and column), never found from its words.
#include <algorithm>
#include <optional>

#include <QColorDialog>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>

#include "core/color_column.h"
#include "core/time_of_day.h"
#include "image/tile_image.h"
#include "tile/command_line.h"
#include "tile/option_readers.h"
#include "ui/sets/sets_window.h"
#include "ui/sets/shell_words.h"

namespace {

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

}  // namespace

bool SetsWindow::CheckedByReaders(const SetJob& job, SetJob* read, Refusal* refusal) {
    ParsedCommandLine parsed;
    if (!ParseTileCommandLine(WriteCommandLine(AsTileJob(job)), 0, &parsed, refusal)) {
        return false;
    }
    if (const auto* tileset = std::get_if<TilesetJob>(&parsed.job)) {
        *read = *tileset;
    } else {
        *read = std::get<TerrainJob>(parsed.job);
    }
    return true;
}

std::optional<SetJob> SetsWindow::SetJobOf(const QStringList& words) {
    ParsedCommandLine parsed;
    Refusal refusal;
    if (words.isEmpty() || !ParseTileCommandLine(words, 0, &parsed, &refusal) ||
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
    ShowLimits(job);
    SetTextIfChanged(seed_, SeedText(job));
    const SetOutput& output = OutputOf(job);
    SetValueIfChanged(sheetColumns_, output.sheetColumns);
    SetValueIfChanged(scale_, output.scale);
    SetValueIfChanged(mapWidth_, output.mapWidth);
    SetValueIfChanged(mapHeight_, output.mapHeight);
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

void SetsWindow::ShowLimits(const SetJob& job) {
    const JobKind kind = KindOf(AsTileJob(job));
    for (const OptionSpin& shown : optionSpins_) {
        OptionFacts facts;
        if (!FactsOf(shown.option, kind, &facts)) {
            continue;  // hidden in this kind
        }
        shown.spin->setRange(facts.least, facts.most);
        const int fallback = facts.*shown.fallback;
        const QString limits =
            fallback >= facts.least && fallback <= facts.most
                ? tr("From %1 to %2; by default %3.").arg(facts.least).arg(facts.most).arg(fallback)
                : tr("From %1 to %2; by default the smallest divisor of the tiles at or above "
                     "their square root.")
                      .arg(facts.least)
                      .arg(facts.most);
        shown.spin->setToolTip(shown.tip + u' ' + limits);
    }
}

bool SetsWindow::ReadColumn(const LayerControls& layer, const QString& option,
                            const QWidget* control, ColorColumns* columns, Refusal* refusal) const {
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
            *refusal = Refusal{option, int(column),
                               tr("%1 %2: \"%3\" is not a colour in the form #rrggbb.")
                                   .arg(option)
                                   .arg(column)
                                   .arg(text)};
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

bool SetsWindow::ReadControl(const QWidget* control, SetJob* job, Refusal* refusal) const {
    *job = job_;
    auto* terrain = std::get_if<TerrainJob>(job);
    auto* tileset = std::get_if<TilesetJob>(job);
    const auto spin = [control](const QSpinBox* box) {
        return control == box ? std::optional<int>(box->value()) : std::nullopt;
    };
    if (control == seed_) {
        float seed = 0;
        if (!ReadSeed(seed_->text().trimmed(), &seed, refusal)) {
            return false;
        }
        std::visit([seed](auto& kind) { kind.seed = seed; }, *job);
    } else if (control == weights_ && tileset != nullptr) {
        tileset->weights.clear();
        const QString weights = weights_->text().trimmed();
        if (!weights.isEmpty() &&
            !ReadWeights(weights, tileset->count, &tileset->weights, refusal)) {
            return false;
        }
    } else if (const auto count = spin(count_)) {
        (terrain != nullptr ? terrain->grassCount : tileset->count) = *count;
    } else if (const auto ground = spin(groundCount_); ground && terrain != nullptr) {
        terrain->groundCount = *ground;
    } else if (const auto transition = spin(transitionCount_); transition && terrain != nullptr) {
        terrain->transitionCount = *transition;
    } else if (const auto columns = spin(sheetColumns_)) {
        OutputOf(*job).sheetColumns = *columns;
    } else if (const auto scale = spin(scale_)) {
        OutputOf(*job).scale = *scale;
    } else if (const auto width = spin(mapWidth_)) {
        OutputOf(*job).mapWidth = *width;
    } else if (const auto height = spin(mapHeight_)) {
        OutputOf(*job).mapHeight = *height;
    } else {
        ColorColumns& grass = terrain != nullptr ? terrain->grassColumns : tileset->columns;
        if (!ReadColumn(grass_, QStringLiteral("--column"), control, &grass, refusal) ||
            (terrain != nullptr && !ReadColumn(ground_, QStringLiteral("--ground-column"), control,
                                               &terrain->groundColumns, refusal))) {
            return false;
        }
    }
    *job = WithSheetFollowingTiles(job_, std::move(*job));
    return true;
}

void SetsWindow::OnSettingsChanged(QWidget* control) {
    SetJob job;
    Refusal refusal;
    if (!ReadControl(control, &job, &refusal)) {
        Refuse(control, refusal);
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
    Refusal refusal;
    if (!ParseTileCommandLine(words, TimeOfDaySeconds(), &parsed, &refusal)) {
        Refuse(command_, refusal);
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
    Refusal refusal;
    if (!CheckedByReaders(job, &read, &refusal)) {
        Refuse(source, refusal);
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
    const std::vector<std::pair<QWidget*, Refusal>> refused = refusals_;
    for (const auto& [control, message] : refused) {
        if (control != command_ && control != kind_) {
            OnSettingsChanged(control);
        }
    }
}

void SetsWindow::AdoptJob(const SetJob& job, bool remember, bool make) {
    if (remember) {
        history_.Push(job);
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

void SetsWindow::Refuse(QWidget* control, const Refusal& refusal) {
    Accept(control);
    refusals_.emplace_back(control, refusal);
    ShowRefusals();
}

void SetsWindow::Refuse(QWidget* control, const QString& message) {
    Refuse(control, Refusal{QString(), -1, message});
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
    for (const auto& [control, refusal] : refusals_) {
        ShowRefusal(refusal);
    }
}

bool SetsWindow::MaySave() {
    if (refusals_.empty()) {
        return true;
    }
    QStringList named;
    for (const auto& [control, refusal] : refusals_) {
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

void SetsWindow::ShowRefusal(const Refusal& refusal) {
    // Beside the setting of the option it blames, whatever language its words are in and
    // whichever options they quote; beside the command when that option is no setting of the
    // window's (--terrain, --map, the file named last, a word that is no option) or its
    // setting is hidden.
    QLabel* place = commandMessage_;
    for (const auto& key :
         {std::pair{refusal.option, refusal.column}, std::pair{refusal.option, -1}}) {
        const auto found = messages_.find(key);
        if (found != messages_.end()) {
            QWidget* setting = found->second->parentWidget();
            if (setting != nullptr && !setting->isHidden()) {
                place = found->second;
            }
            break;
        }
    }
    const QString words = InWindowWords(refusal.text, optionLabels_);
    place->setText(place->text().isEmpty() ? words : place->text() + u'\n' + words);
    place->show();
}

void SetsWindow::ClearMessages() {
    for (const auto& [key, label] : messages_) {
        label->clear();
        label->hide();
    }
    commandMessage_->clear();
    commandMessage_->hide();
}
