// The holiday check lists: the holidays of a year and the equinox days of a
// range of years, both judged day by day by the holiday test.
#include "ui/calendar/SyukuKakuWin.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "core/DateModule.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/AppearanceModule.h"
#include "ui/common/CommonStyle.h"
#include "ui/kit/WindowRegistry.h"

SyukuKakuWin::SyukuKakuWin()
{
    setObjectName(QStringLiteral("SyukuKakuWin"));
    setWindowTitle(QStringLiteral("休日一覧"));
    setAttribute(Qt::WA_DeleteOnClose);
    Kit::setWindowKind(this, Kit::WindowKind::Sheet);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    resize(420, 434);

    LBSyuku = new Kit::ListBox(this);
    LBSyuku->setObjectName(QStringLiteral("LBSyuku"));
    LBSyuku->setGeometry(20, 59, 380, 316);
    LBSyuku->setHasHeading(true);
    LBSyuku->setSelectionType(Kit::ListBox::SelectionType::Single);
    LBSyuku->setColumnsResizable(false);
    LBSyuku->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Common::setFontSize(LBSyuku, 11);
    LBSyuku->setColumnCount(2);
    LBSyuku->setHeadings({QStringLiteral("日付"), QStringLiteral("名称")});
    LBSyuku->setColumnWidths(QStringLiteral("30%,"));
    // A row whose column 0 holds a number above 1 is drawn in the emphasis
    // colour: the holidays of a year, and every row of the equinox list.
    LBSyuku->onCellTextPaint = [this](Kit::CellPaint &p) {
        if (p.row < LBSyuku->ListCount() && TomekariApp::Val(LBSyuku->Cell(p.row, 0)) > 1)
            p.g.setPen(AppearanceModule::TxtColorKyoutyou);
        return false;
    };

    PushButton1 = new QPushButton(QStringLiteral("OK"), this);
    PushButton1->setObjectName(QStringLiteral("PushButton1"));
    PushButton1->setGeometry(320, 394, 80, 20);
    PushButton1->setDefault(true);
    Common::setFontSize(PushButton1, 11);
    connect(PushButton1, &QPushButton::clicked, this, [this] { PushButton1_Action(); });

    LblNenbun = new QLabel(QStringLiteral("2020年の休日一覧"), this);
    LblNenbun->setObjectName(QStringLiteral("LblNenbun"));
    LblNenbun->setGeometry(23, 18, 373, 36);
    LblNenbun->setWordWrap(true);
    Common::setFontName(LblNenbun, QStringLiteral("Hiragino Sans W3"));
    Common::setFontSize(LblNenbun, 12);
    Common::setTextColor(LblNenbun, AppearanceModule::TxtColorKuroSiro);
    QWidget::setTabOrder(LBSyuku, PushButton1);
}

SyukuKakuWin::~SyukuKakuWin()
{
    detach(this);
}

void SyukuKakuWin::showSheet(QWidget *parent)
{
    if (parent && parentWidget() != parent)
        setParent(parent, windowFlags() | Qt::Sheet);
    setWindowModality(Qt::WindowModal);
    open();
}

void SyukuKakuWin::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    LBSyuku->setGeometry(20, 59, width() - 40, height() - 59 - 59);
    PushButton1->move(width() - 100, height() - 40);
}

void SyukuKakuWin::PushButton1_Action()
{
    done(QDialog::Accepted);
}

bool SyukuKakuWin::MakeSyukuList(qint64 year)
{
    // Rules that cannot be read are said once, in the list's words.
    DateModule::HeldHolidayFailure holidays;
    LBSyuku->DeleteAllRows();
    LBSyuku->setColumnCount(5);
    LBSyuku->setColumnWidths(QStringLiteral("0,10%,10%,10%,"));
    LBSyuku->setHeading(1, QStringLiteral("月"));
    LBSyuku->setHeading(2, QStringLiteral("日"));
    LBSyuku->setHeading(3, QStringLiteral("曜"));
    LBSyuku->setHeading(4, QStringLiteral("名称"));
    for (int c = 1; c <= 4; ++c)
        LBSyuku->setColumnAlignment(c, Kit::ListBox::Align::Center);

    qint64 exclusions = 0;
    DateValue d(year, 1, 1);
    for (int k = 0; k < 366 && d.Year() == year; ++k, d.addDays(1)) {
        const std::optional<qint64> checked = DateModule::CheckedSyukujitu(d, true);
        // Rules that could not be read (said once) give no list rather than
        // a list of part of the year.
        if (!checked) {
            LBSyuku->DeleteAllRows();
            // No count of a list that could not be read.
            LblNenbun->setText(QStringLiteral("%1年の休日一覧").arg(year));
            Common::setFontSize(LblNenbun, 13);
            HanyoMessageModule::MsgHanyoBox(QStringLiteral("休日一覧を表示できませんでした。") + QChar(13) +
                                                holidays.reason(),
                                            QString(), QString(), 440, 204);
            return false;
        }
        const qint64 code = *checked;
        if (code == 0)
            continue;
        const QString names = DateModule::Syukujitumei;
        QString name = names;
        if (code == 1) {
            name = QStringLiteral("（除外指定）") + names;
            ++exclusions;
        } else if (code == 2) {
            name = names + QStringLiteral("（祝日）");
        }
        LBSyuku->AddRow({QString::number(code), QString::number(d.Month()), QString::number(d.Day()),
                         DateModule::getYoubiSt(d.DayOfWeek(), 0), name});
        LBSyuku->setCellAlignment(LBSyuku->LastIndex(), 4, Kit::ListBox::Align::Left);
    }
    LblNenbun->setText(QStringLiteral("%1年の休日一覧（%2）").arg(year).arg(LBSyuku->ListCount() - exclusions));
    Common::setFontSize(LblNenbun, 13);
    return true;
}

bool SyukuKakuWin::MakeSyunbunSyuubunList(qint64 firstYear, qint64 lastYear, qint64 mode)
{
    // Rules that cannot be read are said once, in the list's words, and
    // list no day: a day whose rules failed is no day that is not one.
    DateModule::HeldHolidayFailure holidays;
    LBSyuku->DeleteAllRows();
    LBSyuku->setColumnCount(5);
    LBSyuku->setColumnWidths(QStringLiteral("20%,10%,10%,10%,"));
    LBSyuku->setHeadings({QStringLiteral("年"), QStringLiteral("月"), QStringLiteral("日"), QStringLiteral("曜"),
                          QStringLiteral("名称")});
    for (int c = 0; c <= 4; ++c)
        LBSyuku->setColumnAlignment(c, Kit::ListBox::Align::Center);

    const auto probe = [this](qint64 year, bool spring) {
        const int month = spring ? 3 : 9;
        const QList<int> days = spring ? QList<int>{19, 20, 21, 22} : QList<int>{22, 23, 24};
        for (int day : days) {
            const DateValue d(year, month, day);
            // The days that other days make (a substitute, a citizens'
            // holiday) are no equinox days: the rules and the equinoxes alone.
            if (DateModule::intSyukujitu(d, false) != 2)
                continue;
            LBSyuku->AddRow({QString::number(year), QString::number(month), QString::number(day),
                             DateModule::getYoubiSt(d.DayOfWeek(), 0), DateModule::Syukujitumei});
            LBSyuku->setCellAlignment(LBSyuku->LastIndex(), 4, Kit::ListBox::Align::Left);
        }
    };
    if (mode == 1) {
        for (qint64 y = firstYear; y <= lastYear; ++y) {
            probe(y, true);
            probe(y, false);
        }
    } else if (mode == 2) {
        for (qint64 y = firstYear; y <= lastYear; ++y)
            probe(y, true);
        for (qint64 y = firstYear; y <= lastYear; ++y)
            probe(y, false);
    }
    LblNenbun->setText(QStringLiteral("%1〜%2年における春分の日・秋分の日\n"
                                      "実際の祝日と異なる年がありましたら、適宜個別指定してください。")
                           .arg(firstYear)
                           .arg(lastYear));
    Common::setFontSize(LblNenbun, 10);
    if (holidays.failed()) {
        LBSyuku->DeleteAllRows();
        HanyoMessageModule::MsgHanyoBox(QStringLiteral("春分の日・秋分の日の一覧を表示できませんでした。") + QChar(13) +
                                            holidays.reason(),
                                        QString(), QString(), 440, 204);
        return false;
    }
    return true;
}
