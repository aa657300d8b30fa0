/*
 * Puts the text settings under a title and hands them the document's selected object whenever the
 * selection changes. That happens only while the document's tool is Text and the settings panel
 * still exists. The document is fetched from the base class on each use and not kept here.
 */
#include "toolpanels/text/texttool.h"

#include "document/document.h"
#include "toolpanels/objectsettings/objectsettingsprovider.h"
#include "toolpanels/objectsettings/settingsarea.h"
#include "toolpanels/objectsettings/textobjectsettings.h"
#include "toolpanels/paneltitle.h"
#include "uilib/widgets/cdelimiter.h"
#include "uilib/widgets/cwidgettext.h"

#include <QPointer>
#include <QVBoxLayout>

class TextTool::Private
{
public:
    Document *document(const TextTool *tool) const { return qobject_cast<Document *>(tool->document()); }

    CWidgetText *titleLabel = nullptr;
    ObjectSettingsProvider *provider = nullptr;
    // Shared, and gone with the first provider destroyed.
    QPointer<TextObjectSettings> textPanel;
};

TextTool::TextTool(QWidget *parent)
    : AbstractTool(Enums::Tool::Text, parent)
    , d(new Private)
{
    const PanelTitle header = addPanelTitle(this, 0, QMargins(24, 0, 24, 16));
    d->titleLabel = header.label;
    header.layout->addWidget(new CDelimiter(1069, Qt::Horizontal, this));
    const SettingsArea area = makeSettingsArea(this);
    d->provider = area.provider;
    // Whenever the panel shows, the provider shows the text settings.
    d->provider->setType(Enums::TextSetting);
    d->textPanel = qobject_cast<TextObjectSettings *>(d->provider->panel(Enums::TextSetting));
    header.layout->addWidget(area.area);

    retranslate();
}

TextTool::~TextTool() = default;

void TextTool::retranslate()
{
    d->titleLabel->setText(QStringLiteral("Инструмент «Текст»"));
}

QString TextTool::title() const
{
    return d->titleLabel->text();
}

// The base call must come first, since the document is then read back from the base. The unique
// connection means that setting the same document again adds no second call of the slot.
void TextTool::setDocument(QObject *document)
{
    AbstractTool::setDocument(document);
    // Edits reach the document through the select panel's provider, not here.
    if (Document *doc = d->document(this))
        connect(doc, &Document::selectedGraphicsObject, this, &TextTool::onSelectionChanged, Qt::UniqueConnection);
}

// Null once the panel has been destroyed, so test the result on each use.
TextObjectSettings *TextTool::textPanel() const
{
    return d->textPanel;
}

void TextTool::onSelectionChanged()
{
    Document *doc = d->document(this);
    if (!doc || doc->tool() != Enums::Tool::Text || !d->textPanel)
        return;
    // A null selection is passed on too, which tells the panel that no object is selected.
    d->textPanel->setObject(doc->selectedObject());
}
