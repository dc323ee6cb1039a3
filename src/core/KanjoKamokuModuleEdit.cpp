// Adding, modifying, hiding and purging accounts, items and currencies, and
// the default chart of a new book.
#include <QSqlQuery>
#include <QStringList>
#include <utility>

#include "core/DefaultChart.h"
#include "core/KanjoKamokuModule.h"
#include "core/KanjoKamokuModuleInternal.h"
#include "core/PostingDb.h"
#include "platform/Messages.h"
#include "storage/MainModule.h"
#include "storage/RowAsRead.h"
#include "storage/operationDB.h"

namespace KanjoKamokuModule {

using namespace Detail;

namespace {

using Columns = QList<std::pair<QLatin1String, QVariant>>;

QString duplicateMessage(const QString &name)
{
    return QStringLiteral("「") + name + QStringLiteral("」はすでに存在します。別の名前にしてください。");
}

// Says a failure of an add or a modify: in the box, or, where the caller
// says the failure as the failure of its own command, in its *failure only.
void sayFailure(QString *failure, const QString &boxText, const QString &reason)
{
    if (failure)
        *failure = reason;
    else
        box(boxText);
}

// The ID carrying the name in the class (kanjo 1-4, or 0 for a currency), a
// shown one only unless includeHidden; -1 when none does. A read that fails
// is said (sayFailure) and sets failed: a name that could not
// be looked up is neither free nor taken.
qint64 idOf(qint64 kanjo, const QString &name, bool includeHidden, bool &failed, QString *failure = nullptr)
{
    const Lookup l = kanjo == 0 ? LookupTukaID(name) : LookupKamokuID(kanjo, name, includeHidden);
    if (l.failed()) {
        failed = true;
        sayFailure(failure,
                   QStringLiteral("「") + name + QStringLiteral("」を記録できませんでした。") + l.failureText(),
                   l.failureText());
        return -1;
    }
    return l.found() ? l.number : -1;
}

// Writes Sakujo of one row; false with the database's error in *error.
bool writeSakujo(const ClassTable *t, qint64 id, qint64 sakujo, QSqlError *error)
{
    QSqlQuery q(book());
    if (run(q,
            QStringLiteral("UPDATE %1 SET Sakujo = ? WHERE %2 = ?")
                .arg(QLatin1String(t->table), QLatin1String(t->idColumn)),
            {sakujo, id}))
        return true;
    *error = q.lastError();
    return false;
}

// A name is unique within its class, hidden rows included. When a row already
// carries the name, settles the add and gives its result: a hidden row is
// shown again (keeping its own settings), a shown one refuses the add.
bool settleTakenName(qint64 kanjo, const QString &name, const QString &revivalEnding, qint64 &result, QString *failure)
{
    bool failed = false;
    const qint64 u = idOf(kanjo, name, true, failed, failure);
    // A name that could not be looked up (said above) is no free name:
    // nothing is added.
    if (failed) {
        result = 0;
        return true;
    }
    if (u <= 0)
        return false;
    const qint64 shown = idOf(kanjo, name, false, failed, failure);
    if (failed) {
        result = 0;
        return true;
    }
    if (shown == -1) {
        if (failure) {
            // The caller says a revival that failed as its add's failure:
            // one box, no second one of the write's own.
            QSqlError e;
            if (!connectBook() || !writeSakujo(classTable(kanjo), u, 0, &e)) {
                *failure = (e.isValid() ? operationDB::ErrorText(e) : QStringLiteral("db接続できていない")) +
                           QStringLiteral("（「") + name + QStringLiteral("」の復活）");
                result = -u;
                return true;
            }
            box(QStringLiteral("削除されていた「") + name + revivalEnding);
            result = u;
        } else if (QSqlError e; connectBook() && writeSakujo(classTable(kanjo), u, 0, &e)) {
            box(QStringLiteral("削除されていた「") + name + revivalEnding);
            result = u;
        } else {
            // One box for the add that did not happen, with the reason.
            box(QStringLiteral("「") + name + QStringLiteral("」の復活に失敗しました。") +
                (e.isValid() ? operationDB::ErrorText(e) : QStringLiteral("db接続できていない")));
            result = -u;
        }
    } else {
        box(duplicateMessage(name));
        result = -u;
    }
    return true;
}

// The book's connection; one that fails leaves its reason in *failure, where
// given, and is said here otherwise (the box only for a failure with an error).
bool connectOrReport(QString *failure = nullptr)
{
    if (connectBook())
        return true;
    const QSqlError e = book().lastError();
    const QString reason = e.isValid() ? operationDB::ErrorText(e) : QStringLiteral("db接続できていない");
    if (failure)
        *failure = reason;
    else if (e.isValid())
        box(QStringLiteral("データに接続できないため、口座・費目を変更できませんでした。") + reason);
    return false;
}

// Starts a call that may leave its failure to the caller.
void clearFailure(QString *failure)
{
    if (failure)
        failure->clear();
}

// The new row's ID; an insert that failed leaves its reason in *failure,
// where given, and is said here otherwise: the importers and the new book's
// chart that add without a place for the failure stop on it, and nothing
// else tells the user why.
qint64 insertedOrSay(qint64 id, const QSqlError &error, QString *failure)
{
    if (id == 0) {
        const QString reason = operationDB::ErrorText(error);
        if (failure)
            *failure = reason;
        else
            box(QStringLiteral("口座・費目を追加できませんでした。") + reason);
    }
    return id;
}

qint64 foundOrZero(qint64 id)
{
    return id > 0 ? id : 0;
}

// Inserts one row of the given columns; Junban is the table's largest
// (hidden rows included) plus 1. The new row's ID (its INTEGER PRIMARY KEY),
// or 0 when nothing was inserted, with the database's error in *error.
qint64 insertWithJunban(const char *table, const Columns &columns, QSqlError *error = nullptr)
{
    QStringList names;
    QStringList values;
    for (const auto &c : columns) {
        names << c.first;
        values << QStringLiteral("?");
    }
    names << QStringLiteral("Junban");
    values << QStringLiteral("(SELECT IFNULL(MAX(Junban), 0) + 1 FROM %1)").arg(QLatin1String(table));
    QVariantList bound;
    for (const auto &c : columns)
        bound << c.second;
    QSqlQuery q(book());
    if (run(q,
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(QLatin1String(table), names.join(QStringLiteral(", ")), values.join(QStringLiteral(", "))),
            bound))
        return foundOrZero(operationDB::IntOf(q.lastInsertId()));
    if (error)
        *error = q.lastError();
    return 0;
}

} // namespace

// ---- adding ----

qint64 TuikaSisanKamoku(const QString &name, qint64 groupID, qint64 tukaID, qint64 kaisiZandaka,
                        const QString &kaisiHiduke, QString *failure)
{
    clearFailure(failure);
    qint64 result = 0;
    if (settleTakenName(
            1, name, QStringLiteral("」を復活させました。開始時残高等の設定については、削除時のものを踏襲しています。"),
            result, failure))
        return result;
    if (!connectOrReport(failure))
        return 0;
    Columns columns{{QLatin1String("Kamoku"), operationDB::TextParam(name)}};
    if (groupID > 0)
        columns.append({QLatin1String("GroupID"), groupID});
    columns += Columns{{QLatin1String("TukaID"), tukaID},
                       {QLatin1String("KaisiZandaka"), kaisiZandaka},
                       {QLatin1String("Sakujo"), 0},
                       {QLatin1String("KaisiHiduke"), operationDB::TextParam(kaisiHiduke)}};
    QSqlError error;
    return insertedOrSay(insertWithJunban("Sisan", columns, &error), error, failure);
}

qint64 TuikaHusaiKamoku(const QString &name, qint64 groupID, qint64 tukaID, qint64 kaisiZandaka,
                        const QString &kaisiHiduke, qint64 kessaiKouzaID, qint64 simeBi, qint64 simeDoniti,
                        qint64 kessaiBi, qint64 kessaiDoniti, QString *failure)
{
    clearFailure(failure);
    qint64 result = 0;
    if (settleTakenName(
            2, name,
            QStringLiteral(
                "」を復活させました。開始時残高、支払口座等の設定については、削除時のものを踏襲しています。"),
            result, failure))
        return result;
    if (!connectOrReport(failure))
        return 0;
    Columns columns{{QLatin1String("Kamoku"), operationDB::TextParam(name)}};
    if (groupID > 0)
        columns.append({QLatin1String("GroupID"), groupID});
    columns += Columns{{QLatin1String("TukaID"), tukaID},
                       {QLatin1String("KaisiZandaka"), kaisiZandaka},
                       {QLatin1String("KessaiKouzaID"), kessaiKouzaID},
                       {QLatin1String("HyojunSimeBi"), simeBi},
                       {QLatin1String("HyojunSimeDoniti"), simeDoniti},
                       {QLatin1String("HyojunKessaiBi"), kessaiBi},
                       {QLatin1String("HyojunKessaiDoniti"), kessaiDoniti},
                       {QLatin1String("Sakujo"), 0},
                       {QLatin1String("KaisiHiduke"), operationDB::TextParam(kaisiHiduke)}};
    QSqlError error;
    return insertedOrSay(insertWithJunban("Husai", columns, &error), error, failure);
}

qint64 TuikaSyuekiKamoku(const QString &name, qint64 groupID, QString *failure)
{
    clearFailure(failure);
    qint64 result = 0;
    if (settleTakenName(3, name, QStringLiteral("」を復活させました。"), result, failure))
        return result;
    if (!connectOrReport(failure))
        return 0;
    QSqlError error;
    return insertedOrSay(insertWithJunban("Syueki",
                                          {{QLatin1String("Kamoku"), operationDB::TextParam(name)},
                                           {QLatin1String("GroupID"), groupID},
                                           {QLatin1String("Sakujo"), 0}},
                                          &error),
                         error, failure);
}

qint64 TuikaHiyoKamoku(const QString &name, qint64 groupID, qint64 yosan, QString *failure)
{
    clearFailure(failure);
    qint64 result = 0;
    if (settleTakenName(4, name, QStringLiteral("」を復活させました。"), result, failure))
        return result;
    if (!connectOrReport(failure))
        return 0;
    QSqlError error;
    return insertedOrSay(insertWithJunban("Hiyo",
                                          {{QLatin1String("Kamoku"), operationDB::TextParam(name)},
                                           {QLatin1String("GroupID"), groupID},
                                           {QLatin1String("Yosan"), yosan},
                                           {QLatin1String("Sakujo"), 0}},
                                          &error),
                         error, failure);
}

qint64 TuikaKamoku(qint64 kanjo, const QString &name)
{
    const QString noDate = QStringLiteral("00000000");
    switch (kanjo) {
    case 1:
        return TuikaSisanKamoku(name, 0, 1, 0, noDate);
    case 2:
        return TuikaHusaiKamoku(name, 0, 1, 0, noDate, 0, 0, 0, 0, 0);
    case 3:
        return TuikaSyuekiKamoku(name, 0);
    case 4:
        return TuikaHiyoKamoku(name, 0, 0);
    default:
        return 0;
    }
}

qint64 TuikaTuka(const QString &name, bool syosu, QString *failure)
{
    clearFailure(failure);
    bool failed = false;
    const qint64 existing = idOf(0, name, true, failed, failure);
    if (failed)
        return 0;
    if (existing > 0)
        return -existing;
    if (!connectOrReport(failure))
        return 0;
    QSqlError error;
    const qint64 id = insertWithJunban("TukaKanri",
                                       {{QLatin1String("Tuka"), operationDB::TextParam(name)},
                                        {QLatin1String("Syosu"), syosu ? 1 : 0},
                                        {QLatin1String("Sakujo"), 0}},
                                       &error);
    return insertedOrSay(id, error, failure);
}

const DefaultNames &DefaultKamokuNames()
{
    static const DefaultNames names{
        {QStringLiteral("食費"), QStringLiteral("水道光熱費"), QStringLiteral("日用品費"), QStringLiteral("通信費"),
         QStringLiteral("娯楽費"), QStringLiteral("交通費"), QStringLiteral("美容費"), QStringLiteral("被服費"),
         QStringLiteral("教育費"), QStringLiteral("交際費"), QStringLiteral("住居費"), QStringLiteral("医療費"),
         QStringLiteral("保険料"), QStringLiteral("税金"), QStringLiteral("その他")},
        {QStringLiteral("給料"), QStringLiteral("年金"), QStringLiteral("報酬"), QStringLiteral("利子")},
        {QStringLiteral("財布"), QStringLiteral("○○銀行")},
        {QStringLiteral("○○カード"), QStringLiteral("△△ローン")},
        {QStringLiteral("円")}};
    return names;
}

bool SetDefaultKamoku()
{
    const DefaultNames &names = DefaultKamokuNames();
    const QString noDate = QStringLiteral("00000000");

    // Twenty-four rows in one transaction (a part of the caller's, where it
    // holds one): the first row that cannot be written takes the others
    // back and is said once, with its reason. The answers for a book that
    // has the names already (a name taken, a hidden row shown again) are
    // still said by the adds.
    QString failure;
    if (!connectBook()) {
        failure = QStringLiteral("db接続できていない");
    } else {
        PostingDb::Savepoint sp;
        if (!sp.ok())
            failure = sp.error();
        for (const QString &name : names.hiyo)
            if (failure.isEmpty())
                TuikaHiyoKamoku(name, 0, 0, &failure);
        for (const QString &name : names.syueki)
            if (failure.isEmpty())
                TuikaSyuekiKamoku(name, 0, &failure);
        for (const QString &name : names.sisan)
            if (failure.isEmpty())
                TuikaSisanKamoku(name, 0, 1, 0, noDate, &failure);
        for (const QString &name : names.husai)
            if (failure.isEmpty())
                TuikaHusaiKamoku(name, 0, 1, 0, noDate, 0, -1, -1, 0, 0, &failure);
        for (const QString &name : names.tuka)
            if (failure.isEmpty())
                TuikaTuka(name, false, &failure);
        if (failure.isEmpty() && !sp.release())
            failure = sp.error();
    }
    if (failure.isEmpty())
        return true;
    box(QStringLiteral("新しい家計簿の口座・費目を作成できませんでした。") + failure);
    return false;
}

// ---- modifying ----

namespace {

struct ModifySpec {
    qint64 kanjo;
    QString missingMessage;
    QString failedWords;
};

// Whether the row id of the class may take name: no other row of the class
// has it (hidden rows included; a hidden namesake is never revived here).
// A namesake, or a look-up that failed, is said.
bool nameFreeFor(qint64 kanjo, qint64 id, const QString &name, QString *failure)
{
    bool failed = false;
    const qint64 u = idOf(kanjo, name, true, failed, failure);
    if (failed)
        return false; // said by the look-up
    if (u > 0 && u != id) {
        box(duplicateMessage(name));
        return false;
    }
    return true;
}

// The book's connection for a change, or the failure why there is none.
bool bookForChange(QString *failure)
{
    if (connectBook())
        return true;
    if (failure)
        *failure = QStringLiteral("db接続できていない");
    return false;
}

// Overwrites the given columns of one row, keeping names unique within the
// class.
bool modifyRow(const ModifySpec &spec, qint64 id, const QString &name, const Columns &columns, QString *failure)
{
    clearFailure(failure);
    if (!nameFreeFor(spec.kanjo, id, name, failure) || !bookForChange(failure))
        return false;
    const ClassTable *t = classTable(spec.kanjo);
    const QLatin1String table(t->table);
    const QLatin1String idColumn(t->idColumn);

    QSqlQuery check(book());
    if (!run(check, QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ? LIMIT 1").arg(idColumn, table), {id}) ||
        !check.next()) {
        // A row that could not be read is no missing row.
        if (check.lastError().isValid())
            sayFailure(failure, spec.failedWords + operationDB::ErrorText(check.lastError()),
                       operationDB::ErrorText(check.lastError()));
        else
            box(spec.missingMessage);
        return false;
    }
    check.finish();

    QStringList sets;
    QVariantList bound;
    for (const auto &c : columns) {
        sets << QStringLiteral("%1 = ?").arg(c.first);
        bound << c.second;
    }
    bound << id;
    QSqlQuery q(book());
    if (!run(q, QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(table, sets.join(QStringLiteral(", ")), idColumn),
             bound)) {
        sayFailure(failure, spec.failedWords + operationDB::ErrorText(q.lastError()),
                   operationDB::ErrorText(q.lastError()));
        return false;
    }
    return true;
}

} // namespace

bool SyuseiSisanKamoku(qint64 id, const QString &name, qint64 groupID, qint64 tukaID, qint64 kaisiZandaka,
                       const QString &kaisiHiduke, qint64 sakujo, QString *failure)
{
    return modifyRow({1, QStringLiteral("データが存在しないため、資産口座を修正できませんでした。"),
                      QStringLiteral("資産口座のデータを修正できませんでした。")},
                     id, name,
                     {{QLatin1String("Kamoku"), operationDB::TextParam(name)},
                      {QLatin1String("GroupID"), groupID},
                      {QLatin1String("TukaID"), tukaID},
                      {QLatin1String("KaisiZandaka"), kaisiZandaka},
                      {QLatin1String("Sakujo"), sakujo},
                      {QLatin1String("KaisiHiduke"), operationDB::TextParam(kaisiHiduke)}},
                     failure);
}

bool SyuseiHusaiKamoku(qint64 id, const QString &name, qint64 groupID, qint64 tukaID, qint64 kaisiZandaka,
                       const QString &kaisiHiduke, qint64 kessaiKouzaID, qint64 simeBi, qint64 simeDoniti,
                       qint64 kessaiBi, qint64 kessaiDoniti, qint64 sakujo, QString *failure)
{
    return modifyRow({2, QStringLiteral("データが存在しないため、負債口座を修正できませんでした。"),
                      QStringLiteral("負債口座のデータを修正できませんでした。")},
                     id, name,
                     {{QLatin1String("Kamoku"), operationDB::TextParam(name)},
                      {QLatin1String("GroupID"), groupID},
                      {QLatin1String("TukaID"), tukaID},
                      {QLatin1String("KaisiZandaka"), kaisiZandaka},
                      {QLatin1String("KessaiKouzaID"), kessaiKouzaID},
                      {QLatin1String("HyojunSimeBi"), simeBi},
                      {QLatin1String("HyojunSimeDoniti"), simeDoniti},
                      {QLatin1String("HyojunKessaiBi"), kessaiBi},
                      {QLatin1String("HyojunKessaiDoniti"), kessaiDoniti},
                      {QLatin1String("Sakujo"), sakujo},
                      {QLatin1String("KaisiHiduke"), operationDB::TextParam(kaisiHiduke)}},
                     failure);
}

bool SyuseiSyuekiKamoku(qint64 id, const QString &name, qint64 groupID, qint64 sakujo, QString *failure)
{
    return modifyRow({3, QStringLiteral("データが存在しないため、収入費目が修正できませんでした。"),
                      QStringLiteral("収入費目のデータを修正できませんでした。")},
                     id, name,
                     {{QLatin1String("Kamoku"), operationDB::TextParam(name)},
                      {QLatin1String("GroupID"), groupID},
                      {QLatin1String("Sakujo"), sakujo}},
                     failure);
}

bool SyuseiHiyoKamoku(qint64 id, const QString &name, qint64 groupID, qint64 yosan, qint64 sakujo, QString *failure)
{
    return modifyRow({4, QStringLiteral("データが存在しないため、支出費目の修正ができませんでした。"),
                      QStringLiteral("支出費目のデータが修正できませんでした。")},
                     id, name,
                     {{QLatin1String("Kamoku"), operationDB::TextParam(name)},
                      {QLatin1String("GroupID"), groupID},
                      {QLatin1String("Yosan"), yosan},
                      {QLatin1String("Sakujo"), sakujo}},
                     failure);
}

Edited HiddenFlagEdited(qint64 shown, qint64 now, const std::optional<QVariant> &held)
{
    const bool none = held && held->isNull();
    return {QStringLiteral("Sakujo"), none ? QVariant() : QVariant(shown), now, true, held};
}

bool SyuseiKamokuAsListed(qint64 kanjo, qint64 id, const QString &listedName, const QList<Edited> &fields,
                          QString *failure, bool *gone)
{
    clearFailure(failure);
    if (gone)
        *gone = false;
    const ClassTable *t = classTable(kanjo);
    if (!t)
        return false;
    const QString failedWords = QStringLiteral("口座・費目を修正できませんでした。");
    RowAsRead::Values asRead{{QStringLiteral("Kamoku"), operationDB::TextParam(listedName)}};
    RowAsRead::Values wanted;
    for (const Edited &f : fields) {
        const bool same = f.shown.isNull() == f.now.isNull() && f.shown == f.now;
        if (same)
            continue;
        if (f.listed && f.column != QLatin1String("Kamoku"))
            asRead.append({f.column, f.held ? *f.held : f.shown});
        wanted.append(
            {f.column, f.now.typeId() == QMetaType::QString ? operationDB::TextParam(f.now.toString()) : f.now});
    }
    for (const auto &[column, value] : wanted)
        if (column == QLatin1String("Kamoku") && !nameFreeFor(kanjo, id, value.toString(), failure))
            return false;
    if (!bookForChange(failure))
        return false;
    const RowAsRead::Result r =
        RowAsRead::Update(book(), QLatin1String(t->table), QLatin1String(t->idColumn), id, asRead, wanted);
    if (r.done())
        return true;
    if (r.failed()) {
        sayFailure(failure, failedWords + operationDB::ErrorText(r.error), operationDB::ErrorText(r.error));
        return false;
    }
    if (gone)
        *gone = true;
    box(QStringLiteral("「") + listedName + QStringLiteral("」は、一覧を表示した後に") +
        HanyoMessageModule::ElsewhereWords() +
        QStringLiteral("削除されたか、変更されていたため、修正しませんでした。一覧を表示し直します。"));
    return false;
}

// ---- hiding, reviving and purging ----

bool DeleteHukkatuKanjoKamoku(qint64 kanjo, qint64 id, qint64 sakujo)
{
    const ClassTable *t = classTable(kanjo);
    if (id <= 0 || !t)
        return false;
    if (!connectOrReport())
        return false;
    QSqlError e;
    if (!writeSakujo(t, id, sakujo, &e)) {
        box((sakujo == 1 ? QStringLiteral("非表示にできませんでした。") : QStringLiteral("表示に戻せませんでした。")) +
            operationDB::ErrorText(e));
        return false;
    }
    return true;
}

namespace {

// SQL for the number of references to the account of class kanjo whose ID is
// the SQL expression idExpr. Every table that keeps an account ID counts, so
// that a purged ID (which SQLite may hand out again) leaves nothing behind.
QString referenceCountSql(qint64 kanjo, const QString &idExpr)
{
    const QString k = QString::number(kanjo);
    const auto bothSides = [&](const char *table) {
        return QStringLiteral("(SELECT COUNT(*) FROM %1 WHERE KarikataKanjo = %2 AND KarikataKamokuID = %3) + "
                              "(SELECT COUNT(*) FROM %1 WHERE KasikataKanjo = %2 AND KasikataKamokuID = %3)")
            .arg(QLatin1String(table), k, idExpr);
    };
    QStringList terms{bothSides("VededData"), bothSides("Teiki"), bothSides("Yokuaru")};
    switch (kanjo) {
    case 1:
        terms << QStringLiteral("(SELECT COUNT(*) FROM SiharaiMisai WHERE SiharaiSisanID = %1)").arg(idExpr)
              << QStringLiteral("(SELECT COUNT(*) FROM Husai WHERE KessaiKouzaID = %1)").arg(idExpr);
        break;
    case 2:
        terms << QStringLiteral("(SELECT COUNT(*) FROM SiharaiMisai WHERE HensaiHusaiID = %1)").arg(idExpr);
        break;
    case 4:
        terms << QStringLiteral("(SELECT COUNT(*) FROM Yosan WHERE HiyoID = %1)").arg(idExpr);
        break;
    default:
        break;
    }
    return terms.join(QStringLiteral(" + "));
}

} // namespace

qint64 DeleteMisiyouKamoku(qint64 kanjo, qint64 id)
{
    QString failure;
    const qint64 c = DeleteMisiyouKamoku(kanjo, id, &failure);
    if (c < 0 && !failure.isEmpty())
        box(QStringLiteral("口座・費目を削除できませんでした。") + failure);
    return c;
}

qint64 DeleteMisiyouKamoku(qint64 kanjo, qint64 id, QString *failure)
{
    bool gone = false;
    return DeleteMisiyouKamoku(kanjo, id, QString(), failure, &gone);
}

qint64 DeleteMisiyouKamoku(qint64 kanjo, qint64 id, const QString &listedName, QString *failure, bool *gone)
{
    *gone = false;
    failure->clear();
    const ClassTable *t = classTable(kanjo);
    if (!t)
        return -1;
    const auto fail = [&](const QString &reason) {
        *failure = reason;
        return qint64(-1);
    };
    if (!connectBook())
        return fail(QStringLiteral("db接続できていない"));
    // The count and the deletion are one transaction: nothing that starts
    // to use the row in between is left without it.
    PostingDb::Savepoint sp;
    if (!sp.ok())
        return fail(sp.error());
    // A row as listed is counted and deleted only while it is still so.
    const RowAsRead::Values asListed{{QStringLiteral("Kamoku"), operationDB::TextParam(listedName)}};
    if (!listedName.isNull()) {
        const RowAsRead::Result still =
            RowAsRead::Check(book(), QLatin1String(t->table), QLatin1String(t->idColumn), id, asListed);
        if (still.failed())
            return fail(operationDB::ErrorText(still.error));
        if (still.goneOrChanged()) {
            *gone = true;
            return 0;
        }
    }
    QSqlQuery count(book());
    if (!run(count, QStringLiteral("SELECT %1 FROM (SELECT ? AS id) AS a").arg(referenceCountSql(kanjo, "a.id")),
             {id}) ||
        !count.next())
        return fail(operationDB::ErrorText(count.lastError()));
    const qint64 uses = operationDB::IntOf(count.value(0));
    count.finish();
    if (uses > 0)
        return uses;

    const RowAsRead::Result del = RowAsRead::Delete(book(), QLatin1String(t->table), QLatin1String(t->idColumn), id,
                                                    listedName.isNull() ? RowAsRead::Values() : asListed);
    if (del.failed())
        return fail(operationDB::ErrorText(del.error));
    if (!sp.release())
        return fail(sp.error());
    return 0;
}

qint64 DeleteAllMisiyouKamoku(qint64 kanjo, bool emptyNamesOnly)
{
    MainModule::errpoint = 4881;
    if (kanjo == 0) {
        qint64 sum = 0;
        for (qint64 k = 1; k <= 4; ++k)
            sum += DeleteAllMisiyouKamoku(k, emptyNamesOnly);
        return sum;
    }
    QSqlError failure;
    const qint64 n = DeleteAllMisiyouKamoku(kanjo, emptyNamesOnly, &failure);
    if (failure.isValid())
        box(QStringLiteral("使われていない口座・費目を削除できませんでした。") + operationDB::ErrorText(failure));
    return n;
}

qint64 DeleteAllMisiyouKamoku(qint64 kanjo, bool emptyNamesOnly, QSqlError *failure, qint64 *failedKanjo)
{
    MainModule::errpoint = 4881;
    if (kanjo == 0) {
        qint64 sum = 0;
        for (qint64 k = 1; k <= 4; ++k) {
            sum += DeleteAllMisiyouKamoku(k, emptyNamesOnly, failure, failedKanjo);
            if (failure->isValid())
                break;
        }
        return sum;
    }
    const ClassTable *t = classTable(kanjo);
    if (!t)
        return 0;
    const QString table = QLatin1String(t->table);
    const QString idExpr = table + u'.' + QLatin1String(t->idColumn);
    // One statement: the unreferenced hidden rows go together or not at all.
    QSqlQuery q(book());
    if (!q.exec(QStringLiteral("DELETE FROM %1 WHERE Sakujo = 1%2 AND (%3) = 0")
                    .arg(table, emptyNamesOnly ? QStringLiteral(" AND Kamoku = ''") : QString(),
                         referenceCountSql(kanjo, idExpr)))) {
        *failure = q.lastError();
        if (failedKanjo)
            *failedKanjo = kanjo;
        return 0;
    }
    return q.numRowsAffected();
}

} // namespace KanjoKamokuModule
