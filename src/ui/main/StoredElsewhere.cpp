// The store of a typed text that another copy of the program changed in the
// book meanwhile: compared in a writer's transaction, asked, joined.
#include "ui/main/StoredElsewhere.h"

#include <QSqlError>
#include <QSqlQuery>

#include "platform/Messages.h"
#include "storage/operationDB.h"

namespace StoredElsewhere {

WriterTransaction::WriterTransaction(const QSqlDatabase &db) : db_(db)
{
    if (operationDB::InTransaction(db_)) {
        ok_ = true;
        return;
    }
    own_ = true;
    begin();
}

WriterTransaction::~WriterTransaction()
{
    end();
}

bool WriterTransaction::begin()
{
    if (!own_)
        return ok_;
    QSqlError failure;
    ok_ = operationDB::Begin(db_, operationDB::Tx::Writes, &failure);
    if (!ok_)
        error_ = operationDB::ErrorText(failure);
    return ok_;
}

void WriterTransaction::end()
{
    if (own_ && ok_)
        operationDB::EndTransaction(db_);
    if (own_)
        ok_ = false;
}

bool WriterTransaction::commit()
{
    if (!own_)
        return ok_;
    if (!ok_)
        return false;
    ok_ = false;
    QSqlError failure;
    if (operationDB::Commit(db_, &failure))
        return true;
    error_ = operationDB::ErrorText(failure);
    return false;
}

bool WriterTransaction::takesWrites()
{
    if (!ok_)
        return false;
    // A change of the schema, taken back at once: it needs the file and its
    // journal written as any store does, and holds no value of the book. A
    // file that may only be read, a folder that takes no journal or a disk
    // that refuses the write says here what the store would meet.
    QSqlQuery q(db_);
    const QString mark = QStringLiteral("stored_elsewhere_probe");
    if (!q.exec(QStringLiteral("SAVEPOINT ") + mark)) {
        error_ = operationDB::ErrorText(q.lastError());
        return false;
    }
    const bool wrote = q.exec(QStringLiteral("CREATE TABLE main.StoredElsewhereProbe (x)"));
    const QSqlError failure = q.lastError();
    QSqlQuery back(db_);
    back.exec(QStringLiteral("ROLLBACK TO ") + mark);
    back.exec(QStringLiteral("RELEASE ") + mark);
    if (!wrote) {
        error_ = operationDB::ErrorText(failure);
        return false;
    }
    return true;
}

namespace {

// Both texts kept (the action button, Esc, and an end nobody answers), or
// the typed one alone.
bool keepBoth(const QString &what)
{
    Platform::QuestionRecord q;
    q.type = 2;
    q.message =
        QStringLiteral("　") + what + QStringLiteral("は、ここで読み込んだ後に、") +
        HanyoMessageModule::ElsewhereWords() +
        QStringLiteral("変更されています。\n\n"
                       "　「両方残す」：ほかで保存された内容のあとに、ここで入力した内容をつなげて保存します。\n"
                       "　「上書きする」：ここで入力した内容だけを保存します。ほかで保存された内容は残りません。");
    q.actionCaption = QStringLiteral("両方残す");
    q.cancelCaption = QStringLiteral("上書きする");
    q.unattendedAnswer = 1;
    return HanyoMessageModule::MsgHanyoBox(q) != 2;
}

} // namespace

std::optional<QString> TextToStore(WriterTransaction &tx, const QString &what, const std::optional<QString> &base,
                                   const QString &typed, const Read &read, QString *reason)
{
    if (!tx.ok()) {
        *reason = tx.error();
        return std::nullopt;
    }
    std::optional<QString> stored = read(reason);
    if (!stored)
        return std::nullopt;
    if (!base || *stored == *base || *stored == typed)
        return typed;
    // Nothing typed here since this copy read or stored its text: the
    // other copy's text stands, unasked.
    if (typed == *base)
        return *stored;
    // An answer that no write can follow is not asked for: the store fails
    // as its write would, and the typed text stays kept.
    if (!tx.takesWrites()) {
        *reason = tx.error();
        return std::nullopt;
    }
    // The question holds no lock on the book; what the other copy stores
    // while it is open is read again after it.
    tx.end();
    const bool both = keepBoth(what);
    if (!tx.begin()) {
        *reason = tx.error();
        return std::nullopt;
    }
    stored = read(reason);
    if (!stored)
        return std::nullopt;
    if (!both || *stored == *base || *stored == typed)
        return typed;
    return Joined(*base, *stored, typed);
}

QString Joined(const QString &base, const QString &stored, const QString &typed)
{
    if (stored.isEmpty())
        return typed;
    if (!base.isEmpty() && typed.startsWith(base) && stored.startsWith(base))
        return stored + typed.mid(base.size());
    return stored + (stored.endsWith(u'\n') ? QString() : QStringLiteral("\n")) + typed;
}

} // namespace StoredElsewhere
