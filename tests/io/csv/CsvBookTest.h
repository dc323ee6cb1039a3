#pragma once
// The book the CSV tests read into and write from: the default chart with
// the date globals set, whole-unit amounts again after each test.
#include "core/DateModule.h"
#include "storage/App.h"
#include "support/BookFixture.h"

class CsvBookTest : public BookTest {
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        DateModule::initDates();
    }
    void TearDown() override
    {
        App.Gaika = false;
        BookTest::TearDown();
    }
};
