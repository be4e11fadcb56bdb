// SPDX-License-Identifier: MIT
// Where the sets window shows a refusal: beside the setting of the option that the refusal
// blames, for every option the window has, whether the value was typed into its control or
// pasted as a command, and whatever options its words quote; beside the command when the option
// is no setting of the window's. And the spin boxes' ranges, which follow the kind shown.
#include <functional>
#include <map>
#include <vector>

#include <QTranslator>

#include "sets_test_support.h"
#include "tile/options.h"

namespace {

/// Every message label of the window: one for each setting, and the command's.
const QStringList kMessages = {
    "grassMessage",           "groundMessage",  "seedMessage",         "countMessage",
    "groundCountMessage",     "weightsMessage", "sheetColumnsMessage", "scaleMessage",
    "transitionCountMessage", "mapSizeMessage", "commandMessage",
};

/// The options that the window shows as settings, which its messages name by their labels.
const QStringList kWindowOptions = {
    "--column",  "--ground-column", "--seed",  "--count",    "--ground-count",
    "--weights", "--sheet",         "--scale", "--map-size", "--transition-count",
};

/// The message labels that show a text.
QStringList ShownMessages(const QWidget& window) {
    QStringList shown;
    for (const QString& name : kMessages) {
        auto* label = Control<QLabel>(&window, name);
        if (!label->text().isEmpty() || label->isVisibleTo(&window)) {
            shown << name;
        }
    }
    return shown;
}

/// The shown messages with their texts, for a failure to say where a refusal went.
QString ShownTexts(const QWidget& window) {
    QStringList texts;
    for (const QString& name : ShownMessages(window)) {
        texts << name + QStringLiteral(" \"") + MessageOf(window, name) + u'"';
    }
    return texts.join(QStringLiteral(", "));
}

/// The first of the window's options that `text` names as grass-tile does, or none.
QString OptionNamedIn(const QString& text) {
    for (const QString& option : kWindowOptions) {
        const QRegularExpression word(QStringLiteral("(?<![-\\w])") +
                                      QRegularExpression::escape(option) +
                                      QStringLiteral("(?![-\\w])"));
        if (word.match(text).hasMatch()) {
            return option;
        }
    }
    return {};
}

/// A language in which some of grass-tile's refusals quote other options before the one they
/// blame, as a translation may.
class QuotingTranslator : public QTranslator {
  public:
    explicit QuotingTranslator(std::map<QString, QString> texts) : texts_(std::move(texts)) {}

    bool isEmpty() const override { return false; }

    QString translate(const char* context, const char* source, const char*, int) const override {
        if (qstrcmp(context, "grass-tile") != 0) {
            return {};
        }
        const auto found = texts_.find(QString::fromUtf8(source));
        return found == texts_.end() ? QString() : found->second;
    }

  private:
    std::map<QString, QString> texts_;
};

/// A change that ends in a refusal, the label beside which it shows, and what it says there.
struct Row {
    const char* name;
    int kind;                                 // the kind shown first: 0 a tileset, 1 a terrain set
    std::function<void(SetsWindow&)> change;  // its last step is refused
    const char* message;
    QString words;
};

std::function<void(SetsWindow&)> Typed(std::vector<std::pair<const char*, const char*>> entries) {
    return [=](SetsWindow& window) {
        for (const auto& [control, text] : entries) {
            Enter(window, control, text);
        }
    };
}

std::function<void(SetsWindow&)> Pasted(const char* options) {
    return [=](SetsWindow& window) {
        Enter(window, "command", QStringLiteral("grass-tile --seed 1 ") + options);
    };
}

/// Runs each row in a window of its own: its refusal shows in its label alone, in the window's
/// words, and every other message label stays empty.
void CheckRows(const std::vector<Row>& rows) {
    for (const Row& row : rows) {
        FreshSetsWindow window;
        QVERIFY2(ShownAsKind(window, row.kind), row.name);
        row.change(window);
        const QString text = MessageOf(window, row.message);
        QVERIFY2(ShownMessages(window) == QStringList{row.message},
                 qPrintable(QString::fromUtf8(row.name) + ": shown in " + ShownTexts(window)));
        QVERIFY2(text.contains(row.words), qPrintable(QString::fromUtf8(row.name) + ": " + text));
        QVERIFY2(OptionNamedIn(text).isEmpty(),
                 qPrintable(QString::fromUtf8(row.name) + ": " + text));
    }
}

/// A spin box of the window and the option whose limits it has.
struct Spin {
    const char* name;
    const char* option;
    bool height;  // --map-size's height, whose default is the map's height
};

const std::vector<Spin> kSpins = {
    {"count", "count", false},
    {"groundCount", "ground-count", false},
    {"transitionCount", "transition-count", false},
    {"sheetColumns", "sheet", false},
    {"scale", "scale", false},
    {"mapWidth", "map-size", false},
    {"mapHeight", "map-size", true},
};

}  // namespace

class TestSetsRefusals : public QObject {
    Q_OBJECT

  private slots:
    /// A value typed into a setting shows its refusal beside the setting of the option that
    /// the refusal blames: its own, or the one whose value no longer fits it.
    void aTypedValueIsRefusedBesideItsSetting() {
        CheckRows({
            {"a grass colour", 1, Typed({{"grassHex1", "#12"}}), "grassMessage",
             "Grass, Colour 2: \"#12\" is not a colour"},
            {"a ground colour", 1, Typed({{"groundHex3", "green"}}), "groundMessage",
             "Ground, Colour 4: \"green\" is not a colour"},
            {"the grass's background as the ground's", 1, Typed({{"grassHex4", "#9e7f58"}}),
             "groundMessage", "The ground's background is the grass's"},
            {"a seed a float cannot hold", 1, Typed({{"seed", "0.1"}}), "seedMessage",
             "Seed needs a number"},
            {"a count the seed cannot seed", 0, Typed({{"seed", "16777216"}, {"count", "2"}}),
             "seedMessage", "Seed: 16777216 is too large"},
            {"weights short of the variants", 0, Typed({{"count", "3"}, {"weights", "1,2"}}),
             "weightsMessage", "Weights needs one weight for each of the 3 variants"},
            {"sheet columns that do not divide", 0, Typed({{"count", "6"}, {"sheetColumns", "4"}}),
             "sheetColumnsMessage", "Sheet columns: 4 does not divide the 6 tiles"},
            {"a scale that makes the sheet too wide", 0,
             Typed({{"count", "40"}, {"sheetColumns", "40"}, {"scale", "16"}}),
             "sheetColumnsMessage", "The sheet would be 20480 x 512 pixels"},
            {"a terrain count the sheet does not divide", 1,
             Typed({{"sheetColumns", "8"}, {"count", "2"}}), "sheetColumnsMessage",
             "Sheet columns: 8 does not divide the 17 tiles"},
            {"ground variants the sheet does not divide", 1,
             Typed({{"sheetColumns", "8"}, {"groundCount", "2"}}), "sheetColumnsMessage",
             "Sheet columns: 8 does not divide the 17 tiles"},
            {"transition variants the sheet does not divide", 1,
             Typed({{"sheetColumns", "8"}, {"transitionCount", "2"}}), "sheetColumnsMessage",
             "Sheet columns: 8 does not divide the 30 tiles"},
        });
    }

    /// Each of the window's options refused in a pasted command shows beside its setting; one
    /// whose setting is hidden, and one that is no setting of the window's, beside the command.
    void aPastedOptionIsRefusedBesideItsSetting() {
        CheckRows({
            {"--column", 1, Pasted("--column 2=1,2,3,200 --terrain T.tsx"), "grassMessage",
             "Grass, Colour 3: the percentage needs to be from 0 to 100"},
            {"--ground-column", 1, Pasted("--ground-column 1=1,2,x,4 --terrain T.tsx"),
             "groundMessage", "Ground, Colour 2: \"x\" is not a number"},
            {"--seed", 1,
             [](SetsWindow& window) {
                 Enter(window, "command", "grass-tile --seed abc --terrain T.tsx");
             },
             "seedMessage", "Seed needs a number"},
            {"--count of a tileset", 0, Pasted("--count 0 --tileset T.tsx"), "countMessage",
             "Variants needs a whole number from 1 to 1000000"},
            {"--count of a terrain set", 1, Pasted("--count 65 --terrain T.tsx"), "countMessage",
             "Variants needs a whole number from 1 to 64"},
            {"--ground-count", 1, Pasted("--ground-count 0 --terrain T.tsx"), "groundCountMessage",
             "Ground variants needs a whole number from 1 to 64"},
            {"--transition-count", 1, Pasted("--transition-count 65 --terrain T.tsx"),
             "transitionCountMessage", "Transition variants needs a whole number from 1 to 64"},
            {"--weights", 0, Pasted("--count 2 --weights 1,x --tileset T.tsx"), "weightsMessage",
             "Weights: \"x\" is not a finite number"},
            {"--sheet", 0, Pasted("--count 6 --sheet 4 --tileset T.tsx"), "sheetColumnsMessage",
             "Sheet columns: 4 does not divide the 6 tiles"},
            {"--scale", 1, Pasted("--scale 17 --terrain T.tsx"), "scaleMessage",
             "Scale needs a whole number from 1 to 16"},
            {"--map-size", 1, Pasted("--map-size 0x5 --terrain T.tsx --map T.tmx"),
             "mapSizeMessage", "Map size needs WxH"},
            {"--map-size without a map", 1, Pasted("--map-size 5x5 --terrain T.tsx"),
             "mapSizeMessage", "Map size is the size of the sample map"},
            {"--weights while a terrain set is shown", 1, Pasted("--weights 1 --terrain T.tsx"),
             "commandMessage", "probabilities of a tileset's variants"},
            {"--terrain", 1, Pasted("--terrain T.txt"), "commandMessage",
             "--terrain needs a name that ends in .tsx"},
            {"--map", 1, Pasted("--terrain T.tsx --map T.txt"), "commandMessage",
             "--map needs a name that ends in .tmx"},
            {"the sheet named last", 1, Pasted("--terrain T.tsx T.jpg"), "commandMessage",
             "end it in .png or .bmp"},
            {"an unknown option", 1, Pasted("--bogus --terrain T.tsx"), "commandMessage",
             "Unknown option 'bogus'"},
            {"tiles, not a set", 1, Pasted("Grass.bmp"), "commandMessage",
             "The command makes tiles, not a set"},
        });
    }

    /// A refusal whose words quote other options first, as a translation's may, still shows
    /// beside the setting of the option it blames.
    void aRefusalQuotingOtherOptionsShowsBesideItsOwn() {
        QuotingTranslator translator({
            {"--seed needs a number, such as 12345 or 0.5, not \"%1\".",
             "Anders als --count und --scale braucht --seed eine Zahl, nicht \"%1\"."},
            {"The %1 would be %2 x %3 pixels; the most is %4 on a side.",
             "Mit --scale wird %1 %2 x %3 Pixel groß; höchstens %4."},
            {"--weights: \"%1\" is not a finite number of at least 0, such as 1, 0.25 or 0.",
             "Zu --count passt --weights \"%1\" nicht."},
            {"%1 %2: \"%3\" is not a number.",
             "--seed hin oder her, %1 %2: \"%3\" ist keine Zahl."},
        });
        QVERIFY(QCoreApplication::installTranslator(&translator));
        CheckRows({
            {"a seed quoting the count and the scale", 1, Typed({{"seed", "abc"}}), "seedMessage",
             "Anders als Variants und Scale braucht Seed eine Zahl"},
            {"a sheet too wide quoting the scale", 0,
             Typed({{"count", "40"}, {"sheetColumns", "40"}, {"scale", "16"}}),
             "sheetColumnsMessage", "Mit Scale wird"},
            {"pasted weights quoting the count", 0,
             Pasted("--count 2 --weights 1,x --tileset T.tsx"), "weightsMessage",
             "Zu Variants passt Weights \"x\" nicht."},
            {"a pasted column quoting the seed", 1, Pasted("--column 0=1,x,3,4 --terrain T.tsx"),
             "grassMessage", "Seed hin oder her, Grass, Colour 1: \"x\" ist keine Zahl."},
        });
        QCoreApplication::removeTranslator(&translator);
    }

    /// Each spin box has its option's limits in the kind shown, the count's up to 64 in a
    /// terrain set and 1,000,000 in a tileset, and its tooltip says them; switching the kind
    /// there and back changes them with it.
    void theRangesFollowTheKind() {
        FreshSetsWindow window;
        QVERIFY(WaitShown(window));
        // The first window shows a terrain set.
        for (const int kind : {kTileset, kTerrain, kTileset, kTerrain}) {
            ChooseKind(window, kind);
            QVERIFY(WaitShown(window));
            const JobKind jobKind = kind == kTerrain ? JobKind::Terrain : JobKind::Tileset;
            QCOMPARE(Control<QSpinBox>(&window, "count")->maximum(),
                     kind == kTerrain ? 64 : 1000000);
            for (const Spin& spin : kSpins) {
                OptionFacts facts;
                if (!FactsOf(QString::fromLatin1(spin.option), jobKind, &facts)) {
                    continue;
                }
                auto* box = Control<QSpinBox>(&window, spin.name);
                const QString row = QStringLiteral("%1 in kind %2").arg(spin.name).arg(kind);
                QVERIFY2(box->minimum() == facts.least && box->maximum() == facts.most,
                         qPrintable(row));
                const int fallback = spin.height ? facts.fallbackHeight : facts.fallback;
                const QString limits =
                    QStringLiteral("From %1 to %2; by default ").arg(facts.least).arg(facts.most);
                QVERIFY2(box->toolTip().contains(limits), qPrintable(row + ": " + box->toolTip()));
                if (fallback >= facts.least) {
                    QVERIFY2(
                        box->toolTip().endsWith(QStringLiteral("by default %1.").arg(fallback)),
                        qPrintable(row + ": " + box->toolTip()));
                }
            }
        }
        // A terrain set's count typed past its most stops short of it: the box takes no more.
        Enter(window, "count", "99");
        QVERIFY(std::get<TerrainJob>(window.Job()).grassCount <= 64);
    }

  private:
    ScratchSettings settings_;
};

GRASS_QT_TEST_MAIN(TestSetsRefusals)
#include "test_sets_refusals.moc"
