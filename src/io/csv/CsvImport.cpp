// The household-data and card-statement reads of the CSV import. Look-ups
// are kept for the length of one read, so that a file of thousands of lines
// asks the book once per name.
#include "io/csv/CsvImport.h"

#include <QFileInfo>
#include <QHash>

#include "core/DateModule.h"
#include "core/KanjoKamokuModule.h"
#include "core/TypedKingaku.h"
#include "io/csv/CsvText.h"
#include "storage/App.h"

namespace CsvImport {

namespace {

// Name and ID look-ups of one read. A look-up that fails is neither a
// missing account nor an empty name: the first failure is kept, and the read
// that met it gives no rows.
class Lookups {
public:
    // The kept text doubles as the flag, so a failure shows here only if keep() stored a text that
    // is not empty.
    bool failed() const { return !failure_.isEmpty(); }
    const QString &failure() const { return failure_; }
    // Gives -1 both for a name the book does not have and for a look-up that failed; only failed()
    // tells the two apart. A missing name is cached as -1 too, while a failure is not cached.
    qint64 id(qint64 kanjo, const QString &name, bool includeHidden)
    {
        // The letter ends the class number and keeps the two kinds of search apart: class 4 with
        // hidden items gives "4h" plus the name, without them "4s" plus the name.
        const QString key = QString::number(kanjo) + (includeHidden ? u'h' : u's') + name;
        const auto it = ids_.constFind(key);
        if (it != ids_.cend())
            return *it;
        const KanjoKamokuModule::Lookup l = KanjoKamokuModule::LookupKamokuID(kanjo, name, includeHidden);
        if (l.failed()) {
            keep(l);
            return -1;
        }
        const qint64 v = l.found() ? l.number : -1;
        ids_.insert(key, v);
        return v;
    }
    QString name(qint64 kanjo, qint64 id)
    {
        const QString key = QString::number(kanjo) + u':' + QString::number(id);
        const auto it = names_.constFind(key);
        if (it != names_.cend())
            return *it;
        const KanjoKamokuModule::Lookup l = KanjoKamokuModule::LookupKamokuMei(kanjo, id);
        if (l.failed()) {
            keep(l);
            return QString();
        }
        names_.insert(key, l.name);
        return l.name;
    }
    // The side is part of the key because the same description may lead to another item on the
    // other side. ReadCard asks with side 2 for income items and side 1 for expense items.
    qint64 guess(qint64 kanjo, const QString &naiyo, qint64 side)
    {
        const QString key = QString::number(kanjo) + u':' + QString::number(side) + u':' + naiyo;
        const auto it = guesses_.constFind(key);
        if (it != guesses_.cend())
            return *it;
        const KanjoKamokuModule::Lookup l = KanjoKamokuModule::LookupKamokuFromNaiyo(kanjo, naiyo, 8, false, side);
        if (l.failed()) {
            keep(l);
            return -1;
        }
        const qint64 v = l.found() ? l.number : -1;
        guesses_.insert(key, v);
        return v;
    }

private:
    void keep(const KanjoKamokuModule::Lookup &l)
    {
        // Later failures leave the first reason in place, and that is the one the read reports.
        if (failure_.isEmpty())
            failure_ = l.failureText();
    }
    QHash<QString, qint64> ids_;
    QString failure_;
    QHash<QString, QString> names_;
    QHash<QString, qint64> guesses_;
};

// One mark anywhere is enough, a plain or full-width space included, so eight digits with a space
// after them go to the separated-date reader and not to the digit check.
bool hasDateSeparator(const QString &t)
{
    static const char16_t marks[] = {u'.', u'/', u'-', u'・', u'／', u'ー', u' ', 0x3000, u'．', u'年'};
    for (char16_t m : marks)
        if (t.contains(QChar(m)))
            return true;
    return false;
}

Row defective(const QString &reason, const QString &raw)
{
    Row r;
    r.kind = RowKind::Defective;
    r.reason = reason;
    r.raw = raw;
    return r;
}

} // namespace

QString BatchStamp(const QString &label, const DateValue &moment, const QString &filePath)
{
    // The file name goes in without its directory: label "CSV読込", 5 March 2024 14:07:09 and a file
    // a.csv give "CSV読込20240305140709a.csv".
    return label + DateModule::Get8KetaFromDate(moment) + DateModule::Get6KetaFromTime(moment) +
           QFileInfo(filePath).fileName();
}

// hiduke8 is written only when the result is true; on false the caller's string is unchanged.
bool ReadDate(const QString &field, QString &hiduke8)
{
    if (!hasDateSeparator(field)) {
        // Eight digits, which must make a real date like the other forms.
        if (field.size() != 8)
            return false;
        // Only ASCII digits pass; full-width digits without a separator are refused here.
        for (const QChar c : field)
            if (c < u'0' || c > u'9')
                return false;
        if (!DateModule::CheckDate(field))
            return false;
        hiduke8 = field;
        return true;
    }
    const DateValue d = DateModule::GetDateFromSepAri(field);
    // The separated reader's unfixedDate counts as no date, so it is ruled out before the range
    // and calendar check.
    if (d.TotalSeconds() == DateModule::unfixedDate.TotalSeconds() || !DateModule::CheckDate(d))
        return false;
    hiduke8 = DateModule::Get8KetaFromDate(d);
    return true;
}

qint64 ReadAmount(const QString &field, bool gaika, bool *ok)
{
    // "12.5" becomes 1250 on this path, while the path below yields whole units; both sides of a
    // row must therefore be read with the same gaika.
    if (gaika)
        return CsvText::ConvTxtToGaika(field, ok);
    // Read as the amount field reads it: a fraction the whole unit cannot
    // hold is no amount of this book, never its whole part.
    const std::optional<qint64> v = TypedKingaku::ReadKingaku(field, QString(), false).amount;
    const bool taken = v && TomekariApp::KingakuHaniNai(*v);
    if (ok)
        *ok = taken;
    return taken ? *v : 0;
}

namespace {
// Starts from a fresh Result, so rows and counts gathered before the failure are dropped and only
// the reason goes back.
Result failedRead(const QString &failure)
{
    Result r;
    r.failure = failure;
    return r;
}
} // namespace

// Each line is tested for its date, then its classes and items, then its amounts, and is counted
// under the first defect it meets. The hubi counts therefore add up to the number of defective
// rows.
Result ReadHyojun(const QString &text, const QString &stamp, bool gaika)
{
    Result res;
    Lookups look;
    const QStringList lines = CsvText::SplitLines(text);
    res.rows.reserve(lines.size());
    for (const QString &raw : lines) {
        // A failed look-up read as "no such account" would flag the row, or
        // send it to another account or the default item: the read stops.
        if (look.failed())
            break;
        const QStringList f = CsvText::SplitLine(raw);
        const auto field = [&](int i) { return CsvText::Field(f, i); };
        QString hiduke8;
        if (!ReadDate(field(0), hiduke8)) {
            ++res.hubiDate;
            res.rows.append(defective(QStringLiteral("取得不可"), raw));
            continue;
        }
        Row r;
        r.kind = RowKind::Household;
        r.raw = raw;
        r.hiduke8 = hiduke8;
        r.kariKanjo = KanjoKamokuModule::GetKanjoID(field(1));
        // Only classes 1 to 4 are looked up; anything else gets -1 without asking the book. Hidden
        // items are accepted here, unlike in ReadCard.
        r.kariID = r.kariKanjo >= 1 && r.kariKanjo <= 4 ? look.id(r.kariKanjo, field(2), true) : -1;
        bool kariOk = true;
        bool kasiOk = true;
        r.kariGaku = ReadAmount(field(3), gaika, &kariOk);
        r.kasiKanjo = KanjoKamokuModule::GetKanjoID(field(4));
        r.kasiID = r.kasiKanjo >= 1 && r.kasiKanjo <= 4 ? look.id(r.kasiKanjo, field(5), true) : -1;
        r.kasiGaku = ReadAmount(field(6), gaika, &kasiOk);
        r.naiyo = field(7);
        if (!KanjoKamokuModule::BoolCheckKasiKariKanjo(r.kariKanjo, r.kasiKanjo) || r.kariID <= 0 || r.kasiID <= 0) {
            // The class test is repeated to name the defect: a bad pair of classes wins over a
            // missing item, so a line with both is counted only under hubiKanjo.
            const bool kanjo = !KanjoKamokuModule::BoolCheckKasiKariKanjo(r.kariKanjo, r.kasiKanjo);
            Row d = defective(kanjo ? QStringLiteral("勘定不備") : QStringLiteral("科目不備"), raw);
            d.kariLabel = field(1) + u'-' + field(2);
            d.kasiLabel = field(4) + u'-' + field(5);
            ++(kanjo ? res.hubiKanjo : res.hubiKamoku);
            res.rows.append(d);
            continue;
        }
        // The flags are needed beside the comparison: 1234.56 on both sides in the whole unit
        // reads as 0 and 0, which are equal, yet neither is an amount.
        if (!kariOk || !kasiOk || r.kariGaku != r.kasiGaku) {
            Row d = defective(QStringLiteral("金額不備"), raw);
            d.kariGaku = r.kariGaku;
            d.kasiGaku = r.kasiGaku;
            d.showAmounts = true;
            // Only the side that could not be read gets its text; two readable amounts that differ
            // are shown as numbers.
            if (!kariOk)
                d.kariGakuText = field(3);
            if (!kasiOk)
                d.kasiGakuText = field(6);
            ++res.hubiKingaku;
            res.rows.append(d);
            continue;
        }
        r.stamp = stamp;
        // The names come from the book by ID, not from the file's fields. A failure here still
        // appends the row, but the check after the loop discards the result.
        r.kariMei = look.name(r.kariKanjo, r.kariID);
        r.kasiMei = look.name(r.kasiKanjo, r.kasiID);
        ++res.valid;
        res.rows.append(r);
    }
    // Needed again after the loop, because a failure on the last line never reaches the check at
    // the top.
    if (look.failed())
        return failedRead(look.failure());
    res.HubiJoukyou = QStringLiteral("不　備：%1件（日付：%2　勘定：%3　科目：%4　金額：%5）")
                          .arg(res.hubiTotal())
                          .arg(res.hubiDate)
                          .arg(res.hubiKanjo)
                          .arg(res.hubiKamoku)
                          .arg(res.hubiKingaku);
    return res;
}

// The card is one side of every readable row; the sign of the amount and the item name decide the
// other side and which of the two is debit.
Result ReadCard(const QString &text, qint64 cardID, qint64 defaultHiyoID, const QString &stamp, bool gaika, bool guess)
{
    Result res;
    Lookups look;
    // The card's name is read once, before any line, as every readable row uses it.
    const QString cardName = look.name(2, cardID);
    if (look.failed())
        return failedRead(look.failure());
    const QStringList lines = CsvText::SplitLines(text);
    res.rows.reserve(lines.size());
    for (const QString &raw : lines) {
        // A failed look-up read as "no such account" would flag the row, or
        // send it to another account or the default item: the read stops.
        if (look.failed())
            break;
        const QStringList f = CsvText::SplitLine(raw);
        // A line left out keeps the file's texts, to be named by them.
        const auto defect = [&f, &raw](const QString &reason) {
            Row d = defective(reason, raw);
            d.dateText = CsvText::Field(f, 0);
            d.naiyo = CsvText::Field(f, 1);
            d.kariGakuText = CsvText::Field(f, 2);
            d.itemText = CsvText::Field(f, 3);
            return d;
        };
        QString hiduke8;
        if (!ReadDate(CsvText::Field(f, 0), hiduke8)) {
            ++res.hubiDate;
            res.rows.append(defect(QStringLiteral("取得不可")));
            continue;
        }
        const QString naiyo = CsvText::Field(f, 1);
        const QString name = CsvText::Field(f, 3);
        // A text with no number counts 0, as the statement's own layout
        // leaves no way to tell a bad amount from a free one; an amount
        // beyond the book's range, or finer than the book keeps, is a
        // defective row.
        bool amountOk = true;
        qint64 amount = ReadAmount(CsvText::Field(f, 2), gaika, &amountOk);
        if (!amountOk) {
            ++res.hubiKingaku;
            res.rows.append(defect(QStringLiteral("金額不備")));
            continue;
        }

        Row r;
        r.raw = raw;
        r.hiduke8 = hiduke8;
        r.naiyo = naiyo;
        r.stamp = stamp;
        qint64 kariKanjo = 0, kariID = -1, kasiKanjo = 0, kasiID = -1;
        bool refund = false;
        // A negative amount becomes a refund only if an income item is found by name or by guess.
        // Then -500 on income item 12 turns into debit card, credit item 12, amount 500. Otherwise
        // the amount stays -500 and the line goes on as a purchase or transfer.
        if (amount < 0) {
            qint64 income = look.id(3, name, false);
            QString mark;
            if (income <= 0 && guess) {
                income = look.guess(3, naiyo, 2);
                if (income > 0)
                    mark = QStringLiteral("2");
            }
            if (income > 0) {
                refund = true;
                kariKanjo = 2;
                kasiKanjo = 3;
                kasiID = income;
                amount = -amount;
                r.mark = mark;
            }
        }
        if (!refund) {
            kasiKanjo = 2;
            // The order settles a name that exists in several classes: expense first, then asset,
            // then liability. Hidden items are not matched.
            qint64 id = look.id(4, name, false);
            if (id >= 0) {
                kariKanjo = 4;
            } else if ((id = look.id(1, name, false)) >= 0) {
                kariKanjo = 1;
            } else if ((id = look.id(2, name, false)) >= 0) {
                kariKanjo = 2;
            } else {
                // With no match the line is taken as an expense; id stays -1 unless the guess
                // finds an item, which leaves the default item to step in below.
                kariKanjo = 4;
                if (guess) {
                    const qint64 g = look.guess(4, naiyo, 1);
                    if (g > 0) {
                        id = g;
                        r.mark = QStringLiteral("2");
                    }
                }
            }
            kariID = id;
        }
        // The card takes the side still open: debit for a refund, credit for the rest.
        if (refund)
            kariID = cardID;
        else
            kasiID = cardID;
        // Reached by an expense that neither the name nor the guess settled. A refund has class 2
        // on the debit side, so it never gets the default item.
        if (kariID <= 0 && kariKanjo == 4) {
            kariID = defaultHiyoID;
            r.mark = QStringLiteral("1");
        }
        // Also catches a default item or card ID that is not positive, so such a line is reported
        // instead of getting an unusable ID.
        if (kariID <= 0 || kasiID <= 0) {
            ++res.hubiKamoku;
            res.rows.append(defect(QStringLiteral("科目不備")));
            continue;
        }
        // Class 4 on the debit side makes a purchase; the remaining classes, 1 and 2, make a
        // transfer.
        r.kind = refund ? RowKind::Refund : kariKanjo == 4 ? RowKind::Purchase : RowKind::Transfer;
        r.kariKanjo = kariKanjo;
        r.kariID = kariID;
        r.kasiKanjo = kasiKanjo;
        r.kasiID = kasiID;
        // Both sides get the same figure, so the amounts of a card row cannot disagree as those of
        // a household row can.
        r.kariGaku = amount;
        r.kasiGaku = amount;
        r.kariMei = refund ? cardName : look.name(kariKanjo, kariID);
        r.kasiMei = refund ? look.name(3, kasiID) : cardName;
        ++res.valid;
        res.rows.append(r);
    }
    // Catches a failure met on the last line, whose row was built from -1 or an empty name and
    // must not be returned.
    if (look.failed())
        return failedRead(look.failure());
    res.HubiJoukyou = QStringLiteral("不　備：%1件").arg(res.hubiTotal());
    return res;
}

} // namespace CsvImport
