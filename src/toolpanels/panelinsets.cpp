/*
 * Builds vertical and horizontal layouts through one template, so their side margins cannot drift
 * apart; each comes back unparented, for the caller to insert.
 */
#include "toolpanels/panelinsets.h"

#include <QBoxLayout>

namespace {

template<typename Layout>
Layout *newInsetLayout(int spacing)
{
    auto *layout = new Layout;
    layout->setContentsMargins(24, 0, 24, 0);
    layout->setSpacing(spacing);
    return layout;
}

} // namespace

QVBoxLayout *insetColumn(int spacing)
{
    return newInsetLayout<QVBoxLayout>(spacing);
}

QHBoxLayout *insetRow(int spacing)
{
    return newInsetLayout<QHBoxLayout>(spacing);
}
