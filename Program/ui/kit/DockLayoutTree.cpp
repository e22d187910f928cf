#include "ui/kit/DockLayoutTree.h"

#include <QXmlStreamReader>
#include <QtNumeric>

#include <algorithm>
#include <climits>

namespace Vorn {

namespace {

bool dockLayoutTreeReadNode(QXmlStreamReader &reader, DockLayoutNode *node, int depth, QString *error);

bool dockLayoutTreeReadArea(QXmlStreamReader &reader, DockLayoutNode *node)
{
    node->isArea = true;
    node->current = reader.attributes().value(QLatin1String("Current")).toString();
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("Widget")) {
            const QString name = reader.attributes().value(QLatin1String("Name")).toString();
            const bool closed = reader.attributes().value(QLatin1String("Closed")) == QLatin1String("1");
            if (!name.isEmpty()) {
                node->docks.append(name);
                node->closed.append(closed);
            }
        }
        reader.skipCurrentElement();
    }
    return !reader.hasError();
}

bool dockLayoutTreeReadSplitter(QXmlStreamReader &reader, DockLayoutNode *node, int depth, QString *error)
{
    node->isArea = false;
    node->horizontal = reader.attributes().value(QLatin1String("Orientation")) == QLatin1String("|");
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("Sizes")) {
            const QString text = reader.readElementText();
            for (const QString &token : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                node->sizes.append(std::clamp(token.toInt(), 0, kDockLayoutMaxSize));
            continue;
        }
        if (reader.name() == QLatin1String("Splitter") || reader.name() == QLatin1String("Area")) {
            DockLayoutNode child;
            if (!dockLayoutTreeReadNode(reader, &child, depth + 1, error))
                return false;
            node->children.append(child);
            continue;
        }
        reader.skipCurrentElement();
    }
    return !reader.hasError();
}

bool dockLayoutTreeReadNode(QXmlStreamReader &reader, DockLayoutNode *node, int depth, QString *error)
{
    if (depth > kDockLayoutMaxDepth) {
        *error = QStringLiteral("the layout nests splitters deeper than %1").arg(kDockLayoutMaxDepth);
        return false;
    }
    if (reader.name() == QLatin1String("Area"))
        return dockLayoutTreeReadArea(reader, node);
    return dockLayoutTreeReadSplitter(reader, node, depth, error);
}

QRect dockLayoutTreeGeometry(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4)
        return QRect();
    int values[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = parts[i].trimmed().toInt(&ok);
        if (!ok)
            return QRect();
    }
    return QRect(values[0], values[1], values[2], values[3]);
}

} // namespace

int dockLayoutAddSizes(int a, int b)
{
    int sum = 0;
    return qAddOverflow(a, b, &sum) ? INT_MAX : sum;
}

QStringList DockLayoutNode::allDocks() const
{
    if (isArea)
        return docks;
    QStringList names;
    for (const DockLayoutNode &child : children)
        names += child.allDocks();
    return names;
}

bool parseDockLayout(const QByteArray &xml, QList<DockLayoutContainer> *containers, QString *error)
{
    containers->clear();
    QString problem;
    QXmlStreamReader reader(xml);
    if (!reader.readNextStartElement()) {
        if (error)
            *error = QStringLiteral("no layout document");
        return false;
    }
    while (reader.readNextStartElement()) {
        if (reader.name() != QLatin1String("Container")) {
            reader.skipCurrentElement();
            continue;
        }
        DockLayoutContainer container;
        container.floating = reader.attributes().value(QLatin1String("Floating")) == QLatin1String("1");
        container.geometry = dockLayoutTreeGeometry(reader.attributes().value(QLatin1String("Geometry")).toString());
        bool haveRoot = false;
        while (reader.readNextStartElement()) {
            if (!haveRoot && (reader.name() == QLatin1String("Splitter") || reader.name() == QLatin1String("Area"))) {
                if (!dockLayoutTreeReadNode(reader, &container.root, 1, &problem))
                    break;
                haveRoot = true;
                continue;
            }
            reader.skipCurrentElement();
        }
        if (!problem.isEmpty())
            break;
        if (haveRoot)
            containers->append(container);
    }
    if (!problem.isEmpty() || reader.hasError()) {
        if (error)
            *error = problem.isEmpty() ? reader.errorString() : problem;
        containers->clear();
        return false;
    }
    if (containers->isEmpty()) {
        if (error)
            *error = QStringLiteral("the layout holds no container");
        return false;
    }
    return true;
}

} // namespace Vorn
