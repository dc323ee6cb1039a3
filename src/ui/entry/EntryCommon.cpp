/*
 * Supplies the steps the entry windows share between opening on an entry and posting it. Account
 * popups are filled in parallel with a hidden twin holding the IDs, so a row index is the only
 * link between a chosen name and its account, and the lookup functions translate between the two.
 * Typed amounts go through AmountRule, and their faults are gathered in a PostingCheck that builds
 * one message. Stored entries are read on the shared connection operationDB::VededDB, with a
 * failed read kept apart from a missing row. Two followers keep open windows in step with the
 * decimal mode and the currency unit.
 */
#include "ui/entry/EntryCommon.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "core/ListedEntries.h"
#include "core/DateModule.h"
#include "core/GaikaSwitch.h"
#include "core/KanjoKamokuModule.h"
#include "core/PostingDb.h"
#include "core/TypedKingaku.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/BookShownAnew.h"
#include "storage/operationDB.h"
#include "ui/kit/Menus.h"
#include "ui/kit/PopupMenu.h"

namespace EntryWindows {

// The item is looked up at call time, so the caption is the menu's current text; the built caption
// serves only while the menu model has no such item.
std::function<QString()> MsetItemCaption = [] {
    if (const Kit::MenuItem *item = Kit::menus().item(QStringLiteral("MsetItem")))
        return item->text();
    return QStringLiteral("口座・費目…");
};

void MenuStates::apply() const
{
    // An empty optional returns before the lookup, so "leave alone" stays distinct from false,
    // which disables the item. A name the menu model lacks is skipped.
    const auto set = [](const char *name, const std::optional<bool> &on) {
        if (!on)
            return;
        if (Kit::MenuItem *item = Kit::menus().item(QLatin1String(name)))
            item->setEnabled(*on);
    };
    set("MPrev", MPrev);
    set("MNext", MNext);
    set("MNow", MNow);
    set("EditSpecialCopy", EditSpecialCopy);
    set("EditSelAll", EditSelAll);
}

void EntryMsg(const QString &message)
{
    HanyoMessageModule::MsgHanyoBox(message, QString(), QString(), 440, 204);
}

bool BookConnected()
{
    QSqlDatabase &db = operationDB::VededDB;
    return operationDB::ConnectOpenBook(db);
}

bool RunBound(QSqlQuery &q, const QString &sql, const QList<QVariant> &values)
{
    // Returning before the binding leaves the error of the prepare in q for the caller to show.
    if (!q.prepare(sql))
        return false;
    for (const QVariant &v : values)
        q.addBindValue(v);
    return q.exec();
}

void zzMijissou(const QString &name)
{
    EntryMsg(name + QStringLiteral("機能は実装されていません。"));
}

QPoint PlaceInputWindow(int w, int h, int sw, int ml, int mt, int mw, int mh, int lt)
{
    // The left place overlaps the main window by 10: with w 440 and ml 500 the window starts at 70
    // and ends at 510. The right place overlaps by 10 as well.
    if (w < ml)
        return QPoint(ml - w + 10, mt + lt + 10);
    if (w < sw + 20 - ml - mw)
        return QPoint(ml + mw - 10, mt + lt + 10);
    return QPoint(ml - 10, mt + mh - h + 10);
}

QPoint PlaceYobaraiWindow(int w, int h, int sw, int ml, int mt, int mw, int zt, int il, int it)
{
    // Right is tried before left, the reverse of PlaceInputWindow, and a gap is kept instead of an
    // overlap. With w 400, sw 1440, ml 600 and mw 500 the limit is 360, so the right is refused
    // and the window goes left to x 192, ending 8 short of the main window.
    if (w < sw + 20 - ml - mw)
        return QPoint(ml + mw + 10, mt + zt);
    if (w < ml)
        return QPoint(ml - w - 8, mt + zt);
    // The floor of 45 matters for a tall window: mt 50, it 300 and h 400 would give a top of -40.
    return QPoint(ml + il - 10, std::max(mt + it - h + 10, 45));
}

namespace {
// Rows of one class: (ID text, name); false, with the database's reason, when
// they could not all be read.
bool readKouza(const QString &sql, QList<std::pair<QString, QString>> &rows, QString &reason)
{
    QSqlQuery q(operationDB::VededDB);
    bool read = q.exec(sql);
    if (read) {
        // The loop ends the same way at the last row and at a read that broke off, so the query is
        // asked afterwards which it was.
        while (q.next())
            rows.append({q.value(0).toString(), q.value(1).toString()});
        read = !operationDB::ReadBrokeOff(q);
    }
    if (!read) {
        // Part of a class is never listed as the class.
        rows.clear();
        reason = operationDB::ErrorText(q.lastError());
        // The reason is never left empty on failure, so a caller can tell a failed read by its
        // text alone.
        if (reason.isEmpty())
            reason = QStringLiteral("口座の一覧を読み込めませんでした。");
    }
    return read;
}
} // namespace

std::optional<qint64> FillKouzaPopups(std::initializer_list<Kit::PopupMenu *> visible, Kit::PopupMenu *twin,
                                      QString *failure)
{
    // The popups are emptied before anything can fail, so no rows of an earlier filling outlive an
    // early return.
    for (Kit::PopupMenu *p : visible)
        p->DeleteAllRows();
    twin->DeleteAllRows();
    if (failure)
        failure->clear();
    // With failure given, an empty result and an empty text together mean that the book is not
    // open; a failed read leaves a text.
    if (!operationDB::VededDB.isOpen())
        return std::nullopt;

    QList<std::pair<QString, QString>> sisan, husai;
    QString reason;
    // Both classes are read completely before the first row is added, so a failure in the second
    // leaves no half-filled popup. IS NOT 1 also lists accounts whose Sakujo is NULL, which a
    // plain <> 1 would drop.
    if (!readKouza(QStringLiteral("SELECT SisanID, Kamoku FROM Sisan WHERE Sakujo IS NOT 1 ORDER BY Junban;"), sisan,
                   reason) ||
        !readKouza(QStringLiteral("SELECT HusaiID, Kamoku FROM Husai WHERE Sakujo IS NOT 1 ORDER BY Junban;"), husai,
                   reason)) {
        // Accounts that could not be read are never offered as none.
        if (failure)
            *failure = reason;
        else
            HanyoMessageModule::ReadBrokeOff(reason);
        return std::nullopt;
    }
    // Each row, and the separator below, goes into the visible popups and the twin alike; one
    // entry added to only one side would shift every later ID against its name.
    const auto add = [&](const std::pair<QString, QString> &row) {
        for (Kit::PopupMenu *p : visible)
            p->AddRow(row.second);
        twin->AddRow(row.first);
    };
    for (const auto &row : sisan)
        add(row);
    if (!sisan.isEmpty()) {
        for (Kit::PopupMenu *p : visible)
            p->AddSeparator();
        twin->AddSeparator();
    }
    for (const auto &row : husai)
        add(row);
    // Three assets give 2: they fill rows 0 to 2, the separator is row 3 and liabilities start at
    // row 4. Without assets the result is -1 and liabilities start at row 0.
    return qint64(sisan.size()) - 1;
}

int FindKouzaRow(const Kit::PopupMenu *twin, qint64 numsOfSisan, qint64 kanjo, qint64 id)
{
    if (id < 1 || (kanjo != 1 && kanjo != 2))
        return -1;
    // The search is limited to the class's own rows because an asset and a liability can have the
    // same ID. For liabilities it starts just after the last asset row, on the separator if there
    // is one, which the loop skips.
    const int first = kanjo == 1 ? 0 : int(numsOfSisan + 1);
    const int last = kanjo == 1 ? int(numsOfSisan) : twin->ListCount() - 1;
    const QString text = QString::number(id);
    for (int r = std::max(first, 0); r <= last && r < twin->ListCount(); ++r) {
        if (!twin->IsSeparator(r) && twin->List(r) == text)
            return r;
    }
    return -1;
}

// The first match wins whatever its class, so in a twin filled by FillKouzaPopups an asset with ID
// 3 would hide a liability with ID 3; FindKouzaRow tells them apart.
int FindIDRow(const Kit::PopupMenu *twin, qint64 id)
{
    if (id < 1)
        return -1;
    const QString text = QString::number(id);
    for (int r = 0; r < twin->ListCount(); ++r) {
        if (!twin->IsSeparator(r) && twin->List(r) == text)
            return r;
    }
    return -1;
}

qint64 IDAt(const Kit::PopupMenu *twin, int row)
{
    // A separator holds a row in the twin too, so it is answered like no choice, with the -1 that
    // PostingCheck reports as an invalid ID.
    if (row < 0 || row >= twin->ListCount() || twin->IsSeparator(row))
        return -1;
    return TomekariApp::ValInt(twin->List(row));
}

KanjoKamokuModule::Lookup KouzaTukaID(qint64 kanjo, qint64 id)
{
    return KanjoKamokuModule::LookupKouzaTukaID(kanjo, id, false);
}

std::optional<qint64> AmountRule(QLineEdit *whole, QLineEdit *hojo, bool gaika, bool *outOfRange, QString *refusal)
{
    // Both outputs are reset first, so a caller may reuse its variables without seeing the result
    // of an earlier check.
    if (outOfRange)
        *outOfRange = false;
    if (refusal)
        refusal->clear();
    // Beyond the range the typed text stays as it is, for the user to mend.
    const auto inRange = [outOfRange](qint64 amount) {
        if (TomekariApp::KingakuHaniNai(amount))
            return true;
        if (outOfRange)
            *outOfRange = true;
        return false;
    };
    // A text the mode cannot hold whole is refused, with why, and stays.
    const auto taken = [refusal](const TypedKingaku::Read &r) {
        if (!r.amount && refusal)
            *refusal = r.refusal;
        return r.amount;
    };
    if (!gaika) {
        const QString text = whole->text();
        if (text.isEmpty())
            return std::nullopt;
        const std::optional<qint64> amount = taken(TypedKingaku::ReadKingaku(text, QString(), false));
        // A zero counts only when typed as exactly "0"; another text that reads as 0 gives
        // nothing, with neither the range flag nor a refusal set by this test.
        if (!amount || (*amount == 0 && text != QLatin1String("0")))
            return std::nullopt;
        if (!inRange(*amount))
            return std::nullopt;
        // Written back only after the range check, so a refused text stays as typed.
        whole->setText(QString::number(*amount));
        return amount;
    }
    if (whole->text().isEmpty() && hojo->text().isEmpty())
        return std::nullopt;
    const std::optional<qint64> amount = taken(TypedKingaku::ReadKingaku(whole->text(), hojo->text(), true));
    // The zero test looks at the whole part alone: "0" with an empty sub-unit field is an accepted
    // 0, while an empty whole part beside a sub-unit of zero is refused.
    if (!amount || (*amount == 0 && whole->text() != QLatin1String("0")))
        return std::nullopt;
    if (!inRange(*amount))
        return std::nullopt;
    return amount;
}

void PostingCheck::checkSelection()
{
    if (kariKanjo < 1 || kariKamokuID < 1 || kasiKanjo < 1 || kasiKamokuID < 1 || tukaID < 1)
        selectionFault = true;
}

QString PostingCheck::message(bool modify) const
{
    // A deleted or hidden account replaces the whole message, and deletion wins when both are set.
    // anyFault() does not count these two flags, so a caller has to test them itself.
    if (accountGone || accountHidden)
        return QStringLiteral("選択された口座は、") + HanyoMessageModule::ElsewhereWords() +
               (accountGone ? QStringLiteral("削除されたため、") : QStringLiteral("非表示にされたため、")) +
               (modify ? QStringLiteral("修正できませんでした。") : QStringLiteral("記帳できませんでした。"));
    QString m;
    const QChar lf(10);
    if (dateFault)
        m += QStringLiteral("日付が不正です。") + lf;
    if (amountFault)
        m += (amountRefusal.isEmpty() ? QStringLiteral("金額が正しく入力されていません。数字を入力してください。")
                                      : amountRefusal) +
             lf;
    if (rangeFault)
        m += App.KingakuHanigaiMessage() + lf;
    if (selectionFault) {
        m += QStringLiteral("口座又は費目の選択がうまくいってません。") + lf;
        // The detail lines name only values that are -1, the default and what IDAt gives without a
        // choice. checkSelection also flags 0, which then shows the general line alone.
        if (kariKanjo == -1)
            m += QStringLiteral("→借方勘定IDが不正です。") + lf;
        if (kariKamokuID == -1)
            m += QStringLiteral("→借方科目IDが不正です。") + lf;
        if (kasiKanjo == -1)
            m += QStringLiteral("→貸方勘定IDが不正です。") + lf;
        if (kasiKamokuID == -1)
            m += QStringLiteral("→貸方科目IDが不正です。") + lf;
        if (tukaID == -1)
            m += QStringLiteral("→通貨IDが不正です。") + lf;
    }
    if (sameAccountFault)
        m += QStringLiteral("出金元と入金先に同じ口座が選択されています。") + lf;
    if (modeFault)
        m += (modify ? QStringLiteral("修正処理にもかかわらず正当な修正ＩＤが入力されていません。")
                     : QStringLiteral("登録処理にもかかわらず修正ＩＤが入力されています。")) +
             lf;
    // The request to contact the author follows only faults that normal input does not cause; a
    // wrong amount, an amount out of range or the same account on both sides is the user's to
    // correct.
    if (dateFault || selectionFault || modeFault)
        m += QStringLiteral(
            "通常は発生しないエラーのため、本メッセージ及び発生状況等を作者にご連絡いただければ幸いです。");
    return m;
}

void ShowStoredAmount(qint64 stored, bool reversed, bool gaika, QLineEdit *whole, QLineEdit *hojo)
{
    // A stored -1500 shown reversed becomes 1500. In whole-unit mode hojo is not touched.
    const qint64 shown = reversed ? -stored : stored;
    if (gaika) {
        const auto [main, sub] = TomekariApp::SplitGakuHojo(shown);
        whole->setText(main);
        hojo->setText(sub);
    } else {
        whole->setText(QString::number(shown));
    }
}

StoredEntry ReadStoredEntry(qint64 vededDataID, QSqlQuery &q)
{
    const QSqlDatabase &db = operationDB::VededDB;
    // A closed connection with an error recorded is a failure and is said; closed without one
    // means that no book is open, which returns NoRow silently.
    if (!db.isOpen() && db.lastError().isValid()) {
        EntryMsg(QStringLiteral("データに接続できないため、家計データを読み込めませんでした。") +
                 operationDB::ErrorText(db.lastError()));
        return StoredEntry::Failed;
    }
    if (!db.isOpen())
        return StoredEntry::NoRow;
    if (!RunBound(q, QStringLiteral("SELECT * FROM VededData WHERE VededDataID = ?"), {vededDataID})) {
        EntryMsg(QStringLiteral("家計データを読み込めませんでした。") + operationDB::ErrorText(q.lastError()));
        return StoredEntry::Failed;
    }
    if (q.next()) {
        // Another copy's entry that took the id of the row the page listed
        // is no form of this copy's: the listed entry is gone elsewhere.
        const RowAsRead::Values listed = ListedEntries::AsListed(vededDataID);
        // When nothing was kept of the listed row there is nothing to compare, and the row found
        // is accepted. Otherwise TuikaNitiji has to agree both in being NULL and in its text.
        if (!listed.isEmpty()) {
            const QVariant now = q.value(QStringLiteral("TuikaNitiji"));
            const QVariant then = listed.first().second;
            if (now.isNull() != then.isNull() || (!now.isNull() && now.toString() != then.toString()))
                return StoredEntry::Gone;
        }
        return StoredEntry::Row;
    }
    // A row the read could not reach is no missing row: nothing opens.
    if (q.lastError().isValid()) {
        EntryMsg(QStringLiteral("家計データを読み込めませんでした。") + operationDB::ErrorText(q.lastError()));
        return StoredEntry::Failed;
    }
    return StoredEntry::Gone;
}

StoredEntry ReadStoredFields(qint64 vededDataID, StoredFields &out)
{
    QSqlQuery q(operationDB::VededDB);
    // Any outcome but Row returns before out is written, so the caller's earlier values stay
    // whole.
    if (const StoredEntry e = ReadStoredEntry(vededDataID, q); e != StoredEntry::Row)
        return e;
    out.row = PostingDb::rowText(q.record());
    out.hiduke = DateModule::GetDateFrom8keta(q.value(QStringLiteral("Hiduke")).toString());
    out.naiyo = q.value(QStringLiteral("Naiyo")).toString();
    out.memo1 = q.value(QStringLiteral("Memo1")).toString();
    out.memo2 = q.value(QStringLiteral("Memo2")).toString();
    out.junban = TomekariApp::ValInt(q.value(QStringLiteral("Junban")).toString());
    return StoredEntry::Row;
}

void FollowGaikaSwitch(QWidget *window, QLineEdit *whole, QLineEdit *hojo, std::function<void()> relaid)
{
    GaikaSwitch::OnSwitched(window, [whole, hojo, relaid = std::move(relaid)] {
        // Both new texts are worked out from the old pair before either field is set; converting
        // one at a time would mix the two modes. The field pointers are held as they are, so the
        // fields must live as long as the window's registration, and relaid must not be empty,
        // since it is called unconditionally.
        const auto [main, sub] = TypedKingaku::ForMode(whole->text(), hojo->text(), App.Gaika);
        // Only a text that changes is set: its change handlers mark what
        // the user changed.
        if (whole->text() != main)
            whole->setText(main);
        if (hojo->text() != sub)
            hojo->setText(sub);
        relaid();
    });
}

void FollowTukaTanni(QWidget *window, QLabel *unit)
{
    // The guarded pointer lets the label be destroyed before the window: the change is then
    // ignored.
    BookAnew::OnChange(window, [unit = QPointer<QLabel>(unit)](const BookAnew::Change &c) {
        if (c.unit && unit)
            unit->setText(App.TukaTanni);
    });
}

qint64 StoredKingaku(const QSqlQuery &q)
{
    const qint64 kari = TomekariApp::KingakuOfSql(q.value(QStringLiteral("KarikataKingaku")));
    const qint64 kasi = TomekariApp::KingakuOfSql(q.value(QStringLiteral("KasikataKingaku")));
    // An unreadable credit side is returned as the marker itself; otherwise the debit side is
    // returned, which is the marker when that side is the unreadable one. Either way a caller
    // needs only one IsKeisanHuno test.
    return TomekariApp::IsKeisanHuno(kasi) ? kasi : kari;
}

} // namespace EntryWindows
