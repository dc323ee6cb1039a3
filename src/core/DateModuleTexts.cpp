// Date texts shown to the user and dates typed by the user.
#include "core/DateModule.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "storage/App.h"
#include "storage/operationDB.h"

namespace DateModule {

namespace {

// The year, month and day of a text written with 年, 月 and 日: the four
// characters before the first 年, the characters between it and the first 月,
// and those between that and the first 日. A part whose markers are missing or
// out of order reads 0.
struct Ymd {
    qint64 y = 0, m = 0, d = 0;
};

Ymd readKanjiDate(const QString &text)
{
    const qsizetype nen = text.indexOf(u'年');
    const qsizetype tuki = text.indexOf(u'月');
    const qsizetype niti = text.indexOf(u'日');
    Ymd r;
    // Fewer than four characters before 年 are taken as they are: 24年 gives mid(0, 2) and the year
    // 24, with no century added. In 買物2024年2月9日 the first 年 is at 6, so the year is read from
    // place 2 and the words before it are left out.
    if (nen >= 0)
        r.y = TomekariApp::ValInt(QStringView(text).mid(qMax<qsizetype>(0, nen - 4), qMin<qsizetype>(4, nen)));
    if (nen >= 0 && tuki > nen)
        r.m = TomekariApp::ValInt(QStringView(text).mid(nen + 1, tuki - nen - 1));
    // The day needs 月 but not 年, while the month needs both: 2月9日 alone gives y 0, m 0 and d 9.
    if (tuki >= 0 && niti > tuki)
        r.d = TomekariApp::ValInt(QStringView(text).mid(tuki + 1, niti - tuki - 1));
    return r;
}

} // namespace

// Days count from 1 for Sunday to 7 for Saturday, hence the - 1 into the tables. Another day, or a
// language other than 0 and 1, gives an empty text.
QString getYoubiSt(qint64 dayOfWeek, qint64 language)
{
    static const char16_t *const japanese[] = {u"日", u"月", u"火", u"水", u"木", u"金", u"土"};
    static const char16_t *const english[] = {u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"};
    if (dayOfWeek < 1 || dayOfWeek > 7)
        return QString();
    if (language == 0)
        return QString::fromUtf16(japanese[dayOfWeek - 1]);
    if (language == 1)
        return QString::fromUtf16(english[dayOfWeek - 1]);
    return QString();
}

QString TomekariLongDate(const DateValue &d)
{
    return QString::number(d.Year()) + u'年' + QString::number(d.Month()) + u'月' + QString::number(d.Day()) + u'日' +
           u'（' + getYoubiSt(d.DayOfWeek(), 0) + u'）';
}

// An empty separator stands for "/". 年月日 is no separator but a request to put each unit after its
// number: 9 February 2024 without the year reads 2月9日, and 2.9 with the separator ".".
QString TomekariShortDate(const DateValue &d, const QString &separator, bool withYear)
{
    const QString sep = separator.isEmpty() ? QStringLiteral("/") : separator;
    if (sep == QStringLiteral("年月日")) {
        const QString md = QString::number(d.Month()) + u'月' + QString::number(d.Day()) + u'日';
        return withYear ? QString::number(d.Year()) + u'年' + md : md;
    }
    const QString md = QString::number(d.Month()) + sep + QString::number(d.Day());
    return withYear ? QString::number(d.Year()) + sep + md : md;
}

// The separator is used as given: an empty one puts nothing between the parts, unlike in
// TomekariShortDate.
QString tomekariJihunbyo(const DateValue &d, const QString &separator)
{
    return TomekariApp::zeroSet(quint64(d.Hour())) + separator + TomekariApp::zeroSet(quint64(d.Minute())) + separator +
           TomekariApp::zeroSet(quint64(d.Second()));
}

// Tries ".", then "/", then 年, and the first one found decides how the text is read. The fields go
// into the date without CheckDate, unlike in GetDateFromSepAri; a text with none of the three
// gives unfixedDate.
DateValue GetDate(const QString &text)
{
    DateValue d = Today();
    d.setDay(1);
    const auto fromFields = [&](QChar sep, bool yearWindow) {
        const QStringList f = (text + sep).split(sep);
        const auto field = [&](int i) { return i < f.size() ? TomekariApp::ValInt(f.at(i)) : 0; };
        qint64 y = field(0);
        // Only dates with "." get a century: 0 to 49 become 2000 to 2049, 50 to 99 become 1950 to
        // 1999. With "/" the year stays as typed.
        if (yearWindow) {
            if (y >= 0 && y <= 49)
                y += 2000;
            else if (y < 0 || y <= 99)
                y += 1900;
        }
        d.set(y, field(1), field(2), 0, 0, 0);
        return d;
    };
    if (text.contains(u'.'))
        return fromFields(u'.', true);
    if (text.contains(u'/'))
        return fromFields(u'/', false);
    if (text.contains(u'年')) {
        QString t = text;
        // The year is the four characters before 年, so a space left in "2024 年" would make it read
        // "024 ".
        t.remove(u' ');
        const Ymd r = readKanjiDate(t);
        // All three fields at once: setting the month before the year would
        // read 2024年2月29日 as 1 March whenever the current year is no leap
        // year.
        d.set(r.y, r.m, r.d, 0, 0, 0);
        return d;
    }
    return unfixedDate;
}

DateValue GetDateFromSepAri(const QString &text)
{
    QString t = text;
    if (t.contains(u'年')) {
        t.replace(u'年', u'.');
        t.replace(u'月', u'.');
        t.replace(u'日', u'.');
        // Both kinds of space stand after "." in the table below and would win over it: "2024年 2月
        // 9日" would be split at its spaces into parts that still hold a ".".
        t.remove(u' ');
        t.remove(QChar(0x3000));
    }
    static const char16_t separators[] = {u'.', u'/', u'-', u'・', u'／', u'ー', u' ', 0x3000, u'．'};
    QChar sep;
    // The search does not stop at the first hit, so of several kinds in one text the one latest in
    // the table splits it: 2024/2-9 is split at "-".
    for (char16_t s : separators)
        if (t.contains(QChar(s)))
            sep = QChar(s);
    if (sep.isNull())
        return GetDateFrom8keta(t);
    const QStringList f = t.split(sep);
    const auto field = [&](int i) { return i < f.size() ? TomekariApp::ToHankaku(f.at(i)) : 0; };
    qint64 y = field(0);
    const qint64 m = field(1);
    const qint64 d = field(2);
    // Every year below 100 goes to the 2000s here, so 99 is 2099, where GetDate makes 99.2.9 a
    // date of 1999.
    if (y < 100)
        y += 2000;
    if (!CheckDate(y, m, d))
        return unfixedDate;
    return DateValue(y, m, d);
}

// Finds a date inside a longer text through the first 年, 月 and 日. A marker missing or out of order
// leaves a 0 for CheckDate to judge. The time of day is the one a newly made DateValue holds.
DateValue GetDateFromTextTochu(const QString &text)
{
    DateValue now;
    const Ymd r = readKanjiDate(text);
    if (!CheckDate(r.y, r.m, r.d))
        return unfixedDate;
    now.set(r.y, r.m, r.d, now.Hour(), now.Minute(), now.Second());
    return now;
}

// The comparison is strict and sorted nearest first, so other entries of the same day are passed
// over: from 20240209, with entries on 20240207 and 20240209, the previous page is 20240207.
// Callers must tell NoRow from a failure, which leaves the state of a new Lookup and carries a tag
// and a reason.
KanjoKamokuModule::Lookup LookupPrevNextPage8keta(const QString &code, bool previous)
{
    using KanjoKamokuModule::Lookup;
    Lookup l;
    l.tag = previous ? QStringLiteral("/前の記帳ページ取得") : QStringLiteral("/次の記帳ページ取得");
    QSqlDatabase &db = operationDB::VededDB;
    if (!operationDB::ConnectOpenBook(db)) {
        l.reason = operationDB::ErrorText(db.lastError());
        if (l.reason.isEmpty())
            l.reason = QStringLiteral("db接続できていない");
        return l;
    }
    QSqlQuery q(db);
    const bool prepared =
        q.prepare(previous
                      ? QStringLiteral("SELECT Hiduke FROM VededData WHERE Hiduke < ? ORDER BY Hiduke DESC LIMIT 1")
                      : QStringLiteral("SELECT Hiduke FROM VededData WHERE Hiduke > ? ORDER BY Hiduke ASC LIMIT 1"));
    q.bindValue(0, TomekariApp::ValInt(code));
    if (prepared && q.exec() && q.next()) {
        l.state = Lookup::State::Found;
        l.name = q.value(0).toString();
        l.number = q.value(0).toLongLong();
        return l;
    }
    // No page only when the read got to its end.
    if (!prepared || q.lastError().isValid()) {
        l.reason = operationDB::ErrorText(q.lastError());
        return l;
    }
    l.state = Lookup::State::NoRow;
    l.tag.clear();
    return l;
}

} // namespace DateModule
