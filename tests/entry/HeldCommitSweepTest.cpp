// The previous version's templates imported with another program reading
// the book across the import's commit: nothing is kept, one box names the
// import, the connection is out of its transaction, and the import run again
// is stored and still there after the book is reopened. (The entry windows,
// the recurring editors and the templates' booking are tried held off in
// EntryReadSweepTest.cpp, beside their read sweeps.)
#include <QDir>
#include <QFile>
#include <QSqlRecord>

#include "RecurringFixture.h"
#include "io/BinaryReader.h"
#include "support/HeldCommit.h"

namespace {

QString tableText(const QString &table, const QString &key)
{
    QStringList rows;
    QSqlQuery q(operationDB::VededDB);
    q.exec(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(table, key));
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.record().count(); ++i)
            cells << q.value(i).toString();
        rows << cells.join(u'|');
    }
    return rows.join(u'\n');
}

// A record of the previous version's template file.
QByteArray oldTemplate(const QString &naiyo, const QString &item, qint32 amount, const QString &account)
{
    QByteArray out;
    IoFiles::appendPString(out, naiyo);
    IoFiles::appendPString(out, item);
    IoFiles::appendI32(out, amount);
    IoFiles::appendPString(out, account);
    return out;
}

} // namespace

TEST_F(RecurringTest, TheOlderTemplatesAreImportedAllOrNothing)
{
    const QString folder = TomekariApp::GetPrefFolder(App.KakeiboName);
    ASSERT_TRUE(QDir().mkpath(folder));
    {
        QFile f(QDir(folder).filePath(QStringLiteral("yokuaru")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(oldTemplate(QStringLiteral("昼食"), QStringLiteral("食費"), -1500, QStringLiteral("財布")) +
                oldTemplate(QStringLiteral("給料日"), QStringLiteral("給料"), 200000, QStringLiteral("○○カード")));
    }
    ReadSweep::Command c;
    c.setUp = [] { App.YokuaruIkou = 0; };
    c.run = [] { YokuaruWindow::ConvYokuaruFromTextToDB(); };
    // The import stays to be tried again when it kept nothing.
    c.result = [] {
        return QStringLiteral("done %1\n").arg(App.YokuaruIkou) +
               tableText(QStringLiteral("Yokuaru"), QStringLiteral("YokuaruID"));
    };
    c.failureWords = QStringLiteral("移行できませんでした");
    HeldCommit::Summary s;
    EXPECT_TRUE(HeldCommit::Sweep(c, &s));
    EXPECT_TRUE(s.intactResult.startsWith(QStringLiteral("done 1\n"))) << s.intactResult.toStdString();
    App.YokuaruIkou = 2;
}
