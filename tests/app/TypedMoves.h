#pragma once
// The day page's day, and a diary typed before each of a list of page moves,
// for the tests of a typed diary kept with its day while the book takes no
// writes.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMap>
#include <QPlainTextEdit>
#include <QString>
#include <functional>
#include <initializer_list>

#include "core/DateModule.h"
#include "storage/DateModuleGlobals.h"
#include "ui/main/MainWindow.h"

namespace TypedMoves {

inline qint64 pageDay()
{
    return DateModule::Get8KetaFromDate(DateModule::NowPagedate).toLongLong();
}

struct Move {
    const char *name;
    std::function<void()> move;
};

// Types `prefix` and the move's name into the diary before each move: each
// moves the page, the text leaves the field with its day, and the day
// arrived at shows the text kept for it. What was typed, by day.
inline QMap<qint64, QString> typeBeforeEach(MainWindow &mw, std::initializer_list<Move> moves, const QString &prefix)
{
    QMap<qint64, QString> typed;
    for (const Move &m : moves) {
        SCOPED_TRACE(m.name);
        const qint64 from = pageDay();
        const QString text = prefix + QString::fromUtf8(m.name);
        mw.NikkiField->setPlainText(text);
        m.move();
        QCoreApplication::processEvents();
        EXPECT_NE(pageDay(), from);
        EXPECT_EQ(mw.NikkiField->toPlainText(), typed.value(pageDay()));
        typed.insert(from, text);
    }
    return typed;
}

} // namespace TypedMoves
