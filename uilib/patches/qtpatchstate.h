#pragma once

class QLabel;
class QPoint;
class QRect;
class QString;
class QTextDocument;
class QTextOption;
class QWidget;
class QWindow;

// Shared by the installation and the replacements; GUI thread only.
namespace Glob::QtPatch {

constexpr const char textChangedClassInfo[] = "uilibTextChangedSignal";

struct State
{
    // Trampolines to Qt's own functions, null while unpatched.
    void *labelSetText = nullptr;
    void *setDefaultTextOption = nullptr;
    bool widgetAtPatched = false;
};
State &state();

// The replacements, with the calling convention of the Qt functions they
// stand for (the object first for member functions).
void labelSetText(QLabel *label, const QString &text);
void setDefaultTextOption(QTextDocument *document, const QTextOption &option);
QRect windowGeometry(const QWindow *window);
QWidget *widgetAt(const QPoint &pos);

} // namespace Glob::QtPatch
