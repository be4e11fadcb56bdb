// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <optional>
#include <vector>

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include "tile/jobs.h"
#include "tile/refusal.h"

// grass-tile's options, each declared once: its names, its help, the jobs it belongs to with its
// limits and default in each, and how it is read into a job and written back from one. The
// parser, the help, the round trip of a job through its command line and the check that an
// option belongs all come from this table; so can a window that sets the same values.

enum class JobKind { Tiles, Tileset, Terrain };

inline constexpr std::array kJobKinds = {JobKind::Tiles, JobKind::Tileset, JobKind::Terrain};

JobKind KindOf(const TileJob& job);

/// A job of `kind` with every value at its default.
TileJob DefaultJob(JobKind kind);

/// The default of a set's --sheet: the columns that the set works out from its tile count.
inline constexpr int kAutomaticColumns = -1;

/// What an option is to one kind of job. A whole number's default may lie outside its limits:
/// --sheet's is 0 for tiles, one file per variant, and kAutomaticColumns for a set.
struct OptionUse {
    bool belongs = false;
    int least = 0;
    int most = 0;
    int fallback = 0;             // the value when the option is not given (--map-size: the width)
    int fallbackHeight = 0;       // --map-size only: the height
    int place = 0;                // where on the job's command line it is written, lowest first
    const char* label = nullptr;  // how its refusals name it, when not as --NAME
};

struct TileOption;
using OptionReader = bool (*)(const TileOption& option, JobKind kind,
                              const QCommandLineParser& parser, TileJob* job, Refusal* refusal);
using OptionWriter = void (*)(const TileOption& option, JobKind kind, const TileJob& job,
                              QStringList* arguments);

/// One option of grass-tile. Its texts are untranslated, in the "grass-tile" context.
struct TileOption {
    QStringList names{};  // as the help shows them: the short name, if any, then the long one
    const char* valueName = nullptr;  // the value's name in the help
    const char* help = nullptr;       // the help text; its %1, %2 … are `helpNumbers` in turn
    std::vector<int> helpNumbers{};
    std::array<OptionUse, kJobKinds.size()> uses{};  // by JobKind
    const char* notHere = nullptr;     // the refusal where a job it does not belong to is given it
                                       // ("%1": its long name); none: its reader decides
    QString needs{};                   // the long name of an option that must be given beside it
    std::optional<JobKind> selects{};  // the kind of job that giving it asks for
    OptionReader read = nullptr;       // none: read before the job (--seed)
    OptionWriter write = nullptr;
    // The job's value, for the shared readers and writers; null for a kind without it.
    int* (*whole)(TileJob& job) = nullptr;
    QString* (*name)(TileJob& job) = nullptr;
    ColorColumns* (*columns)(TileJob& job) = nullptr;

    QString LongName() const { return names.constLast(); }
    QString Flag() const { return QStringLiteral("--") + LongName(); }
    const OptionUse& Use(JobKind kind) const { return uses[static_cast<std::size_t>(kind)]; }
    bool BelongsTo(JobKind kind) const { return Use(kind).belongs; }
    /// How refusals name it in a job of `kind`.
    QString Label(JobKind kind) const;
    /// The help text and the value's name, translated in the language of the moment.
    QString HelpText() const;
    QString ValueNameText() const;
};

/// Every option, in the order that the help shows them.
const std::vector<TileOption>& TileOptions();

/// The option of that long name ("count"), or null.
const TileOption* FindTileOption(const QString& longName);

/// What a window needs of an option in a job of one kind: its limits, its default and its
/// tooltip (the help text, translated).
struct OptionFacts {
    int least = 0;
    int most = 0;
    int fallback = 0;
    int fallbackHeight = 0;
    QString help;
};

/// The facts of the option of that long name in a job of `kind`; false when it does not belong.
bool FactsOf(const QString& longName, JobKind kind, OptionFacts* facts);
