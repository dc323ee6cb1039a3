#pragma once
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/Folders.h"

// Gives a test a fresh, empty set of special folders (and so a fresh data
// folder), and puts the previous root back afterwards.
class TempDataFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous_ = Platform::folderRoot();
        ASSERT_TRUE(dir_.isValid());
        Platform::setFolderRoot(dir_.path());
    }
    void TearDown() override { Platform::setFolderRoot(previous_); }
    QString root() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    QString previous_;
};
