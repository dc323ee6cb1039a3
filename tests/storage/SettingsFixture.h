/*
 * Gives each settings test a new book, a fixed time and reset settings, and undoes them
 * afterwards. Its static helpers work on two sides that a test can compare: exec, put and rowsOf
 * go straight to the Prefs table, while row and valueOf read the variables in memory through the
 * key table. loadSettings carries values from the book to memory.
 */
#pragma once
// A brand-new open book with a fixed clock, and App's settings at their
// creation values, for the tests of the book's settings.
#include <QSqlQuery>
#include <QVariant>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/SettingsKeys.h"
#include "storage/operationDB.h"
#include "support/PrintQString.h"
#include "support/TempDataFolder.h"

class SettingsTest : public TempDataFolderTest {
public:
    static inline const QDateTime kNow{QDate(2024, 3, 5), QTime(14, 30, 7)};

protected:
    void SetUp() override
    {
        TempDataFolderTest::SetUp();
        Platform::setClock(std::make_unique<Platform::FixedClock>(kNow));
        Platform::recordedMessages().clear();
        // App is one object shared by all tests, so it is reset both before the book is opened and
        // after it is closed.
        App.Init_();
        ASSERT_TRUE(operationDB::OpenKakeiboDB(QStringLiteral("Kakeibo_0001")));
        ASSERT_TRUE(App.BooSakuseiTablePref);
        // Many single-key commits; the tests need no durability.
        exec(QStringLiteral("PRAGMA synchronous = OFF"));
    }
    void TearDown() override
    {
        operationDB::CloseKakeiboDB();
        App.Init_();
        Platform::setClock(nullptr);
        TempDataFolderTest::TearDown();
    }

public:
    // Binds the values to the placeholders in order. A failed ASSERT leaves only this function:
    // the test is marked as failed but carries on.
    static void exec(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery q(operationDB::VededDB);
        ASSERT_TRUE(q.prepare(sql)) << sql.toStdString();
        for (const QVariant &v : values)
            q.addBindValue(v);
        ASSERT_TRUE(q.exec()) << sql.toStdString();
    }
    // The stored values of a key, in row order.
    static QStringList rowsOf(const QString &key)
    {
        QSqlQuery q(operationDB::VededDB);
        q.prepare(QStringLiteral("SELECT PrefValue FROM Prefs WHERE PrefKey = ? ORDER BY ID"));
        q.addBindValue(key);
        // The result is not checked, so a failed statement gives an empty list, just as a key
        // without rows does.
        q.exec();
        QStringList values;
        while (q.next())
            values << q.value(0).toString();
        return values;
    }
    // Always adds a row, without looking for an existing one, so two calls with one key leave
    // duplicates.
    static void put(const QString &key, const QString &value)
    {
        exec(QStringLiteral("INSERT INTO Prefs (PrefKey, PrefValue) VALUES (?, ?)"), {key, value});
    }
    static QStringList messages()
    {
        QStringList list;
        for (const auto &m : Platform::recordedMessages())
            list << m.message;
        return list;
    }
    static const Settings::KeyDef &row(const char *key)
    {
        for (const Settings::KeyDef &k : Settings::keyTable())
            if (qstrcmp(k.key, key) == 0)
                return k;
        // An unknown key fails the test but still returns the first row, because the function must
        // return a valid reference.
        ADD_FAILURE() << "no row " << key;
        return Settings::keyTable().front();
    }
    // A comparable text of a row's value in memory.
    static QString valueOf(const Settings::KeyDef &k)
    {
        // The target points at the live variable, so the text shows its value at the time of the
        // call. Texts are put in quotes, so an empty one reads as '' and differs from a row
        // without a target, which gives nothing.
        return std::visit(
            Settings::Overloaded{
                [](std::monostate) { return QString(); },
                [](qint64 *p) { return QString::number(*p); },
                [](qint8 *p) { return QString::number(static_cast<int>(*p)); },
                [](bool *p) { return QString(*p ? "true" : "false"); },
                [](QString *p) { return QStringLiteral("'%1'").arg(*p); },
                [](QColor *p) { return p->name(); },
                [](DateValue *p) { return p->toQDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")); },
            },
            k.target);
    }
    static QString valueOf(const char *key) { return valueOf(row(key)); }
    // Adds one to *cleanups each time the load calls its callback; with a null pointer the calls
    // are not counted.
    static bool loadSettings(int *cleanups = nullptr)
    {
        return Settings::LoadBookSettings([cleanups] {
            if (cleanups)
                ++*cleanups;
        });
    }
};
