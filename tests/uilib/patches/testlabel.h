#pragma once

#include <QLabel>

// Stands for the library's text label: told of real text changes by the
// QLabel::setText patch.
class TestLabel : public QLabel
{
    Q_OBJECT
    Q_CLASSINFO("uilibTextChangedSignal", "textChanged()")
public:
    using QLabel::QLabel;
signals:
    void textChanged();
};

class DerivedTestLabel : public TestLabel
{
    Q_OBJECT
public:
    using TestLabel::TestLabel;
};

class UnmarkedLabel : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void textChanged();
};
