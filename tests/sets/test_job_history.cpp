// SPDX-License-Identifier: MIT
// The sets window's history of jobs: Undo and Redo step between the jobs pushed, stop at either
// end, and a job pushed after an Undo drops the steps that Redo would have gone to.
#include <QtTest>

#include "ui/sets/job_history.h"

namespace {

/// A job told apart by its seed.
SetJob Job(int number) {
    TilesetJob job;
    job.seed = float(number);
    return job;
}

int NumberOf(const SetJob& job) {
    return int(std::get<TilesetJob>(job).seed);
}

}  // namespace

class TestJobHistory : public QObject {
    Q_OBJECT

  private slots:
    void StepsThroughTheJobs_data() {
        QTest::addColumn<QString>("steps");  // pN pushes job N, u undoes, r redoes
        QTest::addColumn<QString>("moved");  // for each u and r, whether it stepped: y or n
        QTest::addColumn<int>("current");
        QTest::addColumn<bool>("canUndo");
        QTest::addColumn<bool>("canRedo");

        // The history starts with job 1.
        QTest::newRow("the first job") << ""
                                       << "" << 1 << false << false;
        QTest::newRow("no undo before the first") << "u"
                                                  << "n" << 1 << false << false;
        QTest::newRow("no redo after the last") << "p2 r"
                                                << "n" << 2 << true << false;
        QTest::newRow("a push") << "p2"
                                << "" << 2 << true << false;
        QTest::newRow("an undo") << "p2 u"
                                 << "y" << 1 << false << true;
        QTest::newRow("a redo") << "p2 u r"
                                << "yy" << 2 << true << false;
        QTest::newRow("back to the first") << "p2 p3 u u"
                                           << "yy" << 1 << false << true;
        QTest::newRow("a push after undo drops the redo") << "p2 p3 u u p4 r"
                                                          << "yyn" << 4 << true << false;
        QTest::newRow("and undo goes back before it") << "p2 p3 u u p4 u"
                                                      << "yyy" << 1 << false << true;
        QTest::newRow("a push in the middle") << "p2 p3 p4 u u p5 u"
                                              << "yyy" << 2 << true << true;
        QTest::newRow("the same job pushed again is a step") << "p2 p2 u"
                                                             << "y" << 2 << true << true;
    }

    void StepsThroughTheJobs() {
        QFETCH(QString, steps);
        QFETCH(QString, moved);
        QFETCH(int, current);
        QFETCH(bool, canUndo);
        QFETCH(bool, canRedo);
        JobHistory history(Job(1));
        QString stepped;
        for (const QString& step : steps.split(u' ', Qt::SkipEmptyParts)) {
            if (step.startsWith(u'p')) {
                history.Push(Job(step.mid(1).toInt()));
            } else {
                const bool went = step == QStringLiteral("u") ? history.Undo() : history.Redo();
                stepped += went ? u'y' : u'n';
            }
        }
        QCOMPARE(stepped, moved);
        QCOMPARE(NumberOf(history.Current()), current);
        QCOMPARE(history.CanUndo(), canUndo);
        QCOMPARE(history.CanRedo(), canRedo);
    }
};

QTEST_GUILESS_MAIN(TestJobHistory)
#include "test_job_history.moc"
