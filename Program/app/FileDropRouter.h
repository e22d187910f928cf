#pragma once

#include "app/FileDropTarget.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

class QMimeData;
class QWindow;

namespace Vorn {

// FileDropRouter: an application-wide event filter that takes drags of local
// files from the operating system before any widget sees them and routes the
// dropped files by suffix to registered handlers (open, import, image), on a
// later turn of the event loop. It claims a drag only when a handler wants at
// least one of its files, so the widgets' own drags (library items, tools,
// symbols) pass untouched; dialogs and drops while a modal dialog is open are
// left to Qt. Files of a claimed drop that no handler wants are announced.
class FileDropRouter : public QObject
{
    Q_OBJECT

public:
    struct Handler
    {
        QString key;          // the handler's name in the trace
        QStringList suffixes; // without the dot; lower-cased on registration
        std::function<void(const QList<QString> &files, const FileDropTarget &target)> action;
    };

    explicit FileDropRouter(QWidget *target);
    ~FileDropRouter() override;

    void addHandler(Handler handler);
    // Which top-level widgets take part; by default the target and plain
    // windows and tool windows that are neither dialogs nor main windows.
    std::function<bool(QWidget *)> windowFilter;

    bool eventFilter(QObject *watched, QEvent *event) override;

    // The local files of a drag, in URL order (folders and missing files left out).
    static QStringList localFiles(const QMimeData *data);
    // The drop target at a position in a window's coordinates.
    static FileDropTarget targetAt(QWindow *window, const QPointF &position);
    // Routes the files as a drop does (the handlers run now).
    void dispatch(const QStringList &files, const FileDropTarget &target);

Q_SIGNALS:
    void unhandledFiles(const QStringList &files);

private:
    const Handler *handlerFor(const QString &path) const;
    bool acceptsWindow(QWindow *window) const;
    bool claims(const QStringList &files) const;

    QPointer<QWidget> m_target;
    QList<Handler> m_handlers;
};

} // namespace Vorn
