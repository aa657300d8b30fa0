#pragma once

#include "app/properties.h"

#include <QObject>
#include <QScopedPointer>
#include <QSet>
#include <QVector>

// A bag of values under constant Latin-1 keys with one change signal.
class DocObject : public QObject
{
    Q_OBJECT
public:
    explicit DocObject(DocObject *parent = nullptr);
    ~DocObject() override;

    DocObject *parentObject() const;
    const QVector<DocObject *> &childObjects() const;
    const QSet<QLatin1String> &names() const;

signals:
    void valueChanged(QLatin1String property, QVariant newValue, QVariant oldValue);

protected:
    Properties &bag();
    const Properties &bag() const;
    // For copies: the source's bag, names and parent pointer, without joining
    // the parent's children; the children stay with the source, their only owner.
    void takeOver(const DocObject &source);

private:
    class Private;
    QScopedPointer<Private> d;
};
