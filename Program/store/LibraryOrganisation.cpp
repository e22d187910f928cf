#include "store/LibraryOrganisation.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <cmath>
#include <limits>

namespace Vorn {

namespace {

// Colours travel as signed 32-bit numbers with the ARGB bits, so opaque colours are
// negative. Anything else (fractions, larger numbers, strings) is no colour.
bool organisationColourFromJson(const QJsonValue &value, quint32 *colour)
{
    if (!value.isDouble())
        return false;
    const double number = value.toDouble();
    if (number != std::floor(number) || number < double(std::numeric_limits<qint32>::min())
        || number > double(std::numeric_limits<qint32>::max()))
        return false;
    *colour = quint32(qint32(number));
    return true;
}

QJsonValue organisationColourToJson(quint32 colour)
{
    return QJsonValue(qint64(qint32(colour)));
}

} // namespace

void LibraryOrganisation::createFolder(const QString &path)
{
    if (!path.isEmpty())
        m_explicitFolders.insert(path);
}

void LibraryOrganisation::setFolderColour(const QString &path, quint32 colour)
{
    if (path.isEmpty())
        return;
    if (colour == 0)
        m_folderColours.remove(path);
    else
        m_folderColours.insert(path, colour);
}

QStringList LibraryOrganisation::folders() const
{
    QSet<QString> all = m_explicitFolders;
    for (auto it = m_itemEntries.cbegin(); it != m_itemEntries.cend(); ++it) {
        if (!it->folder.isEmpty())
            all.insert(it->folder);
    }
    QStringList sorted(all.cbegin(), all.cend());
    sorted.sort();
    return sorted;
}

bool LibraryOrganisation::renameFolder(const QString &oldPath, const QString &newPath)
{
    if (oldPath.isEmpty() || newPath.isEmpty() || oldPath == newPath)
        return false;
    const QString prefix = oldPath + QLatin1Char('/');
    const auto renamed = [&](const QString &path, QString *out) {
        if (path == oldPath)
            *out = newPath;
        else if (path.startsWith(prefix))
            *out = newPath + path.mid(oldPath.size());
        else
            return false;
        return true;
    };
    bool changed = false;
    QSet<QString> folders;
    for (const QString &path : std::as_const(m_explicitFolders)) {
        QString moved;
        changed |= renamed(path, &moved);
        folders.insert(moved.isEmpty() ? path : moved);
    }
    m_explicitFolders = folders;
    QHash<QString, quint32> colours;
    for (auto it = m_folderColours.cbegin(); it != m_folderColours.cend(); ++it) {
        QString moved;
        changed |= renamed(it.key(), &moved);
        colours.insert(moved.isEmpty() ? it.key() : moved, it.value());
    }
    m_folderColours = colours;
    for (auto it = m_itemEntries.begin(); it != m_itemEntries.end(); ++it) {
        QString moved;
        if (renamed(it->folder, &moved)) {
            it->folder = moved;
            changed = true;
        }
    }
    return changed;
}

bool LibraryOrganisation::deleteFolder(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QString prefix = path + QLatin1Char('/');
    const auto inside = [&](const QString &p) { return p == path || p.startsWith(prefix); };
    bool changed = false;
    for (auto it = m_explicitFolders.begin(); it != m_explicitFolders.end();) {
        if (inside(*it)) {
            it = m_explicitFolders.erase(it);
            changed = true;
        } else {
            ++it;
        }
    }
    for (auto it = m_folderColours.begin(); it != m_folderColours.end();) {
        if (inside(it.key())) {
            it = m_folderColours.erase(it);
            changed = true;
        } else {
            ++it;
        }
    }
    for (auto it = m_itemEntries.begin(); it != m_itemEntries.end(); ++it) {
        if (inside(it->folder)) {
            it->folder.clear();
            changed = true;
        }
    }
    return changed;
}

void LibraryOrganisation::clear()
{
    m_itemEntries.clear();
    m_explicitFolders.clear();
    m_folderColours.clear();
}

QString LibraryOrganisation::toJson() const
{
    QJsonObject root;
    if (!m_folderColours.isEmpty()) {
        QJsonObject colours;
        for (auto it = m_folderColours.cbegin(); it != m_folderColours.cend(); ++it)
            colours.insert(it.key(), organisationColourToJson(it.value()));
        root.insert(QStringLiteral("folderColours"), colours);
    }
    if (!m_explicitFolders.isEmpty()) {
        QJsonArray folders;
        for (const QString &folder : m_explicitFolders)
            folders.append(folder);
        root.insert(QStringLiteral("folders"), folders);
    }
    QJsonObject items;
    for (auto it = m_itemEntries.cbegin(); it != m_itemEntries.cend(); ++it) {
        const ItemEntry &entry = it.value();
        QJsonObject item;
        if (entry.colour != 0)
            item.insert(QStringLiteral("colour"), organisationColourToJson(entry.colour));
        if (!entry.folder.isEmpty())
            item.insert(QStringLiteral("folder"), entry.folder);
        if (!entry.tags.isEmpty())
            item.insert(QStringLiteral("tags"), QJsonArray::fromStringList(entry.tags));
        if (!item.isEmpty())
            items.insert(it.key(), item);
    }
    if (!items.isEmpty())
        root.insert(QStringLiteral("items"), items);
    if (root.isEmpty())
        return QString();
    return QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Compact));
}

void LibraryOrganisation::fromJson(const QString &json)
{
    clear();
    if (json.isEmpty())
        return;
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8());
    if (!document.isObject())
        return;
    const QJsonObject root = document.object();

    for (const QJsonValue &folder : root.value(QStringLiteral("folders")).toArray()) {
        if (folder.isString())
            m_explicitFolders.insert(folder.toString());
    }
    const QJsonObject colours = root.value(QStringLiteral("folderColours")).toObject();
    for (auto it = colours.constBegin(); it != colours.constEnd(); ++it) {
        quint32 colour = 0;
        if (organisationColourFromJson(it.value(), &colour) && colour != 0)
            m_folderColours.insert(it.key(), colour);
    }
    const QJsonObject items = root.value(QStringLiteral("items")).toObject();
    for (auto it = items.constBegin(); it != items.constEnd(); ++it) {
        const QJsonObject item = it.value().toObject();
        ItemEntry entry;
        const QJsonValue folder = item.value(QStringLiteral("folder"));
        if (folder.isString())
            entry.folder = folder.toString();
        organisationColourFromJson(item.value(QStringLiteral("colour")), &entry.colour);
        for (const QJsonValue &tag : item.value(QStringLiteral("tags")).toArray()) {
            if (tag.isString())
                entry.tags.append(tag.toString());
        }
        m_itemEntries.insert(it.key(), entry);
    }
}

} // namespace Vorn
