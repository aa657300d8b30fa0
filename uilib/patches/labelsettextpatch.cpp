/*
 * Stands in for QLabel::setText: it runs Qt's own code through the trampoline, then emits the
 * signal named in the label's class information if the text differs.
 */
#include "uilib/patches/qtpatchstate.h"

#include <QLabel>
#include <QMetaMethod>

namespace Glob::QtPatch {

namespace {

void emitTextChanged(QLabel *label)
{
    const QMetaObject *meta = label->metaObject();
    const int info = meta->indexOfClassInfo(textChangedClassInfo);
    if (info < 0)
        return;
    const int signal = meta->indexOfSignal(meta->classInfo(info).value());
    if (signal >= 0)
        meta->method(signal).invoke(label, Qt::DirectConnection);
}

} // namespace

void labelSetText(QLabel *label, const QString &text)
{
    // Compared before the call, which overwrites the old text.
    const bool changed = label->text() != text;
    reinterpret_cast<void (*)(QLabel *, const QString &)>(state().labelSetText)(label, text);
    if (changed)
        emitTextChanged(label);
}

} // namespace Glob::QtPatch
