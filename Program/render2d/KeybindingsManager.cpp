#include "render2d/KeybindingsManager.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QSaveFile>
#include <QStandardPaths>

namespace Vorn {

namespace {

// keybindingsValidSequence: a sequence that names real keys; a text Qt cannot
// read gives an empty sequence or one holding Qt::Key_unknown.
bool keybindingsValidSequence(const QKeySequence &sequence)
{
    if (sequence.isEmpty())
        return false;
    for (int i = 0; i < sequence.count(); ++i) {
        if (sequence[i].key() == Qt::Key_unknown)
            return false;
    }
    return true;
}

QKeySequence keybindingsSequence(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    return QKeySequence(QKeyCombination(modifiers, key));
}

} // namespace

const QList<KeybindingsManager::Group> &KeybindingsManager::defaultTable()
{
    static const QList<Group> table = [] {
        const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
        const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
        QList<Group> groups;
        groups.append(Group{QStringLiteral("Tools"),
                            {
                                {QStringLiteral("Select"),
                                 {keybindingsSequence(Qt::Key_Escape), keybindingsSequence(Qt::Key_Q)}},
                                {QStringLiteral("Move"), {keybindingsSequence(Qt::Key_W)}},
                                {QStringLiteral("Rotate"), {keybindingsSequence(Qt::Key_E)}},
                                {QStringLiteral("Scale"), {keybindingsSequence(Qt::Key_R)}},
                                {QStringLiteral("Line"), {keybindingsSequence(Qt::Key_L)}},
                                {QStringLiteral("Rectangle"), {keybindingsSequence(Qt::Key_B)}},
                                {QStringLiteral("Circle"), {keybindingsSequence(Qt::Key_C)}},
                                {QStringLiteral("Arc"), {keybindingsSequence(Qt::Key_A)}},
                                {QStringLiteral("Polyline"), {keybindingsSequence(Qt::Key_P)}},
                                {QStringLiteral("Freehand"), {keybindingsSequence(Qt::Key_F)}},
                                {QStringLiteral("Text"), {keybindingsSequence(Qt::Key_T)}},
                            }});
        groups.append(Group{QStringLiteral("Actions"),
                            {
                                {QStringLiteral("Group"), {keybindingsSequence(Qt::Key_G, ctrl)}},
                                {QStringLiteral("Ungroup"), {keybindingsSequence(Qt::Key_G, shift)}},
                                {QStringLiteral("Bring to Front"), {keybindingsSequence(Qt::Key_F, ctrl | shift)}},
                                {QStringLiteral("Bring Forward"), {keybindingsSequence(Qt::Key_F, ctrl)}},
                                {QStringLiteral("Send Backward"), {keybindingsSequence(Qt::Key_B, ctrl)}},
                                {QStringLiteral("Send to Back"), {keybindingsSequence(Qt::Key_B, ctrl | shift)}},
                            }});
        return groups;
    }();
    return table;
}

QString KeybindingsManager::filePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/keybindings.json");
}

KeybindingsManager &KeybindingsManager::instance()
{
    static KeybindingsManager manager(filePath());
    return manager;
}

KeybindingsManager::KeybindingsManager(const QString &path)
{
    fillDefaults();
    const bool exists = QFileInfo::exists(path);
    qDebug() << "KeybindingsManager path:" << path << (exists ? "(exists)" : "(not found)");
    if (exists) {
        (void)load(path);
    } else if (!save(path)) {
        qWarning().noquote() << "KeybindingsManager: could not write the default key bindings to" << path;
    }
}

void KeybindingsManager::fillDefaults()
{
    for (const Group &group : defaultTable()) {
        for (const Entry &entry : group.entries)
            m_bindings.insert(entry.id, entry.sequences);
    }
}

KeybindingsManager::LoadReport KeybindingsManager::load(const QString &path)
{
    LoadReport report;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "KeybindingsManager: cannot read" << path << "- the default key bindings stay in effect";
        return report;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (!document.isObject()) {
        const QString reason = parseError.error != QJsonParseError::NoError
                                   ? parseError.errorString()
                                   : QStringLiteral("the top level is not an object");
        qWarning().noquote() << "KeybindingsManager:" << path << "is not a key bindings file (" + reason
                                    + ") - the default key bindings stay in effect; the file is left as it is";
        return report;
    }
    report.read = true;
    const QJsonObject top = document.object();
    for (auto groupIt = top.constBegin(); groupIt != top.constEnd(); ++groupIt) {
        if (!groupIt.value().isObject()) {
            report.problems.append(QStringLiteral("group \"%1\" is not an object").arg(groupIt.key()));
            continue;
        }
        const QJsonObject group = groupIt.value().toObject();
        for (auto it = group.constBegin(); it != group.constEnd(); ++it) {
            const QString id = it.key();
            const QJsonValue value = it.value();
            QList<QKeySequence> sequences;
            int unreadable = 0;
            const auto take = [&](const QString &text) {
                if (text.isEmpty())
                    return;
                const QKeySequence sequence = QKeySequence::fromString(text, QKeySequence::PortableText);
                if (keybindingsValidSequence(sequence))
                    sequences.append(sequence);
                else
                    ++unreadable;
            };
            if (value.isString()) {
                take(value.toString());
            } else if (value.isArray()) {
                const QJsonArray array = value.toArray();
                // Elements that are not texts name no key: they are passed over.
                for (const QJsonValue &element : array) {
                    if (element.isString())
                        take(element.toString());
                }
            }
            // Any other value names no key either: like an empty list, it
            // leaves the action without a shortcut.
            if (unreadable > 0)
                report.problems.append(QStringLiteral("\"%1\" holds %2 key sequence(s) that cannot be read").arg(id).arg(unreadable));
            if (!sequences.isEmpty())
                m_bindings.insert(id, sequences);
            else if (unreadable == 0)
                m_bindings.remove(id); // an explicit empty entry: no shortcut at all
        }
    }
    if (!report.problems.isEmpty()) {
        qWarning().noquote() << "KeybindingsManager:" << path << "has entries that were not applied ("
                                    + report.problems.join(QStringLiteral("; "))
                                    + "); those actions keep their previous shortcuts";
    }
    return report;
}

bool KeybindingsManager::save(const QString &path)
{
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        return false;
    QJsonObject top;
    for (const Group &group : defaultTable()) {
        QJsonObject members;
        for (const Entry &entry : group.entries) {
            QJsonArray array;
            for (const QKeySequence &sequence : entry.sequences)
                array.append(sequence.toString(QKeySequence::PortableText));
            members.insert(entry.id, array);
        }
        top.insert(group.name, members);
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(top).toJson(QJsonDocument::Indented));
    return file.commit();
}

} // namespace Vorn
