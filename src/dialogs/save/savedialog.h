#pragma once

#include "uilib/windows/cdialog.h"

#include <QMap>
#include <QRegularExpression>
#include <QScopedPointer>

class CComboBase;
class CLinEdit;
class CWidgetText;
class PreviewWidget;

// Saves the open picture as a new file: folder, name, format and quality,
// with a preview as compression leaves it and the size the file will take,
// worked out on a pool thread. The result is 2 only when the file was
// written; a failed write keeps the dialog open. Deletes itself on close.
class SaveDialog : public CDialog
{
    Q_OBJECT

public:
    explicit SaveDialog(QWidget *parent = nullptr);
    ~SaveDialog() override;

    // Format name to the pattern of its file suffixes.
    static const QMap<QByteArray, QRegularExpression> &formats();

    void updateTexts() override;
    int exec(CWindow::ShowStrategy strategy = CWindow::CenteredOnParent) override;

    // Offers the document's file: its folder, name and format.
    void setFilePath(const QString &path);
    // The target folder, as the folder dialog chooses it.
    void setFolder(const QString &folder);
    QString folder() const;
    // The suffix the file gets, which is also the writer's format.
    QString suffix() const;

    CLinEdit *nameEdit() const;
    CComboBase *formatCombo() const;
    CComboBase *qualityCombo() const;
    PreviewWidget *preview() const;
    CWidgetText *resolutionLabel() const;
    CWidgetText *sizeLabel() const;

    // "Сохранить" (2) writes the file; any other index closes the dialog.
    void done(int index) override;

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    void onFormatChanged(const QVariant &data);
    void chooseFolder();
    void onSizeCalculated(qlonglong value, const QByteArray &format, int quality);
    void estimateFileSize();
    void startSizeCalculation(int quality);

    class Private;
    QScopedPointer<Private> d;
};
