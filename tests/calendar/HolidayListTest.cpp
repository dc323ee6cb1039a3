// The holiday settings' rule list and its commands: delete, exclusion days,
// reset and the equinox switch.
#include <QCheckBox>
#include <QPushButton>

#include "HolidayFixture.h"
#include "platform/Keyboard.h"
#include "support/HolidayDamage.h"
#include "support/TriggerRefusal.h"

// Drives the holiday settings dialog and the check lists it opens against the stored rules, 45 of
// them by default. The tests call a command's method directly or click its control, then compare
// the list's cells, the stored rows and the recorded boxes. A command that opens a dialog or asks
// a question blocks until answered, so its answer is queued before the call. Closed windows are
// removed by deferred deletion, and a test that needs a fresh window therefore delivers that event
// itself before opening the next one.
TEST_F(HolidayTest, DefaultRulesAreListedByCalendarPosition)
{
    // Columns used here: 0 month, 2 day text, 5 first year, 7 last year, 8 the kind of rule (0 a
    // date, 2 an exclusion day). An open end of the period is an empty cell.
    const Kit::ListBox *lb = settings().ShukuHi;
    ASSERT_EQ(lb->ListCount(), 45);
    const int ganjitsu = rowNamed(lb, QStringLiteral("元日（祝日）"));
    ASSERT_GE(ganjitsu, 0);
    EXPECT_EQ(row(lb, ganjitsu, {0, 2, 5, 7, 8, 11}),
              (QStringList{QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1949"), QString(),
                           QStringLiteral("0"), QStringLiteral("1")}));
    const int bank = rowNamed(lb, QStringLiteral("金融機関の休日"));
    EXPECT_EQ(row(lb, bank, {0, 2, 5, 7}),
              (QStringList{QStringLiteral("1"), QStringLiteral("1"), QString(), QString()}));
    // Two rules bear this name: the 15th until 1999 and the second Monday from 2000. Without a
    // start position the lookup lands on the 15th, which sorts first.
    const int seijin = rowNamed(lb, QStringLiteral("成人の日（祝日）"));
    EXPECT_EQ(row(lb, seijin, {2, 5, 7}),
              (QStringList{QStringLiteral("15"), QStringLiteral("1949"), QStringLiteral("1999")}));
    const int exclusion = rowNamed(lb, QStringLiteral("平日（東京五輪対応）"));
    EXPECT_EQ(row(lb, exclusion, {0, 2, 5, 7, 8}),
              (QStringList{QStringLiteral("7"), QStringLiteral("20"), QStringLiteral("2020"), QStringLiteral("2020"),
                           QStringLiteral("2")}));

    // Fixed dates by day, then exclusion days, then n-th weekdays.
    EXPECT_EQ(daysOfMonth(lb, QStringLiteral("1")),
              (QStringList{QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                           QStringLiteral("15"), QStringLiteral("第二月曜")}));
    // Exclusion days of one month keep the order in which they were made.
    EXPECT_EQ(
        daysOfMonth(lb, QStringLiteral("7")),
        (QStringList{QStringLiteral("20"), QStringLiteral("22"), QStringLiteral("23"), QStringLiteral("23"),
                     QStringLiteral("24"), QStringLiteral("20x"), QStringLiteral("19x"), QStringLiteral("第三月曜")}));
    // The x marks an exclusion row and comes from the helper; the list's own day cell holds the
    // bare number, as the 20 of the July exclusion above shows.
    EXPECT_EQ(daysOfMonth(lb, QStringLiteral("8")),
              (QStringList{QStringLiteral("8"), QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("11x"),
                           QStringLiteral("11x")}));
    EXPECT_EQ(daysOfMonth(lb, QStringLiteral("10")),
              (QStringList{QStringLiteral("10"), QStringLiteral("22"), QStringLiteral("12x"), QStringLiteral("11x"),
                           QStringLiteral("第二月曜"), QStringLiteral("第二月曜")}));
    // Rows 43 and 44 are the last of 45, so December closes the list and its two dates stand in
    // day order.
    EXPECT_EQ(row(lb, 43, {0, 2}), (QStringList{QStringLiteral("12"), QStringLiteral("23")}));
    EXPECT_EQ(row(lb, 44, {0, 2}), (QStringList{QStringLiteral("12"), QStringLiteral("31")}));
}

TEST_F(HolidayTest, DayTextsOfNthWeekdayRulesAndTheLeapDaySortInPlace)
{
    // The arguments are occurrence and weekday, with weekdays counted from 1 for Sunday: (2, 2) is
    // the second Monday, and occurrence 5 means the last one. A number out of range drops its part
    // of the text, so (9, 8) leaves the bare 曜.
    EXPECT_EQ(SyukujituWindow::kind1DayText(2, 2), QStringLiteral("第二月曜"));
    EXPECT_EQ(SyukujituWindow::kind1DayText(5, 1), QStringLiteral("最終日曜"));
    EXPECT_EQ(SyukujituWindow::kind1DayText(0, 2), QStringLiteral("月曜"));
    EXPECT_EQ(SyukujituWindow::kind1DayText(9, 8), QStringLiteral("曜"));

    // The rules are replaced before settings() first opens the dialog, so its list is built from
    // these four alone.
    operationDB::OpenAppDB();
    execApp(QStringLiteral("DELETE FROM Syukujitu"));
    // Stored in descending date order, so the ascending list expected below can't come from the
    // order of insertion.
    for (const auto &md : {std::pair{3, 1}, std::pair{2, 29}, std::pair{2, 28}})
        SyukujituModule::AddDBSyukujitu(0, md.first, md.second, 0, 0, QStringLiteral("日"), 1, 9999, 2);
    // A weekday rule has day 0 and carries occurrence 5 and weekday 7 instead; it must still sort
    // after the 29th, the highest fixed day of February.
    SyukujituModule::AddDBSyukujitu(1, 2, 0, 5, 7, QStringLiteral("最終土曜"), 9999, 9998, 2);
    const Kit::ListBox *lb = settings().ShukuHi;
    QStringList order;
    for (int r = 0; r < lb->ListCount(); ++r)
        order << lb->Cell(r, 0) + QStringLiteral("/") + lb->Cell(r, 2);
    EXPECT_EQ(order, (QStringList{QStringLiteral("2/28"), QStringLiteral("2/29"), QStringLiteral("2/最終土曜"),
                                  QStringLiteral("3/1")}));
    const int last = rowNamed(lb, QStringLiteral("最終土曜"));
    // Only a first year of 1 and a last year of 9999 stand for an open end and show as blank. Here
    // 9999 is the first year and 9998 the last, so both are printed.
    EXPECT_EQ(row(lb, last, {5, 7}), (QStringList{QStringLiteral("9999"), QStringLiteral("9998")}));
    EXPECT_EQ(lb->Cell(rowNamed(lb, QStringLiteral("日")), 5), QString());
}

TEST_F(HolidayTest, DeletingARuleAsksWithItsLinesFirst)
{
    SyukujituWindow &w = settings();
    Kit::ListBox *lb = w.ShukuHi;
    const QString head = QStringLiteral("削除してよろしいですか？\n");
    // The question is built from the row's cells: 日 follows the day text for both kinds, giving 1日
    // and 第二月曜日. A blank year drops its から or まで part, and with both blank 期間： stands empty.
    EXPECT_EQ(w.deleteConfirmation(rowNamed(lb, QStringLiteral("元日（祝日）"))),
              head + QStringLiteral("　月日：1月 1日\n　名称：元日（祝日）\n　期間：1949年から"));
    EXPECT_EQ(w.deleteConfirmation(rowNamed(lb, QStringLiteral("金融機関の休日"))),
              head + QStringLiteral("　月日：1月 1日\n　名称：金融機関の休日\n　期間："));
    // January fills rows 0 to 5, with the 15th in row 4. Starting at 5 passes that rule and
    // reaches the second-Monday rule of the same name.
    EXPECT_EQ(w.deleteConfirmation(rowNamed(lb, QStringLiteral("成人の日（祝日）"), 5)),
              head + QStringLiteral("　月日：1月 第二月曜日\n　名称：成人の日（祝日）\n　期間：2000年から"));
    EXPECT_EQ(w.deleteConfirmation(rowNamed(lb, QStringLiteral("平日（東京五輪対応）"))),
              head + QStringLiteral("　月日：7月 20日\n　名称：平日（東京五輪対応）\n　期間：2020年から2020年まで"));

    // An exclusion row can be deleted but not edited.
    const int exclusion = rowNamed(lb, QStringLiteral("平日（東京五輪対応）"));
    lb->setListIndex(exclusion);
    EXPECT_TRUE(w.BtnSyukuSakujo->isEnabled());
    EXPECT_FALSE(w.BtnSyukuHensyu->isEnabled());
    // Called directly, past the disabled button: the method has to refuse an exclusion row by
    // itself, with a message and without creating an editor.
    w.ShukuHenshu();
    EXPECT_EQ(shownMessages(), QStringList{QStringLiteral(
                                   "除外日は修正できません。いったん削除してから、新たに入力し直してください。")});
    EXPECT_EQ(AddShukuJitu::current(), nullptr);

    // Cancel keeps the rule; OK deletes it and reloads without a selection.
    lb->setListIndex(exclusion);
    Kit::Script::push(Kit::Script::press(QStringLiteral("Cancel")));
    w.BtnSyukuSakujo_Action();
    EXPECT_EQ(lb->ListCount(), 45);
    // Selected again so that the second attempt doesn't depend on what Cancel left selected.
    lb->setListIndex(exclusion);
    Kit::Script::push(Kit::Script::press(QStringLiteral("OK")));
    w.BtnSyukuSakujo_Action();
    EXPECT_EQ(lb->ListCount(), 44);
    EXPECT_EQ(ruleCount(), 44);
    EXPECT_EQ(rowNamed(lb, QStringLiteral("平日（東京五輪対応）")),
              rowNamed(lb, QStringLiteral("平日（東京五輪対応）")));
    // After the reload the old index would point at a different rule, so the selection is dropped
    // and the delete button goes off with it.
    EXPECT_EQ(lb->ListIndex(), -1);
    EXPECT_FALSE(w.BtnSyukuSakujo->isEnabled());
    EXPECT_EQ(Kit::Script::unexpected(), QStringList());
}

TEST_F(HolidayTest, ExclusionDaysRefuseWeekendsAndStoreWorkingDays)
{
    SyukujituWindow &w = settings();
    Kit::Script::push(typeDate(2024, 5, 18)); // a Saturday
    w.BtnJogaiTuika_Action();
    EXPECT_EQ(shownMessages(), QStringList{QStringLiteral("土日は指定できません。")});
    EXPECT_EQ(ruleCount(), 45);

    Kit::Script::push(Kit::Script::press(QStringLiteral("CancelBtn")));
    w.BtnJogaiTuika_Action();
    EXPECT_EQ(ruleCount(), 45);

    Kit::Script::push(typeDate(2024, 5, 3)); // 憲法記念日, a Friday
    w.BtnJogaiTuika_Action();
    EXPECT_EQ(ruleCount(), 46);
    // The row reads kind, month, day, occurrence, weekday, name, first year, last year and
    // Hurikae. Occurrence and weekday are NULL for a dated rule, and 2024 at both ends confines
    // the exclusion to that single year.
    EXPECT_EQ(ruleRow(lastRuleID()),
              (QStringList{QStringLiteral("2"), QStringLiteral("5"), QStringLiteral("3"), QStringLiteral("NULL"),
                           QStringLiteral("NULL"), QStringLiteral("【平日】"), QStringLiteral("2024"),
                           QStringLiteral("2024"), QStringLiteral("0")}));
    EXPECT_EQ(w.ShukuHi->ListCount(), 46);
    // Result 1 is an exclusion day. May 3 still has its own holiday rule, which would give 2, so
    // the exclusion takes precedence.
    EXPECT_EQ(DateModule::intSyukujitu(DateValue(2024, 5, 3), true), 1);
    EXPECT_EQ(Kit::Script::end(), 0);
    EXPECT_EQ(Kit::Script::unexpected(), QStringList());
}

TEST_F(HolidayTest, ResetBringsBackTheDefaultsOnlyWhenConfirmed)
{
    // Two added rules, one a holiday and one an exclusion day, raise the 45 defaults to 47; the
    // reset has to remove both kinds.
    operationDB::OpenAppDB();
    SyukujituModule::AddDBSyukujitu(0, 6, 1, 0, 0, QStringLiteral("自分の日"), 1, 9999, 2);
    SyukujituModule::AddDBSyukujitu(2, 5, 7, 0, 0, QStringLiteral("【平日】"), 2024, 2024, 0);
    App.HSS = QStringLiteral("0019499999");
    SyukujituWindow &w = settings();
    ASSERT_EQ(w.ShukuHi->ListCount(), 47);

    // Answer 2 declines the question and leaves the 47 rules; answer 1, further down, confirms it.
    Platform::scriptedQuestionAnswers() = {2};
    w.PushButton1_Action();
    EXPECT_EQ(ruleCount(), 47);
    ASSERT_EQ(Platform::recordedQuestions().size(), 1);
    EXPECT_EQ(Platform::recordedQuestions().first().message,
              QStringLiteral("　祝日設定を初期化します。\n　取り消しできませんのでご注意ください。"));
    EXPECT_EQ(Platform::recordedQuestions().first().type, 2);

    Platform::scriptedQuestionAnswers() = {1};
    w.PushButton1_Action();
    EXPECT_EQ(ruleCount(), 45);
    EXPECT_EQ(w.ShukuHi->ListCount(), 45);
    EXPECT_EQ(rowNamed(w.ShukuHi, QStringLiteral("自分の日")), -1);
    // The reset replaces rules in the application database; the equinox switch belongs to the
    // book's setting and stays off.
    EXPECT_EQ(App.HSS, QStringLiteral("0019499999"));
    EXPECT_TRUE(shownMessages().isEmpty());
}

TEST_F(HolidayTest, AResetWhoseRemovalFailsKeepsTheRulesAlone)
{
    SyukujituWindow &w = settings();
    // The trigger makes SQLite abort the deletion, so the reset fails at its first step. Had it
    // gone on to add the defaults, the table would hold 90 rules instead of 45.
    execApp(QStringLiteral("CREATE TRIGGER keep_rules BEFORE DELETE ON Syukujitu BEGIN SELECT RAISE(ABORT, "
                           "'forced failure'); END"));
    Platform::recordedMessages().clear();
    Platform::scriptedQuestionAnswers() = {1};
    w.PushButton1_Action();
    EXPECT_EQ(ruleCount(), 45);
    EXPECT_EQ(shownThisTurn(), QStringList{QStringLiteral("祝日設定を初期化できませんでした。\r") +
                                           TriggerRefused(QStringLiteral("forced failure"))});
}

TEST_F(HolidayTest, TheEquinoxSwitchFollowsAndWritesTheBooksSetting)
{
    // The first two digits are the equinox switch, 00 off and 01 on; the eight digits after them
    // must survive each toggle unchanged.
    App.HSS = QStringLiteral("0019499999");
    {
        SyukujituWindow &w = settings();
        EXPECT_FALSE(w.ShunjuCheck->isChecked());
        EXPECT_FALSE(w.BtnKakunin1->isEnabled());
        w.ShunjuCheck->click();
        EXPECT_EQ(App.HSS, QStringLiteral("0119499999"));
        EXPECT_TRUE(w.BtnKakunin1->isEnabled());
        // The date lookup follows the switch at once, without reopening anything: March 20, 2024
        // is a holiday (2) while it is on and an ordinary day (0) once it is off.
        EXPECT_EQ(DateModule::intSyukujitu(DateValue(2024, 3, 20), true), 2);
        w.ShunjuCheck->click();
        EXPECT_EQ(App.HSS, QStringLiteral("0019499999"));
        EXPECT_FALSE(w.BtnKakunin1->isEnabled());
        EXPECT_EQ(DateModule::intSyukujitu(DateValue(2024, 3, 20), true), 0);
        w.close();
        // Closing merely schedules the deletion. Without delivering it here, the settings() call
        // below could get the old dialog, which has already read the earlier value.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A value without the switch shows on and is written as on.
    App.HSS = QStringLiteral("19499999");
    SyukujituWindow &w = settings();
    EXPECT_TRUE(w.ShunjuCheck->isChecked());
    EXPECT_TRUE(w.BtnKakunin1->isEnabled());
    // Opening the dialog is enough to write the value back: the eight digits gain the prefix 01
    // without a click.
    EXPECT_EQ(App.HSS, QStringLiteral("0119499999"));
}

TEST_F(HolidayTest, TheYearListShowsHolidaysAndExclusionDays)
{
    settings().BtnKakunin_Action(); // the page year, 2024
    SyukuKakuWin *k = SyukuKakuWin::current();
    ASSERT_NE(k, nullptr);
    EXPECT_TRUE(k->LblNenbun->text().startsWith(QStringLiteral("2024年の休日一覧（")));

    k->MakeSyukuList(2020);
    const Kit::ListBox *lb = k->LBSyuku;
    // The title counts days off, not rows: 24 rows less the three exclusion days of 2020 (July 20,
    // August 11, October 12) make 21.
    EXPECT_EQ(k->LblNenbun->text(), QStringLiteral("2020年の休日一覧（21）"));
    ASSERT_EQ(lb->ListCount(), 24);
    QStringList rows;
    for (int r = 0; r < lb->ListCount(); ++r)
        rows << row(lb, r, {0, 1, 2, 3, 4}).join(QChar('|'));
    // Column 0 is the kind of day: 1 exclusion, 2 holiday, 3 bank holiday, 4 substitute holiday.
    // January 1 matches two rules but takes one row, with both names joined and the holiday's 2
    // winning over 3.
    EXPECT_EQ(rows.at(0), QStringLiteral("2|1|1|水|元日 金融機関の休日 （祝日）"));
    EXPECT_EQ(rows.at(1), QStringLiteral("3|1|2|木|金融機関の休日 "));
    EXPECT_TRUE(rows.contains(QStringLiteral("4|2|24|月|振替休日")));
    EXPECT_TRUE(rows.contains(QStringLiteral("2|3|20|金|春分の日 （祝日）")));
    // May 3, 2020 is a Sunday, and the 4th and 5th are holidays themselves, so the substitute day
    // moves on to Wednesday the 6th.
    EXPECT_TRUE(rows.contains(QStringLiteral("4|5|6|水|振替休日")));
    EXPECT_TRUE(rows.contains(QStringLiteral("1|7|20|月|（除外指定）平日")));
    EXPECT_TRUE(rows.contains(QStringLiteral("2|7|23|木|海の日（東京五輪対応） （祝日）")));
    EXPECT_TRUE(rows.contains(QStringLiteral("1|10|12|月|（除外指定）平日")));
    EXPECT_EQ(rows.last(), QStringLiteral("3|12|31|木|金融機関の休日 "));
}

TEST_F(HolidayTest, TheYearListHoldsTheCitizensHolidayAndNothingFromRulesThatCannotBeRead)
{
    SyukuKakuWin &k = SyukuKakuWin::instance();
    k.MakeSyukuList(2026);
    const Kit::ListBox *lb = k.LBSyuku;
    QStringList september;
    for (int r = 0; r < lb->ListCount(); ++r)
        if (lb->Cell(r, 1) == QStringLiteral("9"))
            september << row(lb, r, {0, 1, 2, 3, 4}).join(QChar('|'));
    // No rule names September 22. It becomes a holiday because it lies between two of them, the
    // third Monday on the 21st and the equinox on the 23rd.
    EXPECT_EQ(september, (QStringList{QStringLiteral("2|9|21|月|敬老の日 （祝日）"),
                                      QStringLiteral("2|9|22|火|国民の休日 （祝日）"),
                                      QStringLiteral("2|9|23|水|秋分の日 （祝日）")}));
    EXPECT_EQ(k.LblNenbun->text(), QStringLiteral("2026年の休日一覧（21）"));
    // The equinox list keeps to the equinox days.
    k.MakeSyunbunSyuubunList(2026, 2026, 1);
    EXPECT_EQ(k.LBSyuku->ListCount(), 2);
    EXPECT_EQ(k.LBSyuku->Cell(1, 4), QStringLiteral("秋分の日 "));
    EXPECT_EQ(shownThisTurn(), QStringList());

    // A fatal assertion inside a helper ends just the helper, so the wrapper is needed to stop
    // this test if the damage couldn't be done.
    ASSERT_NO_FATAL_FAILURE(HolidayDamage::damageRules());
    // A failed read returns false and empties the list, so the rows of the earlier successful run
    // don't linger as if they were the answer.
    EXPECT_FALSE(k.MakeSyukuList(2026));
    EXPECT_EQ(k.LBSyuku->ListCount(), 0);
    // No count of 0 holidays for a list that could not be read.
    EXPECT_EQ(k.LblNenbun->text(), QStringLiteral("2026年の休日一覧"));
    const QStringList shown = shownThisTurn();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().startsWith(QStringLiteral("休日一覧を表示できませんでした。\r") +
                                         HanyoMessageModule::DamagedFileWords()))
        << shown.first().toStdString();
    // The equinox list the same: no day, said once in its words.
    EXPECT_FALSE(k.MakeSyunbunSyuubunList(2026, 2026, 1));
    EXPECT_EQ(k.LBSyuku->ListCount(), 0);
    const QStringList equinox = shownThisTurn();
    ASSERT_EQ(equinox.size(), 1);
    EXPECT_TRUE(equinox.first().startsWith(QStringLiteral("春分の日・秋分の日の一覧を表示できませんでした。\r")))
        << equinox.first().toStdString();
}

TEST_F(HolidayTest, TheEquinoxListProbesItsWindowsByMode)
{
    SyukuKakuWin &k = SyukuKakuWin::instance();
    // Rereads the list on each call, since the window is refilled in place. Column 0 holds the
    // year here, not the kind of day as in the year list.
    const auto rows = [&k] {
        QStringList out;
        for (int r = 0; r < k.LBSyuku->ListCount(); ++r)
            out << row(k.LBSyuku, r, {0, 1, 2, 3, 4}).join(QChar('|'));
        return out;
    };
    k.MakeSyunbunSyuubunList(2024, 2025, 1);
    EXPECT_EQ(rows(),
              (QStringList{QStringLiteral("2024|3|20|水|春分の日 "), QStringLiteral("2024|9|22|日|秋分の日 "),
                           QStringLiteral("2025|3|20|木|春分の日 "), QStringLiteral("2025|9|23|火|秋分の日 ")}));
    EXPECT_EQ(k.LblNenbun->text(), QStringLiteral("2024〜2025年における春分の日・秋分の日\n"
                                                  "実際の祝日と異なる年がありましたら、適宜個別指定してください。"));
    // Mode 1 goes year by year, spring then autumn; mode 2 lists the spring days of the whole
    // range before the autumn ones.
    k.MakeSyunbunSyuubunList(2024, 2025, 2);
    EXPECT_EQ(rows(),
              (QStringList{QStringLiteral("2024|3|20|水|春分の日 "), QStringLiteral("2025|3|20|木|春分の日 "),
                           QStringLiteral("2024|9|22|日|秋分の日 "), QStringLiteral("2025|9|23|火|秋分の日 ")}));
    // Modes other than 1 and 2 match nothing and leave an empty list, where reading row -1 gives
    // an empty string.
    for (qint64 mode : {0, 3}) {
        k.MakeSyunbunSyuubunList(2024, 2025, mode);
        EXPECT_EQ(k.LBSyuku->ListCount(), 0);
        EXPECT_EQ(k.LBSyuku->Cell(-1, 0), QString());
    }
    // A reversed range yields no rows, and the title repeats the years as given without swapping
    // them.
    k.MakeSyunbunSyuubunList(2025, 2024, 1);
    EXPECT_EQ(k.LBSyuku->ListCount(), 0);
    EXPECT_TRUE(k.LblNenbun->text().startsWith(QStringLiteral("2025〜2024年")));

    // The button takes the page year's hundred and one years; Shift gives mode 2.
    k.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SyukujituWindow &w = settings();
    {
        // The key counts as held for the life of this object, so the inner block confines Shift to
        // the one command.
        Platform::HeldKeys shift(Qt::ShiftModifier);
        w.BtnKakunin1_Action();
    }
    SyukuKakuWin *list = SyukuKakuWin::current();
    ASSERT_NE(list, nullptr);
    // Fifty years either side of the page year 2024, both ends included: 1974 to 2074. Rows 0 and
    // 1 being 1974 and 1975 proves mode 2, as mode 1 would put 1974's autumn day in row 1.
    EXPECT_TRUE(list->LblNenbun->text().startsWith(QStringLiteral("1974〜2074年")));
    EXPECT_EQ(list->LBSyuku->Cell(0, 0), QStringLiteral("1974"));
    EXPECT_EQ(list->LBSyuku->Cell(1, 0), QStringLiteral("1975"));
    EXPECT_EQ(list->LBSyuku->Cell(0, 1), QStringLiteral("3"));
}

TEST_F(HolidayTest, TheDialogOpensModallyAndItsCloseEndsTheInstance)
{
    QString title;
    // No list has -1 rows, so the check below fails if the scripted step never ran.
    int rows = -1;
    // Open doesn't return until the dialog closes, so the title and row count are captured from
    // inside, while the instance still exists, and the step then presses the close button itself.
    Kit::Script::push([&](QDialog &d) {
        title = d.windowTitle();
        rows = SyukujituWindow::current()->ShukuHi->ListCount();
        Kit::Script::pressButton(d, QStringLiteral("閉じる"));
        return d.result();
    });
    SyukujituWindow::Open(nullptr);
    EXPECT_EQ(title, QStringLiteral("休日設定"));
    EXPECT_EQ(rows, 45);
    // Checked without delivering deferred deletions first: the instance must already be gone when
    // Open returns.
    EXPECT_EQ(SyukujituWindow::current(), nullptr);
    EXPECT_EQ(Kit::Script::end(), 0);
}
