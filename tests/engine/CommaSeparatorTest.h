#pragma once
// A fixture for tests of shown texts: the comma, the separator of the boxes' design texts, is in
// force during the test, and the separator from before is put back after it.
#include <gtest/gtest.h>

#include "DecimalSeparator.h"

class CommaSeparatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        Saved_ = DecimalSeparator();
        SetDecimalSeparator(',');
    }
    void TearDown() override { SetDecimalSeparator(Saved_); }

private:
    char Saved_ = ',';
};
