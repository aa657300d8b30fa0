#pragma once

// The editor page as the program shows it, for the tests of one tool panel:
// in the main window when the program makes one, else in a window of its own
// bound as the main window binds it; pictures opened as a user opens them.

#include "app/application.h"
#include "document/document.h"
#include "pages/editor/editorpage.h"
#include "pages/editor/sidebar.h"
#include "uilib/services/csystemtools.h"
#include "uilib/windows/cwindow.h"

#include <QDir>
#include <QImage>
#include <QPointer>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

template<typename Panel>
struct EditorPagePanel
{
    explicit EditorPagePanel(Enums::Tool tool)
    {
        if (CWindow *main = CSystemTools::instance() ? CSystemTools::instance()->mainWindow() : nullptr) {
            window = main;
            page = main->findChild<EditorPage *>();
        } else {
            plain.reset(new QWidget);
            auto *layout = new QVBoxLayout(plain.get());
            layout->setContentsMargins(0, 0, 0, 0);
            page = new EditorPage;
            layout->addWidget(page);
            page->retranslate();
            QObject::connect(Application::instance(), &Application::fileChanged, page,
                             [this] { page->setDocument(Application::instance()->document()); });
            window = plain.get();
        }
        if (page)
            panel = qobject_cast<Panel *>(page->findChild<SideBar *>()->tools().value(int(tool)));
    }

    // Saves the picture under a new name and opens it; false when that failed.
    bool open(const QImage &picture)
    {
        const QString path = folder.filePath(QStringLiteral("picture%1.png").arg(++pictures));
        if (!picture.save(path))
            return false;
        Application::instance()->openImage(path, false);
        Document *document = Application::instance()->document();
        return document && document->scene() && QDir::cleanPath(document->filePath()) == QDir::cleanPath(path);
    }

    std::unique_ptr<QWidget> plain;
    QPointer<QWidget> window;
    QPointer<EditorPage> page;
    QPointer<Panel> panel;
    QTemporaryDir folder;
    int pictures = 0;
};
