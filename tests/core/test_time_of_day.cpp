// SPDX-License-Identifier: MIT
#include <QTest>
#include <QTime>

#include <chrono>
#include <cmath>
#include <thread>

#include "core/local_time.h"
#include "core/time_of_day.h"
#include "system_facts.h"

class TestTimeOfDay : public QObject {
    Q_OBJECT

  private slots:
    void secondsSinceLocalMidnight();
    void localCalendarTimeFollowsTheZone_data();
    void localCalendarTimeFollowsTheZone();
    void secondsOfDay_data();
    void secondsOfDay();
};

void TestTimeOfDay::secondsSinceLocalMidnight() {
    // Checked against Qt's own clock; near midnight the two may straddle it, so try again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const float seconds = TimeOfDaySeconds();
        const double reference = QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
        QVERIFY(seconds >= 0.0f && seconds < 86400.0f);
        if (std::abs(seconds - reference) < 1.0) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    }
    QFAIL("the time of day differs from the local clock");
}

void TestTimeOfDay::localCalendarTimeFollowsTheZone_data() {
    QTest::addColumn<QByteArray>("zone");  // TZ: "ABC-3" is three hours east of UTC
    QTest::addColumn<qint64>("moment");    // seconds since 1970 UTC
    QTest::addColumn<QTime>("expected");
    // 1,700,000,000 s is 2023-11-14 22:13:20 UTC.
    QTest::newRow("UTC, the epoch") << QByteArray("UTC0") << qint64(0) << QTime(0, 0, 0);
    QTest::newRow("UTC, an evening")
        << QByteArray("UTC0") << qint64(1700000000) << QTime(22, 13, 20);
    QTest::newRow("east, past midnight")
        << QByteArray("ABC-3") << qint64(1700000000) << QTime(1, 13, 20);
    QTest::newRow("west, an afternoon")
        << QByteArray("ABC5") << qint64(1700000000) << QTime(17, 13, 20);
    QTest::newRow("half an hour east")
        << QByteArray("ABC-5:30") << qint64(1700000000) << QTime(3, 43, 20);
}

void TestTimeOfDay::localCalendarTimeFollowsTheZone() {
    QFETCH(QByteArray, zone);
    QFETCH(qint64, moment);
    QFETCH(QTime, expected);
    const ScopedTimeZone scoped(zone.constData());
    std::tm local{};
    QVERIFY(LocalCalendarTime(static_cast<std::time_t>(moment), &local));
    QCOMPARE(QTime(local.tm_hour, local.tm_min, local.tm_sec), expected);
}

void TestTimeOfDay::secondsOfDay_data() {
    QTest::addColumn<qint64>("milliseconds");
    QTest::addColumn<float>("seconds");
    QTest::newRow("midnight") << qint64(0) << 0.0f;
    QTest::newRow("one millisecond, the nearest float") << qint64(1) << 0.001f;
    QTest::newRow("noon and a half second") << qint64(43200500) << 43200.5f;
    // Once rounded, from the exact quotient: 0.1 s as a float of its own, not 1/10 of a float.
    QTest::newRow("a tenth after 18:12") << qint64(65536100) << float(65536.1);
    QTest::newRow("a millisecond that the float cannot hold") << qint64(80000001) << 80000.0f;
    // 86399.999 is nearer 86400 than any float below it; it stays in the day.
    QTest::newRow("the last millisecond") << qint64(86399999) << 86399.9921875f;
    QTest::newRow("a leap second") << qint64(86400500) << 86399.9921875f;
}

void TestTimeOfDay::secondsOfDay() {
    QFETCH(qint64, milliseconds);
    QFETCH(float, seconds);
    QCOMPARE(SecondsOfDay(milliseconds), seconds);
    QVERIFY(SecondsOfDay(milliseconds) < 86400.0f);
}

QTEST_APPLESS_MAIN(TestTimeOfDay)
#include "test_time_of_day.moc"
