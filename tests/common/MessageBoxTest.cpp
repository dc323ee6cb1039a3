#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include "DialogTestUtil.h"
#include "platform/Screens.h"
#include "ui/common/HanyoMessage.h"

using HanyoMessageModule::MsgHanyoBox;
using HanyoMessageModule::PushBtnHanyo;

namespace {

// Both forms of the box go through the real window.
class MessageBox : public ScriptedDialogs {
protected:
    void SetUp() override
    {
        ScriptedDialogs::SetUp();
        HanyoMessageModule::InstallMessageWindow();
    }
    void TearDown() override
    {
        Platform::setMessageService(nullptr);
        ScriptedDialogs::TearDown();
    }
};

// Which buttons a question box shows, left to right, with their captions.
QStringList shownButtons(HanyoMsgWindow &w)
{
    QList<QPushButton *> bs = {w.AlternateActionButton, w.CancelButton, w.ActionButton};
    std::sort(bs.begin(), bs.end(), [](auto *a, auto *b) { return a->x() < b->x(); });
    QStringList out;
    for (auto *b : bs)
        if (!b->isHidden())
            out << b->text();
    return out;
}

} // namespace

TEST_F(MessageBox, TypeDecidesTheButtonsAndEmptyCaptionsKeepTheStoredOnes)
{
    struct Case {
        qint64 type;
        QStringList buttons;
    } cases[] = {
        {0, {"OK"}}, {1, {"OK"}}, {2, {"Cancel", "OK"}}, {3, {"Alternative", "Cancel", "OK"}}, {4, {"OK"}},
    };
    for (const auto &c : cases) {
        QStringList seen;
        answer<HanyoMsgWindow>([&](HanyoMsgWindow &w) {
            seen = shownButtons(w);
            w.ActionButton->click();
            return w.result();
        });
        EXPECT_EQ(MsgHanyoBox(c.type, "m", "", "", "", "", ""), 1);
        EXPECT_EQ(seen, c.buttons) << "type " << c.type;
    }
    answer<HanyoMsgWindow>([&](HanyoMsgWindow &w) {
        EXPECT_EQ(shownButtons(w), QStringList({"Cancel", "収入入力", "検索"}));
        return w.result();
    });
    MsgHanyoBox(3, "m", "", "", "検索", "収入入力", "Cancel");
}

TEST_F(MessageBox, QuestionFormAnswersTheButtonAndMinusOneForEveryOtherClose)
{
    using Step = std::function<void(HanyoMsgWindow &)>;
    struct Case {
        const char *how;
        Step act;
        qint64 expected;
    } cases[] = {
        {"action", [](HanyoMsgWindow &w) { w.ActionButton->click(); }, 1},
        {"cancel", [](HanyoMsgWindow &w) { w.CancelButton->click(); }, 2},
        {"alternate", [](HanyoMsgWindow &w) { w.AlternateActionButton->click(); }, 3},
        {"Esc", [](HanyoMsgWindow &w) { pressEsc(&w); }, -1},
        {"Return", [](HanyoMsgWindow &w) { pressReturn(&w); }, 1},
        {"window closed", [](HanyoMsgWindow &w) { w.close(); }, -1},
        {"left without closing", [](HanyoMsgWindow &) {}, -1},
    };
    for (const auto &c : cases) {
        // An earlier box closed with its action button must not answer for this one.
        answer<HanyoMsgWindow>([](HanyoMsgWindow &w) {
            w.ActionButton->click();
            return w.result();
        });
        ASSERT_EQ(MsgHanyoBox(2, "first"), 1);
        answer<HanyoMsgWindow>([&](HanyoMsgWindow &w) {
            w.show();
            c.act(w);
            return w.result();
        });
        EXPECT_EQ(MsgHanyoBox(3, "delete?"), c.expected) << c.how;
        EXPECT_EQ(PushBtnHanyo, c.expected) << c.how;
    }
    // A box that finds no scripted answer is refused, never taken as yes.
    Kit::Script::push([](QDialog &d) {
        d.reject();
        return d.result();
    });
    EXPECT_EQ(MsgHanyoBox(2, "again"), -1);
}

TEST_F(MessageBox, QuestionFormLayoutWithAndWithoutExplanation)
{
    answer<HanyoMsgWindow>([](HanyoMsgWindow &w) {
        EXPECT_EQ(w.size(), QSize(440, 204));
        EXPECT_EQ(w.Message->geometry(), QRect(116, 25, 300, 120));
        EXPECT_TRUE(w.Explanation->isHidden());
        EXPECT_EQ(w.ActionButton->geometry(), QRect(332, 164, 88, 20));
        EXPECT_EQ(w.CancelButton->geometry(), QRect(232, 164, 88, 20));
        EXPECT_EQ(w.AlternateActionButton->geometry(), QRect(50, 164, 88, 20));
        EXPECT_EQ(w.windowTitle(), "");
        return w.result();
    });
    MsgHanyoBox(3, "m");
    answer<HanyoMsgWindow>([](HanyoMsgWindow &w) {
        EXPECT_EQ(w.Message->geometry(), QRect(116, 25, 300, 70));
        EXPECT_FALSE(w.Explanation->isHidden());
        EXPECT_EQ(w.Explanation->geometry(), QRect(28, 100, 388, 56));
        EXPECT_EQ(w.Explanation->text(), "why");
        EXPECT_EQ(w.windowTitle(), "T");
        return w.result();
    });
    MsgHanyoBox(2, "m", "why", "T");
    // The title of one box does not carry over to the next.
    answer<HanyoMsgWindow>([](HanyoMsgWindow &w) {
        EXPECT_EQ(w.windowTitle(), "");
        return w.result();
    });
    MsgHanyoBox(2, "m");
}

// A damaged file's way back stands under the reason in the box the user
// sees: in the explanation, or as it where the message holds the reason.
TEST_F(MessageBox, TheWayBackOfADamagedFileStandsUnderTheReason)
{
    const QString damaged = QStringLiteral("データのファイルが壊れています（database disk image is malformed）");
    const QString way = HanyoMessageModule::DamagedWayBack();
    const struct {
        QString message, explanation, shownExplanation;
    } cases[] = {
        {QStringLiteral("一覧を表示できませんでした。"), damaged, damaged + u'\n' + way},
        {damaged + QStringLiteral("/検索"), QString(), way},
    };
    for (const auto &c : cases) {
        answer<HanyoMsgWindow>([&](HanyoMsgWindow &w) {
            EXPECT_FALSE(w.Explanation->isHidden());
            EXPECT_EQ(w.Explanation->text(), c.shownExplanation);
            w.ActionButton->click();
            return w.result();
        });
        HanyoMessageModule::MsgHanyoBox(c.message, QString(), c.explanation);
    }
}

TEST_F(MessageBox, MessageFormSizesAndCrLineBreaks)
{
    struct Case {
        qint64 w, h;
        QString explanation;
        QSize size;
        int actionLeft, buttonTop, messageHeight, explanationHeight;
    } cases[] = {
        {440, 204, "", {440, 204}, 332, 164, 120, -1}, {0, 0, "", {440, 204}, 332, 164, 120, -1},
        {0, 240, "", {440, 240}, 332, 200, 156, -1},   {0, 240, "e", {440, 240}, 332, 200, 70, 92},
        {600, 204, "", {600, 204}, 492, 164, 120, -1}, {-3, -1, "e", {440, 204}, 332, 164, 70, 56},
    };
    for (const auto &c : cases) {
        answer<HanyoMsgWindow>([&](HanyoMsgWindow &w) {
            EXPECT_EQ(w.size(), c.size);
            EXPECT_EQ(w.ActionButton->pos(), QPoint(c.actionLeft, c.buttonTop));
            EXPECT_TRUE(w.CancelButton->isHidden());
            EXPECT_TRUE(w.AlternateActionButton->isHidden());
            EXPECT_EQ(w.Message->width(), 300);
            EXPECT_EQ(w.Message->height(), c.messageHeight);
            EXPECT_EQ(w.Explanation->isHidden(), c.explanationHeight < 0);
            if (c.explanationHeight >= 0)
                EXPECT_EQ(w.Explanation->height(), c.explanationHeight);
            EXPECT_EQ(w.Message->text(), "line one\nline two\nthree");
            w.show();
            pressEsc(&w);
            return w.result();
        });
        HanyoMessageModule::MsgHanyoBox(QStringLiteral("line one\rline two\r\nthree"), "", c.explanation, c.w, c.h);
        EXPECT_EQ(PushBtnHanyo, -1);
    }
    answer<HanyoMsgWindow>([](HanyoMsgWindow &w) {
        EXPECT_EQ(w.windowTitle(), "家計簿A");
        w.ActionButton->click();
        return w.result();
    });
    HanyoMessageModule::MsgHanyoBox("backup failed", "家計簿A", "", 440, 204);
    EXPECT_EQ(PushBtnHanyo, 1);
}

// A text longer than the message area grows the box downwards so that its
// last line shows; the buttons stay below the text.
TEST_F(MessageBox, LongTextsGrowTheBoxAndShortOnesKeepIt)
{
    const QString longText = QStringLiteral("支払日前の未払いを支払いますか？\n\n支払先：電気料金\n支払日：2026/12/25\n"
                                            "費目：水道光熱費\n口座：普通預金\n備考：なし\n支払額：3,300");
    auto check = [](HanyoMsgWindow &w) {
        for (auto *label : {w.Message, w.Explanation}) {
            if (label->isHidden())
                continue;
            EXPECT_GE(label->height(), label->heightForWidth(label->width()));
            EXPECT_LE(label->geometry().bottom(), w.ActionButton->y()) << label->objectName().toStdString();
        }
        EXPECT_EQ(w.ActionButton->y(), w.height() - 40);
        EXPECT_EQ(w.width(), 440);
        w.ActionButton->click();
        return w.result();
    };
    int grown = 0;
    answer<HanyoMsgWindow>([&](HanyoMsgWindow &w) {
        grown = w.height();
        return check(w);
    });
    MsgHanyoBox(2, longText);
    EXPECT_GT(grown, 204);
    answer<HanyoMsgWindow>([&](HanyoMsgWindow &w) {
        EXPECT_GT(w.height(), 204);
        EXPECT_EQ(w.Message->height(), w.Message->heightForWidth(300));
        return check(w);
    });
    MsgHanyoBox(2, longText, longText);
    answer<HanyoMsgWindow>([&](HanyoMsgWindow &w) {
        EXPECT_GT(w.height(), 204);
        return check(w);
    });
    HanyoMessageModule::MsgHanyoBox(longText, "", "", 440, 204);
    answer<HanyoMsgWindow>([&](HanyoMsgWindow &w) {
        EXPECT_EQ(w.size(), QSize(440, 204));
        EXPECT_EQ(w.Message->height(), 120);
        return check(w);
    });
    MsgHanyoBox(2, QStringLiteral("短い質問ですか？"));
}

TEST(ExplanationPopup, SizesReuseAndClosing)
{
    HanyoMessageModule::MsgHanyoSetumei("a\rb", 0, 0);
    HanyoSetumeiWindow *w = HanyoSetumeiWindow::current();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->size(), QSize(600, 400));
    EXPECT_EQ(w->lblSetumei->geometry(), QRect(104, 20, 476, 360));
    EXPECT_EQ(w->lblSetumei->text(), "a\nb");
    EXPECT_EQ(w->lblSetumei->font().pixelSize(), 11);

    // A second call while open reuses the popup at the new size.
    HanyoMessageModule::MsgHanyoSetumei("【一括登録】", 610, 400);
    EXPECT_EQ(HanyoSetumeiWindow::current(), w);
    EXPECT_EQ(w->lblSetumei->size(), QSize(486, 360));
    EXPECT_EQ(w->lblSetumei->text(), "【一括登録】");

    // The first click closes it; the next call builds a fresh popup.
    QMouseEvent click(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &click);
    EXPECT_EQ(HanyoSetumeiWindow::current(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    HanyoSetumeiWindow::closeCurrent(); // none open: nothing happens
    HanyoMessageModule::MsgHanyoSetumei("y", 0, 0);
    HanyoSetumeiWindow::closeCurrent();
    EXPECT_EQ(HanyoSetumeiWindow::current(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    for (QEvent::Type t : {QEvent::Leave, QEvent::WindowDeactivate}) {
        HanyoMessageModule::MsgHanyoSetumei("x", 300, 200);
        HanyoSetumeiWindow *again = HanyoSetumeiWindow::current();
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->lblSetumei->size(), QSize(176, 160));
        QEvent e(t);
        QApplication::sendEvent(again, &e);
        EXPECT_EQ(HanyoSetumeiWindow::current(), nullptr) << int(t);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A file name or a path without a place to break wraps where the box ends:
// every line of it fits the label, nothing of it is left out, the box grows
// to show the last line, and each break falls after a separator of the name
// (its parts fit a line), never inside a word or a number.
TEST_F(MessageBox, ALongNameWithoutBreaksWrapsAndIsReadWhole)
{
    const QString name = QStringLiteral("TomekariPrefs.sqlite.damaged-20261228112320-2");
    const QString path = QStringLiteral("/home/someone/.local/share/Tomekari/Kakeibo_0001/Kakeibo_0001.sqlite-journal"
                                        "/very/deep/folder/name/that/goes/on");
    const struct {
        QString message, explanation;
    } cases[] = {
        {QStringLiteral("元のファイルは「") + name + QStringLiteral("」として残してあります。"), QString()},
        {QStringLiteral("書き出せませんでした。"), QStringLiteral("「") + path + QStringLiteral("」")},
        {name + name + name, path},
    };
    for (const auto &c : cases) {
        answer<HanyoMsgWindow>([&](HanyoMsgWindow &w) {
            for (Common::MultiLineLabel *label : {w.Message, w.Explanation}) {
                if (label->isHidden())
                    continue;
                const QList<Common::MultiLineLabel::Line> lines = label->linesFor(label->width());
                QString shown;
                const QFontMetricsF metrics(label->font());
                const auto inPart = [](QChar c) { return c.unicode() < 0x80 && c.isLetterOrNumber(); };
                for (qsizetype i = 1; i < lines.size(); ++i) {
                    const QString &before = lines.at(i - 1).text, &after = lines.at(i).text;
                    if (!before.isEmpty() && !after.isEmpty())
                        EXPECT_FALSE(inPart(before.back()) && inPart(after.front()))
                            << "broken inside a part: " << before.toStdString() << " | " << after.toStdString();
                }
                for (const auto &l : lines) {
                    shown += l.text;
                    EXPECT_LE(metrics.horizontalAdvance(l.text.trimmed()), label->width() + 0.5)
                        << l.text.toStdString();
                }
                EXPECT_EQ(shown, QString(label->text()).remove(u'\n'));
                EXPECT_GE(label->height(), label->heightForWidth(label->width()));
                EXPECT_LE(label->geometry().bottom(), w.ActionButton->y());
            }
            w.ActionButton->click();
            return w.result();
        });
        HanyoMessageModule::MsgHanyoBox(c.message, QString(), c.explanation);
    }
}

// A name that fits a line is never broken, wherever the text around it puts
// it ("big." at a line's end and "tomekaribk" on the next is no name the
// user has); a path breaks only after its separators, each of its names
// whole. The names are slid along the line by the text before them.
TEST_F(MessageBox, ANameThatFitsALineStaysWholeAndAPathBreaksAfterItsSeparators)
{
    const QStringList names{QStringLiteral("big.tomekaribk"), QStringLiteral("my-book_2024.tomekaribk"),
                            QStringLiteral("家計簿.tomekaribk")};
    const QStringList path{QStringLiteral("/home/"),
                           QStringLiteral("someone/"),
                           QStringLiteral(".local/"),
                           QStringLiteral("share/"),
                           QStringLiteral("Tomekari/"),
                           QStringLiteral("Kakeibo_0001/"),
                           QStringLiteral("Kakeibo_0001.sqlite-journal")};
    for (int shift = 0; shift <= 24; ++shift) {
        const QString before = QString(shift, QChar(u'あ'));
        for (const QString &name : names) {
            // The restore's question, and a path in a box's explanation.
            const QString message = QStringLiteral("「") + before + QStringLiteral("」を作成し、そこに「") + name +
                                    QStringLiteral("」を読み込みます。よろしいですか。");
            const QString explanation =
                before.left(shift % 12) + QStringLiteral("「") + path.join(QString()) + QStringLiteral("」");
            answer<HanyoMsgWindow>([&](HanyoMsgWindow &w) {
                const struct {
                    Common::MultiLineLabel *label;
                    QStringList parts; // each to be read on one line
                } labels[] = {{w.Message, {name}}, {w.Explanation, path}};
                for (const auto &l : labels) {
                    // Where the lines end, as positions in the text.
                    QList<qsizetype> ends;
                    qsizetype at = 0;
                    QString shown;
                    for (const auto &line : l.label->linesFor(l.label->width())) {
                        shown += line.text;
                        at += line.text.size();
                        ends << at;
                    }
                    const QString text = QString(l.label->text()).remove(u'\n');
                    EXPECT_EQ(shown, text);
                    for (const QString &part : l.parts) {
                        const qsizetype start = text.indexOf(part);
                        EXPECT_GE(start, 0) << part.toStdString();
                        for (qsizetype end : ends)
                            EXPECT_FALSE(end > start && end < start + part.size())
                                << "broken inside " << part.toStdString() << ": " << text.left(end).toStdString()
                                << " | " << text.mid(end).toStdString();
                    }
                }
                w.ActionButton->click();
                return w.result();
            });
            MsgHanyoBox(2, message, explanation);
        }
    }
}

// Japanese text breaks where a phrase ends, never inside one: not between
// two kana of a word ("くだ" | "さい。"), nor between a kanji and the kana
// that follow it ("入" | "力して", "入力" | "して"). The texts slide along
// the line by a word put before them, so that every place comes to a line's
// end once.
TEST_F(MessageBox, JapaneseTextBreaksBetweenPhrases)
{
    const QStringList messages{
        QStringLiteral("金額の「.」より左の欄には整数を入力してください。小数点以下は右の欄に入力してください。"),
        QStringLiteral(
            "この家計簿は補助単位（小数）を使わない設定のため、金額に小数は入力できません。計算の結果に小数が"
            "出る場合も同じです。"),
        QStringLiteral("予算を設定できませんでした。費目名を読み込めなかったため、予算を設定できませんでした。"),
    };
    const auto kana = [](QChar c) { return c.unicode() >= 0x3041 && c.unicode() <= 0x309F; };
    const auto kanji = [](QChar c) { return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF; };
    int breaks = 0;
    for (int shift = 0; shift <= 12; ++shift) {
        for (const QString &given : messages) {
            const QString message = QString(shift, QChar(u'予')) + QStringLiteral("、") + given;
            answer<HanyoMsgWindow>([&](HanyoMsgWindow &w) {
                const QList<Common::MultiLineLabel::Line> lines = w.Message->linesFor(w.Message->width());
                QString shown;
                for (qsizetype i = 0; i < lines.size(); ++i) {
                    shown += lines.at(i).text;
                    if (i == 0)
                        continue;
                    const QString &before = lines.at(i - 1).text, &after = lines.at(i).text;
                    ++breaks;
                    EXPECT_FALSE(kana(before.back()) && kana(after.front()))
                        << before.toStdString() << " | " << after.toStdString();
                    EXPECT_FALSE(kanji(before.back()) && kana(after.front()))
                        << before.toStdString() << " | " << after.toStdString();
                }
                EXPECT_EQ(shown, message);
                EXPECT_GE(w.Message->height(), w.Message->heightForWidth(w.Message->width()));
                w.ActionButton->click();
                return w.result();
            });
            MsgHanyoBox(message, QString(), QString());
        }
    }
    EXPECT_GT(breaks, 13 * 3) << "the texts were laid out on more than one line each";
}

// A box whose texts would take it past the screen (a list of fifty folder
// names) stops within the screen: its buttons at its bottom edge, its texts
// whole in a page that scrolls to their last line.
TEST_F(MessageBox, TextsTallerThanTheScreenScrollInABoxWithinTheScreen)
{
    Platform::setScreenService(std::make_unique<Platform::FixedScreens>(
        QList<Platform::ScreenInfo>{{QRect(0, 0, 1280, 800), QRect(0, 25, 1280, 775)}}));
    QString names = QStringLiteral("次のフォルダの家計簿は一覧に戻せませんでした。");
    for (int i = 3; i < 53; ++i)
        names += QStringLiteral("\n「Kakeibo_%1」（家計簿「本%2」）：家計簿のフォルダの場所にあるのは、フォルダではなく"
                                "ファイルです。")
                     .arg(i, 4, 10, QLatin1Char('0'))
                     .arg(i);
    const QString lastName = QStringLiteral("「Kakeibo_0052」");
    for (const bool withExplanation : {false, true}) {
        SCOPED_TRACE(withExplanation ? "with an explanation" : "the message alone");
        bool seen = false;
        answer<HanyoMsgWindow>([&](HanyoMsgWindow &w) {
            seen = true;
            EXPECT_LE(w.height(), 775);
            EXPECT_EQ(w.ActionButton->y(), w.height() - 40);
            EXPECT_TRUE(w.ActionButton->isVisibleTo(&w));
            EXPECT_TRUE(w.Message->text().contains(lastName));
            EXPECT_TRUE(w.Message->isVisibleTo(&w));
            EXPECT_NE(w.TextScroll, nullptr);
            if (!w.TextScroll) {
                w.ActionButton->click();
                return w.result();
            }
            EXPECT_LE(w.TextScroll->geometry().bottom(), w.ActionButton->y());
            EXPECT_LE(w.TextScroll->geometry().right(), w.width());
            // Every line of the texts is on the page, and the page scrolls
            // down to the last of them.
            for (auto *label : {w.Message, w.Explanation}) {
                if (label->isHidden())
                    continue;
                EXPECT_GE(label->height(), label->heightForWidth(label->width()));
                EXPECT_LE(label->geometry().bottom(), w.TextScroll->widget()->height());
            }
            QScrollBar *bar = w.TextScroll->verticalScrollBar();
            EXPECT_GT(bar->maximum(), 0);
            EXPECT_EQ(bar->maximum(), w.TextScroll->widget()->height() - w.TextScroll->viewport()->height());
            w.ActionButton->click();
            return w.result();
        });
        HanyoMessageModule::MsgHanyoBox(names, QString(), withExplanation ? QStringLiteral("理由") : QString(), 440,
                                        204);
        EXPECT_TRUE(seen);
        EXPECT_EQ(PushBtnHanyo, 1);
    }
    // A box that fits the screen has no page that scrolls.
    answer<HanyoMsgWindow>([&](HanyoMsgWindow &w) {
        EXPECT_EQ(w.TextScroll, nullptr);
        w.ActionButton->click();
        return w.result();
    });
    HanyoMessageModule::MsgHanyoBox(names.left(200), QString(), QString(), 440, 204);
    Platform::setScreenService(nullptr);
}
