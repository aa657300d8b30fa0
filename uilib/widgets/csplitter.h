#pragma once

#include <QSplitter>

// A splitter whose handles are themed and animated like the library's buttons.
class CSplitter : public QSplitter
{
    Q_OBJECT

public:
    CSplitter(int handleStyleType, Qt::Orientation orientation, QWidget *parent = nullptr);
    ~CSplitter() override;

    int handleStyleType() const;

protected:
    QSplitterHandle *createHandle() override;

private:
    int m_handleStyleType;
};
