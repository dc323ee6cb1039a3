// The conversion of one old user folder into the open book: settings,
// password, items, currencies, accounts, recurring entries, diary, transfers,
// household entries, opening balances and memo.
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <cstdlib>

#include "core/DateModule.h"
#include "core/KanjoKamokuModule.h"
#include "migration/LegacyFiles.h"
#include "migration/LegacyPaths.h"
#include "migration/LegacyPrefs.h"
#include "migration/Migration.h"
#include "storage/App.h"
#include "storage/BankModuleGlobals.h"
#include "storage/GraphColorModule.h"
#include "storage/operationDB.h"

namespace Migration {

namespace {

using Column = std::pair<const char *, QVariant>;

QString text(qint64 v)
{
    return QString::number(v);
}

bool insert(UserRun &run, const char *table, std::initializer_list<Column> columns)
{
    if (run.dbFailed)
        return false;
    QStringList names, marks;
    for (const Column &c : columns) {
        names << QString::fromLatin1(c.first);
        marks << QStringLiteral("?");
    }
    QSqlQuery q(operationDB::VededDB);
    q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(QString::fromLatin1(table), names.join(u','), marks.join(u',')));
    for (const Column &c : columns) {
        // An empty text is stored as "", never as NULL.
        if (c.second.typeId() == QMetaType::QString)
            q.addBindValue(operationDB::TextParam(c.second.toString()));
        else
            q.addBindValue(c.second);
    }
    if (!q.exec()) {
        run.dbFailed = true;
        run.dbError = operationDB::ErrorText(q.lastError());
        return false;
    }
    return true;
}

void report(UserRun &run, const QString &where, const QString &what)
{
    if (run.report)
        run.report->add(run.name.isEmpty() ? run.user : run.name, where + QStringLiteral("：") + what);
}

const QString kUnreadable = QStringLiteral("ファイルを読み込めませんでした。");
const QString kPartial = QStringLiteral("最後の記録が途中で切れているため、その記録は移行しませんでした。");
const QString kCutCharacter = QStringLiteral("最後の文字が途中で切れているため、その文字は移行しませんでした。");

QString outOfRange(qint64 n)
{
    return QStringLiteral("口座番号 %1 は範囲外のため、その記録は移行しませんでした。").arg(n);
}

// The items of a folder, sorted by name so that every run walks alike.

// One accepted day file of a year/month/day tree.
struct DayFile {
    QString path;
    QString where; // relative path for the report
    QDate date;
};

// A day file's name: the day in one or two digits ("7", "07").
bool isDayName(const QString &name)
{
    static const QRegularExpression day(QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{1,2}")));
    return day.match(name).hasMatch();
}

// What the desktop leaves in a folder it has shown or copied: its view
// settings and the "._" twins that keep a file's attributes on other disks.
bool isFinderFile(const QString &name)
{
    return name == QStringLiteral(".DS_Store") || name.startsWith(QStringLiteral("._"));
}

// Walks tree/year/month/day. Items that are not part of the tree (files among
// the years or months, empty folders, the desktop's own files) are passed
// over; every other item of a month folder that is no day file, day names
// that are folders and dates that do not exist are reported.
QList<DayFile> walkDays(UserRun &run, const QString &treeName)
{
    QList<DayFile> out;
    const QString tree = QDir(LegacyPaths::userFolder(run.user)).filePath(treeName);
    if (!QFileInfo(tree).isDir())
        return out;
    // A name that reads neither as UTF-8 nor as CP932 may be a day all the
    // same: it is reported rather than passed over unseen.
    const auto unreadable = [&](const QString &where) {
        report(run, where, QStringLiteral("名前を読み取れないため移行しませんでした。"));
    };
    for (const LegacyPaths::FolderItem &y : LegacyPaths::folderItems(tree)) {
        if (!y.readable()) {
            unreadable(treeName + u'/' + y.name);
            continue;
        }
        const QList<LegacyPaths::FolderItem> months =
            y.isDir ? LegacyPaths::folderItems(y.path) : QList<LegacyPaths::FolderItem>();
        if (months.isEmpty())
            continue;
        const qint64 year = TomekariApp::TruncToInt64(TomekariApp::Val(y.name));
        for (const LegacyPaths::FolderItem &m : months) {
            if (!m.readable()) {
                unreadable(treeName + u'/' + y.name + u'/' + m.name);
                continue;
            }
            const QList<LegacyPaths::FolderItem> days =
                m.isDir ? LegacyPaths::folderItems(m.path) : QList<LegacyPaths::FolderItem>();
            if (days.isEmpty())
                continue;
            const qint64 month = TomekariApp::TruncToInt64(TomekariApp::Val(m.name));
            for (const LegacyPaths::FolderItem &d : days) {
                const QString where = treeName + u'/' + y.name + u'/' + m.name + u'/' + d.name;
                if (!d.readable()) {
                    unreadable(where);
                    continue;
                }
                if (isFinderFile(d.name))
                    continue;
                // Only a name that is a day in full: a copy beside a day
                // file ("07.tmp", "07~", ".07.swp") is no day's record.
                if (!isDayName(d.name)) {
                    report(run, where, QStringLiteral("日付のファイルではないため移行しませんでした。"));
                    continue;
                }
                const qint64 day = d.name.toLongLong();
                if (!d.isFile) {
                    report(run, where, QStringLiteral("ファイルではないため移行しませんでした。"));
                    continue;
                }
                const bool valid = year >= 1 && year <= 9999 && month >= 1 && month <= 12 &&
                                   QDate::isValid(int(year), int(month), int(day));
                if (!valid) {
                    report(run, where, QStringLiteral("日付が正しくないため移行しませんでした。"));
                    continue;
                }
                out.append(DayFile{d.path, where, QDate(int(year), int(month), int(day))});
            }
        }
    }
    return out;
}

// The dates of one day tree that a file has already given something to
// migrate. A later file of such a date ("5" beside "05", or 3/5 beside
// 03/05) is reported and skipped, so that no day is migrated twice; a file
// that gave nothing (unreadable, empty) takes no date.
class TakenDays {
public:
    // True, with the report, when the file's date is taken already.
    bool skipDuplicate(UserRun &run, const DayFile &f) const
    {
        if (!dates_.contains(f.date))
            return false;
        report(run, f.where, QStringLiteral("同じ日付のファイルがすでに移行されているため移行しませんでした。"));
        return true;
    }
    void take(const DayFile &f) { dates_.insert(f.date); }

private:
    QSet<QDate> dates_;
};

QString dateCode(const QDate &d)
{
    return d.toString(QStringLiteral("yyyyMMdd"));
}

// The item side of a record: the shown expense item of that name, else the
// shown income item, else a new income (amount above 0) or expense item. A
// look-up that fails is no missing item (a second item of the name would be
// made): it fails the run as a failed write does.
std::optional<std::pair<qint64, qint64>> itemSide(UserRun &run, const QString &name, qint64 amount)
{
    for (const qint64 kanjo : {qint64(4), qint64(3)}) {
        const KanjoKamokuModule::Lookup l = KanjoKamokuModule::LookupKamokuID(kanjo, name, false);
        if (l.failed()) {
            run.dbFailed = true;
            run.dbError = l.failureText();
            return std::nullopt;
        }
        if (l.found() && l.number > 0)
            return std::pair<qint64, qint64>{kanjo, l.number};
    }
    if (amount > 0) {
        const qint64 id = KanjoKamokuModule::TuikaSyuekiKamoku(name, 0);
        if (id > 0)
            return std::pair<qint64, qint64>{3, id};
    } else {
        const qint64 id = KanjoKamokuModule::TuikaHiyoKamoku(name, 0, 0);
        if (id > 0)
            return std::pair<qint64, qint64>{4, id};
    }
    return std::nullopt;
}

QString blankItemName(const QString &name, qint64 amount)
{
    if (!name.isEmpty())
        return name;
    return amount > 0 ? QStringLiteral("【空欄（収益）】") : QStringLiteral("【空欄（費用）】");
}

qint64 tukaID()
{
    return App.TukaTanni == QStringLiteral("円") ? 1 : 2;
}

// ---- settings, password, items and currency ----
qint64 settingsAndItems(UserRun &run)
{
    if (!LegacyPrefs::LoadPrefFile_old(run.user))
        report(run, QStringLiteral("prefs/Prefs"), QStringLiteral("設定を最後まで読み込めませんでした。"));
    if (!LegacyPrefs::LoadGraphColors_old(run.user))
        report(run, QStringLiteral("prefs/gcolor"), kUnreadable + QStringLiteral("グラフの色は既定の色にしました。"));
    {
        // The settings, the creation stamp and the palette are one save,
        // said once should it fail.
        TomekariApp::PrefSave save(TomekariApp::PrefSave::Table::Book);
        App.SavePrefFile();
        // A creation stamp that cannot be read is no stamp that is missing:
        // the run fails rather than write over it.
        const TomekariApp::AppLookup skd = App.LookupPrefKobetu(QStringLiteral("SKD"));
        if (skd.failed()) {
            run.dbFailed = true;
            run.dbError = skd.reason;
        } else if (skd.value.isEmpty()) {
            const DateValue now = DateValue::fromQDateTime(QDateTime::currentDateTime());
            App.SavePrefKobetu(QStringLiteral("SKD"), DateModule::Get8KetaFromDate(now));
            App.SavePrefKobetu(QStringLiteral("SKT"), DateModule::Get6KetaFromTime(now));
        }
        // The palette goes into the book as every new book's does.
        GraphColorModule::SaveGraphColors();
    }

    const QString pwPath = QDir(LegacyPaths::userFolder(run.user)).filePath(QStringLiteral("Password"));
    if (QFileInfo::exists(pwPath)) {
        const std::optional<QByteArray> data = LegacyPaths::readFile(pwPath);
        // A user who had a password is told whenever the book ends up
        // without one. The password itself is never part of a report.
        const QString unprotected = QStringLiteral("この家計簿はパスワードなしで移行しました。");
        if (!data) {
            report(run, QStringLiteral("Password"), kUnreadable + unprotected);
        } else {
            const LegacyFiles::PasswordText pw = LegacyFiles::readPassword(*data);
            if (!pw.complete) {
                // What could be read is no password the user set: guarded by
                // it, the book would refuse the user's own.
                report(run, QStringLiteral("Password"),
                       QStringLiteral("パスワードを一部読み取れなかったため、") + unprotected +
                           QStringLiteral("「一般設定」の「基本」でパスワードを設定してください。"));
            } else if (pw.password.isEmpty()) {
                // The password dialog takes no empty password, so a book
                // protected by one could never be opened again.
                report(run, QStringLiteral("Password"), QStringLiteral("パスワードが空のため、") + unprotected);
            } else if (!(run.hooks && run.hooks->setPassword && run.hooks->setPassword(pw.password))) {
                report(run, QStringLiteral("Password"),
                       QStringLiteral("パスワードを設定できなかったため、") + unprotected);
            }
        }
    }

    const QString itemsPath = QDir(LegacyPaths::prefFolder(run.user)).filePath(QStringLiteral("Items"));
    if (QFileInfo::exists(itemsPath)) {
        const std::optional<QByteArray> data = LegacyPaths::readFile(itemsPath);
        if (!data) {
            report(run, QStringLiteral("prefs/Items"), kUnreadable);
        } else {
            const auto items = LegacyFiles::readItems(*data);
            qint64 income = 1, expense = 1;
            for (const LegacyFiles::ItemRecord &r : items.records) {
                if (r.name.isEmpty())
                    continue;
                if (r.kind == 0) {
                    insert(run, "Syueki",
                           {{"SyuekiID", income}, {"Kamoku", r.name}, {"Junban", text(income)}, {"Sakujo", "0"}});
                    ++income;
                } else {
                    insert(run, "Hiyo",
                           {{"HiyoID", expense}, {"Kamoku", r.name}, {"Junban", text(expense)}, {"Sakujo", "0"}});
                    ++expense;
                }
            }
            if (items.partialTail)
                report(run, QStringLiteral("prefs/Items"), kPartial);
        }
    }

    insert(run, "TukaKanri",
           {{"TukaID", 1}, {"Tuka", QStringLiteral("円")}, {"Syosu", "0"}, {"Junban", "1"}, {"Sakujo", "0"}});
    if (App.TukaTanni != QStringLiteral("円") && !App.TukaTanni.isEmpty()) {
        insert(run, "TukaKanri",
               {{"TukaID", 2},
                {"Tuka", App.TukaTanni},
                {"Syosu", App.Gaika ? "1" : "0"},
                {"Junban", "2"},
                {"Sakujo", "0"}});
        return 2;
    }
    return 1;
}

// ---- accounts ----
void accounts(UserRun &run, qint64 currency)
{
    const QString bank = LegacyPaths::bankFolder(run.user);
    auto load = [&](const char *name) -> std::optional<QByteArray> {
        const QString path = QDir(bank).filePath(QString::fromLatin1(name));
        if (!QFileInfo::exists(path))
            return std::nullopt;
        std::optional<QByteArray> data = LegacyPaths::readFile(path);
        if (!data)
            report(run, QStringLiteral("bank/") + QString::fromLatin1(name), kUnreadable);
        return data;
    };
    auto note = [&](bool complete, const char *name) {
        if (!complete)
            report(run, QStringLiteral("bank/") + QString::fromLatin1(name),
                   QStringLiteral("ファイルが途中で切れています。読めた分だけ移行しました。"));
    };

    QStringList bankNames(10), debtNames(10);
    QList<qint64> bankBalances(11, 0), debtBalances(10, 0);
    if (const auto d = load("bank prefs")) {
        const auto l = LegacyFiles::readBankPrefs(*d);
        bankNames = l.names;
        note(l.complete, "bank prefs");
    }
    if (const auto d = load("bank balance")) {
        const auto l = LegacyFiles::readBankBalance(*d);
        bankBalances = l.values;
        note(l.complete, "bank balance");
    }
    if (const auto d = load("debt prefs")) {
        const auto l = LegacyFiles::readDebtPrefs(*d);
        debtNames = l.names;
        note(l.complete, "debt prefs");
    }
    if (const auto d = load("debt balance")) {
        const auto l = LegacyFiles::readDebtBalance(*d);
        debtBalances = l.values;
        note(l.complete, "debt balance");
    }

    const QString wallet = BankModule::NameOfSaihu.isEmpty() ? QStringLiteral("財布") : BankModule::NameOfSaihu;
    const QStringList assetNames = QStringList{wallet} + bankNames;
    for (qint64 k = 1; k <= 11; ++k) {
        const QString &name = assetNames.at(k - 1);
        insert(run, "Sisan",
               {{"SisanID", k},
                {"Kamoku", name},
                {"SaisyuZandaka", bankBalances.at(k - 1)},
                {"Junban", text(k)},
                {"TukaID", text(currency)},
                {"Sakujo", name.isEmpty() ? "1" : "0"}});
    }
    for (qint64 k = 1; k <= 10; ++k) {
        const QString &name = debtNames.at(k - 1);
        insert(run, "Husai",
               {{"HusaiID", k},
                {"Kamoku", name},
                {"SaisyuZandaka", debtBalances.at(k - 1)},
                {"Junban", text(k)},
                {"TukaID", text(currency)},
                {"Sakujo", name.isEmpty() ? "1" : "0"}});
    }
}

// ---- recurring entries ----
void recurring(UserRun &run)
{
    const QString path = QDir(LegacyPaths::bankFolder(run.user)).filePath(QStringLiteral("regular"));
    const QString where = QStringLiteral("bank/regular");
    if (!QFileInfo::exists(path))
        return;
    const std::optional<QByteArray> data = LegacyPaths::readFile(path);
    if (!data) {
        report(run, where, kUnreadable);
        return;
    }
    const auto recs = LegacyFiles::readRegular(*data);
    for (const LegacyFiles::RegularRecord &r : recs.records) {
        if (run.dbFailed)
            return;
        const auto account = LegacyFiles::accountSide(r.account);
        if (!account) {
            report(run, where, outOfRange(r.account));
            continue;
        }
        const auto item = itemSide(run, blankItemName(r.item, r.amount), r.amount);
        if (run.dbFailed)
            return;
        if (!item) {
            report(run, where,
                   QStringLiteral("費目「%1」を追加できなかったため、その記録は移行しませんでした。").arg(r.item));
            continue;
        }
        const bool in = r.amount > 0;
        const auto debit = in ? *account : *item;
        const auto credit = in ? *item : *account;
        const QString s = QString::number(TomekariApp::TruncToInt64(TomekariApp::Val(r.schedule)));
        const qint64 amount = std::llabs(qint64(r.amount));
        insert(run, "Teiki",
               {{"KessaiBi", text(r.day > 28 ? 32 : r.day)},
                {"KessaiDoniti", s.right(2)},
                {"KarikataKanjo", text(debit.first)},
                {"KarikataKamokuID", text(debit.second)},
                {"KarikataKingaku", text(amount)},
                {"KasikataKanjo", text(credit.first)},
                {"KasikataKamokuID", text(credit.second)},
                {"KasikataKingaku", text(amount)},
                {"Naiyo", r.description},
                {"JikaiNengetu", s.left(6)},
                {"Sakujo", "0"}});
    }
    if (recs.partialTail)
        report(run, where, kPartial);
}

// ---- diary ----
void diary(UserRun &run)
{
    TakenDays taken;
    for (const DayFile &f : walkDays(run, QStringLiteral("diary"))) {
        if (run.dbFailed)
            return;
        if (taken.skipDuplicate(run, f))
            continue;
        const std::optional<QByteArray> data = LegacyPaths::readFile(f.path);
        if (!data) {
            report(run, f.where, kUnreadable);
            continue;
        }
        const LegacyFiles::Cp932Text t = LegacyFiles::readText(*data);
        if (t.cutCharacter)
            report(run, f.where, kCutCharacter);
        const QString &nikki = t.text;
        if (nikki.isEmpty())
            continue;
        taken.take(f);
        insert(
            run, "Diary",
            {{"Hiduke", dateCode(f.date)}, {"Nikki", nikki}, {"TuikaNitiji", run.stamp}, {"SyuseiNitiji", run.stamp}});
    }
}

// Every record of every day file under treeName, in order; an unreadable file,
// a cut-off tail and a second file of one date are reported, and a failed
// write stops the walk.
template <typename Reader, typename Each>
void forEachDayRecord(UserRun &run, const QString &treeName, Reader read, Each each)
{
    TakenDays taken;
    for (const DayFile &f : walkDays(run, treeName)) {
        if (run.dbFailed)
            return;
        if (taken.skipDuplicate(run, f))
            continue;
        const std::optional<QByteArray> data = LegacyPaths::readFile(f.path);
        if (!data) {
            report(run, f.where, kUnreadable);
            continue;
        }
        const auto recs = read(*data);
        if (!recs.records.isEmpty())
            taken.take(f);
        for (const auto &r : recs.records) {
            if (run.dbFailed)
                return;
            each(f, r);
        }
        if (recs.partialTail)
            report(run, f.where, kPartial);
    }
}

// ---- transfers ----
void transfers(UserRun &run)
{
    const QString memo2 = QStringLiteral("データ移行（") + run.stamp + QStringLiteral("）");
    const QString tuka = text(tukaID());
    forEachDayRecord(run, QStringLiteral("idoudata"), LegacyFiles::readTransferDay,
                     [&](const DayFile &f, const LegacyFiles::TransferRecord &r) {
                         const auto from = LegacyFiles::accountSide(r.from);
                         const auto to = LegacyFiles::accountSide(r.to);
                         if (!from || !to) {
                             report(run, f.where, outOfRange(from ? r.to : r.from));
                             return;
                         }
                         insert(run, "VededData",
                                {{"Hiduke", dateCode(f.date)},
                                 {"KarikataKanjo", text(to->first)},
                                 {"KarikataKamokuID", text(to->second)},
                                 {"KarikataKingaku", text(r.amount)},
                                 {"KasikataKanjo", text(from->first)},
                                 {"KasikataKamokuID", text(from->second)},
                                 {"KasikataKingaku", text(r.amount)},
                                 {"TukaID", tuka},
                                 {"TuikaNitiji", run.stamp},
                                 {"SyuseiNitiji", run.stamp},
                                 {"Memo1", QString()},
                                 {"Memo2", memo2}});
                     });
}

// ---- household entries ----
void household(UserRun &run)
{
    const QString tuka = text(tukaID());
    forEachDayRecord(
        run, QStringLiteral("kakeidata"), LegacyFiles::readHouseholdDay,
        [&](const DayFile &f, const LegacyFiles::HouseholdRecord &r) {
            const auto account = LegacyFiles::accountSide(r.account);
            if (!account) {
                report(run, f.where, outOfRange(r.account));
                return;
            }
            const QString name = blankItemName(r.item, r.amount);
            const auto item = itemSide(run, name, r.amount);
            if (run.dbFailed)
                return;
            if (!item) {
                report(run, f.where,
                       QStringLiteral("費目「%1」を追加できなかったため、その記録は移行しませんでした。").arg(name));
                return;
            }
            const bool in = r.amount > 0;
            const auto debit = in ? *account : *item;
            const auto credit = in ? *item : *account;
            const qint64 amount = std::llabs(qint64(r.amount));
            insert(run, "VededData",
                   {{"Hiduke", dateCode(f.date)},
                    {"KarikataKanjo", text(debit.first)},
                    {"KarikataKamokuID", text(debit.second)},
                    {"KarikataKingaku", text(amount)},
                    {"KasikataKanjo", text(credit.first)},
                    {"KasikataKamokuID", text(credit.second)},
                    {"KasikataKingaku", text(amount)},
                    {"Naiyo", r.description},
                    {"TukaID", tuka},
                    {"TuikaNitiji", run.stamp},
                    {"SyuseiNitiji", run.stamp}});
        });
}

// ---- opening balances and memo ----
void openingBalances(UserRun &run)
{
    if (run.dbFailed)
        return;
    // The opening balance makes the balance after every migrated transaction
    // equal to the previous version's closing balance.
    static const char *const sql[] = {
        "UPDATE Sisan SET KaisiZandaka = COALESCE(SaisyuZandaka, 0) - ("
        " COALESCE((SELECT SUM(KarikataKingaku) FROM VededData WHERE KarikataKanjo = 1 AND KarikataKamokuID = "
        "Sisan.SisanID), 0) -"
        " COALESCE((SELECT SUM(KasikataKingaku) FROM VededData WHERE KasikataKanjo = 1 AND KasikataKamokuID = "
        "Sisan.SisanID), 0))",
        "UPDATE Husai SET KaisiZandaka = COALESCE(SaisyuZandaka, 0) - ("
        " COALESCE((SELECT SUM(KarikataKingaku) FROM VededData WHERE KarikataKanjo = 2 AND KarikataKamokuID = "
        "Husai.HusaiID), 0) -"
        " COALESCE((SELECT SUM(KasikataKingaku) FROM VededData WHERE KasikataKanjo = 2 AND KasikataKamokuID = "
        "Husai.HusaiID), 0))"};
    for (const char *s : sql) {
        QSqlQuery q(operationDB::VededDB);
        if (!q.exec(QString::fromLatin1(s))) {
            run.dbFailed = true;
            run.dbError = operationDB::ErrorText(q.lastError());
            return;
        }
    }
}

void memo(UserRun &run)
{
    QString memo;
    const QString path = QDir(LegacyPaths::prefFolder(run.user)).filePath(QStringLiteral("Memo"));
    if (QFileInfo::exists(path)) {
        if (const auto data = LegacyPaths::readFile(path)) {
            const LegacyFiles::Cp932Text t = LegacyFiles::readText(*data);
            memo = t.text;
            if (t.cutCharacter)
                report(run, QStringLiteral("prefs/Memo"), kCutCharacter);
        } else {
            report(run, QStringLiteral("prefs/Memo"), kUnreadable);
        }
    }
    App.SavePrefKobetu(QStringLiteral("VededMemo"), memo);
}

} // namespace

bool MigrateUser(UserRun &run)
{
    const qint64 currency = settingsAndItems(run);
    accounts(run, currency);
    if (QFileInfo(LegacyPaths::bankFolder(run.user)).isDir())
        recurring(run);
    diary(run);
    transfers(run);
    household(run);
    openingBalances(run);
    memo(run);
    return !run.dbFailed;
}

} // namespace Migration
