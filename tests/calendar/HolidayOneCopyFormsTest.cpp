// The holiday rules run by one copy of the program alone: ✎ with its OK, and
// 削除, on rules of both kinds as the program stores them (a date rule
// without occurrence and weekday, a weekday rule without day: NULL, as the
// program writes them), act on the rule as listed and are never refused as
// changed elsewhere.
#include "HolidayFixture.h"

#include <QLineEdit>

namespace {

TEST_F(HolidayTest, EveryRuleCommandOnARuleAsListedIsDoneByOneCopyAlone)
{
    // 元日 (ID 1) a date rule, 成人の日's second Monday (ID 6) a weekday rule.
    ASSERT_EQ(ruleRow(1).mid(3, 2), (QStringList{QStringLiteral("NULL"), QStringLiteral("NULL")}));
    ASSERT_EQ(ruleRow(6).value(2), QStringLiteral("NULL"));
    SyukujituWindow &w = settings();
    const auto noElsewhere = [this] {
        for (const QString &m : shownMessages())
            EXPECT_FALSE(m.contains(QStringLiteral("ほかで"))) << m.toStdString();
    };
    const struct {
        qint64 id;
        const char *name;
    } edits[] = {{1, "がんじつ"}, {6, "せいじんのひ"}};
    for (const auto &c : edits) {
        SCOPED_TRACE(c.id);
        for (int round = 0; round < 2; ++round) { // a rule this copy stored before, too
            Platform::recordedMessages().clear();
            w.SelectSyukujituLiStrWhereID(c.id);
            w.ShukuHenshu();
            AddShukuJitu *e = AddShukuJitu::current();
            ASSERT_NE(e, nullptr) << shownMessages().join(u'|').toStdString();
            e->TFNannohi->setText(QString::fromUtf8(c.name) + QString::number(round));
            e->PBOK_Action();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            noElsewhere();
            EXPECT_EQ(ruleRow(c.id).value(5), QString::fromUtf8(c.name) + QString::number(round));
        }
    }
    for (const qint64 id : {qint64(1), qint64(6)}) {
        SCOPED_TRACE(id);
        Platform::recordedMessages().clear();
        w.SelectSyukujituLiStrWhereID(id);
        ASSERT_GE(w.ShukuHi->ListIndex(), 0);
        Kit::Script::push(Kit::Script::press(QStringLiteral("OK")));
        w.BtnSyukuSakujo_Action();
        noElsewhere();
        EXPECT_TRUE(ruleRow(id).isEmpty()) << ruleRow(id).join(u'|').toStdString();
    }
}

} // namespace
