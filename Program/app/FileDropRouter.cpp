#include "app/FileDropRouter.h"

#include "render2d/canvas/Canvas2DView.h"
#include "render2d/canvas/DragDropTrace.h"

#include <QApplication>
#include <QDialog>
#include <QDropEvent>
#include <QFileInfo>
#include <QMainWindow>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include <algorithm>
#include <climits>
#include <cmath>

namespace Vorn {

namespace {

int fileDropRouterRound(double value)
{
    const double rounded = std::round(value); // half away from zero
    return int(std::clamp(rounded, double(INT_MIN), double(INT_MAX)));
}

} // namespace

FileDropRouter::FileDropRouter(QWidget *target)
    : QObject(target)
    , m_target(target)
{
    windowFilter = [this](QWidget *window) {
        if (window == m_target)
            return true;
        const Qt::WindowType type = window->windowType();
        if (type != Qt::Window && type != Qt::Tool)
            return false;
        return !qobject_cast<QDialog *>(window) && !qobject_cast<QMainWindow *>(window);
    };
    if (target)
        target->setAcceptDrops(true);
    QCoreApplication::instance()->installEventFilter(this);
}

FileDropRouter::~FileDropRouter()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

void FileDropRouter::addHandler(Handler handler)
{
    for (QString &suffix : handler.suffixes)
        suffix = suffix.toLower();
    m_handlers.append(std::move(handler));
}

const FileDropRouter::Handler *FileDropRouter::handlerFor(const QString &path) const
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix.isEmpty())
        return nullptr;
    for (const Handler &handler : m_handlers) {
        if (handler.suffixes.contains(suffix))
            return &handler;
    }
    return nullptr;
}

QStringList FileDropRouter::localFiles(const QMimeData *data)
{
    QStringList files;
    if (!data)
        return files;
    for (const QUrl &url : data->urls()) {
        if (!url.isLocalFile())
            continue;
        const QString path = url.toLocalFile();
        if (QFileInfo(path).isFile())
            files.append(path);
    }
    return files;
}

bool FileDropRouter::claims(const QStringList &files) const
{
    for (const QString &file : files) {
        if (handlerFor(file))
            return true;
    }
    return false;
}

bool FileDropRouter::acceptsWindow(QWindow *window) const
{
    if (!window || QApplication::activeModalWidget())
        return false;
    QWindow *root = window;
    while (root->parent(QWindow::ExcludeTransients))
        root = root->parent(QWindow::ExcludeTransients);
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->windowHandle() == root)
            return windowFilter && windowFilter(widget);
    }
    return false;
}

FileDropTarget FileDropRouter::targetAt(QWindow *window, const QPointF &position)
{
    FileDropTarget target;
    const QPoint global =
        window->mapToGlobal(QPoint(fileDropRouterRound(position.x()), fileDropRouterRound(position.y())));
    QWidget *widget = QApplication::widgetAt(global);
    target.widget = widget;
    for (QObject *object = widget; object; object = object->parent()) {
        if (auto *view = qobject_cast<Canvas2DView *>(object)) {
            target.world = view->camera.screenToWorld(QPointF(view->mapFromGlobal(global)));
            target.hasWorld = true;
            break;
        }
    }
    return target;
}

bool FileDropRouter::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::Show) {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && widget->isWindow() && !widget->acceptDrops() && windowFilter && windowFilter(widget))
            widget->setAcceptDrops(true);
        return false;
    }
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    auto *window = qobject_cast<QWindow *>(watched);
    if (!window || !acceptsWindow(window))
        return false;
    auto *drop = static_cast<QDropEvent *>(event);
    const QStringList files = localFiles(drop->mimeData());
    if (!claims(files))
        return false;
    if (type == QEvent::DragEnter)
        dragdrop::traceNote(QStringLiteral("os-file dragEnter: %1 file(s)").arg(files.size()));
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    if (type == QEvent::Drop) {
        const FileDropTarget target = targetAt(window, drop->position());
        QTimer::singleShot(0, this, [this, files, target] { dispatch(files, target); });
    }
    return true;
}

void FileDropRouter::dispatch(const QStringList &files, const FileDropTarget &target)
{
    QList<QStringList> routed(m_handlers.size());
    QStringList unclaimed;
    for (const QString &file : files) {
        const Handler *handler = handlerFor(file);
        if (handler)
            routed[handler - m_handlers.constData()].append(file);
        else
            unclaimed.append(file);
    }
    for (qsizetype i = 0; i < m_handlers.size(); ++i) {
        const Handler &handler = m_handlers[i];
        if (routed[i].isEmpty() || !handler.action)
            continue;
        const QString where = target.hasWorld
            ? QStringLiteral(" at world (%1, %2)").arg(target.world.x()).arg(target.world.y())
            : QString();
        dragdrop::traceNote(
            QStringLiteral("os-file drop \u2192 route '%1': %2 file(s)%3").arg(handler.key).arg(routed[i].size()).arg(where));
        handler.action(routed[i], target);
    }
    if (!unclaimed.isEmpty())
        Q_EMIT unhandledFiles(unclaimed);
}

} // namespace Vorn
