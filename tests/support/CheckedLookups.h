#pragma once
// The answer of a checked look-up as a test reads it: the found value, or a
// mark for "no such row"; a read that failed fails the test.
#include <QString>
#include <gtest/gtest.h>

#include "core/KanjoKamokuModule.h"

namespace CheckedLookups {

// The number found, -1 for no such row (-2 for a failed read).
inline qint64 number(const KanjoKamokuModule::Lookup &l)
{
    EXPECT_FALSE(l.failed()) << l.failureText().toStdString();
    return l.found() ? l.number : l.failed() ? -2 : -1;
}

// The text found, "<none>" for no such row ("<failed>" for a failed read).
inline QString text(const KanjoKamokuModule::Lookup &l)
{
    EXPECT_FALSE(l.failed()) << l.failureText().toStdString();
    return l.found() ? l.name : l.failed() ? QStringLiteral("<failed>") : QStringLiteral("<none>");
}

} // namespace CheckedLookups
