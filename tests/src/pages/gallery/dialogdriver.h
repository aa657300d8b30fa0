#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

// Answers the message boxes or the folder dialog the code under test opens,
// as a user's clicks would, and keeps what the boxes said (as plain text,
// white space folded). Boxes go through the dialogs' answer seam unshown.
class DialogDriver : public QObject
{
public:
    enum Kind { MessageBox, FolderDialog };
    // Boxes are answered in turn with the button showing each text (an
    // unknown text closes the box); a folder dialog with the folder, or
    // cancelled for an empty text.
    DialogDriver(Kind kind, const QStringList &answers);
    ~DialogDriver() override;

    bool found() const { return !texts.isEmpty(); }
    QString text() const { return texts.value(0); }

    QStringList texts;

private:
    void poll();

    Kind m_kind;
    QStringList m_answers;
    QList<QPointer<QWidget>> m_answered;
};
