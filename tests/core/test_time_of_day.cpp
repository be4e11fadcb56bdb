#include <QTest>
#include <QTime>

#include <chrono>
#include <cmath>
#include <thread>

#include "time_of_day.h"

class TestTimeOfDay : public QObject {
    Q_OBJECT

  private slots:
    void secondsSinceLocalMidnight();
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

QTEST_APPLESS_MAIN(TestTimeOfDay)
#include "test_time_of_day.moc"
