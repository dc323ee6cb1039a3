// The transactions and expense-settlement writers and the export's count
// pass. Fields are built as a list and each option works on the fields, so
// no text in the data can move a field boundary.
#include "io/csv/CsvExport.h"

#include <QHash>
#include <functional>
#include <QSaveFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include "core/DateModule.h"
#include "core/KanjoKamokuModule.h"
#include "core/PostingDb.h"
#include "io/csv/CsvText.h"
#include "storage/App.h"
#include "storage/operationDB.h"

namespace CsvExport {

namespace {

const char *const kHeader = "日付,借方勘定,借方科目,借方金額,貸方勘定,貸方科目,貸方金額,摘要（内容）,追加日時,修正日時";

// Account and item names, looked up once per account of one pass.
class Names {
public:
    QString kanjo(qint64 k) { return KanjoKamokuModule::GetKanjoMei(k); }
    QString kamoku(qint64 k, qint64 id)
    {
        if (k < 1 || k > 4)
            return QString();
        const qint64 key = id * 8 + k;
        const auto it = names_.constFind(key);
        if (it != names_.cend())
            return *it;
        const QString v = KanjoKamokuModule::GetKamokuMei(k, id);
        names_.insert(key, v);
        return v;
    }

private:
    QHash<qint64, QString> names_;
};

// The selection run forward only on the open book.
struct Selection {
    QSqlQuery q;
    int hiduke = -1, kariKanjo = -1, kariID = -1, kariGaku = -1, kasiKanjo = -1, kasiID = -1, kasiGaku = -1, naiyo = -1,
        tuika = -1, syusei = -1;

    explicit Selection(const QSqlDatabase &db) : q(db) {}

    bool run(const FindModule::Query &query)
    {
        if (query.isEmpty())
            return false;
        q.setForwardOnly(true);
        if (!q.prepare(query.statement))
            return false;
        for (const QVariant &v : query.params)
            q.addBindValue(v);
        if (!q.exec())
            return false;
        const QSqlRecord r = q.record();
        hiduke = r.indexOf(QStringLiteral("Hiduke"));
        kariKanjo = r.indexOf(QStringLiteral("KarikataKanjo"));
        kariID = r.indexOf(QStringLiteral("KarikataKamokuID"));
        kariGaku = r.indexOf(QStringLiteral("KarikataKingaku"));
        kasiKanjo = r.indexOf(QStringLiteral("KasikataKanjo"));
        kasiID = r.indexOf(QStringLiteral("KasikataKamokuID"));
        kasiGaku = r.indexOf(QStringLiteral("KasikataKingaku"));
        naiyo = r.indexOf(QStringLiteral("Naiyo"));
        tuika = r.indexOf(QStringLiteral("TuikaNitiji"));
        syusei = r.indexOf(QStringLiteral("SyuseiNitiji"));
        return true;
    }
    QString text(int column) const { return column < 0 ? QString() : q.value(column).toString(); }
    qint64 number(int column) const { return column < 0 ? 0 : operationDB::IntOf(q.value(column)); }
};

QString amountText(const Selection &s, int column)
{
    if (App.Gaika)
        return CsvText::HundredthsText(s.number(column));
    return s.text(column);
}

// The ten fields of a transaction line.
QStringList transactionFields(const Selection &s, Names &names, int dateForm)
{
    const qint64 kariKanjo = s.number(s.kariKanjo);
    const qint64 kasiKanjo = s.number(s.kasiKanjo);
    return {DateText(s.text(s.hiduke), dateForm),
            names.kanjo(kariKanjo),
            names.kamoku(kariKanjo, s.number(s.kariID)),
            amountText(s, s.kariGaku),
            names.kanjo(kasiKanjo),
            names.kamoku(kasiKanjo, s.number(s.kasiID)),
            amountText(s, s.kasiGaku),
            s.text(s.naiyo),
            s.text(s.tuika),
            s.text(s.syusei)};
}

bool anyContains(const QStringList &fields, QChar c)
{
    for (const QString &f : fields)
        if (f.contains(c))
            return true;
    return false;
}

// Applies the options to one line's fields and joins them; counts the row
// once for a comma and once for a line break.
QByteArray buildLine(QStringList fields, const Options &o, QChar separator, WriteResult &r)
{
    if (anyContains(fields, u',')) {
        ++r.commaRows;
        if (o.comma)
            for (QString &f : fields)
                f.replace(u',', o.strComma);
    }
    if (anyContains(fields, u'\r') || anyContains(fields, u'\n')) {
        ++r.returnRows;
        if (o.ret)
            for (QString &f : fields) {
                f.replace(u'\r', o.strReturn);
                f.replace(u'\n', o.strReturn);
            }
    }
    if (o.dblQuote)
        for (QString &f : fields) {
            f.replace(QStringLiteral("\""), QStringLiteral("\"\""));
            f.prepend(u'"');
            f.append(u'"');
        }
    QByteArray line = fields.join(separator).toUtf8();
    line += '\n';
    return line;
}

using LineBuilder = std::function<QStringList(const Selection &, Names &)>;

WriteResult writeFile(const QString &path, const FindModule::Query &query, const QByteArray &header, const Options &o,
                      QChar separator, const LineBuilder &fieldsOf)
{
    WriteResult r;
    QSaveFile file(path);
    const auto failed = [&] {
        file.cancelWriting();
        r.outcome = WriteResult::Outcome::WriteFailed;
        r.error = file.errorString();
        return r;
    };
    if (!file.open(QIODevice::WriteOnly))
        return failed();
    if (file.write(header + '\n') < 0)
        return failed();

    Names names;
    Selection s(PostingDb::book());
    qint64 rows = 0;
    if (PostingDb::connectBook() && s.run(query)) {
        QByteArray buffer;
        while (s.q.next()) {
            ++rows;
            buffer += buildLine(fieldsOf(s, names), o, separator, r);
            if (buffer.size() > (1 << 16)) {
                if (file.write(buffer) != buffer.size())
                    return failed();
                buffer.clear();
            }
        }
        if (!buffer.isEmpty() && file.write(buffer) != buffer.size())
            return failed();
    }
    // A selection of no rows (or one that failed) leaves the header alone.
    if (!file.commit()) {
        r.outcome = WriteResult::Outcome::WriteFailed;
        r.error = file.errorString();
        return r;
    }
    r.written = rows;
    r.outcome = rows > 0 ? WriteResult::Outcome::Written : WriteResult::Outcome::NoData;
    return r;
}

QString replaceEnding(qint64 count, const QString &what, bool on, const QString &with)
{
    QString m = QStringLiteral("\r「") + what + QStringLiteral("」の含まれるデータが") + QString::number(count) +
                QStringLiteral("件あり");
    if (on && !with.isEmpty())
        m += QStringLiteral("、すべて「") + with + QStringLiteral("」に置き換えました。");
    else if (on)
        m += QStringLiteral("、「") + what + QStringLiteral("」についてはすべて削除しました。");
    else
        m += QStringLiteral("ましたが、置き換え処理は行っていません。");
    return m;
}

} // namespace

FindModule::Query WholeBook()
{
    return {QStringLiteral("SELECT * FROM VededData ORDER BY Hiduke;"), {}};
}

QString DateText(const QString &hiduke, int form)
{
    const DateValue d = DateModule::GetDateFrom8keta(hiduke);
    switch (form) {
    case 1:
        return DateModule::TomekariShortDate(d, QStringLiteral("."), true);
    case 2:
        return DateModule::TomekariShortDate(d, QStringLiteral("/"), true);
    case 3:
        return DateModule::TomekariShortDate(d, QStringLiteral("-"), true);
    case 4:
        return DateModule::TomekariShortDate(d, QStringLiteral("年月日"), true);
    default:
        return DateModule::Get8KetaFromDate(d);
    }
}

Counts KensuuCheck(const FindModule::Query &query)
{
    Counts c;
    Names names;
    Selection s(PostingDb::book());
    if (!PostingDb::connectBook() || !s.run(query)) {
        c.ok = false;
        return c;
    }
    while (s.q.next()) {
        ++c.total;
        const QStringList fields = transactionFields(s, names, 0);
        if (anyContains(fields, u','))
            ++c.comma;
        if (anyContains(fields, u'\r') || anyContains(fields, u'\n'))
            ++c.ret;
    }
    return c;
}

WriteResult KakidasiCSV(const QString &path, const FindModule::Query &query, bool allRecords, const Options &o)
{
    return writeFile(path, allRecords ? WholeBook() : query, QByteArray(kHeader), o, u',',
                     [&o](const Selection &s, Names &names) { return transactionFields(s, names, o.dateForm); });
}

WriteResult KakidasiTatekaeCSV(const QString &path, const FindModule::Query &query, bool allRecords, const Options &o)
{
    return writeFile(path, allRecords ? WholeBook() : query, QStringLiteral("日付\t内容\t金額").toUtf8(), o, u'\t',
                     [](const Selection &s, Names &) -> QStringList {
                         const DateValue d = DateModule::GetDateFrom8keta(s.text(s.hiduke));
                         const QString date = QString::number(d.Year()) + u'/' +
                                              TomekariApp::zeroSet(quint64(d.Month())) + u'/' +
                                              TomekariApp::zeroSet(quint64(d.Day()));
                         return {date, s.text(s.naiyo), amountText(s, s.kariGaku)};
                     });
}

QString ResultMessage(const WriteResult &r, const Options &o)
{
    switch (r.outcome) {
    case WriteResult::Outcome::NoData:
        return QStringLiteral("書き出しデータが存在しません。");
    case WriteResult::Outcome::WriteFailed:
        return QStringLiteral("ファイルの書き出しに失敗しました。\r") + r.error;
    case WriteResult::Outcome::Written:
        break;
    }
    QString m = QString::number(r.written) + QStringLiteral("件のデータを書き出しました。");
    if (r.commaRows > 0)
        m += replaceEnding(r.commaRows, QStringLiteral("コンマ"), o.comma, o.strComma);
    if (r.returnRows > 0)
        m += replaceEnding(r.returnRows, QStringLiteral("改行"), o.ret, o.strReturn);
    return m;
}

QString OptionMarks(const Options &o)
{
    return (o.dblQuote ? QStringLiteral("ダブルクォート有、") : QStringLiteral("ダブルクォート無、")) +
           (o.comma ? QStringLiteral("カンマ置換有、") : QStringLiteral("カンマ置換無、")) +
           (o.ret ? QStringLiteral("改行置換有。") : QStringLiteral("改行置換無。"));
}

QString SuggestedName(const DateValue &now, const QString &kakeiboName)
{
    // The book's name is the user's text: nothing in it may lead the name
    // into another folder.
    QString name = kakeiboName;
    for (QChar &c : name)
        if (c == u'/' || c == u'\\' || c == u':' || c.category() == QChar::Other_Control)
            c = u'_';
    return DateModule::Get8KetaFromDate(now) + DateModule::Get6KetaFromTime(now) + u'_' + name +
           QStringLiteral("_家計データ.csv");
}

QString SuggestedTatekaeName(const DateValue &now)
{
    return QStringLiteral("立替分_") + DateModule::Get8KetaFromDate(now) + QStringLiteral(".csv");
}

} // namespace CsvExport
