/*
 * Asks a question in a modal box, or answers it from the settings without showing one.
 * askRemembered looks for a stored answer first; failing that, it builds a box, fills in the
 * texts, shows the parts that the constructor hides and runs it. The answer is written back only
 * if it is one that can be remembered and the check box is ticked.
 */
#include "toolpanels/widgets/notificationwidget.h"

#include "uilib/application/capplicaiton.h"
#include "uilib/settings/csettingsstorage.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cpanel.h"
#include "uilib/widgets/cwidgettext.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QShortcut>

namespace {

// Null when the application object is not a CApplicaiton. The question is then asked each time and
// no answer is stored.
CSettingsStorage *settings()
{
    auto *app = dynamic_cast<CApplicaiton *>(QCoreApplication::instance());
    return app ? app->settings() : nullptr;
}

// The answers that can be remembered: save as, and save into the file.
bool isRememberable(int answer)
{
    return answer == 2 || answer == 3;
}

} // namespace

class NotificationWidget::Private
{
public:
    CWidgetText *messageLabel = nullptr;
    CButton *checkBox = nullptr;
    QWidget *checkRow = nullptr;
    CButton *buttons[3] = {};
};

NotificationWidget::NotificationWidget(QWidget *parent)
    : CDialog(6, 0, parent, CWindow::Custom_D2D_Compatible, false)
    , d(new Private)
{
    setIconName(QStringLiteral(":/svg/messagebox-info.svg"));
    setAttribute(Qt::WA_TranslucentBackground);

    auto *column = new QVBoxLayout(contentPanel());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *messageRow = new QHBoxLayout;
    messageRow->setContentsMargins(16, 24, 16, 24);
    messageRow->setSpacing(0);
    d->messageLabel = new CWidgetText(1073, contentPanel());
    d->messageLabel->setAlignment(Qt::AlignCenter);
    messageRow->addWidget(d->messageLabel);
    column->addLayout(messageRow);

    d->checkRow = new QWidget(contentPanel());
    auto *checkLayout = new QHBoxLayout(d->checkRow);
    checkLayout->setContentsMargins(32, 0, 0, 0);
    checkLayout->setSpacing(0);
    d->checkBox = new CButton(15, d->checkRow);
    d->checkBox->setCheckable(true);
    checkLayout->addWidget(d->checkBox);
    column->addWidget(d->checkRow);
    d->checkRow->hide();

    const int styles[3] = {1014, 1014, 11};
    for (int i = 0; i < 3; ++i) {
        d->buttons[i] = new CButton(styles[i]);
        // Index 0 gives the answer 1 and index 2 the answer 3. These numbers are what
        // isRememberable tests and what is written to the settings, so a new button order would
        // change the meaning of stored answers.
        addButton(i + 1, d->buttons[i], i == 2, false);
    }
    d->buttons[1]->hide();

    auto *enter = new QShortcut(QKeySequence(Qt::Key_Return), this);
    // Return gives the same answer as the third button, so it too is remembered when the check box
    // is ticked.
    connect(enter, &QShortcut::activated, this, [this] { done(3); });
}

NotificationWidget::~NotificationWidget() = default;

int NotificationWidget::askRemembered(QWidget *parent, const QString &message, const QString &text1,
                                      const QString &text2, const QString &text3, QLatin1String key,
                                      const QString &checkText)
{
    CSettingsStorage *storage = settings();
    const QString name(key);
    // Only an answer this box can give counts as remembered; anything else
    // in the file asks again.
    const int stored = storage ? storage->value(name, 0).toInt() : 0;
    // With no storage or no entry the value is 0, which fails this test, so the box is shown. A
    // stored 3 is returned before any box is built.
    if (isRememberable(stored))
        return stored;

    NotificationWidget box(parent);
    box.setIconName(QStringLiteral(":/svg/messagebox-error.svg"));
    box.d->messageLabel->setText(message);
    box.d->buttons[0]->setText(text1);
    box.d->buttons[1]->setText(text2);
    box.d->buttons[1]->show();
    box.d->buttons[2]->setText(text3);
    box.d->checkBox->setText(checkText);
    box.d->checkRow->show();

    const int answer = box.exec(CWindow::CenteredOnParent);
    // The first answer (1) and a closed box (0) are not stored even with the box ticked, so the
    // question comes up again next time.
    if (isRememberable(answer) && box.d->checkBox->isChecked() && storage)
        storage->setValue(name, answer);
    return answer;
}
