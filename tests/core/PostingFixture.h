#pragma once
// A book with the default chart (財布 1 and ○○銀行 2, ○○カード 1 and
// △△ローン 2, 給料 income 1, 食費 expense 1, …) and a fixed clock, with
// helpers to book and to read back transactions and outstanding payments.
#include <QDateTime>
#include <memory>

#include "core/SiharaiModule.h"
#include "platform/Clock.h"
#include "platform/DateValue.h"
#include "support/BookFixture.h"

class PostingTest : public BookTest {
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        setNow(QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30)));
        Platform::recordedQuestions().clear();
        Platform::scriptedQuestionAnswers().clear();
        SiharaiModule::BoolSiharaiSyuseiAri = false;
    }
    void TearDown() override
    {
        Platform::setClock(nullptr);
        Platform::recordedQuestions().clear();
        Platform::scriptedQuestionAnswers().clear();
        BookTest::TearDown();
    }

    static void setNow(const QDateTime &t) { Platform::setClock(std::make_unique<Platform::FixedClock>(t)); }

    // Card 1 paid from the bank (asset 2) by the rule given.
    static void setCardRule(qint64 husaiID, qint64 kouza, qint64 simeBi, qint64 simeDoniti, qint64 kessaiBi,
                            qint64 kessaiDoniti)
    {
        execBook(QStringLiteral("UPDATE Husai SET KessaiKouzaID = ?, HyojunSimeBi = ?, HyojunSimeDoniti = ?, "
                                "HyojunKessaiBi = ?, HyojunKessaiDoniti = ? WHERE HusaiID = ?"),
                 {kouza, simeBi, simeDoniti, kessaiBi, kessaiDoniti, husaiID});
    }

    // Books debit/credit with equal amounts; the new transaction's ID.
    static qint64 book(const DateValue &d, qint64 kariKanjo, qint64 kariID, qint64 kasiKanjo, qint64 kasiID,
                       qint64 amount, const QString &naiyo = QString())
    {
        EXPECT_TRUE(App.NyuryokuVededData(d, kariKanjo, kariID, amount, kasiKanjo, kasiID, amount, naiyo, 0, QString(),
                                          QString()));
        return bookValue(QStringLiteral("SELECT MAX(VededDataID) FROM VededData")).toLongLong();
    }

    static qint64 count(const QString &table)
    {
        return bookValue(QStringLiteral("SELECT COUNT(*) FROM ") + table).toLongLong();
    }

    // A trigger that makes every write of the table fail, the way a full
    // disk or a locked file would.
    static void failWritesOf(const QString &table, const QString &event)
    {
        execBook(QStringLiteral("CREATE TEMP TRIGGER fail_%1_%2 BEFORE %2 ON %1 BEGIN SELECT RAISE(ABORT, "
                                "'forced failure'); END")
                     .arg(table, event));
    }
};
