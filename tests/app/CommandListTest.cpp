// The list of the user's commands (tests/commands.txt) against the menu bar:
// every command item of the bar has its line, and every line is of the list's
// form. That the named tests exist, are not disabled and run without a skip
// is checked by tests/check_commands.sh; that every control of every window
// has its line, by ControlWalkTest.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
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
        field.startsWith(QStringLiteral("stored at the logout:")) || field.startsWith(QStringLiteral("view only:")))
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
        EXPECT_FALSE(l.fields[0].startsWith(QStringLiteral("writes nothing")) ||
                     l.fields[0].startsWith(QStringLiteral("stored at the logout")))
            << l.command.toStdString();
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

// The list's check run on a list of one line, as the check runs on the
// whole list: how it ended and what it said.
std::pair<int, QString> checkList(const QByteArray &line)
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return {-1, QStringLiteral("no temporary folder")};
    const QString list = dir.filePath(QStringLiteral("commands.txt"));
    QFile f(list);
    if (!f.open(QIODevice::WriteOnly) || f.write(line + '\n') != line.size() + 1)
        return {-1, f.errorString()};
    f.close();
    QProcess check;
    check.setProcessChannelMode(QProcess::MergedChannels);
    const QString script =
        QFileInfo(QStringLiteral(TOMEKARI_COMMANDS_FILE)).dir().filePath(QStringLiteral("check_commands.sh"));
    check.start(QStringLiteral("bash"), {script, list, QCoreApplication::applicationDirPath()});
    if (!check.waitForFinished(60000) || check.exitStatus() != QProcess::NormalExit)
        return {-1, QStringLiteral("the check did not end")};
    return {check.exitCode(), QString::fromUtf8(check.readAll())};
}

// A line that says its command writes nothing, or that what it changes waits
// in memory for the logout, names the test that gives the command with every
// write armed: the check fails a line that names none (a button that books a
// row said to write nothing passes no more), and passes one that does.
TEST(CommandList, TheCheckFailsAWritesNothingThatNamesNoTest)
{
    const struct {
        const char *line;
        bool passes;
    } cases[] = {
        {"InputWindow.NyuryokuButton | reads nothing: the entry typed | writes nothing: books a row", false},
        {"SettingWindow.CBColor | reads nothing: kept in memory | stored at the logout: kept in memory", false},
        {"InputWindow.NyuryokuButton | reads nothing: the entry typed | writes nothing: books a row "
         "(test_app:CommandList.EveryCommandOfTheMenuBarIsListed)",
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        const auto [code, said] = checkList(QByteArray(c.line));
        EXPECT_EQ(code, c.passes ? 0 : 1) << said.toStdString();
        EXPECT_EQ(said.contains(QStringLiteral("names no test")), !c.passes) << said.toStdString();
    }
}

} // namespace
