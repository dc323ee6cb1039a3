// The transactions and expense-settlement writers and the export's count
// pass. Fields are built as a list and each option works on the fields, so
// no text in the data can move a field boundary.
#include "io/csv/CsvExport.h"

#include <QHash>
#include <functional>
#include <QSaveFile>
#include <QStringList>

#include "core/DateModule.h"
#include "core/KanjoKamokuModule.h"
#include "core/PostingDb.h"
#include "io/csv/BookRows.h"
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

// The selection run on the open book, read a cell at a time.
struct Selection {
    BookRows rows;
    int hiduke = -1, kariKanjo = -1, kariID = -1, kariGaku = -1, kasiKanjo = -1, kasiID = -1, kasiGaku = -1, naiyo = -1,
        tuika = -1, syusei = -1;

    explicit Selection(const QSqlDatabase &db) : rows(db) {}

    bool run(const FindModule::Query &query)
    {
        if (!rows.run(query))
            return false;
        hiduke = rows.column(QStringLiteral("Hiduke"));
        kariKanjo = rows.column(QStringLiteral("KarikataKanjo"));
        kariID = rows.column(QStringLiteral("KarikataKamokuID"));
        kariGaku = rows.column(QStringLiteral("KarikataKingaku"));
        kasiKanjo = rows.column(QStringLiteral("KasikataKanjo"));
        kasiID = rows.column(QStringLiteral("KasikataKamokuID"));
        kasiGaku = rows.column(QStringLiteral("KasikataKingaku"));
        naiyo = rows.column(QStringLiteral("Naiyo"));
        tuika = rows.column(QStringLiteral("TuikaNitiji"));
        syusei = rows.column(QStringLiteral("SyuseiNitiji"));
        return true;
    }
    QString text(int column) const { return rows.text(column); }
    qint64 number(int column) const { return rows.number(column); }
};

QString amountText(const Selection &s, int column)
{
    if (App.Gaika)
        return CsvText::HundredthsText(s.number(column));
    return s.text(column);
}

// Date texts by stored code: a book has many rows a day, and the date form
// is the same for the whole file.
class DateTexts {
public:
    explicit DateTexts(int form) : form_(form) {}
    const QString &text(const QString &hiduke)
    {
        auto it = texts_.find(hiduke);
        if (it == texts_.end())
            it = texts_.insert(hiduke, DateText(hiduke, form_));
        return *it;
    }

private:
    int form_;
    QHash<QString, QString> texts_;
};

// The ten fields of a transaction line.
QStringList transactionFields(const Selection &s, Names &names, DateTexts &dates)
{
    const qint64 kariKanjo = s.number(s.kariKanjo);
    const qint64 kasiKanjo = s.number(s.kasiKanjo);
    return {dates.text(s.text(s.hiduke)),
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

// Applies the options to one line's fields and appends the joined line to
// out; counts the row once for a comma and once for a line break.
void appendLine(QString &out, QStringList &fields, const Options &o, QChar separator, WriteResult &r)
{
    bool comma = false, ret = false, quote = false;
    for (const QString &f : fields)
        for (const QChar c : f) {
            if (c == u',')
                comma = true;
            else if (c == u'\r' || c == u'\n')
                ret = true;
            else if (c == u'"')
                quote = true;
        }
    if (comma) {
        ++r.commaRows;
        if (o.comma)
            for (QString &f : fields)
                f.replace(u',', o.strComma);
    }
    // The comma step runs first: a line break brought in by its replacement
    // still counts, a comma brought in by the line-break one does not.
    if (comma && o.comma && !ret)
        for (const QString &f : fields)
            if (f.contains(u'\r') || f.contains(u'\n'))
                ret = true;
    if (ret) {
        ++r.returnRows;
        if (o.ret)
            for (QString &f : fields) {
                f.replace(u'\r', o.strReturn);
                f.replace(u'\n', o.strReturn);
            }
    }
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            out += separator;
        if (!o.dblQuote) {
            out += fields.at(i);
            continue;
        }
        out += u'"';
        if (quote || o.comma || o.ret)
            out += QString(fields.at(i)).replace(QStringLiteral("\""), QStringLiteral("\"\""));
        else
            out += fields.at(i);
        out += u'"';
    }
    out += u'\n';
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
        QString buffer;
        const auto flush = [&] {
            const QByteArray bytes = buffer.toUtf8();
            buffer.clear();
            return file.write(bytes) == bytes.size();
        };
        while (s.rows.next()) {
            ++rows;
            QStringList fields = fieldsOf(s, names);
            appendLine(buffer, fields, o, separator, r);
            if (buffer.size() > (1 << 16) && !flush())
                return failed();
        }
        // A read that breaks off after some rows would leave a file cut
        // short: the old file stays and the failure is told.
        if (s.rows.failed() && rows > 0) {
            file.cancelWriting();
            r.outcome = WriteResult::Outcome::WriteFailed;
            r.error = s.rows.error();
            return r;
        }
        if (!buffer.isEmpty() && !flush())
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
    // Only the texts can hold a comma or a line break: the names (looked at
    // once per account), the description, the two stamps and an amount
    // column that holds text; dates and class names never do.
    const auto marks = [](const QString &t, bool &comma, bool &ret) {
        for (const QChar ch : t) {
            if (ch == u',')
                comma = true;
            else if (ch == u'\r' || ch == u'\n')
                ret = true;
        }
    };
    QHash<qint64, std::pair<bool, bool>> accountMarks;
    const auto accountOf = [&](qint64 k, qint64 id) {
        const qint64 key = id * 8 + k;
        auto it = accountMarks.constFind(key);
        if (it == accountMarks.cend()) {
            bool comma = false, ret = false;
            marks(names.kamoku(k, id), comma, ret);
            it = accountMarks.insert(key, {comma, ret});
        }
        return *it;
    };
    // Of the cells, only a text is read as a string that can hold one (a
    // NULL reads as an empty one). Its bytes tell as well as the string:
    // SQLite turns a comma, CR or LF byte into that character when it reads
    // the text as UTF-16, and no other bytes into one of them.
    const auto textMarks = [&](int column, bool &comma, bool &ret) {
        if (!s.rows.isText(column))
            return;
        for (const char ch : s.rows.utf8(column)) {
            if (ch == ',')
                comma = true;
            else if (ch == '\r' || ch == '\n')
                ret = true;
        }
    };
    while (s.rows.next()) {
        ++c.total;
        bool comma = false, ret = false;
        const auto kari = accountOf(s.number(s.kariKanjo), s.number(s.kariID));
        const auto kasi = accountOf(s.number(s.kasiKanjo), s.number(s.kasiID));
        comma = kari.first || kasi.first;
        ret = kari.second || kasi.second;
        for (int column : {s.naiyo, s.tuika, s.syusei, s.kariGaku, s.kasiGaku})
            textMarks(column, comma, ret);
        if (comma)
            ++c.comma;
        if (ret)
            ++c.ret;
    }
    if (s.rows.failed())
        return Counts{false, 0, 0, 0};
    return c;
}

WriteResult KakidasiCSV(const QString &path, const FindModule::Query &query, bool allRecords, const Options &o)
{
    DateTexts dates(o.dateForm);
    return writeFile(path, allRecords ? WholeBook() : query, QByteArray(kHeader), o, u',',
                     [&dates](const Selection &s, Names &names) { return transactionFields(s, names, dates); });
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
