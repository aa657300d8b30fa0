/*
 * Supplies prepared answers to dialogs that would otherwise block the code under test. For message
 * boxes the constructor installs a callback, which the destructor takes out again; for folder
 * dialogs a repeating 10 ms timer searches the top-level widgets. Both ways take answers from the
 * front of the list and add what was shown to texts.
 */
#include "dialogdriver.h"

#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cwidgettext.h"
#include "uilib/windows/cdialog.h"
#include "uilib/windows/cdialogmessage.h"

#include "../../filedialogshown.h"

#include <QApplication>
#include <QFileDialog>
#include <QTextDocumentFragment>
#include <QTimer>

DialogDriver::DialogDriver(Kind kind, const QStringList &answers)
    : m_kind(kind)
    , m_answers(answers)
{
    if (kind == FolderDialog) {
        poll();
        return;
    }
    CDialog::setExecAnswer([this](CDialog *dialog) {
        if (auto *box = qobject_cast<CDialogMessage *>(dialog))
            texts << QTextDocumentFragment::fromHtml(box->messageLabel()->text()).toPlainText().simplified();
        const QString wanted = m_answers.isEmpty() ? QString() : m_answers.takeFirst();
        // Buttons count from 1, so 0 is left to mean no match, also once the answers have run out.
        for (int index = 1; index <= 3; ++index) {
            auto *button = qobject_cast<CButton *>(dialog->button(index));
            if (button && !wanted.isEmpty() && button->text() == wanted)
                return index;
        }
        return 0;
    });
}

DialogDriver::~DialogDriver()
{
    if (m_kind == MessageBox)
        CDialog::setExecAnswer(nullptr);
}

void DialogDriver::poll()
{
    QTimer::singleShot(10, this, [this] {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<QFileDialog *>(window);
            if (!dialog || !dialog->isVisible() || m_answered.contains(dialog))
                continue;
            // Remembered, so that a dialog still visible at the next tick does not use up a second
            // answer.
            m_answered << dialog;
            const QString folder = m_answers.takeFirst();
            texts << dialog->windowTitle();
            WidgetTest::pickOrCancel(dialog, folder);
            break;
        }
        if (!m_answers.isEmpty())
            poll();
    });
}
