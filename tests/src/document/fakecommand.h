/*
 * Stands in for real undo commands in tests that check the order of calls: redo, undo, merging
 * and, on request, deletion each append a line to a log owned by the test.
 */
#pragma once

#include <QStringList>
#include <QUndoCommand>

// An undo command that only writes its calls into a shared log. Commands of
// one id and one key merge when mergeable.
class FakeCommand : public QUndoCommand
{
public:
    // With the default id of -1 QUndoStack never attempts a merge.
    FakeCommand(QStringList *log, const QString &name, int id = -1, const QString &key = QString(),
                bool mergeable = false)
        : m_log(log), m_name(name), m_id(id), m_key(key), m_mergeable(mergeable)
    {
        setText(name);
    }
    ~FakeCommand() override
    {
        if (m_logDeletion)
            m_log->append("delete " + m_name);
    }

    void redo() override { m_log->append("redo " + m_name); }
    void undo() override { m_log->append("undo " + m_name); }
    int id() const override { return m_id; }
    // Ids are not compared here, as QUndoStack does that before calling.
    bool mergeWith(const QUndoCommand *other) override
    {
        const auto *fake = dynamic_cast<const FakeCommand *>(other);
        if (!m_mergeable || !fake || fake->m_key != m_key)
            return false;
        m_log->append("merge " + fake->m_name + " into " + m_name);
        setText(m_name + "+" + fake->m_name);
        return true;
    }

    void logDeletion() { m_logDeletion = true; }

private:
    // Not owned; it must outlive commands that log their deletion.
    QStringList *m_log;
    QString m_name;
    int m_id;
    QString m_key;
    bool m_mergeable;
    bool m_logDeletion = false;
};
