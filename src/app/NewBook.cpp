// A new book from the File menu, filled with the open book's chart of accounts
// and graph colours or with the default chart.
#include "app/NewBook.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/BookHoldings.h"
#include "app/LeaveBook.h"
#include "core/DateModule.h"
#include "core/KanjoKamokuModule.h"
#include "core/PostingDb.h"
#include "platform/Folders.h"
#include "platform/Messages.h"
#include "platform/SystemError.h"
#include "storage/App.h"
#include "storage/GraphColorModule.h"
#include "storage/SettingsKeys.h"
#include "storage/UnfinishedBook.h"
#include "storage/operationDB.h"
#include "ui/kit/ListBox.h"
#include "ui/main/MainWindow.h"
#include "ui/main/RectangleControl.h"
#include "ui/main/TypedText.h"

HikitugiWindow::HikitugiWindow()
{
    setObjectName(QStringLiteral("HikitugiWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    LBHikitugiyou = new Kit::ListBox(this);
    LBHikitugiyou->setObjectName(QStringLiteral("LBHikitugiyou"));
    LBHikitugiyou->setHasHeading(false);
    LBHikitugiyou->setColumnCount(1);
}

HikitugiWindow::~HikitugiWindow()
{
    detach(this);
}

namespace {

qint64 number(const QString &cell)
{
    return qint64(cell.toDouble());
}

QColor *colourOf(qint64 code)
{
    switch (code) {
    case -1:
        return &GraphColorModule::BarNodataColor;
    case -2:
        return &GraphColorModule::BarKyouchouColor;
    case -3:
        return &GraphColorModule::BarYosanColor;
    default:
        return (code >= 0 && code < qint64(GraphColorModule::BarColor.size())) ? &GraphColorModule::BarColor[code]
                                                                               : nullptr;
    }
}

// Appends one row per record of the query; cells maps a column of the list
// to a field of the record. A query that fails or a read that breaks off
// parks none of its rows and gives false, with the reason.
bool park(Kit::ListBox &lb, const QString &kind, const QString &sql,
          std::initializer_list<std::pair<int, const char *>> cells, QString *reason)
{
    QSqlQuery q(operationDB::VededDB);
    if (!q.exec(sql)) {
        *reason = operationDB::ErrorText(q.lastError());
        return false;
    }
    QList<QStringList> rows;
    while (q.next()) {
        QStringList row(11);
        row[0] = kind;
        for (const auto &[column, field] : cells)
            row[column] = q.value(QLatin1String(field)).toString();
        rows << row;
    }
    if (operationDB::ReadBrokeOff(q)) {
        *reason = operationDB::ErrorText(q.lastError());
        return false;
    }
    for (const QStringList &row : std::as_const(rows))
        lb.AddRow(row);
    return true;
}

} // namespace

namespace NewBook {

bool ParkChart(Kit::ListBox &lb, QString *reason)
{
    lb.setColumnCount(11);
    reason->clear();
    if (!operationDB::VededDB.isOpen()) {
        *reason = QStringLiteral("DB接続できず、口座等取得不能。");
        return false;
    }
    // Currencies first, so that the accounts find theirs when they are added
    // again (column 1 the old ID, 2 the name, 4 decimals). Column 1 of an
    // asset keeps its old ID, for the paying account of the liabilities. A
    // chart read in part is no chart to carry: the first failure stops it.
    const bool parked = park(lb, QStringLiteral("6"), QStringLiteral("SELECT * FROM TukaKanri ORDER BY Junban;"),
                             {{1, "TukaID"}, {2, "Tuka"}, {4, "Syosu"}}, reason) &&
                        park(lb, QStringLiteral("1"), QStringLiteral("SELECT * FROM Sisan ORDER BY Junban;"),
                             {{1, "SisanID"}, {2, "Kamoku"}, {4, "TukaID"}}, reason) &&
                        park(lb, QStringLiteral("2"), QStringLiteral("SELECT * FROM Husai ORDER BY Junban;"),
                             {{2, "Kamoku"},
                              {4, "TukaID"},
                              {6, "KessaiKouzaID"},
                              {7, "HyojunSimeBi"},
                              {8, "HyojunSimeDoniti"},
                              {9, "HyojunKessaiBi"},
                              {10, "HyojunKessaiDoniti"}},
                             reason) &&
                        park(lb, QStringLiteral("3"), QStringLiteral("SELECT * FROM Syueki ORDER BY Junban;"),
                             {{2, "Kamoku"}}, reason) &&
                        park(lb, QStringLiteral("4"), QStringLiteral("SELECT * FROM Hiyo ORDER BY Junban;"),
                             {{2, "Kamoku"}, {4, "Yosan"}}, reason);
    if (!parked) {
        lb.DeleteAllRows();
        return false;
    }
    auto colourRow = [&lb](qint64 code) {
        const QColor &c = *colourOf(code);
        QStringList row(11);
        row[0] = QStringLiteral("5");
        row[1] = QString::number(code);
        row[2] = QString::number(c.red());
        row[3] = QString::number(c.green());
        row[4] = QString::number(c.blue());
        lb.AddRow(row);
    };
    for (qint64 code : {-1, -2, -3})
        colourRow(code);
    for (qint64 i = 0; i <= 30; ++i)
        colourRow(i);
    return true;
}

bool FillFromParking(const Kit::ListBox &lb, QString *failure, QStringList *passedOver)
{
    failure->clear();
    if (passedOver)
        passedOver->clear();
    const QString noDate = QStringLiteral("00000000");
    QHash<qint64, qint64> tuka;  // old TukaID -> new
    QHash<qint64, qint64> sisan; // old SisanID -> new
    auto newTuka = [&tuka](qint64 old) { return tuka.value(old, old); };
    auto found = [](qint64 id) { return id < 0 ? -id : id; };

    // Each add leaves its failure in *failure: the first one ends the carry,
    // so that no row is written after the database ended the transaction,
    // and it is the reason of the caller's one box. A name the new book
    // holds already (a chart restored from a backup may hold one name twice)
    // is no failure: the add refuses the second row, which is passed over
    // and named for the caller's box; its accounts and card payments go to
    // the row carried under that name.
    const auto carried = [&lb, failure, passedOver](int r, qint64 id) {
        if (id < 0 && failure->isEmpty() && passedOver) {
            static const char *const kinds[] = {"資産", "負債", "収入", "費目", "", "通貨"};
            const int kind = lb.Cell(r, 0).toInt();
            *passedOver << QString::fromUtf8(kinds[kind - 1]) + QStringLiteral("「") + lb.Cell(r, 2) +
                               QStringLiteral("」");
        }
        return id;
    };
    QSqlError notBegun;
    const bool ownTransaction = operationDB::Begin(operationDB::VededDB, operationDB::Tx::Writes, &notBegun);
    if (!ownTransaction && !operationDB::InTransaction(operationDB::VededDB))
        *failure = operationDB::ErrorText(notBegun);
    for (int r = 0; r < lb.ListCount() && failure->isEmpty(); ++r) {
        const QString kind = lb.Cell(r, 0);
        const auto cell = [&lb, r](int c) { return lb.Cell(r, c); };
        // The adds' answer to a name already there is kept from the box.
        const HanyoMessageModule::HeldMessages answer;
        if (kind == QLatin1String("6")) {
            const qint64 id = found(carried(r, KanjoKamokuModule::TuikaTuka(cell(2), number(cell(4)) != 0, failure)));
            if (id > 0)
                tuka.insert(number(cell(1)), id);
        } else if (kind == QLatin1String("1")) {
            const qint64 id = found(carried(
                r, KanjoKamokuModule::TuikaSisanKamoku(cell(2), 0, newTuka(number(cell(4))), 0, noDate, failure)));
            if (id > 0)
                sisan.insert(number(cell(1)), id);
        } else if (kind == QLatin1String("2")) {
            const qint64 oldPaying = number(cell(6));
            const qint64 paying = oldPaying > 0 ? sisan.value(oldPaying, 0) : oldPaying;
            carried(r, KanjoKamokuModule::TuikaHusaiKamoku(cell(2), 0, newTuka(number(cell(4))), 0, noDate, paying,
                                                           number(cell(7)), number(cell(8)), number(cell(9)),
                                                           number(cell(10)), failure));
        } else if (kind == QLatin1String("3")) {
            carried(r, KanjoKamokuModule::TuikaSyuekiKamoku(cell(2), 0, failure));
        } else if (kind == QLatin1String("4")) {
            carried(r, KanjoKamokuModule::TuikaHiyoKamoku(cell(2), 0, number(cell(4)), failure));
        } else if (kind == QLatin1String("5")) {
            if (QColor *c = colourOf(number(cell(1))))
                *c = QColor(int(number(cell(2))), int(number(cell(3))), int(number(cell(4))));
        }
    }
    // A book with accounts but without any currency row still gets "円".
    if (failure->isEmpty() && tuka.isEmpty())
        KanjoKamokuModule::TuikaTuka(QStringLiteral("円"), false, failure);
    if (failure->isEmpty())
        GraphColorModule::SaveGraphColors();
    if (ownTransaction) {
        QSqlError error;
        if (!failure->isEmpty())
            operationDB::VededDB.rollback();
        else if (!operationDB::Commit(operationDB::VededDB, &error))
            *failure = operationDB::ErrorText(error);
    }
    return failure->isEmpty();
}

namespace {
bool makingBook = false;
bool markFinished(const QString &fileName, QString *reason, QString *recordLeft = nullptr);
} // namespace

QString NotMadeMessage()
{
    return QStringLiteral("新しい家計簿を作成できませんでした。");
}

namespace {
OneBox *oneBox = nullptr;

// The lines of one box for several: each text once, in order; a line that
// says what another says and more (the book named after a reason) stands
// for both.
void addLines(QStringList *lines, const QString &text)
{
    for (const QString &line : text.split(u'\n')) {
        if (line.isEmpty() || std::any_of(lines->cbegin(), lines->cend(),
                                          [&line](const QString &had) { return had.contains(line); }))
            continue;
        const qsizetype at = std::find_if(lines->cbegin(), lines->cend(),
                                          [&line](const QString &had) { return line.contains(had); }) -
                             lines->cbegin();
        if (at < lines->size())
            (*lines)[at] = line;
        else
            *lines << line;
    }
}
} // namespace

OneBox::OneBox() : outer_(oneBox)
{
    oneBox = this;
    held_.emplace();
}

OneBox::~OneBox()
{
    say();
    oneBox = outer_;
}

OneBox *OneBox::current()
{
    return oneBox;
}

void OneBox::notMade(const QString &reason, const QString &message)
{
    if (!failed_)
        reason_ = reason;
    if (message_.isEmpty())
        message_ = message;
    failed_ = true;
}

void OneBox::madeNote(const QString &message, const QString &explanation)
{
    Platform::MessageRecord m;
    m.message = message;
    m.explanation = explanation;
    madeNotes_ << m;
}

void OneBox::say()
{
    if (!held_)
        return;
    QList<Platform::MessageRecord> boxes = held_->held();
    held_.reset();
    if (oneBox == this)
        oneBox = outer_;
    // A book not made has no notes of its own login to say.
    if (!failed_)
        boxes = madeNotes_ + boxes;
    QStringList lines, reasons;
    if (failed_) {
        addLines(&lines, message_.isEmpty() ? NotMadeMessage() : message_);
        addLines(&reasons, reason_);
    }
    for (const Platform::MessageRecord &m : std::as_const(boxes)) {
        addLines(&lines, m.message);
        addLines(&reasons, m.explanation);
    }
    if (lines.isEmpty())
        return;
    const QString message = lines.join(QChar(10));
    const QString explanation = reasons.join(QChar(10));
    if (failed_)
        HanyoMessageModule::CommandFailed(message, explanation);
    else if (boxes.size() == 1)
        HanyoMessageModule::MsgHanyoBox(boxes[0].message, boxes[0].title, boxes[0].explanation, boxes[0].width,
                                        boxes[0].height);
    else
        HanyoMessageModule::MsgHanyoBox(message, QString(), explanation, 440, 204);
}

void SayNotMade(const QString &reason, const QString &message)
{
    if (oneBox)
        oneBox->notMade(reason, message);
    else
        HanyoMessageModule::CommandFailed(message.isEmpty() ? NotMadeMessage() : message, reason);
}

void SayMadeNote(const QString &message, const QString &explanation)
{
    if (oneBox)
        oneBox->madeNote(message, explanation);
    else
        HanyoMessageModule::MsgHanyoBox(message, QString(), explanation, 440, 204);
}

MakingBook::MakingBook() : outer_(!makingBook)
{
    makingBook = true;
}

MakingBook::~MakingBook()
{
    if (outer_)
        makingBook = false;
}

bool MakingBook::active()
{
    return makingBook;
}

QHash<QString, QString> MakingRecord()
{
    QHash<QString, QString> making = Settings::NewBookTexts();
    // The folder the factory settings keep as it was (LoadUnstored).
    const QHash<QString, QString> carried = Settings::BookTexts();
    for (const Settings::KeyDef &k : Settings::keyTable())
        if (const QString key = QString::fromLatin1(k.key);
            k.store == Settings::Store::FolderPath && carried.contains(key))
            making.insert(key, carried.value(key));
    return making;
}

namespace {

// The new book's factory settings with its own name, the list's, and the
// tidy's flag (a new book has nothing to tidy), in the caller's transaction:
// the name and the flag are the book's own settings as much as the others,
// never left to a later login. False, with the reason, when the name cannot
// be read; a failed write is the caller's held box.
bool storeSettings(QString *reason)
{
    const TomekariApp::AppLookup listed = App.LookupBookListName(App.UserName);
    if (!listed.found()) {
        *reason = listed.failed() ? listed.reason : QStringLiteral("家計簿の一覧に見つかりません。");
        return false;
    }
    // What the making stores follows from this build alone, never from the
    // book open before, but for the backup folder it carries. The mark
    // records it all before the book holds any of it: the start's tidy
    // judges a book cut short by what its own making wrote, whatever build,
    // appearance or open book it was made with.
    Settings::NewBookProperties();
    if (!operationDB::RecordMaking(App.UserName, MakingRecord(), reason))
        return false;
    App.SavePrefFile();
    TomekariApp::PrefSave save(TomekariApp::PrefSave::Table::Book);
    App.SavePrefKobetu(QStringLiteral("intKamokuSeiri"), QStringLiteral("1"));
    App.SavePrefKobetu(QString::fromLatin1(operationDB::KakeiboNamePrefKey), listed.value);
    save.finish();
    return true;
}

// Runs fill in one transaction of the open book, the steps' own boxes kept
// back: the first of them is the reason of the new book's one box, and a
// step after a failed one is no box of its own. fill leaves a failure it
// knows the reason of in *reason. False when anything was not stored
// (nothing is, then), said once.
template <typename Fill> bool storeWhole(Fill fill)
{
    QSqlDatabase &db = operationDB::VededDB;
    QString reason;
    bool kept = false;
    {
        PostingDb::HeldBoxes held;
        if (QSqlError notBegun; !operationDB::Begin(db, operationDB::Tx::Writes, &notBegun)) {
            reason = operationDB::ErrorText(notBegun);
        } else {
            fill(&reason);
            if (reason.isEmpty())
                reason = held.first();
            QSqlError failure;
            kept = reason.isEmpty() && operationDB::Commit(db, &failure);
            if (!kept) {
                if (reason.isEmpty())
                    reason = operationDB::ErrorText(failure);
                db.rollback();
            }
        }
    }
    if (!kept)
        SayNotMade(reason);
    return kept;
}

} // namespace

bool FillNewBook(const Kit::ListBox *parked, QStringList *passedOver, bool settingsStored)
{
    if (passedOver)
        passedOver->clear();
    bool kept = storeWhole([&](QString *reason) {
        if (!settingsStored && !storeSettings(reason))
            return;
        GraphColorModule::makeDefaultGraphColors(QString());
        if (!parked) {
            KanjoKamokuModule::SetDefaultKamoku();
            // The factory palette is stored at once, as a carried one is.
            GraphColorModule::SaveGraphColors();
        } else if (parked->ListCount() > 0) {
            FillFromParking(*parked, reason, passedOver);
        } else {
            GraphColorModule::SaveGraphColors();
        }
    });
    // Whole now: the book is one like any other from here on.
    QString recordLeft;
    if (QString reason; kept && !markFinished(App.UserName, &reason, &recordLeft)) {
        SayNotMade(reason);
        kept = false;
    }
    // The record of a making is nothing without the mark: one that could not
    // be removed is the next start's to take away, said as that.
    if (kept && !recordLeft.isEmpty())
        SayMadeNote(QStringLiteral("新しい家計簿を作成しましたが、作成の途中の記録のファイルを消せませんでした。") +
                        QChar(10) + QStringLiteral("次の起動時にもう一度消します。"),
                    recordLeft);
    // A book logged in already (its day page up) is offered by the book
    // menu from now on, ticked: its login left the menu to this point, the
    // book still marked then.
    if (kept && MainWindow::current())
        App.MakeSelectKakeiboMenu();
    return kept;
}

bool StoreFirstSettings()
{
    QString unopened;
    bool stored = operationDB::OpenKakeiboDB(App.UserName, &unopened);
    if (!stored)
        SayNotMade(unopened);
    else
        stored = storeWhole([](QString *reason) { storeSettings(reason); });
    operationDB::CloseKakeiboDB();
    return stored;
}

namespace {

// Folders on their way in or out are named so, and a start removes them.
const QString kWorkPrefix = QStringLiteral(".new-book-");

QString folderOf(const QString &fileName)
{
    return QDir(TomekariApp::GetTomekariFolder()).filePath(fileName);
}

QString workFolderOf(const QString &fileName)
{
    return QDir(TomekariApp::GetTomekariFolder()).filePath(kWorkPrefix + fileName);
}

// Moves a folder to a name that is not there yet, in one step.
bool moveFolder(const QString &from, const QString &to)
{
    return ::renameat2(AT_FDCWD, QFile::encodeName(from).constData(), AT_FDCWD, QFile::encodeName(to).constData(),
                       RENAME_NOREPLACE) == 0;
}

// The first error of a removal of a folder's tree (removeTree).
int removalError = 0;

int removeEntry(const char *path, const struct stat *, int, struct FTW *)
{
    if (::remove(path) != 0 && removalError == 0)
        removalError = errno;
    return 0;
}

// Removes the folder and everything in it, links as links, never followed;
// false with the first error where anything is left.
bool removeTree(const QString &folder, int *error)
{
    removalError = 0;
    ::nftw(QFile::encodeName(folder).constData(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    struct stat left {};
    if (::lstat(QFile::encodeName(folder).constData(), &left) != 0)
        return true;
    *error = removalError != 0 ? removalError : EEXIST;
    return false;
}

// Takes a book's folder off its name in one step, then removes it: a kill
// half-way leaves a work folder, never a book folder in part. False where
// anything of it is left, *reason saying why and where.
bool removeBookFolder(const QString &fileName, QString *reason = nullptr)
{
    const QString folder = folderOf(fileName);
    if (!QFileInfo::exists(folder))
        return true;
    const QString work = workFolderOf(fileName);
    QDir(work).removeRecursively();
    const auto left = [reason](int error, const QString &at) {
        if (reason)
            *reason = Platform::SystemErrorText(error) + QChar(10) + QStringLiteral("残ったフォルダ：") +
                      QDir::toNativeSeparators(at);
        return false;
    };
    if (!moveFolder(folder, work))
        return left(errno, folder);
    int error = 0;
    const bool removed = removeTree(work, &error);
    Platform::SyncFolder(TomekariApp::GetTomekariFolder());
    return removed || left(error, work);
}

} // namespace

bool MarkUnfinished(const QString &fileName, const QString &name, QString *reason)
{
    // Made aside with its mark and moved into place in one step: the book's
    // folder never stands without its mark.
    const QString data = TomekariApp::GetTomekariFolder();
    const QString work = workFolderOf(fileName);
    QDir().mkpath(data);
    QDir(work).removeRecursively();
    if (::mkdir(QFile::encodeName(work).constData(), 0755) != 0) {
        *reason = Platform::SystemErrorText(errno);
        return false;
    }
    // The mark keeps the name the user gave, for the start's word on a book
    // cut short before the list named it.
    QFile mark(QDir(work).filePath(operationDB::UnfinishedMarkName()));
    bool made = mark.open(QIODevice::WriteOnly) && mark.write(name.toUtf8()) == name.toUtf8().size() && mark.flush();
    if (!made)
        *reason = Platform::SystemErrorText(mark);
    mark.close();
    int error = 0;
    if (made && !Platform::SyncFolder(work, &error)) {
        *reason = Platform::SystemErrorText(error);
        made = false;
    }
    if (made && !moveFolder(work, folderOf(fileName))) {
        *reason = Platform::SystemErrorText(errno);
        made = false;
    }
    if (made && !Platform::SyncFolder(data, &error)) {
        *reason = Platform::SystemErrorText(error);
        QDir(folderOf(fileName)).removeRecursively();
        made = false;
    }
    if (!made)
        QDir(work).removeRecursively();
    return made;
}

void DropUnlisted(const QString &fileName)
{
    if (operationDB::IsKakeiboFileName(fileName) && IsUnfinished(fileName))
        removeBookFolder(fileName);
}

bool IsUnfinished(const QString &fileName)
{
    return operationDB::IsUnfinishedBook(fileName);
}

namespace {

// The name a book's mark keeps; its file name where the mark holds none
// (a making cut short as it wrote the mark).
QString markedName(const QString &fileName)
{
    QString unread;
    const std::optional<operationDB::UnfinishedMark> mark = operationDB::ReadUnfinishedMark(fileName, &unread);
    const QString name = mark ? mark->name.left(4 * TomekariApp::kLongestKakeiboName) : QString();
    return name.isEmpty() ? fileName : name;
}

// Removes the mark of a book made whole; false with the reason. The
// making's record removed after it that stays is named in *recordLeft where
// given, with why.
bool markFinished(const QString &fileName, QString *reason, QString *recordLeft)
{
    const QString folder = folderOf(fileName);
    QFile mark(operationDB::UnfinishedMarkPath(fileName));
    if (!mark.exists())
        return true;
    if (!mark.remove()) {
        *reason = Platform::SystemErrorText(mark);
        return false;
    }
    if (int error = 0; !Platform::SyncFolder(folder, &error)) {
        *reason = Platform::SystemErrorText(error);
        return false;
    }
    // The making's record judges a marked book only: without its mark it
    // is nothing, and what a kill before it goes leaves the next start
    // takes away.
    const QString record = operationDB::MakingRecordPath(fileName);
    if (QFile made(record); made.exists() && !made.remove() && recordLeft)
        *recordLeft = Platform::SystemErrorText(made) + QChar(10) + QStringLiteral("残ったファイル：") +
                      QDir::toNativeSeparators(record);
    return true;
}

} // namespace

bool Tidied::empty() const
{
    return takenOut.isEmpty() && notRemoved.isEmpty() && kept.isEmpty() && keptMarked.isEmpty() &&
           keptUnjudged.isEmpty() && keptMarkedUnjudged.isEmpty() && untidied.isEmpty() && leftAside.isEmpty();
}

namespace {

// The books still marked that the start's last box named.
QStringList saidMarked;

// The marked book folders in the data folder; the work folders a kill left
// are removed on the way when tidy is set, and so is a making's record in an
// unmarked book's folder (a kill between the mark's removal and the
// record's leaves it, and without its mark it judges nothing).
QStringList markedFolders(bool tidy)
{
    const QDir data(TomekariApp::GetTomekariFolder());
    QStringList marked, left;
    for (const QFileInfo &info :
         data.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks)) {
        // A folder on its way in or out holds no book.
        if (info.fileName().startsWith(kWorkPrefix)) {
            if (tidy && !QDir(info.filePath()).removeRecursively())
                left << info.filePath();
        } else if (operationDB::IsKakeiboFileName(info.fileName()) && IsUnfinished(info.fileName())) {
            marked << info.fileName();
        } else if (tidy && operationDB::IsKakeiboFileName(info.fileName())) {
            const QString record = operationDB::MakingRecordPath(info.fileName());
            for (const QString &path : {record, record + QStringLiteral(".next")})
                if (QFileInfo(path).isFile() && !QFile::remove(path))
                    left << path;
        }
    }
    if (!left.isEmpty())
        qWarning("Could not remove the leftover %s", qUtf8Printable(left.join(u' ')));
    return marked;
}

// Lists a kept book that the list had no row for: under its own name, else
// the one its mark keeps, else its folder's, the first that no other book
// has; numbered and ordered as a new book is. False with the reason; its
// name in *name.
bool listAgain(const QString &fileName, const QString &ownName, QString *name, QString *reason)
{
    QStringList names;
    for (const QString &n : {ownName, markedName(fileName)})
        if (!n.trimmed().isEmpty() && !names.contains(n))
            names << n;
    *name = fileName;
    for (const QString &n : std::as_const(names)) {
        bool failed = false;
        if (App.CheckKakeiboName(n, &failed, reason)) {
            *name = n;
            break;
        }
        if (failed)
            return false;
    }
    const TomekariApp::AppLookup order = App.LookupKakeiboMaxJunban();
    if (!order.found()) {
        *reason = order.failed() ? order.reason : QStringLiteral("家計簿の一覧の並び順に空きがありません。");
        return false;
    }
    return App.AddToKakeiboList(fileName, *name, order.number, DateValue(), QString(), reason);
}

void addReason(QString *to, const QString &reason)
{
    if (!reason.isEmpty() && !to->split(u'\n').contains(reason))
        *to += (to->isEmpty() ? QString() : QStringLiteral("\n")) + reason;
}

} // namespace

Tidied TidyUnfinished()
{
    Tidied t;
    const QStringList marked = markedFolders(true);
    if (marked.isEmpty())
        return t;

    // Each book is looked into before anything is done: what the user
    // stored keeps the book, whatever its mark says (a mark can come back
    // with a copy, a sync or a book an older build let the user write into).
    QList<BookHoldings::Look> looks;
    QStringList names;
    QList<bool> listed;
    for (const QString &fileName : marked) {
        looks << BookHoldings::LookInside(fileName);
        names << markedName(fileName);
        listed << false;
    }
    const auto leaveAll = [&](const QString &reason) {
        t = Tidied();
        t.untidied = names;
        t.stillMarked = marked;
        t.untidiedReason = reason;
    };

    // The rows of the books taken out go first, in one transaction: a book
    // is never listed without its folder. The rows of the others are read
    // in it, for their names and for whether the kept ones are listed.
    // Without a list there is no row to read or take out.
    if (QFileInfo::exists(TomekariApp::GetAppPrefs())) {
        QString unopened;
        if (!operationDB::OpenAppDB(&unopened) || !operationDB::AppDB.isOpen()) {
            operationDB::CloseAppDB();
            leaveAll(unopened);
            return t;
        }
        QSqlDatabase &db = operationDB::AppDB;
        QSqlError failure;
        bool done = operationDB::Begin(db, operationDB::Tx::Writes, &failure);
        for (qsizetype i = 0; done && i < marked.size(); ++i) {
            QSqlQuery q(db);
            q.prepare(QStringLiteral("SELECT KakeiboName FROM KakeiboList WHERE KakeiboFileName = ?;"));
            q.addBindValue(marked[i]);
            done = q.exec();
            if (done && q.next()) {
                names[i] = q.value(0).toString();
                listed[i] = true;
            }
            done = done && !operationDB::ReadBrokeOff(q);
            if (!done) {
                failure = q.lastError();
                break;
            }
            q.finish();
            if (looks[i].held != BookHoldings::Held::Nothing)
                continue;
            QSqlQuery d(db);
            d.prepare(QStringLiteral("DELETE FROM KakeiboList WHERE KakeiboFileName = ?;"));
            d.addBindValue(marked[i]);
            done = d.exec();
            if (!done)
                failure = d.lastError();
        }
        if (done)
            done = operationDB::Commit(db, &failure);
        else
            db.rollback();
        operationDB::CloseAppDB();
        if (!done) {
            leaveAll(operationDB::ErrorText(failure));
            return t;
        }
    }

    for (qsizetype i = 0; i < marked.size(); ++i) {
        const QString &fileName = marked[i];
        switch (looks[i].held) {
        case BookHoldings::Held::Nothing: {
            // Said as tidied only once its folder is gone.
            QString reason;
            if (removeBookFolder(fileName, &reason)) {
                t.takenOut << names[i];
            } else {
                t.notRemoved << names[i];
                addReason(&t.notRemovedReason, reason);
            }
            break;
        }
        case BookHoldings::Held::Unread:
            // A read that failed proves nothing: the book stays as it is.
            t.untidied << names[i];
            t.stillMarked << fileName;
            addReason(&t.untidiedReason, looks[i].reason);
            break;
        case BookHoldings::Held::Stored:
        case BookHoldings::Held::Unjudged: {
            // Listed before its mark goes: a kill in between leaves a listed
            // book still marked, which the next start keeps again.
            QString reason;
            QString name = names[i];
            const bool kept =
                (listed[i] || listAgain(fileName, looks[i].ownName, &name, &reason)) && markFinished(fileName, &reason);
            const bool unjudged = looks[i].held == BookHoldings::Held::Unjudged;
            if (kept) {
                (unjudged ? t.keptUnjudged : t.kept) << name;
            } else {
                (unjudged ? t.keptMarkedUnjudged : t.keptMarked) << name;
                t.stillMarked << fileName;
                addReason(&t.keptReason, reason);
            }
            break;
        }
        }
    }
    return t;
}

Tidied LeaveUnfinished(const QString &ownLockUnmade)
{
    Tidied t;
    t.stillMarked = markedFolders(false);
    t.ownLockUnmade = ownLockUnmade;
    // Named as the list names them (a list that cannot be read now names
    // none), else as their marks do; a list not there yet is not made here.
    const bool list = !t.stillMarked.isEmpty() && QFileInfo::exists(TomekariApp::GetAppPrefs());
    for (const QString &fileName : std::as_const(t.stillMarked)) {
        const TomekariApp::AppLookup listed = list ? App.LookupBookListName(fileName) : TomekariApp::AppLookup();
        t.leftAside << (listed.found() && !listed.value.isEmpty() ? listed.value : markedName(fileName));
    }
    return t;
}

void SayTidied(const Tidied &t, std::optional<HanyoMessageModule::FollowUp> *doneWords)
{
    saidMarked = t.stillMarked;
    if (t.empty())
        return;
    const auto named = [](const QStringList &names) {
        return QStringLiteral("「") + names.join(QStringLiteral("」「")) + QStringLiteral("」");
    };
    QStringList lines;
    QString reasons;
    if (!t.kept.isEmpty())
        lines << QStringLiteral("作成の途中の印が付いていた家計簿") + named(t.kept) +
                     QStringLiteral("には記帳などのデータがあったため、消さずにそのまま残しました。");
    if (!t.keptMarked.isEmpty()) {
        lines << QStringLiteral("作成の途中の印が付いていた家計簿") + named(t.keptMarked) +
                     QStringLiteral("には記帳などのデータがあったため消さずに残しましたが、まだ開ける状態にできませ"
                                    "んでした。次の起動時にもう一度確かめます。");
        addReason(&reasons, t.keptReason);
    }
    // An earlier build's making keeps no record of what it wrote: its
    // settings may be the user's, so the book stays, said as what it is.
    const QString unjudged = QStringLiteral("は以前のバージョンのTomekariで作成が始まったもので、設定が作成したとき"
                                            "のままかどうかを確かめられないため");
    if (!t.keptUnjudged.isEmpty())
        lines << QStringLiteral("作成の途中の印が付いていた家計簿") + named(t.keptUnjudged) + unjudged +
                     QStringLiteral("、消さずにそのまま残しました。");
    if (!t.keptMarkedUnjudged.isEmpty()) {
        lines << QStringLiteral("作成の途中の印が付いていた家計簿") + named(t.keptMarkedUnjudged) + unjudged +
                     QStringLiteral("消さずに残しましたが、まだ開ける状態にできませんでした。次の起動時にもう一度確"
                                    "かめます。");
        addReason(&reasons, t.keptReason);
    }
    if (!t.takenOut.isEmpty())
        lines << QStringLiteral("作成の途中で終わった家計簿") + named(t.takenOut) + QStringLiteral("を片付けました。");
    if (!t.notRemoved.isEmpty()) {
        lines << QStringLiteral("作成の途中で終わった家計簿") + named(t.notRemoved) +
                     QStringLiteral("は家計簿の一覧から外しましたが、そのフォルダを消せませんでした。");
        addReason(&reasons, t.notRemovedReason);
    }
    if (!t.untidied.isEmpty()) {
        lines << QStringLiteral("作成の途中で終わった家計簿を片付けられませんでした。")
              << QStringLiteral("家計簿") + named(t.untidied) +
                     QStringLiteral("はそのまま残してあります。次の起動時にもう一度確かめます。");
        addReason(&reasons, t.untidiedReason);
    }
    if (!t.leftAside.isEmpty() && t.ownLockUnmade.isEmpty())
        lines << QStringLiteral("Tomekariがほかにも起動しているため、作成の途中の印が付いた家計簿") +
                     named(t.leftAside) +
                     QStringLiteral("は開かずにそのままにしてあります。ほかのTomekariを終了してから起動すると、中を確"
                                    "かめて片付けます。");
    // Without its own lock the start cannot know whether another instance
    // is making one of them: it says what it could not do, not that one runs.
    if (!t.leftAside.isEmpty() && !t.ownLockUnmade.isEmpty()) {
        lines << QStringLiteral("起動中であることを示すTomekariのファイルを作成できなかったため、作成の途中の印が付い"
                                "た家計簿") +
                     named(t.leftAside) +
                     QStringLiteral("は開かずにそのままにしてあります。次の起動時にもう一度確かめます。");
        addReason(&reasons, t.ownLockUnmade);
    }
    const QString text = lines.join(QChar(10));
    if (reasons.isEmpty() && doneWords)
        doneWords->emplace(text, HanyoMessageModule::ReadBrokeOffMessage());
    else if (reasons.isEmpty())
        HanyoMessageModule::MsgHanyoBox(text, QString(), QString(), 440, 204);
    else
        HanyoMessageModule::CommandFailed(text, reasons);
}

bool SaidStillMarked(const QString &fileName)
{
    return saidMarked.contains(fileName);
}

void SayPassedOver(const QStringList &passedOver)
{
    if (passedOver.isEmpty())
        return;
    HanyoMessageModule::MsgHanyoBox(QStringLiteral("新しい家計簿を作成しました。") + QChar(10) +
                                        QStringLiteral("同じ名前の口座・費目が二つあったため、次のものは引き継いでいま"
                                                       "せん。"),
                                    QString(), passedOver.join(QStringLiteral("、")), 440, 204);
}

void Discard(const QString &fileName)
{
    if (!operationDB::IsKakeiboFileName(fileName))
        return;
    // The book open for use, when it is another one, stays open.
    if (QFileInfo(operationDB::VededDB.databaseName()) == QFileInfo(operationDB::KakeiboDBFile(fileName)))
        operationDB::CloseKakeiboDB();
    QString unopened;
    if (operationDB::OpenAppDB(&unopened) && operationDB::AppDB.isOpen()) {
        QSqlQuery d(operationDB::AppDB);
        d.prepare(QStringLiteral("DELETE FROM KakeiboList WHERE KakeiboFileName = ?;"));
        d.addBindValue(fileName);
        if (!d.exec())
            unopened = operationDB::ErrorText(d.lastError());
    }
    operationDB::CloseAppDB();
    // A row left behind keeps its folder, marked: the next start takes both
    // out, and the book is never opened as an empty one.
    if (unopened.isEmpty())
        removeBookFolder(fileName);
    else
        HanyoMessageModule::MsgHanyoBox(QStringLiteral("作成できなかった家計簿を家計簿の一覧から外せませんでした。") +
                                            QChar(10) + QStringLiteral("次の起動時に外します。"),
                                        QString(), unopened, 440, 204);
}

} // namespace NewBook

bool TomekariApp::_MNewKakeibo_Action()
{
    // A cancelled or refused name ends the command as handled; a book the
    // book list would not take (said by DoAddUser) ends it as failed, with
    // nothing made and the open book still open.
    bool failed = false;
    const QString fileName = DoAddUser(&failed);
    if (fileName.isEmpty())
        return !failed;
    // What was typed into the diary and the memo, and the open book's
    // settings that changed, are stored before the open book is left, as a
    // switch stores them; where they cannot be, no book is made unless the
    // user gives them up (the question names the open book, the name just
    // given being another's). What was given up comes back should the book
    // then not be made: the texts as typed, the settings as in memory.
    // The question ends on what its 破棄する does here: the new book made.
    LeaveBook::Left left;
    if (!LeaveBook::Ready(QStringLiteral("新しい家計簿を作成しますか？"), KakeiboName, &left)) {
        NewBook::Discard(fileName);
        return true;
    }

    Kit::ListBox &lb = *HikitugiWindow::instance().LBHikitugiyou;
    lb.DeleteAllRows();
    const qint64 answer = HanyoMessageModule::MsgHanyoBox(2,
                                                          QStringLiteral("　現在開いている家計簿（") + KakeiboName +
                                                              QStringLiteral("）の口座及び費目設定を引き継ぎますか。"),
                                                          QString(), QString(), QStringLiteral("引き継ぐ"),
                                                          QStringLiteral("引き継がない"));
    const bool carry = answer == 1;
    // From here on the command says one box, whatever it meets: that the
    // book was not made, with what else happened on the way (the open
    // book's settings at its logout, a row of the list left for the next
    // start, the way back), or the notes of a book made whole.
    NewBook::OneBox box;
    // A chart that cannot be read is not carried in part: no book is made,
    // said once, and the open book stays.
    if (QString unread; carry && !NewBook::ParkChart(lb, &unread)) {
        box.notMade(unread);
        NewBook::Discard(fileName);
        delete HikitugiWindow::current();
        TypedText::BringBack(left.givenUp);
        return false;
    }

    const QString old = UserName;
    LeaveBook::LogOut(&left);
    UserName = fileName;
    const auto goBack = [this, &old, &fileName, &left, &box] {
        // The new book was not made: it goes from the list and the disk,
        // and the previous book comes back with what it gave up, judged as
        // every way back is (else the chooser comes up, once the one box
        // has said it). Should no book open at all, the program ends
        // without a logout.
        box.notMade();
        NewBook::Discard(fileName);
        delete HikitugiWindow::current();
        if (QuitRequested)
            return false;
        UserName = old;
        const bool back = LeaveBook::LogInAgain(left, [&left, &box](bool refusalSaid) {
            if (!refusalSaid)
                HanyoMessageModule::MsgHanyoBox(QStringLiteral("家計簿「") + left.name +
                                                    QStringLiteral("」に戻れませんでした。家計簿の選択画面で、開く家計"
                                                                   "簿を選んでください。"),
                                                QString(), QString(), 440, 204);
            box.say();
        });
        if (!back && !QuitRequested && UserName.isEmpty()) {
            BooAtAppStart = true;
            RequestQuit();
        }
        return false;
    };
    // Its own settings are stored before its login, which then finds
    // nothing of its own left to store: every write of the making is the
    // making's, said as the new book's.
    bool in = false;
    {
        const NewBook::MakingBook making;
        in = NewBook::StoreFirstSettings() && LogIn();
    }
    if (!in) {
        UserName.clear();
        KakeiboName.clear();
        return goBack();
    }
    if (QuitRequested)
        return true;
    // The chart and the palette, stored at once and whole, as for the first
    // book: a session that ends without its logout must not leave the new
    // book without them.
    QStringList passedOver;
    if (!NewBook::FillNewBook(carry ? &lb : nullptr, &passedOver, true)) {
        CloseAllWindows();
        BLogOut = true;
        if (MainWindow *mw = MainWindow::current())
            mw->close();
        BLogOut = false;
        UserName.clear();
        KakeiboName.clear();
        return goBack();
    }

    DateValue today;
    DateModule::NowPagedate = DateModule::JikanKirisute(today);
    if (MainWindow *mw = MainWindow::current()) {
        mw->LoadDayFile();
        mw->OpenBrauz();
        mw->DivLine->move(mw->BrauzHyojiListBox->x(), mw->DivLine->y());
        if (mw->content()->height() - 20 < mw->DivLine->y())
            mw->DivLine->move(mw->DivLine->x(), mw->content()->height() - 20);
        mw->SizeAnbun();
    }
    delete HikitugiWindow::current();
    NewBook::SayPassedOver(passedOver);
    return true;
}
