// SPDX-License-Identifier: MIT
// What the sets window remembers between runs, and the one warning when it cannot keep it.
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>

#include "tile/command_line.h"
#include "ui/sets/sets_window.h"

namespace {

// What the window remembers between runs: the job as grass-tile's command line, so that one
// reader takes it back, the job of the kind not shown, and the folder last saved in.
const QString kJobKey = QStringLiteral("job");
const QString kKeptKey = QStringLiteral("kept");
const QString kFolderKey = QStringLiteral("folder");

}  // namespace

void SetsWindow::RecallSettings() {
    const auto remembered = [](const QString& key) {
        return SetJobOf(QSettings().value(key).toStringList());
    };
    lastFolder_ = QSettings().value(kFolderKey).toString();
    history_ = JobHistory(remembered(kJobKey).value_or(FirstJob()));
    job_ = history_.Current();
    kept_ = remembered(kKeptKey);
    if (kept_ && kept_->index() == job_.index()) {
        kept_.reset();
    }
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

void SetsWindow::RememberFolder(const QString& file) {
    lastFolder_ = QFileInfo(file).absolutePath();
    KeepSettings([this](QSettings& settings) { settings.setValue(kFolderKey, lastFolder_); });
}
