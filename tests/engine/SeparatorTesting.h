#pragma once
// The decimal separator in tests, which is one setting of the whole process: a scope that sets
// it, and a fixture for tests of shown texts in which the comma, the separator of the boxes'
// design texts, is in force. Either puts back the separator from before.
#include <gtest/gtest.h>

#include "DecimalSeparator.h"

// The separator Separator in force for the life of the object, the one from before put back.
class SeparatorInForce {
public:
    explicit SeparatorInForce(char Separator) : Saved_(DecimalSeparator()) {
        SetDecimalSeparator(Separator);
    }
    ~SeparatorInForce() { SetDecimalSeparator(Saved_); }
    SeparatorInForce(const SeparatorInForce&) = delete;
    SeparatorInForce& operator=(const SeparatorInForce&) = delete;

private:
    char Saved_;
};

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
