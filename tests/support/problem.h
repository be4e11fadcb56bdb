// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QTest>

/// Asserts that a helper found no problem: `problem` is a QString, empty when all is well and
/// otherwise saying what went wrong. Helpers report rather than assert, because a failed QVERIFY
/// inside a helper returns from the helper alone and the test would go on.
#define VERIFY_NO_PROBLEM(problem)          \
    do {                                    \
        const QString problem_ = (problem); \
        if (!problem_.isEmpty()) {          \
            QFAIL(qPrintable(problem_));    \
        }                                   \
    } while (false)
