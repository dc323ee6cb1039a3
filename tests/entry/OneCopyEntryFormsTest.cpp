// The entry form's 修正 run by one copy of the program alone on entries of
// every form the program reads (as this program books them, as the previous
// version's data is carried with its stamps and memos NULL, with no
// description, with accounts and items without a hidden flag or an order, in
// the sub-unit mode): the entry the day page listed is rewritten with what
// was typed, never refused as changed elsewhere.
#include <QPushButton>

#include "EntryFixture.h"
#include "core/ListedEntries.h"
#include "ui/entry/EntryWindows.h"

using EntryWindows::OpenInput;

namespace {

TEST_F(EntryTest, TheFormsModifyOfAListedEntryIsDoneOnEntriesOfEveryForm)
{
    const struct {
        const char *form;
        bool subUnit;
        const char *sql;
        const char *typed;
        qint64 stored;
    } forms[] = {
        {"as booked", false, "", "3500", 3500},
        {"carried", false, "UPDATE VededData SET TuikaNitiji = NULL, SyuseiNitiji = NULL, Memo1 = NULL, Memo2 = NULL",
         "3500", 3500},
        {"no description, no order", false, "UPDATE VededData SET Naiyo = NULL, Junban = NULL", "3500", 3500},
        {"accounts and items without a hidden flag or an order", false,
         "UPDATE Sisan SET Sakujo = NULL, Junban = NULL; UPDATE Hiyo SET Sakujo = NULL, Junban = NULL", "3500", 3500},
        {"sub-unit mode", true, "UPDATE VededData SET KarikataKingaku = 300000, KasikataKingaku = 300000", "3500",
         350000},
    };
    for (const auto &f : forms) {
        SCOPED_TRACE(f.form);
        execBook(QStringLiteral("DELETE FROM VededData"));
        App.Gaika = f.subUnit;
        const qint64 id = addVeded(QStringLiteral("20240301"), 4, 2, 1, 2, 3000, QStringLiteral("家賃"));
        for (const QString &sql : QString::fromUtf8(f.sql).split(QStringLiteral("; "), Qt::SkipEmptyParts))
            execBook(sql);
        // The day page lists it, as it lists every entry it shows.
        ListedEntries::Clear();
        ListedEntries::Note(id,
                            bookValue(QStringLiteral("SELECT TuikaNitiji FROM VededData WHERE VededDataID = ?"), {id}));
        selectListRow(main->brauz, id);
        main->setBoolSyuseiSyusi(true);
        Platform::recordedMessages().clear();
        OpenInput(-1, -1, -1, -1, -1, false);
        InputWindow *w = InputWindow::current();
        ASSERT_NE(w, nullptr) << shownMessages().join(u'|').toStdString();
        EXPECT_EQ(w->IWSyuseiID, id);
        w->KingakuEditField->setText(QString::fromUtf8(f.typed));
        if (f.subUnit)
            w->HojoEditField->setText(QString());
        w->NyuryokuButton->click();
        for (const QString &m : shownMessages())
            EXPECT_FALSE(m.contains(QStringLiteral("ほかで"))) << m.toStdString();
        EXPECT_EQ(
            bookValue(QStringLiteral("SELECT KarikataKingaku FROM VededData WHERE VededDataID = ?"), {id}).toLongLong(),
            f.stored)
            << shownMessages().join(u'|').toStdString();
        if (InputWindow *open = InputWindow::current())
            open->closeWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        main->calls.clear();
    }
    App.Gaika = false;
    ListedEntries::Clear();
}

} // namespace
