#include "ui/kit/DockManager.h"

#include "ui/kit/DockCentreArea.h"
#include "ui/kit/DockLayoutTree.h"
#include "ui/kit/DockStateXml.h"
#include "ui/kit/DockWidget.h"
#include "ui/kit/MainWindowStateCheck.h"

#include <QMainWindow>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace Vorn {

namespace {

Qt::DockWidgetArea dockManagerQtArea(DockManager::DockWidgetArea area)
{
    switch (area) {
    case DockManager::LeftDockWidgetArea:
        return Qt::LeftDockWidgetArea;
    case DockManager::RightDockWidgetArea:
        return Qt::RightDockWidgetArea;
    case DockManager::TopDockWidgetArea:
        return Qt::TopDockWidgetArea;
    case DockManager::BottomDockWidgetArea:
        return Qt::BottomDockWidgetArea;
    default:
        return Qt::RightDockWidgetArea;
    }
}

// The corners in the order top-left, top-right, bottom-left, bottom-right.
constexpr Qt::Corner dockManagerCorners[4] = {Qt::TopLeftCorner, Qt::TopRightCorner, Qt::BottomLeftCorner,
                                              Qt::BottomRightCorner};

} // namespace

DockManager::DockManager(QMainWindow *window)
    : QObject(window)
    , m_window(window)
{
    m_centre = new DockCentreArea(window);
    window->setCentralWidget(m_centre);
    window->setDockNestingEnabled(true);
    window->setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowNestedDocks | QMainWindow::AllowTabbedDocks);
}

DockManager::~DockManager()
{
    for (const QPointer<DockWidget> &dock : std::as_const(m_docks)) {
        if (dock)
            dock->m_manager = nullptr;
    }
}

void DockManager::adopt(DockWidget *dock, bool centre)
{
    if (!dock || m_docks.contains(dock))
        return;
    m_docks.append(dock);
    dock->m_manager = this;
    dock->m_centre = centre;
    dock->applyQtFeatures();
    if (centre) {
        // A view fills the centre: no title bar of its own (the tab names it).
        dock->setTitleBarWidget(new QWidget(dock));
    } else {
        connect(dock, &QDockWidget::topLevelChanged, this, [this, dock](bool floating) {
            if (floating)
                Q_EMIT floatingWidgetCreated(dock);
        });
    }
    Q_EMIT dockWidgetAdded(dock);
}

void DockManager::addDockWidget(DockWidgetArea area, DockWidget *dock, DockWidget *relativeTo)
{
    if (!dock)
        return;
    if (area == CenterDockWidgetArea) {
        adopt(dock, true);
        m_centre->addDock(dock);
        dock->setClosedState(false);
        return;
    }
    adopt(dock, false);
    const Qt::Orientation along =
        area == LeftDockWidgetArea || area == RightDockWidgetArea ? Qt::Horizontal : Qt::Vertical;
    if (relativeTo && !relativeTo->isCentreDock() && m_docks.contains(relativeTo)) {
        m_window->splitDockWidget(relativeTo, dock, along);
    } else {
        m_window->addDockWidget(dockManagerQtArea(area), dock,
                                along == Qt::Horizontal ? Qt::Vertical : Qt::Horizontal);
    }
    dock->show();
    dock->setClosedState(false);
}

void DockManager::addDockWidgetTabToArea(DockWidget *dock, DockWidget *target)
{
    if (!dock || !target)
        return;
    if (target->isCentreDock()) {
        addDockWidget(CenterDockWidgetArea, dock);
        return;
    }
    adopt(dock, false);
    m_window->tabifyDockWidget(target, dock);
    dock->show();
    dock->setClosedState(false);
}

void DockManager::addDockWidgetFloating(DockWidget *dock)
{
    if (!dock)
        return;
    adopt(dock, false);
    m_window->addDockWidget(Qt::RightDockWidgetArea, dock);
    dock->QDockWidget::setFloating(true);
    dock->show();
    dock->setClosedState(false);
}

void DockManager::removeDockWidget(DockWidget *dock)
{
    if (!dock || !m_docks.contains(dock))
        return;
    if (dock->isCentreDock())
        m_centre->removeDock(dock);
    else
        m_window->removeDockWidget(dock);
    forgetDockWidget(dock);
}

void DockManager::forgetDockWidget(DockWidget *dock)
{
    m_docks.removeAll(dock);
    m_docks.removeAll(nullptr);
    if (dock->m_manager == this) {
        if (dock->isCentreDock())
            m_centre->removeDock(dock);
        dock->m_manager = nullptr;
    }
}

QMap<QString, DockWidget *> DockManager::dockWidgetsMap() const
{
    QMap<QString, DockWidget *> map;
    for (const QPointer<DockWidget> &dock : m_docks) {
        if (dock)
            map.insert(dock->objectName(), dock);
    }
    return map;
}

QList<DockWidget *> DockManager::dockWidgets() const
{
    QList<DockWidget *> list;
    for (const QPointer<DockWidget> &dock : m_docks) {
        if (dock)
            list.append(dock);
    }
    return list;
}

DockWidget *DockManager::findDockWidget(const QString &objectName) const
{
    for (const QPointer<DockWidget> &dock : m_docks) {
        if (dock && dock->objectName() == objectName)
            return dock;
    }
    return nullptr;
}

DockManager::DockWidgetArea DockManager::dockWidgetArea(DockWidget *dock) const
{
    if (!dock || !m_docks.contains(dock))
        return NoDockWidgetArea;
    if (dock->isCentreDock())
        return CenterDockWidgetArea;
    switch (m_window->dockWidgetArea(dock)) {
    case Qt::LeftDockWidgetArea:
        return LeftDockWidgetArea;
    case Qt::RightDockWidgetArea:
        return RightDockWidgetArea;
    case Qt::TopDockWidgetArea:
        return TopDockWidgetArea;
    case Qt::BottomDockWidgetArea:
        return BottomDockWidgetArea;
    default:
        return NoDockWidgetArea;
    }
}

void DockManager::setStyleSheet(const QString &styleSheet)
{
    m_window->setStyleSheet(styleSheet);
}

void DockManager::setCentreDockOpen(DockWidget *dock, bool open)
{
    m_centre->setDockOpen(dock, open);
    dock->setClosedState(!open);
}

void DockManager::setCurrentCentreDock(DockWidget *dock)
{
    m_centre->setCurrentDock(dock);
}

QByteArray DockManager::saveState(int version) const
{
    QByteArray xml;
    QXmlStreamWriter writer(&xml);
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("DockState"));
    writer.writeAttribute(QStringLiteral("Version"), QString::number(version));
    QStringList corners;
    for (Qt::Corner corner : dockManagerCorners)
        corners.append(QString::number(int(m_window->corner(corner))));
    writer.writeAttribute(QStringLiteral("Corners"), corners.join(QLatin1Char(',')));

    writer.writeStartElement(QStringLiteral("Centre"));
    if (DockWidget *current = m_centre->currentDock())
        writer.writeAttribute(QStringLiteral("Current"), current->objectName());
    for (DockWidget *dock : m_centre->docks()) {
        writer.writeStartElement(QStringLiteral("Widget"));
        writer.writeAttribute(QStringLiteral("Name"), dock->objectName());
        writer.writeAttribute(QStringLiteral("Closed"), dock->isClosed() ? QStringLiteral("1") : QStringLiteral("0"));
        writer.writeEndElement();
    }
    writer.writeEndElement();

    for (const QPointer<DockWidget> &dock : m_docks) {
        if (!dock || dock->isCentreDock())
            continue;
        writer.writeStartElement(QStringLiteral("Widget"));
        writer.writeAttribute(QStringLiteral("Name"), dock->objectName());
        writer.writeAttribute(QStringLiteral("Closed"), dock->isClosed() ? QStringLiteral("1") : QStringLiteral("0"));
        writer.writeEndElement();
    }
    writer.writeTextElement(QStringLiteral("MainWindow"),
                            QString::fromLatin1(m_window->saveState(version).toBase64()));
    writer.writeEndElement();
    writer.writeEndDocument();
    return qCompress(xml);
}

bool DockManager::restoreState(const QByteArray &state, int version)
{
    const QByteArray xml = dockStateXml(state);
    if (xml.isEmpty())
        return false;
    // The root's version and whether it is a saved state (with the window's
    // own state) or a layout of containers.
    QXmlStreamReader reader(xml);
    if (!reader.readNextStartElement())
        return false;
    const auto versionText = reader.attributes().value(QLatin1String("Version"));
    if (!versionText.isEmpty() && versionText.toInt() != version)
        return false;
    bool saved = false;
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("MainWindow"))
            saved = true;
        reader.skipCurrentElement();
    }
    if (reader.hasError())
        return false;
    bool restored = false;
    if (saved) {
        restored = restoreSavedState(xml, version);
    } else {
        QList<DockLayoutContainer> containers;
        QString error;
        if (!parseDockLayout(xml, &containers, &error))
            qWarning("DockManager: the layout cannot be used: %s", qPrintable(error));
        else
            restored = restoreLayout(containers);
    }
    if (restored)
        Q_EMIT stateRestored();
    return restored;
}

bool DockManager::restoreSavedState(const QByteArray &xml, int version)
{
    struct Entry
    {
        QString name;
        bool closed;
    };
    QList<Entry> centre;
    QList<Entry> outer;
    QString current;
    QByteArray windowState;
    QStringList corners;
    QXmlStreamReader reader(xml);
    reader.readNextStartElement();
    corners = reader.attributes().value(QLatin1String("Corners")).toString().split(QLatin1Char(','));
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("Centre")) {
            current = reader.attributes().value(QLatin1String("Current")).toString();
            while (reader.readNextStartElement()) {
                if (reader.name() == QLatin1String("Widget"))
                    centre.append({reader.attributes().value(QLatin1String("Name")).toString(),
                                   reader.attributes().value(QLatin1String("Closed")) == QLatin1String("1")});
                reader.skipCurrentElement();
            }
        } else if (reader.name() == QLatin1String("Widget")) {
            outer.append({reader.attributes().value(QLatin1String("Name")).toString(),
                          reader.attributes().value(QLatin1String("Closed")) == QLatin1String("1")});
            reader.skipCurrentElement();
        } else if (reader.name() == QLatin1String("MainWindow")) {
            windowState = QByteArray::fromBase64(reader.readElementText().toLatin1());
        } else {
            reader.skipCurrentElement();
        }
    }
    if (reader.hasError() || windowState.isEmpty())
        return false;
    // Qt checks the window's state only in part before it uses it: an index
    // out of range crashes inside restoreState. So it is checked whole here
    // first; Qt's own check then still runs before anything changes.
    QString error;
    if (!checkMainWindowState(windowState, version, &error)) {
        qWarning("DockManager: the saved window state is damaged: %s", qPrintable(error));
        return false;
    }
    if (!m_window->restoreState(windowState, version))
        return false;

    for (const Entry &entry : std::as_const(outer)) {
        if (DockWidget *dock = findDockWidget(entry.name); dock && !dock->isCentreDock())
            dock->setClosedState(entry.closed);
    }
    QList<DockWidget *> order;
    for (const Entry &entry : std::as_const(centre)) {
        DockWidget *dock = findDockWidget(entry.name);
        if (!dock || !dock->isCentreDock())
            continue;
        order.append(dock);
        setCentreDockOpen(dock, !entry.closed);
    }
    m_centre->reorder(order);
    if (DockWidget *dock = findDockWidget(current); dock && dock->isCentreDock())
        m_centre->setCurrentDock(dock);
    if (corners.size() == 4) {
        for (int i = 0; i < 4; ++i) {
            const int area = corners[i].toInt();
            if (area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea || area == Qt::TopDockWidgetArea
                || area == Qt::BottomDockWidgetArea)
                m_window->setCorner(dockManagerCorners[i], Qt::DockWidgetArea(area));
        }
    }
    return true;
}

DockWidget *DockManager::firstKnownDock(const DockLayoutNode &node) const
{
    for (const QString &name : node.allDocks()) {
        DockWidget *dock = findDockWidget(name);
        if (dock && !dock->isCentreDock())
            return dock;
    }
    return nullptr;
}

void DockManager::placeSubtree(const DockLayoutNode &node, int qtArea)
{
    DockWidget *first = firstKnownDock(node);
    if (!first)
        return;
    m_window->addDockWidget(Qt::DockWidgetArea(qtArea), first);
    first->show();
    buildInside(node);
}

void DockManager::buildInside(const DockLayoutNode &node)
{
    if (node.isArea) {
        DockWidget *first = firstKnownDock(node);
        for (const QString &name : node.docks) {
            DockWidget *dock = findDockWidget(name);
            if (!dock || dock == first || dock->isCentreDock())
                continue;
            m_window->tabifyDockWidget(first, dock);
            dock->show();
        }
        return;
    }
    DockWidget *previous = nullptr;
    for (const DockLayoutNode &child : node.children) {
        DockWidget *first = firstKnownDock(child);
        if (!first)
            continue;
        if (previous) {
            m_window->splitDockWidget(previous, first, node.horizontal ? Qt::Horizontal : Qt::Vertical);
            first->show();
        }
        previous = first;
    }
    for (const DockLayoutNode &child : node.children)
        buildInside(child);
}

void DockManager::sizeSubtree(const DockLayoutNode &node)
{
    if (node.isArea)
        return;
    QList<QDockWidget *> docks;
    QList<int> sizes;
    for (int i = 0; i < node.children.size(); ++i) {
        DockWidget *first = firstKnownDock(node.children[i]);
        if (first && !first->isClosed() && i < node.sizes.size() && node.sizes[i] > 0) {
            docks.append(first);
            sizes.append(node.sizes[i]);
        }
    }
    if (docks.size() > 1)
        m_window->resizeDocks(docks, sizes, node.horizontal ? Qt::Horizontal : Qt::Vertical);
    for (const DockLayoutNode &child : node.children)
        sizeSubtree(child);
}

} // namespace Vorn
