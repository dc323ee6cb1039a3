// The list of the user's commands (tests/commands.txt) against the menu bar:
// every command item of the bar has its line, and every line is of the list's
// form. That the named tests exist, are not disabled and run without a skip
// is checked by tests/check_commands.sh; that every control of every window
// has its line, by ControlWalkTest.
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>

#include "app/MenuTable.h"

namespace {

struct Line {
    int number = 0;
    QString command;
    QStringList fields; // the read sweep and the held-commit sweep
};

QList<Line> readList(QString *error)
{
    QFile f(QStringLiteral(TOMEKARI_COMMANDS_FILE));
    if (!f.open(QIODevice::ReadOnly)) {
        *error = f.errorString();
        return {};
    }
    QList<Line> lines;
    int number = 0;
    for (const QByteArray &raw : f.readAll().split('\n')) {
        ++number;
        QString text = QString::fromUtf8(raw);
        if (const qsizetype hash = text.indexOf(u'#'); hash >= 0)
            text.truncate(hash);
        text = text.trimmed();
        if (text.isEmpty())
            continue;
        const QStringList parts = text.split(u'|');
        Line l;
        l.number = number;
        l.command = parts.value(0).trimmed();
        for (qsizetype i = 1; i < parts.size(); ++i)
            l.fields << parts[i].trimmed();
        lines << l;
    }
    return lines;
}

// The bar's items that run a command: neither a top menu, a separator nor a
// submenu's parent. An item of a control array is named "Name(index)".
QStringList menuCommands()
{
    const QList<MenuTable::Item> &items = MenuTable::items();
    QStringList commands;
    for (const MenuTable::Item &i : items) {
        if (i.isTopMenu() || i.isSeparator())
            continue;
        // A submenu's parent; the members of a control array that hangs
        // under its own first member (残高グラフ: 日次推移 …) name that member
        // as their parent and are commands themselves.
        bool parent = false;
        if (i.parent != i.name)
            for (const MenuTable::Item &j : items)
                if (&j != &i && j.parent == i.name)
                    parent = true;
        if (!parent)
            commands << (i.index >= 0 ? QStringLiteral("%1(%2)").arg(i.name).arg(i.index) : i.name);
    }
    return commands;
}

bool wellFormed(const QString &field)
{
    static const QRegularExpression sweep(QStringLiteral("^test_[a-z]+:[A-Za-z0-9_]+\\.[A-Za-z0-9_]+\\*?$"));
    if (field.startsWith(QStringLiteral("reads nothing:")) || field.startsWith(QStringLiteral("writes nothing:")) ||
        field.startsWith(QStringLiteral("view only:")))
        return field.section(u':', 1).trimmed().size() > 0;
    // A command whose sweep is still to be written says so, for the list's
    // check to count.
    if (field == QLatin1String("todo"))
        return true;
    const QStringList tests = field.split(u' ', Qt::SkipEmptyParts);
    if (tests.isEmpty())
        return false;
    for (const QString &t : tests)
        if (!sweep.match(t).hasMatch())
            return false;
    return true;
}

TEST(CommandList, EveryLineNamesItsSweepsOrWhyThereIsNone)
{
    QString error;
    const QList<Line> lines = readList(&error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    QSet<QString> seen;
    for (const Line &l : lines) {
        SCOPED_TRACE(l.number);
        EXPECT_FALSE(l.command.isEmpty());
        EXPECT_FALSE(seen.contains(l.command)) << "listed twice: " << l.command.toStdString();
        seen.insert(l.command);
        ASSERT_EQ(l.fields.size(), 2) << l.command.toStdString();
        EXPECT_TRUE(wellFormed(l.fields[0])) << l.command.toStdString() << ": " << l.fields[0].toStdString();
        EXPECT_TRUE(wellFormed(l.fields[1])) << l.command.toStdString() << ": " << l.fields[1].toStdString();
        // A command that reads nothing cannot have its reads swept, and one
        // whose reads are swept is not said to read nothing.
        EXPECT_FALSE(l.fields[1].startsWith(QStringLiteral("reads nothing")));
        // A control that only changes the view neither reads nor writes.
        EXPECT_EQ(l.fields[0].startsWith(QStringLiteral("view only:")),
                  l.fields[1].startsWith(QStringLiteral("view only:")))
            << l.command.toStdString();
    }
}

TEST(CommandList, EveryCommandOfTheMenuBarIsListed)
{
    QString error;
    const QList<Line> lines = readList(&error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    QSet<QString> listed;
    for (const Line &l : lines)
        listed.insert(l.command);
    QStringList missing;
    for (const QString &c : menuCommands())
        if (!listed.contains(c))
            missing << c;
    EXPECT_TRUE(missing.isEmpty()) << "not in tests/commands.txt: " << missing.join(u' ').toStdString();
    EXPECT_GT(menuCommands().size(), 60);
}

} // namespace
