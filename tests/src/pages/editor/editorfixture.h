#pragma once

// The editor page as the main window keeps it: one page for the whole run,
// bound to the application's one document when a picture is opened, and the
// boxes and dialogs it asks answered through the library's dialog seam.

#include "../../dialoganswers.h"
#include "app/application.h"
#include "app/hotkey.h"
#include "document/commandmanager.h"
#include "document/document.h"
#include "document/graphicsobject.h"
#include "pages/editor/editorpage.h"
#include "pages/editor/maintoolbar.h"
#include "pages/editor/sidebar.h"
#include "toolpanels/widgets/shrinkablebutton.h"
#include "uilib/widgets/cbutton.h"

#include <QImage>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

namespace EditorTest {

inline Application *app()
{
    return Application::instance();
}

inline Document *document()
{
    return app()->document();
}

// A widget that records the keys its children hand on.
class KeyParent : public QWidget
{
public:
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent *event) override { keys << event->key(); }
};

// A user's click: the pointer comes over the widget first.
inline void click(QWidget *widget)
{
    QWindow *window = widget->window()->windowHandle();
    const QPoint at = widget->mapTo(widget->window(), widget->rect().center());
    QTest::mouseMove(window, at);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at);
}

class Fixture
{
public:
    Fixture()
    {
        page = new EditorPage(&window);
        window.resize(1500, 900);
        page->resize(window.size());
        toolBar = page->findChild<MainToolBar *>();
        sideBar = page->findChild<SideBar *>();
        page->retranslate();
        // What the main window does on every opened file.
        QObject::connect(app(), &Application::fileChanged, page, [this] { page->setDocument(document()); });
        window.show();
    }

    QString picture(const QString &name, const QSize &size = QSize(400, 300))
    {
        const QString path = dir.filePath(name);
        if (!QFile::exists(path)) {
            QImage image(size, QImage::Format_RGB32);
            image.fill(QColor(40, 120, 200));
            image.save(path);
        }
        return path;
    }

    // A clean document with that picture and the Select tool.
    void open(const QString &name, bool newImageFile = false)
    {
        if (document())
            document()->setTool(Enums::Tool::Select);
        app()->openImage(picture(name), newImageFile);
        document()->commandManager()->clear();
    }

    void modify()
    {
        document()->commandManager()->changeProperty(document()->rootObject(), QLatin1String("Name"),
                                                     QStringLiteral("changed"));
    }

    CButton *toolButton(int shortcut) const
    {
        for (CButton *button : toolBar->findChildren<CButton *>()) {
            if (button->property("Shortcut").isValid() && button->property("Shortcut").toInt() == shortcut)
                return button;
        }
        return nullptr;
    }

    // A button of the bar by its text or tool tip.
    template<class Button = CButton>
    Button *barButton(const QString &text) const
    {
        for (Button *button : toolBar->findChildren<Button *>()) {
            if (button->text() == text || button->toolTip() == text)
                return button;
        }
        return nullptr;
    }

    // The key as the page gets it; true when the page's parent saw it.
    bool keyReachesParent(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        window.keys.clear();
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(page, &event);
        return !window.keys.isEmpty();
    }

    KeyParent window;
    EditorPage *page = nullptr;
    MainToolBar *toolBar = nullptr;
    SideBar *sideBar = nullptr;
    QTemporaryDir dir;
};

} // namespace EditorTest

