// SPDX-License-Identifier: MIT
// The sets window's Help menu: its keys, its settings and what the program is.
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSpinBox>

#include "ui/sets/sets_window.h"

// Fills the Help menu and makes the texts it opens. Each entry builds its text when it is chosen
// and passes it to ShowHelp, which keeps one message box per object name and gives it the new
// text. The keys are read from the menus' actions and most of the settings from the controls'
// labels and tooltips, so the Help follows what the window has at that moment. The controls must
// have been built and labelled before an entry is chosen.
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

// The object name is what finds a box again, so each text needs a name of its own. The title
// counts only when the box is made, the text every time.
void SetsWindow::ShowHelp(const QString& name, const QString& title, const QString& text) {
    // One box of each, kept once made, beside the window rather than in its way: the window
    // still takes keys.
    auto* box = findChild<QMessageBox*>(name, Qt::FindDirectChildrenOnly);
    if (box == nullptr) {
        // The window is the parent and deletes the box; closing the box merely hides it. Its text
        // is left empty, as it is set below for new and kept boxes alike.
        box = new QMessageBox(QMessageBox::Information, title, QString(), QMessageBox::Close, this);
        box->setObjectName(name);
        box->setTextFormat(Qt::RichText);
        box->setWindowModality(Qt::NonModal);
    }
    // Set even on a box still open: ShowLimits rewrites the tooltips when the kind changes, and
    // the text shown before may hold the other kind's limits.
    box->setText(text);
    box->show();
    // show() does nothing to a box already visible, which may lie behind another window.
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
        // Each entry of the menu bar must be a menu, since menu() is used without a check; an
        // action put straight into the bar would need one here.
        for (const QAction* action : menu->menu()->actions()) {
            QStringList keys;
            for (const QKeySequence& key : action->shortcuts()) {
                keys.append(key.toString(QKeySequence::NativeText));
            }
            // Leaves out separators and entries without a key, such as Save sheet.
            if (!keys.isEmpty()) {
                // An action with two shortcuts gets one row with both. The & marks are removed
                // before row() escapes the text: afterwards, the removal would break entities such
                // as &amp;.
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

// Mostly joins labels and tooltips, so the limits that ShowLimits adds are included. Each layer
// has one paragraph for its many controls, and mapWidth_ stands for both sides of the map, as they
// share a label.
QString SetsWindow::SettingsText() const {
    const auto tip = [this](const QWidget* control) {
        // at() throws for a control that was never passed to Label, so a new row here needs its
        // control labelled first.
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
    // Label and text are escaped because the box shows rich text: a < in a tooltip would otherwise
    // be read as a tag.
    for (const auto& [label, what] : rows) {
        text +=
            QStringLiteral("<p><b>%1</b>: %2</p>").arg(label.toHtmlEscaped(), what.toHtmlEscaped());
    }
    return text;
}

// Both values go in with one arg() call, the program's version for %1 and Qt's for %2. qVersion()
// gives the Qt that is running, which may be newer than the one the program was built with.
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
