// Turns the search request into a condition over VededData, its bound values
// and the summary lines shown above the hits.
#include "core/FindMakeWhere.h"

#include <QLocale>

#include "core/DateModule.h"
#include "core/KanjoKamokuModule.h"
#include "platform/Clock.h"
#include "storage/App.h"
#include "storage/FindModuleGlobals.h"
#include "storage/operationDB.h"

namespace FindModule {

namespace {

const QChar CR(13);

// Joins a condition to the others with AND. A fragment that holds an OR must bring its own
// brackets, since AND binds tighter. The values must come in the order of the fragment's question
// marks, because StrWhere and WhereParams are matched by position alone.
void add(const QString &fragment, const QVariantList &values = {})
{
    if (!StrWhere.isEmpty())
        StrWhere += QStringLiteral(" AND ");
    StrWhere += fragment;
    WhereParams += values;
}

void line(const QString &text)
{
    StrJoken += text + CR;
}

// A contains-pattern: % and _ of the text keep their wildcard meaning.
QVariant like(const QString &text)
{
    return operationDB::TextParam(QStringLiteral("%") + text + QStringLiteral("%"));
}

// The stamp itself, matched literally: file names in import stamps may hold
// "%" or "_".
QVariant likeLiteral(const QString &text)
{
    QString t = text;
    // The backslash is doubled first; done last, it would also double the ones put before % and _.
    // A stamp 50%_a becomes 50\%\_a, which matches literally only where the condition names the
    // backslash with ESCAPE, as the one for Memo2 does.
    t.replace(u'\\', QStringLiteral("\\\\")).replace(u'%', QStringLiteral("\\%")).replace(u'_', QStringLiteral("\\_"));
    return operationDB::TextParam(QStringLiteral("%") + t + QStringLiteral("%"));
}

// Why a contains-pattern as bound cannot be run ("" when it can).
QString patternProblem(const QVariant &pattern)
{
    const QString p = pattern.toString();
    if (p.contains(QChar(0)))
        return QStringLiteral("検索語にNUL文字（U+0000）が含まれているため検索できません。");
    // The limit is on UTF-8 bytes of the whole pattern, so the outer % signs and the backslashes
    // added by likeLiteral count too.
    if (p.toUtf8().size() > LikePatternLimit) {
        // The word's share of the pattern: one byte a letter or digit, three
        // a kana or common kanji.
        const QLocale c(QLocale::English);
        // Two bytes go to the outer % signs. With a limit of 302 the message would name 300
        // letters or 100 kana.
        const int bytes = LikePatternLimit - 2;
        return QStringLiteral(
                   "検索語が長すぎるため検索できません。検索語は半角英数字で%1文字、漢字やかなで%2文字までです。")
            .arg(c.toString(bytes), c.toString(bytes / 3));
    }
    return QString();
}

// The first look-up of the summary that failed in this MakeWhere (its
// reason); empty while every name could be read.
QString summaryFailure;

// A name of the summary. A row that is not there names nothing, as before; a
// read that fails is kept as the summary's failure, and the summary is not
// shown.
QString nameOf(qint64 kanjo, qint64 id)
{
    // After one failure the remaining names are not looked up, so the first reason is the one
    // reported.
    if (!summaryFailure.isEmpty())
        return QString();
    const KanjoKamokuModule::Lookup l = KanjoKamokuModule::LookupKamokuMei(kanjo, id);
    if (l.failed()) {
        summaryFailure = l.failureText();
        return QString();
    }
    return l.name;
}

QVariant num(qint64 v)
{
    return QVariant::fromValue<qint64>(v);
}

// A date code bound as the integer Hiduke holds.
QVariant dateNum(const QString &code)
{
    return num(code.toLongLong());
}

QString dateText(const QString &code, const QString &separator)
{
    return DateModule::TomekariShortDate(DateModule::GetDateFrom8keta(code), separator, true);
}

// A condition's amount is said in a sentence: a zero reads 0.
QString amountText(qint64 v)
{
    return App.AddCommasInTextWithTanni(v);
}

// Either end may be open: with only a start the line ends in から, with only an end it holds just
// the まで part.
QString periodLine()
{
    QString s = QStringLiteral("期間：");
    if (BoolFindKikanKaisi)
        s += dateText(strFindKikanKaisi, QStringLiteral("年月日")) + QStringLiteral("から");
    if (BoolFindKikanSyuryo)
        s += dateText(strFindKikanSyuryo, QStringLiteral("年月日")) + QStringLiteral("まで");
    return s;
}

// Takes IDs of class 4 parted by commas and skips empty parts: "3,,7" looks up 3 and 7.
QString koredakeNames(const QString &list)
{
    QStringList names;
    for (const QString &f : list.split(QLatin1Char(','), Qt::SkipEmptyParts))
        names << nameOf(4, f.toLongLong());
    return names.join(QStringLiteral("、"));
}

// (class = ? AND id = ?) on either side.
QString eitherSide()
{
    // Has four placeholders, so callers bind the class and the ID twice, once for each side.
    return QStringLiteral(" ((KarikataKanjo = ? AND KarikataKamokuID = ?) OR (KasikataKanjo = ? AND "
                          "KasikataKamokuID = ?)) ");
}

// Adds the conditions on classes and accounts; 1 is an asset, 2 a liability, 3 income and 4
// expense. The two "all" requests come first and return, so nothing else set for accounts or items
// counts beside them. The three "only" filters add no summary line and combine with what follows:
// either the request that ignores sides, or the one that names debit and credit separately.
void accountsAndItems()
{
    if (BoolOnlyAndAllSyusi) {
        add(QStringLiteral(" (KarikataKanjo = 4 OR KasikataKanjo = 3 OR KarikataKanjo = 3 OR KasikataKanjo = 4) "));
        line(QStringLiteral("費目：全ての収入及び支出"));
        return;
    }
    if (BoolOnlyAndAllSisanIdou) {
        add(QStringLiteral(" KarikataKanjo < 3 AND KasikataKanjo < 3 "));
        line(QStringLiteral("口座：全ての口座入出金"));
        return;
    }
    // Each filter asks that at least one side lies outside the classes it lists. For income that
    // rules out 1, 2 and 4, so an entry between an asset and class 3 passes and one between two
    // accounts does not. Only the first filter set is used.
    if (BoolOnlySyusi)
        add(QStringLiteral(" ((KarikataKanjo <> 1 AND KarikataKanjo <> 2) OR (KasikataKanjo <> 1 AND KasikataKanjo <> "
                           "2)) "));
    else if (BoolOnlySyunyu)
        add(QStringLiteral(" ((KarikataKanjo <> 1 AND KarikataKanjo <> 2 AND KarikataKanjo <> 4) OR (KasikataKanjo "
                           "<> 1 AND KasikataKanjo <> 2 AND KasikataKanjo <> 4)) "));
    else if (BoolOnlySisyutu)
        add(QStringLiteral(" ((KarikataKanjo <> 1 AND KarikataKanjo <> 2 AND KarikataKanjo <> 3) OR (KasikataKanjo "
                           "<> 1 AND KasikataKanjo <> 2 AND KasikataKanjo <> 3)) "));

    // Here the side does not matter. The item and the account are separate conditions joined by
    // AND: class 4 with ID 12 and class 1 with ID 3 finds the entries that have item 12 on one
    // side and account 3 on the other.
    if (BoolFindKasiKariRyouhou) {
        const qint64 pk = intFindKasiKariPLKanjo;
        if (pk > 0) {
            const qint64 id = intFindKasiKariPLKamoku;
            if (id > 0) {
                add(eitherSide(), {num(pk), num(id), num(pk), num(id)});
                line(QStringLiteral("費目：") +
                     nameOf(pk == 3 ? 3 : 4, id));
            } else {
                add(QStringLiteral(" (KarikataKanjo = ? OR KasikataKanjo = ?) "), {num(pk), num(pk)});
                line(pk == 3 ? QStringLiteral("費目：全収入") : QStringLiteral("費目：全支出"));
            }
        }
        const qint64 bk = intFindKasiKariBSKanjo;
        const qint64 bid = intFindKasiKariBSKamoku;
        if (bk >= 1 && bid >= 1) {
            add(eitherSide(), {num(bk), num(bid), num(bk), num(bid)});
            line(QStringLiteral("口座：") +
                 nameOf(bk == 1 ? 1 : 2, bid));
        } else if (bk == 0) {
            line(QStringLiteral("口座：全口座"));
        }
        return;
    }

    // A negative class or ID means not asked for, so 0 is a value like another. When debit and
    // credit are both given, an entry must meet both.
    if (intFindKariKanjo >= 0) {
        if (intFindKariKamoku >= 0) {
            add(QStringLiteral(" KarikataKanjo = ? AND KarikataKamokuID = ? "),
                {num(intFindKariKanjo), num(intFindKariKamoku)});
            line(QStringLiteral("費目：") + nameOf(4, intFindKariKamoku) +
                 QStringLiteral("（支出）"));
        } else {
            add(QStringLiteral(" KarikataKanjo = ? "), {num(intFindKariKanjo)});
            if (!strFindKariKoredake.isEmpty())
                line(QStringLiteral("費目：") + koredakeNames(strFindKariKoredake));
            else
                line(QStringLiteral("費目：•全支出"));
        }
    }
    if (intFindKasiKanjo >= 0) {
        if (intFindKasiKamoku >= 0) {
            add(QStringLiteral(" KasikataKanjo = ? AND KasikataKamokuID = ? "),
                {num(intFindKasiKanjo), num(intFindKasiKamoku)});
            line(QStringLiteral("費目：") + nameOf(3, intFindKasiKamoku) +
                 QStringLiteral("（収入）"));
        } else {
            add(QStringLiteral(" KasikataKanjo = ? "), {num(intFindKasiKanjo)});
            line(strFindKasiKoredake.isEmpty() ? QStringLiteral("費目：全収入") : QStringLiteral("費目：複数"));
        }
    }
}

} // namespace

// Rebuilds StrWhere, WhereParams and StrJoken from the request flags, so the flags must be set
// before the call. False means only that a name for the summary could not be read: the condition
// and its values are complete even then. withSummary touches nothing but the summary line of a
// single-day search.
bool MakeWhere(bool withSummary, QString *failure)
{
    // The results are shared globals that add and line append to; without the clearing, a second
    // search would be narrowed by the conditions of the first.
    summaryFailure.clear();
    StrWhere.clear();
    StrJoken.clear();
    WhereParams.clear();

    if (BoolFindMemo1) {
        add(QStringLiteral(" Memo1 LIKE ? "), {like(strFindMemo1)});
        line(QStringLiteral("備考：") + strFindMemo1);
    }
    if (BoolFindMemo2) {
        add(QStringLiteral(" Memo2 LIKE ? ESCAPE '\\' "), {likeLiteral(strFindMemo2)});
        if (!strFindJokenMemo2.isEmpty()) {
            line(strFindJokenMemo2);
        } else {
            // A stamp without its own summary text is described by the present date and time in
            // Japanese short form.
            const QDateTime now = Platform::clock().now();
            const QLocale ja(QLocale::Japanese, QLocale::Japan);
            line(ja.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
                 ja.toString(now.time(), QLocale::ShortFormat) + QStringLiteral(" 検索実行分"));
        }
    }
    if (BoolFindContent) {
        if (BoolNaiyoAllSame) {
            // An entry without a description holds NULL or an empty text
            // (books of older builds and other tools store NULL): the empty
            // description matches both, as the reports count them.
            add(strFindContent.isEmpty() ? QStringLiteral(" IFNULL(Naiyo, '') = ? ") : QStringLiteral(" Naiyo = ? "),
                {operationDB::TextParam(strFindContent)});
            const QString mark = BoolOnlySyunyu    ? QStringLiteral("（収入）")
                                 : BoolOnlySisyutu ? QStringLiteral("（支出）")
                                                   : QString();
            line(strFindContent.isEmpty() ? QStringLiteral("内容：（空白）") + mark
                                          : QStringLiteral("内容（完全）：") + strFindContent + mark);
        } else {
            add(QStringLiteral(" Naiyo LIKE ? "), {like(strFindContent)});
            line(QStringLiteral("内容（部分）：") + strFindContent);
        }
    }

    accountsAndItems();

    // An exact amount takes precedence over the bounds. Both bounds include their own value and
    // share one summary line: 1000 and 5000 find entries of 1000, of 5000 and those between.
    if (BoolFIndGakuAllSame) {
        add(QStringLiteral(" KarikataKingaku = ? "), {num(intFindGaku)});
        line(QStringLiteral("金額：") + amountText(intFindGaku));
    } else if (BoolFindGakuKagen || BoolFindGakuJogen) {
        QString s = QStringLiteral("金額：");
        if (BoolFindGakuKagen) {
            add(QStringLiteral(" KarikataKingaku >= ? "), {num(intFindKagenGaku)});
            s += amountText(intFindKagenGaku) + QStringLiteral(" 以上 ");
        }
        if (BoolFindGakuJogen) {
            add(QStringLiteral(" KarikataKingaku <= ? "), {num(intFindJogenGaku)});
            s += amountText(intFindJogenGaku) + QStringLiteral(" 以下 ");
        }
        line(s);
    }

    // A single day replaces the period in the condition, even when start or end is set as well.
    // Without withSummary such a period is still what the summary names.
    if (BoolFindKikanHiduke) {
        add(QStringLiteral(" Hiduke = ? "), {dateNum(strFindKikanHiduke)});
        // Added without line, so this text has no CR after it, unlike the other summary lines.
        if (withSummary)
            StrJoken += QStringLiteral("日付：") + dateText(strFindKikanHiduke, QStringLiteral("."));
        else if (BoolFindKikanKaisi || BoolFindKikanSyuryo)
            line(periodLine());
    } else {
        if (BoolFindKikanKaisi)
            add(QStringLiteral(" Hiduke >= ? "), {dateNum(strFindKikanKaisi)});
        if (BoolFindKikanSyuryo)
            add(QStringLiteral(" Hiduke <= ? "), {dateNum(strFindKikanSyuryo)});
        if (BoolFindKikanKaisi || BoolFindKikanSyuryo)
            line(periodLine());
    }
    if (failure)
        *failure = summaryFailure;
    return summaryFailure.isEmpty();
}

// Tests the word as the pattern that would be bound, so the added % signs are counted as in the
// search itself.
QString ContainsWordProblem(const QString &word)
{
    return patternProblem(like(word));
}

// Must follow the LIKE conditions of MakeWhere: a new one there needs its pattern here too. An
// exact description is compared with = and has no pattern to check. It reads the request flags
// alone, so it can be called before MakeWhere, and gives the first problem found.
QString RequestWordProblem()
{
    QVariantList patterns;
    if (BoolFindMemo1)
        patterns << like(strFindMemo1);
    if (BoolFindMemo2)
        patterns << likeLiteral(strFindMemo2);
    if (BoolFindContent && !BoolNaiyoAllSame)
        patterns << like(strFindContent);
    for (const QVariant &p : patterns)
        if (const QString problem = patternProblem(p); !problem.isEmpty())
            return problem;
    return QString();
}

QString SearchStatement(const QString &strWhere)
{
    const QString sql =
        QStringLiteral("SELECT * FROM VededData WHERE ") + strWhere + QStringLiteral(" ORDER BY Hiduke;");
    QString out;
    out.reserve(sql.size());
    // Fragments carry spaces at both ends, so joining them leaves double ones, as in "WHERE
    // Hiduke = ?  ORDER BY". Each pair is written as one space. The user's words are not touched,
    // since they are bound as values and do not stand in the text.
    for (int i = 0; i < sql.size(); ++i) {
        out += sql[i];
        if (sql[i] == QLatin1Char(' ') && i + 1 < sql.size() && sql[i + 1] == QLatin1Char(' '))
            ++i;
    }
    return out;
}

Query SearchQuery()
{
    // Without a condition the statement would have nothing between WHERE and ORDER BY, so an empty
    // Query is returned. The values are those of the last MakeWhere and fit only the StrWhere
    // built with them.
    if (StrWhere.isEmpty())
        return {};
    return {SearchStatement(StrWhere), WhereParams};
}

} // namespace FindModule
