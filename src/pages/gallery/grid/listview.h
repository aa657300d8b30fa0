#pragma once

#include <QListView>
#include <QSize>

// The thumbnail grid's view: Ctrl with the wheel asks for another cell
// size, and Return, Enter and Delete are reported.
class ListView : public QListView
{
    Q_OBJECT
public:
    enum Key { EnterKey = 0, DeleteKey = 1 };
    Q_ENUM(Key)

    explicit ListView(QWidget *parent = nullptr);
    ~ListView() override;

signals:
    void zoomChanged(const QSize &size);
    void keyPressed(ListView::Key key);

protected:
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};
