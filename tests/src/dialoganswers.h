#pragma once

// The library's boxes and dialogs wait for a person; a test answers them
// through the dialog seam instead and keeps what they showed.

#include "uilib/widgets/cwidgettext.h"
#include "uilib/windows/cdialog.h"
#include "uilib/windows/cdialogmessage.h"

#include <QList>
#include <QMetaType>
#include <QStringList>

#include <functional>

namespace EditorTest {

// One answer to one dialog: an index, or -1 to run it.
using Answer = std::function<int(CDialog *)>;

inline Answer press(int index)
{
    return [index](CDialog *) { return index; };
}

// Answers the dialogs in turn, 0 (closed) once the answers run out, and
// records each one's class and, for message boxes, text.
class Answers
{
public:
    explicit Answers(QList<Answer> answers = {})
        : m_answers(std::move(answers))
    {
        CDialog::setExecAnswer([this](CDialog *dialog) {
            auto *box = qobject_cast<CDialogMessage *>(dialog);
            seen << QString::fromLatin1(dialog->metaObject()->className());
            texts << (box ? box->messageLabel()->text() : QString());
            return m_answers.isEmpty() ? 0 : m_answers.takeFirst()(dialog);
        });
    }
    ~Answers() { CDialog::setExecAnswer(nullptr); }
    Answers(const Answers &) = delete;
    Answers &operator=(const Answers &) = delete;

    QStringList seen;
    QStringList texts;

private:
    QList<Answer> m_answers;
};

} // namespace EditorTest

Q_DECLARE_METATYPE(EditorTest::Answer)
